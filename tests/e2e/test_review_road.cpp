// A Greek lease from analysis to a painted copy through the review model:
// the repeats of the parties' names come back as REVIEW findings, the batch
// gate refuses the export while they are undecided, and an explicit
// authorization of the document's plan lets the confirmed export paint
// every glyph of every name.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/vezizeor_analysis.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "review/file_review.h"
#include "review/review_selection.h"
#include "support/detector_support.h"
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::kContext;
using fixtures::Line;
using fixtures::Piece;
using fixtures::RoadPage;

// Values: 0 the lessor's name (twice in the text), 1 the lessee's name, 2
// the lessor's surname under the signature line, which only the coverage of
// the names found finds again, as a REVIEW finding.
std::vector<RoadPage> lease_pages(bool landscape) {
  RoadPage page;
  page.landscape = landscape;
  page.lines = {
      Line{200, 780, 14, {{"ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ"}}},
      Line{72,
           740,
           11,
           {{"Ο εκμισθωτής "},
            {"Γεώργιος Παπαδόπουλος", 0},
            {" και ο μισθωτής "},
            {"Δημήτριος Κωνσταντίνου", 1}}},
      Line{72, 722, 11, {{"συμφώνησαν και αποδέχθηκαν τα εξής:"}}},
      Line{72,
           690,
           11,
           {{"1. Ο "},
            {"Γεώργιος Παπαδόπουλος", 0},
            {" εκμισθώνει το διαμέρισμα του τρίτου ορόφου."}}},
      Line{72, 672, 11, {{"2. Ο μισθωτής καταβάλλει το μίσθωμα κάθε μήνα."}}},
      Line{72, 654, 11, {{"3. Η διάρκεια της μίσθωσης ορίζεται σε τρία έτη."}}},
      Line{72, 600, 11, {{"Ο εκμισθωτής"}}},
      Line{72, 582, 11, {{"Παπαδόπουλος", 2}}},
  };
  return {page};
}
constexpr int kValues = 3;

DetectionOptions names_only() {
  DetectionOptions o;
  o.afm = false;
  o.adt = false;
  o.names = true;
  return o;
}

// The review record as the main window builds it: the version before the
// analysis, HIGH findings checked.
FileReview analysed_review(const fs::path& pdf, const DetectionOptions& options) {
  const std::string version = document_version(pdf);
  const AnalysisFindings<Finding> findings = analyze_pdf(pdf, options);
  std::vector<bool> checked;
  for (const Finding& f : findings) checked.push_back(f.confidence() == Confidence::HIGH);
  return FileReview(pdf, share_findings(findings), checked, version, options);
}

std::string refusal(const FileReview& review, const DetectionOptions& options) {
  try {
    validate_review_batch(std::vector<FileReview>{review}, options);
  } catch (const ReviewRequiredError& e) {
    return e.what();
  }
  return "passed";
}

class ReviewRoad : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    pages_ = lease_pages(GetParam());
    fixtures::write_file(pdf_, fixtures::road_pdf(pages_));
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  std::vector<RoadPage> pages_;
  fs::path pdf_ = dir_ / "lease.pdf";
  fs::path out_ = dir_ / "lease_vezizeed.pdf";
};

// The REVIEW names of the review, which the export may not pass undecided.
std::vector<std::shared_ptr<const Finding>> persons_of(const FileReview& review) {
  std::vector<std::shared_ptr<const Finding>> out;
  for (const auto& f : review.findings) {
    if (requires_person_review(*f)) out.push_back(f);
  }
  return out;
}

TEST_P(ReviewRoad, AuthorizedPlanPaintsEveryName) {
  const DetectionOptions options = names_only();
  FileReview review = analysed_review(pdf_, options);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  const auto persons = persons_of(review);
  ASSERT_FALSE(persons.empty()) << "the repeated surname comes back for review";
  for (const auto& p : persons) EXPECT_TRUE(person_occurrence_identity(review, *p)) << *p;

  // Undecided: the gate refuses with the counts, and nothing is written.
  EXPECT_EQ(refusal(review, options),
            review_messages::person_review_counts(person_occurrences(review).size(), 0));
  EXPECT_FALSE(fs::exists(out_));

  // The plan as the main window shows it, authorized as the dialog does.
  const VezizeionPlanSnapshot plan = selection->document_vezizeion_plan_snapshot(review);
  EXPECT_EQ(plan.count(), person_occurrences(review).size());
  EXPECT_EQ(selection->authorize_document_vezizeion_plan(review, plan),
            static_cast<int>(plan.count()));
  EXPECT_EQ(refusal(review, options), "passed");
  validate_person_geometry(review);

  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf_, out_, review.confirmed_findings(), options);
  EXPECT_TRUE(summary.unresolved().empty());
  fixtures::expect_no_text(out_);
  fixtures::expect_values_dark(pages_, pdf_, out_, kValues, dir_.path());
  EXPECT_EQ(selection->audit(review)["occurrences"][0]["state"], "AUTHORIZED_FOR_VEZIZEION");
}

TEST_P(ReviewRoad, DismissedNameStaysReadable) {
  const DetectionOptions options = names_only();
  FileReview review = analysed_review(pdf_, options);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  const auto persons = persons_of(review);
  ASSERT_FALSE(persons.empty());
  for (const auto& p : persons) selection->resolve_person(review, *p, PersonState::DISMISSED);
  EXPECT_EQ(refusal(review, options), "passed");
  const std::vector<Finding> confirmed = review.confirmed_findings();
  for (const auto& p : persons) {
    EXPECT_EQ(selection->person_state(review, *p), PersonState::DISMISSED);
    EXPECT_EQ(std::count(confirmed.begin(), confirmed.end(), *p), 0) << "unchecked: " << *p;
  }
  vezize_confirmed_findings(pdf_, out_, confirmed, options);
  fixtures::expect_values_dark(pages_, [&](int omit) { return fixtures::road_pdf(pages_, omit); },
                               pdf_, out_, kValues, dir_.path(), /*skipped=*/{}, /*readable=*/{2});
}

TEST_P(ReviewRoad, SourceTouchedAfterThePlanWritesNothing) {
  const DetectionOptions options = names_only();
  FileReview review = analysed_review(pdf_, options);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);
  const VezizeionPlanSnapshot plan = selection->document_vezizeion_plan_snapshot(review);
  ASSERT_GT(plan.count(), 0u);
  fixtures::write_file(pdf_, fixtures::read_file(pdf_) + "\n% saved again\n");
  const ReviewSelection before = *selection;
  EXPECT_THROW(selection->authorize_document_vezizeion_plan(review, plan), SourceChangedError);
  EXPECT_TRUE(fixtures::same_selection(*selection, before));
  EXPECT_THROW(validate_review_batch(std::vector<FileReview>{review}, options), SourceChangedError);
  EXPECT_FALSE(fs::exists(out_));
}

INSTANTIATE_TEST_SUITE_P(Pages, ReviewRoad, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Turned" : "Upright"; });

}  // namespace
}  // namespace quorvel
