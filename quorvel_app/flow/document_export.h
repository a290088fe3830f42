// The export of one reviewed document as the main window runs it: the
// confirmed export behind the review gate, the user's own boxes painted in a
// second raster pass, and the residual scan of the written copy. No GUI
// toolkit here; everything runs on the export worker's thread.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/vezizeor.h"
#include "lexicons/name_matching.h"
#include "pdf/pdf_text_pipeline.h"  // VezizeionTarget, PaintColour
#include "records/detector.h"
#include "records/manual_box.h"
#include "residual/residual_scan.h"
#include "review/file_review.h"

namespace quorvel {

// The finding sources whose confirmed NAME findings join an export's name
// targets.
inline constexpr std::array<std::string_view, 4> CONFIRMED_NAME_SOURCES = {
    "ner", "en_ner", "name_heuristic", "name_coverage"};

inline constexpr const char* EXPORT_BLOCKED_MESSAGE =
    "Η εξαγωγή αποκλείστηκε: ελέγξτε PERSON REVIEW, πηγή και γεωμετρία.";

// What the export of one document calls, each replaceable: the export gate
// over a batch of reviews (validate_review_batch when empty) and the
// confirmed export (vezize_confirmed_findings at its default resolution and
// languages when empty).
struct ExportServices {
  std::function<void(std::span<const FileReview>, const std::optional<DetectionOptions>&,
                     const std::optional<NameTargets>&)>
      gate;
  std::function<VezizeionSummary(const std::filesystem::path&,
                                 const std::optional<std::filesystem::path>&,
                                 const std::vector<Finding>&, const DetectionOptions&,
                                 const std::optional<NameTargets>&, const ProgressCallback&)>
      exporter;
};

// Exports one reviewed document and returns its result; every expected
// failure is a result with a user-facing error, nothing written:
//   - the gate runs over a deep copy of `review` (nothing here changes the
//     caller's record) with `options` and `name_targets`; its refusal
//     (ReviewRequiredError) or a changed source (SourceChangedError) gives
//     its own message, any other failure EXPORT_BLOCKED_MESSAGE;
//   - the confirmed findings' NAME texts of CONFIRMED_NAME_SOURCES extend a
//     copy of the targets (build_targets);
//   - the source is validated again; a folder or anything else that is no
//     file at the copy's path (`output_path` when given, else the default
//     output path) gives the message of output_name_refusal;
//   - vezize_confirmed_findings writes the copy (to `output_path` when
//     given); a failure there, or while collecting the names, gives the
//     error's own text;
//   - unresolved paint outcomes give "Ατελής απόκρυψη: N ευρήματα χωρίς
//     επιβεβαιωμένη κάλυψη (status: count, ...)." with the written output,
//     its findings and outcomes: the export is incomplete, not succeeded.
FileVezizeionResult run_confirmed_vezizeion(
    const FileReview& review, const DetectionOptions& options, const NameTargets& name_targets,
    const ProgressCallback& progress_callback = {},
    const std::optional<std::filesystem::path>& output_path = std::nullopt,
    const ExportServices& services = {});

// The residual scan of a written output (scan_vezizeed_pdf or a stand-in).
using ResidualScanner = std::function<ResidualScanResult(
    const std::filesystem::path&, std::span<const Finding>, const ResidualScanArgs&)>;

// Whether and how the residual scan of a written output ran: an output of
// RESIDUAL_SCAN_PROMPT_THRESHOLD pages or more is scanned only when
// `confirm_scan` (called once, with the page count) agrees, else the result
// is ResidualScanSkipped; shorter outputs are always scanned. The scan gets
// `progress_callback`, only when given, `options`, and the export's paint
// outcomes `paint`, so that it reads the copy without the paint its render
// proves solid. An output whose pages
// cannot be counted, or a scan that raises, is a failed scan: one
// "residual_scan" entry in the error log with the trace, and no value. An
// error of `confirm_scan` reaches the caller.
ResidualScanOutcome maybe_scan_output(const std::filesystem::path& output_path,
                                      std::span<const Finding> confirmed_findings,
                                      const std::function<bool(int)>& confirm_scan,
                                      const std::function<void(int, int)>& progress_callback = {},
                                      const std::optional<DetectionOptions>& options = {},
                                      const ResidualScanner& scan = {},
                                      std::span<const PaintOutcome> paint = {});

// The test switch that makes every manual-box pass fail.
inline constexpr const char* FAIL_MANUAL_ENV = "QUORVEL_TEST_FAIL_MANUAL";
inline constexpr const char* FAIL_MANUAL_MESSAGE =
    "QA test: forced manual-box failure (QUORVEL_TEST_FAIL_MANUAL=1)";
inline constexpr const char* MANUAL_PAGE_INVALID = "Manual vezizeion page is invalid";
inline constexpr const char* MANUAL_GEOMETRY_INVALID = "Manual vezizeion geometry is invalid";

// The page writer of the manual-box pass (vezize_native_pdf or a stand-in).
using ManualPageWriter = std::function<int(
    const std::filesystem::path&, const std::filesystem::path&,
    const std::vector<VezizeionTarget>&, PaintColour, int, const std::map<int, std::vector<Box>>&)>;

// Paints the active `boxes` (pixels at DEFAULT_DPI, top-left origin) black
// into the written output, all or none. Any non-empty FAIL_MANUAL_ENV fails
// first (runtime_error FAIL_MANUAL_MESSAGE). No active box: the output is not
// opened. Every page of an active box must lie in the output (ValueError
// MANUAL_PAGE_INVALID) and every rectangle be finite, non-empty, and inside
// the page's bounds width x 200 / 72 by height x 200 / 72, edges included
// (ValueError MANUAL_GEOMETRY_INVALID), checked page by page in the order of
// their first active box. Then one rebuild of the whole output into
// "sanitized.pdf" of a "vezize-manual-" folder beside it, moved over the
// output by one rename; the folder goes on every way out, and a failure
// leaves the output as it was.
void apply_manual_boxes(const std::filesystem::path& output_path,
                        const std::vector<ManualBox>& boxes, const ManualPageWriter& writer = {});

}  // namespace quorvel
