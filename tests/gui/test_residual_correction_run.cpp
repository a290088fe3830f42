// Long work behind the modal progress window: one worker per run, one
// message back on the GUI thread after the window is gone, and the workers
// waited for when the application quits.
#include "gui/residual_correction_run.h"

#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include "gui/gui_test_support.h"

namespace quorvel::gui {
namespace {

using gui_test::app;

const QString kTitle = QStringLiteral("Εφαρμογή διόρθωσης");
const QString kText = QStringLiteral("Εφαρμογή διόρθωσης…");

// Each test may leave a worker or a queued outcome behind, so the fixture clears both while the
// parent window still exists.
class BackgroundRunTest : public gui_test::ParentWindowTest {
 protected:
  void TearDown() override {
    // Joining comes first: a worker that is still running could post its outcome after the events
    // were processed.
    join_background_runs();
    QCoreApplication::processEvents();
  }
  ProgressWindow* shown_progress() { return window_.findChild<ProgressWindow*>("progress_window"); }
};

TEST_F(BackgroundRunTest, ProgressWindowIsModalAndCannotBeClosed) {
  QPointer<ProgressWindow> progress = progress_window(&window_, kTitle, kText);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(progress));
  EXPECT_EQ(progress->size(), QSize(560, 220));
  EXPECT_EQ(progress->windowTitle(), kTitle);
  EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
  EXPECT_EQ(QApplication::activeModalWidget(), progress.data());
  QLabel* label = gui_test::label(progress, "progress_label");
  EXPECT_EQ(label->text(), kText);
  EXPECT_TRUE(progress->findChildren<QPushButton*>().isEmpty());
  gui_test::screenshot(progress, QStringLiteral("progress_window"));

  // Three ways out are tried, namely the close box, Escape and a direct reject(), because a
  // QDialog handles them by different routes.
  EXPECT_FALSE(progress->close());
  gui_test::press_key(gui_test::key_target(progress), Qt::Key_Escape);
  progress->reject();
  QCoreApplication::processEvents();
  ASSERT_FALSE(progress.isNull());
  EXPECT_TRUE(progress->isVisible());
  // No run stands behind this window to remove it, and it refuses to close, so the test deletes
  // it.
  delete progress.data();
}

TEST_F(BackgroundRunTest, OneValueArrivesAfterTheProgressWindowIsGone) {
  std::promise<void> release;
  // The job blocks on this until the test has looked at the running state. If an assertion returns
  // early, destroying the promise also ends the wait, so the worker is not stuck.
  std::shared_future<void> released = release.get_future().share();
  int calls = 0;
  bool progress_gone = false;
  std::optional<RunOutcome<int>> got;
  background_run<int>(
      &window_, kTitle, kText, "test-run",
      [released] {
        released.wait();
        return 42;
      },
      [&](RunOutcome<int> outcome) {
        ++calls;
        // Looked up inside the callback, as this is the moment when the modal window must already
        // be gone; a check after the wait would prove less.
        progress_gone = shown_progress() == nullptr;
        got = std::move(outcome);
      });
  ProgressWindow* progress = shown_progress();
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->isVisible());
  EXPECT_EQ(background_runs(), 1);
  release.set_value();
  ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }));
  // A second delivery by mistake would arrive in this round and raise the count to 2.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(progress_gone);
  // Index 0 of the outcome is the job's value, index 1 the exception it threw.
  ASSERT_TRUE(got && got->index() == 0);
  EXPECT_EQ(std::get<0>(*got), 42);
  EXPECT_EQ(background_runs(), 0);
}

TEST_F(BackgroundRunTest, ErrorsOfTheJobAreOutcomes) {
  struct Case {
    const char* name;
    std::function<int()> job;
    std::function<void(std::exception_ptr)> check;
  };
  // The thrown int shows that the original exception object is handed over whatever its type, not
  // just a std::exception or its text.
  const std::vector<Case> cases = {
      {"std::exception", []() -> int { throw std::runtime_error("failed job"); },
       [](std::exception_ptr e) {
         try {
           std::rethrow_exception(e);
         } catch (const std::runtime_error& r) {
           EXPECT_STREQ(r.what(), "failed job");
         } catch (...) {
           ADD_FAILURE() << "another type";
         }
       }},
      {"not an exception", []() -> int { throw 7; },
       [](std::exception_ptr e) {
         try {
           std::rethrow_exception(e);
         } catch (int v) {
           EXPECT_EQ(v, 7);
         } catch (...) {
           ADD_FAILURE() << "another type";
         }
       }},
  };
  for (const Case& c : cases) {
    int calls = 0;
    background_run<int>(&window_, kTitle, kText, "test-run", c.job, [&](RunOutcome<int> outcome) {
      // Counted before the assertion, which on failure returns from this callback only; the wait
      // below then still ends.
      ++calls;
      ASSERT_EQ(outcome.index(), 1u) << c.name;
      c.check(std::get<1>(outcome));
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; })) << c.name;
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(shown_progress(), nullptr) << c.name;
  }
}

TEST_F(BackgroundRunTest, AParentDestroyedDuringTheRunGetsNothing) {
  auto* parent = new QWidget(&window_);
  parent->show();
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  int calls = 0;
  background_run<int>(
      parent, kTitle, kText, "test-run",
      [released] {
        released.wait();
        return 1;
      },
      [&](RunOutcome<int>) { ++calls; });
  // The parent goes while the job is surely still held. The run must finish and be counted down
  // with nobody to receive its outcome.
  delete parent;
  release.set_value();
  ASSERT_TRUE(QTest::qWaitFor([] { return background_runs() == 0; }));
  // An outcome delivered in spite of the missing parent would show up here.
  QCoreApplication::processEvents();
  EXPECT_EQ(calls, 0);
}

TEST_F(BackgroundRunTest, QuittingWaitsForASlowJob) {
  // Both flags are written by the worker and read by the test's thread. The job refers to these
  // locals, so it must be over before the test returns.
  std::atomic<bool> finished = false;
  std::atomic<bool> started = false;
  background_run<int>(
      &window_, kTitle, kText, "test-run",
      [&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        finished = true;
        return 1;
      },
      [](RunOutcome<int>) {});
  while (!started) std::this_thread::yield();
  // exit() ends the loop without asking the windows: the progress window
  // refuses every close, so quit() would wait for the run by itself.
  QTimer::singleShot(0, &app(), [] { QCoreApplication::exit(0); });
  app().exec();
  // Checked right after exec() returns, with no join in between. The job was already running and
  // sleeps 300 ms, so only a wait during the quit can make this true.
  EXPECT_TRUE(finished);
  EXPECT_EQ(background_runs(), 0);
}

}  // namespace
}  // namespace quorvel::gui
