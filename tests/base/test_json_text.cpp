/*
 * Pins the text and digests that json_text makes from JSON values, and what its reader and its
 * comparison accept. Canonical text sorts members, escapes non-ASCII characters and puts a space
 * after commas and colons; digests are hashes of that text, so changing one byte of the format
 * changes them too. Report text keeps the members' own order, is indented by two spaces and can be
 * read back by parse_text. Keyed digests depend on a key held outside the test, so the test that
 * needs a known one keeps a TestKey alive while it compares.
 */
#include "base/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/errors.h"
#include "base/install_secret.h"
#include "base/platform.h"
#include "base/sha256.h"

using namespace quorvel;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Keyed digests in these tests run under a key of the test's own.
class TestKey {
 public:
  // The setter hands back the key setting it replaces, and the destructor puts that back. Nested
  // objects therefore unwind in order: "Jefe", then "another key" in an inner block, then "Jefe"
  // again.
  explicit TestKey(std::string key) : previous_(install_secret::set_digest_key_for_testing(key)) {}
  ~TestKey() { install_secret::set_digest_key_for_testing(previous_); }

 private:
  std::optional<std::string> previous_;
};

}  // namespace

TEST(CanonicalText, Numbers) {
  struct Case {
    json value;
    const char* text;
  };
  const double inf = std::numeric_limits<double>::infinity();
  // A whole double keeps its ".0", so 100.0 and 100 have different texts and hence different
  // digests. Fixed notation runs from 0.0001 to below 1e16: 1e15 is written out in full, while
  // 1e16 becomes "1e+16" and 1e-5 becomes "1e-05", with at least two exponent digits.
  const Case cases[] = {
      {0.1, "0.1"},
      {1e-7, "1e-07"},
      {100.0, "100.0"},
      {100, "100"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {0.0001, "0.0001"},
      {1e-5, "1e-05"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1.5e16, "1.5e+16"},
      {12.5, "12.5"},
      {-612.25, "-612.25"},
      // nlohmann's Grisu2 writes 373.47285498408843 here; the shortest digits are these.
      {373.4728549840884, "373.4728549840884"},
      {5e-324, "5e-324"},
      {1.7976931348623157e+308, "1.7976931348623157e+308"},
      {std::nan(""), "NaN"},
      {inf, "Infinity"},
      {-inf, "-Infinity"},
      {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
      {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
      {true, "true"},
      {false, "false"},
      {nullptr, "null"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_text::canonical_text(c.value), c.text) << c.text;
  }
}

TEST(CanonicalText, StringEscapes) {
  // é, U+007F, tab, U+1F600, quote, backslash, slash, U+0001.
  const json text = "\u00e9\x7f\t\U0001F600\"\\/\x01";
  // U+1F600 lies above U+FFFF and becomes a surrogate pair: less 0x10000 it is 0xF600, whose upper
  // bits 0x3D give d83d and whose low ten bits 0x200 give de00. The slash stays bare, but U+007F
  // is escaped although it is ASCII.
  EXPECT_EQ(json_text::canonical_text(text), R"("\u00e9\u007f\t\ud83d\ude00\"\\/\u0001")");
  EXPECT_EQ(json_text::canonical_text(json("\b\f\n\r ~")), R"("\b\f\n\r ~")");
  EXPECT_EQ(json_text::canonical_text(json::array({"a", nullptr})), R"(["a", null])");
  // One bracket, three characters for "a", two for the comma and its space, four for null and one
  // bracket make 11.
  EXPECT_EQ(json_text::canonical_text(json::array({"a", nullptr})).size(), 11u);
  EXPECT_EQ(json_text::canonical_text(json::array()), "[]");
  EXPECT_EQ(json_text::canonical_text(json::object()), "{}");
}

TEST(CanonicalText, MembersInCodePointOrder) {
  // U+FF41 before U+1F600 tells code point order from UTF-16 order, where the surrogate d83d would
  // sort ahead of ff41. "Z" (0x5A) comes before "a" (0x61), and the nested object is sorted as
  // well.
  const char* expected =
      R"({"Z": 0, "a": {"c": {}, "d": []}, "b": 1, "\u00e9": true, "\uff41": null, )"
      R"("\ud83d\ude00": false})";
  // The order of insertion plays no part, for either kind of object.
  ordered_json ordered;
  ordered["b"] = 1;
  ordered["a"] = {{"d", ordered_json::array()}, {"c", ordered_json::object()}};
  ordered["\u00e9"] = true;
  ordered["\uff41"] = nullptr;
  ordered["\U0001F600"] = false;
  ordered["Z"] = 0;
  EXPECT_EQ(json_text::canonical_text(ordered), expected);
  EXPECT_EQ(json_text::canonical_text(json(ordered)), expected);
}

TEST(CanonicalText, InvalidUtf8Raises) {
  // In order: a byte that UTF-8 never uses, a lead byte with nothing after it, an overlong slash,
  // an encoded surrogate, a value above U+10FFFF and a three-byte sequence cut short. Each is
  // tried as a value and as a member name.
  const char* bad[] = {"\xff", "a\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xe2\x82"};
  for (const char* s : bad) {
    EXPECT_THROW(json_text::canonical_text(json::array({std::string(s)})), ValueError) << s;
    json key_object;
    key_object[std::string(s)] = 1;
    EXPECT_THROW(json_text::canonical_text(key_object), ValueError) << s;
  }
}

TEST(Digests, PlainAndKeyed) {
  EXPECT_EQ(json_text::digest(json::array()),
            "4f53cda18c2baa0c0354bb5f9a3ecbe5ed12ab4d8e11ba873c2f11161202b945");
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  // RFC 4231, test case 2.
  EXPECT_EQ(hmac_sha256_hex("Jefe", "what do ya want for nothing?"),
            "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");

  TestKey key("Jefe");
  // A keyed digest is the HMAC of the canonical text, so the expected value can be built from text
  // written by hand.
  EXPECT_EQ(json_text::keyed_digest(json::array()), hmac_sha256_hex("Jefe", "[]"));
  EXPECT_NE(json_text::keyed_digest(json::array()), json_text::digest(json::array()));
  const json value = json::array({"/docs/lease.pdf", nullptr});
  EXPECT_EQ(json_text::keyed_digest(value), json_text::keyed_digest(ordered_json(value)));
  {
    TestKey other("another key");
    EXPECT_NE(json_text::keyed_digest(value),
              hmac_sha256_hex("Jefe", R"(["/docs/lease.pdf", null])"));
  }
  // The inner TestKey is gone by now, so "Jefe" is in force again.
  EXPECT_EQ(json_text::keyed_digest(value),
            hmac_sha256_hex("Jefe", R"(["/docs/lease.pdf", null])"));
}

TEST(CanonicalText, ReviewRecordExamples) {
  // Member order plays no part; é is escaped.
  ordered_json ab;
  ab["a"] = ordered_json::array({1.0, "\u00e9"});
  ab["b"] = 1;
  ordered_json ba;
  ba["b"] = 1;
  ba["a"] = ordered_json::array({1.0, "\u00e9"});
  EXPECT_EQ(json_text::canonical_text(ab), R"({"a": [1.0, "\u00e9"], "b": 1})");
  EXPECT_EQ(json_text::digest(ab), json_text::digest(ba));
  EXPECT_EQ(json_text::digest(ab), sha256_hex(R"({"a": [1.0, "\u00e9"], "b": 1})"));

  EXPECT_NE(json_text::digest(ordered_json(1)), json_text::digest(ordered_json(1.0)));
  EXPECT_EQ(json_text::digest(ordered_json::object()), sha256_hex("{}"));
  EXPECT_EQ(json_text::digest(ordered_json::array()), sha256_hex("[]"));

  // An alert's identity list: binding, 0-based page, the boxes as doubles,
  // label, extraction and the digest of the text.
  const std::string source(64, 'a');
  const std::string output(64, 'b');
  ordered_json binding;
  binding["source"] = source;
  binding["output"] = output;
  // The hash covers the JSON form of the string, quotation marks included, not the bare
  // characters.
  const std::string text_digest = json_text::digest(ordered_json("someone@example.com"));
  const ordered_json identity = ordered_json::array(
      {binding, 0, ordered_json::array({ordered_json::array({72.0, 100.5, 140.25, 112.0})}),
       "email", "ocr", text_digest});
  EXPECT_EQ(json_text::canonical_text(identity),
            R"([{"output": ")" + output + R"(", "source": ")" + source +
                R"("}, 0, [[72.0, 100.5, 140.25, 112.0]], "email", "ocr", ")" + text_digest +
                R"("])");
  ordered_json whole_boxes = identity;
  // Index 2 is the box list, then its first box and that box's first coordinate. The integer 72 is
  // written "72" instead of "72.0", so an identity only matches if its coordinates stay doubles.
  whole_boxes[2][0][0] = 72;
  EXPECT_NE(json_text::digest(whole_boxes), json_text::digest(identity));
}

namespace {

// `text` with "\n" replaced by the platform's line separator.
std::string platform_lines(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n') {
      out += platform::kLineSeparator;
    } else {
      out.push_back(c);
    }
  }
  return out;
}

ordered_json greek_report() {
  ordered_json report;
  report["preflight_status"] = "PASS";
  report["note"] = "Χρειάζεται επιβεβαίωση";
  report["ratio"] = std::numeric_limits<double>::quiet_NaN();
  report["limits"] = ordered_json::array(
      {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e15, 3});
  report["empty_object"] = ordered_json::object();
  report["empty_list"] = ordered_json::array();
  // nlohmann reads a braced list as an object when each element is a pair that starts with a
  // string. "z" stands before "a" so that a report with sorted members would fail the comparison.
  report["nested"] = {{"z", true}, {"a", nullptr}};
  return report;
}

}  // namespace

TEST(ReportText, ExactBytesAndRoundTrip) {
  const ordered_json report = greek_report();
  const std::string expected = platform_lines(
      "{\n"
      "  \"preflight_status\": \"PASS\",\n"
      "  \"note\": \"\\u03a7\\u03c1\\u03b5\\u03b9\\u03ac\\u03b6\\u03b5\\u03c4\\u03b1\\u03b9 "
      "\\u03b5\\u03c0\\u03b9\\u03b2\\u03b5\\u03b2\\u03b1\\u03af\\u03c9\\u03c3\\u03b7\",\n"
      "  \"ratio\": NaN,\n"
      "  \"limits\": [\n"
      "    Infinity,\n"
      "    -Infinity,\n"
      "    1000000000000000.0,\n"
      "    3\n"
      "  ],\n"
      "  \"empty_object\": {},\n"
      "  \"empty_list\": [],\n"
      "  \"nested\": {\n"
      "    \"z\": true,\n"
      "    \"a\": null\n"
      "  }\n"
      "}");
  const std::string text = json_text::report_text(report);
  EXPECT_EQ(text, expected);

  const ordered_json back = json_text::parse_text(text);
  // Compared by digest because the report holds a NaN, which equals nothing, itself included; its
  // canonical text is the same both times.
  EXPECT_EQ(json_text::digest(back), json_text::digest(report));
  EXPECT_EQ(json_text::report_text(back), text);
  EXPECT_EQ(back["note"], "Χρειάζεται επιβεβαίωση");
  // The ".0" in the written 1000000000000000.0 is what brings this element back as a double, while
  // the plain 3 returns as an integer.
  EXPECT_TRUE(back["limits"][2].is_number_float());
  EXPECT_TRUE(back["limits"][3].is_number_integer());
  EXPECT_TRUE(std::isnan(back["ratio"].get<double>()));
  std::vector<std::string> keys;
  for (const auto& [key, value] : back.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"preflight_status", "note", "ratio", "limits",
                                            "empty_object", "empty_list", "nested"}));
  EXPECT_EQ(json_text::report_text(ordered_json::object()), "{}");
}

TEST(ReportText, ReaderForms) {
  const ordered_json read = json_text::parse_text(
      "{\r\n \"a\": 1, \"b\": 1.0, \"c\": 1e2, \"d\": -0, \"e\": 18446744073709551615,\r\n"
      " \"f\": [NaN, Infinity, -Infinity], \"g\": \"\\ud83d\\ude00\\/\", \"a\": 2}\r\n");
  // Eight members are written, but "a" occurs twice.
  EXPECT_EQ(read.size(), 7u);
  EXPECT_EQ(read.begin().key(), "a");  // a repeated key keeps its first place ...
  EXPECT_EQ(read["a"], 2);             // ... and its last value
  EXPECT_TRUE(read["a"].is_number_integer());
  EXPECT_TRUE(read["b"].is_number_float());
  // An exponent makes a double even of a whole value such as 1e2, whereas -0 has neither fraction
  // nor exponent and is read as an integer.
  EXPECT_TRUE(read["c"].is_number_float());
  EXPECT_TRUE(read["d"].is_number_integer());
  EXPECT_EQ(read["e"].get<std::uint64_t>(), 18446744073709551615u);
  EXPECT_TRUE(std::isnan(read["f"][0].get<double>()));
  EXPECT_EQ(read["f"][1].get<double>(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(read["f"][2].get<double>(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(read["g"], "\U0001F600/");
}

TEST(ReportText, RefusedTexts) {
  const char* refused[] = {
      "",                        // no value
      "\xEF\xBB\xBF{}",          // byte-order mark
      "{} x",                    // trailing bytes
      "{}{}",                    // a second value
      "[\"a\tb\"]",              // raw control character
      "[\"\\ud800\"]",           // lone high surrogate
      "[\"\\udc00\"]",           // lone low surrogate
      "[\"\\ud800\\u0041\"]",    // high surrogate without a low one
      "[18446744073709551616]",  // beyond 64 bits
      "[-9223372036854775809]",  // beyond 64 bits, negative
      "[\"\xff\"]",              // not UTF-8
      "[nan]",                   // only the exact words
      "[1,]",                    // trailing comma
      "{\"a\" 1}",               // missing colon
      "[01]",                    // leading zero
      "[1.]",                    // no fraction digits
      "[\"\\x\"]",               // unknown escape
      "[\"abc",                  // unterminated
  };
  for (const char* text : refused) {
    // Only a ValueError counts as a proper refusal. Another standard exception, such as one of the
    // JSON library's own, is reported as a failure together with its message.
    try {
      json_text::parse_text(text);
      ADD_FAILURE() << "accepted: " << text;
    } catch (const ValueError&) {
    } catch (const std::exception& other) {
      ADD_FAILURE() << "not a value error for " << text << ": " << other.what();
    }
  }
  // Deep nesting is refused, not a stack overflow.
  EXPECT_THROW(json_text::parse_text(std::string(100000, '[')), ValueError);
}

TEST(DeepEqual, Table) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    ordered_json a;
    ordered_json b;
    bool equal;
  };
  ordered_json ab = {{"a", 1}, {"b", ordered_json::array({1, 2})}};
  ordered_json ba = {{"b", ordered_json::array({1.0, 2})}, {"a", 1}};
  // Two rows guard against careless conversions. 18446744073709551615 and -1 have the same 64
  // bits, so signedness must be taken into account. 9007199254740993 is 2^53 + 1, which a double
  // cannot hold; converted, it would round to 9007199254740992 and wrongly compare equal.
  const Case cases[] = {
      {ab, ba, true},  // member order ignored, 1 == 1.0
      {ordered_json::array({1, 2}), ordered_json::array({2, 1}), false},  // element order counts
      {1, 1.0, true},
      {1, 1.5, false},
      {nan, nan, false},  // NaN equals nothing
      {true, 1, false},   // booleans only booleans
      {false, 0, false},
      {true, true, true},
      {nullptr, nullptr, true},
      {nullptr, ordered_json::object(), false},
      {"1", 1, false},
      {std::uint64_t{18446744073709551615u}, -1, false},
      {std::uint64_t{5}, 5, true},
      {9007199254740993, 9007199254740992.0, false},  // exact, not through a double
      {{{"a", 1}}, {{"a", 1}, {"b", 2}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(json_text::deep_equal(c.a, c.b), c.equal) << c.a.dump() << " vs " << c.b.dump();
    // The swapped call checks symmetry, since the two sides may hold different number types.
    EXPECT_EQ(json_text::deep_equal(c.b, c.a), c.equal) << c.b.dump() << " vs " << c.a.dump();
  }
}

TEST(Member, MissingRaisesKeyErrorAndInsertsNothing) {
  ordered_json object = {{"a", 1}};
  // The non-const operator[] of nlohmann would add a null member for an unknown name. Equal
  // digests before and after the failed lookups show that member does not.
  const std::string before = json_text::digest(object);
  EXPECT_THROW(json_text::member(object, "b"), KeyError);
  EXPECT_THROW(json_text::member(ordered_json::array(), "a"), KeyError);
  EXPECT_EQ(json_text::digest(object), before);
  EXPECT_EQ(json_text::member(object, "a"), 1);
  EXPECT_EQ(json_text::find_member(object, "b"), nullptr);
  // A missing member is no value error.
  EXPECT_FALSE((std::is_base_of_v<ValueError, KeyError>));
}
