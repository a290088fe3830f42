/*
 * Checks that Greek number words parse to one integer, and that anything short of a complete
 * cardinal yields an empty optional. The two table-driven tests feed whole phrases through a
 * helper that splits them into words before parsing. The later tests look at the folded lookup
 * tables behind the parser and at a call that passes UTF-8 words directly.
 */
#include "lexicons/greek_cardinals.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace quorvel::greek_cardinals {
namespace {

std::optional<std::int64_t> parse_text(const std::string& words) {
  std::vector<std::u32string> parts = text::split(text::u32(words));
  return parse(parts);
}

// Scale words multiply the group before them and later groups add on: "εκατόν είκοσι χιλιάδες
// πεντακόσια" is (100 + 20) * 1000 + 500 = 120500. Gender, case and number need not agree, so "μία
// χιλιάδες" still gives 1000.
TEST(GreekCardinals, ReadsCompleteCardinals) {
  struct Case {
    const char* words;
    std::int64_t value;
  } cases[] = {
      {"δύο χιλιάδες τριακόσια πέντε", 2305},
      {"εκατόν είκοσι χιλιάδες πεντακόσια", 120500},
      {"πενήντα πέντε χιλιάδες", 55000},
      {"χίλια", 1000},
      {"χίλια πεντακόσια", 1500},
      {"χίλια και πεντακόσια", 1500},
      {"χίλια εκατό", 1100},
      {"χιλίων", 1000},
      {"ένα εκατομμύριο", 1000000},
      {"ενός εκατομμυρίου", 1000000},
      {"δύο εκατομμύριο", 2000000},
      {"μία χιλιάδες", 1000},
      {"τριών χιλιάδων", 3000},
      {"διακόσια χιλιάδες", 200000},
      {"διακόσιες χιλιάδες", 200000},
      {"δύο εκατομμύρια χίλια", 2001000},
      {"ένα εκατομμύριο και διακόσιες χιλιάδες", 1200000},
      {"εκατό", 100},
      {"εκατόν", 100},
      {"εκατόν πέντε", 105},
      {"εκατό πέντε", 105},
      {"εκατό δέκα", 110},
      {"εκατό δεκαπέντε", 115},
      {"εκατό είκοσι πέντε", 125},
      {"δεκαπέντε", 15},
      {"μηδέν", 0},
      {"μηδενός", 0},
      {"εκατό μηδέν", 100},
      {"χίλια μηδέν", 1000},
      {"είκοσι και ένα", 21},
      {"εκατό και πέντε", 105},
      {"ΔΎΟ ΧΙΛΙΆΔΕΣ", 2000},
      {"Ένας", 1},
      {"εννιακόσια ενενήντα εννέα εκατομμύρια εννιακόσιες ενενήντα εννέα χιλιάδες "
       "εννιακόσια ενενήντα εννέα",
       999999999},
      {"εννιακόσια και ενενήντα και εννέα χιλιάδες και εννιακόσια και ενενήντα και εννέα", 999999},
      {"δύο εκατομμύρια εννιακόσια και ενενήντα και εννέα χιλιάδες και εννιακόσια και ενενήντα "
       "και εννέα",
       2999999},
      {"ΕΙΚΟΣΙ Και ΈΝΑ", 21},
      {"δεκαέξη", 16},
      {"εφτακόσια οχτώ", 708},
  };
  for (const Case& c : cases) {
    std::optional<std::int64_t> got = parse_text(c.words);
    // ASSERT leaves the test on an empty result, so the dereference below never touches an empty
    // optional.
    ASSERT_TRUE(got.has_value()) << c.words;
    EXPECT_EQ(*got, c.value) << c.words;
  }
}

TEST(GreekCardinals, RejectsAnythingElse) {
  // "και" must join two parts that could stand side by side: "είκοσι και ένα" reads as 21, but
  // "δέκα και πέντε" fails because 15 is the single word "δεκαπέντε". Length counts too: the
  // 14-word phrase for 2999999 passes above, while one more "και" makes it 15 words and fails.
  const char* cases[] = {
      "δύο χίλια",
      "ένα χίλια",
      "εκατό χίλια",
      "χιλιάδες",
      "χιλιάδες πέντε",
      "μηδέν χιλιάδες",
      "εκατομμύριο",
      "εκατομμύρια δύο",
      "χίλια εκατομμύρια",
      "χίλια δύο εκατομμύρια",
      "δέκα πέντε",
      "πέντε είκοσι",
      "είκοσι μηδέν",
      "είκοσι εκατό",
      "πέντε εκατό",
      "διακόσια εκατό",
      "εκατό εκατό",
      "πέντε πέντε",
      "εκατό είκοσι πέντε ένα",
      "δέκα και πέντε",
      "και πέντε",
      "πέντε και",
      "εκατό και και πέντε",
      "πέντε και χίλια",
      "είκοσι και χίλια",
      "και",
      "πέντε,",
      "εκατοντάδες",
      "εκατοντάδες πέντε",
      "δύο εκατοντάδες",
      "δύο εκατομμύρια και εννιακόσια και ενενήντα και εννέα χιλιάδες και εννιακόσια και "
      "ενενήντα και εννέα",  // 15 words
      "χίλια χιλιάδες",
      "δύο εκατομμύρια τρία εκατομμύρια",
      "five",
      "5",
  };
  // Failure must be nullopt and not 0, since "μηδέν" is a valid cardinal with value 0.
  for (const char* words : cases) EXPECT_EQ(parse_text(words), std::nullopt) << words;
  EXPECT_EQ(parse(std::vector<std::u32string>{}), std::nullopt);
}

TEST(GreekCardinals, TablesHoldFoldedKeys) {
  // The sizes are exact, so adding or removing a table entry means updating these numbers.
  EXPECT_EQ(VALUES().size(), 85u);
  EXPECT_EQ(COLLECTIVES().size(), 8u);
  EXPECT_EQ(WORDS().size(), 97u);
  EXPECT_EQ(WORDS().count(U"και"), 0u);
  // Keys are lower case, unaccented and end in σ instead of ς; a key spelled otherwise would make
  // at() throw.
  EXPECT_EQ(VALUES().at(U"ενασ"), 1);
  EXPECT_EQ(VALUES().at(U"μια"), 1);
  EXPECT_EQ(VALUES().at(U"δυο"), 2);
  EXPECT_EQ(COLLECTIVES().count(U"χιλιαδεσ"), 1u);
  // Being a known collective does not make a word parseable: "δύο εκατοντάδες" is rejected above.
  EXPECT_EQ(COLLECTIVES().count(U"εκατονταδεσ"), 1u);
  EXPECT_EQ(THOUSAND().count(U"χιλια"), 1u);
  EXPECT_EQ(normalize(U"ΧΙΛΙΆΔΕΣ"), U"χιλιαδεσ");
  // Folding keeps punctuation and digits, so "πέντε," does not turn into the key for 5.
  EXPECT_EQ(normalize(U"πέντε, 12!"), U"πεντε, 12!");
  EXPECT_EQ(normalize(U"\uFB01"), U"fi");  // compatibility ligature
  // Everything parse accepts apart from "και" is in WORDS.
  for (const auto& entry : VALUES()) EXPECT_EQ(WORDS().count(entry.first), 1u);
}

TEST(GreekCardinals, LeavesTheCallersWordsAlone) {
  std::vector<std::string> words = {"Δύο", "ΧΙΛΙΆΔΕΣ"};
  EXPECT_EQ(parse(words), std::optional<std::int64_t>(2000));
  // Folding in place would have left "δυο" here.
  EXPECT_EQ(words[0], "Δύο");
}

}  // namespace
}  // namespace quorvel::greek_cardinals
