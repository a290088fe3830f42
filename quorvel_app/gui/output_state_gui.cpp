#include "gui/output_state_gui.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>
#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <utility>

#include "base/platform.h"
#include "gui/ui_messages.h"
#include "report/output_state.h"

namespace quorvel::output_state {

namespace fs = std::filesystem;

namespace {

bool open_with_desktop(const QString& path) {
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

OutputOpener& current_opener() {
  static OutputOpener opener = open_with_desktop;
  return opener;
}

std::string lower_ascii(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// The text of the resolved path when it may be opened; nothing otherwise.
std::optional<std::string> openable(const fs::path& path) {
  const std::string text = platform::canonical_path_text(path);
  if (text.rfind("\\\\", 0) == 0) return std::nullopt;
  const fs::path resolved = platform::path_from_utf8(text);
  if (lower_ascii(platform::path_to_utf8(resolved.extension())) != ".pdf") return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(resolved, ec)) return std::nullopt;
  return text;
}

}  // namespace

OutputOpener set_output_opener(OutputOpener opener) {
  OutputOpener previous = std::move(current_opener());
  current_opener() = opener ? std::move(opener) : OutputOpener(open_with_desktop);
  return previous;
}

bool open_output(QWidget* parent, const fs::path& path) {
  // No window holds a completed run that could map `path` to a later
  // correction's output, so the path given is the one tested and opened.
  bool opened = false;
  try {
    if (const std::optional<std::string> resolved = openable(path)) {
      opened = current_opener()(QString::fromStdString(*resolved));
    }
  } catch (...) {
    // Every failure, the refusal's and the system's alike, ends in the one
    // message below; its own text is never shown.
    opened = false;
  }
  if (opened) return true;
  ui_messages::MessageOptions options;
  options.parent = parent;
  ui_messages::showerror(QString::fromUtf8(OPEN_TEXT), QString::fromUtf8(OPEN_FAILED_MESSAGE),
                         options);
  return false;
}

}  // namespace quorvel::output_state
