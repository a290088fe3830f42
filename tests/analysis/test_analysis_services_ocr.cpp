#include "analysis/analysis_services.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "analysis/vezizeor_analysis.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "support/image_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Installs the analysis services for one test and puts the previous export
// services back afterwards.
class InstalledServices : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    previous_ = resolution_services();
    install_analysis_services();
  }
  void TearDown() override {
    install_resolution_services(std::move(previous_));
    set_resource_dir_for_tests({});
  }
  fixtures::TempDir dir_;
  ResolutionServices previous_;
};

bool overlaps(const Box& a, const std::array<double, 4>& b) {
  return a.x0 < b[2] && b[0] < a.x1 && a.y0 < b[3] && b[1] < a.y1;
}

// A confirmed finding of a scanned page without a box is found again by the
// installed OCR re-scan and painted where the page shows it.
TEST_F(InstalledServices, TheExportPaintsAScannedValueWithoutABoxThroughTheOcrRescan) {
  const fixtures::ScannedCorpus scan = fixtures::scanned_copy_pdf(
      fixtures::scanned_corpus_pdf(dir_.path() / "native.pdf", 3), dir_.path() / "scan.pdf");
  const auto value = std::find_if(scan.values.begin(), scan.values.end(), [](const auto& v) {
    return v.page > 0 && v.type == FindingType::AFM;
  });
  ASSERT_NE(value, scan.values.end());
  Finding f(value->type, value->text, value->page, "regex");
  f.source_version = document_version(scan.pdf);

  const std::vector<PaintTarget> targets = resolve_targets(scan.pdf, {f});
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].reason, PaintStatus::resolved) << value->text;
  ASSERT_FALSE(targets[0].boxes.empty());
  EXPECT_TRUE(std::any_of(targets[0].boxes.begin(), targets[0].boxes.end(),
                          [&](const Box& b) { return overlaps(b, value->pixel_box); }));
}

// A stamp confirmed without its box is found again by the installed stamp
// detection and painted over the stamp image.
TEST_F(InstalledServices, TheExportPaintsAStampWithoutABoxThroughTheStampRedetection) {
  const fs::path pdf = fixtures::stamp_image_pdf(dir_.path() / "stamp.pdf", {});
  const StampImagesByPage stamps = find_stamp_images_by_page(pdf, std::vector<int>{0});
  ASSERT_EQ(stamps.at(0).size(), 1u);
  Finding f = stamps.at(0)[0].finding;  // no box: the export must find it again
  f.source_version = document_version(pdf);

  const std::vector<PaintTarget> targets = resolve_targets(pdf, {f});
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].reason, PaintStatus::resolved);
  // The stamp image spans (400, 60)-(500, 140) points on an 842-point page.
  const double s = DEFAULT_DPI / 72.0;
  const std::array<double, 4> stamp{400 * s, (842 - 140) * s, 500 * s, (842 - 60) * s};
  ASSERT_EQ(targets[0].boxes.size(), 1u);
  const Box& b = targets[0].boxes[0];
  EXPECT_LE(b.x0, stamp[0]);
  EXPECT_LE(b.y0, stamp[1]);
  EXPECT_GE(b.x1, stamp[2]);
  EXPECT_GE(b.y1, stamp[3]);
}

// The page words that the export reads for text that never renders come
// from the page's OCR, shared with every other reader through the cache.
TEST_F(InstalledServices, ThePageWordsOfTheExportAreReadOnceThroughTheSharedCache) {
  const fixtures::ScannedCorpus scan = fixtures::scanned_copy_pdf(
      fixtures::scanned_corpus_pdf(dir_.path() / "native.pdf", 1), dir_.path() / "scan.pdf");
  const auto& read = resolution_services().page_ocr_words;
  ASSERT_TRUE(read);
  const std::size_t calls = shared_ocr_cache().engine_calls();
  const std::vector<OcrWord> words = read(scan.pdf, 0, DEFAULT_DPI, DEFAULT_OCR_LANG);
  EXPECT_EQ(shared_ocr_cache().engine_calls(), calls + 1);
  const auto afm = std::find_if(scan.values.begin(), scan.values.end(),
                                [](const auto& v) { return v.type == FindingType::AFM; });
  ASSERT_NE(afm, scan.values.end());
  EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const OcrWord& w) {
    return w.text.find(afm->text) != std::string::npos;
  }));
  EXPECT_EQ(read(scan.pdf, 0, DEFAULT_DPI, DEFAULT_OCR_LANG), words);
  EXPECT_EQ(shared_ocr_cache().engine_calls(), calls + 1);
}

}  // namespace
}  // namespace quorvel
