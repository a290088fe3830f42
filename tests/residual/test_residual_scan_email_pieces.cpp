// A piece of a painted e-mail address's local part that the copy leaves
// readable right before the paint is an alert; a label, a Greek word,
// figures, a word a column away or beyond another word, a sentence's short
// word, and a word on another row or after the paint are not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lexicons/lexicons.h"
#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using residual_scan::email_piece_hits;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;

// The defaults put a word at 101 to 109 down the page, inside the paint's 100 to 110, so a case
// that leaves them out is on the paint's row. The right edge is `left` plus `width`: 270 and 27
// end at 297, 3 points before the paint at 300.
OcrWord word(const std::string& text, double left, double width, double top = 101,
             double height = 8, int line = 1) {
  // The argument order changes here: `word` takes the width before the top, `ocr_word` takes the
  // top before the width.
  return fixtures::ocr_word(text, left, top, width, height, {1, line, 1});
}

// The value is the same for every type and page, so the cases of another kind or page differ from
// the first hit by that alone. It doesn't contain "loans" either: the expected hits rest on the
// word and its place, not on a match with the known text.
Finding painted(FindingType type, BBox box, int page = 0) {
  Finding f(type, "chalkida@trapeza-aigaiou.gr", page, "regex");
  f.bbox = box;
  f.bbox_parts = {box};
  return f;
}

// The address's paint, 10 points high.
const BBox kPaint{300, 100, 400, 110};

// Joins text and evidence so that one comparison checks the number of hits, their order, wording
// and evidence; an empty list means no hit.
std::vector<std::string> texts(const std::vector<ResidualFinding>& hits) {
  std::vector<std::string> out;
  for (const ResidualFinding& h : hits) out.push_back(h.text + " " + h.evidence);
  return out;
}

class EmailPieceHits : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  // Runs even when an ASSERT has ended the test body early, so the directory set above doesn't
  // carry over into later tests.
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// Gaps are measured from the paint's left edge at 300. "loans" at 270 ends at 297 and is a hit; at
// 250 it ends at 277, 23 points off, and is not. "j.doe" ends at 301, a point inside the paint,
// and still counts.
TEST_F(EmailPieceHits, APieceOfThePaintedAddressBesideItsPaintIsAnAlert) {
  const Finding email = painted(FindingType::EMAIL, kPaint);
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
  } cases[] = {
      {"a piece of the local part right before",
       {word("417", 240, 15), word("loans", 270, 27)},
       {email},
       {"loans email_piece_beside_paint"}},
      {"a piece with the sign read for its stop",
       {word("loans,", 268, 29)},
       {email},
       {"loans, email_piece_beside_paint"}},
      {"an initial, the stem of many words",
       {word("m", 288, 9)},
       {email},
       {"m email_piece_beside_paint"}},
      {"a piece into the paint's edge",
       {word("j.doe", 270, 31)},
       {email},
       {"j.doe email_piece_beside_paint"}},
      {"a label before the piece",
       {word("Email", 236, 27), word("loans", 270, 27)},
       {email},
       {"loans email_piece_beside_paint"}},
      // A sentence's word before the address: one of two or three letters,
      // or one that a word of letters runs on to.
      {"a word of two letters", {word("at", 288, 10)}, {email}, {}},
      {"a Greek word read in Latin look-alikes", {word("oto", 282, 15)}, {email}, {}},
      {"a sentence's word run on to",
       {word("write", 236, 27), word("loans", 270, 27)},
       {email},
       {}},
      {"a label before the address", {word("Email", 270, 27)}, {email}, {}},
      {"a label with its colon", {word("E-mail:", 262, 35)}, {email}, {}},
      {"a label with a letter misread", {word("e-mall", 266, 31)}, {email}, {}},
      // A town of the lexicon as an address spells it, its omega an o.
      {"a lexicon word spelt in Latin letters",
       {word("ioannina", 256, 42)},
       {email},
       {"ioannina email_piece_beside_paint"}},
      {"a piece two letters off a label",
       {word("e-mbll", 266, 31)},
       {email},
       {"e-mbll email_piece_beside_paint"}},
      {"a piece longer than the label it starts like",
       {word("emailer", 258, 39)},
       {email},
       {"emailer email_piece_beside_paint"}},
      {"a Greek word", {word("στο", 280, 17)}, {email}, {}},
      {"figures alone", {word("417", 280, 17)}, {email}, {}},
      {"a column's gap before the paint", {word("loans", 250, 27)}, {email}, {}},
      {"another word between", {word("loans", 270, 22), word("\u00b7", 294, 3)}, {email}, {}},
      {"the domain's last part after the paint", {word("gr", 403, 10)}, {email}, {}},
      {"a long word after the paint", {word("Thessaloniki", 403, 60)}, {email}, {}},
      {"on another row", {word("loans", 270, 27, 114, 8, 2)}, {email}, {}},
      {"a word taller than the paint", {word("Loans", 270, 27, 96, 16)}, {email}, {}},
      {"the paint of another kind",
       {word("loans", 270, 27)},
       {painted(FindingType::NAME, kPaint)},
       {}},
      {"the paint on another page",
       {word("loans", 270, 27)},
       {painted(FindingType::EMAIL, kPaint, 1)},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Proved paint and earlier hits are left empty, so the outcome depends on the words and known
    // findings alone.
    const std::vector<ResidualFinding> hits = email_piece_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "EMAIL");
      EXPECT_EQ(h.extraction, Extraction::OCR);
      // A failure here ends the whole test, and the cases after it don't run.
      ASSERT_EQ(h.bbox_parts.size(), 1u);
    }
  }
}

// The first call shows that this word and paint do give a hit; without it the two empty results
// below would prove nothing.
TEST_F(EmailPieceHits, APieceOnProvedPaintOrHeldByAHitGivesNothing) {
  const std::vector<OcrWord> words = {word("loans", 270, 27)};
  const std::vector<Finding> known{painted(FindingType::EMAIL, kPaint)};
  const std::vector<ResidualFinding> found = email_piece_hits(words, 0, kDpi, known, {}, {});
  ASSERT_EQ(found.size(), 1u);
  // The box is the word's own, not the paint's: 270 + 27 = 297 and 101 + 8 = 109.
  EXPECT_EQ(found[0].bbox_parts[0], (BBox{270, 101, 297, 109}));
  // Covers the word's box as well as the paint.
  const std::vector<Box> proved{Box{266, 98, 402, 112}};
  EXPECT_TRUE(email_piece_hits(words, 0, kDpi, known, proved, {}).empty());
  ResidualFinding given;
  given.page_number = 0;
  // The text holds "loans" inside a longer address, and its box from 270 to 400 spans both word
  // and paint.
  given.text = "loans.chalkida@trapeza-aigaiou.gr";
  given.label = "EMAIL";
  given.bbox_parts = {BBox{270, 100, 400, 110}};
  const std::vector<ResidualFinding> here{given};
  EXPECT_TRUE(email_piece_hits(words, 0, kDpi, known, {}, here).empty());
}

}  // namespace
}  // namespace quorvel
