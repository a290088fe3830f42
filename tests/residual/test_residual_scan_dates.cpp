// Dates written year first read on an OCR page of the copy: a whole date of
// the calendar in one word, with the marks of running text around it, is an
// alert; a date that is none of the calendar, a year and month alone, a
// day-first date, a reading of the paint and a date a hit already holds
// give nothing. So is a day, a month's Greek name read in Latin look-alikes
// and a year on one line ("5 lav 2026"); a month read in Greek letters, a
// word that reads as no month, a day or year out of range, three words on
// two lines, a reading of the paint and a month a hit already covers give
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using residual_scan::iso_date_hits;
using residual_scan::latin_month_date_hits;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;

std::vector<OcrWord> line_with(const std::string& date) {
  return {fixtures::ocr_word("Ημερομηνία", 40, 100, 60, 10, {1, 1, 1}),
          fixtures::ocr_word("γέννησης:", 104, 100, 50, 10, {1, 1, 1}),
          fixtures::ocr_word(date, 160, 100, 56, 10, {1, 1, 1})};
}

TEST(YearFirstDates, AWholeCalendarDateInOneWordIsAnAlert) {
  const struct {
    const char* word;
    const char* found;  // null: no hit
  } cases[] = {
      {"1979-02-23", "1979-02-23"},
      {"2016-05-02,", "2016-05-02"},
      {"(2000-02-29)", "2000-02-29"},
      {"2024–12–31.", "2024–12–31"},
      {"1979-02-30", nullptr},
      {"1900-02-29", nullptr},
      {"2025-13-01", nullptr},
      {"1879-02-23", nullptr},
      {"2025-10", nullptr},
      {"23-02-1979", nullptr},
      {"1979-02-231", nullptr},
      {"ΑΡ1979-02-23", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const std::vector<ResidualFinding> hits = iso_date_hits(line_with(c.word), 0, kDpi, {}, {});
    if (c.found == nullptr) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].text, c.found);
    EXPECT_EQ(hits[0].label, "DATE");
    EXPECT_EQ(hits[0].evidence, "year_first_date");
    EXPECT_EQ(hits[0].extraction, Extraction::OCR);
    EXPECT_FALSE(hits[0].known_only);
    ASSERT_EQ(hits[0].bbox_parts.size(), 1u);
    EXPECT_EQ(hits[0].bbox_parts[0], (BBox{160, 100, 216, 110}));
  }
}

TEST(YearFirstDates, NoneOverProvedPaintNorWhereAHitHoldsIt) {
  const std::vector<OcrWord> words = line_with("1979-02-23");
  // Proved paint under half of the word or more: a reading of the paint.
  EXPECT_TRUE(iso_date_hits(words, 0, kDpi, std::vector{Box{158, 98, 200, 112}}, {}).empty());
  // Under less than half of it, the date stands.
  EXPECT_EQ(iso_date_hits(words, 0, kDpi, std::vector{Box{200, 98, 220, 112}}, {}).size(), 1u);
  ResidualFinding given;
  given.page_number = 0;
  given.text = "23/02/1979 1979-02-23";
  given.label = "BIRTH_DATE";
  given.bbox_parts = {BBox{150, 100, 220, 110}};
  EXPECT_TRUE(iso_date_hits(words, 0, kDpi, {}, std::vector{given}).empty());
  // A hit of another page, or of other figures there, stands for nothing.
  given.page_number = 1;
  EXPECT_EQ(iso_date_hits(words, 0, kDpi, {}, std::vector{given}).size(), 1u);
  given.page_number = 0;
  given.text = "2016-05-02";
  EXPECT_EQ(iso_date_hits(words, 0, kDpi, {}, std::vector{given}).size(), 1u);
}

// "Πάτρα, DAY MONTH YEAR" at the right of a line.
std::vector<OcrWord> dated_line(const std::string& day, const std::string& month,
                                const std::string& year) {
  return {fixtures::ocr_word("Πάτρα,", 300, 60, 40, 10, {1, 1, 1}),
          fixtures::ocr_word(day, 344, 60, 10, 10, {1, 1, 1}),
          fixtures::ocr_word(month, 358, 60, 24, 10, {1, 1, 1}),
          fixtures::ocr_word(year, 386, 60, 30, 10, {1, 1, 1})};
}

TEST(LatinMonthDates, AMonthReadInLatinLookAlikesBetweenDayAndYearIsAnAlert) {
  const struct {
    const char* day;
    const char* month;
    const char* year;
    const char* found;  // null: no hit
  } cases[] = {
      {"5", "lav", "2026", "5 lav 2026"},
      {"12", "Noe", "2025.", "12 Noe 2025"},
      {"03", "Okt.", "2025", "03 Okt 2025"},
      {"1", "Iouv", "2024,", "1 Iouv 2024"},
      {"30", "Mαΐ", "2025", "30 Mαΐ 2025"},
      {"7", "NOEMBPIOY", "2025", "7 NOEMBPIOY 2025"},
      {"14", "Aekeufpiou", "2025", nullptr},  // Δ read as A: no month's start
      {"5", "Ιαν", "2026", nullptr},          // Greek letters: the date rules read it
      {"5", "lot", "2026", nullptr},
      {"5", "la", "2026", nullptr},
      {"32", "lav", "2026", nullptr},
      {"0", "lav", "2026", nullptr},
      {"5", "lav", "1850", nullptr},
      {"5", "lav", "20261", nullptr},
      {"5a", "lav", "2026", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.day) + " " + c.month + " " + c.year);
    const std::vector<ResidualFinding> hits =
        latin_month_date_hits(dated_line(c.day, c.month, c.year), 0, kDpi, {}, {});
    if (c.found == nullptr) {
      EXPECT_TRUE(hits.empty());
      continue;
    }
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].text, c.found);
    EXPECT_EQ(hits[0].label, "DATE");
    EXPECT_EQ(hits[0].evidence, "latin_month_date");
    EXPECT_EQ(hits[0].extraction, Extraction::OCR);
    EXPECT_FALSE(hits[0].known_only);
    ASSERT_EQ(hits[0].bbox_parts.size(), 1u);
    EXPECT_EQ(hits[0].bbox_parts[0], (BBox{344, 60, 416, 70}));
  }
}

TEST(LatinMonthDates, NoneOverTwoLinesOverPaintNorWhereAHitCoversTheMonth) {
  std::vector<OcrWord> words = dated_line("5", "lav", "2026");
  // The year on the next line.
  words[3] = fixtures::ocr_word("2026", 40, 74, 30, 10, {1, 1, 2});
  EXPECT_TRUE(latin_month_date_hits(words, 0, kDpi, {}, {}).empty());
  words = dated_line("5", "lav", "2026");
  // Proved paint under half of a word or more: a reading of the paint.
  for (const Box& paint : {Box{342, 58, 356, 72}, Box{356, 58, 384, 72}, Box{384, 58, 420, 72}}) {
    EXPECT_TRUE(latin_month_date_hits(words, 0, kDpi, std::vector{paint}, {}).empty());
  }
  // Paint beside the date leaves it standing.
  EXPECT_EQ(latin_month_date_hits(words, 0, kDpi, std::vector{Box{298, 58, 342, 72}}, {}).size(),
            1u);
  ResidualFinding given;
  given.page_number = 0;
  given.text = "5 Ιαν 2026";
  given.label = "DATE";
  given.bbox_parts = {BBox{350, 60, 390, 70}};
  EXPECT_TRUE(latin_month_date_hits(words, 0, kDpi, {}, std::vector{given}).empty());
  // A hit of another page, or one beside the month, stands for nothing.
  given.page_number = 1;
  EXPECT_EQ(latin_month_date_hits(words, 0, kDpi, {}, std::vector{given}).size(), 1u);
  given.page_number = 0;
  given.bbox_parts = {BBox{300, 60, 340, 70}};
  EXPECT_EQ(latin_month_date_hits(words, 0, kDpi, {}, std::vector{given}).size(), 1u);
}

}  // namespace
}  // namespace quorvel
