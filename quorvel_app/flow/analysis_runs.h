// The worker side of the main window's two analysis runs: the messages the
// workers post, the queue that carries them to the GUI thread, and the two
// worker bodies. No GUI toolkit here: a worker computes and posts, and the
// window alone acts on what it reads.
//
// Phase 1 builds one review record per input file; phase 2 sweeps the native
// pages of every record with OCR and posts what the sweep adds. Each run has
// its own queue; the bodies run inside run_analysis_worker, which binds the
// run's token for check_cancelled and posts WorkerStopped last.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/analysis_control.h"  // WorkerStopped
#include "flow/file_review_build.h"
#include "review/file_review.h"

namespace quorvel {

// ---------------------------------------------------------------- messages

// One page report: `current` out of `total`, and the text to show.
struct AnalysisProgress {
  static constexpr std::string_view kind = "progress";
  int current = 0;
  int total = 0;
  std::string text;
};

// The end of a run's work. Phase 1 hands over its records, one per input
// path in input order; phase 2 hands over nothing.
struct AnalysisDone {
  static constexpr std::string_view kind = "done";
  std::vector<std::shared_ptr<FileReview>> reviews;
};

// Phase 1 failed: the failure's trace, the error log it was written to and
// what the user is told of it (analysis_failure_text).
struct AnalysisError {
  static constexpr std::string_view kind = "error";
  std::string trace;
  std::filesystem::path log_path;
  std::string message;
};

// What the user is told of the failure being handled while `path` was
// analysed: for a file the PDF engine cannot open, that it is not a PDF
// (no "%PDF-" in its first kilobyte), that it is protected by a password or
// that it is damaged, each naming the file; for any other failure, the
// error's own message.
std::string analysis_failure_text(const std::filesystem::path& path);

// Phase 2 could not sweep the record (logged; its findings stay as they are).
struct AugmentationFailed {
  static constexpr std::string_view kind = "failed";
  std::shared_ptr<FileReview> record;
};

// Phase 2 swept the record.
struct AugmentationComplete {
  static constexpr std::string_view kind = "augmentation_complete";
  std::shared_ptr<FileReview> record;
};

// What the sweep of the record found, to be folded into its lists.
struct AugmentationMerge {
  static constexpr std::string_view kind = "merge";
  std::shared_ptr<FileReview> record;
  SharedFindings findings;
};

using AnalysisMessage = std::variant<AnalysisProgress, AnalysisDone, AnalysisError,
                                     AugmentationFailed, AugmentationComplete, AugmentationMerge,
                                     WorkerStopped>;

// The kind text of a message ("progress", "done", ..., "worker_stopped").
std::string_view message_kind(const AnalysisMessage& message);

// An unbounded first-in first-out queue of one run's messages. One worker
// puts, the GUI thread takes; a put never waits for the taker.
class AnalysisQueue {
 public:
  void put(AnalysisMessage message);
  // The oldest message, taken off the queue; none when it is empty.
  std::optional<AnalysisMessage> try_get();
  std::size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::deque<AnalysisMessage> messages_;
};

// ---------------------------------------------------------------- phase 1

// The progress text of one page of phase 1: "Ανάλυση: ", the file's name
// (the last component of its path), " — σελίδα ", current, "/" and total.
std::string phase1_progress_text(const std::filesystem::path& path, int current, int total);

// Builds the record of one file; build_file_review in the program.
using ReviewBuilder = std::function<FileReview(
    const std::filesystem::path& path, const DetectionOptions& options,
    const NameTargets& name_targets, const std::function<void(int, int)>& progress)>;

// Phase 1's work, on the worker thread: for each path in order, a
// cancellation test, a first progress of 0 pages done once the file's pages
// are counted (none when it cannot be opened), the file's record (its page
// reports posted as progress, each after a cancellation test), and a
// cancellation test again; then one
// AnalysisDone with the records. AnalysisCancelled passes through. Any other
// failure ends the work: its trace goes to the error log under "analysis"
// and one AnalysisError, with the text of the failure of the file at work,
// is posted; the records built so far are dropped.
void run_phase1(const std::vector<std::filesystem::path>& paths, const DetectionOptions& options,
                const NameTargets& name_targets, AnalysisQueue& queue,
                const ReviewBuilder& build = build_file_review);

// ---------------------------------------------------------------- phase 2

// The progress text of one page of phase 2: "Βελτιωμένη ανάλυση: ", the
// file's name, " — σελίδα ", current, "/" and total.
std::string phase2_progress_text(const std::filesystem::path& path, int current, int total);

// One document of a phase-2 run, made on the GUI thread: the record (handed
// back in the messages, never read by the worker), its path and a copy of
// its findings as they were when the run started.
struct AugmentJob {
  std::shared_ptr<FileReview> record;
  std::filesystem::path path;
  std::vector<Finding> base_findings;
};

// The jobs of `records`, in order, each with a copy of its findings' values.
std::vector<AugmentJob> augment_jobs(const std::vector<std::shared_ptr<FileReview>>& records);

// Sweeps one document; the program's is analyze_pdf_ocr_augment with its
// default page resolution, languages, page-scan services and the shared OCR
// cache.
using AugmentSweep = std::function<AnalysisFindings<Finding>(
    const std::filesystem::path& path, const DetectionOptions& options,
    const NameTargets& name_targets, const std::vector<Finding>& base_findings,
    const std::function<void(int, int)>& progress)>;
AnalysisFindings<Finding> default_augment_sweep(const std::filesystem::path& path,
                                                const DetectionOptions& options,
                                                const NameTargets& name_targets,
                                                const std::vector<Finding>& base_findings,
                                                const std::function<void(int, int)>& progress);

// Phase 2's work, on the worker thread: for each job in order, a
// cancellation test, the sweep (its page reports posted as progress, each
// after a cancellation test) and a cancellation test again, then
// AugmentationComplete. A failure other than AnalysisCancelled is written to
// the error log under "ocr-augment", AugmentationFailed is posted and the
// work goes on with the next job. A sweep that found something or carries a
// structured region is then posted as AugmentationMerge. One AnalysisDone
// follows the last job. AnalysisCancelled passes through.
void run_phase2(const std::vector<AugmentJob>& jobs, const DetectionOptions& options,
                const NameTargets& name_targets, AnalysisQueue& queue,
                const AugmentSweep& sweep = default_augment_sweep);

// ---------------------------------------------------------------- check states

// The check states of `reviews` by occurrence key, and by value key for the
// findings without a box; a later finding with an equal key wins. Findings
// and checks are paired up to the shorter list.
SavedChecks saved_checks_of(const std::vector<std::shared_ptr<FileReview>>& reviews);

// `saved` with the check states of `review` written over it, keyed as
// saved_checks_of keys them.
SavedChecks with_checks_of(SavedChecks saved, const FileReview& review);

// The saved state of a finding: that of its occurrence key, else, for a
// finding without a box, that of its value key; none otherwise.
std::optional<bool> saved_state(const SavedChecks& saved, const Finding& finding);

// Sets each check of `review` whose finding has a saved state to that state,
// in place; the others keep theirs.
void restore_saved_checks(FileReview& review, const SavedChecks& saved);

// The head of a text, at most `max_code_points` code points of it, cut on
// a code point boundary.
std::string head_code_points(std::string_view utf8, std::size_t max_code_points);

}  // namespace quorvel
