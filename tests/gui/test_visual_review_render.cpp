// The review window's page rendering, overlays, navigation and zoom, driven
// offscreen over real renders of generated Greek documents.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <mutex>

#include "base/palette.h"
#include "export/confirmed_export.h"
#include "export/vezizeor.h"
#include "gui/visual_review.h"
#include "gui_test_support.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/visual_review_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using gui::VisualReviewWindow;
using visual_review::PageKey;

namespace {

// An upper bound and not a delay: the waits that take it return as soon as their condition holds,
// so a passing run does not spend these 30 seconds.
constexpr int kWaitMs = 30000;

// Renders the page straight from the file, past the window and its caches, so that comparing the
// two images pixel by pixel shows whether the cached page is the right one at the right
// resolution.
QImage independent_render(const fs::path& pdf, int pg) {
  const pdf::Document doc = pdf::Document::open(pdf);
  const Image image = render_page_to_image(doc.load_page(pg), visual_review::DISP_DPI);
  // This QImage only borrows the pixels of the local image, which end with the function; copy()
  // gives the caller an image with a buffer of its own. The stride is passed because rows may be
  // longer than three bytes per pixel times the width.
  return QImage(image.data(), image.width(), image.height(),
                static_cast<qsizetype>(image.stride()), QImage::Format_RGB888)
      .copy();
}

// Holds one window at a time over reviews_, which a test may replace before it calls open(). Crash
// reports are collected in crash_boxes_ instead of appearing as dialogs that would wait for a
// click.
class RenderTest : public ::testing::Test {
 protected:
  // The application must exist before any widget, and the two folders must point into the
  // temporary directory before a window is built.
  void SetUp() override {
    gui_test::app();
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    // The replacement captures this, so TearDown has to put the previous box back before the
    // fixture ends.
    previous_box_ = application::set_crash_box(
        [this](const QString&, const QString& text) { crash_boxes_.push_back(text); });
    pdf_ = fixtures::paged_pdf(dir_ / "five.pdf", 5);
    // The numbers are the zero-based pages of the findings: two on page 0, four on page 3 and none
    // on pages 1, 2 and 4. Many expectations below rest on this spread.
    reviews_.push_back(with_version(fixtures::review_with_pages(pdf_, {0, 0, 3, 3, 3, 3})));
  }
  // The window goes first, then the objects it left for deleteLater() are deleted, because no
  // event loop runs between tests to do so. The crash box is restored last, so a report made while
  // the window is torn down still lands in crash_boxes_.
  void TearDown() override {
    window_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    application::set_crash_box(previous_box_);
  }

  // Stamps the review with the version of the file as it is at this moment. A later write to the
  // file makes the two differ, which the window treats as an error.
  static FileReview with_version(FileReview review) {
    review.source_version = document_version(review.path);
    return review;
  }

  // Builds the window over the current reviews_ and, when it is shown, returns once the first page
  // is drawn. The reference is valid until window_ is reset or replaced. A second call would build
  // the new window while the old one still lives, so tests reset window_ first. The checks inside
  // are EXPECT because ASSERT cannot be used in a function that returns a value.
  VisualReviewWindow& open(VisualReviewWindow::Alerts alerts = {},
                           std::vector<ManualBox> boxes = {}, bool show = true) {
    window_ = std::make_unique<VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                   NameTargets{}, "ell+eng", std::move(alerts),
                                                   std::move(boxes));
    if (show) {
      window_->resize(1200, 800);
      window_->show();
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
      // The first page is requested once the window is up.
      EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->visited().empty(); }, kWaitMs));
      // Comes after the wait for the first visit: before any page is requested there may be no
      // rendering to wait for, and the test would go on too early.
      EXPECT_TRUE(settled());
    }
    return *window_;
  }

  // Runs the event loop until nothing is being rendered, which also lets finished results reach
  // the window. False means that the time ran out.
  bool settled() {
    return QTest::qWaitFor([&] { return !window_->rendering(); }, kWaitMs);
  }

  // Finds the child by its object name and gives null when there is none, so the string must match
  // the name set in the window.
  QPushButton* button(const char* name) const {
    return window_->findChild<QPushButton*>(QString::fromLatin1(name));
  }
  QLabel* label(const char* name) const {
    return window_->findChild<QLabel*>(QString::fromLatin1(name));
  }

  // What the window draws for the shown page from its caches.
  QImage expected_composite() {
    // The key is read from the window now, so call this after settled(); otherwise the shown page
    // may have no cached image yet. Overlays that are not cached count as none.
    const PageKey key{window_->review_idx(), window_->page_num()};
    const auto base = window_->base_entry(key);
    // The failure is recorded here and the return below keeps the empty optional from being
    // dereferenced.
    EXPECT_TRUE(base.has_value());
    if (!base) return {};
    return window_->build_composite(base->image, window_->bbox_entry(key).value_or(gui::OverlayBoxes{}),
                                    key.first, key.second, window_->current_ocr_to_display());
  }

  gui_test::TempDir dir_;
  gui_test::EnvGuard env_;
  application::CrashBox previous_box_;
  std::vector<QString> crash_boxes_;
  fs::path pdf_;
  std::vector<FileReview> reviews_;
  // Declared last and so destroyed first, while the temporary directory, the environment and the
  // reviews are still there.
  std::unique_ptr<VisualReviewWindow> window_;
};

// A style is applied to a widget when it is polished, which normally happens on its first show.
// Without the explicit call the palette could still hold the default colour.
QColor text_colour(QLabel* label) {
  label->ensurePolished();
  return label->palette().color(QPalette::WindowText);
}

}  // namespace

TEST_F(RenderTest, OnlyTheLastOfThreeQuickRequestsIsDrawn) {
  VisualReviewWindow& w = open();
  ASSERT_EQ(w.page_num(), 0);
  ASSERT_TRUE(w.shown_image().has_value());
  // A, B, C in one turn of the event loop.
  for (int i = 0; i < 3; ++i) QTest::mouseClick(button("next_btn"), Qt::LeftButton);
  // Checked before the event loop runs again: the page number and the loading text change with the
  // click itself, while the image comes later from a worker.
  EXPECT_EQ(w.page_num(), 3);
  EXPECT_EQ(w.load_text(), QStringLiteral("Φόρτωση σελίδας…"));
  ASSERT_TRUE(settled());
  // The superseded workers end and are joined.
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.worker_count() == 0; }, 2000));

  const auto base = w.base_entry({0, 3});
  ASSERT_TRUE(base.has_value());
  EXPECT_EQ(base->image, independent_render(pdf_, 3));
  EXPECT_DOUBLE_EQ(base->ocr_to_display, 0.55);
  const QImage c = expected_composite();
  EXPECT_EQ(w.shown_image(), c);
  // Nothing of A's or B's is drawn later.
  QTest::qWait(200);
  EXPECT_EQ(w.shown_image(), c);
  // Pages 1 and 2 count as visited although they were never drawn, since a visit is recorded with
  // the request and not with the drawing.
  EXPECT_EQ(w.visited(), (std::set<PageKey>{{0, 0}, {0, 1}, {0, 2}, {0, 3}}));
  const auto size = w.page_pdf_size({0, 3});
  ASSERT_TRUE(size.has_value());
  EXPECT_DOUBLE_EQ(size->first, 595);
  EXPECT_DOUBLE_EQ(size->second, 842);
  // The page fits the viewport.
  const QSize viewport = w.canvas()->viewport()->size();
  EXPECT_DOUBLE_EQ(w.zoom(), visual_review::fit_page_zoom(base->image.width(), base->image.height(),
                                                          viewport.width(), viewport.height()));
}

// Counts opened documents to tell a cached page from a rendered one. Pages 0 and 1 cost one
// opening each, hence 2, and going back to page 0 must leave the count there.
TEST_F(RenderTest, RevisitsComeFromTheCacheButAChangedFileIsAnError) {
  VisualReviewWindow& w = open();
  QTest::mouseClick(button("next_btn"), Qt::LeftButton);
  ASSERT_TRUE(settled());
  const int opens = w.document_opens();
  EXPECT_EQ(opens, 2);
  QTest::mouseClick(button("prev_btn"), Qt::LeftButton);
  ASSERT_TRUE(settled());
  EXPECT_EQ(w.document_opens(), opens) << "a revisit opens no document";
  EXPECT_EQ(w.shown_image(), expected_composite());

  // The file changes on disk: the cached page is an error now.
  fixtures::write_file(pdf_, fixtures::read_file(pdf_) + "\n% touched\n");
  // Page 1 is in the cache, but its file no longer has the version stored in the review. The image
  // must vanish rather than stay up, and the count of openings shows that the change is noticed
  // without opening the document again.
  QTest::mouseClick(button("next_btn"), Qt::LeftButton);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(w.shown_image().has_value());
  EXPECT_TRUE(w.error_text().startsWith(
      QStringLiteral("Σφάλμα: Source PDF changed. Re-analysis is required.\n\n")))
      << w.error_text().toStdString();
  EXPECT_EQ(w.load_text(),
            QStringLiteral("Σφάλμα φόρτωσης: Source PDF changed. Re-analysis is required."));
  EXPECT_EQ(w.document_opens(), opens);
}

// The letters take two bytes each in UTF-8, so a cut after 800 bytes would leave 400 of them. The
// result must hold exactly the 800 alphas and no beta.
TEST_F(RenderTest, ErrorTextKeepsTheFirst800CodePointsOfTheDetail) {
  std::string detail;
  for (int i = 0; i < 2000; ++i) detail += (i < 800 ? "α" : "β");
  const QString text = gui::error_canvas_text("boom", detail);
  EXPECT_EQ(text, QStringLiteral("Σφάλμα: boom\n\n") + QString(800, QChar(u'α')));
  EXPECT_EQ(gui::error_canvas_text("x", "short"), QStringLiteral("Σφάλμα: x\n\nshort"));
}

// Holds the overlay stage back with a mutex so that the state between the page image and its boxes
// lasts long enough to be checked. Page 3 has findings and page 1 has none, which gives the label
// two different courses.
TEST_F(RenderTest, LoadingLabelThroughTheStagesAndZoomWhileOverlaysArePending) {
  VisualReviewWindow& w = open();
  // The page image is cached; its overlays wait while the gate is held
  // here.
  w.get_base_image(0, 3);
  w.get_base_image(0, 1);
  std::mutex gate;
  // The hook takes the mutex and lets it go at once, so it blocks only while the test holds it. It
  // refers to a local variable, so no worker may still be in it when the test returns.
  w.set_overlay_hook([&] { std::lock_guard pass(gate); });
  {
    // Locked before the navigation, or the overlays could be finished before the test looks. This
    // thread keeps the lock while it runs the event loop, so the hook has to run on another
    // thread.
    std::unique_lock lock(gate);
    w.navigate_to(0, 3);
    EXPECT_EQ(w.load_text(), QStringLiteral("Φόρτωση σελίδας…"));
    EXPECT_TRUE(w.rendering());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w.load_text() == QStringLiteral("Ανάκτηση θέσεων ευρημάτων…"); }, kWaitMs));
    EXPECT_TRUE(w.rendering());
    const QImage base = w.base_entry({0, 3})->image;
    ASSERT_TRUE(w.shown_image().has_value());
    // QImage treats images of different formats as unequal, so both sides are brought to one
    // format before their pixels are compared.
    EXPECT_EQ(w.shown_image()->convertToFormat(QImage::Format_RGB32),
              gui::zoomed_image(base, w.zoom()).convertToFormat(QImage::Format_RGB32));
    // Zooming now draws the page with no boxes at the new zoom.
    const double zoom = w.zoom();
    // The step adds 0.25 to the fitted zoom and ends fit mode. The last check of this block
    // confirms that the redraw did not need, or wait for, the overlay entry.
    QTest::mouseClick(button("zoom_in_btn"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.zoom(), gui::round_zoom(zoom + 0.25));
    EXPECT_FALSE(w.fit_mode());
    EXPECT_EQ(w.shown_image()->size(), gui::zoomed_image(base, w.zoom()).size());
    EXPECT_FALSE(w.bbox_entry({0, 3}).has_value());
  }
  ASSERT_TRUE(settled());
  EXPECT_EQ(w.load_text(), QString());
  const auto boxes = w.bbox_entry({0, 3});
  ASSERT_TRUE(boxes.has_value());
  EXPECT_EQ(boxes->size(), 4u) << "one entry without a box for each finding of the page";
  EXPECT_EQ(w.shown_image(), expected_composite());

  // A page without findings: the label is empty as soon as its image is up.
  {
    std::unique_lock lock(gate);
    w.navigate_to(0, 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.shown_image().has_value(); }, kWaitMs));
    EXPECT_TRUE(w.rendering());
    EXPECT_EQ(w.load_text(), QString());
  }
  ASSERT_TRUE(settled());
  // The fallback has one element, so a page whose overlays were never stored gives 1 and fails.
  // Only a stored, empty entry gives 0.
  EXPECT_EQ(w.bbox_entry({0, 1}).value_or(gui::OverlayBoxes{{}}).size(), 0u);
}

// The number of threads is taken while the window is idle, so that the render of page 4 is what
// on_close() has to end. The worker and queue counts are read with no event loop in between, which
// means that the close itself waits for the workers and drops their results.
TEST_F(RenderTest, ClosingDuringARenderDrawsNothingAndLeavesNoThread) {
  VisualReviewWindow& w = open();
  const int threads = fixtures::thread_count();
  w.navigate_to(0, 4);
  w.on_close();
  EXPECT_EQ(w.worker_count(), 0u);
  EXPECT_EQ(w.queued_results(), 0u);
  EXPECT_FALSE(w.shown_image().has_value());
  // Gives an event that was already posted the chance to arrive; it must not bring a page back.
  QTest::qWait(100);
  EXPECT_FALSE(w.shown_image().has_value());
  EXPECT_LE(fixtures::thread_count(), threads);
  // Navigation after the close changes nothing.
  w.navigate_to(0, 2);
  // Still the page asked for before the close. The refused request changes neither the page number
  // nor the visits.
  EXPECT_EQ(w.page_num(), 4);
  EXPECT_FALSE(w.visited().contains({0, 2}));
}

TEST_F(RenderTest, AFailedDrawIsReportedOnceAndTheNextPageIsDrawn) {
  auto fail_once = std::make_shared<bool>(true);
  // Built by hand instead of with open(), because the hook must be in place before the window is
  // shown and draws its first page.
  window_ = std::make_unique<VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                 NameTargets{});
  window_->set_composite_hook([fail_once] {
    // The first call finds true, leaves false behind and throws; later calls find false and pass.
    // The flag is shared because the window keeps its own copy of the hook.
    if (std::exchange(*fail_once, false)) throw std::runtime_error("composite failed");
  });
  window_->show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !crash_boxes_.empty(); }, kWaitMs));
  EXPECT_EQ(crash_boxes_.size(), 1u);
  QTest::mouseClick(button("next_btn"), Qt::LeftButton);
  ASSERT_TRUE(settled());
  EXPECT_EQ(window_->page_num(), 1);
  EXPECT_EQ(window_->shown_image(), expected_composite());
  EXPECT_EQ(crash_boxes_.size(), 1u);
}

TEST_F(RenderTest, AWindowNeverShownRequestsNothing) {
  VisualReviewWindow& w = open({}, {}, false);
  // Runs the event loop long enough for a wrongly started timer or request to show itself in the
  // counts below.
  QTest::qWait(300);
  EXPECT_TRUE(w.visited().empty());
  EXPECT_EQ(w.worker_count(), 0u);
  EXPECT_EQ(w.document_opens(), 0);
  EXPECT_EQ(w.load_text(), QStringLiteral("Φόρτωση…"));
}

TEST_F(RenderTest, PageStepsAndButtonStates) {
  VisualReviewWindow& w = open();
  EXPECT_FALSE(button("prev_btn")->isEnabled());
  EXPECT_TRUE(button("next_btn")->isEnabled());
  w.prev_page();
  EXPECT_EQ(w.page_num(), 0);
  // Six steps from page 0 of a document with five pages: four of them move, to page 4, and the
  // last two must do nothing.
  for (int i = 0; i < 6; ++i) w.next_page();
  EXPECT_EQ(w.page_num(), 4) << "no step past the last page";
  EXPECT_TRUE(button("prev_btn")->isEnabled());
  EXPECT_FALSE(button("next_btn")->isEnabled());
  ASSERT_TRUE(settled());

  window_.reset();
  // The list on the right is built before the assignment, so reviews_[0] is still the five-page
  // review and becomes the second document. The single page then has a neighbour that next_page()
  // could wrongly enter.
  reviews_ = {with_version(fixtures::review_with_pages(fixtures::paged_pdf(dir_ / "one.pdf", 1), {0})),
              reviews_[0]};
  VisualReviewWindow& single = open();
  EXPECT_FALSE(button("prev_btn")->isEnabled());
  EXPECT_FALSE(button("next_btn")->isEnabled());
  single.next_page();
  EXPECT_EQ((PageKey{single.review_idx(), single.page_num()}), (PageKey{0, 0}))
      << "no step into the next document";
}

// The rows depend on their order, because visits add up. Page 0 makes it 1 of 2 pages with
// findings, page 1 has none and leaves the count alone, and page 3 makes it 2 of 2, after which no
// unvisited high-risk page is left to mention.
TEST_F(RenderTest, StatusLabels) {
  VisualReviewWindow& w = open();
  struct Case {
    int page;
    const char* page_text;
    const char* risk_text;
    const char* colour;
    const char* visit_text;
  };
  const Case cases[] = {
      {0, "Σελίδα 1/5  |  five.pdf", "Ρίσκο: Μεσαίο  (2 ευρήματα)", palette::WARNING,
       "Σελ. με ευρήματα επισκεφθείσες: 1/2  |  Υψηλού ρίσκου αδύσκεπτες: 1"},
      {1, "Σελίδα 2/5  |  five.pdf", "Ρίσκο: Χαμηλό  (0 ευρήματα)", palette::SUCCESS,
       "Σελ. με ευρήματα επισκεφθείσες: 1/2  |  Υψηλού ρίσκου αδύσκεπτες: 1"},
      {3, "Σελίδα 4/5  |  five.pdf", "Ρίσκο: Υψηλό  (4 ευρήματα)", palette::DANGER,
       "Σελ. με ευρήματα επισκεφθείσες: 2/2"},
  };
  for (const Case& c : cases) {
    w.navigate_to(0, c.page);
    // The labels are read right after navigate_to(), without a wait, so they must not depend on
    // the render.
    EXPECT_EQ(label("page_lbl")->text(), QString::fromUtf8(c.page_text));
    EXPECT_EQ(label("risk_lbl")->text(), QString::fromUtf8(c.risk_text));
    EXPECT_EQ(text_colour(label("risk_lbl")), QColor(QString::fromLatin1(c.colour))) << c.page;
    EXPECT_EQ(label("visit_lbl")->text(), QString::fromUtf8(c.visit_text));
  }
  ASSERT_TRUE(settled());

  window_.reset();
  reviews_ = {with_version(fixtures::review_with_pages(pdf_, {}))};
  open();
  EXPECT_EQ(label("visit_lbl")->text(), QStringLiteral("Σελ. με ευρήματα επισκεφθείσες: 0/0"));
}

TEST_F(RenderTest, JumpToTheNextHighRiskPage) {
  const fs::path ten = fixtures::paged_pdf(dir_ / "ten.pdf", 10);
  // Pages 1 and 6 have four findings each and are high risk; page 8 has a single one and must be
  // passed over. The second document has such a page too, to show that the jump stays inside the
  // shown document.
  reviews_ = {with_version(fixtures::review_with_pages(ten, {1, 1, 1, 1, 6, 6, 6, 6, 8})),
              with_version(fixtures::review_with_pages(pdf_, {2, 2, 2, 2}))};
  VisualReviewWindow& w = open();
  w.navigate_to(0, 6);
  w.jump_to_next_high_risk();
  EXPECT_EQ(w.page_num(), 1) << "the unvisited page first";
  w.jump_to_next_high_risk();
  EXPECT_EQ(w.page_num(), 6) << "then cyclically through the visited ones";
  w.jump_to_next_high_risk();
  EXPECT_EQ(w.page_num(), 1);
  EXPECT_EQ(w.review_idx(), 0) << "another document's pages are never reached";
  ASSERT_TRUE(settled());

  window_.reset();
  // The current page is the only high-risk one, so the jump has nowhere else to go and must leave
  // page and visits as they are.
  reviews_ = {with_version(fixtures::review_with_pages(ten, {6, 6, 6, 6, 2}))};
  VisualReviewWindow& only = open();
  only.navigate_to(0, 6);
  const auto visited = only.visited();
  only.jump_to_next_high_risk();
  EXPECT_EQ(only.page_num(), 6);
  EXPECT_EQ(only.visited(), visited);
  ASSERT_TRUE(settled());
}

// Files are picked by name alone, so two documents called same.pdf cannot be told apart and the
// first one wins. An unknown name changes nothing.
TEST_F(RenderTest, FilePicksByName) {
  fs::create_directories(dir_ / "a");
  fs::create_directories(dir_ / "b");
  reviews_ = {
      with_version(fixtures::review_with_pages(fixtures::paged_pdf(dir_ / "a" / "same.pdf", 3), {0})),
      with_version(fixtures::review_with_pages(fixtures::paged_pdf(dir_ / "b" / "same.pdf", 4), {1})),
      reviews_[0]};
  VisualReviewWindow& w = open();
  w.navigate_to(1, 2);
  w.on_file_change(QStringLiteral("five.pdf"));
  EXPECT_EQ((PageKey{w.review_idx(), w.page_num()}), (PageKey{2, 0}));
  w.navigate_to(2, 4);
  w.on_file_change(QStringLiteral("five.pdf"));
  EXPECT_EQ((PageKey{w.review_idx(), w.page_num()}), (PageKey{2, 0})) << "back to its first page";
  // Either namesake in the menu shows the first of them.
  auto* menu = w.findChild<QComboBox*>(QStringLiteral("file_menu"));
  ASSERT_NE(menu, nullptr);
  // Item 1 is the second namesake, at review 1, yet the signal carries only its text and the
  // search ends at review 0. Emitting the signal avoids opening the popup.
  emit menu->textActivated(menu->itemText(1));
  EXPECT_EQ((PageKey{w.review_idx(), w.page_num()}), (PageKey{0, 0}));
  w.on_file_change(QStringLiteral("missing.pdf"));
  EXPECT_EQ((PageKey{w.review_idx(), w.page_num()}), (PageKey{0, 0}));
  ASSERT_TRUE(settled());
}

TEST_F(RenderTest, ZoomSteps) {
  EXPECT_EQ(gui::zoom_label(1.25), QStringLiteral("125%"));
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are real ties: one goes down to 12 and
  // the other up to 38.
  EXPECT_EQ(gui::zoom_label(0.125), QStringLiteral("12%")) << "ties go to the even neighbour";
  EXPECT_EQ(gui::zoom_label(0.375), QStringLiteral("38%"));
  // Compared exactly on purpose: the binary sum may fall just beside 0.45, and rounding to four
  // places has to bring it back to the literal.
  EXPECT_EQ(gui::round_zoom(0.35 + 0.1), 0.45);
  EXPECT_EQ(gui::round_zoom(0.123456), 0.1235);

  // Not shown yet, so that no render or resize refits the zoom between the steps and the steps
  // start from 1.0.
  VisualReviewWindow& w = open({}, {}, false);
  const auto zoom_to = [&](double delta) {
    w.change_zoom(delta);
    return std::make_pair(w.zoom(), w.zoom_text());
  };
  EXPECT_EQ(zoom_to(0.25), std::make_pair(1.25, QStringLiteral("125%")));
  EXPECT_FALSE(w.fit_mode());
  for (int i = 0; i < 3; ++i) w.change_zoom(0.25);
  EXPECT_EQ(w.zoom(), 2.0);
  EXPECT_EQ(zoom_to(0.25), std::make_pair(2.0, QStringLiteral("200%"))) << "2.0 stops";
  // Down to 0.2 by Ctrl with the wheel, one tenth each, whatever the delta.
  const auto ctrl_wheel = [&](int delta) {
    QWidget* vp = w.canvas()->viewport();
    QWheelEvent e(QPointF(5, 5), vp->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                  Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(vp, &e);
  };
  for (int i = 0; i < 9; ++i) ctrl_wheel(-120);
  EXPECT_EQ(w.zoom(), 1.1);
  // Alternates deltas of 0 and -360, and each must count as one step down: nine tenths from 1.1
  // give 0.2. The size of the delta has no effect, and zero counts as down.
  for (int i = 0; i < 9; ++i) ctrl_wheel(i % 2 == 0 ? 0 : -360);
  EXPECT_EQ(w.zoom(), 0.2);
  // 0.2 less 0.25 would be negative, so the step ends at the lower limit of 0.1.
  EXPECT_EQ(zoom_to(-0.25), std::make_pair(0.1, QStringLiteral("10%")));
  EXPECT_EQ(zoom_to(-0.25), std::make_pair(0.1, QStringLiteral("10%"))) << "0.1 stops";
  EXPECT_EQ(zoom_to(0.25), std::make_pair(0.35, QStringLiteral("35%")));
  ctrl_wheel(120);
  EXPECT_EQ(w.zoom(), 0.45);
  EXPECT_EQ(w.zoom_text(), QStringLiteral("45%"));

  // A fit zoom of 0.05: zooming out keeps it and only ends fit mode.
  w.fit_page();
  w.resize(1200, 800);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.visited().empty(); }, kWaitMs));
  ASSERT_TRUE(settled());
  const int room = w.canvas()->viewport()->width() - 16;
  // The image is twenty times as wide as the room left beside the 16 pixels of margin, so its
  // fitted zoom is 1/20 = 0.05. With a height of one pixel the width decides.
  w.update_fit(QImage(20 * room, 1, QImage::Format_RGB32));
  ASSERT_DOUBLE_EQ(w.zoom(), 0.05);
  EXPECT_EQ(w.zoom_text(), QStringLiteral("5%"));
  EXPECT_TRUE(w.fit_mode());
  // The lower limit of 0.1 must not lift a fitted zoom that is already below it: zooming out
  // leaves 0.05, and zooming in gives 0.05 + 0.25 = 0.3.
  EXPECT_EQ(zoom_to(-0.25), std::make_pair(0.05, QStringLiteral("5%")));
  EXPECT_FALSE(w.fit_mode());
  EXPECT_EQ(zoom_to(0.25), std::make_pair(0.3, QStringLiteral("30%")));
}

// Ten resize events, 5 ms apart, must end in one redraw. The further 200 ms show that no second
// one follows.
TEST_F(RenderTest, ResizeBurstRedrawsOnceAndScrollingFollowsFitMode) {
  VisualReviewWindow& w = open();
  const int redraws = w.redraws();
  gui::ReviewCanvas* canvas = w.canvas();
  // The view hears of a resize through its viewport.
  for (int i = 0; i < 10; ++i) {
    QResizeEvent event(canvas->viewport()->size(), canvas->viewport()->size());
    QApplication::sendEvent(canvas->viewport(), &event);
    QTest::qWait(5);
  }
  EXPECT_TRUE(QTest::qWaitFor([&] { return w.redraws() == redraws + 1; }, 2000));
  QTest::qWait(200);
  EXPECT_EQ(w.redraws(), redraws + 1);

  // In fit mode a positioned page starts at the region's corner.
  QScrollBar* vbar = canvas->verticalScrollBar();
  // This first call gives the scroll bar a range, without which the 500 below would be cut to the
  // maximum. The second call then has something to undo.
  w.position_page(4000, 4000);
  vbar->setValue(500);
  w.position_page(4000, 4000);
  EXPECT_EQ(vbar->value(), vbar->minimum());
  // After a zoom step redraws leave the scroll position alone.
  for (int i = 0; i < 6; ++i) w.change_zoom(0.25);
  // setValue() cuts values to the range, so without this check a short range would make the
  // comparisons with 300 misleading.
  ASSERT_GT(vbar->maximum(), 300);
  vbar->setValue(300);
  w.sync_redraw();
  EXPECT_EQ(vbar->value(), 300);
  w.position_page(4000, 4000);
  EXPECT_EQ(vbar->value(), 300);
}

// Alerts count pages from 1 and the window from 0, so a, b and c belong to the shown page and d to
// the next. One covered alert leaves 2, three leave 0, and d is not counted although nothing
// covers it.
TEST_F(RenderTest, CorrectionRiskLabelCountsTheShownPagesUncoveredAlerts) {
  const auto alert = [](const char* id, int page, std::vector<double> part) {
    return nlohmann::ordered_json{{"id", id}, {"page", page}, {"bbox_parts", {part}}};
  };
  const VisualReviewWindow::Alerts alerts{alert("a", 1, {100, 100, 150, 110}),
                                          alert("b", 1, {100, 200, 150, 210}),
                                          alert("c", 1, {100, 300, 150, 310}),
                                          alert("d", 2, {100, 300, 150, 310})};
  const auto cover = [](double x0, double y0, double x1, double y1) {
    // Alert boxes are in PDF points, 72 to the inch, and manual boxes in pixels at 200 to the
    // inch: 90 points become 250 pixels.
    const double k = 200.0 / 72;
    return ManualBox{0, 0, {x0 * k, y0 * k, x1 * k, y1 * k}, true};
  };
  VisualReviewWindow& w = open(alerts, {cover(90, 90, 160, 120)});
  w.navigate_to(0, 0);
  EXPECT_EQ(label("risk_lbl")->text(), QStringLiteral("Περιοχές για διόρθωση στη σελίδα: 2"));
  EXPECT_EQ(text_colour(label("risk_lbl")), QColor(QString::fromLatin1(palette::DANGER)));
  // Replaces the boxes given at the start, so the first cover has to be listed again. The label is
  // worked out anew by update_status().
  w.set_marks(alerts, {cover(90, 90, 160, 120), cover(90, 190, 160, 220), cover(90, 290, 160, 320)});
  w.update_status();
  EXPECT_EQ(label("risk_lbl")->text(), QStringLiteral("Περιοχές για διόρθωση στη σελίδα: 0"));
  EXPECT_EQ(text_colour(label("risk_lbl")), QColor(QString::fromLatin1(palette::SUCCESS)));
  ASSERT_TRUE(settled());
}

// Compares three views of the same boxes: the overlays in the window, the targets that the export
// resolves and the pixels of the exported file.
TEST_F(RenderTest, TheReviewShowsWhatTheExportPaints) {
  const fs::path pdf = fixtures::identity_pdf(dir_ / "identity.pdf");
  const std::string version = document_version(pdf);
  std::vector<Finding> findings{
      fixtures::located_finding(pdf, 0, FindingType::AFM, fixtures::kTaxNumber, version),
      fixtures::located_finding(pdf, 0, FindingType::IBAN, fixtures::kIban, version),
      fixtures::located_finding(pdf, 0, FindingType::NAME, fixtures::kPersonName, version)};
  findings[2].source = "ner";
  FileReview review(pdf, findings, {true, false, true}, version);
  reviews_ = {review};
  VisualReviewWindow& w = open();
  const auto boxes = w.bbox_entry({0, 0});
  ASSERT_TRUE(boxes.has_value());
  // Called with the same options, name targets and languages that open() gives the window, since a
  // difference there could change the boxes for reasons that have nothing to do with the overlays.
  const std::vector<PaintTarget> targets =
      resolve_targets(pdf, findings, DetectionOptions{}, NameTargets{}, visual_review::OCR_DPI, "ell+eng");
  std::vector<Box> expected, shown;
  for (const PaintTarget& t : targets) expected.insert(expected.end(), t.boxes.begin(), t.boxes.end());
  for (const gui::OverlayBox& entry : *boxes) {
    ASSERT_TRUE(entry.box.has_value()) << entry.finding_index;
    shown.push_back(*entry.box);
  }
  // Two empty lists would be equal, so the comparison below needs at least one box to mean
  // anything.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, expected);

  // Painted, every overlay box is dark in the output.
  const fs::path out = dir_ / "identity_vezizeed.pdf";
  vezize_confirmed_findings(pdf, out, findings);
  // Rendered at the resolution in which the boxes are measured, so their coordinates can be used
  // as pixels directly. The export was given all three findings, including the one that is
  // unticked in the review.
  const Image painted = fixtures::renders(out, visual_review::OCR_DPI).at(0).to_grey();
  for (const Box& box : shown) EXPECT_LE(fixtures::brightest_inside(painted, box, 1), 40) << box;

  // The page as the user sees it: a ticked HIGH finding, an unticked one, a
  // REVIEW name and a manual box.
  w.set_marks({}, {{0, 0, {200, 900, 700, 1000}, true}});
  w.sync_redraw();
  gui_test::screenshot(&w, QStringLiteral("visual_review_native_page"));
}
