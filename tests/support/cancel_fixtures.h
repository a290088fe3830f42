// Cancel tokens for tests of cancellation inside long engine calls.
#pragma once

#include <atomic>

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

}  // namespace quorvel::fixtures
