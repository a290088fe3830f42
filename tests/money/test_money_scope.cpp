/*
 * Pins down how money amounts in a page's text are grouped into scopes, from the patterns up to
 * the combined result. A scope test builds a small page, usually runs gather on it, and hands page
 * and evidence to one of the scope builders. The builder returns scopes, and in some cases extra
 * evidence for amounts that were not passed in. Results are compared as member texts, where one
 * string stands for one scope and "|" separates its members. Spans are half-open and count code
 * points, so the expected offsets can be read off the literals.
 */
#include "money/money_scope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

std::u32string u(const std::string& s) { return text::to_u32(s); }

using fixtures::member_texts;

TEST(MoneyScopeVocabulary, PatternsHaveTheirLengthsAndExamples) {
  // Both sizes are exact, so adding or dropping one character in a pattern fails here even if the
  // examples below still match.
  EXPECT_EQ(u(ATOM()).size(), 247u);
  EXPECT_EQ(EXPRESSION().pattern().size(), 543u);
  // The pairs show the edges of a match. A letter right before the first number blocks it ("A10 +
  // 5"), and so does a full stop right after the last one, while a space before the stop lifts the
  // block. In "Total: 10 + 5 = 15 EUR." the stop touches EUR, so the match gives up the currency
  // and ends at 15. A chain ends at nine numbers: with ten, "+10" is left out.
  struct Case {
    const char* text;
    std::vector<std::string> found;
  } cases[] = {
      {"1.200 + 300 = 1.500 EUR", {"1.200 + 300 = 1.500 EUR"}},
      {"10 X 3", {"10 X 3"}},
      {"ΕΥΡΩ 10 + 5", {"ΕΥΡΩ 10 + 5"}},
      {"10euro + 5", {"10euro + 5"}},
      {"€10+€5", {"€10+€5"}},
      {"5% x 200 = 10", {"5% x 200 = 10"}},
      {"(10 + 5)", {"10 + 5"}},
      {"A10 + 5", {}},
      {"x10 + 5", {}},
      {"10 + 5.", {}},
      {"10 + 5;", {"10 + 5"}},
      {"10 + 5 .", {"10 + 5"}},
      {"Total: 10 + 5 = 15 EUR.", {"10 + 5 = 15"}},
      {"1+2+3+4+5+6+7+8+9+10", {"1+2+3+4+5+6+7+8+9"}},
      {"10 - -5", {}},
      {"1/2/2023", {"1/2/2023"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const Match& m : EXPRESSION().finditer(u(c.text))) found.push_back(m.group_utf8());
    EXPECT_EQ(found, c.found) << c.text;
  }
  // Here fullmatch is needed: a search would also succeed on a part such as "12" and prove nothing
  // about the separators.
  for (const char* number : {"1 000 000", "12 , 5", "1,2.3", "1\u00a0000"}) {
    EXPECT_TRUE(NUMBER_RE().fullmatch(u(number))) << number;
  }
  for (const char* yes : {"grand total", "subtotal", "sub total 5", "συνολο"}) {
    EXPECT_TRUE(TOTAL().search(u(yes))) << yes;
  }
  for (const char* no : {"the total", "totals"}) EXPECT_FALSE(TOTAL().search(u(no))) << no;
  EXPECT_TRUE(VALUATION().search(u("valuation report")));
  EXPECT_TRUE(VALUATION().search(u("αποτιμηση περιουσιας")));
  EXPECT_FALSE(VALUATION().search(u("revaluation")));
  // The vocabulary patterns expect folded text, so a capital letter is enough to miss. Callers
  // have to fold before they search.
  EXPECT_FALSE(VALUATION().search(u("Valuation")));
  for (const char* yes : {"next section 2", "new  chapter", "κεφαλαιο 3"}) {
    EXPECT_TRUE(SECTION_BREAK().search(u(yes))) << yes;
  }
  for (const char* no : {"a section", "sections"}) EXPECT_FALSE(SECTION_BREAK().search(u(no)));
  EXPECT_EQ(NEGATIVE_HEADERS().size(), 19u);
  EXPECT_EQ(MONEY_HEADERS().size(), 67u + 10u + 6u + 4u);
  EXPECT_EQ(RELATION_WORDS().size(), 57u);
  // Lookups fold the word first, as the last check of this test does. A key that fold would change
  // could therefore not be found, so each key must already equal its own folded form.
  for (const KeySet* set : {&NEGATIVE_HEADERS(), &MONEY_HEADERS(), &RELATION_WORDS()}) {
    for (const auto& key : *set) EXPECT_EQ(fold(key), key) << text::to_utf8(key);
  }
  EXPECT_TRUE(RELATION_WORDS().contains(fold(u("Έκπτωσης"))));
}

// Builds a page with a single line over the whole text and one token per given span and box. The
// spans are not checked against the text, and no token gets a recovery record.
Page token_page(const std::string& text, const std::vector<std::pair<Span, LineBox>>& tokens) {
  Page page;
  page.text = u(text);
  page.provenance = "native";
  Line line{0, static_cast<std::ptrdiff_t>(page.text.size()), {}, {}};
  for (const auto& [span, box] : tokens)
    line.tokens.push_back(Token{span.first, span.second, box, {}});
  page.lines.push_back(line);
  return page;
}

TEST(MoneyScopeGeometry, JudgesWholeTokensAndGaps) {
  const Page plain = text_page(U"100 + 200");
  EXPECT_TRUE(geometry(plain, plain.lines[0], 0, 9));
  // Only the provenance changes between the two checks: the same span passes before and fails once
  // the page is marked "ocr".
  Page no_tokens = plain;
  no_tokens.provenance = "ocr";
  EXPECT_FALSE(geometry(no_tokens, no_tokens.lines[0], 0, 9));

  // Each text is one single token. For the longer ones the span 0 to 3 cuts the token; "2X3" is
  // covered whole and still fails, because the operator sits between digits inside one token. The
  // next loop shows that a leading sign or "x" does no harm.
  for (const char* one : {"2022-2023", "12/05", "2X3", "100+200"}) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(u(one).size());
    const Page p = token_page(one, {{{0, n}, {0, 0, 50, 10}}});
    EXPECT_FALSE(geometry(p, p.lines[0], 0, 3)) << one;
  }
  for (const char* one : {"-5", "x2", "1.200,50"}) {
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(u(one).size());
    const Page p = token_page(one, {{{0, n}, {0, 0, 50, 10}}});
    EXPECT_TRUE(geometry(p, p.lines[0], 0, n)) << one;
  }
  // The cases fit a limit of three times the taller box, with the limit itself allowed: heights 10
  // and 12 permit a gap of 36 and refuse 36.5. Zero heights leave room for a zero gap only, and a
  // negative gap, where the boxes overlap, passes.
  struct Gap {
    double height_a, height_b, gap;
    bool holds;
  } gaps[] = {{10, 12, 36, true}, {10, 12, 36.5, false}, {10, 10, 30, true}, {10, 10, 31, false},
              {0, 0, 0, true},    {0, 0, 1, false},      {10, 10, -5, true}};
  for (const Gap& g : gaps) {
    const Page p = token_page("10 20", {{{0, 2}, {0, 0, 10, g.height_a}},
                                        {{3, 5}, {10 + g.gap, 0, 30 + g.gap, g.height_b}}});
    EXPECT_EQ(geometry(p, p.lines[0], 0, 5), g.holds) << g.gap;
  }
  // Tokens that only touch the span are not selected.
  const Page far = token_page("10 20", {{{0, 2}, {0, 0, 10, 10}}, {{3, 5}, {500, 0, 520, 10}}});
  // The gap is 490 against a height of 10, so each token passes alone and only the span over both
  // fails.
  EXPECT_TRUE(geometry(far, far.lines[0], 0, 2));
  EXPECT_TRUE(geometry(far, far.lines[0], 3, 5));
  EXPECT_FALSE(geometry(far, far.lines[0], 0, 5));
  // Two selected tokens, one without a box: not shown to lie on its tokens.
  Page boxless = token_page("10 20", {{{0, 2}, {0, 0, 10, 10}}, {{3, 5}, {12, 0, 20, 10}}});
  EXPECT_TRUE(geometry(boxless, boxless.lines[0], 0, 5));
  boxless.lines[0].tokens[1].box.reset();
  EXPECT_FALSE(geometry(boxless, boxless.lines[0], 0, 5));
}

TEST(MoneyScopeArithmetic, MakesMembersOfMoneyOperands) {
  // Being a number in the expression is not enough to be a member. In "3 x 400 € = 1.200 €" the
  // plain factor 3 is dropped, and in "200 € + 10% = 220 €" the percentage is. Without a marker, a
  // label before the expression can vouch for it, but then a result is needed: "100 + 50" alone
  // gives nothing. A product under a label keeps its first factor and the result, "4|1.000". A
  // known unit after the result cancels the scope, so "kg" blocks while "kgs" does not.
  struct Case {
    const char* text;
    std::vector<std::string> scopes;
  } cases[] = {
      {"120 € + 30 € = 150 €", {"120|30|150"}},
      {"3 x 400 €", {}},
      {"3 x 400 € = 1.200 €", {"400|1.200"}},
      {"1.500 € − 200", {"1.500|200"}},
      {"200 − 1.500 €", {}},
      {"1.500 € − 200 − 50", {}},
      {"100 + 50 = 150 = 150 €", {}},
      {"150 € = 3 × 50", {}},
      {"200 € + 10% = 220 €", {"200|220"}},
      {"Αμοιβή: 4 × 250 = 1.000", {"4|1.000"}},
      {"Αμοιβή: 100 + 50 = 150", {"100|50|150"}},
      {"Αμοιβή: 100 + 50", {}},
      {"Αμοιβή: περίπου 4 × 250 = 1.000", {}},
      {"Αμοιβή: 2 x 3 = 6 m2", {}},
      {"Αμοιβή: 10 + 5 = 15 pages", {}},
      {"Αμοιβή: 4 x 5 = 20 kg", {}},
      {"Αμοιβή: 4 x 5 = 20 kgs", {"4|20"}},
      // An upper-case X is read literally: no operator of any set.
      {"3 X 400 € = 1.200 €", {"400|1.200"}},
      {"Αμοιβή: 3 X 400", {}},
  };
  for (const Case& c : cases) {
    const Page page = text_page(u(c.text));
    const auto result = arithmetic(page, gather(page));
    EXPECT_EQ(member_texts(page, result.scopes), c.scopes) << c.text;
  }
}

TEST(MoneyScopeArithmetic, AnchorsOnTheMarkerOrTheLabel) {
  const Page page = text_page(u("120 € + 30 € = 150 €"));
  const auto evidence = gather(page);
  const auto result = arithmetic(page, evidence);
  ASSERT_EQ(result.scopes.size(), 1u);
  EXPECT_EQ(result.scopes[0].anchor.kind, "CURRENCY_MARKER");
  // The marker nearest the start is the anchor: "120 " takes offsets 0 to 3, which puts the first
  // "€" at 4.
  EXPECT_EQ(result.scopes[0].anchor.start, 4);
  EXPECT_TRUE(result.extra.empty());  // every member was gathered already

  const Page labelled = text_page(u("Αμοιβή: 4 × 250 = 1.000"));
  const auto anchored = arithmetic(labelled, gather(labelled));
  ASSERT_EQ(anchored.scopes.size(), 1u);
  // The label's span runs to 8 because it takes in the colon and the space after the six letters,
  // while its value is the folded word alone.
  EXPECT_EQ(anchored.scopes[0].anchor, (Evidence{"FINANCIAL_LABEL", 0, 8, "strong", "αμοιβη", {}}));
  EXPECT_EQ(anchored.scopes[0].strength, "strong");

  // A weak marker 12 characters of white space away anchors, 13 do not.
  for (int spaces : {12, 13}) {
    const Page p = text_page(u("10 + 5 = 15" + std::string(spaces, ' ') + "ευρ0"));
    const auto r = arithmetic(p, gather(p));
    ASSERT_EQ(r.scopes.size(), spaces == 12 ? 1u : 0u) << spaces;
    if (spaces == 12) {
      EXPECT_EQ(r.scopes[0].strength, "weak");
    }
  }
}

TEST(MoneyScopeArithmetic, AddsCandidatesForUngatheredMembersOnce) {
  const Page page = text_page(u("120 € + 30 € = 150 €"));
  // Passing the markers alone leaves all three amounts ungathered, so arithmetic has to report
  // 120, 30 and 150 itself, one record each.
  std::vector<Evidence> markers;
  for (const Evidence& e : gather(page)) {
    if (e.kind == "CURRENCY_MARKER") markers.push_back(e);
  }
  const auto result = arithmetic(page, markers);
  ASSERT_EQ(result.extra.size(), 3u);
  EXPECT_EQ(result.extra[0], (Evidence{"AMOUNT_CANDIDATE", 0, 3, "strong", "120", {}}));
}

TEST(MoneyScopeTypedClauses, TakesTheValueOfAStrongLabel) {
  // A clause needs a fitting label and one clear amount: "approx.", a second amount or stray words
  // such as "until May" reject it. The periodic column covers a bracketed amount that follows an
  // accepted clause. The period word must stand outside the brackets and end the text, and with
  // "Note:" there is no clause to follow, so "(40) monthly" yields nothing.
  struct Case {
    const char* text;
    std::vector<std::string> clauses;
    std::vector<std::string> periodic;
  } cases[] = {
      {"Ενοίκιο: 500 €; Δαπάνη: 20 €", {"500", "20"}, {}},
      {"Μίσθωμα: 450 μηνιαίως", {"450"}, {}},
      {"Rent: 500 € monthly", {"500"}, {}},
      {"Rent: 500 € until May", {}, {}},
      {"Rent of 500", {"500"}, {}},
      {"Rent: approx. 500", {}, {}},
      {"Rent: 100 or 200", {}, {}},
      {"Σύνολο: 100", {}, {}},
      {"Rent:\n500", {"500"}, {}},
      {"Rent: 500 €; (40) monthly", {"500"}, {"40"}},
      {"Rent: 500 €; (40 monthly)", {"500"}, {}},
      {"Rent: 500 €; (40) monthly rent", {"500"}, {}},
      {"Note: 500 €; (40) monthly", {}, {}},
  };
  for (const Case& c : cases) {
    const Page page = text_page(u(c.text));
    const auto scopes = typed_clauses(page, gather(page));
    EXPECT_EQ(member_texts(page, scopes, "typed_financial_clause"), c.clauses) << c.text;
    EXPECT_EQ(member_texts(page, scopes, "periodic_expense"), c.periodic) << c.text;
  }
  // "500," is no gathered number; given as a candidate, its period suffix passes.
  const Page comma = text_page(u("Rent: 500, per month."));
  // The evidence holds just the candidate, so the label has to come from the page text itself.
  const auto given =
      typed_clauses(comma, {Evidence{"AMOUNT_CANDIDATE", 6, 9, "strong", "500", {}}});
  EXPECT_EQ(member_texts(comma, given), (std::vector<std::string>{"500"}));
  const Page two = text_page(u("Ενοίκιο: 500 €; Δαπάνη: 20 €"));
  const auto scopes = typed_clauses(two, gather(two));
  ASSERT_EQ(scopes.size(), 2u);
  EXPECT_EQ(scopes[1].anchor.start, 15);  // the clause starts at the space after ";"
}

TEST(MoneyScopeNarrative, LendsAMarkerToTheNextAmountOfItsLine) {
  // The words between marker and amount decide. An unknown word such as "Maria" or a semicolon
  // breaks the link, while a comma or brackets do not. Nine words may lie between, ten may not,
  // and a run of nine digits or more is not taken as an amount. Only the first amount after the
  // words is lent the marker.
  struct Case {
    const char* text;
    std::vector<std::string> members;
  } cases[] = {
      {"Καταβλήθηκαν 500 ευρώ αντί του αρχικού ποσού 600", {"600"}},
      {"500 EUR instead of the previous amount 450", {"450"}},
      {"500 EUR 450", {}},
      {"€ from the total 100 and 200", {"100"}},
      {"€. Note that the total 450", {"450"}},
      {"€. The total 450", {}},
      {"€ from the total; 450", {}},
      {"€ from the (total), 450", {"450"}},
      {"€ from the total the the the the the a 450", {"450"}},
      {"€ from the total the the the the the a a 450", {}},
      {"€ from Maria total 450", {}},
      {"€ from the total 2101234567", {}},
      {"€ from the total 123456789", {}},
      {"€ from the total 12345678", {"12345678"}},
  };
  for (const Case& c : cases) {
    const Page page = text_page(u(c.text));
    EXPECT_EQ(member_texts(page, narrative(page, gather(page))), c.members) << c.text;
  }
  // 90 folded characters pass, 91 do not (nine words each time).
  std::string six;
  // "from total" has 10 characters, and six times a space with a 12-letter word adds 78, giving
  // 88. A space and "a" make 90, a space and "an" make 91, so the character limit is tested with
  // the word count held at its own limit.
  for (int k = 0; k < 6; ++k) six += " προηγουμενου";
  for (const char* last : {"a", "an"}) {
    const std::string gap = "from total" + six + " " + last;
    const Page page = text_page(u("€ " + gap + " 450"));
    EXPECT_EQ(narrative(page, gather(page)).size(), std::string(last) == "a" ? 1u : 0u)
        << u(gap).size();
  }
  const Page weak = text_page(u("ευρ0 instead of the amount 450"));
  const auto scopes = narrative(weak, gather(weak));
  ASSERT_EQ(scopes.size(), 1u);
  EXPECT_EQ(scopes[0].strength, "weak");
}

// The third box, {10, 10, 60, 30}, is the one the token boxes in the cases below are set against.
CellRecovery proof(std::vector<std::string> methods, std::vector<double> confidences) {
  return CellRecovery{{0, 0, 10, 10}, {0, 0, 200, 100}, {10, 10, 60, 30}, methods, confidences};
}

Page recovered_page(const CellRecovery& recovery, LineBox box = {20, 12, 50, 28}) {
  Page page;
  page.text = U"450,00";
  page.provenance = "ocr";
  page.lines = {Line{0, 6, {Token{0, 6, box, recovery}}, {}}};
  return page;
}

TEST(MoneyScopeAssembly, ProvesReReadCells) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The confidences fit two bounds, both inclusive: the lowest at least 40 and the highest at
  // least 80. There must be at least two methods and as many confidences as methods. NaN needs
  // care, since a check written as "reject if below 40" would let it through. A token may fill the
  // cell exactly, but a zero width or one unit beyond the right edge fails.
  struct Case {
    CellRecovery recovery;
    LineBox token;
    bool scope;
  } cases[] = {
      {proof({"a", "b"}, {40, 80}), {20, 12, 50, 28}, true},
      {proof({"a", "b"}, {39, 95}), {20, 12, 50, 28}, false},
      {proof({"a", "b"}, {50, 79}), {20, 12, 50, 28}, false},
      {proof({"a"}, {95}), {20, 12, 50, 28}, false},
      {proof({"a", "b", "c"}, {90, 95}), {20, 12, 50, 28}, false},
      {proof({"a", "b"}, {nan, 95}), {20, 12, 50, 28}, false},
      {proof({"a", "b"}, {90, 95}), {10, 10, 60, 30}, true},
      {proof({"a", "b"}, {90, 95}), {20, 12, 20, 28}, false},
      {proof({"a", "b"}, {90, 95}), {20, 12, 61, 28}, false},
  };
  for (const Case& c : cases) {
    const Page page = recovered_page(c.recovery, c.token);
    const auto result = financial_scopes(page, gather(page));
    // Calling back() on an empty vector is undefined, so the details are read only when a scope
    // was made.
    const bool made = !result.scopes.empty();
    EXPECT_EQ(made, c.scope) << c.recovery.confidences.size() << " " << c.token[2];
    if (made) {
      EXPECT_EQ(result.scopes.back().kind, "financial_column_recovery");
      EXPECT_EQ(result.scopes.back().strength, "weak");
      EXPECT_EQ(result.scopes.back().anchor.provenance, Provenance(c.recovery));
      // The gathered candidate holds the span: no extra record.
      EXPECT_TRUE(result.extra.empty());
    }
  }
  CellRecovery negative = proof({"a", "b"}, {90, 95});
  negative.region_box = {-1, 0, 200, 100};
  const Page p = recovered_page(negative);
  EXPECT_TRUE(financial_scopes(p, gather(p)).scopes.empty());
  // Without the gathered candidate the proved cell adds its amount.
  const Page q = recovered_page(proof({"a", "b"}, {90, 95}));
  const auto bare = financial_scopes(q, {});
  ASSERT_EQ(bare.extra.size(), 1u);
  // The candidate's value is normalized: the text "450,00" becomes "450.00", while the span still
  // covers the six original characters.
  EXPECT_EQ(bare.extra[0], (Evidence{"AMOUNT_CANDIDATE", 0, 6, "strong", "450.00", {}}));
}

TEST(MoneyScopeAssembly, UnequalRecordsAndMixedLinesGiveNoScope) {
  Page page = recovered_page(proof({"a", "b"}, {90, 95}));
  page.text = U"450,00 €";
  page.lines[0].end = 8;
  // The second box also lies inside the cell, so the differing method list is what rejects the
  // line. Dropping that record afterwards leaves a proved token beside an unproved one, which is
  // rejected too.
  page.lines[0].tokens.push_back(Token{7, 8, LineBox{52, 12, 58, 28}, proof({"a", "c"}, {90, 95})});
  EXPECT_TRUE(financial_scopes(page, {}).scopes.empty());
  page.lines[0].tokens[1].recovery.reset();
  EXPECT_TRUE(financial_scopes(page, {}).scopes.empty());
}

TEST(MoneyScopeAssembly, ContainsNeedsFiniteBoxesAtNoNegativeCoordinate) {
  const double inf = std::numeric_limits<double>::infinity();
  // In the three refused cases the second box fits the first by plain comparison of edges. What
  // fails them is a zero width, a negative edge and an infinite edge.
  EXPECT_TRUE(contains({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_FALSE(contains({0, 0, 10, 10}, {5, 0, 5, 10}));
  EXPECT_FALSE(contains({-1, 0, 10, 10}, {0, 0, 5, 5}));
  EXPECT_FALSE(contains({0, 0, inf, 10}, {0, 0, 5, 5}));
}

TEST(MoneyScopeAssembly, KeepsScopeOrderAndLeavesInputsAlone) {
  const Page page =
      text_page(u("120 € + 30 € = 150 €\nΕνοίκιο: 500 €; Δαπάνη: 20 €\n"
                  "500 ευρώ αντί του αρχικού ποσού 600"));
  const auto evidence = gather(page);
  const Page page_copy = page;
  const auto evidence_copy = evidence;
  const auto result = financial_scopes(page, evidence);
  std::vector<std::string> kinds;
  for (const auto& s : result.scopes) kinds.push_back(s.kind);
  // Scopes are ordered by kind, not by position: the narrative one comes from the third line of
  // the text, yet precedes the clauses of the second.
  EXPECT_EQ(kinds, (std::vector<std::string>{"arithmetic", "narrative_financial_relation",
                                             "typed_financial_clause", "typed_financial_clause"}));
  EXPECT_EQ(page, page_copy);
  EXPECT_EQ(evidence, evidence_copy);
}

TEST(MoneyScopeAssembly, CountsOffsetsInCodePoints) {
  // An astral character and a combining accent before the expression.
  const Page page = text_page(u("𝐀 e\u0301 120 € + 30 € = 150 €"));
  const auto result = financial_scopes(page, gather(page));
  EXPECT_EQ(member_texts(page, result.scopes), (std::vector<std::string>{"120|30|150"}));
}

}  // namespace
}  // namespace quorvel::money
