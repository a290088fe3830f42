// What an export reports and where it writes: the per-target paint outcome,
// the summary of one written document, the default output name, and the
// public entry of the confirmed export.
//
// The paint statuses are a contract with every reader of an export (the main
// window's per-document result, paint verification, the safety report, the
// residual evidence): their texts never change.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lexicons/name_matching.h"
#include "pdf/pdf_text_pipeline.h"  // vezize_native_pdf
#include "records/detector.h"
#include "records/finding_sources.h"
#include "records/ocr_records.h"  // DEFAULT_DPI, DEFAULT_OCR_LANG

namespace quorvel {

// A paint box is a Box: pixels of a render of the page at the paint
// resolution. The page writer paints it with both corners included, rounded
// outward to whole pixels.

// The name of the default output: stem + OUTPUT_SUFFIX + extension.
inline constexpr std::string_view OUTPUT_SUFFIX = "_vezizeed";

// The statuses of a paint outcome, and the reason target resolution gives a
// target that has boxes. The text of a status is its member name.
enum class PaintStatus {
  // The target's boxes were painted, as many as were announced.
  painted,
  // The text does not render on the page: nothing to cover.
  non_rendering,
  // No route produced boxes, or the raster pass painted another number of
  // boxes than the painted targets announced.
  routing_failure,
  // No box of its own and not found again on the text layer (or an amount
  // known by its span or its geometry alone, without a box).
  no_bbox,
  // A stamp without a box that the page's stamp detection did not find again.
  stamp_geometry_failure,
  // A finding without a box that a fresh OCR pass of its page did not find.
  ocr_rediscovery_failure,
  // Locating a finding without a box of its own gave several rectangles.
  ambiguous_occurrence,
  // A rectangle of the target failed the geometry test against its page.
  invalid_geometry,
  // The reason of a resolved target (one with boxes); never an outcome status.
  resolved,
};
std::string_view to_string(PaintStatus status);
std::ostream& operator<<(std::ostream& os, PaintStatus status);

// The outcome of one paint target of an export. Built from a finding and a
// status, the other fields taking their defaults.
struct PaintOutcome {
  // The finding as target resolution reported it.
  Finding finding;
  PaintStatus status;
  // Number of paint boxes; non-zero only for "painted".
  int box_count = 0;
  // The boxes handed to the raster pass for this target.
  std::vector<Box> submitted_boxes{};
  // The boxes the raster pass painted for this target.
  std::vector<Box> painted_boxes{};
  // Resolution of the render in whose pixels the boxes are given.
  int paint_dpi = DEFAULT_DPI;

  bool operator==(const PaintOutcome&) const = default;
};

// The result of one written document.
struct VezizeionSummary {
  // The file the export wrote.
  std::filesystem::path output_path;
  // The finding of every "painted" outcome, in outcome order.
  std::vector<Finding> findings;
  // One outcome per paint target.
  std::vector<PaintOutcome> outcomes{};

  // The outcomes whose status is neither painted nor non_rendering, in
  // order.
  std::vector<PaintOutcome> unresolved() const;

  bool operator==(const VezizeionSummary&) const = default;
};

// The input's folder joined with stem + "_vezizeed" + extension, where the
// last component is split at its last dot (no extension when it has no dot
// or only a leading one). Letter case is kept; no file is touched.
std::filesystem::path default_output_path(const std::filesystem::path& input_path);

// The discovery sources of NAME findings from which the analysis searches
// the repeats of a name.
inline constexpr std::array<std::string_view, 2> CONTEXT_NAME_SOURCES = {
    finding_source::ner, finding_source::name_heuristic};

// The 19 switches whose detection is a pattern or field search, in this
// order; with `names`, `en_names` and given name targets they decide whether
// any detection is switched on (`stamp` and `all_numbers` are not among
// them).
extern const std::array<std::pair<std::string_view, bool DetectionOptions::*>, 19>
    REGEX_OPTION_FLAGS;

// Called once per resolved target with (targets done, number of targets).
using ProgressCallback = std::function<void(int done, int total)>;

// Writes the vezizeed copy of `input_path` in which exactly the occurrences
// of `confirmed_findings` are painted black, every page rebuilt as an image,
// and reports one outcome per distinct target. The output defaults to
// default_output_path(input_path). `options` and `name_targets` must be those
// of the analysis that produced the findings; `dpi` and `lang` keep their
// defaults in normal use. Targets that cannot be painted do not stop the
// export; an output that is the source, a finding of another version of the
// source, a source changed during the export, a cancellation and any failure
// to read, render or write do, and leave the output path as it was.
VezizeionSummary vezize_confirmed_findings(
    const std::filesystem::path& input_path,
    const std::optional<std::filesystem::path>& output_path = std::nullopt,
    const std::vector<Finding>& confirmed_findings = {}, const DetectionOptions& options = {},
    const std::optional<NameTargets>& name_targets = std::nullopt, int dpi = DEFAULT_DPI,
    std::string_view lang = DEFAULT_OCR_LANG, const ProgressCallback& progress_callback = {});

}  // namespace quorvel
