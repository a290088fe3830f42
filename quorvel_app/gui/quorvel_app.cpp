#include "gui/quorvel_app.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextDocument>

#include "gui/branding.h"
#include "settings/config.h"

namespace quorvel {

namespace {

constexpr const char* kWindowTitle = "Quorvel PDF";

}  // namespace

QuorvelApp::QuorvelApp(const std::vector<std::string>& paths, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("main_window"));
  setWindowTitle(QString::fromUtf8(kWindowTitle));

  // Sizes are logical pixels: Qt has already divided the screen by its
  // scaling, so the scale here is 1. No size is kept between starts; the
  // system places the window.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const MainWindowSize size = main_window_size(screen->size().width(), screen->size().height(), 1.0);
    resize(size.width, size.height);
    setMinimumSize(size.min_width, size.min_height);
  }
  branding::apply_window_branding(this);

  for (const std::string& p : paths) input_paths.emplace_back(p);
  saved_words = config::load_wordlist();
  // The other state fields start at their declared values.

  build_layout();
  populate_options(true);
  // The notices come after the boxes got their first values, so building
  // the categories refreshes nothing. A toggle fires only on a change; the
  // refresh gives the same result however often it runs.
  for (const auto& [field, box] : option_vars) {
    connect(box, &QCheckBox::toggled, this, [this] { refresh_action_state(); });
  }
  connect(custom_words_entry->document(), &QTextDocument::modificationChanged, this,
          [this] { on_analysis_text_changed(); });
  // Only later edits count as a change.
  custom_words_entry->document()->setModified(false);
  refresh_action_state();
}

QuorvelApp::~QuorvelApp() = default;

QCheckBox* QuorvelApp::option_box(std::string_view field) const {
  for (const auto& [name, box] : option_vars) {
    if (name == field) return box;
  }
  return nullptr;
}

void QuorvelApp::refresh_action_state() {
  // The preset highlight follows the boxes after every change.
  refresh_category_presets();
}

void QuorvelApp::on_analysis_text_changed() {
  QTextDocument* doc = custom_words_entry->document();
  if (!doc->isModified()) return;
  doc->setModified(false);
  refresh_action_state();
}

}  // namespace quorvel
