/*
 * Checks the queries of a person_context Page on small hand-made pages: author chains, table
 * cells, repeat contexts, wrapped values and given names. A test builds tokens with boxes, hands
 * them to a Page together with a list of findings, and asks about one token by its index, so
 * adding or moving a word in a case also means checking its index. Several layouts sit exactly on
 * a geometric limit and their neighbours just past it, which records whether the limit itself
 * still counts. Those limits scale with the token height h, which is 10 here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "names/person_context.h"
#include "support/person_context_fixtures.h"

namespace quorvel {
namespace {

namespace pc = person_context;
using fixtures::layout;
using fixtures::WordLine;

class PersonPageQueries : public fixtures::PersonLexiconTest {};

TEST_F(PersonPageQueries, AuthorChains) {
  struct Case {
    const char* what;
    std::vector<std::string> words;
    std::size_t i;
    bool chain;
  };
  // A chain needs an introducer before it and evidence after it: a legal code is enough alone, a
  // publication word only together with a locator. Νικολάου passes beside Παπαδόπουλος but not
  // beside Αντωνίου, so not each atom needs a surname ending. The search ahead covers seven
  // tokens: with the chain at 1, a code at index 8 counts and one at 9 does not.
  const Case cases[] = {
      {"publication and locator", {"σε", "Παπαδόπουλος/Νικολάου", "έκδοση", "σελ"}, 1, true},
      {"legal code", {"σε", "Παπαδόπουλος/Γεωργίου", "ΚΠολΔ."}, 1, true},
      {"no introducer", {"Παπαδόπουλος/Νικολάου", "έκδοση", "σελ"}, 0, false},
      {"publication alone", {"σε", "Παπαδόπουλος/Νικολάου", "έκδοση"}, 1, false},
      {"no surname ending", {"σε", "Αντωνίου/Νικολάου", "ΚΠολΔ"}, 1, false},
      {"one author", {"σε", "Παπαδόπουλος", "ΚΠολΔ"}, 1, false},
      {"five authors", {"σε", "Παπαδόπουλος/Αβγδ/Αβγδ/Αβγδ/Αβγδ", "ΚΠολΔ"}, 1, false},
      {"short atom", {"σε", "Παπαδόπουλος/Νικ", "ΚΠολΔ"}, 1, false},
      {"lower-case atom", {"σε", "Παπαδόπουλος/νικολάου", "ΚΠολΔ"}, 1, false},
      {"empty atom", {"σε", "Παπαδόπουλος//Νικολάου", "ΚΠολΔ"}, 1, false},
      {"introducer three back",
       {"σε", "Αβγδ", "Αβγδ", "Αβγδ", "Παπαδόπουλος/Νικολάου", "ΚΠολΔ"},
       4,
       false},
      {"code as the seventh after",
       {"σε", "Παπαδόπουλος/Νικολάου", "α", "β", "γ", "δ", "ε", "ζ", "ΚΠολΔ"},
       1,
       true},
      {"code as the eighth after",
       {"σε", "Παπαδόπουλος/Νικολάου", "α", "β", "γ", "δ", "ε", "ζ", "η", "ΚΠολΔ"},
       1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The empty findings list keeps company boxes out of these cases, so the words alone decide.
    const pc::Page page(layout({{c.words}}), {});
    EXPECT_EQ(page.author_chain(c.i), c.chain);
  }
}

TEST_F(PersonPageQueries, AuthorChainInsideACompanyBox) {
  const std::vector<pc::Token> tokens = layout({{{"σε", "Παπαδόπουλος/Νικολάου", "ΚΠολΔ"}}});
  const TokenBox& b = *tokens[1].box;
  const double half = (b[2] - b[0]) / 2;
  // A company box starting at the middle of the token covers exactly half of it and the chain
  // stands; starting one unit further left it covers more than half and the chain is refused.
  for (const auto& [x0, chain] : {std::pair{b[0] + half, true}, {b[0] + half - 1, false}}) {
    Finding company(FindingType::COMPANY_NAME, "Αλφα", 0, "regex");
    // The box runs far past the token to the right and covers its full height, so x0 alone sets
    // the covered share.
    company.bbox = BBox{x0, 0, 1000, 100};
    const pc::Page page(tokens, std::vector<Finding>{company});
    EXPECT_EQ(page.author_chain(1), chain);
  }
}

// A row label, then cells; h = 10 and the label is 25 wide.
std::vector<pc::Token> cell_row(std::vector<std::pair<std::u32string, double>> cells,
                                double label_height = 10) {
  std::vector<pc::Token> tokens{{U"Μαρία", TokenBox{0, 0, 25, label_height}, 0, {}}};
  // Every cell is 5 wide whatever its text, so the gap to the next cell is the difference of their
  // x values less 5.
  for (const auto& [text, x] : cells) tokens.push_back({text, TokenBox{x, 0, x + 5, 10}, 0, {}});
  return tokens;
}

TEST_F(PersonPageQueries, TableCells) {
  struct Case {
    const char* what;
    std::vector<pc::Token> tokens;
    std::size_t i;
    bool cell;
  };
  // The label ends at 25, so a cell at 31 leaves a gap of 6, above 0.5h = 5, while one at 30
  // leaves exactly 5 and fails. Gutters must likewise exceed 2h = 20: from 36 to 57 is 21, from 36
  // to 56 only 20. Two separators do not help a row of three tokens.
  const Case cases[] = {
      {"two separators", cell_row({{U"|", 31}, {U"α", 40}, {U"|", 50}}), 0, true},
      {"a row of three", cell_row({{U"|", 31}, {U"|", 50}}), 0, false},
      {"not the first", cell_row({{U"|", 31}, {U"α", 40}, {U"|", 50}}), 1, false},
      {"label gap exactly 0.5h", cell_row({{U"|", 30}, {U"α", 40}, {U"|", 50}}), 0, false},
      {"two wide gutters", cell_row({{U"α", 31}, {U"β", 57}, {U"γ", 83}}), 0, true},
      {"gutters of exactly 2h", cell_row({{U"α", 31}, {U"β", 56}, {U"γ", 81}}), 0, false},
      {"broken bar separators", cell_row({{U" ¦ ", 31}, {U"α", 40}, {U"¦", 50}}), 0, true},
      {"zero height", cell_row({{U"|", 31}, {U"α", 40}, {U"|", 50}}, 0), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pc::Page page(c.tokens, {});
    EXPECT_EQ(page.table_cell(c.i), c.cell);
  }
}

TEST_F(PersonPageQueries, RepeatContexts) {
  const pc::Page article(layout({{{"της", "Μαρίας"}}}), {});
  EXPECT_TRUE(article.repeat_context(1));
  EXPECT_FALSE(article.repeat_context(0));
  // The 40 at the end spreads the two words apart; an article that far from the name no longer
  // introduces it.
  const pc::Page apart(layout({{{"της", "Μαρίας"}, 10, 10, 0, {}, 40}}), {});
  EXPECT_FALSE(apart.repeat_context(1));
  // No article here: being the label of a table row is a repeat context by itself.
  const pc::Page cell(cell_row({{U"|", 31}, {U"α", 40}, {U"|", 50}}), {});
  EXPECT_TRUE(cell.repeat_context(0));
}

// A clipped row label "Παπαδοπού" (45 x 10 at the origin), its separator and
// two cells, and the one-token continuation "λου" below it.
struct WrapLayout {
  double drop = 5;         // continuation top - label bottom
  double offset = 0;       // continuation left - label left
  double height = 10;      // continuation height
  double sep_gap = 6;      // separator left - label right
  double sep_top = -1;     // separator top; the label's is 0
  double cont_width = 15;  // continuation width
  std::u32string suffix = U"λου";
  std::u32string prefix = U"Παπαδοπού";

  std::vector<pc::Token> tokens() const {
    // Both separators and the cell hang on sep_x, so changing sep_gap moves the rest of the row
    // and keeps its inner spacing.
    const double sep_x = 45 + sep_gap;
    return {{prefix, TokenBox{0, 0, 45, 10}, 1, {}},
            {U"|", TokenBox{sep_x, sep_top, sep_x + 3, 11}, 1, {}},
            {U"ΑΦΜ", TokenBox{sep_x + 10, 0, sep_x + 25, 10}, 1, {}},
            {U"|", TokenBox{sep_x + 30, -1, sep_x + 33, 11}, 1, {}},
            {suffix, TokenBox{offset, 10 + drop, offset + cont_width, 10 + drop + height}, 2, {}}};
  }
};

TEST_F(PersonPageQueries, WrappedTableValues) {
  struct Case {
    const char* what;
    WrapLayout layout;
    bool found;
  };
  // Starts from the layout that is found and changes one field, so a failing case points at a
  // single limit.
  const auto with = [](auto change) {
    WrapLayout l;
    change(l);
    return l;
  };
  // With h = 10 the limits are inclusive: 7.5 for the drop, 3.5 for the offset, 4 and 12 for the
  // height, 10 for the separator gap. A separator from 0.5 to 11 is still 10.5 tall and yet fails,
  // so its top edge must reach the label's. A continuation 52 wide fails because it crosses the
  // separator's left edge at 51.
  const Case cases[] = {
      {"the clipped word", {}, true},
      {"drop of exactly 0.75h", with([](WrapLayout& l) { l.drop = 7.5; }), true},
      {"drop beyond", with([](WrapLayout& l) { l.drop = 7.6; }), false},
      {"offset of exactly 0.35h", with([](WrapLayout& l) { l.offset = 3.5; }), true},
      {"offset beyond", with([](WrapLayout& l) { l.offset = 3.6; }), false},
      {"height of exactly 0.4h", with([](WrapLayout& l) { l.height = 4; }), true},
      {"height of exactly 1.2h", with([](WrapLayout& l) { l.height = 12; }), true},
      {"taller", with([](WrapLayout& l) { l.height = 12.1; }), false},
      {"separator exactly h after", with([](WrapLayout& l) { l.sep_gap = 10; }), true},
      {"separator further", with([](WrapLayout& l) { l.sep_gap = 10.5; }), false},
      {"separator as tall as the label", with([](WrapLayout& l) { l.sep_top = 0; }), true},
      {"separator shorter", with([](WrapLayout& l) { l.sep_top = 0.5; }), false},
      {"continuation past the separator", with([](WrapLayout& l) { l.cont_width = 52; }), false},
      {"a five-letter suffix", with([](WrapLayout& l) { l.suffix = U"λουου"; }), false},
      {"a capital in the suffix", with([](WrapLayout& l) { l.suffix = U"Λου"; }), false},
      {"a prefix that is a given name", with([](WrapLayout& l) { l.prefix = U"Μαρία"; }), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pc::Page page(c.layout.tokens(), {});
    const auto wrapped = page.wrapped_table_value(0);
    ASSERT_EQ(wrapped.has_value(), c.found);
    if (wrapped) {
      // The result pairs the index of the continuation token, last of the five, with the two
      // pieces joined without space or hyphen.
      EXPECT_EQ(wrapped->first, 4u);
      EXPECT_EQ(wrapped->second, c.layout.prefix + c.layout.suffix);
    }
  }
  // A continuation row of two tokens gives nothing.
  std::vector<pc::Token> two = WrapLayout{}.tokens();
  two.push_back({U"α", TokenBox{20, 15, 25, 25}, 2, {}});
  EXPECT_FALSE(pc::Page(two, {}).wrapped_table_value(0));
}

TEST_F(PersonPageQueries, WrappedTableValueUnderAHeading) {
  struct Case {
    std::u32string heading;
    bool found;
  };
  const Case cases[] = {
      {U"Επώνυμο", true},     // a NAME label
      {U"Διεύθυνση", false},  // a label of another kind
      {U"Οδός", false},       // a component anti-head, no NAME label
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.heading));
    // The heading goes in first, which shifts the clipped label from index 0 to 1. Its bottom is
    // 10 above the label's top.
    std::vector<pc::Token> tokens{{c.heading, TokenBox{0, -20, 40, -10}, 0, {}}};
    for (pc::Token& t : WrapLayout{}.tokens()) tokens.push_back(t);
    // Views need boxes at or below the origin: move everything down.
    for (pc::Token& t : tokens) {
      TokenBox& b = *t.box;
      b[1] += 30;
      b[3] += 30;
    }
    const pc::Page page(tokens, {});
    EXPECT_EQ(page.wrapped_table_value(1).has_value(), c.found);
  }
}

TEST_F(PersonPageQueries, GivenPassesTheFlagToSafe) {
  // Indices run on over the lines: Μαρία is 0, ΕΠΕ 1 and Ρόδι 2. The neighbour ΕΠΕ rules Μαρία out
  // only when the flag is set.
  const pc::Page page(layout({{{"Μαρία", "ΕΠΕ"}}, {{"Ρόδι"}, 10, 40, 1}}), {});
  EXPECT_TRUE(page.given(0));
  EXPECT_FALSE(page.given(0, true));
  EXPECT_FALSE(page.given(2));  // safe, but no given name
}

}  // namespace
}  // namespace quorvel
