/*
 * Checks that the engine lock is one shared object that its holder can take again, while another
 * thread gets it only after the last release.
 */
#include "pdf/engine_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quorvel {
namespace {

bool other_thread_can_take_it() {
  std::atomic<bool> taken{false};
  // The probe needs a thread of its own, since try_lock on the holder's thread would succeed on a
  // reentrant lock.
  std::thread t([&] {
    if (ENGINE_LOCK().try_lock()) {
      taken = true;
      ENGINE_LOCK().unlock();
    }
  });
  t.join();
  return taken;
}

TEST(EngineLock, ReentrantAndExclusive) {
  EXPECT_EQ(&ENGINE_LOCK(), &ENGINE_LOCK());
  {
    std::lock_guard outer(ENGINE_LOCK());
    {
      std::lock_guard inner(ENGINE_LOCK());  // the holder takes it again
      EXPECT_FALSE(other_thread_can_take_it());
    }
    // One acquisition is still held.
    EXPECT_FALSE(other_thread_can_take_it());
  }
  EXPECT_TRUE(other_thread_can_take_it());
}

}  // namespace
}  // namespace quorvel
