// Readings of an OCR page that hold a substantial part of a painted value:
// half a name, a whole word of it, most of a word's letters read through
// another line's ink, a run of an identifier's digits. Ordinary words, the
// neighbours of the paint, and parts too short to stand for a value give
// nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicons/lexicons.h"
#include "residual/residual_scan.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using residual_scan::PARTIAL_KNOWN_LABEL;
using residual_scan::partial_value_hits;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;

OcrWord word(const std::string& text, double left, double top, double width, double height,
             int line) {
  OcrWord w;
  w.text = text;
  w.left = left;
  w.top = top;
  w.width = width;
  w.height = height;
  w.line_key = {1, 1, line};
  return w;
}

Finding painted(FindingType type, const std::string& text, BBox box, int page = 0) {
  Finding f(type, text, page, "regex");
  f.bbox = box;
  f.bbox_parts = {box};
  return f;
}

class PartialValueHits : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

TEST_F(PartialValueHits, APartOfAPaintedValueIsReadWhereItStandsAndOrdinaryWordsAreNot) {
  const Finding company =
      painted(FindingType::COMPANY_NAME, "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.", {140, 82, 272, 94});
  const Finding tenant = painted(FindingType::NAME, "Ιωάννης Ραφαηλίδης", {350, 132, 465, 146});
  const Finding holder = painted(FindingType::NAME, "Σταύρος", {437, 182, 485, 196});
  const Finding first = painted(FindingType::NAME, "ΧΡΗΣΤΟΣ", {172, 474, 214, 484});
  const Finding afm = painted(FindingType::AFM, "479532899", {166, 300, 230, 311});
  const Finding amount = painted(FindingType::MONEY_AMOUNT, "1.245,60", {430, 600, 480, 611});
  const Finding mobile = painted(FindingType::PHONE, "6944 123456", {160, 250, 215, 261});
  const struct {
    const char* what;
    Finding value;
    OcrWord read;
    bool hit;
  } cases[] = {
      {"half a company's name, glued, on its place", company,
       word("ΚΑΠΠΑΛΟΓΙΝΝ", 141, 82, 131, 12, 1), true},
      {"a name's given name whole, on its place", tenant, word("Ιωάννης", 348, 132, 44, 12, 1),
       true},
      {"the same given name on another line of the page", tenant,
       word("Ιωάννης", 100, 400, 44, 12, 1), false},
      {"a label beside the name", tenant, word("ΜΙΣΘΩΤΗΣ", 360, 113, 58, 10, 1), false},
      {"a name read through the next line's ink, two lines tall", holder,
       word("πεδαύρθς", 429, 195, 52, 20, 1), true},
      {"a word of the row above sharing a name's letters", first,
       word("ΤΗΡΗΣΗΣ", 156, 459, 35, 6, 1), false},
      {"a word further down the page that ends as the name does", first,
       word("ΒΑΣΙΛΗΣ", 172, 520, 40, 10, 1), false},
      {"the first digits of a tax number on its place", afm, word("47953", 166, 300, 34, 11, 1),
       true},
      {"a year on the tax number's place", afm, word("2024", 166, 300, 30, 11, 1), false},
      {"five digits of a tax number elsewhere on the page", afm, word("47953", 300, 700, 34, 11, 1),
       false},
      {"seven digits of a tax number elsewhere on the page", afm,
       word("4795328", 300, 700, 48, 11, 1), true},
      {"the digits of a tax number inside a longer number", afm,
       word("1479532", 166, 300, 48, 11, 1), false},
      {"part of an amount on its place", amount, word("1.24", 430, 600, 25, 11, 1), false},
      {"a mobile's second group elsewhere on the page", mobile,
       word("123456", 300, 700, 40, 11, 1), true},
      {"a mobile's digits from its first group on, elsewhere", mobile,
       word("69441234", 300, 700, 52, 11, 1), true},
      {"a number elsewhere that begins inside one group of a mobile and ends inside the other",
       mobile, word("4412345", 124, 198, 39, 7, 1), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OcrWord> words = {c.read};
    const std::vector<Finding> known = {c.value};
    const std::vector<ResidualFinding> hits = partial_value_hits(words, 0, kDpi, known, {}, {});
    ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
    if (!c.hit) continue;
    const ResidualFinding& h = hits.front();
    EXPECT_EQ(h.label, PARTIAL_KNOWN_LABEL);
    EXPECT_EQ(h.text, c.read.text);
    EXPECT_EQ(h.extraction, Extraction::OCR);
    EXPECT_TRUE(h.known_only);
    ASSERT_EQ(h.bbox_parts.size(), 1u);
    EXPECT_DOUBLE_EQ(h.bbox_parts[0].x0, c.read.left);
    EXPECT_DOUBLE_EQ(h.bbox_parts[0].y1, c.read.top + c.read.height);
  }
}

// A painted person's surname read anywhere on the page (an addressee of
// the same family whose given name no rule reads), in Greek or in Latin
// look-alikes, a long one so read also with one letter read as another: a
// part of the painted value. A given name, a surname without a distinctive
// ending or a firm's word elsewhere names nobody.
TEST_F(PartialValueHits, APaintedSurnameReadAnywhereOnThePage) {
  const Finding child = painted(FindingType::NAME, "Μητροπούλου Δέσποινα", {100, 400, 220, 412});
  const Finding plain = painted(FindingType::NAME, "Κώστα Δέσποινα", {100, 400, 220, 412});
  const Finding firm = painted(FindingType::COMPANY_NAME, "ΜΗΤΡΟΠΟΥΛΟΥ Α.Ε.", {100, 400, 220, 412});
  const struct {
    const char* what;
    Finding value;
    const char* read;
    bool hit;
  } cases[] = {
      {"the surname in look-alikes, its N a Π and its A a Λ", child, "MHTPONOYAOY", true},
      {"the surname in plain look-alikes", child, "MHTPOΠOYΛOY", true},
      {"the surname written in Greek", child, "ΜΗΤΡΟΠΟΥΛΟΥ", true},
      {"the surname written in Greek with a letter wrong", child, "ΜΗΤΡΟΜΟΥΛΟΥ", false},
      {"the surname in look-alikes, its Π read as an M", child, "MHTPOMOYAOY", true},
      {"another surname in look-alikes", child, "KATZONOYAOY", false},
      {"two letters read as others", child, "MHTPOMOYAOZ", false},
      {"the given name in look-alikes", child, "AEZNOINA", false},
      {"a surname without a distinctive ending", plain, "KQZTA", false},
      {"a firm's word", firm, "MHTPONOYAOY", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OcrWord> words = {word(c.read, 300, 100, 90, 12, 1)};
    const std::vector<Finding> known = {c.value};
    const std::vector<ResidualFinding> hits = partial_value_hits(words, 0, kDpi, known, {}, {});
    ASSERT_EQ(hits.size(), c.hit ? 1u : 0u);
    if (!c.hit) continue;
    EXPECT_EQ(hits[0].text, c.read);
    EXPECT_EQ(hits[0].label, PARTIAL_KNOWN_LABEL);
    EXPECT_TRUE(hits[0].known_only);
  }
}

TEST_F(PartialValueHits, TwoWordsRunningOnAlongALineHoldAPartThatNeitherHoldsAlone) {
  const Finding company =
      painted(FindingType::COMPANY_NAME, "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.", {140, 82, 272, 94});
  // "ΚΑΠ" and "ΠΑΛΟΓΙ": together most of the value's first two words, read
  // anywhere on the page; neither a word of it alone.
  const std::vector<OcrWord> words = {word("Εργοδότης:", 73, 300, 62, 10, 1),
                                      word("ΚΑΠ", 141, 300, 20, 10, 1),
                                      word("ΠΑΛΟΓΙΣ", 163, 300, 60, 10, 1)};
  const std::vector<Finding> known = {company};
  const std::vector<ResidualFinding> hits = partial_value_hits(words, 0, kDpi, known, {}, {});
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].text, "ΚΑΠ ΠΑΛΟΓΙΣ");
  EXPECT_EQ(hits[0].bbox_parts.size(), 2u);
}

TEST_F(PartialValueHits, NothingOverProvedPaintOnAnotherPageOrAlreadyNamed) {
  const Finding tenant = painted(FindingType::NAME, "Ιωάννης Ραφαηλίδης", {350, 132, 465, 146});
  const std::vector<OcrWord> words = {word("Ιωάννης", 348, 132, 44, 12, 1)};
  const std::vector<Finding> known = {tenant};
  ASSERT_EQ(partial_value_hits(words, 0, kDpi, known, {}, {}).size(), 1u);

  // The reading lies inside paint the render proves solid.
  const std::vector<Box> proved = {Box{345, 130, 470, 148}};
  EXPECT_TRUE(partial_value_hits(words, 0, kDpi, known, proved, {}).empty());
  // The value stands on another page.
  EXPECT_TRUE(partial_value_hits(words, 1, kDpi, known, {}, {}).empty());
  // A hit of the page already holds the whole value there.
  ResidualFinding whole;
  whole.page_number = 0;
  whole.text = "Ιωάννης Ραφαηλίδης";
  whole.label = std::string(KNOWN_FINDING_LABEL);
  whole.bbox_parts = {BBox{348, 132, 465, 146}};
  const std::vector<ResidualFinding> hits = {whole};
  EXPECT_TRUE(partial_value_hits(words, 0, kDpi, known, {}, hits).empty());
}

}  // namespace
}  // namespace quorvel
