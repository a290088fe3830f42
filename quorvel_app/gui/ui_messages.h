// The program's notices and yes/no questions as themed modal dialogs, with the
// return values of the standard message box: "ok" for a notice, true or false
// for a question. Where no window of the program can carry the dialog, or the
// caller asks for an option the themed dialog does not know, the same call
// goes to the standard message box (QMessageBox), and without a running
// QApplication to the platform's native box. No window is ever created just
// to hold a message.
#pragma once

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace quorvel::ui_messages {

// Options of the standard message box. The themed dialog understands only
// `parent`; any other option of the box sends the call to the standard box.
// `logged` changes no box: it says that the failure the box reports has its
// entry in the error log already, so the box adds none. `log_text`
// changes no box either: a message that quotes a value of a document (a
// finding's text, a word read by OCR, a piece of page text) is shown as it
// is, and the error log keeps `log_text` in its place, the same message
// naming each value by its category and page only.
struct MessageOptions {
  QWidget* parent = nullptr;
  std::optional<QString> icon;            // "info", "warning", "error", "question"
  std::optional<QString> default_button;  // "ok", "yes", "no"
  std::optional<QString> detail;
  bool logged = false;
  std::optional<QString> log_text;
};

inline constexpr const char* DEFAULT_TITLE = "Quorvel PDF";

// Marks a top-level QWidget that is neither a QMainWindow nor a QDialog as a
// window of the program, so that the themed dialog sits over it:
// window->setProperty(PROGRAM_WINDOW_PROPERTY, true).
inline constexpr const char* PROGRAM_WINDOW_PROPERTY = "programWindow";

// Each blocks until the dialog has closed; the dialog runs a nested event
// loop in which timers and other callbacks keep running. Before it is shown,
// a box that reports a failure appends one entry to the error log, with
// "message box: " and the title as its context: every error box, and a
// warning shown inside a catch block. The entry holds the box's message (its
// `log_text` when the options give one) and, inside a catch block, the trace
// of the error being handled, whose message is its log form
// (user_logs::format_trace). A box whose
// options say `logged` adds no entry.
std::string showinfo(const std::optional<QString>& title = std::nullopt,
                     const std::optional<QString>& message = std::nullopt,
                     const MessageOptions& options = {});
std::string showwarning(const std::optional<QString>& title = std::nullopt,
                        const std::optional<QString>& message = std::nullopt,
                        const MessageOptions& options = {});
std::string showerror(const std::optional<QString>& title = std::nullopt,
                      const std::optional<QString>& message = std::nullopt,
                      const MessageOptions& options = {});
bool askyesno(const std::optional<QString>& title = std::nullopt,
              const std::optional<QString>& message = std::nullopt,
              const MessageOptions& options = {});

}  // namespace quorvel::ui_messages
