/*
 * Resolves resource paths against an override folder if one is set, else the executable's folder,
 * else the current one. The override is shared by the whole process, and its mutex guards both
 * setting and reading it.
 */
#include "base/resource_paths.h"

#include <mutex>
#include <system_error>

#include "base/platform.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

std::mutex& override_mutex() {
  static std::mutex m;
  return m;
}

std::optional<fs::path>& override_folder() {
  static std::optional<fs::path> folder;
  return folder;
}

}  // namespace

void set_package_base_folder(std::optional<fs::path> folder) {
  std::lock_guard lock(override_mutex());
  override_folder() = std::move(folder);
}

fs::path package_base_folder() {
  {
    std::lock_guard lock(override_mutex());
    // The copy is made while the lock is held, so a concurrent change cannot disturb it.
    if (override_folder()) return *override_folder();
  }
  // Looked up anew on every call; an executable that no longer exists at its
  // path gives no folder.
  if (std::optional<fs::path> exe = platform::executable_path()) {
    std::error_code ec;
    if (fs::exists(*exe, ec) && !ec) return exe->parent_path();
  }
  std::error_code ec;
  fs::path cwd = fs::current_path(ec);
  return ec ? fs::path(".") : cwd;
}

fs::path bundled_resource(std::string_view relative) {
  fs::path out = package_base_folder();
  size_t start = 0;
  while (start <= relative.size()) {
    size_t slash = relative.find('/', start);
    if (slash == std::string_view::npos) slash = relative.size();
    // Empty segments are skipped: "/assets//logo.png" appends only "assets" and "logo.png", and
    // the leading slash does not replace the base folder.
    if (slash > start) out /= platform::path_from_utf8(relative.substr(start, slash - start));
    start = slash + 1;
  }
  return out;
}

}  // namespace quorvel
