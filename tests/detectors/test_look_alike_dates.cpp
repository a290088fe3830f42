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

}  // namespace
}  // namespace quorvel
