// Cancel tokens and slow pages for tests of cancellation inside long engine
// calls.
#pragma once

#include <atomic>
#include <filesystem>

#include "base/analysis_control.h"

namespace quorvel::fixtures {

// A token that answers "set" from its `set_at`-th question on, and counts
// the questions: a stop asked for while the engine is already at work,
// without a second thread and without timing.
class SetAfterQueries final : public CancelToken {
 public:
  explicit SetAfterQueries(int set_at) : set_at_(set_at) {}
  bool is_set() const override { return ++queries_ >= set_at_; }
  int queries() const { return queries_.load(); }

 private:
  const int set_at_;
  mutable std::atomic<int> queries_{0};
};

// A US Letter page that fills `forms` x 10 000 tiny squares (one form
// XObject of 10 000 paths drawn `forms` times) under a line of Greek text,
// "Κείμενο της σελίδας": 300 forms keep the engine busy for seconds.
std::filesystem::path slow_paths_pdf(const std::filesystem::path& path, int forms);

}  // namespace quorvel::fixtures
