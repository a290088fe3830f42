#include "detectors/letter_addresses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/detector_finders.h"
#include "support/detector_support.h"

namespace quorvel::context_fields {
namespace {

using text::to_utf8;
using text::u32;

struct Found {
  std::vector<std::string> streets;
  std::vector<std::string> postcodes;
};

Found found_in(const std::string& utf8_text) {
  const std::u32string text = u32(utf8_text);
  Found out;
  for (const LetterAddress& a : letter_address_matches(text)) {
    out.streets.push_back(to_utf8(text.substr(a.start, a.end - a.start)));
    EXPECT_LE(a.match_start, a.start) << utf8_text;
    EXPECT_GE(a.match_end, a.end) << utf8_text;
    if (a.postcode_end > a.postcode_start) {
      out.postcodes.push_back(to_utf8(text.substr(a.postcode_start, a.postcode_end - a.postcode_start)));
    }
  }
  return out;
}

using Strings = std::vector<std::string>;

TEST(LetterAddressMatches, StreetBeforeAKnownTown) {
  struct Case {
    const char* text;
    Strings streets;
    Strings postcodes;
  };
  const Case cases[] = {
      {"Αποστολέας: ΑΝΑΣΤΑΣΙΟΣ ΚΑΡΑΪΣΚΟΣ, ΤΑΫΓΕΤΟΥ 8, Πειραιάς.", {"ΤΑΫΓΕΤΟΥ 8"}, {}},
      // As a scan reads it: the dialytika lost.
      {"ΑΝΑΣΤΑΣΙΟΣ ΚΑΡΑΙΣΚΟΣ, ΤΑΥΓΕΤΟΥ 8, Πειραιάς.", {"ΤΑΥΓΕΤΟΥ 8"}, {}},
      {"η νέα μου κατοικία, Ταϋγέτου 14, Χαλάνδρι, και όχι", {"Ταϋγέτου 14"}, {}},
      {"στα γραφεία του, ΜΙΧΑΛΑΚΟΠΟΥΛΟΥ 105, ΑΘΗΝΑ, έως", {"ΜΙΧΑΛΑΚΟΠΟΥΛΟΥ 105"}, {}},
      {"Αγίου Δημητρίου 19Α, Νέα Σμύρνη", {"Αγίου Δημητρίου 19Α"}, {}},
      {"Φειδιππίδου 31, Αθήνα 115 27", {"Φειδιππίδου 31"}, {"115 27"}},
      {"Ερμού 5, Αθήνα 10563.", {"Ερμού 5"}, {"10563"}},
      // A town that the lexicon does not hold anchors nothing.
      {"Σόλωνος 44, Καλοκαιρινή", {}, {}},
      {"Σόλωνος 44, Αθηναϊκή", {}, {}},
      // A place no list holds, the tax number after it on the line: a
      // letterhead's seat, also as a scan reads the separator.
      {"Ηρώων Πολυτεχνείου 9, Πολυτεχνειούπολη Ζωγράφου · ΑΦΜ 094014201 · ΔΟΥ Ψυχικού",
       {"Ηρώων Πολυτεχνείου 9"}, {}},
      {"Σόλωνος 44, Καλοκαιρινή - Α.Φ.Μ.: 094014201", {"Σόλωνος 44"}, {}},
      {"ΣΟΛΩΝΟΣ 44, ΚΑΛΟΚΑΙΡΙΝΗ, αφμ 094014201", {"ΣΟΛΩΝΟΣ 44"}, {}},
      // The tax number on the next line, not whole, or with no separator
      // before its label.
      {"Σόλωνος 44, Καλοκαιρινή\nΑΦΜ 094014201", {}, {}},
      {"Σόλωνος 44, Καλοκαιρινή · ΑΦΜ 0940142", {}, {}},
      {"Σόλωνος 44, Καλοκαιρινή · ΑΦΜ 0940142011", {}, {}},
      {"Σόλωνος 44, Καλοκαιρινή ΑΦΜ 094014201", {}, {}},
      {"Σόλωνος 44, Καλοκαιρινή · ΑΜΚΑ 01017012345", {}, {}},
      // Dates, amounts, reference and phone numbers.
      {"15 Ιουνίου 2025, Αθήνα", {}, {}},
      {"Αθήνα, 14/05/2025", {}, {}},
      {"Τηλ. 210, Αθήνα", {}, {}},
      {"τιμολόγιο 118, Αθήνα", {}, {}},
      {"Αρ. Πρωτ. 4471/2025, Αθήνα", {}, {}},
      {"Σόλωνος 4471, Αθήνα", {}, {}},
      {"Σόλωνος 44.5, Αθήνα", {}, {}},
      // A postcode after the street is the sender grammar's, a prefix or a
      // label the address grammar's: each read once.
      {"Σόλωνος 44, 106 79 Αθήνα", {}, {}},
      {"κάτοικος Αθηνών, οδός Πατησίων 45, Αθήνα", {}, {}},
      {"Λεωφ. Κηφισίας 120, Μαρούσι", {}, {}},
      {"Διεύθυνση: Σταδίου 42, Αθήνα", {}, {}},
      {"Διεύθυνση:\nΣταδίου 42, Αθήνα", {}, {}},
  };
  for (const Case& c : cases) {
    const Found got = found_in(c.text);
    EXPECT_EQ(got.streets, c.streets) << c.text;
    EXPECT_EQ(got.postcodes, c.postcodes) << c.text;
  }
}

TEST(LetterAddressMatches, StreetInASenderOrRecipientBlock) {
  struct Case {
    const char* text;
    Strings streets;
  };
  const Case cases[] = {
      {"Προς\nΔΕΛΤΑ ΣΥΜΒΟΥΛΕΥΤΙΚΗ Ε.Π.Ε.\nΑγίου Δημητρίου 19\nΘεσσαλονίκη",
       {"Αγίου Δημητρίου 19"}},
      {"Παραλήπτης\nΝικόλαος Ζαφειρίου\nΗρώων Πολυτεχνείου 71\nΠειραιάς",
       {"Ηρώων Πολυτεχνείου 71"}},
      {"ΑΠΟΣΤΟΛΕΑΣ:\nΓεώργιος Νικολάου\nΚανάρη 3-5\nΚαλοκαιρινή", {"Κανάρη 3-5"}},
      {"Στοιχεία αποστολέα:\nΓεώργιος Νικολάου\nΚανάρη αρ. 3", {"Κανάρη αρ. 3"}},
      {"Προς την εταιρεία ΑΛΦΑ Α.Ε.\nΚανάρη 3", {"Κανάρη 3"}},
      // On the label's own line, between commas; an unknown town too.
      {"ΠΡΟΣ: ΑΛΦΑ Α.Ε., Κανάρη 3, Καλοκαιρινή", {"Κανάρη 3"}},
      {"Από: Ιωάννα Σταθοπούλου, Καποδιστρίου 9, Ηλιούπολη", {"Καποδιστρίου 9"}},
      // The street and its town, read by both rules, once.
      {"Προς: ΖΗΤΑ Α.Ε., Φειδιππίδου 31, Αθήνα", {"Φειδιππίδου 31"}},
      // A word that opens prose is no label.
      {"Από Δευτέρα έως Παρασκευή\nΚανάρη 3", {}},
      {"Προσωπικά στοιχεία\nΚανάρη 3", {}},
      {"Ο πελάτης Προς\nΚανάρη 3", {}},
      // Lines of a block that hold no street and number alone.
      {"Προς\nΑΛΦΑ Α.Ε.\nΤηλ. 210 3829104\nΑ.Φ.Μ. 121547280\nΑρ. Πρωτ. 4471/2025", {}},
      {"Προς\nΑΛΦΑ Α.Ε.\nΣύνολο 4 59.822,91 €", {}},
      // The block ends four lines under its label, and at a paragraph's line.
      {"Προς\nΑ\nΒ\nΓ\nΔ\nΚανάρη 3", {}},
      {"Προς\nΣας ενημερώνουμε ότι η οφειλή των 1.250,00 € για τις εργασίες στο ακίνητο "
       "παραμένει ανεξόφλητη.\nΚανάρη 3",
       {}},
      // A postcode under the street: the sender grammar reads it.
      {"Προς\nΔΕΛΤΑ Ε.Π.Ε.\nΑγίου Δημητρίου 19\n546 30 Θεσσαλονίκη", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found_in(c.text).streets, c.streets) << c.text;
}

// A bank's branch line names the place first, then the street and number.
TEST(LetterAddressMatches, StreetOfABranchAfterItsPlace) {
  struct Case {
    const char* text;
    Strings streets;
  };
  const Case cases[] = {
      {"ΤΡΑΠΕΖΑ ΘΕΣΣΑΛΙΑΣ Α.Ε.\nΚατάστημα Βόλου, Ιάσονος 44", {"Ιάσονος 44"}},
      {"ΚΑΤΑΣΤΗΜΑ ΛΑΡΙΣΑΣ, ΑΛΕΞΑΝΔΡΟΥ ΠΑΠΑΝΑΣΤΑΣΙΟΥ 12, Τηλ. 2410 555123",
       {"ΑΛΕΞΑΝΔΡΟΥ ΠΑΠΑΝΑΣΤΑΣΙΟΥ 12"}},
      {"Υποκατάστημα Χαλανδρίου, Αγίου Δημητρίου 19Α.", {"Αγίου Δημητρίου 19Α"}},
      // The piece after the branch word is its place or its code.
      {"Κατάστημα Πειραιά 075", {}},
      {"Κατάστημα Πειραιά 075, Διεύθυνση Καταθέσεων", {}},
      // The street on the next line is no piece of the branch's line.
      {"Κατάστημα Βόλου,\nΙάσονος 44", {}},
      // Nor is a figure after a word in other text of the line.
      {"Κατάστημα Βόλου, ώρες 8", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found_in(c.text).streets, c.streets) << c.text;
}

TEST(LetterAddressMatches, FoundAmongTheAddressesAndTheirPostcodes) {
  const std::u32string text =
      u32("Αποστολέας: ΑΝΑΣΤΑΣΙΟΣ ΚΑΡΑΪΣΚΟΣ, ΤΑΫΓΕΤΟΥ 8, Πειραιάς.\n"
          "Προς: ΖΗΤΑ ΕΝΕΡΓΕΙΑΚΗ Α.Ε., Φειδιππίδου 31, Αθήνα 115 27");
  const std::vector<std::string> addresses = fixtures::utf8(find_addresses(text));
  for (const char* street : {"ΤΑΫΓΕΤΟΥ 8", "Φειδιππίδου 31"}) {
    EXPECT_NE(std::find(addresses.begin(), addresses.end(), street), addresses.end()) << street;
  }
  // The marked addresses alone keep to prefixes, labels and postal fields.
  EXPECT_TRUE(find_marked_addresses(text).empty());
  EXPECT_EQ(fixtures::utf8(find_postal_codes_after_address(text)), Strings{"115 27"});
}


// One run per line of a column: the lines top to bottom, 13 units apart and
// 11 tall, each opening at its own left.
VisualRows column_of(const std::vector<std::pair<std::string, double>>& lines, double step = 13) {
  VisualRows rows;
  double top = 100;
  for (const auto& [line, left] : lines) {
    const std::u32string text = u32(line);
    rows.rows.push_back({Run{text, left, top + 11, left + 5.0 * static_cast<double>(text.size()),
                             top, {}}});
    top += step;
  }
  return rows;
}

Strings column_streets_of(const VisualRows& rows) {
  Strings out;
  for (const ColumnStreet& s : column_streets(rows)) {
    const std::u32string& text = rows.rows[s.row][s.run].text;
    out.push_back(to_utf8(text.substr(s.start, s.end - s.start)));
  }
  return out;
}

TEST(ColumnStreets, AStreetBeforeATownNoListHoldsInAColumnOfStreetsBeforeKnownTowns) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, double>> lines;
    double step;
    Strings streets;
  };
  const Case cases[] = {
      {"two known towns anchor the column",
       {{"Ηπείρου 8, Λάρισα", 35}, {"Βόλου 63, Λάρισα", 35.4}, {"Αγιάς 7, Αμπελώνας", 34.8}},
       13,
       {"Αγιάς 7"}},
      {"another village, under and between the anchors",
       {{"Κύπρου 17, Αθήνα", 60}, {"Πλαστήρα 140, Κρανέα", 60}, {"Σόλωνος 4, Αθήνα", 60}},
       13,
       {"Πλαστήρα 140"}},
      {"one known town anchors nothing",
       {{"Ηπείρου 8, Λάρισα", 35}, {"Αγιάς 7, Αμπελώνας", 35}},
       13,
       {}},
      {"a run opening elsewhere is no cell of the column",
       {{"Ηπείρου 8, Λάρισα", 35}, {"Βόλου 63, Λάρισα", 35}, {"Άρθρο 5, Παράγραφος", 50}},
       13,
       {}},
      {"rows farther apart than two and a half heights",
       {{"Ηπείρου 8, Λάρισα", 35}, {"Βόλου 63, Λάρισα", 35}, {"Αγιάς 7, Αμπελώνας", 35}},
       40,
       {}},
      {"a word and a figure in a line of text, or after a small word",
       {{"Ηπείρου 8, Λάρισα", 35},
        {"Βόλου 63, Λάρισα", 35},
        {"Άρθρο 5 του νόμου", 35},
        {"Κεφάλαιο 3", 35},
        {"Ακρωτηρίου 9, ισόγειο", 35}},
       13,
       {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(column_streets_of(column_of(c.lines, c.step)), c.streets) << c.what;
  }
}

}  // namespace
}  // namespace quorvel::context_fields
