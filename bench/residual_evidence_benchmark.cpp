// The residual assessment of a 20-page output whose hits are all-numbers
// readings, against its floor measured in the same run. Page 0 holds 200
// hits and 40 painted numbers; every other page holds 6 numbers, 3 of them
// painted, and 6 hits.
//
// - floor, per page: the render of the source page and of the output page
//   and the paint prediction's round trip (encode, write, open, render) on
//   one thread;
// - the rest, per page: an assessment of that page alone (its hits, its
//   outcomes) less its floor: the masks, the stroke proofs, the foreground
//   and every hit's tests, the version checks and the opening of both files.
//   Expected: at most 0.5 x floor on every page;
// - the whole output assessed serially and with pages on every processor:
//   the two blocks must be equal.
//
//   residual_evidence_benchmark [pages]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"  // render_page_to_image
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;
using Block = nlohmann::ordered_json;

double seconds_of(const std::function<void()>& work) {
  const auto t0 = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::string number(int page, int k) {
  char text[32];
  std::snprintf(text, sizeof text, "%03d%06d", 100 + page, 111111 + 7 * k);
  return text;
}

constexpr double kPoint = 72.0 / DEFAULT_DPI;

ResidualFinding reading(int page, const BBox& box, const std::string& text) {
  ResidualFinding h;
  h.page_number = page;
  h.text = text;
  h.label = "πιθανό ΑΦΜ (9 ψηφία)";
  h.bbox_parts = {box};
  h.extraction = Extraction::OCR;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  fixtures::TempDir dir;

  // Numbers in two columns of rows, 40 on page 0 and 6 on the others.
  const auto numbers_on = [](int page) { return page == 0 ? 60 : 6; };
  const auto painted_on = [](int page) { return page == 0 ? 40 : 3; };
  fixtures::FixtureDoc doc;
  for (int p = 0; p < pages; ++p) {
    fixtures::PageSpec page;
    for (int k = 0; k < numbers_on(p); ++k) {
      page.content += doc.text(72 + 260 * (k % 2), 740 - 22 * (k / 2), 11, "ΑΦΜ " + number(p, k));
    }
    doc.add_page(page);
  }
  const std::filesystem::path source = dir / "numbers.pdf";
  doc.save(source);
  const std::string version = document_version(source);
  std::vector<Finding> selected;
  std::vector<Finding> unpainted;
  for (int p = 0; p < pages; ++p) {
    for (int k = 0; k < numbers_on(p); ++k) {
      Finding f = fixtures::located_finding(source, p, FindingType::AFM, number(p, k), version);
      (k < painted_on(p) ? selected : unpainted).push_back(std::move(f));
    }
  }
  const std::filesystem::path output = dir / "numbers_out.pdf";
  const VezizeionSummary summary =
      vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());

  // Hits: on page 0, three fragments inside each painted box and four over
  // each of 20 unpainted numbers; elsewhere one inside each painted box and
  // one over each unpainted number.
  std::vector<ResidualFinding> hits;
  for (const PaintOutcome& o : summary.outcomes) {
    const Box& b = o.painted_boxes.at(0);
    const int parts = o.finding.page_number == 0 ? 3 : 1;
    const double w = (b.x1 - b.x0 - 6) / parts;
    for (int i = 0; i < parts; ++i) {
      hits.push_back(reading(o.finding.page_number,
                             BBox{(b.x0 + 3 + i * w) * kPoint, (b.y0 + 3) * kPoint,
                                  (b.x0 + 3 + (i + 1) * w) * kPoint, (b.y1 - 3) * kPoint},
                             o.finding.text));
    }
  }
  for (const Finding& f : unpainted) {
    const int parts = f.page_number == 0 ? 4 : 1;
    const BBox& b = *f.bbox;
    const double w = b.width() / parts;
    for (int i = 0; i < parts; ++i) {
      hits.push_back(
          reading(f.page_number, BBox{b.x0 + i * w, b.y0, b.x0 + (i + 1) * w, b.y1}, f.text));
    }
  }
  std::stable_sort(hits.begin(), hits.end(), [](const ResidualFinding& a, const ResidualFinding& b) {
    return a.page_number < b.page_number;
  });
  ResidualScanResult residual;
  residual.findings = hits;
  residual.output_version = document_version(output);
  std::vector<Finding> known = selected;
  known.insert(known.end(), unpainted.begin(), unpainted.end());

  // Engines and caches warm before timing.
  (void)assess_residuals(source, output, residual, selected, summary.outcomes, known);

  std::printf("pages %d, hits %zu, outcomes %zu\n", pages, hits.size(), summary.outcomes.size());
  std::printf("page  hits  outcomes  floor s  rest s  rest/floor [expected <= 0.5]\n");
  double worst = 0;
  {
    const pdf::Document source_doc = pdf::Document::open(source);
    const pdf::Document output_doc = pdf::Document::open(output);
    for (int p = 0; p < pages; ++p) {
      std::vector<PaintOutcome> outcomes;
      for (const PaintOutcome& o : summary.outcomes) {
        if (o.finding.page_number == p) outcomes.push_back(o);
      }
      ResidualScanResult one = residual;
      std::erase_if(one.findings, [&](const ResidualFinding& h) { return h.page_number != p; });
      const double floor = seconds_of([&] {
        const pdf::Page source_page = source_doc.load_page(p);
        const Image source_image = render_page_to_image(source_page, DEFAULT_DPI);
        const Image output_image = render_page_to_image(output_doc.load_page(p), DEFAULT_DPI);
        (void)expected_paint_pixels(source_image, outcomes, DEFAULT_DPI,
                                    PageSize{source_page.width(), source_page.height()});
      });
      const double whole = seconds_of([&] {
        (void)assess_residuals(source, output, one, selected, outcomes, known);
      });
      const double rest = whole - floor;
      worst = std::max(worst, rest / floor);
      std::printf("%4d  %4zu  %8zu  %7.3f  %6.3f  %.2f\n", p, one.findings.size(), outcomes.size(),
                  floor, rest, rest / floor);
    }
  }
  std::printf("worst rest/floor %.2f [expected <= 0.5]\n", worst);

  Block serial_block;
  Block parallel_block;
  const int workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const double serial = seconds_of([&] {
    serial_block = assess_residuals(source, output, residual, selected, summary.outcomes, known);
  });
  const double parallel = seconds_of([&] {
    parallel_block = assess_residuals(source, output, residual, selected, summary.outcomes, known,
                                      DEFAULT_DPI, 0);
  });
  std::printf("whole output: serial %.2f s, %d workers %.2f s; blocks equal: %s\n", serial,
              workers, parallel, serial_block == parallel_block ? "yes" : "NO");
  std::printf("cleared %zu of %zu, verified occurrences %d\n",
              serial_block["cleared_indices"].size(), hits.size(),
              serial_block["verified_occurrences"].get<int>());
  return serial_block == parallel_block ? 0 : 1;
}
