// The program's steps once it has started: the OCR engine's set-up and its
// record, the usage message when no file was given, the terms of use on
// first use, and then the work on the files.
#pragma once

#include <string>
#include <vector>

namespace quorvel {

// Runs the program on `paths` (the file arguments, program path left out)
// under a running QApplication and returns the process's exit code: 0 after
// the usage message, declined terms or a normal end. A failure leaves it as
// an exception.
int run_program(const std::vector<std::string>& paths);

}  // namespace quorvel
