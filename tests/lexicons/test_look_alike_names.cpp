#include "lexicons/look_alike_names.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

TEST(WithoutLeadingStroke, DropsOneStrokeOrBracketBeforeACapital) {
  struct Case {
    const char* read;
    const char* bare;
  };
  const Case cases[] = {
      {"|Npokénng", "Npokénng"}, {"[Bata", "Bata"},   {"\\AaZapi6ou", "AaZapi6ou"},
      {"(Ελένη", "Ελένη"},        {"|Xpvodven", "Xpvodven"},
      // Not before a capital, or nothing after it: kept as read.
      {"|npokenng", "|npokenng"}, {"|", "|"},          {"Bata", "Bata"}, {"||Bata", "||Bata"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(std::u32string(without_leading_stroke(u32(c.read))), u32(c.bare)) << c.read;
  }
}

TEST(LookAlikeDistance, ReadLettersCostNothingAgainstTheGreekTheyStandFor) {
  struct Case {
    const char* read;
    const char* folded;
    std::size_t distance;
  };
  const Case cases[] = {
      {"EAévn", "ελενη", 0},        // A for λ, an accented ε as é, v for ν, n for η
      {"Npokénng", "προκοπησ", 0},  // N for Π, é for ό, n for π and η, g for ς
      {"Ελένη", "ελενη", 0},        // Greek as it stands, accents folded
      {"Xpvodven", "χρυσανθη", 0},  // the θ read as e
      {"Xpvodven", "χρυσαυγη", 1},  // e is no γ
      {"Etprivn", "ειρηνη", 2},     // the ή read as two letters
      {"Maria", "μαρια", 1},        // r is no look-alike of ρ
      {"", "ελενη", 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(look_alike_distance(u32(c.read), u32(c.folded)), c.distance) << c.read;
  }
}

TEST(LookAlikeGivenName, ListsTheOneNearGivenNameOfTheLexicon) {
  struct Case {
    const char* read;
    std::optional<const char*> listed;
  };
  const Case cases[] = {
      {"Etprivn", "Ειρήνη"},
      {"|Npokénng", "Προκόπης"},
      {"|Xpvodven", "Χρυσάνθη"},
      {"EAévn", "Ελένη"},
      {"EAévn,", "Ελένη"},
      {"EAENH", "ΕΛΕΝΗ"},  // in capitals, listed in capitals
      {"Etprivng", "Ειρήνης"},  // a form of the name's own ending keeps its accent
      {"Zagetpiou", "Ζαφειριου"},  // one of another ending is listed without accents
      // Latin spellings of given names, and Greek words as they stand.
      {"Maria", std::nullopt},
      {"Eleni", std::nullopt},
      {"Ελένη", std::nullopt},
      // Surnames no given name is near, and words too short or not of letters.
      {"Kegadoytavun", std::nullopt},
      {"PovodKng", std::nullopt},
      {"Eva", std::nullopt},
      {"EA.", std::nullopt},
      {"6946", std::nullopt},
      {"Eu-adia", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::u32string> got = look_alike_given_name(u32(c.read));
    if (c.listed) {
      ASSERT_TRUE(got.has_value()) << c.read;
      EXPECT_EQ(text::to_utf8(*got), *c.listed) << c.read;
    } else {
      EXPECT_FALSE(got.has_value()) << c.read << " gave " << (got ? text::to_utf8(*got) : "");
    }
  }
}

}  // namespace
}  // namespace quorvel
