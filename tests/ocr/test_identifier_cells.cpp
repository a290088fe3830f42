// Tax and social-security numbers of a scan's cells read with a figure too
// many, too few or a letter for a figure, read again on their crops under
// their column's heading or after their label.
#include "ocr/identifier_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "base/text.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using text::u32;

OcrWord W(std::string t, double left, double top, double width, double height,
          LineKey key = {1, 1, 1}) {
  return OcrWord{std::move(t), left, top, width, height, key, std::nullopt, {}, false};
}

Image white(int w, int h) { return Image(w, h, Image::Format::Rgb, 255); }

using FakeCropReader = fixtures::ScriptedCropReader;

TEST(IdentifierHeading, TheKindAWordNamesAsHeadingOrLabel) {
  const std::pair<const char*, std::optional<FindingType>> cases[] = {
      {"ΑΦΜ", FindingType::AFM},       {"Α.Φ.Μ.", FindingType::AFM},
      {"ΑΦΜ:", FindingType::AFM},      {"ΑΜΚΑ", FindingType::AMKA},
      {"Α.Μ.Κ.Α.", FindingType::AMKA}, {"AMKA", FindingType::AMKA},  // in Latin look-alikes
      // Stops read out of place or as commas.
      {"AM.KA,", FindingType::AMKA},   {"A.M.K.A", FindingType::AMKA},
      {"ΑΜ.ΚΑ.", FindingType::AMKA},   {"Α,Φ.Μ", FindingType::AFM},
      {".,.", std::nullopt},           {"ΑΜ.ΚΑ.Σ", std::nullopt},
      {"IBAN", std::nullopt},          {"Ονοματεπώνυμο", std::nullopt},
      {"462809563", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& [word, kind] : cases) {
    EXPECT_EQ(identifier_heading(u32(word)), kind) << word;
  }
}

TEST(IdentifierReading, TheNumberOfTheKindThatAWordReads) {
  struct Case {
    const char* word;
    FindingType kind;
    std::optional<std::u32string> number;
  };
  const Case cases[] = {
      // As it stands, the rule's marks and a stop at its edges left out.
      {"|462809563.", FindingType::AFM, U"462809563"},
      {"19100040955,", FindingType::AMKA, U"19100040955"},
      // A letter for the figure it looks like.
      {"4628O9563", FindingType::AFM, U"462809563"},
      {"l9100040955", FindingType::AMKA, U"19100040955"},
      // A figure too many: no figure is left out on a guess, though leaving
      // out the 5 would give a number that passes.
      {"4625809563", FindingType::AFM, std::nullopt},
      // A failing check, a figure too few, two letters, another length.
      {"462809564", FindingType::AFM, std::nullopt},
      {"29443576", FindingType::AFM, std::nullopt},
      {"4O28O9563", FindingType::AFM, std::nullopt},
      {"462809563", FindingType::AMKA, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identifier_reading(u32(c.word), c.kind), c.number) << c.word;
  }
}

TEST(DamagedIdentifier, FiguresEnoughForANumberWhoseReadingFails) {
  const std::tuple<const char*, FindingType, bool> cases[] = {
      {"(7462099061", FindingType::AFM, true},   // a figure too many
      {"29443576", FindingType::AFM, true},      // a figure too few
      {"4628O9563", FindingType::AFM, true},     // a letter for a figure
      {"462809564", FindingType::AFM, true},     // nine figures, the check failing
      {"9100040955", FindingType::AMKA, true},
      {"[462809563", FindingType::AFM, false},   // a sound number
      {"69552142321", FindingType::AFM, false},  // two figures too many
      {"2944357", FindingType::AFM, false},      // two too few
      {"46A8O9563", FindingType::AFM, false},    // two letters
      {"07/03/2025", FindingType::AFM, false},
      {"Γεωργιάδου", FindingType::AFM, false},
  };
  for (const auto& [word, kind, damaged] : cases) {
    EXPECT_EQ(damaged_identifier(u32(word), kind), damaged) << word;
  }
}

TEST(IdentifierOfReadings, OneNumberTheCropsOrElseThePageDecide) {
  using Crops = std::vector<std::vector<std::u32string>>;
  struct Case {
    const char* page;
    Crops crops;
    std::optional<std::u32string> number;
  };
  const Case cases[] = {
      // The crops read the number whole; the page's reading of a figure too
      // many alone holds three.
      {"(7462099061", {{U"746209961"}, {U"", U"746209961"}}, U"746209961"},
      {"29443576", {{U"829443576"}, {U"829443576"}}, U"829443576"},
      // The crops read nothing of the kind: the page's letter for a figure.
      {"4628O9563", {{U"4628"}, {}}, U"462809563"},
      // A figure too many in every reading (a phone under the label's
      // column): none, though one figure left out would pass.
      {"4625809563", {{U"4625809563"}, {U"4625809563"}}, std::nullopt},
      // Two crops read two numbers whose checks hold: none.
      {"7278996085", {{U"727899685"}, {U"727899685", U"462809563"}}, std::nullopt},
      // A failing check in every reading: none.
      {"29443576", {{U"829443577"}, {U"29443576"}}, std::nullopt},
      // A crop reads the bold figures as two words: together they are the
      // number; apart, neither holds it.
      {"3759188068", {{U"3759188", U"08"}, {}}, U"375918808"},
      {"3759188068", {{U"3759188", U"09"}, {}}, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(identifier_of_readings(u32(c.page), c.crops, FindingType::AFM), c.number) << c.page;
  }
}

// A sheet's columns: the heading row, then the rows of a name, a tax number
// and a phone, each row its own line.
std::vector<OcrWord> sheet(const std::vector<std::string>& afms) {
  std::vector<OcrWord> words = {W("Ονοματεπώνυμο", 100, 50, 180, 20, {1, 1, 1}),
                                W("Α.Φ.Μ.", 420, 50, 80, 20, {1, 1, 1}),
                                W("Τηλέφωνο", 600, 50, 110, 20, {1, 1, 1})};
  int row = 2;
  for (const std::string& afm : afms) {
    const double top = 50 + 30 * (row - 1);
    words.push_back(W("Γεωργιάδου", 100, top, 130, 20, {1, 1, row}));
    words.push_back(W(afm, 410, top, 120, 20, {1, 1, row}));
    words.push_back(W("6955214232", 600, top, 110, 20, {1, 1, row}));
    ++row;
  }
  return words;
}

TEST(RereadIdentifierCells, ADamagedNumberUnderItsHeadingTakesTheCropsNumber) {
  const Image img = white(900, 300);
  const std::vector<OcrWord> words = sheet({"437554761", "(7462099061", "727899685"});
  FakeCropReader fake;
  fake.readings = {{"746209961"}, {"'746209961"}};
  const std::vector<OcrWord> out = reread_identifier_cells(img, words, fake.reader());
  // Only the damaged number is read again, as it stands and enlarged; the
  // sound ones and the phones of the next column are not.
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i == 7) continue;
    EXPECT_EQ(out[i], words[i]) << i;
  }
  EXPECT_EQ(out[7].text, "746209961");
  EXPECT_DOUBLE_EQ(out[7].left, words[7].left);
  EXPECT_DOUBLE_EQ(out[7].width, words[7].width);
}

TEST(RereadIdentifierCells, AfterItsLabelOnTheLine) {
  const Image img = white(900, 300);
  const std::vector<OcrWord> words = {W("ΑΦΜ:", 100, 100, 60, 20), W("29443576", 170, 100, 95, 20),
                                      W("Τηλ.", 300, 100, 40, 20), W("6955214232", 350, 100, 110, 20)};
  FakeCropReader fake;
  fake.readings = {{"829443576"}, {"829443576"}};
  const std::vector<OcrWord> out = reread_identifier_cells(img, words, fake.reader());
  EXPECT_EQ(fake.calls, 2u);
  ASSERT_EQ(out.size(), words.size());
  EXPECT_EQ(out[1].text, "829443576");
  EXPECT_EQ(out[3], words[3]);
}

// A label that names the number's holder after its heading ("Α.Φ.Μ.
// εντολέα"): the number after it is read again; after a heading with a
// figure between them, or on another line, it is not.
TEST(RereadIdentifierCells, AfterItsLabelAndTheHoldersWord) {
  const Image img = white(900, 300);
  const struct {
    const char* holder;
    LineKey value_line;
    std::size_t calls;
    const char* read;
  } cases[] = {
      {"εντολέα", {1, 1, 1}, 2, "375918808"},
      {"ΕΡΓΟΔΟΤΗ:", {1, 1, 1}, 2, "375918808"},
      {"12", {1, 1, 1}, 0, "3759188068"},
      {"εντολέα", {1, 1, 2}, 0, "3759188068"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.holder);
    const std::vector<OcrWord> words = {W("Α.Φ.Μ.", 100, 100, 60, 20), W(c.holder, 170, 100, 80, 20),
                                        W("3759188068", 420, 100, 110, 20, c.value_line)};
    FakeCropReader fake;
    fake.readings = {{"3759188", "08"}, {}};
    const std::vector<OcrWord> out = reread_identifier_cells(img, words, fake.reader());
    EXPECT_EQ(fake.calls, c.calls);
    ASSERT_EQ(out.size(), words.size());
    EXPECT_EQ(out[2].text, c.read);
    EXPECT_EQ(out[1], words[1]);
  }
}

TEST(RereadIdentifierCells, WordsStayWhereNoHeadingStandsOrTheCropsDecideNone) {
  const Image img = white(900, 300);
  // No heading of an identifier on the page: nothing is read again.
  std::vector<OcrWord> bare = sheet({"(7462099061"});
  bare[1].text = "Κωδικός";
  FakeCropReader none;
  EXPECT_EQ(reread_identifier_cells(img, bare, none.reader()), bare);
  EXPECT_EQ(none.calls, 0u);
  // A damaged word beside the column, not under its heading: not read.
  std::vector<OcrWord> beside = sheet({"437554761"});
  beside.push_back(W("(7462099061", 250, 80, 120, 20, {1, 1, 2}));
  FakeCropReader aside;
  EXPECT_EQ(reread_identifier_cells(img, beside, aside.reader()), beside);
  EXPECT_EQ(aside.calls, 0u);
  // The crops read a number whose check fails, and the page's reading
  // holds three: the word stays as read.
  const std::vector<OcrWord> words = sheet({"(7462099061"});
  FakeCropReader failing;
  failing.readings = {{"746209962"}, {"7462099061"}};
  EXPECT_EQ(reread_identifier_cells(img, words, failing.reader()), words);
  EXPECT_EQ(failing.calls, 2u);
}

}  // namespace
}  // namespace quorvel
