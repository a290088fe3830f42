/*
 * Checks that PublishOnce builds its value on the first get() and then hands back a reference to
 * the same object. The tests count runs of the build callback and compare addresses, so a second
 * build or a copy would show. They cover a build that throws, threads racing for first use, and a
 * rebuild after reset().
 */
#include "base/publish_once.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

TEST(PublishOnce, AFailedBuildIsKeptNowhereAndRetried) {
  PublishOnce<std::string> value;
  int builds = 0;
  EXPECT_THROW(value.get([&]() -> std::string {
    ++builds;
    throw std::runtime_error("build failed");
  }),
               std::runtime_error);
  const std::string& built = value.get([&] {
    ++builds;
    return std::string("built");
  });
  EXPECT_EQ(built, "built");
  EXPECT_EQ(builds, 2);
  // Published now: the build is not called again.
  EXPECT_EQ(&value.get([&] {
    ++builds;
    return std::string("again");
  }),
            &built);
  EXPECT_EQ(builds, 2);
}

TEST(PublishOnce, ConcurrentFirstUseBuildsOnce) {
  constexpr int kThreads = 8;
  PublishOnce<std::vector<int>> value;
  std::atomic<int> builds{0};
  // The latch opens once all eight threads have arrived, so their get() calls really compete for
  // the first build.
  std::latch start(kThreads);
  std::vector<const std::vector<int>*> seen(kThreads, nullptr);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      start.arrive_and_wait();
      seen[i] = &value.get([&] {
        ++builds;
        return std::vector<int>{1, 2, 3};
      });
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(builds.load(), 1);
  for (const std::vector<int>* p : seen) {
    ASSERT_EQ(p, seen[0]);
    EXPECT_EQ(*p, (std::vector<int>{1, 2, 3}));
  }
}

TEST(PublishOnce, ResetBuildsAgainAndKeepsEarlierReferencesValid) {
  PublishOnce<std::string> value;
  // Both references are read after reset(), so the first string has to outlive it.
  const std::string& first = value.get([] { return std::string("first"); });
  value.reset();
  const std::string& second = value.get([] { return std::string("second"); });
  EXPECT_EQ(first, "first");
  EXPECT_EQ(second, "second");
  EXPECT_NE(&first, &second);
}

}  // namespace
}  // namespace quorvel
