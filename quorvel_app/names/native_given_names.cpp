#include "names/native_given_names.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "detectors/native_structured_fields.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "lexicons/towns.h"
#include "names/first_name_detect.h"
#include "records/finding_sources.h"

namespace quorvel::native_given_names {

namespace {

using person_context::Page;
using person_context::Token;
using person_context::WordSet;

bool painted_plainly(const pdf::TextChar& c) {
  return !c.generated && c.text_object >= 0 && c.form_depth == 0 &&
         c.render_mode == pdf::RenderMode::Fill && c.fill_alpha == 255 && !c.pattern_painted &&
         !c.path_clipped;
}

bool ends_like_label(std::u32string_view text) {
  return !text.empty() && (text.back() == U':' || text.back() == U'=' || text.back() == U'\uFF1A');
}

std::ptrdiff_t sd(std::size_t v) { return static_cast<std::ptrdiff_t>(v); }

// The end of the run joined rightwards from `from` on row `row`.
std::size_t joined_run_end(const Page& context, std::size_t from, std::int64_t row) {
  std::size_t end = from;
  while (end + 1 < context.size() && context.token(end + 1).row == row &&
         context.joined(sd(end), sd(end) + 1)) {
    ++end;
  }
  return end;
}

std::vector<std::size_t> span_of(std::size_t first, std::size_t last) {
  std::vector<std::size_t> ids;
  for (std::size_t k = first; k <= last; ++k) ids.push_back(k);
  return ids;
}

// The months, folded, in the forms a date spells them ("14 Ιουλίου 2025",
// "Ιούλιος 2025"): forms that are also given names' (Ιούλιος, Ιουλίου).
const WordSet& MONTHS() {
  static const WordSet set = [] {
    WordSet out;
    for (const std::string& form : GREEK_MONTH_FORMS()) out.insert(fold(text::to_u32(form)));
    return out;
  }();
  return set;
}

bool all_digits(std::u32string_view s, std::size_t least, std::size_t most) {
  return s.size() >= least && s.size() <= most &&
         std::all_of(s.begin(), s.end(), text::is_ascii_digit);
}

// The text of the token `step` places from i on i's row, cleaned, or empty.
std::u32string beside(const Page& context, std::size_t i, int step) {
  const std::ptrdiff_t j = sd(i) + step;
  if (j < 0 || j >= sd(context.size())) return {};
  const Token& other = context.token(static_cast<std::size_t>(j));
  const Token& token = context.token(i);
  if (other.row != token.row || other.block != token.block) return {};
  return person_context::clean(other.text);
}

// A date's digits opening a word: "14/11/2025", "1.2.2020".
bool opens_with_date(std::u32string_view w) {
  std::size_t k = 0;
  for (int part = 0; part < 3; ++part) {
    const std::size_t from = k;
    while (k < w.size() && w[k] >= U'0' && w[k] <= U'9') ++k;
    const std::size_t n = k - from;
    if (n == 0 || n > 4 || (part < 2 && n > 2)) return false;
    if (part == 2) return n == 2 || n == 4;
    if (k >= w.size() || (w[k] != U'/' && w[k] != U'.' && w[k] != U'-')) return false;
    ++k;
  }
  return false;
}

// Whether the token `step` places from i on i's row is a month's name, or
// a dash or "έως" with a month's name past it ("Ιουλίου - Δεκεμβρίου").
bool month_beside(const Page& context, std::size_t i, int step) {
  const auto month = [&](int k) {
    const std::ptrdiff_t j = sd(i) + k;
    return !beside(context, i, k).empty() && MONTHS().count(context.key(static_cast<std::size_t>(j)));
  };
  if (month(step)) return true;
  const std::ptrdiff_t j = sd(i) + step;
  if (j < 0 || j >= sd(context.size())) return false;
  const Token& between = context.token(static_cast<std::size_t>(j));
  if (between.row != context.token(i).row) return false;
  const std::u32string link(text::strip(between.text));
  const bool dash = link == U"-" || link == U"\u2013" || link == U"\u2014" || link == U"/" ||
                    fold(link) == fold(U"έως");
  return dash && month(2 * step);
}

// Token i, a known given name, is a day of the week (weekday_in_date), a
// word of a town's name of two words, a date's month or a place's name by the
// words beside it on its row: a month with a day number before it, a year or
// an amount after it ("14 Ιουλίου 2025", "Ιούλιος 1.692,40") or another month
// beside it ("Ιουλίου - Δεκεμβρίου 2025"), a town after a postcode ("105 62 Αθήνα",
// "10562 Αθήνα") or before a date after its comma ("Αθήνα, 14/11/2025").
bool month_or_town(const Page& context, std::size_t i) {
  const std::u32string before = beside(context, i, -1);
  const std::u32string after = beside(context, i, 1);
  // A day of the week by a date, an hour or another day ("Δευτέρα έως
  // Παρασκευή 08:00", "Παρασκευή 12/05"): the words of its cell as they
  // stand, two before it and three after it at most. A column's gap ends
  // the cell: a name in the cell before ("Σοφία Λαμπράκη | Παρασκευή
  // 12/06/2026") is no surname of the day, and a date in the cell after a
  // given name's ("Παρασκευή | 12/05") is no date of hers.
  {
    const auto apart = [&](std::ptrdiff_t a) {  // tokens a and a + 1
      const TokenBox& l = context.box(static_cast<std::size_t>(a));
      const TokenBox& r = context.box(static_cast<std::size_t>(a + 1));
      return r[0] - l[2] > 1.5 * std::max(l[3] - l[1], r[3] - r[1]);
    };
    std::ptrdiff_t from = sd(i);
    std::ptrdiff_t to = sd(i);
    while (from > std::max<std::ptrdiff_t>(0, sd(i) - 2) && !apart(from - 1)) --from;
    while (to < std::min<std::ptrdiff_t>(sd(context.size()) - 1, sd(i) + 3) && !apart(to)) ++to;
    std::vector<std::u32string> row;
    std::size_t at = 0;
    for (std::ptrdiff_t j = from; j <= to; ++j) {
      const Token& other = context.token(static_cast<std::size_t>(j));
      if (other.row != context.token(i).row || other.block != context.token(i).block) continue;
      if (j == sd(i)) at = row.size();
      row.push_back(other.text);
    }
    if (weekday_in_date(row, at)) return true;
  }
  // A word of a town's name of two words ("563 34 ΕΛΕΥΘΕΡΙΟ ΚΟΡΔΕΛΙΟ",
  // "Άγιος Νικόλαος"): the place.
  const std::u32string self = person_context::clean(context.token(i).text);
  if ((!before.empty() && known_town(before + U" " + self)) ||
      (!after.empty() && known_town(self + U" " + after))) {
    return true;
  }
  if (MONTHS().count(context.key(i))) {
    const std::vector<std::u32string> row = {person_context::clean(context.token(i).text), after};
    if (month_in_date(row, 0)) return true;
    if (month_beside(context, i, 1) || month_beside(context, i, -1)) return true;
    std::u32string day = before;
    if (day.ends_with(U"ης")) day.resize(day.size() - 2);
    if (all_digits(day, 1, 2)) return true;
  }
  if (!word_blocklisted(std::u32string_view(person_context::clean(context.token(i).text))))
    return false;
  if (all_digits(before, 5, 5)) return true;
  if (all_digits(before, 2, 2) && all_digits(beside(context, i, -2), 3, 3)) return true;
  const std::u32string& raw = context.token(i).text;
  return !raw.empty() && raw.back() == U',' && opens_with_date(after);
}

}  // namespace

std::vector<Glyph> visible_glyphs(const pdf::TextPage& page) {
  std::vector<Glyph> glyphs;
  for (const pdf::TextChar& c : page.chars()) {
    if (c.unicode == 0 || text::is_space(c.unicode)) continue;
    glyphs.push_back(
        {std::u32string(1, c.unicode), person_context::token_box(c.box), painted_plainly(c)});
  }
  return glyphs;
}

std::vector<Glyph> physical(std::span<const Glyph> glyphs, const TokenBox& box) {
  std::vector<Glyph> out;
  for (const Glyph& g : glyphs) {
    if (person_context::overlap(g.box, box) > 0.5) out.push_back(g);
  }
  return out;
}

const WordSet& VALUE_OWNERS() {
  static const WordSet set = [] {
    WordSet out;
    for (std::u32string_view w : {
             U"κατάστημα",    U"καταστήματος", U"μαγαζί",      U"καφετέρια",   U"εστιατόριο",
             U"ξενοδοχείο",   U"προϊόν",       U"προϊόντος",   U"προϊόντα",    U"μάρκα",
             U"εμπορικό",     U"τίτλος",       U"τίτλου",      U"ετικέτα",     U"πίνακας",
             U"πίνακα",       U"κεφαλίδα",     U"επικεφαλίδα", U"ημέρα",       U"ημέρας",
             U"μήνας",        U"μήνα",         U"shop",        U"store",       U"business",
             U"restaurant",   U"hotel",        U"brand",       U"product",     U"heading",
             U"label",        U"title",        U"street",      U"avenue",      U"institution",
             U"organization", U"organisation", U"company",     U"corporation", U"school",
             U"hospital",     U"university",   U"day",         U"month",
             // A shop's kind, and a card terminal's mark before its place or
             // merchant on a statement row ("ΚΑΦΕ ΑΡΙΣΤΟΤΕΛΟΥΣ", "ΑΝΑΛΗΨΗ ATM
             // ΡΗΓΑ ΦΕΡΑΙΟΥ").
             U"καφέ",         U"ταβέρνα",      U"εστιατορίου", U"ξενοδοχείου", U"υπεραγορά",
             U"βιβλιοπωλείο", U"αρτοποιείο",   U"περίπτερο",   U"πρατήριο",    U"atm",
             U"pos",
         }) {
      out.insert(fold(w));
    }
    return out;
  }();
  return set;
}

bool negative(const Page& context, std::span<const std::size_t> ids) {
  for (std::size_t start = 0; start < ids.size(); ++start) {
    std::u32string phrase;
    for (std::size_t k = start; k < ids.size(); ++k) {
      if (k > start) phrase += U' ';
      phrase += context.token(ids[k]).text;
    }
    if (blocked_line(std::u32string_view(phrase)) ||
        person_context::address_or_company_label(phrase)) {
      return true;
    }
    const std::u32string& k = context.key(ids[start]);
    if (person_context::component_anti_heads().count(k) || VALUE_OWNERS().count(k)) return true;
  }
  return false;
}

// For each token of native_tokens(page), in its order: whether it is the
// one word of its run, a cell of its own (a cell's edge the text layer
// marks, or a column's gap, parts two runs). All false when the runs do not
// give the tokens one by one.
std::vector<bool> alone_in_run(const pdf::TextPage& page, std::size_t tokens) {
  std::vector<bool> out;
  for (const auto& row : visual_rows(page, {.glyph_geometry = true}).rows) {
    for (const Run& run : row) {
      const std::size_t words = text::split(run.text).size();
      out.insert(out.end(), words, words == 1);
    }
  }
  if (out.size() != tokens) out.assign(tokens, false);
  return out;
}

bool owned(const Page& context, std::size_t i) {
  const Token& candidate = context.token(i);
  std::size_t left = i;
  while (left > 0 && context.token(left - 1).row == candidate.row &&
         context.joined(sd(left) - 1, sd(left))) {
    --left;
  }
  const std::size_t right = joined_run_end(context, i, candidate.row);
  if (negative(context, span_of(left, right)) || ends_like_label(candidate.text)) return true;
  // A title in capitals: the genitives after its noun name what the
  // document is of ("ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ"), unless one ends as only
  // surnames end.
  for (std::size_t k = left; k < i; ++k) {
    if (!genitive_after_title(context.token(k).text, context.token(k + 1).text)) continue;
    bool title = true;
    for (std::size_t j = k; j <= i && title; ++j) {
      const std::u32string& word = context.token(j).text;
      title = text::is_upper(std::u32string_view(word)) &&
              (j == k || !has_distinctive_surname_ending(word));
    }
    if (title) return true;
  }

  const TokenBox& box = context.box(i);
  const double height = box[3] - box[1];
  for (const auto& [rk, ids] : context.rows()) {
    if (rk.second >= candidate.row) continue;
    for (std::size_t j : ids) {
      const TokenBox& above = context.box(j);
      const double gap = box[1] - above[3];
      if (!(0 <= gap && gap <= 3 * height) || !(std::abs(above[0] - box[0]) <= 2 * height)) {
        continue;
      }
      if (negative(context, span_of(j, joined_run_end(context, j, rk.second)))) return true;
    }
  }
  return false;
}

std::optional<PageNames> page_names(const pdf::Page& page, const std::vector<Finding>& findings,
                                    int page_number, const std::string& source_version) {
  using namespace person_context;
  if (source_version.empty()) return std::nullopt;
  const pdf::TextPage text_page = page.text_page();
  const PageTokens tokens = native_tokens(text_page, page_number);
  if (!std::all_of(tokens.tokens.begin(), tokens.tokens.end(),
                   [](const Token& t) { return valid(t.box); })) {
    return std::nullopt;
  }
  std::vector<std::size_t> local;  // indices into findings
  std::vector<Finding> local_findings;
  for (std::size_t k = 0; k < findings.size(); ++k) {
    if (findings[k].page_number == page_number) {
      local.push_back(k);
      local_findings.push_back(findings[k]);
    }
  }
  const Page context(tokens.tokens, local_findings, tokens.frame);
  const std::vector<bool> alone = alone_in_run(text_page, tokens.tokens.size());
  const std::vector<Glyph> glyphs = visible_glyphs(text_page);
  const double width = page.width();
  const double height = page.height();

  std::vector<bool> removed(findings.size(), false);
  PageNames changes;
  for (std::size_t i = 0; i < tokens.tokens.size(); ++i) {
    const Token& token = tokens.tokens[i];
    const std::u32string value = clean(token.text);
    if (!valid(token.box, width, height) || !GREEK().fullmatch(value) || !title_or_upper(value) ||
        !known_given(std::u32string_view(value)) || !context.safe(i, true) || owned(context, i)) {
      continue;
    }
    // A place's name that is also a given name ("ΑΘΗΝΑ") standing alone in
    // its cell is the place.
    if (alone[i] && word_blocklisted(std::u32string_view(value))) continue;
    if (month_or_town(context, i)) continue;
    const TokenBox& box = *token.box;
    const std::vector<Glyph> under = physical(glyphs, box);
    std::u32string spelled;
    for (const Glyph& g : under) spelled += g.character;
    if (under.empty() || clean(spelled) != value) continue;
    if (!std::all_of(under.begin(), under.end(), [&](const Glyph& g) {
          return g.visible && valid(std::optional<TokenBox>(g.box), width, height);
        })) {
      continue;
    }

    const BBox place = bbox(box);
    std::vector<std::size_t> aliases;
    bool vetoed = false;
    for (std::size_t k : local) {
      const Finding& f = findings[k];
      if (f.type != FindingType::NAME || !f.bbox) continue;
      if (overlap(place, *f.bbox) > 0 &&
          ((f.source_version && *f.source_version != source_version) || f.ocr_only ||
           f.visibility != Visibility::VISIBLE)) {
        vetoed = true;
        break;
      }
      if (key(text::to_u32(f.text)) == fold(value) && overlap(place, *f.bbox) >= 0.98 &&
          overlap(*f.bbox, place) >= 0.98) {
        aliases.push_back(k);
      }
    }
    if (vetoed || std::any_of(aliases.begin(), aliases.end(), [&](std::size_t k) {
          return findings[k].confidence() == Confidence::HIGH;
        })) {
      continue;
    }
    for (std::size_t k : aliases) {
      if (findings[k].bbox_parts.size() <= 1) removed[k] = true;
    }
    Finding f(FindingType::NAME, text::to_utf8(value), page_number,
              std::string(finding_source::native_given_name));
    f.bbox = place;
    f.bbox_parts = {place};
    f.source_version = source_version;
    f.association_context = "trusted_native_given";
    changes.added.push_back(std::move(f));
  }
  for (std::size_t k = 0; k < removed.size(); ++k) {
    if (removed[k]) changes.replaced.push_back(k);
  }
  return changes;
}

std::vector<Finding> apply(const std::vector<Finding>& findings, std::span<const PageNames> pages) {
  std::vector<bool> removed(findings.size(), false);
  for (const PageNames& page : pages) {
    for (const std::size_t k : page.replaced) removed.at(k) = true;
  }
  std::vector<Finding> out;
  for (std::size_t k = 0; k < findings.size(); ++k) {
    if (!removed[k]) out.push_back(findings[k]);
  }
  for (const PageNames& page : pages) out.insert(out.end(), page.added.begin(), page.added.end());
  return out;
}

Findings recover_native(const pdf::Page& page, const Findings& findings, int page_number,
                        const std::string& source_version) {
  const std::optional<PageNames> changes = page_names(page, *findings, page_number, source_version);
  if (!changes) return findings;
  return std::make_shared<const std::vector<Finding>>(
      apply(*findings, std::span<const PageNames>(&*changes, 1)));
}

}  // namespace quorvel::native_given_names
