// A page image as Leptonica's 8-bit grey Pix and back, for the skew measure
// and the turn that takes the skew out (their sources alone include it).
#pragma once

#include <memory>

#include <leptonica/allheaders.h>

#include "base/image.h"
#include "base/ink_levels.h"

namespace quorvel {

struct PixDestroyer {
  void operator()(Pix* pix) const { pixDestroy(&pix); }
};
using PixHandle = std::unique_ptr<Pix, PixDestroyer>;

// The image as an 8-bit grey Pix, the darkest channel of each pixel.
inline PixHandle grey_pix(const Image& image) {
  PixHandle pix(pixCreate(image.width(), image.height(), 8));
  if (!pix) return pix;
  l_uint32* line = pixGetData(pix.get());
  const int wpl = pixGetWpl(pix.get());
  const int channels = image.channels();
  for (int y = 0; y < image.height(); ++y, line += wpl) {
    const std::uint8_t* px = image.row(y);
    for (int x = 0; x < image.width(); ++x, px += channels) {
      SET_DATA_BYTE(line, x, darkest_channel(px, channels));
    }
  }
  return pix;
}

// The grey image of an 8-bit Pix.
inline Image grey_image(Pix* pix) {
  const int width = static_cast<int>(pixGetWidth(pix));
  const int height = static_cast<int>(pixGetHeight(pix));
  Image out(width, height, Image::Format::Grey);
  const l_uint32* line = pixGetData(pix);
  const int wpl = pixGetWpl(pix);
  for (int y = 0; y < height; ++y, line += wpl) {
    std::uint8_t* row = out.row(y);
    for (int x = 0; x < width; ++x) row[x] = static_cast<std::uint8_t>(GET_DATA_BYTE(line, x));
  }
  return out;
}

}  // namespace quorvel
