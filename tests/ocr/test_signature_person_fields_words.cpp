// Signature words re-read on crops, and abbreviation ink beside output paint,
// driven by recorded fake readers.
#include "ocr/signature_person_fields_words.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/analysis_control.h"
#include "base/text.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

namespace spf = signature_person_fields;
using fixtures::ocr_word;

// A white page with black (or `grey`) rectangles (x0, y0, x1, y1 exclusive).
Image page_with(int width, int height, std::vector<std::array<int, 4>> bars,
                std::uint8_t grey = 0) {
  // Three equal channels make each bar neutral in colour. Bars are painted unclipped and in list
  // order, so they must lie inside the page, and where two overlap they simply merge.
  Image image(width, height, Image::Format::Rgb, 255);
  for (const auto& [x0, y0, x1, y1] : bars) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c) image.at(x, y, c) = grey;
  }
  return image;
}

// ---------------------------------------------------------------- crop re-reads

// Records each reading (crop and mode) and answers by mode.
struct TextReader {
  // The constructor takes just the two answers, which lets a test write TextReader fake{a, b}; the
  // recordings start empty and cancellation starts switched off.
  TextReader(std::string block, std::string line)
      : block(std::move(block)), line(std::move(line)) {}
  std::string block, line;
  std::vector<Image> crops;
  std::vector<int> modes;
  // When set, every reading raises this event after it has been recorded. A caller that polls
  // before its next reading therefore leaves exactly one mode in the list.
  CancelEvent* cancel_after_first = nullptr;
  // The returned function holds a pointer to this fake, so the fake must outlive it and must not
  // be moved while it is in use.
  spf::CropTextReader reader() {
    return [this](const Image& crop, PageSegMode psm) {
      crops.push_back(crop);
      // Stored as a plain number so that a test can compare the whole sequence with a list such as
      // {6, 7}.
      modes.push_back(static_cast<int>(psm));
      if (cancel_after_first) cancel_after_first->set();
      return psm == PageSegMode::SingleBlock ? block : line;
    };
  }
};

// Headings 20 px tall: the left column runs from 100 to 430; a value cell
// whose first word is `first` at (200, 400) and `rest` after it.
std::vector<OcrWord> signer_words(const std::string& first, const std::string& rest = "",
                                  int width = 40, int height = 20) {
  // The four heading words take indices 0 to 3 and the damaged word index 4, which the tests below
  // rely on. The left column follows from the headings: it starts two heights before 140, at 100,
  // and ends midway between 260 and 600, at 430.
  std::vector<OcrWord> words{
      ocr_word("Ο", 140, 300, 20, 20, {1, 1, 1}), ocr_word("Εντολέας", 165, 300, 95, 20, {1, 1, 1}),
      ocr_word("Ο", 600, 300, 20, 20, {1, 1, 2}), ocr_word("Ανάδοχος", 625, 300, 95, 20, {1, 1, 2}),
      ocr_word(first, 200, 400, width, height, {2, 1, 1})};
  // The second word starts 5 pixels after the first one ends: with the usual width of 40 that is
  // 245. An empty `rest` leaves the first word alone in its cell.
  if (!rest.empty()) words.push_back(ocr_word(rest, 205 + width, 400, 85, height, {2, 1, 1}));
  return words;
}

// Blank on purpose: without any paint on the page, only the neighbouring words can support a
// re-read.
const Image kRender(800, 700, Image::Format::Rgb, 255);

TEST(SignatureWordRereads, AgreeingAbbreviationsReplaceTheText) {
  struct Case {
    const char* what;
    const char* block;
    const char* line;
    const char* text;
  };
  // The two answers count only if they are equal once outer white space is trimmed; a single full
  // stop more is a disagreement. Agreement alone is not enough either: «ΓΙΑΝΝΗΣ» has no slash and
  // «Γ/ς» too few letters, so the old text stays.
  const Case cases[] = {
      {"both «Γ/ος»", "Γ/ος", "Γ/ος", "Γ/ος"},
      {"a trailing line break and form feed", "Γ/ος\n\f", " Γ/ος\n", "Γ/ος"},
      {"«Γ/ος» against «Γ/ος.»", "Γ/ος", "Γ/ος.", "Γlος"},
      {"no slash", "ΓΙΑΝΝΗΣ", "ΓΙΑΝΝΗΣ", "Γlος"},
      {"two letters only", "Γ/ς", "Γ/ς", "Γlος"},
      {"empty", "", "", "Γlος"},
  };
  for (const Case& c : cases) {
    TextReader fake{c.block, c.line};
    const std::vector<OcrWord> words = signer_words("Γlος", "Σταθάκη");
    std::vector<OcrWord> expected = words;
    // Only the text may differ; comparing whole words also holds the box and the other fields to
    // their old values.
    expected[4].text = c.text;
    EXPECT_EQ(spf::recover_signature_words(kRender, words, fake.reader()), expected) << c.what;
    // Both modes are expected in every case, even where the first answer is empty or could never
    // be accepted.
    EXPECT_EQ(fake.modes, (std::vector<int>{6, 7})) << c.what;
  }
}

TEST(SignatureWordRereads, OnlyDamagedSupportedWordsAreRead) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::size_t readings;
  };
  // The damaged word spans 400 to 420, so a surname at top 445 lies 25 pixels, or 1.25 heights,
  // below it. One pixel lower, as in the next list, is 1.3 heights and already too far.
  std::vector<OcrWord> below_exact = signer_words("Γlος");
  below_exact.push_back(ocr_word("Σταθάκη", 220, 445, 85, 20, {3, 1, 1}));  // 1.25 h, 1 h off
  std::vector<OcrWord> below_far = signer_words("Γlος");
  below_far.push_back(ocr_word("Σταθάκη", 200, 446, 85, 20, {3, 1, 1}));  // 1.3 h
  // Both added words start at 430, half a height below the damaged one. The surname comes second
  // and 130 pixels further right, and is expected to give no support.
  std::vector<OcrWord> below_equal = signer_words("Γlος");
  below_equal.push_back(ocr_word("ταχ", 200, 430, 30, 20, {3, 1, 1}));
  below_equal.push_back(ocr_word("Σταθάκη", 330, 430, 85, 20, {3, 1, 2}));
  // The length cases are 120 pixels wide at height 20, only six heights, so the number of
  // characters decides and not the width. The width cases do the reverse: four characters at
  // height 10, where 80 pixels is still allowed and 81 is not.
  const Case cases[] = {
      {"readable already", signer_words("Γ/ος", "Σταθάκη"), 0},
      {"a surname after it", signer_words("Γ1ος", "Σταθάκη"), 2},
      {"one character", signer_words("Γ", "Σταθάκη"), 0},
      {"thirteen characters", signer_words("Γ1οςαβγδεζηθι", "Σταθάκη", 120), 0},
      {"twelve characters", signer_words("Γ1οςαβγδεζηθ", "Σταθάκη", 120), 2},
      {"eight heights wide", signer_words("Γlος", "Σταθάκη", 80, 10), 2},
      {"wider", signer_words("Γlος", "Σταθάκη", 81, 10), 0},
      {"a full stop", signer_words("Γ.ος", "Σταθάκη"), 0},
      {"a hyphen", signer_words("Γ-ος", "Σταθάκη"), 0},
      {"no surname after it", signer_words("Γlος", "και"), 0},
      {"alone, no surname, no paint", signer_words("Γlος"), 0},
      {"a surname cell 1.25 heights below", below_exact, 2},
      {"a surname cell 1.3 heights below", below_far, 0},
      {"equal tops below, the first no surname", below_equal, 0},
  };
  for (const Case& c : cases) {
    TextReader fake{"Γ/ος", "Γ/ος"};
    const std::vector<OcrWord> out = spf::recover_signature_words(kRender, c.words, fake.reader());
    // One word costs two readings, one in each mode, so a count of 2 also shows that no heading or
    // surname was read.
    EXPECT_EQ(fake.modes.size(), c.readings) << c.what;
    ASSERT_EQ(out.size(), c.words.size()) << c.what;
    // Index 4 is left out because its text may have been replaced; all other words must come back
    // unchanged and in their places.
    for (std::size_t k = 0; k < out.size(); ++k) {
      if (k != 4) {
        EXPECT_EQ(out[k], c.words[k]) << c.what;
      }
    }
  }
  // Paint of a surname's size beside the lone word supports it.
  TextReader fake{"Γ/ος", "Γ/ος"};
  // The bar is 80 by 20 pixels and starts 10 pixels right of the word, which ends at 240. The same
  // lone word on the blank page above got no reading, so the paint makes the difference.
  const Image painted = page_with(800, 700, {{250, 400, 330, 420}});
  const std::vector<OcrWord> out =
      spf::recover_signature_words(painted, signer_words("Γlος"), fake.reader());
  EXPECT_EQ(out[4].text, "Γ/ος");
}

TEST(SignatureWordRereads, CropBoxes) {
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    std::array<int, 4> crop;
  };
  std::vector<OcrWord> narrow = signer_words("Γlος", "Σταθάκη");
  narrow[0].left = 238;  // the column then starts at 198
  narrow[1].left = 263;
  // The margin is a quarter of the word's height: 5 pixels around (200, 400, 240, 420) gives (195,
  // 395, 245, 425). For the 8-pixel word a quarter would be 2, yet 3 is expected, a lower limit.
  // In the last case the column starts at 238 - 40 = 198 and cuts the left margin short.
  const Case cases[] = {
      {"the worked crop", signer_words("Γlος", "Σταθάκη"), {195, 395, 245, 425}},
      {"an 8-pixel word", signer_words("Γlος", "Σταθάκη", 40, 8), {197, 397, 243, 411}},
      {"the column's low bound", narrow, {198, 395, 245, 425}},
  };
  for (const Case& c : cases) {
    // A marker pixel at each corner of the expected crop.
    Image render(1654, 2339, Image::Format::Rgb, 255);
    const auto& [l, t, r, b] = c.crop;
    // The right and bottom bounds are exclusive, hence the - 1 for the second marker. The size
    // checks alone would miss a crop of the right size shifted by a pixel; the markers catch it.
    render.at(l, t, 0) = 7;
    render.at(r - 1, b - 1, 0) = 9;
    TextReader fake{"", ""};
    spf::recover_signature_words(render, c.words, fake.reader());
    // This must stop the test on failure, since the next line indexes the first crop.
    ASSERT_EQ(fake.crops.size(), 2u) << c.what;
    const Image& crop = fake.crops[0];
    EXPECT_EQ(crop.width(), r - l) << c.what;
    EXPECT_EQ(crop.height(), b - t) << c.what;
    EXPECT_EQ(crop.at(0, 0, 0), 7) << c.what;
    EXPECT_EQ(crop.at(crop.width() - 1, crop.height() - 1, 0), 9) << c.what;
  }
}

TEST(SignatureWordRereads, CancellationBeforeEachReading) {
  CancelEvent cancel;
  // The binding makes `cancel` the event that the code under test polls. It is declared after the
  // event and so is released before it.
  const analysis_control_detail::SlotBinding bound(&cancel);
  TextReader fake{"Γ/ος", "Γ/ος"};
  fake.cancel_after_first = &cancel;
  EXPECT_THROW(
      spf::recover_signature_words(kRender, signer_words("Γlος", "Σταθάκη"), fake.reader()),
      AnalysisCancelled);
  // The block reading was made and the line reading was not: the event is polled between the two,
  // and the call throws instead of returning words half done.
  EXPECT_EQ(fake.modes, (std::vector<int>{6}));
}

// ---------------------------------------------------------------- output paint

// Headings 20 px tall at y 100..120; the left column runs from 60 to 610,
// its paint search region from y 140 down to 840.
const CellGeometry kHeader{100, 100, 220, 120};

std::vector<spf::PixelRect> rectangles(const Image& image) {
  return spf::surname_paint_rectangles(image, kHeader, 60, 610, 840);
}

TEST(SignaturePaintRectangles, SizesAndEdges) {
  using Rects = std::vector<spf::PixelRect>;
  struct Case {
    const char* what;
    // Painted in order on a white page; two touching bars can form one shape with a step in its
    // edge.
    std::vector<std::array<int, 4>> bars;
    Rects found;
    std::uint8_t grey = 0;
  };
  // Exactly 30 by 12 and 360 by 36 pixels pass, while 25 wide or 40 rows fail. A one-pixel step in
  // an edge splits the paint, and each piece must pass by itself: 15 and 15 rows both stay, but of
  // 10 and 20 only the second does. Paint over a bound is cut there: 30 to 150 becomes 60 to 150.
  // In the last case a sort by top would put the bar at 300 before the one at 310; sorting by
  // bottom, then left, does not.
  const Case cases[] = {
      {"100 wide, 30 rows", {{150, 300, 250, 330}}, {{150, 300, 250, 330}}},
      {"25 wide", {{150, 300, 175, 330}}, {}},
      {"40 rows", {{150, 300, 250, 340}}, {}},
      {"exactly 30 wide and 12 rows", {{150, 300, 180, 312}}, {{150, 300, 180, 312}}},
      {"exactly 360 wide and 36 rows", {{150, 300, 510, 336}}, {{150, 300, 510, 336}}},
      {"one-pixel shift at the left edge",
       {{150, 300, 250, 315}, {151, 315, 250, 330}},
       {{150, 300, 250, 315}, {151, 315, 250, 330}}},
      {"a shift leaving pieces too short",
       {{150, 300, 250, 310}, {150, 310, 251, 330}},
       {{150, 310, 251, 330}}},
      {"across the low bound", {{30, 300, 150, 330}}, {{60, 300, 150, 330}}},
      {"across the high bound", {{560, 300, 700, 330}}, {{560, 300, 610, 330}}},
      {"between the heading and one height below", {{150, 122, 250, 138}}, {}},
      {"across the region's top", {{150, 125, 250, 160}}, {{150, 140, 250, 160}}},
      {"grey 64", {{150, 300, 250, 330}}, {{150, 300, 250, 330}}, 64},
      {"grey 65", {{150, 300, 250, 330}}, {}, 65},
      {"by bottom, then left",
       {{300, 300, 400, 330}, {100, 310, 200, 330}, {100, 200, 200, 230}},
       {{100, 200, 200, 230}, {100, 310, 200, 330}, {300, 300, 400, 330}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rectangles(page_with(1300, 900, c.bars, c.grey)), c.found) << c.what;
  }
  const Image page = page_with(1300, 900, {{150, 300, 250, 330}});
  // The same bar is found with the usual arguments, so the empty results come from the heading of
  // no height and from the column whose bounds are swapped.
  EXPECT_TRUE(spf::surname_paint_rectangles(page, {100, 100, 220, 100}, 60, 610, 840).empty());
  EXPECT_TRUE(spf::surname_paint_rectangles(page, kHeader, 610, 60, 840).empty());
}

// Records each table reading and answers by mode; boxes in crop pixels.
struct TableReader {
  TableReader(std::vector<TsvRow> block, std::vector<TsvRow> line)
      : block(std::move(block)), line(std::move(line)) {}
  std::vector<TsvRow> block, line;
  // Sizes are enough to tell which zone was read, so the images themselves are not kept.
  std::vector<std::array<int, 2>> crops;  // width, height
  spf::CropTableReader reader() {
    return [this](const Image& crop, PageSegMode psm) {
      crops.push_back({crop.width(), crop.height()});
      return psm == PageSegMode::SingleBlock ? block : line;
    };
  }
};

TsvRow word_row(const std::string& text, int left, int top) {
  return fixtures::tsv_word(text, left, top, 20, 20);
}

// The output page's OCR words: the two headings only (the abbreviation's ink
// was missed). Left column 60..410, paint at (162, 300, 262, 330): the beside
// zone is the crop (60, 295, 160, 335), 100 x 40; the zone above it (142,
// 255, 322, 298).
std::vector<FieldToken> heading_tokens() {
  return {FieldToken(U"Ο Εντολέας", TokenBox{100, 100, 220, 120}, RowKey(0)),
          FieldToken(U"Ο Ανάδοχος", TokenBox{600, 100, 720, 120}, RowKey(0))};
}
constexpr std::array<int, 4> kPaint{162, 300, 262, 330};

TEST(SignaturePaintInk, AgreeingReadingsBesideThePaint) {
  struct Case {
    const char* what;
    std::vector<TsvRow> block, line;
    std::vector<std::u32string> texts;
  };
  // Agreement ignores the spaces between words, and the result keeps the block reading's words
  // joined by a space, hence «Γ/ ος». The third and fourth cases agree in the same way and are
  // still refused: one has a word after a finished abbreviation, the other has too many words.
  const Case cases[] = {
      {"one word", {word_row("Γ/ος", 60, 10)}, {word_row(" Γ/ος ", 1, 1)}, {U"Γ/ος"}},
      {"two words against one",
       {word_row("Γ/", 50, 10), word_row("ος", 72, 10)},
       {word_row("Γ/ος", 50, 10)},
       {U"Γ/ ος"}},
      {"a complete abbreviation and more",
       {word_row("Γ/ος", 50, 10), word_row("Σ", 72, 10)},
       {word_row("Γ/οςΣ", 50, 10)},
       {}},
      {"four words",
       {word_row("Γ", 10, 10), word_row("/", 30, 10), word_row("ο", 50, 10), word_row("ς", 70, 10)},
       {word_row("Γ/ος", 10, 10)},
       {}},
      {"an empty first reading", {word_row(" ", 1, 1)}, {word_row("Γ/ος", 50, 10)}, {}},
      {"disagreeing", {word_row("Γ/ος", 60, 10)}, {word_row("Γ/ος.", 60, 10)}, {}},
  };
  for (const Case& c : cases) {
    // Ink in the beside zone only.
    const Image image = page_with(800, 700, {kPaint, {100, 305, 120, 325}});
    TableReader fake{c.block, c.line};
    const std::vector<IdentifierAssociation> got =
        spf::signature_people_from_paint(image, heading_tokens(), fake.reader());
    // Two crops of one size, whatever the outcome: the second mode is tried even after an empty
    // first reading.
    EXPECT_EQ(fake.crops, (std::vector<std::array<int, 2>>{{100, 40}, {100, 40}})) << c.what;
    std::vector<std::u32string> texts;
    for (const IdentifierAssociation& a : got) texts.push_back(a.text);
    EXPECT_EQ(texts, c.texts) << c.what;
  }

  const Image image = page_with(800, 700, {kPaint, {100, 305, 120, 325}});
  // The line reading's box lies at (0, 0) so that it cannot be mistaken for the block reading's
  // boxes, which are the ones expected in the result.
  TableReader fake{{word_row("Γ/", 50, 10), word_row("ος", 72, 10)}, {word_row("Γ/ος", 0, 0)}};
  const std::vector<IdentifierAssociation> got =
      spf::signature_people_from_paint(image, heading_tokens(), fake.reader());
  ASSERT_EQ(got.size(), 1u);
  // Crop pixels are moved by the crop's origin (60, 295): the word at (50, 10) lands at (110, 305)
  // and the one at (72, 10) at (132, 305). Each word keeps a box of its own.
  EXPECT_EQ(got[0], (IdentifierAssociation{FindingType::NAME,
                                           U"Γ/ ος",
                                           {},
                                           std::string(spf::INK_BESIDE_PAINT_CONTEXT),
                                           std::nullopt,
                                           std::nullopt,
                                           {{110, 305, 130, 325}, {132, 305, 152, 325}}}));
}

TEST(SignaturePaintInk, InkGateBarriersAndZones) {
  struct Case {
    const char* what;
    std::vector<std::array<int, 4>> ink;
    std::vector<FieldToken> extra;
    std::size_t readings;
    std::size_t found;
  };
  const FieldToken label_far(U"Τόπος:", TokenBox{100, 200, 180, 215}, RowKey(1));
  const FieldToken label_near(U"Τόπος:", TokenBox{100, 245, 180, 262}, RowKey(1));
  // The beside zone has 100 x 40 = 4000 pixels, so a one-row bar of 40 is exactly 1 % and one of
  // 39 falls short. The labels end 85 and 38 pixels above the paint; the far one blocks the column
  // and the near one does not. They are tokens only, with no ink painted for them.
  const Case cases[] = {
      {"exactly 1 % of the beside zone", {{100, 305, 140, 306}}, {}, 2, 1},
      {"less than 1 %", {{100, 305, 139, 306}}, {}, 0, 0},
      {"a label more than 2h above the paint", {{100, 305, 120, 325}}, {label_far}, 0, 0},
      {"a label within 2h above it", {{100, 305, 120, 325}}, {label_near}, 2, 1},
      {"ink in both zones", {{100, 305, 120, 325}, {200, 270, 220, 290}}, {}, 4, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::array<int, 4>> bars = c.ink;
    bars.push_back(kPaint);
    const Image image = page_with(800, 700, bars);
    std::vector<FieldToken> tokens = heading_tokens();
    tokens.insert(tokens.end(), c.extra.begin(), c.extra.end());
    // The 20-pixel word at (10, 5) fits inside the crop of either zone, so one answer serves both.
    TableReader fake{{word_row("Γ/ος", 10, 5)}, {word_row("Γ/ος", 10, 5)}};
    const std::vector<IdentifierAssociation> got =
        spf::signature_people_from_paint(image, tokens, fake.reader());
    EXPECT_EQ(fake.crops.size(), c.readings) << c.what;
    EXPECT_EQ(got.size(), c.found) << c.what;
  }

  // Without facing headings: no reading at all.
  const Image image = page_with(800, 700, {kPaint, {100, 305, 120, 325}});
  TableReader fake{{word_row("Γ/ος", 10, 5)}, {word_row("Γ/ος", 10, 5)}};
  // A single heading has no partner across the page, so the paint and ink that gave a result
  // before now lead to nothing.
  const std::vector<FieldToken> one{heading_tokens()[0]};
  EXPECT_TRUE(spf::signature_people_from_paint(image, one, fake.reader()).empty());
  EXPECT_TRUE(fake.crops.empty());

  // Cancellation is polled for every column.
  CancelEvent cancel;
  // Set before the call, so the throw must come before any crop is read. The binding lasts to the
  // end of the test, which is why this part stands last.
  cancel.set();
  const analysis_control_detail::SlotBinding bound(&cancel);
  EXPECT_THROW(spf::signature_people_from_paint(image, heading_tokens(), fake.reader()),
               AnalysisCancelled);
  EXPECT_TRUE(fake.crops.empty());
}

}  // namespace
}  // namespace quorvel
