// The one place that knows which operating system the program runs on:
// per-user folders, the command line, the executable's own path, the
// last-resort message box, local time, temporary folders and files and
// replacing a file's content.
// No Qt here: the core uses it too.
#pragma once

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::platform {

// Line separator of text files written on this platform.
#ifdef _WIN32
inline constexpr std::string_view kLineSeparator = "\r\n";
#else
inline constexpr std::string_view kLineSeparator = "\n";
#endif

// Value of an environment variable as UTF-8; nullopt when unset. An empty
// value is returned as an empty string.
std::optional<std::string> environment(const char* name);

// The user's home folder: HOME (USERPROFILE on Windows), else the password
// database; nullopt when none is known.
std::optional<std::filesystem::path> home_folder();

// Folder that holds the per-user settings folders: APPDATA when set and not
// empty; on Linux otherwise $XDG_CONFIG_HOME (absolute) or ~/.config; the
// user's home folder when none of these is known. Read anew on every call;
// nothing is created.
std::filesystem::path user_config_base();

// Folder that holds the per-user log folders: LOCALAPPDATA when set and not
// empty; on Linux otherwise $XDG_STATE_HOME (absolute) or ~/.local/state;
// the user's home folder when none of these is known.
std::filesystem::path user_state_base();

// Name of the program's folder inside the per-user settings and log bases.
inline constexpr const char* APP_DIR_NAME = "QuorvelApp";

// The per-user settings folder: user_config_base() joined with APP_DIR_NAME.
// Read anew on every call; neither tested nor created.
std::filesystem::path get_config_dir();

// Fills `out` from the operating system's cryptographic random source.
// Throws std::system_error when the source cannot be read.
void random_bytes(unsigned char* out, std::size_t count);

// The canonical text of a path: made absolute, relative segments and
// symbolic links resolved as far as the path exists (the rest need not
// exist), as UTF-8. One file gives one text however it is named.
std::string canonical_path_text(const std::filesystem::path& path);

// The file arguments (the program path left out) from the entry point's
// list and the list read from the system's own command line, both program
// path first: the system's list when it is present and as long as the entry
// point's, otherwise the entry point's. Never mixes the two.
std::vector<std::string> resolve_process_argv(
    const std::vector<std::string>& entry, const std::optional<std::vector<std::string>>& system);

// The program's file arguments as UTF-8 (argument 0 left out), by
// resolve_process_argv: on Linux the bytes of argv; on Windows the process's
// wide command line, split as the shell splits it, when it agrees in count
// with argv (a windowed program's argv has passed through the ANSI code page).
std::vector<std::string> command_line_arguments(int argc, char** argv);

// Names the calling thread for debuggers and process lists, cut to what the
// system keeps (15 bytes on Linux, at a character boundary).
void set_current_thread_name(std::string_view name);

// Absolute path of the running executable's file, links resolved; nullopt
// when it cannot be determined.
std::optional<std::filesystem::path> executable_path();

enum class NativeBoxKind { info, warning, error, question };

// A message shown without the GUI toolkit (before it starts, or when it is
// unusable). Returns true for OK or Yes. On Linux the message goes to
// standard error and a question is answered No.
bool native_message_box(NativeBoxKind kind, std::string_view title, std::string_view message);

// Local calendar time of `t`.
std::tm local_time(std::time_t t);

// Writes `bytes` as the whole new content of `path`: into a temporary file
// in the same folder, flushed to disk, then renamed over `path`, so that an
// interrupted write leaves the earlier content intact. The folder must
// exist. Throws std::filesystem::filesystem_error on failure; the temporary
// file is removed then.
void replace_file_contents(const std::filesystem::path& path, std::string_view bytes);

// Copies the file at `path` beside it, byte for byte, to the first free name
// of "<file>.damaged", "<file>.damaged-2", ... and returns that name, so
// that content about to be replaced because it cannot be read stays
// recoverable. Never overwrites a file. Throws
// std::filesystem::filesystem_error when no copy can be made.
std::filesystem::path keep_damaged_copy(const std::filesystem::path& path);

// A new, empty folder in `parent` named `prefix` and six random characters
// (mode 0700 on POSIX systems), removed with everything in it when the object is
// destroyed. Throws FileError (a filesystem_error) naming `parent` when it
// cannot be created.
class TemporaryFolder {
 public:
  TemporaryFolder(const std::filesystem::path& parent, std::string_view prefix);
  ~TemporaryFolder();  // removes the folder unless remove() ran; errors are ignored
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Removes the folder with everything in it now; a failure raises
  // std::filesystem::filesystem_error, and the destructor then tries no more.
  void remove();

 private:
  std::filesystem::path path_;
  bool removed_ = false;
};

// A file made by create_temporary_file: its path and a descriptor open for
// reading and writing.
struct TemporaryFileHandle {
  std::filesystem::path path;
  int descriptor = -1;
};

// Creates a new, empty file in `folder` named `prefix`, six random characters
// and `suffix`, exclusively (no file of that name existed; mode 0600 on POSIX
// systems), open for reading and writing and not inherited by child
// processes. The caller closes the descriptor and removes the file. Throws
// FileError (a filesystem_error) naming `folder` when it cannot be created.
TemporaryFileHandle create_temporary_file(const std::filesystem::path& folder,
                                          std::string_view prefix, std::string_view suffix);

// The folder a file at `path` goes into: its parent, or the current folder
// for a bare file name.
std::filesystem::path folder_of(const std::filesystem::path& path);

// Makes sure that a file can be written at `output_path` before any work is
// spent on it: its folder exists, is a folder, and a private file can be
// created in it and removed again. Throws FileError (base/errors.h) naming
// the folder otherwise, as in "cannot write to the folder /home/ann/out: it
// does not exist".
void check_output_folder(const std::filesystem::path& output_path);

// Moves the file `from` over `to` in one rename (same volume), replacing a
// file there. Throws FileError naming `to` when it cannot.
void move_into_place(const std::filesystem::path& from, const std::filesystem::path& to);

// Path from UTF-8 text and back, whatever the platform's native encoding.
std::filesystem::path path_from_utf8(std::string_view utf8);
std::string path_to_utf8(const std::filesystem::path& path);

}  // namespace quorvel::platform
