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
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  if (month == 2 && day == 29 && year % 4 != 0) return false;
  int sum = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    int digit = static_cast<int>(value[value.size() - 1 - i] - U'0');
    if (i % 2 == 1) {
      digit *= 2;
      if (digit > 9) digit -= 9;
    }
    sum += digit;
  }
  return sum % 10 == 0;
}

}  // namespace quorvel
