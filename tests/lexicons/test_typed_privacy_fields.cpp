/*
 * Pins how label texts map to field kinds and which word shapes the two patterns accept. Labels go
 * through kind as whole texts, while the patterns and upper_first take single words. No state is
 * set up, so the tests can run in any order.
 */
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
  // Case, accents, outer punctuation and spaces around the dots make no difference, so "Δ . Ο . Υ
  // ." gives the same kind as "ΔΟΥ". An extra word before or after the label gives nullopt.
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

TEST(TypedPrivacyFields, WordShapes) {
  struct Case {
    const char* word;
    bool atom;
    bool abbreviation;
  };
  // An atom may hold a hyphen or apostrophe between letters and end in one dot, not two. An
  // abbreviation has Greek letters on both sides of a slash: four before it pass in "Αβγδ/εζηθ.",
  // five fail in "Αβγδε/ζ".
  const Case cases[] = {
      {"Παπαδόπουλος", true, false}, {"Smith-Jones", true, false}, {"O’Brien", true, false},
      {"D'Arcy.", true, false},      {"-Αβγ", false, false},       {"Αβγ-", false, false},
      {"Αβ1", false, false},         {"Αβ_γ", false, false},       {"Αβγ..", false, false},
      {"Αβγδ/εζηθ.", false, true},   {"α/β", false, true},         {"Αβγδε/ζ", false, false},
      {"Ab/cd", false, false},       {"Α\u0387/β", false, false},  // the ano teleia is no letter
      {"Μαΐ/Ϊω.", false, true},      {"ΚΑΪ/ΤΑΫ", false, true},
  };
  for (const Case& c : cases) {
    const std::u32string w = text::to_u32(c.word);
    // fullmatch makes the pattern cover the whole word; a search would accept "Αβ1" for its
    // letters alone.
    EXPECT_EQ(typed_privacy_fields::ATOM().fullmatch(w).has_value(), c.atom) << c.word;
    EXPECT_EQ(typed_privacy_fields::ABBREVIATION().fullmatch(w).has_value(), c.abbreviation)
        << c.word;
  }
  EXPECT_TRUE(typed_privacy_fields::upper_first(U"Άννα"));
  EXPECT_FALSE(typed_privacy_fields::upper_first(U"άννα"));
  EXPECT_FALSE(typed_privacy_fields::upper_first(U"\u01C5ab"));  // title case
  EXPECT_FALSE(typed_privacy_fields::upper_first(U"1Ab"));
  // Empty text has no first character and must give false.
  EXPECT_FALSE(typed_privacy_fields::upper_first(U""));
}

}  // namespace
}  // namespace quorvel
