// The corpus documents are what they claim to be: in every variant each page
// is shown as the native page shows it, with the text layer the variant
// promises, and every value can be left out of its page alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/image.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_fixtures.h"
#include "support/export_fixtures.h"

namespace quorvel {
namespace {

using fixtures::CorpusKind;
using fixtures::CorpusVariant;

// The page text and whether every character of it is visible.
struct PageLayer {
  std::string text;
  bool all_visible = true;
};

std::vector<PageLayer> layers(const std::filesystem::path& pdf) {
  std::vector<PageLayer> out;
  const pdf::Document doc = pdf::Document::open(pdf);
  for (int p = 0; p < doc.page_count(); ++p) {
    const pdf::Page page = doc.load_page(p);
    PageLayer layer{page_text(page)};
    const pdf::TextPage text_page = page.text_page();
    for (const pdf::TextChar& c : text_page.chars()) {
      if (!c.generated && c.render_mode == pdf::RenderMode::Invisible) layer.all_visible = false;
    }
    out.push_back(layer);
  }
  return out;
}

// The mean place of the pixels darker than 160: at 72 DPI a thin rule is a
// line of grey pixels, which a scan and a vector drawing shade differently,
// so a level that takes them on both sides keeps a ruled page's centre put.
std::pair<double, double> dark_centre(const Image& image) {
  double x = 0;
  double y = 0;
  double n = 0;
  for (int r = 0; r < image.height(); ++r) {
    for (int c = 0; c < image.width(); ++c) {
      if (luma(image.rgb(c, r)) >= 160) continue;
      x += c;
      y += r;
      ++n;
    }
  }
  EXPECT_GT(n, 0);
  return {x / n, y / n};
}

TEST(CorpusFixtures, EveryVariantHasTheTextLayerItPromises) {
  struct Layer {
    CorpusVariant variant;
    // Per page: whether the values are on the text layer, and whether
    // everything on it is visible; no text at all when neither.
    std::vector<std::pair<bool, bool>> pages;
  };
  const std::vector<Layer> table = {
      {CorpusVariant::native, {{true, true}, {true, true}}},
      {CorpusVariant::scanned, {{false, false}, {false, false}}},
      {CorpusVariant::scanned_200dpi, {{false, false}, {false, false}}},
      {CorpusVariant::mixed, {{false, false}, {true, true}}},
      {CorpusVariant::sandwich, {{true, false}, {true, true}}},
      {CorpusVariant::acroform, {{false, true}, {false, true}}},
  };
  fixtures::TempDir dir;
  for (const CorpusKind kind : fixtures::kCorpusKinds) {
    const fixtures::CorpusDocument document = fixtures::corpus_document(kind);
    ASSERT_EQ(document.pages.size(), 2u);
    const std::filesystem::path native = dir / "native.pdf";
    fixtures::write_file(native, fixtures::corpus_pdf(document, CorpusVariant::native));
    const std::vector<Image> shown = fixtures::renders(native, 72);
    for (const Layer& row : table) {
      SCOPED_TRACE(std::string(to_string(kind)) + " " + std::string(to_string(row.variant)));
      const std::filesystem::path pdf = dir / "variant.pdf";
      fixtures::write_file(pdf, fixtures::corpus_pdf(document, row.variant));
      const std::vector<PageLayer> pages = layers(pdf);
      ASSERT_EQ(pages.size(), row.pages.size());
      for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto [values_on_layer, all_visible] = row.pages[p];
        const bool text_only_scanned = !values_on_layer && !all_visible;
        EXPECT_EQ(pages[p].text.empty(), text_only_scanned) << "page " << p;
        EXPECT_EQ(pages[p].all_visible, all_visible || pages[p].text.empty()) << "page " << p;
        for (const fixtures::CorpusValue& v : document.values) {
          if (v.page != static_cast<int>(p)) continue;
          EXPECT_EQ(pages[p].text.find(v.text) != std::string::npos, values_on_layer) << v.text;
        }
      }
      // Shown as the native pages are: the same size, the ink in the same
      // place (a scan's skew and specks move its centre a few pixels), and
      // on a page drawn as text or fields the very same pixels.
      const std::vector<Image> renders = fixtures::renders(pdf, 72);
      ASSERT_EQ(renders.size(), shown.size());
      for (std::size_t p = 0; p < renders.size(); ++p) {
        ASSERT_EQ(renders[p].width(), shown[p].width());
        ASSERT_EQ(renders[p].height(), shown[p].height());
        const auto [native_x, native_y] = dark_centre(shown[p]);
        const auto [x, y] = dark_centre(renders[p]);
        EXPECT_NEAR(x, native_x, 15) << "page " << p;
        EXPECT_NEAR(y, native_y, 15) << "page " << p;
        if (row.pages[p].second) {
          EXPECT_LT(fixtures::ink_of(shown[p], renders[p], 100).size(), 20u) << "page " << p;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
