// Light print on a dark ground: which areas are dark grounds, how a
// ground's crop is turned to dark strokes on white, and when the words read
// on it take the place of the page read's words there. The engine is
// replaced by a reader that answers from a table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ocr/dark_ground.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

using dark_ground::DarkGround;

constexpr int kWidth = 1000;
constexpr int kHeight = 600;

Rgb grey(std::uint8_t v) { return Rgb{v, v, v}; }

// A row of `letters` H shapes (2 px strokes, 14 x 22 px, 20 px apart) from
// (x, y) in `colour`.
void letters_at(Image& image, int x, int y, int letters, Rgb colour) {
  for (int k = 0; k < letters; ++k) {
    const int left = x + 20 * k;
    image.fill_rect(left, y, left + 2, y + 22, colour);
    image.fill_rect(left + 12, y, left + 14, y + 22, colour);
    image.fill_rect(left, y + 10, left + 14, y + 12, colour);
  }
}

// A scanned page with a band from (100, 100) to (700, 160) of `ground`,
// holding `letters` letters of `ink` from (130, 120).
Image banded_page(Rgb ground, Rgb ink, int letters, int band_width = 600) {
  Image image = fixtures::noisy_paper(kWidth, kHeight, 250).to_rgb();
  image.fill_rect(100, 100, 100 + band_width, 160, ground);
  letters_at(image, 130, 120, letters, ink);
  return image;
}

TEST(DarkGrounds, ABandOfDarkPaintHoldingLightPrintIsOne) {
  struct Case {
    const char* what;
    Image image;
    bool found;
  } cases[] = {
      {"white letters on a mid grey band", banded_page(grey(80), grey(250), 12), true},
      {"white letters on a dark green band", banded_page(Rgb{20, 90, 40}, grey(245), 12), true},
      {"a dark band without light print", banded_page(grey(80), grey(80), 12), false},
      {"a band narrower than an inch", banded_page(grey(80), grey(250), 6, 150), false},
      {"dark letters on a pale shading", banded_page(grey(215), grey(0), 12), false},
      {"dark print on white paper", banded_page(grey(250), grey(0), 20), false},
  };
  // Bold black capitals, their stems as wide as two cells: no ground.
  Image bold = fixtures::noisy_paper(kWidth, kHeight, 250).to_rgb();
  for (int k = 0; k < 12; ++k) {
    bold.fill_rect(100 + 40 * k, 100, 116 + 40 * k, 150, grey(0));
    bold.fill_rect(100 + 40 * k, 120, 136 + 40 * k, 132, grey(0));
  }
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<DarkGround> grounds = dark_ground::dark_grounds(c.image);
    ASSERT_EQ(grounds.size(), c.found ? 1u : 0u);
    if (!c.found) continue;
    // The band's own box, its blurred edge left out, and its levels.
    const DarkGround& g = grounds[0];
    EXPECT_GE(g.box.x0, 100);
    EXPECT_LE(g.box.x0, 104);
    EXPECT_GE(g.box.y0, 100);
    EXPECT_LE(g.box.y0, 104);
    EXPECT_LE(g.box.x1, 700);
    EXPECT_GE(g.box.x1, 696);
    EXPECT_LE(g.box.y1, 160);
    EXPECT_GE(g.box.y1, 156);
    EXPECT_LT(g.ground, 100);
    EXPECT_GE(g.light, g.ground + dark_ground::LIGHT_CONTRAST);
  }
  EXPECT_TRUE(dark_ground::dark_grounds(bold).empty());
  EXPECT_TRUE(dark_ground::dark_grounds(Image()).empty());
}

TEST(DarkGrounds, TwoBandsComeTopToBottomAndAPageHighAreaIsNone) {
  Image image = fixtures::noisy_paper(kWidth, kHeight, 250).to_rgb();
  image.fill_rect(100, 400, 700, 450, grey(70));
  letters_at(image, 130, 414, 10, grey(250));
  image.fill_rect(100, 100, 700, 150, grey(70));
  letters_at(image, 130, 114, 10, grey(250));
  const std::vector<DarkGround> grounds = dark_ground::dark_grounds(image);
  ASSERT_EQ(grounds.size(), 2u);
  EXPECT_LT(grounds[0].box.y0, grounds[1].box.y0);

  // A dark picture over half the page's height, light marks in it.
  Image picture = fixtures::noisy_paper(kWidth, kHeight, 250).to_rgb();
  picture.fill_rect(100, 50, 700, 450, grey(60));
  letters_at(picture, 130, 200, 10, grey(250));
  EXPECT_TRUE(dark_ground::dark_grounds(picture).empty());
}

// A heading row as high as its bold light letters (a spreadsheet's row on a
// dark fill): the letters cut the band's dark cells into pieces, which are
// one ground; two bands on the same rows with paper between them stay two.
TEST(DarkGrounds, ABandCutByItsLettersIsOneGround) {
  // Words of six solid letters 10 x 16 px, 4 px apart, 30 px between words,
  // in a band 24 px high from (100, 100).
  const auto words_in_band = [](Image& image, int left, int right) {
    image.fill_rect(left, 100, right, 124, grey(70));
    for (int x = left + 12; x + 84 <= right; x += 114) {
      for (int k = 0; k < 6; ++k) image.fill_rect(x + 14 * k, 104, x + 14 * k + 10, 120, grey(245));
    }
  };
  Image one = fixtures::noisy_paper(kWidth, kHeight, 250).to_rgb();
  words_in_band(one, 100, 900);
  const std::vector<DarkGround> grounds = dark_ground::dark_grounds(one);
  ASSERT_EQ(grounds.size(), 1u);
  EXPECT_LE(grounds[0].box.x0, 120);
  EXPECT_GE(grounds[0].box.x1, 880);
  EXPECT_LE(grounds[0].box.y1 - grounds[0].box.y0, 30);

  Image two = fixtures::noisy_paper(kWidth, kHeight, 250).to_rgb();
  words_in_band(two, 100, 440);
  words_in_band(two, 520, 900);
  const std::vector<DarkGround> apart = dark_ground::dark_grounds(two);
  ASSERT_EQ(apart.size(), 2u);
  EXPECT_LE(std::min(apart[0].box.x1, apart[1].box.x1), 450);
  EXPECT_GE(std::max(apart[0].box.x0, apart[1].box.x0), 510);
}

TEST(DarkGrounds, TheCropIsTurnedToDarkStrokesOnWhite) {
  const Image image = banded_page(grey(80), grey(250), 12);
  const std::vector<DarkGround> grounds = dark_ground::dark_grounds(image);
  ASSERT_EQ(grounds.size(), 1u);
  const dark_ground::GroundCrop crop = dark_ground::prepared_crop(image, grounds[0]);
  EXPECT_EQ(crop.image.format(), Image::Format::Grey);
  EXPECT_EQ(crop.image.width(), static_cast<int>(grounds[0].box.x1 - grounds[0].box.x0) + 20);
  EXPECT_EQ(crop.image.height(), static_cast<int>(grounds[0].box.y1 - grounds[0].box.y0) + 20);
  // A letter's stem is black, the ground beside it and the margin white.
  const auto at = [&](int x, int y) { return crop.image.at(x - crop.left, y - crop.top); };
  EXPECT_LT(at(131, 125), 40);
  EXPECT_GT(at(137, 125), 215);
  EXPECT_GT(at(400, 110), 215);
  EXPECT_EQ(crop.image.at(2, 2), 255);
}

using TableReader = fixtures::RecordingBandReader;

TsvRow row(std::string text, int left, int top, int width, int height, int conf = 90,
           int line = 1) {
  return fixtures::line_word(std::move(text), left, top, width, height, conf, line);
}

// The page read of the banded page: two garbled words on the band (block
// 1, line 1) and a line of the page under it (block 1, line 2).
std::vector<OcrWord> banded_read() {
  return {fixtures::ocr_word("va", 200, 115, 24, 30, {1, 1, 1}),
          fixtures::ocr_word("oT", 300, 115, 20, 30, {1, 1, 1}),
          fixtures::ocr_word("Τιμολόγιο", 100, 300, 120, 22, {1, 1, 2})};
}

TEST(DarkGroundReread, ABetterReadingTakesThePlaceOfTheGroundsWords) {
  const Image image = banded_page(grey(80), grey(250), 12);
  const std::vector<DarkGround> grounds = dark_ground::dark_grounds(image);
  ASSERT_EQ(grounds.size(), 1u);
  const int left = static_cast<int>(grounds[0].box.x0) - 10;
  const int top = static_cast<int>(grounds[0].box.y0) - 10;
  TableReader reader;
  reader.rows = {row("ΗΛΕΚΤΡΟΚΟΣΜΟΣ", 30, 20, 200, 22, 92, 1),
                 row("Λεωφ.", 30, 50, 60, 14, 95, 2), row("Κουντουριώτη", 100, 50, 150, 14, 94, 2),
                 row("~", 300, 50, 10, 14, 20, 2)};
  const std::vector<OcrWord> read = banded_read();
  const std::vector<OcrWord> out =
      dark_ground::reread_dark_grounds(image, read, reader.reader());
  ASSERT_EQ(reader.crops.size(), 1u);
  EXPECT_EQ(reader.modes[0], PageSegMode::SingleBlock);
  // Two lines for one: a block of its own, where the garbled words stood,
  // in the page's pixels; the unsure word left out.
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0].text, "ΗΛΕΚΤΡΟΚΟΣΜΟΣ");
  EXPECT_EQ(out[0].left, left + 30);
  EXPECT_EQ(out[0].top, top + 20);
  EXPECT_EQ(out[0].line_key, (LineKey{2, 1, 1}));
  EXPECT_EQ(out[1].text, "Λεωφ.");
  EXPECT_EQ(out[1].line_key, (LineKey{2, 1, 2}));
  EXPECT_EQ(out[2].line_key, out[1].line_key);
  EXPECT_EQ(out[3], read[2]);
}

TEST(DarkGroundReread, AReadingOfOneLineKeepsTheLineItReplaces) {
  const Image image = banded_page(grey(80), grey(250), 12);
  // The page read broke the heading row's words into pieces.
  const std::vector<OcrWord> read = {
      fixtures::ocr_word("Ον", 130, 120, 30, 22, {1, 1, 4}),
      fixtures::ocr_word("οματε", 165, 120, 70, 22, {1, 1, 4}),
      fixtures::ocr_word("π", 238, 120, 12, 22, {1, 1, 4}),
      fixtures::ocr_word("ώνυμο", 252, 120, 75, 22, {1, 1, 4}),
      fixtures::ocr_word("ΑΜΚΑ", 500, 120, 60, 22, {1, 1, 4})};
  TableReader reader;
  reader.rows = {row("Ονοματεπώνυμο", 30, 20, 190, 22), row("ΑΜΚΑ", 400, 20, 60, 22)};
  const std::vector<OcrWord> out =
      dark_ground::reread_dark_grounds(image, read, reader.reader());
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].text, "Ονοματεπώνυμο");
  EXPECT_EQ(out[1].text, "ΑΜΚΑ");
  EXPECT_EQ(out[0].line_key, (LineKey{1, 1, 4}));
  EXPECT_EQ(out[1].line_key, (LineKey{1, 1, 4}));
}

TEST(DarkGroundReread, AWorseReadingOrNoGroundChangesNothing) {
  struct Case {
    const char* what;
    Image image;
    std::vector<TsvRow> rows;
    bool read;  // the ground is read at all
  } cases[] = {
      {"fewer letters than the page read",
       banded_page(grey(80), grey(250), 12), {row("ΗΛ", 30, 20, 40, 22)}, true},
      {"unsure words only", banded_page(grey(80), grey(250), 12),
       {row("ΗΛΕΚΤΡΟΚΟΣΜΟΣ", 30, 20, 200, 22, 12)}, true},
      {"marks without a letter", banded_page(grey(80), grey(250), 12),
       {row("—", 30, 20, 40, 22), row("...", 80, 20, 40, 22)}, true},
      {"no dark ground", banded_page(grey(250), grey(0), 12),
       {row("ΗΛΕΚΤΡΟΚΟΣΜΟΣ", 30, 20, 200, 22)}, false},
  };
  // The page read's words on the band make five letters in words of three.
  std::vector<OcrWord> read = banded_read();
  read[0].text = "ΗΛΕΚΤ";
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    TableReader reader;
    reader.rows = c.rows;
    EXPECT_EQ(dark_ground::reread_dark_grounds(c.image, read, reader.reader()), read);
    EXPECT_EQ(reader.crops.size(), c.read ? 1u : 0u);
  }
}

}  // namespace
}  // namespace quorvel
