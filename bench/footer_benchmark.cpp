// Footer recovery benchmark: recover over a generated 100-page form whose
// footer OCR read on two pages only (98 targets), with a 9-point footer and
// with its label at the height bound of 2.5% of the page (n = 58). Each is
// set against the direct form of the search (a crop, an ink mapping, a
// minimum and two histogram counts at every offset) on three targets, whose
// results must be identical, and against the OCR time of one page measured
// in the same run; then the memory that 500 captured footers hold.
//
//   footer_benchmark
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fields/footer_fields.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "records/finding_sources.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One A4 page of form text with the footer «Σελίδα 7 από 100» in DejaVu Sans
// of `size` points.
std::filesystem::path make_page(const std::filesystem::path& path, double size) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.content = doc.text(72, 770, 16, "ΑΙΤΗΣΗ ΕΓΓΡΑΦΗΣ ΜΕΛΟΥΣ");
  for (int line = 0; line < 30; ++line) {
    page.content += doc.text(
        72, 730 - 20 * line, 11,
        "Ονοματεπώνυμο: Μαρία Κωνσταντίνου, Οδός Αιόλου " + std::to_string(line) + ", Αθήνα");
  }
  page.content += doc.text(240, 50, size, "Σελίδα 7 από 100");
  doc.add_page(page);
  doc.save(path);
  return path;
}

// ------------------------------------------------ the direct form of the search

Image ink_mask(const Image& grey) {
  Image out(grey.width(), grey.height(), Image::Format::Grey);
  for (int y = 0; y < grey.height(); ++y) {
    for (int x = 0; x < grey.width(); ++x) out.at(x, y) = grey.at(x, y) < 180 ? 255 : 0;
  }
  return out;
}

long long nonzero(const Image& image) {
  long long n = 0;
  for (std::size_t i = 0; i < image.size_bytes(); ++i) n += image.data()[i] != 0;
  return n;
}

long long overlap(const Image& a, const Image& b) {
  long long n = 0;
  for (std::size_t i = 0; i < a.size_bytes(); ++i) n += std::min(a.data()[i], b.data()[i]) != 0;
  return n;
}

// A rectangle of whole pixels; the footer's boxes are whole.
struct Pixels {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
};

Pixels whole(const Box& b) {
  return Pixels{static_cast<int>(b.x0), static_cast<int>(b.y0), static_cast<int>(b.x1),
                static_cast<int>(b.y1)};
}

std::optional<Pixels> bounds(const Image& mask) {
  std::optional<Pixels> b;
  for (int y = 0; y < mask.height(); ++y) {
    for (int x = 0; x < mask.width(); ++x) {
      if (mask.at(x, y) == 0) continue;
      if (!b) b = Pixels{x, y, x + 1, y + 1};
      b->x0 = std::min(b->x0, x);
      b->x1 = std::max(b->x1, x + 1);
      b->y1 = y + 1;
    }
  }
  return b;
}

// recover as its steps read, one crop per search position.
FooterFindings direct_recover(std::span<const Footer> footers) {
  FooterFindings out;
  for (const Footer& t : footers) {
    for (const FooterAnchor& a : t.anchors) {
      if (!a.value) continue;
      const Pixels l = whole(a.label);
      const int h = l.y1 - l.y0;
      std::vector<const Footer*> peers;
      for (const Footer& f : footers) {
        bool near = false;
        for (const FooterAnchor& o : f.anchors) {
          const Pixels ol = whole(o.label);
          near = near || (std::abs(ol.x0 - l.x0) <= 2 * h && std::abs(ol.y0 - l.y0) <= 2 * h);
        }
        if (compatible(f, t) && near) peers.push_back(&f);
      }
      if (peers.size() < 2 || h <= 0 || h > 0.025 * t.size.height) continue;
      const Image patch = ink_mask(t.image.crop(l.x0, l.y0 - t.top, l.x1, l.y1 - t.top));
      const long long ink = nonzero(patch);
      if (ink < 10) continue;
      for (const Footer& g : footers) {
        bool skip = !compatible(g, t);
        for (const Footer* p : peers) skip = skip || p == &g;
        for (const auto& [n, of] : out) skip = skip || n == g.number;
        if (skip) continue;
        double best = 0;
        std::optional<std::pair<int, int>> at;
        for (int dy = -h; dy <= h; ++dy) {
          for (int dx = -h; dx <= h; ++dx) {
            const int x = l.x0 + dx;
            const int y = l.y0 + dy - g.top;
            const Image sample =
                ink_mask(g.image.crop(x, y, x + patch.width(), y + patch.height()));
            const double score = 2.0 * static_cast<double>(overlap(patch, sample)) /
                                 static_cast<double>(ink + nonzero(sample));
            if (score > best) {
              best = score;
              at = {dx, dy};
            }
          }
        }
        if (!at || best < 0.72) continue;
        const auto [dx, dy] = *at;
        const Pixels v = whole(*a.value);
        const Pixels w{std::max(0, v.x0 + dx - 2), std::max(g.top, v.y0 + dy - 2),
                       std::min(g.size.width, v.x1 + dx + 2),
                       std::min(g.size.height, v.y1 + dy + 2)};
        if (w.x1 <= w.x0 || w.y1 <= w.y0) continue;
        const auto b = bounds(ink_mask(g.image.crop(w.x0, w.y0 - g.top, w.x1, w.y1 - g.top)));
        if (!b || b->y1 - b->y0 < 0.5 * h) continue;
        const Box found{static_cast<double>(w.x0 + b->x0), static_cast<double>(w.y0 + b->y0),
                        static_cast<double>(w.x0 + b->x1), static_cast<double>(w.y0 + b->y1)};
        Finding f(FindingType::ALL_NUMBERS, "", g.number, std::string(finding_source::all_numbers));
        f.association_context = "numeric_footer_uncertain";
        f.all_numbers_covered = true;
        out.emplace_back(g.number, OcrFinding{.finding = f,
                                              .box = found,
                                              .box_parts = {},
                                              .content_box_parts = {found},
                                              .rendered_content_box_parts = {},
                                              .person_span = {},
                                              .person_span_local = false});
      }
    }
  }
  return out;
}

// ---------------------------------------------------------------- the runs

// Two read pages and `targets` pages that show the same band unread.
std::vector<Footer> scan_of(const Footer& read, int targets) {
  std::vector<Footer> footers = {read, read};
  footers[1].number = 1;
  for (int i = 0; i < targets; ++i) {
    Footer f = read;
    f.number = 2 + i;
    f.anchors.clear();
    footers.push_back(std::move(f));
  }
  return footers;
}

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

bool run(const char* name, const Footer& read, double ocr_seconds) {
  const Pixels label = whole(read.anchors.at(0).label);
  std::printf("%s: label %d px high (n = %d), %d px wide\n", name, label.y1 - label.y0,
              label.y1 - label.y0, label.x1 - label.x0);
  const std::vector<Footer> hundred = scan_of(read, 98);
  auto start = Clock::now();
  const FooterFindings found = recover(hundred);
  const double fast = seconds_since(start) / 98;
  std::printf(
      "  recover over 100 pages: %zu findings, %.2f ms per target = %.2f%% of one page's OCR\n",
      found.size(), fast * 1e3, 100 * fast / ocr_seconds);

  const std::vector<Footer> five = scan_of(read, 3);
  start = Clock::now();
  const FooterFindings direct = direct_recover(five);
  const double slow = seconds_since(start) / 3;
  const bool same = direct == recover(five) && direct.size() == 3;
  std::printf(
      "  direct form on 3 targets: %.1f ms per target, %.0f x the fast search; results %s\n",
      slow * 1e3, slow / fast, same ? "identical" : "DIFFER");
  return same && found.size() == 98;
}

}  // namespace

int main() {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  fixtures::TempDir dir;
  const Image page = fixtures::renders(make_page(dir / "nine.pdf", 9), DEFAULT_DPI).at(0);
  ocr_words(page);  // warm the engine
  auto start = Clock::now();
  const std::vector<OcrWord> words = ocr_words(page);
  const double ocr_seconds = seconds_since(start);
  std::printf("one page's OCR: %.0f ms\n", ocr_seconds * 1e3);

  bool ok = true;
  const Footer nine = capture(0, page, words);
  if (nine.anchors.empty() || !nine.anchors[0].value) {
    std::printf("the 9-point footer was not read\n");
    return 1;
  }
  ok = run("9-point footer", nine, ocr_seconds) && ok;

  // A label exactly 2.5% of the page high: 58 of 2339 rows.
  const Image large = fixtures::renders(make_page(dir / "large.pdf", 21), DEFAULT_DPI).at(0);
  Footer bound = capture(0, large, ocr_words(large));
  if (bound.anchors.empty() || !bound.anchors[0].value) {
    std::printf("the large footer was not read\n");
    return 1;
  }
  Box& label = bound.anchors[0].label;
  label.y1 = label.y0 + (bound.size.height * 25) / 1000;
  ok = run("label at the height bound", bound, ocr_seconds) && ok;

  const long before = resident_kb();
  std::vector<Footer> many;
  for (int i = 0; i < 500; ++i) many.push_back(capture(i, page, words));
  std::printf("500 footers hold %.1f MB (band %d x %d, one byte a pixel)\n",
              static_cast<double>(resident_kb() - before) / 1024, nine.image.width(),
              nine.image.height());
  return ok ? 0 : 1;
}
