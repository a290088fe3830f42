// The OCR passes after phase 1 on several workers: the page OCR scan of
// phase 2, the export's re-scan of findings without boxes and the automatic
// path (its scan of the native pages and the scanned-page writer) give on
// every worker what they give on one, stop within a page per worker when
// cancelled, and read each page once.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "analysis/vezizeor_pdf.h"
#include "base/analysis_control.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/ocr_runtime.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/mixed_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::kCertificate;
using fixtures::Kind;
using fixtures::kLease;
using fixtures::kStatement;

// Native (one turned, one with a stamp), scanned (one fed sideways) and
// sandwich pages.
fs::path mixed_pdf(const fs::path& path) {
  return fixtures::mixed_document(path, {{Kind::NATIVE, kStatement, true},
                                         {Kind::SCANNED, kCertificate},
                                         {Kind::NATIVE, kLease, false, true},
                                         {Kind::SANDWICH, kStatement},
                                         {Kind::SCANNED, kLease, false, true},
                                         {Kind::NATIVE, kCertificate}});
}

DetectionOptions every_switch() {
  DetectionOptions options = fixtures::main_window_options();
  options.stamp = true;
  return options;
}

// The cache's key of page `page` of `pdf` as the OCR roads read it: at
// DEFAULT_DPI, in the turn of its text when it has any.
OcrCacheKey page_key(const fs::path& pdf, int page) {
  const std::optional<int> turns = text_turns(pdf::Document::open(pdf).load_page(page));
  return {document_version(pdf), page, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), turns};
}

// A token that is set from the moment the process's OCR engines have begun
// `reads` page reads more than when it was made.
class SetAfterPageReads final : public CancelToken {
 public:
  explicit SetAfterPageReads(std::size_t reads)
      : limit_(process_engine_runs().page_reads + reads) {}
  bool is_set() const override { return process_engine_runs().page_reads >= limit_; }

 private:
  std::size_t limit_;
};

class PageParallelOcr : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    pdf_ = mixed_pdf(dir_ / "mixed.pdf");
  }
  void TearDown() override { set_resource_dir_for_tests({}); }

  bool cached(int page) { return shared_ocr_cache().find(page_key(pdf_, page)) != nullptr; }

  fixtures::TempDir dir_;
  fs::path pdf_;
};

struct Scan {
  PageScanResults pages;
  std::vector<std::pair<int, int>> progress;
  std::size_t reads = 0;
};

Scan scan_with(const fs::path& pdf, const std::vector<Finding>& prior, int workers) {
  OcrCache cache;
  OcrCache::Run run(cache, document_version(pdf));
  PageScanServices services;
  services.workers = workers;
  Scan scan;
  scan.pages = dual_pass_ocr_scan(
      pdf, {0, 2, 3, 5}, every_switch(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
      [&](int done, int total) { scan.progress.emplace_back(done, total); }, prior, services, &run);
  scan.reads = cache.engine_calls();
  return scan;
}

// ---------------------------------------------------------------- phase 2

TEST_F(PageParallelOcr, ThePageScanOnEveryWorkerIsThatOfOneWorker) {
  AnalysisSettings settings;
  OcrCache phase1_cache;
  settings.cache = &phase1_cache;
  const std::vector<Finding> held =
      analyze_pdf(pdf_, every_switch(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, settings);
  const Scan serial = scan_with(pdf_, held, 1);
  const Scan parallel = scan_with(pdf_, held, 0);
  ASSERT_EQ(serial.pages.size(), 4u);
  ASSERT_EQ(parallel.pages.size(), 4u);
  std::size_t found = 0;
  for (std::size_t i = 0; i < serial.pages.size(); ++i) {
    const auto& [page, expected] = serial.pages[i];
    SCOPED_TRACE(page);
    EXPECT_EQ(parallel.pages[i].first, page);
    EXPECT_EQ(std::vector<OcrFinding>(parallel.pages[i].second), std::vector<OcrFinding>(expected));
    EXPECT_EQ(parallel.pages[i].second.structured_regions(), expected.structured_regions());
    found += expected.size();
  }
  EXPECT_GE(found, 8u);
  const std::vector<std::pair<int, int>> in_order{{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(serial.progress, in_order);
  EXPECT_EQ(parallel.progress, in_order);
  // One engine reading per page, whatever the number of workers.
  EXPECT_EQ(serial.reads, 4u);
  EXPECT_EQ(parallel.reads, 4u);
}

// ---------------------------------------------------------------- the export's re-scan

struct Resolved {
  std::vector<PaintTarget> targets;
  std::vector<std::pair<int, int>> progress;
  std::size_t reads = 0;
};

Resolved resolve_with(const fs::path& pdf, const std::vector<Finding>& confirmed, int workers) {
  shared_ocr_cache().clear();
  const std::size_t before = shared_ocr_cache().engine_calls();
  Resolved resolved;
  resolved.targets = resolve_targets(
      pdf, confirmed, every_switch(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
      [&](int done, int total) { resolved.progress.emplace_back(done, total); }, workers);
  resolved.reads = shared_ocr_cache().engine_calls() - before;
  return resolved;
}

TEST_F(PageParallelOcr, TheExportsRescanOnEveryWorkerIsThatOfOneWorker) {
  AnalysisSettings settings;
  OcrCache phase1_cache;
  settings.cache = &phase1_cache;
  const std::vector<Finding> held =
      analyze_pdf(pdf_, every_switch(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, settings);
  // Every finding confirmed without its box, and the text-layer ones once
  // more as OCR findings: every page is found again by a fresh scan.
  std::vector<Finding> confirmed;
  std::set<int> pages;
  for (Finding f : held) {
    f.bbox.reset();
    f.bbox_parts.clear();
    confirmed.push_back(f);
    if (f.type == FindingType::STAMP || f.ocr_only) continue;
    f.ocr_only = true;
    confirmed.push_back(f);
    pages.insert(f.page_number);
  }
  ASSERT_GE(pages.size(), 5u);

  const ResolutionServices previous = resolution_services();
  install_analysis_services();
  const Resolved serial = resolve_with(pdf_, confirmed, 1);
  const Resolved pooled = resolve_with(pdf_, confirmed, 0);
  install_resolution_services(previous);

  ASSERT_EQ(serial.targets.size(), confirmed.size());
  EXPECT_EQ(pooled.targets, serial.targets);
  EXPECT_EQ(pooled.progress, serial.progress);
  std::set<int> resolved_pages;
  for (const PaintTarget& t : serial.targets) {
    if (t.reason == PaintStatus::resolved) resolved_pages.insert(t.finding.page_number);
  }
  EXPECT_GE(resolved_pages.size(), 4u);
  // Each page is read once (the stamp search and the scan share a scanned
  // page's reading), whatever the number of workers.
  EXPECT_EQ(pooled.reads, serial.reads);
  EXPECT_GE(serial.reads, pages.size());
  EXPECT_LE(serial.reads, 6u);
}

TEST_F(PageParallelOcr, ACancelInThePageScanStopsWithinAPagePerWorkerAndPublishesNothing) {
  std::vector<fixtures::TestPage> pages;
  for (int i = 0; i < 12; ++i) pages.push_back({Kind::NATIVE, i % 2 ? kStatement : kLease});
  const fs::path pdf = fixtures::mixed_document(dir_ / "native.pdf", pages);
  constexpr int kWorkers = 3;
  PageScanServices services;
  services.workers = kWorkers;
  OcrCache cache;
  int progressed = 0;
  const SetAfterPageReads cancel(1);
  {
    const analysis_control_detail::SlotBinding bound(&cancel);
    EXPECT_THROW(analyze_pdf_ocr_augment(
                     pdf, every_switch(), std::nullopt, {}, DEFAULT_DPI, DEFAULT_OCR_LANG,
                     [&](int, int) { ++progressed; }, services, cache),
                 AnalysisCancelled);
  }
  // The first reading set the token: the pages already with a worker were
  // the only others read, and none joined the results.
  EXPECT_GE(cache.engine_calls(), 1u);
  EXPECT_LE(cache.engine_calls(), static_cast<std::size_t>(kWorkers));
  EXPECT_EQ(progressed, 0);
  for (int p = 0; p < 12; ++p) {
    EXPECT_EQ(cache.find(page_key(pdf, p)), nullptr) << p;
  }
}

// ---------------------------------------------------------------- the automatic path

struct Written {
  VezizeionSummary summary;
  std::string bytes;
  std::size_t reads = 0;
};

Written vezize_with(const fs::path& pdf, const fs::path& output, int workers) {
  const std::size_t before = shared_ocr_cache().engine_calls();
  Written written;
  written.summary =
      vezize_pdf(pdf, output, every_switch(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, workers);
  written.bytes = fixtures::read_file(output);
  written.reads = shared_ocr_cache().engine_calls() - before;
  return written;
}

TEST_F(PageParallelOcr, TheAutomaticPathOnEveryWorkerWritesTheBytesOfOneWorkerReadingEachPageOnce) {
  shared_ocr_cache().clear();
  const Written serial = vezize_with(pdf_, dir_ / "serial.pdf", 1);
  // Every page was read once, by the scan of the native pages, the stamp
  // search or the scanned-page writer, and kept for the file's version.
  EXPECT_EQ(serial.reads, 6u);
  for (int p = 0; p < 6; ++p) EXPECT_TRUE(cached(p)) << p;

  shared_ocr_cache().clear();
  const Written parallel = vezize_with(pdf_, dir_ / "parallel.pdf", 0);
  EXPECT_EQ(parallel.reads, 6u);
  ASSERT_GE(serial.summary.findings.size(), 10u);
  EXPECT_EQ(parallel.summary.findings, serial.summary.findings);
  ASSERT_EQ(parallel.summary.outcomes.size(), serial.summary.outcomes.size());
  for (std::size_t i = 0; i < serial.summary.outcomes.size(); ++i) {
    EXPECT_EQ(parallel.summary.outcomes[i].finding, serial.summary.outcomes[i].finding) << i;
    EXPECT_EQ(parallel.summary.outcomes[i].status, serial.summary.outcomes[i].status) << i;
  }
  EXPECT_TRUE(parallel.bytes == serial.bytes) << "the written copies differ";

  // A run over the same bytes takes every page from the cache.
  const Written again = vezize_with(pdf_, dir_ / "again.pdf", 0);
  EXPECT_EQ(again.reads, 0u);
  EXPECT_TRUE(again.bytes == serial.bytes);
}

TEST_F(PageParallelOcr, ACancelOnTheAutomaticPathStopsWithinAPagePerWorkerAndWritesNothing) {
  shared_ocr_cache().clear();
  constexpr int kWorkers = 2;
  const std::size_t before = shared_ocr_cache().engine_calls();
  const fs::path output = dir_ / "out.pdf";
  const SetAfterPageReads cancel(1);
  {
    const analysis_control_detail::SlotBinding bound(&cancel);
    EXPECT_THROW(vezize_pdf(pdf_, output, every_switch(), std::nullopt, DEFAULT_DPI,
                            DEFAULT_OCR_LANG, kWorkers),
                 AnalysisCancelled);
  }
  EXPECT_LE(shared_ocr_cache().engine_calls() - before, static_cast<std::size_t>(kWorkers));
  EXPECT_FALSE(fs::exists(output));
  for (int p = 0; p < 6; ++p) EXPECT_FALSE(cached(p)) << p;
}

}  // namespace
}  // namespace quorvel
