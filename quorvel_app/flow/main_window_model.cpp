#include "flow/main_window_model.h"
#include "review/file_review.h"

#include <algorithm>

namespace quorvel {

MainWindowSize main_window_size(int screen_w, int screen_h, double scale) {
  // The screen in logical pixels, the fraction dropped towards zero, before
  // the margins come off.
  const int logical_w = static_cast<int>(screen_w / scale);
  const int logical_h = static_cast<int>(screen_h / scale);
  MainWindowSize size;
  size.width = std::min(1160, logical_w - 60);
  size.height = std::min(900, logical_h - 80);
  size.min_width = std::min(1040, size.width);
  size.min_height = std::min(680, size.height);
  return size;
}

std::string file_names_text(const std::vector<std::filesystem::path>& paths) {
  std::string text;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::filesystem::path& p = paths[i];
    // "folder/" names the folder, as its last component does without the
    // separator.
    const std::filesystem::path name = p.has_filename() ? p.filename() : p.parent_path().filename();
    if (i > 0) text += " · ";
    text += name.string();
  }
  return text.empty() ? "(δεν επιλέχθηκαν αρχεία)" : text;
}

double file_names_wrap_length(double width, double scale) {
  return std::max(240.0, width / scale - 380.0);
}

double explanation_wrap_length(double width, double scale) {
  return std::max(240.0, width / scale - 16.0);
}

}  // namespace quorvel
