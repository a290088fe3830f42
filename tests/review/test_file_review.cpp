/*
 * Checks the record of one file's review, which pairs a list of findings with a list of ticks and
 * carries the regions, source version and selection that go with them. The tests follow it from
 * construction, through equality and the check against the file on disk, to the confirmed findings
 * it hands on. Those are copies of the ticked findings, and one without a box may borrow its place
 * from others that print the same value. A short test covers the record of a file's result.
 */
#include "review/file_review.h"

#include <gtest/gtest.h>

#include "pdf/source_version.h"
#include "review/review_selection.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

// Two regions made here differ in their page alone.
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
  // A copy gets a new serial but still points to the same selection object as its source.
  EXPECT_NE(copy.serial(), analysed.serial());
  EXPECT_EQ(copy.selection, analysed.selection);
  EXPECT_EQ(copy, analysed);
  copy.selection = std::make_shared<ReviewSelection>();
  EXPECT_EQ(copy, analysed);
  copy.checked[1] = true;
  EXPECT_FALSE(copy == analysed);
  // Records built separately do not share a selection, even with equal contents.
  EXPECT_NE(FileReview("a.pdf", std::vector<Finding>{a}, {true}).selection,
            FileReview("a.pdf", std::vector<Finding>{a}, {true}).selection);
  // Findings and ticks are the same in both, so only the regions can make them differ.
  EXPECT_FALSE(plain == analysed) << "regions count";

  // Confirmed findings pair the two lists up to the shorter one.
  FileReview extra("a.pdf", std::vector<Finding>{a, b}, {false, true, true, true});
  // The ticks are false, true, true, true for two findings: the second finding is confirmed and
  // the two ticks beyond the list are ignored.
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
  // A version that does not match the file, as if the finding had been made on other contents.
  stale.source_version = std::string(64, '0');
  EXPECT_EQ(FileReview(pdf, std::vector<Finding>{bound}, {true}, v).validate_source(), v);
  // Without a version of its own the record still checks its findings'.
  EXPECT_EQ(FileReview(pdf, std::vector<Finding>{bound}, {true}).validate_source(), v);
  EXPECT_THROW(FileReview(pdf, std::vector<Finding>{stale}, {true}).validate_source(),
               SourceChangedError);
  // With no findings to check, the record's own version alone must cause the error.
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
  // The preflight JSON and the error are set before the copy, so the comparison runs with both
  // filled.
  EXPECT_EQ(other, result);
}

// A ticked finding without a box takes the boxes of the findings that print
// the same value on its page; nothing else lends it a place.
TEST(FileReviewRecord, AFindingWithoutABoxTakesTheBoxesOfItsValueOnItsPage) {
  Finding broken(FindingType::IBAN, "GR52 0269 0759 4416 2073 8812 905", 0, "regex");
  Finding read(FindingType::IBAN, "GR5202690759441620738812905", 0, "ocr");
  // The box is the union of the two lines: x from 60 to 500 and y from 100 to 210.
  read.bbox = BBox{60, 100, 500, 210};
  read.bbox_parts = {BBox{300, 100, 500, 110}, BBox{60, 200, 140, 210}};
  // Lower case and blanks differ from the other spellings, yet this counts as the same value.
  Finding line(FindingType::IBAN, "gr52 0269 0759 4416 2073 8812 905", 0, "regex");
  line.bbox = BBox{60, 400, 300, 410};
  Finding other_page = line;
  other_page.page_number = 1;
  Finding other_value = line;
  // Only the last digit differs, 6 for 5, which is enough to make it another value.
  other_value.text = "GR52 0269 0759 4416 2073 8812 906";
  Finding hidden = broken;
  hidden.visibility = Visibility::NON_RENDERING;

  struct Case {
    const char* what;
    std::vector<Finding> others;
    Finding target;
    std::optional<BBox> bbox;
    std::vector<BBox> parts;
  };
  // Borrowed boxes are joined into one and their lines listed in order. In the second row (60,
  // 100, 500, 210) and (60, 400, 300, 410) give (60, 100, 500, 410), with two parts from the first
  // and the second's whole box as the third. A single lender without parts gives its box and no
  // parts.
  const Case cases[] = {
      {"a reading with two lines lends both", {read}, broken, read.bbox, read.bbox_parts},
      {"every place of the value lends its box",
       {read, line},
       broken,
       BBox{60, 100, 500, 410},
       {read.bbox_parts[0], read.bbox_parts[1], *line.bbox}},
      {"one place, one box", {line}, broken, line.bbox, {}},
      {"another page lends nothing", {other_page}, broken, std::nullopt, {}},
      {"another value lends nothing", {other_value}, broken, std::nullopt, {}},
      {"a finding proven not to render keeps no box", {line}, hidden, std::nullopt, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Finding> listed = c.others;
    listed.push_back(c.target);
    std::vector<bool> checked(listed.size(), false);
    // Only the target, which is last, is ticked: a finding lends its box without being confirmed
    // itself, and does not appear in the result.
    checked.back() = true;
    const FileReview review("a.pdf", listed, checked);
    const std::vector<Finding> confirmed = review.confirmed_findings();
    ASSERT_EQ(confirmed.size(), 1u);
    EXPECT_EQ(confirmed[0].bbox, c.bbox);
    EXPECT_EQ(confirmed[0].bbox_parts, c.parts);
    EXPECT_EQ(confirmed[0].text, c.target.text) << "the finding stays itself";
  }
}
