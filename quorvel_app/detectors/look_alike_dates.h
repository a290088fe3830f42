// Dates whose month, or the first figure of whose day, OCR reads in the
// letters of another script that look like the Greek ones.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// A date of a day, a Greek month and a year whose month OCR reads with
// Latin or Cyrillic look-alikes of its letters ("5 lav 2026" for
// «5 Ιαν 2026», "12 NoE 2025", "3 ФеВ 2024"), whole or short, or whose day's
// first figure 1 it reads as a letter I ("Ί4ης Οκτωβρίου 2025"): where it
// lies in the text ([start, end), offsets of the text) and the date with
// its day in figures and its month in Greek letters, as the look-alikes
// stand for them. A date in figures and Greek letters is DATE_RE's, not
// listed here.
struct LookAlikeMonthDate {
  std::size_t start = 0;
  std::size_t end = 0;
  std::u32string text;
};
std::vector<LookAlikeMonthDate> look_alike_month_dates(std::u32string_view text);

}  // namespace quorvel
