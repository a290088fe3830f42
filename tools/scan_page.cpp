// Turns a 200 DPI grey render of a printed page into what an office scanner
// gives back: turned clockwise by a fraction of a degree (white brought in),
// Gaussian noise, a slight blur, stored as JPEG. Used to make the scanned
// test documents under tests/data/scans/:
//   g++ -std=c++20 tools/scan_page.cpp $(pkg-config --cflags --libs lept) -o scan_page
//   ./scan_page PAGE.pgm PAGE.jpg [degrees=0.4] [noise_sigma=4] [seed=1]
#include <leptonica/allheaders.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: scan_page PAGE.pgm PAGE.jpg [degrees] [noise_sigma] [seed]\n");
    return 2;
  }
  const double degrees = argc > 3 ? std::atof(argv[3]) : 0.4;
  const double sigma = argc > 4 ? std::atof(argv[4]) : 4.0;
  const unsigned seed = argc > 5 ? static_cast<unsigned>(std::atoi(argv[5])) : 1u;
  PIX* page = pixRead(argv[1]);
  if (page == nullptr || pixGetDepth(page) != 8) {
    std::fprintf(stderr, "cannot read an 8-bit grey page from %s\n", argv[1]);
    return 1;
  }
  // Leptonica turns clockwise for a positive angle, as the scanner's feed
  // does here.
  PIX* turned = pixRotate(page, static_cast<float>(degrees * M_PI / 180.0), L_ROTATE_AREA_MAP,
                          L_BRING_IN_WHITE, 0, 0);
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, sigma);
  const int w = pixGetWidth(turned);
  const int h = pixGetHeight(turned);
  l_uint32* line = pixGetData(turned);
  const int wpl = pixGetWpl(turned);
  for (int y = 0; y < h; ++y, line += wpl) {
    for (int x = 0; x < w; ++x) {
      const double v = GET_DATA_BYTE(line, x) + noise(random);
      SET_DATA_BYTE(line, x, static_cast<int>(std::lround(std::fmin(255.0, std::fmax(0.0, v)))));
    }
  }
  // A blur of half a pixel.
  L_KERNEL* kernel = makeGaussianKernel(1, 1, 0.5f, 1.0f);
  PIX* blurred = pixConvolve(turned, kernel, 8, 1);
  if (blurred == nullptr || pixWriteJpeg(argv[2], blurred, 85, 0) != 0) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  kernelDestroy(&kernel);
  pixDestroy(&blurred);
  pixDestroy(&turned);
  pixDestroy(&page);
  return 0;
}
