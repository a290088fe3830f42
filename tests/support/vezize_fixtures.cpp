/*
 * Renders printed lines to pictures, locates their text in pixels, lays pictures under native page
 * content and measures what an output still shows. printed_picture and printed_box both build
 * their page through printed_document, so for equal lines, size and dpi a box fits the picture.
 * picture_value_pdf combines the parts: it renders a line, draws it under the page by
 * draw_picture_under and adds real text above. readable_ink and entries_besides inspect results
 * after a write.
 */
#include "support/vezize_fixtures.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"  // encode_page_image_lossless
#include "support/export_fixtures.h"

namespace quorvel::fixtures {

namespace {

// The document stays in memory, so neither the picture nor the box needs a temporary file.
pdf::Document printed_document(const std::vector<PrintedLine>& lines, double width, double height) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, width, height};
  for (const PrintedLine& line : lines)
    page.content += doc.text(line.x, line.y, line.size, line.text);
  doc.add_page(page);
  return pdf::Document::open_memory(doc.bytes());
}

}  // namespace

Image printed_picture(const std::vector<PrintedLine>& lines, double width, double height, int dpi) {
  return printed_document(lines, width, height).load_page(0).render(dpi);
}

Box printed_box(const std::vector<PrintedLine>& lines, std::string_view text, int occurrence,
                double width, double height, int dpi) {
  const pdf::Document doc = printed_document(lines, width, height);
  const std::optional<BBox> found = glyph_envelope(doc.load_page(0), text, occurrence);
  // A missing match is a mistake in the test's own lines, hence a logic_error and not an empty
  // box.
  if (!found) throw std::logic_error("the printed lines do not hold " + std::string(text));
  // PDF units are 72 to the inch: at 200 dpi the factor is about 2.78, and x = 72 pt lands on
  // pixel 200. The 72.0 keeps the division from truncating to 2.
  const double s = dpi / 72.0;
  return Box{found->x0 * s, found->y0 * s, found->x1 * s, found->y1 * s};
}

std::filesystem::path picture_value_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec page;
  // The phone line sits at y 600, clear of the text lines at 720 and 690, so the two do not
  // overlap.
  draw_picture_under(
      doc, page,
      printed_picture({{72, 600, 14, std::string("Τηλέφωνο οικίας ") + PICTURE_ONLY_PHONE}}));
  page.content += doc.text(72, 720, 14, "Βεβαίωση στοιχείων του δικαιούχου") +
                  doc.text(72, 690, 14, "ΑΦΜ 094014201 του έτους 2024");
  doc.add_page(page);
  doc.save(path);
  return path;
}

void draw_picture_under(FixtureDoc& doc, PageSpec& page, const Image& picture) {
  const int image = doc.raw().add_stream(
      "/Type /XObject /Subtype /Image /Width " + std::to_string(picture.width()) + " /Height " +
          std::to_string(picture.height()) +
          " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode",
      encode_page_image_lossless(picture));
  const double width = page.media_box[2];
  const double height = page.media_box[3];
  // An image XObject fills the unit square, so the matrix scales it to the page width and height.
  // The q and Q pair confines that scaling to the picture, and putting it ahead of the existing
  // content lets the text paint on top.
  page.content = "q " + std::to_string(width) + " 0 0 " + std::to_string(height) +
                 " 0 0 cm /Picture Do Q\n" + page.content;
  page.extra_resources += "/XObject << /Picture " + std::to_string(image) + " 0 R >>";
}

int readable_ink(const Image& before, const Image& after, const Box& area) {
  int readable = 0;
  // Rounding outwards and clamping to both images makes x from 10.2 to 12.1 cover pixels 10 to 12;
  // an area wholly outside leaves the loops empty and returns 0.
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)));
  const int x1 = std::min({before.width(), after.width(), static_cast<int>(std::ceil(area.x1))});
  const int y1 = std::min({before.height(), after.height(), static_cast<int>(std::ceil(area.y1))});
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (luma(before.rgb(x, y)) < 160 && luma(after.rgb(x, y)) >= 100) ++readable;
    }
  }
  return readable;
}

std::vector<std::filesystem::path> entries_besides(const std::filesystem::path& folder,
                                                   const std::vector<std::filesystem::path>& kept) {
  std::vector<std::filesystem::path> out;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    // Paths are compared as spelled, so `kept` must use the same form as `folder`: an absolute
    // path does not match an entry listed through a relative folder.
    if (std::find(kept.begin(), kept.end(), e.path()) == kept.end()) out.push_back(e.path());
  }
  return out;
}

}  // namespace quorvel::fixtures
