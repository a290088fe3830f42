// A scanned lease through the review model: the repeats of a party's name
// read by OCR are REVIEW findings on OCR geometry, and they pass the
// document plan, the person-geometry gate and the batch gate as native ones
// do, and are painted.
#include <gtest/gtest.h>

#include "analysis/vezizeor_analysis.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "review/file_review.h"
#include "review/review_selection.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/review_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::PrintedLine;

const std::vector<PrintedLine> kLease = {
    {200, 780, 14, "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ"},
    {72, 740, 12, "Ο εκμισθωτής Γεώργιος Παπαδόπουλος και ο μισθωτής"},
    {72, 720, 12, "συμφώνησαν και αποδέχθηκαν τα εξής:"},
    {72, 690, 12, "1. Ο Γεώργιος Παπαδόπουλος εκμισθώνει το διαμέρισμα."},
    {72, 600, 12, "Ο εκμισθωτής"},
    {72, 580, 12, "Παπαδόπουλος"},
};

TEST(ReviewRoadOcr, ScannedReviewNamePassesBothGates) {
  fixtures::TestDigestKey key;
  fixtures::TempDir dir;
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  fixtures::draw_picture_under(doc, page, fixtures::printed_picture(kLease));
  doc.add_page(page);
  const fs::path pdf = dir / "scanned_lease.pdf";
  doc.save(pdf);

  DetectionOptions options;
  options.afm = false;
  options.adt = false;
  const std::string version = document_version(pdf);
  const AnalysisFindings<Finding> findings = analyze_pdf(pdf, options);
  std::vector<bool> checked;
  for (const Finding& f : findings) checked.push_back(f.confidence() == Confidence::HIGH);
  FileReview review(pdf, share_findings(findings), checked, version, options);
  auto selection = std::make_shared<ReviewSelection>();
  selection->apply(review);

  std::vector<std::shared_ptr<const Finding>> persons;
  for (const auto& f : review.findings) {
    if (requires_person_review(*f)) persons.push_back(f);
  }
  ASSERT_FALSE(persons.empty()) << "the repeated surname comes back for review";
  // The page has no text layer: every box comes from the OCR words.
  for (const auto& p : persons) EXPECT_TRUE(person_occurrence_identity(review, *p)) << *p;
  EXPECT_THROW(validate_review_batch(std::vector<FileReview>{review}, options),
               ReviewRequiredError);

  const VezizeionPlanSnapshot plan = selection->document_vezizeion_plan_snapshot(review);
  EXPECT_EQ(plan.count(), person_occurrences(review).size());
  EXPECT_EQ(selection->authorize_document_vezizeion_plan(review, plan),
            static_cast<int>(plan.count()));
  validate_person_geometry(review);
  validate_review_batch(std::vector<FileReview>{review}, options);

  const fs::path out = dir / "scanned_lease_vezizeed.pdf";
  vezize_confirmed_findings(pdf, out, review.confirmed_findings(), options);
  const Image before = fixtures::renders(pdf, 200).at(0);
  const Image after = fixtures::renders(out, 200).at(0);
  for (int occurrence = 0; occurrence < 3; ++occurrence) {
    const Box box = fixtures::printed_box(kLease, "Παπαδόπουλος", occurrence);
    EXPECT_EQ(fixtures::readable_ink(before, after, box), 0) << "occurrence " << occurrence;
  }
}

}  // namespace
}  // namespace quorvel
