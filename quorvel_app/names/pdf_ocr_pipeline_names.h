// Person-name evidence on the OCR words of one scanned page: the script
// tests of name words, the user's name targets on single words, Latin-script
// name parts admitted beside Greek person evidence, replays of name parts
// already found elsewhere on the page, and English person recognition over
// the page's OCR text.
//
// A word is named by its index in the page's word list; two words stand on
// one OCR line exactly when their line keys are equal. Boxes are paint
// pixels of the OCRed render. Every function is pure over its arguments and
// the read-only lexicon tables, so any thread may call it. Every finding made
// here is of REVIEW confidence, except the matches of the user's own name
// targets (source "name").
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "lexicons/context_lexicon.h"
#include "lexicons/name_matching.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"
#include "records/finding_sources.h"
#include "records/ocr_records.h"

namespace quorvel {

// ---------------------------------------------------------------- strip sets

// The edge characters of a name word: full stop, comma, semicolon, colon,
// exclamation and question marks, quotation mark, « and », round brackets
// and the space. Shape, script, blocklist and given-name tests read a word
// without them at either end; punctuation, gap and pair tests read it raw.
inline constexpr std::u32string_view OCR_NAME_EDGE_CHARS = U".,;:!?\"\u00AB\u00BB() ";

// A left word whose raw text ends in one of these closes a clause, so it
// never links to the word after it.
inline constexpr std::u32string_view MIXED_LINK_TRAILING_PUNCTUATION = U",.;:!?";

// The 32 printable ASCII punctuation characters and the space: an English
// name word is cleaned of any run of them at either end. Non-ASCII marks
// (« » ’ ·) stay.
inline constexpr std::u32string_view NER_WORD_EDGE_CHARS = U"!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~ ";

// ---------------------------------------------------------------- contexts

// Context of a name target that OCR read with Latin look-alike letters.
inline constexpr std::string_view OCR_VISUAL_CONFUSABLE_CONTEXT =
    "explicit_name_target:ocr_visual_confusable";
// Contexts of replayed name parts: a Greek part, and a part of a mixed-script
// person finding.
inline constexpr std::string_view OCR_EXACT_NAME_COMPONENT_CONTEXT = "ocr_exact_name_component";
inline constexpr std::string_view MIXED_REPLAY_CONTEXT = "ocr_mixed_person_span:replay";
// Prefix of the context of a completed local person span (never a seed).
inline constexpr std::string_view MIXED_LOCAL_COMPLETE_PREFIX =
    "ocr_mixed_person_span:local_complete";

// ---------------------------------------------------------------- script tests

// Some character is one of the 52 ASCII letters (nothing is folded first).
// The Greek test is has_greek_char of the given-name rules.
bool has_latin_char(std::u32string_view s);
bool has_latin_char(std::string_view utf8);

// ---------------------------------------------------------------- word ownership

// The words (indices into `words`) that the rectangles of visible findings
// overlap with positive width and height: `names` of NAME findings other
// than mixed person spans, `conflicts` of ADDRESS and COMPANY_NAME findings.
// A word may stand in both.
struct NameOwners {
  std::set<std::size_t> names;
  std::set<std::size_t> conflicts;
};
NameOwners ocr_name_owners(std::span<const OcrWord> words, std::span<const OcrFinding> discoveries);

// Completed company and address spans keep their words: a mixed person
// finding (context MIXED_PERSON_CONTEXT...) whose box is exactly the padded
// box of one word that such a span owns is dropped, and with it every
// replayed name part whose accent-kept form no longer stands among the
// surviving mixed findings that are not replays. Everything else stays, in
// input order; without a mixed finding the input comes back unchanged.
std::vector<OcrFinding> filter_mixed_name_conflicts(std::span<const OcrWord> words,
                                                    const std::vector<OcrFinding>& discoveries);

// ---------------------------------------------------------------- name targets

struct OcrNameTargetOptions {
  std::string_view source = finding_source::name;
  bool preserve_accents = false;
  // The look-alike index of the user's explicit targets, or none.
  const ExplicitOcrNameTargets* explicit_ocr_targets = nullptr;
};

// The NAME finding for one OCR word that is a name target, or none. Exact
// route: the word's normalize_word form (with `preserve_accents`) is one of
// `targets` (none or an empty set: not tried). Visual route, only when the
// exact route did not admit the word, the source is exactly "name" and an
// index is given: the index shows one target that is not a non-name word,
// and the word's accent-free form is not in EN_BLOCKLIST; the finding then
// carries OCR_VISUAL_CONFUSABLE_CONTEXT. A word whose own text is
// blocklisted is refused on both routes. The finding keeps the text as read;
// its box is the word padded by DEFAULT_PAD (not clamped) and its one content
// part the word's own box.
std::optional<OcrFinding> ocr_name_target(const OcrWord& word, const NameTargets* targets,
                                          int page_number,
                                          const OcrNameTargetOptions& options = {});

// ---------------------------------------------------------------- mixed-script links

using WordIndexSet = std::set<std::size_t>;
// Anchors: one set for every candidate, or each candidate's own set (a
// candidate missing from the map has none).
using AnchorMap = std::map<std::size_t, WordIndexSet>;
using MixedAnchors = std::variant<WordIndexSet, AnchorMap>;

// The page tables that mixed_person_links reads.
struct ContextIndex {
  // Line key to the indices of that line's words, in page order.
  std::map<LineKey, std::vector<std::size_t>> rows;
  // Word index to its 0-based position within its row.
  std::vector<std::size_t> positions;
  // Line key to the row's word texts and unpadded word boxes, in row order.
  std::map<LineKey, std::pair<std::vector<std::u32string>, std::vector<LineBox>>> row_data;
  // Words owned by a visible ADDRESS or COMPANY_NAME finding.
  WordIndexSet conflicts;
  // Lines on which no person-name part may be admitted.
  std::set<LineKey> blocked;
};

// The tables of a page, for a caller that hands them to several calls.
ContextIndex build_context_index(std::span<const OcrWord> words,
                                 std::span<const OcrFinding> discoveries);

struct MixedLinkOptions {
  // Candidates that independent person structure already admits.
  WordIndexSet structured_context = {};
  // The page tables, when the caller holds them; never changed.
  const ContextIndex* context_index = nullptr;
};

// The candidates admitted as person-name parts beside Greek person evidence:
// name-shaped and not a non-name word, on a line that neither a field label
// nor an ADDRESS or COMPANY_NAME label blocks, not owned by an address or
// company, with the word right before or after it an anchor on the same
// line that holds Greek and no ASCII letter, at a gap of 0 to 1.5 times the
// smaller height and overlapping by at least half of it, and a person
// context for the pair (structure, a known given name, a NAME label opening
// the line, or a role word right before the pair). `discoveries` are read
// for word ownership only.
WordIndexSet mixed_person_links(std::span<const OcrWord> words, const WordIndexSet& candidates,
                                const MixedAnchors& anchors,
                                std::span<const OcrFinding> discoveries = {},
                                const MixedLinkOptions& options = {});

// ---------------------------------------------------------------- replay

struct ReplayOptions {
  int page_number = 0;
  // Findings of the page found earlier, boxes in the page's paint pixels
  // (converted from points, so fractional); they cover and conflict but never
  // seed. Records without a bbox are skipped.
  std::span<const Finding> prior_findings = {};
  // Replay the parts of mixed-script person findings only.
  bool mixed_only = false;
};

// Further occurrences on the page of the name parts (four letters or more,
// accents kept) of its visible NAME findings, as REVIEW findings of source
// "name_evidence_replay", in page order of the words. The seeds are fixed
// before any word is read: replays, local components, completed local spans
// and prior findings seed nothing, so evidence never cascades. A word is
// passed over on a blocked line, at zero size, where a found name with the
// same key already covers it, where a visible address or company overlaps it,
// or when its accent-free text and padded box were replayed already; a part
// of a mixed-script person finding survives only where mixed_person_links
// admits it. Discoveries of other pages take no part.
std::vector<OcrFinding> replay_ocr_name_evidence(std::span<const OcrWord> words,
                                                 std::span<const OcrFinding> discoveries,
                                                 const ReplayOptions& options = {});

// ---------------------------------------------------------------- English recognition

// `text` (the words joined with single spaces) with the space before every
// word that starts a new OCR line written as "\n"; the length never changes.
// `offsets` has one span per word, from line_text_with_offsets.
std::u32string ner_line_boundaries(std::u32string_view text, std::span<const OcrWord> words,
                                   std::span<const TextSpan> offsets);

// The words that the English recogniser's person spans cover (one call for
// the page, its label checks reading the line-broken text), one REVIEW NAME
// finding of source "en_ner" per word: the word cleaned of
// NER_WORD_EDGE_CHARS, at least NER_OCR_MIN_TOKEN_CHARS long, and not Greek
// without an ASCII letter. A word joins the first span that overlaps it
// strictly and no later one. Boxes are the word padded by DEFAULT_PAD.
std::vector<OcrFinding> find_en_ner_ocr_findings(std::span<const OcrWord> words,
                                                 int page_number = 0);

}  // namespace quorvel
