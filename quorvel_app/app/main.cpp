// Entry point of QuorvelApp: takes the PDF paths from the command line and
// asks for the terms of use before anything else opens.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "base/platform.h"
#include "gui/eula_dialog.h"
#include "gui/theme.h"
#include "gui/ui_messages.h"
#include "ocr/ocr_runtime.h"

namespace {

constexpr const char* kUsageTitle = "Quorvel PDF";
constexpr const char* kUsageText = "Χρήση: επιλέξτε ένα ή περισσότερα αρχεία PDF και ξανατρέξτε.";

void report_startup_failure(const char* what) {
  quorvel::platform::native_message_box(quorvel::platform::NativeBoxKind::error, kUsageTitle, what);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  // Every argument is a path, so Qt sees none of them: a file named like one
  // of Qt's own options ("-platform", "-style", "-reverse") must neither be
  // taken away nor change how the program runs.
  const std::vector<std::string> args = platform::command_line_arguments(argc, argv);
  const std::vector<std::string> paths(args.empty() ? args.end() : args.begin() + 1, args.end());
  int qt_argc = argc > 0 ? 1 : 0;

  try {
    QApplication app(qt_argc, argv);
    theme::install();
    // The OCR engine beside the program, and one record of its set-up per
    // start, also on a start without files.
    configure_bundled_tesseract();
    log_tesseract_config();
    install_analysis_services();
    if (paths.empty()) {
      ui_messages::showinfo(QString::fromUtf8(kUsageTitle), QString::fromUtf8(kUsageText));
      return 0;
    }
    if (!eula_dialog::run_eula_dialog()) return 0;
    for (const std::string& p : paths) std::printf("%s\n", p.c_str());
    return 0;
  } catch (const std::exception& e) {
    report_startup_failure(e.what());
  } catch (...) {
    report_startup_failure("unknown error");
  }
  return 1;
}
