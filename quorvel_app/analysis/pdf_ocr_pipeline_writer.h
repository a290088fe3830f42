// The scanned-page writer: pages without a text layer are painted over
// their own render, where the OCR detectors find values, and the whole
// document is written again as image-only pages.
//
// Boxes are pixels of the page render at the writer's `dpi`, origin top-left;
// painting fills both corners.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/image.h"
#include "lexicons/name_matching.h"  // NameTargets
#include "ocr/ocr_cache.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// The paint boxes of an OCR finding: its parts, in order, when it has any;
// otherwise its one box (the envelope of parts is never painted).
std::vector<Box> paint_boxes_of(const OcrFinding& finding);

// The paint boxes of the OCR findings of one page of words under the given
// switches and targets, detected as page 0.
std::vector<Box> find_vezizeion_boxes(
    const std::vector<OcrWord>& words, const DetectionOptions& options = DetectionOptions{},
    const std::optional<NameTargets>& name_targets = std::nullopt);

// A copy of `image` with each box filled black in order, both corners
// inside, a corner below 0 taken as 0 and whatever lies beyond the image
// clipped. The image itself is not changed.
Image vezize_image(const Image& image, const std::vector<Box>& boxes);

using FindingKeySet = std::unordered_set<FindingKey>;

// Writes an image-only copy of `input_path` to `output_path` in which each
// requested page (`page_numbers`, every page when absent; indices outside the
// document are ignored) is rendered at `dpi`, read by page OCR in `lang`,
// and painted over the paint boxes of its OCR findings: those of the page
// detector, the given-name pairs of its words with `names`, and its entry of
// `extra_findings_by_page` (pixels at `dpi`), kept only when their
// finding_key is in `allowed_findings` when that is given (an empty set
// keeps none), without repeats of one place. The painted render becomes a
// page of the source page's size, every other page is copied unchanged into
// a staging document, and that document is rebuilt once more as a whole by
// the native page writer with nothing to paint into the output. Returns the
// painted findings, page by page in paint order. `progress` is told (pages
// painted, pages requested) after each requested page.
//
// The staging file "raster-stage.pdf" holds the unpainted pages and their
// text layer, so it is written only into an owner-only scratch folder: the
// given stage's folder, or else a folder named "vezize-sanitize-..." made
// beside the output and removed with it on every way out. An output that is
// the input raises ValueError before anything is read; every other failure
// (cancellation included) raises and leaves `output_path` as it was.
//
// With `stage` (the automatic path's second write stage), the requested
// pages are rendered and read from `stage->requested_pages_from`, a
// document of the same pages and sizes as `input_path` that has not been
// through the JPEG of a rebuild, so that OCR reads them as they came; with
// `stage->words` they are read through that cache run (of the version of
// `requested_pages_from`), so that a page the run has read already is not
// read again.
//
// The requested pages are rendered, read and painted by several threads at
// once (`stage->workers`, else one per processor) and written in page order:
// the output is the same, byte for byte, whatever their number.
struct ScannedWriteStage {
  std::filesystem::path scratch_folder;
  std::filesystem::path requested_pages_from;
  OcrCache::Run* words = nullptr;
  int workers = 0;  // 0 or less: one per processor
};
std::vector<Finding> vezize_scanned_pdf(
    const std::filesystem::path& input_path, const std::filesystem::path& output_path,
    const DetectionOptions& options = DetectionOptions{},
    const std::optional<NameTargets>& name_targets = std::nullopt,
    const std::optional<std::vector<int>>& page_numbers = std::nullopt, int dpi = DEFAULT_DPI,
    std::string_view lang = DEFAULT_OCR_LANG,
    const std::optional<FindingKeySet>& allowed_findings = std::nullopt,
    const std::map<int, std::vector<OcrFinding>>& extra_findings_by_page = {},
    const std::function<void(int, int)>& progress = {},
    const std::optional<ScannedWriteStage>& stage = std::nullopt);

}  // namespace quorvel
