// The residual scan of a 20-page image-only output of the corpus documents
// (certificate, lease, statement, invoice and filled form, each written
// native and scanned and exported with every value confirmed, the exports
// joined into one file), every switch on, against its OCR floor measured in
// the same run:
//
// - floor: the sum over the pages of one render and one page OCR (ocr_words)
//   on one thread, divided by the workers the scan uses;
// - the field pass's own work (its crop re-reads of cents, tax offices and
//   signers, and its detectors), measured per page on one thread over the
//   same words and divided by the workers as well;
// - a cold scan (empty OCR cache) is expected within 1.3 x (floor + field
//   pass / workers) on a machine whose processors are free; a cold scan on
//   one worker against the serial sum shows the scan's own overhead
//   whatever the load; a warm scan (the same output again) OCRs no page;
// - a cold scan with every exported value confirmed (the export's own
//   findings, with their boxes, on the joined file's pages) and the export's
//   paint outcomes (so that solid paint is read as paper), as the export
//   flow scans, against the same floor, and on one worker against the
//   serial sum; with RESIDUAL_BENCH_HITS set in the environment its hits
//   are listed.
//
// Crop reads and orientation detections per page are counted on the one
// thread that measures the floor.
//
//   residual_scan_benchmark [pages]
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_services.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "residual/residual_scan.h"
#include "support/corpus_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_of(const std::function<void()>& work) {
  const auto t0 = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The exports of the corpus documents, native then scanned, every value
// confirmed by its text, joined page after page into `path` up to `pages`
// pages (the exports taken again from the start when they run out). Returns
// the findings the exports painted, each on its page of the joined file, and
// puts the exports' paint outcomes, moved so, into `paint`.
std::vector<Finding> write_corpus_output(const std::filesystem::path& path, int pages,
                                         const std::filesystem::path& dir,
                                         std::vector<PaintOutcome>& paint) {
  std::vector<std::filesystem::path> exports;
  std::vector<std::vector<Finding>> painted;
  std::vector<std::vector<PaintOutcome>> outcomes;
  for (const fixtures::CorpusVariant variant :
       {fixtures::CorpusVariant::native, fixtures::CorpusVariant::scanned}) {
    for (const fixtures::CorpusKind kind : fixtures::kCorpusKinds) {
      const fixtures::CorpusFile file({kind, variant});
      std::vector<Finding> confirmed;
      for (const fixtures::CorpusValue& v : file.document.values) {
        confirmed.emplace_back(v.type, v.text, v.page, "regex");
      }
      const std::filesystem::path out =
          dir / (fixtures::corpus_case_name({kind, variant}) + ".pdf");
      const VezizeionSummary summary = confirmed_export::vezize_confirmed_findings(
          file.pdf, out, confirmed, fixtures::main_window_options());
      exports.push_back(out);
      painted.emplace_back();
      for (const PaintOutcome& o : summary.outcomes) painted.back().push_back(o.finding);
      outcomes.push_back(summary.outcomes);
    }
  }
  QPDF joined;
  joined.emptyPDF();
  QPDFPageDocumentHelper into(joined);
  // A page comes from its own reading of its file, so that a file used twice
  // gives new pages; every reading lives until the joined file is written.
  std::vector<std::unique_ptr<QPDF>> sources;
  std::vector<Finding> confirmed;
  for (int added = 0; added < pages;) {
    for (std::size_t e = 0; e < exports.size(); ++e) {
      sources.push_back(std::make_unique<QPDF>());
      sources.back()->processFile(exports[e].string().c_str());
      int k = 0;
      for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*sources.back()).getAllPages()) {
        if (added == pages) break;
        into.addPage(page, false);
        for (const Finding& f : painted[e]) {
          if (f.page_number != k) continue;
          Finding moved = f;
          moved.page_number = added;
          confirmed.push_back(std::move(moved));
        }
        for (const PaintOutcome& o : outcomes[e]) {
          if (o.finding.page_number != k) continue;
          PaintOutcome moved = o;
          moved.finding.page_number = added;
          paint.push_back(std::move(moved));
        }
        ++added;
        ++k;
      }
      if (added == pages) break;
    }
  }
  // The writer keeps the name's pointer and opens the file in write().
  const std::string name = path.string();
  QPDFWriter writer(joined, name.c_str());
  writer.write();
  return confirmed;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  install_analysis_services();
  fixtures::TempDir dir;
  const std::filesystem::path output = dir / "output.pdf";
  std::vector<PaintOutcome> paint;
  const std::vector<Finding> confirmed = write_corpus_output(output, pages, dir.path(), paint);
  const DetectionOptions every = all_detection_options();

  // The floor and the field pass, one thread, page after page.
  double ocr_total = 0;
  double field_total = 0;
  double orientation_total = 0;
  std::size_t crop_reads = 0;
  std::size_t orientations = 0;
  {
    const pdf::Document doc = pdf::Document::open(output);
    (void)ocr_words(doc.load_page(0).render(DEFAULT_DPI));  // engines made before timing
    for (int p = 0; p < pages; ++p) {
      Image image;
      OcrEvidence words;
      const EngineRuns before = thread_engine_runs();
      ocr_total += seconds_of([&] {
        image = render_page_to_image(doc.load_page(p), DEFAULT_DPI);
        words = ocr_words(image);
      });
      const EngineRuns read = thread_engine_runs();
      orientations += read.orientations - before.orientations;
      orientation_total += seconds_of([&] {
        (void)tesseract_orientation(PixelView{image.data(), image.width(), image.height(),
                                              image.channels(), image.stride()});
      });
      const EngineRuns after_detection = thread_engine_runs();
      field_total += seconds_of([&] {
        const RenderTurn& turn = words.turn;
        if (turn.is_identity()) {
          (void)residual_scan::scan_output_fields(words, p, DEFAULT_DPI, every, &image);
        } else {
          const Image upright = turn.upright(image);
          (void)residual_scan::scan_output_fields(evidence_to_upright(words), p, DEFAULT_DPI, every,
                                                  &upright, turn);
        }
      });
      crop_reads += thread_engine_runs().line_reads - after_detection.line_reads;
    }
  }

  const int available = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int rounds = (pages + available - 1) / available;
  const int workers = (pages + rounds - 1) / rounds;
  const double floor = ocr_total / workers;
  const double fields = field_total / workers;

  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  ResidualScanResult cold_result;
  const double cold = seconds_of([&] { cold_result = scan_vezizeed_pdf(output, {}, args); });
  const std::size_t cold_calls = cache.engine_calls();
  ResidualScanResult warm_result;
  const double warm = seconds_of([&] { warm_result = scan_vezizeed_pdf(output, {}, args); });
  const std::size_t warm_calls = cache.engine_calls() - cold_calls;

  // One worker: the same work on one thread, against the serial sum.
  OcrCache serial_cache;
  ResidualScanArgs serial_args;
  serial_args.cache = &serial_cache;
  serial_args.workers = 1;
  ResidualScanResult serial_result;
  const double serial =
      seconds_of([&] { serial_result = scan_vezizeed_pdf(output, {}, serial_args); });

  // The export flow's scan: every painted value confirmed.
  OcrCache confirmed_cache;
  ResidualScanArgs confirmed_args;
  confirmed_args.cache = &confirmed_cache;
  confirmed_args.paint = paint;
  ResidualScanResult confirmed_result;
  const double with_confirmed = seconds_of(
      [&] { confirmed_result = scan_vezizeed_pdf(output, confirmed, confirmed_args); });

  // The same on one worker, against the serial sum.
  OcrCache confirmed_serial_cache;
  ResidualScanArgs confirmed_serial_args;
  confirmed_serial_args.cache = &confirmed_serial_cache;
  confirmed_serial_args.workers = 1;
  confirmed_serial_args.paint = paint;
  const double with_confirmed_serial =
      seconds_of([&] { (void)scan_vezizeed_pdf(output, confirmed, confirmed_serial_args); });
  if (std::getenv("RESIDUAL_BENCH_HITS") != nullptr) {
    for (const ResidualFinding& h : confirmed_result.findings) {
      std::printf("hit p%d [%s] %s (%s)\n", h.page_number, h.label.c_str(), h.text.c_str(),
                  h.evidence.c_str());
    }
  }

  std::printf("pages %d, workers %d, hits %zu\n", pages, workers, cold_result.findings.size());
  std::printf("one thread: render + ocr_words %.2f s, field pass %.2f s\n", ocr_total, field_total);
  std::printf("per page: crop reads %.2f, orientation detections %.2f (%.3f s each when run)\n",
              static_cast<double>(crop_reads) / pages, static_cast<double>(orientations) / pages,
              orientation_total / pages);
  std::printf("floor %.2f s, field pass / workers %.2f s\n", floor, fields);
  std::printf(
      "cold scan %.2f s = %.2f x (floor + field pass / workers) [expected <= 1.3], "
      "%.2f x floor; page OCRs %zu\n",
      cold, cold / (floor + fields), cold / floor, cold_calls);
  std::printf(
      "one-worker cold scan %.2f s = %.2f x (render + ocr_words + field pass, one "
      "thread); same result %s\n",
      serial, serial / (ocr_total + field_total), serial_result == cold_result ? "yes" : "NO");
  std::printf(
      "cold scan with %zu confirmed values %.2f s = %.2f x (floor + field pass / workers), "
      "hits %zu\n",
      confirmed.size(), with_confirmed, with_confirmed / (floor + fields),
      confirmed_result.findings.size());
  std::printf(
      "one-worker cold scan with the confirmed values %.2f s = %.2f x (render + ocr_words + "
      "field pass, one thread)\n",
      with_confirmed_serial, with_confirmed_serial / (ocr_total + field_total));
  std::printf("warm scan %.2f s = %.2f x floor; page OCRs %zu [expected 0]; same result %s\n", warm,
              warm / floor, warm_calls, warm_result == cold_result ? "yes" : "NO");
  std::FILE* load = std::fopen("/proc/loadavg", "r");
  if (load != nullptr) {
    char line[128] = {};
    if (std::fgets(line, sizeof line, load) != nullptr) std::printf("load average %s", line);
    std::fclose(load);
  }
  set_resource_dir_for_tests({});
  return 0;
}
