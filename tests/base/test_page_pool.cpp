// The page pool: results in page order, the lowest page's failure, the
// caller's cancel token on every worker.
#include "base/page_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

struct Counter {
  int pages = 0;  // pages this worker did
};

TEST(PagePool, ResultsComeInPageOrderWhateverWorkerDidThem) {
  for (const int workers : {1, 2, 5}) {
    SCOPED_TRACE(workers);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    PagePool<int, Counter> pool(20, workers, 2 * workers, [&](Counter& state, int page) {
      ++state.pages;
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
      return page * page;
    });
    for (int i = 0; i < 20; ++i) {
      EXPECT_EQ(pool.take(i), i * i);
      pool.done(i);
    }
    EXPECT_LE(threads.size(), static_cast<std::size_t>(workers));
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
  }
}

// A job that fails at `early` at once, and at `late` only once `early` has
// failed ("<name> N" for the failing N); any other index is returned.
class FailsOutOfOrder {
 public:
  FailsOutOfOrder(const char* name, int early, int late)
      : name_(name), early_(early), late_(late) {}
  int operator()(int i) {
    if (i == early_) {
      {
        std::lock_guard lock(mutex_);
        early_failed_ = true;
      }
      changed_.notify_all();
      throw std::runtime_error(name_ + " " + std::to_string(i));
    }
    if (i == late_) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return early_failed_; });
      throw std::runtime_error(name_ + " " + std::to_string(i));
    }
    return i;
  }

 private:
  const std::string name_;
  const int early_;
  const int late_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool early_failed_ = false;
};

TEST(PagePool, TheLowestFailingPageIsReportedEvenWhenALaterOneFailedFirst) {
  // Page 3 fails only after page 5 has failed.
  FailsOutOfOrder job("page", 5, 3);
  PagePool<int, Counter> pool(10, 4, 8, [&](Counter&, int page) { return job(page); });
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pool.take(i), i);
    pool.done(i);
  }
  try {
    pool.take(3);
    ADD_FAILURE() << "page 3 did not fail";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "page 3");
  }
}

TEST(PagePool, AFailureStopsDispatchOnOneWorker) {
  std::set<int> started;
  {
    PagePool<int, Counter> pool(10, 1, 10, [&](Counter&, int page) {
      started.insert(page);
      if (page == 2) throw std::runtime_error("page 2");
      return page;
    });
    EXPECT_EQ(pool.take(0), 0);
    EXPECT_EQ(pool.take(1), 1);
    EXPECT_THROW(pool.take(2), std::runtime_error);
  }
  EXPECT_EQ(started, (std::set<int>{0, 1, 2}));
}

TEST(PagePool, NoPageStartsMoreThanTheWindowAheadOfTheCaller) {
  std::mutex mutex;
  int highest = -1;
  PagePool<int, Counter> pool(12, 3, 2, [&](Counter&, int page) {
    std::lock_guard lock(mutex);
    highest = std::max(highest, page);
    return page;
  });
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(pool.take(i), i);
    {
      // Pages 0 .. i - 1 are done, so page i + 1 is the furthest that can
      // have started.
      std::lock_guard lock(mutex);
      EXPECT_LE(highest, i + 1);
    }
    pool.done(i);
  }
}

TEST(PagePool, WorkersSeeTheCancelTokenOfTheThreadThatMadeThePool) {
  CancelEvent cancel;
  const analysis_control_detail::SlotBinding bound(&cancel);
  PagePool<const CancelToken*, Counter> pool(4, 2, 4,
                                             [](Counter&, int) { return bound_cancel_token(); });
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pool.take(i), &cancel);
    pool.done(i);
  }
  cancel.set();
  PagePool<int, Counter> cancelled(4, 2, 4, [](Counter&, int page) {
    check_cancelled();
    return page;
  });
  EXPECT_THROW(cancelled.take(0), AnalysisCancelled);
}

// The threads that did the pages of one pool on `crew`, checking the results.
std::set<std::thread::id> crew_pass(WorkerCrew& crew, int pages, int workers) {
  std::mutex mutex;
  std::set<std::thread::id> threads;
  PagePool<int, Counter> pool(
      pages, workers, 2 * workers,
      [&](Counter&, int page) {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        return page + 100;
      },
      &crew);
  for (int i = 0; i < pages; ++i) {
    EXPECT_EQ(pool.take(i), i + 100);
    pool.done(i);
  }
  return threads;
}

// A pass need not use every thread of the crew (one thread may take every
// page before another wakes), so what is checked is that no pass ever runs
// on more threads than the crew started for the first.
TEST(WorkerCrew, EveryPassRunsOnTheThreadsTheCrewStartedOnce) {
  WorkerCrew crew;
  std::set<std::thread::id> threads = crew_pass(crew, 30, 4);
  EXPECT_EQ(crew.size(), 4);
  for (const int workers : {2, 4}) {
    const std::set<std::thread::id> pass = crew_pass(crew, 30, workers);
    EXPECT_LE(pass.size(), static_cast<std::size_t>(workers));
    threads.insert(pass.begin(), pass.end());
  }
  EXPECT_EQ(crew.size(), 4);
  EXPECT_LE(threads.size(), 4u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

// Starts that follow at once find the threads still looking for work;
// starts after a pause find them asleep. Either way each start runs its task
// once on each thread it wants, and a start while a task runs is refused.
TEST(WorkerCrew, EachStartRunsItsTaskOnceOnEveryThreadItWants) {
  using std::chrono::microseconds;
  const microseconds asleep = 3 * WorkerCrew::kLookForNext;
  WorkerCrew crew;
  std::mutex mutex;
  std::multiset<std::thread::id> runs;
  std::size_t expected = 0;
  const std::pair<int, microseconds> starts[] = {
      {4, microseconds(0)}, {2, microseconds(0)}, {4, asleep}, {3, microseconds(0)}, {5, asleep}};
  for (const auto& [count, pause] : starts) {
    std::this_thread::sleep_for(pause);
    ASSERT_TRUE(crew.try_start(count, [&] {
      std::lock_guard lock(mutex);
      runs.insert(std::this_thread::get_id());
    }));
    crew.wait();
    expected += static_cast<std::size_t>(count);
    std::lock_guard lock(mutex);
    EXPECT_EQ(runs.size(), expected);
  }
  EXPECT_EQ(crew.size(), 5);
  EXPECT_EQ(std::set<std::thread::id>(runs.begin(), runs.end()).size(), 5u);

  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  ASSERT_TRUE(crew.try_start(2, [released] { released.wait(); }));
  EXPECT_FALSE(crew.try_start(1, [] { ADD_FAILURE() << "ran while the crew was held"; }));
  release.set_value();
  crew.wait();
}

TEST(WorkerCrew, APoolInsideAPageOfTheCrewStartsThreadsOfItsOwn) {
  WorkerCrew crew;
  PagePool<int, Counter> outer(
      4, 2, 4,
      [&](Counter&, int page) {
        // The crew is held by the outer pass: waiting for it would never end.
        PagePool<int, Counter> inner(
            3, 2, 4, [&](Counter&, int i) { return page * 10 + i; }, &crew);
        int sum = 0;
        for (int i = 0; i < 3; ++i) {
          sum += inner.take(i);
          inner.done(i);
        }
        return sum;
      },
      &crew);
  for (int page = 0; page < 4; ++page) {
    EXPECT_EQ(outer.take(page), page * 30 + 3);
    outer.done(page);
  }
}

TEST(WorkerCrew, AFailedOrCancelledPassLeavesTheCrewToTheNextPass) {
  WorkerCrew crew;
  {
    PagePool<int, Counter> failing(
        10, 3, 6,
        [](Counter&, int page) {
          if (page == 2) throw std::runtime_error("page 2");
          return page;
        },
        &crew);
    EXPECT_EQ(failing.take(0), 0);
    failing.done(0);
    EXPECT_EQ(failing.take(1), 1);
    failing.done(1);
    EXPECT_THROW(failing.take(2), std::runtime_error);
  }
  {
    CancelEvent cancel;
    cancel.set();
    const analysis_control_detail::SlotBinding bound(&cancel);
    PagePool<int, Counter> cancelled(
        4, 2, 4,
        [](Counter&, int page) {
          check_cancelled();
          return page;
        },
        &crew);
    EXPECT_THROW(cancelled.take(0), AnalysisCancelled);
  }
  EXPECT_LE(crew_pass(crew, 12, 3).size(), 3u);
}

TEST(WorkersForPages, OnePerPageUpToTheWorkers) {
  struct Case {
    int pages, workers, expected;
  };
  for (const Case& c : std::vector<Case>{{0, 15, 0},
                                         {1, 15, 1},
                                         {15, 15, 15},
                                         {16, 15, 15},
                                         {20, 15, 15},
                                         {3, 8, 3},
                                         {7, 1, 1},
                                         {-2, 4, 0}}) {
    SCOPED_TRACE(std::to_string(c.pages) + " pages on " + std::to_string(c.workers));
    EXPECT_EQ(workers_for_pages(c.pages, c.workers), c.expected);
  }
}

TEST(MapInOrder, ResultsInIndexOrderAndOneWorkerOnTheCallingThread) {
  for (const int workers : {1, 4}) {
    SCOPED_TRACE(workers);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    const std::vector<int> squares = map_in_order(12, workers, [&](int i) {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
      return i * i;
    });
    ASSERT_EQ(squares.size(), 12u);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(squares[static_cast<std::size_t>(i)], i * i);
    EXPECT_EQ(threads.count(std::this_thread::get_id()) == 1, workers == 1);
  }
  EXPECT_TRUE(map_in_order(0, 4, [](int i) { return i; }).empty());
}

TEST(MapInOrder, GivenACrewItRunsOnTheCrewsThreads) {
  WorkerCrew crew;
  std::set<std::thread::id> threads = crew_pass(crew, 20, 4);
  std::mutex mutex;
  const std::vector<int> doubled = map_in_order(
      20, 4,
      [&](int i) {
        std::lock_guard lock(mutex);
        threads.insert(std::this_thread::get_id());
        return 2 * i;
      },
      &crew);
  ASSERT_EQ(doubled.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(doubled[static_cast<std::size_t>(i)], 2 * i);
  EXPECT_EQ(crew.size(), 4);
  EXPECT_LE(threads.size(), 4u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(MapInOrder, TheLowestFailingIndexIsReported) {
  // Index 5 fails at once; index 2 fails only after 5 has failed.
  FailsOutOfOrder job("index", 5, 2);
  try {
    map_in_order(8, 4, [&](int i) { return job(i); });
    FAIL() << "no failure reached the caller";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "index 2");
  }
}

}  // namespace
}  // namespace quorvel
