// The crop reading of the financial-column cell recovery: the image views and
// their parity with the image library, read_cell with a scripted recogniser,
// the reading classes and the conflict test, and the recovery driver on
// synthetic pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/analysis_control.h"
#include "base/text.h"
#include "money/money_adapter.h"
#include "money/structured_ocr_recovery.h"
#include "support/cell_fixtures.h"

namespace quorvel::structured_ocr_recovery {
namespace {

using fixtures::paint;

Image white(int w, int h) { return fixtures::white_page(w, h); }

// Levels are given row by row and copied straight into the pixel buffer, so there must be no more
// of them than w * h; pixels beyond the list keep the image's initial value.
Image grey_of(int w, int h, const std::vector<int>& levels) {
  Image g(w, h, Image::Format::Grey);
  for (std::size_t i = 0; i < levels.size(); ++i)
    g.data()[i] = static_cast<std::uint8_t>(levels[i]);
  return g;
}

// Reads the whole buffer as one flat list in row order. For a grey image that is one number per
// pixel, so pixel (x, y) of the 9 x 7 pattern stands at index y * 9 + x in the pinned tables
// below.
std::vector<int> levels_of(const Image& grey) {
  return std::vector<int>(grey.data(), grey.data() + grey.size_bytes());
}

// ---------------------------------------------------------------- views and parity

// A 9 x 7 crop whose levels vary in every channel; its median over all
// levels is 84, so its channel image is the inverted smallest level.
Image pattern_crop() {
  Image crop(9, 7, Image::Format::Rgb);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      // Taking each sum modulo 256 keeps it inside a byte and makes the levels wrap, so the
      // channels rise and fall at different places. Pixel (8, 6) gets 362 % 256 = 106, 478 % 256 =
      // 222 and 122.
      crop.at(x, y, 0) = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
      crop.at(x, y, 1) = static_cast<std::uint8_t>((x * 5 + y * 73) % 256);
      crop.at(x, y, 2) = static_cast<std::uint8_t>((x * x + 3 * y + 40) % 256);
    }
  }
  return crop;
}

// Levels computed with the image library's own operations (convert("L"),
// ImageOps.autocontrast, the channel rule and Otsu over NumPy arrays).
const std::vector<int> kLuma{5,   19,  33,  48,  62,  77,  93,  32,  47,  51,  65,  79,  94,
                             109, 124, 139, 78,  94,  98,  112, 126, 141, 155, 170, 186, 125,
                             140, 144, 158, 172, 187, 202, 217, 232, 171, 36,  40,  54,  69,
                             83,  98,  113, 52,  67,  83,  87,  101, 115, 130, 145, 160, 98,
                             114, 129, 133, 147, 162, 176, 191, 206, 145, 160, 176};
// The luma stretched from its own range 5..232 to 0..255, with fractions cut off: the second
// pixel, 19, becomes (19 - 5) * 255 / 227 = 15.7, stored as 15.
const std::vector<int> kGreyContrast{
    0,   15,  31,  48,  64,  80,  98,  30,  47,  51,  67,  83,  99,  116, 133, 150,
    82,  99,  104, 120, 135, 152, 168, 185, 203, 134, 151, 156, 171, 187, 204, 221,
    238, 255, 186, 34,  39,  55,  71,  87,  104, 121, 52,  69,  87,  92,  107, 123,
    140, 157, 174, 104, 122, 139, 143, 159, 176, 192, 208, 225, 157, 174, 192};
// The channel image stretched in the same way from its range 149..255. Pixel (1, 0) has channels
// 37, 5 and 41, so its inverted smallest level is 250, and (250 - 149) * 255 / 106 = 242.97 is
// stored as 242.
const std::vector<int> kChannelContrast{
    255, 242, 230, 218, 206, 194, 182, 247, 158, 228, 149, 141, 129, 113, 91,  64,
    221, 132, 202, 141, 134, 122, 105, 84,  57,  194, 105, 175, 134, 127, 115, 98,
    76,  50,  168, 247, 168, 156, 144, 132, 120, 108, 230, 141, 72,  122, 120, 113,
    101, 84,  62,  204, 115, 26,  115, 113, 105, 93,  76,  55,  178, 89,  0};
// Cut from the unstretched channel image at the Otsu level 211: a level above it is white, the
// level itself is black. Pixel (1, 1) has the smallest channel 44, so it sits at exactly 211 and
// gives 0, while pixel (8, 0) at 215 gives 255.
const std::vector<int> kThreshold{
    255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 0,   0,   0,   255, 0, 255, 0, 0,
    0,   0,   0,   0,   255, 0,   255, 0,   0,   0,   0, 0, 0, 255, 255, 255, 255, 0, 0,   0, 0,
    255, 0,   0,   0,   0,   0,   0,   0,   0,   255, 0, 0, 0, 0,   0,   0,   0,   0, 255, 0, 0};

TEST(CellViews, PinnedAgainstTheImageLibrary) {
  const Image crop = pattern_crop();
  EXPECT_EQ(levels_of(crop.to_grey()), kLuma);
  Variants views(crop);
  // Views are made on first request, so constructing the set costs none of them. The counts in
  // this test pin that laziness, which the early stop after two readings relies on.
  EXPECT_EQ(views.computed(), 0);
  EXPECT_EQ(levels_of(views.view(0)), kGreyContrast);
  EXPECT_EQ(views.computed(), 1);
  EXPECT_EQ(levels_of(views.view(1)), kChannelContrast);
  EXPECT_EQ(otsu_threshold(channel_image(crop)), 211);
  EXPECT_EQ(levels_of(views.view(2)), kThreshold);
  EXPECT_EQ(views.computed(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(views.view(i).format(), Image::Format::Grey);
    EXPECT_EQ(views.view(i).width(), 9);
    EXPECT_EQ(views.view(i).height(), 7);
  }
  EXPECT_EQ(Variants::name(0), "grayscale_contrast");
  EXPECT_EQ(Variants::name(1), "channel_contrast");
  EXPECT_EQ(Variants::name(2), "local_threshold");
}

// The weighted sum of the channels is rounded to the nearest level, not cut: pure green gives
// 149.7 and becomes 150, and (1, 2, 3) gives 1.8 and becomes 2.
TEST(CellViews, LumaOfSinglePixels) {
  struct Case {
    Rgb pixel;
    int grey;
  } cases[] = {{{255, 0, 0}, 76},      {{0, 255, 0}, 150}, {{0, 0, 255}, 29},
               {{128, 128, 128}, 128}, {{1, 2, 3}, 2},     {{200, 100, 50}, 124},
               {{255, 255, 255}, 255}, {{254, 1, 77}, 85}};
  for (const Case& c : cases) {
    Image one(1, 1, Image::Format::Rgb);
    // The rectangle's corners are inclusive, so equal corners paint one pixel.
    one.fill_rect(0, 0, 0, 0, c.pixel);
    EXPECT_EQ(one.to_grey().at(0, 0), c.grey) << int(c.pixel.r);
  }
}

// An enlarged view is framed with 8 pixels on each side before scaling, hence (9 + 16) * s by (7 +
// 16) * s. The frame takes the view's median level, not its mean: the threshold view has 21 white
// pixels out of 63 and is framed in 0, so its sum at scale 1 is just 21 * 255 = 5355.
TEST(CellViews, EnlargementPinnedAtEveryScale) {
  // Per view and scale: the framing level, the sum of the first channel
  // and five samples (x, y in units of the scale: the crop's first pixel,
  // two inside it, the last corner of the border, one more inside).
  struct Case {
    int view;
    int scale;
    int background;
    long long sum;
    std::vector<int> samples;
  } cases[] = {
      {0, 1, 122, 70230, {0, 152, 152, 122, 221}},
      {0, 2, 122, 280940, {41, 54, 100, 122, 216}},
      {0, 3, 122, 632093, {58, 10, 83, 122, 210}},
      {0, 4, 122, 1123723, {67, 0, 74, 122, 208}},
      {1, 1, 127, 73600, {255, 122, 122, 127, 98}},
      {1, 2, 127, 294373, {210, 165, 130, 127, 103}},
      {1, 3, 127, 662392, {192, 239, 141, 127, 104}},
      {1, 4, 127, 1177642, {184, 255, 151, 127, 106}},
      {2, 1, 0, 5355, {255, 0, 0, 0, 0}},
      {2, 2, 0, 23124, {161, 58, 0, 0, 0}},
      {2, 3, 0, 51201, {125, 224, 0, 0, 0}},
      {2, 4, 0, 91881, {108, 255, 23, 0, 0}},
  };
  Variants views(pattern_crop());
  for (const Case& c : cases) {
    const int s = c.scale;
    const Image big = enlarge(views.view(c.view), s);
    ASSERT_EQ(big.width(), 25 * s);
    ASSERT_EQ(big.height(), 23 * s);
    EXPECT_EQ(big.format(), Image::Format::Rgb);
    EXPECT_EQ(big.at(0, 0, 0), c.background) << c.view << " " << s;
    long long sum = 0;
    for (int y = 0; y < big.height(); ++y) {
      for (int x = 0; x < big.width(); ++x) sum += big.at(x, y, 0);
    }
    EXPECT_EQ(sum, c.sum) << c.view << " " << s;
    // At scale 1 the second and third points fall on the same pixel, (11, 10), which is crop pixel
    // (3, 2); that is why their samples are equal there. From scale 2 on they part, and the first
    // sample shows the frame blending into the crop's edge: 0 becomes 41, 58 and 67 in the grey
    // view.
    const int points[5][2] = {{8 * s, 8 * s},
                              {8 * s + 3, 8 * s + 2},
                              {10 * s + 1, 9 * s + 1},
                              {25 * s - 1, 23 * s - 1},
                              {12 * s, 11 * s}};
    std::vector<int> samples;
    for (const auto& p : points) samples.push_back(big.at(p[0], p[1], 0));
    EXPECT_EQ(samples, c.samples) << c.view << " " << s;
  }
  // Scale 1 is a copy of the framed view; half black and half white frames
  // in 127.
  const Image half = grey_of(4, 2, {0, 0, 255, 255, 0, 0, 255, 255});
  // The 4 x 2 crop starts at (8, 8) of the framed image, so (10, 9) is crop pixel (2, 1), a white
  // one. The three checks read different channels because the grey level must be repeated in all
  // of them for the recogniser's RGB input.
  const Image framed = enlarge(half, 1);
  EXPECT_EQ(framed.width(), 20);
  EXPECT_EQ(framed.at(0, 0, 1), 127);
  EXPECT_EQ(framed.at(8, 8, 2), 0);
  EXPECT_EQ(framed.at(10, 9, 0), 255);
}

TEST(CellViews, AutocontrastAndOtsu) {
  // The range 10..60 is stretched to 0..255, so 20 becomes (20 - 10) * 255 / 50 = 51. Levels that
  // already span 0..255 stay as they are, and so does a single level, whose range of zero leaves
  // nothing to stretch.
  EXPECT_EQ(levels_of(autocontrast(grey_of(3, 2, {10, 20, 30, 40, 50, 60}))),
            (std::vector<int>{0, 51, 102, 153, 203, 255}));
  EXPECT_EQ(levels_of(autocontrast(grey_of(3, 2, {0, 1, 254, 100, 200, 255}))),
            (std::vector<int>{0, 1, 254, 100, 200, 255}));
  EXPECT_EQ(levels_of(autocontrast(grey_of(2, 2, {77, 77, 77, 77}))),
            (std::vector<int>{77, 77, 77, 77}));

  std::vector<int> two(60, 30);
  for (int y = 0; y < 6; ++y) {
    for (int x = 5; x < 10; ++x) two[y * 10 + x] = 200;
  }
  // The result is the last level of the dark class: with half the pixels at 30 and half at 200 it
  // is 30, not a value between them. A single level has no second class and gives 0.
  EXPECT_EQ(otsu_threshold(grey_of(10, 6, two)), 30);
  EXPECT_EQ(otsu_threshold(grey_of(10, 6, std::vector<int>(60, 90))), 0);
  // A 100 x 700 crop, whose squared class difference leaves 64-bit integers.
  Image wide(700, 100, Image::Format::Grey, 20);
  wide.fill_rect(300, 0, 699, 99, Rgb{230, 230, 230});
  // A patch of 200 pixels at 128 lies between the two large classes, 108 above 20 and 102 below
  // 230. The expected threshold 20 puts it with the light class, so an overflow or lost precision
  // in the class difference would show as another level.
  wide.fill_rect(100, 40, 109, 59, Rgb{128, 128, 128});
  EXPECT_EQ(otsu_threshold(wide), 20);
}

// A crop without contrast must not produce invented ink. Otsu returns 0 for a single level and the
// cut paints levels above the threshold white, so black, mid-grey and white crops alike end as an
// empty white view.
TEST(CellViews, UniformCropsGiveAWhiteThresholdView) {
  for (std::uint8_t level : {0, 90, 255}) {
    Variants views(Image(6, 4, Image::Format::Rgb, level));
    EXPECT_EQ(levels_of(views.view(2)), std::vector<int>(24, 255)) << int(level);
    EXPECT_EQ(views.computed(), 1);  // the threshold view needs no other view
  }
  // Light digits on a dark fill turn dark on light in the channel image.
  Image dark(4, 1, Image::Format::Rgb, 20);
  dark.fill_rect(1, 0, 1, 0, Rgb{230, 240, 250});
  // The smallest channel is inverted: the fill goes from 20 to 255 - 20 = 235 and the digit pixel,
  // whose smallest channel is 230, to 25.
  EXPECT_EQ(levels_of(channel_image(dark)), (std::vector<int>{235, 25, 235, 235}));
}

// The heights come in pairs on either side of each step: 17 and 18, 24 and 25, 41 and 42. Later
// tests depend on these values: the 25 high cell is read at scale 2, the 17 high one at 4 and the
// 24 high driver cells at 3.
TEST(CellViews, ScaleByCropHeight) {
  struct Case {
    int height, scale;
  } cases[] = {{1, 4}, {17, 4}, {18, 3}, {24, 3}, {25, 2}, {41, 2}, {42, 1}, {200, 1}};
  for (const Case& c : cases) EXPECT_EQ(crop_scale(c.height), c.scale) << c.height;
}

// ---------------------------------------------------------------- read_cell

// A word of a scripted reading, its box in page pixels.
struct Said {
  std::string text;
  CellBox box;
  double conf;
};

// Stands in for the crop OCR: hands out one prepared reading per call,
// mapping page boxes into the enlarged crop, and keeps what it was shown.
class ScriptedReader {
 public:
  // The cell must be the whole-pixel cell that read_cell crops, since both the scale and the word
  // positions are worked out from it. Readings are used in call order, one for each view.
  ScriptedReader(std::array<int, 4> cell, std::vector<std::vector<Said>> readings)
      : cell_(cell), readings_(std::move(readings)) {}

  // The returned function keeps a pointer to this reader, so the reader has to outlive it. The
  // call number comes from the length of the size list, which means a reader serves one read and a
  // new one is needed for the next.
  Recognizer recognizer() {
    return [this](const Image& crop) {
      sizes.emplace_back(crop.width(), crop.height());
      // The enlarged crop is (cell height + 16) * scale high, so dividing gives the scale back: 82
      // / (25 + 16) = 2.
      const int scale = crop.height() / (cell_[3] - cell_[1] + 16);
      WordTable table{{"", 0, 0, 0, 0, -1}};  // the page row of the table
      const std::size_t call = sizes.size() - 1;
      // Calls beyond the script see a table with no words, as if the engine had read nothing. The
      // call is still counted, because its size was stored first.
      if (call >= readings_.size()) return table;
      for (const Said& w : readings_[call]) {
        // The inverse of the mapping read_cell applies to the engine's boxes. For the cell at x =
        // 100 and scale 2, page position 150 becomes (150 - 100 + 8) * 2 = 116, and 116 / 2 - 8 +
        // 100 is 150 again. The cast cuts fractions, so whole page coordinates are needed for an
        // exact round trip.
        const auto px = [&](double v, int origin) {
          return static_cast<int>((v - origin + 8) * scale);
        };
        const int left = px(w.box[0], cell_[0]);
        const int top = px(w.box[1], cell_[1]);
        // Width and height are differences of mapped edges, so the right and bottom edges also
        // return to their page positions exactly.
        table.push_back(WordTableRow{w.text, left, top, px(w.box[2], cell_[0]) - left,
                                     px(w.box[3], cell_[1]) - top, w.conf});
      }
      return table;
    };
  }
  // Size of every crop shown so far, in call order; its length is the number of calls.
  std::vector<std::pair<int, int>> sizes;

 private:
  std::array<int, 4> cell_;
  std::vector<std::vector<Said>> readings_;
};

constexpr std::array<int, 4> kCell{100, 50, 300, 75};  // 25 high: scale 2
const CellBox kWords{150, 55, 250, 70};
// Shifted by two pixels, this box still overlaps kWords and counts as the same place. kElsewhere
// starts at 260, beyond kWords' right edge at 250, so an equal amount there is not confirmation.
const CellBox kNearby{152, 55, 252, 70};
const CellBox kElsewhere{260, 55, 290, 70};

std::vector<Said> said(const std::string& text, double conf, CellBox box = kWords) {
  return {{text, box, conf}};
}

// Two views must read the same value at overlapping places, and at least one of them with
// confidence 80 or more: 40 with 90 is enough, 75 with 79 asks for the third view. Different
// values, or one value at separate places, end the read after two calls. A word below 40 or
// outside the cell empties its view, and a number of nine digits or more is not taken as an
// amount.
TEST(ReadCell, AgreementRules) {
  const std::vector<Said> none;
  struct Case {
    const char* name;
    std::vector<std::vector<Said>> readings;
    int attempts;
    std::string status;
    // Views that support the accepted value, in call order, with one confidence for each in the
    // next field. A view that was emptied is absent, so the word at 39 leaves the second and third
    // names.
    std::vector<std::string> methods;
    std::vector<double> confidences;
    // Box of the most confident supporting reading, the earlier one on a tie. With confidences 75,
    // 79 and 85 the third view's box is taken.
    CellBox chosen;
  } cases[] = {
      {"two spellings of one amount",
       {said("1.234,50", 90), said("1234,50", 85)},
       2,
       "recovered",
       {"grayscale_contrast", "channel_contrast"},
       {90, 85},
       kWords},
      {"two amounts", {said("1234.50", 90), said("1284.50", 90)}, 2, "disagreement", {}, {}, {}},
      {"agreeing below 80, then nothing",
       {said("1,00", 75), said("1,00", 79), none},
       3,
       "unreliable",
       {},
       {},
       {}},
      {"agreeing below 80, then a confident third",
       {said("1,00", 75), said("1,00", 79), said("1,00", 85, kNearby)},
       3,
       "recovered",
       {"grayscale_contrast", "channel_contrast", "local_threshold"},
       {75, 79, 85},
       kNearby},
      {"equal confidences choose the first",
       {said("1,00", 90), said("1,00", 90, kNearby)},
       2,
       "recovered",
       {"grayscale_contrast", "channel_contrast"},
       {90, 90},
       kWords},
      {"the same amount elsewhere in the cell",
       {said("1,00", 85), said("1,00", 90, kElsewhere)},
       2,
       "geometry_disagreement",
       {},
       {},
       {}},
      {"nine digits never read",
       {said("123456789", 95), said("123456789", 95), none},
       3,
       "unreliable",
       {},
       {},
       {}},
      {"a phone number never read",
       {said("2101234567", 95), said("2101234567", 95), none},
       3,
       "unreliable",
       {},
       {},
       {}},
      {"eight digits can be",
       {said("12345678", 95), said("12345678", 95)},
       2,
       "recovered",
       {"grayscale_contrast", "channel_contrast"},
       {95, 95},
       kWords},
      {"a word at 39 is no reading",
       {said("1,00", 39), said("1,00", 90), said("1,00", 90)},
       3,
       "recovered",
       {"channel_contrast", "local_threshold"},
       {90, 90},
       kWords},
      {"nor at 39.9", {said("1,00", 39.9), said("1,00", 90), none}, 3, "unreliable", {}, {}, {}},
      {"40 is one",
       {said("1,00", 40), said("1,00", 90)},
       2,
       "recovered",
       {"grayscale_contrast", "channel_contrast"},
       {40, 90},
       kWords},
      {"a word in the border empties its view",
       {{{"1,00", {150, 55, 250, 70}, 90}, {"x", {95, 55, 120, 70}, 90}},
        said("1,00", 90),
        said("1,00", 90)},
       3,
       "recovered",
       {"channel_contrast", "local_threshold"},
       {90, 90},
       kWords},
      {"edges exactly on the cell's are inside",
       {said("1,00", 90, {100, 50, 300, 75}), said("1,00", 90, {100, 50, 300, 75})},
       2,
       "recovered",
       {"grayscale_contrast", "channel_contrast"},
       {90, 90},
       {100, 50, 300, 75}},
      {"no text at all", {none, none, none}, 3, "unreliable", {}, {}, {}},
  };
  const Image image = white(400, 200);
  for (const Case& c : cases) {
    ScriptedReader reader(kCell, c.readings);
    std::vector<CellObservation> observations;
    // The fractional cell edges are cut to whole pixels, giving kCell exactly. Its 200 x 25 crop
    // is framed to 216 x 41 and doubled, which is the 432 x 82 expected of every call below.
    const CellReadResult result =
        read_cell(image, CellBox{100.7, 50.2, 300.9, 75.99}, reader.recognizer(), &observations);
    EXPECT_EQ(result.attempts, c.attempts) << c.name;
    EXPECT_EQ(result.status, c.status) << c.name;
    EXPECT_EQ(observations.size(), static_cast<std::size_t>(c.attempts)) << c.name;
    EXPECT_EQ(reader.sizes.size(), static_cast<std::size_t>(c.attempts)) << c.name;
    for (const auto& size : reader.sizes) EXPECT_EQ(size, std::make_pair(432, 82)) << c.name;
    ASSERT_EQ(result.reading.has_value(), c.status == "recovered") << c.name;
    if (!result.reading) continue;
    EXPECT_EQ(result.reading->methods, c.methods) << c.name;
    EXPECT_EQ(result.reading->confidences, c.confidences) << c.name;
    ASSERT_EQ(result.reading->parts.size(), 1u) << c.name;
    EXPECT_EQ(result.reading->parts[0].box, c.chosen) << c.name;
  }
}

// A view whose words are unusable still leaves an observation, with its method but no words or
// value. Here the second view has only blank text, and the third has a word starting at 95, left
// of the cell's edge at 100. One amount without a second view to confirm it stays unreliable.
TEST(ReadCell, ObservationsRecordEveryCall) {
  const Image image = white(400, 200);
  ScriptedReader reader(kCell, {{{"1", {150, 55, 160, 70}, 91}, {"234,50", {165, 55, 250, 70}, 88}},
                                {{"  ", {150, 55, 160, 70}, 90}},
                                said("x", 90, {95, 55, 120, 70})});
  std::vector<CellObservation> observations;
  const CellReadResult result =
      read_cell(image, CellBox{100, 50, 300, 75}, reader.recognizer(), &observations);
  EXPECT_EQ(result.status, "unreliable");
  ASSERT_EQ(observations.size(), 3u);
  EXPECT_EQ(observations[0].spelling, "1 234,50");
  EXPECT_EQ(observations[0].method, "grayscale_contrast");
  // The value is parsed from the words joined by a space, so "1" and "234,50" together give 123450
  // with two decimals, that is 1234.50.
  EXPECT_EQ(observations[0].value, money::Decimal(123450, 2));
  EXPECT_EQ(observations[0].parts, (std::vector<CellWordPart>{{"1", {150, 55, 160, 70}, 91},
                                                              {"234,50", {165, 55, 250, 70}, 88}}));
  EXPECT_EQ(observations[1], (CellObservation{"", {}, "channel_contrast", std::nullopt}));
  EXPECT_EQ(observations[2], (CellObservation{"", {}, "local_threshold", std::nullopt}));
  // Without a list nothing is recorded and the result is the same.
  ScriptedReader again(kCell, {said("1,00", 90), said("1,00", 90)});
  EXPECT_EQ(read_cell(image, CellBox{100, 50, 300, 75}, again.recognizer()).status, "recovered");
}

TEST(ReadCell, BoxesMapBackByTheScale) {
  // A crop 17 high is read at scale 4: a word at (33, 40)-(113, 80) of the
  // enlarged crop lies at (100 + 33/4 - 8, 50 + 40/4 - 8)-(...) on the page.
  const Image image = white(400, 200);
  const Recognizer recognize = [](const Image& crop) {
    EXPECT_EQ(crop.height(), (17 + 16) * 4);
    return WordTable{{"5,00", 33, 40, 80, 40, 96.58}};
  };
  std::vector<CellObservation> observations;
  read_cell(image, CellBox{100, 50, 300, 67}, recognize, &observations);
  ASSERT_FALSE(observations.empty());
  ASSERT_EQ(observations[0].parts.size(), 1u);
  // The right and bottom edges are mapped in the same way: (33 + 80) / 4 - 8 + 100 = 120.25 and
  // (40 + 40) / 4 - 8 + 50 = 62. The quarter pixels are kept, not rounded.
  EXPECT_EQ(observations[0].parts[0].box, (CellBox{100.25, 52.0, 120.25, 62.0}));
  EXPECT_EQ(observations[0].parts[0].confidence, 96.58);
}

// Calls read_views directly so that the view counter can be inspected. Agreement and disagreement
// both settle the cell, and in either case the threshold view, the third one, must not be
// computed.
TEST(ReadCell, TheThirdViewIsNeverMadeOnceTwoDecide) {
  const Image image = white(400, 200);
  const std::vector<std::vector<std::vector<Said>>> decided{{said("1,00", 90), said("1,00", 90)},
                                                            {said("1,00", 90), said("2,00", 90)}};
  for (const auto& readings : decided) {
    ScriptedReader reader(kCell, readings);
    Variants views(image.crop(kCell[0], kCell[1], kCell[2], kCell[3]));
    const CellReadResult result = read_views(views, kCell, reader.recognizer());
    EXPECT_EQ(result.attempts, 2);
    EXPECT_EQ(views.computed(), 2);
  }
  // The readings agree, but 70 is below the 80 that one of them must reach, so a third view is
  // made. The script has run out by then and that call returns no words.
  ScriptedReader slow(kCell, {said("1,00", 70), said("1,00", 70)});
  Variants views(image.crop(kCell[0], kCell[1], kCell[2], kCell[3]));
  EXPECT_EQ(read_views(views, kCell, slow.recognizer()).attempts, 3);
  EXPECT_EQ(views.computed(), 3);
}

// Bounds are checked after the edges are cut to whole pixels: 100 to 100.9 has no width left. The
// other cells have no height, start left of the image, or end one pixel beyond its 400 x 200. The
// refusal must come before any recognition, which the recogniser enforces by failing the test when
// called.
TEST(ReadCell, CellsOutsideTheImageOrEmptyAreRefused) {
  const Image image = white(400, 200);
  const Recognizer never = [](const Image&) -> WordTable {
    ADD_FAILURE() << "no crop may be read";
    return {};
  };
  for (const CellBox& cell :
       {CellBox{100, 50, 100.9, 75}, CellBox{100, 50, 300, 50}, CellBox{-1, 50, 300, 75},
        CellBox{100, 50, 401, 75}, CellBox{100, 190, 300, 201}}) {
    EXPECT_THROW(read_cell(image, cell, never), std::invalid_argument) << cell[0] << " " << cell[2];
  }
}

TEST(ReadCell, CancellationStopsBetweenCalls) {
  const Image image = white(400, 200);
  CancelEvent cancel;
  // Binds the event to the current scope, so the checks inside read_cell see it without a
  // parameter. It is declared after the event and therefore released before it.
  const analysis_control_detail::SlotBinding bound(&cancel);
  int calls = 0;
  const Recognizer recognize = [&](const Image&) {
    // The event is set while the second call is running. That call finishes, but the check after
    // it throws before its observation is stored and before a third call starts, which leaves two
    // calls and one observation.
    if (++calls == 2) cancel.set();
    return WordTable{};
  };
  std::vector<CellObservation> observations;
  EXPECT_THROW(read_cell(image, CellBox{100, 50, 300, 75}, recognize, &observations),
               AnalysisCancelled);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(observations.size(), 1u);  // the cancelled call leaves none
}

// ---------------------------------------------------------------- classes and conflicts

struct Word {
  std::string text;
  double conf;
  // Words without a box of their own share this one. It does not overlap the ink used in the table
  // below, so cases that pass ink boxes have to place their words explicitly.
  CellBox box{0, 0, 10, 10};
};

// Builds an observation from its words: the spelling joins them with spaces and the value is
// parsed from that joined text. A phone number in two groups is therefore judged as "210 1234567",
// not as two separate amounts.
CellObservation reading(const std::vector<Word>& words) {
  CellObservation o;
  for (const Word& w : words) {
    if (!o.spelling.empty()) o.spelling += " ";
    o.spelling += w.text;
    o.parts.push_back(CellWordPart{w.text, w.box, w.conf});
  }
  o.method = "grayscale_contrast";
  o.value = money::amount_value(text::to_u32(o.spelling));
  return o;
}

// E means no words, D two confident readings with different values, C text that is not a plain
// amount, and B the remaining amounts. D is decided ahead of C, as the last case shows. The
// conflict flag is separate from the class: a landline is B and still conflicts, while an amount
// with a euro sign is C and does not.
TEST(ReadingClasses, ClassAndConflictOfTheReadings) {
  const CellBox label{0, 0, 50, 10};
  const CellBox amount{60, 0, 120, 10};
  // When ink boxes are given, just the confident words overlapping them can conflict. The label
  // ends at 50, before the ink starts at 62, so it is ignored, and a word starting at 118 merely
  // touches the edge. With no ink boxes, all confident words are considered.
  const std::vector<CellBox> ink{{62, 1, 118, 9}};
  struct Case {
    const char* name;
    std::vector<CellObservation> readings;
    std::vector<CellBox> boxes;
    std::string cls;
    bool conflict;
  } cases[] = {
      {"no readings", {}, {}, "E", false},
      {"readings without words", {CellObservation{}, CellObservation{}}, {}, "E", false},
      {"two confident amounts",
       {reading({{"1.234,56", 90}}), reading({{"1.284,56", 90}})},
       {},
       "D",
       false},
      {"one amount spelled twice",
       {reading({{"1.234,50", 90}}), reading({{"1234,5", 90}})},
       {},
       "B",
       false},
      {"only confident readings make D",
       {reading({{"100", 90}}), reading({{"200", 35}})},
       {},
       "B",
       false},
      {"an amount below the floor", {reading({{"1.234,56", 35}})}, {}, "B", false},
      {"40 is confident", {reading({{"100", 40}}), reading({{"200", 40}})}, {}, "D", false},
      {"a date with slashes", {reading({{"12/05/2020", 90}})}, {}, "C", true},
      {"a date with points", {reading({{"12.05.2020", 90}})}, {}, "C", true},
      {"grouped millions", {reading({{"1.234.567", 90}})}, {}, "B", false},
      {"a landline", {reading({{"2101234567", 90}})}, {}, "B", true},
      {"a mobile", {reading({{"6912345678", 90}})}, {}, "B", true},
      {"a phone in two groups", {reading({{"210", 90}, {"1234567", 90}})}, {}, "C", true},
      {"a phone after +30", {reading({{"+30", 90}, {"2101234567", 90}})}, {}, "C", true},
      {"nine digits", {reading({{"123456789", 90}})}, {}, "B", true},
      {"eight digits", {reading({{"12345678", 90}})}, {}, "B", false},
      {"a percentage", {reading({{"15%", 90}})}, {}, "C", true},
      {"a unit word", {reading({{"25", 90}, {"kg", 90}})}, {}, "C", true},
      {"a unit glued on", {reading({{"25kg", 90}})}, {}, "C", true},
      {"a currency word", {reading({{"1.234,56", 90}, {"EUR", 90}})}, {}, "C", true},
      {"the euro sign", {reading({{"1.234,56", 90}, {"€", 90}})}, {}, "C", false},
      {"a label beside the ink",
       {reading({{"ΣΥΝΟΛΟ", 90, label}, {"1.234,56", 90, amount}})},
       ink,
       "C",
       false},
      {"the label without ink boxes",
       {reading({{"ΣΥΝΟΛΟ", 90, label}, {"1.234,56", 90, amount}})},
       {},
       "C",
       true},
      {"no word on the ink", {reading({{"12/05/2020", 90, label}})}, ink, "C", false},
      {"the word on the ink is not confident",
       {reading({{"12/05/2020", 39, amount}})},
       ink,
       "C",
       false},
      {"touching the ink along an edge",
       {reading({{"12/05/2020", 90, {118, 0, 130, 10}}})},
       ink,
       "C",
       false},
      {"a superscript two", {reading({{"m²", 90}})}, {}, "C", true},
      {"a superscript two, not confident", {reading({{"m²", 20}})}, {}, "C", false},
      {"the first competing reading decides",
       {reading({{"1,00", 90}}), reading({{"ab", 90}}), reading({{"2,00", 90}})},
       {},
       "D",
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reading_class(c.readings), c.cls) << c.name;
    EXPECT_EQ(conflicting_reading(c.readings, c.boxes), c.conflict) << c.name;
  }
}

// ---------------------------------------------------------------- the driver

RecoverOptions options(RecoveryStatistics* stats, Recognizer recognize = {}) {
  RecoverOptions o;
  o.telemetry = stats;
  o.recognize = std::move(recognize);
  return o;
}

// Two glyphs centred on `y` at `x`: measurable ink of one cell.
void ink_row(Image& image, int x, int y) {
  paint(image, x, y - 8, x + 12, y + 8, 0);
  paint(image, x + 16, y - 8, x + 28, y + 8, 0);
}

// A region of rows 20 high every 40 pixels, from centre `first` on.
RecoveryRegion column(double left, double first, int rows) {
  // One centre is supplied and the other rows follow from the pitch of 40. With first = 100 and
  // three rows the box runs from 80 to 220, which holds the centres 100, 140 and 180.
  return {{left, first - 20, left + 200, first + 40 * rows},
          {left, 0, left + 200, 30},
          20,
          40,
          {first}};
}

// A recogniser that says one word at the middle of every crop, the text
// chosen by the call's number.
Recognizer centre_word(std::function<std::vector<std::pair<std::string, double>>(int)> script,
                       int* calls) {
  // The script is copied into the recogniser, but the counter is held by pointer, so the caller's
  // variable must live as long as the recogniser is used.
  return [script, calls](const Image& crop) {
    WordTable table;
    int i = 0;
    // The counter advances once per crop, not per word, so a script can tell successive views and
    // cells apart.
    for (const auto& [text, conf] : script((*calls)++)) {
      // The step of 20 and the size 8 x 8 are in pixels of the enlarged crop, so on the page the
      // words come out smaller and closer together by the scale.
      table.push_back({text, crop.width() / 2 + 20 * i++, crop.height() / 2 - 4, 8, 8, conf});
    }
    return table;
  };
}

Recognizer always(std::string text, double conf, int* calls) {
  return centre_word(
      [=](int) {
        return std::vector<std::pair<std::string, double>>{{text, conf}};
      },
      calls);
}

// Evidence that arrives with the page must pass through untouched when there is no column to
// search, and the timings are still filled in. The region search is part of the total time, hence
// the last comparison.
TEST(RecoverCells, NothingToRecover) {
  const Image image = white(400, 400);
  OcrEvidence words;
  OcrWord w;
  w.text = "Σημείωση";
  words.push_back(w);
  words.visual_cells.push_back(VisualCellEvidence{{}, {{1, 1, 2, 2}}, "B"});
  words.pending_cells.emplace_back(CellBox{1, 2, 3, 4}, "unresolved_cell_geometry");
  RecoveryStatistics stats;
  const OcrEvidence out = recover_cells(image, words, options(&stats));
  EXPECT_EQ(out, words);
  EXPECT_EQ(out.visual_cells, words.visual_cells);
  EXPECT_EQ(out.pending_cells, words.pending_cells);
  EXPECT_EQ(stats.crops, 0);
  EXPECT_TRUE(stats.seconds.has_value());
  EXPECT_TRUE(stats.region_seconds.has_value());
  EXPECT_LE(*stats.region_seconds, *stats.seconds);
}

TEST(RecoverCells, AtMostFourRegionsAndFortyEightCrops) {
  Image image = white(1400, 2200);
  std::vector<RecoveryRegion> five;
  for (int i = 0; i < 5; ++i) {
    // Columns are 200 wide and start 260 apart, so they do not overlap, and the fifth is left out
    // by the region limit rather than as a repeated cell.
    five.push_back(column(50 + 260.0 * i, 100, 1));
    ink_row(image, 150 + 260 * i, 100);
  }
  int calls = 0;
  RecoveryStatistics stats;
  const OcrEvidence four =
      recover_cells_in(image, OcrEvidence{}, five, options(&stats, always("1,00", 90, &calls)));
  EXPECT_EQ(stats.crops, 4);
  ASSERT_EQ(four.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The first part of the key is -1000 minus the number of the crop, which gives words from
    // different cells different lines. The four regions are taken in the order given.
    EXPECT_EQ(four[i].line_key, (LineKey{-1001 - i, 0, 0}));
    ASSERT_TRUE(four[i].recovery);
    EXPECT_EQ(four[i].recovery->region_box, five[i].box);
  }

  // 50 ink rows in the first region: 48 crops there, none in the next.
  Image tall = white(1400, 2200);
  // The rows run from y = 100 to 2060, within the 2200 high page, so the crop limit is what stops
  // the reading. The limit covers the whole page: once the first column has used 48, the second
  // gets none.
  for (int k = 0; k < 50; ++k) ink_row(tall, 150, 100 + 40 * k);
  ink_row(tall, 410, 100);
  calls = 0;
  const OcrEvidence capped =
      recover_cells_in(tall, OcrEvidence{}, {column(50, 100, 50), column(310, 100, 1)},
                       options(&stats, always("1,00", 90, &calls)));
  EXPECT_EQ(stats.crops, 48);
  ASSERT_EQ(capped.size(), 48u);
  ASSERT_TRUE(capped.back().recovery);
  EXPECT_EQ(capped.back().recovery->region_box, column(50, 100, 50).box);
}

// The two columns span 200..400 and 220..420, so the same glyphs at 300..328 fall in a cell of
// each. Whichever cell is read first claims the ink; reading it twice would add the amount a
// second time.
TEST(RecoverCells, EachCellIsReadOnce) {
  Image image = white(800, 400);
  ink_row(image, 300, 100);
  const RecoveryRegion a = column(200, 100, 1);
  RecoveryRegion b = column(220, 100, 1);  // a neighbouring column over the same ink
  b.anchor = {220, 0, 420, 30};
  int calls = 0;
  RecoveryStatistics stats;
  const OcrEvidence once =
      recover_cells_in(image, OcrEvidence{}, {a, b}, options(&stats, always("1,00", 90, &calls)));
  EXPECT_EQ(stats.crops, 1);
  EXPECT_EQ(once.size(), 1u);

  // A cell already carried as visual evidence is not read again; a pending
  // cell of the input is carried over but read.
  const CellBox cell = missing_cells(image, {}, a).at(0);
  OcrEvidence seen;
  // The carried cell needs little more than its cell box to be recognised as already handled, so
  // the other recovery fields stay empty.
  seen.visual_cells.push_back(VisualCellEvidence{CellRecovery{{}, {}, cell, {}, {}}, {cell}, "B"});
  const OcrEvidence skipped =
      recover_cells_in(image, seen, {a}, options(&stats, always("1,00", 90, &calls)));
  EXPECT_EQ(stats.crops, 0);
  EXPECT_EQ(skipped.visual_cells, seen.visual_cells);
  OcrEvidence pending;
  pending.pending_cells.emplace_back(cell, "unresolved_cell_geometry");
  const OcrEvidence reread =
      recover_cells_in(image, pending, {a}, options(&stats, always("1,00", 90, &calls)));
  EXPECT_EQ(stats.crops, 1);
  EXPECT_EQ(reread.size(), 1u);
  EXPECT_EQ(reread.pending_cells, pending.pending_cells);
}

// An unread cell is always listed as pending, with a reason. It is also admitted as visual
// evidence for review when its ink can be measured and no confident word contradicts an amount.
// The date fails the second condition, the solid bar the first.
TEST(RecoverCells, UnreadableCellsByKind) {
  using Script = std::function<std::vector<std::pair<std::string, double>>(int)>;
  const Script blank = [](int) { return std::vector<std::pair<std::string, double>>{}; };
  struct Case {
    const char* name;
    Script script;
    bool glyphs;  // two glyphs, or one solid bar that measures nothing
    std::string reason;
    std::string cls;
    bool admitted;
    int disagreements;
    int attempts;
  } cases[] = {
      {"ink and nothing read", blank, true, "unresolved_cell_evidence", "E", true, 0, 3},
      {"ink and a date",
       [](int) {
         return std::vector<std::pair<std::string, double>>{{"12/05/2020", 90}};
       },
       true, "conflicting_cell_evidence", "C", false, 0, 3},
      {"no measurable ink", blank, false, "unresolved_cell_geometry", "E", false, 0, 3},
      {"two amounts",
       [](int call) {
         return std::vector<std::pair<std::string, double>>{{call == 0 ? "1,00" : "2,00", 90}};
       },
       true, "unresolved_cell_evidence", "D", true, 1, 2},
  };
  for (const Case& c : cases) {
    Image image = white(800, 400);
    if (c.glyphs) {
      ink_row(image, 300, 100);
    } else {
      // A bar of 40 x 16 is dark enough for the missing-cell search to find the cell, yet yields
      // no ink boxes, which is what separates unresolved geometry from unresolved evidence.
      paint(image, 300, 92, 340, 108, 0);
    }
    const RecoveryRegion region = column(200, 100, 1);
    int calls = 0;
    RecoveryStatistics stats;
    const OcrEvidence out = recover_cells_in(image, OcrEvidence{}, {region},
                                             options(&stats, centre_word(c.script, &calls)));
    const CellBox cell = missing_cells(image, {}, region).at(0);
    EXPECT_TRUE(out.empty()) << c.name;
    ASSERT_EQ(out.pending_cells.size(), 1u) << c.name;
    EXPECT_EQ(out.pending_cells[0], (PendingCell{cell, c.reason})) << c.name;
    EXPECT_EQ(stats.unreadable, 1) << c.name;
    EXPECT_EQ(stats.disagreements, c.disagreements) << c.name;
    EXPECT_EQ(stats.attempts, std::vector<int>{c.attempts}) << c.name;
    EXPECT_EQ(stats.review_fallbacks, c.admitted ? 1 : 0) << c.name;
    ASSERT_EQ(stats.review_cells.size(), 1u) << c.name;
    const ReviewCell& review = stats.review_cells[0];
    EXPECT_EQ(review.cell, cell) << c.name;
    EXPECT_EQ(review.reading_class, c.cls) << c.name;
    EXPECT_EQ(review.admitted, c.admitted) << c.name;
    EXPECT_EQ(review.conflict, c.reason == "conflicting_cell_evidence") << c.name;
    EXPECT_EQ(review.ink_boxes.empty(), !c.glyphs) << c.name;
    ASSERT_EQ(out.visual_cells.size(), c.admitted ? 1u : 0u) << c.name;
    if (!c.admitted) continue;
    const VisualCellEvidence& v = out.visual_cells[0];
    EXPECT_EQ(v.recovery.anchor_box, region.anchor);
    EXPECT_EQ(v.recovery.region_box, region.box);
    EXPECT_EQ(v.recovery.cell_box, cell);
    // In review evidence the methods list the views that were tried, since none was accepted; for
    // the same reason there are no confidences.
    EXPECT_EQ(v.recovery.methods.size(), static_cast<std::size_t>(c.attempts));
    EXPECT_TRUE(v.recovery.confidences.empty());
    EXPECT_EQ(v.boxes, (std::vector<CellBox>{{300, 92, 312, 108}, {316, 92, 328, 108}}));
    EXPECT_EQ(v.reading_class, c.cls);
    EXPECT_EQ(v.ink_method, "local_foreground_components");
  }
}

TEST(RecoverCells, GeometryDisagreementCountsAsADisagreement) {
  Image image = white(800, 400);
  ink_row(image, 300, 100);
  int calls = 0;
  // The same amount, first at the crop's left and then, more confident, at
  // its right.
  const Recognizer apart = [&](const Image& crop) {
    const bool first = calls++ == 0;
    // The crop is (200 + 16) * 3 = 648 wide, so the words start at 30 and 608, about 202 and 395
    // on the page. Both lie inside the cell, but far apart. Their value is the same, which is why
    // the class is B and not D although the cell counts as a disagreement.
    const int x = first ? 30 : crop.width() - 40;
    return WordTable{{"1,00", x, crop.height() / 2 - 4, 12, 8, first ? 85.0 : 90.0}};
  };
  RecoveryStatistics stats;
  const OcrEvidence out =
      recover_cells_in(image, OcrEvidence{}, {column(200, 100, 1)}, options(&stats, apart));
  EXPECT_EQ(stats.unreadable, 1);
  EXPECT_EQ(stats.disagreements, 1);
  EXPECT_EQ(out.pending_cells.at(0).second, "unresolved_cell_evidence");
  EXPECT_EQ(stats.review_cells.at(0).reading_class, "B");
}

TEST(RecoverCells, WordsOfAcceptedCellsAndTheirLineKeys) {
  Image image = white(800, 600);
  for (int k = 0; k < 3; ++k) ink_row(image, 300, 100 + 40 * k);
  const RecoveryRegion region = column(200, 100, 3);
  int calls = 0;
  // Cell 1 reads three words, cell 2 nothing, cell 3 one word.
  const auto script = [](int call) -> std::vector<std::pair<std::string, double>> {
    // The limits follow from the calls each cell uses: the first agrees after two (0 and 1), the
    // second reads nothing in three (2 to 4), and the third agrees in calls 5 and 6. A change to
    // the stopping rule would shift the script onto the wrong cells.
    if (call < 2) return {{"1", 95}, {"234", 92}, {"567", 90}};
    if (call < 5) return {};
    return {{"3,00", 88}};
  };
  RecoveryStatistics stats;
  // Stale values from an earlier run. The driver has to reset the whole record before counting;
  // otherwise the sums, the attempts list and the review cells below would include them.
  stats.crops = 99;
  stats.attempts = {7, 7};
  stats.review_cells.push_back(ReviewCell{});
  stats.ocr_seconds = 1e9;
  const OcrEvidence out = recover_cells_in(image, OcrEvidence{}, {region},
                                           options(&stats, centre_word(script, &calls)));
  ASSERT_EQ(out.size(), 4u);
  const std::vector<CellBox> cells = missing_cells(image, {}, region);
  ASSERT_EQ(cells.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Words of one cell share a line key and the same provenance, so the money step can join "1",
    // "234" and "567" into one amount.
    EXPECT_EQ(out[i].line_key, (LineKey{-1001, 0, 0}));
    ASSERT_TRUE(out[i].recovery);
    EXPECT_EQ(*out[i].recovery, *out[0].recovery);
  }
  EXPECT_EQ(out[0].text, "1");
  // The words keep the fractional boxes of their parts: the middle of the
  // 3x enlarged crop of (200, 88, 400, 112).
  EXPECT_EQ(out[0].left, 200 + 324 / 3.0 - 8);
  EXPECT_EQ(out[0].top, 88 + 56 / 3.0 - 8);
  EXPECT_EQ(out[0].left + out[0].width, 200 + 332 / 3.0 - 8);
  EXPECT_EQ(out[0].top + out[0].height, 88 + 64 / 3.0 - 8);
  EXPECT_EQ(out[2].text, "567");
  // A reading's confidence is that of its weakest word: 95, 92 and 90 give 90 in each of the two
  // views.
  EXPECT_EQ(*out[0].recovery, (CellRecovery{region.anchor,
                                            region.box,
                                            cells[0],
                                            {"grayscale_contrast", "channel_contrast"},
                                            {90, 90}}));
  EXPECT_EQ(out[3].text, "3,00");
  // The number counts crops, not successes: the second cell used -1002 although it gave no word.
  EXPECT_EQ(out[3].line_key, (LineKey{-1003, 0, 0}));
  EXPECT_EQ(out[3].recovery->cell_box, cells[2]);
  // Each word lies inside its cell.
  for (const OcrWord& w : out) {
    const CellBox box = word_box(w);
    const CellBox& cell = w.recovery->cell_box;
    EXPECT_TRUE(cell[0] <= box[0] && box[2] <= cell[2] && cell[1] <= box[1] && box[3] <= cell[3]);
  }
  EXPECT_EQ(stats.crops, 3);
  EXPECT_EQ(stats.recovered, 2);
  EXPECT_EQ(stats.unreadable, 1);
  EXPECT_EQ(stats.crops, stats.recovered + stats.unreadable);
  EXPECT_EQ(stats.attempts, (std::vector<int>{2, 3, 2}));
  EXPECT_EQ(stats.review_cells.size(), 1u);
  EXPECT_LT(stats.ocr_seconds, 1e9);
  EXPECT_EQ(out.pending_cells, (std::vector<PendingCell>{{cells[1], "unresolved_cell_evidence"}}));
}

// The third call is the first view of the second cell. That crop is already counted when the
// engine throws, but its attempts are not, so crops is 2 while attempts holds just the finished
// cell. The total time stays unset, which marks a run that did not complete.
TEST(RecoverCells, AnErrorDropsTheResultButKeepsTheStatistics) {
  Image image = white(800, 600);
  for (int k = 0; k < 3; ++k) ink_row(image, 300, 100 + 40 * k);
  int calls = 0;
  const Recognizer failing = [&](const Image& crop) -> WordTable {
    if (++calls == 3) throw std::runtime_error("engine failed");
    return {{"1,00", crop.width() / 2, crop.height() / 2, 8, 8, 90}};
  };
  RecoveryStatistics stats;
  EXPECT_THROW(
      recover_cells_in(image, OcrEvidence{}, {column(200, 100, 3)}, options(&stats, failing)),
      std::runtime_error);
  EXPECT_EQ(stats.crops, 2);
  EXPECT_EQ(stats.recovered, 1);
  EXPECT_EQ(stats.attempts, std::vector<int>{2});
  EXPECT_FALSE(stats.seconds.has_value());
}

// A money column on a page: the heading, three amounts read by the page's
// OCR and a fourth row whose amount it missed, with ink on every row.
struct StatementPage {
  Image image = white(700, 500);
  std::vector<OcrWord> words;
};

StatementPage statement_page() {
  StatementPage p;
  p.words = {fixtures::boxed_word("Περιγραφή", 100, 100, 220, 130, {1, 1, 1}),
             fixtures::boxed_word("Ποσό", 400, 100, 520, 130, {1, 1, 1})};
  int line = 2;
  for (double top : {150.0, 180.0, 210.0, 240.0}) {
    p.words.push_back(fixtures::boxed_word("Υλικά", 100, top, 180, top + 20, {1, 1, line}));
    // The last row keeps its label and its ink but gets no amount word. The three amounts above it
    // end at 520, the heading's right edge, and give the column its rows.
    if (top != 240)
      p.words.push_back(fixtures::boxed_word("10,00", 470, top, 520, top + 20, {1, 1, line}));
    // The glyphs cover x from 476 to 504 and 16 of the row's 20 pixels, so in the first three rows
    // they lie inside the amount's word box and do not look like a missed cell.
    ink_row(p.image, 476, static_cast<int>(top) + 10);
    ++line;
  }
  return p;
}

TEST(RecoverCells, AMissedAmountOfAPageColumnIsReadFromItsCell) {
  const StatementPage page = statement_page();
  const OcrEvidence input(page.words);
  const OcrEvidence before = input;
  int calls = 0;
  RecoveryStatistics stats;
  const OcrEvidence out =
      recover_cells(page.image, input, options(&stats, always("10,00", 93, &calls)));
  EXPECT_EQ(input, before);  // the input is never changed
  EXPECT_TRUE(input.pending_cells.empty());
  ASSERT_EQ(out.size(), page.words.size() + 1);
  // Page words keep their order at the front and recovered words are appended, so positions into
  // the page's own words stay valid.
  EXPECT_TRUE(std::equal(page.words.begin(), page.words.end(), out.begin()));
  const OcrWord& read = out.back();
  EXPECT_EQ(read.text, "10,00");
  ASSERT_TRUE(read.recovery);
  EXPECT_EQ(read.recovery->anchor_box, (CellBox{400, 100, 520, 130}));
  // The missed row is centred on y = 250, and the cell extends 12 pixels above and below it, two
  // more on each side than the 20 high words.
  EXPECT_EQ(read.recovery->cell_box, (CellBox{454, 238, 528, 262}));
  EXPECT_EQ(stats.crops, 1);
  EXPECT_EQ(stats.recovered, 1);
  // The money page sees the cell's word as a token of its own line, with
  // its provenance.
  const money::Page money_page = money::ocr_page(out, 0);
  const money::Line& last = money_page.lines.back();
  // The recovered amount stands alone: its negative line key keeps it apart from the label of the
  // same row, which has the key {1, 1, 5}.
  ASSERT_EQ(last.tokens.size(), 1u);
  EXPECT_EQ(last.tokens[0].recovery, read.recovery);
}

TEST(RecoverCells, TheSameEvidenceEveryTimeAndOnEveryThread) {
  const StatementPage page = statement_page();
  fixtures::expect_same_everywhere([&] {
    // The counter is local to the run because the recogniser writes to it. Shared between threads
    // it would be a data race; the page, which is shared, is just read.
    int calls = 0;
    const OcrEvidence out =
        recover_cells(page.image, page.words, options(nullptr, always("10,00", 93, &calls)));
    EXPECT_EQ(out.size(), page.words.size() + 1);
    return out;
  });
}

}  // namespace
}  // namespace quorvel::structured_ocr_recovery
