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

// A page OCR that misses one amount of the money column.
void miss(const std::string& text) {
  set_layout_word_recovery([text](const Image&, const std::vector<OcrWord>& words) {
    std::vector<OcrWord> kept;
    for (const OcrWord& w : words) {
      if (w.text != text) kept.push_back(w);
    }
    return kept;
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
  miss("1.005,10");
  // Before set-up the page OCR stops at its own words.
  const OcrEvidence bare = ocr_words(image);
  EXPECT_TRUE(recovered_texts(bare).empty());
  EXPECT_EQ(std::count_if(bare.begin(), bare.end(),
                          [](const OcrWord& w) { return w.text == "1.005,10"; }),
            0);

  install_analysis_services();
  install_analysis_services();  // a second call changes nothing
  miss("1.005,10");
  const OcrEvidence words = ocr_words(image);
  EXPECT_EQ(recovered_texts(words), std::vector<std::string>{"1.005,10"});
  EXPECT_EQ(words.size(), bare.size() + 1);
  EXPECT_TRUE(std::equal(bare.begin(), bare.end(), words.begin()));
}

}  // namespace
}  // namespace quorvel
