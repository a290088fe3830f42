#include "ocr/pdf_ocr_pipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "base/greek_letters.h"
#include "base/ink_levels.h"
#include "base/line_blanks.h"
#include "base/text.h"
#include "ocr/stray_marks.h"

namespace quorvel {

// ---------------------------------------------------------------- tables

const std::array<CharMapping, 14> OCR_LATIN_TO_GREEK = {{
    {U'A', U'\u0391'},  // Greek capital alpha
    {U'B', U'\u0392'},  // Greek capital beta
    {U'E', U'\u0395'},  // Greek capital epsilon
    {U'H', U'\u0397'},  // Greek capital eta
    {U'I', U'\u0399'},  // Greek capital iota
    {U'K', U'\u039A'},  // Greek capital kappa
    {U'M', U'\u039C'},  // Greek capital mu
    {U'N', U'\u039D'},  // Greek capital nu
    {U'O', U'\u039F'},  // Greek capital omicron
    {U'P', U'\u03A1'},  // Greek capital rho
    {U'T', U'\u03A4'},  // Greek capital tau
    {U'X', U'\u03A7'},  // Greek capital chi
    {U'Y', U'\u03A5'},  // Greek capital upsilon
    {U'Z', U'\u0396'},  // Greek capital zeta
}};

const std::array<CharMapping, 6> OCR_CHAR_TO_DIGIT = {{
    {U't', U'1'},
    {U'l', U'1'},
    {U'\u0399', U'1'},  // Greek capital iota
    {U'\u03B9', U'1'},  // Greek small iota
    {U'\u039F', U'0'},  // Greek capital omicron
    {U'\u03BF', U'0'},  // Greek small omicron
}};

namespace {

template <std::size_t N>
std::u32string translate(std::u32string_view text, const std::array<CharMapping, N>& table) {
  std::u32string out(text);
  for (char32_t& c : out) {
    for (const auto& m : table) {
      if (m.from == c) {
        c = m.to;
        break;
      }
    }
  }
  return out;
}

}  // namespace

namespace {

// A sign that OCR reads in place of a letter of a serif or skewed capital
// («®» or «©» for «Φ», «@» for «Α»): a symbol of any kind, currency signs
// aside (an amount's «€» may close a sentence).
bool letter_slot_symbol(char32_t c) {
  if (c == U'\u20AC' || c == U'$' || c == U'\u00A3') return false;
  const std::string category = text::general_category(c);
  return category == "So" || category == "Sm" || category == "Sc";
}

}  // namespace

std::u32string ocr_latin_to_greek(std::u32string_view text) {
  std::u32string out = translate(text, OCR_LATIN_TO_GREEK);
  // A symbol in a letter's slot of a dotted acronym («Α.®.Μ.»): between a
  // letter's full stop and its own, or before its own full stop and a next
  // letter's.
  const std::size_t n = out.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (out[i + 1] != U'.' || !letter_slot_symbol(out[i])) continue;
    const bool after_letter = i >= 2 && out[i - 1] == U'.' && text::is_alpha(out[i - 2]);
    const bool before_letter =
        i + 2 < n && text::is_alpha(out[i + 2]) && (i + 3 == n || out[i + 3] == U'.');
    if (after_letter || before_letter) out[i] = OCR_LETTER_SLOT;
  }
  // The same in the middle of a three-letter acronym written without
  // full stops («A®M»), a word of its own.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (!letter_slot_symbol(out[i]) || !text::is_alpha(out[i - 1]) ||
        !text::is_alpha(out[i + 1])) {
      continue;
    }
    const bool starts = i == 1 || !text::is_alnum(out[i - 2]);
    const bool ends = i + 2 == n || !text::is_alnum(out[i + 2]);
    if (starts && ends) out[i] = OCR_LETTER_SLOT;
  }
  return out;
}

std::u32string ocr_char_to_digit(std::u32string_view text) {
  return translate(text, OCR_CHAR_TO_DIGIT);
}

std::u32string greek_identity_series(std::u32string_view value) {
  const std::size_t first = value.find_first_not_of(U" \t");
  if (first == std::u32string_view::npos) return std::u32string(value);
  std::size_t end = first;
  while (end < value.size() && text::is_alpha(value[end])) ++end;
  const std::size_t letters = end - first;
  const std::size_t digit = value.find_first_not_of(U" \t", end);
  if (letters == 0 || letters > 3 || digit == std::u32string_view::npos ||
      value[digit] < U'0' || value[digit] > U'9') {
    return std::u32string(value);
  }
  std::u32string out(value);
  // A sans face draws the capital I and the small l as one bar, and OCR
  // reads the iota of a series of capitals as either («Al 817350»): a small l
  // beside a capital of the series is the iota.
  const bool capitals = std::any_of(out.begin() + first, out.begin() + end,
                                    [](char32_t c) { return text::is_upper_char(c); });
  for (std::size_t i = first; i < end; ++i) {
    const char32_t c = out[i];
    if (c >= GREEK_RANGE_START && c <= GREEK_RANGE_END && text::is_upper_char(c)) continue;
    if (c == U'l' && capitals) {
      out[i] = U'\u0399';
      continue;
    }
    const auto it = std::find_if(OCR_LATIN_TO_GREEK.begin(), OCR_LATIN_TO_GREEK.end(),
                                 [&](const CharMapping& m) { return m.from == c; });
    if (it == OCR_LATIN_TO_GREEK.end()) return std::u32string(value);
    out[i] = it->to;
  }
  return out;
}

const std::vector<LabelGatedEntry>& LABEL_GATED_PATTERNS_BY_OPTION() {
  static const std::vector<LabelGatedEntry> table = {
      {"afm", &DetectionOptions::afm, &AFM_PATTERN()},
      {"amka", &DetectionOptions::amka, &AMKA_PATTERN()},
      {"adt", &DetectionOptions::adt, &ADT_PATTERN()},
      {"passport", &DetectionOptions::passport, &PASSPORT_PATTERN()},
      {"birth_date", &DetectionOptions::birth_date, &BIRTH_DATE_PATTERN()},
      {"address", &DetectionOptions::address, &ADDRESS_PATTERN()},
      {"address", &DetectionOptions::address, &RESIDENCE_PATTERN()},
      {"address", &DetectionOptions::address, &DIR_ADDRESS_PATTERN()},
      {"company_name", &DetectionOptions::company_name, &COMPANY_CONTEXT_PATTERN()},
      {"adt", &DetectionOptions::adt, &ADT_NAMED_PATTERN()},
      {"card_number", &DetectionOptions::card_number, &CARD_PATTERN()},
  };
  return table;
}

const std::array<std::uint8_t, 256> RENDER_INK_LUT = [] {
  std::array<std::uint8_t, 256> lut{};
  for (int v = 0; v < 256; ++v) lut[static_cast<std::size_t>(v)] = v < 253 ? 255 : 0;
  return lut;
}();

const Regex& MIXED_NAME_SHAPE() {
  // Accepts "Maria", "Παπαδόπουλος", "Jean-Luc"; rejects "O'Brien" (one
  // capital before the joiner), "maria" and "Ann3".
  static const Regex re("[A-Z" + greek::capitals() + "][A-Za-z" + greek::letters() +
                        "]{1,29}(?:[-'\\x{2019}][A-Za-z" + greek::letters() + "]{2,30})?");
  return re;
}

// ---------------------------------------------------------------- lines and boxes

std::vector<std::vector<OcrWord>> group_words_by_line(std::span<const OcrWord> words) {
  std::vector<std::vector<OcrWord>> lines;
  std::map<LineKey, std::size_t> index;
  for (const OcrWord& w : words) {
    auto [it, added] = index.emplace(w.line_key, lines.size());
    if (added) lines.emplace_back();
    lines[it->second].push_back(w);
  }
  return lines;
}

char32_t word_separator(const OcrWord& before, const OcrWord& after) {
  if (before.line_key != after.line_key) return U' ';
  if (after.edge_before) return CELL_EDGE;
  if (after.left < before.left) return U' ';
  return column_gap(before.left + before.width, after.left, std::max(before.height, after.height))
             ? CELL_EDGE
             : U' ';
}

namespace {

// The separators before words[1..]: word_separator's, but a justified line's
// blanks between groups of figures (spread_figure_groups) are word spaces.
std::vector<char32_t> word_separators(std::span<const OcrWord> words) {
  std::vector<char32_t> out;
  for (std::size_t i = 1; i < words.size(); ++i) {
    out.push_back(word_separator(words[i - 1], words[i]));
  }
  std::size_t first = 1;
  while (first < words.size()) {
    // One run of words of one line in reading order, from words[first - 1].
    std::size_t last = first;
    while (last < words.size() && words[last].line_key == words[first - 1].line_key &&
           words[last].left >= words[last - 1].left) {
      ++last;
    }
    std::vector<LineBlank> blanks;
    std::vector<std::size_t> at;
    for (std::size_t i = first; i < last; ++i) {
      const OcrWord& a = words[i - 1];
      const OcrWord& b = words[i];
      if (b.edge_before) continue;  // a drawn rule stays a cell's edge
      blanks.push_back({b.left - (a.left + a.width),
                        figure_group(text::to_u32(a.text)) && figure_group(text::to_u32(b.text)),
                        out[i - 1] == CELL_EDGE});
      at.push_back(i - 1);
    }
    spread_figure_groups(blanks);
    for (std::size_t k = 0; k < blanks.size(); ++k) {
      if (!blanks[k].edge && out[at[k]] == CELL_EDGE) out[at[k]] = U' ';
    }
    first = last + 1;
  }
  return out;
}

}  // namespace

LineText line_text_with_offsets(std::span<const OcrWord> words) {
  LineText out;
  std::ptrdiff_t cursor = 0;
  const std::vector<char32_t> separators = word_separators(words);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::u32string t = text::to_u32(words[i].text);
    if (i > 0) out.text.push_back(separators[i - 1]);
    out.text += t;
    const auto length = static_cast<std::ptrdiff_t>(t.size());
    out.offsets.emplace_back(cursor, cursor + length);
    cursor += length + 1;
  }
  return out;
}

std::vector<OcrWord> words_overlapping_span(std::span<const OcrWord> words,
                                            std::span<const TextSpan> offsets, std::ptrdiff_t start,
                                            std::ptrdiff_t end) {
  std::vector<OcrWord> out;
  const std::size_t n = std::min(words.size(), offsets.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (offsets[i].first < end && offsets[i].second > start) out.push_back(words[i]);
  }
  return out;
}

Box union_box(std::span<const OcrWord> words, int pad) {
  if (words.empty()) throw std::invalid_argument("union_box of no words");
  const OcrWord& first = words.front();
  Box b{first.left, first.top, first.left + first.width, first.top + first.height};
  for (const OcrWord& w : words) {
    b.x0 = std::min(b.x0, w.left);
    b.y0 = std::min(b.y0, w.top);
    b.x1 = std::max(b.x1, w.left + w.width);
    b.y1 = std::max(b.y1, w.top + w.height);
  }
  return Box{b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

double ordinary_height(std::span<const OcrWord> words) {
  if (words.empty()) throw std::invalid_argument("ordinary_height of no words");
  std::vector<double> heights;
  heights.reserve(words.size());
  for (const OcrWord& w : words) heights.push_back(w.height);
  const auto middle = heights.begin() + static_cast<std::ptrdiff_t>((heights.size() - 1) / 2);
  std::nth_element(heights.begin(), middle, heights.end());
  return *middle;
}

// ---------------------------------------------------------------- rendering and OCR

std::vector<TsvRow> ocr_table(const Image& image, std::string_view lang, PageSegMode psm,
                              int resolution) {
  const PixelView view{image.data(),     image.width(),  image.height(),
                       image.channels(), image.stride(), resolution};
  return tesseract_rows(view, lang, psm);
}

std::string ocr_text(const Image& image, std::string_view lang, PageSegMode psm) {
  const PixelView view{image.data(), image.width(), image.height(), image.channels(),
                       image.stride()};
  return tesseract_text(view, lang, psm);
}

namespace {

// One box per code point of the row's stripped text `text`, from the row's
// symbols: only when the symbols read exactly the row's text, white space
// aside, and every symbol box lies inside the row's box.
std::vector<Box> code_point_glyphs(const TsvRow& row, const std::u32string& text) {
  std::vector<Box> out;
  std::size_t count = 0;
  for (const TsvGlyph& g : row.glyphs) count += g.code_points;
  if (row.glyphs.empty() || count != text.size()) return out;
  const double right = row.left + row.width;
  const double bottom = row.top + row.height;
  for (const TsvGlyph& g : row.glyphs) {
    const Box& b = g.box;
    if (!(b.x0 < b.x1 && b.y0 < b.y1) || b.x0 < row.left || b.y0 < row.top || b.x1 > right ||
        b.y1 > bottom) {
      return {};
    }
    out.insert(out.end(), g.code_points, b);
  }
  return out;
}

}  // namespace

std::u32string ocr_monotonic_greek(std::u32string_view text) {
  std::u32string out(text);
  for (char32_t& c : out) {
    if (c < 0x1F00 || c > 0x1FFF) continue;
    const std::u32string parts = text::nfd(std::u32string_view(&c, 1));
    if (parts.empty() || parts[0] < 0x0370 || parts[0] > 0x03FF) continue;
    bool accent = false;
    bool diaeresis = false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
      accent = accent || parts[i] == U'\u0301' || parts[i] == U'\u0300' || parts[i] == U'\u0342';
      diaeresis = diaeresis || parts[i] == U'\u0308';
    }
    std::u32string kept(1, parts[0]);
    if (diaeresis) kept += U'\u0308';
    if (accent) kept += U'\u0301';
    const std::u32string letter = text::nfc(kept);
    c = letter.size() == 1 ? letter[0] : parts[0];
  }
  return out;
}

std::vector<OcrWord> words_from_table(std::span<const TsvRow> rows) {
  std::vector<OcrWord> words;
  for (const TsvRow& row : rows) {
    const std::u32string read = ocr_monotonic_greek(text::to_u32(row.text));
    const std::u32string_view stripped = text::strip(read);
    const std::u32string_view kept = without_edge_greek_marks(stripped);
    const std::u32string text(kept);
    if (text.empty()) continue;
    // The engine's boxes are whole pixels.
    OcrWord word{text::to_utf8(text),
                 static_cast<double>(row.left),
                 static_cast<double>(row.top),
                 static_cast<double>(row.width),
                 static_cast<double>(row.height),
                 LineKey{row.block_num, row.par_num, row.line_num},
                 std::nullopt};
    // The symbols box the read text; the marks left out take theirs along.
    if (read == stripped) {
      const std::vector<Box> glyphs = code_point_glyphs(row, read);
      const auto head = static_cast<std::size_t>(kept.data() - stripped.data());
      if (!glyphs.empty()) {
        word.glyphs.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(head),
                           glyphs.begin() + static_cast<std::ptrdiff_t>(head + text.size()));
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::vector<TsvRow> read_line_crop(const Image& crop) {
  return ocr_table(crop, "eng", PageSegMode::SingleLine);
}

// ---------------------------------------------------------------- value boxes

namespace {

Box box_of_word(const OcrWord& w) { return Box{w.left, w.top, w.left + w.width, w.top + w.height}; }

Box joined(const Box& a, const Box& b) {
  return Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
             std::max(a.y1, b.y1)};
}

// The length of the longest head of `word` that ends `value`, blanks of
// the value aside; 0 for none.
std::size_t shared_head(const std::u32string& word, std::u32string_view value) {
  std::u32string v(value);
  std::erase_if(v, [](char32_t c) { return text::is_space(c); });
  for (std::size_t m = std::min(word.size(), v.size()); m > 0; --m) {
    if (v.compare(v.size() - m, m, word, 0, m) == 0) return m;
  }
  return 0;
}

// The length of the longest tail of `word` that begins `value`; 0 for none.
std::size_t shared_tail(const std::u32string& word, std::u32string_view value) {
  std::u32string v(value);
  std::erase_if(v, [](char32_t c) { return text::is_space(c); });
  for (std::size_t m = std::min(word.size(), v.size()); m > 0; --m) {
    if (word.compare(word.size() - m, m, v, 0, m) == 0) return m;
  }
  return 0;
}

bool overlapping(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

// The boxes of the symbols [begin, end) of `w`. The engine may box a symbol
// that touches a left-out sign with part of the sign (a "2" with the tail
// of the comma after it): such a box ends where the sign begins along the
// line, and across the line it takes the extent of the word's other kept
// symbols, when there are any.
std::vector<Box> kept_symbols(const OcrWord& w, std::size_t begin, std::size_t end) {
  const bool along_x = w.width >= w.height;
  std::vector<Box> out;
  std::vector<bool> touched;
  std::optional<Box> clean;
  for (std::size_t i = begin; i < end; ++i) {
    Box g = w.glyphs[i];
    bool touches = false;
    for (std::size_t j = 0; j < w.glyphs.size(); ++j) {
      if (j >= begin && j < end) continue;
      const Box& d = w.glyphs[j];
      if (!overlapping(g, d)) continue;
      touches = true;
      if (along_x) {
        if (d.x0 > g.x0)
          g.x1 = std::max(g.x0 + 1, std::min(g.x1, d.x0));
        else
          g.x0 = std::min(g.x1 - 1, std::max(g.x0, d.x1));
      } else {
        if (d.y0 > g.y0)
          g.y1 = std::max(g.y0 + 1, std::min(g.y1, d.y0));
        else
          g.y0 = std::min(g.y1 - 1, std::max(g.y0, d.y1));
      }
    }
    if (!touches) clean = clean ? joined(*clean, g) : g;
    out.push_back(g);
    touched.push_back(touches);
  }
  if (clean) {
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (!touched[k]) continue;
      if (along_x) {
        out[k].y0 = clean->y0;
        out[k].y1 = clean->y1;
      } else {
        out[k].x0 = clean->x0;
        out[k].x1 = clean->x1;
      }
    }
  }
  return out;
}

// `part` narrowed to the kept symbols of the words inside it.
Box narrowed_part(const Box& part, std::span<const OcrWord> words, std::u32string_view value) {
  std::vector<const OcrWord*> inside;
  for (const OcrWord& w : words) {
    const Box b = box_of_word(w);
    if (w.width > 0 && w.height > 0 && b.x0 >= part.x0 - 0.5 && b.y0 >= part.y0 - 0.5 &&
        b.x1 <= part.x1 + 0.5 && b.y1 <= part.y1 + 0.5) {
      inside.push_back(&w);
    }
  }
  if (inside.empty() || value.empty()) return part;
  std::optional<Box> all;
  std::optional<Box> kept;
  std::vector<Box> left_out;
  for (std::size_t k = 0; k < inside.size(); ++k) {
    const OcrWord& w = *inside[k];
    const Box whole = box_of_word(w);
    all = all ? joined(*all, whole) : whole;
    const std::u32string text = text::to_u32(w.text);
    std::size_t begin = 0;
    std::size_t end = text.size();
    if (w.glyphs.size() == text.size()) {
      // A word the value takes only part of (an address's number that a
      // longer figure begins): the characters the value's ends share.
      const std::size_t shared = k + 1 == inside.size() && k > 0 ? shared_head(text, value)
                                 : k == 0 && inside.size() > 1   ? shared_tail(text, value)
                                                                 : 0;
      if (k + 1 == inside.size() && k > 0 && shared > 0) end = shared;
      if (k == 0 && inside.size() > 1 && shared > 0) begin = text.size() - shared;
      if (inside.size() == 1) {
        const std::size_t at = text.find(value);
        if (at != std::u32string::npos) {
          begin = at;
          end = at + value.size();
        }
      }
      if (k == 0) {
        while (begin < end && !text::is_alnum(text[begin]) && text[begin] != value.front()) ++begin;
      }
      if (k + 1 == inside.size()) {
        while (end > begin && !text::is_alnum(text[end - 1]) && text[end - 1] != value.back())
          --end;
      }
    }
    if (begin == end || (begin == 0 && end == text.size())) {
      kept = kept ? joined(*kept, whole) : whole;
      continue;
    }
    const std::vector<Box> own = kept_symbols(w, begin, end);
    for (const Box& g : own) kept = kept ? joined(*kept, g) : g;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (i < begin || i >= end) left_out.push_back(w.glyphs[i]);
    }
  }
  if (!kept || left_out.empty()) return part;
  // A side beyond which a symbol was left out, or whose words reach it only
  // through a symbol left out (a comma's tail below the line), ends at the
  // symbols kept, since the anti-aliased edge of the sign lies within any
  // margin; every other side stays as it was.
  constexpr double kEdge = 0.5;
  Box out = part;
  for (const Box& g : left_out) {
    const double cx = (g.x0 + g.x1) / 2;
    const double cy = (g.y0 + g.y1) / 2;
    if (cx >= kept->x1 || (g.x1 >= all->x1 - kEdge && kept->x1 < all->x1 - kEdge)) {
      out.x1 = kept->x1;
    }
    if (cx <= kept->x0 || (g.x0 <= all->x0 + kEdge && kept->x0 > all->x0 + kEdge)) {
      out.x0 = kept->x0;
    }
    if (cy >= kept->y1 || (g.y1 >= all->y1 - kEdge && kept->y1 < all->y1 - kEdge)) {
      out.y1 = kept->y1;
    }
    if (cy <= kept->y0 || (g.y0 <= all->y0 + kEdge && kept->y0 > all->y0 + kEdge)) {
      out.y0 = kept->y0;
    }
  }
  return out;
}

}  // namespace

OcrFinding narrowed_to_value(const OcrFinding& found, std::span<const OcrWord> words) {
  const std::u32string value(text::strip(text::to_u32(found.finding.text)));
  OcrFinding out = found;
  if (!out.box_parts.empty()) {
    for (Box& p : out.box_parts) p = narrowed_part(p, words, value);
    if (out.box_parts != found.box_parts) out.box = narrowed_part(out.box, words, value);
  } else {
    out.box = narrowed_part(out.box, words, value);
  }
  for (Box& p : out.content_box_parts) p = narrowed_part(p, words, value);
  return out;
}

// ---------------------------------------------------------------- rendered ink

OcrFinding with_rendered_content(const OcrFinding& discovered, const Image& image) {
  OcrFinding result = discovered;
  result.rendered_content_box_parts.clear();
  const std::vector<Box> parts =
      discovered.box_parts.empty() ? std::vector<Box>{discovered.box} : discovered.box_parts;
  std::vector<Box> measured;
  const int width = image.width();
  const int height = image.height();
  for (const Box& part : parts) {
    // The pixels the part touches, corners included: outward to whole pixels.
    const double px0 = std::floor(part.x0);
    const double py0 = std::floor(part.y0);
    const double px1 = std::ceil(part.x1);
    const double py1 = std::ceil(part.y1);
    const bool inside = part.x0 < part.x1 && part.y0 < part.y1 && 0 <= px0 && px1 < width &&
                        0 <= py0 && py1 < height;
    if (!inside) return result;
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1;
    int bottom = -1;
    for (int y = static_cast<int>(py0); y <= static_cast<int>(py1); ++y) {
      const std::uint8_t* row = image.row(y);
      for (int x = static_cast<int>(px0); x <= static_cast<int>(px1); ++x) {
        const std::uint8_t darkest =
            darkest_channel(row + static_cast<std::size_t>(x) * image.channels(), image.channels());
        if (RENDER_INK_LUT[darkest] == 0) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (right < 0) return result;
    measured.push_back(Box{static_cast<double>(left), static_cast<double>(top),
                           static_cast<double>(right), static_cast<double>(bottom)});
  }
  result.rendered_content_box_parts = std::move(measured);
  return result;
}

}  // namespace quorvel
