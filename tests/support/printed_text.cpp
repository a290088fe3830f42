/*
 * Folds each character of a text through a fixed chain of table lookups, so that two readings of
 * one printing give equal strings; the letters-only form filters the result of that chain.
 */
#include "support/printed_text.h"

#include <algorithm>

#include "base/text.h"

namespace quorvel::fixtures {

std::u32string as_printed(std::string_view utf8) {
  // The paired tables below are matched by position, so both strings of a pair must keep the same
  // length and order.
  static const std::u32string kBlanks = U" \t\n\r\f\v\u00A0\u2007\u2009\u200A\u202F\u3000";
  // Greek small letters (accented ones first) and their plain capitals.
  static const std::u32string kGreekSmall = U"άέήίόύώϊϋΐΰαβγδεζηθικλμνξοπρσςτυφχψω";
  static const std::u32string kGreekCapital = U"ΑΕΗΙΟΥΩΙΥΙΥΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΣΤΥΦΧΨΩ";
  static const std::u32string kAccentedCapital = U"ΆΈΉΊΌΎΏΪΫ";
  static const std::u32string kPlainCapital = U"ΑΕΗΙΟΥΩΙΥ";
  // Greek capitals drawn like Latin ones.
  static const std::u32string kLookAlike = U"ΑΒΕΖΗΙΚΜΝΟΡΤΥΧ";
  static const std::u32string kLatin = U"ABEZHIKMNOPTYX";
  std::u32string out;
  for (char32_t c : text::to_u32(utf8)) {
    if (kBlanks.find(c) != std::u32string::npos) continue;
    // The steps feed each other, so their order matters: a micro sign becomes small mu, then Greek
    // capital Mu, then Latin M.
    if (c == U'\u00B5') c = U'μ';
    if (c >= U'a' && c <= U'z') c = c - U'a' + U'A';
    if (const std::size_t at = kGreekSmall.find(c); at != std::u32string::npos) c = kGreekCapital[at];
    if (const std::size_t at = kAccentedCapital.find(c); at != std::u32string::npos) {
      c = kPlainCapital[at];
    }
    if (const std::size_t at = kLookAlike.find(c); at != std::u32string::npos) c = kLatin[at];
    out.push_back(c);
  }
  return out;
}

std::u32string printed_letters(std::string_view utf8) {
  std::u32string out = as_printed(utf8);
  // Filtering comes after the folding, so "1.245,60" gives "124560".
  std::erase_if(out, [](char32_t c) { return !text::is_alnum(c); });
  return out;
}

}  // namespace quorvel::fixtures
