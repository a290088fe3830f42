// Ink that no word covers. The engine sets its threshold from the darkest
// text of a page, so text printed in grey (a footer, a form's filled-in
// values, a faint second line) can drop out as paper and leave no word at
// all. Such ink is found against the page's own paper level, in bands of
// the page that no word box covers, and each band is read again on a crop
// whose contrast is stretched until its strokes are black.
//
// Coordinates are the image's pixels; boxes have exclusive right and bottom
// edges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "ocr/ocr_runtime.h"
#include "records/ocr_records.h"

namespace quorvel::unread_ink {

// A pixel is ink when its darkest channel is at least this much darker than
// the page's paper (paper_level): grey print at 200 on white paper counts, a
// scanner's noise does not.
inline constexpr int INK_CONTRAST = 40;

// One band of ink that no word covers: its box (ink-tight, in image pixels),
// the ink cells in it (cells of 4 x 4 pixels holding at least 3 ink pixels),
// and whether it spans more than one line of text.
struct InkBand {
  Box box;
  std::size_t ink_cells = 0;
  bool several_lines = false;
  bool operator==(const InkBand&) const = default;
};

// The bands of `image` holding ink that no box of `words` covers. Rules
// (runs of ink longer than a third of an inch along a row or a column),
// solid areas (paint boxes) and isolated specks are no ink here; a band holds
// at least a few letters' worth of ink. Bands are ordered top to bottom.
std::vector<InkBand> unread_bands(const Image& image, std::span<const OcrWord> words);

// Reads one prepared band crop (8-bit grey, dark strokes on white) in the
// given layout mode and returns the engine's table in crop pixels.
using BandReader = std::function<std::vector<TsvRow>(const Image& crop, PageSegMode psm)>;
// The engine in `lang` at the render's resolution.
BandReader engine_band_reader(std::string_view lang);

// At most this many bands are read again in each reading of a page, the
// ones with most ink first.
inline constexpr std::size_t MAX_BANDS_PER_PAGE = 8;

// Words of a band's reading below this engine confidence are dropped. A
// lone bold label on a crop of its own («Επώνυμο» in a ruled cell) comes
// back at 30 to 40.
inline constexpr int MIN_REREAD_CONFIDENCE = 30;
// Whether a word of a second reading is kept: the engine confident of it
// (MIN_REREAD_CONFIDENCE), holding a letter or a figure, or nothing but
// currency signs (the "€" of an amount, read as a word of its own).
bool kept_reread_word(const TsvRow& row);

// `words` with the words read again on the bands that no word covers
// (unread_bands). Each band is cropped with a margin, every pixel under a
// word of `words` or on a rule turned to paper, its grey range stretched
// so that its faintest ink becomes black, and read as a single line, or as
// a block when it spans several lines. Where rows free of ink part a band's
// lines (taken along its slope, up to three degrees either way), each line
// is cropped apart, the other lines' ink turned to paper, and read as a line
// of the band's block of its own, in order. A word read there joins `words`
// when the engine is confident of it, it holds a letter or a digit or is
// nothing but currency signs (the "€" of an amount, read as a word of its
// own), and no word of `words` overlaps it; its box and symbol boxes are moved to the image's
// pixels. What the first reading changed is read once more in the same way
// (a block read of a table's rows may leave one of its lines), except a band
// it read to no avail. A word on the level of a line of `words`, or of a
// line that words read before it on another band began (the cells of a
// table's row), takes that line's key and its place in it by its left
// edge; the others form a block of their own per
// band, numbered after the last block of `words`, and go before the first word
// of `words` that starts below the band's top. Without a band nothing is read.
std::vector<OcrWord> reread_unread_ink(const Image& image, std::vector<OcrWord> words,
                                       const BandReader& read);

// Two lines set close (a bold name over its address, a label block's
// lines) that the page read took for one line: its words boxed over both
// lines, about twice as tall as the page's usual word, and garbled ("..",
// "λα", "άκης" for a name and the street under it), the other line left
// with no word at all. A line that holds two such words or more, one of
// two letters or figures at least (their
// symbols, or their box where the engine gave no symbols, 1.9 times the
// median height of the page's words of two characters or more, on a page
// of eight such words at least) is read again as a block on a crop of its
// words, of every word their boxes overlap or the crop's margin reaches and
// of the words beside them at their height; where that reading gives two
// lines or more, each word's symbols no taller than 1.6 times the usual
// height,
// with three quarters of the letters and figures of the words it replaces
// at least, its words
// (confident, holding a letter, a digit or a currency sign) take their
// place, as a block of their own numbered after the last block of `words`.
// A line of large print (a title) reads as one line again and stays. Where
// the crop reads no such lines and holds the merged line's words alone, and
// rules run through it (a shaded cell's frame that the page read took into
// the glyphs of its amount: dark runs along a row three usual heights long
// and 64 pixels at least, or down a column 1.6 usual heights long), it is
// read once more as a block with the rules and the pixel beside them turned
// to paper; one line read there under the same conditions takes the tall
// words' place on their own line.
std::vector<OcrWord> reread_merged_lines(const Image& image, std::vector<OcrWord> words,
                                         const BandReader& read);

// The least ink of a band that stays unread for the verification: about
// four characters. A lone sign that no word holds (a currency sign beside a
// rule) or a rule's broken end is less.
inline constexpr std::size_t UNREAD_MIN_CELLS = 48;

// The bands of unread_bands that hold at least UNREAD_MIN_CELLS ink cells
// and whose ink is shaped as text: ink that the page's reading, its second
// reading included, left unread and that may hold a value. Ink is shaped as
// text where glyph-sized pieces of like height follow one another along a
// straight baseline (within five degrees of the rows), or where it lies in
// glyph-sized pieces and fragments with little of it in a drawing's long
// strokes (print too faint to keep its letters whole). A stamp's rings and
// the letters set round them climb and fall along the curve, and a
// signature is a few long strokes: neither alone is text. A line of text
// inside a stamp or beside a signature is.
// Ink along a rule's sides, at most two pixels across it and joined to it
// without a break, goes with the rule: a scan's slightly turned rule steps
// its rows and leaves a grey edge along them in runs too short to be taken
// as the rule, and where paint turned to paper cut a cell's rule off, its
// stub meets the cell's side in a corner that no rule's piece is shaped as.
// A shade printed in a grey near the ink threshold (a header row's or a
// total row's fill), whose scan grain dips under the threshold in specks
// along all of it, is no ink: on it, ink is measured against the shade as
// elsewhere against the paper, so print on it INK_CONTRAST darker than the
// shade stays ink. A darker fill, every pixel of it ink, is a solid area.
// Ink that touches the top or bottom edge of a box of `paint` (solid paint
// turned to paper, half-open boxes in the image's pixels) and reaches beyond
// it no more than SLIVER_ROWS rows goes with the paint: the tops or feet of
// a neighbouring line's glyphs that the paint of a value's type box cut off,
// far under any x-height, no letter. Ink that reaches further (a letter or
// a figure of the value left beside its paint, or one whose stem runs
// under the edge) stays.
std::vector<InkBand> ink_left_unread(const Image& image, std::span<const OcrWord> words,
                                     std::span<const Box> paint = {});

// The most rows that ink cut by a paint edge may reach beyond it and still go
// with the paint: at 200 dpi under the x-height of 6 pt print, half that of
// 11 pt.
inline constexpr int SLIVER_ROWS = 8;

}  // namespace quorvel::unread_ink
