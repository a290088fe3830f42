// The review window over a scanned page: its boxes come from the export's
// OCR re-discovery, and a superseded page's OCR stops inside the page.
#include <QTest>

#include "analysis/analysis_services.h"
#include "gui/visual_review.h"
#include "gui_test_support.h"
#include "pdf/source_version.h"
#include "support/scanned_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using gui::VisualReviewWindow;

namespace {

// Opens the review window on a two-page scan whose findings carry no position, so that their boxes
// can only come from reading the page image. The fixture builds the scan and keeps the marked
// values with their known pixel boxes, against which one test checks the boxes found. The other
// test leaves page 0 during its OCR and checks that its worker ends without storing boxes. Waits
// on OCR are bounded by the limit below.
constexpr int kOcrWaitMs = 180000;

// Array b is ordered x0, y0, x1, y1. The comparisons are strict, so touching edges do not count:
// spans 0 to 10 and 10 to 20 fail at 10 < 10.
bool overlaps(const Box& a, const std::array<double, 4>& b) {
  return a.x0 < b[2] && b[0] < a.x1 && a.y0 < b[3] && b[1] < a.y1;
}

class ReviewOcrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::app();
    install_analysis_services();
    const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir_ / "native.pdf", 2);
    scan_ = fixtures::scanned_copy_pdf(native, dir_ / "scanned.pdf");
    const std::string version = document_version(scan_.pdf);
    for (const fixtures::MarkedValue& v : scan_.values) {
      if (v.type != FindingType::AFM && v.type != FindingType::IBAN && v.type != FindingType::PHONE)
        continue;
      Finding f(v.type, v.text, v.page, "regex");
      f.ocr_only = true;
      f.source_version = version;
      findings_.push_back(f);
      // Points into scan_.values, which must not change afterwards. It is filled in step with
      // findings_, so one index serves both.
      marked_.push_back(&v);
    }
    reviews_.emplace_back(scan_.pdf, findings_, std::vector<bool>(findings_.size(), true), version);
  }

  gui_test::TempDir dir_;
  fixtures::ScannedCorpus scan_;
  std::vector<Finding> findings_;
  std::vector<const fixtures::MarkedValue*> marked_;
  std::vector<FileReview> reviews_;
};

}  // namespace

TEST_F(ReviewOcrTest, ScannedPageBoxesComeFromOcr) {
  VisualReviewWindow w(nullptr, reviews_, DetectionOptions{}, NameTargets{});
  w.resize(1200, 800);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Both conditions matter: before the first page has been visited, an idle window would end the
  // wait too early.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.visited().empty() && !w.rendering(); }, kOcrWaitMs));
  EXPECT_TRUE(w.error_text().isEmpty()) << w.error_text().toStdString();
  const auto boxes = w.bbox_entry({0, 0});
  ASSERT_TRUE(boxes.has_value());
  int placed = 0, page_findings = 0;
  for (const Finding& f : findings_) page_findings += f.page_number == 0 ? 1 : 0;
  ASSERT_GT(page_findings, 0);
  for (const gui::OverlayBox& entry : *boxes) {
    // OCR may miss a value, which leaves its entry without a box. Such entries are skipped, and
    // one placed box is enough below.
    if (!entry.box) continue;
    ++placed;
    const auto& mark = *marked_[static_cast<std::size_t>(entry.finding_index)];
    EXPECT_TRUE(overlaps(*entry.box, mark.pixel_box)) << mark.text << " at " << *entry.box;
  }
  EXPECT_GE(placed, 1) << "of " << page_findings << " OCR findings on the page";
  EXPECT_EQ(w.shown_image()->size(),
            gui::zoomed_image(w.base_entry({0, 0})->image, w.zoom()).size());
  gui_test::screenshot(&w, QStringLiteral("visual_review_scanned_page"));
  w.on_close();
}

TEST_F(ReviewOcrTest, ASupersededPageStopsInsideItsOcr) {
  VisualReviewWindow w(nullptr, reviews_, DetectionOptions{}, NameTargets{});
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Page 0's image is up and its boxes are being read by OCR.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.load_text() == QStringLiteral("Ανάκτηση θέσεων ευρημάτων…"); }, kOcrWaitMs));
  w.next_page();
  // Page 0's worker stops at its next look at the cancel flag, inside the
  // page's recognition, and is joined; page 1's goes on.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.worker_count() <= 1; }, 2000));
  EXPECT_FALSE(w.bbox_entry({0, 0}).has_value()) << "a cancelled derivation stores nothing";
  w.on_close();
  // Checked right after on_close(), so page 1's worker has to be finished by the time that call
  // returns.
  EXPECT_EQ(w.worker_count(), 0u);
}
