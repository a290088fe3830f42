/*
 * Checks which finding type, if any, one token's text gets under the given switches.
 */
#include "detectors/token_shapes.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(TokenShapes, TheMoneySwitchIsNotRead) {
  DetectionOptions o;
  o.phones = true;
  o.money_amount = true;
  EXPECT_EQ(classify_token_shape(U" 6912345678 ", o), FindingType::PHONE);
  // `money_amount` is on, so this nullopt cannot come from a disabled switch.
  EXPECT_EQ(classify_token_shape(U"1.250,00€", o), std::nullopt);
  EXPECT_EQ(classify_token_shape(U"", o), std::nullopt);
}

}  // namespace
}  // namespace quorvel
