// Values that run on from the end of one line to the start of the next line
// of the same paragraph: an IBAN whose MOD 97-10 checksum holds over the
// join, a Greek phone number whose pattern holds with the line break read as
// the space between two of its groups.
//
// The text is the two lines joined by "\n"; offsets count code points. The
// value on the first line alone, or on the second alone, is not one of these:
// the searches of one line find it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/detector.h"

namespace quorvel {

struct WrappedValue {
  FindingType type = FindingType::IBAN;
  std::u32string text;    // text[start:end], the line break included
  std::size_t start = 0;  // on the first line
  std::size_t end = 0;    // on the second line
  bool operator==(const WrappedValue&) const = default;
};

// Every IBAN (when `ibans`) and every phone number (when `phones`) of
// `text` that starts before one of its line breaks and ends after it, in
// increasing order of start. An IBAN counts only when no valid IBAN ends
// before the break from the same start (a whole value on the first line is
// never lengthened by the digits that open the next), and only with its
// checksum; a phone only when PHONE_RE matches across the break read as a
// space, with nothing else between its pieces.
std::vector<WrappedValue> values_across_line_breaks(std::u32string_view text, bool ibans,
                                                    bool phones);

}  // namespace quorvel
