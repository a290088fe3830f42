// The scanned-page writer without OCR: the painter, the paint boxes, and the
// writes in which no page is requested.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/pdf_ocr_pipeline_writer.h"
#include "base/errors.h"
#include "lexicons/lexicons.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/sanitization.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(VezizeImage, FillsBothCornersFromZeroAndClipsAtTheEdges) {
  struct Case {
    const char* what;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"no boxes", {}},
      {"both corners inside", {{2, 3, 5, 6}}},
      {"a negative left and top edge", {{-4, -3, 1, 2}}},
      {"reaching beyond the image", {{8, 7, 40, 30}}},
      {"a single pixel and an inverted box", {{4, 4, 4, 4}, {6, 6, 3, 3}}},
  };
  const Image white(10, 9, Image::Format::Rgb, 255);
  for (const Case& c : cases) {
    const Image painted = vezize_image(white, c.boxes);
    ASSERT_EQ(painted.width(), 10) << c.what;
    ASSERT_EQ(painted.height(), 9) << c.what;
    for (int y = 0; y < 9; ++y) {
      for (int x = 0; x < 10; ++x) {
        bool black = false;
        for (const Box& b : c.boxes) {
          black = black ||
                  (std::max(0.0, b.x0) <= x && x <= b.x1 && std::max(0.0, b.y0) <= y && y <= b.y1);
        }
        EXPECT_EQ(painted.rgb(x, y), black ? (Rgb{0, 0, 0}) : (Rgb{255, 255, 255}))
            << c.what << " at (" << x << ", " << y << ")";
      }
    }
  }
  EXPECT_EQ(white, Image(10, 9, Image::Format::Rgb, 255));  // the input is untouched
}

TEST(PaintBoxesOf, PartsAloneWhenThereAreAnyElseTheBox) {
  OcrFinding single{Finding(FindingType::AFM, "045678912", 0, "ocr"), {}, {}, {}, {}, {}, false};
  single.box = {1, 2, 30, 12};
  OcrFinding rows = single;
  rows.box_parts = {{1, 2, 30, 6}, {1, 8, 20, 12}};
  EXPECT_EQ(paint_boxes_of(single), (std::vector<Box>{{1, 2, 30, 12}}));
  EXPECT_EQ(paint_boxes_of(rows), rows.box_parts);
}

TEST(FindVezizeionBoxes, TheBoxesOfTheValuesOnThePageWords) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  const std::vector<OcrWord> words = {
      OcrWord{"ΑΦΜ:", 100, 200, 90, 30, {1, 1, 1}, std::nullopt},
      OcrWord{"045678912", 200, 200, 250, 30, {1, 1, 1}, std::nullopt}};
  const DetectionOptions tax{.afm = true, .adt = false, .names = false};
  const std::vector<Box> boxes = find_vezizeion_boxes(words, tax);
  ASSERT_FALSE(boxes.empty());
  // Every box lies around the number's word, none around the label alone.
  for (const Box& b : boxes) {
    EXPECT_LE(b.x0, 200);
    EXPECT_GE(b.x1, 450);
  }
  EXPECT_TRUE(
      find_vezizeion_boxes(words, DetectionOptions{.afm = false, .adt = false, .names = false})
          .empty());
  set_resource_dir_for_tests({});
}

class ScannedWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    pdf_ = fixtures::two_page_pdf(dir_ / "two.pdf");
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
  // Every entry of the folder but the input and the output.
  std::vector<fs::path> leftovers(const fs::path& output) const {
    return fixtures::entries_besides(dir_.path(), {pdf_, output});
  }
  fixtures::TempDir dir_;
  fixtures::TempDir other_;
  // Made last: the system's temporary folder, which nothing may touch.
  fixtures::PrivateTempDir tmp_;
  fs::path pdf_;
};

TEST_F(ScannedWriter, WithoutRequestedPagesEveryPageIsStillRewrittenAsAnImage) {
  struct Case {
    const char* what;
    std::vector<int> pages;
  };
  const std::vector<Case> cases = {{"an empty page list", {}},
                                   {"indices outside the document", {2, 7, -1}}};
  // Copied pages go through the final pass alone: the same file as the
  // page writer makes of the input directly.
  const fs::path direct = other_ / "direct.pdf";
  vezize_native_pdf(pdf_, direct, {});
  for (const Case& c : cases) {
    const fs::path output = dir_ / "out.pdf";
    std::vector<std::pair<int, int>> progress;
    const std::vector<Finding> painted = vezize_scanned_pdf(
        pdf_, output, DetectionOptions{}, std::nullopt, c.pages, 200, DEFAULT_OCR_LANG,
        std::nullopt, {}, [&](int done, int total) { progress.emplace_back(done, total); });
    EXPECT_TRUE(painted.empty()) << c.what;
    EXPECT_TRUE(progress.empty()) << c.what;
    EXPECT_EQ(verify_sanitized(output), 2) << c.what;
    EXPECT_EQ(classify_pdf(output).scanned_page_numbers(), (std::vector<int>{0, 1})) << c.what;
    EXPECT_EQ(fixtures::read_file(output), fixtures::read_file(direct)) << c.what;
    EXPECT_TRUE(leftovers(output).empty()) << c.what;
    EXPECT_TRUE(fs::is_empty(tmp_.path())) << c.what;
  }
}

// An output that names the input, written the same or differently, fails
// before the input is read: the input here is no PDF at all.
TEST_F(ScannedWriter, AnOutputThatIsTheInputFailsBeforeAnythingIsRead) {
  const fs::path not_a_pdf = dir_ / "same.pdf";
  fixtures::write_file(not_a_pdf, "not a PDF");
  const fs::path previous = fs::current_path();
  fs::current_path(dir_.path());
  for (const fs::path& output : {fs::path("same.pdf"), not_a_pdf, dir_ / "." / "same.pdf"}) {
    try {
      vezize_scanned_pdf(not_a_pdf, output);
      ADD_FAILURE() << output << " was accepted";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Output must be a separate file from the source PDF") << output;
    }
  }
  fs::current_path(previous);
  EXPECT_EQ(fixtures::read_file(not_a_pdf), "not a PDF");
}

}  // namespace
}  // namespace quorvel
