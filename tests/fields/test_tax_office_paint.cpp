/*
 * Pins down how painted-over areas are recognised around tax-office text and when a crop is read
 * again, using small drawn images instead of rendered documents. The geometry tests draw dark
 * rectangles beside or above token boxes and step over each threshold by a pixel or so, with most
 * limits scaling with the token height h. The re-read tests feed tokens and an image through a
 * scripted crop reader, so both the result and the number of readings can be checked. In those, a
 * reading counts when the two language sets agree, and a cancelled run must throw before the
 * reader is called.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/analysis_control.h"
#include "base/image.h"
#include "base/text.h"
#include "fields/official_tax_units.h"
#include "fields/tax_office_fields.h"
#include "support/tax_office_fixtures.h"

namespace quorvel {
namespace {

using fixtures::office;
using fixtures::word_token;
using nlohmann::json;
using official_tax_units::paint_boxes;
using text::u32;

// A blank RGB page of 600 by 400 pixels; a test that reaches past column 600 is therefore outside
// the image.
Image white(int w = 600, int h = 400) { return Image(w, h, Image::Format::Rgb, 255); }

// Takes exclusive right and bottom edges and subtracts one for fill_rect, whose corners are
// inclusive. Columns 120 to 200 thus paint exactly 80 columns, and the same numbers can be
// compared with a TokenBox directly.
void fill(Image& image, int x0, int y0, int x1, int y1, std::uint8_t grey = 0) {
  image.fill_rect(x0, y0, x1 - 1, y1 - 1, Rgb{grey, grey, grey});
}

TEST(PaintBoxes, MeasureSolidRectanglesOnTheLineAbove) {
  // The band reaches 3 h above the following line. The last two arguments of paint_boxes bound the
  // columns searched.
  const TokenBox following{100, 200, 300, 220};  // h = 20: band rows 140..199
  Image image = white();
  fill(image, 120, 175, 200, 195);  // 20 rows, gap 5
  EXPECT_EQ(paint_boxes(image, following, 85, 400), (std::vector<TokenBox>{{120, 175, 200, 195}}));

  // Grey 64 is dark and 65 is not.
  Image grey64 = white(), grey65 = white();
  fill(grey64, 120, 175, 200, 195, 64);
  fill(grey65, 120, 175, 200, 195, 65);
  EXPECT_EQ(paint_boxes(grey64, following, 85, 400).size(), 1u);
  EXPECT_TRUE(paint_boxes(grey65, following, 85, 400).empty());

  // Runs of 0.8 h = 16 pixels are kept, 15 are not.
  Image run16 = white(), run15 = white();
  fill(run16, 120, 175, 136, 195);
  fill(run15, 120, 175, 135, 195);
  EXPECT_EQ(paint_boxes(run16, following, 85, 400).size(), 1u);
  EXPECT_TRUE(paint_boxes(run15, following, 85, 400).empty());

  // Heights 0.6 h and 1.8 h pass; a taller block is dropped; gap bounds.
  for (const auto& [top, bottom, kept] :
       {std::tuple{183, 195, true}, std::tuple{159, 195, true}, std::tuple{158, 195, false},
        std::tuple{180, 200, true}, std::tuple{160, 175, true}, std::tuple{150, 174, false}}) {
    // With h = 20, heights of 12 and 36 rows pass and 37 fails. The gap down to row 200 may be 0
    // (bottom 200) or 25, which is 1.25 h (bottom 175), but not 26 (bottom 174).
    Image block = white();
    fill(block, 120, top, 200, bottom);
    EXPECT_EQ(paint_boxes(block, following, 85, 400).size(), kept ? 1u : 0u)
        << top << " " << bottom;
  }
  // No band: no height, wholly outside, or a top at the image's top edge.
  EXPECT_TRUE(paint_boxes(image, {100, 200, 300, 200}, 85, 400).empty());
  EXPECT_TRUE(paint_boxes(image, following, 700, 800).empty());
  EXPECT_TRUE(paint_boxes(image, {100, 0, 300, 20}, 85, 400).empty());
}

TEST(PaintBoxes, JitterKeepsOneRectangleAndDriftBreaksIt) {
  const TokenBox following{100, 200, 300, 220};
  Image jitter = white(), drift = white();
  // Odd rows of the jittered block cover columns 121 to 201 and even rows 120 to 200, so the box
  // expected below is their shared part, 121 to 200. The drifting block moves one column right on
  // each row, 19 in all, and never settles.
  for (int y = 175; y < 195; ++y) {
    const int shift = y % 2;
    fill(jitter, 120 + shift, y, 200 + shift, y + 1);
    fill(drift, 120 + (y - 175), y, 200 + (y - 175), y + 1);
  }
  const auto kept = paint_boxes(jitter, following, 85, 400);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], (TokenBox{121, 175, 200, 195}));
  EXPECT_TRUE(paint_boxes(drift, following, 85, 400).empty());  // every piece is too short
}

TEST(PaintedWrap, LocatesTheOneRunBesideTheLabel) {
  const TokenBox label{100, 200, 160, 220};
  // Paints one run level with the label and asks for it, given a following line that starts at
  // `follow`. Reducing `dark_rows` leaves the lower part of the label's 20 rows white.
  const auto run = [&](int x0, int x1, double follow, int dark_rows = 20) {
    Image image = white();
    fill(image, x0, 200, x1, 200 + dark_rows);
    return painted_wrap_reader(image)(label, {follow, 230, follow + 50, 250}, NO_RIGHT_LIMIT);
  };
  // The label ends at 160 and is 20 high. The run may start 15 columns away from the following
  // line's left edge but not 20, and one starting 90 columns after the label is refused even when
  // that edge matches exactly. Sixteen dark rows of 20 (80 %) are too few, 17 (85 %) enough.
  EXPECT_EQ(run(170, 300, 172), (TokenBox{170, 200, 300, 220}));
  EXPECT_FALSE(run(170, 300, 190).has_value());
  EXPECT_TRUE(run(170, 300, 185).has_value());
  EXPECT_FALSE(run(250, 400, 250).has_value());
  EXPECT_FALSE(run(170, 181, 172).has_value());  // 11 columns
  EXPECT_TRUE(run(170, 182, 172).has_value());   // 12 columns
  EXPECT_FALSE(run(170, 300, 172, 16).has_value());
  EXPECT_TRUE(run(170, 300, 172, 17).has_value());
  // The band closes at 480, 16 label heights past the label's right edge at 160, so a longer run
  // is cut there instead of being rejected.
  EXPECT_EQ(run(170, 600, 172)->at(2), 480);  // closed at the band's edge

  // Both runs exceed the 12 column minimum and two white columns part them, so neither can be
  // chosen. The right limit of 163 in the second call ends before either run begins.
  Image two = white();
  fill(two, 165, 200, 180, 220);
  fill(two, 182, 200, 300, 220);
  EXPECT_FALSE(painted_wrap_reader(two)(label, {172, 230, 200, 250}, NO_RIGHT_LIMIT));
  EXPECT_FALSE(painted_wrap_reader(two)(label, {172, 230, 200, 250}, 163));
}

TEST(PaintedGap, NeedsTwoThirdsOfTheGapSolid) {
  // The tokens are 240 columns apart and share rows 202 to 220, the rows painted here. The paint
  // starts 5 columns after the left token, and the result turns between 149 and 150 dark columns.
  const TokenBox left{100, 200, 160, 220}, right{400, 202, 460, 224};
  for (const auto& [columns, painted] : {std::pair{150, true}, std::pair{149, false}}) {
    Image image = white();
    fill(image, 165, 202, 165 + columns, 220);
    EXPECT_EQ(painted_gap_reader(image)(left, right), painted) << columns;
  }
  // Even on an all-black image the answer is no when the right token is on another row, or when
  // just 5 columns separate the two.
  Image black = white();
  fill(black, 0, 0, 600, 400);
  EXPECT_FALSE(painted_gap_reader(black)(left, {400, 230, 460, 250}));
  EXPECT_FALSE(painted_gap_reader(black)(left, {165, 200, 200, 220}));
}

TEST(SolidBox, NinetySevenPercentDarkAtLeastThreeFifthsWide) {
  Image image = white();
  fill(image, 0, 0, 100, 10);
  image.fill_rect(0, 0, 2, 0, Rgb{255, 255, 255});  // 3 of 100 pixels light
  EXPECT_TRUE(tax_office_fields::solid(image, TokenBox{0, 0, 10, 10}));
  image.fill_rect(3, 0, 3, 0, Rgb{255, 255, 255});  // 4 light: 96 %
  EXPECT_FALSE(tax_office_fields::solid(image, TokenBox{0, 0, 10, 10}));
  // These boxes start at column 20, clear of the light pixels, so width alone decides: 6 wide by
  // 10 high is 0.6.
  EXPECT_TRUE(tax_office_fields::solid(image, TokenBox{20, 0, 26, 10}));     // exactly 0.6
  EXPECT_FALSE(tax_office_fields::solid(image, TokenBox{20, 0, 25.9, 10}));  // narrower
  EXPECT_FALSE(tax_office_fields::solid(image, std::nullopt));
}

// A crop reader that answers from a script and counts its calls.
struct FakeReader {
  // One list of rows per call, handed out in call order whatever the language. A call beyond the
  // script throws from at(), so an empty script also guards against unexpected readings.
  std::vector<std::vector<TsvRow>> answers;
  std::vector<std::pair<std::string, int>> calls;
  // The returned function keeps a pointer to this object, which must outlive it and stay in place.
  CropOcr reader() {
    return [this](const Image&, std::string_view lang, PageSegMode psm) {
      calls.emplace_back(std::string(lang), static_cast<int>(psm));
      return answers.at(calls.size() - 1);
    };
  }
};

// Position and size are in pixels of the crop, not of the page; tests that compare text alone
// leave the defaults.
TsvRow word(const std::string& text, int left = 0, int top = 0, int width = 10, int height = 10) {
  TsvRow row;
  row.text = text;
  row.left = left;
  row.top = top;
  row.width = width;
  row.height = height;
  return row;
}

class OutputTokens : public fixtures::TaxLexicon {};

TEST_F(OutputTokens, ADamagedLabelBesidePaintIsReReadTwice) {
  Image image = white();
  fill(image, 50, 100, 150, 120);  // the painted first value line
  const std::vector<FieldToken> tokens = {
      word_token("ΔΟ:", {10, 100, 40, 120}),      // label-like, damaged
      word_token("ΧΧΧΧ", {50, 100, 150, 120}),    // read from the paint
      word_token("ΑΘΗΝΩΝ", {52, 125, 120, 145}),  // the visible second line
      FieldToken(U"x", std::nullopt, RowKey(0))};
  // Replacement needs two equal readings that also form a complete label. The second case differs
  // by Latin look-alike letters, and in the third both agree on «ΔΟ», which is still incomplete.
  // Either way the token keeps its page box.
  for (const auto& [first, second, replaced] :
       {std::tuple{"ΔΟΥ:", "ΔΟΥ:", true}, std::tuple{"ΔΟΥ:", "ΔOY:", false},
        std::tuple{"ΔΟ", "ΔΟ", false}}) {
    FakeReader fake{{{word(first)}, {word(second)}}, {}};
    const auto view = output_tax_tokens(image, tokens, fake.reader());
    // The boxless token stays, as without a box it cannot lie on paint.
    ASSERT_EQ(view.size(), 3u);  // the solid word is gone
    EXPECT_EQ(view[0].text, u32(replaced ? "ΔΟΥ:" : "ΔΟ:"));
    EXPECT_EQ(view[0].box, tokens[0].box);
    EXPECT_EQ(view[1], tokens[2]);
    EXPECT_EQ(view[2], tokens[3]);
    EXPECT_EQ(fake.calls, (std::vector<std::pair<std::string, int>>{{"ell", 7}, {"ell+eng", 7}}));
  }
  // Two words that agree count as read.
  FakeReader split{{{word("ΔΟΥ"), word(" : ")}, {word("ΔΟΥ"), word(":")}}, {}};
  EXPECT_EQ(output_tax_tokens(image, tokens, split.reader())[0].text, u32("ΔΟΥ :"));

  // No paint, a complete label, too many letters: no reading at all.
  FakeReader none;
  const Image blank = white();
  EXPECT_EQ(output_tax_tokens(blank, tokens, none.reader()).size(), 4u);
  // The first three stand where the damaged label stood, so their text alone must prevent a
  // reading; the lone colon has no letters at all.
  const std::vector<FieldToken> others = {
      word_token("ΔΟΥ:", {10, 100, 40, 120}), word_token("Ονοματεπώνυμο:", {10, 100, 40, 120}),
      word_token(":", {10, 100, 40, 120}), word_token("ΑΘΗΝΩΝ", {52, 125, 120, 145})};
  (void)output_tax_tokens(image, others, none.reader());
  EXPECT_TRUE(none.calls.empty());

  // A cancelled run stops before the first reading.
  CancelEvent cancel;
  cancel.set();
  FakeReader never;
  // Bound after the uncancelled cases, which would otherwise throw as well.
  analysis_control_detail::SlotBinding bind(&cancel);
  EXPECT_THROW(output_tax_tokens(image, tokens, never.reader()), AnalysisCancelled);
  EXPECT_TRUE(never.calls.empty());
}

class Reread : public fixtures::TaxLexicon {};

TEST_F(Reread, AgreeingReadingsConfirmAnOfficialName) {
  write(json::array({office("Δ.Ο.Υ. Α' Αθηνών", {"ΔΟΥ Α' Αθηνών"})}));
  const Image image = white();
  const std::vector<FieldToken> tokens = {word_token("ΔΟΥ", {100, 100, 130, 110}),
                                          word_token("Α΄", {136, 100, 150, 110}),
                                          word_token("ΑΘΗΝΟΝ", {156, 100, 210, 110})};
  // The page's own reading misses the name; the crop: pad 3 around
  // (100, 100, 210, 110), left 97, top 97.
  const std::vector<TsvRow> reading = {word("ΔΟΥ", 3, 3, 30, 10), word("Α'", 39, 3, 14, 10),
                                       word("ΑΘΗΝΩΝ", 59, 3, 54, 10)};
  // The same words with the last box one pixel wider: agreement covers the positions as well as
  // the text.
  std::vector<TsvRow> shifted = reading;
  shifted[2].width += 1;
  // Four answers are scripted though two are expected, so an extra trigger would show in the call
  // count and not as an exception.
  FakeReader agree{{reading, reading, reading, reading}, {}};
  const auto found = reread_output_official_units(image, tokens, agree.reader());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, u32("ΔΟΥ Α' ΑΘΗΝΩΝ"));
  // Crop positions are moved back to the page: left 97 + 3 = 100, right 100 + 30 = 130.
  EXPECT_EQ(found[0].value_boxes.front(), (TokenBox{100, 100, 130, 110}));
  EXPECT_EQ(agree.calls.size(), 2u);  // «ΑΘΗΝΟΝ» has no follower

  FakeReader differ{{reading, shifted}, {}};
  EXPECT_TRUE(reread_output_official_units(image, tokens, differ.reader()).empty());

  CancelEvent cancel;
  cancel.set();
  FakeReader never;
  analysis_control_detail::SlotBinding bind(&cancel);
  EXPECT_THROW(reread_output_official_units(image, tokens, never.reader()), AnalysisCancelled);
  EXPECT_TRUE(never.calls.empty());
}

TEST_F(Reread, TriggersAndFollowersFollowTheirTokenRules) {
  write(json::array({office("Δ.Ο.Υ. Α' Αθηνών", {"ΔΟΥ Α' Αθηνών"})}));
  const Image image = white();
  // A count of 2 is one trigger read in both languages. The first word must be capitals without a
  // colon, neither as short as two letters nor as long as thirteen, though dots are allowed; the
  // next must be Greek letters, in either case.
  const struct {
    std::vector<std::string> words;
    std::size_t calls;
  } cases[] = {
      {{"ΔΟΥ:", "ΑΘΗΝΩΝ"}, 0},          {{"Δου", "ΑΘΗΝΩΝ"}, 0},    {{"ΔΟ", "ΑΘΗΝΩΝ"}, 0},
      {{"ΑΒΓΔΕΖΗΘΙΚΛΜΝ", "ΑΘΗΝΩΝ"}, 0}, {{"Δ.Ο.Υ.", "ΑΘΗΝΩΝ"}, 2}, {{"ΔΟΥ", "12"}, 0},
      {{"ΔΟΥ", "Athens"}, 0},           {{"ΔΟΥ", "αθηνών"}, 2},
  };
  for (const auto& c : cases) {
    std::vector<FieldToken> tokens;
    double x = 100;
    for (const std::string& w : c.words) {
      tokens.push_back(word_token(w, {x, 100, x + 30, 110}));
      x += 36;
    }
    // The answers are empty, so nothing can be found and only the decision to read is measured.
    FakeReader fake{{{}, {}, {}, {}}, {}};
    (void)reread_output_official_units(image, tokens, fake.reader());
    EXPECT_EQ(fake.calls.size(), c.calls) << c.words[0] << " " << c.words[1];
  }
}

}  // namespace
}  // namespace quorvel
