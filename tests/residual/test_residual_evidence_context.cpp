// The context-replay tests on generated source pages (label evidence from the
// text layer, pixel evidence of unchanged output), the predicted-paint region
// match and the physical grouping of residual alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "detectors/native_structured_fields.h"
#include "lexicons/typed_privacy_fields.h"
#include "pdf/pdf_engine.h"
#include "residual/residual_evidence.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;

// Fills in what context_replay_input asks for, so a test that wants a rejected hit changes one
// field of the result. The page is 0 because the label pages written below have a single page.
ResidualFinding replay_hit(std::vector<BBox> parts, std::string text = "Επωνυμία:") {
  ResidualFinding hit;
  hit.page_number = 0;
  hit.text = std::move(text);
  hit.label = std::string(KNOWN_FINDING_LABEL);
  hit.bbox_parts = std::move(parts);
  hit.extraction = Extraction::OCR;
  hit.known_only = true;
  return hit;
}

// ------------------------------------------------------------ eligibility

TEST(ContextReplayInput, OnlyAnOcrReplayOfAConfirmedValueWithTextAndBoxes) {
  // Each variant copies this hit and breaks one condition, so a wrong answer points at that
  // condition. The variants are named locals because Case keeps references to them, and they have
  // to live as long as the loop.
  const ResidualFinding eligible = replay_hit({BBox{10, 10, 50, 20}});
  ResidualFinding detector = eligible;
  detector.known_only = false;
  ResidualFinding native = eligible;
  native.extraction = Extraction::NATIVE;
  ResidualFinding unset = eligible;
  // Not set is tried apart from NATIVE: a check that merely ruled out NATIVE would let this one
  // through.
  unset.extraction = Extraction::NONE;
  ResidualFinding empty_text = eligible;
  empty_text.text.clear();
  ResidualFinding no_boxes = eligible;
  no_boxes.bbox_parts.clear();
  struct Case {
    const char* name;
    const ResidualFinding& hit;
    bool eligible;
  };
  for (const Case& c : {Case{"eligible", eligible, true}, Case{"found by a detector", detector, false},
                        Case{"read from the text layer", native, false},
                        Case{"extraction not set", unset, false},
                        Case{"empty text", empty_text, false},
                        Case{"no boxes", no_boxes, false}}) {
    EXPECT_EQ(context_replay_input(c.hit), c.eligible) << c.name;
  }
}

// ------------------------------------------------------------ label evidence

// One source page of text lines, with whatever else it draws.
struct LabelPage {
  // x and y are the PDF text position in points, with y counted up from the page bottom, so the
  // row at 686 stands below the row at 700. The token boxes used for the hits count y downwards.
  struct Line {
    double x;
    double y;
    std::string text;
  };
  std::vector<Line> lines;
  int rotate = 0;
  // Builds extra content and resources on the document before the page.
  std::function<void(FixtureDoc&, PageSpec&)> extra;
};

// The text lines are written first and `extra` appends to them, so what it draws comes after the
// label in the content. It has to run before add_page and save, which take the page and the
// document as they stand.
fs::path write_label_page(const fs::path& path, const LabelPage& layout) {
  FixtureDoc doc;
  PageSpec page;
  page.rotate = layout.rotate;
  for (const LabelPage::Line& line : layout.lines) page.content += doc.text(line.x, line.y, 12, line.text);
  // An empty std::function tests false here; calling it would throw.
  if (layout.extra) layout.extra(doc, page);
  doc.add_page(page);
  doc.save(path);
  return path;
}

// The union of the boxes of the page's tokens `first` to `last` (in token
// order), grown by `grow` points.
BBox token_span(const std::vector<FieldToken>& tokens, std::size_t first, std::size_t last,
                double grow = 0.5) {
  // The start box is inside out, so the first token's edges replace all four values and later
  // tokens can only widen it. `last` is included. at() and value() throw on an index past the end
  // or a token without a box.
  BBox out{1e9, 1e9, -1e9, -1e9};
  for (std::size_t i = first; i <= last; ++i) {
    const TokenBox& b = tokens.at(i).box.value();
    out = {std::min(out.x0, b[0]), std::min(out.y0, b[1]), std::max(out.x1, b[2]),
           std::max(out.y1, b[3])};
  }
  // The growth makes the hit hold the glyph boxes with some room: a token from 72 to 130 gives
  // 71.5 to 130.5. It has to stay smaller than the gap to the next token, or the hit would touch
  // the value as in the sliver case.
  return {out.x0 - grow, out.y0 - grow, out.x1 + grow, out.y1 + grow};
}

// Reads page 0 with the same row options as the label evidence needs: glyph geometry is on because
// token_span takes the box of each token it covers.
std::vector<FieldToken> tokens_of(const fs::path& pdf) {
  RowOptions options;
  options.glyph_geometry = true;
  return field_tokens(visual_rows(pdf::Document::open(pdf).load_page(0).text_page(), options));
}

// gtest builds a new fixture object for each test, so file names such as label0.pdf need to differ
// only within one test.
class ContextLabel : public ::testing::Test {
 protected:
  fixtures::TempDir dir_;
};

TEST_F(ContextLabel, ExactlyOneCompleteTerminatedLabelOnOneRow) {
  // The negative cases below mean something only while the lexicon knows this label; without it
  // they would pass for want of a label, whatever the terminator or the box.
  ASSERT_TRUE(typed_privacy_fields::kind(U"Επωνυμία:").has_value());
  struct Case {
    const char* name;
    std::vector<LabelPage::Line> lines;
    // Tokens under the hit; with `sliver` its right edge goes 0.3 points
    // into the next token.
    std::size_t first;
    // Included in the span: 0 and 1 mean two tokens, not one.
    std::size_t last;
    bool sliver;
    bool expected;
  };
  // A mark written against the word belongs to its token, so «Επωνυμία:» is token 0 and ΑΛΦΑ token
  // 1. A mark after a space is a token of its own, so the equals sign and the dash need the span 0
  // to 1 to be under the hit.
  const Case cases[] = {
      {"the label alone", {{72, 700, "Επωνυμία: ΑΛΦΑ ΕΠΕ"}}, 0, 0, false, true},
      {"grown over a sliver of the value", {{72, 700, "Επωνυμία: ΑΛΦΑ ΕΠΕ"}}, 0, 0, true, false},
      {"label and value", {{72, 700, "Επωνυμία: ΑΛΦΑ ΕΠΕ"}}, 0, 1, false, false},
      {"two rows", {{72, 700, "Επωνυμία"}, {72, 686, ":"}}, 0, 1, false, false},
      {"an equals sign", {{72, 700, "Επωνυμία = ΑΛΦΑ"}}, 0, 1, false, true},
      {"a fullwidth colon", {{72, 700, "Επωνυμία： ΑΛΦΑ"}}, 0, 0, false, true},
      {"a full stop", {{72, 700, "Επωνυμία. ΑΛΦΑ"}}, 0, 0, false, false},
      {"a dash", {{72, 700, "Επωνυμία - ΑΛΦΑ"}}, 0, 1, false, false},
      {"a terminated value, no label", {{72, 700, "ΑΛΦΑ: ΕΠΕ"}}, 0, 0, false, false},
  };
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = write_label_page(dir_ / ("label" + std::to_string(k++) + ".pdf"),
                                          {c.lines, 0, {}});
    const std::vector<FieldToken> tokens = tokens_of(pdf);
    // Checked first because token_span would throw on a missing token, and the failure would not
    // name the cause.
    ASSERT_GT(tokens.size(), c.last);
    BBox box = token_span(tokens, c.first, c.last);
    // Replaces the grown right edge alone; the other three keep their 0.5 points. The hit then
    // crosses the gap and enters the value's box by 0.3 points, which is enough to lose the
    // evidence.
    if (c.sliver) box.x1 = tokens.at(c.last + 1).box.value()[0] + 0.3;
    const pdf::Page page = pdf::Document::open(pdf).load_page(0);
    EXPECT_EQ(positive_context_label(page, replay_hit({box})), c.expected);
    // The same page read once gives the same answer.
    EXPECT_EQ(positive_context_label(ContextLabelPage::read(page), replay_hit({box})), c.expected);
  }
}

TEST_F(ContextLabel, NoEvidenceFromPagesThatDrawImagesOrAreTurned) {
  const std::vector<LabelPage::Line> lines = {{72, 700, "Επωνυμία: ΑΛΦΑ ΕΠΕ"}};
  // The returned lambda holds `depth` by value, since it runs later in write_label_page, after
  // this call has returned. Depth 0 puts the image straight on the page, 2 puts it inside nested
  // forms.
  const auto image_at = [](int depth) {
    return [depth](FixtureDoc& doc, PageSpec& page) {
      const fixtures::PlacedImage placed =
          fixtures::place_image(doc, fixtures::add_flat_image(doc, 4, 4, 90), {400, 60, 440, 90}, depth);
      // The image starts at x 400, away from the start of the line where the label stands: its
      // presence on the page is what removes the evidence, not an overlap with the label.
      page.content += placed.content;
      page.extra_resources = "/XObject << " + placed.xobjects + " >>";
    };
  };
  struct Case {
    const char* name;
    LabelPage layout;
    // The image is one that the render does not draw.
    bool hidden = false;
  };
  const Case cases[] = {
      {"a logo", {lines, 0, image_at(0)}},
      {"an image inside a form", {lines, 0, image_at(2)}},
      {"an inline image",
       {lines, 0,
        [](FixtureDoc&, PageSpec& page) {
          // Two pixels of 8-bit grey in one row take exactly two bytes, 0x40 and 0x80. The space
          // before EI also ends the second hex escape; a letter E directly after it would be read
          // as another hex digit.
          page.content += "q 20 0 0 10 400 100 cm BI /W 2 /H 1 /CS /G /BPC 8 ID \x40\x80 EI Q\n";
        }}},
      {"an image in hidden optional content",
       {lines, 0,
        [](FixtureDoc& doc, PageSpec& page) {
          const int image = fixtures::add_flat_image(doc, 4, 4, 90);
          const int layer = doc.raw().add("<< /Type /OCG /Name (Hidden) >>");
          // Listing the layer under /OFF in the default configuration hides it. The entry goes to
          // the catalog, so it must be added before the document is saved.
          doc.catalog_extra += "/OCProperties << /OCGs [" + std::to_string(layer) +
                               " 0 R] /D << /OFF [" + std::to_string(layer) + " 0 R] >> >> ";
          // /L0 and /Im0 are looked up in the page resources set below: the first ties the marked
          // content to the hidden layer, the second is the image. The names must agree in both
          // strings.
          page.content += "/OC /L0 BDC q 40 0 0 30 400 60 cm /Im0 Do Q EMC\n";
          page.extra_resources = "/XObject << /Im0 " + std::to_string(image) +
                                 " 0 R >> /Properties << /L0 " + std::to_string(layer) + " 0 R >>";
        }},
       true},
      {"/Rotate 90", {lines, 90, {}}, false},
  };
  // The page without any of these gives the evidence.
  const fs::path plain = write_label_page(dir_ / "plain.pdf", {lines, 0, {}});
  // The control: the same line gives evidence on a bare page, so each refusal below comes from
  // what the case adds.
  ASSERT_TRUE(positive_context_label(pdf::Document::open(plain).load_page(0),
                                     replay_hit({token_span(tokens_of(plain), 0, 0)})));
  int k = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = write_label_page(dir_ / ("page" + std::to_string(k++) + ".pdf"), c.layout);
    const pdf::Page page = pdf::Document::open(pdf).load_page(0);
    // The label's own box on this page (on the turned page too, where the
    // tokens are right in device space).
    const std::vector<FieldToken> tokens = tokens_of(pdf);
    ASSERT_FALSE(tokens.empty());
    const BBox box = token_span(tokens, 0, 0);
    EXPECT_FALSE(positive_context_label(page, replay_hit({box})));
    // The hidden image is missing from images() and still costs the page its evidence, so a check
    // built on images() alone would accept that page. The turned page has no image at all and is
    // refused for its rotation.
    EXPECT_EQ(page.images().empty(), c.hidden || c.layout.rotate != 0);
  }
}

// A glyph without a box: every glyph that the engine places gets one, so the
// page's tokens are given here.
TEST_F(ContextLabel, ATokenWithoutABoxAnywhereGivesNoEvidence) {
  const fs::path pdf = write_label_page(dir_ / "label.pdf", {{{72, 700, "Επωνυμία: ΑΛΦΑ ΕΠΕ"}}, 0, {}});
  std::vector<FieldToken> tokens = tokens_of(pdf);
  const ResidualFinding hit = replay_hit({token_span(tokens, 0, 0)});
  EXPECT_TRUE(positive_context_label(ContextLabelPage::from_tokens(tokens), hit));
  // The added token is neither the label nor part of the hit's span. It still withdraws the
  // evidence, because without a box nothing shows that it lies outside the hit.
  tokens.emplace_back(U"ΑΦΜ", std::nullopt, RowKey(7));
  EXPECT_FALSE(positive_context_label(ContextLabelPage::from_tokens(tokens), hit));
}

TEST(PageImageObjects, EveryImageOfTheContentsCountsAndTextAloneDoesNot) {
  fixtures::TempDir dir;
  const fs::path text_only = fixtures::greek_native_pdf(dir / "text.pdf");
  EXPECT_FALSE(pdf::Document::open(text_only).load_page(0).has_image_objects());
  const fs::path scan = fixtures::scanned_pdf(dir / "scan.pdf");
  EXPECT_TRUE(pdf::Document::open(scan).load_page(0).has_image_objects());
  fixtures::StampImagePage deep;
  // Fifteen forms lie around the image, so a search that stops at a shallow nesting depth would
  // report a page without images.
  deep.form_depth = 15;
  EXPECT_TRUE(pdf::Document::open(fixtures::stamp_image_pdf(dir / "deep.pdf", deep))
                  .load_page(0)
                  .has_image_objects());
}

// ------------------------------------------------------------ unchanged reading

// A grey raster of paper with a dark bar at columns 20-29, rows 10-14.
Image paper_with_ink() {
  Image image(60, 30, Image::Format::Grey, 255);
  for (int y = 10; y < 15; ++y) {
    for (int x = 20; x < 30; ++x) image.at(x, y) = 30;
  }
  return image;
}

TEST(UnchangedContextReading, TheOutputMustShowTheUnpaintedPageWithInk) {
  // At 72 DPI a point is a pixel.
  const double dpi = 72;
  const Image expected = paper_with_ink();
  Image two_off = expected;
  // The bar is 30, so this is two levels off, in the middle of the ink.
  two_off.at(25, 12) = 32;
  Image one_off_flat = expected;
  // 31 against 30 is a single level, but the pixel and its neighbours are all 30 in the
  // prediction. On such a flat spot even one level counts as a change.
  one_off_flat.at(25, 12) = 31;
  Image moved(60, 30, Image::Format::Grey);
  for (int y = 0; y < 30; ++y) {
    // Reading three columns to the right shifts the bar left, from columns 20-29 to 17-26. It
    // stays inside the crop from 15 to 35, so the amount of ink is the same and only its place
    // differs.
    for (int x = 0; x < 60; ++x) moved.at(x, y) = static_cast<std::uint8_t>(expected.at((x + 3) % 60, y));
  }
  Image faint = expected;
  for (int y = 10; y < 15; ++y) {
    // This image serves as both output and prediction, so nothing differs. It fails for lack of
    // ink alone: 219 counts as ink in these cases, 220 and lighter does not, and the bar is now
    // 225.
    for (int x = 20; x < 30; ++x) faint.at(x, y) = 225;
  }
  // A lone ink pixel one level below paper: within a level of an output
  // without it, but its ink has no counterpart there.
  Image lone_dot(60, 30, Image::Format::Grey, 220);
  // The dot breaks the flatness around itself, so the stricter rule for flat spots does not catch
  // the difference of 219 against 220. The search for matching ink has to.
  lone_dot.at(25, 12) = 219;
  const Image plain_220(60, 30, Image::Format::Grey, 220);
  // And the other way: an ink pixel in the output, one level below a
  // prediction that is nowhere flat there and holds no ink near it.
  Image checkered = expected;
  for (int y = 0; y < 30; ++y) {
    // The values alternate between 220 and 221, so no neighbourhood inside this part is flat and
    // none of it is ink. The bar at columns 20-29 is kept, which gives the crop the ink it needs.
    for (int x = 31; x < 60; ++x) checkered.at(x, y) = static_cast<std::uint8_t>(220 + (x + y) % 2);
  }
  Image extra_dot = checkered;
  // The prediction has 220 here, since 33 + 17 is even, so the dot is one level off. The nearest
  // predicted ink is the bar's corner at column 29, row 14, four columns and three rows away.
  extra_dot.at(33, 17) = 219;
  Image one_off = checkered;
  // From 220 to 221, at column 40: inside `wide`, which runs to 45, but outside `on_ink`, which
  // ends at 35. The case must use `wide` or it would compare nothing that changed.
  one_off.at(40, 12) = 221;
  const ResidualFinding wide = replay_hit({BBox{15, 5, 45, 20}});
  const ResidualFinding on_ink = replay_hit({BBox{15, 5, 35, 20}});
  const ResidualFinding on_paper = replay_hit({BBox{40, 5, 55, 20}});
  const ResidualFinding two_parts = replay_hit({BBox{40, 5, 55, 20}, BBox{15, 5, 35, 20}});
  // The raster is 60 pixels wide, so a right edge of 61 leaves it by one. The hit is refused
  // although the rest of its box shows unchanged ink.
  const ResidualFinding past_edge = replay_hit({BBox{15, 5, 61, 20}});
  ResidualFinding detector = on_ink;
  detector.known_only = false;
  struct Case {
    const char* name;
    const ResidualFinding& hit;
    const Image& output;
    // A pointer, unlike the output, because a missing prediction is a case of its own and must
    // give false.
    const Image* expected;
    bool unchanged;
  };
  const Case cases[] = {
      {"an unchanged crop with ink", on_ink, expected, &expected, true},
      {"one level off where the prediction is textured", wide, one_off, &checkered, true},
      {"one level off where it is flat", on_ink, one_off_flat, &expected, false},
      {"two levels off at one pixel", on_ink, two_off, &expected, false},
      {"ink moved", on_ink, moved, &expected, false},
      {"ink without a counterpart", on_ink, plain_220, &lone_dot, false},
      {"ink the prediction lacks", on_ink, extra_dot, &checkered, false},
      {"the checkered prediction itself", on_ink, checkered, &checkered, true},
      {"no ink in the prediction", on_paper, expected, &expected, false},
      {"ink under one of two parts", two_parts, expected, &expected, true},
      {"a part past the page", past_edge, expected, &expected, false},
      {"no prediction", on_ink, expected, nullptr, false},
      {"not a replay input", detector, expected, &expected, false},
      {"every pixel lighter than 220", on_ink, faint, &faint, false},
  };
  for (const Case& c : cases) {
    // `source` is not read: a raster of another shape changes nothing.
    EXPECT_EQ(unchanged_context_reading(c.hit, Image(1, 1, Image::Format::Grey), c.output, dpi,
                                        c.expected),
              c.unchanged)
        << c.name;
  }
}

// ------------------------------------------------------------ region match

TEST(RegionMatches, TheOutputShowsExactlyThePrediction) {
  const double dpi = 72;
  const Image expected = paper_with_ink();
  Image two_off = expected;
  // Column 45 lies in the second part, 40 to 55, on plain paper. Comparing only the first part, or
  // only the ink, would miss it.
  two_off.at(45, 12) = 253;
  Image faint_glyph = expected;
  faint_glyph.at(45, 12) = 254;  // one level above a flat fill of 255
  // A crop with no flat neighbourhood: a fine checkerboard.
  Image checker(60, 30, Image::Format::Grey);
  for (int y = 0; y < 30; ++y) {
    // Direct neighbours differ by 10 levels, so the one-level tolerance holds everywhere in this
    // image.
    for (int x = 0; x < 60; ++x) checker.at(x, y) = static_cast<std::uint8_t>((x + y) % 2 == 0 ? 100 : 110);
  }
  Image checker_near = checker;
  for (int y = 0; y < 30; ++y) {
    // 7 is odd, so the added term is 1 exactly where x + y is odd: the cells of 110 become 111 and
    // those of 100 stay. Half the pixels are one level off and none is two.
    for (int x = 0; x < 60; ++x) checker_near.at(x, y) = static_cast<std::uint8_t>(checker.at(x, y) + ((x * 7 + y) % 2));
  }
  // No text, label or known_only is set: unlike the unchanged reading, this match does not ask for
  // a replay of a confirmed value.
  ResidualFinding ocr;
  ocr.extraction = Extraction::OCR;
  ocr.bbox_parts = {BBox{15, 5, 35, 20}, BBox{40, 5, 55, 20}};
  ResidualFinding native = ocr;
  native.extraction = Extraction::NATIVE;
  ResidualFinding no_parts = ocr;
  no_parts.bbox_parts.clear();
  ResidualFinding past_edge = ocr;
  // The two good parts stay in front of the bad one, so a single part beyond the 60 pixel width
  // has to reject the whole hit.
  past_edge.bbox_parts.push_back(BBox{50, 5, 61, 20});
  struct Case {
    const char* name;
    const ResidualFinding& hit;
    const Image& output;
    const Image& expected;
    bool matches;
  };
  const Case cases[] = {
      {"the prediction itself", ocr, expected, expected, true},
      {"a text-layer hit", native, expected, expected, false},
      {"no parts", no_parts, expected, expected, false},
      {"a part past the page", past_edge, expected, expected, false},
      {"two levels off in the second part", ocr, two_off, expected, false},
      {"a faint glyph on a flat fill", ocr, faint_glyph, expected, false},
      {"within a level where nothing is flat", ocr, checker_near, checker, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(region_matches(c.hit, c.output, c.expected, dpi), c.matches) << c.name;
  }
}

// ------------------------------------------------------------ physical groups

ResidualFinding fragment(int page, std::vector<BBox> parts) {
  // The text is the same for each fragment, so the groups cannot come from what was read, only
  // from page and boxes.
  ResidualFinding hit;
  hit.page_number = page;
  hit.text = "x";
  hit.extraction = Extraction::OCR;
  hit.bbox_parts = std::move(parts);
  return hit;
}

// Sets the parts and leaves the single box unset, the reverse of `boxed_only` below, so both ways
// of placing an occurrence are covered.
Finding occurrence(int page, std::vector<BBox> parts, FindingType type = FindingType::AFM) {
  Finding f(type, "123456789", page, "regex");
  f.bbox_parts = std::move(parts);
  return f;
}

TEST(PhysicalResidualGroups, GroupsByTheUniqueOwnerElseByGeometry) {
  const BBox a{100, 100, 160, 112};
  const BBox b{300, 100, 360, 112};
  Finding boxed_only(FindingType::IBAN, "GR16", 0, "regex");
  boxed_only.bbox = BBox{300, 200, 360, 212};
  // The occurrence from 310 to 370 overlaps B from 310 to 360. A hit in that stretch has two
  // candidate owners with different parts, hence none; a hit between 300 and 310 belongs to B
  // alone. The last occurrence has no place and can own nothing.
  const std::vector<Finding> selected = {
      occurrence(0, {a}),
      occurrence(0, {b}),
      occurrence(0, {b}, FindingType::NAME),  // the same parts: one owner
      occurrence(0, {BBox{310, 100, 370, 112}}),
      boxed_only,
      occurrence(1, {a}),
      occurrence(0, {}),
  };
  struct Case {
    const char* name;
    std::vector<ResidualFinding> hits;
    // Positions in `hits`. The groups hold these same numbers, not positions within this list.
    std::vector<int> indices;
    std::vector<std::vector<int>> groups;
  };
  // Without a unique owner, hits join only when their sets of boxes are equal: 320-340 and 325-345
  // overlap and stay apart, while a box given twice equals the same box given once, and the order
  // of the boxes does not matter. Page 2 has no occurrence, so its two hits join this way.
  const Case cases[] = {
      {"no index", {fragment(0, {a})}, {}, {}},
      {"three fragments of one owner",
       {fragment(0, {BBox{100, 100, 120, 112}}), fragment(0, {BBox{120, 100, 140, 112}}),
        fragment(0, {BBox{140, 100, 160, 112}})},
       {0, 1, 2},
       {{0, 1, 2}}},
      {"two owners with identical parts count as one, beside a fragment of A",
       {fragment(0, {BBox{300, 100, 305, 112}}), fragment(0, {BBox{100, 100, 110, 112}}),
        fragment(0, {BBox{302, 101, 306, 111}})},
       {0, 1, 2},
       {{0, 2}, {1}}},
      {"under two occurrences with different parts: by geometry",
       {fragment(0, {BBox{320, 100, 340, 112}}), fragment(0, {BBox{325, 100, 345, 112}}),
        fragment(0, {BBox{320, 100, 340, 112}, BBox{320, 100, 340, 112}})},
       {0, 1, 2},
       {{0, 2}, {1}}},
      {"edge contact owns nothing",
       {fragment(0, {BBox{160, 100, 170, 112}}), fragment(0, {BBox{160, 100, 170, 112}})},
       {0, 1},
       {{0, 1}}},
      {"a box over A and a box over B: no owner",
       {fragment(0, {BBox{100, 100, 110, 112}, BBox{300, 100, 305, 112}}),
        fragment(0, {BBox{300, 100, 305, 112}, BBox{100, 100, 110, 112}}),
        fragment(0, {BBox{100, 100, 110, 112}})},
       {0, 1, 2},
       {{0, 1}, {2}}},
      {"a hit without parts stays alone",
       {fragment(0, {}), fragment(0, {}), fragment(0, {BBox{100, 100, 110, 112}})},
       {0, 1, 2},
       {{0}, {1}, {2}}},
      {"the single box of an occurrence owns",
       {fragment(0, {BBox{300, 200, 310, 212}}), fragment(0, {BBox{340, 200, 350, 212}})},
       {0, 1},
       {{0, 1}}},
      {"identical boxes on different pages, an owner on each",
       {fragment(0, {BBox{100, 100, 110, 112}}), fragment(1, {BBox{100, 100, 110, 112}}),
        fragment(2, {BBox{100, 100, 110, 112}}), fragment(2, {BBox{100, 100, 110, 112}})},
       {0, 1, 2, 3},
       {{0}, {1}, {2, 3}}},
      {"only the given indices, in the given order",
       {fragment(0, {a}), fragment(0, {}), fragment(0, {a})},
       {2, 1, 0},
       {{2, 0}, {1}}},
  };
  for (const Case& c : cases) {
    // Compares order too: groups stand in the order of their first member and members in the order
    // of the given indices, so {2, 1, 0} gives {2, 0} before {1}.
    EXPECT_EQ(physical_residual_groups(c.hits, c.indices, selected), c.groups) << c.name;
  }
}

}  // namespace
}  // namespace quorvel
