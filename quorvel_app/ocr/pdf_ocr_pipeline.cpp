#include "ocr/pdf_ocr_pipeline.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "base/text.h"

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
  return out;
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

std::vector<OcrWord> words_from_table(std::span<const TsvRow> rows) {
  std::vector<OcrWord> words;
  for (const TsvRow& row : rows) {
    const std::u32string text(text::strip(text::to_u32(row.text)));
    if (text.empty()) continue;
    // The engine's boxes are whole pixels.
    words.push_back(OcrWord{text::to_utf8(text), static_cast<double>(row.left),
                            static_cast<double>(row.top), static_cast<double>(row.width),
                            static_cast<double>(row.height),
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
    measured.push_back(Box{static_cast<double>(left), static_cast<double>(top),
                           static_cast<double>(right), static_cast<double>(bottom)});
  }
  result.rendered_content_box_parts = std::move(measured);
  return result;
}

}  // namespace quorvel
