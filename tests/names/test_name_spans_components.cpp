// Person components on OCR words: the pair pass and its structures, the
// signature columns, the patronyms, the reconsideration that admits
// components, the bounded-phrase test and the reconciliation that joins
// components into complete spans.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "lexicons/ner_detect.h"
#include "names/name_spans_ocr.h"
#include "support/detector_support.h"

namespace quorvel::name_spans {
namespace {

// The two keys differ in the last number only, which makes kAbove the line directly before kLine.
// The signature column tests need that, since a heading is looked for on the line above the pair.
constexpr LineKey kLine{1, 1, 2};
constexpr LineKey kAbove{1, 1, 1};

// The defaults put a word of 60 by 20 at top 200 on kLine, so a test spells out just the measure
// it is about. Many limits below are multiples of that height of 20.
OcrWord at(std::string text, double left, double top = 200, double width = 60, double height = 20,
           LineKey line = kLine) {
  return OcrWord{std::move(text), left, top, width, height, line, std::nullopt};
}

// Words of one line, 60 wide and 10 apart from x 100.
std::vector<OcrWord> line_of(const std::vector<std::string>& texts, LineKey line = kLine,
                             double top = 200) {
  // Word i starts at 100 + 70 * i: the third word spans 240 to 300. The gap of 10 is half the
  // height, small enough for neighbours to count as adjacent in the tables below.
  std::vector<OcrWord> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    out.push_back(at(texts[i], 100 + 70 * static_cast<double>(i), top, 60, 20, line));
  }
  return out;
}

// Makes the finding a detector would give for one word. The main box has the default margin of 5
// pixels on each side, while the content part is taken with margin 0 and so equals the word's own
// box. The page is 0, whatever page the test later passes on.
OcrFinding name_over(const OcrWord& w, std::string source = "ner",
                     std::optional<std::string> version = "v1") {
  Finding f(FindingType::NAME, w.text, 0, std::move(source));
  f.source_version = std::move(version);
  const Box box = union_box(std::span<const OcrWord>(&w, 1));
  return OcrFinding{f, box, {}, {union_box(std::span<const OcrWord>(&w, 1), 0)}, {}, {}, false};
}

// The list is shared and constant, so the tests can compare pointers to see whether a function
// gave back its input or built a new list.
OcrFindingList list_of(std::vector<OcrFinding> findings) {
  return std::make_shared<const std::vector<OcrFinding>>(std::move(findings));
}

// Builds the page from word indices directly, without findings: `names` are the words a name owns,
// `conflicts` those with a conflicting owner. This lets the pair pass be tested apart from the
// code that works out ownership.
OcrPersonPage page_of(const std::vector<OcrWord>& words, WordIndexSet names,
                      WordIndexSet conflicts = {}) {
  return ocr_person_page(words, NameOwners{std::move(names), std::move(conflicts)});
}

// Writes the pairs as one string so that a table row can hold the expected result.
// "2:numbered_person_row<1,> " means that word 2 is a candidate with that context, linked to
// anchor 1. A context without an entry in `links` makes at() throw, so the two maps must have the
// same keys.
std::string contexts_text(const StructuredPairs& pairs) {
  std::string out;
  for (const auto& [i, context] : pairs.contexts) {
    out += std::to_string(i) + ":" + context + "<";
    for (const std::size_t a : pairs.links.at(i)) out += std::to_string(a) + ",";
    out += "> ";
  }
  return out;
}

// The tables below depend on which words the lexicons know: "Γεώργιος" is a given name, "Smith" is
// not. If a lexicon changes, this test fails with the word in question, which is easier to read
// than a row of failing table cases.
TEST(OcrPersonComponents, LexiconFactsTheTablesRelyOn) {
  for (const char* given : {"Γεώργιος", "Μαρία", "Νίκος", "Ελένη"}) {
    EXPECT_TRUE(known_given(std::string_view(given))) << given;
  }
  EXPECT_FALSE(known_given(std::string_view("Παπαδόπουλος")));
  EXPECT_FALSE(known_given(std::string_view("Smith")));
  EXPECT_TRUE(role_word(U"Πρόεδρος"));
  EXPECT_TRUE(role_word(U"1. Γραμματέας:"));
  EXPECT_TRUE(role_word(U"Chairperson"));
  EXPECT_TRUE(role_word(U"Ταμίας")) << "a generic governance role of the lexicon";
  EXPECT_FALSE(role_word(U"Διεύθυνση"));
}

// ---------------------------------------------------------------- patronyms

TEST(OcrPersonComponents, PatronymAfterTable) {
  // `names` holds the owned word indices and `position` the place in the row where the patronym is
  // looked for, which is the word before the article.
  struct Case {
    const char* what;
    std::vector<OcrWord> row;
    WordIndexSet names;
    std::size_t position;
    bool expected;
  };
  // The article 10 after the given name, the father's name `gap` after it.
  const auto three = [](std::string a, std::string b, std::string c, double gap = 10,
                        double second_top = 200, double c_height = 20) {
    // The first word ends at 160 and the article spans 170 to 210, so the first gap is fixed at 10
    // and `gap` changes the second one alone.
    return std::vector<OcrWord>{at(std::move(a), 100, 200, 60, 20),
                                at(std::move(b), 170, second_top, 40, 20),
                                at(std::move(c), 210 + gap, 200, 60, c_height)};
  };
  // The father's name must be both owned and a known given name. The vertical cases move the
  // article: at top 220 it merely touches the other words' bottom edge, and at 219 it shares one
  // pixel, which is enough. Starting at the last or second to last word leaves too few words for
  // an article and a name, and the answer is false.
  const std::vector<Case> cases = {
      {"plain", three("Μαρία", "του", "Νίκος"), {2}, 0, true},
      {"capitals", three("Μαρία", "ΤΟΥ", "Νίκος"), {2}, 0, true},
      {"accented feminine", three("Μαρία", "Τής", "Νίκος"), {2}, 0, true},
      {"not an article", three("Μαρία", "και", "Νίκος"), {2}, 0, false},
      {"father not owned", three("Μαρία", "του", "Νίκος"), {}, 0, false},
      {"father owned but unknown", three("Μαρία", "του", "Παπαδόπουλος"), {2}, 0, false},
      {"full stop", three("Μαρία.", "του", "Νίκος"), {2}, 0, false},
      {"colon", three("Μαρία:", "του", "Νίκος"), {2}, 0, false},
      {"question mark", three("Μαρία?", "του", "Νίκος"), {2}, 0, false},
      {"comma allowed", three("Μαρία,", "του", "Νίκος"), {2}, 0, true},
      // Heights 20 and 30 on the second step: 1.5 x 30 = 45.
      {"gap of 1.5 x larger", three("Μαρία", "του", "Νίκος", 45, 200, 30), {2}, 0, true},
      {"gap beyond 1.5 x larger", three("Μαρία", "του", "Νίκος", 46, 200, 30), {2}, 0, false},
      {"touching", three("Μαρία", "του", "Νίκος", 0), {2}, 0, true},
      {"negative gap", three("Μαρία", "του", "Νίκος", -1), {2}, 0, false},
      {"edge contact vertically", three("Μαρία", "του", "Νίκος", 10, 220), {2}, 0, false},
      {"one pixel of overlap", three("Μαρία", "του", "Νίκος", 10, 219), {2}, 0, true},
      {"second to last word", three("Μαρία", "του", "Νίκος"), {2}, 1, false},
      {"last word", three("Μαρία", "του", "Νίκος"), {2}, 2, false},
  };
  for (const Case& c : cases) {
    const OcrPersonPage page = page_of(c.row, c.names);
    const std::vector<std::size_t> row{0, 1, 2};
    EXPECT_EQ(patronym_after(page, row, c.position), c.expected) << c.what;
  }
}

TEST(OcrPersonComponents, PatronymRefusedOnCompetingRowsAndFurtherAlong) {
  // An address label, a company label word and a company designation open
  // the row: never a patronym.
  for (const char* opening : {"Διεύθυνση:", "Εταιρεία"}) {
    const std::vector<OcrWord> words = line_of({opening, "Μαρία", "του", "Νίκος"});
    const OcrPersonPage page = page_of(words, {3});
    // Checked first, so that the refusal on the next line is known to come from the competing row
    // and not from some other rule.
    EXPECT_TRUE(page.competing_rows.count(kLine)) << opening;
    EXPECT_FALSE(patronym_after(page, page.context.rows.at(kLine), 1)) << opening;
  }
  // The patronym two words further along, or on the next line, is not read.
  std::vector<OcrWord> words = line_of({"Μαρία", "Smith", "του", "Νίκος"});
  // "Smith" stands between "Μαρία" and the article, so the patronym does not belong to word 0.
  // From word 1 it does, which shows that the word before the article need not be a known given
  // name.
  EXPECT_FALSE(patronym_after(page_of(words, {3}), std::vector<std::size_t>{0, 1, 2, 3}, 0));
  EXPECT_TRUE(patronym_after(page_of(words, {3}), std::vector<std::size_t>{0, 1, 2, 3}, 1));
  words = line_of({"Μαρία"});
  const std::vector<OcrWord> next = line_of({"του", "Νίκος"}, {1, 1, 3}, 225);
  // After the insert "Νίκος" is word 2 of the page, hence the owned index below. The row looked up
  // for kLine still holds "Μαρία" alone, so the search ends with that row although the next words
  // would fit.
  words.insert(words.end(), next.begin(), next.end());
  const OcrPersonPage page = page_of(words, {2});
  EXPECT_FALSE(patronym_after(page, page.context.rows.at(kLine), 0));
}

// ---------------------------------------------------------------- signature columns

// A pair of 60-pixel words, 20 high, 10 apart, at `left` and `top`.
struct Pair {
  OcrWord a;
  OcrWord b;
};
// With the default width the pair runs from `left` to left + 130, and its middle is at left + 65.
// The default top of 144 is 20 below the heading's bottom at 124.
Pair pair_at(double left, double top = 144, double b_width = 60) {
  return {at("Γεώργιος", left, top, 60, 20), at("Smith", left + 70, top, b_width, 20)};
}

// A heading line of words 24 high at top 100 (bottom 124), each word given as
// (text, left, width).
std::vector<OcrWord> heading(const std::vector<std::tuple<std::string, double, double>>& parts) {
  // The words must be listed from left to right: under() passes their left edges on in the same
  // order as the words themselves.
  std::vector<OcrWord> out;
  for (const auto& [t, left, width] : parts) out.push_back(at(t, left, 100, width, 24, kAbove));
  return out;
}

// Derives from the heading line what under_role_heading() expects beside it: the left edges,
// parallel to the words, and the greatest word width. The 20 is the height of the pair's words, so
// the helper fits pairs of that height.
bool under(const Pair& p, const std::vector<OcrWord>& prev, bool supported = false) {
  std::vector<double> xs;
  double mw = 0;
  for (const OcrWord& w : prev) {
    xs.push_back(w.left);
    mw = std::max(mw, w.width);
  }
  return under_role_heading(p.a, p.b, 20, prev, xs, mw, supported);
}

TEST(OcrPersonComponents, UnderRoleHeadingTable) {
  // The lone heading spans 330..410; with ph = 24 its column runs from 234
  // to 506 and the pair's middle must lie within 282..458.
  const std::vector<OcrWord> lone = heading({{"Πρόεδρος", 330, 80}});
  std::vector<OcrWord> fillers7;
  std::vector<OcrWord> fillers8;
  for (int k = 0; k < 8; ++k) {
    // The fillers are one pixel wide and start between 345 and 359, so the nearest one ends at
    // 360, 25 before the role word. That is more than the word height of 24, so it is the number
    // of words in the window and not their closeness that decides these two cases.
    const OcrWord filler = at("ab", 345 + 2 * k, 100, 1, 24, kAbove);
    if (k < 7) fillers7.push_back(filler);
    fillers8.push_back(filler);
  }
  fillers7.push_back(at("Πρόεδρος", 385, 100, 30, 24, kAbove));
  fillers8.push_back(at("Πρόεδρος", 385, 100, 30, 24, kAbove));
  // Kept narrow, from 400 to 445, so that its middle at 422.5 lies near the small role word at 385
  // to 415.
  const Pair narrow{at("Γεώργιος", 400, 144, 20, 20), at("Smith", 425, 144, 20, 20)};

  struct Case {
    const char* what;
    Pair pair;
    std::vector<OcrWord> prev;
    bool expected;
    bool supported = false;
  };
  // The limits follow from ph = 24. The vertical gap may be 0 to 36, so a pair top of 160 passes
  // and 161 does not. The column reaches 4 ph = 96 beyond the heading, and the middle may lie 2 ph
  // = 48 beyond it. A word at a gap below ph belongs to the heading's tail: 380 to 403 is 23 and
  // the tail is refused, 380 to 404 is 24 and the tail ends before it. Between two headings the
  // midpoint is (260 + 420) / 2 = 340, and a pair ending at 350 crosses it.
  const std::vector<Case> cases = {
      {"lone heading", pair_at(300), lone, true},
      {"gap 0", pair_at(300, 124), lone, true},
      {"pair top above the heading's bottom", pair_at(300, 123), lone, false},
      {"gap 36 = 1.5 x ph", pair_at(300, 160), lone, true},
      {"gap 37", pair_at(300, 161), lone, false},
      {"left bound 4 ph before the heading",
       Pair{at("Γεώργιος", 234, 144, 60, 20), at("Smith", 300, 144, 60, 20)}, lone, true},
      {"one pixel left of it",
       Pair{at("Γεώργιος", 233, 144, 60, 20), at("Smith", 300, 144, 60, 20)}, lone, false},
      {"right bound 4 ph after the heading",
       Pair{at("Γεώργιος", 380, 144, 60, 20), at("Smith", 446, 144, 60, 20)}, lone, true},
      {"one pixel right of it",
       Pair{at("Γεώργιος", 380, 144, 60, 20), at("Smith", 446, 144, 61, 20)}, lone, false},
      {"middle outside the widened role word", pair_at(470), lone, false},
      {"no role word", pair_at(300), heading({{"Διεύθυνση", 330, 80}}), false},
      {"role word eighth in the window", narrow, fillers7, true},
      {"role word ninth in the window", narrow, fillers8, false},
      // The article moves the left bound to 300 - 96 = 204.
      {"article before the role word",
       Pair{at("Γεώργιος", 204, 144, 60, 20), at("Smith", 290, 144, 60, 20)},
       heading({{"Ο", 300, 20}, {"Πρόεδρος", 325, 80}}), true},
      {"one pixel left of the article's bound",
       Pair{at("Γεώργιος", 203, 144, 60, 20), at("Smith", 290, 144, 60, 20)},
       heading({{"Ο", 300, 20}, {"Πρόεδρος", 325, 80}}), false},
      {"English article", Pair{at("Γεώργιος", 204, 144, 60, 20), at("Smith", 290, 144, 60, 20)},
       heading({{"The", 300, 20}, {"Chairperson", 325, 80}}), true},
      {"word too close before the heading", pair_at(300),
       heading({{"Α", 300, 20}, {"Πρόεδρος", 325, 80}}), false},
      {"article too close to the word before it", pair_at(300),
       heading({{"Β", 260, 20}, {"Ο", 290, 20}, {"Πρόεδρος", 315, 80}}), false},
      {"board tail without grammar", pair_at(300),
       heading({{"Πρόεδρος", 300, 80}, {"του", 385, 30}, {"ΔΣ", 420, 30}}), true},
      {"tail that the grammar refuses", pair_at(300),
       heading({{"Πρόεδρος", 300, 80}, {"της", 385, 30}, {"Εταιρείας", 420, 80}}), false},
      {"English board tail through the grammar", pair_at(300),
       heading({{"Chairperson", 300, 80}, {"of", 385, 20}, {"the", 410, 30}, {"board", 445, 40}}),
       true},
      {"tail cut by a gap of ph", pair_at(250),
       heading({{"Πρόεδρος", 300, 80}, {"Εταιρείας", 404, 80}}), true},
      {"tail kept at a gap below ph", pair_at(250),
       heading({{"Πρόεδρος", 300, 80}, {"Εταιρείας", 403, 80}}), false},
      {"digit article unsupported", pair_at(300),
       heading({{"Πρόεδρος", 300, 80}, {"1", 385, 10}, {"ΔΣ", 400, 30}}), false},
      {"digit article for a supported pair", pair_at(300),
       heading({{"Πρόεδρος", 300, 80}, {"1", 385, 10}, {"ΔΣ", 400, 30}}), true, true},
      // Two headings side by side: the midpoint between them is 340.
      {"inside the left column", pair_at(150),
       heading({{"Πρόεδρος", 180, 80}, {"Γραμματέας", 420, 100}}), true},
      {"past the midpoint between two columns",
       Pair{at("Γεώργιος", 220, 144, 60, 20), at("Smith", 290, 144, 60, 20)},
       heading({{"Πρόεδρος", 180, 80}, {"Γραμματέας", 420, 100}}), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(under(c.pair, c.prev, c.supported), c.expected) << c.what;
  }
}

// ---------------------------------------------------------------- pairs

TEST(OcrPersonComponents, StructuredPairsTable) {
  // "1." at 100 (20 wide), the anchor at 130 (60 wide), the candidate `gap`
  // after it, all 20 high.
  const auto numbered = [](std::string number, std::string anchor, std::string candidate,
                           double gap = 10, double candidate_top = 200, double lead = 10) {
    // The number ends at 120, the anchor starts `lead` after it, and the candidate starts `gap`
    // after the anchor's end. Because the candidate's place includes `lead`, widening one gap
    // leaves the other as it was.
    return std::vector<OcrWord>{at(std::move(number), 100, 200, 20, 20),
                                at(std::move(anchor), 120 + lead, 200, 60, 20),
                                at(std::move(candidate), 180 + lead + gap, candidate_top, 60, 20)};
  };
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    WordIndexSet names;
    std::string expected;
    // Placed last with a default, so that rows without a conflicting owner can leave it out.
    WordIndexSet conflicts = {};
  };
  // The same boxes as a row that gives a pair, with the candidate's line key changed, so the line
  // key alone must cause the refusal.
  std::vector<OcrWord> two_lines = numbered("1.", "Γεώργιος", "Smith");
  two_lines[2].line_key = {1, 1, 3};
  // An empty expected string means that no pair was found. With h = 20, the gap may be 0 to 30,
  // the vertical overlap must be at least 10, and the number may stand up to 60 before the pair.
  // An unknown Greek neighbour is refused where an unknown Latin one is accepted. A known given
  // name that nobody owns serves as an anchor once a patronym follows.
  const std::vector<Case> cases = {
      {"numbered row", numbered("1.", "Γεώργιος", "Smith"), {1}, "2:numbered_person_row<1,> "},
      {"gap 30 = 1.5 h",
       numbered("1.", "Γεώργιος", "Smith", 30),
       {1},
       "2:numbered_person_row<1,> "},
      {"gap 31", numbered("1.", "Γεώργιος", "Smith", 31), {1}, ""},
      {"touching", numbered("1.", "Γεώργιος", "Smith", 0), {1}, "2:numbered_person_row<1,> "},
      {"overlapping", numbered("1.", "Γεώργιος", "Smith", -1), {1}, ""},
      {"vertical overlap 10",
       numbered("1.", "Γεώργιος", "Smith", 10, 210),
       {1},
       "2:numbered_person_row<1,> "},
      {"vertical overlap 9", numbered("1.", "Γεώργιος", "Smith", 10, 211), {1}, ""},
      {"comma after the left word", numbered("1.", "Γεώργιος,", "Smith"), {1}, ""},
      {"full stop after the left word", numbered("1.", "Γεώργιος.", "Smith"), {1}, ""},
      {"two digits and a bracket",
       numbered("12)", "Γεώργιος", "Smith"),
       {1},
       "2:numbered_person_row<1,> "},
      {"three digits", numbered("123.", "Γεώργιος", "Smith"), {1}, ""},
      {"number 3 h before the pair",
       numbered("1.", "Γεώργιος", "Smith", 10, 200, 60),
       {1},
       "2:numbered_person_row<1,> "},
      {"number beyond 3 h", numbered("1.", "Γεώργιος", "Smith", 10, 200, 61), {1}, ""},
      {"number not first in its row", line_of({"Α", "1.", "Γεώργιος", "Smith"}), {2}, ""},
      {"owned neighbour", numbered("1.", "Γεώργιος", "Smith"), {1, 2}, ""},
      {"conflicting neighbour", numbered("1.", "Γεώργιος", "Smith"), {1}, "", {2}},
      {"unknown Greek neighbour", numbered("1.", "Γεώργιος", "Παπαδόπουλος"), {1}, ""},
      {"known Greek neighbour",
       numbered("1.", "Γεώργιος", "Μαρία"),
       {1},
       "2:numbered_person_row<1,> "},
      {"anchor with one Latin letter", numbered("1.", "Γεώργiος", "Smith"), {1}, ""},
      {"institutional anchor", numbered("1.", "Υπουργείο", "Smith"), {1}, ""},
      {"neighbour on another line", two_lines, {1}, ""},
      {"known anchor without patronym", numbered("1.", "Γεώργιος", "Smith"), {}, ""},
      {"known anchor with patronym",
       line_of({"1.", "Γεώργιος", "Smith", "του", "Νίκος"}),
       {4},
       "2:numbered_person_row<1,> "},
      {"person field",
       line_of({"Ονοματεπώνυμο:", "Γεώργιος", "Smith"}),
       {1},
       "2:person_field<1,> "},
      {"label and another word",
       line_of({"Ονοματεπώνυμο:", "κύριος", "Γεώργιος", "Smith"}),
       {2},
       ""},
      {"role word", line_of({"Πρόεδρος", "Γεώργιος", "Smith"}), {1}, "2:person_role<1,> "},
      {"numbered role with colon",
       line_of({"1.", "Μέλος:", "Γεώργιος", "Smith"}),
       {2},
       "3:person_role<2,> "},
      {"article before the role word", line_of({"ο", "Πρόεδρος", "Γεώργιος", "Smith"}), {2}, ""},
      {"no structure and no line above", line_of({"Γεώργιος", "Smith"}), {0}, ""},
      {"candidate on the left",
       line_of({"Πρόεδρος", "Smith", "Γεώργιος"}),
       {2},
       "1:person_role<2,> "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(contexts_text(structured_pairs(page_of(c.words, c.names, c.conflicts))), c.expected)
        << c.what;
  }
}

TEST(OcrPersonComponents, StructuredPairsFromTwoAnchorsAndBothNeighbours) {
  // The candidate between two anchors: a role line on its left pair, the
  // column under the heading above on its right pair; the later anchor's
  // context stands, both anchors are linked.
  std::vector<OcrWord> words = {at("Γραμματέας", 300, 160, 100, 20, kAbove)};
  // The heading is word 0, so the row's words are 1 to 4: the owned indices 2 and 4 are the two
  // given names, and the candidate "Smith" is 3.
  const std::vector<OcrWord> row = {at("Πρόεδρος", 100, 200, 100, 20),
                                    at("Γεώργιος", 210, 200, 80, 20), at("Smith", 300, 200, 60, 20),
                                    at("Μαρία", 370, 200, 60, 20)};
  words.insert(words.end(), row.begin(), row.end());
  EXPECT_EQ(contexts_text(structured_pairs(page_of(words, {2, 4}))), "3:signature_column<2,4,> ");

  // Both neighbours of one anchor, each with its own structure.
  words = {at("Πρόεδρος", 200, 160, 100, 20, kAbove), at("1.", 100, 200, 20, 20),
           at("Smith", 130, 200, 60, 20), at("Γεώργιος", 200, 200, 80, 20),
           at("Brown", 290, 200, 60, 20)};
  // "Γεώργιος" is word 3 and links to both neighbours, 2 and 4. The left pair follows the number
  // that opens the row, while the right pair has no such opening and takes its context from the
  // heading above.
  EXPECT_EQ(contexts_text(structured_pairs(page_of(words, {3}))),
            "2:numbered_person_row<3,> 4:signature_column<3,> ");
}

// ---------------------------------------------------------------- reconsideration

std::vector<std::string> contexts_of(const std::vector<OcrFinding>& findings) {
  // A finding without a context is shown as "-", so it cannot be mistaken for one whose context is
  // an empty string.
  std::vector<std::string> out;
  for (const OcrFinding& f : findings) {
    out.push_back(f.finding.text + "=" + f.finding.association_context.value_or("-"));
  }
  return out;
}

TEST(OcrPersonComponents, ReconsiderEmptyPageAndMixedVersions) {
  // An empty page still gives complete owners: `blocked` is present and empty, which differs from
  // the absent value in the mixed version case below.
  const Reconsidered empty = reconsider_ocr({}, list_of({}), 3);
  EXPECT_TRUE(empty.findings->empty());
  EXPECT_TRUE(empty.added.empty());
  EXPECT_TRUE(empty.owners.names.empty());
  EXPECT_TRUE(empty.owners.conflicts.empty());
  ASSERT_TRUE(empty.owners.blocked.has_value());
  EXPECT_TRUE(empty.owners.blocked->empty());

  // "Smith" stands in a numbered row beside an owned name and would be a candidate if the versions
  // agreed. A new component could not tell which version to take, so none is added.
  const std::vector<OcrWord> words = line_of({"1.", "Γεώργιος", "Smith", "Μαρία"});
  for (const std::optional<std::string>& other :
       {std::optional<std::string>("v2"), std::optional<std::string>()}) {
    const OcrFindingList input =
        list_of({name_over(words[1], "ner", "v1"), name_over(words[3], "ner", other)});
    const Reconsidered got = reconsider_ocr(words, input, 0);
    // Compares the shared pointers and not the contents, so a copied list would fail here.
    EXPECT_EQ(got.findings, input) << "the very input";
    EXPECT_TRUE(got.added.empty());
    // The owners are still worked out from the findings, even though the reconsideration stops
    // early.
    EXPECT_EQ(got.owners.names, (WordIndexSet{1, 3}));
    EXPECT_FALSE(got.owners.blocked.has_value()) << "a record of two members";
  }
}

TEST(OcrPersonComponents, ReconsiderNumberedRowComponent) {
  const std::vector<OcrWord> words = line_of({"1.", "Γεώργιος", "Smith"});
  const OcrFindingList input = list_of({name_over(words[1])});
  // The input finding says page 0 and the call says page 4. The page of the added component comes
  // from the argument, as the check below shows.
  const Reconsidered got = reconsider_ocr(words, input, 4);
  ASSERT_EQ(got.added.size(), 1u);
  const OcrFinding& c = got.added[0];
  EXPECT_EQ(c.finding.type, FindingType::NAME);
  EXPECT_EQ(c.finding.text, "Smith");
  EXPECT_EQ(c.finding.page_number, 4);
  EXPECT_EQ(c.finding.source, "name_local_component_review");
  EXPECT_EQ(c.finding.confidence(), Confidence::REVIEW);
  EXPECT_EQ(c.finding.source_version, std::optional<std::string>("v1"));
  EXPECT_EQ(c.finding.association_context,
            std::optional<std::string>("ocr_mixed_person_span:local_numbered_person_row:latin"));
  // "Smith" spans 240 to 300 and 200 to 220; the margin of 5 on each side gives this box. The
  // content part below is the word without the margin.
  EXPECT_EQ(c.box, (Box{235, 195, 305, 225}));
  EXPECT_EQ(c.content_box_parts, (std::vector<Box>{{240, 200, 300, 220}}));
  EXPECT_TRUE(c.box_parts.empty());
  // Indices into the page's words: the anchor and the new component, in reading order. The
  // reconciliation reads them later as the phrase to be joined, and the local flag ties the phrase
  // to this place on the page.
  EXPECT_EQ(c.person_span, (std::vector<int>{1, 2}));
  EXPECT_TRUE(c.person_span_local);
  ASSERT_EQ(got.findings->size(), 2u);
  // The findings that were there stay in front and unchanged; components are added at the end.
  // Their words also join the owned set, which the last check shows.
  EXPECT_EQ((*got.findings)[0], (*input)[0]);
  EXPECT_EQ((*got.findings)[1], c);
  EXPECT_EQ(got.owners.names, (WordIndexSet{1, 2}));
}

TEST(OcrPersonComponents, ReconsiderTable) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::size_t> owned;
    std::vector<std::string> expected;
  };
  // The heading takes index 0, so "Γεώργιος", "Smith" and "Μαρία" are words 1, 2 and 3 in the two
  // cases that use this page.
  std::vector<OcrWord> signature = {at("Πρόεδρος", 150, 160, 100, 20, kAbove)};
  for (const OcrWord& w : line_of({"Γεώργιος", "Smith", "Μαρία"})) signature.push_back(w);
  // When names on both sides of "Smith" are owned, it is added to neither; with one owned
  // neighbour it is admitted. A known given name followed by a patronym is added itself, ahead of
  // its neighbour. A word all in capitals is not admitted. The end of the context names the
  // script, and the "ι" in "Smιth" is a Greek letter, hence "mixed".
  const std::vector<Case> cases = {
      {"known anchor alone in a numbered row", line_of({"1.", "Γεώργιος", "Smith"}), {}, {}},
      {"known anchor with a patronym",
       line_of({"1.", "Γεώργιος", "Smith", "του", "Νίκος"}),
       {4},
       {"Γεώργιος=ocr_mixed_person_span:local_numbered_person_row:greek",
        "Smith=ocr_mixed_person_span:local_numbered_person_row:latin"}},
      {"two owned anchors", signature, {1, 3}, {}},
      {"owned and known anchors",
       signature,
       {1},
       {"Smith=ocr_mixed_person_span:local_signature_column:latin"}},
      {"candidate in capitals", line_of({"1.", "Γεώργιος", "SMITH"}), {1}, {}},
      {"capitals beside a known anchor",
       line_of({"1.", "Γεώργιος", "SMITH", "του", "Νίκος"}),
       {4},
       {}},
      {"bounded patronym",
       line_of({"Μαρία", "του", "Νίκος"}),
       {2},
       {"Μαρία=ocr_mixed_person_span:local_bounded_patronym:greek"}},
      {"mixed script candidate",
       line_of({"1.", "Γεώργιος", "Smιth"}),
       {1},
       {"Smιth=ocr_mixed_person_span:local_numbered_person_row:mixed"}},
  };
  for (const Case& c : cases) {
    std::vector<OcrFinding> found;
    for (const std::size_t i : c.owned) found.push_back(name_over(c.words[i]));
    const Reconsidered got = reconsider_ocr(c.words, list_of(found), 0);
    EXPECT_EQ(contexts_of(got.added), c.expected) << c.what;
    // The expected owners are the words owned before plus those of the added components. Words are
    // matched by their text, so a row added to this table must not repeat a word.
    WordIndexSet names(c.owned.begin(), c.owned.end());
    for (const OcrFinding& a : got.added) {
      for (std::size_t i = 0; i < c.words.size(); ++i) {
        if (c.words[i].text == a.finding.text) names.insert(i);
      }
    }
    EXPECT_EQ(got.owners.names, names) << c.what;
  }
}

TEST(OcrPersonComponents, ReconsiderDetails) {
  // A bounded patronym carries no pair.
  std::vector<OcrWord> words = line_of({"Μαρία", "του", "Νίκος"});
  // "Μαρία" is admitted on the strength of the patronym alone. There is no neighbour to form a
  // phrase with, so the span stays empty and the reconciliation has nothing to join from it.
  Reconsidered got = reconsider_ocr(words, list_of({name_over(words[2])}), 0);
  ASSERT_EQ(got.added.size(), 1u);
  EXPECT_TRUE(got.added[0].person_span.empty());

  // Two known names after a NAME label, neither owned, no NAME finding: each
  // the other's candidate, one pair, no source version.
  words = line_of({"Ονοματεπώνυμο:", "Γεώργιος", "Μαρία"});
  got = reconsider_ocr(words, list_of({}), 0);
  ASSERT_EQ(contexts_of(got.added),
            (std::vector<std::string>{"Γεώργιος=ocr_mixed_person_span:local_person_field:greek",
                                      "Μαρία=ocr_mixed_person_span:local_person_field:greek"}));
  for (const OcrFinding& a : got.added) {
    // Both components carry the same pair, because each was admitted through the other. With no
    // NAME finding on the page there is no version to copy, and the version stays unset.
    EXPECT_EQ(a.person_span, (std::vector<int>{1, 2}));
    EXPECT_FALSE(a.finding.source_version.has_value());
  }
  EXPECT_EQ(got.owners.names, (WordIndexSet{1, 2}));
}

// ---------------------------------------------------------------- bounded phrases

TEST(OcrPersonComponents, BoundedTable) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<std::size_t> ids;
    bool expected;
  };
  // The left word spans 100 to 160, so a negative `gap` makes the right word overlap it. At
  // `r_top` 207 the words share 13 of their 20 pixels in height, at 208 only 12.
  const auto two = [](std::string l, std::string r, double gap = 10, double r_top = 200,
                      double r_height = 20, LineKey r_line = kLine) {
    return std::vector<OcrWord>{at(std::move(l), 100, 200, 60, 20),
                                at(std::move(r), 160 + gap, r_top, 60, r_height, r_line)};
  };
  // Seven words on one line for the cases about the indices: a phrase has two to four words, and
  // its indices must rise by one without a gap.
  const std::vector<OcrWord> seven =
      line_of({"Αλφα", "Βήτα", "Γάμμα", "Smith", "Brown", "Jones", "Miller"});
  // Punctuation counts on the inner sides: a mark that closes the left word or opens the right one
  // splits the phrase, while guillemets around the whole do not. Each word needs a capital and
  // more than one letter in each hyphenated part. A phrase of four words with given names at the
  // first and third places reads as two people and is refused; three words with two given names
  // are accepted.
  const std::vector<Case> cases = {
      {"plain pair", two("Γεώργιος", "Smith"), {0, 1}, true},
      {"heights 20 and 30, gap 30", two("Γεώργιος", "Smith", 30, 200, 30), {0, 1}, true},
      {"heights 20 and 30, gap 31", two("Γεώργιος", "Smith", 31, 200, 30), {0, 1}, false},
      {"overlap of 2", two("Γεώργιος", "Smith", -2), {0, 1}, true},
      {"overlap of 3", two("Γεώργιος", "Smith", -3), {0, 1}, false},
      {"vertical overlap 13", two("Γεώργιος", "Smith", 10, 207), {0, 1}, true},
      {"vertical overlap 12", two("Γεώργιος", "Smith", 10, 208), {0, 1}, false},
      {"ascending run", seven, {3, 4}, true},
      {"gap in the run", seven, {3, 5}, false},
      {"descending", seven, {5, 4}, false},
      {"one word", seven, {4}, false},
      {"five words", seven, {2, 3, 4, 5, 6}, false},
      {"empty", seven, {}, false},
      {"comma closes the left word", two("Γεώργιος,", "Smith"), {0, 1}, false},
      {"bracket closes the left word", two("Γεώργιος)", "Smith"), {0, 1}, false},
      {"bracket opens the right word", two("Γεώργιος", "(Smith"), {0, 1}, false},
      {"guillemet opens the right word", two("Γεώργιος", "«Smith"), {0, 1}, false},
      {"guillemets around the phrase", two("«Γεώργιος", "Smith»"), {0, 1}, true},
      {"small letter", two("Γεώργιος", "smith"), {0, 1}, false},
      {"digit", two("Γεώργιος", "Sm1th"), {0, 1}, false},
      {"one character", two("Γεώργιος", "S"), {0, 1}, false},
      {"hyphenated", two("Γεώργιος", "Smith-Jones"), {0, 1}, true},
      {"hyphen and one letter", two("Γεώργιος", "Smith-J"), {0, 1}, false},
      {"another line, same boxes", two("Γεώργιος", "Smith", 10, 200, 20, {1, 1, 3}), {0, 1}, false},
      {"zero width",
       {at("Γεώργιος", 100, 200, 60, 20), at("Smith", 170, 200, 0, 20)},
       {0, 1},
       false},
      {"label word", two("Ονοματεπώνυμο", "Smith"), {0, 1}, false},
      {"anti-context word", two("Γεώργιος", "Chairperson"), {0, 1}, false},
      {"two given names first and third of four",
       line_of({"Γεώργιος", "Smith", "Μαρία", "Brown"}),
       {0, 1, 2, 3},
       false},
      {"Latin given name third of four",
       line_of({"Γεώργιος", "Smith", "Maria", "Brown"}),
       {0, 1, 2, 3},
       false},
      {"one given name in four",
       line_of({"Γεώργιος", "Smith", "Brown", "Jones"}),
       {0, 1, 2, 3},
       true},
      {"two given names in three", line_of({"Γεώργιος", "Smith", "Μαρία"}), {0, 1, 2}, true},
  };
  const std::set<LineKey> none;
  for (const Case& c : cases) {
    BoundedPhrases phrases(c.words, none);
    EXPECT_EQ(phrases.bounded(c.ids), c.expected) << c.what;
  }
  const std::vector<OcrWord> words = two("Γεώργιος", "Smith");
  // These are the words of the "plain pair" case that passed above, so the blocked line is the one
  // thing that can refuse them here.
  const std::set<LineKey> blocked{kLine};
  BoundedPhrases closed(words, blocked);
  EXPECT_FALSE(closed.bounded(std::vector<std::size_t>{0, 1})) << "blocked line";
}

TEST(OcrPersonComponents, BoundedRefusesAnAntiContextRunOfTwoWords) {
  // Neither word alone names an institution; together they do.
  const std::vector<OcrWord> words = line_of({"Board", "Member", "Smith", "Maria", "Γεώργιος,"});
  for (const char32_t* word : {U"Board", U"Member"}) {
    // Checks what the test assumes: neither word is refused by itself. If the lexicon came to list
    // one of them, the result below would no longer prove anything about the run of two words.
    ASSERT_FALSE(name_anti_context(std::u32string_view(word)).has_value());
    ASSERT_FALSE(word_blocklisted(std::u32string_view(word)));
  }
  ASSERT_TRUE(name_anti_context(std::u32string_view(U"Board Member")).has_value());
  const std::set<LineKey> none;
  BoundedPhrases phrases(words, none);
  EXPECT_FALSE(phrases.bounded(std::vector<std::size_t>{0, 1, 2}));
  // Without "Board" the same remaining words are accepted, so it was the run of two that caused
  // the refusal.
  EXPECT_TRUE(phrases.bounded(std::vector<std::size_t>{1, 2}));
  // Given names read the cleaned text, Greek or Latin.
  EXPECT_FALSE(phrases.given(2));
  EXPECT_TRUE(phrases.given(3));
  // The word carries a comma, so a lookup of the raw text would miss it.
  EXPECT_TRUE(phrases.given(4));
}

// ---------------------------------------------------------------- reconciliation

// An evidence phrase over `ids`.
OcrFinding evidence_over(const std::vector<OcrWord>& words, std::vector<int> ids,
                         bool local = false, std::string source = "ner",
                         std::optional<std::string> context = "ocr_mixed_person_span:latin") {
  // The box is the union of the chosen words, and the text stays empty: the joined text is put
  // together from the page's words. `ids` must be valid indices here, since they are used to pick
  // the words. A test that wants bad indices sets person_span afterwards.
  std::vector<OcrWord> selected;
  for (const int i : ids) selected.push_back(words[static_cast<std::size_t>(i)]);
  Finding f(FindingType::NAME, "", 0, std::move(source));
  f.association_context = std::move(context);
  return OcrFinding{f, union_box(selected), {}, {}, {}, std::move(ids), local};
}

std::vector<std::string> texts_of(const std::vector<OcrFinding>& findings) {
  std::vector<std::string> out;
  for (const OcrFinding& f : findings) out.push_back(f.finding.text + "/" + f.finding.source);
  return out;
}

// Each case has one reason why the evidence cannot be used, while the two components themselves
// could be joined. The result must then be the list that was passed in.
TEST(OcrPersonComponents, ReconcileGivesTheInputBackWithoutUsableEvidence) {
  const std::vector<OcrWord> words = line_of({"Γεώργιος", "Smith", "Brown"});
  const OcrFindingList input = list_of({name_over(words[0]), name_over(words[1])});
  OcrFinding other_page = evidence_over(words, {0, 1});
  other_page.finding.page_number = 2;
  OcrFinding hidden = evidence_over(words, {0, 1});
  hidden.finding.visibility = Visibility::NON_RENDERING;
  OcrFinding address = evidence_over(words, {0, 1});
  address.finding.type = FindingType::ADDRESS;
  OcrFinding conflicting_words = evidence_over(words, {1, 2});
  OcrFinding beyond = evidence_over(words, {1, 2});
  // There are three words, so index 3 lies outside. The finding is first built with valid indices,
  // because evidence_over() would itself read past the end.
  beyond.person_span = {2, 3};
  OcrFinding before = evidence_over(words, {0, 1});
  before.person_span = {-1, 0};
  // The address finding covers "Brown", word 2, which makes the phrase over words 1 and 2 unusable
  // in the last case.
  const OcrFindingList with_address =
      list_of({name_over(words[0]), name_over(words[1]),
               OcrFinding{Finding(FindingType::ADDRESS, "Brown", 0, "regex"),
                          union_box(std::span<const OcrWord>(&words[2], 1)),
                          {},
                          {},
                          {},
                          {},
                          false}});
  struct Case {
    const char* what;
    std::vector<OcrFinding> evidence;
    OcrFindingList discoveries;
  };
  const std::vector<Case> cases = {
      {"no evidence", {}, input},
      {"no person span", {name_over(words[0])}, input},
      {"another page", {other_page}, input},
      {"not visible", {hidden}, input},
      {"another kind", {address}, input},
      {"index outside the words", {beyond}, input},
      {"negative index", {before}, input},
      {"span that is not bounded", {evidence_over(words, {1, 0})}, input},
      {"span over an address word", {conflicting_words}, with_address},
  };
  for (const Case& c : cases) {
    // Pointers are compared, so this also checks that no copy is made when there is nothing to do.
    EXPECT_EQ(reconcile_ocr(words, c.discoveries, c.evidence, 0), c.discoveries) << c.what;
  }
  // A template that finds no pair of components gives a new list of the same
  // findings.
  const OcrFindingList alone = list_of({name_over(words[0])});
  const OcrFindingList got =
      reconcile_ocr(words, alone, std::vector{evidence_over(words, {0, 1})}, 0);
  // Here the evidence is usable and just one of its two words has a component. The search does
  // run, so the list is a new one with equal contents; callers cannot take a changed pointer to
  // mean that something was joined.
  EXPECT_NE(got, alone);
  EXPECT_EQ(*got, *alone);
}

TEST(OcrPersonComponents, ReconcileJoinsARecurringPhrase) {
  // The phrase at words 0-1 and again at 2-3 on a line further down.
  std::vector<OcrWord> words = line_of({"Γεώργιος", "Smith"});
  // The second occurrence has guillemets around it. It still matches the phrase, as words are
  // compared without their outer marks, but the joined text keeps them.
  for (const OcrWord& w : line_of({"«Γεώργιος", "Smith»"}, {1, 2, 1}, 400)) words.push_back(w);
  std::vector<OcrFinding> found;
  for (const OcrWord& w : words) found.push_back(name_over(w));
  // Set before the unrelated finding goes in at the front, while the positions in `found` still
  // equal the word indices.
  found[2].finding.ocr_only = true;
  found[3].finding.ocr_only = true;
  const OcrFinding unrelated{
      Finding(FindingType::DATE, "1/2/2020", 0, "regex"), {0, 0, 50, 20}, {}, {}, {}, {}, false};
  found.insert(found.begin(), unrelated);
  const OcrFindingList got =
      reconcile_ocr(words, list_of(found), std::vector{evidence_over(words, {0, 1})}, 0);
  // The four components are gone, the date is untouched, and the joined spans follow in reading
  // order.
  ASSERT_EQ(texts_of(*got),
            (std::vector<std::string>{"1/2/2020/regex", "Γεώργιος Smith/name_span_review",
                                      "«Γεώργιος Smith»/name_span_review"}));
  const OcrFinding& first = (*got)[1];
  EXPECT_EQ(first.finding.association_context,
            std::optional<std::string>("accepted_ocr_person_span;local_components"));
  EXPECT_EQ(first.finding.confidence(), Confidence::REVIEW);
  EXPECT_EQ(first.finding.source_version, std::optional<std::string>("v1"));
  EXPECT_FALSE(first.finding.ocr_only);
  // Taken from the components that were joined and not from the evidence: both components of the
  // second phrase were marked, those of the first were not.
  EXPECT_TRUE((*got)[2].finding.ocr_only);
  EXPECT_EQ(first.box, (Box{95, 195, 235, 225}));
  // The words span 100 to 160 and 170 to 230; with the margin of 5 the two parts meet at 165. The
  // content parts below keep the gap of 10 between the words.
  EXPECT_EQ(first.box_parts, (std::vector<Box>{{95, 195, 165, 225}, {165, 195, 235, 225}}));
  EXPECT_EQ(first.content_box_parts,
            (std::vector<Box>{{100, 200, 160, 220}, {170, 200, 230, 220}}));
  // The finding's own box has the same numbers as the pixel box, so no conversion to points has
  // taken place at this stage.
  EXPECT_EQ(first.finding.bbox, (BBox{95, 195, 235, 225}));
  EXPECT_EQ(first.finding.bbox_parts.size(), 2u);
  EXPECT_TRUE(first.person_span.empty());
  EXPECT_FALSE(first.person_span_local);
  ASSERT_EQ(first.finding.coverage_origins.size(), 1u);
  const NameCoverageOrigin& origin = first.finding.coverage_origins[0];
  EXPECT_EQ(origin.source, "ner");
  EXPECT_EQ(origin.confidence, Confidence::REVIEW);
  EXPECT_EQ(origin.occurrence.value_key.page_number, 0);
  // The origin's geometry is that of the evidence words without the margin, so it does not equal
  // the joined finding's own boxes.
  EXPECT_EQ(origin.occurrence.geometry,
            (OccurrenceGeometry{std::vector<BBox>{{100, 200, 160, 220}, {170, 200, 230, 220}}}));
  EXPECT_EQ((*got)[2].finding.coverage_origins, first.finding.coverage_origins)
      << "the lineage of the evidence, wherever the phrase recurs";
}

TEST(OcrPersonComponents, ReconcileRefusalsTable) {
  const std::vector<OcrWord> words = line_of({"Γεώργιος", "Smith"});
  const OcrFinding c0 = name_over(words[0]);
  const OcrFinding c1 = name_over(words[1]);
  OcrFinding high = name_over(words[0], "name");
  OcrFinding touching = name_over(words[0], "name");
  // Its right edge is 95, which is where the padded box of "Γεώργιος" begins. The boxes share an
  // edge and no area, and that must not count as an overlap.
  touching.box = {20, 195, 95, 225};  // shares the left edge of the first paint box
  OcrFinding across = name_over(words[0]);
  // A finding over word 0 whose box covers both words is no component of that word alone, so it
  // cannot be used to build the phrase.
  across.box = union_box(words);
  OcrFinding other_version = name_over(words[1], "ner", "v2");
  struct Case {
    const char* what;
    std::vector<OcrFinding> found;
    bool joined;
  };
  const std::vector<Case> cases = {
      {"two components", {c0, c1}, true},
      {"one component", {c0}, false},
      {"a HIGH name over a word", {c0, c1, high}, false},
      {"a HIGH name touching at an edge", {c0, c1, touching}, true},
      {"a component reaching beyond its word", {across, c1}, false},
      {"two source versions", {c0, other_version}, false},
  };
  for (const Case& c : cases) {
    // The owners are handed in, with both words owned, so the ownership is the same in each case
    // and the findings alone decide. With one component the phrase is refused even though its
    // second word is marked as owned.
    const OcrOwners owners{{0, 1}, {}, std::set<LineKey>{}};
    const OcrFindingList got = reconcile_ocr(words, list_of(c.found),
                                             std::vector{evidence_over(words, {0, 1})}, 0, owners);
    // A joined span is put at the end of the list, so the last finding tells whether a join took
    // place. It replaces two components, hence one finding less; the HIGH name that merely touches
    // is kept.
    const bool joined = !got->empty() && got->back().finding.source == "name_span_review";
    EXPECT_EQ(joined, c.joined) << c.what;
    EXPECT_EQ(got->size(), joined ? c.found.size() - 1 : c.found.size()) << c.what;
  }
}

TEST(OcrPersonComponents, ReconcileTemplatesOrderAndScope) {
  // Three words before two: the longer phrase takes all three words.
  std::vector<OcrWord> words = line_of({"Γεώργιος", "Smith", "Brown"});
  std::vector<OcrFinding> found;
  for (const OcrWord& w : words) found.push_back(name_over(w));
  // The shorter phrase is listed first on purpose. If it were tried first, it would take "Smith"
  // and "Brown" and leave "Γεώργιος" alone.
  OcrFindingList got =
      reconcile_ocr(words, list_of(found),
                    std::vector{evidence_over(words, {1, 2}), evidence_over(words, {0, 1, 2})}, 0);
  EXPECT_EQ(texts_of(*got), (std::vector<std::string>{"Γεώργιος Smith Brown/name_span_review"}));

  // The first evidence of a phrase gives the lineage.
  words = line_of({"Γεώργιος", "Smith"});
  found = {name_over(words[0]), name_over(words[1])};
  // Both pieces of evidence name the same two words, so the phrase is joined once, with one
  // lineage. The order in which evidence is passed therefore decides which source is recorded.
  got = reconcile_ocr(words, list_of(found),
                      std::vector{evidence_over(words, {0, 1}, false, "en_ner"),
                                  evidence_over(words, {0, 1}, false, "ner")},
                      0);
  ASSERT_EQ(got->size(), 1u);
  EXPECT_EQ(got->front().finding.coverage_origins.at(0).source, "en_ner");

  // A local phrase is tried at its own start only, and names its context.
  for (const OcrWord& w : line_of({"Γεώργιος", "Smith"}, {1, 2, 1}, 400)) words.push_back(w);
  // Each of the four words has a component again, so the first line could be joined as well. That
  // it is not shows that the local evidence over words 2 and 3 does not spread to equal text
  // elsewhere.
  found.clear();
  for (const OcrWord& w : words) found.push_back(name_over(w));
  got = reconcile_ocr(words, list_of(found),
                      std::vector{evidence_over(words, {2, 3}, true, "name_local_component_review",
                                                "ocr_mixed_person_span:local_person_role:latin")},
                      0);
  ASSERT_EQ(texts_of(*got), (std::vector<std::string>{"Γεώργιος/ner", "Smith/ner",
                                                      "Γεώργιος Smith/name_span_review"}));
  // The joined span is the one on the lower line: its words start at 400, less the margin of 5.
  EXPECT_EQ(got->back().box.y0, 395);
  EXPECT_EQ(
      got->back().finding.association_context,
      std::optional<std::string>(
          "ocr_mixed_person_span:local_complete;ocr_mixed_person_span:local_person_role:latin"));

  // Words of the phrase that no name owns are never joined.
  found = {name_over(words[0]), name_over(words[1]), name_over(words[2])};
  // Word 3, the second "Smith", has no finding this time. The phrase is joined on the first line,
  // and the second "Γεώργιος" stays as it was.
  got = reconcile_ocr(words, list_of(found), std::vector{evidence_over(words, {0, 1})}, 0);
  // The remaining component comes first although it stands lower on the page: what is left of the
  // input keeps its place, and joined spans are appended after it.
  EXPECT_EQ(texts_of(*got),
            (std::vector<std::string>{"Γεώργιος/ner", "Γεώργιος Smith/name_span_review"}));
}

}  // namespace
}  // namespace quorvel::name_spans
