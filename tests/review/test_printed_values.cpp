// Findings of one printed value at one place: which findings are one value,
// and a choice or a person decision that reaches them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/printed_values.h"
#include "review/review_selection.h"
#include "support/review_fixtures.h"

namespace quorvel {
namespace {

Finding at(FindingType type, std::string text, BBox box, int page = 0,
           std::string source = "regex") {
  Finding f(type, std::move(text), page, std::move(source));
  f.bbox = box;
  f.source_version = std::string(64, 'a');
  return f;
}

TEST(SamePrintedValue, OneValueAtOnePlaceWhateverTheKindOrTheReadingDiffersBy) {
  const BBox box{100, 200, 180, 212};
  const Finding date = at(FindingType::DATE, "14/06/1979", box);
  const Finding name = at(FindingType::NAME, "Ελένη Μακρή", box, 0, "ner");
  struct Case {
    const char* what;
    Finding a;
    Finding b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"a birth date at the date's place", date, at(FindingType::BIRTH_DATE, "14/06/1979", box),
       true},
      {"the holder as a company", name,
       at(FindingType::COMPANY_NAME, "ΕΛΕΝΗ ΜΑΚΡΗ", BBox{100.5, 200, 179, 212}), true},
      {"the name with the full stop after it", name,
       at(FindingType::NAME, "Ελένη Μακρή.", BBox{100, 200, 183, 212}), true},
      {"the value with a tab between its words", name, at(FindingType::NAME, "Ελένη\tΜακρή", box),
       true},
      {"half of the smaller box in common", date,
       at(FindingType::DATE, "14/06/1979", BBox{140, 200, 220, 212}), true},
      // Each row below breaks one condition.
      {"less than half in common", date,
       at(FindingType::DATE, "14/06/1979", BBox{141, 200, 221, 212}), false},
      {"the value printed again on the next line", date,
       at(FindingType::DATE, "14/06/1979", BBox{100, 214, 180, 226}), false},
      {"another page", date, at(FindingType::DATE, "14/06/1979", box, 1), false},
      {"another value at the place", date, at(FindingType::DATE, "14/06/1978", box), false},
      {"a word of the value", name, at(FindingType::NAME, "Μακρή", box), false},
      {"a reading without a box", date, Finding(FindingType::DATE, "14/06/1979", 0, "regex"),
       false},
      {"signs alone", at(FindingType::NAME, "--", box), at(FindingType::NAME, "..", box), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(same_printed_value(c.a, c.b), c.same) << c.what;
    EXPECT_EQ(same_printed_value(c.b, c.a), c.same) << c.what << " (reversed)";
  }
}

TEST(PrintedValueGroup, ATallReadingOverTwoLinesJoinsNeitherLine) {
  // The value printed on two lines, and one OCR box drawn over both.
  const FileReview review =
      fixtures::review_of("two_lines.pdf",
                          {at(FindingType::NAME, "ΜΑΚΡΗ", {100, 200, 150, 212}),
                           at(FindingType::NAME, "ΜΑΚΡΗ", {100, 214, 150, 226}),
                           at(FindingType::NAME, "ΜΑΚΡΗ", {100, 200, 150, 226}, 0, "ocr")},
                          std::string(64, 'a'), {true, true, true});
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(printed_value_group(review, *review.findings[i]), (std::vector<std::size_t>{i}))
        << i;
  }
  // A text-layer box (the font's height) and an OCR box (the glyphs' ink)
  // of one word stand on one line.
  EXPECT_TRUE(same_printed_value(at(FindingType::NAME, "ΜΑΚΡΗ", {100, 198, 150, 214}),
                                 at(FindingType::NAME, "ΜΑΚΡΗ", {101, 201.5, 149, 210})));
  // A value of two figures, about as tall as it is wide, alike.
  const FileReview figures =
      fixtures::review_of("figures.pdf",
                          {at(FindingType::ADDRESS, "17", {100, 200, 113, 213}),
                           at(FindingType::ADDRESS, "17", {100, 215, 113, 228}),
                           at(FindingType::ADDRESS, "17", {100, 200, 113, 228}, 0, "ocr")},
                          std::string(64, 'a'), {true, true, true});
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(printed_value_group(figures, *figures.findings[i]), (std::vector<std::size_t>{i}))
        << i;
  }
  // On a page whose lines run down it as shown, the same across them.
  const FileReview turned =
      fixtures::review_of("turned.pdf",
                          {at(FindingType::NAME, "ΜΑΚΡΗ", {200, 100, 212, 150}),
                           at(FindingType::NAME, "ΜΑΚΡΗ", {214, 100, 226, 150}),
                           at(FindingType::NAME, "ΜΑΚΡΗ", {200, 100, 226, 150}, 0, "ocr"),
                           at(FindingType::NAME, "ΜΑΚΡΗ", {198, 101, 213, 149}, 0, "ocr")},
                          std::string(64, 'a'), {true, true, true, true});
  EXPECT_EQ(printed_value_group(turned, *turned.findings[0]), (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(printed_value_group(turned, *turned.findings[1]), (std::vector<std::size_t>{1}));
  EXPECT_EQ(printed_value_group(turned, *turned.findings[2]), (std::vector<std::size_t>{2}));
}

TEST(DecisionReach, WordsAndReadingsRunningOnFollowAndNoOtherValue) {
  const std::string v(64, 'a');
  // 0: the holder's whole name, 1 and 2: a word of it each, read on its
  // own, 3: a name of other letters at the place, 4: the name on the next
  // line, 5: an address, 6: a reading of it running on into the next cell,
  // 7: its street, 8: a reading of the name's first word running on into
  // the surname.
  const FileReview review = fixtures::review_of(
      "statement.pdf",
      {fixtures::person_finding("ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΙΔΗ", 0, {100, 200, 230, 212}, v),
       fixtures::person_finding("ΜΑΡΙΑ", 0, {100.5, 200.5, 140, 211.5}, v),
       fixtures::person_finding("ΚΩΝΣΤΑΝΤΙΝΙΔΗ", 0, {145, 200, 231, 212.5}, v),
       fixtures::person_finding("ΜΑΡΚΟΣ", 0, {100.5, 200.5, 150, 211.5}, v),
       fixtures::person_finding("ΜΑΡΙΑ", 0, {100, 214, 140, 226}, v),
       at(FindingType::ADDRESS, "Καραΐσκου 17, Αθήνα", {100, 300, 220, 312}),
       at(FindingType::ADDRESS, "Καραΐσκου 17, Αθήνα Σειρά", {100, 300, 260, 312}, 0, "ocr"),
       at(FindingType::ADDRESS, "Καραΐσκου", {100, 300, 160, 312}),
       fixtures::person_finding("ΜΑΡΙΑ ΚΩΝ", 0, {100, 200, 170, 212}, v),
       at(FindingType::ADDRESS, "Καραΐσκου 17, 185 23 Αθήνα", {100, 320, 260, 332}),
       at(FindingType::POSTAL_CODE, "185 23", {190, 320, 225, 332}),
       fixtures::person_finding("Καραΐσκου", 0, {100, 320, 160, 332}, v)},
      v, std::vector<bool>(12, true));
  EXPECT_EQ(decision_reach(review, *review.findings[0]), (std::vector<std::size_t>{0, 1, 2, 8}));
  EXPECT_EQ(decision_reach(review, *review.findings[5]), (std::vector<std::size_t>{5, 6, 7}));
  // An address's postcode follows it; its street read as a person's name,
  // another value, does not.
  EXPECT_EQ(decision_reach(review, *review.findings[9]), (std::vector<std::size_t>{9, 10}));
  // A word of a name reaches no longer reading of the name; a street
  // reaches every longer address read at its place.
  EXPECT_EQ(decision_reach(review, *review.findings[1]), (std::vector<std::size_t>{1}));
  EXPECT_EQ(decision_reach(review, *review.findings[7]), (std::vector<std::size_t>{5, 6, 7}));

  FileReview decided = review;
  decided.selection = std::make_shared<ReviewSelection>();
  ReviewSelection& selection = *decided.selection;
  selection.resolve_person(decided, *decided.findings[0], PersonState::DISMISSED);
  selection.choose(decided, *decided.findings[5], false);
  selection.apply(decided);
  EXPECT_EQ(decided.checked, (std::vector<bool>{false, false, false, true, true, false, false,
                                                false, false, true, true, true}));
  for (const std::size_t i : {1u, 2u, 8u}) {
    EXPECT_EQ(selection.person_state(decided, *decided.findings[i]), PersonState::DISMISSED) << i;
  }
  for (const std::size_t i : {3u, 4u}) {
    EXPECT_EQ(selection.person_state(decided, *decided.findings[i]), PersonState::UNRESOLVED) << i;
  }
}

class PrintedValueReview : public ::testing::Test {
 protected:
  fixtures::TestDigestKey key_;
  const std::string version_ = std::string(64, 'a');
  // 0: a date, 1: the holder as a person, 2: the holder as a company,
  // 3: the birth date at the date's place, 4: an address, 5: a street name
  // inside it, 6: the date printed again further down.
  FileReview review_ = fixtures::review_of(
      "statement.pdf",
      {at(FindingType::DATE, "14/06/1979", {72, 130, 140, 144}),
       fixtures::person_finding("Ευάγγελος Κορωνάκης", 0, {72, 80, 210, 94}, version_),
       fixtures::person_finding("ΕΥΑΓΓΕΛΟΣ ΚΟΡΩΝΑΚΗΣ", 0, {72, 80, 210, 94}, version_,
                                FindingType::COMPANY_NAME),
       at(FindingType::BIRTH_DATE, "14/06/1979", {72, 130, 141, 144}),
       at(FindingType::ADDRESS, "Κορίνθου 153", {72, 180, 160, 194}),
       fixtures::person_finding("Κορίνθου", 0, {73, 180, 130, 193}, version_),
       at(FindingType::DATE, "14/06/1979", {72, 400, 140, 414})},
      version_, {true, false, false, true, true, false, true});
};

TEST_F(PrintedValueReview, GroupsAndLeads) {
  EXPECT_EQ(printed_value_group(review_, *review_.findings[0]), (std::vector<std::size_t>{0, 3}));
  EXPECT_EQ(printed_value_group(review_, *review_.findings[2]), (std::vector<std::size_t>{1, 2}));
  EXPECT_EQ(printed_value_group(review_, *review_.findings[6]), (std::vector<std::size_t>{6}));
  // The row of a value is its first finding, or its first person finding.
  const std::vector<std::size_t> leads = {0, 1, 1, 0, 4, 5, 6};
  for (std::size_t i = 0; i < leads.size(); ++i) {
    EXPECT_EQ(printed_value_lead(review_, i), leads[i]) << i;
  }
}

TEST(PrintedValueGroup, AChainOfPairsIsOneGroupFromEveryMember) {
  // The middle box overlaps both ends by half; the ends overlap by less.
  const FileReview review =
      fixtures::review_of("chain.pdf",
                          {at(FindingType::DATE, "14/06/1979", {100, 200, 180, 212}),
                           at(FindingType::BIRTH_DATE, "14/06/1979", {130, 200, 210, 212}),
                           at(FindingType::DATE, "14/06/1979.", {165, 200, 245, 212})},
                          std::string(64, 'a'), {true, true, true});
  ASSERT_FALSE(same_printed_value(*review.findings[0], *review.findings[2]));
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(printed_value_group(review, *review.findings[i]), (std::vector<std::size_t>{0, 1, 2}))
        << i;
    EXPECT_EQ(printed_value_lead(review, i), 0u) << i;
  }
}

TEST_F(PrintedValueReview, AChoiceReachesEveryFindingOfTheValueAndNoOther) {
  ReviewSelection& selection = *selection_for(review_.selection);
  selection.choose(review_, *review_.findings[3], false);
  selection.apply(review_);
  EXPECT_EQ(review_.checked, (std::vector<bool>{false, false, false, false, true, false, true}));
  EXPECT_EQ(selection.version(review_, *review_.findings[0]),
            selection.version(review_, *review_.findings[3]));
}

TEST_F(PrintedValueReview, APersonDecisionReachesEveryPersonFindingOfTheValue) {
  ReviewSelection& selection = *selection_for(review_.selection);
  for (const PersonState state : {PersonState::CONFIRMED, PersonState::DISMISSED}) {
    selection.resolve_person(review_, *review_.findings[1], state);
    for (const std::size_t i : {1u, 2u}) {
      EXPECT_EQ(selection.person_state(review_, *review_.findings[i]), state) << i;
      EXPECT_EQ(review_.checked[i], state == PersonState::CONFIRMED) << i;
    }
    EXPECT_EQ(selection.person_state(review_, *review_.findings[5]), PersonState::UNRESOLVED);
  }
}

TEST_F(PrintedValueReview, AValueInsideACheckedOneIsPaintedWithIt) {
  EXPECT_EQ(painted_within(review_, review_.checked, 5), std::optional<std::size_t>(4));
  std::vector<bool> checked = review_.checked;
  checked[4] = false;
  EXPECT_EQ(painted_within(review_, checked, 5), std::nullopt);
  // One value at one place holds nothing of its own twin, and a value that
  // stands apart is held by nothing.
  EXPECT_EQ(painted_within(review_, review_.checked, 0), std::nullopt);
  EXPECT_EQ(painted_within(review_, review_.checked, 6), std::nullopt);
  EXPECT_EQ(painted_within(review_, review_.checked, 4), std::nullopt);
}

}  // namespace
}  // namespace quorvel
