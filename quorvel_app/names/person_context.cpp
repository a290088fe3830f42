#include "names/person_context.h"

#include <cmath>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {

namespace {

// A Greek name word: 2 to 30 letters of the Greek block (capitals, small
// letters, tonos forms, final sigma), optionally one joiner (hyphen-minus,
// U+2010 hyphen, U+2011 non-breaking hyphen) and a second such part.
const Regex& greek_name_word() {
  static const Regex re("[Α-ΩΆ-Ώα-ωά-ώ]{2,30}(?:[-‐‑][Α-ΩΆ-Ώα-ωά-ώ]{2,30})?");
  return re;
}

// The characters stripped from both ends of a word's text.
constexpr std::u32string_view kStripSet =
    U".,;:!?\""
    U"\u00AB\u00BB"  // « »
    U"\u201C\u201D"  // “ ”
    U"\u2018\u2019"  // ‘ ’
    U"()[]{} ";

// The cleaned form of one word's text: NFC, then the strip set removed from
// both ends.
std::u32string clean(std::u32string_view value) {
  const std::u32string composed = text::nfc(value);
  return std::u32string(text::strip(composed, kStripSet));
}

// Present, finite, 0 <= x0 < x1 and 0 <= y0 < y1 (no upper bound).
bool valid_box(const std::optional<BBox>& box) {
  if (!box) return false;
  const BBox& b = *box;
  if (!std::isfinite(b.x0) || !std::isfinite(b.y0) || !std::isfinite(b.x1) ||
      !std::isfinite(b.y1)) {
    return false;
  }
  return 0 <= b.x0 && b.x0 < b.x1 && 0 <= b.y0 && b.y0 < b.y1;
}

// Title case (every upper- or title-case letter first or after an uncased
// character, every lower-case letter after a cased one, at least one cased
// letter) or upper case (at least one cased letter, none lower or title).
bool passes_case_test(std::u32string_view value) {
  return text::is_title(value) || text::is_upper(value);
}

}  // namespace

bool bound_evidence(const Finding& finding) {
  const std::u32string value = clean(text::to_u32(finding.text));
  if (!finding.source_version || finding.source_version->empty()) return false;
  if (finding.ocr_only) return false;
  if (finding.visibility != Visibility::VISIBLE) return false;
  if (finding.association_context != std::optional<std::string>("trusted_native_given"))
    return false;
  if (!valid_box(finding.bbox)) return false;
  if (finding.bbox_parts.size() != 1 || finding.bbox_parts.front() != *finding.bbox) return false;
  if (!greek_name_word().fullmatch(value)) return false;
  if (!passes_case_test(value)) return false;
  return known_given(std::u32string_view(value));
}

}  // namespace quorvel
