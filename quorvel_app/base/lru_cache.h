// A bounded cache that drops the least recently used entry first, safe to
// share between threads. Values are handed out by copy, so a value type that
// is a shared_ptr keeps an entry alive for its holders after it leaves.
// Lookups go through a hash index, so the lock is held for a constant time
// whatever the capacity: page workers share some of these caches.
#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace quorvel {

template <class Key, class Value, class Hash = std::hash<Key>>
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
  std::optional<Value> find(const Key& key) {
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
    index_.emplace(key, entries_.begin());
    while (entries_.size() > capacity_) {
      if (retire_) retire_(std::move(entries_.back().second));
      index_.erase(entries_.back().first);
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
    index_.clear();
  }

 private:
  using Entries = std::list<std::pair<Key, Value>>;

  // The entry for `key` moved to the front, or end(). The lock is held.
  typename Entries::iterator locate(const Key& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return entries_.end();
    entries_.splice(entries_.begin(), entries_, found->second);
    return entries_.begin();
  }

  const std::size_t capacity_;
  const Retire retire_;
  std::mutex mutex_;
  Entries entries_;  // most recently used first
  // Every entry's place in entries_.
  std::unordered_map<Key, typename Entries::iterator, Hash> index_;
};

}  // namespace quorvel
