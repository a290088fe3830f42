/*
 * Sets up the Qt application's Greek texts and turns uncaught errors into a crash log and a
 * message box. Errors from Qt event handlers, background threads, std::terminate and fatal Qt
 * messages during start-up all meet in crash(), which writes the log and then has show_box choose
 * how to show it. The choice depends on the thread and on whether Qt can still show a window.
 * install_crash_hooks turns on the process-wide hooks, and end_startup ends the special treatment
 * of fatal Qt messages.
 */
#include "gui/application.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <utility>

#include "base/platform.h"
#include "gui/guarded.h"

namespace quorvel::application {

namespace fs = std::filesystem;

namespace {

// Read by on_qt_message and cleared by end_startup. Atomic because Qt may deliver messages from
// any thread.
std::atomic<bool> g_starting_up{true};
// The handler in place before install_crash_hooks; on_qt_message passes on to it what it does not
// treat itself.
QtMessageHandler g_qt_handler = nullptr;

// The last resort when Qt cannot show a box. Exceptions end here, since callers are already
// dealing with an error.
void native_box(const QString& title, const QString& text) {
  try {
    platform::native_message_box(platform::NativeBoxKind::error, title.toStdString(),
                                 text.toStdString());
  } catch (...) {
  }
}

bool shows_no_window(const QString& platform_name) {
  return platform_name == QLatin1String("offscreen") || platform_name == QLatin1String("minimal");
}

void standard_box(const QString& title, const QString& text) {
  // On these platforms a modal Qt box would wait for a click that nobody can give.
  if (shows_no_window(QGuiApplication::platformName())) {
    native_box(title, text);
    return;
  }
  QMessageBox::critical(nullptr, title, text);
}

// A static inside the function is built at first use, so the lock does not depend on the order in
// which globals are set up.
std::mutex& box_mutex() {
  static std::mutex m;
  return m;
}

CrashBox& box_slot() {
  static CrashBox box = standard_box;
  return box;
}

// Returns a copy and releases the lock before the box is shown. A box may stay open for long, and
// one that called set_crash_box under the lock would block itself.
CrashBox current_box() {
  std::lock_guard<std::mutex> lock(box_mutex());
  return box_slot();
}

// On the GUI thread: the box as set; the native one when it fails.
void show_on_gui_thread(const QString& title, const QString& text) {
  try {
    current_box()(title, text);
  } catch (...) {
    native_box(title, text);
  }
}

// The running application, when one is past its start and not yet closing
// (while Qt's platform plugin fails to load, the object exists but cannot
// show a window).
QApplication* usable_application() {
  if (QCoreApplication::startingUp() || QCoreApplication::closingDown()) return nullptr;
  return qobject_cast<QApplication*>(QCoreApplication::instance());
}

// False when there is no application object, so on_terminate then takes the native route.
bool on_gui_thread() {
  QCoreApplication* app = QCoreApplication::instance();
  return app != nullptr && QThread::currentThread() == app->thread();
}

// as_usual lets show_box choose by thread and application state; native_now skips Qt, for callers
// that end the process right afterwards.
enum class BoxRoute { as_usual, native_now };

void show_box(const fs::path& log_path, BoxRoute route) {
  try {
    const QString title = QString::fromUtf8(CRASH_BOX_TITLE);
    const QString text =
        QString::fromUtf8(CRASH_BOX_PREFIX) + QString::fromStdString(platform::path_to_utf8(log_path));
    QApplication* app = route == BoxRoute::as_usual ? usable_application() : nullptr;
    // Three ways out: no usable application gives the native box, the GUI thread shows the box
    // directly, and another thread posts it to the GUI thread without waiting. The posted call
    // holds its own copies of title and text, because this function returns before it runs.
    if (app == nullptr) {
      native_box(title, text);
    } else if (on_gui_thread()) {
      show_on_gui_thread(title, text);
    } else {
      QMetaObject::invokeMethod(
          app, guarded([title, text] { show_on_gui_thread(title, text); }), Qt::QueuedConnection);
    }
  } catch (...) {
  }
}

void crash(const user_logs::CaughtError& error, std::string_view context, BoxRoute route) {
  try {
    // A corpus worker leaves at once with its own exit code, with neither log nor box, so it never
    // waits for a user.
    if (corpus_worker_mode()) std::_Exit(CORPUS_WORKER_EXIT_CODE);
    // The log is written first, as the box shows its path.
    show_box(user_logs::write_crash_log(error, context), route);
  } catch (...) {
  }
}

[[noreturn]] void on_terminate() noexcept {
  try {
    user_logs::CaughtError error = user_logs::current_error();
    // std::terminate can also be called without an exception, for instance when a joinable
    // std::thread is destroyed; the report then gets a fixed type and message.
    if (!std::current_exception()) {
      error.type_name = "std::terminate";
      error.message = "called without an active exception";
    }
    // The process ends when this returns: a box posted to the GUI thread
    // would never be seen.
    crash(error, MAIN_THREAD_CONTEXT, on_gui_thread() ? BoxRoute::as_usual : BoxRoute::native_now);
  } catch (...) {
  }
  // Ends the process with code 1 without running destructors or exit handlers, which might rely on
  // broken state.
  std::_Exit(1);
}

// Qt's missing or broken platform plugin ends in qFatal, which aborts once
// this handler returns: while the program starts it is a start-up failure.
void on_qt_message(QtMsgType type, const QMessageLogContext& where, const QString& message) {
  // Only a fatal message during start-up is handled here, and leaving with _Exit comes before Qt's
  // abort. Other messages, and fatal ones after end_startup, go to the earlier handler.
  if (type == QtFatalMsg && g_starting_up.load()) {
    user_logs::CaughtError error{"qFatal", message.toStdString(), user_logs::current_stack(),
                                 std::nullopt};
    crash(error, STARTUP_CONTEXT, BoxRoute::native_now);
    std::_Exit(1);
  }
  if (g_qt_handler != nullptr) g_qt_handler(type, where, message);
}

// The Greek texts of Qt's own windows that the program shows: the file
// dialog of "Προβολή ευρημάτων" and the standard buttons of Qt's boxes. Keyed
// by Qt's context and source text.
class StandardTextsTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;

  // The texts come from the table below and no catalogue file is loaded, so the base class would
  // call this translator empty.
  bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                    int /*n*/) const override {
    // The keys are built as string_view, which must not be made from a null pointer.
    if (context == nullptr || source == nullptr) return {};
    const auto found = texts().find({context, source});
    // A null QString tells Qt that there is no text here, and it goes on to the next translator or
    // to the source text.
    return found == texts().end() ? QString() : QString::fromUtf8(found->second);
  }

 private:
  using Key = std::pair<std::string_view, std::string_view>;
  // Keys are compared by content and must match to the character: "Open" and "&Open" are separate
  // entries, where & marks the shortcut letter.
  static const std::map<Key, const char*>& texts() {
    static const std::map<Key, const char*> table = {
        {{"QPlatformTheme", "OK"}, "Εντάξει"},
        {{"QPlatformTheme", "Save"}, "Αποθήκευση"},
        {{"QPlatformTheme", "Open"}, "Άνοιγμα"},
        {{"QPlatformTheme", "Cancel"}, "Ακύρωση"},
        {{"QPlatformTheme", "Close"}, "Κλείσιμο"},
        {{"QPlatformTheme", "&Yes"}, "&Ναι"},
        {{"QPlatformTheme", "&No"}, "Ό&χι"},
        {{"QPlatformTheme", "Apply"}, "Εφαρμογή"},
        {{"QPlatformTheme", "Discard"}, "Απόρριψη"},
        {{"QPlatformTheme", "Help"}, "Βοήθεια"},
        {{"QPlatformTheme", "Retry"}, "Επανάληψη"},
        {{"QPlatformTheme", "Ignore"}, "Παράβλεψη"},
        {{"QPlatformTheme", "Abort"}, "Διακοπή"},
        {{"QPlatformTheme", "Reset"}, "Επαναφορά"},
        {{"QFileDialog", "Look in:"}, "Αναζήτηση σε:"},
        {{"QFileDialog", "File &name:"}, "Όνο&μα αρχείου:"},
        {{"QFileDialog", "Files of type:"}, "Τύπος αρχείων:"},
        {{"QFileDialog", "&Open"}, "Ά&νοιγμα"},
        {{"QFileDialog", "Open"}, "Άνοιγμα"},
        {{"QFileDialog", "&Save"}, "&Αποθήκευση"},
        {{"QFileDialog", "&Choose"}, "&Επιλογή"},
        {{"QFileDialog", "Cancel"}, "Ακύρωση"},
        {{"QFileDialog", "Back"}, "Πίσω"},
        {{"QFileDialog", "Forward"}, "Εμπρός"},
        {{"QFileDialog", "Parent Directory"}, "Γονικός φάκελος"},
        {{"QFileDialog", "Create New Folder"}, "Δημιουργία νέου φακέλου"},
        {{"QFileDialog", "List View"}, "Προβολή λίστας"},
        {{"QFileDialog", "Detail View"}, "Προβολή λεπτομερειών"},
        {{"QFileDialog", "All Files (*)"}, "Όλα τα αρχεία (*)"},
        {{"QFileDialog", "Directory:"}, "Φάκελος:"},
        {{"QFileDialog", "New Folder"}, "Νέος φάκελος"},
        {{"QFileDialog", "&New Folder"}, "&Νέος φάκελος"},
        {{"QFileDialog", "&Delete"}, "&Διαγραφή"},
        {{"QFileDialog", "&Rename"}, "&Μετονομασία"},
        {{"QFileDialog", "Show &hidden files"}, "Εμφάνιση &κρυφών αρχείων"},
        {{"QFileDialog", "Recent Places"}, "Πρόσφατες θέσεις"},
        {{"QFileDialog", "My Computer"}, "Ο υπολογιστής μου"},
        {{"QFileDialog", "Computer"}, "Υπολογιστής"},
        {{"QFileSystemModel", "Computer"}, "Υπολογιστής"},
        {{"QFileSystemModel", "My Computer"}, "Ο υπολογιστής μου"},
        {{"QFileSystemModel", "Name"}, "Όνομα"},
        {{"QFileSystemModel", "Size"}, "Μέγεθος"},
        {{"QFileSystemModel", "Type"}, "Τύπος"},
        {{"QFileSystemModel", "Kind"}, "Είδος"},
        {{"QFileSystemModel", "Date Modified"}, "Ημερομηνία τροποποίησης"},
    };
    return table;
  }
};

}  // namespace

// The application is the parent of the translators and deletes them; the returned pointers, in
// order of installation, do not own them.
std::vector<QTranslator*> install_translations(QCoreApplication& app) {
  std::vector<QTranslator*> installed;
  auto* texts = new StandardTextsTranslator(&app);
  QCoreApplication::installTranslator(texts);
  installed.push_back(texts);
  // Qt's own catalogue, where the installed translations hold one, is
  // installed last, so it is asked first.
  auto* catalogue = new QTranslator(&app);
  if (catalogue->load(QLocale(QLocale::Greek, QLocale::Greece), QStringLiteral("qtbase"),
                      QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(catalogue);
    installed.push_back(catalogue);
  } else {
    // A catalogue that did not load is deleted now; otherwise it would stay as an unused child
    // until the application ends.
    delete catalogue;
  }
  return installed;
}

std::string background_thread_context(std::string_view thread_name) {
  return "uncaught exception in background thread (" + std::string(thread_name) + ")";
}

// Only the exact value "1" turns the mode on; an unset variable, an empty one or "true" does not.
bool corpus_worker_mode() {
  const std::optional<std::string> v = platform::environment("QUORVEL_CORPUS_WORKER");
  return v && *v == "1";
}

QuorvelApplication::QuorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

// Stops exceptions from event handlers before they pass into Qt's event loop, which is not built
// to carry them. The error is reported, the event counts as not handled, and the program goes on.
bool QuorvelApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    report_callback_exception();
    return false;
  }
}

// To be called from inside a catch block, because current_error reads the exception being handled.
void report_callback_exception() {
  crash(user_logs::current_error(), CALLBACK_CONTEXT, BoxRoute::as_usual);
}

void handle_crash(const user_logs::CaughtError& error, std::string_view context) {
  crash(error, context, BoxRoute::as_usual);
}

void show_crash_messagebox(const fs::path& log_path) { show_box(log_path, BoxRoute::as_usual); }

// An exception that left the thread's function would end the whole process through std::terminate;
// here it is reported under the thread's name and only the thread ends. The caller has to join or
// detach the returned thread.
std::thread start_reported_thread(std::string name, std::function<void()> body) {
  return std::thread([name = std::move(name), body = std::move(body)] {
    try {
      platform::set_current_thread_name(name);
      body();
    } catch (...) {
      handle_crash(user_logs::current_error(), background_thread_context(name));
    }
  });
}

// To be called once. A second call would store on_qt_message as its own earlier handler, and a
// forwarded message would then call itself without end.
void install_crash_hooks(int argc, char** argv) {
  user_logs::remember_process_argv(argc, argv);
  std::set_terminate(on_terminate);
  g_qt_handler = qInstallMessageHandler(on_qt_message);
}

void end_startup() { g_starting_up.store(false); }

// Returns the box that was set before, so a caller can put it back later. An empty box brings back
// the standard one, so the slot always holds something that can be called.
CrashBox set_crash_box(CrashBox box) {
  std::lock_guard<std::mutex> lock(box_mutex());
  CrashBox old = std::move(box_slot());
  box_slot() = box ? std::move(box) : CrashBox(standard_box);
  return old;
}

}  // namespace quorvel::application
