#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/text.h"
#include "money/money_scope.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::member_texts;
using fixtures::MoneySheet;

std::vector<const Token*> row_of_line(const Page& page, std::size_t line = 0) {
  std::vector<const Token*> row;
  for (const Token& t : page.lines[line].tokens) row.push_back(&t);
  return row;
}

// A statement table: descriptions at x 100, amounts at x 300, rows 20 apart.
MoneySheet statement(const std::string& amount_header, const std::vector<std::string>& amounts) {
  MoneySheet sheet;
  sheet.line(0, {{100, "Περιγραφή"}, {300, amount_header}});
  double top = 20;
  for (const std::string& a : amounts) {
    sheet.line(top, {{100, "Υλικά"}, {300, a}});
    top += 20;
  }
  return sheet;
}

TEST(MoneyHeader, KindsOfOneColumnHeaders) {
  struct Case {
    const char* text;
    const char* kind;  // nullptr: no money header
  } cases[] = {
      {"Ποσό:", "money"},         {"(€)", "money"},       {"Ποσό (€)", "money"},
      {"Amount in EUR", nullptr}, {"VAT % (€)", nullptr}, {"Quantity", nullptr},
      {"Τιμή 1", nullptr},        {"2023", nullptr},      {"Σύνολο", "money"},
      // "(€)" as OCR reads it.
      {"Ποσό (ε)", "money"},      {"Ποσό (C)", "money"},  {"Ποσό [e]", "money"},
      {"Περιγραφή (ε)", nullptr}, {"Ποσό (x)", nullptr},  {"Ποσό (8)", "money"},
      {"Περιγραφή (8)", nullptr},
      // The amount with one or two words of what it pays.
      {"Ποσό πληρωμής", "money"}, {"Ποσό επιδότησης", "money"}, {"Ποσό προς απόδοση", "money"},
      {"Ποσοστό πληρωμής", nullptr}, {"Ποσό 2024", nullptr}, {"Ποσό πληρωμής ημερομηνία", nullptr},
      {"Ποσό των πληρωμών που έγιναν", nullptr},
      {"Καθαρό ποσό που καταβλήθηκε", "money"},
      // An insurance policy's premiums.
      {"Ασφάλιστρο (€)", "money"}, {"Ασφάλιστρα", "money"}, {"Ασφαλισμένος", nullptr},
      // A savings book's withdrawals and deposits.
      {"Ανάληψη", "money"}, {"Αναλήψεις", "money"}, {"Κατάθεση", "money"}, {"Καταθέσεις", "money"},
      {"Καταθέτης", nullptr},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{100, c.text}});
    const auto head = header(sheet.page(), row_of_line(sheet.page()));
    ASSERT_EQ(head.has_value(), c.kind != nullptr) << c.text;
    if (!head) continue;
    ASSERT_EQ(head->columns.size(), 1u) << c.text;
    EXPECT_EQ(head->columns[0].kind, c.kind) << c.text;
  }
  MoneySheet colon;
  colon.line(0, {{100, "Ποσό:"}});
  EXPECT_EQ(header(colon.page(), row_of_line(colon.page()))->columns[0].raw, U"Ποσό");
}

// On a scan, where no heading is split before the words of a money heading
// it ends in, the amount's word among words of which amount it is makes a
// money heading of them all, and so does a tax or a deduction after the word
// that says which: a form's box labelled so holds its amount.
TEST(MoneyHeader, AmountHeadingsOfSeveralWordsOnAScan) {
  struct Case {
    const char* text;
    const char* kind;  // nullptr: no money header
  } cases[] = {
      {"Καθαρό φορολογητέο ποσό", "money"}, {"Καθαρό ποσό που καταβλήθηκε", "money"},
      {"Ακαθάριστο ποσό", "money"},         {"Παρακρατηθείς φόρος", "money"},
      {"Ποσό πληρωμής", "money"},           {"Καθαρό ποσό 2024", nullptr},
      {"Ποσοστό φόρου", nullptr},           {"Παρακρατηθείς φόρος μισθωτών", nullptr},
      {"Ποσό είκοσι ευρώ", nullptr},        {"Ποσό των πληρωμών που έγιναν", nullptr},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{100, c.text}});
    sheet.page().provenance = "ocr";
    const auto head = header(sheet.page(), row_of_line(sheet.page()));
    ASSERT_EQ(head.has_value(), c.kind != nullptr) << c.text;
    if (!head) continue;
    ASSERT_EQ(head->columns.size(), 1u) << c.text;
    EXPECT_EQ(head->columns[0].kind, c.kind) << c.text;
  }
}

TEST(MoneyHeader, EdgesAndGroups) {
  // "Amount" alone: edges 8 heights to the left, 4 to the right.
  MoneySheet alone;
  alone.line(0, {{100, "Amount"}});
  auto head = header(alone.page(), row_of_line(alone.page()));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->edges, (std::vector<double>{20, 130 + 40}));

  // Boxes 100..150 and 300..340 at h 10: 80, 225, 415.
  Page two;
  two.text = U"Ποσό ευρώ";
  two.provenance = "native";
  two.lines = {Line{
      0, 9, {Token{0, 4, LineBox{100, 0, 150, 10}, {}}, Token{5, 9, LineBox{300, 0, 340, 10}, {}}}, {}}};
  head = header(two, row_of_line(two));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->edges, (std::vector<double>{80, 225, 415}));
  EXPECT_EQ(head->columns[0].kind, "money");

  // A gap of exactly 1.2 heights keeps one group; a wider one splits.
  for (double gap : {12.0, 12.5}) {
    two.lines[0].tokens[1].box = LineBox{150 + gap, 0, 190 + gap, 10};
    head = header(two, row_of_line(two));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->columns.size(), gap == 12.0 ? 1u : 2u) << gap;
  }
  // No positive height: nothing.
  two.lines[0].tokens[0].box = LineBox{100, 0, 150, 0};
  two.lines[0].tokens[1].box = LineBox{300, 0, 340, 0};
  EXPECT_FALSE(header(two, row_of_line(two)));

  // 12 groups can be a header (a landscape payroll sheet), 13 cannot.
  for (int groups : {10, 12, 13}) {
    MoneySheet wide;
    std::vector<std::pair<double, std::string>> cells = {{0, "Ποσό"}};
    for (int g = 1; g < groups; ++g) cells.push_back({g * 60.0, "Είδος"});
    wide.line(0, cells);
    EXPECT_EQ(header(wide.page(), row_of_line(wide.page())).has_value(), groups <= 12) << groups;
  }
}

TEST(MoneyHeader, ExpenseBesidePriceIsDescription) {
  MoneySheet priced;
  priced.line(0, {{100, "Expense"}, {300, "Amount"}});
  auto head = header(priced.page(), row_of_line(priced.page()));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->columns[0].kind, "other");
  EXPECT_EQ(head->columns[1].kind, "money");
  // A payslip's earnings and deductions beside their amounts.
  MoneySheet payslip;
  payslip.line(0, {{100, "Αποδοχές"}, {300, "Ποσό"}, {400, "Κρατήσεις"}, {600, "Ποσό"}});
  head = header(payslip.page(), row_of_line(payslip.page()));
  ASSERT_TRUE(head);
  std::vector<std::string> kinds;
  for (const HeaderColumn& c : head->columns) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"other", "money", "other", "money"}));
  // Over the first column, beside a heading read damaged, the deductions'
  // heading names lines: no money header.
  MoneySheet scanned;
  scanned.line(0, {{100, "Κρατήσεις"}, {600, "Tloo"}});
  EXPECT_FALSE(header(scanned.page(), row_of_line(scanned.page())));
  // A payroll's amounts under headings of their own.
  MoneySheet payroll;
  payroll.line(0, {{100, "Επώνυμο"}, {300, "Μικτά"}, {400, "Κρατήσεις"}, {500, "Καθαρά"}});
  head = header(payroll.page(), row_of_line(payroll.page()));
  ASSERT_TRUE(head);
  kinds.clear();
  for (const HeaderColumn& c : head->columns) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"other", "money", "money", "money"}));
  MoneySheet dated;
  dated.line(0, {{100, "Expense"}, {300, "Date"}});
  head = header(dated.page(), row_of_line(dated.page()));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->columns[0].kind, "money");
  EXPECT_EQ(head->columns[1].kind, "negative");
  MoneySheet negative;
  negative.line(0, {{100, "Quantity"}, {300, "Date"}});
  EXPECT_FALSE(header(negative.page(), row_of_line(negative.page())));
}

// A payroll's deductions, contributions, tax or allowance with a word of
// whose or of what after it ("Κρατήσεις εργαζομένου") head amounts as the
// word alone does; a word of another kind of figure after it does not.
TEST(MoneyHeader, APayrollHeadingWithItsQualifier) {
  struct Case {
    const char* heading;
    const char* kind;
  } cases[] = {
      {"Κρατήσεις εργαζομένου", "money"}, {"Κρατήσεις εργοδότη", "money"},
      {"Φόρος μισθωτών", "money"},       {"Επίδομα τέκνων", "money"},
      {"Κρατήσεις ποσοστό", "other"},    {"Κρατήσεις (%)", "other"},
      {"Φόρος κωδικός", "other"},        {"Κρατήσεις ημερομηνία", "other"},
      {"Σημειώσεις εργαζομένου", "other"},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{100, "Επώνυμο"}, {300, c.heading}, {450, "Μικτά"}});
    const auto head = header(sheet.page(), row_of_line(sheet.page()));
    ASSERT_TRUE(head) << c.heading;
    ASSERT_EQ(head->columns.size(), 3u) << c.heading;
    EXPECT_EQ(head->columns[1].kind, c.kind) << c.heading;
  }
  // Beside columns that name the amounts, it names the lines of a payslip.
  MoneySheet payslip;
  payslip.line(0, {{100, "Αποδοχές"}, {250, "Ποσό"}, {350, "Κρατήσεις εργαζομένου"}, {550, "Ποσό"}});
  const auto head = header(payslip.page(), row_of_line(payslip.page()));
  ASSERT_TRUE(head);
  std::vector<std::string> kinds;
  for (const HeaderColumn& c : head->columns) kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"other", "money", "other", "money"}));
}

TEST(MoneyTables, BareAmountsUnderAMoneyHeader) {
  const MoneySheet sheet = statement("Ποσό", {"450,00", "1.234,56"});
  const Page& page = sheet.page();
  const auto result = tables(page, gather(page));
  ASSERT_EQ(result.scopes.size(), 1u);
  const FinancialScope& scope = result.scopes[0];
  EXPECT_EQ(scope.kind, "financial_column");
  EXPECT_EQ(scope.strength, "strong");
  EXPECT_EQ(scope.anchor.kind, "FINANCIAL_HEADER");
  EXPECT_EQ(scope.anchor.strength, "strong");
  EXPECT_EQ(scope.anchor.semantic, "ποσο");
  EXPECT_EQ(text::to_utf8(span_text(page, scope.anchor.start, scope.anchor.end)), "Ποσό");
  EXPECT_EQ(member_texts(page, result.scopes), (std::vector<std::string>{"450,00|1.234,56"}));
  ASSERT_EQ(result.extra.size(), 2u);
  EXPECT_EQ(result.extra[0].semantic, "450.00");
  EXPECT_EQ(result.extra[1].semantic, "1234.56");

  // Under "Σύνολο" the scope and its anchor are weak.
  const MoneySheet total = statement("Σύνολο", {"450,00", "1.234,56"});
  const auto weak = tables(total.page(), {});
  ASSERT_EQ(weak.scopes.size(), 1u);
  EXPECT_EQ(weak.scopes[0].strength, "weak");
  EXPECT_EQ(weak.scopes[0].anchor.strength, "weak");

  // Through the assembly the cells become extra evidence and the scope follows the passes'.
  const auto assembled = financial_scopes(page, gather(page));
  EXPECT_EQ(member_texts(page, assembled.scopes, "financial_column"),
            (std::vector<std::string>{"450,00|1.234,56"}));
}

TEST(MoneyTables, SignedCellsAreAmountsOfTheColumn) {
  // The figures alone are the member: the sign stays out of the span.
  struct Case {
    std::string amount;
    std::string member;  // empty: the row ends the table
  } cases[] = {
      {"-150,00", "150,00"},       {"150,00-", "150,00"},      {"(150,00)", "150,00"},
      {"\u2212150,00", "150,00"}, {"+150,00", "150,00"},      {"- 1.150,00", "1.150,00"},
      {"-150,00 €", "150,00"},     {"€ -150,00", "150,00"},    {"1.150,00\u00a0€", "1.150,00"},
      {"(150,00", ""},             {"150,00)", ""},            {"--150,00", ""},
      {"-", ""},                   {"-150,00-", ""},
  };
  for (const Case& c : cases) {
    const MoneySheet sheet = statement("Ποσό", {"450,00", c.amount, "20,00"});
    const auto result = tables(sheet.page(), {});
    const std::string expected = c.member.empty() ? "450,00" : "450,00|" + c.member + "|20,00";
    EXPECT_EQ(member_texts(sheet.page(), result.scopes), std::vector<std::string>{expected})
        << c.amount;
  }
  // A signed amount alone under its header is a member as well.
  const MoneySheet alone = statement("Ποσό", {"-150,00"});
  const auto result = tables(alone.page(), {});
  EXPECT_EQ(member_texts(alone.page(), result.scopes), (std::vector<std::string>{"150,00"}));
  ASSERT_EQ(result.extra.size(), 1u);
  EXPECT_EQ(result.extra[0].semantic, "150.00");
}

// A scanned column whose cells OCR read damaged: a "€" read as a letter
// glued to the figures is the cell's marker, a decimal comma read as ";" or
// ":" (an apostrophe after the cents), or as a blank or a dot after figures
// grouped by thousands' dots, is the comma, and a cell of figures
// with separators misread elsewhere is no amount but no end of the column
// either, once or twice in a row; on a text page such a cell ends the table,
// and so do three in a row on a scan.
TEST(MoneyTables, ACellReadDamagedOnAScanIsNoEndOfTheColumn) {
  struct Case {
    std::vector<std::string> cells;
    std::string provenance;
    std::string members;
  } cases[] = {
      {{"450,00", "-45,30\u03b5", "20,00"}, "ocr", "450,00|45,30|20,00"},
      {{"450,00", "+127;71'", "20,00"}, "ocr", "450,00|127;71|20,00"},
      {{"450,00", "-1.127:71", "20,00"}, "ocr", "450,00|1.127:71|20,00"},
      // The comma read as a blank or a dot after a thousands' dot.
      {{"450,00", "12.345 67", "20,00"}, "ocr", "450,00|12.345 67|20,00"},
      {{"450,00", "12.345.67", "20,00"}, "ocr", "450,00|12.345.67|20,00"},
      {{"450,00", "12.345.678", "20,00"}, "ocr", "450,00|12.345.678|20,00"},
      {{"450,00", "12.345 67", "20,00"}, "native", "450,00"},
      {{"450,00", "+127;7;1", "20,00"}, "ocr", "450,00|20,00"},
      {{"450,00", "+127;7;1", "-9;1:0", "20,00"}, "ocr", "450,00|20,00"},
      {{"450,00", "+127;7;1", "-9;1:0", "3:3;3", "20,00"}, "ocr", "450,00"},
      {{"450,00", "+127;71'", "20,00"}, "native", "450,00"},
      {{"450,00", "-45,30\u03b5", "20,00"}, "native", "450,00"},
      // A colon read after the cents.
      {{"450,00", "160,09:", "20,00"}, "ocr", "450,00|160,09|20,00"},
      {{"450,00", "160,09:", "20,00"}, "native", "450,00"},
      // The comma lost after a thousands' dot: five figures after it.
      {{"450,00", "4.96155", "20,00"}, "ocr", "450,00|4.96155|20,00"},
      {{"450,00", "4.9615", "20,00"}, "ocr", "450,00|20,00"},
      {{"450,00", "4.96155", "20,00"}, "native", "450,00"},
  };
  for (const Case& c : cases) {
    MoneySheet sheet = statement("Ποσό", c.cells);
    sheet.page().provenance = c.provenance;
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{c.members})
        << testing::PrintToString(c.cells) << " " << c.provenance;
  }
}

// On a scan a money header with its "€" glued to it read as a letter
// ("Ποσόε") heads a money column, however few or damaged its amounts; no
// other word so read does, nor does the same heading on a text page.
TEST(MoneyTables, AMoneyHeaderWithItsEuroSignReadAsALetterOnAScan) {
  struct Case {
    const char* header;
    const char* provenance;
    std::vector<std::string> members;
  } cases[] = {
      {"Ποσόε", "ocr", {"4.96155|1.208,40"}},
      {"ΠοσόC", "ocr", {"4.96155|1.208,40"}},
      {"Ποσόε", "native", {}},
      {"Είδοςε", "ocr", {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet = statement(c.header, {"4.96155", "1.208,40"});
    sheet.page().provenance = c.provenance;
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), c.members)
        << c.header << " " << c.provenance;
  }
}

// A scanned statement whose amount header OCR read as no money word: a
// description column at x 100 and, right-aligned on x 360, the header and
// its cells.
MoneySheet right_aligned_statement(const std::string& header_text,
                                   const std::vector<std::string>& cells,
                                   const std::string& provenance = "ocr") {
  MoneySheet sheet;
  const auto at_right = [&](const std::string& t) {
    double w = 0;
    for (const std::u32string& word : text::split(text::to_u32(t))) {
      w += (w > 0 ? 3 : 0) + sheet.width(text::to_utf8(word));
    }
    return 360 - w;
  };
  sheet.line(0, {{100, "Περιγραφή"}, {at_right(header_text), header_text}});
  double top = 20;
  for (const std::string& c : cells) {
    sheet.line(top, {{100, "Υλικά"}, {at_right(c), c}});
    top += 20;
  }
  sheet.page().provenance = provenance;
  return sheet;
}

// On a scan a column is a money column by its figures, whatever its header
// reads: three rows or more, one after another under the header, of
// well-formed amounts (a decimal comma and two decimals, signed or not, "€"
// or not) lined up on the right; the column is then read to its end, its
// damaged cells as under a money header. Dates, tax numbers, counts,
// reference numbers, two amounts only, amounts not lined up, a column of
// percentages or of codes and a text page make no such column.
TEST(MoneyTables, AColumnOfAmountsUnderAHeaderReadAsNoMoneyWord) {
  struct Case {
    std::string header;
    std::vector<std::string> cells;
    std::string provenance;
    std::string members;  // empty: no money column
  } cases[] = {
      {"\u03a0\u03bf\u03c36", {"450,00", "-1.234,56", "+20,00"}, "ocr", "450,00|1.234,56|20,00"},
      {"Tloo", {"1.709,88 €", "2.118,40 €", "315,26 €", "96,50 €"}, "ocr",
       "1.709,88|2.118,40|315,26|96,50"},
      {"Tloo", {"450,00", "1.234,56", "20,00", "12.345 67", "\u00ab96,50", "Σύνολο"}, "ocr",
       "450,00|1.234,56|20,00|12.345 67|96,50"},
      {"Xp\u03adwon", {"-43,26\u03b5", "-7,90", "-120,00"}, "ocr", "43,26|7,90|120,00"},
      {"\u03a0\u03bf\u03c36", {"450,00", "1.234,56"}, "ocr", ""},
      {"\u03a0\u03bf\u03c36", {"450,00", "1.234,56", "20,00"}, "native", ""},
      {"Hµepounvia", {"01/03/2019", "15/03/2019", "28/03/2019"}, "ocr", ""},
      {"A\u03a6M", {"530824620", "535181900", "575432317"}, "ocr", ""},
      {"Huépec", {"22", "25", "19"}, "ocr", ""},
      {"Ap. avap.", {"12345678", "12345679", "12345680"}, "ocr", ""},
      {"Ποσοστό", {"24,00", "13,00", "6,00"}, "ocr", ""},
      {"Κωδικός", {"10,00", "20,00", "30,00"}, "ocr", ""},
      {"Tloo", {"450,00", "Δώρο", "1.234,56", "20,00"}, "ocr", ""},
  };
  for (const Case& c : cases) {
    const MoneySheet sheet = right_aligned_statement(c.header, c.cells, c.provenance);
    const auto found = member_texts(sheet.page(), tables(sheet.page(), {}).scopes);
    EXPECT_EQ(found, c.members.empty() ? std::vector<std::string>{}
                                       : std::vector<std::string>{c.members})
        << c.header << " " << testing::PrintToString(c.cells) << " " << c.provenance;
  }
  // Amounts left-aligned under the header, their right edges apart, are no
  // such column either.
  MoneySheet left;
  left.line(0, {{100, "Περιγραφή"}, {300, "Tloo"}});
  left.line(20, {{100, "Υλικά"}, {300, "450,00"}});
  left.line(40, {{100, "Υλικά"}, {300, "1.234,56"}});
  left.line(60, {{100, "Υλικά"}, {300, "20,00"}});
  left.page().provenance = "ocr";
  EXPECT_TRUE(tables(left.page(), {}).scopes.empty());
}

// A household's incomes, one row per kind of income, the applicant's and
// the spouse's amounts right-aligned on x 300 and x 400 under headings that
// name persons; the spouse's cell of a row may be empty.
MoneySheet household_incomes(const std::string& rows_heading,
                             const std::vector<std::pair<std::string, std::string>>& amounts,
                             const std::string& provenance) {
  MoneySheet sheet;
  const auto at_right = [&](double right, const std::string& t) { return right - sheet.width(t); };
  sheet.line(0, {{40, "Κωδ."}, {80, rows_heading}, {at_right(300, "Αιτών"), "Αιτών"},
                 {at_right(400, "Σύζυγος"), "Σύζυγος"}});
  double top = 20;
  int code = 101;
  for (const auto& [own, spouse] : amounts) {
    std::vector<std::pair<double, std::string>> cells = {{40, std::to_string(code++)}, {80, "Μισθωτές"}};
    if (!own.empty()) cells.emplace_back(at_right(300, own), own);
    if (!spouse.empty()) cells.emplace_back(at_right(400, spouse), spouse);
    sheet.line(top, cells);
    top += 20;
  }
  sheet.page().provenance = provenance;
  return sheet;
}

// Beside a column that its figures prove a money column, a column of the
// same header holds amounts in the rows that column spans with one amount,
// its other cells empty. Under a heading that names the rows as incomes one
// row proves a column, on a scan and on a text page alike; without such a
// heading a text page has no column of figures, and a column beside that
// holds a word or figures of another shape is no money column.
TEST(MoneyTables, TheSpousesIncomesBesideTheApplicants) {
  struct Case {
    std::string heading;
    std::vector<std::pair<std::string, std::string>> amounts;
    std::string provenance;
    std::vector<std::string> members;
  } cases[] = {
      {"Περιγραφή", {{"11.482,60", "8.905,30"}, {"2.315,00", "640,75"}, {"1.870,40", ""}}, "ocr",
       {"11.482,60|2.315,00|1.870,40", "8.905,30|640,75"}},
      {"Περιγραφή", {{"11.482,60", ""}, {"2.315,00", ""}, {"1.870,40", "214,50"}}, "ocr",
       {"11.482,60|2.315,00|1.870,40", "214,50"}},
      {"Είδος εισοδήματος", {{"11.482,60", "8.905,30"}, {"2.315,00", "640,75"}, {"1.870,40", ""}},
       "native", {"11.482,60|2.315,00|1.870,40", "8.905,30|640,75"}},
      {"Πηγή εισοδήματος", {{"9.642,18", ""}}, "native", {"9.642,18"}},
      {"Είδος εισοδήματος", {{"9.642,18", "38,12"}}, "ocr", {"9.642,18", "38,12"}},
      {"Περιγραφή", {{"11.482,60", "8.905,30"}, {"2.315,00", "640,75"}, {"1.870,40", ""}}, "native",
       {}},
      {"Περιγραφή", {{"11.482,60", "8.905,30"}, {"2.315,00", "Όχι"}, {"1.870,40", ""}}, "ocr",
       {"11.482,60|2.315,00|1.870,40"}},
      {"Περιγραφή", {{"11.482,60", "8.905,30"}, {"2.315,00", "12/03/2024"}, {"1.870,40", ""}}, "ocr",
       {"11.482,60|2.315,00|1.870,40"}},
      {"Περιγραφή", {{"11.482,60", "8.905,30"}, {"2.315,00", "640,75"}}, "ocr", {}},
  };
  for (const Case& c : cases) {
    const MoneySheet sheet = household_incomes(c.heading, c.amounts, c.provenance);
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), c.members)
        << c.heading << " " << testing::PrintToString(c.amounts) << " " << c.provenance;
  }
}

// A pension's earnings and deductions side by side, right-aligned on x 300
// and x 400 under headings of which a scan read the deductions' one
// damaged ("Ερατήσεις"); each row, named at x 80, holds its amount in one
// column or both.
struct PensionRow {
  std::string earned;
  std::string held;
  std::string name = "Σύνταξη";
};

MoneySheet earnings_and_deductions(const std::vector<PensionRow>& rows, const std::string& provenance) {
  MoneySheet sheet;
  const auto at_right = [&](double right, const std::string& t) { return right - sheet.width(t); };
  sheet.line(0, {{80, "Στοιχείο"}, {at_right(300, "Αποδοχές"), "Αποδοχές"},
                 {at_right(400, "Ερατήσεις"), "Ερατήσεις"}});
  double top = 20;
  for (const PensionRow& row : rows) {
    std::vector<std::pair<double, std::string>> cells = {{80, row.name}};
    if (!row.earned.empty()) cells.emplace_back(at_right(300, row.earned), row.earned);
    if (!row.held.empty()) cells.emplace_back(at_right(400, row.held), row.held);
    sheet.line(top, cells);
    top += 20;
  }
  sheet.page().provenance = provenance;
  return sheet;
}

// On a scan, columns of one header that share their rows are money columns
// by their figures together: three rows or more right under the header,
// each with a well-formed amount in one of the columns or more and the
// other cells empty, prove each column that holds an amount lined up on the
// right; a row's name may run on past the midpoint to the first of them. A
// row with no amount, a cell of a word or a date among them, two rows only,
// or a text page prove none.
TEST(MoneyTables, ColumnsOfAmountsThatShareTheirRows) {
  const PensionRow long_name{"", "-68,44", "Εισφορά υγειονομικής περίθαλψης"};
  struct Case {
    std::vector<PensionRow> rows;
    std::string provenance;
    std::vector<std::string> members;
  } cases[] = {
      {{{"1.086,42", ""}, {"54,30", ""}, {"", "-68,44"}, {"", "-41,07"}, {"1.140,72", "-109,51"}},
       "ocr",
       {"1.086,42|54,30|1.140,72", "68,44|41,07|109,51"}},
      {{{"", "-68,44"}, {"1.086,42", ""}, {"54,30", "-41,07"}}, "ocr", {"68,44|41,07", "1.086,42|54,30"}},
      {{{"1.086,42", ""}, {"54,30", ""}, long_name, {"1.032,28", "-68,44"}}, "ocr",
       {"1.086,42|54,30|1.032,28", "68,44|68,44"}},
      {{{"1.086,42", ""}, {"54,30", ""}, {"", "-68,44"}, {"", "-41,07"}, {"1.140,72", "-109,51"}},
       "native",
       {}},
      {{{"1.086,42", ""}, {"", "-68,44"}}, "ocr", {}},
      {{{"1.086,42", ""}, {"54,30", ""}, {"", ""}, {"", "-68,44"}, {"", "-41,07"}}, "ocr", {}},
      {{{"1.086,42", ""}, {"54,30", ""}, {"Όχι", ""}, {"", "-68,44"}}, "ocr", {}},
      {{{"1.086,42", ""}, {"54,30", ""}, {"", "12/03/2024"}, {"", "-68,44"}}, "ocr", {}},
  };
  for (const Case& c : cases) {
    const MoneySheet sheet = earnings_and_deductions(c.rows, c.provenance);
    std::vector<std::string> rows;
    for (const PensionRow& r : c.rows) rows.push_back(r.name + "|" + r.earned + "|" + r.held);
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), c.members)
        << testing::PrintToString(rows) << " " << c.provenance;
  }
}

// On a scan a table's rule between two headers read as a bar is no column
// of its own: the dates under it, which reach past the bar, keep their rows
// in the table. On a text page a bar drawn as a heading is a column, and
// the dates across its edges are read as they reach over columns that are
// no money columns: in the first of them.
TEST(MoneyTables, ARuleReadAsABarInTheHeaderRowIsNoColumn) {
  for (const std::string provenance : {"ocr", "native"}) {
    MoneySheet sheet;
    sheet.line(0, {{100, "Ημερομηνία"}, {165, "|"}, {200, "Περιγραφή"}, {330, "Ποσό"}});
    sheet.line(20, {{110, "03/07/2025"}, {200, "Υλικά"}, {330, "104,85"}});
    sheet.line(40, {{110, "04/07/2025"}, {200, "Υλικά"}, {330, "521,39"}});
    sheet.page().provenance = provenance;
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{"104,85|521,39"})
        << provenance;
  }
}

// What OCR adds to a scanned table's rows does not end its money column: a
// row of specks read as a letter or two, a description across the edge of
// two columns that are no money columns (under a header centred over a
// wide cell), a rule read as a closing bracket or a bar after the amount, a
// cell of figures read with a letter or two among them or a speck read as
// a lone figure (no amount, but no end either). On a text page each of them
// but the description across two columns that are no money columns ends
// the table, and a lone figure is an amount of the column.
// On a scan turned a little a lone amount at the right end of an OCR line
// drifts out of the band of the line's other words: it goes back to their
// row only when the page's slope explains the drift and nothing else could
// claim it.
TEST(MoneyTables, ALoneAmountFollowsItsLineAlongTheSlope) {
  using Rows = std::vector<std::vector<std::size_t>>;
  // "ΑΠΟ ΜΕΤΑΦΟΡΑ" and its balance 1,100 pixels right and 9 lower (line 0),
  // then a row of a date, a debit and a balance (line 1).
  const std::vector<LineBox> boxes = {{257, 312, 303, 329},   {312, 313, 432, 330},
                                      {1444, 321, 1539, 340}, {127, 348, 221, 365},
                                      {1025, 354, 1085, 373}, {1443, 357, 1539, 377}};
  const std::vector<std::size_t> lines = {0, 0, 0, 1, 1, 1};
  const std::vector<bool> amounts = {false, false, true, false, true, true};
  const double slope = 10.5 / 1316;
  const Rows joined = {{0, 1, 2}, {3, 4, 5}};
  const Rows apart = {{0, 1}, {2}, {3, 4, 5}};
  struct Case {
    const char* what;
    std::vector<LineBox> boxes;
    std::vector<std::size_t> lines;
    std::vector<bool> amounts;
    double slope;
    Rows rows;
  };
  std::vector<LineBox> lower = boxes;
  lower[2][1] += 6;
  lower[2][3] += 6;
  std::vector<LineBox> raised = boxes;
  raised[2][1] = 300;
  raised[2][3] = 319;
  std::vector<LineBox> below = boxes;
  below.push_back({1450, 338, 1530, 355});  // a word of its own right under it
  std::vector<std::size_t> below_lines = lines;
  below_lines.push_back(2);
  std::vector<bool> below_amounts = amounts;
  below_amounts.push_back(false);
  const Case cases[] = {
      {"as the scan reads it", boxes, lines, amounts, slope, joined},
      {"a level page", boxes, lines, amounts, 0, apart},
      {"on an OCR line of its own", boxes, {0, 0, 2, 1, 1, 1}, amounts, slope, apart},
      {"lower than the slope explains", lower, lines, amounts, slope, apart},
      {"no amount", boxes, lines, {false, false, false, false, true, true}, slope, apart},
      {"a word right under it", below, below_lines, below_amounts, slope,
       Rows{{0, 1}, {2}, {6}, {3, 4, 5}}},
      {"raised on a page turned the other way", raised, lines, amounts, -12.0 / 1120,
       Rows{{0, 1, 2}, {3, 4, 5}}},
      {"raised, but the page's lines run down", raised, lines, amounts, slope,
       Rows{{2}, {0, 1}, {3, 4, 5}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rows_along_slope(c.boxes, c.lines, c.amounts, c.slope), c.rows) << c.what;
  }
}

TEST(MoneyTables, AScannedTableReadsOnPastWhatOcrAddsToItsRows) {
  struct Case {
    const char* what;
    std::vector<std::pair<double, std::string>> middle;
    std::string ocr;               // the members on a scan
    std::string native = "450,00";  // and on a text page
  } cases[] = {
      {"specks", {{420, "κ"}}, "450,00|20,00"},
      {"specks among the cells", {{90, "τς"}, {100, "07/07/2025"}, {160, "Υλικά"}, {420, "ee"}, {410, "96,50"}},
       "450,00|96,50|20,00"},
      {"a description across two columns", {{100, "07/07/2025"}, {200, "ΠΛΗΡΩΜΗΛΟΓΑΡΙΑΣΜΟΥΔΕ"}, {410, "96,50"}},
       "450,00|96,50|20,00", "450,00|96,50|20,00"},
      {"a rule read as a bracket", {{100, "07/07/2025"}, {410, "96,50€)"}}, "450,00|96,50|20,00"},
      {"a rule read as a bar", {{100, "07/07/2025"}, {410, "96,50 €|"}}, "450,00|96,50|20,00"},
      {"figures read with a letter", {{100, "07/07/2025"}, {410, "e2227"}}, "450,00|20,00"},
      {"a speck read as a figure", {{420, "2"}}, "450,00|20,00", "450,00|2|20,00"},
  };
  for (const Case& c : cases) {
    for (const std::string provenance : {"ocr", "native"}) {
      MoneySheet sheet;
      sheet.line(0, {{100, "Ημερομηνία"}, {300, "Περιγραφή"}, {410, "Ποσό"}});
      sheet.line(20, {{100, "07/07/2025"}, {160, "Υλικά"}, {410, "450,00"}});
      std::vector<std::pair<double, std::string>> middle = c.middle;
      std::sort(middle.begin(), middle.end());
      sheet.line(40, middle);
      sheet.line(60, {{100, "07/07/2025"}, {160, "Υλικά"}, {410, "20,00"}});
      sheet.page().provenance = provenance;
      EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
                std::vector<std::string>{provenance == "ocr" ? c.ocr : c.native})
          << c.what << " " << provenance;
    }
  }
}

// On a scan a money cell read as letters alone beside an amount in the
// row's other money cell is a cell read damaged: the row keeps that amount
// and the column reads on; on a text page, or with no amount beside it, the
// row ends the table.
TEST(MoneyTables, ACellReadAsLettersBesideAnAmountOnAScan) {
  for (const bool beside : {true, false}) {
    for (const std::string provenance : {"ocr", "native"}) {
      MoneySheet sheet;
      sheet.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}, {400, "Υπόλοιπο"}});
      sheet.line(20, {{100, "Υλικά"}, {300, "450,00"}, {400, "1.450,00"}});
      if (beside) {
        sheet.line(40, {{100, "Υλικά"}, {300, "δεινό"}, {400, "1.430,00"}});
      } else {
        sheet.line(40, {{100, "Υλικά"}, {300, "δεινό"}});
      }
      sheet.line(60, {{100, "Υλικά"}, {300, "20,00"}, {400, "1.410,00"}});
      sheet.page().provenance = provenance;
      const std::vector<std::string> read_on = {"450,00|20,00", "1.450,00|1.430,00|1.410,00"};
      const std::vector<std::string> ended = {"450,00", "1.450,00"};
      EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
                provenance == "ocr" && beside ? read_on : ended)
          << provenance << " " << beside;
    }
  }
}

// On a scan a row whose money cell OCR read as no amount at all ("Med Li"
// for "1.721,11", figures without their separators beside letters) does
// not end the column when the row under it, at the column's pitch, holds an
// amount lined up on the right with the column's: the rows under it are the
// column's. A row so read with no such amount under it, or on a text page,
// ends the column.
TEST(MoneyTables, ARowReadAsNoAmountInsideAScannedColumn) {
  struct Case {
    const char* what;
    std::vector<std::string> cells;
    std::string provenance;
    std::string members;
  } cases[] = {
      {"letters", {"450,00", "1.234,56", "Med Li", "20,00", "96,50"}, "ocr",
       "450,00|1.234,56|20,00|96,50"},
      {"letters on a text page", {"450,00", "1.234,56", "Med Li", "20,00", "96,50"}, "native",
       "450,00|1.234,56"},
      {"letters over letters", {"450,00", "1.234,56", "Med Li", "Me Lo", "96,50"}, "ocr",
       "450,00|1.234,56"},
      {"letters after one row only", {"450,00", "Med Li", "20,00", "96,50"}, "ocr", "450,00"},
  };
  for (const Case& c : cases) {
    const MoneySheet sheet = right_aligned_statement("Ποσό", c.cells, c.provenance);
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{c.members})
        << c.what;
  }
  // The amount under the row stands a row further down than the pitch, or
  // out of line on the right: the column ends at the row.
  for (const bool lower : {true, false}) {
    MoneySheet sheet = right_aligned_statement("Ποσό", {"450,00", "1.234,56", "Med Li"});
    if (lower) {
      sheet.right_aligned(90, 360, "20,00");
    } else {
      sheet.right_aligned(80, 330, "20,00");
    }
    sheet.page().provenance = "ocr";
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{"450,00|1.234,56"})
        << lower;
  }
}

// A scanned header row whose rules OCR read as flat letters ("SN", "aes")
// and as bars reaching down past the row, beside a heading read damaged
// ("πόλο" for "Υπόλοιπο"), above rows with a rule read as flat letters
// between them: the money header keeps its column, the damaged heading's
// column is a money column by its right-aligned figures, and the rows read
// on past the flat letters.
TEST(MoneyTables, AScannedHeaderRowWithItsRulesReadAsLetters) {
  MoneySheet sheet;
  sheet.line(0, {{40, "Ημερομηνία"}, {110, "SN"}, {130, "Περιγραφή"}, {200, "aes"}, {240, "Χρέωση"},
                 {297, "|"}, {320, "πόλο"}});
  const auto at_right = [&](double right, const std::string& t) { return right - sheet.width(t); };
  double top = 20;
  for (const auto& [debit, balance] : std::vector<std::pair<std::string, std::string>>{
           {"190,75", "3.514,49"}, {"225,50", "3.288,99"}, {"38,36", "3.250,63"}, {"74,08", "3.176,55"}}) {
    sheet.line(top, {{40, "24/09/2025"}, {130, "ΑΓΟΡΑ"}, {at_right(280, debit), debit},
                     {at_right(360, balance), balance}});
    top += 20;
    if (top == 60) {
      sheet.line(top - 4, {{130, "Hie"}});
    }
  }
  money::Page& page = sheet.page();
  page.provenance = "ocr";
  // The flat letters of the rules, one unit tall, and the bar between the
  // headings reaching down to the first row.
  const auto flatten = [](Token& t) { t.box = LineBox{(*t.box)[0], (*t.box)[1] + 8, (*t.box)[2], (*t.box)[1] + 9}; };
  flatten(page.lines[0].tokens[1]);
  flatten(page.lines[0].tokens[3]);
  Token& bar = page.lines[0].tokens[5];
  bar.box = LineBox{(*bar.box)[0], -4, (*bar.box)[0] + 1, 26};
  for (Line& line : page.lines) {
    if (line.tokens.size() == 1) flatten(line.tokens[0]);
  }
  EXPECT_EQ(member_texts(page, tables(page, {}).scopes),
            (std::vector<std::string>{"190,75|225,50|38,36|74,08",
                                      "3.514,49|3.288,99|3.250,63|3.176,55"}));
}

// A scanned bill's charges under "Περιγραφή | Ποσότητα | Ποσό", rows that open
// with a money word and leave the quantity empty, and a row without such a
// word further down: the rules under the rows come back as rows of flat
// letters of their own, one or two between two rows. They are no row of the
// table, so the rows that open with a money word still read on to the row
// without one, and the column holds every charge. A row of flat letters
// and a figure is a row: the first charge's row then reads on to no row
// without a money word, and the charges make no column.
TEST(MoneyTables, ChargesReadOnPastRulesReadAsRowsOfFlatLetters) {
  struct Case {
    std::vector<std::vector<std::pair<double, std::string>>> marks;  // under the first row
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {{}, {"84,46|5,00|21,73|6,95"}},
      {{{{40, "Sen"}}}, {"84,46|5,00|21,73|6,95"}},
      {{{{40, "="}}, {{140, "ae"}, {250, "ce"}}}, {"84,46|5,00|21,73|6,95"}},
      {{{{40, "ae"}, {250, "4"}}}, {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    const auto at_right = [&](const std::string& t) { return 320 - sheet.width(t); };
    sheet.line(0, {{40, "Περιγραφή"}, {200, "Ποσότητα"}, {295, "Ποσό"}});
    sheet.line(20, {{40, "Χρέωση ενέργειας"}, {at_right("84,46"), "84,46"}});
    double top = 31;
    for (const auto& row : c.marks) {
      sheet.line(top, row);
      top += 2;
    }
    sheet.line(40, {{40, "Πάγια χρέωση"}, {at_right("5,00"), "5,00"}});
    sheet.line(60, {{40, "Χρεώσεις δικτύου"}, {at_right("21,73"), "21,73"}});
    sheet.line(80, {{40, "ΦΠΑ 6%"}, {at_right("6,95"), "6,95"}});
    money::Page& page = sheet.page();
    page.provenance = "ocr";
    for (std::size_t l = 2; l < 2 + c.marks.size(); ++l) {
      for (Token& t : page.lines[l].tokens) {
        if (text::is_digit(span_text(page, t.start, t.end).front())) continue;
        t.box = LineBox{(*t.box)[0], (*t.box)[1], (*t.box)[2], (*t.box)[1] + 1};
      }
    }
    EXPECT_EQ(member_texts(page, tables(page, {}).scopes), c.expected)
        << c.marks.size() << " rows of marks";
  }
}

// A scanned payments and deductions table whose rules OCR read as rows of
// short words, each boxed from one top to one bottom: one over the header
// row, one between the last row and the totals. They are no heading and no
// row: both columns read to the totals. A line so boxed with a figure among
// its words is read as a row, and ends the table as before.
TEST(MoneyTables, RulesReadAsRowsOfShortWordsOnAScan) {
  const auto sheet_with = [](const std::string& junk_word) {
    MoneySheet sheet;
    const auto at_right = [&](double right, const std::string& t) { return right - sheet.width(t); };
    sheet.line(0, {{40, "Είδος"}, {240, "Αποδοχές"}, {330, "Κρατήσεις"}});
    sheet.line(1, {{30, "NEE"}, {90, "ie"}, {150, junk_word}, {250, "ας"}, {340, "κα"}, {380, "νο"}});
    sheet.line(20, {{40, "Σύνταξη"}, {at_right(280, "1.123,40"), "1.123,40"}});
    sheet.line(40, {{40, "Διαφορά"}, {at_right(280, "86,15"), "86,15"}});
    sheet.line(60, {{40, "Επίδομα"}, {at_right(280, "35,00"), "35,00"}});
    sheet.line(80, {{40, "Παρακράτηση"}, {at_right(375, "58,27"), "58,27"}});
    sheet.line(100, {{40, "Αλληλεγγύη"}, {at_right(375, "12,63"), "12,63"}});
    sheet.line(106, {{30, "επ"}, {90, "ρα"}, {150, junk_word}, {250, "Ac"}, {340, "ee"}});
    sheet.line(120, {{40, "Σύνολα"}, {at_right(280, "1.244,55"), "1.244,55"}, {at_right(375, "70,90"), "70,90"}});
    sheet.page().provenance = "ocr";
    return sheet;
  };
  const MoneySheet rules = sheet_with("ERR");
  EXPECT_EQ(member_texts(rules.page(), tables(rules.page(), {}).scopes),
            (std::vector<std::string>{"1.123,40|86,15|35,00|1.244,55", "58,27|12,63|70,90"}));
  const MoneySheet figures = sheet_with("E4R");
  const std::vector<std::string> read = member_texts(figures.page(), tables(figures.page(), {}).scopes);
  EXPECT_TRUE(std::none_of(read.begin(), read.end(), [](const std::string& m) {
    return m.find("70,90") != std::string::npos;
  })) << testing::PrintToString(read);
}

// A blurred scan's minus sign read as a guillemet, a tilde or a not sign is
// the cell's sign on an OCR page: the figures are the member and the column
// goes on below it. On a text page the same cell ends the table, and so does
// such a sign before anything but a figure.
TEST(MoneyTables, AMinusSignAsOcrMisreadsIt) {
  struct Case {
    std::string amount;
    std::string provenance;
    std::string members;
  } cases[] = {
      {"\u00ab555,89", "ocr", "450,00|555,89|20,00"},
      {"\u00bb555,89", "ocr", "450,00|555,89|20,00"},
      {"~1.963,35", "ocr", "450,00|1.963,35|20,00"},
      {"\u00ac555,89", "ocr", "450,00|555,89|20,00"},
      {"\u00ab555,89", "native", "450,00"},
      {"\u00ab\u00ab555,89", "ocr", "450,00"},
      {"\u00ab", "ocr", "450,00"},
      {"\u00abΔώρο", "ocr", "450,00"},
  };
  for (const Case& c : cases) {
    MoneySheet sheet = statement("Ποσό", {"450,00", c.amount, "20,00"});
    sheet.page().provenance = c.provenance;
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{c.members})
        << c.amount << " " << c.provenance;
  }
}

TEST(MoneyTables, CellsThatEndTheTable) {
  struct Case {
    std::vector<std::string> amounts;
    std::string members;  // empty: no scope
  } cases[] = {
      {{"450,00", "€", "20,00"}, "450,00"},
      {{"450,00", "Δώρο", "20,00"}, "450,00"},
      {{"€ 450,00", "20,00 EUR"}, "450,00|20,00"},
      {{"Δώρο"}, ""},
  };
  for (const Case& c : cases) {
    const MoneySheet sheet = statement("Ποσό", c.amounts);
    const auto result = tables(sheet.page(), {});
    const auto found = member_texts(sheet.page(), result.scopes);
    EXPECT_EQ(found,
              c.members.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.members})
        << c.amounts[1 % c.amounts.size()];
  }
}

TEST(MoneyTables, AColumnIsReadToTheEndOfItsTable) {
  for (std::size_t rows : {17u, 40u}) {
    const MoneySheet sheet = statement("Ποσό", std::vector<std::string>(rows, "10,00"));
    const auto result = tables(sheet.page(), {});
    ASSERT_EQ(result.scopes.size(), 1u) << rows;
    EXPECT_EQ(result.scopes[0].members.size(), rows);
    EXPECT_EQ(result.extra.size(), rows);
  }
  // A debit in every other row of 40.
  std::vector<std::string> mixed;
  std::string expected;
  for (int i = 0; i < 40; ++i) {
    const std::string figures = std::to_string(100 + i) + ",50";
    mixed.push_back(i % 2 == 1 ? "-" + figures : figures);
    expected += (i ? "|" : "") + figures;
  }
  const MoneySheet debits = statement("Ποσό", mixed);
  EXPECT_EQ(member_texts(debits.page(), tables(debits.page(), {}).scopes),
            std::vector<std::string>{expected});
}

TEST(MoneyTables, RowLimitsAndGaps) {
  // Row tops relative to the header's bottom (10) at h 10.
  struct Gap {
    double top;
    bool taken;
  } gaps[] = {{30, true}, {30.5, false}, {7, true}, {6.5, false}};
  for (const Gap& g : gaps) {
    MoneySheet s;
    s.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
    s.line(g.top, {{100, "Υλικά"}, {300, "10,00"}});
    s.line(g.top + 20, {{100, "Υλικά"}, {300, "20,00"}});
    const auto r = tables(s.page(), {});
    EXPECT_EQ(member_texts(s.page(), r.scopes),
              g.taken ? std::vector<std::string>{"10,00|20,00"} : std::vector<std::string>{})
        << g.top;
  }
  // A wider gap, up to 6 heights (painted lines on a written output), is
  // bridged by a row whose amount lines up on the right with the last one,
  // within a height: a table set under the table (its charges) has its
  // cells a little narrower or wider.
  struct Bridge {
    double gap;
    double x1;
    bool taken;
  } bridges[] = {{40, 330, true}, {60, 334, true}, {60, 324, true}, {60, 340, true},
                 {60, 320, true}, {60, 341, false}, {60, 319, false}, {61, 330, false}};
  for (const Bridge& b : bridges) {
    MoneySheet s;
    s.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
    s.line(20, {{100, "Υλικά"}});
    s.right_aligned(20, 330, "10,00");
    s.line(30 + b.gap, {{100, "Υλικά"}});
    s.right_aligned(30 + b.gap, b.x1, "120,00");
    EXPECT_EQ(member_texts(s.page(), tables(s.page(), {}).scopes),
              std::vector<std::string>{b.taken ? "10,00|120,00" : "10,00"})
        << b.gap << " " << b.x1;
  }
  // Before any amount, a row without one (its amount under paint) may be
  // bridged by the next row with an amount; a gap under the header alone
  // may not.
  for (const bool row_above : {false, true}) {
    MoneySheet s;
    s.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
    if (row_above) s.line(20, {{100, "Υλικά"}});
    s.line(70, {{100, "Υλικά"}});
    s.right_aligned(70, 330, "120,00");
    EXPECT_EQ(member_texts(s.page(), tables(s.page(), {}).scopes),
              row_above ? std::vector<std::string>{"120,00"} : std::vector<std::string>{})
        << row_above;
  }
  // A row that opens with a label ends the table from the first column; in
  // a column further right (the first cells empty, or painted on a written
  // output) the label word opens a description.
  for (const double x0 : {20.0, 100.0}) {
    MoneySheet s;
    s.line(0, {{20, "Ημερομηνία"}, {100, "Περιγραφή"}, {300, "Ποσό"}});
    s.line(20, {{20, "01/11/2025"}, {100, "Υλικά"}, {300, "10,00"}});
    s.line(40, {{x0, "Πληρωμή ενοικίου"}, {300, "20,00"}});
    EXPECT_EQ(member_texts(s.page(), tables(s.page(), {}).scopes),
              std::vector<std::string>{x0 < 100 ? "10,00" : "10,00|20,00"})
        << x0;
  }
  // A row of another layout block ends the table.
  MoneySheet blocks;
  blocks.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}}, {1});
  blocks.line(20, {{100, "Υλικά"}, {300, "10,00"}}, {1});
  blocks.line(40, {{100, "Υλικά"}, {300, "20,00"}}, {2});
  EXPECT_EQ(member_texts(blocks.page(), tables(blocks.page(), {}).scopes),
            (std::vector<std::string>{"10,00"}));
  // On an OCR page a "€" read as a lone letter at the end of a money cell,
  // even at a far tab stop, is its marker; on a text layer it is a word.
  for (const char* provenance : {"ocr", "native"}) {
    MoneySheet ocr;
    ocr.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
    ocr.line(20, {{100, "Υλικά"}, {300, "10,00"}, {380, "ε"}});
    ocr.line(40, {{100, "Υλικά"}, {300, "20,00"}});
    ocr.page().provenance = provenance;
    EXPECT_EQ(member_texts(ocr.page(), tables(ocr.page(), {}).scopes).size(),
              std::string(provenance) == "ocr" ? 1u : 0u)
        << provenance;
  }
  // On an OCR page the cell's rules read as bars or brackets are no part of
  // it; on a text layer a bracket glued to the figures ends the table.
  for (const char* provenance : {"ocr", "native"}) {
    MoneySheet ocr;
    ocr.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
    ocr.line(20, {{100, "Υλικά"}, {280, "|"}, {300, "-1.431,06"}});
    ocr.line(40, {{100, "Υλικά"}, {300, "303,78]"}});
    ocr.page().provenance = provenance;
    const std::vector<std::string> ocr_members = {"1.431,06|303,78"};
    const std::vector<std::string> native_members = {"1.431,06"};
    EXPECT_EQ(member_texts(ocr.page(), tables(ocr.page(), {}).scopes),
              std::string(provenance) == "ocr" ? ocr_members : native_members)
        << provenance;
  }
  // On an OCR page a block is the OCR block, whatever its paragraphs. A row
  // OCR set in another block is the table's when its amount lines up on the
  // right with the column's last one, and so are the rows of that block
  // under it; out of line, it ends the table.
  struct OcrBlockCase {
    std::int64_t block;
    double x0;  // of the second amount, the first one standing at 300
    std::string members;
  } ocr_block_cases[] = {
      {1, 300, "10,00|20,00|30,00"},
      {2, 300, "10,00|20,00|30,00"},
      {2, 310, "10,00"},
  };
  for (const OcrBlockCase& c : ocr_block_cases) {
    MoneySheet ocr;
    ocr.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}}, {1, 14});
    ocr.line(20, {{100, "Υλικά"}, {300, "10,00"}}, {1, 15});
    ocr.line(40, {{100, "Υλικά"}, {c.x0, "20,00"}}, {c.block, 16});
    ocr.line(60, {{100, "Υλικά"}, {c.x0, "30,00"}}, {c.block, 16});
    ocr.page().provenance = "ocr";
    EXPECT_EQ(member_texts(ocr.page(), tables(ocr.page(), {}).scopes),
              std::vector<std::string>{c.members})
        << c.block << " " << c.x0;
  }
  // A second money header right below the first: the first gets nothing.
  MoneySheet second;
  second.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
  second.line(20, {{100, "Περιγραφή"}, {300, "Σύνολο"}});
  second.line(40, {{100, "Υλικά"}, {300, "20,00"}});
  const auto r = tables(second.page(), {});
  ASSERT_EQ(r.scopes.size(), 1u);
  EXPECT_EQ(r.scopes[0].anchor.semantic, "συνολο");
}

// Headers at the left of their cells, as a word processor sets them: the
// description runs past the midpoint between "Περιγραφή" and "Ποσό (€)"
// (at 197.5), the amounts stand right-aligned, some far right of their
// header.
TEST(MoneyTables, ADescriptionPastTheMidpointKeepsItsRow) {
  struct Case {
    const char* what;
    double description_x0;
    const char* description;
    double amount_x1;
    std::string members;
  } cases[] = {
      {"short description", 100, "Υλικά", 330, "10,00|20,00|30,00"},
      {"past the midpoint", 100, "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΧΡΗΣΤΟΣ", 330, "10,00|20,00|30,00"},
      {"amount far right of its header", 100, "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΧΡΗΣΤΟΣ", 420, "10,00|20,00|30,00"},
      {"under the amount header", 100, "ΜΕΤΑΦΟΡΑ ΠΡΟΣ ΧΡΗΣΤΟΣ ΠΑΠΑΔΟΠΟΥΛΟΣ", 420, "10,00"},

      {"left of every column", 30, "Υλικά", 330, "10,00"},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{100, "Περιγραφή"}, {250, "Ποσό (€)"}});
    sheet.line(20, {{100, "Υλικά"}});
    sheet.right_aligned(20, c.amount_x1, "10,00");
    for (const char* amount : {"-20,00", "30,00"}) {
      const double top = amount[0] == '-' ? 40 : 60;
      sheet.line(top, {{c.description_x0, c.description}});
      sheet.right_aligned(top, c.amount_x1, amount);
    }
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{c.members})
        << c.what;
  }
}

// A cell of figures glued to the word of the cell after it (an account
// written whole against the town), from left of its own column's edge across
// the next column and a little past the money column's edge, but short of
// the amount's heading: the row stays in the table, its amount a member. One
// that reaches under the heading ends the table.
TEST(MoneyTables, FiguresGluedToTheNextCellShortOfTheAmountsHeading) {
  for (const auto& [glued, members] : std::vector<std::pair<std::string, std::string>>{
           {"GR57017827192442686689995480123456789012Καλαμπάκα", "10,00|20,00"},
           {"GR57017827192442686689995480123456789012Καλαμπάκαααααααααααα", "10,00"}}) {
    MoneySheet sheet;
    sheet.line(0, {{100, "Α.Μ.Κ.Α."}, {240, "Λογαριασμός"}, {400, "Ποσό"}});
    sheet.line(20, {{100, "12036718992"}, {240, "GR00"}});
    sheet.right_aligned(20, 430, "10,00");
    sheet.line(40, {{110, glued}});
    sheet.right_aligned(40, 430, "20,00");
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), std::vector<std::string>{members})
        << glued;
  }
}

// A description that wraps in its cell: the lines under a data row without
// a money cell belong to the table, and the column goes on.
TEST(MoneyTables, WrappedCellLinesKeepTheTable) {
  struct Case {
    int wrapped_lines;
    std::string members;
  } cases[] = {{1, "10,00|20,00"}, {2, "10,00|20,00"}, {3, "10,00|20,00"}};
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
    sheet.line(20, {{100, "ΕΜΒΑΣΜΑ ΑΠΟ"}, {300, "10,00"}});
    double top = 20;
    for (int i = 0; i < c.wrapped_lines; ++i) sheet.line(top += 12, {{100, "ΟΙΚΟΝΟΜΟΥ"}});
    sheet.line(top + 14, {{100, "Υλικά"}, {300, "20,00"}});
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              std::vector<std::string>{c.members})
        << c.wrapped_lines;
  }
}

TEST(MoneyTables, CurrencyHeadersNeedTwoRows) {
  for (std::size_t rows : {1u, 2u}) {
    const MoneySheet sheet = statement("€", std::vector<std::string>(rows, "10,00"));
    EXPECT_EQ(tables(sheet.page(), {}).scopes.size(), rows == 2 ? 1u : 0u) << rows;
  }
}

TEST(MoneyTables, WrittenCellsNeedTheirExactEvidence) {
  const MoneySheet sheet = statement("Ποσό", {"πενήντα", "20,00"});
  const Page& page = sheet.page();
  EXPECT_TRUE(tables(page, {}).scopes.empty());
  const std::ptrdiff_t start = page.lines[1].tokens[1].start;
  const std::ptrdiff_t end = page.lines[1].tokens[1].end;
  const Evidence written{"WRITTEN_AMOUNT", start, end, "strong", "50", {}};
  EXPECT_EQ(member_texts(page, tables(page, {written}).scopes),
            (std::vector<std::string>{"πενήντα|20,00"}));
  // A candidate that does not cover the cell exactly is not taken.
  const Evidence shorter{"WRITTEN_AMOUNT", start, end - 1, "strong", "50", {}};
  EXPECT_TRUE(tables(page, {shorter}).scopes.empty());
  // Eleven number words are no written cell.
  const MoneySheet eleven =
      statement("Ποσό", {"ένα ένα ένα ένα ένα ένα ένα ένα ένα ένα ένα", "20,00"});
  EXPECT_TRUE(tables(eleven.page(), {}).scopes.empty());
}

TEST(MoneyTables, AnInvalidLaterCellKeepsEarlierMembers) {
  MoneySheet sheet;
  sheet.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}, {400, "Σύνολο"}});
  sheet.line(20, {{100, "Υλικά"}, {300, "10,00"}, {400, "Δώρο"}});
  sheet.line(40, {{100, "Υλικά"}, {300, "20,00"}, {400, "30,00"}});
  const auto result = tables(sheet.page(), {});
  EXPECT_EQ(member_texts(sheet.page(), result.scopes), (std::vector<std::string>{"10,00"}));
  ASSERT_EQ(result.extra.size(), 1u);
  // A row of only description cells (an empty amount cell, or an amount
  // under paint on a written output) keeps the table; a row with a token
  // under the amount header that is no amount ends it.
  MoneySheet described;
  described.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
  described.line(20, {{100, "Υλικά"}});
  described.line(40, {{100, "Υλικά"}, {300, "20,00"}});
  described.line(60, {{100, "Υλικά"}, {300, "Δώρο"}});
  described.line(80, {{100, "Υλικά"}, {300, "30,00"}});
  EXPECT_EQ(member_texts(described.page(), tables(described.page(), {}).scopes),
            (std::vector<std::string>{"20,00"}));
}

TEST(MoneyTables, ABadTokenAnywhereTurnsThePassOff) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  MoneySheet sheet = statement("Ποσό", {"450,00", "20,00"});
  ASSERT_EQ(tables(sheet.page(), {}).scopes.size(), 1u);
  for (const LineBox& bad : {LineBox{5, 100, 5, 110}, LineBox{5, 100, nan, 110}, LineBox{5, 100, 9, 100}}) {
    MoneySheet spoiled = sheet;
    spoiled.line(100, {{5, "x"}});
    spoiled.page().lines.back().tokens[0].box = bad;
    EXPECT_TRUE(tables(spoiled.page(), {}).scopes.empty());
  }
  MoneySheet untokenised = sheet;
  untokenised.bare("κείμενο");
  EXPECT_TRUE(tables(untokenised.page(), {}).scopes.empty());
  MoneySheet blank = sheet;
  blank.bare(" \t\u00a0");
  EXPECT_EQ(tables(blank.page(), {}).scopes.size(), 1u);
}


// A payroll sheet whose gross pay heading wraps in its cell: names at x 10,
// days at 100, the gross pay at 200, the sum paid at 300, and a row of
// totals under a blank line.
MoneySheet wrapped_payroll(const std::vector<std::pair<double, std::string>>& upper, double upper_top,
                           const std::vector<std::pair<double, std::string>>& lower, double lower_top) {
  MoneySheet sheet;
  if (!upper.empty()) sheet.line(upper_top, upper);
  sheet.line(20, {{10, "Ονοματεπώνυμο"}, {100, "Ημέρες"}, {300, "Πληρωτέο"}});
  if (!lower.empty()) sheet.line(lower_top, lower);
  sheet.line(45, {{10, "Νικολάου Άννα"}, {105, "22"}, {200, "1.859,39"}, {300, "1.545,06"}});
  sheet.line(60, {{10, "Σαρρής Ηλίας"}, {105, "18"}, {210, "990,85"}, {310, "744,94"}});
  sheet.line(90, {{10, "Σύνολο"}, {195, "2.850,24"}, {300, "2.290,00"}});
  return sheet;
}

TEST(MoneyTables, AHeadingWrappedInItsCellNamesItsColumn) {
  using Cells = std::vector<std::pair<double, std::string>>;
  struct Case {
    const char* what;
    Cells upper;
    double upper_top;
    Cells lower;
    double lower_top;
    std::vector<std::string> members;
  } cases[] = {
      // The heading's first line joins the header row as a row of text
      // does when their bands meet; its second line stands under it.
      {"first line in the header row", {{200, "Μικτές"}}, 15, {{195, "αποδοχές"}}, 26,
       {"1.859,39|990,85|2.850,24", "1.545,06|744,94|2.290,00"}},
      {"lines above and below the header row", {{200, "Μικτές"}}, 11, {{195, "αποδοχές"}}, 29,
       {"1.859,39|990,85|2.850,24", "1.545,06|744,94|2.290,00"}},
      // The amount's heading over the word of what it pays.
      {"a heading of the amount and what it pays", {{200, "Ποσό"}}, 11, {{195, "πληρωμής"}}, 29,
       {"1.859,39|990,85|2.850,24", "1.545,06|744,94|2.290,00"}},
      // No money heading among the lines: the gross pay stays unnamed.
      {"one line of a heading that names no money", {{200, "Μικτές"}}, 11, {}, 0,
       {"1.545,06|744,94|2.290,00"}},
      // A word under the row but apart from every heading is no heading.
      {"a word under no heading", {{200, "Μικτές"}}, 11, {{135, "σημείωση"}}, 29,
       {"1.545,06|744,94|2.290,00"}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet = wrapped_payroll(c.upper, c.upper_top, c.lower, c.lower_top);
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), c.members) << c.what;
  }
}

// A spreadsheet's payroll as it exports: headings at the left of their
// cells (some wrapped over two lines, their lines set after the rows in the
// text), figures at the right of theirs, each ending just short of the next
// heading and past the midpoint between the headings: names at x 10, days
// ending at 137 under "Ημέρες" (100), gross pay ending at 217 under the
// heading at 140, contributions ending at 277 under "Εισφορές" (220), net
// pay ending at 345 under the heading at 280, past the last edge, and a
// totals row.
TEST(MoneyTables, FiguresAtTheRightOfCellsHeadedAtTheirLeft) {
  using Cells = std::vector<std::pair<double, std::string>>;
  struct Case {
    const char* what;
    Cells header;
    std::vector<std::pair<double, Cells>> heading_lines;  // top, cells
    bool heading_lines_last;
  } cases[] = {
      {"headings of one line", {{10, "Ονοματεπώνυμο"}, {100, "Ημέρες"}, {140, "Μικτά"}, {220, "Εισφορές"}, {280, "Καθαρά"}},
       {}, false},
      {"wrapped headings in reading order", {{10, "Ονοματεπώνυμο"}, {100, "Ημέρες"}, {220, "Εισφορές"}},
       {{9, {{140, "Μικτές"}, {280, "Καθαρές"}}}, {20, {{140, "αποδοχές"}}}, {20, {{280, "αποδοχές"}}}}, false},
      {"wrapped headings after the rows", {{10, "Ονοματεπώνυμο"}, {100, "Ημέρες"}, {220, "Εισφορές"}},
       {{9, {{140, "Μικτές"}}}, {20, {{140, "αποδοχές"}}}, {9, {{280, "Καθαρές"}}}, {20, {{280, "αποδοχές"}}}}, true},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    const auto headings = [&] {
      for (const auto& [top, cells] : c.heading_lines) sheet.line(top, cells);
    };
    if (!c.heading_lines_last) headings();
    sheet.line(20, c.header);
    const auto row = [&](double top, const char* name, const std::vector<std::string>& figures) {
      Cells cells;
      if (*name) cells.emplace_back(10, name);
      const double ends[] = {137, 217, 277, 345};
      for (std::size_t k = 0; k < figures.size(); ++k) {
        if (!figures[k].empty()) cells.emplace_back(ends[k] - sheet.width(figures[k]), figures[k]);
      }
      sheet.line(top, cells);
    };
    row(35, "Νικολάου Άννα", {"22", "1.859,39", "257,90", "1.601,49"});
    row(50, "Σαρρής Ηλίας", {"18", "990,85", "137,43", "853,42"});
    row(70, "Σύνολα", {"", "2.850,24", "395,33", "2.454,91"});
    if (c.heading_lines_last) headings();
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
              (std::vector<std::string>{"1.859,39|990,85|2.850,24", "257,90|137,43|395,33",
                                        "1.601,49|853,42|2.454,91"}))
        << c.what;
  }
}

TEST(MoneyTables, ATotalsRowEndsTheTableAsItsLastRow) {
  MoneySheet sheet = statement("Ποσό", {"450,00", "20,00"});
  sheet.line(80, {{100, "Σύνολο"}, {300, "470,00"}});
  sheet.line(100, {{100, "Υλικά"}, {300, "15,00"}});
  EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
            (std::vector<std::string>{"450,00|20,00|470,00"}));
  // A field of the total, closed by a colon, ends the table as before.
  MoneySheet field = statement("Ποσό", {"450,00", "20,00"});
  field.line(80, {{100, "Σύνολο:"}, {300, "470,00"}});
  EXPECT_EQ(member_texts(field.page(), tables(field.page(), {}).scopes),
            (std::vector<std::string>{"450,00|20,00"}));
}

TEST(MoneyHeader, AChargeColumnBesideItsAmountsNamesTheCharges) {
  struct Case {
    std::vector<std::pair<double, std::string>> cells;
    std::vector<std::string> kinds;
  } cases[] = {
      {{{100, "Χρέωση"}, {300, "€"}}, {"other", "money"}},
      {{{100, "Χρέωση"}, {300, "Ποσό"}}, {"other", "money"}},
      {{{100, "Χρέωση"}, {300, "Ποσό (€)"}}, {"other", "money"}},
      {{{100, "Χρέωση"}, {300, "Σύνολο"}}, {"money", "money"}},
      {{{100, "Χρέωση"}, {200, "Ποσότητα"}, {300, "Τιμή"}, {400, "Ποσό"}}, {"other", "negative", "money", "money"}},
      // A statement's debit column beside its credit column.
      {{{100, "Χρέωση"}, {300, "Πίστωση"}}, {"money", "money"}},
      {{{100, "Περιγραφή"}, {200, "Χρέωση"}, {300, "€"}}, {"other", "money", "money"}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, c.cells);
    const auto head = header(sheet.page(), row_of_line(sheet.page()));
    ASSERT_TRUE(head) << c.cells.front().second;
    std::vector<std::string> kinds;
    for (const HeaderColumn& column : head->columns) kinds.push_back(column.kind);
    EXPECT_EQ(kinds, c.kinds) << c.cells.size();
  }
}

// A savings book's movements: each row holds a withdrawal or a deposit, the
// other cell empty, and the balance after it; the first row holds the
// balance brought forward alone. Each column's amounts are its own.
TEST(MoneyTables, ASavingsBooksWithdrawalsAndDepositsBesideItsBalance) {
  MoneySheet sheet;
  sheet.line(0, {{40, "Ημερομηνία"}, {120, "Αιτιολογία"}, {220, "Ανάληψη"}, {300, "Κατάθεση"},
                 {380, "Υπόλοιπο"}});
  const auto at_right = [&](double right, const std::string& t) { return right - sheet.width(t); };
  sheet.line(20, {{40, "01/08/2025"}, {120, "Από μεταφορά"}, {at_right(420, "7.487,68"), "7.487,68"}});
  sheet.line(40, {{40, "04/08/2025"}, {120, "Κατάθεση"}, {at_right(340, "945,43"), "945,43"},
                  {at_right(420, "8.433,11"), "8.433,11"}});
  sheet.line(60, {{40, "19/08/2025"}, {120, "Ανάληψη"}, {at_right(260, "1.526,71"), "1.526,71"},
                  {at_right(420, "6.906,40"), "6.906,40"}});
  sheet.line(80, {{40, "02/09/2025"}, {120, "Μεταφορά"}, {at_right(340, "764,85"), "764,85"},
                  {at_right(420, "7.671,25"), "7.671,25"}});
  sheet.line(100, {{40, "14/10/2025"}, {120, "Ανάληψη"}, {at_right(260, "232,75"), "232,75"},
                   {at_right(420, "7.438,50"), "7.438,50"}});
  EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes),
            (std::vector<std::string>{"7.487,68|8.433,11|6.906,40|7.671,25|7.438,50", "945,43|764,85",
                                      "1.526,71|232,75"}));
}

// A bill's charges in the right column of its layout, the customer's
// details in the left one on the same visual rows.
TEST(MoneyTables, TextOfTheLayoutColumnBesideATableLeavesItsRows) {
  for (const double left_x1 : {100.0, 250.0}) {
    MoneySheet sheet;
    const auto left = [&](const std::string& words) {
      return std::pair<double, std::string>{left_x1 - sheet.width(words), words};
    };
    sheet.line(-16, {left("Πάγια εντολή")});
    sheet.line(0, {{300, "Χρέωση"}, {450, "€"}});
    sheet.line(16, {left("Λογαριασμός χρέωσης")});
    sheet.line(20, {left("GR64 0175 5860"), {300, "Κατανάλωση"}, {430, "29,40"}});
    sheet.line(40, {left("efthymia@mail.gr"), {300, "Πάγιο"}, {435, "8,60"}});
    sheet.line(60, {{300, "Σύνολο"}, {430, "38,00"}});
    // Text that ends near the table's first heading is a row of its own
    // that ends it.
    const std::vector<std::string> members =
        left_x1 < 200 ? std::vector<std::string>{"29,40|8,60|38,00"} : std::vector<std::string>{};
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), members) << left_x1;
  }
  // The column's text on the header row too: the header is the row's part
  // after the gutter, and the column's text left of the table's first edge
  // leaves its rows however near it ends.
  for (const bool gutter : {true, false}) {
    MoneySheet sheet;
    const double left_x1 = gutter ? 250 : 290;
    const auto left = [&](const std::string& words) {
      return std::pair<double, std::string>{left_x1 - sheet.width(words), words};
    };
    sheet.line(0, {left("ΦΑ 4471 2093"), {340, "Χρέωση"}, {450, "Ποσό (€)"}});
    sheet.line(20, {left("Πάγια εντολή"), {340, "Ενέργεια"}, {470, "98,84"}});
    sheet.line(40, {left("24 Νοεμβρίου"), {340, "ΦΠΑ 6%"}, {475, "7,72"}});
    const std::vector<std::string> members =
        gutter ? std::vector<std::string>{"98,84|7,72"} : std::vector<std::string>{};
    EXPECT_EQ(member_texts(sheet.page(), tables(sheet.page(), {}).scopes), members) << gutter;
  }
}

}  // namespace
}  // namespace quorvel::money
