/*
 * Asks whether an exported file should be scanned again and hands the answer on. The constructor
 * builds the window and shows it at once; both buttons and the close box then lead to
 * close_window(), which emits answered(), finishes the dialog and schedules its deletion. result_
 * carries the answer, so it has to be set before close_window() is called, and closing_ keeps a
 * second close from answering again.
 */
#include "gui/residual_scan_prompt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"

namespace quorvel {

QString ResidualScanPromptDialog::message(int page_count) {
  return QString::fromUtf8(
             "Το πρόγραμμα μπορεί να ελέγξει το τελικό αρχείο σαρώνοντάς το ξανά (OCR), για να "
             "επιβεβαιώσει ότι κανένα ευαίσθητο στοιχείο δεν παρέμεινε ορατό μετά την "
             "απαλοιφή.\n\nΤο έγγραφό σας έχει ") +
         QString::number(page_count) +
         QString::fromUtf8(
             " σελίδες — η επαλήθευση θα διαρκέσει αρκετά επιπλέον λεπτά, επειδή απαιτεί "
             "δεύτερη πλήρη σάρωση του εγγράφου.\n\nΤο αρχείο έχει ήδη δημιουργηθεί. Η "
             "πρόσθετη επαλήθευση δεν έχει ακόμη εκτελεστεί.");
}

ResidualScanPromptDialog::ResidualScanPromptDialog(QWidget* parent, int page_count)
    : QDialog(parent) {
  setObjectName(QStringLiteral("residual_scan_prompt"));
  setWindowTitle(QString::fromUtf8(RESIDUAL_SCAN_PROMPT_TITLE));
  setFixedSize(480, 360);
  // Has to come before show(): Qt does not apply a changed modality to a window that is already
  // visible.
  setWindowModality(Qt::ApplicationModal);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  modal_dialog::add_with_margins(column, branding::brand_header(this), 20, 12, 0);
  modal_dialog::add_wrapped_at_left(
      column,
      modal_dialog::wrapped_label(message(page_count), QStringLiteral("residual_scan_text"), 440,
                                  this),
      20, 20, 16);

  auto* skip = modal_dialog::click_only_button(QString::fromUtf8("Παράλειψη"),
                                               QStringLiteral("skip_scan_button"), "secondary",
                                               this);
  // The widths are the least a button takes: a longer text widens it.
  skip->setMinimumWidth(140);
  auto* run = modal_dialog::click_only_button(QString::fromUtf8("Επαλήθευση αρχείου"),
                                              QStringLiteral("run_scan_button"), "primary", this);
  run->setMinimumWidth(160);
  connect(skip, &QPushButton::clicked, this, guarded(this, &ResidualScanPromptDialog::on_skip));
  connect(run, &QPushButton::clicked, this, guarded(this, &ResidualScanPromptDialog::on_run_scan));
  auto* buttons = new QHBoxLayout();
  buttons->setContentsMargins(0, 0, 0, 16);
  buttons->setSpacing(8);
  buttons->addStretch(1);
  buttons->addWidget(skip);
  buttons->addWidget(run);
  buttons->addStretch(1);
  column->addLayout(buttons);
  column->addStretch(1);

  // show() does not block, so the caller gets the object back with the question still open and can
  // connect to answered() then.
  show();
}

void ResidualScanPromptDialog::on_run_scan() {
  result_ = true;
  close_window();
}

void ResidualScanPromptDialog::on_skip() {
  result_ = false;
  close_window();
}

// Hiding the window ends its modality; the object goes once the event loop
// comes back to it.
void ResidualScanPromptDialog::close_window() {
  if (closing_) return;
  // Set before the signal and done() below, so a close event that either of them sets off finds
  // the flag and does not answer twice.
  closing_ = true;
  emit answered(result_);
  done(result_ ? QDialog::Accepted : QDialog::Rejected);
  deleteLater();
}

void ResidualScanPromptDialog::closeEvent(QCloseEvent* event) {
  // While closing_ is unset the user closed the window itself, which counts as a yes. QDialog's
  // own handler is not called.
  if (!closing_) on_run_scan();
  event->accept();
}

// QDialog closes on Escape and presses a default button on Return; this
// window binds no key.
void ResidualScanPromptDialog::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      event->accept();
      return;
    default:
      // Calls past QDialog to QWidget, so QDialog's handling of cancel and default keys stays out
      // of play for the other keys too.
      QWidget::keyPressEvent(event);
  }
}

}  // namespace quorvel
