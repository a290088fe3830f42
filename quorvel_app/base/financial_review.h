// The fixed tables of the bank-account rules: the IBAN length of each
// country, the bank-account label and the Greek letters that print like the
// Latin letters of an account number, with the compact forms of a written
// value. The scope rules that use them are in detectors/financial_review_scope.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/regex.h"

namespace quorvel::financial_review {

// The full IBAN length (country code and check digits included) of each
// country whose length is known: exactly 13 rows, in this order.
using LengthRow = std::pair<std::u32string_view, int>;
const std::array<LengthRow, 13>& LENGTHS();

// The IBAN length of a two-letter upper-case country code: GR 27, GB 22,
// DE 22, FR 27, IT 27, ES 24, NL 18, BE 16, CY 28, CH 21, AT 20, IE 22, PT 25;
// nothing for any other code.
std::optional<int> LENGTHS(std::u32string_view country);

// A bank-account label, case-insensitive: "IBAN" (Latin or Greek look-alike
// letters, optionally a number or Greek word before a colon), "account(s)"
// with "bank" before and "number", "details" or "no" after it, or the Greek
// account noun in folded form, with its separator and one line break.
//   matches "αριθμοσ λογαριασμου:" and "Bank account no."; not "accountant"
const Regex& LABEL();

// The Greek letters that print like Latin ones in an account number: Ο and ο
// (U+039F, U+03BF) to O, Ι and ι (U+0399, U+03B9) to I, Β and β (U+0392,
// U+03B2) to B; every other character is returned unchanged.
char32_t SHAPE_LOOKALIKES(char32_t c);

// The compact form of a written value: its separators removed, the rest
// translated by SHAPE_LOOKALIKES and upper-cased. `label_form` removes only
// space, tab, CR, LF, full stop and hyphen (the value after a label);
// otherwise every white-space character, full stop and hyphen goes.
std::u32string compact_form(std::u32string_view value, bool label_form);

}  // namespace quorvel::financial_review
