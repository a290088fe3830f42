// The confirmed export and the one target-resolution contract shared by the
// page-image review, the review model's export gate and the export itself:
// what the user sees outlined is what the export paints.
//
// Target resolution reports, for every confirmed finding in order, the paint
// boxes that cover its occurrence on its page, or no boxes and the paint
// status that says why nothing can be painted. Geometry comes from the
// finding's own rectangles, a fresh text-layer search, a fresh stamp
// detection or a fresh OCR scan of its page. Every rectangle is tested
// against the page, widened by the paint margin while staying off the page's
// other tokens, and turned into whole pixels outward.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/vezizeor.h"
#include "lexicons/name_matching.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// What target resolution reports for one confirmed finding.
struct PaintTarget {
  // The confirmed finding, or the copy marked NON_RENDERING that the clip
  // proof returned in its place.
  Finding finding;
  // Paint boxes at the requested resolution, in route order, no two equal;
  // empty when nothing can be painted.
  std::vector<Box> boxes{};
  // resolved when there are boxes, otherwise a paint status.
  PaintStatus reason;

  bool operator==(const PaintTarget&) const = default;
};

// The page-level services that target resolution calls. The re-scans come
// from later stages: a scan that is not installed finds nothing, so its route
// reports the failure status of a route without a result. The others have
// their own default. Installed services are taken once at the start of each
// call.
struct ResolutionServices {
  // The OCR detectors run afresh over renders of `pages` at `dpi`: page
  // number to the OCR findings of that page, boxes in pixels of that render.
  // `name_targets` is none when there are none. Polls cancellation.
  std::function<std::map<int, std::vector<OcrFinding>>(
      const std::filesystem::path& input_path, const std::vector<int>& pages,
      const DetectionOptions& options, const std::optional<NameTargets>& name_targets, int dpi,
      std::string_view lang)>
      dual_pass_ocr_scan;
  // The stamp and logo detection on `pages`: page number to STAMP OCR
  // findings whose box holds the stamp's margin, in pixels at `dpi`.
  std::function<std::map<int, std::vector<OcrFinding>>(const std::filesystem::path& input_path,
                                                       const std::vector<int>& pages, int dpi)>
      stamp_ocr_findings_by_page;
  // The OCR words of one page read at `dpi` in `lang`, pixels of its
  // render. Text that never renders may still show in a picture of the page
  // (an OCR sandwich: a scan under invisible text); where these words spell
  // such a finding's text, they are painted. Not installed: that text is
  // reported as not rendering and nothing is painted for it.
  std::function<std::vector<OcrWord>(const std::filesystem::path& input_path, int page, int dpi,
                                     std::string_view lang)>
      page_ocr_words;
  // The 0-based numbers of the document's text-layer pages; by default
  // those of classify_pdf.
  std::function<std::vector<int>(const std::filesystem::path& input_path)> native_page_numbers;
};

// Installs the services for every later call and returns those it replaces.
// A stage that provides one service takes the installed ones, sets its own
// and installs the result.
ResolutionServices install_resolution_services(ResolutionServices services);
// The services now installed (a copy).
ResolutionServices resolution_services();

// One paint target per finding of `confirmed`, in order. The file's version
// is checked against the findings before anything is opened and again after
// everything is closed (SourceChangedError). Cancellation is polled before
// the loop, before every target and once after the last one
// (AnalysisCancelled). Per-target problems are reasons, never errors; a page
// that cannot be loaded, a failed render for a thin glyph and errors of the
// progress callback end the call. `progress_callback` gets (i + 1, total)
// after each target that reached its page. The pages that the OCR route
// scans are scanned ahead on `workers` threads (0: one per processor), each
// page by its own call of the scan; the targets are still resolved one after
// another, so the results do not depend on the number of workers.
std::vector<PaintTarget> resolve_targets(
    const std::filesystem::path& input_path, const std::vector<Finding>& confirmed,
    const DetectionOptions& options = {},
    const std::optional<NameTargets>& name_targets = std::nullopt, int dpi = DEFAULT_DPI,
    std::string_view lang = DEFAULT_OCR_LANG, const ProgressCallback& progress_callback = {},
    int workers = 0);

namespace confirmed_export {

// The work of quorvel::vezize_confirmed_findings (same arguments): one
// snapshot copy of the source, one target resolution, one raster pass with
// every box of every page, a version check of the source, one rename over
// the output. Temporary folders ("vezize-source-..." in the system's
// temporary folder, "vezize-export-..." beside the output) are removed on
// every way out.
VezizeionSummary vezize_confirmed_findings(
    const std::filesystem::path& input_path,
    const std::optional<std::filesystem::path>& output_path = std::nullopt,
    const std::vector<Finding>& confirmed_findings = {}, const DetectionOptions& options = {},
    const std::optional<NameTargets>& name_targets = std::nullopt, int dpi = DEFAULT_DPI,
    std::string_view lang = DEFAULT_OCR_LANG, const ProgressCallback& progress_callback = {});

}  // namespace confirmed_export

}  // namespace quorvel
