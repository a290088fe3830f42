// The fixed tables of the bank-account rules that the identifier passes
// share: the IBAN length of each country, and the bank-account label.
#pragma once

#include <optional>
#include <string_view>

#include "base/regex.h"

namespace quorvel::financial_review {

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

}  // namespace quorvel::financial_review
