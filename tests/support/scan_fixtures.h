// Generated Greek pages as a scanner stores them: printed in DejaVu Sans on
// an A4 page, rendered at 200 dpi, sprinkled with light noise, and kept
// turned by quarter turns the way a sideways or upside-down scan keeps them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/image.h"

namespace quorvel::fixtures {

// One printed line at (x, y) points from the page's bottom-left corner.
struct PrintedLine {
  double x = 72;
  double y = 0;
  double size = 11;
  std::string text;
};

// The holder page of an earnings certificate: labelled name, tax and social
// security numbers, birth date, address, phone, e-mail and IBAN.
std::vector<PrintedLine> earnings_certificate_lines();
// The first page of a residential lease: both parties with their tax and
// identity card numbers and addresses, the property and the rent.
std::vector<PrintedLine> lease_lines();

// A one-page A4 document of the lines with /Rotate `rotate`.
std::filesystem::path printed_page_pdf(const std::filesystem::path& path,
                                       const std::vector<PrintedLine>& lines, int rotate = 0);

// Light scanner noise, the same for the same seed: one pixel in 1000 turned
// into a dark speck, one in 1000 into a white one, and every sample moved by
// up to 12 grey levels either way.
void add_light_noise(Image& image, std::uint32_t seed);

// The first page of `pdf` rendered at 200 dpi with light noise.
Image scanned_page(const std::filesystem::path& pdf, std::uint32_t seed);

// `image` turned clockwise by `quarters` quarter turns (0-3), so that text
// upright on it runs turned by that many quarters.
Image turned_clockwise(const Image& image, int quarters);

// Paper of `level` with seeded noise of a few grey levels, as a scan's.
Image noisy_paper(int width, int height, std::uint8_t level);

// A page of pure noise: light noise and dark blots of 2 x 2 pixels, one per
// 200 pixels; ink enough to judge a read by, and no text.
Image noise_page(int width, int height, std::uint32_t seed);

}  // namespace quorvel::fixtures
