/*
 * Checks CancelWatch, which watches the token bound to the thread that creates it and writes 1 to
 * the caller's int once that token is set. The SlotBinding is declared before the watch, so the
 * token is in the slot when the watch is built and stays there until the watch is gone. Tests that
 * expect no write sleep for three watch intervals, to give a wrong write time to happen.
 */
#include "base/cancel_watch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "base/analysis_control.h"
#include "support/cancel_fixtures.h"

namespace quorvel {
namespace {

using analysis_control_detail::SlotBinding;

// The flag is a plain int that the watcher may write at the same moment, so reads during a watch
// go through atomic_ref to avoid a data race.
int read_flag(int& flag) { return std::atomic_ref<int>(flag).load(); }

// Waits until the watcher raised the flag; a watcher that never does fails
// the test after a minute instead of hanging it.
bool raised_eventually(int& flag) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (read_flag(flag) == 0) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

TEST(CancelWatch, WithoutABoundTokenTheFlagIsNeverTouched) {
  int flag = 0;
  {
    const CancelWatch watch(flag);
    std::this_thread::sleep_for(std::chrono::milliseconds(3 * CANCEL_WATCH_INTERVAL_MS));
  }
  EXPECT_EQ(flag, 0);
}

TEST(CancelWatch, ATokenSetAlreadyRaisesTheFlagAtOnce) {
  CancelEvent cancel;
  cancel.set();
  const SlotBinding bind(&cancel);
  int flag = 0;
  const CancelWatch watch(flag);
  // Read without waiting: the constructor must have looked at the token and raised the flag before
  // it returned.
  EXPECT_EQ(read_flag(flag), 1);
}

TEST(CancelWatch, ATokenSetWhileTheWatchLivesRaisesTheFlag) {
  // This token reports itself set only after being asked several times, so the flag can rise only
  // if the watch keeps asking.
  fixtures::SetAfterQueries token(3);  // set from the watcher's second look on
  const SlotBinding bind(&token);
  int flag = 0;
  const CancelWatch watch(flag);
  EXPECT_EQ(read_flag(flag), 0);
  EXPECT_TRUE(raised_eventually(flag));
  EXPECT_GE(token.queries(), 3);
}

TEST(CancelWatch, SeveralWatchesOfSeveralThreadsEachSeeTheirOwnToken) {
  CancelEvent stopped;
  CancelEvent running;
  int stopped_flag = 0;
  int running_flag = 0;
  std::atomic<bool> done{false};
  std::thread other([&] {
    const SlotBinding bind(&running);
    const CancelWatch watch(running_flag);
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  {
    const SlotBinding bind(&stopped);
    const CancelWatch watch(stopped_flag);
    // Set after the watch was built, so it is the repeated looking, not the constructor, that
    // raises this flag.
    stopped.set();
    EXPECT_TRUE(raised_eventually(stopped_flag));
  }
  done = true;
  other.join();
  // The other thread's watch ended before join returned, so a plain read is enough here.
  EXPECT_EQ(running_flag, 0);
}

TEST(CancelWatch, AnEndedWatchNoLongerWritesItsFlag) {
  CancelEvent cancel;
  const SlotBinding bind(&cancel);
  int flag = 0;
  { const CancelWatch watch(flag); }
  // The watch has already been destroyed. A later write would matter because the flag belongs to
  // the caller and may not outlive the watch by much.
  cancel.set();
  std::this_thread::sleep_for(std::chrono::milliseconds(3 * CANCEL_WATCH_INTERVAL_MS));
  EXPECT_EQ(flag, 0);
}

}  // namespace
}  // namespace quorvel
