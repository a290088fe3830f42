#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "money/money_core.h"
#include "money/money_scope.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::MoneySheet;

std::u32string u(const std::string& s) { return text::to_u32(s); }

using Found = fixtures::FoundAmount;

std::vector<Found> found(const Page& page) { return fixtures::found_amounts(page, resolve(page)); }

bool has_kind(const Resolution& r, const std::string& kind) {
  return std::any_of(r.evidence.begin(), r.evidence.end(),
                     [&](const Evidence& e) { return e.kind == kind; });
}

TEST(MoneyResolve, TextPagesTable) {
  struct Case {
    const char* text;
    std::vector<Found> found;
  } cases[] = {
      {"1.234,56 €", {{"1.234,56 €", "HIGH"}}},
      {"€ 1.234,56", {{"€ 1.234,56", "HIGH"}}},
      {"Ενοίκιο: 1.234,56 ευρώ", {{"1.234,56 ευρώ", "HIGH"}}},
      {"ΠΟΣΟ 1.234,56 ΕΥΡΩ", {{"1.234,56 ΕΥΡΩ", "HIGH"}}},
      {"100 EUR", {{"100 EUR", "HIGH"}}},
      {"100EUR", {}},
      {"Σύνολο: 1.234,56", {{"1.234,56", "REVIEW"}}},
      {"1.234,56", {}},
      {"(1.250,00) €", {{"(1.250,00) €", "HIGH"}}},
      {"-150,00 €", {}},
      {"−150,00 €", {{"150,00 €", "HIGH"}}},
      {"1234 56 €", {{"1234 56 €", "REVIEW"}}},
      {"1.234,\n56 €", {{"1.234,\n56 €", "REVIEW"}}},
      {"100 ευρ0", {{"100 ευρ0", "REVIEW"}}},
      {"€ 25 %", {}},
      {"Τηλ. 210 123 45 120 €", {}},
      {"Μίσθωμα: 450 μηνιαίως", {{"450", "HIGH"}}},
      {"Εμβαδόν 120 m2 με 5 €", {{"5 €", "HIGH"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(found(text_page(u(c.text))), c.found) << c.text;
  }
}

// A line break between figures and a currency marker is white space, but a
// row's number or count of one or two bare digits takes no marker across
// the break or a column's gap (a tab): the marker of a list's currency
// column, its amounts painted on the copy.
TEST(MoneyResolve, ACurrencyAcrossALineBreak) {
  struct Case {
    const char* text;
    std::vector<Found> found;
  } cases[] = {
      {"1.234,56\n€", {{"1.234,56\n€", "HIGH"}}},
      {"Καταβάλλεται το ποσό των 350\nEUR", {{"350\nEUR", "HIGH"}}},
      {"€\n1.234,56", {{"€\n1.234,56", "HIGH"}}},
      {"Ποσό EUR\n3 ΦΩΤΙΟΥ ΝΙΚΟΛΑΟΣ", {}},
      {"ΚΑΡΑΛΗ ΣΟΦΙΑ 10\nEUR", {}},
      {"9\tΚΑΡΑΛΗ ΣΟΦΙΑ\n12\tEUR", {}},
      {"10 EUR", {{"10 EUR", "HIGH"}}},
      {"EUR 3", {{"EUR 3", "HIGH"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(found(text_page(u(c.text))), c.found) << c.text;
  }
}

// Running text puts a comma or a full stop right after an amount's figures
// when the currency stands before them; a comma or a dot that goes on into
// figures or letters still belongs to the number.
TEST(MoneyResolve, SentencePunctuationAfterTheFiguresEndsTheAmount) {
  struct Case {
    const char* text;
    std::vector<Found> found;
  } cases[] = {
      {"καταβάλλει εγγύηση € 1.900,00, και για την ασφάλεια", {{"€ 1.900,00", "HIGH"}}},
      {"Το ενοίκιο ορίζεται σε € 650,00.", {{"€ 650,00", "HIGH"}}},
      {"Ποσό: 1.250,00; ", {{"1.250,00", "HIGH"}}},
      {"€ 1.900,00,5", {}},
      {"€ 1.900,5a", {}},
      {"ΑΦΜ 067184325, ΔΟΥ Βόλου", {}},
      {"από 01.02.2026, έως", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(found(text_page(u(c.text))), c.found) << c.text;
  }
}

// On a line OCR read, a "€" read as a lone "ε" after figures is a weak
// marker: the amount is for review, unless a money label opens the line
// before figures with cents, when the two agree.
TEST(MoneyResolve, AnEpsilonAfterCentsOnALabelledOcrLine) {
  struct Case {
    const char* text;
    std::vector<Found> found;
  } cases[] = {
      {"Υπόλοιπο προς πληρωμή 1.922,12 ε", {{"1.922,12 ε", "HIGH"}}},
      {"Υπόλοιπο 1.922,12 ε", {{"1.922,12 ε", "HIGH"}}},
      {"Υπόλοιπο 1.922 ε", {{"1.922 ε", "REVIEW"}}},
      {"Κωδικός 12,50 ε", {{"12,50 ε", "REVIEW"}}},
      {"1.922,12 ε", {{"1.922,12 ε", "REVIEW"}}},
  };
  for (const Case& c : cases) {
    Page page = text_page(u(c.text));
    page.provenance = "ocr";
    EXPECT_EQ(found(page), c.found) << c.text;
  }
  // On a page's own text a lone "ε" is no marker.
  EXPECT_EQ(found(text_page(u("Υπόλοιπο 1.922,12 ε"))), std::vector<Found>{});
}

// In running text OCR read, a "€" read as a lone "ε" or "e" after figures
// with cents is the amount's marker when the sentence around it, over line
// breaks, holds a money word; a sentence without one, figures without
// cents, a letter glued after the epsilon or a page's own text leave it none.
TEST(MoneyResolve, AnEpsilonAfterCentsInASentenceOfMoney) {
  struct Case {
    const char* text;
    const char* provenance;
    std::vector<Found> found;
  } cases[] = {
      {"της μίσθωσης κατέβαλα εγγύηση 960,00 ε.", "ocr", {{"960,00 ε", "HIGH"}}},
      {"κατέβαλα εγγύηση 960,00 ε", "ocr", {{"960,00 ε", "HIGH"}}},
      {"Το ποσό των 1.250,50 e, που", "ocr", {{"1.250,50 e", "HIGH"}}},
      {"Το μηνιαίο µίσθωµα\nορίζεται σε 480,00 ε και", "ocr", {{"480,00 ε", "HIGH"}}},
      {"με 480,00 ε καταβλήθηκε\nστον λογαριασμό.", "output", {{"480,00 ε", "HIGH"}}},
      {"Η αίτηση αρ. 12,50 ε.", "ocr", {}},
      {"Καταβλήθηκε η εγγύηση. Ο τύπος 12,50 ε.", "ocr", {}},
      {"κατέβαλα εγγύηση 960 ε.", "ocr", {}},
      {"κατέβαλα εγγύηση 960,00 εκ.", "ocr", {}},
      {"κατέβαλα εγγύηση 960,00 ε.", "native", {}},
  };
  for (const Case& c : cases) {
    Page page = text_page(u(c.text));
    page.provenance = c.provenance;
    EXPECT_EQ(found(page), c.found) << c.text << " " << c.provenance;
  }
}

// On a line OCR read, a "€" set before the figures and read as an epsilon
// glued to them ("Ε1.900,00") is the amount's marker; a letter glued to
// figures without cents, or a word's last letter, is none.
TEST(MoneyResolve, AnEpsilonGluedBeforeTheFiguresOnAnOcrLine) {
  struct Case {
    const char* text;
    std::vector<Found> found;
  } cases[] = {
      {"καταβάλλει εγγύηση Ε1.900,00, και για", {{"Ε1.900,00", "HIGH"}}},
      {"Μίσθωμα ε650,00 πλέον", {{"ε650,00", "HIGH"}}},
      {"έντυπο Ε1 2024", {}},
      {"έντυπο Ε9.", {}},
      {"ΑΕ1.900,00", {}},
  };
  for (const Case& c : cases) {
    Page page = text_page(u(c.text));
    page.provenance = "ocr";
    EXPECT_EQ(found(page), c.found) << c.text;
  }
  EXPECT_EQ(found(text_page(u("εγγύηση Ε1.900,00, και"))), std::vector<Found>{});
}

// A subtotal on a shaded row as OCR reads it: the "€" before the figures
// read as an epsilon glued to them with the decimal comma lost
// ("ε1.14000"), and the row's rule read as underscores glued before the
// sign ("_€ 3.960,00"). A letter or a figure glued before the sign, or
// figures that are no thousands' groups with their cents, make no amount.
TEST(MoneyResolve, ASubtotalOnAShadedRowAsOcrReadsIt) {
  struct Case {
    const char* text;
    std::vector<Found> found;
  } cases[] = {
      {"Σύνολο μισθωτή ε1.14000", {{"ε1.14000", "HIGH"}}},
      {"Σύνολο Ε12.34567 ", {{"Ε12.34567", "HIGH"}}},
      {"Σύνολο €1.14000[", {{"€1.14000", "HIGH"}}},
      {"ΓΕΝΙΚΟ ΣΥΝΟΛΟ _€ 3.960,00}", {{"€ 3.960,00", "HIGH"}}},
      {"ΓΕΝΙΚΟ ΣΥΝΟΛΟ __€3.960,00,", {{"€3.960,00", "HIGH"}}},
      {"Σύνολο _ε650,00", {{"ε650,00", "HIGH"}}},
      {"ΓΕΝΙΚΟ ΣΥΝΟΛΟ Α_€ 3.960,00", {}},
      {"ΑΕ1.14000", {}},
      {"Ε1.140000", {}},
      {"Ε114000", {}},
  };
  for (const Case& c : cases) {
    Page page = text_page(u(c.text));
    page.provenance = "ocr";
    EXPECT_EQ(found(page), c.found) << c.text;
  }
}

TEST(MoneyResolve, EvidenceOfAResolution) {
  const Page page = text_page(u("Ποσό: 1.250,00 €"));
  const auto result = resolve(page);
  ASSERT_EQ(result.size(), 1u);
  const Resolution& r = result[0];
  ASSERT_GE(r.evidence.size(), 4u);
  EXPECT_EQ(r.evidence.front().kind, "AMOUNT_CANDIDATE");
  EXPECT_EQ(r.evidence.back(), (Evidence{"LAYOUT", 6, 16, "strong", "text", {}}));
  EXPECT_TRUE(has_kind(r, "GRAMMAR_VALID"));
  EXPECT_TRUE(has_kind(r, "CURRENCY_MARKER"));
  EXPECT_TRUE(r.boxes.empty());

  // A spaced number is repaired: REVIEW, even with a strong label and currency.
  const auto repaired = resolve(text_page(u("Ποσό: 1234 56 €")));
  ASSERT_EQ(repaired.size(), 1u);
  EXPECT_EQ(repaired[0].confidence, "REVIEW");
  EXPECT_TRUE(has_kind(repaired[0], "GRAMMAR_REPAIRED"));

  // One marker serves one amount.
  EXPECT_EQ(found(text_page(u("10 € 20"))), (std::vector<Found>{{"10 €", "HIGH"}}));
}

TEST(MoneyResolve, TokenPagesTearAtFourHeights) {
  // "1.250" and "€" tokens 10 high: a gap of 40 holds, 41 tears; 48 with
  // heights 10 and 12. A torn "€" (at a farther tab stop) still supports
  // the figures, which keep their own span and box.
  struct Case {
    double gap;
    double second_height;
    bool joined;
  } cases[] = {{40, 10, true}, {41, 10, false}, {48, 12, true}, {48.5, 12, false}};
  for (const Case& c : cases) {
    Page page;
    page.text = U"1.250 €";
    page.provenance = "native";
    page.lines = {Line{0,
                       7,
                       {Token{0, 5, LineBox{10, 100, 50, 110}, {}},
                        Token{6, 7, LineBox{50 + c.gap, 100, 60 + c.gap, 100 + c.second_height}, {}}},
                       {}}};
    const auto result = resolve(page);
    ASSERT_EQ(result.size(), 1u) << c.gap;
    EXPECT_EQ(result[0].confidence, "HIGH") << c.gap;
    EXPECT_EQ(*result[0].end, c.joined ? 7 : 5) << c.gap;
    const std::vector<LineBox> joined = {{10, 100, 60 + c.gap, 100 + c.second_height}};
    const std::vector<LineBox> figures = {{10, 100, 50, 110}};
    EXPECT_EQ(result[0].boxes, c.joined ? joined : figures) << c.gap;
  }
  // A label torn from its amount lends it nothing: without a marker the
  // amount goes, with one beside it the amount stays.
  struct Labelled {
    const char* text;
    std::size_t found;
  } labelled[] = {{"Ποσό: 1.250", 0}, {"Ποσό: 1.250 €", 1}};
  for (const Labelled& c : labelled) {
    Page page;
    page.text = u(c.text);
    page.provenance = "native";
    std::vector<Token> tokens = {Token{0, 5, LineBox{10, 100, 40, 110}, {}},
                                 Token{6, 11, LineBox{300, 100, 340, 110}, {}}};
    if (page.text.size() > 11) tokens.push_back(Token{12, 13, LineBox{343, 100, 350, 110}, {}});
    page.lines = {Line{0, static_cast<std::ptrdiff_t>(page.text.size()), tokens, {}}};
    EXPECT_EQ(resolve(page).size(), c.found) << c.text;
  }
  // A "€" in no token empties the boxes and keeps the amount.
  Page bare;
  bare.text = U"1.250 €";
  bare.provenance = "native";
  bare.lines = {Line{0, 7, {Token{0, 5, LineBox{10, 100, 50, 110}, {}}}, {}}};
  const auto result = resolve(bare);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_TRUE(result[0].boxes.empty());
  EXPECT_EQ(result[0].confidence, "HIGH");
}

TEST(MoneyResolve, PartialOcrTokens) {
  struct Case {
    const char* token;
    const char* provenance;
    bool group;
  } cases[] = {{"Ποσό:1.250,00", "ocr", true},
               {"(1.250,00)", "ocr", false},
               {"Ποσό:1.250,00", "native", false}};
  for (const Case& c : cases) {
    Page page;
    page.text = u(std::string(c.token) + " €");
    page.provenance = c.provenance;
    const auto n = static_cast<std::ptrdiff_t>(page.text.size());
    page.lines = {Line{
        0,
        n,
        {Token{0, n - 2, LineBox{10, 100, 80, 110}, {}}, Token{n - 1, n, LineBox{84, 100, 90, 110}, {}}},
        {}}};
    const auto result = resolve(page);
    ASSERT_FALSE(result.empty()) << c.token << " " << c.provenance;
    const Resolution& r = result.back();
    EXPECT_EQ(r.evidence.back().kind == "OCR_TOKEN_GROUP", c.group) << c.token;
    if (c.group) {
      EXPECT_EQ(r.confidence, "REVIEW");
      EXPECT_EQ(r.evidence.back().semantic, "partial_token");
    }
  }
}

// On a scan a money cell whose "€" OCR read as a letter glued to the
// figures ("-45,30ε") is as sure as one with its marker apart: the letter is
// the marker, no other word's part.
TEST(MoneyResolve, AEuroReadGluedToTheFiguresIsNoPartialToken) {
  MoneySheet sheet;
  sheet.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
  sheet.line(20, {{100, "Υλικά"}, {300, "450,00"}});
  sheet.line(40, {{100, "Υλικά"}, {300, "-45,30\u03b5"}});
  sheet.line(60, {{100, "Υλικά"}, {300, "20,00x"}});
  sheet.page().provenance = "ocr";
  const std::vector<Found> got = found(sheet.page());
  EXPECT_NE(std::find(got.begin(), got.end(), Found{"45,30", "HIGH"}), got.end())
      << testing::PrintToString(got);
}

// A label at a far tab stop lends its support only to figures printed as an
// amount in the very next field.
TEST(MoneyResolve, LabelFarFromItsValueOnOneRow) {
  struct Case {
    double x;
    const char* figures;
    std::size_t found;
  } cases[] = {{70, "1.250,00", 1}, {400, "1.250,00", 1}, {70, "1250", 1}, {400, "1250", 0}};
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(100, {{10, "Ποσό:"}, {c.x, c.figures}});
    EXPECT_EQ(resolve(sheet.page()).size(), c.found) << c.x << " " << c.figures;
  }
  MoneySheet between;
  between.line(100, {{10, "Ποσό:"}, {200, "Κωδικός"}, {400, "1.250,00"}});
  EXPECT_EQ(found(between.page()), (std::vector<Found>{}));
}

// A label that opens the field before the figures names them at any tab
// stop, and one that a dotted leader or a colon joins to them in their own
// field; counts, days, codes and dates take no label so.
TEST(MoneyResolve, ALabelAtATabStopOrBeforeADottedLeader) {
  struct Case {
    std::vector<std::pair<double, std::string>> cells;
    std::vector<Found> found;
  } cases[] = {
      {{{10, "Σύνολο αποδοχών"}, {200, "+3.224,02"}, {300, "Σύνολο κρατήσεων"}, {480, "-980,26"}},
       {{"3.224,02", "HIGH"}, {"980,26", "HIGH"}}},
      {{{300, "ΠΛΗΡΩΤΕΟ ΠΟΣΟ"}, {480, "2.243,76"}}, {{"2.243,76", "HIGH"}}},
      {{{10, "Μικτές αποδοχές:"}, {300, "2.714,03"}}, {{"2.714,03", "HIGH"}}},
      {{{10, "Υπόλοιπο έναρξης ............ 1.811,96"}}, {{"1.811,96", "HIGH"}}},
      {{{10, "Σύνολο πιστώσεων ........ +7.176,50"}}, {{"7.176,50", "HIGH"}}},
      {{{10, "Υπόλοιπο λήξης: 4.341,52"}}, {{"4.341,52", "HIGH"}}},
      {{{10, "Υπόλοιπο προς πληρωμή"}, {250, "1.922,12"}, {330, "€"}}, {{"1.922,12  €", "HIGH"}}},
      // A label that ends its field after one or two words that qualify it.
      {{{10, "Εγκεκριμένο μηνιαίο επίδομα"}, {300, "214,50"}}, {{"214,50", "HIGH"}}},
      {{{10, "Συνολικό ετήσιο επίδομα"}, {300, "350,00"}}, {{"350,00", "HIGH"}}},
      {{{10, "Τελικό ποσό:"}, {300, "96,40"}}, {{"96,40", "HIGH"}}},
      // A tax assessment's lines after their code cell, the amount in a box
      // at the right, some signed.
      {{{10, "301"}, {60, "Ακαθάριστες αποδοχές από μισθωτή εργασία"}, {480, "23.840,00"}},
       {{"23.840,00", "HIGH"}}},
      {{{10, "313"}, {60, "Φόρος που αναλογεί στο εισόδημα"}, {480, "3.741,72"}},
       {{"3.741,72", "HIGH"}}},
      {{{10, "317"}, {60, "Παρακρατηθείς φόρος μισθωτών υπηρεσιών"}, {480, "-2.380,14"}},
       {{"2.380,14", "HIGH"}}},
      {{{10, "319"}, {60, "Προκαταβολή φόρου προηγούμενου έτους"}, {480, "-146,90"}},
       {{"146,90", "HIGH"}}},
      // The code box's rule read after the code as a comma or a bracket.
      {{{10, "319, Προκαταβολή φόρου προηγούμενου έτους"}, {480, "-146,90"}},
       {{"146,90", "HIGH"}}},
      {{{10, "309) Εισφορές εργαζομένου"}, {480, "3.284,55"}}, {{"3.284,55", "HIGH"}}},
      // A comma after more than a code's figures is no code's rule.
      {{{10, "3190, Προκαταβολή φόρου"}, {480, "-146,90"}}, {}},
      // A weak label alone stays for review.
      {{{10, "Σύνολο ........"}, {300, "1.234,56"}}, {{"1.234,56", "REVIEW"}}},
      {{{10, "Γενικό σύνολο"}, {300, "1.234,56"}}, {{"1.234,56", "REVIEW"}}},
      // Three words before the label, a word before it that names a figure
      // of another kind, or a figure among the words: no label.
      {{{10, "Αίτηση για το επίδομα"}, {300, "214,50"}}, {}},
      {{{10, "Ποσοστό επίδομα"}, {300, "12,50"}}, {}},
      {{{10, "Κωδικός πληρωμή"}, {300, "12,50"}}, {}},
      {{{10, "Α2 επίδομα"}, {300, "12,50"}}, {}},
      // Nothing leads the figures to the label.
      {{{10, "Υπόλοιπο έναρξης 1.811,96"}}, {}},
      // More than a few words after the label: prose, no label.
      {{{10, "Σύνολο των πληρωμών που έγιναν"}, {300, "1.234,56"}}, {}},
      // Figures that no amount is printed as.
      {{{10, "Σύνολο εργαζομένων"}, {300, "14"}}, {}},
      {{{10, "Σύνολο ημερών ........ 25"}}, {}},
      {{{10, "Α.Φ.Μ. εργοδότη"}, {200, "094385767"}}, {}},
      {{{10, "Σύνολο"}, {200, "094385767"}}, {}},
      {{{10, "Πληρωτέο έως"}, {200, "30/11/2025"}}, {}},
      // Another field stands between the label and the figures.
      {{{10, "Σύνολο αποδοχών"}, {200, "Κωδικός"}, {400, "1.234,56"}}, {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(100, c.cells);
    EXPECT_EQ(found(sheet.page()), c.found) << c.cells.front().second;
  }
}

// On a scan the rule that closes a boxed value's cell may be read glued to
// its figures as a bar or a bracket: the label before them still names
// them. On a text layer such a sign is a character of the field, and the
// figures take no label.
TEST(MoneyResolve, AQualifiedLabelBeforeABoxedValueOnAScan) {
  for (const char* provenance : {"ocr", "native"}) {
    for (const char* figures : {"350,00]", "350,00|", "350,00"}) {
      MoneySheet sheet;
      sheet.line(100, {{10, "Συνολικό ετήσιο επίδομα"}, {300, figures}});
      sheet.page().provenance = provenance;
      const bool named = std::string(provenance) == "ocr" || std::string(figures) == "350,00";
      const std::vector<Found> expected =
          named ? std::vector<Found>{Found{"350,00", "HIGH"}} : std::vector<Found>{};
      EXPECT_EQ(found(sheet.page()), expected) << provenance << " " << figures;
    }
  }
}

// A payment plan's row names its amount by the instalment that opens it
// ("1η δόση  31/07/2025  145,89"), as tax assessments print their
// instalments without a currency sign, also in one field of word spaces and
// as OCR reads the ordinal's eta ("3n δόση"). "Δόση" alone heads a column of
// instalment numbers: a bare figure after it, or after a due date, or an
// amount after a word that is no part of the plan, stays no amount.
TEST(MoneyResolve, AnInstalmentRowNamesItsAmount) {
  struct Case {
    std::vector<std::pair<double, std::string>> cells;
    std::vector<Found> found;
  } cases[] = {
      {{{10, "1η δόση"}, {120, "31/07/2025"}, {280, "145,89"}}, {{"145,89", "HIGH"}}},
      {{{10, "3n δόση"}, {120, "28/11/2025"}, {280, "145,90"}}, {{"145,90", "HIGH"}}},
      {{{10, "1η δόση 31/07/2025 145,89"}}, {{"145,89", "HIGH"}}},
      {{{10, "Β' δόση"}, {280, "1.020,00"}}, {{"1.020,00", "HIGH"}}},
      {{{10, "ΔΟΣΗ 2"}, {120, "έως 30/09/2025"}, {280, "145,89"}}, {{"145,89", "HIGH"}}},
      {{{10, "Δόση 2/3"}, {280, "145,89"}, {380, "30/09/2025"}}, {{"145,89", "HIGH"}}},
      {{{10, "Τελευταία δόση:"}, {280, "145,90"}}, {{"145,90", "HIGH"}}},
      {{{10, "Ποσό δόσης 145,89"}}, {{"145,89", "HIGH"}}},
      {{{10, "Δόσεις: 3 x 145,89"}}, {{"145,89", "HIGH"}}},
      {{{10, "3 δόσεις των 145,89"}}, {{"145,89", "HIGH"}}},
      // Instalment numbers, counts and codes are no amounts.
      {{{10, "Δόση"}, {120, "31/07/2025"}, {280, "145,89"}}, {}},
      {{{10, "1η δόση"}, {120, "31/07/2025"}, {280, "2"}}, {}},
      {{{10, "1η δόση"}, {120, "31/07/2025"}, {280, "14589"}}, {}},
      {{{10, "Δόσεις: 3 x 12"}}, {}},
      {{{10, "1η δόση"}, {120, "Κωδικός"}, {280, "145,89"}}, {}},
      {{{10, "1η δόση"}, {280, "145,89"}, {380, "μήνες"}}, {}},
      {{{10, "Αναδοσή 3"}, {280, "145,89"}}, {}},
      {{{10, "Προθεσμία"}, {120, "31/07/2025"}, {280, "145,89"}}, {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(100, c.cells);
    EXPECT_EQ(found(sheet.page()), c.found) << c.cells.front().second;
  }
  // The row as OCR reads it, the rule after the figures glued to them.
  MoneySheet scan;
  scan.line(100, {{10, "2η δόση"}, {120, "30/09/2025"}, {280, "145,89|"}});
  scan.page().provenance = "ocr";
  EXPECT_EQ(found(scan.page()), (std::vector<Found>{{"145,89", "HIGH"}}));
}

// On a scan the engine may split a boxed amount at its separator ("3.741
// ,72"): the label before the field names the figures as printed, as surely
// as figures read whole; a weak label alone names no figures so read. On a text
// layer a blank inside the figures is no amount's, and a blank that splits
// figures off without a separator joins nothing.
TEST(MoneyResolve, FiguresSplitAtTheirSeparatorOnAScan) {
  struct Case {
    const char* provenance;
    const char* figures;
    std::vector<Found> found;
  } cases[] = {
      {"ocr", "3.741 ,72", {{"3.741 ,72", "HIGH"}}},
      {"ocr", "3 . 284,55", {{"3 . 284,55", "HIGH"}}},
      {"ocr", "3.741,72", {{"3.741,72", "HIGH"}}},
      {"native", "3.741 ,72", {}},
      {"ocr", "3.741 72", {}},
      {"ocr", "3 741", {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(100, {{10, "313 Φόρος που αναλογεί στο εισόδημα"}, {400, c.figures}});
    sheet.page().provenance = c.provenance;
    EXPECT_EQ(found(sheet.page()), c.found) << c.provenance << " " << c.figures;
  }
  MoneySheet weak;
  weak.line(100, {{10, "Σύνολο"}, {400, "3.741 ,72"}});
  weak.page().provenance = "ocr";
  EXPECT_EQ(found(weak.page()), (std::vector<Found>{}));
}

TEST(MoneyResolve, ColumnAmountsFollowTheirHeader) {
  for (const char* head : {"Ποσό", "Σύνολο"}) {
    MoneySheet sheet;
    sheet.line(0, {{100, "Περιγραφή"}, {300, head}});
    sheet.line(20, {{100, "Υλικά"}, {300, "450,00"}});
    sheet.line(40, {{100, "Υλικά"}, {300, "1.234,56"}});
    const std::string confidence = std::string(head) == "Ποσό" ? "HIGH" : "REVIEW";
    EXPECT_EQ(found(sheet.page()),
              (std::vector<Found>{{"450,00", confidence}, {"1.234,56", confidence}}))
        << head;
  }
}

// A statement's balance column beside its amounts is as sure as they are;
// alone under its weak heading it is left for review.
TEST(MoneyResolve, ABalanceBesideAmountsFollowsTheirHeader) {
  MoneySheet sheet;
  sheet.line(0, {{100, "Αιτιολογία"}, {300, "Ποσό"}, {400, "Υπόλοιπο"}});
  sheet.line(20, {{100, "Υλικά"}, {300, "-51,06"}, {400, "1.760,90"}});
  sheet.line(40, {{100, "Υλικά"}, {300, "+254,34"}, {400, "2.015,24"}});
  EXPECT_EQ(found(sheet.page()), (std::vector<Found>{{"51,06", "HIGH"},
                                                     {"1.760,90", "HIGH"},
                                                     {"254,34", "HIGH"},
                                                     {"2.015,24", "HIGH"}}));
  MoneySheet alone;
  alone.line(0, {{100, "Αιτιολογία"}, {400, "Υπόλοιπο"}});
  alone.line(20, {{100, "Υλικά"}, {400, "1.760,90"}});
  alone.line(40, {{100, "Υλικά"}, {400, "2.015,24"}});
  EXPECT_EQ(found(alone.page()),
            (std::vector<Found>{{"1.760,90", "REVIEW"}, {"2.015,24", "REVIEW"}}));
}

// A payroll sheet whose headings stand on two rows: the amounts without a
// currency sign under "Μικτά", "Κρατήσεις" (a trailing minus) and "Καθαρά"
// are its money, the ΑΦΜ, the ΑΜΚΑ, the account and the day of payment under
// headings of the row above are not.
TEST(MoneyResolve, BareAmountsUnderPayrollHeadings) {
  for (const auto& headings : std::vector<std::vector<std::string>>{
           {"Μικτά", "Κρατήσεις", "Καθαρά"},
           {"Μικτές αποδοχές", "Εισφορές", "Πληρωτέο"},
           {"Μικτά", "Φ.Μ.Υ.", "Καθαρές αποδοχές"}}) {
    MoneySheet sheet;
    sheet.line(0, {{250, "Τραπεζικός"}, {420, "Ημ/νία"}});
    sheet.line(12, {{10, "Επώνυμο"}, {90, "Α.Φ.Μ."}, {150, "Α.Μ.Κ.Α."}, {250, "λογαριασμός"},
                    {420, "πληρωμής"}, {500, headings[0]}, {600, headings[1]}, {700, headings[2]}});
    sheet.line(32, {{10, "ΣΠΑΝΟΥ"}, {90, "130996532"}, {150, "11017513885"},
                    {250, "GR21 0175 9220 5623 7210 5446 999"}, {420, "25/11/2025"},
                    {500, "1.614,31"}, {600, "311,93-"}, {700, "1.302,38"}, {780, "EUR"}});
    sheet.line(52, {{10, "ΜΠΕΚΙΑΡΗ"}, {90, "419007481"}, {150, "02104122706"},
                    {250, "GR12 0171 8719 9106 0155 7995 857"}, {420, "28/11/2025"},
                    {500, "1.590,91"}, {600, "334,00-"}, {700, "1.256,91"}, {780, "EUR"}});
    std::vector<std::string> texts;
    for (const Found& f : found(sheet.page())) texts.push_back(f.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1.614,31", "311,93", "1.302,38  EUR", "1.590,91",
                                               "334,00", "1.256,91  EUR"}))
        << headings[0];
  }
}

// A statement row whose description opens with a money word ("ΥΠΟΛΟΙΠΟ",
// "ΠΛΗΡΩΜΗ") is a row of the table when the table reads on under it or the
// row fills the columns of the row above: its debit keeps its sign's column
// and its own currency marker, and a heading set a word space after another
// ("Ημ/νία αξίας Ποσό") is a column of its own.
TEST(MoneyResolve, ADescriptionThatOpensWithAMoneyWordKeepsTheTable) {
  MoneySheet sheet;
  sheet.line(0, {{10, "Περιγραφή κίνησης"}, {200, "Ημ/νία αξίας"}, {263, "Ποσό"}, {340, "Υπόλοιπο"}});
  sheet.line(20, {{10, "ΥΠΟΛΟΙΠΟ ΜΕΤΑΦΟΡΑΣ"}, {370, "838,32 €"}});
  sheet.line(40, {{10, "ΑΝΑΛΗΨΗ ΜΕΤΡΗΤΩΝ ΑΤΜ"}, {200, "03/10/2025"}, {290, "-96,91 €"}, {370, "741,41 €"}});
  sheet.line(60, {{10, "ΠΛΗΡΩΜΗ ΚΑΡΤΑΣ ΣΟΥΠΕΡ ΜΑΡΚΕΤ"}, {200, "05/10/2025"}, {285, "-165,45 €"},
                  {370, "575,96 €"}});
  sheet.line(80, {{10, "ΠΛΗΡΩΜΗ ΛΟΓ. ΔΕΗ"}, {200, "05/10/2025"}, {285, "-215,75 €"}, {370, "360,21 €"}});
  std::vector<std::string> texts;
  for (const Found& f : found(sheet.page())) texts.push_back(f.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"838,32 €", "96,91 €", "741,41 €", "165,45 €", "575,96 €",
                                             "215,75 €", "360,21 €"}));
  // A field row under the table still ends it.
  MoneySheet total;
  total.line(0, {{10, "Περιγραφή"}, {300, "Ποσό"}});
  total.line(20, {{10, "Υλικά"}, {300, "-75,87"}});
  total.line(40, {{10, "Σύνολο:"}, {300, "-75,87"}});
  const auto result = tables(total.page(), {});
  EXPECT_EQ(fixtures::member_texts(total.page(), result.scopes), std::vector<std::string>{"75,87"});
}

TEST(MoneyResolve, LinesBelowABareFieldLabelAreSkipped) {
  EXPECT_EQ(found(text_page(u("ΑΦΜ:\n123 €"))), (std::vector<Found>{}));
  EXPECT_EQ(found(text_page(u("Διάφορα\n123 €"))), (std::vector<Found>{{"123 €", "HIGH"}}));
}

TEST(MoneyResolve, AWrittenAmountRightBeforeTheFiguresJoinsTheSpan) {
  // The figures alone, without the merge of the amounts written in words.
  const Page page = text_page(u("πέντε χιλιάδες (5.000,00 €)"));
  const auto result = resolve(page, false);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(text::to_utf8(span_text(page, *result[0].start, *result[0].end)),
            "πέντε χιλιάδες (5.000,00 €");
  EXPECT_TRUE(has_kind(result[0], "WRITTEN_AMOUNT"));
  // A colon between them, or the currency word after the written amount, keeps them apart.
  for (const char* apart :
       {"πέντε χιλιάδες: 5.000,00 €", "το ποσό των πέντε χιλιάδων ευρώ (5.000,00 €)"}) {
    const Page p = text_page(u(apart));
    const auto r = resolve(p, false);
    ASSERT_EQ(r.size(), 1u) << apart;
    EXPECT_EQ(text::to_utf8(span_text(p, *r[0].start, *r[0].end)), "5.000,00 €") << apart;
    EXPECT_FALSE(has_kind(r[0], "WRITTEN_AMOUNT")) << apart;
  }
  // Over a line break an amount with its label on the line above.
  EXPECT_EQ(found(text_page(u("Ποσό:\n1.250,00\n€"))),
            (std::vector<Found>{{"1.250,00\n€", "HIGH"}}));
}

CellRecovery cell_recovery(LineBox anchor) {
  return CellRecovery{anchor, {0, 0, 500, 400}, {280, 80, 340, 95}, {"a"}, {}};
}

TEST(MoneyResolve, UntranscribedInkInAMoneyColumn) {
  MoneySheet sheet;
  sheet.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
  for (int k = 0; k < 3; ++k) {
    sheet.line(20 + 20 * k, {{100, "Υλικά"}, {300, "10,00"}});
  }
  const LineBox anchor{300, 0, 320, 10};
  Page page = sheet.page();
  VisualCellEvidence ink{cell_recovery(anchor), {{300, 82, 328, 92}}, "C"};
  page.visual_cells = {ink};
  auto result = resolve(page);
  ASSERT_EQ(result.size(), 4u);
  EXPECT_FALSE(result.back().start);
  EXPECT_EQ(result.back().confidence, "REVIEW");
  EXPECT_EQ(result.back().boxes, ink.boxes);
  EXPECT_EQ(result.back().evidence[1].kind, "UNTRANSCRIBED_INK");
  EXPECT_EQ(result.back().evidence[1].semantic, "C");

  // Another class, another anchor, ink outside its cell, ink that a token read.
  for (auto spoil : std::vector<void (*)(VisualCellEvidence&)>{
           [](VisualCellEvidence& v) { v.reading_class = "A"; },
           [](VisualCellEvidence& v) { v.recovery.anchor_box[0] = 301; },
           [](VisualCellEvidence& v) {
             v.boxes = {{300, 82, 345, 92}};
           },
           [](VisualCellEvidence& v) {
             v.recovery.cell_box = {280, 60, 340, 95};
             v.boxes = {{300, 62, 328, 72}};
           },
       }) {
    Page spoiled = page;
    spoil(spoiled.visual_cells[0]);
    EXPECT_EQ(resolve(spoiled).size(), 3u);
  }
  // Two supporting members are not enough.
  MoneySheet two = sheet;
  two.page().lines.pop_back();
  two.page().text.resize(two.page().lines.back().end);
  Page short_column = two.page();
  short_column.visual_cells = {ink};
  EXPECT_EQ(resolve(short_column).size(), 2u);
}

TEST(MoneyResolve, VisualCellToleranceAndBands) {
  MoneySheet sheet;
  sheet.line(0, {{100, "Περιγραφή"}, {300, "Ποσό"}});
  for (int k = 0; k < 3; ++k) sheet.line(20 + 20 * k, {{100, "Υλικά"}, {300, "10,00"}});
  const LineBox anchor{300, 0, 320, 10};
  // Member boxes end at x 325 and are 10 high: ink ending 15 to the left still agrees.
  for (double right : {310.0, 309.5}) {
    Page page = sheet.page();
    page.visual_cells = {VisualCellEvidence{cell_recovery(anchor), {{300, 82, right, 92}}, "B"}};
    EXPECT_EQ(resolve(page).size(), right == 310.0 ? 4u : 3u) << right;
  }
  // A tall token from y 100 to 170 lies in bands 3 to 5 and has read ink at y 155 to 165.
  CellRecovery low = cell_recovery(anchor);
  low.cell_box = {280, 150, 340, 168};
  const VisualCellEvidence ink{low, {{300, 155, 328, 165}}, "D"};
  Page open = sheet.page();
  open.visual_cells = {ink};
  EXPECT_EQ(resolve(open).size(), 4u);
  MoneySheet tall = sheet;
  tall.line(100, {{300, "x"}});
  tall.page().lines.back().tokens[0].box = LineBox{300, 100, 328, 170};
  Page read = tall.page();
  read.visual_cells = {ink};
  EXPECT_EQ(resolve(read).size(), 3u);
}

// A text-layer line whose words stand where `x0s` place them (one per word of
// `text`, split at single spaces), each word 5 units a character wide and 8
// tall, as a report generator draws every value a run of its own.
Page laid_out(const std::string& text, const std::vector<double>& x0s) {
  Page page = text_page(u(text));
  page.provenance = "native";
  Line& line = page.lines.front();
  std::ptrdiff_t at = line.start;
  std::size_t k = 0;
  for (const std::u32string& word : text::split(u(text))) {
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(page.text.find(word, at));
    const std::ptrdiff_t end = start + static_cast<std::ptrdiff_t>(word.size());
    const double x0 = x0s.at(k++);
    line.tokens.push_back(
        Token{start, end, LineBox{x0, 0, x0 + 5.0 * static_cast<double>(word.size()), 8}, {}});
    at = end;
  }
  return page;
}

TEST(MoneyResolve, AColumnsGapSetsFiguresApart) {
  struct Case {
    const char* what;
    const char* text;
    std::vector<double> x0s;
    std::vector<Found> found;
  };
  const Case cases[] = {
      {"a days column before the amount", "Ημέρες ασφάλισης 250 12.345,67 €",
       {0, 35, 200, 260, 310}, {{"12.345,67 €", "HIGH"}}},
      {"a one-digit column a gap away is no thousands group", "Επίδομα αδείας 7 204,10 €",
       {0, 40, 200, 260, 295}, {{"204,10 €", "HIGH"}}},
      {"an identifier column before the amount", "ΡΟΥΣΣΟΣ 25078785604 2.761,12 €",
       {0, 60, 160, 210}, {{"2.761,12 €", "HIGH"}}},
      {"a word space joins the thousands as before", "Επίδομα αδείας 7 204,10 €",
       {0, 40, 80, 88, 121}, {{"7 204,10 €", "HIGH"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(found(laid_out(c.text, c.x0s)), c.found);
  }
  // The fields of a line: its gaps wider than one and a half token heights.
  const Page page = laid_out("Ημέρες ασφάλισης 250 12.345,67 €", {0, 35, 200, 260, 310});
  const Line& line = page.lines.front();
  EXPECT_EQ(line_fields(line), (std::vector<Span>{{0, 16}, {17, 20}, {21, 32}}));
  EXPECT_EQ(field_start(line, 25), 21);
  EXPECT_EQ(field_start(line, 3), 0);
  // A cell's edge that the text layer marks parts two fields whatever the
  // blank: a days cell a word space before the amount, a rule between them.
  Page ruled = laid_out("Επίδομα αδείας 7 204,10 €", {0, 40, 80, 88, 121});
  EXPECT_EQ(found(ruled), (std::vector<Found>{{"7 204,10 €", "HIGH"}}));
  ruled.lines.front().tokens[3].edge_before = true;
  EXPECT_EQ(line_fields(ruled.lines.front()), (std::vector<Span>{{0, 16}, {17, 25}}));
  EXPECT_EQ(found(ruled), (std::vector<Found>{{"204,10 €", "HIGH"}}));
}

// On a line OCR read (a scan, or the re-read of a written copy), figures
// grouped by thousands' dots whose decimal comma came out as a blank or a
// dot, right beside a currency marker, are the amount, as sure as the same
// amount with its comma; without the marker beside them, or on a text
// layer, they stay what they were (a spaced number for review at most).
TEST(MoneyResolve, ACommaOcrLostBesideACurrencyMarker) {
  const auto words_at = [](const std::string& text) {
    std::vector<double> x0s;
    double x = 0;
    for (const std::u32string& w : text::split(u(text))) {
      x0s.push_back(x);
      x += 5.0 * static_cast<double>(w.size()) + 4;
    }
    return x0s;
  };
  struct Case {
    const char* text;
    const char* provenance;
    std::vector<Found> found;
  };
  const Case cases[] = {
      {"Ακαθάριστες αποδοχές 12.345 67 €", "ocr", {{"12.345 67 €", "HIGH"}}},
      {"Ακαθάριστες αποδοχές 12.345.67 €", "ocr", {{"12.345.67 €", "HIGH"}}},
      {"Καθαρό € 1.234.567 89", "ocr", {{"€ 1.234.567 89", "HIGH"}}},
      {"Σύνολο 12.345 67 ε", "ocr", {{"12.345 67 ε", "REVIEW"}}},
      {"Ακαθάριστες αποδοχές 12.345 67 €", "output", {{"12.345 67 €", "HIGH"}}},
      {"Ακαθάριστες αποδοχές 12.345 67 €", "native", {{"12.345 67 €", "REVIEW"}}},
      {"Ακαθάριστες αποδοχές 12.345.67 €", "native", {}},
      {"Κωδικός 12.345.67", "ocr", {}},
      {"Αρ. 12.345.678 €", "ocr", {{"12.345.678 €", "HIGH"}}},
      // The "€" read as a Greek letter glued to the cents: the marker all
      // the same, in a row of amounts as a scanned certificate prints them.
      {"Δώρο Χριστουγέννων 37.814 49ε 26.706,71 €", "ocr",
       {{"37.814 49ε", "HIGH"}, {"26.706,71 €", "HIGH"}}},
      {"Δώρο Χριστουγέννων 37.814.49ε", "ocr", {{"37.814.49ε", "HIGH"}}},
      {"Δώρο Χριστουγέννων 37.814,49ε", "ocr", {{"37.814,49ε", "HIGH"}}},
      {"Δώρο Χριστουγέννων 37.814 49ε", "output", {{"37.814 49ε", "HIGH"}}},
      {"Δώρο Χριστουγέννων 37.814 49ε", "native", {}},
      {"Κωδικός 12.345 67εκ", "ocr", {}},
      // The sign and the cell's rule after it read as an iota with the
      // epsilon, or as one closing bracket that opens nowhere on the line.
      {"ΜΙΣΘΟΔΟΣΙΑ 1.406,74εἱ 6.025,96 €", "ocr",
       {{"1.406,74εἱ", "HIGH"}, {"6.025,96 €", "HIGH"}}},
      {"ΕΜΒΑΣΜΑ ΑΠΟ ΚΟΝΤΟΣ 405,30) 4.963,13 €", "ocr",
       {{"405,30)", "HIGH"}, {"4.963,13 €", "HIGH"}}},
      {"ΕΜΒΑΣΜΑ ΑΠΟ ΚΟΝΤΟΣ 405,30)", "native", {}},
      {"Εγγύηση (ποσό 405,30)", "ocr", {}},
      {"Κωδικός 12.345 678ε", "ocr", {}},
  };
  for (const Case& c : cases) {
    Page page = laid_out(c.text, words_at(c.text));
    page.provenance = c.provenance;
    EXPECT_EQ(found(page), c.found) << c.text << " " << c.provenance;
  }
}

// On a scanned payslip the "€" of the net pay, at a far tab stop, comes out
// of OCR as a lone "ε" at the line's end: standing under the "€" signs that
// OCR read on the lines above, it is their column's marker and the amount
// as sure as theirs; off that column, or with no sign read on the page, it
// stays a marker for review.
TEST(MoneyResolve, ALoneEpsilonUnderTheEuroSignsOfTheLinesAbove) {
  struct Case {
    const char* what;
    double epsilon_x;
    int signed_rows;
    const char* provenance;
    std::vector<Found> net;
  };
  const Case cases[] = {
      {"under the signs", 345, 3, "ocr", {{"7.826,50", "HIGH"}}},
      {"under one sign", 346, 1, "ocr", {{"7.826,50", "HIGH"}}},
      {"off the signs' column", 420, 3, "ocr", {{"7.826,50", "REVIEW"}}},
      {"no sign read", 345, 0, "ocr", {{"7.826,50", "REVIEW"}}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    for (int r = 0; r < 3; ++r) {
      sheet.line(20.0 * r, {{20, "Επίδομα"}, {300, "2.858,99"}, {345, r < c.signed_rows ? "€" : "x"}});
    }
    sheet.line(60, {{20, "Καθαρό πληρωτέο"}, {250, "7.826,50"}, {c.epsilon_x, "ε"}});
    sheet.page().provenance = c.provenance;
    std::vector<Found> net;
    for (const Found& f : found(sheet.page())) {
      if (f.text.starts_with("7.826,50")) net.push_back({"7.826,50", f.confidence});
    }
    EXPECT_EQ(net, c.net) << c.what;
  }
}

// On a scanned invoice the "€" set before a total's figures comes out of
// OCR as a lone "ε": standing over or under the "€" signs that OCR read
// before the other totals, it is their column's marker; off that column, or
// with no sign read on the page, it stays a marker for review, and on a
// page's own text it is no marker.
TEST(MoneyResolve, ALoneEpsilonBeforeFiguresInTheColumnOfEuroSigns) {
  struct Case {
    const char* what;
    double epsilon_x;
    bool signs;
    const char* provenance;
    std::vector<Found> net;
  };
  const Case cases[] = {
      {"over the signs", 383, true, "ocr", {{"ε 532,70", "HIGH"}}},
      {"off the signs' column", 300, true, "ocr", {{"ε 532,70", "REVIEW"}}},
      {"no sign read", 383, false, "ocr", {{"ε 532,70", "REVIEW"}}},
      {"a text page", 383, true, "native", {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{240, "Καθαρή"}, {285, "αξία"}, {c.epsilon_x, "ε"}, {c.epsilon_x + 8, "532,70"}});
    sheet.line(20, {{240, "ΦΠΑ"}, {265, "24%"}, {383, c.signs ? "€" : "x"}, {391, "127,85"}});
    sheet.line(40, {{240, "Σύνολο"}, {381, c.signs ? "€" : "x"}, {389, "660,55"}});
    sheet.page().provenance = c.provenance;
    std::vector<Found> net;
    for (const Found& f : found(sheet.page())) {
      // The marker's own span is the amount's, whatever blank the sheet sets.
      if (f.text.ends_with("532,70")) {
        net.push_back({f.text.starts_with("ε ") ? "ε 532,70" : f.text, f.confidence});
      }
    }
    EXPECT_EQ(net, c.net) << c.what;
  }
}

// On a line OCR read a sign that opens its word before figures and their
// currency marker is the amount's sign, as a report generator sets signed
// amounts: the figures and the marker are the amount. A sign glued to a
// figure before it (a range), a sign without the marker, and a text page
// keep their old reading.
TEST(MoneyResolve, ASignedAmountOnALineOcrRead) {
  struct Case {
    const char* text;
    std::vector<double> x0s;
    const char* provenance;
    std::vector<Found> found;
  };
  const Case cases[] = {
      {"Υπερωρίες 12 -96,40 €", {0, 200, 260, 295}, "ocr", {{"96,40 €", "HIGH"}}},
      {"Υπερωρίες 12 +96,40 €", {0, 200, 260, 295}, "ocr", {{"96,40 €", "HIGH"}}},
      {"Υπερωρίες -96,40 €", {0, 55, 90}, "ocr", {{"96,40 €", "HIGH"}}},
      {"Υπερωρίες 12 -96,40 €", {0, 200, 260, 295}, "native", {}},
      {"Υπερωρίες 10-96,40 €", {0, 55, 100}, "ocr", {}},
      {"Υπερωρίες 12 -96,40", {0, 200, 260}, "ocr", {}},
  };
  for (const Case& c : cases) {
    Page page = laid_out(c.text, c.x0s);
    page.provenance = c.provenance;
    EXPECT_EQ(found(page), c.found) << c.text << " " << c.provenance;
  }
}

// A payslip's rows of a description and its amount under the section
// words of earnings and deductions, no currency sign anywhere.
TEST(MoneyResolve, AmountsOfAPayslipsSections) {
  MoneySheet sheet;
  sheet.line(0, {{40, "ΑΠΟΔΟΧΕΣ"}, {310, "ΚΡΑΤΗΣΕΙΣ"}});
  sheet.line(16, {{40, "Βασικός μισθός"}, {240, "1.420,00"}, {310, "ΕΦΚΑ εργαζομένου 13,87%"}, {520, "243,27"}});
  sheet.line(30, {{40, "Υπερωρίες 12 ώρες"}, {250, "127,80"}, {310, "Συνδικαλιστική εισφορά"}, {530, "8,50"}});
  EXPECT_EQ(found(sheet.page()), (std::vector<Found>{{"1.420,00", "HIGH"},
                                                      {"243,27", "HIGH"},
                                                      {"127,80", "HIGH"},
                                                      {"8,50", "HIGH"}}));
  // The same rows under a title that is no section word hold no amount.
  MoneySheet titled = sheet;
  titled.page() = MoneySheet().line(0, {{40, "ΣΗΜΕΙΩΣΕΙΣ"}}).page();
  titled.line(16, {{40, "Βασικός μισθός"}, {240, "1.420,00"}});
  EXPECT_EQ(found(titled.page()), (std::vector<Found>{}));
}


// A pension's or a payslip's items with their earnings and deductions in two
// amount columns right of the items' own column ("Στοιχείο | Αποδοχές |
// Κρατήσεις"): every row's amount is found, the rows with earnings alone
// too, and the totals row's both.
TEST(MoneyResolve, EarningsBesideDeductionsRightOfTheItems) {
  MoneySheet sheet;
  const auto at_right = [&](double right, const std::string& t) { return right - sheet.width(t); };
  sheet.line(0, {{63, "Στοιχείο"}, {at_right(414, "Αποδοχές"), "Αποδοχές"},
                 {at_right(532, "Κρατήσεις"), "Κρατήσεις"}});
  sheet.line(17, {{63, "Κύρια σύνταξη"}, {at_right(414, "1.086,42"), "1.086,42"}});
  sheet.line(34, {{63, "Προσωπική διαφορά"}, {at_right(414, "54,30"), "54,30"}});
  sheet.line(51, {{63, "Εισφορά υγειονομικής περίθαλψης 6%"}, {at_right(532, "-68,44"), "-68,44"}});
  sheet.line(68, {{63, "Φόρος εισοδήματος"}, {at_right(532, "-41,07"), "-41,07"}});
  sheet.line(85, {{63, "Σύνολα"}, {at_right(414, "1.140,72"), "1.140,72"},
                  {at_right(532, "-109,51"), "-109,51"}});
  std::vector<std::string> texts;
  for (const Found& f : found(sheet.page())) texts.push_back(f.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"1.086,42", "54,30", "68,44", "41,07", "1.140,72",
                                             "109,51"}));
}


// A signed amount with cents alone at its row's end, a column's gap after
// the words that name the row, as a report generator sets a statement's
// summary or a receipt's charges: the figures are an amount whatever the
// words, with or without a currency marker. Unsigned figures, figures
// without cents, a sign inside the words' field and a figures column right
// before them keep their old reading.
TEST(MoneyResolve, ASignedAmountAloneAtItsRowsEnd) {
  struct Case {
    const char* name;  // the row's first field, at x 40
    const char* value;  // right-aligned at x 300; empty: none
    std::vector<std::string> found;
  };
  const Case cases[] = {
      {"Πληρωμές / πιστώσεις", "-612,40", {"612,40"}},
      {"Έκπτωση συμβολαίου 15%", "-3,06", {"3,06"}},
      {"Νέες αγορές", "+1.459,64", {"1.459,64"}},
      {"Επιστροφή", "\u22125,87 €", {"5,87 €"}},
      {"Πληρωμές / πιστώσεις", "612,40", {}},
      {"Πληρωμές / πιστώσεις", "-612", {}},
      {"Πληρωμές / πιστώσεις -612,40", "", {}},
      {"12", "-96,40", {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    std::string value = c.value;
    std::vector<std::pair<double, std::string>> cells = {{40, c.name}};
    if (!value.empty()) cells.emplace_back(300 - sheet.width(value), value);
    sheet.line(0, cells);
    std::vector<std::string> texts;
    for (const Found& f : found(sheet.page())) texts.push_back(f.text);
    EXPECT_EQ(texts, c.found) << c.name << " | " << c.value;
  }
  // A figures column between the row's words and the signed figures.
  MoneySheet hours;
  hours.line(0, {{40, "Υπερωρίες"}, {200, "12"}, {300 - hours.width("-96,40"), "-96,40"}});
  EXPECT_TRUE(found(hours.page()).empty());
  // On a scan, an address block at the left read on the summary row's line.
  MoneySheet shared;
  shared.line(0, {{10, "563 34 ΕΛΕΥΘΕΡΙΟ"}, {200, "Πληρωμές / πιστώσεις"},
                  {400 - shared.width("-612,40"), "-612,40"}});
  shared.page().provenance = "ocr";
  std::vector<std::string> texts;
  for (const Found& f : found(shared.page())) texts.push_back(f.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"612,40"}));
}

// A weak label that names the row ("Υπόλοιπο", "Προηγούμενο υπόλοιπο")
// takes nothing from the sign that makes the signed figures at the row's
// end an amount: they are as sure as after any other words, on a text page
// and on a scan. Unsigned, the figures keep the weak label's review.
TEST(MoneyResolve, ASignedAmountAfterAWeakLabelIsSure) {
  struct Case {
    const char* name;
    const char* value;
    std::vector<Found> found;
  };
  const Case cases[] = {
      {"Προηγούμενο υπόλοιπο", "+612,40", {{"612,40", "HIGH"}}},
      {"Υπόλοιπο", "-1.204,10", {{"1.204,10", "HIGH"}}},
      {"Γενικό σύνολο", "+459,64", {{"459,64", "HIGH"}}},
      {"Προηγούμενο υπόλοιπο", "612,40", {{"612,40", "REVIEW"}}},
      {"Γενικό σύνολο", "459,64", {{"459,64", "REVIEW"}}},
      // No cents: no printed amount, signed or not.
      {"Υπόλοιπο", "+612", {}},
  };
  for (const char* provenance : {"native", "ocr"}) {
    for (const Case& c : cases) {
      MoneySheet sheet;
      sheet.line(0, {{40, c.name}, {300 - sheet.width(c.value), c.value}});
      sheet.page().provenance = provenance;
      EXPECT_EQ(found(sheet.page()), c.found) << provenance << " " << c.name << " | " << c.value;
    }
  }
}

// On a line of fields OCR read, a "€" read in letters a word space after
// figures with cents, the last word of their field ("ει": the sign and the
// cell's rule after it), is the figures' marker as a lone "ε" is, and with a
// label that opens the field before theirs the amount is sure; on a text
// layer, after figures without cents, in running text or as a word of
// letters of its own it is none.
TEST(MoneyResolve, AEuroSignReadInLettersEndsTheFiguresField) {
  struct Case {
    std::vector<std::pair<double, std::string>> cells;
    const char* provenance;
    std::vector<Found> found;
  };
  const Case cases[] = {
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245,51"}, {300, "ει"}}, "ocr", {{"2.245,51  ει", "HIGH"}}},
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245,51"}, {300, "ε"}}, "ocr", {{"2.245,51  ε", "HIGH"}}},
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245,51"}, {300, "e"}}, "ocr", {{"2.245,51  e", "HIGH"}}},
      {{{20, "Σύνολο πληρωμής"}, {250, "2.245,51"}, {300, "ει"}, {400, "Ποσό"}}, "ocr",
       {{"2.245,51  ει", "HIGH"}}},
      // A lone letter at a tab stop of its own stays a sign for review.
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245,51"}, {360, "ε"}}, "ocr", {{"2.245,51", "REVIEW"}}},
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245,51"}, {300, "ει"}}, "native", {}},
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245"}, {300, "ει"}}, "ocr", {}},
      {{{20, "Τελικό υπόλοιπο"}, {250, "2.245,51"}, {300, "εκ"}}, "ocr", {}},
      {{{20, "Του έδωσα 2.245,51 ει και έφυγε"}}, "ocr", {}},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, c.cells);
    sheet.page().provenance = c.provenance;
    EXPECT_EQ(found(sheet.page()), c.found) << c.cells[0].second << " " << c.provenance;
  }
}

}  // namespace
}  // namespace quorvel::money
