// The residual scan's comparison of known values with what OCR read, folded
// (blanks, dots, case, accents and Latin look-alikes aside), the placing of
// hits that a detector gave in another shape than the words hold them, and
// the second reading of a known value's place, over synthetic pages with a
// reader that stands in for the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons

namespace quorvel {
namespace {

using fixtures::ocr_word;

using namespace residual_scan;

std::vector<const ResidualFinding*> known_hits(const std::vector<ResidualFinding>& hits) {
  std::vector<const ResidualFinding*> out;
  for (const ResidualFinding& h : hits) {
    if (h.label == KNOWN_FINDING_LABEL) out.push_back(&h);
  }
  return out;
}

// A confirmed value that the page holds only in another shape is reported
// with the text as it stands on the page; digits may not run on into other
// digits, and values of fewer than four letters and digits are left to the
// exact test.
TEST(ResidualFoldedText, ConfirmedValuesAreFoundFoldedWithTheirTextAsRead) {
  const struct {
    const char* text;
    const char* value;
    const char* read;  // null: not found
  } cases[] = {
      // Dotted abbreviation read with Latin look-alikes and its last dot lost.
      {"Εργοδότης: ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ I.K.E ΑΦΜ", "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.",
       "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ I.K.E"},
      {"Εργοδότης: Καππα Λογιστική ΙΚΕ.", "ΚΑΠΠΑ ΛΟΓΙΣΤΙΚΗ Ι.Κ.Ε.", "Καππα Λογιστική ΙΚΕ"},
      // A value split into several words, and over two rows.
      {"Α.Φ.Μ. 479 532 899 ΔΟΥ", "479532899", "479 532 899"},
      {"Ο ΜΙΣΘΩΤΗΣ Ιωάννης\nΡαφαηλίδης", "Ιωάννης Ραφαηλίδης", "Ιωάννης\nΡαφαηλίδης"},
      {"ΙΩΑΝΝΗΣ ΡΑΦΑΗΛΙΔΗΣ", "Ιωάννης Ραφαηλίδης", "ΙΩΑΝΝΗΣ ΡΑΦΑΗΛΙΔΗΣ"},
      {"Ποσό 1 245.60 €", "1.245,60", "1 245.60"},
      // Digits that run on into other digits are another number.
      {"1479 532 899", "479532899", nullptr},
      {"479 532 8990", "479532899", nullptr},
      {"Ποσό 31 245.60", "1.245,60", nullptr},
      // An occurrence that runs on into digits is passed over, and the search
      // goes on to the next one.
      {"Κωδ. 1479532899 ΑΦΜ 479.532.899", "479 532 899", "479.532.899"},
      // A value glued to letters is never found inside a word of the
      // lexicons (the label of the next row, a town of a tax office before
      // it); a letter beside a digit is a boundary.
      {"Επώνυμο ΓΕΩΡΓΙΟΥ Όνομα\nΠατρώνυμο ΚΩΝΣΤΑΝΤΙΝΟΣ", "Α' ΠΑΤΡΩΝ", nullptr},
      {"Δ.Ο.Υ.: Α\nΠατρώνυμο ΚΩΝΣΤΑΝΤΙΝΟΣ", "Α' ΠΑΤΡΩΝ", nullptr},
      {"Δ.Ο.Υ.: ΚΑΛΑΜΑΤΑ ΠΑΤΡΩΝ", "Α' ΠΑΤΡΩΝ", nullptr},
      {"Δ.Ο.Υ.: Α ΠΑΤΡΩΝ\nΠατρώνυμο ΚΩΝΣΤΑΝΤΙΝΟΣ", "Α' ΠΑΤΡΩΝ", "Α ΠΑΤΡΩΝ"},
      {"Δ.Ο.Υ.: Α'\nΠΑΤΡΩΝ.", "Α' ΠΑΤΡΩΝ", "Α'\nΠΑΤΡΩΝ"},
      {"ΑΦΜ479 532 899", "479532899", "479 532 899"},
      // A surname run into the word before or after it, in another case or
      // accents, is found where the word so made is no word of the lexicons;
      // a number right after a value that ends in a letter is no part of it.
      {"Υπογραφή: ΚΥΡΙΑΜΑΚΡΗ", "Μακρή", "ΜΑΚΡΗ"},
      {"Υπογραφή: ΚυρίαΜακρή", "ΜΑΚΡΗ", "Μακρή"},
      {"Υπογραφή: ΜακρήΑθήνα", "ΜΑΚΡΗ", "Μακρή"},
      {"Κυρία Μακρή2101234567", "ΜΑΚΡΗ", "Μακρή"},
      {"Κυρία Μακρή 2101234567", "ΜΑΚΡΗ", "Μακρή"},
      {"Όνομα: Μαρίαννα", "ΜΑΡΙΑ", nullptr},
      // A confirmed word that is never a name's (a town taken with the name
      // beside it) is that word in its other spellings, and is found only as
      // confirmed; a name of two words that holds it is still found folded.
      {"Διεύθυνση Σταδίου 5 105 62 Αθήνα", "ΑΘΗΝΑ", nullptr},
      {"Πόλη: ΑΘΗΝΑ", "ΑΘΗΝΑ", "ΑΘΗΝΑ"},
      {"Κάτοικος Αθήνα Παπαδοπούλου", "ΑΘΗΝΑ ΠΑΠΑΔΟΠΟΥΛΟΥ", "Αθήνα Παπαδοπούλου"},
      // Letters of one word of the value read in two cells (a tab between
      // them, as the edges of a painted row read "an" and "na") are two
      // cells' words; a cell's edge where the value parts its words, and a
      // blank inside a word, leave it found.
      {"ΤΡΑΠΕΖΑ an\tna ΠΕΙΡΑΙΩΣ", "ΑΝΝΑ", nullptr},
      {"Δικαιούχος ΜΑ\tΚΡΗ", "Μακρή", nullptr},
      {"Δικαιούχος ΑΝΝΑ\tΜΑΚΡΗ", "Άννα Μακρή", "ΑΝΝΑ\tΜΑΚΡΗ"},
      {"Δικαιούχος ΜΑ ΚΡΗ", "Μακρή", "ΜΑ ΚΡΗ"},
      {"ΑΦΜ 479 532\t899", "479532899", "479 532\t899"},
      // Another word, and a value too short to be looked for folded.
      {"Παπαδοπούλου", "Παπαδόπουλος", nullptr},
      {"ΑΒΓ", "α.β.γ.", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.value);
    const std::vector<std::u32string> values{text::to_u32(c.value)};
    const std::vector<ResidualFinding> hits =
        scan_page_text(text::to_u32(c.text), 3, values, true, all_detection_options());
    const auto known = known_hits(hits);
    if (c.read == nullptr) {
      EXPECT_TRUE(known.empty());
      continue;
    }
    ASSERT_EQ(known.size(), 1u);
    EXPECT_EQ(known[0]->text, c.read);
    EXPECT_EQ(known[0]->page_number, 3);
    EXPECT_EQ(known[0]->confidence, Confidence::HIGH);
    EXPECT_TRUE(known[0]->bbox_parts.empty());
  }
}

TEST(ResidualFoldedText, FoldedOccurrencesMapBackToTheTextAsRead) {
  const std::u32string text = U"ΑΦΜ: 479.532.899\nκαι 479532899";
  const auto found = folded_occurrences(text, U"479 532 899");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(text.substr(found[0].first, found[0].second - found[0].first), U"479.532.899");
  EXPECT_EQ(text.substr(found[1].first, found[1].second - found[1].first), U"479532899");
  EXPECT_TRUE(folded_occurrences(text, U"").empty());
  EXPECT_TRUE(holds_folded(U"Ι.Κ.Ε.", U"ike"));
  EXPECT_FALSE(holds_folded(U"ΙΚ", U"ΙΚΕ"));
}

// A hit that a detector gave over a line break, or with a dot or a case
// changed, is placed on the words that hold it; one that no words hold stays
// without boxes, once.
TEST(ResidualFoldedText, AHitInAnotherShapeIsPlacedOnTheWordsThatHoldIt) {
  const std::vector<OcrWord> words{
      ocr_word("Οδός", 0, 0, 40, 10, {1, 1, 1}),
      ocr_word("θήνα", 50, 0, 40, 10, {1, 1, 1}),
      ocr_word("οσα", 0, 20, 30, 10, {1, 1, 2}),
      ocr_word("673,", 40, 20, 30, 10, {1, 1, 2}),
  };
  const OcrTextGeometry g = ocr_text_geometry(words, 72);
  const struct {
    const char* text;
    std::vector<BBox> parts;
  } cases[] = {
      {"θήνα οσα 673", {{50, 0, 90, 10}, {0, 20, 30, 30}, {40, 20, 70, 30}}},
      {"ΟΔΟΣ ΘΗΝΑ", {{0, 0, 40, 10}, {50, 0, 90, 10}}},
      {"Αθήνα Κοσα 999", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    ResidualFinding candidate;
    candidate.text = c.text;
    candidate.label = "ADDRESS";
    const std::vector<ResidualFinding> out = locate_ocr_candidates({&candidate, 1}, g.text, g.spans);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].text, c.text);
    EXPECT_EQ(out[0].extraction, Extraction::OCR);
    EXPECT_EQ(out[0].bbox_parts, c.parts);
  }
}

// Pieces of painted values read through the paint's edge, as the page read
// gives them: every hit that the page text checks make of them lands on the
// words it was read from.
TEST(ResidualFoldedText, EveryHitOfPiecesReadThroughPaintIsPlaced) {
  const std::vector<std::vector<OcrWord>> pages = {
      {ocr_word("Διεύθυνση:", 0, 0, 90, 12, {1, 1, 1}), ocr_word("θήνα", 100, 0, 40, 12, {1, 1, 1}),
       ocr_word("οσα", 0, 20, 30, 12, {1, 1, 2}), ocr_word("673", 40, 20, 30, 12, {1, 1, 2})},
      {ocr_word("Διεύθυνση:", 0, 0, 90, 12, {1, 1, 1}), ocr_word("θήνα", 100, 0, 40, 12, {1, 1, 1}),
       ocr_word("", 145, 0, 5, 12, {1, 1, 1}), ocr_word("οσα", 155, 0, 30, 12, {1, 1, 1}),
       ocr_word("673", 190, 0, 30, 12, {1, 1, 1})},
      {ocr_word("Τηλέφωνο:", 0, 0, 90, 12, {1, 1, 1}), ocr_word("69", 100, 0, 20, 12, {1, 1, 1}),
       ocr_word("123", 125, 0, 30, 12, {1, 1, 1}), ocr_word("45678", 160, 0, 50, 12, {1, 1, 1}),
       ocr_word("Οδός", 0, 20, 40, 12, {1, 1, 2}), ocr_word("Πατησίων", 45, 20, 80, 12, {1, 1, 2}),
       ocr_word("12,", 130, 20, 30, 12, {1, 1, 2}), ocr_word("Αθήνα", 165, 20, 50, 12, {1, 1, 2})},
  };
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE(p);
    const OcrTextGeometry g = ocr_text_geometry(pages[p], 72);
    const std::vector<ResidualFinding> candidates =
        scan_page_text(g.text, 0, {}, true, all_detection_options());
    ASSERT_FALSE(candidates.empty());
    for (const ResidualFinding& h : locate_ocr_candidates(candidates, g.text, g.spans)) {
      EXPECT_FALSE(h.bbox_parts.empty()) << h.label << ": " << h.text;
    }
  }
}

// ---------------------------------------------------------------- second reading

constexpr int kDpi = 72;  // one pixel a point, so boxes read alike in both

struct Reads {
  int calls = 0;
  int darkest = 255;        // the darkest level of the crops read
  bool saw_rule = false;    // a crop row dark across its whole width
  bool one_line = false;
};

// A reader that gives one word over the crop's ink, with `text`.
KnownValueCropReader ink_reader(Reads& reads, std::string text) {
  return [&reads, text](const Image& crop, bool one_line) {
    ++reads.calls;
    reads.one_line = one_line;
    int x0 = crop.width(), y0 = crop.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < crop.height(); ++y) {
      int dark_in_row = 0;
      for (int x = 0; x < crop.width(); ++x) {
        const int g = crop.at(x, y);
        reads.darkest = std::min(reads.darkest, g);
        if (g < 128) {
          ++dark_in_row;
          x0 = std::min(x0, x);
          y0 = std::min(y0, y);
          x1 = std::max(x1, x + 1);
          y1 = std::max(y1, y + 1);
        }
      }
      if (dark_in_row == crop.width()) reads.saw_rule = true;
    }
    std::vector<OcrWord> words;
    if (x1 > x0) words.push_back(ocr_word(text, x0, y0, x1 - x0, y1 - y0));
    return words;
  };
}

Finding known_at(const char* value, BBox box, int page = 0) {
  Finding f(FindingType::AFM, value, page, "regex");
  f.bbox = box;
  return f;
}

TEST(ResidualReread, AKnownValueNotReadAtItsPlaceIsReadAgainThere) {
  const BBox place{100, 50, 160, 62};
  const struct {
    const char* what;
    Rgb ink;              // drawn over the value's glyph area
    const char* hit_there;  // what a hit of the page read reads over it, or null
    int page;             // the known finding's page
    bool rule;            // a table rule runs through the crop
    bool expect_read;
  } cases[] = {
      {"grey ink", {170, 170, 170}, nullptr, 0, false, true},
      {"grey ink touching a rule", {180, 180, 180}, nullptr, 0, true, true},
      {"black ink OCR passed over", {0, 0, 0}, nullptr, 0, false, true},
      {"opaque paint", {0, 0, 0}, nullptr, 0, false, false},
      {"blank paper", {255, 255, 255}, nullptr, 0, false, false},
      {"already read there", {170, 170, 170}, "ΑΦΜ 479532899", 0, false, false},
      {"a hit over it reads only its label", {170, 170, 170}, "ΑΦΜ", 0, false, true},
      {"a hit over it reads another number", {170, 170, 170}, "479532898", 0, false, true},
      {"a value of another page", {170, 170, 170}, nullptr, 1, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Image render(300, 150, Image::Format::Rgb, 255);
    const bool painted = std::string(c.what) == "opaque paint";
    if (painted) {
      render.fill_rect(place.x0 - 2, place.y0 - 2, place.x1 + 2, place.y1 + 2, c.ink);
    } else {
      // Glyph-like strokes inside the value's box.
      for (double x = place.x0 + 2; x < place.x1 - 4; x += 6) {
        render.fill_rect(x, place.y0 + 2, x + 2, place.y1 - 2, c.ink);
      }
    }
    if (c.rule) render.fill_rect(60, place.y1 + 1, 240, place.y1 + 1, {40, 40, 40});
    std::vector<ResidualFinding> hits;
    if (c.hit_there != nullptr) {
      ResidualFinding h;
      h.text = c.hit_there;
      h.label = "AFM";
      h.bbox_parts = {{95, 48, 165, 64}};
      hits.push_back(h);
    }
    const std::vector<Finding> known{known_at("479532899", place, c.page)};
    Reads reads;
    const std::vector<ResidualFinding> again = reread_known_values(
        render, RenderTurn(), render, 0, kDpi, known, hits, ink_reader(reads, "479532899"));
    if (!c.expect_read) {
      EXPECT_EQ(reads.calls, 0);
      EXPECT_TRUE(again.empty());
      continue;
    }
    EXPECT_EQ(reads.calls, 1);
    EXPECT_TRUE(reads.one_line);
    // Light ink is read as black, and a rule is taken out before reading.
    EXPECT_LE(reads.darkest, 10);
    EXPECT_FALSE(reads.saw_rule);
    ASSERT_EQ(again.size(), 1u);
    const ResidualFinding& h = again[0];
    EXPECT_EQ(h.text, "479532899");
    EXPECT_EQ(h.label, KNOWN_FINDING_LABEL);
    EXPECT_EQ(h.extraction, Extraction::OCR);
    EXPECT_TRUE(h.known_only);
    EXPECT_EQ(h.evidence, "known_value_crop_reread");
    // On the strokes: from the first stroke's left to the last's right.
    ASSERT_EQ(h.bbox_parts.size(), 1u);
    EXPECT_NEAR(h.bbox_parts[0].x0, place.x0 + 2, 1.0);
    EXPECT_NEAR(h.bbox_parts[0].y0, place.y0 + 2, 1.0);
    EXPECT_NEAR(h.bbox_parts[0].y1, place.y1 - 2, 1.0);
    EXPECT_LE(h.bbox_parts[0].x1, place.x1);
  }
}

// A reader that gives one word over the crop's ink, the n-th crop read the
// n-th of `texts`.
KnownValueCropReader listed_reader(Reads& reads, std::vector<std::string> texts) {
  return [&reads, texts](const Image& crop, bool one_line) {
    const std::string text = texts.at(static_cast<std::size_t>(reads.calls));
    Reads ignored;
    std::vector<OcrWord> words = ink_reader(ignored, text)(crop, one_line);
    ++reads.calls;
    return words;
  };
}

// Every known value of the page that the page read missed is read again, up
// to MAX_KNOWN_VALUE_REREADS crops a page: two grey values both, and of 17
// the first 16.
TEST(ResidualReread, EveryValueOfThePageIsReadAgainUpToTheLimit) {
  for (const int count : {2, MAX_KNOWN_VALUE_REREADS + 1}) {
    SCOPED_TRACE(count);
    Image render(400, 40 + 30 * count, Image::Format::Rgb, 255);
    std::vector<Finding> known;
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
      const BBox place{100, 20.0 + 30 * i, 160, 32.0 + 30 * i};
      for (double x = place.x0 + 2; x < place.x1 - 4; x += 6) {
        render.fill_rect(x, place.y0 + 2, x + 2, place.y1 - 2, {170, 170, 170});
      }
      texts.push_back(std::to_string(479532800 + i));
      known.push_back(known_at(texts.back().c_str(), place));
    }
    Reads reads;
    const std::vector<ResidualFinding> again =
        reread_known_values(render, RenderTurn(), render, 0, kDpi, known, {},
                            listed_reader(reads, texts));
    const int wanted = std::min(count, MAX_KNOWN_VALUE_REREADS);
    EXPECT_EQ(reads.calls, wanted);
    ASSERT_EQ(again.size(), static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
      EXPECT_EQ(again[i].text, texts[i]);
      ASSERT_EQ(again[i].bbox_parts.size(), 1u);
      EXPECT_NEAR(again[i].bbox_parts[0].y0, 22.0 + 30 * i, 1.0);
    }
  }
}

// What the crop shows that is not the value gives no hit; a value read in
// pieces is found folded.
TEST(ResidualReread, OnlyTheValueItselfMakesAHit) {
  const BBox place{100, 50, 160, 62};
  Image render(300, 150, Image::Format::Rgb, 255);
  render.fill_rect(place.x0 + 2, place.y0 + 2, place.x1 - 2, place.y1 - 2, {170, 170, 170});
  const std::vector<Finding> known{known_at("479532899", place)};
  for (const auto& [read, found] : {std::pair{"479532898", false}, std::pair{"479.532.899", true},
                                    std::pair{"ΑΦΜ479532899", true}}) {
    SCOPED_TRACE(read);
    Reads reads;
    const std::vector<ResidualFinding> again =
        reread_known_values(render, RenderTurn(), render, 0, kDpi, known, {}, ink_reader(reads, read));
    EXPECT_EQ(reads.calls, 1);
    EXPECT_EQ(again.size(), found ? 1u : 0u);
  }
}

// On a page whose text runs down the render the crop is read upright, and
// the hit lands on the value's place on the render.
TEST(ResidualReread, ATurnedPageIsReadUprightAndPlacedOnTheRender) {
  // The value runs top to bottom on a 150 x 300 render (a quarter turn).
  const BBox place{50, 100, 62, 160};
  Image render(150, 300, Image::Format::Rgb, 255);
  for (double y = place.y0 + 2; y < place.y1 - 4; y += 6) {
    render.fill_rect(place.x0 + 2, y, place.x1 - 2, y + 2, {175, 175, 175});
  }
  for (const int turns : {1, 3}) {
    SCOPED_TRACE(turns);
    const RenderTurn turn(turns, render.width(), render.height());
    const Image upright = turn.upright(render);
    const std::vector<Finding> known{known_at("479532899", place)};
    Reads reads;
    const std::vector<ResidualFinding> again = reread_known_values(
        render, turn, upright, 0, kDpi, known, {}, ink_reader(reads, "479532899"));
    EXPECT_TRUE(reads.one_line);
    ASSERT_EQ(again.size(), 1u);
    ASSERT_EQ(again[0].bbox_parts.size(), 1u);
    const BBox& b = again[0].bbox_parts[0];
    EXPECT_NEAR(b.x0, place.x0 + 2, 1.0);
    EXPECT_NEAR(b.x1, place.x1 - 2, 1.0);
    EXPECT_GE(b.y0, place.y0);
    EXPECT_LE(b.y1, place.y1);
  }
}

}  // namespace
}  // namespace quorvel
