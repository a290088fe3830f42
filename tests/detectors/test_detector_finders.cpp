#include "detectors/detector_finders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using fixtures::utf8;

using text::to_utf8;
using text::u32;
using Strings = std::vector<std::string>;

Strings run(FoundValues (*finder)(std::u32string_view), const char* text) {
  return utf8(finder(u32(text)));
}

TEST(Finders, TableOfExamples) {
  struct Case {
    FoundValues (*finder)(std::u32string_view);
    const char* name;
    const char* text;
    Strings values;
  };
  const Case cases[] = {
      {find_afm, "afm", "ΑΦΜ: 123456789", {}},  // check digit fails
      {find_afm, "afm", "ΑΦΜ: 123456783\nκαι πάλι ΑΦΜ 123456783", {"123456783"}},
      {find_afm, "afm", "Α.Φ.Μ. 094014201, ΑΦΜ συζύγου 123456784", {"094014201"}},
      {find_afm, "afm", "123456783", {}},  // no label on the line
      {find_amka, "amka", "ΑΜΚΑ 01018012345", {"01018012345"}},
      {find_amka, "amka", "Α.Μ.Κ.Α.: 01018012345 και 0101801234", {"01018012345"}},
      {find_postal_codes, "postal", "Τ.Κ. 10431\nΤΚ 10431\nΤ.Κ. 54624", {"10431", "54624"}},
      {find_postal_codes, "postal", "Οδός Σταδίου 5, 10562 Αθήνα", {}},
      {find_postal_codes_after_address, "after address", "Διεύθυνση: Σταδίου 5, 10562", {"10562"}},
      {find_postal_codes_after_address, "after address", "Οδός Σταδίου 5, 10562 Αθήνα", {"10562"}},
      {find_postal_codes_after_address, "after address", "12, 10562", {}},
      {find_postal_codes_after_address,
       "after address",
       "Οδός Σταδίου 5, 10562 Αθήνα\nΟδός Σταδίου 5, 10562 Αθήνα",
       {"10562", "10562"}},
      {find_adt, "adt", "ΑΔΤ: ΑΒ 123456", {"ΑΒ 123456"}},
      {find_adt, "adt", "Α.Δ.Τ. Χ123456 Τ.Α. Αθηνών", {"Χ123456 Τ.Α. Αθηνών"}},
      {find_passports, "passport", "Αρ. Διαβατηρίου: ΑΒ1234567", {"ΑΒ1234567"}},
      {find_passports, "passport", "Passport AB 1234567", {"AB 1234567"}},
      {find_birth_dates, "birth", "Γεννήθηκε στις 15/03/1980 στην Αθήνα", {"15/03/1980"}},
      {find_birth_dates, "birth", "Ημερομηνία: 15/03/1980", {}},
      {find_birth_dates, "birth", "Ημερομηνία γέννησης 1979-02-23, πρόσληψης 2016-05-02",
       {"1979-02-23"}},
      {find_birth_dates, "birth", "ημερομηνία γέννησης 23 Φεβρουαρίου 1979, με", {"23 Φεβρουαρίου 1979"}},
      {find_gak_eak, "gak", "ΓΑΚ 1234/2020 και πάλι ΓΑΚ 1234/2020", {"1234/2020"}},
      {find_residences, "residence", "κατοίκου Νέας Σμύρνης, οδός", {"κατοίκου Νέας Σμύρνης"}},
      {find_dir_addresses, "dir", "Διεύθυνση: Πατησίων 76", {"Πατησίων 76"}},
      // A label whose own line reads no street takes the street that opens
      // the next line, never the next row's number.
      // A caption over its value: the street alone, in any case.
      {find_dir_addresses, "dir", "Διεύθυνση\nΑγίου Νικολάου 42", {"Αγίου Νικολάου 42"}},
      {find_dir_addresses, "dir", "ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ\nΑιγαίου Πελάγους 19, 153 41 Αγία",
       {"Αιγαίου Πελάγους 19"}},
      {find_dir_addresses, "dir", "Διεύθυνση κατοικίας:\nΑιγαίου Πελάγους 19", {"Αιγαίου Πελάγους 19"}},
      {find_addresses, "address", "ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ\nΑιγαίου Πελάγους 19, 153 41 Αγία", {}},
      // A caption read across two columns ends at the column's gap: the
      // street under it, never the next column's caption and figures.
      {find_dir_addresses, "dir", "ΔΙΕΥΘΥΝΣΗ ΑΛΛΗΛΟΓΡΑΦΙΑΣ\tΑΡΙΘΜΟΣ ΠΑΡΟΧΗΣ 04\nΛεωφόρου Νίκης 8, 546 21",
       {"Λεωφόρου Νίκης 8"}},
      {find_dir_addresses, "dir", "ΔΙΕΥΘΥΝΣΗ ΚΑΤΟΙΚΙΑΣ\tΑΦΜ 12\nΕρμού 45, 105 63 Αθήνα", {"Ερμού 45"}},
      // A bill's numbered fields after the supply's address on its line
      // (the supply's number, the date) are no streets.
      {find_dir_addresses, "dir",
       "Διεύθυνση παροχής: Σταδίου 5, Λάρισα · Αρ. παροχής 7 20419 33-01 · Ημ. έκδοσης 12/03/2025",
       {"Σταδίου 5"}},
      {find_dir_addresses, "dir", "ΔΙΕΥΘΥΝΣΗ: ΑΡΙΘΜΟΣ ΛΟΓΑΡΙΑΣΜΟΥ 2 Ερμού 45", {"Ερμού 45"}},
      {find_dir_addresses, "dir", "Διεύθυνση «ΙγίουΝικολάυ42Σ Τ.-Κ. μα\n. ΗΑ 102119 3", {}},
      {find_dir_addresses, "dir", "Διεύθυνση\tΤ.Κ.\nΙΡ\t10.42.7.19", {}},
      {find_registry_numbers, "registry", "Α.Μ. ΤΕΕ 12345", {"12345"}},
      {find_registry_numbers, "registry", "α.μ. 12345678", {}},
      {find_registry_numbers, "registry", "Αριθμός Μητρώου: 123456789012", {"123456789012"}},
      {find_registry_numbers, "registry", "Αριθμός Μητρώου: 12345678 (ΤΕΕ)", {}},
      {find_registry_numbers, "registry", "Α.Μ. ΔΣΑ 12345\nΑ.Μ. ΔΣΑ 12345", {"12345", "12345"}},
      {find_company_names, "company", "Η ΑΛΦΑ ΒΗΤΑ Α.Ε.", {"ΑΛΦΑ ΒΗΤΑ Α.Ε."}},
      {find_company_names, "company", "ΑΛΦΑ Α.Ε. ΒΗΤΑ", {"ΑΛΦΑ Α.Ε.", "Α.Ε. ΒΗΤΑ"}},
      {find_company_names,
       "company",
       "ΑΝΩΝΥΜΗ ΕΤΑΙΡΕΙΑ ΑΛΦΑ ΒΗΤΑ",
       {"ΑΝΩΝΥΜΗ ΕΤΑΙΡΕΙΑ", "ΑΝΩΝΥΜΗ ΕΤΑΙΡΕΙΑ ΑΛΦΑ ΒΗΤΑ"}},
      {find_company_names, "company", "ΑΛΦΑ ΑΕΡΟΠΟΡΙΑ", {}},
      {find_company_names, "company", "Alpha Ltd", {}},
      {find_company_names, "company", "ΑΛΦΑ 2000 Α.Ε.", {}},
      {find_company_names, "company", "Bank: Omega Trust Bank", {"Omega Trust Bank"}},
      {find_company_names, "company", "Kappa Airways", {"Kappa Airways"}},
      {find_company_names, "company", "kappa airways", {}},
      {find_company_names, "company", "εργοδότης ΑΛΦΑ ΒΗΤΑ Α.Ε.", {"ΑΛΦΑ ΒΗΤΑ Α.Ε.", "ΑΛΦΑ ΒΗΤΑ"}},
      {find_company_names, "company", "ΑΛΦΑ ΒΗΤΑ\nΑ.Ε.", {}},  // split over two lines
      // A table's header row after a context word is no company.
      {find_company_names,
       "company",
       "Δικαιούχοι του επιδόματος της επιχείρησης:\nΕπώνυμο Όνομα ΑΦΜ ΑΜΚΑ Ημέρες Ποσό",
       {}},
      {find_company_names, "company", "της επιχείρησης:\nΚΑΠΠΑ ΜΗΧΑΝΙΚΗ", {"ΚΑΠΠΑ ΜΗΧΑΝΙΚΗ"}},
      // A document's heading after the context word on its line is no company:
      // its words are all common ones; the bank's own name stays.
      {find_company_names,
       "company",
       "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. - ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ",
       {"ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε.", "ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ"}},
      {find_company_names,
       "company",
       "Τράπεζα Πειραιώς — Αναλυτική Κατάσταση Πληρωμών Νοεμβρίου",
       {"Τράπεζα Πειραιώς"}},
      {find_company_names, "company", "της εταιρείας ΚΑΤΑΣΤΑΣΗ ΜΙΣΘΟΔΟΣΙΑΣ ΑΠΟΔΟΧΩΝ", {}},
      // One uncommon word makes it a name.
      {find_company_names,
       "company",
       "της εταιρείας ΚΑΤΑΣΤΑΣΗ ΚΑΡΑΜΗΤΣΟΣ",
       {"ΚΑΤΑΣΤΑΣΗ ΚΑΡΑΜΗΤΣΟΣ"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.finder, c.text), c.values) << c.name << ": " << c.text;
    EXPECT_TRUE(c.finder(U"").empty()) << c.name;
  }
}

TEST(FindAddresses, LabelledValuesFirstAndInsideOnesDropped) {
  // The house number wrapped onto the next line: one space in its place.
  EXPECT_EQ(run(find_addresses, "Λεωφ. Κηφισίας\n12"), (Strings{"Λεωφ. Κηφισίας 12"}));
  // "οδός Σταδίου 5" is labelled and lies inside the full address.
  EXPECT_EQ(run(find_addresses, "οδός Σταδίου 5, 10562 Αθήνα"),
            (Strings{"οδός Σταδίου 5, 10562 Αθήνα"}));
  // A labelled value outside every full address comes first.
  // (a street named after a date is no full address).
  EXPECT_EQ(run(find_addresses, "Λ. Αλεξάνδρας 20 και οδός 28ης Οκτωβρίου 15"),
            (Strings{"οδός 28ης Οκτωβρίου 15", "Λ. Αλεξάνδρας 20"}));
  // Two full addresses, in text order; the labelled one inside is dropped.
  EXPECT_EQ(run(find_addresses, "Λ. Αλεξάνδρας 20 και επί της οδού Ρήγα Φεραίου 7"),
            (Strings{"Λ. Αλεξάνδρας 20", "οδού Ρήγα Φεραίου 7"}));
  // A one-line postal field is appended as matched, after the street
  // address it holds.
  EXPECT_EQ(run(find_addresses, "Αθήνα, οδός Σταδίου 10, Τ.Κ. 10564"),
            (Strings{"οδός Σταδίου 10", "Αθήνα, οδός Σταδίου 10, Τ.Κ. 10564"}));
}

TEST(FindNames, TargetsMatchEveryOccurrence) {
  const NameTargets targets = build_targets(std::vector<std::string>{"Παπαδόπουλος"});
  const std::u32string t = u32("Ο ΠΑΠΑΔΟΠΟΥΛΟΣ και η κα Παπαδοπούλου. Παπαδόπουλος-Νίκας");
  EXPECT_EQ(utf8(find_names(t, targets)),
            (Strings{"ΠΑΠΑΔΟΠΟΥΛΟΣ", "Παπαδοπούλου", "Παπαδόπουλος"}));
  EXPECT_TRUE(find_names(t, NameTargets{}).empty());
}

TEST(NormalizeFindingWhitespace, LineBreaksBecomeSpaces) {
  EXPECT_EQ(normalize_finding_whitespace(U"a\r\nb"), U"a b");
  EXPECT_EQ(normalize_finding_whitespace(U"a\n\rb"), U"a  b");
  EXPECT_EQ(normalize_finding_whitespace(U"a\rb\nc"), U"a b c");
  EXPECT_EQ(normalize_finding_whitespace(U" a \t"), U" a  ");
}

}  // namespace
}  // namespace quorvel
