// The program's steps once it has started: the OCR engine's set-up and its
// record, the usage message when no file was given, the terms of use on
// first use, and then the main window on the files until it is closed.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

// Runs the program on `paths` (the file arguments, program path left out,
// used as they are: no path is checked) under a running QApplication and
// returns the process's exit code: 0 after the usage message, declined
// terms or the main window's closing (or the code given to
// QApplication::exit while the window runs). A failure, also one while the
// window is built, leaves it as an exception.
int run_program(const std::vector<std::string>& paths);

}  // namespace quorvel
