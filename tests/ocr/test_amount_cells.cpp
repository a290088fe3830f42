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

// A table of covers: on each line a label at 170 and its cell ending at
// 1086, a row every 52 pixels, the rule under the row above read as a flat
// stroke between them. Each cell is given as its words, 12 pixels a
// character, 8 pixels apart.
std::vector<OcrWord> covers(const std::vector<std::vector<std::string>>& cells) {
  std::vector<OcrWord> words;
  int line = 1;
  for (const std::vector<std::string>& cell : cells) {
    const double top = 850 + 52.0 * (line - 1);
    words.push_back(W("Σεισμός", 170, top, 110, 30, {1, 1, line}));
    words.push_back(W("Te", 450, top - 4, 45, 2, {1, 1, line}));
    double right = 1086;
    std::vector<OcrWord> row;
    for (auto it = cell.rbegin(); it != cell.rend(); ++it) {
      const double width = 12.0 * static_cast<double>(text::to_u32(*it).size());
      row.insert(row.begin(), W(*it, right - width, top, width, 30, {1, 1, line}));
      right -= width + 8;
    }
    words.insert(words.end(), row.begin(), row.end());
    ++line;
  }
  return words;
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

std::vector<std::string> texts_at(const std::vector<OcrWord>& words,
                                  const std::vector<std::size_t>& at) {
  std::vector<std::string> out;
  for (const std::size_t i : at) out.push_back(words[i].text);
  return out;
}

TEST(LabelRow, TheLabelBeforeTheWidestBlankAndTheCellAfterIt) {
  struct Case {
    std::vector<OcrWord> line;
    std::vector<std::string> label;  // empty: no row
    std::vector<std::string> cell;
  } cases[] = {
      // A flat stroke between label and cell is left out.
      {{W("Πυρκαγιά", 185, 845, 113, 44, {}), W("κεραυνός", 324, 861, 106, 24, {}),
        W(":", 483, 851, 4, 1, {}), W("η", 865, 853, 64, 31, {}),
        W("80.000.006.", 935, 855, 151, 32, {})},
       {"Πυρκαγιά", "κεραυνός"},
       {"η", "80.000.006."}},
      {{W("ΦΠΑ", 162, 817, 54, 19, {}), W("13%", 227, 817, 51, 20, {}),
        W("7,13", 1420, 826, 52, 21, {}), W("€", 1480, 826, 14, 21, {})},
       {"ΦΠΑ", "13%"},
       {"7,13", "€"}},
      // Words set close together, a label of two letters, one word alone.
      {{W("Σεισμός", 170, 900, 110, 30, {}), W("150.000,00", 300, 900, 126, 30, {})}, {}, {}},
      {{W("13", 170, 900, 30, 30, {}), W("150.000,00", 900, 900, 126, 30, {})}, {}, {}},
      {{W("150.000,00", 900, 900, 126, 30, {})}, {}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::size_t> line(c.line.size());
    for (std::size_t i = 0; i < line.size(); ++i) line[i] = i;
    const std::optional<LabelRow> row = label_row(c.line, line);
    if (c.label.empty()) {
      EXPECT_FALSE(row.has_value()) << c.line.front().text;
      continue;
    }
    ASSERT_TRUE(row.has_value()) << c.line.front().text;
    EXPECT_EQ(texts_at(c.line, row->label), c.label);
    EXPECT_EQ(texts_at(c.line, row->cell), c.cell);
  }
}

TEST(RowAmountOfReadings, OneAmountInEveryReadingThatThePageReadingHolds) {
  struct Case {
    const char* page;
    std::vector<std::vector<std::u32string>> crops;
    std::optional<std::u32string> value;
  } cases[] = {
      // The euro sign read as a figure, and a figure read as a letter.
      {"2500006.", {{U"2.500,00", U"€"}, {U"~2.500,00€"}}, U"2.500,00"},
      {"η80.000.006.", {{U"180.000,00", U"€"}, {U"180.000,00", U"€"}}, U"180.000,00"},
      // The readings disagree, one reads no amount or two.
      {"2500006.", {{U"2.500,00"}, {U"2.800,00"}}, std::nullopt},
      {"2500006.", {{U"2.500,00"}, {U"Pesce", U"ee"}}, std::nullopt},
      {"2500006.", {{U"2.500,00", U"50,00"}, {U"2.500,00"}}, std::nullopt},
      // The page's reading holds other figures, or two figures more.
      {"9100006.", {{U"2.500,00"}, {U"2.500,00"}}, std::nullopt},
      {"25000066", {{U"2.500,00"}, {U"2.500,00"}}, std::nullopt},
      {"2500006.", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(row_amount_of_readings(u32(c.page), c.crops), c.value) << c.page;
  }
}

TEST(RereadLabelRowAmounts, AGarbledCellOfATableOfCoversBecomesTheAmountItsCropsRead) {
  const Image img = white(1300, 1200);
  const std::vector<OcrWord> words =
      covers({{"η", "80.000.006."}, {"150.000,00", "€"}, {"2500006."}, {"50.000,00", "€"}});
  FakeCropReader fake;
  fake.readings = {{"180.000,00", "€"}, {"180.000,00", "€"}, {"2.500,00", "€"}, {"2.500,00€"}};
  const std::vector<OcrWord> out = reread_label_row_amounts(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 4u);
  // The first row's two words become one over both boxes; the stroke
  // before them stays.
  ASSERT_EQ(out.size(), words.size() - 1);
  EXPECT_EQ(out[1], words[1]);
  EXPECT_EQ(out[2].text, "180.000,00");
  EXPECT_DOUBLE_EQ(out[2].left, words[2].left);
  EXPECT_DOUBLE_EQ(out[2].left + out[2].width, 1086);
  EXPECT_EQ(out[2].line_key, (LineKey{1, 1, 1}));
  EXPECT_EQ(out[9].text, "2.500,00");
  EXPECT_EQ(out[9].line_key, (LineKey{1, 1, 3}));
  EXPECT_DOUBLE_EQ(out[9].left, words[10].left);
  EXPECT_DOUBLE_EQ(out[9].width, words[10].width);
}

TEST(RereadLabelRowAmounts, NoTableNoReading) {
  const Image img = white(1300, 1400);
  const std::vector<OcrWord> table =
      covers({{"η", "80.000.006."}, {"150.000,00", "€"}, {"2500006."}, {"50.000,00", "€"}});
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    std::size_t calls = 0;
  } cases[] = {
      {"one sound row", covers({{"η", "80.000.006."}, {"150.000,00", "€"}, {"2500006."}})},
      {"an amount read whole among the cell's words",
       covers({{"180.000,00", "€"}, {"150.000,00", "€"}, {"Ρe", "2.500,00"}, {"50.000,00", "€"}})},
      {"a label out of line",
       [&] {
         std::vector<OcrWord> w = table;
         w[4].left -= 60;  // the second row's label
         return w;
       }()},
      {"a cell out of line",
       [&] {
         std::vector<OcrWord> w = table;
         w[13].left -= 60;  // the last row's amount and sign
         w[14].left -= 60;
         return w;
       }()},
      {"a row far below the others",
       [&] {
         std::vector<OcrWord> w = table;
         for (std::size_t i = 11; i < w.size(); ++i) w[i].top += 120;
         return w;
       }()},
      // The first row without its label's letters is no row; the third
      // still stands between two sound rows and is read, its crops
      // reading the first row's amount, which is not its own.
      {"figures without a label's letters",
       [&] {
         std::vector<OcrWord> w = table;
         w[0].text = "12";
         return w;
       }(),
       2},
  };
  for (const Case& c : cases) {
    FakeCropReader fake;
    fake.readings = {{"180.000,00"}, {"180.000,00"}, {"2.500,00"}, {"2.500,00"}};
    EXPECT_EQ(reread_label_row_amounts(img, c.words, fake.reader()), c.words) << c.name;
    EXPECT_EQ(fake.calls, c.calls) << c.name;
  }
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

// A bill's head: the customer's lines in ordinary print, 20 pixels high,
// and the sum due on its own in a box at the right, read as one word
// `height` high whose comma was lost before its sign.
std::vector<OcrWord> bill_head(double height) {
  return {W("ΠΑΝΑΓΙΩΤΑ", 180, 317, 177, 20, {1, 1, 1}), W("Ποσό", 1089, 327, 54, 20, {1, 1, 1}),
          W("Ναυάρχου", 181, 355, 129, 20, {1, 1, 2}), W("57", 518, 358, 30, 20, {1, 1, 2}),
          W("5961ε", 1364, 368, 146, height, {1, 1, 2}), W("ΠΑΤΡΑ", 291, 396, 84, 20, {1, 1, 3})};
}

TEST(RereadLostCommaCells, ASumPrintedLargeOnItsOwnTakesTheAmountItsCropsRead) {
  const Image img = white(1600, 600);
  const struct {
    const char* what;
    double height;
    std::vector<std::vector<fixtures::CropWord>> readings;
    const char* text;  // the large word's text after the read
    std::size_t calls;
  } cases[] = {
      {"half as tall again as the page's print", 32, {{"59,61", "€"}, {"59,61€"}}, "59,61ε", 2},
      {"just half as tall again", 30, {{"59,61", "€"}, {"59,61€"}}, "59,61ε", 2},
      {"a little taller than the page's print", 28, {{"59,61", "€"}, {"59,61€"}}, "5961ε", 0},
      {"the crops read other figures", 32, {{"596,10"}, {"596,10"}}, "5961ε", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OcrWord> words = bill_head(c.height);
    FakeCropReader fake;
    fake.readings = c.readings;
    const std::vector<OcrWord> out = reread_lost_comma_cells(img, words, fake.reader());
    EXPECT_EQ(fake.calls, c.calls);
    ASSERT_EQ(out.size(), words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
      OcrWord expected = words[i];
      if (i == 4) expected.text = c.text;
      EXPECT_EQ(out[i], expected);
    }
  }
}

}  // namespace
}  // namespace quorvel::amount_cells
