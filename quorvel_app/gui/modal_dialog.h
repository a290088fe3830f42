// Pieces shared by the program's small modal choice dialogs: items stacked
// with fixed margins, buttons that only a click presses, and the modal wait.
#pragma once

#include <QMargins>
#include <QString>
#include <string_view>

class QBoxLayout;
class QDialog;
class QLabel;
class QPushButton;
class QWidget;

namespace quorvel::modal_dialog {

// Adds `item` to `column` inside margins of its own (left and right
// `horizontal`, then `top` and `bottom`), placed by `alignment` in the
// column's width (filling it when none is given).
void add_with_margins(QBoxLayout* column, QWidget* item, int horizontal, int top, int bottom,
                      Qt::Alignment alignment = {});

// Adds a word-wrapped `label` to `column` like add_with_margins, at the left
// and as wide as the column allows up to its maximum width, so that its lines
// break at that width and its height follows them.
void add_wrapped_at_left(QBoxLayout* column, QLabel* label, int horizontal, int top, int bottom);

// A button in the colours of `role` that neither Return nor Space presses
// and that never takes the focus: it is neither a default nor an automatic
// default button.
QPushButton* click_only_button(const QString& text, const QString& object_name,
                               std::string_view role, QWidget* parent);

// A plain-text label that wraps at `wrap_width`.
QLabel* wrapped_label(const QString& text, const QString& object_name, int wrap_width,
                      QWidget* parent);

// Shows `dialog` application-modal and waits in a nested event loop until it
// is accepted, rejected (Escape, the close box) or destroyed, then destroys
// it if it still exists. The dialog's owner may delete it during the wait.
void run_and_destroy(QDialog* dialog);

}  // namespace quorvel::modal_dialog
