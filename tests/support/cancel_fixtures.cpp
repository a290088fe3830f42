/*
 * Builds a one-page PDF whose drawing time grows with `forms` while the file stays small, because
 * the squares are stored once and drawn by reference.
 */
#include "support/cancel_fixtures.h"

#include <string>

#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

std::filesystem::path slow_paths_pdf(const std::filesystem::path& path, int forms) {
  FixtureDoc doc;
  std::string paths;
  for (int i = 0; i < 10'000; ++i) {
    // A grid of 100 by 100: i = 250 gives x 270, y 110. The top row at 595 stays below the text at
    // 720.
    const int x = 20 + (i % 100) * 5;
    const int y = 100 + (i / 100) * 5;
    paths += std::to_string(x) + " " + std::to_string(y) + " 0.5 0.5 re f\n";
  }
  const int form = doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << >>", paths);
  PageSpec page;
  for (int i = 0; i < forms; ++i) page.content += "q /P Do Q\n";
  page.content += doc.text(72, 720, 12, "Κείμενο της σελίδας");
  page.extra_resources = "/XObject << /P " + std::to_string(form) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

}  // namespace quorvel::fixtures
