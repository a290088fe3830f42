// The verdict on a written output and the safety report it builds; the
// report file itself is residual/safety_report_file.h. Also the detection preset
// recommended for preparing documents for AI tools.
//
// verify_export re-checks, from the source and output files and the
// export's own records, that every selected occurrence was painted or
// provably needs no paint, that the person-review decisions agree with the
// export, that every painted box is dark in the rendered output, that the
// source did not change, that the output has the raster-only structure and
// the source's page count, and what the residual scan of the written copy
// found. Each problem is a reason: FAIL with at least one failure, WARNING
// with warnings only, PASS otherwise. The report holds counts, status words,
// pages, categories and opaque ids, never a text that was found or the
// message of an error that a check raised. It keeps no state and takes no
// lock; it runs on worker threads, one output at a time.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/structured_review.h"  // AnalysisFindings, StructuredRegion, RegionCount
#include "export/vezizeor.h"             // PaintOutcome
#include "pdf/pdf_classify.h"            // SourceAnalysis
#include "records/detector.h"
#include "residual/residual_review.h"  // ReportJson
#include "residual/residual_scan.h"    // ResidualScanOutcome
#include "review/file_review.h"        // FileReview

namespace quorvel {

class ReviewSelection;
enum class PersonState;

// The export verdict, in declaration order; each value's text is its name.
enum class PreflightStatus { PASS, WARNING, FAIL };

std::string_view to_string(PreflightStatus status);

// The preset recommended for AI tools: every direct identifier, personal
// number and contact switch on; dates, money, company names, postal codes,
// registry numbers, stamps and the every-number catch-all off. Every switch
// is set explicitly, so the options' own defaults play no part, and a switch
// added later stays off until it joins the preset.
DetectionOptions prepare_for_ai_options();

// The reasons of the verdict, failures and warnings, exactly as reported.
namespace preflight_reasons {
inline constexpr const char* AUTHORIZED_NOT_PAINTED =
    "Authorized vezizeion occurrences were not painted";
inline constexpr const char* PERSON_REVIEW =
    "PERSON REVIEW is unresolved, unbound, or disagrees with export selection";
inline constexpr const char* RENDERED_COVERAGE_FAILED = "Rendered paint-box coverage failed";
inline constexpr const char* EXPECTED_PARTS_FAILED =
    "Expected occurrence paint-part coverage failed";
inline constexpr const char* RENDERED_COVERAGE_UNVERIFIED =
    "Rendered paint-box coverage could not be verified";
inline constexpr const char* STRUCTURED_VERSION =
    "Structured review evidence does not match the source version";
inline constexpr const char* NOT_PAINTED = "Selected occurrences were not painted";
inline constexpr const char* MANUAL = "Manual vezizeion could not be verified";
inline constexpr const char* OCR_FAILED = "OCR safety pass failed";
inline constexpr const char* SOURCE_VERSION = "Source version changed or could not be verified";
inline constexpr const char* HIDDEN_DATA = "Hidden-data or output verification failed";
inline constexpr const char* OUTPUT_CHANGED = "Output changed after residual verification";
inline constexpr const char* RESIDUAL_ALERTS = "Unresolved residual alerts require manual review";
inline constexpr const char* RESIDUAL_MISSING =
    "Residual output verification failed or was not completed";
inline constexpr const char* STRUCTURED_REGIONS =
    "Unresolved structured regions require manual review";
inline constexpr const char* OCR_UNVERIFIED = "OCR safety coverage not verified";
inline constexpr const char* SOURCE_UNVERIFIED = "Source version not verified";
inline constexpr const char* RESIDUAL_UNBOUND =
    "Residual verification not bound to output version";
inline constexpr const char* RESIDUAL_SKIPPED = "Residual verification coverage incomplete";
inline constexpr const char* UNREAD_INK =
    "Ink on scanned output pages could not be read and requires manual review";

// The reasons that make a verdict WARNING; every other reason is a failure.
inline constexpr std::array<const char*, 6> WARNINGS = {
    STRUCTURED_REGIONS, OCR_UNVERIFIED,   SOURCE_UNVERIFIED,
    RESIDUAL_UNBOUND,   RESIDUAL_SKIPPED, UNREAD_INK};
}  // namespace preflight_reasons

// The services the verdict calls. A default-constructed set calls the real
// ones; tests replace single members. Each is called where verify_export's
// step needs it and nowhere else.
struct VerdictServices {
  std::function<ReportJson(const ReviewSelection&, const FileReview&)> audit;
  std::function<PersonState(const ReviewSelection&, const FileReview&, const Finding&)>
      person_state;
  std::function<void(const FileReview&)> validate_person_review;
  // With its default options.
  std::function<void(const FileReview&)> validate_person_geometry;
  std::function<std::vector<StructuredRegion>(std::span<const StructuredRegion>)> merge_regions;
  std::function<std::vector<RegionCount>(std::span<const StructuredRegion>)> aggregate;
  std::function<bool(const PaintOutcome&, const Finding&)> outcome_covers_finding;
  // The rendered-box inspection of `output` as its report map, with the
  // selection as the expected findings.
  std::function<ReportJson(const std::filesystem::path& output, const std::vector<PaintOutcome>&,
                           const std::vector<Finding>& expected)>
      inspect_boxes;
  std::function<void(const std::filesystem::path&, const std::optional<std::string>&)>
      assert_version;
  std::function<int(const std::filesystem::path&)> verify_sanitized;
  // The source analysis with no expected version.
  std::function<std::shared_ptr<const SourceAnalysis>(const std::filesystem::path&)>
      source_analysis;
  // The adjudication of the residual hits: (source, output, scan, selection,
  // outcomes, known findings) -> evidence map.
  std::function<ReportJson(const std::filesystem::path& source,
                           const std::filesystem::path& output, const ResidualScanResult&,
                           const std::vector<Finding>& selected, const std::vector<PaintOutcome>&,
                           const std::vector<Finding>& known_findings)>
      assess_residuals;
  std::function<ReportJson(const ResidualScanOutcome&, const ReportJson&,
                           const std::optional<std::string>&)>
      make_review;
  std::function<void(ReportJson&)> refresh_summary;

  VerdictServices();
};

// The keyword parameters of verify_export.
struct VerifyExportOptions {
  // The source version the review was made on; without it the source is
  // not checked (a warning) and nothing counts as non-rendering.
  std::optional<std::string> source_version;
  // Phase-2 OCR status: "completed", "failed" or another word.
  std::string augmentation_status = AUGMENTATION_NOT_VERIFIED;
  // The residual scan of the output: a result, the skip marker, or none when
  // no scan result exists.
  ResidualScanOutcome residual;
  // False when the export reported an error or its manual-box pass failed.
  bool manual_ok = true;
  // Every finding of the analysis, checked or not, with its structured
  // regions; without it the selection stands in.
  std::optional<AnalysisFindings<Finding>> detected_findings;
  int manual_selected = 0;
  int manual_painted = 0;
  // The document's selection; none means a new, empty one.
  std::shared_ptr<ReviewSelection> review_selection;
};

// The findings of the review view that the user chose to leave unpainted:
// unticked one by one, or by a bulk untick that no later choice undid, or
// dismissed as no person. A finding that merely starts unticked (a REVIEW
// value nobody decided on) is not among them.
std::vector<Finding> kept_by_review(const FileReview& view, const ReviewSelection& selection);

// The findings the residual scan of the record's output looks for as known
// values: every finding of the record, ticked or not, but those the user
// chose to keep readable (kept_by_review), whose readings are no residue.
std::vector<Finding> residual_scan_findings(const FileReview& review);

// The safety report of `output` (a new map the caller owns; nothing is
// written). Checks whose service fails become reasons and status words;
// errors while reading the selection, computing keys, merging regions,
// auditing the selection, reading person states, counting or building the
// residual-review block propagate, and then no report is returned. Only
// std::exception is caught.
ReportJson verify_export(const std::filesystem::path& source, const std::filesystem::path& output,
                         const AnalysisFindings<Finding>& selected,
                         const std::vector<PaintOutcome>& outcomes,
                         const VerifyExportOptions& options = {},
                         const VerdictServices& services = {});
// A plain selection carries no structured regions.
ReportJson verify_export(const std::filesystem::path& source, const std::filesystem::path& output,
                         const std::vector<Finding>& selected,
                         const std::vector<PaintOutcome>& outcomes,
                         const VerifyExportOptions& options = {},
                         const VerdictServices& services = {});

}  // namespace quorvel
