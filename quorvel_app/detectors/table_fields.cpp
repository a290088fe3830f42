#include "detectors/table_fields.h"

#include <algorithm>
#include <numeric>

#include "base/regex.h"
#include "base/text.h"

namespace quorvel {

std::vector<std::vector<std::size_t>> visual_rows(const std::vector<RowBox>& boxes) {
  const auto centre = [&](std::size_t i) { return (boxes[i][1] + boxes[i][3]) / 2; };
  std::vector<std::size_t> order(boxes.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (centre(a) != centre(b)) return centre(a) < centre(b);
    return boxes[a][0] < boxes[b][0];
  });
  struct Row {
    std::vector<std::size_t> members;
    double top = 0;
    double bottom = 0;
  };
  std::vector<Row> rows;
  for (std::size_t i : order) {
    const double c = centre(i);
    Row* joined = nullptr;
    for (std::size_t back = 0; back < 3 && back < rows.size(); ++back) {
      Row& row = rows[rows.size() - 1 - back];
      if (row.top <= c && c <= row.bottom) {
        joined = &row;
        break;
      }
    }
    if (joined == nullptr) {
      rows.push_back(Row{{i}, boxes[i][1], boxes[i][3]});
    } else {
      joined->members.push_back(i);
      joined->top = std::min(joined->top, boxes[i][1]);
      joined->bottom = std::max(joined->bottom, boxes[i][3]);
    }
  }
  std::vector<std::vector<std::size_t>> out;
  out.reserve(rows.size());
  for (Row& row : rows) {
    std::stable_sort(row.members.begin(), row.members.end(),
                     [&](std::size_t a, std::size_t b) { return boxes[a][0] < boxes[b][0]; });
    out.push_back(std::move(row.members));
  }
  return out;
}

namespace table_fields {

bool address(std::u32string_view text) {
  static const Regex two_letters("[^\\W\\d_]{2}");
  static const Regex part_chars("[\\wΑ-ωΆ-ώ.'’/,\\-‐‑–—]+");
  const std::vector<std::u32string> parts = text::split(text);
  if (parts.empty() || parts.size() > 16 || text.size() > 160) return false;
  const auto any = [&](auto&& test) { return std::any_of(parts.begin(), parts.end(), test); };
  if (!any([&](const std::u32string& p) { return two_letters.search(p).has_value(); }))
    return false;
  if (!std::all_of(parts.begin(), parts.end(),
                   [&](const std::u32string& p) { return part_chars.fullmatch(p).has_value(); }))
    return false;
  return any([](const std::u32string& p) { return text::is_upper_char(p.front()); });
}

}  // namespace table_fields

}  // namespace quorvel
