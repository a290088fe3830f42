#include "flow/document_export.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

#include "base/count_words.h"
#include "base/errors.h"
#include "base/platform.h"
#include "base/user_logs.h"
#include "flow/output_state.h"  // output_name_refusal
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "records/ocr_records.h"  // DEFAULT_DPI
#include "review/review_selection.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

FileVezizeionResult nothing_written(const FileReview& review, std::string error) {
  return FileVezizeionResult{review.path, std::nullopt, {}, std::move(error)};
}

// The names the machine found and the user confirmed, in order.
std::vector<std::string> confirmed_names(const std::vector<Finding>& confirmed) {
  std::vector<std::string> names;
  for (const Finding& f : confirmed) {
    if (f.type != FindingType::NAME) continue;
    for (const std::string_view source : CONFIRMED_NAME_SOURCES) {
      if (f.source == source) {
        names.push_back(f.text);
        break;
      }
    }
  }
  return names;
}

// "Ατελής απόκρυψη: ..." for the unresolved outcomes, statuses in code-point
// order; none when every target was painted or does not render.
std::optional<std::string> incomplete_text(const std::vector<PaintOutcome>& unresolved) {
  if (unresolved.empty()) return std::nullopt;
  std::map<std::string, int> counts;  // UTF-8 byte order is code-point order
  for (const PaintOutcome& outcome : unresolved) ++counts[std::string(to_string(outcome.status))];
  std::string detail;
  for (const auto& [status, count] : counts) {
    if (!detail.empty()) detail += ", ";
    detail += status + ": " + std::to_string(count);
  }
  return "Ατελής απόκρυψη: " +
         counted(static_cast<long long>(unresolved.size()), count_words::UNCOVERED_FINDINGS) +
         " (" + detail + ").";
}

// The export reports its place among the paint targets it resolves (a page
// may hold many); the user is shown pages: that place carried over to the
// document's pages, rounded up, once per page. A document whose pages
// cannot be counted keeps the export's own numbers.
ProgressCallback page_progress(const ProgressCallback& progress, const fs::path& path) {
  if (!progress) return progress;
  int pages = 0;
  try {
    pages = pdf::Document::open(path).page_count();
  } catch (const std::exception&) {
    return progress;
  }
  auto shown = std::make_shared<int>(0);
  return [progress, pages, shown](int current, int total) {
    if (total < 1 || current < 1 || current > total) return;
    const long long scaled = (static_cast<long long>(current) * pages + total - 1) / total;
    const int page = static_cast<int>(std::clamp<long long>(scaled, 1, pages));
    if (page <= *shown) return;
    *shown = page;
    progress(page, pages);
  };
}

void log_failed_scan() {
  user_logs::write_error_log("residual_scan", user_logs::format_trace(user_logs::current_error()));
}

}  // namespace

FileVezizeionResult run_confirmed_vezizeion(const FileReview& review,
                                            const DetectionOptions& options,
                                            const NameTargets& name_targets,
                                            const ProgressCallback& progress_callback,
                                            const std::optional<fs::path>& output_path,
                                            const ExportServices& services) {
  FileReview copy = review.deep_copy();
  try {
    const std::span<const FileReview> batch(&copy, 1);
    if (services.gate) {
      services.gate(batch, options, name_targets);
    } else {
      validate_review_batch(batch, options, name_targets);
    }
  } catch (const ReviewRequiredError& e) {
    return nothing_written(copy, e.what());
  } catch (const SourceChangedError& e) {
    return nothing_written(copy, e.what());
  } catch (const std::exception&) {
    return nothing_written(copy, EXPORT_BLOCKED_MESSAGE);
  }

  try {
    const std::vector<Finding> confirmed = copy.confirmed_findings();
    const std::vector<std::string> extra_names = confirmed_names(confirmed);
    NameTargets targets = name_targets;
    if (!extra_names.empty()) targets.merge(build_targets(extra_names));
    copy.validate_source();
    // A folder (or anything else that is no file) standing at the copy's
    // name would take the whole export and then refuse the copy.
    if (const std::optional<std::string> taken = output_state::output_name_refusal(
            output_path ? *output_path : default_output_path(copy.path))) {
      return nothing_written(copy, *taken);
    }
    const ProgressCallback by_page = page_progress(progress_callback, copy.path);
    VezizeionSummary summary =
        services.exporter
            ? services.exporter(copy.path, output_path, confirmed, options, targets, by_page)
            : vezize_confirmed_findings(copy.path, output_path, confirmed, options, targets,
                                        DEFAULT_DPI, DEFAULT_OCR_LANG, by_page);
    std::optional<std::string> error = incomplete_text(summary.unresolved());
    return FileVezizeionResult{copy.path, std::move(summary.output_path),
                               std::move(summary.findings), std::move(error),
                               std::move(summary.outcomes)};
  } catch (const std::exception& e) {
    return nothing_written(copy, e.what());
  }
}

ResidualScanOutcome maybe_scan_output(const fs::path& output_path,
                                      std::span<const Finding> confirmed_findings,
                                      const std::function<bool(int)>& confirm_scan,
                                      const std::function<void(int, int)>& progress_callback,
                                      const std::optional<DetectionOptions>& options,
                                      const ResidualScanner& scan,
                                      std::span<const PaintOutcome> paint) {
  int page_count = 0;
  try {
    page_count = get_pdf_page_count(output_path);
  } catch (const std::exception&) {
    log_failed_scan();
    return std::monostate{};
  }
  if (page_count >= RESIDUAL_SCAN_PROMPT_THRESHOLD && !confirm_scan(page_count)) {
    return ResidualScanSkipped{};
  }
  // The first page is read for a while before it reports: the scan's start
  // is shown at once, as an analysis shows its own, with no page read yet.
  if (progress_callback) progress_callback(0, page_count);
  ResidualScanArgs args;
  args.progress_callback = progress_callback;
  if (options) args.options = options;
  args.paint.assign(paint.begin(), paint.end());
  try {
    if (scan) return scan(output_path, confirmed_findings, args);
    return scan_vezizeed_pdf(output_path, confirmed_findings, args);
  } catch (const std::exception&) {
    log_failed_scan();
    return std::monostate{};
  }
}

namespace {

// The rectangle is unusable on a page of `width` x `height` points.
bool invalid_rectangle(const Box& r, double width, double height) {
  if (!std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) ||
      !std::isfinite(r.y1)) {
    return true;
  }
  if (r.x1 <= r.x0 || r.y1 <= r.y0) return true;
  if (r.x0 < 0 || r.y0 < 0) return true;
  return r.x1 > width * DEFAULT_DPI / 72 || r.y1 > height * DEFAULT_DPI / 72;
}

}  // namespace

void apply_manual_boxes(const fs::path& output_path, const std::vector<ManualBox>& boxes,
                        const ManualPageWriter& writer) {
  if (const char* fail = std::getenv(FAIL_MANUAL_ENV); fail != nullptr && *fail != '\0') {
    throw std::runtime_error(FAIL_MANUAL_MESSAGE);
  }
  std::vector<int> page_order;  // pages in the order of their first active box
  std::map<int, std::vector<Box>> by_page;
  for (const ManualBox& box : boxes) {
    if (!box.active) continue;
    auto [page, added] = by_page.try_emplace(box.page_num);
    if (added) page_order.push_back(box.page_num);
    page->second.push_back(Box{box.ocr_box[0], box.ocr_box[1], box.ocr_box[2], box.ocr_box[3]});
  }
  if (page_order.empty()) return;

  {
    const pdf::Document doc = pdf::Document::open(output_path);
    const int page_count = doc.page_count();
    for (const int p : page_order) {
      if (p < 0 || p >= page_count) throw ValueError(MANUAL_PAGE_INVALID);
      const pdf::Page page = doc.load_page(p);
      for (const Box& r : by_page.at(p)) {
        if (invalid_rectangle(r, page.width(), page.height())) {
          throw ValueError(MANUAL_GEOMETRY_INVALID);
        }
      }
    }
  }

  platform::TemporaryFolder folder(platform::folder_of(output_path), "vezize-manual-");
  const fs::path rebuilt = folder.path() / "sanitized.pdf";
  if (writer) {
    writer(output_path, rebuilt, {}, PaintColour{}, DEFAULT_DPI, by_page);
  } else {
    vezize_native_pdf(output_path, rebuilt, {}, PaintColour{}, DEFAULT_DPI, by_page);
  }
  platform::move_into_place(rebuilt, output_path);
  folder.remove();
}

}  // namespace quorvel
