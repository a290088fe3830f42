// Texts compared as a reader compares two printings of one value, by the
// tests' own rule rather than by the program's: the tests that judge what
// the program read must not judge it through the key the program itself
// compares by, or a fault of that key would pass them unseen.
#pragma once

#include <string>
#include <string_view>

namespace quorvel::fixtures {

// A text as printed: blanks of any kind dropped, letters in upper case
// without accents, and the code points that print alike taken as one (a
// micro sign for a mu, a Greek capital for the Latin letter it looks like),
// since OCR may read either for the same glyph. Dots, commas and other signs
// stay.
std::u32string as_printed(std::string_view utf8);

// The letters and digits of as_printed alone: dots, commas, dashes, brackets
// and every other sign left out as well.
std::u32string printed_letters(std::string_view utf8);

}  // namespace quorvel::fixtures
