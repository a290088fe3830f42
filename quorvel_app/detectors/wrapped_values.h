// Values that run on from the end of one line to the start of the next line
// of the same paragraph: an IBAN whose MOD 97-10 checksum holds over the
// join, a Greek phone number or a date whose pattern holds with the line
// break read as the space between two of its groups, an e-mail that the
// break cuts after one of its hyphens, a postcode whose label
// ends the first line or whose digits the break cuts in two, a sender
// block's street and number whose postcode and town open the next line, a
// prefixed street whose house number opens the next line, and
// a person's name that the break splits, as the caller's name rules read it.
//
// The text is the two lines joined by "\n"; offsets count code points. The
// value on the first line alone, or on the second alone, is not one of these:
// the searches of one line find it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "records/detector.h"

namespace quorvel {

struct WrappedValue {
  FindingType type = FindingType::IBAN;
  std::u32string text;    // text[start:end], the line break included (a name: as read)
  std::size_t start = 0;  // on the first line, or the second after a label
  std::size_t end = 0;    // on the second line, or the first for a street
  // The match that reads the value across the break: from its label or its
  // street on the first line to its end on the second (the value's own span
  // for IBANs, phone numbers and dates).
  std::size_t match_start = 0;
  std::size_t match_end = 0;
  bool operator==(const WrappedValue&) const = default;
};

// A person's name that a name rule read over the joined lines: its text
// (its words joined by single spaces) and its span. `proved_above`: the
// name lies wholly on a later line, and only the words above the break
// make it one (a parent's given name below "του").
struct WrappedName {
  std::u32string text;
  std::size_t start = 0;
  std::size_t end = 0;
  bool proved_above = false;
};
// The names a caller's rules read over a text of joined lines (the name
// rules sit above this layer).
using WrappedNameReader = std::function<std::vector<WrappedName>(std::u32string_view text)>;

// The kinds values_across_line_breaks looks for.
struct WrappedKinds {
  bool ibans = false;
  bool phones = false;
  bool postcodes = false;
  bool addresses = false;
  bool dates = false;
  bool emails = false;
  bool identity_cards = false;
  // Names, when set.
  WrappedNameReader names;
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

// The same for every kind `kinds` names: besides IBANs and phone numbers, a
// postcode of POSTAL_LABEL_RE whose match (label to digits) holds with the
// break read as a space and runs across it; the street and number
// (ADDRESS) and the postcode (POSTAL_CODE) of a sender block
// (context_fields::sender_address_matches) whose postcode and town open the
// next line, or whose town alone or postcode's second group opens it, each
// a piece on its own line; a prefixed address of
// context_fields::ADDRESS_RE whose house number opens the next line ("οδού
// Αγίας Φιλοθέης" over "17"), prefix included; the street and number (ADDRESS)
// that opens a line after an address label that ends the line above
// ("Διεύθυνση αποστολής:" over "Ερμού 45"), as a text page's labelled search
// reads it, its match from the label's last character; a date of DATE_RE
// with the break read as a space; an e-mail of EMAIL_ACROSS_BREAK_RE that the
// break cuts after a hyphen; an identity card's number (ADT) whose series
// of Greek capitals ends the first line after the card's initials ("Α.Δ.Τ.
// ΑΚ", also glued to them, "Α.Δ.Τ.ΑΚ", or "Δ.Α.Τ.") or its name ("δελτίου
// ταυτότητας ΑΚ", "ταυτότητας με αριθμό ΑΚ") and whose six figures open the
// next, its match from the label; a name of `kinds.names` (type NAME, its text
// as the reader gives it) whose span runs across the break, or one proved
// above that lies after a break, its match from the last word before it.
std::vector<WrappedValue> values_across_line_breaks(std::u32string_view text,
                                                    const WrappedKinds& kinds);

}  // namespace quorvel
