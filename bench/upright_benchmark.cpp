// The cost of reading pages upright, as ratios of times measured in one run:
//
// - upright pages: ocr_words as callers use it (the read is judged, and the
//   page is read once) against ocr_words told that the page is upright (read
//   once, nothing judged), which is the page OCR without the upright read;
//   expected within noise of 1.00;
// - pages kept turned by 90, 180 and 270 degrees: ocr_words against the sum
//   of its parts measured alone (the read of the render as it is, the
//   orientation detection, and the page OCR of the upright copy); expected
//   at most about 1.00, and against the upright page's OCR;
// - the read measure alone (ink, solid areas and cover) against the upright
//   page's OCR: what a page that reads well pays for being judged;
// - short pages (a heading, a labelled IBAN and a painted date) displayed
//   turned by /Rotate 90, 180, 270, where the detection is unsure and the
//   other turns are read: ocr_words against ocr_words told the page's frame,
//   with the engine runs it made.
//
// Each time is the median of `repeats` runs on one thread, the runs of the
// two sides interleaved so that load on the machine falls on both alike.
//
//   upright_benchmark [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/export_fixtures.h"
#include "support/scan_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_of(const std::function<void()>& work) {
  const auto t0 = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Medians of each of `sides`, run in turn `repeats` times.
std::vector<double> interleaved(int repeats, const std::vector<std::function<void()>>& sides) {
  std::vector<std::vector<double>> times(sides.size());
  for (int r = 0; r < repeats; ++r) {
    for (std::size_t s = 0; s < sides.size(); ++s) times[s].push_back(seconds_of(sides[s]));
  }
  std::vector<double> out;
  for (auto& t : times) out.push_back(median(t));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  fixtures::TempDir dir;
  struct Scan {
    const char* name;
    Image image;
  };
  const std::vector<Scan> scans = {
      {"certificate",
       fixtures::scanned_page(fixtures::printed_page_pdf(dir / "certificate.pdf",
                                                         fixtures::earnings_certificate_lines()),
                              5)},
      {"lease", fixtures::scanned_page(
                    fixtures::printed_page_pdf(dir / "lease.pdf", fixtures::lease_lines()), 5)},
  };
  // Engines are created before anything is timed.
  (void)ocr_words(scans[0].image);
  (void)tesseract_orientation(PixelView{scans[0].image.data(), scans[0].image.width(),
                                        scans[0].image.height(), scans[0].image.channels(),
                                        scans[0].image.stride()});

  std::printf("repeats %d (medians)\n", repeats);
  for (const Scan& scan : scans) {
    const std::vector<double> t =
        interleaved(repeats, {[&] { (void)ocr_words(scan.image); },
                              [&] { (void)ocr_words(scan.image, DEFAULT_OCR_LANG, 0); }});
    const double upright = t[1];
    std::printf("%s upright: judged / told upright = %.3f\n", scan.name, t[0] / t[1]);
    const std::vector<TsvRow> rows = read_page_rows(scan.image, DEFAULT_OCR_LANG);
    const double measure =
        interleaved(repeats, {[&] { (void)measure_read(scan.image, rows); }})[0];
    std::printf("%s upright: read measure / told upright = %.4f (%.1f ms)\n", scan.name,
                measure / upright, measure * 1000);

    for (int turns = 1; turns < 4; ++turns) {
      const Image stored = fixtures::turned_clockwise(scan.image, turns);
      const RenderTurn turn(turns, stored.width(), stored.height());
      const Image copy = turn.upright(stored);
      const PixelView view{stored.data(), stored.width(), stored.height(), stored.channels(),
                           stored.stride()};
      const std::vector<double> parts = interleaved(
          repeats, {[&] { (void)ocr_words(stored); },
                    [&] { (void)ocr_table(stored, DEFAULT_OCR_LANG, PageSegMode::SingleBlock); },
                    [&] { (void)tesseract_orientation(view); },
                    [&] { (void)ocr_words(copy, DEFAULT_OCR_LANG, 0); }});
      const double sum = parts[1] + parts[2] + parts[3];
      std::printf(
          "%s turned %d: / (read as stored + detection + upright OCR) = %.3f, / upright OCR = "
          "%.2f (read as stored %.2f, detection %.2f of the upright OCR)\n",
          scan.name, turns * 90, parts[0] / sum, parts[0] / upright, parts[1] / upright,
          parts[2] / upright);
    }
  }
  const std::vector<fixtures::PrintedLine> short_lines = {
      {72, 780, 11, "Σελίδα 2 από 2"},
      {72, 750, 11, "IBAN:"},
      {200, 750, 11, "GR16 0110 1250 0000 0001 2300 695"},
      {72, 730, 11, "Ημερομηνία:"},
      {200, 730, 11, "15/02/2024"}};
  for (const int rotate : {90, 180, 270}) {
    const pdf::Document doc = pdf::Document::open(
        fixtures::printed_page_pdf(dir / "short.pdf", short_lines, rotate));
    const pdf::Page page = doc.load_page(0);
    Image render = render_page_to_image(page);
    fixtures::paint_over(render, page, "15/02/2024");
    const int turns = page.text_page().frame().quarter_turns();
    OcrEvidence read;
    const EngineRuns before = thread_engine_runs();
    read = ocr_words(render);
    const EngineRuns after = thread_engine_runs();
    const std::vector<double> t =
        interleaved(repeats, {[&] { (void)ocr_words(render); },
                              [&] { (void)ocr_words(render, DEFAULT_OCR_LANG, turns); }});
    std::printf(
        "short page /Rotate %d: read in turn %d (frame %d), detected / told its frame = %.2f "
        "(page reads %zu, detections %zu)\n",
        rotate, read.turn.quarter_turns(), turns, t[0] / t[1],
        after.page_reads - before.page_reads, after.orientations - before.orientations);
  }
  return 0;
}
