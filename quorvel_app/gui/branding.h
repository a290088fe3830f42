// The program's mark on its windows: the logo picture, the window icon and
// the brand header that dialogs put at their top. Only the two image files
// installed with the program are shown; a missing or unreadable file is an
// error for the caller, never replaced by another picture.
#pragma once

#include <QPixmap>
#include <QSize>
#include <filesystem>

class QWidget;

namespace quorvel::branding {

inline constexpr const char* LOGO_RESOURCE = "assets/logo.png";
inline constexpr const char* ICON_RESOURCE = "assets/logo_multi.ico";

// Dynamic properties set on widgets: the icon path last applied to a window,
// and the logo path that a brand header shows.
inline constexpr const char* ICON_PATH_PROPERTY = "quorvelIconPath";
inline constexpr const char* BRAND_ASSET_PROPERTY = "brandAssetPath";

// `relative` resolved through bundled_resource, made absolute and canonical;
// throws std::filesystem::filesystem_error when nothing exists there.
std::filesystem::path resolve_strict(const char* relative);

// A new picture of the logo at `size` (logical pixels), read from its file at
// every call. Throws filesystem_error when the file is missing and
// std::runtime_error when it cannot be decoded.
QPixmap logo_image(QSize size);

// Sets the program's icon on `window` (a top-level window). The icon file is
// resolved at every call; a window that carries this icon already is left
// alone. Throws as resolve_strict does, or std::runtime_error when the icon
// file holds no readable image (the window then keeps its icon, and the next
// call tries again).
void apply_window_branding(QWidget* window);

// Brands the window that holds `parent`, then builds the brand header (a
// transparent strip, 42 high, with the logo at 36x36 at its left) as a child
// of `parent` and returns it outside any layout: the caller places it. On
// failure nothing is left behind in `parent`.
QWidget* brand_header(QWidget* parent);

}  // namespace quorvel::branding
