#include "fields/tax_offices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "base/text.h"
#include "detectors/privacy_layout_fields.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/typed_privacy_fields.h"
#include "support/tax_office_fixtures.h"

namespace quorvel {
namespace {

using fixtures::office;
using nlohmann::json;
using text::u32;

class OfficeLexicon : public fixtures::TaxLexicon {};

TEST(OfficeKey, KeepsFoldedLettersAndNumerals) {
  const struct {
    const char* value;
    const char* key;
  } cases[] = {
      {"Δ.Ο.Υ.", "δου"},
      {"ΔΟΥ", "δου"},
      {"Α' Αθηνών", "ααθηνων"},
      {"Α\u0374 Αθηνών", "α\u02b9αθηνων"},  // the numeral sign becomes U+02B9, a letter
      {"Α\u0384 Αθηνών", "ααθηνων"},        // the tonos unfolds to a mark and goes
      {"Πτολεμαΐδας", "πτολεμαιδασ"},
      {"ΣΤ\u0384 Αθηνών", "σταθηνων"},
      {"\u03da\u0384", "\u03db"},  // stigma stays a letter
      {"\ufb01\u00bd", "fi12"},    // compatibility forms unfold first
      {" .,;·| - ", ""},
      {"", ""},
      // OCR's Latin twins of Greek capitals count as the Greek letters in a
      // Greek key, and only there.
      {"A' ΠΑΤΡΩΝ", "απατρων"},
      {"Δ.Ο.Υ. A' ΠΑΤΡΩΝ", "δουαπατρων"},
      {"KHΦIΣIAΣ", "κηφισιασ"},
      {"ΦAE ΠEIPAIA", "φαεπειραια"},
      {"A' PATRON", "apatron"},
  };
  for (const auto& c : cases) EXPECT_EQ(normalize_office(u32(c.value)), u32(c.key)) << c.value;
}

TEST_F(OfficeLexicon, LongestMatchReadsWholeRunsWithoutSeparators) {
  write(json::array({office("ΑΛΦΑ ΒΗΤΑ", {}, "unit"), office("ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ ΔΕΛΤΑ", {}, "unit"),
                     office("Δ.Ο.Υ. Καλαμαριάς", {"Καλαμαριάς"})}));
  const struct {
    std::string value;
    std::size_t end;
  } cases[] = {
      {"", 0},
      {"ΑΛΦΑ", 0},
      {"ΑΛΦΑ ΒΗΤΑ, ΓΑΜΜΑ", 9},
      {"ΑΛΦΑ ΒΗΤΑ,;|· ΓΑΜΜΑ", 9},            // any mix of the strip set
      {"ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ ΔΕΛΤΑ ΕΨΙΛΟΝ", 21},  // the longer name wins
      {"ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ ΕΨΙΛΟΝ", 9},
      {"ΑΛΦΑ ΒΗΤΑ. ΓΑΜΜΑ", 10},  // a full stop stays inside
      {"ΑΛΦΑ ΒΗΤΑ) ΓΑΜΜΑ", 10},
      {"ΑΛΦΑ ΒΗΤΑ , ΓΑΜΜΑ", 10},      // a lone separator: the blank stays in
      {"ΑΛΦΑ ΒΗΤΑ\u0387 ΓΑΜΜΑ", 10},  // ano teleia is not stripped
      {"ΑΛΦΑ  ΒΗ ΤΑ x", 11},          // blanks inside do not matter
      {"ΑΛΦΑΒΗΤΑ", 8},
      {"ΑΛΦΑ ΒΗΤΑΓΑΜΜΑ", 0},   // glued to the next word
      {"ΩΜΕΓΑ ΑΛΦΑ ΒΗΤΑ", 0},  // every candidate starts at 0
      {"  (ΑΛΦΑ ΒΗΤΑ", 12},    // leading blanks and marks count
      {"Καλαμαριάς", 10},
  };
  for (const auto& c : cases) EXPECT_EQ(longest_match(u32(c.value)), c.end) << c.value;

  // The window is 320 characters: a name ending at 320 matches, one past it not.
  const std::u32string pad(311, U'.');
  EXPECT_EQ(longest_match(pad + U"ΑΛΦΑ ΒΗΤΑ"), 320u);
  EXPECT_EQ(longest_match(pad + U".ΑΛΦΑ ΒΗΤΑ"), 0u);
  // A run that crosses the window is cut there.
  EXPECT_EQ(longest_match(pad + U"ΑΛΦΑ ΒΗΤΑΓ"), 320u);
}

TEST_F(OfficeLexicon, ContinuationMatchesProperWordSuffixesOfFourCharacters) {
  write(json::array(
      {office("ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", {}, "unit"), office("ΔΟΥ ΑΒΓΔ", {"ΔΟΥ ΑΒΓ"})}));
  const struct {
    const char* value;
    std::size_t end;
  } cases[] = {
      {"ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", 20},
      {"ΕΠΙΧΕΙΡΗΣΕΩΝ, ΑΘΗΝΑ", 12},
      {"ΚΕΝΤΡΟ ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ", 0},  // a whole name is no proper suffix
      {"ΑΒΓΔ", 4},                         // four characters
      {"ΑΒΓ", 0},                          // three are not enough
      {"ΜΕΓΑΛΩΝ", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(longest_match(u32(c.value), true), c.end) << c.value;
  }
  EXPECT_EQ(longest_match(U"ΜΕΓΑΛΩΝ ΕΠΙΧΕΙΡΗΣΕΩΝ"), 0u);
  // Two suffixes of the first name and one of the four-letter alias.
  EXPECT_EQ(continuation_index().size(), 3u);
}

TEST_F(OfficeLexicon, FullNamesAreDesignationsOnly) {
  write(json::array({office("Δ.Ο.Υ. Καλαμαριάς", {"Καλαμαριάς", "ΔΟΥ Καλαμαριάς"}),
                     office("Κέντρο Ελέγχου", {"ΚΕΛ"}, "unit")}),
        json::array({office("Δ.Ο.Υ. Καλαμαριάς", {"Καλαμαριας"})}));
  const OfficeIndex& field = office_index();
  const OfficeIndex& full = full_office_index();
  EXPECT_EQ(field.size(), 4u);
  EXPECT_EQ(field.at(U"καλαμαριασ"), u32("Δ.Ο.Υ. Καλαμαριάς"));
  EXPECT_TRUE(full.contains(U"δουκαλαμαριασ"));
  EXPECT_FALSE(full.contains(U"καλαμαριασ"));  // a bare office alias stays a field value
  EXPECT_TRUE(full.contains(U"κελ"));          // an alias of another kind is a full name
  EXPECT_TRUE(full.contains(U"κεντροελεγχου"));
}

TEST_F(OfficeLexicon, ConflictingOrEmptyNamesFailTheFieldIndexEveryTime) {
  const json cases[] = {
      json::array({office("Δ.Ο.Υ. Άρτας", {"Άρτας"}), office("Δ.Ο.Υ. Αρτας", {"ΑΡΤΑΣ"})}),
      json::array({office("Δ.Ο.Υ. Άρτας", {"..."})}),
  };
  for (const json& entries : cases) {
    write(entries);
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        (void)office_index();
        ADD_FAILURE() << entries.dump();
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Empty or conflicting tax-office name");
      }
      EXPECT_THROW(longest_match(U"Άρτας"), ValueError);
    }
    EXPECT_NO_THROW((void)full_office_index());  // no check of its own
    EXPECT_NO_THROW((void)longest_match(U"Άρτας", true));
  }
}

TEST_F(OfficeLexicon, MissingKeysFailTheBuilds) {
  write(json::array({json{{"canonical", "Δ.Ο.Υ. Άρτας"}, {"aliases", json::array()}}}));
  EXPECT_NO_THROW((void)office_index());
  EXPECT_THROW((void)full_office_index(), json::exception);  // only it reads "kind"
  EXPECT_THROW((void)build_office_index(json{{"schema_version", 1}}), json::exception);
  EXPECT_THROW((void)build_continuation_index(json::parse(R"({"entries": [{"canonical": "Α"}]})")),
               json::exception);
}

// ---------------------------------------------------------------- the shipped lexicon

class ShippedOffices : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    reset_context_lexicon_for_tests();
    reset_tax_offices_for_tests();
  }
};

std::vector<std::u32string> names_of(const json& entry) {
  std::vector<std::u32string> names{u32(entry.at("canonical").get<std::string>())};
  for (const json& alias : entry.at("aliases")) names.push_back(u32(alias.get<std::string>()));
  return names;
}

TEST_F(ShippedOffices, EntriesFollowTheSchemaAndTheirConventions) {
  const json& doc = load_resource("tax_offices");
  std::size_t doy = 0, unit = 0;
  for (const json& entry : doc.at("entries")) (entry.at("kind") == "doy" ? doy : unit) += 1;
  EXPECT_EQ(doy, 118u);
  EXPECT_EQ(unit, 6u);
  EXPECT_GE(doc.at("legacy_entries").size(), 190u);

  const Regex ordinal("^Δ\\.Ο\\.Υ\\. [Α-Ω]{1,3}' ");
  for (const json& entry : office_entries()) {
    const std::vector<std::u32string> names = names_of(entry);
    if (entry.at("kind") == "doy") {
      EXPECT_TRUE(text::starts_with(names.front(), U"Δ.Ο.Υ. ")) << text::to_utf8(names.front());
    }
    bool prime = false;
    for (const std::u32string& name : names) {
      EXPECT_NE(normalize_office(name), U"δου") << text::to_utf8(name);
      prime = prime || normalize_office(name).find(U'\u02b9') != std::u32string::npos;
    }
    if (ordinal.search(names.front())) {
      EXPECT_TRUE(prime) << text::to_utf8(names.front());
    }
  }
  EXPECT_NO_THROW((void)office_index());  // no empty or shared key
}

TEST_F(ShippedOffices, IndexesHoldTheWrittenForms) {
  const OfficeIndex& field = office_index();
  const OfficeIndex& full = full_office_index();
  for (const char* name :
       {"ΔΟΥ Α' Αθηνών", "Δ.Ο.Υ. ΦΑΕ ΑΘΗΝΩΝ", "ΙΓ΄ Αθηνών", "Καλαμαριάς", "ΔΟΥ Χανίων",
        "Κατοίκων Εξωτερικού", "ΚΕΜΕΕΠ", "Ν. Σμύρνης", "Π. Φαλήρου", "Παλ. Φαλήρου",
        "Αγ. Παρασκευής", "Αγ. Αναργύρων", "Γ' Θεσ/νίκης", "ΔΟΥ ΦΑΕ Θεσ/νίκης", "Ϛ΄ Αθηνών",
        "ΔΟΥ ΙϚ΄ Αθηνών", "Αʼ Αθηνών", "Δ.Ο.Υ. Νέων Μουδανιών", "Ν. Ζίχνης"}) {
    EXPECT_TRUE(field.contains(normalize_office(u32(name)))) << name;
  }
  EXPECT_EQ(field.at(normalize_office(U"Ϛ΄ Αθηνών")), u32("Δ.Ο.Υ. ΣΤ' Αθηνών"));
  EXPECT_EQ(field.at(normalize_office(U"ΙϚ΄ Αθηνών")), u32("Δ.Ο.Υ. ΙΣΤ' Αθηνών"));
  for (const char* authority : {"ΑΑΔΕ", "Α.Α.Δ.Ε.", "Ανεξάρτητη Αρχή Δημοσίων Εσόδων", "ΓΓΔΕ",
                                "Γενική Γραμματεία Δημοσίων Εσόδων", "ΣΔΟΕ"}) {
    EXPECT_FALSE(field.contains(normalize_office(u32(authority)))) << authority;
    EXPECT_FALSE(full.contains(normalize_office(u32(authority)))) << authority;
  }
  EXPECT_TRUE(full.contains(normalize_office(U"Δ.Ο.Υ. Καλαμαριάς")));
  EXPECT_FALSE(full.contains(normalize_office(U"Καλαμαριάς")));
}

// No word of an office name may open a strong label or a typed label of
// another kind: the value bound would cut the name there.
TEST_F(ShippedOffices, NoWordOfANameStartsAnotherLabel) {
  for (const json& entry : office_entries()) {
    for (const std::u32string& name : names_of(entry)) {
      const std::vector<std::u32string> words = text::split(name);
      for (std::size_t w = 0; w < words.size(); ++w) {
        std::vector<std::u32string> tail(words.begin() + static_cast<std::ptrdiff_t>(w),
                                         words.end());
        const std::u32string rest = text::join(tail, U" ");
        EXPECT_FALSE(strong_label_prefix(rest).has_value()) << text::to_utf8(rest);
        for (std::size_t n = 1; n <= 4 && n <= tail.size(); ++n) {
          std::vector<std::u32string> head(tail.begin(),
                                           tail.begin() + static_cast<std::ptrdiff_t>(n));
          const auto kind = typed_privacy_fields::kind(text::join(head, U" "));
          EXPECT_TRUE(!kind || *kind == "TAX_OFFICE") << text::to_utf8(rest);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
