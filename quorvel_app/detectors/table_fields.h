// Visual rows of table tokens: tokens grouped into physical rows by their
// vertical centres, each row read left to right.
//
// Tokens are known by their index in the caller's list, so two tokens with
// equal fields stay distinct. The money scope rules and the table field
// passes above them share this rule, so it sits in the lowest layer that both
// include.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace quorvel {

using RowBox = std::array<double, 4>;  // (x0, y0, x1, y1), y downwards

// The rows of the boxes (one per token; every token carries one), as lists
// of token indices: rows in the order they were opened, each sorted by x0.
// A token joins the first of the last three rows, newest first, whose band
// (least y0 to greatest y1 of its members so far) holds the token's vertical
// centre, bounds included; otherwise it opens a row.
std::vector<std::vector<std::size_t>> visual_rows(const std::vector<RowBox>& boxes);

namespace table_fields {

// The text has the shape of a postal address line: 1 to 16 white-space
// separated parts and at most 160 characters, two letters in a row in some
// part, every part made of word characters, Greek letters and . ' ’ / , and
// the dashes - ‐ ‑ – —, and some part beginning with an upper-case letter.
// No normalisation: a decomposed accent is no word character.
bool address(std::u32string_view text);

}  // namespace table_fields

}  // namespace quorvel
