// The euro sign read as a six after an amount: a six's ink closes round a
// hole of paper, the sign's encloses none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ocr/euro_sign_shapes.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

constexpr Rgb kBlack{0, 0, 0};

enum class Shape { Six, Euro, Ring, Arc };

// `shape` drawn in 2 px strokes in the box (x, y) to (x + 14, y + 22).
void draw(Image& image, Shape shape, int x, int y) {
  switch (shape) {
    case Shape::Six:  // a stem, its hook on top, and a bowl closed at the foot
      image.fill_rect(x, y, x + 2, y + 22, kBlack);
      image.fill_rect(x, y, x + 14, y + 2, kBlack);
      image.fill_rect(x, y + 10, x + 14, y + 12, kBlack);
      image.fill_rect(x, y + 20, x + 14, y + 22, kBlack);
      image.fill_rect(x + 12, y + 10, x + 14, y + 22, kBlack);
      break;
    case Shape::Euro:  // a C and two bars across it, out to its left
      image.fill_rect(x + 4, y, x + 14, y + 2, kBlack);
      image.fill_rect(x + 4, y + 2, x + 6, y + 20, kBlack);
      image.fill_rect(x + 4, y + 20, x + 14, y + 22, kBlack);
      image.fill_rect(x, y + 8, x + 10, y + 9, kBlack);
      image.fill_rect(x, y + 12, x + 10, y + 13, kBlack);
      break;
    case Shape::Ring:
      image.fill_rect(x, y, x + 14, y + 2, kBlack);
      image.fill_rect(x, y + 20, x + 14, y + 22, kBlack);
      image.fill_rect(x, y, x + 2, y + 22, kBlack);
      image.fill_rect(x + 12, y, x + 14, y + 22, kBlack);
      break;
    case Shape::Arc:
      image.fill_rect(x, y, x + 14, y + 2, kBlack);
      image.fill_rect(x, y + 20, x + 14, y + 22, kBlack);
      image.fill_rect(x, y, x + 2, y + 22, kBlack);
      break;
  }
}

TEST(InkEnclosesPaper, ABowlClosedRoundPaperDoes) {
  struct Case {
    const char* what;
    Shape shape;
    bool encloses;
  } cases[] = {
      {"a six", Shape::Six, true},
      {"a euro sign", Shape::Euro, false},
      {"a ring", Shape::Ring, true},
      {"an open arc", Shape::Arc, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Image image = fixtures::noisy_paper(200, 100, 250);
    draw(image, c.shape, 50, 30);
    EXPECT_EQ(ink_encloses_paper(image, Box{50, 30, 64, 52}, 190), c.encloses);
  }
  // A speck of paper inside a blot is no hole; no box, or one beside the
  // image, encloses none.
  Image blot = fixtures::noisy_paper(200, 100, 250);
  blot.fill_rect(50, 30, 64, 52, kBlack);
  blot.at(56, 40) = 250;
  blot.at(56, 41) = 250;
  EXPECT_FALSE(ink_encloses_paper(blot, Box{50, 30, 64, 52}, 190));
  EXPECT_FALSE(ink_encloses_paper(blot, Box{60, 40, 60, 40}, 190));
  EXPECT_FALSE(ink_encloses_paper(blot, Box{300, 30, 320, 52}, 190));
}

// "1.440,00" at (100, 100), 117 x 25, and the sign word `text` after it,
// `gap` pixels on, its first symbol drawn as `shape`.
struct Line {
  Image image;
  std::vector<OcrWord> words;
};

Line amount_and_sign(const std::string& amount, const std::string& text, Shape shape,
                     double gap = 12, bool glyphs = true, LineKey key = {1, 1, 1}) {
  Line line{fixtures::noisy_paper(400, 200, 250), {}};
  line.words.push_back(fixtures::ocr_word(amount, 100, 100, 117, 25, {1, 1, 1}));
  const double left = 217 + gap;
  OcrWord sign = fixtures::ocr_word(text, left, 101, 14 + 6.0 * (text.size() - 1), 24, key);
  draw(line.image, shape, static_cast<int>(left), 101);
  if (glyphs) {
    sign.glyphs.push_back(Box{left, 101, left + 14, 123});
    for (std::size_t k = 1; k < text.size(); ++k) {
      sign.glyphs.push_back(Box{left + 14 + 6.0 * (k - 1), 118, left + 18 + 6.0 * (k - 1), 126});
    }
  }
  line.words.push_back(std::move(sign));
  return line;
}

TEST(EuroSignsReadAsSix, ASixWithoutAHoleAfterAnAmountIsTheSign) {
  struct Case {
    const char* what;
    Line line;
    std::string out;
  } cases[] = {
      {"the sign before a comma", amount_and_sign("1.440,00", "6,", Shape::Euro), "€,"},
      {"the sign alone", amount_and_sign("720,00", "6", Shape::Euro), "€"},
      {"a six drawn as one", amount_and_sign("1.440,00", "6,", Shape::Six), "6,"},
      {"after figures with no decimals", amount_and_sign("1.440", "6", Shape::Euro), "6"},
      {"after a word", amount_and_sign("παρ.", "6", Shape::Euro), "6"},
      {"two figures", amount_and_sign("1.440,00", "66", Shape::Euro), "66"},
      {"far along the line", amount_and_sign("1.440,00", "6", Shape::Euro, 60), "6"},
      {"without symbol boxes", amount_and_sign("1.440,00", "6", Shape::Euro, 12, false), "6"},
      {"on another line", amount_and_sign("1.440,00", "6", Shape::Euro, 12, true, {1, 1, 2}),
       "6"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OcrWord> out =
        with_euro_signs_read_as_six(c.line.image, c.line.words, 190);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], c.line.words[0]);
    EXPECT_EQ(out[1].text, c.out);
    // Only the text changes.
    OcrWord as_read = out[1];
    as_read.text = c.line.words[1].text;
    EXPECT_EQ(as_read, c.line.words[1]);
    EXPECT_EQ(out[1].glyphs.size(), c.line.words[1].glyphs.size());
  }
}

}  // namespace
}  // namespace quorvel
