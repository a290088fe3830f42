// The review page's composite as pixels, on small synthetic page images.
#include <QImage>

#include "base/palette.h"
#include "gui/visual_review.h"
#include "gui_test_support.h"
#include "records/finding_sources.h"

using namespace quorvel;
using gui::compose_review_page;
using gui::OverlayBox;
using gui::OverlayBoxes;
using visual_review::Rgba;

namespace {

constexpr int kW = 40;
constexpr int kH = 30;

QImage white_page(int w = kW, int h = kH) {
  QImage page(w, h, QImage::Format_RGB32);
  page.fill(Qt::white);
  return page;
}

// `c` laid once over white by its alpha.
QColor over_white(Rgba c) {
  const auto mix = [&](int v) { return (v * c.a + 255 * (255 - c.a) + 127) / 255; };
  return {mix(c.r), mix(c.g), mix(c.b)};
}
Rgba opaque(const char* hex) {
  const QColor c(QString::fromLatin1(hex));
  return {c.red(), c.green(), c.blue(), 255};
}

bool near(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) <= 1 && std::abs(a.green() - b.green()) <= 1 &&
         std::abs(a.blue() - b.blue()) <= 1;
}

std::string text_of(QColor c) {
  return "(" + std::to_string(c.red()) + ", " + std::to_string(c.green()) + ", " +
         std::to_string(c.blue()) + ")";
}

#define EXPECT_PIXEL(image, x, y, rgba)                                                 \
  EXPECT_TRUE(near((image).pixelColor(x, y), over_white(rgba)))                         \
      << "at (" << (x) << ", " << (y) << "): " << text_of((image).pixelColor(x, y))    \
      << ", expected " << text_of(over_white(rgba))

std::shared_ptr<const Finding> finding(FindingType type, std::string source) {
  return std::make_shared<const Finding>(type, "x", 0, std::move(source));
}

struct Marks {
  std::vector<bool> checked;
  std::vector<ManualBox> boxes;
  std::vector<nlohmann::ordered_json> alerts;
  std::optional<std::string> focused;
  double zoom = 1.0;

  QImage compose(const OverlayBoxes& overlay, double scale = 1.0, int ri = 0, int pg = 0,
                 const QImage& base = white_page()) const {
    return compose_review_page(base, overlay, ri, pg, scale,
                               {zoom, checked, boxes, alerts, focused});
  }
};

}  // namespace

TEST(ReviewComposite, FindingColoursByConfidenceKindAndTick) {
  gui_test::app();
  struct Case {
    const char* name;
    std::shared_ptr<const Finding> f;
    bool ticked;
    Rgba fill;
    Rgba outline;
  };
  const auto review_name = finding(FindingType::NAME, "ner");
  const auto review_afm =
      finding(FindingType::AFM, std::string(finding_source::tax_label_failed_afm));
  const auto high_name = finding(FindingType::NAME, "regex");
  const auto high_afm = finding(FindingType::AFM, "regex");
  ASSERT_EQ(review_name->confidence(), Confidence::REVIEW);
  ASSERT_EQ(review_afm->confidence(), Confidence::REVIEW);
  ASSERT_EQ(high_name->confidence(), Confidence::HIGH);
  ASSERT_EQ(high_afm->confidence(), Confidence::HIGH);
  const Case cases[] = {
      {"REVIEW name ticked", review_name, true, {255, 220, 0, 70}, {200, 160, 0, 230}},
      {"REVIEW tax number unticked", review_afm, false, {255, 220, 0, 25}, {200, 160, 0, 230}},
      {"HIGH name ticked", high_name, true, {255, 0, 0, 70}, {200, 30, 30, 210}},
      {"HIGH name unticked", high_name, false, {255, 0, 0, 25}, {200, 30, 30, 210}},
      {"HIGH tax number ticked", high_afm, true, {255, 220, 0, 70}, {200, 160, 0, 230}},
      {"HIGH tax number unticked", high_afm, false, {220, 50, 50, 50}, {200, 30, 30, 210}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Marks marks;
    marks.checked = {c.ticked};
    const QImage out = marks.compose({{c.f, Box{5, 4, 24, 19}, 0}});
    EXPECT_PIXEL(out, 10, 10, c.fill);    // inside
    EXPECT_PIXEL(out, 5, 4, c.outline);   // the first corner is covered
    EXPECT_PIXEL(out, 6, 10, c.outline);  // the band is two pixels wide
    EXPECT_PIXEL(out, 7, 10, c.fill);
    EXPECT_PIXEL(out, 24, 19, c.outline);  // the last corner is covered too
    EXPECT_EQ(out.pixelColor(25, 10), QColor(Qt::white));
    EXPECT_EQ(out.pixelColor(10, 20), QColor(Qt::white));
  }
}

TEST(ReviewComposite, ManualBoxesReplaceWhatLiesUnderThem) {
  gui_test::app();
  const auto f = finding(FindingType::AFM, "regex");
  Marks marks;
  marks.checked = {true};
  marks.boxes = {{0, 0, {12, 8, 30, 25}, true}, {0, 0, {2, 22, 8, 28}, false}};
  const QImage out = marks.compose({{f, Box{2, 2, 20, 20}, 0}});
  // Set, not blended: the box's own fill, not the box over the finding.
  EXPECT_PIXEL(out, 16, 14, visual_review::MAN_FILL);
  EXPECT_PIXEL(out, 12, 14, visual_review::MAN_BORDER);
  EXPECT_PIXEL(out, 8, 14, visual_review::CHK_FILL);
  EXPECT_PIXEL(out, 5, 25, visual_review::MAN_OFF_FILL);
  EXPECT_PIXEL(out, 2, 28, visual_review::MAN_OFF_BDR);

  // Boxes of another page or document are not drawn.
  marks.boxes = {{0, 1, {12, 8, 30, 25}, true}, {1, 0, {12, 8, 30, 25}, true}};
  const QImage other = marks.compose({});
  EXPECT_EQ(other, white_page().convertToFormat(other.format()));
}

TEST(ReviewComposite, EdgesOutsideAndEmptyBoxes) {
  gui_test::app();
  const auto f = finding(FindingType::AFM, "regex");
  Marks marks;
  marks.checked = {true, true, true};
  // A box past the right edge: its right limit becomes W, so of its right
  // band only the last column shows.
  const QImage edge = marks.compose({{f, Box{30, 5, 55, 15}, 0}});
  EXPECT_PIXEL(edge, kW - 1, 10, visual_review::CHK_BORDER);
  EXPECT_PIXEL(edge, kW - 2, 10, visual_review::CHK_FILL);
  EXPECT_PIXEL(edge, 30, 10, visual_review::CHK_BORDER);

  // Wholly outside, inverted, empty or without a box: nothing is drawn.
  const QImage none = marks.compose({{f, Box{50, 5, 60, 15}, 0},
                                     {f, Box{20, 20, 10, 10}, 1},
                                     {f, std::nullopt, 2},
                                     {f, Box{-20, -20, -5, -5}, 0}});
  EXPECT_EQ(none, white_page().convertToFormat(none.format()));

  // Coordinates are truncated toward zero after the scale.
  const QImage scaled = marks.compose({{f, Box{10.9, 10.9, 21.9, 21.9}, 0}}, 0.5);
  EXPECT_PIXEL(scaled, 5, 5, visual_review::CHK_BORDER);
  EXPECT_PIXEL(scaled, 10, 10, visual_review::CHK_BORDER);
  EXPECT_EQ(scaled.pixelColor(11, 11), QColor(Qt::white));
  EXPECT_EQ(scaled.pixelColor(4, 4), QColor(Qt::white));
}

TEST(ReviewComposite, AlertOutlinesByFocusAndCoverage) {
  gui_test::app();
  // Points to display pixels: x 200 / 72 x scale; 0.36 makes it about 1.
  const double scale = 0.36;
  const auto alert = [](const char* id, int page, std::vector<double> part) {
    return nlohmann::ordered_json{{"id", id}, {"page", page}, {"bbox_parts", {part}}};
  };
  Marks marks;
  marks.alerts = {alert("focused", 1, {2.2, 2.2, 14.2, 14.2}), alert("other", 1, {20.2, 2.2, 32.2, 14.2}),
                  alert("later page", 2, {2.2, 18.2, 14.2, 28.2})};
  marks.focused = "focused";
  const QImage out = marks.compose({}, scale, 0, 0);
  const Rgba danger = opaque(palette::DANGER);
  // The focused alert is outlined 3 wide, the other 2; no fill.
  EXPECT_PIXEL(out, 2, 8, danger);
  EXPECT_PIXEL(out, 4, 8, danger);
  EXPECT_EQ(out.pixelColor(5, 8), QColor(Qt::white));
  EXPECT_PIXEL(out, 21, 8, danger);
  EXPECT_EQ(out.pixelColor(22, 8), QColor(Qt::white));
  // Alerts of another page are not drawn here, nor on another document.
  EXPECT_EQ(out.pixelColor(2, 24), QColor(Qt::white));
  const QImage second_doc = marks.compose({}, scale, 1, 0);
  EXPECT_EQ(second_doc, white_page().convertToFormat(second_doc.format()));

  // Covered by an active box of its page, an alert is no longer drawn in
  // the danger colour; its cover is drawn over it.
  marks.boxes = {{0, 0, {0, 0, 15 * 200.0 / 72, 15 * 200.0 / 72}, true}};
  const QImage covered = marks.compose({}, scale, 0, 0);
  EXPECT_PIXEL(covered, 2, 8, visual_review::MAN_FILL);
  EXPECT_PIXEL(covered, 21, 8, danger) << "the other alert stays uncovered";
}

TEST(ReviewComposite, ZoomAndTinySides) {
  gui_test::app();
  QImage base = white_page();
  for (int x = 0; x < kW; ++x) base.setPixelColor(x, x % kH, QColor(x * 6, 0, 255 - x * 6));
  const Marks plain;
  // At zoom 1.0 the page is used as it is, pixel for pixel.
  const QImage same = plain.compose({}, 1.0, 0, 0, base);
  EXPECT_EQ(same, base.convertToFormat(same.format()));

  Marks zoomed;
  zoomed.zoom = 1.5;
  EXPECT_EQ(zoomed.compose({}, 1.0, 0, 0, base).size(), QSize(60, 45));
  zoomed.zoom = 0.33;
  EXPECT_EQ(zoomed.compose({}, 1.0, 0, 0, base).size(), QSize(13, 9));
  zoomed.zoom = 0.01;
  EXPECT_EQ(zoomed.compose({}, 1.0, 0, 0, base).size(), QSize(1, 1)) << "a side is never empty";
  EXPECT_EQ(gui::zoomed_image(base, 1.0), base);
}
