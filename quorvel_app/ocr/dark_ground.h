// Light print on a dark ground: a page head printed white on a dark band, a
// table's heading row white on a coloured fill. The engine thresholds a
// page for dark print on light paper, so such text comes back as a few
// garbled words or broken into pieces ("Ον", "οματε", "π", "ώνυμο"). Each
// dark ground that holds light ink is read again on a crop of its own,
// turned to dark strokes on white.
//
// Coordinates are the image's pixels; boxes have exclusive right and bottom
// edges.
#pragma once

#include <span>
#include <vector>

#include "base/geometry.h"
#include "base/image.h"
#include "ocr/unread_ink.h"
#include "records/ocr_records.h"

namespace quorvel::dark_ground {

// A pixel is dark ground when its darkest channel lies at least this far
// below the page's paper (a white page at 250: below 130; a mid grey band,
// a dark green or blue fill are, a table row's pale shading is not).
inline constexpr int GROUND_CONTRAST = 120;
// A pixel inside a dark ground is light ink when it stands at least this
// far above the ground's own level.
inline constexpr int LIGHT_CONTRAST = 60;

// One dark ground holding light ink: its box, the ground's level (the
// median of its dark pixels) and the level of its light ink (the
// lightest of it, past a few pixels of noise).
struct DarkGround {
  Box box;
  int ground = 0;
  int light = 255;
  bool operator==(const DarkGround&) const = default;
};

// The dark grounds of `image`: solid areas of dark pixels at least an inch
// wide and a line of print high (an area with holes where its light letters
// are: most of its box is dark), no taller than a third of the page, that
// hold light ink of a few letters at least. A bold black heading, a black
// rule or a dark area without light ink inside is none. Top to bottom.
std::vector<DarkGround> dark_grounds(const Image& image);

// The crop of `ground` on `image`, its levels turned over and stretched:
// the ground white, its light ink black, with a margin of white around.
// The crop's pixel (x, y) is the image's (x + left, y + top).
struct GroundCrop {
  Image image;
  int left = 0;
  int top = 0;
};
GroundCrop prepared_crop(const Image& image, const DarkGround& ground);

// `words` with each dark ground's light print read again (prepared_crop,
// read as a block). The reading replaces the words of `words` whose centre
// lies on the ground when it makes as many letters and figures in confident
// words of three of them or more as those words do, or more, and some (a
// garbled or broken reading makes fewer); otherwise nothing changes. Words of the reading are
// kept when the engine is confident of them and they hold a letter, a
// figure or a currency sign. Where the words replaced stood on as many
// lines as the reading gives, each line of the reading takes the key of
// the one it replaces, in order; otherwise the reading's words form a
// block of their own, numbered after the last block of `words`. They go
// where the first word replaced stood, or, without one, before the first
// word that starts below the ground's top.
std::vector<OcrWord> reread_dark_grounds(const Image& image, std::vector<OcrWord> words,
                                         const unread_ink::BandReader& read);

}  // namespace quorvel::dark_ground
