// Bank statements scanned, read as the analysis reads them, with the real
// OCR: the first page of one kept as a spreadsheet (the corpus's
// producers/a_calc_bank_scanned.pdf), whose page read garbles a dozen cells
// of its money columns ("e2227", "δεινό", "7866", figures set on a line of
// their own), and every page of two ruled in grey by a report generator
// (tests/data/producers/rl_statement_scanned.pdf and
// rl_statement_signed_scanned.pdf), whose page read takes a cell's rule or
// the next row into one tall word ("8304422", "πέσσεσς", "300,98" for
// "100,98"). Every planted amount of those pages is still a sure money
// finding of its own figures, boxed where the amount is printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/pdf_ocr_pipeline_detect.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_checks.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

constexpr int kDpi = 200;

// The planted amounts the page still lists otherwise, with why.
const std::vector<std::pair<std::string, std::string>> kOpen = {};

std::u32string digits_of(std::string_view s) {
  std::u32string out;
  for (char32_t c : text::to_u32(s)) {
    if (text::is_digit(c)) out.push_back(c);
  }
  return out;
}

struct Statement {
  const char* native;
  const char* scanned;
  bool own;    // a file of tests/data/producers/, else of the corpus
  int pages;   // the first pages judged
};

class MoneyCellRereadPage : public ::testing::TestWithParam<Statement> {};

TEST_P(MoneyCellRereadPage, EveryAmountOfTheScannedStatementIsFoundWhereItIsPrinted) {
  const Statement& d = GetParam();
  const std::filesystem::path own = std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "producers";
  std::filesystem::path native_pdf = own / d.native;
  std::filesystem::path scanned_pdf = own / d.scanned;
  if (!d.own) {
    QUORVEL_CORPUS_FILE_OR_SKIP(corpus_native, d.native);
    QUORVEL_CORPUS_FILE_OR_SKIP(corpus_scanned, d.scanned);
    native_pdf = corpus_native;
    scanned_pdf = corpus_scanned;
  }
  install_analysis_services();
  const pdf::Document native = pdf::Document::open(native_pdf);
  const pdf::Document scanned = pdf::Document::open(scanned_pdf);
  std::string missed;
  std::size_t checked = 0;
  std::vector<std::string> still_open;
  std::vector<std::string> planted;
  for (const fixtures::PlantedValue& v : fixtures::planted_values(scanned_pdf)) {
    if (v.kind == "AMOUNT" && std::find(planted.begin(), planted.end(), v.text) == planted.end()) {
      planted.push_back(v.text);
    }
  }
  for (int p = 0; p < d.pages; ++p) {
    const pdf::Page native_page = native.load_page(p);
    const pdf::Page scanned_page = scanned.load_page(p);
    const fixtures::ScanMap to_scan(native_page, scanned_page);
    const pdf::TextPage text = native_page.text_page();

    const OcrEvidence words = ocr_words(render_page_to_image(scanned_page, kDpi), DEFAULT_OCR_LANG);
    std::vector<OcrFinding> amounts;
    for (const OcrFinding& f :
         find_ocr_findings(words, fixtures::main_window_options(), nullptr, p)) {
      if (f.finding.type == FindingType::MONEY_AMOUNT) amounts.push_back(f);
    }
    for (const std::string& value : planted) {
      const std::u32string figures(text::strip(text::to_u32(value), U" \u20ac"));
      for (const pdf::TextPage::Match& m : text.find_all(figures)) {
        // The printed figures' centre, carried onto the scan, in its render's pixels.
        BBox box = text.at(m.start).box;
        for (int i = m.start; i < m.start + m.count; ++i) {
          const BBox& c = text.at(i).box;
          box = {std::min(box.x0, c.x0), std::min(box.y0, c.y0), std::max(box.x1, c.x1),
                 std::max(box.y1, c.y1)};
        }
        const auto [x, y] = to_scan((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2);
        const double px = x * kDpi / 72.0;
        const double py = y * kDpi / 72.0;
        const bool found = std::any_of(amounts.begin(), amounts.end(), [&](const OcrFinding& f) {
          return f.finding.confidence() == Confidence::HIGH &&
                 digits_of(f.finding.text) == digits_of(value) && f.box.x0 <= px &&
                 px <= f.box.x1 && f.box.y0 <= py && py <= f.box.y1;
        });
        ++checked;
        const bool open = std::any_of(kOpen.begin(), kOpen.end(),
                                      [&](const auto& o) { return o.first == value; });
        if (open) {
          if (!found) still_open.push_back(value);
          continue;
        }
        if (!found) missed += "\n  p" + std::to_string(p) + " " + value;
      }
    }
  }
  EXPECT_GT(checked, 80u);
  EXPECT_EQ(missed, "") << "planted amounts no sure finding of their figures holds at their place";
  for (const auto& [value, cause] : kOpen) {
    EXPECT_NE(std::find(still_open.begin(), still_open.end(), value), still_open.end())
        << "an open amount is found now: " << value << " (" << cause << ")";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Statements, MoneyCellRereadPage,
    ::testing::Values(
        Statement{"producers/a_calc_bank.pdf", "producers/a_calc_bank_scanned.pdf", false, 1},
        Statement{"rl_statement.pdf", "rl_statement_scanned.pdf", true, 2},
        Statement{"rl_statement_signed.pdf", "rl_statement_signed_scanned.pdf", true, 2}),
    [](const auto& info) {
      return std::filesystem::path(info.param.scanned).stem().string();
    });

}  // namespace
}  // namespace quorvel
