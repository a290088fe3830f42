// The automatic detect-and-vezize path: one call that detects the values of
// a PDF under the given switches and name targets and writes its vezizeed,
// image-only copy, without review.
//
// It routes per finding: on a native page what the text layer holds is
// painted through the text-layer search, and OCR adds paint only for the
// occurrences that the text layer's paint does not provably hide; pages
// without a usable text layer are painted by the scanned-page writer.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/pdf_ocr_pipeline_writer.h"  // FindingKeySet
#include "export/vezizeor.h"                   // VezizeionSummary
#include "lexicons/name_matching.h"
#include "pdf/pdf_text_pipeline.h"  // VezizeionTarget
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// Detects and vezizes `input_path` into `output_path` (default_output_path
// of the input when absent) and returns the summary: the native findings
// whose text the text-layer search found, then the OCR-only findings of the
// native pages, then the stamps of the native pages, then what the scanned
// pages' writer painted; its outcomes are the native findings that the
// search did not find, each "no_bbox" (nothing of them is painted by the
// text layer, so they are not listed as painted).
//
// On a native page an OCR occurrence counts as painted by the text layer
// only within the number of text-layer findings of its (type, text, page)
// and only when the text-layer paint covers its content and ink rows
// (native_paint_covers_ocr_content); every other occurrence is painted
// through its own OCR boxes. The document is OCRed before anything is
// painted, each page once: every reading goes through one run of the shared
// OCR cache (committed when the file kept its version), so a page that the
// cache holds for the file's version is not read again. The pages are read
// and painted by `workers` threads (0 or less: one per processor) and the
// summary and the output are the same, byte for byte, whatever their
// number. With the `all_numbers` switch on, the road is the main window's
// instead: phase 1 and phase 2 of the analysis, the phase-2 merge with every
// check at default_finding_checked, and the confirmed export of the checked
// findings, whose summary (one outcome per target) is the result. An output
// that is the input raises ValueError before anything is read; every other
// failure raises and leaves an existing output as it was.
VezizeionSummary vezize_pdf(const std::filesystem::path& input_path,
                            const std::optional<std::filesystem::path>& output_path = std::nullopt,
                            const DetectionOptions& options = DetectionOptions{},
                            const std::optional<NameTargets>& name_targets = std::nullopt,
                            int dpi = DEFAULT_DPI, std::string_view lang = DEFAULT_OCR_LANG,
                            int workers = 0);

// What the text-layer paint of native findings is: the boxes of each
// finding's text that the native page writer's own search finds on its page
// (_find_text_boxes, once per text and page), as the writer's pixel boxes at
// `dpi` by page, and each finding located by them (its search boxes as parts
// in points, their envelope as box, `source_version`), or none where the
// search found nothing.
struct TextLayerPaint {
  std::map<int, std::vector<Box>> boxes_by_page;
  std::vector<std::optional<Finding>> located;  // one per finding
};
TextLayerPaint text_layer_paint(const std::filesystem::path& input_path,
                                const std::vector<Finding>& native_findings, int dpi,
                                const std::string& source_version);

// The write stage of vezize_pdf. Without `true_scanned_pages` one native
// page rebuild paints the text-layer boxes of `native_targets` and the
// pixel boxes of `extra_boxes_by_page` (at `dpi`) in one render per page and
// writes the output; the result is empty. With them, that rebuild writes an
// intermediate file, and the scanned-page writer then paints the true
// scanned pages (with `allowed_scanned_findings` and
// `extra_scanned_findings_by_page`, `progress` after each) into the output,
// the other pages copied from the intermediate; its painted findings are the
// result. When every page is a true scanned page and the form is no XFA
// form, no page is copied and the intermediate is not made. The true scanned
// pages are read from the untouched input, which shows them at the
// intermediate's sizes and pixels but before the intermediate's JPEG, which
// can cost OCR a word; through `words` when given,
// with `workers` threads (ScannedWriteStage). The intermediate file and the
// writer's staging file live in one owner-only folder named
// "vezize-sanitize-..." beside the output, removed on every way out.
std::vector<Finding> write_native_with_augment_and_scanned(
    const std::filesystem::path& input_path, const std::filesystem::path& output_path,
    const std::vector<VezizeionTarget>& native_targets,
    const std::map<int, std::vector<Box>>& extra_boxes_by_page,
    const std::vector<int>& true_scanned_pages, const DetectionOptions& options,
    const std::optional<NameTargets>& name_targets, int dpi, std::string_view lang,
    const std::optional<FindingKeySet>& allowed_scanned_findings,
    const std::map<int, std::vector<OcrFinding>>& extra_scanned_findings_by_page = {},
    const std::function<void(int, int)>& progress = {}, OcrCache::Run* words = nullptr,
    int workers = 0);

}  // namespace quorvel
