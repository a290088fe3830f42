#include "gui/residual_correction_run.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "gui/application.h"
#include "gui/guarded.h"
#include "gui/theme.h"

namespace quorvel::gui {

ProgressWindow::ProgressWindow(QWidget* parent, const QString& title, const QString& text)
    : QDialog(parent) {
  setObjectName(QStringLiteral("progress_window"));
  setWindowTitle(title);
  resize(560, 220);
  setWindowModality(Qt::ApplicationModal);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header_row = new QVBoxLayout();
  header_row->setContentsMargins(20, 12, 20, 12);
  header_row->addWidget(theme::brand_header(this));
  column->addLayout(header_row);

  auto* label = new QLabel(text, this);
  label->setObjectName(QStringLiteral("progress_label"));
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setMaximumWidth(500);
  auto* label_row = new QVBoxLayout();
  label_row->setContentsMargins(20, 20, 20, 20);
  label_row->addWidget(label);
  column->addLayout(label_row);
  column->addStretch(1);
}

void ProgressWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

ProgressWindow* progress_window(QWidget* parent, const QString& title, const QString& text) {
  auto* window = new ProgressWindow(parent, title, text);
  window->show();
  return window;
}

namespace {

// The workers of the runs, each until its message has been handed back or
// the application has waited for it. Never destroyed: a worker may still be
// registered while static objects are torn down.
struct Workers {
  std::mutex mutex;
  std::map<std::uint64_t, std::thread> threads;
  std::uint64_t next = 0;
  bool hooked = false;
};

Workers& workers() {
  static Workers* registry = new Workers;
  return *registry;
}

void join_worker(std::uint64_t id) {
  std::thread thread;
  {
    std::lock_guard lock(workers().mutex);
    const auto it = workers().threads.find(id);
    if (it == workers().threads.end()) return;
    thread = std::move(it->second);
    workers().threads.erase(it);
  }
  if (thread.joinable()) thread.join();
}

}  // namespace

namespace run_detail {

void start(QWidget* parent, const QString& title, const QString& text, std::string name,
           std::function<std::function<void()>()> work) {
  QPointer<QWidget> owner(parent);
  QPointer<ProgressWindow> progress(progress_window(parent, title, text));
  Workers& registry = workers();
  std::lock_guard lock(registry.mutex);
  if (!registry.hooked && QCoreApplication::instance() != nullptr) {
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     guarded(&join_background_runs));
    registry.hooked = true;
  }
  const std::uint64_t id = ++registry.next;
  // Registered under the lock, so the entry exists before the worker's
  // message can be handled.
  registry.threads.emplace(
      id, application::start_reported_thread(std::move(name), [id, work, owner, progress] {
        std::function<void()> deliver;
        try {
          deliver = work();
        } catch (...) {
          // Only a failure of the wrapper itself (memory): the progress
          // window must still go, or it would hold the grab for ever.
        }
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            guarded([id, deliver = std::move(deliver), owner, progress] {
              join_worker(id);
              delete progress.data();
              if (owner && deliver) deliver();
            }),
            Qt::QueuedConnection);
      }));
}

}  // namespace run_detail

int background_runs() {
  std::lock_guard lock(workers().mutex);
  return static_cast<int>(workers().threads.size());
}

void join_background_runs() {
  std::vector<std::thread> running;
  {
    std::lock_guard lock(workers().mutex);
    for (auto& [id, thread] : workers().threads) running.push_back(std::move(thread));
    workers().threads.clear();
  }
  for (std::thread& thread : running) {
    if (thread.joinable()) thread.join();
  }
}

}  // namespace quorvel::gui
