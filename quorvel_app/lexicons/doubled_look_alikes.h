// Words of a name that OCR read with two Latin letters for one Greek letter
// (the strokes of a letter it cannot read taken apart), read back as the
// Greek words they may stand for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The further readings of a word OCR read in Latin letters where a name is
// written, when one pair of its letters stands for one Greek letter (Λ as
// "Aa", "aA" or "AA", Π as "II", Μ or Π as "NN" or "MN"): the readings of
// greek_name_readings with one such pair read as that letter (a small letter
// inside a word in small letters) that greek_name_readings does not give for
// the word itself, in the order found, at most MAX_LOOK_ALIKE_READINGS of
// them. Such a reading is a guess that only the lexicon confirms (a known
// given name); no caller takes it as a surname.
//   "HaAtac" gives "Ηλιας" among others; "Mapia" (no pair) gives nothing
std::vector<std::u32string> greek_readings_with_doubled_letters(std::u32string_view word);

}  // namespace quorvel
