// The process's one cache of page OCR: the words that ocr_words read from a
// page render, kept under (source version, page, resolution, languages, the
// turn the reading was told), so that phase 1, phase 2, the stamp search and
// the export's target resolution read each page of one file version once in
// each turn asked for, and each takes the reading it asks for.
//
// Words reach the cache through a run (OcrCache::Run): a run computes what it
// lacks and stages it, and its words become visible to other runs only when
// the run commits, which its owner does after the run's closing check of the
// source version. A run that ends without committing, because the file
// changed, the run failed or it was cancelled, leaves nothing behind, so no
// words are ever kept under a digest that the file no longer has.
//
// Threads: one cache and one run may be used by any number of threads at
// once. For each key at most one computation runs at a time; a thread that
// asks for a key being computed waits for it (and keeps polling its own
// cancellation while it waits). A failed or cancelled computation stores
// nothing: the next thread that asks computes again. Cached values are shared
// and immutable.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/lru_cache.h"
#include "ocr/pdf_ocr_pipeline.h"  // OcrEvidence
#include "records/detector.h"      // detector_hash

namespace quorvel {

// The identity of one page OCR.
struct OcrCacheKey {
  std::string source_version;  // SHA-256 hex digest of the file
  int page = 0;                // 0-based page index
  int dpi = DEFAULT_DPI;       // render resolution
  std::string lang;            // OCR languages, as handed to ocr_words
  // The quarter turns of the page's text handed to ocr_words, none when the
  // reading found the turn itself.
  std::optional<int> quarter_turns;
  bool operator==(const OcrCacheKey&) const = default;
};

struct OcrCacheKeyHash {
  std::size_t operator()(const OcrCacheKey& key) const {
    std::size_t seed = std::hash<std::string>()(key.source_version);
    detector_hash::combine(seed, std::hash<int>()(key.page));
    detector_hash::combine(seed, std::hash<int>()(key.dpi));
    detector_hash::combine(seed, std::hash<std::string>()(key.lang));
    detector_hash::combine(seed, std::hash<int>()(key.quarter_turns.value_or(-1)));
    return seed;
  }
};

using SharedOcrEvidence = std::shared_ptr<const OcrEvidence>;

// Pages kept by the process's cache: a few hundred pages of words are a few
// megabytes; renders are never kept.
inline constexpr std::size_t OCR_CACHE_CAPACITY = 256;

class OcrCache {
 public:
  explicit OcrCache(std::size_t capacity = OCR_CACHE_CAPACITY);
  OcrCache(const OcrCache&) = delete;
  OcrCache& operator=(const OcrCache&) = delete;

  // The committed words of `key`, or null.
  SharedOcrEvidence find(const OcrCacheKey& key);

  // Forgets every committed entry (runs keep what they staged).
  void clear();

  // How many computations the cache has started since it was made: one per
  // full-page OCR that a run had to do itself.
  std::size_t engine_calls() const;

  // The words of one analysis (or export) of one file version.
  class Run {
   public:
    Run(OcrCache& cache, std::string source_version);
    // Drops what was staged and not committed.
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const std::string& source_version() const { return source_version_; }

    // The words of page `page` at `dpi` in `lang` read in `quarter_turns`
    // (as ocr_words takes them): the committed entry, else what this run
    // staged, else `compute()` run once (render and OCR of the page in that
    // turn), staged and returned. Errors of `compute` (AnalysisCancelled
    // included) pass to the caller and nothing is staged.
    SharedOcrEvidence words(int page, int dpi, std::string_view lang,
                            std::optional<int> quarter_turns,
                            const std::function<OcrEvidence()>& compute);

    // Publishes every staged entry to the cache. Call it only once the
    // source version was confirmed after the run's last read of the file.
    void commit();

    // Number of entries staged and not yet committed.
    std::size_t staged_count() const;

   private:
    friend class OcrCache;
    OcrCache& cache_;
    std::string source_version_;
    // Guarded by the cache's mutex; insertion order.
    std::vector<std::pair<OcrCacheKey, SharedOcrEvidence>> staged_;
  };

 private:
  SharedOcrEvidence staged_for(const Run& run, const OcrCacheKey& key) const;
  bool in_flight(const OcrCacheKey& key) const;

  LruCache<OcrCacheKey, SharedOcrEvidence, OcrCacheKeyHash> committed_;
  mutable std::mutex mutex_;  // guards in_flight_, every run's staged_ and engine_calls_
  std::condition_variable done_;
  std::vector<OcrCacheKey> in_flight_;
  std::size_t engine_calls_ = 0;
};

// The cache that every analysis and export of this process shares.
OcrCache& shared_ocr_cache();

}  // namespace quorvel
