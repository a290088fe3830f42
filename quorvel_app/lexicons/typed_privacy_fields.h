// Typed field labels: the label texts that announce a person's name, a
// company name, a tax office or a postal address in a label/value field, the
// test that tells which of these kinds a whole text names, and the word
// shapes that the value checks read.
//
// Keys are label texts in normalize_label form with every space removed, so
// a label in capitals, without accents, with a trailing colon or in
// parentheses has the kind of its form in the table. The tables are built
// once and then only read.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/regex.h"

namespace quorvel::typed_privacy_fields {

// The key of a label: its normalize_label form with every space removed.
std::u32string label_key(std::u32string_view label);

// Kind name to its label texts, in order: NAME (12 labels), COMPANY_NAME
// (19) and TAX_OFFICE (4). The two address labels enter KEYS directly.
const std::vector<std::pair<std::string_view, std::vector<std::u32string_view>>>& LABELS();

// Label key to kind name: 34 keys (the four tax-office forms share one).
const std::unordered_map<std::u32string, std::string_view>& KEYS();

// The kind name of the label that the whole text is ("NAME",
// "COMPANY_NAME", "TAX_OFFICE", "ADDRESS"), or nothing: a label followed
// by a value has no kind.
std::optional<std::string_view> kind(std::u32string_view text);

// One value word (full match): letter runs of any script joined by "-", "’"
// or "'", and at most one final full stop.
const Regex& ATOM();

// A slash abbreviation (full match): one to four Greek letters, a slash, one
// to four Greek letters, an optional full stop.
const Regex& ABBREVIATION();

// Whether the first character is a cased character in upper case (a
// title-case letter does not count).
bool upper_first(std::u32string_view word);

}  // namespace quorvel::typed_privacy_fields
