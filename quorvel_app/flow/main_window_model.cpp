/*
 * Works out the window's size and text wrap widths from pixel sizes and the display scale, joins
 * the chosen file names into one line, and decides whether a path can be taken as a PDF. The
 * functions share no state and can be called in any order. Only the PDF check touches the disk.
 */
#include "flow/main_window_model.h"
#include "review/file_review.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace quorvel {

MainWindowSize main_window_size(int screen_w, int screen_h, double scale) {
  // The screen in logical pixels, the fraction dropped towards zero, before
  // the margins come off.
  const int logical_w = static_cast<int>(screen_w / scale);
  const int logical_h = static_cast<int>(screen_h / scale);
  // A 1920 x 1080 screen at scale 1.5 is 1280 x 720 logical pixels, which gives a window of 1160 x
  // 640 with a smallest size of 1040 x 640. The minimum is taken from the size just computed, so
  // it cannot exceed it.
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

std::optional<std::string> input_file_refusal(const std::filesystem::path& path) {
  const std::string named = "Δεν προστέθηκε το «" + path.string() + "»: ";
  std::error_code ec;
  // With the error code overload a failed lookup does not throw; it yields a status that exists()
  // rejects.
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!std::filesystem::exists(status)) return named + "το αρχείο δεν υπάρχει.";
  if (!std::filesystem::is_regular_file(status)) return named + "δεν είναι αρχείο PDF.";
  std::ifstream in(path, std::ios::binary);
  if (!in) return named + "το αρχείο δεν μπορεί να διαβαστεί.";
  // A PDF reader finds the header within the first kilobyte.
  std::string head(1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A file shorter than 1024 bytes sets the end and fail bits, not the bad bit, so it goes on and
  // is cut to the bytes actually read.
  if (in.bad()) return named + "το αρχείο δεν μπορεί να διαβαστεί.";
  head.resize(static_cast<std::size_t>(in.gcount()));
  if (head.find("%PDF-") == std::string::npos) return named + "δεν είναι αρχείο PDF.";
  return std::nullopt;
}

double file_names_wrap_length(double width, double scale) {
  // A card of 1160 pixels gives 780 at scale 1; at scale 2 it gives 200, which the floor raises to
  // 240.
  return std::max(240.0, width / scale - 380.0);
}

double explanation_wrap_length(double width, double scale) {
  return std::max(240.0, width / scale - 16.0);
}

}  // namespace quorvel
