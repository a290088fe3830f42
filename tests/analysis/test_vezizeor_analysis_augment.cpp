// Phase 2: which OCR discoveries of the native pages become new findings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Held findings and the judge's version argument share this value, so no row is decided by a
// version mismatch.
const std::string kVersion(64, '9');

// Builds a discovery in pixels of the page image. It has no measured rows: a test that needs the
// paint proof must pass it through measured() first.
OcrFinding discovery(FindingType type, std::string text, int page, Box box,
                     std::string source = "ocr_page", std::vector<Box> parts = {}) {
  // The members are filled by position, so this list has to follow the declaration order of
  // OcrFinding.
  return OcrFinding{Finding(type, std::move(text), page, std::move(source)),
                    box,
                    std::move(parts),
                    {},
                    {},
                    {},
                    false};
}

// A discovery whose measured rows are its box, as a page would measure them.
OcrFinding measured(OcrFinding d) {
  // The rows are copied from the box as it is now. A test that widens the box afterwards leaves
  // the rows at the old place, which is how wide_box below separates the two proofs.
  d.content_box_parts = {d.box};
  d.rendered_content_box_parts = {d.box};
  return d;
}

// The counterpart of discovery(): a finding known before OCR, with its box in points rather than
// pixels. The two can be compared directly only at 72 dpi.
Finding held(FindingType type, std::string text, int page, BBox box, std::string source = "regex") {
  Finding f(type, std::move(text), page, std::move(source));
  f.bbox = box;
  f.source_version = kVersion;
  return f;
}

// Wraps the discoveries of a single page in the per-page form that the judge takes. The page
// number is given here and again in each discovery, and the two should agree.
PageScanResults one_page(int page, std::vector<OcrFinding> found,
                         std::vector<StructuredRegion> regions = {}) {
  PageScanResults results;
  results.emplace_back(page, AnalysisFindings<OcrFinding>(std::move(found), regions));
  return results;
}

// Renders findings as "text@page", so that one comparison checks texts, pages and order together.
std::vector<std::string> texts_of(const std::vector<Finding>& findings) {
  std::vector<std::string> out;
  for (const Finding& f : findings) out.push_back(f.text + "@" + std::to_string(f.page_number));
  return out;
}

TEST(JudgeOcrDiscoveries, ADiscoveryBecomesAnOcrOnlyFindingInPoints) {
  const std::vector<int> pages = {0};
  const auto result = judge_ocr_discoveries(
      {}, one_page(0, {discovery(FindingType::AFM, "045678912", 0, {200, 300, 400, 330})}), pages,
      200, kVersion);
  ASSERT_EQ(result.size(), 1u);
  // Pixels become points by the factor 72 / 200: 200 gives 72, 300 gives 108 and 400 gives 144.
  // The last edge is written as the same expression because this comparison is exact; the next
  // line states its value.
  EXPECT_EQ(result[0].bbox, (BBox{72.0, 108.0, 144.0, 330 * 72.0 / 200}));
  EXPECT_DOUBLE_EQ(result[0].bbox->y1, 118.8);
  // A discovery without parts gives a finding without parts; its single box is not repeated there.
  EXPECT_TRUE(result[0].bbox_parts.empty());
  EXPECT_TRUE(result[0].ocr_only);
  EXPECT_EQ(result[0].source_version, kVersion);
  EXPECT_EQ(result[0].source, "ocr_page");
  EXPECT_TRUE(result.structured_regions().empty());
}

// Each row sets one discovery against the held findings. Two proofs can hide it: held paint over
// its measured rows, or a held box around its whole box. Kind, page and value must agree as well.
TEST(JudgeOcrDiscoveries, OnlyAProofOfPaintOrContainmentHidesADiscovery) {
  // The discovery at 72 dpi, so pixels are points: (100, 100)-(200, 112).
  const Box box{100, 100, 200, 112};
  const OcrFinding afm = measured(discovery(FindingType::AFM, "045678912", 0, box));
  // A held finding whose paint covers the measured rows although the
  // discovery's box reaches past it: the rows are inside.
  OcrFinding wide_box = afm;
  // It reaches 10 pixels past `exact` at either side, 5 above and 6 below, while its rows stay at
  // (100, 100)-(200, 112). Containment by `exact` therefore fails, and the paint proof alone can
  // hide it.
  wide_box.box = {90, 95, 210, 118};
  const Finding exact = held(FindingType::AFM, "045678912", 0, {100, 100, 200, 112});
  const Finding containing = held(FindingType::AFM, "045678912", 0, {90, 90, 210, 120});
  // Takes the finding by value, so a row alters its own copy and the shared base findings stay as
  // they are for the other rows.
  auto changed = [](Finding f, auto change) {
    change(f);
    return f;
  };
  struct Case {
    const char* name;
    std::vector<Finding> held;
    OcrFinding found;
    bool kept;
  };
  // The rows built from `containing` alter one property each, so a failing name points at the rule
  // that broke. In the partly overlapping row the held box starts at x = 150, which leaves 100 to
  // 150 of the discovery uncovered, and it is kept.
  const std::vector<Case> cases = {
      {"nothing held", {}, afm, true},
      {"the paint covers every row", {exact}, wide_box, false},
      {"a containing box", {containing}, afm, false},
      {"another number",
       {changed(containing, [](Finding& f) { f.text = "045678000"; })},
       afm,
       true},
      {"the number printed in groups",
       {changed(containing, [](Finding& f) { f.text = "045\u00a0678\t912"; })},
       afm,
       false},
      {"the number in groups at another place",
       {held(FindingType::AFM, "045\u00a0678\t912", 0, {100, 300, 200, 312})},
       afm,
       true},
      {"another kind",
       {changed(containing, [](Finding& f) { f.type = FindingType::AMKA; })},
       afm,
       true},
      {"another page", {changed(containing, [](Finding& f) { f.page_number = 1; })}, afm, true},
      {"no box", {changed(containing, [](Finding& f) { f.bbox.reset(); })}, afm, true},
      {"partly overlapping",
       {held(FindingType::AFM, "045678912", 0, {150, 100, 260, 112})},
       afm,
       true},
      {"OCR-only: containment still hides",
       {changed(containing, [](Finding& f) { f.ocr_only = true; })},
       afm,
       false},
      {"OCR-only: the paint proof does not",
       {changed(exact, [](Finding& f) { f.ocr_only = true; })},
       wide_box,
       true},
      {"clipped text the export leaves unpainted hides nothing",
       {changed(containing, [](Finding& f) { f.visibility = Visibility::NON_RENDERING; })},
       afm,
       true},
      {"an all-numbers holder does not hide another source",
       {held(FindingType::AFM, "045678912", 0, {90, 90, 210, 120}, "all_numbers")},
       afm,
       true},
      {"any holder hides an all-numbers discovery",
       {containing},
       measured(discovery(FindingType::AFM, "045678912", 0, box, "all_numbers")),
       false},
  };
  const std::vector<int> pages = {0};
  for (const Case& c : cases) {
    const auto result = judge_ocr_discoveries(c.held, one_page(0, {c.found}), pages, 72, kVersion);
    // With one discovery per row the size is 1 or 0, and the row's name identifies a failure
    // inside the loop.
    EXPECT_EQ(result.size(), c.kept ? 1u : 0u) << c.name;
  }
}

TEST(JudgeOcrDiscoveries, AnAmountLeftForReviewHidesNoSureReadingOfIt) {
  // A subtotal after "Σύνολο" that the money rules leave for review, and
  // the page's reading of its money column inside its paint.
  const Box box{100, 100, 200, 112};
  // The box contains the reading's box and the text is equal, so confidence is what decides. The
  // span from 4 to 10 is six characters long, like "468,84".
  const auto amount = [](Confidence confidence) {
    Finding f = held(FindingType::MONEY_AMOUNT, "468,84", 0, {90, 90, 210, 120}, "money_core");
    f.money = MoneyExtension{};
    f.money->source_span = std::make_pair(std::size_t{4}, std::size_t{10});
    f.money->evidence_confidence = confidence;
    return f;
  };
  const OcrFinding sure = measured(discovery(FindingType::MONEY_AMOUNT, "468,84", 0, box,
                                             "table_cell"));
  OcrFinding unsure = sure;
  // This context is the sole difference from `sure`, and it makes the reading one for review.
  unsure.finding.association_context = "numeric_column_uncertain";
  struct Case {
    const char* name;
    Finding held;
    OcrFinding found;
    bool kept;
  };
  // A holder hides a reading that is no surer than itself. If an amount for review hid a sure
  // reading, the list would keep the weaker of the two.
  const std::vector<Case> cases = {
      {"an amount for review, a sure reading", amount(Confidence::REVIEW), sure, true},
      {"a sure amount, a sure reading", amount(Confidence::HIGH), sure, false},
      {"an amount for review, a reading for review", amount(Confidence::REVIEW), unsure, false},
  };
  const std::vector<int> pages = {0};
  for (const Case& c : cases) {
    const std::vector<Finding> holders = {c.held};
    const auto result = judge_ocr_discoveries(holders, one_page(0, {c.found}), pages, 72, kVersion);
    EXPECT_EQ(result.size(), c.kept ? 1u : 0u) << c.name;
  }
}

TEST(JudgeOcrDiscoveries, EarlierDiscoveriesContainLaterOnesOneWayOnly) {
  // `big` encloses `small` on both axes: 100 to 300 around 120 to 200, and 100 to 130 around 105
  // to 125. `elsewhere` has the same text and width but starts at y = 400.
  const OcrFinding big = discovery(FindingType::NAME, "Νίκος", 0, {100, 100, 300, 130});
  const OcrFinding small = discovery(FindingType::NAME, "Νίκος", 0, {120, 105, 200, 125});
  const OcrFinding elsewhere = discovery(FindingType::NAME, "Νίκος", 0, {100, 400, 300, 430});
  OcrFinding numbers = small;
  numbers.finding.source = "all_numbers";
  OcrFinding numbers_big = big;
  numbers_big.finding.source = "all_numbers";
  const std::vector<int> pages = {0};
  struct Case {
    const char* name;
    std::vector<OcrFinding> found;
    std::size_t kept;
  };
  // Order matters: a later discovery is dropped when an earlier one contains it, but an earlier
  // one is not withdrawn when a larger one follows. Hence {big, small} leaves one and {small, big}
  // leaves two.
  const std::vector<Case> cases = {
      {"the smaller second is dropped", {big, small}, 1},
      {"the larger second is kept", {small, big}, 2},
      {"one value at two places", {big, elsewhere}, 2},
      {"an all-numbers discovery inside an earlier one", {big, numbers}, 1},
      {"an earlier all-numbers discovery hides no other source", {numbers_big, small}, 2},
  };
  for (const Case& c : cases) {
    // Nothing is held here, so a dropped discovery can only have been hidden by an earlier one.
    EXPECT_EQ(judge_ocr_discoveries({}, one_page(0, c.found), pages, 200, kVersion).size(), c.kept)
        << c.name;
  }
}

TEST(JudgeOcrDiscoveries, NativePageOrderThenScanOrderAndTheRegionsOfEveryPage) {
  PageScanResults per_page;
  const StructuredRegion r1{2, "MONEY_AMOUNT", {1, 2, 3, 4}, kVersion, "conflicting_cell_evidence"};
  const StructuredRegion r2{0, "MONEY_AMOUNT", {5, 6, 7, 8}, kVersion, "unresolved_cell_geometry"};
  // The same region twice, to show that the result lists it once.
  const std::vector<StructuredRegion> page2_regions = {r1, r1};
  const std::vector<StructuredRegion> page0_regions = {r2};
  // Page 2 is put in before page 0, and "Β" before "Α", so that neither input order nor sorting by
  // text could pass for the expected order. The equal boxes hide nothing because the texts differ.
  per_page.emplace_back(
      2, AnalysisFindings<OcrFinding>({discovery(FindingType::NAME, "Β", 2, {1, 1, 9, 9}),
                                       discovery(FindingType::NAME, "Α", 2, {1, 1, 9, 9})},
                                      page2_regions));
  per_page.emplace_back(
      0, AnalysisFindings<OcrFinding>({discovery(FindingType::NAME, "Γ", 0, {1, 1, 9, 9})},
                                      page0_regions));
  per_page.emplace_back(
      5, AnalysisFindings<OcrFinding>({discovery(FindingType::NAME, "Δ", 5, {1, 1, 9, 9})}));
  const std::vector<int> native = {0, 1, 2};  // page 1 was not scanned; page 5 is not native
  const auto result = judge_ocr_discoveries({}, per_page, native, 200, kVersion);
  EXPECT_EQ(texts_of(result), (std::vector<std::string>{"Γ@0", "Β@2", "Α@2"}));
  // r1 precedes r2, as in per_page, although the findings above follow the native page order.
  EXPECT_EQ(result.structured_regions(), (std::vector<StructuredRegion>{r1, r2}));
}

TEST(JudgeOcrDiscoveries, ACancelStopsTheJudging) {
  CancelEvent cancel;
  cancel.set();
  // The judge has no cancel parameter; it sees the event through this binding. Being declared
  // after `cancel`, the binding is destroyed first and never outlives the event it points to.
  const analysis_control_detail::SlotBinding bind(&cancel);
  const std::vector<int> pages = {0};
  EXPECT_THROW(judge_ocr_discoveries(
                   {}, one_page(0, {discovery(FindingType::NAME, "Νίκος", 0, {1, 1, 9, 9})}), pages,
                   200, kVersion),
               AnalysisCancelled);
}

}  // namespace
}  // namespace quorvel
