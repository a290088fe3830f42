// Phase 1 of a scanned document of ruled bank statements (default 30 pages,
// each a worn 200 DPI scan: grey, skewed by 0.4 degrees, lightly blurred,
// noisy, JPEG) against its floor, every page rendered and read once as one
// block ("--psm 6") by one thread per processor at the same time, engines
// loaded beforehand; the goal is at most 1.6 x. The fastest of three runs of
// each, alternated. Also the engine runs of one phase 1, the page read of
// one page (ocr_words) against its block read on one thread, and the values
// that phase 1 finds.
//
//   statement_benchmark [pages]
//   statement_benchmark memory [pages]
//
// "memory" runs phase 1 once in a process that has read nothing before it
// and prints the process's peak memory before and after it.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Every page of `pdf` rendered and read once as one block by `workers`
// threads at the same time, each with its own document and its engine
// loaded before the clock starts.
double block_read_floor(const std::filesystem::path& pdf, int workers) {
  const int pages = pdf::Document::open(pdf).page_count();
  std::atomic<int> next{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  const auto read = [](const pdf::Document& doc, int p) {
    return ocr_table(render_page_to_image(doc.load_page(p), DEFAULT_DPI), DEFAULT_OCR_LANG,
                     PageSegMode::SingleBlock);
  };
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      const pdf::Document doc = pdf::Document::open(pdf);
      read(doc, 0);
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      for (int p = next.fetch_add(1); p < pages; p = next.fetch_add(1)) read(doc, p);
    });
  }
  while (ready.load() < workers) std::this_thread::yield();
  const Clock::time_point t0 = Clock::now();
  go.store(true);
  for (std::thread& t : threads) t.join();
  return seconds_since(t0);
}

struct Phase1 {
  double seconds = 0;
  std::vector<Finding> findings;
};

Phase1 phase1(const std::filesystem::path& pdf, const DetectionOptions& options) {
  OcrCache cache;
  AnalysisSettings settings;
  settings.cache = &cache;
  const Clock::time_point t0 = Clock::now();
  const AnalysisFindings<Finding> found =
      analyze_pdf(pdf, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, settings);
  return {seconds_since(t0), std::vector<Finding>(found.begin(), found.end())};
}

std::filesystem::path statements(const fixtures::TempDir& dir, int pages,
                                 fixtures::CorpusDocument& document) {
  document = fixtures::ruled_statements(pages);
  const std::filesystem::path pdf = dir / "statements.pdf";
  fixtures::write_file(pdf, fixtures::corpus_pdf(document, fixtures::CorpusVariant::worn_200dpi));
  return pdf;
}

int memory(int pages) {
  fixtures::TempDir dir;
  fixtures::CorpusDocument document;
  const std::filesystem::path pdf = statements(dir, pages, document);
  const double before = peak_megabytes();
  const Phase1 run = phase1(pdf, fixtures::main_window_options());
  std::printf("phase 1 of %d ruled statement pages: %.2f s, %zu findings; peak memory %.0f MB "
              "(%.0f MB before phase 1)\n",
              pages, run.seconds, run.findings.size(), peak_megabytes(), before);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  if (argc > 1 && std::string(argv[1]) == "memory") {
    return memory(argc > 2 ? std::max(1, std::atoi(argv[2])) : 30);
  }
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int workers = std::min(cores, pages);
  const DetectionOptions options = fixtures::main_window_options();
  fixtures::TempDir dir;
  fixtures::CorpusDocument document;
  const std::filesystem::path pdf = statements(dir, pages, document);

  // One page on one thread: its block read against the page read.
  {
    const Image render = render_page_to_image(pdf::Document::open(pdf).load_page(0), DEFAULT_DPI);
    ocr_words(render, DEFAULT_OCR_LANG);  // engines loaded
    const EngineRuns before = thread_engine_runs();
    Clock::time_point t0 = Clock::now();
    const OcrEvidence words = ocr_words(render, DEFAULT_OCR_LANG);
    const double page_read = seconds_since(t0);
    const EngineRuns runs = thread_engine_runs();
    t0 = Clock::now();
    ocr_table(render, DEFAULT_OCR_LANG, PageSegMode::SingleBlock);
    const double block_read = seconds_since(t0);
    std::printf(
        "one page on one thread: page read (ocr_words) %.2f s, %zu page reads and %zu line "
        "reads; block read %.2f s; ratio %.2f\n",
        page_read, runs.page_reads - before.page_reads, runs.line_reads - before.line_reads,
        block_read, page_read / block_read);
  }

  Phase1 best;
  double floor = 0;
  for (int i = 0; i < 3; ++i) {
    const double parallel = block_read_floor(pdf, workers);
    const EngineRuns before = process_engine_runs();
    Phase1 run = phase1(pdf, options);
    const EngineRuns runs = process_engine_runs();
    if (i == 0) {
      std::printf("engine runs of one phase 1: %zu page reads, %zu line reads, %zu orientations\n",
                  runs.page_reads - before.page_reads, runs.line_reads - before.line_reads,
                  runs.orientations - before.orientations);
    }
    std::printf("  run %d: phase 1 %.2f s, every page read once as one block on %d threads %.2f s\n",
                i + 1, run.seconds, workers, parallel);
    if (i == 0 || parallel < floor) floor = parallel;
    if (i == 0 || run.seconds < best.seconds) best = std::move(run);
  }
  std::size_t found = 0;
  for (const fixtures::CorpusValue& v : document.values) found += fixtures::is_found(v, best.findings);
  std::printf(
      "ruled statements phase 1: %d pages, %d processors, %.2f s; floor %.2f s, ratio %.2f "
      "(goal <= 1.6); values found %zu of %zu\n",
      pages, workers, best.seconds, floor, best.seconds / floor, found, document.values.size());
  return 0;
}
