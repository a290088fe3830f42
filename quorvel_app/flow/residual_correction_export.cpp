/*
 * Paints the user's extra boxes into a new copy of an output and writes a report that ties the
 * copy to the earlier review. export_correction fills in the services and calls run_correction,
 * which checks boxes, coverage and plan before it exports, paints and inspects the new file;
 * report_correction then builds, checks and writes the report. All of them share one
 * CorrectionStage, moved forward before each risky step. When an error arrives, that stage decides
 * which name the failure carries and whether the new file is deleted.
 */
#include "flow/residual_correction_export.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>
#include <system_error>

#include "base/errors.h"
#include "base/json_text.h"
#include "base/record_stamps.h"
#include "export/correction_geometry.h"
#include "flow/document_export.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "records/ocr_records.h"  // DEFAULT_DPI
#include "residual/residual_correction.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"

namespace quorvel {

namespace fs = std::filesystem;
using json_text::find_member;
using json_text::member;
using Json = nlohmann::ordered_json;
using visual_review::VisualReviewResult;

namespace {

// The largest page-size difference, in points, that counts as the same
// page: the rounding of the page writer, never a visible change.
constexpr double kPageSizeTolerance = 1e-06;

// Sizes are listed in page order, so entry 0 is the first page; check_pages relies on this when it
// compares two documents index by index.
std::vector<std::pair<double, double>> engine_page_sizes(const fs::path& path) {
  const pdf::Document document = pdf::Document::open(path);
  std::vector<std::pair<double, double>> sizes;
  for (int i = 0; i < document.page_count(); ++i) {
    const pdf::Page page = document.load_page(i);
    sizes.emplace_back(page.width(), page.height());
  }
  return sizes;
}

// The services with the system's own in every empty slot.
CorrectionServices completed(const CorrectionServices& given) {
  // Works on a copy, so the caller's services keep their empty slots. Afterwards the pipeline can
  // call each service without testing it; calling an empty std::function would throw.
  CorrectionServices s = given;
  if (!s.inspect) {
    s.inspect = [](const fs::path& output, const std::vector<VerificationOutcome>& outcomes) {
      return inspect_boxes(output, outcomes, DEFAULT_DPI);
    };
  }
  if (!s.page_sizes) s.page_sizes = engine_page_sizes;
  if (!s.scan) s.scan = default_output_scan();
  if (!s.uuid_hex) s.uuid_hex = record_stamps::uuid4_hex;
  if (!s.hook) s.hook = [](std::string_view) {};
  return s;
}

std::int64_t count_of(const Json& report, std::string_view key) {
  const Json* value = find_member(report, key);
  return value != nullptr && value->is_number_integer() ? value->get<std::int64_t>() : 0;
}

// A review block without alerts bound to `source` and `output_version`.
Json empty_review(const std::string& output_version, const std::optional<std::string>& source) {
  // The scan result holds nothing but the version, so the review made from it has no alerts and no
  // decisions.
  ResidualScanResult scan;
  scan.output_version = output_version;
  return make_review(scan, Json::object(), source);
}

// ---------------------------------------------------------------- the pipeline

struct Drawn {
  // The active boxes, still in the coordinates the review gave them; run_correction turns them
  // into raster boxes later.
  std::vector<ManualBox> boxes;
  // Width and height in points, by page number. checked_boxes adds an entry for the page of each
  // active box, so run_correction can look it up with at().
  std::map<int, std::pair<double, double>> page_sizes;
};

// The active boxes, checked before anything is written: each of document 0,
// on an existing page, and inside the page as the page review draws it (a box
// past the page could not be painted whole): its pixel extent
// width x DEFAULT_DPI / 72 by height x DEFAULT_DPI / 72, compared exactly in
// paint pixels (a box clamped at that extent is accepted; divided back into
// points it could land just above the width).
Drawn checked_boxes(const fs::path& output, const VisualReviewResult& result,
                    CorrectionStage& stage) {
  Drawn drawn;
  for (const ManualBox& box : result.manual_additions) {
    // Inactive boxes are dropped before the checks, so one with a bad page or document number does
    // not stop the correction.
    if (box.active) drawn.boxes.push_back(box);
  }
  stage.name = correction_stage::GEOMETRY;
  // The document number is checked for all active boxes before the PDF is opened.
  for (const ManualBox& box : drawn.boxes) {
    if (box.review_idx != 0) throw ValueError("Invalid correction document.");
  }
  const pdf::Document document = pdf::Document::open(output);
  for (const ManualBox& box : drawn.boxes) {
    // Page numbers start at 0: in a document of 3 pages, 0 to 2 are accepted, and -1 and 3 are
    // refused.
    if (box.page_num < 0 || box.page_num >= document.page_count()) {
      throw ValueError("Invalid manual correction page.");
    }
    const pdf::Page page = document.load_page(box.page_num);
    const double width = page.width();
    const double height = page.height();
    drawn.page_sizes[box.page_num] = {width, height};
    // The box is wrapped as an alert with a single part because review_boxes reads that shape. Its
    // result is not used; the call is there for the bounds check. At 144 dpi, for example, a page
    // 612 points wide would give a limit of 612 x 144 / 72 = 1224 pixels.
    const Json alert = {{"bbox_parts", Json::array({Json::array({box.ocr_box[0], box.ocr_box[1],
                                                                 box.ocr_box[2], box.ocr_box[3]})})}};
    review_boxes(alert, width * DEFAULT_DPI / 72, height * DEFAULT_DPI / 72);
  }
  return drawn;
}

// The earlier export must have written `output` from the review's source,
// and that source must be unchanged: the correction paints over the copy it
// was planned on, or not at all.
void check_plan(const fs::path& output, const Json& report, const SourceContext& context) {
  const FileVezizeionResult& previous = context.result;
  const Json& source = member(member(member(report, "residual_review"), "binding"), "source");
  // The order of the tests matters: output_path is dereferenced only once it is known to be set,
  // and source is read as text only once it is known to be a string. A review without a source
  // version never equals a string, so it is refused as well.
  if (!previous.succeeded() || !previous.output_path ||
      correction_context_key(*previous.output_path) != correction_context_key(output) ||
      !source.is_string() || context.review.source_version != source.get<std::string>()) {
    throw ValueError("Original plan does not match this correction output.");
  }
  context.review.validate_source();
}

// The corrected copy has the earlier copy's pages, each of the same size:
// the new boxes were placed on those pages and would land elsewhere on others.
void check_pages(const fs::path& previous, const fs::path& corrected,
                 const CorrectionServices& services) {
  const auto before = services.page_sizes(previous);
  const auto after = services.page_sizes(corrected);
  // With equal counts, the loop below can index `after` by the positions of `before`.
  if (before.size() != after.size()) throw ValueError("Correction changed page count.");
  for (std::size_t i = 0; i < before.size(); ++i) {
    // Width and height are compared separately. A width of 595 against 595.0000005 passes, and 595
    // against 595.001 fails.
    if (std::abs(before[i].first - after[i].first) > kPageSizeTolerance ||
        std::abs(before[i].second - after[i].second) > kPageSizeTolerance) {
      throw ValueError("Correction changed canonical page geometry.");
    }
  }
}

// What the report steps need of the painting.
struct Painted {
  // The review of the previous output as the document to export: its source_version is the version
  // of that output, not of the first source.
  FileReview record;
  CorrectionAlerts alerts;
  // How many boxes were painted; added to the manual counts of the earlier report.
  std::size_t boxes = 0;
  Json paint_coverage;
  fs::path path;
  // Taken right after painting. The file must still have this version when the report is bound to
  // it.
  std::string version;
};

// The report, its proof, the lineage and the write: the stages
// "verification" and the last "binding".
FileVezizeionResult report_correction(const fs::path& output, const Json& report,
                                      const Painted& painted, const SourceContext& context,
                                      CorrectionStage& stage, const CorrectionServices& services) {
  const Json& previous_review = member(report, "residual_review");
  const auto previous_dispositions = dispositions(previous_review);
  // One unresolved decision among many is enough to defer the full check. With no decisions at
  // all, any_of is false and the full check runs.
  const bool deferred =
      std::any_of(previous_dispositions.begin(), previous_dispositions.end(),
                  [](const auto& entry) { return entry.second == UNRESOLVED; });
  stage.name = correction_stage::VERIFICATION;

  // Without an earlier report the counts start from 0. With 12 boxes painted earlier and 2 now,
  // manual_painted becomes 14.
  const Json previous_report =
      context.result.preflight && context.result.preflight->is_object() ? *context.result.preflight
                                                                        : Json::object();
  const auto boxes = static_cast<std::int64_t>(painted.boxes);
  FileVezizeionResult record = context.result;
  record.output_path = painted.path;
  Json corrected_report;
  // The deferred report is built from nothing, not copied from the earlier one, so no scan result
  // of the old file is carried over. Its fields say that the scan was skipped and that the status
  // is a warning.
  if (deferred) {
    corrected_report["export_mode"] = "correction";
    corrected_report["preflight_status"] = "WARNING";
    corrected_report["reasons"] = Json::array({TARGETED_REASON});
    corrected_report["source_version_status"] = "valid";
    corrected_report["hidden_data_sanitization_status"] = "completed";
    corrected_report["residual_scan_status"] = "skipped";
    corrected_report["residual_evidence"] = {{"status", "not_run"}};
    corrected_report["ocr_augmentation_status"] = "not_run";
    corrected_report["pixel_coverage"] = painted.paint_coverage;
    corrected_report["manual_selected"] = count_of(previous_report, "manual_selected") + boxes;
    corrected_report["manual_painted"] = count_of(previous_report, "manual_painted") + boxes;
    corrected_report["residual_review"] =
        empty_review(document_version(painted.path), context.review.source_version);
  } else {
    Json base_report = previous_report;
    base_report["manual_selected"] = count_of(previous_report, "manual_selected") + boxes;
    base_report["manual_painted"] = count_of(previous_report, "manual_painted") + boxes;
    FileVezizeionResult base = record;
    base.preflight = std::move(base_report);
    // The full check runs on the corrected file with the raised counts. It does not persist its
    // report, because the lineage block and the binding checks below still have to come first.
    record = output_state::check_existing_output(context.review, base,
                                                 document_version(painted.path), services.scan,
                                                 {}, /*persist=*/false);
    corrected_report = *record.preflight;
    corrected_report["export_mode"] = "full";
  }

  std::set<std::string> corrected;
  // In the deferred case all alerts count as corrected, since run_correction has already refused
  // any that the boxes leave uncovered. Otherwise only the ids confirmed from the new report
  // count.
  if (deferred) {
    for (const Json& alert : painted.alerts) corrected.insert(member(alert, "id").get<std::string>());
  } else {
    corrected = verified_correction_ids(corrected_report, painted.alerts);
  }
  Json block;
  // The version of the output that was corrected, which links the new file to its parent.
  block["parent_output_version"] = *painted.record.source_version;
  Json ids = Json::array();
  for (const Json& alert : painted.alerts) ids.push_back(member(alert, "id"));
  block["occurrence_ids"] = std::move(ids);
  // std::set orders UTF-8 by bytes, which is the order of the code points.
  block["corrected_occurrence_ids"] = Json(corrected);
  block["validation"] = "targeted";
  block["full_verification_deferred"] = deferred;
  block["paint_coverage"] = painted.paint_coverage;
  // With 3 alerts and 2 confirmed ids the status is "applied_verification_pending"; it takes all 3
  // to give "corrected".
  block["status"] =
      corrected.size() == painted.alerts.size() ? "corrected" : "applied_verification_pending";
  corrected_report["manual_correction"] = std::move(block);
  services.hook("reported");

  stage.name = correction_stage::BINDING;
  // The review is read from disk again and compared with the one the run started from, as
  // decisions may have been saved meanwhile. Only the review block is compared, so other changes
  // in the report do not stop the run.
  const Json reread = load_review(output);
  if (json_text::digest(member(reread, "residual_review")) != json_text::digest(previous_review)) {
    throw ValueError("Review changed during correction.");
  }
  // Last look at all the files involved: same pages, previous output unchanged, corrected file
  // unchanged since painting, source unchanged. Only then may the report name this version.
  check_pages(output, painted.path, services);
  assert_version(output, painted.record.source_version);
  assert_version(painted.path, painted.version);
  context.review.validate_source();
  const std::string version = document_version(painted.path);
  const Json* bound = find_member(member(member(corrected_report, "residual_review"), "binding"),
                                  "output");
  // The review block must be bound to the version of the corrected file. If it is bound to another
  // version or to none, an empty review takes its place, with the source taken from the previous
  // review.
  if (bound == nullptr || !bound->is_string() || bound->get<std::string>() != version) {
    const Json& source = member(member(previous_review, "binding"), "source");
    corrected_report["residual_review"] =
        empty_review(version, source.is_string() ? std::optional(source.get<std::string>())
                                                 : std::nullopt);
  }
  // Comes after the step above, which may replace the whole review block and would wipe out
  // anything carried into it earlier.
  carry_correction_review(corrected_report, report, version);
  {
    std::lock_guard lock(REPORT_LOCK());
    write_report(painted.path, corrected_report);
  }
  // Moved only after the write, so the caller gets exactly what was saved.
  record.preflight = std::move(corrected_report);
  return record;
}

FileVezizeionResult run_correction(const fs::path& output, const Json& report,
                                   const VisualReviewResult& result, const SourceContext& context,
                                   CorrectionStage& stage, const CorrectionServices& services) {
  // The stage is still its default, "binding", so an error here or a missing confirmation is
  // reported under that name.
  auto [record, alerts] = correction_review(output, report);
  if (!result.confirmed) throw ValueError("Correction export was not authorized.");
  Drawn drawn = checked_boxes(output, result, stage);

  const correction_geometry::CoverageMap coverage =
      correction_geometry::correction_coverage(alerts, drawn.boxes);
  // Collects the ids of alerts that the boxes do not fully cover. If a and c are covered and b is
  // not, the failure carries only b. This happens before any file is created, so there is nothing
  // to remove.
  std::vector<std::string> remaining;
  for (const auto& [id, covered] : coverage.entries()) {
    if (!covered) remaining.push_back(id);
  }
  if (!remaining.empty()) throw CorrectionFailure(correction_stage::COVERAGE, std::move(remaining));

  stage.name = correction_stage::BINDING;
  check_plan(output, report, context);
  // The rectangles from raster_paint_box are both painted and inspected, so the proof looks at
  // exactly the area that was painted.
  std::vector<ManualBox> raster;
  for (const ManualBox& box : drawn.boxes) {
    ManualBox painted = box;
    const Box r = correction_geometry::raster_paint_box(box, drawn.page_sizes.at(box.page_num));
    painted.ocr_box = {r.x0, r.y0, r.x1, r.y1};
    raster.push_back(painted);
  }
  const fs::path corrected = corrected_output_path(output, services.uuid_hex);
  // The path is recorded before the export starts, so that a file left half written by an error is
  // still found and removed.
  stage = CorrectionStage{correction_stage::EXPORT, corrected};

  const FileVezizeionResult exported =
      run_confirmed_vezizeion(record, DetectionOptions{}, NameTargets{}, {}, corrected);
  // An export can also fail by returning a record; throwing here sends that case through the same
  // cleanup as an exception.
  if (!exported.succeeded()) throw ValueError("Correction export failed.");
  services.hook("exported");

  stage.name = correction_stage::PAINT_APPLICATION;
  apply_manual_boxes(corrected, raster);
  // Painting must have touched the new file only; the previous output must still have the version
  // the review was made on.
  assert_version(output, record.source_version);
  Painted painted{record, alerts, raster.size(), Json(), corrected, document_version(corrected)};
  std::vector<VerificationOutcome> outcomes;
  // One outcome with one rectangle for each box, so the number of covered boxes can be compared
  // with raster.size() below.
  for (const ManualBox& box : raster) {
    const Box rect{box.ocr_box[0], box.ocr_box[1], box.ocr_box[2], box.ocr_box[3]};
    outcomes.push_back({ManualPaintTarget(box.page_num, {rect}, DEFAULT_DPI), {rect}, {rect},
                        DEFAULT_DPI});
  }
  services.hook("painted");

  stage.name = correction_stage::PAINT_VERIFICATION;
  const PixelCoverage proof = services.inspect(corrected, outcomes);
  // All three conditions must hold. For 3 boxes the proof needs 3 covered, 0 failed and 0 missing;
  // 2 covered boxes are refused even when no failure is counted.
  if (proof.missing_expected_parts != 0 || proof.rendered_boxes_failed != 0 ||
      proof.rendered_boxes_covered != static_cast<std::int64_t>(raster.size())) {
    throw ValueError("Manual correction paint verification failed.");
  }
  painted.paint_coverage = to_json(proof);
  return report_correction(output, report, painted, context, stage, services);
}

// Holding REPORT_LOCK: the attempt appended to the previous output's report
// as read again now. Any failure drops the record.
void record_attempt(const fs::path& output, const CorrectionFailure& failure) {
  try {
    // Read, append and write happen under one lock, so another holder of the lock cannot save a
    // report in between and have it overwritten.
    std::lock_guard lock(REPORT_LOCK());
    Json previous = load_review(output);
    Json attempt;
    attempt["stage"] = failure.stage();
    attempt["remaining_occurrence_ids"] = Json(failure.remaining());
    attempt["exception_class"] =
        failure.exception_class() ? Json(*failure.exception_class()) : Json(nullptr);
    attempt["output_version"] = member(member(member(previous, "residual_review"), "binding"),
                                       "output");
    attempt["timestamp_utc"] = record_stamps::utc_now_text();
    // The first failed attempt creates the list and later ones are added at its end. A value that
    // is not a list is left as it is: the throw skips the write.
    if (!previous.contains("correction_attempts")) previous["correction_attempts"] = Json::array();
    Json& attempts = previous["correction_attempts"];
    if (!attempts.is_array()) throw ValueError("correction attempts are not a list");
    attempts.push_back(std::move(attempt));
    write_report(output, previous);
  } catch (const std::exception&) {
    // The correction failure is what the caller must see; a report that can
    // no longer be read or written only loses the record.
  }
}

// A new file that was written but not proved painted carries values in
// clear under a name that says corrected: it goes before the failure is
// reported.
void remove_unproved(const CorrectionStage& stage) {
  if (!stage.output) return;
  // In the later stages "verification" and "binding" the painting is already proved, so the file
  // stays. Before the export the stage has no output and the function has returned above.
  if (stage.name == correction_stage::EXPORT || stage.name == correction_stage::PAINT_APPLICATION ||
      stage.name == correction_stage::PAINT_VERIFICATION) {
    // With the error_code form a failed removal does not throw, so it cannot take the place of the
    // correction's own failure.
    std::error_code ignored;
    fs::remove(*stage.output, ignored);
  }
}

}  // namespace

fs::path corrected_output_path(const fs::path& output,
                               const std::function<std::string()>& uuid_hex) {
  const fs::path folder = output.parent_path();
  const std::string stem = output.stem().string();
  for (;;) {
    // For "case.v2.pdf" and digits starting 0123456789ab the name is
    // "case.v2_corrected_0123456789.pdf". uuid_hex has to give new digits on each call, or a name
    // that is taken would be tried again without end.
    const fs::path candidate =
        folder / (stem + CORRECTED_NAME_MARK + uuid_hex().substr(0, 10) + ".pdf");
    if (!fs::exists(candidate) && !fs::exists(safety_report_path(candidate))) return candidate;
  }
}

FileVezizeionResult export_correction(const fs::path& output, const Json& report,
                                      const VisualReviewResult& result,
                                      const SourceContext& source_context,
                                      const CorrectionServices& services) {
  const CorrectionServices s = completed(services);
  CorrectionStage stage;
  // Kept outside the try block, so that cleanup and the attempt record run after the handlers have
  // ended and the failure is thrown last.
  std::optional<CorrectionFailure> failure;
  try {
    return run_correction(output, report, result, source_context, stage, s);
  } catch (const CorrectionFailure& e) {
    // A failure that already names its stage and the remaining ids is kept as it is; the handler
    // below would replace them with the current stage and an empty list.
    failure.emplace(e);
  } catch (const std::exception& e) {
    failure.emplace(stage.name, std::vector<std::string>{}, stage.output, exception_class_name(e));
  }
  remove_unproved(stage);
  record_attempt(output, *failure);
  throw *failure;
}

}  // namespace quorvel
