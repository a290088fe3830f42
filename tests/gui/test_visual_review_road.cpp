// The page review on the whole road over the generated lease: the review
// confirms an export that leaves the IBAN visible, the correction mode over
// the written copy covers it with a drawn box, and painting the confirmed
// boxes leaves none of its ink.
#include <QCheckBox>

#include "export/vezizeor.h"
#include "flow/document_export.h"
#include "page_review_test_support.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::fixtures;
using gui::VisualReviewWindow;
using json = nlohmann::ordered_json;

namespace {

class ReviewRoadTest : public gui_test::PageReviewTest {
 protected:
  // Finalizes the shown window and approves the export.
  void confirm_export(VisualReviewWindow& w) {
    press_button("finalize_btn");
    QDialog* d = w.confirm_dialog();
    ASSERT_NE(d, nullptr);
    auto* approval = d->findChild<QCheckBox*>("confirm_approval");
    QTest::mouseClick(approval, Qt::LeftButton, {}, QPoint(8, approval->height() / 2));
    QTest::mouseClick(d->findChild<QPushButton*>("confirm_export"), Qt::LeftButton);
  }
};

Box pixels_of(const BBox& b) {
  const double k = 200.0 / 72;
  return {b.x0 * k, b.y0 * k, b.x1 * k, b.y1 * k};
}

}  // namespace

TEST_F(ReviewRoadTest, ACorrectionDrawnOverALeftIbanIsPainted) {
  const std::string version = document_version(pdf_);
  std::vector<Finding> findings = review_lease_findings(pdf_, version);
  reviews_[0] = FileReview(pdf_,
                           std::vector<Finding>{findings[kIbanFinding], findings[kTaxFinding],
                                                findings[kAddressFinding]},
                           {true, true, true}, version);
  const BBox iban = *glyph_envelope(pdf::Document::open(pdf_).load_page(0), kLeaseIban);

  // The review: the IBAN is left visible, then the export is confirmed.
  VisualReviewWindow& review = open();
  press_button("finding_toggle_0");
  confirm_export(review);
  ASSERT_TRUE(review.destroyed());
  const visual_review::VisualReviewResult reviewed = review.get_result();
  ASSERT_TRUE(reviewed.confirmed);
  reviews_[0].checked = reviewed.updated_checked.at(0);
  const FileVezizeionResult exported =
      run_confirmed_vezizeion(reviews_[0], DetectionOptions{}, NameTargets{}, {}, dir_ / "out.pdf");
  ASSERT_TRUE(exported.succeeded()) << exported.error.value_or("");
  const fs::path output = *exported.output_path;
  const Box area = pixels_of(iban);
  ASSERT_TRUE(unpainted_ink(renders(output, 200)[0], area, {}).has_value()) << "the IBAN is left";

  // Correction mode over the written copy, with the alert at the IBAN.
  std::vector<FileReview> corrected{FileReview(output, std::vector<Finding>{}, {}, document_version(output))};
  const json alert{{"id", "iban"},
                   {"page", 1},
                   {"bbox_parts", json::array({json::array({iban.x0, iban.y0, iban.x1, iban.y1})})}};
  reviews_.swap(corrected);
  VisualReviewWindow& correction = open({alert});
  EXPECT_FALSE(button("finalize_btn")->isEnabled());
  const double s = correction.current_ocr_to_display();
  correction.canvas_press({area.x0 * s - 4, area.y0 * s - 4});
  correction.canvas_drag({area.x1 * s + 4, area.y1 * s + 4});
  correction.canvas_release({area.x1 * s + 4, area.y1 * s + 4});
  ASSERT_TRUE(button("finalize_btn")->isEnabled());
  confirm_export(correction);
  const visual_review::VisualReviewResult result = correction.get_result();
  ASSERT_TRUE(result.confirmed);
  ASSERT_EQ(result.manual_additions.size(), 1u);

  const Image before = renders(output, 200)[0];
  apply_manual_boxes(output, result.manual_additions);
  const Image painted = renders(output, 200)[0];
  // Every ink pixel of the IBAN lies in the drawn box, and the whole IBAN
  // is dark in the painted copy.
  const ManualBox& drawn = result.manual_additions[0];
  const Box box{drawn.ocr_box[0], drawn.ocr_box[1], drawn.ocr_box[2], drawn.ocr_box[3]};
  const std::vector<Box> boxes{box};
  EXPECT_FALSE(unpainted_ink(before, area, boxes).has_value());
  EXPECT_LE(brightest_inside(painted, area, 0), 40);
  EXPECT_LE(brightest_inside(painted, box, 1), 40);
}
