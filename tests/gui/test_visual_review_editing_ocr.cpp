// The finding list of the review window rebuilt while a scanned page's
// boxes are still being read by OCR: the rebuild's plan snapshot must not
// wait for that page's recognition.
#include <QElapsedTimer>
#include <QTest>
#include <cstdio>

#include "analysis/analysis_services.h"
#include "gui/visual_review.h"
#include "gui_test_support.h"
#include "pdf/source_version.h"
#include "support/review_fixtures.h"
#include "support/scanned_fixtures.h"

using namespace quorvel;
using gui::VisualReviewWindow;

namespace {

constexpr int kOcrWaitMs = 120000;

}  // namespace

TEST(PageReviewOcr, TheListIsRebuiltWithoutWaitingForThePagesOcr) {
  gui_test::app();
  install_analysis_services();
  fixtures::TestDigestKey key;
  gui_test::TempDir dir;
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir / "native.pdf", 2);
  const fixtures::ScannedCorpus scan = fixtures::scanned_copy_pdf(native, dir / "scanned.pdf");
  const std::string version = document_version(scan.pdf);
  std::vector<Finding> findings;
  for (const fixtures::MarkedValue& v : scan.values) {
    if (v.page != 0) continue;
    Finding f(v.type, v.text, v.page, v.type == FindingType::NAME ? "ner" : "regex");
    f.ocr_only = true;
    f.source_version = version;
    // The names are placed, so that they have an occurrence identity; the
    // other values are found again by the page's OCR.
    if (v.type == FindingType::NAME) {
      const double k = 72.0 / 200;
      f.bbox = BBox{v.pixel_box[0] * k, v.pixel_box[1] * k, v.pixel_box[2] * k, v.pixel_box[3] * k};
    }
    findings.push_back(f);
  }
  std::vector<FileReview> reviews;
  reviews.emplace_back(scan.pdf, findings, std::vector<bool>(findings.size(), false), version);
  ASSERT_GT(reviews[0].selection->document_vezizeion_plan_snapshot(reviews[0]).count(), 0u)
      << "a person finding makes the rebuild read the source's pages";

  VisualReviewWindow w(nullptr, reviews, DetectionOptions{}, NameTargets{});
  w.resize(1200, 800);
  w.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return w.load_text() == QStringLiteral("Ανάκτηση θέσεων ευρημάτων…"); }, kOcrWaitMs));
  QElapsedTimer ocr;
  ocr.start();
  QElapsedTimer rebuild;
  rebuild.start();
  w.refresh_finding_list();
  const qint64 rebuild_ms = rebuild.elapsed();
  const bool ocr_still_running = w.rendering() && !w.bbox_entry({0, 0}).has_value();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !w.rendering(); }, kOcrWaitMs));
  const qint64 rest_ms = ocr.elapsed();
  std::printf("list rebuilt in %lld ms during the page's OCR; the OCR went on for %lld ms\n",
              static_cast<long long>(rebuild_ms), static_cast<long long>(rest_ms));
  RecordProperty("rebuild_ms", std::to_string(rebuild_ms));
  RecordProperty("ocr_ms", std::to_string(rest_ms));
  // The rebuild ended while the page's OCR was still at work.
  EXPECT_TRUE(ocr_still_running);
  EXPECT_TRUE(w.bbox_entry({0, 0}).has_value());
  w.on_close();
}
