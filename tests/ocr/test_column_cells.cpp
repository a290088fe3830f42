// Garbled cells of a column of dates or of tax and social-security numbers,
// read again on their crops where the column's other cells read whole.
#include "ocr/column_cells.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/cell_fixtures.h"
#include "support/ocr_fixtures.h"

namespace quorvel::column_cells {
namespace {

using text::u32;

constexpr auto& W = fixtures::ocr_word;
constexpr auto& white = fixtures::white_page;

using FakeCropReader = fixtures::ScriptedCropReader;

// A register's rows: a pupil's name, the birth date and the ΑΜΚΑ, one row
// every 40 pixels, the dates at 300 and the numbers at 450 across.
std::vector<OcrWord> register_rows(const std::vector<std::pair<std::string, std::string>>& rows) {
  std::vector<OcrWord> words;
  int line = 1;
  for (const auto& [date, amka] : rows) {
    const double top = 100 + 40.0 * (line - 1);
    words.push_back(W("Ελπίδα", 100, top, 90, 20, {1, 1, line}));
    words.push_back(W(date, 300, top, 110, 20, {1, 1, line}));
    words.push_back(W(amka, 450, top, 120, 20, {1, 1, line}));
    ++line;
  }
  return words;
}

TEST(WholeValueKind, DatesInFiguresAndNumbersWhoseCheckHolds) {
  const std::pair<const char*, std::optional<FindingType>> cases[] = {
      {"17/05/2018", FindingType::DATE},   {"3.1.2018", FindingType::DATE},
      {"|01/09/2018|", FindingType::DATE}, {"437554761", FindingType::AFM},
      {"17051876179", FindingType::AMKA},  {"[03011807751", FindingType::AMKA},
      // A failing check, a month or day out of range, a year out of range,
      // two separators of different kinds, letters.
      {"437554762", std::nullopt},         {"17051876178", std::nullopt},
      {"14/13/2018", std::nullopt},        {"32/01/2018", std::nullopt},
      {"14/12/1818", std::nullopt},        {"14/12.2018", std::nullopt},
      {"Τ4/Π2ΡΟΙ8", std::nullopt},         {"", std::nullopt},
  };
  for (const auto& [word, kind] : cases) {
    EXPECT_EQ(whole_value_kind(u32(word)), kind) << word;
  }
}

TEST(GarbledCell, TheShapesOfACellOfItsKindReadPastReading) {
  const struct {
    const char* word;
    FindingType kind;
    bool garbled;
  } cases[] = {
      {"Τ4/Π2ΡΟΙ8", FindingType::DATE, true},
      {"14/0/2018", FindingType::DATE, true},
      {"T732018", FindingType::DATE, true},
      {"|27062018", FindingType::DATE, true},
      {"206ΙΒΟΣΤΑΟ", FindingType::AMKA, true},
      {"4625809563", FindingType::AFM, true},
      // Read whole: no garbled cell of any column.
      {"14/12/2018", FindingType::DATE, false},
      {"17051876179", FindingType::AFM, false},
      // Too few figures, a blank inside, too short or too long.
      {"Ιφιγένεια", FindingType::DATE, false},
      {"Το ΟΤΕ", FindingType::DATE, false},
      {"14/12 2018", FindingType::DATE, false},
      {"2018", FindingType::DATE, false},
      {"206ΙΒΟΣΤ", FindingType::AMKA, true},
      {"206ΙΒΟΣ", FindingType::AMKA, false},
      {"2061895739Α52", FindingType::AMKA, true},
      {"2061895739Α521", FindingType::AMKA, false},
      // No column of names or other values is read as one of dates.
      {"ΑΝΤΩΝΙΑΔΗΣ", FindingType::AMKA, false},
      {"6944218730", FindingType::PHONE, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(garbled_cell(u32(c.word), c.kind), c.garbled) << c.word;
  }
}

TEST(ValueOfReadings, OneValueOfTheKindTheCropsDecide) {
  const struct {
    const char* page;
    std::vector<std::vector<std::u32string>> crops;
    FindingType kind;
    std::optional<std::u32string> value;
  } cases[] = {
      {"Τ4/Π2ΡΟΙ8", {{U"14/12/2018"}, {U"14/12/2018"}}, FindingType::DATE, U"14/12/2018"},
      // One crop reads the date, the other nothing of it, the rule's mark
      // left out.
      {"14/0/2018", {{U"|14/01/2018"}, {U"14/0l/2018"}}, FindingType::DATE, U"14/01/2018"},
      // Two dates: nothing is decided; nor where no crop reads one.
      {"14/0/2018", {{U"14/01/2018"}, {U"14/07/2018"}}, FindingType::DATE, std::nullopt},
      {"14/0/2018", {{U"14/0/2018"}, {}}, FindingType::DATE, std::nullopt},
      // A number only where its check holds.
      {"206ΙΒΟΣΤΑΟ", {{U"27061895739"}, {U"27061895739"}}, FindingType::AMKA, U"27061895739"},
      {"206ΙΒΟΣΤΑΟ", {{U"27061895738"}, {U"27061895738"}}, FindingType::AMKA, std::nullopt},
      // A date is no number, and a number no date.
      {"206ΙΒΟΣΤΑΟ", {{U"14/12/2018"}, {}}, FindingType::AMKA, std::nullopt},
      {"Τ4/Π2ΡΟΙ8", {{U"27061895739"}, {}}, FindingType::DATE, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(value_of_readings(u32(c.page), c.crops, c.kind), c.value) << c.page;
  }
}

TEST(RereadColumnCells, AGarbledDateAmongDatesReadWholeTakesTheCropsDate) {
  const Image img = white(900, 500);
  const std::vector<OcrWord> words = register_rows({{"17/05/2018", "17051876179"},
                                                    {"03/01/2018", "03011807751"},
                                                    {"Τ4/Π2ΡΟΙ8", "14121803903"},
                                                    {"02/08/2018", "02081862704"}});
  FakeCropReader fake;
  fake.readings = {{"14/12/2018"}, {"14/12/2018"}};
  const std::vector<OcrWord> out = reread_column_cells(img, words, fake.reader());
  // Only the garbled date is read again, as it stands and enlarged.
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i == 7) continue;
    EXPECT_EQ(out[i], words[i]) << i;
  }
  EXPECT_EQ(out[7].text, "14/12/2018");
  EXPECT_DOUBLE_EQ(out[7].left, words[7].left);
  EXPECT_DOUBLE_EQ(out[7].top, words[7].top);
  EXPECT_DOUBLE_EQ(out[7].width, words[7].width);
}

TEST(RereadColumnCells, AGarbledNumberAtTheColumnsEndTakesTheCropsNumber) {
  const Image img = white(900, 500);
  const std::vector<OcrWord> words = register_rows({{"17/05/2018", "17051876179"},
                                                    {"03/01/2018", "03011807751"},
                                                    {"14/02/2018", "14021873519"},
                                                    {"27/06/2018", "206ΙΒΟΣΤΑΟ"}});
  FakeCropReader fake;
  fake.readings = {{"27061895739"}, {"27061895739"}};
  const std::vector<OcrWord> out = reread_column_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  EXPECT_EQ(out[11].text, "27061895739");
  EXPECT_EQ(out[10], words[10]);
}

// A garbled date boxed with the rule under its cell: read on its box, and
// on boxes of the column's cell height at its top and at its bottom.
TEST(RereadColumnCells, ATallGarbledCellIsReadOnBoxesOfTheColumnsCellHeight) {
  const Image img = white(900, 500);
  std::vector<OcrWord> words = register_rows({{"17/05/2018", "17051876179"},
                                              {"03/01/2018", "03011807751"},
                                              {"14/0/2018", "14011889608"},
                                              {"02/08/2018", "02081862704"}});
  words[7].height = 34;
  FakeCropReader fake;
  fake.readings = {{"eMOUZOIRE"}, {}, {"14/01/2018"}, {"14/01/2018"}, {"14/0/2018"}, {}};
  const std::vector<OcrWord> out = reread_column_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 6u);
  ASSERT_EQ(out.size(), words.size());
  EXPECT_EQ(out[7].text, "14/01/2018");
  EXPECT_DOUBLE_EQ(out[7].height, 34);
  // A cell of the column's height is read on its own box alone.
  words[7].height = 24;
  FakeCropReader once;
  once.readings = {{"14/01/2018"}, {"14/01/2018"}};
  EXPECT_EQ(reread_column_cells(img, words, once.reader())[7].text, "14/01/2018");
  EXPECT_EQ(once.calls, 2u);
}

TEST(RereadColumnCells, WordsStayOutsideAColumnOrWhereTheCropsDecideNone) {
  const Image img = white(900, 700);
  // Two dates read whole over the garbled one make no column.
  const std::vector<OcrWord> two = register_rows(
      {{"17/05/2018", "Α1"}, {"03/01/2018", "Α2"}, {"Τ4/Π2ΡΟΙ8", "Α3"}});
  FakeCropReader few;
  EXPECT_EQ(reread_column_cells(img, two, few.reader()), two);
  EXPECT_EQ(few.calls, 0u);
  // A garbled date beside the column, or far below its last date.
  std::vector<OcrWord> apart = register_rows(
      {{"17/05/2018", "Α1"}, {"03/01/2018", "Α2"}, {"14/02/2018", "Α3"}});
  apart.push_back(W("Τ4/Π2ΡΟΙ8", 650, 140, 110, 20, {1, 1, 2}));
  apart.push_back(W("14/0/2018", 300, 300, 110, 20, {1, 1, 9}));
  FakeCropReader aside;
  EXPECT_EQ(reread_column_cells(img, apart, aside.reader()), apart);
  EXPECT_EQ(aside.calls, 0u);
  // The crops read a number whose check fails: the word stays as read.
  const std::vector<OcrWord> words = register_rows({{"17/05/2018", "17051876179"},
                                                    {"03/01/2018", "03011807751"},
                                                    {"14/02/2018", "206ΙΒΟΣΤΑΟ"},
                                                    {"02/08/2018", "02081862704"}});
  FakeCropReader failing;
  failing.readings = {{"27061895738"}, {"2706189573"}};
  EXPECT_EQ(reread_column_cells(img, words, failing.reader()), words);
  EXPECT_EQ(failing.calls, 2u);
}

TEST(CutDate, ADateInFiguresWithFiguresLost) {
  const std::pair<const char*, bool> cases[] = {
      {"1/12/202", true},     {"0/09/025", true},    {"11.12.202", true},   {"|1/12/202]", true},
      // A date whole, too few figures, no year's separator, separators
      // that differ, a day of three figures, a letter among the figures.
      {"01/12/2025", false},  {"1/2/3", false},      {"12/2025", false},    {"1/12-2025", false},
      {"123/12/202", false},  {"1/12/2O2", false},   {"", false},
  };
  for (const auto& [word, cut] : cases) {
    EXPECT_EQ(cut_date(u32(word)), cut) << word;
  }
}

// A bill's particulars: small capital labels, each with its date under it;
// the label over the second row's date is `label` (in Latin letters as the
// reading gives them), its date `cut`.
std::vector<OcrWord> particulars(const std::string& label, const std::string& cut = "1/12/202") {
  return {
      W("HM.", 100, 100, 30, 14, {1, 1, 1}),      W("ΕΚΔΟΣΗΣ", 140, 100, 80, 14, {1, 1, 1}),
      W("ΠΕΡΙΟΔΟΣ", 400, 100, 90, 14, {1, 1, 1}), W("ΑΠΟ", 500, 100, 40, 14, {1, 1, 1}),
      W("09/12/2025", 100, 120, 150, 20, {1, 1, 2}), W("02/09/2025", 400, 120, 150, 20, {1, 1, 2}),
      W(label, 100, 170, 90, 14, {1, 1, 3}),      W("EQE", 200, 170, 40, 14, {1, 1, 3}),
      W(cut, 118, 190, 117, 20, {1, 1, 4}),
  };
}

TEST(RereadCutDatesUnderLabels, ACutDateUnderADateLabelTakesTheCropsDate) {
  const Image img = white(900, 600);
  const std::vector<OcrWord> words = particulars("ΠΕΡΊΟΔΟΣ");
  FakeCropReader fake;
  fake.readings = {{"01/12/2025"}, {"01/12/2025"}};
  const std::vector<OcrWord> out = reread_cut_dates_under_labels(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  // The box reaches to the left edge of the crop's word that read the date
  // (10 pixels into the crop, which opens a margin of half the word's
  // height left of the label's edge at 100).
  OcrWord expected = words[8];
  expected.text = "01/12/2025";
  expected.left = 88;
  expected.width = 118 + 117 - 88;
  EXPECT_EQ(out[8], expected);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(out[i], words[i]);
}

TEST(RereadCutDatesUnderLabels, WordsStayWithoutADateLabelOrWhereTheCropsDecideNoSuchDate) {
  const Image img = white(900, 600);
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::vector<fixtures::CropWord>> readings;
    std::size_t calls;
  };
  std::vector<OcrWord> far = particulars("ΠΕΡΊΟΔΟΣ");
  far[8].top += 60;  // the label three heights above the word
  std::vector<OcrWord> no_whole = particulars("ΠΕΡΊΟΔΟΣ");
  no_whole[5].text = "02/09/202";
  no_whole[4].text = "09/12/202";
  const Case cases[] = {
      {"a label no date read whole has", particulars("ΑΡΙΘΜΟΣ"), {{"01/12/2025"}, {"01/12/2025"}}, 0},
      {"no label right above", far, {{"01/12/2025"}, {"01/12/2025"}}, 0},
      {"no date read whole", no_whole, {{"01/12/2025"}, {"01/12/2025"}}, 0},
      {"the crops read other figures", particulars("ΠΕΡΊΟΔΟΣ"), {{"02/09/2025"}, {"02/09/2025"}}, 2},
      {"the crops read two dates", particulars("ΠΕΡΊΟΔΟΣ"), {{"01/12/2025"}, {"11/12/2025"}}, 2},
      {"the crops read it cut again", particulars("ΠΕΡΊΟΔΟΣ"), {{"1/12/202"}, {"1/12/202"}}, 2},
  };
  for (const Case& c : cases) {
    FakeCropReader fake;
    fake.readings = c.readings;
    EXPECT_EQ(reread_cut_dates_under_labels(img, c.words, fake.reader()), c.words) << c.what;
    EXPECT_EQ(fake.calls, c.calls) << c.what;
  }
}

}  // namespace
}  // namespace quorvel::column_cells
