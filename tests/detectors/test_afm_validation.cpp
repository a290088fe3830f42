#include "detectors/afm_validation.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace quorvel
