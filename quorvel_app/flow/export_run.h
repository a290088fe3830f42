// The export of every analysed document as the main window runs it, apart
// from the window: the copy of the window's state that the export works on,
// the worker body over that copy, and the texts the export shows. The window
// side (the commands, the review windows, the working state, the queued
// calls back to the GUI thread) is QuorvelApp's, in quorvel_app_export.cpp.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/document_export.h"  // ExportServices, ResidualScanner
#include "flow/main_window_model.h"
#include "lexicons/name_matching.h"
#include "records/detector.h"
#include "records/manual_box.h"
#include "report/safety_verdict.h"   // VerifyExportOptions, ReportJson
#include "residual/residual_scan.h"  // ResidualScanOutcome
#include "review/file_review.h"
#include "review/visual_review_records.h"

namespace quorvel::export_flow {

// ---- the texts of the export
inline constexpr const char* WORKING_TEXT = "Vezize σε εξέλιξη…";
inline constexpr const char* BLOCKED_STATUS = "Η εξαγωγή αποκλείστηκε — απαιτείται έλεγχος.";
inline constexpr const char* ANALYSIS_REQUIRED_TITLE = "Απαιτείται ανάλυση";
inline constexpr const char* ANALYSIS_REQUIRED_TEXT =
    "Η εξαγωγή αποκλείστηκε: η ανάλυση λείπει, ακυρώθηκε, δεν ολοκληρώθηκε ή οι επιλογές "
    "άλλαξαν.";
inline constexpr const char* CHECK_REQUIRED_TITLE = "Απαιτείται έλεγχος";
// The gate on the GUI thread refused: the quick path's text, then the
// expert path's.
inline constexpr const char* GATE_REFUSED_SIMPLE =
    "Η εξαγωγή αποκλείστηκε. Ανοίξτε την επεξεργασία ευρημάτων και ελέγξτε την πηγή, τις "
    "περιοχές απόκρυψης και τις επιλογές.";
inline constexpr const char* GATE_REFUSED_EXPERT =
    "Η εξαγωγή αποκλείστηκε. Εγκρίνετε την απόκρυψη, επιβεβαιώστε ή απορρίψτε τα PERSON "
    "REVIEW και ελέγξτε τις επιλογές. Η πηγή και η γεωμετρία πρέπει επίσης να είναι έγκυρες.";
// The worker's gate refused.
inline constexpr const char* WORKER_REFUSED_SIMPLE =
    "Καμία εξαγωγή: ανοίξτε την επεξεργασία ευρημάτων και ελέγξτε την πηγή, τις περιοχές "
    "απόκρυψης και τις επιλογές.";
inline constexpr const char* WORKER_REFUSED_EXPERT =
    "Καμία εξαγωγή: μη έγκυρη πηγή, γεωμετρία ή PERSON REVIEW.";
// The text shown when a gate refuses with `message` (the gate on the GUI
// thread, or the worker's when `worker`): a message that names the findings
// without a place as it is, since it says which finding stops the export and
// what to do; any other refusal as the path's own text above.
std::string gate_refusal_text(std::string_view message, bool simple_mode, bool worker);
inline constexpr const char* MANUAL_FAILURE_TITLE = "Σφάλμα χειροκίνητων αλλαγών";
inline constexpr const char* REPORT_NOT_SAVED =
    "Safety report could not be saved. Export is not fully verified.";
// The warning of an export whose typed words could not be saved.
inline constexpr const char* WORDS_NOT_SAVED =
    "Δεν ήταν δυνατή η αποθήκευση των λέξεων στη μόνιμη λίστα.";

// The label of document `index` (0-based) of `total` in the progress texts:
// its file name alone when it is the only one, else "αρχείο i/n: " and the
// file name.
std::string progress_prefix(const std::filesystem::path& input, int index, int total);
// "Vezize: " + prefix + " — σελίδα " + current + "/" + total.
std::string export_progress_text(const std::string& prefix, int current, int total);
// "Επαλήθευση αρχείου σε εξέλιξη… — " + prefix + " — σελίδα " + current +
// "/" + total.
std::string scan_progress_text(const std::string& prefix, int current, int total);

// One document whose manual boxes could not be painted: the output's file
// name and the error's text.
using ManualFailure = std::pair<std::string, std::string>;
// The text of the box that names every document whose manual boxes are
// missing from its output (the errors' own texts are not shown).
std::string manual_failures_text(std::span<const ManualFailure> failures);

// Writes the three keys of a report that could not be saved, in order.
void mark_report_unsaved(ReportJson& report);

// ---- the worker

// What the worker reads, taken whole on the GUI thread before it starts.
struct ExportSnapshot {
  DetectionOptions options;
  NameTargets name_targets;
  // The analysis inputs of the analysis being exported.
  AnalysisInputs analysis_state;
  // Deep copies of the window's records (selections cloned, serials new).
  std::vector<FileReview> reviews;
  // The page-image review that started the export; only its manual boxes
  // are read.
  std::shared_ptr<const visual_review::VisualReviewResult> review_result;
  bool simple_mode = false;
  bool full_verification = true;
};

// What the worker reports while it runs, called on its own thread.
struct ExportCallbacks {
  // After each step of the export or of the residual scan, with its numbers
  // and the text to show.
  std::function<void(int current, int total, const std::string& text)> progress;
  // The question before the residual scan of a long output (expert path
  // only): true runs the scan. Empty: the scan runs.
  std::function<bool(int page_count)> confirm_scan;
  // When the worker's gate refuses, with the refusal's text and the form of
  // it that a log may keep (the same text when it quotes no value of the
  // document), before run_export returns none. Empty: nothing is told.
  std::function<void(const std::string& message, const std::string& log_text)> refused;
};

// The services of one document's steps; each empty one is the real
// operation.
struct ExportSeams {
  // The batch gate, before anything is written.
  std::function<void(std::span<const FileReview>, const std::optional<DetectionOptions>&,
                     const std::optional<NameTargets>&)>
      gate;
  // Runs first on the worker, before the gate.
  std::function<void()> before_gate;
  // The export of one document (its own gate and writer).
  ExportServices export_services;
  std::function<void(const std::filesystem::path&, const std::vector<ManualBox>&)> paint_manual;
  ResidualScanner scan;
  std::function<ReportJson(const std::filesystem::path& source,
                           const std::filesystem::path& output, const std::vector<Finding>& selected,
                           const std::vector<PaintOutcome>& outcomes, const VerifyExportOptions&)>
      verify;
  std::function<void(const std::filesystem::path& output, ReportJson& report)> write_report;
};

// What one export produced.
struct ExportRun {
  // One per document, in order, each with its safety report.
  std::vector<FileVezizeionResult> results;
  // Per document whose manual paint pass failed, in order.
  std::vector<ManualFailure> manual_failures;
  // Output path to its residual outcome, for the documents whose export
  // succeeded; no value where the scan failed.
  std::map<std::filesystem::path, ResidualScanOutcome> residual_results;
};

// The worker body: the gate again over the copied records (the sources may
// have changed since the GUI thread's check) and then, document by
// document in order, the export, the manual boxes of that document, the
// residual scan or its skip, the safety report and its write. Returns none,
// having written nothing, when the gate refuses. A document whose export
// wrote no copy keeps its failed result, with its error's text and no
// report, and no report is written for it. A document whose later steps
// raise becomes a failed result carrying the error's text and a report with
// the unsaved-report keys; the documents after it are still exported.
std::optional<ExportRun> run_export(const ExportSnapshot& snapshot,
                                    const ExportCallbacks& callbacks,
                                    const ExportSeams& seams = {});

}  // namespace quorvel::export_flow
