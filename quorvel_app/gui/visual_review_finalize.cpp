// The end of the review: the finalize gate (correction coverage, then the
// person review of every document), the export confirmation with its
// explicit approval, and the confirmed ending.
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/theme.h"
#include "gui/visual_review.h"

namespace quorvel::gui {

namespace cg = correction_geometry;

namespace {

// An empty map counts as covered, because all_of over nothing is true; a single uncovered entry
// makes the answer false.
bool fully_covered(const cg::CoverageMap& coverage) {
  return std::all_of(coverage.entries().begin(), coverage.entries().end(),
                     [](const auto& entry) { return entry.second; });
}

// What differs between the two uses of the one confirmation dialog. The pointers refer to UTF-8
// string literals, so they are decoded with QString::fromUtf8 where they are shown.
struct ConfirmTexts {
  const char* title;
  QSize size;
  const char* body;
  const char* export_text;
};

constexpr ConfirmTexts kExportTexts{
    "Επιβεβαίωση εξαγωγής", {470, 290},
    "Με την ολοκλήρωση, το έγγραφο θα απαλειφθεί οριστικά.\nΕπιβεβαιώστε την εξαγωγή με τις "
    "τρέχουσες επιλογές απόκρυψης:",
    "Export →"};
constexpr ConfirmTexts kCorrectionTexts{
    "Εφαρμογή διόρθωσης", {600, 340},
    "Οι χειροκίνητες διορθώσεις θα αποθηκευτούν σε νέο προστατευμένο αρχείο και θα ελεγχθεί η "
    "ασφαλής εφαρμογή τους. Το προηγούμενο αρχείο παραμένει αμετάβλητο.",
    "Εφαρμογή διόρθωσης"};

}  // namespace

// The gates run in order and the first one that fails ends the call, so the dialog opens only when
// both pass. Nothing is confirmed here: that happens in proceed(), once the approval is ticked.
void VisualReviewWindow::on_finalize() {
  // refresh_correction_controls() both updates the controls and returns the coverage, and the
  // short circuit keeps it from running in a normal review.
  if (correction_mode() && !fully_covered(refresh_correction_controls())) {
    next_correction();
    return;
  }
  // Every document is judged, not just the shown one; the first that is refused stops the loop
  // with a single notice.
  for (std::size_t d = 0; d < reviews_.size(); ++d) {
    // The window's flags are judged; the copy shares the record's selection
    // and the stored record stays as it is.
    FileReview judged(reviews_[d]);
    judged.checked = checked_.at(static_cast<int>(d));
    // Only ReviewRequiredError is turned into the notice; another kind of exception leaves this
    // method.
    try {
      validate_person_review(judged);
    } catch (const ReviewRequiredError&) {
      show_notice(true, "Απαιτείται έλεγχος",
                  "Εγκρίνετε την απόκρυψη, επιβεβαιώστε ή απορρίψτε τα ονόματα που χρειάζονται "
                  "έλεγχο πριν την εξαγωγή.");
      return;
    }
  }
  show_confirm_dialog();
}

// Builds the dialog and returns without waiting for an answer: open() does not block, and the
// outcome arrives later through the button clicks.
void VisualReviewWindow::show_confirm_dialog() {
  const ConfirmTexts& texts = correction_mode() ? kCorrectionTexts : kExportTexts;
  auto* dialog = new QDialog(this);
  dialog->setObjectName(QStringLiteral("confirm_dialog"));
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setWindowTitle(QString::fromUtf8(texts.title));
  dialog->setWindowModality(Qt::WindowModal);
  dialog->setFixedSize(texts.size);
  branding::apply_window_branding(dialog);

  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  modal_dialog::add_with_margins(column, theme::brand_header(dialog), 20, 12, 0);
  auto* heading = new QLabel(QString::fromUtf8(texts.title), dialog);
  heading->setObjectName(QStringLiteral("confirm_heading"));
  heading->setFont(theme::font(14, true));
  heading->setAlignment(Qt::AlignCenter);
  modal_dialog::add_with_margins(column, heading, 20, 18, 8);
  QLabel* body = modal_dialog::wrapped_label(QString::fromUtf8(texts.body),
                                             QStringLiteral("confirm_body"), 430, dialog);
  body->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Wrapped at exactly its width and as tall as its lines: a layout
  // alignment would otherwise size it by a guessed width.
  body->setFixedWidth(430);
  // Measured for the same 430 the body is fixed to above; if one of these widths changes, the
  // others must follow or the last lines may be cut off.
  body->setMinimumHeight(body->heightForWidth(430));
  modal_dialog::add_with_margins(column, body, 20, 0, 10, Qt::AlignHCenter);
  auto* approval = new QCheckBox(
      QStringLiteral("Εγκρίνω την εξαγωγή με τις τρέχουσες\nεπιλογές απόκρυψης."), dialog);
  approval->setObjectName(QStringLiteral("confirm_approval"));
  modal_dialog::add_with_margins(column, approval, 20, 0, 16, Qt::AlignHCenter);

  auto* buttons = new QWidget(dialog);
  buttons->setAttribute(Qt::WA_TranslucentBackground);
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  QPushButton* cancel = modal_dialog::click_only_button(
      QStringLiteral("Ακύρωση"), QStringLiteral("confirm_cancel"), "secondary", buttons);
  QPushButton* go = modal_dialog::click_only_button(
      QString::fromUtf8(texts.export_text), QStringLiteral("confirm_export"), "primary", buttons);
  // toggled fires only on a change, so the state that matches the unticked box has to be set by
  // hand.
  theme::button_state(go, theme::ButtonState::disabled, "primary");
  row->addWidget(cancel);
  row->addWidget(go);
  column->addWidget(buttons, 0, Qt::AlignHCenter);
  column->addStretch(1);

  // Unticking the box disables the export button again. With `go` as the context object, the
  // connection ends together with the button.
  connect(approval, &QCheckBox::toggled, go, guarded([go](bool on) {
    theme::button_state(go, on ? theme::ButtonState::normal : theme::ButtonState::disabled, "primary");
  }));
  // Escape and the close box reject the dialog too: each is Cancel.
  connect(cancel, &QPushButton::clicked, dialog, guarded(dialog, &QDialog::reject));
  connect(go, &QPushButton::clicked, this, guarded([this] { proceed(); }));
  // Stored before the dialog opens, since proceed() reads the approval from it.
  confirm_dialog_ = dialog;
  dialog->open();
}

// Checks everything again at the click instead of relying on the button's state: the dialog must
// exist, its box must be ticked and, in correction mode, the coverage must still be complete.
void VisualReviewWindow::proceed() {
  QDialog* dialog = confirm_dialog_;
  if (dialog == nullptr) return;
  // Found by object name, so the string must match the one set in show_confirm_dialog(); a
  // mismatch would make every export click return silently.
  auto* approval = dialog->findChild<QCheckBox*>(QStringLiteral("confirm_approval"));
  if (approval == nullptr || !approval->isChecked()) return;
  if (correction_mode() && !fully_covered(correction_coverage())) {
    dialog->close();
    // Rebuilding the list also recomputes the coverage, so the alert rows are current before
    // next_correction() runs.
    refresh_finding_list();
    next_correction();
    return;
  }
  // Closing deletes the dialog later, not here inside its button's click.
  dialog->close();
  // Set before destroy(), so that whatever runs during the teardown already sees the review as
  // confirmed.
  confirmed_ = true;
  destroy();
}

}  // namespace quorvel::gui
