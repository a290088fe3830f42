#include "ocr/name_cells.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "ocr/iban_cells.h"
#include "ocr/rules_in_words.h"

namespace quorvel::name_cells {

namespace {

// Punctuation that a heading carries ("Ονοματεπώνυμο:").
constexpr std::u32string_view kHeadingMarks = U":.|[]!";
// The scale of the enlarged reading.
constexpr int kEnlarged = 2;

std::u32string_view bare(std::u32string_view word, std::u32string_view marks = kRuleMarks) {
  return text::rstrip(text::lstrip(text::strip(word), marks), marks);
}

bool name_heading(std::u32string_view word) {
  const std::u32string_view b = bare(word, kHeadingMarks);
  if (b.size() < 4 || !text::is_alpha(b)) return false;
  const LabelRecordPtr record = label_record(b);
  return record != nullptr && record->type == "NAME";
}

// The word without the signs that are no letters at its ends.
std::u32string letters_of(std::u32string_view word) {
  std::size_t b = 0;
  std::size_t e = word.size();
  while (b < e && !text::is_alpha(word[b])) ++b;
  while (e > b && !text::is_alpha(word[e - 1])) --e;
  return std::u32string(word.substr(b, e - b));
}

// The one word of a crop's reading that holds letters, and it letters only
// but for signs at its ends (a rule's strokes, a quote read off a speck).
std::optional<std::u32string> lone_word(const std::vector<OcrWord>& reading, std::size_t* at) {
  std::optional<std::u32string> found;
  for (std::size_t k = 0; k < reading.size(); ++k) {
    const std::u32string t = letters_of(text::to_u32(reading[k].text));
    if (t.empty()) continue;
    if (found || !text::is_alpha(t)) return std::nullopt;
    found = t;
    if (at != nullptr) *at = k;
  }
  return found;
}

}  // namespace

CropReader engine_reader(std::string_view lang) {
  return [lang = std::string(lang)](const Image& crop) {
    return ocr_table(crop, lang, PageSegMode::SingleLine);
  };
}

bool garbled_given_name(std::u32string_view word) {
  const std::u32string_view b = bare(word);
  if (b.size() < 4 || !text::is_alpha(b) || !text::is_upper_char(b.front())) return false;
  if (!std::any_of(b.begin(), b.end(), [](char32_t c) { return c >= 0x370 && c <= 0x3ff; })) {
    return false;
  }
  return !known_given(b) && !ends_like_a_surname(normalize_word(b));
}

std::vector<std::size_t> name_cells_to_read(const std::vector<OcrWord>& words) {
  const std::size_t n = words.size();
  std::vector<bool> chosen(n, false);
  // The cell that starts at word s: s and the words after it on its line
  // no further apart than a word's height.
  const auto cell_end = [&](std::size_t s) {
    std::size_t e = s + 1;
    while (e < n && words[e].line_key == words[s].line_key &&
           words[e].left - (words[e - 1].left + words[e - 1].width) <=
               std::max(words[e].height, words[e - 1].height)) {
      ++e;
    }
    return e;
  };
  for (std::size_t h = 0; h < n; ++h) {
    const OcrWord& heading = words[h];
    if (!(heading.height > 0) || !name_heading(text::to_u32(heading.text))) continue;
    const double reach = 1.5 * heading.height;
    const OcrWord* above = &heading;
    while (true) {
      // The next cell down: the highest word at the heading's left below
      // the middle of the cell above and near enough to it.
      std::optional<std::size_t> next;
      for (std::size_t s = 0; s < n; ++s) {
        const OcrWord& w = words[s];
        if (std::abs(w.left - heading.left) > reach) continue;
        if (w.top <= above->top + above->height / 2) continue;
        if (w.top - (above->top + above->height) > 3 * above->height) continue;
        if (s > 0 && words[s - 1].line_key == w.line_key &&
            std::abs(words[s - 1].left - heading.left) <= reach) {
          continue;
        }
        if (!next || w.top < words[*next].top) next = s;
      }
      if (!next) break;
      const std::size_t e = cell_end(*next);
      // A label under the column ("Καταβολές:") ends its table.
      if (text::to_u32(words[e - 1].text).ends_with(U':')) break;
      const bool given = std::any_of(words.begin() + static_cast<std::ptrdiff_t>(*next),
                                     words.begin() + static_cast<std::ptrdiff_t>(e),
                                     [](const OcrWord& w) {
                                       return known_given(bare(text::to_u32(w.text)));
                                     });
      if (!given) {
        for (std::size_t k = *next; k < e; ++k) {
          if (garbled_given_name(text::to_u32(words[k].text))) chosen[k] = true;
        }
      }
      above = &words[*next];
    }
  }
  std::vector<std::size_t> out;
  for (std::size_t i = 0; i < n && out.size() < MOST_NAME_CELL_REREADS; ++i) {
    if (chosen[i]) out.push_back(i);
  }
  return out;
}

std::vector<OcrWord> reread_name_cells(const Image& image, std::vector<OcrWord> words,
                                       const CropReader& read) {
  for (const std::size_t i : name_cells_to_read(words)) {
    // The known given names that the readings give, and the word of the
    // first reading that gives each.
    std::optional<std::u32string> name;
    std::optional<OcrWord> got;
    bool several = false;
    for (const int scale : {1, kEnlarged}) {
      const std::vector<OcrWord> reading = crop_words(image, words[i], scale, read);
      std::size_t at = 0;
      const std::optional<std::u32string> word = lone_word(reading, &at);
      if (!word || !known_given(*word)) continue;
      if (name && *name != *word) several = true;
      if (!name) {
        name = word;
        got = reading[at];
      }
    }
    if (!name || several) continue;
    // Across, the reading's word, a rule's strokes read apart left out; up
    // and down, the word's own line (the crop's reading may take in the
    // line below).
    OcrWord& w = words[i];
    w.text = text::to_utf8(*name);
    w.left = got->left;
    w.width = got->width;
    w.glyphs.clear();
  }
  return words;
}

}  // namespace quorvel::name_cells
