// The reading frame of a page: which quarter turn reads its text left to
// right, and the exact maps between device and frame coordinates.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel::pdf {
namespace {

using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

TextChar drawn(double a, double b) {
  TextChar c;
  c.unicode = U'A';
  c.matrix = {a, b, -b, a, 0, 0};
  return c;
}

TEST(ReadingFrameVote, MajorityOfBaselineDirectionsWithTiesToTheIdentity) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> directions;
    int turns;
  };
  const Case cases[] = {
      {"no characters", {}, 0},
      {"upright", {{10, 0}, {10, 0}}, 0},
      {"top to bottom", {{0, 10}, {0, 10}, {10, 0}}, 1},
      {"upside down", {{-10, 0}}, 2},
      {"bottom to top", {{0, -12}, {0, -12}}, 3},
      {"a few turned labels among upright text", {{10, 0}, {10, 0}, {10, 0}, {0, -10}, {0, 10}}, 0},
      {"tie with the identity", {{10, 0}, {0, 10}}, 0},
      {"tie between two turns", {{0, 10}, {0, -10}}, 0},
      {"slanted text votes for the nearest quarter", {{3, 10}, {3, 10}}, 1},
  };
  for (const Case& c : cases) {
    std::vector<TextChar> chars;
    for (const auto& [a, b] : c.directions) chars.push_back(drawn(a, b));
    EXPECT_EQ(ReadingFrame::of_chars(chars, 612, 792).quarter_turns(), c.turns) << c.name;
  }
}

TEST(ReadingFrameVote, GeneratedAndValuelessCharactersDoNotVote) {
  std::vector<TextChar> chars = {drawn(10, 0)};
  TextChar generated = drawn(0, 10);
  generated.generated = true;
  TextChar no_value = drawn(0, 10);
  no_value.unicode = 0;
  chars.insert(chars.end(), {generated, generated, no_value, no_value});
  EXPECT_TRUE(ReadingFrame::of_chars(chars, 612, 792).is_identity());
}

TEST(ReadingFrameMaps, ExactInversesThatTurnTheBaselineLeftToRight) {
  const BBox boxes[] = {
      {0.1, 0.2, 611.9, 791.7}, {72.123456789, 700.000001, 80.5, 720.25}, {-3, -4, 5, 6}};
  for (int turns = 0; turns < 4; ++turns) {
    const ReadingFrame frame(turns, 612.3, 791.9);
    for (const BBox& box : boxes) {
      const BBox f = frame.to_frame(box);
      EXPECT_LT(f.x0, f.x1);
      EXPECT_LT(f.y0, f.y1);
      EXPECT_EQ(frame.to_device(f), box) << turns;
      EXPECT_EQ(frame.to_frame(frame.to_device(box)), box) << turns;
      const auto [x, y] = frame.to_frame(box.x0, box.y1);
      EXPECT_EQ(frame.to_device(x, y), std::make_pair(box.x0, box.y1)) << turns;
    }
    // A glyph whose baseline runs the way this frame reads it.
    const double dirs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const Matrix glyph{12 * dirs[turns][0],
                       12 * dirs[turns][1],
                       12 * dirs[turns][1],
                       -12 * dirs[turns][0],
                       100,
                       200};
    const Matrix in_frame = frame.to_frame(glyph);
    EXPECT_GT(in_frame.a, 0) << turns;
    EXPECT_EQ(in_frame.b, 0) << turns;
    const auto origin = frame.to_frame(100, 200);
    EXPECT_EQ(in_frame.e, origin.first) << turns;
    EXPECT_EQ(in_frame.f, origin.second) << turns;
    // The page box keeps its size and swaps it on quarter turns.
    const BBox page = frame.page_box();
    EXPECT_DOUBLE_EQ(page.width(), frame.width());
    EXPECT_DOUBLE_EQ(page.height(), frame.height());
    EXPECT_EQ(frame.width(), turns % 2 ? 791.9 : 612.3);
  }
  EXPECT_THROW(ReadingFrame(4, 1, 1), std::invalid_argument);
}

// The boxes of every character with a value, mapped into the page's frame.
std::vector<BBox> frame_boxes(const TextPage& tp) {
  std::vector<BBox> out;
  for (const TextChar& c : tp.chars()) {
    if (!c.generated && c.unicode != 0) out.push_back(tp.frame().to_frame(c.box));
  }
  return out;
}

// Every box of `turned` equals the same box of `upright` shifted by one
// translation.
void expect_translated(const std::vector<BBox>& turned, const std::vector<BBox>& upright,
                       const std::string& what) {
  ASSERT_EQ(turned.size(), upright.size()) << what;
  ASSERT_FALSE(turned.empty()) << what;
  const double dx = turned[0].x0 - upright[0].x0;
  const double dy = turned[0].y0 - upright[0].y0;
  for (std::size_t i = 0; i < turned.size(); ++i) {
    EXPECT_NEAR(turned[i].x0 - dx, upright[i].x0, 1e-3) << what << " " << i;
    EXPECT_NEAR(turned[i].x1 - dx, upright[i].x1, 1e-3) << what << " " << i;
    EXPECT_NEAR(turned[i].y0 - dy, upright[i].y0, 1e-3) << what << " " << i;
    EXPECT_NEAR(turned[i].y1 - dy, upright[i].y1, 1e-3) << what << " " << i;
  }
}

TEST(ReadingFrameOfPages, TextUprightInPageSpaceOnATurnedPage) {
  TempDir dir;
  const TextPage upright =
      Document::open(fixtures::rotated_pdf(dir / "r0.pdf", 0)).load_page(0).text_page();
  EXPECT_TRUE(upright.frame().is_identity());
  const std::vector<BBox> reference = frame_boxes(upright);
  // /Rotate 90 shows the line running downwards, 180 upside down, 270 upwards.
  for (const auto& [rotate, turns] : {std::pair{90, 1}, {180, 2}, {270, 3}}) {
    const std::string name = "r" + std::to_string(rotate) + ".pdf";
    const Page page = Document::open(fixtures::rotated_pdf(dir / name, rotate)).load_page(0);
    const TextPage tp = page.text_page();
    EXPECT_EQ(tp.frame().quarter_turns(), turns) << rotate;
    EXPECT_DOUBLE_EQ(tp.frame().width(), 612) << rotate;
    EXPECT_DOUBLE_EQ(tp.frame().height(), 792) << rotate;
    expect_translated(frame_boxes(tp), reference, name);
  }
}

TEST(ReadingFrameOfPages, TurnedContentInALandscapeBoxShownUpright) {
  TempDir dir;
  // A landscape box whose text runs up the page in page space: /Rotate 90
  // shows it upright, so the frame is the identity.
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 792, 612};
  page.rotate = 90;
  page.content = "BT /FH 20 Tf 0 1 -1 0 540 72 Tm (LANDSCAPE) Tj ET";
  doc.add_page(page);
  doc.save(dir / "landscape.pdf");
  const Page p = Document::open(dir / "landscape.pdf").load_page(0);
  const TextPage tp = p.text_page();
  EXPECT_TRUE(tp.frame().is_identity());
  ASSERT_GE(tp.count(), 9);
  // The line reads left to right on the render, at 72 pt from the left edge.
  EXPECT_NEAR(tp.at(0).origin_x, 72, 1e-3);
  EXPECT_LT(tp.at(0).box.x1, tp.at(1).box.x1);
  EXPECT_NEAR(tp.at(0).box.y1, tp.at(8).box.y1, 1e-3);

  // A few turned labels among upright text leave the identity.
  FixtureDoc mixed;
  PageSpec spec;
  spec.content = mixed.latin(72, 700, 12, "Upright text of the page body") +
                 " BT /FH 8 Tf 0 1 -1 0 40 300 Tm (SIDE) Tj ET";
  mixed.add_page(spec);
  mixed.save(dir / "mixed.pdf");
  EXPECT_TRUE(Document::open(dir / "mixed.pdf").load_page(0).text_page().frame().is_identity());
}

// Through the text page's accessors every character of a turned page reads
// as an upright glyph running left to right; a side label among upright
// text does not.
TEST(ReadingFrameOfPages, CharactersReadInTheFrameRunLeftToRight) {
  TempDir dir;
  auto upright_glyph = [](const Matrix& m) {
    return m.a > 0 && m.d < 0 && std::abs(m.b) < 1e-6 * m.a && std::abs(m.c) < 1e-6 * m.a;
  };
  for (int rotate : {0, 90, 180, 270}) {
    const std::string name = "g" + std::to_string(rotate) + ".pdf";
    const TextPage tp =
        Document::open(fixtures::rotated_pdf(dir / name, rotate)).load_page(0).text_page();
    for (int i = 0; i < tp.count(); ++i) {
      if (tp.at(i).generated) continue;
      EXPECT_EQ(tp.frame_box(i), tp.frame().to_frame(tp.at(i).box)) << rotate << " " << i;
      EXPECT_EQ(tp.frame_loose_box(i), tp.frame().to_frame(tp.at(i).loose_box)) << rotate;
      EXPECT_TRUE(upright_glyph(tp.frame_matrix(i))) << rotate << " " << i;
    }
  }
  FixtureDoc mixed;
  PageSpec spec;
  spec.content =
      mixed.latin(72, 700, 12, "Upright text") + " BT /FH 8 Tf 0 1 -1 0 40 300 Tm (S) Tj ET";
  mixed.add_page(spec);
  mixed.save(dir / "side.pdf");
  const TextPage tp = Document::open(dir / "side.pdf").load_page(0).text_page();
  ASSERT_TRUE(tp.frame().is_identity());
  EXPECT_TRUE(upright_glyph(tp.frame_matrix(0)));
  int side = tp.count() - 1;
  while (side > 0 && (tp.at(side).generated || tp.at(side).unicode != U'S')) --side;
  ASSERT_EQ(tp.at(side).unicode, U'S');
  EXPECT_GT(side, 0);
  EXPECT_FALSE(upright_glyph(tp.frame_matrix(side))) << "the side label";
}

}  // namespace
}  // namespace quorvel::pdf
