// The main window's finding list on a generated Greek document: its order,
// its check boxes and person decisions driven with the mouse, the document
// authorisation, and the write-back of the boxes into the selection.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <algorithm>
#include <memory>

#include "flow/file_review_build.h"
#include "gui/gui_test_support.h"
#include "gui/main_window_test_support.h"
#include "gui/quorvel_app.h"
#include "pdf/source_version.h"
#include "review/printed_values.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

// One drawn widget of the list at its grid place.
struct Drawn {
  int row = 0, column = 0;
  QString name;
  QString text;
  QWidget* widget = nullptr;
};

// The widgets of the list in grid order (row, then column); the holders that
// pad them are looked through.
std::vector<Drawn> drawn(QuorvelApp& w) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  auto* grid = static_cast<QGridLayout*>(w.findings_body->layout());
  std::vector<Drawn> out;
  for (int i = 0; i < grid->count(); ++i) {
    QWidget* holder = grid->itemAt(i)->widget();
    if (holder == nullptr) continue;
    int row, column, rs, cs;
    grid->getItemPosition(i, &row, &column, &rs, &cs);
    QWidget* inner = holder;
    if (holder->objectName().isEmpty()) {
      const auto kids = holder->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
      if (!kids.isEmpty()) inner = kids.front();
    }
    QString text;
    if (auto* l = qobject_cast<QLabel*>(inner)) text = l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(inner)) text = b->text();
    out.push_back({row, column, inner->objectName(), text, inner});
  }
  std::sort(out.begin(), out.end(), [](const Drawn& a, const Drawn& b) {
    return std::pair(a.row, a.column) < std::pair(b.row, b.column);
  });
  return out;
}

// A left click in a check box's indicator.
void click_box(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

class FindingList : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The panel as the detailed review shows it.
    window_->findings_frame->show();
    window_->finding_controls->show();
  }

  // The document of the list: two REVIEW names, a HIGH ΑΦΜ and an IBAN that
  // failed its check, and one unresolved structured region.
  std::shared_ptr<FileReview> document(const char* name = "μισθωτήριο.pdf") {
    const fs::path pdf = fixtures::text_runs_pdf(dir_ / name, std::vector<fixtures::TextRun>{
                                                                  {72, 700, 12, "Μαρία Παπαδοπούλου"},
                                                                  {72, 650, 12, "Γιώργος Νικολάου"},
                                                                  {72, 600, 12, "ΑΦΜ 094077783"},
                                                                  {72, 550, 12, "IBAN GR1601101250000000012300696"},
                                                              });
    const std::string v = document_version(pdf);
    Finding afm(FindingType::AFM, "094077783", 0, "regex");
    afm.bbox = BBox{100, 180, 170, 194};
    afm.source_version = v;
    Finding iban(FindingType::IBAN, "GR1601101250000000012300696", 0, "financial_label_failed_iban");
    iban.bbox = BBox{110, 230, 300, 244};
    iban.source_version = v;
    auto review = std::make_shared<FileReview>(fixtures::review_of(
        pdf,
        {fixtures::person_finding("Μαρία Παπαδοπούλου", 0, {72, 80, 200, 94}, v),
         fixtures::person_finding("Γιώργος Νικολάου", 0, {72, 130, 190, 144}, v), afm, iban},
        v, {false, false, true, false}));
    StructuredRegion region;
    region.page_number = 0;
    region.category = "MONEY_AMOUNT";
    region.region = {300, 300, 360, 314};
    region.source_version = v;
    region.reason = "unresolved_cell_evidence";
    review->findings.set_structured_regions(std::vector<StructuredRegion>{region});
    return review;
  }

  // The list drawn over `records`.
  void show_list(std::vector<std::shared_ptr<FileReview>> records) {
    window_->reviews = std::move(records);
    window_->render_findings();
  }

  QCheckBox* row(std::size_t k) { return window_->finding_vars.at(k).data(); }
  // The person buttons of the row whose box is `box`.
  QPushButton* person_button(QCheckBox* box, const char* name) {
    for (const Drawn& d : drawn(*window_)) {
      if (d.name == QLatin1String(name) && d.row == row_of(box)) return static_cast<QPushButton*>(d.widget);
    }
    ADD_FAILURE() << "no " << name;
    return nullptr;
  }
  int row_of(QWidget* w) {
    for (const Drawn& d : drawn(*window_)) {
      if (d.widget == w) return d.row;
    }
    return -1;
  }
};

const char* const kUnresolved = " — Χρειάζεται έλεγχο";
const char* const kConfirmed = " — Επιβεβαιωμένο για απόκρυψη";
const char* const kDismissed = " — Απορρίφθηκε — χωρίς απόκρυψη";
const char* const kAuthorized = " — Εγκεκριμένο για απόκρυψη — παραμένει REVIEW";

}  // namespace

TEST_F(FindingList, OrderOfHeadingAuthorisationRegionWarningAndRows) {
  auto review = document();
  show_list({review});
  const std::vector<Drawn> list = drawn(*window_);
  std::vector<std::tuple<int, int, QString, QString>> got;
  for (const Drawn& d : list) got.emplace_back(d.row, d.column, d.name, d.text);
  const std::vector<std::tuple<int, int, QString, QString>> want = {
      {0, 0, "finding_heading", u("μισθωτήριο.pdf")},
      {1, 0, "authorize_review_btn", u("Απόκρυψη όλων των REVIEW του εγγράφου (2)")},
      {2, 0, "structured_region_warning",
       u("MANUAL REVIEW REQUIRED — 1 unresolved structured region(s).")},
      {3, 0, "finding_row",
       QString::fromStdString(format_finding_label(*review->findings[0])) + u(kUnresolved)},
      {3, 1, "confirm_person_btn", u("Επιβεβαίωση ευρήματος")},
      {3, 2, "dismiss_person_btn", u("Απόρριψη ευρήματος")},
      {4, 0, "finding_row",
       QString::fromStdString(format_finding_label(*review->findings[1])) + u(kUnresolved)},
      {4, 1, "confirm_person_btn", u("Επιβεβαίωση ευρήματος")},
      {4, 2, "dismiss_person_btn", u("Απόρριψη ευρήματος")},
      {5, 0, "finding_row", QString::fromStdString(format_finding_label(*review->findings[2]))},
      {6, 0, "finding_row", QString::fromStdString(format_finding_label(*review->findings[3]))},
  };
  EXPECT_EQ(got, want);
  // The boxes show the check states, and the bindings follow the boxes.
  ASSERT_EQ(window_->finding_vars.size(), 4u);
  ASSERT_TRUE(window_->finding_bindings.has_value());
  ASSERT_EQ(window_->finding_bindings->size(), 4u);
  const std::vector<bool> checks = {false, false, true, false};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(row(k)->isChecked(), checks[k]) << k;
    const auto& b = (*window_->finding_bindings)[k];
    EXPECT_EQ(b.review, review);
    EXPECT_EQ(b.finding, review->findings[k]);
    EXPECT_EQ(b.variable.data(), row(k));
    EXPECT_EQ(b.revision, 0);
    EXPECT_TRUE(b.variable->isEnabled());
  }
  // The found IBAN names its failed check in its row.
  EXPECT_TRUE(row(3)->text().contains(u("Χρειάζεται οπτική επιβεβαίωση")));
  auto* heading = static_cast<QLabel*>(list[0].widget);
  EXPECT_TRUE(heading->font().bold());
  // The expert layout: the explanation hidden, the list in view.
  window_->simple_frame->hide();
  window_->resize(1160, 900);
  QCoreApplication::processEvents();
  window_->content->ensureWidgetVisible(window_->findings_frame);
  screenshot(window_.get(), QStringLiteral("main_window_finding_list"));
  // Every button of the list is drawn at least as wide as its text needs.
  for (QPushButton* b : window_->findings_body->findChildren<QPushButton*>()) {
    EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
  }
}

TEST_F(FindingList, ATickOfAnOrdinaryBoxIsRecordedWithoutARebuild) {
  auto review = document();
  show_list({review});
  QCheckBox* afm = row(2);
  click_box(afm);
  EXPECT_FALSE(afm->isChecked());
  EXPECT_FALSE(review->checked[2]);
  EXPECT_EQ(row(2), afm) << "the list was drawn again";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(window_->finding_vars[2].isNull());
  // The choice is the selection's: a rebuild draws it as it was recorded.
  window_->render_findings();
  EXPECT_FALSE(row(2)->isChecked());
}

TEST_F(FindingList, ATickOfAPersonBoxRebuildsAndLeavesItUnresolved) {
  auto review = document();
  show_list({review});
  QPointer<QCheckBox> before = row(0);
  click_box(before);
  EXPECT_TRUE(review->checked[0]);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(before.isNull()) << "the old row is deleted";
  ASSERT_FALSE(window_->finding_vars[0].isNull());
  EXPECT_TRUE(row(0)->isChecked());
  EXPECT_TRUE(row(0)->text().endsWith(u(kUnresolved)));
  EXPECT_EQ(review->selection->person_state(*review, *review->findings[0]), PersonState::UNRESOLVED);
}

TEST_F(FindingList, DecisionsSurviveTheBulkUntickAndTheLastButtonWins) {
  auto review = document();
  show_list({review});
  QTest::mouseClick(person_button(row(0), "confirm_person_btn"), Qt::LeftButton);
  QTest::mouseClick(person_button(row(1), "dismiss_person_btn"), Qt::LeftButton);
  EXPECT_EQ(review->checked, (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(row(0)->text().endsWith(u(kConfirmed)));
  EXPECT_TRUE(row(1)->text().endsWith(u(kDismissed)));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(window_->findings_body->findChildren<QPushButton*>(QStringLiteral("authorize_review_btn"))
                .size(),
            0)
      << "no open occurrence is left";

  QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("finding_check_none")),
                    Qt::LeftButton);
  EXPECT_EQ(review->checked, (std::vector<bool>(4, false)));
  for (std::size_t k = 0; k < 4; ++k) EXPECT_FALSE(row(k)->isChecked()) << k;
  EXPECT_TRUE(row(0)->text().endsWith(u(kConfirmed)));

  // A later confirm of the dismissed one ticks it again.
  QTest::mouseClick(person_button(row(1), "confirm_person_btn"), Qt::LeftButton);
  EXPECT_TRUE(review->checked[1]);
  EXPECT_TRUE(row(1)->text().endsWith(u(kConfirmed)));
  QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral("finding_check_all")),
                    Qt::LeftButton);
  EXPECT_EQ(review->checked, (std::vector<bool>(4, true)));
}

TEST_F(FindingList, DocumentAuthorisationAskedAcceptedAndDeclined) {
  struct Case {
    const char* what;
    const char* button;
    bool authorized;
  };
  const Case cases[] = {
      {"accepted", "plan_accept_button", true},
      {"declined", "plan_cancel_button", false},
  };
  for (const Case& c : cases) {
    auto review = document(c.what);
    show_list({review});
    auto asked = when_shown(named("plan_dialog"), [&c](QWidget* d) {
      d->findChild<QPushButton*>(QLatin1String(c.button))->click();
    });
    QTest::mouseClick(window_->findings_body->findChild<QPushButton*>(
                          QStringLiteral("authorize_review_btn")),
                      Qt::LeftButton);
    EXPECT_TRUE(*asked) << c.what;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const bool button_left =
        window_->findings_body->findChild<QPushButton*>(QStringLiteral("authorize_review_btn")) !=
        nullptr;
    EXPECT_EQ(button_left, !c.authorized) << c.what;
    for (std::size_t k = 0; k < 2; ++k) {
      EXPECT_EQ(review->checked[k], c.authorized) << c.what << " " << k;
      EXPECT_EQ(row(k)->isChecked(), c.authorized) << c.what << " " << k;
      EXPECT_TRUE(row(k)->text().endsWith(u(c.authorized ? kAuthorized : kUnresolved)))
          << c.what << " " << k;
    }
  }
}

TEST_F(FindingList, AuthorisationOfARecordNoLongerOnShowAsksNothing) {
  auto review = document();
  show_list({review});
  QPushButton* authorize =
      window_->findings_body->findChild<QPushButton*>(QStringLiteral("authorize_review_btn"));
  ASSERT_NE(authorize, nullptr);
  // The same document analysed again: an equal record, but another one.
  auto again = std::make_shared<FileReview>(*review);
  window_->reviews = {again};
  EveryShown dialogs([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                     [](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
  QTest::mouseClick(authorize, Qt::LeftButton);
  QTest::qWait(20);
  EXPECT_EQ(dialogs.count(), 0);
  EXPECT_EQ(review->selection->person_authorizations.size(), 0u);
  // The list was drawn again, from the new record.
  ASSERT_TRUE(window_->finding_bindings.has_value());
  EXPECT_EQ(window_->finding_bindings->front().review, again);
}

TEST_F(FindingList, WriteBackFollowsTheOccurrenceAndYieldsToANewerChoice) {
  // The list was drawn, then the record's list was reordered (as a merge
  // may), and the first box changed without its click being recorded.
  {
    auto review = document("reordered.pdf");
    show_list({review});
    const SharedFinding afm = review->findings[2];
    row(2)->setChecked(false);
    std::reverse(review->findings.begin(), review->findings.end());
    std::vector<bool> reversed(review->checked.rbegin(), review->checked.rend());
    review->checked = reversed;
    window_->sync_checked_state_into_reviews();
    ASSERT_EQ(review->findings[1], afm);
    EXPECT_FALSE(review->checked[1]) << "the value went to the same occurrence";
    EXPECT_EQ(review->checked, (std::vector<bool>{false, false, false, false}));
  }
  // A newer choice for the occurrence wins over the box.
  {
    auto review = document("newer.pdf");
    show_list({review});
    row(3)->setChecked(true);
    review->selection->choose(*review, *review->findings[3], false);
    window_->sync_checked_state_into_reviews();
    EXPECT_FALSE(review->checked[3]);
    // Without the newer choice the box is written back.
    window_->render_findings();
    row(3)->setChecked(true);
    window_->sync_checked_state_into_reviews();
    EXPECT_TRUE(review->checked[3]);
  }
}

TEST_F(FindingList, WriteBackBeforeTheFirstRebuildStillAppliesTheSelection) {
  auto review = document();
  window_->reviews = {review};
  ASSERT_FALSE(window_->finding_bindings.has_value());
  auto selection = selection_for(window_->finding_selection);
  selection->choose_all(true);
  window_->sync_checked_state_into_reviews();
  EXPECT_EQ(review->checked, (std::vector<bool>(4, true)));
  EXPECT_EQ(review->selection, selection);
  EXPECT_FALSE(window_->finding_bindings.has_value());
}

TEST_F(FindingList, NothingFoundIsSaidOnlyWhenNothingIsDrawn) {
  auto empty_doc = [this](const char* name, int regions) {
    auto r = document(name);
    r->findings.clear();
    r->checked.clear();
    std::vector<StructuredRegion> list;
    for (int i = 0; i < regions; ++i) {
      StructuredRegion g;
      g.page_number = i;
      g.category = "MONEY_AMOUNT";
      g.source_version = *r->source_version;
      list.push_back(g);
    }
    r->findings.set_structured_regions(list);
    return r;
  };
  struct Case {
    const char* what;
    std::vector<std::shared_ptr<FileReview>> records;
    std::vector<QString> names;
  };
  const Case cases[] = {
      {"no documents", {}, {"no_findings_label"}},
      {"nothing found", {empty_doc("a.pdf", 0), empty_doc("b.pdf", 0)}, {"no_findings_label"}},
      {"two regions", {empty_doc("c.pdf", 0), empty_doc("d.pdf", 2)},
       {"finding_heading", "structured_region_warning"}},
  };
  for (const Case& c : cases) {
    show_list(c.records);
    std::vector<QString> names;
    for (const Drawn& d : drawn(*window_)) names.push_back(d.name);
    EXPECT_EQ(names, c.names) << c.what;
    if (c.names.front() == QLatin1String("no_findings_label")) {
      EXPECT_EQ(drawn(*window_).front().text, u("Δεν εντοπίστηκαν δεδομένα.")) << c.what;
    } else {
      EXPECT_EQ(drawn(*window_)[1].text,
                u("MANUAL REVIEW REQUIRED — 2 unresolved structured region(s)."));
    }
    EXPECT_TRUE(window_->finding_vars.empty()) << c.what;
  }
}

// A statement's account holder found as a person and as a company, and its
// holder's birth date found as a date and as a birth date, each at one
// place; a street name read as a name inside the ticked address.
class OneRowPerValue : public FindingList {
 protected:
  std::shared_ptr<FileReview> statement() {
    const fs::path pdf =
        fixtures::text_runs_pdf(dir_ / "κίνηση.pdf", std::vector<fixtures::TextRun>{
                                                         {72, 700, 12, "Ευάγγελος Κορωνάκης"},
                                                         {72, 650, 12, "14/06/1979"},
                                                         {72, 600, 12, "Κορίνθου 153"},
                                                     });
    const std::string v = document_version(pdf);
    const BBox holder{72, 80, 210, 94};
    const BBox date_box{72, 130, 140, 144};
    const auto located = [&](FindingType type, const char* text, BBox box, const char* source) {
      Finding f(type, text, 0, source);
      f.bbox = box;
      f.source_version = v;
      return f;
    };
    const Finding street_name = [&] {
      Finding f = fixtures::person_finding("Κορίνθου", 0, {73, 180, 130, 193}, v);
      return f;
    }();
    return std::make_shared<FileReview>(fixtures::review_of(
        pdf,
        {located(FindingType::DATE, "14/06/1979", date_box, "regex"),
         fixtures::person_finding("Ευάγγελος Κορωνάκης", 0, holder, v),
         fixtures::person_finding("ΕΥΑΓΓΕΛΟΣ  ΚΟΡΩΝΑΚΗΣ", 0, BBox{72.5, 80.5, 209, 94}, v,
                                  FindingType::COMPANY_NAME),
         located(FindingType::BIRTH_DATE, "14/06/1979.", BBox{72, 130.5, 143, 144}, "regex"),
         located(FindingType::ADDRESS, "Κορίνθου 153", BBox{72, 180, 160, 194}, "regex"),
         street_name},
        v, {true, false, false, true, true, false}));
  }
  std::vector<QString> row_texts() {
    std::vector<QString> out;
    for (const QPointer<QCheckBox>& b : window_->finding_vars) out.push_back(b->text());
    return out;
  }
};

TEST_F(OneRowPerValue, TheFindingsOfAValueAtItsPlaceAreOneRowAndOneChoice) {
  auto review = statement();
  show_list({review});
  // The date and the birth date one row, the person and the company one
  // row (with the person's buttons), the address and the name in it two.
  ASSERT_EQ(window_->finding_vars.size(), 4u);
  EXPECT_TRUE(row(0)->text().contains(QStringLiteral("14/06/1979")));
  EXPECT_TRUE(row(1)->text().contains(QStringLiteral("Ευάγγελος Κορωνάκης")));
  EXPECT_NE(person_button(row(1), "dismiss_person_btn"), nullptr);

  // Unticking the date reaches the birth date; ticking it again, both.
  for (const bool value : {false, true}) {
    click_box(row(0));
    EXPECT_EQ(review->checked[0], value);
    EXPECT_EQ(review->checked[3], value) << "the birth date at the date's place";
  }

  // Dismissing the holder dismisses the company finding of that name.
  QTest::mouseClick(person_button(row(1), "dismiss_person_btn"), Qt::LeftButton);
  for (const std::size_t i : {1u, 2u}) {
    EXPECT_EQ(review->selection->person_state(*review, *review->findings[i]),
              PersonState::DISMISSED)
        << i;
    EXPECT_FALSE(review->checked[i]) << i;
  }
  // Confirming it again confirms both.
  window_->render_findings();
  QTest::mouseClick(person_button(row(1), "confirm_person_btn"), Qt::LeftButton);
  for (const std::size_t i : {1u, 2u}) {
    EXPECT_EQ(review->selection->person_state(*review, *review->findings[i]),
              PersonState::CONFIRMED)
        << i;
    EXPECT_TRUE(review->checked[i]) << i;
  }
  EXPECT_TRUE(review->checked[0]) << "another value keeps its choice";
}

TEST_F(OneRowPerValue, AnUntickedValueInsideATickedOneIsSaidToStayPainted) {
  auto review = statement();
  show_list({review});
  ASSERT_EQ(window_->finding_vars.size(), 4u);
  const QString note = QString::fromStdString(painted_within_note(*review->findings[4]));
  EXPECT_TRUE(note.contains(QStringLiteral("Κορίνθου 153")));
  // The street name (unticked) stands inside the ticked address.
  EXPECT_TRUE(row(3)->text().endsWith(note)) << row(3)->text().toStdString();
  EXPECT_FALSE(row(2)->text().contains(note)) << "the address holds no larger value";
  // The address unticked: nothing paints the name, and the list says no more.
  click_box(row(2));
  ASSERT_FALSE(review->checked[4]);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QString& text : row_texts()) EXPECT_FALSE(text.contains(note)) << text.toStdString();
  // Ticked again, the note is back.
  click_box(row(2));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(row(3)->text().endsWith(note));
}
