// Coverage of residual alerts by drawn correction boxes, the status line of
// an alert, and the rectangle a correction paints for a box.
#include "export/correction_geometry.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel {
namespace {

namespace cg = correction_geometry;
using Json = nlohmann::ordered_json;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Both constants feed the cases that must be refused: a NaN compares false with everything, and an
// infinite edge would otherwise pass as a box with width and height.
constexpr double kInf = std::numeric_limits<double>::infinity();

// An alert of page `page` (counted from 1) with these parts in points.
Json alert(const std::string& id, int page, const std::vector<std::vector<double>>& parts) {
  Json a = Json::object();
  a["id"] = id;
  a["raw_index"] = 0;
  a["page"] = page;
  a["category"] = "email";
  // Set even when `parts` is empty, so an alert without a location carries an empty array, which
  // is different from lacking the member: the first counts as uncovered, the second throws.
  a["bbox_parts"] = Json::array();
  for (const auto& part : parts) a["bbox_parts"].push_back(part);
  return a;
}

// A box of the first document on page index `page`, in paint pixels.
ManualBox box(int page, std::array<double, 4> pixels, bool active = true, int review_idx = 0) {
  // The aggregate is filled in member order, document index first, which is not the order of this
  // helper's parameters.
  return {review_idx, page, pixels, active};
}

// Flattens the coverage map to its entries in order, so that a comparison checks the sequence as
// well as the values. The vector is returned by value because the map it is read from is a
// temporary.
std::vector<std::pair<std::string, bool>> coverage(const std::vector<Json>& alerts,
                                                   const std::vector<ManualBox>& boxes) {
  return cg::correction_coverage(alerts, boxes).entries();
}

TEST(CanonicalManualBox, PaintPixelsToPointsProductFirst) {
  EXPECT_EQ(cg::canonical_manual_box(box(0, {0, 0, 100, 100})), (cg::Rectangle{0, 0, 36, 36}));
  // v * 72 / 200, not v * (72 / 200): 5 pixels are 1.8 points, not
  // 1.8000000000000003.
  EXPECT_EQ(cg::canonical_manual_box(box(0, {5, 5, 10, 10})), (cg::Rectangle{1.8, 1.8, 3.6, 3.6}));
  // Proves that the order of operations shows in a double; without that, the exact comparison
  // above could not tell the two formulas apart.
  EXPECT_NE(5 * (72.0 / 200), 1.8);
}

// Negative coordinates are valid as long as right exceeds left and bottom exceeds top. Zero width,
// zero height, reversed edges and any count other than four are refused.
TEST(ValidRectangle, FourFiniteValuesWithWidthAndHeight) {
  struct Case {
    std::vector<double> box;
    bool expected;
  };
  const Case cases[] = {
      {{0, 0, 1, 1}, true},      {{-5, -5, -4, -4}, true}, {{0, 0, 1}, false},
      {{0, 0, 1, 1, 2}, false},  {{}, false},              {{0, 0, 0, 1}, false},
      {{0, 1, 1, 1}, false},     {{1, 0, 0, 1}, false},    {{kNaN, 0, 1, 1}, false},
      {{0, 0, kInf, 1}, false},  {{0, -kInf, 1, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cg::valid_rectangle(c.box), c.expected) << testing::PrintToString(c.box);
  }
}

// Each edge is tried on both sides of the limit, at 0.5e-6 and 2e-6 outside, so a tolerance
// missing from one side or far too wide on it fails a case named after that side.
TEST(Contains, ToleratesOneMillionthOfAPointOnEachSide) {
  const std::vector<double> outer{0, 0, 36, 36};
  struct Case {
    const char* what;
    std::vector<double> inner;
    bool expected;
  };
  const Case cases[] = {
      {"exactly the box", {0, 0, 36, 36}, true},
      {"left 0.5e-6 outside", {-0.5e-6, 0, 36, 36}, true},
      {"left 2e-6 outside", {-2e-6, 0, 36, 36}, false},
      {"top 0.5e-6 outside", {0, -0.5e-6, 36, 36}, true},
      {"top 2e-6 outside", {0, -2e-6, 36, 36}, false},
      {"right 0.5e-6 outside", {0, 0, 36 + 0.5e-6, 36}, true},
      {"right 2e-6 outside", {0, 0, 36 + 2e-6, 36}, false},
      {"bottom 0.5e-6 outside", {0, 0, 36, 36 + 0.5e-6}, true},
      {"bottom 2e-6 outside", {0, 0, 36, 36 + 2e-6}, false},
      {"zero width", {10, 10, 10, 20}, false},
      {"NaN", {10, kNaN, 20, 20}, false},
      {"infinite", {10, 10, kInf, 20}, false},
      {"three values", {10, 10, 20}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cg::contains(outer, c.inner), c.expected) << c.what;
  }
  // An invalid outer contains nothing, not even itself.
  const std::vector<double> flat{0, 0, 36, 0};
  // All four edges are equal here, so comparing edges alone would accept it; the false comes from
  // the outer box having no height.
  EXPECT_FALSE(cg::contains(flat, flat));
}

// A part has to fit into a single box, and boxes are not joined: halves of 50 pixels reach 0 to 18
// and 18 to 36 points, so neither holds a part from 0 to 36. Two parts split at 18 are covered,
// each by its own box.
TEST(CorrectionCoverage, EachPartInOneActiveBoxOfItsPage) {
  // Page index 0 is "page" 1. A box of 100 x 100 pixels is 36 x 36 points.
  const ManualBox whole = box(0, {0, 0, 100, 100});
  struct Case {
    const char* what;
    std::vector<double> part_a;
    std::vector<double> part_b;  // empty: a one-part alert
    std::vector<ManualBox> boxes;
    bool expected;
  };
  const Case cases[] = {
      {"the box exactly", {0, 0, 36, 36}, {}, {whole}, true},
      {"inside, within the tolerance", {-0.5e-6, 0, 36, 36 + 0.5e-6}, {}, {whole}, true},
      {"2e-6 beyond the right edge", {0, 0, 36 + 2e-6, 36}, {}, {whole}, false},
      {"two boxes each holding half of the part", {0, 0, 36, 36}, {},
       {box(0, {0, 0, 50, 100}), box(0, {50, 0, 100, 100})}, false},
      {"two boxes each holding one of two parts", {0, 0, 18, 36}, {18, 0, 36, 36},
       {box(0, {0, 0, 50, 100}), box(0, {50, 0, 100, 100})}, true},
      {"one of two parts uncovered", {0, 0, 18, 36}, {40, 0, 50, 36}, {whole}, false},
      {"the covering box switched off", {0, 0, 36, 36}, {}, {box(0, {0, 0, 100, 100}, false)},
       false},
      {"the covering box of another document", {0, 0, 36, 36}, {},
       {box(0, {0, 0, 100, 100}, true, 1)}, false},
      {"the covering box on another page", {0, 0, 36, 36}, {}, {box(1, {0, 0, 100, 100})}, false},
      {"found after boxes that miss it", {0, 0, 36, 36}, {},
       {box(1, {0, 0, 100, 100}), box(0, {0, 0, 10, 10}), whole}, true},
      {"a part of zero width", {10, 10, 10, 20}, {}, {whole}, false},
      {"a part with a NaN", {10, kNaN, 20, 20}, {}, {whole}, false},
      {"a part with an infinity", {10, 10, kInf, 20}, {}, {whole}, false},
      {"a part of three values", {10, 10, 20}, {}, {whole}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::vector<double>> parts{c.part_a};
    // An empty `part_b` must not be pushed, as it would become a second part without four values
    // and leave the alert uncovered.
    if (!c.part_b.empty()) parts.push_back(c.part_b);
    EXPECT_EQ(coverage({alert("a", 1, parts)}, c.boxes),
              (std::vector<std::pair<std::string, bool>>{{"a", c.expected}}));
  }
}

TEST(CorrectionCoverage, OneEntryPerAlertInOrderAndRepeatedIdsReplaced) {
  // These boxes lie on page indexes 0 and 2, which are alert pages 1 and 3. Page 2 has no box, so
  // the alerts placed there stay uncovered.
  const std::vector<ManualBox> boxes{box(0, {0, 0, 100, 100}), box(2, {0, 0, 100, 100})};
  EXPECT_TRUE(coverage({}, boxes).empty());
  const std::vector<Json> alerts{
      alert("z", 1, {{0, 0, 36, 36}}),
      alert("b", 1, {}),  // no location: never covered, boxes or not
      alert("a", 3, {{1, 1, 2, 2}}),
      alert("c", 2, {{1, 1, 2, 2}}),
      alert("z", 2, {{1, 1, 2, 2}}),  // replaces the first "z" in its place
  };
  // Five alerts give four entries: "z" keeps its first position but takes the result of its last
  // alert, so true on page 1 becomes false on page 2.
  EXPECT_EQ(coverage(alerts, boxes), (std::vector<std::pair<std::string, bool>>{
                                         {"z", false}, {"b", false}, {"a", true}, {"c", false}}));
  const cg::CoverageMap map = cg::correction_coverage(alerts, boxes);
  // The lookup result is compared with a value, not tested for truth, because it is optional: a
  // found false and a missing id are different answers.
  EXPECT_EQ(map.find("a"), true);
  EXPECT_EQ(map.find("z"), false);
  EXPECT_EQ(map.find("missing"), std::nullopt);
}

TEST(CorrectionCoverage, AMissingMemberIsAnErrorNotUncovered) {
  const std::vector<ManualBox> boxes{box(0, {0, 0, 100, 100})};
  for (const char* member : {"id", "page", "bbox_parts"}) {
    // Built anew in each round, so exactly one member is missing at a time.
    Json a = alert("a", 1, {{0, 0, 36, 36}});
    a.erase(member);
    EXPECT_THROW(cg::correction_coverage(std::vector<Json>{a}, boxes), nlohmann::json::exception)
        << member;
  }
  Json words = alert("a", 1, {});
  // Four entries, so the count is right and only their type is wrong: strings are not converted to
  // numbers.
  words["bbox_parts"].push_back(Json::array({"0", "0", "36", "36"}));
  EXPECT_THROW(cg::correction_coverage(std::vector<Json>{words}, boxes), nlohmann::json::exception);
}

TEST(CoverageText, ThreeRulesInOrder) {
  // The `covered` flag is passed in separately and wins over the boxes, as the first case shows by
  // having none. Otherwise an active box of the first document on the alert's page selects the
  // partial text, even far away: 500 pixels are 180 points, while the alert ends at 36.
  const Json on_first_page = alert("a", 1, {{0, 0, 36, 36}});
  struct Case {
    const char* what;
    bool covered;
    std::vector<ManualBox> boxes;
    std::string_view expected;
  };
  const Case cases[] = {
      {"covered", true, {}, "Η διόρθωση καλύπτει το εύρημα."},
      {"an active box on its page, not covering it", false, {box(0, {500, 500, 600, 600})},
       "Το πλαίσιο δεν καλύπτει πλήρως το εύρημα"},
      {"an active box only on another page", false, {box(1, {0, 0, 100, 100})},
       "Χρειάζεται διόρθωση"},
      {"a switched-off box on its page", false, {box(0, {0, 0, 100, 100}, false)},
       "Χρειάζεται διόρθωση"},
      {"a box of another document on its page", false, {box(0, {0, 0, 100, 100}, true, 1)},
       "Χρειάζεται διόρθωση"},
      {"nothing drawn", false, {}, "Χρειάζεται διόρθωση"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cg::coverage_text(on_first_page, c.covered, c.boxes), c.expected) << c.what;
  }
}

TEST(RasterPaintBox, OutwardToWholePixelsCappedAtThePage) {
  struct Case {
    std::array<double, 4> pixels;
    std::pair<double, double> page;
    Box expected;
  };
  // Left and top round down, right and bottom round up, then the page limits apply. In the first
  // case 30.1 becomes 31 while 40.0 stays. In the second, 1653.2 would become 1654 but stops at
  // 595.28 * 200 / 72. In the third, the negative corner is raised to 0.
  const Case cases[] = {
      {{10.2, 20.7, 30.1, 40.0}, {612, 792}, {10, 20, 31, 40}},
      // The cap is the page width in paint pixels, left unrounded.
      {{10, 10, 1653.2, 100}, {595.28, 841.89}, {10, 10, 1653.5555555555557, 100}},
      {{-3.5, -0.2, 50, 2400}, {595.28, 842}, {0, 0, 50, 842 * 200.0 / 72}},
      {{5, 5, 6, 6}, {72, 72}, {5, 5, 6, 6}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cg::raster_paint_box(box(0, c.pixels), c.page), c.expected);
  }
}

}  // namespace
}  // namespace quorvel
