// The services installed into the page OCR: after set-up, a full-page OCR
// ends with the financial-column cell recovery.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "support/statement_fixtures.h"

namespace quorvel {
namespace {

// A page OCR that misses one amount of the money column: the words reach
// `step` without it.
void miss(const std::string& text, CellRecoveryStep step) {
  set_cell_recovery(
      [text, step](const Image& image, const std::vector<OcrWord>& words, std::string_view lang) {
        std::vector<OcrWord> kept;
        for (const OcrWord& w : words) {
          if (w.text != text) kept.push_back(w);
        }
        return step ? step(image, kept, lang) : OcrEvidence(std::move(kept));
      });
}

std::vector<std::string> recovered_texts(const std::vector<OcrWord>& words) {
  std::vector<std::string> texts;
  for (const OcrWord& w : words) {
    if (w.recovery) texts.push_back(w.text);
  }
  return texts;
}

TEST(AnalysisServices, PageOcrReadsAMissedCellOnceInstalled) {
  const Image image = fixtures::scanned_statement(fixtures::statement_rows());
  // Before set-up the page OCR stops at its own words.
  ASSERT_FALSE(cell_recovery());
  miss("1.005,10", nullptr);
  const OcrEvidence bare = ocr_words(image);
  EXPECT_TRUE(recovered_texts(bare).empty());
  EXPECT_EQ(std::count_if(bare.begin(), bare.end(),
                          [](const OcrWord& w) { return w.text == "1.005,10"; }),
            0);

  install_analysis_services();
  install_analysis_services();  // a second call changes nothing
  const CellRecoveryStep installed = cell_recovery();
  ASSERT_TRUE(installed);
  miss("1.005,10", installed);
  const OcrEvidence words = ocr_words(image);
  set_cell_recovery(installed);
  EXPECT_EQ(recovered_texts(words), std::vector<std::string>{"1.005,10"});
  EXPECT_EQ(words.size(), bare.size() + 1);
  EXPECT_TRUE(std::equal(bare.begin(), bare.end(), words.begin()));
}

}  // namespace
}  // namespace quorvel
