// The check digit of a Greek tax number (ΑΦΜ), and the birth date and check
// digit of a social-security number (ΑΜΚΑ).
//
// A pass proves only that the ninth digit agrees with the other eight; it
// says nothing about whether the number was ever issued. The value is never
// rewritten: callers keep it exactly as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// True when `value` is exactly nine ASCII digits whose ninth digit equals
// (sum of digit[i] * 2^(8 - i) for i < 8) mod 11 mod 10. Leading zeroes
// count; no white space, separator or other script's digit is accepted.
bool valid_afm(std::u32string_view value);
bool valid_afm(std::string_view utf8);

// True when `value` is exactly eleven ASCII digits whose first six are a
// calendar day written DDMMYY (29 February only in a year divisible by four,
// 00 included) and whose eleventh digit completes the Luhn sum of all eleven
// to a multiple of ten.
bool valid_amka(std::u32string_view value);

// Where a character stands in a number that OCR read.
enum class FigurePlace { INSIDE, FIRST, LAST };

// The figure that a letter or sign read in a figure's place of a tax or
// social-security number stands for: 0 for a letter O or omicron, 1 for a
// letter I, l or iota (Latin or Greek, capital or small), a bar or an
// exclamation mark. At the number's edges a bracket stands for a figure
// too, as a cell's rule or a stroke read beside it: "[" or "]" for a 1,
// "(" or "{" first for a 0, ")" last for a 1. 0 for any other character.
char32_t identifier_look_alike_figure(char32_t c, FigurePlace place);

// The tax number (nine figures) or social-security number (eleven) that an
// OCR word of that many characters reads with the figure at one edge read
// as a sign of its shape (identifier_look_alike_figure at the first or the
// last place): a first 0 as a bracket or a letter O ("(3077788960"), a
// first or last 1 as a bar, a bracket or a letter I, l or iota
// ("99269864]"). The figures, when the one put for the sign makes the
// number pass its check; none for any other word.
std::optional<std::u32string> identifier_with_edge_look_alike(std::u32string_view word,
                                                              std::size_t length);

}  // namespace quorvel
