#include "base/financial_review.h"

#include <array>
#include <utility>

namespace quorvel::financial_review {

std::optional<int> LENGTHS(std::u32string_view country) {
  static constexpr std::array<std::pair<std::u32string_view, int>, 13> lengths = {{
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
  for (const auto& [code, length] : lengths) {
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

}  // namespace quorvel::financial_review
