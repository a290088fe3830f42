// Given names garbled in the cells of a column of names, read again on
// their crops.
#include "ocr/name_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/cell_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"

namespace quorvel::name_cells {
namespace {

using text::u32;

// The arguments are text, left, top, width and height, then three numbers shared by the words of
// one row, such as {1, 1, 16} for the row near 864.
constexpr auto& W = fixtures::ocr_word;

// A rule's stroke before the capital is passed over, so "|Γκρυπολα" still counts, while a digit
// inside the word rules it out, as in "Αλέξ4νδρος". A known given name or a surname's ending rules
// it out too, however well the rest of its shape fits.
TEST(NameCells, AWordThatMayBeAGarbledGivenName) {
  const struct {
    const char* word;
    bool garbled;
  } cases[] = {
      {"Αλέξανόρος", true},    // a letter misread
      {"Γκρυπολα", true},      // a cell's rule taken in
      {"|Γκρυπολα", true},     // the rule's stroke at its edge
      {"Αλέξανδρος", false},   // a known given name
      {"Μητρόπουλος", false},  // a surname's ending
      {"Ζήση", false},
      {"αλέξανόρος", false},  // no capital first
      {"Alexanoros", false},  // no Greek letter
      {"Αλέ", false},         // too short
      {"22/05/2014", false},
      {"Αλέξ4νδρος", false},
  };
  for (const auto& c : cases) EXPECT_EQ(garbled_given_name(u32(c.word)), c.garbled) << c.word;
}

// A table under its heading: one row of cells per line, 46 pixels apart.
std::vector<OcrWord> children(const char* heading, const char* second_given) {
  // The order matters: the tests below address these words by index, 5 for the second surname and
  // 6 for second_given. A word inserted before them shifts both.
  return {W(heading, 180, 770, 174, 31, {1, 1, 14}),
          W("Ημ.", 735, 779, 32, 21, {1, 1, 14}),
          W("Μητρόπουλος", 185, 818, 162, 24, {1, 1, 15}),
          W("Ιωάννης", 357, 819, 91, 24, {1, 1, 15}),
          W("22/05/2014", 734, 820, 137, 24, {1, 1, 15}),
          W("Μητρόπουλος", 184, 864, 163, 24, {1, 1, 16}),
          W(second_given, 355, 865, 141, 24, {1, 1, 16}),
          W("30/10/2021", 733, 866, 134, 24, {1, 1, 16}),
          W("Καταβολές:", 168, 934, 128, 24, {1, 1, 17}),
          W("Περίοδος", 183, 980, 98, 34, {1, 1, 18})};
}

// A row is read again only close under a heading that names a person, and only when it holds no
// known given name. In children() the first row starts at 818, 17 pixels below the heading's
// bottom at 770 + 31 = 801. In the last case it starts at 900, 99 pixels below, and is left alone.
TEST(NameCells, TheGarbledWordsOfNameCellsThatHoldNoGivenName) {
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    // Indices into words. In the wrapped case 9 is "Γκρυπολα"; the stroke at 11 and the surname at
    // 12 are not listed.
    std::vector<std::size_t> read;
  } cases[] = {
      {"the cell without a given name", children("Ονοματεπώνυμο", "Αλέξανόρος"), {6}},
      {"the heading with its colon", children("Ονοματεπώνυμο:", "Αλέξανόρος"), {6}},
      {"every cell holds a given name", children("Ονοματεπώνυμο", "Αλέξανδρος"), {}},
      {"a heading that names no person", children("Περιγραφή", "Αλέξανόρος"), {}},
      {"a given name wrapped, the rule taken in, after another cell",
       {W("Μισθωτής", 302, 664, 138, 24, {2, 1, 1}), W("Α.Φ.Μ.", 675, 667, 87, 19, {2, 1, 1}),
        W("Α1", 184, 723, 28, 18, {2, 1, 3}), W("Σωτήριος", 303, 723, 109, 24, {2, 1, 3}),
        W("Βασιλάκος", 422, 724, 128, 24, {2, 1, 3}), W("Β1", 185, 814, 27, 18, {1, 1, 10}),
        W("Δημοσθένης", 301, 814, 142, 24, {1, 1, 10}),
        W("Παπαϊωάννου", 452, 815, 166, 20, {1, 1, 10}), W("Β2", 185, 874, 28, 18, {1, 1, 11}),
        W("Γκρυπολα", 283, 860, 135, 25, {1, 1, 11}), W("621268295", 675, 877, 131, 19, {1, 1, 11}),
        W("|", 283, 896, 1, 8, {1, 1, 12}), W("Αναγνωστοπούλου", 300, 889, 222, 23, {1, 1, 12})},
       {9}},
      {"too far under the heading",
       {W("Ονοματεπώνυμο", 180, 770, 174, 31, {1, 1, 1}),
        W("Μητρόπουλος", 185, 900, 162, 24, {1, 1, 2}),
        W("Αλέξανόρος", 355, 900, 141, 24, {1, 1, 2})},
       {}},
  };
  for (const auto& c : cases) EXPECT_EQ(name_cells_to_read(c.words), c.read) << c.what;
}

// The word changes only when the two readings together yield one given name. "Αλέξανδρος" against
// "Αλέξανδρα" is a conflict, so the page's own text and box stay.
TEST(NameCells, AGarbledGivenNameReadsTheNameItsCropGives) {
  using Crop = fixtures::CropWord;
  const struct {
    const char* what;
    std::vector<std::vector<Crop>> readings;  // as it stands, then enlarged
    const char* text;
    // Expected left on the page. The crop begins at 355 - 12 = 343, so a name at 10 in it lands on
    // 353. Positions in the enlarged reading are halved: 40 gives 343 + 20 = 363.
    double left;
  } cases[] = {
      // The crop starts half the word's height (12) left of it.
      {"read right as it stands", {{Crop("Αλέξανδρος", 10, 140)}, {"Αλέξανόρος"}}, "Αλέξανδρος",
       353},
      {"read right enlarged", {{"Αλέξανόρος"}, {Crop("Αλέξανδρος", 40, 280)}}, "Αλέξανδρος",
       363},
      {"a quote read before it", {{Crop("\"Αλέξανδρος", 0, 153)}, {}}, "Αλέξανδρος", 343},
      {"the rule's stroke read apart",
       {{Crop("|", 0, 1), Crop("Αλέξανδρος", 20, 140)}, {}}, "Αλέξανδρος", 363},
      {"two given names", {{"Αλέξανδρος"}, {"Αλέξανδρα"}}, "Αλέξανόρος", 355},
      {"no given name", {{"Αλέξανόρος"}, {"Αλεξανόρος"}}, "Αλέξανόρος", 355},
      {"two words", {{"Αλέξανδρος", "Ιωάννης"}, {}}, "Αλέξανόρος", 355},
  };
  // Blank, because the script supplies the readings. It only has to contain the boxes, the lowest
  // of which ends at 980 + 34 = 1014.
  const Image page = fixtures::white_page(1400, 1200);
  for (const auto& c : cases) {
    fixtures::ScriptedCropReader reader{c.readings};
    const std::vector<OcrWord> out =
        reread_name_cells(page, children("Ονοματεπώνυμο", "Αλέξανόρος"), reader.reader());
    // The enlarged reading is asked for even when the first already gave a known name; otherwise a
    // conflicting second name would go unnoticed.
    EXPECT_EQ(reader.calls, 2u) << c.what;
    EXPECT_EQ(out[6].text, c.text) << c.what;
    EXPECT_EQ(out[6].left, c.left) << c.what;
    // Only the horizontal position follows the crop; top and height stay those of the garbled
    // word.
    EXPECT_EQ(out[6].top, 865) << c.what;
    EXPECT_EQ(out[6].height, 24) << c.what;
    EXPECT_EQ(out[5].text, "Μητρόπουλος") << c.what;
  }
}

TEST(NameCells, NoCellToReadCostsNoEngineRun) {
  fixtures::ScriptedCropReader reader{{{"Αλέξανδρος"}}};
  const std::vector<OcrWord> words = children("Ονοματεπώνυμο", "Αλέξανδρος");
  // Compares the whole list, so texts, boxes and order must come back untouched.
  EXPECT_EQ(reread_name_cells(fixtures::white_page(1400, 1200), words, reader.reader()), words);
  EXPECT_EQ(reader.calls, 0u);
}

}  // namespace
}  // namespace quorvel::name_cells
