/*
 * Builds small payslip pages and checks which amounts `sections` gathers under section headings
 * such as earnings and deductions. One builder lays out a good payslip, and the tests vary its
 * heading, one of its rows, the place of its totals or a single token. Results are compared as one
 * string per section, its amounts joined by "|", so a total missing from the end shows that the
 * section closed before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "money/money_scope.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::member_texts;
using fixtures::MoneySheet;
using Cells = std::vector<std::pair<double, std::string>>;

// A payslip's earnings at x 40 and deductions at x 310 under their section
// words, rows 14 apart, the totals under a rule 20 below the last row.
MoneySheet payslip(const Cells& heading = {{40, "ΑΠΟΔΟΧΕΣ"}, {310, "ΚΡΑΤΗΣΕΙΣ"}}) {
  MoneySheet sheet;
  sheet.line(0, heading);
  // The percentage in the description is there to be passed over: 243,27 is the row's amount, not
  // 13,87.
  sheet.line(16, {{40, "Βασικός μισθός"}, {240, "1.420,00"}, {310, "ΕΦΚΑ εργαζομένου 13,87%"}, {520, "243,27"}});
  sheet.line(30, {{40, "Επίδομα τριετιών"}, {250, "142,00"}, {310, "Συνδικαλιστική εισφορά"}, {530, "8,50"}});
  sheet.line(44, {{40, "Υπερωρίες 12 ώρες"}, {250, "127,80"}});
  sheet.line(64, {{40, "Σύνολο αποδοχών"}, {240, "1.689,80"}, {310, "Σύνολο κρατήσεων"}, {520, "251,77"}});
  return sheet;
}

TEST(MoneySections, EachSectionTakesTheAmountsOfItsRows) {
  const MoneySheet sheet = payslip();
  const ScopesAndEvidence found = sections(sheet.page());
  EXPECT_EQ(member_texts(sheet.page(), found.scopes, "financial_column_section"),
            (std::vector<std::string>{"1.420,00|142,00|127,80|1.689,80", "243,27|8,50|251,77"}));
  // Four amounts on the left and three on the right, totals included, as the overtime row has no
  // deduction.
  ASSERT_EQ(found.extra.size(), 7u);
  for (const Evidence& e : found.extra) {
    EXPECT_EQ(e.kind, "AMOUNT_CANDIDATE");
    EXPECT_EQ(e.strength, "strong");
  }
  // Other section words, one section alone, a colon after the word.
  for (const Cells& heading : {Cells{{40, "Earnings"}, {310, "Deductions"}}, Cells{{40, "Παρακρατήσεις:"}, {310, "Εισφορές"}}}) {
    // The second heading pairs two words for money withheld, so the two sections need not be
    // earnings beside deductions.
    const MoneySheet other = payslip(heading);
    EXPECT_EQ(member_texts(other.page(), sections(other.page()).scopes).size(), 2u) << heading[0].second;
  }
}

TEST(MoneySections, ARowOfOtherWordsIsNoSectionHeading) {
  // The rows below stay those of the good payslip, so the heading alone decides. An extra cell
  // between the section words, a second word within a cell, or plain table headings each leave no
  // section.
  for (const Cells& heading : {Cells{{40, "ΑΠΟΔΟΧΕΣ"}, {200, "Ημέρες"}, {310, "ΚΡΑΤΗΣΕΙΣ"}},
                               Cells{{40, "Αποδοχές μηνός"}, {310, "Κρατήσεις"}},
                               Cells{{40, "Περιγραφή"}, {310, "Ποσό"}}}) {
    const MoneySheet sheet = payslip(heading);
    EXPECT_TRUE(sections(sheet.page()).scopes.empty()) << heading[0].second;
  }
}

TEST(MoneySections, WhereASectionEnds) {
  struct Case {
    const char* what;
    Cells row;  // a row at 44 in place of the overtime
    // With rows 10 high, the row at 44 ends at 54: totals at 64 leave a gap of 10, while totals at
    // 95 leave 41, over the limit of 30.
    double totals_top;
    std::vector<std::string> members;
  } cases[] = {
      {"a description without an amount ends its section only",
       {{40, "Σημείωση"}, {310, "Δάνειο εργαζομένου"}, {520, "50,00"}}, 64,
       {"1.420,00|142,00", "243,27|8,50|50,00|251,77"}},
      {"a percentage last is no amount", {{40, "Προσαύξηση 25,00%"}}, 64,
       {"1.420,00|142,00", "243,27|8,50|251,77"}},
      {"a figure without two decimals is no amount", {{40, "Ώρες"}, {250, "12"}}, 64,
       {"1.420,00|142,00", "243,27|8,50|251,77"}},
      {"an amount alone is no row of a section", {{250, "127,80"}}, 64,
       {"1.420,00|142,00", "243,27|8,50|251,77"}},
      {"a row left of the sections ends them", {{5, "Υπογραφή"}}, 64, {"1.420,00|142,00", "243,27|8,50"}},
      {"a gap of more than 3 heights ends them", {{40, "Υπερωρίες"}, {250, "127,80"}}, 95,
       {"1.420,00|142,00|127,80", "243,27|8,50"}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{40, "ΑΠΟΔΟΧΕΣ"}, {310, "ΚΡΑΤΗΣΕΙΣ"}});
    sheet.line(16, {{40, "Βασικός μισθός"}, {240, "1.420,00"}, {310, "ΕΦΚΑ εργαζομένου 13,87%"}, {520, "243,27"}});
    sheet.line(30, {{40, "Επίδομα τριετιών"}, {250, "142,00"}, {310, "Συνδικαλιστική εισφορά"}, {530, "8,50"}});
    sheet.line(44, c.row);
    sheet.line(c.totals_top, {{40, "Σύνολο αποδοχών"}, {240, "1.689,80"}, {310, "Σύνολο κρατήσεων"}, {520, "251,77"}});
    EXPECT_EQ(member_texts(sheet.page(), sections(sheet.page()).scopes), c.members) << c.what;
  }
}

TEST(MoneySections, ABadTokenTurnsThePassOff) {
  MoneySheet sheet = payslip();
  // Without this baseline the empty results below would prove nothing.
  ASSERT_EQ(sections(sheet.page()).scopes.size(), 2u);
  MoneySheet spoiled = sheet;
  // Equal left and right edges give the box no width; one such token empties the whole page's
  // result, not just its own row's.
  spoiled.page().lines.back().tokens[0].box = LineBox{5, 100, 5, 110};
  EXPECT_TRUE(sections(spoiled.page()).scopes.empty());
  // Starts again from the intact sheet, so that only the added text can empty the result.
  MoneySheet untokenised = sheet;
  untokenised.bare("κείμενο");
  EXPECT_TRUE(sections(untokenised.page()).scopes.empty());
}

}  // namespace
}  // namespace quorvel::money
