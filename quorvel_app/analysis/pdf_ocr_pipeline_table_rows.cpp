// The label | value cells of a table row on scanned pages: the row's cells
// without the rule marks of a ruled table, and the values of a label cell and
// the cell beside it.
#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/pdf_ocr_pipeline_detect_internal.h"
#include "base/regex.h"
#include "base/text.h"
#include "detectors/afm_validation.h"
#include "detectors/detector_labeled.h"
#include "detectors/detector_structured.h"
#include "lexicons/context_lexicon.h"
#include "ocr/label_specks.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel::ocr_detect {

namespace {

using text::to_u32;

std::u32string joined_texts(std::span<const OcrWord> words) {
  return line_text_with_offsets(words).text;
}

}  // namespace

namespace {

// A word that only a ruled table leaves on a line: a rule or separator mark
// («|», «:», «-») or a speck of ink under half the line's height.
bool rule_mark(const OcrWord& word, double line_height) {
  static constexpr std::u32string_view kMarks =
      U"|\u00A6!:;.,-_'`\u00B4\u0384\u2013\u2014\u2502[]";
  if (text::strip(to_u32(word.text), kMarks).empty()) return true;
  return 2 * word.height < line_height && 2 * word.width < line_height;
}

// The text of a label cell without the accent mark or quote that OCR glues
// to its last letter («Πατρώνυμο΄») or, from a speck of a rule, to its first
// («᾿Επώνυμο», «“ΑΜΚΑ.»).
std::u32string label_cell_text(std::span<const OcrWord> cell) {
  static constexpr std::u32string_view kGlued = U"'`\u00B4\u0384\u0385\u2019";
  static constexpr std::u32string_view kLeading =
      U"'`\u00B4\u0384\u0385\u1FBF\u1FFE\u2018\u2019\u201C\u201D\u00AB\u00BB";
  return std::u32string(text::lstrip(text::rstrip(joined_texts(cell), kGlued), kLeading));
}

// Whether `words` are the whole of a strong label (look-alike capitals read
// as Greek).
bool whole_label(std::span<const OcrWord> words) {
  const std::u32string label = ocr_latin_to_greek(label_cell_text(words));
  const std::optional<LabelPrefix> prefix = strong_label_prefix(label);
  return prefix && prefix->record != nullptr && prefix->value_start >= label.size();
}

// Whether a strong label starts at word `i` of a run: that word, alone or
// with the next one or two, is the whole of a strong label.
bool label_starts_at(std::span<const OcrWord> run, std::size_t i) {
  for (std::size_t n = 1; n <= 3 && i + n <= run.size(); ++n) {
    if (whole_label(run.subspan(i, n))) return true;
  }
  return false;
}

// Whether the cell `piece`, one to three words that are the whole of a strong
// label, ends a label's reach before `next`: farther than the line's label to
// value distance (four times the smaller height), which a physical fragment
// measures by the larger. A label read taller than its value's figures
// («Α.Φ.Μ.», the stroke of «Φ» above and below the line) a column's gap from
// them would otherwise stay in one cell with its value, which neither the
// line's label rule nor the label cell's reads.
bool label_cell_ends_before(const WordRun& piece, const OcrWord& next) {
  if (piece.empty() || piece.size() > 3) return false;
  const OcrWord& last = piece.back();
  const double gap = next.left - (last.left + last.width);
  return gap > 4 * std::min(last.height, next.height) && whole_label(piece);
}

// The cells of a table row: the line's words without rule marks, cut where a
// mark stood, where the gap makes a new physical fragment, where a strong
// label begins after other words, or where a label's reach ends after a
// cell that is a strong label.
std::vector<WordRun> row_cells(std::span<const OcrWord> line_words) {
  std::vector<double> heights;
  for (const OcrWord& w : line_words) heights.push_back(w.height);
  std::sort(heights.begin(), heights.end());
  const double line_height = heights.empty() ? 0 : heights[heights.size() / 2];
  std::vector<WordRun> cells;
  WordRun current;
  for (const OcrWord& w : line_words) {
    if (rule_mark(w, line_height)) {
      if (!current.empty()) cells.push_back(std::exchange(current, {}));
      continue;
    }
    current.push_back(w);
  }
  if (!current.empty()) cells.push_back(std::move(current));
  std::vector<WordRun> out;
  for (const WordRun& cell : cells) {
    for (WordRun& fragment : physical_fragments(cell)) {
      // A value that runs close to the next cell's label is cut where the
      // label begins.
      WordRun piece;
      for (std::size_t i = 0; i < fragment.size(); ++i) {
        if (!piece.empty() &&
            (label_starts_at(fragment, i) || label_cell_ends_before(piece, fragment[i]))) {
          out.push_back(std::exchange(piece, {}));
        }
        piece.push_back(std::move(fragment[i]));
      }
      if (!piece.empty()) out.push_back(std::move(piece));
    }
  }
  return out;
}

// Digits that OCR read as two or three groups of one value.
const Regex& split_digits_re() {
  static const Regex re(U"(?<![\\d.,/-])\\d+(?: \\d+){1,2}(?![\\d.,/-])");
  return re;
}

// «Τ.Κ.» as OCR garbles it: its first full stop read as an iota («τικ.»),
// or the «Τ.» before the «Κ.» read as a quotation mark («"κ.»). A «κ.» alone
// is no label («κ.» of «κύριος»). A value beside such a label is one for
// review.
bool postal_label_misread(std::u32string_view cell) {
  const std::u32string lowered = ocr_lower(ocr_latin_to_greek(cell));
  const std::u32string_view bare = text::rstrip(lowered, U".:");
  if (bare == U"τικ") return true;
  // The marks the label cell keeps at its start (label_cell_text drops the
  // others): the straight double quote and the low one.
  static constexpr std::u32string_view kQuotes = U"\"\u201e";
  return bare.size() == 2 && kQuotes.find(bare.front()) != std::u32string_view::npos &&
         bare.back() == U'κ' && bare.size() < lowered.size();
}

// «Τ.Κ.» with a full stop read as a comma («Τ,Κ.:», «Τ.Κ,»): both letters
// stand, and the label is the postcode's as printed.
bool postal_label_with_commas(std::u32string_view cell) {
  const std::u32string lowered = ocr_lower(ocr_latin_to_greek(cell));
  if (lowered.find(U',') == std::u32string::npos) return false;
  std::u32string letters(text::rstrip(lowered, U".,:"));
  std::erase_if(letters, [](char32_t c) { return c == U'.' || c == U','; });
  return letters == U"τκ";
}

// The lexicon's id of the label that opens the line next over (`above`) or
// under `line` in its column of labels: the nearest line on that side, its
// first word's left edge within a word height of the line's own, a line
// height at most away; empty when there is none or it opens with no label.
std::string neighbour_label_id(const PageContext& page, std::span<const OcrWord> line, bool above) {
  if (line.empty()) return {};
  const Box own = union_box(line, 0);
  const double h = ocr_detect_shared::tallest(line);
  const WordRun* nearest = nullptr;
  double nearest_gap = 0;
  for (const WordRun& other : page.line_groups) {
    if (other.empty() || other.front().line_key == line.front().line_key) continue;
    const Box box = union_box(other, 0);
    const double gap = above ? own.y0 - box.y1 : box.y0 - own.y1;
    if (gap < -0.25 * h || gap > h) continue;
    if (std::abs(other.front().left - line.front().left) > h) continue;
    if (nearest == nullptr || gap < nearest_gap) {
      nearest = &other;
      nearest_gap = gap;
    }
  }
  if (nearest == nullptr) return {};
  const std::vector<WordRun> cells = row_cells(without_label_specks(*nearest));
  if (cells.empty()) return {};
  const std::optional<LabelPrefix> prefix =
      strong_label_prefix(ocr_latin_to_greek(label_cell_text(cells.front())));
  return prefix && prefix->record != nullptr ? prefix->record->id : std::string();
}

// Whether the line of a garbled postcode label stands where a form's
// particulars put the postcode: right under the address's line, or right
// over the town's.
bool postcode_line_placed(const PageContext& page, std::span<const OcrWord> line) {
  return neighbour_label_id(page, line, true) == "address" ||
         neighbour_label_id(page, line, false) == "city";
}

bool identifier_kind(FindingType kind) {
  return kind == FindingType::AFM || kind == FindingType::AMKA;
}

std::u32string digits_only(std::u32string_view value) {
  std::u32string out;
  for (const char32_t c : value) {
    if (!text::is_space(c)) out += c;
  }
  return out;
}

// One word of letters alone, a colon after it allowed.
bool letters_word(std::u32string_view word) {
  if (!word.empty() && word.back() == U':') word.remove_suffix(1);
  return !word.empty() &&
         std::all_of(word.begin(), word.end(), [](char32_t c) { return text::is_alpha(c); });
}

// A tax or social-security number read in the cell beside its label proves
// itself by its checksum; so does one whose digits OCR split.
bool proven_identifier(FindingType kind, const LabeledMatch& m) {
  if (m.validation_status && !m.validation_status->empty()) return false;
  const std::u32string digits = digits_only(m.text);
  return kind == FindingType::AFM ? valid_afm(digits) : valid_amka(digits);
}

}  // namespace

namespace {

// The values of one table field: `field` is a label and its value, the value
// starting at `value_start`, its words and their spans in `field`; with
// `postal_for_review` (a garbled postcode label) the values are for review.
void table_field(PageContext& page, const std::u32string& field, std::ptrdiff_t value_start,
                 std::span<const OcrWord> value_words, std::span<const TextSpan> value_offsets,
                 bool postal_for_review) {
  const std::u32string label(text::slice(field, 0, value_start));
  std::vector<StructuredField> matches;
  if (const std::optional<LabelPrefix> prefix = strong_label_prefix(field);
      prefix && prefix->record != nullptr) {
    matches = find_structured_fields(field, page.options, true);
    std::set<std::tuple<FindingType, std::ptrdiff_t, std::ptrdiff_t>> known;
    for (const auto& [kind, m] : matches) known.emplace(kind, m.start, m.end);
    for (auto& [kind, m] : find_structured_fields(ocr_latin_to_greek(field), page.options, true)) {
      if (kind == FindingType::NAME && !valid_name_field(text::slice(field, m.start, m.end))) {
        continue;
      }
      if (known.contains({kind, m.start, m.end})) continue;
      matches.emplace_back(kind, std::move(m));
    }
  }
  for (const auto& [on, pattern] : {std::pair{page.options.afm, &AFM_PATTERN()},
                                    std::pair{page.options.amka, &AMKA_PATTERN()}}) {
    if (!on || !line_has_label_ocr(label, *pattern)) continue;
    for (LabeledMatch& m : find_labeled_in_line_ocr(field, *pattern)) {
      matches.emplace_back(pattern->finding_type, std::move(m));
    }
    for (const Match& m : split_digits_re().finditer(field, static_cast<std::size_t>(value_start))) {
      LabeledMatch joined(m.group(), m.start(), m.end());
      if (proven_identifier(pattern->finding_type, joined)) {
        matches.emplace_back(pattern->finding_type, std::move(joined));
      }
    }
  }
  std::set<std::tuple<FindingType, std::ptrdiff_t, std::ptrdiff_t>> emitted;
  for (const auto& [kind, m] : matches) {
    if (m.start < value_start || m.end <= m.start) continue;
    // Beside its label a failed value proves nothing, nor do identifier
    // digits without their checksum.
    if (m.validation_status && !m.validation_status->empty()) continue;
    if (identifier_kind(kind) && !proven_identifier(kind, m)) continue;
    if (!emitted.emplace(kind, m.start, m.end).second) continue;
    const std::vector<OcrWord> spanning =
        words_overlapping_span(value_words, value_offsets, m.start, m.end);
    if (spanning.empty()) continue;
    Finding finding = finding_from_field(kind, m, page.page_number,
                                         std::u32string(text::slice(field, m.start, m.end)));
    if (postal_for_review && finding.source == "regex") finding.source = "label_context_review";
    page.results.push_back(span_finding(finding, spanning));
  }
}

}  // namespace

std::optional<std::u32string> identity_initials_mended(std::u32string_view field) {
  std::size_t i = field.find_first_not_of(U" \t");
  const auto at = [&](std::size_t k) { return k < field.size() ? field[k] : U'\0'; };
  const auto skip_dot = [&](std::size_t k) { return at(k) == U'.' ? k + 1 : k; };
  if (i == std::u32string_view::npos || at(i) != U'Α') return std::nullopt;
  const std::size_t middle = skip_dot(i + 1);
  if (at(middle) != U'Α') return std::nullopt;
  const std::size_t last = skip_dot(middle + 1);
  if (at(last) != U'Τ') return std::nullopt;
  // The initials stand alone: both inner full stops or neither, then a
  // blank, a colon or the end.
  if ((middle == i + 2) != (last == middle + 2)) return std::nullopt;
  const char32_t after = at(skip_dot(last + 1));
  if (after != U'\0' && after != U' ' && after != U'\t' && after != U':' && after != U'\n') {
    return std::nullopt;
  }
  std::u32string out(field);
  out[middle] = U'Δ';
  return out;
}

void table_row_stage(PageContext& page, const LineState& line) {
  // A speck OCR read between a label and its value parts no cells.
  const std::vector<WordRun> cells = row_cells(without_label_specks(line.line_words));
  if (cells.size() < 2) return;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const WordRun& cell = cells[c];
    std::u32string label = label_cell_text(cell);
    // «Τ.Κ.» as OCR garbles it, or with a comma for a full stop.
    const bool damaged_postal = postal_label_misread(label);
    if (damaged_postal || postal_label_with_commas(label)) label = U"Τ.Κ.";
    // The value beside a garbled label is one for review, unless the
    // label's line stands where the postcode's does among the form's other
    // labels.
    const bool postal_for_review = damaged_postal && !postcode_line_placed(page, line.line_words);
    // The identity card's initials with their middle letter read as alpha
    // («A.A.T.») label the card's number as «Α.Δ.Τ.» does.
    if (page.options.adt && !damaged_postal) {
      if (std::optional<std::u32string> mended = identity_initials_mended(ocr_latin_to_greek(label))) {
        label = std::move(*mended);
      }
    }
    const std::optional<LabelPrefix> prefix = strong_label_prefix(label);
    const bool identifier_label = (page.options.afm && line_has_label_ocr(label, AFM_PATTERN())) ||
                                  (page.options.amka && line_has_label_ocr(label, AMKA_PATTERN()));
    if ((!prefix || prefix->record == nullptr) && !identifier_label) continue;

    // A tax or social-security label that names the number's holder after
    // its acronym, in one word of letters ("Α.Φ.Μ. εντολέα"): the number is
    // in the next cell.
    const std::u32string after_label =
        prefix && prefix->value_start < label.size() ? label.substr(prefix->value_start) : U"";
    const bool holder_named = identifier_label && c + 1 < cells.size() &&
                              letters_word(text::strip(after_label));
    if (prefix && prefix->record != nullptr && prefix->value_start < label.size() && !holder_named) {
      // Label and value in one cell of a row of several.
      if (damaged_postal) continue;
      const LineText own = line_text_with_offsets(cell);
      table_field(page, own.text, static_cast<std::ptrdiff_t>(prefix->value_start), cell,
                  own.offsets, false);
      continue;
    }
    if (c + 1 >= cells.size()) continue;
    const WordRun& value_cell = cells[c + 1];
    if (cell.front().line_key != value_cell.front().line_key) continue;
    LineText value = line_text_with_offsets(value_cell);
    if (strong_label_prefix(value.text)) continue;
    // The label cell and its value cell as one field: the value starts
    // behind the label and one space.
    const auto shift = static_cast<std::ptrdiff_t>(label.size() + 1);
    for (auto& [a, b] : value.offsets) {
      a += shift;
      b += shift;
    }
    table_field(page, label + U" " + value.text, shift, value_cell, value.offsets,
                postal_for_review);
  }
}

}  // namespace quorvel::ocr_detect
