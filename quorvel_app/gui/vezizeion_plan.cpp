/*
 * Asks the user once about a whole document and, on consent, passes the snapshot to the review's
 * selection. `authorize_document` calls `confirm_document` first and touches the selection only
 * after a yes. An empty snapshot, a refusal by the user and a failed authorisation all come back
 * as 0, and only the last one shows an error box.
 */
#include "gui/vezizeion_plan.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "base/count_words.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/theme.h"
#include "gui/ui_messages.h"
#include "review/file_review.h"
#include "review/review_selection.h"

namespace quorvel::vezizeion_plan {

namespace {

// Wrapping width of both texts: 50 pixels less than the window's fixed width of 620.
constexpr int kWrap = 570;

}  // namespace

std::string question_text(std::size_t count) {
  // The genitive of "εμφάνιση".
  return "Έγκριση απόκρυψης " +
         counted(static_cast<long long>(count), count_words::REVIEW_OCCURRENCES) +
         " REVIEW σε όλο το έγγραφο;";
}

// The number stands in brackets, as in "(3)", so no word has to agree with it.
std::string action_text(std::size_t count) {
  return "Απόκρυψη όλων των REVIEW του εγγράφου (" + std::to_string(count) + ")";
}

// The accept handler writes to `accepted` by reference, so the dialog must have ended before this
// function returns.
bool confirm_document(QWidget* parent, std::size_t count) {
  bool accepted = false;
  // Held here while it is built, so that a failure leaves no window behind.
  auto owned = std::make_unique<QDialog>(parent);
  QDialog* dialog = owned.get();
  dialog->setObjectName(QStringLiteral("plan_dialog"));
  dialog->setWindowTitle(QString::fromUtf8(TITLE));
  dialog->setFixedSize(620, 410);

  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  modal_dialog::add_with_margins(column, branding::brand_header(dialog), 20, 12, 0);

  const std::string question = question_text(count);
  QLabel* asked = modal_dialog::wrapped_label(QString::fromStdString(question),
                                              QStringLiteral("plan_question"), kWrap, dialog);
  // Size 0 selects BODY_SIZE, so the question is drawn bold at 15 pixels.
  asked->setFont(theme::font(0, true));
  asked->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  modal_dialog::add_with_margins(column, asked, 24, 24, 12);

  QLabel* supporting = modal_dialog::wrapped_label(
      QString::fromUtf8(SUPPORTING_TEXT), QStringLiteral("plan_supporting_text"), kWrap, dialog);
  modal_dialog::add_with_margins(column, supporting, 24, 12, 12);

  auto* buttons = new QWidget(dialog);
  buttons->setObjectName(QStringLiteral("plan_buttons"));
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(8, 0, 8, 0);
  row->setSpacing(16);
  QPushButton* accept = modal_dialog::click_only_button(
      QStringLiteral("Απόκρυψη όλων"), QStringLiteral("plan_accept_button"), "primary", buttons);
  // This is the only place that sets the flag. Every other way of ending the dialog leaves it
  // false.
  QObject::connect(accept, &QPushButton::clicked, dialog, guarded([dialog, &accepted] {
    accepted = true;
    dialog->accept();
  }));
  row->addWidget(accept);
  QPushButton* cancel = modal_dialog::click_only_button(
      QStringLiteral("Ακύρωση"), QStringLiteral("plan_cancel_button"), "secondary", buttons);
  QObject::connect(cancel, &QPushButton::clicked, dialog, guarded(dialog, &QDialog::reject));
  row->addWidget(cancel);
  modal_dialog::add_with_margins(column, buttons, 0, 16, 16, Qt::AlignHCenter);
  column->addStretch(1);

  // Ownership passes on here, so `dialog` must not be used after this call.
  modal_dialog::run_and_destroy(owned.release());
  return accepted;
}

int authorize_document(QWidget* parent, FileReview& review, const VezizeionPlanSnapshot& snapshot) {
  if (snapshot.count() == 0) return 0;
  // The confirmation stays outside the try block, so that an error in building the window is not
  // reported as a refused authorisation.
  if (!confirm_document(parent, snapshot.count())) return 0;
  try {
    return review.selection->authorize_document_vezizeion_plan(review, snapshot);
  } catch (...) {
    // A refusal changed nothing; whatever its cause, the user sees the one
    // message below, never the error itself.
  }
  // The box is shown after the catch block has ended, so this handler's error is no longer current
  // and the log entry gets the fixed message without its trace.
  ui_messages::MessageOptions options;
  options.parent = parent;
  ui_messages::showerror(QString::fromUtf8(TITLE), QString::fromUtf8(FAILED_MESSAGE), options);
  return 0;
}

}  // namespace quorvel::vezizeion_plan
