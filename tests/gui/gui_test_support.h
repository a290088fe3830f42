// Shared helpers of the GUI tests: one application per test program (the
// program's own QuorvelApplication, made on first use, themed, looking up
// installed files in the source tree), modal
// dialogs driven from a timer, key presses and screenshots.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/resource_paths.h"
#include "gui/application.h"
#include "gui/theme.h"
#include "support/log_entries.h"
#include "support/test_files.h"

namespace quorvel::gui_test {

// A literal's UTF-8 text (the Greek texts the windows show) as a QString.
inline QString u(const char* text) { return QString::fromUtf8(text); }

// A button's text as drawn: "&&" is one "&", a single "&" marks a shortcut
// letter and is not drawn.
inline QString shown_text(const QAbstractButton* b) {
  QString out;
  const QString t = b->text();
  for (qsizetype i = 0; i < t.size(); ++i) {
    if (t[i] != u'&') {
      out += t[i];
    } else if (i + 1 < t.size() && t[i + 1] == u'&') {
      out += u'&';
      ++i;
    }
  }
  return out;
}

inline QApplication& app() {
  static int argc = 1;
  static char name[] = "quorvel-gui-test";
  static char* argv[] = {name, nullptr};
  static QApplication* instance = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    auto* a = new application::QuorvelApplication(argc, argv);
    theme::install();
    set_package_base_folder(std::filesystem::path(QUORVEL_SOURCE_DIR));
    return a;
  }();
  return *instance;
}

// Runs `act` on the first visible top-level widget that `match` accepts, as
// soon as one appears while the caller blocks in a modal wait. Returns the
// flag that tells whether it ran.
inline std::shared_ptr<bool> when_shown(std::function<bool(QWidget*)> match,
                                        std::function<void(QWidget*)> act) {
  auto done = std::make_shared<bool>(false);
  auto* timer = new QTimer(&app());
  timer->setInterval(5);
  QObject::connect(timer, &QTimer::timeout, [timer, done, match, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (w->isVisible() && match(w)) {
        timer->stop();
        timer->deleteLater();
        *done = true;
        act(w);
        return;
      }
    }
  });
  timer->start();
  return done;
}

inline std::function<bool(QWidget*)> named(const char* object_name) {
  return [object_name](QWidget* w) { return w->objectName() == QLatin1String(object_name); };
}

inline void press_key(QWidget* target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(target, &release);
}

// The widget that keyboard input reaches inside `window`.
inline QWidget* key_target(QWidget* window) {
  QWidget* f = window->focusWidget();
  return f != nullptr ? f : window;
}

// Saves a picture of `w` under the build folder for a person to look at.
inline void screenshot(QWidget* w, const QString& name) {
  QDir dir(QCoreApplication::applicationDirPath());
  dir.mkpath(QStringLiteral("screenshots"));
  w->grab().save(dir.filePath(QStringLiteral("screenshots/") + name + QStringLiteral(".png")));
}

using quorvel::fixtures::EnvGuard;
using quorvel::fixtures::TempDir;

// Colour of one pixel of a widget as drawn.
inline QColor pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

// While it lives, runs `act` once on each visible top-level widget that
// `match` accepts, as it appears during the caller's modal waits, and counts
// them; a dialog that appears more often than expected is still closed by
// `act` instead of blocking the test.
class EveryShown {
 public:
  EveryShown(std::function<bool(QWidget*)> match, std::function<void(QWidget*)> act)
      : timer_(new QTimer(&app())) {
    timer_->setInterval(5);
    QObject::connect(timer_, &QTimer::timeout, [this, match, act] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || !match(w)) continue;
        if (std::find(seen_.begin(), seen_.end(), w) != seen_.end()) continue;
        seen_.push_back(w);
        ++count_;
        act(w);
        return;
      }
    });
    timer_->start();
  }
  ~EveryShown() { delete timer_; }
  EveryShown(const EveryShown&) = delete;
  EveryShown& operator=(const EveryShown&) = delete;

  int count() const { return count_; }

 private:
  QTimer* timer_;
  std::vector<QPointer<QWidget>> seen_;
  int count_ = 0;
};

// The child of `parent` called `name`, reported as a failure when missing.
template <class T>
T* child(QWidget* parent, const char* name) {
  auto* w = parent->findChild<T*>(QLatin1String(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}
inline QPushButton* button(QWidget* dialog, const char* name) { return child<QPushButton>(dialog, name); }
inline QLabel* label(QWidget* dialog, const char* name) { return child<QLabel>(dialog, name); }

// A shown main window for the dialogs under test to sit over.
class ParentWindowTest : public ::testing::Test {
 protected:
  explicit ParentWindowTest(QSize size = {900, 700}) : size_(size) {}
  void SetUp() override {
    app();
    window_.setObjectName(QStringLiteral("mainWindow"));
    window_.resize(size_);
    window_.show();
  }

  std::unique_ptr<QMainWindow> owned_ = (app(), std::make_unique<QMainWindow>());
  QMainWindow& window_ = *owned_;

 private:
  QSize size_;
};

// Crash logs in a fresh folder and the crash box counted, not shown, for as
// long as it lives.
class RecordedCrashes {
 public:
  RecordedCrashes() {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("QUORVEL_CORPUS_WORKER", nullptr);
    previous_ = application::set_crash_box([this](const QString&, const QString&) { ++boxes_; });
  }
  ~RecordedCrashes() { application::set_crash_box(previous_); }
  RecordedCrashes(const RecordedCrashes&) = delete;
  RecordedCrashes& operator=(const RecordedCrashes&) = delete;
  int boxes() const { return boxes_; }
  // The crash log's entries, none when nothing was logged.
  std::vector<std::string> entries() const {
    const std::filesystem::path log = dir_.path() / "local" / "QuorvelApp" / "crash.log";
    return std::filesystem::exists(log) ? fixtures::log_entries(fixtures::read_file(log))
                                        : std::vector<std::string>{};
  }

 private:
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  application::CrashBox previous_;
  int boxes_ = 0;
};

}  // namespace quorvel::gui_test
