#include "ocr/stray_marks.h"

#include "base/text.h"

namespace quorvel {

namespace {

// A spacing Greek accent or breathing: the tonos, the dialytika with the
// tonos, and the spacing marks of the Greek Extended block (koronis, psili,
// perispomeni, dasia, varia, oxia and their pairs).
bool spacing_greek_mark(char32_t c) {
  switch (c) {
    case U'\u0384':  // tonos
    case U'\u0385':  // dialytika tonos
    case U'\u1FBD':  // koronis
    case U'\u1FBF':  // psili
    case U'\u1FC0':  // perispomeni
    case U'\u1FC1':  // dialytika and perispomeni
    case U'\u1FCD':  // psili and varia
    case U'\u1FCE':  // psili and oxia
    case U'\u1FCF':  // psili and perispomeni
    case U'\u1FDD':  // dasia and varia
    case U'\u1FDE':  // dasia and oxia
    case U'\u1FDF':  // dasia and perispomeni
    case U'\u1FED':  // dialytika and varia
    case U'\u1FEE':  // dialytika and oxia
    case U'\u1FEF':  // varia
    case U'\u1FFD':  // oxia
    case U'\u1FFE':  // dasia
      return true;
    default:
      return false;
  }
}

}  // namespace

std::u32string_view without_edge_greek_marks(std::u32string_view word) {
  std::size_t begin = 0;
  std::size_t end = word.size();
  while (begin < end && (spacing_greek_mark(word[begin]) || text::is_mark_nonspacing(word[begin]))) {
    ++begin;
  }
  // After the word a tonos or an oxia is the keraia of a numeral ("Α΄",
  // "ΙΓ΄"): it stays.
  while (end > begin && spacing_greek_mark(word[end - 1]) && word[end - 1] != U'\u0384' &&
         word[end - 1] != U'\u1FFD') {
    --end;
  }
  if (begin == end) return word;
  return word.substr(begin, end - begin);
}

}  // namespace quorvel
