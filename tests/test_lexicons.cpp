/*
 * Checks the lexicon loader and the text folding. The loader tests share a fixture that makes a
 * fresh resources folder, points the lookup at it and lets the test write the JSON it needs before
 * calling load_resource. The lookup folder outlives a single test, so whoever moves it has to
 * point it back. Setting it also drops cached documents, which lets a test read the same name
 * twice with different contents.
 */
#include "lexicons.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using text::u32;

// A resources folder of its own in the temporary directory, with an empty
// lexicons folder; the lexicon lookup points at it for the test's length.
class TempResources : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "lexicons-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer, and root_ can be
    // taken from pattern only afterwards. The fatal assertion stops SetUp before anything is
    // created under an unusable name.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "lexicons");
    set_resource_dir_for_tests(root_);
  }

  void TearDown() override {
    // The lookup leaves the folder before it is deleted, so that later tests don't look for their
    // lexicons in a removed path.
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    std::error_code ec;
    // The error_code overload reports a failed removal through ec instead of throwing out of
    // TearDown.
    fs::remove_all(root_, ec);
  }

  // Binary mode keeps deliberately broken bytes as given, and truncation lets a test replace an
  // earlier document. The stream closes on return, so a load that follows sees the whole file.
  void write(const std::string& name, const std::string& bytes) {
    std::ofstream out(root_ / "lexicons" / (name + ".json"), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  fs::path root_;
};

TEST_F(TempResources, LoadsAValidDocumentOnceAndSharesIt) {
  write("tax_offices", R"({"schema_version": 1, "offices": ["a"]})");
  const nlohmann::json& first = load_resource("tax_offices");
  EXPECT_EQ(first.at("offices").at(0), "a");
  // A change on disk is not seen: the document was read once and is kept.
  write("tax_offices", R"({"schema_version": 1, "offices": ["b"]})");
  const nlohmann::json& second = load_resource("tax_offices");
  // Equal addresses prove that both calls return the same object; equal contents alone would also
  // pass for a second copy.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.at("offices").at(0), "a");
}

// The value counts, not its spelling: 1.0 passes like 1, while the string "1" and true are refused
// although they look alike.
TEST_F(TempResources, AcceptsOnlyTheNumberOne) {
  struct Case {
    const char* document;
    bool accepted;
  } cases[] = {
      {R"({"schema_version": 1})", true},
      {R"({"schema_version": 1.0})", true},
      {R"({"schema_version": 2})", false},
      {R"({"schema_version": "1"})", false},
      {R"({"schema_version": true})", false},
      {R"({"schema_version": null})", false},
      {R"({"schema_version": 0.5})", false},
      {R"({"other": 1})", false},
  };
  for (const Case& c : cases) {
    // Without this, the document accepted in the first row would be served again for the rows
    // after it.
    set_resource_dir_for_tests(root_);  // forgets the cached document
    write("pii_context", c.document);
    if (c.accepted) {
      EXPECT_NO_THROW(load_resource("pii_context")) << c.document;
    } else {
      try {
        load_resource("pii_context");
        ADD_FAILURE() << "accepted " << c.document;
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Unsupported lexicon schema") << c.document;
      }
    }
  }
}

// The names are matched exactly, including case and trailing space. The message matters as well as
// the type, since an unsupported schema raises ValueError too.
TEST_F(TempResources, RejectsUnknownNamesBeforeTouchingAFile) {
  // A file of that name exists, so only the name test can refuse it.
  write("other", R"({"schema_version": 1})");
  fs::create_directories(root_ / "lexicons" / "sub");
  // The temporary stream is destroyed at the end of this statement, so sub/x.json is complete on
  // disk before the loop asks for "sub/x".
  std::ofstream(root_ / "lexicons" / "sub" / "x.json") << R"({"schema_version": 1})";
  for (const char* name : {"other", "", "sub/x", "../lexicons/tax_offices", "Tax_Offices",
                           "tax_offices.json", "tax_offices "}) {
    try {
      load_resource(name);
      ADD_FAILURE() << "accepted '" << name << "'";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Unknown lexicon resource") << name;
    }
  }
}

TEST_F(TempResources, MissingFileRaisesTheFileSystemError) {
  try {
    // The name is a known one, so the load gets past the name test and fails only at the file, as
    // SetUp leaves the lexicons folder empty.
    load_resource("greek_given_names");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const fs::filesystem_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
}

// Two kinds of failure are kept apart: bad encoding or a top level that is not an object gives
// LexiconFormatError, while broken JSON syntax gives the parser's own parse_error. As an example
// of the first, C0 AF spells "/" (2F) in two bytes where one is enough.
TEST_F(TempResources, MalformedFilesFailWithTheirOwnErrors) {
  struct Case {
    std::string bytes;
    const char* why;
  } cases[] = {
      {"\xEF\xBB\xBF{\"schema_version\": 1}", "byte-order mark"},
      {"{\"schema_version\": 1, \"x\": \"\xCE\"}", "truncated UTF-8 sequence"},
      {"{\"schema_version\": 1, \"x\": \"\xED\xA0\x80\"}", "encoded surrogate"},
      {"{\"schema_version\": 1, \"x\": \"\xC0\xAF\"}", "overlong form"},
      {"[1]", "array at the top level"},
      {"1", "number at the top level"},
  };
  for (const Case& c : cases) {
    set_resource_dir_for_tests(root_);
    write("tax_offices", c.bytes);
    EXPECT_THROW(load_resource("tax_offices"), LexiconFormatError) << c.why;
  }
  // No reset is needed between these rows: each load fails, and a failed load leaves nothing in
  // the cache.
  for (const char* bad : {"{\"schema_version\": 1,}", "{\"schema_version\": 1} {}", "", "{"}) {
    write("tax_offices", bad);
    EXPECT_THROW(load_resource("tax_offices"), nlohmann::json::parse_error) << bad;
  }
}

// The three loads run without a reset in between, so each must read the file again; only the last
// one succeeds.
TEST_F(TempResources, AFailedLoadIsNotCached) {
  write("pii_context", R"({"schema_version": "1"})");
  EXPECT_THROW(load_resource("pii_context"), ValueError);
  write("pii_context", "\xEF\xBB\xBF{\"schema_version\": 1}");
  EXPECT_THROW(load_resource("pii_context"), LexiconFormatError);
  write("pii_context", R"({"schema_version": 1, "mended": true})");
  EXPECT_TRUE(load_resource("pii_context").at("mended").get<bool>());
}

TEST(LexiconLocation, LexiconFolderIsTheResourcesLexiconsFolder) {
  set_resource_dir_for_tests("");
  EXPECT_TRUE(executable_dir().is_absolute());
  EXPECT_EQ(resources_dir(), executable_dir() / "resources");
  EXPECT_EQ(lexicon_dir(), executable_dir() / "resources" / "lexicons");
  // Does two jobs: it sets up the check below and restores the configured folder for the tests
  // that run later.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  // canonical resolves links and throws if the folder doesn't exist, so the lookup is expected to
  // hold the resolved path.
  EXPECT_EQ(lexicon_dir(), fs::canonical(QUORVEL_RESOURCES_DIR) / "lexicons");
}

// U+0345 is itself a nonspacing mark, so it has to become a full iota before marks are dropped, or
// "ᾳ" would end as "α". Folded text can be longer than its source ("Straße" grows from 6 letters
// to 7), so positions in one don't carry over to the other.
TEST(Fold, FoldsCaseAccentsAndFinalSigma) {
  struct Case {
    const char* value;
    const char* folded;
  } cases[] = {
      {"ΠΑΠΑΔΌΠΟΥΛΟΣ", "παπαδοπουλοσ"},
      {"παπαδοπουλος", "παπαδοπουλοσ"},
      {"Παπαδόπουλος", "παπαδοπουλοσ"},
      {"ΐ", "ι"},               // iota with dialytika and tonos
      {"ΰ", "υ"},               // upsilon with dialytika and tonos
      {"Ϊ", "ι"},               // capital iota with dialytika
      {"ᾳ", "αι"},              // alpha with iota subscript, precomposed
      {"α\u0345", "αι"},        // alpha with combining iota subscript
      {"ᾼ", "αι"},              // capital alpha with prosgegrammeni
      {"Straße", "strasse"},    // full folding expands
      {"Ἀθῆναι", "αθηναι"},     // polytonic
      {"José Müller", "jose muller"},
      {"", ""},
      {"0123 ,.;:!?-() ", "0123 ,.;:!?-() "},
      {"\u037E", ";"},          // Greek question mark
      {"\u0387", "\u00B7"},     // ano teleia
      {"α-β\u2010γ\u2011δ", "α-β\u2010γ\u2011δ"},  // hyphens stay
      {" ς ", " σ "},
  };
  for (const Case& c : cases) {
    // Both overloads are held to the same table: code points here, UTF-8 on the next line.
    EXPECT_EQ(fold(u32(c.value)), u32(c.folded)) << c.value;
    EXPECT_EQ(fold(std::string_view(c.value)), c.folded) << c.value;
  }
}

TEST(Fold, KeepsSpacingAndEnclosingMarks) {
  // U+0903 DEVANAGARI SIGN VISARGA (Mc) and U+20DD COMBINING ENCLOSING
  // CIRCLE (Me) stay; U+0301 COMBINING ACUTE (Mn) goes.
  EXPECT_EQ(fold(U"a\u0903b\u20DDc\u0301"), U"a\u0903b\u20DDc");
}

}  // namespace
}  // namespace quorvel
