/*
 * Finds garbled addresses in an e-mail column by measuring the cells that were read whole. For
 * each heading, misread_address_cells goes over the words twice: first to gather the whole
 * addresses under it and derive the column's left edge, word height and row pitch, then to test
 * the page's words against these and address_make_up. listed_address supplies the folded text by
 * which address_make_up spots web addresses.
 */
#include "ocr/email_columns.h"

#include <algorithm>
#include <cmath>

#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/name_matching.h"

namespace quorvel::email_columns {

namespace {

// The strokes of a cell's rule that OCR reads at a word's edges.
constexpr std::u32string_view kStrokes = U"|[]!\\";
// Punctuation that a heading carries ("Email:").
constexpr std::u32string_view kHeadingMarks = U":.|[]!";

// Blanks go first so that marks behind them are reached. The result is a view, so the caller's
// string must outlive it.
std::u32string_view bare(std::u32string_view word, std::u32string_view marks) {
  return text::rstrip(text::lstrip(text::strip(word), marks), marks);
}

bool email_heading(std::u32string_view word) {
  const std::u32string_view b = bare(word, kHeadingMarks);
  if (b.size() < 4) return false;
  const LabelRecordPtr record = label_record(b);
  return record != nullptr && record->type == "EMAIL";
}

bool holds_address(const OcrWord& w) { return EMAIL_RE().contains_match(text::to_u32(w.text)); }

// Sorts its own copy. An even count gives the upper middle ({40, 80} gives 80), an empty list 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

bool address_make_up(std::u32string_view word) {
  const std::u32string_view w = bare(word, kStrokes);
  if (w.size() < 8 || !text::is_alpha(w.front())) return false;
  const auto letters = std::count_if(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); });
  if (2 * static_cast<std::size_t>(letters) < w.size()) return false;
  if (std::any_of(w.begin(), w.end(), [](char32_t c) { return c == U'/' || text::is_space(c); }))
    return false;
  const std::u32string latin = text::lower(listed_address(w));
  if (latin.starts_with(U"www") || latin.starts_with(U"http")) return false;
  // The last character is not looked at, so a sign that merely ends the word, such as a full stop,
  // does not count.
  for (std::size_t k = 1; k + 1 < w.size(); ++k) {
    const char32_t c = w[k];
    if (!text::is_alpha(c) && !text::is_digit(c) && c != U'-' && c != U'\'' && c != U'\u2019')
      return true;
  }
  return false;
}

std::u32string listed_address(std::u32string_view word) {
  return name_matching_detail::ocr_visual_key(bare(word, kStrokes));
}

std::vector<std::size_t> misread_address_cells(std::span<const OcrWord> words) {
  std::vector<std::size_t> out;
  for (const OcrWord& heading : words) {
    if (!(heading.height > 0) || !email_heading(text::to_u32(heading.text))) continue;
    const double heading_bottom = heading.top + heading.height;
    const double heading_right = heading.left + heading.width;
    std::vector<double> lefts;
    std::vector<double> heights;
    std::vector<double> tops;
    for (const OcrWord& w : words) {
      if (w.top < heading_bottom || w.left >= heading_right || w.left + w.width <= heading.left ||
          !holds_address(w)) {
        continue;
      }
      lefts.push_back(w.left);
      heights.push_back(w.height);
      tops.push_back(w.top);
    }
    const double x = median(lefts);
    const double h = median(heights);
    // The column's rows: the addresses that start at its left edge.
    std::vector<double> rows;
    // With left edges 100, 102 and 300 and a height of 20, x is 102 and the stray 300 drops out.
    for (std::size_t k = 0; k < lefts.size(); ++k) {
      if (std::fabs(lefts[k] - x) <= h) rows.push_back(tops[k]);
    }
    if (rows.size() < MIN_ADDRESS_ROWS) continue;
    std::sort(rows.begin(), rows.end());
    std::vector<double> steps;
    for (std::size_t k = 1; k < rows.size(); ++k) steps.push_back(rows[k] - rows[k - 1]);
    // Rows at 100, 140, 180 and 260 step by 40, 40 and 80: the pitch is 40 and the column reaches
    // to 340. The height is the floor for addresses sharing a row, whose steps are 0.
    const double pitch = std::max(median(steps), h);
    const double bottom = rows.back() + 2 * pitch;
    for (std::size_t k = 0; k < words.size(); ++k) {
      const OcrWord& w = words[k];
      if (w.top < heading_bottom || w.top > bottom || std::fabs(w.left - x) > h || holds_address(w) ||
          !address_make_up(text::to_u32(w.text))) {
        continue;
      }
      out.push_back(k);
    }
  }
  // Two headings can take the same word, and unique drops only neighbours, so sorting comes first.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

}  // namespace quorvel::email_columns
