// Page-number footers: the labels and numbers read in a page's bottom band,
// and the numbers found again on synthetic bands of drawn ink.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "fields/footer_fields.h"
#include "records/detector.h"
#include "support/detector_support.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

OcrWord word(std::string text, int left, int top, int width, int height) {
  return fixtures::ocr_word(std::move(text), left, top, width, height);
}

// ---------------------------------------------------------------- capture

// A label word of a 1000-pixel page, 30 pixels high, in the band (which
// begins at row 880).
constexpr int kH = 30;
OcrWord label_word(std::string text, int top = 900) {
  return word(std::move(text), 100, top, 120, kH);
}
const Box kLabel{100, 900, 220, 930};
// A number word `gap` pixels right of the label.
OcrWord number_word(std::string text, int gap = kH, int top = 900, int width = 20) {
  return word(std::move(text), 220 + gap, top, width, kH);
}
Box box(const OcrWord& w) { return Box{w.left, w.top, w.left + w.width, w.top + w.height}; }

TEST(FooterCapture, LabelsAndTheirNumbers) {
  const Image page(800, 1000, Image::Format::Rgb, 255);
  const OcrWord three = number_word("3");
  struct Case {
    std::string name;
    std::vector<OcrWord> words;
    std::vector<FooterAnchor> anchors;
  };
  const std::vector<Case> cases = {
      {"no label in the band", {word("Σύνολο", 100, 900, 120, kH), three}, {}},
      {"label and number one label height apart",
       {label_word("Σελίδα"), three},
       {{kLabel, box(three)}}},
      {"upper case with its colon",
       {label_word("ΣΕΛΙΔΑ:"), number_word("12")},
       {{kLabel, box(number_word("12"))}}},
      {"Latin E, I and A in a Greek label", {label_word("ΣEΛIΔA"), three}, {{kLabel, box(three)}}},
      {"Page", {label_word("Page"), three}, {{kLabel, box(three)}}},
      {"PAGE", {label_word("PAGE"), three}, {{kLabel, box(three)}}},
      {"page:", {label_word("page:"), three}, {{kLabel, box(three)}}},
      {"Page7 holds its number", {label_word("Page7"), three}, {{kLabel, std::nullopt}}},
      {"Page:2 holds its number", {label_word("Page:2"), three}, {{kLabel, std::nullopt}}},
      {"Σελίδα3 beside a number", {label_word("Σελίδα3"), three}, {{kLabel, std::nullopt}}},
      {"Arabic-Indic digit in the label", {label_word("Σελίδα٣")}, {{kLabel, std::nullopt}}},
      {"Pages", {label_word("Pages"), three}, {}},
      {"Page-3", {label_word("Page-3"), three}, {}},
      {"Σελ.", {label_word("Σελ."), three}, {}},
      {"Σελίδες", {label_word("Σελίδες"), three}, {}},
      {"label top one pixel above the band",
       {label_word("Σελίδα", 879), number_word("3", kH, 879)},
       {}},
      {"label top on the band's first row",
       {label_word("Σελίδα", 880), number_word("3", kH, 880)},
       {{Box{100, 880, 220, 910}, box(number_word("3", kH, 880))}}},
      {"number starting half a label height above the band",
       {label_word("Σελίδα", 880), number_word("3", kH, 865)},
       {{Box{100, 880, 220, 910}, box(number_word("3", kH, 865))}}},
      {"number a pixel more than half a label height up",
       {label_word("Σελίδα", 880), number_word("3", kH, 864)},
       {}},
      {"number half a label height down",
       {label_word("Σελίδα"), number_word("3", kH, 915)},
       {{kLabel, box(number_word("3", kH, 915))}}},
      {"two numbers beside one label",
       {label_word("Σελίδα"), number_word("2", 5), number_word("5", 40)},
       {}},
      {"05", {label_word("Σελίδα"), number_word("05")}, {{kLabel, box(number_word("05"))}}},
      {":5", {label_word("Σελίδα"), number_word(":5")}, {{kLabel, box(number_word(":5"))}}},
      {"1234", {label_word("Σελίδα"), number_word("1234")}, {{kLabel, box(number_word("1234"))}}},
      {"12345", {label_word("Σελίδα"), number_word("12345")}, {}},
      {"5:", {label_word("Σελίδα"), number_word("5:")}, {}},
      {"5.", {label_word("Σελίδα"), number_word("5.")}, {}},
      {"gap 0", {label_word("Σελίδα"), number_word("3", 0)}, {{kLabel, box(number_word("3", 0))}}},
      {"gap -1", {label_word("Σελίδα"), number_word("3", -1)}, {}},
      {"gap 2h",
       {label_word("Σελίδα"), number_word("3", 2 * kH)},
       {{kLabel, box(number_word("3", 2 * kH))}}},
      {"gap 2h + 1", {label_word("Σελίδα"), number_word("3", 2 * kH + 1)}, {}},
      {"width 0", {label_word("Σελίδα"), number_word("3", kH, 900, 0)}, {}},
      {"width 3h",
       {label_word("Σελίδα"), number_word("3", kH, 900, 3 * kH)},
       {{kLabel, box(number_word("3", kH, 900, 3 * kH))}}},
      {"width 3h + 1", {label_word("Σελίδα"), number_word("3", kH, 900, 3 * kH + 1)}, {}},
      {"two labels share one number",
       {label_word("Σελίδα"), word("Page", 100, 905, 120, kH), three},
       {{kLabel, box(three)}, {Box{100, 905, 220, 935}, box(three)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Footer footer = capture(4, page, c.words);
    EXPECT_EQ(footer.number, 4);
    EXPECT_EQ(footer.anchors, c.anchors);
  }
}

TEST(FooterCapture, BandIsTheGreyBottomOfThePage) {
  Image page(300, 1000, Image::Format::Rgb, 255);
  page.at(7, 880, 0) = 10;  // first band row
  page.at(7, 880, 1) = 200;
  page.at(7, 880, 2) = 90;
  page.at(9, 879, 1) = 0;  // the row above the band
  page.at(299, 999, 2) = 0;
  const Footer footer = capture(0, page, {});
  EXPECT_TRUE(footer.anchors.empty());
  EXPECT_EQ(footer.size, (RenderSize{300, 1000}));
  EXPECT_EQ(footer.top, 880);
  ASSERT_EQ(footer.image.format(), Image::Format::Grey);
  ASSERT_EQ(footer.image.width(), 300);
  ASSERT_EQ(footer.image.height(), 120);
  EXPECT_EQ(footer.image.at(7, 0), luma(Rgb{10, 200, 90}));
  EXPECT_EQ(footer.image.at(9, 0), 255);
  EXPECT_EQ(footer.image.at(299, 119), luma(Rgb{255, 255, 0}));

  EXPECT_EQ(capture(0, Image(10, 2339, Image::Format::Grey, 255), {}).top, 2058);
}

// ---------------------------------------------------------------- recover

// A rectangle of drawn ink in page pixels, right and bottom exclusive.
struct Blob {
  int x0, y0, x1, y1;
};

Blob shifted(const Blob& b, int dx, int dy) { return {b.x0 + dx, b.y0 + dy, b.x1 + dx, b.y1 + dy}; }

// A footer of a page of `size` whose white band shows the blobs in black.
Footer footer(int number, std::vector<FooterAnchor> anchors, const std::vector<Blob>& ink,
              RenderSize size = {1000, 1000}) {
  const int top = (88 * size.height) / 100;
  Image band(size.width, size.height - top, Image::Format::Grey, 255);
  for (const Blob& b : ink) {
    for (int y = std::max(b.y0, top); y < std::min(b.y1, size.height); ++y) {
      for (int x = std::max(b.x0, 0); x < std::min(b.x1, size.width); ++x) band.at(x, y - top) = 0;
    }
  }
  return Footer{number, size, top, std::move(band), std::move(anchors)};
}

// The standard footer: a label 20 pixels high and its number beside it.
const Box kL{100, 900, 160, 920};
const Box kV{190, 900, 210, 920};
const Blob kLabelInk{104, 904, 156, 916};
const Blob kValueInk{195, 902, 203, 918};
const FooterAnchor kRead{kL, kV};

// Two pages that read label and number, and a page that shows both shifted
// by (dx, dy) but read neither.
std::vector<Footer> form(int dx, int dy, std::vector<Blob> target_ink = {}) {
  if (target_ink.empty()) target_ink = {shifted(kLabelInk, dx, dy), shifted(kValueInk, dx, dy)};
  return {footer(0, {kRead}, {kLabelInk, kValueInk}), footer(1, {kRead}, {kLabelInk, kValueInk}),
          footer(2, {}, target_ink)};
}

// The one finding of page `page`, or none.
std::optional<Box> found_box(const FooterFindings& out, int page) {
  for (const auto& [number, of] : out) {
    if (number == page) return of.box;
  }
  return std::nullopt;
}

TEST(FooterRecover, UnreadNumberBecomesOneReviewFinding) {
  const FooterFindings out = recover(form(3, -2));
  ASSERT_EQ(out.size(), 1u);
  const auto& [page, of] = out.front();
  EXPECT_EQ(page, 2);
  const Box expected{198, 900, 206, 916};
  EXPECT_EQ(of.box, expected);
  EXPECT_TRUE(of.box_parts.empty());
  EXPECT_EQ(of.content_box_parts, std::vector<Box>{expected});
  EXPECT_TRUE(of.rendered_content_box_parts.empty());
  EXPECT_TRUE(of.person_span.empty());
  EXPECT_FALSE(of.person_span_local);
  const Finding& f = of.finding;
  EXPECT_EQ(f.type, FindingType::ALL_NUMBERS);
  EXPECT_EQ(f.text, "");
  EXPECT_EQ(f.page_number, 2);
  EXPECT_EQ(f.source, "all_numbers");
  EXPECT_EQ(f.association_context, "numeric_footer_uncertain");
  EXPECT_TRUE(f.all_numbers_covered);
  EXPECT_FALSE(f.bbox);
  EXPECT_EQ(f.confidence(), Confidence::REVIEW);
}

TEST(FooterRecover, WideLabelMatchesAtItsOwnOffset) {
  // A label 150 pixels wide of several strokes: its ink spans three words
  // of 64 columns, and only the true offset matches it fully.
  const Box label{100, 900, 250, 920};
  const Box value{280, 900, 300, 920};
  const std::vector<Blob> label_ink = {
      {103, 903, 120, 917}, {150, 905, 170, 915}, {200, 903, 240, 912}, {245, 910, 249, 918}};
  const Blob value_ink{285, 902, 293, 918};
  std::vector<Blob> read = label_ink;
  read.push_back(value_ink);
  for (const auto& [dx, dy] : {std::pair{-7, 5}, {13, -4}, {0, 0}, {-20, 20}}) {
    SCOPED_TRACE(std::to_string(dx) + ", " + std::to_string(dy));
    std::vector<Blob> target;
    for (const Blob& b : read) target.push_back(shifted(b, dx, dy));
    const std::vector<Footer> pages = {footer(0, {{label, value}}, read),
                                       footer(1, {{label, value}}, read), footer(2, {}, target)};
    EXPECT_EQ(found_box(recover(pages), 2), (Box{285.0 + dx, 902.0 + dy, 293.0 + dx, 918.0 + dy}));
  }
}

TEST(FooterRecover, NeedsTwoReadLabelsAndATemplate) {
  EXPECT_TRUE(recover(std::vector<Footer>{}).empty());
  EXPECT_TRUE(recover(std::vector{footer(0, {kRead}, {kLabelInk, kValueInk})}).empty());
  // Only the template read a label at that place.
  std::vector<Footer> lone = form(0, 0);
  lone[1].anchors = {{Box{600, 900, 660, 920}, Box{690, 900, 710, 920}}};
  EXPECT_TRUE(recover(lone).empty());
  // A label read inside its number word is no template but vouches as a peer;
  // the page whose label was read near the template's is never a target.
  std::vector<Footer> peer = form(0, 0);
  peer[1].anchors = {{Box{102, 903, 162, 923}, std::nullopt}};
  const FooterFindings out = recover(peer);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].first, 2);
  // No template at all: both read labels hold their digits.
  peer[0].anchors = {{kL, std::nullopt}};
  EXPECT_TRUE(recover(peer).empty());
  // A peer corner exactly 2h away still vouches; one pixel further does not.
  std::vector<Footer> far = form(0, 0);
  far[1].anchors = {{Box{140, 940, 200, 960}, std::nullopt}};
  EXPECT_EQ(recover(far).size(), 1u);
  far[1].anchors = {{Box{141, 900, 201, 920}, std::nullopt}};
  EXPECT_TRUE(recover(far).empty());
}

TEST(FooterRecover, PagesOfOneSizeWithinOnePercent) {
  const auto sized = [](RenderSize s) { return footer(0, {}, {}, s); };
  struct Case {
    RenderSize other;
    bool compatible;
  };
  for (const Case& c : {Case{{1000, 1000}, true}, Case{{990, 1000}, true}, Case{{1010, 1000}, true},
                        Case{{989, 1000}, false}, Case{{1000, 990}, true}, Case{{1000, 989}, false},
                        Case{{1000, 1011}, false}}) {
    SCOPED_TRACE(std::to_string(c.other.width) + " x " + std::to_string(c.other.height));
    EXPECT_EQ(compatible(sized({1000, 1000}), sized(c.other)), c.compatible);
    EXPECT_EQ(compatible(sized(c.other), sized({1000, 1000})), c.compatible);
    // An incompatible page is neither searched nor a peer.
    std::vector<Footer> pages = form(0, 0);
    pages[2] = footer(2, {}, {kLabelInk, kValueInk}, c.other);
    EXPECT_EQ(recover(pages).size(), c.compatible ? 1u : 0u);
  }
}

TEST(FooterRecover, LabelHeightAndInkGates) {
  // Label heights against a page 1000 pixels high: 25 is exactly 2.5%.
  for (const auto& [h, used] : {std::pair{0, false}, {20, true}, {25, true}, {26, false}}) {
    SCOPED_TRACE("h " + std::to_string(h));
    const Box label{100, 900, 160, 900.0 + h};
    const Blob ink{100, 900, 160, 900 + std::max(h, 1)};
    const Blob value{190, 900, 200, 926};
    const FooterAnchor read{label, Box{190, 900, 200, 926}};
    const std::vector<Footer> pages = {footer(0, {read}, {ink, value}),
                                       footer(1, {read}, {ink, value}),
                                       footer(2, {}, {ink, value})};
    EXPECT_EQ(recover(pages).size(), used ? 1u : 0u);
  }
  // Label patches of 9 and 10 ink pixels.
  for (const int ink : {9, 10}) {
    SCOPED_TRACE("ink " + std::to_string(ink));
    const std::vector<Blob> label_ink = {{104, 904, 104 + ink, 905}};
    std::vector<Footer> pages = form(0, 0);
    for (Footer& f : pages) f = footer(f.number, f.anchors, {label_ink[0], kValueInk});
    EXPECT_EQ(recover(pages).size(), ink == 10 ? 1u : 0u);
  }
}

// A template label 10 pixels square whose top five rows are ink (50 pixels),
// and a target that shows 36 of them and 14 more in the bottom rows of the
// same square: 2 x 36 / (50 + 50) = 0.72 at offset 0, less everywhere else.
std::vector<Footer> threshold_form(bool one_less) {
  const Box label{100, 900, 110, 910};
  const Box value{130, 900, 140, 910};
  const FooterAnchor read{label, value};
  const Blob value_ink{132, 902, 136, 908};
  std::vector<Blob> target = {{100, 900, 110, 901},
                              {100, 901, 108, 903},
                              {100, 904, 110, 905},
                              {100, 909, 110, 910},
                              {100, 908, 102, 909},
                              {108, 908, 110, 909},
                              value_ink};
  if (one_less) target[0] = {100, 900, 109, 901};  // 35 of 49: 0.707
  return {footer(0, {read}, {{100, 900, 110, 905}, value_ink}),
          footer(1, {read}, {{100, 900, 110, 905}, value_ink}), footer(2, {}, target)};
}

TEST(FooterRecover, ScoreOfExactlyThresholdPasses) {
  EXPECT_EQ(found_box(recover(threshold_form(false)), 2), (Box{132, 902, 136, 908}));
  EXPECT_TRUE(recover(threshold_form(true)).empty());
}

TEST(FooterRecover, TiesGoToTheSmallestDyThenDx) {
  // Two full copies of the label ink in the target, each with its own number
  // ink; the box tells which offset won. The label ink is narrow, so the two
  // copies never fall in one sample.
  const Box label{100, 900, 120, 920};
  const Box value{150, 900, 160, 920};
  const Blob label_ink{103, 903, 110, 917};
  const Blob value_ink{153, 904, 157, 916};
  const FooterAnchor read{label, value};
  const auto pages = [&](int dx1, int dy1, int dx2, int dy2) {
    return std::vector<Footer>{
        footer(0, {read}, {label_ink, value_ink}), footer(1, {read}, {label_ink, value_ink}),
        footer(2, {},
               {shifted(label_ink, dx1, dy1), shifted(value_ink, dx1, dy1),
                shifted(label_ink, dx2, dy2), shifted(value_ink, dx2, dy2)})};
  };
  // Equal dy: the smaller dx wins.
  EXPECT_EQ(found_box(recover(pages(9, 2, -9, 2)), 2), (Box{144, 906, 148, 918}));
  // The smaller dy wins over a smaller dx.
  EXPECT_EQ(found_box(recover(pages(-9, 3, 9, -3)), 2), (Box{162, 901, 166, 913}));
}

TEST(FooterRecover, SamplesOverTheBandEdgeCountAsInk) {
  // The label stands on the page's last rows; the target shows its ink three
  // rows lower, cut by the page edge. The sample there reaches past the
  // band, and those rows count as ink: no match. One page taller, the same
  // ink lies inside and matches.
  const Box value{150, 980, 170, 1000};
  const Blob value_ink{152, 982, 160, 998};
  for (const auto& [height, matches] : {std::pair{1000, false}, {1003, true}}) {
    SCOPED_TRACE("page height " + std::to_string(height));
    const Box label{100, 980, 120, 1000};
    const FooterAnchor read{label, value};
    const Blob label_ink{100, 980, 110, 984};  // 40 pixels
    const RenderSize size{1000, height};
    const std::vector<Footer> pages = {
        footer(0, {read}, {label_ink, value_ink}, size),
        footer(1, {read}, {label_ink, value_ink}, size),
        footer(2, {}, {shifted(label_ink, 0, 3), shifted(value_ink, 0, 3)}, size)};
    EXPECT_EQ(recover(pages).size(), matches ? 1u : 0u);
  }
}

TEST(FooterRecover, ValueWindowInk) {
  struct Case {
    std::string name;
    std::vector<Blob> value_ink;  // on the target
    std::optional<Box> box;
  };
  const std::vector<Case> cases = {
      {"ink half a label high", {{195, 905, 199, 915}}, Box{195, 905, 199, 915}},
      {"ink lower than half a label", {{195, 905, 199, 914}}, std::nullopt},
      {"no ink", {}, std::nullopt},
      {"ink in the grown margin",
       {{188, 898, 189, 899}, {211, 921, 212, 922}},
       Box{188, 898, 212, 922}},
      {"ink beyond the margin", {{187, 905, 188, 915}}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Blob> ink = c.value_ink;
    ink.push_back(kLabelInk);
    const FooterFindings out = recover(form(0, 0, ink));
    EXPECT_EQ(found_box(out, 2), c.box);
  }
}

TEST(FooterRecover, WindowClampedToEachEdgeOfTheBand) {
  // The label in the band's middle, the number box at one edge: the window
  // stops at the edge, so nothing outside the page is read as ink.
  struct Case {
    std::string name;
    Box value;
    Blob ink;
    Box box;
  };
  const std::vector<Case> cases = {
      {"left", {0, 900, 10, 920}, {0, 902, 4, 918}, {0, 902, 4, 918}},
      {"top", {300, 880, 320, 900}, {302, 880, 306, 896}, {302, 880, 306, 896}},
      {"right", {985, 900, 1000, 920}, {990, 902, 1000, 918}, {990, 902, 1000, 918}},
      {"bottom", {300, 980, 320, 1000}, {302, 984, 306, 1000}, {302, 984, 306, 1000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FooterAnchor read{kL, c.value};
    const std::vector<Footer> pages = {footer(0, {read}, {kLabelInk, c.ink}),
                                       footer(1, {read}, {kLabelInk, c.ink}),
                                       footer(2, {}, {kLabelInk, c.ink})};
    EXPECT_EQ(found_box(recover(pages), 2), c.box);
  }
}

TEST(FooterRecover, InvertedWindowSkipsTheTarget) {
  // The borrowed number box lies above the band, or past the page's right
  // edge: the clamped window is inverted and the page is passed over. The
  // second template still finds the page after it.
  for (const Box value : {Box{300, 850, 320, 870}, Box{1005, 900, 1015, 920}}) {
    SCOPED_TRACE(value.x0);
    const FooterAnchor odd{kL, value};
    std::vector<Footer> pages = {footer(0, {odd}, {kLabelInk}), footer(1, {kRead}, {kLabelInk}),
                                 footer(2, {}, {kLabelInk, kValueInk})};
    FooterFindings out;
    ASSERT_NO_THROW(out = recover(pages));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].first, 2);
    EXPECT_EQ(out[0].second.box, (Box{195, 902, 203, 918}));
    pages[1].anchors = {odd};
    EXPECT_TRUE(recover(pages).empty());
  }
}

TEST(FooterRecover, FirstTemplateToFindAPageWins) {
  // Two templates at one place with different number boxes; the target is
  // found by the first and not searched again.
  const Blob left_ink{195, 902, 203, 918};
  const Blob right_ink{235, 902, 243, 918};
  const std::vector<Blob> ink = {kLabelInk, left_ink, right_ink};
  const FooterAnchor second{kL, Box{230, 900, 250, 920}};
  const std::vector<Footer> pages = {footer(0, {kRead}, ink), footer(1, {second}, ink),
                                     footer(2, {}, ink), footer(3, {}, ink)};
  const FooterFindings out = recover(pages);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].first, 2);
  EXPECT_EQ(out[1].first, 3);
  EXPECT_EQ(out[0].second.box, (Box{195, 902, 203, 918}));
  EXPECT_EQ(out[1].second.box, (Box{195, 902, 203, 918}));
  // With the templates in the other order the other box wins.
  const std::vector<Footer> swapped = {footer(0, {second}, ink), footer(1, {kRead}, ink),
                                       footer(2, {}, ink)};
  EXPECT_EQ(found_box(recover(swapped), 2), (Box{235, 902, 243, 918}));
}

TEST(FooterRecover, PageReadElsewhereInItsBandIsStillATarget) {
  std::vector<Footer> pages = form(0, 0);
  pages[2].anchors = {{Box{600, 900, 660, 920}, Box{690, 900, 710, 920}}};
  const FooterFindings out = recover(pages);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].first, 2);
}

}  // namespace
}  // namespace quorvel
