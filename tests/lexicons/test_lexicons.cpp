/*
 * Checks the lexicon loader, the text folding and the given-name lookups, first on small documents
 * written to a temporary folder, then on the shipped ones. Data runs from a JSON file through
 * load_resource, which keeps a document it has accepted, to the sets of Greek forms and Latin
 * variants built from it. That cache is state the tests share: set_resource_dir_for_tests both
 * moves the lookup and forgets what was kept, so a test that rewrites a loaded file must call it
 * again before the new bytes are seen. Tests that use a temporary folder point the lookup back
 * when they end.
 */
#include "lexicons/lexicons.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/platform.h"
#include "base/resource_paths.h"
#include "base/text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using text::u32;

// The Greek and Coptic block and Greek Extended, where the shipped names are written.
constexpr char32_t GREEK_FIRST = 0x0370;
// Both ends are inclusive and used as one span, so a space, a hyphen or a Latin letter in a
// shipped name falls below it and fails the check.
constexpr char32_t GREEK_LAST = 0x1FFF;

// A resources folder of its own in the temporary directory, with an empty
// lexicons folder; the lexicon lookup points at it for the test's length.
class TempResources : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.emplace(fs::temp_directory_path(), "lexicons-test-");
    root_ = folder_->path();
    fs::create_directories(root_ / "lexicons");
    // Comes last, when the folder exists. The call also drops documents kept from an earlier test,
    // which would otherwise be served in place of the files written here.
    set_resource_dir_for_tests(root_);
  }

  void TearDown() override {
    // The lookup leaves the temporary folder before the folder object ends, so the next test does
    // not start with a path that may be gone.
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    folder_.reset();
  }

  void write(const std::string& name, const std::string& bytes) {
    // Binary mode puts the bytes on disk unchanged, which the malformed UTF-8 cases depend on, and
    // truncation lets a test replace a document under the same name. The stream closes when the
    // method returns, so a load that follows reads the whole text.
    std::ofstream out(root_ / "lexicons" / (name + ".json"), std::ios::binary | std::ios::trunc);
    out << bytes;
  }

  // Optional because the folder is made in SetUp and ended in TearDown, at a set point in the
  // order, and not with the fixture object itself.
  std::optional<platform::TemporaryFolder> folder_;
  fs::path root_;
};

TEST_F(TempResources, LoadsAValidDocumentOnceAndSharesIt) {
  write("tax_offices", R"({"schema_version": 1, "offices": ["a"]})");
  const nlohmann::json& first = load_resource("tax_offices");
  EXPECT_EQ(first.at("offices").at(0), "a");
  // A change on disk is not seen: the document was read once and is kept.
  write("tax_offices", R"({"schema_version": 1, "offices": ["b"]})");
  const nlohmann::json& second = load_resource("tax_offices");
  // Compares addresses, not contents: the second call must hand out the very same object, so a
  // reference taken earlier stays usable after later calls.
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.at("offices").at(0), "a");
}

TEST_F(TempResources, AcceptsOnlyTheNumberOne) {
  struct Case {
    const char* document;
    bool accepted;
  } cases[] = {
      {R"({"schema_version": 1})", true},     {R"({"schema_version": 1.0})", true},
      {R"({"schema_version": 2})", false},    {R"({"schema_version": "1"})", false},
      {R"({"schema_version": true})", false}, {R"({"schema_version": null})", false},
      {R"({"schema_version": 0.5})", false},  {R"({"other": 1})", false},
  };
  // The first case is accepted and so would be kept. Without the reset in each round, the
  // documents to be refused would never be read.
  for (const Case& c : cases) {
    set_resource_dir_for_tests(root_);  // forgets the cached document
    write("pii_context", c.document);
    if (c.accepted) {
      EXPECT_NO_THROW(load_resource("pii_context")) << c.document;
    } else {
      // Caught by hand because the message is checked as well as the type. Reaching the line after
      // the call means that nothing was thrown, which is the failure here.
      try {
        load_resource("pii_context");
        ADD_FAILURE() << "accepted " << c.document;
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Unsupported lexicon schema") << c.document;
      }
    }
  }
}

TEST_F(TempResources, RejectsUnknownNamesBeforeTouchingAFile) {
  // A file of that name exists, so only the name test can refuse it.
  write("other", R"({"schema_version": 1})");
  fs::create_directories(root_ / "lexicons" / "sub");
  std::ofstream(root_ / "lexicons" / "sub" / "x.json") << R"({"schema_version": 1})";
  // Besides names with a file behind them ("other", "sub/x"), the list varies a known name by
  // capital letter, extension, trailing space and path, so only an exact match may pass.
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
    load_resource("greek_given_names");
    ADD_FAILURE() << "loaded a missing file";
  } catch (const fs::filesystem_error& e) {
    // The code is compared with a portable error condition, so the check holds whatever number the
    // platform's own error has.
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
}

TEST_F(TempResources, MalformedFilesFailWithTheirOwnErrors) {
  struct Case {
    // In the literals below a hex escape runs on until a character that is no hex digit. Each one
    // is therefore followed by a quote, a brace or another escape; a letter from a to f or a digit
    // placed there would change the byte.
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
  // These are not JSON at all (a trailing comma, a second value, no value, an open brace), so the
  // parser's own error comes through. No reset is needed between them: no load in this test
  // succeeds, and a failed load leaves nothing in the cache.
  for (const char* bad : {"{\"schema_version\": 1,}", "{\"schema_version\": 1} {}", "", "{"}) {
    write("tax_offices", bad);
    EXPECT_THROW(load_resource("tax_offices"), nlohmann::json::parse_error) << bad;
  }
}

TEST_F(TempResources, AFailedLoadIsNotCached) {
  write("pii_context", R"({"schema_version": "1"})");
  EXPECT_THROW(load_resource("pii_context"), ValueError);
  // There is no reset between the three loads. The second must fail with a different error than
  // the first, which shows that the file was read again and the first failure was not remembered.
  write("pii_context", "\xEF\xBB\xBF{\"schema_version\": 1}");
  EXPECT_THROW(load_resource("pii_context"), LexiconFormatError);
  write("pii_context", R"({"schema_version": 1, "mended": true})");
  EXPECT_TRUE(load_resource("pii_context").at("mended").get<bool>());
}

// ---------------------------------------------------------------- given names

StringSet set_of(std::initializer_list<const char*> words) {
  StringSet out;
  // The words go in as written, without folding, so callers must give them already folded: no
  // accents, and σ even at the end of a word.
  for (const char* w : words) out.insert(u32(w));
  return out;
}

// The ending picks the rule. Γιώργος folds to γιωργοσ, and its stem γιωργ takes οσ, ου, ο and ε;
// names in ασ or ησ also give the form without the σ. The gender does not change the οσ and ησ
// rows. It counts for a final vowel, where σ is added unless the gender is exactly "male": Μαρία
// gives μαριασ, but the male Νικήτα stays alone. Irregular forms are folded and added to what the
// rule gives.
TEST(GivenForms, EndingRulesAndIrregularForms) {
  struct Case {
    const char* row;
    std::vector<const char*> forms;
  } cases[] = {
      {R"({"name": "Γιώργος", "gender": "male"})", {"γιωργοσ", "γιωργου", "γιωργο", "γιωργε"}},
      {R"({"name": "ΣΤΑΎΡΟΣ", "gender": "female"})", {"σταυροσ", "σταυρου", "σταυρο", "σταυρε"}},
      {R"({"name": "σταυροσ", "gender": "x"})", {"σταυροσ", "σταυρου", "σταυρο", "σταυρε"}},
      {R"({"name": "Ρος", "gender": "male"})", {"ροσ"}},  // three letters: no rule
      {R"({"name": "Λουκάς", "gender": "male"})", {"λουκασ", "λουκα"}},
      {R"({"name": "Γιάννης", "gender": "female"})", {"γιαννησ", "γιαννη"}},
      {R"({"name": "Άρης", "gender": "male"})", {"αρησ", "αρη"}},
      {R"({"name": "Ζας", "gender": "male"})", {"ζασ"}},
      {R"({"name": "Μαρία", "gender": "female"})", {"μαρια", "μαριασ"}},
      {R"({"name": "Ελένη", "gender": "unknown"})", {"ελενη", "ελενησ"}},
      {R"({"name": "Κλειώ", "gender": "female", "irregular_forms": ["Κλειούς"]})",
       {"κλειω", "κλειωσ", "κλειουσ"}},
      {R"({"name": "Νικήτα", "gender": "male"})", {"νικητα"}},
      {R"({"name": "Ζωή", "gender": "Male"})", {"ζωη", "ζωησ"}},  // only "male" is male
      {R"({"name": "Πλάτων", "gender": "male", "irregular_forms": ["ΠΛΆΤΩΝΑ", "Πλάτωνος"]})",
       {"πλατων", "πλατωνα", "πλατωνοσ"}},
      {R"({"name": "Ιωάννης", "gender": "male", "irregular_forms": ["Ιωάννου"], "note": 1})",
       {"ιωαννησ", "ιωαννη", "ιωαννου"}},
  };
  for (const Case& c : cases) {
    StringSet expected;
    for (const char* f : c.forms) expected.insert(u32(f));
    // Whole sets are compared, so a form too many fails just as a missing one does.
    EXPECT_EQ(given_forms(nlohmann::json::parse(c.row)), expected) << c.row;
  }
}

TEST(GivenForms, MalformedRowsFail) {
  // Name and gender must both be there as strings. The irregular forms may be left out, as most
  // rows above do, but when present they must be a list of strings. The kind of error is left
  // open.
  for (const char* row :
       {R"({"gender": "male"})", R"({"name": "Νίκος"})", R"({"name": 3, "gender": "male"})",
        R"({"name": "Νίκος", "gender": null})",
        R"({"name": "Νίκος", "gender": "male", "irregular_forms": "Νίκο"})",
        R"({"name": "Νίκος", "gender": "male", "irregular_forms": [1]})", R"(["Νίκος"])"}) {
    EXPECT_ANY_THROW(given_forms(nlohmann::json::parse(row))) << row;
  }
}

// A small given-name lexicon with a transliteration table of its own.
class GivenNameLexicon : public TempResources {
 protected:
  void SetUp() override {
    // Must run first: it makes the folder that write() puts the file into.
    TempResources::SetUp();
    // The Greek keys spell the four names, and the other keys each serve a case below. The digits
    // act as units with a chosen number of choices: "3" has four, so four of them give 256
    // combinations, and "4" has none. The empty key and the three-letter key must never be
    // applied.
    write("greek_given_names", R"({
      "schema_version": 1,
      "names": [
        {"name": "Νίκος", "gender": "male"},
        {"name": "Μαρία", "gender": "female"},
        {"name": "Άννα", "gender": "female"},
        {"name": "Ιωάννης", "gender": "male", "irregular_forms": ["Ιωάννου"]}
      ],
      "transliteration": {
        "ν": ["n"], "ι": ["i"], "κ": ["k", "c"], "ο": ["o"], "σ": ["s"], "μ": ["m"],
        "α": ["a"], "ρ": ["r"], "ω": ["o"], "η": ["i", "e"], "ου": ["ou", "u"],
        "ab": ["x"], "abc": ["never"], "": ["never"],
        "1": ["p1", "p2"], "2": ["q1", "q2"], "3": ["a", "b", "c", "d"], "4": [], "z": ["zz"]
      }
    })");
  }
};

TEST_F(GivenNameLexicon, CanonicalNamesKeepLexiconOrderAndSpelling) {
  EXPECT_EQ(canonical_names(), (std::vector<std::string>{"Νίκος", "Μαρία", "Άννα", "Ιωάννης"}));
  // Unlike the canonical names, the forms are folded. The four names give 4, 2, 2 and 3 forms, the
  // last including the irregular ιωαννου.
  EXPECT_EQ(greek_given_forms(), set_of({"νικοσ", "νικου", "νικο", "νικε", "μαρια", "μαριασ",
                                         "αννα", "αννασ", "ιωαννησ", "ιωαννη", "ιωαννου"}));
}

TEST_F(GivenNameLexicon, KnownGivenSplitsAtHyphensOnly) {
  // A value is split at the ASCII hyphen, U+2010 and U+2011, and each part must be a known form by
  // itself, in whatever case ending. Three parts pass and four do not. Nothing is trimmed, so an
  // outer space or an empty part, as in "Μαρία-", makes the whole value unknown.
  struct Case {
    const char* value;
    bool known;
  } cases[] = {
      {"ΝΊΚΟΣ", true},
      {"νίκου", true},
      {"Νικε", true},
      {"ΜΑΡΊΑΣ", true},
      {"Ιωάννου", true},
      {"Μαρία-Άννα", true},
      {"Μαρία\u2010Άννα", true},
      {"Μαρία\u2011Άννα", true},
      {"Μαρία-Άννα-Νίκου", true},
      {"Μαρία-Άννα-Νίκου-Άννα", false},
      {"Μαρία\u2012Άννα", false},  // figure dash
      {"Μαρία Άννα", false},
      {" Μαρία", false},
      {"Μαρία ", false},
      {"Μαρία-", false},
      {"-Μαρία", false},
      {"Μαρία--Άννα", false},
      {"", false},
      {"Μαρ", false},
      {"Nikos", false},
  };
  for (const Case& c : cases) EXPECT_EQ(known_given(std::string_view(c.value)), c.known) << c.value;
}

TEST_F(GivenNameLexicon, TransliterationVariants) {
  // The value is folded and read from the left, a two-letter key being tried before a one-letter
  // one: "aba" is ab then a, giving "xa". Choices are combined, and each result with doubled
  // letters also gives a form with each pair made single. So "ουου" gives ouou, ouu, uou and uu,
  // and from ouu and uu also ou and u. The empty value has one variant, the empty one, whereas a
  // unit without choices leaves no variant.
  struct Case {
    const char* value;
    std::vector<const char*> variants;
  } cases[] = {
      {"", {""}},
      {"Νίκος", {"nikos", "nicos"}},
      {"Άννα", {"anna", "ana"}},  // collapsed form kept beside
      {"ου", {"ou", "u"}},        // the digraph wins over ο
      {"ουου", {"ouou", "ouu", "ou", "uou", "uu", "u"}},
      {"aba", {"xa"}},  // two-letter Latin key
      {"abc", {"xc"}},  // three-letter keys never apply
      {"12", {"p1q1", "p1q2", "p2q1", "p2q2"}},
      {"z", {"zz", "z"}},
      {"zzz", {"zzzzzz", "zzz"}},  // six z: three pairs collapse
      {"Λ9;", {"λ9;"}},            // no key: kept as it stands
      {"ν4ν", {}},                 // an empty choice list empties all
      {"ΩΗ", {"oi", "oe"}},
  };
  for (const Case& c : cases) {
    StringSet expected;
    for (const char* v : c.variants) expected.insert(u32(v));
    EXPECT_EQ(transliterations(u32(c.value)), expected) << c.value;
  }
}

TEST_F(GivenNameLexicon, VariantBoundKeepsTheFirstSixtyFour) {
  // Four units of four choices: 256 combinations, the first 64 survive, all
  // starting with the first choice of the first unit.
  auto full_length = [](const StringSet& variants, std::size_t length) {
    // Making a pair single shortens a variant, so picking by length separates the direct
    // combinations from the collapsed forms in the same set.
    std::vector<std::u32string> out;
    for (const std::u32string& v : variants) {
      if (v.size() == length) out.push_back(v);
    }
    return out;
  };
  StringSet four = transliterations(U"3333");
  std::vector<std::u32string> kept = full_length(four, 4);
  // The last unit varies fastest. With the first unit held at "a", the other three give 4 x 4 x 4
  // = 64 combinations, which fill the bound exactly; "bacd" would come after them.
  EXPECT_EQ(kept.size(), 64u);
  for (const std::u32string& v : kept) EXPECT_EQ(v[0], U'a') << text::to_utf8(v);
  EXPECT_EQ(four.count(U"abcd"), 1u);
  EXPECT_EQ(four.count(U"bacd"), 0u);
  EXPECT_EQ(four.count(U"acd"), 1u);  // collapsed "aacd"
  // At most 64 combinations are kept, and each adds at most one collapsed form, hence 128.
  EXPECT_LE(four.size(), 128u);
  // A fifth unit: the first 64 of 256 all begin with "aa".
  StringSet five = transliterations(U"33333");
  kept = full_length(five, 5);
  EXPECT_EQ(kept.size(), 64u);
  for (const std::u32string& v : kept) EXPECT_EQ(v.substr(0, 2), U"aa") << text::to_utf8(v);
  EXPECT_LE(five.size(), 128u);
}

TEST_F(GivenNameLexicon, KnownLatinGivenCaseFoldsOnly) {
  // A value is known when its parts are variants of Greek forms, so declined forms count too:
  // νικου gives "nicu" by c for κ and u for ου, and "Ioanou" is ιωαννου with its nn made single.
  // Capitals are folded but accents are not removed, which is why "Marías" is refused.
  struct Case {
    const char* value;
    bool known;
  } cases[] = {
      {"Nikos", true},
      {"NICOS", true},
      {"nikou", true},
      {"nicu", true},
      {"Ioannou", true},
      {"Ioanou", true},
      {"Ioannis", true},
      {"Ioannes", true},
      {"Maria-Anna", true},
      {"Maria\u2011Ana", true},
      {"Maria-Anna-Nikos-Ana", false},
      {"Marías", false},
      {"Maria Anna", false},
      {"Maria-", false},
      {"", false},
      {"Νίκος", false},
      {"nikosa", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(known_latin_given(std::string_view(c.value)), c.known) << c.value;
}

TEST_F(TempResources, FailedGivenNameSetsAreBuiltAgain) {
  write("greek_given_names",
        R"({"schema_version": 1, "names": [{"name": "Νίκος"}], "transliteration": {}})");
  // A row without gender fails every build, and a failed build keeps
  // nothing: the second call builds again and fails again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // Both lookups are tried in each round, since both rest on the forms of the same faulty row.
    EXPECT_ANY_THROW(known_given(std::string_view("Νίκος")));
    EXPECT_ANY_THROW(known_latin_given(std::string_view("Nikos")));
  }
  // The document itself loaded and stays cached, so the mended file is read
  // once the cache is forgotten (pointing at the same folder again).
  write(
      "greek_given_names",
      R"({"schema_version": 1, "names": [{"name": "Νίκος", "gender": "male"}], "transliteration": {"ν": ["n"]}})");
  set_resource_dir_for_tests(root_);
  EXPECT_TRUE(known_given(std::string_view("Νίκου")));
  // The table now has a key for ν alone. Letters without a key are kept as they stand, so the
  // variant of νικου is a Latin n followed by Greek letters.
  EXPECT_TRUE(known_latin_given(std::string_view("nικου")));
  write("greek_given_names", R"({"schema_version": 1, "transliteration": {}})");
  set_resource_dir_for_tests(root_);
  EXPECT_ANY_THROW(canonical_names());
  // Here the list of names is valid though empty, so the failure must come from the table, which
  // is an array where an object is needed.
  write("greek_given_names", R"({"schema_version": 1, "names": [], "transliteration": []})");
  set_resource_dir_for_tests(root_);
  EXPECT_ANY_THROW(transliterations(U"ν"));
}

// ---------------------------------------------------------------- shipped lexicon

class ShippedLexicons : public ::testing::Test {
 protected:
  // Also forgets documents kept by an earlier test. No TearDown is needed, because this is the
  // same folder that the temporary fixture goes back to.
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
};

TEST_F(ShippedLexicons, GivenNamesAreComplete) {
  const nlohmann::json& doc = load_resource("greek_given_names");
  const nlohmann::json& names = doc.at("names");
  // An assertion that ends the test. The two counts at the end rely on it: with fewer than 502
  // names they could not both be above 250.
  ASSERT_GE(names.size(), 600u);
  std::size_t male = 0;
  std::unordered_set<std::u32string> seen;
  for (const nlohmann::json& row : names) {
    std::string name = row.at("name").get<std::string>();
    std::string gender = row.at("gender").get<std::string>();
    EXPECT_TRUE(gender == "male" || gender == "female") << name;
    male += gender == "male";
    EXPECT_TRUE(known_given(std::string_view(name))) << name;
    // Names are compared folded, so two rows that differ only in case or accents count as the same
    // name.
    EXPECT_TRUE(seen.insert(fold(text::to_u32(name))).second) << "twice: " << name;
    for (char32_t c : text::to_u32(name)) {
      EXPECT_TRUE(c >= GREEK_FIRST && c <= GREEK_LAST) << name;
    }
    for (const std::u32string& form : given_forms(row)) {
      EXPECT_TRUE(greek_given_forms().count(form)) << name;
      // A form has no variants when one of its units has an empty list of choices, so this catches
      // such a gap in the table for the letters that names really use.
      EXPECT_FALSE(transliterations(form).empty()) << name;
    }
  }
  EXPECT_GT(male, 250u);
  EXPECT_GT(names.size() - male, 250u);
}

TEST_F(ShippedLexicons, TransliterationTableCoversLettersAndDigraphs) {
  const nlohmann::json& table = load_resource("greek_given_names").at("transliteration");
  for (const char* unit :
       {"α",  "β",  "γ",  "δ",  "ε",  "ζ",  "η",  "θ",  "ι",  "κ",  "λ",  "μ",
        "ν",  "ξ",  "ο",  "π",  "ρ",  "σ",  "τ",  "υ",  "φ",  "χ",  "ψ",  "ω",
        "ου", "αι", "ει", "οι", "αυ", "ευ", "μπ", "ντ", "γκ", "γγ", "τσ", "τζ"}) {
    // Ends the test when a unit is missing, before at() below is asked for a key that is not
    // there.
    ASSERT_TRUE(table.contains(unit)) << unit;
    const nlohmann::json& choices = table.at(unit);
    ASSERT_FALSE(choices.empty()) << unit;
    for (const nlohmann::json& choice : choices) {
      std::string latin = choice.get<std::string>();
      EXPECT_FALSE(latin.empty()) << unit;
      for (char c : latin) EXPECT_TRUE(c >= 'a' && c <= 'z') << unit;
    }
  }
  for (auto it = table.begin(); it != table.end(); ++it) {
    // Text is folded before its units are looked up, so a key with an accent, a capital or a final
    // ς would never be found.
    EXPECT_EQ(fold(std::string_view(it.key())), it.key()) << "key not folded: " << it.key();
  }
}

TEST_F(ShippedLexicons, CommonSpellingsAreKnown) {
  struct Case {
    const char* value;
    bool greek;
  } cases[] = {
      {"ΓΕΏΡΓΙΟΣ", true},    {"Γεωργίου", true},    {"Κωνσταντίνου", true},  {"ΙΩΆΝΝΟΥ", true},
      {"Σπυρίδωνος", true},  {"Ελένης", true},      {"Αικατερίνη", true},    {"Μαρία-Ελένη", true},
      {"Δημητρίου", true},   {"Παναγιώτη", true},   {"Βασιλικής", true},     {"Αθανασίου", true},
      {"Περικλέους", true},  {"Χαραλάμπους", true}, {"Παπαδόπουλος", false}, {"Αθηνών", false},
      {"Νεκταρίας", true},   {"Χρύσα", true},       {"Λαμπρίνας", true},     {"ΣΟΎΛΑ", true},
      {"ΧΑΡΑΛΑΜΠΟΥΣ", true}, {"Καλαμπούς", false},   {"Θρασύβουλος", true},   {"Θρασύβουλου", true},
  };
  // The refused words include a surname, a place name and Καλαμπούς, which shares the ending of
  // Χαραλάμπους: a familiar ending is not enough to make a given name.
  for (const Case& c : cases) EXPECT_EQ(known_given(std::string_view(c.value)), c.greek) << c.value;
  for (const char* latin :
       {"Georgios",   "GIORGOS",   "Konstantinos", "Constantinos", "Nikolaos",   "Dimitrios",
        "Demetrios",  "Ioannis",   "Giannis",      "Yiannis",      "Maria",      "Eleni",
        "Aikaterini", "Ekaterini", "Katerina",     "Evangelos",    "Vasileios",  "Vasilios",
        "Panagiotis", "Christos",  "Hristos",      "Charalampos",  "Haralambos", "Efstathios",
        "Sofia",      "Sophia",    "Anna-Maria",   "Stavros",      "Antonis",    "Andonis",
        "Angeliki",   "Aggeliki",  "Spyridon",     "Eirini",       "Irini"}) {
    EXPECT_TRUE(known_latin_given(std::string_view(latin))) << latin;
  }
  // "Geórgios" would be a known spelling without its accent, which the Latin lookup does not take
  // away.
  for (const char* latin : {"Papadopoulos", "John", "Geórgios", "Athens"}) {
    EXPECT_FALSE(known_latin_given(std::string_view(latin))) << latin;
  }
}

// The office key the tax-office readers compare: NFKC, folded, letters and
// numeric characters only.
std::u32string office_key(const std::string& name) {
  std::u32string out;
  // Dropping all but letters and numerals lets punctuation and spacing vary: "Δ.Ο.Υ. ΦΑΕ ΑΘΗΝΩΝ"
  // and "ΔΟΥ ΦΑΕ Αθηνών" both give δουφαεαθηνων.
  for (char32_t c : fold(text::nfkc(text::to_u32(name)))) {
    if (text::is_alpha(c) || text::is_numeric(c)) out.push_back(c);
  }
  return out;
}

TEST_F(ShippedLexicons, TaxOfficesHaveDistinctNonEmptyKeys) {
  const nlohmann::json& doc = load_resource("tax_offices");
  const nlohmann::json& entries = doc.at("entries");
  ASSERT_GE(entries.size(), 100u);
  std::unordered_map<std::u32string, std::string> owner;
  std::size_t doy = 0;
  // Both lists fill one map, so a legacy name may not share its key with a different current
  // office either.
  for (const char* list : {"entries", "legacy_entries"}) {
    for (const nlohmann::json& entry : doc.at(list)) {
      std::string canonical = entry.at("canonical").get<std::string>();
      std::string kind = entry.at("kind").get<std::string>();
      doy += kind == "doy";
      if (kind == "doy") {
        EXPECT_TRUE(text::starts_with(office_key(canonical), U"δου")) << canonical;
      }
      std::vector<std::string> names = {canonical};
      for (const nlohmann::json& alias : entry.at("aliases"))
        names.push_back(alias.get<std::string>());
      for (const std::string& name : names) {
        std::u32string key = office_key(name);
        EXPECT_FALSE(key.empty()) << name;
        // emplace leaves an existing entry alone, so the iterator shows who claimed the key first.
        // An office whose own aliases fold to the same key passes, because the stored canonical
        // name is its own.
        auto [it, fresh] = owner.emplace(key, canonical);
        EXPECT_EQ(it->second, canonical) << name << " is claimed by two offices";
      }
    }
  }
  // Counted over both lists, whereas the size check above looks at the current entries only.
  EXPECT_GE(doy, 100u);
  for (const char* name : {"ΔΟΥ Α' Αθηνών", "Δ.Ο.Υ. ΦΑΕ ΑΘΗΝΩΝ", "ΙΓ΄ Αθηνών", "Καλαμαριάς",
                           "ΔΟΥ Χανίων", "Πλοίων Πειραιώς", "Κατοίκων Εξωτερικού", "ΚΕΜΕΕΠ"}) {
    EXPECT_EQ(owner.count(office_key(name)), 1u) << name;
  }
  // Issuing authorities head nearly every tax form; they are no taxpayer's unit.
  for (const char* name : {"ΑΑΔΕ", "ΓΓΔΕ", "ΣΔΟΕ"}) {
    EXPECT_EQ(owner.count(office_key(name)), 0u) << name;
  }
}

TEST_F(ShippedLexicons, FirstUseFromManyThreadsSharesOneDocumentAndOneSet) {
  // The reset makes the threads race for the first load. With the document already cached, the
  // test would only show that reading it is shared.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);  // nothing cached yet
  constexpr int kThreads = 8;
  std::vector<const nlohmann::json*> documents(kThreads);
  std::vector<const StringSet*> sets(kThreads);
  // Holds int and not bool because vector<bool> packs its elements into shared bits, and threads
  // writing neighbouring elements would then race. Here each thread writes only its own element,
  // and the vectors never grow.
  std::vector<int> known(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value, since the loop goes on changing i while the thread runs. The
    // rest is captured by reference and must outlive the threads, which the joins ensure.
    threads.emplace_back([&, i] {
      documents[i] = &load_resource("greek_given_names");
      known[i] = known_given(std::string_view("Γεωργίου")) &&
                 known_latin_given(std::string_view("Georgios"));
      sets[i] = &greek_given_forms();
    });
  }
  // The results are read only after all the threads are joined, so they are complete and need no
  // lock.
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) {
    EXPECT_EQ(documents[i], documents[0]);
    EXPECT_EQ(sets[i], sets[0]);
    EXPECT_TRUE(known[i]);
  }
}

TEST(LexiconLocation, LexiconFolderIsTheResourcesLexiconsFolder) {
  set_resource_dir_for_tests("");
  EXPECT_TRUE(package_base_folder().is_absolute());
  EXPECT_EQ(resources_dir(), package_base_folder() / "resources");
  EXPECT_EQ(lexicon_dir(), package_base_folder() / "resources" / "lexicons");
  // This test has no fixture to restore the folder, so it does so itself. The checks above are
  // EXPECT ones, which do not leave the test, so a failed one does not skip this line.
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  EXPECT_EQ(lexicon_dir(), fs::canonical(QUORVEL_RESOURCES_DIR) / "lexicons");
}

TEST(Fold, FoldsCaseAccentsAndFinalSigma) {
  // Folding maps ς to σ wherever it stands, so a word in capitals and one in small letters meet in
  // one form. The result can be longer than the input (ᾳ becomes αι, ß becomes ss), so a position
  // in the folded text is not always the same position in the original.
  struct Case {
    const char* value;
    const char* folded;
  } cases[] = {
      {"ΠΑΠΑΔΌΠΟΥΛΟΣ", "παπαδοπουλοσ"},
      {"παπαδοπουλος", "παπαδοπουλοσ"},
      {"Παπαδόπουλος", "παπαδοπουλοσ"},
      {"ΐ", "ι"},             // iota with dialytika and tonos
      {"ΰ", "υ"},             // upsilon with dialytika and tonos
      {"Ϊ", "ι"},             // capital iota with dialytika
      {"ᾳ", "αι"},            // alpha with iota subscript, precomposed
      {"α\u0345", "αι"},      // alpha with combining iota subscript
      {"ᾼ", "αι"},            // capital alpha with prosgegrammeni
      {"Straße", "strasse"},  // full folding expands
      {"Ἀθῆναι", "αθηναι"},   // polytonic
      {"José Müller", "jose muller"},
      {"", ""},
      {"0123 ,.;:!?-() ", "0123 ,.;:!?-() "},
      {"\u037E", ";"},                             // Greek question mark
      {"\u0387", "\u00B7"},                        // ano teleia
      {"α-β\u2010γ\u2011δ", "α-β\u2010γ\u2011δ"},  // hyphens stay
      {" ς ", " σ "},
  };
  for (const Case& c : cases) {
    // The UTF-32 and UTF-8 overloads are run on the same cases, so the two must agree.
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
