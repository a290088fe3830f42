#include "fields/person_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "names/entity_spans.h"

namespace quorvel {

namespace {

// A separator that OCR damaged: one ASCII digit and a colon or a fullwidth
// colon ("1:", "7："); not "12:", "1;" or "1:a".
const Regex& DAMAGED_SEPARATOR() {
  static const Regex re(U"[0-9][:\uFF1A]");
  return re;
}

enum class Separator { intact, damaged, neither };

Separator separator_class(const OcrWord& w) {
  if (w.text == ":" || w.text == "\uFF1A") return Separator::intact;
  // A damaged separator is narrow: at most 0.65 of its own height wide.
  if (DAMAGED_SEPARATOR().fullmatch(text::to_u32(w.text)) && 100 * w.width <= 65 * w.height) {
    return Separator::damaged;
  }
  return Separator::neither;
}

// A field row: its label length and tallest word, and whether its separator
// is intact.
struct Field {
  std::size_t end = 0;
  double h = 0;
  bool intact = false;
};

std::string joined(std::span<const OcrWord> words) {
  std::string out;
  for (const OcrWord& w : words) {
    if (!out.empty()) out += ' ';
    out += w.text;
  }
  return out;
}

double right(const OcrWord& w) { return w.left + w.width; }

// The words after the label read as a person's name, and nothing else: no
// label word, no anti-context phrase, no company designation, no legal form
// (the legal forms are searched without word boundaries, in the text as read).
bool name_value(std::span<const OcrWord> value) {
  const std::string text = joined(value);
  if (!valid_name_field(text)) return false;
  if (std::any_of(value.begin(), value.end(),
                  [](const OcrWord& w) { return label_record(w.text) != nullptr; })) {
    return false;
  }
  if (name_anti_context(text)) return false;
  const std::u32string read = text::to_u32(text);
  return !entity_spans::TRIGGER().search(fold(read)) && !entity_spans::LEGAL().search(read);
}

// From the separator on, the row is one compact text line: every word
// overlaps the first word vertically by at least half the smaller height,
// and neighbours are at most 3h apart and overlap by at most 0.2h.
bool one_compact_line(std::span<const OcrWord> row, std::size_t end, double h) {
  const OcrWord& f = row.front();
  for (std::size_t i = end; i < row.size(); ++i) {
    const OcrWord& w = row[i];
    const double overlap = std::min(w.top + w.height, f.top + f.height) - std::max(w.top, f.top);
    if (2 * overlap < std::min(w.height, f.height)) return false;
  }
  for (std::size_t i = end; i + 1 < row.size(); ++i) {
    const OcrWord& a = row[i];
    const OcrWord& b = row[i + 1];
    if (b.left - right(a) > 3 * h) return false;
    if (5 * b.left < 5 * right(a) - h) return false;
  }
  return row[end].left >= right(row[end - 1]);
}

// The entry of one row: the first label length whose label, value and
// geometry fit decides, and its separator then makes the row intact,
// damaged or no field at all.
std::optional<Field> field_of(std::span<const OcrWord> row) {
  if (row.size() < 3) return std::nullopt;
  double h = 0;
  for (const OcrWord& w : row) h = std::max(h, w.height);
  const bool one_line = std::all_of(
      row.begin(), row.end(), [&](const OcrWord& w) { return w.line_key == row.front().line_key; });
  if (h <= 0 || !one_line) return std::nullopt;
  for (std::size_t end = 1; end <= std::min<std::size_t>(4, row.size() - 2); ++end) {
    const LabelRecordPtr label = label_record(joined(row.first(end)));
    if (!label || label->type != "NAME") continue;
    if (!name_value(row.subspan(end + 1))) continue;
    if (!one_compact_line(row, end, h)) continue;
    switch (separator_class(row[end])) {
      case Separator::intact: return Field{end, h, true};
      case Separator::damaged: return Field{end, h, false};
      case Separator::neither: return std::nullopt;
    }
  }
  return std::nullopt;
}

bool within(double a, double b, double tolerance) { return std::abs(a - b) <= tolerance; }

}  // namespace

std::vector<std::span<const OcrWord>> uncertain_separator_values(
    std::span<const std::vector<OcrWord>> rows) {
  std::vector<std::optional<Field>> fields;
  fields.reserve(rows.size());
  for (const auto& row : rows) fields.push_back(field_of(row));

  std::vector<std::span<const OcrWord>> out;
  for (std::size_t ri = 0; ri < rows.size(); ++ri) {
    if (!fields[ri] || fields[ri]->intact) continue;
    const std::span<const OcrWord> row = rows[ri];
    const auto [end, h, intact] = *fields[ri];
    int support = 0;
    for (std::size_t j = ri < 2 ? 0 : ri - 2; j < std::min(rows.size(), ri + 3); ++j) {
      if (j == ri || !fields[j] || !fields[j]->intact) continue;
      const std::vector<OcrWord>& other = rows[j];
      const std::size_t oe = fields[j]->end;
      const double scale = std::max(h, fields[j]->h);
      // No row without an entry between the two; a damaged row keeps the chain.
      const bool chained =
          std::all_of(fields.begin() + std::min(j, ri), fields.begin() + std::max(j, ri) + 1,
                      [](const std::optional<Field>& f) { return f.has_value(); });
      if (within(other[0].left, row[0].left, scale) &&
          within(other[oe].left, row[end].left, scale) &&
          within(other[oe + 1].left, row[end + 1].left, scale) &&
          within(other[0].top, row[0].top, 6 * scale) && chained) {
        ++support;
      }
    }
    if (support >= 2) out.push_back(row.subspan(end + 1));
  }
  return out;
}

}  // namespace quorvel
