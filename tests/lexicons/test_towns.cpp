/*
 * Checks town lookup against the packaged lexicon and then a temporary one. Both tests set the
 * same program-wide resource folder, so each picks its folder before the first lookup.
 */
#include "lexicons/towns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "base/text.h"
#include "lexicons/lexicons.h"
#include "support/detector_support.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using text::u32;

TEST(KnownTown, PackagedTownsInAnyCaseAndSpacing) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  for (const char* town : {"Πειραιάς", "ΠΕΙΡΑΙΑΣ", "πειραιας", "Μαρούσι", "Νέα  Σμύρνη",
                           " Αγία Παρασκευή ", "ΑΘΗΝΑ", "Αθηνών", "Χαλάνδρι"}) {
    EXPECT_TRUE(known_town(u32(town))) << town;
  }
  // The whole text has to be one town: a part of a name, its words reversed or two towns together
  // do not count.
  for (const char* word : {"", " ", "Σύνολο", "Νέα", "Σμύρνη Νέα", "Πειραιάς Αθήνα", "Athens"}) {
    EXPECT_FALSE(known_town(u32(word))) << word;
  }
}

TEST(KnownTown, ALexiconWithoutTownsKnowsNone) {
  fixtures::TempDir dir;
  fs::create_directories(dir.path() / "lexicons");
  fixtures::write_file(dir.path() / "lexicons" / "pii_context.json",
                       R"({"schema_version": 1, "towns": ["Καλοκαιρινή", 7]})");
  set_resource_dir_for_tests(dir.path());
  EXPECT_TRUE(known_town(u32("ΚΑΛΟΚΑΙΡΙΝΗ")));
  EXPECT_FALSE(known_town(u32("Πειραιάς")));
  fixtures::write_file(dir.path() / "lexicons" / "pii_context.json", R"({"schema_version": 1})");
  // Setting the same folder again makes the next lookup read the rewritten file.
  set_resource_dir_for_tests(dir.path());
  EXPECT_TRUE(known_towns().empty());
  // Later tests must not be left pointing at the temporary folder, which goes away with dir.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
}

}  // namespace
}  // namespace quorvel
