// Persons in context: person names recovered from the words already on a
// document's pages, and the proof test of trusted native given names.
//
// recover adds NAME findings (source "person_context") for persons that a
// bounded phrase names (a relationship, a role, a citation's author list) and
// for the later occurrences of a person that such a phrase or a strong
// finding has already established anywhere in the document. It reads only
// the physical words it is given: it runs no OCR, searches no text and never
// makes a repeated word its own evidence. Weak coverage, NER and review
// findings never start it.
//
// Boxes. A token's box is (left, top, right, bottom), y growing downwards, in
// the units of the findings it is compared with: device points for text-layer
// tokens (the engine layer's device space, so boxes lie over the render) and
// for OCR words converted at their render resolution. What is stored, emitted
// or compared with findings stays in those units; the geometric rules of the
// page view (lines, wraps, cells, headings) read boxes in the page's reading
// frame, so a page whose text runs turned on the render obeys the same
// thresholds. Overlap shares are the same in both.
//
// Every table and lexicon view is built once, on first use, and then shared
// read-only; a failed build keeps nothing. Every function may run on any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/regex.h"
#include "names/entity_spans.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

class WorkerCrew;

// True when the finding's record still carries trusted native given-name
// proof: a non-empty source version, native and visible, the context
// "trusted_native_given", a valid box with exactly one equal part, and a
// cleaned text that is a Greek name word in title or upper case and a known
// given name. Reads the given-name lexicon; its load errors propagate.
bool bound_evidence(const Finding& finding);

namespace person_context {

using Token = entity_spans::Token;
using WordSet = std::unordered_set<std::u32string>;

// ---------------------------------------------------------------- vocabulary

// Folded word tables.
const WordSet& POSSESSIVE();  // μου σου του της μας σας τους
const WordSet& ARTICLES();    // ο η τον την τη του της
const WordSet& ACCUSATIVE();  // τον την τη
const WordSet& RELATIONS();   // 53 kinship and friendship nouns in their case forms
const WordSet& PUBLICATION();
const WordSet& LOCATORS();
const WordSet& LEGAL_CODES();
// Folded surname endings, in the order they are tried.
const std::vector<std::u32string>& SURNAME_ENDINGS();

// A Greek name word: 2 to 30 Greek letters (greek::LETTERS), optionally one
// joiner (-, U+2010, U+2011) and a second such part. Callers ask for a whole
// match.
//   matches "Μαρία", "Άννα-Μαρία", "Καραΐσκου"; not "Μ", "Άννα–Μαρία" (en dash)
const Regex& GREEK();

// NFC, then the 20 marks . , ; : ! ? " « » “ ” ‘ ’ ( ) [ ] { } and the space
// removed from both ends. Inner characters, other white space, the
// apostrophe and dashes stay.
std::u32string clean(std::u32string_view text);
// fold of clean: the key a word-table test compares.
std::u32string key(std::u32string_view text);

// Title case or upper case by the Unicode case properties.
//   passes "Μαρία", "ΜΑΡΙΑ", "Άννα-Μαρία"; fails "μαρία", "ΜαΡία"
bool title_or_upper(std::u32string_view word);
// Title case alone.
bool title_case(std::u32string_view word);

// Present, four finite values, 0 <= x0 < x1 <= width, 0 <= y0 < y1 <= height.
inline constexpr double kUnbounded = std::numeric_limits<double>::infinity();
bool valid(const std::optional<TokenBox>& box, double width = kUnbounded,
           double height = kUnbounded);
bool valid(const std::optional<BBox>& box, double width = kUnbounded, double height = kUnbounded);

// The folded words of the "person_component_anti_heads" list of pii_context.
const WordSet& component_anti_heads();
// Folded given-name form -> the folded forms of its name; a form that two
// names with different form sets share is left out.
const std::unordered_map<std::u32string, WordSet>& families();
// The family forms of `form`, or nothing.
const WordSet* family_of(const std::u32string& form);

// Tests only: forgets the two lexicon views, so that the next call builds
// them again from the lexicons then in force.
void reset_for_tests();

// The share of box a's area that box b covers; 0 when a has no area.
double overlap(const TokenBox& a, const TokenBox& b);
double overlap(const BBox& a, const BBox& b);

TokenBox token_box(const BBox& box);
BBox bbox(const TokenBox& box);

// ---------------------------------------------------------------- tokens

// One page's tokens, boxes in device units, with the frame its geometry is
// read in (the identity for OCR words).
struct PageTokens {
  int page_number = 0;
  std::vector<Token> tokens;
  pdf::ReadingFrame frame;
};

// One token per OCR word, in order: the word's box x 72 / dpi (as doubles),
// row the last member of its line key, block the first two. Throws
// ValueError "dpi must be positive" unless dpi > 0.
std::vector<Token> ocr_tokens(std::span<const OcrWord> words, double dpi);

// The text layer's tokens of `page` (its index as page number): one per
// non-blank stretch of every glyph run, rows from the top of the reading
// frame down, row the visual row's index, block empty, box the envelope of
// the stretch's glyph boxes in device space, absent when one of them has no
// width or no height. Engine errors propagate.
PageTokens native_tokens(const pdf::Page& page);
// The same over a text page already read, as page `page_number`.
PageTokens native_tokens(const pdf::TextPage& page, int page_number);

// ---------------------------------------------------------------- page view

// The row key of a token: (block, row).
using RowKey = std::pair<BlockKey, std::int64_t>;

// The read-only view of one page's tokens on which every person rule works.
// Every token must carry a valid box (callers test the page first). Token
// boxes are read in the frame given at construction; the device boxes they
// came from are kept for what is emitted.
class Page {
 public:
  // `findings` are the page's own; only their ADDRESS and COMPANY_NAME boxes
  // are kept (their parts, else their box), turned into the frame.
  Page(std::span<const Token> tokens, std::span<const Finding> findings,
       const pdf::ReadingFrame& frame = {});

  std::size_t size() const { return tokens_.size(); }
  const Token& token(std::size_t i) const { return tokens_.at(i); }
  const TokenBox& box(std::size_t i) const { return boxes_.at(i); }  // in the frame
  const TokenBox& device_box(std::size_t i) const { return device_boxes_.at(i); }
  const std::u32string& key(std::size_t i) const { return keys_.at(i); }
  const std::vector<std::u32string>& keys() const { return keys_; }
  // The rows in the order of their first token; indices ascending.
  const std::vector<std::pair<RowKey, std::vector<std::size_t>>>& rows() const { return rows_; }
  // The indices of one row, or nullptr when the page has no such row.
  const std::vector<std::size_t>* row(const BlockKey& block, std::int64_t row) const;
  // The envelope of one row's boxes; the row must exist.
  const TokenBox& bounds(const BlockKey& block, std::int64_t row) const;
  const std::vector<TokenBox>& conflicts() const { return conflicts_; }

  // Token b directly continues token a: the next word of its line, or the
  // first word of the next line of a wrapped paragraph. Any two integers.
  bool joined(std::ptrdiff_t a, std::ptrdiff_t b) const;
  // Token i may be a word of a person's name. With `explicit_person` the
  // token's joined run on its line must hold no anti-head and no legal form,
  // and any overlap with an address or company box rejects (more than half
  // without it).
  bool safe(std::size_t i, bool explicit_person = false) const;
  // safe, and the cleaned text is a known given name.
  bool given(std::size_t i, bool explicit_person = false) const;
  // A slash-joined list of 2-4 surname authors after the introducer "σε"
  // and before a publication and a locator, or a legal code.
  bool author_chain(std::size_t i) const;
  // The first token of a row of at least 4 that separators or wide gutters
  // cut into cells.
  bool table_cell(std::size_t i) const;
  // After an article joined to it, or a row-label cell.
  bool repeat_context(std::size_t i) const;
  // A row label whose last letters wrapped onto the one-token line below
  // inside its cell: the continuation's index and the rejoined word.
  std::optional<std::pair<std::size_t, std::u32string>> wrapped_table_value(std::size_t i) const;

 private:
  bool heading_ok(const std::vector<std::size_t>& nearby) const;

  std::vector<Token> tokens_;
  std::vector<TokenBox> boxes_;
  std::vector<TokenBox> device_boxes_;
  std::vector<std::u32string> keys_;
  std::vector<std::pair<RowKey, std::vector<std::size_t>>> rows_;
  std::map<RowKey, std::size_t> row_index_;
  std::vector<TokenBox> bounds_;  // parallel to rows_
  std::vector<TokenBox> conflicts_;
};

// The text is a label whose record is of the kind ADDRESS or COMPANY_NAME.
bool address_or_company_label(std::u32string_view text);
// A token is an address or company label, or may not head a name component.
bool heading_word(const Page& page, std::size_t i);

// ---------------------------------------------------------------- recovery

// The findings in their order, less those an addition replaced, then the
// additions in merge order; `added_from` is where the additions begin.
struct Recovery {
  std::vector<Finding> findings;
  std::size_t added_from = 0;
};

// The person-context recovery over a document's pages (visited in the given
// order; page numbers unique) with its findings and source version. A page
// without tokens, or with a token whose device box is not valid, takes no
// part. Without a source version no role phrase and no wrapped table value
// is proposed. Lexicon errors propagate. The pages are read on up to
// `workers` threads (0 or less: one per processor), those of `crew` when
// one is given; the result is the same for any number.
Recovery recover_additions(std::span<const PageTokens> pages, std::span<const Finding> findings,
                           const std::optional<std::string>& source_version, int workers = 1,
                           WorkerCrew* crew = nullptr);
// The same, the result list alone.
std::vector<Finding> recover(std::span<const PageTokens> pages, std::span<const Finding> findings,
                             const std::optional<std::string>& source_version, int workers = 1,
                             WorkerCrew* crew = nullptr);

// Whether `old` is the same occurrence as the addition `added` in the merge:
// a NAME of its page with a box, the same folded text, 0.85 of the addition's
// box inside old's, 0.65 of old's inside the addition's, and every part of
// the addition 0.85 inside some part of old.
bool same_occurrence(const Finding& old, const Finding& added);

// The printed form by which origins filed under one key are ordered.
std::string printed(const NameCoverageOrigin& origin);

// ---------------------------------------------------------------- OCR batch

// Per page number, in the order the pass visited the pages.
using OcrWordsByPage = std::vector<std::pair<int, std::vector<OcrWord>>>;
using OcrResultsByPage = std::vector<std::pair<int, std::vector<OcrFinding>>>;

// Runs recover over the OCR words of one pass and appends every person it
// adds to the list of its page in `results`, bound to the words in render
// pixels (parts x dpi / 72, fractions kept). The evidence is the pass's
// findings in points with `source_version`, then `prior`; neither is
// changed. A page the additions name that `results` lacks throws
// std::out_of_range, before anything is appended.
void augment_ocr(const OcrWordsByPage& words_by_page, OcrResultsByPage& results,
                 std::span<const Finding> prior, double dpi, const std::string& source_version);

}  // namespace person_context
}  // namespace quorvel
