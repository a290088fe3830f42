// The laptop screens on which the main window's tests show it: each one's
// size in device pixels and its scale, as main_window_size takes them.
#pragma once

namespace quorvel::gui_test {

struct ScaledScreen {
  const char* name;
  int width, height;
  double scale;
};

inline constexpr ScaledScreen kMainWindowScreens[] = {
    {"1024x768", 1024, 768, 1.0},
    {"1366x768_at_125", 1366, 768, 1.25},
    {"1280x800_at_125", 1280, 800, 1.25},
};

}  // namespace quorvel::gui_test
