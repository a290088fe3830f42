// The IBAN span scanner: the one test in the system that decides whether a
// piece of text is a valid IBAN (ISO 13616, ISO 7064 MOD 97-10).
//
// A value is reported with its characters exactly as written, separators and
// at most one line break included. Nothing is repaired: a wrong character or
// check digit simply means no span there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

struct IbanSpan {
  std::u32string text;    // text[start:end] of the scanned text
  std::size_t start = 0;  // offset of the first letter
  std::size_t end = 0;    // just after the last letter or digit
  bool operator==(const IbanSpan&) const = default;
};

// How far from a candidate start the scan reads.
inline constexpr std::size_t IBAN_WINDOW = 120;
// Letters and digits an IBAN may have; the 35th stops the reading.
inline constexpr std::size_t IBAN_MAX_LENGTH = 34;
// Consecutive separators allowed between two letters or digits.
inline constexpr std::size_t IBAN_MAX_SEPARATOR_RUN = 4;
// Line feeds allowed inside one value.
inline constexpr std::size_t IBAN_MAX_LINE_BREAKS = 1;

// Every checksum-valid IBAN of `text`, in increasing order of start, never
// overlapping. Offsets count code points.
std::vector<IbanSpan> iban_spans(std::u32string_view text);

// iban_spans(text), and besides them the Greek values of 27 characters that
// run straight into a letter of any script, as a cell's text runs into the
// next cell's where the page leaves no space between them
// ("GR1601101250000000012300695Πάτρα" holds "GR1601101250000000012300695").
// A Greek value holds only digits after "GR", so where its 25 digits end and
// a letter begins is where it ends; a digit after them still rules it out,
// and so does a word character before it. The checksum decides as ever.
std::vector<IbanSpan> iban_spans_before_letters(std::u32string_view text);

// The first span of iban_spans(text) when it starts at offset 0, read from
// the start of `text` alone (the scan never looks further than IBAN_WINDOW
// and the character after it), so a long text costs no more than a short one.
std::optional<IbanSpan> leading_iban_span(std::u32string_view text);

// The text with the look-alikes that OCR reads for a 0 (O, o and the Greek
// omicrons) turned to 0 where a would-be IBAN must hold a digit: its two
// check characters, and every character of a Greek IBAN after "GR". A
// would-be IBAN starts at two ASCII letters that no word character precedes
// and runs on over the separators and the one line break that iban_spans
// reads over. A Greek one whose 27th character ends its run may also hold
// up to two other look-alikes of digits where it must hold a digit (Y for 7
// or 9, I or l for 1, S for 5, B for 8, Z for 2 and a few more): those are
// written as the digits that make its checksum pass, when exactly one
// reading of them does. A Greek IBAN whose "GR" OCR reads as look-alikes (a
// 6 for the G, a Latin B or a Greek beta for the R: "6Β89 0172 ..."; with
// `country_as_figures` an 8 for the R too, "6834 0170 ...") is
// written with "GR" where the value it then opens is a Greek IBAN whose
// checksum passes. One code point for one, so an offset into the
// result is an offset into `text`; nothing else changes, and the checksum
// of iban_spans still decides whether the result holds an IBAN there.
std::u32string iban_ocr_digits(std::u32string_view text, bool country_as_figures = false);

// The one Greek IBAN that several readings of the same value agree on
// character by character: each reading is its 27 letters and digits, no
// separators; at least one opens with "GR"; at each later place a character
// may be any digit that one of the readings holds there, or that a
// look-alike it holds stands for (iban_ocr_digits' look-alikes, and the
// zeros). Where exactly one choice passes the checksum, that choice; nothing
// when none or more than one does, when a place has no digit in any
// reading, or when the choices are too many to try (more than 16): the more
// choices, the likelier one passes by chance.
//   {"6Β9101101380000138234016670", "GRI101101380000138294016670"} read as
//   one: "GR9101101380000138294016670"
std::optional<std::u32string> greek_iban_of_readings(const std::vector<std::u32string>& readings);

// The one Greek IBAN that the readings of one table cell hold, each
// reading the cell's text as OCR gives it, the cell's edges read into it:
// its left rule as a sign or a letter or two before the value ("|", "Ι",
// "(", "11"), its right rule or the next cell's letters after it ("...541I",
// "...5411", "...541Νάουσα"). Only the letters and digits of a reading
// count, from where the value opens: a country code "GR" or its look-alikes (a 6, Θ, O or 0 for the G; a B, Β,
// β, 8, Λ or P for the R) after at most three letters and digits of its
// word (a rule read as a sign ends a word: "901306587|GR..."); it opens 25
// characters whose look-alikes read one
// way make a Greek IBAN whose checksum passes (greek_iban_of_readings);
// what follows them is no part of it. When no reading holds one, the last
// figure may be the one the cell's edge cuts, read as a sign, a letter, a
// wrong digit or nothing: where at least two readings agree on the 24
// digits after the country (zeros read as O count as zeros, and so does a
// letter that stands for one figure only when a figure follows it: "GRB001"
// reads "GR8001") and no other
// 24 are agreed on, the one digit that then passes the checksum is taken
// as the last (at most one digit ever does). Nothing when the readings
// hold two different values or decide none.
//   {"|GR640171214188920093395062E", "|GR640171214188920093395062¢"} hold
//   "GR6401712141889200933950628"
std::optional<std::u32string> greek_iban_of_cell_readings(
    const std::vector<std::u32string>& readings);

// Where in the cell reading `reading` the first value opens as
// greek_iban_of_cell_readings reads one: its country code, followed by at
// least 24 digits or look-alikes of digits among its next 25 letters and
// digits; nothing when none does.
std::optional<std::size_t> greek_iban_cell_start(std::u32string_view reading);

// Whether `text` is written as an ISO 11649 creditor reference, the payment
// code of a bill ("RF18 5390 0754 7034"): "RF" in either case, two check
// figures, then 1 to 21 letters or digits, single blanks between groups
// allowed. RF is no country's code, so such a text is never an IBAN. Its
// check (MOD 97-10 with the first four characters moved to the end, as an
// IBAN's) is not asked: a code read with one figure wrong is a payment
// code all the same.
bool creditor_reference(std::u32string_view text);

// True when the letters and digits of `compact` (upper case, no separators)
// have the ISO 7064 MOD 97-10 remainder 1 after the first four characters
// are moved to the end.
bool iban_checksum_ok(std::u32string_view compact);

}  // namespace quorvel
