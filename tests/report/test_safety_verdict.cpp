/*
 * Pins the names of the preflight verdicts and the exact switches of the preset. Switches are
 * reached through DETECTION_OPTION_FIELDS, which pairs a name with a pointer to a bool member, so
 * one loop can check them all.
 */
#include "report/safety_verdict.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace quorvel;

namespace {

// An unknown name records a failure and returns false, so the calling test runs on but cannot
// pass, even where false was expected.
bool switch_of(const DetectionOptions& options, std::string_view name) {
  for (const auto& [field_name, field] : DETECTION_OPTION_FIELDS)
    if (field_name == name) return options.*field;
  ADD_FAILURE() << "no switch " << name;
  return false;
}

TEST(PreflightStatus, EachValueIsItsName) {
  EXPECT_EQ(to_string(PreflightStatus::PASS), "PASS");
  EXPECT_EQ(to_string(PreflightStatus::WARNING), "WARNING");
  EXPECT_EQ(to_string(PreflightStatus::FAIL), "FAIL");
}

TEST(PrepareForAiOptions, SetsEverySwitchOfThePreset) {
  const std::map<std::string, bool> expected = {
      {"afm", true},          {"adt", true},           {"names", true},
      {"amka", true},         {"passport", true},      {"license_plate", true},
      {"postal_code", false}, {"phones", true},        {"emails", true},
      {"iban", true},         {"ip_address", true},    {"dates", false},
      {"birth_date", true},   {"address", true},       {"en_names", true},
      {"money_amount", false}, {"company_name", false}, {"stamp", false},
      {"gak_eak", true},      {"registry_number", false}, {"card_number", true},
      {"labeled_identifier", true}, {"all_numbers", false}};
  // Equal sizes here, and a lookup for each name below, mean that a switch added to the table
  // fails the test until its preset value is listed.
  ASSERT_EQ(expected.size(), DETECTION_OPTION_FIELDS.size());
  const DetectionOptions preset = prepare_for_ai_options();
  int on = 0;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) {
    const auto it = expected.find(std::string(name));
    ASSERT_NE(it, expected.end()) << name;
    EXPECT_EQ(preset.*field, it->second) << name;
    on += preset.*field ? 1 : 0;
  }
  // Counts the true entries independently of the map: 23 switches, 7 of them off.
  EXPECT_EQ(on, 16);
}

TEST(PrepareForAiOptions, IsStableAndDiffersFromTheDefaults) {
  EXPECT_EQ(prepare_for_ai_options(), prepare_for_ai_options());
  const DetectionOptions defaults;
  EXPECT_NE(prepare_for_ai_options(), defaults);
  // The defaults keep only the first three on; the preset turns on more.
  EXPECT_TRUE(switch_of(defaults, "afm") && switch_of(defaults, "adt") &&
              switch_of(defaults, "names"));
  EXPECT_FALSE(switch_of(defaults, "amka"));
  EXPECT_TRUE(switch_of(prepare_for_ai_options(), "amka"));
}

TEST(PrepareForAiOptions, LeavesTheTaxOfficeKindOff) {
  // tax_office() is asked directly because the switch table above has no entry of that name.
  EXPECT_FALSE(prepare_for_ai_options().tax_office());
}

}  // namespace
