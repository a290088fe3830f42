#include "lexicons/doubled_look_alikes.h"

#include <algorithm>

#include "base/text.h"
#include "lexicons/name_matching.h"

namespace quorvel {

namespace {

bool ascii_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }
bool ascii_small(char32_t c) { return c >= U'a' && c <= U'z'; }

// A pair of Latin letters OCR reads for one Greek letter of a name (the two
// strokes of a Λ as "Aa", "aA" or "AA", of a Π as "II", the strokes of a Μ
// or a Π as "NN" or "MN"), and the capital it stands for, the likeliest
// first.
struct DoubledLookAlike {
  std::u32string_view latin;
  std::u32string_view greek;
};
constexpr DoubledLookAlike kDoubledLookAlikes[] = {
    {U"Aa", U"Λ"}, {U"aA", U"Λ"}, {U"AA", U"Λ"}, {U"II", U"Π"}, {U"NN", U"ΜΠ"}, {U"MN", U"ΜΠ"},
};

}  // namespace

std::vector<std::u32string> greek_readings_with_doubled_letters(std::u32string_view read) {
  std::vector<std::u32string> out;
  const std::vector<std::u32string> plain = greek_name_readings(read);
  const bool small = std::any_of(read.begin(), read.end(), ascii_small);
  for (std::size_t k = 0; k + 1 < read.size(); ++k) {
    for (const DoubledLookAlike& d : kDoubledLookAlikes) {
      if (read.substr(k, 2) != d.latin) continue;
      for (const char32_t capital : d.greek) {
        // A word in small letters keeps its capital only at its start.
        const char32_t letter = small && k > 0 ? text::lower(std::u32string(1, capital)).front()
                                               : capital;
        std::u32string once(read);
        once.replace(k, 2, 1, letter);
        // The pair may have been the word's last Latin letters.
        std::vector<std::u32string> readings = greek_name_readings(once);
        if (std::none_of(once.begin(), once.end(), ascii_letter) &&
            std::all_of(once.begin(), once.end(), [](char32_t c) { return text::is_alpha(c); })) {
          readings = {once};
        }
        for (std::u32string& r : readings) {
          if (out.size() >= MAX_LOOK_ALIKE_READINGS) return out;
          if (std::find(plain.begin(), plain.end(), r) != plain.end() ||
              std::find(out.begin(), out.end(), r) != out.end()) {
            continue;
          }
          out.push_back(std::move(r));
        }
      }
    }
  }
  return out;
}

}  // namespace quorvel
