// The engine is a function of its image: one page or one cell crop reads the
// same twice on one engine, after other pages, on a fresh engine and on
// another thread. The OCR cache keeps one reading per page on that ground.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/ocr_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;

Image greek_page(const fs::path& path, const std::string& tail) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.content = doc.text(72, 770, 14, "ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ " + tail) +
                 doc.text(72, 740, 12, "Ονοματεπώνυμο: Ελένη Κωνσταντίνου") +
                 doc.text(72, 720, 12, "ΑΦΜ: 045678912  ΑΜΚΑ: 01018012345") +
                 doc.text(72, 700, 12, "Ακαθάριστες αποδοχές 18.245,60 €");
  doc.add_page(page);
  doc.save(path);
  return pdf::Document::open(path).load_page(0).render(DEFAULT_DPI);
}

// The crop of one text line: the amounts row.
Image line_crop(const Image& page) {
  const int top = static_cast<int>((842 - 700 - 14) * DEFAULT_DPI / 72.0);
  const int height = static_cast<int>(20 * DEFAULT_DPI / 72.0);
  Image crop(page.width(), height, Image::Format::Rgb, 255);
  for (int y = 0; y < height; ++y) {
    std::copy_n(page.data() + static_cast<std::size_t>(top + y) * page.stride(),
                static_cast<std::size_t>(page.width()) * 3,
                crop.data() + static_cast<std::size_t>(y) * crop.stride());
  }
  return crop;
}

struct Reading {
  std::string page_tsv;
  std::string crop_tsv;
  OcrEvidence words;
};

Reading read(const Image& page, const Image& crop) {
  return {tesseract_tsv(fixtures::pixel_view(page), DEFAULT_OCR_LANG, PageSegMode::SingleBlock),
          tesseract_tsv(fixtures::pixel_view(crop), "eng", PageSegMode::SingleLine),
          ocr_words(page)};
}

void expect_same(const Reading& a, const Reading& b, const char* when) {
  EXPECT_EQ(a.page_tsv, b.page_tsv) << when;
  EXPECT_EQ(a.crop_tsv, b.crop_tsv) << when;
  EXPECT_EQ(a.words, b.words) << when;
  EXPECT_EQ(a.words.pending_cells, b.words.pending_cells) << when;
  EXPECT_EQ(a.words.visual_cells, b.words.visual_cells) << when;
}

TEST(OcrRepeatability, APageAndACellCropReadTheSameEverywhere) {
  fixtures::TempDir dir;
  const Image page = greek_page(dir / "a.pdf", "2024");
  const Image crop = line_crop(page);
  const Image other = greek_page(dir / "b.pdf", "ΤΡΟΠΟΠΟΙΗΤΙΚΗ 2023");

  const Reading first = read(page, crop);
  ASSERT_NE(first.page_tsv.find("18.245,60"), std::string::npos);
  ASSERT_NE(first.crop_tsv.find("18.245,60"), std::string::npos);
  ASSERT_FALSE(first.words.empty());

  expect_same(first, read(page, crop), "twice on one engine");
  read(other, line_crop(other));
  expect_same(first, read(page, crop), "after another page");
  Reading elsewhere;
  std::thread([&] { elsewhere = read(page, crop); }).join();  // a fresh engine of its own
  expect_same(first, elsewhere, "on a fresh engine on another thread");
}

}  // namespace
}  // namespace quorvel
