// Shared pieces of the main window's tests: the window with its flow
// actions counted instead of run, and the capture of its message boxes.
#pragma once

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <ostream>
#include <optional>
#include <vector>

#include "gui/gui_test_support.h"
#include "gui/quorvel_app.h"

// Failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quorvel::gui_test {

// Types `text` into `target` one key press per character, each carrying the
// character as its text (QTest's key clicks take Latin-1 letters only).
inline void type_text(QWidget* target, const QString& text) {
  for (const QChar c : text) {
    const int key = c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
  }
}

// The window with the actions of the analysis and export flow counted.
class CountingApp : public QuorvelApp {
 public:
  using QuorvelApp::QuorvelApp;
  void on_analyze() override { ++analyze_calls; }
  void on_vezize(bool simple_mode) override { vezize_calls.push_back(simple_mode); }
  void open_expert_review() override { ++expert_calls; }
  void open_residual_review(const std::optional<std::filesystem::path>& path) override {
    residual_calls.push_back(path);
  }
  int analyze_calls = 0;
  std::vector<bool> vezize_calls;
  int expert_calls = 0;
  std::vector<std::optional<std::filesystem::path>> residual_calls;
};

// One message box as it was shown.
struct Message {
  QString title;
  QString text;
};

// Answers the next message box with the button called `button` ("okButton",
// "yesButton", "noButton") and keeps what it showed.
inline std::shared_ptr<std::optional<Message>> answer_next_message(const char* button = "okButton") {
  auto seen = std::make_shared<std::optional<Message>>();
  when_shown(named("messageDialog"), [seen, button](QWidget* d) {
    auto* text = d->findChild<QLabel*>(QStringLiteral("messageText"));
    *seen = Message{d->windowTitle(), text != nullptr ? text->text() : QString()};
    if (auto* b = d->findChild<QPushButton*>(QLatin1String(button))) b->click();
  });
  return seen;
}

}  // namespace quorvel::gui_test
