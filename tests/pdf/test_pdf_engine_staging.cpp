// Documents opened from memory and documents staged from pages of others.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(OpenMemory, ReadsTheDocumentItHoldsAndRefusesOtherBytes) {
  fixtures::TempDir dir;
  const fs::path two = fixtures::two_page_pdf(dir / "two.pdf");
  // The string passed in is a temporary that ends with this statement, so the page reads below
  // work only if the document holds the bytes itself.
  const pdf::Document doc = pdf::Document::open_memory(fixtures::read_file(two));
  ASSERT_EQ(doc.page_count(), 2);
  EXPECT_NE(page_text(doc.load_page(1)).find("Second page"), std::string::npos);
  // The refusal comes from opening, before any page is asked for.
  EXPECT_THROW(pdf::Document::open_memory("not a PDF"), pdf::LoadError);
}

// Documents on other threads read the same bytes in place; each keeps them
// alive after the caller lets go of them.
TEST(OpenShared, DocumentsOnSeveralThreadsReadTheBytesTheyKeepAlive) {
  fixtures::TempDir dir;
  const fs::path two = fixtures::two_page_pdf(dir / "two.pdf");
  auto bytes = std::make_shared<const std::string>(fixtures::read_file(two));
  // A weak pointer observes the bytes without keeping them alive, so it shows exactly when the
  // last owner lets go.
  const std::weak_ptr<const std::string> watch = bytes;
  std::optional<pdf::Document> doc = pdf::Document::open_shared(bytes, "two.pdf");
  std::string other_thread;
  // The thread is joined within the same statement, so the captured references stay valid and
  // `other_thread` is complete before it is read.
  std::thread([&] {
    other_thread = page_text(pdf::Document::open_shared(bytes, "two.pdf").load_page(0));
  }).join();
  EXPECT_NE(other_thread.find("First page"), std::string::npos) << other_thread;
  // The other thread's document is already gone, so from here on `doc` is the only owner.
  bytes.reset();
  ASSERT_FALSE(watch.expired());
  EXPECT_NE(page_text(doc->load_page(1)).find("Second page"), std::string::npos);
  // Destroying the document must release the bytes. If they were still alive afterwards, something
  // else would be holding a reference.
  doc.reset();
  EXPECT_TRUE(watch.expired());
  try {
    pdf::Document::open_shared(std::make_shared<const std::string>("not a PDF"), "broken.pdf");
    FAIL() << "no LoadError";
  } catch (const pdf::LoadError& e) {
    // The name given to open_shared serves as the document's label in messages, as there is no
    // file path to report.
    EXPECT_NE(std::string(e.what()).find("cannot open broken.pdf"), std::string::npos) << e.what();
  }
}

TEST(StagingDocument, SavesTheAppendedPagesInTheirOrder) {
  fixtures::TempDir dir;
  const fs::path two = fixtures::two_page_pdf(dir / "two.pdf");
  const pdf::Document source = pdf::Document::open(two);
  pdf::StagingDocument staging;
  EXPECT_EQ(staging.page_count(), 0);
  // The order is second, first, second: pages may be taken out of order and more than once.
  staging.append_page(source, 1);
  staging.append_page(source, 0);
  staging.append_page(source, 1);
  // The source has pages 0 and 1 only. The refused append must leave the count at 3.
  EXPECT_THROW(staging.append_page(source, 2), std::out_of_range);
  EXPECT_EQ(staging.page_count(), 3);
  staging.save(dir / "staged.pdf");
  const pdf::Document saved = pdf::Document::open(dir / "staged.pdf");
  ASSERT_EQ(saved.page_count(), 3);
  EXPECT_NE(page_text(saved.load_page(0)).find("Second page"), std::string::npos);
  EXPECT_NE(page_text(saved.load_page(1)).find("First page"), std::string::npos);
  // The copy must look the same as its source, pixel for pixel, and not just carry the same text.
  EXPECT_EQ(saved.load_page(0).render(100), source.load_page(1).render(100));
}

// Each thread reads through an engine context of its own: a document opened
// on one thread and read on another keeps its own context, and pages are
// never copied between documents of two contexts.
TEST(StagingDocument, TakesPagesOnlyFromDocumentsOfItsOwnThread) {
  fixtures::TempDir dir;
  const fs::path two = fixtures::two_page_pdf(dir / "two.pdf");
  // The optional lets the document be created on the other thread and outlive it.
  std::optional<pdf::Document> elsewhere;
  std::thread([&] { elsewhere.emplace(pdf::Document::open(two)); }).join();
  EXPECT_NE(page_text(elsewhere->load_page(1)).find("Second page"), std::string::npos);
  pdf::StagingDocument staging;
  // The refusal comes before anything is added, so the staging document stays empty and can still
  // take a page from this thread's own document.
  EXPECT_THROW(staging.append_page(*elsewhere, 0), std::logic_error);
  EXPECT_EQ(staging.page_count(), 0);
  // The source is a temporary that closes at the end of this statement, and the appended page must
  // still be counted after that.
  staging.append_page(pdf::Document::open(two), 0);
  EXPECT_EQ(staging.page_count(), 1);
}

TEST(LosslessPageImage, ARenderAtItsOwnResolutionGivesBackEverySample) {
  Image image(40, 30, Image::Format::Rgb, 0);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      // The corners are inclusive, so this fills one pixel. The largest values, 39 * 6 = 234 and
      // 29 * 8 = 232, fit a byte, and the remainder keeps the third channel below 251.
      image.fill_rect(x, y, x, y,
                      Rgb{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 8),
                          static_cast<std::uint8_t>((x * y) % 251)});
    }
  }
  MemorySink sink;
  RasterPdfWriter writer(sink);
  // The page size fits the resolution: 40 pixels at 144 DPI are 40 * 72 / 144 = 20 points, and 30
  // pixels are 15. A render at 144 DPI then has one pixel for each sample, with no resampling to
  // change values.
  writer.add_page(encode_page_image_lossless(image), 40, 30, 144, 20, 15, PageImageEncoding::Flate);
  writer.finish();
  const pdf::Document doc = pdf::Document::open_memory(sink.bytes);
  EXPECT_EQ(doc.load_page(0).render(144), image);
  // The lossless encoder takes RGB and refuses a grey image instead of converting it.
  EXPECT_THROW(encode_page_image_lossless(image.to_grey()), std::invalid_argument);
}

}  // namespace
}  // namespace quorvel
