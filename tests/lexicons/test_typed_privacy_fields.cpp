#include "lexicons/typed_privacy_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using typed_privacy_fields::kind;

TEST(TypedPrivacyFields, KeysOfTheLabelTable) {
  EXPECT_EQ(typed_privacy_fields::KEYS().size(), 34u);
  std::size_t labels = 0;
  for (const auto& [k, texts] : typed_privacy_fields::LABELS()) labels += texts.size();
  EXPECT_EQ(labels, 35u);  // the four tax-office forms share one key
}

TEST(TypedPrivacyFields, KindOfAWholeLabel) {
  struct Case {
    const char* text;
    std::optional<std::string_view> kind;
  };
  const Case cases[] = {
      {"Ονοματεπώνυμο", "NAME"},
      {"Ονοματεπώνυμο:", "NAME"},
      {"ΟΝΟΜΑΤΕΠΩΝΥΜΟ", "NAME"},
      {"Ονοματεπωνυμο", "NAME"},
      {"(Ονοματεπώνυμο χρήστη)", "NAME"},
      {"Signed by", "NAME"},
      {"ΔΟΥ", "TAX_OFFICE"},
      {"Δ.Ο.Υ.", "TAX_OFFICE"},
      {"Δ.Ο.Υ", "TAX_OFFICE"},
      {"Δ . Ο . Υ .", "TAX_OFFICE"},
      {"Company", "COMPANY_NAME"},
      {"Company name", "COMPANY_NAME"},
      {"Επωνυμία εταιρείας", "COMPANY_NAME"},
      {"Διεύθυνση", "ADDRESS"},
      {"Address:", "ADDRESS"},
      {"Ονοματεπώνυμο: Μαρία Οικονόμου", std::nullopt},  // a label and its value
      {"Το Ονοματεπώνυμο", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kind(text::to_u32(c.text)), c.kind) << c.text;
}

}  // namespace
}  // namespace quorvel
