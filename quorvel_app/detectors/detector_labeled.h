// The label-gated line search: a fixed-format value (a tax number, a
// postcode, an identity-card number, ...) is trusted only when one of its
// label keywords stands on the same line.
//
// The keyword search tolerates full stops between the letters (Α.Φ.Μ.) and
// the tonos and dialytika of small Greek vowels, and reports positions in the
// caller's string. Every offset counts code points of the string searched.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "detectors/detector_patterns.h"

namespace quorvel {

// Lower case with the final-sigma rule, one code point for one: a character
// whose lower-case form is longer than itself (U+0130) stays as it is, so
// offsets in the result index `line`.
std::u32string lower_same_length(std::u32string_view line);

// The offset in `lowered` of the first keyword (in tuple order) that occurs
// in it once accents are folded and full stops removed from the line, or
// nothing. Position 0 is a valid result.
std::optional<std::size_t> dot_insensitive_label_pos(std::u32string_view lowered,
                                                     const std::vector<std::u32string>& keywords);

// The first label of `pattern` that `find_from(offset)` finds in `line` (it
// returns the first occurrence at or after offset): for the street address
// label an occurrence that opens a directorate's name ("Διεύθυνση
// Οικονομικών Υπηρεσιών") is passed over.
std::optional<std::size_t> address_label_pos(
    std::u32string_view line, const LabeledPattern& pattern,
    const std::function<std::optional<std::size_t>(std::size_t)>& find_from);

// The values of `pattern` on one line (without its terminator), offsets into
// `line`. The birth-date, case-number and postcode rules run their own
// grammars; the others need a keyword on the line, and with
// label_must_precede only the text from the label on is searched.
std::vector<LabeledMatch> find_labeled_in_line(std::u32string_view line,
                                               const LabeledPattern& pattern);

// Whether `line` carries one of the pattern's keywords (verbatim, or dotted
// or accent-folded).
bool line_has_label(std::u32string_view line, const LabeledPattern& pattern);

// The part of the next physical line that a wrapped value may borrow: up to,
// not including, its first comma that stands between no two figures (a
// decimal comma, "280,00", is the number's).
std::u32string_view labeled_join_continuation(std::u32string_view next_line);

// The distinct values of `pattern` over a page text, line by line, in the
// order of first appearance; a labelled line without a value borrows the
// start of the next line (up to its first comma). Where the label need not
// precede its value, only a value that runs on to the borrowed text counts.
std::vector<std::u32string> find_labeled(std::u32string_view text, const LabeledPattern& pattern);

// Repeated strings removed, the first occurrence keeping its place.
std::vector<std::u32string> distinct(const std::vector<std::u32string>& values);

}  // namespace quorvel
