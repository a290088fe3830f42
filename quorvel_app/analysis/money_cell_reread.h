// Money cells read again on a crop. On a scanned page the page read may
// garble a cell of a money column ("e2227" for "1.822,27 €", letters for
// "213,51 €", the cell's figures set on a line of their own beside the
// row), and then no rule reads an amount there although the column around
// it is known. Each such cell is cut out of the page, read on its own in
// the cell recovery's local views, and where the crop reads a well-formed
// amount the cell's page words give way to the crop's words, on the row's
// own line, so that the money rules read the cell as they read its
// neighbours.
//
// Only cells of the money columns the page's own read gives
// (structured_ocr_recovery::regions) are looked at, and of those only the
// ones whose page reading is not a well-formed amount of the column's rows;
// a page without such a cell is not read again.
//
// Boxes are pixels of the OCRed page image, origin top-left, right and
// bottom exclusive.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/image.h"
#include "money/structured_ocr_recovery.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/ocr_records.h"

namespace quorvel::money_cell_reread {

// At most this many cells are read again on one page.
inline constexpr std::size_t MAX_CELL_REREADS = 24;

// One cell of a money column as the page read it: the positions of its
// words in the page's word list (left to right) and whether that reading
// is a sound amount of the column: figures printed as an amount (a sign at
// most, thousands' dots, a decimal comma and two decimals) with at most a
// currency sign and table rules around them, all on one line, in one of
// the rows the column was found by.
struct PageCell {
  std::vector<std::size_t> words;
  CellBox box{};  // the envelope of its words
  bool sound = false;
};

// `text` with the currency signs and the table rules that OCR reads beside
// a cell ("|", "]", a closing bracket that opens nowhere, a trailing colon)
// taken out, when what is left is figures printed as an amount; none
// otherwise.
std::optional<std::u32string> amount_figures(std::u32string_view text);

// The cells of `region` as the page read them: the words (none that the
// cell recovery added) whose centre lies in the region's rows and that lie
// mostly inside its columns, grouped into rows by their vertical centres.
// Specks and rules make a cell too: a cell's figures may come back as
// nothing else ("ος" for "203,11 €").
std::vector<PageCell> page_cells(const std::vector<OcrWord>& words,
                                 const structured_ocr_recovery::RecoveryRegion& region);

// The cells of `region`'s column where a grid of rules draws it: each row
// between two thin horizontal rules (of any grey a scan leaves at least 24
// levels under the paper, dark over nearly the column's width) that stand
// one to 4 row heights apart, in an unbroken run of such rows that holds
// three of the column's read rows or more, from the region's top down to
// where the rules stop; each cell inside its rules (the upright ones that
// run through the row too), in page pixels, top to bottom. A column's
// region ends at its figures, and its currency sign may stand past that
// edge: a cell reaches out as far as the upright rules that open and close
// it within a currency sign's reach (1.5 row heights) of the region's
// edges, or to the region's edge where no rule stands there. Empty when the column is
// drawn without rules.
std::vector<CellBox> ruled_cells(const Image& image,
                                 const structured_ocr_recovery::RecoveryRegion& region);

// A crop reading of a cell accepted as its amount: the words read, in page
// pixels, and the figures they spell.
struct CellAmount {
  std::vector<structured_ocr_recovery::CellWordPart> parts;
  std::u32string figures;
};

// Reads `cell` (whole pixels inside the image) on its crop in the cell
// recovery's views (structured_ocr_recovery::Variants, each enlarged by
// crop_scale and read as one line): the grey view, then the thresholded
// one, then the channel view when the two disagree. The reading is
// accepted when two views read the same figures printed as an amount
// (amount_figures), every word inside the cell, the figures' words read
// with a confidence of at least 40 in both and 80 in one, or when one view
// reads them with a confidence of 85 or more and no view reads other
// figures as an amount at 80 or more, or when `page_figures` (the page's
// own reading of the cell's figures) is given and one view reads them at
// 80 or more, no view reading other figures at 80 or more. Failing all
// that, where the thresholded view alone reads an amount, the grey view is
// read once more with its contrast steepened (the middle three fifths of
// the span between its darkest level and its median stretched over the
// whole range: a blurred scan's soft glyph edges run figures together into
// letters), and the reading is accepted where it and the thresholded one
// agree as two views do above. Polls cancellation between reads.
std::optional<CellAmount> read_cell_amount(const Image& image, const CellBox& cell,
                                           const structured_ocr_recovery::Recognizer& recognize,
                                           std::optional<CellAmount>* unanimous = nullptr,
                                           const std::optional<std::u32string>& page_figures = {});

// The statistics of one call: cells read again, and cells mended (by a
// crop's reading or by joining their row).
struct RereadStatistics {
  std::size_t reads = 0;
  std::size_t mended = 0;
};

struct RereadOptions {
  structured_ocr_recovery::Recognizer recognize;  // none: the engine, as read_crop_words
  RereadStatistics* statistics = nullptr;
};

// `words` with the unsound cells of `regions` (page_cells) mended. A cell
// whose words read an amount and are only set over two lines or more is not
// read again: its words join the line of the row's other cells. Any other
// unsound cell is read on its crop (the band of ink that
// structured_ocr_recovery::missing_cells finds there once the cell's words
// are set aside, reaching right as far as the cell's words do, by a
// currency sign's width at most), and where the crop reads an amount
// (read_cell_amount) the cell's words go (but for a word of letters, three
// or more and no figure, that stands beside the crop's words, not under
// them: a description run on into the column) and the crop's words take
// their place, stretched over the glyph ink of the cell's one text run
// (structured_ocr_recovery::ink_boxes) where it has one. Words that join a
// row go on the line of the row's other cells (the line of a cell word that
// holds a word outside the cell at the cell's height, else the line of the
// nearest such word) after its words left of them. The cells of a ruled
// column (ruled_cells) are read by their rules instead: a cell whose words
// are not a sound amount on one line clear of its rules (a tall word that
// took in a rule or the next row, figures read beside a rule) is read on its
// crop inside the rules, what is left of them in it painted over, when the
// crop holds glyph ink; a crop reading of an amount takes the place of the
// cell's words, a word over two cells going with the first read. At most
// MAX_CELL_REREADS cells are read; visual and pending cells and the turn are
// carried over.
OcrEvidence reread_money_cells(const Image& image, const OcrEvidence& words,
                               const std::vector<structured_ocr_recovery::RecoveryRegion>& regions,
                               const RereadOptions& options = {});

// The amounts after a money label and a dotted leader that the page read
// garbled. A scan's dots blur into the figures after them, and the page
// read gives a row of dots and an amount as letters and broken figures
// ("Υπόλοιπο έναρξης ον κα ο Ι 811.96" for "Υπόλοιπο έναρξης ......
// 1.811,96"). A line is looked at where its last word (or the one before a
// currency sign that ends it) holds three figures or more, and the words
// before it open with a financial label (money::label), at the line's
// start or after a gap of two heights (the page's other column read on
// the same line); a label run into the next word ("Σύνολοπιστώσεων")
// counts, and is cut into its two words. The figure's ink is found on the
// page: from the line's right end leftwards, the columns with ink in the
// upper half of the label's height (the figures' bodies; a leader's dots
// sit on the baseline) up to a gap wider than that height; the span
// between it and the label's last ink must be two and a half heights wide
// or more and hold ink only low on the line, as dots do. Where the words
// over the figure read no amount as printed, the figure's ink is read on
// its crop (read_cell_amount, at most MAX_CELL_REREADS a page), and where
// that reads an amount the words over it give way to the crop's words;
// the words over the span then become one word of full stops over it, as
// they do too where the figure reads well but the dots were read as
// letters. A line whose words after the line's start or a column's gap
// read no financial label is looked at in the same way from its last such
// opening: where a leader and a figure follow, the words left of the leader
// (a label a scan's leader garbled) are read again as one line on the crop
// of their ink (`read_label`, counted with the figures' reads), and a
// reading that is a financial label takes their place, the line then read
// as above; else the line stays. Everything else stays as it is.
using LabelReader = std::function<std::vector<TsvRow>(const Image& crop)>;
// The engine in the page's languages, single-line mode, at the render's
// resolution.
std::vector<TsvRow> read_label_line(const Image& crop);
std::vector<OcrWord> reread_leader_amounts(const Image& image, const std::vector<OcrWord>& words,
                                           const structured_ocr_recovery::Recognizer& recognize = {},
                                           const LabelReader& read_label = read_label_line);

}  // namespace quorvel::money_cell_reread
