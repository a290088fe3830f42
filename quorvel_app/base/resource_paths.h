// Lookup of the files installed with the program ("resources/...",
// "assets/..."). A pure path computation: nothing is opened, cached or
// checked for existence; the caller learns of a missing file when it opens
// the path.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

// The installation folder: the folder of the running executable, which holds
// "resources", "assets" and "tesseract". When the executable's path cannot be
// determined, the current folder. An override set with
// set_package_base_folder takes precedence.
std::filesystem::path package_base_folder();

// Points every lookup at `folder` instead of the executable's folder (for
// instance the source tree, whose "resources" and "assets" are the installed
// ones); nullopt restores the default.
void set_package_base_folder(std::optional<std::filesystem::path> folder);

// `relative` is a "/"-separated path below the installation folder, such as
// "assets/logo.png". Returns the installation folder joined with it, whether
// or not anything exists there.
std::filesystem::path bundled_resource(std::string_view relative);

}  // namespace quorvel
