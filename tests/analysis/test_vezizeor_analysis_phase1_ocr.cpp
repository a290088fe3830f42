// Phase 1 of the analysis over documents whose scanned pages are read by the
// OCR engine: pages on several workers, and one OCR of each page shared by
// both phases and the export.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "base/image.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/source_version.h"
#include "support/mixed_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using fixtures::kCertificate;
using fixtures::Kind;
using fixtures::kLease;
using fixtures::kStatement;
using fixtures::TestPage;

// Each test gets its own temporary directory for the PDFs it builds and the resource directory the
// detectors load from. Whatever resolution services were in force are saved before the test and
// put back after it, so a test that goes on to the export leaves no trace for the next one.
class AnalyzePdfOcr : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    previous_ = resolution_services();
  }
  void TearDown() override {
    // The saved services are moved out, so previous_ holds nothing usable after this. The empty
    // path then takes back the resource directory set in SetUp.
    install_resolution_services(std::move(previous_));
    set_resource_dir_for_tests({});
  }
  fixtures::TempDir dir_;
  ResolutionServices previous_;
};

// The result of one run together with its progress calls, kept as (current, total) pairs in the
// order they came, so two runs can be compared call by call.
struct Analysed {
  AnalysisFindings<Finding> findings;
  std::vector<std::pair<int, int>> progress;
};

// Runs phase 1 against a cache of the caller's choosing. The settings hold only a pointer to it,
// so the cache must outlive the call. The progress callback appends to the vector without a lock
// and therefore relies on its calls not overlapping, even when several workers read pages.
Analysed analyze_with(const fs::path& pdf, const DetectionOptions& options, OcrCache& cache,
                      int workers) {
  AnalysisSettings settings;
  settings.cache = &cache;
  settings.workers = workers;
  Analysed run;
  run.findings = analyze_pdf(
      pdf, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
      [&](int current, int total) { run.progress.emplace_back(current, total); }, settings);
  return run;
}

// ---------------------------------------------------------------- workers

TEST_F(AnalyzePdfOcr, OneWorkerAndEveryWorkerFindTheSameInTheSameOrder) {
  // Scanned and native pages alternate, so pages that need the engine finish at other times than
  // those that don't. Three of the five are scanned, which gives the engine count of 3 below.
  const fs::path pdf = fixtures::mixed_document(dir_ / "mixed.pdf", {{Kind::SCANNED, kCertificate},
                                                          {Kind::NATIVE, kStatement, true},
                                                          {Kind::SCANNED, kLease},
                                                          {Kind::NATIVE, kCertificate},
                                                          {Kind::SCANNED, kStatement}});
  DetectionOptions options = fixtures::main_window_options();
  options.stamp = true;
  // Each run has a cache of its own. With a shared one the second run would be served the words of
  // the first, and its engine count would say nothing about its own reads.
  OcrCache serial_cache;
  const Analysed serial = analyze_with(pdf, options, serial_cache, 1);
  OcrCache parallel_cache;
  // The worker count of 0 is the parallel side of the comparison, against the single worker above.
  const Analysed parallel = analyze_with(pdf, options, parallel_cache, 0);
  // Without a minimum, two empty results would compare equal and the test would pass having found
  // nothing.
  ASSERT_GE(serial.findings.size(), 10u);
  // Both sides are reduced to plain vectors, so this compares the findings and their order. The
  // structured regions are carried beside the list and need the separate check that follows.
  EXPECT_EQ(std::vector<Finding>(parallel.findings), std::vector<Finding>(serial.findings));
  EXPECT_EQ(parallel.findings.structured_regions(), serial.findings.structured_regions());
  // Progress has to match as well: five calls for five pages, in the same sequence, whichever page
  // a worker finishes first.
  EXPECT_EQ(parallel.progress, serial.progress);
  EXPECT_EQ(serial.progress.size(), 5u);
  // Each scanned page was read once, by either run.
  EXPECT_EQ(serial_cache.engine_calls(), 3u);
  EXPECT_EQ(parallel_cache.engine_calls(), 3u);
}

// ---------------------------------------------------------------- one OCR per page

TEST_F(AnalyzePdfOcr, BothPhasesAndTheExportReadEachPageAtMostOnce) {
  const fs::path pdf = fixtures::mixed_document(
      dir_ / "statement.pdf",
      {{Kind::NATIVE, kStatement, true}, {Kind::SCANNED, kCertificate}, {Kind::SANDWICH, kLease}});
  // The calls below pass no cache, so they are counted on the shared one. It may hold pages from
  // earlier tests, hence the clear, and its counter may already be above zero, hence the
  // differences from a starting value.
  OcrCache& cache = shared_ocr_cache();
  cache.clear();
  const std::size_t before = cache.engine_calls();
  DetectionOptions options = fixtures::main_window_options();
  options.stamp = true;

  const AnalysisFindings<Finding> phase1 = analyze_pdf(pdf, options);
  const std::size_t after_phase1 = cache.engine_calls() - before;
  // The scanned page, and the sandwich page, whose full-page picture the
  // stamp search reads for contact stamps.
  EXPECT_EQ(after_phase1, 2u);

  const AnalysisFindings<Finding> phase2 = analyze_pdf_ocr_augment(
      pdf, options, std::nullopt, phase1, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  // One read more than after phase 1. The scanned and the sandwich page were already read, so the
  // third belongs to the native page, and three reads for three pages means none was read twice.
  EXPECT_EQ(cache.engine_calls() - before, 3u);

  // A confirmed value of the scanned page without a box: the export finds
  // it again through its OCR route.
  Finding confirmed(FindingType::AFM, "123456783", 1, "regex");
  // Ties the hand-made finding to the bytes now on disk. Its page index 1 is the scanned page, as
  // indices start at zero.
  confirmed.source_version = document_version(pdf);
  const std::vector<PaintTarget> targets = resolve_targets(pdf, {confirmed}, options);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].reason, PaintStatus::resolved);
  // The count stands still, so the export worked from words the phases had left in the cache.
  EXPECT_EQ(cache.engine_calls() - before, 3u);

  // Another analysis of the same bytes with other switches reads nothing.
  DetectionOptions other = fixtures::main_window_options();
  // Switches choose what is looked for in the words, not how a page is read. The cache keys used
  // further down hold version, page, resolution and language but no switch, so a changed switch
  // still meets the same entries.
  other.money_amount = false;
  other.names = false;
  analyze_pdf(pdf, other);
  analyze_pdf_ocr_augment(pdf, other, std::nullopt, phase1, DEFAULT_DPI, DEFAULT_OCR_LANG, {},
                          PageScanServices{});
  EXPECT_EQ(cache.engine_calls() - before, 3u);
}

// ---------------------------------------------------------------- cancellation

TEST_F(AnalyzePdfOcr, ACancelAtTheFirstProgressStartsFewPagesAndPublishesNothing) {
  std::vector<TestPage> pages;
  const std::vector<std::vector<std::string>> texts = {kCertificate, kStatement, kLease};
  // The three texts repeat in turn, so page 4 has texts[1], the statement. Twelve pages are far
  // more than three workers can hold at once, which leaves pages that a cancel can keep from
  // starting.
  for (int i = 0; i < 12; ++i) pages.push_back({Kind::SCANNED, texts[i % 3]});
  const fs::path pdf = fixtures::mixed_document(dir_ / "scan.pdf", pages);
  const std::string version = document_version(pdf);
  constexpr int kWorkers = 3;
  OcrCache cache;
  AnalysisSettings settings;
  settings.cache = &cache;
  settings.workers = kWorkers;
  // The detector runs once per page right after its OCR: the pages that
  // reached it had left the engine.
  std::atomic<int> detected{0};
  // Counts the page and then hands it to the usual detector, so the analysis itself is unchanged.
  // The workers call this at the same time, which is why the counter is atomic.
  settings.services.find_ocr_findings = [&](const auto& words, const DetectionOptions& options,
                                            const std::optional<NameTargets>& targets, int page) {
    ++detected;
    return detect_ocr_page(words, options, targets, page);
  };
  CancelEvent cancel;
  int finished = 0;
  int detected_at_cancel = 0;
  // Makes the event the one the analysis polls for as long as this object lives. The event is
  // declared first, so it is destroyed after the binding that points to it.
  const analysis_control_detail::SlotBinding bound(&cancel);
  EXPECT_THROW(
      analyze_pdf(
          pdf, fixtures::main_window_options(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
          [&](int current, int) {
            finished = current;
            // Read before the cancel is raised: a later reading would include pages that got
            // through in the meantime and loosen the bound checked below.
            detected_at_cancel = detected.load();
            cancel.set();
          },
          settings),
      AnalysisCancelled);
  EXPECT_EQ(finished, 1);
  // Pages past the engine when the cancel came, and at most one page in
  // the hands of each worker; none started afterwards.
  EXPECT_LE(cache.engine_calls(), static_cast<std::size_t>(detected_at_cancel + kWorkers));
  // The bound above proves little when many pages were already through: with 9 detected it would
  // allow all 12. This check still demands that some page was never read.
  EXPECT_LT(cache.engine_calls(), 12u);
  // At least one page was read, yet no key may return words: a cancelled run keeps its pages to
  // itself.
  for (int p = 0; p < 12; ++p) {
    EXPECT_EQ(cache.find({version, p, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt}),
              nullptr)
        << p;
  }
}

// ---------------------------------------------------------------- publishing

TEST_F(AnalyzePdfOcr, AScannedPagesWordsArePublishedOnlyWhenTheFileStayedTheSame) {
  struct Case {
    const char* name;
    bool rewritten;
  };
  for (const Case& c : {Case{"unchanged: published", false}, Case{"changed: nothing", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = fixtures::mixed_document(dir_ / "scan.pdf", {{Kind::SCANNED, kCertificate}});
    // Taken before the analysis, so the lookup at the end asks for the words of the original bytes
    // even when the file has been rewritten since.
    const std::string version = document_version(pdf);
    OcrCache cache;
    AnalysisSettings settings;
    settings.cache = &cache;
    // The rewrite happens when the completion stage is announced, while the analysis is still
    // running. The added line is a PDF comment, so the pages stay the same and only the bytes, and
    // with them the version, differ.
    settings.on_stage = [&](AnalysisStage s) {
      if (c.rewritten && s == AnalysisStage::COMPLETION) {
        fixtures::write_file(pdf, fixtures::read_file(pdf) + "\n% rewritten\n");
      }
    };
    // Only one of the two cases throws, so the exception is noted in a flag and compared with the
    // case. An exception of another type is not caught and fails the test.
    bool changed = false;
    try {
      analyze_pdf(pdf, fixtures::main_window_options(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
                  {}, settings);
    } catch (const SourceChangedError&) {
      changed = true;
    }
    EXPECT_EQ(changed, c.rewritten);
    // The page went through the engine in both cases, so a missing entry below comes from the
    // refusal to publish and not from a page that was skipped.
    EXPECT_EQ(cache.engine_calls(), 1u);
    const SharedOcrEvidence kept =
        cache.find({version, 0, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt});
    EXPECT_EQ(kept != nullptr, !c.rewritten);
  }
}

}  // namespace
}  // namespace quorvel
