#include "ocr/postcode_cells.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "ocr/iban_cells.h"

namespace quorvel::postcode_cells {
namespace {

// The address labels' record in the label lexicon.
constexpr std::string_view kAddressRecord = "address";

// The widest gap inside one cell, in word heights.
constexpr double kCellGapHeights = 3.0;

// The most words of a postcode's label cell and of its value cell.
constexpr std::size_t kLabelWords = 3;
constexpr std::size_t kValueWords = 2;
// The fewest and most letters and figures of a value cell read garbled.
constexpr std::size_t kFewestValueCharacters = 4;
constexpr std::size_t kMostValueCharacters = 7;

constexpr int kEnlargedScale = 2;

std::u32string joined_text(const std::vector<OcrWord>& words, std::size_t first, std::size_t end) {
  std::u32string out;
  for (std::size_t k = first; k < end; ++k) {
    if (!out.empty()) out += U' ';
    out += text::to_u32(words[k].text);
  }
  return out;
}

// The word positions of one line, in reading order.
struct Line {
  std::vector<std::size_t> at;
};

// Where the words of `reading` read a postcode label and then a postcode:
// the number of label words, or none.
std::optional<std::size_t> label_then_postcode(const std::vector<OcrWord>& reading) {
  for (std::size_t split = 1; split < reading.size(); ++split) {
    if (postcode_label_text(joined_text(reading, 0, split)) &&
        postcode_text(joined_text(reading, split, reading.size()))) {
      return split;
    }
  }
  return std::nullopt;
}

// A label cell as read: a postcode label, or no label of the lexicon.
bool label_cell(std::u32string_view cell) {
  if (postcode_label_text(cell)) return true;
  std::u32string_view bare = text::strip(cell);
  while (!bare.empty() && bare.back() == U':') bare.remove_suffix(1);
  return label_record(bare) == nullptr;
}

std::size_t letters_and_figures(std::u32string_view t) {
  return static_cast<std::size_t>(
      std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_alnum(c); }));
}

// One pair to read again: the positions of its words in the page's words.
struct Pair {
  std::vector<std::size_t> at;
};

// The pairs of one address line, in reading order.
std::vector<Pair> pairs_of(const std::vector<OcrWord>& words, const Line& line) {
  std::u32string line_text;
  for (const std::size_t p : line.at) {
    if (!line_text.empty()) line_text += U' ';
    line_text += text::to_u32(words[p].text);
  }
  const std::optional<LabelPrefix> label = strong_label_prefix(line_text);
  if (!label || label->record == nullptr || label->record->id != kAddressRecord) return {};
  // The line's cells, as runs of positions.
  std::vector<std::vector<std::size_t>> cells;
  for (std::size_t k = 0; k < line.at.size(); ++k) {
    const OcrWord& w = words[line.at[k]];
    if (k > 0) {
      const OcrWord& before = words[line.at[k - 1]];
      const double height = std::min(before.height, w.height);
      if (w.left - (before.left + before.width) <= kCellGapHeights * height) {
        cells.back().push_back(line.at[k]);
        continue;
      }
    }
    cells.push_back({line.at[k]});
  }
  std::vector<Pair> out;
  for (std::size_t c = 1; c + 1 < cells.size(); ++c) {
    const std::vector<std::size_t>& label_words = cells[c];
    const std::vector<std::size_t>& value_words = cells[c + 1];
    if (label_words.size() > kLabelWords || value_words.size() > kValueWords) continue;
    std::u32string label_text;
    for (const std::size_t p : label_words) {
      if (!label_text.empty()) label_text += U' ';
      label_text += text::to_u32(words[p].text);
    }
    std::u32string value_text;
    for (const std::size_t p : value_words) {
      if (!value_text.empty()) value_text += U' ';
      value_text += text::to_u32(words[p].text);
    }
    const std::size_t characters = letters_and_figures(value_text);
    if (characters < kFewestValueCharacters || characters > kMostValueCharacters) continue;
    if (!label_cell(label_text)) continue;
    if (postcode_label_text(label_text) && postcode_text(value_text)) continue;
    Pair pair;
    pair.at = label_words;
    pair.at.insert(pair.at.end(), value_words.begin(), value_words.end());
    out.push_back(std::move(pair));
  }
  return out;
}

// The one box over the pair's words, on their line.
OcrWord pair_box(const std::vector<OcrWord>& words, const Pair& pair) {
  OcrWord box = words[pair.at.front()];
  double left = box.left;
  double top = box.top;
  double right = box.left + box.width;
  double bottom = box.top + box.height;
  for (const std::size_t p : pair.at) {
    const OcrWord& w = words[p];
    left = std::min(left, w.left);
    top = std::min(top, w.top);
    right = std::max(right, w.left + w.width);
    bottom = std::max(bottom, w.top + w.height);
  }
  box.text.clear();
  box.glyphs.clear();
  box.left = left;
  box.top = top;
  box.width = right - left;
  box.height = bottom - top;
  return box;
}

}  // namespace

bool postcode_text(std::u32string_view text) {
  const std::u32string_view t = text::strip(text);
  if (t.size() == 5) {
    return t.front() >= U'1' && t.front() <= U'8' && std::all_of(t.begin(), t.end(), text::is_ascii_digit);
  }
  if (t.size() == 6 && t[3] == U' ') {
    return postcode_text(std::u32string(t.substr(0, 3)) + std::u32string(t.substr(4)));
  }
  return false;
}

std::vector<OcrWord> reread_postcode_cells(const Image& image, std::vector<OcrWord> words,
                                           const CropReader& read) {
  std::vector<Line> lines;
  {
    std::map<LineKey, std::size_t> index;
    for (std::size_t p = 0; p < words.size(); ++p) {
      const auto [it, added] = index.emplace(words[p].line_key, lines.size());
      if (added) lines.emplace_back();
      lines[it->second].at.push_back(p);
    }
  }
  // Each pair's words and the words that take their place.
  std::map<std::size_t, std::vector<OcrWord>> replaced;
  std::vector<std::size_t> dropped;
  std::size_t reread = 0;
  for (const Line& line : lines) {
    for (const Pair& pair : pairs_of(words, line)) {
      if (reread == MOST_POSTCODE_CELL_REREADS) break;
      ++reread;
      const OcrWord box = pair_box(words, pair);
      for (const int scale : {1, kEnlargedScale}) {
        std::vector<OcrWord> reading = crop_words(image, box, scale, read);
        if (!label_then_postcode(reading)) continue;
        replaced[pair.at.front()] = std::move(reading);
        dropped.insert(dropped.end(), pair.at.begin() + 1, pair.at.end());
        break;
      }
    }
  }
  if (replaced.empty()) return words;
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (std::size_t p = 0; p < words.size(); ++p) {
    if (const auto it = replaced.find(p); it != replaced.end()) {
      for (OcrWord& w : it->second) out.push_back(std::move(w));
    } else if (std::find(dropped.begin(), dropped.end(), p) == dropped.end()) {
      out.push_back(std::move(words[p]));
    }
  }
  return out;
}

}  // namespace quorvel::postcode_cells
