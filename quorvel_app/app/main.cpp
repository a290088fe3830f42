// Entry point of QuorvelApp. The crash hooks come first; then the start-up
// guard around the application object and the program's services, and the
// main guard around the rest. A failure in either is reported and ends the
// process with exit code 1.
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "base/platform.h"
#include "base/user_logs.h"
#include "gui/application.h"
#include "gui/program_entry.h"
#include "gui/theme.h"

int main(int argc, char** argv) {
  using namespace quorvel;
  application::install_crash_hooks(argc, argv);
  // Every argument is a path, so Qt sees none of them: a file named like one
  // of Qt's own options ("-platform", "-style", "-reverse") must neither be
  // taken away nor change how the program runs.
  const std::vector<std::string> paths = platform::command_line_arguments(argc, argv);
  int qt_argc = argc > 0 ? 1 : 0;

  std::unique_ptr<application::QuorvelApplication> app;
  try {
    app = std::make_unique<application::QuorvelApplication>(qt_argc, argv);
    application::install_translations(*app);
    theme::install();
    install_analysis_services();
  } catch (...) {
    application::handle_crash(user_logs::current_error(), application::STARTUP_CONTEXT);
    return 1;
  }
  application::end_startup();

  try {
    return run_program(paths);
  } catch (...) {
    application::handle_crash(user_logs::current_error(), application::MAIN_CONTEXT);
    return 1;
  }
}
