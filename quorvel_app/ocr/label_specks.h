// Specks of a scan read as words between a field's label and its value.
//
// Dust or a toner dot between a label and its value ("Δανειολήπτης: ·
// Ανδρονίκη ...") comes out of OCR as a lone word of one or two marks. The
// rules that take a label's value read the word right after the label, so
// such a word would stand in for the value. These helpers tell which words
// are such specks, so that a reader of labels passes over them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "records/ocr_records.h"

namespace quorvel {

// One or two marks of the kind a speck reads as (full stop, comma,
// apostrophes and accents, middle dot, hyphen, underscore, tilde) and
// nothing else: ".", "'", "·", ".,", "-".
bool speck_mark(std::u32string_view text);

// How many marks (one or two, speck_mark) OCR glued after the colon that
// ends `word` ("Δανειολήπτης:."), or 0: none, or no colon before them.
std::size_t marks_after_colon(std::u32string_view word);

// Whether word `at` of `line` (one OCR line's words, left to right) is a
// speck between a label and its value: a speck mark with a word after it on
// the line, and either right after a word that ends in a colon, marks glued
// after it or not (other specks between them allowed: the colon awaits a
// value, and no mark of its own stands there), or much smaller than the
// line's letters (its height and width at most half the median height of
// the line's words with a letter).
bool label_speck(std::span<const OcrWord> line, std::size_t at);

// Whether word `at` of `line` is a speck read as a figure: one or two figures
// and nothing else, its box no more than a quarter of the median height of
// the line's words with a letter both ways (a grain of a paint edge beside
// a painted total read as "7"). A figure of the line's type is most of that
// height tall and half of it wide, and a piece of one that paint cut along
// its width keeps that width.
bool speck_read_as_figure(std::span<const OcrWord> line, std::size_t at);

// A run of speck words of a line, [first, last), and the marks glued after
// the colon of the label's last word (word first - 1).
struct SpeckRun {
  std::size_t first = 0;
  std::size_t last = 0;
  std::size_t glued = 0;
  bool empty() const { return first == last && glued == 0; }
};

// The specks (label_speck) where the value of the strong label that opens
// `line` begins, the label and its value read without the line's specks
// (the text as line_text_with_offsets reads the other words): their run,
// empty when no such label opens the line or neither a speck nor a glued
// mark stands there.
SpeckRun label_value_specks(std::span<const OcrWord> line);

// `line` without the specks of label_value_specks, the marks glued after
// the label's colon cut from its word (whose box stays as read).
std::vector<OcrWord> without_label_specks(std::span<const OcrWord> line);

}  // namespace quorvel
