// The check digit of a Greek tax number (ΑΦΜ).
//
// A pass proves only that the ninth digit agrees with the other eight; it
// says nothing about whether the number was ever issued. The value is never
// rewritten: callers keep it exactly as written.
#pragma once

#include <string_view>

namespace quorvel {

// True when `value` is exactly nine ASCII digits whose ninth digit equals
// (sum of digit[i] * 2^(8 - i) for i < 8) mod 11 mod 10. Leading zeroes
// count; no white space, separator or other script's digit is accepted.
bool valid_afm(std::u32string_view value);
bool valid_afm(std::string_view utf8);

}  // namespace quorvel
