/*
 * Tells which OCR words of a line are specks, and strips those between a strong label and its
 * value. A word is judged by its characters first, then by a colon before it or by its size
 * against the line's letters. To find the label, the line is read without its specks, and the
 * place found is mapped back to indices of the original line, from which the run is then cut.
 */
#include "ocr/label_specks.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {

namespace {

// The colon must stay out of this set, since marks_after_colon peels marks off until it meets one.
constexpr std::u32string_view kSpeckMarks = U".,'`´΄’‘·˙-_~";

bool has_letter(std::u32string_view s) {
  return std::any_of(s.begin(), s.end(), [](char32_t c) { return text::is_alpha(c); });
}

// The median height of the line's words that hold a letter, or 0.
double letter_height(std::span<const OcrWord> line) {
  std::vector<double> heights;
  for (const OcrWord& w : line) {
    if (w.height > 0 && has_letter(text::to_u32(w.text))) heights.push_back(w.height);
  }
  if (heights.empty()) return 0;
  // For an even count this is the upper of the two middle heights: 10 and 20 give 20.
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

}  // namespace

bool speck_mark(std::u32string_view text) {
  if (text.empty() || text.size() > 2) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char32_t c) { return kSpeckMarks.find(c) != std::u32string_view::npos; });
}

std::size_t marks_after_colon(std::u32string_view word) {
  // "Όνομα:.," peels the comma, then the full stop, and returns 2. Three marks give 0, and so does
  // ":.", as the colon needs something before it.
  for (std::size_t marks = 0; marks <= 2 && marks < word.size(); ++marks) {
    const std::u32string_view rest = word.substr(0, word.size() - marks);
    if (rest.size() > 1 && rest.back() == U':') return marks;
    if (!speck_mark(word.substr(word.size() - marks - 1, 1))) return 0;
  }
  return 0;
}

bool ends_in_colon(std::u32string_view word) {
  return word.ends_with(U':') || marks_after_colon(word) > 0;
}

bool label_speck(std::span<const OcrWord> line, std::size_t at) {
  if (at == 0 || at + 1 >= line.size()) return false;
  if (!speck_mark(text::to_u32(line[at].text))) return false;
  // Steps back over neighbouring marks, so in "Όνομα: . · Άννα" the second mark also finds the
  // colon.
  std::size_t before = at;
  while (before > 0 && speck_mark(text::to_u32(line[before - 1].text))) --before;
  if (before > 0 && ends_in_colon(text::to_u32(line[before - 1].text))) return true;
  const double h = letter_height(line);
  const OcrWord& w = line[at];
  // With letters 20 high, the mark may be at most 10 by 10. A height of 0 means there are no
  // letters to compare with, so size decides nothing.
  return h > 0 && 2 * w.height <= h && 2 * w.width <= h;
}

bool speck_read_as_figure(std::span<const OcrWord> line, std::size_t at) {
  if (at >= line.size()) return false;
  const std::u32string read = text::to_u32(line[at].text);
  if (read.empty() || read.size() > 2 ||
      !std::all_of(read.begin(), read.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; })) {
    return false;
  }
  const double h = letter_height(line);
  const OcrWord& w = line[at];
  return h > 0 && 4 * w.height <= h && 4 * w.width <= h;
}

SpeckRun label_value_specks(std::span<const OcrWord> line) {
  // The label is read on the line without its specks, and without the marks
  // glued after its colon: a label without a colon takes a name only where
  // the whole rest of the line reads as one.
  std::vector<std::size_t> kept;
  std::vector<OcrWord> words;
  std::vector<std::size_t> glued;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (label_speck(line, k)) continue;
    kept.push_back(k);
    words.push_back(line[k]);
    const std::u32string read = text::to_u32(line[k].text);
    glued.push_back(marks_after_colon(read));
    if (glued.back() > 0) {
      words.back().text = text::to_utf8(std::u32string_view(read).substr(0, read.size() - glued.back()));
    }
  }
  const LineText read = line_text_with_offsets(words);
  const std::optional<LabelPrefix> label = strong_label_prefix(read.text);
  if (!label) return {};
  const auto value_start = static_cast<std::ptrdiff_t>(label->value_start);
  std::size_t value = 0;
  while (value < read.offsets.size() && read.offsets[value].first < value_start) ++value;
  // Either no word comes before the value, or the label has no value on this line.
  if (value == 0 || value == kept.size()) return {};
  // For "Όνομα:", "·", "Άννα" the kept indices are 0 and 2 and the value is the second kept word,
  // giving the run [1, 2). Only specks were skipped, so the run holds nothing else.
  return {kept[value - 1] + 1, kept[value], glued[value - 1]};
}

std::vector<OcrWord> without_label_specks(std::span<const OcrWord> line) {
  const SpeckRun specks = label_value_specks(line);
  std::vector<OcrWord> out;
  for (std::size_t k = 0; k < line.size(); ++k) {
    if (k >= specks.first && k < specks.last) continue;
    out.push_back(line[k]);
    // An empty result has first = 0, which k + 1 never equals, so the line is then copied
    // unchanged.
    if (k + 1 == specks.first && specks.glued > 0) {
      std::u32string read = text::to_u32(out.back().text);
      read.resize(read.size() - specks.glued);
      out.back().text = text::to_utf8(read);
    }
  }
  return out;
}

}  // namespace quorvel
