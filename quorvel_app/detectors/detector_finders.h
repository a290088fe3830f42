// One small finder per detection category. Each takes a text (normally a
// whole page) and returns the values of its category as strings, exactly as
// written: no offsets, no records, no confidence. The page text detection
// driver wraps them in findings.
//
// Label-gated finders go through find_labeled; grammar finders take one
// named group of a field grammar; scan finders run their own expressions
// over the whole text or line by line. No finder repairs a value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lexicons/name_matching.h"

namespace quorvel {

using FoundValues = std::vector<std::u32string>;

// E-mails in text order, repeats kept: each whole on its line, and each
// that a line break cuts after a hyphen (EMAIL_ACROSS_BREAK_RE) with its
// break, in place of the piece that opens the next line.
FoundValues find_emails(std::u32string_view text);
// Nine-digit runs on lines that carry "αφμ", kept only when the check digit
// holds; distinct.
FoundValues find_afm(std::u32string_view text);
// The same runs whose check digit fails. A labelled value that fails its
// check is carried for review, never dropped; distinct.
FoundValues find_failed_afm(std::u32string_view text);
FoundValues find_amka(std::u32string_view text);
// Postcodes after a postcode label on the same line, or on the next when the
// label ends its line or the line break falls inside the postcode; distinct.
FoundValues find_postal_codes(std::u32string_view text);
// Postcodes directly after a complete address, then those of a sender
// block's street and number (context_fields::sender_address_matches), then
// those after the town of a street that its town anchors
// (context_fields::letter_address_matches); every match, repeats kept.
FoundValues find_postal_codes_after_address(std::u32string_view text);
FoundValues find_adt(std::u32string_view text);
FoundValues find_passports(std::u32string_view text);
// Payment card numbers after a word of a card on their line ("με κάρτα
// 4916 3380 2471 5525"), each with a valid check digit.
FoundValues find_card_numbers(std::u32string_view text);
FoundValues find_birth_dates(std::u32string_view text);
// Case numbers of the whole text; distinct.
FoundValues find_gak_eak(std::u32string_view text);
FoundValues find_company_context_names(std::u32string_view text);
// A run of capitalised words read after a company context word is a heading
// of the document, no company: two words or more, none a legal form, each a
// common word of the titles of statements, lists and certificates
// ("ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ" after "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. -"). A bank's
// name of common words ("Τράπεζα Πειραιώς") is none: a town is no title word.
bool company_heading(std::u32string_view value);
// Labelled street values not inside a full address first, then full
// addresses (line breaks made spaces), postal fields and sender blocks'
// streets and numbers (with postcode and town when on the same line), and
// the streets and numbers that a town or a letter's block anchors
// (context_fields::letter_address_matches); distinct.
FoundValues find_addresses(std::u32string_view text);
// The same without the sender blocks: the addresses that a street prefix, a
// postal field or a label mark on their own.
FoundValues find_marked_addresses(std::u32string_view text);
FoundValues find_residences(std::u32string_view text);
FoundValues find_dir_addresses(std::u32string_view text);
// Letter runs that are name targets, in text order, repeats kept.
FoundValues find_names(std::u32string_view text, const NameTargets& targets);
// Short registry labels per line (4-7 digits), then full-label rows (8-20
// digits); all, repeats kept.
FoundValues find_registry_numbers(std::u32string_view text);
// Company names with a legal form or an airline/bank word per line, then
// names after a role keyword; distinct.
FoundValues find_company_names(std::u32string_view text);

// CR LF, then LF, then CR each become one space, and so does a tab (a cell's
// edge, a space on the text layer); nothing trimmed or collapsed.
std::u32string normalize_finding_whitespace(std::u32string_view text);

}  // namespace quorvel
