// How long a cancel takes to stop a page that is slow inside the engine: a
// page of three million tiny paths is rendered (and, separately, a page of
// text is recognised) on a worker thread, the cancel token is set after a
// delay, and the time from the set to the worker's AnalysisCancelled is
// printed against the uncancelled run's time.
//
//   cancel_benchmark [repeats]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/analysis_control.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/cancel_fixtures.h"
#include "support/ocr_fixtures.h"
#include "support/pdf_fixtures.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

Image text_page(const std::filesystem::path& path) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  for (int line = 0; line < 40; ++line) {
    page.content += doc.text(40, 770 - line * 18, 11,
                             "Γραμμή " + std::to_string(line) + " με λέξεις του κειμένου 12345");
  }
  doc.add_page(page);
  doc.save(path);
  return pdf::Document::open(path).load_page(0).render(300);
}

// Seconds from setting the token, `delay` after the start, to the work's
// AnalysisCancelled on its worker; negative when the work finished first.
double stop_latency(const std::function<void()>& work, double delay) {
  CancelEvent cancel;
  Clock::time_point set_at;
  Clock::time_point stopped_at;
  bool cancelled = false;
  std::thread worker([&] {
    try {
      analysis_scope(&cancel, work);
    } catch (const AnalysisCancelled&) {
      cancelled = true;
    }
    stopped_at = Clock::now();
  });
  std::this_thread::sleep_for(std::chrono::duration<double>(delay));
  set_at = Clock::now();
  cancel.set();
  worker.join();
  if (!cancelled) return -1;
  return std::chrono::duration<double>(stopped_at - set_at).count();
}

void report(const char* name, const std::function<void()>& work, int repeats) {
  const Clock::time_point t0 = Clock::now();
  work();
  const double full = seconds_since(t0);
  std::vector<double> latencies;
  for (int r = 0; r < repeats; ++r) latencies.push_back(stop_latency(work, full / 3));
  std::sort(latencies.begin(), latencies.end());
  std::printf(
      "%s: uncancelled %.3f s; cancel set at a third: stop after median %.3f s, worst %.3f s "
      "(%.1f%% of the run)\n",
      name, full, latencies[latencies.size() / 2], latencies.back(),
      100.0 * latencies.back() / full);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  fixtures::TempDir dir;
  const std::filesystem::path slow = fixtures::slow_paths_pdf(dir / "slow.pdf", 300);
  report(
      "render of 3 000 000 paths", [&] { pdf::Document::open(slow).load_page(0).render(72); },
      repeats);
  const Image page = text_page(dir / "text.pdf");
  report(
      "recognition of a 40-line page at 300 dpi",
      [&] {
        tesseract_tsv(fixtures::pixel_view(page), DEFAULT_OCR_LANG, PageSegMode::SingleBlock);
      },
      repeats);
  return 0;
}
