/*
 * Finds tax office names that stand in the text without a label, by exact lookup of normalised
 * text in the full office index. official_units tries the word starts of a cell, and unit_at grows
 * a name from there, stepping down through next_official_row while the text still begins a longer
 * key. merge_official lets these records replace typed ones lying inside them. Two further passes
 * use the page image: one ties a name's tail to paint on the line above, the other runs OCR twice
 * on small crops and keeps what both runs agree on.
 */
#include "fields/official_tax_units.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/analysis_control.h"
#include "base/text.h"
#include "fields/tax_offices.h"

namespace quorvel {

using privacy_layout_fields::envelope;
using privacy_layout_fields::JoinedText;
namespace layout = privacy_layout_fields;
using namespace tax_office_fields;
using namespace official_tax_units;

namespace {

double height(const TokenBox& b) { return b[3] - b[1]; }

// A word start: a word character not directly after another one.
const Regex& WORD_START() {
  static const Regex re("(?<![\\p{L}\\p{N}_])[\\p{L}\\p{N}_]");
  return re;
}

// One or two capitals and one ordinal mark (Α΄, ΙΓʹ, Κ.).
const Regex& ORDINAL() {
  static const Regex re("[\\u0391-\\u03A9A-Z]{1,2}[\\u0384'\\u2019\\u02B9\\u0374.]");
  return re;
}

// One Greek word, accented letters included, and one optional ",", ";" or ".".
const Regex& GREEK_WORD() {
  static const Regex re(
      "[\\u0391-\\u03A9\\u0386\\u0388\\u0389\\u038A\\u038C\\u038E\\u038F\\u03B1-\\u03C9"
      "\\u03AC-\\u03AF\\u03CC-\\u03CE\\u03CA\\u03CB\\u0390\\u03B0]+[,;.]?");
  return re;
}

constexpr std::u32string_view kSeparators = U",;\u00B7|";

// With longer set, a key equal to the given one does not count: for keys AB and ABC, AB passes
// through ABC, while ABC itself fails. unit_at needs that form to know whether another row could
// still add to the name.
bool begins_a_key(const OfficeIndex& keys, const std::u32string& key, bool longer) {
  return std::any_of(keys.begin(), keys.end(), [&](const auto& entry) {
    return (!longer || entry.first.size() > key.size()) && text::starts_with(entry.first, key);
  });
}

IdentifierAssociation unit_record(std::u32string value, const ValueParts& parts,
                                  std::string_view context) {
  return IdentifierAssociation(FindingType::TAX_OFFICE, std::move(value), parts.indices,
                               std::string(context), std::nullopt, std::nullopt,
                               present_boxes(parts));
}

// The longest accepted name that starts at `start` of the cell's text, read
// over the cell and up to three rows below it.
std::optional<IdentifierAssociation> unit_at(std::span<const FieldToken> tokens,
                                             std::span<const TaxCell> cells,
                                             const OfficeIndex& keys, const TaxCell& cell,
                                             const JoinedText& source, std::size_t start) {
  const TokenBox& origin = cell.first;
  std::u32string text = source.text;
  std::vector<CellSpan> spans = source.spans;
  const double right = right_edge(cells, origin);
  std::optional<IdentifierAssociation> best;
  for (int pass = 0; pass < 4; ++pass) {
    const std::u32string_view value = std::u32string_view(text).substr(start, 320);
    const std::size_t stop = boundary(value);
    for (std::size_t i = 0; i < value.size();) {
      if (text::is_space(value[i])) {
        ++i;
        continue;
      }
      while (i < value.size() && !text::is_space(value[i])) ++i;
      const std::u32string_view candidate = text::rstrip(value.substr(0, i), kSeparators);
      // The candidate must be an index key as a whole and hold no field boundary inside it, or a
      // name could run on into the next field's label.
      if (keys.contains(normalize_office(candidate)) && boundary(candidate) == candidate.size()) {
        const std::size_t end = start + candidate.size();
        // Candidates grow from left to right and over the passes, so a later hit overwrites a
        // shorter one and the longest stays.
        best = unit_record(std::u32string(candidate), value_parts(tokens, spans, start, end),
                           OFFICIAL_UNIT_CONTEXT);
      }
    }
    if (pass == 3) break;
    const std::u32string key = normalize_office(value.substr(0, stop));
    // Going on needs a strictly longer key that starts with the text so far; an empty key would be
    // the start of every key, so it stops here.
    if (key.empty() || !begins_a_key(keys, key, true)) break;
    // Text beyond the boundary means that something else follows on this row, so the row below is
    // not taken as the name's continuation.
    if (!text::strip(value.substr(stop)).empty()) break;
    if (text.size() - start > 320) break;

    // The box of the last line read so far.
    const std::vector<TokenBox> boxes =
        present_boxes(value_parts(tokens, spans, start, text.size()));
    if (boxes.empty()) break;
    // The step down must start from the last line alone. With boxes at tops 100 and 115, each 10
    // high, the lowest top is 115, the limit 111, and just the second box is kept.
    double lowest = boxes.front()[1];
    for (const TokenBox& b : boxes) lowest = std::max(lowest, b[1]);
    std::vector<TokenBox> last_line;
    for (const TokenBox& b : boxes) {
      if (b[1] >= lowest - 0.4 * height(b)) last_line.push_back(b);
    }
    const std::optional<TaxCell> following =
        next_official_row(cells, envelope(last_line), origin, right);
    if (!following) break;
    const JoinedText tail = layout::text(tokens, following->second);
    // The rows are joined by one space, so the spans of the new row move by the old length plus
    // one and still index into text.
    const std::size_t offset = text.size() + 1;
    text += U' ';
    text += tail.text;
    for (const CellSpan& s : tail.spans)
      spans.push_back({s.start + offset, s.end + offset, s.index});
  }
  return best;
}

}  // namespace

namespace official_tax_units {

double right_edge(std::span<const TaxCell> cells, const TokenBox& origin) {
  const double h = height(origin);
  double right = NO_RIGHT_LIMIT;
  for (const TaxCell& cell : cells) {
    const TokenBox& b = cell.first;
    if (b[0] > origin[2] && std::abs(b[1] - origin[1]) <= h) right = std::min(right, b[0]);
  }
  return right;
}

bool covered(const IdentifierAssociation& a, const IdentifierAssociation& b) {
  // A record without value boxes counts as covered, since there is no box to fail the test. The
  // 0.01 slack lets edges pass that differ by rounding alone.
  return std::all_of(a.value_boxes.begin(), a.value_boxes.end(), [&](const TokenBox& p) {
    return std::any_of(b.value_boxes.begin(), b.value_boxes.end(), [&](const TokenBox& q) {
      return q[0] - 0.01 <= p[0] && q[1] - 0.01 <= p[1] && p[2] <= q[2] + 0.01 &&
             p[3] <= q[3] + 0.01;
    });
  });
}

}  // namespace official_tax_units

std::optional<TaxCell> next_official_row(std::span<const TaxCell> cells, const TokenBox& anchor,
                                         const TokenBox& origin, double right) {
  // The left margin comes from origin and the rest of the placement from anchor, which is how a
  // wrapped line may return to its paragraph's margin.
  return step_row(cells, anchor, origin[0], right, true);
}

std::vector<IdentifierAssociation> official_units(std::span<const FieldToken> tokens,
                                                  std::span<const TaxCell> cells,
                                                  const pdf::ReadingFrame& frame) {
  // The work is done in the reading frame and the boxes are turned back afterwards; the inner call
  // uses the identity frame, so this recurses once.
  if (!frame.is_identity()) {
    return device_records(official_units(frame_tokens(tokens, frame), frame_cells(cells, frame)),
                          frame);
  }
  const OfficeIndex& keys = full_office_index();
  std::vector<IdentifierAssociation> found;
  for (const TaxCell& cell : cells) {
    const JoinedText source = layout::text(tokens, cell.second);
    for (const Match& m : WORD_START().finditer(source.text)) {
      const std::size_t start = static_cast<std::size_t>(m.start());
      std::size_t run_end = start;
      while (run_end < source.text.size() && !text::is_space(source.text[run_end])) ++run_end;
      const std::u32string first =
          normalize_office(std::u32string_view(source.text).substr(start, run_end - start));
      // A cheap filter before unit_at: the first word alone must already open some key.
      if (first.empty() || !begins_a_key(keys, first, false)) continue;
      if (auto best = unit_at(tokens, cells, keys, cell, source, start)) {
        found.push_back(std::move(*best));
      }
    }
  }
  std::vector<IdentifierAssociation> kept;
  for (const IdentifierAssociation& a : found) {
    // Word starts inside a longer name can yield shorter finds of their own; these go when a
    // record with more characters covers their boxes. Records of equal length do not remove each
    // other.
    const bool inside_longer = std::any_of(found.begin(), found.end(), [&](const auto& b) {
      return !(b == a) && b.text.size() > a.text.size() && covered(a, b);
    });
    if (!inside_longer) kept.push_back(a);
  }
  return kept;
}

std::vector<IdentifierAssociation> merge_official(
    const std::vector<IdentifierAssociation>& typed,
    const std::vector<IdentifierAssociation>& official) {
  std::vector<IdentifierAssociation> out;
  for (const IdentifierAssociation& a : typed) {
    const bool replaced =
        std::any_of(official.begin(), official.end(),
                    [&](const IdentifierAssociation& b) { return covered(a, b); });
    if (!replaced) out.push_back(a);
  }
  out.insert(out.end(), official.begin(), official.end());
  return out;
}

std::vector<IdentifierAssociation> painted_official_continuations(
    std::span<const FieldToken> tokens, std::span<const TaxCell> cells, const Image& image) {
  std::vector<IdentifierAssociation> out;
  for (const TaxCell& cell : cells) {
    const TokenBox& following = cell.first;
    const JoinedText joined = layout::text(tokens, cell.second);
    const std::u32string_view text(joined.text);
    // The name tail must open the cell and end before its first boundary; the flag is the one
    // value_end sets for residual text.
    const std::size_t end = longest_match(text.substr(0, boundary(text)), true);
    if (end == 0) continue;
    const double h = height(following);
    // How far right the paint may reach: 8 heights past this cell, or past a cell close above in
    // the same column, cut at the next cell to the right. With h 10 and a right edge of 100 that
    // is 180; a cell above ending at 150 makes it 230.
    double reach = following[2] + 8 * h;
    double right = NO_RIGHT_LIMIT;
    for (const TaxCell& other : cells) {
      const TokenBox& c = other.first;
      const double above = following[1] - c[3];
      if (0 <= above && above <= 1.25 * h && std::abs(c[0] - following[0]) <= 0.75 * h) {
        reach = std::max(reach, c[2] + 8 * h);
      }
      if (c[0] > following[2] && std::abs(c[1] - following[1]) <= h) right = std::min(right, c[0]);
    }
    right = std::min(right, reach);
    for (const TokenBox& paint : paint_boxes(image, following, following[0] - 0.75 * h, right)) {
      std::vector<FieldToken> visible;
      for (const FieldToken& token : tokens) {
        if (!token.box) continue;
        const TokenBox& b = *token.box;
        if (std::abs((b[1] + b[3] - paint[1] - paint[3]) / 2) <= 0.6 * h && b[2] <= paint[0]) {
          visible.push_back(token);
        }
      }
      std::vector<TokenBox> context;
      for (const TaxCell& line : layout::visual_cells(visible)) {
        const TokenBox& c = line.first;
        const double before = paint[0] - c[2];
        // A line counts as the paint's context when it starts in this cell's column and ends at
        // most 4 heights before the paint.
        if (std::abs(c[0] - following[0]) <= 0.75 * h && 0 <= before && before <= 4 * h) {
          context.push_back(c);
        }
      }
      TokenBox origin = paint;
      if (!context.empty()) {
        context.push_back(paint);
        origin = envelope(context);
      }
      const double column_right = std::min(right, right_edge(cells, origin));
      // The same row step as in unit_at has to lead from the paint to this very cell. No step at
      // all also compares unequal, so the paint is passed over.
      if (next_official_row(cells, paint, origin, column_right) != cell) continue;
      out.push_back(unit_record(std::u32string(text.substr(0, end)),
                                value_parts(tokens, joined.spans, 0, end),
                                PAINTED_CONTINUATION_CONTEXT));
      break;
    }
  }
  return out;
}

std::vector<IdentifierAssociation> reread_output_official_units(const Image& image,
                                                                std::span<const FieldToken> tokens,
                                                                const CropOcr& ocr) {
  const std::vector<TaxCell> cells = layout::visual_cells(tokens);
  std::set<std::size_t> owned;
  for (const IdentifierAssociation& a : official_units(tokens, cells)) {
    owned.insert(a.indices.begin(), a.indices.end());
  }
  std::vector<IdentifierAssociation> found;
  for (const TaxCell& cell : cells) {
    const std::vector<std::size_t>& members = cell.second;
    for (std::size_t pos = 0; pos < members.size(); ++pos) {
      const std::size_t i = members[pos];
      const std::u32string& trigger = tokens[i].text;
      // Letters are counted apart from the token's marks: 3 to 12 letters in at most 16
      // characters, so Δ.Ο.Υ. passes with 3 letters in 6 characters.
      std::u32string letters;
      for (char32_t c : trigger) {
        if (text::is_alpha(c)) letters.push_back(c);
      }
      if (owned.contains(i) || letters.size() < 3 || letters.size() > 12 || trigger.size() > 16) {
        continue;
      }
      if (!std::all_of(letters.begin(), letters.end(), text::is_upper_char) ||
          trigger.find_first_of(U":=") != std::u32string::npos) {
        continue;
      }
      // An ordinal can only come first. After it the words must be capitalised, and a comma or
      // semicolon ends the run with the word that carries it; at most 8 words are taken.
      std::vector<std::size_t> following;
      bool ordinal_name = false;
      for (std::size_t k = pos + 1; k < members.size() && k <= pos + 8; ++k) {
        const std::u32string& word = tokens[members[k]].text;
        const bool ordinal = following.empty() && ORDINAL().fullmatch(word).has_value();
        if (!ordinal && !GREEK_WORD().fullmatch(word)) break;
        if (ordinal_name && !text::is_upper_char(word.front())) break;
        ordinal_name = ordinal_name || ordinal;
        following.push_back(members[k]);
        if (word.back() == U',' || word.back() == U';') break;
      }
      if (following.empty()) continue;

      std::vector<TokenBox> boxes{*tokens[i].box};
      for (std::size_t j : following) boxes.push_back(*tokens[j].box);
      const TokenBox box = envelope(boxes);
      // The margin is 20 percent of the height but at least 3 pixels: a box 10 high gets 3, one 40
      // high gets 8. Rounding goes outward and is clipped to the image.
      const double pad = std::max(3.0, 0.2 * height(box));
      const int rx0 = static_cast<int>(std::max(0.0, std::floor(box[0] - pad)));
      const int ry0 = static_cast<int>(std::max(0.0, std::floor(box[1] - pad)));
      const int rx1 = static_cast<int>(std::min<double>(image.width(), std::ceil(box[2] + pad)));
      const int ry1 = static_cast<int>(std::min<double>(image.height(), std::ceil(box[3] + pad)));
      const Image crop = image.crop(rx0, ry0, rx1, ry1);
      std::vector<std::vector<IdentifierAssociation>> readings;
      for (PageSegMode psm : {PageSegMode::SingleBlock, PageSegMode::SingleLine}) {
        check_cancelled();
        std::vector<FieldToken> local;
        for (const TsvRow& row : ocr(crop, "ell", psm)) {
          std::u32string word(text::strip(text::to_u32(row.text)));
          if (word.empty()) continue;
          // Crop positions are moved by the crop's corner into page pixels, so the boxes of the
          // records refer to the whole image.
          local.emplace_back(
              std::move(word),
              TokenBox{double(rx0 + row.left), double(ry0 + row.top),
                       double(rx0 + row.left + row.width), double(ry0 + row.top + row.height)},
              RowKey(0));
        }
        readings.push_back(official_units(local, layout::visual_cells(local)));
      }
      for (const IdentifierAssociation& a : readings[0]) {
        const std::u32string key = normalize_office(a.text);
        // Agreement means the same normalised name in exactly the same boxes; a name seen in one
        // mode alone is dropped.
        const bool agreed = std::any_of(readings[1].begin(), readings[1].end(), [&](const auto& b) {
          return b.value_boxes == a.value_boxes && normalize_office(b.text) == key;
        });
        if (agreed) found.push_back(a);
      }
    }
  }
  // One record per set of value boxes, where the set first occurs; the last
  // record with that set stands there.
  std::vector<IdentifierAssociation> out;
  for (const IdentifierAssociation& a : found) {
    auto same = std::find_if(out.begin(), out.end(),
                             [&](const auto& b) { return b.value_boxes == a.value_boxes; });
    if (same != out.end()) {
      *same = a;
    } else {
      out.push_back(a);
    }
  }
  return out;
}

}  // namespace quorvel
