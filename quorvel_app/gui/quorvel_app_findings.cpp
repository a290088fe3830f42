// The finding list: a drawing of every document's check states, derived
// from the window's one review selection. Each gesture is recorded in the
// selection at once and the documents' states derived again; a box holds
// nothing of its own beyond the moment it was drawn, and is written back
// only while the selection has no newer choice for its occurrence.
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "flow/file_review_build.h"
#include "gui/guarded.h"
#include "gui/quorvel_app.h"
#include "gui/quorvel_app_parts.h"
#include "gui/theme.h"
#include "gui/vezizeion_plan.h"
#include "review/printed_values.h"

namespace quorvel {

using main_window::u;
using main_window::padded;

namespace {

QString from(const std::string& text) { return QString::fromStdString(text); }

// A lower bound in pixels; a button whose text needs more grows beyond it.
constexpr int kPersonButtonWidth = 140;

QLabel* plain_label(QWidget* parent, const QString& text) {
  auto* label = new QLabel(text, parent);
  // File names and found text never render as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// Rebuilds the whole list from the selection, so any box state not yet recorded there is lost. The
// handlers that act on a person or a plan therefore sync first and call this last.
void QuorvelApp::render_findings() {
  const std::shared_ptr<ReviewSelection> selection = selection_for(finding_selection);
  // The cast is unchecked, so the body must have been given a grid layout beforehand.
  auto* grid = static_cast<QGridLayout*>(findings_body->layout());
  // Rows may be deleted from inside their own click, so they go later; they
  // leave the grid and the screen now.
  while (QLayoutItem* item = grid->takeAt(0)) {
    // An item may hold no widget. takeAt passes the item itself to the caller, so it is deleted
    // here in either case.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  // Emptied at once, because the old boxes still exist until their deferred deletion and their
  // pointers would not yet be null.
  finding_vars.clear();
  // Starts a new, empty list and also marks that a drawing exists, which
  // sync_checked_state_into_reviews tests.
  finding_bindings.emplace();
  int row = 0;

  for (const std::shared_ptr<FileReview>& review : reviews) {
    // Comes first for each document, since the ticks, labels and notes below are all read from the
    // states it derives.
    selection->apply(*review);
    const std::size_t regions = review->findings.structured_regions().size();
    // Unresolved regions alone are enough for a heading, because their warning must be seen even
    // without findings.
    if (review->findings.empty() && regions == 0) continue;

    auto* heading = plain_label(findings_body, QString::fromStdString(review->path.filename().string()));
    heading->setObjectName(QStringLiteral("finding_heading"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    grid->addWidget(padded(findings_body, heading, 0, 8, 0, 2), row++, 0, Qt::AlignLeft);

    // The same snapshot supplies the number on the button and travels in its click, so a click
    // authorises what was counted at drawing and not a plan computed later.
    const VezizeionPlanSnapshot snapshot = selection->document_vezizeion_plan_snapshot(*review);
    if (snapshot.count() != 0) {
      auto* authorize =
          new QPushButton(from(vezizeion_plan::action_text(snapshot.count())), findings_body);
      authorize->setObjectName(QStringLiteral("authorize_review_btn"));
      connect(authorize, &QPushButton::clicked, this,
              guarded([this, review, snapshot] { authorize_review_candidates(review, snapshot); }));
      grid->addWidget(padded(findings_body, authorize, 12, 4, 12, 4), row++, 0, Qt::AlignLeft);
    }

    if (regions != 0) {
      auto* warning = plain_label(findings_body, QStringLiteral("MANUAL REVIEW REQUIRED — %1 "
                                                                "unresolved structured region(s).")
                                                     .arg(regions));
      warning->setObjectName(QStringLiteral("structured_region_warning"));
      theme::set_text_color(warning, theme::WARNING);
      grid->addWidget(padded(findings_body, warning, 12, 0, 12, 0), row++, 0, Qt::AlignLeft);
    }

    // Bounded by the shorter list, so that neither is read past its end.
    const std::size_t n = std::min(review->findings.size(), review->checked.size());
    for (std::size_t i = 0; i < n; ++i) {
      // One row per printed value: its other findings at its place follow
      // the row's choices.
      if (printed_value_lead(*review, i) != i) continue;
      const SharedFinding finding = review->findings[i];
      const bool person = requires_person_review(*finding);
      std::string text = format_finding_label(*finding);
      if (person) {
        text += " — ";
        text += person_review_label(selection->person_state(*review, *finding));
      }
      // Only an unticked finding gets this note: it tells the user that the text is covered all
      // the same, by the finding that holds it.
      if (!review->checked[i]) {
        if (const auto holder = painted_within(*review, review->checked, i)) {
          text += " — " + painted_within_note(*review->findings[*holder]);
        }
      }
      // Found text keeps its own "&".
      auto* box = new QCheckBox(theme::button_label(from(text)), findings_body);
      box->setObjectName(QStringLiteral("finding_row"));
      box->setChecked(review->checked[i]);
      // Turns null when the box is deleted, which the click handler and the sync both test before
      // reading it.
      const QPointer<QCheckBox> variable(box);
      // Qt emits clicked for the user's action but not for setChecked, so drawing the list or
      // ticking all boxes from code does not come back through this handler.
      connect(box, &QCheckBox::clicked, this, guarded([this, review, finding, variable] {
                on_finding_selection(review, finding, variable);
              }));
      // The row number is not advanced yet: the two person buttons go into columns 1 and 2 of this
      // same row, and the step follows after them.
      grid->addWidget(padded(findings_body, box, 12, 2, 12, 2), row, 0, Qt::AlignLeft);
      finding_vars.push_back(variable);
      // Stores the selection's version of this finding at drawing time. A later choice changes the
      // version, and the sync then ignores this box.
      finding_bindings->push_back(
          FindingBinding{review, finding, variable, selection->version(*review, *finding)});

      if (person) {
        auto* confirm = new QPushButton(u("Επιβεβαίωση ευρήματος"), findings_body);
        confirm->setObjectName(QStringLiteral("confirm_person_btn"));
        auto* dismiss = new QPushButton(u("Απόρριψη ευρήματος"), findings_body);
        dismiss->setObjectName(QStringLiteral("dismiss_person_btn"));
        for (QPushButton* b : {confirm, dismiss}) {
          theme::set_button_role(b, "secondary");
          // At least this wide, and wide enough for the text at the theme's
          // font.
          b->setMinimumWidth(std::max(kPersonButtonWidth, b->sizeHint().width()));
        }
        connect(confirm, &QPushButton::clicked, this,
                guarded([this, review, finding] { confirm_person(review, finding); }));
        connect(dismiss, &QPushButton::clicked, this,
                guarded([this, review, finding] { dismiss_person(review, finding); }));
        grid->addWidget(padded(findings_body, confirm, 8, 0, 8, 0), row, 1);
        grid->addWidget(padded(findings_body, dismiss, 8, 0, 8, 0), row, 2);
      }
      ++row;
    }
  }

  // A document with only structured regions has already advanced `row`, so the text for an empty
  // result does not appear beside its warning.
  if (finding_vars.empty() && row == 0) {
    auto* none = plain_label(findings_body, u("Δεν εντοπίστηκαν δεδομένα."));
    none->setObjectName(QStringLiteral("no_findings_label"));
    grid->addWidget(none, 0, 0, Qt::AlignLeft);
  }
}

// The choice goes to the selection first and the records follow from it. The boxes are set too,
// although the redraw replaces them with new ones carrying current versions.
void QuorvelApp::set_all_finding_checks(bool value) {
  const std::shared_ptr<ReviewSelection> selection = selection_for(finding_selection);
  selection->choose_all(value);
  for (const std::shared_ptr<FileReview>& review : reviews) selection->apply(*review);
  for (const QPointer<QCheckBox>& box : finding_vars) {
    if (box != nullptr) box->setChecked(value);
  }
  render_findings();
}

void QuorvelApp::on_finding_selection(const std::shared_ptr<FileReview>& review,
                                      const SharedFinding& finding,
                                      const QPointer<QCheckBox>& variable) {
  if (variable == nullptr) return;
  const std::shared_ptr<ReviewSelection> selection = selection_for(finding_selection);
  // Lists, for each finding, whether it is unticked yet lies within a painted one. If a tick gives
  // an unticked second finding such a holder, the list goes from {false, false} to {false, true},
  // and the note on that other row has to be drawn.
  const auto notes = [&] {
    std::vector<bool> held;
    for (std::size_t i = 0; i < review->findings.size() && i < review->checked.size(); ++i) {
      held.push_back(!review->checked[i] && painted_within(*review, review->checked, i));
    }
    return held;
  };
  // Has to be taken before the choice, because apply changes the check states that it reads.
  const std::vector<bool> before = notes();
  selection->choose(*review, *finding, variable->isChecked());
  selection->apply(*review);
  // A person's row shows its state in the label, so it is redrawn after every click. For other
  // findings the list is rebuilt only when a note changed.
  if (requires_person_review(*finding) || notes() != before) render_findings();
}

void QuorvelApp::confirm_person(const std::shared_ptr<FileReview>& review,
                                const SharedFinding& finding) {
  // Writes the other boxes back before the redraw below replaces them.
  sync_checked_state_into_reviews();
  selection_for(finding_selection)->resolve_person(*review, *finding, PersonState::CONFIRMED);
  render_findings();
}

void QuorvelApp::dismiss_person(const std::shared_ptr<FileReview>& review,
                                const SharedFinding& finding) {
  // The same order as in confirm_person: sync, resolve, redraw; only the recorded state differs.
  sync_checked_state_into_reviews();
  selection_for(finding_selection)->resolve_person(*review, *finding, PersonState::DISMISSED);
  render_findings();
}

void QuorvelApp::authorize_review_candidates(const std::shared_ptr<FileReview>& review,
                                             const VezizeionPlanSnapshot& snapshot) {
  sync_checked_state_into_reviews();
  // The closure keeps its record alive, so a click could still refer to a document no longer in
  // the list; such a record is not authorised, and the list is only redrawn.
  if (std::find(reviews.begin(), reviews.end(), review) != reviews.end()) {
    vezizeion_plan::authorize_document(this, *review, snapshot);
  }
  render_findings();
}

// Brings boxes, selection and records into agreement; the export and the review call it before
// they read check states. Before the first drawing there are no bindings, and only the last step
// runs.
void QuorvelApp::sync_checked_state_into_reviews() {
  const std::shared_ptr<ReviewSelection> selection = selection_for(finding_selection);
  if (finding_bindings.has_value()) {
    for (const FindingBinding& binding : *finding_bindings) {
      if (binding.variable == nullptr) continue;
      FileReview& review = *binding.review;
      // The selection has a different version than the one drawn, so the box is out of date and
      // must not overwrite the choice made since.
      if (selection->version(review, *binding.finding) != binding.revision) continue;
      const SelectionKeyEqual equal;
      // The finding is looked up by its key and not by the position it had when drawn, so the
      // binding stays usable if the list's order has changed.
      const SelectionKey key = ReviewSelection::key(review, *binding.finding);
      const std::size_t n = std::min(review.findings.size(), review.checked.size());
      for (std::size_t i = 0; i < n; ++i) {
        if (!equal(ReviewSelection::key(review, *review.findings[i]), key)) continue;
        const bool value = binding.variable->isChecked();
        // Only a real difference is recorded. Choosing the same value again for each box would
        // turn mere display into choices.
        if (value != review.checked[i]) selection->choose(review, *review.findings[i], value);
        // The first finding with this key decides; others with an equal key are left to the apply
        // step below.
        break;
      }
    }
  }
  // Covers every document, including those without a box, since a choice recorded above may reach
  // findings that have no row of their own.
  for (const std::shared_ptr<FileReview>& review : reviews) selection->apply(*review);
}

}  // namespace quorvel
