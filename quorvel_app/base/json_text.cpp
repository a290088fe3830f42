#include "base/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "base/install_secret.h"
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
  const auto lead = static_cast<unsigned char>(s[i]);
  auto fail = []() -> char32_t { throw ValueError("JSON text is not valid UTF-8"); };
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  int extra = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return fail();
  }
  if (i + static_cast<std::size_t>(extra) >= s.size()) return fail();
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return fail();
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return fail();
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

void append_string(std::string& out, std::string_view s) {
  out.push_back('"');
  for (std::size_t i = 0; i < s.size();) {
    const char32_t cp = decode_utf8(s, i);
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

template <class Json>
void append_value(std::string& out, const Json& value) {
  using value_t = typename Json::value_t;
  switch (value.type()) {
    case value_t::null: out += "null"; return;
    case value_t::boolean: out += value.template get<bool>() ? "true" : "false"; return;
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
    case value_t::binary:
    case value_t::discarded: break;
  }
  throw ValueError("value has no JSON text");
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
  const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
  std::string_view sci(buf, static_cast<std::size_t>(result.ptr - buf));
  const std::size_t e = sci.find('e');
  std::string_view mantissa = sci.substr(0, e);
  int exponent = 0;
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
    out += "0.";
    out.append(static_cast<std::size_t>(-exponent - 1), '0');
    out += digits;
  } else {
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
  return hmac_sha256_hex(install_secret::digest_key(), canonical_text(value));
}
std::string keyed_digest(const nlohmann::ordered_json& value) {
  return hmac_sha256_hex(install_secret::digest_key(), canonical_text(value));
}

}  // namespace quorvel::json_text
