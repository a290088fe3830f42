/*
 * Checks how regions of undecided table cells are made, made unique, carried and counted. Pending
 * cells of a page become regions in PDF points through bind_regions, unless money evidence names
 * the same cell box. merge_regions and AnalysisFindings then keep the first region of each
 * identity, which is page, category, box and version, but neither reason nor source.
 * AnalysisFindings carries the regions beside a list of findings, and aggregate and
 * page_review_count read them back as counts. bind_regions itself does not drop repeats, so
 * uniqueness comes from the later steps.
 */
#include "analysis/structured_review.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// Stands in every region that names no version of its own, so two regions differ by version only
// where a test passes another string, such as 64 times 'f' in the merge test.
const std::string kVersion(64, 'e');

// Defaults cover all but page and box, so a test spells out just the part it varies. The source
// can't be passed and keeps the struct's own default; a test that needs another one sets the field
// afterwards.
StructuredRegion region(int page, std::array<double, 4> box,
                        std::string reason = "conflicting_cell_evidence",
                        std::string category = "MONEY_AMOUNT", std::string version = kVersion) {
  // The struct's order is page, category, box, version, reason, which is not the order of the
  // parameters above. Category, version and reason are all strings, so a swap would still compile.
  return StructuredRegion{page, std::move(category), box, std::move(version), std::move(reason)};
}

// Page words that carry pending cells (pixel boxes at the render) and no
// words.
OcrEvidence pending(std::vector<PendingCell> cells) {
  OcrEvidence words;
  words.pending_cells = std::move(cells);
  return words;
}

// The box alone is filled in, since bind_regions is tested here on the box by which evidence names
// its cell; the other fields keep their defaults.
CellRecovery recovery_of(CellBox cell) {
  CellRecovery r;
  r.cell_box = cell;
  return r;
}

// A money finding whose evidence names `provenance` under `kind`.
Finding money_with(std::string kind, MoneyProvenance provenance) {
  // The provenance may be a CellRecovery or a VisualCellEvidence. The kind is set independently of
  // it, which lets the cases below pair a kind with a provenance that doesn't belong to it.
  Finding f(FindingType::MONEY_AMOUNT, "1.234,56", 0, "money_core");
  MoneyEvidence e;
  e.kind = std::move(kind);
  e.provenance = std::move(provenance);
  f.money = MoneyExtension{{e}, std::nullopt, Confidence::REVIEW};
  return f;
}

// ---------------------------------------------------------------- merge_regions

TEST(MergeRegions, KeepsTheFirstRegionOfEachIdentity) {
  const StructuredRegion a = region(0, {1, 2, 3, 4});
  const StructuredRegion a_other_reason = region(0, {1, 2, 3, 4}, "unresolved_cell_geometry");
  // Copied from a and changed in one field, so the source is the sole difference between the two.
  StructuredRegion a_other_source = a;
  a_other_source.source = "elsewhere";
  // From here each region departs from a in exactly one part of the identity: page, then one box
  // coordinate (4 to 5), category and version. If a part were left out of the comparison, its
  // region would vanish from the third case.
  const StructuredRegion other_page = region(1, {1, 2, 3, 4});
  const StructuredRegion other_box = region(0, {1, 2, 3, 5});
  const StructuredRegion other_category =
      region(0, {1, 2, 3, 4}, "conflicting_cell_evidence", "NAME");
  const StructuredRegion other_version =
      region(0, {1, 2, 3, 4}, "conflicting_cell_evidence", "MONEY_AMOUNT", std::string(64, 'f'));
  struct Case {
    const char* name;
    std::vector<std::vector<StructuredRegion>> groups;
    std::vector<StructuredRegion> expected;
  };
  // Order matters in the expected lists: regions stand where their identity first appeared, read
  // group after group. In the first case other_page stays ahead of a, and a_other_reason from the
  // second group adds nothing.
  const std::vector<Case> cases = {
      {"a later reason is dropped, the first keeps its place",
       {{other_page, a}, {a_other_reason}},
       {other_page, a}},
      {"a later source is dropped", {{a, a_other_source}}, {a}},
      {"each part of the identity tells regions apart",
       {{a}, {other_page, other_box, other_category, other_version}},
       {a, other_page, other_box, other_category, other_version}},
      {"only empty groups", {{}, {}}, {}},
  };
  for (const Case& c : cases) {
    std::vector<StructuredRegion> merged;
    // The groups are passed as a braced list whose length is fixed in the source, so each length
    // needs its own call. A case must have one or two groups: with three, the else branch would
    // pass just the first, and with none, groups[0] would be out of range.
    if (c.groups.size() == 2) {
      merged = merge_regions({c.groups[0], c.groups[1]});
    } else {
      merged = merge_regions({c.groups[0]});
    }
    EXPECT_EQ(merged, c.expected) << c.name;
  }
  // No group at all is a separate input from groups that are empty, and also yields an empty list.
  EXPECT_TRUE(merge_regions({}).empty());
}

// ---------------------------------------------------------------- AnalysisFindings

TEST(AnalysisFindings, CarriesItsRegionsThroughCopiesAndEdits) {
  const AnalysisFindings<Finding> empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_TRUE(empty.structured_regions().empty());

  const StructuredRegion r1 = region(0, {1, 2, 3, 4});
  const StructuredRegion r2 = region(2, {5, 6, 7, 8});
  const std::vector<StructuredRegion> twice = {r1, r1};
  // The constructor itself drops repeats: two equal regions go in and one is held.
  AnalysisFindings<Finding> x({Finding(FindingType::AFM, "123456789", 0, "regex")}, twice);
  EXPECT_EQ(x.structured_regions(), std::vector<StructuredRegion>{r1});

  // Built from x: its findings and regions, then the further regions.
  const std::vector<StructuredRegion> further = {r2, r1};
  // The regions of x come first, so {r1} followed by {r2, r1} gives {r1, r2}; the second r1 is
  // already held.
  const AnalysisFindings<Finding> y(x, further);
  // The casts to the base vector compare the findings alone. The regions of x and y differ here
  // and are checked on the next line.
  EXPECT_EQ(static_cast<const std::vector<Finding>&>(y),
            static_cast<const std::vector<Finding>&>(x));
  EXPECT_EQ(y.structured_regions(), (std::vector<StructuredRegion>{r1, r2}));

  // In-place edits of the findings keep the regions.
  x[0] = Finding(FindingType::AMKA, "01018012345", 0, "regex");
  x.push_back(Finding(FindingType::NAME, "Νίκος", 1, "ner"));
  EXPECT_EQ(x.size(), 2u);
  EXPECT_EQ(x.structured_regions(), std::vector<StructuredRegion>{r1});

  // Replaced as a whole, still unique.
  const std::vector<StructuredRegion> replaced = {r2, r2, r1};
  // Setting replaces what was held instead of adding to it, and the given order wins: r2 now
  // precedes r1, although r1 was there before.
  x.set_structured_regions(replaced);
  EXPECT_EQ(x.structured_regions(), (std::vector<StructuredRegion>{r2, r1}));

  // A plain list carries none; an analysis list is read as one.
  const std::vector<Finding> plain = x;
  EXPECT_TRUE(structured_regions_of(plain).empty());
  EXPECT_EQ(structured_regions_of(x).size(), 2u);
}

TEST(AnalysisFindings, HoldsOcrFindingsOfAScannedPageToo) {
  // The braces fill finding, box, the three lists of box parts, the person span and its local
  // flag, in that order.
  OcrFinding f{
      Finding(FindingType::NAME, "Νίκος", 0, "ocr"), Box{1, 2, 3, 4}, {}, {}, {}, {}, false};
  const std::vector<StructuredRegion> regions = {region(0, {1, 2, 3, 4})};
  const AnalysisFindings<OcrFinding> page({f}, regions);
  ASSERT_EQ(page.size(), 1u);
  EXPECT_EQ(page[0], f);
  EXPECT_EQ(page.structured_regions().size(), 1u);
}

// ---------------------------------------------------------------- bind_regions

TEST(BindRegions, OneRegionPerPendingCellThatNoMoneyEvidenceResolves) {
  // The boxes are pixels at the render. one_off differs from cell by a single pixel at the bottom,
  // 541 against 540, to show that a cell is matched by its exact box and not by overlap.
  const CellBox cell{1000, 500, 1200, 540};
  const CellBox other{1000, 600, 1200, 640};
  const CellBox one_off{1000, 500, 1200, 541};
  struct Case {
    const char* name;
    std::vector<PendingCell> cells;
    std::vector<Finding> findings;
    bool money_enabled;
    std::size_t regions;
  };
  // Untranscribed ink holds its recovery one level deeper than a cell reading does, so
  // bind_regions has to look inside the VisualCellEvidence to find the cell box.
  VisualCellEvidence visual;
  visual.recovery = recovery_of(cell);
  // A cell is resolved when kind and provenance fit together and the box is equal. With money off
  // the reason decides as well: of the three cells in that case, the one with
  // unresolved_cell_evidence goes and two regions remain.
  const std::vector<Case> cases = {
      {"no pending cells", {}, {money_with("STRUCTURED_CELL_OCR", recovery_of(cell))}, true, 0},
      {"resolved by a cell reading",
       {{cell, "conflicting_cell_evidence"}},
       {money_with("STRUCTURED_CELL_OCR", recovery_of(cell))},
       true,
       0},
      {"resolved through untranscribed ink",
       {{cell, "conflicting_cell_evidence"}},
       {money_with("UNTRANSCRIBED_INK", visual)},
       true,
       0},
      {"ink evidence without a visual cell resolves nothing",
       {{cell, "conflicting_cell_evidence"}},
       {money_with("UNTRANSCRIBED_INK", recovery_of(cell))},
       true,
       1},
      {"another kind of evidence resolves nothing",
       {{cell, "conflicting_cell_evidence"}},
       {money_with("TEXT_AMOUNT", recovery_of(cell))},
       true,
       1},
      {"a box one coordinate off stays pending",
       {{one_off, "conflicting_cell_evidence"}},
       {money_with("STRUCTURED_CELL_OCR", recovery_of(cell))},
       true,
       1},
      {"only the named cell is resolved",
       {{cell, "conflicting_cell_evidence"}, {other, "unresolved_cell_geometry"}},
       {money_with("STRUCTURED_CELL_OCR", recovery_of(cell))},
       true,
       1},
      {"a finding without money evidence resolves nothing",
       {{cell, "conflicting_cell_evidence"}},
       {Finding(FindingType::MONEY_AMOUNT, "10,00", 0, "regex")},
       true,
       1},
      {"money off drops unresolved evidence cells only",
       {{cell, "unresolved_cell_evidence"},
        {other, "conflicting_cell_evidence"},
        {one_off, "unresolved_cell_geometry"}},
       {},
       false,
       2},
      {"money on keeps them", {{cell, "unresolved_cell_evidence"}}, {}, true, 1},
      {"repeated cells give repeated regions",
       {{cell, "conflicting_cell_evidence"}, {cell, "conflicting_cell_evidence"}},
       {},
       true,
       2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bind_regions(pending(c.cells), std::span<const Finding>(c.findings), 3, kVersion, 200,
                           c.money_enabled)
                  .size(),
              c.regions)
        << c.name;
  }
}

TEST(BindRegions, RegionsAreTheCellsInPointsWithTheirPageVersionAndReason) {
  // The same cell twice, to show that the repeat survives bind_regions and is dropped when the
  // analysis list is built.
  const OcrEvidence words = pending({{{1000, 500, 1200, 540}, "unresolved_cell_geometry"},
                                     {{1000, 500, 1200, 540}, "unresolved_cell_geometry"}});
  const std::vector<StructuredRegion> regions =
      bind_regions(words, std::span<const OcrFinding>(), 4, kVersion, 200);
  ASSERT_EQ(regions.size(), 2u);
  const StructuredRegion& r = regions[0];
  EXPECT_EQ(r.page_number, 4);
  EXPECT_EQ(r.category, "MONEY_AMOUNT");
  EXPECT_EQ(r.source_version, kVersion);
  EXPECT_EQ(r.reason, "unresolved_cell_geometry");
  EXPECT_EQ(r.source, "structured_cell_ocr");
  // Pixels turn into points by 72 / 200: 1000 gives 360, 500 gives 180, 1200 gives 432 and 540
  // gives 194.4. The arrays are compared exactly, so the last value is written as a computation;
  // the check after it allows for rounding.
  EXPECT_EQ(r.region, (std::array<double, 4>{360.0, 180.0, 432.0, 540.0 * 72.0 / 200.0}));
  EXPECT_DOUBLE_EQ(r.region[3], 194.4);
  // The analysis list built from them holds one.
  const AnalysisFindings<OcrFinding> page(std::vector<OcrFinding>{}, regions);
  EXPECT_EQ(page.structured_regions().size(), 1u);
}

TEST(BindRegions, OcrFindingsResolveThroughTheirFindings) {
  const CellBox cell{10, 20, 30, 40};
  // The money evidence sits in the nested finding, so bind_regions has to reach through the
  // OcrFinding to it. The item's own box plays no part in what is shown here.
  const OcrFinding item{money_with("STRUCTURED_CELL_OCR", recovery_of(cell)),
                        Box{10, 20, 30, 40},
                        {},
                        {},
                        {},
                        {},
                        false};
  const std::vector<OcrFinding> items = {item};
  EXPECT_TRUE(bind_regions(pending({{cell, "conflicting_cell_evidence"}}), items, 0, kVersion, 200)
                  .empty());
}

// ---------------------------------------------------------------- aggregate, page_review_count

TEST(Aggregate, CountsDistinctRegionsPerPageAndCategoryInOrder) {
  // Given out of order on purpose: the counts come back sorted by page and then by category. Pages
  // are zero-based in a region and one-based in a count, so page 0 is reported as 1 and page 2 as
  // 3.
  const std::vector<StructuredRegion> regions = {
      region(2, {1, 1, 2, 2}),
      region(0, {1, 1, 2, 2}),
      region(0, {3, 3, 4, 4}),
      region(0, {3, 3, 4, 4}, "unresolved_cell_geometry"),  // the same identity: once
      region(0, {5, 5, 6, 6}, "conflicting_cell_evidence", "AMOUNT_B"),
  };
  EXPECT_EQ(aggregate(regions),
            (std::vector<RegionCount>{
                {1, "AMOUNT_B", 1}, {1, "MONEY_AMOUNT", 2}, {3, "MONEY_AMOUNT", 1}}));
  EXPECT_TRUE(aggregate({}).empty());
}

// The page argument is zero-based, unlike the page in a RegionCount. A type whose findings are a
// plain vector is accepted too and counts zero, as it has no regions to read.
TEST(PageReviewCount, CountsTheRegionsTheReviewsFindingsCarryOnAPage) {
  struct PlainReview {
    std::vector<Finding> findings;
  };
  struct Review {
    AnalysisFindings<Finding> findings;
  };
  const std::vector<StructuredRegion> regions = {region(0, {1, 1, 2, 2}), region(0, {3, 3, 4, 4}),
                                                 region(2, {1, 1, 2, 2})};
  const Review review{AnalysisFindings<Finding>(std::vector<Finding>{}, regions)};
  EXPECT_EQ(page_review_count(review, 0), 2);
  EXPECT_EQ(page_review_count(review, 2), 1);
  EXPECT_EQ(page_review_count(review, 1), 0);
  EXPECT_EQ(page_review_count(PlainReview{}, 0), 0);
}

}  // namespace
}  // namespace quorvel
