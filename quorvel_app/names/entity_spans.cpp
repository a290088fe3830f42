// The vocabulary, the primitives and the native prefilter of entity spans.
#include "names/entity_spans.h"

#include <algorithm>
#include <cmath>

#include "base/greek_letters.h"
#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "detectors/table_fields.h"
#include "lexicons/lexicons.h"
#include "names/first_name_detect.h"
#include "names/name_spans.h"
#include "names/signatory.h"

namespace quorvel::entity_spans {

namespace {

// The ASCII letters and every Greek letter.
const std::string& letters() {
  // The inside of a character class without its brackets, so that patterns can add further ranges
  // to it.
  static const std::string s = "A-Za-z" + greek::letters();
  return s;
}

bool category_is(char32_t c, std::string_view category) {
  return text::general_category(c) == category;
}

}  // namespace

// ---------------------------------------------------------------- patterns

const Regex& LEGAL() {
  static const Regex re(COMPANY_SUFFIX(), kIgnoreCase);
  return re;
}

const Regex& TRIGGER() {
  // Alternatives in this order: "η εταιρεια με την επωνυμια" wins over its
  // parts, "company name" over "company".
  static const Regex re(
      "(?<!\\w)(?:εταιρικη επωνυμια|(?:η )?εταιρεια(?:σ)?(?: με την επωνυμια)?|"
      "(?:με την )?επωνυμια|company name|legal name|company|employer|εργοδοτης)(?!\\w)",
      kIgnoreCase);
  return re;
}

const Regex& NAME() {
  static const Regex re("[A-Z" + greek::capitals() + "][" + letters() + "]{1,30}");
  return re;
}

const Regex& ATOM() {
  static const Regex re("[" + letters() + "0-9]+(?:[.\\-/][" + letters() +
                        "0-9]+)*\\.?");
  return re;
}

// Both sigma forms are accepted at the word end, so text matches whether or not ς has been folded
// to σ.
const Regex& ROLE() {
  static const Regex re(
      "(?:[0-9]{1,2}[.)]\\s*)?(?:μελο[σς]|προεδρο[σς]|γραμματεα[σς]|υπογραφη|υπογραφων|"
      "member|signature|signed by|chairperson|secretary)\\s*:?",
      kIgnoreCase);
  return re;
}

// ---------------------------------------------------------------- primitives

TokenBox envelope(std::span<const TokenBox> boxes) { return quorvel::envelope(boxes); }

// Whatever stands before the opening mark goes with it: "(«ΑΛΦΑ»" is cut to "ΑΛΦΑ»" and then
// stripped to "ΑΛΦΑ". A straight quotation mark is not in category Pi, so only the strip removes
// it, and only at the ends.
std::u32string clean(std::u32string_view text) {
  const auto pi =
      std::find_if(text.begin(), text.end(), [](char32_t c) { return category_is(c, "Pi"); });
  if (pi != text.end()) text = text.substr(static_cast<std::size_t>(pi - text.begin()) + 1);
  return std::u32string(text::strip(text, QUOTES));
}

bool dash(std::u32string_view text) {
  // The empty case needs its own test, because all_of is true over nothing.
  if (text.empty() || text.size() > 2) return false;
  return std::all_of(text.begin(), text.end(), [](char32_t c) { return category_is(c, "Pd"); });
}

bool given(std::u32string_view text) {
  if (known_given(text)) return true;
  // The full match keeps words with Greek letters, digits or hyphens away from the Latin lookup.
  static const Regex ascii_letters("[A-Za-z]+");
  return ascii_letters.fullmatch(text).has_value() && known_latin_given(text);
}

bool joinable(const Token& a, const Token& b, const Token& row_first) {
  if (a.block != b.block) return false;
  if (!a.box || !b.box || !row_first.box) return false;
  const TokenBox& ab = *a.box;
  const TokenBox& bb = *b.box;
  // The floor of 0.75 row heights keeps a flat glyph from shrinking the tolerances: a dash 2 high
  // beside a word 12 high, in a row 12 high, gives h = 9 instead of 2.
  const double h = std::max(std::min(ab[3] - ab[1], bb[3] - bb[1]),
                            0.75 * ((*row_first.box)[3] - (*row_first.box)[1]));
  if (h <= 0) return false;
  // With h = 9, the gap may run from an overlap of 4.5 to a space of 27. `a` must be the left
  // token, as the gap is measured from its right edge.
  if (a.row == b.row) {
    const double gap = bb[0] - ab[2];
    return -0.5 * h <= gap && gap <= 3 * h;
  }
  // A wrap is accepted only onto the very next row, with `b` starting near the left edge of
  // row_first. With h = 9, the drop lies between -2.25 and 14.4 and the left edges differ by at
  // most 18.
  const double drop = bb[1] - ab[3];
  return b.row == a.row + 1 && -0.25 * h <= drop && drop <= 1.6 * h &&
         std::abs(bb[0] - (*row_first.box)[0]) <= 2 * h;
}

bool company_atom(std::u32string_view text) {
  // A token of quotation marks alone cleans to nothing and fails each test below.
  const std::u32string word = clean(text);
  if (ATOM().fullmatch(word) || dash(word)) return true;
  static constexpr std::u32string_view kConnectors[] = {U"/", U"&", U"and", U"AND", U"και", U"ΚΑΙ"};
  return std::find(std::begin(kConnectors), std::end(kConnectors), word) != std::end(kConnectors);
}

const std::unordered_set<std::u32string>& person_introducers() {
  // A function-local static: the first callers wait for one complete set.
  static const std::unordered_set<std::u32string> set = [] {
    std::unordered_set<std::u32string> out;
    // Folded keys mean that callers have to fold a word before looking it up; introducers that
    // fold alike merge into one.
    for (const std::u32string& word : PATRONYM_INTRODUCERS()) out.insert(fold(word));
    return out;
  }();
  return set;
}

// ---------------------------------------------------------------- prefilter

bool may_complete_native(std::u32string_view text, const DetectionOptions& options) {
  // A spaced dash of one or two characters between two letters.
  static const Regex connector_re("[" + letters() + "]\\s+[-‐‑‒–—]{1,2}\\s+[" +
                                  letters() + "]");
  // White space is required on both sides: "Άλφα - Βήτα" counts, "Άλφα-Βήτα" does not. Names and
  // companies share this evidence, so it is computed once.
  const bool connector = connector_re.search(text).has_value();
  if ((options.names || options.en_names) &&
      (connector || name_spans::person_relation_possible(text) || signatory::possible(text)))
    return true;
  if (options.company_name) {
    if (connector) return true;
    if (std::any_of(text.begin(), text.end(),
                    [](char32_t c) { return QUOTES.find(c) != std::u32string_view::npos; }))
      return true;
    // TRIGGER ignores case but not accents, hence the folded copy.
    if (TRIGGER().search(fold(text))) return true;
  }
  return false;
}

}  // namespace quorvel::entity_spans

// Covers the fields that operator== compares, so equal tokens hash alike. A token without a box
// adds nothing for it. A field that equality ignores must stay out of the seed, or equal tokens
// could land in different buckets.
std::size_t std::hash<quorvel::entity_spans::Token>::operator()(
    const quorvel::entity_spans::Token& token) const {
  std::size_t seed = std::hash<std::u32string>{}(token.text);
  if (token.box) {
    for (double v : *token.box) quorvel::detector_hash::combine(seed, std::hash<double>{}(v));
  }
  quorvel::detector_hash::combine(seed, std::hash<std::int64_t>{}(token.row));
  for (std::int64_t v : token.block)
    quorvel::detector_hash::combine(seed, std::hash<std::int64_t>{}(v));
  return seed;
}
