/*
 * Checks how money is read from page text, from the value of a single number up to the evidence
 * gathered from whole pages. Most tests run a table of cases through one function and name the
 * failing case in the message. Strings pass through u() into code points first, so the spans
 * expected here are half-open and count characters, not bytes. The early tests cover the parts
 * gather's results show again, such as amount values, folded labels, currency patterns, line
 * splitting and adjacency. The last group then checks gather's records for kind, span, strength,
 * semantic and order.
 */
#include "money/money_core.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "support/detector_support.h"

namespace quorvel::money {
namespace {

std::u32string u(const std::string& s) { return text::to_u32(s); }
std::string s8(std::u32string_view s) { return text::to_utf8(s); }

// Returns the whole text of each match from left to right, so an empty list means that the pattern
// found nothing.
std::vector<std::string> matches(const Regex& re, const std::string& text) {
  std::vector<std::string> out;
  for (const Match& m : re.finditer(u(text))) out.push_back(m.group_utf8());
  return out;
}

// "KIND start end strength semantic" per record.
std::vector<std::string> describe(const std::vector<Evidence>& evidence) {
  std::vector<std::string> out;
  for (const Evidence& e : evidence) {
    out.push_back(e.kind + " " + std::to_string(e.start) + " " + std::to_string(e.end) + " " +
                  e.strength + " " + e.semantic);
  }
  return out;
}

// Keeps the order in which gather returned the records, which lets tests check sequences and take
// the last one.
std::vector<Evidence> of_kind(const std::vector<Evidence>& evidence, const std::string& kind) {
  std::vector<Evidence> out;
  for (const Evidence& e : evidence) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

// Cuts each record's span out of the text. Comparing these strings checks start and end together
// and reads more easily than offsets.
std::vector<std::string> texts(const std::u32string& text, const std::vector<Evidence>& evidence) {
  std::vector<std::string> out;
  for (const Evidence& e : evidence) out.push_back(s8(text::slice(text, e.start, e.end)));
  return out;
}

// ---------------------------------------------------------------- amounts

TEST(MoneyAmountValue, ReadsEitherConventionAndRejectsContradictions) {
  // A lone point or comma followed by three digits groups thousands, so "0,123" is 123, while one
  // or two digits after it are decimals, so "1,5" is 1.5. With two kinds of separator the last one
  // marks the decimals. Groups that mix separators, three decimals after a grouped number, and
  // more than 12 whole digits give no value.
  struct Case {
    const char* text;
    const char* value;  // nullptr: none
  } cases[] = {
      {"1.234,56", "1234.56"},
      {"1,234.56", "1234.56"},
      {"1.234.567,89", "1234567.89"},
      {"1,234,567.89", "1234567.89"},
      {"1.234", "1234"},
      {"1,234", "1234"},
      {"1,5", "1.5"},
      {"1.50", "1.50"},
      {"10,00", "10.00"},
      {"123,45", "123.45"},
      {"000,00", "0.00"},
      {"1 234,56", "1234.56"},
      {"1 234.56", "1234.56"},
      {"1 234 567", "1234567"},
      {"1 234", "1234"},
      {"1\u00a0234,56", "1234.56"},
      {"0,123", "123"},
      {"007", "7"},
      {"0,5", "0.5"},
      {"123456789012", "123456789012"},
      {"999.999.999.999", "999999999999"},
      {"1 234.567,89", nullptr},
      {"1,23 4", nullptr},
      {"12 34", nullptr},
      {"1 23", nullptr},
      {"1234,567", nullptr},
      {"1,2345", nullptr},
      {"12.345,678", nullptr},
      {"1,234.567", nullptr},
      {"1.234.56", nullptr},
      {"1.2.3", nullptr},
      {"1234567890123", nullptr},
      {"1.000.000.000.000", nullptr},
      {"", nullptr},
      {"€100", nullptr},
      {"12,", nullptr},
      {"1..2", nullptr},
      {"1. 2", nullptr},
      {" 12", nullptr},
      {"١٢٣", nullptr},
  };
  for (const Case& c : cases) {
    const auto value = amount_value(u(c.text));
    if (c.value == nullptr) {
      // The message reads the value only when the check fails, which is when there is one to read.
      EXPECT_FALSE(value.has_value()) << c.text << " -> " << *value;
    } else {
      // This has to stop the test, because the next line dereferences the optional.
      ASSERT_TRUE(value.has_value()) << c.text;
      // The printed form keeps the decimals as written, so "1.50" does not shorten to "1.5", while
      // extra leading zeros go: "000,00" prints as "0.00".
      EXPECT_EQ(value->to_string(), c.value) << c.text;
    }
  }
}

TEST(MoneyAmountValue, DecimalsCompareByValueAndPrintAsWritten) {
  EXPECT_EQ(*amount_value(U"1,5"), *amount_value(U"1,50"));
  EXPECT_LT(*amount_value(U"1,49"), *amount_value(U"1,5"));
  // Values that compare equal must hash alike for hashed containers to work: 15 with one decimal
  // and 150 with two are both 1.5.
  EXPECT_EQ(std::hash<Decimal>{}(Decimal(15, 1)), std::hash<Decimal>{}(Decimal(150, 2)));
  // A sum takes the larger number of decimals: 1234 with none plus 0.05 with two prints two.
  EXPECT_EQ((Decimal(1234, 0) + Decimal(5, 2)).to_string(), "1234.05");
  // The digits are padded with zeros up to the decimal point, so 7 with two decimals does not
  // print as ".7".
  EXPECT_EQ(Decimal(7, 2).to_string(), "0.07");
}

TEST(MoneyFold, FoldsCaseFullyAndDropsMarks) {
  // The final sigma folds to the ordinary one, which is why label keys in these tests end in "σ"
  // where the written word ends in "ς".
  EXPECT_EQ(s8(fold(u("Κόστος εργασίας"))), "κοστοσ εργασιασ");
  EXPECT_EQ(s8(fold(u("ΕΥΡΏ"))), "ευρω");
  // Full case folding can lengthen the text, as "ß" becomes "ss", so an offset into folded text
  // need not fit the original.
  EXPECT_EQ(s8(fold(u("Straße 1.234,56 - ok!"))), "strasse 1.234,56 - ok!");
  // No compatibility normalisation, unlike the lexicon fold.
  EXPECT_EQ(s8(fold(u("ﬁ²"))), "fi²");
}

// ---------------------------------------------------------------- vocabulary

TEST(MoneyVocabulary, LabelTablesHoldEveryLabelOnce) {
  // These counts pin the tables' size: adding or removing a label means changing them here, and
  // the index counts below as well.
  EXPECT_EQ(STRONG_LABELS().size(), 67u);
  EXPECT_EQ(WEAK_LABELS().size(), 10u);
  // Table entries are stored folded, without accents and with "σ" at the end; an entry written as
  // it is printed would not be found by a folded key.
  EXPECT_TRUE(STRONG_LABELS().contains(u("τιμη μοναδασ")));
  EXPECT_TRUE(STRONG_LABELS().contains(u("κρατησεισ")));
  EXPECT_TRUE(STRONG_LABELS().contains(u("εισφορεσ εργοδοτη")));
  EXPECT_TRUE(WEAK_LABELS().contains(u("συνολο")));
  const auto& [strong, weak] = label_index();
  // "ΦΜΥ" and "Φ.Μ.Υ." are one label once its points are dropped.
  EXPECT_EQ(strong.size(), 66u);
  EXPECT_EQ(weak.size(), 10u);
  // A key in both sets would leave the strength of its label undecided.
  for (const auto& key : strong) EXPECT_FALSE(weak.contains(key)) << s8(key);
  // Two calls give the same object, so the index is not built anew on each call.
  EXPECT_EQ(&label_index(), &label_index());
}

TEST(MoneyVocabulary, PatternsMatchTheirExamples) {
  using V = std::vector<std::string>;
  EXPECT_EQ(matches(NUMBER(), "1.234,56 €"), V{"1.234,56"});
  EXPECT_EQ(matches(CURRENCY(), "1.234,56 €"), V{"€"});
  EXPECT_EQ(matches(CURRENCY(), "100EUR"), V{"EUR"});
  // The currency word has to end where the match ends: a longer word that merely starts with it is
  // no currency. Digits directly before it do no harm, as "100EUR" shows.
  EXPECT_EQ(matches(CURRENCY(), "ευρωπαϊκό"), V{});
  EXPECT_EQ(matches(CURRENCY(), "ΕΥΡΩ"), V{"ΕΥΡΩ"});
  EXPECT_EQ(matches(CURRENCY(), "Euros"), V{"Euros"});
  // What touches the digits decides: slashes, a leading hyphen, a trailing point after a grouped
  // number and a letter in front each rule the number out.
  for (const char* none : {"12/05/2024", "-5", "1.234.", "a2"}) {
    EXPECT_EQ(matches(NUMBER(), none), V{}) << none;
  }
  // The sign rules out just the digits it touches; those after the space are a number of their
  // own.
  EXPECT_EQ(matches(NUMBER(), "+30 210"), V{"210"});
  EXPECT_EQ(matches(NUMBER(), "5%"), V{"5"});
  // A space joins digits only as a thousands separator before groups of three, so these are two
  // numbers and the next case is one.
  EXPECT_EQ(matches(NUMBER(), "12 3456"), (V{"12", "3456"}));
  EXPECT_EQ(matches(NUMBER(), "1 234 567"), V{"1 234 567"});
  // The pattern accepts digits of other scripts, but amount_value gives no value for this same
  // text, so a match alone is not yet an amount.
  EXPECT_EQ(matches(NUMBER(), "١٢٣"), V{"١٢٣"});
  EXPECT_EQ(matches(SPACED_NUMBER(), "1 . 234 , 56"), V{"1 . 234 , 56"});
  EXPECT_EQ(matches(SPACED_NUMBER(), "12 34"), V{"12 34"});
  // Spaced letters, mixed Greek and Latin letters and a zero in place of a letter all match. So
  // does the correct "euro", which gather must still report once and as strong.
  for (const char* broken : {"E U R", "ευpο", "ευρ0", "eurο", "euro"}) {
    EXPECT_EQ(matches(BROKEN_CURRENCY(), broken), V{broken}) << broken;
  }
  // Underscores and digits end a word, although many regex word classes include them.
  EXPECT_EQ(matches(WORD(), "χίλια_ευρώ"), (V{"χίλια", "ευρώ"}));
  EXPECT_EQ(matches(WORD(), "abc123def"), (V{"abc", "def"}));
}

// ---------------------------------------------------------------- pages

TEST(MoneyTextPage, SplitsAtLineBoundariesAndCutsOnlyCrLf) {
  // CR and LF are cut from a line's span, while other line ends stay inside it: the form feed in
  // "a\fb" makes the first span 0 to 2. A CR LF pair is one break, so "a\r\r\n" holds "a" and then
  // an empty line at 2. A final line feed opens no further line.
  struct Case {
    std::u32string text;
    std::vector<Span> lines;
  } cases[] = {
      {U"", {}},
      {U"a\nb", {{0, 1}, {2, 3}}},
      {U"a\n", {{0, 1}}},
      {U"a\r\n\r\nb", {{0, 1}, {3, 3}, {5, 6}}},
      {U"a\fb", {{0, 2}, {2, 3}}},
      {U"a\rb\u2028c", {{0, 1}, {2, 4}, {4, 5}}},
      {U"a\r\r\n", {{0, 1}, {2, 2}}},
  };
  for (const Case& c : cases) {
    const Page page = text_page(c.text);
    std::vector<Span> lines;
    for (const Line& l : page.lines) {
      lines.push_back({l.start, l.end});
      // Plain text has no geometry, so its lines carry neither tokens nor a block.
      EXPECT_TRUE(l.tokens.empty());
      EXPECT_TRUE(l.block.empty());
    }
    EXPECT_EQ(lines, c.lines) << s8(c.text);
    EXPECT_EQ(page.number, 0);
    EXPECT_EQ(page.provenance, "text");
    EXPECT_EQ(page.text, c.text);
  }
  EXPECT_EQ(text_page(U"x", 4).number, 4);
}

TEST(MoneyEnvelope, TakesEachExtremeOnItsOwn) {
  EXPECT_EQ(envelope({{1, 2, 3, 4}}), (LineBox{1, 2, 3, 4}));
  // The left and right edges come from the first box, the top and bottom from the second, so no
  // single input box equals the result.
  EXPECT_EQ(envelope({{0, 5, 10, 6}, {2, 1, 4, 20}}), (LineBox{0, 1, 10, 20}));
  // No boxes means no extremes to return, so callers must make sure that there is at least one.
  EXPECT_THROW(envelope({}), ValueError);
}

// Builds a line whose single token covers it entirely, so the token's box is also the line's box.
Line token_line(std::ptrdiff_t start, std::ptrdiff_t end, LineBox box,
                std::vector<std::int64_t> block = {}) {
  return Line{start, end, {Token{start, end, box, std::nullopt}}, std::move(block)};
}

TEST(MoneyAdjacent, FollowsTokensBlocksAndBlankLines) {
  const Page plain = text_page(U"a\nb\n  \nc");
  // Without tokens the text decides. A blank second line breaks adjacency, but a blank first line
  // does not: "b" and the spaces are apart, the spaces and "c" are not.
  EXPECT_TRUE(adjacent(plain, plain.lines[0], plain.lines[1]));
  EXPECT_FALSE(adjacent(plain, plain.lines[1], plain.lines[2]));
  EXPECT_TRUE(adjacent(plain, plain.lines[2], plain.lines[3]));

  Page page;
  page.text = U"aaaa\nbbbb\ncccc";
  page.provenance = "native";
  // The first two rows are 10 high and 2 apart. The third has no tokens, and a line with a box is
  // not adjacent to one without, in either order.
  page.lines = {token_line(0, 4, {0, 0, 40, 10}), token_line(5, 9, {0, 12, 40, 22}),
                Line{10, 14, {}, {}}};
  EXPECT_TRUE(adjacent(page, page.lines[0], page.lines[1]));
  EXPECT_FALSE(adjacent(page, page.lines[1], page.lines[2]));
  EXPECT_FALSE(adjacent(page, page.lines[2], page.lines[1]));
  // Only the block changes here, so the close rows of the first check are now parted by it alone.
  page.lines[1].block = {1, 0};
  EXPECT_FALSE(adjacent(page, page.lines[0], page.lines[1]));
  // Replacing the whole line also clears its block, so the distance decides by itself: the gap is
  // now 30, three times the row height.
  page.lines[1] = token_line(5, 9, {0, 40, 40, 50});
  EXPECT_FALSE(adjacent(page, page.lines[0], page.lines[1]));
}

// ---------------------------------------------------------------- labels

TEST(MoneyLabel, FindsTheLabelThatBeginsALine) {
  // The end lies past the label, its separator and the space after it, where the amount can begin:
  // four letters, a colon and a space give 6. A bullet, a list number with a space, or a
  // three-digit code may come first; an ordinary word, a four-digit year or a number glued to the
  // label may not.
  struct Case {
    const char* line;
    std::optional<std::ptrdiff_t> end;
    const char* key;
    const char* strength;
  } cases[] = {
      {"Ποσό: 1.250,00 €", 6, "ποσο", "strong"}, {"• Ποσό: 1.250,00 €", 8, "ποσο", "strong"},
      {"Σύνολο", 6, "συνολο", "weak"},           {"Τιμή μονάδας: 5", 14, "τιμη μοναδασ", "strong"},
      {"1. Ποσό: 10", 9, "ποσο", "strong"},      {"1.Ποσό: 10", std::nullopt, "", ""},
      {"Το Ποσό: 10", std::nullopt, "", ""},     {"Πληρωμή = 30", 10, "πληρωμη", "strong"},
      {"Balance - 30", 10, "balance", "weak"},
      // The lines of a tax assessment.
      {"Εισόδημα από ακίνητα", 9, "εισοδημα", "strong"},
      {"Μείωση φόρου 777,00", 13, "μειωση φορου", "strong"},
      // After the line's code box, as printed and as OCR reads its rule.
      {"301 Ακαθάριστες αποδοχές από μισθωτή εργασία", 25, "ακαθαριστεσ αποδοχεσ", "strong"},
      {"309) Εισφορές εργαζομένου σε φορείς", 26, "εισφορεσ εργαζομενου", "strong"},
      {"317. Παρακρατηθείς φόρος μισθωτών", 25, "παρακρατηθεισ φοροσ", "strong"},
      {"Γ 309 Εισφορές εργαζομένου σε φορείς", 27, "εισφορεσ εργαζομενου", "strong"},
      {"Το 309 Εισφορές εργαζομένου", std::nullopt, "", ""},
      {"2024 Φόρος που αναλογεί", std::nullopt, "", ""},
      {"301Φόρος που αναλογεί", std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    const auto hit = label(u(c.line));
    // Rows without an end expect no label at all, and their key and strength are unused.
    if (!c.end) {
      EXPECT_FALSE(hit.has_value()) << c.line;
      continue;
    }
    ASSERT_TRUE(hit.has_value()) << c.line;
    EXPECT_EQ(hit->end, *c.end) << c.line;
    // The hit carries the normalised label, so the expected key goes through the same function
    // before the comparison.
    EXPECT_EQ(hit->label, normalize_label(u(c.key))) << c.line;
    EXPECT_EQ(hit->strength, c.strength) << c.line;
    // Asking again for the same line must give an equal hit.
    EXPECT_EQ(label(u(c.line)), hit) << c.line;
  }
}

TEST(MoneyConflict, MarksTypedFieldsThatAreNotMoney) {
  EXPECT_FALSE(conflict(u("123 456 789")));
  EXPECT_FALSE(conflict(u("Ποσό: 1.250,00 €")));
  // An identifier label marks the line when digits or nothing follow it, and a currency sign later
  // in the line does not lift the mark. Ordinary prose after the label does.
  EXPECT_TRUE(conflict(u("ΑΦΜ: 123456789")));
  EXPECT_TRUE(conflict(u("ΑΦΜ:")));
  EXPECT_TRUE(conflict(u("ΑΦΜ: 123 456 789 € 1")));
  EXPECT_FALSE(conflict(u("ΑΦΜ: ο αριθμός δεν δόθηκε ποτέ")));
  // The lexicon's own money fields open rows of money.
  for (const char* line : {"Νέο υπόλοιπο: 8.219,94 €", "Ποσό χρέωσης: 12,00", "Τελικό σύνολο 40,00"}) {
    EXPECT_FALSE(conflict(u(line))) << line;
  }
}

TEST(MoneyConflict, NoStrongOrIdentifierLabelOfTheLexiconIsAMoneyLabel) {
  const auto& [strong, weak] = label_index();
  // The qualified call reads the lexicon's own index; the unqualified one above reads the index of
  // the money labels. A key in both would let one line count as a money row and as another typed
  // field.
  for (const auto& [alias, record] : quorvel::label_index()) {
    EXPECT_FALSE(strong.contains(alias)) << s8(alias);
    EXPECT_FALSE(weak.contains(alias)) << s8(alias);
  }
  for (const auto& [alias, kinds] : anti_index()) {
    // Only identifier aliases must stay apart from the money labels; aliases of other kinds are
    // not checked here.
    if (!kinds.contains("IDENTIFIER")) continue;
    EXPECT_FALSE(strong.contains(alias)) << s8(alias);
    EXPECT_FALSE(weak.contains(alias)) << s8(alias);
  }
}

// ---------------------------------------------------------------- gather

// On an OCR page a lone "ε" that ends a line after figures is a weak
// marker (a "€" at a far tab stop as OCR reads it); elsewhere it is none.
TEST(MoneyGather, ALoneEpsilonAfterFiguresOnAnOcrLine) {
  struct Case {
    const char* line;
    const char* provenance;
    bool marker;
  } cases[] = {
      {"Καθαρό πληρωτέο 465,33 ε", "ocr", true},   {"Καθαρό πληρωτέο 465,33 ε", "native", false},
      {"Καθαρό πληρωτέο 465,33 ε 2", "ocr", false}, {"το ε του", "ocr", false},
      // Before figures with cents, the sign set ahead of the amount.
      {"Καθαρή αξία ε 532,70", "ocr", true},       {"Καθαρή αξία ε 1.532,70", "ocr", true},
      {"Καθαρή αξία ε 532,70", "native", false},    {"σελίδα ε 12", "ocr", false},
      {"τύπος ε 532,705", "ocr", false},            {"ΑΕ ε2 532,70", "ocr", false},
  };
  for (const Case& c : cases) {
    Page page = text_page(u(c.line));
    // text_page sets the provenance to "text", so it is replaced to show that the same line gives
    // a marker on an OCR page and none on a native one.
    page.provenance = c.provenance;
    const std::vector<Evidence> found = gather(page);
    // Kind, semantic and strength are tested together, so a currency marker of another sort on the
    // line would not count.
    const bool marker = std::any_of(found.begin(), found.end(), [](const Evidence& e) {
      return e.kind == "CURRENCY_MARKER" && e.semantic == "ocr_currency_shape" && e.strength == "weak";
    });
    EXPECT_EQ(marker, c.marker) << c.line << " " << c.provenance;
  }
}

TEST(MoneyGather, ReadsALabelledAmountAsThreeRecords) {
  // The label's span runs through the space after the colon, 0 to 6, so the amount starts right at
  // its end. The space at 14 belongs to no record. The semantic holds the folded label, the parsed
  // value or the currency.
  const Page page = text_page(u("Ποσό: 1.250,00 €"));
  EXPECT_EQ(describe(gather(page)), (std::vector<std::string>{
                                        "FINANCIAL_LABEL 0 6 strong ποσο",
                                        "AMOUNT_CANDIDATE 6 14 strong 1250.00",
                                        "CURRENCY_MARKER 15 16 strong €",
                                    }));
  EXPECT_TRUE(gather(text_page(U"")).empty());
}

TEST(MoneyGather, OrdersLabelNumberCurrencyOnALine) {
  const Page page = text_page(u("Αμοιβή: ευρώ 300"));
  const auto ev = gather(page);
  // Records of a line come by kind, not by position: the number at 13 precedes the currency word
  // at 8. The size is asserted first because the lines below index into the list.
  ASSERT_EQ(ev.size(), 3u);
  EXPECT_EQ(ev[0].kind, "FINANCIAL_LABEL");
  EXPECT_EQ(ev[1].kind, "AMOUNT_CANDIDATE");
  EXPECT_EQ(ev[2].kind, "CURRENCY_MARKER");
  EXPECT_EQ(ev[2].semantic, "ευρω");
}

TEST(MoneyGather, TellsCurrencyWordsFromBrokenShapes) {
  struct Case {
    const char* text;
    const char* strength;
    const char* semantic;
  } cases[] = {
      {"100 ευρώ", "strong", "ευρω"},
      {"100 ΕΥΡΩ", "strong", "ευρω"},
      {"100 EUR", "strong", "eur"},
      {"euro", "strong", "euro"},
      {"euros", "strong", "euros"},
      {"100 ε υ ρ ώ", "weak", "ocr_currency_shape"},
      {"100 ευρο", "weak", "ocr_currency_shape"},
      {"100 ευρ0", "weak", "ocr_currency_shape"},
      {"100 ευpω", "weak", "ocr_currency_shape"},
      {"E U R", "weak", "ocr_currency_shape"},
  };
  for (const Case& c : cases) {
    const auto markers = of_kind(gather(text_page(u(c.text))), "CURRENCY_MARKER");
    // One marker per text means that a correct word is not reported a second time as a broken
    // shape, even where both patterns match it.
    ASSERT_EQ(markers.size(), 1u) << c.text;
    EXPECT_EQ(markers[0].strength, c.strength) << c.text;
    EXPECT_EQ(markers[0].semantic, c.semantic) << c.text;
  }
}

TEST(MoneyGather, RepairsSpacedNumbersAndCents) {
  // Two digits after a space or a spaced comma are taken as cents. A single digit is not enough,
  // "12 34" is too short a figure, and "1 234,56" needs no repair. The repaired value drops
  // trailing zeros, so "1234 50" gives 1234.5, unlike a strong candidate, which keeps them.
  struct Case {
    const char* text;
    std::vector<std::string> weak;  // semantic of each weak candidate
  } cases[] = {
      {"1234 56", {"1234.56"}},
      {"1234 50", {"1234.5"}},
      {"1234 00", {"1234"}},
      {"1234 05", {"1234.05"}},
      {"1234 , 56", {"1234.56"}},
      {"1.234 56", {"1234.56"}},
      {"12 34", {}},
      {"1234 5", {}},
      {"1 234,56", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> weak;
    for (const Evidence& e : of_kind(gather(text_page(u(c.text))), "AMOUNT_CANDIDATE")) {
      if (e.strength == "weak") {
        weak.push_back(e.semantic);
        // The repair has to cover the whole text, the cents included, and not just the first
        // digits.
        EXPECT_EQ(e.start, 0) << c.text;
        EXPECT_EQ(e.end, static_cast<std::ptrdiff_t>(u(c.text).size())) << c.text;
      }
    }
    EXPECT_EQ(weak, c.weak) << c.text;
  }
  // The strong candidates of the separate digit runs stay beside the repair.
  EXPECT_EQ(texts(u("1234 , 56"), of_kind(gather(text_page(u("1234 , 56"))), "AMOUNT_CANDIDATE")),
            (std::vector<std::string>{"1234", "56", "1234 , 56"}));
}

TEST(MoneyGather, JoinsDecimalsSplitOverALineFeedOnly) {
  const std::u32string text = u("Σύνολο 1.234,\n56 €");
  const auto ev = of_kind(gather(text_page(text)), "AMOUNT_CANDIDATE");
  ASSERT_FALSE(ev.empty());
  // The joined amount comes after the candidates of the single lines. Its span, 7 to 16, includes
  // the line feed at 13.
  EXPECT_EQ(describe({ev.back()}),
            (std::vector<std::string>{"AMOUNT_CANDIDATE 7 16 weak 1234.56"}));
  // Another line break, three digits on the second line, a letter touching the figures or an empty
  // line between them each prevents the join.
  for (const char* none : {"1.234,\r56", "1.234,\f56", "12,\n567", "a1.234,\n56", "1.234,\n\n56"}) {
    for (const Evidence& e : gather(text_page(u(none)))) {
      EXPECT_FALSE(e.kind == "AMOUNT_CANDIDATE" && e.strength == "weak") << none;
    }
  }
  // Lines of two blocks are not adjacent.
  Page blocks;
  blocks.text = u("1.234,\n56");
  blocks.provenance = "ocr";
  // The rows are as close as the adjacent ones in the adjacency test, so the differing blocks
  // alone keep them apart. A join would add a second candidate.
  blocks.lines = {token_line(0, 6, {0, 0, 60, 10}, {1, 1}),
                  token_line(7, 9, {0, 12, 20, 22}, {2, 1})};
  EXPECT_TRUE(of_kind(gather(blocks), "AMOUNT_CANDIDATE").size() == 1u);
}

TEST(MoneyGather, FindsWrittenAmountsWithinALine) {
  // A hyphen or "και" ends a written amount, and the parts then stand alone. Words that form no
  // valid number, such as the same unit twice, give nothing at all rather than two amounts. Digits
  // are not drawn into a written amount.
  struct Case {
    const char* text;
    std::vector<std::string> written;
  } cases[] = {
      {"πέντε χιλιάδες ευρώ", {"πέντε χιλιάδες"}},
      {"πέντε-έξι", {"πέντε", "έξι"}},
      {"μια φορά", {"μια"}},
      {"μηδέν", {"μηδέν"}},
      {"χίλια και πεντακόσια", {"χίλια", "πεντακόσια"}},
      {"5 χιλιάδες", {"χιλιάδες"}},
      {"χιλιάδες χιλιάδες", {}},
      {"πέντε πέντε", {}},
  };
  for (const Case& c : cases) {
    const std::u32string text = u(c.text);
    EXPECT_EQ(texts(text, of_kind(gather(text_page(text)), "WRITTEN_AMOUNT")), c.written) << c.text;
  }
}

TEST(MoneyGather, JoinsWrittenAmountsOverTwoAndThreeRows) {
  const std::u32string two = u("δύο χιλιάδες\nπεντακόσια");
  // The amounts of the single rows stay beside the join, whose text keeps the line feed.
  EXPECT_EQ(texts(two, of_kind(gather(text_page(two)), "WRITTEN_AMOUNT")),
            (std::vector<std::string>{"δύο χιλιάδες", "πεντακόσια", "δύο χιλιάδες\nπεντακόσια"}));
  const std::u32string three = u("ένα εκατομμύριο\nδύο χιλιάδες\nπεντακόσια");
  // The single rows come first, then the joins by starting row: rows one and two, rows one to
  // three, then rows two and three.
  EXPECT_EQ(texts(three, of_kind(gather(text_page(three)), "WRITTEN_AMOUNT")),
            (std::vector<std::string>{
                "ένα εκατομμύριο", "δύο χιλιάδες", "πεντακόσια", "ένα εκατομμύριο\nδύο χιλιάδες",
                "ένα εκατομμύριο\nδύο χιλιάδες\nπεντακόσια", "δύο χιλιάδες\nπεντακόσια"}));
  // A comma ends the row's written amount: no join.
  const std::u32string comma = u("δύο χιλιάδες,\nπεντακόσια");
  EXPECT_EQ(of_kind(gather(text_page(comma)), "WRITTEN_AMOUNT").size(), 2u);
  // A second run on the first row is the next piece, and it is on the same row.
  const std::u32string same_row = u("δύο, τρία\nπέντε");
  EXPECT_EQ(texts(same_row, of_kind(gather(text_page(same_row)), "WRITTEN_AMOUNT")),
            (std::vector<std::string>{"δύο", "τρία", "πέντε"}));
}

}  // namespace
}  // namespace quorvel::money
