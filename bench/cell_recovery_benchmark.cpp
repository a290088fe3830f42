// Financial-column cell recovery against the page OCR it ends: 10 generated
// scanned statement pages (two tables of six movements, 300 DPI, JPEG), each
// with the last three amounts of both tables removed from the page's words as
// if the page OCR had missed them. Prints per page the cells cropped, the OCR
// calls per crop, the recovery's `seconds` and `ocr_seconds`, and the page's
// full-page OCR time; then the share of the recovery's time that is not crop
// OCR, which should stay within 10 %.
//
//   cell_recovery_benchmark [pages]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "money/structured_ocr_recovery.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "support/statement_fixtures.h"

namespace {

using namespace quorvel;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Page `p`'s amounts: whole euros and cents that differ from page to page.
std::string amount(int p, int row) {
  const int cents = (p * 7919 + row * 104729) % 400000 + 1000;
  std::string euros = std::to_string(cents / 100);
  if (euros.size() > 3) euros.insert(euros.size() - 3, ".");
  const int c = cents % 100;
  return euros + "," + (c < 10 ? "0" : "") + std::to_string(c);
}

}  // namespace

int main(int argc, char** argv) {
  const int pages = argc > 1 ? std::atoi(argv[1]) : 10;
  const std::vector<fixtures::StatementRow> base = fixtures::statement_rows();
  double total_seconds = 0;
  double total_ocr = 0;
  double total_page_ocr = 0;
  int total_crops = 0;
  int total_recovered = 0;
  std::printf("page  crops  recovered  attempts  seconds  ocr_seconds  page_ocr_seconds\n");
  for (int p = 0; p < pages; ++p) {
    std::vector<std::vector<fixtures::StatementRow>> tables(2);
    std::vector<std::string> removed;
    for (int t = 0; t < 2; ++t) {
      for (int row = 0; row < 6; ++row) {
        fixtures::StatementRow r = base[static_cast<std::size_t>(t * 6 + row)];
        r.amount = amount(p, t * 6 + row);
        if (row >= 3) removed.push_back(r.amount);
        tables[static_cast<std::size_t>(t)].push_back(r);
      }
    }
    const Image image = fixtures::scanned_statement(tables);
    const Clock::time_point ocr_start = Clock::now();
    const OcrEvidence page_words = ocr_words(image);
    const double page_ocr = seconds_since(ocr_start);

    std::vector<OcrWord> missed;
    for (const OcrWord& w : page_words) {
      bool gone = false;
      for (const std::string& r : removed) gone = gone || w.text == r;
      if (!gone) missed.push_back(w);
    }
    structured_ocr_recovery::RecoveryStatistics stats;
    structured_ocr_recovery::RecoverOptions options;
    options.telemetry = &stats;
    structured_ocr_recovery::recover_cells(image, missed, options);
    int attempts = 0;
    for (int a : stats.attempts) attempts += a;
    std::printf("%4d  %5d  %9d  %8d  %7.3f  %11.3f  %16.3f\n", p + 1, stats.crops, stats.recovered,
                attempts, stats.seconds.value_or(0), stats.ocr_seconds, page_ocr);
    total_seconds += stats.seconds.value_or(0);
    total_ocr += stats.ocr_seconds;
    total_page_ocr += page_ocr;
    total_crops += stats.crops;
    total_recovered += stats.recovered;
  }
  const double outside = total_seconds > 0 ? (total_seconds - total_ocr) / total_seconds : 0;
  std::printf(
      "\nper page: %.2f crops, %.2f recovered, %.3f s recovery, %.3f s crop OCR, "
      "%.3f s page OCR\n",
      double(total_crops) / pages, double(total_recovered) / pages, total_seconds / pages,
      total_ocr / pages, total_page_ocr / pages);
  std::printf("recovery time outside crop OCR: %.1f %% of the recovery (target: within 10 %%)\n",
              100 * outside);
  std::printf("recovery time: %.1f %% of the page OCR\n", 100 * total_seconds / total_page_ocr);
  return outside <= 0.10 ? 0 : 1;
}
