// The modal question of the main window's quick export path: a quick export,
// or an export that also verifies the written file.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace quorvel::export_mode {

inline constexpr const char* DIALOG_TITLE = "Τρόπος εξαγωγής";

// Shows the dialog over `parent` (its owner) and waits until it is gone.
// Returns QUICK or FULL for the card the user pressed, nothing when the user
// cancelled, pressed Escape or closed the window. Nothing is remembered
// between calls. GUI thread only; errors while the window is built reach the
// caller.
std::optional<std::string> choose_export_mode(QWidget* parent);

}  // namespace quorvel::export_mode
