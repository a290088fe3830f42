/*
 * Writes JSON trees as canonical or indented text, hashes the canonical form, reads text back into
 * trees and compares trees. append_value recurses through a value, sending strings to
 * append_string and doubles to double_text. append_indented lays out non-empty containers itself
 * and hands everything else to append_value, so both forms spell scalars alike. The digests hash
 * exactly what canonical_text returns, so changing one written character changes the digests of
 * the values that contain it. Reader works the other way with one cursor that its methods share
 * and only move forward; it checks raw characters with the decode_utf8 the writer uses.
 */
#include "base/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/errors.h"
#include "base/install_secret.h"
#include "base/platform.h"
#include "base/sha256.h"

namespace quorvel::json_text {

namespace {

void append_u16_escape(std::string& out, unsigned unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kHex[(unit >> shift) & 15]);
}

// Decodes one code point of strict UTF-8 at `i`, advancing it; throws on
// malformed, overlong or surrogate sequences and on values above U+10FFFF.
char32_t decode_utf8(std::string_view s, std::size_t& i) {
  // Plain char may be signed; without the cast a byte from 0x80 up could be negative and pass the
  // ASCII test below. The caller must ensure that `i` is inside the text.
  const auto lead = static_cast<unsigned char>(s[i]);
  auto fail = []() -> char32_t { throw ValueError("JSON text is not valid UTF-8"); };
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t least = 0;
  // Each lead pattern fixes the number of continuation bytes, the payload bits of the lead and the
  // smallest code point that needs this length. A stray continuation byte such as 0x80 fits no
  // pattern and fails.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return fail();
  }
  // The last byte of the sequence sits at i + extra, so a sequence cut short by the end of the
  // text fails before anything past the end is read.
  if (i + static_cast<std::size_t>(extra) >= s.size()) return fail();
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return fail();
    cp = (cp << 6) | (b & 0x3F);
  }
  // The bytes C0 AF decode to 0x2F, which is below `least` (0x80) and so overlong. `i` moves only
  // once every check has passed.
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail();
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

void append_string(std::string& out, std::string_view s) {
  out.push_back('"');
  // There is no increment here because decode_utf8 advances `i` by the whole sequence.
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = decode_utf8(s, i);
    // The quote and the backslash are printable ASCII, so they must be caught before the range
    // test below, which would write them raw. Each `continue` goes on with the loop, not the
    // switch.
    switch (cp) {
      case U'"': out += "\\\""; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\b': out += "\\b"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\f': out += "\\f"; continue;
      case U'\r': out += "\\r"; continue;
      default: break;
    }
    if (cp >= 0x20 && cp <= 0x7E) {
      out.push_back(static_cast<char>(cp));
    } else if (cp <= 0xFFFF) {
      append_u16_escape(out, static_cast<unsigned>(cp));
    } else {
      const char32_t v = cp - 0x10000;
      append_u16_escape(out, 0xD800 + static_cast<unsigned>(v >> 10));
      append_u16_escape(out, 0xDC00 + static_cast<unsigned>(v & 0x3FF));
    }
  }
  out.push_back('"');
}

// Serves both nlohmann::json and ordered_json. Since members are sorted here, equal content gives
// the same text whichever of the two holds it.
template <class Json>
void append_value(std::string& out, const Json& value) {
  using value_t = typename Json::value_t;
  switch (value.type()) {
    case value_t::null: out += "null"; return;
    case value_t::boolean: out += value.template get<bool>() ? "true" : "false"; return;
    // Integer 1 is written "1" and double 1.0 is written "1.0", so the two have different digests
    // although deep_equal treats them as equal.
    case value_t::number_integer: out += std::to_string(value.template get<std::int64_t>()); return;
    case value_t::number_unsigned:
      out += std::to_string(value.template get<std::uint64_t>());
      return;
    case value_t::number_float: out += double_text(value.template get<double>()); return;
    case value_t::string:
      append_string(out, value.template get_ref<const typename Json::string_t&>());
      return;
    case value_t::array: {
      out.push_back('[');
      bool first = true;
      for (const Json& element : value) {
        if (!first) out += ", ";
        first = false;
        append_value(out, element);
      }
      out.push_back(']');
      return;
    }
    case value_t::object: {
      // Byte order of UTF-8 is code-point order; std::string compares its
      // characters as unsigned.
      std::vector<typename Json::const_iterator> members;
      // Iterators are collected and sorted instead of members, so no key or value is copied and
      // the tree keeps its own order.
      for (auto it = value.cbegin(); it != value.cend(); ++it) members.push_back(it);
      std::sort(members.begin(), members.end(),
                [](const auto& a, const auto& b) { return a.key() < b.key(); });
      out.push_back('{');
      bool first = true;
      for (const auto& it : members) {
        if (!first) out += ", ";
        first = false;
        append_string(out, it.key());
        out += ": ";
        append_value(out, it.value());
      }
      out.push_back('}');
      return;
    }
    // These two leave the switch and reach the throw below; the other kinds return from their
    // case.
    case value_t::binary:
    case value_t::discarded: break;
  }
  throw ValueError("value has no JSON text");
}

// One value of a report text at nesting `depth`.
void append_indented(std::string& out, const nlohmann::ordered_json& value, int depth) {
  const bool object = value.is_object();
  // An empty container must not reach the loop below, which would put a line break between its
  // brackets.
  if ((!object && !value.is_array()) || value.empty()) {
    append_value(out, value);  // scalars, "{}" and "[]"
    return;
  }
  // The separator goes before each item rather than after it, which is why the text does not end
  // in a line break. At depth 1 items get four spaces and the closing bracket two.
  const std::string inner = std::string(platform::kLineSeparator) +
                            std::string(static_cast<std::size_t>(2 * (depth + 1)), ' ');
  out.push_back(object ? '{' : '[');
  bool first = true;
  for (auto it = value.cbegin(); it != value.cend(); ++it) {
    if (!first) out.push_back(',');
    first = false;
    out += inner;
    // Only an object's iterator has a key; nlohmann throws when an array's iterator is asked for
    // one.
    if (object) {
      append_string(out, it.key());
      out += ": ";
    }
    append_indented(out, it.value(), depth + 1);
  }
  out += platform::kLineSeparator;
  out.append(static_cast<std::size_t>(2 * depth), ' ');
  out.push_back(object ? '}' : ']');
}

// A recursive-descent reader over strict UTF-8 text.
class Reader {
 public:
  explicit Reader(std::string_view text) : s_(text) {}

  // Space after the value is skipped before the end test, so a final line feed is accepted while a
  // second value is not.
  nlohmann::ordered_json document() {
    if (s_.substr(0, 3) == "\xEF\xBB\xBF") fail("byte-order mark");
    nlohmann::ordered_json value = read_value(0);
    skip_space();
    if (i_ != s_.size()) fail("extra data");
    return value;
  }

 private:
  // The outermost value has depth 0 and each container adds one, so a value at depth 513 is
  // refused. This bounds the mutual recursion of read_value, read_object and read_array on the
  // call stack.
  static constexpr int kMaxDepth = 512;

  // The position is where the cursor stands when the error is noticed, which can be just past the
  // offending character. Errors thrown by decode_utf8 carry no position.
  [[noreturn]] void fail(const char* what) const {
    throw ValueError(std::string("invalid JSON text: ") + what + " at byte " + std::to_string(i_));
  }

  void skip_space() {
    while (i_ < s_.size() &&
           (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) {
      ++i_;
    }
  }

  // The cursor stays put on a mismatch, so read_value can try one word after another. What follows
  // the word is not looked at: in "truex" the word is taken and the caller then fails on the x.
  bool take_word(std::string_view word) {
    if (s_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  nlohmann::ordered_json read_value(int depth) {
    if (depth > kMaxDepth) fail("nesting too deep");
    skip_space();
    if (i_ >= s_.size()) fail("expecting a value");
    const char c = s_[i_];
    if (c == '{') return read_object(depth);
    if (c == '[') return read_array(depth);
    if (c == '"') return read_string();
    if (take_word("true")) return true;
    if (take_word("false")) return false;
    if (take_word("null")) return nullptr;
    if (take_word("NaN")) return std::numeric_limits<double>::quiet_NaN();
    if (take_word("Infinity")) return std::numeric_limits<double>::infinity();
    // This has to come before the number test, because the minus sign would send the word to
    // read_number, which rejects it.
    if (take_word("-Infinity")) return -std::numeric_limits<double>::infinity();
    if (c == '-' || (c >= '0' && c <= '9')) return read_number();
    fail("expecting a value");
  }

  // Entered with the cursor on the opening brace and left with it just past the closing one. After
  // a comma the loop insists on another key, so a trailing comma is an error.
  nlohmann::ordered_json read_object(int depth) {
    ++i_;
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    skip_space();
    if (i_ < s_.size() && s_[i_] == '}') {
      ++i_;
      return object;
    }
    for (;;) {
      skip_space();
      if (i_ >= s_.size() || s_[i_] != '"') fail("expecting a property name");
      std::string key = read_string();
      skip_space();
      if (i_ >= s_.size() || s_[i_] != ':') fail("expecting ':'");
      ++i_;
      object[key] = read_value(depth + 1);  // a repeated key keeps its place
      skip_space();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < s_.size() && s_[i_] == '}') {
        ++i_;
        return object;
      }
      fail("expecting ',' or '}'");
    }
  }

  // The empty array is handled before the loop because read_value fails on a closing bracket; for
  // the same reason "[1,]" is rejected.
  nlohmann::ordered_json read_array(int depth) {
    ++i_;
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    skip_space();
    if (i_ < s_.size() && s_[i_] == ']') {
      ++i_;
      return array;
    }
    for (;;) {
      array.push_back(read_value(depth + 1));
      skip_space();
      if (i_ < s_.size() && s_[i_] == ',') {
        ++i_;
        continue;
      }
      if (i_ < s_.size() && s_[i_] == ']') {
        ++i_;
        return array;
      }
      fail("expecting ',' or ']'");
    }
  }

  // Expects the cursor just after the "u" and leaves it after the fourth digit. Digits of either
  // case are read, though the writer produces lower case only.
  unsigned read_hex4() {
    if (i_ + 4 > s_.size()) fail("short \\u escape");
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = s_[i_++];
      v <<= 4;
      if (h >= '0' && h <= '9') {
        v |= static_cast<unsigned>(h - '0');
      } else if (h >= 'a' && h <= 'f') {
        v |= static_cast<unsigned>(h - 'a' + 10);
      } else if (h >= 'A' && h <= 'F') {
        v |= static_cast<unsigned>(h - 'A' + 10);
      } else {
        fail("bad \\u escape");
      }
    }
    return v;
  }

  // The ranges need one, two, three and four bytes. U+20AC takes the third: 0xE0 | 2, 0x80 | 2 and
  // 0x80 | 0x2C give E2 82 AC. The caller has already ruled out surrogates.
  static void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  std::string read_string() {
    ++i_;  // the opening quote
    std::string out;
    for (;;) {
      if (i_ >= s_.size()) fail("unterminated string");
      const auto c = static_cast<unsigned char>(s_[i_]);
      if (c == '"') {
        ++i_;
        return out;
      }
      if (c < 0x20) fail("control character in string");
      if (c != '\\') {
        // The character is decoded only to validate it and find its end; its original bytes are
        // then copied unchanged.
        const std::size_t start = i_;
        decode_utf8(s_, i_);  // throws ValueError for malformed UTF-8
        out.append(s_.substr(start, i_ - start));
        continue;
      }
      ++i_;
      if (i_ >= s_.size()) fail("unterminated string");
      const char e = s_[i_++];
      switch (e) {
        case '"': out.push_back('"'); break;
        case '\\': out.push_back('\\'); break;
        case '/': out.push_back('/'); break;
        case 'b': out.push_back('\b'); break;
        case 'f': out.push_back('\f'); break;
        case 'n': out.push_back('\n'); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case 'u': {
          char32_t cp = read_hex4();
          if (cp >= 0xDC00 && cp <= 0xDFFF) fail("lone surrogate escape");
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (s_.substr(i_, 2) != "\\u") fail("lone surrogate escape");
            i_ += 2;
            const char32_t low = read_hex4();
            if (low < 0xDC00 || low > 0xDFFF) fail("lone surrogate escape");
            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
          }
          append_utf8(out, cp);
          break;
        }
        default: fail("bad escape");
      }
    }
  }

  nlohmann::ordered_json read_number() {
    const std::size_t start = i_;
    // Consumes a run of digits and returns its length, so that zero marks a missing part, as in
    // "1." or "1e".
    auto digits = [&] {
      const std::size_t from = i_;
      while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') ++i_;
      return i_ - from;
    };
    if (s_[i_] == '-') ++i_;
    // A leading zero ends the whole part. In "01" the number is 0, and the caller then fails on
    // the 1.
    if (i_ < s_.size() && s_[i_] == '0') {
      ++i_;
    } else if (digits() == 0) {
      fail("bad number");
    }
    bool is_double = false;
    if (i_ < s_.size() && s_[i_] == '.') {
      ++i_;
      if (digits() == 0) fail("bad number");
      is_double = true;
    }
    if (i_ < s_.size() && (s_[i_] == 'e' || s_[i_] == 'E')) {
      ++i_;
      if (i_ < s_.size() && (s_[i_] == '+' || s_[i_] == '-')) ++i_;
      if (digits() == 0) fail("bad number");
      is_double = true;
    }
    const std::string_view text = s_.substr(start, i_ - start);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (is_double) {
      double d = 0;
      const auto r = std::from_chars(first, last, d);
      // Out of range: Python reads an overflowing literal as an infinity
      // and an underflowing one as zero.
      if (r.ec == std::errc::result_out_of_range) {
        // strtod needs a terminating null, which a view into the middle of the text lacks, hence
        // the copy.
        return std::strtod(std::string(text).c_str(), nullptr);
      }
      if (r.ec != std::errc() || r.ptr != last) fail("bad number");
      return d;
    }
    // The unsigned parse below accepts no minus sign, so negative numbers are read as signed. "-0"
    // becomes the integer 0, while "-0.0" is a double and keeps its sign.
    if (text.front() == '-') {
      std::int64_t v = 0;
      const auto r = std::from_chars(first, last, v);
      if (r.ec != std::errc() || r.ptr != last) fail("integer out of range");
      return v;
    }
    std::uint64_t v = 0;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last) fail("integer out of range");
    // Whole numbers are stored as signed whenever they fit, so only those from 9223372036854775808
    // up have the unsigned type.
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(v);
    }
    return v;
  }

  // A view, not a copy: the text must outlive the Reader.
  std::string_view s_;
  std::size_t i_ = 0;
};

// An integer and a double are equal when the double is that exact integer.
template <class Int>
bool integer_equals_double(Int i, double d) {
  // Rejects NaN, the infinities and fractions, none of which can equal an integer.
  if (!std::isfinite(d) || d != std::floor(d)) return false;
  if constexpr (std::is_signed_v<Int>) {
    // The limits are -2^63 and 2^63, both exact as doubles. They are tested before the cast
    // because converting a double outside the integer's range is undefined behaviour.
    if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return false;
    return static_cast<std::int64_t>(d) == i;
  } else {
    if (d < 0 || d >= 18446744073709551616.0) return false;
    return static_cast<std::uint64_t>(d) == i;
  }
}

bool numbers_equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  using value_t = nlohmann::ordered_json::value_t;
  const value_t ta = a.type();
  const value_t tb = b.type();
  if (ta == value_t::number_float && tb == value_t::number_float) {
    return a.get<double>() == b.get<double>();
  }
  // The double is converted to the integer's type, not the reverse: as a double, 9007199254740993
  // would round to 9007199254740992 and wrongly equal it.
  if (ta == value_t::number_float || tb == value_t::number_float) {
    const auto& i = ta == value_t::number_float ? b : a;
    const double d = (ta == value_t::number_float ? a : b).get<double>();
    return i.is_number_unsigned() ? integer_equals_double(i.get<std::uint64_t>(), d)
                                  : integer_equals_double(i.get<std::int64_t>(), d);
  }
  if (a.is_number_unsigned() && b.is_number_unsigned()) {
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
  }
  // The signed value is tested for its sign first; cast to unsigned, -1 would equal the largest
  // 64-bit value.
  if (a.is_number_unsigned() || b.is_number_unsigned()) {
    const auto& u = a.is_number_unsigned() ? a : b;
    const auto& s = a.is_number_unsigned() ? b : a;
    const std::int64_t sv = s.get<std::int64_t>();
    return sv >= 0 && static_cast<std::uint64_t>(sv) == u.get<std::uint64_t>();
  }
  return a.get<std::int64_t>() == b.get<std::int64_t>();
}

template <class Json>
std::string text_of(const Json& value) {
  std::string out;
  append_value(out, value);
  return out;
}

}  // namespace

std::string double_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  // The shortest round-trip digits in scientific form, e.g. "-3.7347e+02".
  char buf[64];
  // The shortest scientific form of a double takes at most 24 characters, so the buffer cannot be
  // too small.
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const std::size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  int exponent = 0;
  // std::from_chars accepts a minus sign but no plus, so a plus is stepped over.
  std::from_chars(sci.data() + e + (sci[e + 1] == '+' ? 2 : 1), sci.data() + sci.size(), exponent);
  if (exponent < -4 || exponent >= 16) return std::string(sci);  // "1e-05", "1.5e+16"

  std::string sign;
  if (mantissa.front() == '-') {
    sign = "-";
    mantissa.remove_prefix(1);
  }
  std::string digits;
  for (const char c : mantissa) {
    if (c != '.') digits.push_back(c);
  }
  std::string out = sign;
  if (exponent < 0) {
    // For 0.0015 the exponent is -3 and the digits are "15": two zeros follow "0.", then the
    // digits.
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
    // `whole` counts the digits before the point. -373.47 has exponent 2 and digits "37347", so
    // three go before it; 1500.0 has digits "15" and is padded with two zeros. Zero gives "0.0",
    // or "-0.0" when negative.
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      out += digits;
      out.append(whole - digits.size(), '0');
      out += ".0";
    } else {
      out += digits.substr(0, whole);
      out.push_back('.');
      out += digits.substr(whole);
    }
  }
  return out;
}

std::string canonical_text(const nlohmann::json& value) { return text_of(value); }
std::string canonical_text(const nlohmann::ordered_json& value) { return text_of(value); }

std::string digest(const nlohmann::json& value) { return sha256_hex(canonical_text(value)); }
std::string digest(const nlohmann::ordered_json& value) {
  return sha256_hex(canonical_text(value));
}

std::string keyed_digest(const nlohmann::json& value) {
  // An InstallSecretError from digest_key passes straight through, so no digest comes back without
  // the key.
  return hmac_sha256_hex(install_secret::digest_key(), canonical_text(value));
}
std::string keyed_digest(const nlohmann::ordered_json& value) {
  return hmac_sha256_hex(install_secret::digest_key(), canonical_text(value));
}

std::string report_text(const nlohmann::ordered_json& value) {
  std::string out;
  append_indented(out, value, 0);
  return out;
}

nlohmann::ordered_json parse_text(std::string_view text) { return Reader(text).document(); }

bool deep_equal(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
  // Numbers are compared before the types, as 1 and 1.0 have different ones. Booleans are not
  // numbers to nlohmann, so true and 1 fail the type test.
  if (a.is_number() && b.is_number()) return numbers_equal(a, b);
  if (a.type() != b.type()) return false;
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
      // Keys are unique within an object, so with equal sizes it is enough to look up each member
      // of `a` in `b`.
      const auto other = b.find(it.key());
      if (other == b.cend() || !deep_equal(it.value(), *other)) return false;
    }
    return true;
  }
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
      if (!deep_equal(a[k], b[k])) return false;
    }
    return true;
  }
  return a == b;
}

const nlohmann::ordered_json* find_member(const nlohmann::ordered_json& object,
                                          std::string_view key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.cend() ? nullptr : &*it;
}

const nlohmann::ordered_json& member(const nlohmann::ordered_json& object, std::string_view key) {
  const nlohmann::ordered_json* found = find_member(object, key);
  if (found == nullptr) throw KeyError(std::string(key));
  return *found;
}

nlohmann::ordered_json& member(nlohmann::ordered_json& object, std::string_view key) {
  // Shares the lookup and the KeyError of the const overload. Casting const away is valid because
  // `object` came in as non-const.
  return const_cast<nlohmann::ordered_json&>(
      member(static_cast<const nlohmann::ordered_json&>(object), key));
}

}  // namespace quorvel::json_text
