// The safety report file beside a written output: its path, the atomic
// writer and the full write cycle that merges the report already there.
#pragma once

#include <filesystem>
#include <string>

#include "residual/residual_review.h"

namespace quorvel {

// The output's path with its last extension replaced by ".safety.json"
// ("a.b.pdf" gives "a.b.safety.json"; a name without one gets it appended).
std::filesystem::path safety_report_path(const std::filesystem::path& output);

// The bytes of a report file. Throws std::filesystem::filesystem_error when
// it cannot be read (missing, a folder, access denied).
std::string read_report_bytes(const std::filesystem::path& path);

// Writes `report` as report text over the report path of `output`, through
// a temporary file in the same folder that replaces it in one rename and is
// gone afterwards, success or failure. Takes no lock: callers hold
// REPORT_LOCK() around their read, change and write. Returns the report
// path. A failure leaves the previous file as it was.
std::filesystem::path write_report(const std::filesystem::path& output, const ReportJson& report);

// Holding REPORT_LOCK(): reads the report beside `output` when there is one,
// merges its review block into a copy of `report` (merge_review), writes the
// copy and then assigns it to `report`; returns the report path. A previous
// file that cannot be merged (not JSON, not an object, without a review
// block, or with a block the merge cannot read) is first copied aside
// (platform::keep_damaged_copy) and `report` written unmerged. Errors of
// reading, copying and writing propagate, and nothing is written then.
std::filesystem::path write_safety_report(const std::filesystem::path& output, ReportJson& report);

}  // namespace quorvel
