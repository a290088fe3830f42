#include "lexicons/ner_detect.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A resources folder whose pii_context lexicon holds two extra non-name
// values, one of them not a text; and one without any lexicon.
class WordBlocklisted : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::make_unique<fixtures::TempDir>();
    root_ = dir_->path();
    fs::create_directories(root_ / "good" / "lexicons");
    fs::create_directories(root_ / "missing" / "lexicons");
    fixtures::write_file(root_ / "good" / "lexicons" / "pii_context.json",
                         R"({"schema_version": 1, "non_name_values": ["Σύνολο", 12345]})");
  }
  static void TearDownTestSuite() {
    set_resource_dir_for_tests({});
    dir_.reset();
  }
  void SetUp() override { set_resource_dir_for_tests(root_ / "good"); }

  static std::unique_ptr<fixtures::TempDir> dir_;
  static fs::path root_;
};

std::unique_ptr<fixtures::TempDir> WordBlocklisted::dir_;
fs::path WordBlocklisted::root_;

// Pointing the lookup at a folder forgets the set built before, so the
// test holds whatever ran earlier in the same program.
TEST_F(WordBlocklisted, AFailedBuildKeepsNothing) {
  set_resource_dir_for_tests(root_ / "missing");
  EXPECT_ANY_THROW(word_blocklisted("Αθήνα"));
  EXPECT_ANY_THROW(word_blocklisted("Αθήνα"));  // tried again, failed again
  set_resource_dir_for_tests(root_ / "good");
  EXPECT_TRUE(word_blocklisted("Αθήνα"));
  EXPECT_TRUE(word_blocklisted("Σύνολο"));
}

TEST_F(WordBlocklisted, Words) {
  struct Case {
    std::string text;
    bool expected;
  };
  const Case cases[] = {
      {"", false},
      {"   \t", false},
      {"Ονοματεπώνυμο:", true},  // ASCII punctuation is deleted
      {"ΑΡΙΘΜΟΣ", true},         // final capital sigma folds like the list
      {"ΑΡΙΘΜΌΣ", true},
      {"Αριθμος", true},
      {"αριθμός", true},
      {"Αθήνα Πειραιάς", true},  // one word suffices
      {"  Μαρία   Αθήνα ", true},
      {"Αθήνα-Πειραιάς", false},  // the hyphen goes, one unknown word remains
      {"Email", true},
      {"E-MAIL", true},
      {"e-mail", true},
      {"email", true},
      {"καθ\u0384", true},  // with the tonos sign U+0384
      {"καθ'", false},      // an apostrophe is deleted: καθ
      {"Λεωφ.", true},
      {"ΣΥΝΟΛΟ", true},  // from the lexicon
      {"12345", true},   // a non-text lexicon entry, in its text form
      {"Μαρία", false},
      {"Παπαδόπουλος", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(word_blocklisted(c.text), c.expected) << "«" << c.text << "»";
    EXPECT_EQ(word_blocklisted(text::to_u32(c.text)), c.expected) << "«" << c.text << "»";
  }
}

// The packaged lexicon: the label of a payslip's day of hiring, in any case
// and form, is no name, as a row of label and value pairs reads it after
// the father's name's label once that value is painted; a name is still one.
TEST(PackagedNonNameWords, TheHiringLabelIsNoName) {
  set_resource_dir_for_tests({});
  for (const char* label : {"Πρόσληψη", "ΠΡΟΣΛΗΨΗ", "πρόσληψης"}) {
    EXPECT_TRUE(word_blocklisted(label)) << label;
    EXPECT_FALSE(valid_name_field(label)) << label;
  }
  EXPECT_FALSE(word_blocklisted("ΑΝΤΩΝΙΟΣ"));
  EXPECT_TRUE(valid_name_field("ΑΝΤΩΝΙΟΣ"));
}

TEST(SaintTitle, FormsOfTheTitleInAnyCase) {
  struct Case {
    std::string word;
    bool expected;
  };
  const Case cases[] = {
      {"Αγίου", true},     {"ΑΓΙΑΣ", true},    {"Αγίας", true},
      {"αγιας", true},     {"Άγιος", true},    {"ΑΓΙΟΣ", true},
      {"Αγία", true},      {"Άγιοι", true},    {"Αγίων", true},
      {"Αγ.", true},       {"(Αγίου", true},   {"Αγίους", true},
      {"", false},         {"Αγ", true},       {"Αγίου Νικολάου", false},
      {"Αγγελική", false}, {"ΑΓΓΕΛΟΣ", false}, {"Αγιάννης", false},
      {"Παναγία", false},  {"Αγίασμα", false}, {"Ιωάννη", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(saint_title(text::to_u32(c.word)), c.expected) << "«" << c.word << "»";
  }
}

TEST(NonNameWords, BuiltInListGivesTwoHundredAndOneWords) {
  EXPECT_EQ(GREEK_NON_NAME_RAW.size(), 204u);
  EXPECT_EQ(std::count(GREEK_NON_NAME_RAW.begin(), GREEK_NON_NAME_RAW.end(), "Αριθμός"), 2);
  const auto words = build_non_name_words(nlohmann::json::parse(R"({"non_name_values": []})"));
  EXPECT_EQ(words.size(), 201u);
  EXPECT_TRUE(words.count(U"email"));
  EXPECT_TRUE(words.count(U"αριθμος"));
  EXPECT_FALSE(words.count(U"Αριθμός"));
  const auto more =
      build_non_name_words(nlohmann::json::parse(R"({"non_name_values": ["Ποσό", "Κάτι"]})"));
  EXPECT_EQ(more.size(), 202u);  // Ποσό is built in already
  EXPECT_ANY_THROW(build_non_name_words(nlohmann::json::parse(R"({"strong_labels": []})")));
}

// A relation alone, in any case form and letter case, accented or not, is
// kinship words alone; any other word beside it is not.
TEST(KinshipWords, ARelationAloneIsKinshipWordsAlone) {
  struct Case {
    const char* text;
    bool alone;
  };
  const std::vector<Case> cases = {
      {"Σύζυγος", true},       {"ΣΥΖΥΓΟΣ", true},         {"συζύγου", true},
      {"Τέκνο", true},         {"ΤΕΚΝΑ", true},           {"Κόρη", true},
      {"Γιος", true},          {"Πατέρας Μητέρα", true},  {"Σύζυγος Καρύδη", false},
      {"Καρύδης Τέκνο", false}, {"Θεοδώρα", false},       {"Φίλος", false},
      {"", false},             {"  ", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kinship_words_alone(text::to_u32(c.text)), c.alone) << "«" << c.text << "»";
  }
}

TEST(EnBlocklist, NinetyNineLowerCaseWords) {
  const auto& words = EN_BLOCKLIST();
  EXPECT_EQ(words.size(), 99u);
  for (const char* w : {"court", "act", "united", "sincerely", "gmbh", "αρειος", "δικαστήριο",
                        "πρωτοδικείου", "κυκλοφορίας"}) {
    EXPECT_TRUE(words.count(text::to_u32(w))) << w;
  }
  for (const char* w : {"Court", "άρειος", "δικαστηριο", "mr"}) {
    EXPECT_FALSE(words.count(text::to_u32(w))) << w;
  }
  for (const std::u32string& w : words) EXPECT_EQ(text::lower(w), w);
}

// Tokens of `text` split at single spaces, with their offsets.
std::vector<EntityToken> tokens_of(std::u32string_view text) {
  std::vector<EntityToken> tokens;
  std::size_t at = 0;
  while (at <= text.size()) {
    std::size_t cut = text.find(U' ', at);
    if (cut == std::u32string_view::npos) cut = text.size();
    if (cut > at) tokens.push_back({std::u32string(text.substr(at, cut - at)), at});
    at = cut + 1;
  }
  return tokens;
}

TEST_F(WordBlocklisted, TrimBlocklistedEdges) {
  struct Case {
    const char* text;
    std::optional<EntitySpan> expected;
  };
  const Case cases[] = {
      {"Αθήνα Πειραιάς", std::nullopt},  // every token blocklisted
      {"Δικηγόρος Γιάννης Κάππος", EntitySpan{U"Γιάννης Κάππος", 10, 24}},
      {"Γιάννης Κάππος Αθήνα", EntitySpan{U"Γιάννης Κάππος", 0, 14}},
      {"Γιάννης Αθήνα Κάππος", std::nullopt},  // blocklisted inside
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::u32string text = text::to_u32(c.text);
    const auto tokens = tokens_of(text);
    EXPECT_EQ(trim_blocklisted_edges(tokens, text), c.expected) << c.text;
  }
}

TEST(NameLike, OrganisationEntitiesThatLookLikePersons) {
  struct Case {
    const char* text;
    bool expected;
  };
  const Case cases[] = {
      {"Maria Smith", true},
      {"  Γιάννης Κάππος ", true},
      {"ΓΙΑΝΝΗΣ ΚΑΠΠΟΣ", false},     // capitals
      {"Acme Incorporated", false},  // holds " inc"
      {"Κάππος Ο.Ε.", false},        // legal form
      {"Maria de Souza", false},     // a word in lower case
      {"One Two Three Four Five", false},
      {"Ab", false},
      {"Agent 007", false},
      {"Maria Smith Jones Brown", true},
  };
  for (const Case& c : cases) EXPECT_EQ(is_name_like(text::to_u32(c.text)), c.expected) << c.text;
}

}  // namespace
}  // namespace quorvel
