// The stamp-cluster contact review: a designation, a street row and a valid
// tax row printed right above a visible stamp.
#include <algorithm>
#include <cmath>
#include <map>

#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/table_fields.h"
#include "lexicons/context_lexicon.h"
#include "names/entity_spans.h"
#include "records/finding_sources.h"

namespace quorvel::entity_spans {

namespace {

// Stored as the association context of the company, address and tax findings this pass makes.
constexpr std::string_view kContactContext =
    "bounded_company_contact:designation_address_valid_tax_stamp";

double height(const TokenBox& b) { return b[3] - b[1]; }

// The median token height; the mean of the middle two for an even count.
double median_height(std::span<const Token> tokens) {
  std::vector<double> heights;
  for (const Token& t : tokens) {
    // Tokens without a box are left out. If none has one the median is 0, and stamp_window finds
    // no rows, because it skips the same tokens.
    if (t.box) heights.push_back(height(*t.box));
  }
  if (heights.empty()) return 0;
  std::sort(heights.begin(), heights.end());
  const std::size_t mid = heights.size() / 2;
  return heights.size() % 2 ? heights[mid] : (heights[mid - 1] + heights[mid]) / 2;
}

bool connector_word(std::u32string_view word) {
  return word == U"and" || word == U"και" || word == U"/" || word == U"&";
}

bool capitalised_or_connector(const Token& t) {
  // A word that cleans to nothing fails both tests. Connectors are compared exactly, so a
  // capitalised "And" passes by its first letter instead.
  const std::u32string word = clean(t.text);
  return (!word.empty() && text::is_upper_char(word.front())) || connector_word(word);
}

// A designation word; a row's last token may first shed its trailing
// punctuation when its raw text is not already one.
bool designation_atom(const Token& t, bool terminal) {
  std::u32string value = t.text;
  // The raw text is tried first, so punctuation that belongs to the word is kept. Otherwise
  // trailing characters of the P categories go one at a time: "GROUP)," becomes "GROUP)" and then
  // "GROUP".
  if (terminal && !company_atom(value)) {
    while (!value.empty() && text::general_category(value.back()).front() == 'P') value.pop_back();
  }
  return company_atom(value);
}

std::u32string row_text(std::span<const Token> tokens, const std::vector<std::size_t>& row) {
  std::vector<std::u32string> texts;
  for (std::size_t i : row) texts.push_back(tokens[i].text);
  return text::join(texts, U" ");
}

BBox padded(const TokenBox& b, double p) { return {b[0] - p, b[1] - p, b[2] + p, b[3] + p}; }

// The rows of the tokens that lie wholly above the stamp's top edge, at most
// 16 heights above it and 2 heights beyond its sides: ascending row key,
// each row by left edge.
std::vector<std::vector<std::size_t>> stamp_window(std::span<const Token> tokens, const BBox& stamp,
                                                   double h) {
  std::map<std::int64_t, std::vector<std::size_t>> by_row;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (!tokens[i].box) continue;
    const TokenBox& b = *tokens[i].box;
    // With a stamp top at 400 and a height of 10, a token needs its top at 240 or lower on the
    // page and its bottom at 400 or above it. A token that dips into the stamp is left out, and so
    // is a box without height.
    if (stamp.x0 - 2 * h <= b[0] && b[2] <= stamp.x1 + 2 * h && stamp.y0 - 16 * h <= b[1] &&
        b[1] < b[3] && b[3] <= stamp.y0)
      by_row[tokens[i].row].push_back(i);
  }
  std::vector<std::vector<std::size_t>> rows;
  for (auto& [row, members] : by_row) {
    // The stable sort keeps the token order for equal left edges, so the joined row text does not
    // vary between runs.
    std::stable_sort(members.begin(), members.end(), [&](std::size_t a, std::size_t b) {
      return (*tokens[a].box)[0] < (*tokens[b].box)[0];
    });
    rows.push_back(std::move(members));
  }
  return rows;
}

// The rows after the last break: a line gap over 3 heights or a left-edge
// jump over 2 heights between neighbouring rows.
std::vector<std::vector<std::size_t>> after_last_break(std::span<const Token> tokens,
                                                       std::vector<std::vector<std::size_t>> rows,
                                                       double h) {
  std::vector<TokenBox> boxes;
  for (const auto& row : rows) {
    std::vector<TokenBox> members;
    // The box is read without a test because stamp_window admits boxed tokens only.
    for (std::size_t i : row) members.push_back(*tokens[i].box);
    boxes.push_back(envelope(members));
  }
  std::size_t cut = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    const TokenBox& a = boxes[r - 1];
    const TokenBox& b = boxes[r];
    // A later break overwrites an earlier one, so the block nearest the stamp survives. With a
    // height of 10, a gap of 31 or a left-edge shift of 21 cuts, while 30 and 20 do not.
    if (b[1] - a[3] > 3 * h || std::abs(b[0] - a[0]) > 2 * h) cut = r;
  }
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(cut));
  return rows;
}

}  // namespace

// Each visible stamp is judged separately, and a failed test moves on to the next stamp. The rows
// above it must read as designation, street and tax number before anything is added, so one
// missing field suppresses the other two.
std::vector<FindingPtr> contact_fields(std::span<const Token> tokens,
                                       std::span<const FindingPtr> findings, bool company,
                                       bool address, bool afm, double padding) {
  std::vector<FindingPtr> out;
  if (tokens.empty() || !(company || address || afm)) return out;
  // The median is taken over the whole page, so the distances do not depend on the few rows near
  // one stamp.
  const double h = median_height(tokens);
  static const Regex nine_digits("[0-9]{9}");
  static const Regex house_number("[0-9]{1,4}[A-Za-z]?");
  static constexpr std::u32string_view kWrapMarks[] = {U"/", U"-", U"–", U"—", U"&"};

  for (const FindingPtr& stamp : findings) {
    if (stamp->type != FindingType::STAMP || !stamp->bbox ||
        stamp->visibility != Visibility::VISIBLE)
      continue;
    std::vector<std::vector<std::size_t>> rows = stamp_window(tokens, *stamp->bbox, h);
    if (rows.size() < 3 || rows.size() > 8) continue;
    rows = after_last_break(tokens, std::move(rows), h);
    // The count is tested again because the cut may leave fewer than the three rows a contact
    // needs.
    if (rows.size() < 3 || rows.size() > 6) continue;
    std::vector<std::u32string> texts;
    for (const auto& row : rows) texts.push_back(row_text(tokens, row));

    std::vector<std::size_t> taxes;
    for (std::size_t r = 0; r < rows.size(); ++r) {
      // The whole row must be the number: a tax number split into two tokens has a space in its
      // row text and fails.
      if (nine_digits.fullmatch(texts[r]) && valid_afm(texts[r])) taxes.push_back(r);
    }
    // Two valid numbers leave it open which one belongs to the stamp, so neither is used. An index
    // of at least 2 leaves room for a designation row and the street row, and rows after the tax
    // row are allowed.
    if (taxes.size() != 1 || taxes.front() < 2) continue;
    const std::size_t tax = taxes.front();
    const std::size_t street = tax - 1;
    const auto& street_row = rows[street];
    const bool numbered = std::any_of(street_row.begin(), street_row.end(), [&](std::size_t i) {
      // The whole token must match, so "12" and "12A" count as house numbers, but "12-14" does
      // not.
      return house_number.fullmatch(tokens[i].text).has_value();
    });
    if (!table_fields::address(texts[street]) || street_row.size() < 3 || !numbered) continue;

    std::vector<std::size_t> designation_rows = {0};
    // Street index 2 means that exactly one row lies between the first row and the street. It
    // joins the designation when the first row ends in a wrap mark, as in "ALPHA &" above "BETA".
    if (street == 2) {
      const std::u32string& tail = tokens[rows[0].back()].text;
      const bool wraps =
          std::any_of(std::begin(kWrapMarks), std::end(kWrapMarks),
                      [&](std::u32string_view m) { return text::ends_with(tail, m); });
      const bool continues = std::all_of(rows[1].begin(), rows[1].end(), [&](std::size_t i) {
        return company_atom(tokens[i].text) && capitalised_or_connector(tokens[i]);
      });
      if (wraps && continues) designation_rows.push_back(1);
    }
    std::vector<std::size_t> first;
    std::vector<std::size_t> terminals;
    for (std::size_t r : designation_rows) {
      first.insert(first.end(), rows[r].begin(), rows[r].end());
      // The last token of each designation row may shed punctuation in designation_atom, so these
      // positions are kept apart from the rest.
      terminals.push_back(rows[r].back());
    }
    if (first.size() < 2 || first.size() > 12) continue;
    const bool shaped = std::all_of(first.begin(), first.end(), [&](std::size_t i) {
      const bool terminal = std::find(terminals.begin(), terminals.end(), i) != terminals.end();
      return designation_atom(tokens[i], terminal) && capitalised_or_connector(tokens[i]);
    });
    if (!shaped || blocked_line(texts[0], "IDENTIFIER")) continue;

    const auto add = [&](FindingType type, std::u32string value,
                         const std::vector<std::size_t>& parts) {
      auto f = std::make_shared<Finding>(type, text::to_utf8(value), stamp->page_number,
                                         std::string(finding_source::label_context_review));
      std::vector<TokenBox> boxes;
      for (std::size_t i : parts) {
        // The padding is applied to every token box before the envelope is taken, so the outer box
        // carries the same margin as its parts.
        f->bbox_parts.push_back(padded(*tokens[i].box, padding));
        boxes.push_back({f->bbox_parts.back().x0, f->bbox_parts.back().y0, f->bbox_parts.back().x1,
                         f->bbox_parts.back().y1});
      }
      const TokenBox env = envelope(boxes);
      f->bbox = BBox{env[0], env[1], env[2], env[3]};
      f->association_context = std::string(kContactContext);
      out.push_back(std::move(f));
    };
    // The three flags choose what is reported; they do not relax the tests above. Two stamps over
    // the same rows add the same spans twice, and the resolver's merge drops the repeats.
    if (company) {
      std::vector<std::u32string> lines;
      for (std::size_t r : designation_rows) lines.push_back(texts[r]);
      add(FindingType::COMPANY_NAME, text::join(lines, U"\n"), first);
    }
    if (address) add(FindingType::ADDRESS, texts[street], street_row);
    if (afm) add(FindingType::AFM, texts[tax], rows[tax]);
  }
  return out;
}

}  // namespace quorvel::entity_spans
