/*
 * Formats caught exceptions and messages as text entries and appends them to a crash, an error or
 * a debug log. An exception first becomes a CaughtError holding stack, type and message,
 * format_trace() turns that into text, the entry functions add rule and heading, and append()
 * writes the parts under one process-wide lock. The writers swallow failures while building or
 * writing an entry and still return the log's path. Crash entries also show the arguments stored
 * by remember_process_argv(), so that call has to come earlier.
 */
#include "base/user_logs.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <mutex>
#include <span>
#include <typeinfo>

#if defined(__GLIBC__)
#include <backtrace.h>
#include <cxxabi.h>
#include <execinfo.h>
#endif

#include "base/errors.h"
#include "base/platform.h"
#include "base/text.h"

namespace quorvel::user_logs {

namespace fs = std::filesystem;

namespace {

constexpr const char* kLogFolder = "QuorvelApp";
constexpr std::size_t kRuleWidth = 60;
constexpr const char* kStackHeader =
    "Stack of the thread that caught the error (most recent call last):";

std::string line_end() { return std::string(platform::kLineSeparator); }

// Gives the name back unchanged when it cannot be demangled or the platform offers no demangler.
// The demangler's buffer comes from malloc, hence std::free.
std::string demangle(const char* name) {
#if defined(__GLIBC__)
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  if (status == 0 && out != nullptr) {
    std::string s(out);
    std::free(out);
    return s;
  }
  std::free(out);
#endif
  return name;
}

#if defined(__GLIBC__)
// The unwinder's reader of the program's and libraries' symbol tables and
// line tables, made once; null when it cannot be made. Safe for every
// thread.
backtrace_state* symbol_reader() {
  static backtrace_state* const state =
      backtrace_create_state(nullptr, 1, [](void*, const char*, int) {}, nullptr);
  return state;
}

// What the reader knows of one code address: its function and, where the
// line tables reach, its source file and line.
struct FrameName {
  std::string function;
  std::string file;
  int line = 0;
};

// Asks the line tables first, since they give file and line, and falls back to the symbol table.
// Whatever neither knows stays empty in the result.
FrameName name_of(std::uintptr_t pc) {
  FrameName found;
  backtrace_state* state = symbol_reader();
  if (state == nullptr) return found;
  const auto no_error = [](void*, const char*, int) {};
  backtrace_pcinfo(
      state, pc,
      [](void* data, std::uintptr_t, const char* file, int line, const char* function) {
        auto* out = static_cast<FrameName*>(data);
        // The first call names the innermost of the inlined functions.
        if (out->function.empty() && function != nullptr) {
          out->function = function;
          if (file != nullptr) out->file = file;
          out->line = line;
        }
        // Zero tells the library to go on; later calls, for the outer functions of an inlined
        // chain, change nothing once a name is set.
        return 0;
      },
      no_error, &found);
  // This fallback yields a name only, so `file` stays empty and describe_frame() leaves out the
  // position.
  if (found.function.empty()) {
    backtrace_syminfo(
        state, pc,
        [](void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
          if (symbol != nullptr) static_cast<FrameName*>(data)->function = symbol;
        },
        no_error, &found);
  }
  return found;
}

// One frame as "  at a::b() (file.cpp:12) in prog": the function the
// symbol reader names, else the one of backtrace_symbols
// ("/bin/prog(_ZN1a1bEv+0x1a) [0x5555]"), else "??".
std::string describe_frame(void* address, std::string_view raw) {
  std::string_view module = raw;
  std::string symbol;
  const std::size_t open = raw.find('(');
  if (open != std::string_view::npos) {
    module = raw.substr(0, open);
    const std::size_t close = raw.find(')', open);
    const std::string_view inner =
        raw.substr(open + 1, close == std::string_view::npos ? std::string_view::npos
                                                             : close - open - 1);
    symbol = std::string(inner.substr(0, inner.find('+')));
  } else {
    module = raw.substr(0, raw.find(' '));
  }
  // A return address: the call itself is the byte before it.
  const FrameName name = name_of(reinterpret_cast<std::uintptr_t>(address) - 1);
  if (!name.function.empty()) symbol = name.function;
  if (!symbol.empty()) symbol = demangle(symbol.c_str());
  const std::size_t slash = module.rfind('/');
  if (slash != std::string_view::npos) module = module.substr(slash + 1);
  std::string where;
  if (!name.file.empty()) {
    const std::size_t file_slash = name.file.rfind('/');
    where = " (" + name.file.substr(file_slash == std::string::npos ? 0 : file_slash + 1) + ":" +
            std::to_string(name.line) + ")";
  }
  return "  at " + (symbol.empty() ? std::string("??") : symbol) + where + " in " +
         std::string(module);
}
#endif

// The calling thread's frames, outermost first, without the `skip`
// innermost ones (this function's own and that of its caller in this file).
[[gnu::noinline]] std::string stack_without(int skip) {
  // Keeping this function out of line gives it a frame of its own, which `skip` counts on.
  std::string out = std::string(kStackHeader) + line_end();
#if defined(__GLIBC__)
  // A deeper stack is cut at its outer end, since backtrace() stores the innermost frames first.
  void* frames[128];
  const int n = backtrace(frames, 128);
  char** symbols = backtrace_symbols(frames, n);
  if (symbols == nullptr) return out;
  // Index 0 is the innermost frame, so counting down prints the outermost first. With five frames
  // and a skip of 2, frames 4, 3 and 2 are written.
  for (int i = n - 1; i >= skip; --i) out += describe_frame(frames[i], symbols[i]) + line_end();
  // The array and its strings are one allocation, so a single free releases them all.
  std::free(symbols);
#else
  (void)skip;
#endif
  return out;
}

// The leading line end keeps the rule on a line of its own even if the text before it stopped
// mid-line.
std::string rule() { return line_end() + std::string(kRuleWidth, '=') + line_end(); }

std::string heading(std::string_view stamp, std::string_view context) {
  return "[" + std::string(stamp) + "] " + std::string(context) + line_end();
}

// One argument as Python's repr writes a str.
std::string quote(std::string_view arg) {
  const bool has_single = arg.find('\'') != std::string_view::npos;
  const bool has_double = arg.find('"') != std::string_view::npos;
  // Double quotes are used only when the text has a single quote and no double one: it's becomes
  // "it's". With both kinds present, single quotes enclose the text and inner ones get a
  // backslash.
  const char q = has_single && !has_double ? '"' : '\'';
  // In valid UTF-8 the bytes from 0x80 up are copied, so accented letters stay readable. One
  // malformed sequence makes all such bytes in the argument appear as \xNN.
  const bool raw_bytes = !text::valid_utf8(arg);
  std::string out(1, q);
  for (const char ch : arg) {
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '\\' || ch == q) {
      out += '\\';
      out += ch;
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (c < 0x20 || c == 0x7f || (raw_bytes && c >= 0x80)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    } else {
      out += ch;
    }
  }
  out += q;
  return out;
}

// The home folder is consulted only when the state folder is empty and `home_first` is set.
fs::path log_path(const char* name, bool home_first) {
  fs::path base = platform::user_state_base();
  if (base.empty() && home_first) {
    if (std::optional<fs::path> home = platform::home_folder()) base = *home;
  }
  // An empty base leaves the path relative to the current folder.
  return base / kLogFolder / name;
}

// Entries from several threads stay whole: one append at a time. Nothing
// under this lock waits for anything else.
std::mutex& append_mutex() {
  static std::mutex m;
  return m;
}

// Creates the folder, then appends the parts as separate writes, stopping at
// the first that fails. Never throws.
void append(const fs::path& path, std::span<const std::string> parts) noexcept {
  try {
    std::error_code ec;
    // The error code is dropped on purpose: if the folder is missing, opening the file fails below
    // and ends the attempt.
    fs::create_directories(path.parent_path(), ec);
    // Taken before the file is opened and declared before the stream, so the stream is closed
    // before the lock is released.
    std::lock_guard<std::mutex> lock(append_mutex());
    // Binary mode keeps the line ends from line_end() as they are; text mode could translate them
    // a second time.
    std::ofstream out(path, std::ios::binary | std::ios::app);
    if (!out) return;
    for (const std::string& part : parts) {
      out.write(part.data(), static_cast<std::streamsize>(part.size()));
      // Flushing after each part brings a write error to light at once and leaves the earlier
      // parts in the file.
      out.flush();
      if (!out) return;
    }
  } catch (...) {
    // The entry is lost; the caller still gets the path.
  }
}

struct LocalNow {
  std::tm tm;
  int microseconds;
};

LocalNow local_now() {
  const auto now = std::chrono::system_clock::now();
  // Rounding down keeps the remainder between 0 and 999999 microseconds. Both fields come from one
  // clock reading, so they cannot straddle a change of second.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(now);
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now - seconds);
  return {platform::local_time(std::chrono::system_clock::to_time_t(seconds)),
          static_cast<int>(micros.count())};
}

// No lock guards this list, so it has to be filled before other threads may write a crash log.
std::vector<std::string>& process_argv() {
  static std::vector<std::string> argv;
  return argv;
}

}  // namespace

// Meant to be called inside a catch handler; elsewhere there is no current exception and the type
// reads "unknown". The stack is that of the catching code, not of the throw.
CaughtError current_error() {
  CaughtError error;
  error.stack = stack_without(2);
  const std::exception_ptr p = std::current_exception();
  if (!p) {
    error.type_name = "unknown";
    return error;
  }
#if defined(__GLIBC__)
  const std::type_info* type = abi::__cxa_current_exception_type();
  error.type_name = type != nullptr ? demangle(type->name()) : "unknown";
#else
  error.type_name = "unknown";
#endif
  try {
    // Rethrowing is the way to reach the object behind the pointer. Both handlers below keep it
    // from leaving this function, and a type not derived from std::exception leaves the message
    // unset.
    std::rethrow_exception(p);
  } catch (const std::exception& e) {
    error.message = e.what();
    // For this kind of exception a second text is stored, which format_trace() then uses in place
    // of the message.
    if (dynamic_cast<const QuotesDocumentText*>(&e) != nullptr) error.log_message = loggable_what(e);
  } catch (...) {
  }
  return error;
}

std::string current_stack() { return stack_without(2); }

std::string format_trace(const CaughtError& error) {
  std::string last = error.type_name;
  const std::optional<std::string>& message = error.log_message ? error.log_message : error.message;
  // A type std::runtime_error with the message "bad" ends the trace as "std::runtime_error: bad";
  // with no message or an empty one the type stands alone.
  if (message && !message->empty()) last += ": " + *message;
  return error.stack + last + line_end();
}

fs::path crash_log_path() { return log_path(CRASH_LOG_NAME, false); }
// The only one of the three logs that falls back to the home folder.
fs::path error_log_path() { return log_path(ERROR_LOG_NAME, true); }
fs::path debug_log_path() { return log_path(DEBUG_LOG_NAME, false); }

std::string format_argv(const std::vector<std::string>& argv) {
  std::string out = "[";
  for (std::size_t i = 0; i < argv.size(); ++i) {
    if (i > 0) out += ", ";
    out += quote(argv[i]);
  }
  return out + "]";
}

std::string format_time_stamp(const std::tm& local) {
  char buf[64];
  const std::size_t n = std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &local);
  return std::string(buf, n);
}

std::string format_debug_time_stamp(const std::tm& local, int microseconds) {
  std::string out = format_time_stamp(local);
  // A whole second is written without a fraction, as Python prints a datetime; 1500 microseconds
  // become ".001500".
  if (microseconds == 0) return out;
  char buf[16];
  std::snprintf(buf, sizeof buf, ".%06d", microseconds);
  return out + buf;
}

std::array<std::string, 5> crash_entry_parts(std::string_view stamp, std::string_view context,
                                             const std::vector<std::string>& argv,
                                             std::string_view executable, std::string_view trace) {
  // Kept as separate strings so that append() writes them one by one, and a failure late in the
  // entry still leaves its beginning. The trace already ends in a line end, so none is added.
  return {rule(), heading(stamp, context), "sys.argv=" + format_argv(argv) + line_end(),
          "sys.executable=" + std::string(executable) + line_end(), std::string(trace)};
}

std::string error_entry(std::string_view stamp, std::string_view context,
                        std::string_view detail) {
  return rule() + heading(stamp, context) + std::string(detail) + line_end();
}

std::array<std::string, 2> debug_entry_parts(std::string_view stamp, std::string_view context,
                                             std::string_view trace) {
  return {rule() + heading(stamp, context), std::string(trace)};
}

void remember_process_argv(int argc, char** argv) {
  std::vector<std::string>& kept = process_argv();
  // A second call replaces the list and does not extend it.
  kept.clear();
  for (int i = 0; i < argc; ++i) kept.emplace_back(argv[i] != nullptr ? argv[i] : "");
}

fs::path write_crash_log(const CaughtError& error, std::string_view context) {
  // Worked out before the try block so that the path can be returned even when the entry is lost.
  const fs::path path = crash_log_path();
  try {
    const std::optional<fs::path> exe = platform::executable_path();
    append(path, crash_entry_parts(format_time_stamp(local_now().tm), context, process_argv(),
                                   exe ? platform::path_to_utf8(*exe) : "", format_trace(error)));
  } catch (...) {
  }
  return path;
}

fs::path write_error_log(std::string_view context, std::string_view detail) {
  const fs::path path = error_log_path();
  try {
    // A single element, so the whole entry goes out in one write, unlike the crash and debug
    // entries.
    const std::string entry[] = {error_entry(format_time_stamp(local_now().tm), context, detail)};
    append(path, entry);
  } catch (...) {
  }
  return path;
}

// Takes no error argument: it reads the exception being handled through current_error(), so it
// belongs inside a catch block.
fs::path log_analyze_debug(std::string_view context) {
  const fs::path path = debug_log_path();
  try {
    const CaughtError error = current_error();
    const LocalNow now = local_now();
    append(path, debug_entry_parts(format_debug_time_stamp(now.tm, now.microseconds), context,
                                   format_trace(error)));
  } catch (...) {
  }
  return path;
}

}  // namespace quorvel::user_logs
