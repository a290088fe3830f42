// Ink that no word covers: which pixels count (measured against the page's
// paper, rules, solid areas and specks left out), and how the words read
// again on its bands join the page's words. The engine is replaced by a
// reader that answers from a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ocr/unread_ink.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

using unread_ink::InkBand;

constexpr int kWidth = 900;
constexpr int kHeight = 400;

Image page(std::uint8_t paper = 255) { return Image(kWidth, kHeight, Image::Format::Grey, paper); }

void rect(Image& image, int x0, int y0, int x1, int y1, std::uint8_t level) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) image.at(x, y) = level;
  }
}

// A row of `letters` letter shapes (an H of 2 px strokes, 14 x 22 px, 6 px
// apart) from (x, y) at grey `level`: ink as a glyph stroke makes it.
void letters_at(Image& image, int x, int y, int letters, std::uint8_t level) {
  for (int k = 0; k < letters; ++k) {
    const int left = x + k * 20;
    rect(image, left, y, left + 2, y + 22, level);
    rect(image, left + 12, y, left + 14, y + 22, level);
    rect(image, left, y + 10, left + 14, y + 12, level);
  }
}

OcrWord word(std::string text, double left, double top, double width, double height,
             LineKey key = {1, 1, 1}) {
  return OcrWord{std::move(text), left, top, width, height, key, std::nullopt};
}

struct LevelCase {
  std::uint8_t paper;
  std::uint8_t ink;
  bool band;
};

TEST(UnreadInkBands, InkCountsAgainstThePagesOwnPaper) {
  const LevelCase cases[] = {
      {255, 0, true},   {255, 150, true}, {255, 175, true}, {255, 200, true},
      {255, 230, false}, {235, 190, true}, {235, 210, false}, {200, 150, true},
  };
  for (const LevelCase& c : cases) {
    Image image = page(c.paper);
    letters_at(image, 100, 100, 8, c.ink);
    const std::vector<InkBand> bands = unread_ink::unread_bands(image, {});
    SCOPED_TRACE(testing::Message() << "paper " << int(c.paper) << " ink " << int(c.ink));
    ASSERT_EQ(bands.size(), c.band ? 1u : 0u);
    if (!c.band) continue;
    // Ink-tight: the letters' own pixels.
    EXPECT_EQ(bands[0].box, (Box{100, 100, 100 + 7 * 20 + 14, 122}));
    EXPECT_FALSE(bands[0].several_lines);
  }
}

TEST(UnreadInkBands, RulesSolidAreasAndSpecksAreNoInk) {
  Image image = page();
  rect(image, 40, 50, 860, 52, 128);    // a grey rule along the page
  rect(image, 40, 50, 42, 380, 128);    // and one down it
  rect(image, 600, 200, 700, 240, 0);   // a paint box
  for (int k = 0; k < 40; ++k) {        // specks, each a pixel or two
    const int x = 60 + (k * 97) % 780;
    const int y = 70 + (k * 53) % 300;
    rect(image, x, y, x + 2, y + 1, 60);
  }
  EXPECT_TRUE(unread_ink::unread_bands(image, {}).empty());
  // A page of dust: a dark blot per 200 pixels over scanner grain.
  EXPECT_TRUE(unread_ink::unread_bands(fixtures::noise_page(1654, 2339, 9), {}).empty());
  // A word's worth of grey print among them is found, and only it.
  letters_at(image, 200, 300, 5, 185);
  const std::vector<InkBand> bands = unread_ink::unread_bands(image, {});
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].box, (Box{200, 300, 200 + 4 * 20 + 14, 322}));
}

TEST(UnreadInkBands, InkUnderAWordIsCovered) {
  Image image = page();
  letters_at(image, 100, 100, 8, 0);
  letters_at(image, 100, 200, 8, 180);
  const std::vector<OcrWord> read = {word("HHHH", 99, 99, 78, 24), word("HHHH", 179, 99, 76, 24)};
  const std::vector<InkBand> bands = unread_ink::unread_bands(image, read);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_DOUBLE_EQ(bands[0].box.y0, 200);
  // Two letters' ink is not a band.
  Image short_ink = page();
  letters_at(short_ink, 100, 100, 1, 0);
  EXPECT_TRUE(unread_ink::unread_bands(short_ink, {}).empty());
}

TEST(UnreadInkBands, AWordBesideTheImageCoversNothing) {
  // Boxes of a reading of another image: wholly left, right, above or below
  // this one, each with a neighbour's ink left uncovered.
  Image image = page();
  letters_at(image, 100, 100, 8, 0);
  const std::vector<InkBand> alone = unread_ink::unread_bands(image, {});
  ASSERT_EQ(alone.size(), 1u);
  const std::vector<OcrWord> beside = {
      word("HHHH", -300, 99, 120, 24), word("HHHH", kWidth + 40, 99, 120, 24),
      word("HHHH", 99, -200, 160, 24), word("HHHH", 99, kHeight + 50, 160, 24),
      word("HHHH", -2000, 99, 1000, 24)};
  const std::vector<InkBand> bands = unread_ink::unread_bands(image, beside);
  ASSERT_EQ(bands.size(), 1u);
  EXPECT_EQ(bands[0].box, alone[0].box);
}

TEST(UnreadInkBands, LinesApartAreBandsApartAndAParagraphIsOneBlock) {
  Image image = page();
  letters_at(image, 100, 40, 6, 180);   // a line alone
  letters_at(image, 500, 40, 6, 180);   // the same line, far along it
  letters_at(image, 100, 200, 10, 180); // a paragraph of three lines
  letters_at(image, 100, 228, 10, 180);
  letters_at(image, 100, 256, 10, 180);
  const std::vector<InkBand> bands = unread_ink::unread_bands(image, {});
  ASSERT_EQ(bands.size(), 3u);
  EXPECT_EQ(bands[0].box.x0, 100);
  EXPECT_EQ(bands[1].box.x0, 500);
  EXPECT_FALSE(bands[0].several_lines);
  EXPECT_EQ(bands[2].box, (Box{100, 200, 100 + 9 * 20 + 14, 278}));
  EXPECT_TRUE(bands[2].several_lines);
}

using TableReader = fixtures::RecordingBandReader;

TsvRow row(std::string text, int left, int top, int width, int height, int conf = 90,
           int line = 1) {
  return fixtures::line_word(std::move(text), left, top, width, height, conf, line);
}

TEST(UnreadInkReread, NothingIsReadWithoutABand) {
  Image image = page();
  letters_at(image, 100, 100, 8, 0);
  const std::vector<OcrWord> read = {word("HHHHHHHH", 98, 98, 160, 26)};
  TableReader reader;
  EXPECT_EQ(unread_ink::reread_unread_ink(image, read, reader.reader()), read);
  EXPECT_TRUE(reader.crops.empty());
}

TEST(UnreadInkReread, TheCropIsStretchedAndItsWordsComeBackInPagePixels) {
  Image image = page(250);
  letters_at(image, 100, 100, 8, 0);    // read
  letters_at(image, 100, 200, 8, 185);  // grey, unread
  const std::vector<OcrWord> read = {word("HHHHHHHH", 98, 98, 160, 26, {3, 1, 1})};
  TableReader reader;
  // Crop pixels: the margin is 11 px (half the band's height) on each side.
  reader.rows = {row("ΣΟΦΙΑ", 11, 11, 154, 22), row("noise", 80, 11, 20, 22, 12),
                 row("·", 100, 11, 4, 4)};
  const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, read, reader.reader());
  ASSERT_EQ(reader.crops.size(), 1u);
  EXPECT_EQ(reader.modes[0], PageSegMode::SingleLine);
  const Image& crop = reader.crops[0];
  EXPECT_EQ(crop.width(), 154 + 22);
  EXPECT_EQ(crop.height(), 22 + 22);
  EXPECT_EQ(crop.format(), Image::Format::Grey);
  EXPECT_EQ(crop.at(11, 11), 0);     // the grey stroke is black
  EXPECT_EQ(crop.at(5, 5), 255);     // the paper is white
  // The confident word with a letter joins, moved by the crop's corner, in
  // a block after the page's; the unsure one and the sign do not.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], read[0]);
  EXPECT_EQ(out[1], word("ΣΟΦΙΑ", 100, 200, 154, 22, {4, 1, 1}));
}

TEST(UnreadInkReread, CoveredInkIsPaperInTheCropAndNoWordIsReadTwice) {
  Image image = page();
  letters_at(image, 100, 100, 4, 0);    // read: ink from x 100 to 174
  letters_at(image, 180, 100, 6, 185);  // the same line, grey: x 180 to 294
  const std::vector<OcrWord> read = {word("HHHH", 98, 98, 78, 26, {1, 1, 1})};
  TableReader reader;
  // The crop's corner is (180 - 11, 100 - 11): a word over the one read,
  // and the grey word.
  reader.rows = {row("HHHH", 0, 10, 10, 24), row("IBAN", 11, 11, 114, 22)};
  const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, read, reader.reader());
  ASSERT_EQ(reader.crops.size(), 1u);
  const Image& crop = reader.crops[0];
  EXPECT_EQ(crop.at(180 - 169, 100 - 89), 0);  // the grey word's first stroke, stretched
  EXPECT_EQ(image.at(172, 100), 0);
  EXPECT_EQ(crop.at(172 - 169, 100 - 89), 255);  // the black word read: paper
  ASSERT_EQ(out.size(), 2u);
  // On the level of the line read, the new word takes its key and its
  // place after it; the word over the one read is not added again.
  EXPECT_EQ(out[0], read[0]);
  EXPECT_EQ(out[1], word("IBAN", 180, 100, 114, 22, {1, 1, 1}));
}

// The engine reads a cell's amount and its currency sign as two words; the
// sign joins with the amount, while a word of other signs (a rule read as
// "|", a speck as "~") is noise.
TEST(UnreadInkReread, ACurrencySignReadAsAWordOfItsOwnJoinsTheAmount) {
  struct Case {
    const char* sign;
    bool kept;
  };
  const Case cases[] = {{"€", true}, {"$", true}, {"£€", true}, {"|", false},
                        {"~", false}, {"—", false}, {"€|", false}};
  for (const Case& c : cases) {
    Image image = page();
    letters_at(image, 100, 100, 8, 185);  // grey, unread: x 100 to 254
    TableReader reader;
    // Crop pixels: the margin is 11 px on each side.
    reader.rows = {row("8.471,00", 11, 11, 120, 22), row(c.sign, 140, 11, 14, 22)};
    const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, {}, reader.reader());
    std::vector<std::string> texts;
    for (const OcrWord& w : out) texts.push_back(w.text);
    const std::vector<std::string> expected =
        c.kept ? std::vector<std::string>{"8.471,00", c.sign} : std::vector<std::string>{"8.471,00"};
    EXPECT_EQ(texts, expected) << c.sign;
    if (c.kept && out.size() == 2) {
      EXPECT_EQ(out[1], word(c.sign, 229, 100, 14, 22, out[0].line_key)) << c.sign;
    }
  }
}

TEST(UnreadInkReread, WhatTheFirstReadingLeftOfABandIsReadOnceMore) {
  Image image = page();
  letters_at(image, 100, 100, 12, 185);  // x 100 to 334
  // The first reading gives the band's first half; the second, on what is
  // left (x 180 to 334, its crop's corner at 169), the rest; a third
  // reading is never made.
  std::vector<std::vector<TsvRow>> answers = {{row("ΑΝΝΑ", 11, 11, 74, 22)},
                                              {row("ΜΑΡΙΑ", 11, 11, 154, 22)},
                                              {row("ΞΑΝΑ", 11, 11, 154, 22)}};
  std::vector<Image> crops;
  const unread_ink::BandReader reader = [&](const Image& crop, PageSegMode) {
    crops.push_back(crop);
    return answers[std::min<std::size_t>(crops.size() - 1, answers.size() - 1)];
  };
  const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, {}, reader);
  ASSERT_EQ(crops.size(), 2u);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, "ΑΝΝΑ");
  EXPECT_EQ(out[1].text, "ΜΑΡΙΑ");
  EXPECT_EQ(out[1], word("ΜΑΡΙΑ", 180, 100, 154, 22, out[0].line_key));  // on its level
  EXPECT_TRUE(unread_ink::ink_left_unread(image, out).empty());
}

// Turns `image` by `slope` (pixels down per pixel right) about its left
// edge, as a scan set slightly askew turns its lines.
Image sheared(const Image& image, double slope) {
  Image out(image.width(), image.height(), Image::Format::Grey, 255);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int from = y - static_cast<int>(std::lround(slope * x));
      if (from >= 0 && from < image.height()) out.at(x, y) = image.at(x, from);
    }
  }
  return out;
}

// Two grey lines set close, the second short (a value that runs on to it):
// one band, as tall as two lines and still judged one line. Each line is
// read on a crop of its own, with none of the other line's ink, as its own
// line of the band's block, the first before the second, so a reading of
// the two lines never takes both into one tall word and the second line's
// words come back.
TEST(UnreadInkReread, TwoLinesSetCloseAreReadLineByLine) {
  for (const double slope : {0.0, 0.012, -0.012}) {
    SCOPED_TRACE(slope);
    Image straight = page();
    letters_at(straight, 100, 100, 30, 190);  // x 100 to 694
    letters_at(straight, 100, 128, 8, 190);   // x 100 to 254
    const Image image = sheared(straight, slope);
    const std::vector<InkBand> bands = unread_ink::unread_bands(image, {});
    ASSERT_EQ(bands.size(), 1u);
    ASSERT_FALSE(bands[0].several_lines);
    std::vector<Image> crops;
    std::vector<PageSegMode> modes;
    // Rows of a crop that are mostly dark: a line's crossbars, as the
    // stretch makes them black.
    const auto dark_rows = [](const Image& crop) {
      int rows = 0;
      for (int y = 0; y < crop.height(); ++y) {
        int dark = 0;
        for (int x = 0; x < crop.width(); ++x) dark += crop.at(x, y) < 128 ? 1 : 0;
        if (dark * 2 > crop.width()) ++rows;
      }
      return rows;
    };
    const unread_ink::BandReader reader = [&](const Image& crop, PageSegMode psm) {
      crops.push_back(crop);
      modes.push_back(psm);
      // A crop of both lines reads as one tall word; the first line alone
      // as its words, the second as its own, each over all its ink.
      // On the turned lines, boxes of a line's height at its first letters.
      const int h = slope == 0 ? crop.height() - 22 : 22;
      if (dark_rows(crop) > 2) return std::vector<TsvRow>{row("Sy", 11, 11, 30, h)};
      return crop.width() > 400 ? std::vector<TsvRow>{row("IBAN:", 11, 11, 294, h),
                                                     row("GR10", 311, 11, 300, h)}
                                : std::vector<TsvRow>{row("3456", 11, 11, 154, h)};
    };
    const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, {}, reader);
    // The first reading reads the two lines apart. On the turned lines,
    // what the words' boxes leave of the first line is read once more.
    ASSERT_GE(crops.size(), 2u);
    for (const PageSegMode mode : modes) EXPECT_EQ(mode, PageSegMode::SingleLine);
    // No crop holds ink of the other line.
    for (const Image& crop : crops) EXPECT_LE(dark_rows(crop), 2);
    const auto first = [&](const std::string& text) {
      return std::find_if(out.begin(), out.end(), [&](const OcrWord& w) { return w.text == text; });
    };
    const auto iban = first("IBAN:");
    const auto gr = first("GR10");
    const auto rest = first("3456");
    ASSERT_NE(iban, out.end()) << testing::PrintToString(out);
    ASSERT_NE(gr, out.end()) << testing::PrintToString(out);
    ASSERT_NE(rest, out.end()) << testing::PrintToString(out);
    EXPECT_EQ(first("Sy"), out.end());
    EXPECT_LT(iban, gr);
    EXPECT_LT(gr, rest);
    EXPECT_EQ(gr->line_key, iban->line_key);
    const auto [block, paragraph, line] = iban->line_key;
    EXPECT_EQ(rest->line_key, (LineKey{block, paragraph, line + 1}));
    EXPECT_GT(rest->top, iban->top + 20);
    if (slope == 0) {
      EXPECT_NEAR(rest->left, 100, 1);
      EXPECT_EQ(crops.size(), 2u);
      EXPECT_EQ(out.size(), 3u) << testing::PrintToString(out);
      EXPECT_TRUE(unread_ink::ink_left_unread(image, out).empty());
    }
  }
}

TEST(UnreadInkReread, TheCellsOfARowReadBandByBandMakeOneLine) {
  Image image = page();
  letters_at(image, 100, 100, 5, 0);  // a label cell: x 100 to 194
  letters_at(image, 400, 98, 9, 0);   // its value cell, far along the row, a little higher
  // Each band's crop starts 11 px before its ink. The value's band, a
  // little higher, is read first: the order on the line is by the left edge.
  const unread_ink::BandReader reader = [](const Image& crop, PageSegMode) {
    return crop.width() > 150 ? std::vector<TsvRow>{row("147953284", 11, 11, 174, 22)}
                              : std::vector<TsvRow>{row("Α.Φ.Μ.", 11, 11, 94, 22)};
  };
  const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, {}, reader);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, "Α.Φ.Μ.");
  EXPECT_EQ(out[1].text, "147953284");
  EXPECT_EQ(out[1].line_key, out[0].line_key);
  EXPECT_DOUBLE_EQ(out[1].left, 400);
  EXPECT_DOUBLE_EQ(out[1].top, 98);
}

TEST(UnreadInkReread, ABandReadToNoAvailStaysUnreadForTheVerification) {
  Image image = page();
  letters_at(image, 100, 100, 12, 185);
  letters_at(image, 100, 300, 2, 185);  // too little ink to warn of
  int reads = 0;
  const unread_ink::BandReader nothing = [&](const Image&, PageSegMode) {
    ++reads;
    return std::vector<TsvRow>{row("~~", 0, 0, 40, 20)};
  };
  const std::vector<OcrWord> out = unread_ink::reread_unread_ink(image, {}, nothing);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(reads, 2);  // each band once
  const std::vector<InkBand> left = unread_ink::ink_left_unread(image, out);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].box, (Box{100, 100, 100 + 11 * 20 + 14, 122}));
}

// A page with more bands of unread ink than one page may read again: the
// bands with the most ink are read, a line of text before the pairs of
// marks that stand apart down the margin.
TEST(UnreadInkReread, OnAPageOfManyBandsThoseWithTheMostInkAreRead) {
  Image image(kWidth, 1600, Image::Format::Grey, 255);
  const int marks = static_cast<int>(unread_ink::MAX_BANDS_PER_PAGE) + 3;
  for (int k = 0; k < marks; ++k) letters_at(image, 700, 60 + k * 120, 2, 0);
  letters_at(image, 100, 1500, 20, 0);  // the line of text, no word over it
  TableReader reader;
  unread_ink::reread_unread_ink(image, {}, reader.reader());
  ASSERT_EQ(reader.crops.size(), unread_ink::MAX_BANDS_PER_PAGE);
  EXPECT_TRUE(std::any_of(reader.crops.begin(), reader.crops.end(),
                          [](const Image& crop) { return crop.width() > 19 * 20; }))
      << "the line of text was not read again";
}

// Drawing in strokes: a segment of a pen `width` pixels wide.
void stroke(Image& image, double x0, double y0, double x1, double y1, double width,
            std::uint8_t level) {
  const double r = width / 2;
  const int left = static_cast<int>(std::floor(std::min(x0, x1) - r));
  const int right = static_cast<int>(std::ceil(std::max(x0, x1) + r));
  const int top = static_cast<int>(std::floor(std::min(y0, y1) - r));
  const int bottom = static_cast<int>(std::ceil(std::max(y0, y1) + r));
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  const double length2 = std::max(1e-9, dx * dx + dy * dy);
  for (int y = std::max(0, top); y <= std::min(image.height() - 1, bottom); ++y) {
    for (int x = std::max(0, left); x <= std::min(image.width() - 1, right); ++x) {
      const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / length2, 0.0, 1.0);
      const double ex = x - (x0 + t * dx);
      const double ey = y - (y0 + t * dy);
      if (ex * ex + ey * ey <= r * r) image.at(x, y) = std::min(image.at(x, y), level);
    }
  }
}

// An H of 14 x 22 px in 2.5 px strokes whose foot's middle stands at
// (x, y), turned by `degrees` about it (its head towards -y turned).
void turned_letter(Image& image, double x, double y, double degrees, std::uint8_t level) {
  const double a = degrees * M_PI / 180;
  const auto at = [&](double u, double v) {  // u along the foot, v up the letter
    return std::pair{x + u * std::cos(a) + v * std::sin(a), y + u * std::sin(a) - v * std::cos(a)};
  };
  const auto line = [&](double u0, double v0, double u1, double v1) {
    const auto [xa, ya] = at(u0, v0);
    const auto [xb, yb] = at(u1, v1);
    stroke(image, xa, ya, xb, yb, 2.5, level);
  };
  line(-6, 0, -6, 22);
  line(6, 0, 6, 22);
  line(-6, 11, 6, 11);
}

// A round rubber stamp centred at (cx, cy): two rings and `letters`
// letters set round between them, their feet towards the centre.
void stamp(Image& image, double cx, double cy, int letters, std::uint8_t level) {
  const auto ring = [&](double r, double width) {
    for (int k = 0; k < 720; ++k) {
      const double a0 = k * M_PI / 360;
      const double a1 = (k + 1) * M_PI / 360;
      stroke(image, cx + r * std::cos(a0), cy + r * std::sin(a0), cx + r * std::cos(a1),
             cy + r * std::sin(a1), width, level);
    }
  };
  ring(145, 4);
  ring(100, 2.5);
  for (int k = 0; k < letters; ++k) {
    const double a = 2 * M_PI * k / letters;
    turned_letter(image, cx + 111 * std::sin(a), cy - 111 * std::cos(a), a * 180 / M_PI, level);
  }
}

// A signature: a tall first letter, a run of loops a pen leaves without
// lifting, and a long stroke back under them.
void signature(Image& image, double x, double y, std::uint8_t level) {
  double px = x;
  double py = y;
  for (int k = 1; k <= 400; ++k) {
    const double t = k * 0.1;
    const double nx = x + 9 * t + 22 * std::sin(t * 1.1);
    const double ny = y - 34 * std::sin(t * 1.1) * (t < 6 ? 2.0 : 1.0) + 0.6 * t;
    stroke(image, px, py, nx, ny, 3.5, level);
    px = nx;
    py = ny;
  }
  stroke(image, x - 10, y + 60, x + 380, y + 40, 3, level);
}

struct ShapeCase {
  const char* what;
  void (*draw)(Image&);
  bool text;
};

// Ink that stays unread counts for the verification only where it is shaped
// as a line of text: glyph-sized strokes side by side on one straight
// baseline. A stamp's rings and the letters set round them, and a
// signature's strokes, are no text, but a line of text inside a stamp or
// beside a signature is.
TEST(UnreadInkLeftUnread, OnlyInkShapedAsALineOfTextStaysUnread) {
  const ShapeCase cases[] = {
      {"a line of small grey text", [](Image& i) { letters_at(i, 100, 150, 10, 180); }, true},
      {"a word of four letters", [](Image& i) { letters_at(i, 300, 150, 4, 150); }, true},
      {"a line turned two degrees",
       [](Image& i) {
         for (int k = 0; k < 12; ++k) turned_letter(i, 100 + k * 20, 200 - k * 0.7, -2, 170);
       },
       true},
      {"letters reaching below the line",
       [](Image& i) {
         letters_at(i, 100, 150, 10, 170);
         for (int k = 1; k < 10; k += 3) rect(i, 100 + k * 20, 172, 102 + k * 20, 180, 170);
       },
       true},
      {"print too faint to keep its letters whole",
       [](Image& i) {
         for (int k = 0; k < 14; ++k) {
           if (k % 4 == 2) continue;  // a letter gone to paper
           const int left = 100 + k * 20;
           // Each stem broken, the crossbar half gone.
           rect(i, left, 150, left + 3, 164, 190);
           rect(i, left, 160, left + 7, 163, 190);
           rect(i, left + 11, 158, left + 14, 172, 190);
           if (k % 3 == 0) rect(i, left, 167, left + 3, 172, 190);
         }
       },
       true},
      {"a round stamp", [](Image& i) { stamp(i, 450, 200, 30, 90); }, false},
      {"a round stamp of grey ink", [](Image& i) { stamp(i, 450, 200, 24, 170); }, false},
      {"a signature", [](Image& i) { signature(i, 150, 200, 40); }, false},
      {"a pen's flat stroke",
       [](Image& i) { stroke(i, 300, 200, 442, 210, 3.5, 60); },
       false},
      {"a line of text inside a stamp's rings",
       [](Image& i) {
         stamp(i, 450, 200, 30, 90);
         letters_at(i, 390, 190, 6, 150);
       },
       true},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = page();
    c.draw(image);
    // The ink is there to be found at all, and enough of it to warn of.
    const std::vector<InkBand> bands = unread_ink::unread_bands(image, {});
    ASSERT_FALSE(bands.empty());
    EXPECT_TRUE(std::any_of(bands.begin(), bands.end(), [](const InkBand& b) {
      return b.ink_cells >= unread_ink::UNREAD_MIN_CELLS;
    }));
    EXPECT_EQ(!unread_ink::ink_left_unread(image, {}).empty(), c.text);
  }
  // A signature beside a line of text leaves the line alone unread.
  Image image = page();
  signature(image, 80, 200, 40);
  letters_at(image, 600, 190, 8, 170);
  const std::vector<InkBand> left = unread_ink::ink_left_unread(image, {});
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].box, (Box{600, 190, 600 + 7 * 20 + 14, 212}));
}

// A scanned table's rule keeps a lighter edge along it, two pixels thick,
// that the scan breaks into runs too short to be taken as a rule; at a
// corner (a cell's frame, or where paint turned to paper cut a rule off
// beside a cell's side) the edges of the two rules meet in an L that no
// rule's piece is shaped as, and it reads as broken print. The edges go with
// their rules; a line of print set against the rule's edge stays unread.
TEST(UnreadInkLeftUnread, ARulesBrokenEdgeGoesWithIt) {
  for (const std::uint8_t level : {std::uint8_t{120}, std::uint8_t{170}}) {
    SCOPED_TRACE(testing::Message() << "rules at grey " << int(level));
    Image image = page();
    rect(image, 100, 100, 600, 102, level);  // the top rule
    rect(image, 600, 100, 602, 300, level);  // the right rule
    for (int x = 300; x < 590; x += 36) rect(image, x, 102, std::min(590, x + 34), 104, 200);
    for (int y = 104; y < 170; y += 36) rect(image, 598, y, 600, y + 34, 200);
    rect(image, 590, 102, 600, 110, 200);  // grey filling the corner
    ASSERT_FALSE(unread_ink::unread_bands(image, {}).empty());
    EXPECT_TRUE(unread_ink::ink_left_unread(image, {}).empty());
    letters_at(image, 300, 104, 8, 170);
    const std::vector<InkBand> left = unread_ink::ink_left_unread(image, {});
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].box, (Box{300, 104, 300 + 7 * 20 + 14, 126}));
  }
}

// A shaded fill from (x0, y0) to (x1, y1) about `level`, with a scan's
// grain: each pixel up to 9 levels either way of it, at random.
void shade(Image& image, int x0, int y0, int x1, int y1, int level) {
  std::uint32_t seed = 12345;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      seed = seed * 1664525u + 1013904223u;
      image.at(x, y) = static_cast<std::uint8_t>(level + static_cast<int>((seed >> 24) % 19) - 9);
    }
  }
}

// A row of `letters` bold letters (an H of 6 px strokes, 26 x 30 px, 14 px
// apart) from (x, y) at grey `level`.
void bold_letters_at(Image& image, int x, int y, int letters, std::uint8_t level) {
  for (int k = 0; k < letters; ++k) {
    const int left = x + k * 40;
    rect(image, left, y, left + 6, y + 30, level);
    rect(image, left + 20, y, left + 26, y + 30, level);
    rect(image, left, y + 12, left + 26, y + 18, level);
  }
}

// A header row shaded at the ink threshold (white paper: ink is darker than
// 215) whose grain dips on either side of it is no text; print on it is,
// where it is INK_CONTRAST darker than the shade, as print on paper must be
// darker than the paper; print on the paper beside it is measured against
// the paper.
TEST(UnreadInkLeftUnread, AShadesGrainIsNoTextButPrintOnItIs) {
  struct Case {
    const char* what;
    void (*draw)(Image&);
    bool unread;
  };
  const Case cases[] = {
      {"a shade at the threshold", [](Image& i) { shade(i, 60, 100, 840, 160, 214); }, false},
      {"a shade just lighter", [](Image& i) { shade(i, 60, 100, 840, 160, 220); }, false},
      {"a shade just darker", [](Image& i) { shade(i, 60, 100, 840, 160, 208); }, false},
      {"a shade in two cells, a rule between them",
       [](Image& i) {
         shade(i, 60, 100, 840, 160, 214);
         rect(i, 400, 96, 402, 164, 90);
       },
       false},
      {"black print on the shade",
       [](Image& i) {
         shade(i, 60, 100, 840, 160, 214);
         letters_at(i, 300, 120, 8, 30);
       },
       true},
      {"grey print on the shade",
       [](Image& i) {
         shade(i, 60, 100, 840, 160, 214);
         letters_at(i, 300, 120, 8, 150);
       },
       true},
      {"bold grey print on the shade",
       [](Image& i) {
         shade(i, 60, 100, 840, 160, 214);
         bold_letters_at(i, 200, 115, 8, 170);
       },
       true},
      {"print on the paper beside the shade",
       [](Image& i) {
         shade(i, 60, 100, 840, 160, 214);
         letters_at(i, 300, 200, 8, 185);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = page();
    c.draw(image);
    EXPECT_EQ(!unread_ink::ink_left_unread(image, {}).empty(), c.unread);
  }
  // The print on the shade is the band, none of the shade around it.
  Image image = page();
  shade(image, 60, 100, 840, 160, 214);
  letters_at(image, 300, 120, 8, 30);
  const std::vector<InkBand> left = unread_ink::ink_left_unread(image, {});
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].box, (Box{300, 120, 300 + 7 * 20 + 14, 142}));
}

// `count` arches eight rows high and 14 wide, 20 apart from column x: the
// tops of round glyphs, standing on row `top` + 7, or with `feet` their
// feet, hanging from row `top`.
void arches(Image& image, int x, int top, int count, bool feet) {
  for (int k = 0; k < count; ++k) {
    const int left = x + k * 20;
    const int bar = feet ? top + 6 : top;
    rect(image, left, bar, left + 14, bar + 2, 150);
    rect(image, left, top, left + 3, top + 8, 150);
    rect(image, left + 11, top, left + 14, top + 8, 150);
  }
}

// Paint turned to paper cuts the glyphs of a line it reaches into: what
// stays of a neighbouring line's glyphs beyond the paint's top or bottom
// edge, a few rows of their tops or feet, is no text, while a value's
// letters left beside the paint, or reaching well beyond its edge, are.
TEST(UnreadInkLeftUnread, GlyphsCutByPaintGoWithItAndLettersBesideItStay) {
  const Box paint[] = {{100, 141, 600, 181}};  // rows 141..180, turned to paper
  struct Case {
    const char* what;
    void (*draw)(Image&);
    bool unread;  // with the paint's box known
  };
  const Case cases[] = {
      {"glyph tops of the line above the paint", [](Image& i) { arches(i, 110, 133, 20, false); },
       false},
      {"glyph feet of the line below the paint", [](Image& i) { arches(i, 110, 181, 20, true); },
       false},
      {"glyph tops beyond the paint's columns", [](Image& i) { arches(i, 610, 133, 12, false); },
       true},
      {"a value's letters left beside its paint", [](Image& i) { letters_at(i, 600, 150, 5, 150); },
       true},
      {"letters reaching well beyond the paint's edge",
       [](Image& i) {
         letters_at(i, 200, 175, 8, 150);
         rect(i, 100, 141, 600, 181, 255);
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image(kWidth + 200, kHeight, Image::Format::Grey, 255);
    c.draw(image);
    // Without the paint's box every one of them reads as text left unread.
    ASSERT_FALSE(unread_ink::ink_left_unread(image, {}).empty());
    EXPECT_EQ(!unread_ink::ink_left_unread(image, {}, paint).empty(), c.unread);
  }
}

// ---------------------------------------------------------------- two lines read as one

// A page of ten lines of two words 20 pixels tall, and a line (block 1,
// line 12) on which the engine boxed a name and the street under it as two
// words 46 pixels tall at (300, 200) and (350, 200), with a symbol box
// of that height for each code point when `symbols`.
std::vector<OcrWord> page_with_merged_line(double tall = 46, bool symbols = true) {
  std::vector<OcrWord> words;
  for (int k = 0; k < 10; ++k) {
    words.push_back(word("Όνομα", 40, 20 + 30 * k, 70, 20, {1, 1, 1 + k}));
    words.push_back(word("Στοιχεία", 120, 20 + 30 * k, 90, 20, {1, 1, 1 + k}));
  }
  words.push_back(word("Πελάτης", 40, 300, 80, 20, {1, 1, 11}));
  for (auto [text, left] : {std::pair<const char*, double>{"..", 300}, {"λαάκης", 350}}) {
    OcrWord w = word(text, left, 200, 40, tall, {1, 1, 12});
    if (symbols) {
      for (int k = 0; k < 2; ++k) {
        w.glyphs.push_back(Box{left + 20 * k, 200, left + 20 * k + 18, 200 + tall});
      }
    }
    words.push_back(std::move(w));
  }
  return words;
}

TEST(MergedLines, TwoLinesReadAsOneAreReadAgainAsABlock) {
  const Image image = page();
  const std::vector<OcrWord> read = page_with_merged_line();
  TableReader reader;
  // In the crop's pixels: the crop begins 4 pixels before the tall words.
  reader.rows = {row("Μιχαήλ", 4, 4, 60, 20, 91, 1), row("Φαιστού", 4, 28, 70, 20, 90, 2),
                 row("9", 80, 28, 10, 20, 88, 2)};
  const std::vector<OcrWord> out = unread_ink::reread_merged_lines(image, read, reader.reader());
  ASSERT_EQ(reader.crops.size(), 1u);
  EXPECT_EQ(reader.modes[0], PageSegMode::SingleBlock);
  EXPECT_EQ(reader.crops[0].width(), 90 + 8);
  EXPECT_EQ(reader.crops[0].height(), 46 + 8);
  ASSERT_EQ(out.size(), read.size() - 2 + 3);
  EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "λαάκης"; }));
  // In the page's pixels, as lines of a block of their own, in place of the
  // words they replace.
  const std::vector<OcrWord> fresh(out.end() - 3, out.end());
  EXPECT_EQ(fresh[0].text, "Μιχαήλ");
  EXPECT_EQ(fresh[0].left, 300);
  EXPECT_EQ(fresh[0].top, 200);
  EXPECT_EQ(fresh[1].top, 224);
  EXPECT_EQ(fresh[0].line_key, (LineKey{2, 1, 1}));
  EXPECT_EQ(fresh[1].line_key, (LineKey{2, 1, 2}));
  EXPECT_EQ(fresh[2].line_key, fresh[1].line_key);
  EXPECT_TRUE(std::equal(read.begin(), read.end() - 2, out.begin()));
}

TEST(MergedLines, AReadingThatIsNoBetterOrALineOfLargePrintStays) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<TsvRow> rows;
    bool read;  // the crop is read at all
  } cases[] = {
      {"the block reads one line again", page_with_merged_line(),
       {row("Μιχαήλ", 4, 4, 60, 20), row("Τζανακάκης", 70, 4, 20, 20)}, true},
      {"the block reads words as tall", page_with_merged_line(),
       {row("Μιχαήλ", 4, 4, 60, 40, 90, 1), row("Φαιστού", 4, 28, 70, 20, 90, 2)}, true},
      {"far fewer letters than the page read", page_with_merged_line(),
       {row("Μ", 4, 4, 20, 20, 90, 1), row("Φα", 4, 28, 20, 20, 90, 2)}, true},
      {"unsure words only", page_with_merged_line(),
       {row("Μιχαήλ", 4, 4, 60, 20, 12, 1), row("Φαιστού", 4, 28, 70, 20, 12, 2)}, true},
      {"words of a usual height", page_with_merged_line(30), {}, false},
      {"large print whose symbols stand on one line", page_with_merged_line(46, false), {}, false},
  };
  // Large print: its boxes tall, its symbols of one line's height.
  for (OcrWord& w : cases[5].words) {
    if (w.height < 40) continue;
    for (int k = 0; k < 2; ++k) w.glyphs.push_back(Box{w.left + 20 * k, 205, w.left + 20 * k + 18, 230});
  }
  const Image image = page();
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableReader reader;
    reader.rows = c.rows;
    EXPECT_EQ(unread_ink::reread_merged_lines(image, c.words, reader.reader()), c.words);
    EXPECT_EQ(reader.crops.size(), c.read ? 1u : 0u);
  }
  // Without boxes for its symbols a word's own box tells its height.
  TableReader reader;
  reader.rows = {row("Μιχαήλ", 4, 4, 60, 20, 91, 1), row("Φαιστού", 4, 28, 70, 20, 90, 2)};
  const std::vector<OcrWord> bare = page_with_merged_line(46, false);
  EXPECT_NE(unread_ink::reread_merged_lines(image, bare, reader.reader()), bare);
}

// A reading whose word box took in a rule under it is judged by its
// symbols' height; a word the crop's margin reaches above the tall words
// goes with them, so that the crop's edge cuts no word.
TEST(MergedLines, ARulesInkInAWordBoxAndAWordAtTheCropsEdge) {
  const Image image = page();
  std::vector<OcrWord> read = page_with_merged_line();
  read.push_back(word("Οδός", 300, 178, 40, 20, {1, 1, 13}));  // two pixels above
  TableReader reader;
  TsvRow ruled = row("Μιχαήλ", 4, 26, 60, 34, 91, 1);  // its box down to the rule
  for (int k = 0; k < 6; ++k) ruled.glyphs.push_back(TsvGlyph{Box{4.0 + 10 * k, 26, 13.0 + 10 * k, 46}});
  reader.rows = {row("Οδός", 4, 4, 40, 20, 90, 1), ruled, row("Φαιστού", 4, 50, 70, 20, 90, 2)};
  const std::vector<OcrWord> out = unread_ink::reread_merged_lines(image, read, reader.reader());
  ASSERT_EQ(reader.crops.size(), 1u);
  EXPECT_EQ(reader.crops[0].height(), 246 - 178 + 8);
  EXPECT_EQ(out.size(), read.size() - 3 + 3);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "Μιχαήλ"; }));
  EXPECT_TRUE(std::none_of(out.begin(), out.end(), [](const OcrWord& w) { return w.text == "λαάκης"; }));
}

// A shaded cell's amount that the page read boxed with the cell's frame as
// tall letters ("πο", "πι"): where the crop as it stands reads no two
// lines, it is read again with the frame's rules turned to paper, and its
// one line of the usual height takes the tall words' place on their own
// line.
TEST(MergedLines, ALineThatTookInItsBoxsRulesIsReadAgainWithoutThem) {
  Image image = page();
  rect(image, 280, 197, 420, 199, 0);  // the cell's top rule
  rect(image, 280, 247, 420, 249, 0);  // its bottom rule
  rect(image, 297, 190, 299, 256, 0);  // its left rule
  const std::vector<OcrWord> read = page_with_merged_line();
  TableReader reader;
  reader.rows = {row("214,50", 40, 14, 60, 20, 93, 1)};
  const std::vector<OcrWord> out = unread_ink::reread_merged_lines(image, read, reader.reader());
  ASSERT_EQ(reader.crops.size(), 2u);
  // The crops begin at (296, 196): the rules are ink in the first and paper
  // in the second.
  EXPECT_EQ(reader.crops[0].at(50, 2), 0);
  const Image& crop = reader.crops[1];
  EXPECT_EQ(crop.at(50, 2), 255);
  EXPECT_EQ(crop.at(50, 52), 255);
  EXPECT_EQ(crop.at(2, 30), 255);
  ASSERT_EQ(out.size(), read.size() - 1);
  const OcrWord& fresh = out.back();
  EXPECT_EQ(fresh.text, "214,50");
  EXPECT_EQ(fresh.left, 296 + 40);
  EXPECT_EQ(fresh.top, 196 + 14);
  EXPECT_EQ(fresh.line_key, (LineKey{1, 1, 12}));
  EXPECT_TRUE(std::equal(read.begin(), read.end() - 2, out.begin()));

  // Without the rules a reading of one line is no better than the tall one.
  TableReader plain;
  plain.rows = reader.rows;
  EXPECT_EQ(unread_ink::reread_merged_lines(page(), read, plain.reader()), read);
  EXPECT_EQ(plain.crops.size(), 1u);

  // A crop that takes in another line's words (a word of the line above
  // reaching down into it) is not read again without its rules.
  std::vector<OcrWord> reaching = read;
  reaching.push_back(word("Ταχ.", 310, 180, 40, 30, {1, 1, 10}));
  TableReader wide;
  wide.rows = reader.rows;
  EXPECT_EQ(unread_ink::reread_merged_lines(image, reaching, wide.reader()), reaching);
  EXPECT_EQ(wide.crops.size(), 1u);
}

}  // namespace
}  // namespace quorvel
