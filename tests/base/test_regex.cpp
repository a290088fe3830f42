#include "base/regex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

std::vector<std::u32string> all(const Regex& re, std::u32string_view s) {
  std::vector<std::u32string> out;
  for (const Match& m : re.finditer(s)) out.push_back(m.group());
  return out;
}

TEST(RegexDialect, UnicodeEscapesAreRewritten) {
  Regex nbsp(R"(\d\u00a0\d)");
  EXPECT_TRUE(nbsp.fullmatch(U"1\u00a02"));
  EXPECT_FALSE(nbsp.fullmatch(U"1 2"));
  EXPECT_TRUE(Regex(R"([\u0386-\u03ce]+)").fullmatch(U"Άλφα"));
}

TEST(RegexDialect, WhiteSpaceIsThePythonSet) {
  Regex s(R"(\s)");
  for (char32_t c : {U'\u001c', U'\u001f', U'\u0085', U'\u00a0', U'\u2028', U'\u3000'}) {
    EXPECT_TRUE(s.fullmatch(std::u32string(1, c))) << static_cast<unsigned>(c);
  }
  EXPECT_FALSE(s.fullmatch(U"\u180e"));  // Mongolian vowel separator: not white space
  EXPECT_FALSE(s.fullmatch(U"\u200b"));
  // Inside a set, and negated inside a set.
  EXPECT_TRUE(Regex(R"([\s,]+)").fullmatch(U" ,\u001d"));
  Regex blank_no_newline(R"([^\S\n]+)");
  EXPECT_TRUE(blank_no_newline.fullmatch(U" \t\u00a0"));
  EXPECT_FALSE(blank_no_newline.fullmatch(U" \n"));
  EXPECT_FALSE(blank_no_newline.fullmatch(U"a"));
  EXPECT_TRUE(Regex(R"(\S+)").fullmatch(U"ΑΦΜ:\u180e"));
}

TEST(RegexDialect, NewlineIsLineFeed) {
  EXPECT_TRUE(Regex(".").fullmatch(U"\r"));
  EXPECT_FALSE(Regex(".").fullmatch(U"\n"));
  EXPECT_TRUE(Regex(".", kDotAll).fullmatch(U"\n"));
  // $ holds before a final LF (Python), not before a lone CR.
  EXPECT_TRUE(Regex("c$").search(U"abc\n"));
  EXPECT_FALSE(Regex("c$").search(U"abc\r"));
  EXPECT_TRUE(Regex(R"(c\r?$)").search(U"abc\r"));
  auto lines = all(Regex(R"(^\w+\r?$)", kMultiline), U"ένα\r\nδύο\nτρία");
  std::vector<std::u32string> expected = {U"ένα\r", U"δύο", U"τρία"};
  EXPECT_EQ(lines, expected);
  // In multi-line mode ^ also holds after a newline that ends the text.
  EXPECT_EQ(Regex("^", kMultiline).finditer(U"a\n").size(), 2u);
  EXPECT_EQ(Regex("(?m)^").finditer(U"a\nb\n").size(), 3u);
  EXPECT_EQ(Regex("^", kMultiline).sub(U"a\nb\n", U"> "), U"> a\n> b\n> ");
  std::vector<std::u32string> pieces = {U"", U"a\n", U"b\n", U""};
  EXPECT_EQ(Regex("^", kMultiline).split(U"a\nb\n"), pieces);
  EXPECT_FALSE(Regex("^").search(U"a\n", 1));
  // \Z is the very end of the text, as in Python.
  EXPECT_FALSE(Regex(R"(c\Z)").search(U"abc\n"));
  EXPECT_TRUE(Regex(R"(c\Z)").search(U"abc"));
}

TEST(RegexDialect, WordCharactersAndBoundariesBesideCombiningMarks) {
  // \w is letters, digits and underscore; a combining mark is not a word
  // character, so \b falls between a base letter and its decomposed accent.
  EXPECT_FALSE(Regex(R"(\w)").fullmatch(U"\u0301"));
  EXPECT_TRUE(Regex(R"(\w+)").fullmatch(U"Άλφα_½²"));
  auto m = Regex(R"(\b\w+\b)").search(U"α\u0301λφα");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 0);
  EXPECT_EQ(m->end(), 1);
  EXPECT_TRUE(Regex(R"(\d+)").fullmatch(U"١٢٣"));  // Arabic-Indic digits are Nd
  EXPECT_FALSE(Regex(R"(\d)").fullmatch(U"²"));
  EXPECT_TRUE(Regex(R"([^\W\d_]+)").fullmatch(U"Ωμέγα"));
  EXPECT_FALSE(Regex(R"([^\W\d_]+)").fullmatch(U"Ωμέγα1"));
}

TEST(RegexDialect, CaselessMatchingIsSimpleFolding) {
  Regex sigma(R"((?i:σ))");
  for (const char32_t* s : {U"Σ", U"σ", U"ς"}) EXPECT_TRUE(sigma.fullmatch(s));
  EXPECT_FALSE(Regex("(?i)α").fullmatch(U"ά"));  // accents stay distinct
  EXPECT_TRUE(Regex("(?i)ά").fullmatch(U"Ά"));
  Regex scoped(R"((?i:αφμ)\s*ΑΒ)");
  EXPECT_TRUE(scoped.fullmatch(U"ΑΦΜ ΑΒ"));
  EXPECT_FALSE(scoped.fullmatch(U"αφμ αβ"));
}

TEST(RegexDialect, GroupsQuantifiersAndLookbehind) {
  Regex afm(R"((?<!\d)(?P<value>\d{9})(?!\d))");
  auto m = afm.search(U"ΑΦΜ:123456789α");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group("value"), U"123456789");
  EXPECT_EQ(m->start("value"), 4);
  EXPECT_FALSE(afm.search(U"1234567890"));
  // {,n} means {0,n}, as in Python.
  EXPECT_TRUE(Regex("^a{,2}$").fullmatch(U"aa"));
  EXPECT_FALSE(Regex("^a{,2}$").fullmatch(U"aaa"));
  // Look-behind alternatives of different lengths.
  EXPECT_TRUE(Regex(R"((?<=Τ\.Κ\.|ΤΚ)\s?\d{5})").search(U"ΤΚ 11523"));
  // An optional group that did not take part.
  auto opt = Regex(R"((a)?(b))").fullmatch(U"b");
  ASSERT_TRUE(opt);
  EXPECT_FALSE(opt->matched(1));
  EXPECT_EQ(opt->start(1), -1);
  EXPECT_EQ(opt->group(1), U"");
  EXPECT_THROW(opt->group("missing"), RegexError);
  // A set opening with ] and a literal [ inside a set.
  EXPECT_TRUE(Regex(R"([]a]+)").fullmatch(U"]a]"));
  EXPECT_TRUE(Regex(R"([[:]+)").fullmatch(U"[:["));
}

TEST(RegexMatching, AnchoringAndPositions) {
  Regex re("a|ab");
  EXPECT_EQ(re.fullmatch(U"ab")->group(), U"ab");  // backtracks into the second branch
  EXPECT_EQ(re.match(U"ab")->group(), U"a");
  EXPECT_FALSE(re.match(U"xab"));
  EXPECT_EQ(re.match(U"xab", 1)->start(), 1);
  // ^ holds at the real start only, not at pos; endpos cuts the text.
  EXPECT_FALSE(Regex("^b").search(U"ab", 1));
  EXPECT_FALSE(Regex("abc").search(U"abc", 0, 2));
  EXPECT_TRUE(Regex("ab$").search(U"abc", 0, 2));
  // Offsets are code points.
  auto m = Regex(R"(\d+)").search(U"Ποσό 𝄞 1.234");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 7);
  // A start past the end is clamped to the end, as Python clamps it.
  auto at_end = Regex("$").search(U"ab", 5);
  ASSERT_TRUE(at_end);
  EXPECT_EQ(at_end->start(), 2);
  EXPECT_EQ(Regex("").finditer(U"ab", 9).size(), 1u);
  EXPECT_FALSE(Regex("b").search(U"ab", 9));
  EXPECT_FALSE(Regex("").search(U"abc", 2, 1));
}

TEST(RegexMatching, ReplacementTemplatesFollowPython) {
  Regex ab("(a)(b)");
  struct Case {
    const char32_t* tmpl;
    std::u32string expected;
  } cases[] = {
      {U"\\2\\1", U"ba"},
      {U"\\g<0>\\g<2>", U"abb"},
      {U"\\0", std::u32string(1, U'\0')},  // octal escape, not the whole match
      {U"\\01x", U"\x01x"},
      {U"\\101", U"A"},  // three octal digits
      {U"\\a\\b\\f\\v", U"\a\b\f\v"},
      {U"\\.", U"\\."},  // an unknown non-letter escape stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ab.sub(U"ab", c.tmpl), c.expected) << text::to_utf8(c.tmpl);
  }
  for (const char32_t* bad : {U"\\q", U"\\", U"\\400", U"\\3"}) {
    EXPECT_THROW(ab.sub(U"ab", bad), RegexError) << text::to_utf8(bad);
  }
}

TEST(RegexMatching, FinditerAndSubFollowPythonOnEmptyMatches) {
  std::vector<std::u32string> expected = {U"a", U"", U""};
  EXPECT_EQ(all(Regex("a*"), U"ab"), expected);
  EXPECT_EQ(Regex("x*").sub(U"abc", U"-"), U"-a-b-c-");
  EXPECT_EQ(Regex(R"(\b)").finditer(U"ab cd").size(), 4u);
  Regex digits(R"((\d)(\d))");
  EXPECT_EQ(digits.sub(U"12 34", U"\\2\\1"), U"21 43");
  EXPECT_EQ(digits.sub(U"12 34", U"<\\g<1>>", 1), U"<1> 34");
  EXPECT_EQ(Regex(R"(\d)").sub(U"a1b2", [](const Match& m) { return m.group() + m.group(); }),
            U"a11b22");
  std::vector<std::u32string> parts = {U"a", U",", U"b", U";", U"c"};
  EXPECT_EQ(Regex(R"(([,;]))").split(U"a,b;c"), parts);
}

TEST(RegexErrors, FailuresAreErrorsNotMisses) {
  EXPECT_THROW(Regex("(unclosed"), RegexError);
  // Catastrophic backtracking hits the match limit: an error, never "no match".
  Regex bad(R"((a|aa)+$)");
  std::u32string subject(40, U'a');
  subject += U"b";
  EXPECT_THROW(bad.search(subject), RegexError);
  std::u32string invalid = U"a";
  invalid.push_back(static_cast<char32_t>(0xDC00));
  EXPECT_THROW(Regex("a").search(invalid), RegexError);
}

TEST(RegexThreads, CompiledPatternIsSharedWithoutLocks) {
  static const Regex re(R"(\b\d{9}\b)");
  std::vector<std::thread> threads;
  std::atomic<int> hits{0};
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 500; ++i)
        hits += static_cast<int>(re.finditer(U"123456789 987654321").size());
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(hits.load(), 8 * 500 * 2);
}

}  // namespace
}  // namespace quorvel
