/*
 * Finds the few OCR words that look misread, reads each again on a small padded crop of the page,
 * and splices agreed readings back into the word list. Words become field tokens at the same
 * indexes, so an index picked by the damage search addresses the token, its box and the source
 * word alike. Replacements are gathered by index first and applied in one pass afterwards, and the
 * result then goes through the signature-word step.
 */
#include "ocr/privacy_layout_fields_words.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "base/greek_letters.h"
#include "base/analysis_control.h"
#include "base/text.h"
#include "detectors/privacy_layout_fields.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::privacy_layout_fields {

namespace {

// A dotted tax-office acronym with a Latin letter or digit for a Greek one
// may match; "[ΔA4].[ΟO0].[ΥY].?" and one of ":", "=", U+FF1A.
const Regex& NEAR_TAX() {
  // The closing ":" or "=" is part of the pattern, so an acronym standing without one is not
  // matched. The static is built on the first call and shared by later ones.
  static const Regex re("[\\x{394}A4]\\.[\\x{39f}O0]\\.[\\x{3a5}Y]\\.?(?::|=|\\x{ff1a})",
                        kIgnoreCase);
  return re;
}

}  // namespace

// One capitalised Greek word of 4 to 12 letters (no capital with tonos
// after the first letter).
const Regex& GREEK_WORD() {
  static const Regex re("[" + greek::capitals() + "][" + greek::smalls() + "Α-ΡΣ-ΩΪΫ]{3,11}");
  return re;
}

namespace {

// Decides which check a new reading has to pass in valid_reading.
enum class Damage { tax, name };

// The damaged words, in first-insertion order: tax acronyms in token order,
// then signer-cell words in candidate order.
std::vector<std::pair<std::size_t, Damage>> damaged_words(std::span<const FieldToken> tokens) {
  std::vector<std::pair<std::size_t, Damage>> pending;
  // A word has one entry at most: a second call for the same index changes its kind but keeps its
  // place in the order.
  const auto set = [&](std::size_t i, Damage kind) {
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [&](const auto& entry) { return entry.first == i; });
    if (it == pending.end()) {
      pending.emplace_back(i, kind);
    } else {
      it->second = kind;
    }
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // NEAR_TAX accepts the all-Greek spelling too, so labels that TAX_LABEL already takes are left
    // out here.
    if (NEAR_TAX().fullmatch(tokens[i].text) && !TAX_LABEL().fullmatch(tokens[i].text))
      set(i, Damage::tax);
  }
  const std::vector<VisualCell> cells = visual_cells(tokens);
  for (const std::vector<std::size_t>& ids : signer_candidates(tokens, cells)) {
    const std::u32string& first = tokens[ids.front()].text;
    // The length test repeats the pattern's own 4 to 12 limit, counted in code points, and spares
    // other words the regex.
    if (!signature_value(first) && first.size() >= 4 && first.size() <= 12 &&
        GREEK_WORD().fullmatch(first))
      set(ids.front(), Damage::name);
  }
  return pending;
}

bool valid_reading(Damage kind, std::u32string_view text) {
  return kind == Damage::tax ? TAX_LABEL().fullmatch(text).has_value() : signature_value(text);
}

}  // namespace

std::vector<FieldToken> word_tokens(std::span<const OcrWord> words) {
  std::vector<FieldToken> out;
  out.reserve(words.size());
  for (const OcrWord& w : words) {
    const auto& [block, par, line] = w.line_key;
    out.emplace_back(text::to_u32(w.text),
                     TokenBox{w.left, w.top, w.left + w.width, w.top + w.height},
                     RowKey{block, par, line});
  }
  return out;
}

std::vector<TsvRow> read_word_crop(const Image& crop, std::string_view lang) {
  return ocr_table(crop, lang, PageSegMode::SingleLine);
}

std::vector<OcrWord> recover_layout_words(
    const Image& image, std::span<const OcrWord> words, const LayoutCropReader& read,
    const signature_person_fields::CropTextReader& read_signature) {
  const std::vector<FieldToken> tokens = word_tokens(words);
  std::map<std::size_t, std::vector<OcrWord>> replacements;
  for (const auto& [i, kind] : damaged_words(tokens)) {
    check_cancelled();
    const TokenBox& b = *tokens[i].box;
    // A box 10 pixels high gets the minimum of 3, one 40 high gets 8; rounding outwards and
    // clamping then keep the crop whole-pixel and inside the page.
    const double pad = std::max(3.0, 0.2 * (b[3] - b[1]));
    const int left = std::max(0, static_cast<int>(std::floor(b[0] - pad)));
    const int top = std::max(0, static_cast<int>(std::floor(b[1] - pad)));
    const int right = std::min(image.width(), static_cast<int>(std::ceil(b[2] + pad)));
    const int bottom = std::min(image.height(), static_cast<int>(std::ceil(b[3] + pad)));
    const Image crop = image.crop(left, top, right, bottom);
    std::vector<std::vector<OcrWord>> readings;
    std::vector<std::u32string> texts;
    for (std::string_view lang : {"ell", "ell+eng"}) {
      check_cancelled();
      std::vector<OcrWord>& reading = readings.emplace_back();
      std::vector<std::u32string> parts;
      for (const TsvRow& row : read(crop, lang)) {
        const std::u32string word(text::strip(text::to_u32(row.text)));
        // Rows without text are dropped, so the two readings are compared by their words alone,
        // not by table structure or boxes.
        if (word.empty()) continue;
        parts.push_back(word);
        OcrWord& read_word = reading.emplace_back();
        read_word.text = text::to_utf8(word);
        // Crop pixels become page pixels: with the crop starting at 92, a row at 10 lands at 102.
        read_word.left = left + row.left;
        read_word.top = top + row.top;
        read_word.width = row.width;
        read_word.height = row.height;
        read_word.line_key = words[i].line_key;
      }
      texts.push_back(text::join(parts, U" "));
    }
    // Without an entry here the page's own word stays.
    if (valid_reading(kind, texts[0]) && texts[0] == texts[1])
      replacements[i] = std::move(readings[0]);
  }
  check_cancelled();
  std::vector<OcrWord> out;
  out.reserve(words.size());
  // Indexes refer to the input list, since one word may be replaced by several and shift those
  // after it in the output.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const auto it = replacements.find(i);
    if (it == replacements.end()) {
      out.push_back(words[i]);
    } else {
      out.insert(out.end(), it->second.begin(), it->second.end());
    }
  }
  return signature_person_fields::recover_signature_words(image, out, read_signature);
}

}  // namespace quorvel::privacy_layout_fields
