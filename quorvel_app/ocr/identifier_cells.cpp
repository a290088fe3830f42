/*
 * Finds words that stand in an AFM or AMKA cell but do not read as a valid number, and replaces
 * their text when new crop readings settle on one that is valid. Control runs from
 * reread_identifier_cells: it gathers the headings, ties a word to one through kind_over, and lets
 * damaged_identifier decide whether a crop is worth reading. The crop texts then pass to
 * identifier_of_readings, which rests on identifier_reading. The kind taken from the heading goes
 * through all these steps and sets the length and check applied.
 */
#include "ocr/identifier_cells.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "base/text.h"
#include "detectors/afm_validation.h"
#include "lexicons/context_lexicon.h"
#include "ocr/iban_cells.h"

namespace quorvel {

namespace {

// Marks of a cell's rule, and stops, that OCR reads at the edges of a value.
constexpr std::u32string_view kEdgeMarks = U"([{|/\\)]}_!.,;:'`\u2018\u2019";

// Any kind but AFM counts as AMKA, here and in valid_of, so callers must pass one of the two;
// identifier_heading yields no other.
std::size_t length_of(FindingType kind) { return kind == FindingType::AFM ? 9 : 11; }

bool valid_of(FindingType kind, std::u32string_view value) {
  return kind == FindingType::AFM ? valid_afm(value) : valid_amka(value);
}

std::size_t figures_in(std::u32string_view t) {
  return text::count_ascii_digits(t);
}

// The result is a view into `word`, whose text must outlive it. A mark inside the value stays and
// counts towards its length.
std::u32string_view core_of(std::u32string_view word) {
  return text::strip(text::strip(word), kEdgeMarks);
}

}  // namespace

std::optional<FindingType> identifier_heading(std::u32string_view word) {
  const std::u32string_view bare = text::strip(word, U":;|[]()");
  if (bare.empty() || bare.size() > 9) return std::nullopt;
  LabelRecordPtr record = label_record(ocr_latin_to_greek(bare));
  if (!record) {
    // A small caption's stops are read where they are not and as commas
    // ("AM.KA,", "A.M.K.A"): the caption is its letters, whatever stops
    // stand among them.
    std::u32string letters;
    for (char32_t c : bare) {
      if (c != U'.' && c != U',') letters.push_back(c);
    }
    if (letters.empty()) return std::nullopt;
    record = label_record(ocr_latin_to_greek(letters));
  }
  if (!record) return std::nullopt;
  if (record->type == "AFM") return FindingType::AFM;
  if (record->type == "AMKA") return FindingType::AMKA;
  return std::nullopt;
}

std::optional<std::u32string> identifier_reading(std::u32string_view word, FindingType kind) {
  const std::size_t length = length_of(kind);
  const std::u32string_view t = core_of(word);
  if (t.size() != length || figures_in(t) + 1 < length) return std::nullopt;
  std::u32string value(t);
  for (char32_t& c : value) {
    if (!text::is_ascii_digit(c)) c = identifier_look_alike_figure(c, FigurePlace::INSIDE);
  }
  // The figures are counted again because the one letter may not have turned into a digit.
  if (figures_in(value) != length || !valid_of(kind, value)) return std::nullopt;
  return value;
}

bool damaged_identifier(std::u32string_view word, FindingType kind) {
  const std::size_t length = length_of(kind);
  const std::u32string_view t = core_of(word);
  if (t.size() + 1 < length || t.size() > length + 1) return false;
  const std::size_t figures = figures_in(t);
  // For AFM, 8 to 10 characters with at least 7 figures get through: "29443576" has 8 of 8,
  // "4625809563" 10 of 10. Two letters among nine characters do not.
  if (figures + 1 < t.size() || figures + 2 < length) return false;
  if (t.size() == length && figures == length) return !valid_of(kind, t);
  return true;
}

std::optional<std::u32string> identifier_of_readings(
    std::u32string_view page, const std::vector<std::vector<std::u32string>>& crops,
    FindingType kind) {
  // A set, so that the same number read from both crops counts once and only differing numbers
  // conflict.
  std::set<std::u32string> read;
  for (const std::vector<std::u32string>& crop : crops) {
    for (const std::u32string& w : crop) {
      if (auto value = identifier_reading(w, kind)) read.insert(std::move(*value));
    }
    // A crop that reads the word's figures as two words or more, parted
    // where a bold stroke left a gap ("3759188", "08"): its words together.
    if (crop.size() > 1) {
      std::u32string joined;
      for (const std::u32string& w : crop) joined += w;
      if (auto value = identifier_reading(joined, kind)) read.insert(std::move(*value));
    }
  }
  // The page's reading counts only when no crop gives a number; it never settles a conflict
  // between crops.
  if (read.empty()) return identifier_reading(page, kind);
  if (read.size() != 1) return std::nullopt;
  return *read.begin();
}

namespace {

// The word must start at or below the heading's middle: under a heading with top 100 and height
// 20, from 110 on. Spans that merely touch do not overlap, and distance down the page has no
// limit.
bool below_and_across(const OcrWord& heading, const OcrWord& w) {
  if (w.top < heading.top + heading.height / 2) return false;
  return std::min(heading.left + heading.width, w.left + w.width) > std::max(heading.left, w.left);
}

// A word of letters alone, a colon after them allowed: the holder a label
// names after its heading ("εντολέα" of "Α.Φ.Μ. εντολέα").
bool holder_word(std::u32string_view word) {
  if (!word.empty() && word.back() == U':') word.remove_suffix(1);
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char32_t c) {
    return text::is_alpha(c);
  });
}

// The kind of the heading or label that `words[i]` stands under or after.
std::optional<FindingType> kind_over(const std::vector<OcrWord>& words, std::size_t i,
                                     const std::vector<std::pair<std::size_t, FindingType>>& heads) {
  const OcrWord& w = words[i];
  // A label on the word's own line is tried first and so outranks a column heading above it.
  if (i > 0 && words[i - 1].line_key == w.line_key) {
    if (const auto label = identifier_heading(text::to_u32(words[i - 1].text))) return label;
    if (i > 1 && words[i - 2].line_key == w.line_key && holder_word(text::to_u32(words[i - 1].text))) {
      if (const auto label = identifier_heading(text::to_u32(words[i - 2].text))) return label;
    }
  }
  // Of several headings above, the first in word order wins, not the nearest.
  for (const auto& [h, kind] : heads) {
    if (h != i && below_and_across(words[h], w)) return kind;
  }
  return std::nullopt;
}

}  // namespace

std::vector<OcrWord> reread_identifier_cells(const Image& image, std::vector<OcrWord> words,
                                             const CropReader& read) {
  // These are indexes into `words`, so the loop below may change a word but must not add, remove
  // or reorder any.
  std::vector<std::pair<std::size_t, FindingType>> heads;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (const auto kind = identifier_heading(text::to_u32(words[i].text))) heads.emplace_back(i, *kind);
  }
  if (heads.empty()) return words;
  std::size_t reread = 0;
  for (std::size_t i = 0; i < words.size() && reread < MOST_IDENTIFIER_CELL_REREADS; ++i) {
    OcrWord& word = words[i];
    const std::u32string page = text::to_u32(word.text);
    const std::optional<FindingType> kind = kind_over(words, i, heads);
    if (!kind || !damaged_identifier(page, *kind)) continue;
    // Counted before the outcome is known, so undecided words use up the limit too.
    ++reread;
    const std::vector<std::vector<std::u32string>> crops = crop_texts(image, word, read);
    if (const auto value = identifier_of_readings(page, crops, *kind)) {
      word.text = text::to_utf8(*value);
      // The symbol boxes belong to the old characters and would not match the new text.
      word.glyphs.clear();
    }
  }
  return words;
}

}  // namespace quorvel
