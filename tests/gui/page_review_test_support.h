// The review window opened over the editing tests' lease, and the canvas
// gestures of a user: presses, held-button moves and releases sent to the
// canvas's viewport at canvas coordinates.
#pragma once

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "gui/visual_review.h"
#include "gui_test_support.h"
#include "support/page_review_fixtures.h"
#include "support/review_fixtures.h"

namespace quorvel::gui_test {

inline constexpr int kSettleMs = 30000;

class PageReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    pdf_ = fixtures::review_lease_pdf(dir_ / "lease.pdf");
    reviews_.push_back(fixtures::review_lease(pdf_));
  }
  void TearDown() override {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  gui::VisualReviewWindow& open(gui::VisualReviewWindow::Alerts alerts = {},
                                std::vector<ManualBox> boxes = {}) {
    window_ = std::make_unique<gui::VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                        NameTargets{}, "ell+eng",
                                                        std::move(alerts), std::move(boxes));
    window_->resize(1200, 900);
    window_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->visited().empty(); }, kSettleMs));
    EXPECT_TRUE(settled());
    return *window_;
  }

  bool settled() {
    const bool done = QTest::qWaitFor([&] { return !window_->rendering(); }, kSettleMs);
    // The rows that the last rebuild replaced are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return done;
  }

  QWidget* viewport() const { return window_->canvas()->viewport(); }
  QPoint at(QPointF canvas_point) const {
    return window_->canvas()->mapFromScene(canvas_point);
  }

  void press(QPointF p) { QTest::mousePress(viewport(), Qt::LeftButton, Qt::NoModifier, at(p)); }
  // A move with the left button held.
  void move(QPointF p) {
    const QPoint local = at(p);
    QMouseEvent event(QEvent::MouseMove, QPointF(local), QPointF(viewport()->mapToGlobal(local)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport(), &event);
  }
  void release(QPointF p) {
    QTest::mouseRelease(viewport(), Qt::LeftButton, Qt::NoModifier, at(p));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void click(QPointF p) {
    press(p);
    release(p);
  }
  void drag(QPointF from, QPointF to) {
    press(from);
    move((from + to) / 2);
    move(to);
    release(to);
  }

  // A finding's first box on the shown canvas, in canvas pixels (the
  // truncated products the hit test uses).
  QRectF shown_box(int fi) const {
    const auto entries = window_->bbox_entry({window_->review_idx(), window_->page_num()});
    EXPECT_TRUE(entries.has_value());
    const double s = window_->current_ocr_to_display();
    for (const gui::OverlayBox& e : entries.value_or(gui::OverlayBoxes{})) {
      if (e.finding_index != fi || !e.box) continue;
      return QRectF(QPointF(std::trunc(e.box->x0 * s), std::trunc(e.box->y0 * s)),
                    QPointF(std::trunc(e.box->x1 * s), std::trunc(e.box->y1 * s)));
    }
    ADD_FAILURE() << "no box for finding " << fi;
    return {};
  }

  template <class T = QWidget>
  T* find(const QString& name) const {
    return window_->findChild<T*>(name);
  }
  QPushButton* button(const QString& name) const { return find<QPushButton>(name); }
  void press_button(const QString& name) {
    QPushButton* b = button(name);
    ASSERT_NE(b, nullptr) << name.toStdString();
    QTest::mouseClick(b, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // A label's text as read: a non-breaking space reads as a space.
  QString label_text(const QString& name) const {
    auto* l = find<QLabel>(name);
    return l != nullptr ? l->text().replace(QChar(0x00A0), QLatin1Char(' '))
                        : QStringLiteral("<missing>");
  }

  std::vector<bool> flags() const { return window_->checked().at(0); }

  // A picture of the window once its layouts have settled.
  void screenshot(const char* name) {
    QApplication::processEvents();
    gui_test::screenshot(window_.get(), QString::fromLatin1(name));
  }

  fixtures::TestDigestKey key_;
  TempDir dir_;
  EnvGuard env_;
  std::filesystem::path pdf_;
  std::vector<FileReview> reviews_;
  std::unique_ptr<gui::VisualReviewWindow> window_;
};

// Closes every message box that appears while it lives and keeps its title
// and text.
class MessageWatch {
 public:
  struct Seen {
    QString title;
    QString text;
  };
  MessageWatch()
      : every_(named("messageDialog"), [this](QWidget* w) {
          auto* heading = w->findChild<QLabel*>(QStringLiteral("messageHeading"));
          auto* text = w->findChild<QLabel*>(QStringLiteral("messageText"));
          seen_.push_back({heading != nullptr ? heading->text() : QString(),
                           text != nullptr ? text->text() : QString()});
          w->close();
        }) {}
  const std::vector<Seen>& seen() const { return seen_; }

 private:
  std::vector<Seen> seen_;
  EveryShown every_;
};

// The colour a label's text is drawn in.
inline QColor text_colour(QLabel* label) {
  label->ensurePolished();
  return label->palette().color(QPalette::WindowText);
}

// The role a button is styled in.
inline QString role_of(QPushButton* button) { return button->property("buttonRole").toString(); }

}  // namespace quorvel::gui_test
