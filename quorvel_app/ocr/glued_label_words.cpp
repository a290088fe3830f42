#include "ocr/glued_label_words.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/typed_privacy_fields.h"

namespace quorvel {

namespace {

// Fewest letters of the word before a join of a small letter ("Τηλ" and
// longer; "m2" and "kWh" units stay whole).
constexpr std::size_t kMinHeadLetters = 3;
// Fewest digits that open a value after a small letter.
constexpr std::size_t kMinValueDigits = 2;
// Fewest letters of a capitalised value word after a small letter.
constexpr std::size_t kMinValueLetters = 3;
// Most letters read in place of a value's first figures after its label.
constexpr std::size_t kMostMisreadFigures = 4;

bool is_greek(char32_t c) { return c >= U'\u0370' && c <= U'\u03FF'; }

std::size_t count_if_in(std::u32string_view s, bool (*test)(char32_t)) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), test));
}

// The run of characters of `s` from `from` on that pass `test`.
std::size_t run_length(std::u32string_view s, std::size_t from, bool (*test)(char32_t)) {
  std::size_t n = 0;
  while (from + n < s.size() && test(s[from + n])) ++n;
  return n;
}

// "Α.Φ.Μ.", "T.K.": single letters (or a symbol the engine read in a
// letter's place, "A.®.M."), each with its full stop, two or more of them.
bool dotted_abbreviation(std::u32string_view head) {
  if (head.size() < 4 || head.size() % 2 != 0) return false;
  std::size_t letters = 0;
  for (std::size_t i = 0; i < head.size(); i += 2) {
    if (head[i + 1] != U'.' || head[i] == U'.' || text::is_space(head[i]) ||
        text::is_digit(head[i])) {
      return false;
    }
    if (text::is_alpha(head[i])) ++letters;
  }
  return letters >= 2;
}

// Whether `head` (the text before a join) is a label the lexicon knows,
// alone or after the word before it on its line.
bool known_label(std::u32string_view head, std::u32string_view before) {
  if (label_record(head) != nullptr || typed_privacy_fields::kind(head).has_value() ||
      near_label(head)) {
    return true;
  }
  if (before.empty()) return false;
  std::u32string two(before);
  two += U' ';
  two += head;
  return label_record(two) != nullptr || typed_privacy_fields::kind(two).has_value();
}

// Whether `head` is, as a whole, one of the names of a label whose value is
// figures only.
bool digit_label(std::u32string_view head) {
  const LabelRecordPtr record = label_record(head);
  if (record == nullptr || !record->type) return false;
  const std::string& type = *record->type;
  if (type != "PHONE" && type != "AFM" && type != "AMKA") return false;
  // An abbreviation keeps its full stop: "Τηλέφ" is no "Τηλεφ.".
  const std::u32string key = normalize_label(head);
  const bool stop = head.back() == U'.';
  return std::any_of(record->aliases.begin(), record->aliases.end(),
                     [&](const std::string& alias) {
                       return normalize_label(text::to_u32(alias)) == key &&
                              (!alias.empty() && alias.back() == '.') == stop;
                     });
}

bool small_letter(char32_t c) { return text::is_alpha(c) && text::is_lower_char(c); }
bool digit(char32_t c) { return text::is_digit(c); }
bool letter(char32_t c) { return text::is_alpha(c); }

bool joins_at(std::u32string_view t, std::size_t j, std::u32string_view before,
              std::u32string_view after) {
  const char32_t last = t[j - 1];
  const char32_t first = t[j];
  const std::u32string_view head = t.substr(0, j);
  if (last == U':') {
    return j >= 2 && text::is_alpha(t[j - 2]) &&
           (text::is_digit(first) || text::is_upper_char(first));
  }
  if (last == U'.') {
    return text::is_digit(first) && (dotted_abbreviation(head) || known_label(head, before));
  }
  if (!small_letter(last)) return false;
  // The head must be a word: letters, with at most the full stops of an
  // abbreviation ("Τηλ.").
  if (count_if_in(head, letter) < kMinHeadLetters) return false;
  if (text::is_digit(first)) {
    // The value's figures may hold a misread one ("2θ610").
    return count_if_in(t.substr(j), digit) >= kMinValueDigits &&
           std::all_of(head.begin(), head.end(), [](char32_t c) { return text::is_alpha(c); });
  }
  if (small_letter(first)) {
    // A label of figures whose value's first figures were read as letters
    // ("Κινητόθθάς" for "Κινητό" and "6945"), the rest of the value the
    // next word: the whole text before the letters is the label.
    const std::size_t letters = run_length(t, j, letter);
    if (letters > kMostMisreadFigures || !digit_label(head)) return false;
    const std::u32string_view figures =
        j + letters < t.size() ? t.substr(j + letters) : after;
    return figures.size() >= kMinValueDigits && text::is_digit(figures);
  }
  if (!text::is_upper_char(first) || !text::is_alpha(first)) return false;
  if (run_length(t, j, letter) < kMinValueLetters) return false;
  if (known_label(head, before)) return true;
  return std::all_of(head.begin(), head.end(), is_greek) && is_greek(first);
}

// The characters the engine reads a row of dots as: full stops, a middle
// dot, a guillemet, and thin or round small letters without accents.
bool leader_character(char32_t c) {
  static constexpr std::u32string_view kLeader =
      U".\u00B7\u2026\u00AB\u00BB"  // full stop, middle dot, ellipsis, guillemets
      U"\u03B9\u03BD\u03C9\u03BA\u03BF\u03B5\u03C5\u03C3"  // ι ν ω κ ο ε υ σ
      U"eoscrtuina";
  return kLeader.find(c) != std::u32string_view::npos;
}

// Fewest characters of a leader read as letters, and most different ones.
constexpr std::size_t kMinLeaderLength = 8;
constexpr std::size_t kMostLeaderCharacters = 6;
// The share of the word that its most frequent character at least takes.
constexpr std::size_t kLeaderShareNumerator = 2;
constexpr std::size_t kLeaderShareDenominator = 5;
// Most characters of a piece of a leader between two leaders.
constexpr std::size_t kMostLeaderPiece = 3;

bool leader_piece(const std::u32string& t) {
  return !t.empty() && t.size() <= kMostLeaderPiece &&
         std::all_of(t.begin(), t.end(), leader_character);
}

// A whole date as a cell prints it: two figures, two, four, parted by one
// of "/", "." or "-" used twice.
constexpr std::u32string_view kWholeDate = U"dd/mm/yyyy";
bool whole_date(std::u32string_view t) {
  if (t.size() != kWholeDate.size()) return false;
  const char32_t sep = t[2];
  if ((sep != U'/' && sep != U'.' && sep != U'-') || t[5] != sep) return false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (i != 2 && i != 5 && !text::is_digit(t[i])) return false;
  }
  return true;
}

}  // namespace

bool leader_read_as_letters(std::u32string_view text) {
  if (text.size() < kMinLeaderLength) return false;
  if (!std::all_of(text.begin(), text.end(), leader_character)) return false;
  if (std::all_of(text.begin(), text.end(), [](char32_t c) { return c == U'.'; })) return false;
  if (text.find(U"...") != std::u32string_view::npos) return true;
  // A row of dots is read as a few letters, one of them again and again.
  std::u32string seen;
  std::size_t most = 0;
  for (const char32_t c : text) {
    if (seen.find(c) == std::u32string::npos) seen.push_back(c);
    most = std::max(most, static_cast<std::size_t>(std::count(text.begin(), text.end(), c)));
  }
  return seen.size() <= kMostLeaderCharacters && most * kLeaderShareDenominator >= text.size() * kLeaderShareNumerator;
}

std::vector<OcrWord> with_leaders_as_dots(std::vector<OcrWord> words) {
  std::vector<bool> leader(words.size(), false);
  for (std::size_t k = 0; k < words.size(); ++k) {
    leader[k] = leader_read_as_letters(text::to_u32(words[k].text));
  }
  // Short pieces between two leaders of their line are the leader's too.
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (leader[k] || !leader_piece(text::to_u32(words[k].text))) continue;
    std::size_t a = k;
    while (a > 0 && words[a - 1].line_key == words[k].line_key && !leader[a - 1] &&
           leader_piece(text::to_u32(words[a - 1].text))) {
      --a;
    }
    std::size_t b = k;
    while (b + 1 < words.size() && words[b + 1].line_key == words[k].line_key && !leader[b + 1] &&
           leader_piece(text::to_u32(words[b + 1].text))) {
      ++b;
    }
    const bool before = a > 0 && leader[a - 1] && words[a - 1].line_key == words[k].line_key;
    const bool after =
        b + 1 < words.size() && leader[b + 1] && words[b + 1].line_key == words[k].line_key;
    if (before && after) {
      for (std::size_t i = a; i <= b; ++i) leader[i] = true;
    }
  }
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (!leader[k]) continue;
    words[k].text = std::string(text::to_u32(words[k].text).size(), '.');
  }
  return words;
}

std::optional<std::size_t> glued_value_start(std::u32string_view text, std::u32string_view before,
                                             std::u32string_view after) {
  if (text.size() == 1 + kWholeDate.size() && !text::is_digit(text[0]) && whole_date(text.substr(1))) {
    return 1;
  }
  for (std::size_t j = 1; j < text.size(); ++j) {
    if (joins_at(text, j, before, after)) return j;
  }
  return std::nullopt;
}

std::vector<OcrWord> split_glued_label_words(std::span<const OcrWord> words) {
  std::vector<OcrWord> out;
  out.reserve(words.size());
  for (std::size_t k = 0; k < words.size(); ++k) {
    const OcrWord& w = words[k];
    const std::u32string t = text::to_u32(w.text);
    std::u32string before;
    std::u32string after;
    if (k > 0 && words[k - 1].line_key == w.line_key) before = text::to_u32(words[k - 1].text);
    if (k + 1 < words.size() && words[k + 1].line_key == w.line_key) {
      after = text::to_u32(words[k + 1].text);
    }
    const std::optional<std::size_t> cut = glued_value_start(t, before, after);
    if (!cut) {
      out.push_back(w);
      continue;
    }
    OcrWord label = glued_word_part(w, t, 0, *cut);
    OcrWord value = glued_word_part(w, t, *cut, t.size());
    value.glued_label =
        Box{label.left, label.top, label.left + label.width, label.top + label.height};
    out.push_back(std::move(label));
    out.push_back(std::move(value));
  }
  return out;
}

OcrWord glued_word_part(const OcrWord& w, const std::u32string& t, std::size_t from,
                        std::size_t to) {
  OcrWord part = w;
  part.text = text::to_utf8(std::u32string_view(t).substr(from, to - from));
  part.edge_before = from == 0 ? w.edge_before : false;
  if (w.glyphs.size() == t.size()) {
    double x0 = w.glyphs[from].x0;
    double x1 = w.glyphs[from].x1;
    for (std::size_t i = from; i < to; ++i) {
      x0 = std::min(x0, w.glyphs[i].x0);
      x1 = std::max(x1, w.glyphs[i].x1);
    }
    part.left = x0;
    part.width = x1 - x0;
    part.glyphs.assign(w.glyphs.begin() + static_cast<std::ptrdiff_t>(from),
                       w.glyphs.begin() + static_cast<std::ptrdiff_t>(to));
  } else {
    const double per = w.width / static_cast<double>(t.size());
    part.left = w.left + per * static_cast<double>(from);
    part.width = per * static_cast<double>(to - from);
    part.glyphs.clear();
  }
  return part;
}

void cover_glued_labels(std::vector<OcrFinding>& found, std::span<const OcrWord> words) {
  std::vector<const OcrWord*> values;
  for (const OcrWord& w : words) {
    if (w.glued_label && w.width > 0 && w.height > 0) values.push_back(&w);
  }
  if (values.empty()) return;
  // A box begins on a value part when it overlaps the part over most of
  // its height and its left edge lies within a third of the line's height
  // of the part's left (a finding's box is padded, or narrowed to its
  // symbols).
  const auto widened = [&](Box& b) {
    bool changed = false;
    for (const OcrWord* w : values) {
      const Box& label = *w->glued_label;
      const double reach = w->height / 3;
      const double overlap = std::min(b.y1, w->top + w->height) - std::max(b.y0, w->top);
      if (overlap < 0.5 * w->height || b.x1 <= w->left + reach) continue;
      if (std::abs(b.x0 - w->left) > reach || b.x0 <= label.x0) continue;
      const double pad = std::max(0.0, w->left - b.x0);
      b.x0 = label.x0 - pad;
      b.y0 = std::min(b.y0, label.y0 - pad);
      b.y1 = std::max(b.y1, label.y1 + pad);
      changed = true;
    }
    return changed;
  };
  for (OcrFinding& f : found) {
    widened(f.box);
    for (Box& part : f.box_parts) {
      if (!widened(part)) continue;
      f.box = Box{std::min(f.box.x0, part.x0), std::min(f.box.y0, part.y0),
                  std::max(f.box.x1, part.x1), std::max(f.box.y1, part.y1)};
    }
  }
}

}  // namespace quorvel
