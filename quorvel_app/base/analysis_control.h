// Cooperative cancellation of analysis work.
//
// The thread that owns a run holds a cancel token and sets it to ask for a
// stop. The worker binds the token to its own thread for the duration of its
// work (analysis_scope); long loops anywhere call check_cancelled at their
// polling points, which throws AnalysisCancelled once the bound token is set.
// No thread is ever terminated and there is no global flag: each thread sees
// only its own binding, and a thread without one is never cancelled.
#pragma once

#include <atomic>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace quorvel {

// The stop of a cancelled run. It carries no message: callers tell it apart
// from real failures by its type alone.
class AnalysisCancelled : public std::runtime_error {
 public:
  AnalysisCancelled() : std::runtime_error("") {}
};

// Anything that answers whether a stop was asked for. This module only reads
// tokens; is_set must be safe to call while another thread sets the token.
class CancelToken {
 public:
  virtual ~CancelToken() = default;
  virtual bool is_set() const = 0;
};

// The usual token: one per run, set once by the owner of the run.
class CancelEvent final : public CancelToken {
 public:
  void set() { flag_.store(true, std::memory_order_release); }
  bool is_set() const override { return flag_.load(std::memory_order_acquire); }

 private:
  std::atomic<bool> flag_{false};
};

// Throws AnalysisCancelled when a token is bound on this thread and is set;
// otherwise returns at once. One thread-local read and one flag read.
void check_cancelled();

// The token bound on this thread, or nullptr.
const CancelToken* bound_cancel_token();

namespace analysis_control_detail {

// Binds `token` to this thread's slot for the life of the object and puts
// back what the slot held before when it ends, on every path.
class SlotBinding {
 public:
  explicit SlotBinding(const CancelToken* token);
  ~SlotBinding();
  SlotBinding(const SlotBinding&) = delete;
  SlotBinding& operator=(const SlotBinding&) = delete;

 private:
  const CancelToken* previous_;
};

}  // namespace analysis_control_detail

// Runs `block` with `token` bound to this thread (nullptr: nothing inside can
// be cancelled). A token that is already set stops the run before the block
// starts; when the block returns normally the token is tested once more, so
// a stop asked for after the block's last poll is still reported. The slot
// is restored on every way out; errors pass unchanged. The token must
// outlive the call.
template <class Block>
void analysis_scope(const CancelToken* token, Block&& block) {
  analysis_control_detail::SlotBinding binding(token);
  check_cancelled();
  std::forward<Block>(block)();
  check_cancelled();
}

// The message a worker posts when it ends, however it ends.
struct WorkerStopped {
  static constexpr std::string_view kind = "worker_stopped";
  bool operator==(const WorkerStopped&) const = default;
};

// Runs `work` inside analysis_scope for `token`, absorbs AnalysisCancelled,
// and then posts exactly one WorkerStopped through `messages.put`, after
// everything `work` posted. Any other error of `work` is rethrown after the
// message was posted. When posting fails, the worker's own error (if any) is
// what propagates, so it is never lost; otherwise the posting error does.
template <class Messages, class Work>
void run_analysis_worker(const CancelToken* token, Messages& messages, Work&& work) {
  std::exception_ptr failure;
  try {
    analysis_scope(token, std::forward<Work>(work));
  } catch (const AnalysisCancelled&) {
    // A cancelled run ends normally.
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    messages.put(WorkerStopped{});
  } catch (...) {
    if (failure) std::rethrow_exception(failure);
    throw;
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvel
