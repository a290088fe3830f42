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
#include <string_view>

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

// ---------------------------------------------------------------- report text

// The text of a report file: indented by 2 spaces, "," at the end of an item
// line, ": " between key and value, "{}" and "[]" for empty containers,
// members in insertion order, lines joined by platform::kLineSeparator and
// no line break after the last line. Strings and numbers are written as in
// the canonical text (ASCII only; NaN, Infinity and -Infinity bare). Throws
// ValueError as canonical_text does.
std::string report_text(const nlohmann::ordered_json& value);

// Reads a JSON text into a tree that keeps member order. Beyond strict JSON
// it reads the bare words NaN, Infinity and -Infinity as doubles. A number
// with a fraction or an exponent is a double, any other an integer; a key
// that repeats keeps its first place and takes its last value. Throws
// ValueError for text that is not strict UTF-8, a byte-order mark, bytes
// after the value, a raw control character in a string, an escape of a lone
// surrogate, an integer that does not fit 64 bits or any other syntax error.
nlohmann::ordered_json parse_text(std::string_view text);

// Equality of values as the review records compare them: object members in
// any order, an integer equal to a double of the same value, NaN equal to
// nothing (itself included), booleans equal only to booleans.
bool deep_equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b);

// The member `key` of `object`. Throws KeyError when `object` is no object
// or has no such member; never inserts one.
const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, std::string_view key);
nlohmann::ordered_json& member(nlohmann::ordered_json& object, std::string_view key);

// The member `key` of `object`, or nullptr when `object` is no object or
// lacks it.
const nlohmann::ordered_json* find_member(const nlohmann::ordered_json& object,
                                          std::string_view key);

}  // namespace quorvel::json_text
