// Coverage of every number on a page, for the opt-in all-numbers option.
//
// With the option on, the page passes widen the numeric switches for the page
// they work on, cover every number and every substantially numeric code with a
// finding of source "all_numbers", and let typed findings that own the same
// ink take precedence over those findings.
#pragma once
#include <array>
#include <cstddef>
#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geometry.h"
#include "detectors/native_structured_fields.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel::all_numbers {

// The source of every all-numbers finding; every other finding is typed.
inline constexpr std::string_view SOURCE = "all_numbers";

// The numeric finding kinds: a typed finding of one of these owns an
// all-numbers finding that lies inside it.
extern const std::array<FindingType, 16> NUMERIC_TYPES;
bool is_numeric_type(FindingType type);

// The switches that the all-numbers option turns on. `money_amount` is not
// among them.
extern const std::array<bool DetectionOptions::*, 15> NUMERIC_FLAGS;

// `options` unchanged when its all-numbers switch is off; otherwise a copy
// with every switch of NUMERIC_FLAGS on. Callers read the derived tax-office
// switch from the record they were given, not from the widened one.
DetectionOptions enabled_options(const DetectionOptions& options);

// A half-open pair of code-point offsets.
using Span = std::pair<std::size_t, std::size_t>;

// The number spans of `text`, in order: each white-space separated word that
// is a numeric code (a clean letter-and-digit word with at least two decimal
// digits) whole, otherwise every digit run of the word with its separators
// and an optional trailing percent or per-mille sign.
//   "ΑΦΜ: 094" -> (5, 8); "AB12CD," -> (2, 4); "12.5.2023." -> (0, 9)
std::vector<Span> spans(std::u32string_view text);

// ---------------------------------------------------------------- boxes

// A finding's `bbox_parts`, else its `bbox` alone, else nothing.
std::vector<BBox> parts(const Finding& finding);

// Box a contains box b, edges included, with no tolerance.
bool contains(const BBox& a, const BBox& b);

// Every entry finite, 0 <= x0 < x1 and 0 <= y0 < y1.
bool valid(const BBox& box);

// ---------------------------------------------------------------- reconciliation

// The findings in their order, without the all-numbers findings that a typed
// finding owns and without all-numbers findings that repeat an earlier one's
// page, version and parts. An owner is visible, of the same page and source
// version, and has either the very same parts or a numeric kind with every
// part of the all-numbers finding inside one of its parts; owners come back
// with `all_numbers_covered` set and nothing else changed.
std::vector<Finding> reconcile(const std::vector<Finding>& findings);

// What `reconcile` does to a list, by position: the indices of the findings
// it keeps, in order, and, per input finding, whether it comes back marked
// `all_numbers_covered` (an owner). For callers that hold the findings by
// identity and must keep the unchanged ones as the very same objects.
struct ReconcilePlan {
  std::vector<std::size_t> kept;
  std::vector<bool> marked;
};
ReconcilePlan reconcile_plan(const std::vector<Finding>& findings);

// `reconcile` of one page's OCR findings, judged on their pixel boxes. Every
// record that comes back is a discovery itself, with only its finding's
// `all_numbers_covered` taken from the reconciliation.
std::vector<OcrFinding> reconcile_ocr(const std::vector<OcrFinding>& discoveries);

// ---------------------------------------------------------------- OCR words

// The association context of a short unreadable cell of a numeric column; it
// makes the finding REVIEW.
inline constexpr std::string_view COLUMN_UNCERTAIN = "numeric_column_uncertain";

// One all-numbers finding per OCR word of page `number` that holds a number
// span, and one for review per short span-less word inside an evidenced
// numeric column, in the order of `words`. Words without area or at a
// negative position yield nothing.
std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words, int number);

// The positions of the column cells: words of one to three characters with no
// number span, right-aligned with at least three narrow one- or two-digit
// numbers of similar height whose tops bracket theirs and span at least six
// of their heights.
std::set<std::size_t> numeric_column_words(const std::vector<OcrWord>& words);

// ---------------------------------------------------------------- glyph rows

// One finding per number span of every run of `rows` (built with glyph
// geometry), in row, run and span order, boxed as the envelope of the span's
// glyphs in the device space of a page `width` by `height` points. A span
// whose glyphs are missing, degenerate, more than three glyph heights apart,
// off the page or spanning it yields nothing. A span that the token
// classifier types (money aside) takes that kind; every other span is
// ALL_NUMBERS.
std::vector<Finding> native_findings(const std::vector<VisualRow>& rows, double height, int number,
                                     const DetectionOptions& options, double width);

// ---------------------------------------------------------------- raster edges

// The box comes within `pixel` of both side edges of the page, or of both
// its top and bottom edges: a page-wide or page-tall box.
bool page_extent(const BBox& box, double width, double height, double pixel);

// The findings in their order with every all-numbers finding of a page in
// `page_sizes` clipped to that page, or dropped when its geometry sticks out
// by more than one renderer pixel at `dpi`, is not valid, is missing, or
// spans the page. Other findings come back unchanged.
std::vector<Finding> raster_page_bounds(const std::vector<Finding>& findings,
                                        const std::map<int, PageSize>& page_sizes, double dpi);

// `raster_page_bounds` of one page's OCR findings, whose boxes are pixels of
// the page `page_number` of `page_size` points rendered at `dpi`: each
// all-numbers discovery is judged on its boxes in points (x * 72 / dpi) and
// comes back with its boxes converted back (x * dpi / 72), no rounding either
// way, so a box clipped to the page edge ends at a fractional pixel. Its
// content parts become its parts, or its box alone. A discovery whose finding
// is of another page is not judged but still converted there and back. Other
// discoveries come back unchanged; the order is kept.
std::vector<OcrFinding> raster_ocr_bounds(const std::vector<OcrFinding>& discoveries,
                                          int page_number, PageSize page_size, double dpi);

}  // namespace quorvel::all_numbers
