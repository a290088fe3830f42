/*
 * Converts text between UTF-8 and UTF-32 and carries out Python-like string operations on code
 * points. Character properties, case mapping and normalisation come from ICU: whole-string
 * operations go through to_icu(), run on UTF-16 and come back through from_icu(), while the
 * character predicates query ICU's property tables directly. White space is a fixed set written
 * out here instead. The strip functions and slice() return views into the caller's text, which
 * must outlive them; the split functions and case operations return copies.
 */
#include "base/text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <stdexcept>

namespace quorvel::text {

namespace {

// UTF-16 uses these values in pairs to spell larger code points; alone in UTF-32 they are not
// characters and have no valid UTF-8 form.
bool is_surrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

icu::UnicodeString to_icu(std::u32string_view s) {
  return icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(s.data()),
                                       static_cast<int32_t>(s.size()));
}

std::u32string from_icu(const icu::UnicodeString& u) {
  std::u32string out;
  // UTF-16 never needs fewer units than the text has code points, so this buffer is large enough.
  // U+1F600, for one, takes two units here and the later resize cuts the result to one.
  out.resize(static_cast<size_t>(u.length()));
  UErrorCode status = U_ZERO_ERROR;
  int32_t n =
      u.toUTF32(reinterpret_cast<UChar32*>(out.data()), static_cast<int32_t>(out.size()), status);
  if (U_FAILURE(status)) {
    throw std::runtime_error("UTF-32 conversion failed");
  }
  out.resize(static_cast<size_t>(n));
  return out;
}

// Turns the category number into a single bit, so that a whole group such as the letters can be
// tested with one AND.
uint32_t category_mask(char32_t c) { return U_MASK(u_charType(static_cast<UChar32>(c))); }

int32_t numeric_type(char32_t c) {
  return u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE);
}

// The instance belongs to ICU, which keeps it for later calls, so callers hold a reference and
// must not delete it. The name picks the mapping data and the mode picks the direction.
const icu::Normalizer2& normalizer(UNormalization2Mode mode, const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* n = icu::Normalizer2::getInstance(nullptr, name, mode, status);
  if (U_FAILURE(status) || n == nullptr) {
    throw std::runtime_error("ICU normaliser unavailable");
  }
  return *n;
}

std::u32string normalize(std::u32string_view s, const icu::Normalizer2& n) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString out = n.normalize(to_icu(s), status);
  if (U_FAILURE(status)) {
    throw std::runtime_error("ICU normalisation failed");
  }
  return from_icu(out);
}

bool case_ignorable(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASE_IGNORABLE);
}

// Python's final-sigma context: a cased letter before (skipping
// case-ignorable characters) and none after.
bool final_sigma_at(std::u32string_view s, size_t i) {
  size_t j = i;
  bool cased_before = false;
  while (j > 0) {
    --j;
    if (case_ignorable(s[j])) continue;
    cased_before = is_cased(s[j]);
    break;
  }
  if (!cased_before) return false;
  for (size_t k = i + 1; k < s.size(); ++k) {
    if (case_ignorable(s[k])) continue;
    return !is_cased(s[k]);
  }
  return true;
}

// Writes the set as escapes such as \x{9}-\x{d}, or with `complement` the gaps between its ranges.
// The gap walk relies on kRanges being ascending and free of overlaps. The ranges must also stay
// equal to is_space(), or the regex classes and the split and strip functions would disagree.
std::u32string build_class_body(bool complement) {
  // Ranges of the white-space set, ascending.
  static constexpr std::pair<char32_t, char32_t> kRanges[] = {
      {0x09, 0x0D},     {0x1C, 0x20},     {0x85, 0x85},     {0xA0, 0xA0},     {0x1680, 0x1680},
      {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
  };
  auto hex = [](char32_t c) {
    static const char* digits = "0123456789abcdef";
    std::u32string h;
    // The loop body runs before the test so that zero still yields the digit "0"; the complement
    // starts at that value.
    do {
      h.insert(h.begin(), static_cast<char32_t>(digits[c & 0xF]));
      c >>= 4;
    } while (c != 0);
    return U"\\x{" + h + U"}";
  };
  std::u32string body;
  auto add = [&](char32_t lo, char32_t hi) {
    body += hex(lo);
    if (hi != lo) body += U"-" + hex(hi);
  };
  if (!complement) {
    for (auto [lo, hi] : kRanges) add(lo, hi);
    return body;
  }
  char32_t next = 0;
  for (auto [lo, hi] : kRanges) {
    // `next` is the first code point not yet covered. For the first range, 0x09 to 0x0D, this adds
    // 0 to 8 and moves `next` to 0x0E, so the second gap is 0x0E to 0x1B.
    if (lo > next) add(next, lo - 1);
    next = hi + 1;
  }
  // The last range ends at 0x3000, so the closing gap runs from 0x3001 to the highest code point.
  add(next, 0x10FFFF);
  return body;
}

}  // namespace

// Each pass reads one lead byte, gathers its continuation bytes and emits exactly one code point,
// so the result never has more elements than the input has bytes. Traced for E2 82 AC: the lead
// gives 2, then 0x82, then 0x20AC, the euro sign.
std::u32string to_u32(std::string_view in) {
  std::u32string out;
  out.reserve(in.size());
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int len = 0;
    char32_t c = 0;
    // Smallest value that needs this sequence length; a smaller result means an overlong spelling.
    char32_t min = 0;
    // C0 and C1 are left out because they could only begin overlong forms of ASCII. With stray
    // continuation bytes and leads above F4 they fall to the last branch, which replaces one byte.
    if (b >= 0xC2 && b <= 0xDF) {
      len = 2;
      c = b & 0x1F;
      min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
      len = 3;
      c = b & 0x0F;
      min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
      len = 4;
      c = b & 0x07;
      min = 0x10000;
    } else {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      unsigned char cb = p[i + k];
      if ((cb & 0xC0) != 0x80) break;
      c = (c << 6) | (cb & 0x3F);
    }
    if (k < len) {
      // Truncated sequence: one replacement for the bytes consumed.
      out.push_back(kReplacement);
      // The byte that broke the sequence is not consumed and is read again as a possible lead: E2
      // 41 gives U+FFFD followed by "A".
      i += k;
      continue;
    }
    // The lead byte alone cannot rule these out: E0 80 80 decodes to 0, below 0x800, ED A0 80 to
    // the surrogate U+D800, and F4 90 80 80 to 0x110000. Each becomes one replacement for the
    // whole sequence.
    if (c < min || c > 0x10FFFF || is_surrogate(c)) {
      out.push_back(kReplacement);
    } else {
      out.push_back(c);
    }
    i += len;
  }
  return out;
}

std::string to_utf8(char32_t c) {
  // Replacing first means the branches below only meet encodable values, so the output is
  // well-formed for any input.
  if (is_surrogate(c) || c > 0x10FFFF) c = kReplacement;
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // For U+20AC the three bytes are E0|2, 80|2 and 80|2C, that is E2 82 AC.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

std::string to_utf8(std::u32string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) out += to_utf8(c);
  return out;
}

bool valid_utf8(std::string_view utf8) {
  std::u32string decoded = to_u32(utf8);
  // A replacement character in the output is valid only where the input
  // spelled it (EF BF BD); compare the round trip.
  return to_utf8(decoded) == utf8;
}

std::u32string clean(std::u32string_view s) {
  std::u32string out(s);
  // One element is swapped for one element, so the length and all offsets stay as they were.
  for (char32_t& c : out) {
    if (is_surrogate(c) || c > 0x10FFFF) c = kReplacement;
  }
  return out;
}

// Must list the same characters as kRanges in build_class_body().
bool is_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20) || c == 0x85 || c == 0xA0 ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

const std::u32string& space_class_body() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::u32string body = build_class_body(false);
  return body;
}

const std::u32string& non_space_class_body() {
  static const std::u32string body = build_class_body(true);
  return body;
}

bool is_alpha(char32_t c) { return (category_mask(c) & U_GC_L_MASK) != 0; }
bool is_decimal(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_DECIMAL_DIGIT_NUMBER;
}
// Wider than is_decimal and narrower than is_numeric: the superscript "²" has the digit type but
// is no decimal, while "½" is numeric only.
bool is_digit(char32_t c) {
  int32_t t = numeric_type(c);
  return t == U_NT_DECIMAL || t == U_NT_DIGIT;
}
bool is_numeric(char32_t c) { return numeric_type(c) != U_NT_NONE; }
bool is_alnum(char32_t c) { return is_alpha(c) || is_numeric(c); }
bool is_upper_char(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}
bool is_lower_char(char32_t c) {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE);
}
bool is_cased(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_CASED); }
bool is_titlecase_char(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_TITLECASE_LETTER;
}
bool is_word_char(char32_t c) { return c == U'_' || is_alnum(c); }
bool is_mark_nonspacing(char32_t c) {
  return u_charType(static_cast<UChar32>(c)) == U_NON_SPACING_MARK;
}
bool is_ascii(char32_t c) { return c < 0x80; }

std::string general_category(char32_t c) {
  static const char* kNames[] = {
      "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Mn", "Me", "Mc", "Nd", "Nl", "No", "Zs", "Zl", "Zp",
      "Cc", "Cf", "Co", "Cs", "Pd", "Ps", "Pe", "Pc", "Po", "Sm", "Sc", "Sk", "So", "Pi", "Pf",
  };
  int8_t t = u_charType(static_cast<UChar32>(c));
  // kNames is indexed by ICU's category number, so its order must follow ICU's enumeration. A
  // number past the table reads as unassigned.
  if (t < 0 || t >= static_cast<int8_t>(std::size(kNames))) return "Cn";
  return kNames[t];
}

namespace {
template <typename Pred>
bool all_of_nonempty(std::u32string_view s, Pred pred) {
  // std::all_of is true for an empty range, so emptiness has to be tested apart.
  return !s.empty() && std::all_of(s.begin(), s.end(), pred);
}
}  // namespace

bool is_alpha(std::u32string_view s) {
  return all_of_nonempty(s, [](char32_t c) { return is_alpha(c); });
}
bool all_ascii_digits(std::u32string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char32_t c) { return is_ascii_digit(c); });
}

std::size_t count_ascii_digits(std::u32string_view s) {
  return static_cast<std::size_t>(
      std::count_if(s.begin(), s.end(), [](char32_t c) { return is_ascii_digit(c); }));
}

bool is_digit(std::u32string_view s) {
  return all_of_nonempty(s, [](char32_t c) { return is_digit(c); });
}
bool is_decimal(std::u32string_view s) {
  return all_of_nonempty(s, [](char32_t c) { return is_decimal(c); });
}
bool is_alnum(std::u32string_view s) {
  return all_of_nonempty(s, [](char32_t c) { return is_alnum(c); });
}
std::size_t alnum_count(std::u32string_view s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char32_t c) { return is_alnum(c); }));
}
bool is_space(std::u32string_view s) {
  return all_of_nonempty(s, [](char32_t c) { return is_space(c); });
}
bool is_ascii(std::u32string_view s) {
  // No test for emptiness here: an empty text counts as ASCII, unlike in the predicates built on
  // all_of_nonempty().
  return std::all_of(s.begin(), s.end(), [](char32_t c) { return is_ascii(c); });
}

// Characters without case are ignored, but at least one upper-case character is required: "A1"
// passes, "12" and "Ab" do not.
bool is_upper(std::u32string_view s) {
  bool cased = false;
  for (char32_t c : s) {
    if (is_lower_char(c) || is_titlecase_char(c)) return false;
    if (!cased && is_upper_char(c)) cased = true;
  }
  return cased;
}

bool is_lower(std::u32string_view s) {
  bool cased = false;
  for (char32_t c : s) {
    if (is_upper_char(c) || is_titlecase_char(c)) return false;
    if (!cased && is_lower_char(c)) cased = true;
  }
  return cased;
}

// Upper and title case may only follow an uncased character, lower case only a cased one. "Ab Cd"
// passes; "AB" fails at "B" and "ab" fails at once. Text with no cased character gives false.
bool is_title(std::u32string_view s) {
  bool cased = false;
  bool previous_cased = false;
  for (char32_t c : s) {
    if (is_upper_char(c) || is_titlecase_char(c)) {
      if (previous_cased) return false;
      previous_cased = true;
      cased = true;
    } else if (is_lower_char(c)) {
      if (!previous_cased) return false;
      previous_cased = true;
      cased = true;
    } else {
      previous_cased = false;
    }
  }
  return cased;
}

std::u32string lower(std::u32string_view s) {
  icu::UnicodeString u = to_icu(s);
  // The whole text is mapped at once because the final-sigma rule needs the neighbouring letters.
  // The length may change: "İ" becomes "i" and a combining dot, so offsets into `s` do not carry
  // over; lower_each() is the variant that keeps them.
  u.toLower(icu::Locale::getRoot());
  return from_icu(u);
}

std::u32string lower_each(std::u32string_view s) {
  std::u32string out(s);
  for (char32_t& c : out) c = static_cast<char32_t>(u_tolower(static_cast<UChar32>(c)));
  return out;
}

std::u32string upper(std::u32string_view s) {
  icu::UnicodeString u = to_icu(s);
  u.toUpper(icu::Locale::getRoot());
  return from_icu(u);
}

std::u32string casefold(std::u32string_view s) {
  icu::UnicodeString u = to_icu(s);
  u.foldCase(U_FOLD_CASE_DEFAULT);
  return from_icu(u);
}

// Works through the source one character at a time, and whether the character before is cased
// decides between title and lower case. An apostrophe is uncased, so "they're" becomes "They'Re",
// as in Python. A character may expand: a leading "ß" gives "Ss".
std::u32string title(std::u32string_view s) {
  std::u32string out;
  out.reserve(s.size());
  bool previous_cased = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (previous_cased) {
      // lower() below sees a single character and would always give "σ", so the word-end form has
      // to be chosen from the full text.
      if (c == U'Σ') {
        out.push_back(final_sigma_at(s, i) ? U'ς' : U'σ');
      } else {
        out += lower(std::u32string_view(&s[i], 1));
      }
    } else {
      icu::UnicodeString u = to_icu(std::u32string_view(&s[i], 1));
      // Title-casing one character alone maps it with its full titlecase
      // mapping.
      u.toTitle(nullptr, icu::Locale::getRoot(), U_TITLECASE_NO_BREAK_ADJUSTMENT);
      out += from_icu(u);
    }
    // Taken from the source character, not from its mapped output, which may hold several
    // characters.
    previous_cased = is_cased(c);
  }
  return out;
}

std::u32string nfc(std::u32string_view s) {
  return normalize(s, normalizer(UNORM2_COMPOSE, "nfc"));
}
std::u32string nfd(std::u32string_view s) {
  // ICU's "nfc" data serves both directions; the decompose mode turns it into NFD. nfkd() uses
  // "nfkc" in the same way.
  return normalize(s, normalizer(UNORM2_DECOMPOSE, "nfc"));
}
std::u32string nfkc(std::u32string_view s) {
  return normalize(s, normalizer(UNORM2_COMPOSE, "nfkc"));
}
std::u32string nfkd(std::u32string_view s) {
  return normalize(s, normalizer(UNORM2_DECOMPOSE, "nfkc"));
}

std::vector<std::u32string> split(std::u32string_view s) {
  std::vector<std::u32string> out;
  size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && is_space(s[i])) ++i;
    size_t start = i;
    while (i < s.size() && !is_space(s[i])) ++i;
    // After trailing white space both positions are equal and nothing is added, so " a  b " gives
    // "a" and "b", and blank text gives an empty list.
    if (i > start) out.emplace_back(s.substr(start, i - start));
  }
  return out;
}

std::u32string_view lstrip(std::u32string_view s) {
  size_t i = 0;
  while (i < s.size() && is_space(s[i])) ++i;
  return s.substr(i);
}

std::u32string_view rstrip(std::u32string_view s) {
  size_t n = s.size();
  while (n > 0 && is_space(s[n - 1])) --n;
  return s.substr(0, n);
}

std::u32string_view strip(std::u32string_view s) { return rstrip(lstrip(s)); }

// `chars` is a set, not a prefix: stripping "ab" from "baac" leaves "c".
std::u32string_view lstrip(std::u32string_view s, std::u32string_view chars) {
  size_t i = 0;
  while (i < s.size() && chars.find(s[i]) != std::u32string_view::npos) ++i;
  return s.substr(i);
}

std::u32string_view rstrip(std::u32string_view s, std::u32string_view chars) {
  size_t n = s.size();
  while (n > 0 && chars.find(s[n - 1]) != std::u32string_view::npos) --n;
  return s.substr(0, n);
}

std::u32string_view strip(std::u32string_view s, std::u32string_view chars) {
  return rstrip(lstrip(s, chars), chars);
}

std::vector<std::u32string> split(std::u32string_view s, std::u32string_view sep) {
  // An empty separator would be found at `start` each time without advancing it, and the loop
  // below would never end.
  if (sep.empty()) throw std::invalid_argument("empty separator");
  std::vector<std::u32string> out;
  size_t start = 0;
  while (true) {
    size_t pos = s.find(sep, start);
    if (pos == std::u32string_view::npos) {
      // The rest is added even when empty, so "a,b," cut at "," gives "a", "b" and "", and an
      // empty text gives one empty piece.
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + sep.size();
  }
}

std::u32string join(const std::vector<std::u32string>& parts, std::u32string_view sep) {
  std::u32string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

bool is_line_break(char32_t c) {
  return c == U'\n' || c == U'\r' || c == 0x0B || c == 0x0C || c == 0x1C || c == 0x1D ||
         c == 0x1E || c == 0x85 || c == 0x2028 || c == 0x2029;
}

std::vector<std::u32string> splitlines(std::u32string_view s) {
  std::vector<std::u32string> out;
  size_t start = 0;
  size_t i = 0;
  while (i < s.size()) {
    if (!is_line_break(s[i])) {
      ++i;
      continue;
    }
    out.emplace_back(s.substr(start, i - start));
    // Steps over the line feed of a \r\n pair, which would otherwise yield an extra empty line.
    if (s[i] == U'\r' && i + 1 < s.size() && s[i + 1] == U'\n') ++i;
    ++i;
    start = i;
  }
  // A break at the very end adds no empty last line: "a\r\nb\n" gives "a" and "b", while "\n\n"
  // gives two empty lines.
  if (start < s.size()) out.emplace_back(s.substr(start));
  return out;
}

bool starts_with(std::u32string_view s, std::u32string_view prefix) {
  return s.starts_with(prefix);
}
bool ends_with(std::u32string_view s, std::u32string_view suffix) { return s.ends_with(suffix); }
bool contains(std::u32string_view s, std::u32string_view part) {
  return s.find(part) != std::u32string_view::npos;
}

std::u32string_view slice(std::u32string_view s, std::ptrdiff_t start, std::ptrdiff_t end) {
  auto n = static_cast<std::ptrdiff_t>(s.size());
  // Clamping comes before the comparison, so offsets outside the text cannot reach substr(), which
  // throws when its start is past the end. For "abcde", 3 to 99 gives "de" and -2 to 3 gives
  // "abc".
  start = std::clamp<std::ptrdiff_t>(start, 0, n);
  end = std::clamp<std::ptrdiff_t>(end, 0, n);
  if (end <= start) return {};
  return s.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

}  // namespace quorvel::text
