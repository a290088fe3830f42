// The constants and the word helpers that the detection of a scanned page
// shares across its files: word geometry, a finding on its words, the
// regular expressions of street and registry labels, the checks of a split
// value.
#pragma once

#include "analysis/pdf_ocr_pipeline_detect.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "base/financial_review.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/context_fields.h"
#include "detectors/detector_iban.h"
#include "detectors/detector_labeled.h"
#include "detectors/detector_structured.h"
#include "detectors/financial_review_scope.h"
#include "detectors/identifier_association.h"
#include "detectors/international.h"
#include "detectors/transaction_fields.h"
#include "detectors/wrapped_values.h"
#include "fields/person_fields.h"
#include "fields/typed_privacy_fields_association.h"
#include "money/detector_token.h"
#include "money/money_adapter.h"
#include "names/all_numbers.h"
#include "names/first_name_detect.h"
#include "names/pdf_ocr_pipeline_names.h"
#include "ocr/table_fields_ocr.h"

namespace quorvel::ocr_detect_shared {

using text::to_u32;
using text::to_utf8;

inline constexpr std::u32string_view kResidenceLabel = U"κατοίκου";
inline constexpr std::size_t kMaxLocWords = 2;
inline constexpr std::string_view kSeparatorContext =
    "ocr_mixed_person_span:local_complete:person_field_separator_uncertain";
inline constexpr std::string_view kPostalFieldContext =
    "postal_field:locality_street_house_postcode";

// ---------------------------------------------------------------- word geometry

inline double right_of(const OcrWord& w) { return w.left + w.width; }
inline double bottom_of(const OcrWord& w) { return w.top + w.height; }

// The horizontal gap from a's right edge to b's left edge.
inline double gap_between(const OcrWord& a, const OcrWord& b) { return b.left - right_of(a); }

inline bool same_paragraph(const LineKey& a, const LineKey& b) {
  return std::get<0>(a) == std::get<0>(b) && std::get<1>(a) == std::get<1>(b);
}

// Some two consecutive words of one OCR line stand more than `factor` times
// the taller of them apart; words of different lines never count.
inline bool torn_on_a_line(std::span<const OcrWord> words, double factor) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    const OcrWord& a = words[i - 1];
    const OcrWord& b = words[i];
    if (a.line_key == b.line_key && gap_between(a, b) > factor * std::max(a.height, b.height)) {
      return true;
    }
  }
  return false;
}

inline double tallest(std::span<const OcrWord> words) {
  double h = 0;
  for (const OcrWord& w : words) h = std::max(h, w.height);
  return h;
}

inline LineBox line_box(const Box& box) { return {box.x0, box.y0, box.x1, box.y1}; }

inline bool encloses(const Box& outer, const Box& inner) {
  return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 &&
         outer.y1 >= inner.y1;
}

// A word as a positioned token: its own rectangle, its whole line as row and
// (block, paragraph) as block.
inline FieldToken field_token(const OcrWord& w) {
  const auto [block, paragraph, line] = w.line_key;
  return FieldToken(to_u32(w.text), TokenBox{w.left, w.top, right_of(w), bottom_of(w)},
                    RowKey{block, paragraph, line}, BlockKey{block, paragraph});
}

// The words whose span ends at or before `start`.
inline std::vector<OcrWord> preceding_words(std::span<const OcrWord> words,
                                            std::span<const TextSpan> offsets,
                                            std::ptrdiff_t start) {
  std::vector<OcrWord> out;
  for (std::size_t i = 0; i < words.size() && i < offsets.size(); ++i) {
    if (offsets[i].second <= start) out.push_back(words[i]);
  }
  return out;
}

inline bool newline_before(std::u32string_view text, std::ptrdiff_t start) {
  return text::slice(text, 0, start).find(U'\n') != std::u32string_view::npos;
}

inline std::u32string joined_texts(std::span<const OcrWord> words) {
  return line_text_with_offsets(words).text;
}

// A finding's text as listed: a cell's edge that the value reads across (an
// IBAN's groups a column's gap apart) is a space, as on a text page.
inline std::string listed_text(std::string text) {
  std::replace(text.begin(), text.end(), static_cast<char>(CELL_EDGE), ' ');
  return text;
}

// The finding with one padded box around its words, no parts.
inline OcrFinding one_box_finding(Finding finding, std::span<const OcrWord> words) {
  finding.text = listed_text(std::move(finding.text));
  OcrFinding out{std::move(finding), union_box(words), {}, {}, {}, {}, false};
  return out;
}

inline Finding regex_finding(FindingType type, std::u32string_view text, int page_number) {
  return Finding(type, listed_text(to_utf8(text)), page_number, "regex");
}

inline const Regex& street_alpha_prefix_re() {
  // «Α. Σταδίου 5, 105 64, Αθήνα» at a line start: the Α. is a misread Λ.
  static const Regex re(
      U"(?m)^([ \\t]*)Α\\.(?=[ \\t]+[Α-ΩΆ-Ώ][^\\n]{2,60}[ \\t]+\\d{1,3}[ \\t]*[-,]+[ \\t]*"
      U"\\d{3}[ \\t]?\\d{2}[ \\t]*[-,]+[ \\t]*[Α-ΩΆ-Ώ])");
  return re;
}

inline const Regex& registry_alpha_label_re() {
  // «ΑΜ/ΑΣΑ:» is the bar registry label with Δ read as Α.
  static const Regex re(U"(?i)\\bΑΜ/ΑΣΑ(?=\\s*:)");
  return re;
}

// A word without the punctuation that opens or closes a sentence, a clause or
// a bracket around it.
inline std::u32string_view sentence_bare(std::u32string_view word) {
  static constexpr std::u32string_view kOpening = U"([{\u00AB\"'\u2018\u201C";
  static constexpr std::u32string_view kClosing = U".,;:!?)]}\u00BB\"'\u2019\u201D\u2026";
  return text::rstrip(text::lstrip(text::strip(word), kOpening), kClosing);
}

// A tax or social-security number whose digits OCR read in more than one
// group and whose whole fails its checksum: the groups are not one value.
// `tax_context` marks a value bound under a tax-number label whatever its
// kind (a failed one is a labelled identifier).
inline bool unproven_split(FindingType kind, std::u32string_view value, bool tax_context) {
  const bool tax =
      kind == FindingType::AFM || (kind == FindingType::LABELED_IDENTIFIER && tax_context);
  if (!tax && kind != FindingType::AMKA) return false;
  const std::u32string_view trimmed = text::strip(value);
  if (std::none_of(trimmed.begin(), trimmed.end(), [](char32_t c) { return text::is_space(c); })) {
    return false;
  }
  std::u32string digits;
  for (const char32_t c : trimmed) {
    if (!text::is_space(c)) digits += c;
  }
  return tax ? !valid_afm(digits) : !valid_amka(digits);
}

inline bool tax_context(const std::optional<std::string>& context) {
  return context && context->ends_with(":afm");
}

// The check that a labelled identifier of `kind` failed, as a labelled value
// that fails its check records it: a tax number its checksum, a
// social-security number its transcription.
inline std::string failed_check(FindingType kind, bool tax) {
  return std::string(kind == FindingType::AMKA && !tax ? TRANSCRIPTION_UNCERTAIN
                                                       : AFM_VALIDATION_FAILED);
}

inline std::u32string replace_micro_sign(std::u32string text) {
  std::replace(text.begin(), text.end(), U'\u00B5', U'\u03BC');
  return text;
}

}  // namespace quorvel::ocr_detect_shared
