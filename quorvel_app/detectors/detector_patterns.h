// The detector's value patterns and label-gated rules.
//
// Each pattern recognises the shape of one kind of value; the text detectors,
// the OCR page detection and several field passes search with them. Every
// pattern is compiled once, on first use, and shared read-only by all
// threads. The pieces returned as strings are UTF-8 pattern text, not
// compiled by themselves, that other modules compose into patterns of their
// own.
//
// A tab in the text stands for a cell's edge (a text layer writes one where
// a column's gap or a drawn rule parts two runs): no value pattern reads
// across it, while a label still reaches its value in the next cell.
//
// Not here: the money matcher, which belongs to the money resolver.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/regex.h"
#include "records/detector.h"

namespace quorvel {

// ---------------------------------------------------------------- contact

// local@label.rest: ASCII local part, one domain label, a dot, then any run of
// letters, digits, hyphens and dots (a trailing dot included). Not bounded.
const Regex& EMAIL_RE();
// An e-mail of EMAIL_RE's shape that a line break cuts after one of its
// hyphens, in its local part or its domain ("maria.papa-" over
// "dopoulou@mail.gr"): the hyphen ends the line, the rest opens the next
// (white space around the break aside). Its start follows no character of
// an e-mail.
const Regex& EMAIL_ACROSS_BREAK_RE();
// A Greek ten-digit number (mobile 69x or landline 2xx), optional +30 or 0030,
// in one of six layouts with single space or hyphen separators.
const Regex& PHONE_RE();
// A dotted IPv4 address, octets 0-255 without leading zeros.
const Regex& IP_ADDRESS_RE();
// Three unaccented capitals (Latin or Greek), optional separator, 4 digits,
// optionally -4 more digits.
const Regex& LICENSE_PLATE_RE();

// ---------------------------------------------------------------- bank, dates

// The loose shape of an IBAN; no country length, no check digits.
const Regex& IBAN_RE();
// The twelve Greek month names as dates spell them, each in the genitive
// before the nominative ("Ιουλίου", "Ιούλιος").
const std::vector<std::string>& GREEK_MONTH_FORMS();
// The months shortened to three letters ("Νοε", "Μαΐ"; "Σεπτ" too), in any
// case, with or without a full stop, as one alternation of a pattern.
const std::string& GREEK_MONTH_SHORT();
// The names and their short forms as one alternation of a pattern.
const std::string& GREEK_MONTH_SPELLED();
// Numeric day/month/year (day first, or year first with two-figure month
// and day), or day (with ordinal ending) + Greek month (whole or short) +
// year.
const Regex& DATE_RE();
// A numeric date of DATE_RE that OCR reads with one letter glued before it,
// a speck beside the figures read as a letter («Ά14/10/2025»): the date
// alone. Not after two letters or more («ΑΡ14/10/2025» is a code).
const Regex& OCR_GLUED_DATE_RE();

// ---------------------------------------------------------------- companies

const std::string& COMPANY_SUFFIX_CORE();
// A legal form, optionally preceded by ΜΟΝΟΠΡΟΣΩΠΗ.
const std::string& COMPANY_SUFFIX();
const std::string& COMPANY_NOT_LETTER();
const std::string& COMPANY_WORD();
const std::string& COMPANY_ARTICLE();
const std::string& COMPANY_FIRST_WORD();
const std::string& COMPANY_CONNECTOR();
const std::string& COMPANY_NAME_SEQ();
// «ΑΛΦΑ ΒΗΤΑ Α.Ε.»
const Regex& COMPANY_NAME_SUFFIX_AFTER_RE();
// «Α.Ε. ΑΛΦΑ ΒΗΤΑ»
const Regex& COMPANY_NAME_SUFFIX_BEFORE_RE();
// «Delta Airlines», or «Delta Trust Bank» after «Bank: » / «Bank name: ».
const Regex& COMMERCIAL_STRUCTURE_RE();
const std::string& COMPANY_CONTEXT_WORD();
const std::string& COMPANY_CONTEXT_NAME_SEQ();
// Two to six capitalised words of at least four characters.
const Regex& COMPANY_CONTEXT_VALUE_RE();

// ---------------------------------------------------------------- registries

const std::string& REGISTRY_LABEL();
// A registry label and a 4-7 digit number (group 1); case-insensitive.
const Regex& REGISTRY_NUMBER_RE();

// ---------------------------------------------------------------- digit runs

const Regex& NINE_DIGITS_RE();
const Regex& ELEVEN_DIGITS_RE();
const Regex& FIVE_DIGITS_RE();

// ---------------------------------------------------------------- documents

// 1-3 letters, 5-8 digits, optionally the issuing authority («Τ.Α. Αθηνών»).
const Regex& ADT_VALUE_RE();
// Two letters (ASCII or unaccented Greek capitals) and exactly 7 digits.
const Regex& PASSPORT_VALUE_RE();
// One or two ASCII capitals and 6-8 ASCII digits, no boundaries.
const Regex& PASSPORT_FIELD_RE();
// A payment card's number as written in a sentence: four groups of four
// digits parted by spaces or hyphens (a fifth group of one to three digits
// allowed), or 13-19 digits in one run; no group of a longer run of digit
// groups (an IBAN's).
const Regex& CARD_VALUE_RE();

// ---------------------------------------------------------------- cases, places

// 1-7 digits, optionally /year of 2-4 digits.
const Regex& CASE_NUMBER_VALUE_RE();
// «Οδού 28ης Οκτωβρίου αρ. 15Α»: the street word belongs to the match.
const Regex& ADDRESS_VALUE_RE();
// One to four Greek words and a house number.
const Regex& DIR_ADDRESS_VALUE_RE();
// «Κατοίκου Νέας Σμύρνης»: one or two capitalised place words.
const Regex& RESIDENCE_VALUE_RE();

// ---------------------------------------------------------------- names

// A maximal run of Greek (accented, diaeresis) or ASCII letters.
const Regex& NAME_TOKEN_RE();

// ---------------------------------------------------------------- accent folding

// Small accented and diaeresis Greek vowels to their plain letters; every
// other character (capitals included) unchanged.
const std::unordered_map<char32_t, char32_t>& ACCENT_FOLD();
std::u32string accent_fold(std::u32string_view text);

// ---------------------------------------------------------------- label-gated rules

// A value pattern trusted only when one of its label keywords occurs on the
// same line. Keywords are lower case, with accents where the word has them.
struct LabeledPattern {
  LabeledPattern(FindingType finding_type, const Regex* value_re,
                 std::vector<std::u32string> label_keywords, bool label_must_precede = false,
                 bool ocr_value_normalise = true)
      : finding_type(finding_type),
        value_re(value_re),
        label_keywords(std::move(label_keywords)),
        label_must_precede(label_must_precede),
        ocr_value_normalise(ocr_value_normalise) {}

  FindingType finding_type;
  const Regex* value_re;
  std::vector<std::u32string> label_keywords;
  // Only values after the label count.
  bool label_must_precede = false;
  // OCR lines have their digit look-alikes mapped to digits before the
  // value search.
  bool ocr_value_normalise = true;

  // Field by field; value patterns compare by pattern text and flags.
  bool operator==(const LabeledPattern& other) const;
};

// One value found by a label-gated or structured-field search.
struct LabeledMatch {
  LabeledMatch(std::u32string text, std::ptrdiff_t start, std::ptrdiff_t end,
               std::optional<std::string> validation_status = std::nullopt,
               std::optional<std::string> association_context = std::nullopt)
      : text(std::move(text)),
        start(start),
        end(end),
        validation_status(std::move(validation_status)),
        association_context(std::move(association_context)) {}

  // The value as found, surrounding white space removed.
  std::u32string text;
  // Offsets in code points of the searched line or text, end exclusive.
  std::ptrdiff_t start;
  std::ptrdiff_t end;
  std::optional<std::string> validation_status;
  std::optional<std::string> association_context;
  bool operator==(const LabeledMatch&) const = default;
};

const std::vector<std::u32string>& COMPANY_CONTEXT_KEYWORDS();
const std::vector<std::u32string>& GAK_EAK_LABEL_KEYWORDS();

// The rows. Each is one shared instance; the postal-code, case-number and
// birth-date rows are told apart by their address.
const LabeledPattern& COMPANY_CONTEXT_PATTERN();
const LabeledPattern& AFM_PATTERN();
const LabeledPattern& AMKA_PATTERN();
const LabeledPattern& POSTAL_CODE_PATTERN();
const LabeledPattern& ADT_PATTERN();
// The identity card by its name ("του δελτίου ταυτότητας AK 482913") or by
// the initials of its name, "Δ.Α.Τ." (no form's label, written in running
// text), the value after it: the scan's label-gated row, where the initials
// "ΑΔΤ" of the form's label are left to the field and association stages.
const LabeledPattern& ADT_NAMED_PATTERN();
const LabeledPattern& PASSPORT_PATTERN();
const LabeledPattern& CARD_PATTERN();
const LabeledPattern& BIRTH_DATE_PATTERN();
const LabeledPattern& GAK_EAK_PATTERN();
const LabeledPattern& ADDRESS_PATTERN();
const LabeledPattern& DIR_ADDRESS_PATTERN();
const LabeledPattern& RESIDENCE_PATTERN();

// ---------------------------------------------------------------- structured fields

// Line start, optional item number («3.», «1)»).
const std::string& FIELD_START();
// Spaces or tabs, optionally one line break and the next line's indentation.
const std::string& FIELD_GAP();
const std::string& FULL_REGISTRY_LABEL();
const std::string& CARD_FIELD_LABEL();
const std::string& NAME_FIELD_LABEL();
const std::string& NAME_FIELD_WORD();
// A registry-number field row; the 8-20 digit value in group "value" ends
// its line. Case-insensitive, multi-line.
const Regex& STRUCTURED_REGISTRY_RE();
// The same row shape with the card-number label.
const Regex& STRUCTURED_CARD_RE();

}  // namespace quorvel
