/*
 * Pins down what the address and postcode patterns accept, where their matches begin and end, and
 * what they refuse. Most tests walk a table of texts and expected results, with "" standing for no
 * match, and reduce the matches to strings through the helpers below. Texts are written in UTF-8
 * but matched as UTF-32, so offsets count characters and not bytes. The later tests cover the
 * functions that combine matches or tolerate OCR misreadings.
 */
#include "detector_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text.h"

namespace quorvel::context_fields {
namespace {

using text::to_utf8;
using text::u32;

// Collects the full text of each match, for tests where the extent of the match matters and not
// just a named group.
std::vector<std::u32string> whole(const Regex& re, std::u32string_view t) {
  std::vector<std::u32string> out;
  for (const Match& m : re.finditer(t)) out.push_back(m.group());
  return out;
}

// Collects only the "value" group, which leaves out the label or address that had to come before a
// postcode.
std::vector<std::u32string> values(const std::vector<Match>& ms) {
  std::vector<std::u32string> out;
  for (const Match& m : ms) out.push_back(m.group("value"));
  return out;
}

using Strings = std::vector<std::string>;

// Converts to UTF-8 so that a failed comparison prints as readable Greek.
Strings utf8(const std::vector<std::u32string>& v) {
  Strings out;
  for (const auto& s : v) out.push_back(to_utf8(s));
  return out;
}

// ---------------------------------------------------------------- ADDRESS_RE

TEST(AddressRe, MatchesInsideText) {
  struct Case {
    const char* address;  // the expected whole match
  };
  // The rows vary the prefix form, line breaks between the parts, number suffixes and the town or
  // postcode tail. Each has to be matched whole, so a pattern that stops before ", 10679 Αθήνα"
  // fails here.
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
  };
  for (const Case& c : cases) {
    const std::u32string addr = u32(c.address);
    // The lead-in is ten characters long, which gives the start of 10 below. For "οδός Σταδίου 5",
    // 14 characters, the match must end at 24, before the full stop.
    const std::u32string t = u32("Κατοικία: ") + addr + u32(". Τέλος");
    auto ms = ADDRESS_RE().finditer(t);
    // ASSERT ends the test here, because the next lines index ms[0].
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
  // Two kinds of rows are mixed: texts that must give nothing, and texts where the address is
  // found but what follows stays outside it, such as ", ΤΚ 10564" or a lone comma.
  const Case cases[] = {
      {"Σταδίου 5", ""},                          // no prefix
      {"Λ. Ακαδημίας 12/3", ""},                  // "/" after the number
      {"Λ. Ακαδημίας 12345", ""},                 // five digits
      {"Λ. Ακαδημίας 12ab", ""},
      {"Οδ. 28ης Οκτωβρίου 5", ""},               // name begins with an ordinal
      {"Οδός σταδίου 5", ""},                     // lower-case name
      {"Οδός Α Β Γ Δ Ε 5", ""},                   // five parts
      {"ΑΟδός Σταδίου 5", ""},                    // prefix inside a word
      {"Οδός Σταδίου 5, ΤΚ 10564", "Οδός Σταδίου 5"},
      {"Οδός Σταδίου 5 Αθήνα", "Οδός Σταδίου 5"},  // a town after plain spaces is no tail
      {"Οδός Σταδίου 5,", "Οδός Σταδίου 5"},
      {"Οδός\n\nΣταδίου 5", ""},                  // two line breaks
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

// ---------------------------------------------------------------- postcodes

TEST(AddressContextRe, PostcodeAfterACompleteAddress) {
  struct Case {
    const char* text;
    const char* value;  // "" for none
  };
  // The value keeps its printed spacing, so "105 64" is expected with the space. Several refusals
  // change one thing in an accepted row: the label in capitals, a sixth digit, a first digit of 9,
  // or ΤΚ between the comma and the postcode. In "12, 10562" a number alone does not count as an
  // address.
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
      // Exactly one match is required, so a second postcode found in the same text would fail too.
      ASSERT_EQ(got.size(), 1u) << c.text;
      EXPECT_EQ(to_utf8(got[0]), c.value) << c.text;
    }
  }
}

TEST(PostalLabelRe, LabelledPostcodes) {
  struct Case {
    const char* text;
    const char* value;
  };
  // Dots, spaces and a colon in the label are optional, and "ΤΚ10679" shows that no gap is needed
  // before the digits. The label must start a word, as "ΑΤΚ" is refused, and the digits must stand
  // alone, as "106790" is refused.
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
  const std::u32string t =
      u32("Διεύθυνση: Σταδίου 5, 10564 και Τ.Κ. 11528, Οδός Αθηνάς 3 - 10551");
  // The results come in text order although they stem from two patterns: 10564 and 10551 follow an
  // address, and 11528 between them follows a label.
  EXPECT_EQ(utf8(values(postal_matches(t))), (Strings{"10564", "11528", "10551"}));
  // With false as the second argument only the labelled postcode remains, so the two address-based
  // ones drop out.
  EXPECT_EQ(utf8(values(postal_matches(t, false))), (Strings{"11528"}));
  EXPECT_TRUE(postal_matches(U"").empty());
  // Offsets index the text.
  auto ms = postal_matches(t);
  // Cutting the text at the group's own offsets must give the group back, which shows that merged
  // matches still refer to the full text and not to a piece of it.
  for (const Match& m : ms) {
    EXPECT_EQ(t.substr(m.start("value"), m.end("value") - m.start("value")), m.group("value"));
  }
}

TEST(PostalFieldMatches, ExactAndOcrTolerated) {
  struct Case {
    const char* text;
    int plain;  // -1 none, 0 flag false
    int ocr;    // -1 none, 0 flag false, 1 flag true
  };
  // The first two rows match exactly and keep the flag false even with tolerance on; the next
  // three match only with tolerance and then carry true. The last two are refused in both modes,
  // so tolerance does not extend to every label.
  const Case cases[] = {
      {"Αθήνα, οδός Σταδίου 10, Τ.Κ. 10564", 0, 0},
      {"Αθήνα, Οδού Σταδίου 10, ΤΚ 10564", 0, 0},
      {"Αθήνα, οδοο Σταδίου 10, ΤΚ 10564", -1, 1},
      {"Αθήνα, οδυς Σταδίου 10, T.K. 10564", -1, 1},
      {"Αθήνα, Οδός Σταδίου 10, Τ.Χ. 10564", -1, 1},
      {"Αθήνα, Οδός Σταδίου 10, TK 10564", -1, -1},
      {"Αθήνα, οδός Σταδίου 10, ΤΚ: 10564", -1, -1},  // no colon in the label
  };
  for (const Case& c : cases) {
    const std::u32string t = u32(c.text);
    // Each text runs in both modes, so a row also shows what switching tolerance on changes.
    // "οδοο" gives nothing without it and one flagged match with it.
    for (bool ocr : {false, true}) {
      auto got = postal_field_matches(t, ocr);
      const int want = ocr ? c.ocr : c.plain;
      if (want < 0) {
        EXPECT_TRUE(got.empty()) << c.text << " ocr=" << ocr;
        // Nothing was found, so the checks on got[0] are skipped and the loop goes on to the next
        // mode.
        continue;
      }
      ASSERT_EQ(got.size(), 1u) << c.text << " ocr=" << ocr;
      // The "value" group spans the entire text from the town to the last digit, while "postcode"
      // holds just the five digits.
      EXPECT_EQ(got[0].first.group("value"), t) << c.text;
      // The flag is true only where the table says 1, so an exact match wrongly reported as
      // tolerated fails here.
      EXPECT_EQ(got[0].second, want == 1) << c.text;
      EXPECT_EQ(to_utf8(got[0].first.group("postcode")), "10564");
    }
  }
}

}  // namespace
}  // namespace quorvel::context_fields
