// Cancellation inside one engine run of a page: a page whose content is slow
// to draw stops when its run's cancel token is set, and never hands out a
// partial result.
#include <gtest/gtest.h>

#include <string>

#include "base/analysis_control.h"
#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "support/cancel_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using analysis_control_detail::SlotBinding;
using fixtures::SetAfterQueries;
using fixtures::TempDir;

class SlowPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    // Three million paths: seconds of work for the engine, far longer than
    // the watcher needs to see a token set.
    slow_ = fixtures::slow_paths_pdf(*dir_ / "slow.pdf", 300);
    quick_ = fixtures::slow_paths_pdf(*dir_ / "quick.pdf", 1);
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }
  static TempDir* dir_;
  static fs::path slow_;
  static fs::path quick_;
};
TempDir* SlowPage::dir_ = nullptr;
fs::path SlowPage::slow_;
fs::path SlowPage::quick_;

TEST_F(SlowPage, ARenderStopsWithTheCancellationWhenItsTokenIsSetMidPage) {
  const pdf::Document doc = pdf::Document::open(slow_);
  const pdf::Page page = doc.load_page(0);
  SetAfterQueries token(3);  // unset when the render starts, set at the watcher's second look
  const SlotBinding bind(&token);
  EXPECT_THROW(page.render(72), AnalysisCancelled);
  EXPECT_GE(token.queries(), 3);
}

TEST_F(SlowPage, TheTextLayerAndTheImageListStopTheSameWay) {
  const pdf::Document doc = pdf::Document::open(slow_);
  const pdf::Page page = doc.load_page(0);
  {
    SetAfterQueries token(3);
    const SlotBinding bind(&token);
    EXPECT_THROW(page.text_page(), AnalysisCancelled);
  }
  {
    SetAfterQueries token(3);
    const SlotBinding bind(&token);
    EXPECT_THROW(page.images(), AnalysisCancelled);
  }
}

TEST_F(SlowPage, AnEngineRunWhoseTokenIsSetAlreadyDoesNoWork) {
  const pdf::Document doc = pdf::Document::open(quick_);
  const pdf::Page page = doc.load_page(0);
  CancelEvent cancel;
  cancel.set();
  const SlotBinding bind(&cancel);
  EXPECT_THROW(page.render(72), AnalysisCancelled);
  EXPECT_THROW(page.text_page(), AnalysisCancelled);
}

TEST_F(SlowPage, AnUnsetTokenLeavesTheRunAlone) {
  const pdf::Document doc = pdf::Document::open(quick_);
  const pdf::Page page = doc.load_page(0);
  CancelEvent cancel;
  const SlotBinding bind(&cancel);
  const Image image = page.render(72);
  EXPECT_EQ(image.width(), 612);
  EXPECT_EQ(image.height(), 792);
  EXPECT_NE(text::to_utf8(page.text_page().text()).find("Κείμενο"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
