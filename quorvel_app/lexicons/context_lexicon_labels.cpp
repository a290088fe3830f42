// Strong labels at the head of a line, spans under negative labels, row
// adjacency and the field windows and structured candidates built on them.
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "lexicons/ner_detect.h"

namespace quorvel {

namespace {

// Characters a label text is looked at: the list number and the first 192
// characters after it.
constexpr std::size_t kLabelWindow = 192;
// The longest value a structured field holds, also when joined over two rows.
constexpr std::size_t kMaxFieldValue = 100;

// Spaces and tabs, then optionally a list number of one or two ASCII digits
// and "." or ")" with more spaces and tabs: "  12) ΑΦΜ" but not "123. ΑΦΜ".
const Regex& numbering_re() {
  static const Regex re("^[ \\t]*(?:[0-9]{1,2}[.)][ \\t]*)?");
  return re;
}

// A colon-type separator (colon, equals sign, fullwidth colon, semicolon,
// fullwidth semicolon, Greek question mark), which takes no white space, or
// one dash (hyphen-minus, hyphen, non-breaking hyphen, figure dash, en dash,
// em dash, minus sign) with the white space on both sides, or a dotted
// leader (three full stops or more, or ellipses) with the white space on
// both sides, as a word processor fills a tab up to the value's stop
// ("Όνομα .......... ΦΙΛΙΠΠΟΣ").
const Regex& label_separator_re() {
  static const Regex re(
      "[:=\\x{ff1a};\\x{ff1b}\\x{37e}]|\\s*[-\\x{2010}\\x{2011}\\x{2012}\\x{2013}\\x{2014}\\x{2212}"
      "]\\s*|\\s*(?:\\.{3,}|\\x{2026})[.\\x{2026}]*\\s*");
  return re;
}

// One dash between two words with blanks on both sides ("Οδός - αριθμός"),
// as a form sets the two words of one label apart. Group 1 the dash.
const Regex& spaced_dash_re() {
  static const Regex re(
      "(?<=\\w)\\s+([-\\x{2010}\\x{2011}\\x{2012}\\x{2013}\\x{2014}\\x{2212}])\\s+(?=\\w)");
  return re;
}

const Regex& whitespace_run_re() {
  static const Regex re("\\s+");
  return re;
}

// Two forms of one label: "ΑΦΜ / Tax ID", "ΑΦΜ | Tax ID" (group 2) or
// "ΑΦΜ (Tax ID)" (group 3).
const Regex& bilingual_re() {
  static const Regex re("(.+?)\\s*(?:[/|]\\s*(.+)|\\(([^()]*)\\))");
  return re;
}

// A tail that is nothing but one web address.
const Regex& url_re() {
  static const Regex re("\\s*https?://[^\\s]{1,180}\\s*");
  return re;
}

LabelRecordPtr indexed(std::u32string_view value) {
  const LabelIndex& index = label_index();
  const auto it = index.find(normalize_label(value));
  return it == index.end() ? nullptr : it->second;
}

bool blank(std::u32string_view s) { return text::strip(s).empty(); }

// The fewest letters of an alias that near_label lets lie a letter off:
// shorter ones ("ΑΦΜ", "Οδός") are one letter from too many other words.
constexpr std::size_t kLeastNearLabel = 5;

// Two texts one letter apart: one changed, added or dropped.
bool one_letter_apart(std::u32string_view a, std::u32string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && a[i] == b[i]) ++i;
  if (i == a.size()) return a.size() != b.size();
  const std::size_t skip = a.size() == b.size() ? 1 : 0;
  return a.substr(i + skip) == b.substr(i + 1);
}

// One line of a text split after every line boundary: LF, CR, CR LF, VT, FF,
// FS, GS, RS, NEL, LINE SEPARATOR, PARAGRAPH SEPARATOR.
struct RawLine {
  std::size_t offset = 0;       // of the raw line in the text
  std::u32string_view raw;      // with its terminator
  std::u32string_view content;  // without trailing CR and LF
};

bool line_boundary(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x1C || c == 0x1D ||
         c == 0x1E || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::vector<RawLine> raw_lines(std::u32string_view text) {
  std::vector<RawLine> lines;
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t i = begin;
    while (i < text.size() && !line_boundary(text[i])) ++i;
    if (i < text.size()) {
      if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      ++i;
    }
    RawLine line;
    line.offset = begin;
    line.raw = text.substr(begin, i - begin);
    std::u32string_view content = line.raw;
    while (!content.empty() && (content.back() == U'\r' || content.back() == U'\n')) {
      content.remove_suffix(1);
    }
    line.content = content;
    lines.push_back(line);
    begin = i;
  }
  return lines;
}

// The word with each small "v" read as itself or as a "u", and each small
// "l" as itself or as a capital "I": OCR reads a heading's small upsilon
// "v" as often as its small nu, and a stroke of its capital Π a small "l"
// ("Tlatpwvvpo" for "Πατρώνυμο"). The word itself first; a word of more
// than four such letters is read as it stands only.
std::vector<std::u32string> stroke_variants(std::u32string_view word) {
  std::vector<std::u32string> out = {std::u32string(word)};
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == U'v' || word[i] == U'l') at.push_back(i);
  }
  if (at.empty() || at.size() > 4) return out;
  for (std::size_t mask = 1; mask < (std::size_t{1} << at.size()); ++mask) {
    std::u32string variant(word);
    for (std::size_t k = 0; k < at.size(); ++k) {
      if ((mask >> k) & 1U) variant[at[k]] = word[at[k]] == U'v' ? U'u' : U'I';
    }
    out.push_back(std::move(variant));
  }
  return out;
}

}  // namespace

// ---------------------------------------------------------------- strong labels

LabelRecordPtr label_record(std::u32string_view value) {
  if (LabelRecordPtr direct = indexed(value)) return direct;
  // Two words of a label a spaced dash apart are the label of the two
  // joined by the dash ("Οδός - αριθμός" as "Οδός-Αριθμός").
  const std::u32string closed =
      spaced_dash_re().sub(value, [](const Match& m) { return std::u32string(m.group(1)); });
  if (closed.size() != value.size()) {
    if (LabelRecordPtr joined = indexed(closed)) return joined;
  }
  const std::optional<Match> m = bilingual_re().fullmatch(text::strip(value));
  if (!m) return nullptr;
  const LabelRecordPtr left = indexed(m->group(1));
  if (!left) return nullptr;
  const LabelRecordPtr right =
      m->matched(2) && !m->group(2).empty() ? indexed(m->group(2)) : indexed(m->group(3));
  if (right && right->id == left->id) return left;
  return nullptr;
}

LabelRecordPtr label_record(std::string_view utf8) {
  return label_record(std::u32string_view(text::to_u32(utf8)));
}

bool near_label(std::u32string_view word) {
  if (label_record(word) != nullptr) return true;
  std::vector<std::u32string> keys = {normalize_label(word)};
  for (const std::u32string& variant : stroke_variants(word)) {
    for (const std::u32string& reading : greek_look_alike_readings(variant)) {
      keys.push_back(normalize_label(reading));
    }
  }
  for (const std::u32string& key : keys) {
    if (key.size() < kLeastNearLabel - 1 || key.find(U' ') != std::u32string::npos ||
        known_given(key)) {
      continue;
    }
    for (const auto& [alias, record] : label_index()) {
      if (alias.size() >= kLeastNearLabel && alias.find(U' ') == std::u32string::npos &&
          one_letter_apart(key, alias)) {
        return true;
      }
    }
  }
  return false;
}

bool near_non_name_word(std::u32string_view word) {
  if (!std::any_of(word.begin(), word.end(), [](char32_t c) { return c < 0x80 && text::is_alpha(c); }))
    return false;
  // Each small "u" also as the "μ" and each small "o" also as the "ω"
  // whose shapes OCR gives them ("Enovupia" for "Επωνυμία"), at most four
  // of each.
  const auto also_as = [](const std::vector<std::u32string>& words, char32_t latin,
                          char32_t greek) {
    std::vector<std::u32string> out;
    for (const std::u32string& w : words) {
      out.push_back(w);
      std::vector<std::size_t> at;
      for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == latin) at.push_back(i);
      }
      if (at.empty() || at.size() > 4) continue;
      for (std::size_t mask = 1; mask < (std::size_t{1} << at.size()); ++mask) {
        std::u32string variant(w);
        for (std::size_t k = 0; k < at.size(); ++k) {
          if ((mask >> k) & 1U) variant[at[k]] = greek;
        }
        out.push_back(std::move(variant));
      }
    }
    return out;
  };
  const std::vector<std::u32string> mu_variants =
      also_as(also_as({std::u32string(word)}, U'u', U'μ'), U'o', U'ω');
  std::vector<std::u32string> keys;
  for (const std::u32string& mu : mu_variants) {
    for (const std::u32string& variant : stroke_variants(mu)) {
      for (const std::u32string& reading : greek_look_alike_readings(variant)) {
        if (!known_given(reading)) keys.push_back(normalize_word(reading));
      }
    }
    for (const std::u32string& reading : greek_name_readings(mu)) {
      if (!known_given(reading)) keys.push_back(normalize_word(reading));
    }
  }
  const std::unordered_set<std::u32string>& words = greek_non_name_words();
  for (const std::u32string& key : keys) {
    if (key.size() < kLeastNearLabel - 1) continue;
    if (words.contains(key)) return true;
    for (const std::u32string& w : words) {
      if (w.size() >= kLeastNearLabel && one_letter_apart(key, w)) return true;
    }
  }
  return false;
}

namespace {

// The record of a label text that OCR read with one letter doubled or lost
// in one word ("Όνομα πατέερα" for "Όνομα Πατέρα"): the text and an alias
// hold the same words but one, an alias word of at least kLeastNearLabel
// letters, which the read has one letter more or less; null when no alias
// or aliases of two records are that near. A lone word that is a known
// given name is none ("Πατρός", "Πέτρος").
LabelRecordPtr misread_label_record(std::u32string_view value) {
  const std::u32string key = normalize_label(value);
  if (key.size() < kLeastNearLabel - 1) return nullptr;
  if (key.find(U' ') == std::u32string::npos && known_given(std::u32string_view(key))) {
    return nullptr;
  }
  LabelRecordPtr found;
  for (const auto& [alias, record] : label_index()) {
    if (alias.size() != key.size() + 1 && alias.size() + 1 != key.size()) continue;
    if (!one_letter_apart(key, alias)) continue;
    // The letter one text has over the other, and the alias word it falls
    // in: a blank more or less joins or parts words, no misread letter.
    const std::u32string& longer = alias.size() > key.size() ? alias : key;
    const std::u32string_view shorter = alias.size() > key.size() ? std::u32string_view(key)
                                                                  : std::u32string_view(alias);
    std::size_t at = 0;
    while (at < shorter.size() && shorter[at] == longer[at]) ++at;
    if (longer[at] == U' ') continue;
    std::size_t in_alias = std::min(at, alias.size() - 1);
    if (alias[in_alias] == U' ') --in_alias;
    const std::size_t word_start = alias.rfind(U' ', in_alias);
    const std::size_t first = word_start == std::u32string::npos ? 0 : word_start + 1;
    const std::size_t last = std::min(alias.find(U' ', in_alias), alias.size());
    if (last - first < kLeastNearLabel) continue;
    if (found && found->id != record->id) return nullptr;
    found = record;
  }
  return found;
}

}  // namespace

std::optional<LabelPrefix> strong_label_prefix(std::u32string_view line) {
  const std::size_t numbered = static_cast<std::size_t>(numbering_re().match(line)->end());
  const std::u32string_view rest = line.substr(numbered);
  const std::u32string_view prefix = rest.substr(0, std::min(rest.size(), kLabelWindow));

  // A label before a separator; the separator vouches for a label read
  // with a letter doubled or lost.
  const std::vector<Match> separators = label_separator_re().finditer(prefix);
  for (const Match& sep : separators) {
    if (LabelRecordPtr record =
            label_record(prefix.substr(0, static_cast<std::size_t>(sep.start())))) {
      return LabelPrefix{std::move(record), numbered + static_cast<std::size_t>(sep.end())};
    }
  }
  for (const Match& sep : separators) {
    if (LabelRecordPtr record =
            misread_label_record(prefix.substr(0, static_cast<std::size_t>(sep.start())))) {
      return LabelPrefix{std::move(record), numbered + static_cast<std::size_t>(sep.end())};
    }
  }
  // A label that fills the rest of the line.
  if (rest.size() <= kLabelWindow) {
    if (LabelRecordPtr record = label_record(text::rstrip(rest))) {
      return LabelPrefix{std::move(record), line.size()};
    }
  }
  // A label before white space, only where no negative label speaks.
  if (blocked_line(line, "IDENTIFIER") || blocked_line(line, "NAME")) return std::nullopt;
  const std::vector<Match> runs = whitespace_run_re().finditer(prefix);
  for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
    const std::size_t label_end = numbered + static_cast<std::size_t>(run->start());
    const std::size_t value_start = numbered + static_cast<std::size_t>(run->end());
    LabelRecordPtr record = label_record(line.substr(numbered, label_end - numbered));
    if (!record || !record->type) continue;
    if (*record->type == "NAME" && !valid_name_field(text::strip(line.substr(value_start))))
      continue;
    return LabelPrefix{std::move(record), value_start};
  }
  return std::nullopt;
}

// ---------------------------------------------------------------- spans under negative labels

bool blocked_span(std::u32string_view text, std::size_t start, std::size_t end,
                  std::string_view kind) {
  start = std::min(start, text.size());
  end = std::min(std::max(end, start), text.size());
  const std::size_t before = start == 0 ? std::u32string_view::npos : text.rfind(U'\n', start - 1);
  const std::size_t line_start = before == std::u32string_view::npos ? 0 : before + 1;
  const std::size_t line_end = text.find(U'\n', end);

  std::u32string_view previous;
  if (line_start > 0) {
    // The line feed ending the line above sits at line_start - 1.
    const std::size_t above =
        line_start >= 2 ? text.rfind(U'\n', line_start - 2) : std::u32string_view::npos;
    const std::size_t previous_start = above == std::u32string_view::npos ? 0 : above + 1;
    previous = text.substr(previous_start, line_start - previous_start);
    while (!previous.empty() && (previous.back() == U'\r' || previous.back() == U'\n')) {
      previous.remove_suffix(1);
    }
  }
  const std::u32string_view line = line_end == std::u32string_view::npos
                                       ? text.substr(line_start)
                                       : text.substr(line_start, line_end - line_start);
  if (blocked_line(line, kind)) return true;
  return anti_label_only(previous, kind) && !strong_label_prefix(line).has_value();
}

// ---------------------------------------------------------------- rows and windows

bool adjacent_field_line(const LineBox& current, const LineBox& following) {
  return adjacent_field_line(current, following, following[3] - following[1]);
}

bool adjacent_field_line(const LineBox& current, const LineBox& following,
                         double following_height) {
  const auto& [left, top, right, bottom] = current;
  const auto& [x, y, r, b] = following;
  const double h = bottom - top;
  if (!(h > 0)) return false;
  if (!(b > y)) return false;
  const double gap = y - bottom;
  if (!(gap >= 0 && gap <= 1.25 * h)) return false;
  const bool starts_within = left - h <= x && x <= right + h;
  const bool ends_with_it = std::fabs(r - right) <= h;
  if (!(starts_within || ends_with_it)) return false;
  if (!(r > left)) return false;
  return std::min(b - y, following_height) <= 1.8 * h;
}

bool adjacent_context_line(const ContextLine& current, const ContextLine& following) {
  if (current.block != following.block) return false;
  if (!current.box && !following.box) return true;
  if (!current.box || !following.box) return false;
  const LineBox& box = *following.box;
  return adjacent_field_line(*current.box, box, following.height.value_or(box[3] - box[1]));
}

std::span<const ContextLine> bounded_field_lines(std::span<const ContextLine> lines,
                                                 std::size_t start) {
  if (start >= lines.size()) throw std::out_of_range("bounded_field_lines: no line at that index");
  const ContextLine& first = lines[start];
  std::size_t limit = 2;
  if (const std::optional<LabelPrefix> hit = strong_label_prefix(first.text)) {
    const LabelRecord& record = *hit->record;
    const bool value_below = blank(std::u32string_view(first.text).substr(hit->value_start)) &&
                             record.associates("continuation");
    if (record.supporting_url || value_below) limit = 3;
  }
  std::size_t count = 1;
  for (std::size_t i = start + 1; i < lines.size() && i < start + limit; ++i) {
    const ContextLine& following = lines[i];
    if (strong_label_prefix(following.text)) break;
    if (blocked_line(std::u32string_view(following.text), "IDENTIFIER")) break;
    if (!adjacent_context_line(lines[i - 1], following)) break;
    ++count;
  }
  return lines.subspan(start, count);
}

// ---------------------------------------------------------------- structured candidates

void structured_candidates(std::u32string_view text, bool first_line_only,
                           const std::function<bool(const StructuredCandidate&)>& visit) {
  const std::vector<RawLine> lines = raw_lines(text);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (first_line_only && i > 0) return;
    const RawLine& current = lines[i];
    const std::u32string_view line = current.content;
    const std::optional<LabelPrefix> hit = strong_label_prefix(line);
    if (!hit) continue;
    const LabelPrefix& label = *hit;
    const LabelRecord& record = *label.record;

    const std::size_t inline_offset = current.offset + label.value_start;
    std::u32string_view tail = line.substr(label.value_start);
    std::size_t value_offset = inline_offset;
    if (record.supporting_url && url_re().fullmatch(tail)) tail = {};
    if (blank(tail) && i + 1 < lines.size() && record.associates("next_line")) {
      tail = lines[i + 1].content;
      value_offset = current.offset + current.raw.size();
      if (strong_label_prefix(tail) || blocked_line(tail)) tail = {};
    }
    const bool from_next_line = value_offset != inline_offset;

    const std::u32string_view stripped = text::strip(tail);
    if (stripped.empty() || stripped.size() > kMaxFieldValue) continue;
    if (!record.associates("inline") && !from_next_line) continue;
    const std::string_view kind = record.type && !record.type->empty()
                                      ? std::string_view(*record.type)
                                      : std::string_view("IDENTIFIER");
    if (blocked_line(line, kind)) continue;

    const std::size_t begin = value_offset + (tail.size() - text::lstrip(tail).size());
    const StructuredCandidate value{
        label.record,
        ContextField{record.type, std::u32string(stripped), begin, begin + stripped.size()}};
    if (!visit(value)) return;

    // The same value continued on the row below its own.
    const std::size_t next_value_line = from_next_line ? i + 2 : i + 1;
    if (next_value_line >= lines.size() || !record.associates("continuation")) continue;
    const std::u32string_view below = lines[next_value_line].content;
    if (blank(below) || strong_label_prefix(below) || blocked_line(below, "IDENTIFIER")) continue;
    const std::size_t finish = lines[next_value_line].offset + text::rstrip(below).size();
    const std::u32string_view joined = text.substr(begin, finish - begin);
    if (joined.size() > kMaxFieldValue) continue;
    const StructuredCandidate continued{
        label.record, ContextField{record.type, std::u32string(joined), begin, finish}};
    if (!visit(continued)) return;
  }
}

std::vector<StructuredCandidate> structured_candidates(std::u32string_view text,
                                                       bool first_line_only) {
  std::vector<StructuredCandidate> out;
  structured_candidates(text, first_line_only, [&out](const StructuredCandidate& c) {
    out.push_back(c);
    return true;
  });
  return out;
}

}  // namespace quorvel
