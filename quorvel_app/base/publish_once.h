// A value built once on first use under a lock and then read without one.
// A build that throws publishes nothing and keeps nothing, so the next call
// builds again.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace quorvel {

template <class T>
class PublishOnce {
 public:
  PublishOnce() = default;
  PublishOnce(const PublishOnce&) = delete;
  PublishOnce& operator=(const PublishOnce&) = delete;

  // The published value; the first call (and the first after reset) runs
  // `build`, which returns a T, while other callers wait for it.
  template <class Build>
  const T& get(Build&& build) {
    if (const T* p = current_.load(std::memory_order_acquire)) return *p;
    std::lock_guard lock(mutex_);
    if (const T* p = current_.load(std::memory_order_relaxed)) return *p;
    auto made = std::make_unique<const T>(std::forward<Build>(build)());
    const T* p = made.get();
    owned_.push_back(std::move(made));
    current_.store(p, std::memory_order_release);
    return *p;
  }

  // Forgets the published value, so the next get builds again. References
  // handed out earlier stay valid as long as this object lives.
  void reset() {
    std::lock_guard lock(mutex_);
    current_.store(nullptr, std::memory_order_release);
  }

 private:
  std::mutex mutex_;
  std::atomic<const T*> current_{nullptr};
  std::vector<std::unique_ptr<const T>> owned_;  // every value ever published
};

}  // namespace quorvel
