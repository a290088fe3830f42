/*
 * Checks the tables used to read account numbers: the IBAN length of each country code, the
 * pattern that finds an account label, and the rules that reduce a number to its compact form.
 * LENGTHS and LABEL expect prepared input, codes in capitals and text with its accents folded, and
 * find nothing otherwise.
 */
#include "base/financial_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"

namespace quorvel::financial_review {
namespace {

TEST(FinancialReviewTables, ThirteenIbanLengthsInOrder) {
  const std::vector<std::pair<std::u32string, int>> want = {
      {U"GR", 27}, {U"GB", 22}, {U"DE", 22}, {U"FR", 27}, {U"IT", 27}, {U"ES", 24}, {U"NL", 18},
      {U"BE", 16}, {U"CY", 28}, {U"CH", 21}, {U"AT", 20}, {U"IE", 22}, {U"PT", 25}};
  // Stops the test on a mismatch, because the loop indexes LENGTHS() by the positions of want.
  ASSERT_EQ(LENGTHS().size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(LENGTHS()[i].first, want[i].first) << i;
    EXPECT_EQ(LENGTHS()[i].second, want[i].second) << i;
    EXPECT_EQ(LENGTHS(want[i].first), want[i].second);
  }
  EXPECT_FALSE(LENGTHS(U"US"));
  EXPECT_FALSE(LENGTHS(U"gr"));  // readers upper-case the code first
  EXPECT_FALSE(LENGTHS(U""));
}

TEST(FinancialReviewTables, AccountLabelTexts) {
  struct Case {
    const char* text;
    const char* match;  // "" for none
  };
  // A match includes the separator and the white space after it, so it ends where the number
  // begins. In "IBAN 123: x" the three digits are not taken as a qualifier even with a colon, and
  // the match stops after "IBAN ".
  const Case cases[] = {
      {"IBAN: GR16", "IBAN: "},
      {"ΙΒΑΝ: GR16", "ΙΒΑΝ: "},  // Greek capitals
      {"iban\tGR16", "iban\t"},
      {"IBAN 2: GR16", "IBAN 2: "},
      {"IBAN δικαιουχου: GR16", "IBAN δικαιουχου: "},
      {"IBAN 2 GR16", "IBAN "},  // a qualifier needs its colon
      {"IBAN 123: x", "IBAN "},
      {"bank account number = 12", "bank account number = "},
      {"Accounts details：12", "Accounts details："},
      {"account no. 12", "account no. "},
      {"accountant: 12", ""},
      {"XIBAN: 12", ""},
      {"αριθμοσ λογαριασμου: 12", "αριθμοσ λογαριασμου: "},
      {"τραπεζικος λογαριασμος - 12", "τραπεζικος λογαριασμος - "},
      {"λογαριασμων\r\n  x", "λογαριασμων\r\n  "},
      {"λογαριασμός: 12", ""},  // the label is searched in accent-folded text
      {"λογαριασμοι", ""},
  };
  for (const Case& c : cases) {
    const std::optional<Match> m = LABEL().search(text::u32(c.text));
    EXPECT_EQ(m ? text::to_utf8(m->group()) : "", c.match) << c.text;
  }
}

TEST(FinancialReviewTables, ShapeLookalikesAndCompactForms) {
  const std::u32string from = U"ΟοΙιΒβ";
  const std::u32string to = U"OOIIBB";
  for (std::size_t i = 0; i < from.size(); ++i) EXPECT_EQ(SHAPE_LOOKALIKES(from[i]), to[i]);
  // These Greek capitals resemble Latin letters as well, but they stay as they are: only the three
  // pairs above are mapped.
  for (const char32_t kept : std::u32string(U"ΑΕΗΚΜΝΡΤΥΧΖαO0 ")) {
    EXPECT_EQ(SHAPE_LOOKALIKES(kept), kept);
  }
  // After a label: space, tab, CR, LF, full stop and hyphen go.
  EXPECT_EQ(compact_form(U"gr16 0110.125Ο-00\r\n0ι\t\u00a0x", true), U"GR160110125O000I\u00a0X");
  // Every white space goes in the other form.
  EXPECT_EQ(compact_form(U"gr16 0110.125Ο-00\r\n0ι\t\u00a0x", false), U"GR160110125O000IX");
  EXPECT_EQ(compact_form(U"", true), U"");
}

}  // namespace
}  // namespace quorvel::financial_review
