// The pages of an analysis pass worked on by several threads at once.
#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/analysis_control.h"
#include "base/page_pool.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

// One worker's own document of the source, opened on first use (in the
// worker's engine context).
class PageWorker {
 public:
  explicit PageWorker(const std::filesystem::path& input_path) : input_path_(input_path) {}
  const pdf::Document& document() {
    if (!doc_) doc_ = pdf::Document::open(input_path_);
    return *doc_;
  }

 private:
  const std::filesystem::path& input_path_;
  std::optional<pdf::Document> doc_;
};

// The pages of one pass: each page's job runs on a worker, with the caller's
// cancel token, and returns what it found; the merge gets each page's result
// on the calling thread, in the order of the pages. A failure stops dispatch
// and the lowest failing page's error reaches the caller. One worker (or one
// page) runs on the calling thread itself. The documents are kept for the
// next pass of the run, so that the source is opened once per worker and run,
// not once per pass: the calling thread keeps its own, and the pool's workers
// share a shelf (a worker holds one document while its pass runs). A
// document always works through the engine context of the thread that
// opened it, so a shelved document is only ever opened by a pool thread,
// which opens no other: no two threads can use one context at once.
class PageWork {
 public:
  PageWork(const std::filesystem::path& input_path, int workers)
      : input_path_(input_path), workers_(resolved_workers(workers)) {}

  // The workers a pass of `count` pages uses (workers_for_pages).
  int workers_for(int count) const { return workers_for_pages(count, workers_); }

  template <class Job, class Merge>
  void run(const std::vector<int>& pages, const Job& job, const Merge& merge) {
    const int count = static_cast<int>(pages.size());
    const int workers = workers_for(count);
    if (workers <= 1) {
      with_worker([&](PageWorker& worker) {
        for (const int p : pages) merge(p, job(worker, p));
      });
      return;
    }
    using Result = std::invoke_result_t<const Job&, PageWorker&, int>;
    PagePool<Result, std::optional<Lease>> pool(
        count, workers, 2 * workers, [&](std::optional<Lease>& worker, int i) {
          if (!worker) worker.emplace(*this);
          return job(**worker, pages[static_cast<std::size_t>(i)]);
        });
    for (int i = 0; i < count; ++i) {
      // As on one worker, a cancel stops the run before the next page joins
      // the lists, even when its worker had already finished it.
      check_cancelled();
      merge(pages[static_cast<std::size_t>(i)], pool.take(i));
      pool.done(i);
    }
  }

  // Runs `block` on the calling thread with the calling thread's document.
  template <class Block>
  void with_worker(const Block& block) {
    if (!own_) own_.emplace(input_path_);
    block(*own_);
  }

 private:
  // A pool thread's document for the length of one pass.
  class Lease {
   public:
    explicit Lease(PageWork& work) : work_(work) {
      std::lock_guard lock(work_.mutex_);
      if (work_.shelf_.empty()) {
        worker_ = std::make_unique<PageWorker>(work_.input_path_);
      } else {
        worker_ = std::move(work_.shelf_.back());
        work_.shelf_.pop_back();
      }
    }
    ~Lease() {
      std::lock_guard lock(work_.mutex_);
      work_.shelf_.push_back(std::move(worker_));
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    PageWorker& operator*() const { return *worker_; }

   private:
    PageWork& work_;
    std::unique_ptr<PageWorker> worker_;
  };

  const std::filesystem::path& input_path_;
  const int workers_;
  std::optional<PageWorker> own_;                   // the calling thread's
  std::mutex mutex_;                                // guards shelf_
  std::vector<std::unique_ptr<PageWorker>> shelf_;  // the pool threads' between passes
};

}  // namespace quorvel
