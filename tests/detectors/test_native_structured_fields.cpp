/*
 * Checks the path from positioned characters to rows, runs and field tokens. Hand-made glyphs go
 * through visual_rows, which groups them into rows by the height of their centres, cuts rows into
 * runs at wide gaps or clip edges and puts a blank at smaller gaps. field_tokens then splits the
 * runs into words that keep a row key and, where glyph geometry was asked for, boxes. Limits are
 * tried on the exact value and just past it, so small changes to the coordinates move a case to
 * the other side. The fixture near the end runs the same path on PDFs that are saved and read back
 * through the engine.
 */
#include "detectors/native_structured_fields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using pdf::TextChar;
using text::u32;

// An upright glyph of `size` with its loose box (device space, y down) and
// a tight box just inside it.
TextChar glyph(char32_t c, double x0, double y0, double x1, double y1, double size = 10) {
  TextChar t;
  t.unicode = c;
  t.loose_box = {x0, y0, x1, y1};
  // The inset is 0.5 at the sides and 1 at top and bottom, and expected token boxes further down
  // depend on it: glyph('1', 0, 100, 5, 110) gets the tight box (0.5, 101, 4.5, 109).
  t.box = {x0 + 0.5, y0 + 1, x1 - 0.5, y1 - 1};
  // With y pointing down, an upright glyph has a positive first and a negative fourth entry; the
  // origin is the lower left corner of the loose box.
  t.matrix = {size, 0, 0, -size, x0, y1};
  t.font_size = std::fabs(size);
  return t;
}

std::vector<std::u32string> row_texts(const VisualRows& rows) {
  std::vector<std::u32string> out;
  for (const VisualRow& row : rows.rows) {
    std::u32string line;
    // A bar marks the border between two runs, so U"a|b" is one row of two runs while U"a b" is
    // one run with a blank in it.
    for (const Run& r : row) line += (line.empty() ? U"" : U"|") + r.text;
    out.push_back(line);
  }
  return out;
}

// Uses the default reading frame, so the coordinates written in the tests are the ones that decide
// rows and gaps.
VisualRows rows_of(const std::vector<TextChar>& chars, RowOptions options = {}) {
  return visual_rows(std::span<const TextChar>(chars), pdf::ReadingFrame(), options);
}

// The limit is 0.35 of the smaller of the two heights, inclusive. In the last case the heights are
// 10 and 2, so the limit is 0.7, and the centres 105 and 106 are too far apart.
TEST(VisualRows, RowMembershipIsMeasuredAgainstTheFirstGlyphAtExactlyThirtyFiveHundredths) {
  // Height 10: centres 3.5 apart share a row, 3.51 apart do not.
  EXPECT_EQ(row_texts(rows_of({glyph('a', 0, 100, 5, 110), glyph('b', 5, 103.5, 10, 113.5)})),
            (std::vector<std::u32string>{U"ab"}));
  EXPECT_EQ(row_texts(rows_of({glyph('a', 0, 100, 5, 110), glyph('b', 5, 103.51, 10, 113.51)})),
            (std::vector<std::u32string>{U"a", U"b"}));
  // The smaller height decides: a 2-point glyph 1 point off a 10-point one
  // starts a row of its own.
  EXPECT_EQ(row_texts(rows_of({glyph('a', 0, 100, 5, 110), glyph('b', 6, 105, 7, 107)})),
            (std::vector<std::u32string>{U"a", U"b"}));
}

TEST(VisualRows, AGlyphJoinsTheNewestRowThatTakesIt) {
  // g0 centre 105 (h 10); g1 centre 107 (h 2) starts its own row; g2 centre
  // 107.5 (h 10) would fit both and joins the newer row of g1.
  const VisualRows rows = rows_of(
      {glyph('x', 0, 100, 5, 110), glyph('y', 20, 106, 25, 108), glyph('z', 25, 102.5, 30, 112.5)});
  // Glyph y is 2 away from x with a limit of 0.35 * 2 = 0.7, so it opens a row. Glyph z is 2.5
  // from x (limit 3.5) and 0.5 from y (limit 0.7): both rows would take it. It touches y at 25,
  // hence no blank and no bar in "yz".
  EXPECT_EQ(row_texts(rows), (std::vector<std::u32string>{U"x", U"yz"}));
}

TEST(VisualRows, RunsSplitAboveTheGapOfTwelveOrOneAndAHalfHeights) {
  struct Case {
    double h;
    double gap;
    std::size_t runs;
  };
  // The limit is the larger of 12 and 1.5 heights, and a gap equal to it still joins. At height 6
  // the product is 9, so 12 applies; at height 10 the product is 15.
  const Case cases[] = {{6, 12, 1}, {6, 12.01, 2}, {10, 15, 1}, {10, 15.01, 2}};
  for (const Case& c : cases) {
    // The first glyph ends at x 5, so starting the second at 5 + gap makes the distance between
    // the loose boxes exactly the gap of the case.
    const VisualRows rows = rows_of(
        {glyph('1', 0, 100, 5, 100 + c.h), glyph('2', 5 + c.gap, 100, 10 + c.gap, 100 + c.h)});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0].size(), c.runs) << "h " << c.h << " gap " << c.gap;
  }
}

TEST(VisualRows, AClipThatEndsBeforeTheNextCallsGlyphPartsTwoTouchingRuns) {
  // "ab" drawn by one call under a cell's clipping path, "CD" by the next,
  // touching it: a cell's text clipped at the edge where the next cell opens.
  struct Case {
    const char* what;
    double clip_right;  // of the clip around "ab"; 0: no clip
    bool path;          // the clip is a clipping path
    int second_object;  // the text-showing call of "CD"
    std::vector<std::u32string> runs;
  };
  // C spans 10.5 to 16, so its centre is 13.25. The clip ending at 10.5 stops short of it and
  // parts the runs; the one ending at 14 covers it and does not. The last three cases each take
  // away one condition: the clip, its being a path, or the change of text-showing call.
  const Case cases[] = {
      {"clipped before C", 10.5, true, 2, {U"ab|CD"}},
      {"C's centre inside the clip", 14, true, 2, {U"abCD"}},
      {"no clip", 0, true, 2, {U"abCD"}},
      {"a clip of no path", 10.5, false, 2, {U"abCD"}},
      {"one call", 10.5, true, 1, {U"abCD"}},
  };
  for (const Case& c : cases) {
    // The gap between b and C is 0.1, far below both the run limit of 15 and the blank limit of
    // 1.2, so a split in this test can come from the clip alone.
    std::vector<TextChar> chars = {glyph('a', 0, 100, 5, 110), glyph('b', 5, 100, 10.4, 110),
                                   glyph('C', 10.5, 100, 16, 110), glyph('D', 16, 100, 22, 110)};
    for (std::size_t k = 0; k < chars.size(); ++k) chars[k].text_object = k < 2 ? 1 : c.second_object;
    if (c.clip_right > 0) {
      // The clip list holds a page-wide box and then the narrow one, which tells whether the
      // narrower clip is taken into account when a wider one is also in force. The same list is
      // shared by a and b; C and D keep none.
      const auto clips = std::make_shared<const std::vector<BBox>>(
          std::vector<BBox>{{-100, 0, 600, 800}, {0, 98, c.clip_right, 112}});
      for (std::size_t k = 0; k < 2; ++k) {
        chars[k].clips = clips;
        chars[k].path_clipped = c.path;
      }
    }
    EXPECT_EQ(row_texts(rows_of(chars)), c.runs) << c.what;
  }
}

TEST(VisualRows, OneSpaceAboveTwelveHundredthsOfTheSmallerHeightNoneForAnOverlap) {
  struct Case {
    double gap;
    std::u32string text;
  };
  // Height 25: the space threshold is exactly 3.
  const Case cases[] = {{3, U"ab"}, {3.01, U"a b"}, {20, U"a b"}, {-1, U"ab"}};
  for (const Case& c : cases) {
    const VisualRows rows =
        rows_of({glyph('a', 0, 100, 10, 125), glyph('b', 10 + c.gap, 100, 20 + c.gap, 125)});
    ASSERT_EQ(rows.rows.size(), 1u);
    // The widest gap, 20, is below the run limit of 1.5 * 25 = 37.5, so the glyphs stay in one run
    // and the blank is the only thing that varies.
    ASSERT_EQ(rows.rows[0].size(), 1u);
    EXPECT_EQ(rows.rows[0][0].text, c.text) << "gap " << c.gap;
  }
}

TEST(VisualRows, MergedRunsTakeTheFirstLeftAndTheOuterEdgesAndCarryGlyphsWithAGapForTheSpace) {
  // Glyph b is the tallest and sets top 99 and bottom 111, while a gives left 0 and c gives right
  // 19. The gap of 4 before c is above 0.12 * 8 = 0.96, so a blank goes in.
  const std::vector<TextChar> chars = {glyph('a', 0, 100, 5, 110), glyph('b', 5, 99, 10, 111),
                                       glyph('c', 14, 101, 19, 109)};
  const VisualRows with = rows_of(chars, {.glyph_geometry = true});
  ASSERT_EQ(with.rows.size(), 1u);
  const quorvel::Run& run = with.rows[0].at(0);
  EXPECT_EQ(run.text, U"ab c");
  EXPECT_EQ(run.left, 0);
  EXPECT_EQ(run.top, 99);
  EXPECT_EQ(run.right, 19);
  EXPECT_EQ(run.bottom, 111);
  // One entry per character of "ab c", blank included, keeps text positions and glyph boxes in
  // step. The blank has no ink, so entry 2 is empty and c is found at entry 3.
  ASSERT_EQ(run.glyphs.size(), 4u);
  EXPECT_FALSE(run.glyphs[2].has_value());
  EXPECT_EQ(run.glyphs[3], (TokenBox{14.5, 102, 18.5, 108}));
  const VisualRows without = rows_of(chars);
  EXPECT_TRUE(without.rows[0][0].glyphs.empty());
  // A run of one glyph is that glyph's loose box.
  const VisualRows single = rows_of({glyph('q', 3, 4, 8, 14)});
  EXPECT_EQ(single.rows[0][0].box(), (TokenBox{3, 4, 8, 14}));
}

// Device matrix of a glyph whose baseline turns by `angle` (counter-clockwise
// on the page) with font size `size`: the PDF-space matrix with y flipped.
pdf::Matrix turned(double angle, double size) {
  // At angle 0 this gives the same signs as the matrix made by glyph(): positive first entry,
  // negative fourth. At 0.02 with size 10 the off-diagonal entries are about -0.2.
  const double a = size * std::cos(angle), b = size * std::sin(angle);
  return {a, -b, -b, -a, 0, 0};
}

TEST(VisualRows, TheGlyphTestReadsTheMatrixWithItsSizeUprightAndUnmirrored) {
  struct Case {
    pdf::Matrix m;
    bool horizontal;
    const char* what;
  };
  // The tolerance for tilt lies between 0.005 and 0.02 rad. The font size is part of the matrix,
  // so a negative size and a 180 degree text matrix cancel out, whereas a negative size alone
  // leaves the glyph upside down. A mirrored glyph has only its x axis flipped.
  const Case cases[] = {
      {turned(0.005, 10), true, "tilted by 0.005 rad"},
      {turned(0.02, 10), false, "tilted by 0.02 rad"},
      {{-10, 0, 0, 10, 0, 0}, false, "negative size, identity text matrix"},
      {{10, 0, 0, -10, 0, 0}, true, "negative size under a 180 degree text matrix"},
      {{-10, 0, 0, -10, 0, 0}, false, "mirrored"},
      {{0, 0, 0, 0, 0, 0}, false, "zero size"},
      {{NAN, 0, 0, -10, 0, 0}, false, "not finite"},
  };
  for (const Case& c : cases) {
    // The box is the same in each case, so the answer depends on the matrix alone.
    TextChar t = glyph('A', 0, 0, 10, 10);
    t.matrix = c.m;
    EXPECT_EQ(horizontal_glyph(t, pdf::ReadingFrame()), c.horizontal) << c.what;
  }
  // Text running down the render is upright in the frame turned by a quarter.
  TextChar down = glyph('A', 0, 0, 10, 10);
  // The baseline direction is the first pair, (0, 10), which points down the render because y
  // grows downwards.
  down.matrix = {0, 10, 10, 0, 0, 0};
  EXPECT_FALSE(horizontal_glyph(down, pdf::ReadingFrame()));
  EXPECT_TRUE(horizontal_glyph(down, pdf::ReadingFrame(1, 612, 792)));
}

TEST(VisualRows, SkippedCharactersCountAsUnlocatedOnlyWhenTheyCarryVisibleText) {
  TextChar tilted = glyph('t', 30, 100, 35, 110);
  tilted.matrix = turned(0.02, 10);
  TextChar generated = glyph(' ', 10, 100, 12, 110);
  generated.generated = true;
  const std::vector<TextChar> chars = {glyph('a', 0, 100, 5, 110),
                                       generated,
                                       glyph(0, 12, 100, 17, 110),  // no Unicode value: empty text
                                       glyph('z', 20, 100, 20, 110),  // zero-width loose box
                                       tilted,
                                       glyph('\n', 40, 100, 40, 110)};
  std::vector<std::u32string> extracted;
  std::size_t unlocated = 0;
  // Both outputs are optional and written through pointers: the text of the characters, and the
  // count of those that could not be placed.
  const VisualRows rows = rows_of(chars, {.extracted_text = &extracted, .unlocated = &unlocated});
  EXPECT_EQ(row_texts(rows), (std::vector<std::u32string>{U"a"}));
  // The extracted text has an entry for each input character in order, including the five that
  // never reach a row. The one without a Unicode value adds an empty string, which keeps the
  // positions aligned with the input.
  EXPECT_EQ(extracted, (std::vector<std::u32string>{U"a", U" ", U"", U"z", U"t", U"\n"}));
  // The two are z, whose loose box has no width, and the tilted t. The generated blank, the empty
  // text and the line break are skipped too, but carry nothing visible and so do not count.
  EXPECT_EQ(unlocated, 2u);
}

TEST(FieldTokens, OneTokenPerPieceWithItsOwnGlyphBoxes) {
  // The gap of 4 between 2 and 3 gives a blank inside a single run. The two tokens therefore come
  // from splitting that run, not from two runs, and share a row key.
  const VisualRows rows = rows_of({glyph('1', 0, 100, 5, 110), glyph('2', 5, 100, 10, 110),
                                   glyph('3', 14, 100, 19, 110), glyph('4', 19, 100, 24, 110)},
                                  {.glyph_geometry = true});
  const std::vector<FieldToken> tokens = field_tokens(rows);
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[0].text, U"12");
  EXPECT_EQ(tokens[1].text, U"34");
  EXPECT_EQ(tokens[0].row, tokens[1].row);
  // The token box is the envelope of the tight boxes, not of the loose ones: 0.5 from the first
  // glyph and 9.5 from the second.
  EXPECT_EQ(tokens[0].box, (TokenBox{0.5, 101, 9.5, 109}));
  EXPECT_EQ(tokens[1].box, (TokenBox{14.5, 101, 23.5, 109}));
  EXPECT_EQ(tokens[1].char_boxes.size(), 2u);
  EXPECT_TRUE(tokens[0].block.empty());
}

TEST(FieldTokens, BoxesStayTopDownInDeviceSpace) {
  // A glyph at 700 to 710 (y up) on a page 842 high lies at 132 to 142.
  TextChar t = glyph('7', 50, 132, 56, 142);
  // Makes the tight box equal to the loose one, so the expected values are 842 - 710 = 132 and 842
  // - 700 = 142 without the usual inset.
  t.box = {50, 132, 56, 142};
  const std::vector<FieldToken> tokens = field_tokens(rows_of({t}, {.glyph_geometry = true}));
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ((*tokens[0].box)[1], 132);
  EXPECT_EQ((*tokens[0].box)[3], 142);
}

TEST(FieldTokens, WithoutGlyphGeometryOrWithAnEmptyGlyphBoxTheTokenHasNoBox) {
  const std::vector<TextChar> chars = {glyph('a', 0, 100, 5, 110), glyph('b', 5, 100, 10, 110)};
  const std::vector<FieldToken> plain = field_tokens(rows_of(chars));
  ASSERT_EQ(plain.size(), 1u);
  EXPECT_EQ(plain[0].text, U"ab");
  EXPECT_FALSE(plain[0].box.has_value());
  EXPECT_TRUE(plain[0].char_boxes.empty());
  std::vector<TextChar> thin = chars;
  // A tight box without width makes the whole token lose its box, although the other glyph has a
  // good one. The boxes per character are still handed on, the empty one included.
  thin[1].box = {7, 101, 7, 109};
  const std::vector<FieldToken> tokens = field_tokens(rows_of(thin, {.glyph_geometry = true}));
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_FALSE(tokens[0].box.has_value());
  ASSERT_EQ(tokens[0].char_boxes.size(), 2u);
  EXPECT_EQ(tokens[0].char_boxes[1], (TokenBox{7, 101, 7, 109}));
}

TEST(FieldTokens, TokensCarryTheirRowIndexAndAreValuesWithAHash) {
  const VisualRows rows =
      rows_of({glyph('a', 0, 100, 5, 110), glyph('b', 0, 130, 5, 140), glyph('c', 0, 160, 5, 170)},
              {.glyph_geometry = true});
  const std::vector<FieldToken> tokens = field_tokens(rows);
  ASSERT_EQ(tokens.size(), 3u);
  // The rows lie 30 apart, far above the limit of 3.5, so the third glyph gets row index 2.
  EXPECT_EQ(tokens[2].row, RowKey(2));
  EXPECT_TRUE(field_tokens(VisualRows{}).empty());
  const FieldToken same{U"x", TokenBox{1, 2, 3, 4}, 7};
  EXPECT_EQ(same, (FieldToken{U"x", TokenBox{1, 2, 3, 4}, 7, {}, {}}));
  // Equal tokens must hash alike, otherwise the set would keep both of these.
  std::unordered_set<FieldToken> set{same, FieldToken{U"x", TokenBox{1, 2, 3, 4}, 7}};
  EXPECT_EQ(set.size(), 1u);
  // An OCR line key is a row of its own kind.
  EXPECT_NE(RowKey(1), (RowKey{1, 0, 2}));
  EXPECT_EQ(std::hash<RowKey>{}(RowKey{1, 0, 2}), std::hash<RowKey>{}(RowKey{1, 0, 2}));
}

TEST(NativeColonLabel, MatchesTheNameRegistryAndCardLabelsAtTheStart) {
  struct Case {
    const char* text;
    std::ptrdiff_t end;  // -1: no match
  };
  // Ends count code points, not bytes, and lie just past the colon: "12. " is 4, the name 7 and
  // the colon 1, which makes 12. A number of three digits or a missing colon gives no match, while
  // case, accents and a blank before the colon do not matter.
  const Case cases[] = {
      {"12. Επώνυμο: Παπαδόπουλος", 12},
      {"123. Επώνυμο: Παπαδόπουλος", -1},
      {"Επώνυμο Παπαδόπουλος", -1},
      {"Αρ.Μητρώου: 1234", 11},
      {"ΑΡΙΘΜΟΣ ΜΗΤΡΩΟΥ : 1234", 17},
      {"αριθμοσ μητρωου: 1", 16},
      {"Κωδικός Αριθμός της κάρτας: 1", 27},
      {"Ονομα (-τα): Γιώργος", 12},
      {"Name : x", 6},
  };
  for (const Case& c : cases) {
    const std::optional<Match> m = native_structured_fields::LABEL().match(u32(c.text));
    EXPECT_EQ(m ? m->end() : -1, c.end) << c.text;
  }
}

// ------------------------------------------------------- engine read

class VisualRowsOnPages : public ::testing::Test {
 protected:
  fixtures::TempDir dir;

  // Saves the content as a one-page file and reads that page's text back. The content must have
  // been made by the same fx that is passed in, as the callers do by calling fx.text first.
  pdf::TextPage page_of(std::string content, fixtures::FixtureDoc& fx) {
    fixtures::PageSpec spec;
    spec.content = std::move(content);
    fx.add_page(std::move(spec));
    const std::filesystem::path path = dir / "rows.pdf";
    fx.save(path);
    return pdf::Document::open(path).load_page(0).text_page();
  }
};

TEST_F(VisualRowsOnPages, RunsAreOneEmTallFromTheLooseBoxes) {
  fixtures::FixtureDoc fx;
  const std::string content = fx.text(72, 700, 20, "ΑΦΜ 094014201");
  const pdf::TextPage page = page_of(content, fx);
  const VisualRows rows = visual_rows(page, {.glyph_geometry = true});
  ASSERT_EQ(rows.rows.size(), 1u);
  ASSERT_EQ(rows.rows[0].size(), 1u);
  EXPECT_EQ(rows.rows[0][0].text, U"ΑΦΜ 094014201");
  // The loose boxes are as tall as the font size of 20, whatever the ink of the letters; the
  // tolerance absorbs rounding in the coordinates that the engine returns.
  EXPECT_NEAR(rows.rows[0][0].height(), 20, 1e-6);
  EXPECT_NEAR(rows.rows[0][0].left, 72, 1e-6);
  const std::vector<FieldToken> tokens = field_tokens(rows);
  ASSERT_EQ(tokens.size(), 2u);
  // Tight boxes: the ink, inside the one-em run.
  EXPECT_LT((*tokens[1].box)[3] - (*tokens[1].box)[1], 20);
  EXPECT_GT((*tokens[1].box)[1], rows.rows[0][0].top);
}

TEST_F(VisualRowsOnPages, AZeroAdvanceMarkIsUnlocated) {
  fixtures::FixtureDoc fx;
  // U+0301 (combining acute) has ink but advances by nothing: its loose box
  // has no width.
  const pdf::TextPage page = page_of(fx.text(72, 700, 20, "a\u0301"), fx);
  std::size_t unlocated = 0;
  const VisualRows rows = visual_rows(page, {.glyph_geometry = true, .unlocated = &unlocated});
  // The accent is visible text that could not be placed, so it counts. The base letter is
  // unaffected and still becomes a token with a box.
  EXPECT_EQ(unlocated, 1u);
  const std::vector<FieldToken> tokens = field_tokens(rows);
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].text, U"a");
  EXPECT_TRUE(tokens[0].box.has_value());
}

}  // namespace
}  // namespace quorvel
