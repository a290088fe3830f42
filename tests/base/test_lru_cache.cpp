#include "base/lru_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Cache = LruCache<std::string, int>;

// Every value the cache retired, in order.
struct Retired {
  std::vector<int> values;
  Cache::Retire sink() {
    return [this](int&& v) { values.push_back(v); };
  }
};

TEST(LruCache, DropsTheLeastRecentlyUsedEntryFirst) {
  Retired retired;
  Cache cache(2, retired.sink());
  cache.insert("a", 1);
  cache.insert("b", 2);
  // Reading "a" makes "b" the oldest entry.
  EXPECT_EQ(cache.find("a"), 1);
  cache.insert("c", 3);
  EXPECT_EQ(retired.values, std::vector<int>{2});
  EXPECT_EQ(cache.find("b"), std::nullopt);
  EXPECT_EQ(cache.find("a"), 1);
  EXPECT_EQ(cache.find("c"), 3);
  // Now "a" is the oldest.
  cache.insert("d", 4);
  EXPECT_EQ(retired.values, (std::vector<int>{2, 1}));
  EXPECT_EQ(cache.find("a"), std::nullopt);
}

TEST(LruCache, AKeyStoredFirstWinsAndBecomesTheNewest) {
  Retired retired;
  Cache cache(2, retired.sink());
  cache.insert("a", 1);
  cache.insert("b", 2);
  EXPECT_EQ(cache.insert("a", 10), 1);  // the held value, not the offered one
  cache.insert("c", 3);
  EXPECT_EQ(retired.values, std::vector<int>{2});
  EXPECT_EQ(cache.find("a"), 1);
}

TEST(LruCache, AFailedBuildStoresNothingAndTheNextCallBuildsAgain) {
  Cache cache(2);
  int builds = 0;
  EXPECT_THROW(cache.get_or_build("a",
                                  [&]() -> int {
                                    ++builds;
                                    throw std::runtime_error("build failed");
                                  }),
               std::runtime_error);
  EXPECT_EQ(cache.find("a"), std::nullopt);
  EXPECT_EQ(cache.get_or_build("a",
                               [&] {
                                 ++builds;
                                 return 7;
                               }),
            7);
  EXPECT_EQ(cache.get_or_build("a",
                               [&] {
                                 ++builds;
                                 return 8;
                               }),
            7);
  EXPECT_EQ(builds, 2);
}

TEST(LruCache, ClearRetiresEveryEntry) {
  Retired retired;
  Cache cache(3, retired.sink());
  cache.insert("a", 1);
  cache.insert("b", 2);
  cache.clear();
  EXPECT_EQ(retired.values, (std::vector<int>{2, 1}));
  EXPECT_EQ(cache.find("a"), std::nullopt);
  EXPECT_EQ(cache.find("b"), std::nullopt);
}

// Many entries through a small cache: the lookups find exactly the newest
// entries, and an evicted key stored again is found again, so the index
// never keeps a place its entry has left.
TEST(LruCache, LookupsFollowEvictionsThroughManyEntries) {
  Retired retired;
  LruCache<int, int> cache(8, [&](int&& v) { retired.values.push_back(v); });
  for (int k = 0; k < 100; ++k) cache.insert(k, k * 10);
  for (int k = 0; k < 100; ++k) {
    EXPECT_EQ(cache.find(k), k >= 92 ? std::optional<int>(k * 10) : std::nullopt) << k;
  }
  EXPECT_EQ(retired.values.size(), 92u);
  cache.insert(3, 33);  // back in; 92, the oldest, leaves
  EXPECT_EQ(cache.find(3), 33);
  EXPECT_EQ(cache.find(92), std::nullopt);
  cache.clear();
  for (int k = 0; k < 100; ++k) EXPECT_EQ(cache.find(k), std::nullopt) << k;
  EXPECT_EQ(cache.insert(5, 50), 50);
  EXPECT_EQ(cache.find(5), 50);
}

TEST(LruCache, AnEvictedSharedValueStaysAliveForItsHolder) {
  LruCache<int, std::shared_ptr<const std::string>> cache(1);
  std::shared_ptr<const std::string> held =
      cache.insert(1, std::make_shared<const std::string>("first"));
  cache.insert(2, std::make_shared<const std::string>("second"));
  EXPECT_EQ(cache.find(1), std::nullopt);
  EXPECT_EQ(*held, "first");
}

}  // namespace
}  // namespace quorvel
