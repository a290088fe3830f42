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

#include <QTest>

#include "gui/gui_test_support.h"
#include "gui/quorvel_app.h"
#include "pdf/source_version.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"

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
    if (real_residual_review) QuorvelApp::open_residual_review(path);
  }
  // Lets the window's own opener run after the call is counted.
  bool real_residual_review = false;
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

// A shown main window with its own settings and log folders.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    open_window();
  }

  // A PDF file of the test's own (its header is all the window reads of it).
  std::string input_pdf() const {
    const std::filesystem::path file = dir_ / "α.pdf";
    if (!std::filesystem::exists(file)) fixtures::write_file(file, "%PDF-1.4\n");
    return file.string();
  }

  // A new window, shown: message boxes sit over a window that a person sees.
  void open_window() {
    window_ = std::make_unique<CountingApp>(std::vector<std::string>{input_pdf()});
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
  }

  // A record of a generated one-page document with one REVIEW name.
  std::shared_ptr<FileReview> record(const char* name) {
    const std::filesystem::path pdf = fixtures::text_runs_pdf(
        dir_ / name, std::vector<fixtures::TextRun>{{72, 700, 12, "Μαρία Παπαδοπούλου"}});
    const std::string v = document_version(pdf);
    return std::make_shared<FileReview>(fixtures::review_of(
        pdf, {fixtures::person_finding("Μαρία Παπαδοπούλου", 0, {72, 80, 200, 94}, v)}, v));
  }

  // The window as a completed, current analysis of `records` leaves it.
  void make_current(std::vector<std::shared_ptr<FileReview>> records) {
    window_->reviews = std::move(records);
    window_->last_analysis_state = window_->current_analysis_state();
    window_->phase2_complete = true;
    window_->analysis_attempted = true;
    window_->refresh_action_state();
  }

  // A run as its start leaves the window.
  std::shared_ptr<CancelEvent> start_run() {
    auto token = std::make_shared<CancelEvent>();
    window_->analysis_token = token;
    window_->analysis_running = true;
    window_->analysis_cancelled = false;
    window_->analysis_attempted = true;
    window_->phase2_complete = false;
    window_->set_working(true, QStringLiteral("…"));
    return token;
  }

  QString primary() const { return gui_test::shown_text(window_->primary_btn); }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  std::unique_ptr<CountingApp> window_;
};

}  // namespace quorvel::gui_test
