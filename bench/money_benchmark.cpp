// Money throughput against the OCR of the same pages: the money findings of
// a generated 20-page Greek document's text-layer pages, and the OCR money
// findings and the whole-token money classification of the words of 8 OCRed
// pages. Prints milliseconds per page and each as a share of the page's OCR
// time measured in the same run.
//
//   money_benchmark [native pages] [ocr pages]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/text.h"
#include "money/detector_token.h"
#include "money/money_adapter.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Invoice pages: labelled amounts, a money column, written amounts and
// prose with numbers that are no money.
std::filesystem::path invoice_document(const std::filesystem::path& path, int pages) {
  fixtures::FixtureDoc doc;
  for (int p = 0; p < pages; ++p) {
    fixtures::PageSpec page;
    const std::string n = std::to_string(p + 1);
    std::string content = doc.text(72, 790, 14, "ΤΙΜΟΛΟΓΙΟ " + n);
    content += doc.text(72, 765, 11, "Περιγραφή") + doc.text(400, 765, 11, "Ποσό");
    double y = 745;
    for (int row = 0; row < 24; ++row, y -= 20) {
      const std::string r = std::to_string(row + 10);
      switch (row % 4) {
        case 0:
          content += doc.text(72, y, 11, "Υπηρεσία " + r) + doc.text(400, y, 11, r + "0,00");
          break;
        case 1:
          content += doc.text(72, y, 11, "Καθαρό ποσό: 1.2" + r + ",56 € και ΦΠΑ 24%: € 296,2" + n);
          break;
        case 2:
          content += doc.text(72, y, 11,
                              "Ολογράφως: χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά");
          break;
        default:
          content +=
              doc.text(72, y, 11, "Τηλ. 210 123456" + n + ", ΑΦΜ 0945" + r + "201, οδός " + r);
          break;
      }
    }
    page.content = content;
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const int native_pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const int ocr_pages = argc > 2 ? std::max(1, std::atoi(argv[2])) : 8;
  fixtures::TempDir dir;
  const auto doc =
      pdf::Document::open(invoice_document(dir / "invoice.pdf", std::max(native_pages, ocr_pages)));

  // OCR of the pages, the yardstick.
  std::vector<OcrEvidence> words;
  auto t0 = Clock::now();
  for (int p = 0; p < ocr_pages; ++p)
    words.push_back(ocr_words(render_page_to_image(doc.load_page(p))));
  const double ocr_ms = ms_since(t0) / ocr_pages;

  std::vector<pdf::TextPage> layers;
  for (int p = 0; p < native_pages; ++p) layers.push_back(doc.load_page(p).text_page());
  std::size_t native_found = 0;
  t0 = Clock::now();
  for (int p = 0; p < native_pages; ++p)
    native_found += money::native_findings(layers[p], p).size();
  const double native_ms = ms_since(t0) / native_pages;

  std::size_t ocr_found = 0;
  t0 = Clock::now();
  for (int p = 0; p < ocr_pages; ++p) ocr_found += money::ocr_findings(words[p], p).size();
  const double ocr_money_ms = ms_since(t0) / ocr_pages;

  DetectionOptions options;
  options.money_amount = true;
  std::size_t tokens = 0;
  std::size_t amounts = 0;
  t0 = Clock::now();
  for (const OcrEvidence& page : words) {
    for (const OcrWord& w : page) {
      ++tokens;
      if (classify_token(text::to_u32(w.text), options)) ++amounts;
    }
  }
  const double token_ms = ms_since(t0) / ocr_pages;

  std::printf("OCR                  %8.2f ms/page (%d pages)\n", ocr_ms, ocr_pages);
  std::printf("native_findings      %8.2f ms/page  %5.2f%% of OCR  (%d pages, %zu findings)\n",
              native_ms, 100 * native_ms / ocr_ms, native_pages, native_found);
  std::printf("ocr_findings         %8.2f ms/page  %5.2f%% of OCR  (%zu findings)\n", ocr_money_ms,
              100 * ocr_money_ms / ocr_ms, ocr_found);
  std::printf("classify_token money %8.2f ms/page  %5.2f%% of OCR  (%zu tokens, %zu amounts)\n",
              token_ms, 100 * token_ms / ocr_ms, tokens, amounts);
  return 0;
}
