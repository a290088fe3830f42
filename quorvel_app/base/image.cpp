/*
 * Holds the pixel work on images and masks: grey and RGB conversion, cropping, resizing, painting,
 * neighbourhood filters, and JPEG and PNG coding. Pixels lie row by row with no padding, one byte
 * each for grey or three interleaved for RGB, and the column passes step through memory on that
 * assumption. Resizing, dilation and the 3 x 3 filters each run a row pass and then a column pass
 * over its result. Wrong arguments raise std::invalid_argument; an oversized image or a failed
 * codec raises ImageError. The JPEG half leaves libjpeg by a jump, which dictates how its buffers
 * are owned.
 */
#include "base/image.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <zlib.h>

namespace quorvel {

Image::Image(int width, int height, Format format, std::uint8_t fill)
    : width_(width), height_(height), format_(format) {
  // A zero side passes: crop relies on that when its box has no width or height.
  if (width < 0 || height < 0) {
    throw std::invalid_argument("image size must not be negative");
  }
  // The product is taken in 64 bits, since 50000 x 50000 already exceeds a 32-bit int, and it is
  // tested before memory is requested.
  if (static_cast<std::int64_t>(width) * height > RASTER_PIXEL_BUDGET) {
    throw ImageError("an image of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is larger than the system renders");
  }
  pixels_.assign(static_cast<std::size_t>(width) * height * channels(), fill);
}

// Bounds are checked by assert, so a build with NDEBUG does not check them. In an RGB image 10
// wide, channel 1 of pixel (2, 1) is byte (1 * 10 + 2) * 3 + 1 = 37.
std::uint8_t Image::at(int x, int y, int c) const {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_ && c >= 0 && c < channels());
  return pixels_[(static_cast<std::size_t>(y) * width_ + x) * channels() + c];
}

std::uint8_t& Image::at(int x, int y, int c) {
  assert(x >= 0 && x < width_ && y >= 0 && y < height_ && c >= 0 && c < channels());
  return pixels_[(static_cast<std::size_t>(y) * width_ + x) * channels() + c];
}

Rgb Image::rgb(int x, int y) const {
  if (format_ == Format::Grey) {
    const std::uint8_t v = at(x, y);
    return {v, v, v};
  }
  return {at(x, y, 0), at(x, y, 1), at(x, y, 2)};
}

// Fixed-point weights that add up to 65536, so white stays exactly 255; 0x8000 is one half and
// rounds the shift to nearest. Pure red gives (255 * 19595 + 32768) >> 16 = 76.
std::uint8_t luma(Rgb c) {
  const std::uint32_t l = c.r * 19595u + c.g * 38470u + c.b * 7471u + 0x8000u;
  return static_cast<std::uint8_t>(l >> 16);
}

Image Image::to_grey() const {
  if (format_ == Format::Grey) return *this;
  Image out(width_, height_, Format::Grey);
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  const std::uint8_t* in = pixels_.data();
  std::uint8_t* o = out.pixels_.data();
  for (std::size_t i = 0; i < n; ++i, in += 3) {
    o[i] = luma({in[0], in[1], in[2]});
  }
  return out;
}

Image Image::to_rgb() const {
  if (format_ == Format::Rgb) return *this;
  Image out(width_, height_, Format::Rgb);
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t v = pixels_[i];
    out.pixels_[i * 3] = v;
    out.pixels_[i * 3 + 1] = v;
    out.pixels_[i * 3 + 2] = v;
  }
  return out;
}

// The result has the size of the box asked for, even where the box leaves the image; what lies
// outside stays 0, which is black. With left -2 and right 3 the result is 5 wide, and source
// columns 0 to 2 land in its columns 2 to 4.
Image Image::crop(int left, int top, int right, int bottom) const {
  const int w = std::max(0, right - left);
  const int h = std::max(0, bottom - top);
  Image out(w, h, format_, 0);
  const int ch = channels();
  // The part of the box that lies inside this image.
  const int sx0 = std::clamp(left, 0, width_);
  const int sx1 = std::clamp(right, 0, width_);
  const int sy0 = std::clamp(top, 0, height_);
  const int sy1 = std::clamp(bottom, 0, height_);
  // A box wholly outside has both edges clamped to the same border, so nothing is copied and the
  // black image is returned.
  if (sx1 <= sx0 || sy1 <= sy0) return out;
  const std::size_t run = static_cast<std::size_t>(sx1 - sx0) * ch;
  for (int y = sy0; y < sy1; ++y) {
    std::memcpy(out.row(y - top) + static_cast<std::size_t>(sx0 - left) * ch,
                row(y) + static_cast<std::size_t>(sx0) * ch, run);
  }
  return out;
}

// ------------------------------------------------------------------ resize

namespace {

// Fraction bits of the weights. Of the 32 bits of a sum, 8 are kept for the sample and 2 for sign
// and overshoot, because bicubic weights can be negative.
constexpr int kPrecisionBits = 32 - 8 - 2;

// The cubic convolution kernel: 1 at distance 0, 0 at 1 and from 2 onwards, negative in between.
// At 0.5 it gives 0.5625 and at 1.5 it gives -0.0625, so the four neighbours of a midpoint sum to
// 1.
double bicubic_filter(double x) {
  constexpr double a = -0.5;
  if (x < 0.0) x = -x;
  if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1;
  if (x < 2.0) return (((x - 5) * x + 8) * x - 4) * a;
  return 0.0;
}

// Output sample i reads bounds[2i + 1] inputs starting at bounds[2i], with weights from weights[i
// * ksize]. Slots past that count stay 0 and are not read.
struct Coefficients {
  int ksize = 0;
  std::vector<int> bounds;   // xmin, count per output sample
  std::vector<int> weights;  // ksize per output sample, fixed point
};

// The filter weights of one axis, computed and rounded as Pillow does.
Coefficients precompute(int in_size, int out_size) {
  constexpr double support_base = 2.0;
  const double scale = static_cast<double>(in_size) / out_size;
  double filterscale = scale;
  // When shrinking, the kernel is stretched by the scale so that every input contributes; when
  // enlarging it keeps its own width. From 100 to 50 samples the support is 4 and ksize is 9.
  if (filterscale < 1.0) filterscale = 1.0;
  const double support = support_base * filterscale;
  Coefficients c;
  c.ksize = static_cast<int>(std::ceil(support)) * 2 + 1;
  c.bounds.resize(static_cast<std::size_t>(out_size) * 2);
  c.weights.assign(static_cast<std::size_t>(out_size) * c.ksize, 0);
  std::vector<double> k(c.ksize);
  for (int xx = 0; xx < out_size; ++xx) {
    // The centre of the output sample in input coordinates. At scale 2 and support 4, sample 0 has
    // its centre at 1 and a window from -2 to 5, which the clamps cut to inputs 0 to 4.
    const double center = (xx + 0.5) * scale;
    const double ss = 1.0 / filterscale;
    int xmin = static_cast<int>(center - support + 0.5);
    if (xmin < 0) xmin = 0;
    int xmax = static_cast<int>(center + support + 0.5);
    if (xmax > in_size) xmax = in_size;
    xmax -= xmin;
    double ww = 0.0;
    for (int x = 0; x < xmax; ++x) {
      const double w = bicubic_filter((x + xmin - center + 0.5) * ss);
      k[x] = w;
      ww += w;
    }
    // Dividing by the sum makes the weights add up to 1 even where the window was cut at a border,
    // so edges neither darken nor brighten.
    for (int x = 0; x < xmax; ++x) {
      if (ww != 0.0) k[x] /= ww;
    }
    int* out = &c.weights[static_cast<std::size_t>(xx) * c.ksize];
    for (int x = 0; x < xmax; ++x) {
      // The cast truncates toward zero, so the half is added away from zero to round negative
      // weights like positive ones.
      const double v = k[x] * (1 << kPrecisionBits);
      out[x] = v < 0 ? static_cast<int>(-0.5 + v) : static_cast<int>(0.5 + v);
    }
    c.bounds[static_cast<std::size_t>(xx) * 2] = xmin;
    c.bounds[static_cast<std::size_t>(xx) * 2 + 1] = xmax;
  }
  return c;
}

// Drops the fraction bits, then clamps: near sharp edges the negative weights push sums below 0 or
// above 255. The caller has already added the rounding half.
std::uint8_t clip8(int v) {
  const int s = v >> kPrecisionBits;
  return static_cast<std::uint8_t>(std::clamp(s, 0, 255));
}

}  // namespace

// Resizes the width first, then the height, and skips the pass of an axis that keeps its size.
// Each pass rounds to 8 bits, so swapping them could change the pixels.
Image Image::resize_bicubic(int width, int height) const {
  if (width <= 0 || height <= 0) {
    throw std::invalid_argument("resize needs a positive size");
  }
  if (empty()) throw std::invalid_argument("cannot resize an empty image");
  if (width == width_ && height == height_) return *this;
  const int ch = channels();
  Image horizontal = *this;
  if (width != width_) {
    const Coefficients c = precompute(width_, width);
    // The intermediate has the new width and the old height, and the constructor applies the pixel
    // budget to it as well as to the final image.
    Image tmp(width, height_, format_);
    for (int y = 0; y < height_; ++y) {
      const std::uint8_t* in = row(y);
      std::uint8_t* out = tmp.row(y);
      for (int xx = 0; xx < width; ++xx) {
        const int xmin = c.bounds[xx * 2];
        const int xmax = c.bounds[xx * 2 + 1];
        const int* k = &c.weights[static_cast<std::size_t>(xx) * c.ksize];
        for (int b = 0; b < ch; ++b) {
          // Starts at one half in fixed point, so that the shift in clip8 rounds to nearest
          // instead of down.
          int ss = 1 << (kPrecisionBits - 1);
          for (int x = 0; x < xmax; ++x) ss += in[(x + xmin) * ch + b] * k[x];
          out[xx * ch + b] = clip8(ss);
        }
      }
    }
    horizontal = std::move(tmp);
  }
  if (height == height_) return horizontal;
  const Coefficients c = precompute(height_, height);
  Image out(width, height, format_);
  const std::size_t st = horizontal.stride();
  for (int yy = 0; yy < height; ++yy) {
    const int ymin = c.bounds[yy * 2];
    const int ymax = c.bounds[yy * 2 + 1];
    const int* k = &c.weights[static_cast<std::size_t>(yy) * c.ksize];
    std::uint8_t* o = out.row(yy);
    // Bytes of one column belong to the same channel in every row, so this pass can run over plain
    // bytes without regard to pixels.
    for (std::size_t i = 0; i < st; ++i) {
      int ss = 1 << (kPrecisionBits - 1);
      for (int y = 0; y < ymax; ++y) ss += horizontal.row(y + ymin)[i] * k[y];
      o[i] = clip8(ss);
    }
  }
  return out;
}

// Both corners are painted: x from 2.3 to 5.2 fills columns 2 to 6. On a grey image the colour is
// reduced to its luma.
void Image::fill_rect(double x0, double y0, double x1, double y1, Rgb colour) {
  // Rejected before rounding: an inverted box, or one with a NaN corner.
  if (!(x0 <= x1 && y0 <= y1)) return;
  // Outward to whole pixels and clamped while still doubles, so that no
  // value outside int reaches a conversion.
  const auto low = [](double v, int size) {
    // The upper clamp is size, not size - 1, so a box right of or below the image starts past the
    // last pixel and is dropped by the test further down.
    return static_cast<int>(std::clamp(std::floor(v), 0.0, static_cast<double>(size)));
  };
  const auto high = [](double v, int size) {
    // The lower clamp of -1 is the counterpart: a box left of or above the image ends before pixel
    // 0. Clamping to 0 would paint a stray edge column or row.
    return static_cast<int>(std::clamp(std::ceil(v), -1.0, static_cast<double>(size) - 1));
  };
  const int cx0 = low(x0, width_);
  const int cy0 = low(y0, height_);
  const int cx1 = high(x1, width_);
  const int cy1 = high(y1, height_);
  if (cx1 < cx0 || cy1 < cy0) return;
  for (int y = cy0; y <= cy1; ++y) {
    std::uint8_t* p = row(y);
    if (format_ == Format::Grey) {
      std::memset(p + cx0, luma(colour), static_cast<std::size_t>(cx1 - cx0 + 1));
      continue;
    }
    for (int x = cx0; x <= cx1; ++x) {
      p[x * 3] = colour.r;
      p[x * 3 + 1] = colour.g;
      p[x * 3 + 2] = colour.b;
    }
  }
}

// -------------------------------------------------------------------- masks

Mask::Mask(int width, int height, bool fill) : width_(width), height_(height) {
  if (width < 0 || height < 0) throw std::invalid_argument("mask size must not be negative");
  // Cells hold 0 or 1. count looks for the value 1 and dilate_line adds cells up, so code that
  // writes through row must keep to these two values.
  cells_.assign(static_cast<std::size_t>(width) * height, fill ? 1 : 0);
}

std::uint8_t* Mask::row(int y) {
  assert(y >= 0 && y < height_);
  return cells_.data() + static_cast<std::size_t>(y) * width_;
}

const std::uint8_t* Mask::row(int y) const {
  assert(y >= 0 && y < height_);
  return cells_.data() + static_cast<std::size_t>(y) * width_;
}

bool Mask::at(int x, int y) const {
  assert(x >= 0 && x < width_);
  return row(y)[x] != 0;
}

void Mask::set(int x, int y, bool value) {
  assert(x >= 0 && x < width_);
  row(y)[x] = value ? 1 : 0;
}

// Right and bottom are exclusive, unlike the corners of Image::fill_rect: left 2 and right 5 set
// columns 2, 3 and 4. Parts outside the mask are ignored.
void Mask::fill(int left, int top, int right, int bottom, bool value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, width_);
  bottom = std::min(bottom, height_);
  // Without this return a negative width would turn into a huge length when cast for memset.
  if (right <= left) return;
  for (int y = top; y < bottom; ++y) {
    std::memset(row(y) + left, value ? 1 : 0, static_cast<std::size_t>(right - left));
  }
}

// As with Image::crop, the result keeps the size of the box and the overlap is copied to its
// shifted place; right and bottom are exclusive.
Mask Mask::crop(int left, int top, int right, int bottom) const {
  Mask out(std::max(0, right - left), std::max(0, bottom - top));
  const int x0 = std::max(left, 0);
  const int x1 = std::min(right, width_);
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    if (x1 > x0) {
      std::memcpy(out.row(y - top) + (x0 - left), row(y) + x0, static_cast<std::size_t>(x1 - x0));
    }
  }
  return out;
}

bool Mask::any() const {
  return std::any_of(cells_.begin(), cells_.end(), [](std::uint8_t c) { return c != 0; });
}

std::size_t Mask::count() const {
  return static_cast<std::size_t>(std::count(cells_.begin(), cells_.end(), std::uint8_t{1}));
}

// The shapes must match because the loop indexes the other mask by this one's cell count. A
// bitwise or of 0 and 1 stays 0 or 1, which keeps the cell rule.
Mask& Mask::operator|=(const Mask& other) {
  if (!same_shape(other)) throw std::invalid_argument("masks of different shapes");
  for (std::size_t i = 0; i < cells_.size(); ++i) cells_[i] |= other.cells_[i];
  return *this;
}

namespace {

// Guards the functions that take one byte for one pixel; an RGB image would have its channels read
// as neighbouring pixels.
void require_grey(const Image& image) {
  if (image.format() != Image::Format::Grey) {
    throw std::invalid_argument("a grey image is required");
  }
}

// One dimension of the square dilation: out[i] is set when a set cell lies
// within `radius` of i along the line (stride `step`, `n` cells); cells
// beyond the line's ends count as unset.
void dilate_line(const std::uint8_t* in, std::uint8_t* out, int n, std::ptrdiff_t step,
                 int radius) {
  // A running count of set cells in the window [i - radius, i + radius].
  int inside = 0;
  for (int i = 0; i < std::min(radius, n); ++i) inside += in[i * step];
  for (int i = 0; i < n; ++i) {
    if (i + radius < n) inside += in[(i + radius) * step];
    // Takes out the cell that has just left the window, so the work per cell does not grow with
    // the radius.
    if (i - radius - 1 >= 0) inside -= in[(i - radius - 1) * step];
    out[i * step] = inside > 0 ? 1 : 0;
  }
}

// One dimension of the 3 x 3 extrema, the line's ends repeated.
template <class Pick>
void extreme_line(const std::uint8_t* in, std::uint8_t* out, int n, std::ptrdiff_t step,
                  Pick pick) {
  for (int i = 0; i < n; ++i) {
    // Clamping the index makes an end cell its own neighbour, so nothing beyond the line can
    // influence the result.
    const std::uint8_t before = in[std::max(i - 1, 0) * step];
    const std::uint8_t after = in[std::min(i + 1, n - 1) * step];
    out[i * step] = pick(pick(before, in[i * step]), after);
  }
}

// The 3 x 3 neighbourhood filter as a row pass followed by a column pass,
// which is exact for a square neighbourhood with the edges repeated.
template <class Pick>
Image extreme_3x3(const Image& grey, Pick pick) {
  require_grey(grey);
  Image rows(grey.width(), grey.height(), Image::Format::Grey);
  for (int y = 0; y < grey.height(); ++y) {
    extreme_line(grey.row(y), rows.row(y), grey.width(), 1, pick);
  }
  Image out(grey.width(), grey.height(), Image::Format::Grey);
  // An image without pixels has no buffer to offset by a column, so it returns before the column
  // pass.
  if (grey.empty()) return out;
  for (int x = 0; x < grey.width(); ++x) {
    extreme_line(rows.data() + x, out.data() + x, grey.height(),
                 static_cast<std::ptrdiff_t>(grey.width()), pick);
  }
  return out;
}

}  // namespace

// The level itself counts as set: level 255 marks every pixel, and a negative level marks none.
Mask at_most(const Image& grey, int level) {
  require_grey(grey);
  Mask out(grey.width(), grey.height());
  for (int y = 0; y < grey.height(); ++y) {
    const std::uint8_t* in = grey.row(y);
    std::uint8_t* o = out.row(y);
    for (int x = 0; x < grey.width(); ++x) o[x] = in[x] <= level ? 1 : 0;
  }
  return out;
}

// Grows each set cell into a square of side 2 * radius + 1, cut at the mask's borders: a lone cell
// with radius 2 becomes 5 x 5. The column pass must read the result of the row pass, or the
// corners of the square would be missing.
Mask dilated(const Mask& mask, int radius) {
  if (radius < 0) throw std::invalid_argument("a dilation radius must not be negative");
  // The empty case has to leave here, since row(0) asserts that the mask has a row.
  if (radius == 0 || mask.empty()) return mask;
  Mask rows(mask.width(), mask.height());
  for (int y = 0; y < mask.height(); ++y) {
    dilate_line(mask.row(y), rows.row(y), mask.width(), 1, radius);
  }
  Mask out(mask.width(), mask.height());
  for (int x = 0; x < mask.width(); ++x) {
    dilate_line(rows.row(0) + x, out.row(0) + x, mask.height(),
                static_cast<std::ptrdiff_t>(mask.width()), radius);
  }
  return out;
}

// Each pixel takes the darkest value around it, so dark strokes grow by one pixel on every side.
Image minimum_3x3(const Image& grey) {
  return extreme_3x3(grey, [](std::uint8_t a, std::uint8_t b) { return std::min(a, b); });
}

// The counterpart: light areas grow by one pixel and dark strokes thin out.
Image maximum_3x3(const Image& grey) {
  return extreme_3x3(grey, [](std::uint8_t a, std::uint8_t b) { return std::max(a, b); });
}

// Gives one value from 0 to 255 per pixel, row by row in the order of the images' own bytes.
std::vector<std::int16_t> absolute_difference(const Image& a, const Image& b) {
  require_grey(a);
  require_grey(b);
  if (a.width() != b.width() || a.height() != b.height()) {
    throw std::invalid_argument("images of different shapes");
  }
  std::vector<std::int16_t> out(a.size_bytes());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Needs a signed type wider than a byte: 10 - 200 is -190 before the sign is dropped.
    const auto d = static_cast<std::int16_t>(static_cast<std::int16_t>(a.data()[i]) -
                                             static_cast<std::int16_t>(b.data()[i]));
    out[i] = static_cast<std::int16_t>(d < 0 ? -d : d);
  }
  return out;
}

// The frame grows inward from the given corners, which are themselves painted. For x from 10 to 20
// and width 3, the left strip covers columns 10 to 12 and the right one 18 to 20.
void Image::outline_rect(double x0, double y0, double x1, double y1, Rgb colour, int width) {
  if (!(x0 <= x1 && y0 <= y1) || width < 1) return;
  // Truncated toward zero, as Pillow casts its corners, after clamping to a
  // range that int holds and that still lies outside the image.
  const auto whole = [](double v) { return std::trunc(std::clamp(v, -1e9, 1e9)); };
  const double ax = whole(x0), ay = whole(y0), bx = whole(x1), by = whole(y1);
  const double band = width - 1;
  // fill_rect paints inclusive whole-pixel corners and clips.
  fill_rect(ax, ay, bx, std::min(by, ay + band), colour);  // top
  // The min and max against the opposite corner keep a strip within a box thinner than the line
  // width, which then is simply filled.
  fill_rect(ax, std::max(ay, by - band), bx, by, colour);  // bottom
  fill_rect(ax, ay, std::min(bx, ax + band), by, colour);  // left
  fill_rect(std::max(ax, bx - band), ay, bx, by, colour);  // right
}

// -------------------------------------------------------------------- JPEG
//
// libjpeg reports errors by calling error_exit, which must not return. The
// handler formats the message and longjmps back to the frame that set the
// jump; that frame holds only trivially destructible locals, releases the
// codec after the jump, and throws last.

namespace {

// `pub` must stay the first member: libjpeg hands back a pointer to it, and jpeg_error_exit casts
// that pointer to the whole struct.
struct JpegErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// The message is formatted before the jump, while the codec's error state is still intact. The
// jump is valid only while the function that called setjmp is still running.
extern "C" void jpeg_error_exit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Swallows warnings and trace messages, which libjpeg's default handler may print to stderr.
// Damage that libjpeg merely warns about therefore does not stop decoding.
extern "C" void jpeg_silent_message(j_common_ptr, int) {}

// Sets up `err` to report through a jump instead of exiting, and returns the
// manager to hang on a codec struct.
jpeg_error_mgr* jump_on_error(JpegErrorManager& err) {
  // Fills in all the default handlers, so the two replacements must come after it.
  jpeg_std_error(&err.pub);
  err.pub.error_exit = jpeg_error_exit;
  err.pub.emit_message = jpeg_silent_message;
  err.message[0] = '\0';
  return &err.pub;
}

// The buffer is allocated by libjpeg and belongs to encode_jpeg, which releases it with std::free
// on success and on failure.
struct JpegOutput {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

// The compression proper; called only under the jump set by encode_jpeg.
void compress_rows(jpeg_compress_struct* cinfo, const Image* image, int quality, JpegOutput* out) {
  jpeg_create_compress(cinfo);
  // With a null buffer, libjpeg allocates the memory itself and enlarges it as needed.
  jpeg_mem_dest(cinfo, &out->buffer, &out->size);
  cinfo->image_width = static_cast<JDIMENSION>(image->width());
  cinfo->image_height = static_cast<JDIMENSION>(image->height());
  cinfo->input_components = image->channels();
  cinfo->in_color_space = image->format() == Image::Format::Rgb ? JCS_RGB : JCS_GRAYSCALE;
  // The defaults depend on in_color_space, which must be set before this call; the quality and
  // density follow, as the defaults would overwrite them.
  jpeg_set_defaults(cinfo);
  jpeg_set_quality(cinfo, quality, TRUE);
  // No resolution in the JFIF header: aspect ratio 1:1 only.
  cinfo->density_unit = 0;
  cinfo->X_density = 1;
  cinfo->Y_density = 1;
  jpeg_start_compress(cinfo, TRUE);
  // libjpeg advances next_scanline with each row written, and that ends the loop.
  while (cinfo->next_scanline < cinfo->image_height) {
    JSAMPROW rowp = const_cast<JSAMPROW>(image->row(static_cast<int>(cinfo->next_scanline)));
    jpeg_write_scanlines(cinfo, &rowp, 1);
  }
  jpeg_finish_compress(cinfo);
}

// Uses a plain malloc'ed buffer because a jump out of decompress_rows runs no destructors.
// decode_jpeg owns it and frees it on each path.
struct JpegInput {
  int width = 0;
  int height = 0;
  int components = 0;
  std::uint8_t* pixels = nullptr;  // malloc'ed, width * height * components
};

void decompress_rows(jpeg_decompress_struct* cinfo, const unsigned char* data, unsigned long size,
                     JpegInput* in) {
  jpeg_create_decompress(cinfo);
  jpeg_mem_src(cinfo, data, size);
  jpeg_read_header(cinfo, TRUE);
  // The output is narrowed to grey or RGB, the two layouts Image has. A file whose colours libjpeg
  // cannot convert to RGB, such as CMYK, ends in the error handler.
  if (cinfo->jpeg_color_space == JCS_GRAYSCALE) {
    cinfo->out_color_space = JCS_GRAYSCALE;
  } else {
    cinfo->out_color_space = JCS_RGB;
  }
  jpeg_start_decompress(cinfo);
  in->width = static_cast<int>(cinfo->output_width);
  in->height = static_cast<int>(cinfo->output_height);
  in->components = cinfo->output_components;
  const std::size_t stride = static_cast<std::size_t>(in->width) * in->components;
  // Stored in `in` at once, so that decode_jpeg can free it if a later row fails and jumps. A
  // height of 0 still asks for one row, keeping the request from being zero for that reason.
  in->pixels = static_cast<std::uint8_t*>(std::malloc(stride * (in->height ? in->height : 1)));
  if (in->pixels == nullptr) {
    // Reports through libjpeg's own error path, so running out of memory takes the same jump and
    // cleanup as bad data.
    ERREXIT(cinfo, JERR_OUT_OF_MEMORY);
  }
  while (cinfo->output_scanline < cinfo->output_height) {
    JSAMPROW rowp = in->pixels + stride * cinfo->output_scanline;
    jpeg_read_scanlines(cinfo, &rowp, 1);
  }
  jpeg_finish_decompress(cinfo);
}

}  // namespace

std::string encode_jpeg(const Image& image, int quality) {
  if (image.empty()) throw ImageError("cannot encode an empty image as JPEG");
  jpeg_compress_struct cinfo;
  JpegErrorManager err;
  JpegOutput out;
  cinfo.err = jump_on_error(err);
  bool failed = false;
  // setjmp returns 0 when it is set and 1 when jpeg_error_exit jumps back, so the else branch is
  // the failure path.
  if (setjmp(err.jump) == 0) {
    compress_rows(&cinfo, &image, quality, &out);
  } else {
    failed = true;
  }
  // Runs on both paths and before any throw, since an exception would otherwise leave the codec's
  // memory behind.
  jpeg_destroy_compress(&cinfo);
  if (failed) {
    std::free(out.buffer);
    throw ImageError(std::string("JPEG encoding failed: ") + err.message);
  }
  std::string bytes;
  // Growing the string can throw, and the C buffer has no owner that would release it.
  try {
    bytes.assign(reinterpret_cast<const char*>(out.buffer), out.size);
  } catch (...) {
    std::free(out.buffer);
    throw;
  }
  std::free(out.buffer);
  return bytes;
}

Image decode_jpeg(std::string_view bytes) {
  jpeg_decompress_struct cinfo;
  JpegErrorManager err;
  JpegInput in;
  cinfo.err = jump_on_error(err);
  bool failed = false;
  if (setjmp(err.jump) == 0) {
    decompress_rows(&cinfo, reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<unsigned long>(bytes.size()), &in);
  } else {
    failed = true;
  }
  jpeg_destroy_decompress(&cinfo);
  if (failed) {
    std::free(in.pixels);
    throw ImageError(std::string("JPEG decoding failed: ") + err.message);
  }
  // Image holds 1 or 3 channels; any other count would not match the size copied below.
  if (in.components != 1 && in.components != 3) {
    std::free(in.pixels);
    throw ImageError("JPEG decoding failed: unsupported component count");
  }
  // The Image constructor throws when the picture exceeds the pixel budget or memory runs out, so
  // the decoded rows are freed in the handler too.
  try {
    Image image(in.width, in.height, in.components == 3 ? Image::Format::Rgb : Image::Format::Grey);
    std::memcpy(image.data(), in.pixels, image.size_bytes());
    std::free(in.pixels);
    return image;
  } catch (...) {
    std::free(in.pixels);
    throw;
  }
}

// --------------------------------------------------------------------- PNG

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// PNG stores its integers with the most significant byte first, whatever the machine's order: 258
// is written as 0, 0, 1, 2.
void put_u32(std::string& s, std::uint32_t v) {
  s.push_back(static_cast<char>(v >> 24));
  s.push_back(static_cast<char>(v >> 16));
  s.push_back(static_cast<char>(v >> 8));
  s.push_back(static_cast<char>(v));
}

std::uint32_t get_u32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// The length counts the data alone, while the checksum covers type and data but not the length. An
// empty chunk therefore takes 12 bytes, the fixed cost that decode_png reckons with.
void put_chunk(std::string& out, const char* type, std::string_view data) {
  put_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(data);
  const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(out.data() + start),
                          static_cast<uInt>(out.size() - start));
  put_u32(out, static_cast<std::uint32_t>(crc));
}

std::string deflate_all(const std::string& raw) {
  z_stream zs{};
  if (deflateInit(&zs, Z_DEFAULT_COMPRESSION) != Z_OK) throw ImageError("PNG encoding failed");
  std::string out;
  // deflateBound gives the largest size the result can have, so one call with Z_FINISH completes
  // the stream and any other outcome is an error.
  out.resize(deflateBound(&zs, static_cast<uLong>(raw.size())));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.data()));
  zs.avail_in = static_cast<uInt>(raw.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  const std::size_t produced = zs.total_out;
  deflateEnd(&zs);
  if (rc != Z_STREAM_END) throw ImageError("PNG encoding failed");
  out.resize(produced);
  return out;
}

std::string inflate_all(const std::string& compressed, std::size_t expected) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) throw ImageError("PNG decoding failed: zlib");
  std::string out(expected, '\0');
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  zs.avail_in = static_cast<uInt>(compressed.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  const int rc = inflate(&zs, Z_FINISH);
  const std::size_t produced = zs.total_out;
  inflateEnd(&zs);
  // The buffer has exactly the expected size: a longer stream cannot reach its end, and a shorter
  // one shows in `produced`.
  if (rc != Z_STREAM_END || produced != expected) {
    throw ImageError("PNG decoding failed: image data is damaged");
  }
  return out;
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. Ties go to a,
// then b, and that order must match the encoder's. For 10, 20 and 15 the estimate is 15, so c is
// returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

}  // namespace

std::string encode_png(const Image& image) {
  if (image.empty()) throw ImageError("cannot encode an empty image as PNG");
  std::string out(reinterpret_cast<const char*>(kPngSignature), 8);
  std::string ihdr;
  put_u32(ihdr, static_cast<std::uint32_t>(image.width()));
  put_u32(ihdr, static_cast<std::uint32_t>(image.height()));
  ihdr.push_back(8);                                             // bit depth
  ihdr.push_back(image.format() == Image::Format::Rgb ? 2 : 0);  // colour type
  ihdr.push_back(0);                                             // deflate
  ihdr.push_back(0);                                             // adaptive filters
  ihdr.push_back(0);                                             // no interlace
  put_chunk(out, "IHDR", ihdr);
  std::string raw;
  raw.reserve((image.stride() + 1) * image.height());
  for (int y = 0; y < image.height(); ++y) {
    // Each row starts with its filter type, so the raw data is (stride + 1) * height bytes, the
    // size decode_png expects back.
    raw.push_back(0);  // filter: none
    raw.append(reinterpret_cast<const char*>(image.row(y)), image.stride());
  }
  put_chunk(out, "IDAT", deflate_all(raw));
  put_chunk(out, "IEND", {});
  return out;
}

Image decode_png(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  if (n < 8 || std::memcmp(p, kPngSignature, 8) != 0) {
    throw ImageError("PNG decoding failed: not a PNG file");
  }
  std::size_t pos = 8;
  std::uint32_t width = 0, height = 0;
  int depth = 0, colour_type = -1, interlace = 0;
  std::string palette, idat;
  bool seen_end = false;
  // A chunk needs at least 12 bytes. As the length is checked against what remains, pos cannot
  // pass n and the subtraction below cannot wrap.
  while (pos + 12 <= n) {
    const std::uint32_t len = get_u32(p + pos);
    if (len > n - pos - 12) throw ImageError("PNG decoding failed: truncated chunk");
    const std::string_view type(reinterpret_cast<const char*>(p + pos + 4), 4);
    const auto* data = p + pos + 8;
    const uLong crc = crc32(0L, p + pos + 4, len + 4);
    if (crc != get_u32(p + pos + 8 + len)) throw ImageError("PNG decoding failed: bad checksum");
    if (type == "IHDR") {
      if (len != 13) throw ImageError("PNG decoding failed: bad header");
      width = get_u32(data);
      height = get_u32(data + 4);
      depth = data[8];
      colour_type = data[9];
      interlace = data[12];
    } else if (type == "PLTE") {
      palette.assign(reinterpret_cast<const char*>(data), len);
    } else if (type == "IDAT") {
      // The image data may be split over several chunks that form one zlib stream, so the pieces
      // are joined here and inflated after the loop.
      idat.append(reinterpret_cast<const char*>(data), len);
    } else if (type == "IEND") {
      seen_end = true;
      break;
    }
    pos += 12 + len;
  }
  // A colour type still at -1 means that no header chunk was read.
  if (!seen_end || colour_type < 0) throw ImageError("PNG decoding failed: truncated file");
  if (depth != 8 || interlace != 0) {
    throw ImageError("PNG decoding failed: only 8-bit non-interlaced images are supported");
  }
  // Samples per pixel: grey, RGB, palette index, grey with alpha, RGB with alpha. At 8 bits this
  // is also the distance in bytes to the pixel on the left.
  int samples = 0;
  switch (colour_type) {
    case 0: samples = 1; break;
    case 2: samples = 3; break;
    case 3: samples = 1; break;
    case 4: samples = 2; break;
    case 6: samples = 4; break;
    default: throw ImageError("PNG decoding failed: unknown colour type");
  }
  // Limits each side to 65536, so the later casts to int keep the value.
  if (width == 0 || height == 0 || width > 1u << 16 || height > 1u << 16) {
    throw ImageError("PNG decoding failed: unsupported size");
  }
  const std::size_t stride = static_cast<std::size_t>(width) * samples;
  std::string raw = inflate_all(idat, (stride + 1) * height);
  // Undo the per-row filters in place.
  std::vector<std::uint8_t> prev(stride, 0);
  // Filters refer to bytes already restored, so rows go from top to bottom and bytes from left to
  // right. Neighbours outside the image count as 0, which is why `prev` starts as zeros.
  for (std::uint32_t y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<std::uint8_t*>(raw.data()) + y * (stride + 1);
    const int filter = line[0];
    std::uint8_t* cur = line + 1;
    for (std::size_t i = 0; i < stride; ++i) {
      const int a = i >= static_cast<std::size_t>(samples) ? cur[i - samples] : 0;
      const int b = prev[i];
      const int c = i >= static_cast<std::size_t>(samples) ? prev[i - samples] : 0;
      int v = cur[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) / 2; break;
        case 4: v += paeth(a, b, c); break;
        default: throw ImageError("PNG decoding failed: unknown row filter");
      }
      // Filter sums wrap modulo 256: with filter 1, a left byte of 250 and a stored 10 give 260,
      // which is kept as 4.
      cur[i] = static_cast<std::uint8_t>(v);
    }
    // The next row's filter needs this row in its restored form, so the copy comes after the loop
    // over its bytes.
    std::memcpy(prev.data(), cur, stride);
  }
  const bool grey = colour_type == 0 || colour_type == 4;
  Image image(static_cast<int>(width), static_cast<int>(height),
              grey ? Image::Format::Grey : Image::Format::Rgb);
  for (std::uint32_t y = 0; y < height; ++y) {
    const auto* cur = reinterpret_cast<const std::uint8_t*>(raw.data()) + y * (stride + 1) + 1;
    std::uint8_t* out = image.row(static_cast<int>(y));
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* s = cur + static_cast<std::size_t>(x) * samples;
      // Alpha samples are skipped, not blended, so a transparent pixel keeps its stored colour.
      // Palette images come out as RGB.
      switch (colour_type) {
        case 0:
        case 4: out[x] = s[0]; break;
        case 2:
        case 6: std::memcpy(out + x * 3, s, 3); break;
        case 3: {
          const std::size_t idx = static_cast<std::size_t>(s[0]) * 3;
          // The whole entry must exist: index 2 reads bytes 6 to 8 and needs a palette of at least
          // 9. A missing palette is empty and fails here too.
          if (idx + 3 > palette.size()) throw ImageError("PNG decoding failed: bad palette index");
          std::memcpy(out + x * 3, palette.data() + idx, 3);
          break;
        }
      }
    }
  }
  return image;
}

}  // namespace quorvel
