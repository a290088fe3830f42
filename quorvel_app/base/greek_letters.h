// The Greek letters as the bodies of regular-expression character classes,
// one definition for every pattern that reads Greek words: the capitals with
// and without tonos and dialytika, the small letters with tonos, dialytika or
// both, and the final sigma. Written as explicit code points, so that no
// punctuation (the ano teleia U+0387) and no unassigned code point (U+038B,
// U+038D, U+03A2) of the Greek block is taken for a letter.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::greek {

// Α-Ρ U+0391-U+03A1, Σ-Ω U+03A3-U+03A9, Ά Έ Ή Ί Ό Ύ Ώ, Ϊ U+03AA, Ϋ U+03AB.
inline constexpr std::string_view CAPITALS = "Α-ΡΣ-ΩΆΈΉΊΌΎΏΪΫ";
// α-ω U+03B1-U+03C9 (ς U+03C2 included), ά έ ή ί ό ύ ώ, ϊ ϋ, ΐ U+0390,
// ΰ U+03B0, and the micro sign µ U+00B5, which fonts without Greek letters
// (a form field's default font among them) print and extract for μ.
inline constexpr std::string_view SMALLS = "α-ωάέήίόύώϊϋΐΰµ";
// CAPITALS and SMALLS together.
inline constexpr std::string_view LETTERS = "Α-ΡΣ-ΩΆΈΉΊΌΎΏΪΫα-ωάέήίόύώϊϋΐΰµ";


// The same bodies as strings, for patterns put together piece by piece.
inline const std::string& capitals() {
  static const std::string s(CAPITALS);
  return s;
}
inline const std::string& smalls() {
  static const std::string s(SMALLS);
  return s;
}
inline const std::string& letters() {
  static const std::string s(LETTERS);
  return s;
}

}  // namespace quorvel::greek
