// An e-mail address that OCR cut at one of its full stops.
//
// A scan's small print keeps an address's full stop as a dot of two or
// three pixels, which the engine may drop and take for a word space, or read
// as another sign with a blank after it: "loans.chalkida@bank.gr" comes out
// as "loans" and "chalkida@bank.gr", "info@bank.gr" as "info@bank" and "gr".
// No rule of addresses then reads the address whole, and the piece cut off
// stays readable beside its paint. The pieces are read again as the one
// word they are.
#pragma once

#include <cstdint>
#include <vector>

#include "base/image.h"
#include "records/ocr_records.h"

namespace quorvel {

// The words with each address cut at a full stop joined into one word. Two
// words side by side on one line, the second not left of the first (a pixel
// of overlap allowed) and no drawn rule between them, of one type (their
// boxes share 0.6 of the shorter's height, the taller at most 2.5 times as
// tall, the piece cut off at most a quarter taller than the address, their
// bottoms within 0.4 of the taller's height), are one address when the cut
// is
// - in its local part: the first word a piece of a local part (Latin
//   letters, figures and "_+-", opening in a letter or figure, full stops
//   only between them, a Latin letter among them, no "@") and the second an address read from the
//   cut on (a letter or figure, more of the local part, then "@");
// - in its domain: the first word an address whose domain, a label at
//   least, the cut ends, and the second the rest of the domain (Latin
//   letters, figures and hyphens, full stops between them, a Latin letter
//   among them; signs after it stay as read);
// and the full stop at the cut either stands between them as a dot the
// engine did not read (the blank between the boxes, 1 px to the taller's
// height wide, holds ink darker than `level` only as one small mark low on
// the line: two pixels or more, at most 0.4 of the shorter's height tall
// and wide, its top below 0.4 of the two boxes' height and its foot at 0.6
// of it or lower; a patch of ink that runs from a side of the blank and is
// taller than that is a letter's edge blurred past its word's box, and
// left out), or was read as a sign at the cut ("."
// or "," or a middle dot that ends the first word, or a full stop that
// opens the second) with less than a quarter of the shorter's height of
// blank after it. The joined word reads the two texts with one full stop
// for the cut, keeps the first word's line and spans both boxes;
// its symbols are the two words' with the dot's place between them where
// both have one per code point. A word joined so may join the word before
// or after it in turn ("a.b.c@d.gr" cut twice). Other words pass unchanged,
// in order.
std::vector<OcrWord> with_address_stops_joined(const Image& image, std::vector<OcrWord> words,
                                               std::uint8_t level);

}  // namespace quorvel
