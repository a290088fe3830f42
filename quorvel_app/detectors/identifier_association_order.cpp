// Binding labels to values: the reading-order pass, the page entry point with
// its cell-below and reverse-label steps, the intervening-label test, anchor
// supersession, account-number phrases and flat-text evidence.
#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/errors.h"
#include "base/greek_letters.h"
#include "base/financial_review.h"
#include "base/text.h"
#include "detectors/detector_patterns.h"
#include "detectors/identifier_association.h"
#include "lexicons/lexicons.h"

namespace quorvel {
namespace {

bool full(const Regex& re, std::u32string_view s) { return re.fullmatch(s).has_value(); }

// Both account rows share the token limit, the IBAN-like opening and the digit-group continuation,
// and neither competes with an account phrase.
bool account_id(const LabelRecord& row) {
  return row.id == "account_number" || row.id == "account_number_en";
}

// Readings with these statuses stay provisional in extend(), which keeps reading in the hope of a
// firm one. Any other status, AFM_VALIDATION_FAILED included, is handled there like a valid
// reading.
bool uncertain_status(const std::optional<std::string>& status) {
  return status && (*status == TRANSCRIPTION_UNCERTAIN || *status == ADT_VALIDATION_FAILED ||
                    *status == IBAN_VALIDATION_FAILED);
}

// Joins the half-open range from..to; an empty range gives an empty text.
std::u32string join(std::span<const FieldToken> tokens, std::size_t from, std::size_t to) {
  std::u32string out;
  for (std::size_t k = from; k < to; ++k) {
    if (k > from) out.push_back(U' ');
    out += tokens[k].text;
  }
  return out;
}

// Trailing punctuation that never belongs to a value ("“" U+201C, "”" U+201D).
constexpr std::u32string_view VALUE_TAIL = U".,;:()[]«»\"\u201c\u201d";

// The page text of a token sequence: neighbours on one row joined by a space,
// a change of row by a line feed.
struct PageText {
  std::u32string text;
  // Start and exclusive end of each token in the text, by token position.
  std::vector<std::pair<std::size_t, std::size_t>> offsets;
  // The ends once more on their own, never decreasing, so that token_at() can bisect them.
  std::vector<std::size_t> ends;

  explicit PageText(std::span<const FieldToken> tokens) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      // The line feed matters beyond layout: the clause test, the label look-ahead and the value
      // start all treat it as the end of a line.
      if (i > 0) text.push_back(tokens[i].row == tokens[i - 1].row ? U' ' : U'\n');
      const std::size_t start = text.size();
      text += tokens[i].text;
      offsets.push_back({start, text.size()});
      ends.push_back(text.size());
    }
  }
  // The first token whose end lies beyond offset `o` (past the last when none).
  std::size_t token_at(std::size_t o) const {
    // An offset on the separator behind a token belongs to the next token. For "AB 123" the ends
    // are 2 and 6, so offset 1 gives token 0, offsets 2 and 3 give token 1, and offset 6 gives 2,
    // one past the last.
    return static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), o) - ends.begin());
  }
};

// Rows whose joined texts form an anti-context line for identifiers.
std::unordered_set<RowKey> blocked_rows(std::span<const FieldToken> tokens) {
  std::vector<RowKey> order;
  std::unordered_map<RowKey, std::u32string> rows;
  for (const FieldToken& t : tokens) {
    // Texts are appended in token order, so a row's tokens need not be neighbours in the list to
    // end up in one line.
    auto [it, added] = rows.emplace(t.row, t.text);
    if (added) {
      order.push_back(t.row);
    } else {
      it->second += U" " + t.text;
    }
  }
  std::unordered_set<RowKey> blocked;
  for (const RowKey& row : order) {
    if (blocked_line(std::u32string_view(rows[row]), "IDENTIFIER")) blocked.insert(row);
  }
  return blocked;
}

// Counts the rows of the inclusive range from..to. Callers pass the label's last token as the
// start, so the label's row is counted too.
std::size_t distinct_rows(std::span<const FieldToken> tokens, std::size_t from, std::size_t to) {
  std::vector<const RowKey*> seen;
  for (std::size_t k = from; k <= to; ++k) {
    if (std::none_of(seen.begin(), seen.end(),
                     [&](const RowKey* r) { return *r == tokens[k].row; })) {
      seen.push_back(&tokens[k].row);
    }
  }
  return seen.size();
}

// The most tokens a value may span, its first included. Nine tokens hold even a 34-character IBAN
// printed in groups of four.
std::size_t value_limit(const LabelRecord& row) {
  if (row.type == "IBAN" || account_id(row)) return 9;
  if (row.type == "GAK_EAK") return 7;
  if (row.type == "PHONE") return 6;
  return 3;
}

// White space, line feed included, is admitted because a value may span several tokens and wrap
// onto a second row. Anything outside the class, or more than 110 characters, ends the reading in
// extend().
const Regex& VALUE_CLASS() {
  // Latin and Greek letters, digits and the signs of a serial.
  static const Regex re("[A-Za-z" + greek::letters() + R"re(0-9?+() \t\n/.-]{1,110})re");
  return re;
}

// One label hit of the reading-order pass: its association, or nothing.
class HitBinder {
 public:
  // Apart from the token span, the binder keeps references to its arguments, so they must outlive
  // it; associate_in_order() holds them for the whole loop over the hits.
  HitBinder(std::span<const FieldToken> tokens, const PageText& page,
            const std::unordered_set<RowKey>& blocked, const DetectionOptions& options,
            const WrappedRows& wrapped_rows, const pdf::ReadingFrame& frame)
      : tokens_(tokens),
        page_(page),
        blocked_(blocked),
        options_(options),
        wrapped_(wrapped_rows),
        frame_(frame) {}

  // Locates the label's tokens, finds where a value may begin, checks that the way there is
  // physically plausible, and leaves the reading of the value to extend(). Each failed check drops
  // this hit alone.
  std::optional<IdentifierAssociation> bind(const LabelHit& hit) const {
    const LabelRecord& row = *hit.row;
    const std::optional<std::string_view> option = enabled_option(row.id);
    if (!option || !option_on(options_, *option)) return std::nullopt;
    const std::size_t first = page_.token_at(hit.start);
    // The hit's end is exclusive and may fall on a separator, which token_at() assigns to the next
    // token; the last character of the label gives the right one.
    const std::size_t last = page_.token_at(hit.end - 1);
    if (blocked_identifier_label(page_.text, hit.start) || !tokens_[first].box) return std::nullopt;
    // Words that follow each other in the text may lie far apart on the page. A label pieced
    // together from such words is refused.
    for (std::size_t j = first; j < last; ++j) {
      if (!adjacent(tokens_[j], tokens_[j + 1], false, frame_)) return std::nullopt;
    }
    const std::size_t start = bounded_value_start(page_.text, hit.end);
    const std::size_t index = page_.token_at(start);
    // The index is past the list when nothing follows the label. A blocked row rules the value out
    // only when it is not the label's own row, which has just been tested by clause.
    if (index >= tokens_.size() || blocked_off_row(index, first) || !tokens_[index].box) {
      return std::nullopt;
    }
    std::u32string_view look = text::slice(page_.text, static_cast<std::ptrdiff_t>(start),
                                           static_cast<std::ptrdiff_t>(start + 100));
    // The look-ahead ends with the line, so a label on the next row cannot disqualify a value on
    // this one.
    look = look.substr(0, look.find(U'\n'));
    // An identity card's series may spell another row's initials ("ΑΔΤ ΑΜ
    // 552018": "Α.Μ." is a registry label); with the card's figures after
    // it, it is the series of this card, not a label of its own.
    const bool card_series = row.id == "identity_card" && ADT_VALUE_RE().match(look).has_value();
    // Another label where the value should begin means this one has no value here, as with two
    // headings side by side.
    if (!card_series && strong_label_prefix(look)) return std::nullopt;

    // The whole label is treated as one token, with the row and block of its last word, so that
    // the distance to the value is measured from the edge of the complete label.
    FieldToken anchor{page_.text.substr(hit.start, hit.end - hit.start),
                      tokens_[first].box,
                      tokens_[last].row,
                      tokens_[last].block,
                      {}};
    for (std::size_t k = first; k <= last; ++k) {
      if (tokens_[k].box) anchor.box = union_box(*anchor.box, *tokens_[k].box);
    }
    if (!chain_holds(anchor, last, index)) return std::nullopt;
    // The value must begin on the label's last row or on one further row.
    if (distinct_rows(tokens_, last, index) > 2) return std::nullopt;
    return extend(row, anchor, first, last, start, index);
  }

 private:
  // The label's own row is exempt because blocked_identifier_label() judges it by clause: an
  // anti-context elsewhere on the row need not cancel this label.
  bool blocked_off_row(std::size_t k, std::size_t first) const {
    return tokens_[k].row != tokens_[first].row && blocked_.contains(tokens_[k].row);
  }

  // The way from the label to the value: only separator tokens may be left
  // out, and each remaining pair must be adjacent (the first pair may be a
  // wrapped row pair).
  bool chain_holds(const FieldToken& anchor, std::size_t last, std::size_t index) const {
    std::vector<std::size_t> links{last};
    for (std::size_t k = last + 1; k < index; ++k) {
      // A token made only of separators is left out of the chain. With the label ending at token
      // 2, a colon at 3 and the value at 4, the links are 2 and 4, and the gap is measured
      // straight from label to value.
      if (!text::strip(tokens_[k].text, U" :;\uFF1A\uFF1B=-").empty()) links.push_back(k);
    }
    links.push_back(index);
    for (std::size_t p = 0; p + 1 < links.size(); ++p) {
      const FieldToken& from = p == 0 ? anchor : tokens_[links[p]];
      const FieldToken& to = tokens_[links[p + 1]];
      if (adjacent(from, to, false, frame_)) continue;
      // The excuse covers only the step out of the label, and only for the exact pair of rows that
      // associate_identifiers() found to be one below the other.
      const bool wrapped =
          p == 0 && std::find(wrapped_.begin(), wrapped_.end(),
                              std::pair{tokens_[last].row, to.row}) != wrapped_.end();
      if (!wrapped) return false;
    }
    return true;
  }

  // Reads the value one token longer at a time and validates each length. A firm reading goes to
  // best, a damaged one to uncertain; the loop ends at the token limit, at a physical or
  // grammatical break, or when nothing suggests a longer value.
  std::optional<IdentifierAssociation> extend(const LabelRecord& row, const FieldToken& anchor,
                                              std::size_t first, std::size_t last,
                                              std::size_t start, std::size_t index) const {
    std::optional<IdentifierAssociation> best;
    std::optional<IdentifierAssociation> uncertain;
    const std::size_t limit = value_limit(row);
    const bool identity = row.id == "identity_card";
    for (std::size_t stop = index; stop < index + limit && stop < tokens_.size(); ++stop) {
      if (stop > index) {
        // Fragments of a value must stand closer together than label and value: 1.5 heights
        // instead of 4 on one row.
        if (!adjacent(tokens_[stop - 1], tokens_[stop], true, frame_)) break;
        std::u32string_view rest =
            std::u32string_view(page_.text).substr(page_.offsets[stop].first);
        // The text from this token to the end of its line is tested, so a label of several words
        // also stops the value.
        if (strong_label_prefix(rest.substr(0, rest.find(U'\n')))) break;
        // Identity cards skip the fragment test; their readings are held in check by the value
        // class and may_grow() instead.
        if (!identity &&
            !safe_fragment(row, text::rstrip(tokens_[stop].text, U".,;:"), tokens_[index].text)) {
          break;
        }
      }
      if (blocked_off_row(stop, first) || !tokens_[stop].box) break;
      if (distinct_rows(tokens_, last, stop) > 2) break;
      const std::size_t finish = page_.offsets[stop].second;
      // The reading begins at start rather than at the token, so separators and an opening bracket
      // passed over behind the label stay out. Punctuation is trimmed only at the end; inner signs
      // remain as read.
      const std::u32string value(
          text::rstrip(std::u32string_view(page_.text).substr(start, finish - start), VALUE_TAIL));
      // Only the grammar tests see the form without separators: "AB 123-456" is tested as
      // "AB123456" but reported unchanged.
      const std::u32string grammar_value = identity ? identity_comparison(value) : value;
      if (!full(VALUE_CLASS(), grammar_value)) break;
      std::optional<Verdict> verdict = validate_anchor(row, value);
      // The kind comes from the verdict and not from the label row, so the IBAN switch is
      // consulted here too. With it off, the reading counts as one without a verdict.
      if (verdict && verdict->kind == FindingType::IBAN && !options_.iban) verdict.reset();
      if (verdict) {
        std::vector<std::size_t> indices;
        for (std::size_t k = index; k <= stop; ++k) indices.push_back(k);
        IdentifierAssociation found{verdict->kind,
                                    value,
                                    std::move(indices),
                                    std::string(INLINE_LABEL_CONTEXT) + row.id,
                                    verdict->status,
                                    anchor.box,
                                    {}};
        if (uncertain_status(verdict->status)) {
          uncertain = std::move(found);
          // A longer damaged reading displaces a shorter firm one, since the extra token was taken
          // as part of the same value. A firm reading at a later length fills best again and wins.
          best.reset();
        } else {
          best = std::move(found);
        }
      } else if (!may_grow(row, value, grammar_value, stop == index)) {
        // Neither a verdict nor the look of an unfinished value: stop, and keep what shorter
        // readings gave.
        break;
      }
      // After a damaged reading best is empty, so the loop goes on; only a firm reading can end it
      // here.
      if (best && !continues(row, value, stop)) break;
    }
    if (best) return best;
    return uncertain;
  }

  // A reading without a verdict that may still be the start of a longer value.
  static bool may_grow(const LabelRecord& row, const std::u32string& value,
                       const std::u32string& grammar_value, bool first_token) {
    static const Regex opening(R"re([A-Z]{2}[0-9]{2})re");
    static const Regex serial(R"re([A-Z0-9+()/ \t\n-]+)re");
    static const Regex identity_head(R"re([A-Za-zΑ-Ωα-ω]{1,3}[0-9]{0,4})re");
    static const Regex short_head(R"re([A-Za-zΑ-Ωα-ω]{1,3}|[0-9]{1,8})re");
    // An account row counts as a serial only when the value opens with two capitals and two
    // digits, as an IBAN does ("GR16").
    const bool serial_kind = row.type == "GAK_EAK" || row.type == "PHONE" || row.type == "IBAN" ||
                             (account_id(row) && opening.match(value).has_value());
    if (serial_kind && full(serial, value)) return true;
    // Up to three letters and four digits may still become a card number: "AB 12" is tested as
    // "AB12" and reads on, while "AB12345" does not.
    if (row.id == "identity_card" && full(identity_head, grammar_value)) return true;
    // A short first token is given one more chance under any label, for instance a series of
    // letters standing apart from its figures.
    return first_token && full(short_head, value);
  }

  // After a firm reading, only a case-number or account-number continuation
  // reads on.
  bool continues(const LabelRecord& row, const std::u32string& value, std::size_t stop) const {
    static const Regex short_digits(R"re([0-9]{1,3})re");
    static const Regex three_digits(R"re([0-9]{3})re");
    static const Regex digit_groups(R"re([0-9 ]+)re");
    static const Regex group(R"re([0-9]{1,4})re");
    // Past the last token the next text is empty, which satisfies none of the patterns below.
    const std::u32string_view next =
        stop + 1 < tokens_.size() ? std::u32string_view(tokens_[stop + 1].text) : U"";
    // A slash at the end of the value or the start of the next token joins the parts of a case
    // number. Without a slash, "12" followed by "345" also reads on, but "12" followed by "34"
    // does not.
    const bool case_continuation =
        row.type == "GAK_EAK" &&
        (text::ends_with(text::rstrip(value, U" "), U"/") || text::starts_with(next, U"/") ||
         (full(short_digits, value) && full(three_digits, next)));
    // "1234567890" followed by "12" reads on, because the value is all digits and the next token
    // has one to four of them.
    const bool account_continuation =
        account_id(row) && full(digit_groups, value) && full(group, next);
    return case_continuation || account_continuation;
  }

  std::span<const FieldToken> tokens_;
  const PageText& page_;
  const std::unordered_set<RowKey>& blocked_;
  const DetectionOptions& options_;
  const WrappedRows& wrapped_;
  const pdf::ReadingFrame& frame_;
};

using AssociationKey = std::pair<FindingType, std::vector<std::size_t>>;
// Text, context and status are not part of the key, so two labels that claim the same tokens as
// the same kind collapse into one record.
AssociationKey key_of(const IdentifierAssociation& a) { return {a.kind, a.indices}; }

}  // namespace

// The clause runs from the last comma or semicolon before the label to the end of the line;
// punctuation behind the label does not shorten it. For "foo, label 12" with the label at 5, the
// text tested is " label 12".
bool blocked_identifier_label(std::u32string_view text, std::size_t start) {
  start = std::min(start, text.size());
  // The search begins one character before the label, and the test for zero keeps that subtraction
  // from wrapping around.
  const std::size_t newline = start == 0 ? std::u32string_view::npos : text.rfind(U'\n', start - 1);
  const std::size_t line_start = newline == std::u32string_view::npos ? 0 : newline + 1;
  std::size_t scope_start = line_start;
  for (std::size_t k = start; k > line_start; --k) {
    const char32_t c = text[k - 1];
    if (c == U',' || c == U';' || c == U'\uFF1B') {
      scope_start = k;
      break;
    }
  }
  const std::size_t end = std::min(text.find(U'\n', start), text.size());
  return blocked_line(text.substr(scope_start, end - scope_start), "IDENTIFIER");
}

std::vector<IdentifierAssociation> associate_in_order(std::span<const FieldToken> tokens,
                                                      const DetectionOptions& options,
                                                      const AssociationFlags& flags,
                                                      const WrappedRows& wrapped_rows,
                                                      const pdf::ReadingFrame& frame) {
  // Without tokens or an enabled identifier switch nothing can be bound, so neither the page text
  // nor the label search is paid for.
  if (tokens.empty() || !any_identifier_enabled(options)) return {};
  const PageText page(tokens);
  const std::unordered_set<RowKey> blocked = blocked_rows(tokens);
  const HitBinder binder(tokens, page, blocked, options, wrapped_rows, frame);
  std::vector<IdentifierAssociation> result;
  for (const LabelHit& hit : identifier_labels(page.text, flags.fuzzy)) {
    if (std::optional<IdentifierAssociation> a = binder.bind(hit)) result.push_back(std::move(*a));
  }
  // Phrase relations come after the label bindings. As the first record of a key wins in
  // associate_identifiers(), a labelled reading is kept over a phrase for the same token.
  if (options.labeled_identifier) {
    for (IdentifierAssociation& a : account_relations(tokens, frame))
      result.push_back(std::move(a));
  }
  return result;
}

std::vector<IdentifierAssociation> associate_identifiers(std::span<const FieldToken> tokens,
                                                         const DetectionOptions& options,
                                                         const AssociationFlags& flags,
                                                         const pdf::ReadingFrame& frame) {
  // The whole page in reading order comes first, then cell pairs, then reverse labels. This order
  // decides which of several records with the same key survives.
  std::vector<IdentifierAssociation> result = associate_in_order(tokens, options, flags, {}, frame);
  const std::vector<FieldCell> cells = field_cells(tokens, frame);
  const std::vector<double> starts = cell_tops(cells, frame);
  std::set<AssociationKey> seen;
  for (const IdentifierAssociation& a : result) seen.insert(key_of(a));

  // Values in the cell directly below their label.
  for (const FieldCell& cell : cells) {
    const std::u32string text = cell_text(tokens, cell.indices);
    const std::vector<LabelHit> hits = identifier_labels(text, flags.fuzzy);
    if (hits.empty()) continue;
    // The first index of the cell supplies the block, so only a cell of the same block can be
    // found below.
    const std::optional<FieldCell> following =
        following_field_cell(tokens, cells, cell.box, cell.indices, &starts, frame);
    if (!following) continue;
    std::vector<std::size_t> order = cell.indices;
    order.insert(order.end(), following->indices.begin(), following->indices.end());
    // At least one label must close the cell with nothing but separators behind it; otherwise the
    // value may already stand on the label's row.
    const bool terminal = std::any_of(hits.begin(), hits.end(), [&](const LabelHit& h) {
      return text::strip(std::u32string_view(text).substr(h.end), U" :;=.-").empty();
    });
    const TokenBox label = frame_box(cell.box, frame);
    const TokenBox below = frame_box(following->box, frame);
    const double h = label[3] - label[1];
    WrappedRows wrapped;
    // The cell below must start within one label height of the label's left edge and end at most
    // one height beyond its right edge. For a label from 50 to 200 with height 10, that means a
    // left edge of 40 to 60 and a right edge up to 210.
    if (terminal && cell.indices.size() >= 3 && std::abs(below[0] - label[0]) <= h &&
        below[2] <= label[2] + h) {
      wrapped.push_back({tokens[cell.indices.back()].row, tokens[following->indices.front()].row});
    }
    std::vector<FieldToken> pair_tokens;
    for (std::size_t i : order) pair_tokens.push_back(tokens[i]);
    // The reading-order pass runs again on just the two cells, as if nothing stood between them,
    // so a value that the page order placed elsewhere becomes the label's neighbour.
    for (IdentifierAssociation& r :
         associate_in_order(pair_tokens, options, flags, wrapped, frame)) {
      // The pass returned positions in the pair. They must be turned into page positions before
      // the key is built, or the comparison with earlier records would be meaningless.
      for (std::size_t& k : r.indices) k = order[k];
      if (!seen.insert(key_of(r)).second) continue;
      r.value_boxes.clear();
      result.push_back(std::move(r));
    }
  }

  // A value followed by a transaction-reference label that closes its cell.
  if (options.labeled_identifier) {
    for (const FieldCell& cell : cells) {
      const std::u32string text = cell_text(tokens, cell.indices);
      for (const LabelHit& hit : identifier_labels(text)) {
        if (hit.row->id != "transaction_reference") continue;
        // The label must close the cell; text behind it could be its ordinary value.
        if (!text::strip(std::u32string_view(text).substr(hit.end), U" :;.-").empty()) continue;
        const std::u32string prefix(
            text::strip(std::u32string_view(text).substr(0, hit.start), U" :;()-"));
        // Only a single word in front of the label qualifies. An inner blank would mean prose or
        // several fields.
        if (prefix.empty() || std::any_of(prefix.begin(), prefix.end(),
                                          [](char32_t c) { return text::is_space(c); })) {
          continue;
        }
        const std::optional<Verdict> verdict = validate_anchor(*hit.row, prefix);
        if (!verdict) continue;
        const std::size_t i = cell.indices.front();
        // The word must be the whole first token apart from punctuation, since the record points
        // at that token alone.
        if (text::strip(tokens[i].text, U" :;()-") != prefix) continue;
        // No anchor box is stored, so nearer_anchor() lets this record through.
        IdentifierAssociation a{
            verdict->kind,   prefix,       {i}, std::string(REVERSE_REFERENCE_CONTEXT),
            verdict->status, std::nullopt, {}};
        if (seen.insert(key_of(a)).second) result.push_back(std::move(a));
      }
    }
  }

  // Intervening labels, then one record per key, the first winning.
  const FieldAnchorIndex barriers = field_anchor_index(tokens, cells, frame);
  std::vector<IdentifierAssociation> unique;
  std::set<AssociationKey> entered;
  for (IdentifierAssociation& a : result) {
    // The barrier test comes before the key is entered, so a dropped record does not shut out a
    // later one with the same key.
    if (nearer_anchor(a, tokens, barriers, frame)) continue;
    if (entered.insert(key_of(a)).second) unique.push_back(std::move(a));
  }
  return unique;
}

// Reports whether another strong label lies between the item's label and the first token of its
// value. Records without an anchor box cannot be judged and are kept.
bool nearer_anchor(const IdentifierAssociation& item, std::span<const FieldToken> tokens,
                   const FieldAnchorIndex& index, const pdf::ReadingFrame& frame) {
  if (!item.anchor_box || item.indices.empty()) return false;
  const std::optional<TokenBox> value = frame_box(tokens[item.indices.front()], frame);
  if (!value) return false;
  const TokenBox a = frame_box(*item.anchor_box, frame);
  const TokenBox& v = *value;
  // Only labels whose top lies between that of the anchor and that of the value are visited. When
  // the value starts above the anchor the range is empty or reversed, and the loop does not run.
  const auto lo = std::lower_bound(index.tops.begin(), index.tops.end(), a[1]);
  const auto hi = std::upper_bound(index.tops.begin(), index.tops.end(), v[1]);
  for (auto it = lo; it < hi; ++it) {
    const TokenBox& device = index.barriers[static_cast<std::size_t>(it - index.tops.begin())];
    if (device == *item.anchor_box) continue;  // the item's own label
    const TokenBox b = frame_box(device, frame);
    // A barrier must lie wholly between the two and overlap the value sideways. With the anchor at
    // (0,0,50,10) and the value at (0,40,50,50), a label at (0,20,50,30) cuts the binding.
    const bool vertical =
        b[1] >= a[3] && b[3] <= v[1] && std::min(b[2], v[2]) > std::max(b[0], v[0]);
    // The same test along a row: between the right edge of the anchor and the left edge of the
    // value, sharing some height with the value.
    const bool horizontal =
        b[0] >= a[2] && b[2] <= v[0] && std::min(b[3], v[3]) > std::max(b[1], v[1]);
    if (vertical || horizontal) return true;
  }
  return false;
}

bool anchor_replaces(FindingType kind, const std::optional<TokenBox>& box,
                     const IdentifierAssociation& association, const TokenBox& value_box) {
  if (!association.context.starts_with(INLINE_LABEL_CONTEXT)) return false;
  // The rest of the context is the label row's id, as written by the reading-order pass; a suffix
  // that is no row id fails the lookup below and supersedes nothing.
  const std::string_view anchor =
      std::string_view(association.context).substr(INLINE_LABEL_CONTEXT.size());
  if (anchor == "identity_card") return false;
  const auto& records = trigger_records();
  const auto record = std::find_if(records.begin(), records.end(),
                                   [&](const LabelRecordPtr& r) { return r->id == anchor; });
  if (record == records.end()) return false;
  // The earlier finding must be of the label's own type or of the kind the association was
  // reported as; findings of other kinds in the same place stay.
  if ((*record)->type != to_string(kind) && kind != association.kind) return false;
  if (!box) return false;
  const TokenBox& b = *box;
  // The earlier box must lie inside the value box, not merely touch it. A finding that reaches
  // more than 1 beyond any side is kept.
  return b[0] >= value_box[0] - 1 && b[1] >= value_box[1] - 1 && b[2] <= value_box[2] + 1 &&
         b[3] <= value_box[3] + 1;
}

// Starts from each token shaped like an account number and reads a few adjacent words on either
// side of its row. The token is kept only when an account noun is tied to it and nothing there
// points to another field.
std::vector<IdentifierAssociation> account_relations(std::span<const FieldToken> tokens,
                                                     const pdf::ReadingFrame& frame) {
  const auto& records = trigger_records();
  const auto account = std::find_if(records.begin(), records.end(), [](const LabelRecordPtr& r) {
    return r->id == "account_number_en";
  });
  if (account == records.end()) throw ValueError("The label lexicon has no account_number_en row");
  // Runs of digits or question marks, joined by single full stops, slashes or hyphens; letters
  // rule a token out.
  static const Regex shape(R"re([0-9?]+(?:[./-][0-9?]+)*)re");
  static const Regex pause(R"re([;!?])re");
  std::vector<IdentifierAssociation> result;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const std::u32string value(text::strip(tokens[i].text, U".,;:()[]"));
    const std::size_t digits = text::count_ascii_digits(value);
    const bool marked = value.find(U'?') != std::u32string::npos;
    // Ten digits are needed, or nine when a question mark is present: "12345678?0" passes and
    // "123456789" does not. Anything shaped like a phone number is left out.
    if (!full(shape, value) || digits < (marked ? 9u : 10u) || digits > 32 ||
        full(PHONE_RE(), value)) {
      continue;
    }
    const std::optional<Verdict> verdict = validate_anchor(**account, value);
    if (!verdict) continue;
    std::size_t left = i;
    // The window takes up to five tokens before the number and up to four behind it, ending at the
    // first change of row or wide gap. The test for five keeps the unsigned subtraction from
    // wrapping around.
    while (left > (i >= 5 ? i - 5 : 0) && tokens[left - 1].row == tokens[i].row &&
           adjacent(tokens[left - 1], tokens[left], false, frame)) {
      --left;
    }
    std::size_t right = i + 1;
    while (right < std::min(tokens.size(), i + 5) && tokens[right].row == tokens[i].row &&
           adjacent(tokens[right - 1], tokens[right], false, frame)) {
      ++right;
    }
    const std::u32string before = fold(join(tokens, left, i));
    const std::u32string after = fold(join(tokens, i + 1, right));
    // One conflicting word on either side is enough to give the number up, even with an account
    // noun beside it.
    if (ACCOUNT_CONFLICT().search(before + U" " + after)) continue;
    bool competing = false;
    for (std::size_t j = left; j < right && !competing; ++j) {
      if (j == i) continue;
      // A label is looked for from every token of the window, so one that starts in the middle of
      // the phrase is found too. Labels of the two account rows do not compete.
      const std::optional<LabelPrefix> label = strong_label_prefix(join(tokens, j, right));
      competing = label && !account_id(*label->record);
    }
    if (competing) continue;
    bool preceding = false;
    for (const Match& m : financial_review::LABEL().finditer(before)) {
      // A phrase that names an IBAN is no evidence for a plain account number.
      if (text::contains(text::lower(m.group()), U"iban")) continue;
      // The noun must stand directly before the number, with only spaces, colons, full stops or
      // hyphens between.
      if (text::strip(std::u32string_view(before).substr(static_cast<std::size_t>(m.end())),
                      U" :.-")
              .empty()) {
        preceding = true;
      }
    }
    bool following = false;
    for (const Match& m : financial_review::LABEL().finditer(after)) {
      if (text::contains(text::lower(m.group()), U"iban")) continue;
      const std::u32string_view head =
          std::u32string_view(after).substr(0, static_cast<std::size_t>(m.start()));
      // Behind the number, the noun may follow after at most two words, with no semicolon,
      // exclamation or question mark between them.
      if (text::split(head).size() <= 2 && !pause.search(head)) following = true;
    }
    // A noun in front is enough on its own. A noun behind also needs a word such as "number"
    // before the value.
    if (!preceding && !(following && ACCOUNT_NUMBER_INTRO().search(before))) continue;
    result.push_back({FindingType::LABELED_IDENTIFIER,
                      value,
                      {i},
                      std::string(ACCOUNT_RELATION_CONTEXT),
                      verdict->status,
                      std::nullopt,
                      {}});
  }
  return result;
}

// Flat text has no boxes, so line feeds, word counts and the fragment test take over the part that
// adjacency plays in HitBinder.
std::vector<AnchorEvidence> text_anchor_evidence(std::u32string_view text) {
  static const Regex word(R"re(\S+)re");
  std::vector<AnchorEvidence> out;
  for (const LabelHit& hit : identifier_labels(text)) {
    if (blocked_identifier_label(text, hit.start)) continue;
    const LabelRecord& row = *hit.row;
    const std::size_t start = bounded_value_start(text, hit.end);
    const std::size_t window_end = std::min(text.size(), start + 110);
    // The slice starts at the beginning of the text and the search at start, so match offsets are
    // offsets in the text itself.
    std::vector<Match> candidates = word.finditer(text.substr(0, window_end), start);
    if (candidates.size() > 9) candidates.resize(9);
    std::optional<AnchorEvidence> accepted;
    for (std::size_t n = 0; n < candidates.size(); ++n) {
      const std::u32string& token = candidates[n].group();
      const std::size_t finish = static_cast<std::size_t>(candidates[n].end());
      const std::u32string_view span = text.substr(start, finish - start);
      const std::u32string value(text::rstrip(span, U".,;:()[]«»\""));
      // The value may cross one line feed, and a new label ends it.
      if (std::count(span.begin(), span.end(), U'\n') > 1 || strong_label_prefix(token)) break;
      if (n > 0 && !safe_fragment(row, token, candidates[0].group())) break;
      if (const std::optional<Verdict> verdict = validate_anchor(row, value)) {
        // Only the tail was trimmed, so start plus the value's length is its exact end in the
        // text.
        accepted =
            AnchorEvidence{value, start, start + value.size(), verdict->kind, verdict->status};
        // A valid value of most kinds ends the search. An IBAN, or a value with a status, reads
        // on, and a longer accepted reading replaces this one.
        if (!verdict->status && row.type != "IBAN") break;
        continue;
      }
      // Without a verdict, the search goes on only while the word could itself be part of a
      // serial, so prose behind a label ends it at once.
      if (!safe_fragment(row, token)) break;
    }
    if (accepted) out.push_back(std::move(*accepted));
  }
  return out;
}

}  // namespace quorvel
