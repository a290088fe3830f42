// Occurrence geometry on real PDF pages: text-layer boxes, values with any
// white space between their parts, the clipped-text proof on clipped,
// form and offset pages, whole-analysis location with source priority, and
// the pixel check that a located box covers every glyph pixel of its value.
#include "location/occurrences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "pdf/pdf_engine.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using fixtures::TextRun;
using fixtures::TextRunPage;

Finding finding(FindingType type, std::string text, int page = 0, std::string source = "regex") {
  return Finding(type, std::move(text), page, std::move(source));
}

OcrFinding ocr(Finding f, Box box) { return OcrFinding{std::move(f), box, {}, {}, {}, {}, false}; }

pdf::Page first_page(const pdf::Document& doc) { return doc.load_page(0); }

// ---------------------------------------------------------------- native boxes

// Page 0: text on an ordinary page; page 1: the same page rotated by 90.
std::vector<TextRunPage> native_pages_layout() {
  const std::vector<TextRun> runs = {
      {72, 760, 12, "ΑΦΜ 123456789"},
      {72, 740, 12, "Μαρία Κωνσταντίνου"},
      {72, 720, 12, "Νίκος Δήμου και Νίκος Δήμου"},
      {72, 700, 12, "Γεώργιος"},
      {72, 686, 12, "Παπαδόπουλος"},
      {72, 660, 12, "Ελένη Ιωάννου"},
      {72, 640, 12, "Ελένη"},
      {72, 626, 12, "Ιωάννου"},
      {72, 600, 12, "ΑΦΜ 987654321"},
  };
  return {{runs, {0, 0, 612, 792}, 0, {}}, {runs, {0, 0, 612, 792}, 90, {}}};
}

TEST(NativeBoxes, WholeTextWithLineBreakRetries) {
  TempDir dir;
  const auto path = fixtures::text_runs_pdf(dir / "n.pdf", native_pages_layout());
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);

  const std::vector<BBox> afm = native_boxes(page, "123456789");
  ASSERT_EQ(afm.size(), 1u);
  EXPECT_NEAR(afm[0].y1, 792 - 760, 4.0) << "device space: y from the top of the page";
  EXPECT_GT(afm[0].x0, 72);

  // Case ignored, whole words only.
  EXPECT_EQ(native_boxes(page, "αφμ").size(), 2u);
  EXPECT_TRUE(native_boxes(page, "ΑΦ").empty());
  EXPECT_TRUE(native_boxes(page, "").empty());

  // Found only broken over two lines: one box over both.
  const std::vector<BBox> broken = native_boxes(page, "Γεώργιος Παπαδόπουλος");
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_LT(broken[0].y0, 792 - 700);
  EXPECT_GT(broken[0].y1, 792 - 686);

  // Once on one line and once broken: the one-line occurrence alone.
  const std::vector<BBox> once = native_boxes(page, "Ελένη Ιωάννου");
  ASSERT_EQ(once.size(), 1u);
  EXPECT_LT(once[0].y1, 792 - 640);

  // Every word is on the page, the whole text is not.
  EXPECT_TRUE(native_boxes(page, "Κωνσταντίνου Μαρία").empty());
  // Two occurrences, in engine order.
  const std::vector<BBox> twice = native_boxes(page, "Νίκος Δήμου");
  ASSERT_EQ(twice.size(), 2u);
  EXPECT_LT(twice[0].x1, twice[1].x0);

  EXPECT_EQ(native_boxes(doc.load_page(1), "123456789").size(), 1u) << "a turned page too";
}

TEST(NativeBoxes, PageBoxOffTheOrigin) {
  TempDir dir;
  const auto at_origin = fixtures::text_runs_pdf(dir / "a.pdf", {{72, 692, 14, "ΑΦΜ 123456789"}});
  const auto offset = fixtures::text_runs_pdf(dir / "b.pdf", {{172, 892, 14, "ΑΦΜ 123456789"}},
                                              {100, 200, 712, 992});
  const std::vector<BBox> a = native_boxes(first_page(pdf::Document::open(at_origin)), "123456789");
  const std::vector<BBox> b = native_boxes(first_page(pdf::Document::open(offset)), "123456789");
  ASSERT_EQ(a.size(), 1u);
  ASSERT_EQ(b.size(), 1u);
  // The engine works in single precision.
  EXPECT_NEAR(a[0].x0, b[0].x0, 1e-4);
  EXPECT_NEAR(a[0].y0, b[0].y0, 1e-4);
  EXPECT_NEAR(a[0].x1, b[0].x1, 1e-4);
  EXPECT_NEAR(a[0].y1, b[0].y1, 1e-4);
  EXPECT_NEAR(b[0].y1, 100, 4.0);
}

// ---------------------------------------------------------------- span binding

TEST(BindNativeSpansOnPages, DetectorTextAgainstTheTextLayer) {
  TempDir dir;
  const auto path = fixtures::text_runs_pdf(dir / "n.pdf", native_pages_layout());
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);
  // The detector read the page with plain line feeds and single spaces.
  const std::u32string text =
      U"ΑΦΜ 123456789\nΜαρία Κωνσταντίνου\nΝίκος Δήμου και Νίκος Δήμου\nΓεώργιος\n"
      U"Παπαδόπουλος\nΕλένη Ιωάννου\nΕλένη\nΙωάννου\nΑΦΜ 987654321\n";
  const Finding afm = finding(FindingType::AFM, "123456789");
  const Finding second_nikos = finding(FindingType::NAME, "Νίκος Δήμου", 0, "name");
  const std::size_t nikos = text.rfind(U"Νίκος Δήμου");
  const std::vector<SpanDiscovery> spans = {
      {afm, 4, 13},
      {second_nikos, static_cast<std::ptrdiff_t>(nikos), static_cast<std::ptrdiff_t>(nikos + 11)}};
  const std::vector<Finding> out = bind_native_spans(page, text, spans);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].bbox, native_boxes(page, "123456789").at(0));
  EXPECT_EQ(out[1].bbox, native_boxes(page, "Νίκος Δήμου").at(1)) << "the span's own place";

  EXPECT_TRUE(bind_native_spans(page, text, {}).empty());
  const pdf::Page turned = doc.load_page(1);
  const std::vector<Finding> on_turned = bind_native_spans(turned, text, spans);
  ASSERT_EQ(on_turned.size(), 2u);
  EXPECT_EQ(on_turned[0].bbox, native_boxes(turned, "123456789").at(0)) << "a turned page too";
  EXPECT_EQ(on_turned[1].bbox, native_boxes(turned, "Νίκος Δήμου").at(1));
}

// ---------------------------------------------------------------- white space between parts

TEST(NativeWhitespaceOccurrences, IbanGroupsWithMixedWhiteSpace) {
  TempDir dir;
  const auto path = fixtures::text_runs_pdf(
      dir / "iban.pdf", {
                            {72, 760, 11, "IBAN GR16 0110 1250 0000 0001 2300 695"},
                            {72, 740, 11, "GR16   0110 1250  0000 0001 2300 695"},
                            {72, 720, 11, "GR1601101250000000012300695"},
                            {72, 700, 11, "GR16\u00a00110 1250\u00a0 0000 0001 2300 695"},
                            {72, 680, 11, "GR16 0110 1250"},
                            {72, 666, 11, "0000 0001 2300 695"},
                            {72, 640, 11, "GR16 0110 1250"},
                            {300, 626, 11, "0000 0001 2300 695"},
                            {72, 600, 11, "GR16011012500000000123006951"},
                            {72, 580, 11, "gr16 0110 1250 0000 0001 2300 695"},
                        });
  const pdf::Document doc = pdf::Document::open(path);
  const Finding iban = finding(FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695");
  const std::vector<Finding> out = native_whitespace_occurrences(doc.load_page(0), iban);
  // Single, multiple, no and no-break spaces, and the wrap under its own
  // start; not the continuation in another column, not inside a longer
  // number, not in other letter case.
  ASSERT_EQ(out.size(), 5u);
  const double tops[] = {760, 740, 720, 700, 680};
  for (std::size_t i = 0; i < out.size(); ++i) {
    ASSERT_TRUE(out[i].bbox);
    const BBox first_row = out[i].bbox_parts.empty() ? *out[i].bbox : out[i].bbox_parts[0];
    EXPECT_NEAR(first_row.y1, 792 - tops[i], 4.0) << i;
    Finding expected = iban;
    expected.bbox = out[i].bbox;
    expected.bbox_parts = out[i].bbox_parts;
    EXPECT_EQ(out[i], expected) << i;
  }
  EXPECT_TRUE(out[0].bbox_parts.empty());
  ASSERT_EQ(out[4].bbox_parts.size(), 2u);
  EXPECT_LT(out[4].bbox_parts[0].y1, out[4].bbox_parts[1].y0 + 1e-9);
  EXPECT_NEAR(out[4].bbox->y1, 792 - 666, 4.0);
}

// A Greek IBAN that fills its cell, with the next cell's town drawn against
// its last figure: found there and boxed with the town's letters, the one
// word a reader sees; a figure after it still rules the place out.
TEST(NativeWhitespaceOccurrences, GreekIbanWithTheNextCellsTextAgainstIt) {
  TempDir dir;
  const auto path = fixtures::text_runs_pdf(
      dir / "glued.pdf", {
                             {72, 760, 11, "GR1601101250000000012300695Πάτρα"},
                             {72, 740, 11, "GR1601101250000000012300695"},
                             {72, 720, 11, "GR16011012500000000123006957Πάτρα"},
                         });
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);
  const std::vector<Finding> out =
      native_whitespace_occurrences(page, finding(FindingType::IBAN, "GR1601101250000000012300695"));
  ASSERT_EQ(out.size(), 2u);
  ASSERT_TRUE(out[0].bbox && out[1].bbox);
  EXPECT_NEAR(out[0].bbox->y1, 792 - 760, 4.0);
  // From the same first figure, on over the town.
  EXPECT_NEAR(out[0].bbox->x0, out[1].bbox->x0, 0.01);
  EXPECT_GT(out[0].bbox->x1, out[1].bbox->x1 + 20);
  EXPECT_EQ(out[0].text, "GR1601101250000000012300695");
  // The analysis's location of the finding boxes the two places alike.
  const std::vector<Finding> located = text_layer_occurrences(
      page.text_page(), finding(FindingType::IBAN, "GR1601101250000000012300695"));
  ASSERT_EQ(located.size(), 2u);
  for (std::size_t i = 0; i < located.size(); ++i) {
    ASSERT_TRUE(located[i].bbox);
    EXPECT_NEAR(located[i].bbox->x1, out[i].bbox->x1, 0.01) << i;
  }
}

// A date printed against a reference number by a slash or a hyphen is one
// word to a reader: its box, by search and by span binding alike, takes in
// the number; a word space, or letters before the sign, keep it to itself.
TEST(NativeWhitespaceOccurrences, DateJoinedToANumberIsPaintedWithIt) {
  TempDir dir;
  struct Case {
    const char* run;
    bool wider;  // the box reaches past the date's own characters
  } cases[] = {
      {"7731/09-12-2025", true},
      {"09-12-2025/7731", true},
      {"44-09-12-2025", true},
      {"7731 09-12-2025", false},
      {"ΑΒ/09-12-2025", false},
  };
  std::vector<TextRun> runs;
  double y = 760;
  for (const Case& c : cases) {
    runs.push_back({72, y, 11, c.run});
    y -= 20;
  }
  runs.push_back({72, y, 11, "09-12-2025"});
  const auto path = fixtures::text_runs_pdf(dir / "joined.pdf", runs);
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);
  const std::vector<BBox> searched = native_boxes(page, "09-12-2025");
  const std::vector<Finding> bound =
      native_whitespace_occurrences(page, finding(FindingType::DATE, "09-12-2025"));
  ASSERT_EQ(searched.size(), std::size(cases) + 1);
  ASSERT_EQ(bound.size(), std::size(cases) + 1);
  const double date_width = searched.back().x1 - searched.back().x0;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    ASSERT_TRUE(bound[i].bbox);
    for (const BBox& b : {searched[i], *bound[i].bbox}) {
      const double width = b.x1 - b.x0;
      if (cases[i].wider) {
        EXPECT_GT(width, date_width + 8) << cases[i].run;
        if (cases[i].run[0] != '0') EXPECT_NEAR(b.x0, 72, 1.5) << cases[i].run;
      } else {
        EXPECT_NEAR(width, date_width, 0.5) << cases[i].run;
      }
    }
  }
}

TEST(NativeWhitespaceOccurrences, WordEdgesKindsAndCase) {
  TempDir dir;
  const auto path =
      fixtures::text_runs_pdf(dir / "w.pdf", {
                                                 {72, 760, 12, "123 456 789"},
                                                 {72, 740, 12, "1234567890"},
                                                 {72, 720, 12, "Α123456789"},
                                                 {72, 700, 12, "(123456789)"},
                                                 {72, 680, 12, "123456789."},
                                                 {72, 640, 12, "Μαρία Κωνσταντίνου"},
                                                 {72, 620, 12, "Μαρία    Κωνσταντίνου"},
                                                 {72, 600, 12, "Μαρία"},
                                                 {72, 586, 12, "Κωνσταντίνου"},
                                                 {72, 560, 12, "ΜαρίαΚωνσταντίνου"},
                                                 {72, 540, 12, "ΜΑΡΊΑ ΚΩΝΣΤΑΝΤΊΝΟΥ"},
                                             });
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);

  const std::vector<Finding> afm =
      native_whitespace_occurrences(page, finding(FindingType::AFM, "123456789"));
  ASSERT_EQ(afm.size(), 2u);
  EXPECT_NEAR(afm[0].bbox->y1, 792 - 700, 4.0);
  EXPECT_NEAR(afm[1].bbox->y1, 792 - 680, 4.0);

  const std::vector<Finding> name =
      native_whitespace_occurrences(page, finding(FindingType::NAME, "Μαρία Κωνσταντίνου"));
  ASSERT_EQ(name.size(), 3u);
  EXPECT_NEAR(name[0].bbox->y1, 792 - 640, 4.0);
  EXPECT_NEAR(name[1].bbox->y1, 792 - 620, 4.0);
  EXPECT_EQ(name[2].bbox_parts.size(), 2u);

  EXPECT_TRUE(native_whitespace_occurrences(page, finding(FindingType::NAME, " ")).empty());
  const auto turned = fixtures::text_runs_pdf(
      dir / "r.pdf",
      std::vector<TextRunPage>{{{{72, 700, 12, "123456789"}}, {0, 0, 612, 792}, 90, {}}});
  EXPECT_EQ(native_whitespace_occurrences(first_page(pdf::Document::open(turned)),
                                          finding(FindingType::AFM, "123456789"))
                .size(),
            1u)
      << "a turned page too";
}

// ---------------------------------------------------------------- clipped text

TEST(ClippedTextProofOnPages, ClipCases) {
  TempDir dir;
  const pdf::Document doc = pdf::Document::open(fixtures::clip_cases_pdf(dir / "c.pdf"));
  const pdf::Page page = doc.load_page(0);
  const Image render = page.render(72);

  struct Case {
    const char* text;
    bool proven;
  };
  const Case cases[] = {
      {"OUTSIDE", true},  {"BELOWPAGE", true}, {"ZEROWIDTH", true}, {"TOUCHING", true},
      {"DISJOINT", true}, {"PARTIAL", false},  {"NOCLIP", false},   {"INFORM", false},
      {"OFFPAGE", false}, {"SPLIT", false},    {"BOTHAWAY", true},  {"TWICE", false},
  };
  for (const Case& c : cases) {
    const Finding f = finding(FindingType::LABELED_IDENTIFIER, c.text);
    const std::optional<Finding> out = classify_non_rendering_native(page, f);
    ASSERT_EQ(out.has_value(), c.proven) << c.text;
    if (!out) continue;
    EXPECT_EQ(out->visibility, Visibility::NON_RENDERING) << c.text;
    // What the proof calls clipped away leaves no ink on the render.
    for (const BBox& box : native_boxes(page, c.text)) {
      for (int y = static_cast<int>(box.y0); y < static_cast<int>(std::ceil(box.y1)); ++y) {
        for (int x = static_cast<int>(box.x0); x < static_cast<int>(std::ceil(box.x1)); ++x) {
          ASSERT_EQ(luma(render.rgb(x, y)), 255) << c.text << " at " << x << "," << y;
        }
      }
    }
  }

  // "TWICE" is drawn clipped away at y 480 and visible at y 460: its box
  // decides which occurrence is meant.
  const std::vector<BBox> twice = native_boxes(page, "TWICE");
  ASSERT_EQ(twice.size(), 2u);
  Finding clipped = finding(FindingType::LABELED_IDENTIFIER, "TWICE");
  clipped.bbox = twice[0];
  EXPECT_TRUE(classify_non_rendering_native(page, clipped));
  Finding shown = clipped;
  shown.bbox = twice[1];
  EXPECT_FALSE(classify_non_rendering_native(page, shown));
  Finding nearly = clipped;
  nearly.bbox->x1 += 0.002;
  EXPECT_FALSE(classify_non_rendering_native(page, nearly));
}

TEST(ClippedTextProofOnPages, PageBoxOffTheOrigin) {
  TempDir dir;
  const pdf::Document doc = pdf::Document::open(fixtures::offset_clip_pdf(dir / "o.pdf"));
  const pdf::Page page = doc.load_page(0);
  // The clip near the right edge of the page box keeps the text on the
  // page: it shows, so nothing is proven.
  EXPECT_FALSE(classify_non_rendering_native(
      page, finding(FindingType::LABELED_IDENTIFIER, "KEPTNEAREDGE")));
  const Image render = page.render(72);
  int ink = 0;
  for (int y = 0; y < render.height(); ++y) {
    for (int x = 500; x < render.width(); ++x) ink += luma(render.rgb(x, y)) < 128;
  }
  EXPECT_GT(ink, 0) << "the text near the right edge is painted";
  // The clip left of the page box, though right of user-space x 0.
  EXPECT_TRUE(
      classify_non_rendering_native(page, finding(FindingType::LABELED_IDENTIFIER, "LEFTOFBOX")));
}

// ---------------------------------------------------------------- analysis location

class LocateAnalysis : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<TextRunPage> pages = native_pages_layout();
    pages.push_back({{{72, 700, 12, "σκαναρισμένη"}}, {0, 0, 612, 792}, 0, {}});
    path_ = fixtures::text_runs_pdf(dir_ / "doc.pdf", pages);
  }
  std::vector<Finding> locate(const std::vector<Finding>& findings,
                              const std::map<int, std::vector<OcrFinding>>& ocr = {}) {
    return locate_analysis(path_, findings, {0, 1}, ocr, 200);
  }
  TempDir dir_;
  std::filesystem::path path_;
};

TEST_F(LocateAnalysis, EmptyListAndUnreadableSource) {
  EXPECT_TRUE(locate({}).empty());
  fixtures::write_file(dir_ / "junk.pdf", "not a pdf");
  EXPECT_THROW(locate_analysis(dir_ / "junk.pdf", std::vector<Finding>{}, {}, {}, 200),
               pdf::LoadError);
}

TEST_F(LocateAnalysis, NativeOccurrences) {
  const Finding afm = finding(FindingType::AFM, "123456789");
  const Finding twice_heuristic = finding(FindingType::NAME, "Νίκος Δήμου", 0, "name_heuristic");
  const Finding twice_name = finding(FindingType::NAME, "Νίκος Δήμου", 0, "name");
  const Finding once_ner = finding(FindingType::NAME, "Μαρία Κωνσταντίνου", 0, "ner");
  const Finding wrapped = finding(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "name");
  const Finding counts_differ = finding(FindingType::NAME, "Ελένη Ιωάννου", 0, "name");
  const Finding turned = finding(FindingType::AFM, "123456789", 1);
  const Finding not_native = finding(FindingType::AFM, "σκαναρισμένη", 2);
  const std::vector<Finding> out = locate(
      {afm, twice_heuristic, twice_name, once_ner, wrapped, counts_differ, turned, not_native});

  const pdf::Document doc = pdf::Document::open(path_);
  const pdf::Page page = doc.load_page(0);
  ASSERT_EQ(out.size(), 10u);
  Finding located_afm = afm;
  located_afm.bbox = native_boxes(page, "123456789").at(0);
  EXPECT_EQ(out[0], located_afm);
  EXPECT_EQ(out[1], twice_heuristic) << "a non-name source found in two places stays unlocated";
  EXPECT_FALSE(out[1].bbox);
  const std::vector<BBox> nikos = native_boxes(page, "Νίκος Δήμου");
  ASSERT_EQ(nikos.size(), 2u);
  EXPECT_EQ(out[2].bbox, nikos[0]);
  EXPECT_EQ(out[3].bbox, nikos[1]);
  EXPECT_EQ(out[2].source, "name");
  EXPECT_EQ(out[4].bbox, native_boxes(page, "Μαρία Κωνσταντίνου").at(0)) << "found once";
  EXPECT_EQ(out[4].source, "ner");
  // One box from the line-break search, one bound occurrence with two rows:
  // the bound one, with its rows.
  EXPECT_EQ(out[5].bbox_parts.size(), 2u);
  EXPECT_TRUE(out[5].bbox);
  // One on a line, two with white space between the words: the text-layer
  // box stays, and the occurrence broken over two lines, which only the
  // bound search found, follows it.
  EXPECT_EQ(out[6].bbox, native_boxes(page, "Ελένη Ιωάννου").at(0));
  EXPECT_TRUE(out[6].bbox_parts.empty());
  ASSERT_TRUE(out[7].bbox);
  EXPECT_EQ(out[7].text, "Ελένη Ιωάννου");
  EXPECT_EQ(out[7].bbox_parts.size(), 2u);
  EXPECT_GT(out[7].bbox->y0, out[6].bbox->y1) << "the broken occurrence stands lower";
  ASSERT_TRUE(out[8].bbox) << "a turned page is located like an upright one";
  EXPECT_EQ(out[8].bbox, native_boxes(doc.load_page(1), "123456789").at(0));
  EXPECT_EQ(out[9], not_native);
  EXPECT_FALSE(out[9].bbox);
}

TEST_F(LocateAnalysis, OcrPagesAndStamps) {
  Finding on_scan = finding(FindingType::AFM, "111222333", 2);
  on_scan.ocr_only = true;
  Finding ocr_afm = finding(FindingType::AFM, "111222333", 2, "ocr_regex");
  ocr_afm.association_context = "label";
  const Finding case_differs = finding(FindingType::NAME, "Νίκος", 2, "name");
  const Finding stamp = finding(FindingType::STAMP, "ΑΦΜ 123456789", 0, "stamp");
  const std::map<int, std::vector<OcrFinding>> ocr_map = {
      {2,
       {ocr(ocr_afm, {100, 100, 300, 150}),
        ocr(finding(FindingType::NAME, "111222333", 2), {0, 0, 9, 9}),
        ocr(ocr_afm, {100, 400, 300, 450}),
        ocr(finding(FindingType::NAME, "ΝΊΚΟΣ", 2), {0, 0, 9, 9})}},
      {0,
       {ocr(finding(FindingType::STAMP, "ΑΦΜ 123456789", 0, "stamp_ocr"), {200, 200, 400, 400})}},
  };
  const std::vector<Finding> out = locate({on_scan, case_differs, stamp}, ocr_map);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], from_ocr(ocr_map.at(2)[0], 200, true));
  EXPECT_EQ(out[0].source, "ocr_regex") << "the OCR finding's own fields";
  EXPECT_EQ(out[0].association_context, "label");
  EXPECT_TRUE(out[0].ocr_only) << "the flag of the located finding";
  EXPECT_EQ(out[1].bbox, (BBox{36, 144, 108, 162}));
  EXPECT_EQ(out[2], case_differs);
  EXPECT_EQ(out[3].bbox, (BBox{72, 72, 144, 144})) << "a stamp is looked up among OCR findings";
  EXPECT_EQ(out[3].source, "stamp_ocr");
}

TEST_F(LocateAnalysis, SourcePriorityAtOneOccurrence) {
  struct Case {
    const char* first;
    const char* second;
    const char* kept;
  };
  const Case cases[] = {
      {"regex", "tax_label_failed_afm", "tax_label_failed_afm"},
      {"tax_label_failed_afm", "regex", "tax_label_failed_afm"},
      {"regex", "financial_label_failed_iban", "financial_label_failed_iban"},
      {"financial_label_failed_iban", "tax_label_failed_afm", "financial_label_failed_iban"},
      {"regex", "name", "regex"},
      {"name_heuristic", "name", "name"},
      {"name_coverage", "name_heuristic", "name_heuristic"},
      {"ner", "name_coverage", "name_coverage"},
      {"ner", "en_ner", "ner"},
      {"en_ner", "ner", "en_ner"},
      {"layout_field", "ner", "ner"},
      {"layout_field", "table_column", "layout_field"},
  };
  for (const Case& c : cases) {
    Finding a = finding(FindingType::AFM, "123456789", 0, c.first);
    a.bbox = BBox{1, 2, 3, 4};
    Finding other = finding(FindingType::AFM, "123456789", 0, "regex");
    other.bbox = BBox{1, 2, 3, 5};
    Finding b = a;
    b.source = c.second;
    const std::vector<Finding> out = locate({a, other, b});
    ASSERT_EQ(out.size(), 2u) << c.first << " " << c.second;
    EXPECT_EQ(out[0].source, c.kept) << c.first << " " << c.second;
    EXPECT_EQ(out[1], other) << "a different box is another occurrence";
  }

  // Findings without a box located at one place on the page meet there.
  const Finding regex = finding(FindingType::AFM, "123456789", 0, "regex");
  const Finding failed = finding(FindingType::AFM, "123456789", 0, "tax_label_failed_afm");
  const std::vector<Finding> out = locate({regex, finding(FindingType::AFM, "987654321"), failed});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].source, "tax_label_failed_afm");
  EXPECT_TRUE(out[0].bbox);
  EXPECT_EQ(out[1].text, "987654321");

  // A different source version is another occurrence.
  Finding v1 = regex;
  v1.source_version = std::string(64, '1');
  Finding v2 = failed;
  v2.source_version = std::string(64, '2');
  EXPECT_EQ(locate({v1, v2}).size(), 2u);
}

TEST_F(LocateAnalysis, OccurrencesWithoutBoxAreRecords) {
  const Finding a = finding(FindingType::AFM, "000000000", 0);
  const std::vector<Finding> out = locate({a, a});
  ASSERT_EQ(out.size(), 2u) << "two records, equal in value, both stay";
  auto record = std::make_shared<const Finding>(a);
  const auto same = locate_analysis(path_, {record, record}, {0}, {}, 200);
  ASSERT_EQ(same.size(), 1u) << "the very same record given twice";
  EXPECT_EQ(same[0], record) << "an unchanged finding is the record itself";
}

TEST(LocateAnalysisPages, FindingsOfManyPagesInAnyOrder) {
  TempDir dir;
  std::vector<TextRunPage> pages;
  for (int p = 0; p < 6; ++p) {
    const double y = 700 - 40 * p;  // each page holds its value at its own height
    pages.push_back({{{72, y, 12, "ΑΦΜ 10000000" + std::to_string(p)}}, {0, 0, 612, 792}, 0, {}});
  }
  const auto path = fixtures::text_runs_pdf(dir / "six.pdf", pages);
  std::vector<Finding> findings;
  for (int p : {0, 5, 1, 4, 2, 3, 0, 5, 3}) {
    findings.push_back(finding(FindingType::AFM, "10000000" + std::to_string(p), p));
    findings.back().source = findings.size() % 2 ? "regex" : "ner";
  }
  const std::set<int> native = {0, 1, 2, 3, 4, 5};
  const std::vector<Finding> out = locate_analysis(path, findings, native, {}, 200);
  // The second findings of pages 0, 5 and 3 meet their first ones: sources
  // regex, ner, regex, ner, regex, ner, then regex (tie, dropped), ner (tie,
  // dropped) and regex, which outranks the "ner" one of page 3.
  ASSERT_EQ(out.size(), 6u);
  const char* sources[] = {"regex", "ner", "regex", "ner", "regex", "regex"};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const std::vector<Finding> alone = locate_analysis(path, {findings[i]}, native, {}, 200);
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(out[i].bbox, alone[0].bbox) << i;
    EXPECT_EQ(out[i].page_number, findings[i].page_number) << i;
    EXPECT_EQ(out[i].source, sources[i]) << i;
    ASSERT_TRUE(out[i].bbox);
    EXPECT_NEAR(out[i].bbox->y1, 792 - (700 - 40 * out[i].page_number), 4.0) << i;
  }
}

// A value printed on one line and printed again broken over two lines, or in
// another letter case, is found by only one of the two searches at that
// place; every place keeps its box, so that every one is painted.
TEST(LocateAnalysisPages, EveryPlaceOfAValueKeepsItsBox) {
  TempDir dir;
  const auto path = fixtures::text_runs_pdf(
      dir / "places.pdf", std::vector<TextRun>{
                              {72, 700, 12, "IBAN: GR16 0110 1250 0000 0001 2300 695"},
                              {72, 660, 12, "GR16 0110 1250"},
                              {72, 646, 12, "0000 0001 2300 695 της εταιρείας."},
                              {72, 600, 12, "Μαρία Κωνσταντίνου"},
                              {72, 580, 12, "μαρία κωνσταντίνου"},
                              {72, 560, 12, "Μαρία"},
                              {72, 546, 12, "Κωνσταντίνου"},
                              {72, 520, 12, "Νίκος Παππάς"},
                              {72, 500, 12, "Υπέγραψε ο Νίκος"},
                              {72, 486, 12, "Παππάς στις 3 Μαΐου."},
                          });
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);
  const auto tops = [](const std::vector<Finding>& found) {
    std::vector<int> out;
    for (const Finding& f : found) out.push_back(f.bbox ? static_cast<int>(f.bbox->y0) : -1);
    return out;
  };

  // The text-layer search stops at the one-line IBAN; the bound search also
  // finds the broken one. The counts differ: the one-line box stays, and the
  // broken occurrence is added with its two rows.
  const Finding iban(FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695", 0, "regex");
  ASSERT_EQ(native_boxes(page, iban.text).size(), 1u);
  ASSERT_EQ(native_whitespace_occurrences(page, iban).size(), 2u);
  const std::vector<Finding> ibans = locate_analysis(path, {iban}, {0}, {}, 200);
  ASSERT_EQ(ibans.size(), 2u) << "tops " << ::testing::PrintToString(tops(ibans));
  EXPECT_EQ(ibans[0].bbox, native_boxes(page, iban.text)[0]);
  EXPECT_TRUE(ibans[0].bbox_parts.empty());
  ASSERT_TRUE(ibans[1].bbox);
  EXPECT_EQ(ibans[1].bbox_parts.size(), 2u);
  EXPECT_NEAR(ibans[1].bbox->y1, 792 - 646, 4.0);

  // The text-layer search finds the name and its small-letter form; the
  // bound search the name and its broken form. The counts agree: the bound
  // occurrences are taken, and the small-letter place is kept as well.
  const Finding name(FindingType::NAME, "Μαρία Κωνσταντίνου", 0, "name");
  ASSERT_EQ(native_boxes(page, name.text).size(), 2u);
  ASSERT_EQ(native_whitespace_occurrences(page, name).size(), 2u);
  const std::vector<Finding> names = locate_analysis(path, {name}, {0}, {}, 200);
  ASSERT_EQ(names.size(), 3u) << "tops " << ::testing::PrintToString(tops(names));
  EXPECT_EQ(names[0].bbox, native_whitespace_occurrences(page, name)[0].bbox);
  EXPECT_EQ(names[1].bbox_parts.size(), 2u);
  EXPECT_EQ(names[2].bbox, native_boxes(page, name.text)[1]);
  EXPECT_NEAR(names[2].bbox->y1, 792 - 580, 4.0);

  // On one line and again wrapping inside a paragraph, where its second
  // row starts far left of its first and its line goes on after it: the
  // binding takes the paragraph's wrap, and the text-layer search stops at
  // the one-line copy. The wrapped copy is placed on the two lines that
  // hold it, each part only over its own words: "Νίκος" at the end of the
  // first line, "Παππάς" at the start of the second, and not over
  // "Υπέγραψε ο" or "στις 3 Μαΐου.".
  const Finding wraps(FindingType::NAME, "Νίκος Παππάς", 0, "name");
  ASSERT_EQ(native_boxes(page, wraps.text).size(), 1u);
  ASSERT_EQ(native_whitespace_occurrences(page, wraps).size(), 2u);
  const std::vector<Finding> wrapped = locate_analysis(path, {wraps}, {0}, {}, 200);
  ASSERT_EQ(wrapped.size(), 2u) << "tops " << ::testing::PrintToString(tops(wrapped));
  EXPECT_EQ(wrapped[0].bbox, native_boxes(page, wraps.text)[0]);
  ASSERT_TRUE(wrapped[1].bbox);
  ASSERT_EQ(wrapped[1].bbox_parts.size(), 2u);
  const BBox& first = wrapped[1].bbox_parts[0];
  const BBox& second = wrapped[1].bbox_parts[1];
  EXPECT_NEAR(first.y1, 792 - 500, 4.0);
  EXPECT_NEAR(second.y1, 792 - 486, 4.0);
  const BBox before = *fixtures::glyph_envelope(page, "Υπέγραψε ο");
  const BBox after = *fixtures::glyph_envelope(page, "στις 3 Μαΐου.");
  EXPECT_GT(first.x0, before.x1) << "the first part starts after the words before it";
  EXPECT_LT(second.x0, 80) << "the second part starts the second line";
  EXPECT_LT(second.x1, after.x0) << "the second part ends before the words after it";

  // A value found at the same places by both searches comes back once per
  // place.
  const Finding plain(FindingType::NAME, "της εταιρείας.", 0, "name");
  EXPECT_EQ(locate_analysis(path, {plain}, {0}, {}, 200).size(), 1u);
}

TEST_F(LocateAnalysis, MoneyKnownBySpanOrBoxesPassesThrough) {
  Finding by_span = finding(FindingType::MONEY_AMOUNT, "123456789", 0, "money");
  by_span.money = MoneyExtension{};
  by_span.money->source_span = std::make_pair(std::size_t{4}, std::size_t{13});
  Finding geometry = finding(FindingType::MONEY_AMOUNT, "123456789", 0, "money_core_visual_review");
  geometry.money = MoneyExtension{};
  Finding ink = finding(FindingType::MONEY_AMOUNT, "123456789", 0, "money_core");
  ink.money = MoneyExtension{};
  ink.money->money_evidence.push_back(MoneyEvidence{"UNTRANSCRIBED_INK", -1, -1, "strong", "", {}});
  Finding plain = finding(FindingType::MONEY_AMOUNT, "123456789", 0, "money");
  plain.money = MoneyExtension{};
  const std::vector<Finding> out = locate({by_span, geometry, ink, plain});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], by_span);
  EXPECT_EQ(out[1], geometry);
  EXPECT_EQ(out[2], ink);
  EXPECT_TRUE(out[3].bbox) << "a money finding without span is located like any other";
}

// ---------------------------------------------------------------- pixels

// Every pixel where the page with the value differs from the page without
// it lies inside one of the located rectangles, at `dpi`. The renderer
// places glyph bitmaps at quantised sub-pixel positions, so ink may reach one
// pixel past the exact outline box (the painter's margin is two).
constexpr double kSpill = 1;

void expect_glyphs_covered(const std::filesystem::path& with, const std::filesystem::path& without,
                           const Finding& f, std::size_t expected_parts) {
  constexpr double dpi = 200;
  const std::vector<Finding> out = locate_analysis(with, {f}, {0}, {}, dpi);
  ASSERT_EQ(out.size(), 1u);
  ASSERT_TRUE(out[0].bbox) << f.text;
  EXPECT_EQ(out[0].bbox_parts.size(), expected_parts);
  const std::vector<BBox> rects = out[0].rectangles();

  const Image a = first_page(pdf::Document::open(with)).render(dpi);
  const Image b = first_page(pdf::Document::open(without)).render(dpi);
  const std::vector<fixtures::Pixel> glyph_pixels = fixtures::differing_pixels(a, b);
  ASSERT_GT(glyph_pixels.size(), 100u) << "the value leaves ink";
  const double s = dpi / 72.0;
  std::size_t outside = 0;
  for (const fixtures::Pixel& p : glyph_pixels) {
    bool inside = false;
    for (const BBox& r : rects) {
      inside =
          inside || (p.x >= std::floor(r.x0 * s) - kSpill && p.x < std::ceil(r.x1 * s) + kSpill &&
                     p.y >= std::floor(r.y0 * s) - kSpill && p.y < std::ceil(r.y1 * s) + kSpill);
    }
    if (!inside) ++outside;
  }
  EXPECT_EQ(outside, 0u) << f.text << ": of " << glyph_pixels.size() << " glyph pixels";
}

TEST(LocatedBoxesCoverGlyphs, OnOrdinaryAndOffsetPages) {
  TempDir dir;
  struct Case {
    const char* name;
    std::array<double, 4> media_box;
    double dx;
    double dy;
  };
  const Case cases[] = {{"page box at the origin", {0, 0, 612, 792}, 0, 0},
                        {"page box off the origin", {100, 200, 712, 992}, 100, 200}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string tag = c.dx == 0 ? "o" : "x";
    auto runs = [&](bool value, bool name) {
      std::vector<TextRun> r = {{72 + c.dx, 700 + c.dy, 14, value ? "ΑΦΜ 123456789" : "ΑΦΜ"}};
      r.push_back({72 + c.dx, 660 + c.dy, 14, name ? "Γεώργιος" : ""});
      r.push_back({72 + c.dx, 644 + c.dy, 14, name ? "Παπαδόπουλος" : ""});
      r.push_back({72 + c.dx, 620 + c.dy, 14, "τέλος"});
      return r;
    };
    const auto full =
        fixtures::text_runs_pdf(dir / (tag + "full.pdf"), runs(true, true), c.media_box);
    const auto no_value =
        fixtures::text_runs_pdf(dir / (tag + "nv.pdf"), runs(false, true), c.media_box);
    const auto no_name =
        fixtures::text_runs_pdf(dir / (tag + "nn.pdf"), runs(true, false), c.media_box);
    expect_glyphs_covered(full, no_value, finding(FindingType::AFM, "123456789"), 0);
    expect_glyphs_covered(full, no_name,
                          finding(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "name"), 2);
  }
}

}  // namespace
}  // namespace quorvel
