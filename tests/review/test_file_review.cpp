#include "review/file_review.h"

#include <gtest/gtest.h>

#include "pdf/source_version.h"
#include "review/review_selection.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

StructuredRegion region(int page) {
  StructuredRegion r;
  r.page_number = page;
  r.category = "MONEY_AMOUNT";
  r.region = {1, 2, 3, 4};
  r.source_version = "v";
  r.reason = "unresolved_cell_geometry";
  return r;
}

}  // namespace

TEST(FileReviewRecord, FindingsRegionsAndIdentity) {
  const Finding a(FindingType::AFM, "123456789", 0, "regex");
  const Finding b(FindingType::PHONE, "2101234567", 1, "regex");
  // A plain list becomes an analysis list without regions.
  const FileReview plain("a.pdf", std::vector<Finding>{a, b}, {true, false});
  ASSERT_EQ(plain.findings.size(), 2u);
  EXPECT_EQ(*plain.findings[1], b);
  EXPECT_TRUE(plain.findings.structured_regions().empty());
  // An analysis result keeps its regions.
  const std::vector<StructuredRegion> regions{region(0), region(1)};
  const FileReview analysed("a.pdf", share_findings(AnalysisFindings<Finding>({a, b}, regions)),
                            {true, false});
  EXPECT_EQ(analysed.findings.structured_regions(), regions);
  EXPECT_EQ(page_review_count(analysed, 1), 1);

  // Each record has a serial of its own; equality leaves it and the selection out.
  FileReview copy = analysed;
  EXPECT_NE(copy.serial(), analysed.serial());
  EXPECT_EQ(copy.selection, analysed.selection);
  EXPECT_EQ(copy, analysed);
  copy.selection = std::make_shared<ReviewSelection>();
  EXPECT_EQ(copy, analysed);
  copy.checked[1] = true;
  EXPECT_FALSE(copy == analysed);
  EXPECT_NE(FileReview("a.pdf", std::vector<Finding>{a}, {true}).selection,
            FileReview("a.pdf", std::vector<Finding>{a}, {true}).selection);
  EXPECT_FALSE(plain == analysed) << "regions count";

  // Confirmed findings pair the two lists up to the shorter one.
  FileReview extra("a.pdf", std::vector<Finding>{a, b}, {false, true, true, true});
  EXPECT_EQ(extra.confirmed_findings(), std::vector<Finding>{b});
}

TEST(FileReviewRecord, ValidateSourceChecksTheFileAndEveryFinding) {
  fixtures::TempDir dir;
  const fs::path pdf = dir / "a.pdf";
  fixtures::write_file(pdf, "%PDF-1.4 first");
  const std::string v = document_version(pdf);
  Finding bound(FindingType::AFM, "123456789", 0, "regex");
  bound.source_version = v;
  Finding stale = bound;
  stale.source_version = std::string(64, '0');
  EXPECT_EQ(FileReview(pdf, std::vector<Finding>{bound}, {true}, v).validate_source(), v);
  // Without a version of its own the record still checks its findings'.
  EXPECT_EQ(FileReview(pdf, std::vector<Finding>{bound}, {true}).validate_source(), v);
  EXPECT_THROW(FileReview(pdf, std::vector<Finding>{stale}, {true}).validate_source(),
               SourceChangedError);
  EXPECT_THROW(FileReview(pdf, std::vector<Finding>{}, {}, std::string(64, '0')).validate_source(),
               SourceChangedError);
}

TEST(FileVezizeionResultRecord, SucceededMeansNoError) {
  FileVezizeionResult result{"a.pdf", fs::path("a_vezizeed.pdf"), {}, std::nullopt};
  EXPECT_TRUE(result.succeeded());
  result.error = "incomplete";
  EXPECT_FALSE(result.succeeded()) << "an output with an error has not succeeded";
  result.preflight = nlohmann::ordered_json{{"verdict", "FAIL"}};
  FileVezizeionResult other = result;
  EXPECT_EQ(other, result);
}
