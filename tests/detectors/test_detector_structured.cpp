#include "detectors/detector_structured.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using fixtures::options_with_all;

using text::to_utf8;
using text::u32;

struct Pair {
  FindingType kind;
  std::string text;
  std::string status;   // "" for none
  std::string context;  // "" for none
  bool operator==(const Pair&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pair& p) {
  return os << to_string(p.kind) << " '" << p.text << "' " << p.status << " " << p.context;
}

std::vector<Pair> pairs(std::u32string_view t, const DetectionOptions& o,
                        bool first_line_only = false) {
  std::vector<Pair> out;
  for (const auto& [kind, m] : find_structured_fields(t, o, first_line_only)) {
    // Every match indexes the searched text.
    EXPECT_EQ(t.substr(m.start, m.end - m.start), m.text) << to_utf8(t);
    out.push_back({kind, to_utf8(m.text), m.validation_status.value_or(""),
                   m.association_context.value_or("")});
  }
  return out;
}

TEST(StructuredFields, ValuesByKind) {
  using FT = FindingType;
  struct Case {
    const char* text;
    std::vector<Pair> want;
  };
  const Case cases[] = {
      {"ΑΦΜ: 123456783", {{FT::AFM, "123456783", "", ""}}},
      {"ΑΦΜ: 123456789",
       {{FT::LABELED_IDENTIFIER, "123456789", "afm_validation_failed", "strong_inline_label:afm"}}},
      {"ΑΦΜ: 12345678", {}},
      {"ΑΜΚΑ: 010180 12345", {{FT::AMKA, "010180 12345", "", ""}}},
      {"IBAN: GR16 0110 1250 0000 0001 2300 695",
       {{FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", "", ""}}},
      {"IBAN: GR1601101250000000012300695 και άλλο", {}},
      {"IBAN: GR1601101250000000012300696",
       {{FT::LABELED_IDENTIFIER, "GR1601101250000000012300696", "iban_validation_failed", ""}}},
      {"Account No: GR1601101250000000012300695",
       {{FT::IBAN, "GR1601101250000000012300695", "", ""}}},
      {"Institution Code: AB12 CD34",
       {{FT::LABELED_IDENTIFIER, "AB12", "", ""}, {FT::LABELED_IDENTIFIER, "CD34", "", ""}}},
      {"Institution Code: AB12 CD34 EF56",
       {}},  // three runs: judged whole, and a space is not in the grammar
      {"Passport No: A1234567", {{FT::PASSPORT, "A1234567", "", ""}}},
      {"Passport No: a1234567", {}},
      {"Passport No: A123 4567", {}},
      {"Passport No: ABCDEFGH", {}},
      {"Τ.Κ.: 104 31", {{FT::POSTAL_CODE, "104 31", "", ""}}},
      {"Τ.Κ.: 104  31", {}},
      {"ZIP Code: 62704-1234", {{FT::POSTAL_CODE, "62704-1234", "", ""}}},
      {"ΓΑΚ: 1234  /  2020", {{FT::GAK_EAK, "1234  /  2020", "", ""}}},
      {"Τηλέφωνο: 6912345678", {{FT::PHONE, "6912345678", "", ""}}},
      {"Τηλέφωνο: +44 20 7946 0958", {{FT::PHONE, "+44 20 7946 0958", "", ""}}},
      {"Username: jdoe123", {{FT::LABELED_IDENTIFIER, "jdoe123", "", "weak_label"}}},
      {"SSN: 123-45-6789", {{FT::LABELED_IDENTIFIER, "123-45-6789", "", ""}}},
      {"SSN: 666-45-6789", {}},
      {"Αριθμός Κάρτας: 4539 1488 0343 6467", {{FT::CARD_NUMBER, "4539 1488 0343 6467", "", ""}}},
      {"Αριθμός Κάρτας: 4539 1488 0343 6468", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pairs(u32(c.text), options_with_all(true)), c.want) << c.text;
    EXPECT_TRUE(pairs(u32(c.text), options_with_all(false)).empty()) << c.text;
  }
  EXPECT_TRUE(pairs(U"", options_with_all(true)).empty());
}

// A value of a kind that stands in one cell (a postcode, a case number, an
// identity card, a phone) is no value where a cell's edge (a tab) parts it;
// its label still reaches it across one. An identifier's or an IBAN's
// groups may stand a column's gap apart.
TEST(StructuredFields, OneCellValuesStopAtACellsEdge) {
  using FT = FindingType;
  struct Case {
    const char* text;
    std::vector<Pair> want;
  };
  const Case cases[] = {
      {"Τ.Κ.: 104\t31", {}},
      {"Τ.Κ.:\t104 31", {{FT::POSTAL_CODE, "104 31", "", ""}}},
      {"ΓΑΚ: 1234\t/ 2020", {}},
      {"Τηλέφωνο: 210\t4412345", {}},
      {"ΑΜΚΑ: 010180\t12345", {{FT::AMKA, "010180\t12345", "", ""}}},
      {"IBAN: GR16 0110\t1250 0000 0001 2300 695",
       {{FT::IBAN, "GR16 0110\t1250 0000 0001 2300 695", "", ""}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pairs(u32(c.text), options_with_all(true)), c.want) << c.text;
  }
}

// A header row read as a name label and its value: the words after
// "Ονοματεπώνυμο" are the next column headings, also when OCR misreads one
// by a letter ("Ονορα", "Ovopa" for "Όνομα"); a name after the label stays
// a name.
TEST(StructuredFields, HeadingsAfterANameLabelAreNoName) {
  using FT = FindingType;
  struct Case {
    const char* text;
    std::vector<Pair> want;
  };
  const Case cases[] = {
      {"Ονοματεπώνυμο Όνομα ΑΦΜ", {}},
      {"Ονοματεπώνυμο Ονορα", {}},
      {"Ονοματεπώνυμο Ovopa", {}},
      // The next label on the line below, in Latin look-alikes, a small
      // upsilon read "v" and Π's strokes "Tl".
      {"Ονοματεπώνυμο\nTlatpwvvpo", {}},
      {"Ονοματεπώνυμο\nΠέτρος Νικολάου", {{FT::NAME, "Πέτρος Νικολάου", "", ""}}},
      {"Ονοματεπώνυμο ΟΝΟΡΑ ΑΦΜ", {}},
      {"Επώνυμο Ονομα", {}},
      {"Επώνυμο Ονοματεπωνυμο", {}},
      {"Επώνυμο Επώνυμου", {}},
      {"Ονοματεπώνυμο: Μαρία Παπαδοπούλου", {{FT::NAME, "Μαρία Παπαδοπούλου", "", ""}}},
      {"Επώνυμο: Ρόμα", {{FT::NAME, "Ρόμα", "", ""}}},
      {"Επώνυμο: Θωμά", {{FT::NAME, "Θωμά", "", ""}}},
      {"Ονοματεπώνυμο: Πέτρος Νικολάου", {{FT::NAME, "Πέτρος Νικολάου", "", ""}}},
      // The next heading "Τμήμα" in Latin look-alikes, its μ read as a "u"
      // and a letter lost; a Latin name after the label stays a name.
      {"Όνομα\tTuna", {}},
      {"Όνομα\tTuna\nαμα", {}},
      {"Όνομα\tTunua", {}},
      {"Όνομα\tJohn", {{FT::NAME, "John", "", ""}}},
      {"Όνομα\tTina", {{FT::NAME, "Tina", "", ""}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pairs(u32(c.text), options_with_all(true)), c.want) << c.text;
  }
}

TEST(StructuredFields, SwitchesGateTheirKinds) {
  DetectionOptions o = options_with_all(false);
  o.iban = true;  // an English account label with a whole IBAN needs only this
  EXPECT_EQ(pairs(u32("Account No: GR1601101250000000012300695"), o).size(), 1u);
  o = options_with_all(true);
  o.afm = false;  // a failed tax number needs the tax switch
  EXPECT_TRUE(pairs(u32("ΑΦΜ: 123456789"), o).empty());
  o = options_with_all(true);
  o.phones = false;
  EXPECT_TRUE(pairs(u32("Τηλέφωνο: +44 20 7946 0958"), o).empty());
}

TEST(StructuredFields, RegistryRowsFromLexiconAndFixedRow) {
  DetectionOptions o = options_with_all(false);
  o.registry_number = true;
  // Spaces are removed for the test only; text and offsets keep them.
  EXPECT_EQ(pairs(u32("Αριθμός Μητρώου: 1234 5678 9012"), o),
            (std::vector<Pair>{{FindingType::REGISTRY_NUMBER, "1234 5678 9012", "", ""}}));
  // Found by the lexicon row and the fixed row alike: one pair.
  EXPECT_EQ(pairs(u32("Αριθμός Μητρώου: 123456789012"), o),
            (std::vector<Pair>{{FindingType::REGISTRY_NUMBER, "123456789012", "", ""}}));
  // The fixed row alone, with the value on the next line.
  auto next = find_structured_fields(u32("3. Αρ. Μητρώου\n123456789012\n"), o);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(to_utf8(next.back().second.text), "123456789012");
  EXPECT_EQ(next.back().second.start, 15);
}

TEST(StructuredFields, FirstLineOnly) {
  const std::u32string t = u32("Κάτι άλλο\nΑΦΜ: 123456783");
  EXPECT_EQ(pairs(t, options_with_all(true)).size(), 1u);
  EXPECT_TRUE(pairs(t, options_with_all(true), true).empty());
  // A label on the first line whose value stands on the second still counts.
  const std::u32string below = u32("ΑΦΜ:\n123456783");
  EXPECT_EQ(pairs(below, options_with_all(true), true),
            (std::vector<Pair>{{FindingType::AFM, "123456783", "", ""}}));
}

TEST(StructuredFields, FailedIbansUnderAccountLabels) {
  using FT = FindingType;
  const Pair failed{FT::LABELED_IDENTIFIER, "GR16 0110 1250 0000 0001 2300 696",
                    "iban_validation_failed", ""};
  const std::u32string statement =
      u32("Κίνηση λογαριασμού\nIBAN: GR16 0110 1250 0000 0001 2300 696");
  // Either switch lets the pass run; without both it does not.
  DetectionOptions o = options_with_all(false);
  o.iban = true;
  EXPECT_EQ(pairs(statement, o), std::vector<Pair>{failed});
  o = options_with_all(false);
  o.labeled_identifier = true;
  EXPECT_EQ(pairs(statement, o), std::vector<Pair>{failed});
  o.labeled_identifier = false;
  o.afm = o.amka = o.names = true;
  EXPECT_TRUE(pairs(statement, o).empty());

  // With first_line_only, a failed value whose label is on the second line is
  // skipped; one whose label is on the first line stays, even when the value
  // stands on the next line.
  EXPECT_TRUE(pairs(statement, options_with_all(true), true).empty());
  EXPECT_EQ(pairs(u32("IBAN:\nGR16 0110 1250 0000 0001 2300 696"), options_with_all(true), true),
            std::vector<Pair>{failed});

  // The English account row reads the value as a plain identifier; the
  // failed IBAN at exactly its span replaces that pair.
  EXPECT_EQ(pairs(u32("Account No: GR1601101250000000012300696"), options_with_all(true)),
            (std::vector<Pair>{{FT::LABELED_IDENTIFIER, "GR1601101250000000012300696",
                                "iban_validation_failed", ""}}));
  EXPECT_EQ(pairs(u32("Account No: AB-1234"), options_with_all(true)),
            (std::vector<Pair>{{FT::LABELED_IDENTIFIER, "AB-1234", "", ""}}));
}

TEST(FindingFromField, SourceFollowsStatusAndContext) {
  const LabeledMatch plain{U"123456783", 5, 14, std::nullopt, std::nullopt};
  Finding f = finding_from_field(FindingType::AFM, plain, 3);
  EXPECT_EQ(f.source, "regex");
  EXPECT_EQ(f.text, "123456783");
  EXPECT_EQ(f.page_number, 3);
  EXPECT_EQ(f.confidence(), Confidence::HIGH);

  const LabeledMatch failed{U"123456789", 0, 9, "afm_validation_failed", "strong_inline_label:afm"};
  Finding g = finding_from_field(FindingType::LABELED_IDENTIFIER, failed, 0);
  EXPECT_EQ(g.source, "tax_label_failed_afm");
  EXPECT_EQ(g.association_context, "strong_inline_label:afm");
  EXPECT_EQ(g.validation_status(), "afm_validation_failed");
  EXPECT_EQ(g.confidence(), Confidence::REVIEW);

  const LabeledMatch iban{U"GR00", 0, 4, "iban_validation_failed", std::nullopt};
  EXPECT_EQ(finding_from_field(FindingType::LABELED_IDENTIFIER, iban, 0).source,
            "financial_label_failed_iban");

  const LabeledMatch weak{U"jdoe123", 0, 7, std::nullopt, "weak_label"};
  Finding w = finding_from_field(FindingType::LABELED_IDENTIFIER, weak, 0);
  EXPECT_EQ(w.source, "label_context_review");
  EXPECT_EQ(w.confidence(), Confidence::REVIEW);

  // A given text replaces the match's, the empty one included.
  EXPECT_EQ(finding_from_field(FindingType::AFM, plain, 0, std::u32string(U"X")).text, "X");
  EXPECT_EQ(finding_from_field(FindingType::AFM, plain, 0, std::u32string()).text, "");

  const LabeledMatch unknown{U"1", 0, 1, "no_such_status", std::nullopt};
  EXPECT_THROW(finding_from_field(FindingType::AFM, unknown, 0), std::out_of_range);
}

}  // namespace
}  // namespace quorvel
