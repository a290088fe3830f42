// Fixtures for locating findings on native pages: a page of text objects
// under every kind of clip the visibility proof must judge, the same proof on
// a page box that does not start at (0, 0), and the pixel comparison that
// shows a located box covers its glyphs.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/image.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

// One line of text drawn with DejaVu Sans at PDF user-space (x, y).
struct TextRun {
  double x = 0;
  double y = 0;
  double size = 12;
  std::string text;  // UTF-8
};

// One page of DejaVu text runs, one text object each, on `media_box` with
// /Rotate `rotate`; `extra` is appended to the content stream as it is.
struct TextRunPage {
  std::vector<TextRun> runs;
  std::array<double, 4> media_box{0, 0, 612, 792};
  int rotate = 0;
  std::string extra;
};
std::filesystem::path text_runs_pdf(const std::filesystem::path& path,
                                    const std::vector<TextRunPage>& pages);
// The same with every page drawn turned in a landscape box and shown upright
// (landscape_turned).
std::filesystem::path landscape_text_runs_pdf(const std::filesystem::path& path,
                                              const std::vector<TextRunPage>& pages);
std::filesystem::path text_runs_pdf(const std::filesystem::path& path,
                                    const std::vector<TextRun>& runs,
                                    std::array<double, 4> media_box = {0, 0, 612, 792});

// A US Letter page (612 x 792, origin at 0, 0) with one Helvetica word per
// clip case, each in its own text object:
//   "OUTSIDE"   clip wholly left of the page (x -50 to -30)
//   "BELOWPAGE" clip wholly below the page
//   "ZEROWIDTH" clip of zero width on the page
//   "TOUCHING"  clip whose right edge is exactly the page's left edge
//   "DISJOINT"  two clips on the page that do not overlap
//   "PARTIAL"   clip over part of the word
//   "NOCLIP"    no clip at all
//   "INFORM"    inside a form XObject, drawn under a clip wholly off the page
//   "OFFPAGE"   drawn left of the page, under a clip that keeps the page
//   "SPLIT"     "SP" clipped away, "LIT" in a second text object unclipped
//   "BOTHAWAY"  "BOTH" and "AWAY" in two text objects, both clipped away
//   "TWICE"     drawn twice, once clipped away and once visible
std::filesystem::path clip_cases_pdf(const std::filesystem::path& path);

// A page whose media box is [100 200 712 992] (origin off (0, 0)):
//   "KEPTNEAREDGE" at user x 610 under a clip of user x 600 to 700, which is
//                  inside the page box near its right edge: visible;
//   "LEFTOFBOX"    at user x 20 under a clip of user x 10 to 70, left of the
//                  page box although right of user x 0: clipped away.
std::filesystem::path offset_clip_pdf(const std::filesystem::path& path);

// The pixels where two renders of one size differ: (x, y) pairs.
struct Pixel {
  int x = 0;
  int y = 0;
};
std::vector<Pixel> differing_pixels(const Image& a, const Image& b);

}  // namespace quorvel::fixtures
