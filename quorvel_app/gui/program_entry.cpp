#include "gui/program_entry.h"

#include <QApplication>
#include <QString>

#include "gui/eula_dialog.h"
#include "gui/quorvel_app.h"
#include "gui/ui_messages.h"
#include "ocr/ocr_runtime.h"

namespace quorvel {

namespace {

constexpr const char* kUsageTitle = "Quorvel PDF";
constexpr const char* kUsageText = "Χρήση: επιλέξτε ένα ή περισσότερα αρχεία PDF και ξανατρέξτε.";

}  // namespace

int run_program(const std::vector<std::string>& paths) {
  // The standard streams carry UTF-8 bytes as they are on this platform, so
  // they need no switch of encoding.
  //
  // The OCR engine beside the program, and one record of its set-up per
  // start, also on a start without files.
  configure_bundled_tesseract();
  log_tesseract_config();
  if (paths.empty()) {
    ui_messages::showinfo(QString::fromUtf8(kUsageTitle), QString::fromUtf8(kUsageText));
    return 0;
  }
  if (!eula_dialog::run_eula_dialog()) return 0;
  QuorvelApp window(paths);
  window.show();
  // Closing the window, the last one shown, ends the loop.
  return QApplication::exec();
}

}  // namespace quorvel
