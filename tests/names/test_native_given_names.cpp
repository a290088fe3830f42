/*
 * Checks how given names printed on a native PDF page become HIGH findings, from glyph visibility
 * over tokens and ownership to the merge with findings already there. Most tests draw words into a
 * small PDF in the fixture's temporary directory, send it through recover_native with run() and
 * compare text and source of the returned list; others call a single stage directly. Expected
 * boxes are measured on the same PDF with ink_of, so a PDF must be saved before either helper
 * opens it. The evidence fixture adds a ready page and the box of its name, on which input
 * findings are placed.
 */
#include "names/native_given_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "pdf/pdf_engine.h"
#include "support/person_context_fixtures.h"
#include "support/person_pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace pc = person_context;
namespace ngn = native_given_names;
using fixtures::WordDraw;

const std::string kVersion = "v1";

class NativeGivenNames : public fixtures::PersonLexiconTest {
 protected:
  // The findings recover_native adds on page 0 of `pdf` to `in`.
  static ngn::Findings run(const std::filesystem::path& pdf, std::vector<Finding> in = {},
                           const std::string& version = kVersion) {
    const pdf::Document doc = pdf::Document::open(pdf);
    const pdf::Page page = doc.load_page(0);
    // Findings is a shared pointer to a const list, so the list passed in is moved into one. The
    // function may hand the same pointer back, as the test of skipped pages shows.
    return ngn::recover_native(page, std::make_shared<const std::vector<Finding>>(std::move(in)), 0,
                               version);
  }

  // Text and source in list order, such as "Μαρία native_given_name". The source tells a recovered
  // name from an input finding with the same text, which would read "Μαρία ner".
  static std::vector<std::string> texts(const ngn::Findings& findings) {
    std::vector<std::string> out;
    for (const Finding& f : *findings) out.push_back(f.text + " " + f.source);
    return out;
  }

  // The device envelope of the characters of the first match of `word`.
  static BBox ink_of(const std::filesystem::path& pdf, const std::u32string& word) {
    const pdf::TextPage tp = pdf::Document::open(pdf).load_page(0).text_page();
    const auto m = tp.find_all(word).at(0);
    BBox box = tp.at(m.start).box;
    for (int i = m.start; i < m.start + m.count; ++i) {
      const BBox& b = tp.at(i).box;
      box = {std::min(box.x0, b.x0), std::min(box.y0, b.y0), std::max(box.x1, b.x1),
             std::max(box.y1, b.y1)};
    }
    return box;
  }

  fixtures::TempDir dir_;
};

// Each painting state on its own line: whether its glyphs count as visibly
// painted, and so whether its given name is trusted.
TEST_F(NativeGivenNames, VisibilityOfGlyphs) {
  fixtures::FixtureDoc doc;
  // The visible flag serves twice: as the value expected on each glyph of the word, and as whether
  // the word comes back as a finding. The before string holds the operators put ahead of the word.
  struct Case {
    const char* word;
    std::string before;
    bool in_form;
    bool visible;
  };
  // 7 Tr adds glyph shapes to the clip without painting them. 0 Tr then restores plain filling,
  // without which the tested word would itself be drawn in clip mode. The clip word stands at x
  // 300, outside the window the loop below reads.
  const std::string text_clip = "7 Tr " + doc.text(300, 100, 12, "ΚΛΙΠ") + " 0 Tr";
  // The bar is plain, opaque filling directly on the page. Text a reader would still see is turned
  // down too: filled and stroked with 2 Tr, drawn in a form, filled with a pattern, or under a
  // rectangular clip as large as the page. 0.996 of 255 is 253.98, one step short of opaque.
  const Case cases[] = {
      {"Μαρία", "", false, true},
      {"Ελένη", "/GSa gs", false, false},  // fill alpha 0.996 rounds to 254
      {"Σοφία", "2 Tr", false, false},
      {"Άννα", "3 Tr", false, false},
      {"Κατερίνα", "0 0 612 792 re W n", false, false},  // a clip that hides nothing
      {"Δήμητρα", "", true, false},
      {"Γεωργία", text_clip, false, true},  // a clip by glyph shapes alone
      {"Ιωάννα", "/Pattern cs /P0 scn", false, false},
  };
  std::vector<WordDraw> draws;
  double y = 740;
  for (const Case& c : cases) {
    draws.push_back({c.word, 72, y, 12, c.before, "", c.in_form});
    y -= 40;
  }
  fixtures::PageSpec base;
  // The shading goes in first because its object number is written into the page's resources. Both
  // ends of the gradient are black, so the pattern looks like ordinary black text and differs just
  // in the kind of colour.
  const int shade = doc.raw().add(
      "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 612 0] /Function << /FunctionType 2 "
      "/Domain [0 1] /C0 [0 0 0] /C1 [0 0 0] /N 1 >> >>");
  base.extra_resources =
      "/Pattern << /P0 << /PatternType 2 /Shading " + std::to_string(shade) + " 0 R >> >>";
  doc.add_page(fixtures::words_page(doc, draws, base));
  doc.save(dir_ / "visibility.pdf");

  const pdf::Document pdf = pdf::Document::open(dir_ / "visibility.pdf");
  const std::vector<ngn::Glyph> glyphs = ngn::visible_glyphs(pdf.load_page(0).text_page());
  const ngn::Findings found = run(dir_ / "visibility.pdf");
  y = 740;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // Turns the upward PDF coordinate into the downward device one: 740 becomes 52. The window
    // then takes boxes that reach below 40, start above 56 and begin left of 250. The next
    // baseline is at 92, so neighbouring rows stay out.
    const double baseline = 792 - y;
    std::u32string spelled;
    for (const ngn::Glyph& g : glyphs) {
      if (g.box[3] > baseline - 12 && g.box[1] < baseline + 4 && g.box[0] < 250) {
        spelled += g.character;
        EXPECT_EQ(g.visible, c.visible);
      }
    }
    // Guards against an empty window, in which the visibility check above would never run. It also
    // requires hidden glyphs to be returned with their flag cleared rather than left out.
    EXPECT_EQ(spelled, text::to_u32(c.word));
    const bool trusted = std::any_of(found->begin(), found->end(),
                                     [&](const Finding& f) { return f.text == c.word; });
    EXPECT_EQ(trusted, c.visible);
    y -= 40;
  }
}

TEST_F(NativeGivenNames, GlyphRecordsSkipWhiteSpaceAndKeepCopiesApart) {
  const auto pdf = fixtures::words_pdf(
      dir_ / "spaces.pdf",
      {{"Αβγ δε ζηθ", 72, 700}, {"Μαρία", 72, 600}, {"Μαρία", 72, 560, 12, "/GSa gs"}});
  const std::vector<ngn::Glyph> glyphs =
      ngn::visible_glyphs(pdf::Document::open(pdf).load_page(0).text_page());
  // Blanks get no record, so the first line gives 3 + 2 + 3 glyphs and index 3 is δ, not the
  // space. Glyphs 8 to 12 are the visible name, 13 to 17 its hidden copy.
  ASSERT_EQ(glyphs.size(), 8u + 5u + 5u);
  EXPECT_EQ(glyphs[3].character, U"δ");
  // The hidden copy does not hide the visible one, nor the other way round.
  for (std::size_t k = 8; k < 13; ++k) EXPECT_TRUE(glyphs[k].visible);
  for (std::size_t k = 13; k < 18; ++k) EXPECT_FALSE(glyphs[k].visible);
  EXPECT_EQ(texts(run(pdf)), std::vector<std::string>{"Μαρία native_given_name"});
}

TEST_F(NativeGivenNames, AGlyphBelongsWhenMoreThanHalfLiesInTheToken) {
  const TokenBox token{0, 0, 30, 10};
  struct Case {
    TokenBox glyph;
    bool belongs;
  };
  // The glyphs are 10 wide and the token ends at 30. A glyph from 25 to 35 has 5 inside and is
  // left out; one starting at 24.9 has 5.1 inside and belongs.
  const Case cases[] = {
      {{0, 0, 10, 10}, true},
      {{25, 0, 35, 10}, false},  // exactly half inside
      {{24.9, 0, 34.9, 10}, true},
      {{0, 5, 10, 15}, false},  // exactly half below
  };
  for (const Case& c : cases) {
    const std::vector<ngn::Glyph> glyphs{{U"α", c.glyph, true}};
    EXPECT_EQ(ngn::physical(glyphs, token).size(), c.belongs ? 1u : 0u);
  }
}

TEST_F(NativeGivenNames, WordsThatAreTrustedOrNot) {
  // Each case is drawn as a page of its own. The found list gives what that page must yield in the
  // form of texts(); an empty one means that no name may be added.
  struct Case {
    const char* what;
    std::vector<WordDraw> draws;
    std::vector<std::string> found;
  };
  // The dates are real ones and their weekday matters: 14/11/2025 is a Friday, so Παρασκευή before
  // it is the day, while 12/05/1980 was a Monday and leaves the same word a given name. Positions
  // matter as well: a date at x 150 is still judged together with a word starting at 72, but one
  // at 320 lies behind a column gap. A new case needs both checked.
  const Case cases[] = {
      {"a comma after the name", {{"Μαρία,", 72, 700}}, {"Μαρία native_given_name"}},
      {"capitals", {{"ΜΑΡΙΑ", 72, 700}}, {"ΜΑΡΙΑ native_given_name"}},
      {"mixed case", {{"ΜαΡία", 72, 700}}, {}},
      {"lower case", {{"μαρία", 72, 700}}, {}},
      {"a hyphenated double name", {{"Μαρία-Ελένη", 72, 700}}, {"Μαρία-Ελένη native_given_name"}},
      {"a value owner on its row", {{"Κατάστημα Μαρία", 72, 700}}, {}},
      {"a label ending", {{"Μαρία:", 72, 700}}, {}},
      {"no given name", {{"Ρόδι", 72, 700}}, {}},
      // A place's name that is also a given name, alone in its cell, is the
      // place; beside a surname in its cell it is the given name.
      {"a town alone in its cell", {{"ΑΘΗΝΑ", 72, 700}}, {}},
      {"a town in title case alone", {{"Αθήνα", 72, 700}}, {}},
      {"a town in the cell after a name",
       {{"ΜΑΡΙΑ ΠΑΠΑΔΑΚΗ", 72, 700}, {"ΑΘΗΝΑ", 300, 700}},
       {"ΜΑΡΙΑ native_given_name"}},
      {"the given name beside its surname",
       {{"ΑΘΗΝΑ ΠΑΠΑΔΑΚΗ", 72, 700}},
       {"ΑΘΗΝΑ native_given_name"}},
      // A month's form that is also a given name's, in a date, is the month;
      // a town after a postcode, or before a date after its comma, the town.
      {"a month between its day and its year", {{"14 Ιουλίου 2025", 72, 700}}, {}},
      {"a month before its year, its day a cell apart",
       {{"14", 72, 700}, {"Ιουλίου 2025", 150, 700}},
       {}},
      {"a month of a span of months", {{"Εξάμηνο Ιουλίου - Δεκεμβρίου 2025", 72, 700}}, {}},
      {"a month before another", {{"Ιουλίου/Αυγούστου", 72, 700}, {"Ιούλιος Αύγουστος", 72, 650}},
       {}},
      {"a month opening a row of amounts", {{"Ιούλιος 1.692,40 -234,74", 72, 700}}, {}},
      {"a given name before an amount", {{"Μαρία 1.692,40", 72, 700}},
       {"Μαρία native_given_name"}},
      {"a month's form after a kinship word", {{"του Ιουλίου", 72, 700}},
       {"Ιουλίου native_given_name"}},
      // A day of the week that is also a given name's form, by a date, an
      // hour or another day, is the day; by a surname, or before a date
      // that is another day of the week, the given name.
      {"a day of a span of days before its hours",
       {{"καλέστε Δευτέρα έως Παρασκευή 08:00 - 20:00", 72, 700}},
       {}},
      {"a day before a day and month", {{"την Παρασκευή 12/05", 72, 700}}, {}},
      {"a day before its date in capitals", {{"ΚΥΡΙΑΚΗ 16/11/2025", 72, 700}}, {}},
      {"a day before its date, a cell apart",
       {{"Παρασκευή", 72, 700}, {"14/11/2025", 150, 700}},
       {}},
      {"a given name before a date of another weekday", {{"Παρασκευή 12/05/1980", 72, 700}},
       {"Παρασκευή native_given_name"}},
      {"a given name after its surname, before a date",
       {{"Γκουντάρα Παρασκευή 14/11/2025", 72, 700}},
       {"Παρασκευή native_given_name"}},
      {"two given names that are days", {{"Κυριακή και Παρασκευή", 72, 700}},
       {"Κυριακή native_given_name", "Παρασκευή native_given_name"}},
      {"a word of a town's name of two words", {{"563 34 ΕΛΕΥΘΕΡΙΟ ΚΟΡΔΕΛΙΟ", 72, 700}}, {}},
      {"a town after its postcode", {{"Σταδίου 5, 105 62 Αθήνα", 72, 700}}, {}},
      {"a town after a postcode without its blank", {{"10562 Αθήνα", 72, 700}}, {}},
      {"a town and a date", {{"Αθήνα, 14/11/2025", 72, 700}}, {}},
      {"a given name and a date", {{"Μαρία, 14/11/2025", 72, 700}},
       {"Μαρία native_given_name"}},
      // A weekday that is also a given name, before a date or a day and its
      // month, is the day; before anything else the given name.
      {"a weekday before a date", {{"Παρασκευή 12/06/2026, από 15:00", 72, 700}}, {}},
      // A column's gap ends the cell the day is judged in.
      {"a weekday in its cell after a surname's cell",
       {{"Λαμπράκη-Ντίνου", 72, 700}, {"Παρασκευή 12/06/2026, από 15:00", 320, 700}}, {}},
      {"a given name's cell before a date's cell", {{"Παρασκευή", 72, 700}, {"12/05", 320, 700}},
       {"Παρασκευή native_given_name"}},
      {"a weekday and a comma before a date", {{"ΚΥΡΙΑΚΗ, 14/06/2026", 72, 700}}, {}},
      {"a weekday before a day and its month", {{"Κυριακή 14 Ιουνίου", 72, 700}}, {}},
      {"a weekday's given name before a surname", {{"Παρασκευή Παπαδάκη", 72, 700}},
       {"Παρασκευή native_given_name"}},
      {"a weekday's given name before an amount", {{"Κυριακή 12,50", 72, 700}},
       {"Κυριακή native_given_name"}},
      {"past the right edge",
       {{"Μαρία", 590, 700}, {"Ελένη", 72, 600}},
       {"Ελένη native_given_name"}},
      {"one token off the page vetoes it", {{"Ρόδι", -20, 500}, {"Μαρία", 72, 700}}, {}},
      // A shop's kind, a card terminal's mark and a title's noun own the
      // words after them on their row: a shop's, a place's or the title's.
      {"a café named after a person", {{"ΚΑΦΕ ΑΡΙΣΤΟΤΕΛΟΥΣ", 72, 700}}, {}},
      {"a withdrawal at a terminal named by its street", {{"ΑΝΑΛΗΨΗ ATM ΡΗΓΑ", 72, 700}}, {}},
      {"a title's genitive", {{"ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ ΑΠΟΣΤΟΛΗΣ", 72, 700}}, {}},
      {"the same given name in a cell of its own after the title",
       {{"ΑΠΟΔΕΙΞΗ ΠΑΡΑΛΑΒΗΣ", 72, 700}, {"ΑΠΟΣΤΟΛΗΣ", 72, 650}},
       {"ΑΠΟΣΤΟΛΗΣ native_given_name"}},
      {"a given name in running text after a title's noun",
       {{"Η βεβαίωση δίνεται στη Μαρία", 72, 700}},
       {"Μαρία native_given_name"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto pdf = fixtures::words_pdf(dir_ / ("w" + std::to_string(n++) + ".pdf"), c.draws);
    const ngn::Findings found = run(pdf);
    EXPECT_EQ(texts(found), c.found);
    for (const Finding& f : *found) EXPECT_EQ(f.confidence(), Confidence::HIGH);
  }
  // The comma's glyph stays inside the finding's box, which is the token's.
  const auto pdf = fixtures::words_pdf(dir_ / "comma.pdf", {{"Μαρία,", 72, 700}});
  const ngn::Findings found = run(pdf);
  ASSERT_EQ(found->size(), 1u);
  const Finding& f = found->front();
  EXPECT_EQ(f.bbox, ink_of(pdf, U"Μαρία,"));
  EXPECT_EQ(f.bbox_parts, std::vector<BBox>{*f.bbox});
  EXPECT_EQ(f.source_version, kVersion);
  EXPECT_EQ(f.association_context, "trusted_native_given");
  EXPECT_EQ(f.confidence(), Confidence::HIGH);
}

TEST_F(NativeGivenNames, SkippedPagesReturnTheInputItself) {
  // The first word alone would be recovered, so an unchanged list comes from skipping the page and
  // not from a lack of names. The second word starts 20 units left of the page's edge.
  const auto pdf = fixtures::words_pdf(dir_ / "m.pdf", {{"Μαρία", 72, 700}, {"Ρόδι", -20, 500}});
  const pdf::Document doc = pdf::Document::open(pdf);
  const auto in = std::make_shared<const std::vector<Finding>>(
      std::vector<Finding>{Finding(FindingType::AFM, "123456789", 0, "regex")});
  // This compares shared pointers, so it asks for the same list object and not for an equal copy.
  EXPECT_EQ(ngn::recover_native(doc.load_page(0), in, 0, ""), in);
  EXPECT_EQ(ngn::recover_native(doc.load_page(0), in, 0, kVersion), in);  // the page is vetoed
  // A page without tokens gives a new list equal to the input.
  const auto blank = fixtures::words_pdf(dir_ / "blank.pdf", {});
  const ngn::Findings out =
      ngn::recover_native(pdf::Document::open(blank).load_page(0), in, 0, kVersion);
  // The pointer changes although nothing was added, so a different pointer does not tell a caller
  // that names were found.
  EXPECT_NE(out, in);
  EXPECT_EQ(*out, *in);
}

TEST_F(NativeGivenNames, NativeTokensRowByRowInDeviceSpace) {
  const std::vector<WordDraw> upright{{"Η Μαρία", 72, 700}, {"και η Ελένη", 72, 680}};
  fixtures::PageSpec rotated;
  rotated.rotate = 90;
  // The same words are drawn on an upright page and on one with a rotation of 90. Row numbers and
  // reading order must not change with the rotation, and the box of Μαρία is compared with the ink
  // measured in each file.
  for (const auto& pdf : {fixtures::words_pdf(dir_ / "u.pdf", upright),
                          fixtures::words_pdf(dir_ / "r.pdf", upright, rotated)}) {
    const pc::PageTokens tokens = pc::native_tokens(pdf::Document::open(pdf).load_page(0));
    std::vector<std::pair<std::u32string, std::int64_t>> rows;
    for (const pc::Token& t : tokens.tokens) {
      rows.emplace_back(t.text, t.row);
      EXPECT_TRUE(t.block.empty());
      ASSERT_TRUE(t.box);
    }
    EXPECT_EQ(rows, (std::vector<std::pair<std::u32string, std::int64_t>>{
                        {U"Η", 0}, {U"Μαρία", 0}, {U"και", 1}, {U"η", 1}, {U"Ελένη", 1}}));
    EXPECT_EQ(pc::bbox(*tokens.tokens[1].box), ink_of(pdf, U"Μαρία"));
  }
}

// Page boxes whose origin is not at (0, 0), and pages shown turned: the
// names of the upright reading, their boxes over the ink on the render.
TEST_F(NativeGivenNames, ShiftedAndTurnedPages) {
  const std::vector<WordDraw> upright{{"Μαρία", 72, 700}, {"Ελένη", 300, 500}};
  fixtures::PageSpec shifted;
  // The page is still 612 by 792, with its corner at (100, 200). Moving the words by the same
  // amounts, 72 to 172 and 700 to 900, leaves them at the same place on the sheet, which the last
  // check compares.
  shifted.media_box = {100, 200, 712, 992};
  std::vector<WordDraw> moved = upright;
  for (WordDraw& d : moved) {
    d.x += 100;
    d.y += 200;
  }
  fixtures::FixtureDoc turned_doc;
  turned_doc.add_page(fixtures::landscape_turned(fixtures::words_page(turned_doc, upright)));
  turned_doc.save(dir_ / "turned.pdf");
  fixtures::PageSpec rotated;
  rotated.rotate = 90;
  struct Case {
    const char* what;
    std::filesystem::path pdf;
  };
  const Case cases[] = {
      {"upright", fixtures::words_pdf(dir_ / "upright.pdf", upright)},
      {"page box off the origin", fixtures::words_pdf(dir_ / "shifted.pdf", moved, shifted)},
      {"landscape drawn turned", dir_ / "turned.pdf"},
      {"upright in page space, shown turned",
       fixtures::words_pdf(dir_ / "r90.pdf", upright, rotated)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ngn::Findings found = run(c.pdf);
    ASSERT_EQ(texts(found),
              (std::vector<std::string>{"Μαρία native_given_name", "Ελένη native_given_name"}));
    EXPECT_EQ((*found)[0].bbox, ink_of(c.pdf, U"Μαρία"));
    EXPECT_EQ((*found)[1].bbox, ink_of(c.pdf, U"Ελένη"));
  }
  // Shifted by the page box's origin, the boxes are the upright page's.
  const BBox a = ink_of(cases[1].pdf, U"Μαρία");
  const BBox b = ink_of(cases[0].pdf, U"Μαρία");
  for (const auto& [u, v] : {std::pair{a.x0, b.x0}, {a.y0, b.y0}, {a.x1, b.x1}, {a.y1, b.y1}}) {
    EXPECT_NEAR(u, v, 1e-3);
  }
}

class NativeGivenNameEvidence : public NativeGivenNames {
 protected:
  // The base SetUp is called explicitly because the override would otherwise replace it. The box
  // is measured last, from the file written just before.
  void SetUp() override {
    NativeGivenNames::SetUp();
    pdf_ = fixtures::words_pdf(dir_ / "maria.pdf", {{"Μαρία", 72, 700}});
    place_ = ink_of(pdf_, U"Μαρία");
  }
  // The box is also the single part, and no source version is set here. The source fixes the
  // confidence: the cases below treat ner as REVIEW and regex as HIGH.
  Finding name_at(const std::string& text, const std::string& source, BBox box) const {
    Finding f(FindingType::NAME, text, 0, source);
    f.bbox = box;
    f.bbox_parts = {box};
    return f;
  }
  std::filesystem::path pdf_;
  BBox place_;
};

TEST_F(NativeGivenNameEvidence, AliasesAndVetoes) {
  const Finding afm(FindingType::AFM, "123456789", 0, "regex");
  // Same text and box as the alias, but on page 1, so a run over page 0 must leave it. It is the
  // "Μαρία ner" that remains in the first case.
  Finding other_page = name_at("Μαρία", "ner", place_);
  other_page.page_number = 1;
  Finding two_parts = name_at("ΜΑΡΊΑ", "ner", place_);
  two_parts.bbox_parts = {BBox{place_.x0, place_.y0, place_.x0 + 10, place_.y1},
                          BBox{place_.x0 + 10, place_.y0, place_.x1, place_.y1}};
  // Begins 1 unit left of the name's right edge, so the two overlap by a sliver. The findings
  // after it are copies, each clearing the trait of the one before and setting its own: OCR-only,
  // then non-rendering, then version v0, then no version. Each thus tests a single trait, and the
  // order of these lines matters.
  Finding ocr = name_at("Ρόδι", "ner", BBox{place_.x1 - 1, place_.y0, place_.x1 + 50, place_.y1});
  ocr.ocr_only = true;
  Finding hidden = ocr;
  hidden.ocr_only = false;
  hidden.visibility = Visibility::NON_RENDERING;
  Finding older = hidden;
  older.visibility = Visibility::VISIBLE;
  older.source_version = "v0";
  Finding unversioned = older;
  unversioned.source_version.reset();
  const std::string added = "Μαρία native_given_name";
  struct Case {
    const char* what;
    std::vector<Finding> in;
    std::vector<std::string> out;
  };
  // Where a touching name vetoes or a HIGH alias exists, nothing is added and the input comes back
  // whole. A HIGH name at the same place but with another text does not stop the recovery, and
  // neither does a touching name without a version.
  const Case cases[] = {
      {"a REVIEW alias is replaced",
       {afm, name_at("Μαρία", "ner", place_), other_page},
       {"123456789 regex", "Μαρία ner", added}},
      {"an alias of two parts stays", {two_parts}, {"ΜΑΡΊΑ ner", added}},
      {"a HIGH alias keeps everything",
       {name_at("Μαρία", "regex", place_), afm},
       {"Μαρία regex", "123456789 regex"}},
      {"a HIGH name of another text", {name_at("Ελένη", "regex", place_)}, {"Ελένη regex", added}},
      {"an OCR-only name touching", {ocr}, {"Ρόδι ner"}},
      {"a non-rendering name touching", {hidden}, {"Ρόδι ner"}},
      {"a name of another version touching", {older}, {"Ρόδι ner"}},
      {"a name without a version touching", {unversioned}, {"Ρόδι ner", added}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(texts(run(pdf_, c.in)), c.out);
  }
}

TEST_F(NativeGivenNameEvidence, PagesWorkedOutOnOneListApplyAsOnePageAfterTheOther) {
  // The same given name on three pages; page 1's alias is HIGH and keeps
  // its page as it is, the others are replaced.
  fixtures::FixtureDoc doc;
  for (int p = 0; p < 3; ++p) doc.add_page(fixtures::words_page(doc, {{"Μαρία", 72, 700}}));
  const std::filesystem::path pdf = dir_ / "three.pdf";
  doc.save(pdf);
  const auto on_page = [](Finding f, int page) {
    f.page_number = page;
    return f;
  };
  const Finding afm(FindingType::AFM, "123456789", 0, "regex");
  const std::vector<Finding> in = {afm,
                                   name_at("Μαρία", "ner", place_),
                                   on_page(name_at("Μαρία", "regex", place_), 1),
                                   on_page(afm, 2),
                                   on_page(name_at("Μαρία", "ner", place_), 2),
                                   on_page(afm, 1)};
  const pdf::Document opened = pdf::Document::open(pdf);
  ngn::Findings chained = std::make_shared<const std::vector<Finding>>(in);
  std::vector<ngn::PageNames> pages;
  for (int p = 0; p < 3; ++p) {
    // Two routes run side by side: the chained list feeds each page what the page before left,
    // while page_names sees the original list for every page. An empty result adds no entry to the
    // changes that apply merges at the end.
    chained = ngn::recover_native(opened.load_page(p), chained, p, kVersion);
    if (auto changes = ngn::page_names(opened.load_page(p), in, p, kVersion)) {
      pages.push_back(std::move(*changes));
    }
  }
  EXPECT_EQ(ngn::apply(in, pages), *chained);
  std::vector<std::pair<std::string, int>> got;
  for (const Finding& f : *chained) got.emplace_back(f.text + " " + f.source, f.page_number);
  // Input entries 1 and 4 are replaced, the other four keep their order, and the new names follow
  // at the end by page: 0, then 2.
  const std::vector<std::pair<std::string, int>> expected = {
      {"123456789 regex", 0},        {"Μαρία regex", 1},
      {"123456789 regex", 2},        {"123456789 regex", 1},
      {"Μαρία native_given_name", 0}, {"Μαρία native_given_name", 2}};
  EXPECT_EQ(got, expected);
}

// _owned over tokens laid out by hand: h = 10.
TEST_F(NativeGivenNames, OwnershipByLabelsAndFields) {
  using fixtures::layout;
  using fixtures::WordLine;
  // The candidate is an index over the tokens of all lines, so with a one-word label above a
  // one-word name the label is 0 and the name 1.
  struct Case {
    const char* what;
    std::vector<WordLine> lines;
    std::size_t candidate;
    bool owned;
  };
  // A label at 10 ends at 20, so a name at 50 starts 30 below it, exactly 3h, and is still owned;
  // at 50.5 it is not. Sideways, 30 against 10 is 2h and holds, while 30.5 does not. A label from
  // 25 to 35 overlaps a name starting at 30 and does not count as standing above it.
  const Case cases[] = {
      {"a plain name", {{{"η", "Μαρία", "είπε"}}}, 1, false},
      {"ending with a colon", {{{"Μαρία:"}}}, 0, true},
      {"ending with =", {{{"Μαρία="}}}, 0, true},
      {"ending with a fullwidth colon", {{{"Μαρία："}}}, 0, true},
      {"ending with a semicolon", {{{"Μαρία;"}}}, 0, false},
      {"a value owner before it", {{{"εστιατόριο", "Μαρία"}}}, 1, true},
      {"a value owner after it", {{{"Μαρία", "hotel"}}}, 0, true},
      {"a value owner beyond the run", {{{"Μαρία", "hotel"}, 10, 10, 0, {}, 25}}, 0, false},
      {"a company label right above", {{{"Επωνυμία"}, 10, 10, 0}, {{"Μαρία"}, 10, 30, 1}}, 1, true},
      {"exactly 3h above", {{{"Επωνυμία"}, 10, 10, 0}, {{"Μαρία"}, 10, 50, 1}}, 1, true},
      {"further above", {{{"Επωνυμία"}, 10, 10, 0}, {{"Μαρία"}, 10, 50.5, 1}}, 1, false},
      {"offset exactly 2h", {{{"Επωνυμία"}, 30, 10, 0}, {{"Μαρία"}, 10, 30, 1}}, 1, true},
      {"offset further", {{{"Επωνυμία"}, 30.5, 10, 0}, {{"Μαρία"}, 10, 30, 1}}, 1, false},
      {"overlapping rows", {{{"Επωνυμία"}, 10, 25, 0}, {{"Μαρία"}, 10, 30, 1}}, 1, false},
      {"a label left of the aligned token",
       {{{"Επωνυμία", "Αλφα"}, 10, 10, 0}, {{"Μαρία"}, 55, 30, 1}},
       1,
       false},
      {"an address label in another block above",
       {{{"Διεύθυνση"}, 10, 10, 0, {7}}, {{"Μαρία"}, 10, 30, 1, {8}}},
       1,
       true},
      {"a row number not below",
       {{{"Μαρία"}, 10, 30, 1}, {{"Επωνυμία"}, 10, 10, 1, {2}}},
       0,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const pc::Page page(layout(c.lines), {});
    EXPECT_EQ(ngn::owned(page, c.candidate), c.owned);
  }
}

}  // namespace
}  // namespace quorvel
