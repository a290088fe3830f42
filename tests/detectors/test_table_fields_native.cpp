// Table findings from text-layer rows given in code: tokens cut from the
// runs' glyphs, boxes in device space, and the pages whose glyph geometry is
// incomplete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "detectors/table_fields.h"
#include "support/detector_support.h"  // the packaged lexicons

namespace quorvel {
namespace {

// A run of `text` from x on the line whose top is `top` (device space,
// 12 high), one glyph box 6 wide per character, nothing for a space.
quorvel::Run run(std::string_view utf8, double x, double top) {
  quorvel::Run r;
  r.text = text::to_u32(utf8);
  r.left = x;
  r.top = top;
  r.bottom = top + 12;
  for (char32_t c : r.text) {
    if (c == U' ') {
      r.glyphs.push_back(std::nullopt);
    } else {
      r.glyphs.push_back(TokenBox{x, top, x + 6, top + 12});
    }
    x += 6;
  }
  r.right = x;
  return r;
}

// Header and two body rows of a name and an amount column.
VisualRows name_table() {
  VisualRows rows;
  rows.rows = {{run("Ονοματεπώνυμο", 100, 100), run("Ποσό", 300, 100)},
               {run("Γιώργος Παπαδάκης", 100, 130), run("120,50", 300, 130)},
               {run("Μαρία Ραφαηλίδου", 100, 148), run("80", 300, 148)}};
  // The first glyph as a page 842 high, y up, gives it at (100, 700, 110,
  // 712): in device space (100, 130, 110, 142).
  rows.rows[1][0].glyphs[0] = TokenBox{100, 130, 110, 142};
  return rows;
}

DetectionOptions names() {
  DetectionOptions o;
  o.names = true;
  return o;
}

TEST(TableNativeFindings, BoxesAreTheGlyphEnvelopesInDeviceSpace) {
  const std::vector<Finding> found =
      table_fields::native_findings(name_table(), {595, 842}, names(), 2);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].text, "Γιώργος Παπαδάκης");
  EXPECT_EQ(found[0].page_number, 2);
  // The glyph boxes as they are, not flipped: from the first glyph's
  // (100, 130) to the last one's right end.
  EXPECT_EQ(found[0].bbox, (BBox{100, 130, 202, 142}));
  EXPECT_EQ(found[1].bbox, (BBox{100, 148, 196, 160}));
}

TEST(TableNativeFindings, IncompleteGlyphGeometryEndsThePage) {
  // One character of the last word without a glyph box.
  VisualRows missing = name_table();
  missing.rows.back().back().glyphs.back() = std::nullopt;
  EXPECT_TRUE(table_fields::native_findings(missing, {595, 842}, names()).empty());
  // The last run's glyph list ends before its last word begins, or inside it.
  VisualRows short_list = name_table();
  quorvel::Run& name_run = short_list.rows.back().front();
  name_run.glyphs.resize(5);
  EXPECT_TRUE(table_fields::native_findings(short_list, {595, 842}, names()).empty());
  name_run.glyphs.resize(8);
  EXPECT_TRUE(table_fields::native_findings(short_list, {595, 842}, names()).empty());
  // Rows without glyph geometry.
  VisualRows bare = name_table();
  for (VisualRow& row : bare.rows) {
    for (quorvel::Run& r : row) r.glyphs.clear();
  }
  EXPECT_TRUE(table_fields::native_findings(bare, {595, 842}, names()).empty());
  // A token beyond the page.
  EXPECT_TRUE(table_fields::native_findings(name_table(), {595, 159}, names()).empty());
}


// A column of capitals under a name heading, beside the lessees' ΑΦΜ, whose
// rows give no known given name: the cells that open where the column's
// other cells open are names for review; one that opens elsewhere, or of
// small letters, is not.
TEST(TableNativeFindings, CapitalsThatOpenWithTheColumnAreNamesForReview) {
  VisualRows rows;
  rows.rows = {{run("Ακίνητο", 66, 100), run("Μισθωτής", 200, 100), run("ΑΦΜ", 330, 100),
                run("Έναρξη", 420, 100)},
               {run("Ηπείρου 8, Λάρισα", 20, 120), run("ΓΡΗΓΟΡΙΑΔΟΥ ΠΗΝΕΛΟΠΗ", 180, 120),
                run("526018151", 320, 120), run("01/02/2017", 410, 120)},
               {run("Ολύμπου 135, Τύρναβος", 20, 138), run("ΦΩΤΕΙΝΟΥ ΑΛΚΗΣΤΗ", 180, 138),
                run("908301668", 320, 138), run("01/09/2018", 410, 138)},
               {run("Βόλου 63, Λάρισα", 20, 156), run("ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", 180, 156),
                run("131860915", 320, 156), run("01/02/2019", 410, 156)},
               {run("Κύπρου 7, Λάρισα", 20, 174), run("ΚΕΝΤΡΙΚΗ ΑΠΟΘΗΚΗ", 200, 174),
                run("390996038", 320, 174), run("01/03/2018", 410, 174)},
               {run("Ρήγα 2, Λάρισα", 20, 192), run("Κεντρική Αποθήκη", 180, 192),
                run("526018151", 320, 192), run("01/05/2018", 410, 192)}};
  std::vector<std::pair<std::string, std::string>> listed;
  for (const Finding& f : table_fields::native_findings(rows, {595, 842}, names())) {
    if (f.type == FindingType::NAME) listed.emplace_back(f.text, f.source);
  }
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"ΓΡΗΓΟΡΙΑΔΟΥ ΠΗΝΕΛΟΠΗ", "table_cell"},
      {"ΦΩΤΕΙΝΟΥ ΑΛΚΗΣΤΗ", "label_context_review"},
      {"ΚΑΡΑΜΗΤΣΟΣ ΣΠΥΡΙΔΩΝ", "table_cell"}};
  EXPECT_EQ(listed, expected);
}

}  // namespace
}  // namespace quorvel
