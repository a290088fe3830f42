#include "detectors/letter_addresses.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "base/text.h"
#include "detectors/context_fields.h"
#include "lexicons/towns.h"

namespace quorvel::context_fields {
namespace {

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

}  // namespace

const Regex& TOWN_ADDRESS_RE() {
  static const Regex re(cat({"(?<![\\w.])(?P<street>[", CAPITALS, "][", LETTERS, "-]{2,39}(?:", H,
                             "+", ADDRESS_COMPONENT(), "){0,3}", HOUSE_SEPARATOR(),
                             "[0-9]{1,3}[Α-Ωα-ω]?)(?![\\w/])", H, "*,", H, "*(?P<town>", WORD(),
                             ")(?:", H, "+(?P<rest>", WORD(), "))?(?!\\w)(?:", H,
                             "+(?P<value>[1-8][0-9]{2} ?[0-9]{2})(?![0-9]|[.,][0-9]))?"}));
  return re;
}

const Regex& LETTER_BLOCK_LABEL_RE() {
  static const Regex re(
      cat({"^", H, "*(?:στοιχε[ίι]α", H,
           "+)?(?:αποστολ[έε]α[ςσ]?|αποστολε[ύυ][ςσ]|παραλ[ήη]πτ(?:ης|ησ|η|ρια|ες|εσ)|απ[όο]|προ[ςσ])"
           "(?:",
           H, "*:", H, "*|", H, "*$|", H, "+(?=(?:την|τον|το|τους|τις|τα|κ\\.|κα\\.|κο\\.)(?!\\w)))"}),
      kIgnoreCase | kMultiline);
  return re;
}

namespace {

// A street and number that fills a piece of a block's line.
const Regex& block_street_re() {
  static const Regex re(cat({"[", CAPITALS, "][", LETTERS, "-]{2,39}(?:", H, "+",
                             ADDRESS_COMPONENT(), "){0,3}", H, "+(?:", NUMBER_LABEL(), H, "*)?",
                             "[0-9]{1,3}[Α-Ωα-ω]?(?:-[0-9]{1,3})?"}));
  return re;
}

// What a firm's seat line holds after its town: a separator and the tax
// number with its label, on the same line ("· ΑΦΜ 094014201", "- Α.Φ.Μ.:
// 094014201").
const Regex& seat_tax_number_re() {
  static const Regex re(cat({H, "*[·•,|/\\-–—]", H, "*α\\.?", H, "?φ\\.?", H, "?μ\\.?", H, "*:?", H,
                             "*[0-9]{9}(?![0-9])"}),
                        kIgnoreCase);
  return re;
}

// How many lines under a block label belong to its block, and the longest a
// line of a block may be (a paragraph's line is no block's).
constexpr int kBlockLines = 4;
constexpr std::size_t kBlockLineLength = 80;

bool is_blank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\r' || c == U'\u00a0'; }

// The pieces of text[start, end) between commas, tabs and runs of two
// blanks or more, each without its blanks and a closing full stop, that
// block_street_re fills.
void block_streets_of(std::u32string_view text, std::size_t start, std::size_t end,
                      std::vector<LetterAddress>& out) {
  std::size_t i = start;
  while (i < end) {
    std::size_t j = i;
    while (j < end && text[j] != U',' && text[j] != U'\t' &&
           !(is_blank(text[j]) && j + 1 < end && is_blank(text[j + 1]))) {
      ++j;
    }
    std::size_t a = i;
    std::size_t b = j;
    while (a < b && is_blank(text[a])) ++a;
    while (b > a && is_blank(text[b - 1])) --b;
    if (b > a && text[b - 1] == U'.') --b;
    if (b > a && block_street_re().fullmatch(text, a, b)) out.push_back({a, b, a, b});
    i = j + 1;
  }
}

// A bank's branch named by its place before its street, on one line
// ("Κατάστημα Βόλου, Ιάσονος 44"): a piece after the branch word's first
// comma that block_street_re fills is the branch's street and number. The
// piece right after the branch word is its place or its code ("Κατάστημα
// Πειραιά 075"), never taken.
const Regex& branch_label_re() {
  static const Regex re("(?<!\\w)(?:υπο)?κατ[άα]στημα(?!\\w)", kIgnoreCase);
  return re;
}

void branch_addresses(std::u32string_view text, std::vector<LetterAddress>& out) {
  for (const Match& label : branch_label_re().finditer(text)) {
    const std::size_t from = static_cast<std::size_t>(label.end());
    const std::size_t stop = std::min(text.find(U'\n', from), text.size());
    const std::size_t comma = text.find(U',', from);
    if (comma == std::u32string_view::npos || comma >= stop) continue;
    block_streets_of(text, comma + 1, stop, out);
  }
}

void block_addresses(std::u32string_view text, std::vector<LetterAddress>& out) {
  for (const Match& label : LETTER_BLOCK_LABEL_RE().finditer(text)) {
    std::size_t from = static_cast<std::size_t>(label.end());
    for (int line = 0; line <= kBlockLines && from <= text.size(); ++line) {
      const std::size_t stop = std::min(text.find(U'\n', from), text.size());
      if (line > 0) {
        const std::u32string_view row = text.substr(from, stop - from);
        if (row.size() > kBlockLineLength) break;
        if (LETTER_BLOCK_LABEL_RE().match(row).has_value()) break;
      }
      block_streets_of(text, from, stop, out);
      if (stop >= text.size()) break;
      from = stop + 1;
    }
  }
}

}  // namespace

std::vector<LetterAddress> letter_address_matches(std::u32string_view text) {
  std::vector<std::pair<std::size_t, std::size_t>> taken;
  for (const Regex* re : {&ADDRESS_RE(), &SENDER_ADDRESS_RE()}) {
    for (const Match& m : re->finditer(text)) {
      taken.emplace_back(static_cast<std::size_t>(m.start()), static_cast<std::size_t>(m.end()));
    }
  }
  std::vector<LetterAddress> found;
  for (const Match& m : TOWN_ADDRESS_RE().finditer(text)) {
    const std::u32string both = m.group("town") + U" " + m.group("rest");
    // A place that no list holds anchors the street where the firm's tax
    // number follows it on the line, as a letterhead gives its seat.
    if (!known_town(m.group("town")) && !(m.matched("rest") && known_town(both)) &&
        !seat_tax_number_re().match(text, static_cast<std::size_t>(m.end()))) {
      continue;
    }
    LetterAddress a{static_cast<std::size_t>(m.start("street")),
                    static_cast<std::size_t>(m.end("street")),
                    static_cast<std::size_t>(m.start()), static_cast<std::size_t>(m.end())};
    if (m.matched("value")) {
      a.postcode_start = static_cast<std::size_t>(m.start("value"));
      a.postcode_end = static_cast<std::size_t>(m.end("value"));
    }
    found.push_back(a);
  }
  block_addresses(text, found);
  branch_addresses(text, found);
  std::stable_sort(found.begin(), found.end(), [](const LetterAddress& a, const LetterAddress& b) {
    return a.start < b.start;
  });
  std::vector<LetterAddress> out;
  for (const LetterAddress& a : found) {
    const auto shares = [&](std::size_t s, std::size_t e) { return s < a.end && a.start < e; };
    if (std::any_of(taken.begin(), taken.end(), [&](const auto& t) {
          return shares(t.first, t.second);
        })) {
      continue;
    }
    if (!out.empty() && shares(out.back().start, out.back().end)) {
      // The same street read by both rules: the town's reading keeps its
      // postcode.
      if (a.postcode_end > out.back().postcode_end) out.back() = a;
      continue;
    }
    if (after_address_label(text, static_cast<std::ptrdiff_t>(a.start))) continue;
    out.push_back(a);
  }
  return out;
}

std::vector<ColumnStreet> column_streets(const VisualRows& rows) {
  struct Candidate {
    ColumnStreet street;
    TokenBox box;  // in the frame
    bool anchored = false;
  };
  std::vector<Candidate> found;
  for (std::size_t r = 0; r < rows.rows.size(); ++r) {
    for (std::size_t k = 0; k < rows.rows[r].size(); ++k) {
      const Run& run = rows.rows[r][k];
      const std::optional<Match> m = TOWN_ADDRESS_RE().fullmatch(run.text);
      if (!m) continue;
      const std::u32string town = m->group("town");
      if (town.empty() || !text::is_upper_char(town.front())) continue;
      const bool anchored =
          known_town(town) || (m->matched("rest") && known_town(town + U" " + m->group("rest")));
      found.push_back({{r, k, static_cast<std::size_t>(m->start("street")),
                        static_cast<std::size_t>(m->end("street"))},
                       frame_box(run, rows.frame),
                       anchored});
    }
  }
  // Columns: candidates opening within half a height of each other, top to
  // bottom, split where one lies more than two and a half heights under the
  // one above it.
  std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
    return a.box[1] < b.box[1];
  });
  std::vector<bool> taken(found.size(), false);
  std::vector<ColumnStreet> out;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (taken[i]) continue;
    std::vector<std::size_t> column{i};
    taken[i] = true;
    for (std::size_t j = i + 1; j < found.size(); ++j) {
      const TokenBox& last = found[column.back()].box;
      const TokenBox& b = found[j].box;
      const double h = std::min(last[3] - last[1], b[3] - b[1]);
      if (taken[j] || std::abs(b[0] - last[0]) > 0.5 * h) continue;
      if (b[1] - last[3] > 2.5 * h) break;
      column.push_back(j);
      taken[j] = true;
    }
    const auto anchors = std::count_if(column.begin(), column.end(),
                                       [&](std::size_t c) { return found[c].anchored; });
    if (anchors < 2) continue;
    for (const std::size_t c : column) {
      if (!found[c].anchored) out.push_back(found[c].street);
    }
  }
  std::sort(out.begin(), out.end(), [](const ColumnStreet& a, const ColumnStreet& b) {
    return a.row != b.row ? a.row < b.row : a.run < b.run;
  });
  return out;
}

}  // namespace quorvel::context_fields
