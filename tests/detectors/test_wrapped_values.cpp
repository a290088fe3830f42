#include "detectors/wrapped_values.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/text.h"

namespace quorvel {
namespace {

using Found = std::vector<std::pair<FindingType, std::u32string>>;

Found found(std::u32string_view text, bool ibans = true, bool phones = true) {
  Found out;
  for (const WrappedValue& v : values_across_line_breaks(text, ibans, phones)) {
    EXPECT_EQ(text.substr(v.start, v.end - v.start), v.text) << text::to_utf8(text);
    out.emplace_back(v.type, v.text);
  }
  return out;
}

TEST(ValuesAcrossLineBreaks, JoinedWhereTheChecksumOrThePatternHolds) {
  struct Case {
    std::u32string text;
    Found expected;
  };
  const Case cases[] = {
      // An IBAN broken after any of its groups, no label before it.
      {U"στον λογαριασμό GR82 0264\n1775 7023 0393 8332 452.",
       {{FindingType::IBAN, U"GR82 0264\n1775 7023 0393 8332 452"}}},
      {U"λογαριασμό GR82\n0264 1775 7023 0393 8332 452 της",
       {{FindingType::IBAN, U"GR82\n0264 1775 7023 0393 8332 452"}}},
      {U"με IBAN GR03 0110 2450 0000 2459\n6318 227 χωρίς",
       {{FindingType::IBAN, U"GR03 0110 2450 0000 2459\n6318 227"}}},
      // A landline broken after its area code, a mobile after its first
      // group, the Greek prefix in its two spellings.
      {U"στο τηλέφωνο 210\n4127795, από", {{FindingType::PHONE, U"210\n4127795"}}},
      {U"κινητό 0030 6944\n123 456 από", {{FindingType::PHONE, U"0030 6944\n123 456"}}},
      {U"τηλ. +30\n2101234567", {{FindingType::PHONE, U"+30\n2101234567"}}},
      {U"τηλ. 210 123\n4567", {{FindingType::PHONE, U"210 123\n4567"}}},
      // A whole IBAN on the first line is none of them; the phone that
      // crosses the break is.
      {U"IBAN GR82 0264 1775 7023 0393 8332 452 ή τηλ. 210\n4127795 και",
       {{FindingType::PHONE, U"210\n4127795"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(found(c.text), c.expected) << text::to_utf8(c.text);
}

TEST(ValuesAcrossLineBreaks, NumbersWhoseJoinDoesNotCheckOutStayApart) {
  const std::u32string cases[] = {
      // The checksum fails over the join (the next line's first group is
      // another number).
      U"λογαριασμό GR82 0264\n1775 7023 0393 8332 453.",
      U"λογαριασμό GR82 0264 1775\n2025 7023 0393 8332 452",
      // No phone layout across the break.
      U"με αριθμό 2108\n4471/2025 της υπηρεσίας",
      U"ποσό 21041\n27795 ευρώ",
      U"τηλ. 210\n41277951",
      U"τηλ. 210-\n4127795",
      // A whole value on one line, whatever the next line begins with.
      U"τηλ. 210 4127795\n12 Μαΐου",
      U"GR82 0264 1775 7023 0393 8332 452\n12 ευρώ",
      U"XY05 12345678901\n55 ευρώ",
      // No line break at all, or the value on the second line alone.
      U"τηλ. 210 4127795 και GR82 0264 1775 7023 0393 8332 452",
      U"Σημείωση\nτηλ. 210 4127795",
  };
  for (const std::u32string& t : cases) EXPECT_EQ(found(t), Found{}) << text::to_utf8(t);
}

TEST(ValuesAcrossLineBreaks, InOrderOfStartEachKindBehindItsSwitch) {
  const std::u32string t = U"GR82 0264\n1775 7023 0393 8332 452 τηλ. 210\n4127795";
  EXPECT_EQ(found(t), (Found{{FindingType::IBAN, U"GR82 0264\n1775 7023 0393 8332 452"},
                             {FindingType::PHONE, U"210\n4127795"}}));
  EXPECT_EQ(found(t, true, false),
            (Found{{FindingType::IBAN, U"GR82 0264\n1775 7023 0393 8332 452"}}));
  EXPECT_EQ(found(t, false, true), (Found{{FindingType::PHONE, U"210\n4127795"}}));
  EXPECT_EQ(found(t, false, false), Found{});
}

Found found_greek(std::u32string_view text) {
  WrappedKinds kinds;
  kinds.postcodes = true;
  kinds.addresses = true;
  kinds.dates = true;
  Found out;
  for (const WrappedValue& v : values_across_line_breaks(text, kinds)) {
    EXPECT_EQ(text.substr(v.start, v.end - v.start), v.text) << text::to_utf8(text);
    EXPECT_LE(v.match_start, v.start);
    EXPECT_GE(v.match_end, v.end);
    EXPECT_NE(text.substr(v.match_start, v.match_end - v.match_start).find(U'\n'),
              std::u32string::npos);
    out.emplace_back(v.type, v.text);
  }
  return out;
}

TEST(ValuesAcrossLineBreaks, PostcodesSenderBlocksAndDates) {
  struct Case {
    std::u32string text;
    Found expected;
  };
  const Case cases[] = {
      // The label ends the line, or the break cuts the digits.
      {U"οδός Ερμού 25, Τ.Κ.\n117 43 Αθήνα", {{FindingType::POSTAL_CODE, U"117 43"}}},
      {U"οδός Ερμού 25, Τ.Κ. 117\n43, με Α.Δ.Τ.", {{FindingType::POSTAL_CODE, U"117\n43"}}},
      // After a street, its number and a comma, the break before the
      // postcode or between its groups; not where more figures follow.
      {U"στη Λεωφ. Δημοκρατίας 58, 713\n06 Ηράκλειο, ζητώ",
       {{FindingType::POSTAL_CODE, U"713\n06"}}},
      {U"Διεύθυνση: Σταδίου 5, 105\n64 Αθήνα", {{FindingType::POSTAL_CODE, U"105\n64"}}},
      {U"Διεύθυνση: Σταδίου 5, 105\n640 Αθήνα", {}},
      // A sender block: the street and number, then the postcode and town.
      {U"ΑΛΦΑ Ο.Ε. Σόλωνος 44\n106 79 Αθήνα",
       {{FindingType::ADDRESS, U"Σόλωνος 44"}, {FindingType::POSTAL_CODE, U"106 79"}}},
      // A cell that wraps after the postcode, the town alone under it, or
      // between the postcode's groups.
      {U"Κυδωνίας 147, 731 35\nΧανιά",
       {{FindingType::ADDRESS, U"Κυδωνίας 147"}, {FindingType::POSTAL_CODE, U"731 35"}}},
      {U"Κυδωνίας 147, 731 35\nΧανιά 14/11/2025", {}},
      {U"Νικηφόρου Φωκά 41, 731\n35 Χανιά",
       {{FindingType::ADDRESS, U"Νικηφόρου Φωκά 41"}, {FindingType::POSTAL_CODE, U"731\n35"}}},
      // A street label that ends the line, its street and number opening
      // the next; a street name alone there is no address.
      {U"κάτοικος Πειραιά, οδός\nΚαραΐσκου 17, ειδοποιεί τη μισθώτρια",
       {{FindingType::ADDRESS, U"Καραΐσκου 17"}}},
      {U"στο γραφείο της οδού\nΑϊδινίου 12 ή στο τηλέφωνο",
       {{FindingType::ADDRESS, U"Αϊδινίου 12"}}},
      {U"μένει στην οδό\nΠανεπιστημίου και εργάζεται", {}},
      // A prefixed street whose house number opens the next line: the
      // whole address, prefix included.
      {U"της οδού Αγίας Φιλοθέης\n17, Τ.Κ. 105 56 Αθήνα",
       {{FindingType::ADDRESS, U"οδού Αγίας Φιλοθέης\n17"}}},
      {U"επί της Λεωφ. Κηφισίας\n120, 151 25 Μαρούσι",
       {{FindingType::ADDRESS, U"Λεωφ. Κηφισίας\n120, 151 25 Μαρούσι"}}},
      {U"στη γωνία των οδών Θεμιστοκλέους\nκαι Σόλωνος 12", {}},
      // A road's kind and prefix before the break open the address.
      {U"κάτοικος Εθνική Οδός\nΑθηνών-Λαμίας 45, 145 64 Κηφισιά",
       {{FindingType::ADDRESS, U"Εθνική Οδός\nΑθηνών-Λαμίας 45, 145 64 Κηφισιά"},
        {FindingType::ADDRESS, U"Αθηνών-Λαμίας 45"}}},
      // A date whose year opens the next line.
      {U"υπογράφηκε στις 15 Μαρτίου\n2025 στην Αθήνα", {{FindingType::DATE, U"15 Μαρτίου\n2025"}}},
      // On one line they are the line searches'; no town, no sender block;
      // amounts and phone numbers are no postcode.
      {U"Τ.Κ. 117 43\nΑθήνα", {}},
      {U"Σόλωνος 44, 106 79 Αθήνα\nΤηλ. 210 3829104", {}},
      {U"Σόλωνος 44\n106 79", {}},
      {U"Ποσότητα 4\n93.797,45 €", {}},
      {U"Τηλ. 210\n38291 Αθήνα", {}},
      {U"Τ.Κ.\n96679 Αθήνα", {}},
      // A street and number opening the line under an address label that
      // ends the line above; none under another label.
      {U"Διεύθυνση κατοικίας:\nΕρμού 45", {{FindingType::ADDRESS, U"Ερμού 45"}}},
      {U"Διεύθυνση:\nΑγίου Δημητρίου 18", {{FindingType::ADDRESS, U"Αγίου Δημητρίου 18"}}},
      {U"Ημερομηνία:\nΕρμού 45", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(found_greek(c.text), c.expected) << text::to_utf8(c.text);
}

// An e-mail that the break cuts after one of its hyphens, in its local part
// or its domain, as OCR lines give it (brackets and a comma around it); only
// behind its switch, and never a dash alone or an e-mail on one line.
TEST(ValuesAcrossLineBreaks, EmailsCutAfterAHyphen) {
  struct Case {
    std::u32string text;
    Found expected;
  };
  const Case cases[] = {
      {U"τηλέφωνο 697 118 4025 (evangelia.ntokou-\nkaramanli@mailbox-larisas.gr), διαμένει",
       {{FindingType::EMAIL, U"evangelia.ntokou-\nkaramanli@mailbox-larisas.gr"}}},
      {U"εξοφλεί: dimitris.k@mail.achaia-\nonline.gr, με",
       {{FindingType::EMAIL, U"dimitris.k@mail.achaia-\nonline.gr"}}},
      {U"στο maria@mailbox-\nlarisas.gr", {{FindingType::EMAIL, U"maria@mailbox-\nlarisas.gr"}}},
      {U"Επικοινωνία -\ninfo@example.gr", {}},
      {U"info@example.gr -\nτηλ. 210 4127795", {}},
      {U"γράψτε στο info@example-mail.gr\nή καλέστε", {}},
  };
  WrappedKinds kinds;
  kinds.emails = true;
  for (const Case& c : cases) {
    Found out;
    for (const WrappedValue& v : values_across_line_breaks(c.text, kinds)) {
      EXPECT_EQ(c.text.substr(v.start, v.end - v.start), v.text);
      EXPECT_EQ(v.match_start, v.start);
      EXPECT_EQ(v.match_end, v.end);
      out.emplace_back(v.type, v.text);
    }
    EXPECT_EQ(out, c.expected) << text::to_utf8(c.text);
  }
  EXPECT_EQ(found(cases[0].text), Found{});
}

// An identity card's series ends the line after the card's initials or its
// name, its figures open the next: the number is listed whole, its match
// from the label; a value on one line, a series of three letters or figures
// of another count, a series and figures after no label are not.
TEST(ValuesAcrossLineBreaks, IdentityCardsWhoseFiguresOpenTheNextLine) {
  struct Case {
    std::u32string text;
    Found expected;
    std::u32string label = U"Α";  // where the match begins
  };
  const Case cases[] = {
      {U"κάτοχο του Α.Δ.Τ. ΑΚ\n904371, με Α.Φ.Μ.", {{FindingType::ADT, U"ΑΚ 904371"}}},
      {U"κάτοχο του Α.Δ.Τ.ΑΚ\n904371, με", {{FindingType::ADT, U"ΑΚ 904371"}}},
      {U"με ΑΔΤ: Χ \n 204117 και", {{FindingType::ADT, U"Χ 204117"}}},
      {U"με Δ.Α.Τ. ΑΒ\n193746 και", {{FindingType::ADT, U"ΑΒ 193746"}}, U"Δ"},
      // The card by its name, in any case, the word for its number between.
      {U"με αριθμό δελτίου ταυτότητας ΑΚ\n528063, ΑΦΜ", {{FindingType::ADT, U"ΑΚ 528063"}},
       U"ταυτ"},
      {U"κάτοχος της ΤΑΥΤΟΤΗΤΑΣ: Ρ\n117302", {{FindingType::ADT, U"Ρ 117302"}}, U"ΤΑΥΤ"},
      {U"δελτίο ταυτότητας με αριθμό ΑΗ\n471925 και", {{FindingType::ADT, U"ΑΗ 471925"}},
       U"ταυτ"},
      {U"Ταυτότητα αρ. Φ\n204117", {{FindingType::ADT, U"Φ 204117"}}, U"Ταυτ"},
      {U"κάτοχο του Α.Δ.Τ. ΑΚ 904371\nκαι", {}},
      {U"του Α.Δ.Τ. ΑΚΒ\n904371", {}},
      {U"του Α.Δ.Τ. ΑΚ\n9043711", {}},
      {U"του Α.Δ.Τ.\nΑΚ 904371", {}},
      {U"ΜΑΔΤ ΑΚ\n904371", {}},
      // No label: a plate's letters over the figures of a sum, the card's
      // name with another word before the series.
      {U"με αριθμό κυκλοφορίας ΗΡ\n481733 ευρώ", {}},
      {U"τιμή ΑΚ\n528063", {}},
      {U"ταυτότητας του ΑΚ\n528063", {}},
  };
  WrappedKinds kinds;
  kinds.identity_cards = true;
  for (const Case& c : cases) {
    Found out;
    for (const WrappedValue& v : values_across_line_breaks(c.text, kinds)) {
      const std::size_t series = v.text.find(U' ');
      EXPECT_EQ(c.text.substr(v.start, series), v.text.substr(0, series));
      EXPECT_EQ(c.text.substr(v.end - 6, 6), v.text.substr(v.text.size() - 6));
      EXPECT_EQ(v.match_start, c.text.find(c.label));
      EXPECT_EQ(v.match_end, v.end);
      out.emplace_back(v.type, v.text);
    }
    EXPECT_EQ(out, c.expected) << text::to_utf8(c.text);
  }
  EXPECT_EQ(found(cases[0].text), Found{});
}

// Names come from the caller's reader: only those whose span runs across
// a break are kept, as the reader gives them, in order of start with the
// other kinds; a span outside the text is no name.
TEST(ValuesAcrossLineBreaks, NamesOfTheReaderThatRunAcrossTheBreak) {
  const std::u32string t = U"Ελένη Μακρή και ο Νίκος\nΠαππάς, τηλ. 210\n4127795";
  const std::size_t nikos = t.find(U"Νίκος");
  const std::size_t pappas_end = t.find(U"Παππάς") + 6;
  std::vector<std::u32string> read;
  WrappedKinds kinds;
  kinds.phones = true;
  kinds.names = [&](std::u32string_view text) {
    read.emplace_back(text);
    return std::vector<WrappedName>{{U"Ελένη Μακρή", 0, 11},
                                    {U"Νίκος Παππάς", nikos, pappas_end},
                                    {U"Παππάς", pappas_end - 6, pappas_end},
                                    {U"outside", 3, t.size() + 4}};
  };
  Found out;
  for (const WrappedValue& v : values_across_line_breaks(t, kinds)) {
    out.emplace_back(v.type, v.text);
    if (v.type == FindingType::NAME) {
      EXPECT_EQ(v.start, nikos);
      EXPECT_EQ(v.end, pappas_end);
      EXPECT_EQ(v.match_start, v.start);
      EXPECT_EQ(v.match_end, v.end);
    }
  }
  EXPECT_EQ(read, std::vector<std::u32string>{t});
  EXPECT_EQ(out, (Found{{FindingType::NAME, U"Νίκος Παππάς"}, {FindingType::PHONE, U"210\n4127795"}}));
  // No reader, no names.
  kinds.names = nullptr;
  EXPECT_EQ(values_across_line_breaks(t, kinds).size(), 1u);
}

// A name wholly on the second line is kept where the reader says the line
// above proves it, and only there; on the first line it never is.
TEST(ValuesAcrossLineBreaks, NamesBelowTheBreakThatTheLineAboveProves) {
  const std::u32string t = U"από τον Λεωνίδα Σαρρή του\nΠαύλου, ΑΦΜ 954848022";
  const std::size_t below = t.find(U"Παύλου");
  WrappedKinds kinds;
  kinds.names = [&](std::u32string_view) {
    return std::vector<WrappedName>{{U"Λεωνίδα Σαρρή", 8, 21, true},
                                    {U"Παύλου", below, below + 6, true},
                                    {U"Σαρρή", 16, 21, false}};
  };
  Found out;
  for (const WrappedValue& v : values_across_line_breaks(t, kinds)) {
    out.emplace_back(v.type, v.text);
    EXPECT_EQ(v.start, below);
    EXPECT_EQ(v.end, below + 6);
    // Matched from the introducer that ends the line above.
    EXPECT_EQ(v.match_start, t.find(U"του\n"));
    EXPECT_EQ(v.match_end, below + 6);
  }
  EXPECT_EQ(out, (Found{{FindingType::NAME, U"Παύλου"}}));
  kinds.names = [&](std::u32string_view) {
    return std::vector<WrappedName>{{U"Παύλου", below, below + 6, false}};
  };
  EXPECT_TRUE(values_across_line_breaks(t, kinds).empty());
}

}  // namespace
}  // namespace quorvel
