/*
 * Finds pairs of a misread given name and a surname in a page's OCR words and returns them
 * corrected. slipped_name_words walks each line run, tests each neighbouring pair with
 * slipped_given_name and capital_surname_reading, and accepts it only when a caption or name label
 * stands above the line or just before the pair. The two word readers judge spelling alone, while
 * position is judged only in slipped_name_words. No state is kept between calls.
 */
#include "names/slipped_given_names.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/ner_detect.h"
#include "names/first_name_detect.h"

namespace quorvel {

namespace {

// The ASCII bound keeps Greek letters out, which text::is_alpha alone would let through.
bool latin_letter(char32_t c) { return c < 0x80 && text::is_alpha(c); }

// A word of letters only, in capitals, of a surname candidate's length.
bool capital_word(std::u32string_view w) {
  return w.size() >= MIN_TOKEN_CHARS && text::is_alpha(w) && text::is_upper(w);
}

// The folded caption of an addressee block.
bool addressee_caption(std::u32string_view raw) {
  return normalize_word(clean_word(raw)) == U"προς";
}

bool name_label(std::u32string_view text) {
  const LabelRecordPtr record = label_record(text);
  return record != nullptr && record->type == "NAME";
}

// Covers the half-open range [from, to), the same convention as the line runs, with one space
// between words.
std::u32string joined(std::span<const std::u32string> raw, std::size_t from, std::size_t to) {
  std::u32string out;
  for (std::size_t k = from; k < to; ++k) {
    if (k > from) out += U' ';
    out += raw[k];
  }
  return out;
}

}  // namespace

std::optional<std::u32string> slipped_given_name(std::u32string_view clean_word,
                                                 const NameTargets& targets) {
  // A word with even one Latin letter is refused here, since the replacements below are between
  // Greek capitals.
  if (!capital_word(clean_word) || !has_greek_char(clean_word) ||
      std::any_of(clean_word.begin(), clean_word.end(), latin_letter) ||
      matches_first_name_target(clean_word, targets) || word_blocklisted(clean_word)) {
    return std::nullopt;
  }
  // Holds folded forms, so readings that differ only in what the folding removes count as one.
  std::set<std::u32string> forms;
  std::optional<std::u32string> found;
  for (std::size_t i = 0; i < clean_word.size(); ++i) {
    char32_t slip = 0;
    if (clean_word[i] == U'Ι') slip = U'Τ';
    if (clean_word[i] == U'Ν') slip = U'Π';
    if (slip == 0) continue;
    // Each reading starts again from the original word, so just one letter is changed at a time.
    // "ΝΑΝΑΓΙΩΤΗΣ" is tried as "ΠΑΝΑΓΙΩΤΗΣ", "ΝΑΠΑΓΙΩΤΗΣ" and "ΝΑΝΑΓΤΩΤΗΣ".
    std::u32string reading(clean_word);
    reading[i] = slip;
    if (!matches_first_name_target(reading, targets)) continue;
    if (forms.insert(normalize_word(reading)).second) found = reading;
  }
  // With two forms there is no ground to prefer one, so neither is given.
  if (forms.size() != 1) return std::nullopt;
  return found;
}

std::optional<std::u32string> capital_surname_reading(std::u32string_view clean_word,
                                                      const NameTargets& targets) {
  if (!capital_word(clean_word)) return std::nullopt;
  std::u32string reading(clean_word);
  if (std::any_of(clean_word.begin(), clean_word.end(), latin_letter)) {
    const std::vector<std::u32string> readings = greek_name_readings(clean_word);
    // One blocklisted reading is enough to refuse the word, even when other readings could be
    // surnames.
    if (readings.empty() ||
        std::any_of(readings.begin(), readings.end(),
                    [](const std::u32string& r) { return word_blocklisted(std::u32string_view(r)); })) {
      return std::nullopt;
    }
    reading = greek_surname_reading(clean_word, readings);
  } else if (!has_greek_char(clean_word) || word_blocklisted(clean_word)) {
    return std::nullopt;
  }
  // Both branches meet here, so a word read in Greek letters must pass the same ending and
  // candidate tests as one converted from Latin look-alikes.
  if (!ends_like_a_surname(normalize_word(reading)) || !is_surname_candidate(reading, targets)) {
    return std::nullopt;
  }
  return reading;
}

std::vector<SlippedNameWord> slipped_name_words(std::span<const OcrWord* const> words,
                                                const NameTargets& targets) {
  std::vector<SlippedNameWord> out;
  const std::size_t n = words.size();
  std::vector<std::u32string> raw(n);
  // Kept at the same indexes as `words`, so the run bounds serve both lists.
  for (std::size_t i = 0; i < n; ++i) raw[i] = text::to_u32(words[i]->text);
  const std::vector<std::pair<std::size_t, std::size_t>> runs = ocr_line_runs(words);

  // The run [b, e) stands right under `first`, its caption or label alone.
  const auto caption_above = [&](std::size_t first) {
    const OcrWord& w = *words[first];
    const double h = w.height;
    for (const auto& [b, e] : runs) {
      if (first >= b && first < e) continue;
      const OcrWord& head = *words[b];
      double bottom = head.top + head.height;
      for (std::size_t k = b + 1; k < e; ++k) bottom = std::max(bottom, words[k]->top + words[k]->height);
      const double drop = w.top - bottom;
      // For a word of height 20 with its top at 100, the upper line's foot may lie from 60 to 106,
      // a slight overlap included, and its left edge within 20 of the word's.
      if (drop < -0.3 * h || drop > 2 * h || std::abs(head.left - w.left) > h) continue;
      if ((e == b + 1 && addressee_caption(raw[b])) || name_label(joined(raw, b, e))) return true;
    }
    return false;
  };
  // The words of the line before `g` (from `b`) end with a caption or a
  // name label and its colon.
  const auto caption_before = [&](std::size_t b, std::size_t g) {
    // Reads the word before `g`, so it may be called only when `g` is not the first of its run.
    if (addressee_caption(raw[g - 1])) return true;
    if (!raw[g - 1].ends_with(U':')) return false;
    // Tries each tail of the words before the name, longest first, so other text may precede the
    // label on the line.
    for (std::size_t k = b; k < g; ++k) {
      if (name_label(joined(raw, k, g))) return true;
    }
    return false;
  };

  for (const auto& [b, e] : runs) {
    for (std::size_t g = b; g + 1 < e; ++g) {
      const std::size_t s = g + 1;
      const double h = words[g]->height;
      // Written as a negation so that a zero height is refused. Overlapping boxes give a negative
      // blank and pass.
      if (!(h > 0) || words[s]->left - (words[g]->left + words[g]->width) > h) continue;
      const std::optional<std::u32string> given = slipped_given_name(clean_word(raw[g]), targets);
      if (!given) continue;
      const std::optional<std::u32string> surname =
          capital_surname_reading(clean_word(raw[s]), targets);
      if (!surname) continue;
      // A given name that opens its line is judged by the line above, any other only by the words
      // before it; this choice also keeps caption_before within the run.
      if (g == b ? !caption_above(g) : !caption_before(b, g)) continue;
      out.push_back({g, *given});
      out.push_back({s, *surname});
    }
  }
  return out;
}

}  // namespace quorvel
