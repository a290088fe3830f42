/*
 * Each word is decoded to code points, credit_mark_start looks for the cut, and glued_word_part
 * builds the two parts, so offsets count code points, not UTF-8 bytes.
 */
#include "ocr/glued_credit_marks.h"

#include <algorithm>
#include <array>
#include <string>

#include "base/text.h"
#include "ocr/glued_label_words.h"

namespace quorvel {

namespace {

constexpr std::array<std::u32string_view, 5> kCodes = {U"EUR", U"USD", U"GBP", U"CHF", U"\u20AC"};
constexpr std::array<std::u32string_view, 7> kMarks = {U"CR", U"DR", U"Cr", U"Dr",
                                                       U"\u03A0", U"\u03A7", U"X"};

}  // namespace

std::optional<std::size_t> credit_mark_start(std::u32string_view text) {
  std::u32string_view t = text;
  // Only the view loses its one closing sign; "EURCR." still gives 3, and the caller's cut leaves
  // the full stop with the mark.
  if (!t.empty() && (t.back() == U'.' || t.back() == U',')) t.remove_suffix(1);
  for (std::u32string_view code : kCodes) {
    if (!t.starts_with(code)) continue;
    const std::u32string_view rest = t.substr(code.size());
    // A bare "EUR" leaves an empty rest, which equals no mark.
    if (std::find(kMarks.begin(), kMarks.end(), rest) != kMarks.end()) return code.size();
  }
  return std::nullopt;
}

std::vector<OcrWord> split_glued_credit_marks(std::span<const OcrWord> words) {
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (const OcrWord& w : words) {
    const std::u32string t = text::to_u32(w.text);
    const std::optional<std::size_t> at = credit_mark_start(t);
    if (!at) {
      out.push_back(w);
      continue;
    }
    out.push_back(glued_word_part(w, t, 0, *at));
    // Neither part is empty, as glued_word_part needs: "€X" is cut at 1 of 2.
    out.push_back(glued_word_part(w, t, *at, t.size()));
  }
  return out;
}

}  // namespace quorvel
