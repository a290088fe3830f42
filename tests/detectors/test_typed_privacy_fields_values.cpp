#include "detectors/typed_privacy_fields_values.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace quorvel {
namespace {

using typed_privacy_fields::locality;
using typed_privacy_fields::valid;

TEST(TypedFieldValues, Locality) {
  struct Case {
    const char* text;
    bool continuation;
    bool locality;
  };
  const Case cases[] = {
      {"Μαρούσι", false, true},
      {" , Μαρούσι ,", false, true},  // spaces and commas at both ends
      {"151 24 Μαρούσι", false, true},
      {"15124 Μαρούσι", false, true},
      {"15124", false, false},         // a postal code alone leaves no word
      {"15124Μαρούσι", false, false},  // no prefix; the word fails
      {"Κάτω Νέα Κηφισιά", false, true},
      {"Κάτω Νέα Κηφισιά Χαλάνδρι", false, false},
      {"Μαρούσι", true, true},
      {"Νέα Κηφισιά", true, false},
      {"151 24 Κάτω Νέα Κηφισιά", true, true},
      {"Νέο Ηράκλειο", false, false},      // a name anti-context entry
      {"Αθήνα", false, false},             // a non-name word
      {"Θεσσαλονίκη", false, false},       //
      {"Athens", false, false},            // EN_BLOCKLIST
      {"Χαλάνδρι Αττικής", false, false},  // a non-name word
      {"Κω", false, false},                // two letters
      {"μαρούσι", false, false},           // lower case
      {"Διεύθυνση", false, false},         // a field label
      {"Αγία Τριάδα", false, false},       // a name anti-context entry
      {"Μαρούσι 2", false, false},
      {"", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(locality(text::u32(c.text), c.continuation), c.locality) << c.text;
}

TEST(TypedFieldValues, ValidPerKind) {
  struct Case {
    const char* kind;
    const char* value;
    bool valid;
  };
  const Case cases[] = {
      // Every kind: no ":" or "=", one to ten words.
      {"NAME", "Μαρία: Οικονόμου", false},
      {"COMPANY_NAME", "ΑΛΦΑ = ΒΗΤΑ", false},
      {"TAX_OFFICE", "", false},
      {"COMPANY_NAME", "Α Β Γ Δ Ε Ζ Η Θ Ι Κ Λ", false},
      // NAME
      {"NAME", "Μαρία Οικονόμου", true},
      {"NAME", "Πρόεδρος", false},  // a name anti-context entry
      {"NAME", "Χαρ/μπος Λαμπρόπουλος", true},
      {"NAME", "Χαρ/μπος Λαμπρόπουλος Νίκου Παππά", true},
      {"NAME", "Χαρ/μπος λαμπρόπουλος", false},
      {"NAME", "Χαρ/μπος Λαμπρόπουλος Νίκου Παππά Ζήση", false},
      {"NAME", "1234 Οικονόμου", false},
      // One word of three capitals or fewer is an abbreviation (a label such
      // as "ΑΦΜ" read "ADM"), unless it is a known given name.
      {"NAME", "ADM", false},
      {"NAME", "ΔΟΥ", false},
      {"NAME", "ΖΩΗ", true},
      {"NAME", "ΡΕΑ ΚΑΛΟΥ", true},
      {"NAME", "ΚΑΛΟΥ", true},
      // TAX_OFFICE
      {"TAX_OFFICE", "ΑΘΗΝΩΝ", true},
      {"TAX_OFFICE", "Νέας Ιωνίας", true},
      {"TAX_OFFICE", "Α Β Γ Δ Ε", true},
      {"TAX_OFFICE", "Α Β Γ Δ Ε Ζ", false},
      {"TAX_OFFICE", "Α΄ ΑΘΗΝΩΝ", false},  // a numeral letter with a mark
      {"TAX_OFFICE", "Α' ΑΘΗΝΩΝ", false},
      {"TAX_OFFICE", "ΑΘΗΝΩΝ 2", false},
      // COMPANY_NAME
      {"COMPANY_NAME", "ΑΛΦΑ", false},
      {"COMPANY_NAME", "ΑΛΦΑ ΤΕΧΝΙΚΗ", true},
      {"COMPANY_NAME", "Α Β Γ Δ Ε Ζ Η Θ", true},
      {"COMPANY_NAME", "Α Β Γ Δ Ε Ζ Η Θ Ι", false},
      {"COMPANY_NAME", "Εθνική Τράπεζα", false},  // a name anti-context entry
      {"COMPANY_NAME", "ΑΛΦΑ & ΒΗΤΑ", false},
      {"COMPANY_NAME", "αλφα τεχνικη", false},
      {"COMPANY_NAME", "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", true},
      {"COMPANY_NAME", "ΑΛΦΑ & ΒΗΤΑ Ο.Ε.", true},
      {"OTHER", "ΑΛΦΑ ΤΕΧΝΙΚΗ", true},  // the company test
      // ADDRESS
      {"ADDRESS", "12 Baker Street", true},
      {"ADDRESS", "Οδός Πατησίων 25", true},
      {"ADDRESS", "Οδός Πατησίων 25 Κυψέλη", true},
      {"ADDRESS", "12 Baker Street Marousi", true},
      {"ADDRESS", "12 Baker Street, Marousi", false},
      {"ADDRESS", "Flat 3, 12 Baker Street", false},
      {"ADDRESS", "Baker Marousi", false},
  };
  for (const Case& c : cases) EXPECT_EQ(valid(c.kind, text::u32(c.value)), c.valid) << c.value;
}

}  // namespace
}  // namespace quorvel
