#include "base/cancel_watch.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "base/analysis_control.h"

namespace quorvel {

struct CancelWatch::Entry {
  const CancelToken* token;
  int* flag;
};

namespace {

void raise_flag(int* flag) { std::atomic_ref<int>(*flag).store(1, std::memory_order_release); }

// The one watcher of the process. Its thread starts with the first watch,
// sleeps while nothing is watched and is never joined: it lives to the end
// of the process, like its state.
class Watcher {
 public:
  static Watcher& instance() {
    static Watcher* watcher = new Watcher();  // never destroyed: its thread outlives statics
    return *watcher;
  }

  void add(CancelWatch::Entry* entry) {
    std::lock_guard lock(mutex_);
    if (!started_) {
      std::thread([this] { run(); }).detach();
      started_ = true;
    }
    entries_.push_back(entry);
    wake_.notify_one();
  }

  void remove(CancelWatch::Entry* entry) {
    std::lock_guard lock(mutex_);
    std::erase(entries_, entry);
  }

 private:
  Watcher() = default;

  void run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return !entries_.empty(); });
      for (CancelWatch::Entry* entry : entries_) {
        if (entry->token->is_set()) raise_flag(entry->flag);
      }
      wake_.wait_for(lock, std::chrono::milliseconds(CANCEL_WATCH_INTERVAL_MS));
    }
  }

  std::mutex mutex_;  // guards entries_ and started_; flags are raised under it
  std::condition_variable wake_;
  std::vector<CancelWatch::Entry*> entries_;
  bool started_ = false;
};

}  // namespace

CancelWatch::CancelWatch(int& flag) {
  const CancelToken* token = bound_cancel_token();
  if (token == nullptr) return;
  if (token->is_set()) {
    raise_flag(&flag);
    return;
  }
  entry_ = std::make_unique<Entry>(Entry{token, &flag});
  Watcher::instance().add(entry_.get());
}

CancelWatch::~CancelWatch() {
  if (entry_) Watcher::instance().remove(entry_.get());
}

}  // namespace quorvel
