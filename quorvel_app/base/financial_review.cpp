#include "base/financial_review.h"

#include "base/text.h"

namespace quorvel::financial_review {

const std::array<LengthRow, 13>& LENGTHS() {
  static constexpr std::array<LengthRow, 13> lengths = {{
      {U"GR", 27},
      {U"GB", 22},
      {U"DE", 22},
      {U"FR", 27},
      {U"IT", 27},
      {U"ES", 24},
      {U"NL", 18},
      {U"BE", 16},
      {U"CY", 28},
      {U"CH", 21},
      {U"AT", 20},
      {U"IE", 22},
      {U"PT", 25},
  }};
  return lengths;
}

std::optional<int> LENGTHS(std::u32string_view country) {
  for (const auto& [code, length] : LENGTHS()) {
    if (code == country) return length;
  }
  return std::nullopt;
}

const Regex& LABEL() {
  // The first class pairs of the IBAN alternative are Latin and Greek
  // capitals (Ι U+0399, Β U+0392, Α U+0391, Ν U+039D); "：" is U+FF1A.
  static const Regex re(
      R"re((?<!\w)(?:[IΙ][BΒ][AΑ][NΝ](?:[ \t]+(?:[0-9]{1,2}|[Α-Ωα-ω]{3,20})(?=[ \t]*:))?|(?:bank[ \t]+)?accounts?(?:[ \t]+(?:number|details|no\.?))?|(?:αριθμο[σς][ \t]+|τραπεζικ(?:ο[σς]|ου|ο)[ \t]+)?λογαριασμ(?:ο[σς]|ου|ο|ων))(?!\w)[ \t]*(?:[:=：-][ \t]*)?(?:\r?\n[ \t]*)?)re",
      kIgnoreCase);
  return re;
}

char32_t SHAPE_LOOKALIKES(char32_t c) {
  switch (c) {
    case U'\u039F':  // Greek capital omicron
    case U'\u03BF':  // Greek small omicron
      return U'O';
    case U'\u0399':  // Greek capital iota
    case U'\u03B9':  // Greek small iota
      return U'I';
    case U'\u0392':  // Greek capital beta
    case U'\u03B2':  // Greek small beta
      return U'B';
    default: return c;
  }
}

std::u32string compact_form(std::u32string_view value, bool label_form) {
  std::u32string kept;
  kept.reserve(value.size());
  for (const char32_t c : value) {
    const bool separator =
        c == U'.' || c == U'-' ||
        (label_form ? (c == U' ' || c == U'\t' || c == U'\r' || c == U'\n') : text::is_space(c));
    if (!separator) kept.push_back(SHAPE_LOOKALIKES(c));
  }
  return text::upper(kept);
}

}  // namespace quorvel::financial_review
