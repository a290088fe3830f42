#include "ocr/iban_cells.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/analysis_control.h"
#include "base/text.h"
#include "detectors/detector_iban.h"

namespace quorvel {

namespace {

// Of a spoilt cell's first letters and digits, how many are looked at and
// how many of them must be ASCII digits.
constexpr std::size_t kCellHead = 30;
constexpr std::size_t kLeastFiguresInHead = 20;
// A crop's words that hold this many figures are pieces of the value.
constexpr std::size_t kFiguresOfAPiece = 3;
constexpr int kMinCropMargin = 4;
// The most figures of a value that its page word may leave out.
constexpr std::size_t kMostUnreadFigures = 2;
constexpr int kEnlargedScale = 2;
// The most a word beside a value may start after its end, in the value's
// mean character widths.
constexpr double kMostJoinGap = 0.45;
constexpr std::size_t kGreekIbanLength = 27;
// A pixel darker than this is ink.
constexpr int kInkLevel = 128;
// How far past its box a whole IBAN's word may run on over its own ink, and
// the widest blank between two of its figures, in its mean character widths.
constexpr double kMostInkRunOn = 1.5;
constexpr double kGlyphGap = 0.3;
// The widest blank between two groups of a value printed in groups of
// four, in their line's heights (a word's blank; a column's gap is wider).
constexpr double kMostGroupGap = 1.0;

int floor_div(int a, int b) {
  int q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

Box box_of(const OcrWord& w) { return Box{w.left, w.top, w.left + w.width, w.top + w.height}; }

std::size_t figures_of(std::u32string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), text::is_ascii_digit));
}

}  // namespace

std::vector<OcrWord> crop_words(const Image& image, const OcrWord& word, int scale,
                                const CropReader& read) {
  check_cancelled();
  const Box b = box_of(word);
  const double margin = std::max<double>(kMinCropMargin, std::floor(word.height / 2));
  const int left = static_cast<int>(std::floor(std::max(0.0, b.x0 - margin)));
  const int top = static_cast<int>(std::floor(std::max(0.0, b.y0 - margin)));
  const int right = static_cast<int>(std::ceil(std::min<double>(image.width(), b.x1 + margin)));
  const int bottom = static_cast<int>(std::ceil(std::min<double>(image.height(), b.y1 + margin)));
  if (right <= left || bottom <= top) return {};
  Image crop = image.crop(left, top, right, bottom);
  if (scale != 1) crop = crop.resize_bicubic(crop.width() * scale, crop.height() * scale);
  const std::vector<TsvRow> rows = read(crop);
  check_cancelled();
  std::vector<OcrWord> out;
  for (const TsvRow& r : rows) {
    const std::u32string t(text::strip(text::to_u32(r.text)));
    if (t.empty()) continue;
    out.push_back(OcrWord{text::to_utf8(t), static_cast<double>(left + floor_div(r.left, scale)),
                          static_cast<double>(top + floor_div(r.top, scale)),
                          static_cast<double>(floor_div(r.width, scale)),
                          static_cast<double>(floor_div(r.height, scale)), word.line_key,
                          std::nullopt, {}, false});
  }
  return out;
}

std::vector<std::vector<std::u32string>> crop_texts(const Image& image, const OcrWord& word,
                                                    const CropReader& read) {
  std::vector<std::vector<std::u32string>> readings;
  for (const int scale : {1, kEnlargedScale}) {
    std::vector<std::u32string> reading;
    for (const OcrWord& w : crop_words(image, word, scale, read)) {
      reading.push_back(text::to_u32(w.text));
    }
    readings.push_back(std::move(reading));
  }
  return readings;
}

bool spoilt_iban_cell(std::u32string_view text) {
  std::u32string head;
  for (const char32_t c : text) {
    if (head.size() == kCellHead) break;
    if (text::is_alnum(c)) head.push_back(c);
  }
  if (figures_of(head) < kLeastFiguresInHead) return false;
  return iban_spans_before_letters(iban_ocr_digits(text)).empty();
}

namespace {

// The part [from, to) of `word`'s text as a word of its own: its box cut
// from the word's by the symbols' boxes where the word has one per code
// point, else in proportion to the code points; nothing for a part without
// a letter or digit.
std::optional<OcrWord> part_of(const OcrWord& word, const std::u32string& text, std::size_t from,
                               std::size_t to) {
  const std::u32string part(text::strip(std::u32string_view(text).substr(from, to - from)));
  if (!std::any_of(part.begin(), part.end(), [](char32_t c) { return text::is_alnum(c); })) {
    return std::nullopt;
  }
  OcrWord out = word;
  out.text = text::to_utf8(part);
  out.glyphs.clear();
  const double n = static_cast<double>(text.size());
  double x0 = word.left + word.width * static_cast<double>(from) / n;
  double x1 = word.left + word.width * static_cast<double>(to) / n;
  if (word.glyphs.size() == text.size()) {
    x0 = word.glyphs[from].x0;
    x1 = word.glyphs[to - 1].x1;
    if (part.size() == to - from) {
      out.glyphs.assign(word.glyphs.begin() + static_cast<std::ptrdiff_t>(from),
                        word.glyphs.begin() + static_cast<std::ptrdiff_t>(to));
    }
  }
  if (from == 0) x0 = word.left;
  if (to == text.size()) x1 = word.left + word.width;
  out.left = x0;
  out.width = std::max(0.0, x1 - x0);
  return out;
}

// Whether the character `read` of a cell reading stands for the character
// `printed` of its value: the same, or a letter OCR reads for that figure
// (an O for a 0, an I, l or iota for a 1, a B for an 8).
bool reads_as(char32_t read, char32_t printed) {
  if (read == printed) return true;
  switch (printed) {
    case U'0': return std::u32string_view(U"OoΟο").find(read) != std::u32string_view::npos;
    case U'1': return std::u32string_view(U"IlΙι|").find(read) != std::u32string_view::npos;
    case U'8': return read == U'B' || read == U'\u0392';
    default: return false;
  }
}

// Where the value `iban` ends in the cell reading `text` that it opens at
// `from`: after the letters and digits that spell it with the fewest
// characters read wrong, read in excess or left out (the cheapest
// alignment; of equal ones, the end nearest its 27th letter or digit, and
// then the shorter part), so that a figure read twice or a rule read as a
// figure inside the value ("1Ι1Ι8" for "118") does not leave its last
// figures to the next cell's word. The end of the reading's 27th letter or
// digit when it has just so many, the reading's end when it has fewer.
std::size_t value_end(const std::u32string& text, std::size_t from, const std::u32string& iban) {
  std::vector<std::size_t> places;
  for (std::size_t p = from; p < text.size(); ++p) {
    if (text::is_alnum(text[p])) places.push_back(p);
  }
  if (places.size() < iban.size()) return text.size();
  if (places.size() == iban.size()) return places.back() + 1;
  // cost[j]: the fewest edits that spell iban[0, i) with places[0, j).
  const std::size_t n = places.size();
  std::vector<std::size_t> cost(n + 1);
  for (std::size_t j = 0; j <= n; ++j) cost[j] = j;
  for (std::size_t i = 1; i <= iban.size(); ++i) {
    std::vector<std::size_t> next(n + 1);
    next[0] = i;
    for (std::size_t j = 1; j <= n; ++j) {
      const std::size_t step = reads_as(text[places[j - 1]], iban[i - 1]) || i <= 2 ? 0 : 1;
      next[j] = std::min({cost[j - 1] + step, cost[j] + 1, next[j - 1] + 1});
    }
    cost = std::move(next);
  }
  // A tie goes to the end nearest the value's own length of characters.
  const auto off = [&](std::size_t j) { return j > iban.size() ? j - iban.size() : iban.size() - j; };
  std::size_t best = 1;
  for (std::size_t j = 2; j <= n; ++j) {
    if (cost[j] < cost[best] || (cost[j] == cost[best] && off(j) < off(best))) best = j;
  }
  return places[best - 1] + 1;
}

// The words that the page word `word` (its text `text`) becomes once its
// cell is known to hold `iban`: the text before the value, the value, the
// text after the characters that spell it (value_end: the next cell's),
// each a word of its own, the value's box taking in `pieces` when nothing
// follows it.
std::vector<OcrWord> split_cell(const OcrWord& word, const std::u32string& text,
                                const std::u32string& iban, const std::vector<OcrWord>& pieces) {
  std::size_t from = 0;
  std::size_t to = text.size();
  if (const std::optional<std::size_t> start = greek_iban_cell_start(text)) {
    from = *start;
    to = value_end(text, from, iban);
  }
  const std::optional<OcrWord> before = part_of(word, text, 0, from);
  const std::optional<OcrWord> after = part_of(word, text, to, text.size());
  OcrWord value = word;
  if (const std::optional<OcrWord> own = part_of(word, text, from, to)) value = *own;
  value.text = text::to_utf8(iban);
  value.glyphs.clear();
  // Signs before or after the value (its cell's rules) are painted with it.
  double left = before ? value.left : word.left;
  double right = after ? value.left + value.width : word.left + word.width;
  if (!after) {
    // Figures of the value that the page's word leaves out stand after it:
    // its box runs on by their share of its width.
    std::size_t read = 0;
    for (std::size_t p = from; p < to; ++p) read += text::is_alnum(text[p]) ? 1 : 0;
    if (read > 0 && read < iban.size() && iban.size() - read <= kMostUnreadFigures) {
      right += (right - value.left) / static_cast<double>(read) *
               static_cast<double>(iban.size() - read);
    }
    for (const OcrWord& p : pieces) {
      // Only pieces on the word's own row that end right of it.
      if (p.top >= word.top + word.height || p.top + p.height <= word.top) continue;
      right = std::max(right, p.left + p.width);
    }
  }
  value.left = left;
  value.width = right - left;
  std::vector<OcrWord> out;
  if (before) out.push_back(*before);
  out.push_back(std::move(value));
  if (after) out.push_back(*after);
  return out;
}

// Whether `text` is a Greek IBAN written whole and nothing else: "GR" and
// 25 digits whose checksum holds.
bool whole_greek_iban(std::u32string_view text) {
  const std::u32string_view t = text::strip(text);
  if (t.size() != kGreekIbanLength || t.substr(0, 2) != U"GR") return false;
  if (!std::all_of(t.begin() + 2, t.end(), text::is_ascii_digit)) {
    return false;
  }
  return iban_checksum_ok(t);
}

// Whether column `x` of the middle half of `word`'s rows holds ink.
bool inked_column(const Image& image, const OcrWord& word, int x) {
  const int y0 = std::max(0, static_cast<int>(std::floor(word.top + word.height / 4)));
  const int y1 =
      std::min(image.height(), static_cast<int>(std::ceil(word.top + word.height * 3 / 4)));
  for (int y = y0; y < y1; ++y) {
    if (luma(image.rgb(x, y)) < kInkLevel) return true;
  }
  return false;
}

}  // namespace

double right_of_iban_ink(const Image& image, const OcrWord& word) {
  const double right = word.left + word.width;
  if (!whole_greek_iban(text::to_u32(word.text)) || image.empty() || word.height <= 0) {
    return right;
  }
  const double pitch = word.width / static_cast<double>(kGreekIbanLength);
  const int limit =
      std::min(image.width(), static_cast<int>(std::ceil(right + kMostInkRunOn * pitch)));
  const int most_gap = std::max(1, static_cast<int>(std::floor(kGlyphGap * pitch)));
  double end = right;
  int gap = 0;
  for (int x = static_cast<int>(std::ceil(right)); x < limit; ++x) {
    if (inked_column(image, word, x)) {
      end = x + 1;
      gap = 0;
    } else if (++gap > most_gap) {
      break;
    }
  }
  return end;
}

namespace {

// The one IBAN that the page's reading `page` of the cell boxed `cell` and
// the readings of its crop, as it stands and enlarged twice, decide
// (greek_iban_of_cell_readings), with the crops' words that hold three
// figures or more in `pieces`.
std::optional<std::u32string> cell_iban(const Image& image, const OcrWord& cell,
                                        const std::u32string& page, const CropReader& read,
                                        std::vector<OcrWord>& pieces) {
  std::vector<std::u32string> readings{page};
  for (const int scale : {1, kEnlargedScale}) {
    const std::vector<OcrWord> fresh = crop_words(image, cell, scale, read);
    std::u32string reading;
    for (const OcrWord& w : fresh) {
      if (!reading.empty()) reading.push_back(U' ');
      const std::u32string t = text::to_u32(w.text);
      reading += t;
      if (figures_of(t) >= kFiguresOfAPiece) pieces.push_back(w);
    }
    if (!reading.empty()) readings.push_back(std::move(reading));
  }
  return greek_iban_of_cell_readings(readings);
}

std::size_t alnums_of(std::u32string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char32_t c) { return text::is_alnum(c); }));
}

// Whether `text` may be the first group of a value printed in groups of
// four as a scan reads it: three to five letters and digits, a letter of
// any script first (the country code or a look-alike of it), a figure or
// a zero's look-alike last ("GR16", "ΘΗ77", "«Β02", "_GR13", "GRO").
bool opening_group(std::u32string_view text) {
  std::u32string alnum;
  for (const char32_t c : text) {
    if (text::is_alnum(c)) alnum.push_back(c);
  }
  if (alnum.size() < 3 || alnum.size() > 5 || !text::is_alpha(alnum.front())) return false;
  const char32_t last = alnum.back();
  return (last >= U'0' && last <= U'9') || std::u32string_view(U"OoΟο").find(last) !=
                                               std::u32string_view::npos;
}

}  // namespace

std::size_t grouped_iban_run(std::span<const OcrWord> words, std::size_t first) {
  if (first >= words.size() || !opening_group(text::to_u32(words[first].text))) return 0;
  std::size_t alnums = alnums_of(text::to_u32(words[first].text));
  std::size_t end = first + 1;
  while (end < words.size() && alnums < kGreekIbanLength) {
    const OcrWord& before = words[end - 1];
    const OcrWord& next = words[end];
    if (next.line_key != before.line_key) break;
    const double height = std::max(before.height, next.height);
    const double gap = next.left - (before.left + before.width);
    if (gap > kMostGroupGap * height || gap < -height) break;
    const std::u32string t = text::to_u32(next.text);
    if (figures_of(t) == 0) break;
    alnums += alnums_of(t);
    ++end;
  }
  if (end - first < 2 || alnums + kMostUnreadFigures < kGreekIbanLength) return 0;
  return end - first;
}

std::vector<OcrWord> reread_iban_cells(const Image& image, std::vector<OcrWord> words,
                                       const CropReader& read) {
  std::size_t reread = 0;
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    OcrWord& word = words[i];
    const std::u32string page = text::to_u32(word.text);
    if (reread < MOST_IBAN_CELL_REREADS && spoilt_iban_cell(page)) {
      ++reread;
      std::vector<OcrWord> pieces;
      if (const std::optional<std::u32string> iban = cell_iban(image, word, page, read, pieces)) {
        for (OcrWord& w : split_cell(word, page, *iban, pieces)) out.push_back(std::move(w));
      } else {
        out.push_back(std::move(word));
      }
      continue;
    }
    // A value printed in groups of four, read as words of its own: the
    // groups are one cell, read again on the crop of them all.
    const std::size_t run = reread < MOST_IBAN_CELL_REREADS ? grouped_iban_run(words, i) : 0;
    if (run > 0) {
      const std::span<const OcrWord> groups(words.data() + i, run);
      std::u32string joined;
      for (const OcrWord& w : groups) {
        if (!joined.empty()) joined.push_back(U' ');
        joined += text::to_u32(w.text);
      }
      if (spoilt_iban_cell(joined)) {
        ++reread;
        OcrWord cell = word;
        const Box box = union_box(groups, 0);
        cell.text = text::to_utf8(joined);
        cell.left = box.x0;
        cell.top = box.y0;
        cell.width = box.x1 - box.x0;
        cell.height = box.y1 - box.y0;
        cell.glyphs.clear();
        // Where the crop of all the groups decides nothing, a crop that
        // keeps to their common rows is read too: a group boxed taller with
        // a speck or a rule's stroke brings them into the first reading.
        OcrWord crop = cell;
        std::vector<double> tops;
        std::vector<double> bottoms;
        for (const OcrWord& w : groups) {
          tops.push_back(w.top);
          bottoms.push_back(w.top + w.height);
        }
        std::nth_element(tops.begin(), tops.begin() + static_cast<std::ptrdiff_t>(tops.size() / 2),
                         tops.end());
        std::nth_element(bottoms.begin(),
                         bottoms.begin() + static_cast<std::ptrdiff_t>(bottoms.size() / 2),
                         bottoms.end());
        const double top = tops[tops.size() / 2];
        const double bottom = bottoms[bottoms.size() / 2];
        std::vector<OcrWord> pieces;
        std::optional<std::u32string> iban = cell_iban(image, cell, joined, read, pieces);
        if (!iban && bottom > top && (top > cell.top || bottom < cell.top + cell.height)) {
          crop.top = top;
          crop.height = bottom - top;
          pieces.clear();
          iban = cell_iban(image, crop, joined, read, pieces);
        }
        if (iban) {
          for (OcrWord& w : split_cell(cell, joined, *iban, pieces)) out.push_back(std::move(w));
          i += run - 1;
          continue;
        }
      }
    }
    word.width = right_of_iban_ink(image, word) - word.left;
    out.push_back(std::move(word));
  }
  return out;
}

std::optional<std::size_t> word_against_end(std::span<const OcrWord> words, const Box& value,
                                            std::size_t characters) {
  if (characters == 0 || !(value.x1 > value.x0) || !(value.y1 > value.y0)) return std::nullopt;
  const double pitch = (value.x1 - value.x0) / static_cast<double>(characters);
  const double middle = (value.x0 + value.x1) / 2;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    const double right = w.left + w.width;
    if (w.left <= middle || right <= value.x1) continue;
    if (w.left - value.x1 > kMostJoinGap * pitch) continue;
    const double overlap = std::min(value.y1, w.top + w.height) - std::max(value.y0, w.top);
    if (overlap < std::min(value.y1 - value.y0, w.height) / 2) continue;
    return i;
  }
  return std::nullopt;
}

}  // namespace quorvel
