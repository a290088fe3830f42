// Cells of a column of amounts that a scan's page reading garbles among
// cells it reads whole.
//
// A report generator sets each amount of a tax assessment in a bordered box
// of its own at the right, one under another. The page reading now and then
// takes a box's rules into one cell's figures and gives the cell as several
// words of letters, figures and strokes ("στά . 284, 55 ]" for 3.284,55)
// while the cells above and below it read whole. No money rule takes such
// words. Read again on its crop, as it stands and enlarged twice, the cell
// reads as printed.
//
// Boxes are pixels of the OCRed page image, origin top-left.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/ocr_records.h"

namespace quorvel::amount_cells {

// At most this many cells of one page are read again as amount cells.
inline constexpr std::size_t MOST_AMOUNT_CELL_REREADS = 12;

// Whether `word` reads whole as an amount with cents, a sign before it
// allowed and the marks of a cell's rule at its edges left out ("777,00",
// "-2.380,14", "|3.284,55]"): thousands grouped by full stops, a decimal
// comma and two figures.
bool whole_amount(std::u32string_view word);

// Whether the words `texts` of one line, run together, read as a garbled
// amount cell: three figures at least, no word an amount read whole, and a
// character that no amount holds (a letter, a bracket) among them; figures
// split at a separator alone ("3.741", ",72") or with a "€" glued to them
// ("380,00€") are no garbled cell.
bool garbled_amount_run(const std::vector<std::u32string>& texts);

// The one amount that the crop readings of a garbled cell decide (each
// reading the words of one crop): the amounts with cents that the crops'
// words read whole, a speck read as a mark before them left out ("~3.284,55"),
// those whose figures hold the figures of the page's reading `page` in
// their order; a sign kept where every reading of the amount has one. None
// when they disagree or decide nothing.
std::optional<std::u32string> amount_of_readings(std::u32string_view page,
                                                 const std::vector<std::vector<std::u32string>>& crops);

// `words` with the garbled cells of the columns of amounts read again on
// their crops, as they stand and enlarged twice, up to
// MOST_AMOUNT_CELL_REREADS of them in page order. A column is three amounts
// at least read whole (whole_amount) whose right edges lie within half
// their height of one another. A garbled cell is the run of a line's words
// that reach into the column's span, from the left of its widest amount to
// one height past its right edge, with the flat strokes right before them
// (words no taller than a quarter of the column's cell height: a box's
// rule read as letters), the run's last word ending within one
// height of the column's right edge, within three heights above the
// column's first amount or below its last, the run a garbled amount
// (garbled_amount_run). Where the readings decide one amount
// (amount_of_readings) on the crop across the run, over the rows of its
// words that hold figures,
// the run becomes one word that reads it, over all the run's boxes, on the
// first word's line; every other word is left as it is.
std::vector<OcrWord> reread_amount_cells(const Image& image, std::vector<OcrWord> words,
                                         const CropReader& read = read_line_crop);

// A two-column table of covers or charges: each row a label of letters at
// the left and its amount at the right, a rule under every row. The page
// reading takes the rule under a cell's figures into them and reads the
// cell as figures run together, the euro sign read as a figure ("2500006."
// for "2.500,00 €") or the first figure as a letter ("η 80.000.006."),
// while the table may hold too few cells read whole to make a column of
// amounts for reread_amount_cells.
//
// A row is the words of a line, flat strokes left out (no taller than a
// quarter of the median height of the line's words: a rule read as
// letters), cut at their widest blank, which is two such heights at least:
// the label before it, three letters at least, and the cell after it
// (word indices, left to right). A cell is sound when it reads an amount
// with cents (whole_amount), a euro sign after it, as a word or glued,
// allowed; it is garbled when it holds three figures or more, none of its
// words such an amount. A garbled row belongs to a table when, with it,
// the rows whose labels start within one height of its label and whose
// cells end within one height of its cell (the engine now and then boxes
// a euro sign short) stand one under another at a steady pitch, no step
// more than half as long again as the shortest nor longer than four
// heights, two of them sound at least.
struct LabelRow {
  std::vector<std::size_t> label;
  std::vector<std::size_t> cell;
};

// The row of the words `line` (indices into `words`), or none.
std::optional<LabelRow> label_row(const std::vector<OcrWord>& words,
                                  const std::vector<std::size_t>& line);

// The amount that the crop readings of a garbled row's cell decide: every
// reading holds exactly one amount with cents (a speck before it and a
// euro sign glued after it left out), the same in all; and the page's
// reading `page` holds that amount's figures in their order, one of them at
// most left out or read as something else, and one figure more at most
// (the euro sign read as a figure adds one, a figure read as a letter
// drops one). None otherwise.
std::optional<std::u32string> row_amount_of_readings(
    std::u32string_view page, const std::vector<std::vector<std::u32string>>& crops);

// `words` with the garbled cells of two-column tables of covers or charges
// (see LabelRow) read again on their crops, as they stand and enlarged
// twice, up to MOST_AMOUNT_CELL_REREADS of them in page order: where the
// readings decide one amount (row_amount_of_readings) the cell's words
// become one word that reads it, over their boxes, on the first one's line.
// Every other word stays as it is.
std::vector<OcrWord> reread_label_row_amounts(const Image& image, std::vector<OcrWord> words,
                                              const CropReader& read = read_line_crop);

// A charges table sets each amount of its money column with its "€" after it
// ("8,25 €", "4,71€"), one row under another. On a shaded row the page
// reading now and then loses an amount's decimal comma and reads its sign
// as a letter ("960ε" for 9,60 €), which no money rule takes. Read again on
// its crop, the cell reads as printed.

// The figures of `word` when it reads as an amount whose decimal comma was
// lost before a "€" read in letters: three figures at least and nothing but
// figures before an epsilon, an epsilon and an iota or a bar, or a Latin
// "e" ("960ε", "1245ει", "960e" give the figures); none for any other word
// ("9,60ε", "960", "12εκ").
std::optional<std::u32string> figures_before_euro_letters(std::u32string_view word);

// `words` with the cells of a money column whose comma was lost before a
// "€" read in letters (figures_before_euro_letters) read again on their
// crops, as they stand and enlarged twice, up to MOST_AMOUNT_CELL_REREADS of
// them in page order. The column is three rows at least whose amounts with
// cents (whole_amount) carry a "€" glued to them or as the next word of
// their line, the signs' right edges within half their height of one
// another; the cell's right edge lies within one height of the signs', no
// more than three heights above the column's first row or below its last.
// A cell printed large, its box one and a half times the page's ordinary
// word height (ordinary_height) or taller, is read again outside any column
// too: a bill's sum due set large in its head box ("5961ε" for 59,61 €).
// Where the crop readings decide one amount whose figures are the cell's
// (amount_of_readings), the word keeps its box and reads that amount with
// the letters of its sign after it ("9,60ε"); every other word is left as
// it is.
std::vector<OcrWord> reread_lost_comma_cells(const Image& image, std::vector<OcrWord> words,
                                             const CropReader& read = read_line_crop);

}  // namespace quorvel::amount_cells
