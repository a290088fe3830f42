// The page OCR with its recovery chain, on real renders.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/analysis_control.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/privacy_layout_fields_words.h"
#include "pdf/pdf_engine.h"
#include "support/form_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

fs::path iban_pdf(const fs::path& path) {
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.content = doc.text(72, 770, 12, "Στοιχεία λογαριασμού του δικαιούχου") +
                 doc.text(72, 745, 12, "IBAN: GR16 0110 1250 0000 0001 2300 695") +
                 doc.text(72, 720, 12, "Τράπεζα: Εθνική Τράπεζα της Ελλάδος");
  doc.add_page(page);
  doc.save(path);
  return path;
}

// Installs the cell recovery step for one test and removes it afterwards.
struct ScopedSteps {
  explicit ScopedSteps(CellRecoveryStep cells) { set_cell_recovery(std::move(cells)); }
  ~ScopedSteps() { set_cell_recovery(nullptr); }
};

TEST(PageOcr, BlankPageGivesEmptyEvidence) {
  const Image blank(400, 300, Image::Format::Rgb, 255);
  const OcrEvidence e = ocr_words(blank);
  EXPECT_TRUE(e.empty());
  EXPECT_TRUE(e.visual_cells.empty());
  EXPECT_TRUE(e.pending_cells.empty());
}

TEST(PageOcr, DamagedIbanIsReadAgainOnItsCrop) {
  TempDir dir;
  const auto doc = pdf::Document::open(iban_pdf(dir / "iban.pdf"));
  const Image image = render_page_to_image(doc.load_page(0));
  const std::vector<OcrWord> page_words =
      words_from_table(ocr_table(image, DEFAULT_OCR_LANG, PageSegMode::SingleBlock));
  // The page reads correctly, so the chain leaves it as the engine gave it.
  const OcrEvidence evidence = ocr_words(image);
  EXPECT_EQ(static_cast<const std::vector<OcrWord>&>(evidence), page_words);

  // Damage the last group of the IBAN as a poor scan would.
  std::vector<OcrWord> damaged = page_words;
  std::size_t target = damaged.size();
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    if (damaged[i].text == "695") target = i;
  }
  ASSERT_LT(target, damaged.size());
  damaged[target].text = "696";
  const std::vector<OcrWord> repaired = recover_labeled_ocr(image, damaged);
  ASSERT_EQ(repaired.size(), damaged.size());
  EXPECT_EQ(repaired[target].text, "695");
  EXPECT_EQ(repaired[target].line_key, damaged[target].line_key);
  // Everything off the IBAN's span is untouched.
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    if (damaged[i].line_key != damaged[target].line_key) {
      EXPECT_EQ(repaired[i], damaged[i]);
    }
  }
}

TEST(PageOcr, LayoutWordsAreReadAgainAfterTheLabelledLines) {
  // The left name starts with a full given name: the page OCR's first word
  // of that cell is re-read on its crop.
  TempDir dir;
  const auto doc = pdf::Document::open(
      fixtures::signer_block_pdf(dir / "signers.pdf", "Χαράλαμπος Λαμπρόπουλος"));
  const Image image = render_page_to_image(doc.load_page(0));
  const std::vector<OcrWord> labelled = recover_labeled_ocr(
      image, words_from_table(ocr_table(image, DEFAULT_OCR_LANG, PageSegMode::SingleBlock)));
  // The given name triggers one crop, read twice.
  std::vector<std::string> langs;
  const std::vector<OcrWord> reread = privacy_layout_fields::recover_layout_words(
      image, labelled, [&](const Image& crop, std::string_view lang) {
        langs.emplace_back(lang);
        return privacy_layout_fields::read_word_crop(crop, lang);
      });
  EXPECT_EQ(langs, (std::vector<std::string>{"ell", "ell+eng"}));
  EXPECT_EQ(static_cast<const std::vector<OcrWord>&>(ocr_words(image)), reread);
}

TEST(PageOcr, CellRecoveryRunsLastWithTheLanguage) {
  const Image blank(200, 100, Image::Format::Rgb, 255);
  std::vector<std::string> calls;
  ScopedSteps steps([&](const Image&, const std::vector<OcrWord>& words, std::string_view lang) {
    calls.push_back("cells:" + std::to_string(words.size()) + ":" + std::string(lang));
    OcrEvidence e(words);
    e.pending_cells.push_back({{0, 0, 1, 1}, "unresolved_cell_evidence"});
    return e;
  });
  const OcrEvidence e = ocr_words(blank, "eng");
  EXPECT_EQ(calls, (std::vector<std::string>{"cells:0:eng"}));
  EXPECT_TRUE(e.empty());
  EXPECT_EQ(e.pending_cells.size(), 1u);
}

TEST(PageOcr, RecoveryStepsWorkOnTheUprightCopy) {
  // A render 300 wide and 200 tall whose text runs top to bottom: the cell
  // recovery sees the copy 200 wide and 300 tall, and what it returns comes
  // back in the render's pixels.
  const Image render(300, 200, Image::Format::Rgb, 255);
  std::vector<std::pair<int, int>> seen;
  const OcrWord added{"12,50", 10, 20, 30, 8, {1, 1, 1}, std::nullopt};
  ScopedSteps steps([&](const Image& image, const std::vector<OcrWord>&, std::string_view) {
    seen.emplace_back(image.width(), image.height());
    OcrEvidence e(std::vector<OcrWord>{added});
    e.pending_cells.push_back({{10, 20, 30, 40}, "unresolved_cell_evidence"});
    return e;
  });
  const OcrEvidence e = ocr_words(render, "eng", 1);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{200, 300}}));
  EXPECT_EQ(e.turn.quarter_turns(), 1);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(e[0], (OcrWord{"12,50", 272, 10, 8, 30, {1, 1, 1}, std::nullopt}));
  ASSERT_EQ(e.pending_cells.size(), 1u);
  EXPECT_EQ(e.pending_cells[0].first, (CellBox{260, 10, 280, 30}));
}

}  // namespace
}  // namespace quorvel
