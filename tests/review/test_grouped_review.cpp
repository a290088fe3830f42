// The repeated-person review's records, inventory, displayed group and crops
// against generated PDFs.
#include "review/grouped_review.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "base/platform.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/occurrence_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using fixtures::person_finding;
using grouped_review::intersects;
using grouped_review::parts;

namespace {

// A NaN compares false with every number, so a geometry check written as a search for wrong order
// lets it through. The nan row of ExclusionCodes holds the inventory to catching it.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Two A4 pages (595.28 x 841.89 points) with a line of text each.
fs::path two_pages_pdf(const fs::path& path) {
  return fixtures::text_runs_pdf(
      path, std::vector<fixtures::TextRunPage>{
                {{{72, 700, 12, "Πρώτη σελίδα"}}, {0, 0, 595.28, 841.89}, 0, ""},
                {{{72, 700, 12, "Δεύτερη σελίδα"}}, {0, 0, 595.28, 841.89}, 0, ""},
            });
}

// Returns the message of the std::exception that run throws, or "passed" when it throws nothing. A
// test that expects an error then fails with "passed" against the expected text. An exception of
// another kind is not caught here and reaches gtest.
template <class Run>
std::string error_of(Run&& run) {
  try {
    run();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "passed";
}

// Each test gets its own directory and its own two-page PDF. v_ is the version of that file as
// first written, so a test that rewrites the file leaves v_ and the findings built with it behind,
// which is how the changed-source cases arise.
class GroupedReview : public ::testing::Test {
 protected:
  void SetUp() override {
    pdf_ = two_pages_pdf(dir_ / "doc.pdf");
    // Must follow the writing of the PDF, because the version is taken from the file at that path.
    v_ = document_version(pdf_);
  }
  // The hook is global to the process and a test's hook may capture its locals by reference.
  // Clearing it here, even after a failed assertion, keeps a later test from calling into a dead
  // stack frame.
  void TearDown() override { grouped_review::set_after_read_hook_for_testing(nullptr); }

  Finding name(std::string text, BBox box, int page = 0) {
    return person_finding(std::move(text), page, box, v_);
  }
  std::shared_ptr<FileReview> review(const std::vector<Finding>& findings,
                                     std::optional<std::string> version) {
    // Shared ownership is needed because DisplayedGroup is built from the shared_ptr and hands the
    // same object back through review().
    return std::make_shared<FileReview>(fixtures::review_of(pdf_, findings, std::move(version)));
  }
  std::shared_ptr<FileReview> review(const std::vector<Finding>& findings) {
    // The default binds the review to the same version the findings carry. Passing std::nullopt to
    // the other overload leaves the findings bound but the review unbound.
    return review(findings, v_);
  }
  static void decide(FileReview& r, std::size_t i, PersonState s) {
    r.selection->resolve_person(r, *r.findings[i], s);
  }
  static PersonState state(const FileReview& r, std::size_t i) {
    return r.selection->person_state(r, *r.findings[i]);
  }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fs::path pdf_;
  std::string v_;
};

// Every occurrence is in exactly one group or in excluded.
void expect_accounted(const ReviewInventory& inv) {
  // The first alias stands for the whole occurrence and the others must appear in no group. With
  // aliases {1, 2}, index 1 must be found once and index 2 never.
  for (const auto& [id, aliases] : inv.occurrences) {
    const std::size_t i = aliases.front();
    int places = inv.excluded.contains(i) ? 1 : 0;
    for (const auto* list : {&inv.repeated, &inv.individual}) {
      for (const ReviewGroup& g : *list) {
        places += static_cast<int>(std::count(g.indices.begin(), g.indices.end(), i));
        for (std::size_t alias = 1; alias < aliases.size(); ++alias) {
          EXPECT_EQ(std::count(g.indices.begin(), g.indices.end(), aliases[alias]), 0);
        }
      }
    }
    // 0 means the occurrence was lost, so nobody would be asked about it. 2 or more means it was
    // placed twice and would be counted twice.
    EXPECT_EQ(places, 1) << "occurrence " << i;
  }
}

}  // namespace

// ---------------------------------------------------------------- records

TEST(GroupedReviewGeometry, IntersectsIsStrictOnBothAxes) {
  // A BBox always carries four numbers: a box of three or five cannot arise.
  struct Case {
    // Optional, because a finding may have no box. An absent box intersects nothing, whichever
    // side it is on.
    std::optional<BBox> a, b;
    bool expected;
  } cases[] = {
      {BBox{0, 0, 10, 10}, BBox{10, 0, 20, 10}, false},       // shared edge
      {BBox{0, 0, 10, 10}, BBox{10, 10, 20, 20}, false},      // shared corner
      {BBox{0, 0, 10, 10}, BBox{9.5, 9.5, 20, 20}, true},     // small overlap
      {BBox{0, 0, 10, 10}, BBox{2, 2, 2, 8}, false},          // zero width
      {BBox{0, 0, 10, 10}, BBox{0, 10.0001, 10, 20}, false},  // apart vertically
      {BBox{0, 0, 10, 10}, std::nullopt, false},
      {std::nullopt, BBox{0, 0, 10, 10}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(intersects(c.a, c.b), c.expected);
    // The same pair with its sides swapped, since the answer must not depend on argument order.
    EXPECT_EQ(intersects(c.b, c.a), c.expected);
  }
}

TEST(GroupedReviewGeometry, PartsAreRowBoxesElseTheBboxElseOneAbsentBox) {
  Finding rows(FindingType::NAME, "x", 0, "ner");
  rows.bbox = BBox{0, 0, 50, 30};
  // The two rows leave a gap from y 10 to y 20 that the enclosing bbox covers. Returning the rows
  // keeps that gap out of the result, and the bbox is not added beside them.
  rows.bbox_parts = {{0, 0, 50, 10}, {0, 20, 30, 30}};
  EXPECT_EQ(parts(rows),
            (std::vector<std::optional<BBox>>{BBox{0, 0, 50, 10}, BBox{0, 20, 30, 30}}));
  Finding single(FindingType::NAME, "x", 0, "ner");
  single.bbox = BBox{1, 2, 3, 4};
  EXPECT_EQ(parts(single), (std::vector<std::optional<BBox>>{BBox{1, 2, 3, 4}}));
  Finding none(FindingType::NAME, "x", 0, "ner");
  // The list is never empty here: a finding without geometry gives one absent box. A loop over the
  // parts still runs once, and intersects answers false for it.
  EXPECT_EQ(parts(none), (std::vector<std::optional<BBox>>{std::nullopt}));
}

TEST_F(GroupedReview, SummaryOfTheWorkedExample) {
  // A: 0, 1 (both confirmed); B: 2, 3, 4 (one dismissed); C: 5, 6 (one
  // confirmed, one authorized); an individual 7; excluded 8 (unresolved) and
  // 9 (dismissed), both on a page the document does not have.
  std::vector<Finding> f;
  // Rows start 30 points apart and are 12 high, for example y 50 to 62 and then 80 to 92, so no
  // two overlap and AMBIGUOUS_OVERLAP cannot disturb the counts.
  const auto row = [&](const char* text, double y, int page = 0) {
    f.push_back(name(text, {72, y, 172, y + 12}, page));
  };
  row("Άλφα Α", 50), row("Άλφα Α", 80), row("Βήτα Β", 110), row("Βήτα Β", 140);
  row("Βήτα Β", 170), row("Γάμμα Γ", 200), row("Γάμμα Γ", 230), row("Δέλτα Δ", 260);
  row("Έψιλον Ε", 290, 5), row("Ζήτα Ζ", 320, 5);
  auto r = review(f);
  decide(*r, 0, PersonState::CONFIRMED);
  decide(*r, 1, PersonState::CONFIRMED);
  decide(*r, 2, PersonState::DISMISSED);
  decide(*r, 5, PersonState::CONFIRMED);
  decide(*r, 9, PersonState::DISMISSED);
  // Authorize occurrence 6 alone through a plan of that one occurrence.
  const auto plan = r->selection->vezizeion_plan_snapshot(*r, std::vector{r->findings[6]});
  // Group C counts as resolved only if an authorized occurrence counts like a confirmed or
  // dismissed one, so the authorization has to succeed before the summary is read.
  ASSERT_EQ(r->selection->authorize_vezizeion_plan(*r, plan), 1);
  ASSERT_EQ(state(*r, 6), PersonState::AUTHORIZED_FOR_VEZIZEION);

  const ReviewInventory inv = inventory_for(*r);
  ASSERT_EQ(inv.repeated.size(), 3u);
  EXPECT_EQ(inv.excluded.size(), 2u);
  // 3 and 4 are left of group B, 7 is the individual and 8 is excluded but undecided. 9 is
  // excluded too, yet its dismissal settles it: exclusion alone neither resolves an occurrence nor
  // hides it from this list.
  EXPECT_EQ(inv.unresolved(*r), (std::vector<std::size_t>{3, 4, 7, 8}));
  // A and C are resolved and B is not, hence 2/3. The individual count is 2 because the excluded 8
  // is counted with the individual 7, and the total is 3, 4, 7 and 8.
  EXPECT_EQ(inv.summary(*r),
            "Repeated groups resolved: 2/3. Remaining individual PERSON reviews: 2. "
            "Total unresolved PERSON occurrences: 4.");
  // A decision after the build shows in the same inventory's next answers.
  decide(*r, 3, PersonState::CONFIRMED);
  decide(*r, 4, PersonState::CONFIRMED);
  decide(*r, 8, PersonState::CONFIRMED);
  EXPECT_EQ(inv.unresolved(*r), (std::vector<std::size_t>{7}));
  EXPECT_EQ(inv.summary(*r),
            "Repeated groups resolved: 3/3. Remaining individual PERSON reviews: 1. "
            "Total unresolved PERSON occurrences: 1.");
}

TEST_F(GroupedReview, EmptyDocumentSummary) {
  // An AFM finding is no PERSON occurrence, so the inventory stays empty. No groups reads as 0/0
  // and not as an error.
  Finding afm(FindingType::AFM, "123456789", 0, "regex");
  auto r = review({afm});
  const ReviewInventory inv = inventory_for(*r);
  EXPECT_TRUE(inv.unresolved(*r).empty());
  EXPECT_EQ(inv.summary(*r),
            "Repeated groups resolved: 0/0. Remaining individual PERSON reviews: 0. "
            "Total unresolved PERSON occurrences: 0.");
}

// ---------------------------------------------------------------- inventory

TEST_F(GroupedReview, ExclusionCodes) {
  // Page 0 is 595.28 x 841.89 points.
  const BBox ok{100, 100, 200, 112};
  // Each row applies its edit to a finding that is otherwise valid, so the code it gets comes from
  // that edit. Rows with two faults fix which check comes first.
  struct Case {
    const char* name;
    std::function<void(Finding&)> edit;
    const char* code;  // nullptr: not excluded
  } cases[] = {
      {"valid", [](Finding&) {}, nullptr},
      {"other version", [](Finding& f) { f.source_version = std::string(64, 'a'); },
       exclusion::STALE_OR_UNBOUND_SOURCE},
      {"other version and hidden",
       [](Finding& f) {
         // Two faults at once: the version is judged before the visibility, so the stale code is
         // the one reported.
         f.source_version = std::string(64, 'a');
         f.visibility = Visibility::NON_RENDERING;
       },
       exclusion::STALE_OR_UNBOUND_SOURCE},
      {"non rendering", [](Finding& f) { f.visibility = Visibility::NON_RENDERING; },
       exclusion::NON_RENDERING_OR_INVALID_PAGE},
      {"page count", [](Finding& f) { f.page_number = 2; },
       exclusion::NON_RENDERING_OR_INVALID_PAGE},
      {"page -1", [](Finding& f) { f.page_number = -1; }, exclusion::NON_RENDERING_OR_INVALID_PAGE},
      {"page edges",
       [](Finding& f) {
         // A box that coincides with the page's edges is still inside it; the bounds are
         // inclusive.
         f.bbox = BBox{0, 0, 595.28, 841.89};
       },
       nullptr},
      {"zero width",
       [](Finding& f) {
         f.bbox = BBox{100, 100, 100, 112};
       },
       exclusion::INVALID_GEOMETRY},
      {"beyond right",
       [](Finding& f) {
         // 595.3 exceeds the page width of 595.28 by 0.02 point, so any tolerance in the bounds
         // check has to be smaller than that.
         f.bbox = BBox{500, 100, 595.3, 112};
       },
       exclusion::INVALID_GEOMETRY},
      {"nan",
       [](Finding& f) {
         f.bbox = BBox{100, kNaN, 200, 112};
       },
       exclusion::INVALID_GEOMETRY},
      {"infinite",
       [](Finding& f) {
         f.bbox = BBox{100, 100, kInf, 112};
       },
       exclusion::INVALID_GEOMETRY},
      {"no bbox with parts",
       [](Finding& f) {
         // The part is copied from the bbox before the bbox is reset; in the other order it would
         // dereference an empty optional. Parts alone do not make up for the missing bbox.
         f.bbox_parts = {*f.bbox};
         f.bbox.reset();
       },
       exclusion::INVALID_GEOMETRY},
      {"inverted part",
       [](Finding& f) {
         // x runs from 150 back to 120. Both values lie within the bbox, so the fault is the
         // part's own order, and the code is the geometry one, not the components one.
         f.bbox_parts = {{150, 100, 120, 112}};
       },
       exclusion::INVALID_GEOMETRY},
      {"part past bbox",
       [](Finding& f) {
         // The part is well formed but ends at x 200.1 while the bbox ends at 200, which is a
         // disagreement between the two and gets its own code.
         f.bbox_parts = {{150, 100, 200.1, 112}};
       },
       exclusion::INVALID_COMPONENTS},
      {"part equal to bbox", [](Finding& f) { f.bbox_parts = {*f.bbox}; }, nullptr},
      {"punctuation", [](Finding& f) { f.text = " .,;- "; }, exclusion::MISSING_GROUP_VALUE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Finding f = name("Νίκος Ν", ok);
    c.edit(f);
    auto r = review({f});
    const ReviewInventory inv = inventory_for(*r);
    expect_accounted(inv);
    ASSERT_EQ(inv.occurrences.size(), 1u);
    if (c.code == nullptr) {
      EXPECT_TRUE(inv.excluded.empty());
      EXPECT_EQ(inv.individual.size(), 1u);
    } else {
      // The whole map is compared, so a second entry or a different code for the single finding
      // fails as well.
      EXPECT_EQ(inv.excluded, (std::map<std::size_t, std::string>{{0, c.code}}));
      EXPECT_TRUE(inv.individual.empty());
    }
    EXPECT_TRUE(inv.repeated.empty());
  }
}

TEST_F(GroupedReview, UnboundReviewExcludesEveryOccurrenceButStillOpensTheDocument) {
  // Two equal names in separate places, which would form one repeated group if the review had a
  // version.
  std::vector<Finding> f = {name("Νίκος Ν", {100, 100, 200, 112}),
                            name("Νίκος Ν", {100, 200, 200, 212})};
  auto r = review(f, std::nullopt);
  const ReviewInventory inv = inventory_for(*r);
  EXPECT_EQ(inv.excluded,
            (std::map<std::size_t, std::string>{{0, exclusion::STALE_OR_UNBOUND_SOURCE},
                                                {1, exclusion::STALE_OR_UNBOUND_SOURCE}}));
  EXPECT_TRUE(inv.repeated.empty());
  EXPECT_TRUE(inv.individual.empty());
  // The document is still opened: a file that is no PDF fails.
  std::ofstream(pdf_, std::ios::trunc) << "not a pdf";
  // With no version there is nothing to compare the file with, so the failure is the PDF engine's
  // error and not SourceChangedError.
  EXPECT_THROW(inventory_for(*r), pdf::EngineError);
}

TEST_F(GroupedReview, IncompleteSelectionFailsBeforeTheFileIsTouched) {
  auto r =
      review({name("Α Α", {1, 1, 9, 9}), name("Β Β", {1, 21, 9, 29}), name("Γ Γ", {1, 41, 9, 49})});
  // Now there are three findings but two checked flags.
  r->checked.pop_back();
  // With the file gone, any attempt to read it would end in another error. Getting the exact
  // selection message shows that this check runs first.
  fs::remove(pdf_);
  EXPECT_EQ(error_of([&] { inventory_for(*r); }), "Review selection is incomplete. Reopen review.");
}

TEST_F(GroupedReview, OverlapRules) {
  const BBox box{100, 100, 200, 112};
  const BBox touching{200, 100, 260, 112};
  // Shares x 150 to 200 and y 105 to 112 with box, while touching meets box only along the line x
  // = 200.
  const BBox partly{150, 105, 250, 117};
  const auto high_name = [&](BBox b, int page = 0) {
    Finding g(FindingType::NAME, "Άλλος Α", page, "regex");  // HIGH confidence
    g.bbox = b;
    g.source_version = v_;
    // The cases depend on this confidence. A NAME that itself needed a decision would be an
    // occurrence and would be excluded for the overlap too, as in the last row.
    EXPECT_EQ(g.confidence(), Confidence::HIGH);
    return g;
  };
  const auto company = [&](BBox b) {
    return person_finding("Εταιρεία ΑΕ", 0, b, v_, FindingType::COMPANY_NAME);
  };
  struct Case {
    const char* name;
    std::vector<Finding> findings;
    // Finding index to exclusion code. The overlapping high NAME has no entry of its own: it
    // blocks the other finding without being excluded.
    std::map<std::size_t, std::string> excluded;
  } cases[] = {
      {"company over a high name",
       {person_finding("Δήμος Δ", 0, box, v_, FindingType::COMPANY_NAME), high_name(partly)},
       {{0, exclusion::AMBIGUOUS_OVERLAP}}},
      // The company occurrence itself is overlapped by the NAME; the NAME is not.
      {"name over a company only",
       {name("Δήμος Δ", box), company(partly)},
       {{1, exclusion::AMBIGUOUS_OVERLAP}}},
      {"name on another page", {name("Δήμος Δ", box), high_name(partly, 1)}, {}},
      {"name touching edge to edge", {name("Δήμος Δ", box), high_name(touching)}, {}},
      {"overlap wins over an empty key",
       {name(" .. ", box), high_name(partly)},
       {{0, exclusion::AMBIGUOUS_OVERLAP}}},
      {"two review names overlapping",
       {name("Δήμος Δ", box), name("Μάρκος Μ", partly)},
       {{0, exclusion::AMBIGUOUS_OVERLAP}, {1, exclusion::AMBIGUOUS_OVERLAP}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = review(c.findings);
    const ReviewInventory inv = inventory_for(*r);
    EXPECT_EQ(inv.excluded, c.excluded);
    expect_accounted(inv);
  }
}

TEST_F(GroupedReview, AliasesFormOneOccurrence) {
  // Findings 1 and 2 are one physical occurrence (same identity).
  std::vector<Finding> f = {
      name("Σοφία Σ", {100, 300, 200, 312}), name("Σοφία Σ", {100, 100, 200, 112}),
      name("Σοφία Σ", {100, 100, 200, 112}), name("Σοφία Σ", {100, 500, 200, 512})};
  auto r = review(f);
  const ReviewInventory inv = inventory_for(*r);
  // Four findings give three occurrences, since 1 and 2 share text, page and box.
  ASSERT_EQ(inv.occurrences.size(), 3u);
  EXPECT_EQ(inv.occurrences[1].second, (std::vector<std::size_t>{1, 2}));
  ASSERT_EQ(inv.repeated.size(), 1u);
  EXPECT_EQ(inv.repeated[0].indices, (std::vector<std::size_t>{0, 1, 3}));
  // decision_ids runs parallel to indices: position 1 holds the id of finding 1, the first alias
  // of its occurrence.
  EXPECT_EQ(inv.repeated[0].decision_ids[1], ReviewSelection::decision_id(*r, *r->findings[1]));
  EXPECT_TRUE(inv.excluded.empty());
  expect_accounted(inv);
}

TEST_F(GroupedReview, GroupingKeys) {
  std::vector<Finding> f = {
      name("Μαρία Κ.", {100, 100, 200, 112}),  // 0
      name("Νίκος  Π", {100, 130, 200, 142}),  // 1: two spaces
      name("ΜΑΡΙΑ Κ", {100, 160, 200, 172}),   // 2
      name("Νίκος Π", {100, 190, 200, 202}),   // 3: one space
      person_finding("μαρία κ", 1, {100, 100, 200, 112}, v_, FindingType::COMPANY_NAME),  // 4
  };
  auto r = review(f);
  const ReviewInventory inv = inventory_for(*r);
  ASSERT_EQ(inv.repeated.size(), 1u);
  // Case, accents and the final full stop do not separate names, nor does the page or the finding
  // type: 4 is a COMPANY_NAME on page 1. Spacing between words does, so 1 and 3 stay apart.
  EXPECT_EQ(inv.repeated[0].indices, (std::vector<std::size_t>{0, 2, 4}));
  ASSERT_EQ(inv.individual.size(), 2u);
  EXPECT_EQ(inv.individual[0].indices, (std::vector<std::size_t>{1}));
  EXPECT_EQ(inv.individual[1].indices, (std::vector<std::size_t>{3}));
  expect_accounted(inv);
}

TEST_F(GroupedReview, RepeatedGroupsOrderByUnresolvedCountThenIndices) {
  // Group B holds 1 and 5, group A 2 and 9; 0 is a single name.
  std::vector<Finding> f;
  const char* texts[] = {"Ζωή Ζ",  "Βήτα Β", "Άλφα Α",  "Ρένα Ρ", "Θέμης Θ",
                         "Βήτα Β", "Ιώ Ι",   "Κίμων Κ", "Λένα Λ", "Άλφα Α"};
  for (int i = 0; i < 10; ++i)
    f.push_back(name(texts[i], {100, 50.0 + 30 * i, 200, 62.0 + 30 * i}));
  auto r = review(f);
  // Equal counts: the lower first index comes first.
  std::vector<ReviewGroup> groups = groups_for(*r);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].indices, (std::vector<std::size_t>{1, 5}));
  EXPECT_EQ(groups[1].indices, (std::vector<std::size_t>{2, 9}));
  // Group {1, 5} drops to one unresolved occurrence while {2, 9} keeps two. The larger count goes
  // first, which reverses the order above.
  decide(*r, 5, PersonState::CONFIRMED);
  groups = groups_for(*r);
  EXPECT_EQ(groups[0].indices, (std::vector<std::size_t>{2, 9}));
  EXPECT_EQ(groups[1].indices, (std::vector<std::size_t>{1, 5}));
  // review_items: repeated first, then singles in ascending index order.
  const std::vector<ReviewGroup> items = review_items(*r);
  // Ten findings, less one for each of the two pairs: two groups and six singles.
  ASSERT_EQ(items.size(), 10u - 2u);
  EXPECT_EQ(items[0].indices, (std::vector<std::size_t>{2, 9}));
  EXPECT_EQ(items[2].indices, (std::vector<std::size_t>{0}));
  EXPECT_EQ(items[3].indices, (std::vector<std::size_t>{3}));
  // 8 and not 9 is the last single, because 9 already belongs to the pair {2, 9}.
  EXPECT_EQ(items.back().indices, (std::vector<std::size_t>{8}));
}

TEST_F(GroupedReview, FileReplacedWhileReadFailsWithNoInventory) {
  auto r = review({name("Νίκος Ν", {100, 100, 200, 112}), name("Νίκος Ν", {100, 200, 200, 212})});
  ASSERT_EQ(groups_for(*r).size(), 1u);
  int calls = 0;
  // Runs after the file has been read and before the inventory is returned, so the replacement
  // falls in the window that only a second version check can notice.
  grouped_review::set_after_read_hook_for_testing([&] {
    ++calls;
    two_pages_pdf(dir_ / "other.pdf");
    // The appended line makes the bytes differ from the first PDF, even if the generator writes
    // identical files for identical input.
    std::ofstream(dir_ / "other.pdf", std::ios::app) << "\n% changed\n";
    // The new file is finished under another name and then moved onto the path, so the path never
    // holds a half-written PDF.
    fs::rename(dir_ / "other.pdf", pdf_);
  });
  EXPECT_THROW(inventory_for(*r), SourceChangedError);
  EXPECT_EQ(calls, 1);
  // The file changed before the read: the first check fails, the hook never runs.
  EXPECT_EQ(error_of([&] { inventory_for(*r); }), "Source PDF changed. Re-analysis is required.");
  // Still 1: the second call stopped before it read the document.
  EXPECT_EQ(calls, 1);
}

// ---------------------------------------------------------------- displayed group

TEST_F(GroupedReview, DisplayedGroupDecidesOnlySeenOccurrences) {
  std::vector<Finding> f = {
      name("Νίκος Ν", {100, 100, 200, 112}), name("Νίκος Ν", {100, 200, 200, 212}),
      name("Νίκος Ν", {100, 300, 200, 312}), name("Ρένα Ρ", {100, 400, 200, 412})};
  auto r = review(f);
  const std::vector<ReviewGroup> items = review_items(*r);
  ASSERT_EQ(items.size(), 2u);
  DisplayedGroup shown(r, items[0]);
  EXPECT_EQ(shown.path(), fs::weakly_canonical(fs::absolute(pdf_)));
  EXPECT_EQ(shown.review().get(), r.get());

  // A copy taken by value, to show that none of the four refused calls below leaves a partial
  // change.
  const ReviewSelection before = *r->selection;
  EXPECT_EQ(error_of([&] { shown.decide(1, PersonState::CONFIRMED); }),
            "Inspect this occurrence before deciding.");
  // Index 3 belongs to the other item. decide reports it like any index not yet seen, while
  // mark_seen says outright that it is not displayed.
  EXPECT_EQ(error_of([&] { shown.decide(3, PersonState::CONFIRMED); }),
            "Inspect this occurrence before deciding.");
  EXPECT_EQ(error_of([&] { shown.mark_seen(3); }), "Occurrence is not displayed.");
  EXPECT_EQ(error_of([&] { shown.confirm_displayed(); }),
            "Inspect every displayed occurrence before confirming.");
  EXPECT_TRUE(fixtures::same_selection(before, *r->selection));
  EXPECT_TRUE(shown.seen().empty());

  shown.mark_seen(1);
  shown.decide(1, PersonState::DISMISSED);
  EXPECT_EQ(state(*r, 1), PersonState::DISMISSED);
  // A decision does not make the group stale.
  shown.decide(1, PersonState::CONFIRMED);
  shown.decide(1, PersonState::DISMISSED);
  shown.mark_seen(0);
  EXPECT_FALSE(shown.all_seen());
  shown.mark_seen(2);
  EXPECT_TRUE(shown.all_seen());
  // Returns just the indices it changed. 1 was dismissed by hand, and confirming the group must
  // not overturn that decision.
  EXPECT_EQ(shown.confirm_displayed(), (std::vector<std::size_t>{0, 2}));
  EXPECT_EQ(state(*r, 0), PersonState::CONFIRMED);
  EXPECT_EQ(state(*r, 1), PersonState::DISMISSED);
  EXPECT_EQ(state(*r, 2), PersonState::CONFIRMED);
  // The checked flags follow the decisions: confirmed is checked, dismissed is not.
  EXPECT_TRUE(r->checked[0] && !r->checked[1] && r->checked[2]);
  const ReviewSelection after = *r->selection;
  // Nothing is left unresolved, so a second confirmation returns an empty list and leaves the
  // selection as it was.
  EXPECT_EQ(shown.confirm_displayed(), std::vector<std::size_t>{});
  EXPECT_TRUE(fixtures::same_selection(after, *r->selection));

  // One occurrence behaves the same way.
  DisplayedGroup single(r, items[1]);
  EXPECT_FALSE(single.all_seen());
  single.mark_seen(3);
  EXPECT_TRUE(single.all_seen());
}

TEST_F(GroupedReview, DisplayedGroupRefusesAChangedSource) {
  std::vector<Finding> f = {name("Νίκος Ν", {100, 100, 200, 112}),
                            name("Νίκος Ν", {100, 200, 200, 212})};
  const std::string changed = "Repeated review source or occurrences changed. Reopen review.";
  {
    auto r = review(f);
    DisplayedGroup shown(r, groups_for(*r)[0]);
    // Both are marked seen first; otherwise the refusals below could come from the inspection rule
    // instead of the changed version.
    shown.mark_seen(0);
    shown.mark_seen(1);
    // The version differs: refused before the file is read (it is gone).
    r->source_version = std::string(64, 'b');
    fs::rename(pdf_, dir_ / "moved.pdf");
    const ReviewSelection before = *r->selection;
    EXPECT_EQ(error_of([&] { shown.decide(0, PersonState::CONFIRMED); }), changed);
    EXPECT_EQ(error_of([&] { shown.confirm_displayed(); }), changed);
    EXPECT_TRUE(fixtures::same_selection(before, *r->selection));
    // The next block takes its groups from this path, so the file has to be back in place.
    fs::rename(dir_ / "moved.pdf", pdf_);
  }
  {
    auto r = review(f);
    DisplayedGroup shown(r, groups_for(*r)[0]);
    shown.mark_seen(0);
    // Nothing exists at this path, yet the message is the changed one and not a file error: the
    // path is compared with the one the group was built for.
    r->path = dir_ / "elsewhere.pdf";
    EXPECT_EQ(error_of([&] { shown.decide(0, PersonState::CONFIRMED); }), changed);
  }
  {
    auto r = review(f);
    // The index is valid but "x" is not the decision id of finding 0. The constructor refuses a
    // group whose ids do not match the review.
    EXPECT_EQ(error_of([&] { DisplayedGroup(r, ReviewGroup{{0}, {"x"}}); }), changed);
    DisplayedGroup shown(r, groups_for(*r)[0]);
    shown.mark_seen(0);
    // Path, version and ids in memory still agree, so only checking the file again can reveal this
    // change. That is why the error type differs from the blocks above.
    std::ofstream(pdf_, std::ios::app) << "\n% changed\n";
    const ReviewSelection before = *r->selection;
    EXPECT_THROW(shown.decide(0, PersonState::CONFIRMED), SourceChangedError);
    EXPECT_TRUE(fixtures::same_selection(before, *r->selection));
    shown.mark_seen(1);  // still works
    EXPECT_TRUE(shown.all_seen());
  }
}

// ---------------------------------------------------------------- crops

TEST(GroupedReviewCrop, ScalesOfThreePageSizes) {
  // The scale is the smallest of 2, 1400 / width and 1800 / height. Here those are 2, 2.35 and
  // 2.14, so the cap of 2 decides.
  EXPECT_DOUBLE_EQ(crop_scale(595.28, 841.89), 2.0);
  EXPECT_DOUBLE_EQ(crop_scale(612, 792), 2.0);
  // 1400 / 842 is 1.66 and 1800 / 1191 is 1.51, so the height decides. In the landscape case below
  // it is the width.
  EXPECT_DOUBLE_EQ(crop_scale(842, 1191), 1800.0 / 1191);
  EXPECT_DOUBLE_EQ(crop_scale(841.89, 595.28), 1400.0 / 841.89);
}

TEST(GroupedReviewCrop, OutlineBandFollowsPillow) {
  Image image(40, 30, Image::Format::Rgb, 255);
  image.outline_rect(5.9, 4.2, 20.7, 15.999, Rgb{255, 0, 0}, 3);  // -> (5, 4) to (20, 15)
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool in = x >= 5 && x <= 20 && y >= 4 && y <= 15;
      // The corners are cut to whole pixels and belong to the rectangle, and the 3 pixels of
      // thickness grow inward: x 5 to 7 and 18 to 20, y 4 to 6 and 13 to 15.
      const bool band = in && (x <= 7 || x >= 18 || y <= 6 || y >= 13);
      EXPECT_EQ(image.rgb(x, y), band ? (Rgb{255, 0, 0}) : (Rgb{255, 255, 255})) << x << "," << y;
    }
  }
  // Clipped at the image's edges.
  Image small(10, 10, Image::Format::Rgb, 255);
  small.outline_rect(-5, -5, 4, 30, Rgb{255, 0, 0}, 3);
  // (-5, -5)-(4, 30): only the right band, x 2 to 4, reaches the image.
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(small.rgb(x, 5), x >= 2 && x <= 4 ? (Rgb{255, 0, 0}) : (Rgb{255, 255, 255})) << x;
  }
  // This pixel lies inside the rectangle but on no band, so the interior must keep its colour.
  EXPECT_EQ(small.rgb(0, 0), (Rgb{255, 255, 255}));
}

class GroupedReviewCrops : public GroupedReview {};

TEST_F(GroupedReviewCrops, WorkedExample) {
  auto r = review({name("Νίκος Ν", {100, 200, 180, 212})});
  const Image crop = render_crop(*r, 0);
  // The default margin of 60 points widens the box to x 40 to 240 and y 140 to 272. At scale 2
  // that is 80 to 480 and 280 to 544, hence 400 by 264.
  ASSERT_EQ(crop.width(), 400);
  ASSERT_EQ(crop.height(), 264);
  // The page itself, rendered at the same scale, for the unchanged pixels.
  pdf::Document doc = pdf::Document::open(pdf_);
  const Image page = doc.load_page(0).render_at_scale(2.0);
  ASSERT_EQ(page.width(), static_cast<int>(std::ceil(595.28 * 2)));
  ASSERT_EQ(page.height(), static_cast<int>(std::ceil(841.89 * 2)));
  const Image expected_crop = page.crop(80, 280, 480, 544);
  const Rgb red{255, 0, 0};
  for (int y = 0; y < 264; ++y) {
    for (int x = 0; x < 400; ++x) {
      // The box in crop pixels: x 100 * 2 - 80 = 120 to 180 * 2 - 80 = 280, and y 400 - 280 = 120
      // to 424 - 280 = 144.
      const bool in = x >= 120 && x <= 280 && y >= 120 && y <= 144;
      const bool band = in && (x <= 122 || x >= 278 || y <= 122 || y >= 142);
      if (band) {
        ASSERT_EQ(crop.rgb(x, y), red) << x << "," << y;
      } else {
        ASSERT_EQ(crop.rgb(x, y), expected_crop.rgb(x, y)) << x << "," << y;
      }
    }
  }
}

TEST_F(GroupedReviewCrops, MarginZeroAndClampedCorners) {
  struct Case {
    const char* name;
    BBox box;
    // In points, added on each side before scaling. For "top left", x1 is 90 + 60 = 150 points, or
    // 300 pixels, and y1 is 32 + 60 = 92 points, or 184 pixels.
    double margin;
    int width, height;
  } cases[] = {
      // Box widened outward to whole pixels: 2 * (100.3 .. 180.6) -> 200 .. 362.
      {"margin 0", {100.3, 200.2, 180.6, 212.1}, 0, 362 - 200, 425 - 400},
      // x0, y0 clamped to 0: the crop starts at the page's corner.
      {"top left", {10, 20, 90, 32}, 60, 300, 184},
      // x1, y1 clamped to the page: ceil(595.28 * 2) = 1191, ceil(841.89 * 2) = 1684.
      {"bottom right", {550, 830, 595, 841}, 60, 1191 - 980, 1684 - 1540},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = review({name("Νίκος Ν", c.box)});
    const Image crop = render_crop(*r, 0, c.margin);
    EXPECT_EQ(crop.width(), c.width);
    EXPECT_EQ(crop.height(), c.height);
  }
}

TEST_F(GroupedReviewCrops, TwoPartsGiveTwoOutlines) {
  Finding f = name("Νίκος Ν", {100, 200, 180, 230});
  // The second row ends at x 140 while the bbox runs on to 180, so its outline must take the
  // part's width.
  f.bbox_parts = {{100, 200, 180, 212}, {100, 218, 140, 230}};
  auto r = review({f});
  const Image crop = render_crop(*r, 0);
  // Origin (40, 140) points; parts at (120, 120)-(280, 144) and (120, 156)-(200, 180).
  const Rgb red{255, 0, 0};
  EXPECT_EQ(crop.rgb(200, 121), red);  // first part's top band
  EXPECT_EQ(crop.rgb(160, 157), red);  // second part's top band
  EXPECT_EQ(crop.rgb(199, 170), red);  // second part's right band
  // x 240 lies within the bbox but past the second part's edge at 200. It would be red if that
  // outline were as wide as the bbox.
  EXPECT_NE(crop.rgb(240, 157), red);  // right of the second part
}

TEST_F(GroupedReviewCrops, CacheKeepsTheLastTwoPagesFirstInFirstOut) {
  const fs::path three = fixtures::text_runs_pdf(
      dir_ / "three.pdf",
      std::vector<fixtures::TextRunPage>{{{{72, 700, 12, "Α"}}, {0, 0, 612, 792}, 0, ""},
                                         {{{72, 700, 12, "Β"}}, {0, 0, 612, 792}, 0, ""},
                                         {{{72, 700, 12, "Γ"}}, {0, 0, 612, 792}, 0, ""}});
  const std::string v = document_version(three);
  std::vector<Finding> f;
  for (int p = 0; p < 3; ++p) f.push_back(person_finding("Νίκος Ν", p, {100, 100, 200, 112}, v));
  // Another person on page 0, so finding 3 needs the same rendered page as finding 0 but a
  // different crop of it.
  f.push_back(person_finding("Ρένα Ρ", 0, {100, 300, 200, 312}, v));
  FileReview r = fixtures::review_of(three, f, v);
  PageCache cache;
  const std::string path = platform::canonical_path_text(three);
  const auto key = [&](int p) { return PageCache::Key{path, v, p}; };

  std::size_t renders = grouped_review::page_renders();
  render_crop(r, 0, 60, &cache);
  render_crop(r, 1, 60, &cache);
  EXPECT_EQ(grouped_review::page_renders(), renders + 2);
  EXPECT_EQ(cache.keys(), (std::vector<PageCache::Key>{key(0), key(1)}));
  // A hit renders nothing and refreshes nothing.
  const Image again = render_crop(r, 3, 60, &cache);
  EXPECT_EQ(grouped_review::page_renders(), renders + 2);
  // The page comes from the cache but the crop is made anew: x 40 to 260 points at scale 2 is 440
  // pixels.
  EXPECT_EQ(again.width(), 440);
  render_crop(r, 2, 60, &cache);
  EXPECT_EQ(grouped_review::page_renders(), renders + 3);
  // Page 0 goes although it was used last. An eviction by most recent use would have dropped page
  // 1 instead.
  EXPECT_EQ(cache.keys(), (std::vector<PageCache::Key>{key(1), key(2)}));
  // Without a cache every call renders.
  renders = grouped_review::page_renders();
  render_crop(r, 0);
  render_crop(r, 0);
  EXPECT_EQ(grouped_review::page_renders(), renders + 2);
  // A changed source fails at the first check, before any render.
  std::ofstream(three, std::ios::app) << "\n% changed\n";
  renders = grouped_review::page_renders();
  EXPECT_THROW(render_crop(r, 3, 60, &cache), SourceChangedError);
  EXPECT_THROW(render_crop(r, 0, 60, &cache), SourceChangedError);
  // The counter has not moved, so the version check comes before rendering, with a cache passed as
  // well.
  EXPECT_EQ(grouped_review::page_renders(), renders);
}

TEST_F(GroupedReviewCrops, RenderAtScaleGivesTheCeilingOfEachSide) {
  const fs::path big = fixtures::text_runs_pdf(
      dir_ / "a3.pdf",
      std::vector<fixtures::TextRunPage>{{{{72, 700, 12, "Α"}}, {0, 0, 842, 1191}, 0, ""},
                                         {{{72, 500, 12, "Β"}}, {0, 0, 841.89, 595.28}, 0, ""}});
  pdf::Document doc = pdf::Document::open(big);
  const pdf::Page a3 = doc.load_page(0);
  const double s = crop_scale(a3.width(), a3.height());
  const Image tall = a3.render_at_scale(s);
  EXPECT_EQ(tall.width(), static_cast<int>(std::ceil(842 * s)));
  // 1191 * (1800.0 / 1191) may land a hair above 1800 in floating point, and a plain ceiling would
  // then give 1801. The side that sets the scale must come out exact.
  EXPECT_EQ(tall.height(), 1800);
  const pdf::Page landscape = doc.load_page(1);
  const Image wide = landscape.render_at_scale(crop_scale(landscape.width(), landscape.height()));
  EXPECT_EQ(wide.width(), 1400);
  // 595.28 * 1.6629 is about 989.9, so the shorter side is rounded up to 990.
  EXPECT_EQ(wide.height(), static_cast<int>(std::ceil(595.28 * (1400 / 841.89))));
}
