// Shared text layer: UTF-8 <-> UTF-32, the white-space set, and string
// predicates and case operations that behave as Python's str does (over ICU).
//
// Text crosses module boundaries as UTF-8 std::string; wherever offsets or
// patterns are involved it is std::u32string, so every offset counts code
// points.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::text {

constexpr char32_t kReplacement = U'\uFFFD';

// UTF-8 to code points. Malformed sequences, overlong forms, surrogates and
// values past U+10FFFF each become U+FFFD, so text read from outside is clean.
std::u32string to_u32(std::string_view utf8);
std::string to_utf8(std::u32string_view text);
std::string to_utf8(char32_t c);

// True when `utf8` is well-formed UTF-8 (no surrogates, nothing past U+10FFFF).
bool valid_utf8(std::string_view utf8);

// Replaces lone surrogates and values past U+10FFFF with U+FFFD.
std::u32string clean(std::u32string_view text);

// The white-space set: U+0009-U+000D, U+001C-U+001F, U+0020, U+0085, U+00A0,
// U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
bool is_space(char32_t c);

// The same set as ranges for a regex character class (no brackets), and its
// complement; the regex layer writes \s and \S with them.
const std::u32string& space_class_body();
const std::u32string& non_space_class_body();

// Character predicates equal to Python's str methods on one character.
bool is_alpha(char32_t c);            // L*
bool is_decimal(char32_t c);          // Nd
bool is_digit(char32_t c);            // numeric type decimal or digit
bool is_numeric(char32_t c);          // any numeric type
bool is_alnum(char32_t c);            // alpha or numeric
bool is_upper_char(char32_t c);       // Uppercase property
bool is_lower_char(char32_t c);       // Lowercase property
bool is_cased(char32_t c);            // Cased property
bool is_titlecase_char(char32_t c);   // Lt
bool is_word_char(char32_t c);        // regex \w: alnum or underscore
bool is_mark_nonspacing(char32_t c);  // Mn
bool is_ascii(char32_t c);

// The figures 0-9 alone: amounts, identifiers and dates are written in them,
// where is_digit also takes other scripts' digits.
constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }
// True when `s` is not empty and holds figures 0-9 only.
bool all_ascii_digits(std::u32string_view s);
// How many of `s`'s characters are figures 0-9.
std::size_t count_ascii_digits(std::u32string_view s);

// The Unicode general category as its two-letter name ("Lu", "Mn", "Sc", ...).
std::string general_category(char32_t c);

// String predicates equal to Python's str methods (false on an empty text,
// as Python gives).
bool is_alpha(std::u32string_view s);
bool is_digit(std::u32string_view s);
bool is_decimal(std::u32string_view s);
bool is_alnum(std::u32string_view s);
bool is_space(std::u32string_view s);
bool is_upper(std::u32string_view s);
bool is_lower(std::u32string_view s);
bool is_title(std::u32string_view s);
bool is_ascii(std::u32string_view s);

// How many letters and figures (is_alnum) `s` holds.
std::size_t alnum_count(std::u32string_view s);

// Case operations with the root locale (full mappings, final sigma in lower).
std::u32string lower(std::u32string_view s);
std::u32string upper(std::u32string_view s);
std::u32string casefold(std::u32string_view s);
// Each code point lower-cased on its own by its simple mapping, so the result
// has the length of `s` and every offset holds: no final-sigma rule ("Σ" is
// always "σ"), no expansion ("İ" gives "i").
std::u32string lower_each(std::u32string_view s);
// Python's str.title(): first cased letter after an uncased one to title
// case, the others to lower case.
std::u32string title(std::u32string_view s);

std::u32string nfc(std::u32string_view s);
std::u32string nfd(std::u32string_view s);
std::u32string nfkc(std::u32string_view s);
std::u32string nfkd(std::u32string_view s);

// split() and strip() without arguments: cut at the white-space set, empty
// pieces dropped.
std::vector<std::u32string> split(std::u32string_view s);
std::u32string_view strip(std::u32string_view s);
std::u32string_view lstrip(std::u32string_view s);
std::u32string_view rstrip(std::u32string_view s);
// strip(chars): removes any of `chars` from both ends.
std::u32string_view strip(std::u32string_view s, std::u32string_view chars);
std::u32string_view lstrip(std::u32string_view s, std::u32string_view chars);
std::u32string_view rstrip(std::u32string_view s, std::u32string_view chars);

// split(sep) with a non-empty separator, empty pieces kept.
std::vector<std::u32string> split(std::u32string_view s, std::u32string_view sep);
std::u32string join(const std::vector<std::u32string>& parts, std::u32string_view sep);

// Python's line boundaries: \n \r \v \f \x1c \x1d \x1e \x85 \u2028 \u2029.
bool is_line_break(char32_t c);

// splitlines() without keepends, at those boundaries (\r\n is one).
std::vector<std::u32string> splitlines(std::u32string_view s);

bool starts_with(std::u32string_view s, std::u32string_view prefix);
bool ends_with(std::u32string_view s, std::u32string_view suffix);
bool contains(std::u32string_view s, std::u32string_view part);

// A Python slice s[start:end] with clamping of out-of-range offsets (no
// negative indices).
std::u32string_view slice(std::u32string_view s, std::ptrdiff_t start, std::ptrdiff_t end);

// Convenience for UTF-8 literals in code and tests.
inline std::u32string u32(std::string_view utf8) { return to_u32(utf8); }

}  // namespace quorvel::text
