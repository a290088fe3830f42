// The page-image review window's state, maps, layout and ending, driven
// offscreen over a generated five-page Greek document whose findings 0 and 1
// lie on page 0 and findings 2 to 5 on page 3.
#include "gui/visual_review.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "gui_test_support.h"
#include "support/visual_review_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using gui::VisualReviewWindow;
using visual_review::PageKey;

namespace {

// `page` counts from 1, unlike PageKey: an alert on page 3 opens the window at PageKey{0, 2}.
nlohmann::ordered_json alert(const std::string& id, int page) {
  return {{"id", id}, {"page", page}, {"bbox_parts", {{10, 10, 50, 20}}}};
}

class VisualReviewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::app();
    pdf_ = fixtures::paged_pdf(dir_ / "five.pdf", 5);
    // Both pages with findings mix ticked and unticked ones: finding 1 on page 0 and finding 5 on
    // page 3 start unticked.
    reviews_.push_back(
        fixtures::review_with_pages(pdf_, {0, 0, 3, 3, 3, 3}, {true, false, true, true, true, false}));
    parent_ = std::make_unique<QWidget>();
    parent_->resize(400, 300);
    parent_->show();
  }
  // The window goes before its parent. Deleting a child removes it from the parent's list, so the
  // parent does not delete it a second time. Objects waiting for deleteLater are then flushed by
  // hand, because no event loop runs between tests to do it.
  void TearDown() override {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // Replaces the window of an earlier call, so references from that call must not be used
  // afterwards. The new window is built before the old one is deleted, and if its constructor
  // throws, window_ keeps what it held.
  VisualReviewWindow& open(VisualReviewWindow::Alerts alerts = {},
                           std::vector<ManualBox> boxes = {}) {
    window_ = std::make_unique<VisualReviewWindow>(parent_.get(), reviews_, DetectionOptions{},
                                                   NameTargets{}, "ell+eng", std::move(alerts),
                                                   std::move(boxes));
    return *window_;
  }

  // Searches the whole tree below the window by object name. It gives null when no such child
  // exists or when the child is not a W, and hidden widgets are found as well.
  template <class W = QWidget>
  W* find(const char* name) const {
    return window_->findChild<W*>(QString::fromLatin1(name));
  }

  gui_test::TempDir dir_;
  fs::path pdf_;
  std::vector<FileReview> reviews_;
  std::unique_ptr<QWidget> parent_;
  std::unique_ptr<VisualReviewWindow> window_;
};

// Fills only the angle delta and leaves the pixel delta null. sendEvent delivers at once, so the
// scroll bars can be read straight after the call.
void wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  const QPointF at(50, 50);
  QWheelEvent event(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

}  // namespace

TEST_F(VisualReviewWindowTest, TitlesByMode) {
  struct Case {
    VisualReviewWindow::Alerts alerts;
    const char* title;
  };
  // No alerts means the ordinary review; one alert gives the singular correction title and two the
  // plural.
  const Case cases[] = {
      {{}, "Επεξεργασία ευρημάτων αρχικής ανάλυσης — QUORVEL"},
      {{alert("a", 3)}, "Διόρθωση ευρήματος"},
      {{alert("a", 3), alert("b", 1)}, "Διόρθωση ευρημάτων"},
  };
  for (const Case& c : cases) {
    VisualReviewWindow& w = open(c.alerts);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(w.objectName(), QStringLiteral("visual_review_window"));
    EXPECT_EQ(w.correction_mode(), !c.alerts.empty());
  }
}

TEST_F(VisualReviewWindowTest, FirstPageAndFocusedAlert) {
  VisualReviewWindow& normal = open();
  EXPECT_EQ(normal.first_page(), (PageKey{0, 0}));
  EXPECT_FALSE(normal.focused_correction_id().has_value());
  EXPECT_TRUE(normal.correction_alerts().empty());

  // The first alert in the list decides, not the lowest page: the window opens on page 3, index 2,
  // although the second alert lies on page 1.
  VisualReviewWindow& correction = open({alert("first", 3), alert("second", 1)});
  EXPECT_EQ(correction.first_page(), (PageKey{0, 2}));
  EXPECT_EQ(correction.focused_correction_id(), std::optional<std::string>("first"));
  EXPECT_EQ(correction.correction_alerts().size(), 2u);
}

TEST_F(VisualReviewWindowTest, FindingMapAndRiskMap) {
  VisualReviewWindow& w = open();
  // Values are indices into the review's findings. Only pages with findings have an entry, and the
  // unticked findings 1 and 5 are listed too.
  const std::map<PageKey, std::vector<int>> findings{{{0, 0}, {0, 1}}, {{0, 3}, {2, 3, 4, 5}}};
  EXPECT_EQ(w.page_finding_map(), findings);
  // Unlike the finding map, this one has an entry for every page of the document, with "Low" where
  // there are no findings.
  const std::map<PageKey, std::string> risks{
      {{0, 0}, "Medium"}, {{0, 1}, "Low"}, {{0, 2}, "Low"}, {{0, 3}, "High"}, {{0, 4}, "Low"}};
  EXPECT_EQ(w.risk_map(), risks);
  // The maps are built once: unticking leaves them as they are.
  reviews_[0].checked.assign(6, false);
  EXPECT_EQ(w.build_page_finding_map(), findings);
  EXPECT_EQ(w.risk_map(), risks);
}

TEST_F(VisualReviewWindowTest, FindingsOutsideTheDocumentCountForNoPage) {
  // Three findings lie on page 1, while the last two name pages 9 and -1, which a document of five
  // pages does not have.
  reviews_[0] = fixtures::review_with_pages(pdf_, {1, 1, 1, 9, -1});
  VisualReviewWindow& w = open();
  // Finding 3 keeps its own key for page 9, and finding 4 for page -1. The risk map still covers
  // only the five real pages, so such findings add no page to it.
  EXPECT_EQ(w.page_finding_map().at({0, 9}), std::vector<int>{3});
  EXPECT_EQ(w.page_finding_map().at({0, -1}), std::vector<int>{4});
  EXPECT_EQ(w.risk_map().size(), 5u);
  EXPECT_EQ(w.risk_map().at({0, 1}), "Medium");
}

TEST_F(VisualReviewWindowTest, TickStateIsTheWindowsOwnCopy) {
  VisualReviewWindow& w = open();
  const std::vector<bool> initial{true, false, true, true, true, false};
  EXPECT_EQ(w.checked().at(0), initial);
  // A change to the caller's review after construction must not reach the window.
  reviews_[0].checked[0] = false;
  EXPECT_EQ(w.checked().at(0), initial);
  auto result = w.get_result();
  // The result is a value. Ticking finding 1 in it alters neither the caller's review nor the
  // window's own ticks.
  result.updated_checked[0][1] = true;
  EXPECT_EQ(reviews_[0].checked[1], false);
  EXPECT_EQ(w.checked().at(0), initial);
}

TEST_F(VisualReviewWindowTest, PageCountIsTakenOnce) {
  VisualReviewWindow& w = open();
  // Counted by the constructor; the file is not opened again.
  fs::remove(pdf_);
  EXPECT_EQ(w.get_page_count(0), 5);
  EXPECT_EQ(w.get_page_count(0), 5);
  // There is one review, so 0 is the only valid file index; a negative one is rejected as well.
  EXPECT_THROW(w.get_page_count(1), std::out_of_range);
  EXPECT_THROW(w.get_page_count(-1), std::out_of_range);
}

TEST_F(VisualReviewWindowTest, ClassificationIsComputedOnce) {
  VisualReviewWindow& w = open();
  const PdfClassification& cls = w.get_pdf_cls(0);
  ASSERT_EQ(cls.pages.size(), 5u);
  EXPECT_EQ(cls.pages[0].kind, PageKind::NATIVE_TEXT);
  fs::remove(pdf_);
  // Comparing addresses shows that the stored object itself comes back and not an equal one
  // computed again. The PDF is already deleted here, so it could not be read a second time.
  EXPECT_EQ(&w.get_pdf_cls(0), &cls);
  EXPECT_THROW(w.get_pdf_cls(3), std::out_of_range);
}

TEST_F(VisualReviewWindowTest, FileMenuOnlyForSeveralDocuments) {
  open();
  EXPECT_EQ(find<QComboBox>("file_menu"), nullptr);

  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  // Two files share a name in different folders, and the third has no findings at all.
  reviews_ = {fixtures::review_with_pages(fixtures::paged_pdf(dir_ / "a" / "same.pdf", 2), {0}),
              fixtures::review_with_pages(fixtures::paged_pdf(dir_ / "b" / "same.pdf", 3), {1}),
              fixtures::review_with_pages(pdf_, {})};
  VisualReviewWindow& w = open();
  auto* menu = find<QComboBox>("file_menu");
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->count(), 3);
  // Entries show the file name without its folder, so the first two read the same and only their
  // index tells them apart.
  EXPECT_EQ(menu->itemText(0), QStringLiteral("same.pdf"));
  EXPECT_EQ(menu->itemText(1), QStringLiteral("same.pdf"));
  EXPECT_EQ(menu->itemText(2), QStringLiteral("five.pdf"));
  EXPECT_EQ(menu->currentText(), QStringLiteral("same.pdf"));
  EXPECT_EQ(menu->currentIndex(), 0);
  // Pages of all files are counted together, ten in total, including the five of the document
  // without findings.
  EXPECT_EQ(w.risk_map().size(), 2u + 3u + 5u);
}

TEST_F(VisualReviewWindowTest, WheelScrollsOneStepPerEvent) {
  VisualReviewWindow& w = open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  gui::ReviewCanvas* canvas = w.canvas();
  // The scene is made much larger than the view so both bars have a range. Starting at 1000 leaves
  // room to move either way without hitting an end.
  canvas->setSceneRect(0, 0, 4000, 4000);
  QScrollBar* vbar = canvas->verticalScrollBar();
  QScrollBar* hbar = canvas->horizontalScrollBar();
  vbar->setValue(1000);
  hbar->setValue(1000);
  const int step = vbar->singleStep();
  // With a step of zero the vertical comparisons below would hold even if nothing scrolled.
  ASSERT_GT(step, 0);

  struct Case {
    QPoint angle;
    int vertical;  // steps: -1 up, +1 down
    int horizontal;
  };
  // Only the sign of the angle matters, not its size: 3, 120 and 240 each move one step up. An
  // angle of zero on both axes counts as a step down. A sideways angle moves the horizontal bar
  // alone.
  const Case cases[] = {
      {{0, 120}, -1, 0}, {{0, 0}, +1, 0},  {{0, 240}, -1, 0},
      {{0, -120}, +1, 0}, {{0, 3}, -1, 0}, {{120, 0}, 0, -1}, {{-120, 0}, 0, +1},
  };
  for (const Case& c : cases) {
    // Read again for each case, because the bars stay where the previous case left them.
    const int v = vbar->value(), h = hbar->value();
    wheel(canvas->viewport(), c.angle);
    EXPECT_EQ(vbar->value(), v + c.vertical * step) << c.angle.x() << "," << c.angle.y();
    EXPECT_EQ(hbar->value(), h + c.horizontal * hbar->singleStep())
        << c.angle.x() << "," << c.angle.y();
  }
  // With Ctrl the wheel zooms and scrolls nothing.
  const int v = vbar->value(), h = hbar->value();
  wheel(canvas->viewport(), {0, 120}, Qt::ControlModifier);
  wheel(canvas->viewport(), {0, -120}, Qt::ControlModifier);
  EXPECT_EQ(vbar->value(), v);
  EXPECT_EQ(hbar->value(), h);
}

TEST_F(VisualReviewWindowTest, CanvasLook) {
  VisualReviewWindow& w = open();
  auto* canvas = find<gui::ReviewCanvas>("review_canvas");
  ASSERT_EQ(canvas, w.canvas());
  EXPECT_EQ(canvas->sizeHint(), QSize(820, 640));
  EXPECT_EQ(canvas->backgroundBrush().color(), QColor(QString::fromLatin1(theme::CARD_ALT_BG)));
  // The cursor is read from the viewport, the inner widget of a scroll area that the mouse is
  // actually over.
  EXPECT_EQ(canvas->viewport()->cursor().shape(), Qt::CrossCursor);
  EXPECT_EQ(canvas->frameShape(), QFrame::NoFrame);
}

TEST_F(VisualReviewWindowTest, CanvasHandsLeftButtonPointsInCanvasCoordinates) {
  VisualReviewWindow& w = open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  gui::ReviewCanvas* canvas = w.canvas();
  canvas->setSceneRect(0, 0, 4000, 4000);
  canvas->verticalScrollBar()->setValue(300);
  canvas->horizontalScrollBar()->setValue(100);
  std::vector<std::pair<char, QPointF>> seen;
  canvas->set_press_handler([&](QPointF p) { seen.push_back({'p', p}); });
  canvas->set_drag_handler([&](QPointF p) { seen.push_back({'d', p}); });
  canvas->set_release_handler([&](QPointF p) { seen.push_back({'r', p}); });
  QWidget* vp = canvas->viewport();
  QTest::mousePress(vp, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
  QTest::mouseMove(vp, QPoint(40, 60));
  QTest::mouseRelease(vp, Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
  QTest::mouseClick(vp, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
  // The scroll offset is added to the point in the viewport. With the bars at 100 and 300, the
  // press at (10, 20) becomes (110, 320), and the move to (40, 60) becomes (140, 360). The right
  // click leaves no entry.
  const std::vector<std::pair<char, QPointF>> expected{
      {'p', {110, 320}}, {'d', {140, 360}}, {'r', {140, 360}}};
  EXPECT_EQ(seen, expected);

  canvas->set_rubber_band(QRectF(10, 10, 30, 30));
  EXPECT_EQ(canvas->rubber_band(), QRectF(10, 10, 30, 30));
  // An empty optional removes the band.
  canvas->set_rubber_band(std::nullopt);
  EXPECT_FALSE(canvas->rubber_band().has_value());
}

namespace {

// Names that must exist in both the normal and the correction variant. Existing does not mean
// visible: the correction variant builds document_authorize_btn but keeps it hidden.
const char* const kEveryVariant[] = {"prev_btn",  "next_btn",  "risk_btn",
                                     "zoom_lbl",  "page_lbl",  "risk_lbl",
                                     "visit_lbl", "load_lbl",  "document_authorize_btn",
                                     "finalize_btn", "close_review_btn", "finding_frame",
                                     "review_canvas"};

}  // namespace

TEST_F(VisualReviewWindowTest, NormalVariant) {
  VisualReviewWindow& w = open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  for (const char* name : kEveryVariant) EXPECT_NE(find(name), nullptr) << name;
  // The correction controls are not built at all here, so the lookup gives null and not a hidden
  // widget.
  EXPECT_EQ(find("correction_progress"), nullptr);
  EXPECT_EQ(find("next_correction_btn"), nullptr);
  EXPECT_EQ(w.correction_refreshes(), 0);

  EXPECT_EQ(find<QLabel>("load_lbl")->text(), QStringLiteral("Φόρτωση…"));
  auto* authorize = find<QPushButton>("document_authorize_btn");
  EXPECT_TRUE(authorize->isVisible());
  // With a count of 0 the button stays in view but cannot be pressed.
  EXPECT_FALSE(authorize->isEnabled());
  EXPECT_EQ(gui_test::shown_text(authorize), QStringLiteral("Απόκρυψη όλων των REVIEW του εγγράφου (0)"));
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("finalize_btn")),
            QStringLiteral("Οριστικοποίηση & Export →"));
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("close_review_btn")), QStringLiteral("Εφαρμογή & Κλείσιμο"));
  // These labels are still blank at this point, while load_lbl shows its loading text.
  for (const char* name : {"page_lbl", "risk_lbl", "visit_lbl"}) {
    EXPECT_TRUE(find<QLabel>(name)->text().isEmpty()) << name;
  }
  EXPECT_EQ(find<QLabel>("zoom_lbl")->text(), QStringLiteral("100%"));
  EXPECT_TRUE(find<QLabel>("page_lbl")->font().bold());

  // The navigation bar reads left to right as the user expects.
  const auto x = [&](const char* name) { return find(name)->mapTo(&w, QPoint(0, 0)).x(); };
  EXPECT_LT(x("prev_btn"), x("next_btn"));
  EXPECT_LT(x("next_btn"), x("risk_btn"));
  EXPECT_LT(x("risk_btn"), x("fit_btn"));
  EXPECT_LT(x("fit_btn"), x("zoom_in_btn"));
  EXPECT_LT(x("zoom_in_btn"), x("zoom_lbl"));
  EXPECT_LT(x("zoom_lbl"), x("zoom_out_btn"));
  // The caption is the minus sign U+2212, not the ASCII hyphen, which would fail this comparison.
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("zoom_out_btn")), QString(QChar(0x2212)));
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("prev_btn")), QString(QChar(0x25C0)) + " Προηγ.");
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("next_btn")), "Επόμ. " + QString(QChar(0x25B6)));
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("risk_btn")), QStringLiteral("▶▶ Επόμ. Υψηλό Ρίσκο"));

  // No button presses itself on Return.
  for (QPushButton* b : w.findChildren<QPushButton*>()) {
    EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
    EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    // Every text fits its button.
    if (b->isVisible()) {
      // Compares the room inside the button with the width of its text in its own font. Hidden
      // buttons are skipped, as they need not have been laid out.
      EXPECT_GE(b->contentsRect().width(), b->fontMetrics().horizontalAdvance(gui_test::shown_text(b)))
          << b->objectName().toStdString();
    }
  }
  gui_test::screenshot(&w, QStringLiteral("visual_review_normal"));
}

TEST_F(VisualReviewWindowTest, CorrectionVariant) {
  VisualReviewWindow& w = open({alert("a", 3), alert("b", 4)});
  EXPECT_EQ(w.correction_refreshes(), 1) << "the correction controls ran once when built";
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  for (const char* name : kEveryVariant) EXPECT_NE(find(name), nullptr) << name;
  EXPECT_NE(find("correction_progress"), nullptr);
  auto* next = find<QPushButton>("next_correction_btn");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(gui_test::shown_text(next), QStringLiteral("Επόμενο προς διόρθωση"));
  EXPECT_TRUE(next->isVisible());
  // The lookup has to succeed first, since a missing widget would make this a null pointer.
  EXPECT_FALSE(find("document_authorize_btn")->isVisible()) << "built but never shown";
  EXPECT_TRUE(find("correction_progress")->isVisible());
  EXPECT_EQ(gui_test::shown_text(find<QPushButton>("finalize_btn")), QStringLiteral("Εφαρμογή διόρθωσης"));
  EXPECT_GT(next->mapTo(&w, QPoint(0, 0)).x(), find("finalize_btn")->mapTo(&w, QPoint(0, 0)).x());
  // Showing the window must not run the correction controls again.
  EXPECT_EQ(w.correction_refreshes(), 1);
  gui_test::screenshot(&w, QStringLiteral("visual_review_correction"));
}

TEST_F(VisualReviewWindowTest, SidebarKeepsItsWidth) {
  VisualReviewWindow& w = open();
  // Without this, a minimum size of the window could keep it from shrinking to the sizes tried
  // below.
  w.setMinimumSize(0, 0);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  auto* list = find<QScrollArea>("finding_frame");
  ASSERT_NE(list, nullptr);
  // Starts at 0, so the first pass only asks for a canvas with some width. The second pass
  // compares against the width measured at 1600.
  int canvas_width = 0;
  for (QSize size : {QSize(1600, 900), QSize(1100, 700)}) {
    w.resize(size);
    // Lets the layout settle before any width is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(find("sidebar")->width(), 360) << size.width();
    EXPECT_NE(w.canvas()->width(), canvas_width) << "the canvas column takes the change";
    canvas_width = w.canvas()->width();
  }
}

TEST_F(VisualReviewWindowTest, EscapeLeavesTheWindowOpenAndEveryCloseGivesTheResult) {
  // Handed in at construction and expected back unchanged, in the same order, as the result's
  // manual additions.
  const std::vector<ManualBox> boxes{{0, 1, {10, 20, 30.5, 40}, true}, {0, 3, {5, 5, 9, 9}, false}};
  struct Case {
    const char* how;
    std::function<void(VisualReviewWindow&)> end;
  };
  const Case cases[] = {
      {"close box", [](VisualReviewWindow& w) { w.close(); }},
      {"close button",
       [](VisualReviewWindow& w) {
         QTest::mouseClick(w.findChild<QPushButton*>("close_review_btn"), Qt::LeftButton);
       }},
  };
  for (const Case& c : cases) {
    VisualReviewWindow& w = open({}, boxes);
    bool stayed_open = false;
    bool was_modal = false;
    // Armed before exec(), which blocks until the window is ended from inside this callback.
    auto ran = gui_test::when_shown(gui_test::named("visual_review_window"), [&](QWidget* shown) {
      // The cast holds because the callback waits for the object name that VisualReviewWindow
      // gives itself.
      auto& window = static_cast<VisualReviewWindow&>(*shown);
      was_modal = QApplication::activeModalWidget() == shown;
      // Escape goes to the window itself and then to the widget that takes the keys, since either
      // could react to it.
      gui_test::press_key(&window, Qt::Key_Escape);
      gui_test::press_key(gui_test::key_target(&window), Qt::Key_Escape);
      stayed_open = window.isVisible() && !window.destroyed();
      c.end(window);
    });
    w.exec();
    EXPECT_TRUE(*ran) << c.how;
    EXPECT_TRUE(was_modal) << c.how;
    EXPECT_TRUE(stayed_open) << c.how;
    EXPECT_FALSE(w.isVisible()) << c.how;
    EXPECT_TRUE(w.destroyed()) << c.how;
    // The window has ended but window_ still owns the object, so the result can be read after
    // exec() returns.
    const visual_review::VisualReviewResult result = w.get_result();
    // Neither way of closing counts as a confirmation, yet ticks, visited pages and manual boxes
    // are all handed back.
    EXPECT_FALSE(result.confirmed) << c.how;
    EXPECT_EQ(result.updated_checked,
              (std::map<int, std::vector<bool>>{{0, {true, false, true, true, true, false}}}))
        << c.how;
    EXPECT_EQ(result.visited_pages, w.visited()) << c.how;
    EXPECT_EQ(result.manual_additions, boxes) << c.how;
    EXPECT_EQ(result.manual_corrections, 0) << c.how;
  }
}

TEST_F(VisualReviewWindowTest, DestroyRunsOnceAndStopsEverything) {
  VisualReviewWindow& w = open();
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  // Ends the window without freeing the object, which window_ still owns; that is why the calls
  // after it are valid.
  w.destroy();
  EXPECT_TRUE(w.closing());
  EXPECT_TRUE(w.destroyed());
  // A second ending changes nothing, and the result stays readable.
  w.on_close();
  w.done(QDialog::Accepted);
  EXPECT_EQ(w.get_result().updated_checked.at(0).size(), 6u);
}

TEST_F(VisualReviewWindowTest, AFailedBuildLeavesNoWindowBehind) {
  // The first review has a readable PDF and the second does not, so one bad file is enough to make
  // the constructor throw.
  fixtures::write_file(dir_ / "broken.pdf", "this is not a PDF document");
  reviews_.push_back(fixtures::review_with_pages(dir_ / "broken.pdf", {0}));
  // Counts over the whole application, because a half-built window would be held by no pointer of
  // the test.
  const auto review_windows = [] {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<VisualReviewWindow*>(w) != nullptr) ++n;
    }
    return n;
  };
  const int before = review_windows();
  EXPECT_ANY_THROW(open());
  // The exception leaves open() before the assignment, so window_ stays null.
  EXPECT_EQ(window_, nullptr);
  // Windows already marked for deletion are removed now, so that only real leftovers are counted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(review_windows(), before);
  EXPECT_TRUE(parent_->findChildren<VisualReviewWindow*>().isEmpty());
  // A modal window left behind would keep blocking the parent's input.
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  // The main window stays usable: it still takes the input.
  bool clicked = false;
  // Owned by parent_, which deletes it at the end of the test.
  auto* button = new QPushButton("ok", parent_.get());
  QObject::connect(button, &QPushButton::clicked, [&] { clicked = true; });
  button->show();
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_TRUE(clicked);
}
