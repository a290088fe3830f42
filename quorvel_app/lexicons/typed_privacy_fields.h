// Typed field labels: the label texts that announce a person's name, a
// company name, a tax office or a postal address in a label/value field, and
// the test that tells which of these kinds a whole text names.
//
// Keys are label texts in normalize_label form with every space removed, so
// a label in capitals, without accents, with a trailing colon or in
// parentheses has the kind of its form in the table. The tables are built
// once and then only read.
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel::typed_privacy_fields {

// Kind name to its label texts, in order: NAME (12 labels), COMPANY_NAME
// (19) and TAX_OFFICE (4). The two address labels enter KEYS directly.
const std::vector<std::pair<std::string_view, std::vector<std::u32string_view>>>& LABELS();

// Label key to kind name: 34 keys (the four tax-office forms share one).
const std::unordered_map<std::u32string, std::string_view>& KEYS();

// The kind name of the label that the whole text is ("NAME",
// "COMPANY_NAME", "TAX_OFFICE", "ADDRESS"), or nothing: a label followed
// by a value has no kind.
std::optional<std::string_view> kind(std::u32string_view text);

}  // namespace quorvel::typed_privacy_fields
