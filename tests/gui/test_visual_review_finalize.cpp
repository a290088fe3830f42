// The end of the page review over the generated lease: the finalize gate,
// the export confirmation in both modes, the confirmed and unconfirmed
// endings, the stop of a long render, and the repeated-name review opened
// from the window.
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

#include "gui/grouped_review_window.h"
#include "page_review_test_support.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/cancel_fixtures.h"
#include "support/export_fixtures.h"

using namespace quorvel;
using namespace quorvel::fixtures;
using gui::VisualReviewWindow;
using json = nlohmann::ordered_json;

namespace {

// The tests press finalize on the generated lease and follow what comes next: a refusal message,
// the confirmation dialog, a return to an alert, or the end of the window. Decisions are made on
// the stored record in reviews_ before the window is built, and the window then works on its own
// flags, so a test can compare flags(), the stored flags and get_result() separately. The dialog
// is looked up anew through the window at each step, because it comes and goes while the window
// stays. Windows are shown with open(), or built by hand where a test needs exec() or must act
// during a render.
class FinalizeTest : public gui_test::PageReviewTest {
 protected:
  // Every person finding of the lease decided: the landlord dismissed, the
  // tenant confirmed.
  void decide_all() {
    FileReview& r = reviews_[0];
    // The two outcomes differ on purpose: a dismissed name counts as decided just as a confirmed
    // one does, so neither holds finalize back. Call this before the window is built.
    r.selection->resolve_person(r, *r.findings[kLandlordFinding], PersonState::DISMISSED);
    r.selection->resolve_person(r, *r.findings[kTenantFinding], PersonState::CONFIRMED);
  }
  QDialog* dialog() const { return window_->confirm_dialog(); }
  template <class T = QPushButton>
  T* in_dialog(const char* name) const {
    // Gives null when no dialog is open or no child has that name and type. Several callers use
    // the result unchecked, so assert that the dialog is there first.
    return dialog() != nullptr ? dialog()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  }
  // Clicks only when the box is not yet in the wanted state, so a repeated call does not flip it
  // back. The click lands 8 pixels from the left edge at mid height, on the indicator rather than
  // the centre of the two-line text. A failed ASSERT here leaves this helper only; the calling
  // test runs on.
  void approve(bool on) {
    auto* box = in_dialog<QCheckBox>("confirm_approval");
    ASSERT_NE(box, nullptr);
    if (box->isChecked() != on) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ASSERT_EQ(box->isChecked(), on);
  }
  // A widget given to deleteLater() lives until its DeferredDelete event is handled. Sending those
  // events first makes the answer independent of the event loop, and leaves earlier pointers to a
  // deleted dialog dangling.
  bool dialog_gone() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return dialog() == nullptr;
  }
};

}  // namespace

TEST_F(FinalizeTest, AnUndecidedPersonBlocksFinalizeWithoutADialog) {
  VisualReviewWindow& w = open();
  // Both sets of flags are copied before the press, so the comparisons below show that a refused
  // finalize changes neither the record nor the window.
  const std::vector<bool> stored = reviews_[0].checked;
  const std::vector<bool> shown = flags();
  // Must exist before the press, since the message is raised while the click is being handled.
  gui_test::MessageWatch messages;
  press_button("finalize_btn");
  ASSERT_EQ(messages.seen().size(), 1u);
  EXPECT_EQ(messages.seen()[0].title, QStringLiteral("Απαιτείται έλεγχος"));
  EXPECT_EQ(messages.seen()[0].text,
            QStringLiteral("Εγκρίνετε την απόκρυψη, επιβεβαιώστε ή απορρίψτε τα ονόματα που "
                           "χρειάζονται έλεγχο πριν την εξαγωγή."));
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(reviews_[0].checked, stored);
  EXPECT_EQ(flags(), shown);
  EXPECT_FALSE(w.confirmed());
  EXPECT_TRUE(w.isVisible());
}

TEST_F(FinalizeTest, TheWindowsFlagsAreJudgedNotTheStoredOnes) {
  decide_all();
  VisualReviewWindow& w = open();
  // The stored record now disagrees with its own decision; the window's
  // flags agree, and they are what the export takes.
  reviews_[0].checked[kTenantFinding] = false;
  const std::vector<bool> stored = reviews_[0].checked;
  press_button("finalize_btn");
  // The dialog opens although the stored tenant flag is false, so the gate did not read the
  // record. The next check shows that opening the dialog does not write the window's flags back
  // either.
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(reviews_[0].checked, stored);
  (void)w;
}

TEST_F(FinalizeTest, TheConfirmationDialogInBothModes) {
  decide_all();
  const pdf::Page first = pdf::Document::open(pdf_).load_page(0);
  // The envelope is dereferenced without a check, so the IBAN text has to be printed on this page.
  const BBox iban = *glyph_envelope(first, kLeaseIban);
  // Alert pages count from 1, while load_page() and ManualBox count from 0: page 1 here and page 0
  // in the cover below are the same page.
  const json alert{{"id", "iban"},
                   {"page", 1},
                   {"bbox_parts", json::array({json::array({iban.x0, iban.y0, iban.x1, iban.y1})})}};
  // Converts PDF points to pixels of a 200 dpi page image: 72 points become 200 pixels. The 5
  // pixels added on each side make the cover enclose the whole alert.
  const double k = 200.0 / 72;
  const ManualBox cover{0, 0, {iban.x0 * k - 5, iban.y0 * k - 5, iban.x1 * k + 5, iban.y1 * k + 5}, true};
  struct Case {
    const char* mode;
    VisualReviewWindow::Alerts alerts;
    std::vector<ManualBox> boxes;
    QString title;
    QSize size;
    QString body;
    QString export_text;
  };
  // An alert passed to open() is what puts the window in correction mode. Its covering box is
  // needed too, since an uncovered alert keeps finalize disabled and no dialog would appear.
  const Case cases[] = {
      {"export", {}, {}, QStringLiteral("Επιβεβαίωση εξαγωγής"), {470, 290},
       QStringLiteral("Με την ολοκλήρωση, το έγγραφο θα απαλειφθεί οριστικά.\nΕπιβεβαιώστε την "
                      "εξαγωγή με τις τρέχουσες επιλογές απόκρυψης:"),
       QStringLiteral("Export →")},
      {"correction", {alert}, {cover}, QStringLiteral("Εφαρμογή διόρθωσης"), {600, 340},
       QStringLiteral("Οι χειροκίνητες διορθώσεις θα αποθηκευτούν σε νέο προστατευμένο αρχείο και θα "
                      "ελεγχθεί η ασφαλής εφαρμογή τους. Το προηγούμενο αρχείο παραμένει αμετάβλητο."),
       QStringLiteral("Εφαρμογή διόρθωσης")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    VisualReviewWindow& w = open(c.alerts, c.boxes);
    struct Way {
      const char* how;
      std::function<void(QDialog*)> leave;
    };
    const Way ways[] = {
        {"Ακύρωση", [](QDialog* d) {
           QTest::mouseClick(d->findChild<QPushButton*>("confirm_cancel"), Qt::LeftButton);
         }},
        {"Escape", [](QDialog* d) { gui_test::press_key(d, Qt::Key_Escape); }},
        {"close box", [](QDialog* d) { d->close(); }},
    };
    // The same window serves the three ways in turn, so each round also proves that the previous
    // exit left finalize usable and that a new dialog starts without approval.
    for (const Way& way : ways) {
      press_button("finalize_btn");
      QDialog* d = dialog();
      ASSERT_NE(d, nullptr) << way.how;
      EXPECT_TRUE(d->isVisible());
      EXPECT_EQ(d->windowModality(), Qt::WindowModal);
      EXPECT_EQ(d->parentWidget(), &w);
      EXPECT_EQ(d->windowTitle(), c.title);
      EXPECT_EQ(d->size(), c.size);
      // Equal minimum and maximum sizes mean that the user cannot resize the dialog.
      EXPECT_EQ(d->minimumSize(), d->maximumSize());
      EXPECT_EQ(in_dialog<QLabel>("confirm_heading")->text(), c.title);
      EXPECT_TRUE(in_dialog<QLabel>("confirm_heading")->font().bold());
      EXPECT_EQ(in_dialog<QLabel>("confirm_body")->text(), c.body);
      EXPECT_EQ(in_dialog<QCheckBox>("confirm_approval")->text(),
                QStringLiteral("Εγκρίνω την εξαγωγή με τις τρέχουσες\nεπιλογές απόκρυψης."));
      EXPECT_EQ(in_dialog("confirm_export")->text(), c.export_text);
      EXPECT_EQ(in_dialog("confirm_cancel")->text(), QStringLiteral("Ακύρωση"));
      // Qt lets Enter press an auto-default button in a dialog. With the property off on each
      // button, a stray Enter cannot start the export.
      for (QPushButton* b : d->findChildren<QPushButton*>()) {
        EXPECT_FALSE(b->autoDefault()) << b->objectName().toStdString();
      }
      // Only the approval enables the export.
      EXPECT_FALSE(in_dialog("confirm_export")->isEnabled());
      approve(true);
      EXPECT_TRUE(in_dialog("confirm_export")->isEnabled());
      // Comparing with a std::string compares the characters, not the pointers. The picture is
      // thus taken once per mode, while the approval is ticked.
      if (way.how == std::string("Ακύρωση")) {
        QApplication::processEvents();
        gui_test::screenshot(d, QStringLiteral("page_review_confirm_") + c.mode);
      }
      approve(false);
      EXPECT_FALSE(in_dialog("confirm_export")->isEnabled());
      // Pressed while disabled, the export does nothing.
      w.proceed();
      EXPECT_FALSE(w.confirmed());
      way.leave(d);
      EXPECT_TRUE(dialog_gone()) << way.how;
      EXPECT_TRUE(w.isVisible()) << way.how;
      EXPECT_FALSE(w.destroyed()) << way.how;
      EXPECT_FALSE(w.confirmed()) << way.how;
    }
  }
}

TEST_F(FinalizeTest, TheExportEndsTheModalWindowConfirmedWithItsBoxes) {
  decide_all();
  // Built but not shown, because exec() below shows the window itself and returns only when it has
  // ended.
  window_ = std::make_unique<VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                 NameTargets{}, "ell+eng");
  VisualReviewWindow& w = *window_;
  w.resize(1200, 900);
  bool acted = false;
  // Has to be registered before exec(), which blocks; the steps then run inside its event loop. A
  // failed ASSERT in the lambda leaves only the lambda, which is why acted is checked afterwards.
  auto ran = gui_test::when_shown(gui_test::named("visual_review_window"), [&](QWidget*) {
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.visited().empty() && !w.rendering(); }, gui_test::kSettleMs));
    drag({40, 40}, {140, 140});
    drag({200, 40}, {300, 140});
    drag({400, 40}, {500, 140});
    // Box numbers start at 0, so this switches off the second box and the next line deletes the
    // third. Deleting the last one leaves the other numbers as they were.
    press_button("manual_toggle_1");
    press_button("manual_delete_2");
    press_button("finalize_btn");
    approve(true);
    // Set before the click, because the click ends the window.
    acted = true;
    QTest::mouseClick(in_dialog("confirm_export"), Qt::LeftButton);
  });
  w.exec();
  ASSERT_TRUE(*ran);
  ASSERT_TRUE(acted);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.destroyed());
  const visual_review::VisualReviewResult result = w.get_result();
  EXPECT_TRUE(result.confirmed);
  ASSERT_EQ(result.manual_additions.size(), 2u) << "the deleted box is gone";
  EXPECT_TRUE(result.manual_additions[0].active);
  EXPECT_FALSE(result.manual_additions[1].active) << "the inactive box is listed";
  // Three boxes were drawn and one deleted; the count of 2 includes the inactive one.
  EXPECT_EQ(result.manual_corrections, 2);
  // No finding was toggled, so the returned flags still equal the stored ones.
  EXPECT_EQ(result.updated_checked.at(0), reviews_[0].checked);
  EXPECT_TRUE(dialog_gone());
}

TEST_F(FinalizeTest, ClosingWithoutConfirmationKeepsTheEdits) {
  VisualReviewWindow& w = open();
  drag({40, 40}, {140, 140});
  press_button("finding_toggle_1");
  w.on_close();
  EXPECT_FALSE(w.isVisible());
  const visual_review::VisualReviewResult result = w.get_result();
  EXPECT_FALSE(result.confirmed);
  EXPECT_EQ(result.manual_additions.size(), 1u);
  // Two edits were made, yet the count is 1, matching the one drawn box; the toggled finding shows
  // up in updated_checked instead.
  EXPECT_EQ(result.manual_corrections, 1);
  EXPECT_FALSE(result.updated_checked.at(0)[kTaxFinding]);
  EXPECT_EQ(result.visited_pages, (std::set<visual_review::PageKey>{{0, 0}}));
}

TEST_F(FinalizeTest, AnAlertUncoveredWhileTheDialogIsOpenSendsTheUserBack) {
  decide_all();
  const pdf::Document doc = pdf::Document::open(pdf_);
  const BBox iban = *glyph_envelope(doc.load_page(0), kLeaseIban);
  const BBox tenant = *glyph_envelope(doc.load_page(1), kLeaseTenant);
  const auto alert = [](const char* id, int page, const BBox& b) {
    return json{{"id", id}, {"page", page}, {"bbox_parts", json::array({json::array({b.x0, b.y0, b.x1, b.y1})})}};
  };
  const double k = 200.0 / 72;
  // Takes a page counted from 0, unlike the alert helper above: alert "b" on page 2 is covered by
  // around(1, tenant).
  const auto around = [&](int page, const BBox& b) {
    return ManualBox{0, page, {b.x0 * k - 4, b.y0 * k - 4, b.x1 * k + 4, b.y1 * k + 4}, true};
  };
  VisualReviewWindow& w = open({alert("a", 1, iban), alert("b", 2, tenant)},
                               {around(0, iban), around(1, tenant)});
  ASSERT_TRUE(button("finalize_btn")->isEnabled());
  press_button("finalize_btn");
  ASSERT_NE(dialog(), nullptr);
  approve(true);
  // Box 1 is the cover of alert "b". It is switched off by a direct call, as the window-modal
  // dialog stands before the window's own buttons.
  w.toggle_manual_box(1);
  QTest::mouseClick(in_dialog("confirm_export"), Qt::LeftButton);
  EXPECT_TRUE(dialog_gone());
  EXPECT_FALSE(w.confirmed());
  EXPECT_TRUE(w.isVisible());
  // The export click judges the alerts again instead of relying on the check made when the dialog
  // opened. Alert "b" is now bare, so the window moves to its page, 2 in the alert and 1 in
  // page_num().
  EXPECT_EQ(w.focused_correction_id(), "b");
  EXPECT_EQ(w.page_num(), 1);
  ASSERT_TRUE(settled());
  // Finalize itself (its button is disabled now) sends the user to the
  // uncovered alert, with no dialog.
  w.navigate_to(0, 0);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(button("finalize_btn")->isEnabled());
  w.on_finalize();
  EXPECT_EQ(dialog(), nullptr);
  EXPECT_EQ(w.page_num(), 1);
}

TEST_F(FinalizeTest, ClosingDuringALongRenderStopsTheWorkerInsideTheEngine) {
  const std::filesystem::path slow = slow_paths_pdf(dir_ / "slow.pdf", 300);
  // The record is replaced as a whole, so that its path, findings and version all belong to the
  // slow file.
  reviews_[0] = FileReview(slow, std::vector<Finding>{}, {}, document_version(slow));
  window_ = std::make_unique<VisualReviewWindow>(nullptr, reviews_, DetectionOptions{},
                                                 NameTargets{}, "ell+eng");
  VisualReviewWindow& w = *window_;
  w.show();
  // One opened document together with a running render shows that the worker has begun. Closing
  // earlier could pass without having stopped anything.
  ASSERT_TRUE(QTest::qWaitFor([&] { return w.document_opens() == 1; }, gui_test::kSettleMs));
  ASSERT_TRUE(w.rendering());
  QElapsedTimer clock;
  clock.start();
  w.on_close();
  const qint64 ms = clock.elapsed();
  RecordProperty("close_ms", std::to_string(ms));
  std::printf("closing during the render took %lld ms\n", static_cast<long long>(ms));
  // No events are processed since on_close() returned, so the worker must already have ended
  // inside that call. The measured time is only recorded, not limited.
  EXPECT_EQ(w.worker_count(), 0u);
  EXPECT_EQ(w.queued_results(), 0u);
  EXPECT_FALSE(w.base_entry({0, 0}).has_value()) << "the render was cut short";
  // Runs the event loop for a moment, so that a result delivered late would have its chance to put
  // up an image.
  QTest::qWait(100);
  EXPECT_FALSE(w.shown_image().has_value());
}

namespace {

class GroupedFromReviewTest : public FinalizeTest {
 protected:
  void SetUp() override {
    FinalizeTest::SetUp();
    // The tenant's name on the first page too: a repeated name of two
    // occurrences, one of them on the second page with an alias.
    FileReview& r = reviews_[0];
    // Findings and flags are copied and extended together, since a flag belongs to the finding at
    // the same index.
    std::vector<Finding> findings;
    for (const auto& f : r.findings) findings.push_back(*f);
    Finding first = located_finding(pdf_, 0, FindingType::NAME, kLeaseTenant, *r.source_version);
    first.source = "ner";
    findings.push_back(first);
    std::vector<bool> checked = r.checked;
    checked.push_back(false);
    reviews_[0] = FileReview(pdf_, findings, checked, r.source_version);
  }
  // The added finding comes after the lease's eight, numbered 0 to 7. A change in their number
  // moves this index and the literal finding_label_8 used below.
  static constexpr int kTenantOnFirstPage = 8;

  // Only a visible window counts, so one that is closed but not yet destroyed reads as gone.
  gui::GroupedReviewWindow* grouped() const {
    for (QWidget* t : QApplication::topLevelWidgets()) {
      if (auto* g = qobject_cast<gui::GroupedReviewWindow*>(t); g != nullptr && g->isVisible()) return g;
    }
    return nullptr;
  }
  // The position is relative to the card's parent, which is enough to tell the order of two cards
  // in the list. EXPECT is used because ASSERT cannot return from a function with a value.
  int card_y(int fi) const {
    QWidget* card = find<QWidget>("finding_card_" + QString::number(fi));
    EXPECT_NE(card, nullptr) << fi;
    return card != nullptr ? card->y() : -1;
  }
};

}  // namespace

TEST_F(GroupedFromReviewTest, ADecisionInTheDialogCountsOneAndSyncsTheList) {
  VisualReviewWindow& w = open();
  ASSERT_TRUE(button("grouped_review_button")->isEnabled());
  EXPECT_EQ(button("grouped_review_button")->text(), QStringLiteral("Έλεγχος επαναλαμβανόμενων ονομάτων"));
  press_button("grouped_review_button");
  gui::GroupedReviewWindow* g = grouped();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->current(), nullptr);
  QApplication::processEvents();
  // Brings each occurrence into view and has the dialog observe it before the confirm button is
  // expected to be enabled.
  for (std::size_t i : g->current()->group().indices) {
    g->card_area()->ensureWidgetVisible(
        g->findChild<QWidget*>(QStringLiteral("occurrence_card_%1").arg(i)), 0, 0);
    g->observe();
  }
  QPushButton* yes = g->findChild<QPushButton*>(QStringLiteral("occurrence_confirm_%1").arg(kTenantOnFirstPage));
  ASSERT_NE(yes, nullptr);
  ASSERT_TRUE(yes->isEnabled());
  QTest::mouseClick(yes, Qt::LeftButton);
  // Destroys widgets already scheduled for deletion, so that the lookups by name below do not meet
  // a replaced card.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(w.corrections(), 1);
  EXPECT_TRUE(flags()[kTenantOnFirstPage]);
  EXPECT_FALSE(flags()[kTenantFinding]) << "another occurrence keeps its own decision";
  EXPECT_EQ(label_text("finding_label_8"),
            QStringLiteral("Όνομα: Μαρίνα Οικονομίδου\nΕπιβεβαιωμένο εύρημα"));

  // "Review individually" closes the dialog and shows that occurrence first,
  // the list at its top.
  w.finding_frame()->verticalScrollBar()->setValue(w.finding_frame()->verticalScrollBar()->maximum());
  // The list was just scrolled to its end, so the value 0 checked below proves a real jump to the
  // top.
  g->individual(kTenantAlias);
  EXPECT_EQ(grouped(), nullptr);
  ASSERT_TRUE(settled());
  EXPECT_EQ(w.page_num(), 1);
  EXPECT_EQ(w.focused_person_index(), kTenantAlias);
  EXPECT_LT(card_y(kTenantAlias), card_y(kTenantFinding));
  EXPECT_EQ(w.finding_frame()->verticalScrollBar()->value(), 0);
  // The focus survives navigation.
  w.navigate_to(0, 0);
  ASSERT_TRUE(settled());
  w.navigate_to(0, 1);
  ASSERT_TRUE(settled());
  EXPECT_LT(card_y(kTenantAlias), card_y(kTenantFinding));
}

TEST_F(GroupedFromReviewTest, APageOutsideTheDocumentIsRefused) {
  VisualReviewWindow& w = open();
  gui_test::MessageWatch messages;
  // The lease has pages 0 and 1, so these are the nearest numbers outside on either side. Each
  // must raise its own message.
  for (int pg : {-1, 2}) {
    w.grouped_review_view_page(0, pg, std::nullopt);
  }
  ASSERT_EQ(messages.seen().size(), 2u);
  for (const auto& m : messages.seen()) {
    EXPECT_EQ(m.title, QStringLiteral("PERSON review required"));
    EXPECT_EQ(m.text, QStringLiteral("Invalid page binding. Re-analysis is required; export remains blocked."));
  }
  EXPECT_EQ(w.page_num(), 0);
  EXPECT_FALSE(w.focused_person_index().has_value());
  // A page alone: no focus, the page's own order.
  w.grouped_review_view_page(0, 1, kTenantAlias);
  ASSERT_TRUE(settled());
  // The call before set a focus on the same page, so this one has to clear it; otherwise the check
  // for no focus would prove nothing.
  w.grouped_review_view_page(0, 1, std::nullopt);
  ASSERT_TRUE(settled());
  EXPECT_FALSE(w.focused_person_index().has_value());
  EXPECT_LT(card_y(kTenantFinding), card_y(kTenantAlias));
}
