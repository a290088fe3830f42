// Page rebuild benchmark: pages per second of vezize_native_pdf on a
// generated Greek document at 200 DPI, against the floor measured in the same
// run (render only, JPEG encoding only), and the peak memory of rebuilds of
// 10 and 100 pages, each measured in a child process of its own.
//
//   rebuild_benchmark [pages]     (default 50)
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/pdf_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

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

// Peak resident memory in MB of a child process that rebuilds `pages` pages.
long peak_memory_mb(const std::filesystem::path& folder, int pages) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const auto input = make_document(folder / ("mem-" + std::to_string(pages) + ".pdf"), pages);
    quorvel::vezize_native_pdf(input, folder / ("mem-out-" + std::to_string(pages) + ".pdf"), {});
    std::_Exit(0);
  }
  int status = 0;
  rusage usage{};
  if (wait4(child, &status, 0, &usage) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  return usage.ru_maxrss / 1024;
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::atoi(argv[1]) : 50;
  if (pages < 1) {
    std::fprintf(stderr, "usage: rebuild_benchmark [pages]\n");
    return 2;
  }
  quorvel::fixtures::TempDir dir;
  const auto input = make_document(dir / "input.pdf", pages);

  const auto rebuild_start = Clock::now();
  quorvel::vezize_native_pdf(input, dir / "output.pdf", {});
  const double rebuild = seconds_since(rebuild_start);

  const quorvel::pdf::Document doc = quorvel::pdf::Document::open(input);
  double render = 0;
  double encode = 0;
  for (int i = 0; i < doc.page_count(); ++i) {
    const auto a = Clock::now();
    const quorvel::Image image = doc.load_page(i).render(quorvel::DEFAULT_VEZIZE_DPI);
    render += seconds_since(a);
    const auto b = Clock::now();
    const std::string jpeg = quorvel::encode_page_image(image);
    encode += seconds_since(b);
  }
  const double floor = render + encode;
  std::printf("pages: %d at %d DPI\n", pages, quorvel::DEFAULT_VEZIZE_DPI);
  std::printf("rebuild: %.1f pages/s\n", pages / rebuild);
  std::printf("floor: %.1f pages/s (render %.1f ms/page, JPEG %.1f ms/page)\n", pages / floor,
              1000 * render / pages, 1000 * encode / pages);
  std::printf("rebuild / floor time: %.2f\n", rebuild / floor);
  std::printf("peak memory: %ld MB for 10 pages, %ld MB for 100 pages\n",
              peak_memory_mb(dir.path(), 10), peak_memory_mb(dir.path(), 100));
  return 0;
}
