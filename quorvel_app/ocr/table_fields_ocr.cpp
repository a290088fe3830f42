#include "ocr/table_fields_ocr.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/table_fields.h"

namespace quorvel::table_fields {
namespace {

Box pixel_box(const BBox& b) { return Box{b.x0, b.y0, b.x1, b.y1}; }

// Strokes of a cell's rule that the engine reads at the edge of a value's
// word ("|14118599787"), and the letters and figure it reads one as when
// the stroke stands glued to the digits ("Ι05046828678").
constexpr std::u32string_view kRuleMarks = U"|[]!";
constexpr std::u32string_view kRuleAsCharacter = U"ΙIl1|";

bool all_digits(std::u32string_view t) {
  return !t.empty() &&
         std::all_of(t.begin(), t.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

// The identifier of `length` digits that a word reads, without the rule
// marks at its edges and, for a word one character too long, without a
// rule's stroke read as its first character.
std::optional<std::u32string> identifier_digits(std::u32string_view word, std::size_t length) {
  std::u32string_view t = text::rstrip(text::lstrip(word, kRuleMarks), kRuleMarks);
  if (t.size() == length && all_digits(t)) return std::u32string(t);
  if (t.size() == length + 1 && kRuleAsCharacter.find(t.front()) != std::u32string_view::npos &&
      all_digits(t.substr(1))) {
    return std::u32string(t.substr(1));
  }
  return std::nullopt;
}

// A value of an identifier column read without its header.
struct ColumnValue {
  FindingType type;
  std::u32string text;
  const OcrWord* word;
};

// The fewest values, one under another, that make a column of identifiers
// without a header: two values valid by their check digits happen by
// chance now and then, three hardly ever.
constexpr std::size_t kHeaderlessColumnValues = 3;

// The widest gap between two values of one column, in the values' heights.
constexpr double kColumnGapHeights = 3.0;

bool under_one_another(const OcrWord& a, const OcrWord& b) {
  const double across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
  return 2 * across > std::min(a.width, b.width);
}

// The tax and social security numbers of the words that stand in columns
// of such values, each valid by its check digits, with no header over them
// that the table resolution reads (a scan's shaded heading cells read
// garbled): kHeaderlessColumnValues of them at least under one another,
// each within kColumnGapHeights of the one above.
std::vector<ColumnValue> headerless_identifier_columns(const std::vector<OcrWord>& words,
                                                       const DetectionOptions& options) {
  std::vector<ColumnValue> values;
  for (const OcrWord& w : words) {
    const std::u32string word = text::to_u32(w.text);
    if (options.afm) {
      if (const auto afm = identifier_digits(word, 9); afm && valid_afm(*afm)) {
        values.push_back({FindingType::AFM, *afm, &w});
        continue;
      }
    }
    if (options.amka) {
      if (const auto amka = identifier_digits(word, 11); amka && valid_amka(*amka)) {
        values.push_back({FindingType::AMKA, *amka, &w});
      }
    }
  }
  std::stable_sort(values.begin(), values.end(), [](const ColumnValue& a, const ColumnValue& b) {
    return a.word->top < b.word->top;
  });
  std::vector<std::vector<const ColumnValue*>> columns;
  for (const ColumnValue& v : values) {
    std::vector<const ColumnValue*>* joined = nullptr;
    for (auto& column : columns) {
      const OcrWord& last = *column.back()->word;
      if (column.back()->type != v.type || !under_one_another(last, *v.word)) continue;
      if (v.word->top - (last.top + last.height) > kColumnGapHeights * last.height) continue;
      joined = &column;
      break;
    }
    if (joined) {
      joined->push_back(&v);
    } else {
      columns.push_back({&v});
    }
  }
  std::vector<ColumnValue> out;
  for (const auto& column : columns) {
    if (column.size() < kHeaderlessColumnValues) continue;
    for (const ColumnValue* v : column) out.push_back(*v);
  }
  return out;
}

}  // namespace

std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words,
                                     const DetectionOptions& options, int page_number) {
  std::vector<FieldToken> tokens;
  tokens.reserve(words.size());
  for (const OcrWord& w : words) {
    const auto [block, paragraph, line] = w.line_key;
    std::u32string text = text::to_u32(w.text);
    // The engine's box of each character, where it gave one per character.
    std::vector<std::optional<TokenBox>> chars;
    if (w.glyphs.size() == text.size()) {
      for (const Box& g : w.glyphs) chars.emplace_back(TokenBox{g.x0, g.y0, g.x1, g.y1});
    }
    tokens.emplace_back(std::move(text), TokenBox{w.left, w.top, w.left + w.width, w.top + w.height},
                        RowKey{block, paragraph, line}, BlockKey{block, paragraph},
                        std::move(chars));
  }
  // The cells are resolved unpadded and widened here: padding changes no
  // decision of the resolution, and the content boxes are the line boxes as
  // the words give them. Narrowing a widened box again would lose the first
  // pixels of a line clamped at the page's left or top edge.
  std::vector<OcrFinding> out;
  for (Finding& f : resolve(tokens, options, page_number)) {
    const std::vector<BBox> lines = f.rectangles();
    OcrFinding found{f, {}, {}, {}, {}, {}, false};
    found.finding.bbox.reset();
    found.finding.bbox_parts.clear();
    std::vector<RowBox> widened;
    for (const BBox& line : lines) {
      found.content_box_parts.push_back(pixel_box(line));
      widened.push_back(padded({line.x0, line.y0, line.x1, line.y1}, OCR_CELL_PADDING));
    }
    const RowBox all = envelope(widened);
    found.box = pixel_box(BBox{all[0], all[1], all[2], all[3]});
    if (lines.size() >= 2) {
      for (const RowBox& b : widened)
        found.box_parts.push_back(pixel_box(BBox{b[0], b[1], b[2], b[3]}));
    }
    out.push_back(std::move(found));
  }
  // Identifier columns that no header the resolution read stands over.
  for (const ColumnValue& v : headerless_identifier_columns(words, options)) {
    const std::string text = text::to_utf8(v.text);
    if (std::any_of(out.begin(), out.end(), [&](const OcrFinding& f) {
          return f.finding.type == v.type && f.finding.text == text;
        })) {
      continue;
    }
    Finding finding(v.type, text, page_number, "table_cell");
    finding.association_context =
        std::string("table_column:") + (v.type == FindingType::AFM ? "AFM" : "AMKA");
    const OcrWord& w = *v.word;
    const RowBox line{w.left, w.top, w.left + w.width, w.top + w.height};
    const RowBox widened = padded(line, OCR_CELL_PADDING);
    OcrFinding found{finding, {}, {}, {}, {}, {}, false};
    found.content_box_parts.push_back(Box{line[0], line[1], line[2], line[3]});
    found.box = Box{widened[0], widened[1], widened[2], widened[3]};
    out.push_back(std::move(found));
  }
  return out;
}

}  // namespace quorvel::table_fields
