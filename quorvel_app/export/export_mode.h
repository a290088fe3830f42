// The two ways an export runs: a quick export, or one that also re-scans the
// written copy for data that can still be read. The paint verification and
// the safety report run in both.
#pragma once

namespace quorvel::export_mode {

inline constexpr const char* QUICK = "quick";
inline constexpr const char* FULL = "full";

}  // namespace quorvel::export_mode
