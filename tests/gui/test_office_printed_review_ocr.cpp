// The page review over an office-printed statement analysed by the main
// window's workers with the real OCR sweep: each printed value has one box,
// so a click on an amount's box unticks that amount and its box shows it.
#include <QTest>

#include "analysis/analysis_services.h"
#include "page_review_test_support.h"
#include "support/office_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

class OfficePrintedReview : public gui_test::PageReviewTest {
 protected:
  void SetUp() override {
    PageReviewTest::SetUp();
    install_analysis_services();
    const fixtures::MainWindowAnalysis analysed =
        fixtures::analysed_as_main_window(file_.pdf, fixtures::main_window_options());
    ASSERT_NE(analysed.review, nullptr);
    reviews_ = {analysed.review->deep_copy()};
  }
  fixtures::OfficeFile file_{fixtures::office_statement()};
};

TEST_F(OfficePrintedReview, AClickOnAnAmountsBoxUnticksItAndChangesThatBoxsColour) {
  gui::VisualReviewWindow& w = open();
  ASSERT_EQ(w.page_num(), 0);
  const FileReview& review = reviews_.at(0);
  // The amount printed with a no-break space before its "€".
  int amount = -1;
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    const Finding& f = *review.findings[i];
    if (f.type == FindingType::MONEY_AMOUNT && f.page_number == 0 &&
        f.text.rfind("2.150,00", 0) == 0) {
      EXPECT_EQ(amount, -1) << "listed twice";
      amount = static_cast<int>(i);
    }
  }
  ASSERT_GE(amount, 0);
  const QRectF box = shown_box(amount);
  // No other box on the page lies over it.
  const auto entries = w.bbox_entry({w.review_idx(), w.page_num()});
  ASSERT_TRUE(entries.has_value());
  const double s = w.current_ocr_to_display();
  for (const gui::OverlayBox& e : *entries) {
    if (e.finding_index == amount || !e.box) continue;
    const QRectF other(QPointF(e.box->x0 * s, e.box->y0 * s), QPointF(e.box->x1 * s, e.box->y1 * s));
    EXPECT_TRUE((other & box).isEmpty()) << "finding " << e.finding_index << " over the amount";
  }

  const std::vector<bool> before = flags();
  ASSERT_TRUE(before.at(static_cast<std::size_t>(amount)));
  const QPoint inside = at(QPointF(box.left() + 2, box.center().y()));
  const QColor shown_before = gui_test::pixel(viewport(), inside.x(), inside.y());
  click(box.center());
  std::vector<bool> expected = before;
  expected[static_cast<std::size_t>(amount)] = false;
  EXPECT_EQ(flags(), expected);
  EXPECT_NE(gui_test::pixel(viewport(), inside.x(), inside.y()), shown_before);
  // A second click ticks it again and brings the colour back.
  click(box.center());
  EXPECT_EQ(flags(), before);
  EXPECT_EQ(gui_test::pixel(viewport(), inside.x(), inside.y()), shown_before);
}

}  // namespace
}  // namespace quorvel
