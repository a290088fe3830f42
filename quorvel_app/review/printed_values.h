// Findings of one printed value at one place: two detectors, or a text-layer
// reading and an OCR reading, that name the same characters where they
// stand (an account holder as a person and as a company, a birth date and a
// date). The review shows and decides them together: one row of the list,
// one box of the page, and a choice or person decision reaches them all.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "records/detector.h"
#include "review/file_review.h"

namespace quorvel {

// Whether `a` and `b` print one value at one place: one page, boxes on both,
// their envelopes overlapping by at least half of the smaller one's area and
// standing on one line (their middles across the line within a third of the
// thinner one's thickness across it of each other, across the page as shown,
// or along it where both boxes are half as tall again as wide), and the same letters and digits after printed_value_key (blanks,
// punctuation, case, accents and OCR look-alikes aside), none empty.
// Symmetric; a finding is one value with itself.
bool same_printed_value(const Finding& a, const Finding& b);

// Whether `piece` prints a piece of `whole`'s value at its place: one kind
// of value (the same kind, a person's and a company's name, a date and a
// birth date, an address's postcode; a street read as a person's name is
// another value), one page,
// one line (as same_printed_value has it), its box inside the whole's grown
// by a quarter of the whole's height, and its letters and digits (as
// same_printed_value compares them) a run of the whole's, fewer than them.
bool prints_a_piece_of(const Finding& piece, const Finding& whole);

// The indices of the review's findings that print `finding`'s value at its
// place: joined to it by a chain of same_printed_value pairs, so that every
// member has the same group; in list order, `finding` itself among them
// when it is listed.
std::vector<std::size_t> printed_value_group(const FileReview& review, const Finding& finding);

// The indices of the review's findings that a decision on `finding`
// reaches, in list order: its group (printed_value_group), every finding
// at its place on its line that prints a piece of it (prints_a_piece_of: a
// word of a name, a street of an address), and every finding of its kind
// that runs on past it into the next cell (it a piece of that finding; a
// whole name never follows a decision on one of its words). A finding of
// other letters at the place, or of another kind of value, is never
// reached.
std::vector<std::size_t> decision_reach(const FileReview& review, const Finding& finding);

// The finding that stands for the group of finding `index` in the list and
// on the page: the group's first finding that needs a person decision, else
// its first finding.
std::size_t printed_value_lead(const FileReview& review, std::size_t index);

// The index of a finding of another value, checked in `checked` (parallel to
// the review's findings), whose boxes hold every box of finding `index` (an
// address that holds a name): while it is checked, the value of `index` is
// painted whatever its own check. None for a finding without a box.
std::optional<std::size_t> painted_within(const FileReview& review,
                                          const std::vector<bool>& checked, std::size_t index);

// The words the review shows beside an unchecked finding that a checked one
// holds (painted_within): "<text>" of the holder's kind label and text.
std::string painted_within_note(const Finding& holder);

}  // namespace quorvel
