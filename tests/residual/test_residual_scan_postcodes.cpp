// Postcodes read on an OCR page of the copy with no label that the text
// checks know: under a postcode label on the line above (also read in Latin
// look-alikes), after the paint of a known address on its row, or opening
// the row under it. A postcode-shaped number anywhere else, one over proved
// paint, one that a figure continues and one that a hit already holds give
// nothing. A street of a list left readable in the cell before its row's
// painted postcode is an alert too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using residual_scan::postcode_hits;
using residual_scan::street_hits;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;

// A word 10 pixels high on line `line` of the page's first block.
OcrWord word(const std::string& text, double left, double top, double width, int line) {
  return fixtures::ocr_word(text, left, top, width, 10, {1, line, 1});
}

Finding address(BBox box, int page = 0) {
  Finding f(FindingType::ADDRESS, "Ερμού 45", page, "regex");
  f.bbox = box;
  f.bbox_parts = {box};
  return f;
}

std::vector<std::string> texts(const std::vector<ResidualFinding>& hits) {
  std::vector<std::string> out;
  for (const ResidualFinding& h : hits) out.push_back(h.text + " " + h.evidence);
  return out;
}

TEST(PostcodeHits, APostcodeUnderItsLabelOrBesideAKnownAddressIsAnAlert) {
  // The street's paint at x 40..90 on the row at y 100.
  const Finding street = address({40, 100, 90, 110});
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
  } cases[] = {
      {"under a bold label read in Latin look-alikes",
       {word("Βάρος", 40, 50, 30, 1), word("T.K.", 200, 50, 20, 1), word("Δέματα", 300, 50, 35, 1),
        word("3,5", 40, 65, 15, 2), word("kg", 60, 65, 12, 2), word("106", 200, 65, 18, 2),
        word("79", 222, 65, 12, 2), word("2", 300, 65, 6, 2)},
       {},
       {"106 79 postcode_under_label"}},
      {"under a heading that is no label",
       {word("Βάρος", 40, 50, 30, 1), word("Κωδ.", 200, 50, 20, 1), word("10679", 200, 65, 30, 2)},
       {},
       {}},
      {"opening the row under the address's paint",
       {word("105", 42, 115, 18, 2), word("63", 64, 115, 12, 2), word("Αθήνα", 80, 115, 30, 2)},
       {street},
       {"105 63 postcode_beside_painted_address"}},
      {"after the address's paint on its row",
       {word(",", 92, 100, 3, 1), word("10563", 100, 100, 30, 1), word("Αθήνα", 135, 100, 30, 1)},
       {street},
       {"10563 postcode_beside_painted_address"}},
      {"far below the address",
       {word("105", 42, 160, 18, 2), word("63", 64, 160, 12, 2)},
       {street},
       {}},
      {"a known address of another page",
       {word("105", 42, 115, 18, 2), word("63", 64, 115, 12, 2)},
       {address({40, 100, 90, 110}, 1)},
       {}},
      {"a phone number's groups beside the address",
       {word("210", 100, 100, 18, 1), word("765", 122, 100, 18, 1), word("43", 144, 100, 12, 1),
        word("21", 160, 100, 12, 1)},
       {street},
       {}},
      {"a postcode-shaped number with no label and no address",
       {word("Σύνολο", 40, 100, 40, 1), word("105", 100, 100, 18, 1), word("63", 122, 100, 12, 1)},
       {},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits = postcode_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "POSTAL_CODE");
      EXPECT_EQ(h.extraction, Extraction::OCR);
      EXPECT_FALSE(h.known_only);
      EXPECT_FALSE(h.bbox_parts.empty());
    }
  }
}

TEST(PostcodeHits, NoneOverProvedPaintOrWhereAHitHoldsIt) {
  const std::vector<Finding> known{address({40, 100, 90, 110})};
  const std::vector<OcrWord> words{word("105", 42, 115, 18, 2), word("63", 64, 115, 12, 2)};
  ASSERT_EQ(postcode_hits(words, 0, kDpi, known, {}, {}).size(), 1u);
  // Proved paint over the reading (render pixels, here points).
  const std::vector<Box> proved{Box{40, 113, 80, 127}};
  EXPECT_TRUE(postcode_hits(words, 0, kDpi, known, proved, {}).empty());
  // A hit of the text checks on its place.
  ResidualFinding given;
  given.page_number = 0;
  given.text = "105 63";
  given.label = "POSTAL_CODE";
  given.bbox_parts = {BBox{42, 115, 76, 125}};
  const std::vector<ResidualFinding> here{given};
  EXPECT_TRUE(postcode_hits(words, 0, kDpi, known, {}, here).empty());
  // Elsewhere on the page, it does not stand for this one.
  given.bbox_parts = {BBox{300, 400, 330, 410}};
  const std::vector<ResidualFinding> elsewhere{given};
  EXPECT_EQ(postcode_hits(words, 0, kDpi, known, {}, elsewhere).size(), 1u);
}

Finding postcode(BBox box) {
  Finding f(FindingType::POSTAL_CODE, "262 21", 0, "table_cell");
  f.bbox = box;
  return f;
}

// "Ερμού 41" on the row at y 100, its street from `left` on, and `more`
// after it.
std::vector<OcrWord> street_words(double left, std::vector<OcrWord> more = {}) {
  std::vector<OcrWord> words{word("Ερμού", left, 100, 30, 1), word("41", left + 34, 100, 12, 1)};
  words.insert(words.end(), more.begin(), more.end());
  return words;
}

TEST(StreetHits, AStreetInTheCellBeforeItsRowsPaintedPostcodeIsAnAlert) {
  // The postcode's paint at x 300..335 on the row at y 100.
  const Finding code = postcode({300, 100, 335, 110});
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
  } cases[] = {
      {"a street and its number, a name before it",
       {word("ΣΤΑΘΟΠΟΥΛΟΣ", 20, 100, 70, 1), word("Μαιζώνος", 180, 100, 50, 1),
        word("118", 234, 100, 18, 1)},
       {code},
       {"Μαιζώνος 118 street_beside_painted_postcode"}},
      {"a street of two words, its floor after a comma",
       {word("Αγίου", 160, 100, 30, 1), word("Νικολάου", 194, 100, 45, 1),
        word("41,", 243, 100, 15, 1), word("2ος", 262, 100, 15, 1), word("όρ.", 281, 100, 12, 1)},
       {code},
       {"Αγίου Νικολάου 41 street_beside_painted_postcode"}},
      {"the paint's edge read as a bar before the postcode",
       {word("Ερμού", 200, 100, 30, 1), word("41,", 234, 100, 15, 1), word("op.", 253, 100, 12, 1),
        word("|", 296, 98, 3, 1)},
       {code},
       {"Ερμού 41 street_beside_painted_postcode"}},
      {"a word without a number", {word("Διαμέρισμα", 200, 100, 60, 1)}, {code}, {}},
      {"a street in small letters", {word("ερμού", 200, 100, 30, 1), word("41", 234, 100, 12, 1)},
       {code}, {}},
      {"a word of another cell between it and the postcode",
       street_words(200, {word("Αύγουστος", 265, 100, 30, 1)}),
       {code},
       {}},
      {"the postcode more than twelve heights on", street_words(100), {code}, {}},
      {"the postcode on the row below", street_words(200), {postcode({300, 115, 335, 125})}, {}},
      {"a known address, no postcode", street_words(200), {address({300, 100, 335, 110})}, {}},
      {"a street numbered as a year is",
       {word("Σταδίου", 200, 100, 40, 1), word("2025", 244, 100, 24, 1)},
       {code},
       {"Σταδίου 2025 street_beside_painted_postcode"}},
      // A date is no street: a rent's month and year before the painted
      // address, a title's year after its year's word.
      {"a month and its year",
       {word("Μίσθωµα", 140, 100, 40, 1), word("Δεκεμβρίου", 184, 100, 50, 1),
        word("2025", 238, 100, 24, 1), word("για", 266, 100, 16, 1)},
       {code},
       {}},
      {"a month in the nominative and a day",
       {word("Μάιος", 200, 100, 30, 1), word("3", 234, 100, 6, 1)},
       {code},
       {}},
      // A bill's numbered field is no street: the supply's number, and the
      // issue's day of a date read apart from its month.
      {"a bill's field and its number",
       {word("Παροχής", 200, 100, 40, 1), word("4", 244, 100, 6, 1)},
       {code},
       {}},
      {"an issue's day",
       {word("ΕΚΔΟΣΗΣ", 196, 100, 44, 1), word("12", 244, 100, 12, 1)},
       {code},
       {}},
      {"a year after a year's word",
       {word("ΕΙΣΦΟΡΩΝ", 160, 100, 50, 1), word("ΕΤΟΥΣ", 214, 100, 36, 1),
        word("2025", 254, 100, 24, 1)},
       {code},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits = street_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "ADDRESS");
      EXPECT_EQ(h.extraction, Extraction::OCR);
      EXPECT_FALSE(h.bbox_parts.empty());
    }
  }
  // Over proved paint, or where a hit holds it on its place: nothing.
  const std::vector<OcrWord> words = street_words(200);
  const std::vector<Finding> known{code};
  ASSERT_EQ(street_hits(words, 0, kDpi, known, {}, {}).size(), 1u);
  const std::vector<Box> proved{Box{198, 98, 250, 112}};
  EXPECT_TRUE(street_hits(words, 0, kDpi, known, proved, {}).empty());
  ResidualFinding given;
  given.page_number = 0;
  given.text = "Ερμού 41";
  given.label = "ADDRESS";
  given.bbox_parts = {BBox{200, 100, 246, 110}};
  const std::vector<ResidualFinding> here{given};
  EXPECT_TRUE(street_hits(words, 0, kDpi, known, {}, here).empty());
}

}  // namespace
}  // namespace quorvel
