// Page rebuild benchmark: pages per second of vezize_native_pdf at 200 DPI on
// a generated Greek document of distinct pages, with one worker and with the
// full pool, against the floor measured in the same run (render and JPEG of
// every page, one after another on one core) and that floor divided by the
// worker count, and as a control on a shared machine the same work on
// independent threads; then the peak memory of rebuilds of 10, 100 and 400
// pages, each in a fresh process of its own.
//
//   rebuild_benchmark [pages]     (default 100)
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/pdf_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kRebuildOnce = "--rebuild-once";

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// An A4 document of `pages` pages, each with forty lines of Greek text that
// differ from page to page (so no page image is shared).
std::filesystem::path make_document(const std::filesystem::path& path, int pages) {
  quorvel::fixtures::FixtureDoc fx;
  for (int i = 0; i < pages; ++i) {
    quorvel::fixtures::PageSpec page;
    page.media_box = {0, 0, 595.276, 841.89};
    for (int line = 0; line < 40; ++line) {
      page.content += fx.text(60, 780 - 18 * line, 11,
                              "Ο υπάλληλος Γεώργιος Παπαδόπουλος ΑΦΜ 123456789 σελίδα " +
                                  std::to_string(i) + " γραμμή " + std::to_string(line));
    }
    fx.add_page(page);
  }
  fx.save(path);
  return path;
}

// Seconds of one rebuild of `input` with at most `workers` workers.
double timed_rebuild(const std::filesystem::path& input, const std::filesystem::path& output,
                     int workers) {
  const quorvel::RebuildWorkerLimit limit(workers);
  const auto start = Clock::now();
  quorvel::vezize_native_pdf(input, output, {});
  return seconds_since(start);
}

// The high-water mark of this process's resident memory in kB (VmHWM: of
// its own address space only, not of the one it had before exec), or -1.
long peak_resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Peak resident memory in MB of a fresh process (this program started again)
// that rebuilds `input` with at most `workers` workers; -1 when it failed.
long peak_memory_mb(const std::filesystem::path& input, const std::filesystem::path& output,
                    int workers) {
  const std::string in = input.string();
  const std::string out = output.string();
  const std::string count = std::to_string(workers);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return -1;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::dup2(pipe_fds[1], STDOUT_FILENO);
    ::close(pipe_fds[0]);
    ::close(pipe_fds[1]);
    const char* args[] = {"rebuild_benchmark", kRebuildOnce,  in.c_str(),
                          out.c_str(),         count.c_str(), nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(args));
    std::_Exit(127);
  }
  ::close(pipe_fds[1]);
  std::string answer;
  char buf[64];
  for (ssize_t n; (n = ::read(pipe_fds[0], buf, sizeof buf)) > 0;) answer.append(buf, n);
  ::close(pipe_fds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return std::atol(answer.c_str()) / 1024;
}

// Seconds for `threads` threads, each with its own document and nothing
// shared, to render and encode every page: what the machine gives at this
// moment, without the pool and the writer.
double independent_threads(const std::filesystem::path& input, int threads) {
  std::atomic<int> next{0};
  const auto start = Clock::now();
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      const quorvel::pdf::Document doc = quorvel::pdf::Document::open(input);
      quorvel::Image image;
      for (int p = next++; p < doc.page_count(); p = next++) {
        doc.load_page(p).render_into(quorvel::DEFAULT_VEZIZE_DPI, image);
        quorvel::encode_page_image(image);
      }
    });
  }
  for (std::thread& t : pool) t.join();
  return seconds_since(start);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == kRebuildOnce) {
    timed_rebuild(argv[2], argv[3], std::atoi(argv[4]));
    std::printf("%ld\n", peak_resident_kb());
    return 0;
  }
  const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
  if (pages < 1) {
    std::fprintf(stderr, "usage: rebuild_benchmark [pages]\n");
    return 2;
  }
  quorvel::fixtures::TempDir dir;
  const auto input = make_document(dir / "input.pdf", pages);
  const int workers = quorvel::rebuild_worker_count(pages);
  const int dpi = quorvel::DEFAULT_VEZIZE_DPI;

  const double serial = timed_rebuild(input, dir / "serial.pdf", 1);
  const double parallel = timed_rebuild(input, dir / "parallel.pdf", workers);
  const bool same = quorvel::fixtures::read_file(dir / "serial.pdf") ==
                    quorvel::fixtures::read_file(dir / "parallel.pdf");

  const quorvel::pdf::Document doc = quorvel::pdf::Document::open(input);
  double render = 0;
  double encode = 0;
  for (int i = 0; i < doc.page_count(); ++i) {
    const auto a = Clock::now();
    const quorvel::Image image = doc.load_page(i).render(dpi);
    render += seconds_since(a);
    const auto b = Clock::now();
    const std::string jpeg = quorvel::encode_page_image(image);
    encode += seconds_since(b);
  }
  const double floor = render + encode;
  std::printf("pages: %d distinct A4 pages at %d DPI, %d cores, %d workers\n", pages, dpi,
              static_cast<int>(std::thread::hardware_concurrency()), workers);
  std::printf(
      "floor (render + JPEG, one core): %.1f pages/s (render %.1f ms/page, JPEG %.1f "
      "ms/page)\n",
      pages / floor, 1000 * render / pages, 1000 * encode / pages);
  std::printf("floor / workers: %.1f pages/s\n", pages / (floor / workers));
  std::printf("serial rebuild (1 worker): %.1f pages/s, %.2f x the floor's time\n", pages / serial,
              serial / floor);
  std::printf(
      "parallel rebuild (%d workers): %.1f pages/s, %.2f x floor / workers (target 1.3), "
      "%.2f x faster than serial\n",
      workers, pages / parallel, parallel / (floor / workers), serial / parallel);
  std::printf("same bytes serial and parallel: %s\n", same ? "yes" : "NO");
  const double control = independent_threads(input, workers);
  std::printf(
      "control, %d independent threads rendering and encoding (no pool, no writer): "
      "%.1f pages/s; the pool takes %.2f x their time\n",
      workers, pages / control, parallel / control);

  // Memory at one worker count for every size (that of the smallest, so the
  // page count alone changes), and at one worker.
  const int sizes[] = {10, 100, 400};
  const int memory_workers = quorvel::rebuild_worker_count(sizes[0]);
  std::vector<std::filesystem::path> inputs;
  for (int n : sizes) {
    inputs.push_back(make_document(dir / ("mem-" + std::to_string(n) + ".pdf"), n));
  }
  for (int w : {memory_workers, 1}) {
    std::vector<long> peaks;
    for (const auto& in : inputs) peaks.push_back(peak_memory_mb(in, dir / "mem-out.pdf", w));
    std::printf(
        "peak memory, %d worker%s: %ld MB for 10 pages, %ld MB for 100, %ld MB for 400 "
        "(400 / 10: %.2f, target 1.25)\n",
        w, w == 1 ? "" : "s", peaks[0], peaks[1], peaks[2],
        static_cast<double>(peaks[2]) / static_cast<double>(peaks[0]));
  }
  return same ? 0 : 1;
}
