// Person components on scanned pages: single OCR words admitted as parts of
// a person's name inside person structure that the page shows on its own
// (numbered person rows, person fields, role lines, signature columns under
// a role heading, patronyms), and their reconciliation into complete NAME
// review spans that record where the name was first discovered.
//
// A word is named by its index in the page's word list; two words stand on
// one OCR line exactly when their line keys are equal. Boxes are paint
// pixels of the OCRed render; every threshold is a multiple of a word height
// and is compared in double. Everything here is pure over its arguments and
// the read-only lexicon tables.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "names/pdf_ocr_pipeline_names.h"
#include "records/ocr_records.h"

namespace quorvel::name_spans {

// A page's OCR findings as one shared value, so that a caller can tell by
// the pointer whether a pass handed back its very input.
using OcrFindingList = std::shared_ptr<const std::vector<OcrFinding>>;

inline constexpr std::string_view LOCAL_COMPONENT_SOURCE = "name_local_component_review";
inline constexpr std::string_view NAME_SPAN_REVIEW_SOURCE = "name_span_review";
// Context of a complete span joined from a template that any start may use.
inline constexpr std::string_view ACCEPTED_LOCAL_SPAN_CONTEXT =
    "accepted_ocr_person_span;local_components";
// Prefix of a complete span joined at the one start of a local template.
inline constexpr std::string_view LOCAL_COMPLETE_CONTEXT_PREFIX =
    "ocr_mixed_person_span:local_complete;";

// The structure a component was found in.
inline constexpr std::string_view NUMBERED_PERSON_ROW = "numbered_person_row";
inline constexpr std::string_view PERSON_FIELD = "person_field";
inline constexpr std::string_view PERSON_ROLE = "person_role";
inline constexpr std::string_view SIGNATURE_COLUMN = "signature_column";
inline constexpr std::string_view BOUNDED_PATRONYM = "bounded_patronym";

// The words owned by names and by addresses or companies, and the lines
// closed to person names when the owner of the record computed them.
struct OcrOwners {
  WordIndexSet names;
  WordIndexSet conflicts;
  std::optional<std::set<LineKey>> blocked;
};

// ---------------------------------------------------------------- page tables

// The tables of one page that the structure tests read, built once.
struct OcrPersonPage {
  std::span<const OcrWord> words;
  WordIndexSet names;
  WordIndexSet conflicts;
  // Known Greek given names, not on a blocked line and not conflicting.
  WordIndexSet lexical;
  // rows (word indices by line), positions, row_data, conflicts, blocked.
  ContextIndex context;
  // Each line's word lefts in row order and its widest word.
  std::map<LineKey, std::pair<std::vector<double>, double>> row_x;
  // The line met last before a line, in first-appearance order, among the
  // lines of the same block and paragraph.
  std::map<LineKey, LineKey> previous;
  // Lines whose first six words open an address or company field.
  std::set<LineKey> competing_rows;
};

OcrPersonPage ocr_person_page(std::span<const OcrWord> words, const NameOwners& owners);

// A role word: the role pattern fully matching the folded cleaned text, or
// the cleaned text naming the generic governance roles.
bool role_word(std::u32string_view text);

// ---------------------------------------------------------------- structure

// Candidate word index to the structure it was found in, and to the anchors
// beside which it was found.
struct StructuredPairs {
  std::map<std::size_t, std::string> contexts;
  AnchorMap links;
};

// The neighbours of Greek person evidence (owned names and known given
// names) that pair tightly with it on one OCR line inside a numbered person
// row, a person field, a role line or a signature column.
StructuredPairs structured_pairs(const OcrPersonPage& page);

// Whether the pair a, b (a to the left, h the smaller height) stands in the
// column of a role heading on `prev`, the line above in the same paragraph,
// whose word lefts are `xs` and widest word `mw`. `supported_pair`: both
// words are known given names.
bool under_role_heading(const OcrWord& a, const OcrWord& b, double h, std::span<const OcrWord> prev,
                        std::span<const double> xs, double mw, bool supported_pair);

// Whether the word at `position` of `row` (word indices of one line) is
// followed tightly by a genitive article and an owned known given name, on a
// line that does not open an address or company field.
bool patronym_after(const OcrPersonPage& page, std::span<const std::size_t> row,
                    std::size_t position);

// ---------------------------------------------------------------- reconsideration

struct Reconsidered {
  // The discoveries followed by the components; the very input when the
  // page's names carry more than one source version.
  OcrFindingList findings;
  // The components alone, in ascending word index.
  std::vector<OcrFinding> added;
  // The names gain every component's word; `blocked` is absent on the early
  // exit.
  OcrOwners owners;
};

// Admits single words as REVIEW person components (source
// LOCAL_COMPONENT_SOURCE) inside independent person structure. Nothing is
// removed or merged: that is reconcile_ocr's task.
Reconsidered reconsider_ocr(std::span<const OcrWord> words, const OcrFindingList& discoveries,
                            int page_number = 0);

// ---------------------------------------------------------------- reconciliation

// The bounded-phrase test over one page's words and blocked lines, with the
// lexicon answers remembered for the life of the object.
class BoundedPhrases {
 public:
  BoundedPhrases(std::span<const OcrWord> words, const std::set<LineKey>& blocked);

  // Two to four consecutive name-shaped words on one unblocked line, tight
  // and aligned, none a non-name word, an introducer or a label, no run of
  // them an anti-context entry, and not two given names first and third of
  // four.
  bool bounded(std::span<const std::size_t> ids);
  // The cleaned word is a known Greek given name or a Latin form of one.
  bool given(std::size_t i);

 private:
  bool admissible(std::size_t i);
  bool anti_context(std::span<const std::size_t> ids, std::size_t from, std::size_t to);

  std::span<const OcrWord> words_;
  const std::set<LineKey>& blocked_;
  std::vector<std::u32string> cleaned_;
  std::unordered_map<std::size_t, bool> given_;
  std::unordered_map<std::size_t, bool> admissible_;
  std::map<std::u32string, bool> anti_context_;
};

// Joins the page's person components into complete NAME review spans where
// a bounded person phrase of `evidence` recurs over owned words and every
// NAME finding touching it is a visible REVIEW component inside it: the kept
// discoveries in order, then the new spans. The very input comes back when
// no evidence phrase or template qualifies. Without `owners`, ownership and
// blocked lines are computed from `words` and `discoveries`.
OcrFindingList reconcile_ocr(std::span<const OcrWord> words, const OcrFindingList& discoveries,
                             std::span<const OcrFinding> evidence, int page_number,
                             const std::optional<OcrOwners>& owners = std::nullopt);

}  // namespace quorvel::name_spans
