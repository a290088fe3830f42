// The canonical JSON text of a value and its digests.
//
// The canonical text is the one form in which review and report records are
// hashed: members sorted by key in code-point order (the byte order of their
// UTF-8), ", " between elements and ": " after keys, every character outside
// printable ASCII escaped as \uXXXX with lower-case hexadecimal digits (two
// escapes, a surrogate pair, above U+FFFF), integers in plain decimal and
// doubles as the shortest text that reads back as the same double: ".0"
// added to a whole number, exponent form ("1e-05", "1e+16") below 1e-4 and
// from 1e16 on, NaN, Infinity and -Infinity as those words. nlohmann's dump
// differs in separators, key order, exponents, non-finite values and, now
// and then, in the digits of a double, so it is never used for this.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace quorvel::json_text {

// The canonical text of `value`. Throws ValueError for a text that is not
// valid UTF-8 and for a binary or discarded value.
std::string canonical_text(const nlohmann::json& value);
std::string canonical_text(const nlohmann::ordered_json& value);

// The shortest text of a double as canonical_text writes it.
std::string double_text(double value);

// SHA-256 of the canonical text, 64 lower-case hexadecimal characters.
std::string digest(const nlohmann::json& value);
std::string digest(const nlohmann::ordered_json& value);

// HMAC-SHA-256 of the canonical text under this installation's secret key
// (install_secret), 64 lower-case hexadecimal characters. Used for every
// identifier that is digested from a path or a person's name and travels in
// a report, so that trying likely names cannot recover it. Throws
// InstallSecretError when no key can be read or made; never falls back to
// the bare digest.
std::string keyed_digest(const nlohmann::json& value);
std::string keyed_digest(const nlohmann::ordered_json& value);

}  // namespace quorvel::json_text
