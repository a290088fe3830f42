// Dates whose month, or the first figure of whose day, OCR reads in the
// letters of another script that look like the Greek ones.
#pragma once

#include <cstddef>
#include <optional>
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

// The date "DD/MM/YYYY" that one word of a date column reads where OCR took
// some of its figures for the letters they look like ("TaO22018",
// "1S/O3/2O18"), lost its slashes ("27062018") or read them as sevens
// ("T970472018" for 19/04/2018): eight places of figures in a row, or a
// day and a month of one or two places and a year of four, a separator
// after the day and after the month (a slash, full stop or hyphen, of one
// kind in the word, or a 7 as OCR reads a slash; a day or month of one
// place beside a slash, full stop or hyphen). A figure's place holds a
// figure or a letter that looks like one (O for 0, I or T for 1, a for 4,
// S for 5, B for 8 ...); a letter that looks like two figures (T for 1 or
// 7) is read each way. The word is a date only when all its ways of being
// read give exactly one day of the calendar in 1900-2099, four at least of
// its places read as figures by OCR. A word that DATE_RE takes as it
// stands, and one that reads no date or more than one, give none. Only a
// column of dates proves that the word is one: the caller holds that proof.
std::optional<std::u32string> look_alike_figure_date(std::u32string_view word);

}  // namespace quorvel
