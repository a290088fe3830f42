/*
 * Checks cooperative cancellation. analysis_scope binds a CancelEvent to the calling thread while
 * a block runs, check_cancelled polls the bound token and throws AnalysisCancelled, and
 * run_analysis_worker runs work under such a token and then posts a stop message to a channel. The
 * scope tests read the slot through bound_cancel_token, because a token left behind would cancel
 * later work on the same thread. The worker tests post to a Recorder, which keeps the order, or to
 * a BrokenChannel, which throws and so shows which error wins. The threaded tests order their
 * steps with latches, so their results do not rest on timing.
 */
#include "base/analysis_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

// A message channel that records what was posted, in order.
struct Recorder {
  // Guards items, since the last test has several workers posting to one Recorder. Tests that read
  // items directly do so only when the work ran on their own thread.
  std::mutex mutex;
  std::vector<std::string> items;
  void put(const std::string& kind) {
    std::lock_guard lock(mutex);
    items.push_back(kind);
  }
  // Takes no lock here: the string overload does, and std::mutex is not recursive, so locking
  // twice on one thread must not happen.
  void put(WorkerStopped stopped) { put(std::string(stopped.kind)); }
  long stops() {
    std::lock_guard lock(mutex);
    return std::count(items.begin(), items.end(), "worker_stopped");
  }
};

// A channel whose every post fails.
struct BrokenChannel {
  // Raised before the throw, so a failed post counts too. A plain int is enough because each
  // channel serves one run on the test's own thread.
  int attempts = 0;
  void put(WorkerStopped) {
    ++attempts;
    throw std::runtime_error("channel closed");
  }
};

// The event is set but bound nowhere, which shows that polling looks only at the thread's slot and
// that an empty slot means carry on.
TEST(CheckCancelled, WithoutAScopeNothingIsCancelled) {
  CancelEvent somewhere;
  somewhere.set();
  EXPECT_EQ(bound_cancel_token(), nullptr);
  EXPECT_NO_THROW(check_cancelled());
}

TEST(AnalysisScope, PollsTheBoundTokenAndRestoresTheSlot) {
  CancelEvent token;
  bool reached_end = false;
  EXPECT_THROW(analysis_scope(&token,
                              [&] {
                                EXPECT_EQ(bound_cancel_token(), &token);
                                EXPECT_NO_THROW(check_cancelled());  // bound, not set
                                token.set();
                                // The second poll throws out of the block, so the next line is not
                                // reached; the first poll passed because the token was not yet
                                // set.
                                check_cancelled();
                                reached_end = true;
                              }),
               AnalysisCancelled);
  EXPECT_FALSE(reached_end);
  EXPECT_EQ(bound_cancel_token(), nullptr);
  EXPECT_NO_THROW(check_cancelled());
}

TEST(AnalysisScope, AnalysisCancelledCarriesNoMessage) {
  CancelEvent token;
  token.set();
  try {
    // The block is empty and polls nothing, so the exception can only come from the scope's own
    // test of the token.
    analysis_scope(&token, [] {});
    FAIL() << "a set token must stop the scope";
  } catch (const AnalysisCancelled& e) {
    EXPECT_STREQ(e.what(), "");
  }
}

TEST(AnalysisScope, StopAfterTheLastPollIsReportedAtTheExit) {
  CancelEvent token;
  bool block_finished = false;
  EXPECT_THROW(analysis_scope(&token,
                              [&] {
                                // No poll follows, so the block runs to its end and only the test
                                // at the scope's exit can report the stop.
                                token.set();
                                block_finished = true;
                              }),
               AnalysisCancelled);
  EXPECT_TRUE(block_finished);
  EXPECT_EQ(bound_cancel_token(), nullptr);
}

TEST(AnalysisScope, AnErrorOfTheBlockPassesUnchangedAndSkipsTheExitTest) {
  CancelEvent token;
  EXPECT_THROW(analysis_scope(&token,
                              [&] {
                                token.set();  // would cancel at the exit test
                                throw std::logic_error("bad page");
                              }),
               std::logic_error);
  // The slot is emptied on the way out of a foreign exception as well, not only after a normal end
  // or a cancellation.
  EXPECT_EQ(bound_cancel_token(), nullptr);
}

TEST(AnalysisScope, NestedScopesRestoreTheOuterToken) {
  CancelEvent outer;
  CancelEvent inner;
  EXPECT_THROW(
      analysis_scope(&outer,
                     [&] {
                       // The inner scope ends normally although outer is set inside it, because
                       // its exit test looks at inner, which stays unset.
                       analysis_scope(&inner, [&] {
                         EXPECT_EQ(bound_cancel_token(), &inner);
                         outer.set();
                         EXPECT_NO_THROW(check_cancelled());  // only the inner token counts
                       });
                       EXPECT_EQ(bound_cancel_token(), &outer);
                       // EXPECT_THROW swallows this exception, so the block still ends normally
                       // and the one caught outside comes from the outer scope's exit test.
                       EXPECT_THROW(check_cancelled(), AnalysisCancelled);
                     }),
      AnalysisCancelled);  // and the outer scope's exit test
  EXPECT_EQ(bound_cancel_token(), nullptr);
}

TEST(AnalysisScope, NullTokenShieldsTheBlock) {
  CancelEvent outer;
  bool caught_at_outer_exit = false;
  try {
    analysis_scope(&outer, [&] {
      // Binding null replaces the outer token for this block, so the poll finds nothing to test
      // even after outer is set. The stop is only delayed: the outer exit test still sees it.
      analysis_scope(nullptr, [&] {
        outer.set();
        EXPECT_NO_THROW(check_cancelled());
      });
      EXPECT_EQ(bound_cancel_token(), &outer);
    });
  } catch (const AnalysisCancelled&) {
    caught_at_outer_exit = true;
  }
  EXPECT_TRUE(caught_at_outer_exit);
  EXPECT_EQ(bound_cancel_token(), nullptr);
}

TEST(AnalysisScope, EachThreadSeesOnlyItsOwnToken) {
  CancelEvent cancelled;
  CancelEvent running;
  // bound lets the main thread go on once both threads are in place; checked holds them there
  // until the cancelled run on the main thread is over.
  std::latch bound(2);
  std::latch checked(1);
  // Plain bools do here, since each is written by one thread and read only after that thread is
  // joined.
  bool other_thread_bound_token_ok = false;
  bool unbound_thread_ok = false;
  bool other_thread_cancelled = false;

  std::thread worker([&] {
    try {
      analysis_scope(&running, [&] {
        bound.count_down();
        checked.wait();
        other_thread_bound_token_ok = bound_cancel_token() == &running;
        // running is never set, so neither this poll nor the exit test may throw; a slot shared
        // between threads could show the cancelled token instead.
        check_cancelled();
      });
    } catch (const AnalysisCancelled&) {
      other_thread_cancelled = true;
    }
  });
  std::thread bystander([&] {
    bound.count_down();
    checked.wait();
    unbound_thread_ok = bound_cancel_token() == nullptr;
    try {
      check_cancelled();
    } catch (const AnalysisCancelled&) {
      unbound_thread_ok = false;
    }
  });

  bound.wait();
  // This thread's own run is cancelled while the others are inside theirs.
  cancelled.set();
  EXPECT_THROW(analysis_scope(&cancelled, [] {}), AnalysisCancelled);
  checked.count_down();
  worker.join();
  bystander.join();
  EXPECT_TRUE(other_thread_bound_token_ok);
  EXPECT_FALSE(other_thread_cancelled);
  EXPECT_TRUE(unbound_thread_ok);
}

// ---------------------------------------------------------------- worker wrapper

TEST(RunAnalysisWorker, TokenSetBeforeStartSkipsTheWork) {
  CancelEvent token;
  token.set();
  Recorder messages;
  bool called = false;
  // The wrapper absorbs the cancellation and still posts its stop message, so the owner hears of
  // the end even when the work never began.
  EXPECT_NO_THROW(run_analysis_worker(&token, messages, [&] { called = true; }));
  EXPECT_FALSE(called);
  EXPECT_EQ(messages.items, std::vector<std::string>{"worker_stopped"});
  EXPECT_EQ(bound_cancel_token(), nullptr);
}

TEST(RunAnalysisWorker, CancelledInTheMiddleKeepsWhatWasPostedAndStopsOnce) {
  CancelEvent token;
  Recorder messages;
  int pages_done = 0;
  // Pages 0, 1 and 2 pass the poll and post. The token is set at the end of page 2, so the poll of
  // page 3 throws before anything is posted for it, which leaves pages_done at 3.
  run_analysis_worker(&token, messages, [&] {
    for (int page = 0; page < 10; ++page) {
      check_cancelled();
      messages.put("progress " + std::to_string(page));
      ++pages_done;
      if (page == 2) token.set();  // the owner asks for a stop
    }
  });
  EXPECT_EQ(pages_done, 3);
  EXPECT_EQ(messages.items,
            (std::vector<std::string>{"progress 0", "progress 1", "progress 2", "worker_stopped"}));
}

TEST(RunAnalysisWorker, CancellationAfterTheLastPollIsAbsorbed) {
  CancelEvent token;
  Recorder messages;
  // The exit test raises the cancellation after the block is done; the wrapper swallows it, and
  // the stop message comes after the block's own post.
  EXPECT_NO_THROW(run_analysis_worker(&token, messages, [&] {
    messages.put("done");
    token.set();
  }));
  EXPECT_EQ(messages.items, (std::vector<std::string>{"done", "worker_stopped"}));
}

TEST(RunAnalysisWorker, AnOrdinaryErrorFollowsTheStopMessage) {
  CancelEvent token;
  Recorder messages;
  try {
    // The error goes on to the caller, but only after the stop message is posted, so both the
    // caller and the reader of the channel learn of the end.
    run_analysis_worker(&token, messages, [&] {
      messages.put("progress");
      throw std::invalid_argument("broken page");
    });
    FAIL() << "the work's error must reach the caller";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "broken page");
  }
  EXPECT_EQ(messages.items, (std::vector<std::string>{"progress", "worker_stopped"}));
  EXPECT_EQ(bound_cancel_token(), nullptr);
}

TEST(RunAnalysisWorker, ANormalRunPostsOneStopMessage) {
  Recorder messages;
  bool called = false;
  // A null token is allowed: the work runs in full with nothing that could cancel it.
  run_analysis_worker(nullptr, messages, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(messages.stops(), 1);
}

TEST(RunAnalysisWorker, AFailedPostNeverHidesTheWorkersOwnError) {
  BrokenChannel channel;
  try {
    // Both the work and the post fail here. invalid_argument is a logic_error, not a
    // runtime_error, so the two handlers below tell the errors apart.
    run_analysis_worker(nullptr, channel, [] { throw std::invalid_argument("broken page"); });
    FAIL() << "an error must reach the caller";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "broken page");
  } catch (const std::runtime_error&) {
    FAIL() << "the posting error replaced the worker's own error";
  }
  EXPECT_EQ(channel.attempts, 1);
}

TEST(RunAnalysisWorker, AFailedPostAfterANormalOrCancelledRunPropagates) {
  // With false the work returns normally, with true the token is set beforehand. Neither leaves an
  // error of the worker's own to protect, so the posting error may reach the caller.
  for (bool cancel : {false, true}) {
    CancelEvent token;
    if (cancel) token.set();
    BrokenChannel channel;
    EXPECT_THROW(run_analysis_worker(&token, channel, [] {}), std::runtime_error) << cancel;
    EXPECT_EQ(channel.attempts, 1);
    EXPECT_EQ(bound_cancel_token(), nullptr);
  }
}

TEST(RunAnalysisWorker, WorkersOnSeveralThreadsStopIndependently) {
  constexpr int kWorkers = 4;
  // Sized once and not grown afterwards, because each thread holds a pointer to its element.
  std::vector<CancelEvent> tokens(kWorkers);
  Recorder messages;
  std::latch started(kWorkers);
  std::latch release(1);
  // Each thread writes only its own element, so no lock is needed; the values are compared after
  // the joins.
  std::vector<int> polls_after_release(kWorkers, 0);
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w) {
    // w is captured by value, as the loop changes it while earlier threads are already running.
    threads.emplace_back([&, w] {
      run_analysis_worker(&tokens[w], messages, [&, w] {
        started.count_down();
        release.wait();
        // Cancelled workers stop at their first poll; the others finish.
        for (int i = 0; i < 5; ++i) {
          check_cancelled();
          ++polls_after_release[w];
        }
      });
    });
  }
  // Every worker must be inside its block before a token is set: one whose token was set earlier
  // would skip the work, never count started down, and leave this wait hanging.
  started.wait();
  tokens[1].set();
  tokens[3].set();
  release.count_down();
  for (auto& t : threads) t.join();
  // Tokens 1 and 3 were set before the release, so their first poll throws before the count rises;
  // workers 0 and 2 make all 5 polls.
  EXPECT_EQ(polls_after_release, (std::vector<int>{5, 0, 5, 0}));
  EXPECT_EQ(messages.stops(), kWorkers);
}

}  // namespace
}  // namespace quorvel
