// Residual evidence: the judgement of every residual hit on a written output
// against fresh renders of the source and the output. A hit is cleared only
// when the pixels prove it to be nothing but the exporter's own verified
// black paint, or an OCR replay of an unchanged native field label; every
// other hit stays a blocking alert. Here are the pixel proofs, the
// prediction of the pixels an export writes, the geometric and source-ink
// tests that tell whether a hit can belong to a painted occurrence, the
// context-label tests, the physical grouping of alerts and the assessment
// that calls them all.
//
// Rasters are grey Images (0 black, 255 white) rendered at one resolution
// `dpi`; masks are Masks of the same shape. Boxes in PDF points (hits,
// findings) and boxes in paint pixels (paint outcomes) are device space of
// their pages, as the source render, the output render and the hits all
// are; the one rule that reads a row of text, the label beside paint, reads
// it in the page's reading frame.
//
// Every proof is conservative: a test that cannot complete its proof answers
// false or nothing and raises nothing of its own. Everything here is a pure
// function of its arguments and may run on any thread.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/geometry.h"  // BBox, Box
#include "base/image.h"     // Image, Mask
#include "detectors/identifier_association.h"  // FieldToken
#include "export/vezizeor.h"  // PaintOutcome
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "residual/residual_scan.h"  // ResidualFinding, ResidualScanResult

namespace quorvel {

// --------------------------------------------------------- primitives

// Inclusive upper grey levels: at most OPAQUE_MAX is opaque black paint on an
// output raster (65 is the first level that is not), at most INK_MAX is ink
// on a source or output raster (220 is the first level of paper).
inline constexpr int OPAQUE_MAX = 64;
inline constexpr int INK_MAX = 219;

// Whole pixels (left, top, right, bottom) on a raster. Whether right and
// bottom belong to the box is each caller's rule: hit boxes are half-open,
// paint boxes include their right column and bottom row.
struct PixelBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const PixelBox&) const = default;
};

// A raster's size: columns, rows.
struct RasterSize {
  int width = 0;
  int height = 0;
};

inline RasterSize size_of(const Image& image) { return {image.width(), image.height()}; }

// (floor(left x scale), floor(top x scale), ceil(right x scale),
// ceil(bottom x scale)) of a box of exactly four finite values, or nothing
// when right <= left, bottom <= top, left or top is negative (tested on the
// values as given), or the scaled right or bottom edge passes the raster's
// width or height; an edge that lands exactly on it is accepted. Nothing is
// clamped and no tolerance applied: floor and ceiling are taken of the
// products as computed. `scale` is pixels per unit of the box (dpi / 72 for
// points, dpi / paint_dpi for paint pixels), passed in computed.
std::optional<PixelBox> pixel_box(std::span<const double> box, double scale, RasterSize size);
std::optional<PixelBox> pixel_box(const BBox& box, double scale, RasterSize size);
std::optional<PixelBox> pixel_box(const Box& box, double scale, RasterSize size);
// pixel_box of every box, in order, or nothing when any box maps to nothing.
std::optional<std::vector<PixelBox>> pixel_boxes(std::span<const BBox> boxes, double scale,
                                                 RasterSize size);
std::optional<std::vector<PixelBox>> pixel_boxes(std::span<const Box> boxes, double scale,
                                                 RasterSize size);

// 1.25 points in pixels at `dpi`, at least one: max(1, ceil((1.25 x dpi) /
// 72)). The band around a box in which detached accents and strokes are
// sought (4 pixels at 200 DPI, 2 at 72, 1 at 50).
int accent_band(double dpi);

// The square dilation of `mask` at `radius` (0 or more): a cell is set when a
// set cell lies within `radius` columns and rows of it; cells beyond the
// edge count as unset. `mask` is not changed.
Mask dilate(const Mask& mask, int radius);

// Whether `actual` shows what `expected` predicts, within one grey level and
// without texture where the prediction is flat: false for shapes that differ
// or an empty `actual`; false when a pixel differs by more than 1; false when
// a pixel's 3 x 3 neighbourhood (each raster's own edges repeated) is flat in
// `expected` but not in `actual`. Not symmetric: flatness is read from
// `expected`.
bool raster_compatible(const Image& actual, const Image& expected);

// ----------------------------------------------------- paint proofs

// Whether every source stroke of the part box `original` (half-open, from
// pixel_box of a finding's part at dpi / 72) lies under `mask` and is opaque
// on `output`: the ink joined, by 8-connected ink, to the ink of the box
// grown by max(1, ceil(1.25 x dpi / 72)) pixels, inside an inspection window
// of the box grown by its reach; a stroke that reaches a window edge past
// which the page goes on fails. False also when the grown box holds no ink.
// Ink is the source_foreground of the window alone, so a scan's paper grain
// around the box sets its contrast. A table's rule is no stroke of the
// value: an ink pixel off the mask or not opaque that lies on a run of
// source pixels short of paper (below 224) along its row that spans the
// box's columns and holds at least 1.5 times the box's height, or down its
// column spanning the box's rows and at least 1.25 times its height, is
// neither followed nor failed; under opaque mask a rule's pixels are
// followed as any ink.
// `source`, `output` and `mask` have one shape.
bool source_ink_covered(const Image& source, const Image& output, const Mask& mask,
                        const PixelBox& original, double dpi);

// The keyword arguments of occurrence_mask.
struct OccurrenceMaskOptions {
  // The paint that counts as covering strokes in the stroke proof (null: the
  // occurrence's own paint); the shape of `source`.
  const Mask* coverage = nullptr;
  // Whether the stroke proof runs.
  bool strokes = true;
};

// The verified paint of one painted occurrence as a mask of the shape of
// `source` (every pixel of every paint box, right column and bottom row
// included, stopped at the raster's edge), or nothing at the first doubt:
// no `expected` (null) or one of another shape; then, in this order, a status
// other than painted, no submitted box, a finding without boxes, paint_dpi
// <= 0, a box count other than the number of submitted boxes, submitted and
// painted boxes that differ as sets; a box that pixel_box refuses; per paint
// box an output crop that is not raster_compatible with the predicted crop,
// an interior (the box less a one-pixel frame) that is empty or holds a
// pixel above OPAQUE_MAX, a source interior with no pixel above INK_MAX;
// then, only once every paint box has passed, a part whose strokes
// source_ink_covered does not prove covered.
std::optional<Mask> occurrence_mask(const Image& source, const Image& output,
                                    const PaintOutcome& outcome, double dpi,
                                    const Image* expected = nullptr,
                                    const OccurrenceMaskOptions& options = {});

// Whether an OCR hit is nothing but verified paint: in every box of the hit
// (pixel_box of its parts at dpi / 72, all mapped before any test, read
// half-open) the output matches `expected` when given (raster_compatible),
// and every ink pixel of the output lies on `verified` or, when both
// `source` and `expected` are given, in a one-pixel fringe of it where the
// source is paper; and some box holds ink. Native hits and hits without
// boxes are never paint. `verified`, `source` and `expected` have the shape
// of `output`; null means absent.
bool candidate_is_paint(const ResidualFinding& candidate, const Image& output,
                        const Mask& verified, double dpi, const Image* source = nullptr,
                        const Image* expected = nullptr);

// The ink of an unchanged label when an OCR hit reads that label and the
// verified paint after it on its row, as the OCR of a copy reads
// "Κάρτα: " and a painted number: every box of the hit (mapped as
// candidate_is_paint maps them) matches `expected`; its ink is verified paint
// (with the same fringe) and other ink that lies wholly before the paint's
// first column, more than accent_band columns from it, on the paint's row;
// the other ink ends in a colon (its inked columns after the last blank
// column are fewer than a quarter of its height and hold two stretches of
// rows, each no taller than twice their width and a row), and splits into as many words (by blank columns of a
// quarter of its height or more, a narrow run counting with the word before
// it) as the hit's text begins with label words (two
// letters or more, then at most a colon, "=", U+FF1A or a full stop), and
// the text reads more words after them. Columns, rows, "before" and
// "after" are read in `frame`, the page's reading frame, so that a page
// shown turned reads its label beside the paint as an upright one does. The
// label's ink as a half-open pixel box (device pixels), or nothing at the
// first doubt: a hit without verified paint or without other ink, ink after
// or under the paint, a digit among the label's words. Native hits and hits
// without boxes never pass.
std::optional<PixelBox> label_beside_paint(const ResidualFinding& candidate, const Image& output,
                                           const Mask& verified, double dpi, const Image& source,
                                           const Image& expected,
                                           const pdf::ReadingFrame& frame = {});

// ------------------------------------------------------ prediction

// The output page as the export writes it, predicted in memory: every box
// of a painted outcome with a positive paint_dpi that is submitted and also
// painted, mapped by pixel_box at dpi / paint_dpi onto the image (a box it
// refuses is skipped: the export would have painted it clipped, so the
// prediction lacks it and its occurrence stays unproven), filled black on an
// RGB copy of `source_image`; then the export's own page writer: its JPEG,
// one page at `page_size` (without it, the image's pixels x 72 / dpi), the
// document opened again and its page rendered at `dpi`, as grey. The source
// image is not changed. Failures of encoding, writing and rendering
// propagate, as does the render's cancellation check.
Image expected_paint_pixels(const Image& source_image, const std::vector<PaintOutcome>& outcomes,
                            int dpi, const std::optional<PageSize>& page_size = std::nullopt);

// ------------------------------------------------- regions and ink

// The hit and the finding lie on one page and some part of the hit overlaps,
// with positive area, some part of the finding (its bbox_parts, else its
// bbox) grown by `margin` points on every side. Boxes that only touch do not
// overlap; no boxes on either side give false.
bool same_region(const ResidualFinding& candidate, const Finding& finding, double margin = 0);

// same_region with a margin of the finding's tallest part, at least 1.25
// points; false for a finding without boxes.
bool plausible_region(const ResidualFinding& candidate, const Finding& finding);

// The least local contrast (levels below the brightest pixel of the 3 x 3
// neighbourhood, `brightest`, the maximum_3x3 of `grey`) that counts as ink
// on `grey`, taken from its own paper: the pixels above INK_MAX that lie
// more than two pixels from any pixel at most INK_MAX. Paper of which fewer
// than one pixel in ten shows a contrast of 2 levels or more (a text page's
// render), or fewer than 64 paper pixels, gives 2; grainy paper (a scan's)
// gives one level more than the largest contrast of its pixels.
int ink_contrast(const Image& grey, const Image& brightest);

// Source support: grey level at most INK_MAX, or at least ink_contrast
// levels below the brightest pixel of its 3 x 3 neighbourhood (the raster's
// edges repeated). The shape of `source`.
Mask source_foreground(const Image& source);

// The end of a trace of source ink.
enum class TraceStatus { no_source_support, connected, budget_exhausted, complete };
std::string_view to_string(TraceStatus status);

struct SourceTrace {
  TraceStatus status = TraceStatus::no_source_support;
  // Every pixel of the runs the trace marked.
  Mask support;
  // True with connected.
  bool target_reached = false;
};

inline constexpr std::int64_t SOURCE_PIXEL_BUDGET = 1000000;

// Follows, run by run and breadth first, the 8-connected foreground that
// starts in the boxes of `originals` grown by max(1, ceil(1.25 x dpi / 72))
// pixels, until a run meets a box of `targets` (connected), the marked pixels
// pass `pixel_budget` (budget_exhausted), or every reached component ends
// (complete); no_source_support when nothing is seeded. Boxes are
// half-open pixel boxes on the mask.
SourceTrace connected_source_support(const Mask& foreground, std::span<const PixelBox> originals,
                                     double dpi, std::span<const PixelBox> targets = {},
                                     std::int64_t pixel_budget = SOURCE_PIXEL_BUDGET);

// The 8-connected components of a foreground mask, labelled once per page so
// that every source_connected call of the page reads them.
class ForegroundComponents {
 public:
  explicit ForegroundComponents(Mask foreground);
  const Mask& foreground() const { return foreground_; }
  // 0 for background, else the component's label.
  std::int32_t label(int x, int y) const {
    return labels_[static_cast<std::size_t>(y) * foreground_.width() + x];
  }
  // The pixel count of a component.
  std::int64_t size(std::int32_t label) const { return sizes_[static_cast<std::size_t>(label)]; }

 private:
  Mask foreground_;
  std::vector<std::int32_t> labels_;
  std::vector<std::int64_t> sizes_;
};

// Whether the finding's source ink may reach the hit: true at once when
// same_region holds with a margin of 1.25 points; true when either side has
// no boxes or a box pixel_box cannot place on `source`; otherwise false
// exactly when connected_source_support from the finding's boxes towards the
// hit's, with the default budget, would end complete: foreground exists in
// the seeding windows, no seeded component reaches a hit box, and the
// seeded components hold at most the budget. `components` are those of the
// page's source_foreground (null: computed here).
bool source_connected(const ResidualFinding& candidate, const Finding& finding,
                      const Image& source, double dpi,
                      const ForegroundComponents* components = nullptr);

// ------------------------------------------------- context replay

// Whether a hit may be an OCR replay of a field label: found only as a
// confirmed value (known_only), read by OCR, with text and at least one part.
bool context_replay_input(const ResidualFinding& candidate);

// What the label test reads of one source page, read once for every hit of
// the page: nothing usable on a turned page or one that draws an image;
// otherwise the page's field tokens (visual rows with glyph geometry), of
// which `all_boxed` says whether every one has a box.
struct ContextLabelPage {
  bool usable = false;
  bool all_boxed = false;
  std::vector<FieldToken> tokens;

  static ContextLabelPage read(const pdf::Page& page);
  // A usable page of these tokens.
  static ContextLabelPage from_tokens(std::vector<FieldToken> tokens);
};

// Positive, bounded evidence from the source page's text layer that the hit
// covers exactly one complete field label: the hit is a context-replay
// input; the page has rotation 0 and draws no image; every token of the
// page has a box; every token that overlaps a part of the hit with positive
// area lies inside one part (edges may meet); at least one does; all of
// them lie on one visual row; their texts joined with single spaces end,
// trailing white space stripped, with ":", "=" or "："; and the whole
// reading names a typed field kind. Absent text is never evidence.
bool positive_context_label(const pdf::Page& page, const ResidualFinding& candidate);
// The same over a page read beforehand.
bool positive_context_label(const ContextLabelPage& page, const ResidualFinding& candidate);

// Whether the output under a context-replay input is the unchanged source
// content: every part maps onto `output` (pixel_box at dpi / 72), the output
// crop is raster_compatible with the `expected` crop, the ink of each crop
// lies within one pixel of the other's, and some part holds ink in
// `expected`, the page's prediction with no paint. False without
// `expected` (null). `source` is not read.
bool unchanged_context_reading(const ResidualFinding& candidate, const Image& source,
                               const Image& output, double dpi,
                               const Image* expected = nullptr);

// Whether the output under an OCR hit shows exactly what the prediction
// `expected` shows (raster_compatible in every part, each part mapped onto
// `output`); false for other hits and hits without parts. It says nothing
// of the paint's cover and clears nothing.
bool region_matches(const ResidualFinding& candidate, const Image& output, const Image& expected,
                    double dpi);

// ------------------------------------------------- physical groups

// The hits named by `indices` grouped by physical support: a hit whose
// distinct sorted parts all overlap (positive area) parts of exactly one
// owner, the distinct sorted parts of selected findings on its page,
// groups with that owner; otherwise a hit with parts groups with hits of
// exactly its parts on its page; a hit without parts stays alone. Groups
// come in the order of their first index and keep the given order within.
// Grouping only counts; it clears nothing.
std::vector<std::vector<int>> physical_residual_groups(std::span<const ResidualFinding> findings,
                                                       std::span<const int> indices,
                                                       std::span<const Finding> selected);

// ------------------------------------------------- the assessment

// Judges every hit of `residual` against fresh renders at `dpi` of the
// source at `source_path` and the output at `output_path` and returns the
// evidence block kept under "residual_evidence": "status", "raw_alerts",
// "verified_paint_artifacts", "remaining_alerts", "retained_indices",
// "cleared_indices", "verified_occurrences", "verified_context_replays",
// "decisions" and "blocking_groups", in this order, every count an integer.
// `selected` are the findings the export was asked to paint, `outcomes` its
// paint outcomes; `known_findings` further findings known for the document.
// No hit: "completed" at once, no file opened. No output version, or page
// counts that differ: "not_verified", everything retained. An output that is
// no longer the scanned file raises SourceChangedError before any page, and
// a source or output changed during the run raises it at the end. Every
// other error passes unchanged; no partial block is returned. Nothing handed
// in is changed and no file is written. `workers` threads assess pages at
// once (1, the default: the calling thread alone; 0 or less: one per
// processor); the block is the same for any count.
nlohmann::ordered_json assess_residuals(
    const std::filesystem::path& source_path, const std::filesystem::path& output_path,
    const ResidualScanResult& residual, std::span<const Finding> selected,
    std::span<const PaintOutcome> outcomes,
    const std::optional<std::vector<Finding>>& known_findings = std::nullopt,
    int dpi = DEFAULT_DPI, int workers = 1);

// How far, in points, a hit that reads a kept value may stand out of the
// kept finding's box and still be read at its place.
inline constexpr double KEPT_PLACE_MARGIN = 1.25;

// Clears, in a completed block of assess_residuals for `residual`, each
// retained hit that reads an occurrence the review chose to leave readable:
// it stands over no line of a finding of `selected` (no box of it overlaps
// a part of one across half the lower one's height or more), and for
// some finding of `kept` it reads no more than that finding's value (its
// text, folded by printed_value_key and without blanks, is the value or a
// piece of it) and every box of it lies inside a part of that finding grown
// by a quarter of its tallest part, at least KEPT_PLACE_MARGIN. A hit that
// reads the kept value with more around it stays retained, but for one
// reading that joins two cells of a table row: a hit with one word (split
// at blanks) to each part, whose words at the kept place (each part placed
// as above) read no more than the value, and whose every other word is a
// figure of one to three digits lying in the region of no finding of
// `selected` or `kept` and at least twice the kept finding's tallest part
// along the row from each part at the place (a quantity read as the
// thousands of the unit price beside it); and for a value kept in pieces
// (a name listed word by word), a hit with one word to each part, each word
// reading no more than a finding of `kept` at that finding's place, read as
// above. Such a hit is moved from
// "retained_indices" to "cleared_indices" with the disposition
// "kept_by_review" and the reason code "UNSELECTED_IN_REVIEW", and
// "remaining_alerts" and "blocking_groups" follow; "kept_by_review" grows
// by the number of kept values so read, one for each however many hits
// read it and however many findings of `kept` print it at its place
// (same_printed_value, prints_a_piece_of, or the words of it that one hit
// reads together). A block of another status, or no kept finding, is left
// as it is. Given the `output` the hits were read from, an OCR hit
// is placed by the glyph ink its boxes hold on the rendered page: each box
// shrunk to its dark pixels without those of table rules (dark runs longer
// than 1.25 times the kept finding's tallest part across the line or 1.5
// times along it), a box without such ink left out, and a hit without any
// not at the place.
void clear_kept_occurrences(nlohmann::ordered_json& block, const ResidualScanResult& residual,
                            std::span<const Finding> selected, std::span<const Finding> kept,
                            const std::filesystem::path* output = nullptr);

// Clears, in a completed block of assess_residuals for `residual`, each
// retained hit, read as an address or as a known value (KNOWN_FINDING_LABEL),
// that reads nothing but a town's name: its text, without the
// signs around it, holds no figure and is a known town (known_town), no
// street, postcode or person, so no one's address on its own (a
// spreadsheet's column of towns beside its painted streets, the place
// before a letter's date). So is a hit read as a person's name (NAME) that
// is one known town in a neuter form, ending in -ι or -ο, with no surname's
// ending ("Μαρούσι" under a letter's painted sender and street): no one's
// name is written so. So is a word of letters alone, read as an
// address or a known value, in a column of towns (a small town the lexicon
// does not know): its left edge lines up, within three points, with those
// of two such hits of towns alone or more on its page, and of the one-word
// hits so lined up, itself counted, more are towns than are not. A hit
// that stands over a line of a finding of `selected`, or reads the whole
// value of one (a street named for a town and printed alone, which the
// user chose to paint), stays retained. Such a hit is moved from
// "retained_indices" to "cleared_indices" with the disposition
// "town_name_alone" and the reason code "TOWN_NAME_ONLY", and
// "remaining_alerts" and "blocking_groups" follow. A block of another
// status is left as it is.
void clear_town_names(nlohmann::ordered_json& block, const ResidualScanResult& residual,
                      std::span<const Finding> selected);

}  // namespace quorvel
