#include "gui/modal_dialog.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "gui/theme.h"

namespace quorvel::modal_dialog {

void add_with_margins(QBoxLayout* column, QWidget* item, int horizontal, int top, int bottom,
                      Qt::Alignment alignment) {
  auto* box = new QVBoxLayout();
  box->setContentsMargins(horizontal, top, horizontal, bottom);
  box->setSpacing(0);
  box->addWidget(item, 0, alignment);
  column->addLayout(box);
}

void add_wrapped_at_left(QBoxLayout* column, QLabel* label, int horizontal, int top, int bottom) {
  // A layout alignment would hold the label at its size hint, narrower than
  // its wrap width; the stretch takes only what the label cannot.
  auto* row = new QHBoxLayout();
  row->setContentsMargins(horizontal, top, horizontal, bottom);
  row->setSpacing(0);
  row->addWidget(label, 1);
  row->addStretch(0);
  column->addLayout(row);
}

QPushButton* click_only_button(const QString& text, const QString& object_name,
                               std::string_view role, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(object_name);
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setFocusPolicy(Qt::NoFocus);
  theme::set_button_role(button, role);
  // Polished now, so that a height the caller fixes afterwards is not
  // replaced by the style sheet's minimum when the button is first shown.
  button->ensurePolished();
  return button;
}

QLabel* wrapped_label(const QString& text, const QString& object_name, int wrap_width,
                      QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(object_name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMaximumWidth(wrap_width);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return label;
}

void run_and_destroy(QDialog* dialog) {
  QPointer<QDialog> guard = dialog;
  struct DestroyAtEnd {
    QPointer<QDialog>& dialog;
    ~DestroyAtEnd() { delete dialog.data(); }
  } destroy_at_end{guard};
  guard->setWindowModality(Qt::ApplicationModal);
  guard->exec();
}

}  // namespace quorvel::modal_dialog
