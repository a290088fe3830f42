/*
 * Checks the rules that decide whether a scan runs and which OCR findings still matter beside the
 * text layer. has_active_detection gates the scan, and dedupe_ocr_findings_by_box drops repeats of
 * one value at one place. The largest part concerns native_paint_covers_ocr_content: an OCR
 * reading is proved when a held text-layer finding has the same value, within a small allowance
 * for misreads, and its painted rows cover the reading's content and ink. with_glyph_content and
 * measured_for_twin_proof prepare that ink, leaving out table rules, other lines' glyphs and a
 * trailing comma. blank_occurrences masks text while keeping its length.
 */
#include "analysis/vezizeor_analysis.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"

namespace quorvel {
namespace {

// Every switch off.
DetectionOptions nothing_on() { return {.afm = false, .adt = false, .names = false}; }

// ---------------------------------------------------------------- has_active_detection

TEST(HasActiveDetection, GatesTheScanByNameTargetsAndCategories) {
  struct Case {
    const char* name;
    DetectionOptions options;
    std::optional<NameTargets> targets;
    bool expected;
  };
  // These two switches don't start a scan even together, so the gate can't simply ask whether some
  // option is on.
  DetectionOptions stamp_and_numbers = nothing_on();
  stamp_and_numbers.stamp = true;
  stamp_and_numbers.all_numbers = true;
  DetectionOptions en_names = nothing_on();
  en_names.en_names = true;
  DetectionOptions names = nothing_on();
  names.names = true;
  // An engaged but empty NameTargets counts like nullopt; one target is enough even with every
  // switch off. The default options start a scan by themselves, which is why the other cases begin
  // with nothing_on.
  const std::vector<Case> cases = {
      {"stamp and all_numbers alone", stamp_and_numbers, std::nullopt, false},
      {"nothing on", nothing_on(), std::nullopt, false},
      {"an empty target set is no target", nothing_on(), NameTargets{}, false},
      {"one name target", nothing_on(), NameTargets{U"παπαδοπουλος"}, true},
      {"en_names alone", en_names, std::nullopt, true},
      {"names alone", names, std::nullopt, true},
      {"the default options", DetectionOptions{}, std::nullopt, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(has_active_detection(c.options, c.targets), c.expected) << c.name;
  }
}

TEST(HasActiveDetection, EachListedSwitchAloneStartsTheScan) {
  // Size and both ends are pinned, so adding a switch, or moving the first or last one, needs a
  // change here as well.
  ASSERT_EQ(REGEX_OPTION_FLAGS.size(), 19u);
  EXPECT_EQ(REGEX_OPTION_FLAGS.front().first, "afm");
  EXPECT_EQ(REGEX_OPTION_FLAGS.back().first, "labeled_identifier");
  for (const auto& [name, field] : REGEX_OPTION_FLAGS) {
    DetectionOptions options = nothing_on();
    // The table holds pointers to members, so each switch can be set without naming it. With all
    // others off, a true result can come from this switch alone.
    options.*field = true;
    EXPECT_TRUE(has_active_detection(options, std::nullopt)) << name;
    // The table names the very field it points at.
    const auto named = std::find_if(DETECTION_OPTION_FIELDS.begin(), DETECTION_OPTION_FIELDS.end(),
                                    [&](const auto& f) { return f.first == name; });
    // Must be an ASSERT: the next line dereferences the iterator, which is invalid when the name
    // was not found.
    ASSERT_NE(named, DETECTION_OPTION_FIELDS.end()) << name;
    EXPECT_EQ(named->second, field) << name;
  }
  // The four switches outside the table.
  for (std::string_view outside : {"names", "en_names", "stamp", "all_numbers"}) {
    // Keeps the table apart from the switches that has_active_detection treats on their own. If
    // stamp or all_numbers entered it, the test above would contradict the gate's first case.
    EXPECT_EQ(std::count_if(REGEX_OPTION_FLAGS.begin(), REGEX_OPTION_FLAGS.end(),
                            [&](const auto& f) { return f.first == outside; }),
              0)
        << outside;
  }
}

// ---------------------------------------------------------------- dedupe_ocr_findings_by_box

OcrFinding ocr(FindingType type, std::string text, int page, Box box, std::string source = "regex",
               std::vector<Box> parts = {}) {
  // The fields are named because several neighbours have the same type, and content and rendered
  // parts are easily swapped. Both stay empty here; tests that need them set them afterwards.
  OcrFinding f{.finding = Finding(type, std::move(text), page, std::move(source)),
               .box = box,
               .box_parts = std::move(parts),
               .content_box_parts = {},
               .rendered_content_box_parts = {},
               .person_span = {},
               .person_span_local = false};
  return f;
}

TEST(DedupeOcrFindingsByBox, KeepsTheFirstOfEachValueAndPosition) {
  // a and b don't overlap, and envelope surrounds both. That allows two findings with equal parts
  // but different outer boxes.
  const Box a{10, 10, 50, 20};
  const Box b{10, 40, 50, 50};
  const Box envelope{0, 0, 100, 100};
  struct Case {
    const char* name;
    std::vector<OcrFinding> input;
    std::vector<std::size_t> kept;  // indices into input
  };
  // The key is page, type, text and position. Position is the list of parts where there is one, so
  // two envelopes over the same {a, b} are one place. A bare box and a list holding just that box
  // are different keys, and both findings stay.
  const std::vector<Case> cases = {
      {"empty", {}, {}},
      {"one value at two boxes",
       {ocr(FindingType::NAME, "Νίκος", 0, a), ocr(FindingType::NAME, "Νίκος", 0, b)},
       {0, 1}},
      {"a second pass reporting the same place",
       {ocr(FindingType::NAME, "Νίκος", 0, a, "ocr_page"),
        ocr(FindingType::NAME, "Νίκος", 0, a, "name_evidence_replay")},
       {0}},
      {"two kinds at one box",
       {ocr(FindingType::NAME, "Αθήνα", 0, a), ocr(FindingType::ADDRESS, "Αθήνα", 0, a)},
       {0, 1}},
      {"two pages",
       {ocr(FindingType::NAME, "Νίκος", 0, a), ocr(FindingType::NAME, "Νίκος", 1, a)},
       {0, 1}},
      {"equal parts, other envelopes",
       {ocr(FindingType::ADDRESS, "Ερμού 25", 0, envelope, "regex", {a, b}),
        ocr(FindingType::ADDRESS, "Ερμού 25", 0, a, "regex", {a, b})},
       {0}},
      {"a box and a list of that one box",
       {ocr(FindingType::NAME, "Νίκος", 0, a), ocr(FindingType::NAME, "Νίκος", 0, a, "regex", {a})},
       {0, 1}},
      {"two texts at one box",
       {ocr(FindingType::NAME, "Νίκος", 0, a), ocr(FindingType::NAME, "Νίκου", 0, a)},
       {0, 1}},
      {"repeats interleaved with others keep the order",
       {ocr(FindingType::NAME, "Α", 0, a), ocr(FindingType::NAME, "Β", 0, a),
        ocr(FindingType::NAME, "Α", 0, a), ocr(FindingType::NAME, "Γ", 0, b),
        ocr(FindingType::NAME, "Β", 0, a)},
       {0, 1, 3}},
  };
  for (const Case& c : cases) {
    std::vector<OcrFinding> expected;
    for (std::size_t i : c.kept) expected.push_back(c.input[i]);
    // The copy shows that the input is left as it was; the function returns a new list.
    const std::vector<OcrFinding> input_copy = c.input;
    EXPECT_EQ(dedupe_ocr_findings_by_box(c.input), expected) << c.name;
    EXPECT_EQ(c.input, input_copy) << c.name;
  }
}

TEST(DedupeOcrFindingsByBox, TheSurvivorKeepsItsOwnSource) {
  const Box a{10, 10, 50, 20};
  // Same value and place, but the second source stands for a failed check. The source is not part
  // of the key, so the first finding stays and takes over neither the other's source nor its
  // validation status.
  const std::vector<OcrFinding> input = {
      ocr(FindingType::AFM, "123456789", 0, a, "ocr_page"),
      ocr(FindingType::AFM, "123456789", 0, a, "tax_label_failed_afm")};
  const std::vector<OcrFinding> kept = dedupe_ocr_findings_by_box(input);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].finding.source, "ocr_page");
  EXPECT_EQ(kept[0].finding.validation_status(), std::nullopt);
}

// ---------------------------------------------------------------- native_paint_covers_ocr_content

// A located text-layer AFM with one part, (72, 100, 144.3, 110) points:
// painted at 200 dpi as (200, 277, 401, 306).
Finding held(std::string source = "regex") {
  // At 200 dpi a point is 200 / 72 pixels, and the box is rounded outwards: 72 gives 200, 100
  // gives 277.8 and so 277, 144.3 gives 400.8 and so 401, 110 gives 305.6 and so 306. The edge
  // cases below count pixels from these four numbers.
  Finding f(FindingType::AFM, "123456789", 0, std::move(source));
  f.bbox = BBox{72.0, 100.0, 144.3, 110.0};
  f.bbox_parts = {BBox{72.0, 100.0, 144.3, 110.0}};
  f.source_version = std::string(64, 'c');
  return f;
}

OcrFinding discovery(std::vector<Box> content, std::vector<Box> rendered,
                     std::string source = "ocr_page") {
  // The outer box equals the painted row of held(), so the cases turn on the content and rendered
  // rows handed in.
  OcrFinding d = ocr(FindingType::AFM, "123456789", 0, Box{200, 277, 401, 306}, std::move(source));
  d.content_box_parts = std::move(content);
  d.rendered_content_box_parts = std::move(rendered);
  return d;
}

// Well inside the paint (200, 277, 401, 306) on every side. A case uses it for the row it is not
// testing, so a failure can come only from the other one.
const Box kInside{205, 281, 390, 300};

TEST(NativePaintCoversOcrContent, RowsAgainstThePaintedRowAtEachEdge) {
  struct Case {
    const char* name;
    Box content;
    Box rendered;
    bool expected;
  };
  // Content may pass the paint by one pixel on each side, so it must lie within (199, 276, 402,
  // 307). Rendered ink gets the same at left and top but two pixels at right and bottom, up to 403
  // and 308. A row without width or height measures nothing and is refused even when it lies
  // inside.
  const std::vector<Case> cases = {
      {"content on the painted edges", {200, 280, 401, 306}, kInside, true},
      // The export paints at least one pixel around the box.
      {"content one pixel past every edge", {199, 276, 402, 307}, kInside, true},
      {"content two pixels left of the paint", {198, 280, 300, 300}, kInside, false},
      {"content two pixels above the paint", {200, 275, 300, 300}, kInside, false},
      {"content two pixels right of the paint", {205, 281, 403, 300}, kInside, false},
      {"content two pixels below the paint", {205, 281, 300, 308}, kInside, false},
      // An ink row ends after its last pixel.
      {"rendered two pixels past right and bottom", kInside, {205, 281, 403, 308}, true},
      {"rendered three pixels past the right", kInside, {205, 281, 404, 300}, false},
      {"rendered three pixels past the bottom", kInside, {205, 281, 300, 309}, false},
      {"rendered one pixel left of and above the paint", kInside, {199, 276, 300, 300}, true},
      {"rendered two pixels left of the paint", kInside, {198, 281, 300, 300}, false},
      {"rendered two pixels above the paint", kInside, {205, 275, 300, 300}, false},
      {"content of zero width", {210, 281, 210, 300}, kInside, false},
      {"content of zero height", {210, 290, 300, 290}, kInside, false},
      {"rendered of zero width", kInside, {210, 281, 210, 300}, false},
      {"rendered of zero height", kInside, {210, 290, 300, 290}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(native_paint_covers_ocr_content(held(), discovery({c.content}, {c.rendered}), 200),
              c.expected)
        << c.name;
  }
}

TEST(NativePaintCoversOcrContent, OnlyALocatedVisibleTextLayerFindingOfTheSameValueProvesIt) {
  struct Case {
    const char* name;
    Finding base;
    bool expected;
  };
  // Each case starts from a fresh held() and changes one field, so the expected answer depends on
  // that field alone.
  auto with = [](auto change) {
    Finding f = held();
    change(f);
    return f;
  };
  // "123450000" differs from the reading in its last four digits, more than a misread may explain.
  // A change of spacing alone is no difference.
  const std::vector<Case> cases = {
      {"the held finding as it is", held(), true},
      {"an OCR-only held finding", with([](Finding& f) { f.ocr_only = true; }), false},
      {"no box", with([](Finding& f) { f.bbox.reset(); }), false},
      {"no source version", with([](Finding& f) { f.source_version.reset(); }), false},
      {"clipped text the export will not paint",
       with([](Finding& f) { f.visibility = Visibility::NON_RENDERING; }), false},
      {"another page", with([](Finding& f) { f.page_number = 1; }), false},
      {"another kind", with([](Finding& f) { f.type = FindingType::AMKA; }), false},
      // Blanks aside, the texts differ by two characters.
      {"text with other spacing", with([](Finding& f) { f.text = "123 456 789"; }), true},
      {"another number", with([](Finding& f) { f.text = "123450000"; }), false},
  };
  // The discovery is the same for all cases and fits the paint, so geometry can't be why a case
  // fails.
  const OcrFinding d = discovery({kInside}, {kInside});
  for (const Case& c : cases) {
    EXPECT_EQ(native_paint_covers_ocr_content(c.base, d, 200), c.expected) << c.name;
  }
}

// The held texts as office programs print them, against what OCR reads at
// their place.
TEST(NativePaintCoversOcrContent, TheDiscoveryReadsThePrintedValueNotItsBytes) {
  struct Case {
    const char* what;
    FindingType held_type;
    const char* held;
    FindingType read_type;
    const char* read;
    bool proved;
  };
  const FindingType M = FindingType::MONEY_AMOUNT;
  const FindingType N = FindingType::NAME;
  const FindingType A = FindingType::ADDRESS;
  // Texts are compared after blanks, case, accents and Latin look-alikes are levelled, and the
  // reading may be just a piece of the held value, never more than it. Beyond that, a few edits
  // are allowed: one letter in ΛΑΜΠΡΟΠΟΥΔΟΥ passes, three in ΛΑΜΠΡΟΠΑΔΑΥ don't, and "8 €" is too
  // short for even one. Across kinds a misread is refused, except between a date and a birth date,
  // which count as one kind.
  const std::vector<Case> cases = {
      {"a no-break space before the euro", M, "6.222,38\u00a0€", M, "6.222,38 €", true},
      {"a tab before the euro", M, "6.222,38\t€", M, "6.222,38 €", true},
      {"a thin space and a narrow no-break space", M, "1\u2009250,00\u202f€", M, "1 250,00 €",
       true},
      {"a justified gap between the names", N, "Γεώργιος   Παπαδόπουλος", N,
       "Γεώργιος Παπαδόπουλος", true},
      {"a line break inside the cell", A, "Αγίας Σοφίας\n15", A, "Αγίας Σοφίας 15", true},
      {"capitals without accents", N, "Γεώργιος Παπαδόπουλος", N, "ΓΕΩΡΓΙΟΣ", true},
      {"accents dropped", N, "Γεώργιος Παπαδόπουλος", N, "Γεωργιος", true},
      {"Latin look-alike capitals", N, "ΠΑΠΑΔΟΠΟΥΛΟΣ", N, "ΠAΠAΔOΠOYΛOΣ", true},
      {"a word of the value", N, "Γεώργιος Παπαδόπουλος", N, "Παπαδόπουλος", true},
      {"a misread head cut off", N, "Γεώργιος Παπαδόπουλος", N, "όπουλος", true},
      {"one letter misread", N, "ΛΑΜΠΡΟΠΟΥΛΟΥ", N, "ΛΑΜΠΡΟΠΟΥΔΟΥ", true},
      {"two letters misread in a word of the value", N, "Γεώργιος Παπαγεωργίου", N, "ΠΑΠΑΓΕΩΡΕΡΙΟΥ",
       true},
      {"one digit misread", M, "2.150,00 €", M, "2.150,80 €", true},
      {"three letters misread", N, "ΛΑΜΠΡΟΠΟΥΛΟΥ", N, "ΛΑΜΠΡΟΠΑΔΑΥ", false},
      {"a value of three characters misread by one", M, "8 €", M, "6 €", false},
      {"another amount", M, "2.150,00 €", M, "4.871,93 €", false},
      {"a misread word of another kind", A, "Αγίας Σοφίας 15", N, "Σοφιαε", false},
      // A birth date is a date: read without its label, it is the same value.
      {"a birth date read as a date", FindingType::BIRTH_DATE, "03/11/1958", FindingType::DATE,
       "03/11/1958", true},
      {"a date read as a birth date", FindingType::DATE, "03/11/1958", FindingType::BIRTH_DATE,
       "03/11/1958", true},
      {"a birth date misread by a digit", FindingType::BIRTH_DATE, "03/11/1958", FindingType::DATE,
       "03/11/1953", true},
      {"another date", FindingType::BIRTH_DATE, "03/11/1958", FindingType::DATE, "17/04/2021",
       false},
      // A date is no value of another kind, misread by a figure.
      {"a date misread as another kind", FindingType::DATE, "03/11/1958", FindingType::PHONE,
       "03/11/1953", false},
      {"another kind misread as a date", FindingType::REGISTRY_NUMBER, "03/11/1958",
       FindingType::BIRTH_DATE, "03/11/1953", false},
      {"the value and more", N, "Μαρία", N, "Μαρία Κωνσταντίνου", false},
      {"nothing read", N, "Μαρία", N, "", false},
  };
  for (const Case& c : cases) {
    // No parts are set, so the box itself serves as the one painted row.
    Finding base(c.held_type, c.held, 0, "regex");
    base.bbox = BBox{72.0, 100.0, 144.3, 110.0};
    base.source_version = std::string(64, 'c');
    OcrFinding d = discovery({kInside}, {kInside});
    d.finding = Finding(c.read_type, c.read, 0, "ocr_page");
    EXPECT_EQ(native_paint_covers_ocr_content(base, d, 200), c.proved) << c.what;
    // The same reading outside the paint proves nothing.
    OcrFinding beside = discovery({Box{420, 281, 500, 300}}, {Box{420, 281, 500, 300}});
    // The value is the one just tested and the rows now start at 420, past the painted right edge
    // of 401. Cases whose value is proved thus show that a matching value is not enough without
    // the place.
    beside.finding = d.finding;
    EXPECT_FALSE(native_paint_covers_ocr_content(base, beside, 200)) << c.what;
  }
}

// ---------------------------------------------------------------- with_glyph_content

// A white grey page of 300 x 200 pixels with two dark glyph-like strokes,
// (50, 40)-(60, 56) and (65, 40)-(76, 56), that the part (45, 35, 82, 62)
// holds.
Image glyph_page(std::uint8_t paper = 255) {
  // The paper value is a parameter so that a test can tint the whole page; at 240 the background
  // itself is counted as ink.
  Image page(300, 200, Image::Format::Grey, paper);
  // Both strokes are 16 pixels high, which makes the line height that a rule's length is measured
  // against. Right and bottom edges are exclusive, as in the boxes.
  for (int y = 40; y < 56; ++y) {
    for (int x = 50; x < 60; ++x) page.at(x, y) = 20;
    for (int x = 65; x < 76; ++x) page.at(x, y) = 20;
  }
  return page;
}

// The end is exclusive, and value 255 erases, which one case uses to remove the strokes from the
// page.
void row_of_ink(Image& page, int y, int from, int to, std::uint8_t v = 0) {
  for (int x = from; x < to; ++x) page.at(x, y) = v;
}

void column_of_ink(Image& page, int x, int from, int to, std::uint8_t v = 0) {
  for (int y = from; y < to; ++y) page.at(x, y) = v;
}

TEST(WithGlyphContent, TheRulesOfACellAndANeighboursInkAreNoInkOfTheReading) {
  // The part is wider than the strokes by 5 to 6 pixels at each side, so a drawing in that margin
  // falls within the part but outside the glyphs.
  const Box part{45, 35, 82, 62};
  const Box glyphs{50, 40, 76, 56};
  struct Case {
    const char* name;
    std::function<void(Image&)> draw;
    std::vector<Box> words;  // the reading's content rows
    // Without a value, no ink row at all is expected, as opposed to an empty box.
    std::optional<Box> expected;
  };
  // Long runs are taken as rules, even where only a piece of them lies in the part: the corner's
  // lines start at 70 and 60 but run on to 300 and 200. Short runs stay ink, such as the 4 pixel
  // dash and the 23 pixel upright, which is taller than the 16 pixel strokes. With words given,
  // ink must also touch one of them: the accent at rows 59 to 61 misses the box ending at 56 and
  // is dropped, while the comma starting at 56 extends the ink to 58.
  const std::vector<Case> cases = {
      {"no rule", [](Image&) {}, {}, glyphs},
      {"a rule under the words across the cell", [](Image& p) { row_of_ink(p, 60, 0, 300); }, {},
       glyphs},
      {"an anti-aliased rule, a grey row over a dark one",
       [](Image& p) {
         row_of_ink(p, 59, 10, 290, 200);
         row_of_ink(p, 60, 10, 290, 0);
       },
       {},
       glyphs},
      {"a rule above and the cell's border at the right",
       [](Image& p) {
         row_of_ink(p, 36, 0, 300);
         column_of_ink(p, 80, 0, 200);
       },
       {},
       glyphs},
      {"the table's corner inside the part",
       [](Image& p) {
         row_of_ink(p, 60, 70, 300);
         column_of_ink(p, 70, 60, 200);
       },
       {},
       glyphs},
      {"a stroke that reaches the rule keeps its own pixels",
       [](Image& p) {
         row_of_ink(p, 60, 0, 300);
         column_of_ink(p, 55, 56, 60, 20);
       },
       {},
       Box{50, 40, 76, 60}},
      // Strokes no longer than a glyph of the line can be are glyph ink.
      {"a dash after the words", [](Image& p) { row_of_ink(p, 50, 78, 82); }, {},
       Box{50, 40, 82, 56}},
      {"a short upright stroke", [](Image& p) { column_of_ink(p, 80, 37, 60); }, {},
       Box{50, 37, 81, 60}},
      {"nothing but a rule",
       [](Image& p) {
         for (int y = 40; y < 56; ++y) row_of_ink(p, y, 0, 300, 255);
         row_of_ink(p, 60, 0, 300);
       },
       {},
       std::nullopt},
      // The words measure the line (16 pixels) and own the ink they touch.
      {"a neighbouring line's accent in the margin",
       [](Image& p) {
         for (int y = 59; y < 62; ++y) row_of_ink(p, y, 60, 64);
       },
       {glyphs},
       glyphs},
      {"the words' comma running out of their box",
       [](Image& p) { column_of_ink(p, 75, 56, 58, 20); },
       {glyphs},
       Box{50, 40, 76, 58}},
      // Each word of the reading owns the ink it touches, the last as the
      // first.
      {"two words apart, each over its own stroke", [](Image&) {},
       {Box{50, 40, 60, 56}, Box{65, 40, 76, 56}}, glyphs},
      {"without words the accent is counted",
       [](Image& p) {
         for (int y = 59; y < 62; ++y) row_of_ink(p, y, 60, 64);
       },
       {},
       Box{50, 40, 76, 62}},
  };
  for (const Case& c : cases) {
    // A new page for each case, because draw changes it in place.
    Image page = glyph_page();
    c.draw(page);
    OcrFinding reading = ocr(FindingType::NAME, "Νίκος", 0, part);
    reading.content_box_parts = c.words;
    const OcrFinding read = with_glyph_content(reading, page);
    // The ASSERT guards the index on the next line. All ink comes back as one box, even for two
    // strokes with a gap between them or for two words.
    if (c.expected) {
      ASSERT_EQ(read.rendered_content_box_parts.size(), 1u) << c.name;
      EXPECT_EQ(read.rendered_content_box_parts[0], *c.expected) << c.name;
    } else {
      EXPECT_TRUE(read.rendered_content_box_parts.empty()) << c.name;
    }
  }
  // A tinted cell is ink from edge to edge in every row: nothing is proved.
  EXPECT_TRUE(with_glyph_content(ocr(FindingType::NAME, "Νίκος", 0, part), glyph_page(240))
                  .rendered_content_box_parts.empty());
  // A part outside the page proves nothing, as with_rendered_content.
  EXPECT_TRUE(with_glyph_content(ocr(FindingType::NAME, "Νίκος", 0, Box{280, 35, 300, 62}),
                                 glyph_page())
                  .rendered_content_box_parts.empty());
}

// The text layer tells the reading's own glyphs from another line's: the
// tip of a descender above (or an accent below) that pokes into the word's
// box is that line's ink, so neither the word row nor the ink reaches it;
// the reading's own accent above its letters stays its ink.
TEST(WithGlyphContent, AnotherLinesGlyphInTheWordsBoxIsNoInkOfTheReading) {
  // Taller than the part in the test before, from 25 to 70, so that marks of the line above and
  // the line below both fall inside it.
  const Box part{45, 25, 82, 70};
  // Exactly the two strokes that glyph_page draws, as the text layer would place them.
  const Box own_left{50, 40, 60, 56};
  const Box own_right{65, 40, 76, 56};
  struct Case {
    const char* name;
    std::function<void(Image&)> draw;
    std::vector<Box> words;  // the reading's content rows
    // Holds glyphs of neighbouring lines as well as the reading's own. with_glyph_content has to
    // tell them apart by their boxes; nothing marks which is which.
    std::vector<Box> text_glyphs;
    Box ink;
    std::vector<Box> rows;  // the content rows as measured
  };
  const Box word{48, 30, 78, 66};  // Tesseract's box, reaching both lines
  // Reaches rows 26 to 31 and so overlaps the word box, which starts at 30. Touching the word
  // would make it the reading's ink if no glyph box claimed it for another line.
  const auto descender = [](Image& p) {
    for (int y = 26; y < 32; ++y) row_of_ink(p, y, 55, 58);  // the line above
  };
  const auto accent_below = [](Image& p) {
    for (int y = 62; y < 66; ++y) row_of_ink(p, y, 68, 71);  // the line below
  };
  // Sits above the strokes at rows 33 to 36. It belongs to the reading only because the first
  // glyph box of its case starts at 33 instead of 40.
  const auto own_accent = [](Image& p) {
    for (int y = 33; y < 37; ++y) row_of_ink(p, y, 52, 56);
  };
  // The word row keeps its width, and its height is cut to the own glyphs plus one pixel: 40 to 56
  // gives 39 to 57, and with the accent 33 to 56 gives 32 to 57. Without glyph boxes the row stays
  // as it was, and the descender, which touches it, pulls the ink up to 26.
  const std::vector<Case> cases = {
      {"a descender of the line above",
       descender,
       {word},
       {own_left, own_right, Box{54, 10, 59, 32}},
       Box{50, 40, 76, 56},
       {Box{48, 39, 78, 57}}},
      {"an accent of the line below",
       accent_below,
       {word},
       {own_left, own_right, Box{67, 62, 72, 80}},
       Box{50, 40, 76, 56},
       {Box{48, 39, 78, 57}}},
      {"both, without words of the reading",
       [&](Image& p) {
         descender(p);
         accent_below(p);
       },
       {},
       {own_left, own_right, Box{54, 10, 59, 32}, Box{67, 62, 72, 80}},
       Box{50, 40, 76, 56},
       {}},
      {"the reading's own accent, in its glyph's box",
       [&](Image& p) {
         own_accent(p);
         descender(p);
       },
       {word},
       {Box{50, 33, 60, 56}, own_right, Box{54, 10, 59, 32}},
       Box{50, 33, 76, 56},
       {Box{48, 32, 78, 57}}},
      {"without a text layer the other line's ink is counted",
       descender,
       {word},
       {},
       Box{50, 26, 76, 56},
       {word}},
  };
  for (const Case& c : cases) {
    Image page = glyph_page();
    c.draw(page);
    OcrFinding reading = ocr(FindingType::NAME, "Νίκος", 0, part);
    reading.content_box_parts = c.words;
    const OcrFinding read = with_glyph_content(reading, page, c.text_glyphs);
    ASSERT_EQ(read.rendered_content_box_parts.size(), 1u) << c.name;
    EXPECT_EQ(read.rendered_content_box_parts[0], c.ink) << c.name;
    // The content rows are part of the result too: they come back cut to the reading's own glyphs,
    // or still empty if there were none.
    EXPECT_EQ(read.content_box_parts, c.rows) << c.name;
  }
}

// The twin proof measures a reading's value without the comma its last
// word carries, while the reading's painted box keeps the word whole.
TEST(MeasuredForTwinProof, TheValuesOwnCharactersAreMeasuredAndTheWholeWordsPainted) {
  Image page(300, 200, Image::Format::Grey, 255);
  // The word is 50 pixels wide and has five characters, so each gets 10 pixels. Its comma is
  // missing from the reading's text "Ηλία", and that difference is what the measurement acts on.
  OcrWord word{"Ηλία,", 200, 100, 50, 20, LineKey{1, 1, 1}, std::nullopt};
  for (int k = 0; k < 5; ++k) {
    // Each glyph box spans x + 1 to x + 9 and its ink x + 2 to x + 8. For the last letter, at x =
    // 230, the ink ends at 238; the comma's box starts at 241.
    const int x = 200 + 10 * k;
    const int top = k == 4 ? 115 : 100;  // the comma sits low
    word.glyphs.push_back(Box{x + 1.0, static_cast<double>(top), x + 9.0, 120});
    for (int y = top; y < 120; ++y) {
      for (int dx = 2; dx < 8; ++dx) page.at(x + dx, y) = 20;
    }
  }
  const Box whole{195, 95, 255, 125};
  OcrFinding reading = ocr(FindingType::NAME, "Ηλία", 0, whole, "regex", {whole});
  // The content row covers the comma as well, up to 250, so the function has to shorten it.
  reading.content_box_parts = {Box{200, 100, 250, 120}};
  const OcrFinding measured = measured_for_twin_proof(reading, std::vector<OcrWord>{word}, page);
  // The box and its parts are what gets painted, so they must stay whole; if they shrank with the
  // measurement, the comma would be left outside the paint.
  EXPECT_EQ(measured.box, whole);
  EXPECT_EQ(measured.box_parts, std::vector<Box>{whole});
  ASSERT_EQ(measured.rendered_content_box_parts.size(), 1u);
  // From the first letter's ink at 202 to the last letter's at 238. With the comma it would run to
  // 248.
  EXPECT_EQ(measured.rendered_content_box_parts[0], (Box{202, 100, 238, 120}));
  ASSERT_EQ(measured.content_box_parts.size(), 1u);
  // An upper bound instead of an exact edge: the row must end no later than where the comma's
  // glyph box begins.
  EXPECT_LE(measured.content_box_parts[0].x1, 241);
}

// The twin proof over a reading whose box took in the rule under its cell:
// its strict ink runs past the paint, its glyph ink does not.
TEST(WithGlyphContent, AReadingThatTookInACellRuleIsProvedUnderThePaint) {
  // Strokes of 7 pixels every 12 stand in rows 282 to 298, inside the paint of held(). The rule at
  // row 311 lies below it.
  Image page(600, 400, Image::Format::Grey, 255);
  for (int y = 282; y < 299; ++y) {
    for (int x = 206; x < 389; x += 12) {
      for (int dx = 0; dx < 7; ++dx) page.at(x + dx, y) = 30;
    }
  }
  row_of_ink(page, 311, 0, 600);
  OcrFinding read = discovery({kInside}, {});
  // The bottom moves from 306 to 314 so that the box takes in the rule at 311.
  read.box = Box{200, 277, 401, 314};
  // The rule counts as ink here, which brings the bottom to 312. Rendered ink may go no further
  // than 308, two past the painted 306, so the proof fails.
  const OcrFinding strict = with_rendered_content(read, page);
  ASSERT_EQ(strict.rendered_content_box_parts.size(), 1u);
  EXPECT_FALSE(native_paint_covers_ocr_content(held(), strict, 200));
  // The rule runs across the whole page and is left out, so the ink ends at 299 and fits. Page,
  // reading and held finding are the same as above.
  const OcrFinding glyph = with_glyph_content(read, page);
  ASSERT_EQ(glyph.rendered_content_box_parts.size(), 1u);
  EXPECT_TRUE(native_paint_covers_ocr_content(held(), glyph, 200));
}

// Characters of the text before and after the piece cost nothing, so "bc" in "abcd" takes no edit,
// while every character of the reading has to be accounted for: "ab" against an empty text takes
// two. Swapped neighbours are not a single edit, so "acbd" takes two.
TEST(EditsToAPiece, CountsTheEditsAgainstTheBestPieceOfTheText) {
  const struct {
    const char32_t* read;
    const char32_t* text;
    std::size_t edits;
  } cases[] = {
      {U"abc", U"abc", 0},          {U"bc", U"abcd", 0},        {U"abd", U"abcd", 1},
      {U"xbc", U"abc", 1},          {U"abcd", U"abc", 1},       {U"ab", U"", 2},
      {U"", U"abc", 0},             {U"zz", U"abc", 2},         {U"acbd", U"abcd", 2},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(edits_to_a_piece(c.read, c.text), c.edits) << text::to_utf8(c.read);
  }
  // The allowance grows with the length and stops at two: none for 3 characters, one for 4, two
  // for 8 and still two for 40. Short values therefore have to be read exactly.
  EXPECT_EQ(misread_allowance(3), 0u);
  EXPECT_EQ(misread_allowance(4), 1u);
  EXPECT_EQ(misread_allowance(8), 2u);
  EXPECT_EQ(misread_allowance(40), 2u);
}

TEST(NativePaintCoversOcrContent, WithoutContentRowsTheInkAloneMeasuresAndWithoutInkNothingProves) {
  // With no content rows the ink rows take their place and must meet the content limits as well.
  // kInside meets both.
  EXPECT_TRUE(native_paint_covers_ocr_content(held(), discovery({}, {kInside}), 200));
  // Ink rows as content rows get no more allowance at the right than content.
  EXPECT_FALSE(
      native_paint_covers_ocr_content(held(), discovery({}, {Box{205, 281, 403, 300}}), 200));
  // Content rows can't stand in for missing ink, even when they lie fully inside the paint.
  EXPECT_FALSE(native_paint_covers_ocr_content(held(), discovery({kInside}, {}), 200));
  EXPECT_FALSE(native_paint_covers_ocr_content(held(), discovery({}, {}), 200));
  // One good row does not excuse a bad one.
  EXPECT_FALSE(native_paint_covers_ocr_content(
      held(), discovery({kInside, Box{100, 281, 150, 300}}, {kInside}), 200));
}

TEST(NativePaintCoversOcrContent, AStreetReadAsANameIsTheAddresssButNotTheReverse) {
  // The reading is one whole word of the address, read exactly. That is the condition for crossing
  // kinds here; the misread "Σοφιαε" in the table above is refused.
  Finding street = held();
  street.type = FindingType::ADDRESS;
  street.text = "Αγίας Σοφίας 15";
  OcrFinding name = discovery({kInside}, {kInside});
  name.finding = Finding(FindingType::NAME, "Σοφίας", 0, "name_heuristic");
  EXPECT_TRUE(native_paint_covers_ocr_content(street, name, 200));

  // The text and place stay the same and only the kinds are swapped, so the refusal comes from the
  // direction alone.
  Finding person = street;
  person.type = FindingType::NAME;
  OcrFinding address = name;
  address.finding.type = FindingType::ADDRESS;
  EXPECT_FALSE(native_paint_covers_ocr_content(person, address, 200));
  OcrFinding phone = name;
  phone.finding.type = FindingType::PHONE;
  EXPECT_FALSE(native_paint_covers_ocr_content(street, phone, 200));
}

TEST(NativePaintCoversOcrContent, AFailedCheckOfTheDiscoveryMustBeTheHeldOnesToo) {
  // "tax_label_failed_afm" stands for "afm_validation_failed".
  EXPECT_FALSE(native_paint_covers_ocr_content(
      held("regex"), discovery({kInside}, {kInside}, "tax_label_failed_afm"), 200));
  // The two sides are not symmetric. A failure on the reading must be matched by the held finding,
  // while a failure on the held finding doesn't stop a reading that has none.
  EXPECT_TRUE(native_paint_covers_ocr_content(
      held("tax_label_failed_afm"), discovery({kInside}, {kInside}, "tax_label_failed_afm"), 200));
  EXPECT_TRUE(native_paint_covers_ocr_content(held("tax_label_failed_afm"),
                                              discovery({kInside}, {kInside}, "ocr_page"), 200));
}

TEST(NativePaintCoversOcrContent, EachRowFitsOnePaintedRow) {
  // Two rows: (72, 100, 144, 110) and (72, 110, 144, 120) points, painted at
  // 72 dpi as (72, 100, 144, 110) and (72, 110, 144, 120) pixels.
  Finding two_rows = held();
  // At 72 dpi a point is a pixel, so the numbers of the parts can be compared directly with those
  // of the rows.
  two_rows.bbox = BBox{72, 100, 144, 120};
  two_rows.bbox_parts = {BBox{72, 100, 144, 110}, BBox{72, 110, 144, 120}};
  struct Case {
    const char* name;
    std::vector<Box> content;
    bool expected;
  };
  // Every content row needs one part that holds it entirely, and several rows may share a part.
  // The row from 105 to 115 fits neither: the upper part reaches 111 with its extra pixel and the
  // lower one starts at 109.
  const std::vector<Case> cases = {
      {"a row in each part", {{80, 101, 140, 109}, {80, 111, 140, 119}}, true},
      {"two rows in one part", {{80, 101, 100, 109}, {110, 101, 140, 109}}, true},
      {"a row straddling the two parts", {{80, 105, 140, 115}}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(native_paint_covers_ocr_content(two_rows, discovery(c.content, c.content), 72),
              c.expected)
        << c.name;
  }
  // Parts, not the envelope, are painted: a row in the envelope beside both
  // parts is not covered.
  Finding side_by_side = held();
  // The parts leave a gap from 100 to 200, and the row from 120 to 180 lies in it. The box spans 0
  // to 300 and would cover the row if it were used.
  side_by_side.bbox = BBox{0, 100, 300, 110};
  side_by_side.bbox_parts = {BBox{0, 100, 100, 110}, BBox{200, 100, 300, 110}};
  const std::vector<Box> between = {{120, 101, 180, 109}};
  EXPECT_FALSE(native_paint_covers_ocr_content(side_by_side, discovery(between, between), 72));
  // Without parts the box is the one painted row.
  Finding envelope_only = side_by_side;
  // The same row is now covered, since clearing the parts makes the box from 0 to 300 the painted
  // row.
  envelope_only.bbox_parts.clear();
  EXPECT_TRUE(native_paint_covers_ocr_content(envelope_only, discovery(between, between), 72));
}

// ---------------------------------------------------------------- blank_occurrences

TEST(BlankOccurrences, ReplacesLikeAPlainSubstringReplacement) {
  // The strings are UTF-32, so a Greek letter is one element and one blank replaces it. The result
  // is as long as the input, and offsets into the text stay valid after masking.
  struct Case {
    std::u32string text;
    std::u32string needle;
    std::u32string expected;
  };
  // Matching goes by substring without regard to word borders, so "Μαρία" is blanked inside
  // "ΜαρίαΠαπαδάκη" too. In "aaa" the first two letters become blanks, and the search goes on
  // behind them, where a single "a" no longer matches.
  const std::vector<Case> cases = {
      {U"Νίκος και Νίκος", U"Νίκος", U"      και      "},
      {U"aaa", U"aa", U"  a"},  // left to right, no overlaps
      {U"aaaa", U"aa", U"    "},
      {U"Νίκος", U"Μαρία", U"Νίκος"},
      {U"Νίκος", U"", U"Νίκος"},  // an empty text masks nothing
      {U"", U"Νίκος", U""},
      {U"ΜαρίαΠαπαδάκη", U"Μαρία", U"     Παπαδάκη"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(blank_occurrences(c.text, c.needle), c.expected);
  }
}

}  // namespace
}  // namespace quorvel
