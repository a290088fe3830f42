// Long work started from a review window, off the GUI thread, behind a modal
// progress window: one worker thread per run, exactly one message back to
// the GUI thread, no cancellation. A correction export and a final output
// verification both run this way.
//
// The worker is a joinable thread, never a detached one: a detached worker
// would run on into static destruction (the report lock, the engine
// contexts) and could leave a new output without its report. Every run that
// is still working when the application quits is waited for.
#pragma once

#include <QDialog>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

class QWidget;
class QCloseEvent;

namespace quorvel::gui {

// The modal progress window of a run: 560 x 220, the brand header and one
// label. It holds the application's input grab and has no button; its close
// box and Escape do nothing, so a run cannot be abandoned from the GUI.
class ProgressWindow : public QDialog {
  Q_OBJECT

 public:
  ProgressWindow(QWidget* parent, const QString& title, const QString& text);

  // Escape lands here; the window stays.
  void reject() override {}

 protected:
  void closeEvent(QCloseEvent* event) override;
};

// A new progress window over `parent`, shown at once, application modal.
ProgressWindow* progress_window(QWidget* parent, const QString& title, const QString& text);

// What a run hands back: the job's value, or the error it raised (anything
// it raised, also what is no std::exception).
template <class T>
using RunOutcome = std::variant<T, std::exception_ptr>;

namespace run_detail {
// Starts `work` on a joinable worker thread named `name` while a progress
// window with `title` and `text` is shown over `parent`; `work` must not
// throw and returns the closure to run on the GUI thread, which is called
// once, after the progress window has been destroyed. When `parent` is gone
// by then the closure is dropped.
void start(QWidget* parent, const QString& title, const QString& text, std::string name,
           std::function<std::function<void()>()> work);
}  // namespace run_detail

// Runs `job` on a worker thread behind a progress window over `parent` and
// then, on the GUI thread and with the progress window gone, calls `done`
// once with its value or with the error it raised. `done` is not called when
// `parent` was destroyed in the meantime.
template <class T>
void background_run(QWidget* parent, const QString& title, const QString& text, std::string name,
                    std::function<T()> job, std::function<void(RunOutcome<T>)> done) {
  run_detail::start(parent, title, text, std::move(name),
                    [job = std::move(job), done = std::move(done)]() -> std::function<void()> {
                      auto outcome = std::make_shared<std::optional<RunOutcome<T>>>();
                      try {
                        outcome->emplace(std::in_place_index<0>, job());
                      } catch (...) {
                        outcome->emplace(std::in_place_index<1>, std::current_exception());
                      }
                      return [done, outcome] { done(std::move(**outcome)); };
                    });
}

// Runs still working, or finished and not yet handed back.
int background_runs();

// Waits for every run's worker to end. The application calls it when it
// quits (it is connected to QCoreApplication::aboutToQuit by the first run);
// messages of the runs that are still queued then are left undelivered.
void join_background_runs();

}  // namespace quorvel::gui
