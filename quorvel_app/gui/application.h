// The application object and the one place where every error that nothing
// else caught ends: the crash handler writes an entry to the crash log and
// shows a box that names it. The routes that lead there:
// - the start-up guard around the QApplication and the program's services,
//   and the main guard around the rest of the start (app/main.cpp);
// - the terminate handler, for an exception that leaves the main thread, and
//   Qt's fatal messages while the program starts;
// - guarded() (gui/guarded.h), around every callable handed to Qt, for an
//   exception that leaves a slot, a timer or a queued call: it is caught
//   before it reaches Qt's frames, and Qt goes on;
// - QuorvelApplication::notify, the last resort, for an exception that leaves
//   an event handler (the event loop then goes on);
// - start_reported_thread, the only way the program starts a std::thread,
//   for an exception that leaves a background thread's work.
// With QUORVEL_CORPUS_WORKER exactly "1" every route ends the process at once
// with exit code 70, before anything is written or shown.
#pragma once

#include <QApplication>
#include <QString>
#include <QTranslator>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/user_logs.h"

namespace quorvel::application {

inline constexpr const char* CRASH_BOX_TITLE = "Quorvel PDF - Σφάλμα";
inline constexpr const char* CRASH_BOX_PREFIX = "Παρουσιάστηκε σφάλμα. Λεπτομέρειες: ";
inline constexpr int CORPUS_WORKER_EXIT_CODE = 70;

// The contexts of the crash entries, one per route. Their words are the
// log's format.
inline constexpr const char* STARTUP_CONTEXT = "startup import failure";
inline constexpr const char* MAIN_CONTEXT = "uncaught exception in main()";
inline constexpr const char* MAIN_THREAD_CONTEXT = "uncaught exception (sys.excepthook)";
inline constexpr const char* CALLBACK_CONTEXT = "uncaught exception in Tk callback";
// "uncaught exception in background thread (" + name + ")"
std::string background_thread_context(std::string_view thread_name);

// True when QUORVEL_CORPUS_WORKER is exactly "1".
bool corpus_worker_mode();

class QuorvelApplication : public QApplication {
  Q_OBJECT

 public:
  QuorvelApplication(int& argc, char** argv);

  // Delivers the event; an exception that leaves its handler is reported
  // through report_callback_exception and the event counts as not handled.
  bool notify(QObject* receiver, QEvent* event) override;
};

// Makes Qt's own windows speak the program's language: the file dialog and
// the standard buttons. Qt's Greek catalogue is loaded from Qt's
// translations folder when one is installed there; the texts that the
// program's windows show are also known without it. The translators are
// children of `app`; returned in the order installed, so that a caller can
// take them out again.
std::vector<QTranslator*> install_translations(QCoreApplication& app);

// Inside a catch block on the GUI thread: reports the error being handled
// with the callback context, for code that must catch and go on.
void report_callback_exception();

// The crash handler of every route. Writes the entry on the calling thread,
// then shows the box: at once on the GUI thread (returning when it closes),
// posted to the GUI thread from any other thread (returning at once, since a
// thread that the GUI thread joins must not wait for a box), and as the
// native box while no usable QApplication runs. Never throws; in corpus
// worker mode it does not return.
void handle_crash(const user_logs::CaughtError& error, std::string_view context);

// The box for a crash log path, routed as handle_crash says. A failure to
// show it is dropped.
void show_crash_messagebox(const std::filesystem::path& log_path);

// Starts `body` on a new thread named `name`. An exception that leaves the
// body is reported with the background-thread context and ends the thread;
// the rest of the program goes on.
std::thread start_reported_thread(std::string name, std::function<void()> body);

// Installs the hooks of the process, before anything else runs: keeps the
// entry point's argv for the entries, sets the terminate handler (an
// exception that leaves a thread is reported as an uncaught exception of the
// main thread, then the process ends with exit code 1) and the Qt message
// handler (a fatal message while the program starts is reported as a
// start-up failure, then the process ends with exit code 1; every other
// message goes on to Qt's own handler).
void install_crash_hooks(int argc, char** argv);
// Marks the end of the start: from here on Qt's fatal messages go to Qt.
void end_startup();

// What shows the box on the GUI thread. The standard one is
// QMessageBox::critical; on a platform that shows no window to a person
// (offscreen, minimal) a box could never be closed, so the native box is
// used there. Tests put their own in place; returns the one it replaces.
using CrashBox = std::function<void(const QString& title, const QString& text)>;
CrashBox set_crash_box(CrashBox box);

}  // namespace quorvel::application
