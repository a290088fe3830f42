// The page OCR scan over real renders, with a page detector of its own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Two pages, each with a tax number; the second also with a name.
fs::path two_pages_pdf(const fs::path& path) {
  // Both pages carry the same number in the same place, so one detector serves both and their
  // results can be checked alike. PDF heights count from the bottom, so the line at 690 stands
  // below the one at 720.
  fixtures::FixtureDoc doc;
  fixtures::PageSpec first;
  first.content =
      doc.text(72, 720, 14, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ") + doc.text(72, 690, 14, "ΑΦΜ 045678912");
  doc.add_page(first);
  fixtures::PageSpec second;
  second.content =
      doc.text(72, 720, 14, "Δικαιούχος Παπαδόπουλος") + doc.text(72, 690, 14, "ΑΦΜ 045678912");
  doc.add_page(second);
  doc.save(path);
  return path;
}

// Every word "045678912" as an AFM, reported twice as two passes would.
std::vector<OcrFinding> afm_words(const OcrEvidence& words, const DetectionOptions&,
                                  const std::optional<NameTargets>&, int page) {
  // Only an exact match counts, so the engine must read the number as a single word. A page where
  // it doesn't gives an empty list, and the tests that expect one finding fail.
  std::vector<OcrFinding> out;
  for (const OcrWord& w : words) {
    if (w.text != "045678912") continue;
    // Only the finding and its box are filled in. The measured ink and the neighbour boxes that
    // the tests ask for must therefore come from the scan, not from this detector.
    const OcrFinding f{Finding(FindingType::AFM, w.text, page, "ocr_page"),
                       union_box(std::span<const OcrWord>(&w, 1)),
                       {},
                       {},
                       {},
                       {},
                       false};
    out.push_back(f);
    out.push_back(f);
  }
  return out;
}

// Names are off so that the person context stays out of the way; the test that needs it switches
// them on in its own copy. Switches not listed keep their defaults.
DetectionOptions afm_only() { return {.afm = true, .adt = false, .names = false}; }

// Holds one saved two-page document and a set of services whose detector is afm_words, so what a
// test sees depends on the scan and not on the real detection rules.
class PageOcrScan : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    path_ = two_pages_pdf(dir_ / "doc.pdf");
    // A test may put in another detector. GoogleTest builds a new fixture object for each test, so
    // the change does not reach the others.
    services_.find_ocr_findings = afm_words;
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
  fixtures::TempDir dir_;
  fs::path path_;
  PageScanServices services_;
};

// The path does not exist, so the scan can return an empty result only if it settles the empty
// page list before it opens the file.
TEST_F(PageOcrScan, NoPagesOpenNothing) {
  EXPECT_TRUE(dual_pass_ocr_scan("/nonexistent/never-opened.pdf", {}, afm_only(), std::nullopt, 200,
                                 DEFAULT_OCR_LANG, {}, {}, {})
                  .empty());
}

TEST_F(PageOcrScan, PagesInScanOrderWithMeasuredUniqueFindingsAndTheirNeighbours) {
  OcrCache cache(8);
  // The run works on top of the cache, so the cache is declared first and destroyed last.
  OcrCache::Run run(cache, std::string(64, 'a'));
  std::vector<std::pair<int, int>> progress;
  // The pages are asked for in reverse, as {1, 0}. In rising order the test could not tell whether
  // the results follow the request or the page numbers.
  const auto results = dual_pass_ocr_scan(
      path_, {1, 0}, afm_only(), std::nullopt, 200, DEFAULT_OCR_LANG,
      [&](int done, int total) { progress.emplace_back(done, total); }, {}, services_, &run);
  // Progress counts pages done and not page indices: the first call is (1, 2) although the page
  // just read happens to be index 1 of the request {1, 0}, and the last is (2, 2).
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].first, 1);
  EXPECT_EQ(results[1].first, 0);
  EXPECT_EQ(cache.engine_calls(), 2u);
  for (const auto& [page, found] : results) {
    SCOPED_TRACE(page);
    ASSERT_EQ(found.size(), 1u);  // the repeat of the second pass is gone
    const OcrFinding& afm = found[0];
    EXPECT_EQ(afm.finding.page_number, page);
    EXPECT_FALSE(afm.rendered_content_box_parts.empty());  // ink measured on the render
    // The reader passed here is called only if the run lacks the page's words at this resolution
    // and language. It throws, so a miss fails the test instead of quietly reading the page again.
    const SharedOcrEvidence words = run.words(page, 200, DEFAULT_OCR_LANG, 0, []() -> OcrEvidence {
      throw std::logic_error("the scan's words must be in the run");
    });
    EXPECT_FALSE(afm.finding.neighbor_boxes.empty());
    // The neighbours are worked out anew from the run's words at the same 200 dpi. The check for a
    // non-empty list before this keeps two empty lists from passing as a match.
    EXPECT_EQ(afm.finding.neighbor_boxes, page_neighbor_boxes(*words, 200));
    EXPECT_TRUE(found.structured_regions().empty());
  }
  // A second scan in the run reads no page again.
  dual_pass_ocr_scan(path_, {0}, afm_only(), std::nullopt, 200, DEFAULT_OCR_LANG, {}, {}, services_,
                     &run);
  EXPECT_EQ(cache.engine_calls(), 2u);
}

// The cancel is raised inside the progress call for the first of two pages. The scan must end with
// an exception and not with a partial result, and the count staying at 1 shows that no second page
// was reported.
TEST_F(PageOcrScan, ACancelAfterTheFirstPageStopsTheScan) {
  CancelEvent cancel;
  const analysis_control_detail::SlotBinding bind(&cancel);
  int pages_done = 0;
  EXPECT_THROW(dual_pass_ocr_scan(
                   path_, {0, 1}, afm_only(), std::nullopt, 200, DEFAULT_OCR_LANG,
                   [&](int done, int) {
                     pages_done = done;
                     cancel.set();
                   },
                   {}, services_),
               AnalysisCancelled);
  EXPECT_EQ(pages_done, 1);
}

TEST_F(PageOcrScan, WithNamesThePersonContextRunsAndEveryFindingKeepsItsNeighbours) {
  DetectionOptions names = afm_only();
  names.names = true;
  // An earlier finding on page index 1, the page with the name, passed in as the context that the
  // scan can draw on.
  const Finding prior(FindingType::PHONE, "2101234567", 1, "regex");
  const auto results = dual_pass_ocr_scan(path_, {1, 0}, names, std::nullopt, 200, DEFAULT_OCR_LANG,
                                          {}, {prior}, services_);
  ASSERT_EQ(results.size(), 2u);
  for (const auto& [page, found] : results) {
    ASSERT_FALSE(found.empty()) << page;
    for (const OcrFinding& f : found) {
      EXPECT_EQ(f.finding.page_number, page);
      // Neighbours belong to the page, so each finding must carry the same list as the first one.
      // The detector reports only numbers, so a name found here would come from the scan's own
      // steps and is held to the same rule.
      EXPECT_EQ(f.finding.neighbor_boxes, found.front().finding.neighbor_boxes);
      EXPECT_FALSE(f.finding.neighbor_boxes.empty());
    }
  }
}

TEST_F(PageOcrScan, AllNumbersHoldsTheFindingsToThePage) {
  DetectionOptions numbers = afm_only();
  numbers.all_numbers = true;
  // The page is 612 points, 1700 pixels at 200 dpi, wide: a discovery less
  // than a pixel past its right edge is clipped to it, one far past it is
  // dropped.
  services_.find_ocr_findings = [](const OcrEvidence&, const DetectionOptions&,
                                   const std::optional<NameTargets>&, int page) {
    auto numbers_at = [page](const char* text, Box box) {
      return OcrFinding{
          Finding(FindingType::ALL_NUMBERS, text, page, "all_numbers"), box, {}, {}, {}, {}, false};
    };
    // Both boxes start inside the page at 1600 and are 40 pixels high; what sets them apart is the
    // overhang past 1700, which is 0.6 of a pixel for the first and 100 pixels for the second.
    return std::vector<OcrFinding>{numbers_at("12345", {1600, 200, 1700.6, 240}),
                                   numbers_at("67890", {1600, 300, 1800, 340})};
  };
  const auto results = dual_pass_ocr_scan(path_, {0, 1}, numbers, std::nullopt, 200,
                                          DEFAULT_OCR_LANG, {}, {}, services_);
  ASSERT_EQ(results.size(), 2u);
  for (const auto& [page, found] : results) {
    ASSERT_EQ(found.size(), 1u) << page;  // and no page label: no footer finding
    EXPECT_EQ(found[0].finding.text, "12345") << page;
    // The edge itself has moved from 1700.6 to 1700, so the finding was clipped and not merely let
    // through.
    EXPECT_DOUBLE_EQ(found[0].box.x1, 1700.0) << page;
  }
}

TEST_F(PageOcrScan, WithoutAPageDetectorTheScanRefusesToRun) {
  PageScanServices none;
  // Cleared by hand, so the test does not depend on what a newly made set of services contains. A
  // scan without a detector is an error of the caller and must not look like a page with no
  // findings.
  none.find_ocr_findings = nullptr;
  EXPECT_THROW(
      dual_pass_ocr_scan(path_, {0}, afm_only(), std::nullopt, 200, DEFAULT_OCR_LANG, {}, {}, none),
      std::logic_error);
}

}  // namespace
}  // namespace quorvel
