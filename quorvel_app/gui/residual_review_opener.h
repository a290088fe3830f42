// A window that can open the residual review of a written output: the main
// window and the residual review window. The results window asks its parent
// for it when the user chooses to review a file's findings.
#pragma once

#include <filesystem>

namespace quorvel {

class ResidualReviewOpener {
 public:
  virtual ~ResidualReviewOpener() = default;

  // Opens the residual review of the output at `path`. Errors that the
  // window does not report itself reach the caller.
  virtual void open_residual_review(const std::filesystem::path& path) = 0;
};

}  // namespace quorvel
