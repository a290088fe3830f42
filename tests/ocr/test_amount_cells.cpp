// Garbled cells of a column of amounts, read again on their crops where the
// column's other cells read whole.
#include "ocr/amount_cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "support/cell_fixtures.h"
#include "support/ocr_fixtures.h"

namespace quorvel::amount_cells {
namespace {

using text::u32;

constexpr auto& W = fixtures::ocr_word;
constexpr auto& white = fixtures::white_page;

using FakeCropReader = fixtures::ScriptedCropReader;

// An assessment's lines: a label, then the amount right-aligned at 600 in
// its box, one line every 50 pixels; line 2 is the garbled cell whose box's
// top rule the engine read as "ρε".
std::vector<OcrWord> assessment(const std::vector<std::string>& amounts) {
  std::vector<OcrWord> words;
  int line = 1;
  for (const std::string& amount : amounts) {
    const double top = 100 + 50.0 * (line - 1);
    words.push_back(W("Εισφορές", 100, top, 90, 20, {1, 1, line}));
    if (amount.empty()) {
      words.push_back(W("ρε", 400, top - 4, 45, 2, {1, 1, line}));
      words.push_back(W("στά", 506, top - 4, 24, 36, {1, 1, line}));
      words.push_back(W(".", 530, top + 20, 4, 4, {1, 1, line}));
      words.push_back(W("284,", 540, top, 30, 28, {1, 1, line}));
      words.push_back(W("55", 575, top + 2, 20, 18, {1, 1, line}));
      words.push_back(W("]", 600, top, 4, 2, {1, 1, line}));
    } else {
      const double width = 8.0 * static_cast<double>(amount.size());
      words.push_back(W(amount, 600 - width, top, width, 20, {1, 1, line}));
    }
    ++line;
  }
  return words;
}

TEST(WholeAmount, FiguresWithCentsGroupedByFullStops) {
  const std::pair<const char*, bool> cases[] = {
      {"777,00", true},     {"-2.380,14", true},   {"|3.284,55]", true},  {"1234,56", true},
      {"23.840,00", true},  {"0,00", true},
      // Split at a separator, a group of two, four figures in a group, one
      // cent figure, a letter glued, no figure.
      {"3.741", false},     {",72", false},        {"3.28,55", false},    {"12.3456,00", false},
      {"3.284,5", false},   {"284,55ε", false},    {"", false},           {"|", false},
  };
  for (const auto& [word, whole] : cases) {
    EXPECT_EQ(whole_amount(u32(word)), whole) << word;
  }
}

TEST(GarbledAmountRun, FiguresAmongLettersOrStrokes) {
  const std::pair<std::vector<const char*>, bool> cases[] = {
      {{"στά", ".", "284,", "55", "]"}, true},
      {{"3.2B4,55"}, true},
      // Figures split at a separator alone, too few figures, an amount read
      // whole among the words.
      {{"3.741", ",72"}, false},
      {{"380,00€"}, false},
      {{"380,00", "€|"}, false},
      {{"ρε", "55"}, false},
      {{"x", "777,00"}, false},
  };
  for (const auto& [words, garbled] : cases) {
    std::vector<std::u32string> texts;
    for (const char* w : words) texts.push_back(u32(w));
    EXPECT_EQ(garbled_amount_run(texts), garbled) << words.front();
  }
}

TEST(AmountOfReadings, TheOneAmountThatHoldsThePagesFigures) {
  const char* page = "στά.284,55]";
  struct Case {
    std::vector<std::vector<std::u32string>> crops;
    std::optional<std::u32string> value;
  } cases[] = {
      {{{U"3.284", U"55"}, {U"~3.284,55"}}, U"3.284,55"},
      // A sign read by one crop alone is no part of the amount.
      {{{U"~-3.284,55"}, {U"3.284,55"}}, U"3.284,55"},
      {{{U"-3.284,55"}, {U"-3.284,55"}}, U"-3.284,55"},
      // An amount without the page's figures in their order is none.
      {{{U"3.286,55"}, {U"3.284,55"}}, U"3.284,55"},
      {{{U"3.286,55"}}, std::nullopt},
      {{{U"3.284,55"}, {U"13.284,55"}}, std::nullopt},
      {{{U"3.284"}, {}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(amount_of_readings(u32(page), c.crops), c.value);
  }
}

TEST(RereadAmountCells, AGarbledCellBecomesTheAmountItsCropsRead) {
  const Image img = white(900, 600);
  const std::vector<OcrWord> words =
      assessment({"23.840,00", "", "777,00", "-2.380,14", "-146,90"});
  FakeCropReader fake;
  fake.readings = {{"3.284,55"}, {"3.284,55"}};
  const std::vector<OcrWord> out = reread_amount_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  // The stroke, the figures and the bracket become one word over their boxes.
  ASSERT_EQ(out.size(), words.size() - 5);
  EXPECT_EQ(out[3].text, "3.284,55");
  EXPECT_DOUBLE_EQ(out[3].left, 400);
  EXPECT_DOUBLE_EQ(out[3].top, 146);
  EXPECT_DOUBLE_EQ(out[3].width, 204);
  EXPECT_DOUBLE_EQ(out[3].height, 36);
  EXPECT_EQ(out[3].line_key, (LineKey{1, 1, 2}));
  EXPECT_EQ(out[2], words[2]);
  EXPECT_EQ(out[4], words[9]);
}

TEST(RereadAmountCells, WordsStayOutsideAColumnOrWhereTheCropsDecideNone) {
  const Image img = white(900, 600);
  // Two amounts read whole make no column.
  const std::vector<OcrWord> two = assessment({"23.840,00", "", "777,00"});
  FakeCropReader few;
  few.readings = {{"3.284,55"}, {"3.284,55"}};
  EXPECT_EQ(reread_amount_cells(img, two, few.reader()), two);
  EXPECT_EQ(few.calls, 0u);
  // The crops read two amounts.
  const std::vector<OcrWord> words = assessment({"23.840,00", "", "777,00", "-2.380,14"});
  FakeCropReader split;
  split.readings = {{"3.284,55"}, {"13.284,55"}};
  EXPECT_EQ(reread_amount_cells(img, words, split.reader()), words);
  EXPECT_EQ(split.calls, 2u);
  // A column of amounts whose right edges do not line up.
  std::vector<OcrWord> ragged = words;
  ragged[10].left -= 40;
  ragged[12].left += 40;
  FakeCropReader apart;
  EXPECT_EQ(reread_amount_cells(img, ragged, apart.reader()), ragged);
  EXPECT_EQ(apart.calls, 0u);
}

}  // namespace
}  // namespace quorvel::amount_cells
