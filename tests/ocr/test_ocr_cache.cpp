/*
 * Checks how OCR words pass from a computation into a run's private stage and, on commit, into the
 * cache that later runs read. A run asks for words by page, resolution, languages and turn, and
 * its digest completes the key; the computation is called only if neither the run nor the cache
 * has that key. engine_calls() counts the computations started, which is how the tests tell a
 * reused reading from a new one. The last three tests put several threads on one run and one key,
 * using latches and flags to fix who computes and who waits.
 */
#include "ocr/ocr_cache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <latch>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/analysis_control.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

// Only the difference between the two digests matters here, so a repeated letter is enough.
const std::string kDigest(64, 'a');
const std::string kOtherDigest(64, 'b');

// Words that name the computation that made them.
OcrEvidence words_of(std::string text) {
  // The box is arbitrary; the tests tell readings apart by text alone.
  return OcrEvidence({fixtures::ocr_word(std::move(text), 10, 20, 30, 12)});
}

TEST(OcrCache, ARunComputesAKeyOnceAndSeesItsOwnStagedWords) {
  OcrCache cache(8);
  OcrCache::Run run(cache, kDigest);
  int computed = 0;
  auto compute = [&] {
    ++computed;
    return words_of("first");
  };
  // The first call computes and stages; the second finds the staged words and leaves compute
  // alone, so the counter stays at 1.
  const SharedOcrEvidence a = run.words(0, 200, "ell+eng", std::nullopt, compute);
  const SharedOcrEvidence b = run.words(0, 200, "ell+eng", std::nullopt, compute);
  EXPECT_EQ(computed, 1);
  EXPECT_EQ(a, b);  // one shared value
  EXPECT_EQ((*a)[0].text, "first");
  EXPECT_EQ(cache.engine_calls(), 1u);
  EXPECT_EQ(run.staged_count(), 1u);
  // Staged words are nobody else's until the run commits.
  EXPECT_EQ(cache.find({kDigest, 0, 200, "ell+eng", std::nullopt}), nullptr);
}

TEST(OcrCache, EveryPartOfTheKeyTellsPagesApart) {
  OcrCache cache(16);
  OcrCache::Run run(cache, kDigest);
  OcrCache::Run other_version(cache, kOtherDigest);
  int computed = 0;
  auto compute = [&] {
    ++computed;
    return words_of("w" + std::to_string(computed));
  };
  run.words(0, 200, "ell+eng", std::nullopt, compute);
  run.words(1, 200, "ell+eng", std::nullopt, compute);            // page
  run.words(0, 300, "ell+eng", std::nullopt, compute);            // resolution
  run.words(0, 200, "eng", std::nullopt, compute);                // languages
  other_version.words(0, 200, "ell+eng", std::nullopt, compute);  // source version
  // No turn, turn 0 and turn 1 are three different keys; an absent turn must not be folded into 0.
  run.words(0, 200, "ell+eng", 0, compute);                       // the turn told
  run.words(0, 200, "ell+eng", 1, compute);
  EXPECT_EQ(computed, 7);
  EXPECT_EQ(cache.engine_calls(), 7u);
  // Each turn keeps its own reading.
  EXPECT_EQ((*run.words(0, 200, "ell+eng", std::nullopt, compute))[0].text, "w1");
  // Turn 1 was the seventh computation, hence "w7". The count of 7 checked next shows that these
  // two lookups computed nothing.
  EXPECT_EQ((*run.words(0, 200, "ell+eng", 1, compute))[0].text, "w7");
  EXPECT_EQ(computed, 7);
}

TEST(OcrCache, CommittedWordsServeLaterRunsWithoutAComputation) {
  OcrCache cache(8);
  {
    OcrCache::Run run(cache, kDigest);
    run.words(3, 200, "ell+eng", std::nullopt, [] { return words_of("kept"); });
    run.commit();
    EXPECT_EQ(run.staged_count(), 0u);
  }
  // The run has already ended here, so the words must live in the cache and not in the run.
  ASSERT_NE(cache.find({kDigest, 3, 200, "ell+eng", std::nullopt}), nullptr);
  OcrCache::Run later(cache, kDigest);
  // Throwing makes an unwanted computation fail the test at once, instead of only showing up in a
  // count.
  const SharedOcrEvidence words = later.words(3, 200, "ell+eng", std::nullopt, []() -> OcrEvidence {
    throw std::logic_error("a committed page must not be read again");
  });
  EXPECT_EQ((*words)[0].text, "kept");
  EXPECT_EQ(cache.engine_calls(), 1u);
}

TEST(OcrCache, ARunThatEndsWithoutCommittingLeavesNothing) {
  OcrCache cache(8);
  {
    OcrCache::Run run(cache, kDigest);
    run.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("dropped"); });
  }  // the closing version check failed: no commit
  // Ending a run discards its stage; commit() is the only way its words reach the cache.
  EXPECT_EQ(cache.find({kDigest, 0, 200, "ell+eng", std::nullopt}), nullptr);
  OcrCache::Run again(cache, kDigest);
  again.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("again"); });
  EXPECT_EQ(cache.engine_calls(), 2u);
}

TEST(OcrCache, StagedWordsOfOneRunAreNotSharedWithAnother) {
  OcrCache cache(8);
  OcrCache::Run first(cache, kDigest);
  OcrCache::Run second(cache, kDigest);
  first.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("first"); });
  const SharedOcrEvidence mine =
      second.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("second"); });
  // Both runs have the same digest and key, yet the second must compute for itself, because the
  // first has not committed and its words might still be dropped.
  EXPECT_EQ((*mine)[0].text, "second");
  EXPECT_EQ(cache.engine_calls(), 2u);
}

TEST(OcrCache, OfTwoRunsCommittingOneKeyTheFirstCommitStays) {
  OcrCache cache(8);
  OcrCache::Run first(cache, kDigest);
  OcrCache::Run second(cache, kDigest);
  first.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("first"); });
  second.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("second"); });
  // The run named second commits first, so its words are the ones that stay; the later commit must
  // not replace what other runs may already have read.
  second.commit();
  first.commit();
  EXPECT_EQ((*cache.find({kDigest, 0, 200, "ell+eng", std::nullopt}))[0].text, "second");
}

TEST(OcrCache, FailuresAndCancellationsStoreNothing) {
  struct Case {
    const char* name;
    std::function<OcrEvidence()> fail;
  };
  const std::vector<Case> cases = {
      {"engine failure", []() -> OcrEvidence { throw OcrEngineError("engine failed"); }},
      {"cancellation", []() -> OcrEvidence { throw AnalysisCancelled(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OcrCache cache(8);
    OcrCache::Run run(cache, kDigest);
    EXPECT_ANY_THROW(run.words(0, 200, "ell+eng", std::nullopt, c.fail));
    // A failed computation leaves no entry behind, so the commit below is allowed and publishes
    // nothing.
    EXPECT_EQ(run.staged_count(), 0u);
    run.commit();
    EXPECT_EQ(cache.find({kDigest, 0, 200, "ell+eng", std::nullopt}), nullptr);
    // The next request computes again, and succeeds.
    const SharedOcrEvidence words =
        run.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("ok"); });
    EXPECT_EQ((*words)[0].text, "ok");
    // The failed attempt counts as an engine call too: one failure plus one success gives 2.
    EXPECT_EQ(cache.engine_calls(), 2u);
  }
}

TEST(OcrCache, TheLeastRecentlyUsedPageLeavesAFullCache) {
  OcrCache cache(2);
  OcrCache::Run run(cache, kDigest);
  for (int page = 0; page < 3; ++page) {
    run.words(page, 200, "ell+eng", std::nullopt, [&] { return words_of(std::to_string(page)); });
  }
  // Pages 0, 1 and 2 go into a cache of two, so page 0, the one used longest ago, is pushed out.
  run.commit();
  EXPECT_EQ(cache.find({kDigest, 0, 200, "ell+eng", std::nullopt}), nullptr);
  EXPECT_NE(cache.find({kDigest, 1, 200, "ell+eng", std::nullopt}), nullptr);
  EXPECT_NE(cache.find({kDigest, 2, 200, "ell+eng", std::nullopt}), nullptr);
  cache.clear();
  EXPECT_EQ(cache.find({kDigest, 2, 200, "ell+eng", std::nullopt}), nullptr);
}

TEST(OcrCache, EightThreadsAskingOneKeyShareOneComputation) {
  OcrCache cache(8);
  OcrCache::Run run(cache, kDigest);
  constexpr int kThreads = 8;
  // Releases the eight threads together, so that their requests overlap.
  std::latch start(kThreads);
  std::atomic<int> computing{0};
  std::atomic<int> most_at_once{0};
  // Sized before the threads start, so each writes only its own slot and no lock is needed; the
  // slots are read after the joins.
  std::vector<SharedOcrEvidence> results(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it while the threads run.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      results[t] = run.words(5, 200, "ell+eng", std::nullopt, [&] {
        const int now = ++computing;
        most_at_once = std::max(most_at_once.load(), now);
        // Hold the computation until every other thread has asked.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        --computing;
        return words_of("shared");
      });
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(cache.engine_calls(), 1u);
  EXPECT_EQ(most_at_once.load(), 1);
  for (const SharedOcrEvidence& r : results) EXPECT_EQ(r, results[0]);
}

TEST(OcrCache, AWaiterComputesItselfWhenTheComputationItWaitedForFails) {
  OcrCache cache(8);
  OcrCache::Run run(cache, kDigest);
  std::latch computing(1);
  std::atomic<bool> waiter_started{false};
  std::thread failing([&] {
    EXPECT_THROW(run.words(0, 200, "ell+eng", std::nullopt,
                           [&]() -> OcrEvidence {
                             computing.count_down();
                             while (!waiter_started) std::this_thread::yield();
                             std::this_thread::sleep_for(std::chrono::milliseconds(100));
                             throw AnalysisCancelled();
                           }),
                 AnalysisCancelled);
  });
  // Waits until the other thread is inside its computation, so the request below finds the key
  // taken and has to wait.
  computing.wait();
  // Must come before the request: the other computation spins on this flag, and the request would
  // wait for that computation forever.
  waiter_started = true;
  const SharedOcrEvidence words =
      run.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("second"); });
  failing.join();
  // The cancellation reaches only the caller whose computation threw it; the waiter takes over and
  // runs its own.
  EXPECT_EQ((*words)[0].text, "second");
  EXPECT_EQ(cache.engine_calls(), 2u);
}

TEST(OcrCache, AWaiterWhoseRunIsCancelledStopsWaiting) {
  OcrCache cache(8);
  OcrCache::Run run(cache, kDigest);
  std::latch computing(1);
  std::atomic<bool> release{false};
  std::thread holder([&] {
    run.words(0, 200, "ell+eng", std::nullopt, [&] {
      computing.count_down();
      while (!release) std::this_thread::yield();
      return words_of("late");
    });
  });
  computing.wait();
  CancelEvent cancel;
  cancel.set();
  auto ask_cancelled = [&] {
    // Binds the cancel event only until the lambda returns, so the holder's computation is not
    // cancelled.
    const analysis_control_detail::SlotBinding bind(&cancel);
    return run.words(0, 200, "ell+eng", std::nullopt, [] { return words_of("never"); });
  };
  // The holder is still spinning on release here, so the exception can only end the wait itself. A
  // waiter that ignored the event would hang the test.
  EXPECT_THROW(ask_cancelled(), AnalysisCancelled);
  release = true;
  holder.join();
  // Only the holder's computation counts; the cancelled request never started its own.
  EXPECT_EQ(cache.engine_calls(), 1u);
}

}  // namespace
}  // namespace quorvel
