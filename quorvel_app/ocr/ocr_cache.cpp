#include "ocr/ocr_cache.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "base/analysis_control.h"

namespace quorvel {

namespace {

// How often a thread waiting for another's computation looks at its own
// cancellation.
constexpr auto WAIT_POLL = std::chrono::milliseconds(50);

}  // namespace

OcrCache::OcrCache(std::size_t capacity) : committed_(capacity) {}

SharedOcrEvidence OcrCache::find(const OcrCacheKey& key) {
  return committed_.find(key).value_or(nullptr);
}

void OcrCache::clear() { committed_.clear(); }

std::size_t OcrCache::engine_calls() const {
  std::lock_guard lock(mutex_);
  return engine_calls_;
}

SharedOcrEvidence OcrCache::staged_for(const Run& run, const OcrCacheKey& key) const {
  for (const auto& [staged_key, value] : run.staged_) {
    if (staged_key == key) return value;
  }
  return nullptr;
}

bool OcrCache::in_flight(const OcrCacheKey& key) const {
  return std::find(in_flight_.begin(), in_flight_.end(), key) != in_flight_.end();
}

OcrCache::Run::Run(OcrCache& cache, std::string source_version)
    : cache_(cache), source_version_(std::move(source_version)) {}

OcrCache::Run::~Run() = default;

SharedOcrEvidence OcrCache::Run::words(int page, int dpi, std::string_view lang,
                                       std::optional<int> quarter_turns,
                                       const std::function<OcrEvidence()>& compute) {
  OcrCacheKey key{source_version_, page, dpi, std::string(lang), quarter_turns};
  {
    std::unique_lock lock(cache_.mutex_);
    for (;;) {
      if (SharedOcrEvidence found = cache_.find(key)) return found;
      if (SharedOcrEvidence staged = cache_.staged_for(*this, key)) return staged;
      if (!cache_.in_flight(key)) break;
      // Another thread computes this key; its result may be ours to share,
      // and if it fails we compute it ourselves.
      cache_.done_.wait_for(lock, WAIT_POLL);
      lock.unlock();
      check_cancelled();
      lock.lock();
    }
    cache_.in_flight_.push_back(key);
    ++cache_.engine_calls_;
  }
  // Ends the computation on every way out and wakes the waiters.
  auto finish = [&](SharedOcrEvidence value) {
    std::lock_guard lock(cache_.mutex_);
    if (value) staged_.emplace_back(key, std::move(value));
    std::erase(cache_.in_flight_, key);
    cache_.done_.notify_all();
  };
  SharedOcrEvidence value;
  try {
    value = std::make_shared<const OcrEvidence>(compute());
  } catch (...) {
    finish(nullptr);
    throw;
  }
  finish(value);
  return value;
}

void OcrCache::Run::commit() {
  // Under the lock, so that no thread of this run finds a key neither staged
  // nor committed while the entries move.
  std::lock_guard lock(cache_.mutex_);
  for (auto& [key, value] : staged_) cache_.committed_.insert(key, std::move(value));
  staged_.clear();
}

std::size_t OcrCache::Run::staged_count() const {
  std::lock_guard lock(cache_.mutex_);
  return staged_.size();
}

OcrCache& shared_ocr_cache() {
  static OcrCache cache;
  return cache;
}

}  // namespace quorvel
