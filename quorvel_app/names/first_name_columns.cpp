#include "names/first_name_columns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "lexicons/doubled_look_alikes.h"
#include "names/first_name_detect.h"

namespace quorvel {

namespace {

bool latin_letter(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool has_latin_letter(std::u32string_view w) {
  return std::any_of(w.begin(), w.end(), latin_letter);
}

bool first_is_upper(std::u32string_view s) { return !s.empty() && text::is_upper(s.substr(0, 1)); }

// The characters OCR reads for a cell's rule standing against the first
// capital of its text: a capital or small iota, a Latin I or l, a one.
constexpr std::u32string_view kRuleLetters = U"\u0399\u03B9Il1";

// The word without its edge punctuation, and without a rule read as a
// letter before its first capital when the word has four letters more.
std::u32string without_rule(std::u32string_view clean) {
  if (clean.size() >= 5 && kRuleLetters.find(clean[0]) != std::u32string_view::npos &&
      text::is_upper_char(clean[1])) {
    return std::u32string(clean.substr(1));
  }
  return std::u32string(clean);
}

// The forms a word is judged in: as cleaned, then without a rule read as
// a letter.
std::vector<std::u32string> forms(std::u32string_view raw) {
  const std::u32string clean = clean_word(raw);
  std::vector<std::u32string> out = {clean};
  std::u32string bare = without_rule(clean);
  if (bare != clean) out.push_back(std::move(bare));
  return out;
}

bool letters_only(std::u32string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char32_t c) {
    return text::is_alpha(c) || c == U'-' || c == U'\'' || c == U'\u2019';
  });
}

// A Greek word as a surname of the column: capitalised, four letters or
// more, and no role, payment or transfer word nor a heading of the label
// lexicon ("Ονοματεπώνυμο" before a name on the line). A common word may be
// a surname here ("ΔΗΜΟΥ"): the column says so.
bool column_surname(std::u32string_view w) {
  if (w.size() < MIN_TOKEN_CHARS || !first_is_upper(w) || !has_greek_char(w) ||
      has_latin_letter(w) || !letters_only(w)) {
    return false;
  }
  const std::u32string folded = normalize_word(w);
  return !ROLE_NOUNS().count(folded) && !PAYMENT_WORDS().count(folded) &&
         !TRANSFER_WORDS().count(folded) && !label_record(w);
}

bool greek_given(std::u32string_view w, const NameTargets& targets) {
  return w.size() >= 2 && first_is_upper(w) && has_greek_char(w) && !has_latin_letter(w) &&
         matches_first_name_target(w, targets);
}

// How a word reads as a name part: the text it is listed under, and
// whether it was read in Greek as it stands.
struct Reading {
  std::u32string text;
  std::u32string judged;  // the form the rules judged
  bool greek = true;
};

std::optional<Reading> given_reading(std::u32string_view raw, const NameTargets& targets) {
  for (const std::u32string& f : forms(raw)) {
    if (!has_latin_letter(f)) {
      if (greek_given(f, targets)) return Reading{clean_word(raw), f, true};
      continue;
    }
    for (const std::u32string& r : greek_name_readings(f)) {
      if (greek_given(r, targets)) return Reading{r, r, false};
    }
    for (const std::u32string& r : greek_readings_with_doubled_letters(f)) {
      if (greek_given(r, targets)) return Reading{r, r, false};
    }
  }
  return std::nullopt;
}

std::optional<Reading> surname_reading(std::u32string_view raw) {
  for (const std::u32string& f : forms(raw)) {
    if (!has_latin_letter(f)) {
      if (column_surname(f)) return Reading{clean_word(raw), f, true};
      continue;
    }
    const std::vector<std::u32string> readings = greek_name_readings(f);
    if (readings.empty()) continue;
    std::u32string r = greek_surname_reading(f, readings);
    if (column_surname(r)) return Reading{r, r, false};
  }
  return std::nullopt;
}

// A pair of neighbouring words: `first` and `first + 1`.
struct Pair {
  std::size_t first = 0;
  bool surname_first = true;
  Reading surname;
  Reading given;
};

// The pair two neighbouring words make as a surname and a given name, the
// surname first where both orders hold.
std::optional<Pair> pair_at(std::u32string_view left, std::u32string_view right, std::size_t first,
                            const NameTargets& targets) {
  if (auto g = given_reading(right, targets)) {
    if (auto s = surname_reading(left)) return Pair{first, true, std::move(*s), std::move(*g)};
  }
  if (auto g = given_reading(left, targets)) {
    if (auto s = surname_reading(right)) return Pair{first, false, std::move(*s), std::move(*g)};
  }
  return std::nullopt;
}

// A pair on a row of a proved column that no given-name form holds: the
// surname read in Greek with a distinctive surname ending, in the column's
// case, and the given name a Greek word of three letters or more in the
// same case, no role, office, payment or transfer word ("Πρόεδρος"), no
// word that no name is ("Σύνολο"), no heading of the label lexicon and no
// surname itself. The
// column proves the given name that the lexicon lacks ("Μηνάς", whose
// letters without their accent also spell a word of dates); each word is
// listed as it stands, edge punctuation off.
bool proved_pair(std::u32string_view given_raw, std::u32string_view surname_raw, bool in_capitals,
                 const NameTargets& targets) {
  const std::u32string given = without_rule(clean_word(given_raw));
  const std::u32string surname = without_rule(clean_word(surname_raw));
  if (!column_surname(surname) || !has_distinctive_surname_ending(surname) ||
      text::is_upper(surname) != in_capitals) {
    return false;
  }
  if (given.size() < 3 || !first_is_upper(given) || !has_greek_char(given) ||
      has_latin_letter(given) || !letters_only(given) || text::is_upper(given) != in_capitals ||
      has_distinctive_surname_ending(given)) {
    return false;
  }
  if (label_record(given) || name_anti_context(given) ||
      (given.size() >= MIN_TOKEN_CHARS && !is_surname_candidate(given, targets))) {
    return false;
  }
  const std::u32string folded = normalize_word(given);
  return !ROLE_NOUNS().count(folded) && !PAYMENT_WORDS().count(folded) &&
         !TRANSFER_WORDS().count(folded);
}

// Word k opens its cell on the line that starts at word `begin`: the first
// of its line, or after a figure (a row's number) or a column's gap (more
// than `h`) from the word before it, as a name stands in its cell and not
// after a word of its own text ("ΜΙΣΘΟΣ ΚΑΠΑ ΝΑΥΤΙΛΙΑΚΗ Α.Ε.").
bool opens_cell(std::span<const OcrWord* const> words, std::size_t begin, std::size_t k, double h) {
  if (k == begin) return true;
  const OcrWord& before = *words[k - 1];
  const std::u32string t = clean_word(text::to_u32(before.text));
  if (std::none_of(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); })) return true;
  return words[k]->left - (before.left + before.width) > h;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Whether more of the page's words of two letters or more are Greek than
// Latin (words with a digit or an '@' counted for neither).
bool greek_page(std::span<const OcrWord* const> words) {
  std::size_t greek = 0;
  std::size_t latin = 0;
  for (const OcrWord* w : words) {
    const std::u32string c = clean_word(text::to_u32(w->text));
    if (std::count_if(c.begin(), c.end(), [](char32_t ch) { return text::is_alpha(ch); }) < 2 ||
        std::any_of(c.begin(), c.end(),
                    [](char32_t ch) { return text::is_digit(ch) || ch == U'@'; })) {
      continue;
    }
    if (has_latin_letter(c)) {
      ++latin;
    } else if (has_greek_char(c)) {
      ++greek;
    }
  }
  return greek > latin;
}

}  // namespace

std::vector<ColumnNameWord> name_column_words(std::span<const OcrWord* const> words,
                                              const NameTargets& targets) {
  std::vector<ColumnNameWord> out;
  const std::size_t n = words.size();
  if (n < 2 || !greek_page(words)) return out;
  std::vector<std::u32string> raw(n);
  for (std::size_t i = 0; i < n; ++i) raw[i] = text::to_u32(words[i]->text);
  // Each line's run of words [begin, end).
  const std::vector<std::pair<std::size_t, std::size_t>> runs = ocr_line_runs(words);
  // The pairs read in Greek, with the run each stands on.
  std::vector<std::pair<Pair, std::size_t>> greek_pairs;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    for (std::size_t k = runs[r].first; k + 1 < runs[r].second; ++k) {
      if (has_latin_letter(raw[k]) || has_latin_letter(raw[k + 1])) continue;
      if (auto p = pair_at(raw[k], raw[k + 1], k, targets))
        greek_pairs.emplace_back(std::move(*p), r);
    }
  }
  const auto left = [&](std::size_t i) { return words[i]->left; };
  std::set<std::size_t> taken;
  const auto take = [&](std::size_t i, const std::u32string& t) {
    if (taken.insert(i).second) out.push_back({i, t});
  };
  std::vector<bool> used(greek_pairs.size(), false);
  for (std::size_t a = 0; a < greek_pairs.size(); ++a) {
    if (used[a]) continue;
    // The pairs of one order whose first words start within a word's
    // height of this one's, one per line.
    std::vector<std::size_t> column;
    std::set<std::size_t> lines;
    for (std::size_t b = a; b < greek_pairs.size(); ++b) {
      const Pair& p = greek_pairs[a].first;
      const Pair& q = greek_pairs[b].first;
      const double h = std::max(words[p.first]->height, words[q.first]->height);
      if (used[b] || q.surname_first != p.surname_first ||
          std::fabs(left(q.first) - left(p.first)) > h ||
          !lines.insert(greek_pairs[b].second).second) {
        continue;
      }
      column.push_back(b);
    }
    // The column's case is that of most of its surnames; a pair in the
    // other case is none of its rows.
    const auto capitals = std::count_if(column.begin(), column.end(), [&](std::size_t b) {
      return text::is_upper(greek_pairs[b].first.surname.judged);
    });
    const bool in_capitals = 2 * static_cast<std::size_t>(capitals) > column.size();
    std::erase_if(column, [&](std::size_t b) {
      return text::is_upper(greek_pairs[b].first.surname.judged) != in_capitals;
    });
    std::set<std::u32string> surnames;
    for (std::size_t b : column) {
      const Reading& s = greek_pairs[b].first.surname;
      if (is_surname_candidate(s.judged, targets)) surnames.insert(normalize_word(s.judged));
    }
    if (column.size() < MIN_NAME_COLUMN_ROWS || surnames.size() < MIN_NAME_COLUMN_ROWS) continue;
    for (std::size_t b : column) used[b] = true;
    const bool surname_first = greek_pairs[a].first.surname_first;
    std::vector<double> lefts;
    std::vector<double> heights;
    std::vector<double> tops;
    std::set<std::size_t> column_runs;
    for (std::size_t b : column) {
      const Pair& p = greek_pairs[b].first;
      lefts.push_back(left(p.first));
      heights.push_back(words[p.first]->height);
      tops.push_back(words[p.first]->top);
      column_runs.insert(greek_pairs[b].second);
      take(p.first, surname_first ? p.surname.text : p.given.text);
      take(p.first + 1, surname_first ? p.given.text : p.surname.text);
    }
    const double x = median(lefts);
    const double h = median(heights);
    std::sort(tops.begin(), tops.end());
    std::vector<double> steps;
    for (std::size_t k = 1; k < tops.size(); ++k) steps.push_back(tops[k] - tops[k - 1]);
    const double pitch = std::max(median(steps), h);
    const double top = tops.front() - 2 * pitch;
    // Each row taken below carries the column's reach two pitches under it.
    double bottom = tops.back() + 2 * pitch;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const auto [begin, end] = runs[r];
      if (column_runs.count(r)) continue;
      for (std::size_t k = begin; k + 1 < end; ++k) {
        const OcrWord& w = *words[k];
        if (w.top < top || w.top > bottom || std::fabs(w.left - x) > h) continue;
        const std::optional<Pair> p = pair_at(raw[k], raw[k + 1], k, targets);
        if (!p) {
          const std::u32string& g = surname_first ? raw[k + 1] : raw[k];
          const std::u32string& s = surname_first ? raw[k] : raw[k + 1];
          if (opens_cell(words, begin, k, h) && proved_pair(g, s, in_capitals, targets)) {
            take(k, clean_word(raw[k]));
            take(k + 1, clean_word(raw[k + 1]));
            bottom = std::max(bottom, w.top + 2 * pitch);
          }
          break;
        }
        if (p->surname_first != surname_first ||
            text::is_upper(p->surname.judged) != in_capitals) {
          break;
        }
        take(k, surname_first ? p->surname.text : p->given.text);
        take(k + 1, surname_first ? p->given.text : p->surname.text);
        bottom = std::max(bottom, w.top + 2 * pitch);
        break;
      }
    }
  }
  std::sort(out.begin(), out.end(),
            [](const ColumnNameWord& a, const ColumnNameWord& b) { return a.word < b.word; });
  return out;
}

}  // namespace quorvel
