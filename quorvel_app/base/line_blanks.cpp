/*
 * Recognises short digit groups and, on evenly spaced lines, clears the edge mark of blanks
 * between them.
 */
#include "base/line_blanks.h"

#include <algorithm>
#include <cstddef>

#include "base/text.h"

namespace quorvel {

bool figure_group(std::u32string_view word) {
  if (!word.empty() && (word.front() == U'+' || word.front() == U'(')) word.remove_prefix(1);
  // Only one closing mark is removed, so "219)," is not a group.
  if (!word.empty() && std::u32string_view(U",.;:)").find(word.back()) != std::u32string_view::npos) {
    word.remove_suffix(1);
  }
  if (word.size() < 2 || word.size() > 7) return false;
  return std::all_of(word.begin(), word.end(), text::is_ascii_digit);
}

void spread_figure_groups(std::span<LineBlank> blanks) {
  constexpr double kAlike = 1.2;
  double narrowest = 0;
  double widest = 0;
  std::size_t others = 0;
  for (const LineBlank& b : blanks) {
    if (b.figures) continue;
    narrowest = others == 0 ? b.width : std::min(narrowest, b.width);
    widest = others == 0 ? b.width : std::max(widest, b.width);
    ++others;
  }
  // With other blanks of 10, 10 and 11, figure blanks up to 13.2 lose their edge. Zero or negative
  // widths leave the line unchanged.
  if (others < 3 || !(narrowest > 0) || widest > kAlike * narrowest) return;
  for (LineBlank& b : blanks) {
    if (b.figures && b.edge && b.width <= kAlike * widest) b.edge = false;
  }
}

}  // namespace quorvel
