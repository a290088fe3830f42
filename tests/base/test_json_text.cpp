#include "base/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "base/errors.h"
#include "base/install_secret.h"
#include "base/sha256.h"

using namespace quorvel;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Keyed digests in these tests run under a key of the test's own.
class TestKey {
 public:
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
  EXPECT_EQ(json_text::canonical_text(text), R"("\u00e9\u007f\t\ud83d\ude00\"\\/\u0001")");
  EXPECT_EQ(json_text::canonical_text(json("\b\f\n\r ~")), R"("\b\f\n\r ~")");
  EXPECT_EQ(json_text::canonical_text(json::array({"a", nullptr})), R"(["a", null])");
  EXPECT_EQ(json_text::canonical_text(json::array({"a", nullptr})).size(), 11u);
  EXPECT_EQ(json_text::canonical_text(json::array()), "[]");
  EXPECT_EQ(json_text::canonical_text(json::object()), "{}");
}

TEST(CanonicalText, MembersInCodePointOrder) {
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
  EXPECT_EQ(json_text::keyed_digest(json::array()), hmac_sha256_hex("Jefe", "[]"));
  EXPECT_NE(json_text::keyed_digest(json::array()), json_text::digest(json::array()));
  const json value = json::array({"/docs/lease.pdf", nullptr});
  EXPECT_EQ(json_text::keyed_digest(value), json_text::keyed_digest(ordered_json(value)));
  {
    TestKey other("another key");
    EXPECT_NE(json_text::keyed_digest(value),
              hmac_sha256_hex("Jefe", R"(["/docs/lease.pdf", null])"));
  }
  EXPECT_EQ(json_text::keyed_digest(value),
            hmac_sha256_hex("Jefe", R"(["/docs/lease.pdf", null])"));
}
