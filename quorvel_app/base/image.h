// Our pixel type: an 8-bit grey or RGB raster that owns its pixels, with the
// few operations the pipeline needs and JPEG and PNG coding.
//
// Conversions, crops and resizes follow Pillow exactly (fixed-point luma,
// black padding outside the image, the separable bicubic filter with its
// integer rounding), because several thresholds downstream compare grey
// levels exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// An error of the image codecs (a corrupt stream, an unsupported layout).
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The largest raster the system makes, in pixels: every page render (page
// OCR, the output rebuild, the review's page images) and every image derived
// from one is refused beyond it before its pixels are allocated. 80 million
// pixels hold an A0 page at 200 DPI (62 million) with room to spare, while a
// worker reading such a page with OCR stays well under 2 GB.
inline constexpr std::int64_t RASTER_PIXEL_BUDGET = 80'000'000;

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  bool operator==(const Rgb&) const = default;
};

class Image {
 public:
  enum class Format { Grey, Rgb };  // Pillow's "L" and "RGB"

  Image() = default;
  // A width x height image of the format, every sample set to `fill`.
  // Throws ImageError, before allocating, for more than RASTER_PIXEL_BUDGET
  // pixels.
  Image(int width, int height, Format format, std::uint8_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  Format format() const { return format_; }
  int channels() const { return format_ == Format::Rgb ? 3 : 1; }
  std::size_t stride() const { return static_cast<std::size_t>(width_) * channels(); }
  bool empty() const { return width_ == 0 || height_ == 0; }

  std::uint8_t* data() { return pixels_.data(); }
  const std::uint8_t* data() const { return pixels_.data(); }
  std::size_t size_bytes() const { return pixels_.size(); }
  std::uint8_t* row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * stride(); }
  const std::uint8_t* row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * stride();
  }

  // Sample c of pixel (x, y); no bounds check beyond the debug assertion.
  std::uint8_t at(int x, int y, int c = 0) const;
  std::uint8_t& at(int x, int y, int c = 0);
  // The pixel as RGB (a grey pixel gives three equal components).
  Rgb rgb(int x, int y) const;

  // Pillow's convert("L"): L = (R*19595 + G*38470 + B*7471 + 0x8000) >> 16.
  // A grey image is copied.
  Image to_grey() const;
  // Pillow's convert("RGB"): grey is replicated. An RGB image is copied.
  Image to_rgb() const;

  // Pillow's crop((left, top, right, bottom)): right and bottom exclusive;
  // whatever lies outside the image reads as black. An empty or inverted box
  // gives an image of width or height 0.
  Image crop(int left, int top, int right, int bottom) const;

  // Pillow's resize((width, height), BICUBIC) over the whole image.
  Image resize_bicubic(int width, int height) const;

  // Paints the rectangle with inclusive corners (x0..x1, y0..y1), widened
  // outward to whole pixels (x0 and y0 down, x1 and y1 up, so a fractional
  // box never shrinks) and clipped to the image. An inverted box, or one with
  // a NaN corner, paints nothing. A grey image takes the colour's luma.
  void fill_rect(double x0, double y0, double x1, double y1, Rgb colour);

  // Pillow's ImageDraw.rectangle outline: the corners truncated toward zero
  // to whole pixels (x0..x1, y0..y1 inclusive), a band `width` pixels wide
  // laid inside them, clipped to the image. An inverted box, or one with a
  // NaN corner, paints nothing.
  void outline_rect(double x0, double y0, double x1, double y1, Rgb colour, int width);

  bool operator==(const Image&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  Format format_ = Format::Rgb;
  std::vector<std::uint8_t> pixels_;
};

// Pillow's luma of one RGB pixel.
std::uint8_t luma(Rgb c);

// ------------------------------------------------------------ masks

// A true/false raster of width x height cells, one byte (0 or 1) per cell,
// rows contiguous, indexed like an image: (x, y) is column x of row y.
class Mask {
 public:
  Mask() = default;
  Mask(int width, int height, bool fill = false);

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  bool same_shape(const Mask& other) const {
    return width_ == other.width_ && height_ == other.height_;
  }

  // Row y's cells, 0 or 1; no bounds check beyond the debug assertion.
  std::uint8_t* row(int y);
  const std::uint8_t* row(int y) const;
  bool at(int x, int y) const;
  void set(int x, int y, bool value = true);

  // Sets columns left..right - 1 of rows top..bottom - 1 to `value`, the
  // rectangle clipped to the mask first.
  void fill(int left, int top, int right, int bottom, bool value = true);
  // The cells of columns left..right - 1 and rows top..bottom - 1 as a mask
  // of their own; cells outside this mask read as unset.
  Mask crop(int left, int top, int right, int bottom) const;

  bool any() const;
  std::size_t count() const;

  // ORs `other`, which must have this mask's shape (std::invalid_argument
  // otherwise), into this mask in place.
  Mask& operator|=(const Mask& other);

  bool operator==(const Mask&) const = default;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> cells_;
};

// The cells of a grey image whose level is at most `level`.
Mask at_most(const Image& grey, int level);

// A cell of the result is set when a set cell of `mask` lies within `radius`
// columns and `radius` rows of it (the square of side 2 x radius + 1 centred
// on it); cells beyond the edge count as unset. Radius 0 copies the mask.
// std::invalid_argument for a negative radius.
Mask dilated(const Mask& mask, int radius);

// ------------------------------------------------------ grey filters

// The least and the greatest level of each pixel's 3 x 3 neighbourhood, the
// image extended by one pixel on every side by repeating its edge pixels.
// Grey images only (std::invalid_argument otherwise); the result has the
// image's shape.
Image minimum_3x3(const Image& grey);
Image maximum_3x3(const Image& grey);

// |a - b| at every pixel of two grey images of one shape (std::invalid_argument
// otherwise), widened to signed 16 bits before the subtraction, row-major.
std::vector<std::int16_t> absolute_difference(const Image& a, const Image& b);

// Baseline JFIF JPEG (libjpeg defaults: YCbCr with 4:2:0 chroma subsampling
// for RGB, no progressive or optimised coding, no resolution in the header).
// `quality` is the libjpeg quality scale, 75 being the library's default.
std::string encode_jpeg(const Image& image, int quality = 75);
// Decodes a baseline or progressive JPEG to grey or RGB.
Image decode_jpeg(std::string_view bytes);

// PNG, 8 bits per sample, grey or RGB, no interlace.
std::string encode_png(const Image& image);
// Decodes an 8-bit PNG (grey, grey+alpha, RGB, RGBA or palette); alpha is
// dropped, as Pillow's convert("RGB") drops it.
Image decode_png(std::string_view bytes);

}  // namespace quorvel
