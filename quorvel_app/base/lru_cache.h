// A bounded cache that drops the least recently used entry first, safe to
// share between threads. Values are handed out by copy, so a value type that
// is a shared_ptr keeps an entry alive for its holders after it leaves.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <utility>

namespace quorvel {

template <class Key, class Value>
class LruCache {
 public:
  // Receives every value that leaves the cache (eviction or clear), under the
  // cache's lock; it must not call back into the cache.
  using Retire = std::function<void(Value&&)>;

  explicit LruCache(std::size_t capacity, Retire retire = {})
      : capacity_(capacity), retire_(std::move(retire)) {}
  LruCache(const LruCache&) = delete;
  LruCache& operator=(const LruCache&) = delete;

  // The value stored under `key`, which becomes the most recently used entry;
  // nullopt when there is none.
  template <class K>
  std::optional<Value> find(const K& key) {
    std::lock_guard lock(mutex_);
    if (auto it = locate(key); it != entries_.end()) return it->second;
    return std::nullopt;
  }

  // Stores `value` under `key` unless an entry for the key exists already (a
  // thread that built the same key first wins), and returns the value the
  // cache holds for the key now. The least recently used entries leave when
  // the cache is over its capacity.
  Value insert(const Key& key, Value value) {
    std::lock_guard lock(mutex_);
    if (auto it = locate(key); it != entries_.end()) return it->second;
    entries_.emplace_front(key, std::move(value));
    while (entries_.size() > capacity_) {
      if (retire_) retire_(std::move(entries_.back().second));
      entries_.pop_back();
    }
    return entries_.front().second;
  }

  // The cached value for `key`, or `build()` stored and returned. The build
  // runs without the lock, so two threads may build the same key at once;
  // the first to finish is kept. A build that throws stores nothing.
  template <class Build>
  Value get_or_build(const Key& key, Build&& build) {
    if (std::optional<Value> found = find(key)) return *std::move(found);
    return insert(key, std::forward<Build>(build)());
  }

  // Empties the cache.
  void clear() {
    std::lock_guard lock(mutex_);
    if (retire_) {
      for (auto& entry : entries_) retire_(std::move(entry.second));
    }
    entries_.clear();
  }

 private:
  using Entries = std::list<std::pair<Key, Value>>;

  // The entry for `key` moved to the front, or end(). The lock is held.
  template <class K>
  typename Entries::iterator locate(const K& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.splice(entries_.begin(), entries_, it);
        return entries_.begin();
      }
    }
    return entries_.end();
  }

  const std::size_t capacity_;
  const Retire retire_;
  std::mutex mutex_;
  Entries entries_;  // most recently used first
};

}  // namespace quorvel
