#include "detectors/detector_iban.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/text.h"

namespace quorvel {
namespace {

using text::u32;

// Valid values (the check digits computed with MOD 97-10).
const std::u32string GR = U"GR1601101250000000012300695";  // 27 characters
const std::u32string DE = U"DE89370400440532013000";
const std::u32string MAX34 = U"XY41123456789012345678901234567890";  // 34 characters
const std::u32string MIN15 = U"XY0512345678901";                     // 15 characters

struct Expect {
  std::u32string value;  // the span's text, empty for "no span"
  std::size_t start;
};

// Wraps `body` in `prefix` and `suffix` and checks the single span.
void expect_one(const std::u32string& prefix, const std::u32string& body,
                const std::u32string& suffix) {
  const std::u32string t = prefix + body + suffix;
  auto spans = iban_spans(t);
  ASSERT_EQ(spans.size(), 1u) << text::to_utf8(t);
  EXPECT_EQ(spans[0].text, body) << text::to_utf8(t);
  EXPECT_EQ(spans[0].start, prefix.size());
  EXPECT_EQ(spans[0].end, prefix.size() + body.size());
  EXPECT_EQ(t.substr(spans[0].start, spans[0].end - spans[0].start), spans[0].text);
}

void expect_none(const std::u32string& t) {
  EXPECT_TRUE(iban_spans(t).empty()) << text::to_utf8(t);
}

TEST(IbanSpans, FoundWithTheirSeparatorsAndOffsets) {
  const std::u32string bodies[] = {
      GR,
      U"GR16 0110 1250 0000 0001 2300 695",
      U"gr16 0110 1250 0000 0001 2300 695",  // lower case: checked upper, reported as written
      U"GR16-0110-1250-0000-0001-2300-695",
      U"GR16.0110.1250.0000.0001.2300.695",
      U"GR16\t0110\u00a01250 0000 0001 2300 695",
      U"GR16 0110    1250 0000 0001 2300 695",  // four separators in a row
      U"GR16 0110 1250\n0000 0001 2300 695",    // one line break
      U"GR16 0110 1250\r\n0000 0001 2300 695",  // CR LF: two separators, one break
      U"G R 1 6 0110 1250 0000 0001 2300 695",  // spread first four characters
      DE,
      U"DE89 3704 0044 0532 0130 00",
      MAX34,
      MIN15,
  };
  for (const auto& body : bodies) {
    expect_one(U"", body, U"");
    expect_one(u32("IBAN: "), body, U". Ευχαριστούμε");
    expect_one(U"(", body, U")");
  }
}

TEST(IbanSpans, RejectedValues) {
  expect_none(U"");
  expect_none(U"no account here 12 34");
  expect_none(U"GR1601101250000000012300696");            // one digit changed
  expect_none(U"GR16 0110     1250 0000 0001 2300 695");  // five separators
  expect_none(U"GR16 0110\n1250\n0000 0001 2300 695");    // two line breaks
  expect_none(U"GR\n1601101250000000012300695");          // break among first four
  expect_none(GR + u32("α"));                             // runs into a Greek letter
  expect_none(GR + U"A");                                 // runs into a Latin letter
  expect_none(U"IBAN" + GR);                              // preceded by a letter
  expect_none(U"1" + GR);
  expect_none(U"_" + GR);
  expect_none(u32("Λ") + GR);
  expect_none(U"GR550110125000000001230069A");  // Greek, 27 characters ending in a letter
  expect_none(U"GR560110125000000001230069");   // Greek, 26 characters
  expect_none(
      U"XY41123456789012345678901234567890"
      U"5");  // 35 characters in a row
  expect_none(u32("GR16 0110 1250 0000 0001 2300 695") + u32("Ω"));
}

TEST(IbanSpans, LengthAndGreekRules) {
  // A Greek value followed by a space and more digits keeps its 27 characters.
  expect_one(U"", GR, U" 1234");
  // A 34-character value followed by a separator and more characters is
  // reported: the reading stops at the 35th.
  expect_one(U"", MAX34, U" 12");
  expect_one(U"", MAX34, U"-AB");
}

TEST(IbanSpans, ReadingStopsAtTheWindow) {
  // Four separators between every character: the 34-character value would
  // span 166 characters, past the 120 the scan reads from its start.
  std::u32string spread;
  for (std::size_t i = 0; i < MAX34.size(); ++i) {
    if (i > 0) spread += U"    ";
    spread.push_back(MAX34[i]);
  }
  ASSERT_GT(spread.size(), IBAN_WINDOW);
  for (const IbanSpan& s : iban_spans(spread)) EXPECT_NE(s.text, spread);
  // Spread over 119 characters it is still read whole.
  std::u32string within;
  for (std::size_t i = 0; i < MAX34.size(); ++i) {
    if (i > 0) within += i < 27 ? U"   " : U" ";
    within.push_back(MAX34[i]);
  }
  ASSERT_LE(within.size(), IBAN_WINDOW);
  expect_one(U"", within, U"");
}

TEST(IbanSpans, SeveralValuesInOrder) {
  const std::u32string t = GR + U", " + DE + u32(" και ") + U"gr16 0110 1250 0000 0001 2300 695";
  auto spans = iban_spans(t);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, GR);
  EXPECT_EQ(spans[1].text, DE);
  EXPECT_EQ(spans[1].start, GR.size() + 2);
  EXPECT_EQ(spans[2].text, U"gr16 0110 1250 0000 0001 2300 695");
  for (const auto& s : spans) EXPECT_EQ(t.substr(s.start, s.end - s.start), s.text);
}

TEST(IbanSpans, LongestPassingValueInTheWindowWins) {
  // XY05 12345678901 passes alone; the reading runs on over the space into
  // "55", and XY0512345678901 55 passes too, so the longer value replaces it.
  const std::u32string t = U"XY05 12345678901 55";
  auto spans = iban_spans(t);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, t);
  // With a digit pair that fails, the shorter value stands.
  auto shorter = iban_spans(U"XY05 12345678901 56");
  ASSERT_EQ(shorter.size(), 1u);
  EXPECT_EQ(shorter[0].text, U"XY05 12345678901");
}

TEST(IbanSpans, ChecksumHelper) {
  EXPECT_TRUE(iban_checksum_ok(GR));
  EXPECT_TRUE(iban_checksum_ok(DE));
  EXPECT_FALSE(iban_checksum_ok(U"GR1701101250000000012300695"));
  EXPECT_FALSE(iban_checksum_ok(U"GR1"));
}

// A Greek IBAN whose cell's text runs straight into the next cell's.
TEST(IbanSpansBeforeLetters, AGreekValueEndsWhereTheNextCellsLettersBegin) {
  struct Case {
    std::u32string text;
    std::u32string value;  // empty: no span
    std::size_t start = 0;
  };
  const Case cases[] = {
      {GR + u32("Αμαλιάδα"), GR, 0},
      {u32("14 ") + GR + u32("Πάτρα 2.356,54"), GR, 3},
      {GR + U"Patra", GR, 0},  // a town in Latin letters
      {u32("GR16 0110 1250 0000 0001 2300 695Πύργος"), u32("GR16 0110 1250 0000 0001 2300 695"), 0},
      {U"gr1601101250000000012300695" + u32("Αίγιο"), U"gr1601101250000000012300695", 0},
      // Still no IBAN: a digit after the 27 characters, a changed digit, a
      // letter before it, another country's value (its body may hold
      // letters, so where it ends is not known), 26 characters.
      {GR + u32("5Πάτρα"), U""},
      {U"GR1601101250000000012300696" + u32("Πάτρα"), U""},
      {u32("Λ") + GR + u32("Πάτρα"), U""},
      {DE + u32("Μόναχο"), U""},
      {U"GR560110125000000001230069" + u32("Πάτρα"), U""},
  };
  for (const Case& c : cases) {
    const std::vector<IbanSpan> spans = iban_spans_before_letters(c.text);
    if (c.value.empty()) {
      EXPECT_TRUE(spans.empty()) << text::to_utf8(c.text);
      continue;
    }
    ASSERT_EQ(spans.size(), 1u) << text::to_utf8(c.text);
    EXPECT_EQ(spans[0].text, c.value);
    EXPECT_EQ(spans[0].start, c.start);
    EXPECT_EQ(spans[0].end, c.start + c.value.size());
    // The plain scan still takes no value that runs into a word.
    EXPECT_TRUE(iban_spans(c.text).empty()) << text::to_utf8(c.text);
  }
  // Values the plain scan takes are taken alike.
  const std::u32string t = GR + U", " + DE + u32(" και ") + GR + u32("Πάτρα");
  const std::vector<IbanSpan> spans = iban_spans_before_letters(t);
  ASSERT_EQ(spans.size(), 3u);
  EXPECT_EQ(spans[0].text, GR);
  EXPECT_EQ(spans[1].text, DE);
  EXPECT_EQ(spans[2].text, GR);
  EXPECT_EQ(iban_spans(t).size(), 2u);
}

// A bill's payment code (a creditor reference: "RF", two check figures and
// the reference) passes an IBAN's check, but RF is no country: no span, in
// either case, grouped or not; an IBAN beside it is still one.
TEST(IbanSpans, APaymentCodeIsNoIban) {
  const std::u32string code = U"RF18539007547034";
  ASSERT_TRUE(iban_checksum_ok(code));  // the look the scan must refuse
  const std::u32string codes[] = {code, U"RF18 5390 0754 7034", U"rf18 5390 0754 7034",
                                  u32("Κωδικός πληρωμής RF18 5390 0754 7034 · Λήξη")};
  for (const std::u32string& t : codes) {
    EXPECT_TRUE(iban_spans(t).empty()) << text::to_utf8(t);
    EXPECT_TRUE(iban_spans_before_letters(t).empty()) << text::to_utf8(t);
  }
  expect_one(u32("RF18 5390 0754 7034 · IBAN "), GR, u32(" Πάτρα"));
  expect_one(u32("Κωδικός RF18539007547034, IBAN "), DE, U"");
}

// A 0 that OCR reads as a letter where the IBAN must hold a digit.
TEST(IbanOcrDigits, ZerosReadAsLettersWhereADigitBelongs) {
  struct Case {
    std::u32string read;
    std::u32string repaired;
  };
  const Case cases[] = {
      // A check digit read as a Latin O.
      {U"με IBAN GRO3 0110 2450 0000 2459 6318 227", U"με IBAN GR03 0110 2450 0000 2459 6318 227"},
      // A Greek IBAN's body, Latin and Greek omicrons, over one line break.
      {U"GR16 O11o 1250\n0000 0001 23\u039f0 695", U"GR16 0110 1250\n0000 0001 2300 695"},
      // Another country: the check digits only, its body may hold letters.
      {U"DEo9 37O4", U"DE09 37O4"},
      // Nothing after a word character, nor past a second line break.
      {U"\u0391GRO3 0110", U"\u0391GRO3 0110"},
      {U"GR16\n0110\nO110", U"GR16\n0110\nO110"},
      // A Greek omicron in a Greek word is no IBAN's digit.
      {U"οδός Ομήρου 10", U"οδός Ομήρου 10"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iban_ocr_digits(c.read), c.repaired) << text::to_utf8(c.read);
  }
}

// Other look-alikes of digits in a Greek IBAN's body: read as the digits
// that the checksum accepts, one way only, or left as read.
TEST(IbanOcrDigits, LookAlikesOfAGreekIbanAreReadAsTheDigitsItsChecksumTakes) {
  struct Case {
    std::u32string read;
    std::u32string repaired;
  };
  const Case cases[] = {
      // A check digit 9 read as a Y, the value broken over a line.
      {U"στον GRY7 0260 2130\n0009 1234 5678 905 χωρίς", U"στον GR97 0260 2130\n0009 1234 5678 905 χωρίς"},
      // A 1 read as a Latin I beside a 0 read as O, and a 1 read as a Greek iota.
      {U"GR16 0110 125O 0000 000I 2300 695", U"GR16 0110 1250 0000 0001 2300 695"},
      {U"GR16 0110 1250 0000 000\u0399 2300 695", U"GR16 0110 1250 0000 0001 2300 695"},
      // Two look-alikes, a 1 as "l" and a 7 as "T".
      {U"GR82 0l40 1280 0000 0000 T182 643", U"GR82 0140 1280 0000 0000 7182 643"},
      // A Y whose readings 7 and 9 both fail the checksum stays a Y.
      {U"GRY8 0260 2130 0009 1234 5678 905", U"GRY8 0260 2130 0009 1234 5678 905"},
      // Three look-alikes are too many for an IBAN read.
      {U"GR82 0l40 l280 0000 0000 7l82 643", U"GR82 0l40 l280 0000 0000 7l82 643"},
      // A 27th character that runs on into more figures ends no Greek IBAN.
      {U"GRY7 0260 2130 0009 1234 5678 9051", U"GRY7 0260 2130 0009 1234 5678 9051"},
      // Another country's body may hold letters: only its zeros are read.
      {U"DEY9 3704 0044 0532 0130 00", U"DEY9 3704 0044 0532 0130 00"},
      // The country code read as look-alikes ("6Β" with a Greek beta, "GB"):
      // "GR" where the checksum then passes, with the body's own look-alikes.
      {U"Πειραιώς 6Β89 0172 4630 0054 6305 2718 915 · Εθνική",
       U"Πειραιώς GR89 0172 4630 0054 6305 2718 915 · Εθνική"},
      {U"6B89 O172 4630 0054 6305 2718 915", U"GR89 0172 4630 0054 6305 2718 915"},
      {U"GB89 0172 4630 0054 6305 27I8 915", U"GR89 0172 4630 0054 6305 2718 915"},
      // In a round geometric face the G read as a 9 and the R as a slash.
      {U"IBAN πίστωσης 9/53 0174 5728 0759 5284 2167 137",
       U"IBAN πίστωσης GR53 0174 5728 0759 5284 2167 137"},
      {U"9R53 0174 5728 0759 5284 2167 137", U"GR53 0174 5728 0759 5284 2167 137"},
      // A date's day and month before figures is no country code: the
      // checksum fails, or a figure stands before the slash.
      {U"9/12 0174 5728 0759 5284 2167 137", U"9/12 0174 5728 0759 5284 2167 137"},
      {U"29/53 0174 5728 0759 5284 2167 137", U"29/53 0174 5728 0759 5284 2167 137"},
      // "GR" read as figures ("68") is left as read unless asked for.
      {U"6834 0170 8796 7950 2643 0609 074", U"6834 0170 8796 7950 2643 0609 074"},
      // Left as read where it fails, is no Greek IBAN or follows a letter.
      {U"6Β89 0172 4630 0054 6305 2718 916", U"6Β89 0172 4630 0054 6305 2718 916"},
      {U"6Β89 0172 4630", U"6Β89 0172 4630"},
      {U"A6Β89 0172 4630 0054 6305 2718 915", U"A6Β89 0172 4630 0054 6305 2718 915"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(iban_ocr_digits(c.read), c.repaired) << text::to_utf8(c.read);
  }
  const auto found = iban_spans(iban_ocr_digits(U"στον GRY7 0260 2130\n0009 1234 5678 905 χωρίς"));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, U"GR97 0260 2130\n0009 1234 5678 905");
}

// Asked for, "GR" read as figures beside a cell's rule ("68", "G8") is
// "GR" where the checksum then passes.
TEST(IbanOcrDigits, ACountryCodeReadAsFigures) {
  const struct {
    std::u32string read;
    std::u32string repaired;
  } cases[] = {
      {U"6834 0170 8796 7950 2643 0609 074", U"GR34 0170 8796 7950 2643 0609 074"},
      {U"G834 0170 8796 7950 2643 0609 074", U"GR34 0170 8796 7950 2643 0609 074"},
      {U"6834 0170 8796 7950 2643 0609 075", U"6834 0170 8796 7950 2643 0609 075"},
      {U"6834 0170 8796 7950 2643", U"6834 0170 8796 7950 2643"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(iban_ocr_digits(c.read, true), c.repaired) << text::to_utf8(c.read);
  }
}

TEST(IbanOcrDigits, TheChecksumStillDecides) {
  const auto found = iban_spans(iban_ocr_digits(U"IBAN GRO3 0110 2450 0000 2459 6318 227."));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, U"GR03 0110 2450 0000 2459 6318 227");
  EXPECT_EQ(found[0].start, 5u);
  // Read as 0, the check digits 04 fail: no value.
  EXPECT_TRUE(iban_spans(iban_ocr_digits(U"IBAN GRO4 0110 2450 0000 2459 6318 227")).empty());
  // The text as read holds no IBAN.
  EXPECT_TRUE(iban_spans(U"IBAN GRO3 0110 2450 0000 2459 6318 227").empty());
}

TEST(GreekIbanOfReadings, ReadingsThatDifferByACharacterAgreeOnOneIban) {
  // The page read "GR" as "6Β" and a 9 as a 3; a second reading has the 9
  // but a 1 for the check digit 9: one choice passes the checksum.
  EXPECT_EQ(greek_iban_of_readings({U"6Β9101101380000138234016670",
                                    U"GRI101101380000138294016670"}),
            std::optional<std::u32string>(U"GR9101101380000138294016670"));
  // Look-alikes and zeros count as the digits they stand for.
  EXPECT_EQ(greek_iban_of_readings({U"GRBB02625867752473995O48500"}),
            std::optional<std::u32string>(U"GR8802625867752473995048500"));
}

TEST(GreekIbanOfReadings, NoIbanWhereTheReadingsDoNotDecideOne) {
  using Readings = std::vector<std::u32string>;
  const Readings cases[] = {
      {},
      // No reading opens with the country.
      {U"6Β9101101380000138234016670"},
      // A reading of another length.
      {U"GR910110138000013829401667", U"GR9101101380000138294016670"},
      // The readings' choices hold no IBAN.
      {U"GR1101101380000138234016670"},
      // A place with no digit in any reading.
      {U"GR91011013800001382940166#0"},
      // Too many choices: the checksum would pass by chance.
      {U"GR9101101380000138294016670", U"GR1212121212121212121212121",
       U"GR3434343434343434343434343"},
  };
  for (const Readings& r : cases) {
    EXPECT_EQ(greek_iban_of_readings(r), std::nullopt) << (r.empty() ? "" : text::to_utf8(r[0]));
  }
}

}  // namespace
// The readings of one table cell, with the cell's rules and the next cell's
// letters read into them, and the last figure that the cell's edge cuts.
TEST(GreekIbanOfCellReadings, TheCellsReadingsDecideOneIban) {
  struct Case {
    std::vector<std::u32string> readings;
    std::u32string iban;
  };
  const Case cases[] = {
      // The left rule read as a letter and the country as "0Β": the second
      // reading holds the value whole.
      {{u32("Ι0Β320177573508561998264085ξ"), u32("[GR3201775735085619982640854"),
        u32("|GR3201775735085619982640858")},
       U"GR3201775735085619982640858"},
      // The right rule read as a 1 after the 27th character.
      {{u32("GR92014683579577838925682041")}, U"GR9201468357957783892568204"},
      // The country read "68" after a bracket, "ΘΒ" with a zero as "Ο".
      {{u32("(681601423650744920688961541")}, U"GR1601423650744920688961541"},
      {{u32("ΘΒ49Ο1112170288233361315403")}, U"GR4901112170288233361315403"},
      // The next cell's town against the last figure.
      {{u32("GR8802611951875781227019331Νάουσα")}, U"GR8802611951875781227019331"},
      // The last figure cut by the cell's edge: read as a sign or a letter,
      // or not at all; the readings agree on the 24 before it, and one digit
      // passes the checksum.
      {{u32("|GR640171214188920093395062E"), u32("|GR640171214188920093395062¢")},
       U"GR6401712141889200933950628"},
      {{u32("GRO401119046600975442062134"), u32("GR040111904660097544206213"),
        u32("GR0401119046600975442062 13 |")},
       U"GR0401119046600975442062136"},
      // A figure read as the one letter it looks like among the 24 of one
      // reading ("GRB0..." for "GR80..."), the page's own reading a figure
      // too many and the next cell's letters against it.
      {{u32("Ι6Β8Ο00115686456930922752169έλιτόχωρο"),
        u32("GRB00115686456930922752169¢ATOXWpo"), u32("GR800115686456930922752169¢MTOXWpo")},
       U"GR8001156864569309227521696"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(greek_iban_of_cell_readings(c.readings), std::optional<std::u32string>(c.iban))
        << text::to_utf8(c.readings.front());
  }
}

TEST(GreekIbanOfCellReadings, NoIbanWhereTheReadingsDoNotDecideOne) {
  using Readings = std::vector<std::u32string>;
  const Readings cases[] = {
      {},
      // A cut last figure in one reading only.
      {u32("|GR640171214188920093395062E")},
      // Readings that disagree on the figures before it.
      {u32("|GR640171214188920093395062E"), u32("|GR640171214188920093395063¢")},
      // Two readings of two different values.
      {GR, U"GR9201468357957783892568204"},
      // The next cell's first letter is no figure of the value: the "A"
      // after 23 figures in both readings reads no 24th (as a 4, a last
      // figure 6 would pass the checksum).
      {u32("GR64017121418892009339500 Aθήνα"), u32("GR64017121418892009339500Aθήνα")},
      // The country too far into the reading, no country, a failed checksum.
      {U"12345" + GR},
      {U"0001101250000000012300695"},
      {U"GR1601101250000000012300696"},
  };
  for (const Readings& r : cases) {
    EXPECT_EQ(greek_iban_of_cell_readings(r), std::nullopt)
        << (r.empty() ? "" : text::to_utf8(r[0]));
  }
}

}  // namespace quorvel
