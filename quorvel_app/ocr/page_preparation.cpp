#include "ocr/page_preparation.h"

#include <leptonica/allheaders.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace quorvel {

namespace {

struct PixDestroyer {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDestroyer>;

// ---------------------------------------------------------------- levels
//
// The paper is the most common level of the light half of the page; the ink
// is the level that the darkest kInkShare of the page's pixels reach. A page
// whose ink lies less than kMinContrast below its paper holds no ink to
// measure (a blank page, a page of noise), and its levels are the plain ones.
constexpr double kInkShare = 0.0005;
constexpr int kMinContrast = 64;

struct Levels {
  int paper = 255;
  int ink = 0;
};

using Histogram = std::array<std::size_t, 256>;

Levels measured_levels(const Histogram& hist) {
  std::size_t total = 0;
  for (const std::size_t n : hist) total += n;
  Levels levels;
  if (total == 0) return levels;
  int paper = 128;
  for (int v = 128; v < 256; ++v) {
    if (hist[static_cast<std::size_t>(v)] >= hist[static_cast<std::size_t>(paper)]) paper = v;
  }
  const auto needed = static_cast<std::size_t>(std::ceil(kInkShare * static_cast<double>(total)));
  std::size_t seen = 0;
  int ink = 0;
  for (; ink < 256; ++ink) {
    seen += hist[static_cast<std::size_t>(ink)];
    if (seen >= needed) break;
  }
  if (paper - ink < kMinContrast) return levels;
  levels.paper = paper;
  levels.ink = ink;
  return levels;
}

std::uint8_t darkest_of(const std::uint8_t* px, int channels) {
  if (channels == 1) return px[0];
  return std::min({px[0], px[1], px[2]});
}

Histogram histogram(const Image& image) {
  Histogram hist{};
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width(); ++x, px += channels) ++hist[darkest_of(px, channels)];
  }
  return hist;
}

// ---------------------------------------------------------------- tones
//
// Measured on the corpus scans (200 DPI grey, noise, blur, JPEG), the paper
// lies at 248-255 and its noise rarely 15 levels below it, grey printed text
// and rules at 128-200. The stretch maps every level up to kGreyInk below
// the paper into 0..kGreyTarget (below the engine's threshold and the rule
// search's middle grey), the levels up to kPaperNoise below the paper
// linearly from there to white, and the rest to white.
constexpr int kGreyInk = 45;
constexpr int kPaperNoise = 12;
constexpr int kGreyTarget = 110;

std::array<std::uint8_t, 256> tone_curve(int paper) {
  std::array<std::uint8_t, 256> lut{};
  const int grey = std::max(1, paper - kGreyInk);
  const int white = std::max(grey + 1, paper - kPaperNoise);
  for (int v = 0; v < 256; ++v) {
    int out;
    if (v <= grey) {
      out = v * kGreyTarget / grey;
    } else if (v < white) {
      out = kGreyTarget + (v - grey) * (255 - kGreyTarget) / (white - grey);
    } else {
      out = 255;
    }
    lut[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(std::clamp(out, 0, 255));
  }
  return lut;
}

PixHandle grey_pix(const Image& image) {
  PixHandle pix(pixCreate(image.width(), image.height(), 8));
  if (!pix) return pix;
  l_uint32* line = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y, line += wpl) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width(); ++x, px += channels) {
      SET_DATA_BYTE(line, x, darkest_of(px, channels));
    }
  }
  return pix;
}

Image image_of(Pix* pix, const std::array<std::uint8_t, 256>& lut) {
  Image out(static_cast<int>(pixGetWidth(pix)), static_cast<int>(pixGetHeight(pix)),
            Image::Format::Grey);
  const l_uint32* line = pixGetData(pix);
  const int wpl = pixGetWpl(pix);
  for (int y = 0; y < out.height(); ++y, line += wpl) {
    std::uint8_t* row = out.row(y);
    for (int x = 0; x < out.width(); ++x) row[x] = lut[GET_DATA_BYTE(line, x)];
  }
  return out;
}

// Black ink keeps its tones: a pixel within kBlackReach pixels of one darker
// than kBlack (the core of a black stroke or rule) is the edge of black ink,
// which the engine reads as it is; stretched, the edge would turn dark and
// every black glyph bolder, and text read upside down would come back as
// confident digits and capitals. Only faint ink, far from black, is
// stretched.
// The window is square and the curve one for the whole page, so a page
// turned by quarters is prepared as the same page turned.
constexpr int kBlack = 100;
constexpr int kBlackReach = 3;

}  // namespace

Image prepare_page_for_reading(const Image& render) {
  if (render.empty()) return Image(render.width(), render.height(), Image::Format::Grey);
  PixHandle grey = grey_pix(render);
  if (!grey) return render.to_grey();
  const std::array<std::uint8_t, 256> lut = tone_curve(measured_levels(histogram(render)).paper);
  constexpr int kWindow = 2 * kBlackReach + 1;
  PixHandle darkest_near(pixErodeGray(grey.get(), kWindow, kWindow));
  Image out(render.width(), render.height(), Image::Format::Grey);
  const l_uint32* line = pixGetData(grey.get());
  const int wpl = pixGetWpl(grey.get());
  const l_uint32* near = darkest_near ? pixGetData(darkest_near.get()) : nullptr;
  const int near_wpl = darkest_near ? pixGetWpl(darkest_near.get()) : 0;
  for (int y = 0; y < out.height(); ++y, line += wpl) {
    std::uint8_t* row = out.row(y);
    const l_uint32* near_line = near ? near + static_cast<std::size_t>(y) * near_wpl : nullptr;
    for (int x = 0; x < out.width(); ++x) {
      const auto v = static_cast<std::uint8_t>(GET_DATA_BYTE(line, x));
      const bool by_black = near_line != nullptr && GET_DATA_BYTE(near_line, x) < kBlack;
      // Beside black ink the paper's noise still goes white.
      row[x] = by_black ? (lut[v] == 255 ? 255 : v) : lut[v];
    }
  }
  return out;
}

namespace {

// ---------------------------------------------------------------- skew
constexpr double kMinSkew = 0.1;
constexpr double kMaxSkew = 5.0;
constexpr float kMinSkewConfidence = 3.0f;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

Box StraightPage::to_page(const Box& box) const {
  if (skew_degrees == 0) return box;
  // The page was turned about its centre by skew_degrees (clockwise on the
  // page as shown, y downwards); turning the corners back by as much brings
  // them to the page.
  const double a = -radians(skew_degrees);
  const double c = std::cos(a);
  const double s = std::sin(a);
  const double cx = image.width() / 2.0;
  const double cy = image.height() / 2.0;
  Box out{1e300, 1e300, -1e300, -1e300};
  for (const double x : {box.x0, box.x1}) {
    for (const double y : {box.y0, box.y1}) {
      const double dx = x - cx;
      const double dy = y - cy;
      const double rx = cx + dx * c - dy * s;
      const double ry = cy + dx * s + dy * c;
      out.x0 = std::min(out.x0, std::floor(rx));
      out.y0 = std::min(out.y0, std::floor(ry));
      out.x1 = std::max(out.x1, std::ceil(rx));
      out.y1 = std::max(out.y1, std::ceil(ry));
    }
  }
  return out;
}

StraightPage straighten_page(const Image& page) {
  StraightPage out;
  if (page.empty() || page.channels() != 1) {
    out.image = page;
    return out;
  }
  PixHandle grey = grey_pix(page);
  PixHandle binary(grey ? pixConvertTo1(grey.get(), 128) : nullptr);
  l_float32 angle = 0;
  l_float32 confidence = 0;
  if (binary && pixFindSkew(binary.get(), &angle, &confidence) == 0 &&
      confidence >= kMinSkewConfidence && std::abs(angle) >= kMinSkew &&
      std::abs(angle) <= kMaxSkew) {
    PixHandle turned(pixRotate(grey.get(), static_cast<float>(radians(angle)), L_ROTATE_AREA_MAP,
                               L_BRING_IN_WHITE, 0, 0));
    if (turned && static_cast<int>(pixGetWidth(turned.get())) == page.width() &&
        static_cast<int>(pixGetHeight(turned.get())) == page.height()) {
      std::array<std::uint8_t, 256> identity{};
      for (int v = 0; v < 256; ++v) identity[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(v);
      out.image = image_of(turned.get(), identity);
      out.skew_degrees = angle;
      return out;
    }
  }
  out.image = page;
  return out;
}

Image without_rules(const Image& image) {
  // A rule runs along a row or a column for more than kRuleRun dark pixels
  // (a third of an inch at 200 DPI), no glyph stroke of body or heading text
  // being that long, and is at most kRuleWidth pixels thick across it.
  constexpr int kRuleRun = 64;
  constexpr int kRuleWidth = 8;
  const std::uint8_t level = page_dark_level(image);
  const int width = image.width();
  const int height = image.height();
  const int channels = image.channels();
  const std::size_t n = static_cast<std::size_t>(width) * height;
  std::vector<std::uint8_t> dark(n, 0);
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < width; ++x, px += channels) {
      dark[static_cast<std::size_t>(y) * width + x] = darkest_of(px, channels) < level;
    }
  }
  // The length of the dark run through each dark pixel, along rows and
  // along columns.
  std::vector<std::int32_t> along_row(n, 0);
  std::vector<std::int32_t> along_column(n, 0);
  const auto runs = [&](std::vector<std::int32_t>& out, std::size_t start, std::size_t step,
                        int length) {
    int run = 0;
    for (int i = 0; i <= length; ++i) {
      if (i < length && dark[start + static_cast<std::size_t>(i) * step]) {
        ++run;
        continue;
      }
      for (int j = i - run; j < i; ++j) out[start + static_cast<std::size_t>(j) * step] = run;
      run = 0;
    }
  };
  for (int y = 0; y < height; ++y) runs(along_row, static_cast<std::size_t>(y) * width, 1, width);
  for (int x = 0; x < width; ++x) runs(along_column, static_cast<std::size_t>(x), width, height);
  // A pixel of a row run is a rule's where the run is thin a little to one
  // side of it: so the crossing of two rules goes with them, while a solid
  // area, thick everywhere, stays.
  constexpr int kAside = kRuleWidth + 1;
  const auto thin_column = [&](int x, int y) {
    if (x < 0 || x >= width) return false;
    const std::size_t at = static_cast<std::size_t>(y) * width + x;
    return dark[at] && along_column[at] <= kRuleWidth;
  };
  const auto thin_row = [&](int x, int y) {
    if (y < 0 || y >= height) return false;
    const std::size_t at = static_cast<std::size_t>(y) * width + x;
    return dark[at] && along_row[at] <= kRuleWidth;
  };
  std::vector<std::uint8_t> rule(n, 0);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      if (!dark[at]) continue;
      const bool across = along_row[at] > kRuleRun &&
                          (along_column[at] <= kRuleWidth || thin_column(x - kAside, y) ||
                           thin_column(x + kAside, y));
      const bool down = along_column[at] > kRuleRun &&
                        (along_row[at] <= kRuleWidth || thin_row(x, y - kAside) ||
                         thin_row(x, y + kAside));
      rule[at] = across || down;
    }
  }
  // The rules' pixels and, kFringe pixels around them, the grey of their
  // blurred and noisy edges (lighter than kFringeGrey, whose runs break up
  // and so escape the run test) go white; darker pixels beside a rule stay
  // (the core of a glyph touching it).
  constexpr int kFringe = 2;
  const int fringe_grey = level / 2;
  Image out = image;
  const auto clear = [&](int x, int y) {
    std::uint8_t* px = out.row(y) + static_cast<std::size_t>(x) * channels;
    for (int c = 0; c < channels; ++c) px[c] = 255;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!rule[static_cast<std::size_t>(y) * width + x]) continue;
      clear(x, y);
      for (int fy = std::max(0, y - kFringe); fy <= std::min(height - 1, y + kFringe); ++fy) {
        for (int fx = std::max(0, x - kFringe); fx <= std::min(width - 1, x + kFringe); ++fx) {
          if (darkest_of(image.row(fy) + static_cast<std::size_t>(fx) * channels, channels) >=
              fringe_grey) {
            clear(fx, fy);
          }
        }
      }
    }
  }
  return out;
}

std::uint8_t page_dark_level(const Image& image) {
  const Levels levels = measured_levels(histogram(image));
  return static_cast<std::uint8_t>(levels.ink + (levels.paper - levels.ink) * 5 / 8);
}

}  // namespace quorvel
