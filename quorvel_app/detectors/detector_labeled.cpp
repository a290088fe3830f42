#include "detectors/detector_labeled.h"

#include <algorithm>
#include <unordered_set>

#include "base/cell_edges.h"
#include "base/text.h"
#include "detectors/context_fields.h"
#include "lexicons/context_lexicon.h"

namespace quorvel {
namespace {

// Whether `cell` opens with a label of the lexicon, of one or two words: the
// next column's caption.
bool opens_with_label(std::u32string_view cell) {
  const std::vector<std::u32string> words = text::split(cell.substr(0, cell.find(CELL_EDGE)));
  if (words.empty()) return false;
  if (words.size() >= 2 && label_record(std::u32string_view(words[0] + U" " + words[1])) != nullptr) {
    return true;
  }
  return label_record(std::u32string_view(words[0])) != nullptr;
}

// The first verbatim occurrence of the first keyword that occurs.
std::optional<std::size_t> verbatim_label_pos(std::u32string_view lowered,
                                              const std::vector<std::u32string>& keywords) {
  for (const std::u32string& keyword : keywords) {
    const std::size_t at = lowered.find(keyword);
    if (at != std::u32string_view::npos) return at;
  }
  return std::nullopt;
}

// Where the pattern's label stands in `line`, verbatim or with its dots
// left out.
std::optional<std::size_t> text_label_pos(std::u32string_view line, const LabeledPattern& pattern);

std::vector<LabeledMatch> value_matches(const std::vector<Match>& matches) {
  std::vector<LabeledMatch> out;
  for (const Match& m : matches) {
    out.push_back({m.group("value"), m.start("value"), m.end("value"), std::nullopt, std::nullopt});
  }
  return out;
}

}  // namespace

std::optional<std::size_t> address_label_pos(
    std::u32string_view line, const LabeledPattern& pattern,
    const std::function<std::optional<std::size_t>(std::size_t)>& find_from) {
  std::optional<std::size_t> label = find_from(0);
  if (&pattern != &DIR_ADDRESS_PATTERN()) return label;
  // A directorate's name ("Διεύθυνση Προσωπικού") is no label: a later
  // occurrence on the line may still be one.
  while (label && context_fields::names_a_service(line, *label)) label = find_from(*label + 1);
  return label;
}

namespace {

std::optional<std::size_t> text_label_pos(std::u32string_view line, const LabeledPattern& pattern) {
  const std::u32string lowered = lower_same_length(line);
  return address_label_pos(line, pattern, [&](std::size_t from) -> std::optional<std::size_t> {
    const std::u32string_view rest = std::u32string_view(lowered).substr(from);
    std::optional<std::size_t> at = verbatim_label_pos(rest, pattern.label_keywords);
    if (!at) at = dot_insensitive_label_pos(rest, pattern.label_keywords);
    if (at) *at += from;
    return at;
  });
}

// Where the label word that starts at `at` ends on `line`, with the blanks,
// colons and full stops after it.
std::ptrdiff_t label_word_end(std::u32string_view line, std::size_t at) {
  std::size_t k = at;
  while (k < line.size() && text::is_alnum(line[k])) ++k;
  while (k < line.size() && (text::is_space(line[k]) || line[k] == U':' || line[k] == U'.')) ++k;
  return static_cast<std::ptrdiff_t>(k);
}

// Whether the text before `at` on `line` ends with a colon and blanks.
bool after_colon(std::u32string_view line, std::ptrdiff_t at) {
  std::size_t k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(at, 0));
  while (k > 0 && text::is_space(line[k - 1])) --k;
  return k > 0 && line[k - 1] == U':';
}

}  // namespace

std::u32string lower_same_length(std::u32string_view line) {
  std::u32string whole = text::lower(line);
  if (whole.size() == line.size()) return whole;
  // Lower the runs between expanding characters, keep those as they are.
  std::u32string out;
  out.reserve(line.size());
  std::size_t run_start = 0;
  auto flush = [&](std::size_t end) {
    if (end > run_start) out += text::lower(line.substr(run_start, end - run_start));
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (text::lower(line.substr(i, 1)).size() != 1) {
      flush(i);
      out.push_back(line[i]);
      run_start = i + 1;
    }
  }
  flush(line.size());
  return out;
}

std::optional<std::size_t> dot_insensitive_label_pos(std::u32string_view lowered,
                                                     const std::vector<std::u32string>& keywords) {
  const std::u32string folded = accent_fold(lowered);
  std::u32string stripped;
  std::vector<std::size_t> index;
  stripped.reserve(folded.size());
  index.reserve(folded.size());
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] == U'.') continue;
    stripped.push_back(folded[i]);
    index.push_back(i);
  }
  for (const std::u32string& keyword : keywords) {
    const std::size_t at = stripped.find(accent_fold(keyword));
    if (at != std::u32string::npos && at < index.size()) return index[at];
  }
  return std::nullopt;
}

std::vector<LabeledMatch> find_labeled_in_line(std::u32string_view line,
                                               const LabeledPattern& pattern) {
  if (&pattern == &BIRTH_DATE_PATTERN()) {
    std::vector<LabeledMatch> out;
    for (const auto& b : context_fields::birth_matches(line)) {
      out.push_back({b.value, static_cast<std::ptrdiff_t>(b.value_start),
                     static_cast<std::ptrdiff_t>(b.value_end), std::nullopt, std::nullopt});
    }
    return out;
  }
  if (&pattern == &GAK_EAK_PATTERN()) return value_matches(context_fields::case_matches(line));
  if (&pattern == &POSTAL_CODE_PATTERN()) {
    return value_matches(context_fields::postal_matches(line, false));
  }

  const std::optional<std::size_t> label = text_label_pos(line, pattern);
  if (!label) return {};

  // The search starts at the label but sees the line before it, so that a
  // value's own start ("(?<!\w)οδός") is judged in the whole line: a label
  // found inside a longer word ("Περίοδος") opens no value there.
  const std::size_t base = pattern.label_must_precede ? *label : 0;
  std::vector<LabeledMatch> out;
  for (const Match& m : pattern.value_re->finditer(line, base)) {
    if (&pattern == &DIR_ADDRESS_PATTERN() && context_fields::dated_or_numbered(m.group())) continue;
    out.push_back({std::u32string(text::strip(m.group())), m.start(), m.end(), std::nullopt,
                   std::nullopt});
  }
  return out;
}

bool line_has_label(std::u32string_view line, const LabeledPattern& pattern) {
  return text_label_pos(line, pattern).has_value();
}

std::u32string_view labeled_join_continuation(std::u32string_view next_line) {
  std::size_t comma = next_line.find(U',');
  // A comma between figures is a number's own ("280,00"): the value that
  // borrows the line sees the whole number, not its head.
  while (comma != std::u32string_view::npos && comma > 0 && comma + 1 < next_line.size() &&
         text::is_ascii_digit(next_line[comma - 1]) && text::is_ascii_digit(next_line[comma + 1])) {
    comma = next_line.find(U',', comma + 1);
  }
  return comma == std::u32string_view::npos ? next_line : next_line.substr(0, comma);
}

std::vector<std::u32string> find_labeled(std::u32string_view text, const LabeledPattern& pattern) {
  const std::vector<std::u32string> lines = text::splitlines(text);
  std::vector<std::u32string> values;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::vector<LabeledMatch> matches = find_labeled_in_line(lines[i], pattern);
    // An address caption is a label, never the address: a caption read
    // across two columns, the next column's caption after the gap
    // ("ΔΙΕΥΘΥΝΣΗ ΑΛΛΗΛΟΓΡΑΦΙΑΣ\tΑΡΙΘΜΟΣ ΠΑΡΟΧΗΣ 04"), ends at the gap, and
    // nothing that starts within it is the street; a value in the cell after
    // the caption's ("Διεύθυνση\tΣταδίου 5") is.
    if (&pattern == &DIR_ADDRESS_PATTERN() && !matches.empty()) {
      if (const std::optional<std::size_t> at = text_label_pos(lines[i], pattern)) {
        const std::size_t gap = lines[i].find(CELL_EDGE, *at);
        const std::u32string_view own_cell = std::u32string_view(lines[i]).substr(0, gap);
        if (gap != std::u32string::npos && context_fields::ends_with_address_label(own_cell) &&
            opens_with_label(std::u32string_view(lines[i]).substr(gap + 1))) {
          std::erase_if(matches, [&](const LabeledMatch& m) {
            return m.start < static_cast<std::ptrdiff_t>(gap);
          });
        }
      }
    }
    if (matches.empty() && i + 1 < lines.size() && line_has_label(lines[i], pattern)) {
      const std::u32string_view borrowed = labeled_join_continuation(lines[i + 1]);
      if (!borrowed.empty()) {
        std::u32string joined = lines[i] + U" ";
        joined += borrowed;
        matches = find_labeled_in_line(joined, pattern);
        // A label that needs no place before its value still takes from the
        // next line only a value that runs on to it: the label ends the line,
        // or the line break falls inside the value.
        const auto line_end = static_cast<std::ptrdiff_t>(lines[i].size());
        if (!pattern.label_must_precede) {
          std::erase_if(matches, [&](const LabeledMatch& m) { return m.end <= line_end; });
        }
        // An address label's street runs on over the break only from right
        // after the label or the colon that ends it: words further along its
        // line are other cells (a header row's last headings over the next
        // row's serial number), and a value of the next line opens that line.
        // A caption that is all its line holds ("ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ" over
        // "Αιγαίου Πελάγους 19") stands over its value: the street is the next
        // line's opening alone, none of the caption's words with it. A caption
        // read across two columns ends at the column's gap: the next column's
        // caption or figures after it are no street.
        if (&pattern == &DIR_ADDRESS_PATTERN()) {
          const std::size_t label_at = *text_label_pos(lines[i], pattern);
          const std::ptrdiff_t after = label_word_end(lines[i], label_at);
          const std::u32string_view own_cell =
              std::u32string_view(lines[i]).substr(0, lines[i].find(CELL_EDGE, label_at));
          const bool caption = context_fields::ends_with_address_label(own_cell);
          std::erase_if(matches, [&](const LabeledMatch& m) {
            return m.start < line_end &&
                   (caption || (m.start > after && !after_colon(lines[i], m.start)));
          });
          if (caption && matches.empty()) {
            const auto opens = static_cast<std::size_t>(line_end + 1);
            const std::size_t street = joined.find_first_not_of(U" \t", opens);
            for (const Match& m : pattern.value_re->finditer(joined, opens)) {
              if (static_cast<std::size_t>(m.start()) != street) continue;
              if (context_fields::month_dated(m.group())) continue;
              matches.push_back({std::u32string(text::strip(m.group())), m.start(), m.end(),
                                 std::nullopt, std::nullopt});
            }
          }
        }
      }
    }
    for (LabeledMatch& m : matches) values.push_back(std::move(m.text));
  }
  return distinct(values);
}

std::vector<std::u32string> distinct(const std::vector<std::u32string>& values) {
  std::vector<std::u32string> out;
  std::unordered_set<std::u32string> seen;
  for (const std::u32string& v : values) {
    if (seen.insert(v).second) out.push_back(v);
  }
  return out;
}

}  // namespace quorvel
