// The person-span vocabulary, the role-heading tail, the native admission
// test and the preference of complete spans.
#include "names/name_spans.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "base/greek_letters.h"
#include "base/publish_once.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel::name_spans {

namespace {

// The ASCII letters and every Greek letter.
const std::string& letters() {
  // Returned without brackets, so that it can be spliced into a larger character class, as ATOM
  // does.
  static const std::string s = "A-Za-z" + greek::letters();
  return s;
}

WordSet word_set(std::initializer_list<std::u32string_view> words) {
  WordSet out;
  for (std::u32string_view w : words) out.emplace(w);
  return out;
}

// The slot sits behind a function so that the getter and the test reset reach the same object,
// which is created on first use.
PublishOnce<WordSet>& institutional_slot() {
  static PublishOnce<WordSet> slot;
  return slot;
}

PublishOnce<WordSet>& roles_slot() {
  static PublishOnce<WordSet> slot;
  return slot;
}

// The compact form of a role-heading tail: its label form without spaces.
std::u32string compact(std::u32string_view joined) {
  std::u32string out = normalize_label(joined);
  std::erase(out, U' ');
  return out;
}

// Whether `longer` less one of its characters is `shorter`.
bool one_dropped(std::u32string_view longer, std::u32string_view shorter) {
  // Tries each position in turn: "του" less its last letter is "το", so that pair passes. Equal
  // lengths fail at once.
  if (longer.size() != shorter.size() + 1) return false;
  for (std::size_t k = 0; k < longer.size(); ++k) {
    std::u32string rest(longer);
    rest.erase(k, 1);
    if (rest == shorter) return true;
  }
  return false;
}

// Walks the length of `a` and reads `b` at the same positions, so `b` must be at least as long;
// the caller checks that both have three characters.
std::size_t differences(std::u32string_view a, std::u32string_view b) {
  std::size_t n = 0;
  for (std::size_t k = 0; k < a.size(); ++k) n += a[k] != b[k];
  return n;
}

}  // namespace

// ---------------------------------------------------------------- vocabulary

const Regex& ATOM() {
  static const Regex re("[A-Z" + greek::capitals() + "][" + letters() + "]{1,30}(?:[-'’][" +
                        letters() + "]{2,30})?");
  return re;
}

// Endings are spelt with σ even at the end of a word, as in the other folded vocabulary here; a
// form written with ς would not match a folded word.
const Regex& REPRESENTATIVE() {
  static const Regex re(
      "(?:εκπροσωπ(?:ουμεν(?:οσ|η|ο|ου|ησ)|ειται|ει)|εκπροσωπ(?:οσ|ου|ο)|representative|"
      "represented)");
  return re;
}

const WordSet& HONORIFIC() {
  static const WordSet set = word_set({U"κ", U"κα", U"κοσ", U"κυριοσ", U"κυριου", U"κυριο",
                                       U"κυρια", U"κυριασ", U"mr", U"mrs", U"ms", U"dr"});
  return set;
}

const WordSet& FUNCTION_WORDS() {
  static const WordSet set =
      word_set({U"ο", U"η", U"του", U"τησ", U"τον", U"την", U"απο", U"δια", U"υπο", U"νομιμα",
                U"νομιμωσ", U"the", U"by", U"duly", U"legally"});
  return set;
}

std::vector<std::u32string> letter_runs(std::u32string_view text) {
  static const Regex run("[^\\W\\d_]+");
  std::vector<std::u32string> out;
  for (const Match& m : run.finditer(text)) out.push_back(m.group());
  return out;
}

const WordSet& institutional_components() {
  return institutional_slot().get([] {
    WordSet out;
    for (const nlohmann::json& entry : load_resource("pii_context").at("name_anti_context")) {
      for (const nlohmann::json& alias : entry.at("aliases")) {
        for (const std::u32string& run : letter_runs(text::to_u32(alias.get<std::string>()))) {
          // Short runs are left out one by one, not the whole alias: "alfa beta co" would add
          // "alfa" and "beta" but not "co".
          if (run.size() >= 4) out.insert(fold(run));
        }
      }
    }
    return out;
  });
}

void reset_name_spans_for_tests() {
  institutional_slot().reset();
  roles_slot().reset();
}

const WordSet& review_person_roles() {
  return roles_slot().get([] {
    WordSet out;
    for (const std::u32string& word : entity_spans::person_introducers()) {
      // FUNCTION_WORDS holds "την" but not "τη", so the latter is excluded by name.
      if (!FUNCTION_WORDS().count(word) && word != U"τη") out.insert(word);
    }
    return out;
  });
}

// ---------------------------------------------------------------- role-heading tail

bool role_heading_tail(std::span<const std::u32string> tail, bool supported_pair) {
  static const Regex board_article("(?:του|τησ)δσ");
  static const Regex abbreviation("(?:του|της|ΤΟΥ|ΤΗΣ)[A-ZΑ-Ω](?:\\.?[A-ZΑ-Ω]){1,4}\\.?");
  static const Regex short_article("[^\\W_]{1,3}");
  static const std::u32string of_the_board = compact(U"of the board");
  static const std::u32string of_board = compact(U"of board");

  // The words are joined without spaces, so it makes no difference how the tail was split into
  // tokens. `joined` keeps its case for the abbreviation pattern, which needs capitals
  // ("τουΔ.Σ."), while the other tests use the compact form.
  std::u32string joined;
  for (const std::u32string& word : tail) joined += word;
  const std::u32string form = compact(joined);
  if (board_article.fullmatch(form) || form == of_the_board || form == of_board) return true;
  if (abbreviation.fullmatch(joined)) return true;
  if (!text::ends_with(form, U"δσ")) return false;
  const std::u32string article = form.substr(0, form.size() - 2);
  // This admits articles too damaged for the one-edit test below: "τ00" differs from "του" in two
  // places, yet passes here when the pair has its own support.
  if (supported_pair && short_article.fullmatch(article) &&
      std::any_of(article.begin(), article.end(), [](char32_t c) { return text::is_digit(c); }))
    return true;
  // The article's length settles which edit is possible: "τον" has one letter changed, "το" has
  // lost one, "τουυ" has gained one. A bare "δσ" leaves an empty article, which fits no case and
  // yields false.
  for (std::u32string_view expected : {U"του", U"τησ"}) {
    // One edit in the article: a substituted, a dropped or an extra character.
    if (article.size() == 3 && differences(article, expected) <= 1) return true;
    if (article.size() == 2 && one_dropped(expected, article)) return true;
    if (article.size() == 4 && one_dropped(article, expected)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- native pages

bool person_relation_possible(std::u32string_view text) {
  // One matching word admits the page, even a lone "κ", since that is an honorific. Folding suits
  // these sets but removes the capitals ATOM needs, so the pair test below takes its runs from the
  // unfolded text.
  for (const std::u32string& word : letter_runs(fold(text))) {
    if (REPRESENTATIVE().fullmatch(word) || HONORIFIC().count(word) ||
        review_person_roles().count(word))
      return true;
  }
  // Neighbouring runs, whatever stands between them in the text.
  const std::vector<std::u32string> atoms = letter_runs(text);
  // Writing the bound as k + 1 keeps an empty list from wrapping around. A hyphen splits runs, so
  // "Αλφα-Βήτα" arrives here as two neighbours and not as one atom.
  for (std::size_t k = 0; k + 1 < atoms.size(); ++k) {
    if (ATOM().fullmatch(atoms[k]) && ATOM().fullmatch(atoms[k + 1]) &&
        (known_given(atoms[k]) || known_given(atoms[k + 1])))
      return true;
  }
  return false;
}

// ---------------------------------------------------------------- complete spans

std::vector<Finding> prefer_complete(std::span<const Finding> findings) {
  // Pages are cut into strips 64 units high to limit the comparisons. Floor, unlike a plain cast,
  // puts a negative y into strip -1 rather than 0.
  const auto band = [](double y) { return static_cast<std::int64_t>(std::floor(y / 64)); };
  const auto complete = [](const Finding& f) {
    return f.source == finding_source::name_span_review && f.bbox &&
           f.visibility == Visibility::VISIBLE;
  };
  // Only findings that pass this test can be dropped; one of another confidence, without a box or
  // not visible stays whatever span surrounds it. A complete span can pass too and so give way to
  // a longer one.
  const auto component = [](const Finding& f) {
    return f.type == FindingType::NAME && f.bbox && f.visibility == Visibility::VISIBLE &&
           f.confidence() == Confidence::REVIEW;
  };

  std::map<std::pair<int, std::int64_t>, std::vector<std::size_t>> by_band;
  for (std::size_t k = 0; k < findings.size(); ++k) {
    const Finding& c = findings[k];
    if (!complete(c)) continue;
    // A span is listed under each strip it touches: y from 60 to 130 gives strips 0, 1 and 2. A
    // finding whose top edge is at 70 then needs a single lookup, in strip 1.
    for (std::int64_t b = band(c.bbox->y0); b <= band(c.bbox->y1); ++b)
      by_band[{c.page_number, b}].push_back(k);
  }

  const auto dropped = [&](std::size_t k) {
    const Finding& f = findings[k];
    if (!component(f)) return false;
    const auto nearby = by_band.find({f.page_number, band(f.bbox->y0)});
    if (nearby == by_band.end()) return false;
    const std::u32string text = text::to_u32(f.text);
    for (std::size_t ci : nearby->second) {
      const Finding& c = findings[ci];
      // A finding may be in the strip list itself, hence the index check; spans of another
      // document version say nothing about this one.
      if (ci == k || c.source_version != f.source_version) continue;
      const std::u32string longer = text::to_u32(c.text);
      // The container must be strictly longer, so two findings with the same text cannot remove
      // each other.
      if (longer.size() <= text.size() || !is_word_boundary_containment(text, longer)) continue;
      // The coverage check gets a copy of the span under the finding's text, because the
      // difference in text has just been settled by containment. The span in the input is
      // unchanged.
      Finding retained = c;
      retained.text = f.text;
      if (covers_discovery(retained, f)) return true;
    }
    return false;
  };

  std::vector<Finding> out;
  // Each finding is judged against the full input and not against `out`, so the result does not
  // depend on which findings were dropped earlier.
  for (std::size_t k = 0; k < findings.size(); ++k) {
    if (!dropped(k)) out.push_back(findings[k]);
  }
  return out;
}

}  // namespace quorvel::name_spans
