#include "ocr/small_text_tables.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/analysis_control.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {

int median_word_height(std::span<const TsvRow> rows) {
  std::vector<int> heights;
  for (const TsvRow& r : rows) {
    if (r.level != 5) continue;
    const std::u32string word = text::to_u32(r.text);
    if (std::any_of(word.begin(), word.end(), [](char32_t c) { return text::is_alnum(c); })) {
      heights.push_back(r.height);
    }
  }
  if (heights.empty()) return 0;
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>(heights.size() / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

std::vector<TsvRow> rows_scaled_down(std::vector<TsvRow> rows, int scale) {
  if (scale <= 1) return rows;
  const double s = scale;
  for (TsvRow& r : rows) {
    const int left = static_cast<int>(std::floor(r.left / s));
    const int top = static_cast<int>(std::floor(r.top / s));
    const int right = static_cast<int>(std::ceil((r.left + r.width) / s));
    const int bottom = static_cast<int>(std::ceil((r.top + r.height) / s));
    r.left = left;
    r.top = top;
    r.width = right - left;
    r.height = bottom - top;
    for (TsvGlyph& g : r.glyphs) g.box = Box{g.box.x0 / s, g.box.y0 / s, g.box.x1 / s, g.box.y1 / s};
  }
  return rows;
}

namespace {

// The script of a word's letters: Greek when each is Greek, Latin when each
// is a basic Latin letter, none otherwise (figures, signs, or both scripts).
enum class Script { None, Greek, Latin };

constexpr std::size_t kMinScriptLetters = 3;

Script script_of(std::u32string_view word) {
  std::size_t greek = 0;
  std::size_t latin = 0;
  for (const char32_t c : word) {
    if ((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z')) {
      ++latin;
    } else if (c >= 0x0370 && c <= 0x03FF) {
      ++greek;
    } else if (text::is_alnum(c)) {
      return Script::None;
    }
  }
  if (greek >= kMinScriptLetters && latin == 0) return Script::Greek;
  if (latin >= kMinScriptLetters && greek == 0) return Script::Latin;
  return Script::None;
}

int overlap(int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); }

// Whether two words stand in one place: each box overlaps the other over
// more than half of the smaller one's width and height.
bool same_place(const TsvRow& a, const TsvRow& b) {
  const int across = overlap(a.left, a.left + a.width, b.left, b.left + b.width);
  const int down = overlap(a.top, a.top + a.height, b.top, b.top + b.height);
  return 2 * across > std::min(a.width, b.width) && 2 * down > std::min(a.height, b.height);
}

// The read `kept` with each word it reads in Latin letters that the other
// read reads in Greek letters in the same place, of about as many letters,
// taken as the other read has it: with Greek and English read together, the
// engine reads a Greek word of a small cell in Latin look-alikes
// ("NETPONOYAOY" for "ΠΕΤΡΟΠΟΥΛΟΥ", "Aonuiva" for "Ασημίνα") in one read
// or the other, never a Latin word in Greek letters.
std::vector<TsvRow> with_greek_words_of(std::vector<TsvRow> kept, std::span<const TsvRow> other) {
  for (TsvRow& word : kept) {
    if (word.level != 5) continue;
    const std::u32string text = text::to_u32(word.text);
    if (script_of(text) != Script::Latin) continue;
    for (const TsvRow& candidate : other) {
      if (candidate.level != 5 || !same_place(word, candidate)) continue;
      const std::u32string greek = text::to_u32(candidate.text);
      if (script_of(greek) != Script::Greek) continue;
      const std::size_t longer = std::max(greek.size(), text.size());
      if (longer - std::min(greek.size(), text.size()) > 1) continue;
      TsvRow taken = candidate;
      taken.block_num = word.block_num;
      taken.par_num = word.par_num;
      taken.line_num = word.line_num;
      taken.word_num = word.word_num;
      word = std::move(taken);
      break;
    }
  }
  return kept;
}

}  // namespace

std::vector<TsvRow> read_table_crop(const Image& crop, int dpi, const TableCropReader& read) {
  std::vector<TsvRow> rows = read(crop, dpi);
  const int height = median_word_height(rows);
  // The threshold holds at DEFAULT_DPI; at another resolution the same
  // print stands taller or lower in proportion.
  if (height == 0 || height * DEFAULT_DPI >= SMALL_TABLE_TEXT_HEIGHT * dpi) return rows;
  check_cancelled();
  const Image enlarged = crop.resize_bicubic(crop.width() * SMALL_TABLE_TEXT_SCALE,
                                             crop.height() * SMALL_TABLE_TEXT_SCALE);
  std::vector<TsvRow> second =
      rows_scaled_down(read(enlarged, dpi * SMALL_TABLE_TEXT_SCALE), SMALL_TABLE_TEXT_SCALE);
  // The first read's words are what the later passes know best; the
  // enlarged read stands in for them only where it is clearly surer, and
  // for a word of the kept read in Latin look-alikes where the other reads
  // the Greek word.
  if (SMALL_TABLE_TEXT_GAIN_DENOMINATOR * confident_word_alnums(second) <
      SMALL_TABLE_TEXT_GAIN_NUMERATOR * confident_word_alnums(rows)) {
    return with_greek_words_of(std::move(rows), second);
  }
  return with_greek_words_of(std::move(second), rows);
}

std::vector<TsvRow> read_table_crop(const Image& crop, std::string_view lang, int dpi) {
  return read_table_crop(crop, dpi, [&](const Image& image, int resolution) {
    return ocr_table(image, lang, PageSegMode::SingleColumn, resolution);
  });
}

}  // namespace quorvel
