/*
 * Writes a safety report as JSON beside an output file, merging in the previous report found
 * there. The existence test, read, merge and write all run under REPORT_LOCK, so two callers of
 * write_safety_report cannot lose each other's merge. When the previous bytes cannot be merged,
 * they go to platform::keep_damaged_copy before the new report is written. A failed read throws
 * before anything is replaced.
 */
#include "residual/safety_report_file.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "base/errors.h"
#include "base/json_text.h"
#include "base/platform.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

// The previous report merged into a copy of `report`; nullopt when the
// previous bytes hold nothing the merge can read. A failure that the new
// report causes on its own (its summary cannot be refreshed) propagates.
std::optional<ReportJson> merged_copy(const ReportJson& report, const std::string& bytes) {
  try {
    const ReportJson previous = json_text::parse_text(bytes);
    const ReportJson* block = json_text::find_member(previous, "residual_review");
    if (!previous.is_object() || block == nullptr || block->is_null()) return std::nullopt;
    ReportJson merged = report;
    merge_review(merged, previous);
    return merged;
  } catch (const ValueError&) {
  } catch (const KeyError&) {
  } catch (const nlohmann::ordered_json::exception&) {
  }
  // Runs on a throwaway copy just to see whether it throws; if it does, the caller stops before
  // touching the old file.
  ReportJson probe = report;
  refresh_summary(probe);
  return std::nullopt;
}

}  // namespace

fs::path safety_report_path(const fs::path& output) {
  fs::path path = output;
  // Only the last extension goes: "a.b.pdf" gives "a.b.safety.json", and "a.pdf" and "a.docx"
  // share one report.
  path.replace_extension(".safety.json");
  return path;
}

std::string read_report_bytes(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    throw fs::filesystem_error("cannot read the safety report", path,
                               std::make_error_code(std::errc::is_a_directory));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A zero errno would make an error code that means success, hence ENOENT.
    throw fs::filesystem_error("cannot read the safety report", path,
                               std::error_code(errno ? errno : ENOENT, std::generic_category()));
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    throw fs::filesystem_error("cannot read the safety report", path,
                               std::make_error_code(std::errc::io_error));
  }
  return bytes;
}

fs::path write_report(const fs::path& output, const ReportJson& report) {
  const fs::path path = safety_report_path(output);
  platform::replace_file_contents(path, json_text::report_text(report));
  return path;
}

fs::path write_safety_report(const fs::path& output, ReportJson& report) {
  std::lock_guard lock(REPORT_LOCK());
  const fs::path path = safety_report_path(output);
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as present and the read then
  // throws.
  if (!fs::exists(fs::symlink_status(path, ec))) return write_report(output, report);

  std::optional<ReportJson> merged = merged_copy(report, read_report_bytes(path));
  if (!merged) {
    platform::keep_damaged_copy(path);
    return write_report(output, report);
  }
  write_report(output, *merged);
  // The caller's report takes the merged content only once the write has succeeded.
  report = std::move(*merged);
  return path;
}

}  // namespace quorvel
