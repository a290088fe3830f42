// The review model against generated PDFs: document plan snapshots and their
// authorization, the person-geometry gate and the batch gate.
#include <gtest/gtest.h>

#include <chrono>
#include <limits>

#include "base/record_stamps.h"
#include "export/confirmed_export.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "review/page_sizes.h"
#include "review/review_selection.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"
#include "support/person_pdf_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using fixtures::person_finding;
using fixtures::pointers_of;
using fixtures::review_of;

namespace {

// Runs the callable and turns its outcome into a string that a table of cases can compare: the
// text of a ReviewRequiredError, or "passed" when nothing is thrown. Any other exception,
// SourceChangedError among them, is not caught here. It escapes to googletest and fails the test,
// so it cannot be mistaken for a refusal.
template <class Run>
std::string refusal(Run&& run) {
  try {
    run();
  } catch (const ReviewRequiredError& e) {
    return e.what();
  }
  return "passed";
}

// Three pages: an upright US Letter page, one of the same size whose media
// box starts at (100, 100), and a US Letter page shown with /Rotate 90
// (792 x 612 in device space).
fs::path three_pages_pdf(const fs::path& path) {
  // Text positions are given in the page's own coordinates. The second page's text at (172, 800)
  // is therefore the first page's (72, 700) moved by the box origin (100, 100), and sits at the
  // same visible place.
  return fixtures::text_runs_pdf(
      path, std::vector<fixtures::TextRunPage>{
                {{{72, 700, 12, "Πρώτη σελίδα"}}, {0, 0, 612, 792}, 0, ""},
                {{{172, 800, 12, "Δεύτερη σελίδα"}}, {100, 100, 712, 892}, 0, ""},
                {{{72, 700, 12, "Τρίτη σελίδα"}}, {0, 0, 612, 792}, 90, ""},
            });
}

// One page with kPersonName at (72, 700) and "ΚΡΥΦΟΣ" drawn right of the
// page under a clip that lies wholly right of it: boxes of a bindable shape
// that no paint can reach, proven by the clip not to render.
fs::path right_of_page_pdf(const fs::path& path) {
  // The clip rectangle runs from x 640 to 840 and y 680 to 720. The word starts inside it at (650,
  // 700), but the whole rectangle lies beyond the page edge at x 612, so what the clip keeps is
  // still off the page.
  return fixtures::words_pdf(path, {{std::string(fixtures::kPersonName), 72, 700},
                                    {"ΚΡΥΦΟΣ", 650, 700, 12, "640 680 200 40 re W n"}});
}

// The findings of right_of_page_pdf as the name detection reports them.
Finding person_on(const fs::path& pdf, std::string_view text, const std::string& version) {
  Finding f = fixtures::located_finding(pdf, 0, FindingType::NAME, text, version);
  f.source = "ner";
  return f;
}

// Records the only finding of `review` as authorized, the way a stored
// selection holds it, whatever its geometry.
void record_authorization(FileReview& review) {
  // These assertions sit in a void helper, so a failing one returns from the helper alone and the
  // calling test goes on. The size check also guards the later reads of findings[0] and
  // occurrences[0].
  ASSERT_EQ(review.findings.size(), 1u);
  // The snapshot made from a list of findings does not check geometry, so it yields the id and
  // bindings even for a box off its page. The document snapshot would leave such a finding out,
  // and authorizing the plan would refuse it, which is why the record is written by hand.
  const VezizeionPlanSnapshot plan =
      review.selection->vezizeion_plan_snapshot(review, pointers_of(review));
  ASSERT_EQ(plan.count(), 1u);
  const auto& [id, bindings] = plan.occurrences[0];
  // The keys are the ones an authorization writes itself. Document id, source version and bindings
  // come from the snapshot just taken, so the record matches the review as it stands now.
  review.selection->person_authorizations[id] = nlohmann::ordered_json{
      {"document_id", plan.document_id},
      {"source_version", *plan.source_version},
      {"bindings", bindings},
      {"timestamp", "2026-12-19T16:00:00.000500+00:00"},
      {"session_id", review.selection->session_id},
  };
  // Shows that the handwritten record is recognised as an authorization. Without this check a
  // malformed record would leave the person unresolved, and the caller would be testing another
  // state than it believes.
  ASSERT_EQ(review.selection->person_state(review, *review.findings[0]),
            PersonState::AUTHORIZED_FOR_VEZIZEION);
}

// Gives the tests a frozen record clock and a temporary directory of their own. The clock is
// global state, so it is swapped in SetUp and put back in TearDown; otherwise the frozen time
// would leak into later tests of the same process.
class ReviewGates : public ::testing::Test {
 protected:
  void SetUp() override {
    // Built from a calendar day plus 16 hours plus 500 microseconds, so records print
    // "2026-12-19T16:00:00.000500+00:00". The small fraction checks that the leading zeros of the
    // microseconds are kept.
    const auto fixed = std::chrono::sys_days{std::chrono::year{2026} / 12 / 19} +
                       std::chrono::hours{16} + std::chrono::microseconds{500};
    // install_clock hands back the clock it replaces, and that value must be kept for TearDown.
    // The lambda copies the time point because it outlives this function.
    previous_clock_ = record_stamps::install_clock([fixed] { return fixed; });
  }
  void TearDown() override { record_stamps::install_clock(previous_clock_); }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  record_stamps::Clock previous_clock_;
};

}  // namespace

// Compares the document snapshot with a plan made by hand from the eligible findings alone. Four
// of the eight cases are eligible: the edges themselves count as inside, so 612 passes on a page
// 612 wide and 612.01 does not.
TEST_F(ReviewGates, DocumentSnapshotKeepsOnlyBoxesInsideTheirPage) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const std::string v = document_version(pdf);
  struct Case {
    const char* name;
    int page;
    BBox box;
    bool eligible;
  };
  // Boxes are measured from the corner of the visible page, not of the media box. On page 1 the
  // box {0, 0, 612, 792} covers the whole page although the media box starts at (100, 100), and an
  // edge at 700 is outside although the media box reaches 712. Page 2 is turned, so its limits are
  // 792 across and 612 down.
  const Case cases[] = {
      {"ends exactly at the width", 0, {500, 100, 612, 120}, true},
      {"ends exactly at the height", 0, {10, 780, 50, 792}, true},
      {"0.01 beyond the width", 0, {500, 130, 612.01, 150}, false},
      {"page index equal to the page count", 3, {10, 10, 50, 20}, false},
      {"whole page at a box origin of (100, 100)", 1, {0, 0, 612, 792}, true},
      {"beyond the visible box of that page", 1, {600, 10, 700, 20}, false},
      {"turned page: wider than its media box", 2, {700, 10, 792, 20}, true},
      {"turned page: lower than its height", 2, {10, 600, 50, 612.01}, false},
  };
  std::vector<Finding> findings;
  for (const Case& c : cases) findings.push_back(person_finding(c.name, c.page, c.box, v));
  FileReview review = review_of(pdf, findings, v);
  std::vector<std::shared_ptr<const Finding>> expected;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Takes the pointers out of the review instead of making new findings, since a plan accepts
    // only the review's own objects and refuses equal copies.
    if (cases[i].eligible) expected.push_back(review.findings[i]);
  }
  const ReviewSelection& selection = *review.selection;
  const VezizeionPlanSnapshot snapshot = selection.document_vezizeion_plan_snapshot(review);
  EXPECT_EQ(snapshot.count(), expected.size());
  // Equality covers the whole snapshot, so filtering by page must give the same ids, bindings and
  // identities as naming the eligible findings outright.
  EXPECT_EQ(snapshot, selection.vezizeion_plan_snapshot(review, expected));
  EXPECT_EQ(snapshot.document_id, document_id(review));
  EXPECT_EQ(snapshot.source_version, v);
  // The finding set id is that of the whole review, including the four findings left out of the
  // plan. A later change to a finding outside the plan can thus still be noticed.
  EXPECT_EQ(snapshot.finding_set_id, finding_set_id(review));
  for (const auto& [id, bindings] : snapshot.occurrences) {
    // The eight boxes are all different, so no two findings share an occurrence and each one
    // carries a single binding.
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_TRUE(std::is_sorted(bindings.begin(), bindings.end()));
  }
  // Occurrences are pairs that begin with the id, so this ordering is by id first and does not
  // follow the order of the findings.
  EXPECT_TRUE(std::is_sorted(snapshot.occurrences.begin(), snapshot.occurrences.end()));
}

// A finding can be unchecked by default or because the user unticked it, and only the second keeps
// it out of the document plan. The user's choice also reaches other readings of the same value,
// here from the regex row 0 to the OCR row 1, whose text lacks the dots and whose box differs by
// up to a point.
TEST_F(ReviewGates, TheDocumentPlanLeavesOutWhatTheUserUntickedWhateverRowOfItsValue) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const std::string v = document_version(pdf);
  // 0: a company as the text layer reads it, 1: the OCR reading of it at
  // its place, 2: a name elsewhere, 3: a name unticked by its own row.
  Finding company(FindingType::COMPANY_NAME, "ΟΜΕΓΑ ΕΜΠΟΡΙΚΗ Ο.Ε.", 0, "regex");
  company.bbox = BBox{72, 100, 200, 112};
  company.source_version = v;
  FileReview review = review_of(
      pdf,
      {company,
       person_finding("ΟΜΕΓΑ ΕΜΠΟΡΙΚΗ ΟΕ", 0, {72.5, 100.5, 199, 112}, v,
                      FindingType::COMPANY_NAME),
       person_finding("Μαρία Παππά", 0, {72, 300, 150, 312}, v),
       person_finding("Νίκος Ρήγας", 0, {72, 400, 150, 412}, v)},
      v, {true, false, false, false});
  ReviewSelection& selection = *review.selection;
  // Row 0 is not a person finding, so it could never enter the plan itself. The test depends on
  // this: the choice made on it has to carry over to row 1, which does need a decision.
  ASSERT_FALSE(requires_person_review(*review.findings[0]));
  selection.choose(review, *review.findings[0], false);
  selection.choose(review, *review.findings[3], false);
  // The choices are applied before the snapshot is taken, so the checks of the review agree with
  // them when the plan is made.
  selection.apply(review);
  for (const std::size_t i : {1u, 3u}) {
    EXPECT_TRUE(selection.unticked_by_user(review, *review.findings[i])) << i;
  }
  // Row 2 started unchecked, like rows 1 and 3, but the user made no choice about it. It therefore
  // stays a candidate for the plan.
  EXPECT_FALSE(selection.unticked_by_user(review, *review.findings[2]));

  const VezizeionPlanSnapshot snapshot = selection.document_vezizeion_plan_snapshot(review);
  EXPECT_EQ(snapshot.count(), 1u) << "the name elsewhere alone";
  EXPECT_EQ(selection.authorize_document_vezizeion_plan(review, snapshot), 1);
  // Runs after the authorization, which has ticked row 2. Rows 1 and 3 are still unticked and
  // become DISMISSED, while row 2 keeps its authorization. Together the two calls leave no person
  // undecided, as the final validation requires.
  selection.dismiss_unticked(review);
  EXPECT_EQ(review.checked, (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(selection.person_state(review, *review.findings[1]), PersonState::DISMISSED);
  EXPECT_EQ(selection.person_state(review, *review.findings[2]),
            PersonState::AUTHORIZED_FOR_VEZIZEION);
  EXPECT_EQ(selection.person_state(review, *review.findings[3]), PersonState::DISMISSED);
  // Every person finding is decided and agrees with its check.
  EXPECT_NO_THROW(validate_person_review(review));
}

// Sizes are kept per page index: three lookups touch two different pages, so the load count is 2.
// The expected values also show that a size follows the rotation (792 x 612 for page 2) and is the
// extent of the box rather than its far corner (612 x 792 for page 1, not 712 x 892).
TEST_F(ReviewGates, PageSizesAreReadOncePerPage) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const pdf::Document doc = pdf::Document::open(pdf);
  PageSizes sizes(doc);
  EXPECT_EQ(sizes.of(2), (std::pair<double, double>{792, 612}));
  EXPECT_EQ(sizes.of(2), (std::pair<double, double>{792, 612}));
  EXPECT_EQ(sizes.of(1), (std::pair<double, double>{612, 792}));
  EXPECT_EQ(sizes.pages_loaded(), 2);
}

// Covers a file that is no PDF and a file that is gone. Both give an empty plan that still carries
// the identity of the document, and authorizing it returns 0 without throwing and without writing
// a batch or a record.
TEST_F(ReviewGates, AnUnreadableSourceAuthorizesNothing) {
  for (const bool exists : {true, false}) {
    const fs::path pdf = dir_ / "broken.pdf";
    fixtures::write_file(pdf, "not a PDF at all");
    // The version must be taken before the file is removed, so that the second round has a
    // versioned finding whose source no longer exists.
    const std::string v = document_version(pdf);
    if (!exists) fs::remove(pdf);
    FileReview review = review_of(pdf, {person_finding("Μαρία", 0, {10, 10, 50, 20}, v)}, v);
    ReviewSelection& selection = *review.selection;
    const VezizeionPlanSnapshot snapshot = selection.document_vezizeion_plan_snapshot(review);
    EXPECT_EQ(snapshot.count(), 0u);
    EXPECT_EQ(snapshot.document_id, document_id(review));
    EXPECT_EQ(snapshot.source_version, v);
    EXPECT_EQ(snapshot.finding_set_id, finding_set_id(review));
    EXPECT_EQ(selection.authorize_document_vezizeion_plan(review, snapshot), 0);
    // Even an empty batch entry would be wrong here: authorizing nothing leaves no trace in the
    // selection.
    EXPECT_TRUE(selection.authorization_batches.empty());
    EXPECT_TRUE(selection.person_authorizations.empty());
  }
  // Without a source version nothing has an identity: no candidate, and the
  // missing file is never opened.
  FileReview unversioned =
      review_of(dir_ / "missing.pdf", {person_finding("Μαρία", 0, {10, 10, 50, 20}, std::nullopt)},
                std::nullopt);
  const VezizeionPlanSnapshot none =
      unversioned.selection->document_vezizeion_plan_snapshot(unversioned);
  EXPECT_EQ(none.count(), 0u);
  EXPECT_FALSE(none.source_version);
}

// Follows an authorization from the snapshot to the stored records, the checks and the audit. Four
// findings give three person findings but two occurrences, since two of them share a box, and the
// count written is that of occurrences.
TEST_F(ReviewGates, DocumentAuthorizationWritesItsRecordsAndChecksTheCovered) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const std::string v = document_version(pdf);
  const Finding a = person_finding("Μαρία", 0, {100, 100, 150, 112}, v);
  Finding alias = a;  // another text on the same boxes and lineage: one occurrence, two bindings
  alias.text = "Μαρία Κ";
  const Finding b =
      person_finding("ΑΛΦΑ ΑΕ", 2, {100, 100, 150, 112}, v, FindingType::COMPANY_NAME);
  const Finding afm(FindingType::AFM, "123456789", 0, "regex");
  FileReview review = review_of(pdf, {a, alias, b, afm}, v);
  auto selection = std::make_shared<ReviewSelection>();
  // validate_person_review is later given the review alone, so it passes only if apply has tied
  // this selection to the review. Records written to a selection that was not applied would not be
  // found there.
  selection->apply(review);
  // A marker with an id no finding here has. If authorizing rewrote the person decisions, the size
  // check further down would notice that it was lost or had company.
  selection->person_decisions["unrelated"] = PersonState::DISMISSED;

  const VezizeionPlanSnapshot snapshot = selection->document_vezizeion_plan_snapshot(review);
  ASSERT_EQ(snapshot.count(), 2u);
  EXPECT_EQ(selection->authorize_document_vezizeion_plan(review, snapshot), 2);
  // Both findings of the shared occurrence are ticked, as is the company on page 2. The last one
  // needs no person review, so the authorization leaves its check alone.
  EXPECT_EQ(review.checked, (std::vector<bool>{true, true, true, false}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(selection->person_state(review, *review.findings[i]),
              PersonState::AUTHORIZED_FOR_VEZIZEION);
  }
  EXPECT_EQ(selection->person_decisions.size(), 1u) << "decisions are not touched";
  validate_person_review(review);

  ASSERT_EQ(selection->authorization_batches.size(), 1u);
  const nlohmann::ordered_json& batch = selection->authorization_batches[0];
  std::vector<std::string> keys;
  for (auto it = batch.begin(); it != batch.end(); ++it) keys.push_back(it.key());
  // ordered_json keeps keys in the order they were inserted, so this comparison fixes the order of
  // the keys as well as their names. Adding or moving a key in the writer means changing this
  // list.
  EXPECT_EQ(keys, (std::vector<std::string>{"decision_type", "document_id", "source_version",
                                            "finding_set_id", "occurrence_ids", "count",
                                            "timestamp", "session_id", "scope"}));
  EXPECT_EQ(batch["decision_type"], "AUTHORIZED_FOR_VEZIZEION");
  EXPECT_EQ(batch["scope"], "document");
  // Two occurrences, although three findings were ticked.
  EXPECT_EQ(batch["count"], 2);
  EXPECT_EQ(batch["timestamp"], "2026-12-19T16:00:00.000500+00:00");
  EXPECT_EQ(batch["session_id"], selection->session_id);
  const auto ids = batch["occurrence_ids"].get<std::vector<std::string>>();
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  ASSERT_EQ(selection->person_authorizations.size(), 2u);
  for (const auto& [id, record] : selection->person_authorizations) {
    std::vector<std::string> record_keys;
    for (auto it = record.begin(); it != record.end(); ++it) record_keys.push_back(it.key());
    EXPECT_EQ(record_keys, (std::vector<std::string>{"document_id", "source_version", "bindings",
                                                     "timestamp", "session_id"}));
    // The records carry the same timestamp as their batch, so the two can be matched later.
    EXPECT_EQ(record["timestamp"], batch["timestamp"]);
  }
  // The two texts on one box are two bindings of one record, found under the id of either finding.
  EXPECT_EQ(selection->person_authorizations[decision_id(review, a)]["bindings"].size(), 2u);

  // A changed text lapses that binding: the occurrence is planned again, and
  // authorizing it replaces its record and appends a second batch.
  Finding retyped = a;
  retyped.text = "Μ. Κ.";
  // Findings are shared as const objects, so one is replaced rather than edited. The new text
  // takes the place of the second reading, and the first is then removed, leaving one finding on
  // that box.
  review.findings[1] = std::make_shared<const Finding>(retyped);
  review.findings.erase(review.findings.begin());
  // The check at the same index goes with its finding. Both lists must stay equally long, or the
  // selection counts as incomplete and authorizing is refused.
  review.checked.erase(review.checked.begin());
  EXPECT_EQ(selection->person_state(review, retyped), PersonState::UNRESOLVED);
  const VezizeionPlanSnapshot again = selection->document_vezizeion_plan_snapshot(review);
  // The plan holds the retyped name alone, because the company on page 2 is still authorized and
  // is not planned again.
  ASSERT_EQ(again.count(), 1u);
  // The general call accepts a snapshot made for the document, but its batch has no "scope" key.
  // Only the document call writes that key.
  EXPECT_EQ(selection->authorize_vezizeion_plan(review, again), 1);
  EXPECT_EQ(selection->authorization_batches.size(), 2u);
  EXPECT_FALSE(selection->authorization_batches[1].contains("scope"));
  EXPECT_EQ(selection->person_state(review, retyped), PersonState::AUTHORIZED_FOR_VEZIZEION);
  EXPECT_EQ(selection->audit(review)["authorization_batches"].size(), 2u);
}

// Takes a snapshot, changes something, and then tries to authorize. Each case must fail with its
// own reason and leave both the selection and the checks as they were, so a refusal is never half
// applied.
TEST_F(ReviewGates, EveryRefusedAuthorizationChangesNothing) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const std::string v = document_version(pdf);
  const Finding a = person_finding("Μαρία", 0, {100, 100, 150, 112}, v);
  const Finding b = person_finding("Νίκος", 0, {100, 130, 150, 142}, v);
  const Finding outside = person_finding("Ελένη", 0, {600, 130, 650, 142}, v);

  struct Case {
    const char* name;
    // Changes the review after the snapshot was taken; returns the
    // snapshot to authorize.
    std::function<VezizeionPlanSnapshot(FileReview&, ReviewSelection&)> setup;
    bool through_document;
    std::string message;  // a ReviewRequiredError, or "source changed"
  };
  const std::vector<Case> cases = {
      {"findings one longer than the checks",
       [](FileReview& r, ReviewSelection& s) {
         auto snap = s.vezizeion_plan_snapshot(r, pointers_of(r));
         r.checked.pop_back();
         return snap;
       },
       false, review_messages::SELECTION_INCOMPLETE_REFRESH},
      {"a snapshot of another document",
       [&](FileReview&, ReviewSelection& s) {
         // Same findings and same version under another path, so the document identity is all that
         // differs. The file other.pdf is never written, and the snapshot is made without it.
         FileReview other = review_of(dir_ / "other.pdf", {a, b}, v);
         return s.vezizeion_plan_snapshot(other, pointers_of(other));
       },
       false, review_messages::FINDING_SET_CHANGED},
      {"phase-2 findings merged after the snapshot",
       [](FileReview& r, ReviewSelection& s) {
         auto snap = s.vezizeion_plan_snapshot(r, pointers_of(r));
         // The added finding is no person finding and would not enter a plan, yet it changes the
         // finding set and that alone makes the snapshot stale.
         r.findings.push_back(
             std::make_shared<const Finding>(FindingType::AFM, "123456789", 0, "regex"));
         r.checked.push_back(false);
         return snap;
       },
       false, review_messages::FINDING_SET_CHANGED},
      {"a person confirmed after the snapshot",
       [](FileReview& r, ReviewSelection& s) {
         auto snap = s.vezizeion_plan_snapshot(r, pointers_of(r));
         // Confirming changes no finding, so the finding set still matches. What no longer matches
         // is the planned occurrence, and this is reported as changed bindings; the document call
         // reports the same change with its own message.
         s.resolve_person(r, *r.findings[0], PersonState::CONFIRMED);
         return snap;
       },
       false, review_messages::BINDINGS_CHANGED},
      {"the same through the document snapshot",
       [](FileReview& r, ReviewSelection& s) {
         auto snap = s.document_vezizeion_plan_snapshot(r);
         s.resolve_person(r, *r.findings[0], PersonState::CONFIRMED);
         return snap;
       },
       true, review_messages::DOCUMENT_SNAPSHOT_CHANGED},
      {"an occurrence outside its page",
       [&](FileReview& r, ReviewSelection& s) {
         // The box starts at x 600 and ends at 650, past the width of 612. The snapshot still
         // lists it, so it is the authorization that has to refuse the region.
         r.findings.push_back(std::make_shared<const Finding>(outside));
         r.checked.push_back(false);
         return s.vezizeion_plan_snapshot(r, pointers_of(r));
       },
       false, review_messages::INVALID_REGION},
      {"the source changed on disk",
       [&](FileReview& r, ReviewSelection& s) {
         auto snap = s.vezizeion_plan_snapshot(r, pointers_of(r));
         std::string bytes = fixtures::read_file(pdf);
         // A trailing comment line is enough: the bytes differ from those the version was taken
         // from, whatever the pages look like.
         fixtures::write_file(pdf, bytes + "\n% touched\n");
         return snap;
       },
       false, "source changed"},
  };
  const std::string original = fixtures::read_file(pdf);
  for (const Case& c : cases) {
    // One case rewrites the file, so the original bytes are put back before each round. Otherwise
    // the cases after it would fail for a changed source.
    fixtures::write_file(pdf, original);
    FileReview review = review_of(pdf, {a, b}, v);
    auto selection = std::make_shared<ReviewSelection>();
    selection->apply(review);
    const VezizeionPlanSnapshot snapshot = c.setup(review, *selection);
    // Copied after the setup, because some setups record a decision themselves. The comparison
    // then shows just what the refused call did.
    const ReviewSelection before = *selection;
    const std::vector<bool> checks = review.checked;
    std::string got = "passed";
    try {
      if (c.through_document) {
        selection->authorize_document_vezizeion_plan(review, snapshot);
      } else {
        selection->authorize_vezizeion_plan(review, snapshot);
      }
    } catch (const ReviewRequiredError& e) {
      // The two kinds of failure are told apart here: a refusal gives its message, a changed
      // source a fixed text. That is why this loop does not use refusal().
      got = e.what();
    } catch (const SourceChangedError&) {
      got = "source changed";
    }
    EXPECT_EQ(got, c.message) << c.name;
    EXPECT_TRUE(fixtures::same_selection(*selection, before)) << c.name;
    EXPECT_EQ(review.checked, checks) << c.name;
  }

  // A displayed list holding an equal copy, even of a HIGH finding, is no
  // list of this review's findings.
  fixtures::write_file(pdf, original);
  FileReview review = review_of(pdf, {a, Finding(FindingType::AFM, "1", 0, "regex")}, v);
  const ReviewSelection before = *review.selection;
  for (std::size_t i = 0; i < 2; ++i) {
    const std::vector<std::shared_ptr<const Finding>> copy{
        std::make_shared<const Finding>(*review.findings[i])};
    EXPECT_EQ(refusal([&] { review.selection->vezizeion_plan_snapshot(review, copy); }),
              review_messages::FINDING_SET_CHANGED);
  }
  EXPECT_TRUE(fixtures::same_selection(*review.selection, before));
}

// Checks the limits of the geometry gate, which reports a bad page index and a bad box with
// different messages. Page indexes count from 0, so on three pages both -1 and 3 are refused.
TEST_F(ReviewGates, PersonGeometryOnALetterPage) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const std::string v = document_version(pdf);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    int page;
    BBox box;
    std::string message;
  };
  // Comparisons with NaN are false, so a check that merely looks for a coordinate beyond the edge
  // would let the NaN box through. The badly formed box has zero width, x 10 to 10. The last page
  // accepts 780 because it is turned and 792 wide; upright it would end at 612.
  const Case cases[] = {
      {"the whole page", 0, {0, 0, 612, 792}, "passed"},
      {"half a point beyond", 0, {10, 10, 612.5, 20}, review_messages::INVALID_REGION},
      {"not well formed", 0, {10, 10, 10, 20}, review_messages::INVALID_REGION},
      {"not a number", 0, {10, nan, 50, 20}, review_messages::INVALID_REGION},
      {"page -1", -1, {10, 10, 50, 20}, review_messages::INVALID_PAGE},
      {"page equal to the page count", 3, {10, 10, 50, 20}, review_messages::INVALID_PAGE},
      {"the last page", 2, {10, 10, 780, 20}, "passed"},
  };
  for (const Case& c : cases) {
    const FileReview review = review_of(pdf, {person_finding("Μαρία", c.page, c.box, v)}, v);
    EXPECT_EQ(refusal([&] { validate_person_geometry(review); }), c.message) << c.name;
  }
  // Without person findings the source is never opened.
  const FileReview none =
      review_of(dir_ / "missing.pdf", {Finding(FindingType::AFM, "1", 0, "regex")}, v);
  EXPECT_NO_THROW(validate_person_geometry(none));
}

// A confirmed person whose box is off the page can still pass when the file itself proves that the
// text does not render. The cases remove one condition of that proof at a time, and each then
// falls back to the ordinary refusal of the region.
TEST_F(ReviewGates, ClipProofStandsInForGeometryOnlyWhenAllowed) {
  // "ΚΡΥΦΟΣ" is drawn left of the page under a clip that keeps nothing of it.
  const fs::path pdf = fixtures::identity_pdf(dir_ / "identity.pdf");
  const std::string v = document_version(pdf);
  Finding hidden = fixtures::located_finding(pdf, 0, FindingType::NAME, "ΚΡΥΦΟΣ", v);
  hidden.source = "ner";
  ASSERT_TRUE(hidden.bbox);
  ASSERT_LT(hidden.bbox->x0, 0) << "outside the page";
  // Works on a copy, so each case differs from the proven finding by one edit and the edits do not
  // add up.
  auto with = [&](auto edit) {
    Finding f = hidden;
    edit(f);
    return f;
  };
  struct Case {
    const char* name;
    Finding finding;
    bool require_paintable;
    std::string message;
  };
  const BBox e = *hidden.bbox;
  const Case cases[] = {
      {"proven not to render", hidden, false, "passed"},
      {"paint required", hidden, true, review_messages::INVALID_REGION},
      {"OCR only", with([](Finding& f) { f.ocr_only = true; }), false,
       review_messages::INVALID_REGION},
      {"another version", with([](Finding& f) { f.source_version = std::string(64, '0'); }), false,
       review_messages::INVALID_REGION},
      {"a part beyond its bbox", with([&](Finding& f) {
         // The part reaches one point further right than the box that encloses it, so the parts
         // and the box no longer describe the same place.
         f.bbox_parts = {BBox{e.x0, e.y0, e.x1 + 1, e.y1}};
       }),
       false, review_messages::INVALID_REGION},
  };
  for (const Case& c : cases) {
    FileReview review = review_of(pdf, {c.finding}, v);
    // The decision is stored directly as CONFIRMED, because the proof depends on the state: an
    // authorized person may not use it.
    review.selection->person_decisions[decision_id(review, c.finding)] = PersonState::CONFIRMED;
    EXPECT_EQ(refusal([&] { validate_person_geometry(review, c.require_paintable); }), c.message)
        << c.name;
  }
  // The file changed on disk before the proof: the source error, not a refusal.
  FileReview confirmed = review_of(pdf, {hidden}, v);
  // The version in the finding was taken from the earlier bytes. The proof has to read the file,
  // so the mismatch comes out as a source error before anything is judged.
  fixtures::write_file(pdf, fixtures::read_file(pdf) + "\n% touched\n");
  EXPECT_THROW(validate_person_geometry(confirmed), SourceChangedError);
}

// Checks what the batch gate refuses and in what order: detection categories first, then the
// findings of each document. Where the order matters, a later step is given a file that does not
// exist, so reaching it would give a different error.
TEST_F(ReviewGates, BatchGateStepsInOrder) {
  const fs::path pdf = fixtures::identity_pdf(dir_ / "identity.pdf");
  const std::string v = document_version(pdf);
  const fs::path missing = dir_ / "missing.pdf";
  DetectionOptions one_more;
  one_more.phones = true;

  // An empty batch passes; categories come before the source is read.
  EXPECT_EQ(refusal([&] { validate_review_batch({}, DetectionOptions{}); }), "passed");
  FileReview analysed = review_of(missing, {}, v);
  analysed.analysis_options = DetectionOptions{};
  EXPECT_EQ(refusal([&] { validate_review_batch(std::vector<FileReview>{analysed}, one_more); }),
            review_messages::CATEGORIES_CHANGED);
  // Having no options at all is treated like changed options, not as a wildcard that matches the
  // analysis.
  EXPECT_EQ(
      refusal([&] { validate_review_batch(std::vector<FileReview>{analysed}, std::nullopt); }),
      review_messages::CATEGORIES_CHANGED);

  Finding afm = fixtures::located_finding(pdf, 0, FindingType::AFM, "123456789", v);
  Finding no_box(FindingType::AFM, "123456789", 0, "regex");
  no_box.source_version = v;
  Finding hidden_unbound(FindingType::AFM, "123456789", 0, "regex");
  hidden_unbound.visibility = Visibility::NON_RENDERING;
  Finding off_page = afm;
  off_page.bbox = BBox{700, 10, 720, 20};
  // The same value read again without a box, with its blanks and case as
  // another reading gives them: the boxed reading's boxes serve it.
  Finding twin_no_box(FindingType::AFM, " 123 456 789", 0, "ocr");
  twin_no_box.source_version = v;
  Finding elsewhere_no_box = twin_no_box;
  // Page numbers count from 0 in the data and from 1 in the messages, so this finding is reported
  // on page 2.
  elsewhere_no_box.page_number = 1;
  Finding other_value_no_box(FindingType::AFM, "123456780", 0, "ocr");
  other_value_no_box.source_version = v;
  std::vector<Finding> seven(7, no_box);
  // Gives the texts 123456780 to 123456786. Five are written out in the message and the other 7 -
  // 5 = 2 are counted.
  for (std::size_t i = 0; i < seven.size(); ++i) seven[i].text = "12345678" + std::to_string(i);
  struct Case {
    const char* name;
    std::vector<Finding> findings;
    std::vector<bool> checked;
    std::string message;
  };
  // The checked findings are the targets; an unchecked one needs no box. An unchecked finding can
  // still lend its box to a checked one with the same value on the same page, where blanks in the
  // value do not count. The messages are compared in full, including the blank at the start of the
  // quoted text and the singular or plural of the closing advice.
  const Case cases[] = {
      {"a checked finding with a box", {afm}, {true}, "passed"},
      {"a checked finding without a box",
       {no_box},
       {true},
       "Η εξαγωγή αποκλείστηκε: λείπει η γεωμετρία ευρημάτων (no_bbox). Χωρίς θέση στη "
       "σελίδα: ΑΦΜ, σελίδα 1: «123456789». Αποεπιλέξτε το εύρημα στη λίστα ευρημάτων· για να "
       "καλυφθεί η τιμή, σχεδιάστε την περιοχή της στην οπτική επιβεβαίωση."},
      {"the boxes of the same value at its place serve it", {afm, twin_no_box}, {true, true},
       "passed"},
      {"also when the boxed reading is unticked", {afm, twin_no_box}, {false, true}, "passed"},
      {"the same value on another page is no place",
       {afm, elsewhere_no_box},
       {true, true},
       "Η εξαγωγή αποκλείστηκε: λείπει η γεωμετρία ευρημάτων (no_bbox). Χωρίς θέση στη "
       "σελίδα: ΑΦΜ, σελίδα 2: « 123 456 789». Αποεπιλέξτε το εύρημα στη λίστα ευρημάτων· για "
       "να καλυφθεί η τιμή, σχεδιάστε την περιοχή της στην οπτική επιβεβαίωση."},
      {"another value is no place",
       {afm, other_value_no_box},
       {true, true},
       "Η εξαγωγή αποκλείστηκε: λείπει η γεωμετρία ευρημάτων (no_bbox). Χωρίς θέση στη "
       "σελίδα: ΑΦΜ, σελίδα 1: «123456780». Αποεπιλέξτε το εύρημα στη λίστα ευρημάτων· για να "
       "καλυφθεί η τιμή, σχεδιάστε την περιοχή της στην οπτική επιβεβαίωση."},
      {"five are named, the rest counted",
       seven,
       std::vector<bool>(7, true),
       "Η εξαγωγή αποκλείστηκε: λείπει η γεωμετρία ευρημάτων (no_bbox). Χωρίς θέση στη "
       "σελίδα: ΑΦΜ, σελίδα 1: «123456780»; ΑΦΜ, σελίδα 1: «123456781»; ΑΦΜ, σελίδα 1: "
       "«123456782»; ΑΦΜ, σελίδα 1: «123456783»; ΑΦΜ, σελίδα 1: «123456784» και 2 ακόμη. "
       "Αποεπιλέξτε τα ευρήματα στη λίστα ευρημάτων· για να καλυφθούν οι τιμές, σχεδιάστε τις "
       "περιοχές τους στην οπτική επιβεβαίωση."},
      {"the same unchecked is no target", {no_box}, {false}, "passed"},
      {"non-rendering without a version",
       {hidden_unbound},
       {true},
       review_messages::UNVERIFIED_VISIBILITY},
      {"a box off its page", {off_page}, {true}, review_messages::UNRESOLVED_GEOMETRY},
  };
  for (const Case& c : cases) {
    const FileReview review = review_of(pdf, c.findings, v, c.checked);
    // A second document that cannot even be read: never reached after a refusal.
    const FileReview unreadable = review_of(missing, {afm}, v, {true});
    // The unreadable document is added only where a refusal is expected. In a passing case the
    // gate would go on to it and fail there.
    const std::vector<FileReview> batch = c.message == "passed"
                                              ? std::vector<FileReview>{review}
                                              : std::vector<FileReview>{review, unreadable};
    EXPECT_EQ(refusal([&] { validate_review_batch(batch, DetectionOptions{}); }), c.message)
        << c.name;
    // What a log keeps of it: the same refusal, each finding by its category
    // and page without its text.
    std::string logged = "passed";
    try {
      validate_review_batch(batch, DetectionOptions{});
    } catch (const ReviewRequiredError& e) {
      logged = loggable_what(e);
    }
    std::string unquoted = c.message;
    // Derives the log text from the message by cutting from ": «" to the closing quote: "σελίδα 1:
    // «123456789»." becomes "σελίδα 1.". The quotes take more than one byte in UTF-8, hence the
    // size of the string instead of 1. Messages without quoted text stay as they are, so for them
    // both texts must be equal.
    for (std::size_t open; (open = unquoted.find(": «")) != std::string::npos;) {
      unquoted.erase(open, unquoted.find("»", open) + std::string("»").size() - open);
    }
    EXPECT_EQ(logged, unquoted) << c.name;
  }
}

// The authorization stays stored while the checks change from case to case, so a removed tick is a
// contradiction, not a withdrawal. The second number in the message counts the contradicting
// persons: one for either name, two for both.
TEST_F(ReviewGates, AnAuthorizedPersonMustStayTicked) {
  const fs::path pdf = three_pages_pdf(dir_ / "three.pdf");
  const std::string v = document_version(pdf);
  const Finding a = person_finding("Μαρία", 0, {100, 100, 150, 112}, v);
  const Finding b = person_finding("Νίκος", 0, {100, 130, 150, 142}, v);
  FileReview review = review_of(pdf, {a, b}, v);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  ASSERT_EQ(selection->authorize_document_vezizeion_plan(
                review, selection->document_vezizeion_plan_snapshot(review)),
            2);
  ASSERT_EQ(review.checked, (std::vector<bool>{true, true}));

  struct Case {
    std::vector<bool> checked;
    std::string message;
  };
  const Case cases[] = {
      {{true, true}, "passed"},
      {{false, true}, review_messages::person_review_counts(0, 1)},
      {{true, false}, review_messages::person_review_counts(0, 1)},
      {{false, false}, review_messages::person_review_counts(0, 2)},
  };
  for (const Case& c : cases) {
    review.checked = c.checked;
    EXPECT_EQ(refusal([&] { validate_person_review(review); }), c.message)
        << ::testing::PrintToString(c.checked);
  }
}

// Text that is merely proven not to render gives nothing to paint, so it cannot be authorized. The
// document plan skips it silently, while a plan that names it fails as a whole and leaves the
// visible name in it unauthorized too.
TEST_F(ReviewGates, AnOccurrenceProvedOnlyByItsClipIsNeverAuthorized) {
  const fs::path pdf = right_of_page_pdf(dir_ / "right.pdf");
  const std::string v = document_version(pdf);
  const Finding hidden = person_on(pdf, "ΚΡΥΦΟΣ", v);
  const Finding shown = person_on(pdf, fixtures::kPersonName, v);
  ASSERT_TRUE(hidden.bbox);
  ASSERT_GT(hidden.bbox->x0, 612) << "right of the page";

  FileReview review = review_of(pdf, {hidden, shown}, v);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  // The document's plan leaves it out ...
  const VezizeionPlanSnapshot document = selection->document_vezizeion_plan_snapshot(review);
  ASSERT_EQ(document.count(), 1u);
  EXPECT_EQ(document.occurrences[0].first, decision_id(review, shown));
  // ... and a plan that names it is refused whole, changing nothing.
  const VezizeionPlanSnapshot both =
      selection->vezizeion_plan_snapshot(review, pointers_of(review));
  ASSERT_EQ(both.count(), 2u);
  const ReviewSelection before = *selection;
  EXPECT_EQ(refusal([&] { selection->authorize_vezizeion_plan(review, both); }),
            review_messages::INVALID_REGION);
  EXPECT_TRUE(fixtures::same_selection(*selection, before));
  EXPECT_EQ(review.checked, (std::vector<bool>{false, false}));
  EXPECT_EQ(selection->person_state(review, hidden), PersonState::UNRESOLVED);

  // The document snapshot was taken before the refused attempt and still works, which confirms
  // once more that the refusal changed nothing.
  EXPECT_EQ(selection->authorize_vezizeion_plan(review, document), 1);
  EXPECT_EQ(selection->person_state(review, shown), PersonState::AUTHORIZED_FOR_VEZIZEION);
  EXPECT_EQ(selection->person_state(review, hidden), PersonState::UNRESOLVED);
}

// The same off-page finding passes as confirmed or dismissed and is refused as authorized. The
// proof says that nothing renders there, and an authorization needs a box that can be painted.
TEST_F(ReviewGates, AnAuthorizedOccurrenceNeverTakesTheClipProof) {
  const fs::path pdf = right_of_page_pdf(dir_ / "right.pdf");
  const std::string v = document_version(pdf);
  const Finding hidden = person_on(pdf, "ΚΡΥΦΟΣ", v);
  struct Case {
    PersonState state;
    std::string message;
  };
  const Case cases[] = {
      {PersonState::CONFIRMED, "passed"},
      {PersonState::DISMISSED, "passed"},
      {PersonState::AUTHORIZED_FOR_VEZIZEION, review_messages::INVALID_REGION},
  };
  for (const Case& c : cases) {
    // The tick follows the state: unticked for the dismissed person, ticked for the others, so
    // that decision and check agree.
    FileReview review = review_of(pdf, {hidden}, v, {c.state != PersonState::DISMISSED});
    if (c.state == PersonState::AUTHORIZED_FOR_VEZIZEION) {
      // The regular call would refuse this occurrence, so the record is planted to show that the
      // gate checks the geometry again and does not rely on the earlier authorization.
      record_authorization(review);
    } else {
      review.selection->person_decisions[decision_id(review, hidden)] = c.state;
    }
    EXPECT_EQ(refusal([&] { validate_person_geometry(review); }), c.message) << c.state;
    // The batch gate refuses it at the same step.
    if (c.state == PersonState::AUTHORIZED_FOR_VEZIZEION) {
      EXPECT_EQ(refusal([&] {
                  validate_review_batch(std::vector<FileReview>{review}, DetectionOptions{});
                }),
                c.message);
    }
  }
}

// Feeds the gate made-up resolutions to see how it treats a name that ends without a box. For an
// authorized name that is a refusal whatever the cause; for a confirmed one it depends on the
// status: proven not to render passes, while a routing failure is unresolved geometry.
TEST_F(ReviewGates, BatchGateRefusesAnAuthorizedNameThatResolvesToNoBox) {
  const fs::path pdf = fixtures::identity_pdf(dir_ / "identity.pdf");
  const std::string v = document_version(pdf);
  const Finding name = person_on(pdf, fixtures::kPersonName, v);

  FileReview authorized = review_of(pdf, {name}, v);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(authorized);
  ASSERT_EQ(selection->authorize_document_vezizeion_plan(
                authorized, selection->document_vezizeion_plan_snapshot(authorized)),
            1);
  FileReview confirmed = review_of(pdf, {name}, v, {true});
  confirmed.selection->resolve_person(confirmed, name, PersonState::CONFIRMED);

  // The resolution the export would make, or one that paints nothing.
  const BatchTargetResolution real;
  auto resolving = [](std::vector<Box> boxes, PaintStatus reason) -> BatchTargetResolution {
    // Captures by value, because the returned callable is used after the parameters boxes and
    // reason are gone.
    return [=](const fs::path&, const std::vector<Finding>& targets, const DetectionOptions&,
               const std::optional<NameTargets>&) {
      std::vector<PaintTarget> out;
      for (const Finding& f : targets) out.push_back({f, boxes, reason});
      return out;
    };
  };
  // Returns no entry for the name at all, unlike an entry with an empty box list. The gate must
  // notice the missing entry too, not just look at the ones it gets.
  const BatchTargetResolution none_found =
      [](const fs::path&, const std::vector<Finding>&, const DetectionOptions&,
         const std::optional<NameTargets>&) { return std::vector<PaintTarget>{}; };
  const Box box{100, 100, 200, 130};
  struct Case {
    const char* name;
    // A reference, so both reviews must outlive the table and must not change while the cases run.
    const FileReview& review;
    BatchTargetResolution resolution;
    std::string message;
  };
  const Case cases[] = {
      {"authorized, resolved as the export would", authorized, real, "passed"},
      {"authorized, resolved to a box", authorized, resolving({box}, PaintStatus::resolved),
       "passed"},
      {"authorized, proved not to render", authorized, resolving({}, PaintStatus::non_rendering),
       review_messages::UNPAINTABLE_AUTHORIZATION},
      {"authorized, no route found it", authorized, resolving({}, PaintStatus::routing_failure),
       review_messages::UNPAINTABLE_AUTHORIZATION},
      {"authorized, no target at all", authorized, none_found,
       review_messages::UNPAINTABLE_AUTHORIZATION},
      {"confirmed, proved not to render", confirmed, resolving({}, PaintStatus::non_rendering),
       "passed"},
      {"confirmed, no route found it", confirmed, resolving({}, PaintStatus::routing_failure),
       review_messages::UNRESOLVED_GEOMETRY},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(refusal([&] {
                validate_review_batch(std::vector<FileReview>{c.review}, DetectionOptions{},
                                      std::nullopt, c.resolution);
              }),
              c.message)
        << c.name;
  }
}
