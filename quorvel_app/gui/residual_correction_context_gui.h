// What the windows of a residual review offer a correction: the contexts a
// window keeps itself while no window owns a completed run, the call that
// tells a window its correction completed, and the source context of an
// output found through the window and its parents. GUI thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flow/residual_correction_context.h"

class QWidget;

namespace quorvel {

// A window that keeps the source contexts of the outputs it corrected or
// verified while no window above it owned a run. The map exists from the
// first store on; a store for the same output replaces its entry, and no
// entry is removed while the window lives.
class CorrectionContextHolder {
 public:
  virtual ~CorrectionContextHolder() = default;

  // Null until the first store.
  const CorrectionContexts* correction_contexts() const {
    return contexts_ ? &*contexts_ : nullptr;
  }
  // Stores `context` under the resolved path of `output` with the output's
  // version `output_version`.
  void store_correction_context(const std::filesystem::path& output, std::string output_version,
                                SourceContext context);

 private:
  std::optional<CorrectionContexts> contexts_;
};

// A window that moves on to the corrected output once a correction it
// started has completed.
class CorrectionCompletion {
 public:
  virtual ~CorrectionCompletion() = default;
  virtual void correction_completed(const FileVezizeionResult& result) = 0;
};

// The chain of `window` and each of its parent widgets, in that order: the
// run of each one that is a RunOwner, the stored contexts of each one that
// is a CorrectionContextHolder.
std::vector<CorrectionLink> correction_chain(QWidget* window);

// source_context_for and require_correction_context over correction_chain.
std::optional<SourceContext> source_context_for(QWidget* window,
                                                const std::filesystem::path& output,
                                                const nlohmann::ordered_json& report);
SourceContext require_correction_context(QWidget* window, const std::filesystem::path& output,
                                         const nlohmann::ordered_json& report);

}  // namespace quorvel
