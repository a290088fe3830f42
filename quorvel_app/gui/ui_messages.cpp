/*
 * Turns each notice or question into one blocking box and hands its answer back to the caller. The
 * four public functions go through `show`, which first lets `log_failure` write to the error log,
 * then settles the parent window, then picks `MessageDialog` or `standard_box`. The themed dialog
 * reports through a pointer to a variable in `show`, filled with the fallback answer beforehand,
 * so that variable must outlive the dialog. Afterwards `show` gives activation and focus back to
 * the widgets that had them. The answer travels as a QVariant, a string for notices and a bool for
 * questions.
 */
#include "gui/ui_messages.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "base/platform.h"
#include "base/user_logs.h"
#include "gui/guarded.h"
#include "gui/theme.h"

namespace quorvel::ui_messages {

namespace {

enum class Kind { showinfo, showwarning, showerror, askyesno };

// The text ends up in the dialog's "messageKind" property. The return after the switch covers a
// value outside the enumeration.
const char* kind_name(Kind kind) {
  switch (kind) {
    case Kind::showinfo: return "showinfo";
    case Kind::showwarning: return "showwarning";
    case Kind::showerror: return "showerror";
    case Kind::askyesno: return "askyesno";
  }
  return "showinfo";
}

// Errors get DANGER, warnings and questions share WARNING, and a plain notice leaves the switch to
// get PRIMARY.
const char* heading_colour(Kind kind) {
  switch (kind) {
    case Kind::showerror: return theme::DANGER;
    case Kind::showwarning:
    case Kind::askyesno: return theme::WARNING;
    case Kind::showinfo: break;
  }
  return theme::PRIMARY;
}

// Null and child widgets give false, so a caller that passes a button or a panel as parent gets
// the standard box. An unset property reads as false.
bool is_program_window(const QWidget* w) {
  return w != nullptr && w->isWindow() &&
         (qobject_cast<const QMainWindow*>(w) != nullptr ||
          qobject_cast<const QDialog*>(w) != nullptr ||
          w->property(PROGRAM_WINDOW_PROPERTY).toBool());
}

// The window a message without an explicit parent sits on: the open modal
// window, else the active window, else a visible main window.
QWidget* default_parent() {
  if (QApplication::instance() == nullptr) return nullptr;
  // The modal window comes first because it blocks input to the others: a box placed on a blocked
  // window would not belong to the one the user is working in.
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  if (QWidget* active = QApplication::activeWindow()) return active;
  // The list of top-level widgets includes hidden ones, hence the visibility test.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible() && qobject_cast<QMainWindow*>(w) != nullptr) return w;
  }
  return nullptr;
}

// A missing title and an empty one are treated alike: both become DEFAULT_TITLE.
QString title_or_default(const std::optional<QString>& title) {
  return title && !title->isEmpty() ? *title : QString::fromLatin1(DEFAULT_TITLE);
}

// The standard message box, used where the themed dialog cannot be.
QVariant standard_box(Kind kind, const std::optional<QString>& title,
                      const std::optional<QString>& message, const MessageOptions& options) {
  // A missing title stays empty here; DEFAULT_TITLE is used only by the themed dialog and the log.
  const QString t = title.value_or(QString());
  const QString m = message.value_or(QString());
  // The cast fails for no application at all and also for a bare QCoreApplication, neither of
  // which can carry a QMessageBox.
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    // The native box takes a single text, so the detail is joined to the message after a blank
    // line.
    QString text = m;
    if (options.detail && !options.detail->isEmpty())
      text += QStringLiteral("\n\n") + *options.detail;
    platform::NativeBoxKind native = platform::NativeBoxKind::info;
    if (kind == Kind::showwarning) native = platform::NativeBoxKind::warning;
    if (kind == Kind::showerror) native = platform::NativeBoxKind::error;
    if (kind == Kind::askyesno) native = platform::NativeBoxKind::question;
    bool yes = platform::native_message_box(native, t.toStdString(), text.toStdString());
    return kind == Kind::askyesno ? QVariant(yes) : QVariant(QStringLiteral("ok"));
  }
  // The parent is the one the caller gave, possibly null; the window that `default_parent` found
  // is not passed on to this function.
  QMessageBox box(options.parent);
  box.setWindowTitle(t);
  box.setTextFormat(Qt::PlainText);
  box.setText(m);
  if (options.detail) box.setInformativeText(*options.detail);
  QMessageBox::Icon icon = QMessageBox::Information;
  if (kind == Kind::showwarning) icon = QMessageBox::Warning;
  if (kind == Kind::showerror) icon = QMessageBox::Critical;
  if (kind == Kind::askyesno) icon = QMessageBox::Question;
  // A recognised icon name replaces the kind's icon; an unknown name leaves that icon in place.
  if (options.icon) {
    if (*options.icon == QLatin1String("info")) icon = QMessageBox::Information;
    if (*options.icon == QLatin1String("warning")) icon = QMessageBox::Warning;
    if (*options.icon == QLatin1String("error")) icon = QMessageBox::Critical;
    if (*options.icon == QLatin1String("question")) icon = QMessageBox::Question;
  }
  box.setIcon(icon);
  if (kind == Kind::askyesno) {
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // Only "no" moves the default; "yes", "ok", any other text or no value leaves it on Yes.
    box.setDefaultButton(options.default_button && *options.default_button == QLatin1String("no")
                             ? QMessageBox::No
                             : QMessageBox::Yes);
    // Escape and the close box count as No, so a question that is dismissed gives false.
    box.setEscapeButton(QMessageBox::No);
    box.exec();
    return QVariant(box.clickedButton() == box.button(QMessageBox::Yes));
  }
  box.setStandardButtons(QMessageBox::Ok);
  box.exec();
  return QVariant(QStringLiteral("ok"));
}

// The themed modal box. The constructor copies the caller's variable into `initial_`, so that
// variable must hold the fallback answer before construction.
class MessageDialog : public QDialog {
 public:
  MessageDialog(QWidget* parent, Kind kind, const std::optional<QString>& title,
                const std::optional<QString>& message, QVariant* answer)
      : QDialog(parent), answer_(answer), initial_(*answer) {
    setObjectName(QStringLiteral("messageDialog"));
    setProperty("messageKind", QString::fromLatin1(kind_name(kind)));
    setWindowTitle(title_or_default(title));
    resize(600, 340);
    setMinimumSize(480, 280);
    // The selectors match the object names set below; renaming either side loses the border and
    // background. `%3` occurs twice and both places receive CARD_BG.
    setStyleSheet(QStringLiteral("QScrollArea#messageBody { border: 1px solid %1; "
                                 "border-radius: %2px; background-color: %3; }\n"
                                 "QWidget#messageContent { background-color: %3; }")
                      .arg(QString::fromLatin1(theme::BORDER), QString::number(theme::CARD_RADIUS),
                           QString::fromLatin1(theme::CARD_BG)));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(12);

    // The body scrolls, so that a message taller than the dialog can be read.
    auto* body = new QScrollArea(this);
    body->setObjectName(QStringLiteral("messageBody"));
    // The content follows the width of the view, which lets the labels wrap instead of running out
    // sideways.
    body->setWidgetResizable(true);
    body->setFocusPolicy(Qt::NoFocus);
    body->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget(body);
    content->setObjectName(QStringLiteral("messageContent"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(0);
    body->setWidget(content);

    column->addWidget(theme::brand_header(content));
    column->addSpacing(16);

    auto* heading = new QLabel(title_or_default(title), content);
    heading->setObjectName(QStringLiteral("messageHeading"));
    heading->setTextFormat(Qt::PlainText);
    heading->setFont(theme::font(19, true));
    heading->setStyleSheet(
        QStringLiteral("color: %1;").arg(QString::fromLatin1(heading_colour(kind))));
    heading->setWordWrap(true);
    // At the starting width of 600 the outer margins take 40 and the column's margins 32, leaving
    // 528 before the frame, so a 510 pixel heading fits.
    heading->setMaximumWidth(510);
    column->addWidget(heading);
    column->addSpacing(8);

    auto* text = new QLabel(message.value_or(QString()), content);
    text->setObjectName(QStringLiteral("messageText"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(200);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    column->addWidget(text);
    // Spare height goes below the text, keeping a short message at the top.
    column->addStretch(1);
    outer->addWidget(body, 1);

    auto* row_widget = new QWidget(this);
    row_widget->setObjectName(QStringLiteral("messageButtons"));
    auto* row = new QHBoxLayout(row_widget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(1);
    if (kind == Kind::askyesno) {
      // Yes is the default button: it receives the focus on show, and Enter presses it unless
      // another button has the focus.
      default_ = make_button(QStringLiteral("Ναι"), QStringLiteral("yesButton"), row_widget);
      connect(default_, &QPushButton::clicked, this, guarded([this] { finish(QVariant(true)); }));
      row->addWidget(default_);
      row->addSpacing(8);
      QPushButton* no = make_button(QStringLiteral("Όχι"), QStringLiteral("noButton"), row_widget);
      theme::set_button_role(no, "secondary");
      connect(no, &QPushButton::clicked, this, guarded([this] { finish(QVariant(false)); }));
      row->addWidget(no);
    } else {
      // Passing no value keeps the initial answer, so OK and the close box both give "ok".
      default_ = make_button(QStringLiteral("OK"), QStringLiteral("okButton"), row_widget);
      connect(default_, &QPushButton::clicked, this, guarded([this] { finish(std::nullopt); }));
      row->addWidget(default_);
    }
    outer->addWidget(row_widget);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QDialog::showEvent(event);
    // Both branches of the constructor set `default_`, so it is not null here.
    default_->setFocus(Qt::OtherFocusReason);
  }

  // Enter presses the button that has the focus (or holds the focused
  // widget), else the default button. Escape and the close box end the
  // dialog with its initial answer (QDialog's reject).
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
      // The walk goes up from the focused widget to the nearest button. With the focus on "Όχι",
      // Enter therefore answers false; with no button on the way up, `default_` is pressed.
      QWidget* w = focusWidget();
      while (w != nullptr && qobject_cast<QPushButton*>(w) == nullptr) w = w->parentWidget();
      auto* button = w != nullptr ? static_cast<QPushButton*>(w) : default_;
      button->click();
      event->accept();
      // Returning here keeps QDialog's own Enter handling from running as well.
      return;
    }
    QDialog::keyPressEvent(event);
  }

 private:
  static QPushButton* make_button(const QString& text, const QString& name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    // Enter is handled by the dialog's own rule.
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setMinimumWidth(100);
    return b;
  }

  // The answer is stored before `accept` ends the event loop, because `show` reads it afterwards.
  // "Όχι" also ends in `accept`; the dialog's result code is not used.
  void finish(std::optional<QVariant> value) {
    *answer_ = value.value_or(initial_);
    accept();
  }

  QVariant* answer_;
  QVariant initial_;
  QPushButton* default_ = nullptr;
};

// An error box, and a warning shown from inside a catch block, tell the user
// of a failure: the error log keeps it under the box's title, with the
// message and the trace of the error being handled, which the box does not
// show. A failure that its handler logged already is not logged twice. A
// message that quotes a value of a document is logged in its log form.
void log_failure(Kind kind, const std::optional<QString>& title,
                 const std::optional<QString>& message, const MessageOptions& options) {
  if (options.logged) return;
  // True only while a handler is active, so a warning shown after its catch block has ended is not
  // logged.
  const bool handling = static_cast<bool>(std::current_exception());
  if (kind != Kind::showerror && !(kind == Kind::showwarning && handling)) return;
  std::string detail =
      (options.log_text ? *options.log_text : message.value_or(QString())).toStdString();
  // The separator is added only after a non-empty message, so the entry does not begin with blank
  // lines.
  if (handling) {
    if (!detail.empty()) detail += "\n\n";
    detail += user_logs::format_trace(user_logs::current_error());
  }
  const std::string context = "message box: " + title_or_default(title).toStdString();
  user_logs::write_error_log(context, detail);
}

QVariant show(Kind kind, const std::optional<QString>& title, const std::optional<QString>& message,
              const MessageOptions& options) {
  // Logging comes before the box because the box blocks: the entry exists even if the program ends
  // while the box is open.
  log_failure(kind, title, message, options);
  QWidget* parent = options.parent != nullptr ? options.parent : default_parent();
  // Presence counts, not content: an empty `detail` also leads to the standard box. `logged` and
  // `log_text` do not.
  const bool other_options = options.icon || options.default_button || options.detail;
  if (parent == nullptr || other_options || !is_program_window(parent)) {
    return standard_box(kind, title, message, options);
  }
  // This is the answer if the dialog closes without a button or is destroyed while waiting: false
  // for a question, "ok" for a notice.
  QVariant answer = kind == Kind::askyesno ? QVariant(false) : QVariant(QStringLiteral("ok"));

  // Both are taken before the dialog appears and moves the focus. The nested event loop may delete
  // either widget, in which case its QPointer reads as null.
  QPointer<QWidget> grab_window = QApplication::activeModalWidget();
  QPointer<QWidget> focus_widget = QApplication::focusWidget();
  // Doing this in a destructor also covers an exception that leaves `exec`. The window is
  // activated before the focus is set; without an earlier modal window, the focused widget's own
  // window is activated instead.
  struct Restore {
    QPointer<QWidget>& grab;
    QPointer<QWidget>& focus;
    ~Restore() {
      if (!grab.isNull()) grab->activateWindow();
      if (!focus.isNull()) {
        if (grab.isNull()) focus->window()->activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
      }
    }
  };

  auto owned = std::make_unique<MessageDialog>(parent, kind, title, message, &answer);
  // The dialog may also be destroyed by its parent while it waits.
  QPointer<MessageDialog> dialog = owned.release();
  {
    // Declared before the deletion, so its destructor runs once the dialog is gone and cannot take
    // the focus again.
    Restore restore{grab_window, focus_widget};
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->exec();
    // If the parent destroyed the dialog already, the pointer is null and the delete does nothing.
    delete dialog.data();
  }
  return answer;
}

}  // namespace

std::string showinfo(const std::optional<QString>& title, const std::optional<QString>& message,
                     const MessageOptions& options) {
  return show(Kind::showinfo, title, message, options).toString().toStdString();
}

std::string showwarning(const std::optional<QString>& title, const std::optional<QString>& message,
                        const MessageOptions& options) {
  return show(Kind::showwarning, title, message, options).toString().toStdString();
}

std::string showerror(const std::optional<QString>& title, const std::optional<QString>& message,
                      const MessageOptions& options) {
  return show(Kind::showerror, title, message, options).toString().toStdString();
}

// Both kinds of box give a bool for a question, so the conversion does not interpret any text.
bool askyesno(const std::optional<QString>& title, const std::optional<QString>& message,
              const MessageOptions& options) {
  return show(Kind::askyesno, title, message, options).toBool();
}

}  // namespace quorvel::ui_messages
