/*
 * Checks that OCR value records keep fractional pixel coordinates, so copies compare and hash
 * equal while a sub-pixel change gives a different record.
 */
#include "records/ocr_records.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace quorvel {
namespace {

template <typename T>
std::string printed(const T& value) {
  std::ostringstream os;
  os << value;
  return os.str();
}

TEST(OcrWordRecord, FractionalCoordinatesSurviveEqualityHashAndPrinting) {
  const OcrWord word{"123", 10.25, 20.5, 30.75, 12.125, {1, 2, 3}, std::nullopt};
  // The trailing std::nullopt leaves no trace in the printed text.
  EXPECT_EQ(printed(word), "OcrWord(\"123\", 10.25, 20.5, 30.75, 12.125, (1, 2, 3))");

  OcrWord copy = word;
  EXPECT_EQ(copy, word);
  EXPECT_EQ(std::hash<OcrWord>{}(copy), std::hash<OcrWord>{}(word));

  // A quarter pixel on any edge is another word.
  for (double OcrWord::*field :
       {&OcrWord::left, &OcrWord::top, &OcrWord::width, &OcrWord::height}) {
    OcrWord moved = word;
    // 10.25 becomes 10.5 here, so a hash that truncated to whole pixels would see 10 both times
    // and fail below.
    moved.*field += 0.25;
    EXPECT_NE(moved, word);
    EXPECT_NE(std::hash<OcrWord>{}(moved), std::hash<OcrWord>{}(word));
  }
}

TEST(OcrWordRecord, NegativeZeroIsZero) {
  const OcrWord zero{"a", 0.0, 0.0, 5, 5, {}, std::nullopt};
  const OcrWord negative{"a", -0.0, -0.0, 5, 5, {}, std::nullopt};
  EXPECT_EQ(negative, zero);
  // -0.0 == 0.0 although their sign bits differ, so hashing the raw bytes would give equal words
  // different hashes.
  EXPECT_EQ(std::hash<OcrWord>{}(negative), std::hash<OcrWord>{}(zero));
  EXPECT_EQ(std::hash<Box>{}(Box{-0.0, 0, -0.0, 1}), std::hash<Box>{}(Box{0, 0, 0, 1}));
}

TEST(OcrFindingRecord, FractionalBoxesSurviveEqualityAndHash) {
  const Box box{10.0, 20.0, 1653.6111111111111, 40.0};
  const OcrFinding finding{Finding(FindingType::ALL_NUMBERS, "12", 0, "all_numbers"),
                           box,
                           {box, {5.5, 20, 9.25, 40}},
                           {box},
                           {},
                           {},
                           false};
  // Default stream precision is six significant digits, hence 1653.61; the stored double is
  // compared in full further down.
  EXPECT_EQ(printed(box), "(10, 20, 1653.61, 40)");

  const OcrFinding copy = finding;
  EXPECT_EQ(copy, finding);
  EXPECT_EQ(copy.box.x1, 1653.6111111111111);
  EXPECT_EQ(std::hash<OcrFinding>{}(copy), std::hash<OcrFinding>{}(finding));

  OcrFinding rounded = finding;
  rounded.box.x1 = 1654;
  EXPECT_NE(rounded, finding);
  EXPECT_NE(std::hash<OcrFinding>{}(rounded), std::hash<OcrFinding>{}(finding));
  OcrFinding part_moved = finding;
  // Only the second part moves, 5.5 to 5.0, while box stays put, so equality and hash must reach
  // into the elements of box_parts.
  part_moved.box_parts[1].x0 = 5.0;
  EXPECT_NE(part_moved, finding);
  EXPECT_NE(std::hash<OcrFinding>{}(part_moved), std::hash<OcrFinding>{}(finding));
}

}  // namespace
}  // namespace quorvel
