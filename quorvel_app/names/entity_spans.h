// Entity span completion: bounded company designations and dash-joined
// person names grown over a page's physical word tokens from evidence that
// already lies on them.
//
// One resolver serves every kind of page. The OCR adapter feeds it tokens
// made from OCR words (render pixels), the native adapter tokens cut from the
// text layer's glyph runs (points); both hand it the page's findings and put
// what it returns in place of them. Nothing is searched for elsewhere in the
// document: a company scope runs at most 32 tokens over two immediate rows
// from a trigger, a quoted designation, a company field label or an existing
// company finding to its legal-form suffix; a compound name is the three
// tokens left word, dash, right word; a compact designation, street and tax
// row right above a visible stamp becomes review evidence.
//
// Identity. resolve hands back the input findings it leaves untouched as the
// very same shared records, and every span it adds as a new record, so the
// adapters map results back and drop their context findings by pointer.
//
// Boxes are (left, top, right, bottom) with y growing downwards, in the units
// of the page source; every threshold is a multiple of a token or row height.
// Tables are built once and then only read; every function may run on any
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/regex.h"
#include "detectors/identifier_association.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"

namespace quorvel {

namespace pdf {
class Page;
}

namespace entity_spans {

// ---------------------------------------------------------------- vocabulary

// One physical word of a page. Tokens with the same `row` form one visual
// row; tokens of different blocks are never joined. A token without a box
// (a producer that knows no geometry) is never seeded and never joinable.
struct Token {
  std::u32string text;          // as the page source gives it, uncleaned
  std::optional<TokenBox> box;  // (left, top, right, bottom), y downwards
  std::int64_t row = 0;
  BlockKey block;

  bool operator==(const Token&) const = default;
};

using FindingPtr = std::shared_ptr<const Finding>;

// The company legal-form suffix, case-insensitive, without boundaries: the
// resolver asks for a full match of one to three cleaned tokens.
//   matches "Α.Ε.", "ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε.", "s.a."; not "Α.Ε.Ε.Ε." nor "Εταιρεία"
const Regex& LEGAL();
// Company-designation trigger phrases, written for folded text, whole words
// only, the longest phrase first.
//   finds "εταιρειασ με την επωνυμια" in "τησ εταιρειασ με την επωνυμια αλφα";
//   nothing in "εταιρειεσ"
const Regex& TRIGGER();
// A capitalised name word of 2 to 31 Latin or Greek letters.
//   matches "Ab", "Ίδα"; not "ab", "O'Neil"
const Regex& NAME();
// A designation word: letters or digits in groups joined by . - /, and one
// optional final full stop.
//   matches "Α.Ε.", "3/2021", "ABC-Δ/12."; not "Α..Ε", "ΑΛΦΑ,"
const Regex& ATOM();
// A signature or committee role label on unaccented text, with an optional
// list number and colon.
//   matches "μελοσ", "1. προεδροσ:", "signed by"; not "123. member", "μέλος"
const Regex& ROLE();

// « » “ ” " ‘ ’ ‹ ›: the marks that open or close a quoted designation.
inline constexpr std::u32string_view QUOTES =
    U"\u00ab\u00bb\u201c\u201d\u0022\u2018\u2019\u2039\u203a";

// ---------------------------------------------------------------- primitives

// The shared envelope rule (table_fields' `envelope`): (least left, least
// top, greatest right, greatest bottom); no boxes throws ValueError.
TokenBox envelope(std::span<const TokenBox> boxes);
// A token box as a finding's box, edge for edge.
inline BBox to_bbox(const TokenBox& box) { return {box[0], box[1], box[2], box[3]}; }

// The word after its first initial quotation mark (category Pi), with the
// QUOTES stripped from both ends.
std::u32string clean(std::u32string_view text);
// One or two characters, each of category Pd.
bool dash(std::u32string_view text);
// A Greek given-name form, or an ASCII-letter word that is a Latin one.
bool given(std::u32string_view text);
// Whether `b` may directly follow `a` in a span; `row_first` stands for a's
// row (its height scales the tolerances, its left edge aligns a wrap).
bool joinable(const Token& a, const Token& b, const Token& row_first);
// The cleaned text is a designation word, a dash or one of / & and AND και ΚΑΙ.
bool company_atom(std::u32string_view text);
// The folded single-word person introducers, built on the first call.
const std::unordered_set<std::u32string>& person_introducers();

// ---------------------------------------------------------------- resolver

struct ResolveOptions {
  bool company = true;  // the company pass
  bool names = true;    // compound names, the person-span grammar, signatories
  double padding = 0;   // margin around every emitted box, in token units
  bool address = false;
  bool afm = false;
};

// The page's findings with completed spans in place of the shorter findings
// of their kind that they cover. Tokens arrive row by row. Untouched inputs
// come back as the same pointers, in input order, before the new spans.
// With `names`, the person-span grammar (name_spans) and then the signatory
// completion run last, each over the whole list so far.
std::vector<FindingPtr> resolve(std::span<const Token> tokens, std::span<const FindingPtr> findings,
                                const ResolveOptions& options = {});

// The company, street and tax-number review findings of the compact blocks
// right above the visible stamps among `findings`.
std::vector<FindingPtr> contact_fields(std::span<const Token> tokens,
                                       std::span<const FindingPtr> findings, bool company,
                                       bool address, bool afm, double padding);

// ---------------------------------------------------------------- adapters

// Whether a native page's extracted text shows a span boundary that the
// resolver supports, so that reading its glyph geometry is worth it.
bool may_complete_native(std::u32string_view text, const DetectionOptions& options);

// The resolver's tokens of OCR words: the words in the lines of
// group_words_by_line, each line one row, boxes in render pixels.
std::vector<Token> ocr_tokens(std::span<const OcrWord> words);

// The resolver over one OCR page. Untouched discoveries come back as they
// went in; context findings (the page's stamps, boxes in render pixels) are
// evidence only and never come back; new spans carry their boxes with the
// 5-pixel margin and content boxes without it. With names or English names
// on, the mixed-name filter's result then goes through the person-component
// reconsideration and reconciliation.
std::vector<OcrFinding> ocr_complete(std::span<const OcrWord> words,
                                     std::span<const OcrFinding> discoveries,
                                     const DetectionOptions& options, int page_number = 0,
                                     std::span<const Finding> context_findings = {});

// The resolver over one text-layer page: tokens from the page's visual rows
// (device space), geometry read in the page's reading frame. Every returned
// finding is a copy carrying `page_number`.
std::vector<Finding> native_complete(const pdf::Page& page, std::span<const Finding> findings,
                                     const DetectionOptions& options, int page_number = 0);

}  // namespace entity_spans
}  // namespace quorvel

template <>
struct std::hash<quorvel::entity_spans::Token> {
  std::size_t operator()(const quorvel::entity_spans::Token& token) const;
};
