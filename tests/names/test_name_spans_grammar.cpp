// The contextual person-span grammar over word tokens: its six rules, the
// adjacency, wrap and conflict tests they rely on, emission and the closing
// step, on the packaged lexicons.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "names/name_spans.h"
#include "support/detector_support.h"

namespace quorvel {
namespace {

using name_spans::FindingList;
using name_spans::FindingPtr;
using name_spans::Token;
using text::u32;
using FT = FindingType;

// The grammar's association contexts start with this prefix. spans() strips it so that the tables
// can state the bare reason: "ocr_mixed_person_span:local_wrapped_honorific" becomes
// "wrapped_honorific". A context that lacks the prefix is passed on whole and then fails to match
// the expected text.
constexpr std::string_view kLocal = "ocr_mixed_person_span:local_";

// Tokens laid out word by word: every character 6 units wide, 4 units
// between words, rows 10 units high and 4 apart.
class Page {
 public:
  // Adds the blank-separated words of `line` as the next row; returns the
  // index of its first token.
  std::size_t row(std::string_view line, double x = 0, BlockKey block = {}) {
    // Taken before the loop appends anything, so it is the index of the row's first token even
    // when earlier rows exist. For a blank line it would equal tokens.size() and point at no
    // token.
    const std::size_t first = tokens.size();
    for (const std::u32string& w : text::split(u32(line))) {
      // The width counts code points, not UTF-8 bytes, so Greek words get the same 6 units per
      // letter as Latin ones. "Γεώργιο" is 42 wide, and punctuation attached to a word counts as a
      // letter.
      const double width = 6.0 * static_cast<double>(w.size());
      tokens.push_back({w, TokenBox{x, y_, x + width, y_ + 10}, row_, block});
      x += width + 4;
    }
    // Row number and vertical position advance together, and only here. Tests that push tokens
    // straight into `tokens` must supply both themselves; a later row() call still continues from
    // the rows that row() has laid out, not from the pushed ones.
    ++row_;
    y_ += 14;
    return first;
  }

  // The index of the token whose text is `word` (the first one).
  std::size_t at(std::string_view word) const {
    // The whole token text has to match, attached punctuation included: "Παπαδοπούλου," is not
    // found as "Παπαδοπούλου".
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].text == u32(word)) return i;
    }
    // Records a failure without stopping the test. The 0 returned next merely keeps the caller's
    // indexing going, so whatever the test checks afterwards is meaningless once this has fired.
    ADD_FAILURE() << word;
    return 0;
  }

  BBox box(std::size_t i) const {
    // Dereferenced without a check, so the token must have a box. Every token that row() makes has
    // one.
    const TokenBox& b = *tokens[i].box;
    return {b[0], b[1], b[2], b[3]};
  }

  std::vector<Token> tokens;

 private:
  // Private while `tokens` is public: tests may move, insert or swap tokens freely, but the
  // position of the next row() stays under the control of row() alone.
  std::int64_t row_ = 0;
  double y_ = 0;
};

// The defaults give a visible REVIEW name on page 4. The tests pass "regex" as the source where
// they need a HIGH name; confidence is not set here but follows from what the Finding is built
// with.
FindingPtr name(std::string text, BBox box, std::string source = "ner",
                Visibility visibility = Visibility::VISIBLE, int page = 4) {
  auto f = std::make_shared<Finding>(FT::NAME, std::move(text), page, std::move(source));
  f->bbox = box;
  f->visibility = visibility;
  return f;
}

// Each call allocates a new list, and comparing two FindingLists compares pointers. A test that
// expects "the input itself" must therefore keep one list in a variable and pass that same
// variable to run() and to EXPECT_EQ; two calls of list() are never equal, even when both are
// empty.
FindingList list(std::vector<FindingPtr> findings = {}) {
  return std::make_shared<const std::vector<FindingPtr>>(std::move(findings));
}

FindingList run(const Page& page, const FindingList& findings, double padding = 0) {
  return name_spans::contextual_person_spans(page.tokens, findings, padding);
}

// The findings of `result` that are not among `inputs`.
std::vector<FindingPtr> additions(const FindingList& result, const FindingList& inputs) {
  std::vector<FindingPtr> out;
  for (const FindingPtr& f : *result) {
    // Findings are matched by pointer, not by content. An input finding that came back as a copy
    // would count as an addition, so the helper also exposes needless rebuilding of untouched
    // findings.
    if (std::find(inputs->begin(), inputs->end(), f) == inputs->end()) out.push_back(f);
  }
  return out;
}

// "text | reason" of every addition, in order.
std::vector<std::string> spans(const FindingList& result, const FindingList& inputs) {
  std::vector<std::string> out;
  for (const FindingPtr& f : additions(result, inputs)) {
    // A finding without a context yields an empty reason, and the entry ends in "| ". That differs
    // from every expected string, so a missing reason shows up as a mismatch and not as a crash.
    std::string context = f->association_context.value_or("");
    if (context.starts_with(kLocal)) context.erase(0, kLocal.size());
    out.push_back(f->text + " | " + context);
  }
  return out;
}

using Spans = std::vector<std::string>;

// ---------------------------------------------------------------- rules on one page

TEST(PersonSpanGrammar, RulesOnPagesOfOneToThreeRows) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    Spans expected;
  };
  // Expected texts keep the punctuation of their tokens, as in "Γεώργιο,", because a span joins
  // token texts unchanged. Several cases come in pairs that differ by one condition, so a change
  // to a limit breaks one of the two. For the function words, ο η του της τον την makes six and
  // the relation still reaches the name; adding από makes seven and nothing is found, not even a
  // union.
  const Case cases[] = {
      {"representative, two function words, an honorific, a name pair",
       {"εκπροσωπείται νόμιμα από κ. Γεώργιο Παπαδόπουλο"},
       {"Γεώργιο Παπαδόπουλο | representative_relation"}},
      {"a comma after the given name: no relation, the given name as a union",
       {"εκπροσωπείται νόμιμα από κ. Γεώργιο, Παπαδόπουλο"},
       {"Γεώργιο, | complete:person_relation_union"}},
      {"six function words are skipped",
       {"εκπροσωπείται ο η του της τον την Γεώργιο Παπαδόπουλο"},
       {"Γεώργιο Παπαδόπουλο | representative_relation"}},
      {"seven are not", {"εκπροσωπείται ο η του της τον την από Γεώργιο Παπαδόπουλο"}, {}},
      {"a patronym wrapped to the next line of the paragraph",
       {"η μισθώτρια Μαρία Παπαδοπούλου της", "Νικολάου, κάτοικος Πάτρας οδός"},
       {"Μαρία Παπαδοπούλου | wrapped_patronym_child", "Νικολάου, | wrapped_patronym_parent"}},
      {"the father's name on the same row",
       {"η μισθώτρια Μαρία Παπαδοπούλου της Νικολάου κάτοικος"},
       {"Νικολάου | complete:patronym_union"}},
      {"an honorific that ends its row, a surname candidate with a comma below",
       {"με την παρουσία της κ.", "Καραγιάννη, κατοίκου Πάτρας οδός"},
       {"Καραγιάννη, | wrapped_honorific"}},
      {"an honorific that ends its row, a pair below: the pair only",
       {"με την παρουσία της κ.", "Ελένη Παπαδοπούλου, κατοίκου Πάτρας"},
       {"Ελένη Παπαδοπούλου, | complete:person_relation_union"}},
      {"a role anchor and a one-word known given name",
       {"ο μάρτυρας Ελένη, κάτοικος Πάτρας"},
       {"Ελένη, | complete:person_relation_union"}},
      {"a role label with a colon",
       {"Μέλος: Ελένη Παπαδοπούλου"},
       {"Ελένη Παπαδοπούλου | complete:person_relation_union"}},
      {"a role anchor and three name words overflows", {"ο μάρτυρας Ελένη Μαρία Παπαδοπούλου"}, {}},
      {"an accusative article, a pair and a third name word",
       {"για την Ελένη Παπαδοπούλου Σταύρου"},
       {"Ελένη Παπαδοπούλου | complete:lexical_pair_union"}},
      {"the article in lower case and no third word", {"για την Ελένη Παπαδοπούλου"}, {}},
      {"a capitalised article is the name atom before the pair",
       {"Την Ελένη Παπαδοπούλου"},
       {"Ελένη Παπαδοπούλου | complete:lexical_pair_union"}},
      {"a non-name field label before the anchor refuses it",
       {"ΑΦΜ: εκπροσωπείται από Γεώργιο Παπαδόπουλο"},
       {}},
      {"a colon does not cut the clause, a comma does",
       {"ΑΦΜ 12, εκπροσωπείται από Γεώργιο Παπαδόπουλο"},
       {"Γεώργιο Παπαδόπουλο | representative_relation"}},
      {"a company designation before the anchor refuses it",
       {"εταιρεία εκπροσωπείται από Γεώργιο Παπαδόπουλο"},
       {}},
      {"a person-name label before an honorific is no conflict",
       {"Ονοματεπώνυμο: κ. Ελένη Παπαδοπούλου"},
       {"Ελένη Παπαδοπούλου | complete:person_relation_union"}},
      {"a legal form after the span refuses it", {"ο μάρτυρας Γεώργιο Παπαδόπουλο Α.Ε."}, {}},
      {"a legal form has no word guard, even after a comma",
       {"ο μάρτυρας Γεώργιο Παπαδόπουλο, αεροδρόμιο"},
       {}},
      {"a designation right after the span refuses it",
       {"ο μάρτυρας Γεώργιο Παπαδόπουλο εργοδότης"},
       {}},
      {"a designation after a comma does not",
       {"ο μάρτυρας Γεώργιο Παπαδόπουλο, εργοδότης"},
       {"Γεώργιο Παπαδόπουλο, | complete:person_relation_union"}},
      {"a legal form four tokens after the span is not read",
       {"ο μάρτυρας Γεώργιο Παπαδόπουλο, και η άλλη Α.Ε."},
       {"Γεώργιο Παπαδόπουλο, | complete:person_relation_union"}},
      {"a legal form that opens the next row is not read",
       {"ο μάρτυρας Γεώργιο Παπαδόπουλο", "Α.Ε. σήμερα"},
       {"Γεώργιο Παπαδόπουλο | complete:person_relation_union"}},
      {"a row of two tokens below an honorific takes part in no wrap",
       {"με την παρουσία της κ.", "Καραγιάννη, Πάτρας"},
       {}},
      {"nor one of two tokens above it", {"παρουσία κ.", "Καραγιάννη, κατοίκου Πάτρας οδός"}, {}},
      {"a capitalised company trigger word is no name atom",
       {"για την Ελένη Παπαδοπούλου Εργοδότης"},
       {}},
      {"an institution word is no name atom", {"για την Ελένη Παπαδοπούλου Αθηνών"}, {}},
  };
  for (const Case& c : cases) {
    Page page;
    for (const std::string& r : c.rows) page.row(r);
    // Kept in a variable because the identity check below needs the very list that was passed in.
    const FindingList input = list();
    const FindingList got = run(page, input);
    EXPECT_EQ(spans(got, input), c.expected) << c.what;
    // Stronger than an empty list of additions: when nothing is accepted, the function has to hand
    // back the same list object, not an equal copy. Callers can then detect "no change" by
    // comparing pointers.
    if (c.expected.empty()) {
      EXPECT_EQ(got, input) << c.what << ": the input list itself";
    }
  }
}

TEST(PersonSpanGrammar, WrapsNeedOneBlockAndOneRunInPlainMode) {
  // The patronym wrap above, with the rows in two OCR paragraphs.
  {
    // Both rows carry block 1 but paragraphs 1 and 2. The same words with default keys give the
    // child and parent spans in the rules test, so the paragraph number is what stops the wrap
    // here.
    Page page;
    page.row("η μισθώτρια Μαρία Παπαδοπούλου της", 0, {1, 1});
    page.row("Νικολάου, κάτοικος Πάτρας οδός", 0, {1, 2});
    EXPECT_TRUE(spans(run(page, list()), list()).empty());
  }
  // The article's row broken into two runs by a wide gap.
  {
    Page wide;
    // "η" ends at x = 6 and the next token starts at 40, a gap of 34 where a row step allows 1.5 h
    // = 15. The remaining gaps are 4, so the row falls into exactly two runs. The pushed tokens
    // reuse row number 0, which lets the row() call below become row 1 at y = 14.
    wide.row("η");
    wide.tokens.push_back({U"μισθώτρια", TokenBox{40, 0, 94, 10}, 0, {}});
    wide.tokens.push_back({U"Μαρία", TokenBox{98, 0, 128, 10}, 0, {}});
    wide.tokens.push_back({U"Παπαδοπούλου", TokenBox{132, 0, 204, 10}, 0, {}});
    wide.tokens.push_back({U"της", TokenBox{208, 0, 226, 10}, 0, {}});
    wide.row("Νικολάου, κάτοικος Πάτρας οδός αριθμός δέκα");
    EXPECT_TRUE(spans(run(wide, list()), list()).empty());
  }
}

TEST(PersonSpanGrammar, PlainWrapGeometryBoundsAreInclusive) {
  // The patronym's article ends a row 10 high at (0, 0); the next row of the
  // paragraph is placed by the case. h = 10.
  struct Case {
    const char* what;
    // `top` is an absolute position. The upper row ends at y = 10, so the vertical gap is top -
    // 10, and a top below 10 means that the rows overlap.
    double x, top, height;
    bool found;
  };
  // Each limit is tested at its exact value and just past it. A top of 32 leaves 22 = 2.2 h and
  // passes, while 32.5 leaves 22.5 and fails; a top of 8 overlaps by 2 = 0.2 h, and 7.5 by 2.5.
  // For the heights, 6 / 10 = 0.6 passes and 5.5 / 10 does not. The cases change one quantity at a
  // time from the usual pitch.
  const Case cases[] = {
      {"the usual line pitch", 0, 14, 10, true},
      {"left edges 3 h apart", 30, 14, 10, true},
      {"further apart", 31, 14, 10, false},
      {"a gap of 2.2 h", 0, 32, 10, true},
      {"a wider gap", 0, 32.5, 10, false},
      {"rows overlapping by 0.2 h", 0, 8, 10, true},
      {"by more", 0, 7.5, 10, false},
      {"a row 0.6 as high", 0, 14, 6, true},
      {"a smaller one", 0, 14, 5.5, false},
  };
  for (const Case& c : cases) {
    Page page;
    page.row("η μισθώτρια Μαρία Παπαδοπούλου της");
    double x = c.x;
    for (const char* w : {"Νικολάου,", "κάτοικος", "Πάτρας", "οδός"}) {
      const double width = 6.0 * static_cast<double>(u32(w).size());
      // Pushed by hand because row() offers no control over top and height. Row number 1 directly
      // follows the 0 used by the row() call above.
      page.tokens.push_back({u32(w), TokenBox{x, c.top, x + width, c.top + c.height}, 1, {}});
      x += width + 4;
    }
    // The two halves of a wrapped patronym stand or fall together: a bound that is missed removes
    // the child's span as well as the parent's.
    const Spans expected = c.found ? Spans{"Μαρία Παπαδοπούλου | wrapped_patronym_child",
                                           "Νικολάου, | wrapped_patronym_parent"}
                                   : Spans{};
    EXPECT_EQ(spans(run(page, list()), list()), expected) << c.what;
  }
}

TEST(PersonSpanGrammar, HonorificWrapAcrossAFracturedBlock) {
  // The honorific's row and the name's row lie in different paragraphs of
  // one OCR block; the row after the name's row confirms the paragraph.
  struct Case {
    const char* what;
    const char* name_row;
    // The number of tokens in the confirming row matters, not just its presence: four words
    // confirm the paragraph, two do not.
    std::vector<std::string> third;  // rows below, each in the name's paragraph
    BlockKey name_block;
    bool found;
  };
  // The first case meets all conditions and each later one breaks a single condition. In the last,
  // the name's row and the row below it still share a paragraph, so the refusal comes from the
  // honorific lying in another block.
  const Case cases[] = {
      {"confirmed by a third row",
       "Καραγιάννη, κατοίκου Πάτρας",
       {"οδός Αγίου Νικολάου 12"},
       {1, 2},
       true},
      {"no third row", "Καραγιάννη, κατοίκου Πάτρας", {}, {1, 2}, false},
      {"a third row of two tokens", "Καραγιάννη, κατοίκου Πάτρας", {"οδός Αγίου"}, {1, 2}, false},
      {"no comma after the name",
       "Καραγιάννη κατοίκου Πάτρας",
       {"οδός Αγίου Νικολάου 12"},
       {1, 2},
       false},
      {"another OCR block",
       "Καραγιάννη, κατοίκου Πάτρας",
       {"οδός Αγίου Νικολάου 12"},
       {2, 1},
       false},
  };
  for (const Case& c : cases) {
    Page page;
    page.row("με την παρουσία της κ.", 0, {1, 1});
    page.row(c.name_row, 0, c.name_block);
    for (const std::string& r : c.third) page.row(r, 0, c.name_block);
    const Spans expected = c.found ? Spans{"Καραγιάννη, | wrapped_honorific"} : Spans{};
    EXPECT_EQ(spans(run(page, list()), list()), expected) << c.what;
  }
}

TEST(PersonSpanGrammar, HonorificWrapBridgesColumnGapsOnly) {
  // An upper row of two columns: the continuation must reach across the gap
  // to within one height on both sides.
  struct Case {
    double gap_right;  // where the second column of the upper row begins
    bool found;
  };
  // The first column ends at 70 and the continuation row runs from 0 to 158. With the second
  // column at 100 it reaches well past the gap. With 200 it would have to reach 190, one height
  // short of the column, and 158 falls short. Both gaps, 30 and 130, exceed the 15 of a row step,
  // so the upper row has two runs either way.
  for (const Case& c : {Case{100, true}, Case{200, false}}) {
    Page page;
    page.tokens.push_back({U"Παρουσία", TokenBox{0, 0, 48, 10}, 0, {1, 1}});
    page.tokens.push_back({U"της", TokenBox{52, 0, 70, 10}, 0, {1, 1}});
    // Only this token moves between the two cases. It is the honorific, so the wrap has to start
    // from the second column while the name stands under the first.
    page.tokens.push_back({U"κ.", TokenBox{c.gap_right, 0, c.gap_right + 12, 10}, 0, {1, 1}});
    page.tokens.push_back({U"Καραγιάννη,", TokenBox{0, 14, 66, 24}, 1, {1, 2}});
    page.tokens.push_back({U"κατοίκου", TokenBox{70, 14, 118, 24}, 1, {1, 2}});
    page.tokens.push_back({U"Πάτρας", TokenBox{122, 14, 158, 24}, 1, {1, 2}});
    page.tokens.push_back({U"οδός", TokenBox{0, 28, 24, 38}, 2, {1, 2}});
    page.tokens.push_back({U"Αγίου", TokenBox{28, 28, 58, 38}, 2, {1, 2}});
    page.tokens.push_back({U"Νικολάου", TokenBox{62, 28, 110, 38}, 2, {1, 2}});
    page.tokens.push_back({U"12", TokenBox{114, 28, 126, 38}, 2, {1, 2}});
    const Spans expected = c.found ? Spans{"Καραγιάννη, | wrapped_honorific"} : Spans{};
    EXPECT_EQ(spans(run(page, list()), list()), expected) << c.gap_right;
  }
}

// ---------------------------------------------------------------- adjacency

TEST(PersonSpanGrammar, RowStepBoundsAreInclusive) {
  // "εκπροσωπείται Γεώργιο Παπαδόπουλο" with the surname moved: h = 10.
  struct Case {
    const char* what;
    double gap;   // surname left minus given-name right
    double lift;  // surname moved up by this much
    bool found;
  };
  // With h = 10 the limits are 15 to the right, 1.5 of horizontal overlap and 4.5 of shared
  // height. A lift of 5.5 leaves exactly 4.5 in common and passes; 5.75 leaves 4.25 and fails. The
  // failing values miss by a quarter unit, which binary floating point holds exactly.
  const Case cases[] = {
      {"gap of 1.5 h", 15, 0, true},
      {"gap beyond 1.5 h", 15.25, 0, false},
      {"overlap of 0.15 h", -1.5, 0, true},
      {"overlap beyond 0.15 h", -1.75, 0, false},
      {"vertical overlap of 0.45 h", 4, 5.5, true},
      {"vertical overlap below 0.45 h", 4, 5.75, false},
  };
  for (const Case& c : cases) {
    Page page;
    page.row("εκπροσωπείται Γεώργιο Παπαδόπουλο");
    // A reference into the token vector, so no token may be added while it is in use.
    TokenBox& surname = *page.tokens[2].box;
    const double right = (*page.tokens[1].box)[2];
    // The width stays 66, eleven letters of 6 units, and the height stays 10. Position is thus the
    // only thing that varies between cases.
    surname = {right + c.gap, -c.lift, right + c.gap + 66, 10 - c.lift};
    // A broken step does not silence the anchor. The relation, which needs the pair, falls away,
    // and the union rule still proposes the given name alone; a failing case therefore shows a
    // different reason and not an empty list.
    const Spans expected = c.found ? Spans{"Γεώργιο Παπαδόπουλο | representative_relation"}
                                   : Spans{"Γεώργιο | complete:person_relation_union"};
    EXPECT_EQ(spans(run(page, list()), list()), expected) << c.what;
  }
}

TEST(PersonSpanGrammar, RowsAreBlockAndRowNumberAndTokenOrder) {
  // Equal row numbers in different blocks are different rows: the pair is
  // never adjoining, whatever the boxes say.
  {
    Page page;
    page.row("εκπροσωπείται Γεώργιο", 0, {1});
    page.tokens.push_back({U"Παπαδόπουλο", TokenBox{120, 0, 186, 10}, 0, {2}});
    EXPECT_EQ(spans(run(page, list()), list()), Spans{"Γεώργιο | complete:person_relation_union"});
  }
  // A token of the row between two others in token order breaks the step.
  {
    Page page;
    page.row("εκπροσωπείται Γεώργιο Παπαδόπουλο");
    // The comma's box lies at 200, to the right of the surname, which ends at 194. After the swap
    // it stands between the two names in token order alone, so the broken step shows that order
    // counts and not geometry.
    page.tokens.push_back({U",", TokenBox{200, 0, 202, 10}, 0, {}});
    std::swap(page.tokens[2], page.tokens[3]);
    EXPECT_EQ(spans(run(page, list()), list()), Spans{"Γεώργιο | complete:person_relation_union"});
  }
  // A token of zero height is never part of a row step.
  {
    // The surname's bottom is set to its top while its columns stay as they were. The horizontal
    // gap is still 4, which leaves the missing height as the reason for the refusal.
    Page page;
    page.row("εκπροσωπείται Γεώργιο Παπαδόπουλο");
    (*page.tokens[2].box)[3] = (*page.tokens[2].box)[1];
    EXPECT_EQ(spans(run(page, list()), list()), Spans{"Γεώργιο | complete:person_relation_union"});
  }
}

// ---------------------------------------------------------------- owners

TEST(PersonSpanGrammar, OwnersCoverMoreThanSeventyPercent) {
  // The father's name of a same-row patronym is a union: a NAME finding that
  // owns it makes the union add nothing, one that does not is replaced.
  Page page;
  page.row("η μισθώτρια Μαρία Παπαδοπούλου της Νικολάου κάτοικος");
  page.row("οδός Πάτρας");
  const std::size_t father = page.at("Νικολάου");
  const BBox token = page.box(father);
  struct Case {
    const char* what;
    std::optional<BBox> box;
    std::vector<BBox> parts;
    bool owned;
  };
  // Unlike the geometric bounds, this one is strict: 7 of 10 units of height is 70 % and does not
  // own the token, 7.1 does. When a finding has parts, they decide and its box is ignored, as the
  // two cases with parts show from both sides.
  const Case cases[] = {
      {"70 % of the area", BBox{token.x0, token.y0, token.x1, token.y0 + 7}, {}, false},
      {"71 %", BBox{token.x0, token.y0, token.x1, token.y0 + 7.1}, {}, true},
      {"the whole token", token, {}, true},
      {"no box", std::nullopt, {}, false},
      {"parts that miss it, a box that holds it", token, {BBox{0, 14, 20, 24}}, false},
      {"a part that holds it", BBox{0, 0, 1, 1}, {token}, true},
      {"the token's columns, a row far below", BBox{token.x0, 200, token.x1, 210}, {}, false},
  };
  for (const Case& c : cases) {
    auto f = std::make_shared<Finding>(FT::NAME, "Νικολάου", 4, "ner");
    f->bbox = c.box;
    f->bbox_parts = c.parts;
    const FindingList input = list({f});
    const FindingList got = run(page, input);
    // An owned father's name means no addition, and with no addition the input list itself comes
    // back.
    if (c.owned) {
      EXPECT_EQ(got, input) << c.what;
      continue;
    }
    ASSERT_EQ(spans(got, input), Spans{"Νικολάου | complete:patronym_union"}) << c.what;
    // The union replaces the REVIEW finding when its boxes lie inside.
    const bool inside = c.box && c.parts.empty() && c.box->y0 == token.y0;
    EXPECT_EQ(std::count(got->begin(), got->end(), f), inside ? 0 : 1) << c.what;
  }

  // A zero-width token is never owned.
  Page thin = page;
  TokenBox& b = *thin.tokens[father].box;
  b[2] = b[0];
  const FindingList input = list({name("Νικολάου", {b[0] - 1, b[1], b[0] + 1, b[3]})});
  EXPECT_NE(run(thin, input), input);
}

TEST(PersonSpanGrammar, AddressAndCompanyOwnersAreNoNameAtoms) {
  Page page;
  page.row("ο μάρτυρας Ελένη Παπαδοπούλου, κάτοικος");
  // Covers both name tokens and the gap between them, so each token is wholly owned. Similar rows
  // in the rules test do give a union after "ο μάρτυρας"; here the owner's kind has to prevent it.
  const BBox pair_box = {page.box(2).x0, 0, page.box(3).x1, 10};
  for (FT kind : {FT::ADDRESS, FT::COMPANY_NAME}) {
    auto f = std::make_shared<Finding>(kind, "Ελένη Παπαδοπούλου", 4, "regex");
    f->bbox = pair_box;
    const FindingList input = list({f});
    EXPECT_EQ(run(page, input), input) << to_string(kind);
  }
}

// ---------------------------------------------------------------- emission

TEST(PersonSpanGrammar, EmitRefusesInItsOrder) {
  Page page;
  page.row("εκπροσωπείται από Γεώργιο Παπαδόπουλο κάτοικος");
  const BBox given = page.box(2);
  const BBox surname = page.box(3);
  const BBox pair = {given.x0, given.y0, surname.x1, surname.y1};
  // Starts with the surname but runs on over the following word. A name that overlaps the span and
  // also sticks out of it blocks emission, whereas one that lies inside, like `given`, can be
  // replaced.
  const BBox wider = {surname.x0, surname.y0, page.box(4).x1, surname.y1};
  // Has no box, so it covers no token. Placed first in a list, it fixes the page number at 4,
  // which puts the name on page 9 on a different page.
  const auto date = std::make_shared<Finding>(FT::DATE, "1/2/2020", 4, "regex");
  struct Case {
    const char* what;
    std::vector<FindingPtr> findings;
    bool emitted;
    std::size_t kept;  // input findings that stay
  };
  // `emitted` and `kept` vary independently. A REVIEW name inside the span is replaced, giving
  // true and 0; a visible HIGH name allows the span but stays beside it, giving true and 1. Where
  // emission is refused, all inputs stay.
  const Case cases[] = {
      {"a REVIEW name of the given name only", {name("Γεώργιο", given)}, true, 0},
      {"a REVIEW name exactly over the span, another text",
       {name("Γ. Παπαδόπουλο", pair)},
       false,
       1},
      {"one component covered, another overlapping beyond the span",
       {name("Γεώργιο", given), name("Παπαδόπουλο κάτοικος", wider)},
       false,
       2},
      // Refused only when HIGH and not visible (a REVIEW name that does not
      // render, or a visible HIGH one, do not refuse by themselves).
      {"a HIGH name over text that does not render",
       {name("Γεώργιο", given, "regex", Visibility::NON_RENDERING)},
       false,
       1},
      {"a visible HIGH name", {name("Γεώργιο", given, "regex")}, true, 1},
      {"a REVIEW name over text that does not render",
       {name("Γεώργιο", given, "ner", Visibility::NON_RENDERING)},
       true,
       0},
      {"a REVIEW name on another page than the first finding's",
       {date, name("Γεώργιο", given, "ner", Visibility::VISIBLE, 9)},
       false,
       2},
  };
  for (const Case& c : cases) {
    const FindingList input = list(c.findings);
    const FindingList got = run(page, input);
    const std::vector<FindingPtr> added = additions(got, input);
    // Must be an ASSERT, because added[0] is read next.
    ASSERT_EQ(added.size(), c.emitted ? 1u : 0u) << c.what;
    if (c.emitted) {
      EXPECT_EQ(added[0]->text, "Γεώργιο Παπαδόπουλο") << c.what;
      EXPECT_EQ(*added[0]->association_context,
                "ocr_mixed_person_span:local_representative_relation")
          << c.what;
    } else {
      EXPECT_EQ(got, input) << c.what;
    }
    // The result holds the surviving inputs plus the additions, so the difference counts the
    // survivors. A dropped finding cannot be hidden by the new span that takes its place.
    EXPECT_EQ(got->size() - added.size(), c.kept) << c.what;
  }
}

TEST(PersonSpanGrammar, EmittedFindingFields) {
  Page page;
  page.row("εκπροσωπείται από Γεώργιο Παπαδόπουλο");
  const BBox pair = {page.box(2).x0, 0, page.box(3).x1, 10};
  auto date = std::make_shared<Finding>(FT::DATE, "1/2/2020", 6, "regex");
  date->source_version = "v1";
  auto unversioned = std::make_shared<Finding>(FT::DATE, "2/2/2020", 2, "regex");
  struct Case {
    const char* what;
    std::vector<FindingPtr> findings;
    double padding;
    int page_number;
    std::optional<std::string> version;
  };
  // The page number is that of the first finding, or 0 without findings: with pages 6 and 2 the
  // result is 6. A finding without a version does not conflict with "v1", which is carried over;
  // two different versions are covered by the early-exit test.
  const Case cases[] = {
      {"no findings", {}, 0, 0, std::nullopt},
      {"one version beside none", {date, unversioned}, 0, 6, "v1"},
      {"no version", {unversioned}, 5, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    const FindingList input = list(c.findings);
    const std::vector<FindingPtr> added = additions(run(page, input, c.padding), input);
    ASSERT_EQ(added.size(), 1u) << c.what;
    const Finding& f = *added[0];
    EXPECT_EQ(f.type, FT::NAME);
    EXPECT_EQ(f.source, "name_span_review");
    EXPECT_EQ(f.confidence(), Confidence::REVIEW);
    EXPECT_EQ(f.page_number, c.page_number) << c.what;
    EXPECT_EQ(f.source_version, c.version) << c.what;
    const double p = c.padding;
    // Padding widens all four sides and is not clamped at the page edge: the row starts at y = 0,
    // so a padding of 5 gives a top of -5 and a height of 20. Both words share a row and form a
    // single part, equal to the overall box.
    const BBox widened = {pair.x0 - p, pair.y0 - p, pair.x1 + p, pair.y1 + p};
    EXPECT_EQ(f.bbox_parts, std::vector<BBox>{widened}) << c.what;
    EXPECT_EQ(f.bbox, widened) << c.what;
    EXPECT_FALSE(f.ocr_only);
    EXPECT_EQ(f.visibility, Visibility::VISIBLE);
  }
}

TEST(PersonSpanGrammar, EarlyExitsReturnTheInputItself) {
  Page page;
  page.row("εκπροσωπείται από Γεώργιο Παπαδόπουλο");
  auto a = std::make_shared<Finding>(FT::NAME, "Γεώργιο", 0, "ner");
  a->bbox = page.box(2);
  a->source_version = "v1";
  auto b = std::make_shared<Finding>(FT::DATE, "1/2/2020", 0, "regex");
  b->source_version = "v2";
  // The name alone would not block this pair, since a REVIEW name inside the span is normally
  // replaced. The two versions "v1" and "v2" are what end the call early.
  const FindingList mixed = list({a, b});
  EXPECT_EQ(run(page, mixed), mixed);
  const FindingList names = list({a});
  EXPECT_EQ(name_spans::contextual_person_spans({}, names), names);
  const FindingList nothing = list({a});
  Page plain;
  // A row with neither an anchor nor a name, so the rules run but propose nothing. The previous
  // check differs in that there are no tokens at all.
  plain.row("υπέγραψαν τη σύμβαση σήμερα");
  EXPECT_EQ(run(plain, nothing), nothing);
}

TEST(PersonSpanGrammar, FirstAcceptanceOfASequenceKeepsItsReason) {
  // The representative relation and the union of the same anchor propose
  // the same two tokens; the relation comes first.
  Page page;
  page.row("εκπροσωπείται Γεώργιο Παπαδόπουλο");
  const FindingList input = list();
  // One entry is expected, not two: the second proposal of the same tokens is dropped, and it does
  // not overwrite the first reason.
  EXPECT_EQ(spans(run(page, input), input), Spans{"Γεώργιο Παπαδόπουλο | representative_relation"});
}

// ---------------------------------------------------------------- closing step

TEST(PersonSpanGrammar, OutermostSpansDropStrictPartsOnly) {
  using Sets = std::vector<std::set<std::size_t>>;
  struct Case {
    Sets sets;
    std::vector<std::size_t> kept;
  };
  // The result holds indices into the input, in ascending order. In the fourth case {4} and {3, 4}
  // are strict parts of {3, 4, 5} and go, while {7} is disjoint and stays, giving 2 and 3. Equal
  // sets are not strict parts of each other, so both remain; removing duplicates is not this
  // function's task.
  const Case cases[] = {
      {{{3, 4}, {3, 4, 5}}, {1}},
      {{{3, 4}, {4, 5}}, {0, 1}},
      {{{3, 4}, {3, 4}}, {0, 1}},
      {{{4}, {3, 4}, {3, 4, 5}, {7}}, {2, 3}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(name_spans::outermost_spans(c.sets), c.kept) << c.sets.size();
  }
}

TEST(PersonSpanGrammar, ClosingStepReplacesReviewNamesItCovers) {
  Page page;
  page.row("με την παρουσία της κ.");
  page.row("Ελένη Παπαδοπούλου, κατοίκου Πάτρας");
  const BBox given = page.box(page.at("Ελένη"));
  const BBox surname = page.box(page.at("Παπαδοπούλου,"));
  // Sits on the same box as `high` below, so confidence alone decides their fate: the REVIEW
  // finding is replaced and the HIGH one is kept.
  const FindingPtr review = name("Ελ.", given);  // another text, inside the span
  const FindingPtr high = name("Ελένη", given, "regex");
  // An address over half the surname owns no token and is of another kind.
  auto address = std::make_shared<Finding>(FT::ADDRESS, "Παπα", 4, "regex");
  address->bbox = BBox{surname.x0, surname.y0, (surname.x0 + surname.x1) / 2, surname.y1};
  const FindingList input = list({review, high, address});
  const FindingList got = run(page, input);
  // Three inputs, less the replaced REVIEW name, plus the new span. The survivors keep their input
  // order and the addition comes last, which the index checks below rely on.
  ASSERT_EQ(got->size(), 3u);
  EXPECT_EQ((*got)[0], high);
  EXPECT_EQ((*got)[1], address);
  EXPECT_EQ((*got)[2]->text, "Ελένη Παπαδοπούλου,");
}

}  // namespace
}  // namespace quorvel
