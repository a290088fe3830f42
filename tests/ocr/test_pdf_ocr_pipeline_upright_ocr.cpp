// Pages read upright by the real engine: generated Greek scans kept turned,
// a native page displayed turned by its /Rotate, and pages with nothing to
// read, with the engine's runs counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/export_fixtures.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"

namespace quorvel {
namespace {

using fixtures::PrintedLine;
using fixtures::TempDir;

Box box_of(const OcrWord& w) { return Box{w.left, w.top, w.left + w.width, w.top + w.height}; }

// Pixels of `image` that `b` touches whose darkest sample is below 128.
std::size_t dark_in(const Image& image, const Box& b) {
  const int x0 = std::max(0, static_cast<int>(std::floor(b.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(b.y0)));
  const int x1 = std::min(image.width(), static_cast<int>(std::ceil(b.x1)));
  const int y1 = std::min(image.height(), static_cast<int>(std::ceil(b.y1)));
  std::size_t n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb p = image.rgb(x, y);
      if (std::min({p.r, p.g, p.b}) < 128) ++n;
    }
  }
  return n;
}

std::string joined(const std::vector<OcrWord>& words) {
  std::string out;
  for (const OcrWord& w : words) out += w.text + " ";
  return out;
}

// The scan of `lines` is read once upright; kept turned by each quarter, it
// costs one detection and one more read, and gives the upright scan's words
// with boxes over the same ink of the turned render.
void expect_read_upright(const std::vector<PrintedLine>& lines,
                         const std::vector<std::string>& values) {
  TempDir dir;
  const Image scan = fixtures::scanned_page(fixtures::printed_page_pdf(dir / "page.pdf", lines), 5);
  OcrEvidence upright;
  EXPECT_EQ(fixtures::engine_runs_of([&] { upright = ocr_words(scan); }).page_reads, 1u);
  EXPECT_EQ(upright.turn.quarter_turns(), 0);
  const std::string text = joined(upright);
  for (const std::string& v : values) EXPECT_NE(text.find(v), std::string::npos) << v;

  for (int turns = 1; turns < 4; ++turns) {
    SCOPED_TRACE(turns);
    const Image stored = fixtures::turned_clockwise(scan, turns);
    OcrEvidence read;
    const EngineRuns runs = fixtures::engine_runs_of([&] { read = ocr_words(stored); });
    EXPECT_EQ(runs.page_reads, 2u);
    EXPECT_EQ(runs.orientations, 1u);
    EXPECT_EQ(read.turn.quarter_turns(), turns);
    const RenderTurn turn(turns, stored.width(), stored.height());
    ASSERT_EQ(read.size(), upright.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].text, upright[i].text) << i;
      EXPECT_EQ(read[i].line_key, upright[i].line_key) << i;
      const Box on_render = box_of(read[i]);
      EXPECT_EQ(turn.to_upright(on_render), box_of(upright[i])) << read[i];
      const std::size_t ink = dark_in(stored, on_render);
      EXPECT_GT(ink, 0u) << read[i];
      EXPECT_EQ(ink, dark_in(scan, box_of(upright[i]))) << read[i];
    }
  }
}

TEST(UprightPageOcr, DetectionNamesHowFarTheScanWasTurned) {
  TempDir dir;
  const Image scan = fixtures::scanned_page(
      fixtures::printed_page_pdf(dir / "page.pdf", fixtures::earnings_certificate_lines()), 5);
  for (int turns = 0; turns < 4; ++turns) {
    const Image stored = fixtures::turned_clockwise(scan, turns);
    std::optional<DetectedOrientation> detected;
    const EngineRuns runs = fixtures::engine_runs_of([&] {
      detected = tesseract_orientation(PixelView{stored.data(), stored.width(), stored.height(),
                                                 stored.channels(), stored.stride()});
    });
    EXPECT_EQ(runs, (EngineRuns{0, 0, 1}));
    ASSERT_TRUE(detected.has_value()) << turns;
    EXPECT_EQ(detected->degrees, 90 * turns);
    EXPECT_EQ(detected_quarter_turns(*detected), turns);
  }
  const Image blank(800, 600, Image::Format::Rgb, 255);
  EXPECT_FALSE(tesseract_orientation(
      PixelView{blank.data(), blank.width(), blank.height(), blank.channels(), blank.stride()}));
}

TEST(UprightPageOcr, EarningsCertificateScannedTurned) {
  expect_read_upright(fixtures::earnings_certificate_lines(),
                      {"Παπαδόπουλος", "094014201", "15058212349", "15/05/1982", "10679"});
}

TEST(UprightPageOcr, LeaseScannedTurned) {
  expect_read_upright(fixtures::lease_lines(),
                      {"Αντωνίου", "094014201", "123456789", "6971234567", "11473"});
}

TEST(UprightPageOcr, PagesWithoutTextComeBackEmptyAfterOneRead) {
  struct Case {
    const char* name;
    Image image;
    std::size_t detections;
  };
  Image specks(1654, 2339, Image::Format::Rgb, 255);
  fixtures::add_light_noise(specks, 9);
  const Case cases[] = {
      {"blank", Image(1654, 2339, Image::Format::Rgb, 255), 0},
      {"scanner noise", specks, 0},
      // Ink but no text: the read is poor, and the detection finds no turn.
      {"pure noise", fixtures::noise_page(1654, 2339, 9), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OcrEvidence read;
    const EngineRuns runs = fixtures::engine_runs_of([&] { read = ocr_words(c.image); });
    EXPECT_EQ(runs.page_reads, 1u);
    EXPECT_EQ(runs.orientations, c.detections);
    EXPECT_TRUE(read.empty()) << joined(read);
    EXPECT_EQ(read.turn.quarter_turns(), 0);
  }
}

TEST(UprightPageOcr, NativePageDisplayedTurnedReadsInItsFrame) {
  TempDir dir;
  const pdf::Document doc = pdf::Document::open(
      fixtures::printed_page_pdf(dir / "turned.pdf", fixtures::earnings_certificate_lines(), 90));
  const pdf::Page page = doc.load_page(0);
  const Image render = render_page_to_image(page);
  const int turns = page.text_page().frame().quarter_turns();
  ASSERT_EQ(turns, 1);

  OcrEvidence framed;
  const EngineRuns runs =
      fixtures::engine_runs_of([&] { framed = ocr_words(render, DEFAULT_OCR_LANG, turns); });
  EXPECT_EQ(runs.page_reads, 1u);
  EXPECT_EQ(runs.orientations, 0u);
  EXPECT_EQ(framed.turn.quarter_turns(), 1);

  // The tax number's word lies on its glyphs in the render's pixels.
  const auto glyphs = fixtures::glyph_envelope(page, "094014201");
  ASSERT_TRUE(glyphs.has_value());
  const double px = DEFAULT_DPI / 72.0;
  const auto word = std::find_if(framed.begin(), framed.end(),
                                 [](const OcrWord& w) { return w.text == "094014201"; });
  ASSERT_NE(word, framed.end()) << joined(framed);
  EXPECT_NEAR(word->left, glyphs->x0 * px, 4);
  EXPECT_NEAR(word->top, glyphs->y0 * px, 4);
  EXPECT_NEAR(word->left + word->width, glyphs->x1 * px, 4);
  EXPECT_NEAR(word->top + word->height, glyphs->y1 * px, 4);

  // Without the frame the detection finds the same turn and the same words.
  OcrEvidence detected;
  EXPECT_EQ(fixtures::engine_runs_of([&] { detected = ocr_words(render); }).orientations, 1u);
  EXPECT_EQ(detected.turn.quarter_turns(), 1);
  EXPECT_EQ(static_cast<const std::vector<OcrWord>&>(detected),
            static_cast<const std::vector<OcrWord>&>(framed));
}

// A short page (a labelled IBAN, with or without a heading line above it, or
// with a dated line below it whose date is painted, as an export leaves it;
// a party line and a sentence) displayed upright or turned by its /Rotate,
// rendered as shown: the orientation detection has too little text to be
// sure of a turn, and the page is still read in its text's frame, with the
// words of the read told the frame.
TEST(UprightPageOcr, ShortPageDisplayedTurnedReadsInItsFrame) {
  const std::string iban = "GR16 0110 1250 0000 0001 2300 695";
  const std::vector<PrintedLine> row = {{72, 750, 11, "IBAN:"}, {200, 750, 11, iban}};
  std::vector<PrintedLine> with_heading = row;
  with_heading.push_back({72, 780, 11, "Σελίδα 2 από 2"});
  std::vector<PrintedLine> with_date = with_heading;
  with_date.push_back({72, 730, 11, "Ημερομηνία:"});
  with_date.push_back({200, 730, 11, "15/02/2024"});
  // Upright, its first read is poor (the long word is read unsure) and the
  // detection unsure; a turned read covers its ink with confident signs.
  const std::vector<PrintedLine> party = {{72, 770, 14, "Αντισυμβαλλόμενος: John Smith"},
                                          {72, 720, 12, "Η σύμβαση ισχύει από σήμερα."}};
  struct Case {
    const char* name;
    std::vector<PrintedLine> lines;
    const char* painted;  // the text painted over on the render, or null
    const char* value;    // a value read whole in the page's frame
    std::vector<int> rotations;
  };
  const std::vector<int> every = {0, 90, 180, 270};
  const Case cases[] = {
      {"one line", row, nullptr, iban.c_str(), every},
      {"two lines", with_heading, nullptr, iban.c_str(), every},
      {"three lines, the date painted", with_date, "15/02/2024", iban.c_str(), every},
      {"a party and a sentence", party, nullptr, "John Smith", {0}}};
  TempDir dir;
  for (const Case& c : cases) {
    for (const int rotate : c.rotations) {
      SCOPED_TRACE(std::string(c.name) + " /Rotate " + std::to_string(rotate));
      const pdf::Document doc =
          pdf::Document::open(fixtures::printed_page_pdf(dir / "short.pdf", c.lines, rotate));
      const pdf::Page page = doc.load_page(0);
      Image render = render_page_to_image(page);
      if (c.painted != nullptr) ASSERT_TRUE(fixtures::paint_over(render, page, c.painted));
      const int turns = page.text_page().frame().quarter_turns();
      ASSERT_EQ(turns * 90, rotate);
      const OcrEvidence framed = ocr_words(render, DEFAULT_OCR_LANG, turns);
      ASSERT_NE(joined(framed).find(c.value), std::string::npos) << joined(framed);

      const OcrEvidence read = ocr_words(render);
      EXPECT_EQ(read.turn.quarter_turns(), turns);
      EXPECT_EQ(static_cast<const std::vector<OcrWord>&>(read),
                static_cast<const std::vector<OcrWord>&>(framed))
          << joined(read);
    }
  }
}

}  // namespace
}  // namespace quorvel
