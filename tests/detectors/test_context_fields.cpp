#include "detectors/context_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"

namespace quorvel::context_fields {
namespace {

using fixtures::utf8;

using text::to_utf8;
using text::u32;

std::vector<std::u32string> whole(const Regex& re, std::u32string_view t) {
  std::vector<std::u32string> out;
  for (const Match& m : re.finditer(t)) out.push_back(m.group());
  return out;
}

std::vector<std::u32string> values(const std::vector<Match>& ms) {
  std::vector<std::u32string> out;
  for (const Match& m : ms) out.push_back(m.group("value"));
  return out;
}

using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- CONTACT_LABEL

TEST(ContactLabel, AContactsLabelAtAWordsStart) {
  const Regex re(CONTACT_LABEL());
  for (const char* word : {"Κινητό", "ΚΙΝΗΤΟ", "Τηλ.", "Τηλ", "Τηλέφωνο", "Tel", "Φαξ", "Fax",
                           "e-mail", "Email", "E-MAIL"}) {
    EXPECT_TRUE(re.match(u32(word))) << word;
  }
  for (const char* word : {"Τηλεόραση", "Κινητής", "Telos", "Faxon", "Mailer", "Καρδίτσα", "Ταβρόπου"}) {
    EXPECT_FALSE(re.match(u32(word))) << word;
  }
}

// ---------------------------------------------------------------- ADDRESS_RE

TEST(AddressRe, MatchesInsideText) {
  struct Case {
    const char* address;  // the expected whole match
  };
  const Case cases[] = {
      {"Οδός Πανεπιστημίου 10, 10679 Αθήνα"},
      {"Οδός Σταδίου 5, 105 64 Αθήνα"},
      {"οδός Σταδίου 5"},
      {"ΛΕΩΦ. Κηφισίας 5"},
      {"λ. Κηφισίας 5"},
      {"Λεωφόρος Αλεξάνδρας 120Α"},
      {"Λεωφ. Κηφισίας\n12"},
      {"Λεωφ. Κηφισίας αρ.\n12"},
      {"Λεωφ. Κηφισίας,\nαριθ. 12"},
      {"Οδός\nΣταδίου 5"},
      {"Οδός Εθνικής\nΑντιστάσεως 5"},
      {"Λ. Ακαδημίας 12Α, Αθήνα"},
      {"Οδ. Αγ. Κωνσταντίνου 28ης 4"},
      {"Οδός Σταδίου αριθμός 7 - Νέα Σμύρνη"},
      // A road whose name opens with its kind.
      {"Επαρχιακή Οδός Άργους-Ναυπλίου 21, 212 00 Άργος"},
      {"Εθνικής Οδού Αθηνών-Λαμίας 45"},
      {"Παλαιά Εθνική Οδός Αθηνών-Κορίνθου 12"},
      {"ΝΕΑ ΕΘΝΙΚΗ ΟΔΟΣ Πατρών-Πύργου 8"},
  };
  for (const Case& c : cases) {
    const std::u32string addr = u32(c.address);
    const std::u32string t = u32("Κατοικία: ") + addr + u32(". Τέλος");
    auto ms = ADDRESS_RE().finditer(t);
    ASSERT_EQ(ms.size(), 1u) << c.address;
    EXPECT_EQ(ms[0].group(), addr) << c.address;
    EXPECT_EQ(ms[0].start(), 10);
    EXPECT_EQ(static_cast<size_t>(ms[0].end()), 10 + addr.size());
  }
}

TEST(AddressRe, Refusals) {
  struct Case {
    const char* text;
    const char* match;  // expected whole match, "" for none
  };
  const Case cases[] = {
      {"Σταδίου 5", ""},           // no prefix
      {"Λ. Ακαδημίας 12/3", ""},   // "/" after the number
      {"Λ. Ακαδημίας 12345", ""},  // five digits
      {"Λ. Ακαδημίας 12ab", ""},
      {"Οδ. 28ης Οκτωβρίου 5", ""},  // name begins with an ordinal
      {"Οδός σταδίου 5", ""},        // lower-case name
      {"Οδός Α Β Γ Δ Ε 5", ""},      // five parts
      {"ΑΟδός Σταδίου 5", ""},       // prefix inside a word
      {"Οδός Σταδίου 5, ΤΚ 10564", "Οδός Σταδίου 5"},
      {"Οδός Σταδίου 5 Αθήνα", "Οδός Σταδίου 5"},  // a town after plain spaces is no tail
      // Two columns read as one line: the next column's street and number,
      // or its address label, after the town are no word of it.
      {"Λεωφ. Ικάρου 57, 713 07 Ηράκλειο Αποκορώνου 23", "Λεωφ. Ικάρου 57, 713 07 Ηράκλειο"},
      {"Λεωφ. Ικάρου 57, 713 07 Ηράκλειο Διεύθυνση Αποκορώνου 23", "Λεωφ. Ικάρου 57, 713 07 Ηράκλειο"},
      {"Λεωφ. Ικάρου 57, 713 07 Διεύθυνση Αποκορώνου 23, 731 34 Χανιά", "Λεωφ. Ικάρου 57"},
      {"Λεωφ. Ικάρου 57, 713 07 ΔΙΕΥΘΥΝΣΗ Αποκορώνου 23", "Λεωφ. Ικάρου 57"},
      {"Οδός Σταδίου 5, Αθήνα Κηφισίας 12Α", "Οδός Σταδίου 5, Αθήνα"},
      // A two-word town before a word or a year stays whole.
      {"Οδός Σταδίου 5, 153 42 Αγία Παρασκευή Τηλ. 210 6012345", "Οδός Σταδίου 5, 153 42 Αγία Παρασκευή"},
      {"Οδός Σταδίου 5,", "Οδός Σταδίου 5"},
      {"Οδός\n\nΣταδίου 5", ""},  // two line breaks
      // Only a road's kind before a capitalised prefix opens the address.
      {"Κατοικία Οδός Σταδίου 5", "Οδός Σταδίου 5"},
      {"Εθνική οδός Σταδίου 5", "οδός Σταδίου 5"},
  };
  for (const Case& c : cases) {
    auto got = whole(ADDRESS_RE(), u32(c.text));
    if (std::string(c.match).empty()) {
      EXPECT_TRUE(got.empty()) << c.text << " -> " << (got.empty() ? "" : to_utf8(got[0]));
    } else {
      ASSERT_EQ(got.size(), 1u) << c.text;
      EXPECT_EQ(to_utf8(got[0]), c.match);
    }
  }
}

// ---------------------------------------------------------------- directorates and months

// "Διεύθυνση" also opens a directorate's name; only the word of a service
// after it, in its cell and before no colon or number, makes it one.
TEST(NamesAService, DirectorateNameOrAddressLabel) {
  struct Case {
    const char* line;
    bool directorate;
  };
  const Case cases[] = {
      {"Διεύθυνση Οικονομικών Υπηρεσιών · Τμήμα Μισθοδοσίας", true},
      {"Διεύθυνση Προσωπικού", true},
      // OCR reads the middle dot as a colon a blank apart, and mu as the
      // micro sign.
      {"Διεύθυνση Οικονο\u00b5ικών Υπηρεσιών : Τ\u00b5ή\u00b5α Μισθοδοσίας", true},
      {"Διεύθυνση Οικονομικών Υπηρεσιών Τμήμα Μισθοδοσίας Μήνας:", true},
      {"ΔΙΕΥΘΥΝΣΗ ΔΙΟΙΚΗΤΙΚΟΥ\tΑρ. Πρωτ. 1234", true},
      {"Διεύθυνση Ανθρώπινου Δυναμικού", true},
      {"Διεύθυνση Δευτεροβάθμιας Εκπαίδευσης Λάρισας", true},
      {"Διεύθυνση: Σταδίου 5", false},
      {"Διεύθυνση κατοικίας: Σταδίου 5", false},
      {"Διεύθυνση Κατοικίας", false},
      {"Διεύθυνση Αλληλογραφίας", false},
      {"Διεύθυνση Αγίου Νικολάου 42", false},
      {"Διεύθυνση", false},
      {"Διεύθυνση\tΣταδίου 5", false},
      // A colon or a number after the run: the directorate's own address.
      {"Διεύθυνση Οικονομικών Υπηρεσιών: Σταδίου 5", false},
      {"Διεύθυνση Τεχνικών Υπηρεσιών Σταδίου 5", false},
      // A lower-case service word is a sentence's, not a name's.
      {"διεύθυνση προσωπικού", false},
      // A sub-directorate's name likewise.
      {"Υποδιεύθυνση Προσωπικού", true},
  };
  for (const Case& c : cases) {
    const std::u32string line = u32(c.line);
    const std::size_t at = text::lower(line).find(u32("διε"));  // the label word's start
    ASSERT_NE(at, std::u32string::npos) << c.line;
    EXPECT_EQ(names_a_service(line, at), c.directorate) << c.line;
  }
}

TEST(MonthDated, MonthAndYearAreNoStreet) {
  struct Case {
    const char* value;
    bool dated;
  };
  const Case cases[] = {
      {"Οκτώβριος 2025", true},    {"ΟΚΤΩΒΡΙΟΣ 2025", true},     {"Ιουλίου 2024", true},
      {"Μάιος 3", true},           {"Μήνας Μαΐου 2023", true}, {"Μαρτίου 12", false},
      {"Σταδίου 2025", false},     {"Οκτωβρίου Αθηνών 15", false}, {"Οκτώβριος", false},
      {"ης Οκτωβρίου 15", false},
      // A year after a year's word.
      {"ΚΑΤΑΣΤΑΣΗ ΕΙΣΦΟΡΩΝ ΕΤΟΥΣ 2025", true}, {"Φορολογικό έτος 2024", true},
      {"Ισολογισμός χρήσης 1998", true},     {"ΕΤΟΥΣ 25", false},
      {"Έτους 2150", false},                 {"Χρήστου 2025", false},
  };
  for (const Case& c : cases) EXPECT_EQ(month_dated(u32(c.value)), c.dated) << c.value;
}

TEST(NumberedField, ABillsFieldAndItsNumberAreNoStreet) {
  struct Case {
    const char* value;
    bool field;
  };
  const Case cases[] = {
      {"Αρ. παροχής 4", true},    {"ΠΑΡΟΧΗΣ 04", true},         {"Ημ. έκδοσης 12", true},
      {"λογαριασμού 7", true},    {"αριθμός συμβολαίου 31", true}, {"Αρ. μετρητη 5", true},
      // A street of the same look keeps its number.
      {"Αρκαδίας 12", false},     {"Παροχής Σταδίου 12", false},  {"Οδός Κηφισίας 4", false},
      {"παροχής", false},         {"παροχής 4Α", false},
  };
  for (const Case& c : cases) EXPECT_EQ(numbered_field(u32(c.value)), c.field) << c.value;
}

// ---------------------------------------------------------------- postcodes

TEST(AddressContextRe, PostcodeAfterACompleteAddress) {
  struct Case {
    const char* text;
    const char* value;  // "" for none
  };
  const Case cases[] = {
      {"Διεύθυνση: Σταδίου 5, 10564", "10564"},
      {"Διεύθυνση κατοικίας: Σταδίου 5 - 10564", "10564"},
      {"Διεύθυνση:Σταδίου 5,10564", "10564"},
      {"διεύθυνση: Σταδίου 5, 105 64", "105 64"},
      {"Οδός Σταδίου 5, 10562 Αθήνα", "10562"},
      {"ΔΙΕΥΘΥΝΣΗ: Σταδίου 5, 10564", ""},
      {"Διεύθυνση: Σταδίου 5, 105640", ""},
      {"Οδός Σταδίου 5, ΤΚ 10564", ""},
      {"12, 10562", ""},
      {"Διεύθυνση: Σταδίου 5, 90564", ""},  // first digit 9
  };
  for (const Case& c : cases) {
    auto got = values(ADDRESS_CONTEXT_RE().finditer(u32(c.text)));
    if (std::string(c.value).empty()) {
      EXPECT_TRUE(got.empty()) << c.text;
    } else {
      ASSERT_EQ(got.size(), 1u) << c.text;
      EXPECT_EQ(to_utf8(got[0]), c.value) << c.text;
    }
  }
}

// A sender block's street and number before a postcode and town, with no
// prefix or label; silent on amounts, phone numbers, dates and reference
// numbers, and on a street that a prefixed address already holds.
TEST(SenderAddressMatches, StreetNumberPostcodeAndTown) {
  struct Case {
    const char* text;
    const char* street;  // "" for none
    const char* postcode;
  };
  const Case cases[] = {
      {"Σόλωνος 44, 106 79 Αθήνα", "Σόλωνος 44", "106 79"},
      {"ΟΜΕΓΑ Ο.Ε.\nΣόλωνος 44\n106 79 Αθήνα\nΤηλ. 210 3829104", "Σόλωνος 44", "106 79"},
      {"Σόλωνος 44,\n10679 Αθήνα", "Σόλωνος 44", "10679"},
      {"Αγίου Δημητρίου 19Α, 546 30 Θεσσαλονίκη", "Αγίου Δημητρίου 19Α", "546 30"},
      {"Εθνικής Αντιστάσεως 7\n153 42 Αγία Παρασκευή", "Εθνικής Αντιστάσεως 7", "153 42"},
      {"ΕΓΝΑΤΙΑΣ 118, 546 24 ΘΕΣΣΑΛΟΝΙΚΗ", "ΕΓΝΑΤΙΑΣ 118", "546 24"},
      // A cell that wraps after the postcode, the town alone on the line
      // under it (one word or two), or between the postcode's groups; not
      // where more follows the town there, nor below a blank line, nor
      // where the second group runs on into more figures.
      {"Κυδωνίας 147, 731 35\nΧανιά", "Κυδωνίας 147", "731 35"},
      {"Μάρκου Μπότσαρη 9, 731\n36 Χανιά", "Μάρκου Μπότσαρη 9", "731\n36"},
      {"Μάρκου Μπότσαρη 9, 731\n360 Χανιά", "", ""},
      {"Εθνικής Αντιστάσεως 7, 153 42\nΑγία Παρασκευή\nΤηλ. 210 6014478", "Εθνικής Αντιστάσεως 7",
       "153 42"},
      {"Σόλωνος 44, 106 79\nΑθήνα 2025", "", ""},
      {"Σόλωνος 44, 106 79\nΣύνολο 120,00 €", "", ""},
      {"Σόλωνος 44, 106 79\n\nΑθήνα", "", ""},
      {"Σόλωνος 44, 106 79\nκαι", "", ""},
      // No postcode and town, no address.
      {"Σόλωνος 44 Αθήνα", "", ""},
      {"Σόλωνος 44, Αθήνα", "", ""},
      {"Σόλωνος 44, 106 79", "", ""},
      {"Σόλωνος 44 106 79 Αθήνα", "", ""},
      // Amounts, phone numbers, dates and reference numbers.
      {"Τηλ. 210 7532834", "", ""},
      {"Τηλ.: 210, 106 79 Αθήνα", "", ""},
      {"Σύνολο 4, 59.822,91 €", "", ""},
      {"Υπηρεσίες συμβούλου 4\n93.797,45 €", "", ""},
      {"Αθήνα, 15 Μαρτίου 2025, 105 57 Αθήνα", "", ""},
      {"Αρ. Πρωτ. 4471/2025, 118 20 Αθήνα", "", ""},
      {"Σειρά Α 0457, 115 26 Αθήνα", "", ""},
      {"Ποσότητα 4\n112795401 Αθήνα", "", ""},
      {"Σόλωνος 44, 106 79 2025", "", ""},
      {"Σόλωνος 44, 906 79 Αθήνα", "", ""},  // first digit 9
      // A prefixed address is ADDRESS_RE's.
      {"Λεωφ. Κηφισίας 118, 115 26 Αθήνα", "", ""},
      {"οδός Σταδίου 5\n105 64 Αθήνα", "", ""},
      // A labelled address is the label's: read once, not twice.
      {"Διεύθυνση:    Κορίνθου 153, 26223 Πάτρα", "", ""},
      {"Διεύθυνση κατοικίας Κορίνθου 153, 26223 Πάτρα", "", ""},
      {"Επί της οδού Κορίνθου 153,\n26223 Πάτρα", "", ""},
      {"Διεύθυνση:\nΚορίνθου 153, 26223 Πάτρα", "", ""},
      {"Διεύθυνση: Σόλωνος 44\nΚορίνθου 153, 26223 Πάτρα", "Κορίνθου 153", "26223"},
      // Two columns read as one line: a prefixed address after the town
      // ends the sender address at its town, and is ADDRESS_RE's.
      {"Κηφισίας 99, 151 24 Μαρούσι Οδός Κολοκοτρώνη 18", "Κηφισίας 99", "151 24"},
      {"Κηφισίας 99, 151 24 Μαρούσι\tΛεωφ. Συγγρού 212", "Κηφισίας 99", "151 24"},
      // The next column's street and number without a prefix after the
      // town: the town ends before them.
      {"Κηφισίας 99, 151 24 Μαρούσι Σταδίου 5", "Κηφισίας 99", "151 24"},
      {"Κηφισίας 99, 151 24 Μαρούσι Διεύθυνση Σταδίου 5", "Κηφισίας 99", "151 24"},
      // A known town whose capital OCR reads small; no other small word.
      {"Αγίου Δημητρίου 19\n542 49 θεσσαλονίκη", "Αγίου Δημητρίου 19", "542 49"},
      {"Αγίου Δημητρίου 19, 542 49 θεσσαλονίκη Ημερομηνία", "Αγίου Δημητρίου 19", "542 49"},
      {"Σόλωνος 44\n106 79 και", "", ""},
      {"Σόλωνος 44, 106 79 ευρώ", "", ""},
  };
  for (const Case& c : cases) {
    const std::vector<Match> got = sender_address_matches(u32(c.text));
    if (std::string(c.street).empty()) {
      EXPECT_TRUE(got.empty()) << c.text << ": " << to_utf8(got.front().group());
    } else {
      ASSERT_EQ(got.size(), 1u) << c.text;
      EXPECT_EQ(to_utf8(got[0].group("street")), c.street) << c.text;
      EXPECT_EQ(to_utf8(got[0].group("value")), c.postcode) << c.text;
    }
  }
}

// Two sender blocks side by side read as one line each: each column's
// street, postcode and town are an address of their own, the town of the
// left one ending before the right one's street.
TEST(SenderAddressMatches, TwoColumnsOnOneLine) {
  struct Case {
    const char* text;
    Strings towns;  // each match's town, in order
  };
  const Case cases[] = {
      {"Αριστομένους 74, 241 00 Καλαμάτα Λυκούργου 16, 231 00 Σπάρτη", {"Καλαμάτα", "Σπάρτη"}},
      {"Αγίου Δημητρίου 19, 542 49 Θεσσαλονίκη Εγνατίας 118Α, 546 24 Θεσσαλονίκη",
       {"Θεσσαλονίκη", "Θεσσαλονίκη"}},
      {"Εθνικής Αντιστάσεως 7, 153 42 Αγία Παρασκευή Σόλωνος 44, 106 79 Αθήνα",
       {"Αγία Παρασκευή", "Αθήνα"}},
      // A two-word town before no number stays whole.
      {"Εθνικής Αντιστάσεως 7, 153 42 Αγία Παρασκευή", {"Αγία Παρασκευή"}},
      // A phone after the town is no next column's house number, and its
      // label no town's word.
      {"Αιγαίου Πελάγους 19, 153 41 Αγία Παρασκευή 6993 508 164", {"Αγία Παρασκευή"}},
      {"Αιγαίου Πελάγους 19, 153 41 Αγία Παρασκευή 210 6014478", {"Αγία Παρασκευή"}},
      {"Μακρής 19, 681 32 Αλεξανδρούπολη Κινητό 6944 118 203", {"Αλεξανδρούπολη"}},
      {"Μακρής 19, 681 32 Αλεξανδρούπολη Τηλ. 25510 22134", {"Αλεξανδρούπολη"}},
  };
  for (const Case& c : cases) {
    Strings towns;
    for (const Match& m : sender_address_matches(u32(c.text))) towns.push_back(to_utf8(m.group("town")));
    EXPECT_EQ(towns, c.towns) << c.text;
  }
}

TEST(PostalLabelRe, LabelledPostcodes) {
  struct Case {
    const char* text;
    const char* value;
  };
  const Case cases[] = {
      {"Τ.Κ. 106 79", "106 79"},
      {"τκ: 10679", "10679"},
      {"Τ Κ 10679", "10679"},
      {"Τ. Κ. : 10679", "10679"},
      {"ΤΚ10679", "10679"},
      {"Ταχυδρομικός Κώδικας 54624", "54624"},
      {"ταχυδρομικός κώδικας: 54624", "54624"},
      {"ΤΑΧΥΔΡΟΜΙΚΟΣ ΚΩΔΙΚΑΣ 54624", ""},  // unaccented capitals: no match
      {"ΤΚ 96679", ""},
      {"ΤΚ 106790", ""},
      {"ΑΤΚ 10679", ""},
      {"T.K. 10679", ""},  // Latin letters
      // The first full stop read as a small iota, the closing one kept.
      {"τικ. 546 23", "546 23"},
      {"Τίκ.: 54623", "54623"},
      {"τικ 54623", ""},
      {"πολιτικ. 54623", ""},
  };
  for (const Case& c : cases) {
    auto got = values(POSTAL_LABEL_RE().finditer(u32(c.text)));
    if (std::string(c.value).empty()) {
      EXPECT_TRUE(got.empty()) << c.text;
    } else {
      ASSERT_EQ(got.size(), 1u) << c.text;
      EXPECT_EQ(to_utf8(got[0]), c.value) << c.text;
    }
  }
}

TEST(PostalMatches, MergedByPositionWithLabelFirst) {
  const std::u32string t = u32("Διεύθυνση: Σταδίου 5, 10564 και Τ.Κ. 11528, Οδός Αθηνάς 3 - 10551");
  EXPECT_EQ(utf8(values(postal_matches(t))), (Strings{"10564", "11528", "10551"}));
  EXPECT_EQ(utf8(values(postal_matches(t, false))), (Strings{"11528"}));
  EXPECT_TRUE(postal_matches(U"").empty());
  // Offsets index the text.
  auto ms = postal_matches(t);
  for (const Match& m : ms) {
    EXPECT_EQ(t.substr(m.start("value"), m.end("value") - m.start("value")), m.group("value"));
  }
}

TEST(PostcodesAfter, ThePostcodeThatFollowsAFoundAddress) {
  struct Case {
    const char* what;
    const char* text;
    const char* address;
    Strings codes;
  };
  const Case cases[] = {
      {"a run of its own after the street, a column's gap away",
       "Διεύθυνση:\tΕγνατίας 25\t412 85\tΛάρισα", "Εγνατίας 25", {"412 85"}},
      {"a comma, the town after", "Διεύθυνση Σταδίου 5, 105 62 Αθήνα", "Σταδίου 5", {"105 62"}},
      {"a table's cell runs, tabs between them", "Πανεπιστημίου 119,\t712 89\tΗράκλειο",
       "Πανεπιστημίου 119", {"712 89"}},
      {"a postcode's digits in two cells", "Πανεπιστημίου 119\t712\t89", "Πανεπιστημίου 119",
       {}},
      {"unspaced, after a dash", "Αχαρνών 147 - 26292 Πάτρα", "Αχαρνών 147", {"26292"}},
      {"every place the address stands", "Ερμού 4, 105 63\nΕρμού 4 105 63", "Ερμού 4",
       {"105 63", "105 63"}},
      {"an amount is no postcode", "Εγνατίας 25 412,50 €", "Εγνατίας 25", {}},
      {"more figures continue it", "Εγνατίας 25 412 856", "Εγνατίας 25", {}},
      {"the address's number goes on", "Εγνατίας 250 412 85", "Εγνατίας 25", {}},
      {"no postcode starts with 0 or 9", "Εγνατίας 25, 912 85", "Εγνατίας 25", {}},
      {"words between", "Εγνατίας 25 Λάρισα 412 85", "Εγνατίας 25", {}},
      {"no address", "Εγνατίας 25, 412 85", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(utf8(postcodes_after(u32(c.text), u32(c.address))), c.codes);
  }
}

// A postcode with no label and no street stands before a known town in any
// of its cases; before any other word, or run into a longer number, it is
// no postcode. postal_matches gives it only with the address context.
TEST(PostcodeTownMatches, APostcodeBeforeAKnownTown) {
  struct Case {
    const char* text;
    Strings codes;
  };
  const Case cases[] = {
      {"Σημείο εξυπηρέτησης: 546 45 Θεσσαλονίκη, καθημερινά", {"546 45"}},
      {"Παραλαβή από 10563 Αθήνα", {"10563"}},
      {"262 21 Πάτρα", {"262 21"}},
      {"412 22 Λάρισα", {"412 22"}},
      {"713 05 Ηράκλειο Κρήτης", {"713 05"}},
      {"ποσό 546 45 Ευρώ", {}},
      {"Σύνολο 3.546 45 Αθήνα", {}},
      {"Τηλ. 210 546 45 Αθήνα", {}},
      // A known town whose capital OCR reads small; no other small word.
      {"546 45 αθήνα", {"546 45"}},
      {"542 49 θεσσαλονίκη", {"542 49"}},
      {"ποσό 546 45 ευρώ", {}},
      {"946 45 Αθήνα", {}},
      // A tab is a cell's edge: no value reads across it.
      {"546 45\tΘεσσαλονίκη", {}},
      // After a comma, a place the lexicon does not know, when one
      // capitalised word ends the address: the line, a middle dot, a comma.
      {"Πανεπιστημιούπολη Ρίου, 265 04 Ρίο · Τηλ. 2610 996 932", {"265 04"}},
      {"Αγροτική οδός 3, 190 09 Ραπεντώσα\nΤηλ. 22940 51234", {"190 09"}},
      {"Οικισμός Κάτω Μερά, 84700 Μεράς, Κύθνος", {"84700"}},
      {"Λεωφ. Σταυράκη 61, 453 32 Ιωάννινα · ΑΦΜ", {"453 32"}},
      // The middle dot as OCR reads it: a dash, a colon or a full stop
      // between blanks.
      {"Πανεπιστημιούπολη Ρίου, 265 04 Ρίο - Τηλ. 2610 996 932", {"265 04"}},
      {"Πανεπιστημιούπολη Ρίου, 265 04 Ρίο : Τηλ. 2610 996 932", {"265 04"}},
      {"Πανεπιστημιούπολη Ρίου, 265 04 Ρίο . Τηλ. 2610 996 932", {"265 04"}},
      {"Πανεπιστημιούπολη, 265 04 Ρίο-Αντίρριο", {}},
      // Not when the word runs on, is small, is a label's, or the comma
      // is a decimal one.
      {"Πανεπιστημιούπολη, 265 04 Ρίο Πατρών", {}},
      {"τα ποσά των ετών, 265 04 ευρώ", {}},
      {"Κηφισίας 12, 151 23 Τηλέφωνο", {}},
      {"Σύνολο 12,546 45 Ρίο", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Strings codes;
    for (const Match& m : postcode_town_matches(u32(c.text))) codes.push_back(to_utf8(m.group("value")));
    EXPECT_EQ(codes, c.codes);
  }
  EXPECT_TRUE(known_town(U"Θεσσαλονίκη"));
  EXPECT_TRUE(known_town(U"Αθηνών"));
  EXPECT_FALSE(known_town(U"Ευρώ"));
  EXPECT_EQ(postal_matches(U"Σημείο: 546 45 Θεσσαλονίκη", true).size(), 1u);
  EXPECT_TRUE(postal_matches(U"Σημείο: 546 45 Θεσσαλονίκη", false).empty());
}

TEST(PostalFieldMatches, ExactAndOcrTolerated) {
  struct Case {
    const char* text;
    int plain;  // -1 none, 0 flag false
    int ocr;    // -1 none, 0 flag false, 1 flag true
  };
  const Case cases[] = {
      {"Αθήνα, οδός Σταδίου 10, Τ.Κ. 10564", 0, 0},  {"Αθήνα, Οδού Σταδίου 10, ΤΚ 10564", 0, 0},
      {"Αθήνα, οδοο Σταδίου 10, ΤΚ 10564", -1, 1},   {"Αθήνα, οδυς Σταδίου 10, T.K. 10564", -1, 1},
      {"Αθήνα, Οδός Σταδίου 10, Τ.Χ. 10564", -1, 1},
      // OCR reads the postcode label's Greek capitals in Latin look-alikes:
      // the same label, exact.
      {"Αθήνα, Οδός Σταδίου 10, TK 10564", -1, 0},   {"Αθήνα, οδός Σταδίου 10, T.K. 10564", -1, 0},
      {"Αθήνα, οδός Σταδίου 10, ΤΚ: 10564", -1, -1},  // no colon in the label
  };
  for (const Case& c : cases) {
    const std::u32string t = u32(c.text);
    for (bool ocr : {false, true}) {
      auto got = postal_field_matches(t, ocr);
      const int want = ocr ? c.ocr : c.plain;
      if (want < 0) {
        EXPECT_TRUE(got.empty()) << c.text << " ocr=" << ocr;
        continue;
      }
      ASSERT_EQ(got.size(), 1u) << c.text << " ocr=" << ocr;
      EXPECT_EQ(got[0].first.group("value"), t) << c.text;
      EXPECT_EQ(got[0].second, want == 1) << c.text;
      EXPECT_EQ(to_utf8(got[0].first.group("postcode")), "10564");
    }
  }
}

// ---------------------------------------------------------------- case numbers

TEST(CaseMatches, LabelsAndValues) {
  struct Case {
    const char* text;
    const char* value;  // "" for none
  };
  const Case cases[] = {
      {"ΓΑΚ: 12345/2020", "12345/2020"},
      {"Γ.Α.Κ. 12345/2020", "12345/2020"},
      {"G.A.K. 1234", "1234"},
      {"γακ 123", "123"},
      {"ΓΑΚ 1234 / 2020", "1234 / 2020"},
      {"ΕΑΚ 12 345/20", "12 345/20"},
      {"ΓΑΚ: 12 345", "12 345"},
      {"ΓΑΚ\n12345/2020", "12345/2020"},
      {"ΓΑΚ\n\n12345/2020", ""},
      {"ΓΑΚ 12345Α", ""},
      {"ΓΑΚ 123_", "123"},
      {"ΓΑΚ 12345678", ""},
      {"ΓΑΚ 1234/20205", ""},
      {"ΓΑΚ: 1234/5", ""},
      {"ΓΑΚΑ 12345", ""},
      {"ΓΑΚ-1234", "1234"},
      {"ΓΑΚ · 1234", "1234"},
      {"ΓΑΚ：1234", "1234"},
      {"ΓΑΚ = 1234", "1234"},
      {"Αριθμός Κατάθεσης: 5678/2021", "5678/2021"},
      {"ΑΡΙΘΜΟΣ ΚΑΤΑΘΕΣΗΣ 123", "123"},
      {"Αριθμός Πινακίου: 77", "77"},
      {"Αρ. Κατ. 456/2019", "456/2019"},
      {"Αρ. Αποφ. 789/2018", "789/2018"},
      {"Αρ. Καταθ. 123", ""},
      {"ΓΑΚ/ΕΑΚ: 1234/567/2020", "1234/567/2020"},
      {"ΕΑΚ/ΓΑΚ 1234/567/2020", "1234/567/2020"},
      {"υπ' αριθ. 1234/2020 απόφαση", "1234/2020"},
      {"υπ’ αρ. 55/2021 οριστική απόφαση", "55/2021"},
      {"υπ αρ. 55/2021 μη οριστική αποφασης", "55/2021"},
  };
  for (const Case& c : cases) {
    const std::u32string t = u32("Σχετικά: ") + u32(c.text) + u32(" τέλος");
    auto got = case_matches(t);
    if (std::string(c.value).empty()) {
      EXPECT_TRUE(got.empty()) << c.text << " -> "
                               << (got.empty() ? "" : to_utf8(got[0].group("value")));
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.text;
    EXPECT_EQ(to_utf8(got[0].group("value")), c.value) << c.text;
    const std::u32string v = u32(c.value);
    EXPECT_EQ(t.substr(got[0].start("value"), v.size()), v);
  }
}

TEST(CaseMatches, OrderedByWholeMatchStart) {
  const std::u32string t = u32("Αριθμού Απόφασης 12/2020 και ΓΑΚ 34/2020");
  EXPECT_EQ(utf8(values(case_matches(t))), (Strings{"12/2020", "34/2020"}));
  EXPECT_TRUE(case_matches(U"").empty());
}

// ---------------------------------------------------------------- birth dates

TEST(BirthMatches, DateRightAfterTheLabel) {
  struct Case {
    const char* text;
    const char* value;  // "" for none
  };
  const Case cases[] = {
      {"Γεννήθηκε στις 15/03/1980 στην Αθήνα", "15/03/1980"},
      {"Ημερομηνία γέννησης: 15.03.1980", "15.03.1980"},
      {"DOB 15/03/1980", "15/03/1980"},
      {"born on 1/1/2001", "1/1/2001"},
      {"Date of birth: 5-6-85", "5-6-85"},
      {"ΓΕΝΝΗΘΗΚΕ ΣΤΙΣ 15/03/1980", "15/03/1980"},
      {"Γεννήθηκε την 15η Μαρτίου 1980", "15η Μαρτίου 1980"},
      {"γεννηθείς 15ης/03/1980", "15ης/03/1980"},
      {"γεννήθηκε 15/3/1980, απεβίωσε 1/1/2020", "15/3/1980"},
      {"γεννήθηκε 29/02/2000", "29/02/2000"},
      {"Ημερομηνία γέννησης: 1979-02-23", "1979-02-23"},
      {"DOB 2000/02/29", "2000/02/29"},
      {"ημερομηνία γέννησης 1980-02-31", ""},
      {"γεννήθηκε 1900-02-29", ""},
      {"ημερομηνία γέννησης 31/02/1980", ""},
      {"γεννήθηκε 29/02/1900", ""},
      {"γεννηθείς το 1980", ""},
      {"Γεννήθηκε\n15/03/1980", ""},
      {"Γεννήθηκε 15/03/19801", ""},
      {"γεννηθείς 15n/03/1980", ""},
      {"Απεβίωσε 15/03/1980", ""},
  };
  for (const Case& c : cases) {
    const std::u32string t = u32(c.text);
    auto got = birth_matches(t);
    if (std::string(c.value).empty()) {
      EXPECT_TRUE(got.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(got.size(), 1u) << c.text;
    const std::u32string v = u32(c.value);
    EXPECT_EQ(got[0].value, v) << c.text;
    EXPECT_EQ(got[0].value_start, t.find(v)) << c.text;
    EXPECT_EQ(got[0].value_end, t.find(v) + v.size()) << c.text;
  }
  // The first example: the value at offsets 15 to 25 of the text.
  auto first = birth_matches(u32("Γεννήθηκε στις 15/03/1980 στην Αθήνα"));
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].value_start, 15u);
  EXPECT_EQ(first[0].value_end, 25u);
  EXPECT_EQ(first[0].start, 0u);
  EXPECT_TRUE(first[0].numeric);
}

TEST(BirthMatches, OcrAdmitsLatinOrdinal) {
  const std::u32string t = u32("γεννηθείς 15n/03/1980");
  EXPECT_TRUE(birth_matches(t).empty());
  auto got = birth_matches(t, true);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(to_utf8(got[0].value), "15n/03/1980");
}

TEST(BirthMatches, SpansStayOnTheDateWhereFoldingChangesLengths) {
  // U+FB01 (the ligature fi) folds to two letters, a decomposed accent
  // (U+0301) folds to nothing; placed on both sides of the date the total
  // length is unchanged while the date itself moves in the folded text.
  const std::u32string t = u32("\uFB01le: Γεννήθηκε 15/03/1980 στην Αθη\u0301να");
  auto got = birth_matches(t);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(to_utf8(got[0].value), "15/03/1980");
  EXPECT_EQ(got[0].value_start, t.find(U"15/03"));
  EXPECT_EQ(got[0].value_end, got[0].value_start + 10);
  EXPECT_EQ(got[0].start, t.find(u32("Γεννήθηκε")));

  // An expanding character alone still leaves the date found and in place.
  const std::u32string only_ligature = u32("\uFB01 DOB 01/02/1990");
  auto lig = birth_matches(only_ligature);
  ASSERT_EQ(lig.size(), 1u);
  EXPECT_EQ(lig[0].value, U"01/02/1990");
  EXPECT_EQ(lig[0].value_start, 6u);

  // A label written with a decomposed accent, and a spelled month with one:
  // the value is the text as written, accents included.
  const std::u32string decomposed = u32("Γεννη\u0301θηκε την 5 Μαι\u0308ου 1980.");
  auto dec = birth_matches(decomposed);
  ASSERT_EQ(dec.size(), 1u);
  EXPECT_EQ(dec[0].value, u32("5 Μαι\u0308ου 1980"));
  EXPECT_EQ(dec[0].value_end, decomposed.size() - 1);
}

}  // namespace
}  // namespace quorvel::context_fields
