// What the main window's source files share beside the window's own class.
#pragma once

#include <QString>
#include <QWidget>

namespace quorvel::main_window {

// A literal's UTF-8 text (the window's Greek texts) as a QString.
inline QString u(const char* text) { return QString::fromUtf8(text); }

// The words of the re-analysis, on the secondary button and, in some
// states, on the primary one.
inline constexpr const char* REANALYSE_TEXT = "Επανάληψη ανάλυσης";

// Wraps `widget` in a holder made a child of `parent`, with outer paddings:
// the spacing a grid cell gives its widget.
QWidget* padded(QWidget* parent, QWidget* widget, int left, int top, int right, int bottom);

}  // namespace quorvel::main_window
