// Table column fields on OCR pages: the words of one page OCR as tokens of
// the table resolution, and its findings with their pixel geometry.
#pragma once

#include <vector>

#include "ocr/pdf_ocr_pipeline.h"
#include "records/detector.h"

namespace quorvel::table_fields {

// The margin around every cell line box of an OCR table finding, in pixels.
inline constexpr int OCR_CELL_PADDING = 5;

// One OCR finding per table cell of the words, in the order of the table
// resolution: its box the envelope of the cell's line boxes widened by
// OCR_CELL_PADDING (left and top clamped at 0), its box parts those widened
// line boxes when the cell has two or more lines, and one content box per
// line, the extent of the line's words themselves. The finding inside
// carries no geometry of its own. Every word read glued across a column's
// left edge is first cut there (a spreadsheet's cell text running into the
// cell beside it, "Τύρναβος" read into the surname after it): where the
// word has one box per character and the box of a capital after a letter,
// two characters or more from either end, opens within a quarter of the
// word's height of where two words of other lines open a cell with a
// letter (a cell's edge before them, word_separator), their middles within
// four of its heights of its own, the word is two words there
// (glued_word_part), the second opening a cell (OcrWord::edge_before), the
// first its glued part (OcrWord::glued_label): the paint of every finding
// below that begins on the second takes in the first (cover_glued_labels),
// as a text page's paint covers the word the text layer glued to it.
// Every word becomes a token (its line key as row, block and paragraph as
// block, the engine's box of each character where it gave one per
// character); no word is skipped.
// After them, the tax and social security numbers of columns that no header
// read stands over (a scan's shaded heading cells read garbled): words of 9
// or 11 digits valid by their check digits as AFM or AMKA, whose switch is
// on, without the rule marks or brackets at their edges ("|", ")", or a
// rule's stroke read as a first "Ι"), three at least of one kind under one another (overlapping
// over half the narrower's width), each within three of its height of the
// one above or past up to six lines of the page between them, each line
// within three of that height of the one before and the value after (the
// rows of figures beside a cell merged down over them; a value read in two
// pieces of figures on one line, a blank narrower than half their height
// between them, is one word boxed by
// both); each is boxed by its word widened by OCR_CELL_PADDING, its
// context "table_column:" and the kind, and a value the header reading
// already lists is not listed again.
// Then, with the date switch on, the dates of a column of dates that OCR
// read with letters for figures, without their slashes or with them read as
// sevens ("TaO22018", "27062018", see look_alike_figure_date): three dates
// at least read as DATE_RE takes them (rule marks at the edges left out) and
// those misread ones under one another (overlapping over half the
// narrower's width), each within three of its height of the one above, a
// cell read damaged past reading (seven to ten characters, three figures
// and a slash or figures for most of them) standing in the column too; each
// misread one is a DATE of the date it reads ("DD/MM/YYYY"), boxed by its
// word widened by OCR_CELL_PADDING, its context "table_column:DATE".
// Then the postcodes of a column of postcodes that no header read names (a
// scan's headings read garbled): three at least printed as three figures
// and two a word space apart ("262 23", the first figure 1 to 8, no word of
// figures a word space before or after), rule marks at their edges left
// out, under one another (overlapping over half the narrower's width), each
// within three of its height of the one above or past up to six lines of
// the page between them (a group's subtotal, the next group's title), or
// two so when each of the column's rows holds a tax or social security
// number of a column read as above (whichever of their switches is on); a
// postcode read as one word of five figures stands in the column too, and
// so does one word that a ruled cell damages (a figure before the five, the
// rule read as one, "326221"; a full stop for the blank, "172.21"), as read. Each
// is a POSTAL_CODE, with its switch on, boxed by its words widened by
// OCR_CELL_PADDING, its context "table_column:POSTAL_CODE". With the
// address switch on, the cells before those postcodes on their lines (the
// words a word space apart up to a column's gap or a cell's rule, the marks
// before the first letter left out) are a street column when three at least
// of them under one another (two in rows the identifiers prove) are a
// street and its house number ("Κορίνθου 212"); each of that column's
// cells with the shape of an address line is an ADDRESS boxed so, its
// context "table_column:ADDRESS". A value the header reading already lists
// over the same words is not listed again.
// Then, with the address switch on, the streets of a column of streets
// before towns that no list holds (context_fields::column_streets over the
// words' lines, a line's words one run up to a cell's edge, word_separator),
// each an ADDRESS boxed by the words the street spans widened by
// OCR_CELL_PADDING, its context "table_column:ADDRESS", unless an ADDRESS
// already listed stands over those words.
// Last, with the money amount switch on, the amounts of columns without a
// currency sign (a scan's payroll under headings wrapped in their cells or
// read garbled): words of two decimals ("2.554,20", "956,55", "354,27-",
// digits grouped in threes by full stops or not grouped, rule marks and
// brackets at the edges left out), three at least read whole under one
// another (a word of that shape but for one figure read as another sign,
// "54,2]-", or of figures and full stops that read the amount with its
// decimal comma put back before its last two figures, "4.65458" or
// "1794079", stands in the column too, as read), each within three of its
// height of the one above or, between two read whole, past up to six lines
// of the page between them (a group's subtotal, the next group's title)
// and the right edge of its figures within half its height of theirs, the
// first read whole (a damaged one over it is none), under two letters or
// more of words that meet the column across within three heights above its
// first amount, none of those
// words naming quantities, pieces or shares ("Ποσότητα", "Τεμάχια",
// "Ποσοστό", "%"); each is a MONEY_AMOUNT of the figures alone (no rule
// mark, no sign after them) boxed by its word widened by OCR_CELL_PADDING,
// its context "table_column:MONEY_AMOUNT".
std::vector<OcrFinding> ocr_findings(const std::vector<OcrWord>& words,
                                     const DetectionOptions& options, int page_number = 0);

}  // namespace quorvel::table_fields
