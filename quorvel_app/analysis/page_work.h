// The pages of an analysis pass worked on by several threads at once.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "base/analysis_control.h"
#include "base/errors.h"  // FileError
#include "base/page_pool.h"
#include "pdf/pdf_engine.h"

namespace quorvel {

// The source as the workers open it. A file of up to
// SHARED_SOURCE_LIMIT bytes is read once, on the first opening, and every
// worker's document reads those bytes in place, where each would otherwise
// read the file for itself in small pieces (its fonts, say) through the
// operating system; a larger file is opened by path. Safe to call from
// several threads.
class PageSource {
 public:
  static constexpr std::uintmax_t SHARED_SOURCE_LIMIT = 64u << 20;

  explicit PageSource(const std::filesystem::path& path) : path_(path) {}

  pdf::Document open() {
    std::call_once(read_, [this] { bytes_ = shared_bytes(path_); });
    if (bytes_) return pdf::Document::open_shared(bytes_, FileError::display_path(path_));
    return pdf::Document::open(path_);
  }

 private:
  // The file's bytes, or null when it is to be opened by path: too large,
  // empty, no regular file, or unreadable (the opening then reports why).
  static std::shared_ptr<const std::string> shared_bytes(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size == 0 || size > SHARED_SOURCE_LIMIT) return nullptr;
    std::ifstream in(path, std::ios::binary);
    auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(size), '\0');
    if (!in.read(bytes->data(), static_cast<std::streamsize>(size)) || in.peek() != EOF) {
      return nullptr;  // changed while read: the opening by path sees what it is now
    }
    return bytes;
  }

  const std::filesystem::path& path_;
  std::once_flag read_;
  std::shared_ptr<const std::string> bytes_;
};

// One worker's own document of the source, opened on first use (in the
// worker's engine context).
class PageWorker {
 public:
  explicit PageWorker(PageSource& source) : source_(source) {}
  const pdf::Document& document() {
    if (!doc_) doc_ = source_.open();
    return *doc_;
  }

 private:
  PageSource& source_;
  std::optional<pdf::Document> doc_;
};

// The pages of one pass: each page's job runs on a worker, with the caller's
// cancel token, and returns what it found; the merge gets each page's result
// on the calling thread, in the order of the pages. A failure stops dispatch
// and the lowest failing page's error reaches the caller. One worker (or one
// page) runs on the calling thread itself. The workers are one crew of
// threads for the life of the PageWork, started by its first pass, and each
// thread keeps the document it opened for the next passes of the run, so
// that the source is opened once per thread and run, not once per pass. A
// document works through the engine context of the thread that opened it
// and is only ever used by that thread, so no two threads use one context at
// once, whatever else a page's job opens.
class PageWork {
 public:
  PageWork(const std::filesystem::path& input_path, int workers)
      : source_(input_path), workers_(resolved_workers(workers)) {}
  // Each pool thread closes the document it opened, unless a closing of
  // close_documents is still on its way.
  ~PageWork() {
    close_documents();
    finish_closing();
  }
  PageWork(const PageWork&) = delete;
  PageWork& operator=(const PageWork&) = delete;

  // The workers a pass of `count` pages uses (workers_for_pages).
  int workers_for(int count) const { return workers_for_pages(count, workers_); }

  // Each pool thread closes the document it opened, all at once, while the
  // caller goes on: a run calls this after the last pass that reads pages.
  // A later pass waits for the closing and opens the documents again.
  void close_documents() {
    finish_starting();
    const int threads = crew_.size();
    if (threads > 0 && !closing_) {
      closing_ = crew_.try_start(threads, [this] { close_thread_worker(); });
    }
  }

  // Starts the threads that passes of `count` pages use, from a thread of
  // its own, while the caller goes on; the first pass waits for them. A
  // thread that cannot be started there is started by that pass.
  void start_threads(int count) {
    const int threads = workers_for(count);
    if (threads <= 1 || starter_.joinable()) return;
    starter_ = std::thread([this, threads] {
      try {
        crew_.try_start(threads, [] {});
      } catch (...) {
      }
    });
  }

  template <class Job, class Merge>
  void run(const std::vector<int>& pages, const Job& job, const Merge& merge) {
    finish_starting();
    finish_closing();
    const int count = static_cast<int>(pages.size());
    const int workers = workers_for(count);
    if (workers <= 1) {
      with_worker([&](PageWorker& worker) {
        for (const int p : pages) merge(p, job(worker, p));
      });
      return;
    }
    using Result = std::invoke_result_t<const Job&, PageWorker&, int>;
    PagePool<Result, PageWorker*> pool(
        count, workers, 2 * workers,
        [&](PageWorker*& worker, int i) {
          if (worker == nullptr) worker = &thread_worker();
          return job(*worker, pages[static_cast<std::size_t>(i)]);
        },
        &crew_);
    for (int i = 0; i < count; ++i) {
      // As on one worker, a cancel stops the run before the next page joins
      // the lists, even when its worker had already finished it.
      check_cancelled();
      merge(pages[static_cast<std::size_t>(i)], pool.take(i));
      pool.done(i);
    }
  }

  // The pool threads, for other steps of the run between its passes.
  WorkerCrew& crew() {
    finish_starting();
    finish_closing();
    return crew_;
  }

  // Runs `block` on the calling thread with the calling thread's document.
  template <class Block>
  void with_worker(const Block& block) {
    block(thread_worker());
  }

 private:
  // The calling thread's own worker for the run, made on first use.
  PageWorker& thread_worker() {
    std::lock_guard lock(mutex_);
    std::unique_ptr<PageWorker>& mine = by_thread_[std::this_thread::get_id()];
    if (!mine) mine = std::make_unique<PageWorker>(source_);
    return *mine;
  }

  // Waits for the threads of start_threads.
  void finish_starting() {
    if (!starter_.joinable()) return;
    starter_.join();
    crew_.wait();
  }

  // Waits for the threads of close_documents.
  void finish_closing() {
    if (!closing_) return;
    crew_.wait();
    closing_ = false;
  }

  void close_thread_worker() {
    std::unique_ptr<PageWorker> mine;
    {
      std::lock_guard lock(mutex_);
      const auto it = by_thread_.find(std::this_thread::get_id());
      if (it == by_thread_.end()) return;
      mine = std::move(it->second);
      by_thread_.erase(it);
    }
  }

  PageSource source_;
  const int workers_;
  std::mutex mutex_;  // guards by_thread_
  std::map<std::thread::id, std::unique_ptr<PageWorker>> by_thread_;
  bool closing_ = false;  // close_documents' threads may still run
  WorkerCrew crew_;       // the pool threads
  std::thread starter_;   // starts them ahead of the first pass
};

}  // namespace quorvel
