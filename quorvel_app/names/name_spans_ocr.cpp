// Person components on scanned pages and their reconciliation.
#include "names/name_spans_ocr.h"

#include <algorithm>
#include <cmath>

#include "base/regex.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "lexicons/ner_detect.h"
#include "names/entity_spans.h"
#include "names/first_name_detect.h"
#include "names/name_spans.h"
#include "records/detector_keys.h"

namespace quorvel::name_spans {

namespace {

std::u32string u32(std::string_view s) { return text::to_u32(s); }

std::u32string cleaned(const OcrWord& w) { return clean(u32(w.text)); }

double right_of(const OcrWord& w) { return w.left + w.width; }
double bottom_of(const OcrWord& w) { return w.top + w.height; }

Box word_box(const OcrWord& w, int pad) { return union_box(std::span<const OcrWord>(&w, 1), pad); }
BBox as_bbox(const Box& b) { return {b.x0, b.y0, b.x1, b.y1}; }

bool ends_with_one_of(std::string_view raw, std::u32string_view stops) {
  const std::u32string t = u32(raw);
  return !t.empty() && stops.find(t.back()) != std::u32string_view::npos;
}

bool starts_with_one_of(std::string_view raw, std::u32string_view stops) {
  const std::u32string t = u32(raw);
  return !t.empty() && stops.find(t.front()) != std::u32string_view::npos;
}

// Needs at least one Greek letter. Digits and marks do not matter, but a single Latin letter
// refuses the word.
bool greek_only(std::string_view raw) {
  const std::u32string t = u32(raw);
  return has_greek_char(t) && !has_latin_char(std::u32string_view(t));
}

// A word that may stand for a person: name-shaped, not a non-name word and
// not a part of an institution's name.
bool personal_word(const std::u32string& clean_text) {
  return MIXED_NAME_SHAPE().fullmatch(clean_text) &&
         !word_blocklisted(std::u32string_view(clean_text)) &&
         !institutional_components().count(fold(clean_text));
}

// The articles of a role heading, in normalize_label form. Before the role
// word the English "the" counts too, so that «The Chairperson» heads a
// column; inside a tail it does not end the heading, so that "of the board"
// stays one tail.
bool heading_article(const OcrWord& w, bool leading) {
  static const std::set<std::u32string> kArticles = {U"η", U"ο", U"οι"};
  static const std::u32string kThe = normalize_label(U"the");
  const std::u32string form = normalize_label(u32(w.text));
  return kArticles.count(form) > 0 || (leading && form == kThe);
}

bool board_word(const OcrWord& w) {
  static const std::set<std::u32string> kBoard = {U"δσ", U"τησ", U"του"};
  return kBoard.count(normalize_label(u32(w.text))) > 0;
}

// A missing version counts as a value of its own here, so a list with one versioned and one
// unversioned name is mixed. Findings of other types have no say.
std::optional<std::string> version_of(const std::vector<OcrFinding>& list, bool& mixed) {
  std::set<std::optional<std::string>> versions;
  for (const OcrFinding& d : list) {
    if (d.finding.type == FindingType::NAME) versions.insert(d.finding.source_version);
  }
  mixed = versions.size() > 1;
  return versions.empty() ? std::nullopt : *versions.begin();
}

std::string script_of(std::string_view raw) {
  const std::u32string t = u32(raw);
  const bool latin = has_latin_char(std::u32string_view(t));
  if (latin && has_greek_char(t)) return "mixed";
  return latin ? "latin" : "greek";
}

}  // namespace

// ---------------------------------------------------------------- page tables

bool role_word(std::u32string_view text) {
  // A word qualifies through the role pattern or through the governance-roles entry of the
  // non-name lexicon; a hit on another entry of that lexicon does not count.
  const std::u32string c = clean(text);
  if (entity_spans::ROLE().fullmatch(fold(c))) return true;
  const std::optional<std::string> entry = name_anti_context(std::u32string_view(c));
  return entry && *entry == "generic_governance_roles";
}

OcrPersonPage ocr_person_page(std::span<const OcrWord> words, const NameOwners& owners) {
  OcrPersonPage page;
  page.words = words;
  page.names = owners.names;
  page.conflicts = owners.conflicts;
  ContextIndex& ctx = page.context;
  ctx.conflicts = owners.conflicts;
  ctx.blocked = blocked_ocr_lines(words);
  ctx.positions.resize(words.size());

  std::vector<LineKey> order;
  // rows, row_data and row_x get one entry per word in the same pass, so a position within a row
  // is valid in all of them. structured_pairs relies on this when it hands a row and its left
  // edges to under_role_heading.
  for (std::size_t i = 0; i < words.size(); ++i) {
    const OcrWord& w = words[i];
    auto [it, fresh] = ctx.rows.try_emplace(w.line_key);
    if (fresh) order.push_back(w.line_key);
    ctx.positions[i] = it->second.size();
    it->second.push_back(i);
    auto& [texts, boxes] = ctx.row_data[w.line_key];
    texts.push_back(u32(w.text));
    const Box b = word_box(w, 0);
    boxes.push_back(LineBox{b.x0, b.y0, b.x1, b.y1});
    auto& [xs, mw] = page.row_x[w.line_key];
    xs.push_back(w.left);
    mw = std::max(mw, w.width);
    // Lexical words are known given names outside blocked lines and conflict words. They may or
    // may not belong to a recorded name already, which is why later code asks page.names
    // separately.
    if (!ctx.blocked.count(w.line_key) && !owners.conflicts.count(i) &&
        known_given(std::u32string_view(cleaned(w)))) {
      page.lexical.insert(i);
    }
  }

  // Links each line to the line seen before it with the same first two key parts. The first line
  // of a paragraph gets no entry, so structured_pairs does not look for a role heading across
  // paragraphs.
  std::map<std::pair<int, int>, LineKey> last_of_paragraph;
  for (const LineKey& key : order) {
    const std::pair<int, int> paragraph{std::get<0>(key), std::get<1>(key)};
    if (const auto it = last_of_paragraph.find(paragraph); it != last_of_paragraph.end()) {
      page.previous.emplace(key, it->second);
    }
    last_of_paragraph[paragraph] = key;

    const std::vector<std::u32string>& texts = ctx.row_data.at(key).first;
    // At most six opening words are read for a label or a company designation; a match bars the
    // whole row from patronym_after.
    const std::vector<std::u32string> head(texts.begin(),
                                           texts.begin() + std::min<std::size_t>(6, texts.size()));
    const std::u32string opening = text::join(head, U" ");
    const std::optional<LabelPrefix> label = strong_label_prefix(opening);
    const bool competing_label =
        label && label->record->type &&
        (*label->record->type == "ADDRESS" || *label->record->type == "COMPANY_NAME");
    if (competing_label || entity_spans::TRIGGER().match(fold(opening))) {
      page.competing_rows.insert(key);
    }
  }
  return page;
}

// ---------------------------------------------------------------- patronyms

bool patronym_after(const OcrPersonPage& page, std::span<const std::size_t> row,
                    std::size_t position) {
  // position is an index into row, not into words. It points at the given name, which an article
  // and the parent's name must follow.
  if (row.empty() || page.competing_rows.count(page.words[row.front()].line_key)) return false;
  if (position + 2 >= row.size()) return false;
  const OcrWord& a = page.words[row[position]];
  const OcrWord& b = page.words[row[position + 1]];
  const std::size_t ci = row[position + 2];
  const OcrWord& c = page.words[ci];

  const std::u32string article = fold(cleaned(b));
  if (article != U"του" && article != U"τησ") return false;
  // The parent must be both a recorded name and a known given name; either alone is not enough.
  if (!page.names.count(ci) || !page.lexical.count(ci)) return false;
  // A comma may close the given name before a patronym; other stops may not.
  if (ends_with_one_of(a.text, U".;:!?")) return false;
  for (const auto& [u, v] : {std::pair{&a, &b}, std::pair{&b, &c}}) {
    const double gap = v->left - right_of(*u);
    // Boxes that overlap sideways fail here, unlike in bounded, which tolerates a small overlap.
    // With heights of 18 and 20 the gap may be 0 to 30.
    if (gap < 0 || gap > 1.5 * std::max(u->height, v->height)) return false;
    if (!(std::min(bottom_of(*u), bottom_of(*v)) > std::max(u->top, v->top))) return false;
  }
  return true;
}

// ---------------------------------------------------------------- signature columns

bool under_role_heading(const OcrWord& a, const OcrWord& b, double h, std::span<const OcrWord> prev,
                        std::span<const double> xs, double mw, bool supported_pair) {
  if (prev.empty()) return false;
  double ph = 0;
  double prev_bottom = bottom_of(prev.front());
  for (const OcrWord& w : prev) {
    ph = std::max(ph, w.height);
    prev_bottom = std::max(prev_bottom, bottom_of(w));
  }
  // Measured from the lowest bottom of the heading line to the higher top of the pair. With h at
  // 20 and ph at 24 the gap may be 0 to 36.
  const double gap = std::min(a.top, b.top) - prev_bottom;
  if (gap < 0 || gap > 1.5 * std::max(h, ph)) return false;

  const double center = (a.left + right_of(b)) / 2;
  // A word that covers the centre starts at most mw + 2 * ph to the left of it, which bounds the
  // window from below; at most eight words are then tried. xs must be ascending and parallel to
  // prev, since positions found in xs are used in prev.
  const auto first = std::lower_bound(xs.begin(), xs.end(), center - mw - 2 * ph);
  const auto last = std::upper_bound(xs.begin(), xs.end(), center + 2 * ph);
  const auto begin = static_cast<std::size_t>(first - xs.begin());
  const std::size_t end_window = std::min(static_cast<std::size_t>(last - xs.begin()), begin + 8);

  for (std::size_t k = begin; k < end_window; ++k) {
    const OcrWord& x = prev[k];
    if (!(x.left - 2 * ph <= center && center <= right_of(x) + 2 * ph)) continue;
    if (!role_word(u32(x.text))) continue;
    // A leading article belongs to the heading, so the column is measured from the article's left
    // edge and not from the role word's.
    const std::size_t start = (k > 0 && heading_article(prev[k - 1], true)) ? k - 1 : k;

    std::vector<const OcrWord*> tail;
    for (std::size_t t = k + 1; t <= k + 4 && t < prev.size(); ++t) {
      const OcrWord& v = prev[t];
      const OcrWord& prior = tail.empty() ? x : *tail.back();
      // A space of one line height ends the heading, and so does an article or another role word,
      // since either may open the next heading. At most four words are taken after the role word.
      if (v.left - right_of(prior) >= ph) break;
      if (heading_article(v, false) || role_word(u32(v.text))) break;
      tail.push_back(&v);
    }
    // An empty tail passes, so a bare role word is a heading. A tail with other words than the
    // board's needs role_heading_tail, which is also told whether both words of the pair are known
    // given names.
    const bool plain_board =
        std::all_of(tail.begin(), tail.end(), [](const OcrWord* v) { return board_word(*v); });
    if (!plain_board) {
      std::vector<std::u32string> raw;
      for (const OcrWord* v : tail) raw.push_back(u32(v->text));
      if (!role_heading_tail(raw, supported_pair)) continue;
    }
    // Text closer than one line height on the left means that the role word stands inside a
    // running line and heads no column.
    if (start > 0 && prev[start].left - right_of(prev[start - 1]) < ph) continue;

    const std::size_t end = k + tail.size();
    // The column reaches halfway to its neighbours, or four line heights where there is none. If
    // the word to the left ends at 200 and this heading starts at 260, lo is 230, and a pair
    // starting at 225 does not fit.
    const double lo =
        start > 0 ? (right_of(prev[start - 1]) + prev[start].left) / 2 : prev[start].left - 4 * ph;
    const double hi = end + 1 < prev.size() ? (right_of(prev[end]) + prev[end + 1].left) / 2
                                            : right_of(prev[end]) + 4 * ph;
    if (lo <= a.left && right_of(b) <= hi) return true;
  }
  return false;
}

// ---------------------------------------------------------------- pairs

StructuredPairs structured_pairs(const OcrPersonPage& page) {
  static const Regex kNumber("[0-9]{1,2}[.)]");
  const std::span<const OcrWord> words = page.words;
  StructuredPairs out;

  // Anchors are recorded names and known given names. Each looks one word to the left and one to
  // the right for a partner that no name owns yet.
  WordIndexSet anchors = page.names;
  anchors.insert(page.lexical.begin(), page.lexical.end());
  for (const std::size_t j : anchors) {
    if (page.conflicts.count(j)) continue;
    const OcrWord& anchor = words[j];
    if (!greek_only(anchor.text) || !personal_word(cleaned(anchor))) continue;

    for (const std::ptrdiff_t step : {-1, 1}) {
      const std::ptrdiff_t signed_i = static_cast<std::ptrdiff_t>(j) + step;
      if (signed_i < 0 || signed_i >= static_cast<std::ptrdiff_t>(words.size())) continue;
      const auto i = static_cast<std::size_t>(signed_i);
      if (page.names.count(i) || page.conflicts.count(i)) continue;
      const OcrWord& w = words[i];
      if (w.line_key != anchor.line_key) continue;
      // The anchor is purely Greek by now. A partner without Latin letters must itself be a known
      // given name, while one with Latin letters goes on to the shape and distance tests.
      if (!has_latin_char(std::string_view(w.text)) && !page.lexical.count(i)) continue;
      const std::u32string wc = cleaned(w);
      if (!MIXED_NAME_SHAPE().fullmatch(wc) || institutional_components().count(fold(wc))) {
        continue;
      }

      const std::size_t ai = std::min(i, j);
      const std::size_t bi = std::max(i, j);
      const OcrWord& a = words[ai];
      const OcrWord& b = words[bi];
      const std::vector<std::size_t>& row = page.context.rows.at(w.line_key);
      const std::size_t left = page.context.positions[ai];
      const std::size_t right = page.context.positions[bi];
      if (right != left + 1) continue;
      const double h = std::min(a.height, b.height);
      if (h <= 0) continue;
      const double gap = b.left - right_of(a);
      // h is the smaller of the two heights, so one oversized box does not loosen the limits. With
      // h at 20 the gap may be 0 to 30, and the words must share at least 10 vertically.
      if (gap < 0 || gap > 1.5 * h) continue;
      if (ends_with_one_of(a.text, MIXED_LINK_TRAILING_PUNCTUATION)) continue;
      if (std::min(bottom_of(a), bottom_of(b)) - std::max(a.top, b.top) < 0.5 * h) continue;

      std::optional<std::string_view> context;
      // The pair must be the second and third word of a row that opens with one or two digits and
      // a dot or bracket, such as "3." or "12)".
      if (left == 1) {
        const OcrWord& number = words[row.front()];
        const double lead = a.left - right_of(number);
        if (kNumber.fullmatch(u32(number.text)) && lead >= 0 && lead <= 3 * h) {
          context = NUMBERED_PERSON_ROW;
        }
      }
      std::vector<std::u32string> before;
      for (std::size_t p = left >= 4 ? left - 4 : 0; p < left; ++p) {
        before.push_back(u32(words[row[p]].text));
      }
      const std::u32string prefix = text::join(before, U" ");
      // A NAME label counts only if nothing but spaces, colons or equals signs stands between it
      // and the pair. value_start is capped because substr throws when the position lies past the
      // end.
      if (const std::optional<LabelPrefix> label = strong_label_prefix(prefix);
          label && label->record->type && *label->record->type == "NAME" &&
          text::strip(
              std::u32string_view(prefix).substr(std::min(label->value_start, prefix.size())),
              U" :=")
              .empty()) {
        context = PERSON_FIELD;
      }
      // This overwrites a context set above, so a role wins over a field and a field over a
      // number. The signature column is tried only when all three have failed.
      if (entity_spans::ROLE().fullmatch(fold(text::strip(prefix)))) context = PERSON_ROLE;
      if (!context) {
        if (const auto above = page.previous.find(w.line_key); above != page.previous.end()) {
          std::vector<OcrWord> prev;
          for (const std::size_t p : page.context.rows.at(above->second)) prev.push_back(words[p]);
          const auto& [xs, mw] = page.row_x.at(above->second);
          if (under_role_heading(a, b, h, prev, xs, mw,
                                 page.lexical.count(i) && page.lexical.count(j))) {
            context = SIGNATURE_COLUMN;
          }
        }
      }
      if (!context) continue;
      // A row number is weak support for an anchor that is merely a known given name, so such a
      // pair also needs a patronym after it.
      const bool recorded = page.names.count(j) || *context != NUMBERED_PERSON_ROW ||
                            patronym_after(page, row, right);
      if (!recorded) continue;
      out.contexts[i] = std::string(*context);
      out.links[i].insert(j);
    }
  }
  return out;
}

// ---------------------------------------------------------------- reconsideration

Reconsidered reconsider_ocr(std::span<const OcrWord> words, const OcrFindingList& discoveries,
                            int page_number) {
  const std::vector<OcrFinding>& found = *discoveries;
  const NameOwners owners = ocr_name_owners(words, found);
  bool mixed_versions = false;
  const std::optional<std::string> version = version_of(found, mixed_versions);
  // Nothing is added if the names disagree on their version. The blocked lines are left unset,
  // which makes reconcile_ocr compute them itself.
  if (mixed_versions) return {discoveries, {}, {owners.names, owners.conflicts, std::nullopt}};

  const OcrPersonPage page = ocr_person_page(words, owners);
  StructuredPairs pairs = structured_pairs(page);

  // An owned anchor outranks a merely known one; two of equal standing leave
  // the candidate ambiguous.
  WordIndexSet kept;
  for (auto& [i, anchors] : pairs.links) {
    WordIndexSet owned;
    for (const std::size_t a : anchors) {
      if (page.names.count(a)) owned.insert(a);
    }
    if (!owned.empty()) anchors = std::move(owned);
    // A candidate linked to two known given names, neither of them recorded, is dropped. If one of
    // the two is recorded, that one remains as the single anchor and the candidate is kept.
    if (anchors.size() == 1) kept.insert(i);
  }
  std::erase_if(pairs.contexts, [&](const auto& entry) { return !kept.count(entry.first); });

  const WordIndexSet admitted = mixed_person_links(
      words, kept, pairs.links, found,
      MixedLinkOptions{.structured_context = kept, .context_index = &page.context});

  // Keyed by word index, so a word becomes at most one component and the new findings come out in
  // word order.
  std::map<std::size_t, std::pair<std::vector<int>, std::string>> components;
  for (const std::size_t i : admitted) {
    const std::size_t anchor = *pairs.links.at(i).begin();
    const std::vector<int> pair{static_cast<int>(std::min(i, anchor)),
                                static_cast<int>(std::max(i, anchor))};
    components[i] = {pair, pairs.contexts.at(i)};
    // A recorded anchor already has its finding. One that is merely a known given name gets a
    // component of its own with the same pair, so that both words end up recorded.
    if (!page.names.count(anchor)) components[anchor] = {pair, pairs.contexts.at(i)};
  }
  for (const std::size_t i : page.lexical) {
    if (page.names.count(i) || components.count(i)) continue;
    if (!personal_word(cleaned(words[i]))) continue;
    const std::vector<std::size_t>& row = page.context.rows.at(words[i].line_key);
    if (patronym_after(page, row, page.context.positions[i])) {
      // The empty word list keeps this component from serving as a template, since reconcile_ocr
      // skips evidence without a person span.
      components[i] = {{}, std::string(BOUNDED_PATRONYM)};
    }
  }

  Reconsidered out;
  for (const auto& [i, component] : components) {
    const OcrWord& w = words[i];
    Finding f(FindingType::NAME, w.text, page_number, std::string(LOCAL_COMPONENT_SOURCE));
    f.source_version = version;
    f.association_context =
        std::string(MIXED_PERSON_CONTEXT) + "local_" + component.second + ":" + script_of(w.text);
    // A pair found here holds for its own place on the page: the local flag makes reconcile_ocr
    // try the phrase at its first word and not look for it elsewhere.
    out.added.push_back(OcrFinding{
        std::move(f), word_box(w, DEFAULT_PAD), {}, {word_box(w, 0)}, {}, component.first, true});
  }
  auto all = std::make_shared<std::vector<OcrFinding>>(found);
  all->insert(all->end(), out.added.begin(), out.added.end());
  out.findings = std::move(all);
  out.owners.names = owners.names;
  // The new components join the names because reconcile_ocr accepts a span only if each of its
  // words is in this set.
  for (const auto& entry : components) out.owners.names.insert(entry.first);
  out.owners.conflicts = owners.conflicts;
  out.owners.blocked = page.context.blocked;
  return out;
}

// ---------------------------------------------------------------- bounded phrases

BoundedPhrases::BoundedPhrases(std::span<const OcrWord> words, const std::set<LineKey>& blocked)
    : words_(words), blocked_(blocked) {
  cleaned_.reserve(words.size());
  for (const OcrWord& w : words) cleaned_.push_back(cleaned(w));
}

bool BoundedPhrases::given(std::size_t i) {
  // try_emplace puts in false as a placeholder, and the real answer is computed only when the
  // entry is new. admissible and anti_context cache in the same way.
  const auto [it, fresh] = given_.try_emplace(i, false);
  if (fresh) {
    const std::u32string_view c = cleaned_[i];
    it->second = known_given(c) || known_latin_given(c);
  }
  return it->second;
}

// The tests of one word on its own: shape, non-name words, introducers and
// labels. Size and line are tested by the caller.
bool BoundedPhrases::admissible(std::size_t i) {
  const auto [it, fresh] = admissible_.try_emplace(i, false);
  if (fresh) {
    const std::u32string& c = cleaned_[i];
    it->second = ATOM().fullmatch(c) && !word_blocklisted(std::u32string_view(c)) &&
                 !entity_spans::person_introducers().count(fold(c)) &&
                 !strong_label_prefix(c).has_value();
  }
  return it->second;
}

bool BoundedPhrases::anti_context(std::span<const std::size_t> ids, std::size_t from,
                                  std::size_t to) {
  std::vector<std::u32string> parts;
  for (std::size_t k = from; k < to; ++k) parts.push_back(cleaned_[ids[k]]);
  const std::u32string run = text::join(parts, U" ");
  // The key is the joined text and not the word indices, so a run that recurs on the page is
  // looked up once.
  const auto [it, fresh] = anti_context_.try_emplace(run, false);
  if (fresh) it->second = name_anti_context(std::u32string_view(run)).has_value();
  return it->second;
}

bool BoundedPhrases::bounded(std::span<const std::size_t> ids) {
  const std::size_t n = ids.size();
  if (n < 2 || n > 4) return false;
  for (std::size_t k = 0; k < n; ++k) {
    // The words must follow one another in page order: 4, 5, 6 passes, while 4, 6 or a repeated
    // index fails.
    if (ids[k] != ids.front() + k) return false;
  }
  const LineKey& line = words_[ids.front()].line_key;
  for (const std::size_t i : ids) {
    const OcrWord& w = words_[i];
    if (w.width <= 0 || w.height <= 0) return false;
    if (w.line_key != line || blocked_.count(w.line_key)) return false;
    if (!admissible(i)) return false;
  }
  // Tests each contiguous run and not just the whole, because a non-name phrase may sit inside a
  // longer one. Three words give six runs and four give ten.
  for (std::size_t from = 0; from < n; ++from) {
    for (std::size_t to = from + 1; to <= n; ++to) {
      if (anti_context(ids, from, to)) return false;
    }
  }
  // Known given names in first and third place suggest two full names side by side rather than one
  // person with four words.
  if (n == 4 && given(ids[0]) && given(ids[2])) return false;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    const OcrWord& l = words_[ids[k]];
    const OcrWord& r = words_[ids[k + 1]];
    if (ends_with_one_of(l.text, U",;:.!?/)") || starts_with_one_of(r.text, U"(\u00AB\"")) {
      return false;
    }
    // With h at 20 the gap may be -2 to 30, and the two words must share at least 13 vertically.
    const double h = std::min(l.height, r.height);
    const double gap = r.left - right_of(l);
    if (gap < -0.1 * h || gap > 1.5 * h) return false;
    if (std::min(bottom_of(l), bottom_of(r)) - std::max(l.top, r.top) < 0.65 * h) return false;
  }
  return true;
}

// ---------------------------------------------------------------- reconciliation

namespace {

using Phrase = std::vector<std::u32string>;

// A phrase taken from the evidence. With scope set it is tried only at that word index; without
// it, wherever on the page the same normalized words stand.
struct Template {
  Phrase phrase;
  std::optional<std::size_t> scope;
  NameCoverageOrigin origin;
  std::optional<std::string> context;
};

// The 64-pixel band of a pixel row; padded tops may be negative.
long band_of(double y) { return static_cast<long>(std::floor(y / 64)); }

std::vector<Box> parts_of(const OcrFinding& d) {
  return d.box_parts.empty() ? std::vector<Box>{d.box} : d.box_parts;
}

bool overlaps(const Box& p, const Box& q) {
  return std::max(p.x0, q.x0) < std::min(p.x1, q.x1) && std::max(p.y0, q.y0) < std::min(p.y1, q.y1);
}

bool touches_paint(std::span<const Box> paint, const OcrFinding& d) {
  const std::vector<Box> parts = parts_of(d);
  return std::any_of(paint.begin(), paint.end(), [&](const Box& p) {
    return std::any_of(parts.begin(), parts.end(), [&](const Box& q) { return overlaps(p, q); });
  });
}

std::vector<std::size_t> run_from(std::size_t start, std::size_t length) {
  std::vector<std::size_t> ids(length);
  for (std::size_t k = 0; k < length; ++k) ids[k] = start + k;
  return ids;
}

}  // namespace

OcrFindingList reconcile_ocr(std::span<const OcrWord> words, const OcrFindingList& discoveries,
                             std::span<const OcrFinding> evidence, int page_number,
                             const std::optional<OcrOwners>& owners) {
  const std::vector<OcrFinding>& found = *discoveries;
  std::vector<const OcrFinding*> sources;
  for (const OcrFinding& e : evidence) {
    if (!e.person_span.empty() && e.finding.page_number == page_number &&
        e.finding.type == FindingType::NAME && e.finding.visibility == Visibility::VISIBLE) {
      sources.push_back(&e);
    }
  }
  if (sources.empty()) return discoveries;

  WordIndexSet names;
  WordIndexSet conflicts;
  if (owners) {
    names = owners->names;
    conflicts = owners->conflicts;
  } else {
    NameOwners computed = ocr_name_owners(words, found);
    names = std::move(computed.names);
    conflicts = std::move(computed.conflicts);
  }
  const std::set<LineKey> blocked =
      owners && owners->blocked ? *owners->blocked : blocked_ocr_lines(words);

  std::vector<std::u32string> keys;
  keys.reserve(words.size());
  for (const OcrWord& w : words) keys.push_back(normalize_word(cleaned(w), true));
  const auto phrase_of = [&](std::span<const std::size_t> ids) {
    Phrase p;
    for (const std::size_t i : ids) p.push_back(keys[i]);
    return p;
  };

  BoundedPhrases phrases(words, blocked);
  std::vector<Template> templates;
  std::set<std::pair<Phrase, std::optional<std::size_t>>> seen;
  for (const OcrFinding* source : sources) {
    const std::vector<int>& span = source->person_span;
    // A source with an index outside the page's words is skipped as a whole. The test for a
    // negative value has to precede the cast, which would turn it into a huge index.
    if (std::any_of(span.begin(), span.end(),
                    [&](int i) { return i < 0 || static_cast<std::size_t>(i) >= words.size(); })) {
      continue;
    }
    const std::vector<std::size_t> ids(span.begin(), span.end());
    if (!phrases.bounded(ids)) continue;
    if (std::any_of(ids.begin(), ids.end(), [&](std::size_t i) { return conflicts.count(i); })) {
      continue;
    }
    Phrase phrase = phrase_of(ids);
    std::optional<std::size_t> scope;
    if (source->person_span_local) scope = ids.front();
    // The first source for a phrase and scope wins. The same phrase may still occur once as a
    // page-wide template and once for each local start.
    if (!seen.insert({phrase, scope}).second) continue;
    std::vector<BBox> rects;
    for (const std::size_t i : ids) rects.push_back(as_bbox(word_box(words[i], 0)));
    const Finding& f = source->finding;
    NameCoverageOrigin origin{f.source,
                              OccurrenceKey{FindingKey{f.type, f.text, page_number, f.ocr_only},
                                            std::move(rects), std::nullopt},
                              f.confidence()};
    templates.push_back({std::move(phrase), scope, std::move(origin), f.association_context});
  }
  if (templates.empty()) return discoveries;

  std::map<std::u32string, std::vector<std::size_t>> starts;
  for (const std::size_t i : names) {
    if (!conflicts.count(i)) starts[keys[i]].push_back(i);
  }
  std::map<long, std::vector<std::size_t>> bands;
  for (std::size_t d = 0; d < found.size(); ++d) {
    if (found[d].finding.page_number != page_number) continue;
    // A box from y 60 to 130 is listed in bands 0, 1 and 2, so a lookup from any of these bands
    // finds it.
    for (long b = band_of(found[d].box.y0); b <= band_of(found[d].box.y1); ++b) {
      bands[b].push_back(d);
    }
  }
  // Longer phrases go first because a match consumes its words; a two-word template could
  // otherwise take part of a three-word name.
  std::stable_sort(templates.begin(), templates.end(), [](const Template& x, const Template& y) {
    return x.phrase.size() > y.phrase.size();
  });

  WordIndexSet consumed;
  std::set<std::size_t> removed;
  std::vector<OcrFinding> added;
  for (const Template& t : templates) {
    std::vector<std::size_t> candidates;
    if (t.scope) {
      candidates.push_back(*t.scope);
    } else if (const auto it = starts.find(t.phrase.front()); it != starts.end()) {
      candidates = it->second;
    }
    for (const std::size_t start : candidates) {
      const std::vector<std::size_t> ids = run_from(start, t.phrase.size());
      // The range test must come first, since phrase_of indexes keys without a check.
      if (ids.back() >= words.size() || phrase_of(ids) != t.phrase) continue;
      if (std::any_of(ids.begin(), ids.end(), [&](std::size_t i) {
            return consumed.count(i) || !names.count(i) || conflicts.count(i);
          })) {
        continue;
      }
      if (!phrases.bounded(ids)) continue;

      std::vector<OcrWord> selected;
      std::vector<Box> paint;
      std::vector<Box> content;
      std::vector<std::string> texts;
      for (const std::size_t i : ids) {
        selected.push_back(words[i]);
        paint.push_back(word_box(words[i], DEFAULT_PAD));
        content.push_back(word_box(words[i], 0));
        texts.push_back(words[i].text);
      }
      // The bands narrow the search by height alone, so local may hold findings far to the left or
      // right, which touches_paint rejects later. listed prevents a finding that spans two bands
      // from being taken twice.
      std::vector<std::size_t> local;
      std::set<std::size_t> listed;
      for (const Box& p : paint) {
        for (long b = band_of(p.y0); b <= band_of(p.y1); ++b) {
          const auto it = bands.find(b);
          if (it == bands.end()) continue;
          for (const std::size_t d : it->second) {
            if (listed.insert(d).second) local.push_back(d);
          }
        }
      }

      std::string joined;
      for (const std::string& s : texts) joined += (joined.empty() ? "" : " ") + s;
      const Box envelope = union_box(selected, DEFAULT_PAD);
      Finding full(FindingType::NAME, joined, page_number, std::string(NAME_SPAN_REVIEW_SOURCE));
      full.bbox = as_bbox(envelope);
      for (const Box& p : paint) full.bbox_parts.push_back(as_bbox(p));
      full.association_context =
          t.scope ? std::string(LOCAL_COMPLETE_CONTEXT_PREFIX) + t.context.value_or("")
                  : std::string(ACCEPTED_LOCAL_SPAN_CONTEXT);
      full.coverage_origins = {t.origin};

      bool unsafe = false;
      std::vector<std::size_t> covered;
      for (const std::size_t d : local) {
        const OcrFinding& of = found[d];
        const Finding& f = of.finding;
        if (f.type != FindingType::NAME || !touches_paint(paint, of)) continue;
        Finding retained = full;
        retained.text = f.text;
        // The copy takes the boxes of the OCR finding in place of the finding's own, so that both
        // sides of the comparison describe their area in the same form.
        Finding discovered = f;
        discovered.bbox = as_bbox(of.box);
        discovered.bbox_parts.clear();
        for (const Box& q : of.box_parts) discovered.bbox_parts.push_back(as_bbox(q));
        if (f.visibility != Visibility::VISIBLE || f.confidence() != Confidence::REVIEW ||
            !covers_discovery(retained, discovered)) {
          // One touched name that is not visible, not REVIEW or not fully covered cancels the
          // whole match; otherwise it would remain beside the new span and overlap it.
          unsafe = true;
          break;
        }
        covered.push_back(d);
      }
      // A match has to join at least two findings. If it covers just one, that finding stays as it
      // is and the words remain free for other templates.
      if (unsafe || covered.size() < 2) continue;
      std::set<std::optional<std::string>> versions;
      for (const std::size_t d : covered) versions.insert(found[d].finding.source_version);
      if (versions.size() > 1) continue;

      full.source_version = *versions.begin();
      // The merged span is OCR-only just when all the findings it replaces are; a single one that
      // is not clears the flag.
      full.ocr_only = std::all_of(covered.begin(), covered.end(),
                                  [&](std::size_t d) { return found[d].finding.ocr_only; });
      added.push_back(OcrFinding{full, envelope, paint, content, {}, {}, false});
      // Removals are noted by index and carried out at the end, because bands refers to positions
      // in found while further templates are tried.
      removed.insert(covered.begin(), covered.end());
      consumed.insert(ids.begin(), ids.end());
    }
  }

  auto out = std::make_shared<std::vector<OcrFinding>>();
  for (std::size_t d = 0; d < found.size(); ++d) {
    if (!removed.count(d)) out->push_back(found[d]);
  }
  out->insert(out->end(), added.begin(), added.end());
  return out;
}

}  // namespace quorvel::name_spans
