// A scanned bank statement whose money column holds one amount the engine
// cannot read, along the road with real OCR of the page: the page OCR misses
// the amount and the cell recovery's two readings of its crop disagree, so
// the cell is kept as measured ink. The page detector makes the REVIEW amount
// over that ink in phase 1 and in the OCR scan that phase 2 and the export's
// re-scan run, and the export of that finding paints every ink pixel of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "export/confirmed_export.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "money/structured_ocr_recovery.h"
#include "ocr/ocr_cache.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/statement_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The statement is scanned and read at 300 DPI, where the page OCR reads
// the column's heading «Ποσό (€)» that makes the column money.
constexpr int kDpi = 300;
// The amount the engine cannot read.
constexpr const char* kUnread = "312,45";

DetectionOptions money_only() {
  DetectionOptions o{.afm = false, .adt = false, .names = false};
  o.money_amount = true;
  return o;
}

bool is_visual_review(const Finding& f) {
  return f.type == FindingType::MONEY_AMOUNT && f.source == "money_core_visual_review";
}

bool dark(const Image& image, int x, int y, int level) {
  const Rgb p = image.rgb(x, y);
  return std::max({p.r, p.g, p.b}) < level;
}

class UnreadAmountRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    previous_ = resolution_services();
    install_analysis_services();
    shared_ocr_cache().clear();
    pdf_ = fixtures::scanned_page_pdf(fixtures::scanned_statement(fixtures::statement_rows(), kDpi),
                                      dir_ / "statement.pdf");
    render_ = pdf::Document::open(pdf_).load_page(0).render(kDpi);

    // The page OCR without the amount, and two confident readings of
    // different amounts for every crop of the cell.
    const OcrEvidence read = ocr_words(render_, DEFAULT_OCR_LANG);
    std::vector<OcrWord> missed;
    for (const OcrWord& w : read) {
      if (w.text != kUnread) missed.push_back(w);
    }
    ASSERT_EQ(missed.size() + 1, read.size());
    int calls = 0;
    structured_ocr_recovery::RecoverOptions options;
    options.recognize = [&](const Image& crop) {
      return structured_ocr_recovery::WordTable{{calls++ % 2 == 0 ? "1.234,50" : "1.284,50",
                                                 crop.width() / 2 - 20, crop.height() / 2 - 10, 40,
                                                 20, 92}};
    };
    evidence_ = structured_ocr_recovery::recover_cells(render_, missed, options);
    ASSERT_EQ(evidence_.visual_cells.size(), 1u);
    // Every reader of the page takes this reading from the cache.
    OcrCache::Run run(shared_ocr_cache(), document_version(pdf_));
    run.words(0, kDpi, DEFAULT_OCR_LANG, std::nullopt, [&] { return evidence_; });
    run.commit();
  }
  void TearDown() override {
    shared_ocr_cache().clear();
    install_resolution_services(std::move(previous_));
    set_resource_dir_for_tests({});
  }

  fixtures::TempDir dir_;
  ResolutionServices previous_;
  fs::path pdf_;
  Image render_;
  OcrEvidence evidence_;
};

TEST_F(UnreadAmountRoad, TheUnreadCellIsAReviewAmountThatTheExportPaints) {
  // Phase 1.
  const AnalysisFindings<Finding> found = analyze_pdf(pdf_, money_only(), std::nullopt, kDpi);
  const auto review = std::find_if(found.begin(), found.end(), is_visual_review);
  ASSERT_NE(review, found.end());
  EXPECT_EQ(review->confidence(), Confidence::REVIEW);
  EXPECT_EQ(review->page_number, 0);
  EXPECT_TRUE(std::any_of(found.begin(), found.end(), [](const Finding& f) {
    return f.type == FindingType::MONEY_AMOUNT && f.text == "1.234,50";
  }));

  // The OCR scan of phase 2 and of the export's re-scan.
  OcrCache::Run run(shared_ocr_cache(), document_version(pdf_));
  const PageScanResults scanned = dual_pass_ocr_scan(pdf_, {0}, money_only(), std::nullopt, kDpi,
                                                     DEFAULT_OCR_LANG, {}, {}, {}, &run);
  ASSERT_EQ(scanned.size(), 1u);
  const auto& page = scanned[0].second;
  EXPECT_TRUE(std::any_of(page.begin(), page.end(),
                          [](const OcrFinding& f) { return is_visual_review(f.finding); }));
  EXPECT_EQ(shared_ocr_cache().engine_calls(), 1u);  // the reading placed above

  // The export of the review finding as the user confirmed it: every ink
  // pixel of the cell is dark in the copy.
  const fs::path output = dir_ / "out.pdf";
  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf_, output, {*review}, money_only(), std::nullopt, kDpi);
  ASSERT_EQ(summary.outcomes.size(), 1u);
  EXPECT_EQ(summary.outcomes[0].status, PaintStatus::painted);
  const Image written = pdf::Document::open(output).load_page(0).render(kDpi);
  const CellBox cell = evidence_.visual_cells[0].recovery.cell_box;
  int ink = 0;
  int light = 0;
  for (int y = static_cast<int>(cell[1]); y < static_cast<int>(cell[3]); ++y) {
    for (int x = static_cast<int>(cell[0]); x < static_cast<int>(cell[2]); ++x) {
      if (!dark(render_, x, y, 128)) continue;
      ++ink;
      if (!dark(written, x, y, 64)) ++light;
    }
  }
  EXPECT_GT(ink, 100);
  EXPECT_EQ(light, 0);
}

}  // namespace
}  // namespace quorvel
