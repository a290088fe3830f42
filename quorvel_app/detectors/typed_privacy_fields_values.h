// Value checks of typed label/value fields: whether a text is a locality (an
// optional postal code and a few capitalised place words), and whether a
// candidate value has the shape that its field's kind promises.
//
// The checks return a truth value only; a value is never cleaned, corrected
// or shortened. An empty or blank text is never a locality nor a valid value.
#pragma once

#include <string_view>

namespace quorvel::typed_privacy_fields {

// Whether `value` (trimmed of spaces and commas) is an optional postal code
// and one to three capitalised place words; as a `continuation` of an
// accepted address without a postal code, one word only.
bool locality(std::u32string_view value, bool continuation = false);

// Whether `value` is a plausible value of `kind` ("ADDRESS", "NAME",
// "TAX_OFFICE"; any other kind takes the company-name test). One to ten
// words without ":" or "=" in every case.
bool valid(std::string_view kind, std::u32string_view value);

}  // namespace quorvel::typed_privacy_fields
