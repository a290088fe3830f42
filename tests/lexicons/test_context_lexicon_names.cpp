#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/test_context_lexicon_fixture.h"

namespace quorvel {
namespace {

using namespace fixtures;

// The shared non-name word set is built once per process from the first
// lexicon it sees, so every test here writes the same non-name words.
const json kNonNameWords = {"Υπάλληλος", "ΓΚ"};

// The given names these tests lean on really are in the packaged lexicon.
TEST_F(FixtureLexicon, GivenNamesOfTheExamples) {
  write({{"non_name_values", kNonNameWords}});
  EXPECT_TRUE(known_given("Γεώργιος"));
  EXPECT_TRUE(known_given("Αθήνα"));
  EXPECT_TRUE(known_latin_given("Georgios"));
  EXPECT_TRUE(known_latin_given("Nikos"));
  EXPECT_FALSE(known_given("Παπαδόπουλος"));
  EXPECT_FALSE(known_latin_given("Papadopoulos"));
  EXPECT_FALSE(known_latin_given("Markakis"));
}

TEST_F(FixtureLexicon, ValidNameFieldAcceptsCapitalisedNameWords) {
  write({{"non_name_values", kNonNameWords}});
  struct Case {
    std::string value;
    bool valid;
  } cases[] = {
      {"Γεώργιος Παπαδόπουλος", true},
      {"Παπαδόπουλος, Γεώργιος", true},
      {"Παπαδόπουλος,Γεώργιος", true},
      {"Παπαδόπουλος, Γεώργιος, Ιωάννης", false},
      {", Γεώργιος", false},
      {"Παπαδόπουλος , ", false},
      {"Αβγ Βγδ Γδε Δεζ Εζη Ζηθ", true},
      {"Αβγ Βγδ Γδε Δεζ Εζη Ζηθ Ηθι", false},  // seven parts
      {"", false},
      {"   ", false},
      {"Παπαδόπουλος", true},
      {"K. L.", false},  // initials alone
      {"K.", false},
      {"K. Papadopoulos", true},
      {"k. Papadopoulos", false},
      {"Ά. Παπαδόπουλος", false},  // only Latin capitals make an initial
      {"Court Papadopoulos", false},
      {"COURT Papadopoulos", false},
      {"court", false},
      {"Αθήνα Παπαδοπούλου", true},  // a blocklisted word that is a given name
      {"Θεσσαλονίκη Παπαδοπούλου", false},
      {"Ονοματεπώνυμο Παπαδόπουλος", false},
      {"Υπάλληλος Παπαδόπουλος", false},  // the lexicon's own non-name words
      {"Παπαδόπουλος2", false},
      {"Παπα_δόπουλος", false},
      {"Παπα.δόπουλος", false},
      {"Κωνσταντίνου-Παπαδοπούλου Μαρία", true},
      {"O'Brien Sean", true},
      {"O\u2019Brien Sean", true},
      {"Παπαδόπουλος-", false},
      {"Β Παπαδόπουλος", false},        // a one-letter part without a dot
      {"γεώργιος Παπαδόπουλος", true},  // a known given name may be lower case
      {"παπαδόπουλος Γεώργιος", false},
      {"Γεω\u0301ργιος Παπαδο\u0301πουλος", true},  // decomposed accents are composed first
      {"Jean-Luc Picard", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(valid_name_field(c.value), c.valid) << c.value;
  }
}

TEST_F(FixtureLexicon, NameInitialContinuation) {
  write({{"non_name_values", kNonNameWords}});
  struct Case {
    const char* value;
    bool initial;
  } cases[] = {
      {"K.", true}, {"KL.", true}, {"Κ.", true},    {"ΓΔ.", true}, {"ΓΔ", true},
      {"ΘΧ", true}, {"ΑΕ", false}, {"ΚΛΜ.", false}, {"κ.", false}, {"Ά.", false},
      {"K", false}, {"", false},   {"K..", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(name_initial_continuation(std::string(c.value)), c.initial) << c.value;
  }
  // A shape that passes but spells a non-name word.
  EXPECT_FALSE(name_initial_continuation(std::string("ΓΚ")));
  EXPECT_FALSE(name_initial_continuation(std::string("ΓΚ.")));
}

TEST_F(FixtureLexicon, LatinPersonSpansAreWholeShortLines) {
  write({{"non_name_values", kNonNameWords},
         {"anti_triggers", {anti({"Place of Birth"}, {"NAME"})}}});
  using Spans = std::vector<std::pair<std::size_t, std::size_t>>;
  struct Case {
    std::string line;
    Spans spans;
  } cases[] = {
      {"Georgios Markakis", {{0, 17}}},
      {"Markakis Georgios", {{0, 17}}},
      {"  Nikos \t Papadopoulos  ", {{2, 22}}},
      {"Nikos Papadopoulou", {{0, 18}}},
      {"Nikos Pavlidis", {{0, 14}}},
      {"Nikos Georgiadis", {}},    // "adis" is no Greek ending of the list
      {"Nikos Akis", {}},          // four letters: too short
      {"Nikos Vakis", {{0, 11}}},  // five letters
      {"Nikos Makis", {}},         // Makis is a given name, never the surname
      {"Nikos Giorgos", {}},       // no surname
      {"Nikos Markakis Jr", {}},
      {"Nikos, Markakis", {}},
      {"Nikos Markakis 2", {}},
      {"Níkos Markakis", {}},
      {"nikos Markakis", {}},  // the given name must be capitalised
      {"Nikos markakis", {}},
      {"John Markakis", {}},  // no Greek given name
      {"Place of Birth Nikos", {}},
      {"Nikos-Georgios Markakis", {{0, 23}}},
      {"Nikos " + std::string(81, ' ') + "Markakis", {{0, 95}}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(latin_person_spans(u32(c.line)), c.spans) << c.line;
  }
  EXPECT_TRUE(
      latin_person_spans(u32("Nikos " + std::string(87, ' ') + "Markakis")).empty());  // 101
  EXPECT_FALSE(
      latin_person_spans(u32("Nikos " + std::string(86, ' ') + "Markakis")).empty());  // 100
}

}  // namespace
}  // namespace quorvel
