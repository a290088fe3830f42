// The geometry of paint verification: manual targets, target keys and parts,
// the mapping of parts into paint pixels, containment, the acknowledgement
// of a finding by one outcome, and the pixel rectangles and counts of the
// rendered check, each on values alone.
#include "export/pixel_verification.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/errors.h"
#include "records/detector_keys.h"

namespace quorvel {
namespace {

namespace pv = pixel_verification;

// Ordered comparisons with NaN are false and NaN differs from itself, so a check has to be phrased
// so that NaN fails it. Infinity does satisfy ordered comparisons, so it needs a finiteness check
// of its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// All fields but the geometry are constant, so two findings from here differ just by their parts
// and bbox. With neither given, the finding has no geometry at all, which several cases below rely
// on.
Finding finding_with(std::vector<BBox> parts, std::optional<BBox> bbox = std::nullopt) {
  Finding f(FindingType::AFM, "094014201", 0, "regex");
  f.bbox_parts = std::move(parts);
  f.bbox = bbox;
  f.source_version = std::string(64, 'a');
  return f;
}

// The box count is read from submitted before the vector is moved away, so the construction has to
// stay ahead of the two moves. The outcome's own finding has no geometry; tests that need one
// assign it afterwards. At the default 200 DPI, 72 points become 200 pixels.
PaintOutcome outcome_with(std::vector<Box> submitted, std::vector<Box> painted, int dpi = 200) {
  PaintOutcome o{finding_with({}), PaintStatus::painted, static_cast<int>(submitted.size())};
  o.submitted_boxes = std::move(submitted);
  o.painted_boxes = std::move(painted);
  o.paint_dpi = dpi;
  return o;
}

// The constructor is the gate: page 0 is the lowest valid page, the resolution must be finite and
// above zero, and there must be at least one part, with finite edges and x0 < x1, y0 < y1. One bad
// part refuses the whole target even when the part before it is valid.
TEST(ManualPaintTarget, RefusesEveryInvalidTargetWithOneMessage) {
  struct Case {
    const char* what;
    int page;
    std::vector<Box> parts;
    double dpi;
    bool valid;
  };
  const Box ok{10, 10, 20, 20};
  const Case cases[] = {
      {"page 0, one part, default resolution", 0, {ok}, DEFAULT_DPI, true},
      {"fractional part at 100 DPI", 3, {{0.5, 0.25, 0.75, 1.5}, ok}, 100, true},
      {"page -1", -1, {ok}, DEFAULT_DPI, false},
      {"resolution 0", 0, {ok}, 0, false},
      {"negative resolution", 0, {ok}, -200, false},
      {"NaN resolution", 0, {ok}, kNaN, false},
      {"infinite resolution", 0, {ok}, kInf, false},
      {"no parts", 0, {}, DEFAULT_DPI, false},
      {"a part with a NaN", 0, {ok, {10, kNaN, 20, 20}}, DEFAULT_DPI, false},
      {"a part with an infinity", 0, {{10, 10, kInf, 20}}, DEFAULT_DPI, false},
      {"x0 = x1", 0, {{10, 10, 10, 20}}, DEFAULT_DPI, false},
      {"y0 = y1", 0, {{10, 20, 30, 20}}, DEFAULT_DPI, false},
      {"x0 > x1", 0, {{30, 10, 20, 20}}, DEFAULT_DPI, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.valid) {
      // Accepted values must come back exactly as given, so fractional edges are neither rounded
      // nor rescaled to another resolution.
      const ManualPaintTarget target(c.page, c.parts, c.dpi);
      EXPECT_EQ(target.page_number(), c.page);
      EXPECT_EQ(target.bbox_parts(), c.parts);
      EXPECT_EQ(target.paint_dpi(), c.dpi);
      continue;
    }
    // The exception is caught by hand because the message is checked too, not just the type.
    // Reaching ADD_FAILURE means the constructor did not throw.
    try {
      ManualPaintTarget(c.page, c.parts, c.dpi);
      ADD_FAILURE() << "accepted";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Invalid manual paint target");
    }
  }
}

// The manual target and the finding carry the same coordinates, so the inequality between their
// keys can come from nothing but the kind of target.
TEST(TargetKey, ManualKeysAreTheirTargetsAndNeverEqualAFindingKey) {
  const ManualPaintTarget manual(0, {{10, 10, 20, 20}});
  const Finding finding = finding_with({{10, 10, 20, 20}});
  const TargetKey manual_key = pv::target_key(manual);
  EXPECT_EQ(manual_key, TargetKey(manual));
  EXPECT_EQ(pv::target_key(finding), TargetKey(occurrence_key(finding)));
  EXPECT_NE(manual_key, pv::target_key(finding));
  // Each of the three fields takes part, in equality and in the hash.
  const ManualPaintTarget others[] = {ManualPaintTarget(1, {{10, 10, 20, 20}}),
                                      ManualPaintTarget(0, {{10, 10, 20, 21}}),
                                      ManualPaintTarget(0, {{10, 10, 20, 20}}, 100)};
  // Each of these differs from the manual target in one field: page, one edge, or resolution.
  // Unequal hashes are not something a hash guarantees in general; the test relies on these
  // particular values not colliding, so a change to the hash could break this line without
  // breaking lookups.
  for (const ManualPaintTarget& other : others) {
    EXPECT_NE(pv::target_key(other), manual_key);
    EXPECT_NE(std::hash<ManualPaintTarget>{}(other), std::hash<ManualPaintTarget>{}(manual));
  }
  // Two targets built separately from equal values must hash alike, or a hashed container would
  // miss an equal key.
  EXPECT_EQ(std::hash<ManualPaintTarget>{}(ManualPaintTarget(0, {{10, 10, 20, 20}})),
            std::hash<ManualPaintTarget>{}(manual));
}

TEST(TargetParts, PartsThenTheEnvelopeThenNothing) {
  const BBox a{1, 2, 3, 4};
  const BBox b{5, 6, 7, 8};
  const BBox envelope{0, 0, 9, 9};
  // The envelope is ignored as soon as there are parts, although it encloses both of them. It
  // stands in as the single part when the list is empty.
  EXPECT_EQ(pv::target_parts(finding_with({a, b}, envelope)), (std::vector<BBox>{a, b}));
  EXPECT_EQ(pv::target_parts(finding_with({}, envelope)), (std::vector<BBox>{envelope}));
  EXPECT_TRUE(pv::target_parts(finding_with({})).empty());
  // The parts of a manual target are returned in its own 100 DPI pixels; scaling is left to
  // paint_coordinates.
  const ManualPaintTarget manual(0, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 100);
  EXPECT_EQ(pv::target_parts(manual), manual.bbox_parts());
}

TEST(PaintCoordinates, EachTargetKindInItsOwnOrder) {
  // A finding's points: (v * dpi) / 72.
  EXPECT_EQ(pv::paint_coordinates(finding_with({}), {72, 72, 144, 144}, 200),
            (Box{200, 200, 400, 400}));
  // A manual target drawn at 100 DPI doubles at 200; at its own resolution
  // the factor is exactly 1, fractions included.
  const ManualPaintTarget at_100(0, {{10, 10, 20, 20}}, 100);
  EXPECT_EQ(pv::paint_coordinates(at_100, {10, 10, 20, 20}, 200), (Box{20, 20, 40, 40}));
  // Long fractions are used because any detour through another unit could change the last digit,
  // and the comparison is exact. The target takes the default resolution, which must equal 200 for
  // the factor to be 1.
  const Box fractional{1653.5555555555557, 0.1, 1653.9, 0.7};
  const ManualPaintTarget at_200(0, {fractional});
  EXPECT_EQ(pv::paint_coordinates(at_200, fractional, 200), fractional);
  // v * (dpi / paint_dpi), the quotient first: 0.1 * (200 / 3) is not
  // (0.1 * 200) / 3.
  const ManualPaintTarget at_3(0, {{0.1, 0.1, 1, 1}}, 3);
  // 200.0 keeps the division in floating point; with integers 200 / 3 would be 66.
  EXPECT_EQ(pv::paint_coordinates(at_3, {0.1, 0.1, 1, 1}, 200).x0, 0.1 * (200.0 / 3));
  // Proves that the chosen numbers tell the two orders of calculation apart. If both gave the same
  // double, the expectation above would hold for either formula.
  EXPECT_NE(0.1 * (200.0 / 3), (0.1 * 200) / 3);
}

// The inner edges miss by as little as 0.000001 and are still refused, one case for each side. The
// box with infinite edges would contain everything by comparison alone, so that case requires the
// outer box to be checked for finiteness.
TEST(Contains, FiniteOuterEqualEdgesInsideNoTolerance) {
  struct Case {
    Box outer, inner;
    bool expected;
  };
  const Case cases[] = {
      {{10, 10, 20, 20}, {10, 10, 20, 20}, true},  // equal edges
      {{10, 10, 20, 20}, {12, 12, 18, 18}, true},
      {{10, 10, 20, 20}, {9.999999, 10, 20, 20}, false},
      {{10, 10, 20, 20}, {10, 10, 20.000001, 20}, false},
      {{10, 10, 20, 20}, {10, 10, 20, 20.000001}, false},
      {{10, 10, 20, 20}, {10, 9.999999, 20, 20}, false},
      {{kNaN, 10, 20, 20}, {12, 12, 18, 18}, false},
      {{-kInf, -kInf, kInf, kInf}, {12, 12, 18, 18}, false},
      {{10, 10, 20, 20}, {kNaN, 12, 18, 18}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pv::contains(c.outer, c.inner), c.expected) << c.outer << " " << c.inner;
  }
}

// A part counts when a single box contains it and that same box appears among both the submitted
// and the painted ones. Painted boxes must match exactly: {200, 200, 400, 401} is larger than the
// submitted box but does not acknowledge it. The order of the painted list does not matter, as the
// two-box case shows by reversing it.
TEST(OutcomeCoversFinding, EveryPartInOneSubmittedAndPaintedBox) {
  const Box painted{200, 200, 400, 400};
  struct Case {
    const char* what;
    Finding finding;
    PaintOutcome outcome;
    bool expected;
  };
  // Traced at 200 DPI: 72 and 144 points become 200 and 400, 180 becomes 500, and 200 becomes
  // about 555.6, inside the edge at 556. In the last case 144.36 becomes 401, one pixel past 400.
  // A finding without geometry is covered even by an empty outcome, since no part is left
  // uncovered.
  const Case cases[] = {
      {"a part mapped exactly onto its box", finding_with({{72, 72, 144, 144}}),
       outcome_with({painted}, {painted}), true},
      {"the bbox when there are no parts", finding_with({}, BBox{72, 72, 144, 144}),
       outcome_with({painted}, {painted}), true},
      {"a finding without geometry", finding_with({}), outcome_with({}, {}), true},
      {"no submitted boxes", finding_with({{72, 72, 144, 144}}), outcome_with({}, {painted}),
       false},
      {"submitted, holding the part, but not painted", finding_with({{72, 72, 144, 144}}),
       outcome_with({painted}, {{200, 200, 400, 401}}), false},
      {"two parts in two boxes", finding_with({{72, 72, 144, 144}, {72, 180, 144, 200}}),
       outcome_with({painted, {200, 500, 400, 556}}, {{200, 500, 400, 556}, painted}), true},
      {"a part that only the union of two boxes holds", finding_with({{72, 72, 144, 144}}),
       outcome_with({{200, 200, 300, 400}, {300, 200, 400, 400}},
                    {{200, 200, 300, 400}, {300, 200, 400, 400}}),
       false},
      {"a box holding a NaN", finding_with({{72, 72, 144, 144}}),
       outcome_with({{kNaN, 0, 500, 500}}, {{kNaN, 0, 500, 500}}), false},
      {"a box holding an infinity", finding_with({{72, 72, 144, 144}}),
       outcome_with({{0, 0, kInf, 500}}, {{0, 0, kInf, 500}}), false},
      {"scaled by the outcome's own resolution", finding_with({{72, 72, 144, 144}}),
       outcome_with({{100, 100, 200, 200}}, {{100, 100, 200, 200}}, 100), true},
      {"a part one pixel beyond its box", finding_with({{72, 72, 144.36, 144}}),
       outcome_with({painted}, {painted}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome_covers_finding(c.outcome, c.finding), c.expected);
    // The reduced record must give the same answer as the full outcome, so coverage may depend on
    // nothing that the conversion leaves out.
    EXPECT_EQ(outcome_covers_finding(verification_outcome(c.outcome), c.finding), c.expected);
  }
}

TEST(OutcomeCoversFinding, AnEdgeOnThePaintBoxEdgeAfterTheScalingIsInsideAPixelOutsideIsNot) {
  // A part made from OCR pixels: 256 px at 200 DPI is 92.16 pt, which scales
  // back to 255.99999999999997, and 0.36 pt to 0.9999999999999999.
  ASSERT_LT(92.16 * (200.0 / 72), 256.0);
  ASSERT_LT(0.36 * (200.0 / 72), 1.0);
  const Box box{1, 1, 256, 256};
  struct Case {
    const char* what;
    BBox part;
    bool covered;
  };
  // The cases bound the slack from both sides. Rounding in the last digits must be accepted, while
  // 0.3599 points, about 0.99972 pixels, is already refused. 92.52 points is 257 pixels, a full
  // pixel too far.
  const Case cases[] = {
      {"every edge on the box's edge", {0.36, 0.36, 92.16, 92.16}, true},
      {"inside", {3.6, 3.6, 72, 72}, true},
      {"one pixel past the right edge", {0.36, 0.36, 92.52, 92.16}, false},
      {"one pixel past the top edge", {0.36, 0.0, 92.16, 92.16}, false},
      {"a hair past the left edge", {0.3599, 0.36, 92.16, 92.16}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(outcome_covers_finding(outcome_with({box}, {box}), finding_with({c.part})), c.covered);
  }
}

TEST(VerificationOutcome, TakesTheExportOutcomesTargetAndBoxes) {
  PaintOutcome painted = outcome_with({{1, 2, 3, 4}}, {{1, 2, 3, 4}}, 150);
  // Replaces the helper's empty finding, so that the comparison below has geometry to lose.
  painted.finding = finding_with({{0, 0, 1, 1}});
  const VerificationOutcome record = verification_outcome(painted);
  EXPECT_EQ(std::get<Finding>(record.finding), painted.finding);
  EXPECT_EQ(record.submitted_boxes, painted.submitted_boxes);
  EXPECT_EQ(record.painted_boxes, painted.painted_boxes);
  EXPECT_EQ(record.paint_dpi, 150);
  // An outcome that painted nothing still yields a record, in its original position, with empty
  // boxes. Its resolution must equal the record's default for the two to compare equal.
  EXPECT_EQ(verification_outcomes({painted, PaintOutcome{painted.finding, PaintStatus::no_bbox}}),
            (std::vector<VerificationOutcome>{record, {painted.finding}}));
}

// Low edges round down and high edges round up, also below zero: -20.5 becomes -21. The interior
// then starts one pixel further in on the left and top and keeps the right and bottom edges, but
// is at least one pixel in each direction. For {50, 10, 51, 30} that minimum gives column 51,
// which lies outside the rectangle itself. An inverted box passes through normalising unchanged,
// and the interior is what makes it one pixel.
TEST(NormalisedRectangle, GrowsToWholePixelsAndInteriorDropsTheFirstRowAndColumn) {
  struct Case {
    const char* what;
    Box box;
    double scale;
    pv::PixelRect normalised;
    pv::PixelRect inner;
  };
  const Case cases[] = {
      {"fractions at one resolution", {10.2, 10.7, 20.1, 20.9}, 1, {10, 10, 21, 21},
       {11, 11, 21, 21}},
      {"paint 100 DPI, verification 200", {10, 10, 20, 20}, 2, {20, 20, 40, 40}, {21, 21, 40, 40}},
      {"one pixel wide: the column right of it", {50, 10, 51, 30}, 1, {50, 10, 51, 30},
       {51, 11, 52, 30}},
      {"a single pixel", {5, 5, 6, 6}, 1, {5, 5, 6, 6}, {6, 6, 7, 7}},
      {"inverted: still one pixel", {9, 9, 3, 3}, 1, {9, 9, 3, 3}, {10, 10, 11, 11}},
      {"left of and above the page", {-20.5, -3, -10, 2}, 1, {-21, -3, -10, 2}, {-20, -2, -10, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pv::normalised_rectangle(c.box, c.scale), c.normalised);
    EXPECT_EQ(pv::interior(c.normalised), c.inner);
  }
}

// A 64-bit edge reaches about 9.2e18, so -1e19 and 1e300 are finite yet cannot be held. They must
// be refused before the conversion, because converting an out-of-range double to an integer is
// undefined behaviour in C++.
TEST(NormalisedRectangle, RaisesForWhatNoPixelRectangleHolds) {
  const std::int64_t max = std::numeric_limits<std::int64_t>::max();
  const Box boxes[] = {
      {kNaN, 0, 10, 10}, {0, 0, kInf, 10}, {0, -kInf, 10, 10}, {0, 0, 1e300, 1e300},
      {-1e19, 0, 10, 10},
  };
  for (const Box& box : boxes) {
    EXPECT_THROW(pv::normalised_rectangle(box, 1), ValueError) << box;
  }
  // A factor of infinity (an outcome at resolution 0) takes 0 to NaN.
  EXPECT_THROW(pv::normalised_rectangle({0, 0, 10, 10}, kInf), ValueError);
  // Edges that fit, but an interior that does not.
  EXPECT_THROW(pv::interior({max, 0, max, 10}), ValueError);
  // Each side is about 8e18 pixels long, which a 64-bit integer still holds, but the area of about
  // 6.4e37 is far beyond it. The following case, about 2e12 pixels, shows that a merely large
  // interior is accepted.
  const std::int64_t big = 4'000'000'000'000'000'000;
  EXPECT_THROW(pv::interior({-big, -big, big, big}), ValueError);
  EXPECT_EQ(pv::interior({-1'000'000, 0, 1'000'000, 1'000'001}),
            (pv::PixelRect{-999'999, 1, 1'000'000, 1'000'001}));
}

// Right and bottom edges are exclusive, so {0, 0, 10, 10} holds 100 pixels. The rectangle may
// extend past the image on any side, and pixels there must be counted without being read.
TEST(CountDark, ReadsTheInteriorInPlaceWithOutsidePixelsBlack) {
  // A 20 x 10 white image with a black 10 x 10 square at columns 0 to 9;
  // pixel (3, 3) grey 64, pixel (4, 4) grey 65.
  Image grey(20, 10, Image::Format::Grey, 255);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) grey.at(x, y) = 0;
  }
  // These two greys sit on either side of the threshold, so the square holds 99 dark pixels, not
  // 100.
  grey.at(3, 3) = 64;
  grey.at(4, 4) = 65;
  struct Case {
    const char* what;
    pv::PixelRect interior;
    pv::DarkCount expected;
  };
  // Beyond the right edge, columns 15 to 19 are white and 20 to 24 are outside, giving 50 dark.
  // The rectangle around the image has 22 x 12 = 264 pixels, of which 200 are in the image and 64
  // outside; the 64 add to the square's 99. The half-white case starts at column 5 and so misses
  // the grey 65 pixel.
  const Case cases[] = {
      {"the black square: 64 dark, 65 not", {0, 0, 10, 10}, {99, 100}},
      {"half white", {5, 0, 15, 10}, {50, 100}},
      {"beyond the right edge", {15, 0, 25, 10}, {50, 100}},
      {"wholly outside", {-30, -30, -20, -20}, {100, 100}},
      {"around the image", {-1, -1, 21, 11}, {64 + 99, 264}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pv::count_dark(grey, c.interior), c.expected) << c.what;
  }
}

// The limit is inclusive and not rounded: 99 of 100 passes, 9899 of 10000 fails. An empty count
// must be refused explicitly, since 0 of 0 would satisfy a cross-multiplied comparison. A fully
// dark interior does not make up for a missing acknowledgement.
TEST(InteriorPasses, NinetyNineHundredthsOfAnAcknowledgedBox) {
  struct Case {
    bool acknowledged;
    pv::DarkCount count;
    bool expected;
  };
  const Case cases[] = {
      {true, {99, 100}, true},
      {true, {98, 100}, false},
      {false, {100, 100}, false},
      {true, {0, 0}, false},
      {true, {9900, 10000}, true},
      {true, {9899, 10000}, false},
      // Outside pixels count: an interior wholly beyond the page passes.
      {true, {1, 1}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pv::interior_passes(c.acknowledged, c.count), c.expected)
        << c.count.dark << "/" << c.count.total;
  }
}

TEST(PixelCoverage, ReportMembersInOrder) {
  const PixelCoverage none;
  EXPECT_EQ(none.status(), "not_verified");
  // Expected parts alone are enough to leave "not_verified", even with no submitted boxes.
  // "completed" says that the check ran, not that it succeeded: here one part is missing, and the
  // report below also has a failed box.
  const PixelCoverage only_parts{0, 0, 2, 1, 0, 0};
  EXPECT_EQ(only_parts.status(), "completed");
  const PixelCoverage report{3, 2, 5, 1, 2, 1};
  // Comparing the dumped text fixes the member order as well as the values. The default
  // nlohmann::json object sorts its keys, so to_json has to build a type that keeps insertion
  // order.
  EXPECT_EQ(to_json(report).dump(),
            "{\"submitted_boxes\":3,\"acknowledged_boxes\":2,\"expected_parts\":5,"
            "\"missing_expected_parts\":1,\"rendered_boxes_covered\":2,"
            "\"rendered_boxes_failed\":1,\"status\":\"completed\",\"scope\":\"Submitted "
            "interiors and every expected occurrence part; independent residual scan remains "
            "mandatory\"}");
}

}  // namespace
}  // namespace quorvel
