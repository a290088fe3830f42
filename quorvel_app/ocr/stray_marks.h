// The stray marks of a read word: accents and breathings that the engine
// reads at a word's edge for a speck of the scan or a cell's rule.
//
// Pure: any thread may call it.
#pragma once

#include <string_view>

namespace quorvel {

// `word` without the stray Greek marks at its edges: a spacing accent or
// breathing (΄ ΅ ᾿ ῾ ᾽ ῀ and their pairs: U+0384, U+0385 and the spacing
// marks from U+1FBD to U+1FFE) at either end, and a combining mark before
// the first letter, which has no letter to sit on ("᾿ΠΑΠΑΔΑΚΗΣ" is
// "ΠΑΠΑΔΑΚΗΣ"). A tonos or an oxia at the end is a numeral's keraia ("Α΄")
// and stays, as do a mark inside the word, a combining mark after a letter
// and a word of marks only. The result views `word`.
std::u32string_view without_edge_greek_marks(std::u32string_view word);

}  // namespace quorvel
