#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "ocr/table_fields_ocr.h"
#include "support/detector_support.h"  // the packaged lexicons

namespace quorvel {
namespace {

// One OCR line: words at (x, top), 20 px high, 12 px a character, 8 px apart.
std::vector<OcrWord> line(std::string_view text, int x, int top, int block) {
  std::vector<OcrWord> out;
  for (const std::u32string& w : text::split(text::to_u32(text))) {
    const int width = 12 * static_cast<int>(w.size());
    out.push_back(OcrWord{text::to_utf8(w),
                          static_cast<double>(x),
                          static_cast<double>(top),
                          static_cast<double>(width),
                          20,
                          {block, 0, top},
                          std::nullopt,
                          {},
                          false});
    x += width + 8;
  }
  return out;
}

std::vector<OcrWord> page(const std::vector<std::vector<OcrWord>>& lines) {
  std::vector<OcrWord> out;
  for (const auto& l : lines) out.insert(out.end(), l.begin(), l.end());
  return out;
}

DetectionOptions names_and_addresses() {
  DetectionOptions o;
  o.names = true;
  o.address = true;
  return o;
}

TEST(TableOcrFindings, OneLineCellsAndAThreeLineCell) {
  // Name and address headings in separate OCR blocks still form one row.
  const std::vector<OcrWord> words =
      page({line("Ονοματεπώνυμο", 200, 100, 1), line("Διεύθυνση", 600, 100, 2),
            line("Γιώργος Παπαδάκης", 200, 130, 1), line("Λεωφόρος Βασιλίσσης", 600, 130, 2),
            line("Σοφίας 112", 600, 154, 2), line("Αθήνα", 600, 178, 2)});
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, names_and_addresses(), 4);
  ASSERT_EQ(found.size(), 2u);

  const OcrFinding& name = found[0];
  EXPECT_EQ(name.finding.text, "Γιώργος Παπαδάκης");
  EXPECT_EQ(name.finding.page_number, 4);
  EXPECT_EQ(name.finding.association_context, "table_column:NAME");
  EXPECT_FALSE(name.finding.bbox);
  EXPECT_TRUE(name.finding.bbox_parts.empty());
  // "Γιώργος" 200-284, "Παπαδάκης" 292-400; "Βασιλίσσης" ends at 824.
  EXPECT_EQ(name.content_box_parts, (std::vector<Box>{{200, 130, 400, 150}}));
  EXPECT_EQ(name.box, (Box{195, 125, 405, 155}));
  EXPECT_TRUE(name.box_parts.empty());

  const OcrFinding& address = found[1];
  EXPECT_EQ(address.finding.text, "Λεωφόρος Βασιλίσσης Σοφίας 112 Αθήνα");
  EXPECT_FALSE(address.finding.bbox);
  EXPECT_EQ(address.content_box_parts,
            (std::vector<Box>{{600, 130, 824, 150}, {600, 154, 716, 174}, {600, 178, 660, 198}}));
  EXPECT_EQ(address.box_parts,
            (std::vector<Box>{{595, 125, 829, 155}, {595, 149, 721, 179}, {595, 173, 665, 203}}));
  EXPECT_EQ(address.box, (Box{595, 125, 829, 203}));
  EXPECT_TRUE(address.rendered_content_box_parts.empty());
  EXPECT_TRUE(address.person_span.empty());
}

TEST(TableOcrFindings, ContentBoxesKeepTheFirstPixelsAtTheEdge) {
  // A cell starting at x 3: the widened box is clamped at 0, the content box
  // still starts at the word.
  const std::vector<OcrWord> words =
      page({line("Ονοματεπώνυμο", 3, 2, 1), line("Διεύθυνση", 600, 2, 1),
            line("Γιώργος Παπαδάκης", 3, 30, 1), line("Σταδίου 12", 600, 30, 1)});
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, names_and_addresses());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].box, (Box{0, 25, 208, 55}));
  EXPECT_EQ(found[0].content_box_parts, (std::vector<Box>{{3, 30, 203, 50}}));
}

// An AMKA column of a scanned sheet whose cell rule the engine reads into
// the value's word as two marks a pixel wide at the first digit's edge
// ("ή|20129594485", as a scan gives it): the engine's box of each
// character goes with the word, and the value's content box begins at the
// digits, where an even share of the word's width would leave the first
// digit out.
TEST(TableOcrFindings, AValueIsBoxedByTheEnginesCharacterBoxes) {
  DetectionOptions o;
  o.amka = true;
  std::vector<OcrWord> words = page({line("Α/Α", 100, 100, 1), line("ΑΜΚΑ", 300, 100, 1),
                                     line("Ποσό", 600, 100, 1), line("1", 100, 130, 1),
                                     line("ή|20129594485", 300, 130, 1), line("1,00", 600, 130, 1),
                                     line("2", 100, 160, 1), line("ή|23047916681", 300, 160, 1),
                                     line("2,00", 600, 160, 1)});
  for (OcrWord& w : words) {
    if (!w.text.ends_with("5") && !w.text.ends_with("681")) continue;
    w.width = 11 * 12;
    w.glyphs = {Box{300, w.top, 301, w.top + 20}, Box{300, w.top, 301, w.top + 20}};
    for (int k = 0; k < 11; ++k) {
      w.glyphs.push_back(Box{300.0 + 12 * k, w.top, 312.0 + 12 * k, w.top + 20});
    }
  }
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, o);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].finding.text, "20129594485");
  EXPECT_EQ(found[0].content_box_parts, (std::vector<Box>{{300, 130, 432, 150}}));
  // A word whose characters the engine did not box one by one is boxed
  // whole, never by a share of it.
  for (OcrWord& w : words) w.glyphs.clear();
  const std::vector<OcrFinding> unboxed = table_fields::ocr_findings(words, o);
  ASSERT_EQ(unboxed.size(), 2u);
  EXPECT_EQ(unboxed[0].content_box_parts, (std::vector<Box>{{300, 130, 432, 150}}));
}

TEST(TableOcrFindings, NoWordsNoTable) {
  EXPECT_TRUE(table_fields::ocr_findings({}, names_and_addresses()).empty());
  EXPECT_TRUE(table_fields::ocr_findings(line("Γιώργος Παπαδάκης", 3, 30, 1), names_and_addresses())
                  .empty());
}

}  // namespace
}  // namespace quorvel
