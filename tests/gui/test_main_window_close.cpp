// Closing the main window while it works: a running analysis is cancelled
// and the close waits for its worker; an export runs to its end first. The
// window closes once its workers have ended, leaving nothing behind.
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <deque>
#include <mutex>

#include "base/analysis_control.h"
#include "flow/document_export.h"
#include "gui/application.h"
#include "gui/main_window_test_support.h"
#include "support/export_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

// The kinds a worker posts, read by the window's poll.
class KindQueue {
 public:
  // Takes a message of any type with a `kind` and keeps that text alone. A plain std::string goes
  // to the overload below, since a non-template match wins over an equally good template.
  template <class Message>
  void put(const Message& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    kinds_.emplace_back(message.kind);
  }
  void put(std::string kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    kinds_.push_back(std::move(kind));
  }
  // Hands over the whole batch and leaves an empty queue in one locked step, so the poll works
  // through the kinds without holding up the worker.
  std::deque<std::string> take() {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(kinds_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> kinds_;
};

// A window whose analysis is a worker that "reads pages" until it is
// cancelled, polled as the analysis runs are, and whose export writes a
// real document on a worker.
class WorkingApp : public CountingApp {
 public:
  using CountingApp::CountingApp;

  // Sets the window's state first, then starts the worker and the first poll. The token is shared
  // by the window, the worker and the poll, so whichever ends last frees it.
  void on_analyze() override {
    auto token = std::make_shared<CancelEvent>();
    analysis_token = token;
    analysis_running = true;
    analysis_cancelled = false;
    analysis_attempted = true;
    set_working(true, u("Ανάλυση…"));
    auto queue = std::make_shared<KindQueue>();
    adopt_worker("analysis", [this, token, queue] {
      run_analysis_worker(token.get(), *queue, [this, queue] {
        queue->put(std::string("progress"));
        // One page at a time, each ending at a cancellation test.
        for (int page = 0; page < 100000; ++page) {
          // 100000 pages of at least 2 ms take 200 seconds or more, well past the 20 seconds the
          // test allows, so the loop cannot simply run out in time.
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
          pages_read.fetch_add(1);
          check_cancelled();
        }
      });
      // Set after run_analysis_worker has returned, so a true value means the page loop is over.
      worker_ended.store(true);
    });
    poll(token, queue);
  }

  // The worker reads the export_ members directly, so they are filled in before this call and left
  // alone until the export ends.
  void on_vezize(bool) override {
    set_working(true, u("Εξαγωγή…"));
    adopt_worker("export", [this] {
      FileVezizeionResult result = run_confirmed_vezizeion(*export_review, export_options,
                                                           NameTargets{}, {}, export_output);
      // The queued call runs in the window's own thread, so export_result and the working state
      // are not touched from the worker.
      QMetaObject::invokeMethod(
          this,
          [this, result] {
            export_result = result;
            set_working(false, u("Η εξαγωγή ολοκληρώθηκε."));
          },
          Qt::QueuedConnection);
    });
  }

  std::atomic<int> pages_read{0};
  std::atomic<bool> worker_ended{false};
  std::shared_ptr<FileReview> export_review;
  DetectionOptions export_options;
  fs::path export_output;
  std::optional<FileVezizeionResult> export_result;

 private:
  // Empties the queue, then books the next round in 50 ms. A "worker_stopped" that
  // cancelled_queue_item accepts ends the chain; other kinds it accepts are skipped, so a late
  // "progress" does not redraw the bar.
  void poll(std::shared_ptr<CancelEvent> token, std::shared_ptr<KindQueue> queue) {
    for (const std::string& kind : queue->take()) {
      if (cancelled_queue_item(token, kind)) {
        if (kind == "worker_stopped") return;
        continue;
      }
      if (kind == "progress") update_progress(1, 2, u("Ανάλυση"));
    }
    // With the window as the timer's context, a round still pending when the window is destroyed
    // is dropped.
    QTimer::singleShot(50, this, [this, token, queue] { poll(token, queue); });
  }
};

class ClosingWindow : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    window_.reset();
    app_ = std::make_unique<WorkingApp>(std::vector<std::string>{input_pdf()});
    app_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(app_.get()));
  }
  void TearDown() override { app_.reset(); }

  std::unique_ptr<WorkingApp> app_;
};

}  // namespace

TEST_F(ClosingWindow, ACloseDuringTheAnalysisCancelsItAndWaitsForItsWorker) {
  app_->on_analyze();
  // More than three pages read proves the worker is inside its loop, so the close meets a running
  // analysis.
  ASSERT_TRUE(QTest::qWaitFor([this] { return app_->pages_read.load() > 3; }));
  EXPECT_FALSE(app_->close()) << "the close waits for the worker";
  EXPECT_TRUE(app_->isVisible());
  EXPECT_TRUE(app_->analysis_token->is_set());
  EXPECT_TRUE(app_->progress_bar->isVisible()) << "its progress stays on show";
  EXPECT_EQ(app_->progress_text->text(),
            u("Ακύρωση ανάλυσης — αναμονή ολοκλήρωσης του τρέχοντος βήματος…"));
  // The wait runs the event loop, which the poll's timer and the delayed close both need.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !app_->isVisible(); }, 20000));
  EXPECT_TRUE(app_->worker_ended.load());
  EXPECT_FALSE(app_->working);
  EXPECT_TRUE(app_->analysis_cancelled);
  EXPECT_FALSE(fs::exists(dir_ / "local" / "QuorvelApp" / "crash.log"));
}

TEST_F(ClosingWindow, ACloseDuringAnExportWaitsForTheWholeOutput) {
  fixtures::TestDigestKey key;
  const fs::path source = fixtures::identity_pdf(dir_ / "in" / "ταυτότητα.pdf");
  const std::string version = document_version(source);
  fs::create_directories(dir_ / "out");
  app_->export_output = dir_ / "out" / "ταυτότητα_vezizeed.pdf";
  app_->export_review = std::make_shared<FileReview>(
      source,
      std::vector<Finding>{fixtures::located_finding(source, 0, FindingType::AFM,
                                                     fixtures::kTaxNumber, version)},
      std::vector<bool>{true}, version, app_->current_options());
  app_->export_options = app_->current_options();
  app_->export_review->augmentation_status = "completed";

  app_->on_vezize(true);
  // Closing straight after the start is enough: on_vezize has marked the window as working before
  // it returns, and the queued result cannot arrive until events are processed.
  EXPECT_FALSE(app_->close());
  EXPECT_TRUE(app_->isVisible()) << "an export is not cancelled";
  ASSERT_TRUE(QTest::qWaitFor([this] { return !app_->isVisible(); }, 60000));
  ASSERT_TRUE(app_->export_result.has_value());
  // The streamed text is evaluated when the check fails, which is when the error holds a value, so
  // an empty optional is not dereferenced.
  EXPECT_FALSE(app_->export_result->error.has_value()) << *app_->export_result->error;
  // The whole output and no scratch folder beside it or the source.
  const std::string bytes = fixtures::read_file(app_->export_output);
  EXPECT_EQ(bytes.rfind("%PDF", 0), 0u);
  // The search begins 32 bytes before the end, so a marker earlier in a cut-off output does not
  // count.
  EXPECT_NE(bytes.find("%%EOF", bytes.size() - 32), std::string::npos);
  for (const fs::path& folder : {dir_ / "out", dir_ / "in"}) {
    for (const auto& entry : fs::directory_iterator(folder)) {
      // rfind with position 0 matches at the start of the name alone, so this is a prefix test.
      EXPECT_NE(entry.path().filename().string().rfind("vezize-", 0), 0u) << entry.path();
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "local" / "QuorvelApp" / "crash.log"));
}
