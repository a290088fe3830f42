// Occurrence-local paint safety margins, in rendered top-left coordinates.
//
// Every rectangle here is a BBox (x0, y0, x1, y1) = (left, top, right,
// bottom) in PDF points with the origin at the top-left corner of the page as
// rendered, y growing downwards. Two rectangles overlap only when they share
// an area: a common edge or corner does not count. One render pixel, 72 / dpi
// points, is the clearance kept between a pulled-back margin and another
// token, because a paint box is widened outward to whole pixels and its last
// row and column are painted too.
//
// Nothing here keeps state, takes a lock, renders a page or runs OCR.
#pragma once

#include <span>
#include <vector>

#include "base/geometry.h"  // BBox, PageSize
#include "base/image.h"
#include "pdf/pdf_engine.h"
#include "records/detector.h"
#include "records/ocr_records.h"

namespace quorvel {

// Takes back the part of `expanded`'s margin around `original` that would
// reach another token of the page or come within one render pixel of it.
// `original` itself is never cut: each edge moves inwards at most to the
// matching edge of `original`. A neighbour that overlaps any rectangle of
// `occurrence_parts` (or `original`, when no parts are given) belongs to the
// occurrence and is ignored; one with a non-finite coordinate or without an
// area is skipped. A neighbour beside, above or below the occurrence limits
// the facing edge; a diagonal one that reaches into the current rectangle
// costs exactly one side, the one that gives up the least margin (left before
// top before right before bottom on a tie). Neighbours apply in order.
BBox exclude_neighbors(const BBox& original, const BBox& expanded, std::span<const BBox> neighbors,
                       std::span<const BBox> occurrence_parts = {}, double dpi = 200);

// The optional inputs of expand, named at the call site.
struct ExpandOptions {
  // Resolution of `image` and of the paint render, pixels per inch.
  double dpi = 200;
  // A render of the whole page at `dpi` that already exists (the caller owns
  // it and keeps it unchanged during the call), or none.
  const Image* image = nullptr;
  // The occurrence is a single alphanumeric character.
  bool single_glyph = false;
  // Rectangles of the page's other tokens.
  std::span<const BBox> neighbors = {};
  // The separately measured parts of the same occurrence.
  std::span<const BBox> occurrence_parts = {};
  // The page is an image without a text layer (a scan): with `image`, a
  // table rule just above or below the box is taken into the paint (see
  // reach_cell_rules).
  bool reach_rules = false;
  // The page is a scan and `image` its render: the paint reaches over the
  // words of `neighbors` that the reading cut off (see take_in_cut_off_words)
  // and over the type's box of the reading (see reach_type_box) before any
  // rule is taken in.
  bool type_box = false;
  // The page's reading frame. The margin is measured, its sides named and
  // the thin-glyph recovery run in it, so a value on a turned page gets the
  // margin it would get upright; the result is in device space like every
  // input.
  pdf::ReadingFrame frame = {};
};

// A box lower than 0.6 of its width, as `frame` reads it: the shape of a thin
// glyph whose measured box may miss ink above or below it.
bool thin_glyph_box(const BBox& box, const pdf::ReadingFrame& frame = {});

// The measured box of a reading on a scan (device space, upright) widened
// over each word of the page's reading (`words`) on its line that overlaps it
// and runs past its left or right end by no more than the box's height: the
// last or first glyphs of the value that its own reading cut off, read as a
// word of their own.
BBox take_in_cut_off_words(const BBox& measured, std::span<const BBox> words);

// The rectangle to paint for one measured occurrence rectangle `box`: widened
// on every side by 18 % of the measured height, at least one render pixel and
// at most 1.25 points, kept on the page, then held off the neighbours by
// exclude_neighbors (which is always given the measured box). For a thin
// single glyph (height below 0.6 of its width) with a render, the ink
// connected to the glyph inside a small window, and a narrow separate mark
// just below it, first extend the box upwards and downwards; its left and
// right never move. Only the render passed in is read. A recovery window that
// lies wholly outside the render raises ValueError.
BBox expand(const BBox& box, PageSize page_size, const ExpandOptions& options = {});

// The paint box `paint` (points) of an occurrence measured as `measured`,
// its top and bottom taken over a table rule that lies across the
// occurrence's columns within a small distance of them, on the render
// `image` at `dpi`: a scanned table draws its row rules as a band of grey
// one to three pixels high, tilted and broken by the scan, that lies between
// the paint of two stacked cells or beside a cell's paint. The rule is a row
// pair whose ink (grey below 200: the page render smooths a scan's thin
// border into light rows where the scan itself is dark) spans at least 85 % of the columns with
// no gap wider than a few pixels; it counts when it touches the paint edge
// or lies within one point of it and only blank rows stand between. A row
// past the pair that the turned rule steps into at either end of the
// columns (one run of ink reaching that end, the rule's ink beside all of
// it), with a clear row past it, is the rule's too. The edge then moves outward over the rule's
// rows and one pixel beyond, so no ink of the rule is left next to
// unpainted background; the pixel beyond is left out when it holds ink
// (text touching the rule on the other side stays unpainted). Where the
// rule's outer row is as dark as glyph ink (grey below 128 over a tenth of
// the columns), a second clear pixel beyond is painted too when the row past
// it is clear as well: another renderer may place a scan's rows a pixel
// further out. Without such
// a rule, on a turned reading frame, or with no image, `paint` is returned
// unchanged. Left and right never move.
BBox reach_cell_rules(const BBox& measured, const BBox& paint, const Image& image, double dpi,
                      PageSize page_size);

// The paint box `paint` (points) of a reading on a scan measured as
// `measured` (the ink box the reading gave), its top and bottom taken over
// the ink of the type's box around it on the render `image` at `dpi`. A
// text layer boxes a word by its font's ascent and descent, well beyond the
// ink of its letters, and a scan set at tight line spacing puts the next
// line's capitals or the line above's descenders into that box, just past
// the paint edge that the neighbours' boxes hold back; the value's own
// accents and descenders may stand outside the ink box that the reading
// gave. The type's box is the measured box grown by a quarter of its height
// above and below. Each edge moves outward over the rows of the type's box
// that hold glyph ink (two pixels or more darker than 140 across the
// paint's columns, none on a straight run of grey below 200 that is as
// long as a rule: along the row twice the measured height, down a column
// 1.3 times it) to one pixel beyond the farthest of them, but never over more
// than three twentieths of the measured height past the paint edge, nor
// more than that many rows into the box of a word of `neighbors` above or
// below the reading (its middle above the measured top, or below the
// measured bottom, and its columns meeting the paint's), counted from that
// box's edge: a neighbouring line gives up the few rows of its glyphs that
// reach into the type's box, never more, and a word already under the
// paint's margin gives up nothing further. Where a row of the search, or of
// the paint's margin and the measured box's outer rows as many as the
// search may take, holds a piece of such a rule along it across the
// paint's columns, that edge stays where it is: a cell's value is bounded
// by its rules, which reach_cell_rules takes in. A measured box lower than six pixels, or taller than
// wide (a line set sideways, a lone glyph), leaves `paint` unchanged; left
// and right never move.
BBox reach_type_box(const BBox& measured, const BBox& paint, const Image& image, double dpi,
                    PageSize page_size, std::span<const BBox> neighbors = {});

// The paint box `paint` (points) of an amount measured as `measured` on the
// render `image` at `dpi`, its left edge taken over a leading minus sign
// that the reading left out of the measured box: a scan blurs the short
// stroke, OCR drops it, and the amount's box starts at its first figure, so
// the stroke may stand beside the paint or stick out from under its edge.
// The sign is the first ink (grey below 128) at the paint's left edge or at
// most a quarter of the measured height left of it, with the columns it
// runs over on both sides: every one of them inked only in the middle of the
// measured rows (their outer tenths unread, where a cell's rule may run),
// the whole no thicker than three tenths of their height, wider than thick,
// between a tenth and four fifths of the height wide, blank columns on
// both its sides. The left edge then moves to two pixels before the stroke.
// Ink of any other shape (a figure of the column before, a rule running on)
// or none leaves `paint` unchanged, as does a measured box lower than six
// pixels. Only the left edge ever moves, and only outward.
BBox reach_leading_sign(const BBox& measured, const BBox& paint, const Image& image, double dpi);

// The OCR words of a render at `dpi` as rectangles in points, one per word in
// order: each pixel coordinate times 72, divided by `dpi`, unrounded. Words
// of zero size are kept.
std::vector<BBox> ocr_token_boxes(std::span<const OcrWord> words, double dpi);

// The tight glyph boxes of the page's text layer, one per character that has
// a Unicode value, is not white space and has a box with an area, in the text
// page's order. Characters are not joined into words. Engine failures reach
// the caller.
std::vector<BBox> native_token_boxes(const pdf::Page& page);
// The same over a text page already read.
std::vector<BBox> native_token_boxes(const pdf::TextPage& text_page);

}  // namespace quorvel
