/*
 * Checks that PDFIUM_LOCK yields one lock object which its holder can take twice, and which
 * another thread gets once both acquisitions are released.
 */
#include "pdf/pdfium_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace quorvel {
namespace {

bool other_thread_can_take_it() {
  std::atomic<bool> taken{false};
  // A reentrant lock would let its own holder in, so the attempt needs another thread.
  std::thread t([&] {
    if (PDFIUM_LOCK().try_lock()) {
      taken = true;
      PDFIUM_LOCK().unlock();
    }
  });
  t.join();
  return taken;
}

TEST(PdfiumLock, ReentrantAndExclusive) {
  EXPECT_EQ(&PDFIUM_LOCK(), &PDFIUM_LOCK());
  {
    std::lock_guard outer(PDFIUM_LOCK());
    {
      std::lock_guard inner(PDFIUM_LOCK());  // the holder takes it again
      EXPECT_FALSE(other_thread_can_take_it());
    }
    // One acquisition is still held.
    EXPECT_FALSE(other_thread_can_take_it());
  }
  EXPECT_TRUE(other_thread_can_take_it());
}

}  // namespace
}  // namespace quorvel
