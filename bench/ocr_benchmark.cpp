// OCR throughput: an 8-page Greek document read page by page on one thread,
// then page-parallel on min(cores, pages) threads, each with its own engine.
// Prints the per-page time, the speed-up, whether both runs gave the same
// words, and how many threads OpenMP started with and without the per-thread
// limit.
//
// Then the page read (read_page_rows) against its floor, the plain block read
// ("--psm 6") of the same image, measured in this run with the two sides
// interleaved (medians of `repeats`, 3 unless told): on the document's pages, which hold no ruled
// table, and on the scans of the corpus's ruled payments table at 300 and
// 200 DPI, where the table is read apart. The goal is at most 1.3 x.
//
//   ocr_benchmark [pages] [repeats]
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <tesseract/baseapi.h>

#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_fixtures.h"
#include "support/pdf_fixtures.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

std::filesystem::path greek_document(const std::filesystem::path& path, int pages) {
  fixtures::FixtureDoc doc;
  for (int p = 0; p < pages; ++p) {
    fixtures::PageSpec page;
    page.media_box = {0, 0, 595, 842};
    const std::string n = std::to_string(p + 1);
    std::string content = doc.text(72, 780, 16, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΣΕΛΙΔΑ " + n);
    double y = 750;
    for (int row = 0; row < 28; ++row, y -= 22) {
      const std::string r = std::to_string(row + 1);
      switch (row % 4) {
        case 0:
          content += doc.text(72, y, 11, r + ". Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος του Νικολάου");
          break;
        case 1:
          content +=
              doc.text(72, y, 11, "ΑΦΜ: 0" + n + "456789" + r + " ΔΟΥ: Αθηνών, ΑΜΚΑ 010180" + r);
          break;
        case 2:
          content += doc.text(72, y, 11,
                              "Διεύθυνση: Οδός Ερμού " + r + ", 10563 Αθήνα, Τηλ. 210 123456" + n);
          break;
        default:
          content += doc.text(72, y, 11,
                              "IBAN: GR16 0110 1250 0000 0001 2300 695 ποσό 1.234,5" + r + " €");
          break;
      }
    }
    page.content = content;
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

std::vector<OcrWord> read_page(const Image& image) {
  return words_from_table(read_page_rows(image, DEFAULT_OCR_LANG));
}

std::vector<OcrWord> read_block(const Image& image) {
  return words_from_table(ocr_table(image, DEFAULT_OCR_LANG, PageSegMode::SingleBlock));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median times of the page read and of its floor over `images`, one
// page after the other, the two sides in turn.
std::pair<double, double> read_against_floor(const std::vector<Image>& images, int repeats) {
  std::vector<double> page;
  std::vector<double> floor;
  for (int r = 0; r < repeats; ++r) {
    auto t0 = Clock::now();
    for (const Image& image : images) read_block(image);
    floor.push_back(seconds_since(t0));
    t0 = Clock::now();
    for (const Image& image : images) read_page(image);
    page.push_back(seconds_since(t0));
  }
  return {median(page), median(floor)};
}

// Page 0 of the corpus's ruled table in `variant`, rendered for the OCR.
Image ruled_scan(const std::filesystem::path& dir, fixtures::CorpusVariant variant) {
  const std::filesystem::path pdf = dir / "ruled.pdf";
  fixtures::write_file(
      pdf,
      fixtures::corpus_pdf(fixtures::corpus_document(fixtures::CorpusKind::ruled_table), variant));
  return render_page_to_image(pdf::Document::open(pdf).load_page(0));
}

// Runs `work(page)` over every page on `threads` threads; each thread first
// calls `warm` (engine creation) and all start together after it.
template <class Warm, class Work>
double run_parallel(int threads, int pages, Warm warm, Work work) {
  std::atomic<int> next{0};
  std::barrier start(threads + 1);
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back([&] {
      warm();
      start.arrive_and_wait();
      for (int p = next++; p < pages; p = next++) work(p);
    });
  }
  start.arrive_and_wait();
  const auto t0 = Clock::now();
  for (auto& t : pool) t.join();
  return seconds_since(t0);
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int threads = std::min(cores, pages);

  fixtures::TempDir dir;
  const auto doc = pdf::Document::open(greek_document(dir / "bench.pdf", pages));
  std::vector<Image> images;
  for (int p = 0; p < pages; ++p) images.push_back(render_page_to_image(doc.load_page(p)));
  std::printf("pages %d, cores %d, threads %d, page %dx%d pixels\n", pages, cores, threads,
              images[0].width(), images[0].height());

  // Serial, with the engine of this thread created beforehand.
  read_page(Image(64, 64, Image::Format::Rgb, 255));
  std::vector<std::vector<OcrWord>> serial(static_cast<std::size_t>(pages));
  auto t0 = Clock::now();
  for (int p = 0; p < pages; ++p) serial[static_cast<std::size_t>(p)] = read_page(images[p]);
  const double serial_s = seconds_since(t0);

  std::vector<std::vector<OcrWord>> parallel(static_cast<std::size_t>(pages));
  const double parallel_s = run_parallel(
      threads, pages, [] { read_page(Image(64, 64, Image::Format::Rgb, 255)); },
      [&](int p) { parallel[static_cast<std::size_t>(p)] = read_page(images[p]); });

  std::size_t words = 0;
  for (const auto& w : serial) words += w.size();
  std::printf("serial:   %.2f s, %.3f s per page, %zu words\n", serial_s, serial_s / pages, words);
  std::printf("parallel: %.2f s, %.3f s per page of wall time\n", parallel_s, parallel_s / pages);
  std::printf("speed-up: %.2fx (target %.1fx = 0.7 x %d)\n", serial_s / parallel_s, 0.7 * threads,
              threads);
  std::printf("same words serial and parallel: %s\n", serial == parallel ? "yes" : "NO");

  // OpenMP: threads alive while one engine thread has read a page, with the
  // per-thread limit (the production path) and without it (a raw engine).
  const auto threads_left_by = [&](bool limited) {
    int before = 0;
    int after = 0;
    std::thread t([&] {
      before = fixtures::thread_count();
      if (limited) {
        read_page(images[0]);
      } else {
        tesseract::TessBaseAPI api;
        if (api.Init(nullptr, "ell+eng") != 0) return;
        api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        api.SetImage(images[0].data(), images[0].width(), images[0].height(), 3,
                     static_cast<int>(images[0].stride()));
        std::unique_ptr<char[]> tsv(api.GetTSVText(0));
      }
      after = fixtures::thread_count();
    });
    t.join();
    return after - before;
  };
  std::printf("OpenMP threads started by one engine: %d with the limit, %d without\n",
              threads_left_by(true), threads_left_by(false));

  // Without the limit, engines side by side oversubscribe the cores.
  const double unlimited_s = run_parallel(
      threads, pages, [] {},
      [&](int p) {
        tesseract::TessBaseAPI api;
        if (api.Init(nullptr, "ell+eng") != 0) return;
        api.SetPageSegMode(tesseract::PSM_SINGLE_BLOCK);
        api.SetImage(images[p].data(), images[p].width(), images[p].height(), 3,
                     static_cast<int>(images[p].stride()));
        std::unique_ptr<char[]> tsv(api.GetTSVText(0));
      });
  std::printf("parallel without the limit (engine set-up included): %.2f s\n", unlimited_s);

  const auto print_ratio = [](const char* what, std::size_t pages,
                              std::pair<double, double> times) {
    const auto [page_s, floor_s] = times;
    std::printf("%-34s page read %.3f s, block read %.3f s per page: %.2fx (goal <= 1.3x)\n", what,
                page_s / static_cast<double>(pages), floor_s / static_cast<double>(pages),
                page_s / floor_s);
  };
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  print_ratio("document pages (no ruled table):", images.size(),
              read_against_floor(images, repeats));
  for (const auto variant :
       {fixtures::CorpusVariant::scanned, fixtures::CorpusVariant::scanned_200dpi}) {
    const std::vector<Image> ruled = {ruled_scan(dir.path(), variant)};
    const std::string what = "ruled table, " + std::string(fixtures::to_string(variant)) + " (" +
                             std::to_string(find_ruled_tables(ruled[0]).size()) + " table):";
    print_ratio(what.c_str(), 1, read_against_floor(ruled, repeats));
    std::vector<std::vector<OcrWord>> apart(2);
    run_parallel(
        2, 2, [] {}, [&](int p) { apart[static_cast<std::size_t>(p)] = read_page(ruled[0]); });
    const bool same = apart[0] == read_page(ruled[0]) && apart[1] == apart[0];
    std::printf("    same words on this thread and on two others: %s\n", same ? "yes" : "NO");
  }
  return serial == parallel ? 0 : 1;
}
