// The export of every analysed document as the main window runs it, apart
// from the window: the progress and failure texts and the worker body over
// the window's snapshot (export_run.h). The window's commands that lead to it
// are QuorvelApp's, in gui/quorvel_app_export.cpp.
#include "flow/export_run.h"

#include <algorithm>
#include <exception>
#include <future>
#include <mutex>
#include <string_view>
#include <utility>

#include "base/errors.h"
#include "base/user_logs.h"
#include "export/export_mode.h"
#include "flow/output_state.h"            // verification_options_map
#include "residual/safety_report_file.h"  // write_safety_report
#include "review/review_selection.h"      // validate_review_batch

namespace quorvel::export_flow {

namespace fs = std::filesystem;

namespace {

std::string file_name(const fs::path& path) { return path.filename().string(); }

std::string page_suffix(const std::string& prefix, int current, int total) {
  return prefix + " — σελίδα " + std::to_string(current) + "/" + std::to_string(total);
}

std::vector<Finding> all_findings(const FileReview& review) {
  std::vector<Finding> findings;
  findings.reserve(review.findings.size());
  for (const auto& finding : review.findings) findings.push_back(*finding);
  return findings;
}

// The manual boxes drawn on document `index`, active or not, in order.
std::vector<ManualBox> manual_for_file(const visual_review::VisualReviewResult* review_result,
                                       int index) {
  std::vector<ManualBox> boxes;
  if (review_result == nullptr) return boxes;
  for (const ManualBox& box : review_result->manual_additions) {
    if (box.review_idx == index) boxes.push_back(box);
  }
  return boxes;
}

bool names_output(std::span<const ManualFailure> failures, const fs::path& output) {
  const std::string name = file_name(output);
  for (const ManualFailure& failure : failures) {
    if (failure.first == name) return true;
  }
  return false;
}

std::string error_text(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

std::string progress_prefix(const fs::path& input, int index, int total) {
  if (total == 1) return file_name(input);
  return "αρχείο " + std::to_string(index + 1) + "/" + std::to_string(total) + ": " +
         file_name(input);
}

std::string export_progress_text(const std::string& prefix, int current, int total) {
  return "Vezize: " + page_suffix(prefix, current, total);
}

std::string scan_progress_text(const std::string& prefix, int current, int total) {
  return "Επαλήθευση αρχείου σε εξέλιξη… — " + page_suffix(prefix, current, total);
}

std::string manual_failures_text(std::span<const ManualFailure> failures) {
  std::vector<std::string> lines{"⚠ ΠΡΟΣΟΧΗ: Οι χειροκίνητες διορθώσεις ΔΕΝ αποθηκεύτηκαν!\n"};
  for (const ManualFailure& failure : failures) {
    lines.push_back("• Το αρχείο  " + failure.first +
                    "  ΔΕΝ περιέχει τις χειροκίνητες\n  αλλαγές σου. Οι αλλαγές δεν "
                    "επαληθεύτηκαν.");
  }
  lines.push_back(
      "\nΕλέγξτε ότι το αρχείο δεν είναι ανοιχτό σε άλλο\nπρόγραμμα και επαναλάβετε το "
      "Export.");
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += "\n";
    text += lines[i];
  }
  return text;
}

void mark_report_unsaved(ReportJson& report) {
  report["preflight_status"] = "FAIL";
  report["message"] = REPORT_NOT_SAVED;
  report["verification_error"] = true;
}

std::string gate_refusal_text(std::string_view message, bool simple_mode, bool worker) {
  if (review_messages::names_missing_geometry(message)) return std::string(message);
  if (worker) return simple_mode ? WORKER_REFUSED_SIMPLE : WORKER_REFUSED_EXPERT;
  return simple_mode ? GATE_REFUSED_SIMPLE : GATE_REFUSED_EXPERT;
}

std::optional<ExportRun> run_export(const ExportSnapshot& snapshot,
                                    const ExportCallbacks& callbacks, const ExportSeams& seams) {
  if (seams.before_gate) seams.before_gate();
  try {
    if (seams.gate) {
      seams.gate(snapshot.reviews, snapshot.options, snapshot.name_targets);
    } else {
      validate_review_batch(snapshot.reviews, snapshot.options, snapshot.name_targets);
    }
  } catch (const std::exception& e) {
    if (callbacks.refused) callbacks.refused(e.what(), loggable_what(e));
    return std::nullopt;
  } catch (...) {
    if (callbacks.refused) callbacks.refused("", "");
    return std::nullopt;
  }

  ExportRun run;
  const int total_files = static_cast<int>(snapshot.reviews.size());
  for (int i = 0; i < total_files; ++i) {
    const FileReview& review = snapshot.reviews[i];
    const std::string prefix = progress_prefix(review.path, i, total_files);
    const auto progress = [&callbacks, prefix](int current, int total) {
      if (callbacks.progress) callbacks.progress(current, total, export_progress_text(prefix, current, total));
    };
    const auto scan_progress = [&callbacks, prefix](int current, int total) {
      if (callbacks.progress) callbacks.progress(current, total, scan_progress_text(prefix, current, total));
    };

    FileVezizeionResult result{review.path, std::nullopt, {}, std::nullopt};
    try {
      result = run_confirmed_vezizeion(review, snapshot.options, snapshot.name_targets, progress,
                                       std::nullopt, seams.export_services);
      if (!result.output_path) {
        // Nothing was written: there is no copy to verify, and a report
        // beside the copy's name would describe a file that is not there
        // (or replace the report of an earlier copy that is).
        run.results.push_back(std::move(result));
        continue;
      }

      int manual_selected = 0;
      int manual_painted = 0;
      if (result.succeeded()) {
        const std::vector<ManualBox> boxes = manual_for_file(snapshot.review_result.get(), i);
        if (!boxes.empty()) {
          for (const ManualBox& box : boxes) manual_selected += box.active ? 1 : 0;
          try {
            if (seams.paint_manual) {
              seams.paint_manual(*result.output_path, boxes);
            } else {
              apply_manual_boxes(*result.output_path, boxes);
            }
            manual_painted = manual_selected;
          } catch (const std::exception& e) {
            run.manual_failures.emplace_back(file_name(*result.output_path), e.what());
          }
        }
        if (!snapshot.full_verification) {
          run.residual_results[*result.output_path] = ResidualScanSkipped{};
        } else {
          const bool simple = snapshot.simple_mode;
          const std::function<bool(int)> confirm = [simple, &callbacks](int pages) {
            if (simple || !callbacks.confirm_scan) return true;
            return callbacks.confirm_scan(pages);
          };
          run.residual_results[*result.output_path] =
              maybe_scan_output(*result.output_path, residual_scan_findings(review), confirm,
                                scan_progress, snapshot.options, seams.scan, result.outcomes);
        }
      }

      const fs::path report_output = *result.output_path;
      const bool manual_ok =
          !result.error.has_value() && !names_output(run.manual_failures, report_output);

      VerifyExportOptions verify;
      verify.source_version = review.source_version;
      verify.augmentation_status = review.augmentation_status;
      if (const auto entry = run.residual_results.find(*result.output_path);
          entry != run.residual_results.end()) {
        verify.residual = entry->second;
      }
      verify.detected_findings = AnalysisFindings<Finding>(all_findings(review),
                                                           review.findings.structured_regions());
      verify.manual_selected = manual_selected;
      verify.manual_painted = manual_painted;
      verify.review_selection = review.selection;
      verify.manual_ok = manual_ok;
      const std::vector<Finding> selected = review.confirmed_findings();
      ReportJson report =
          seams.verify
              ? seams.verify(review.path, report_output, selected, result.outcomes, verify)
              : verify_export(review.path, report_output, selected, result.outcomes, verify);
      report["export_mode"] = snapshot.full_verification ? export_mode::FULL : export_mode::QUICK;
      report["verification_options"] = output_state::verification_options_map(snapshot.options);
      try {
        if (seams.write_report) {
          seams.write_report(report_output, report);
        } else {
          write_safety_report(report_output, report);
        }
      } catch (const std::exception&) {
        mark_report_unsaved(report);
      }
      result.preflight = std::move(report);
    } catch (...) {
      // Whatever the steps left unfinished, this document failed: its
      // result says why, and its report says it is not verified.
      result.error = error_text(std::current_exception());
      result.findings.clear();
      ReportJson report = ReportJson::object();
      mark_report_unsaved(report);
      result.preflight = std::move(report);
    }
    run.results.push_back(std::move(result));
  }
  return run;
}

}  // namespace quorvel::export_flow
