#include "detectors/look_alike_dates.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

// A month that OCR reads in Latin or Cyrillic look-alikes of its Greek
// letters, between a day and a year, is a date, listed with the month in
// Greek letters; a word that reads as no month, or a month in Greek letters
// (DATE_RE's), is none.
TEST(LookAlikeMonthDates, ReadTheMonthAndTheDay) {
  struct Case {
    std::string text;
    std::string date;   // as listed; empty: no date
    std::size_t start;  // in code points
  };
  const Case cases[] = {
      {"Πάτρα, 5 lav 2026", "5 Ιαν 2026", 7},
      {"5 Ιαv 2026", "5 Ιαν 2026", 0},
      {"στις 3 ФеВ 2024", "3 Φεβ 2024", 5},
      {"από 14 Anp 2025 έως", "14 Απρ 2025", 4},
      {"1 Maï 2020", "1 Μαϊ 2020", 0},
      {"30 Iouv. 2026", "30 Ιουν. 2026", 0},
      {"30 Iouλ 2026", "30 Ιουλ 2026", 0},
      {"15 Avy 2023", "15 Αυγ 2023", 0},
      {"2 Σεπ 2025", "", 0},  // Greek letters: DATE_RE's
      {"9 Okt 2025", "9 Οκτ 2025", 0},
      {"12 NoE 2025", "12 Νοε 2025", 0},
      {"12 Δek 2025", "12 Δεκ 2025", 0},
      {"14ης Okτωβρίου 2025", "14ης Οκτωβρίου 2025", 0},
      {"5 Iavouapiou 2026", "5 Ιανουαρίου 2026", 0},
      // A day whose first figure 1 reads as a letter I, before a month in
      // Greek letters or in look-alikes.
      {"της Ί4ης Οκτωβρίου 2025", "14ης Οκτωβρίου 2025", 4},
      {"Ι2 Nοε 2025", "12 Νοε 2025", 0},
      {"l5 Μαρτίου 2024", "15 Μαρτίου 2024", 0},
      {"Ί4ης Ιουλ 20", "", 0},
      {"ΑΊ4 Μαρτίου 2024", "", 0},
      // A month whose μ reads as the micro sign, and an ordinal ending read
      // in Latin look-alikes ("1n" for 1η), before a month in Greek letters.
      {"από 3 Σεπτε\u00B5βρίου 2024", "3 Σεπτεμβρίου 2024", 4},
      {"την 1η Δεκε\u00B5βρίου 2023", "1η Δεκεμβρίου 2023", 4},
      {"Από την 1n Σεπτεμβρίου 2024", "1η Σεπτεμβρίου 2024", 8},
      {"1n Σεπτε\u00B5βρίου 2024", "1η Σεπτεμβρίου 2024", 0},
      {"την 2ns Μαΐου 2024", "2ης Μαΐου 2024", 4},
      {"την 2nc Μαΐου 2024", "2ης Μαΐου 2024", 4},
      {"τον 3os Ιουνίου 2024", "3ος Ιουνίου 2024", 4},
      {"της 4ou Ιουνίου 2024", "4ου Ιουνίου 2024", 4},
      {"1n Σεπτεμβρ 2024", "", 0},
      {"1x Σεπτεμβρίου 2024", "", 0},
      // Words that read as no month.
      {"5 lab 2026", "", 0},
      {"5 Oct 2025", "", 0},
      {"5 Nov 2025", "", 0},
      // No day, no year, a cell's edge, or a longer run of figures.
      {"lav 2026", "", 0},
      {"5 lav 26", "", 0},
      {"5\tlav 2026", "", 0},
      {"45 lav 2026", "", 0},
      {"5 lav 20261", "", 0},
  };
  for (const Case& c : cases) {
    const std::vector<LookAlikeMonthDate> found = look_alike_month_dates(u32(c.text));
    if (c.date.empty()) {
      EXPECT_TRUE(found.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(found.size(), 1u) << c.text;
    EXPECT_EQ(text::to_utf8(found[0].text), c.date) << c.text;
    EXPECT_EQ(found[0].start, c.start) << c.text;
    EXPECT_EQ(found[0].end, u32(c.text).size() - (c.text.ends_with("έως") ? 4 : 0)) << c.text;
  }
}

// A word of a date column whose figures OCR read as letters that look like
// them, or whose slashes it lost, reads its date only where one reading of
// its letters is a day of the calendar.
TEST(LookAlikeFigureDates, ReadOnlyTheOneCalendarDay) {
  struct Case {
    std::string word;
    std::string date;  // empty: no date
  };
  const Case cases[] = {
      {"TaO22018", "14/02/2018"},    // T: 1 or 7, but no day 74
      {"27062018", "27/06/2018"},    // the slashes lost
      {"1S/O3/2O18", "15/03/2018"},  // letters between the slashes
      {"I7.O5.2018", "17/05/2018"},
      {"T970472018", "19/04/2018"},  // slashes read as sevens
      {"1170672018", "11/06/2018"},
      {"O7/472018", "07/04/2018"},  // a month of one place
      {"2706/2018", ""},            // a 7 after one place: the day's figure
      {"1774772018", ""},           // a month of one place between sevens
      {"0T062018", ""},             // 01/06 or 07/06: two days
      {"17/05/2018", ""},           // DATE_RE's as it stands
      {"32012018", ""},             // no such day
      {"29022019", ""},             // not a leap year
      {"29022020", "29/02/2020"},
      {"TOSSOOIB", ""},            // too few figures read as figures
      {"2706201", ""},             // seven places
      {"27/06-2018", ""},          // two kinds of separator
      {"27x62018", ""},            // a letter like no figure
      {"O1T22018", "01/12/2018"},  // no month 72
  };
  for (const Case& c : cases) {
    const std::optional<std::u32string> date = look_alike_figure_date(u32(c.word));
    if (c.date.empty()) {
      EXPECT_FALSE(date.has_value()) << c.word << " read " << text::to_utf8(date.value_or(U""));
    } else {
      ASSERT_TRUE(date.has_value()) << c.word;
      EXPECT_EQ(text::to_utf8(*date), c.date) << c.word;
    }
  }
}

}  // namespace
}  // namespace quorvel
