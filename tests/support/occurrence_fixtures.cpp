/*
 * Writes PDFs whose words stand at known places or under known clips, and lists the pixels in
 * which two renders differ. The text-run functions share one page loop that turns runs into text
 * objects, optionally turned for a landscape box. The clip documents are put together as raw
 * content streams, each clip closed off from the next. In every case the pages are added to one
 * document, which is saved last.
 */
#include "support/occurrence_fixtures.h"

#include <stdexcept>

namespace quorvel::fixtures {

namespace {

// "q <clip> W n" around `body`.
std::string clipped(std::string_view clip, const std::string& body) {
  // Q ends the clip with its body; without it each later clip would be intersected with this one.
  // The body has to end in white space, as "/Fm0 Do\n" does, to keep Q a separate operator.
  return "q " + std::string(clip) + "\n" + body + "Q\n";
}

std::filesystem::path runs_pdf(const std::filesystem::path& path,
                               const std::vector<TextRunPage>& pages, bool landscape) {
  FixtureDoc doc;
  for (const TextRunPage& layout : pages) {
    PageSpec page;
    page.media_box = layout.media_box;
    page.rotate = layout.rotate;
    for (const TextRun& run : layout.runs)
      page.content += doc.text(run.x, run.y, run.size, run.text);
    page.content += layout.extra;
    doc.add_page(landscape ? landscape_turned(std::move(page)) : std::move(page));
  }
  doc.save(path);
  return path;
}

}  // namespace

std::filesystem::path text_runs_pdf(const std::filesystem::path& path,
                                    const std::vector<TextRunPage>& pages) {
  return runs_pdf(path, pages, false);
}

std::filesystem::path landscape_text_runs_pdf(const std::filesystem::path& path,
                                              const std::vector<TextRunPage>& pages) {
  return runs_pdf(path, pages, true);
}

std::filesystem::path text_runs_pdf(const std::filesystem::path& path,
                                    const std::vector<TextRun>& runs,
                                    std::array<double, 4> media_box) {
  return text_runs_pdf(path, std::vector<TextRunPage>{{runs, media_box, 0, {}}});
}

std::filesystem::path clip_cases_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  const double size = 14;
  // The form's /BBox covers the whole page, so only the clip set around its Do can hide the word.
  // The form names its font in its own /Resources, where its content looks names up.
  const int form = doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << /Font << /FH " +
          std::to_string(doc.helvetica_obj()) + " 0 R >> >>",
      doc.latin(72, 560, size, "INFORM"));
  std::string c;
  c += clipped("-50 700 20 20 re W n", doc.latin(72, 700, size, "OUTSIDE"));
  c += clipped("72 -40 200 20 re W n", doc.latin(72, 680, size, "BELOWPAGE"));
  c += clipped("100 655 0 30 re W n", doc.latin(72, 660, size, "ZEROWIDTH"));
  c += clipped("-20 630 20 30 re W n", doc.latin(72, 640, size, "TOUCHING"));
  // Two clips inside one q are intersected: x 60 to 80 and x 300 to 320 share nothing, so the clip
  // is empty although each rectangle lies on the page.
  c += clipped("60 610 20 20 re W n 300 610 20 20 re W n", doc.latin(72, 620, size, "DISJOINT"));
  // The clip ends at x 97. By Helvetica's widths "PA" ends near 90.7 and "R" near 100.8, so the
  // edge cuts through the third letter.
  c += clipped("72 595 25 20 re W n", doc.latin(72, 600, size, "PARTIAL"));
  c += doc.latin(72, 580, size, "NOCLIP");
  c += clipped("-50 500 20 20 re W n", "/Fm0 Do\n");
  c += clipped("0 0 612 792 re W n", doc.latin(-200, 540, size, "OFFPAGE"));
  // Two-object words: the second object starts about where the first one's
  // advance ends (Helvetica widths), so the text layer reads one word.
  const double sp = (667 + 667) / 1000.0 * size;
  // S and P advance 1.334 em, about 18.68 points at size 14, so "LIT" starts near x 90.68.
  c += clipped("-50 500 20 20 re W n", doc.latin(72, 520, size, "SP"));
  c += doc.latin(72 + sp, 520, size, "LIT");
  const double both = (667 + 778 + 611 + 722) / 1000.0 * size;
  c += clipped("-50 500 20 20 re W n", doc.latin(72, 500, size, "BOTH"));
  c += clipped("700 500 20 20 re W n", doc.latin(72 + both, 500, size, "AWAY"));
  c += clipped("-50 480 20 20 re W n", doc.latin(72, 480, size, "TWICE"));
  c += doc.latin(72, 460, size, "TWICE");
  PageSpec page;
  page.content = c;
  page.extra_resources = "/XObject << /Fm0 " + std::to_string(form) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::filesystem::path offset_clip_pdf(const std::filesystem::path& path) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {100, 200, 712, 992};
  // Measured from 0 to 612, as if the box began at the origin, this clip would be mostly off the
  // page and the next one on it; the real box runs from 100 to 712.
  page.content = clipped("600 480 100 50 re W n", doc.latin(610, 500, 14, "KEPTNEAREDGE")) +
                 clipped("10 580 60 50 re W n", doc.latin(20, 600, 14, "LEFTOFBOX"));
  doc.add_page(page);
  doc.save(path);
  return path;
}

std::vector<Pixel> differing_pixels(const Image& a, const Image& b) {
  // The loops below read both images at the coordinates and channels of the first, so the shapes
  // must agree.
  if (a.width() != b.width() || a.height() != b.height() || a.format() != b.format()) {
    throw std::invalid_argument("renders of different sizes");
  }
  std::vector<Pixel> out;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      for (int ch = 0; ch < a.channels(); ++ch) {
        if (a.at(x, y, ch) != b.at(x, y, ch)) {
          out.push_back({x, y});
          // One differing channel is enough, and stopping here lists the pixel once.
          break;
        }
      }
    }
  }
  return out;
}

}  // namespace quorvel::fixtures
