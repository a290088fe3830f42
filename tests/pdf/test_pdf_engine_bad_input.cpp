// Hostile and oversized input at the engine layer: pages too large to render
// are refused before any raster exists, and every failure says what could not
// be done and where, then the engine's reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/image.h"
#include "pdf/pdf_engine.h"
#include "support/pdf_fixtures.h"

namespace quorvel::pdf {
namespace {

namespace fs = std::filesystem;
using fixtures::TempDir;

// A document of blank pages of the given sizes in points.
fs::path blank_pages_pdf(const fs::path& path, const std::vector<std::pair<double, double>>& sizes) {
  fixtures::FixtureDoc doc;
  for (const auto& [w, h] : sizes) doc.add_page(fixtures::PageSpec{.media_box = {0, 0, w, h}});
  doc.save(path);
  return path;
}

std::string shown(const fs::path& path) { return FileError::display_path(path); }

TEST(PdfEngineRenderBudget, PagesPastTheBudgetAreRefusedWithThePageAndResolution) {
  TempDir dir;
  struct Case {
    const char* name;
    std::vector<std::pair<double, double>> pages;
    int page;  // 0-based
    double dpi;
    const char* message;
  };
  const Case cases[] = {
      {"largest PDF page", {{14400, 14400}}, 0, 200, "page 1 is too large to render at 200 DPI"},
      {"9,000 pt square", {{9000, 9000}}, 0, 200, "page 1 is too large to render at 200 DPI"},
      // 81 million pixels at 72 DPI: just past the budget.
      {"9,000 pt at 72 DPI", {{9000, 9000}}, 0, 72, "page 1 is too large to render at 72 DPI"},
      // Few pixels, but a side longer than a JPEG holds.
      {"long strip", {{14400, 10}}, 0, 400, "page 1 is too large to render at 400 DPI"},
      {"third page", {{612, 792}, {612, 792}, {14400, 14400}}, 2, 150.5,
       "page 3 is too large to render at 150.5 DPI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Document doc = Document::open(blank_pages_pdf(dir / "big.pdf", c.pages));
    const Page page = doc.load_page(c.page);
    // A raster handed in for reuse is left as it was: nothing was allocated
    // or drawn for the refused page.
    Image reused(3, 2, Image::Format::Rgb, 7);
    try {
      page.render_into(c.dpi, reused);
      ADD_FAILURE() << "rendered";
    } catch (const PageTooLargeError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    EXPECT_EQ(reused, Image(3, 2, Image::Format::Rgb, 7));
    EXPECT_THROW(page.render(c.dpi), PageTooLargeError);
  }
}

TEST(PdfEngineRenderBudget, AnA0PageAndAPageJustUnderTheBudgetRender) {
  TempDir dir;
  // A0 portrait (841 x 1189 mm) at 200 DPI: 62 million pixels; 8,000 pt at
  // 72 DPI is 64 million.
  const Document doc =
      Document::open(blank_pages_pdf(dir / "a0.pdf", {{2383.94, 3370.39}, {8000, 8000}}));
  const Image a0 = doc.load_page(0).render(200);
  EXPECT_EQ(a0.width(), 6623);
  EXPECT_EQ(a0.height(), 9363);
  EXPECT_EQ(a0.rgb(3000, 4000), (Rgb{255, 255, 255}));
  const Image square = doc.load_page(1).render(72);
  EXPECT_EQ(square.width(), 8000);
  EXPECT_EQ(square.height(), 8000);
}

// ------------------------------------------------------------ the messages

// A page tree whose only kid is the tree node itself.
std::string page_tree_cycle() {
  fixtures::RawPdf raw;
  raw.add("<< /Type /Catalog /Pages 2 0 R >>");
  raw.add("<< /Type /Pages /Kids [2 0 R] /Count 1 >>");
  return raw.bytes();
}

// A tree that counts two pages and holds one.
std::string missing_second_page() {
  fixtures::RawPdf raw;
  raw.add("<< /Type /Catalog /Pages 2 0 R >>");
  raw.add("<< /Type /Pages /Kids [3 0 R] /Count 2 >>");
  raw.add("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
  return raw.bytes();
}

TEST(PdfEngineFailureMessages, OpeningNamesTheFileThenTheReason) {
  TempDir dir;
  fs::create_directory(dir / "folder.pdf");
  fixtures::write_file(dir / "empty.pdf", "");
  fixtures::write_file(dir / "junk.pdf", "this is not a PDF at all");
  const std::string whole = fixtures::read_file(fixtures::two_page_pdf(dir / "whole.pdf"));
  fixtures::write_file(dir / "truncated.pdf", whole.substr(0, 40));
  struct Case {
    const char* file;
    std::optional<std::string> reason;  // absent: any reason of the engine's
  };
  const Case cases[] = {
      {"missing.pdf", "No such file or directory"},
      {"empty.pdf", "the file is empty"},
      {"folder.pdf", "it is a folder, not a file"},
      {"junk.pdf", std::nullopt},
      {"truncated.pdf", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = dir / c.file;
    try {
      Document::open(path);
      ADD_FAILURE() << "opened";
    } catch (const LoadError& e) {
      const std::string message = e.what();
      const std::string head = "cannot open " + shown(path) + ": ";
      ASSERT_TRUE(message.starts_with(head)) << message;
      if (c.reason) {
        EXPECT_EQ(message.substr(head.size()), *c.reason);
      } else {
        EXPECT_GT(message.size(), head.size()) << "no reason given";
      }
    }
  }
  try {
    Document::open_memory("");
    ADD_FAILURE() << "opened";
  } catch (const LoadError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("cannot open the document: ")) << e.what();
  }
}

TEST(PdfEngineFailureMessages, PageFailuresNameThePageCountedFromOne) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    int page;  // 0-based, the page that cannot be read
    const char* message;
  };
  const Case cases[] = {
      {"page-tree cycle", page_tree_cycle(), 0, "cannot read page 1: cycle in page tree"},
      {"page missing from the tree", missing_second_page(), 1, "cannot read page 2: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixtures::write_file(dir / "bad.pdf", c.bytes);
    const Document doc = Document::open(dir / "bad.pdf");
    for (int i = 0; i < c.page; ++i) EXPECT_NO_THROW(doc.load_page(i));
    try {
      doc.load_page(c.page);
      ADD_FAILURE() << "loaded";
    } catch (const EngineError& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(c.message)) << e.what();
    }
  }
}

TEST(PdfEngineFailureMessages, AStagingDocumentThatCannotBeSavedNamesItsFile) {
  TempDir dir;
  const Document source = Document::open(fixtures::two_page_pdf(dir / "two.pdf"));
  StagingDocument staging;
  staging.append_page(source, 1);
  const fs::path target = dir / "missing" / "staged.pdf";
  try {
    staging.save(target);
    ADD_FAILURE() << "saved";
  } catch (const EngineError& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("cannot write " + target.string() + ": "))
        << e.what();
  }
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace quorvel::pdf
