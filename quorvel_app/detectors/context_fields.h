// Bounded field grammars that the native-text detectors and the OCR page
// detection share: Greek street addresses, postcodes after an address or a
// postcode label, one-line postal fields, court case numbers and labelled
// birth dates.
//
// They are fixed regular grammars: no fuzzy label search, no digit repaired
// or invented, and every offset refers to the text they were given (code
// points). Every repetition that can span words is bounded, so the work at a
// starting position does not grow with the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/greek_letters.h"
#include "base/regex.h"

namespace quorvel::context_fields {

// ---------------------------------------------------------------- pieces

// One space or tab; a line break is never an H. A tab stands for a cell's
// edge: a label reaches its value across it, but a value's own blanks (a
// postcode's, a case number's, a date's) are spaces.
inline constexpr std::string_view H = "[ \\t]";
// Horizontal space with at most one line break (LF or CR LF) in it.
inline constexpr std::string_view GAP = "[ \\t]*(?:\\r?\\n[ \\t]*)?";
// The body of a Greek-letter class: every Greek letter, capital or small,
// with or without tonos and dialytika.
inline constexpr std::string_view LETTERS = greek::LETTERS;
// The body of a class of the Greek capitals.
inline constexpr std::string_view CAPITALS = greek::CAPITALS;

// The composite pieces, built once (regular-expression source text, UTF-8).
const std::string& WORD();
const std::string& STREET();
const std::string& STREET_PREFIX();
const std::string& ROAD_KIND();
const std::string& ADDRESS_WORD();
const std::string& ADDRESS_COMPONENT();
const std::string& ADDRESS_SINGLE_LINE();
const std::string& ADDRESS_STREET();
const std::string& NUMBER_LABEL();
const std::string& HOUSE_VALUE();
const std::string& HOUSE_SEPARATOR();
// A contact's label at a word's start: a phone's, a mobile's, a fax's or an
// e-mail's ("Τηλέφωνο", "Τηλ.", "Tel", "Κινητό", "Φαξ", "Fax", "e-mail").
//   matches "Κινητό", "ΤΗΛ.", "Email"; not "Τηλεόραση", "Κινητής", "Telos"
const std::string& CONTACT_LABEL();
const std::string& TOWN_WORD();
const std::string& TOWN_SECOND_WORD();
const std::string& HOUSE_NUMBER();
const std::string& WRAPPED_HOUSE_NUMBER();
const std::string& ADDRESS_CORE();

// ---------------------------------------------------------------- addresses

// A street prefix (Οδός, Οδ., Λεωφόρος, Λεωφ., Λ., any case), a street name
// of one to four parts (broken once across a line at most), a house number,
// and optionally a postcode and a town after a comma or dash. A road whose
// name opens with its kind before a capitalised "Οδός" ("Εθνική Οδός",
// "Παλαιά Επαρχιακή Οδός") is matched from its kind.
// The town is one word or two and no address label; a second word with a
// house number after it is the next column's street read on the same
// line, and ends the town before it.
//   matches "Οδός Πανεπιστημίου 10, 10679 Αθήνα", "Επαρχιακή Οδός
//   Άργους-Ναυπλίου 21"; not "Σταδίου 5"
const Regex& ADDRESS_RE();

// A postcode (group "value") directly after a complete address: a prefixed
// street address, or "Διεύθυνση[ κατοικίας]:" with a street and number.
//   matches "Διεύθυνση: Σταδίου 5, 10564"; not "12, 10562"
const Regex& ADDRESS_CONTEXT_RE();

// A street and house number followed by a postcode and a town, as a sender
// block or a letterhead prints them with no street prefix and no label: the
// postcode and town after a comma on the same line, or opening the next
// line. The postcode and town anchor it where a prefix would: no postcode,
// no address. Groups "street" (the street and number), "value" (the
// postcode) and "town"; the street's first part is a word of three letters
// or more, the house number one to three digits with an optional letter;
// the town, as ADDRESS_RE's, takes no next column's street. A line break
// may also cut the postcode between its groups, or stand between the
// postcode and a town alone on the line under it (a cell that wraps).
//   matches "Σόλωνος 44, 106 79 Αθήνα", "Σόλωνος 44" + line break + "106 79
//   Αθήνα", "Σόλωνος 44, 106 79" + line break + "Αθήνα"; not "Σόλωνος 44
//   Αθήνα", "Τηλ. 210 7532834", "Σύνολο 4, 59.822,91"
const Regex& SENDER_ADDRESS_RE();

// The matches of SENDER_ADDRESS_RE over `text` that share no character with
// a match of ADDRESS_RE and follow no address label on their line (a
// prefixed or labelled address keeps its own grammar).
std::vector<Match> sender_address_matches(std::u32string_view text);

// Whether `text` ends with an address label ("Διεύθυνση:", "Διεύθυνση
// κατοικίας", "οδός", "επί της οδού"), blanks and a colon after it.
bool ends_with_address_label(std::u32string_view text);

// The street's name that a word OCR read in Latin letters stands for where a
// street stands (after an address label, before a house number): a capital
// and letters of which two or more are small Latin letters and the others
// capitals (a capital OCR read as the Greek one of the same shape taken as
// that Latin letter) or a 0, 6 or 8 between two letters, no contact's label
// (CONTACT_LABEL), read as the first of greek_street_readings when that has
// the word's length. Nothing for any other word.
//   "Tafpdmov" gives "Ταβρόπου", "TaBponov" "Ταβροπου", "EAev8epiou"
//   "Ελευθεριου"; "Tel", "Email", "TAFPDMOV", "tafpdmov", "Maria", "Ab8",
//   "8epiou" and "Ταβρόπου" give nothing
std::optional<std::u32string> latin_street_reading(std::u32string_view word);

// Whether the word at `label_pos` of `line` ("Διεύθυνση") opens the name of
// a directorate rather than labels an address: a capitalised word that
// names a service follows it in the same cell ("Διεύθυνση Οικονομικών
// Υπηρεσιών", "ΔΙΕΥΘΥΝΣΗ ΠΡΟΣΩΠΙΚΟΥ"), and neither a colon nor a number
// follows the name's genitive words.
//   true for "Διεύθυνση Ανθρώπινου Δυναμικού · Τμήμα Μισθοδοσίας"; false
//   for "Διεύθυνση: Σταδίου 5", "Διεύθυνση κατοικίας", "Διεύθυνση
//   Αλληλογραφίας", "Διεύθυνση Οικονομικών Υπηρεσιών: Σταδίου 5"
bool names_a_service(std::u32string_view line, std::size_t label_pos);

// Whether `value` ends with a month and a year, a month in its nominative
// and a number, or a year's word and a year of 19xx or 20xx ("Οκτώβριος
// 2025", "Μήνας Ιουλίου 2024", "Μάιος 3", "ΚΑΤΑΣΤΑΣΗ ΕΤΟΥΣ 2025", "χρήσης
// 2024"): a date, never a street and its number. A street named after a
// date ("28ης Οκτωβρίου 15") keeps its house number.
bool month_dated(std::u32string_view value);

// Whether the last word of `value` before its closing number is the noun of
// a bill's or a contract's numbered field, in the genitive ("Αρ. παροχής 4",
// "Ημ. έκδοσης 04", "λογαριασμού 12"): a field's number or a date's day,
// never a street and its house number.
bool numbered_field(std::u32string_view value);

// Whether `value`, read as a street and its house number, is a date
// (`month_dated`) or a numbered field (`numbered_field`) instead.
bool dated_or_numbered(std::u32string_view value);

// Whether the street at `start` of `text` follows an address label on its
// line, or opens its line under a label that ends the line above: the
// label's own grammar reads that address.
bool after_address_label(std::u32string_view text, std::ptrdiff_t start);

// A postcode (group "value") after a postcode label (Τ.Κ., ΤΚ, Τ Κ,
// Ταχυδρομικός Κώδικας), IGNORECASE, Greek letters only.
//   matches "Τ.Κ. 106 79", "ΤΚ10679"; not "T.K. 10679" (Latin), "ΤΚ 96679"
const Regex& POSTAL_LABEL_RE();

// Whether `word` names a town: one of the lexicon's towns (compared folded,
// as written there), or a town that names a tax office, in any of its cases
// ("Αθήνα" of "Α' Αθηνών", "Λάρισα" of "Λάρισας": compared folded, one case
// ending of each taken off).
bool known_town(std::u32string_view word);

// A postcode (group "value", three and two digits with one blank between
// them or none, that no figure, dot, comma or slash runs into) before a
// known town (group "town"), with no label and no street; or, after a comma,
// before one capitalised word that ends the address (its line, a middle dot,
// a comma, a semicolon, a bar, or a dash, a colon or a full stop between
// blanks follows), a place the lexicon need not know.
// Ordered by start.
//   matches "546 45 Θεσσαλονίκη", "10563 Αθήνα", "Πανεπιστημιούπολη, 265 04 Ρίο · Τηλ.";
//   not "546 45 Ευρώ", "3.546 45 Αθήνα", ", 265 04 Ρίο Πατρών"
std::vector<Match> postcode_town_matches(std::u32string_view text);

// Postcodes after a label, followed (when `context`) by postcodes after an
// address and postcodes before a known town, ordered by the start of the
// whole match (stable: at equal starts the labelled match first). Nothing is
// removed.
std::vector<Match> postal_matches(std::u32string_view text, bool context = true);

// The postcodes that follow `address` where it stands in `text` (its words
// one blank apart or more, a line break among them included, and no letter
// or digit on either side): after it at most a comma or a dash and blanks of
// its line, a column's gap included, then a postcode of its own, three and
// two digits with one blank (a space or a tab) between them or none, that no further figure
// continues. The postcode's label is the address's: no other is needed.
//   after "Εγνατίας 25": "Εγνατίας 25\t412 85 Λάρισα", "Εγνατίας 25, 41285"
//   give "412 85", "41285"; "Εγνατίας 25 412,50 €", "Εγνατίας 250" give none
std::vector<std::u32string> postcodes_after(std::u32string_view text, std::u32string_view address);
// The same, as matches in `text` (group "value" the postcode), for a reader
// that maps the postcode back to the words it was read from.
std::vector<Match> postcode_matches_after(std::u32string_view text, std::u32string_view address);

// One-line postal fields (town, street label, street, number, postcode label,
// postcode) with a review flag: false for exact labels, true for a field
// admitted only by OCR tolerance (only when `ocr`).
std::vector<std::pair<Match, bool>> postal_field_matches(std::u32string_view text,
                                                         bool ocr = false);

// ---------------------------------------------------------------- case numbers

// Case labels: ΓΑΚ and ΕΑΚ (full stops and spaces optional, Greek letters or
// their Latin look-alikes), Αριθμός Κατάθεσης/Απόφασης/Πινακίου, Αρ. Κατ.,
// Αρ. Απόφ.
const std::string& CASE_LABEL();
// A number (1-7 digits, or 1-3 digits, a space and 3 digits), optionally a
// slash and a year of 2-4 digits; no digit or "/" after it.
const std::string& CASE_VALUE();

// A case label, an optional separator, at most one line break, the value.
//   matches "ΓΑΚ: 12345/2020", "G.A.K. 1234"; not "ΓΑΚΑ 12345", "ΓΑΚ 12345678"
const Regex& CASE_RE();
// ΓΑΚ/ΕΑΚ or ΕΑΚ/ΓΑΚ and two numbers with a 19xx/20xx year.
//   matches "ΓΑΚ/ΕΑΚ: 1234/567/2020"
const Regex& PAIRED_CASE_RE();
// A decision reference: "υπ' αριθ. 1234/2020 απόφαση".
const Regex& DECISION_RE();
// The prose aliases of the label lexicon's case-number kind, then the value;
// built on first use from the lexicon and kept for the process.
const Regex& typed_case_pattern();

// Every case number of `text` (group "value"), from the paired, labelled,
// decision and lexicon grammars: a value that runs into a letter or digit is
// dropped, a later match of the same value span replaces an earlier one in
// its place, and the result is ordered by the start of the whole match.
std::vector<Match> case_matches(std::u32string_view text);

// ---------------------------------------------------------------- birth dates

// One date that directly follows a birth label or verb. Every offset indexes
// the text given to birth_matches, and `value` is that text's own slice, as
// written (ordinal endings included).
struct BirthMatch {
  std::size_t start = 0;  // the whole match, label included
  std::size_t end = 0;
  std::size_t value_start = 0;
  std::size_t value_end = 0;
  std::u32string value;
  // A numeric alternative (day first, or year first) matched and was a real
  // date.
  bool numeric = false;
  bool operator==(const BirthMatch&) const = default;
};

// Whether `day`/`month`/`year` is a day of the calendar (29 February only in
// a leap year).
bool real_date(int year, int month, int day);

// The birth-date grammar for one value of `ocr` (which admits the Latin "n"
// as an ordinal ending), in folded form; built once per value.
const Regex& birth_date_grammar(bool ocr);

// The dates right after a birth label ("γεννήθηκε", "ημερομηνία γέννησης",
// "date of birth", "DOB", "born", ...). The grammar runs over the folded text;
// each folded character is traced back to the code point it came from, so
// the spans index `text` even where folding drops accents or expands a
// character. A numeric date that is no real calendar date is skipped.
std::vector<BirthMatch> birth_matches(std::u32string_view text, bool ocr = false);

}  // namespace quorvel::context_fields
