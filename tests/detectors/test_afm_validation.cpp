#include "detectors/afm_validation.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace quorvel {
namespace {

TEST(ValidAfm, CheckDigitTable) {
  struct Case {
    std::u32string value;
    bool valid;
  };
  const Case cases[] = {
      {U"123456783", true},   // weighted sum 1004, 1004 mod 11 = 3
      {U"123456784", false},  // same eight digits, wrong check digit
      {U"000000050", true},   // sum 10: remainder 10 becomes 0
      {U"000000051", false},
      {U"000000000", true},    // no rule against all zeroes
      {U"094014201", true},    // leading zero kept and counted
      {U"94014201", false},    // the same digits without it: eight characters
      {U"1234567830", false},  // ten digits
      {U"12345678", false},
      {U"12345 6783", false},
      {U"123.456.783", false},
      {U"123-456783", false},
      {U"123456783\n", false},
      {U" 123456783", false},
      {U"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0663", false},  // Arabic-Indic digits
      {U"", false},
      {U"12345678A", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valid_afm(c.value), c.valid) << std::string(c.value.begin(), c.value.end());
  }
  EXPECT_TRUE(valid_afm(std::string_view("123456783")));
}

TEST(ValidAmka, BirthDateAndCheckDigitTable) {
  struct Case {
    std::u32string value;
    bool valid;
  };
  const Case cases[] = {
      {U"15124946763", true},   // 15/12/49, Luhn sum 40
      {U"15124946764", false},  // same ten digits, wrong check digit
      {U"15058212349", true},
      {U"03077805517", true},   // leading zero of the day kept
      {U"1512494676", false},   // ten digits
      {U"151249467630", false},
      {U"1512494 6763", false},  // a space inside
      {U"32124946768", false},   // no day 32, though its Luhn sum holds
      {U"15134946761", false},   // no month 13 (Luhn sum holds)
      {U"00124946765", false},   // no day 0 (Luhn sum holds)
      {U"31044946767", false},   // no 31 April (Luhn sum holds)
      {U"29028012341", true},    // 29/02/80, a leap year
      {U"29028112349", false},   // 29/02/81 is no day, though its Luhn sum holds
      {U"", false},
      {U"1512494676A", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(valid_amka(c.value), c.valid) << std::string(c.value.begin(), c.value.end());
  }
}

// A figure at an edge of a number read as a sign of its shape is taken
// back only where the number then passes its check; a word read whole as
// figures, of another length, or with the sign inside, is none.
TEST(IdentifierWithEdgeLookAlike, FoldsOneEdgeSignUnderTheCheck) {
  struct Case {
    std::u32string word;
    std::size_t length;
    std::u32string value;  // empty: none
  };
  const Case cases[] = {
      {U"(3077788960", 11, U"03077788960"},
      {U"O3077788960", 11, U"03077788960"},
      {U"|9100040955", 11, U"19100040955"},
      {U"99269864]", 9, U"992698641"},
      {U"99269864l", 9, U"992698641"},
      {U"99269864)", 9, U"992698641"},
      {U"99269864\u03b9", 9, U"992698641"},  // a Greek small iota
      {U"[92698640", 9, U"192698640"},        // a bracket first for a 1
      {U"99269864(", 9, U""},                 // an opening bracket last is no 1
      {U"99269864O", 9, U""},     // 992698640 fails the check
      {U"(9100040955", 11, U""},  // 09100040955 fails the check
      {U"992698641", 9, U""},     // read whole: the caller's
      {U"9926]8641", 9, U""},     // a sign inside
      {U"99269864]", 11, U""},
      {U"9269864]", 9, U""},
      {U"99269864]", 10, U""},
  };
  for (const Case& c : cases) {
    const std::optional<std::u32string> got = identifier_with_edge_look_alike(c.word, c.length);
    EXPECT_EQ(text::to_utf8(got.value_or(U"")), text::to_utf8(c.value)) << text::to_utf8(c.word);
  }
}

}  // namespace
}  // namespace quorvel
