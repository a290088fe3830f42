// Streets and house numbers that letters and contracts print with no street
// prefix, no label and no postcode before the town: anchored by a known
// town after a comma ("ΤΑΫΓΕΤΟΥ 8, Πειραιάς"), or by the sender or
// recipient block whose line they fill ("Προς" over a name, over "Αγίου
// Δημητρίου 19", over the town).
//
// Fixed regular grammars over code points, as context_fields: every offset
// refers to the text they were given, and every repetition is bounded.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "base/regex.h"
#include "detectors/native_structured_fields.h"

namespace quorvel::context_fields {

// One street and number, and the span of what anchors it.
struct LetterAddress {
  std::size_t start = 0;  // the street and number
  std::size_t end = 0;
  std::size_t match_start = 0;  // the street with its town and postcode
  std::size_t match_end = 0;
  // A postcode after the town ("Φειδιππίδου 31, Αθήνα 115 27"), or empty.
  std::size_t postcode_start = 0;
  std::size_t postcode_end = 0;
  bool operator==(const LetterAddress&) const = default;
};

// A street of one to four parts whose first is a capitalised or upper-case
// word of three letters or more and a house number of one to three digits
// with an optional letter (group "street"), a comma, a town of one word
// (group "town") or two ("rest" the second), and optionally a postcode
// after it (group "value"). The town is not checked here.
//   matches "ΤΑΫΓΕΤΟΥ 8, Πειραιάς", "Φειδιππίδου 31, Αθήνα 115 27"; not
//   "Σόλωνος 44, 106 79 Αθήνα", "Ιουνίου 2025, Αθήνα"
const Regex& TOWN_ADDRESS_RE();

// A block label of a letter at the start of a line: "Αποστολέας", "Προς",
// "Από", "Παραλήπτης" (any case, accents optional, "Στοιχεία" before it
// optional), then a colon, the line's end, or an article ("Προς την").
//   matches "Αποστολέας: ΑΝΑΣΤΑΣΙΟΣ", "Προς", "ΠΡΟΣ την εταιρεία"; not
//   "Από Δευτέρα έως Παρασκευή", "Προσωπικά στοιχεία"
const Regex& LETTER_BLOCK_LABEL_RE();

// The streets and numbers of `text` that a known town after a comma
// anchors, or a place no list holds with the tax number after it on the
// line ("Ηρώων Πολυτεχνείου 9, Πολυτεχνειούπολη · ΑΦΜ 094014201"), and
// those that fill a piece (between commas, tabs, wide gaps and
// line ends) of a block label's line or of one of the four short lines under
// it. None shares a character with a prefixed address (ADDRESS_RE) or a
// postcode-anchored sender address (SENDER_ADDRESS_RE), and none follows an
// address label on its line; one per street, the town's reading first;
// ordered by start.
std::vector<LetterAddress> letter_address_matches(std::u32string_view text);

// A street and number that its column anchors: the run rows[row][run], the
// street and number its characters [start, end).
struct ColumnStreet {
  std::size_t row = 0;
  std::size_t run = 0;
  std::size_t start = 0;
  std::size_t end = 0;
  bool operator==(const ColumnStreet&) const = default;
};

// The runs that TOWN_ADDRESS_RE fills whole, with a capitalised town that
// is no known town ("Αγιάς 7, Αμπελώνας"), in a column of such runs that two
// runs with a known town anchor: the runs of a column open within half a
// height of each other, and each lies within two and a half heights under
// the one above it. A village that no list holds is a town all the same
// where the column's other cells are streets before their towns; a pair of a
// word and a figure in running text ("Άρθρο 5") fills no run alone.
std::vector<ColumnStreet> column_streets(const VisualRows& rows);

}  // namespace quorvel::context_fields
