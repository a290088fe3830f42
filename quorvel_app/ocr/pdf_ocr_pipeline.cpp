#include "ocr/pdf_ocr_pipeline.h"

#include <algorithm>
#include <limits>
#include <map>
#include <ostream>
#include <stdexcept>

#include "base/text.h"

namespace quorvel {

std::ostream& operator<<(std::ostream& os, const Box& box) {
  return os << "(" << box.x0 << ", " << box.y0 << ", " << box.x1 << ", " << box.y1 << ")";
}

std::ostream& operator<<(std::ostream& os, const OcrWord& w) {
  os << "OcrWord(\"" << w.text << "\", " << w.left << ", " << w.top << ", " << w.width << ", "
     << w.height << ", (" << std::get<0>(w.line_key) << ", " << std::get<1>(w.line_key) << ", "
     << std::get<2>(w.line_key) << ")";
  if (w.recovery) os << ", recovered";
  return os << ")";
}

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

std::u32string ocr_latin_to_greek(std::u32string_view text) {
  return translate(text, OCR_LATIN_TO_GREEK);
}

std::u32string ocr_char_to_digit(std::u32string_view text) {
  return translate(text, OCR_CHAR_TO_DIGIT);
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
  static const Regex re(
      "[A-Z\\x{391}-\\x{3a9}\\x{386}-\\x{38f}][A-Za-z\\x{391}-\\x{3a9}\\x{3b1}-\\x{3c9}"
      "\\x{386}-\\x{38f}\\x{3ac}-\\x{3ce}]{1,29}(?:[-'\\x{2019}][A-Za-z\\x{391}-\\x{3a9}"
      "\\x{3b1}-\\x{3c9}\\x{386}-\\x{38f}\\x{3ac}-\\x{3ce}]{2,30})?");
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

LineText line_text_with_offsets(std::span<const OcrWord> words) {
  LineText out;
  std::ptrdiff_t cursor = 0;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::u32string t = text::to_u32(words[i].text);
    if (i > 0) out.text.push_back(U' ');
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
  Box b{std::numeric_limits<int>::max(), std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min(), std::numeric_limits<int>::min()};
  for (const OcrWord& w : words) {
    b.x0 = std::min(b.x0, w.left);
    b.y0 = std::min(b.y0, w.top);
    b.x1 = std::max(b.x1, w.left + w.width);
    b.y1 = std::max(b.y1, w.top + w.height);
  }
  return Box{b.x0 - pad, b.y0 - pad, b.x1 + pad, b.y1 + pad};
}

// ---------------------------------------------------------------- rendering and OCR

std::vector<TsvRow> ocr_table(const Image& image, std::string_view lang, PageSegMode psm) {
  const PixelView view{image.data(), image.width(), image.height(), image.channels(),
                       image.stride()};
  return tesseract_rows(view, lang, psm);
}

std::vector<OcrWord> words_from_table(std::span<const TsvRow> rows) {
  std::vector<OcrWord> words;
  for (const TsvRow& row : rows) {
    const std::u32string text(text::strip(text::to_u32(row.text)));
    if (text.empty()) continue;
    words.push_back(OcrWord{text::to_utf8(text), row.left, row.top, row.width, row.height,
                            LineKey{row.block_num, row.par_num, row.line_num}, std::nullopt});
  }
  return words;
}

std::vector<TsvRow> read_line_crop(const Image& crop) {
  return ocr_table(crop, "eng", PageSegMode::SingleLine);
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
    const bool inside = 0 <= part.x0 && part.x0 < part.x1 && part.x1 < width && 0 <= part.y0 &&
                        part.y0 < part.y1 && part.y1 < height;
    if (!inside) return result;
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = -1;
    int bottom = -1;
    for (int y = part.y0; y <= part.y1; ++y) {
      const std::uint8_t* row = image.row(y);
      for (int x = part.x0; x <= part.x1; ++x) {
        std::uint8_t darkest;
        if (image.channels() == 3) {
          const std::uint8_t* p = row + static_cast<std::size_t>(x) * 3;
          darkest = std::min(std::min(p[0], p[1]), p[2]);
        } else {
          darkest = row[x];
        }
        if (RENDER_INK_LUT[darkest] == 0) continue;
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + 1);
        bottom = std::max(bottom, y + 1);
      }
    }
    if (right < 0) return result;
    measured.push_back(Box{left, top, right, bottom});
  }
  result.rendered_content_box_parts = std::move(measured);
  return result;
}

}  // namespace quorvel

// ---------------------------------------------------------------- hashes

namespace {
void mix(std::size_t& seed, std::size_t v) { quorvel::detector_hash::combine(seed, v); }
std::size_t hash_boxes(const std::vector<quorvel::Box>& boxes) {
  std::size_t seed = boxes.size();
  for (const auto& b : boxes) mix(seed, std::hash<quorvel::Box>{}(b));
  return seed;
}
std::size_t hash_cell_box(const quorvel::CellBox& b) {
  std::size_t seed = 0;
  for (double v : b) mix(seed, std::hash<double>{}(v));
  return seed;
}
}  // namespace

std::size_t quorvel::LineKeyHash::operator()(const quorvel::LineKey& k) const {
  std::size_t seed = 0;
  mix(seed, std::hash<int>{}(std::get<0>(k)));
  mix(seed, std::hash<int>{}(std::get<1>(k)));
  mix(seed, std::hash<int>{}(std::get<2>(k)));
  return seed;
}

std::size_t std::hash<quorvel::Box>::operator()(const quorvel::Box& b) const {
  std::size_t seed = 0;
  mix(seed, std::hash<int>{}(b.x0));
  mix(seed, std::hash<int>{}(b.y0));
  mix(seed, std::hash<int>{}(b.x1));
  mix(seed, std::hash<int>{}(b.y1));
  return seed;
}

std::size_t std::hash<quorvel::CellRecovery>::operator()(const quorvel::CellRecovery& r) const {
  std::size_t seed = 0;
  mix(seed, hash_cell_box(r.anchor_box));
  mix(seed, hash_cell_box(r.region_box));
  mix(seed, hash_cell_box(r.cell_box));
  for (const auto& m : r.methods) mix(seed, std::hash<std::string>{}(m));
  for (double c : r.confidences) mix(seed, std::hash<double>{}(c));
  return seed;
}

std::size_t std::hash<quorvel::OcrWord>::operator()(const quorvel::OcrWord& w) const {
  std::size_t seed = std::hash<std::string>{}(w.text);
  mix(seed, std::hash<int>{}(w.left));
  mix(seed, std::hash<int>{}(w.top));
  mix(seed, std::hash<int>{}(w.width));
  mix(seed, std::hash<int>{}(w.height));
  mix(seed, quorvel::LineKeyHash{}(w.line_key));
  mix(seed, w.recovery ? std::hash<quorvel::CellRecovery>{}(*w.recovery) : 0x5bd1e995u);
  return seed;
}

std::size_t std::hash<quorvel::OcrFinding>::operator()(const quorvel::OcrFinding& f) const {
  std::size_t seed = std::hash<quorvel::Finding>{}(f.finding);
  mix(seed, std::hash<quorvel::Box>{}(f.box));
  mix(seed, hash_boxes(f.box_parts));
  mix(seed, hash_boxes(f.content_box_parts));
  mix(seed, hash_boxes(f.rendered_content_box_parts));
  for (int p : f.person_span) mix(seed, std::hash<int>{}(p));
  mix(seed, f.person_span_local ? 1u : 0u);
  return seed;
}
