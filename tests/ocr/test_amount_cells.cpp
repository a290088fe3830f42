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

// A bill's charges: a name, then the amount right-aligned at 600, one row
// every 50 pixels: "8,25 €" as two words, "4,71€" as one, "" for the row
// whose comma the reading lost (`lost`).
std::vector<OcrWord> charges(const std::vector<std::string>& amounts, const std::string& lost = "960ε") {
  std::vector<OcrWord> words;
  int line = 1;
  for (const std::string& amount : amounts) {
    const double top = 100 + 50.0 * (line - 1);
    words.push_back(W("Πάγιο", 100, top, 70, 20, {1, 1, line}));
    if (amount.empty()) {
      words.push_back(W(lost, 540, top, 60, 20, {1, 1, line}));
    } else if (amount.ends_with(" €")) {
      const std::string figures = amount.substr(0, amount.size() - std::string(" €").size());
      const double width = 10.0 * static_cast<double>(figures.size());
      words.push_back(W(figures, 586 - width, top, width, 20, {1, 1, line}));
      words.push_back(W("€", 588, top, 12, 20, {1, 1, line}));
    } else {
      const double width = 10.0 * static_cast<double>(u32(amount).size());
      words.push_back(W(amount, 600 - width, top, width, 20, {1, 1, line}));
    }
    ++line;
  }
  return words;
}

TEST(FiguresBeforeEuroLetters, FiguresWhoseCommaWasLostBeforeTheSignInLetters) {
  const std::pair<const char*, std::optional<std::u32string>> cases[] = {
      {"960ε", U"960"},  {"1245ει", U"1245"}, {"960e", U"960"},  {"3150ε|", U"3150"},
      // A comma kept, no sign, too few figures, a word's letters, a sign
      // before the figures.
      {"9,60ε", std::nullopt}, {"960", std::nullopt}, {"96ε", std::nullopt},
      {"960εκ", std::nullopt}, {"ε960", std::nullopt}, {"960€", std::nullopt},
  };
  for (const auto& [word, figures] : cases) {
    EXPECT_EQ(figures_before_euro_letters(u32(word)), figures) << word;
  }
}

TEST(RereadLostCommaCells, TheCellTakesTheAmountItsCropsRead) {
  const Image img = white(900, 600);
  const std::vector<OcrWord> words = charges({"", "8,25 €", "10,67€", "-3,15 €"});
  FakeCropReader fake;
  fake.readings = {{"9,60", "€"}, {"9,60€"}};
  const std::vector<OcrWord> out = reread_lost_comma_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  // The figures as the crops read them, the sign's letters kept, the box
  // the word's own.
  OcrWord expected = words[1];
  expected.text = "9,60ε";
  EXPECT_EQ(out[1], expected);
  for (std::size_t i = 2; i < words.size(); ++i) EXPECT_EQ(out[i], words[i]);
}

TEST(RereadLostCommaCells, WordsStayOutsideAPricedColumnOrWhereTheCropsReadNoSuchAmount) {
  const Image img = white(900, 600);
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::vector<fixtures::CropWord>> readings;
    std::size_t calls;
  };
  std::vector<OcrWord> ragged = charges({"", "8,25 €", "10,67€", "-3,15 €"});
  ragged[1].left -= 40;  // the cell's edge off the signs' column
  const Case cases[] = {
      {"two priced rows make no column", charges({"", "8,25 €", "10,67€"}), {{"9,60"}, {"9,60"}}, 0},
      {"amounts without a sign", charges({"", "8,25", "10,67", "4,71"}), {{"9,60"}, {"9,60"}}, 0},
      {"off the column", ragged, {{"9,60"}, {"9,60"}}, 0},
      {"the crops read the letters again", charges({"", "8,25 €", "10,67€", "-3,15 €"}),
       {{"960ε"}, {"960€"}}, 2},
      {"the crops read other figures", charges({"", "8,25 €", "10,67€", "-3,15 €"}),
       {{"19,60"}, {"19,60"}}, 2},
      {"the crops disagree", charges({"", "8,25 €", "10,67€", "-3,15 €"}), {{"9,60"}, {"96,00"}}, 2},
  };
  for (const Case& c : cases) {
    FakeCropReader fake;
    fake.readings = c.readings;
    EXPECT_EQ(reread_lost_comma_cells(img, c.words, fake.reader()), c.words) << c.what;
    EXPECT_EQ(fake.calls, c.calls) << c.what;
  }
}

}  // namespace
}  // namespace quorvel::amount_cells
