/*
 * Asks how to export, with one card for each entry of a fixed table, and returns the mode of the
 * card pressed. The card's button stores its mode in a local variable and accepts the dialog.
 * Cancel only rejects it, so the variable stays empty and the caller gets nothing. The dialog is
 * built completely before it runs, and the answer is read after it is gone.
 */
#include "gui/export_mode_dialog.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "export/export_mode.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/theme.h"

namespace quorvel::export_mode {

namespace {

struct Card {
  const char* mode;
  const char* title;
  const char* description;
};

// The table's order is the order on screen. A new entry gets its card, object names and button
// from the loop in choose_export_mode without further code.
const Card kCards[] = {
    {QUICK, "Γρήγορη εξαγωγή",
     "Εξαγωγή χωρίς την πρόσθετη επαλήθευση αρχείου.\n"
     "Η ανάλυση και οι βασικοί έλεγχοι εφαρμογής των αποκρύψεων παραμένουν ενεργοί."},
    {FULL, "Εξαγωγή με επαλήθευση αρχείου",
     "Μετά την εξαγωγή, το QUORVEL επαληθεύει το αρχείο για πιθανά υπολειπόμενα στοιχεία. "
     "Η διαδικασία διαρκεί περισσότερο."},
};

constexpr int kDescriptionWrap = 550;

}  // namespace

std::optional<std::string> choose_export_mode(QWidget* parent) {
  std::optional<std::string> choice;
  // Held here while it is built, so that a failure leaves no window behind.
  auto owned = std::make_unique<QDialog>(parent);
  QDialog* dialog = owned.get();
  dialog->setObjectName(QStringLiteral("export_mode_dialog"));
  dialog->setWindowTitle(QString::fromUtf8(DIALOG_TITLE));
  dialog->resize(650, 490);
  dialog->setMinimumSize(610, 470);

  auto* column = new QVBoxLayout(dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  modal_dialog::add_with_margins(column, branding::brand_header(dialog), 24, 12, 0);

  auto* heading = new QLabel(QString::fromUtf8(DIALOG_TITLE), dialog);
  heading->setObjectName(QStringLiteral("mode_heading"));
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(theme::font(21, true));
  modal_dialog::add_with_margins(column, heading, 24, 20, 12, Qt::AlignLeft);

  for (const Card& card : kCards) {
    // A copy as std::string, so that the test against QUICK below compares text, not addresses,
    // and the click handler can keep its own copy.
    const std::string mode = card.mode;
    const QString name = QString::fromLatin1(card.mode);
    auto* frame = new QFrame(dialog);
    // The mode starts the object name of each widget in the card, which keeps the names of the two
    // cards apart.
    frame->setObjectName(name + QStringLiteral("_card"));
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);

    auto* button = modal_dialog::click_only_button(QString::fromUtf8(card.title),
                                                   name + QStringLiteral("_button"),
                                                   mode == QUICK ? "primary" : "secondary", frame);
    button->setFixedHeight(38);
    button->setProperty("exportMode", name);
    // `choice` is captured by reference, which holds because this function does not return before
    // the dialog is gone. `mode` is captured by value, since the loop variable ends with each
    // pass. The choice is stored before accept() ends the dialog.
    QObject::connect(button, &QPushButton::clicked, dialog, guarded([dialog, &choice, mode] {
      choice = mode;
      dialog->accept();
    }));
    modal_dialog::add_with_margins(inside, button, 16, 12, 8);

    auto* description =
        modal_dialog::wrapped_label(QString::fromUtf8(card.description),
                                    name + QStringLiteral("_description"), kDescriptionWrap, frame);
    description->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
    modal_dialog::add_wrapped_at_left(inside, description, 16, 0, 12);

    modal_dialog::add_with_margins(column, frame, 24, 0, 12);
  }

  auto* cancel = modal_dialog::click_only_button(
      QStringLiteral("Ακύρωση"), QStringLiteral("mode_cancel_button"), "secondary", dialog);
  // Leaves `choice` untouched, so cancelling returns an empty optional.
  QObject::connect(cancel, &QPushButton::clicked, dialog, guarded(dialog, &QDialog::reject));
  modal_dialog::add_with_margins(column, cancel, 24, 0, 16, Qt::AlignRight);
  column->addStretch(1);

  // release() hands the finished dialog over. `dialog` and `owned` must not be used after this
  // call.
  modal_dialog::run_and_destroy(owned.release());
  return choice;
}

}  // namespace quorvel::export_mode
