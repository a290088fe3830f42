/*
 * Finds labelled tax office values in a page's tokens. Tokens are grouped into cells, tax_fields
 * looks for labels in them, and a value is taken from after the label, the next cell of the row, a
 * row below paint or the cell below. boundary stops a value before the next field, value_end
 * measures it, and complete_rows extends it down the page. Work happens in the reading frame, and
 * records are turned back to device space at the end. The image readers supply the paint tests,
 * and output_tax_tokens repairs damaged label tokens beforehand.
 */
#include "fields/tax_office_fields.h"

#include <algorithm>
#include <cmath>

#include "base/analysis_control.h"
#include "base/text.h"
#include "fields/official_tax_units.h"
#include "fields/tax_offices.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/typed_privacy_fields.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {

using privacy_layout_fields::envelope;
using privacy_layout_fields::JoinedText;
namespace layout = privacy_layout_fields;

namespace {

// Word characters are pinned to letters, numerics and the underscore, and
// letters to L, Nl and No, whatever the engine's own \w holds.

const Regex& HEADING() {
  // Written in lower case and without accents because boundary runs it on folded text. The
  // lookahead asks for the whole word: terms matches, termsheet does not.
  static const Regex re(
      "(?:section|article|chapter|appendix|terms|αρθρο|κεφαλαιο|παραρτημα|γενικοι\\s+οροι)"
      "(?![\\p{L}\\p{N}_])");
  return re;
}

const Regex& GENERIC_PHRASE() {
  static const Regex re(
      "[\\p{L}\\p{Nl}\\p{No}]+(?:\\s+[\\p{L}\\p{Nl}\\p{No}]+){1,3}\\s*[:=\\uFF1A]");
  return re;
}

const Regex& TOKEN_LABEL() {
  static const Regex re("[^\\s:=\\uFF1A]+\\s*[:=\\uFF1A]");
  return re;
}

const Regex& PUNCTUATION() {
  static const Regex re("[,;\\u00B7|\\n]");
  return re;
}

// A tax-office label written without a separator ("Δ.Ο.Υ.", "ΔΟΥ"), matched
// against a cell's whole text: in a label column the cell's edge separates
// it from its value.
const Regex& BARE_TAX_LABEL() {
  static const Regex re("Δ\\s*\\.?\\s*Ο\\s*\\.?\\s*Υ\\s*\\.?", kIgnoreCase);
  return re;
}

double height(const TokenBox& b) { return b[3] - b[1]; }

// The left edge of the nearest cell that starts right of `after` on the row
// of `row` (vertical centres within h), or no limit.
double next_on_row(std::span<const TaxCell> cells, double after, const TokenBox& row, double h) {
  double right = NO_RIGHT_LIMIT;
  for (const TaxCell& other : cells) {
    const TokenBox& b = other.first;
    if (b[0] > after && std::abs((b[1] + b[3] - row[1] - row[3]) / 2) <= h) {
      right = std::min(right, b[0]);
    }
  }
  return right;
}

bool upper_letter(char32_t c) { return text::is_alpha(c) && text::is_upper_char(c); }

std::u32string_view from(std::u32string_view s, std::size_t start) {
  // substr throws when the start lies past the end, so the start is clamped and the result is then
  // empty.
  return s.substr(std::min(start, s.size()));
}

std::vector<CellSpan> shifted(const std::vector<CellSpan>& spans, std::size_t offset) {
  std::vector<CellSpan> out;
  for (const CellSpan& s : spans) out.push_back({s.start + offset, s.end + offset, s.index});
  return out;
}

IdentifierAssociation tax_record(std::u32string value, const tax_office_fields::ValueParts& parts,
                                 std::string_view context) {
  return IdentifierAssociation(FindingType::TAX_OFFICE, std::move(value), parts.indices,
                               std::string(context), std::nullopt, std::nullopt,
                               tax_office_fields::present_boxes(parts));
}

// Whether a grey crop column holds at least 0.85 of its height in dark
// pixels (grey below 65).
std::vector<bool> solid_columns(const Image& grey) {
  std::vector<bool> out(static_cast<std::size_t>(grey.width()), false);
  for (int x = 0; x < grey.width(); ++x) {
    int dark = 0;
    for (int y = 0; y < grey.height(); ++y) dark += grey.at(x, y) < 65;
    // A column of 20 pixels needs 17 dark ones. The callers refuse empty crops first; with height
    // zero the test 0 >= 0 would call the column solid.
    out[static_cast<std::size_t>(x)] = dark >= 0.85 * grey.height();
  }
  return out;
}

}  // namespace

namespace tax_office_fields {

std::vector<FieldToken> frame_tokens(std::span<const FieldToken> tokens,
                                     const pdf::ReadingFrame& frame) {
  std::vector<FieldToken> out(tokens.begin(), tokens.end());
  for (FieldToken& token : out) {
    token.box = frame_box(token, frame);
    // Glyph boxes must move with the token's box, since value_parts builds value boxes from them.
    for (std::optional<TokenBox>& glyph : token.char_boxes) {
      if (glyph) glyph = frame_box(*glyph, frame);
    }
  }
  return out;
}

std::vector<TaxCell> frame_cells(std::span<const TaxCell> cells, const pdf::ReadingFrame& frame) {
  std::vector<TaxCell> out(cells.begin(), cells.end());
  for (TaxCell& cell : out) cell.first = frame_box(cell.first, frame);
  return out;
}

namespace {

TokenBox device_box(const TokenBox& b, const pdf::ReadingFrame& frame) {
  const BBox r = frame.to_device(BBox{b[0], b[1], b[2], b[3]});
  return {r.x0, r.y0, r.x1, r.y1};
}

}  // namespace

std::vector<TaxCell> device_cells(std::vector<TaxCell> cells, const pdf::ReadingFrame& frame) {
  for (TaxCell& cell : cells) cell.first = device_box(cell.first, frame);
  return cells;
}

std::vector<IdentifierAssociation> device_records(std::vector<IdentifierAssociation> records,
                                                  const pdf::ReadingFrame& frame) {
  for (IdentifierAssociation& record : records) {
    if (record.anchor_box) record.anchor_box = device_box(*record.anchor_box, frame);
    for (TokenBox& b : record.value_boxes) b = device_box(b, frame);
  }
  return records;
}

const Regex& WORD() {
  // Letter or number runs joined by a single hyphen, dash or apostrophe, with one optional closing
  // dot or mark: Α-Β and ΑΓ. match in full, Α.Β does not.
  static const Regex re(
      "[\\p{L}\\p{Nl}\\p{No}]+(?:[\\-\\u2010\\u2011\\u2013\\u2014\\u2019'][\\p{L}\\p{Nl}\\p{No}]+)*"
      "[.'\\u2019\\u0384\\u02B9]?");
  return re;
}

// Returns the length of the text that belongs to the current field, without trailing space. The
// limit starts at the end of the text and moves only to the left: identifier labels first, then
// the first word that opens another label, then punctuation. Zero means that nothing here can be a
// value, as when the text opens with a heading.
std::size_t boundary(std::u32string_view text) {
  if (HEADING().match(fold(text))) return 0;
  std::size_t stop = text.size();
  for (const LabelHit& hit : identifier_labels(text)) stop = std::min(stop, hit.start);

  for (std::size_t i = 0; i < stop;) {
    if (text::is_space(text[i])) {
      ++i;
      continue;
    }
    const std::size_t word = i;
    while (i < stop && !text::is_space(text[i])) ++i;
    const std::u32string_view tail = text.substr(word);
    bool ends = strong_label_prefix(tail).has_value() || TAX_LABEL().match(tail).has_value();
    if (!ends) {
      const std::vector<std::u32string> pieces = text::split(tail);
      // Up to four words are tried together as a typed label, since a label may have several
      // words. A phrase of the TAX_OFFICE kind does not end the field by this test.
      for (std::size_t n = 1; n <= 4 && n <= pieces.size() && !ends; ++n) {
        std::vector<std::u32string> head(pieces.begin(),
                                         pieces.begin() + static_cast<std::ptrdiff_t>(n));
        const std::optional<std::string_view> kind =
            typed_privacy_fields::kind(text::join(head, U" "));
        ends = kind && *kind != "TAX_OFFICE";
      }
    }
    if (!ends) {
      if (auto phrase = GENERIC_PHRASE().match(tail)) {
        const std::vector<std::u32string> pieces = text::split(phrase->group());
        // A generic phrase is a label when its later words start in lower case. Date of birth:
        // ends the value at Date; in Athens Date: the capital D fails this test at Athens, and the
        // scan goes on to Date:, where TOKEN_LABEL stops it.
        ends = std::all_of(pieces.begin() + 1, pieces.end(), [](const std::u32string& p) {
          return text::is_alpha(p[0]) && text::is_lower_char(p[0]);
        });
      }
    }
    if (!ends) ends = TOKEN_LABEL().match(tail).has_value();
    if (ends) {
      stop = word;
      break;
    }
  }
  if (auto mark = PUNCTUATION().search(text.substr(0, stop))) {
    stop = static_cast<std::size_t>(mark->start());
  }
  return text::rstrip(text.substr(0, stop)).size();
}

// Maps the characters from start up to end back to tokens. indices and boxes run in parallel, one
// entry for each span the range touches; a box may be absent when its token has none.
ValueParts value_parts(std::span<const FieldToken> tokens, std::span<const CellSpan> spans,
                       std::size_t start, std::size_t end) {
  ValueParts out;
  for (const CellSpan& s : spans) {
    if (!(s.start < end && s.end > start)) continue;
    const FieldToken& token = tokens[s.index];
    out.indices.push_back(s.index);
    // The part of the token inside the range: for a span from 5 to 12 and a range from 8 to 20,
    // glyphs 3 to 6 are used. A shorter glyph list lowers the upper end.
    const std::size_t first = start > s.start ? start - s.start : 0;
    const std::size_t last = std::min(std::min(s.end, end) - s.start, token.char_boxes.size());
    std::vector<TokenBox> glyphs;
    bool complete = first < last;
    // One missing or degenerate glyph box in the range makes the whole token's box stand in for
    // it.
    for (std::size_t k = first; k < last && complete; ++k) {
      const std::optional<TokenBox>& g = token.char_boxes[k];
      complete = g && (*g)[0] < (*g)[2] && (*g)[1] < (*g)[3];
      if (complete) glyphs.push_back(*g);
    }
    out.boxes.push_back(complete ? std::optional<TokenBox>(envelope(glyphs)) : token.box);
  }
  return out;
}

std::vector<TokenBox> present_boxes(const ValueParts& parts) {
  std::vector<TokenBox> out;
  for (const std::optional<TokenBox>& b : parts.boxes) {
    if (b) out.push_back(*b);
  }
  return out;
}

// Returns the one cell that may continue the text of anchor on the next row. It looks at the
// nearest row below in the column between left and right, and gives up rather than skip to a later
// row when that row holds two cells or its cell is out of place. Distances scale with the anchor's
// height h.
std::optional<TaxCell> step_row(std::span<const TaxCell> cells, const TokenBox& anchor, double left,
                                double right, bool official) {
  const double h = height(anchor);
  std::vector<const TaxCell*> below;
  for (const TaxCell& cell : cells) {
    const TokenBox& b = cell.first;
    // The tolerance lets a cell that overlaps the anchor by up to 0.1 h count as the nearest row;
    // the gap test below then refuses it, and a lower cell cannot take its place.
    if (b[1] >= anchor[3] - 0.1 * h && b[2] > left - 0.75 * h && b[0] < right) {
      below.push_back(&cell);
    }
  }
  if (below.empty()) return std::nullopt;
  double nearest = below.front()->first[1];
  for (const TaxCell* c : below) nearest = std::min(nearest, c->first[1]);
  std::vector<const TaxCell*> row;
  for (const TaxCell* c : below) {
    if (c->first[1] <= nearest + 0.4 * h) row.push_back(c);
  }
  if (row.size() != 1) return std::nullopt;
  const TokenBox& b = row.front()->first;
  // An official name may start anywhere from 0.75 h left of the margin to 0.75 h right of the
  // anchor; a typed value must start within 0.75 h of the anchor's own left edge.
  const bool placed = official ? (left - 0.75 * h <= b[0] && b[0] <= anchor[0] + 0.75 * h)
                               : std::abs(b[0] - anchor[0]) <= 0.75 * h;
  const double gap = b[1] - anchor[3];
  // With h 10 and an anchor bottom at 100, the cell's top must lie from 100 to 112.5 and its
  // height from 5.5 to 18, and it must not reach past right.
  const bool aligned = placed && 0 <= gap && gap <= 1.25 * h && b[2] <= right &&
                       0.55 * h <= height(b) && height(b) <= 1.8 * h;
  if (!aligned) return std::nullopt;
  return *row.front();
}

std::optional<TaxCell> next_value_row(std::span<const TaxCell> cells, const TokenBox& anchor,
                                      double right) {
  return step_row(cells, anchor, anchor[0], right, false);
}

// Accepts a second row on layout alone, for values in which longest_match finds no name. In return
// the form is strict: one script, two or three capitalised words in all, one of them on the second
// row, both rows flush left within 0.35 h and the value clear of its label.
bool geometry_continuation(std::u32string_view value, std::u32string_view tail,
                           const TokenBox& label, const TokenBox& anchor,
                           const TokenBox& following) {
  const double h = height(anchor);
  std::u32string joined(value);
  joined += U' ';
  joined += tail;
  const std::vector<std::u32string> words = text::split(joined);
  // Script classes: the plain Greek range U+0391-U+03C9 (which leaves out
  // ό ύ ώ and the accented capitals), ASCII, everything else.
  bool greek = false, latin = false, other = false;
  for (char32_t c : joined) {
    if (!text::is_alpha(c)) continue;
    if (c >= 0x0391 && c <= 0x03C9) {
      greek = true;
    } else if (c < 0x80) {
      latin = true;
    } else {
      other = true;
    }
  }
  if (longest_match(value) != 0) return false;
  if (!(anchor[0] >= label[2] + 0.25 * h)) return false;
  if (!(std::abs(following[0] - anchor[0]) <= 0.35 * h)) return false;
  const double gap = following[1] - anchor[3];
  if (!(0 <= gap && gap <= h)) return false;
  if (text::split(tail).size() != 1) return false;
  if (words.size() != 2 && words.size() != 3) return false;
  if (int(greek) + int(latin) + int(other) != 1) return false;
  return std::all_of(words.begin(), words.end(), [](const std::u32string& w) {
    return WORD().fullmatch(w).has_value() && upper_letter(w[0]);
  });
}

// Reads a value from start in its first row and extends it over up to three rows below. accepted
// holds the best reading so far, at first the one value_end gives for the first row alone, and is
// replaced only by a reading that reaches into a further row. The early returns therefore keep the
// first-row value, which may be empty.
RowValue complete_rows(std::span<const FieldToken> tokens, std::span<const TaxCell> cells,
                       const std::u32string& first_text, const std::vector<CellSpan>& first_spans,
                       std::size_t start, const TokenBox& label, double right, bool residual) {
  const std::u32string_view given(first_text);
  RowValue accepted{first_text, first_spans, start,
                    start + value_end(from(given, start), residual)};
  std::size_t bound = start + boundary(from(given, start));
  if (bound <= start) return accepted;
  const std::vector<TokenBox> row_boxes =
      present_boxes(value_parts(tokens, first_spans, 0, first_text.size()));
  if (row_boxes.empty()) return accepted;
  // origin spans the whole first row, label included when the value shares its cell, so a wrapped
  // line may fall back to the start of that row.
  const TokenBox origin = envelope(row_boxes);

  std::u32string text = first_text;
  std::vector<CellSpan> spans = first_spans;
  const std::u32string_view remainder = text::lstrip(from(given, bound));
  // What follows the bound decides: a separator mark means the value is finished, while another
  // field on the row sets a new right limit and is cut from text and spans, so it cannot be joined
  // to the rows below.
  if (!remainder.empty()) {
    if (std::u32string_view(U",;\u00B7|").find(remainder.front()) != std::u32string_view::npos) {
      return accepted;
    }
    for (const TokenBox& b : present_boxes(value_parts(tokens, spans, bound, text.size()))) {
      right = std::min(right, b[0]);
    }
    text.resize(bound);
    std::vector<CellSpan> cut;
    for (const CellSpan& s : spans) {
      if (s.start < bound) cut.push_back({s.start, std::min(s.end, bound), s.index});
    }
    spans = std::move(cut);
  }
  const std::vector<TokenBox> value_boxes = present_boxes(value_parts(tokens, spans, start, bound));
  if (value_boxes.empty()) return accepted;
  TokenBox anchor = envelope(value_boxes);
  std::u32string value = text.substr(start, bound - start);

  const OfficeIndex& names = office_index();
  for (int depth = 0; depth < 3; ++depth) {
    const std::optional<TaxCell> following = next_official_row(cells, anchor, origin, right);
    if (!following) break;
    const JoinedText tail = layout::text(tokens, following->second);
    const std::size_t tail_stop = boundary(tail.text);
    if (tail_stop == 0) break;
    // combined is the bare value and extended keeps what stands before it, so that spans stay
    // valid: a position p in combined is start + p in extended, and the new row begins one space
    // after bound.
    const std::u32string combined = value + U" " + tail.text.substr(0, tail_stop);
    const std::size_t offset = bound + 1;
    std::u32string extended = text.substr(0, bound) + U" " + tail.text;
    std::vector<CellSpan> extended_spans = spans;
    for (const CellSpan& s : shifted(tail.spans, offset)) extended_spans.push_back(s);

    std::size_t match = longest_match(combined);
    if (residual) match = std::max(match, longest_match(combined, true));
    // The match has to pass the joining space, that is, take in at least one character of the new
    // row; a value of 6 characters needs a match of 8 or more.
    const bool exact = match > value.size() + 1;
    const bool geometric =
        depth == 0 &&
        geometry_continuation(value, std::u32string_view(tail.text).substr(0, tail_stop), label,
                              anchor, following->first);
    if (exact || geometric) {
      accepted = {extended, extended_spans, start, start + (exact ? match : combined.size())};
    }
    const std::u32string key = normalize_office(combined);
    // Some office name is longer than the text so far and begins with it, so another row may
    // complete it even though this one was not accepted.
    const bool pending = std::any_of(names.begin(), names.end(), [&](const auto& entry) {
      return entry.first.size() > key.size() && text::starts_with(entry.first, key);
    });
    if (!text::strip(std::u32string_view(tail.text).substr(tail_stop)).empty()) break;
    if (!pending && !geometric) break;
    text = std::move(extended);
    spans = std::move(extended_spans);
    bound = offset + tail_stop;
    value = combined;
    anchor = following->first;
  }
  return accepted;
}

bool solid(const Image& image, const std::optional<TokenBox>& box) {
  if (!box) return false;
  const TokenBox& b = *box;
  // A box narrower than 0.6 of its height is not judged, since a thin upright stroke could fill
  // its box with dark pixels just as paint does.
  if (b[2] - b[0] < 0.6 * (b[3] - b[1])) return false;
  const Image grey =
      image
          .crop(static_cast<int>(std::trunc(b[0])), static_cast<int>(std::trunc(b[1])),
                static_cast<int>(std::trunc(b[2])), static_cast<int>(std::trunc(b[3])))
          .to_grey();
  std::size_t histogram[256] = {};
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) ++histogram[grey.at(x, y)];
  }
  std::size_t n = 0, dark = 0;
  for (int level = 0; level < 256; ++level) {
    n += histogram[level];
    if (level <= 64) dark += histogram[level];
  }
  // Of 1000 pixels, 970 must have a grey level of 64 or less. An empty crop has n 0 and is not
  // solid.
  return n > 0 && static_cast<double>(dark) >= 0.97 * static_cast<double>(n);
}

}  // namespace tax_office_fields

using namespace tax_office_fields;

// Returns how many characters of the text are the value, zero for none. A match by longest_match
// wins, the longer of its two kinds when residual is set; otherwise words are taken until one is
// not capitalised or does not fit WORD.
std::size_t value_end(std::u32string_view text, bool residual) {
  const std::u32string_view bounded = text.substr(0, boundary(text));
  std::size_t matched = longest_match(bounded);
  if (residual) matched = std::max(matched, longest_match(bounded, true));
  if (matched > 0) return matched;
  // Otherwise up to ten capitalised words of the grammar.
  std::size_t result = 0;
  std::size_t i = 0;
  for (std::size_t number = 0; number < 10; ++number) {
    while (i < bounded.size() && text::is_space(bounded[i])) ++i;
    if (i == bounded.size()) break;
    const std::size_t run = i;
    while (i < bounded.size() && !text::is_space(bounded[i])) ++i;
    const std::u32string_view raw = bounded.substr(run, i - run);
    if (!WORD().fullmatch(raw) || !upper_letter(raw.front())) break;
    result = i;
  }
  return result;
}

std::vector<TaxCell> tax_cells(std::span<const FieldToken> tokens, const PaintedGap& painted_gap,
                               const pdf::ReadingFrame& frame) {
  if (!frame.is_identity()) {
    return device_cells(tax_cells(frame_tokens(tokens, frame), painted_gap), frame);
  }
  std::vector<TaxCell> cells = layout::visual_cells(tokens);
  if (!painted_gap) return cells;
  // Going from left to right means that the cells a cell can be joined to are already in joined,
  // and that a grown entry can take further cells.
  std::stable_sort(cells.begin(), cells.end(),
                   [](const TaxCell& a, const TaxCell& b) { return a.first[0] < b.first[0]; });
  std::vector<TaxCell> joined;
  for (TaxCell& cell : cells) {
    const TokenBox& box = cell.first;
    const double H = height(box);
    std::optional<std::size_t> prior;
    for (std::size_t j = 0; j < joined.size(); ++j) {
      const TokenBox& b = joined[j].first;
      const double Hb = height(b);
      const double centres = std::abs((box[1] + box[3] - b[1] - b[3]) / 2);
      const double gap = box[0] - b[2];
      // Same line means centres within half the smaller height; the gap may be up to 16 times the
      // larger one. Of several such cells the one ending furthest right, the nearest neighbour, is
      // taken.
      if (centres <= 0.5 * std::min(H, Hb) && 0 <= gap && gap <= 16 * std::max(H, Hb) &&
          (!prior || b[2] > joined[*prior].first[2])) {
        prior = j;
      }
    }
    // Paint between two cells joins them when the left one holds a tax label, so the label and the
    // text behind the paint become one cell for tax_fields.
    if (prior && TAX_LABEL().search(layout::text(tokens, joined[*prior].second).text) &&
        painted_gap(joined[*prior].first, box)) {
      TaxCell& entry = joined[*prior];
      const TokenBox both[] = {entry.first, box};
      entry.first = envelope(both);
      entry.second.insert(entry.second.end(), cell.second.begin(), cell.second.end());
    } else {
      joined.push_back(std::move(cell));
    }
  }
  return joined;
}

std::vector<IdentifierAssociation> tax_fields(std::span<const FieldToken> tokens,
                                              const std::optional<std::vector<TaxCell>>& given,
                                              const TaxFieldOptions& options,
                                              const pdf::ReadingFrame& frame) {
  // Runs once more with the identity frame on turned copies, then turns the records back; given
  // cells are turned too, so that they match the tokens.
  if (!frame.is_identity()) {
    std::optional<std::vector<TaxCell>> framed;
    if (given) framed = frame_cells(*given, frame);
    return device_records(tax_fields(frame_tokens(tokens, frame), framed, options), frame);
  }
  const std::vector<TaxCell> cells = given ? *given : tax_cells(tokens, options.painted_gap);
  const bool residual = options.residual;
  std::vector<IdentifierAssociation> result;
  for (const TaxCell& cell : cells) {
    const TokenBox& box = cell.first;
    const JoinedText joined = layout::text(tokens, cell.second);
    for (const Match& m : TAX_LABEL().finditer(joined.text)) {
      const std::size_t start = static_cast<std::size_t>(m.end());
      const std::vector<TokenBox> label_boxes = present_boxes(
          value_parts(tokens, joined.spans, static_cast<std::size_t>(m.start()), start));
      if (label_boxes.empty()) continue;
      const TokenBox label = envelope(label_boxes);
      const double h = height(label);
      double right = NO_RIGHT_LIMIT;
      for (const TaxCell& other : cells) {
        const TokenBox& b = other.first;
        if (b[0] > box[2] && std::abs((b[1] + b[3] - box[1] - box[3]) / 2) <= h) {
          right = std::min(right, b[0]);
        }
      }
      std::u32string value_text = joined.text;
      std::vector<CellSpan> value_spans = joined.spans;
      std::size_t value_start = start;
      // A label that ends its cell with its value in the next cell of the
      // row, at a tab stop: that cell is the value's, bounded by the cell
      // after it.
      const TaxCell* beside = nullptr;
      if (text::strip(from(joined.text, start)).empty() && right != NO_RIGHT_LIMIT) {
        for (const TaxCell& other : cells) {
          const TokenBox& b = other.first;
          // Exact comparison works because right was copied from one of these left edges.
          if (b[0] == right && std::abs((b[1] + b[3] - box[1] - box[3]) / 2) <= h) beside = &other;
        }
      }
      if (beside != nullptr) {
        JoinedText next = layout::text(tokens, beside->second);
        double beyond = NO_RIGHT_LIMIT;
        for (const TaxCell& other : cells) {
          const TokenBox& b = other.first;
          if (b[0] > beside->first[2] && std::abs((b[1] + b[3] - box[1] - box[3]) / 2) <= h) {
            beyond = std::min(beyond, b[0]);
          }
        }
        const RowValue value =
            complete_rows(tokens, cells, next.text, next.spans, 0, label, beyond, residual);
        if (value.end > value.start) {
          result.push_back(tax_record(value.text.substr(value.start, value.end - value.start),
                                      value_parts(tokens, value.spans, value.start, value.end),
                                      residual ? TAX_CONTEXT_OUTPUT : TAX_CONTEXT_COMPLETE));
          // A value found beside the label settles it; if none is found, the places tried below
          // still have their turn.
          continue;
        }
      }
      if (text::strip(from(joined.text, start)).empty()) {
        // The value's first row may be painted over. A row below qualifies when the reader finds
        // paint beside the label and a row step from that paint leads to the same cell; exactly
        // one such row must remain, or the search moves on.
        if (residual && options.painted_wrap) {
          std::vector<std::pair<JoinedText, std::size_t>> rows;
          for (const TaxCell& row : cells) {
            const TokenBox& b = row.first;
            const double drop = b[1] - label[3];
            if (!(0 <= drop && drop <= 1.25 * h) || !(label[2] < b[0] && b[0] < right)) continue;
            const std::optional<TokenBox> painted = options.painted_wrap(label, b, right);
            if (!painted) continue;
            if (next_value_row(cells, *painted, right) != row) continue;
            JoinedText tail = layout::text(tokens, row.second);
            const std::size_t finish = value_end(tail.text, true);
            if (finish > 0) rows.emplace_back(std::move(tail), finish);
          }
          if (rows.size() == 1) {
            const auto& [tail, finish] = rows.front();
            result.push_back(tax_record(tail.text.substr(0, finish),
                                        value_parts(tokens, tail.spans, 0, finish),
                                        TAX_CONTEXT_WRAPPED));
            continue;
          }
        }
        // Last place: the cell straight under the label's, at most 1.25 h down and with left edges
        // within h. With two candidates the choice is open, so the label is given up as it is with
        // none.
        std::vector<const TaxCell*> below;
        for (const TaxCell& other : cells) {
          const TokenBox& b = other.first;
          const double drop = b[1] - box[3];
          if (0 <= drop && drop <= 1.25 * h && std::abs(b[0] - box[0]) <= h)
            below.push_back(&other);
        }
        if (below.size() != 1) continue;
        JoinedText under = layout::text(tokens, below.front()->second);
        value_text = std::move(under.text);
        value_spans = std::move(under.spans);
        value_start = 0;
      }
      const RowValue value = complete_rows(tokens, cells, value_text, value_spans, value_start,
                                           label, right, residual);
      if (value.end <= value.start) continue;
      result.push_back(tax_record(value.text.substr(value.start, value.end - value.start),
                                  value_parts(tokens, value.spans, value.start, value.end),
                                  residual ? TAX_CONTEXT_OUTPUT : TAX_CONTEXT_COMPLETE));
    }
  }
  // A label cell that holds a separator-less label alone and nothing else,
  // its value in the next cell of the row: that cell is taken only when it
  // opens with an office name of the lexicon, since nothing but the layout
  // ties the two.
  for (const TaxCell& cell : cells) {
    const TokenBox& box = cell.first;
    const JoinedText joined = layout::text(tokens, cell.second);
    if (!BARE_TAX_LABEL().fullmatch(text::strip(joined.text))) continue;
    const std::vector<TokenBox> label_boxes =
        present_boxes(value_parts(tokens, joined.spans, 0, joined.text.size()));
    if (label_boxes.empty()) continue;
    const TokenBox label = envelope(label_boxes);
    const double h = height(label);
    const double right = next_on_row(cells, box[2], box, h);
    if (right == NO_RIGHT_LIMIT) continue;
    const TaxCell* beside = nullptr;
    for (const TaxCell& other : cells) {
      const TokenBox& b = other.first;
      if (b[0] == right && std::abs((b[1] + b[3] - box[1] - box[3]) / 2) <= h) beside = &other;
    }
    if (beside == nullptr) continue;
    const JoinedText next = layout::text(tokens, beside->second);
    const std::u32string_view bounded =
        std::u32string_view(next.text).substr(0, boundary(next.text));
    if (longest_match(bounded) == 0 && !(residual && longest_match(bounded, true) > 0)) continue;
    const double beyond = next_on_row(cells, beside->first[2], box, h);
    const RowValue value =
        complete_rows(tokens, cells, next.text, next.spans, 0, label, beyond, residual);
    if (value.end <= value.start) continue;
    result.push_back(tax_record(value.text.substr(value.start, value.end - value.start),
                                value_parts(tokens, value.spans, value.start, value.end),
                                residual ? TAX_CONTEXT_OUTPUT : TAX_CONTEXT_COMPLETE));
  }
  // Names found without a label come in last and replace the typed records whose boxes they cover;
  // the other typed records stay in front.
  return merge_official(result, official_units(tokens, cells));
}

// ---------------------------------------------------------------- output images

PaintedWrap painted_wrap_reader(const Image& image) {
  // The image is captured by reference, so it must outlive the returned reader. The reader looks
  // for one block of paint right of the label, on the label's line and above the start of
  // following.
  return [&image](const TokenBox& label, const TokenBox& following,
                  double right) -> std::optional<TokenBox> {
    const double h = height(label);
    const double x0 = std::max(0.0, std::trunc(label[2] + 0.15 * h));
    const double x1 =
        std::min<double>(image.width(), std::trunc(std::min(right, label[2] + 16 * h)));
    const double y0 = std::max(0.0, std::trunc(label[1]));
    const double y1 = std::min<double>(image.height(), std::trunc(label[3]));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    const int left_edge = static_cast<int>(x0);
    const std::vector<bool> columns = solid_columns(
        image.crop(left_edge, static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1))
            .to_grey());
    std::vector<TokenBox> runs;
    std::optional<std::size_t> open;
    // The loop goes one step past the last column, so that a run reaching the edge of the crop is
    // closed and tested as well.
    for (std::size_t i = 0; i <= columns.size(); ++i) {
      const bool dark = i < columns.size() && columns[i];
      if (dark && !open) open = i;
      if (!dark && open) {
        const double left = left_edge + static_cast<double>(*open);
        const double end = left_edge + static_cast<double>(i);
        // With h 20 a run must be at least 12 wide, start within 15 of the following row's left
        // edge and at most 80 past the label's right edge.
        if (end - left >= 0.6 * h && std::abs(left - following[0]) <= 0.75 * h &&
            left - label[2] <= 4 * h) {
          runs.push_back({left, label[1], end, label[3]});
        }
        open.reset();
      }
    }
    if (runs.size() != 1) return std::nullopt;
    return runs.front();
  };
}

PaintedGap painted_gap_reader(const Image& image) {
  // Reads the space between the cells, drawn in by a quarter of the smaller height on both sides,
  // within the band both cells share. With h 20 and a gap from 100 to 200, columns 105 to 194 are
  // read, and 59 of these 90 must be solid. The image must outlive this reader too.
  return [&image](const TokenBox& left, const TokenBox& right) {
    const double h = std::min(height(left), height(right));
    const int x0 = static_cast<int>(std::trunc(left[2] + 0.25 * h));
    const int x1 = static_cast<int>(std::trunc(right[0] - 0.25 * h));
    const int y0 = static_cast<int>(std::trunc(std::max(left[1], right[1])));
    const int y1 = static_cast<int>(std::trunc(std::min(left[3], right[3])));
    if (x1 <= x0 || y1 <= y0) return false;
    const std::vector<bool> columns = solid_columns(image.crop(x0, y0, x1, y1).to_grey());
    const auto dark = std::count(columns.begin(), columns.end(), true);
    return static_cast<double>(dark) >= 0.65 * static_cast<double>(x1 - x0);
  };
}

std::vector<TsvRow> engine_crop_ocr(const Image& crop, std::string_view lang, PageSegMode psm) {
  return ocr_table(crop, lang, psm);
}

std::vector<FieldToken> output_tax_tokens(const Image& image, std::span<const FieldToken> tokens,
                                          const CropOcr& ocr) {
  std::vector<FieldToken> visible;
  for (const FieldToken& token : tokens) {
    if (!solid(image, token.box)) visible.push_back(token);
  }
  const std::vector<TaxCell> cells = layout::visual_cells(visible);
  const PaintedWrap read_paint = painted_wrap_reader(image);
  const std::u32string label_key = normalize_office(U"ΔΟΥ");
  std::vector<FieldToken> result;
  for (const FieldToken& token : visible) {
    result.push_back(token);
    if (!token.box || TAX_LABEL().fullmatch(token.text)) continue;
    const std::u32string& t = token.text;
    const bool label_like =
        (!t.empty() && (t.back() == U':' || t.back() == U'=' || t.back() == U'\uFF1A')) ||
        normalize_office(t) == label_key;
    if (!label_like) continue;
    const auto alnum =
        std::count_if(t.begin(), t.end(), [](char32_t c) { return text::is_alnum(c); });
    if (alnum < 1 || alnum > 8) continue;
    const auto [l, top, r, b] = *token.box;
    const double h = b - top;
    // The OCR calls are spent just on tokens that have paint to their right and a cell close
    // below, the layout that painted_wrap looks for in tax_fields.
    const bool paint = std::any_of(cells.begin(), cells.end(), [&](const TaxCell& cell) {
      const double drop = cell.first[1] - b;
      return 0 <= drop && drop <= 1.25 * h && read_paint(*token.box, cell.first, NO_RIGHT_LIMIT);
    });
    if (!paint) continue;
    const double pad = std::max(3.0, 0.25 * h);
    const Image crop =
        image.crop(static_cast<int>(std::max(0.0, std::floor(l - pad))),
                   static_cast<int>(std::max(0.0, std::floor(top - pad))),
                   static_cast<int>(std::min<double>(image.width(), std::ceil(r + pad))),
                   static_cast<int>(std::min<double>(image.height(), std::ceil(b + pad))));
    std::vector<std::u32string> readings;
    for (std::string_view lang : {"ell", "ell+eng"}) {
      check_cancelled();
      std::vector<std::u32string> words;
      for (const TsvRow& row : ocr(crop, lang, PageSegMode::SingleLine)) {
        const std::u32string word(text::strip(text::to_u32(row.text)));
        if (!word.empty()) words.push_back(word);
      }
      readings.push_back(text::join(words, U" "));
    }
    // The text is replaced only when two readings with different language sets are equal and form
    // a tax label; otherwise the token stays as it was.
    if (readings[0] == readings[1] && TAX_LABEL().fullmatch(readings[0])) {
      result.back().text = readings[0];
      // The old glyph boxes no longer fit the characters of the new text; with none, value_parts
      // falls back to the token's box.
      result.back().char_boxes.clear();
    }
  }
  return result;
}

}  // namespace quorvel
