/*
 * Exercises valuation_rows() and valuation() on small hand-built Greek sheets. Most tests chain
 * rows onto a Schedule, whose heading is already in place, and pass its page to valuation(). run()
 * reduces the result to joined member texts and strengths, so an expectation reads as the amounts
 * of each scope. Limits are mostly tested in pairs, one input on the limit and one just past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "money/money_scope.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::member_texts;
using fixtures::MoneySheet;

// A schedule under "Αποτίμηση εξοπλισμού": descriptions at x 20, values
// ending at x 400, rows 20 apart from top 20.
struct Schedule {
  MoneySheet sheet;
  double top = 20;
  Schedule() { sheet.line(0, {{20, "Αποτίμηση εξοπλισμού"}}); }
  // The left edge is the right edge minus the measured width, so amounts of different lengths
  // still share one right edge. Another `right` puts the amount in a different column.
  Schedule& value(const std::string& description, const std::string& amount, double right = 400) {
    sheet.line(top, {{20, description}, {right - sheet.width(amount), amount}});
    top += 20;
    return *this;
  }
  // Takes up a full row slot, so the rows after it keep the 20 spacing.
  Schedule& text(const std::string& words) {
    sheet.line(top, {{20, words}});
    top += 20;
    return *this;
  }
  const Page& page() const { return sheet.page(); }
};

// Strengths follow the order of the scopes. Extra evidence is not carried over, so tests that need
// it call valuation() directly.
struct Found {
  std::vector<std::string> members;
  std::vector<std::string> strengths;
};

Found run(const Page& page) {
  const auto result = valuation(page);
  Found f;
  f.members = member_texts(page, result.scopes);
  for (const auto& s : result.scopes) f.strengths.push_back(s.strength);
  return f;
}

TEST(MoneyValuationRows, JoinsLinesBesideEachOtherOnOneBaseline) {
  // h is 10: centres 6 apart join when the units touch; 6.5 apart, or
  // overlapping, or in another block, they do not.
  struct Case {
    double second_top;
    double second_x0;
    // Only the last case sets a block: its line has the same top and starts where the first ends,
    // so the block alone keeps the two apart.
    std::vector<std::int64_t> block;
    std::size_t rows;
  } cases[] = {{6, 100, {}, 1}, {6.5, 100, {}, 2}, {6, 95, {}, 2}, {0, 100, {7}, 2}};
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{50, "Αποτίμηση"}});
    // Fixes the box whatever width the fixture gave the word: it ends at x 100 and its centre is
    // at 5.
    sheet.page().lines[0].tokens[0].box = LineBox{50, 0, 100, 10};  // ends at x 100
    sheet.line(c.second_top, {{c.second_x0, "αξίας"}}, c.block);
    const auto rows = valuation_rows(sheet.page());
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows.size(), c.rows) << c.second_top << " " << c.second_x0;
    if (c.rows == 1) {
      EXPECT_EQ(rows->rows[0].text, U"Αποτίμηση αξίας");
      // The joined row keeps the first line's centre: 5, not 8, the mean of 5 and 11.
      EXPECT_EQ(rows->rows[0].cy, 5);
    }
  }
  // No valuation word, visible text without tokens, a negative x0: nothing.
  MoneySheet plain;
  plain.line(0, {{50, "Εξοπλισμός"}});
  EXPECT_FALSE(valuation_rows(plain.page()));
  MoneySheet bare;
  bare.line(0, {{50, "Αποτίμηση"}}).bare("κείμενο");
  EXPECT_FALSE(valuation_rows(bare.page()));
  MoneySheet edge;
  // Capitals without an accent still count as the valuation word, and x0 of exactly 0 is accepted;
  // only the box changes before the refusal below.
  edge.line(0, {{0, "ΑΠΟΤΙΜΗΣΗ"}});
  EXPECT_TRUE(valuation_rows(edge.page()));
  edge.page().lines[0].tokens[0].box = LineBox{-1, 0, 40, 10};
  EXPECT_FALSE(valuation_rows(edge.page()));
}

TEST(MoneyValuation, OneClusterOfValuesUnderTheHeading) {
  Schedule s;
  s.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
  const auto result = valuation(s.page());
  ASSERT_EQ(result.scopes.size(), 1u);
  EXPECT_EQ(result.scopes[0].kind, "financial_column_valuation");
  EXPECT_EQ(result.scopes[0].anchor,
            (Evidence{"VALUATION_HEADER", 0, 20, "strong", "valuation", {}}));
  EXPECT_EQ(member_texts(s.page(), result.scopes), (std::vector<std::string>{"1.200,00|300,00"}));
  ASSERT_EQ(result.extra.size(), 2u);
  EXPECT_EQ(result.extra[0].semantic, "1200.00");

  // One value is too few for a scope, and it leaves no extra evidence either.
  Schedule single;
  single.value("Υπολογιστής", "1.200,00");
  EXPECT_TRUE(valuation(single.page()).scopes.empty());
  EXPECT_TRUE(valuation(single.page()).extra.empty());
}

TEST(MoneyValuation, HeadingTests) {
  // With the two words of the heading, 10 fillers make 12 words, which pass, and 11 make 13, which
  // do not.
  for (int fillers : {10, 11}) {
    Schedule s;
    std::string heading = "Αποτίμηση εξοπλισμού";
    for (int k = 0; k < fillers; ++k) heading += " και";
    // Discards the heading the constructor drew; `top` is still 20, so the values land below the
    // new one.
    s.sheet = MoneySheet();
    s.sheet.line(0, {{20, heading}});
    s.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
    EXPECT_EQ(valuation(s.page()).scopes.size(), fillers == 10 ? 1u : 0u) << fillers;
  }
  for (const char* heading : {"Αποτίμηση 2023", "Αποτίμηση", "Αποτίμηση αξίας μετοχών"}) {
    Schedule s;
    s.sheet = MoneySheet();
    s.sheet.line(0, {{20, heading}});
    s.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
    EXPECT_TRUE(valuation(s.page()).scopes.empty()) << heading;
  }
}

TEST(MoneyValuation, WalksAtMost64Rows) {
  Schedule s;
  // The row limit shortens the scope instead of rejecting it: 65 values give 64 members.
  for (int k = 0; k < 65; ++k) s.value("Είδος", "10,00");
  const auto result = valuation(s.page());
  ASSERT_EQ(result.scopes.size(), 1u);
  EXPECT_EQ(result.scopes[0].members.size(), 64u);
}

TEST(MoneyValuation, TwoRightEdgeClustersAtMost) {
  // Values 40 wide: a second edge 60 away is a neighbouring column, 90 is not.
  Schedule two;
  // 20,00 is missing from the first cluster because the total row before it ends the walk.
  two.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00", 460);
  two.value("Οθόνη", "200,00").value("Σύνολο", "1.700,00", 460).value("Ποντίκι", "20,00");
  EXPECT_EQ(run(two.page()).members,
            (std::vector<std::string>{"1.200,00|200,00", "300,00|1.700,00"}));
  Schedule far;
  // The value at 490 is left out and also ends the walk, since 20,00 back at 400 is not picked up.
  far.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
  far.value("Οθόνη", "200,00", 490).value("Ποντίκι", "20,00");
  EXPECT_EQ(run(far.page()).members, (std::vector<std::string>{"1.200,00|300,00"}));
  Schedule third;
  // Edges 400 and 460 would each hold two values, but the third edge at 340 voids the whole
  // result, not just its own value.
  third.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00", 460);
  third.value("Οθόνη", "200,00", 340).value("Ποντίκι", "20,00").value("Καλώδιο", "5,00", 460);
  EXPECT_EQ(run(third.page()).members, (std::vector<std::string>{}));
}

TEST(MoneyValuation, WrappedDescriptionMakesLaterValuesWeak) {
  Schedule s;
  // The wrapped line splits one column into two scopes: the values before it stay strong, those
  // after it are weak.
  s.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
  s.text("με τα παρελκόμενα και τα καλώδια");
  s.value("Συσκευή κουζίνας", "150,00").value("Καρέκλα", "50,00");
  const Found f = run(s.page());
  EXPECT_EQ(f.members, (std::vector<std::string>{"1.200,00|300,00", "150,00|50,00"}));
  EXPECT_EQ(f.strengths, (std::vector<std::string>{"strong", "weak"}));

  // A wrapped line in capitals fails the test; it names no subject, so it ends the walk.
  Schedule capitals;
  capitals.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
  capitals.text("ΜΕ ΤΑ ΠΑΡΕΛΚΟΜΕΝΑ");
  capitals.value("Συσκευή κουζίνας", "150,00").value("Καρέκλα", "50,00");
  EXPECT_EQ(run(capitals.page()).members, (std::vector<std::string>{"1.200,00|300,00"}));
  // Two subject lines without digits are skipped; a third ends the walk.
  for (int subjects : {2, 3}) {
    Schedule sub;
    // With two subject lines both values meet in one scope; with three the walk stops at a single
    // value, too few for a scope.
    sub.value("Υπολογιστής", "1.200,00");
    for (int k = 0; k < subjects; ++k) sub.text("Εξοπλισμός γραφείου");
    sub.value("Καρέκλα", "50,00");
    EXPECT_EQ(run(sub.page()).members.size(), subjects == 2 ? 1u : 0u) << subjects;
  }
}

TEST(MoneyValuation, RowsThatEndTheWalk) {
  struct Case {
    const char* description;
    const char* value;
    std::string members;
  } cases[] = {
      {"Σύνολο", "1.500,00", "1.200,00|300,00|1.500,00"},  // the total row is the last
      {"Τηλέφωνο", "2101234567", "1.200,00|300,00"},
      {"Κωδικός", "123456789", "1.200,00|300,00"},
      {"Ημερομηνία αγοράς", "2.023", "1.200,00|300,00"},
      {"Κεφάλαιο δεύτερο", "", "1.200,00|300,00"},
  };
  for (const Case& c : cases) {
    Schedule s;
    // Two values up front guarantee a scope even when the tested row adds nothing.
    s.value("Υπολογιστής", "1.200,00").value("Εκτυπωτής", "300,00");
    if (*c.value) {
      s.value(c.description, c.value);
    } else {
      s.text(c.description);
    }
    // These rows show that the walk ended: had the tested row merely been skipped, 50,00 and 80,00
    // would appear among the members.
    s.value("Καρέκλα", "50,00").value("Τραπέζι", "80,00");
    EXPECT_EQ(run(s.page()).members, (std::vector<std::string>{c.members})) << c.description;
  }
}

TEST(MoneyValuation, DescriptionsOfAtMost18Tokens) {
  // With 19 words the second value is not taken, and the one left cannot form a scope.
  for (int words : {18, 19}) {
    Schedule s;
    s.value("Υπολογιστής", "1.200,00");
    std::string description;
    for (int k = 0; k < words; ++k) description += (k ? " " : "") + std::string("αβ");
    s.value(description, "300,00");
    EXPECT_EQ(run(s.page()).members.size(), words == 18 ? 1u : 0u) << words;
  }
  // Description ending exactly 2 h left of the value is allowed; closer is not.
  for (double gap : {20.0, 19.0}) {
    Schedule s;
    s.value("Υπολογιστής", "1.200,00");
    // Placed by hand because value() fixes the description at x 20. The word is 25 wide, so for a
    // gap of 20 it runs from 325 to 350, and the amount starts at 370.
    s.sheet.line(s.top, {{370 - gap - 25, "Οθόνη"}, {370, "300,00"}});
    EXPECT_EQ(run(s.page()).members.size(), gap == 20.0 ? 1u : 0u) << gap;
  }
}

}  // namespace
}  // namespace quorvel::money
