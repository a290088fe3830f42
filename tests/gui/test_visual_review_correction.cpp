// Correction mode of the page review over the generated lease: three alerts
// on both pages, one of them in two parts, covered by boxes drawn on the
// canvas.
#include <cmath>
#include <stdexcept>

#include "base/palette.h"
#include "page_review_test_support.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"

using namespace quorvel;
using namespace quorvel::fixtures;
using gui::VisualReviewWindow;
using json = nlohmann::ordered_json;

namespace {

json part_of(const BBox& b) { return json::array({b.x0, b.y0, b.x1, b.y1}); }

class CorrectionTest : public gui_test::PageReviewTest {
 protected:
  void SetUp() override {
    PageReviewTest::SetUp();
    // A written output's record holds no findings of its own here, so
    // nothing is drawn over the alerts' outlines.
    reviews_[0] = FileReview(pdf_, std::vector<Finding>{}, {}, document_version(pdf_));
    const pdf::Document doc = pdf::Document::open(pdf_);
    const pdf::Page first = doc.load_page(0);
    const pdf::Page second = doc.load_page(1);
    iban_ = *glyph_envelope(first, kLeaseIban);
    card_ = *glyph_envelope(first, "ΑΚ 123456");
    tax_ = *glyph_envelope(first, "094014249");
    tenant_ = *glyph_envelope(second, kLeaseTenant);
    alerts_ = {
        {{"id", "a1"}, {"page", 1}, {"bbox_parts", json::array({part_of(iban_)})}},
        {{"id", "a2"}, {"page", 1}, {"bbox_parts", json::array({part_of(card_), part_of(tax_)})}},
        {{"id", "a3"}, {"page", 2}, {"bbox_parts", json::array({part_of(tenant_)})}},
    };
  }

  // Draws a box 3 canvas pixels wider than `b` (points) on every side.
  void cover(const BBox& b) {
    VisualReviewWindow& w = *window_;
    const double k = 200.0 / 72 * w.current_ocr_to_display();
    const QPointF from(b.x0 * k - 3, b.y0 * k - 3), to(b.x1 * k + 3, b.y1 * k + 3);
    w.canvas_press(from);
    w.canvas_drag(to);
    w.canvas_release(to);
    ASSERT_TRUE(settled());
  }

  QString progress() const { return label_text("correction_progress"); }

  BBox iban_, card_, tax_, tenant_;
  VisualReviewWindow::Alerts alerts_;
};

QColor hex(const char* h) { return QColor(QString::fromLatin1(h)); }

}  // namespace

TEST_F(CorrectionTest, CoveringAlertsMovesOnUntilTheLastAndGatesFinalize) {
  VisualReviewWindow& w = open(alerts_);
  QPushButton* finalize = button("finalize_btn");
  QPushButton* next = button("next_correction_btn");
  EXPECT_EQ(w.focused_correction_id(), "a1");
  EXPECT_EQ(w.page_num(), 0);
  EXPECT_EQ(progress(), QStringLiteral("0 από 3 διορθώσεις καλύφθηκαν · Απομένουν 3 ευρήματα για διόρθωση."));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("correction_progress")), hex(palette::WARNING));
  EXPECT_EQ(label_text("risk_lbl"), QStringLiteral("Περιοχές για διόρθωση στη σελίδα: 2"));
  EXPECT_FALSE(finalize->isEnabled());
  EXPECT_TRUE(next->isEnabled());
  // The list: every alert on every page, the instruction, the drawing hint.
  EXPECT_EQ(button("alert_button_1")->text(), QStringLiteral("Διόρθωση 1 · Σελίδα 1"));
  EXPECT_EQ(button("alert_button_3")->text(), QStringLiteral("Διόρθωση 3 · Σελίδα 2"));
  EXPECT_EQ(label_text("alert_status_2"), QStringLiteral("Χρειάζεται διόρθωση"));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("alert_status_2")), hex(palette::DANGER));
  EXPECT_EQ(label_text("empty_page"), QStringLiteral("Σχεδιάστε τις διορθώσεις με σύρσιμο πάνω στη σελίδα."));
  EXPECT_FALSE(button("document_authorize_btn")->isVisible());
  EXPECT_EQ(button("document_authorize_btn")->text(),
            QStringLiteral("Απόκρυψη όλων των REVIEW του εγγράφου (0)"));
  EXPECT_FALSE(button("grouped_review_button")->isVisible());

  // One part of the unfocused alert: not covered yet, and no move.
  cover(card_);
  EXPECT_EQ(label_text("alert_status_2"), QStringLiteral("Το πλαίσιο δεν καλύπτει πλήρως το εύρημα"));
  EXPECT_EQ(w.focused_correction_id(), "a1");
  // Its other part in a second box covers it: on to the next uncovered
  // alert after the focused one, on the second page.
  cover(tax_);
  EXPECT_EQ(w.focused_correction_id(), "a3");
  EXPECT_EQ(w.page_num(), 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(label_text("alert_status_2"), QStringLiteral("Η διόρθωση καλύπτει το εύρημα."));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("alert_status_2")), hex(palette::SUCCESS));
  EXPECT_EQ(progress(), QStringLiteral("1 από 3 διορθώσεις καλύφθηκαν · Απομένουν 2 ευρήματα για διόρθωση."));
  EXPECT_EQ(label_text("risk_lbl"), QStringLiteral("Περιοχές για διόρθωση στη σελίδα: 1"));
  screenshot("page_review_correction_partly_covered");

  cover(tenant_);
  EXPECT_EQ(w.focused_correction_id(), "a1");
  EXPECT_EQ(w.page_num(), 0);
  ASSERT_TRUE(settled());
  EXPECT_EQ(progress(), QStringLiteral("2 από 3 διορθώσεις καλύφθηκαν · Απομένει 1 εύρημα για διόρθωση."));

  // The last alert: covered, and the view stays.
  cover(iban_);
  EXPECT_EQ(w.focused_correction_id(), "a1");
  EXPECT_EQ(w.page_num(), 0);
  EXPECT_EQ(progress(), QStringLiteral("3 από 3 διορθώσεις καλύφθηκαν"));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("correction_progress")), hex(palette::SUCCESS));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("risk_lbl")), hex(palette::SUCCESS));
  EXPECT_TRUE(finalize->isEnabled());
  EXPECT_FALSE(next->isEnabled());
  const int edits = w.corrections();
  w.next_correction();
  EXPECT_EQ(w.focused_correction_id(), "a1");
  EXPECT_EQ(w.page_num(), 0);

  // The IBAN's box switched off uncovers it without a move.
  ASSERT_EQ(w.manual_boxes().size(), 4u);
  press_button("manual_toggle_3");
  EXPECT_EQ(w.corrections(), edits + 1);
  EXPECT_EQ(w.focused_correction_id(), "a1");
  EXPECT_EQ(progress(), QStringLiteral("2 από 3 διορθώσεις καλύφθηκαν · Απομένει 1 εύρημα για διόρθωση."));
  EXPECT_EQ(label_text("risk_lbl"), QStringLiteral("Περιοχές για διόρθωση στη σελίδα: 1"));
  EXPECT_FALSE(finalize->isEnabled());
  screenshot("page_review_correction_uncovered");

  // From the third alert the search wraps to the first; the only uncovered
  // alert in focus is focused again.
  press_button("alert_button_3");
  EXPECT_EQ(w.focused_correction_id(), "a3");
  ASSERT_TRUE(settled());
  QTest::mouseClick(next, Qt::LeftButton);
  EXPECT_EQ(w.focused_correction_id(), "a1");
  EXPECT_EQ(w.page_num(), 0);
  ASSERT_TRUE(settled());
  w.next_correction();
  EXPECT_EQ(w.focused_correction_id(), "a1");
  // Switched on again, the box covers the last alert: no move.
  press_button("manual_toggle_3");
  EXPECT_TRUE(finalize->isEnabled());

  EXPECT_THROW(w.focus_correction(json{{"id", "a9"}, {"page", 1}, {"bbox_parts", json::array()}}),
               std::invalid_argument);
  EXPECT_EQ(w.focused_correction_id(), "a1");
}

TEST_F(CorrectionTest, TheFocusedAlertIsOutlinedWider) {
  VisualReviewWindow& w = open(alerts_);
  const double k = 200.0 / 72 * w.current_ocr_to_display();
  const QImage shown = *w.shown_image();
  struct Case {
    const char* id;
    BBox part;
    int width;
  };
  const Case cases[] = {{"a1", iban_, 3}, {"a2", tax_, 2}};
  for (const Case& c : cases) {
    const int x0 = static_cast<int>(std::trunc(c.part.x0 * k));
    const int y = static_cast<int>(std::trunc((c.part.y0 + c.part.y1) / 2 * k));
    for (int dx = 0; dx < 4; ++dx) {
      EXPECT_EQ(shown.pixelColor(x0 + dx, y) == hex(palette::DANGER), dx < c.width)
          << c.id << " at " << dx;
    }
  }
}
