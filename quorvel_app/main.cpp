// Entry point of QuorvelApp: takes the PDF paths from the command line and
// asks for the terms of use before anything else opens.
#include <QApplication>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "eula_dialog.h"
#include "platform.h"
#include "theme.h"
#include "ui_messages.h"

namespace {

constexpr const char* kUsageTitle = "Quorvel PDF";
constexpr const char* kUsageText =
    "Χρήση: επιλέξτε ένα ή περισσότερα αρχεία PDF και ξανατρέξτε.";

void report_startup_failure(const std::exception& e) {
  quorvel::platform::native_message_box(quorvel::platform::NativeBoxKind::error, kUsageTitle,
                                        e.what());
}

}  // namespace

int main(int argc, char** argv) {
  using namespace quorvel;
  // Read before Qt takes its own options out of argv.
  const std::vector<std::string> args = platform::command_line_arguments(argc, argv);
  const std::vector<std::string> paths(args.empty() ? args.end() : args.begin() + 1, args.end());

  QApplication app(argc, argv);
  try {
    theme::install();
    if (paths.empty()) {
      ui_messages::showinfo(QString::fromUtf8(kUsageTitle), QString::fromUtf8(kUsageText));
      return 0;
    }
    if (!eula_dialog::run_eula_dialog()) return 0;
  } catch (const std::exception& e) {
    report_startup_failure(e);
    return 1;
  }
  for (const std::string& p : paths) std::printf("%s\n", p.c_str());
  return 0;
}
