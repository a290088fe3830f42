// Amounts read on an OCR page of the copy between the painted cells of their
// column: a figure with its cents and a sign or a currency sign, readable on
// its row while the column's cells above and below it are paint, the euro
// sign before the figures as well, as OCR reads it off a shaded row. A bare
// figure, one beside paint of another column or of one row only, one far
// from the paint, one over paint and one that a hit already holds give
// nothing there. Bare figures are judged by their own rule: in a painted
// column, beside a painted amount of their row, after a money label, or on
// a page whose amounts were painted; never a rate, a quantity with its
// unit, a zero, a figure on a page without painted amounts or one already
// held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using residual_scan::bare_amount_hits;
using residual_scan::painted_column_amount_hits;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;

// A word 10 pixels high on line `line` of the page's first block.
OcrWord word(const std::string& text, double left, double top, double width, int line) {
  return fixtures::ocr_word(text, left, top, width, 10, {1, line, 1});
}

Finding painted(BBox box, int page = 0, FindingType type = FindingType::MONEY_AMOUNT) {
  Finding f(type, type == FindingType::MONEY_AMOUNT ? "-215,75 €" : "Παπαδάκης", page, "regex");
  f.bbox = box;
  f.bbox_parts = {box};
  return f;
}

// A ledger's rows 14 points apart from y 100; the amount column at x
// 300..350, the balance column at x 380..430.
BBox cell(int row, double x0 = 300, double x1 = 350) {
  return BBox{x0, 100 + 14.0 * row, x1, 110 + 14.0 * row};
}

std::vector<Finding> column_painted_but(int readable_row, double x0 = 300, double x1 = 350) {
  std::vector<Finding> out;
  for (int row = 0; row < 6; ++row) {
    if (row != readable_row) out.push_back(painted(cell(row, x0, x1)));
  }
  return out;
}

// The description and the readable amount of row 2, whose words are given.
std::vector<OcrWord> row_two(std::vector<OcrWord> amount) {
  std::vector<OcrWord> out{word("ΠΛΗΡΩΜΗ", 40, 128, 60, 3), word("ΚΑΡΤΑΣ", 104, 128, 50, 3)};
  out.insert(out.end(), amount.begin(), amount.end());
  return out;
}

std::vector<std::string> texts(const std::vector<ResidualFinding>& hits) {
  std::vector<std::string> out;
  for (const ResidualFinding& h : hits) out.push_back(h.text);
  return out;
}

TEST(PaintedColumnAmounts, ASignedOrCurrencyAmountAmongPaintedCellsIsAnAlert) {
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
  } cases[] = {
      {"a debit and its euro sign",
       row_two({word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)}),
       column_painted_but(2),
       {"-165,45 €"}},
      {"a debit whose euro sign the next cell's paint took",
       row_two({word("-209,09", 310, 128, 38, 3)}), column_painted_but(2), {"-209,09"}},
      {"an amount with its euro sign glued, thousands grouped",
       row_two({word("1.209,09€", 304, 128, 44, 3)}), column_painted_but(2), {"1.209,09€"}},
      {"a lone minus sign before the figure",
       row_two({word("-", 300, 128, 4, 3), word("218,93", 306, 128, 34, 3)}),
       column_painted_but(2),
       {"- 218,93"}},
      {"a euro sign read as an 8 right after the figure",
       row_two({word("193,82", 302, 128, 34, 3), word("8", 341, 128, 5, 3)}),
       column_painted_but(2),
       {"193,82 8"}},
      {"a subtotal with its euro sign before the figure",
       row_two({word("€", 300, 128, 5, 3), word("1.214,64", 307, 128, 40, 3)}),
       column_painted_but(2),
       {"€ 1.214,64"}},
      {"a euro sign glued before the figure",
       row_two({word("€1.140,00", 304, 128, 44, 3)}), column_painted_but(2), {"€1.140,00"}},
      {"a euro sign before the figure, read off a shaded row's rules",
       row_two({word("__€1.214,64,", 300, 128, 48, 3)}), column_painted_but(2), {"__€1.214,64,"}},
      {"a capital epsilon for the euro sign, the comma lost",
       row_two({word("Ε1.14000[", 302, 128, 44, 3)}), column_painted_but(2), {"Ε1.14000["}},
      {"a capital E for the euro sign, the cents a word of their own",
       row_two({word("Ε1214", 300, 128, 32, 3), word("64", 331, 126, 9, 3)}),
       column_painted_but(2),
       {"Ε1214 64"}},
      {"a letter before a whole number: no amount",
       row_two({word("E1214", 300, 128, 32, 3)}), column_painted_but(2), {}},
      {"a letter before figures and a number a column away",
       row_two({word("E1214", 300, 128, 32, 3), word("64", 346, 128, 9, 3)}),
       column_painted_but(2),
       {}},
      {"a letter before figures and a word of three figures",
       row_two({word("E1214", 300, 128, 32, 3), word("640", 331, 128, 12, 3)}),
       column_painted_but(2),
       {}},
      {"a letter within a word, not before its figures",
       row_two({word("ΑΕ1.214,64", 300, 128, 48, 3)}), column_painted_but(2), {}},
      {"a euro sign of the cell before, a column away",
       row_two({word("€", 270, 128, 5, 3), word("1.214,64", 307, 128, 40, 3)}),
       column_painted_but(2),
       {}},
      {"an 8 of the next cell", row_two({word("193,82", 302, 128, 34, 3), word("8", 360, 128, 5, 3)}),
       column_painted_but(2), {}},
      {"a bare figure", row_two({word("209,09", 310, 128, 38, 3)}), column_painted_but(2), {}},
      {"a signed zero and its euro sign: an amount of nothing",
       row_two({word("-0,00", 310, 128, 26, 3), word("€", 339, 128, 7, 3)}),
       column_painted_but(2),
       {}},
      {"a figure with no cents", row_two({word("-209", 310, 128, 20, 3)}), column_painted_but(2),
       {}},
      {"paint of another column only",
       row_two({word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)}),
       column_painted_but(2, 380, 430),
       {}},
      {"paint of one cell of the column",
       row_two({word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)}),
       {painted(cell(1))},
       {}},
      {"the column's cells painted together over their rules",
       row_two({word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)}),
       {painted(BBox{298, 142, 352, 180})},
       {"-165,45 €"}},
      {"the column's paint far below",
       {word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)},
       {painted(BBox{300, 400, 350, 410}), painted(BBox{300, 414, 350, 424})},
       {}},
      {"paint of another page",
       row_two({word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)}),
       {painted(cell(1), 1), painted(cell(3), 1)},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits =
        painted_column_amount_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "MONEY_AMOUNT");
      EXPECT_EQ(h.evidence, "amount_in_painted_column");
      EXPECT_EQ(h.extraction, Extraction::OCR);
      EXPECT_FALSE(h.known_only);
      EXPECT_FALSE(h.bbox_parts.empty());
    }
  }
}

TEST(PaintedColumnAmounts, ProvedPaintCountsAsTheColumnsCellsAndNoneOverItOrHeld) {
  const std::vector<OcrWord> words =
      row_two({word("-165,45", 302, 128, 34, 3), word("€", 339, 128, 7, 3)});
  // The render proves the column's cells above and below paint (render
  // pixels, here points); no known value is given.
  const std::vector<Box> proved{Box{300, 114, 350, 124}, Box{300, 142, 350, 152}};
  const std::vector<ResidualFinding> hits = painted_column_amount_hits(words, 0, kDpi, {}, proved, {});
  ASSERT_EQ(texts(hits), std::vector<std::string>{"-165,45 €"});
  EXPECT_EQ(hits[0].bbox_parts.size(), 2u);
  // Without paint there is no column to judge by.
  EXPECT_TRUE(painted_column_amount_hits(words, 0, kDpi, {}, {}, {}).empty());
  // Proved paint over the reading itself.
  std::vector<Box> over = proved;
  over.push_back(Box{298, 126, 350, 140});
  EXPECT_TRUE(painted_column_amount_hits(words, 0, kDpi, {}, over, {}).empty());
  // A hit of the field pass on its place.
  ResidualFinding given;
  given.page_number = 0;
  given.text = "-165,45 €";
  given.label = "MONEY_AMOUNT";
  given.bbox_parts = {BBox{302, 128, 346, 138}};
  const std::vector<ResidualFinding> here{given};
  EXPECT_TRUE(painted_column_amount_hits(words, 0, kDpi, {}, proved, here).empty());
  // Elsewhere on the page, it does not stand for this one.
  given.bbox_parts = {BBox{300, 400, 350, 410}};
  const std::vector<ResidualFinding> elsewhere{given};
  EXPECT_EQ(painted_column_amount_hits(words, 0, kDpi, {}, proved, elsewhere).size(), 1u);
}

// A service's description, no money word, and the amount of row 2.
std::vector<OcrWord> service_row(std::vector<OcrWord> amount) {
  std::vector<OcrWord> out{word("Συντήρηση", 40, 128, 60, 3), word("δικτύου", 104, 128, 50, 3)};
  out.insert(out.end(), amount.begin(), amount.end());
  return out;
}

TEST(BareAmounts, ABareFigureWhereTheAmountsAroundItWerePaintedIsAnAlert) {
  // A name painted far off: the page has paint, but no amount of it.
  const Finding name = painted(BBox{40, 400, 120, 410}, 0, FindingType::NAME);
  const Finding far_amount = painted(BBox{300, 600, 350, 610});
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
    const char* evidence;
  } cases[] = {
      {"a bare figure between painted cells of its column",
       service_row({word("209,09", 310, 128, 38, 3)}), column_painted_but(2), {"209,09"},
       "bare_amount_in_painted_column"},
      {"a deduction with its minus after it, beside a painted amount of its row",
       service_row({word("56,43-", 250, 128, 34, 3)}), {painted(cell(2, 380, 430)), name},
       {"56,43-"}, "bare_amount_on_painted_row"},
      {"a figure read with the bar of a cell's rule",
       service_row({word("|1.262,45", 240, 128, 44, 3)}), {painted(cell(2, 380, 430))}, {"1.262,45"},
       "bare_amount_on_painted_row"},
      {"a thousands' dot read with a speck as a comma beside it",
       service_row({word("1,.958,47", 240, 128, 44, 3)}), {painted(cell(2, 380, 430))},
       {"1.958,47"}, "bare_amount_on_painted_row"},
      {"after a money label, no amount painted",
       {word("Μισθός", 40, 128, 50, 3), word("1.420,00", 200, 128, 44, 3)}, {name}, {"1.420,00"},
       "bare_amount_after_money_label"},
      {"on a page whose other amounts were painted",
       service_row({word("990,85", 250, 128, 34, 3)}), {far_amount}, {"990,85"},
       "bare_amount_on_painted_page"},
      {"a rate", service_row({word("24,00", 310, 128, 30, 3), word("%", 342, 128, 8, 3)}),
       column_painted_but(2), {}, ""},
      {"a quantity with its unit", service_row({word("38,00", 250, 128, 30, 3), word("m³", 284, 128, 12, 3)}),
       {painted(cell(2, 380, 430))}, {}, ""},
      {"an energy quantity in MWh",
       service_row({word("4,20", 250, 128, 22, 3), word("MWh", 276, 128, 18, 3)}),
       {painted(cell(2, 380, 430))}, {}, ""},
      {"a page without painted amounts", service_row({word("990,85", 250, 128, 34, 3)}), {name}, {},
       ""},
      {"only another page's amounts", service_row({word("990,85", 250, 128, 34, 3)}),
       {painted(cell(1), 1), painted(cell(3), 1), painted(cell(2, 380, 430), 1), name}, {}, ""},
      {"a figure without its cents", service_row({word("1.420", 250, 128, 30, 3)}), {far_amount}, {},
       ""},
      {"a zero between painted cells of its column", service_row({word("0,00", 310, 128, 22, 3)}),
       column_painted_but(2), {}, ""},
      {"a zero garbled, after a money label",
       {word("Μισθός", 40, 128, 50, 3), word("0.00", 200, 128, 22, 3)}, {name}, {}, ""},
      {"a figure of zeros and other digits is one", service_row({word("0,05", 310, 128, 22, 3)}),
       column_painted_but(2), {"0,05"}, "bare_amount_in_painted_column"},
      {"a figure over the paint", service_row({word("990,85", 302, 128, 34, 3)}),
       {painted(cell(2)), far_amount}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits = bare_amount_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "MONEY_AMOUNT");
      EXPECT_EQ(h.evidence, c.evidence);
      EXPECT_EQ(h.extraction, Extraction::OCR);
      EXPECT_FALSE(h.known_only);
      ASSERT_EQ(h.bbox_parts.size(), 1u);
      EXPECT_GE(h.bbox_parts[0].y0, 127);
      EXPECT_LE(h.bbox_parts[0].y1, 139);
    }
  }
}

// The words of one line of running text at y 128, from x 40: 6 points a
// character and 5 between words.
std::vector<OcrWord> sentence(const std::string& text) {
  std::vector<OcrWord> out;
  double x = 40;
  for (const std::u32string& w : text::split(text::to_u32(text))) {
    const double width = 6.0 * static_cast<double>(w.size());
    out.push_back(word(text::to_utf8(w), x, 128, width, 3));
    x += width + 5;
  }
  return out;
}

TEST(BareAmounts, OnAPaintedPageAFigureOfASentenceOrAGradeNeedsAMoneyWord) {
  // The page's only painted amount stands far below the line.
  const std::vector<Finding> far_amount = {painted(BBox{300, 600, 350, 610})};
  const struct {
    const char* what;
    const char* line;
    std::vector<std::string> found;
  } cases[] = {
      {"a grade in a sentence", "με μέσο όρο βαθμολογίας 7,42 και έχει καταβάλει", {}},
      {"a grade ending its line", "αποφοίτησε με βαθμό 8,15", {}},
      {"a grade after its label's colon", "Βαθμός πτυχίου: 6,90", {}},
      {"a grade before its verbal mark", "Βαθμός: 9,10 Άριστα", {}},
      {"a figure in a sentence", "κατατέθηκαν 12,75 και επιστράφηκαν", {}},
      {"a sum in a sentence with its currency word after it",
       "επιστροφή 186,40 ευρώ για τέλη", {"186,40"}},
      {"a sum in a sentence after a money label", "Παρακαλώ το ποσό των 186,40 να επιστραφεί",
       {"186,40"}},
      {"a sum in a sentence with a euro sign further on", "πληρώθηκαν 186,40 και 12 €", {"186,40"}},
      {"a sum after a grade word with the euro sign", "μέσο όρο 7,42 € μηνιαίως", {"7,42"}},
      {"a figure past a grade's range after a grade word", "βαθμό 45,20", {"45,20"}},
      {"a figure after a label's colon", "Επιστροφή: 186,40", {"186,40"}},
      {"a figure alone on its line", "186,40", {"186,40"}},
      {"a figure ending a line of words", "εισπράχθηκαν 186,40", {"186,40"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits =
        bare_amount_hits(sentence(c.line), 0, kDpi, far_amount, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) EXPECT_NE(h.evidence, "");
  }
  // The same grade beside a painted amount of its row, or in a column of
  // painted cells, is still an alert.
  const std::vector<Finding> row_amount = {painted(cell(2, 380, 430))};
  EXPECT_EQ(texts(bare_amount_hits(service_row({word("7,42", 250, 128, 24, 3)}), 0, kDpi,
                                   row_amount, {}, {})),
            std::vector<std::string>{"7,42"});
  EXPECT_EQ(texts(bare_amount_hits(service_row({word("7,42", 310, 128, 24, 3)}), 0, kDpi,
                                   column_painted_but(2), {}, {})),
            std::vector<std::string>{"7,42"});
}

TEST(BareAmounts, AGarbledFigureIsAnAlertOnlyWhereAnAmountSurelyStands) {
  const Finding name = painted(BBox{40, 400, 120, 410}, 0, FindingType::NAME);
  const Finding far_amount = painted(BBox{300, 600, 350, 610});
  const std::vector<OcrWord> balance{word("Υπόλοιπο", 40, 128, 50, 3),
                                     word("έναρξης", 94, 128, 44, 3)};
  const auto after = [](std::vector<OcrWord> line, std::vector<OcrWord> more) {
    line.insert(line.end(), more.begin(), more.end());
    return line;
  };
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
    const char* evidence;
  } cases[] = {
      {"a slash for the decimal comma, after a money label",
       after(balance, {word("7176/50,", 250, 128, 40, 3)}), {name}, {"7176/50"},
       "garbled_amount_after_money_label"},
      {"a full stop for the comma and a letter for the first figure",
       after(balance, {word("Ι", 240, 128, 4, 3), word("811.96", 246, 128, 34, 3)}), {name},
       {"811.96"}, "garbled_amount_after_money_label"},
      {"a letter glued before the figures, a colon for the comma",
       after(balance, {word("θ486:93", 250, 128, 38, 3)}), {name}, {"486:93"},
       "garbled_amount_after_money_label"},
      {"right after a leader, the label read as noise",
       {word("Σνλ", 40, 128, 30, 3), word("..........", 80, 128, 150, 3),
        word("4.646.94", 250, 128, 44, 3)},
       {name}, {"4.646.94"}, "garbled_amount_after_leader"},
      {"between painted cells of its column",
       service_row({word("209.09", 310, 128, 38, 3)}), column_painted_but(2), {"209.09"},
       "garbled_amount_in_painted_column"},
      // Where no amount surely stands, a garbled figure says nothing.
      {"on a page whose other amounts were painted",
       service_row({word("990.85", 250, 128, 34, 3)}), {far_amount}, {}, ""},
      {"beside a painted amount of its row",
       service_row({word("56/43", 250, 128, 34, 3)}), {painted(cell(2, 380, 430))}, {}, ""},
      {"a day and month after a money label", after(balance, {word("12/10", 250, 128, 30, 3)}),
       {name}, {}, ""},
      {"an hour after a leader",
       {word("Ώρα", 40, 128, 30, 3), word("......", 80, 128, 150, 3), word("12:30", 250, 128, 30, 3)},
       {name}, {}, ""},
      {"an address of a network after a leader",
       {word("Διακομιστής", 40, 128, 30, 3), word("......", 80, 128, 150, 3),
        word("10.42.7.19", 250, 128, 50, 3)},
       {name}, {}, ""},
      {"figures without two after their separator", after(balance, {word("4934152", 250, 128, 40, 3)}),
       {name}, {}, ""},
      {"a rate after a money label",
       after(balance, {word("24.00", 250, 128, 30, 3), word("%", 282, 128, 8, 3)}), {name}, {}, ""},
      {"a page without paint", after(balance, {word("7176/50", 250, 128, 40, 3)}), {}, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits = bare_amount_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "MONEY_AMOUNT");
      EXPECT_EQ(h.evidence, c.evidence);
      EXPECT_EQ(h.confidence, Confidence::HIGH);
      EXPECT_FALSE(h.known_only);
    }
  }
}

TEST(BareAmounts, ProvedPaintMakesTheColumnAndAHeldFigureIsNoSecondAlert) {
  const std::vector<OcrWord> words = service_row({word("209,09", 310, 128, 38, 3)});
  const std::vector<Box> proved{Box{300, 114, 350, 124}, Box{300, 142, 350, 152}};
  const std::vector<ResidualFinding> hits = bare_amount_hits(words, 0, kDpi, {}, proved, {});
  ASSERT_EQ(texts(hits), std::vector<std::string>{"209,09"});
  EXPECT_EQ(hits[0].evidence, "bare_amount_in_painted_column");
  // Proved paint under the reading itself.
  std::vector<Box> over = proved;
  over.push_back(Box{306, 126, 352, 140});
  EXPECT_TRUE(bare_amount_hits(words, 0, kDpi, {}, over, {}).empty());
  // A hit that reads the figure at its place, as the column rule or the
  // page text checks give it.
  ResidualFinding given;
  given.page_number = 0;
  given.text = "209,09 €";
  given.label = "MONEY_AMOUNT";
  given.bbox_parts = {BBox{310, 128, 360, 138}};
  EXPECT_TRUE(bare_amount_hits(words, 0, kDpi, {}, proved, std::vector{given}).empty());
  // One on another page stands for nothing here.
  given.page_number = 1;
  EXPECT_EQ(bare_amount_hits(words, 0, kDpi, {}, proved, std::vector{given}).size(), 1u);
}

}  // namespace
}  // namespace quorvel
