/*
 * Runs the analysis of a list of files in two phases and reports through a mutex-guarded queue.
 * Phase 1 builds one review per file and ends in either a single done message with all of them or
 * a single error. Phase 2 takes jobs made from those reviews, sweeps each file again and posts its
 * outcome separately, so one failed file does not stop the others. In both phases a cancellation
 * leaves as an exception, with no closing message. The last part carries the user's check marks
 * from one set of reviews to another by finding keys.
 */
#include "flow/analysis_runs.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "analysis/vezizeor_analysis.h"  // analyze_pdf_ocr_augment
#include "base/text.h"
#include "base/user_logs.h"
#include "pdf/pdf_engine.h"  // LoadError
#include "records/detector_keys.h"
#include "records/ocr_records.h"  // DEFAULT_DPI, DEFAULT_OCR_LANG

namespace quorvel {

namespace {

constexpr const char* kPhase1ErrorContext = "analysis";
constexpr const char* kPhase2ErrorContext = "ocr-augment";

// For page 3 of 12 of a.pdf, phase 1 shows "Ανάλυση: a.pdf — σελίδα 3/12".
std::string page_progress_text(std::string_view prefix, const std::filesystem::path& path,
                               int current, int total) {
  return std::string(prefix) + path.filename().string() + " — σελίδα " + std::to_string(current) +
         "/" + std::to_string(total);
}

// The trace of the error being handled, written to the error log under
// `context`; returns the trace and the log's path.
AnalysisError log_current_error(std::string_view context) {
  std::string trace = user_logs::format_trace(user_logs::current_error());
  std::filesystem::path log = user_logs::write_error_log(context, trace);
  // The message stays empty here; run_phase1 fills it in, and run_phase2 uses the call only for
  // its log entry.
  return AnalysisError{std::move(trace), std::move(log), {}};
}

// Whether the first kilobyte of the file holds a PDF header, as readers
// look for it.
bool has_pdf_header(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than the buffer, or one that did not open, makes the read fail; gcount still
  // tells how much arrived, so the search sees only real bytes.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head.find("%PDF-") != std::string::npos;
}

// The number of pages of the PDF at `path`; none when it cannot be opened
// (the analysis itself then reports why).
std::optional<int> page_total(const std::filesystem::path& path) {
  try {
    // The document is a temporary, closed again before the analysis opens the file itself.
    return pdf::Document::open(path).page_count();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// Reads the static kind of whichever alternative is held, so a type added to the variant must
// declare one to compile.
std::string_view message_kind(const AnalysisMessage& message) {
  return std::visit([](const auto& m) { return std::decay_t<decltype(m)>::kind; }, message);
}

void AnalysisQueue::put(AnalysisMessage message) {
  const std::lock_guard lock(mutex_);
  messages_.push_back(std::move(message));
}

// Does not wait: an empty queue gives nullopt at once. The emptiness test and the removal share
// one lock, so two readers cannot take the same message.
std::optional<AnalysisMessage> AnalysisQueue::try_get() {
  const std::lock_guard lock(mutex_);
  if (messages_.empty()) return std::nullopt;
  AnalysisMessage front = std::move(messages_.front());
  messages_.pop_front();
  return front;
}

// A snapshot only; another thread may change the count as soon as the lock is released.
std::size_t AnalysisQueue::size() const {
  const std::lock_guard lock(mutex_);
  return messages_.size();
}

// ---------------------------------------------------------------- phase 1

std::string phase1_progress_text(const std::filesystem::path& path, int current, int total) {
  return page_progress_text("Ανάλυση: ", path, current, total);
}

std::string analysis_failure_text(const std::filesystem::path& path) {
  const std::string name = "«" + path.filename().string() + "»";
  try {
    // Rethrows the exception being handled to sort it by type, so this function may be called only
    // from inside a catch block; with no current exception, it ends the program.
    throw;
  } catch (const pdf::LoadError& e) {
    // On failure file_size returns the largest value, not 0, so the error code has to be tested
    // after it.
    std::error_code ec;
    // A missing or unreadable file, a folder or an empty one: the engine's
    // own words say which.
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) == 0 ||
        ec) {
      return e.what();
    }
    if (!has_pdf_header(path)) return "Το αρχείο " + name + " δεν είναι αρχείο PDF.";
    // Depends on the engine's wording: without this phrase in its message, a protected file would
    // be reported as damaged.
    if (std::string_view(e.what()).find("a password is required") != std::string_view::npos) {
      return "Το αρχείο " + name +
             " προστατεύεται με κωδικό πρόσβασης. Αφαιρέστε την προστασία και δοκιμάστε ξανά.";
    }
    return "Το αρχείο " + name + " είναι κατεστραμμένο και δεν μπορεί να διαβαστεί.";
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Άγνωστο σφάλμα.";
  }
}

void run_phase1(const std::vector<std::filesystem::path>& paths, const DetectionOptions& options,
                const NameTargets& name_targets, AnalysisQueue& queue, const ReviewBuilder& build) {
  std::vector<std::shared_ptr<FileReview>> reviews;
  // Remembers the file in progress for the error text; it is still null if nothing was started.
  const std::filesystem::path* at_work = nullptr;
  try {
    for (const std::filesystem::path& path : paths) {
      at_work = &path;
      check_cancelled();
      // Checking here lets a cancellation stop a build between pages: the exception travels out
      // through the builder that called progress.
      const auto progress = [&queue, path](int current, int total) {
        check_cancelled();
        queue.put(AnalysisProgress{current, total, phase1_progress_text(path, current, total)});
      };
      // The count starts as soon as the pages are known, before the first
      // page (which may take long) is done.
      if (const std::optional<int> pages = page_total(path)) progress(0, *pages);
      reviews.push_back(std::make_shared<FileReview>(build(path, options, name_targets, progress)));
      check_cancelled();
    }
  } catch (const AnalysisCancelled&) {
    // Caught ahead of the general handler, so that a cancellation is neither logged nor shown as a
    // failure.
    throw;
  } catch (...) {
    AnalysisError error = log_current_error(kPhase1ErrorContext);
    // Both this call and the logging above read the current exception, so they must stay inside
    // the handler. Reviews already built for earlier files are dropped: the error replaces the
    // done message.
    error.message = analysis_failure_text(at_work != nullptr ? *at_work : std::filesystem::path());
    queue.put(std::move(error));
    return;
  }
  queue.put(AnalysisDone{std::move(reviews)});
}

// ---------------------------------------------------------------- phase 2

std::string phase2_progress_text(const std::filesystem::path& path, int current, int total) {
  return page_progress_text("Βελτιωμένη ανάλυση: ", path, current, total);
}

std::vector<AugmentJob> augment_jobs(const std::vector<std::shared_ptr<FileReview>>& records) {
  std::vector<AugmentJob> jobs;
  jobs.reserve(records.size());
  for (const std::shared_ptr<FileReview>& record : records) {
    // The findings are copied by value, so the sweep works on its own list. The shared record is
    // only passed along in the messages; run_phase2 does not read through it.
    AugmentJob job{record, record->path, {}};
    job.base_findings.reserve(record->findings.size());
    for (const SharedFinding& f : record->findings) job.base_findings.push_back(*f);
    jobs.push_back(std::move(job));
  }
  return jobs;
}

// Binds the default resolution and OCR language, leaving the parameters that run_phase2 passes to
// any sweep.
AnalysisFindings<Finding> default_augment_sweep(const std::filesystem::path& path,
                                                const DetectionOptions& options,
                                                const NameTargets& name_targets,
                                                const std::vector<Finding>& base_findings,
                                                const std::function<void(int, int)>& progress) {
  return analyze_pdf_ocr_augment(path, options, name_targets, base_findings, DEFAULT_DPI,
                                 DEFAULT_OCR_LANG, progress, PageScanServices{});
}

void run_phase2(const std::vector<AugmentJob>& jobs, const DetectionOptions& options,
                const NameTargets& name_targets, AnalysisQueue& queue, const AugmentSweep& sweep) {
  for (const AugmentJob& job : jobs) {
    // Holds the job by reference, which is enough because the sweep is called within the same loop
    // step.
    const auto progress = [&queue, &job](int current, int total) {
      check_cancelled();
      queue.put(AnalysisProgress{current, total, phase2_progress_text(job.path, current, total)});
    };
    AnalysisFindings<Finding> result;
    try {
      check_cancelled();
      result = sweep(job.path, options, name_targets, job.base_findings, progress);
      check_cancelled();
    } catch (const AnalysisCancelled&) {
      throw;
    } catch (...) {
      log_current_error(kPhase2ErrorContext);
      queue.put(AugmentationFailed{job.record});
      // Moves on to the next job. If A fails, B finds something and C finds nothing, the messages
      // besides progress are: failed A, complete B, merge B, complete C, done.
      continue;
    }
    queue.put(AugmentationComplete{job.record});
    // Structured regions count as a result too: a sweep with no findings but some regions still
    // sends a merge.
    if (!result.empty() || !result.structured_regions().empty()) {
      queue.put(AugmentationMerge{job.record, share_findings(result)});
    }
  }
  queue.put(AnalysisDone{});
}

// ---------------------------------------------------------------- check states

SavedChecks with_checks_of(SavedChecks saved, const FileReview& review) {
  // Pairs findings with marks by position and stops at the shorter list, so a surplus on either
  // side is ignored.
  const std::size_t n = std::min(review.findings.size(), review.checked.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Finding& f = *review.findings[i];
    const bool state = review.checked[i];
    saved.by_occurrence.insert_or_assign(occurrence_key(f), state);
    // Only findings without a box are also stored by value. When several share a value, the last
    // state wins here, while by_occurrence keeps them apart wherever their occurrence keys differ.
    if (!f.bbox) saved.by_value.insert_or_assign(finding_key(f), state);
  }
  return saved;
}

SavedChecks saved_checks_of(const std::vector<std::shared_ptr<FileReview>>& reviews) {
  SavedChecks saved;
  for (const std::shared_ptr<FileReview>& review : reviews) {
    // Later reviews overwrite earlier ones where keys coincide, so the order of the list matters.
    saved = with_checks_of(std::move(saved), *review);
  }
  return saved;
}

std::optional<bool> saved_state(const SavedChecks& saved, const Finding& finding) {
  if (const auto it = saved.by_occurrence.find(occurrence_key(finding));
      it != saved.by_occurrence.end()) {
    return it->second;
  }
  // The fallback mirrors how the marks were stored: a finding with a box does not take the state
  // of an equal value elsewhere.
  if (!finding.bbox) {
    if (const auto it = saved.by_value.find(finding_key(finding)); it != saved.by_value.end()) {
      return it->second;
    }
  }
  return std::nullopt;
}

void restore_saved_checks(FileReview& review, const SavedChecks& saved) {
  const std::size_t n = std::min(review.findings.size(), review.checked.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A finding with no saved state keeps the mark it already has, so new findings hold their
    // defaults.
    if (const std::optional<bool> state = saved_state(saved, *review.findings[i])) {
      review.checked[i] = *state;
    }
  }
}

std::string head_code_points(std::string_view utf8, std::size_t max_code_points) {
  const std::u32string points = text::to_u32(utf8);
  // Text within the limit is returned byte for byte. The cut counts code points, not bytes: "αβγ"
  // with a limit of 2 gives "αβ", four bytes, with no character split.
  if (points.size() <= max_code_points) return std::string(utf8);
  return text::to_utf8(std::u32string_view(points).substr(0, max_code_points));
}

}  // namespace quorvel
