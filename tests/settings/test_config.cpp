/*
 * Exercises the user's word list: locating its file, seeding it, and reading, editing and writing
 * it as JSON. The fixture gives a test a fresh folder that holds both the user's settings and the
 * installation, and many tests compare the file's bytes as well as the returned list. That file is
 * the state the calls share: once it exists the seed is no longer consulted, and an add, remove or
 * clear that succeeds rewrites it in full. Words are matched by a folded form that ignores case,
 * accents and punctuation.
 */
#include "settings/config.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "base/platform.h"
#include "base/resource_paths.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using config::WordList;
using quorvel::fixtures::read_file;
using quorvel::fixtures::write_file;

namespace {

std::string nl() { return std::string(platform::kLineSeparator); }

// A user whose APPDATA is a fresh folder, and an installation folder whose
// seed list each test writes itself.
class WordListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.path();
    env_.set("APPDATA", (root_ / "appdata").string());
    env_.set("XDG_CONFIG_HOME", std::getenv("XDG_CONFIG_HOME"));  // restored after the test
    set_package_base_folder(root_ / "install");
  }
  // The base folder outlives the fixture object, so without this reset later tests would look for
  // resources in this test's folder.
  void TearDown() override { set_package_base_folder(std::nullopt); }
  void write_seed(std::string_view json) {
    write_file(root_ / "install" / "resources" / "default_wordlist.json", json);
  }
  // Spelled out here instead of asked from config, so that a wrong path there cannot go unnoticed.
  fs::path user_file() const { return root_ / "appdata" / "QuorvelApp" / "wordlist.json"; }

  quorvel::fixtures::TempDir dir_;
  quorvel::fixtures::EnvGuard env_;
  fs::path root_;
};

}  // namespace

TEST_F(WordListTest, PathsFollowAppdata) {
  EXPECT_EQ(platform::get_config_dir(), root_ / "appdata" / "QuorvelApp");
  EXPECT_EQ(config::get_wordlist_path(), user_file());
  EXPECT_EQ(config::DEFAULT_WORDLIST_RESOURCE(),
            root_ / "install" / "resources" / "default_wordlist.json");
  // An empty APPDATA counts as unset: the platform's own settings folder.
  setenv("APPDATA", "", 1);
  // Both variables change in mid-test, so the folder has to be worked out anew at each call.
  setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
  EXPECT_EQ(platform::get_config_dir(), root_ / "xdg" / "QuorvelApp");
  EXPECT_FALSE(fs::exists(root_ / "xdg")) << "nothing is created";
}

// The two spellings of one name share a folded form, and the file keeps the first. So the first
// load returns three words, and the second, which reads the file, two.
TEST_F(WordListTest, SeedIsCopiedOnceDeduplicated) {
  write_seed("[\"Παπαδόπουλος\", \"  ΠΑΠΑΔΟΠΟΥΛΟΣ \", \" Μαρία \", \"\", \"   \"]");
  // The first load returns the seed as read: trimmed, blanks dropped, not
  // de-duplicated.
  EXPECT_EQ(config::load_wordlist(), (WordList{"Παπαδόπουλος", "ΠΑΠΑΔΟΠΟΥΛΟΣ", "Μαρία"}));
  EXPECT_EQ(read_file(user_file()),
            "[" + nl() + "  \"Παπαδόπουλος\"," + nl() + "  \"Μαρία\"" + nl() + "]");
  // Later loads read the user's file alone, even after the seed changes.
  write_seed("[\"Νίκος\"]");
  EXPECT_EQ(config::load_wordlist(), (WordList{"Παπαδόπουλος", "Μαρία"}));
}

// Seeding depends on whether the user's file exists, not on what it holds, so a list of "[]" is
// enough to shut the seed out.
TEST_F(WordListTest, MissingOrEmptySeedWritesNothing) {
  EXPECT_EQ(config::load_wordlist(), WordList{});
  EXPECT_FALSE(fs::exists(root_ / "appdata" / "QuorvelApp"));
  write_seed("[]");
  EXPECT_EQ(config::load_wordlist(), WordList{});
  EXPECT_FALSE(fs::exists(user_file()));
  // A blank add still writes the file, and from then on the seed is ignored.
  EXPECT_EQ(config::add_word("   "), WordList{});
  EXPECT_EQ(read_file(user_file()), "[]");
  write_seed("[\"Νίκος\"]");
  EXPECT_EQ(config::load_wordlist(), WordList{});
}

// Clearing writes "[]" and does not delete the file, since a missing file would be seeded again
// with the same words.
TEST_F(WordListTest, ClearedListIsNotSeededAgain) {
  write_seed("[\"Νίκος\"]");
  EXPECT_EQ(config::load_wordlist(), WordList{"Νίκος"});
  config::clear_wordlist();
  EXPECT_TRUE(fs::exists(user_file()));
  EXPECT_EQ(read_file(user_file()), "[]");
  EXPECT_EQ(config::load_wordlist(), WordList{});
}

// An entry keeps the spelling it was first added with: "ACME, S.A." and "acme sa" both fold to the
// form of "Acme S.A." and leave the list as it was.
TEST_F(WordListTest, AddKeepsOneEntryPerFoldedForm) {
  EXPECT_EQ(config::add_word("  Γιώργος Παπαδάκης  "), WordList{"Γιώργος Παπαδάκης"});
  EXPECT_EQ(config::add_word("Acme S.A."), (WordList{"Γιώργος Παπαδάκης", "Acme S.A."}));
  const std::string expected =
      "[" + nl() + "  \"Γιώργος Παπαδάκης\"," + nl() + "  \"Acme S.A.\"" + nl() + "]";
  EXPECT_EQ(read_file(user_file()), expected);
  // Same folded form: other case, no accents, ASCII punctuation.
  for (const char* same :
       {"ΓΙΩΡΓΟΣ ΠΑΠΑΔΑΚΗΣ", "γιωργος παπαδακης", "Γιώργος Παπαδάκης.", "acme sa", "ACME, S.A."}) {
    // Compact content that only a rewrite turns back into the indented form.
    write_file(user_file(), "[\"Γιώργος Παπαδάκης\",\"Acme S.A.\"]");
    EXPECT_EQ(config::add_word(same), (WordList{"Γιώργος Παπαδάκης", "Acme S.A."})) << same;
    EXPECT_EQ(read_file(user_file()), expected) << same;
  }
}

// "...", the blanks, "-" and "!?" all fold to an empty form, so they count as duplicates of one
// another and the first one stays.
TEST_F(WordListTest, EntriesFoldingToNothingShareOneForm) {
  EXPECT_EQ(config::_dedupe_preserving_order({"...", "  ", "-", "Ιωάννα", "ιωαννα", "!?"}),
            (WordList{"...", "Ιωάννα"}));
}

// These files can be decoded but are not accepted as a JSON list. A load answers with an empty
// list and writes nothing, so the user's content is still there to be repaired by hand.
TEST_F(WordListTest, UnusableContentReadsEmptyAndStaysUntouched) {
  write_seed("[\"Νίκος\"]");
  const std::string cases[] = {
      "{\"words\": [\"Νίκος\"]}", "42", "\"Νίκος\"", "[\"Νίκος\",", "", "\xEF\xBB\xBF[\"Νίκος\"]",
  };
  for (const std::string& content : cases) {
    write_file(user_file(), content);
    EXPECT_EQ(config::load_wordlist(), WordList{}) << content;
    EXPECT_EQ(read_file(user_file()), content) << "never reseeded or rewritten: " << content;
  }
  // The next add builds the file from the empty list.
  EXPECT_EQ(config::add_word("Ελένη"), WordList{"Ελένη"});
}

// Strings are trimmed and blank ones dropped. Other values become their compact JSON text, so null
// turns into the word "null" and [1, 2] loses its space.
TEST_F(WordListTest, NonStringElementsAreReadAsText) {
  write_file(user_file(), "[1, 2.5, true, null, \"  \", \"\", \" x \", [1, 2], {\"a\": 1}]");
  EXPECT_EQ(config::load_wordlist(),
            (WordList{"1", "2.5", "true", "null", "x", "[1,2]", "{\"a\":1}"}));
}

// Bytes that are not UTF-8, or a folder in place of the file, are errors and not an empty list: an
// add that went on from empty would drop the user's words. filesystem_error derives from
// runtime_error, so the wider checks accept either.
TEST_F(WordListTest, UnreadableFilesReachTheCaller) {
  write_file(user_file(), "[\"caf\xE9\"]");  // Latin-1, not UTF-8
  EXPECT_THROW(config::load_wordlist(), std::runtime_error);
  EXPECT_THROW(config::add_word("Νίκος"), std::runtime_error);
  EXPECT_EQ(read_file(user_file()), "[\"caf\xE9\"]") << "nothing is written";
  fs::remove(user_file());
  fs::create_directories(user_file());
  EXPECT_THROW(config::load_wordlist(), std::runtime_error);
  EXPECT_THROW(config::remove_word("Νίκος"), std::runtime_error);
  EXPECT_THROW(config::clear_wordlist(), fs::filesystem_error);
  EXPECT_TRUE(fs::is_directory(user_file()));
}

// The seed is decoded before the user's file is written, so a bad seed leaves no file that would
// block later seeding.
TEST_F(WordListTest, InvalidSeedBytesReachTheCaller) {
  write_seed("[\"\xFF\"]");
  EXPECT_THROW(config::load_wordlist(), std::runtime_error);
  EXPECT_FALSE(fs::exists(user_file()));
}

// Matching by folded form takes out all three spellings, the one with "!" included.
TEST_F(WordListTest, RemoveDropsEveryEntryOfTheFoldedForm) {
  write_file(user_file(), "[\"Μαρία\", \"ΜΑΡΙΑ\", \"Νίκος\", \"μαρία!\"]");
  EXPECT_EQ(config::remove_word("μαρια"), WordList{"Νίκος"});
  EXPECT_EQ(read_file(user_file()), "[" + nl() + "  \"Νίκος\"" + nl() + "]");
  write_file(user_file(), "[\"Νίκος\"]");
  EXPECT_EQ(config::remove_word("Ελένη"), WordList{"Νίκος"});
  EXPECT_EQ(read_file(user_file()), "[" + nl() + "  \"Νίκος\"" + nl() + "]")
      << "rewritten even when nothing matched";
}

TEST_F(WordListTest, ExplicitPathReplacesUserFile) {
  const fs::path other = root_ / "elsewhere" / "deep" / "list.json";
  EXPECT_EQ(config::add_word("Ελένη", other), WordList{"Ελένη"});
  EXPECT_TRUE(fs::exists(other));
  EXPECT_FALSE(fs::exists(user_file()));
  EXPECT_EQ(config::load_wordlist(other), WordList{"Ελένη"});
}

TEST(WordListFormat, StringsAreEscapedAsJsonRequires) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The explicit length 3 is needed because that literal starts with a NUL, where the string would
  // otherwise end. Control characters without a short escape get four lowercase hex digits; 0x7f,
  // the slash and non-ASCII text pass through.
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\" \\ back", "\"say \\\"hi\\\" \\\\ back\""},
      {"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::string("\x00\x01\x1f", 3), "\"\\u0000\\u0001\\u001f\""},
      {"\x7f/Ωμέγα€", "\"\x7f/Ωμέγα€\""},
  };
  for (const Case& c : cases) EXPECT_EQ(config::json_string(c.in), c.out) << c.out;
  EXPECT_EQ(config::format_wordlist({}), "[]");
  EXPECT_EQ(config::format_wordlist({"α"}), "[" + nl() + "  \"α\"" + nl() + "]");
}

// None of these words needs trimming or folds like another, so the round trip must be exact.
TEST_F(WordListTest, SavedTextReadsBackUnchanged) {
  const WordList words = {"tab\there", "quote\"s", "back\\slash", "Ω"};
  config::save_wordlist(words);
  EXPECT_EQ(config::load_wordlist(), words);
}

// Content that does not read as a list is kept beside it under ".damaged" before the new list is
// written. Nothing is salvaged: the "Νίκος" of the cut-short list is not carried over. 1e400 lies
// beyond the range of a double.
TEST_F(WordListTest, DamagedFileIsKeptBesideBeforeItIsReplaced) {
  struct Case {
    const char* what;
    std::string content;
    bool clear;  // through clear_wordlist (an add would not write at all)
  };
  const Case cases[] = {
      {"object", "{\"words\": [\"Νίκος\"]}", false},
      {"number", "42", false},
      {"cut short", "[\"Νίκος\",", false},
      {"byte-order mark", "\xEF\xBB\xBF[\"Νίκος\", \"Μαρία\"]", false},
      {"NaN", "[\"Νίκος\", NaN]", false},
      {"huge exponent", "[\"Νίκος\", 1e400]", false},
      {"lone surrogate", "[\"Νίκος\", \"\\ud800\"]", false},
      {"Latin-1", "[\"Ren\xE9\"]", true},
  };
  const std::string elena = "[" + nl() + "  \"Ελένη\"" + nl() + "]";
  for (const Case& c : cases) {
    write_file(user_file(), c.content);
    if (c.clear) {
      config::clear_wordlist();
      EXPECT_EQ(read_file(user_file()), "[]") << c.what;
    } else {
      EXPECT_EQ(config::add_word("Ελένη"), WordList{"Ελένη"}) << c.what;
      EXPECT_EQ(read_file(user_file()), elena) << c.what;
    }
    fs::path kept = user_file();
    kept += ".damaged";
    ASSERT_TRUE(fs::exists(kept)) << c.what;
    EXPECT_EQ(read_file(kept), c.content) << c.what;
    // Frees the name for the next row, whose copy would otherwise get a numbered one.
    fs::remove(kept);
  }
  // A second damaged file does not overwrite the first one kept.
  write_file(user_file(), "[\"πρώτο\"");
  config::add_word("Ελένη");
  write_file(user_file(), "[\"δεύτερο\"");
  config::add_word("Ελένη");
  EXPECT_EQ(read_file(user_file().string() + ".damaged"), "[\"πρώτο\"");
  EXPECT_EQ(read_file(user_file().string() + ".damaged-2"), "[\"δεύτερο\"");
}

// An empty or blank file holds nothing worth keeping, so it is replaced without a copy. Counting
// the folder's entries also catches a temporary file left behind.
TEST_F(WordListTest, UsableOrEmptyFilesAreReplacedWithoutCopy) {
  for (const char* content : {"[\"Νίκος\"]", "[]", "", "  \r\n"}) {
    write_file(user_file(), content);
    config::add_word("Ελένη");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(user_file().parent_path())) {
      ++entries;
    }
    EXPECT_EQ(entries, 1) << "only the list itself: " << content;
  }
}

// If such an entry counted as missing, the load would seed the list and write over it.
TEST_F(WordListTest, EntryThatCannotBeLookedAtIsAReadFailure) {
  write_seed("[\"Νίκος\"]");
  fs::create_directories(user_file().parent_path());
  // A link that points at itself exists but cannot be read.
  fs::create_symlink(user_file().filename(), user_file());
  EXPECT_THROW(config::load_wordlist(), fs::filesystem_error);
  EXPECT_THROW(config::add_word("Ελένη"), fs::filesystem_error);
  // symlink_status looks at the link itself, where status would follow it and fail.
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(user_file()))) << "nothing is written";
}
