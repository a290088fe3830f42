// Editing in the page-image review, driven offscreen over the generated
// lease: clicks and drags on the canvas, the finding list's cards and their
// commands, person decisions and the document's authorization.
#include <QFrame>
#include <QGlyphRun>
#include <QTextLayout>
#include <QScrollArea>
#include <cmath>
#include <mutex>

#include "base/palette.h"
#include "page_review_test_support.h"
#include "pdf/engine_lock.h"
#include "pdf/source_version.h"
#include "review/review_selection.h"
#include "support/export_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::fixtures;
using gui::VisualReviewWindow;

namespace {

// An empty fixture: opening the window, finding widgets by name and driving the mouse come from
// the shared base, and the subclass gives these tests a suite name of their own.
class EditingTest : public gui_test::PageReviewTest {};

QColor hex(const char* h) { return QColor(QString::fromLatin1(h)); }

// The flags after flipping those of `indices`.
std::vector<bool> flipped(std::vector<bool> flags, std::initializer_list<int> indices) {
  // Each index must lie within the flags, as nothing checks it, and an index given twice would
  // flip back. The flags come in by value, so the caller's earlier copy stays usable for the
  // comparison.
  for (int i : indices) flags[static_cast<std::size_t>(i)] = !flags[static_cast<std::size_t>(i)];
  return flags;
}

}  // namespace

// Where boxes overlap, the finding that comes first in the record takes the click, even though a
// later box is painted over it. The point goes through the canvas first and then straight to
// click_at, which shows the rule belongs to the window and not to the widget's mouse handling.
TEST_F(EditingTest, AClickTogglesTheFirstFindingWhoseBoxHoldsThePressPoint) {
  VisualReviewWindow& w = open();
  const QRectF address = shown_box(kAddressFinding);
  const QRectF street = shown_box(kStreetFinding);
  // The & of two rectangles is their intersection. Were it empty, the click would not show which
  // of two candidates wins.
  const QRectF overlap = address & street;
  ASSERT_FALSE(overlap.isEmpty());

  // The overlap toggles finding 3 only, and the page is drawn anew.
  const std::vector<bool> before = flags();
  // Finding 7's box lies over 3's in the overlap; 3's own part shows.
  const QPoint own = at(QPointF(address.left() + 3, address.center().y()));
  // The sample point must show finding 3 alone, or finding 7's colour would be blended into it.
  // Three pixels in from the left lies past the two-pixel outline, on the fill, whose colour
  // changes with the tick.
  ASSERT_FALSE(street.contains(QPointF(address.left() + 3, address.center().y())));
  const QColor shown_before = gui_test::pixel(viewport(), own.x(), own.y());
  click(overlap.center());
  EXPECT_EQ(flags(), flipped(before, {kAddressFinding}));
  EXPECT_NE(gui_test::pixel(viewport(), own.x(), own.y()), shown_before);
  EXPECT_EQ(w.corrections(), 1);

  struct Case {
    // Points here are canvas coordinates handed directly to click_at. Both corners belong to the
    // box, so its limits are inclusive, while one pixel further left misses.
    const char* what;
    QPointF point;
    int toggled;  // -1: nothing
  };
  const Case cases[] = {
      {"left top corner after truncation", address.topLeft(), kAddressFinding},
      {"right bottom corner after truncation", address.bottomRight(), kAddressFinding},
      {"one pixel left of the box", address.topLeft() - QPointF(1, 0), -1},
      {"far from every box", {3, 3}, -1},
  };
  for (const Case& c : cases) {
    // Flags carry over from case to case: the first corner flips the finding and the second flips
    // it back. Each case is therefore compared with the flags it started from, not with those at
    // the top of the test.
    const std::vector<bool> start = flags();
    w.click_at(c.point.x(), c.point.y());
    EXPECT_EQ(flags(), c.toggled < 0 ? start : flipped(start, {c.toggled})) << c.what;
  }

  // While the page renders again, a click does nothing; the press point
  // decides, not the release point.
  const std::vector<bool> start = flags();
  const int edits = w.corrections();
  // Navigating to the page already shown still starts a render, which gives the test a moment in
  // which rendering() is true. The same press and release that are ignored here toggle the finding
  // once settled() has returned.
  w.navigate_to(0, 0);
  ASSERT_TRUE(w.rendering());
  w.canvas_press(overlap.center());
  w.canvas_release(overlap.center());
  EXPECT_EQ(flags(), start);
  ASSERT_TRUE(settled());
  w.canvas_press(overlap.center());
  // No canvas_drag comes between press and release, so no drag has begun and this stays a click,
  // although the release lies 6 pixels away on both axes. The one extra correction shows that the
  // ignored click was not counted later.
  w.canvas_release(overlap.center() + QPointF(6, 6));
  EXPECT_EQ(flags(), flipped(start, {kAddressFinding}));
  EXPECT_EQ(w.corrections(), edits + 1);
}

// Two limits work together. A drag begins when a move goes more than 6 pixels from the press on an
// axis, and a finished drag is stored if both sides measure at least 6 pixels. A gesture that
// began as a drag but ends too small is dropped and does not fall back to a click.
TEST_F(EditingTest, DragsStoreUnroundedBoxesOfAtLeastSixPixels) {
  VisualReviewWindow& w = open();
  const double s = w.current_ocr_to_display();
  const QRectF address = shown_box(kAddressFinding);
  const QPointF inside = address.center();
  // The expected corners take the same path as the mouse events: at() gives whole viewport pixels,
  // which the canvas then maps to its own coordinates. Computing them from the raw points could
  // differ by a fraction.
  const auto canvas = [&](QPointF p) { return w.canvas()->canvas_point(at(p)); };

  struct Case {
    const char* what;
    QPointF from;
    std::vector<QPointF> moves;
    QPointF to;
    // Whether the release leaves a box. 100 x 5 fails on its short side, and "out and back" starts
    // a drag with its 60-pixel move but ends with no size at all.
    bool stores;
  };
  const Case cases[] = {
      {"100 x 100", {40, 40}, {{90, 90}}, {140, 140}, true},
      {"exactly 6 x 6", {300, 40}, {{303, 43}, {306, 46}}, {306, 46}, false},
      {"7 x 7", {300, 40}, {{307, 47}}, {307, 47}, true},
      {"100 x 5", inside, {inside + QPointF(50, 2)}, inside + QPointF(100, 5), false},
      {"out and back", inside, {inside + QPointF(60, 60)}, inside, false},
  };
  for (const Case& c : cases) {
    const std::size_t boxes = w.manual_boxes().size();
    const std::vector<bool> start = flags();
    press(c.from);
    for (QPointF m : c.moves) move(m);
    release(c.to);
    EXPECT_EQ(flags(), start) << c.what << ": a drag is no click";
    // This case ends as a click at (300, 40), so the flag check above also relies on no finding's
    // box holding that point. It leaves the loop early because nothing about a stored box applies
    // to it.
    if (c.what == std::string("exactly 6 x 6")) {
      // Moves of 6 never start a drag: the release is a click there.
      EXPECT_EQ(w.manual_boxes().size(), boxes) << c.what;
      continue;
    }
    ASSERT_EQ(w.manual_boxes().size(), boxes + (c.stores ? 1 : 0)) << c.what;
    if (!c.stores) continue;
    const QPointF a = canvas(c.from), b = canvas(c.to);
    // The newest box is last in the list, so back() is the one this case has just drawn.
    const ManualBox& box = w.manual_boxes().back();
    EXPECT_EQ(box.review_idx, 0);
    EXPECT_EQ(box.page_num, 0);
    EXPECT_TRUE(box.active);
    // Compared exactly, without a tolerance: the stored corners are canvas coordinates divided by
    // the display scale, and rounding them to whole pixels would fail here.
    EXPECT_EQ(box.ocr_box, (std::array<double, 4>{a.x() / s, a.y() / s, b.x() / s, b.y() / s}))
        << c.what;
  }
  // Object names count from 0 and the visible labels from 1. The two cards are the 100 x 100 and
  // the 7 x 7 box, the cases that stored something.
  EXPECT_EQ(label_text("manual_label_0"), QStringLiteral("✎ Χειροκίνητο #1"));
  EXPECT_EQ(label_text("manual_label_1"), QStringLiteral("✎ Χειροκίνητο #2"));
  EXPECT_EQ(w.corrections(), 0) << "drawing a box is no edit";

  // A drag of exactly 6 on each side, from canvas point to canvas point.
  w.canvas_press({400, 40});
  // The 7-pixel move gets the drag started, and the next one brings it back to 6 x 6. The box is
  // stored because the minimum side is inclusive, unlike the earlier 6 x 6 case, which never
  // became a drag. With the two boxes from the loop that makes three.
  w.canvas_drag({407, 40});
  w.canvas_drag({406, 46});
  w.canvas_release({406, 46});
  ASSERT_EQ(w.manual_boxes().size(), 3u);
  EXPECT_NEAR(w.manual_boxes().back().ocr_box[2] - w.manual_boxes().back().ocr_box[0], 6 / s, 1e-9);
  // Guards the line above: if 6 / s were a whole number, a rounded box would pass as well. At a
  // scale of 0.55, for instance, 6 / s is about 10.91.
  EXPECT_NE(std::fmod(6 / s, 1.0), 0.0) << "fractions are kept";
}

TEST_F(EditingTest, ADragPastThePageIsClampedToThePageAndZoomGivesTheSameBox) {
  VisualReviewWindow& w = open();
  // change_zoom takes a difference, not a target, so the wanted zoom is passed less the current
  // one.
  w.change_zoom(1.0 - w.zoom());
  ASSERT_DOUBLE_EQ(w.zoom(), 1.0);
  const QSize image = w.shown_image()->size();
  // Beyond the right and bottom edges, from above and left of the page.
  w.canvas_press({-30, -30});
  w.canvas_drag({image.width() + 50.0, image.height() + 80.0});
  w.canvas_release({image.width() + 50.0, image.height() + 80.0});
  ASSERT_EQ(w.manual_boxes().size(), 1u);
  // The limits are the page's own size, 595 x 842 points times 200 / 72, or about 1652.78 x
  // 2338.89. Both keep their fractions, so the clamp cannot be to a size rounded to whole pixels.
  // The start at (-30, -30) becomes 0, 0.
  EXPECT_EQ(w.manual_boxes()[0].ocr_box,
            (std::array<double, 4>{0, 0, 595.0 * 200 / 72, 842.0 * 200 / 72}));
  // Wholly right of the picture: nothing.
  w.canvas_press({image.width() + 10.0, 10});
  // Both ends lie past the right edge, so no width is left once they are held to the page, and the
  // box falls under the minimum side.
  w.canvas_drag({image.width() + 90.0, 90});
  w.canvas_release({image.width() + 90.0, 90});
  EXPECT_EQ(w.manual_boxes().size(), 1u);

  // Draws the same area of the page at a given zoom by scaling the canvas points with it: at 1.5
  // the drag runs from (90, 120) to (240, 195). Each call adds a box, and the last one is
  // returned.
  const auto drawn_at = [&](double zoom) {
    w.change_zoom(zoom - w.zoom());
    EXPECT_DOUBLE_EQ(w.zoom(), zoom);
    w.canvas_press(QPointF(60, 80) * zoom);
    w.canvas_drag(QPointF(160, 130) * zoom);
    w.canvas_release(QPointF(160, 130) * zoom);
    return w.manual_boxes().back().ocr_box;
  };
  const std::array<double, 4> at_one = drawn_at(1.0);
  const std::array<double, 4> at_one_and_half = drawn_at(1.5);
  // Zoom must cancel out: 60 / 0.55 and 90 / (0.55 x 1.5) both give about 109.09. The tolerance
  // covers floating-point error in the two different divisions.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(at_one_and_half[i], at_one[i], 1e-9) << i;
  EXPECT_NEAR(at_one[0], 60 / 0.55, 1e-9);
}

TEST_F(EditingTest, TheBandShowsOnlyDuringTheDragAndRebuildsNoComposite) {
  VisualReviewWindow& w = open();
  int composites = 0;
  // Set after the window is open, so the composites of the first display are not in the count.
  w.set_composite_hook([&] { ++composites; });
  press({50, 50});
  move({53, 55});
  EXPECT_FALSE(w.canvas()->rubber_band().has_value()) << "within the threshold";
  move({57, 50});
  ASSERT_TRUE(w.canvas()->rubber_band().has_value()) << "7 pixels on one axis";
  const QPointF a = w.canvas()->canvas_point(at({50, 50}));
  const QPointF b = w.canvas()->canvas_point(at({57, 50}));
  // The band is held in canvas coordinates and runs from the press point to the latest move. Here
  // it has width but no height, since the move went along one axis.
  EXPECT_EQ(*w.canvas()->rubber_band(), QRectF(a, b).normalized());
  move({150, 120});
  screenshot("page_review_band");
  move({150, 53});
  // The moves and the screenshot so far have built no new composite. Rebuilding the page image for
  // each mouse move would make dragging depend on the size of the page.
  EXPECT_EQ(composites, 0);
  EXPECT_EQ(w.manual_boxes().size(), 0u);
  release({150, 53});
  EXPECT_FALSE(w.canvas()->rubber_band().has_value());
  EXPECT_EQ(w.manual_boxes().size(), 0u) << "100 x 3 from the press point: too thin";
  drag({50, 50}, {200, 150});
  EXPECT_FALSE(w.canvas()->rubber_band().has_value());
  EXPECT_EQ(w.manual_boxes().size(), 1u);
  EXPECT_EQ(composites, 1) << "one composite for the stored box";
  screenshot("page_review_findings_and_box");
}

TEST_F(EditingTest, ADragOnAPageNotRenderedYetStoresNothing) {
  VisualReviewWindow& w = open();
  {
    // The second page's first render waits for the engine.
    std::unique_lock lock(ENGINE_LOCK());
    // Holding the engine lock keeps the render from finishing, so the page's size stays unknown
    // and a drag has nothing to be measured against. The lock ends with its block, before
    // settled(), because the render needs it to complete.
    w.navigate_to(0, 1);
    ASSERT_TRUE(w.rendering());
    ASSERT_FALSE(w.page_pdf_size({0, 1}).has_value());
    w.canvas_press({20, 20});
    w.canvas_drag({200, 200});
    w.canvas_release({200, 200});
    EXPECT_TRUE(w.manual_boxes().empty());
  }
  ASSERT_TRUE(settled());
  {
    // A page already known is measured against its own size while it is
    // rendered again.
    std::unique_lock lock(ENGINE_LOCK());
    w.navigate_to(0, 0);
    // Unlike a click, a drag is accepted during a render if the page's size is known from an
    // earlier one.
    w.canvas_press({20, 20});
    w.canvas_drag({200, 200});
    w.canvas_release({200, 200});
    ASSERT_EQ(w.manual_boxes().size(), 1u);
    EXPECT_EQ(w.manual_boxes()[0].page_num, 0);
  }
  ASSERT_TRUE(settled());
}

// Whether every character of `text` set in `font` gets a glyph of some font
// the text falls back to; glyph 0 is the missing-glyph box.
static bool drawn_without_missing_glyphs(const QString& text, const QFont& font) {
  // Glyph runs exist only after a line has been laid out, hence the begin, create and end calls
  // before they are read.
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  // Without this check a text that produced no glyphs at all would count as fully drawn.
  if (runs.isEmpty()) return false;
  for (const QGlyphRun& run : runs) {
    for (const quint32 glyph : run.glyphIndexes()) {
      if (glyph == 0) return false;
    }
  }
  return true;
}

TEST_F(EditingTest, ManualBoxCardsToggleDeleteAndRenumber) {
  VisualReviewWindow& w = open();
  // The three boxes are 100 wide and start 120 apart, so they do not overlap.
  for (int i = 0; i < 3; ++i) drag({40.0 + 120 * i, 40}, {140.0 + 120 * i, 120});
  ASSERT_EQ(w.manual_boxes().size(), 3u);
  const std::vector<ManualBox> drawn = w.manual_boxes();

  press_button("manual_toggle_1");
  EXPECT_FALSE(w.manual_boxes()[1].active);
  EXPECT_EQ(w.manual_boxes()[1].ocr_box, drawn[1].ocr_box) << "a toggle keeps every position";
  EXPECT_EQ(button("manual_toggle_1")->text(), QStringLiteral("Δεν θα αποκρυφτεί"));
  EXPECT_EQ(gui_test::role_of(button("manual_toggle_1")), QStringLiteral("secondary"));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("manual_label_1")), hex(palette::TEXT_SECONDARY));
  EXPECT_EQ(button("manual_toggle_0")->text(), QStringLiteral("Θα αποκρυφτεί"));
  EXPECT_EQ(gui_test::role_of(button("manual_toggle_0")), QStringLiteral("primary"));
  EXPECT_EQ(gui_test::text_colour(find<QLabel>("manual_label_0")), hex(palette::PRIMARY));
  EXPECT_EQ(button("manual_delete_0")->text(), QStringLiteral("🗑 Διαγραφή"));
  EXPECT_TRUE(drawn_without_missing_glyphs(button("manual_delete_0")->text(),
                                           button("manual_delete_0")->font()))
      << "a font of the machine draws the wastebasket";
  EXPECT_EQ(gui_test::role_of(button("manual_delete_0")), QStringLiteral("danger"));
  EXPECT_EQ(w.corrections(), 1);

  // Deleting the first box moves the others down one place. The one switched off before is now at
  // position 0, so the next toggle of that position must switch it on again.
  press_button("manual_delete_0");
  ASSERT_EQ(w.manual_boxes().size(), 2u);
  EXPECT_EQ(w.manual_boxes()[0].ocr_box, drawn[1].ocr_box);
  EXPECT_EQ(w.manual_boxes()[1].ocr_box, drawn[2].ocr_box);
  EXPECT_EQ(label_text("manual_label_0"), QStringLiteral("✎ Χειροκίνητο #1"));
  EXPECT_EQ(label_text("manual_label_1"), QStringLiteral("✎ Χειροκίνητο #2"));
  EXPECT_EQ(find<QWidget>("manual_card_2"), nullptr);
  EXPECT_EQ(w.corrections(), 2);
  // The renumbered commands act on their new positions.
  press_button("manual_toggle_0");
  EXPECT_TRUE(w.manual_boxes()[0].active);
  EXPECT_TRUE(w.manual_boxes()[1].active);
  press_button("finding_toggle_1");
  // Four edits: two box toggles, one deletion and one finding toggle. Drawing the boxes added
  // none.
  EXPECT_EQ(w.corrections(), 4);

  // Boxes of another page are not listed here.
  w.navigate_to(0, 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(find<QWidget>("manual_card_0"), nullptr);
}

TEST_F(EditingTest, CardsShowTheirLabelsStatesAndColours) {
  // Decided before the window opens, so the card must take the dismissal from the record and not
  // from a button press.
  reviews_[0].selection->resolve_person(reviews_[0], *reviews_[0].findings[kLandlordFinding],
                                        PersonState::DISMISSED);
  VisualReviewWindow& w = open();
  struct Case {
    int fi;
    QString label;
    bool card_plain;  // CARD_BG (ticked) or CARD_ALT_BG
    const char* label_colour;
    QString toggle;
    const char* role;
    bool toggle_enabled;
    std::vector<const char*> buttons;
  };
  const QString ticked = QStringLiteral("Απόκρυψη: Θα αποκρυφτεί");
  const QString unticked = QStringLiteral("Απόκρυψη: Δεν θα αποκρυφτεί");
  const Case cases[] = {
      {kIbanFinding, QStringLiteral("IBAN:  ") + kLeaseIban, true, palette::TEXT_PRIMARY, ticked,
       "primary", true, {}},
      {kLandlordFinding, QStringLiteral("Όνομα: Κωνσταντίνος Αλεξίου\nΑπορρίφθηκε"), false,
       palette::TEXT_SECONDARY, unticked, "warning", false, {"person_reopen_"}},
      {kUnplacedFinding, QStringLiteral("ΑΦΜ:  094014299 — Απαιτείται χειροκίνητος έλεγχος"), true,
       palette::TEXT_PRIMARY, ticked, "primary", true, {}},
  };
  for (const Case& c : cases) {
    const QString n = QString::number(c.fi);
    SCOPED_TRACE(c.fi);
    EXPECT_EQ(label_text("finding_label_" + n), c.label);
    EXPECT_EQ(gui_test::text_colour(find<QLabel>("finding_label_" + n)), hex(c.label_colour));
    auto* card = find<QFrame>("finding_card_" + n);
    ASSERT_NE(card, nullptr);
    // Sampled 4 pixels from the left edge at half height, to read the card's background and not
    // its text.
    EXPECT_EQ(gui_test::pixel(card, 4, card->height() / 2),
              hex(c.card_plain ? palette::CARD_BG : palette::CARD_ALT_BG));
    QPushButton* toggle = button("finding_toggle_" + n);
    EXPECT_EQ(toggle->text(), c.toggle);
    EXPECT_EQ(gui_test::role_of(toggle), QString::fromLatin1(c.role));
    EXPECT_EQ(toggle->isEnabled(), c.toggle_enabled);
    for (const char* prefix : {"person_reopen_", "person_confirm_", "person_dismiss_"}) {
      // The lookup gives null for a name that does not exist, so this checks both that the wanted
      // decision buttons are there and that the others are not.
      const bool wanted = std::find(c.buttons.begin(), c.buttons.end(), prefix) != c.buttons.end();
      EXPECT_EQ(button(prefix + n) != nullptr, wanted) << prefix;
    }
  }
  // An unticked HIGH finding: secondary; the tax number's kind label.
  press_button("finding_toggle_" + QString::number(kTaxFinding));
  EXPECT_EQ(gui_test::role_of(button("finding_toggle_1")), QStringLiteral("secondary"));
  EXPECT_EQ(label_text("finding_label_1"), QStringLiteral("ΑΦΜ:  094014249"));

  // The second page: an undecided person finding, with its alias.
  w.navigate_to(0, 1);
  ASSERT_TRUE(settled());
  EXPECT_EQ(label_text("finding_label_4"),
            QStringLiteral("Όνομα: Μαρίνα Οικονομίδου\nREVIEW — χωρίς σημασιολογική επιβεβαίωση"));
  EXPECT_EQ(gui_test::role_of(button("finding_toggle_4")), QStringLiteral("warning"));
  EXPECT_NE(button("person_confirm_4"), nullptr);
  EXPECT_NE(button("person_dismiss_4"), nullptr);
  EXPECT_EQ(button("person_reopen_4"), nullptr);
  EXPECT_EQ(button("person_confirm_4")->text(), QStringLiteral("Επιβεβαίωση ευρήματος"));
  EXPECT_EQ(button("person_dismiss_4")->text(), QStringLiteral("Απόρριψη ευρήματος"));
}

TEST_F(EditingTest, TheUnplacedSuffixComesWithTheRender) {
  VisualReviewWindow& w = open();
  {
    // Page 2 and then page 1 are requested while no render can finish. After the lock is released,
    // the list must belong to the page asked for last and carry the suffix.
    std::unique_lock lock(ENGINE_LOCK());
    w.navigate_to(0, 1);
    w.navigate_to(0, 0);
  }
  ASSERT_TRUE(settled());
  EXPECT_EQ(label_text("finding_label_6"), QStringLiteral("ΑΦΜ:  094014299 — Απαιτείται χειροκίνητος έλεγχος"));
  // A fresh window lists the page before its boxes are known.
  window_.reset();
  // Objects handed to deleteLater go away when their deferred-delete event is delivered.
  // Delivering it here clears what the old window left before a new one is built.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  window_ = std::make_unique<VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                 NameTargets{}, "ell+eng");
  // Builds the list directly, without waiting for a render. Which findings have no box on the page
  // is not known yet, so the label has no suffix.
  window_->refresh_finding_list();
  EXPECT_EQ(label_text("finding_label_6"), QStringLiteral("ΑΦΜ:  094014299"));
}

TEST_F(EditingTest, PersonDecisionsFollowTheAliasAndKeepOtherToggles) {
  VisualReviewWindow& w = open();
  press_button("finding_toggle_1");  // a HIGH toggle of the user's own
  w.navigate_to(0, 1);
  ASSERT_TRUE(settled());
  const std::vector<bool> start = flags();
  ASSERT_FALSE(start[kTaxFinding]);
  const FileReview& review = reviews_[0];
  // The state is read from the record's selection and not from the window, which shows that the
  // buttons changed the record itself.
  const auto state = [&](int fi) { return review.selection->person_state(review, *review.findings[fi]); };

  struct Step {
    const char* press;
    PersonState state;
    bool flag;
    const char* status;
  };
  // The order matters: a decided finding offers reopening and an undecided one offers confirming
  // or dismissing, so each step needs the state the one before it left. The presses alternate
  // between the finding and its alias to show that either card decides for both.
  const Step steps[] = {
      {"person_confirm_4", PersonState::CONFIRMED, true, "Επιβεβαιωμένο εύρημα"},
      {"person_reopen_5", PersonState::UNRESOLVED, false, "REVIEW — χωρίς σημασιολογική επιβεβαίωση"},
      {"person_dismiss_5", PersonState::DISMISSED, false, "Απορρίφθηκε"},
  };
  int edits = w.corrections();
  for (const Step& s : steps) {
    press_button(QString::fromLatin1(s.press));
    EXPECT_EQ(state(kTenantFinding), s.state) << s.press;
    EXPECT_EQ(state(kTenantAlias), s.state) << s.press;
    EXPECT_EQ(flags()[kTenantFinding], s.flag) << s.press;
    EXPECT_EQ(flags()[kTenantAlias], s.flag) << s.press;
    EXPECT_FALSE(flags()[kTaxFinding]) << s.press;
    // One decision counts as one edit, although it changes two occurrences.
    EXPECT_EQ(w.corrections(), ++edits) << s.press;
    EXPECT_EQ(label_text("finding_label_4"),
              QStringLiteral("Όνομα: Μαρίνα Οικονομίδου\n") + QString::fromUtf8(s.status));
  }

  // A dismissed occurrence refuses a toggle, by click and by the list.
  gui_test::MessageWatch messages;
  const QRectF tenant = shown_box(kTenantFinding);
  click(tenant.center());
  // The alias is refused too, which makes two messages in all, one for each attempt. Neither
  // attempt changes the edit count, the state or the flag.
  w.toggle_finding(kTenantAlias);
  ASSERT_EQ(messages.seen().size(), 2u);
  for (const auto& m : messages.seen()) {
    EXPECT_EQ(m.title, QStringLiteral("Απορριφθείσα εμφάνιση"));
    EXPECT_EQ(m.text, QStringLiteral("Αναιρέστε πρώτα την απόφαση για να επιλέξετε απόκρυψη."));
  }
  EXPECT_EQ(w.corrections(), edits);
  EXPECT_EQ(state(kTenantFinding), PersonState::DISMISSED);
  EXPECT_FALSE(flags()[kTenantFinding]);

  // Undone, the occurrence toggles on the canvas and its alias follows.
  press_button("person_reopen_4");
  click(tenant.center());
  EXPECT_TRUE(flags()[kTenantFinding]);
  EXPECT_TRUE(flags()[kTenantAlias]);
  // The toggle also reaches the record's own flags, not just the window's copy.
  EXPECT_TRUE(review.checked[kTenantAlias]);
  EXPECT_EQ(w.corrections(), edits + 2);
}

TEST_F(EditingTest, SyncingPersonChecksCopiesOnlyPersonFlags) {
  FileReview& review = reviews_[0];
  const std::vector<bool> given = review.checked;
  const std::size_t n = given.size();
  // Builds the expected result: the window's flags, with those of the three person findings
  // replaced by the record's.
  const auto persons_from = [&](std::vector<bool> window, const std::vector<bool>& record) {
    for (int fi : {kLandlordFinding, kTenantFinding, kTenantAlias}) window[fi] = record[fi];
    return window;
  };
  const std::vector<bool> all_on(n, true);
  std::vector<bool> longer = given;
  longer.push_back(true);
  std::vector<bool> shorter(given.begin(), given.end() - 3);
  std::vector<bool> shorter_filled = shorter;
  // Flags missing from the end of a short window list are expected to be on once the sync has run.
  shorter_filled.insert(shorter_filled.end(), 3, true);
  struct Case {
    const char* what;
    std::vector<bool> window;  // the record's flags when the window is built
    std::vector<bool> record;  // the record's flags when it syncs
    std::vector<bool> expected;
  };
  // A record with fewer flags than findings is not used at all, so the window keeps what it had.
  // With a full record, a short window list is filled up and a long one loses its extra flag.
  const Case cases[] = {
      {"record shorter than the findings", given, std::vector<bool>(n - 1, true), given},
      {"window list as long", given, all_on, persons_from(given, all_on)},
      {"window list shorter", shorter, all_on, persons_from(shorter_filled, all_on)},
      {"window list longer", longer, all_on, persons_from(given, all_on)},
  };
  for (const Case& c : cases) {
    review.checked = c.window;
    window_ = std::make_unique<VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                   NameTargets{}, "ell+eng");
    // Changed only after the window has taken its flags, so that window and record differ when the
    // sync runs.
    review.checked = c.record;
    window_->sync_person_checks(0);
    EXPECT_EQ(window_->checked().at(0), c.expected) << c.what;
    EXPECT_EQ(review.checked, c.record) << c.what << ": the record is only read";
  }
  review.checked = given;
}

TEST_F(EditingTest, TheDocumentAuthorizationCountsWhatItAuthorized) {
  // Five undecided person occurrences over both pages.
  const std::string version = document_version(pdf_);
  const auto name = [&](int page, const char* text) {
    Finding f = located_finding(pdf_, page, FindingType::NAME, text, version);
    // A name from this source has REVIEW confidence, which is what the document authorization
    // collects.
    f.source = "ner";
    return f;
  };
  reviews_[0] = FileReview(pdf_,
                           std::vector<Finding>{name(0, "Κωνσταντίνος Αλεξίου"),
                                                name(0, kLeaseTenant), name(1, kLeaseTenant),
                                                name(1, "Εκμισθωτής"), name(1, "Μισθώτρια")},
                           std::vector<bool>(5, false), version);
  VisualReviewWindow& w = open();
  QPushButton* authorize = button("document_authorize_btn");
  EXPECT_TRUE(authorize->isEnabled());
  EXPECT_EQ(authorize->text(), QStringLiteral("Απόκρυψη όλων των REVIEW του εγγράφου (5)"));
  EXPECT_TRUE(button("grouped_review_button")->isEnabled());

  // A command bound to another record does nothing at all.
  gui_test::EveryShown plans(gui_test::named("plan_dialog"), [](QWidget* d) {
    // Accepts each plan dialog as it appears, and the watcher's count tells whether a dialog was
    // shown at all.
    QTest::mouseClick(d->findChild<QPushButton*>("plan_accept_button"), Qt::LeftButton);
  });
  const VezizeionPlanSnapshot snapshot =
      reviews_[0].selection->document_vezizeion_plan_snapshot(reviews_[0]);
  // Index and serial must both fit the record. With either one wrong, the command ends before the
  // plan dialog is shown.
  w.authorize_review_candidates(0, reviews_[0].serial() + 1000, snapshot);
  w.authorize_review_candidates(1, reviews_[0].serial(), snapshot);
  EXPECT_EQ(plans.count(), 0);
  EXPECT_EQ(w.corrections(), 0);

  press_button("document_authorize_btn");
  EXPECT_EQ(plans.count(), 1);
  // Counted by occurrence: one press authorizes five findings and adds five edits.
  EXPECT_EQ(w.corrections(), 5);
  EXPECT_EQ(flags(), std::vector<bool>(5, true));
  EXPECT_FALSE(authorize->isEnabled());
  EXPECT_EQ(authorize->text(), QStringLiteral("Απόκρυψη όλων των REVIEW του εγγράφου (0)"));
  // The old snapshot no longer matches the document: accepted, it is
  // refused with the failure message and counts nothing.
  gui_test::MessageWatch messages;
  w.authorize_review_candidates(0, reviews_[0].serial(), snapshot);
  // The stale snapshot still brings up the dialog. The refusal comes after the plan is accepted,
  // so a second dialog is counted but no further edit.
  EXPECT_EQ(plans.count(), 2);
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QStringLiteral("Απόκρυψη όλων των REVIEW"));
  EXPECT_EQ(w.corrections(), 5);
}

TEST_F(EditingTest, APageWithoutFindingsShowsTheDrawingHint) {
  reviews_[0] = FileReview(pdf_, std::vector<Finding>{}, {}, document_version(pdf_));
  VisualReviewWindow& w = open();
  EXPECT_EQ(label_text("empty_page"),
            QStringLiteral("Δεν βρέθηκαν ευρήματα. Σύρετε για χειροκίνητη απόκρυψη."));
  EXPECT_FALSE(button("grouped_review_button")->isEnabled());
  drag({40, 40}, {140, 140});
  // The hint goes as soon as the page's list has a card, even a manual one, though the record
  // still has no findings.
  EXPECT_EQ(find<QLabel>("empty_page"), nullptr);
  EXPECT_EQ(label_text("manual_label_0"), QStringLiteral("✎ Χειροκίνητο #1"));
  (void)w;
}
