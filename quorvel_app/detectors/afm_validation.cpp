/*
 * Checks Greek tax and social-security numbers by their digits, and repairs an OCR word whose
 * first or last figure was read as a sign. The repair puts one figure in place and keeps the
 * result only if the matching check then passes, so the checks decide whether a guess stands.
 */
#include "detectors/afm_validation.h"

#include "base/text.h"

namespace quorvel {

bool valid_afm(std::u32string_view value) {
  if (value.size() != 9) return false;
  for (char32_t c : value) {
    if (c < U'0' || c > U'9') return false;
  }
  unsigned sum = 0;
  for (size_t i = 0; i < 8; ++i) {
    // The weights run from 256 down to 2. For 12345678 the sum is 1004, which leaves 3 modulo 11,
    // so the ninth digit must be 3. A remainder of 10 counts as 0.
    sum += static_cast<unsigned>(value[i] - U'0') << (8 - i);
  }
  return (sum % 11) % 10 == static_cast<unsigned>(value[8] - U'0');
}

bool valid_afm(std::string_view utf8) { return valid_afm(text::to_u32(utf8)); }

bool valid_amka(std::u32string_view value) {
  if (value.size() != 11) return false;
  for (char32_t c : value) {
    if (c < U'0' || c > U'9') return false;
  }
  const auto number = [&](std::size_t at) {
    return static_cast<int>(value[at] - U'0') * 10 + static_cast<int>(value[at + 1] - U'0');
  };
  const int day = number(0);
  const int month = number(2);
  const int year = number(4);
  static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is tested first because it indexes kDays. February has 29 days in the table; the
  // next line narrows that by year.
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  if (month == 2 && day == 29 && year % 4 != 0) return false;
  int sum = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    int digit = static_cast<int>(value[value.size() - 1 - i] - U'0');
    // Counting from the right leaves the check digit undoubled. A doubled 7 gives 14, which counts
    // as 5.
    if (i % 2 == 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return sum % 10 == 0;
}

namespace {

bool ascii_digits(std::u32string_view t) {
  for (char32_t c : t) {
    if (c < U'0' || c > U'9') return false;
  }
  return true;
}

}  // namespace

// Returns the character U'0' or U'1'; a plain 0 means no figure, so callers must not confuse the
// two.
char32_t identifier_look_alike_figure(char32_t c, FigurePlace place) {
  static constexpr std::u32string_view kZeros = U"OoΟο";
  static constexpr std::u32string_view kOnes = U"IlΙι|!";
  if (kZeros.find(c) != std::u32string_view::npos) return U'0';
  if (kOnes.find(c) != std::u32string_view::npos) return U'1';
  if (place == FigurePlace::INSIDE) return 0;
  if (c == U'[' || c == U']') return U'1';
  if (place == FigurePlace::FIRST && (c == U'(' || c == U'{')) return U'0';
  if (place == FigurePlace::LAST && c == U')') return U'1';
  return 0;
}

std::optional<std::u32string> identifier_with_edge_look_alike(std::u32string_view word,
                                                              std::size_t length) {
  if ((length != 9 && length != 11) || word.size() != length) return std::nullopt;
  const auto valid = [&](const std::u32string& v) {
    return length == 9 ? valid_afm(v) : valid_amka(v);
  };
  for (const bool first : {true, false}) {
    const std::size_t at = first ? 0 : length - 1;
    const std::u32string_view rest = first ? word.substr(1) : word.substr(0, length - 1);
    const char32_t figure =
        identifier_look_alike_figure(word[at], first ? FigurePlace::FIRST : FigurePlace::LAST);
    // All other characters must be digits already, so a word with signs at both edges gives
    // nothing. "99269864]" becomes 992698641: its sum 4016 leaves 1 modulo 11, matching the figure
    // put in.
    if (figure == 0 || !ascii_digits(rest)) continue;
    std::u32string value(word);
    value[at] = figure;
    if (valid(value)) return value;
  }
  return std::nullopt;
}

}  // namespace quorvel
