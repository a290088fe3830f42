/*
 * Checks the Image raster and the Mask bitmap, from colour conversion and resizing to the codecs,
 * the size budget and the neighbourhood filters. Expected values are written by hand, computed
 * with Pillow, or produced by the slow definitions in masks, which are run beside the fast forms
 * on pseudo-random input. Two box conventions meet here: Image::fill_rect includes both corners,
 * while crop and Mask::fill leave out the far edge. The same four numbers therefore cover
 * different pixels.
 */
#include "base/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

namespace quorvel {
namespace {

// Builds an image one pixel high from values that must lie in 0 to 255, since a channel holds 8
// bits.
Image grey_row(const std::vector<int>& values) {
  Image img(static_cast<int>(values.size()), 1, Image::Format::Grey);
  for (std::size_t i = 0; i < values.size(); ++i) img.at(static_cast<int>(i), 0) = values[i];
  return img;
}

std::vector<int> row_values(const Image& img, int y = 0, int c = 0) {
  std::vector<int> out;
  for (int x = 0; x < img.width(); ++x) out.push_back(img.at(x, y, c));
  return out;
}

TEST(ImageLuma, FixedPointLumaAsPillow) {
  struct Case {
    Rgb in;
    int expected;
  };
  // Pillow weighs red, green and blue by 19595, 38470 and 7471, adds 32768 and shifts right by 16.
  // For {100, 150, 200} that is 9256968 / 65536 = 141.25, so 141. The weights add up to 65536,
  // which is why greys keep their value.
  const Case cases[] = {
      {{255, 0, 0}, 76},      {{0, 255, 0}, 150}, {{0, 0, 255}, 29}, {{255, 255, 255}, 255},
      {{64, 64, 64}, 64},     {{65, 65, 65}, 65}, {{0, 0, 1}, 0},    {{1, 1, 0}, 1},
      {{100, 150, 200}, 141}, {{12, 34, 56}, 30},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(luma(c.in), c.expected) << int(c.in.r) << "," << int(c.in.g) << "," << int(c.in.b);
  }
  Image rgb(2, 1, Image::Format::Rgb);
  rgb.fill_rect(0, 0, 0, 0, {100, 150, 200});
  rgb.fill_rect(1, 0, 1, 0, {255, 0, 0});
  const Image grey = rgb.to_grey();
  ASSERT_EQ(grey.format(), Image::Format::Grey);
  EXPECT_EQ(row_values(grey), (std::vector<int>{141, 76}));
  const Image back = grey.to_rgb();
  // Going back to RGB repeats the grey in each channel; the colour is lost.
  EXPECT_EQ(back.rgb(0, 0), (Rgb{141, 141, 141}));
}

TEST(ImageCrop, OutsideReadsBlackAndBoxIsHalfOpen) {
  Image img(3, 2, Image::Format::Rgb, 200);
  img.fill_rect(2, 1, 2, 1, {1, 2, 3});
  // Takes columns 1 and 2, so the width is 3 - 1 = 2, and the marked source pixel (2, 1) lands at
  // (1, 1).
  const Image inside = img.crop(1, 0, 3, 2);
  ASSERT_EQ(inside.width(), 2);
  ASSERT_EQ(inside.height(), 2);
  EXPECT_EQ(inside.rgb(1, 1), (Rgb{1, 2, 3}));
  EXPECT_EQ(inside.rgb(0, 0), (Rgb{200, 200, 200}));

  // Starting at -1 moves every pixel by one, so the source pixel (2, 1) appears at (3, 2). The
  // width is 4 - (-1) = 5, with a black border around the image.
  const Image padded = img.crop(-1, -1, 4, 3);
  ASSERT_EQ(padded.width(), 5);
  ASSERT_EQ(padded.height(), 4);
  EXPECT_EQ(padded.rgb(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(padded.rgb(4, 3), (Rgb{0, 0, 0}));
  EXPECT_EQ(padded.rgb(1, 1), (Rgb{200, 200, 200}));
  EXPECT_EQ(padded.rgb(3, 2), (Rgb{1, 2, 3}));

  const Image away = img.crop(10, 10, 12, 11);
  EXPECT_EQ(away.width(), 2);
  EXPECT_EQ(away.height(), 1);
  EXPECT_EQ(away.rgb(1, 0), (Rgb{0, 0, 0}));

  // A box whose far edge lies before its near edge gives an empty image, not an error.
  const Image inverted = img.crop(2, 0, 1, 2);
  EXPECT_EQ(inverted.width(), 0);
}

TEST(ImageResize, BicubicMatchesPillowRounding) {
  struct Case {
    std::vector<int> in;
    int out_width;
    std::vector<int> expected;
  };
  // Values computed with Pillow's separable filter (a = -0.5, 22-bit fixed
  // point coefficients, clamped rounding).
  const Case cases[] = {
      {{0, 255}, 4, {0, 53, 202, 255}},
      {{0, 0, 255, 255}, 2, {21, 234}},
      {{10, 200, 30, 90, 250}, 3, {92, 79, 180}},
      {{10, 200, 30}, 7, {0, 29, 128, 200, 138, 48, 14}},
      {{77, 77, 77}, 5, {77, 77, 77, 77, 77}},
  };
  // In {0, 255} to 4, output 1 has its centre at 0.75, at distances 0.25 and 0.75 from the two
  // source pixels. The weights 0.867 and 0.227 are scaled to a sum of 1, which gives 255 * 0.207 =
  // 52.8, so 53. For output 0 the weight of the bright pixel is negative, so the result is clamped
  // to 0.
  for (const Case& c : cases) {
    const Image out = grey_row(c.in).resize_bicubic(c.out_width, 1);
    EXPECT_EQ(row_values(out), c.expected);
  }
  // Two passes, horizontal first, each rounded to 8 bits.
  Image img(3, 2, Image::Format::Grey);
  const int src[2][3] = {{0, 255, 40}, {255, 0, 90}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.at(x, y) = src[y][x];
  const Image out = img.resize_bicubic(5, 3);
  EXPECT_EQ(row_values(out, 0), (std::vector<int>{0, 95, 255, 132, 19}));
  EXPECT_EQ(row_values(out, 1), (std::vector<int>{128, 131, 128, 87, 61}));
  EXPECT_EQ(row_values(out, 2), (std::vector<int>{255, 166, 0, 42, 102}));

  // Each RGB channel is filtered on its own.
  Image rgb(2, 1, Image::Format::Rgb);
  // Red rises from 0 to 255 while green falls, so their outputs mirror each other (53 and 255 - 53
  // = 202); constant blue shows that nothing leaks between channels.
  rgb.fill_rect(0, 0, 0, 0, {0, 255, 9});
  rgb.fill_rect(1, 0, 1, 0, {255, 0, 9});
  const Image rgb_out = rgb.resize_bicubic(4, 1);
  EXPECT_EQ(row_values(rgb_out, 0, 0), (std::vector<int>{0, 53, 202, 255}));
  EXPECT_EQ(row_values(rgb_out, 0, 1), (std::vector<int>{255, 202, 53, 0}));
  EXPECT_EQ(row_values(rgb_out, 0, 2), (std::vector<int>{9, 9, 9, 9}));
}

// The bounds (x0, y0, x1, y1, inclusive) of the black pixels of an image,
// and their count; (-1, -1, -1, -1) and 0 when there are none.
struct Painted {
  // The defaults describe an image with no black pixel, so {} in the tables below means that
  // nothing was painted.
  int x0 = -1, y0 = -1, x1 = -1, y1 = -1;
  int count = 0;
  bool operator==(const Painted&) const = default;
};

Painted painted_pixels(const Image& img) {
  Painted p;
  for (int y = 0; y < img.height(); ++y) {
    for (int x = 0; x < img.width(); ++x) {
      if (img.rgb(x, y) != Rgb{0, 0, 0}) continue;
      // The count is tested before it goes up, so the first black pixel sets all bounds to itself
      // and the count to 1. Without this step the initial -1 would remain the minimum.
      if (p.count++ == 0) p = {x, y, x, y, 1};
      p.x0 = std::min(p.x0, x);
      p.y0 = std::min(p.y0, y);
      p.x1 = std::max(p.x1, x);
      p.y1 = std::max(p.y1, y);
    }
  }
  return p;
}

TEST(ImageFillRect, InclusiveCornersOutwardAndClippedToImage) {
  // Infinite, huge and NaN corners have to be dealt with while they are still doubles, because
  // converting a double outside the range of int is undefined in C++.
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x0, y0, x1, y1;
    Painted painted;
  };
  // The corners 10.2 and 20.7 widen to 10 and 21, which is 12 pixels a side and 144 in all. The
  // pair 5.5 and 5.2 would widen to 5 and 6 and look valid, so inversion has to be tested before
  // rounding. A NaN corner paints nothing.
  const Case cases[] = {
      {2, 3, 2, 3, {2, 3, 2, 3, 1}},          // a single pixel
      {0, 0, 29, 29, {0, 0, 29, 29, 900}},    // the whole image
      {-5, -5, 1, 1, {0, 0, 1, 1, 4}},        // partly outside
      {28, 28, 40, 40, {28, 28, 29, 29, 4}},  // partly outside at the far corner
      {40, 40, 50, 50, {}},                   // wholly outside
      {5, 5, 4, 6, {}},                       // inverted
      // Fractions widen outward: the low corner down, the high corner up.
      {10.2, 10.2, 20.7, 20.7, {10, 10, 21, 21, 144}},
      {10.5, 3, 10.5, 3, {10, 3, 11, 3, 2}},  // no width, still the pixels it touches
      {-0.5, -0.5, 0.2, 0.2, {0, 0, 1, 1, 4}},
      {-3.5, 1, -0.5, 1, {0, 1, 0, 1, 1}},  // the high corner rounds up to column 0
      {-3.5, 1, -1.5, 1, {}},               // wholly left of the image
      {28.6, 0, 33, 0, {28, 0, 29, 0, 2}},
      {5.5, 5, 5.2, 6, {}},  // inverted before rounding
      {-inf, -inf, inf, inf, {0, 0, 29, 29, 900}},
      {1e300, 0, 2e300, 1, {}},
      {nan, 0, 5, 5, {}},
      {0, 0, 5, nan, {}},
  };
  for (const Case& c : cases) {
    // Both formats must give the same bounds, since the clipping does not depend on the number of
    // channels.
    for (const Image::Format format : {Image::Format::Rgb, Image::Format::Grey}) {
      Image img(30, 30, format, 255);
      img.fill_rect(c.x0, c.y0, c.x1, c.y1, {0, 0, 0});
      EXPECT_EQ(painted_pixels(img), c.painted)
          << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1
          << (format == Image::Format::Grey ? " grey" : " rgb");
    }
  }
}

TEST(ImageCodec, PngRoundTripsExactly) {
  for (Image::Format format : {Image::Format::Rgb, Image::Format::Grey}) {
    // The sides differ and the pattern below steps by 37 per column, 11 per row and 5 per channel,
    // so swapped axes or channels change the result.
    Image img(7, 5, format, 0);
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 7; ++x)
        for (int c = 0; c < img.channels(); ++c) img.at(x, y, c) = (x * 37 + y * 11 + c * 5) & 255;
    const Image back = decode_png(encode_png(img));
    EXPECT_EQ(back, img);
  }
  EXPECT_THROW(decode_png("not a png"), ImageError);
  std::string damaged = encode_png(Image(4, 4, Image::Format::Grey, 9));
  // XOR with a value other than zero always changes the byte, so the decoder is sure to be given a
  // damaged stream.
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_THROW(decode_png(damaged), ImageError);
}

TEST(ImageCodec, JpegIsBaselineJfifWithoutResolution) {
  Image img(40, 24, Image::Format::Rgb, 255);
  img.fill_rect(5, 5, 20, 15, {0, 0, 0});
  const std::string jpeg = encode_jpeg(img);
  // Stops the test before the fixed offsets below, up to 17, could read past the data.
  ASSERT_GT(jpeg.size(), 20u);
  // char may be signed, in which case the byte 0xFF would read as -1 and never equal 0xFF.
  const auto* b = reinterpret_cast<const unsigned char*>(jpeg.data());
  // SOI, then the JFIF APP0 segment.
  EXPECT_EQ(b[0], 0xFF);
  EXPECT_EQ(b[1], 0xD8);
  EXPECT_EQ(b[2], 0xFF);
  EXPECT_EQ(b[3], 0xE0);
  // Offset 6 follows three two-byte fields: the SOI marker, the APP0 marker and the segment
  // length.
  EXPECT_EQ(std::string(jpeg.data() + 6, 4), "JFIF");
  EXPECT_EQ(b[13], 0);  // density unit: none
  EXPECT_EQ(b[14], 0);
  EXPECT_EQ(b[15], 1);  // X density 1
  EXPECT_EQ(b[16], 0);
  EXPECT_EQ(b[17], 1);  // Y density 1
  // A baseline frame (SOF0) with three components, luma sampled 2x2.
  std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  EXPECT_EQ(jpeg.find("\xFF\xC2"), std::string::npos);  // not progressive
  // After the marker come the length (2 bytes), precision (1), height (2) and width (2), so the
  // component count is at 9. Each component then takes three bytes with its sampling in the
  // second, hence 11, 14 and 17.
  EXPECT_EQ(b[sof + 9], 3);
  EXPECT_EQ(b[sof + 11], 0x22);
  EXPECT_EQ(b[sof + 14], 0x11);
  EXPECT_EQ(b[sof + 17], 0x11);

  const Image back = decode_jpeg(jpeg);
  ASSERT_EQ(back.width(), 40);
  ASSERT_EQ(back.height(), 24);
  // JPEG is lossy, so these are limits rather than exact values. With 2x2 sampling the coding unit
  // is 16 x 16 pixels; column 32 starts a new one, which the box ending at column 20 does not
  // reach.
  EXPECT_LT(luma(back.rgb(12, 10)), 16);   // inside the black box
  EXPECT_GT(luma(back.rgb(32, 20)), 240);  // white far from it

  // The opening bytes are right and what follows is not, so a decoder that checked only the
  // signature would not notice.
  EXPECT_THROW(decode_jpeg(std::string("\xFF\xD8\xFF\xE0 garbage", 12)), ImageError);
  EXPECT_THROW(encode_jpeg(Image()), ImageError);
}

TEST(ImageCodec, JpegIsDeterministic) {
  Image img(33, 17, Image::Format::Rgb, 128);
  img.fill_rect(3, 3, 10, 12, {10, 200, 30});
  EXPECT_EQ(encode_jpeg(img), encode_jpeg(img));
  const Image grey = img.to_grey();
  const Image back = decode_jpeg(encode_jpeg(grey));
  // A grey image is stored with one component and comes back grey, not as RGB with equal channels.
  EXPECT_EQ(back.format(), Image::Format::Grey);
}

TEST(ImageBudget, RastersPastThePixelBudgetAreRefusedBeforeTheirPixelsExist) {
  // Each would take from 80 MB to 4.8 GB.
  struct Case {
    int width, height;
    Image::Format format;
  };
  // 40000 x 40000 is 1.6 thousand million pixels, which fits a 32-bit int, but three bytes for
  // each do not, so the size needs a wider type. The last case has a modest height and is refused
  // for its product.
  const Case cases[] = {
      {10000, 8001, Image::Format::Grey},
      {40000, 40000, Image::Format::Rgb},
      {2000000, 41, Image::Format::Rgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    try {
      Image(c.width, c.height, c.format);
      // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the test.
      ADD_FAILURE() << "allocated";
    } catch (const ImageError& e) {
      EXPECT_EQ(std::string(e.what()), "an image of " + std::to_string(c.width) + " x " +
                                           std::to_string(c.height) +
                                           " pixels is larger than the system renders");
    }
  }
  // Crops and resizes make their images under the same budget.
  const Image small(20, 10, Image::Format::Grey, 255);
  // The result alone counts: 20000 x 20000 is 400 million pixels, although the source has only
  // 200.
  EXPECT_THROW(small.crop(0, 0, 20000, 20000), ImageError);
  EXPECT_THROW(small.resize_bicubic(12000, 12000), ImageError);
  EXPECT_EQ(small.crop(-5, -5, 15, 5).width(), 20);
}

// ------------------------------------------------------ masks and filters

namespace masks {

// The definitions, pixel by pixel, as the reference for the fast forms.
int brute_extreme(const Image& img, int x, int y, bool lowest) {
  // Starts at the far end of the range, so the first pixel looked at can only replace or equal it.
  int v = lowest ? 255 : 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      // Clamping repeats the edge: for x = 0 and dx = -1 column 0 is read again.
      const int px = std::clamp(x + dx, 0, img.width() - 1);
      const int py = std::clamp(y + dy, 0, img.height() - 1);
      // The explicit int is needed because v is an int and the pixel a byte, from which std::min
      // could not deduce one type.
      v = lowest ? std::min<int>(v, img.at(px, py)) : std::max<int>(v, img.at(px, py));
    }
  }
  return v;
}

bool brute_dilated(const Mask& m, int x, int y, int radius) {
  for (int py = y - radius; py <= y + radius; ++py) {
    for (int px = x - radius; px <= x + radius; ++px) {
      // The window hangs over the edge by up to radius cells, so the bounds are tested before at()
      // is called.
      if (px >= 0 && py >= 0 && px < m.width() && py < m.height() && m.at(px, py)) return true;
    }
  }
  return false;
}

// A linear congruential step that relies on the wrap of unsigned arithmetic. The low 8 bits are
// dropped because they repeat after short periods. Each test starts from a fixed state, so its
// input is the same in every run.
std::uint32_t next(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return state >> 8;
}

}  // namespace masks

TEST(ImageFilters, ExtremaOfEveryNeighbourhoodWithEdgesRepeated) {
  std::uint32_t state = 7;
  // Shapes with one row or one column, where the repeated edge is all there is.
  for (const auto& [w, h] : {std::pair{1, 1}, {1, 5}, {6, 1}, {2, 2}, {9, 7}, {17, 4}}) {
    Image img(w, h, Image::Format::Grey);
    for (int y = 0; y < h; ++y) {
      // The cast keeps the low 8 bits of the number, which covers the whole range of grey values.
      for (int x = 0; x < w; ++x) img.at(x, y) = static_cast<std::uint8_t>(masks::next(state));
    }
    const Image low = minimum_3x3(img);
    const Image high = maximum_3x3(img);
    ASSERT_EQ(low.width(), w);
    ASSERT_EQ(high.height(), h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        EXPECT_EQ(low.at(x, y), masks::brute_extreme(img, x, y, true)) << w << "x" << h;
        EXPECT_EQ(high.at(x, y), masks::brute_extreme(img, x, y, false)) << w << "x" << h;
      }
    }
  }
  EXPECT_THROW(minimum_3x3(Image(2, 2, Image::Format::Rgb)), std::invalid_argument);
}

TEST(ImageMasks, SquareDilationLeavesCellsBeyondTheEdgeUnset) {
  Mask centre(5, 5);
  centre.set(2, 2);
  Mask corner(5, 5);
  corner.set(0, 0);
  // A copy to compare with later, which shows that dilated returns a new mask and leaves its
  // argument alone.
  const Mask before = corner;
  EXPECT_EQ(dilated(centre, 1).count(), 9u);
  const Mask grown = dilated(corner, 1);
  EXPECT_EQ(grown.count(), 4u);  // the 2 x 2 square at the corner
  EXPECT_TRUE(grown.at(1, 1));
  EXPECT_FALSE(grown.at(2, 0));
  EXPECT_EQ(corner, before);
  // Radius 0 reaches only the cell itself, so the mask comes back equal; a negative radius is
  // refused.
  EXPECT_EQ(dilated(centre, 0), centre);
  EXPECT_THROW(dilated(centre, -1), std::invalid_argument);

  std::uint32_t state = 11;
  for (const int radius : {1, 2, 3}) {
    Mask m(13, 9);
    for (int y = 0; y < 9; ++y) {
      // About one cell in nine is set, which leaves gaps at radius 1, where a form that sets too
      // much would show.
      for (int x = 0; x < 13; ++x) m.set(x, y, masks::next(state) % 9 == 0);
    }
    const Mask d = dilated(m, radius);
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 13; ++x) {
        EXPECT_EQ(d.at(x, y), masks::brute_dilated(m, x, y, radius)) << radius;
      }
    }
  }
}

TEST(ImageMasks, FillCropOrAndThreshold) {
  Mask m(4, 3);
  m.fill(-2, 1, 2, 9);  // clipped: columns 0-1 of rows 1-2
  EXPECT_EQ(m.count(), 4u);
  EXPECT_TRUE(m.at(1, 2));
  EXPECT_FALSE(m.at(2, 1));
  const Mask c = m.crop(1, 0, 6, 3);  // reaches past the right edge
  EXPECT_EQ(c.width(), 5);
  // Source column 1 becomes column 0, which brings along its two set cells in rows 1 and 2. Column
  // 4 of the crop would be source column 5, beyond the mask, and reads as unset.
  EXPECT_EQ(c.count(), 2u);
  EXPECT_TRUE(c.at(0, 1));
  EXPECT_FALSE(c.at(4, 1));

  Mask other(4, 3);
  other.set(3, 0);
  m |= other;
  EXPECT_EQ(m.count(), 5u);
  EXPECT_TRUE(m.at(3, 0));
  // A 3 x 4 mask has as many cells as a 4 x 3 one, so both sides must be compared, not the total.
  EXPECT_THROW(m |= Mask(3, 4), std::invalid_argument);
  EXPECT_FALSE(Mask(3, 3).any());

  const Image row = grey_row({0, 219, 220, 255});
  // The limit itself counts as dark: 219 is set and 220 is not.
  const Mask dark = at_most(row, 219);
  EXPECT_TRUE(dark.at(0, 0));
  EXPECT_TRUE(dark.at(1, 0));
  EXPECT_FALSE(dark.at(2, 0));
  EXPECT_FALSE(dark.at(3, 0));
}

TEST(ImageFilters, AbsoluteDifferencesDoNotWrap) {
  // Each difference is taken in both directions. In 8 bits 0 - 255 would wrap to 1 and 10 - 11 to
  // 255, so the subtraction needs a wider signed type.
  const std::vector<std::int16_t> d =
      absolute_difference(grey_row({0, 255, 10, 11}), grey_row({255, 0, 11, 10}));
  EXPECT_EQ(d, (std::vector<std::int16_t>{255, 255, 1, 1}));
  EXPECT_THROW(absolute_difference(grey_row({1}), grey_row({1, 2})), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
