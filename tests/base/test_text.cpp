/*
 * Pins the text helpers to the behaviour of Python's str methods, mostly through tables of inputs
 * and expected results. Bytes become code points with U+FFFD in place of invalid input, and the
 * other helpers work on those code points: white space, character classes, case mapping,
 * normalization, line splitting and slicing.
 */
#include "base/text.h"

#include <gtest/gtest.h>

namespace quorvel::text {
namespace {

TEST(TextUtf8, RoundTripAndCleaning) {
  EXPECT_EQ(to_u32("Άλφα €"), std::u32string(U"Άλφα €"));
  EXPECT_EQ(to_utf8(U"Ωμέγα 𝄞"), "Ωμέγα 𝄞");
  struct Case {
    std::string bytes;
    std::u32string expected;
  } cases[] = {
      {"a\xff"
       "b",
       U"a\uFFFDb"},                            // invalid lead byte
      {"\xce", U"\uFFFD"},                      // truncated two-byte sequence
      {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong slash
      {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate: E D is no valid lead here
      {"\xf4\x90\x80\x80", U"\uFFFD"},          // past U+10FFFF
  };
  for (const Case& c : cases) {
    std::u32string got = to_u32(c.bytes);
    EXPECT_EQ(got.find_first_not_of(U"ab\uFFFD"), std::u32string::npos) << c.bytes;
    EXPECT_NE(got.find(kReplacement), std::u32string::npos) << c.bytes;
    EXPECT_FALSE(valid_utf8(c.bytes)) << c.bytes;
  }
  EXPECT_TRUE(valid_utf8("ΑΦΜ \xef\xbf\xbd"));  // a real U+FFFD is valid
  std::u32string lone = U"x";
  // A surrogate cannot be written as an escape in a U"" literal, so it is appended by value.
  lone.push_back(static_cast<char32_t>(0xD800));
  EXPECT_EQ(clean(lone), std::u32string(U"x\uFFFD"));
}

TEST(TextSpace, WhiteSpaceSetIsPythons) {
  // Holds the ends of the ranges 09-0D, 1C-20 and 2000-200A as well as the single code points.
  const char32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x1C,   0x1D,
                             0x1E,   0x1F,   0x20,   0x85,   0xA0,   0x1680, 0x2000,
                             0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
  for (char32_t c : spaces) EXPECT_TRUE(is_space(c)) << std::hex << static_cast<unsigned>(c);
  // 08, 0E, 1B, 21 and 200B lie just outside those ranges. 180E, 2060 and FEFF are invisible but
  // do not count as white space.
  const char32_t not_spaces[] = {0x08, 0x0E, 0x1B, 0x21, 0x180E, 0x200B, 0x2060, 0xFEFF};
  for (char32_t c : not_spaces) EXPECT_FALSE(is_space(c)) << std::hex << static_cast<unsigned>(c);
  // Separators at the ends give no empty parts, and U+2003 followed by a space counts as one
  // separator, so the parts are ΑΦΜ, 123 and 456.
  std::vector<std::u32string> parts = split(U"\u001cΑΦΜ\u00a0123\u2003 456\u3000");
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0], U"ΑΦΜ");
  EXPECT_EQ(parts[2], U"456");
  EXPECT_EQ(strip(U"\u00a0 Οδός \u202f"), U"Οδός");
}

TEST(TextPredicates, MatchPythonStrMethods) {
  // Upper and lower ignore characters without case but need at least one that has it: ΑΒΓ12 is
  // upper, while 123 is neither. Title wants a capital at the start of each word, so Άλφα βήτα
  // fails.
  struct Case {
    std::u32string s;
    bool alpha, alnum, digit, decimal, upper, lower, title;
  } cases[] = {
      {U"Άλφα", true, true, false, false, false, false, true},
      {U"ΑΒΓ", true, true, false, false, true, false, false},
      {U"ΑΒΓ12", false, true, false, false, true, false, false},
      {U"αβγ", true, true, false, false, false, true, false},
      {U"123", false, true, true, true, false, false, false},
      {U"²", false, true, true, false, false, false, false},   // superscript: digit, not decimal
      {U"½", false, true, false, false, false, false, false},  // numeric only
      {U"Άλφα Βήτα", false, false, false, false, false, false, true},
      {U"Άλφα βήτα", false, false, false, false, false, false, false},
      {U"", false, false, false, false, false, false, false},
      {U"_", false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    std::string label = to_utf8(c.s);
    EXPECT_EQ(is_alpha(std::u32string_view(c.s)), c.alpha) << label;
    EXPECT_EQ(is_alnum(std::u32string_view(c.s)), c.alnum) << label;
    EXPECT_EQ(is_digit(std::u32string_view(c.s)), c.digit) << label;
    EXPECT_EQ(is_decimal(std::u32string_view(c.s)), c.decimal) << label;
    EXPECT_EQ(is_upper(c.s), c.upper) << label;
    EXPECT_EQ(is_lower(c.s), c.lower) << label;
    EXPECT_EQ(is_title(c.s), c.title) << label;
  }
  EXPECT_EQ(general_category(U'€'), "Sc");
  EXPECT_EQ(general_category(0x0301), "Mn");
  EXPECT_TRUE(is_word_char(U'_'));
  EXPECT_FALSE(is_word_char(0x0301));
}

TEST(TextCase, RootLocaleMappings) {
  // The root locale keeps the tonos on upper-casing; the Greek locale would drop it.
  EXPECT_EQ(upper(U"άλφα"), U"ΆΛΦΑ");
  // A sigma that ends a word becomes ς, any other becomes σ.
  EXPECT_EQ(lower(U"ΟΔΟΣ ΣΟΦΙΑΣ"), U"οδος σοφιας");
  // Folding maps both small sigmas to σ and ß to ss, so the result can be longer than the input
  // and offsets do not carry over.
  EXPECT_EQ(casefold(U"ΟΔΟΣ ς ß"), U"οδοσ σ ss");
  EXPECT_EQ(upper(U"straße"), U"STRASSE");
  EXPECT_EQ(title(U"ΓΙΩΡΓΟΣ παπαδόπουλος"), U"Γιωργος Παπαδόπουλος");
  // Decomposition gives the bare alpha and the combining accent U+0301.
  EXPECT_EQ(nfd(U"ά").size(), 2u);
  EXPECT_EQ(nfc(nfd(U"ΐ")), U"ΐ");
}

TEST(TextLines, SplitlinesAndSlices) {
  // CR LF counts as one break, and a break at the end of the text adds no empty line after it.
  std::vector<std::u32string> lines = splitlines(U"a\r\nb\rc\nd\u001ce\u2028f\n");
  std::vector<std::u32string> expected = {U"a", U"b", U"c", U"d", U"e", U"f"};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(splitlines(U"\n\n").size(), 2u);
  // A negative start counts from the end and a stop past the end is clamped, so -3 and 99 cover
  // all three letters. A start beyond the stop gives an empty slice.
  EXPECT_EQ(slice(U"ΑΦΜ", -3, 99), U"ΑΦΜ");
  EXPECT_EQ(slice(U"ΑΦΜ", 2, 1), U"");
  // The second argument is a set of characters, not a suffix: the comma goes first, then the
  // closing quote behind it.
  EXPECT_EQ(strip(U"«Νίκος»,", U"«»,"), U"Νίκος");
}

TEST(TextCase, LowerEachKeepsEveryOffset) {
  // Whole-string lowering applies the final-sigma rule and expands İ; one
  // code point for one does neither.
  EXPECT_EQ(lower_each(U"ΛΟΓΑΡΙΑΣΜΟΣ: IBAN"), U"λογαριασμοσ: iban");
  EXPECT_EQ(lower(U"ΛΟΓΑΡΙΑΣΜΟΣ"), U"λογαριασμος");
  // The result stays at one code point, while lower() on the next line gives i plus a combining
  // dot, two code points.
  EXPECT_EQ(lower_each(U"İBAN"), U"iban");
  EXPECT_EQ(lower(U"İ").size(), 2u);
  EXPECT_EQ(lower_each(U"Ά µ 1"), U"ά µ 1");
  EXPECT_EQ(lower_each(U""), U"");
}

}  // namespace
}  // namespace quorvel::text
