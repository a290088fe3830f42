#include "detectors/detector_labeled.h"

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

Strings texts(const std::vector<LabeledMatch>& ms) {
  Strings out;
  for (const auto& m : ms) out.push_back(to_utf8(m.text));
  return out;
}

TEST(DotInsensitiveLabelPos, PositionsInTheCallersString) {
  const std::vector<std::u32string> afm = {U"αφμ"};
  EXPECT_EQ(dot_insensitive_label_pos(u32("α.φ.μ.: 123"), afm), 0u);
  EXPECT_EQ(dot_insensitive_label_pos(u32("ο α.φ.μ. 123"), afm), 2u);
  EXPECT_EQ(dot_insensitive_label_pos(u32("αρ. κατ. 5"), {u32("αρ κατ")}), 0u);
  EXPECT_EQ(dot_insensitive_label_pos(u32("χωρίς ετικέτα"), afm), std::nullopt);
  // Accents of small vowels fold; the first keyword in tuple order wins even
  // when a later one stands further left.
  EXPECT_EQ(dot_insensitive_label_pos(u32("οδος και διευθυνση"), {u32("διεύθυνσ"), u32("οδός")}),
            9u);
  // A keyword with its own period is never found; its undotted twin is.
  EXPECT_EQ(dot_insensitive_label_pos(u32("τ.κ. 10431"), {u32("τ.κ")}), std::nullopt);
  EXPECT_EQ(dot_insensitive_label_pos(u32("τ.κ. 10431"), {u32("τ.κ"), u32("τκ")}), 0u);
}

TEST(LowerSameLength, KeepsOffsets) {
  EXPECT_EQ(to_utf8(lower_same_length(u32("ΑΡΙΘΜΟΣ ΚΑΤΑΘΕΣΗΣ"))), "αριθμος καταθεσης");
  const std::u32string dotted = u32("\u0130ΑΦΜ 1");  // capital I with dot above
  EXPECT_EQ(lower_same_length(dotted).size(), dotted.size());
  EXPECT_EQ(to_utf8(lower_same_length(dotted).substr(1)), "αφμ 1");
}

TEST(FindLabeledInLine, PatternsOnOneLine) {
  struct Case {
    const LabeledPattern* pattern;
    const char* line;
    Strings values;
  };
  const Case cases[] = {
      {&AMKA_PATTERN(), "Α.Μ.Κ.Α. 12345678901", {"12345678901"}},
      {&ADDRESS_PATTERN(), "Οδος Σταδίου 12", {"Οδος Σταδίου 12"}},
      {&ADT_PATTERN(), "ΑΔΤ: ΑΒ 123456", {"ΑΒ 123456"}},
      {&ADT_PATTERN(), "ΑΔΤ 123456", {"ΑΔΤ 123456"}},
      {&AFM_PATTERN(), "123456789 ΑΦΜ", {"123456789"}},
      {&AFM_PATTERN(), "ΑΦΜ 123456783 και 094014201", {"123456783", "094014201"}},
      {&AFM_PATTERN(), "123456789 χωρίς ετικέτα", {}},
      {&PASSPORT_PATTERN(), "Αρ. Διαβατηρίου: ΑΒ1234567", {"ΑΒ1234567"}},
      {&PASSPORT_PATTERN(), "ΑΒ1234567 διαβατήριο", {}},  // label must precede
      {&POSTAL_CODE_PATTERN(), "Τ.Κ. 10431 Αθήνα", {"10431"}},
      {&POSTAL_CODE_PATTERN(), "Οδός Σταδίου 5, 10564", {}},  // context postcodes off
      {&GAK_EAK_PATTERN(), "ΓΑΚ: 1234/2020", {"1234/2020"}},
      {&BIRTH_DATE_PATTERN(), "γεννήθηκε 15/3/1980, απεβίωσε 1/1/2020", {"15/3/1980"}},
      {&COMPANY_CONTEXT_PATTERN(), "εργοδότης ΑΛΦΑ ΒΗΤΑ", {"ΑΛΦΑ ΒΗΤΑ"}},
      // Combining accent: neither verbatim nor folded.
      {&DIR_ADDRESS_PATTERN(), "Διευ\u0301θυνση Σταδίου 5", {}},
      // A directorate's name labels no address, nor is a month a street;
      // a real label later on the line still counts.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Οικονομικών Υπηρεσιών · Τμήμα\tΑρ. μητρώου 4127", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση · Μήνας: Οκτώβριος 2025", {}},
      {&DIR_ADDRESS_PATTERN(),
       "Διεύθυνση Προσωπικού, Διεύθυνση: Σταδίου 5",
       {"Σταδίου 5"}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση κατοικίας Σταδίου 5", {"Διεύθυνση κατοικίας Σταδίου 5"}},
      // A contact's label is no street's word, nor a phone's first group its
      // number: the town and the mobile of the next column are no street.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Καρδίτσα Κινητό 6972 615 038", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Καρδίτσα Τηλ 24410 22134", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Καρδίτσα 6972 615 038", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Ταβρόπου 74 Κινητό 6972 615 038", {"Διεύθυνση Ταβρόπου 74"}},
      // Nor is a postcode's first group a house number: the next column's
      // label and the postcode after it are no street.
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Μετσόβου 23 Τ.Κ. / Πόλη 454 45 Ιωάννινα", {"Διεύθυνση Μετσόβου 23"}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση\tΤ.Κ. / Πόλη\t454 45 Ιωάννινα", {}},
      {&DIR_ADDRESS_PATTERN(), "Διεύθυνση Σταδίου 123 105 64 Αθήνα", {"Διεύθυνση Σταδίου 123"}},
      // A street keyword met inside a longer word ("Περίοδος", "Έξοδος")
      // opens no street there: the value's own start still needs a word's
      // start, as it would anywhere else in the line.
      {&ADDRESS_PATTERN(), "Περίοδος Οκτώβριος 2025", {}},
      {&ADDRESS_PATTERN(), "Έξοδος Κινδύνου 3", {}},
      {&ADDRESS_PATTERN(), "Περίοδος 2025, οδός Σταδίου 7", {"οδός Σταδίου 7"}},
      // A form's boxes read as one line, a cell's edge (a tab) between each
      // label and its value: the street after "Οδός:" with its number after
      // "Αριθ:" is one address; a street without its number's label, or
      // without a number, is none across the edges.
      {&ADDRESS_PATTERN(), "Τόπος Κατοικίας:\tΛάρισα\tΟδός:\tΠαπαναστασίου\tΑριθ:\t73\tΤΚ:\t412 22",
       {"Οδός:\tΠαπαναστασίου\tΑριθ:\t73"}},
      {&ADDRESS_PATTERN(), "Οδός: Αγίου Δημητρίου Αριθ. 5", {"Οδός: Αγίου Δημητρίου Αριθ. 5"}},
      {&ADDRESS_PATTERN(), "Οδός:\tΠαπαναστασίου\tΤΚ:\t412 22", {}},
      {&ADDRESS_PATTERN(), "οδός\tΣταδίου\t12", {}},
  };
  for (const Case& c : cases) {
    const std::u32string line = u32(c.line);
    auto ms = find_labeled_in_line(line, *c.pattern);
    EXPECT_EQ(texts(ms), c.values) << c.line;
    for (const auto& m : ms) {
      // Offsets index the line; the text is the stripped match.
      const std::u32string slice = line.substr(m.start, m.end - m.start);
      EXPECT_EQ(std::u32string(text::strip(slice)), m.text) << c.line;
    }
  }
}

TEST(FindLabeledInLine, StreetKeywordOrderChoosesTheLabel) {
  // "οδός" is the first keyword and occurs, so the search starts there and
  // the street after "επί της οδού" lies outside the search space.
  const std::u32string line = u32("επί της οδού Πατησίων 5 και οδός Σταδίου 7");
  auto ms = find_labeled_in_line(line, ADDRESS_PATTERN());
  EXPECT_EQ(texts(ms), (Strings{"οδός Σταδίου 7"}));
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_EQ(static_cast<size_t>(ms[0].start), line.find(u32("οδός")));
}

TEST(LineHasLabel, PostcodeKeywords) {
  EXPECT_TRUE(line_has_label(u32("Τ.Κ. 10431"), POSTAL_CODE_PATTERN()));
  EXPECT_TRUE(line_has_label(u32("ΤΚ 10431"), POSTAL_CODE_PATTERN()));
  EXPECT_FALSE(line_has_label(u32("Τ. Κ. 10431"), POSTAL_CODE_PATTERN()));
}

TEST(LabeledJoinContinuation, UpToTheFirstComma) {
  EXPECT_EQ(labeled_join_continuation(U"123456, AMKA"), U"123456");
  EXPECT_EQ(labeled_join_continuation(U"12. 3"), U"12. 3");
  EXPECT_EQ(labeled_join_continuation(U"Χανιά 280,00 €, Σούδα"), U"Χανιά 280,00 €");
  EXPECT_EQ(labeled_join_continuation(U", x"), U"");
  EXPECT_EQ(labeled_join_continuation(U""), U"");
}

// A table's heading row holds the address label; the row under it is
// borrowed whole: a town and the amount after it are no street and number,
// its cells apart or read as one run.
TEST(FindLabeled, TownAndAmountUnderTheAddressHeadingAreNoStreet) {
  const std::string heading = "Α/Α\tΕπώνυμο\tΌνομα\tΑΦΜ\tΔιεύθυνση\tΤ.Κ.\tΠόλη\tΜίσθωμα\n";
  for (const char* row : {"1\tΚαραβασίλης\tΜηνάς\t944900619\tΧατζημιχάλη Γιαννάρη 14\t731 "
                          "35\tΧανιά\t280,00 €\n",
                          "1 Καραβασίλης Μηνάς 944900619 Χατζημιχάλη Γιαννάρη 14 731 35 Χανιά "
                          "1.280,00 €\n"}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(utf8(find_labeled(u32(heading + row), DIR_ADDRESS_PATTERN())),
              (Strings{"Χατζημιχάλη Γιαννάρη 14"}));
  }
}

TEST(FindLabeled, WrappedValuesAndDistinctResults) {
  const std::u32string wrapped = u32("Στοιχεία ΑΔΤ ΑΒ\n123456, ΑΜΚΑ 12345678901");
  EXPECT_EQ(utf8(find_labeled(wrapped, ADT_PATTERN())), (Strings{"ΑΒ 123456"}));
  EXPECT_EQ(utf8(find_labeled(wrapped, AMKA_PATTERN())), (Strings{"12345678901"}));
  // Nothing to borrow from a line that starts with a comma or is empty, or
  // after the last line.
  EXPECT_TRUE(find_labeled(u32("ΑΔΤ ΑΒ\n, 123456"), ADT_PATTERN()).empty());
  EXPECT_TRUE(find_labeled(u32("ΑΔΤ ΑΒ\n\n123456"), ADT_PATTERN()).empty());
  EXPECT_TRUE(find_labeled(u32("ΑΔΤ ΑΒ"), ADT_PATTERN()).empty());
  // A label that ends its line takes its value at the start of the next,
  // and a postcode that the line break cuts in two is read whole.
  EXPECT_EQ(utf8(find_labeled(u32("με Α.Φ.Μ.\n123456789, Δ.Ο.Υ."), AFM_PATTERN())),
            (Strings{"123456789"}));
  EXPECT_EQ(utf8(find_labeled(u32("οδός Ερμού 25, Τ.Κ.\n105 63 Αθήνα"), POSTAL_CODE_PATTERN())),
            (Strings{"105 63"}));
  EXPECT_EQ(utf8(find_labeled(u32("οδός Ερμού 25, Τ.Κ. 105\n63, με Α.Δ.Τ."),
                              POSTAL_CODE_PATTERN())),
            (Strings{"105 63"}));
  // The next line's digits after its first comma, or a value that does not
  // run on from the label's line, are not borrowed.
  EXPECT_TRUE(find_labeled(u32("Τ.Κ.\nΑθήνα, 105 63"), POSTAL_CODE_PATTERN()).empty());
  EXPECT_TRUE(find_labeled(u32("Τ.Κ. 105\n6312 Αθήνα"), POSTAL_CODE_PATTERN()).empty());
  // Repeats come once, at their first position; every line boundary splits.
  const std::u32string repeated = u32("ΑΦΜ 111111111\r\nΑΦΜ 222222222\u2028ΑΦΜ 111111111");
  EXPECT_EQ(utf8(find_labeled(repeated, AFM_PATTERN())), (Strings{"111111111", "222222222"}));
  EXPECT_TRUE(find_labeled(U"", AFM_PATTERN()).empty());
}

TEST(FindLabeled, ADirectorateBorrowsNoValueFromTheNextLine) {
  struct Case {
    const char* text;
    Strings values;
  };
  const Case cases[] = {
      {"Διεύθυνση Οικονομικών Υπηρεσιών · Τμήμα Μισθοδοσίας\tΜήνας: Οκτώβριος 2025\n"
       "Ονοματεπώνυμο\tΑριθμός μητρώου\t4127",
       {}},
      {"Διεύθυνση Οικονομικών Υπηρεσιών\nΟνοματεπώνυμο Αριθμός μητρώου 4127", {}},
      {"Διεύθυνση κατοικίας\nΣταδίου 5, Αθήνα", {"Σταδίου 5"}},
      {"Διεύθυνση:\nΣταδίου 5", {"Σταδίου 5"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8(find_labeled(u32(c.text), DIR_ADDRESS_PATTERN())), c.values) << c.text;
  }
}

TEST(FindLabeled, ADatedLineUnderTheLabelIsNoStreet) {
  struct Case {
    const char* text;
    Strings values;
  };
  const Case cases[] = {
      // A page's title under a directorate's name that no service word opens.
      {"e-ΕΦΚΑ · ΔΙΕΥΘΥΝΣΗ ΕΙΣΦΟΡΩΝ ΜΗ ΜΙΣΘΩΤΩΝ\nΑΝΑΛΥΤΙΚΗ ΚΑΤΑΣΤΑΣΗ ΕΙΣΦΟΡΩΝ ΕΤΟΥΣ 2025", {}},
      {"Διεύθυνση Εισφορών\nΚατάσταση χρήσης 2024", {}},
      {"Διεύθυνση Εισφορών\nΜίσθωμα Δεκεμβρίου 2025", {}},
      // A street in capitals under the label stays one, so does a house
      // number shaped like a year.
      {"ΔΙΕΥΘΥΝΣΗ\nΑΓΙΟΥ ΚΩΝΣΤΑΝΤΙΝΟΥ 12", {"ΑΓΙΟΥ ΚΩΝΣΤΑΝΤΙΝΟΥ 12"}},
      {"Διεύθυνση:\nΛεωφόρος Κηφισίας 1990", {"Λεωφόρος Κηφισίας 1990"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8(find_labeled(u32(c.text), DIR_ADDRESS_PATTERN())), c.values) << c.text;
  }
}

TEST(Distinct, FirstOccurrenceKeepsItsPlace) {
  EXPECT_EQ(distinct({U"b", U"a", U"b", U"c", U"a"}),
            (std::vector<std::u32string>{U"b", U"a", U"c"}));
}

}  // namespace
}  // namespace quorvel
