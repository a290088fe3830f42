// Work on the pages of a document by several threads at once, with the
// results handed over in page order.
//
// Pages are numbered 0 to count - 1 here (a caller maps them to its own
// page list). Workers take pages in that order; page i starts only while
// fewer than `window` pages before it are still waiting to be handed over
// and done, and never beyond the first page that failed, so a failure stops
// dispatch. The caller takes the results in order (take), and says when it
// is done with each (done), which moves the window on. A page's failure
// (AnalysisCancelled included) is rethrown by take for that page; since the
// pages are taken in order, the first failure the caller sees is the lowest
// page's. Every worker binds the cancel token of the thread that made the
// pool, so a cancel stops each worker within its page. The destructor stops
// dispatch and waits for every worker.
//
// Each worker has a State of its own, made on the worker's thread (a
// document handle opened in the worker's engine context, a raster reused
// from page to page).
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/analysis_control.h"

namespace quorvel {

// How many threads work on pages when `workers` is 0 or less: one per
// processor.
inline int resolved_workers(int workers) {
  return workers > 0 ? workers
                     : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The threads a pass of `count` pages uses out of `workers` (0 or less: one
// per processor): one per page up to all of them. Pages differ in cost, so
// fewer threads in as many rounds finish later: with 20 pages on 15
// processors the 5 left over go to the threads whose first page was quick,
// where 10 threads would each read two pages one after the other.
inline int workers_for_pages(int count, int workers) {
  return std::max(0, std::min(count, resolved_workers(workers)));
}

// Threads that outlive one pool. The passes of one run, each a pool given
// the same crew, work on the crew's threads, which start once and wait
// between passes, in place of threads started and ended for every pass.
// One pass at a time: while a pass holds the crew, another pool (a pass
// inside a page's job) starts threads of its own. The destructor waits for
// the pass that holds the crew and ends every thread.
class WorkerCrew {
 public:
  // How long a thread that has done its task looks for the next start
  // before it sleeps. The passes of a run follow one another within a few
  // milliseconds, and a thread woken from sleep can take as long again to
  // run; while it looks, it yields its processor to any thread that wants it.
  static constexpr std::chrono::microseconds kLookForNext{2000};

  WorkerCrew() = default;
  ~WorkerCrew() {
    wait();
    {
      std::lock_guard lock(mutex_);
      stopping_.store(true, std::memory_order_relaxed);
      start_.store(start_.load(std::memory_order_relaxed) + kGeneration, std::memory_order_release);
    }
    start_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  WorkerCrew(const WorkerCrew&) = delete;
  WorkerCrew& operator=(const WorkerCrew&) = delete;

  // Runs `task` once on each of `count` threads of the crew, starting the
  // threads it lacks; false, and nothing run, while a pass holds the crew.
  bool try_start(int count, std::function<void()> task) {
    {
      std::lock_guard lock(mutex_);
      if (running_.load(std::memory_order_acquire) > 0) return false;
      const std::uint64_t before = start_.load(std::memory_order_relaxed);
      while (static_cast<int>(threads_.size()) < count) {
        const int index = static_cast<int>(threads_.size());
        threads_.emplace_back([this, index, before] { serve(index, before); });
      }
      task_ = std::move(task);
      running_.store(count, std::memory_order_relaxed);
      // The task and the count are published with the new generation.
      start_.store((before & kGenerationBits) + kGeneration + static_cast<std::uint32_t>(count),
                   std::memory_order_release);
    }
    start_.notify_all();
    return true;
  }

  // The threads the crew has started.
  int size() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(threads_.size());
  }

  // Waits until every thread of the last start has finished its task.
  void wait() {
    for (int left = running_.load(std::memory_order_acquire); left != 0;
         left = running_.load(std::memory_order_acquire)) {
      running_.wait(left, std::memory_order_acquire);
    }
  }

 private:
  // A start is one word: a generation, counted in the high half, and the
  // threads wanted (0 to wanted - 1) in the low half.
  static constexpr std::uint64_t kGeneration = std::uint64_t{1} << 32;
  static constexpr std::uint64_t kGenerationBits = ~(kGeneration - 1);

  void serve(int index, std::uint64_t served) {
    for (;;) {
      served = next_start(served);
      if (stopping_.load(std::memory_order_relaxed)) return;
      if (index >= static_cast<int>(served & ~kGenerationBits)) continue;
      task_();  // the task stays put until every thread of its start is done
      if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) running_.notify_all();
    }
  }

  // The first start after `served`: looked for, yielding, for a while, then
  // slept for.
  std::uint64_t next_start(std::uint64_t served) const {
    const auto until = std::chrono::steady_clock::now() + kLookForNext;
    std::uint64_t now = start_.load(std::memory_order_acquire);
    for (int n = 1; (now & kGenerationBits) == (served & kGenerationBits); ++n) {
      if (n % 8 == 0 && std::chrono::steady_clock::now() > until) {
        start_.wait(now, std::memory_order_acquire);
      } else {
        std::this_thread::yield();
      }
      now = start_.load(std::memory_order_acquire);
    }
    return now;
  }

  mutable std::mutex mutex_;  // thread starts and the task
  std::function<void()> task_;
  std::atomic<std::uint64_t> start_{0};
  std::atomic<int> running_{0};  // threads of the last start not yet done
  std::atomic<bool> stopping_{false};
  std::vector<std::thread> threads_;
};

template <class Result, class State>
class PagePool {
 public:
  using Job = std::function<Result(State&, int)>;

  // The workers are threads of `crew` when it is given and free, else
  // threads of the pool's own.
  PagePool(int count, int workers, int window, Job job, WorkerCrew* crew = nullptr)
      : count_(count),
        window_(std::max(1, window)),
        job_(std::move(job)),
        cancel_token_(bound_cancel_token()),
        window_moved_(static_cast<std::size_t>(window_)),
        waiting_(static_cast<std::size_t>(window_), 0) {
    if (crew != nullptr && workers > 0 && crew->try_start(workers, [this] { work(); })) {
      crew_ = crew;
      return;
    }
    threads_.reserve(static_cast<std::size_t>(std::max(0, workers)));
    try {
      for (int w = 0; w < workers; ++w) threads_.emplace_back([this] { work(); });
    } catch (...) {
      stop_all();
      throw;
    }
  }
  ~PagePool() { stop_all(); }
  PagePool(const PagePool&) = delete;
  PagePool& operator=(const PagePool&) = delete;

  // Waits for page `index`, the next one in order, and hands over its
  // result, or rethrows its failure.
  Result take(int index) {
    std::unique_lock lock(mutex_);
    ++caller_waiting_;
    page_finished_.wait(lock, [&] { return finished_.count(index) > 0 || index > stop_at_; });
    --caller_waiting_;
    const auto it = finished_.find(index);
    if (it == finished_.end()) throw std::logic_error("a page taken after a failed page");
    Finished page = std::move(it->second);
    finished_.erase(it);
    lock.unlock();
    if (page.failure) std::rethrow_exception(page.failure);
    return std::move(*page.result);
  }

  // The caller is done with page `index`: the window moves on by one page.
  void done(int index) {
    std::vector<std::size_t> woken;
    {
      std::lock_guard lock(mutex_);
      // The pages that the window lets start now.
      const int from = done_ + window_;
      done_ = std::max(done_, index + 1);
      const int to = std::min(done_ + window_, from + window_);
      for (int i = from; i < to; ++i) {
        if (waiting_[slot(i)] > 0) woken.push_back(slot(i));
      }
    }
    for (const std::size_t s : woken) window_moved_[s].notify_all();
  }

 private:
  struct Finished {
    std::optional<Result> result;
    std::exception_ptr failure;
  };

  std::size_t slot(int index) const { return static_cast<std::size_t>(index % window_); }

  void wake_every_slot() {
    for (std::condition_variable& c : window_moved_) c.notify_all();
  }

  void work() {
    // The caller's cancellation holds on this worker too.
    const analysis_control_detail::SlotBinding cancel(cancel_token_);
    std::optional<State> state;
    for (;;) {
      int index = 0;
      {
        std::unique_lock lock(mutex_);
        if (next_ >= count_ || next_ > stop_at_) return;
        index = next_++;
        if (index >= done_ + window_) {
          // A page waits on its slot of the window, so that a move of the
          // window wakes the page it lets start, not every waiting worker.
          ++waiting_[slot(index)];
          window_moved_[slot(index)].wait(
              lock, [&] { return index < done_ + window_ || index > stop_at_; });
          --waiting_[slot(index)];
        }
        if (index > stop_at_) return;
      }
      Finished page;
      try {
        if (!state) state.emplace();
        page.result.emplace(job_(*state, index));
      } catch (...) {
        page.result.reset();
        page.failure = std::current_exception();
      }
      // Only a waiting thread is woken: the caller for its page, the other
      // workers when a failure moves the stop.
      bool caller = false;
      bool workers = false;
      {
        std::lock_guard lock(mutex_);
        if (page.failure) stop_at_ = std::min(stop_at_, index);
        workers = page.failure != nullptr;
        caller = caller_waiting_ > 0;
        finished_.emplace(index, std::move(page));
      }
      if (caller) page_finished_.notify_all();
      if (workers) wake_every_slot();
    }
  }

  void stop_all() {
    {
      std::lock_guard lock(mutex_);
      stop_at_ = -1;
    }
    wake_every_slot();
    if (crew_ != nullptr) crew_->wait();
    for (std::thread& t : threads_) {
      if (t.joinable()) t.join();
    }
  }

  const int count_;
  const int window_;
  const Job job_;
  const CancelToken* const cancel_token_;
  std::mutex mutex_;
  std::condition_variable page_finished_;
  std::vector<std::condition_variable> window_moved_;  // one per slot of the window
  std::vector<int> waiting_;                           // workers waiting on each slot
  int next_ = 0;                                       // the next page a worker takes
  int done_ = 0;                                       // pages the caller is done with
  int stop_at_ = std::numeric_limits<int>::max();      // no page after it is started
  std::map<int, Finished> finished_;                   // finished, not yet taken
  int caller_waiting_ = 0;                             // the caller waits in take
  WorkerCrew* crew_ = nullptr;                         // the crew the workers belong to
  std::vector<std::thread> threads_;                   // or the pool's own threads
};

// job(i) for every i from 0 to count - 1, on up to `workers` threads (0 or
// less: one per processor), the results in index order; one worker, or one
// index, runs on the calling thread. As with the pool, the lowest failing
// index's error reaches the caller and the caller's cancel token holds on
// every thread.
template <class Job>
auto map_in_order(int count, int workers, const Job& job, WorkerCrew* crew = nullptr) {
  using Result = std::invoke_result_t<const Job&, int>;
  std::vector<Result> results;
  results.reserve(static_cast<std::size_t>(std::max(0, count)));
  const int threads = workers_for_pages(count, workers);
  if (threads <= 1) {
    for (int i = 0; i < count; ++i) results.push_back(job(i));
    return results;
  }
  struct NoState {};
  PagePool<Result, NoState> pool(
      count, threads, 2 * threads, [&](NoState&, int i) { return job(i); }, crew);
  for (int i = 0; i < count; ++i) {
    results.push_back(pool.take(i));
    pool.done(i);
  }
  return results;
}

}  // namespace quorvel
