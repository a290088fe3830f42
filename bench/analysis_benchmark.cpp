// Analysis throughput against its OCR floor, measured in one run:
//   - phase 1 of a generated scanned Greek document (default 20 pages) against
//     its floor, every page rendered and read once by one thread per
//     processor at the same time, engines loaded beforehand (the fastest of
//     three, each beside a phase 1 of its own); the goal is at most 1.2 x
//     floor. Also against pages x the median single-page OCR time (render and
//     ocr_words on one thread, the machine otherwise idle) / workers, which
//     whole pages can meet only when they are a multiple of the processors;
//   - the automatic path (vezize_pdf) over that scan against phase 1 and the
//     confirmed export of its findings (goal at most 1.3 x), the fastest of
//     three runs of each;
//   - the export's OCR re-scan of that scan's findings confirmed without
//     their boxes, on one worker and on every worker, against the floor;
//   - phase 1 of a generated native document (default 50 pages) on one worker
//     and on every worker, the fastest of eleven runs of each, alternated; the
//     goal is a speed-up of at least workers / 3;
//   - phase 2 of that native document against its floor, pages x the median
//     single-page OCR / workers (goal 1.3 x), the fastest of three runs and of
//     three medians, alternated, and against the parallel floor as above;
//     then again with the words in the cache, and on one worker;
//   - the automatic path over the native document against phase 2 and the
//     confirmed export (goal at most 1.3 x);
//   - the OCR engines loaded, the memory after native phase 1 (before any
//     OCR of a native page) and the process's peak memory.
//
//   analysis_benchmark [scanned_pages] [native_pages]
//   analysis_benchmark mixed [copies]
//
// Zero scanned pages leave the scan out, so that the memory of the native
// document is measured alone. "mixed" measures one whole analysis of a mixed
// document (native, scanned, turned and sandwich pages, `copies` times six
// pages, default 2) as the program makes it: phase 1, phase 2 and the
// confirmed export, with the OCR engines loaded after each and the peak
// memory.
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "analysis/vezizeor_pdf.h"
#include "export/confirmed_export.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/mixed_fixtures.h"
#include "support/road_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The median time of render and page OCR of the first `samples` pages, one
// after the other on this thread.
double median_page_ocr(const std::filesystem::path& pdf, int samples) {
  const pdf::Document doc = pdf::Document::open(pdf);
  std::vector<double> times;
  for (int p = 0; p < std::min(samples, doc.page_count()); ++p) {
    const Clock::time_point t0 = Clock::now();
    const Image image = render_page_to_image(doc.load_page(p), DEFAULT_DPI);
    const OcrEvidence words = ocr_words(image, DEFAULT_OCR_LANG);
    times.push_back(seconds_since(t0));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Every page of `pdf` rendered and read once by `workers` threads at the
// same time, each with its own document and its engine loaded before the
// clock starts: the OCR alone when every processor reads, with nothing of
// the analysis around it.
double parallel_page_ocr(const std::filesystem::path& pdf, int workers) {
  const int pages = pdf::Document::open(pdf).page_count();
  std::atomic<int> next{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w) {
    threads.emplace_back([&] {
      const pdf::Document doc = pdf::Document::open(pdf);
      ocr_words(render_page_to_image(doc.load_page(0), DEFAULT_DPI), DEFAULT_OCR_LANG);
      ready.fetch_add(1);
      while (!go.load()) std::this_thread::yield();
      for (int p = next.fetch_add(1); p < pages; p = next.fetch_add(1)) {
        ocr_words(render_page_to_image(doc.load_page(p), DEFAULT_DPI), DEFAULT_OCR_LANG);
      }
    });
  }
  while (ready.load() < workers) std::this_thread::yield();
  const Clock::time_point t0 = Clock::now();
  go.store(true);
  for (std::thread& t : threads) t.join();
  return seconds_since(t0);
}

struct Timed {
  double seconds = 0;
  std::size_t findings = 0;
  std::vector<Finding> found;
  // Seconds spent in each stage that ran, by stage number.
  std::map<int, double> stages;
};

Timed phase1(const std::filesystem::path& pdf, const DetectionOptions& options, int workers,
             OcrCache& cache) {
  Timed timed;
  AnalysisSettings settings;
  settings.workers = workers;
  settings.cache = &cache;
  int current = 0;
  Clock::time_point stage_start = Clock::now();
  settings.on_stage = [&](AnalysisStage s) {
    if (current != 0) timed.stages[current] += seconds_since(stage_start);
    current = static_cast<int>(s);
    stage_start = Clock::now();
  };
  const Clock::time_point t0 = Clock::now();
  const AnalysisFindings<Finding> found =
      analyze_pdf(pdf, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, settings);
  timed.stages[current] += seconds_since(stage_start);
  timed.seconds = seconds_since(t0);
  timed.findings = found.size();
  timed.found = found;
  return timed;
}

// The stages that took at least 1% of the run, as "stage: seconds".
void print_stages(const char* what, const Timed& timed) {
  std::printf("  %s by stage:", what);
  for (const auto& [stage, seconds] : timed.stages) {
    if (seconds >= 0.01 * timed.seconds) std::printf(" %d: %.3f s", stage, seconds);
  }
  std::printf("\n");
}

Timed phase2(const std::filesystem::path& pdf, const DetectionOptions& options,
             const std::vector<Finding>& held, OcrCache& cache, int workers = 0) {
  PageScanServices services;
  services.workers = workers;
  const Clock::time_point t0 = Clock::now();
  const AnalysisFindings<Finding> found = analyze_pdf_ocr_augment(
      pdf, options, std::nullopt, held, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, services, cache);
  Timed timed;
  timed.seconds = seconds_since(t0);
  timed.findings = found.size();
  timed.found = found;
  return timed;
}

// The confirmed export of `findings` into `output`, the shared cache empty.
double timed_export(const std::filesystem::path& pdf, const std::vector<Finding>& findings,
                    const DetectionOptions& options, const std::filesystem::path& output) {
  shared_ocr_cache().clear();
  const Clock::time_point t0 = Clock::now();
  vezize_confirmed_findings(pdf, output, findings, options);
  return seconds_since(t0);
}

// The target resolution of `findings` on `workers`, the shared cache empty.
double resolution(const std::filesystem::path& pdf, const std::vector<Finding>& findings,
                  const DetectionOptions& options, int workers) {
  install_analysis_services();
  shared_ocr_cache().clear();
  const Clock::time_point t0 = Clock::now();
  resolve_targets(pdf, findings, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {},
                  workers);
  return seconds_since(t0);
}

// The automatic path on every worker, the shared cache empty.
Timed automatic(const std::filesystem::path& pdf, DetectionOptions options,
                const std::filesystem::path& output) {
  options.all_numbers = false;  // refused by the automatic path
  shared_ocr_cache().clear();
  const Clock::time_point t0 = Clock::now();
  const VezizeionSummary summary = vezize_pdf(pdf, output, options);
  Timed timed;
  timed.seconds = seconds_since(t0);
  timed.findings = summary.findings.size();
  return timed;
}

// The process's resident memory now, in MB (VmRSS).
double resident_megabytes() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  double kilobytes = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmRSS: %lf", &kilobytes) == 1) break;
  }
  std::fclose(status);
  return kilobytes / 1024.0;
}

double peak_megabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// One whole analysis of a mixed document, in a process that has read
// nothing before it.
int mixed_analysis(int copies) {
  using fixtures::Kind;
  using fixtures::TestPage;
  fixtures::TempDir dir;
  std::vector<TestPage> pages;
  for (int c = 0; c < copies; ++c) {
    pages.push_back({Kind::NATIVE, fixtures::kCertificate, true, false});
    pages.push_back({Kind::SCANNED, fixtures::kStatement, false, false});
    pages.push_back({Kind::NATIVE, fixtures::kLease, false, true});
    pages.push_back({Kind::SANDWICH, fixtures::kCertificate, false, false});
    pages.push_back({Kind::SCANNED, fixtures::kLease, false, true});
    pages.push_back({Kind::NATIVE, fixtures::kStatement, false, false});
  }
  const std::filesystem::path pdf = fixtures::mixed_document(dir / "mixed.pdf", pages);
  const DetectionOptions options = fixtures::main_window_options();
  install_analysis_services();
  shared_ocr_cache().clear();
  const double memory_before = peak_megabytes();
  const Clock::time_point t0 = Clock::now();
  const AnalysisFindings<Finding> held =
      analyze_pdf(pdf, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {});
  const double phase1_seconds = seconds_since(t0);
  const std::size_t phase1_engines = process_engine_loads();
  const Clock::time_point t1 = Clock::now();
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      pdf, options, std::nullopt, held, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  const double phase2_seconds = seconds_since(t1);
  const std::size_t phase2_engines = process_engine_loads();
  std::vector<Finding> confirmed = held;
  confirmed.insert(confirmed.end(), added.begin(), added.end());
  const Clock::time_point t2 = Clock::now();
  vezize_confirmed_findings(pdf, dir / "mixed-export.pdf", confirmed, options);
  const double export_seconds = seconds_since(t2);
  std::printf(
      "mixed document, %zu pages on %u processors: phase 1 %.2f s (%zu findings), phase 2 %.2f s "
      "(%zu findings), export %.2f s\n",
      pages.size(), std::max(1u, std::thread::hardware_concurrency()), phase1_seconds,
      held.size(), phase2_seconds, added.size(), export_seconds);
  std::printf(
      "  OCR engines loaded: %zu after phase 1, %zu after phase 2, %zu after the export; peak "
      "memory %.0f MB (%.0f MB before the analysis)\n",
      phase1_engines, phase2_engines, process_engine_loads(), peak_megabytes(), memory_before);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "mixed") {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    return mixed_analysis(argc > 2 ? std::max(1, std::atoi(argv[2])) : 2);
  }
  const int scanned_pages = argc > 1 ? std::max(0, std::atoi(argv[1])) : 20;
  const int native_pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const DetectionOptions options = fixtures::main_window_options();
  fixtures::TempDir dir;

  // Scanned document.
  if (scanned_pages > 0) {
    const fixtures::ScannedCorpus scan = fixtures::scanned_copy_pdf(
        fixtures::scanned_corpus_pdf(dir / "printed.pdf", scanned_pages), dir / "scanned.pdf");
    const int scan_workers = std::min(cores, scanned_pages);
    const double scan_page = median_page_ocr(scan.pdf, 5);
    const double scan_floor = scanned_pages * scan_page / scan_workers;
    // Whole pages per processor: the floor when no two processors share a page.
    // The first run loads the engines, as a program's first analysis does.
    OcrCache first_cache;
    const Timed first_run = phase1(scan.pdf, options, 0, first_cache);
    std::printf(
        "scanned phase 1, first run (engines loading): %.2f s; engines loaded %zu, peak memory "
        "%.0f MB\n",
        first_run.seconds, process_engine_loads(), peak_megabytes());
    Timed scan_run;
    double scan_parallel = 0;
    for (int i = 0; i < 3; ++i) {
      const double parallel = parallel_page_ocr(scan.pdf, scan_workers);
      OcrCache cache;
      const EngineRuns runs_before = process_engine_runs();
      Timed run = phase1(scan.pdf, options, 0, cache);
      const EngineRuns runs = process_engine_runs();
      if (i == 0) {
        std::printf("  engine runs of one phase 1: %zu page reads, %zu line reads, %zu "
                    "orientations\n",
                    runs.page_reads - runs_before.page_reads,
                    runs.line_reads - runs_before.line_reads,
                    runs.orientations - runs_before.orientations);
      }
      std::printf("  run %d: phase 1 %.2f s, every page read once on %d threads %.2f s\n", i + 1,
                  run.seconds, scan_workers, parallel);
      if (i == 0 || parallel < scan_parallel) scan_parallel = parallel;
      if (i == 0 || run.seconds < scan_run.seconds) scan_run = std::move(run);
    }
    std::printf(
        "scanned phase 1: %d pages, %d processors, %.2f s; floor (every page read once on %d "
        "threads) %.2f s, ratio %.2f (goal <= 1.2), %zu findings\n",
        scanned_pages, scan_workers, scan_run.seconds, scan_workers, scan_parallel,
        scan_run.seconds / scan_parallel, scan_run.findings);
    std::printf("  median page OCR %.2f s; pages x median / processors %.2f s, ratio %.2f\n",
                scan_page, scan_floor, scan_run.seconds / scan_floor);
    print_stages("scanned phase 1", scan_run);
    // On one worker, its words read afresh: the page job's own cost beside
    // the OCR of its page.
    OcrCache serial_scan_cache;
    const Timed scan_serial = phase1(scan.pdf, options, 1, serial_scan_cache);
    std::printf("  on one worker: %.2f s (%.2f s a page), speed-up on %d processors %.2f\n",
                scan_serial.seconds, scan_serial.seconds / scanned_pages, scan_workers,
                scan_serial.seconds / scan_run.seconds);
    // The automatic path and the export, like phase 1, the fastest of three,
    // alternated.
    double scan_export = 0;
    Timed scan_auto;
    for (int i = 0; i < 3; ++i) {
      const double exported =
          timed_export(scan.pdf, scan_run.found, options, dir / "scan-export.pdf");
      Timed automatic_run = automatic(scan.pdf, options, dir / "scan-auto.pdf");
      std::printf("  run %d: automatic path %.2f s, export %.2f s\n", i + 1,
                  automatic_run.seconds, exported);
      if (i == 0 || exported < scan_export) scan_export = exported;
      if (i == 0 || automatic_run.seconds < scan_auto.seconds) scan_auto = automatic_run;
    }
    std::printf(
        "scanned automatic path: %.2f s; phase 1 + export %.2f + %.2f s, ratio %.2f "
        "(goal <= 1.3)\n",
        scan_auto.seconds, scan_run.seconds, scan_export,
        scan_auto.seconds / (scan_run.seconds + scan_export));
    // Every page is scanned again when its findings come without boxes.
    std::vector<Finding> boxless = scan_run.found;
    for (Finding& f : boxless) {
      f.bbox.reset();
      f.bbox_parts.clear();
    }
    const double rescan_one = resolution(scan.pdf, boxless, options, 1);
    const double rescan_all = resolution(scan.pdf, boxless, options, 0);
    std::printf(
        "export re-scan, %zu findings without boxes: 1 worker %.2f s, on %d processors %.2f s, "
        "speed-up %.2f; floor %.2f s, ratio %.2f\n",
        boxless.size(), rescan_one, scan_workers, rescan_all, rescan_one / rescan_all, scan_floor,
        rescan_all / scan_floor);
  }

  // Native document.
  const std::filesystem::path native =
      fixtures::scanned_corpus_pdf(dir / "native.pdf", native_pages).pdf;
  const int native_workers = std::min(cores, native_pages);
  OcrCache native_cache;
  const double before_native = resident_megabytes();
  phase1(native, options, 1, native_cache);  // the text-layer read is cached from here on
  std::printf("memory before native phase 1 %.0f MB, after %.0f MB\n", before_native,
              resident_megabytes());
  // The fastest of eleven runs each, one worker and every worker alternated
  // so that both meet the same spells of the machine's noise: the pages'
  // work is small beside it, and a run on every worker needs every processor
  // free at once.
  Timed one = phase1(native, options, 1, native_cache);
  Timed all = phase1(native, options, 0, native_cache);
  for (int i = 0; i < 10; ++i) {
    for (const int workers : {1, 0}) {
      Timed again = phase1(native, options, workers, native_cache);
      Timed& best = workers == 1 ? one : all;
      if (again.seconds < best.seconds) best = std::move(again);
    }
  }
  std::printf(
      "native phase 1: %d pages, 1 worker %.2f s, on %d processors %.2f s, speed-up %.2f "
      "(goal >= %.1f), %zu findings; memory now %.0f MB\n",
      native_pages, one.seconds, native_workers, all.seconds, one.seconds / all.seconds,
      native_workers / 3.0, all.findings, resident_megabytes());
  print_stages("1 worker", one);
  print_stages("all workers", all);

  AnalysisSettings settings;
  settings.cache = &native_cache;
  const AnalysisFindings<Finding> held =
      analyze_pdf(native, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, settings);
  // Phase 2 with its words read afresh three times, each beside a median
  // single-page OCR of its own, and the fastest of each: a median taken once
  // meets one spell of the machine's noise, and phase 2 another.
  double native_page = 0;
  Timed cold;
  for (int i = 0; i < 3; ++i) {
    const double page = median_page_ocr(native, 5);
    OcrCache fresh;
    Timed run = phase2(native, options, held, i == 0 ? native_cache : fresh);
    std::printf("  run %d: phase 2 %.2f s, median page OCR %.2f s\n", i + 1, run.seconds, page);
    if (i == 0 || page < native_page) native_page = page;
    if (i == 0 || run.seconds < cold.seconds) cold = std::move(run);
  }
  const double native_floor = native_pages * native_page / native_workers;
  const Timed warm = phase2(native, options, held, native_cache);
  std::printf(
      "native phase 2: %.2f s; median page OCR %.2f s, floor %.2f s, ratio %.2f "
      "(goal <= 1.3); warm cache %.2f s (%.1f%% of cold), %zu findings\n",
      cold.seconds, native_page, native_floor, cold.seconds / native_floor, warm.seconds,
      100.0 * warm.seconds / cold.seconds, cold.findings);
  // Phase 2 on one worker, its words read afresh: the speed-up of the pool
  // over the whole page job (detectors and cell reads included), which the
  // floor leaves out.
  OcrCache serial_cache;
  const Timed serial = phase2(native, options, held, serial_cache, 1);
  std::printf("native phase 2 on one worker: %.2f s, speed-up on %d processors %.2f\n",
              serial.seconds, native_workers, serial.seconds / cold.seconds);
  const double peak_before_floor = peak_megabytes();
  const std::size_t engines_before_floor = process_engine_loads();
  const double native_parallel = parallel_page_ocr(native, native_workers);
  std::printf("  every page read once on %d threads: %.2f s; phase 2 against it %.2f\n",
              native_workers, native_parallel, cold.seconds / native_parallel);
  std::vector<Finding> confirmed = held;
  confirmed.insert(confirmed.end(), cold.found.begin(), cold.found.end());
  const double native_export =
      timed_export(native, confirmed, options, dir / "native-export.pdf");
  const Timed native_auto = automatic(native, options, dir / "native-auto.pdf");
  std::printf(
      "native automatic path: %.2f s; phase 2 + export %.2f + %.2f s, ratio %.2f "
      "(goal <= 1.3)\n",
      native_auto.seconds, cold.seconds, native_export,
      native_auto.seconds / (cold.seconds + native_export));
  std::printf(
      "OCR engines loaded: %zu (%zu before the native floor); peak memory: %.0f MB (%.0f MB "
      "before the native floor)\n",
      process_engine_loads(), engines_before_floor, peak_megabytes(), peak_before_floor);
  return 0;
}
