// Texts and records of a finished run's output, shared by the windows that
// show it. No GUI toolkit here.
#pragma once

namespace quorvel::output_state {

// The output panel's label for opening the written output; also the title of
// the message shown when an output cannot be opened.
inline constexpr const char* OPEN_TEXT = "Άνοιγμα προστατευμένου αρχείου";

}  // namespace quorvel::output_state
