#include "gui/quorvel_app.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTimer>

#include "flow/main_window_model.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "settings/config.h"

namespace quorvel {

namespace {

constexpr const char* kWindowTitle = "Quorvel PDF";

}  // namespace

QuorvelApp::QuorvelApp(const std::vector<std::string>& paths, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(QString::fromUtf8(kWindowTitle));
  // The program's own message boxes sit over the main window.
  setProperty(ui_messages::PROGRAM_WINDOW_PROPERTY, true);

  // Sizes are logical pixels: Qt has already divided the screen by its
  // scaling, so the scale here is 1. No size is kept between starts; the
  // system places the window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const MainWindowSize size = main_window_size(screen->size().width(), screen->size().height(), 1.0);
    resize(size.width, size.height);
    setMinimumSize(size.min_width, size.min_height);
  }
  branding::apply_window_branding(this);

  for (const std::string& p : paths) {
    if (std::optional<std::string> refusal = input_file_refusal(p)) {
      refused_inputs.push_back(std::move(*refusal));
    } else {
      input_paths.emplace_back(p);
    }
  }
  saved_words = config::load_wordlist();
  // The other state fields start at their declared values.

  build_layout();
  populate_options(true);
  // The notices come after the boxes got their first values, so building
  // the categories refreshes nothing. A toggle fires only on a change; the
  // refresh gives the same result however often it runs.
  for (const auto& [field, box] : option_vars) {
    connect(box, &QCheckBox::toggled, this, guarded([this] { refresh_action_state(); }));
  }
  connect(custom_words_entry, &QPlainTextEdit::textChanged, this,
          guarded([this] { on_analysis_text_changed(); }));
  // Only later edits count as a change.
  custom_words_entry->document()->setModified(false);
  connect(primary_btn, &QPushButton::clicked, this, guarded([this] { on_primary_action(); }));
  connect(review_btn, &QPushButton::clicked, this, guarded([this] { on_review_button(); }));
  connect(analyze_btn, &QPushButton::clicked, this, guarded([this] { on_analyze(); }));
  connect(result_review_btn, &QPushButton::clicked, this,
          guarded([this] { on_result_review_button(); }));
  connect(findChild<QPushButton*>(QStringLiteral("clear_wordlist_btn")), &QPushButton::clicked, this,
          guarded([this] { on_clear_saved_wordlist(); }));
  connect(findChild<QPushButton*>(QStringLiteral("finding_check_all")), &QPushButton::clicked, this,
          guarded([this] { set_all_finding_checks(true); }));
  connect(findChild<QPushButton*>(QStringLiteral("finding_check_none")), &QPushButton::clicked,
          this, guarded([this] { set_all_finding_checks(false); }));
  refresh_action_state();
}

QuorvelApp::~QuorvelApp() {
  // A window destroyed without a close still stops its analysis and waits
  // for every worker it started.
  if (analysis_token != nullptr) analysis_token->set();
  close_questions();
  join_workers();
}

void QuorvelApp::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (refusals_shown_ || refused_inputs.empty()) return;
  refusals_shown_ = true;
  // The box waits for the window to be drawn, so that it sits over it.
  QTimer::singleShot(0, this, guarded([this] { show_refused_inputs(); }));
}

void QuorvelApp::show_refused_inputs() {
  QString text;
  for (const std::string& refusal : refused_inputs) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += QString::fromStdString(refusal);
  }
  ui_messages::showwarning(QString::fromUtf8(kWindowTitle), text, over_window());
}

ui_messages::MessageOptions QuorvelApp::over_window() {
  ui_messages::MessageOptions options;
  options.parent = this;
  return options;
}

QCheckBox* QuorvelApp::option_box(std::string_view field) const {
  for (const auto& [name, box] : option_vars) {
    if (name == field) return box;
  }
  return nullptr;
}

}  // namespace quorvel
