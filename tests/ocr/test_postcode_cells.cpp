// The postcode pair beside an address on a line of particulars, read
// garbled by the page's reading and read again on its crop.
#include "ocr/postcode_cells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "support/cell_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"

namespace quorvel::postcode_cells {
namespace {

using text::u32;

constexpr auto& W = fixtures::ocr_word;
constexpr auto& white = fixtures::white_page;

using FakeCropReader = fixtures::ScriptedCropReader;

// A line of particulars 20 pixels high: the label and the value of the
// first pair from 100 across, the second pair's label at 600 and its value
// from 760, as `second` gives their words (text, left, width).
struct Placed {
  const char* text;
  double left;
  double width;
};
std::vector<OcrWord> particulars(const std::vector<Placed>& first, const std::vector<Placed>& second) {
  std::vector<OcrWord> words;
  for (const std::vector<Placed>* part : {&first, &second}) {
    for (const Placed& p : *part) words.push_back(W(p.text, p.left, 100, p.width, 20, {1, 1, 5}));
  }
  // The line below, which no rule reads again.
  words.push_back(W("Νοσηλεία", 100, 140, 100, 20, {1, 1, 6}));
  return words;
}

const std::vector<Placed> kAddress = {
    {"Διεύθυνση:", 100, 110}, {"Αγίας", 270, 65}, {"Φωτεινής", 343, 105}, {"19", 458, 25}};

std::vector<std::string> texts_of(const std::vector<OcrWord>& words) {
  std::vector<std::string> out;
  for (const OcrWord& w : words) out.push_back(w.text);
  return out;
}

TEST(PostcodeText, FiveFiguresWithOneBlankAfterTheThirdOrNone) {
  const struct {
    const char* text;
    bool postcode;
  } cases[] = {
      {"17121", true},   {"171 21", true},   {" 171 21 ", true}, {"81100", true},
      {"01121", false},  {"91121", false},   {"172.21", false},  {"172,21", false},
      {"1712 1", false}, {"171121", false},  {"1712", false},    {"171  21", false},
      {"Ι7Ι2Ι", false},  {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(postcode_text(u32(c.text)), c.postcode) << c.text;
}

TEST(RereadPostcodeCells, AGarbledPairBesideAnAddressTakesTheCropsLabelAndPostcode) {
  struct Case {
    const char* what;
    std::vector<Placed> pair;
    std::vector<std::vector<fixtures::CropWord>> readings;
    std::size_t calls;
    std::vector<std::string> pair_after;  // the pair's words after the rereads
  };
  const Case cases[] = {
      {"label and postcode read as letters",
       {{"η", 600, 13}, {"κι", 620, 25}, {"πα", 760, 37}, {"οί", 808, 24}},
       {{"T.K.:", "17121"}},
       1,
       {"T.K.:", "17121"}},
      {"the postcode's blank read as a full stop and a figure wrong",
       {{"Τ.Κ.:", 600, 45}, {"172.21", 760, 72}},
       {{"Τ.Κ.:", "171", "21"}},
       1,
       {"Τ.Κ.:", "171", "21"}},
      {"the enlarged crop decides where the crop as it stands does not",
       {{"Τ.Κ.:", 600, 45}, {"172.21", 760, 72}},
       {{"Τ.Κ.:", "172.21"}, {"Τ.Κ.", "17121"}},
       2,
       {"Τ.Κ.", "17121"}},
      {"neither crop reads a postcode: the words stay",
       {{"η", 600, 13}, {"κι", 620, 25}, {"πα", 760, 37}, {"οί", 808, 24}},
       {{"η", "κι", "πα"}, {"Τ.Κ.:", "1712"}},
       2,
       {"η", "κι", "πα", "οί"}},
      {"a postcode read whole is not read again",
       {{"Τ.Κ.:", 600, 45}, {"171", 760, 37}, {"21", 806, 24}},
       {},
       0,
       {"Τ.Κ.:", "171", "21"}},
      {"the cell of another label of the lexicon is no postcode's",
       {{"ΑΦΜ:", 600, 50}, {"12345", 760, 60}},
       {},
       0,
       {"ΑΦΜ:", "12345"}},
      {"a value cell of more figures is no postcode's",
       {{"Τηλ.:", 600, 45}, {"2101234567", 760, 120}},
       {},
       0,
       {"Τηλ.:", "2101234567"}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = particulars(kAddress, c.pair);
    FakeCropReader fake;
    fake.readings = c.readings;
    const std::vector<OcrWord> out = reread_postcode_cells(white(1000, 300), words, fake.reader());
    EXPECT_EQ(fake.calls, c.calls) << c.what;
    std::vector<std::string> expected = {"Διεύθυνση:", "Αγίας", "Φωτεινής", "19"};
    expected.insert(expected.end(), c.pair_after.begin(), c.pair_after.end());
    expected.push_back("Νοσηλεία");
    EXPECT_EQ(texts_of(out), expected) << c.what;
    // The words read again stand on the pair's line, right of the address.
    for (std::size_t k = 4; k + 1 < out.size(); ++k) {
      EXPECT_EQ(out[k].line_key, (LineKey{1, 1, 5})) << c.what;
      EXPECT_GT(out[k].left, 500) << c.what;
    }
  }
}

// Only a line that opens with an address label is read again: the pair
// after another field's value is left to the rules that read it.
TEST(RereadPostcodeCells, OnlyALineOpenedByAnAddressLabelIsReadAgain) {
  const std::vector<OcrWord> words = particulars(
      {{"Φορέας:", 100, 80}, {"ΕΟΠΥΥ", 270, 80}},
      {{"η", 600, 13}, {"κι", 620, 25}, {"πα", 760, 37}, {"οί", 808, 24}});
  FakeCropReader fake;
  fake.readings = {{"T.K.:", "17121"}};
  EXPECT_EQ(reread_postcode_cells(white(1000, 300), words, fake.reader()), words);
  EXPECT_EQ(fake.calls, 0u);
}

}  // namespace
}  // namespace quorvel::postcode_cells
