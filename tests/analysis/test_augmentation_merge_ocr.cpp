// A real phase 2 folded into a review's lists: a value that the page prints
// only in a picture over its text layer comes back from the OCR augmentation
// and is appended with the check state saved for its occurrence.
#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/augmentation_merge.h"
#include "analysis/vezizeor_analysis.h"
#include "records/detector_keys.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/pdf_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPictureOnly = fixtures::PICTURE_ONLY_PHONE;

TEST(MergeNewFindingsOcr, AppendsThePictureOnlyValueWithItsSavedState) {
  fixtures::TempDir dir;
  const fs::path pdf = fixtures::picture_value_pdf(dir / "picture.pdf");
  DetectionOptions options{.afm = true, .adt = false, .names = false};
  options.phones = true;

  const AnalysisFindings<Finding> phase1 = analyze_pdf(pdf, options);
  const auto is_phone = [](const auto& f) {
    return f.type == FindingType::PHONE && f.text == kPictureOnly;
  };
  ASSERT_TRUE(std::any_of(phase1.begin(), phase1.end(),
                          [](const Finding& f) { return f.type == FindingType::AFM; }));
  ASSERT_FALSE(std::any_of(phase1.begin(), phase1.end(), is_phone)) << "not in the text layer";
  const AnalysisFindings<Finding> phase2 = analyze_pdf_ocr_augment(
      pdf, options, std::nullopt, phase1, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  const auto phone = std::find_if(phase2.begin(), phase2.end(), is_phone);
  ASSERT_NE(phone, phase2.end());
  EXPECT_TRUE(phone->ocr_only);

  SharedFindings findings = share_findings(phase1);
  std::vector<bool> checked;
  for (const SharedFinding& f : findings) checked.push_back(default_finding_checked(*f, options));
  const std::vector<SharedFinding> listed = findings;
  const std::vector<bool> listed_checked = checked;
  const SharedFindings added = share_findings(phase2);
  // The user had unticked the phone in an earlier run of the same file.
  SavedChecks saved;
  saved.by_occurrence[occurrence_key(*phone)] = false;
  ASSERT_TRUE(default_finding_checked(*phone, options)) << "the saved state is what counts";

  const int count = merge_new_findings(findings, checked, added, saved, options);

  EXPECT_GE(count, 1);
  ASSERT_EQ(findings.size(), checked.size());
  const auto merged = std::find_if(findings.begin(), findings.end(),
                                   [](const SharedFinding& f) { return f->type == FindingType::PHONE; });
  ASSERT_NE(merged, findings.end());
  EXPECT_NE(std::find(added.begin(), added.end(), *merged), added.end())
      << "the appended entry is the very object phase 2 gave";
  EXPECT_FALSE(checked[static_cast<std::size_t>(merged - findings.begin())]);
  // The listed entries stay in place with their states.
  ASSERT_GE(findings.size(), listed.size());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    EXPECT_EQ(findings[i], listed[i]) << i;
    EXPECT_EQ(checked[i], listed_checked[i]) << i;
  }
}

}  // namespace
}  // namespace quorvel
