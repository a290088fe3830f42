#include "names/name_cell_edges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/lexicons.h"

namespace quorvel {
namespace {

using text::u32;

class NameCellEdges : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
};

// One word of a line: its text, left edge and width; every word 20 high.
struct Placed {
  const char* text;
  double left;
  double width;
};

TEST_F(NameCellEdges, WordsOnEitherSideOfACellsEdge) {
  struct Case {
    const char* what;
    std::vector<Placed> words;
    std::size_t first;
    std::size_t last;
    bool across;
  };
  const Case cases[] = {
      {"a word space apart", {{"Μαρία", 0, 60}, {"Οικονόμου", 70, 100}}, 0, 1, false},
      {"three heights apart, still one cell", {{"Μαρία", 0, 60}, {"Οικονόμου", 120, 100}}, 0, 1,
       false},
      {"more than three heights apart", {{"Έδρα", 0, 50}, {"Ειρήνης", 111, 80}}, 0, 1, true},
      {"a rule's stroke glued to the next word", {{"Μονοκατοικία", 0, 120}, {"|Ανδρέα", 127, 70}},
       0, 1, true},
      {"a rule's stroke glued to the word before", {{"Μονοκατοικία|", 0, 125}, {"Ανδρέα", 130, 70}},
       0, 1, true},
      {"a rule's stroke read as a word between", {{"Άννα", 0, 50}, {"|", 55, 4}, {"Ρήγα", 64, 50}},
       0, 2, true},
      {"a stroke before the first word is not between",
       {{"|Ανδρέα", 0, 70}, {"Λόντου", 78, 60}}, 0, 1, false},
      {"a stroke after the last word is not between", {{"Ανδρέα", 0, 70}, {"Λόντου|", 78, 60}}, 0,
       1, false},
      {"the far word outside the words asked about",
       {{"Ανδρέα", 0, 70}, {"Λόντου", 78, 60}, {"9", 400, 10}}, 0, 1, false},
      {"one word", {{"Μαρία", 0, 60}}, 0, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<std::u32string> texts;
    std::vector<LineBox> boxes;
    for (const Placed& p : c.words) {
      texts.push_back(u32(p.text));
      boxes.push_back({p.left, 0, p.left + p.width, 20});
    }
    EXPECT_EQ(ocr_words_across_cell_edge(texts, boxes, c.first, c.last), c.across) << c.what;
  }
}

TEST_F(NameCellEdges, LabelsBeforeTheirColon) {
  struct Case {
    const char* word;
    bool label;
  };
  const Case cases[] = {
      {"Επώνυμο:", true},   // the label as printed
      {"Επόνυμο:", true},   // a letter wrong
      {"Επωνυμο:", true},   // its accent lost
      {"Έδρα:", true},      // a short label itself
      {"Επόνυμο", false},   // no colon: a word of running text may be anything
      {"Μπαλτά:", false},   // a surname before a colon is no label
      {"Γεώργιος:", false}, // nor a given name
      {":", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(label_before_colon(u32(c.word)), c.label) << c.word;
}

}  // namespace
}  // namespace quorvel
