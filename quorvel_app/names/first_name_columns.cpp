#include "names/first_name_columns.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/detector_patterns.h"
#include "detectors/look_alike_dates.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/doubled_look_alikes.h"
#include "lexicons/towns.h"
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

// The strokes of a cell's rule read at the edge of a value's word.
constexpr std::u32string_view kValueRuleMarks = U"|[]!";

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

// The readings of a word in Greek capitals with one Δ read as the Λ that
// OCR takes it for in capitals ("ΣΤΥΔΙΑΝΗ" for "ΣΤΥΛΙΑΝΗ").
std::vector<std::u32string> delta_as_lambda(std::u32string_view w) {
  std::vector<std::u32string> out;
  if (!text::is_upper(w)) return out;
  for (std::size_t k = 0; k < w.size(); ++k) {
    if (w[k] != U'\u0394') continue;  // Greek capital delta
    std::u32string r(w);
    r[k] = U'\u039B';  // Greek capital lamda
    out.push_back(std::move(r));
  }
  return out;
}

std::optional<Reading> given_reading(std::u32string_view raw, const NameTargets& targets) {
  for (const std::u32string& f : forms(raw)) {
    if (!has_latin_letter(f)) {
      if (greek_given(f, targets)) return Reading{clean_word(raw), f, true};
      for (const std::u32string& r : delta_as_lambda(f)) {
        if (greek_given(r, targets)) return Reading{r, r, false};
      }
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

// The pair two neighbouring words make in the given order (`surname_first`:
// the left word the surname), as a column of that order reads its rows
// where both orders hold ("Ελένη Μαργαρίτη", the surname also a given
// name).
std::optional<Pair> pair_in_order(std::u32string_view left, std::u32string_view right,
                                  std::size_t first, bool surname_first,
                                  const NameTargets& targets) {
  auto g = given_reading(surname_first ? right : left, targets);
  if (!g) return std::nullopt;
  auto s = surname_reading(surname_first ? left : right);
  if (!s) return std::nullopt;
  return Pair{first, surname_first, std::move(*s), std::move(*g)};
}

// A word that OCR garbled with signs, Latin letters or figures for
// letters: capitalised, three characters or more, a letter first, with a
// character that is no Greek letter, no hyphen and no apostrophe ("Eλ@vn"
// for "Ελένη"). A word with a figure is letters and figures alone, the
// figures inside it and at most one for every two letters ("Po66nn" for
// "Ροδόπη"): a row's code ("Β12") and a figure among signs ("E7@vn") are
// no name.
bool garbled_word(std::u32string_view w) {
  if (w.size() < 3 || !text::is_alpha(w[0]) || !first_is_upper(w)) return false;
  const auto figures =
      std::count_if(w.begin(), w.end(), [](char32_t c) { return text::is_digit(c); });
  if (figures > 0) {
    const auto letters =
        std::count_if(w.begin(), w.end(), [](char32_t c) { return text::is_alpha(c); });
    return letters + figures == static_cast<std::ptrdiff_t>(w.size()) &&
           !text::is_digit(w.back()) && 2 * figures <= letters;
  }
  return std::any_of(w.begin(), w.end(), [](char32_t c) {
    return latin_letter(c) || (!text::is_alpha(c) && c != U'-' && c != U'\'' && c != U'\u2019');
  });
}

// The small Greek letters OCR reads as a figure inside a name written in
// small letters, the likeliest first: a δ or an accented ό as a 6 ("Po66nn"
// for "Ροδόπη"), a σ as a 6 as well, an ο as a 0, an ι as a 1.
std::u32string_view figure_letters(char32_t c) {
  switch (c) {
    case U'6': return U"\u03B4\u03CC\u03C3";  // δ ό σ
    case U'0': return U"\u03BF";              // ο
    case U'1': return U"\u03B9";              // ι
    default: return U"";
  }
}

// Whether a Greek reading doubles a consonant that Greek words never write
// twice (δδ, θθ, ξξ, φφ, χχ, ψψ): a figure or a look-alike read for the
// wrong one of its letters.
bool doubles_lone_consonant(std::u32string_view reading) {
  const std::u32string f = normalize_word(reading);
  for (std::size_t k = 1; k < f.size(); ++k) {
    if (f[k] == f[k - 1] && std::u32string_view(U"\u03B4\u03B8\u03BE\u03C6\u03C7\u03C8").find(f[k]) !=
                                std::u32string_view::npos) {
      return true;
    }
  }
  return false;
}

// The reading a word of a name column is listed under where OCR read
// figures for some of its small letters (garbled_word; "Po66nn"): each
// figure as a letter it stands for (figure_letters), the word's Latin
// look-alikes then as greek_name_readings reads them, the reading chosen as
// greek_surname_reading chooses among those that double no consonant Greek
// never doubles. None for a word without a figure, in capitals, with a sign,
// with a letter or a figure no Greek letter is read as, or with more than
// MAX_LOOK_ALIKE_READINGS readings.
std::optional<std::u32string> figure_name_reading(std::u32string_view raw) {
  const std::u32string w = without_rule(clean_word(raw));
  if (!garbled_word(w) || std::none_of(w.begin(), w.end(), [](char32_t c) { return text::is_digit(c); }) ||
      std::none_of(w.begin(), w.end(), [](char32_t c) { return text::is_lower_char(c); })) {
    return std::nullopt;
  }
  // The word with its figures read as letters, every choice of them.
  std::vector<std::u32string> spelt = {std::u32string()};
  for (const char32_t c : w) {
    const std::u32string_view options = text::is_digit(c) ? figure_letters(c) : std::u32string_view(&c, 1);
    if (options.empty()) return std::nullopt;
    std::vector<std::u32string> longer;
    for (const std::u32string& s : spelt) {
      for (const char32_t o : options) longer.push_back(s + o);
    }
    spelt = std::move(longer);
    if (spelt.size() > MAX_LOOK_ALIKE_READINGS) return std::nullopt;
  }
  // Too many readings in all: too ambiguous to read.
  std::vector<std::u32string> readings;
  std::vector<std::u32string> sound;
  std::set<std::u32string> seen;
  for (const std::u32string& s : spelt) {
    const std::vector<std::u32string> read =
        has_latin_letter(s) ? greek_name_readings(s) : std::vector<std::u32string>{s};
    for (const std::u32string& r : read) {
      if (!std::all_of(r.begin(), r.end(), [](char32_t c) {
            return c >= GREEK_BLOCK_START && c <= GREEK_BLOCK_END;
          }) ||
          !seen.insert(r).second) {
        continue;
      }
      if (readings.size() == MAX_LOOK_ALIKE_READINGS) return std::nullopt;
      readings.push_back(r);
      if (!doubles_lone_consonant(r)) sound.push_back(r);
    }
  }
  if (readings.empty()) return std::nullopt;
  return greek_surname_reading(w, sound.empty() ? readings : sound);
}

// How a word of a pair that garbled_pair takes is listed: under its reading
// where OCR read figures for its letters (figure_name_reading), else as it
// stands, edge punctuation off.
std::u32string garbled_pair_listing(std::u32string_view raw) {
  if (std::optional<std::u32string> r = figure_name_reading(raw)) return std::move(*r);
  return clean_word(raw);
}

// The given name of a pair on a row of a proved column that no given-name
// form holds (proved_pair), judged on its own.
bool proved_given(std::u32string_view given_raw, bool in_capitals, const NameTargets& targets) {
  const std::u32string given = without_rule(clean_word(given_raw));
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

// A word that opens its cell glued to the cell's rule, its first letter
// read as a sign: a rule's stroke first, then, edge punctuation off, a sign
// that is no letter and no figure before a capitalised run of three letters
// or more, Latin look-alikes among them ("|®AWpovu" for "Φλώρου").
bool garbled_after_rule(std::u32string_view raw) {
  if (raw.empty() || kValueRuleMarks.find(raw.front()) == std::u32string_view::npos) return false;
  const std::u32string clean = clean_word(raw);
  if (clean.size() < 4 || text::is_alpha(clean.front()) || text::is_digit(clean.front()) ||
      text::is_space(clean.front())) {
    return false;
  }
  const std::u32string_view rest = std::u32string_view(clean).substr(1);
  return first_is_upper(rest) && letters_only(rest) && has_latin_letter(rest);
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
  const std::u32string surname = without_rule(clean_word(surname_raw));
  return column_surname(surname) && has_distinctive_surname_ending(surname) &&
         text::is_upper(surname) == in_capitals && proved_given(given_raw, in_capitals, targets);
}

// A pair on a row of a proved column with one of its words garbled by OCR
// (garbled_word, or for the surname that opens its cell garbled_after_rule):
// the other word, read in Greek and in the column's case, is the column's
// given name (a given-name form) or its surname (a surname candidate, or a
// word with a surname's distinctive ending) where it stands.
bool garbled_pair(std::u32string_view given_raw, std::u32string_view surname_raw,
                  bool surname_opens, bool in_capitals, const NameTargets& targets) {
  const std::u32string given = without_rule(clean_word(given_raw));
  const std::u32string surname = without_rule(clean_word(surname_raw));
  if (garbled_word(given)) {
    const std::optional<Reading> s = surname_reading(surname_raw);
    return s && s->greek && text::is_upper(s->judged) == in_capitals &&
           (is_surname_candidate(s->judged, targets) || has_distinctive_surname_ending(s->judged));
  }
  if (garbled_word(surname) || (surname_opens && garbled_after_rule(surname_raw))) {
    const std::optional<Reading> g = given_reading(given_raw, targets);
    return g && g->greek && text::is_upper(g->judged) == in_capitals;
  }
  return false;
}

// A pair on a row of a proved column whose two words OCR read in Latin
// look-alikes ("|PANTH AEZNOINA" for "ΡΑΠΤΗ ΔΕΣΠΟΙΝΑ"): each, past its
// cell's rule, capitalised, letters alone, no Greek letter among them, in
// the column's case and no heading of the label lexicon, with a Greek
// reading (greek_name_readings); the surname's reading a surname candidate.
bool look_alike_pair(std::u32string_view given_raw, std::u32string_view surname_raw,
                     bool in_capitals, const NameTargets& targets) {
  for (const std::u32string_view raw : {given_raw, surname_raw}) {
    const std::u32string w = without_rule(clean_word(raw));
    if (w.size() < 3 || !first_is_upper(w) || !letters_only(w) || has_greek_char(w) ||
        text::is_upper(w) != in_capitals || label_record(w) || greek_name_readings(w).empty()) {
      return false;
    }
  }
  const std::optional<Reading> s = surname_reading(surname_raw);
  return s && is_surname_candidate(s->judged, targets);
}

// The capitals that end a word OCR ran over a column's left edge `x` from
// the cell before it (a town clipped at the edge, then the surname of the
// name cell: "TopvaBoqPQTEINOY"): the word starts more than `h` left of
// the edge and ends more than `h` right of it, and its letters turn from
// small to capitals at a place that its share of the word's width puts
// within `h` of the edge, capitals alone after it; none otherwise.
std::optional<std::u32string> past_column_edge(const OcrWord& w, std::u32string_view raw, double x,
                                               double h) {
  const std::u32string word = clean_word(raw);
  if (word.size() < 2 || !(w.width > 0) || w.left >= x - h || w.left + w.width <= x + h) {
    return std::nullopt;
  }
  const double step = w.width / static_cast<double>(word.size());
  for (std::size_t j = word.size() - 1; j >= 1; --j) {
    if (!text::is_lower_char(word[j - 1]) || !text::is_upper_char(word[j])) continue;
    if (std::fabs(w.left + step * static_cast<double>(j) - x) > h) return std::nullopt;
    const std::u32string tail = word.substr(j);
    if (!letters_only(tail) || !text::is_upper(tail)) return std::nullopt;
    return tail;
  }
  return std::nullopt;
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

// ---------------------------------------------------------------- proved rows

// What a word proves of its row: nothing, a checked identifier, a date as
// printed, or a date read with letters for figures.
enum class RowValue { NONE, AFM, AMKA, DATE, MISREAD_DATE };

bool all_figures(std::u32string_view t) {
  return text::all_ascii_digits(t);
}

RowValue row_value(std::u32string_view raw) {
  const std::u32string_view t = text::rstrip(text::lstrip(raw, kValueRuleMarks), kValueRuleMarks);
  if (t.size() == 9 && all_figures(t) && valid_afm(t)) return RowValue::AFM;
  if (t.size() == 11 && all_figures(t) && valid_amka(t)) return RowValue::AMKA;
  if (DATE_RE().fullmatch(t)) return RowValue::DATE;
  if (look_alike_figure_date(t)) return RowValue::MISREAD_DATE;
  return RowValue::NONE;
}

// The widest gap between two values of one proving column, in the values'
// heights.
constexpr double kProvingGapHeights = 3.0;

// The least gap between two cells of one row, in the row's height.
constexpr double kCellGapHeights = 0.9;

// The values that prove a table's rows: the words of columns of
// MIN_NAME_COLUMN_ROWS checked identifiers or dates as printed or more, one
// kind each (a misread date standing among dates).
std::vector<const OcrWord*> proving_values(std::span<const OcrWord* const> words) {
  struct Value {
    const OcrWord* word;
    RowValue kind;
  };
  std::vector<Value> values;
  for (const OcrWord* w : words) {
    if (!(w->width > 0) || !(w->height > 0)) continue;
    const RowValue kind = row_value(text::to_u32(w->text));
    if (kind != RowValue::NONE) values.push_back({w, kind});
  }
  std::stable_sort(values.begin(), values.end(),
                   [](const Value& a, const Value& b) { return a.word->top < b.word->top; });
  const auto date = [](RowValue k) { return k == RowValue::DATE || k == RowValue::MISREAD_DATE; };
  std::vector<std::vector<const Value*>> columns;
  for (const Value& v : values) {
    const auto joined = std::find_if(columns.begin(), columns.end(), [&](const auto& column) {
      const Value& last = *column.back();
      const OcrWord& a = *last.word;
      const OcrWord& b = *v.word;
      const double across = std::min(a.left + a.width, b.left + b.width) - std::max(a.left, b.left);
      return (last.kind == v.kind || (date(last.kind) && date(v.kind))) &&
             2 * across > std::min(a.width, b.width) && b.top >= a.top + a.height / 2 &&
             b.top - (a.top + a.height) <= kProvingGapHeights * a.height;
    });
    if (joined != columns.end()) {
      joined->push_back(&v);
    } else {
      columns.push_back({&v});
    }
  }
  std::vector<const OcrWord*> out;
  for (const auto& column : columns) {
    const auto sure = std::count_if(column.begin(), column.end(), [](const Value* v) {
      return v->kind != RowValue::MISREAD_DATE;
    });
    if (static_cast<std::size_t>(sure) < MIN_NAME_COLUMN_ROWS) continue;
    for (const Value* v : column) out.push_back(v->word);
  }
  return out;
}

double centre(const OcrWord& w) { return w.top + w.height / 2; }

// A proved row: the vertical centre and height of its values, and its
// words' indices left to right.
struct ProvedRow {
  double middle = 0;
  double h = 0;
  std::vector<std::size_t> members;
};

// One cell of a proved row: its row and its words' indices.
struct RowCell {
  std::size_t row = 0;
  std::vector<std::size_t> members;
};

bool has_letter(std::u32string_view t) {
  return std::any_of(t.begin(), t.end(), [](char32_t c) { return text::is_alpha(c); });
}

// A word of a proved column's cell as a name part: how it is listed, or
// none.
std::optional<std::u32string> column_cell_word(std::u32string_view raw,
                                               const NameTargets& targets) {
  // A word with figures for some of its letters: a given-name form it
  // reads as, else its reading.
  std::optional<std::u32string> read = figure_name_reading(raw);
  if (read) {
    if (auto g = given_reading(raw, targets)) read = g->judged;
    const std::u32string folded = normalize_word(*read);
    if (read->size() < MIN_TOKEN_CHARS || label_record(*read) || name_anti_context(*read) ||
        ROLE_NOUNS().count(folded) || PAYMENT_WORDS().count(folded) ||
        TRANSFER_WORDS().count(folded)) {
      return std::nullopt;
    }
    return read;
  }
  const std::u32string clean = without_rule(clean_word(raw));
  if (clean.size() < 2 || !first_is_upper(clean) || !letters_only(clean)) return std::nullopt;
  if (label_record(clean) || name_anti_context(clean)) return std::nullopt;
  const std::u32string folded = normalize_word(clean);
  if (ROLE_NOUNS().count(folded) || PAYMENT_WORDS().count(folded) ||
      TRANSFER_WORDS().count(folded)) {
    return std::nullopt;
  }
  if (auto g = given_reading(raw, targets)) return g->judged;
  if (auto s = surname_reading(raw)) return s->judged;
  if (has_latin_letter(clean)) {
    const std::vector<std::u32string> readings = greek_name_readings(clean);
    if (!readings.empty()) return greek_surname_reading(clean, readings);
  }
  return clean_word(raw);
}

// The surname, as listed, of a cell of a proved column whose first word
// OCR glued to the cell before it (past_column_edge gives `surname_raw` or
// `given_raw`): the pair a proved column takes (a given-name form with a
// surname, proved_pair, garbled_pair, look_alike_pair), or a surname read
// in Latin look-alikes whose Greek reading makes a proved pair with a Greek
// given name that no list holds, as proved_pair judges it, though its
// reading lacks a surname's distinctive ending ("PQTEINOY ΑΛΚΗΣΤΗ"). Listed
// under its Greek reading where it was read in look-alikes.
std::optional<std::u32string> edge_cell_surname(std::u32string_view given_raw,
                                                std::u32string_view surname_raw, bool in_capitals,
                                                const NameTargets& targets) {
  const std::optional<Reading> s = surname_reading(surname_raw);
  if (!s || text::is_upper(s->judged) != in_capitals) return std::nullopt;
  const bool taken = given_reading(given_raw, targets).has_value() ||
                     proved_pair(given_raw, s->judged, in_capitals, targets) ||
                     garbled_pair(given_raw, surname_raw, false, in_capitals, targets) ||
                     look_alike_pair(given_raw, surname_raw, in_capitals, targets) ||
                     (!s->greek && proved_given(given_raw, in_capitals, targets));
  if (!taken) return std::nullopt;
  return s->greek ? clean_word(surname_raw) : s->judged;
}

// A word of a name cell that OCR read past the rules, edge punctuation
// off: a letter first, four letters or more and one or two other
// characters but no figure ("Ade&(ou" for "Αλεξίου", a bracket or a sign
// read for a letter), or a Greek word of letters alone that lost its capital
// ("ερζόγλου").
bool garbled_name_word(std::u32string_view raw) {
  const std::u32string clean = clean_word(raw);
  if (clean.size() < 4 || !text::is_alpha(clean.front())) return false;
  const auto letters = static_cast<std::size_t>(
      std::count_if(clean.begin(), clean.end(), [](char32_t c) { return text::is_alpha(c); }));
  if (letters == clean.size()) {
    return clean.front() >= 0x0370 && clean.front() <= 0x03FF && !first_is_upper(clean) &&
           std::none_of(clean.begin(), clean.end(), [](char32_t c) { return text::is_upper_char(c); });
  }
  return letters >= 4 && letters + 2 >= clean.size() &&
         std::none_of(clean.begin(), clean.end(), [](char32_t c) { return text::is_digit(c); });
}

// How surely a word reads as a name by the rules: surely as a given-name
// form or a surname of the column's rules with a surname's distinctive
// ending; likely as such a surname without one that is still a surname
// candidate (no common word, no given name).
enum class NameProof { NONE, LIKELY, SURE };

NameProof name_part(std::u32string_view raw, const NameTargets& targets) {
  if (given_reading(raw, targets)) return NameProof::SURE;
  const std::optional<Reading> s = surname_reading(raw);
  if (!s) return NameProof::NONE;
  if (has_distinctive_surname_ending(s->judged)) return NameProof::SURE;
  return is_surname_candidate(s->judged, targets) ? NameProof::LIKELY : NameProof::NONE;
}

// How surely a cell's words (raw texts) read as a name: as its least sure
// word, or surely as a surname and a given name side by side. A cell that
// is a known town as a whole ("ΑΘΗΝΑ", "ΠΕΙΡΑΙΑΣ", "ΝΕΑ ΣΜΥΡΝΗ") is a
// column of places' cell, no name, even where a given name or a surname
// is spelt the same.
NameProof name_cell(const std::vector<std::u32string>& cell, const NameTargets& targets) {
  if (cell.empty() || cell.size() > 3) return NameProof::NONE;
  std::u32string whole;
  for (const std::u32string& w : cell) whole += (whole.empty() ? U"" : U" ") + clean_word(w);
  if (known_town(whole)) return NameProof::NONE;
  if (cell.size() == 2 && pair_at(cell[0], cell[1], 0, targets)) return NameProof::SURE;
  NameProof least = NameProof::SURE;
  for (const std::u32string& w : cell) least = std::min(least, name_part(w, targets));
  return least;
}

// Whether a word is the tax number's label "ΑΦΜ" (dots and rule marks
// aside: "Α.Φ.Μ.").
bool afm_label(std::u32string_view raw) {
  std::u32string t = clean_word(raw);
  std::erase(t, U'.');
  return normalize_word(t) == U"\u03B1\u03C6\u03BC";  // αφμ
}

// The words of the rows that open with a name in capitals and go on with
// the name's labelled tax number ("ΚΑΡΑΓΙΑΝΝΟΠΟΥΛΟΥ ΣΤΥΛΙΑΝΗ ΑΦΜ ...", a
// title row over the person's own rows): two or three words from the
// line's start, side by side in one cell, each a word of a name cell in
// capitals (column_cell_word), at least one of them surely a name part,
// then "ΑΦΜ" and a number valid by its check digit.
void afm_row_name_words(std::span<const OcrWord* const> words, const std::vector<std::u32string>& raw,
                        const NameTargets& targets, std::set<std::size_t>& taken,
                        std::vector<ColumnNameWord>& out) {
  for (const auto& [begin, end] : ocr_line_runs(words)) {
    for (std::size_t a = begin + 2; a + 1 < end && a <= begin + 3; ++a) {
      const std::u32string_view number =
          text::rstrip(text::lstrip(raw[a + 1], kValueRuleMarks), kValueRuleMarks);
      if (!afm_label(raw[a]) || number.size() != 9 || !all_figures(number) ||
          !valid_afm(number)) {
        continue;
      }
      bool sure = false;
      bool names = true;
      std::vector<std::u32string> listed;
      for (std::size_t i = begin; i < a && names; ++i) {
        const OcrWord& w = *words[i];
        if (i > begin) {
          const OcrWord& before = *words[i - 1];
          names = w.left - (before.left + before.width) <= kCellGapHeights * w.height &&
                  !(w.edge_before && w.line_key == before.line_key);
        }
        const std::optional<std::u32string> word = column_cell_word(raw[i], targets);
        names = names && word && text::is_upper(*word) && has_greek_char(*word);
        if (names) listed.push_back(*word);
        sure = sure || (names && name_part(raw[i], targets) == NameProof::SURE);
      }
      if (!names || !sure) break;
      for (std::size_t i = begin; i < a; ++i) {
        if (taken.insert(i).second) out.push_back({i, listed[i - begin]});
      }
      break;
    }
  }
}

// The words of the name columns whose rows the identifiers or dates of a
// column prove (proved_row_name_words), added to `out` past those `taken`.
void proved_column_words(std::span<const OcrWord* const> words,
                         const std::vector<std::u32string>& raw, const NameTargets& targets,
                         std::set<std::size_t>& taken, std::vector<ColumnNameWord>& out) {
  const std::size_t n = words.size();
  const std::vector<const OcrWord*> values = proving_values(words);
  if (values.empty()) return;
  // The rows, one per band of values whose centres lie within half a
  // value's height of one another.
  std::vector<ProvedRow> rows;
  for (const OcrWord* v : values) {
    const auto same = std::find_if(rows.begin(), rows.end(), [&](const ProvedRow& r) {
      return std::fabs(centre(*v) - r.middle) <= 0.5 * std::max(r.h, v->height);
    });
    if (same == rows.end()) rows.push_back({centre(*v), v->height, {}});
  }
  if (rows.size() < MIN_NAME_COLUMN_ROWS) return;
  for (std::size_t i = 0; i < n; ++i) {
    const OcrWord& w = *words[i];
    ProvedRow* best = nullptr;
    for (ProvedRow& r : rows) {
      const double off = std::fabs(centre(w) - r.middle);
      if (off <= 0.5 * r.h && (best == nullptr || off < std::fabs(centre(w) - best->middle))) {
        best = &r;
      }
    }
    if (best != nullptr) best->members.push_back(i);
  }
  // The cells of every row.
  std::vector<RowCell> cells;
  std::vector<double> heights;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::vector<std::size_t>& m = rows[r].members;
    std::stable_sort(m.begin(), m.end(),
                     [&](std::size_t a, std::size_t b) { return words[a]->left < words[b]->left; });
    heights.push_back(rows[r].h);
    for (std::size_t k = 0; k < m.size(); ++k) {
      bool opens = k == 0;
      if (!opens) {
        const OcrWord& before = *words[m[k - 1]];
        const OcrWord& w = *words[m[k]];
        opens = w.left - (before.left + before.width) > kCellGapHeights * rows[r].h ||
                (w.edge_before && w.line_key == before.line_key) ||
                has_letter(raw[m[k - 1]]) != has_letter(raw[m[k]]);
      }
      if (opens) cells.push_back({r, {}});
      cells.back().members.push_back(m[k]);
    }
  }
  const double h = median(heights);
  // The columns: cells of distinct rows whose left edges lie within h of
  // the leftmost one's.
  std::vector<std::size_t> order(cells.size());
  for (std::size_t c = 0; c < cells.size(); ++c) order[c] = c;
  const auto left_of = [&](std::size_t c) { return words[cells[c].members.front()]->left; };
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return left_of(a) < left_of(b); });
  std::vector<bool> placed(cells.size(), false);
  for (std::size_t a = 0; a < order.size(); ++a) {
    if (placed[order[a]]) continue;
    const double seed = left_of(order[a]);
    std::vector<std::size_t> column;
    std::set<std::size_t> column_rows;
    for (std::size_t b = a; b < order.size() && left_of(order[b]) - seed <= h; ++b) {
      const std::size_t c = order[b];
      if (placed[c] || !column_rows.insert(cells[c].row).second) continue;
      placed[c] = true;
      column.push_back(c);
    }
    std::size_t names = 0;
    std::size_t sure = 0;
    for (std::size_t c : column) {
      std::vector<std::u32string> texts;
      for (std::size_t i : cells[c].members) texts.push_back(raw[i]);
      const NameProof proof = name_cell(texts, targets);
      if (proof != NameProof::NONE) ++names;
      if (proof == NameProof::SURE) ++sure;
    }
    if (sure < MIN_NAME_COLUMN_ROWS || 2 * names <= rows.size()) continue;
    for (std::size_t c : column) {
      const std::vector<std::size_t>& members = cells[c].members;
      if (members.size() > 3) continue;
      bool named = false;
      for (std::size_t i : members) {
        if (taken.count(i)) continue;
        if (auto listed = column_cell_word(raw[i], targets)) {
          taken.insert(i);
          out.push_back({i, std::move(*listed)});
          named = true;
        }
      }
      // A word of the cell read past the rules beside a name part of its
      // own is the rest of the name, listed as read.
      for (std::size_t i : members) {
        if (!named || members.size() < 2 || taken.count(i) || !garbled_name_word(raw[i])) continue;
        taken.insert(i);
        out.push_back({i, clean_word(raw[i])});
      }
    }
  }
}


// The words' texts, for the name column rules: none where the words are too
// few to hold a name's pair or the page is not Greek.
std::optional<std::vector<std::u32string>> greek_name_texts(std::span<const OcrWord* const> words) {
  if (words.size() < 2 || !greek_page(words)) return std::nullopt;
  std::vector<std::u32string> raw;
  raw.reserve(words.size());
  for (const OcrWord* w : words) raw.push_back(text::to_u32(w->text));
  return raw;
}

}  // namespace

std::vector<ColumnNameWord> proved_row_name_words(std::span<const OcrWord* const> words,
                                                  const NameTargets& targets) {
  std::vector<ColumnNameWord> out;
  const auto texts = greek_name_texts(words);
  if (!texts) return out;
  const std::vector<std::u32string>& raw = *texts;
  std::set<std::size_t> taken;
  afm_row_name_words(words, raw, targets, taken, out);
  proved_column_words(words, raw, targets, taken, out);
  std::sort(out.begin(), out.end(),
            [](const ColumnNameWord& a, const ColumnNameWord& b) { return a.word < b.word; });
  return out;
}

namespace {

// Word k + 1 is a piece of word k that OCR split off: one or two letters
// of the Greek or Latin alphabet, starting within a fifth of its height of
// word k's right edge, on the same line, with a word after it on the line
// (before `end`).
bool glued_piece(std::span<const OcrWord* const> words, const std::vector<std::u32string>& raw,
                 std::size_t k, std::size_t end) {
  if (k + 2 >= end) return false;
  const std::u32string_view piece = raw[k + 1];
  if (piece.empty() || piece.size() > 2 ||
      !std::all_of(piece.begin(), piece.end(), [](char32_t c) { return text::is_alpha(c); })) {
    return false;
  }
  const OcrWord& w = *words[k];
  const OcrWord& next = *words[k + 1];
  const double gap = next.left - (w.left + w.width);
  return next.line_key == w.line_key && gap >= -1 && gap <= 0.2 * std::max(w.height, next.height);
}

}  // namespace

std::vector<ColumnNameWord> name_column_words(std::span<const OcrWord* const> words,
                                              const NameTargets& targets) {
  std::vector<ColumnNameWord> out;
  const auto texts = greek_name_texts(words);
  if (!texts) return out;
  const std::vector<std::u32string>& raw = *texts;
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
        if (w.top < top || w.top > bottom) continue;
        if (std::fabs(w.left - x) > h) {
          // A cell's first word read glued to the word before the column's
          // edge: its part past the edge is judged as the cell's word, and
          // the whole word is taken, as a reader sees one word there.
          const std::optional<std::u32string> tail = past_column_edge(w, raw[k], x, h);
          if (!tail) continue;
          const std::u32string& g = surname_first ? raw[k + 1] : *tail;
          const std::u32string& s = surname_first ? *tail : raw[k + 1];
          if (const std::optional<std::u32string> surname =
                  edge_cell_surname(g, s, in_capitals, targets)) {
            const std::optional<Reading> given = given_reading(g, targets);
            const std::u32string first = given ? given->text : clean_word(g);
            take(k, surname_first ? *surname : first);
            take(k + 1, surname_first ? first : *surname);
            bottom = std::max(bottom, w.top + 2 * pitch);
          }
          break;
        }
        // A piece of the cell's first word that OCR split off, glued to it,
        // stands between it and the row's second word: the piece is taken
        // with them.
        const std::size_t j = glued_piece(words, raw, k, end) ? k + 2 : k + 1;
        const auto take_piece = [&] {
          if (j != k + 1) take(k + 1, clean_word(raw[k + 1]));
        };
        const std::optional<Pair> p = pair_in_order(raw[k], raw[j], k, surname_first, targets);
        if (!p) {
          const std::u32string& g = surname_first ? raw[j] : raw[k];
          const std::u32string& s = surname_first ? raw[k] : raw[j];
          if (!opens_cell(words, begin, k, h)) break;
          if (proved_pair(g, s, in_capitals, targets)) {
            take(k, clean_word(raw[k]));
            take(j, clean_word(raw[j]));
            take_piece();
            bottom = std::max(bottom, w.top + 2 * pitch);
          } else if (garbled_pair(g, s, surname_first, in_capitals, targets)) {
            take(k, garbled_pair_listing(raw[k]));
            take(j, garbled_pair_listing(raw[j]));
            take_piece();
            bottom = std::max(bottom, w.top + 2 * pitch);
          } else if (look_alike_pair(g, s, in_capitals, targets)) {
            // Listed under their Greek readings: the surname's, and the
            // given name's given-name form where one reads so, else its
            // first reading.
            const std::u32string surname = surname_reading(s)->judged;
            const std::optional<Reading> given = given_reading(g, targets);
            const std::u32string first =
                given ? given->judged : greek_name_readings(without_rule(clean_word(g))).front();
            take(k, surname_first ? surname : first);
            take(j, surname_first ? first : surname);
            take_piece();
            bottom = std::max(bottom, w.top + 2 * pitch);
          }
          break;
        }
        if (p->surname_first != surname_first ||
            text::is_upper(p->surname.judged) != in_capitals) {
          break;
        }
        take(k, surname_first ? p->surname.text : p->given.text);
        take(j, surname_first ? p->given.text : p->surname.text);
        take_piece();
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
