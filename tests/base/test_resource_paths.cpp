/*
 * Checks that bundled resources resolve against the folder of the executable, or against an
 * override folder when one is set, without looking at whether the file exists. The override is
 * shared by the whole process, so each test sets the state it needs.
 */
#include "base/resource_paths.h"

#include <gtest/gtest.h>

#include "base/platform.h"

namespace fs = std::filesystem;
using namespace quorvel;

TEST(ResourceLookup, BesideTheExecutableWhetherOrNotTheFileExists) {
  set_package_base_folder(std::nullopt);
  std::optional<fs::path> exe = platform::executable_path();
  ASSERT_TRUE(exe.has_value());
  EXPECT_EQ(package_base_folder(), exe->parent_path());
  EXPECT_EQ(bundled_resource("assets/logo.png"), exe->parent_path() / "assets" / "logo.png");
  EXPECT_EQ(bundled_resource("no/such/thing.bin"),
            exe->parent_path() / "no" / "such" / "thing.bin");
  EXPECT_FALSE(fs::exists(bundled_resource("no/such/thing.bin")));
}

TEST(ResourceLookup, OverrideReplacesTheInstallationFolder) {
  set_package_base_folder(fs::path("/opt/quorvel"));
  EXPECT_EQ(bundled_resource("resources/eula_el.txt"),
            fs::path("/opt/quorvel/resources/eula_el.txt"));
  // fs::path compares element by element, so a doubled separator makes no different path.
  EXPECT_EQ(bundled_resource("resources//eula_el.txt"),
            fs::path("/opt/quorvel/resources/eula_el.txt"));
  EXPECT_EQ(bundled_resource("assets/Λογότυπο.png"),
            fs::path("/opt/quorvel/assets") / platform::path_from_utf8("Λογότυπο.png"));
  // Removes the override so that later tests see the real folder again.
  set_package_base_folder(std::nullopt);
  EXPECT_NE(package_base_folder(), fs::path("/opt/quorvel"));
}
