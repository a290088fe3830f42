// The contextual person-span grammar: its per-call state, the geometric and
// conflict tests, the six rules, emission and the closing step.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/first_name_detect.h"
#include "names/name_spans.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel::name_spans {

namespace {

using RowKey = std::pair<BlockKey, std::int64_t>;
using Ids = std::vector<std::size_t>;

// Marks that end a clause before a field value; a colon does not.
constexpr std::u32string_view kClauseMarks = U",;.!?";
// Marks that end a span.
constexpr std::u32string_view kSpanEndMarks = U",;:.!?";
// The role word before a surname that makes it count as one.
constexpr std::u32string_view kSurnameRole = U"δικηγόρος";
// emit appends the rule's reason to this prefix, and emit_union puts "complete:" before the
// reason, so patronym_union yields "ocr_mixed_person_span:local_complete:patronym_union".
constexpr std::string_view kContextPrefix = "ocr_mixed_person_span:local_";

double height(const TokenBox& b) { return b[3] - b[1]; }
double width(const TokenBox& b) { return b[2] - b[0]; }

// An empty text counts as ending with a mark, so an empty token cuts a clause in field_conflict
// and closes a span in closes.
bool ends_with_mark(std::u32string_view text, std::u32string_view marks) {
  return text.empty() || marks.find(text.back()) != std::u32string_view::npos;
}

bool genitive(std::u32string_view key) { return key == U"του" || key == U"τησ"; }
bool accusative(std::u32string_view key) { return key == U"την" || key == U"τον" || key == U"τη"; }

// The state and the operations of one grammar call.
class Grammar {
  // One visual row: its key, its tokens in token order, their envelope.
  struct Row {
    RowKey key;
    Ids members;
    std::optional<TokenBox> box;  // the envelope of the members' boxes
  };

 public:
  // tokens_ and findings_ refer to the caller's data without owning it, so both must outlive the
  // grammar. Rows are built here because build_owners and the geometric tests depend on them.
  Grammar(std::span<const Token> tokens, const std::vector<FindingPtr>& findings, double padding)
      : tokens_(tokens), findings_(findings), padding_(padding) {
    build_rows();
    for (const FindingPtr& f : findings_) {
      if (f->source_version) versions_.insert(*f->source_version);
    }
  }

  // Findings without a version are not counted, so one version beside unversioned findings is not
  // mixed. The caller must check this before run, because emit stamps its candidates with the
  // first version of the set.
  bool mixed_versions() const { return versions_.size() > 1; }

  // Runs the rules and the closing step; none when nothing was added.
  std::optional<std::vector<FindingPtr>> run() {
    // Owners come before the rules: atom caches its answer on first use, and that answer depends
    // on which findings own the token.
    build_owners();
    atoms_.assign(tokens_.size(), std::nullopt);
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      // emit skips ids already added, so when two rules find the same span the earlier one
      // supplies the reason. After an honorific at the end of a row, for example,
      // wrapped_honorific and person_relation_union can both arrive at token i + 1.
      representative_relation(i);
      wrapped_patronym(i);
      wrapped_honorific(i);
      person_relation_union(i);
      lexical_pair_union(i);
      patronym_union(i);
    }
    if (added_.empty()) return std::nullopt;
    return closing();
  }

 private:
  // ------------------------------------------------------------ state

  TokenBox box(std::size_t i) const { return tokens_[i].box.value_or(TokenBox{0, 0, 0, 0}); }

  // Groups tokens by block and row, so a row's members need not be neighbours in tokens_.
  // cleaned_, keys_, row_of_ and positions_ grow by one entry per token, so one token index serves
  // all four.
  void build_rows() {
    std::map<RowKey, std::size_t> index;
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      const Token& t = tokens_[i];
      cleaned_.push_back(clean(t.text));
      keys_.push_back(fold(cleaned_.back()));
      auto [it, fresh] = index.emplace(RowKey{t.block, t.row}, rows_.size());
      if (fresh) rows_.push_back({{t.block, t.row}, {}, std::nullopt});
      Row& row = rows_[it->second];
      row_of_.push_back(it->second);
      positions_.push_back(row.members.size());
      row.members.push_back(i);
      if (t.box) {
        row.box = row.box ? entity_spans::envelope(std::array{*row.box, *t.box}) : *t.box;
        maxh_ = std::max(maxh_, height(*t.box));
      }
    }
    row_index_ = std::move(index);
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      if (rows_[r].box) ordered_.push_back(r);
    }
    // ys_ is filled from ordered_ below, so position k in one is position k in the other. The
    // ascending order is what lets build_owners use binary search on ys_.
    std::stable_sort(ordered_.begin(), ordered_.end(), [&](std::size_t a, std::size_t b) {
      return (*rows_[a].box)[1] < (*rows_[b].box)[1];
    });
    for (std::size_t r : ordered_) ys_.push_back((*rows_[r].box)[1]);
  }

  // Each NAME, ADDRESS or COMPANY_NAME finding with a box owns the tokens
  // that one of its boxes covers by more than 70 % of the token's area,
  // looked for only on the rows whose top lies within reach of the box.
  void build_owners() {
    owners_.resize(tokens_.size());
    for (const FindingPtr& f : findings_) {
      if (f->type != FindingType::NAME && f->type != FindingType::ADDRESS &&
          f->type != FindingType::COMPANY_NAME)
        continue;
      if (!f->bbox) continue;
      for (const BBox& b : f->rectangles()) {
        // The search starts maxh_ above the box because a row may begin higher and still reach
        // into it. With a tallest token of 20 and a box from y 100 to 118, rows with tops from 80
        // to 118 are visited.
        const auto lo = std::lower_bound(ys_.begin(), ys_.end(), b.y0 - maxh_);
        const auto hi = std::upper_bound(ys_.begin(), ys_.end(), b.y1);
        for (auto r = lo; r < hi; ++r) {
          for (std::size_t i : rows_[ordered_[static_cast<std::size_t>(r - ys_.begin())]].members) {
            if (!tokens_[i].box) continue;
            const TokenBox& a = *tokens_[i].box;
            const double area = (a[2] - a[0]) * (a[3] - a[1]);
            // Each extent is clamped at zero on its own. Without that, a token apart from the box
            // on both axes would give two negative extents and a positive product.
            const double hit = std::max(0.0, std::min(a[2], b.x1) - std::max(a[0], b.x0)) *
                               std::max(0.0, std::min(a[3], b.y1) - std::max(a[1], b.y0));
            // A 50 by 10 token has area 500, so an overlap of 40 by 10 gives ownership and one of
            // 30 by 10 does not. A token of zero area gets no owner.
            if (area > 0 && hit > 0.7 * area) owners_[i].push_back(f);
          }
        }
      }
    }
  }

  bool owned_by_name(std::size_t i) const {
    return std::any_of(owners_[i].begin(), owners_[i].end(),
                       [](const FindingPtr& f) { return f->type == FindingType::NAME; });
  }

  const Ids& row_members(std::size_t i) const { return rows_[row_of_[i]].members; }

  // ------------------------------------------------------------ atoms and pairs

  bool atom(std::size_t i) {
    if (atoms_[i]) return *atoms_[i];
    const std::u32string& s = cleaned_[i];
    // The tests look at cleaned text, so a trailing comma does not disqualify a word; callers that
    // care about punctuation ask closes. A word owned by an address or company finding is refused
    // even if it has the shape of a name.
    const bool result =
        ATOM().fullmatch(s) && !word_blocklisted(s) &&
        !entity_spans::TRIGGER().fullmatch(keys_[i]) && !strong_label_prefix(s) &&
        !institutional_components().count(keys_[i]) && !name_anti_context(s) &&
        std::none_of(owners_[i].begin(), owners_[i].end(), [](const FindingPtr& f) {
          return f->type == FindingType::ADDRESS || f->type == FindingType::COMPANY_NAME;
        });
    atoms_[i] = result;
    return result;
  }

  bool given(std::size_t i) const { return known_given(cleaned_[i]); }

  bool surname(std::size_t i) const {
    return context_surname(kSurnameRole, tokens_[i].text, get_first_name_targets());
  }

  // Accepts two atoms of which at least one is a known given name and the other a given name or a
  // surname, in either order. Nothing here looks at position, so callers must test the link with
  // same themselves.
  bool pair(const Ids& ids) {
    if (ids.size() != 2 || !atom(ids[0]) || !atom(ids[1])) return false;
    if (!given(ids[0]) && !given(ids[1])) return false;
    return std::all_of(ids.begin(), ids.end(),
                       [&](std::size_t i) { return given(i) || surname(i); });
  }

  // This must read the raw text, since clean strips these marks from the ends.
  bool closes(std::size_t i) const { return ends_with_mark(tokens_[i].text, kSpanEndMarks); }

  // ------------------------------------------------------------ rows and wraps

  bool same(std::size_t a, std::size_t b) const {
    if (row_of_[a] != row_of_[b] || positions_[b] != positions_[a] + 1) return false;
    if (!tokens_[a].box || !tokens_[b].box) return false;
    const TokenBox& A = *tokens_[a].box;
    const TokenBox& B = *tokens_[b].box;
    const double h = std::max(height(A), height(B));
    if (h <= 0) return false;
    const double gap = B[0] - A[2];
    // For a height of 20 the gap may run from -3 to 30, which admits slightly overlapping boxes
    // and word spaces but no wider column gap. The shared vertical extent must then be at least 9.
    if (gap < -0.15 * h || gap > 1.5 * h) return false;
    return std::min(A[3], B[3]) - std::max(A[1], B[1]) >= 0.45 * h;
  }

  Ids prefix_run(const Ids& ids) const {
    if (ids.empty()) return {};
    std::size_t end = 1;
    while (end < ids.size() && same(ids[end - 1], ids[end])) ++end;
    return Ids(ids.begin(), ids.begin() + static_cast<std::ptrdiff_t>(end));
  }

  bool linked(const Ids& ids) const {
    for (std::size_t k = 1; k < ids.size(); ++k) {
      if (!same(ids[k - 1], ids[k])) return false;
    }
    return true;
  }

  std::optional<TokenBox> envelope_of(const Ids& ids) const {
    std::vector<TokenBox> boxes;
    for (std::size_t i : ids) {
      if (tokens_[i].box) boxes.push_back(*tokens_[i].box);
    }
    if (boxes.empty()) return std::nullopt;
    return entity_spans::envelope(boxes);
  }

  // Whether b's row continues a's row as the next line of one paragraph.
  bool wrap(std::size_t a, std::size_t b, bool honorific = false) const {
    const Row& ra = rows_[row_of_[a]];
    const Row& rb = rows_[row_of_[b]];
    // Rows are compared by number alone at this point. Whether they share a block is decided at
    // the end, because fractured_wrap may accept two different blocks.
    if (rb.key.second != ra.key.second + 1) return false;
    if (ra.members.back() != a || rb.members.front() != b) return false;
    // After an honorific, just the leading linked run of the lower row is measured, so text
    // further right, such as another column, does not spoil the alignment. Other wraps measure the
    // whole row, and linked then refuses it if it has a break.
    const Ids continuation = honorific ? prefix_run(rb.members) : rb.members;
    const std::optional<TokenBox> yb = envelope_of(continuation);
    if (!ra.box || !yb) return false;
    const TokenBox& x = *ra.box;
    const TokenBox& y = *yb;
    const double h = std::max(height(x), height(y));
    const double small = std::min(height(x), height(y));
    const double overlap = std::max(0.0, std::min(x[2], y[2]) - std::max(x[0], y[0]));
    const double drop = y[1] - x[3];
    // With h at 20, the smaller line must be at least 12 high, the drop between the lines from -4
    // to 44, and the left edges at most 60 apart. A continuation shorter than its row must also
    // reach 70 % of the upper row's width. Both sides need three tokens, so a one-word or two-word
    // line does not pass as part of a paragraph.
    const bool aligned =
        small > 0 && small >= 0.6 * h && -0.2 * h <= drop && drop <= 2.2 * h &&
        std::abs(x[0] - y[0]) <= 3 * h && overlap >= 0.7 * std::min(width(x), width(y)) &&
        (continuation.size() == rb.members.size() || width(y) >= 0.7 * width(x)) &&
        std::min(ra.members.size(), continuation.size()) >= 3 && linked(continuation);
    if (!aligned) return false;
    if (ra.key.first == rb.key.first && linked(ra.members)) return true;
    return honorific && fractured_wrap(ra, rb, b, x, y, h);
  }

  // A wrap across paragraphs of one block, or under a broken upper row, that
  // the row after b's row confirms.
  bool fractured_wrap(const Row& ra, const Row& rb, std::size_t b, const TokenBox& x,
                      const TokenBox& y, double h) const {
    // A third line has to confirm the wrap: the row after b's row must open with at least three
    // linked tokens, and b itself must end in a comma.
    Ids following;
    if (const auto it = row_index_.find({rb.key.first, rb.key.second + 1}); it != row_index_.end())
      following = prefix_run(rows_[it->second].members);
    if (following.size() < 3 || !text::ends_with(tokens_[b].text, U",")) return false;
    const BlockKey& ba = ra.key.first;
    const BlockKey& bb = rb.key.first;
    if (!ba.empty() && !bb.empty() && ba.front() != bb.front()) return false;
    // A wide gap in the upper row is accepted only if the lower line runs across it, to within one
    // token height at either side. For tokens 10 high, one ending at 100 and the next starting at
    // 150, the lower line must begin by 110 and reach 140.
    for (std::size_t k = 1; k < ra.members.size(); ++k) {
      const TokenBox left = box(ra.members[k - 1]);
      const TokenBox right = box(ra.members[k]);
      const double gh = std::max(height(left), height(right));
      if (right[0] - left[2] > 1.5 * gh && !(y[0] <= left[2] + gh && y[2] >= right[0] - gh))
        return false;
    }
    const std::optional<TokenBox> zb = envelope_of(following);
    if (!zb) return false;
    const TokenBox& z = *zb;
    const double zh = height(z);
    const double drop = z[1] - y[3];
    return zh > 0 && std::min(zh, h) >= 0.6 * std::max(zh, h) && -0.2 * h <= drop &&
           drop <= 2.2 * h && std::min(std::abs(z[0] - y[0]), std::abs(z[0] - x[0])) <= 2 * h &&
           width(z) >= 0.6 * width(y) && z[2] <= std::max(x[2], y[2]) + 2 * h && linked(following);
  }

  // ------------------------------------------------------------ conflicts

  // The clause before token i on its row is a field label of another kind
  // than a name, or begins with a company designation.
  bool field_conflict(std::size_t i) const {
    const Ids& members = row_members(i);
    const std::size_t before = positions_[i];
    std::size_t cut = 0;
    // The last mark before token i wins. For a row "Α, Β Γ" with i at Γ, cut is 1 and the clause
    // is "Β".
    for (std::size_t k = 0; k < before; ++k) {
      if (ends_with_mark(tokens_[members[k]].text, kClauseMarks)) cut = k + 1;
    }
    std::vector<std::u32string> words;
    for (std::size_t k = cut; k < before; ++k) words.push_back(tokens_[members[k]].text);
    const std::u32string clause = text::join(words, U" ");
    // A label whose record has no type also differs from "NAME" and so counts as a conflict.
    if (const auto label = strong_label_prefix(clause);
        label && label->record->type != std::optional<std::string>("NAME"))
      return true;
    return entity_spans::TRIGGER().match(fold(clause)).has_value();
  }

  // The span runs into a company legal form or designation, or its first
  // token stands in a labelled field.
  bool boundary_conflict(const Ids& ids) const {
    std::vector<std::u32string> tail;
    for (std::size_t j = ids.back() + 1; j < tokens_.size() && tail.size() < 3 && same(j - 1, j);
         ++j)
      tail.push_back(tokens_[j].text);
    const std::u32string suffix = text::join(tail, U" ");
    // A legal form counts even when the span ends in a mark, whereas a designation is considered
    // only if no mark separates it from the span.
    if (entity_spans::LEGAL().match(suffix)) return true;
    if (!closes(ids.back()) && entity_spans::TRIGGER().match(fold(suffix))) return true;
    return field_conflict(ids.front());
  }

  // ------------------------------------------------------------ emission

  void emit(const Ids& ids, const std::string& reason) {
    if (seen_.count(ids)) return;
    for (std::size_t i : ids) {
      if (!atom(i)) return;
    }
    std::vector<std::u32string> words;
    for (std::size_t i : ids) words.push_back(tokens_[i].text);
    const std::string text = text::to_utf8(text::join(words, U" "));
    if (name_anti_context(std::string_view(text))) return;

    // A finding that owns several of the tokens appears here once for each of them; the tests
    // below give the same answer for the repeats.
    std::vector<FindingPtr> local;
    for (std::size_t i : ids) {
      for (const FindingPtr& f : owners_[i]) {
        if (f->type == FindingType::NAME) local.push_back(f);
      }
    }
    // A HIGH name over text that does not render refuses the span; a
    // visible HIGH name refuses it only through the coverage tests below.
    for (const FindingPtr& f : local) {
      if (f->confidence() == Confidence::HIGH && f->visibility != Visibility::VISIBLE) return;
    }

    auto candidate = std::make_shared<Finding>(
        FindingType::NAME, text, findings_.empty() ? 0 : findings_.front()->page_number,
        std::string(finding_source::name_span_review));
    std::vector<std::size_t> order;  // row indices in order of first appearance
    std::map<std::size_t, TokenBox> per_row;
    for (std::size_t i : ids) {
      if (std::find(order.begin(), order.end(), row_of_[i]) == order.end())
        order.push_back(row_of_[i]);
      if (!tokens_[i].box) continue;
      auto [it, fresh] = per_row.emplace(row_of_[i], *tokens_[i].box);
      if (!fresh) it->second = entity_spans::envelope(std::array{it->second, *tokens_[i].box});
    }
    std::vector<TokenBox> parts;
    for (std::size_t r : order) {
      const auto it = per_row.find(r);
      if (it == per_row.end()) continue;
      const TokenBox& b = it->second;
      parts.push_back({b[0] - padding_, b[1] - padding_, b[2] + padding_, b[3] + padding_});
    }
    if (parts.empty()) return;  // tokens that passed the row tests have boxes
    for (const TokenBox& p : parts) candidate->bbox_parts.push_back(entity_spans::to_bbox(p));
    candidate->bbox = entity_spans::to_bbox(entity_spans::envelope(parts));
    if (!versions_.empty()) candidate->source_version = *versions_.begin();
    candidate->association_context = std::string(kContextPrefix) + reason;

    // An existing name that already covers the candidate makes it redundant. Both sides are given
    // the same text first, so a difference in wording cannot decide the comparison.
    for (const FindingPtr& old : local) {
      Finding retained = *old;
      retained.text = candidate->text;
      if (covers_discovery(retained, *candidate)) return;
    }
    // The reverse test: the candidate has to cover each name that owns one of its tokens. If it
    // covered one only in part, the two would stand side by side as crossing spans, so the
    // candidate is dropped.
    for (const FindingPtr& old : local) {
      Finding retained = *candidate;
      retained.text = old->text;
      if (!covers_discovery(retained, *old)) return;
    }
    // Ids are remembered only on success, so a span refused above may be tried again by a later
    // rule. added_ and added_ids_ must grow together, because closing uses one index for both.
    seen_.insert(ids);
    added_.push_back(std::move(candidate));
    added_ids_.emplace_back(ids.begin(), ids.end());
  }

  void emit_union(const Ids& ids, const std::string& reason) {
    if (std::all_of(ids.begin(), ids.end(), [&](std::size_t i) { return owned_by_name(i); }))
      return;
    emit(ids, "complete:" + reason);
  }

  // ------------------------------------------------------------ rules

  // Up to six function words and one honorific after an anchor at i; the
  // index of the first token after them.
  std::size_t skip_function_words(std::size_t i) const {
    // The returned index can equal tokens_.size(), and the link from j - 1 to j is not guaranteed,
    // so callers must check both. With nothing to skip the result is i + 1.
    const std::size_t n = tokens_.size();
    std::size_t j = i + 1;
    while (j < std::min(n, i + 7) && FUNCTION_WORDS().count(keys_[j]) && same(j - 1, j)) ++j;
    if (j < n && HONORIFIC().count(keys_[j]) && same(j - 1, j)) ++j;
    return j;
  }

  void representative_relation(std::size_t i) {
    if (!REPRESENTATIVE().fullmatch(keys_[i])) return;
    const std::size_t j = skip_function_words(i);
    if (j + 1 < tokens_.size() && same(j - 1, j) && same(j, j + 1) && pair({j, j + 1}) &&
        !closes(j) && !field_conflict(i))
      emit({j, j + 1}, "representative_relation");
  }

  // Handles "Α Β του" at the end of one row with "Γ" opening the next. Α Β becomes one span and Γ
  // another, because child and parent are two persons.
  void wrapped_patronym(std::size_t i) {
    if (!genitive(keys_[i]) || i < 2 || i + 1 >= tokens_.size()) return;
    if (same(i - 2, i - 1) && same(i - 1, i) && pair({i - 2, i - 1}) && wrap(i, i + 1) &&
        atom(i + 1) && given(i + 1) && !closes(i - 2) && !field_conflict(i - 2)) {
      emit({i - 2, i - 1}, "wrapped_patronym_child");
      emit({i + 1}, "wrapped_patronym_parent");
    }
  }

  void wrapped_honorific(std::size_t i) {
    if (!HONORIFIC().count(keys_[i]) || i + 1 >= tokens_.size()) return;
    if (!wrap(i, i + 1, true) || !atom(i + 1)) return;
    const std::u32string& raw = tokens_[i + 1].text;
    // The weaker candidate test counts only with a trailing comma; without one, the word must be a
    // known given name or pass the surname test.
    const bool named =
        given(i + 1) || surname(i + 1) ||
        (text::ends_with(raw, U",") && is_surname_candidate(raw, get_first_name_targets()));
    if (named && !field_conflict(i)) emit({i + 1}, "wrapped_honorific");
  }

  void person_relation_union(std::size_t i) {
    const std::u32string& key = keys_[i];
    const bool anchor = HONORIFIC().count(key) || review_person_roles().count(key) ||
                        entity_spans::ROLE().fullmatch(key) || REPRESENTATIVE().fullmatch(key);
    if (!anchor || field_conflict(i)) return;
    const std::size_t n = tokens_.size();
    const std::size_t j = skip_function_words(i);
    if (j >= n || !(same(j - 1, j) || wrap(j - 1, j, true)) || !atom(j)) return;
    Ids ids = {j};
    if (j + 1 < n && same(j, j + 1) && atom(j + 1) && !closes(j)) ids.push_back(j + 1);
    const bool supported = ids.size() == 2 || given(j) || surname(j);
    const std::size_t e = ids.back();
    // A third linked atom means that the end of the name is unclear. For an anchor followed by Α Β
    // Γ, ids holds Α and Β, Γ overflows, and nothing is emitted.
    const bool overflow = e + 1 < n && same(e, e + 1) && !closes(e) && atom(e + 1);
    if (supported && !overflow && !boundary_conflict(ids)) emit_union(ids, "person_relation_union");
  }

  void lexical_pair_union(std::size_t i) {
    const std::size_t n = tokens_.size();
    if (i + 1 >= n || !same(i, i + 1) || !atom(i) || !atom(i + 1) || closes(i)) return;
    if (!given(i) && !given(i + 1)) return;
    const bool before = i > 0 && same(i - 1, i) && atom(i - 1) && !closes(i - 1);
    const bool after = i + 2 < n && same(i + 1, i + 2) && atom(i + 2) && !closes(i + 1);
    const bool relation = i > 0 && same(i - 1, i) && accusative(keys_[i - 1]);
    if (relation && (before || after) && !boundary_conflict({i, i + 1}))
      emit_union({i, i + 1}, "lexical_pair_union");
  }

  void patronym_union(std::size_t i) {
    // The counterpart of wrapped_patronym for a parent on the same row. It adds just the parent's
    // name, but checks the pair for conflicts as well.
    if (!genitive(keys_[i]) || i < 2 || i + 1 >= tokens_.size()) return;
    if (same(i - 2, i - 1) && same(i - 1, i) && pair({i - 2, i - 1}) && same(i, i + 1) &&
        atom(i + 1) && given(i + 1) && !boundary_conflict({i - 2, i - 1}) &&
        !boundary_conflict({i + 1}))
      emit_union({i + 1}, "patronym_union");
  }

  // ------------------------------------------------------------ closing step

  std::vector<FindingPtr> closing() const {
    // Added spans that lie inside a larger added span are dropped first; then a REVIEW name gives
    // way to a remaining span that covers it. Findings of another type or confidence stay, in
    // their input order, with the new spans after them.
    std::vector<FindingPtr> kept_added;
    for (std::size_t a : outermost_spans(added_ids_)) kept_added.push_back(added_[a]);
    std::vector<FindingPtr> out;
    for (const FindingPtr& f : findings_) {
      const bool replaced =
          f->type == FindingType::NAME && f->confidence() == Confidence::REVIEW &&
          std::any_of(kept_added.begin(), kept_added.end(), [&](const FindingPtr& fresh) {
            Finding retained = *fresh;
            retained.text = f->text;
            return covers_discovery(retained, *f);
          });
      if (!replaced) out.push_back(f);
    }
    out.insert(out.end(), kept_added.begin(), kept_added.end());
    return out;
  }

  std::span<const Token> tokens_;
  const std::vector<FindingPtr>& findings_;
  double padding_;

  std::vector<std::u32string> cleaned_;
  std::vector<std::u32string> keys_;
  std::vector<Row> rows_;  // in order of first appearance
  std::map<RowKey, std::size_t> row_index_;
  std::vector<std::size_t> row_of_;
  std::vector<std::size_t> positions_;
  std::vector<std::size_t> ordered_;  // row indices by envelope top, stable
  std::vector<double> ys_;
  double maxh_ = 0;
  std::set<std::string> versions_;
  std::vector<std::vector<FindingPtr>> owners_;
  std::vector<std::optional<bool>> atoms_;

  std::set<Ids> seen_;
  std::vector<FindingPtr> added_;
  std::vector<std::set<std::size_t>> added_ids_;
};

}  // namespace

// Returns the indices of the sets that are not strictly contained in another. Equal sets both
// stay, and so does an empty set, which shares no token. For {4}, {4, 5} and {5, 6} the result is
// 1 and 2.
std::vector<std::size_t> outermost_spans(std::span<const std::set<std::size_t>> token_sets) {
  // Each set is compared only with the sets that share one of its tokens.
  std::map<std::size_t, std::vector<std::size_t>> by_token;
  for (std::size_t a = 0; a < token_sets.size(); ++a) {
    for (std::size_t i : token_sets[a]) by_token[i].push_back(a);
  }
  const auto strict_part = [&](std::size_t a) {
    const std::set<std::size_t>& mine = token_sets[a];
    for (std::size_t i : mine) {
      for (std::size_t other : by_token[i]) {
        const std::set<std::size_t>& theirs = token_sets[other];
        if (mine.size() < theirs.size() &&
            std::includes(theirs.begin(), theirs.end(), mine.begin(), mine.end()))
          return true;
      }
    }
    return false;
  };
  std::vector<std::size_t> out;
  for (std::size_t a = 0; a < token_sets.size(); ++a) {
    if (!strict_part(a)) out.push_back(a);
  }
  return out;
}

std::u32string clean(std::u32string_view text) {
  return std::u32string(text::strip(text, U".,;:!?\"\u00ab\u00bb() "));
}

FindingList contextual_person_spans(std::span<const Token> tokens, const FindingList& findings,
                                    double padding) {
  // The caller's own list pointer comes back whenever nothing was added, so an unchanged result
  // costs no copy. With two versions among the findings there is no single version to give a new
  // span, so the rules do not run.
  if (tokens.empty()) return findings;
  Grammar grammar(tokens, *findings, padding);
  if (grammar.mixed_versions()) return findings;
  std::optional<std::vector<FindingPtr>> result = grammar.run();
  if (!result) return findings;
  return std::make_shared<const std::vector<FindingPtr>>(std::move(*result));
}

}  // namespace quorvel::name_spans
