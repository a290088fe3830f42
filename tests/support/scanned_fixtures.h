// Generated Greek documents for the scanned-page road: a solemn declaration
// form, an employer's certificate and a lawyer's filing, drawn in DejaVu Sans on A4 pages, with
// the values a person would mark on them and where each value's text stands
// on the page render.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "base/image.h"
#include "records/detector.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

// One value of a generated page: its kind, its text as drawn, its page and
// its text box in pixels of the DEFAULT_DPI render (x0, y0, x1, y1, y down).
struct MarkedValue {
  FindingType type;
  std::string text;
  int page = 0;
  std::array<double, 4> pixel_box{};
};

// The label in front of a marked value (none for a value marked with its
// label), boxed as the value is.
struct DrawnLabel {
  std::string text;
  int page = 0;
  std::array<double, 4> pixel_box{};
};

struct ScannedCorpus {
  std::filesystem::path pdf;
  std::vector<MarkedValue> values;
  std::vector<DrawnLabel> labels;
};

// `pages` pages, declaration, certificate and filing by turns, written to
// `path`.
ScannedCorpus scanned_corpus_pdf(const std::filesystem::path& path, int pages);

// The corpus as a scanner gives it back: each page rendered at DEFAULT_DPI,
// turned grey, skewed by its own angle within 0.8 degrees, given seeded
// noise (sigma 6 grey levels and 300 specks), stored as one JPEG (quality 70)
// filling a page of the same size. The first page's box starts at
// (100, 100); the second is stored sideways and shown upright by /Rotate 90.
// The boxes are carried through each page's skew. The same bytes every run.
ScannedCorpus scanned_copy_pdf(const ScannedCorpus& native, const std::filesystem::path& path);

// A page image as a scanner gives it back: grey, skewed by page `page`'s
// own angle within 0.8 degrees about its centre, given seeded noise (sigma
// 6 grey levels and 300 specks), JPEG-coded at quality 70. The same bytes
// for the same render and page every run.
struct ScannerImage {
  std::string jpeg;
  int width = 0;
  int height = 0;
};
ScannerImage scanner_image(const Image& render, int page);

// A scanner's flaws as scanner_image applies them: the skew in degrees
// (clockwise) about the image's centre, a light blur (each sample the
// 1-2-1 weighted mean of its 3 x 3 neighbourhood) before the noise, the
// seed of the noise and its sigma in grey levels (a finer scanner's paper
// is less grainy). scanner_image(render, page) is this with page `page`'s
// own angle, no blur, the page's seed and sigma 6.
struct ScanFlaws {
  double skew_degrees = 0;
  bool blur = false;
  unsigned noise_seed = 1000;
  double noise_sigma = 6;
};
ScannerImage scanner_image(const Image& render, const ScanFlaws& flaws);

// The page image as the scanner reads it before it codes it, the samples
// that a lossless scan stores: grey, skewed, blurred when asked, noisy.
Image scanner_samples(const Image& render, const ScanFlaws& flaws);

// The image as a grey JPEG image XObject of `doc`; returns its object number.
int add_scanner_image(FixtureDoc& doc, const ScannerImage& image);

// Page `page` of the corpus scanned as scanned_copy_pdf scans it and stored
// turned clockwise by `quarters` (0-3) without a /Rotate, the way a form fed
// sideways or upside down comes back: its render shows the text turned. The
// samples are kept as they are (no JPEG), on a page of the image's size at
// DEFAULT_DPI, so the renders of two turns are each other turned to within
// the pixel where the engine places the image. One page; the values and
// labels are boxed on its render.
ScannedCorpus scanned_turned_pdf(const ScannedCorpus& native, int page, int quarters,
                                 const std::filesystem::path& path);

}  // namespace quorvel::fixtures
