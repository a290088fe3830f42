// Signature-role headings and the printed names below them.
#include "names/signatory.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_set>

#include "base/greek_letters.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/name_spans.h"
#include "records/finding_sources.h"

namespace quorvel::signatory {

namespace {

using KeySet = std::unordered_set<std::u32string>;

// Each word goes through normalize_label, so a table matches only text folded the same way; words
// that fold to one key take one entry.
KeySet label_keys(std::initializer_list<std::u32string_view> words) {
  KeySet out;
  for (std::u32string_view w : words) out.insert(normalize_label(w));
  return out;
}

// The keys of the role words: secretary (nominative, genitive), dean,
// rector, the signing person (masculine, feminine), and the English words.
const KeySet& HEADINGS() {
  // A function-local static, built once on the first call; the language makes that first build
  // safe when several threads arrive together.
  static const KeySet set =
      label_keys({U"γραμματεας", U"γραμματεωσ", U"κοσμητορας", U"πρυτανης", U"υπογραφων",
                  U"υπογραφουσα", U"secretary", U"dean", U"signatory"});
  return set;
}

// The keys of the Greek and English articles and of the two deputy words.
const KeySet& ARTICLES() {
  static const KeySet set = label_keys({U"ο", U"η", U"the", U"αναπληρωτής", U"αναπληρώτρια"});
  return set;
}

}  // namespace

// One printed-name word: a capital and 1 to 30 Latin or Greek letters.
const Regex& ATOM() {
  static const Regex re("[A-Z" + greek::capitals() + "][A-Za-z" + greek::letters() + "]{1,30}");
  return re;
}

namespace {

// Folded words that name an institution, never a signer.
const KeySet& INSTITUTIONS() {
  // These entries skip label_keys and are looked up with fold(w) in name_word, so a new word has
  // to be written here already folded.
  static const KeySet set = {U"ministry",   U"department", U"institute",
                             U"university", U"company",    U"school"};
  return set;
}

// Same length and at most one differing position.
bool near(std::u32string_view key, std::u32string_view word) {
  // A dropped or added letter changes the length and never matches. Equal texts pass too, with
  // diff at 0, so callers need no separate exact test.
  if (key.size() != word.size()) return false;
  std::size_t diff = 0;
  for (std::size_t k = 0; k < key.size(); ++k) diff += key[k] != word[k];
  return diff <= 1;
}

// Positive for an upright box, since y grows downwards and b[3] is the bottom edge.
double height(const TokenBox& b) { return b[3] - b[1]; }

// Needs at least one value, which the callers ensure by checking the part first. The list is taken
// by value, so sorting leaves the caller's order alone. For 20, 10, 14, 12 the middle pair is 12
// and 14 and the result 13.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::u32string clean_word(std::u32string_view text) {
  return std::u32string(text::strip(text, U".,;:"));
}

// Dereferences each token's box without a test. That holds for parts from row_parts, which drops
// tokens that have none.
TokenBox envelope_of(std::span<const Token> part) {
  std::vector<TokenBox> boxes;
  for (const Token& t : part) boxes.push_back(*t.box);
  return entity_spans::envelope(boxes);
}

// The median keeps one odd box, such as a tall misread token, from setting the scale for all the
// distance limits built on it.
double median_height(std::span<const Token> part) {
  std::vector<double> heights;
  for (const Token& t : part) heights.push_back(height(*t.box));
  return median(std::move(heights));
}

// Expects a word already through clean_word, because the pattern must match the whole word and a
// trailing comma would fail it. A lone initial fails as well, since a second letter is required.
bool name_word(std::u32string_view w) {
  const std::u32string folded = fold(w);
  return ATOM().fullmatch(w) && !word_blocklisted(w) &&
         !name_spans::institutional_components().count(folded) && !INSTITUTIONS().count(folded) &&
         !name_anti_context(w);
}

// Touching edges count as inside, but there is no tolerance: a token that sticks out by a fraction
// is not covered.
bool inside(const BBox& outer, const TokenBox& t) {
  return outer.x0 <= t[0] && outer.y0 <= t[1] && outer.x1 >= t[2] && outer.y1 >= t[3];
}

// The row parts of the page: each row's tokens by left edge, split where the
// gap exceeds three times the larger height of the two tokens beside it.
std::vector<std::vector<Token>> row_parts(std::span<const Token> tokens) {
  std::vector<std::vector<Token>> rows;
  // Maps a row number to its place in `rows`, so tokens of one row may arrive scattered and rows
  // keep the order of first appearance.
  std::map<std::int64_t, std::size_t> index;
  for (const Token& t : tokens) {
    if (!t.box) continue;  // a token without geometry is on no row
    auto [it, fresh] = index.emplace(t.row, rows.size());
    if (fresh) rows.emplace_back();
    rows[it->second].push_back(t);
  }
  std::vector<std::vector<Token>> connected;
  for (std::vector<Token>& row : rows) {
    // The gap test below reads neighbours, so it needs this order; tokens with the same left edge
    // stay in input order.
    std::stable_sort(row.begin(), row.end(),
                     [](const Token& a, const Token& b) { return (*a.box)[0] < (*b.box)[0]; });
    std::vector<Token> part;
    for (const Token& t : row) {
      if (!part.empty()) {
        const TokenBox& last = *part.back().box;
        // With heights 10 and 12 the limit is 36: a gap of 36 stays in the part, a gap of 40
        // starts a new one. Overlapping tokens give a negative gap and never split.
        if ((*t.box)[0] - last[2] > 3 * std::max(height(last), height(*t.box))) {
          connected.push_back(std::move(part));
          // A moved-from vector has no specified content, so it is emptied before it is filled
          // again.
          part.clear();
        }
      }
      part.push_back(t);
    }
    // A row exists only once it has a token, so this last part is never empty.
    connected.push_back(std::move(part));
  }
  return connected;
}

// Whether a part may be the printed name under a heading with envelope hb
// and median height h.
bool candidate(std::span<const Token> part, const TokenBox& hb, double h,
               std::span<const FindingPtr> findings) {
  if (part.size() < 2 || part.size() > 3) return false;
  const TokenBox rb = envelope_of(part);
  const double rh = median_height(part);
  const double below = rb[1] - hb[3];
  // With h = 10 and the heading's foot at 100, the part's top may lie from 100 to 190. This also
  // rules out the heading itself, whose top is above its own foot.
  if (below < 0 || below > 9 * h) return false;
  if (rh < 0.5 * h || rh > 1.8 * h) return false;
  const double centre = (rb[0] + rb[2]) / 2;
  // A heading from 100 to 200 with h = 10 accepts centres from 80 to 220, so a name need not be
  // centred exactly under its role.
  if (centre < hb[0] - 2 * h || centre > hb[2] + 2 * h) return false;
  std::vector<std::u32string> words;
  for (const Token& t : part) {
    words.push_back(clean_word(t.text));
    if (!name_word(words.back())) return false;
  }
  // The joined words are tested again, as a phrase can be listed where its single words are not.
  if (name_anti_context(text::join(words, U" "))) return false;
  for (std::size_t k = 1; k < part.size(); ++k) {
    // Tighter than the split in row_parts: a part with a wider gap inside is refused whole, not
    // cut down to a shorter name.
    const double gap = (*part[k].box)[0] - (*part[k - 1].box)[2];
    if (gap < 0 || gap > 2 * rh) return false;
  }
  // Findings of these two types without a box cannot be compared and so do not block the part.
  return std::none_of(findings.begin(), findings.end(), [&](const FindingPtr& f) {
    return (f->type == FindingType::COMPANY_NAME || f->type == FindingType::ADDRESS) && f->bbox &&
           overlaps(entity_spans::to_bbox(rb), *f->bbox);
  });
}

// Every token of the part lies inside some box of an existing NAME finding.
bool already_named(std::span<const Token> part, std::span<const FindingPtr> findings) {
  std::vector<BBox> boxes;
  for (const FindingPtr& f : findings) {
    if (f->type != FindingType::NAME) continue;
    const std::vector<BBox> own = f->rectangles();
    boxes.insert(boxes.end(), own.begin(), own.end());
  }
  // The test runs token by token, so two findings that each cover one word together count as
  // covering the name.
  return std::all_of(part.begin(), part.end(), [&](const Token& t) {
    return std::any_of(boxes.begin(), boxes.end(),
                       [&](const BBox& b) { return inside(b, *t.box); });
  });
}

FindingPtr name_finding(std::span<const Token> part, double padding) {
  std::vector<std::u32string> texts;
  std::vector<TokenBox> padded;
  for (const Token& t : part) {
    // The text keeps the token as read, punctuation included; the cleaned words served only for
    // the checks in candidate.
    texts.push_back(t.text);
    const TokenBox& b = *t.box;
    padded.push_back({std::max(0.0, b[0] - padding), std::max(0.0, b[1] - padding), b[2] + padding,
                      b[3] + padding});
  }
  auto f = std::make_shared<Finding>(FindingType::NAME, text::to_utf8(text::join(texts, U" ")), 0,
                                     std::string(finding_source::name_span_review));
  // Built from the widened boxes, so the overall box encloses every entry of bbox_parts.
  f->bbox = entity_spans::to_bbox(entity_spans::envelope(padded));
  for (const TokenBox& b : padded) f->bbox_parts.push_back(entity_spans::to_bbox(b));
  f->association_context = "ocr_mixed_person_span:local_complete;signature_role";
  return f;
}

}  // namespace

// Short headings must match exactly: a key "secretery" passes for "secretary", while "deam" does
// not pass for "dean", where one letter could make another word.
bool role_word(std::u32string_view text) {
  const std::u32string key = normalize_label(text);
  if (HEADINGS().count(key)) return true;
  // Not a heading itself: a near key differs in exactly one position.
  return key.size() >= 8 && std::any_of(HEADINGS().begin(), HEADINGS().end(),
                                        [&](const std::u32string& h) { return near(h, key); });
}

bool possible(std::u32string_view text) {
  for (const std::u32string& word : text::split(text)) {
    // The prefix test is needed because a deputy row can be a heading without holding any role
    // word.
    if (role_word(word) || text::starts_with(normalize_label(word), U"αναπληρ")) return true;
  }
  return false;
}

bool heading(std::span<const Token> row) {
  std::vector<std::u32string> keys;
  // keys[k] belongs to row[k] until the front key is erased further down; the first form relies on
  // that pairing.
  for (const Token& t : row) keys.emplace_back(text::strip(normalize_label(t.text), U".,;:"));

  // Once a short row holds a role word, the answer is settled here: one word that is neither role
  // nor article makes it false, and the deputy form is not tried. Articles alone do not enter this
  // branch.
  if (!row.empty() && row.size() <= 4 &&
      std::any_of(row.begin(), row.end(), [](const Token& t) { return role_word(t.text); })) {
    for (std::size_t k = 0; k < row.size(); ++k) {
      if (!role_word(row[k].text) && !ARTICLES().count(keys[k])) return false;
    }
    return true;
  }

  if (!keys.empty() && ARTICLES().count(keys.front())) keys.erase(keys.begin());
  // Four to six keys leave one to three between the title and the last two, and make the index
  // size - 2 valid. For the keys "η αναπληρωτρια διευθυντρια τησ σχολησ", dropping "η" leaves
  // four, with "διευθυντρια" as the one middle word.
  if (keys.size() < 4 || keys.size() > 6) return false;
  static const KeySet deputies = {U"αναπληρωτρια", U"αναπληρ", normalize_label(U"αναπληρωτής")};
  const std::u32string& last = keys.back();
  // One misread letter is tolerated in the institution word only; the title and "τησ" must match
  // exactly.
  const bool institution = near(last, U"σχολησ") || near(last, U"γραμματειασ");
  if (!deputies.count(keys.front()) || keys[keys.size() - 2] != U"τησ" || !institution)
    return false;
  for (std::size_t k = 1; k + 2 < keys.size(); ++k) {
    if (!text::is_alpha(keys[k])) return false;
  }
  return true;
}

std::vector<FindingPtr> complete(std::span<const Token> tokens,
                                 std::span<const FindingPtr> findings, double padding) {
  std::vector<FindingPtr> out(findings.begin(), findings.end());
  const std::vector<std::vector<Token>> connected = row_parts(tokens);
  for (const std::vector<Token>& part : connected) {
    if (!heading(part)) continue;
    const TokenBox hb = envelope_of(part);
    const double h = median_height(part);
    // Every limit in candidate scales with h, so a heading without height gives no usable measure.
    if (h <= 0) continue;
    const std::vector<Token>* chosen = nullptr;
    std::size_t count = 0;
    // All parts of the page are tried without stopping at the first hit, because a second
    // candidate makes the choice ambiguous.
    for (const std::vector<Token>& p : connected) {
      if (candidate(p, hb, h, findings)) {
        chosen = &p;
        ++count;
      }
    }
    // The count is tested first, so `chosen` is dereferenced only when exactly one candidate has
    // set it.
    if (count != 1 || already_named(*chosen, findings)) continue;
    out.push_back(name_finding(*chosen, padding));
  }
  return out;
}

}  // namespace quorvel::signatory
