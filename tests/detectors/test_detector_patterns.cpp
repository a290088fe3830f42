/*
 * Checks the regular expressions and label-gated rules of the detectors against short Greek and
 * English samples. Most samples travel one path: UTF-8 text is converted to UTF-32, searched for
 * its first match, and the matched text and its code-point offset are compared with a table row.
 * Tests that need a capture group, every match or a bare pattern fragment call the regex directly
 * instead. The later tests compare rule rows, field by field, with the patterns and keywords they
 * are built from. Each test builds its own tables, so none depends on another having run.
 */
#include "detectors/detector_patterns.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

// Offsets count code points while the text is UTF-8, so the two must not be mixed. In "Τηλ.
// 6912345678" the number starts at code point 5, but at byte 8, because each of the three Greek
// letters takes two bytes.
struct Found {
  std::string text;
  std::ptrdiff_t start;
};

// Searches the whole text rather than testing it from its start, so a match may begin anywhere and
// the leftmost one is returned. An empty result means that no position matched, which is what the
// reject tables rely on.
std::optional<Found> first(const Regex& re, std::string_view utf8) {
  // The converted string is a temporary that ends with this statement, yet the match is read
  // afterwards. The helper therefore relies on a match that carries its own text instead of
  // pointing into the searched string.
  auto m = re.search(u32(utf8));
  if (!m) return std::nullopt;
  return Found{m->group_utf8(), m->start()};
}

// One row that must match. The pattern is held as a pointer to its accessor function, so the regex
// is fetched when the row is run and not while the table is being built. The name serves only the
// failure messages.
struct MatchCase {
  const char* pattern_name;
  const Regex& (*pattern)();
  std::string text;
  std::string expected;  // the first match
  std::ptrdiff_t start;  // its offset, in code points
};

// One row that must not match anywhere in its text, which is why it has no expected value or
// offset.
struct NoMatchCase {
  const char* pattern_name;
  const Regex& (*pattern)();
  std::string text;
};

// Expands to two initialisers, the name as a string and the address of the accessor, so a failure
// message cannot name a different pattern from the one run. It fits only structs whose first two
// members are the name and the function pointer, in that order.
#define P(name) #name, &name

// Each value is searched inside surrounding text; the first match and its
// code-point offset must be exactly the value.
TEST(DetectorPatterns, FindTheirValues) {
  // Some rows settle which of several candidates wins. Two phone numbers joined by a hyphen yield
  // the first, as the search is leftmost. With six names before Α.Ε. a match from ΑΛΦΑ would need
  // six items where five are allowed, so the search moves on and succeeds at ΒΗΤΑ, offset 5. For
  // "55/19999" the five figures are not taken as a year, and "55" alone is the match.
  const MatchCase cases[] = {
      {P(PHONE_RE), "Τηλ. 6912345678 κινητό", "6912345678", 5},
      {P(PHONE_RE), "Τηλ. +30 6912345678.", "+30 6912345678", 5},
      {P(PHONE_RE), "Τηλ. +30-210 123 4567", "+30-210 123 4567", 5},
      {P(PHONE_RE), "Τηλ. 210-1234567", "210-1234567", 5},
      {P(PHONE_RE), "Τηλ. 6912 345 678", "6912 345 678", 5},
      // Three, four and three figures, as payroll and bank forms print them.
      {P(PHONE_RE), "Τηλέφωνο 210 6854 213", "210 6854 213", 9},
      {P(PHONE_RE), "Κιν. 694-1234-567.", "694-1234-567", 5},
      {P(PHONE_RE), "2101234567x", "2101234567", 0},  // a letter may follow
      {P(PHONE_RE), "τηλ:\t210 1234567", "210 1234567", 5},
      {P(PHONE_RE), "Τηλ. 0030 6912345678.", "0030 6912345678", 5},
      {P(PHONE_RE), "Τηλ. 0030-210 123 4567", "0030-210 123 4567", 5},
      {P(PHONE_RE), "Τηλ. 00302101234567", "00302101234567", 5},
      {P(PHONE_RE), "Αρ. σύνδεσης 27210 84613", "27210 84613", 13},
      {P(PHONE_RE), "Τηλ. 26510-12345.", "26510-12345", 5},
      {P(PHONE_RE), "Ιωάννινα · 26510 77 320", "26510 77 320", 11},
      {P(PHONE_RE), "τηλ. 24210-28-417,", "24210-28-417", 5},
      {P(PHONE_RE), "Τηλ. 2310 552940-2310 552941", "2310 552940", 5},
      {P(PHONE_RE), "κιν.-6912345678", "6912345678", 5},  // a dot before the hyphen

      {P(DATE_RE), "Αθήνα, 01/02/2023.", "01/02/2023", 7},
      {P(DATE_RE), "στις 1.2.99 το πρωί", "1.2.99", 5},
      {P(DATE_RE), "31.02.2020", "31.02.2020", 0},  // no calendar check
      {P(DATE_RE), "την 1 . 2 . 2020", "1 . 2 . 2020", 4},
      {P(DATE_RE), "την 5 Μαΐου 2021 έγινε", "5 Μαΐου 2021", 4},
      {P(DATE_RE), "την 5ης Μαΐου 2021", "5ης Μαΐου 2021", 4},
      {P(DATE_RE), "την 15η Δεκέμβριος 1999", "15η Δεκέμβριος 1999", 4},
      // \u00a0 in the pattern is the no-break space around a separator.
      {P(DATE_RE), "ημ. 01\u00a0/\u00a002-2023", "01\u00a0/\u00a002-2023", 4},
      // Year first, as forms and exports write it.
      {P(DATE_RE), "γέννηση 1979-02-23 στην", "1979-02-23", 8},
      {P(DATE_RE), "2016/05/02", "2016/05/02", 0},
      {P(DATE_RE), "έως 2025.12.31,", "2025.12.31", 4},
      {P(DATE_RE), "2023-1-5", "2023-1-5", 0},
      // Months shortened to three letters (four for September), any case,
      // with or without a full stop.
      {P(DATE_RE), "Ημερομηνία 12 Νοε 2025", "12 Νοε 2025", 11},
      {P(DATE_RE), "έκδοση 3 ΣΕΠΤ. 2024,", "3 ΣΕΠΤ. 2024", 7},
      {P(DATE_RE), "από 1 Μαΐ 2020 έως", "1 Μαΐ 2020", 4},
      {P(DATE_RE), "λήξη 30 ιούν. 2026", "30 ιούν. 2026", 5},
      {P(DATE_RE), "στις 28 ΦΕΒ 2024", "28 ΦΕΒ 2024", 5},
      {P(DATE_RE), "9 Δεκ. 2025", "9 Δεκ. 2025", 0},
      {P(DATE_RE), "15 Αύγ 2023", "15 Αύγ 2023", 0},

      {P(IP_ADDRESS_RE), "από 192.168.1.1 σήμερα", "192.168.1.1", 4},
      {P(IP_ADDRESS_RE), "0.0.0.0", "0.0.0.0", 0},
      {P(IP_ADDRESS_RE), "host 255.249.10.99", "255.249.10.99", 5},

      {P(LICENSE_PLATE_RE), "όχημα ΙΚΑ-1234 λευκό", "ΙΚΑ-1234", 6},
      {P(LICENSE_PLATE_RE), "ABC 1234", "ABC 1234", 0},
      {P(LICENSE_PLATE_RE), "ABC1234-5678", "ABC1234-5678", 0},

      {P(IBAN_RE), "IBAN: GR16 0110 1250 0000 0001 2300 695 στην",
       "GR16 0110 1250 0000 0001 2300 695", 6},
      {P(IBAN_RE), "gr16 0110 1250", "gr16 0110 1250", 0},
      {P(IBAN_RE), "DE89370400440532013000", "DE89370400440532013000", 0},

      {P(EMAIL_RE), "γράψτε στο john.doe+x@example.co.uk. Ευχαριστώ", "john.doe+x@example.co.uk.",
       11},
      {P(EMAIL_RE), "a_b@mail-srv.gr", "a_b@mail-srv.gr", 0},

      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "Η ΑΛΦΑ ΒΗΤΑ Α.Ε.", "ΑΛΦΑ ΒΗΤΑ Α.Ε.", 2},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "η ΑΛΦΑ ΚΑΙ ΣΙΑ Ο.Ε. ανέλαβε", "ΑΛΦΑ ΚΑΙ ΣΙΑ Ο.Ε.", 2},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "ΑΛΦΑ ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε.", "ΑΛΦΑ ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε.", 0},
      // At most five name items before the suffix.
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "ΑΛΦΑ ΒΗΤΑ ΓΑΜΜΑ ΔΕΛΤΑ ΕΨΙΛΟΝ ΖΗΤΑ Α.Ε.",
       "ΒΗΤΑ ΓΑΜΜΑ ΔΕΛΤΑ ΕΨΙΛΟΝ ΖΗΤΑ Α.Ε.", 5},
      // The last dot would run into a letter, so the match stops before it.
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "ΑΛΦΑ Α.Ε.Β.Ε.", "ΑΛΦΑ Α.Ε", 0},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "Acme Holdings LTD.", "Acme Holdings LTD", 0},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "ΑΛΦΑ ΑΝΩΝΥΜΗ  ΕΤΑΙΡΕΙΑ", "ΑΛΦΑ ΑΝΩΝΥΜΗ  ΕΤΑΙΡΕΙΑ", 0},
      {P(COMPANY_NAME_SUFFIX_BEFORE_RE), "η Ι.Κ.Ε. ΑΛΦΑ ΒΗΤΑ ανέλαβε", "Ι.Κ.Ε. ΑΛΦΑ ΒΗΤΑ", 2},
      {P(COMMERCIAL_STRUCTURE_RE), "Bank: Delta Trust Bank", "Delta Trust Bank", 6},
      {P(COMMERCIAL_STRUCTURE_RE), "bank name: Omega Bank", "Omega Bank", 11},
      {P(COMMERCIAL_STRUCTURE_RE), "με την Aegean Airlines.", "Aegean Airlines", 7},
      {P(COMPANY_CONTEXT_VALUE_RE), "ΑΒΓ Δέλτα Εψιλον", "Δέλτα Εψιλον", 4},
      {P(COMPANY_CONTEXT_VALUE_RE), "Αααα Ββββ Γγγγ Δδδδ Εεεε Ζζζζ Ηηηη",
       "Αααα Ββββ Γγγγ Δδδδ Εεεε Ζζζζ", 0},

      {P(NINE_DIGITS_RE), "ΑΦΜ:123456789α", "123456789", 4},
      {P(ELEVEN_DIGITS_RE), "ΑΜΚΑ 01018012345.", "01018012345", 5},
      {P(FIVE_DIGITS_RE), "Τ.Κ.10558 Αθήνα", "10558", 4},

      {P(ADT_VALUE_RE), "ΑΔΤ: AB123456 Τ.Α. Αθηνών", "AB123456 Τ.Α. Αθηνών", 5},
      {P(ADT_VALUE_RE), "ΑΔΤ Χ 1234567", "Χ 1234567", 4},
      {P(CARD_VALUE_RE), "με κάρτα 4916 3380 2471 5525, έγκριση", "4916 3380 2471 5525", 9},
      {P(CARD_VALUE_RE), "card 4916-3380-2471-5525-123.", "4916-3380-2471-5525-123", 5},
      {P(CARD_VALUE_RE), "card 4532015112830366", "4532015112830366", 5},
      {P(PASSPORT_VALUE_RE), "passport ab1234567", "ab1234567", 9},
      {P(PASSPORT_VALUE_RE), "Διαβατήριο ΑΒ 1234567", "ΑΒ 1234567", 11},
      {P(PASSPORT_FIELD_RE), "xAB1234567y", "AB1234567", 1},
      {P(CASE_NUMBER_VALUE_RE), "ΓΑΚ 1234/2020", "1234/2020", 4},
      {P(CASE_NUMBER_VALUE_RE), "ΕΑΚ 123 / 20", "123 / 20", 4},
      {P(CASE_NUMBER_VALUE_RE), "55/19999", "55", 0},

      {P(ADDRESS_VALUE_RE), "επί της Οδού 28ης Οκτωβρίου αρ. 15Α.", "Οδού 28ης Οκτωβρίου αρ. 15Α",
       8},
      {P(ADDRESS_VALUE_RE), "οδό Αγίου Νικολάου Β αριθμός 3", "οδό Αγίου Νικολάου Β αριθμός 3", 0},
      {P(ADDRESS_VALUE_RE), "Οδός: Παπαναστασίου Αριθ: 73 ΤΚ: 412 22", "Οδός: Παπαναστασίου Αριθ: 73", 0},
      {P(DIR_ADDRESS_VALUE_RE), "Διεύθυνση: Πανεπιστημίου 25Α", "Πανεπιστημίου 25Α", 11},
      {P(DIR_ADDRESS_VALUE_RE), "Σταδίου 5, 10562 Αθήνα", "Σταδίου 5", 0},
      {P(DIR_ADDRESS_VALUE_RE), "Σταδίου 5. Τηλ.", "Σταδίου 5", 0},
      {P(DIR_ADDRESS_VALUE_RE), "Ερμού 12Β, 2ος όροφος", "Ερμού 12Β", 0},
      {P(DIR_ADDRESS_VALUE_RE), "Ερμού 12B, Αθήνα", "Ερμού 12B", 0},
      {P(DIR_ADDRESS_VALUE_RE), "Ερμού 12,Αθήνα", "Ερμού 12", 0},
      {P(DIR_ADDRESS_VALUE_RE), "(Ερμού 12)Αθήνα", "Ερμού 12", 1},
      // An amount's units before its cents are no house number.
      {P(DIR_ADDRESS_VALUE_RE), "Χανιά 280,00 € Ερμού 12", "Ερμού 12", 15},
      {P(DIR_ADDRESS_VALUE_RE), "Ερμού 12,104 31 Αθήνα", "Ερμού 12", 0},
      {P(ADDRESS_VALUE_RE), "οδός Ερμού 12β·", "οδός Ερμού 12β", 0},
      {P(RESIDENCE_VALUE_RE), "Κατοίκου Νέας Σμύρνης Αττικής", "Κατοίκου Νέας Σμύρνης", 0},
      {P(RESIDENCE_VALUE_RE), "κάτοικος, κατοίκου Αθηνών", "κατοίκου Αθηνών", 10},
      {P(NAME_TOKEN_RE), "Άλφα-Βήτα", "Άλφα", 0},
  };
  for (const MatchCase& c : cases) {
    const auto found = first(c.pattern(), c.text);
    // ASSERT leaves the test at the first row without a match, because the next two checks
    // dereference the result. Wrong text or a wrong offset uses EXPECT, so the remaining rows
    // still run.
    ASSERT_TRUE(found.has_value()) << c.pattern_name << " on «" << c.text << "»";
    EXPECT_EQ(found->text, c.expected) << c.pattern_name << " on «" << c.text << "»";
    // The offset catches what equal text would hide, such as a value found at a later repeat or a
    // position counted in bytes.
    EXPECT_EQ(found->start, c.start) << c.pattern_name << " on «" << c.text << "»";
  }
}

// Since the search tries every start, a row also proves that no part of the text matches.
// "16912345678" must fail at its first 1 and again at the 6, where ten fitting figures follow but
// a digit stands before them.
TEST(DetectorPatterns, RejectOtherShapes) {
  // Many rows sit one step beyond an accepted shape, so loosening a pattern shows up here.
  // Backtracking matters as well: "οδός Ερμού 123456" must not come back as a shorter match that
  // gives up its last figures, so a pattern has to look at the character after the number and not
  // just limit its length.
  const NoMatchCase cases[] = {
      {P(PHONE_RE), "16912345678"},   // a word character before
      {P(PHONE_RE), "69123456789"},   // a digit after
      {P(PHONE_RE), "69 1234 5678"},  // no such layout
      {P(PHONE_RE), "0030 21012345678"},  // eleven digits after the prefix
      {P(PHONE_RE), "6912345  678"},  // a separator is one character
      {P(PHONE_RE), "210\t1234567"},  // a tab is a cell's edge
      {P(PHONE_RE), "27210 846135"},  // a digit after
      {P(PHONE_RE), "69123 45678"},   // a mobile is never grouped five and five
      {P(PHONE_RE), "21041 27795"},   // five and five without a town's code
      {P(PHONE_RE), "21041 27 795"},  // five, two and three without a town's code
      {P(PHONE_RE), "26510 77 3201"},  // a digit after
      {P(PHONE_RE), "Παραγγελία #ΕΚ-2025-118374"},  // a code's figures after its letters
      {P(PHONE_RE), "Αρ. RF-6912345678"},
      {P(DATE_RE), "14\tΙουλίου 2025"},
      {P(DATE_RE), "15\t/03/2025"},
      {P(DATE_RE), "5 μαΐου 2021"},   // month names only as written
      {P(DATE_RE), "2023-13-05"},   // year first: month up to 12
      {P(DATE_RE), "2023-01-32"},   // and day up to 31
      {P(DATE_RE), "1823-01-05"},   // 19xx or 20xx only
      {P(DATE_RE), "12023-01-05"},  // no longer run of figures
      {P(DATE_RE), "2023-01-0512"},
      {P(DATE_RE), "5 Μαΐου 21"},  // spelled dates need four-digit years
      {P(DATE_RE), "12 Νοε 25"},
      {P(DATE_RE), "12 Νοεμ 2025"},   // a short form runs to its own end
      {P(DATE_RE), "12 Μαρκ 2025"},
      {P(DATE_RE), "12 Νοε\t2025"},
      {P(DATE_RE), "12 Νοε2025"},
      {P(DATE_RE), "01/02/2023x"},
      {P(DATE_RE), "32/01/2020"},
      {P(DATE_RE), "01/13/2020"},
      {P(IP_ADDRESS_RE), "256.1.1.1"},
      {P(IP_ADDRESS_RE), "10.0.0.256"},
      {P(IP_ADDRESS_RE), "192.168.001.1"},
      {P(LICENSE_PLATE_RE), "AB 1234"},
      {P(LICENSE_PLATE_RE), "abc 1234"},
      {P(LICENSE_PLATE_RE), "ΆΒΓ 1234"},
      {P(IBAN_RE), "GR16 0110"},
      {P(EMAIL_RE), "user@localhost"},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "ΑΛΦΑ ΑΕΡΟΠΟΡΙΚΗ"},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "Acme Inc"},
      {P(COMPANY_NAME_SUFFIX_AFTER_RE), "Η Α.Ε."},  // an article is no name
      {P(COMMERCIAL_STRUCTURE_RE), "Delta Air"},
      {P(COMMERCIAL_STRUCTURE_RE), "Delta Trust Bank"},  // no «Bank: » before it
      {P(COMPANY_CONTEXT_VALUE_RE), "ΑΒΓ Δέλτα"},
      {P(REGISTRY_NUMBER_RE), "Γ.Ε.ΜΗ. 123456789"},
      {P(REGISTRY_NUMBER_RE), "Α.Μ.: 12345678"},
      {P(REGISTRY_NUMBER_RE), "ΑΜ 123"},
      {P(REGISTRY_NUMBER_RE), "ΑΜΚΑ 12345678901"},
      {P(REGISTRY_NUMBER_RE), "ΑΡΙΘΜΟΥ ΜΗΤΡΩΟΥ 12345"},  // case folding keeps accents
      {P(DIR_ADDRESS_VALUE_RE), "Χανιά 280,00 €"},  // a town and a rent
      {P(DIR_ADDRESS_VALUE_RE), "Πάτρα 1.280,50"},
      {P(ADDRESS_VALUE_RE), "οδός Ερμού 280,50"},
      {P(NINE_DIGITS_RE), "1234567890"},
      {P(ELEVEN_DIGITS_RE), "123456789012"},
      {P(FIVE_DIGITS_RE), "123456"},
      {P(ADT_VALUE_RE), "ΑΒΓΔ 123456"},  // four letters
      {P(ADT_VALUE_RE), "ΑΒ 1234"},      // four digits
      {P(CARD_VALUE_RE), "GR89 0172 4630 0054 6305 2718 915"},  // groups of an IBAN
      {P(CARD_VALUE_RE), "4916 3380-2471 5525"},                  // mixed separators
      {P(CARD_VALUE_RE), "4916 3380 2471"},                       // three groups
      {P(CARD_VALUE_RE), "1.234.567.890.123,45"},
      {P(PASSPORT_VALUE_RE), "άβ1234567"},
      {P(PASSPORT_VALUE_RE), "AB12345678"},
      {P(CASE_NUMBER_VALUE_RE), "12345678"},
      {P(ADDRESS_VALUE_RE), "οδός πανεπιστημίου 25"},
      // A house number is never the head of a longer number or of a dotted
      // group (an IP address, a date).
      {P(ADDRESS_VALUE_RE), "οδός Ερμού 123456"},
      {P(ADDRESS_VALUE_RE), "οδός Ερμού 10.42.7.19"},
      {P(DIR_ADDRESS_VALUE_RE), "ΗΑ 102119"},
      {P(DIR_ADDRESS_VALUE_RE), "ΙΡ 10.42.7.19"},
      {P(DIR_ADDRESS_VALUE_RE), "Αθήνα 14.02.2025"},
      // Nor the figures that open a word ("2κλινος": a room of two beds).
      {P(DIR_ADDRESS_VALUE_RE), "Θάλαμος 2κλινος"},
      {P(DIR_ADDRESS_VALUE_RE), "Θάλαμος 2kAtvoc"},
      {P(DIR_ADDRESS_VALUE_RE), "Θόλομος 2«λινος"},
      {P(ADDRESS_VALUE_RE), "οδός Θαλάμου 3κλινου"},
      {P(RESIDENCE_VALUE_RE), "κατοίκου αθηνών"},
  };
  for (const NoMatchCase& c : cases) {
    // The streamed message is evaluated only when the expectation fails, and it fails only when
    // there is a match. That is why the second call to first() can be dereferenced without a
    // check.
    EXPECT_FALSE(first(c.pattern(), c.text).has_value())
        << c.pattern_name << " matched «" << c.text << "»: «" << first(c.pattern(), c.text)->text
        << "»";
  }
}

// The helper first() returns only the whole match, so this test searches directly and reads
// capture group 1. Code that wants the bare number depends on that group's position, and adding a
// capturing group ahead of it would shift the number to group 2.
TEST(DetectorPatterns, RegistryNumberIsGroupOne) {
  struct Case {
    std::string text;
    std::string number;
  };
  // The labels vary in case, dots, colon and the blank before the number, including a tab, while
  // group 1 must hold figures alone. For "Α.Μ. ΤΕΕ:\t123456" that is "123456", without the colon
  // or the tab.
  const Case cases[] = {
      {"Α.Μ. ΔΣΑ 12345", "12345"},
      {"α.μ. δσα: 1234567", "1234567"},  // case-insensitive
      {"Αρ. Μητρώου 4321", "4321"},
      {"ΑΡΙΘΜΌΣ ΜΗΤΡΏΟΥ 98765", "98765"},  // capitals with their accents
      {"Α.Μ. ΤΕΕ:\t123456", "123456"},
      {"ΓΕΜΗ 1234567", "1234567"},
  };
  for (const Case& c : cases) {
    auto m = REGISTRY_NUMBER_RE().search(u32(c.text));
    ASSERT_TRUE(m.has_value()) << c.text;
    EXPECT_EQ(m->group_utf8(1), c.number) << c.text;
  }
}

TEST(DetectorPatterns, CompanySuffixesAreWholeLegalForms) {
  // The suffix list is pattern text, not a compiled regex, so it can be embedded in larger
  // patterns. Both anchors are needed: without them "ΕΤΑΙΡΕΙΑ" inside "ΑΝΩΝΥΜΟΣ ΕΤΑΙΡΕΙΑ" would be
  // enough to pass. They bind every choice only if the fragment is one group, as in a bare a|b|c
  // the ^ would apply to a alone and the $ to c alone.
  const Regex suffix("^" + COMPANY_SUFFIX() + "$");
  for (const char* form : {"Α.Ε.",
                           "ΑΕ",
                           "Ε.Π.Ε.",
                           "Ο.Ε.",
                           "Ε.Ε.",
                           "Ι.Κ.Ε.",
                           "LLC",
                           "LTD",
                           "INC",
                           "GMBH",
                           "PLC",
                           "S.A.",
                           "SA",
                           "ΑΝΩΝΥΜΗ ΕΤΑΙΡΕΙΑ",
                           "ΑΝΩΝΥΜΟΣ ΕΤΑΙΡΕΙΑ",
                           "ΔΙΚΗΓΟΡΙΚΗ ΕΤΑΙΡΙΑ",
                           "ΕΤΑΙΡΕΙΑ",
                           "Α.Μ.Κ.Ε.",
                           "Κ.Ο.Ι.Ν.Σ.Ε.Π.",
                           "Ν.Π.Ι.Δ.",
                           "Ν.Π.Δ.",
                           "Α.Τ.Ε.",
                           "ΜΟΝΟΠΡΟΣΩΠΗ Ι.Κ.Ε."}) {
    EXPECT_TRUE(suffix.search(u32(form))) << form;
  }
  // The forms are case-sensitive, so "Ltd" fails where "LTD" passes. ΜΟΝΟΠΡΟΣΩΠΗ is accepted above
  // in front of Ι.Κ.Ε., but it is no legal form by itself.
  for (const char* other : {"Inc", "α.ε.", "Ltd", "ΜΟΝΟΠΡΟΣΩΠΗ"}) {
    EXPECT_FALSE(suffix.search(u32(other))) << other;
  }
}

// A character outside the letter class ends a token and the search resumes after it. "O'Neil"
// therefore gives two tokens, and "Ζήτα2ΐΰ" gives "Ζήτα" and "ΐΰ" with the 2 dropped.
// NAME_FIELD_WORD, tested further down, differs by taking "O'Neil" as one word.
TEST(DetectorPatterns, NameTokensEndAtHyphensApostrophesAndDigits) {
  std::vector<std::string> tokens;
  // Before C++23 the temporary made by u32() is destroyed before the loop body runs, so the
  // matches must not refer back to it.
  for (const Match& m : NAME_TOKEN_RE().finditer(u32("Άλφα-Βήτα Ϊάκωβος O'Neil Ζήτα2ΐΰ"))) {
    tokens.push_back(m.group_utf8());
  }
  // Ϊ (U+03AA), ΐ and ΰ are letters of the class.
  EXPECT_EQ(tokens,
            (std::vector<std::string>{"Άλφα", "Βήτα", "Ϊάκωβος", "O", "Neil", "Ζήτα", "ΐΰ"}));
}

// Where PCRE2 and Python's re differ, these pin the Python reading.
TEST(DetectorPatterns, RegexDialectPoints) {
  // \s includes U+001C..U+001F and excludes U+180E, as Python counts.
  EXPECT_EQ(first(LICENSE_PLATE_RE(),
                  "ABC\x1c"
                  "1234")
                ->text,
            "ABC\x1c"
            "1234");
  EXPECT_EQ(first(LICENSE_PLATE_RE(), "ABC\u00a01234")->text, "ABC\u00a01234");
  EXPECT_FALSE(first(LICENSE_PLATE_RE(), "ABC\u180e1234"));
  // \w stays letters, digits and underscore: a combining mark is not a word
  // character, so it neither blocks (?<!\w) nor joins a word for \b.
  EXPECT_EQ(first(PHONE_RE(), "e\u03016912345678")->start, 2);
  // The letter e and the combining mark are two code points, so the address starts at 2. If the
  // mark were a word character there would be no \b between it and the 1, and nothing would match.
  EXPECT_EQ(first(IP_ADDRESS_RE(), "e\u0301192.168.1.1")->start, 2);
  EXPECT_FALSE(first(PHONE_RE(), "_6912345678"));
  // \d is any decimal digit, as in Python.
  EXPECT_EQ(first(NINE_DIGITS_RE(), "١٢٣٤٥٦٧٨٩")->text, "١٢٣٤٥٦٧٨٩");
  // Case-insensitive Greek: σ and ς are one letter, accents stay apart.
  const Regex& registry = STRUCTURED_REGISTRY_RE();
  // STRUCTURED_REGISTRY_RE accepts its label without accents, whereas REGISTRY_NUMBER_RE below
  // does not, so the two are not interchangeable on unaccented text.
  EXPECT_TRUE(registry.search(u32("ΑΡΙΘΜΟΣ ΜΗΤΡΩΟΥ: 12345678")));
  EXPECT_TRUE(registry.search(u32("Αριθμοσ μητρωου:12345678")));
  // Case folding turns Ώ into ώ but never ώ into ω. This label matches because its accents are
  // present, and the next line fails only because they are gone.
  EXPECT_TRUE(REGISTRY_NUMBER_RE().search(u32("αριθμός μητρώου 4567")));
  EXPECT_FALSE(REGISTRY_NUMBER_RE().search(u32("αριθμος μητρωου 4567")));
  // Scoped (?i:...) inside a bounded look-behind.
  EXPECT_EQ(first(COMMERCIAL_STRUCTURE_RE(), "BANK NAME: Omega BANK")->text, "Omega BANK");
  EXPECT_FALSE(first(COMMERCIAL_STRUCTURE_RE(), "Bank:  Omega Bank"));  // exactly one space
}

// In these rows each letter folds to a single code point, ΐ to ι for instance, so the result keeps
// the length of the input and offsets still line up. Accented capitals pass through unchanged, so
// text has to be lower-cased first if they are to be folded.
TEST(AccentFold, MapsSmallAccentedVowelsOnly) {
  EXPECT_EQ(accent_fold(u32("άέ ΐ ϋ")), u32("αε ι υ"));
  EXPECT_EQ(accent_fold(u32("ΆΈ")), u32("ΆΈ"));
  EXPECT_EQ(accent_fold(u32("ήίόύώΰϊ")), u32("ηιουωυι"));
  // Eleven is the four letters folded in the first row plus the seven in the third. A letter added
  // to the table needs a new count here and a row that exercises it.
  EXPECT_EQ(ACCENT_FOLD().size(), 11u);
}

// ---------------------------------------------------------------- label-gated rules

TEST(LabeledPattern, DefaultsAndEquality) {
  // Only the first three members are given, so the next two checks read the defaults. A rule that
  // needs its label in front of the value, or its value left without OCR normalising, has to say
  // so.
  const LabeledPattern p{FindingType::AFM, &NINE_DIGITS_RE(), {U"αφμ"}};
  EXPECT_FALSE(p.label_must_precede);
  EXPECT_TRUE(p.ocr_value_normalise);
  EXPECT_EQ(p, AFM_PATTERN());
  // This is a second object with the same pattern text at another address. p and q compare equal
  // although their value_re pointers differ, so equality looks at the pattern behind the pointer.
  const Regex separately_compiled("(?<!\\d)\\d{9}(?!\\d)");
  const LabeledPattern q{FindingType::AFM, &separately_compiled, {U"αφμ"}};
  EXPECT_EQ(p, q);
  LabeledPattern r = p;
  r.label_must_precede = true;
  EXPECT_NE(p, r);
  // Resetting r first leaves value_re as the sole difference in the last check. Otherwise the flag
  // changed above would already make the two unequal.
  r = p;
  r.value_re = &ELEVEN_DIGITS_RE();
  EXPECT_NE(p, r);
}

// Pins every field of each rule, so changing a keyword, a flag or a pattern in the rule table
// means changing the matching row here.
TEST(LabeledPattern, Rows) {
  struct Row {
    const char* name;
    const LabeledPattern& row;
    FindingType type;
    const Regex& value_re;
    std::vector<std::u32string> keywords;
    bool must_precede;
    bool ocr_normalise;
  };
  // ADDRESS, DIR_ADDRESS and RESIDENCE all report FindingType::ADDRESS, so the finding type alone
  // does not tell which rule fired. Some keywords are stems, such as "κάρτ", and others carry a
  // meaningful last character, as in "δατ " and "δατ:", so trimming them would change the rule.
  const Row rows[] = {
      {"COMPANY_CONTEXT", COMPANY_CONTEXT_PATTERN(), FindingType::COMPANY_NAME,
       COMPANY_CONTEXT_VALUE_RE(), COMPANY_CONTEXT_KEYWORDS(), true, false},
      {"AFM", AFM_PATTERN(), FindingType::AFM, NINE_DIGITS_RE(), {U"αφμ"}, false, true},
      {"AMKA", AMKA_PATTERN(), FindingType::AMKA, ELEVEN_DIGITS_RE(), {U"αμκα"}, false, true},
      {"POSTAL_CODE",
       POSTAL_CODE_PATTERN(),
       FindingType::POSTAL_CODE,
       FIVE_DIGITS_RE(),
       {U"τ.κ", U"τκ"},
       false,
       true},
      {"ADT", ADT_PATTERN(), FindingType::ADT, ADT_VALUE_RE(), {U"αδτ", U"δατ ", U"δατ:", U"ταυτότητ"}, true,
       true},
      {"CARD", CARD_PATTERN(), FindingType::CARD_NUMBER, CARD_VALUE_RE(), {U"κάρτ", U"card"},
       true, false},
      {"PASSPORT",
       PASSPORT_PATTERN(),
       FindingType::PASSPORT,
       PASSPORT_VALUE_RE(),
       {U"διαβατηρι", U"passport"},
       true,
       true},
      {"BIRTH_DATE",
       BIRTH_DATE_PATTERN(),
       FindingType::BIRTH_DATE,
       DATE_RE(),
       {U"γενν", U"dob", U"date of birth"},
       false,
       true},
      {"GAK_EAK", GAK_EAK_PATTERN(), FindingType::GAK_EAK, CASE_NUMBER_VALUE_RE(),
       GAK_EAK_LABEL_KEYWORDS(), true, false},
      {"ADDRESS",
       ADDRESS_PATTERN(),
       FindingType::ADDRESS,
       ADDRESS_VALUE_RE(),
       {U"οδός", U"οδού", U"οδό", U"επί της οδού"},
       true,
       false},
      {"DIR_ADDRESS",
       DIR_ADDRESS_PATTERN(),
       FindingType::ADDRESS,
       DIR_ADDRESS_VALUE_RE(),
       {U"διεύθυνσ"},
       true,
       false},
      {"RESIDENCE",
       RESIDENCE_PATTERN(),
       FindingType::ADDRESS,
       RESIDENCE_VALUE_RE(),
       {U"κατοίκου"},
       true,
       false},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.row.finding_type, r.type) << r.name;
    // Comparing addresses is stricter than the rule's own ==. A row with a privately compiled copy
    // of the same pattern would equal this one, yet it fails here.
    EXPECT_EQ(r.row.value_re, &r.value_re) << r.name;  // the shared compiled pattern itself
    // Vector equality depends on order, so moving a keyword fails just as removing one does.
    EXPECT_EQ(r.row.label_keywords, r.keywords) << r.name;
    EXPECT_EQ(r.row.label_must_precede, r.must_precede) << r.name;
    EXPECT_EQ(r.row.ocr_value_normalise, r.ocr_normalise) << r.name;
  }
  // Rows with a grammar of their own are told apart by identity.
  EXPECT_EQ(&POSTAL_CODE_PATTERN(), &POSTAL_CODE_PATTERN());
  // These two share a type, so code that treats one of them specially has to compare addresses,
  // which needs each accessor to return the same object on every call.
  EXPECT_NE(&ADDRESS_PATTERN(), &DIR_ADDRESS_PATTERN());
  // ASSERT guards the indexing below: with a shorter list, [7] or back() could read outside the
  // vector. The same holds for the size check of nine before [4].
  ASSERT_EQ(COMPANY_CONTEXT_KEYWORDS().size(), 22u);
  EXPECT_EQ(COMPANY_CONTEXT_KEYWORDS().front(), U"επιχείρησης");
  EXPECT_EQ(COMPANY_CONTEXT_KEYWORDS()[7], U"εκπρόσωπος της");
  EXPECT_EQ(COMPANY_CONTEXT_KEYWORDS().back(), U"κλινική");
  ASSERT_EQ(GAK_EAK_LABEL_KEYWORDS().size(), 9u);
  EXPECT_EQ(GAK_EAK_LABEL_KEYWORDS()[4], U"αρ κατ");
  EXPECT_EQ(GAK_EAK_LABEL_KEYWORDS().back(), U"αριθμός πινακίου");
}

TEST(LabeledMatch, DefaultsAndEquality) {
  // The second number is one past the last character: nine figures starting at 4 end at 13, and 13
  // - 4 = 9.
  const LabeledMatch m{U"123456789", 4, 13};
  EXPECT_FALSE(m.validation_status);
  EXPECT_FALSE(m.association_context);
  EXPECT_EQ(m, (LabeledMatch{U"123456789", 4, 13}));
  EXPECT_NE(m, (LabeledMatch{U"123456789", 4, 13, "afm_validation_failed"}));
  // The nullopt fills the validation status so that "weak_label" lands in the association context.
  // Each of the two unequal lines thus sets one optional member, showing that both take part in
  // equality.
  EXPECT_NE(m, (LabeledMatch{U"123456789", 4, 13, std::nullopt, "weak_label"}));
}

// ---------------------------------------------------------------- structured fields

TEST(StructuredFields, RegistryAndCardRows) {
  struct Case {
    const char* pattern_name;
    const Regex& (*pattern)();
    std::string text;
    // No value means that the pattern must not match at all, as opposed to matching with an empty
    // value.
    std::optional<std::string> value;
  };
  // The rows treat a field as whole lines. Blanks and a list number of one or two digits may come
  // before the label, so "1)" passes and "123)" fails, and only blanks may follow the value. The
  // value may stand on the line after its label but not two lines down. For the registry number 8
  // and 12 digits are accepted, while 7 and 21 are refused.
  const Case cases[] = {
      {P(STRUCTURED_REGISTRY_RE), "Αριθμός Μητρώου: 12345678", "12345678"},
      {P(STRUCTURED_REGISTRY_RE), "  3. Αριθμός Μητρώου 123456789012", "123456789012"},
      {P(STRUCTURED_REGISTRY_RE), "ΑΡΙΘΜΟΣ ΜΗΤΡΩΟΥ: 12345678", "12345678"},
      {P(STRUCTURED_REGISTRY_RE), "Αριθμοσ μητρωου:12345678", "12345678"},
      {P(STRUCTURED_REGISTRY_RE), "Στοιχεία\nΑρ.Μητρώου:\n 87654321\nεπόμενο", "87654321"},
      {P(STRUCTURED_REGISTRY_RE), "Αρ.Μητρώου:\n\n87654321", std::nullopt},   // two lines down
      {P(STRUCTURED_REGISTRY_RE), "Αριθμού Μητρώου: 1234567", std::nullopt},  // seven digits
      {P(STRUCTURED_REGISTRY_RE), "Αριθμός Μητρώου: 12345678 (παλαιός)", std::nullopt},
      {P(STRUCTURED_REGISTRY_RE), "x Αριθμός Μητρώου: 12345678", std::nullopt},
      {P(STRUCTURED_REGISTRY_RE), "Αριθμός Μητρώου: 12345678\r\nΌνομα: Μαρία", "12345678"},
      {P(STRUCTURED_REGISTRY_RE), "Αριθμός Μητρώου: 12345678 \t", "12345678"},
      // Lines end at LF only: a lone CR is no line end.
      {P(STRUCTURED_REGISTRY_RE), "Αριθμός Μητρώου: 12345678\rΌνομα", std::nullopt},
      {P(STRUCTURED_REGISTRY_RE), "Αριθμός Μητρώου 123456789012345678901", std::nullopt},
      {P(STRUCTURED_CARD_RE), "Κωδικός Αριθμός της κάρτας 12345678", "12345678"},
      {P(STRUCTURED_CARD_RE), "1) Αριθμός κάρτας: 12345678", "12345678"},
      {P(STRUCTURED_CARD_RE), "Αριθμος καρτας : 1234567890123456\r\n", "1234567890123456"},
      {P(STRUCTURED_CARD_RE), "123) Αριθμός κάρτας: 12345678", std::nullopt},
  };
  for (const Case& c : cases) {
    auto m = c.pattern().search(u32(c.text));
    if (!c.value) {
      EXPECT_FALSE(m.has_value()) << c.pattern_name << " on «" << c.text << "»";
      continue;
    }
    ASSERT_TRUE(m.has_value()) << c.pattern_name << " on «" << c.text << "»";
    // The value is read through the named group, since the match also spans the label. Renaming
    // that group in either pattern breaks this lookup.
    EXPECT_EQ(m->group_utf8("value"), *c.value) << c.pattern_name << " on «" << c.text << "»";
  }
}

// These pieces are pattern text meant for joining into larger expressions, so the test compiles
// each one itself. The label and the word get ^ and $ around them, which makes a partial match
// count as a failure.
TEST(StructuredFields, NameFieldPieces) {
  const Regex label("^" + NAME_FIELD_LABEL() + "$");
  for (const char* ok :
       {"Όνομα", "Ονομα (-τα)", "Επίθετο", "Επωνυμο", "Ονοματεπώνυμο", "Name", "First name",
        "Given names", "Surname", "Family\tname", "Last name", "Full name"}) {
    EXPECT_TRUE(label.search(u32(ok))) << ok;
  }
  EXPECT_FALSE(label.search(u32("ΟΝΟΜΑ")));  // case-sensitive as written
  const Regex word("^" + NAME_FIELD_WORD() + "$");
  // Both the straight and the curly apostrophe join two parts into one word, as does a hyphen.
  for (const char* ok : {"Μαρία", "O'Neil", "D’Angelo", "Jean-Luc", "Élodie", "Ϊάκωβος"}) {
    EXPECT_TRUE(word.search(u32(ok))) << ok;
  }
  // A word must open with a capital, a hyphen needs another part after it, and digits are refused.
  for (const char* bad : {"μαρία", "Jean-", "Ab1"}) EXPECT_FALSE(word.search(u32(bad))) << bad;
  // X stands in for a label. FIELD_START gets no ^ from the test and has to hold the line start
  // itself: without it, "123. X" would match from the 2 as "23. X".
  const Regex start(FIELD_START() + "X");
  EXPECT_TRUE(start.search(u32("  12. X")));
  EXPECT_FALSE(start.search(u32("123. X")));
}

}  // namespace
}  // namespace quorvel
