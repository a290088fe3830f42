// Shared by the tests of the main window's analysis runs: a window on real
// files with its crash box counted, a gate that holds a worker, and the
// logs read back.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "base/user_logs.h"
#include "flow/analysis_runs.h"
#include "gui/application.h"
#include "gui/gui_test_support.h"
#include "gui/quorvel_app.h"
#include "support/log_entries.h"
#include "support/pdf_fixtures.h"

namespace quorvel::gui_test {

// Long enough for a run on a loaded machine; a wait ends as soon as its
// condition holds.
inline constexpr int kRunTimeout = 120000;

// Holds a worker until the test opens it, or until the worker's own run is
// cancelled (so that a window that is destroyed never waits for it).
class Gate {
 public:
  // On the worker: marks the worker as arrived, then waits.
  void wait() {
    entered_ = true;
    std::unique_lock lock(mutex_);
    const CancelToken* token = bound_cancel_token();
    while (!open_ && (token == nullptr || !token->is_set())) {
      cv_.wait_for(lock, std::chrono::milliseconds(5));
    }
  }
  void open() {
    {
      const std::lock_guard lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }
  bool entered() const { return entered_; }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
  std::atomic<bool> entered_{false};
};

inline std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::vector<std::string> entries_of(const std::filesystem::path& log) {
  return std::filesystem::exists(log) ? fixtures::log_entries(read_all(log))
                                      : std::vector<std::string>{};
}

inline std::string text_of(const QWidget* w) {
  if (const auto* b = qobject_cast<const QPushButton*>(w)) return gui_test::shown_text(b).toStdString();
  if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text().toStdString();
  return {};
}

// A sweep of the second phase that finds nothing and reads no page.
inline AnalysisFindings<Finding> empty_sweep(const std::filesystem::path&, const DetectionOptions&,
                                             const NameTargets&, const std::vector<Finding>&,
                                             const std::function<void(int, int)>&) {
  return AnalysisFindings<Finding>();
}

// The drawn box of the first finding of `review` whose text is `text`.
inline QCheckBox* box_of(QuorvelApp& w, const std::shared_ptr<FileReview>& review, std::string_view text) {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  if (!w.finding_bindings) return nullptr;
  for (const QuorvelApp::FindingBinding& b : *w.finding_bindings) {
    if (b.review == review && b.finding->text == text) return b.variable.data();
  }
  return nullptr;
}

// Clicks a check box of the finding list on its indicator, as a user would.
inline void click_box(QCheckBox* box) {
  QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

inline std::optional<bool> checked_of(const FileReview& review, std::string_view text) {
  for (std::size_t i = 0; i < review.findings.size(); ++i) {
    if (review.findings[i]->text == text) return review.checked[i];
  }
  return std::nullopt;
}

// What an error box showed: its title and its text.
struct ShownBox {
  QString title;
  QString text;
};
inline std::shared_ptr<bool> capture_box(ShownBox& box) {
  return when_shown(named("messageDialog"), [&box](QWidget* d) {
    box.title = d->windowTitle();
    if (auto* l = d->findChild<QLabel*>(QStringLiteral("messageText"))) box.text = l->text();
    if (auto* ok = d->findChild<QPushButton*>(QStringLiteral("okButton"))) ok->click();
  });
}

class AnalysisWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("QUORVEL_CORPUS_WORKER", nullptr);
    previous_box_ = application::set_crash_box([this](const QString&, const QString&) {
      ++crash_boxes_;
    });
  }
  void TearDown() override { application::set_crash_box(previous_box_); }

  // A shown window on `paths` with only the categories `on` ticked.
  std::unique_ptr<QuorvelApp> open(const std::vector<std::filesystem::path>& paths,
                                   const std::set<std::string>& on = {"afm"}) {
    std::vector<std::string> args;
    for (const auto& p : paths) args.push_back(p.string());
    auto w = std::make_unique<QuorvelApp>(args);
    for (const auto& [field, box] : w->option_vars) box->setChecked(on.contains(field));
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }

  // The second phase with a sweep of the test's own.
  static void sweep_with(QuorvelApp& w, AugmentSweep sweep) {
    w.analysis_seams.phase2 = [sweep](const std::vector<AugmentJob>& jobs, const DetectionOptions& o,
                                      const NameTargets& t, AnalysisQueue& q) {
      run_phase2(jobs, o, t, q, sweep);
    };
  }

  static void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
  static bool wait_idle(QuorvelApp& w) {
    return QTest::qWaitFor([&] { return !w.working; }, kRunTimeout);
  }
  // Runs an analysis from the primary button to its end.
  static bool analyse(QuorvelApp& w) {
    click(w.primary_btn);
    return wait_idle(w);
  }

  std::filesystem::path local_log(const char* name) const {
    return dir_.path() / "local" / "QuorvelApp" / name;
  }

  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  std::atomic<int> crash_boxes_{0};

 private:
  application::CrashBox previous_box_;
};

}  // namespace quorvel::gui_test
