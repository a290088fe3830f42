// The program's three per-user logs, all in one folder: the crash log of
// errors that nothing else caught, the error log of failed analysis workers
// and scans, and the debug log of failures while the main window folds in
// the results of an analysis. Entries are appended, one open and close per
// entry; the program never reads, truncates or rotates these files.
//
// No writer ever throws: each returns the path it tried, written or not, so
// that an error handler calling it always gets to the end of its own work.
// No Qt here: the analysis workers write the error log from the core.
#pragma once

#include <array>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::user_logs {

inline constexpr const char* CRASH_LOG_NAME = "crash.log";
inline constexpr const char* ERROR_LOG_NAME = "error.log";
inline constexpr const char* DEBUG_LOG_NAME = "analyze_debug.log";

// An error being reported. C++ keeps no trace of where an exception was
// thrown, so `stack` holds the frames of the thread that caught it.
struct CaughtError {
  std::string type_name;               // demangled, e.g. "std::runtime_error"
  std::optional<std::string> message;  // what(); none when not a std::exception
  std::string stack;                   // a header line, then one line per frame
  // What a log writes in place of `message`: the message of an error that
  // quotes a value of a document (QuotesDocumentText) without the value.
  // None: `message` is written.
  std::optional<std::string> log_message;
};

// The error being handled, when called inside a catch block (or from a
// terminate handler); its stack is the calling thread's, outermost call
// first. Outside any handler the type is "unknown" with no message.
CaughtError current_error();

// The frames of the calling thread as CaughtError::stack holds them.
std::string current_stack();

// The full trace text of an entry: the stack, then "<type>: <message>" (the
// type alone when there is no message or it is empty) and a line end; the
// message is the log's form of it (log_message when there is one).
std::string format_trace(const CaughtError& error);

// Paths. The folder is platform::user_state_base() joined with "QuorvelApp";
// only when the platform knows no such folder do the relative fallbacks
// apply: "QuorvelApp/<log>" under the current folder, except that the error
// log tries the user's home folder first. Nothing is created.
std::filesystem::path crash_log_path();
std::filesystem::path error_log_path();
std::filesystem::path debug_log_path();

// The argument list as the crash entry writes it: "[" + the arguments
// separated by ", " + "]", each quoted as a Python string literal would be
// (single quotes with backslashes doubled; double quotes for a text that
// holds ' and no "; \' when it holds both; \t \n \r and \xNN for the other
// control characters and for the bytes of an argument that is not UTF-8).
std::string format_argv(const std::vector<std::string>& argv);

// "%Y-%m-%d %H:%M:%S" of a local time.
std::string format_time_stamp(const std::tm& local);
// The same with "." and six digits of microseconds, left out when zero.
std::string format_debug_time_stamp(const std::tm& local, int microseconds);

// The entries, each split into the writes that append it.
std::array<std::string, 5> crash_entry_parts(std::string_view stamp, std::string_view context,
                                             const std::vector<std::string>& argv,
                                             std::string_view executable, std::string_view trace);
std::string error_entry(std::string_view stamp, std::string_view context,
                        std::string_view detail);
std::array<std::string, 2> debug_entry_parts(std::string_view stamp, std::string_view context,
                                             std::string_view trace);

// Keeps the entry point's argument list for the crash entries (the list as
// the process received it, not the re-read of the command line). Called once
// at start, before any other thread runs.
void remember_process_argv(int argc, char** argv);

// Appends a crash entry in five writes; a part that fails ends the entry
// there, and what was written stays.
std::filesystem::path write_crash_log(const CaughtError& error, std::string_view context);
// Appends an error entry in one write; `detail` is written as given.
std::filesystem::path write_error_log(std::string_view context, std::string_view detail);
// Appends a debug entry for the error being handled, in two writes; called
// inside a catch block.
std::filesystem::path log_analyze_debug(std::string_view context);

}  // namespace quorvel::user_logs
