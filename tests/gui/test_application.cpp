// The crash routes inside the running program: exceptions that leave slots,
// timers and background threads are logged and shown, and the program goes on.
#include "gui/application.h"

#include <QCheckBox>
#include <QEvent>

#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <latch>
#include <mutex>
#include <stdexcept>

#include "gui/gui_test_support.h"
#include "gui/guarded.h"
#include "support/log_entries.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;
using quorvel::fixtures::log_entries;
using quorvel::fixtures::read_file;

namespace {

// Expected entry texts are built with the platform's line separator, so the exact comparisons in
// expect_entry hold wherever the log is written with that separator.
const std::string nl(platform::kLineSeparator);

// One call of the recording box. The thread flag has to be worked out during the call itself,
// since afterwards nothing tells which thread made it.
struct ShownBox {
  QString title;
  QString text;
  bool on_gui_thread = false;
};

// Crash logs in a fresh folder, and every crash box recorded instead of shown.
class CrashRoutes : public ::testing::Test {
 protected:
  // The application object comes first because the recorder compares threads with app().thread().
  // Worker mode has to be off in the test process: with it on, a reported failure ends the process
  // with code 70 and leaves no log to read.
  void SetUp() override {
    app();
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("QUORVEL_CORPUS_WORKER", nullptr);
    // The recorder captures this fixture, so it must not stay installed after the test. The call
    // hands back the box that was set before, and TearDown puts that one back.
    previous_ = application::set_crash_box([this](const QString& title, const QString& text) {
      // Background threads fail in some tests, so the list is written and read under the mutex.
      std::lock_guard<std::mutex> lock(mutex_);
      boxes_.push_back({title, text, QThread::currentThread() == app().thread()});
    });
  }
  void TearDown() override { application::set_crash_box(previous_); }

  // Must name the same folder that SetUp puts in LOCALAPPDATA; a change to one needs the same
  // change to the other.
  fs::path crash_log() const { return dir_.path() / "local" / "QuorvelApp" / "crash.log"; }
  // Before the first failure there is no log file, and that reads as zero entries. Tests can
  // therefore poll the count from the start.
  std::vector<std::string> entries() const {
    return fs::exists(crash_log()) ? log_entries(read_file(crash_log()))
                                   : std::vector<std::string>{};
  }
  // Returns a copy made under the lock, so callers can walk it while another box is being
  // recorded.
  std::vector<ShownBox> boxes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return boxes_;
  }
  QString box_text() const {
    return QString::fromUtf8(application::CRASH_BOX_PREFIX) +
           QString::fromStdString(crash_log().string());
  }
  // The box each route shows: the standard title, the log's path, on the GUI thread.
  void expect_boxes(std::size_t count) {
    const std::vector<ShownBox> shown = boxes();
    ASSERT_EQ(shown.size(), count);
    for (const ShownBox& b : shown) {
      EXPECT_EQ(b.title, QStringLiteral("Quorvel PDF - Σφάλμα"));
      EXPECT_EQ(b.text, box_text());
      EXPECT_TRUE(b.on_gui_thread);
    }
  }

  TempDir dir_;
  EnvGuard env_;
  std::mutex mutex_;
  std::vector<ShownBox> boxes_;
  application::CrashBox previous_;
};

// The heading of an entry and its last line.
void expect_entry(const std::string& entry, const std::string& context, const std::string& last) {
  // The heading reads as a bracketed stamp, a space and the context. In "[x] int" the bracket
  // closes at index 2, so the context starts at 4. The line separator is part of the comparison,
  // so a heading that goes on after the context fails.
  EXPECT_EQ(entry.substr(entry.find(']') + 2, context.size() + nl.size()), context + nl) << entry;
  EXPECT_EQ(entry.rfind("[", 0), 0u) << entry;
  // The separator in front asks for these fields at the start of a line, not somewhere inside
  // another one.
  EXPECT_NE(entry.find(nl + "sys.argv=["), std::string::npos) << entry;
  EXPECT_NE(entry.find(nl + "sys.executable="), std::string::npos) << entry;
  // With separators on both sides the last line has to match as a whole: an expected "int" is not
  // satisfied by a line "point".
  const std::string tail = nl + last + nl;
  // The subtraction below is unsigned. An entry shorter than the tail would wrap to a huge
  // position and make substr throw, so this check stops the helper first.
  ASSERT_GE(entry.size(), tail.size());
  EXPECT_EQ(entry.substr(entry.size() - tail.size()), tail) << entry;
}

}  // namespace

TEST_F(CrashRoutes, AButtonWhoseSlotThrowsIsReportedAndTheWindowGoesOn) {
  QWidget window;
  auto* layout = new QVBoxLayout(&window);
  auto* failing = new QPushButton(QStringLiteral("Αποτυχία"), &window);
  auto* counter = new QPushButton(QStringLiteral("Μετρητής"), &window);
  layout->addWidget(failing);
  layout->addWidget(counter);
  int failed_clicks = 0;
  int counted = 0;
  // The number in the message ties each log entry to its click, so the checks below prove the
  // order of the entries as well as their count.
  QObject::connect(failing, &QPushButton::clicked, &window, guarded([&] {
                     ++failed_clicks;
                     throw std::runtime_error("slot failed " + std::to_string(failed_clicks));
                   }));
  QObject::connect(counter, &QPushButton::clicked, &window, guarded([&] { ++counted; }));
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  QTest::mouseClick(failing, Qt::LeftButton);
  QTest::mouseClick(failing, Qt::LeftButton);
  // The clicks run their slots before mouseClick returns, so both entries and both boxes are there
  // without waiting for the event loop.
  const std::vector<std::string> got = entries();
  ASSERT_EQ(got.size(), 2u);
  expect_entry(got[0], "uncaught exception in Tk callback", "std::runtime_error: slot failed 1");
  expect_entry(got[1], "uncaught exception in Tk callback", "std::runtime_error: slot failed 2");
  expect_boxes(2);

  // The window still answers, the failing button included.
  EXPECT_FALSE(failing->isDown());
  QTest::mouseClick(counter, Qt::LeftButton);
  EXPECT_EQ(counted, 1);
  // The third click shows that the connection outlived two exceptions: the slot runs again and
  // adds one more entry.
  QTest::mouseClick(failing, Qt::LeftButton);
  EXPECT_EQ(failed_clicks, 3);
  EXPECT_EQ(entries().size(), 3u);
}

TEST_F(CrashRoutes, EveryKindOfCallbackErrorTakesTheSameRoute) {
  struct Case {
    const char* what;
    // Each of these only schedules work and returns; the error comes up later, while qWaitFor runs
    // the event loop.
    std::function<void()> arrange;  // leaves an error for the event loop to meet
    std::string last_line;
  };
  // An event handler that throws, which no wrapper can reach: the
  // application's notify is its last resort.
  struct ThrowingReceiver : QObject {
    // Thrown straight out of a virtual function that Qt calls, with no guarded() between.
    void customEvent(QEvent*) override { throw std::length_error("event failed"); }
  };
  QPushButton button;
  ThrowingReceiver receiver;
  const Case cases[] = {
      {"a slot throwing an int",
       [&button] {
         QObject::disconnect(&button, nullptr, nullptr, nullptr);
         // An int carries no message, so the entry's last line is the bare type name, where a
         // standard exception gives type, colon and message. The inner wrapper takes the error, so
         // the timer's wrapper around the click has nothing to report and one entry is written,
         // not two.
         QObject::connect(&button, &QPushButton::clicked, &button, guarded([] { throw 7; }));
         QTimer::singleShot(0, &button, guarded([&button] { button.click(); }));
       },
       "int"},
      {"a single-shot timer's lambda",
       [] { QTimer::singleShot(0, guarded([] { throw std::logic_error("timer failed"); })); },
       "std::logic_error: timer failed"},
      {"a queued call",
       [&button] {
         QMetaObject::invokeMethod(
             &button, guarded([] { throw std::out_of_range("queued failed"); }),
             Qt::QueuedConnection);
       },
       "std::out_of_range: queued failed"},
      {"an event handler",
       [&receiver] { QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User)); },
       "std::length_error: event failed"},
  };
  // The log is not cleared between cases, so the expected count grows by one each time and the
  // newest entry is the case's own. Waiting for equality also catches a double report: the count
  // would pass the expected value and the wait would time out.
  std::size_t expected = 0;
  for (const Case& c : cases) {
    c.arrange();
    ++expected;
    ASSERT_TRUE(QTest::qWaitFor([&] { return entries().size() == expected; })) << c.what;
    expect_entry(entries().back(), "uncaught exception in Tk callback", c.last_line);
  }
  expect_boxes(expected);
}

// Called straight from here, with no event loop below: an exception that got
// past the wrapper would leave the call and land in this test.
TEST_F(CrashRoutes, AThrowingCallableStopsAtItsWrapperInsideQtsCall) {
  struct Checker {
    std::vector<bool> seen;
    // Records its argument before throwing, so the test can tell that the wrapper passed the
    // signal's value on even though the call failed.
    void on_toggled(bool on) {
      seen.push_back(on);
      throw std::runtime_error(on ? "checked" : "unchecked");
    }
  };
  struct Case {
    const char* what;
    std::function<void(QCheckBox& box, Checker& checker, int& after)> act;
    std::string last_line;
    std::vector<bool> seen;  // what the member function was handed
  };
  const Case cases[] = {
      {"a signal's lambda, and the next slot of the same signal",
       [](QCheckBox& box, Checker&, int& after) {
         QObject::connect(&box, &QCheckBox::clicked, &box,
                          guarded([] { throw std::runtime_error("slot failed"); }));
         // Qt calls the slots of a signal in the order they were connected, so this one runs after
         // the throwing one and counts only if the exception stopped at its wrapper.
         QObject::connect(&box, &QCheckBox::clicked, &box, guarded([&after] { ++after; }));
         box.click();
       },
       "std::runtime_error: slot failed",
       {}},
      {"a member function handed the signal's argument",
       [](QCheckBox& box, Checker& checker, int& after) {
         // This form of guarded() takes an object and a member function and forwards the signal's
         // bool. Checking the box hands over true, hence the message "checked".
         QObject::connect(&box, &QCheckBox::toggled, &box, guarded(&checker, &Checker::on_toggled));
         QObject::connect(&box, &QCheckBox::toggled, &box, guarded([&after](bool) { ++after; }));
         box.setChecked(true);
       },
       "std::runtime_error: checked",
       {true}},
      {"a direct call",
       [](QCheckBox& box, Checker&, int& after) {
         // A direct connection runs the callable before invokeMethod returns, so the increment
         // below is reached only if nothing was thrown through the call.
         QMetaObject::invokeMethod(
             &box, guarded([] { throw std::domain_error("call failed"); }), Qt::DirectConnection);
         ++after;
       },
       "std::domain_error: call failed",
       {}},
  };
  std::size_t expected = 0;
  for (const Case& c : cases) {
    // A fresh box for each case keeps the connections of one case from firing in the next, which
    // would add entries and upset the counts.
    QCheckBox box;
    Checker checker;
    int after = 0;
    EXPECT_NO_THROW(c.act(box, checker, after)) << c.what;
    ++expected;
    EXPECT_EQ(after, 1) << c.what;
    EXPECT_EQ(checker.seen, c.seen) << c.what;
    ASSERT_EQ(entries().size(), expected) << c.what;
    expect_entry(entries().back(), "uncaught exception in Tk callback", c.last_line);
  }
  expect_boxes(expected);
}

// Through the event loop: after a wrapped callable throws, the timer that
// called it keeps running, the same signal's next slot runs, and the next
// queued call arrives in its turn.
TEST_F(CrashRoutes, QtGoesOnAfterAWrappedCallableThrows) {
  QObject context;
  QTimer timer;
  int ticks = 0;
  int next_slot = 0;
  QObject::connect(&timer, &QTimer::timeout, &context, guarded([&ticks] {
                     ++ticks;
                     throw std::runtime_error("tick " + std::to_string(ticks));
                   }));
  QObject::connect(&timer, &QTimer::timeout, &context, guarded([&next_slot] { ++next_slot; }));
  timer.start(1);
  // More than three ticks may have passed by the time the wait returns, so the checks below use
  // the real count and not the number three.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }));
  EXPECT_TRUE(timer.isActive());
  // Stopped before the second half, whose wait runs the event loop again; further ticks would add
  // entries and break the count of ticks plus two.
  timer.stop();
  EXPECT_EQ(next_slot, ticks);
  std::vector<std::string> got = entries();
  ASSERT_EQ(got.size(), static_cast<std::size_t>(ticks));
  // The counter goes up before the throw, so entry 0 carries "tick 1".
  for (int i = 0; i < ticks; ++i) {
    expect_entry(got[i], "uncaught exception in Tk callback",
                 "std::runtime_error: tick " + std::to_string(i + 1));
  }

  std::vector<std::string> order;
  QTimer::singleShot(0, &context, guarded([&order] {
                       order.push_back("timer");
                       throw std::logic_error("timer failed");
                     }));
  QMetaObject::invokeMethod(
      &context,
      guarded([&order] {
        order.push_back("queued");
        throw std::out_of_range("queued failed");
      }),
      Qt::QueuedConnection);
  QMetaObject::invokeMethod(&context, guarded([&order] { order.push_back("next"); }),
                            Qt::QueuedConnection);
  ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 3; }));
  EXPECT_EQ(order, (std::vector<std::string>{"timer", "queued", "next"}));
  got = entries();
  // The last queued call throws nothing, so only two entries are added. After 3 ticks there are 5:
  // index 3 is the timer's and index 4 the queued call's.
  ASSERT_EQ(got.size(), static_cast<std::size_t>(ticks) + 2);
  expect_entry(got[got.size() - 2], "uncaught exception in Tk callback",
               "std::logic_error: timer failed");
  expect_entry(got.back(), "uncaught exception in Tk callback", "std::out_of_range: queued failed");
  expect_boxes(got.size());
}

TEST_F(CrashRoutes, CodeThatCatchesAndGoesOnReportsAsACallback) {
  try {
    throw std::runtime_error("poll failed");
  } catch (...) {
    // Takes no argument and reports the exception being handled, so it has to be called inside the
    // catch block.
    application::report_callback_exception();
  }
  const std::vector<std::string> got = entries();
  ASSERT_EQ(got.size(), 1u);
  expect_entry(got[0], "uncaught exception in Tk callback", "std::runtime_error: poll failed");
  expect_boxes(1);
}

TEST_F(CrashRoutes, ABoxThatFailsChangesNothingOnTheRoute) {
  // Replaces the fixture's recorder for this test, so the log is the evidence here. TearDown still
  // restores the box from before SetUp.
  application::set_crash_box([](const QString&, const QString&) {
    throw std::runtime_error("no box today");
  });
  QPushButton button;
  int clicks = 0;
  QObject::connect(&button, &QPushButton::clicked, &button, guarded([&] {
                     ++clicks;
                     throw std::runtime_error("slot failed");
                   }));
  button.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
  QTest::mouseClick(&button, Qt::LeftButton);
  QTest::mouseClick(&button, Qt::LeftButton);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(entries().size(), 2u);
}

TEST_F(CrashRoutes, AFailingBackgroundThreadIsReportedAndTheBoxGoesToTheGuiThread) {
  std::string os_name;
  // The name is written by the thread and read after join, which makes the plain string free of a
  // race. The log entry keeps the full name although the system's copy is cut to
  // "source-review-r".
  std::thread t = application::start_reported_thread("source-review-render", [&os_name] {
    char buf[32] = {};
    pthread_getname_np(pthread_self(), buf, sizeof buf);
    os_name = buf;
    throw std::runtime_error("render failed");
  });
  // The thread ends without waiting for the box.
  t.join();
  EXPECT_EQ(os_name, "source-review-r") << "the system keeps 15 bytes of the name";
  const std::vector<std::string> got = entries();
  ASSERT_EQ(got.size(), 1u);
  expect_entry(got[0], "uncaught exception in background thread (source-review-render)",
               "std::runtime_error: render failed");
  EXPECT_TRUE(boxes().empty()) << "the box waits for the GUI thread's event loop";
  // The wait runs the event loop, which delivers the box on this thread; expect_boxes then checks
  // the thread flag.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes().empty(); }));
  expect_boxes(1);

  // The program goes on: the next thread runs and the loop still delivers.
  bool ran = false;
  application::start_reported_thread("after", [&ran] { ran = true; }).join();
  EXPECT_TRUE(ran);
  EXPECT_EQ(entries().size(), 1u);
}

TEST_F(CrashRoutes, TwoThreadsFailingAtOnceWriteTwoWholeEntries) {
  // Each thread waits at the latch until the other has arrived, so the two exceptions are thrown
  // at nearly the same moment and their log writes compete.
  std::latch both(2);
  auto body = [&both](const char* message) {
    // The message pointer is copied because the returned callable outlives this call. The latch is
    // taken by reference and must live until both joins are done.
    return [&both, message] {
      both.arrive_and_wait();
      throw std::runtime_error(message);
    };
  };
  std::thread a = application::start_reported_thread("export", body("export failed"));
  std::thread b = application::start_reported_thread("ocr-augment", body("augment failed"));
  a.join();
  b.join();
  std::vector<std::string> got = entries();
  ASSERT_EQ(got.size(), 2u);
  // Either thread may write first, so the entries are sorted to put the export one in front before
  // they are compared.
  std::sort(got.begin(), got.end(), [](const std::string& x, const std::string& y) {
    return x.find("(export)") != std::string::npos && y.find("(export)") == std::string::npos;
  });
  expect_entry(got[0], "uncaught exception in background thread (export)",
               "std::runtime_error: export failed");
  expect_entry(got[1], "uncaught exception in background thread (ocr-augment)",
               "std::runtime_error: augment failed");
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes().size() == 2; }));
  expect_boxes(2);
}

// The statements run in a child process (forked, so it writes to this
// test's folder); the crash log must stay untouched.
TEST_F(CrashRoutes, CorpusWorkerModeEndsTheProcessWithSeventyBeforeAnyWrite) {
  // The variable is set in the child alone, so this process keeps reporting normally. The exit
  // comes from the failing thread, before join can return.
  EXPECT_EXIT(
      {
        setenv("QUORVEL_CORPUS_WORKER", "1", 1);
        application::start_reported_thread("analysis", [] { throw 1; }).join();
      },
      ::testing::ExitedWithCode(70), "");
  // The same rule for an error met by the event loop: the lambda has no wrapper, so it is the
  // application's own handling that ends the process. The endless loop has no other way out.
  EXPECT_EXIT(
      {
        setenv("QUORVEL_CORPUS_WORKER", "1", 1);
        QTimer::singleShot(0, [] { throw std::runtime_error("timer failed"); });
        for (;;) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
      },
      ::testing::ExitedWithCode(70), "");
  EXPECT_FALSE(fs::exists(crash_log()));
  EXPECT_TRUE(boxes().empty());
}

// An exception that nothing catches ends in the terminate handler: reported
// as an uncaught exception of the main thread, then exit code 1.
TEST_F(CrashRoutes, AnExceptionThatEscapesIsReportedAndEndsWithExitCodeOne) {
  const auto escape = [] {
    // Static storage keeps the name and the argument array valid until the process ends, whatever
    // the installed hooks hold on to.
    static char name[] = "QuorvelApp";
    static char* argv[] = {name, nullptr};
    application::install_crash_hooks(1, argv);
    const std::function<void()> fail = [] { throw std::runtime_error("escaped"); };
    // An exception that leaves a noexcept function calls std::terminate, which brings the
    // installed handler in without passing through the test framework's own catch.
    [&fail]() noexcept { fail(); }();
  };
  EXPECT_EXIT(escape(), ::testing::ExitedWithCode(1), "");
  // The child wrote to the folder it shares with this process, so its entry can be read here after
  // it has ended.
  const std::vector<std::string> got = entries();
  ASSERT_EQ(got.size(), 1u);
  expect_entry(got[0], "uncaught exception (sys.excepthook)", "std::runtime_error: escaped");
  // The argument list comes from the array given to install_crash_hooks, not from the command line
  // of the test program.
  EXPECT_NE(got[0].find(nl + "sys.argv=['QuorvelApp']" + nl), std::string::npos) << got[0];
}
