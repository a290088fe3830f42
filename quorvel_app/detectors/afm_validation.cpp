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

}  // namespace quorvel
