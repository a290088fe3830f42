/*
 * Pins the building blocks of the person-context rules, from single words up to a whole page.
 * Words are cleaned and folded to keys for the lookup tables, OCR boxes are turned into points,
 * and a page view then answers which neighbours read as one run and which words may belong to a
 * person. Many cases sit exactly on a limit with a partner just beyond it, so a changed comparison
 * shows at once. The given-name families are kept after they are built, so tests that swap the
 * lexicon must reset them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "names/person_context.h"
#include "support/ocr_fixtures.h"
#include "support/person_context_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace pc = person_context;
using fixtures::layout;
using fixtures::WordLine;
using text::u32;

class PersonWords : public fixtures::PersonLexiconTest {};

// Composition comes before stripping. This is why U+037E is removed as a semicolon, while U+0387
// turns into a middle dot, which is not among the stripped marks and stays. Apostrophes, hyphens,
// tabs and non-breaking spaces also stay, and so does a full stop inside the word.
TEST_F(PersonWords, CleanStripsOnlyTheMarksAtBothEnds) {
  struct Case {
    std::u32string in;
    std::u32string out;
  };
  const Case cases[] = {
      {U"", U""},
      {U".,;:!?\"«»“”‘’()[]{} ", U""},
      {U"«Μαρία»,", U"Μαρία"},
      {U"Α.Β", U"Α.Β"},
      {U"'Μαρία'", U"'Μαρία'"},
      {U"\tΜαρία\u00a0", U"\tΜαρία\u00a0"},
      {U"-Μαρία-", U"-Μαρία-"},
      {U"Μαρι\u0301α", U"Μαρία"},        // composed to the single letter
      {U"Μαρία\u037e", U"Μαρία"},        // the Greek question mark is a semicolon once composed
      {U"Μαρία\u0387", U"Μαρία\u00b7"},  // the ano teleia becomes the middle dot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.in));
    EXPECT_EQ(pc::clean(c.in), c.out);
  }
  // The middle dot left by clean() then keeps the word from passing as a Greek name word.
  EXPECT_FALSE(pc::GREEK().fullmatch(pc::clean(U"Μαρία\u0387")));
}

TEST_F(PersonWords, GreekNameWords) {
  struct Case {
    std::u32string word;
    bool matches;
  };
  // A plain run needs 2 to 30 letters, and a single hyphen, ordinary, U+2010 or non-breaking, may
  // join two runs. A second hyphen, a digit or a Latin letter fails the whole word.
  const Case cases[] = {
      {U"Μ", false},
      {U"Μα", true},
      {std::u32string(30, U'α'), true},
      {std::u32string(31, U'α'), false},
      {U"Αβ-Γδ", true},
      {U"Αβ\u2010Γδ", true},
      {U"Αβ\u2011Γδ", true},
      {U"Αβ\u2013Γδ", false},  // an en dash joins nothing
      {U"Αβ-Γδ-Εζ", false},
      {U"Μαρία1", false},
      {U"Maria", false},
      {U"ΐδα", true},
      {U"Ϊδα", true},
      {U"Καραΐσκου", true},
      {U"ΠΡΟΫΠΟΘΕΣΗ", true},
      {U"Άννα", true},
      {U"Ρωσίς", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.word));
    EXPECT_EQ(static_cast<bool>(pc::GREEK().fullmatch(c.word)), c.matches);
  }
}

TEST_F(PersonWords, TablesCompareFoldedCleanKeys) {
  // An entry lost from or added to the table shows up here, even if none of the lookups below uses
  // it.
  EXPECT_EQ(pc::RELATIONS().size(), 53u);
  // The lookups go through key(), which removes accents, case and outer marks. A raw word would
  // miss the table, so callers must build the key the same way.
  EXPECT_TRUE(pc::RELATIONS().count(pc::key(U"ΚΌΡΗΣ")));
  EXPECT_TRUE(pc::RELATIONS().count(pc::key(U"«σύζυγος»")));
  EXPECT_TRUE(pc::LEGAL_CODES().count(pc::key(U"ΚΠολΔ.")));
  EXPECT_TRUE(pc::PUBLICATION().count(pc::key(U"Τόμος")));
  EXPECT_TRUE(pc::POSSESSIVE().count(pc::key(U"της")));
  EXPECT_TRUE(pc::ARTICLES().count(pc::key(U"Τον")));
  EXPECT_FALSE(pc::ACCUSATIVE().count(pc::key(U"του")));
  EXPECT_TRUE(pc::component_anti_heads().count(pc::key(U"Οδός")));
}

TEST_F(PersonWords, CaseTests) {
  struct Case {
    std::u32string word;
    bool title;
    bool title_or_upper;
  };
  // Both halves of a hyphenated word must have their own capital, so Άννα-μαρία fails. The last
  // word starts with a single code point that is title case, neither upper nor lower.
  const Case cases[] = {
      {U"Μαρία", true, true},   {U"Άννα-Μαρία", true, true}, {U"ΜΑΡΙΑ", false, true},
      {U"μαρία", false, false}, {U"ΜαΡία", false, false},    {U"Άννα-μαρία", false, false},
      {U"ǅemal", true, true},  // a title-case letter first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.word));
    EXPECT_EQ(pc::title_case(c.word), c.title);
    EXPECT_EQ(pc::title_or_upper(c.word), c.title_or_upper);
  }
}

TEST_F(PersonWords, OcrTokensInPoints) {
  // The first word spans 200 to 300 by 100 to 150 pixels; times 72 / 200 that is 72 to 108 by 36
  // to 54 points. The first two numbers of the line key become the block and the third becomes the
  // row.
  const std::vector<OcrWord> words{fixtures::ocr_word("Μαρία", 200, 100, 100, 50, {3, 1, 7}),
                                   fixtures::ocr_word("Ελένη", 10, 10, 20, 20, {3, 2, 0})};
  const std::vector<pc::Token> tokens = pc::ocr_tokens(words, 200);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, U"Μαρία");
  EXPECT_EQ(*tokens[0].box, (TokenBox{72, 36, 108, 54}));
  EXPECT_EQ(tokens[0].row, 7);
  EXPECT_EQ(tokens[0].block, (BlockKey{3, 1}));
  EXPECT_EQ(tokens[1].block, (BlockKey{3, 2}));
  EXPECT_EQ(*tokens[1].box, (TokenBox{3.6, 3.6, 10.8, 10.8}));
  for (double dpi : {0.0, -72.0}) {
    // A resolution of zero or below has no meaning as a scale, so it raises an error before any
    // box is made.
    EXPECT_THROW(pc::ocr_tokens(words, dpi), ValueError);
  }
  EXPECT_TRUE(pc::ocr_tokens({}, 300).empty());
}

TEST_F(PersonWords, OverlapIsTheShareOfTheFirstBox) {
  struct Case {
    TokenBox a;
    TokenBox b;
    double share;
  };
  // The shared area is divided by the area of the first box, so the order of the arguments
  // matters. The pair sharing 5 x 5 gives 25 / 100 one way and 25 / 225 the other. A first box
  // without width gives 0 and not a division by zero.
  const Case cases[] = {
      {{2, 2, 4, 4}, {0, 0, 10, 10}, 1.0},    {{0, 0, 10, 10}, {20, 20, 30, 30}, 0.0},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, 0.0},  // touching along an edge
      {{5, 0, 5, 10}, {0, 0, 10, 10}, 0.0},    // no width
      {{0, 0, 10, 10}, {5, 5, 20, 20}, 0.25}, {{5, 5, 20, 20}, {0, 0, 10, 10}, 25.0 / 225.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(pc::overlap(c.a, c.b), c.share);
  }
}

TEST_F(PersonWords, ValidBoxes) {
  struct Case {
    std::optional<TokenBox> box;
    double width;
    bool ok;
  };
  const double inf = pc::kUnbounded;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A box needs finite edges, no negative start and a positive width and height. The page width is
  // an inclusive limit, so a right edge of 100 passes on a page 100 wide and 100.5 does not.
  const Case cases[] = {
      {TokenBox{0, 0, 1, 1}, inf, true},      {std::nullopt, inf, false},
      {TokenBox{-1, 0, 1, 1}, inf, false},    {TokenBox{0, 0, 0, 1}, inf, false},
      {TokenBox{0, 0, 1, 0}, inf, false},     {TokenBox{0, nan, 1, 1}, inf, false},
      {TokenBox{0, 0, inf, 1}, inf, false},   {TokenBox{0, 0, 100, 1}, 100, true},
      {TokenBox{0, 0, 100.5, 1}, 100, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pc::valid(c.box, c.width), c.ok);
  }
}

// Given-name lexicons written for the family tests.
class GivenNameFamilies : public ::testing::Test {
 protected:
  void SetUp() override {
    // The form Κοινόνα belongs to two different names, and Γαλήνη is listed twice with equal rows.
    // These are the two kinds of repeat that the build must treat differently.
    std::filesystem::create_directories(dir_.path() / "lexicons");
    fixtures::write_file(dir_.path() / "lexicons" / "greek_given_names.json",
                         R"({"schema_version": 1, "transliteration": {}, "names": [
          {"name": "Αλκυόνη", "gender": "female", "irregular_forms": ["Κοινόνα"]},
          {"name": "Βερενίκη", "gender": "female", "irregular_forms": ["Κοινόνα"]},
          {"name": "Γαλήνη", "gender": "female"},
          {"name": "Γαλήνη", "gender": "female"}]})");
    set_resource_dir_for_tests(dir_.path());
    // The families outlive a change of resource folder, so they need a reset of their own here and
    // after the test.
    pc::reset_for_tests();
  }
  void TearDown() override {
    set_resource_dir_for_tests({});
    pc::reset_for_tests();
  }
  // A folder for each test, so a test may delete or rewrite the lexicon without harm to the
  // others.
  fixtures::TempDir dir_;
};

TEST_F(GivenNameFamilies, AmbiguousFormsAreLeftOutAndEqualRowsShareOneFamily) {
  const auto& families = pc::families();
  // A form that leads to two names proves neither, so it gets no entry and does not merge the two
  // families.
  EXPECT_FALSE(families.count(fold(u32("Κοινόνα"))));
  ASSERT_TRUE(families.count(fold(u32("Αλκυόνη"))));
  EXPECT_FALSE(families.at(fold(u32("Αλκυόνη"))).count(fold(u32("Βερενίκη"))));
  ASSERT_TRUE(families.count(fold(u32("Γαλήνη"))));
  // An equal repeated row is no ambiguity, so the name keeps its family.
  EXPECT_TRUE(families.at(fold(u32("Γαλήνη"))).count(fold(u32("Γαλήνη"))));
  // Built once: the view stays when the file is gone.
  std::filesystem::remove(dir_.path() / "lexicons" / "greek_given_names.json");
  set_resource_dir_for_tests(dir_.path());
  // Compares addresses: a rebuild would have to read the deleted file, and the view stays the same
  // object even though the resource folder was set again.
  EXPECT_EQ(&pc::families(), &families);
}

TEST_F(GivenNameFamilies, AFailedBuildKeepsNothing) {
  std::filesystem::remove(dir_.path() / "lexicons" / "greek_given_names.json");
  // Setting the same folder again makes the lexicon loader forget what it may have read, so the
  // missing file is noticed.
  set_resource_dir_for_tests(dir_.path());
  EXPECT_ANY_THROW(pc::families());
  fixtures::write_file(dir_.path() / "lexicons" / "greek_given_names.json",
                       R"({"schema_version": 1, "transliteration": {}, "names": [
                           {"name": "Γαλήνη", "gender": "female"}]})");
  set_resource_dir_for_tests(dir_.path());
  // No reset_for_tests() stands between the failure and this call. The next use after a failed
  // build must try again by itself.
  EXPECT_TRUE(pc::families().count(fold(u32("Γαλήνη"))));
}

// ---------------------------------------------------------------- page view

class PersonPageView : public PersonWords {};

TEST_F(PersonPageView, JoinedOnOneLine) {
  // h = 10: the gap, the overlap and the vertical share at their bounds.
  struct Case {
    double second_x;    // the first box is (0, 0, 10, 10)
    double second_top;  // the second box is 10 wide and 10 tall
    BlockKey block;
    bool joined;
  };
  // With a first box ending at 10, a second one at 30 leaves a gap of 20, which is 2h, and one at
  // 8 overlaps by 2, which is 0.2h. A top at 7 leaves 3 of 10 in common, which is 0.3h. The limits
  // themselves are still joined.
  const Case cases[] = {
      {30, 0, {}, true},                            // gap exactly 2h
      {30.001, 0, {}, false},                       // wider
      {8, 0, {}, true},                             // overlap exactly 0.2h
      {7.999, 0, {}, false},  {12, 7, {}, true},    // vertical overlap exactly 0.3h
      {12, 7.001, {}, false}, {12, 0, {1}, false},  // another block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.second_x);
    const std::vector<pc::Token> tokens{
        {U"Α", TokenBox{0, 0, 10, 10}, 0, {}},
        {U"Β", TokenBox{c.second_x, c.second_top, c.second_x + 10, c.second_top + 10}, 0, c.block}};
    const pc::Page page(tokens, {});
    EXPECT_EQ(page.joined(0, 1), c.joined);
  }
  const pc::Page page(layout({{{"Α", "Β", "Γ"}}}), {});
  // A pair must be direct neighbours in reading order. The same token, a skipped one, a reversed
  // pair and indices outside the page give false and are not read.
  for (const auto& [a, b] : {std::pair{0, 0}, {0, 2}, {-1, 0}, {2, 3}, {1, 0}}) {
    EXPECT_FALSE(page.joined(a, b)) << a << "," << b;
  }
}

TEST_F(PersonPageView, JoinedAcrossALineWrap) {
  // Two lines of four 4-letter words (20 wide, 4 apart): each is 92 wide.
  struct Case {
    const char* what;
    std::vector<WordLine> lines;
    std::ptrdiff_t a;
    bool joined;
  };
  const std::vector<std::string> four{"Αααα", "Ββββ", "Γγγγ", "Δδδδ"};
  const std::vector<std::string> three{"Αααα", "Ββββ", "Γγγγ"};
  // The words are 10 tall, so the first line ends at y = 20. A second line at 40 drops by exactly
  // 2h, and a start at 30 against 10 is an indent of exactly 2h. The short line has three words,
  // and the narrow one has four but is just 4 * 10 + 3 * 4 = 52 wide against 92.
  const Case cases[] = {
      {"wrap", {{four, 10, 10, 0}, {four, 10, 30, 1}}, 3, true},
      {"drop of exactly 2h", {{four, 10, 10, 0}, {four, 10, 40, 1}}, 3, true},
      {"drop above 2h", {{four, 10, 10, 0}, {four, 10, 40.5, 1}}, 3, false},
      {"indent of exactly 2h", {{four, 10, 10, 0}, {four, 30, 30, 1}}, 3, true},
      {"indent above 2h", {{four, 10, 10, 0}, {four, 30.5, 30, 1}}, 3, false},
      {"a line of 3", {{three, 10, 10, 0}, {four, 10, 30, 1}}, 2, false},
      {"rows 2 apart", {{four, 10, 10, 0}, {four, 10, 30, 2}}, 3, false},
      {"another block", {{four, 10, 10, 0, {1}}, {four, 10, 30, 1, {2}}}, 3, false},
      {"narrow lines", {{{"Αα", "Ββ", "Γγ", "Δδ"}, 10, 10, 0}, {four, 10, 30, 1}}, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pc::Page page(layout(c.lines), {});
    EXPECT_EQ(page.joined(c.a, c.a + 1), c.joined);
  }
  // A token that does not end its line is not joined to the next line.
  const pc::Page page(layout({{four, 10, 10, 0}, {four, 10, 30, 1}}), {});
  // Token 2 has token 3 after it on its own line, so it cannot wrap to token 4.
  EXPECT_FALSE(page.joined(2, 4));
}

TEST_F(PersonPageView, SafePersonWords) {
  struct Case {
    std::vector<std::string> words;
    std::size_t i;
    bool plain;
    bool explicit_person;
  };
  // The plain test looks at the word itself. The stricter one for an explicit person also looks at
  // joined neighbours, so a legal form after the word or an anti-head before it turns the answer
  // to false.
  const Case cases[] = {
      {{"Μαρία"}, 0, true, true},
      {{"μαρία"}, 0, false, false},
      {{"ΜΑΡΙΑ"}, 0, true, true},
      {{"Maria"}, 0, false, false},
      {{"Μαρία,"}, 0, true, true},
      {{"«Μαρία»"}, 0, true, true},
      {{"Άννα-Μαρία"}, 0, true, true},
      {{"Γεώργιος", "ΕΠΕ"}, 0, true, false},  // a legal form joined on its line
      {{"Οδός", "Μαρία"}, 1, true, false},    // an anti-head joined on its line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.front());
    const pc::Page page(layout({{c.words}}), {});
    EXPECT_EQ(page.safe(c.i), c.plain);
    EXPECT_EQ(page.safe(c.i, true), c.explicit_person);
  }
  // The same two words beyond a gap of 2h do not touch each other.
  const pc::Page apart(layout({{{"Γεώργιος", "ΕΠΕ"}, 10, 10, 0, {}, 25}}), {});
  EXPECT_TRUE(apart.safe(0, true));
}

TEST_F(PersonPageView, SafeAgainstAddressBoxes) {
  const std::vector<pc::Token> tokens{{U"Μαρία", TokenBox{0, 0, 20, 10}, 0, {}}};
  struct Case {
    BBox address;
    bool plain;
    bool explicit_person;
  };
  // The word is 20 wide. An address from x = 10 covers 10 / 20, which the plain test still allows,
  // and one from 9 covers 11 / 20, which it does not. For an explicit person even 1 / 20 is too
  // much, but a shared edge is no overlap.
  const Case cases[] = {
      {{10, 0, 40, 10}, true, false},  // exactly half inside
      {{9, 0, 40, 10}, false, false},  // more than half
      {{20, 0, 40, 10}, true, true},   // touching the edge
      {{19, 0, 40, 10}, true, false},  // any positive overlap with an explicit person
  };
  for (const Case& c : cases) {
    Finding address(FindingType::ADDRESS, "Οδός", 0, "regex");
    address.bbox = c.address;
    const pc::Page page(tokens, std::vector<Finding>{address});
    EXPECT_EQ(page.safe(0), c.plain);
    EXPECT_EQ(page.safe(0, true), c.explicit_person);
  }
}

TEST_F(PersonPageView, ConflictsAreAddressAndCompanyParts) {
  // The whole box would also claim the empty space to the right of the shorter second line, so the
  // parts are used in its place when there are any.
  Finding two_lines(FindingType::ADDRESS, "Οδός", 0, "regex");
  two_lines.bbox = BBox{0, 0, 50, 30};
  two_lines.bbox_parts = {BBox{0, 0, 50, 10}, BBox{0, 20, 30, 30}};
  // A company without a box has no place on the page and adds no conflict.
  const Finding bare(FindingType::COMPANY_NAME, "Αλφα", 0, "regex");
  Finding name(FindingType::NAME, "Μαρία", 0, "regex");
  name.bbox = BBox{0, 0, 5, 5};
  Finding company(FindingType::COMPANY_NAME, "Αλφα", 0, "regex");
  company.bbox = BBox{60, 0, 90, 10};
  const pc::Page page(layout({{{"Μαρία"}}}), std::vector<Finding>{two_lines, bare, name, company});
  // The conflicts keep the order of the findings, and the name is left out because it does not
  // compete with itself.
  EXPECT_EQ(page.conflicts(),
            (std::vector<TokenBox>{{0, 0, 50, 10}, {0, 20, 30, 30}, {60, 0, 90, 10}}));
}

TEST_F(PersonPageView, KeysRowsAndBounds) {
  // Rows are told apart by block and row number together, so Μαρία in block {1, 2} does not join
  // row 0 of block {1, 1}. The word μου comes last in the input but shares block and row with the
  // first two, which gives the indices 0, 1 and 3.
  const pc::Page page(layout({{{"Η", "ΚΌΡΗ"}, 10, 10, 0, {1, 1}},
                              {{"Μαρία"}, 10, 30, 0, {1, 2}},
                              {{"μου"}, 40, 10, 0, {1, 1}}}),
                      {});
  EXPECT_EQ(page.keys(), (std::vector<std::u32string>{U"η", U"κορη", U"μαρια", U"μου"}));
  ASSERT_EQ(page.rows().size(), 2u);
  EXPECT_EQ(page.rows()[0].second, (std::vector<std::size_t>{0, 1, 3}));
  // The bounds run from the first word at x = 10 to the end of μου, 40 + 3 * 5 = 55.
  EXPECT_EQ(page.bounds({1, 1}, 0), (TokenBox{10, 10, 55, 20}));
  // An unknown block gives a null pointer, so callers must check before use.
  EXPECT_EQ(page.row({1, 3}, 0), nullptr);
}

// A page shown turned reads its rows in the reading frame: the same words
// turned a quarter on the render are joined exactly as upright ones.
TEST_F(PersonPageView, GeometryIsReadInTheReadingFrame) {
  const pdf::ReadingFrame turned(1, 612, 792);
  std::vector<pc::Token> device = layout({{{"Αααα", "Ββββ"}}});
  // On the device the two words now stand one above the other. Judged there they would share no
  // height and would not be joined.
  for (pc::Token& t : device) t.box = pc::token_box(turned.to_device(pc::bbox(*t.box)));
  const pc::Page page(device, {}, turned);
  EXPECT_TRUE(page.joined(0, 1));
  // The page keeps both frames: the device box is the input unchanged, and box() gives the upright
  // one that the distance rules work with.
  EXPECT_EQ(page.device_box(0), *device[0].box);
  EXPECT_EQ(page.box(0), (TokenBox{10, 10, 30, 20}));
}

}  // namespace
}  // namespace quorvel
