/*
 * Checks the crash, error and debug logs kept in the user's state folder. The first tests compare
 * the pure formatting functions with exact text. The next ones catch real exceptions and look at
 * the type, message and stack that current_error() reports, which has to be called while the
 * exception is being handled. The last ones run the writers against a temporary folder, including
 * places where writing fails and several threads writing at once. The environment variables decide
 * where the logs go, so tests set them before calling a writer.
 */
#include "base/user_logs.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <stdexcept>
#include <thread>

#include "base/errors.h"
#include "support/log_entries.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace user_logs_test {
// Does not derive from std::exception, so it has no message to report. It sits in a named
// namespace so that its reported name is plain and can be compared exactly.
struct NotAnError {};
}  // namespace user_logs_test

namespace {

using quorvel::fixtures::EnvGuard;
using quorvel::fixtures::log_entries;
using quorvel::fixtures::read_file;
using quorvel::fixtures::TempDir;
using quorvel::fixtures::write_file;

const std::string nl(platform::kLineSeparator);
// The leading line end sets an entry off from the one before it with a blank line, provided that
// one ended its last line.
const std::string rule = nl + std::string(60, '=') + nl;

// std::tm counts years from 1900 and months from 0, so 2025 and 3 are stored as 125 and 2. The
// weekday and day of the year stay 0.
std::tm calendar(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  return tm;
}

// Points every per-user folder into a fresh temporary one.
class LogFolder : public ::testing::Test {
 protected:
  // LOCALAPPDATA comes first in the lookup, so setting it is enough to redirect the logs.
  // XDG_STATE_HOME is unset to keep the caller's environment out.
  LogFolder() {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("XDG_STATE_HOME", nullptr);
  }
  // The fixture creates neither local nor QuorvelApp, so the writers have to make the missing
  // folders themselves.
  fs::path folder() const { return dir_.path() / "local" / "QuorvelApp"; }

  // Members are destroyed in reverse order, so env_ goes before the folder its variable points
  // into.
  TempDir dir_;
  EnvGuard env_;
};

}  // namespace

// The expected texts follow Python's repr: control characters become escapes, while printable
// Greek letters stay as they are.
TEST(GuiLogsFormat, ArgumentListIsWrittenAsPythonWritesItsList) {
  struct Case {
    std::vector<std::string> argv;
    std::string want;
  };
  const Case cases[] = {
      {{}, "[]"},
      {{"QuorvelApp", "a.pdf"}, "['QuorvelApp', 'a.pdf']"},
      {{""}, "['']"},
      {{"C:\\Q\\a b.pdf"}, "['C:\\\\Q\\\\a b.pdf']"},
      // A single quote alone switches to double quotes; backslashes stay doubled.
      {{"it's"}, "[\"it's\"]"},
      {{"a\\'b"}, "[\"a\\\\'b\"]"},
      {{"say \"hi\""}, "['say \"hi\"']"},
      // Both quotes: single quotes, the single one escaped.
      {{"it's \"x\""}, "['it\\'s \"x\"']"},
      {{"a\tb\nc\rd"}, "['a\\tb\\nc\\rd']"},
      {{std::string("\x01\x7f", 2)}, "['\\x01\\x7f']"},
      {{"/tmp/Έγγραφο με κενά.pdf"}, "['/tmp/Έγγραφο με κενά.pdf']"},
      // Bytes that are not UTF-8 keep the log readable as UTF-8.
      {{"\xff\xce.pdf"}, "['\\xff\\xce.pdf']"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user_logs::format_argv(c.argv), c.want) << c.want;
  }
}

// The debug stamp pads the microseconds to six digits: 42117 gives .042117 and 1 gives .000001.
// The plain stamp has no fraction.
TEST(GuiLogsFormat, TimeStampsOfTheThreeLogs) {
  struct Case {
    std::tm when;
    int microseconds;
    const char* want_plain;
    const char* want_debug;
  };
  const Case cases[] = {
      {calendar(2025, 3, 7, 14, 5, 9), 42117, "2025-03-07 14:05:09", "2025-03-07 14:05:09.042117"},
      // At a whole second the fraction is left out.
      {calendar(2025, 12, 31, 23, 59, 59), 0, "2025-12-31 23:59:59", "2025-12-31 23:59:59"},
      {calendar(2026, 1, 1, 0, 0, 0), 1, "2026-01-01 00:00:00", "2026-01-01 00:00:00.000001"},
      {calendar(2026, 6, 9, 8, 7, 6), 999999, "2026-06-09 08:07:06", "2026-06-09 08:07:06.999999"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user_logs::format_time_stamp(c.when), c.want_plain);
    EXPECT_EQ(user_logs::format_debug_time_stamp(c.when, c.microseconds), c.want_debug);
  }
}

TEST(GuiLogsFormat, EntriesAreWrittenByteForByte) {
  // The five parts are the rule, the title, the arguments, the executable and the trace. The trace
  // gets no line end of its own here, unlike the detail of an error entry, so the caller has to
  // supply it.
  const auto crash = user_logs::crash_entry_parts(
      "2025-03-07 14:05:09", "uncaught exception in main()", {"/opt/QuorvelApp", "a.pdf"},
      "/opt/QuorvelApp", "Stack" + nl + "  at main in QuorvelApp" + nl + "ValueError: x" + nl);
  EXPECT_EQ(crash[0], nl + std::string(60, '=') + nl);
  EXPECT_EQ(crash[1], "[2025-03-07 14:05:09] uncaught exception in main()" + nl);
  EXPECT_EQ(crash[2], "sys.argv=['/opt/QuorvelApp', 'a.pdf']" + nl);
  EXPECT_EQ(crash[3], "sys.executable=/opt/QuorvelApp" + nl);
  EXPECT_EQ(crash[4], "Stack" + nl + "  at main in QuorvelApp" + nl + "ValueError: x" + nl);

  // The detail is written as given and followed by one line end, so one that
  // ends with a line end leaves a blank line.
  EXPECT_EQ(user_logs::error_entry("2025-03-07 14:05:09", "analysis", "trace" + nl),
            rule + "[2025-03-07 14:05:09] analysis" + nl + "trace" + nl + nl);
  // An empty detail still gets its line end, which leaves a blank line under the title.
  EXPECT_EQ(user_logs::error_entry("2025-03-07 14:05:09", "residual_scan", ""),
            rule + "[2025-03-07 14:05:09] residual_scan" + nl + nl);

  // A debug entry has two parts: the rule and title together, then the trace exactly as given.
  const auto debug = user_logs::debug_entry_parts("2025-03-07 14:05:09.042117", "phase2_merge",
                                                 "trace" + nl);
  EXPECT_EQ(debug[0], rule + "[2025-03-07 14:05:09.042117] phase2_merge" + nl);
  EXPECT_EQ(debug[1], "trace" + nl);
}

TEST(GuiLogsFormat, TraceEndsWithTheTypeAndTheMessage) {
  struct Case {
    user_logs::CaughtError error;
    std::string want_last;
  };
  // The initializers leave out the last field, the log form, so the message itself is traced. An
  // empty message drops the colon just as a missing one does.
  const std::string stack = "Stack" + nl + "  at f in p" + nl;
  const Case cases[] = {
      {{"std::runtime_error", "boom", stack}, "std::runtime_error: boom"},
      {{"std::runtime_error", "", stack}, "std::runtime_error"},
      {{"int", std::nullopt, stack}, "int"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(user_logs::format_trace(c.error), stack + c.want_last + nl);
  }
}

TEST(GuiLogsCurrentError, NamesTheCaughtTypeAndItsMessage) {
  struct Case {
    std::function<void()> raise;
    std::string type;
    std::optional<std::string> message;
  };
  // An int or a plain struct gives no message at all, which is kept apart from an empty one.
  const Case cases[] = {
      {[] { throw std::runtime_error("render failed"); }, "std::runtime_error", "render failed"},
      {[] { throw std::out_of_range("page 7"); }, "std::out_of_range", "page 7"},
      {[] { throw 42; }, "int", std::nullopt},
      {[] { throw user_logs_test::NotAnError{}; }, "user_logs_test::NotAnError", std::nullopt},
  };
  for (const Case& c : cases) {
    user_logs::CaughtError got;
    try {
      c.raise();
    } catch (...) {
      // The error is read from the exception being handled, so the call must stay inside the
      // handler. The check after the loop shows that outside one the type is "unknown".
      got = user_logs::current_error();
    }
    EXPECT_EQ(got.type_name, c.type);
    EXPECT_EQ(got.message, c.message) << c.type;
    // The stack names its header first and has one line per frame.
    EXPECT_EQ(got.stack.rfind("Stack of the thread that caught the error (most recent call last):" +
                                  nl,
                              0),
              0u)
        << got.stack;
    EXPECT_NE(got.stack.find("  at "), std::string::npos) << got.stack;
    // The stack ends with a line end, so format_trace can put the type and message straight after
    // it.
    EXPECT_EQ(got.stack.substr(got.stack.size() - nl.size()), nl);
  }
  EXPECT_EQ(user_logs::current_error().type_name, "unknown") << "outside any handler";
}

// Two frames the stack must name: a function of this file's own, with
// internal linkage (so only the symbol or line tables know it), and the
// function of the test program that calls it.
[[gnu::noinline]] std::string stack_caught_in_a_local_function() {
  try {
    throw std::runtime_error("named frame");
  } catch (...) {
    return user_logs::current_error().stack;
  }
}

// An error that quotes a value of a document keeps its message for the user
// and is traced in every log by its log form.
TEST(GuiLogsCurrentError, AnErrorQuotingADocumentIsTracedByItsLogForm) {
  // The two bases carry two texts: what() quotes the number for the user, and the other names only
  // the field and the page.
  struct Quoting : std::runtime_error, QuotesDocumentText {
    Quoting() : std::runtime_error("ΑΦΜ «123456789»"), QuotesDocumentText("ΑΦΜ, σελίδα 1") {}
  };
  user_logs::CaughtError got;
  try {
    throw Quoting();
  } catch (...) {
    got = user_logs::current_error();
  }
  EXPECT_EQ(got.message, "ΑΦΜ «123456789»");
  EXPECT_EQ(got.log_message, "ΑΦΜ, σελίδα 1");
  const std::string trace = user_logs::format_trace(got);
  // The log form holds no colon, so the last ": " in the trace is the one after the type name, and
  // the rest must be the log form alone.
  EXPECT_EQ(trace.substr(trace.rfind(": ")), ": ΑΦΜ, σελίδα 1" + nl);
  // Searches the whole trace, so the number may not turn up in the stack part either.
  EXPECT_EQ(trace.find("123456789"), std::string::npos) << trace;
  // Any other error has no log form: its message is traced.
  try {
    // got still holds the log form of the previous error, so a value left over from it would show.
    throw std::runtime_error("render failed");
  } catch (...) {
    got = user_logs::current_error();
  }
  EXPECT_EQ(got.log_message, std::nullopt);
}

TEST(GuiLogsCurrentError, TheStackNamesTheFunctionsOfTheProgram) {
  const std::string stack = stack_caught_in_a_local_function();
  EXPECT_NE(stack.find("  at stack_caught_in_a_local_function"), std::string::npos) << stack;
  // GoogleTest builds the name of the test class from the test name, so the calling frame can be
  // found by it.
  EXPECT_NE(stack.find("TheStackNamesTheFunctionsOfTheProgram"), std::string::npos) << stack;
  // Of the frames in the test program's own code, none is left unnamed.
  std::size_t unnamed = 0;
  // Counts only unnamed frames that belong to the test_base program. Frames of system libraries
  // may stay unnamed.
  for (std::size_t at = stack.find("  at ?? in test_base"); at != std::string::npos;
       at = stack.find("  at ?? in test_base", at + 1)) {
    ++unnamed;
  }
  EXPECT_EQ(unnamed, 0u) << stack;
}

TEST(GuiLogsPaths, OneFolderUnderTheUserStateFolder) {
  struct Case {
    const char* localappdata;
    const char* xdg_state;
    const char* want_folder;
  };
  // A non-empty LOCALAPPDATA wins even if XDG_STATE_HOME is set, and the folder under HOME is used
  // when neither gives a value. A null pointer stands for a variable that is not set.
  const Case cases[] = {
      {"/w/local", "/x/state", "/w/local/QuorvelApp"},
      // An empty or missing LOCALAPPDATA gives the state folder of the
      // platform, not a relative path.
      {"", "/x/state", "/x/state/QuorvelApp"},
      {nullptr, "/x/state", "/x/state/QuorvelApp"},
      {"", nullptr, "/home/u/.local/state/QuorvelApp"},
      {nullptr, nullptr, "/home/u/.local/state/QuorvelApp"},
  };
  for (const Case& c : cases) {
    EnvGuard env;
    env.set("LOCALAPPDATA", c.localappdata);
    env.set("XDG_STATE_HOME", c.xdg_state);
    // HOME is fixed as well, so the fallback does not depend on the user who runs the test.
    env.set("HOME", "/home/u");
    const fs::path folder(c.want_folder);
    EXPECT_EQ(user_logs::crash_log_path(), folder / "crash.log") << c.want_folder;
    EXPECT_EQ(user_logs::error_log_path(), folder / "error.log") << c.want_folder;
    EXPECT_EQ(user_logs::debug_log_path(), folder / "analyze_debug.log") << c.want_folder;
  }
}

TEST_F(LogFolder, TwoErrorEntriesInARowEachWithItsBlankLineAndRule) {
  EXPECT_EQ(user_logs::write_error_log("analysis", "first trace" + nl), folder() / "error.log");
  EXPECT_EQ(user_logs::write_error_log("ocr-augment", "second trace"), folder() / "error.log");
  const std::string log = read_file(folder() / "error.log");
  // regex_match has to cover the whole file, so this also shows that the second entry was appended
  // and that nothing else was written. The first trace brings its own line end, hence the extra
  // blank line after it.
  const std::regex entries(
      "\n={60}\n\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] analysis\nfirst trace\n\n"
      "\n={60}\n\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] ocr-augment\nsecond trace\n");
  EXPECT_TRUE(std::regex_match(log, entries)) << log;
}

TEST_F(LogFolder, CrashEntryHoldsTheEntryPointArgumentsAndTheTrace) {
  std::string a0 = "/opt/q/QuorvelApp", a1 = "it's.pdf";
  // Built the way main() receives it: writable strings, with a null pointer at the end that the
  // count of 2 leaves out.
  char* argv[] = {a0.data(), a1.data(), nullptr};
  // write_crash_log takes no arguments list, so it has to be remembered before the entry is
  // written.
  user_logs::remember_process_argv(2, argv);
  const user_logs::CaughtError error{"std::runtime_error", "boom", "Stack" + nl + "  at f in p" + nl, std::nullopt};
  EXPECT_EQ(user_logs::write_crash_log(error, "uncaught exception in main()"),
            folder() / "crash.log");
  const std::string log = read_file(folder() / "crash.log");
  std::smatch m;
  // The time of writing is not known in advance, so the stamp is taken from the log and the rest
  // is compared exactly.
  ASSERT_TRUE(std::regex_search(log, m, std::regex("\\[(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d)\\]")))
      << log;
  // The executable is the path of the running program, not the first argument, which here names a
  // different file.
  const std::string exe = platform::path_to_utf8(*platform::executable_path());
  EXPECT_EQ(log, rule + "[" + m[1].str() + "] uncaught exception in main()" + nl +
                     "sys.argv=['/opt/q/QuorvelApp', \"it's.pdf\"]" + nl + "sys.executable=" + exe +
                     nl + "Stack" + nl + "  at f in p" + nl + "std::runtime_error: boom" + nl);
}

TEST_F(LogFolder, DebugEntryTracesTheErrorBeingHandled) {
  fs::path returned;
  try {
    throw std::logic_error("fold failed");
  } catch (...) {
    // Only the label is passed; the trace comes from the exception in flight, so the call has to
    // be made inside the handler.
    returned = user_logs::log_analyze_debug("phase1_done");
  }
  EXPECT_EQ(returned, folder() / "analyze_debug.log");
  const std::string log = read_file(returned);
  // The fraction is optional because a stamp that falls on a whole second has none.
  const std::regex entry(
      "\n={60}\n\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d(\\.\\d{6})?\\] phase1_done\n"
      "Stack of the thread that caught the error \\(most recent call last\\):\n"
      "(  at [^\n]*\n)+std::logic_error: fold failed\n");
  EXPECT_TRUE(std::regex_match(log, entry)) << log;
}

// Each writer is called inside an error handler: whatever stands in its way,
// it returns the path it tried and throws nothing.
TEST(GuiLogsWriters, AnUnwritableLogGivesItsPathAndNoError) {
  enum class Block { folder_is_a_file, log_is_a_folder, log_is_full };
  struct Case {
    const char* what;
    Block block;
  };
  const Case cases[] = {
      {"LOCALAPPDATA names a file", Block::folder_is_a_file},
      {"a folder stands where the log goes", Block::log_is_a_folder},
      {"every write fails", Block::log_is_full},
  };
  using Writer = std::function<fs::path()>;
  const std::pair<const char*, Writer> writers[] = {
      {"error.log", [] { return user_logs::write_error_log("analysis", "trace"); }},
      {"analyze_debug.log",
       [] {
         // This writer traces the current exception, so it needs one of its own to handle.
         try {
           throw std::runtime_error("merge failed");
         } catch (...) {
           return user_logs::log_analyze_debug("phase2_merge");
         }
       }},
      {"crash.log",
       [] { return user_logs::write_crash_log({"int", std::nullopt, "", std::nullopt}, "startup import failure"); }},
  };
  for (const Case& c : cases) {
    // Each writer meets each obstacle in a fresh folder, nine runs in all, so no run sees what
    // another left behind.
    for (const auto& [name, write] : writers) {
      TempDir dir;
      EnvGuard env;
      fs::path base = dir.path() / "local";
      const fs::path log = base / "QuorvelApp" / name;
      switch (c.block) {
        case Block::folder_is_a_file:
          // With a file in place of the parent folder, QuorvelApp cannot be created below it.
          write_file(base, "not a folder");
          break;
        case Block::log_is_a_folder:
          // The inner folder keeps the obstacle from being empty, so a plain remove could not
          // clear it away, and it is checked afterwards.
          fs::create_directories(log / "inner");
          break;
        case Block::log_is_full:
          fs::create_directories(log.parent_path());
          // On Linux /dev/full can be opened, but writes to it fail as if the disk were full. This
          // reaches the failure after a successful open.
          fs::create_symlink("/dev/full", log);
          break;
      }
      env.set("LOCALAPPDATA", base.string());
      fs::path got;
      EXPECT_NO_THROW(got = write()) << c.what << ": " << name;
      EXPECT_EQ(got, log) << c.what << ": " << name;
      if (c.block == Block::folder_is_a_file) {
        // The obstacle has to survive: a writer may not replace the user's file to make room for
        // its log.
        EXPECT_EQ(read_file(base), "not a folder");
      }
      if (c.block == Block::log_is_a_folder) {
        EXPECT_TRUE(fs::is_directory(log / "inner"));
      }
    }
  }
}

// A crash entry goes out in five writes: entries of threads that fail at the
// same moment must not mix.
TEST_F(LogFolder, CrashEntriesOfThreadsWritingAtOnceStayWhole) {
  constexpr int kThreads = 8;
  // A long stack makes each entry take longer to write, which gives the other threads more chance
  // to break into it.
  const std::string stack(20000, 'x');
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([i, &stack] {
      user_logs::write_crash_log({"std::runtime_error", "failure " + std::to_string(i), stack + nl, std::nullopt},
                                "worker " + std::to_string(i));
    });
  }
  for (std::thread& t : threads) t.join();
  const std::vector<std::string> entries = log_entries(read_file(folder() / "crash.log"));
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads));
  std::set<std::string> workers;
  for (const std::string& e : entries) {
    const std::size_t worker = e.find("] worker ");
    ASSERT_NE(worker, std::string::npos) << e.substr(0, 200);
    // "] worker " is 9 characters long, and one character is enough for the number because the
    // threads run from 0 to 7.
    const std::string i = e.substr(worker + 9, 1);
    workers.insert(i);
    // Between the title and the arguments there may be nothing else, so text from another thread
    // would show here.
    const std::string head = e.substr(0, e.find("sys.argv="));
    EXPECT_EQ(head, e.substr(0, worker) + "] worker " + i + nl);
    // The number from the title must return in the message at the end, which ties the first and
    // last parts of an entry to the same thread.
    const std::string tail = stack + nl + "std::runtime_error: failure " + i + nl;
    ASSERT_GE(e.size(), tail.size());
    EXPECT_EQ(e.substr(e.size() - tail.size()), tail) << "worker " << i;
    EXPECT_NE(e.find(nl + "sys.executable="), std::string::npos);
  }
  // Eight different numbers in eight entries mean that none was lost or written twice.
  EXPECT_EQ(workers.size(), static_cast<std::size_t>(kThreads));
}
