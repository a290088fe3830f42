/*
 * Checks how classify_token gives a whole token one finding type, or nothing, according to the
 * switches set in DetectionOptions. Tables pair UTF-8 tokens with the expected optional type, and
 * u32 converts each token before the call. The tests start from every shape switched on, then from
 * money alone, and change switches between calls to show which one decides the answer.
 */
#include "money/detector_token.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

// Leaves money_amount unset, which the last test relies on when it expects "1.250,00€" to give
// nothing with these options.
DetectionOptions all_shapes() {
  DetectionOptions o;
  o.emails = o.phones = o.iban = o.ip_address = o.license_plate = o.dates = true;
  return o;
}

TEST(ClassifyToken, ShapesOfWholeTokens) {
  struct Case {
    const char* token;
    std::optional<FindingType> kind;
  };
  // Blanks around a token are ignored, no-break ones too, but a comma or bracket left on it spoils
  // the match. Near misses sit beside the hits: the IBAN ending in 696 differs from the valid one
  // by a single digit and so fails its check digits, 256 exceeds an octet, and 31/13/2020 has a
  // thirteenth month.
  const Case cases[] = {
      {"  info@example.gr \u00a0", FindingType::EMAIL},
      {"info@example.gr,", std::nullopt},
      {"(info@example.gr)", std::nullopt},
      {"6912345678", FindingType::PHONE},
      {"+306912345678", FindingType::PHONE},
      {"210-1234567", FindingType::PHONE},
      {"2101234567.", std::nullopt},
      {"GR1601101250000000012300695", FindingType::IBAN},
      {"gr1601101250000000012300695", FindingType::IBAN},
      {"GR1601101250000000012300696", std::nullopt},
      {"(GR1601101250000000012300695", std::nullopt},
      {"192.168.1.1", FindingType::IP_ADDRESS},
      {"256.1.1.1", std::nullopt},
      {"01.2.3.4", std::nullopt},
      {"ΑΒΓ-1234", FindingType::LICENSE_PLATE},
      {"ΑΒΓ1234", FindingType::LICENSE_PLATE},
      {"ABC 1234-5678", FindingType::LICENSE_PLATE},
      {"αβγ-1234", std::nullopt},
      {"01/02/2023", FindingType::DATE},
      {"1.2.23", FindingType::DATE},
      {"5ης Μαΐου 2023", FindingType::DATE},
      {"31/13/2020", std::nullopt},
      {"5 μαΐου 2023", std::nullopt},
      {"", std::nullopt},
      {" \u00a0\u2003", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classify_token(u32(c.token), all_shapes()), c.kind) << c.token;
    // The default options classify nothing.
    EXPECT_EQ(classify_token(u32(c.token)), std::nullopt) << c.token;
  }
}

TEST(ClassifyToken, EarliestEnabledRowWins) {
  // A ten-digit number that fits the phone shape is a phone when phones are
  // on; with phones off it falls through to the later rows.
  DetectionOptions o = all_shapes();
  EXPECT_EQ(classify_token(U"2101234567", o), FindingType::PHONE);
  // The same object is used to the end of the test, so phones stay off for the date check too.
  o.phones = false;
  EXPECT_EQ(classify_token(U"2101234567", o), std::nullopt);
  // A date-shaped token with dates off is nothing.
  o.dates = false;
  EXPECT_EQ(classify_token(U"01/02/2023", o), std::nullopt);
}

TEST(ClassifyToken, MoneyRowAfterTheDate) {
  DetectionOptions o;
  o.money_amount = true;
  struct Case {
    const char* token;
    std::optional<FindingType> kind;
  };
  // The euro sign may touch the figures on either side, while "EUR" counts after a blank but not
  // glued on; figures with no currency are no amount.
  const Case cases[] = {
      {"1.250,00€", FindingType::MONEY_AMOUNT},
      {"€1.250,00", FindingType::MONEY_AMOUNT},
      {" 100 EUR ", FindingType::MONEY_AMOUNT},
      {"1.250,00", std::nullopt},
      {"100EUR", std::nullopt},
      {"6912345678", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(classify_token(u32(c.token), o), c.kind) << c.token;
  // Money stays on here, so the phone switch alone turns the earlier nothing into a phone.
  o.phones = true;
  EXPECT_EQ(classify_token(U"6912345678", o), FindingType::PHONE);
  // With the money switch off the amount is nothing.
  EXPECT_EQ(classify_token(U"1.250,00€", all_shapes()), std::nullopt);
}

}  // namespace
}  // namespace quorvel
