// Cancellation inside one recognition: the engine asks the run's token
// between words and stops a page that is being read.
#include <gtest/gtest.h>

#include "base/analysis_control.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/cancel_fixtures.h"
#include "support/ocr_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using analysis_control_detail::SlotBinding;
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::SetAfterQueries;

// A page of many short lines of Greek text.
Image wordy_page(const fs::path& path) {
  FixtureDoc doc;
  PageSpec page;
  for (int line = 0; line < 30; ++line) {
    // Baselines step down 22 points from 760, so the last of the thirty lines sits at 760 - 29 *
    // 22 = 122, still above the page's bottom edge.
    page.content += doc.text(72, 760 - line * 22, 12,
                             "Γραμμή " + std::to_string(line) + " του κειμένου με λέξεις");
  }
  doc.add_page(page);
  doc.save(path);
  return pdf::Document::open(path).load_page(0).render(DEFAULT_DPI);
}

TEST(OcrCancellation, ARecognitionStopsWhenItsTokenIsSetBetweenWords) {
  fixtures::TempDir dir;
  const Image image = wordy_page(dir / "words.pdf");
  // Unset for the first two questions: only the engine's own monitor, asking
  // between words, can reach the third.
  SetAfterQueries token(3);
  // Bound only after the page is rendered, so nothing asked while rendering can use up one of the
  // token's three queries. Declared after the token, the binding is also destroyed before it.
  const SlotBinding bind(&token);
  EXPECT_THROW(
      tesseract_tsv(fixtures::pixel_view(image), DEFAULT_OCR_LANG, PageSegMode::SingleBlock),
      AnalysisCancelled);
  // Fewer than three would mean the exception came before the token could have reported itself
  // set.
  EXPECT_GE(token.queries(), 3);
}

TEST(OcrCancellation, ARunStoppedAlreadyStartsNoEngine) {
  fixtures::TempDir dir;
  const Image image = wordy_page(dir / "words.pdf");
  CancelEvent stopped;
  stopped.set();
  const SlotBinding bind(&stopped);
  // Taken after the render and just before the calls, so the comparison at the end covers these
  // three entry points alone.
  const EngineRuns before = thread_engine_runs();
  const PixelView view = fixtures::pixel_view(image);
  EXPECT_THROW(tesseract_tsv(view, DEFAULT_OCR_LANG, PageSegMode::SingleBlock), AnalysisCancelled);
  EXPECT_THROW(tesseract_text(view, DEFAULT_OCR_LANG, PageSegMode::SingleLine), AnalysisCancelled);
  EXPECT_THROW(tesseract_orientation(view), AnalysisCancelled);
  EXPECT_EQ(thread_engine_runs(), before) << "no engine run was counted";
}

TEST(OcrCancellation, TheEngineReadsThePageAgainAfterACancelledRun) {
  fixtures::TempDir dir;
  const Image image = wordy_page(dir / "words.pdf");
  // The reference reading, made before this test binds a token.
  const std::string before =
      tesseract_tsv(fixtures::pixel_view(image), DEFAULT_OCR_LANG, PageSegMode::SingleBlock);
  {
    // The block ends this token and its binding before the next one is bound.
    SetAfterQueries token(3);
    const SlotBinding bind(&token);
    EXPECT_THROW(
        tesseract_tsv(fixtures::pixel_view(image), DEFAULT_OCR_LANG, PageSegMode::SingleBlock),
        AnalysisCancelled);
  }
  // A token that is bound but stays unset, so the second reading runs with a token in place and
  // still has to finish.
  CancelEvent unset;
  const SlotBinding bind(&unset);
  EXPECT_EQ(tesseract_tsv(fixtures::pixel_view(image), DEFAULT_OCR_LANG, PageSegMode::SingleBlock),
            before);
  // Two empty readings would also be equal; a word printed on every line shows that the text was
  // really read.
  EXPECT_NE(before.find("λέξεις"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
