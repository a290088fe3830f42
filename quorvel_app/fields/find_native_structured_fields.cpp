/*
 * Finds labelled and structured values on one PDF page that has a text layer, and gives each a box
 * on that page. Text is arranged into visual rows of runs; labels are paired with values beside or
 * below them, and the values are then searched for on the page to obtain their boxes. Later passes
 * add values spanning lines, failed IBANs, token associations, table cells, column streets and
 * bare numbers to one shared list, some replacing earlier entries, so their order matters. Layout
 * distances are measured in the rows' frame, while stored boxes are in device coordinates.
 */
#include "fields/find_native_structured_fields.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "base/text.h"
#include "detectors/detector_structured.h"
#include "detectors/financial_review_scope.h"
#include "detectors/international.h"
#include "detectors/letter_addresses.h"
#include "detectors/table_fields.h"
#include "detectors/transaction_fields.h"
#include "fields/typed_privacy_fields_association.h"
#include "lexicons/context_lexicon.h"
#include "location/occurrences.h"
#include "names/all_numbers.h"
#include "records/detector_keys.h"
#include "records/finding_sources.h"

namespace quorvel::native_structured_fields {
namespace {

BBox as_bbox(const TokenBox& b) { return {b[0], b[1], b[2], b[3]}; }
TokenBox as_token_box(const BBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

BBox device_box(const Run& run) { return as_bbox(run.box()); }

// `inner` lies inside `outer` widened by `tolerance` on every side.
bool inside(const BBox& inner, const BBox& outer, double tolerance) {
  // Edges count as inside, so a tolerance of 0 still accepts a box equal to the bounds.
  return inner.x0 >= outer.x0 - tolerance && inner.x1 <= outer.x1 + tolerance &&
         inner.y0 >= outer.y0 - tolerance && inner.y1 <= outer.y1 + tolerance;
}

std::vector<BBox> occurrences_in(const TextSearch& search, std::u32string_view text,
                                 const BBox& bounds, double tolerance) {
  // Searches the whole page and keeps the hits within the bounds, so the same text elsewhere on
  // the page does not count as a hit.
  std::vector<BBox> out;
  for (const BBox& b : search(text::to_utf8(text))) {
    if (inside(b, bounds, tolerance)) out.push_back(b);
  }
  return out;
}

BBox envelope_of(const std::vector<BBox>& boxes) {
  // Needs at least one box, since front() is read unconditionally; callers check for an empty list
  // first.
  BBox out = boxes.front();
  for (const BBox& b : boxes) out = envelope(out, b);
  return out;
}

// A located copy of `finding` with its pieces' boxes.
Finding boxed(Finding finding, const std::vector<BBox>& boxes) {
  finding.bbox = envelope_of(boxes);
  // Parts are stored just for a value in several pieces. With a single piece the list is emptied,
  // and bbox alone describes the place.
  finding.bbox_parts = boxes.size() > 1 ? boxes : std::vector<BBox>{};
  return finding;
}

// The rules of one page's rows, read in their frame.
class Rows {
 public:
  // Keeps a reference, not a copy: the VisualRows must outlive this view.
  explicit Rows(const VisualRows& rows) : rows_(rows) {}

  std::size_t size() const { return rows_.rows.size(); }
  const VisualRow& row(std::size_t r) const { return rows_.rows[r]; }
  const Run& run(std::size_t r, std::size_t i) const { return rows_.rows[r][i]; }
  TokenBox frame(const Run& run) const { return frame_box(run, rows_.frame); }
  TokenBox frame(const BBox& device) const { return frame_box(as_token_box(device), rows_.frame); }
  static double height(const TokenBox& b) { return b[3] - b[1]; }
  // `lower` starts below `upper` by no more than `limit` (edges included).
  bool just_below(const TokenBox& upper, const TokenBox& lower, double limit) const {
    // A negative drop means that the two boxes overlap vertically, which counts as the same line
    // rather than the next one.
    const double drop = drop_below(upper, lower);
    return drop >= 0 && drop <= limit;
  }

 private:
  const VisualRows& rows_;
};

// The outcome of reading a label at the start of a run; `end` is the offset in the run's text from
// which the value is taken.
struct LabelHit {
  LabelRecordPtr record;  // none for a legacy colon label
  std::size_t end = 0;
};

std::optional<LabelHit> label_at(std::u32string_view text) {
  // Strong labels are tried first because they carry a record, which later steers the institution
  // code and name rules. The plain LABEL pattern is a fallback without one.
  if (std::optional<LabelPrefix> hit = strong_label_prefix(text)) {
    return LabelHit{hit->record, hit->value_start};
  }
  if (std::optional<Match> m = LABEL().match(text)) {
    return LabelHit{nullptr, static_cast<std::size_t>(m->end())};
  }
  return std::nullopt;
}

bool name_record(const LabelRecordPtr& record) {
  return record != nullptr && record->type.has_value() && *record->type == "NAME";
}

// Collects proposals for one page: a value, its finding and a key of row, run and character range.
// Most carry no box yet; locate_proposals finds it from the key's run. The rows, options and
// search are held by reference and must outlive the builder.
class ProposalBuilder {
 public:
  ProposalBuilder(const VisualRows& rows, const DetectionOptions& options, int page_number,
                  const TextSearch& search)
      : rows_(rows), options_(options), page_number_(page_number), search_(search) {}

  std::vector<Proposal> build() {
    for (std::size_t r = 0; r < rows_.size(); ++r) {
      for (std::size_t c = 0; c < rows_.row(r).size(); ++c) label_run(r, c);
    }
    // Moves the collected proposals out, so a builder serves for one build() call.
    return std::move(out_);
  }

 private:
  // Looks for the value of a label in a fixed order: the rest of the same run, the run to its
  // right, then the row below. The first place that qualifies is used, and the later ones are not
  // tried even if it yields no field.
  void label_run(std::size_t r, std::size_t c) {
    const Run& label = rows_.run(r, c);
    const std::optional<LabelHit> hit = label_at(label.text);
    if (!hit) {
      for (const auto& [kind, field] : find_structured_fields(label.text, options_)) {
        // Without a label in front, a field must carry a validation status to be proposed; a match
        // on its pattern alone is not enough.
        if (!field.validation_status) continue;
        out_.push_back(
            {{r, c, field.start, field.end}, finding_from_field(kind, field, page_number_)});
      }
      return;
    }
    const std::u32string_view text = label.text;
    // The field search needs a label in front of the value. A known record supplies its first
    // alias, so variants of a label are all searched in one form; otherwise the matched label text
    // is used without its trailing blanks.
    const std::u32string prefix = hit->record != nullptr
                                      ? text::to_u32(hit->record->aliases.front()) + U":"
                                      : std::u32string(text::rstrip(text.substr(0, hit->end)));
    // The min keeps substr from throwing when the label's end lies beyond the run's text; the tail
    // is then empty and the neighbours are tried.
    const std::u32string tail(text::strip(text.substr(std::min(hit->end, text.size()))));
    const TokenBox label_box = rows_.frame(label);
    const double h = Rows::height(label_box);
    const Run* right = c + 1 < rows_.row(r).size() ? &rows_.run(r, c + 1) : nullptr;

    if (!tail.empty()) return values(hit->record, prefix, tail, r, c, true);
    // A colon in the right-hand run marks it as a probable label of its own, not a value. The gap
    // limit grows with the label's height but is capped: height 8 allows 128, height 10 allows 144
    // instead of 160.
    if (right != nullptr && right->text.find(U':') == std::u32string::npos &&
        rows_.frame(*right)[0] - label_box[2] <= std::min(144.0, 16 * h)) {
      return values(hit->record, prefix, right->text, r, c + 1, false);
    }
    if (r + 1 >= rows_.size()) return;
    // An institution code may be split over two runs below its label, which the single-candidate
    // search further down would refuse. This path is taken when the label stands alone in its row.
    if (hit->record != nullptr && hit->record->id == "institution_code" &&
        rows_.row(r).size() == 1) {
      return institution_parts(prefix, label_box, r);
    }
    // A value below must start within one label height of the label's left edge, end before the
    // run to the right begins, and follow closely: a label 10 high allows a drop of 15, one 14
    // high allows 18 instead of 21.
    std::optional<std::size_t> only;
    std::size_t count = 0;
    const VisualRow& next = rows_.row(r + 1);
    for (std::size_t i = 0; i < next.size(); ++i) {
      const TokenBox b = rows_.frame(next[i]);
      if (std::fabs(b[0] - label_box[0]) > h) continue;
      if (right != nullptr && !(b[2] < rows_.frame(*right)[0])) continue;
      if (!rows_.just_below(label_box, b, std::min(18.0, 1.5 * h))) continue;
      ++count;
      only = i;
    }
    // Two or more candidates leave the pairing ambiguous, so none of them is taken.
    if (count == 1) values(hit->record, prefix, next[*only].text, r + 1, *only, false);
  }

  // Accepts one or two runs in the row below as parts of an institution code. They must start
  // within two label heights of the label's left edge, span at most 288 and, when there are two,
  // lie no more than 144 apart.
  void institution_parts(const std::u32string& prefix, const TokenBox& label_box, std::size_t r) {
    const VisualRow& below = rows_.row(r + 1);
    const double h = Rows::height(label_box);
    if (below.empty() || below.size() > 2) return;
    const TokenBox first = rows_.frame(below.front());
    const TokenBox last = rows_.frame(below.back());
    if (std::fabs(first[0] - label_box[0]) > 2 * h) return;
    if (last[2] - first[0] > 288) return;
    for (const Run& b : below) {
      // Every run is checked before any is proposed, so one unsuitable run rejects the whole
      // group.
      if (!rows_.just_below(label_box, rows_.frame(b), std::min(18.0, 1.5 * h))) return;
      if (!international::valid_identifier(b.text, U"institution_code")) return;
    }
    if (below.size() == 2 && last[0] - first[2] > 144) return;
    for (std::size_t i = 0; i < below.size(); ++i) {
      for (const auto& [kind, field] :
           find_structured_fields(prefix + U" " + below[i].text, options_)) {
        // The key's range is the field's length counted from 0, not its offsets in the searched
        // text, which has the label prefix in front.
        out_.push_back({{r + 1, i, 0, static_cast<std::ptrdiff_t>(field.text.size())},
                        Finding(kind, text::to_utf8(field.text), page_number_,
                                std::string(finding_source::regex))});
      }
    }
  }

  void values(const LabelRecordPtr& record, const std::u32string& prefix,
              const std::u32string& value, std::size_t row, std::size_t run, bool own_run) {
    // The search runs on prefix, one blank and value, so its offsets are shifted back to count
    // from the value. With the prefix "Name:" the shift is 6, and a field at 6 to 10 becomes 0 to
    // 4.
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(prefix.size()) + 1;
    for (const auto& [kind, field] : find_structured_fields(prefix + U" " + value, options_)) {
      out_.push_back({{row, run, field.start - offset, field.end - offset},
                      finding_from_field(kind, field, page_number_)});
      // A name may carry on with an initial in the next row; this is checked for labels whose
      // record is of type NAME, not for the plain LABEL pattern.
      if (kind == FindingType::NAME && name_record(record)) {
        name_initial(field.text, row, run, own_run);
      }
    }
  }

  // Proposes the next row as a separate NAME finding when that row is a single run that reads as a
  // name's initial and sits just under the name.
  void name_initial(const std::u32string& value, std::size_t row, std::size_t run, bool own_run) {
    if (row + 1 >= rows_.size() || rows_.row(row + 1).size() != 1) return;
    const Run& continuation = rows_.run(row + 1, 0);
    const bool initial = name_initial_continuation(std::u32string_view(continuation.text));
    TokenBox anchor = rows_.frame(rows_.run(row, run));
    if (own_run && initial) {
      // The anchor narrows to the value's own text inside its run.
      const std::vector<BBox> hits =
          occurrences_in(search_, value, device_box(rows_.run(row, run)), 0);
      // When label and value share a run, the run's left edge is the label's, and an initial under
      // the value would look misaligned. The value's own box is used instead, and without exactly
      // one hit there is no reliable anchor.
      if (hits.size() != 1) return;
      anchor = rows_.frame(hits.front());
    }
    if (!initial) return;
    const TokenBox b = rows_.frame(continuation);
    const double h = Rows::height(anchor);
    if (std::fabs(b[0] - anchor[0]) > h) return;
    // The drop limit is tighter than for a value under its label: an anchor 10 high allows 10, one
    // 16 high allows 12.
    if (!rows_.just_below(anchor, b, std::min(12.0, h))) return;
    Finding f(FindingType::NAME, text::to_utf8(continuation.text), page_number_,
              std::string(finding_source::regex));
    // The whole run is the value, so its box is known here, and locate_proposals keeps it without
    // a search.
    f.bbox = device_box(continuation);
    out_.push_back(
        {{row + 1, 0, 0, static_cast<std::ptrdiff_t>(continuation.text.size())}, std::move(f)});
  }

  Rows rows_;
  const DetectionOptions& options_;
  int page_number_;
  const TextSearch& search_;
  std::vector<Proposal> out_;
};

bool context_starts(const std::string& context, std::string_view prefix) {
  // A context shorter than the prefix compares unequal, as compare() limits the range to the
  // characters there are.
  return context.compare(0, prefix.size(), prefix) == 0;
}

bool any_switch(const DetectionOptions& options) {
  return std::any_of(DETECTION_OPTION_FIELDS.begin(), DETECTION_OPTION_FIELDS.end(),
                     [&](const auto& field) { return options.*field.second; });
}

std::u32string collapse_spaces(std::u32string_view s) { return text::join(text::split(s), U" "); }

}  // namespace

// The gap between the bottom of `upper` and the top of `lower`, in frame coordinates that grow
// downwards: a bottom at 100 and a top at 104 give 4. Overlapping boxes give a negative value.
double drop_below(const TokenBox& upper, const TokenBox& lower) { return lower[1] - upper[3]; }

std::vector<Proposal> label_proposals(const VisualRows& rows, const DetectionOptions& options,
                                      int page_number, const TextSearch& search) {
  ProposalBuilder builder(rows, options, page_number, search);
  return builder.build();
}

std::vector<Finding> locate_proposals(const std::vector<Proposal>& proposals,
                                      const VisualRows& rows, const TextSearch& search) {
  std::vector<Finding> located;
  for (const Proposal& p : proposals) {
    const auto claims = std::count_if(proposals.begin(), proposals.end(),
                                      [&](const Proposal& q) { return q.key == p.key; });
    // Proposals that share a key are all dropped, not reduced to one: two labels claiming the same
    // characters, or two kinds found on them, leave it open which is right.
    if (claims != 1) continue;
    if (p.finding.bbox) {
      located.push_back(p.finding);
      continue;
    }
    const BBox bounds = device_box(rows.rows[p.key.row][p.key.run]);
    // A finding is made for each hit inside the run, so a value printed twice there is boxed
    // twice, and one that the search does not find is dropped. The tolerance of 2 absorbs small
    // differences between the run's box and the search's boxes.
    for (const BBox& b : occurrences_in(search, text::to_u32(p.finding.text), bounds, 2)) {
      Finding copy = p.finding;
      copy.bbox = b;
      located.push_back(std::move(copy));
    }
  }
  return located;
}

// Maps a character range of the items' joined text back to one box per item touched. It is all or
// nothing: a piece that is blank, or not found exactly once in its item's box, gives no result, so
// a value is never boxed in part.
std::optional<std::vector<BBox>> piece_boxes(const std::vector<TextItem>& items, std::size_t start,
                                             std::size_t end, const TextSearch& search) {
  std::vector<BBox> boxes;
  std::size_t next = 0;
  for (const TextItem& item : items) {
    const std::size_t begin = next;
    const std::size_t n = item.text.size();
    // The extra 1 is the separator between joined items. For "AB" and "CDE" the items start at 0
    // and 3, and the range 1 to 5 gives the pieces "B" and "CD".
    next += n + 1;
    const std::size_t lo = std::max(begin, start);
    const std::size_t hi = std::min(begin + n, end);
    if (hi <= lo) continue;
    const std::u32string_view piece = text::strip(item.text.substr(lo - begin, hi - lo));
    if (piece.empty()) return std::nullopt;
    const std::vector<BBox> hits = occurrences_in(search, piece, item.box, 2);
    if (hits.size() != 1) return std::nullopt;
    boxes.push_back(hits.front());
  }
  if (boxes.empty()) return std::nullopt;
  return boxes;
}

// Joins a label's run with up to two rows below it and keeps the fields that reach beyond the
// label's line. Name labels are left out here; their continuation has its own rule in
// name_initial.
void add_multiline_cells(const VisualRows& rows, const DetectionOptions& options, int page_number,
                         const TextSearch& search, std::vector<Finding>& located) {
  const Rows view(rows);
  for (std::size_t i = 0; i + 1 < view.size(); ++i) {
    for (const Run& label : view.row(i)) {
      const std::optional<LabelPrefix> hit = strong_label_prefix(label.text);
      if (!hit || name_record(hit->record)) continue;
      std::vector<const Run*> parts = {&label};
      for (std::size_t r = i + 1; r <= i + 2 && r < view.size(); ++r) {
        const Run* only = nullptr;
        std::size_t count = 0;
        for (const Run& run : view.row(r)) {
          // Each row is compared with the part accepted last, not with the label, so the cell is
          // followed line by line. A row with no adjacent run, or with several, ends it.
          if (adjacent_field_line(view.frame(*parts.back()), view.frame(run))) {
            ++count;
            only = &run;
          }
        }
        if (count != 1) break;
        parts.push_back(only);
      }
      std::vector<ContextLine> lines;
      for (const Run* p : parts) lines.push_back({p->text, view.frame(*p), {}});
      // bounded_field_lines decides how many of the lines belong to the field; the parts are cut
      // to the same number so that texts and boxes stay matched.
      parts.resize(bounded_field_lines(lines, 0).size());
      if (parts.size() < 2) continue;

      std::vector<std::u32string> texts;
      std::vector<TextItem> items;
      for (const Run* p : parts) {
        texts.push_back(p->text);
        items.push_back({p->text, device_box(*p)});
      }
      for (const auto& [kind, match] :
           find_structured_fields(text::join(texts, U"\n"), options, true)) {
        // A match that lies wholly on the label's line is left to label_proposals, which has
        // already read that run. A label of 10 characters has its line break at 10, so the next
        // line's text starts at 11.
        const bool on_label_line = match.text.find(U'\n') == std::u32string::npos &&
                                   match.start <= static_cast<std::ptrdiff_t>(label.text.size());
        if (on_label_line) continue;
        const std::optional<std::vector<BBox>> boxes =
            piece_boxes(items, static_cast<std::size_t>(match.start),
                        static_cast<std::size_t>(match.end), search);
        if (!boxes) continue;
        located.push_back(boxed(finding_from_field(kind, match, page_number), *boxes));
      }
    }
  }
}

void add_failed_ibans(const VisualRows& rows, const DetectionOptions& options, int page_number,
                      const TextSearch& search, std::vector<Finding>& located) {
  // Either switch is enough, since the findings are stored as LABELED_IDENTIFIER although they
  // come from failed IBANs.
  if (!options.iban && !options.labeled_identifier) return;
  const Rows view(rows);
  std::vector<financial_review::FinancialLine> lines;
  std::vector<TextItem> items;
  for (const VisualRow& row : rows.rows) {
    for (const Run& run : row) {
      // Lines and items are filled in the same order, one each per run, because the match offsets
      // computed from the lines are resolved against the items in piece_boxes.
      lines.push_back({run.text, view.frame(run), {}});
      items.push_back({run.text, device_box(run)});
    }
  }
  for (const financial_review::FinancialMatch& m :
       financial_review::financial_scope_matches(lines)) {
    const std::optional<std::vector<BBox>> boxes = piece_boxes(items, m.start, m.end, search);
    if (!boxes) continue;
    Finding f(FindingType::LABELED_IDENTIFIER, text::to_utf8(collapse_spaces(m.text)), page_number,
              std::string(finding_source::financial_label_failed_iban));
    f.association_context = m.context;
    f = boxed(std::move(f), *boxes);
    // The key is taken once context and boxes are set, so it is compared as the finding will be
    // stored. An earlier finding of the same occurrence gives way to this one.
    const OccurrenceKey key = occurrence_key(f);
    std::erase_if(located, [&](const Finding& old) { return occurrence_key(old) == key; });
    located.push_back(std::move(f));
  }
}

// Turns token associations into findings and settles them against the list so far. They are
// handled in order, so each one sees the removals and additions made by those before it.
void merge_associations(const std::vector<IdentifierAssociation>& associations,
                        const std::vector<FieldToken>& tokens, int page_number,
                        std::vector<Finding>& located) {
  for (const IdentifierAssociation& a : associations) {
    std::vector<BBox> boxes;
    // Boxes given for the value itself take precedence over those of its tokens. Tokens without a
    // box are passed over, and an association left with no box at all is skipped.
    if (!a.value_boxes.empty()) {
      for (const TokenBox& b : a.value_boxes) boxes.push_back(as_bbox(b));
    } else {
      for (std::size_t i : a.indices) {
        if (tokens.at(i).box) boxes.push_back(as_bbox(*tokens.at(i).box));
      }
    }
    if (boxes.empty()) continue;
    const BBox box = envelope_of(boxes);
    // The range merely spans the association's own text; it is not a position on the page, which
    // comes from the boxes.
    const LabeledMatch match(a.text, 0, static_cast<std::ptrdiff_t>(a.text.size()),
                             a.validation_status, a.context);
    Finding f = boxed(finding_from_field(a.kind, match, page_number), boxes);
    if (context_starts(a.context, "transaction_party:") ||
        context_starts(a.context, "typed_privacy_field:NAME") ||
        context_starts(a.context, "typed_privacy_field:COMPANY_NAME")) {
      f.source = std::string(finding_source::label_context_review);
    }
    // Replaced findings are removed before the coverage test; otherwise one about to be replaced
    // could itself count as covering the new finding and keep it out.
    std::erase_if(located, [&](const Finding& old) {
      const std::optional<TokenBox> old_box =
          old.bbox ? std::optional<TokenBox>(as_token_box(*old.bbox)) : std::nullopt;
      return anchor_replaces(old.type, old_box, a, as_token_box(box));
    });
    const bool covered = std::any_of(located.begin(), located.end(),
                                     [&](const Finding& old) { return covers_discovery(old, f); });
    if (!covered) located.push_back(std::move(f));
  }
}

// Keeps one finding per occurrence key, at the place of the first and with the content of the
// last: A, B, A' becomes A', B. Later passes thus override earlier ones without changing the
// order.
std::vector<Finding> distinct_occurrences(const std::vector<Finding>& findings) {
  std::vector<OccurrenceKey> keys;
  std::vector<Finding> out;
  for (const Finding& f : findings) {
    OccurrenceKey key = occurrence_key(f);
    const auto at = std::find(keys.begin(), keys.end(), key);
    if (at == keys.end()) {
      keys.push_back(std::move(key));
      out.push_back(f);
    } else {
      out[static_cast<std::size_t>(at - keys.begin())] = f;
    }
  }
  return out;
}

namespace {

// The streets of a column of streets before their towns whose town no list
// holds, boxed by their glyphs (context_fields::column_streets).
void add_column_streets(const VisualRows& rows, int page_number, std::vector<Finding>& located) {
  for (const context_fields::ColumnStreet& street : context_fields::column_streets(rows)) {
    const Run& run = rows.rows[street.row][street.run];
    // The street's range indexes the glyph boxes directly, so a run with fewer of them than the
    // range needs is skipped.
    if (run.glyphs.size() < street.end) continue;
    std::optional<TokenBox> box;
    for (std::size_t k = street.start; k < street.end; ++k) {
      // Characters without a box are passed over; the street is dropped only when none of its
      // characters has one.
      if (run.glyphs[k]) box = box ? union_box(*box, *run.glyphs[k]) : *run.glyphs[k];
    }
    if (!box) continue;
    Finding finding(FindingType::ADDRESS,
                    text::to_utf8(run.text.substr(street.start, street.end - street.start)),
                    page_number, "table_cell");
    finding.bbox = BBox{(*box)[0], (*box)[1], (*box)[2], (*box)[3]};
    finding.association_context = "table_column:ADDRESS";
    located.push_back(std::move(finding));
  }
}

// The tight box of the word that character `i` ends (step -1) or begins
// (step 1), up to a blank or a generated character; none when a character
// of it has no box.
std::optional<BBox> word_box(std::span<const pdf::TextChar> chars, std::size_t i, int step) {
  std::optional<BBox> out;
  // A signed index lets the walk to the left end at -1, where an unsigned one would wrap around.
  for (auto k = static_cast<std::ptrdiff_t>(i);
       k >= 0 && k < static_cast<std::ptrdiff_t>(chars.size()); k += step) {
    const pdf::TextChar& c = chars[static_cast<std::size_t>(k)];
    if (c.generated || c.unicode == 0 || text::is_space(c.unicode)) break;
    if (!well_formed(c.box)) return std::nullopt;
    out = out ? envelope(*out, c.box) : c.box;
  }
  return out;
}

// Tests the word's centre rather than its full box, so a slightly smaller or shifted cell box
// still counts as holding it: a word from 10 to 20 needs 15 inside.
bool holds_centre(const BBox& box, const BBox& word) {
  const double x = 0.5 * (word.x0 + word.x1);
  const double y = 0.5 * (word.y0 + word.y1);
  return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1;
}

// A table cell's value boxed by its glyphs takes in the word glued to either
// end of it (TextChar::glued: the next cell's text clipped against it, a
// label drawn against it), as a value found in the page text does: a reader
// of the page sees one word.
void take_in_glued_words(std::span<const pdf::TextChar> chars, std::vector<Finding>& cells) {
  // Starting at 1 and stopping before the last character guarantees a neighbour on both sides;
  // writing i + 1 < size also avoids an unsigned underflow on an empty page.
  for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
    if (!chars[i].glued) continue;
    const std::optional<BBox> before = word_box(chars, i - 1, -1);
    const std::optional<BBox> after = word_box(chars, i + 1, 1);
    if (!before || !after) continue;
    // Grows a box that holds exactly one of the two words. With both inside there is nothing to
    // add, and with neither the value lies elsewhere.
    const auto grow = [&](BBox& part) {
      if (holds_centre(part, *after) && !holds_centre(part, *before)) {
        part = envelope(part, *before);
      } else if (holds_centre(part, *before) && !holds_centre(part, *after)) {
        part = envelope(part, *after);
      }
    };
    for (Finding& f : cells) {
      if (!f.bbox) continue;
      if (f.bbox_parts.empty()) {
        grow(*f.bbox);
        continue;
      }
      for (BBox& part : f.bbox_parts) grow(part);
      // The overall box is rebuilt from the parts, as growing a part can push it beyond the old
      // envelope.
      BBox all = f.bbox_parts.front();
      for (const BBox& part : f.bbox_parts) all = envelope(all, part);
      f.bbox = all;
    }
  }
}

}  // namespace

// Runs the passes over one page and returns one finding per occurrence. With no detection switched
// on it returns before reading the page's text.
std::vector<Finding> find_native_structured_fields(const pdf::Page& page,
                                                   const DetectionOptions& requested,
                                                   int page_number) {
  if (!any_switch(requested)) return {};
  // Read from the caller's options, before enabled_options derives the set that the other passes
  // use.
  const bool tax_office_enabled = requested.tax_office();
  const DetectionOptions options = all_numbers::enabled_options(requested);
  const bool identifiers = any_identifier_enabled(options);
  const bool token_kinds =
      identifiers || options.names || options.en_names || options.address || options.company_name;

  const pdf::TextPage text_page = page.text_page();
  // Glyph boxes are requested just for the kinds that work on tokens; without them, a pass that
  // needs glyphs, such as add_column_streets, finds none to use.
  const VisualRows rows = visual_rows(text_page, {.glyph_geometry = token_kinds});
  // Captures the text page by reference, so the search must not outlive this call.
  const TextSearch search = [&](std::string_view text) { return native_boxes(text_page, text); };
  const double width = page.width();
  const double height = page.height();

  std::vector<Finding> located =
      locate_proposals(label_proposals(rows, options, page_number, search), rows, search);
  add_multiline_cells(rows, options, page_number, search, located);
  // Comes after the label and multi-line passes because it replaces their findings of the same
  // occurrence.
  add_failed_ibans(rows, options, page_number, search, located);

  if (token_kinds) {
    const std::vector<FieldToken> tokens = field_tokens(rows);
    std::vector<IdentifierAssociation> associations =
        associate_identifiers(tokens, options, {}, rows.frame);
    const auto append = [&](std::vector<IdentifierAssociation> more) {
      associations.insert(associations.end(), std::make_move_iterator(more.begin()),
                          std::make_move_iterator(more.end()));
    };
    append(transaction_fields::associate_parties(tokens, options, rows.frame));
    append(typed_privacy_fields::associate_typed_fields(tokens, options, tax_office_enabled,
                                                        rows.frame));
    merge_associations(associations, tokens, page_number, located);
  }

  std::vector<Finding> cells =
      table_fields::native_findings(rows, {width, height}, options, page_number);
  // Applied while the cells are still a list of their own, so boxes found by the other passes are
  // not widened.
  take_in_glued_words(text_page.chars(), cells);
  for (Finding& f : cells) located.push_back(std::move(f));
  if (options.address) add_column_streets(rows, page_number, located);
  if (options.all_numbers) {
    for (Finding& f :
         all_numbers::native_findings(rows.rows, height, page_number, options, width)) {
      located.push_back(std::move(f));
    }
    // Reconciling needs the complete list, the number findings along with those of the other
    // passes, so it follows every step that adds to it.
    located = all_numbers::reconcile(located);
  }
  return distinct_occurrences(located);
}

}  // namespace quorvel::native_structured_fields
