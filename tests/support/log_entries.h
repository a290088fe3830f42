// Reading back the per-user logs in tests: the entries of a log, each the
// text after its blank line and rule of 60 "=".
#pragma once

#include <string>
#include <vector>

#include "base/platform.h"

namespace quorvel::fixtures {

inline std::string log_rule() {
  const std::string nl(platform::kLineSeparator);
  return nl + std::string(60, '=') + nl;
}

// The entries in order. Text before the first rule (which a well-formed log
// never has) comes back as an entry of its own, so that a test sees it.
inline std::vector<std::string> log_entries(const std::string& log) {
  const std::string rule = log_rule();
  std::vector<std::string> out;
  std::size_t pos = 0;
  if (log.compare(0, rule.size(), rule) != 0) {
    const std::size_t first = log.find(rule);
    out.push_back(log.substr(0, first));
    if (first == std::string::npos) return out;
    pos = first;
  }
  while (pos < log.size()) {
    const std::size_t start = pos + rule.size();
    const std::size_t next = log.find(rule, start);
    out.push_back(log.substr(start, next == std::string::npos ? std::string::npos : next - start));
    if (next == std::string::npos) break;
    pos = next;
  }
  return out;
}

}  // namespace quorvel::fixtures
