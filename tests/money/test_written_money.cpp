/*
 * Checks how amounts of money written out in Greek words are found on a page, and how spacing,
 * labels and duration words decide whether a reading is kept. The tests climb from the word tables
 * and the lexeme pattern, through physical_page(), bounded(), context() and temporal_nearby(), to
 * resolutions(), which yields the finished amounts with their evidence. Input comes in two kinds:
 * plain text without boxes, where white space stands for layout, and tokens with boxes, where
 * distances are measured against the text height. Most tests are tables of cases lying just on
 * either side of a limit, so a changed threshold shows up as one named row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/greek_cardinals.h"
#include "money/written_money.h"
#include "support/money_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::MoneySheet;
using greek_cardinals::normalize;

// Page offsets count UTF-32 code points, not bytes. A Greek letter takes two bytes in UTF-8, so
// text must pass through here before any position in it is measured.
std::u32string u(const std::string& s) { return text::to_u32(s); }
std::string s8(std::u32string_view s) { return text::to_utf8(s); }

std::vector<std::string> lexemes(const std::string& text) {
  std::vector<std::string> out;
  for (const Match& m : LEXEMES().finditer(u(text))) out.push_back(m.group_utf8());
  return out;
}

// One native line holding the given tokens in the given order; the page text
// is their texts joined by single spaces.
Page boxed(const std::vector<std::pair<std::string, std::optional<LineBox>>>& tokens) {
  Page page{{}, {}, 7, "native", {}};
  Line line;
  for (const auto& [t, box] : tokens) {
    if (!page.text.empty()) page.text += U' ';
    // Taken after the separating space is added, so the token covers its own text and the space
    // belongs to no token.
    const auto start = static_cast<std::ptrdiff_t>(page.text.size());
    page.text += u(t);
    line.tokens.push_back(Token{start, static_cast<std::ptrdiff_t>(page.text.size()), box, {}});
  }
  // The single line ends with the last token and the text has no closing newline, unlike the
  // output of physical_page(), which ends every row with one.
  line.end = static_cast<std::ptrdiff_t>(page.text.size());
  page.lines.push_back(line);
  return page;
}

// The default row runs from 0 to 10, so heights are 10 and a limit such as 0.4 of the height reads
// as 4 units.
LineBox at(double x0, double x1, double y0 = 0, double y1 = 10) { return LineBox{x0, y0, x1, y1}; }

// Gives the first occurrence, so the needle must not also appear earlier in the page. A missing
// needle turns npos into -1 through the cast.
std::ptrdiff_t offset_of(const Page& page, const std::string& needle) {
  return static_cast<std::ptrdiff_t>(page.text.find(u(needle)));
}

TEST(WrittenMoneyVocabulary, TablesHoldFoldedEntries) {
  // The exact sizes make any added or removed entry fail here, even where no word below covers it.
  EXPECT_EQ(EURO().size(), 5u);
  EXPECT_EQ(DENOMINATIONS().size(), 10u);
  EXPECT_EQ(CENTS().size(), 4u);
  EXPECT_EQ(CONTEXTS().size(), 13u);
  EXPECT_EQ(TEMPORAL().size(), 8u);
  for (const char* w : {"Ευρώ", "EUR", "Euros", "€", "ΕΥΡΩ"}) {
    EXPECT_TRUE(EURO().contains(normalize(u(w)))) << w;
  }
  for (const char* w : {"Δολάρια", "USD"}) {
    EXPECT_TRUE(DENOMINATIONS().contains(normalize(u(w)))) << w;
    // Euro words and other currencies must stay in separate tables because a cents clause may
    // follow only euros: «δέκα δολάρια και πενήντα λεπτά» yields just «δέκα δολάρια».
    EXPECT_FALSE(EURO().contains(normalize(u(w)))) << w;
  }
  EXPECT_TRUE(CENTS().contains(normalize(u("λεπτό"))));
  EXPECT_TRUE(CENTS().contains(normalize(u("ΛΕΠΤΑ"))));
  const std::string decomposed = "λεπτα\xcc\x81";  // α + U+0301
  // A combining mark after a letter stays inside the word. If it split off, the decomposed
  // spelling could not be looked up as one lexeme.
  ASSERT_EQ(lexemes(decomposed), std::vector<std::string>{decomposed});
  EXPECT_TRUE(CENTS().contains(normalize(u(decomposed))));
  // The tables do not fold what they are asked for: the accented spelling misses and its
  // normalized form hits, so callers must normalize first.
  EXPECT_FALSE(CONTEXTS().contains(u("μηνιαίως")));
  EXPECT_TRUE(CONTEXTS().contains(normalize(u("μηνιαίως"))));
  // One entry can hold two words joined by a space, while the lexeme pattern splits the same
  // phrase in two, so a lookup by single lexemes would miss it.
  EXPECT_TRUE(CONTEXTS().contains(u("τραπεζικο λογαριασμο")));
  EXPECT_TRUE(TEMPORAL().contains(normalize(u("ΧΡΟΝΟΣ"))));
}

TEST(WrittenMoneyVocabulary, LexemesTable) {
  struct Case {
    std::string text;
    std::vector<std::string> lexemes;
  };
  // Separators stay inside a number only between digits: «1.234,56» is one lexeme, but «12.» gives
  // up its full stop. The underscore and white space vanish, and a change from letters to digits
  // starts a new lexeme.
  const std::vector<Case> cases = {
      {"1.234,56€ (χίλια)", {"1.234,56", "€", "(", "χίλια", ")"}},
      {"12.", {"12", "."}},
      {"a_b", {"a", "b"}},
      {"ευρώ2", {"ευρώ", "2"}},
      {"\xcc\x81"
       "ευρώ",
       {"\xcc\x81", "ευρώ"}},  // a lone mark starts no word: it is a symbol
      {"τραπεζικό λογαριασμό", {"τραπεζικό", "λογαριασμό"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lexemes(c.text), c.lexemes) << c.text;
}

TEST(WrittenMoneyPhysicalPage, TextPageComesBackUnchanged) {
  // With no boxes there is no evidence that «τριακό» and «σια» touch, so they stay apart, although
  // the same pieces are joined in the table below.
  const Page page = text_page(u("τριακό σια ευρώ"), 3);
  EXPECT_EQ(physical_page(page), page);
}

TEST(WrittenMoneyPhysicalPage, FragmentJoinsTable) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::optional<LineBox>>> tokens;
    std::string text;
  };
  // Heights are 10, so pieces join across a gap of up to 4: 30 to 34 joins and 30 to 34.5 does
  // not, nor does an overlap of 1. Touching is not enough, since «δέκα» and «πέντε» meet at 20 and
  // remain two words. Four pieces may form a word, but five stay separate. Tokens are put in order
  // from left to right, and a gap of 41 starts a new row. Tokens without a box or without width
  // disappear, which can leave the text empty.
  const std::vector<Case> cases = {
      {"touching", {{"τριακό", at(0, 30)}, {"σια", at(30, 45)}}, "τριακόσια\n"},
      {"gap 0.4 h", {{"τριακό", at(0, 30)}, {"σια", at(34, 49)}}, "τριακόσια\n"},
      {"wider gap", {{"τριακό", at(0, 30)}, {"σια", at(34.5, 49)}}, "τριακό σια\n"},
      {"overlap", {{"τριακό", at(0, 30)}, {"σια", at(29, 44)}}, "τριακό σια\n"},
      {"two words", {{"δέκα", at(0, 20)}, {"πέντε", at(20, 45)}}, "δέκα πέντε\n"},
      {"euro", {{"ευ", at(0, 10)}, {"ρώ", at(10, 20)}}, "ευρώ\n"},
      {"cents", {{"λε", at(0, 10)}, {"πτά", at(10, 25)}}, "λεπτά\n"},
      {"four fragments",
       {{"δε", at(0, 10)}, {"κα", at(10, 20)}, {"πέ", at(20, 30)}, {"ντε", at(30, 45)}},
       "δεκαπέντε\n"},
      {"five fragments",
       {{"ε", at(0, 5)},
        {"κα", at(5, 15)},
        {"τομ", at(15, 30)},
        {"μύρι", at(30, 50)},
        {"α", at(50, 55)}},
       "ε κα τομ μύρι α\n"},
      {"right to left", {{"ευρώ", at(40, 60)}, {"πέντε", at(0, 25)}}, "πέντε ευρώ\n"},
      {"no box dropped",
       {{"πέντε", at(0, 25)}, {"χ", std::nullopt}, {"ευρώ", at(30, 50)}},
       "πέντε ευρώ\n"},
      {"zero width dropped",
       {{"πέντε", at(0, 25)}, {"χ", at(27, 27)}, {"ευρώ", at(30, 50)}},
       "πέντε ευρώ\n"},
      {"wide gap", {{"πέντε", at(0, 25)}, {"ευρώ", at(66, 86)}}, "πέντε\nευρώ\n"},
      {"higher first", {{"πέντε", at(0, 25, 2, 12)}, {"ευρώ", at(100, 120)}}, "ευρώ\nπέντε\n"},
      {"nothing usable", {{"πέντε", std::nullopt}}, ""},
  };
  for (const Case& c : cases) {
    const Page page = boxed(c.tokens);
    const Page out = physical_page(page);
    EXPECT_EQ(s8(out.text), c.text) << c.name;
    // The 7 and "native" are set by boxed(), so these two checks show that the page's identity is
    // carried over to the rebuilt page.
    EXPECT_EQ(out.number, 7) << c.name;
    EXPECT_EQ(out.provenance, "native") << c.name;
    for (const Line& line : out.lines) {
      EXPECT_TRUE(line.block.empty());
      for (const Token& t : line.tokens) EXPECT_FALSE(t.recovery);
    }
  }
}

TEST(WrittenMoneyPhysicalPage, JoinedFragmentsKeepTheirTokensAndBoxes) {
  Page page =
      boxed({{"δε", at(0, 10)}, {"κα", at(10, 20)}, {"πέ", at(20, 30)}, {"ντε", at(30, 45)}});
  // Added only to prove that visual cells are not carried over to the rebuilt page.
  page.visual_cells.push_back(VisualCellEvidence{});
  const Page out = physical_page(page);
  ASSERT_EQ(out.lines.size(), 1u);
  const Line& line = out.lines[0];
  EXPECT_EQ(line.start, 0);
  // The pieces have 2 + 2 + 2 + 3 = 9 characters with no spaces left between them, and the newline
  // after the row lies outside the line.
  EXPECT_EQ(line.end, 9);
  ASSERT_EQ(line.tokens.size(), 4u);
  // Joining removes the space but does not merge tokens: neighbours share an offset, and each
  // keeps its own box for later use.
  EXPECT_EQ(line.tokens[1].start, line.tokens[0].end);
  EXPECT_EQ(s8(span_text(out, line.tokens[3].start, line.tokens[3].end)), "ντε");
  EXPECT_EQ(line.tokens[3].box, at(30, 45));
  EXPECT_TRUE(out.visual_cells.empty());
  EXPECT_EQ(resolutions(boxed({{"δε", at(0, 10)},
                               {"κα", at(10, 20)},
                               {"πέ", at(20, 30)},
                               {"ντε", at(30, 45)},
                               {"ευρώ", at(50, 70)}}))
                .size(),
            0u);  // the raw page reads fragments, which are no run
  // «ευρώ» starts 5 units after the last piece, more than the 4 allowed for joining, so it stays a
  // word of its own and can act as the currency.
  const Page glued = physical_page(boxed({{"δε", at(0, 10)},
                                          {"κα", at(10, 20)},
                                          {"πέ", at(20, 30)},
                                          {"ντε", at(30, 45)},
                                          {"ευρώ", at(50, 70)}}));
  const auto found = resolutions(glued);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].evidence[0].semantic, "15");
  // Four boxes from the pieces of «δεκαπέντε» and one from «ευρώ»: the amount reports the original
  // tokens, not one merged box.
  EXPECT_EQ(found[0].boxes.size(), 5u);
}

TEST(WrittenMoneyBounds, TextPages) {
  struct Case {
    std::string text;
    bool bounded;
  };
  // On text pages white space stands in for distance. One newline is allowed, but an empty line
  // breaks the span even when it holds spaces and tabs. Seven blanks pass and eight do not,
  // counting spaces and tabs together, while nine no-break spaces do no harm. A span may cover
  // five lines, not six.
  const std::vector<Case> cases = {
      {"τρία\n\nευρώ", false},
      {"τρία\n \t\nευρώ", false},
      {"τρία\nευρώ", true},
      {"τρία ευρώ", true},
      {"τρία        ευρώ", false},  // eight spaces
      {"τρία \t \t \t \tευρώ", false},
      {"τρία       ευρώ", true},  // seven
      {"τρία\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0\u00a0ευρώ", true},
      {"α\nβ\nγ\nδ\nε", true},
      {"α\nβ\nγ\nδ\nε\nζ", false},
  };
  for (const Case& c : cases) {
    const Page page = text_page(u(c.text));
    EXPECT_EQ(bounded(page, 0, static_cast<std::ptrdiff_t>(page.text.size())), c.bounded) << c.text;
  }
}

TEST(WrittenMoneyBounds, RowsOfTokens) {
  struct Case {
    std::string name;
    MoneySheet sheet;
    bool bounded;
  };
  // A first row «τρία» at x 0 (0..20) and top 0, height 10, and a second
  // row «ευρώ» where the case puts it.
  const auto two_rows = [](double x, double top) {
    MoneySheet s;
    s.line(0, {{0, "τρία"}}).line(top, {{x, "ευρώ"}});
    return s;
  };
  // A character is 5 wide, so «τρία» ends at 20 and 45 leaves a gap of 25, or 2.5 heights.
  // Downwards, 22.5 is 12.5 below the first row's bottom at 10 and passes; 23 fails. A row may
  // rise 1 unit into the one above, start 7.5 further left or 20 further right. «Χ» at 10 lies
  // between the two row starts and blocks the span, although it is added after «ευρώ»; at 0 it
  // shares the first row's origin and does not.
  std::vector<Case> cases = {
      {"gap 2.5 h", MoneySheet().line(0, {{0, "τρία"}, {45, "ευρώ"}}), true},
      {"gap wider", MoneySheet().line(0, {{0, "τρία"}, {45.5, "ευρώ"}}), false},
      {"row below", two_rows(0, 22.5), true},
      {"row too far below", two_rows(0, 23), false},
      {"row rises 0.1 ph", two_rows(0, 9), true},
      {"row rises more", two_rows(0, 8.5), false},
      {"left slack", two_rows(-7.5, 12), true},
      {"too far left", two_rows(-8, 12), false},
      {"indent 2 h", two_rows(20, 12), true},
      {"indent more", two_rows(20.5, 12), false},
      {"foreign column",
       MoneySheet().line(0, {{0, "τρία"}}).line(12, {{20, "ευρώ"}}).line(12, {{10, "Χ"}}), false},
      {"column at origin",
       MoneySheet().line(0, {{0, "τρία"}}).line(12, {{20, "ευρώ"}}).line(12, {{0, "Χ"}}), true},
  };
  for (const Case& c : cases) {
    const Page& page = c.sheet.page();
    // The 4 is the length of «ευρώ», so the span runs from the start of the page through that
    // word.
    EXPECT_EQ(bounded(page, 0, offset_of(page, "ευρώ") + 4), c.bounded) << c.name;
  }
}

TEST(WrittenMoneyBounds, RowTouchedOnlyByWhiteSpace) {
  Page page{u("τρία\n ευρώ"), {}, 0, "native", {}};
  page.lines.push_back(Line{0, 4, {Token{0, 4, at(0, 20), {}}}, {}});
  page.lines.push_back(Line{5, 10, {Token{6, 10, at(0, 20, 12, 22), {}}}, {}});
  // Offset 5 is the space that opens the second line and «ευρώ» starts at 6. A span ending there
  // enters the row without reaching a token, so there is no box to measure and the span is
  // refused.
  EXPECT_FALSE(bounded(page, 0, 6));
  EXPECT_TRUE(bounded(page, 0, 10));
  page.lines[1].tokens.clear();
  EXPECT_FALSE(bounded(page, 0, 10));  // a touched row without tokens
}

TEST(WrittenMoneyContext, TextBeforeTheAmount) {
  struct Case {
    std::string before;
    std::optional<std::string> context;
  };
  // The label must lead straight to the amount: a colon, an equals sign or a small word such as
  // «του» may stand between, but a full stop cuts it off. What comes before matters too:
  // «τραπεζικό λογαριασμό» gives REVIEW alone and nothing after «στον». In running text «κατέβαλε
  // το ποσό» counts only with «των». An empty result means no label, which is different from
  // REVIEW.
  const std::vector<Case> cases = {
      {"Ποσό: ", "HIGH"},
      {"Ποσό του: ", "HIGH"},
      {"Τίμημα ", "HIGH"},
      {"Οφειλή = ", "REVIEW"},
      {"Συνολικά το ", "REVIEW"},
      {"στον τραπεζικό λογαριασμό ", std::nullopt},
      {"τραπεζικό λογαριασμό ", "REVIEW"},
      {"Σύνολο: ", std::nullopt},
      {"Ποσό. ", std::nullopt},
      {"κατέβαλε το ποσό των ", "REVIEW"},
      {"κατέβαλε το ποσό ", std::nullopt},
      {"Ποσό:\n", "HIGH"},
      {"Ποσό:\n\n", std::nullopt},
      {"", std::nullopt},
      {"Ποσό:        ", std::nullopt},  // the label stands eight blanks away
  };
  for (const Case& c : cases) {
    const Page page = text_page(u(c.before + "πέντε"));
    EXPECT_EQ(context(page, offset_of(page, "πέντε")), c.context) << c.before;
  }
}

TEST(WrittenMoneyContext, LabelRowAboveOnTokens) {
  MoneySheet near;
  near.line(0, {{0, "Ποσό:"}}).line(12, {{0, "πέντε"}});
  EXPECT_EQ(context(near.page(), offset_of(near.page(), "πέντε")), "HIGH");
  MoneySheet far;
  // The words are the same as above and only the distance differs: the rows are 30 apart instead
  // of 2, so a label above counts only when it is near.
  far.line(0, {{0, "Ποσό:"}}).line(40, {{0, "πέντε"}});
  EXPECT_EQ(context(far.page(), offset_of(far.page(), "πέντε")), std::nullopt);
}

TEST(WrittenMoneyTemporal, DurationWordsOnTheRowAndToItsLeft) {
  const Page hours = text_page(u("3 ώρες"));
  EXPECT_TRUE(temporal_nearby(hours, hours.lines[0]));
  // Other forms of a listed word do not count, and «ωρεσχ», which merely begins like «ώρες», shows
  // that whole words are compared.
  for (const char* t : {"3 ώρας", "3 χρόνια", "ωρεσχ"}) {
    const Page p = text_page(u(t));
    EXPECT_FALSE(temporal_nearby(p, p.lines[0])) << t;
  }
  struct Case {
    std::string name;
    double label_x;
    double label_top;
    bool nearby;
  };
  // «Διάρκεια:» is 45 wide; the row «πενήντα λεπτά» starts at x 200.
  const std::vector<Case> cases = {
      {"just left", 150, 0, true},
      {"ten heights left", 55, 0, true},
      {"farther left", 54, 0, false},
      {"to the right", 300, 0, false},
      {"bottom touches top", 150, -10, false},
      {"overlaps a little", 150, -9, true},
  };
  for (const Case& c : cases) {
    MoneySheet sheet;
    sheet.line(0, {{200, "πενήντα λεπτά"}}).line(c.label_top, {{c.label_x, "Διάρκεια:"}});
    const Page& page = sheet.page();
    EXPECT_EQ(temporal_nearby(page, page.lines[0]), c.nearby) << c.name;
  }
}

using Found = fixtures::FoundAmount;

// Reduces each resolution to its text and confidence, which is what the table below compares;
// evidence and boxes are checked in separate tests.
std::vector<Found> written(const Page& page) {
  return fixtures::found_amounts(page, resolutions(page));
}

TEST(WrittenMoneyGrammar, EvidenceOfACurrencyAmount) {
  const Page page = text_page(u("πέντε ευρώ"));
  const auto found = resolutions(page);
  ASSERT_EQ(found.size(), 1u);
  const Resolution& r = found[0];
  EXPECT_EQ(r.start, 0);
  EXPECT_EQ(r.end, 10);
  EXPECT_EQ(r.confidence, "HIGH");
  EXPECT_TRUE(r.boxes.empty());
  // The order of the evidence is part of the comparison. The currency marker runs from 5, where
  // the number ends, so it includes the space before «ευρώ».
  const std::vector<Evidence> expected = {
      Evidence{"WRITTEN_AMOUNT", 0, 5, "strong", "5", {}},
      Evidence{"GRAMMAR_VALID", 0, 10, "strong", "", {}},
      Evidence{"CURRENCY_MARKER", 5, 10, "strong", "", {}},
      Evidence{"LAYOUT", 0, 10, "strong", "text", {}},
  };
  EXPECT_EQ(r.evidence, expected);
  const auto cents = resolutions(text_page(u("Ποσό: πενήντα λεπτά")));
  ASSERT_EQ(cents.size(), 1u);
  // The value is the count of cents as written, 50, not a fraction of a euro. Here the label takes
  // the place of the currency marker as third evidence.
  EXPECT_EQ(cents[0].evidence[0].semantic, "50");
  EXPECT_EQ(cents[0].evidence[2].kind, "FINANCIAL_LABEL");
  const auto bare = resolutions(text_page(u("Ποσό: πέντε")));
  ASSERT_EQ(bare.size(), 1u);
  // «Ποσό: » fills 0 to 6 and «πέντε» ends at 11. The label evidence is an empty span at the
  // amount's end, not the position of the label.
  EXPECT_EQ(bare[0].evidence[2], (Evidence{"FINANCIAL_LABEL", 11, 11, "strong", "", {}}));
}

TEST(WrittenMoneyGrammar, TextPagesTable) {
  struct Case {
    std::string text;
    std::vector<Found> found;
  };
  // A cents clause needs «και» or a comma after euros, a number below 100 and no duration wording
  // behind it; otherwise the euro part stands alone. Cents by themselves also need a label,
  // because «λεπτά» can mean minutes. A number without a currency needs a label and must end the
  // text or meet a closing mark, so «πέντε τεμάχια» gives nothing. Figures in brackets widen the
  // span once the bracket closes, and «χιλιάδες» without a multiplier is read only with such
  // figures, as REVIEW.
  const std::vector<Case> cases = {
      {"πέντε ευρώ", {{"πέντε ευρώ", "HIGH"}}},
      {"ΠΕΝΤΕ ΕΥΡΩ", {{"ΠΕΝΤΕ ΕΥΡΩ", "HIGH"}}},
      {"Πέντε €", {{"Πέντε €", "HIGH"}}},
      {"πέντε EUR", {{"πέντε EUR", "HIGH"}}},
      {"δέκα ευρώ και πενήντα λεπτά", {{"δέκα ευρώ και πενήντα λεπτά", "HIGH"}}},
      {"δέκα ευρώ, πενήντα λεπτά", {{"δέκα ευρώ, πενήντα λεπτά", "HIGH"}}},
      {"δέκα ευρώ, και πενήντα λεπτά", {{"δέκα ευρώ, και πενήντα λεπτά", "HIGH"}}},
      {"δέκα ευρώ πενήντα λεπτά", {{"δέκα ευρώ", "HIGH"}}},
      {"δέκα δολάρια και πενήντα λεπτά", {{"δέκα δολάρια", "HIGH"}}},
      {"δέκα ευρώ και πενήντα λεπτά μετά την υπογραφή", {{"δέκα ευρώ", "HIGH"}}},
      {"δέκα ευρώ και εκατό λεπτά", {{"δέκα ευρώ", "HIGH"}}},
      {"δέκα ευρώ και λεπτά", {{"δέκα ευρώ", "HIGH"}}},  // no cents number
      {"Ποσό: δέκα ευρώ και πενήντα λεπτά", {{"δέκα ευρώ και πενήντα λεπτά", "HIGH"}}},
      {"πέντε (5) ευρώ", {{"πέντε (5) ευρώ", "HIGH"}}},
      {"πέντε ευρώ (5,00 €)", {{"πέντε ευρώ (5,00 €)", "HIGH"}}},
      {"πέντε ευρώ (7,00 €)", {{"πέντε ευρώ (7,00 €)", "HIGH"}}},
      {"πέντε ευρώ (€ 5,00)", {{"πέντε ευρώ (€ 5,00)", "HIGH"}}},
      {"πέντε ευρώ (5,00 € ", {{"πέντε ευρώ", "HIGH"}}},
      {"Ποσό: πέντε λεπτά διάρκεια", {}},
      {"Διάρκεια: πέντε λεπτά", {}},
      {"πενήντα λεπτά", {}},
      {"Ποσό: ενενήντα εννέα λεπτά", {{"ενενήντα εννέα λεπτά", "HIGH"}}},
      {"Οφειλή: ενενήντα εννέα λεπτά", {{"ενενήντα εννέα λεπτά", "REVIEW"}}},
      {"Ποσό: εκατό λεπτά", {}},
      {"Ποσό: πέντε", {{"πέντε", "HIGH"}}},
      {"Ποσό: πέντε.", {{"πέντε", "HIGH"}}},
      {"Οφειλή: πέντε;", {{"πέντε", "REVIEW"}}},
      {"Ποσό: πέντε (5)", {}},
      {"Ποσό: πέντε τεμάχια", {}},
      {"πέντε", {}},
      {"Ποσό: μηδέν", {{"μηδέν", "HIGH"}}},
      {"δύο τρία ευρώ", {}},
      {"500 ευρώ", {}},
      {"χιλιάδες (5.000) ευρώ", {{"χιλιάδες (5.000) ευρώ", "REVIEW"}}},
      {"χιλιάδες ευρώ", {}},
      {"πέντε\nευρώ", {{"πέντε\nευρώ", "HIGH"}}},
      {"πέντε\n\nευρώ", {}},
      {"χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά",
       {{"χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά", "HIGH"}}},
      {"στο ποσό των τετρακοσίων πενήντα ευρώ (450,00 €)",
       {{"τετρακοσίων πενήντα ευρώ (450,00 €)", "HIGH"}}},
      {"δύο ευρώ και τρία ευρώ", {{"δύο ευρώ", "HIGH"}, {"τρία ευρώ", "HIGH"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(written(text_page(u(c.text))), c.found) << c.text;
}

TEST(WrittenMoneyGrammar, CentsInsideACurrencyAmountAreDropped) {
  const auto found = resolutions(text_page(u("Ποσό: δέκα ευρώ και πενήντα λεπτά")));
  ASSERT_EQ(found.size(), 1u);
  // The matched text includes the cents, but the value is that of the euro part, so a reader of
  // the evidence gets 10 and not 10.50.
  EXPECT_EQ(found[0].evidence[0].semantic, "10");
}

TEST(WrittenMoneyGrammar, ColumnScopeGivesTheContext) {
  MoneySheet sheet;
  // Nothing on the row of «πενήντα» names money, so the HIGH confidence comes from the heading
  // «Ποσό» above it at the same x of 200. «30,00» is in digits and yields no amount of its own.
  sheet.line(0, {{0, "Περιγραφή"}, {200, "Ποσό"}})
      .line(15, {{0, "Γραφική ύλη"}, {200, "πενήντα"}})
      .line(30, {{0, "Κοινόχρηστα"}, {200, "30,00"}});
  const Page& page = sheet.page();
  const auto found = resolutions(page);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(s8(span_text(page, *found[0].start, *found[0].end)), "πενήντα");
  EXPECT_EQ(found[0].confidence, "HIGH");
  ASSERT_EQ(found[0].boxes.size(), 1u);
  // Seven characters of width 5 take «πενήντα» from 200 to 235, and the row's top of 15 plus a
  // height of 10 gives 25.
  EXPECT_EQ(found[0].boxes[0], (LineBox{200, 15, 235, 25}));
}

}  // namespace
}  // namespace quorvel::money
