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
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::SetAfterQueries;
using fixtures::TempDir;

// A page that fills `forms` x 10 000 tiny squares: one form XObject of
// 10 000 paths drawn `forms` times, with a line of text on top.
fs::path slow_page_pdf(const fs::path& path, int forms) {
  FixtureDoc doc;
  std::string paths;
  for (int i = 0; i < 10'000; ++i) {
    const int x = 20 + (i % 100) * 5;
    const int y = 100 + (i / 100) * 5;
    paths += std::to_string(x) + " " + std::to_string(y) + " 0.5 0.5 re f\n";
  }
  const int form = doc.raw().add_stream(
      "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << >>", paths);
  PageSpec page;
  for (int i = 0; i < forms; ++i) page.content += "q /P Do Q\n";
  page.content += doc.text(72, 720, 12, "Κείμενο της σελίδας");
  page.extra_resources = "/XObject << /P " + std::to_string(form) + " 0 R >>";
  doc.add_page(page);
  doc.save(path);
  return path;
}

class SlowPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir();
    // Three million paths: seconds of work for the engine, far longer than
    // the watcher needs to see a token set.
    slow_ = slow_page_pdf(*dir_ / "slow.pdf", 300);
    quick_ = slow_page_pdf(*dir_ / "quick.pdf", 1);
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
