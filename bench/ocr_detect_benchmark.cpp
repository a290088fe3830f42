// OCR page detection against the OCR of the same pages: find_ocr_findings
// with every switch on over the words of generated Greek declaration and
// certificate pages as a scanner returns them. Prints milliseconds per page for both and the
// detection as a share of the pages' OCR time measured in the same run.
//
//   ocr_detect_benchmark [pages] [rounds]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "lexicons/lexicons.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 8;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  fixtures::TempDir dir;
  const fixtures::ScannedCorpus corpus = fixtures::scanned_copy_pdf(
      fixtures::scanned_corpus_pdf(dir / "native.pdf", pages), dir / "scanned.pdf");
  const auto doc = pdf::Document::open(corpus.pdf);

  // OCR of the pages, the yardstick.
  std::vector<OcrEvidence> words;
  auto t0 = Clock::now();
  for (int p = 0; p < pages; ++p)
    words.push_back(ocr_words(render_page_to_image(doc.load_page(p))));
  const double ocr_ms = ms_since(t0) / pages;

  DetectionOptions every;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) every.*field = true;
  // One call first, so that the patterns and lexicons are built outside the
  // measured rounds.
  std::size_t found = find_ocr_findings(words.front(), every).size();
  t0 = Clock::now();
  for (int r = 0; r < rounds; ++r) {
    for (int p = 0; p < pages; ++p) found += find_ocr_findings(words[p], every, nullptr, p).size();
  }
  const double detect_ms = ms_since(t0) / (pages * rounds);

  std::size_t word_count = 0;
  for (const OcrEvidence& page : words) word_count += page.size();
  std::printf("OCR                %8.2f ms/page (%d pages, %zu words)\n", ocr_ms, pages,
              word_count);
  std::printf("find_ocr_findings  %8.2f ms/page  %5.2f%% of OCR  (%d rounds, %zu findings)\n",
              detect_ms, 100 * detect_ms / ocr_ms, rounds, found);
  return 0;
}
