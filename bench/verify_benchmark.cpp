// Paint verification benchmark: inspect_boxes over a generated output of
// 100 pages with painted boxes on every page, against the floor measured in
// the same run (the same pages opened, rendered at 200 DPI and made grey,
// one after another on one thread); the peak memory of each in a fresh
// process of its own; and the share of a quick export (the confirmed export
// and its verification) that the verification takes.
//
//   verify_benchmark [pages]     (default 100)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "export/pixel_verification.h"
#include "export/vezizeor.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvel::Box;
using quorvel::Finding;
using quorvel::VerificationOutcome;

constexpr const char* kChild = "--child";
constexpr int kRuns = 4;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The texts marked on every page: a name, a tax number, a phone and an
// e-mail on four lines, among lines of context.
const char* const kMarked[] = {"Γεώργιος Παπαδόπουλος", "094014201", "2101234567",
                               "user@example.gr"};

// An A4 document whose pages differ (so no page image is shared), each with
// the marked texts and thirty lines of context.
std::filesystem::path make_document(const std::filesystem::path& path, int pages) {
  quorvel::fixtures::FixtureDoc fx;
  for (int i = 0; i < pages; ++i) {
    quorvel::fixtures::PageSpec page;
    page.media_box = {0, 0, 595.276, 841.89};
    for (int k = 0; k < 4; ++k) {
      page.content += fx.text(60, 780 - 22 * k, 11, "Στοιχείο " + std::to_string(k) + ":");
      page.content += fx.text(200, 780 - 22 * k, 11, kMarked[k]);
    }
    for (int line = 0; line < 30; ++line) {
      page.content += fx.text(60, 660 - 18 * line, 11,
                              "Κείμενο της σελίδας " + std::to_string(i) + " γραμμή " +
                                  std::to_string(line) + " χωρίς στοιχεία προς απόκρυψη");
    }
    fx.add_page(page);
  }
  fx.save(path);
  return path;
}

// Every marked text of every page, located on its glyphs.
std::vector<Finding> marked_findings(const std::filesystem::path& pdf, int pages) {
  const std::string version = quorvel::document_version(pdf);
  const quorvel::FindingType types[] = {quorvel::FindingType::NAME, quorvel::FindingType::AFM,
                                        quorvel::FindingType::PHONE, quorvel::FindingType::EMAIL};
  std::vector<Finding> findings;
  for (int p = 0; p < pages; ++p) {
    for (int k = 0; k < 4; ++k) {
      findings.push_back(quorvel::fixtures::located_finding(pdf, p, types[k], kMarked[k], version));
    }
  }
  return findings;
}

// What the floor does: every page with boxes opened, rendered at 200 DPI and
// made grey, one page image at a time.
void floor_pass(const std::filesystem::path& output) {
  const quorvel::pdf::Document doc = quorvel::pdf::Document::open(output);
  for (int p = 0; p < doc.page_count(); ++p) {
    quorvel::Image grey;
    {
      const quorvel::pdf::Page page = doc.load_page(p);
      grey = quorvel::render_page_to_image(page, quorvel::DEFAULT_DPI).to_grey();
    }
    if (grey.empty()) std::abort();
  }
}

// The outcomes as one line per submitted box, "page x0 y0 x1 y1", for a
// child process; read back as manual targets painted with those boxes.
void write_boxes(const std::filesystem::path& path,
                 const std::vector<VerificationOutcome>& outcomes) {
  std::ofstream out(path);
  out.precision(17);
  for (const VerificationOutcome& o : outcomes) {
    const int page = std::get<Finding>(o.finding).page_number;
    for (const Box& b : o.submitted_boxes) {
      out << page << ' ' << b.x0 << ' ' << b.y0 << ' ' << b.x1 << ' ' << b.y1 << '\n';
    }
  }
}

std::vector<VerificationOutcome> read_boxes(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<VerificationOutcome> outcomes;
  int page = 0;
  Box b;
  while (in >> page >> b.x0 >> b.y0 >> b.x1 >> b.y1) {
    outcomes.push_back({quorvel::ManualPaintTarget(page, {b}), {b}, {b}});
  }
  return outcomes;
}

long peak_resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return -1;
}

// Peak resident memory in kB of this program started again to run one pass
// ("verify" or "floor") over `output`; -1 when the child failed.
long child_peak_kb(const std::string& pass, const std::filesystem::path& output,
                   const std::filesystem::path& boxes) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const std::string out = output.string();
  const std::string box_file = boxes.string();
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    ::close(fds[1]);
    const char* args[] = {"verify_benchmark", kChild,          pass.c_str(),
                          out.c_str(),        box_file.c_str(), nullptr};
    ::execv("/proc/self/exe", const_cast<char* const*>(args));
    std::_Exit(127);
  }
  ::close(fds[1]);
  std::string answer;
  char buf[64];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) answer.append(buf, n);
  ::close(fds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::atol(answer.c_str());
}

int run_child(const std::string& pass, const std::filesystem::path& output,
              const std::filesystem::path& boxes) {
  // The outcomes are read in both passes, so they weigh alike.
  const std::vector<VerificationOutcome> outcomes = read_boxes(boxes);
  if (pass == "verify") {
    const quorvel::PixelCoverage report = quorvel::inspect_boxes(output, outcomes);
    if (report.rendered_boxes_failed != 0) return 1;
  } else {
    floor_pass(output);
  }
  std::printf("%ld\n", peak_resident_kb());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == kChild) return run_child(argv[2], argv[3], argv[4]);
  const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
  if (pages < 1) {
    std::fprintf(stderr, "usage: verify_benchmark [pages]\n");
    return 2;
  }
  quorvel::fixtures::TempDir dir;
  const auto input = make_document(dir / "input.pdf", pages);
  const std::vector<Finding> selected = marked_findings(input, pages);
  const auto output = dir / "output.pdf";

  const auto export_start = Clock::now();
  const quorvel::VezizeionSummary summary = quorvel::vezize_confirmed_findings(
      input, output, selected, quorvel::fixtures::main_window_options());
  const double export_seconds = seconds_since(export_start);
  if (!summary.unresolved().empty()) {
    std::fprintf(stderr, "the export left %zu targets unpainted\n", summary.unresolved().size());
    return 1;
  }
  const std::vector<VerificationOutcome> outcomes =
      quorvel::verification_outcomes(summary.outcomes);
  const std::vector<quorvel::VerificationTarget> expected(selected.begin(), selected.end());

  // Alternate the two passes, each first in turn, and keep the best run of
  // each, so that a busy moment of the machine falls on neither alone.
  double verify = 1e30;
  double floor = 1e30;
  quorvel::PixelCoverage report;
  const auto time_verify = [&] {
    const auto start = Clock::now();
    report = quorvel::inspect_boxes(output, outcomes, quorvel::DEFAULT_DPI, expected);
    verify = std::min(verify, seconds_since(start));
  };
  const auto time_floor = [&] {
    const auto start = Clock::now();
    floor_pass(output);
    floor = std::min(floor, seconds_since(start));
  };
  for (int run = 0; run < kRuns; ++run) {
    if (run % 2 == 0) {
      time_verify();
      time_floor();
    } else {
      time_floor();
      time_verify();
    }
  }
  const bool sound = report.rendered_boxes_failed == 0 && report.missing_expected_parts == 0 &&
                     report.rendered_boxes_covered == report.submitted_boxes;

  const auto boxes = dir / "boxes.txt";
  write_boxes(boxes, outcomes);
  const long verify_kb = child_peak_kb("verify", output, boxes);
  const long floor_kb = child_peak_kb("floor", output, boxes);
  // One page image: the RGB render of an A4 page at 200 DPI.
  const quorvel::pdf::Document doc = quorvel::pdf::Document::open(output);
  const quorvel::pdf::Page first = doc.load_page(0);
  const long page_kb =
      static_cast<long>(std::ceil(first.width() * quorvel::DEFAULT_DPI / 72) *
                        std::ceil(first.height() * quorvel::DEFAULT_DPI / 72) * 3 / 1024);

  std::printf("pages: %d A4 pages, %lld boxes (%lld per page), %d cores\n", pages,
              static_cast<long long>(report.submitted_boxes),
              static_cast<long long>(report.submitted_boxes / pages),
              static_cast<int>(std::thread::hardware_concurrency()));
  std::printf("report: %lld covered, %lld failed, %lld of %lld parts missing: %s\n",
              static_cast<long long>(report.rendered_boxes_covered),
              static_cast<long long>(report.rendered_boxes_failed),
              static_cast<long long>(report.missing_expected_parts),
              static_cast<long long>(report.expected_parts), sound ? "sound" : "NOT SOUND");
  std::printf("floor (open, render at 200 DPI, grey, one thread): %.3f s, %.1f ms/page\n", floor,
              1000 * floor / pages);
  std::printf("inspect_boxes: %.3f s, %.1f ms/page, %.3f x the floor (target 1.15)\n", verify,
              1000 * verify / pages, verify / floor);
  std::printf("peak memory: inspect_boxes %ld kB, floor %ld kB, difference %ld kB; one page "
              "image %ld kB (target: difference within one page image)\n",
              verify_kb, floor_kb, verify_kb - floor_kb, page_kb);
  std::printf("quick export: confirmed export %.3f s + verification %.3f s; the verification "
              "takes %.1f %% of it\n",
              export_seconds, verify, 100 * verify / (export_seconds + verify));
  return sound && verify_kb > 0 && floor_kb > 0 ? 0 : 1;
}
