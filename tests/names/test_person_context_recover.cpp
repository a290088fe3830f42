/*
 * Checks how person names missed by other detectors are added from page context, and how the
 * additions join the existing findings. recover_additions keeps the input findings in front and
 * appends its own from added_from on, each with a reason in association_context; recover also
 * merges, so an addition may replace a finding or give way to it. The early tests take one reason
 * at a time, later ones the matching of occurrences, the merge and the worker threads. Additions
 * come from phrases on the page itself, or from seeds and anchors, which are names already found.
 * The version passed to the call decides which seeds count and whether some steps run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "base/page_pool.h"
#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "names/person_context.h"
#include "records/detector_keys.h"
#include "support/person_context_fixtures.h"

namespace quorvel {
namespace {

namespace pc = person_context;
using fixtures::finding_over;
using fixtures::layout;
using fixtures::WordLine;

// The version of the running detectors as the calls see it. Findings marked with another version
// seed nothing, and role phrases and wrapped table values need one to be set.
const std::optional<std::string> kVersion = std::string("v1");

pc::Recovery additions(const std::vector<pc::PageTokens>& pages,
                       const std::vector<Finding>& findings,
                       const std::optional<std::string>& version) {
  return pc::recover_additions(pages, findings, version);
}

// Returns the merged list, without the boundary between old and new findings, so tests that use it
// compare whole results or texts with sources.
std::vector<Finding> recovered(const std::vector<pc::PageTokens>& pages,
                               const std::vector<Finding>& findings,
                               const std::optional<std::string>& version) {
  return pc::recover(pages, findings, version);
}

class PersonRecovery : public fixtures::PersonLexiconTest {
 protected:
  // The added findings of one call: (text, reason) in result order.
  static std::vector<std::pair<std::string, std::string>> added(
      const std::vector<pc::PageTokens>& pages, const std::vector<Finding>& findings = {},
      const std::optional<std::string>& version = kVersion) {
    // Takes the unmerged result, so an addition shows up here even where the merge would drop it
    // in favour of an existing finding.
    const pc::Recovery r = pc::recover_additions(pages, findings, version);
    std::vector<std::pair<std::string, std::string>> out;
    // Input findings come first in the result; starting at added_from leaves them out of the
    // comparison.
    for (std::size_t k = r.added_from; k < r.findings.size(); ++k) {
      EXPECT_EQ(r.findings[k].source, "person_context");
      // Compares with the optional as passed, so a call without a version must also yield findings
      // without one.
      EXPECT_EQ(r.findings[k].source_version, version);
      out.emplace_back(r.findings[k].text, r.findings[k].association_context.value_or(""));
    }
    return out;
  }

  // Puts all lines on page 0, with no extra page data.
  static std::vector<pc::PageTokens> one_page(const std::vector<WordLine>& lines) {
    return {{0, layout(lines), {}}};
  }
};

using Added = std::vector<std::pair<std::string, std::string>>;

TEST_F(PersonRecovery, RelationshipPhrases) {
  const std::string rel = "bounded_person_relationship";
  struct Case {
    const char* what;
    std::vector<WordLine> lines;
    Added expected;
  };
  // At most two words may stand between the relationship word and the name: του της passes, του
  // της τον does not. A following και or accusative article carries the relationship to one more
  // name, which is why Σοφία, third in the chain, is left out. Punctuation printed on the token,
  // as in Μαρία with a comma, is not part of the added text.
  const Case cases[] = {
      {"possessive between", {{{"η", "κόρη", "μου", "Μαρία"}}}, {{"Μαρία", rel}}},
      {"direct", {{{"κόρη", "Μαρία,"}}}, {{"Μαρία", rel}}},
      {"two articles between", {{{"ο", "γιος", "του", "της", "Γιώργος"}}}, {{"Γιώργος", rel}}},
      {"three between", {{{"ο", "γιος", "του", "της", "τον", "Γιώργος"}}}, {}},
      {"a line gap", {{{"η", "κόρη"}}, {{"Μαρία"}, 10, 60, 1}}, {}},
      {"chained by και",
       {{{"η", "κόρη", "μου", "Μαρία", "και", "Ελένη", "και", "Σοφία"}}},
       {{"Μαρία", rel}, {"Ελένη", rel}}},
      {"chained by an accusative",
       {{{"τη", "φίλη", "μου", "Μαρία", "την", "Ελένη"}}},
       {{"Μαρία", rel}, {"Ελένη", rel}}},
      // Only an explicit person (first or second person possessive) tests the
      // joined run of its line for component anti-heads.
      {"explicit person beside an anti-head", {{{"κόρη", "μου", "Μαρία", "Οδός"}}}, {}},
      {"third person beside an anti-head", {{{"κόρη", "του", "Μαρία", "Οδός"}}}, {{"Μαρία", rel}}},
      {"no given name", {{{"η", "κόρη", "μου", "Ρόδι"}}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(added(one_page(c.lines)), c.expected);
  }
}

TEST_F(PersonRecovery, RolePhrasesNeedAVersion) {
  // Ελένη stands on a separate line well below, so the role reaches Μαρία on its own line and goes
  // no further.
  const auto pages = one_page({{{"Πρόεδρος:", "Μαρία"}}, {{"Ελένη"}, 10, 60, 1}});
  EXPECT_EQ(added(pages), (Added{{"Μαρία", "bounded_person_role"}}));
  EXPECT_EQ(added(pages, {}, std::nullopt), Added{});
  EXPECT_EQ(added(pages, {}, std::string()), Added{});
}

TEST_F(PersonRecovery, CitationAuthorsAlsoWithoutAVersion) {
  const auto pages = one_page({{{"σε", "Παπαδόπουλος/Νικολάου", "έκδοση", "σελ."}}});
  const Added expected{{"Παπαδόπουλος/Νικολάου", "bounded_bibliographic_authors"}};
  EXPECT_EQ(added(pages), expected);
  // Unlike role phrases, this step runs without a version; the helper then expects the added
  // finding to carry none.
  EXPECT_EQ(added(pages, {}, std::nullopt), expected);
}

TEST_F(PersonRecovery, PagesWithoutValidBoxesTakeNoPart) {
  std::vector<pc::Token> tokens = layout({{{"η", "κόρη", "μου", "Μαρία"}}});
  // The damage is done to the first word, η, not to the name: one box of zero width or one missing
  // box takes the whole page out, though the phrase itself is intact.
  std::vector<pc::Token> broken = tokens;
  (*broken.front().box)[2] = (*broken.front().box)[0];  // x1 == x0
  std::vector<pc::Token> boxless = tokens;
  boxless.front().box.reset();
  const Finding kept(FindingType::AFM, "123456789", 0, "regex");
  for (const auto& page : {broken, boxless}) {
    // The page adds nothing, but the finding that was passed in must come back unchanged.
    const std::vector<Finding> out = recovered({{0, page, {}}}, {kept}, kVersion);
    EXPECT_EQ(out, std::vector<Finding>{kept});
  }
  EXPECT_EQ(recovered({}, {kept}, kVersion), std::vector<Finding>{kept});
  // A page number the findings do not use still adds its own.
  EXPECT_EQ(added({{3, tokens, {}}}), (Added{{"Μαρία", "bounded_person_relationship"}}));
}

TEST_F(PersonRecovery, OneFindingPerSetOfBoxesTheFirstReasonWins) {
  // The relationship adds Μαρία; the recurrence after the article "της"
  // would emit the same box again.
  const auto pages = one_page({{{"η", "κόρη", "της", "Μαρία"}}});
  EXPECT_EQ(added(pages), (Added{{"Μαρία", "bounded_person_relationship"}}));
}

TEST_F(PersonRecovery, EstablishedPersonsRecurAcrossPages) {
  // The seed's parts are the exact boxes of its two words. Its own place on page 0 must not be
  // added again, so the result holds just the seed and one recurrence.
  const std::vector<pc::Token> first = layout({{{"ο", "Γεώργιος", "Παπαδόπουλος", "είπε"}}});
  Finding seed(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "regex");
  seed.bbox = BBox{19, 10, 124, 20};
  seed.bbox_parts = {pc::bbox(*first[1].box), pc::bbox(*first[2].box)};
  // Γεώργιο alone is no recurrence of a two-word seed; the full name at tokens 5 and 6 is. The
  // page is numbered 2 with no page 1 in the call, so page numbers may have gaps.
  const std::vector<pc::Token> third =
      layout({{{"με", "τον", "Γεώργιο", "και", "τον", "Γεώργιος", "Παπαδόπουλος", "σήμερα"}}});
  const pc::Recovery r = additions({{0, first, {}}, {2, third, {}}}, {seed}, kVersion);
  ASSERT_EQ(r.findings.size(), 2u);
  const Finding& found = r.findings[1];
  EXPECT_EQ(found.text, "Γεώργιος Παπαδόπουλος");
  EXPECT_EQ(found.page_number, 2);
  EXPECT_EQ(found.association_context, "established_person_occurrence");
  EXPECT_EQ(found.bbox_parts,
            (std::vector<BBox>{pc::bbox(*third[5].box), pc::bbox(*third[6].box)}));
  // The seed came without a version, yet the origin's key is that of the seed with the call's
  // version filled in. A key taken from the seed as passed would not match.
  Finding located = seed;
  located.source_version = kVersion;
  EXPECT_EQ(
      found.coverage_origins,
      (std::vector<NameCoverageOrigin>{{"regex", occurrence_key(located), Confidence::HIGH}}));
  // The recurrence is as strong as the regex seed it rests on, unlike wrapped values and adjacent
  // names, which are only proposed for review.
  EXPECT_EQ(found.confidence(), Confidence::HIGH);

  // The two words on two lines that are not joined are no recurrence.
  const std::vector<pc::Token> split =
      layout({{{"ο", "Γεώργιος"}}, {{"Παπαδόπουλος", "είπε"}, 10, 30, 1}});
  EXPECT_EQ(added({{0, first, {}}, {2, split, {}}}, {seed}), Added{});
}

TEST_F(PersonRecovery, OneWordSeedsNeedARepeatContext) {
  const std::vector<pc::Token> seed_page = layout({{{"Μαρία"}}});
  const Finding seed = finding_over(seed_page[0], FindingType::NAME, "Μαρία", "regex");
  struct Case {
    const char* what;
    std::vector<pc::Token> tokens;
    Added expected;
  };
  // The spacing of 8 exceeds half the token height of 10, which the first cell of a row needs to
  // count as a row label.
  std::vector<pc::Token> cells = layout({{{"Μαρία", "|", "α", "|"}, 10, 10, 0, {}, 8}});
  // A single given name is too common to recur on its text alone, so bare prose adds nothing. The
  // added text is the form printed on the page, Μαρίας, not the seed's Μαρία.
  const Case cases[] = {
      {"after an article",
       layout({{{"είδα", "τη", "Μαρία"}}}),
       {{"Μαρία", "established_person_occurrence"}}},
      {"a declined form",
       layout({{{"είδα", "της", "Μαρίας"}}}),
       {{"Μαρίας", "established_person_occurrence"}}},
      {"a row-label cell", cells, {{"Μαρία", "established_person_table"}}},
      {"bare prose", layout({{{"είδα", "Μαρία"}}}), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(added({{0, seed_page, {}}, {1, c.tokens, {}}}, {seed}), c.expected);
  }
}

// Two row labels read twice (two OCR blocks over the same words) give one
// finding: boxes compare exactly, and -0.0 is 0.0.
TEST_F(PersonRecovery, EmissionsWithEqualBoxesAreOne) {
  const std::vector<pc::Token> seed_page = layout({{{"Μαρία"}}});
  const Finding seed = finding_over(seed_page[0], FindingType::NAME, "Μαρία", "regex");
  // Both lines get the same coordinates and differ only in their block. They start at x = 0, where
  // the sign of zero can differ between two equal boxes.
  std::vector<pc::Token> twice = layout(
      {{{"Μαρία", "|", "α", "|"}, 0, 10, 0, {1}, 8}, {{"Μαρία", "|", "α", "|"}, 0, 10, 0, {2}, 8}});
  (*twice[0].box)[0] = -0.0;
  const pc::Recovery r = additions({{0, seed_page, {}}, {1, twice, {}}}, {seed}, kVersion);
  ASSERT_EQ(r.findings.size(), 2u);
  EXPECT_EQ(r.findings[1].association_context, "established_person_table");
  // The two boxes are equal under ==, so only the sign bit can tell which emission was kept.
  EXPECT_TRUE(std::signbit(r.findings[1].bbox_parts[0].x0));  // the first emission's
}

TEST_F(PersonRecovery, WeakFindingsSeedNothing) {
  const std::vector<pc::Token> seed_page = layout({{{"Γεώργιος", "Παπαδόπουλος"}}});
  const std::vector<pc::Token> later = layout({{{"ο", "Γεώργιος", "Παπαδόπουλος"}}});
  // The later page repeats the full name after an article, so text and context would allow a
  // recurrence; the source of the finding is what prevents it.
  for (const char* source : {"ner", "name_coverage", "name_heuristic", "name_span_review"}) {
    SCOPED_TRACE(source);
    Finding weak(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, source);
    weak.bbox = BBox{10, 10, 114, 20};
    EXPECT_EQ(added({{0, seed_page, {}}, {1, later, {}}}, {weak}), Added{});
  }
  // A seed of another version, or not visible, seeds nothing either.
  Finding other(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "regex");
  other.bbox = BBox{10, 10, 114, 20};
  other.source_version = "v0";
  EXPECT_EQ(added({{1, later, {}}}, {other}), Added{});
  // An unset version does not stop a seed, as the tests above rely on, so after this reset only
  // the visibility can be the cause.
  other.source_version.reset();
  other.visibility = Visibility::NON_RENDERING;
  EXPECT_EQ(added({{1, later, {}}}, {other}), Added{});
}

TEST_F(PersonRecovery, SeedsThatFoldAlikePoolTheirOriginsInPrintedOrder) {
  // The printed word has no accent and both seeds do, one in capitals and one not. Matching
  // ignores case and accents, so the two seeds act as one name.
  const std::vector<pc::Token> page = layout({{{"η", "ΜΑΡΙΑ"}}});
  // The seeds lie on pages 3 and 4, which are not among the pages passed: a seed works from its
  // text and needs no tokens of its own page.
  Finding a(FindingType::NAME, "ΜΑΡΊΑ", 3, "table_cell");
  a.bbox = BBox{0, 0, 1, 1};
  Finding b(FindingType::NAME, "Μαρία", 4, "regex");
  b.bbox = BBox{0, 0, 1, 1};
  const pc::Recovery r = additions({{0, page, {}}}, {a, b}, kVersion);
  // Two seeds and one addition: the seeds share a single finding that lists both as origins.
  ASSERT_EQ(r.findings.size(), 3u);
  const std::vector<NameCoverageOrigin>& origins = r.findings.back().coverage_origins;
  ASSERT_EQ(origins.size(), 2u);
  // The table_cell seed was passed first, but origins are sorted by their printed form, and
  // "regex" sorts before "table_cell". Input order therefore does not affect the result.
  EXPECT_EQ(origins[0].source, "regex");
  EXPECT_EQ(origins[1].source, "table_cell");
  EXPECT_LT(pc::printed(origins[0]), pc::printed(origins[1]));
  // Pins the printed form itself, since the sort depends on it. The v1 comes from the call, as the
  // seed has no version.
  EXPECT_EQ(pc::printed(origins[0]), "regex | NAME | Μαρία | 4 | false | (0, 0, 1, 1) | v1 | HIGH");
}

TEST_F(PersonRecovery, WrappedTableValuesNeedAOneWordSeedOfThisVersion) {
  // The separator starts 6 after the label, within its height of 10, and the continuation lies 5
  // below it at the same left edge. The two pieces join to Παπαδοπούλου, the seed's text.
  const std::vector<pc::Token> table{{U"Παπαδοπού", TokenBox{10, 10, 55, 20}, 0, {}},
                                     {U"|", TokenBox{61, 9, 64, 21}, 0, {}},
                                     {U"ΑΦΜ", TokenBox{71, 10, 86, 20}, 0, {}},
                                     {U"|", TokenBox{91, 9, 94, 21}, 0, {}},
                                     {U"λου", TokenBox{10, 25, 25, 35}, 1, {}}};
  const std::vector<pc::Token> seed_page = layout({{{"Παπαδοπούλου"}}});
  Finding seed = finding_over(seed_page[0], FindingType::NAME, "Παπαδοπούλου", "regex");
  // Setting the version matters here: seeds of plain recurrences may leave it unset, this step
  // refuses them.
  seed.source_version = kVersion;
  const pc::Recovery r = additions({{0, seed_page, {}}, {1, table, {}}}, {seed}, kVersion);
  ASSERT_EQ(r.findings.size(), 2u);
  const Finding& f = r.findings[1];
  EXPECT_EQ(f.text, "Παπαδοπούλου");
  EXPECT_EQ(f.association_context, "wrapped_person_table_review");
  EXPECT_EQ(f.bbox_parts, (std::vector<BBox>{{10, 10, 55, 20}, {10, 25, 25, 35}}));
  // The overall box is the union of both pieces: the label's width, 10 to 55, and the height from
  // its top at 10 to the continuation's bottom at 35.
  EXPECT_EQ(f.bbox, (BBox{10, 10, 55, 35}));
  // The seed is HIGH, but a name put together from two rows is only proposed for review.
  EXPECT_EQ(f.confidence(), Confidence::REVIEW);
  // A seed without the version, or a call without one, proposes nothing.
  Finding unversioned = seed;
  unversioned.source_version.reset();
  EXPECT_EQ(added({{1, table, {}}}, {unversioned}), Added{});
  EXPECT_EQ(added({{1, table, {}}}, {unversioned}, std::nullopt), Added{});
}

// "της Μαρία Ελένη" with Μαρία anchored by a HIGH finding of the version.
class AdjacentGivenNames : public PersonRecovery {
 protected:
  // Lays out the lines on page 0, anchors the token at index first and returns what is added.
  // anchor_shift moves the anchor sideways at constant width, so the token is covered less and
  // less.
  static Added run(const std::vector<WordLine>& lines, std::size_t first, double anchor_shift = 0,
                   const std::string& anchor_text = "Μαρία") {
    const std::vector<pc::Token> tokens = layout(lines);
    Finding anchor = finding_over(tokens[first], FindingType::NAME, anchor_text, "regex");
    anchor.source_version = kVersion;
    anchor.bbox->x0 += anchor_shift;
    anchor.bbox->x1 += anchor_shift;
    // The parts are set after the shift; set earlier, they would still cover the whole token and
    // disagree with the moved box.
    anchor.bbox_parts = {*anchor.bbox};
    // Anchors need not be visible, seeds must: this anchor is no seed, so
    // no recurrence of it anchors the name in its place.
    anchor.visibility = Visibility::NON_RENDERING;
    return added({{0, tokens, {}}}, {anchor});
  }
};

TEST_F(AdjacentGivenNames, SecondGivenNameIsProposedForReview) {
  const Added review{{"Ελένη", "adjacent_given_review"}};
  struct Case {
    const char* what;
    std::vector<WordLine> lines;
    // Index of the anchored Μαρία over all lines: four heading words and the article put it at 5.
    std::size_t first;
    double shift;
    Added expected;
  };
  // A heading ends at y = 20, so a row at 50 is 30 = 3h below it and still blocked, one at 50.5 is
  // not. The indent works alike: 30 against 10 is 20 = 2h and blocks, 30.5 does not. The second
  // name must also be a different one, not Μαρία again or its genitive Μαρίας.
  const Case cases[] = {
      {"anchored", {{{"της", "Μαρία", "Ελένη"}}}, 1, 0, review},
      {"a comma after the first", {{{"της", "Μαρία,", "Ελένη"}}}, 1, 0, {}},
      {"the masculine article", {{{"του", "Μαρία", "Ελένη"}}}, 1, 0, review},
      {"no article", {{{"και", "Μαρία", "Ελένη"}}}, 1, 0, {}},
      // Μαρία is 25 wide: a shift of 2.5 leaves 90% covered, 2.75 89%.
      {"anchor over 90%", {{{"της", "Μαρία", "Ελένη"}}}, 1, 2.5, review},
      {"anchor over 89%", {{{"της", "Μαρία", "Ελένη"}}}, 1, 2.75, {}},
      {"one family", {{{"της", "Μαρία", "Μαρίας"}}}, 1, 0, {}},
      {"the same word", {{{"της", "Μαρία", "Μαρία"}}}, 1, 0, {}},
      {"a blocked suffix clause", {{{"της", "Μαρία", "Ελένη", "Φορέας"}}}, 1, 0, {}},
      // The heading row right above: at most 4 tokens, with an anti-head.
      {"under a heading of 4",
       {{{"Οδός", "α", "β", "γ"}}, {{"της", "Μαρία", "Ελένη"}, 10, 25, 1}},
       5,
       0,
       {}},
      {"under a row of 5",
       {{{"Οδός", "α", "β", "γ", "δ"}}, {{"της", "Μαρία", "Ελένη"}, 10, 25, 1}},
       6,
       0,
       review},
      {"heading exactly 3h above",
       {{{"Οδός", "α"}}, {{"της", "Μαρία", "Ελένη"}, 10, 50, 1}},
       3,
       0,
       {}},
      {"heading further above",
       {{{"Οδός", "α"}}, {{"της", "Μαρία", "Ελένη"}, 10, 50.5, 1}},
       3,
       0,
       review},
      {"heading indented exactly 2h",
       {{{"Οδός", "α"}, 30}, {{"της", "Μαρία", "Ελένη"}, 10, 25, 1}},
       3,
       0,
       {}},
      {"heading indented further",
       {{{"Οδός", "α"}, 30.5}, {{"της", "Μαρία", "Ελένη"}, 10, 25, 1}},
       3,
       0,
       review},
      // The article ends the line above: the clause runs from the row start.
      {"article on the line above",
       {{{"Αυτό", "είναι", "σπίτι", "της"}}, {{"Μαρία", "Ελένη", "και", "άλλων"}, 10, 25, 1}},
       4,
       0,
       review},
      {"article above, anti-head in the clause",
       {{{"Αυτό", "είναι", "σπίτι", "της"}}, {{"Μαρία", "Ελένη", "Οδός", "άλλων"}, 10, 25, 1}},
       4,
       0,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Added got = run(c.lines, c.first, c.shift);
    // Recurrences of the anchor itself give way to the HIGH anchor; keep the
    // review proposals.
    std::erase_if(got, [](const auto& a) { return a.second != "adjacent_given_review"; });
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(PersonRecovery, SameOccurrenceBounds) {
  // The new finding is 100 wide and 10 high, so with equal heights the overlaps below can be read
  // off the widths as percentages.
  Finding added_f(FindingType::NAME, "Μαρία", 0, "person_context");
  added_f.bbox = BBox{0, 0, 100, 10};
  added_f.bbox_parts = {BBox{0, 0, 100, 10}};
  struct Case {
    const char* what;
    FindingType type;
    int page;
    std::string text;
    std::optional<BBox> box;
    std::vector<BBox> parts;
    bool same;
  };
  // Two shares count. An old box from 15 covers 85 of the new 100 and matches, one from 15.1
  // covers 84.9 and does not. The old box must also lie largely inside the new one: 100 of 150 is
  // enough, 100 of 160 is not. Where parts exist they are compared instead of the whole box: each
  // old half covers just 50% of the new part, although the full boxes are equal.
  const Case cases[] = {
      {"same place, text cleaned", FindingType::NAME, 0, "«ΜΑΡΊΑ»,", BBox{0, 0, 100, 10}, {}, true},
      {"another type", FindingType::ADDRESS, 0, "Μαρία", BBox{0, 0, 100, 10}, {}, false},
      {"another page", FindingType::NAME, 1, "Μαρία", BBox{0, 0, 100, 10}, {}, false},
      {"no box", FindingType::NAME, 0, "Μαρία", std::nullopt, {}, false},
      {"another text", FindingType::NAME, 0, "Μαρία Ελένη", BBox{0, 0, 100, 10}, {}, false},
      {"85% of the new inside", FindingType::NAME, 0, "Μαρία", BBox{15, 0, 100, 10}, {}, true},
      {"less", FindingType::NAME, 0, "Μαρία", BBox{15.1, 0, 100, 10}, {}, false},
      {"old 2/3 inside", FindingType::NAME, 0, "Μαρία", BBox{0, 0, 150, 10}, {}, true},
      {"old 62.5% inside", FindingType::NAME, 0, "Μαρία", BBox{0, 0, 160, 10}, {}, false},
      {"parts halve the new part",
       FindingType::NAME,
       0,
       "Μαρία",
       BBox{0, 0, 100, 10},
       {BBox{0, 0, 50, 10}, BBox{50, 0, 100, 10}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Finding old(c.type, c.text, c.page, "ner");
    old.bbox = c.box;
    old.bbox_parts = c.parts;
    EXPECT_EQ(pc::same_occurrence(old, added_f), c.same);
  }
}

TEST_F(PersonRecovery, MergeReplacesReviewAndGivesWayToHigh) {
  const std::vector<pc::Token> tokens = layout({{{"η", "κόρη", "μου", "Μαρία"}}});
  // These findings lie on the same token as the name the phrase adds, so text and confidence
  // decide the outcome, not position.
  const Finding review = finding_over(tokens[3], FindingType::NAME, "Μαρία", "ner");
  const Finding review2 = finding_over(tokens[3], FindingType::NAME, "«Μαρία»", "en_ner");
  const Finding high = finding_over(tokens[3], FindingType::NAME, "Μαρία", "regex");
  // Same box as the others but a longer text, which makes it a different occurrence.
  const Finding longer = finding_over(tokens[3], FindingType::NAME, "Μαρία Παππά", "ner");
  const Finding other(FindingType::AFM, "123456789", 0, "regex");
  const std::vector<pc::PageTokens> pages{{0, tokens, {}}};
  struct Case {
    const char* what;
    std::vector<Finding> in;
    std::vector<std::string> texts;  // the result's texts and sources
  };
  // A replaced REVIEW finding does not hand over its place: the addition goes to the end, after
  // the unrelated AFM. One HIGH match is enough to drop the addition, and the REVIEW finding next
  // to it then stays too.
  const Case cases[] = {
      {"a REVIEW match is replaced", {review, other}, {"123456789 regex", "Μαρία person_context"}},
      {"two REVIEW matches go",
       {review, other, review2},
       {"123456789 regex", "Μαρία person_context"}},
      {"a HIGH match keeps its place", {high, other}, {"Μαρία regex", "123456789 regex"}},
      {"HIGH and REVIEW: both stay", {review, high}, {"Μαρία ner", "Μαρία regex"}},
      {"another text is no match", {longer}, {"Μαρία Παππά ner", "Μαρία person_context"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> texts;
    for (const Finding& f : recovered(pages, c.in, kVersion))
      texts.push_back(f.text + " " + f.source);
    EXPECT_EQ(texts, c.texts);
  }
}

// Every step reads its pages on the workers and emits in page order: many
// workers, with or without a crew, add what one adds, in the same order.
TEST_F(PersonRecovery, ManyWorkersAddWhatOneAdds) {
  std::vector<pc::PageTokens> pages;
  std::vector<Finding> findings;
  for (int round = 0; round < 3; ++round) {
    // Each round fills pages at to at + 7; steps of 10 keep the numbers of different rounds from
    // colliding. Three rounds give several workers pages of each kind, so a wrong emission order
    // can show.
    const int at = 10 * round;
    pages.push_back({at, layout({{{"η", "κόρη", "μου", "Μαρία", "και", "Ελένη"}}}), {}});
    pages.push_back({at + 1, layout({{{"Πρόεδρος:", "Μαρία"}}, {{"Ελένη"}, 10, 60, 1}}), {}});
    pages.push_back({at + 2, layout({{{"σε", "Παπαδόπουλος/Νικολάου", "έκδοση", "σελ."}}}), {}});
    const std::vector<pc::Token> seed_page = layout({{{"ο", "Γεώργιος", "Παπαδόπουλος"}}});
    Finding seed(FindingType::NAME, "Γεώργιος Παπαδόπουλος", at + 3, "regex");
    seed.bbox = BBox{19, 10, 124, 20};
    seed.bbox_parts = {pc::bbox(*seed_page[1].box), pc::bbox(*seed_page[2].box)};
    findings.push_back(seed);
    pages.push_back({at + 3, seed_page, {}});
    pages.push_back({at + 4, layout({{{"με", "τον", "Γεώργιος", "Παπαδόπουλος", "σήμερα"}}}), {}});
    const std::vector<pc::Token> one_word = layout({{{"Παπαδοπούλου"}}});
    Finding wrapped = finding_over(one_word[0], FindingType::NAME, "Παπαδοπούλου", "regex");
    // The finding has to name the page its token is on, at + 5, as it was built from the token
    // alone.
    wrapped.page_number = at + 5;
    // The wrapped value on the next page is found only through a seed of this version.
    wrapped.source_version = kVersion;
    findings.push_back(wrapped);
    pages.push_back({at + 5, one_word, {}});
    pages.push_back({at + 6,
                     {{U"Παπαδοπού", TokenBox{10, 10, 55, 20}, 0, {}},
                      {U"|", TokenBox{61, 9, 64, 21}, 0, {}},
                      {U"ΑΦΜ", TokenBox{71, 10, 86, 20}, 0, {}},
                      {U"|", TokenBox{91, 9, 94, 21}, 0, {}},
                      {U"λου", TokenBox{10, 25, 25, 35}, 1, {}}},
                     {}});
    const std::vector<pc::Token> pair = layout({{{"της", "Μαρία", "Ελένη"}}});
    Finding anchor = finding_over(pair[1], FindingType::NAME, "Μαρία", "regex");
    anchor.page_number = at + 7;
    anchor.source_version = kVersion;
    // A visible anchor would also act as a seed for Μαρία and bring recurrences into the other
    // pages.
    anchor.visibility = Visibility::NON_RENDERING;
    findings.push_back(anchor);
    pages.push_back({at + 7, pair, {}});
  }
  // The run with one worker is the reference for the runs below.
  const pc::Recovery one = pc::recover_additions(pages, findings, kVersion, 1);
  std::set<std::string> reasons;
  for (std::size_t k = one.added_from; k < one.findings.size(); ++k) {
    reasons.insert(one.findings[k].association_context.value_or(""));
  }
  // The fixture reaches every step.
  EXPECT_EQ(reasons, (std::set<std::string>{
                         "adjacent_given_review", "bounded_bibliographic_authors",
                         "bounded_person_relationship", "bounded_person_role",
                         "established_person_occurrence", "wrapped_person_table_review"}));
  WorkerCrew crew;
  // A null crew makes the call use threads of its own; the second pass runs the same four workers
  // on the shared crew.
  for (WorkerCrew* on : {static_cast<WorkerCrew*>(nullptr), &crew}) {
    SCOPED_TRACE(on != nullptr ? "on a crew" : "own threads");
    const pc::Recovery many = pc::recover_additions(pages, findings, kVersion, 4, on);
    EXPECT_EQ(many.added_from, one.added_from);
    // Compares whole findings in order, including boxes, origins and reasons, not only the added
    // texts.
    EXPECT_EQ(many.findings, one.findings);
  }
}

}  // namespace
}  // namespace quorvel
