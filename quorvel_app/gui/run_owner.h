// The window that owns the completed run of an export: the main window.
// Windows opened below it reach the run through output_owner
// (gui/output_state_gui.h), which walks the parent widgets up to the first
// window that implements this and holds a run.
#pragma once

#include <memory>

#include "flow/output_state.h"

namespace quorvel {

class RunOwner {
 public:
  virtual ~RunOwner() = default;

  // The completed run; null while there is none.
  virtual std::shared_ptr<const output_state::OutputRun> output_run() const = 0;
  // Replaces the run in one assignment; null clears it.
  virtual void set_output_run(std::shared_ptr<const output_state::OutputRun> run) = 0;
  // Brings the window's actions and status line in line with its state.
  virtual void refresh_action_state() = 0;
};

}  // namespace quorvel
