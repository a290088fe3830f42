// The correction export: the boxes the user drew over a written output, in
// the page-image review's correction mode, painted into a new output beside
// it, proved dark pixel by pixel, verified (or given a targeted report while
// the review still has undecided alerts), proved to have changed nothing but
// the painted pixels, and bound to the previous review's decisions. The
// previous output is never written; its report only gains an attempt record
// when a correction fails.
//
// Runs on the correction's worker thread and touches no window. The PDF
// documents are opened here without the review side's engine lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "export/pixel_verification.h"
#include "flow/output_state.h"
#include "flow/residual_correction_context.h"
#include "review/file_review.h"
#include "review/visual_review_records.h"

namespace quorvel {

// Where a running correction is: the stage name and, from the stage
// "export" on, the new output. The wrapper reads it when an error arrives.
struct CorrectionStage {
  std::string name = "binding";
  std::optional<std::filesystem::path> output;
};

// What a correction calls that tests replace; each empty member takes the
// system's own.
struct CorrectionServices {
  // The pixel proof of the painted boxes (inspect_boxes at DEFAULT_DPI).
  std::function<PixelCoverage(const std::filesystem::path&,
                              const std::vector<VerificationOutcome>&)>
      inspect;
  // The page sizes in points of a document, page by page (the engine's).
  std::function<std::vector<std::pair<double, double>>(const std::filesystem::path&)> page_sizes;
  // The residual scan of a full verification (maybe_scan_output).
  output_state::OutputScan scan;
  // 32 hexadecimal digits of a new random UUID (record_stamps::uuid4_hex).
  std::function<std::string()> uuid_hex;
  // Called at the named points of a run: "exported" once the new file is
  // written, "painted" once its boxes are painted, "reported" once its
  // report is built and before the saved review is read again.
  std::function<void(std::string_view)> hook;
};

inline constexpr const char* CORRECTED_NAME_MARK = "_corrected_";
inline constexpr const char* TARGETED_REASON = "Residual verification coverage incomplete";

// The name of a new corrected output of `output` in its folder: the name
// without its last extension, CORRECTED_NAME_MARK, the first 10 digits of
// `uuid_hex()` and ".pdf". A name whose PDF or safety report exists is drawn
// again, so that no file and no report is replaced.
std::filesystem::path corrected_output_path(const std::filesystem::path& output,
                                            const std::function<std::string()>& uuid_hex);

// Runs one correction of `output`, whose report the caller holds as
// `report`, with the page-image review's `result` and the output's
// `source_context`. Returns the export record of the corrected output whose
// report is exactly the one written beside it. Every error of the run
// becomes a CorrectionFailure of the stage that was running (the error's
// type name kept, its message dropped); the previous output's report then
// gains an attempt record (when it can be read again, else nothing is
// recorded), a new file that was not proved painted ("export",
// "paint_application", "paint_verification") is removed, and the failure
// is raised.
FileVezizeionResult export_correction(const std::filesystem::path& output,
                                      const nlohmann::ordered_json& report,
                                      const visual_review::VisualReviewResult& result,
                                      const SourceContext& source_context,
                                      const CorrectionServices& services = {});

}  // namespace quorvel
