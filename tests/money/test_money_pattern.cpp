/*
 * Checks the finished money amounts: first as matches in plain text, then as written amounts
 * merged with figures on a page. The text tests compare each match's wording, half-open span and
 * confidence. The merging tests hand with_written numeric resolutions built by hand, so that
 * spans, evidence and boxes can be varied one at a time. The last test goes through resolve, which
 * merges written amounts unless its second argument is false.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "money/money_core.h"
#include "money/money_pattern.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::MoneySheet;

std::u32string u(const std::string& s) { return text::to_u32(s); }

// Holds what the table compares for each match. The defaulted equality lets whole lists be
// compared at once.
struct Hit {
  std::string group;
  std::ptrdiff_t start;
  std::ptrdiff_t end;
  std::string confidence;
  bool operator==(const Hit&) const = default;
};

// Lets the test library print a differing hit in readable form.
std::ostream& operator<<(std::ostream& os, const Hit& h) {
  return os << h.group << " [" << h.start << ", " << h.end << ") " << h.confidence;
}

// Offsets count code points, as the text is converted before the search. Each match must also
// still give the whole text it was found in, not just its own part.
std::vector<Hit> hits(const std::string& text) {
  std::vector<Hit> out;
  for (const auto& m : MONEY_RE().finditer(u(text))) {
    EXPECT_EQ(m.string(), u(text));
    out.push_back({text::to_utf8(m.group()), m.start(), m.end(), m.resolution().confidence});
  }
  return out;
}

TEST(MoneyPattern, GreekTextPagesTable) {
  struct Case {
    std::string text;
    std::vector<Hit> hits;
  };
  // Euros and cents in words form one match over the entire string, so its expected end is the
  // number of code points; the byte length of the UTF-8 text would be larger.
  const std::string written = "χίλια διακόσια τριάντα τέσσερα ευρώ και πενήντα έξι λεπτά";
  // A bare number is no amount, a weak label makes it one for REVIEW, and a currency makes it
  // HIGH. Repaired figures, cents split over a line and misread currency words also stay at
  // REVIEW. A hyphen before the figure rejects it, while the true minus sign is left out and the
  // match starts at 1. Words followed by the same amount in brackets are one match: the 12
  // characters before them and their own 32 give 12 to 44.
  const std::vector<Case> cases = {
      {"1.234,56 €", {{"1.234,56 €", 0, 10, "HIGH"}}},
      {"€ 1.234,56", {{"€ 1.234,56", 0, 10, "HIGH"}}},
      {"Ενοίκιο: 1.234,56 ευρώ", {{"1.234,56 ευρώ", 9, 22, "HIGH"}}},
      {"ΠΟΣΟ 1.234,56 ΕΥΡΩ", {{"1.234,56 ΕΥΡΩ", 5, 18, "HIGH"}}},
      {"100 EUR", {{"100 EUR", 0, 7, "HIGH"}}},
      {"100EUR", {}},
      {"Σύνολο: 1.234,56", {{"1.234,56", 8, 16, "REVIEW"}}},
      {"1.234,56", {}},
      {"(1.250,00) €", {{"(1.250,00) €", 0, 12, "HIGH"}}},
      {"-150,00 €", {}},
      {"−150,00 €", {{"150,00 €", 1, 9, "HIGH"}}},
      {"1234 56 €", {{"1234 56 €", 0, 9, "REVIEW"}}},
      {"1.234,\n56 €", {{"1.234,\n56 €", 0, 11, "REVIEW"}}},
      {"100 ευρ0", {{"100 ευρ0", 0, 8, "REVIEW"}}},
      {"€ 25 %", {}},
      {"Τηλ. 210 123 45 120 €", {}},
      {written, {{written, 0, static_cast<std::ptrdiff_t>(u(written).size()), "HIGH"}}},
      {"το ποσό των πέντε χιλιάδων ευρώ (5.000,00 €)",
       {{"πέντε χιλιάδων ευρώ (5.000,00 €)", 12, 44, "HIGH"}}},
      {"στο ποσό των τετρακοσίων πενήντα ευρώ (450,00 €)",
       {{"τετρακοσίων πενήντα ευρώ (450,00 €)", 13, 48, "HIGH"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(hits(c.text), c.hits) << c.text;
}

TEST(MoneyPattern, SearchAndFullmatch) {
  EXPECT_TRUE(MONEY_RE().finditer(U"").empty());
  EXPECT_FALSE(MONEY_RE().search(U"καμία τιμή"));
  EXPECT_FALSE(MONEY_RE().fullmatch(U""));
  const auto found = MONEY_RE().search(U" 100 EUR");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->start(), 1);
  // A match exists but starts at 1, and a full match has to start at 0.
  EXPECT_FALSE(MONEY_RE().fullmatch(U" 100 EUR"));
  // A lower confidence does not prevent a full match.
  const auto review = MONEY_RE().fullmatch(u("1234 56 €"));
  ASSERT_TRUE(review);
  EXPECT_EQ(review->resolution().confidence, "REVIEW");
  // The second amount covers nothing whole; the first does not reach the end.
  EXPECT_FALSE(MONEY_RE().fullmatch(u("5 € και 7 €")));
  EXPECT_EQ(find_money_amounts(u("Ποσό: 5 € και 7,50 ευρώ, πέντε ευρώ")),
            (std::vector<std::u32string>{u("5 €"), u("7,50 ευρώ"), u("πέντε ευρώ")}));
  const auto twice = find_money_amounts(u("1.234,\n56 €"));
  // A repeated call on the same text gives the same amounts.
  EXPECT_EQ(twice, find_money_amounts(u("1.234,\n56 €")));
}

// Makes a numeric resolution with one candidate over its whole span. With worded set it also
// carries a written record over the first five characters, the length of "πέντε".
Resolution numeric(std::ptrdiff_t start, std::ptrdiff_t end, std::vector<LineBox> boxes, bool worded) {
  std::vector<Evidence> evidence = {Evidence{"AMOUNT_CANDIDATE", start, end, "strong", "", {}}};
  if (worded) evidence.push_back(Evidence{"WRITTEN_AMOUNT", start, start + 5, "strong", "", {}});
  return Resolution{start, end, evidence, "HIGH", std::move(boxes)};
}

TEST(MoneyWritten, WrittenAmountsMergeWithTheFigures) {
  // «πέντε ευρώ (5,00 €)» on one row of four tokens 3 apart: its visual cell
  // is one box.
  MoneySheet sheet;
  sheet.line(0, {{0, "πέντε ευρώ (5,00 €)"}});
  const Page& page = sheet.page();
  // The width fits 16 characters of 5 each plus three gaps of 3, which makes 89.
  const LineBox row{0, 0, 89, 10};
  const auto written_of = [&](const std::vector<Resolution>& result) {
    const auto merged = with_written(page, result);
    EXPECT_FALSE(merged.empty());
    return merged;
  };
  {
    const auto merged = written_of({numeric(0, 19, {row}, true)});
    ASSERT_EQ(merged.size(), 1u);
    // The resolution passed in has two records, so four show that the written one took its place.
    // The box below still comes from the numeric one, because it equals the row's visual cell.
    EXPECT_EQ(merged[0].evidence.size(), 4u);  // the written one
    EXPECT_EQ(merged[0].boxes, std::vector<LineBox>{row});
  }
  {
    // Boxes the cells do not give, or no written evidence: own boxes stay.
    for (const Resolution& r : {numeric(0, 19, {LineBox{0, 0, 50, 10}}, true),
                                numeric(0, 19, {row}, false), numeric(0, 19, {}, true)}) {
      const auto merged = written_of({r});
      ASSERT_EQ(merged.size(), 1u);
      // The four boxes are those of the four tokens, in place of the single box of the row.
      EXPECT_EQ(merged[0].boxes.size(), 4u);
    }
    // Of two compounds of one span the later decides.
    const auto merged =
        written_of({numeric(0, 19, {row}, true), numeric(0, 19, {LineBox{0, 0, 50, 10}}, true)});
    ASSERT_EQ(merged.size(), 1u);
    // The first compound's box fits the cell and would give one box, so four show that the second
    // was used.
    EXPECT_EQ(merged[0].boxes.size(), 4u);
  }
  {
    // A numeral inside the written amount goes; one that starts before it
    // and ends inside it stays, in (start, end) order.
    Page wider = text_page(u("Α 12 πέντε ευρώ"));
    // The written amount covers 5 to 15. The numeral at 11 to 15 lies inside it and goes, while
    // those at 2 to 6 and 0 to 8 start before it and stay.
    const auto merged = with_written(
        wider, {numeric(11, 15, {}, false), numeric(2, 6, {}, false), numeric(0, 8, {}, false)});
    ASSERT_EQ(merged.size(), 3u);
    EXPECT_EQ(*merged[0].start, 0);
    EXPECT_EQ(*merged[1].start, 2);
    EXPECT_EQ(*merged[2].start, 5);
    ASSERT_FALSE(merged[2].evidence.empty());
    EXPECT_EQ(merged[2].evidence.front().kind, "WRITTEN_AMOUNT");
  }
  // Without written amounts the figures come back sorted.
  const Page plain = text_page(u("καμία λέξη αριθμού"));
  const auto sorted = with_written(
      plain, {numeric(5, 9, {}, false), numeric(1, 3, {}, false), numeric(1, 2, {}, false)});
  ASSERT_EQ(sorted.size(), 3u);
  // Of two that start at 1, the one that ends first comes first.
  EXPECT_EQ((std::pair{*sorted[0].start, *sorted[0].end}),
            (std::pair<std::ptrdiff_t, std::ptrdiff_t>{1, 2}));
  EXPECT_EQ(*sorted[2].start, 5);
}

TEST(MoneyWritten, RowPartsAlongVisualCells) {
  struct Case {
    std::string name;
    std::vector<LineBox> boxes;
    std::vector<LineBox> parts;
  };
  // The boxes are 10 high, and a gap of up to four heights stays in one cell: from 20 to 60 is
  // exactly 40 and joins, from 20 to 60.5 splits. Boxes whose tops lie 6.5 apart form separate
  // rows, even though they overlap. The input order does not matter, as parts come out from top to
  // bottom and left to right. Boxes without width or height, or with a coordinate that is not a
  // number, are dropped.
  const std::vector<Case> cases = {
      {"one cell", {LineBox{0, 0, 20, 10}, LineBox{60, 0, 80, 10}}, {LineBox{0, 0, 80, 10}}},
      {"gap 4 h", {LineBox{60, 0, 80, 10}, LineBox{0, 0, 20, 10}}, {LineBox{0, 0, 80, 10}}},
      {"wide gap",
       {LineBox{60.5, 0, 80, 10}, LineBox{0, 0, 20, 10}},
       {LineBox{0, 0, 20, 10}, LineBox{60.5, 0, 80, 10}}},
      {"two rows",
       {LineBox{0, 6.5, 20, 16.5}, LineBox{0, 0, 20, 10}},
       {LineBox{0, 0, 20, 10}, LineBox{0, 6.5, 20, 16.5}}},
      {"invalid left out",
       {LineBox{0, 0, 0, 10}, LineBox{0, 0, 20, 0}, LineBox{0, 0, std::nan(""), 10}, LineBox{5, 0, 20, 10}},
       {LineBox{5, 0, 20, 10}}},
      {"nothing", {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written_row_parts(c.boxes), c.parts) << c.name;
  }
}

TEST(MoneyWritten, ResolveMergesWrittenAmountsByDefault) {
  const Page page = text_page(u("πέντε χιλιάδες ευρώ (5.000,00 €)"));
  const auto merged = resolve(page);
  ASSERT_EQ(merged.size(), 1u);
  ASSERT_FALSE(merged[0].evidence.empty());
  // The leading written record tells that the merged resolution came from the words and not from
  // the figures.
  EXPECT_EQ(merged[0].evidence.front().kind, "WRITTEN_AMOUNT");
  // With merging off, the words are ignored and the span covers just the figure and its sign
  // inside the brackets.
  const auto figures = resolve(page, false);
  ASSERT_EQ(figures.size(), 1u);
  EXPECT_EQ(text::to_utf8(span_text(page, *figures[0].start, *figures[0].end)), "5.000,00 €");
}

}  // namespace
}  // namespace quorvel::money
