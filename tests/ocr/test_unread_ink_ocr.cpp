// Grey print read by the page OCR: a scanned notice whose holder's name
// (grey 175) and IBAN (grey 190) the block read takes for paper. The page
// read gives their words, in the page's pixels, each once.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/unread_ink.h"
#include "pdf/pdf_engine.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

const fs::path kGreyNotice = fs::path(QUORVEL_SOURCE_DIR) / "tests/data/scans/grey_notice_scanned.pdf";

Image first_page(const fs::path& pdf) {
  const pdf::Document doc = pdf::Document::open(pdf);
  return render_page_to_image(doc.load_page(0), DEFAULT_DPI);
}

// The words' texts, folded and without blanks.
std::u32string joined(const std::vector<OcrWord>& words) {
  std::u32string out;
  for (const OcrWord& w : words) {
    for (const char32_t c : text::casefold(text::to_u32(w.text))) {
      if (!text::is_space(c)) out += c;
    }
  }
  return out;
}

std::u32string folded(std::string_view s) {
  std::u32string out;
  for (const char32_t c : text::casefold(text::to_u32(s))) {
    if (!text::is_space(c)) out += c;
  }
  return out;
}

TEST(UnreadInkPage, GreyNameAndIbanAreReadOnTheSecondReading) {
  const Image image = first_page(kGreyNotice);
  const std::vector<OcrWord> block = words_from_table(read_page_rows(image, DEFAULT_OCR_LANG));
  const std::string name = "Αναγνωστοπούλου";
  const std::string iban = "GR5401702400000012345678901";
  // The block read alone leaves both lines as paper, and their ink as bands.
  EXPECT_EQ(joined(block).find(folded(name)), std::u32string::npos);
  EXPECT_EQ(joined(block).find(folded(iban)), std::u32string::npos);
  const std::vector<unread_ink::InkBand> before = unread_ink::unread_bands(image, block);
  EXPECT_GE(before.size(), 2u);

  const OcrEvidence read = ocr_words(image);
  const std::vector<OcrWord> words(read.begin(), read.end());
  EXPECT_NE(joined(words).find(folded(name)), std::u32string::npos) << testing::PrintToString(words);
  EXPECT_NE(joined(words).find(folded(iban)), std::u32string::npos) << testing::PrintToString(words);
  // Every word of the block read stays, and none is there twice.
  for (const OcrWord& w : block) {
    EXPECT_EQ(std::count(words.begin(), words.end(), w), 1) << w;
  }
  // The new words stand on the grey ink, inside the page.
  for (const OcrWord& w : words) {
    if (w.text != name) continue;
    EXPECT_TRUE(std::any_of(before.begin(), before.end(), [&](const unread_ink::InkBand& b) {
      return w.left >= b.box.x0 - 2 && w.left + w.width <= b.box.x1 + 2 && w.top >= b.box.y0 - 2 &&
             w.top + w.height <= b.box.y1 + 2;
    })) << w;
  }
  // Nothing of the grey lines stays unread.
  EXPECT_TRUE(unread_ink::unread_bands(image, words).empty());
}

// Scanned bills and an invoice whose customer block stands beside the
// seller's column, its lines set at another pitch: the page read runs two
// of its lines into one tall garbled line ("1 K552 36" for the insurance
// number over the postcode, ".. λα άκης" for a name over its street). The
// page read gives each of them as a line of its own, its value whole.
TEST(MergedLinesPage, TwoLinesReadAsOneAreEachReadWhole) {
  struct Case {
    const char* file;
    std::vector<std::vector<std::string>> lines;  // words read on one line
  } cases[] = {
      {"wp_water_bill_scanned.pdf", {{"12038526948"}, {"552", "36"}}},
      {"n_wp_invoice_scanned.pdf", {{"Μιχαήλ", "Τζανακάκης"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const OcrEvidence read =
        ocr_words(first_page(fs::path(QUORVEL_SOURCE_DIR) / "tests/data/producers" / c.file));
    std::map<LineKey, std::vector<std::string>> lines;
    for (const OcrWord& w : read) lines[w.line_key].push_back(w.text);
    for (const std::vector<std::string>& words : c.lines) {
      const bool held = std::any_of(lines.begin(), lines.end(), [&](const auto& line) {
        return std::all_of(words.begin(), words.end(), [&](const std::string& w) {
          return std::find(line.second.begin(), line.second.end(), w) != line.second.end();
        });
      });
      EXPECT_TRUE(held) << testing::PrintToString(words) << " not on one line";
    }
  }
}

}  // namespace
}  // namespace quorvel
