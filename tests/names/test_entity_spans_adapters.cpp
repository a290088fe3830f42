// The two adapters of the span resolver: OCR words with their OCR findings,
// and a text-layer page read through its glyph runs, upright and turned.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/text.h"
#include "names/entity_spans.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/contract_fixtures.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"

namespace quorvel {
namespace {

using FT = FindingType;

DetectionOptions span_options() {
  DetectionOptions o = fixtures::options_with_all(false);
  o.company_name = true;
  o.names = true;
  o.address = true;
  o.afm = true;
  return o;
}

// ---------------------------------------------------------------- OCR pages

// Words of one OCR line, 20 pixels high, 12 pixels per character, 10 apart.
std::vector<OcrWord> ocr_line(std::string_view line, double x, double y, LineKey key) {
  std::vector<OcrWord> out;
  for (const std::u32string& w : text::split(text::to_u32(line))) {
    const double width = 12.0 * static_cast<double>(w.size());
    out.push_back({text::to_utf8(w), x, y, width, 20, key, std::nullopt});
    x += width + 10;
  }
  return out;
}

OcrFinding ocr_finding(FT type, std::string text, Box box) {
  return OcrFinding{Finding(type, std::move(text), 7, "regex"), box, {}, {}, {}, {}, false};
}

Box word_box(const OcrWord& w) { return {w.left, w.top, w.left + w.width, w.top + w.height}; }

TEST(OcrComplete, UntouchedFindingsComeBackAndContextNeverDoes) {
  Finding stamp(FT::STAMP, "stamp", 7, "image_detect");
  stamp.bbox = BBox{0, 500, 300, 600};
  OcrFinding kept = ocr_finding(FT::DATE, "1/2/2020", {0, 0, 50, 20});
  kept.content_box_parts = {{5, 5, 45, 15}};
  kept.rendered_content_box_parts = {{6, 6, 44, 14}};
  kept.person_span = {1, 2};
  const std::vector<OcrFinding> discoveries = {kept};

  // No words: the discoveries as they were, the stamp dropped.
  EXPECT_EQ(entity_spans::ocr_complete({}, discoveries, span_options(), 7, {&stamp, 1}),
            discoveries);

  // Two equal discoveries give the first of them.
  std::vector<OcrWord> words = ocr_line("Μαρία Οικονόμου", 0, 0, {1, 1, 1});
  OcrFinding first = ocr_finding(FT::NAME, "Μαρία", word_box(words[0]));
  first.person_span = {0};
  OcrFinding second = first;
  second.person_span = {9};
  const std::vector<OcrFinding> got = entity_spans::ocr_complete(
      words, std::vector<OcrFinding>{first, second}, span_options(), 7, {&stamp, 1});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], first);
}

TEST(OcrComplete, SpansGetPixelBoxesAndContentBoxes) {
  // A company phrase over two lines of one paragraph; the second paragraph's
  // line never continues it.
  std::vector<OcrWord> words = ocr_line("εταιρεία ΑΛΦΑ ΒΗΤΑ", 100, 100, {1, 1, 1});
  const std::vector<OcrWord> wrap = ocr_line("ΤΕΧΝΙΚΗ Α.Ε.", 100, 125, {1, 1, 2});
  words.insert(words.end(), wrap.begin(), wrap.end());
  const OcrFinding seed =
      ocr_finding(FT::COMPANY_NAME, "ΑΛΦΑ", word_box(words[1]));  // replaced by the span

  std::vector<OcrFinding> got =
      entity_spans::ocr_complete(words, std::vector<OcrFinding>{seed}, span_options(), 7);
  ASSERT_EQ(got.size(), 1u);
  const OcrFinding& span = got[0];
  EXPECT_EQ(span.finding.text, "ΑΛΦΑ ΒΗΤΑ\nΤΕΧΝΙΚΗ Α.Ε.");
  EXPECT_EQ(span.finding.page_number, 7);
  EXPECT_EQ(span.finding.source, "company_span");
  const Box row0 = {words[1].left - 5, 95, words[2].left + words[2].width + 5, 125};
  const Box row1 = {95, 120, words[4].left + words[4].width + 5, 150};
  EXPECT_EQ(span.box_parts, (std::vector<Box>{row0, row1}));
  EXPECT_EQ(span.box, (Box{95, 95, row0.x1, 150}));
  EXPECT_EQ(span.content_box_parts,
            (std::vector<Box>{{row0.x0 + 5, 100, row0.x1 - 5, 120}, {100, 125, row1.x1 - 5, 145}}));
  EXPECT_EQ(span.finding.bbox_parts.size(), 2u) << "the finding keeps its padded pixel boxes";
  EXPECT_TRUE(span.rendered_content_box_parts.empty());

  // The same lines in two paragraphs: no span, the seed comes back.
  for (OcrWord& w : words) {
    if (std::get<2>(w.line_key) == 2) w.line_key = {1, 2, 1};
  }
  got = entity_spans::ocr_complete(words, std::vector<OcrFinding>{seed}, span_options(), 7);
  EXPECT_EQ(got, std::vector<OcrFinding>{seed});

  // One row: no box parts, one content box.
  const std::vector<OcrWord> one = ocr_line("Επωνυμία: ΑΛΦΑ ΒΗΤΑ", 0, 0, {1, 1, 1});
  got = entity_spans::ocr_complete(one, {}, span_options(), 4);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_TRUE(got[0].box_parts.empty());
  EXPECT_EQ(got[0].content_box_parts.size(), 1u);
  EXPECT_EQ(got[0].content_box_parts[0], (Box{one[1].left, 0, one[2].left + one[2].width, 20}));
}

// «1. Γεώργιος Smith» with a name finding over the Greek given name: the
// Latin surname becomes a component of the numbered row, and the two join
// into one review span when the given name is a review finding.
TEST(OcrComplete, NumberedRowComponentsJoinIntoOneSpan) {
  const std::vector<OcrWord> words = ocr_line("1. Γεώργιος Smith", 100, 100, {1, 1, 1});
  const auto given_name = [&](std::string source) {
    OcrFinding f{Finding(FT::NAME, "Γεώργιος", 7, std::move(source)),
                 union_box(std::span<const OcrWord>(&words[1], 1)),
                 {},
                 {word_box(words[1])},
                 {},
                 {},
                 false};
    return f;
  };
  const std::vector<OcrFinding> review = {given_name("ner")};
  DetectionOptions english = span_options();
  english.names = false;
  english.en_names = true;
  for (const DetectionOptions& options : {span_options(), english}) {
    const std::vector<OcrFinding> got = entity_spans::ocr_complete(words, review, options, 7);
    ASSERT_EQ(got.size(), 1u);
    const Finding& span = got[0].finding;
    EXPECT_EQ(span.text, "Γεώργιος Smith");
    EXPECT_EQ(span.source, "name_span_review");
    EXPECT_EQ(span.confidence(), Confidence::REVIEW);
    EXPECT_EQ(span.association_context,
              std::optional<std::string>("ocr_mixed_person_span:local_complete;"
                                         "ocr_mixed_person_span:local_numbered_person_row:latin"));
    ASSERT_EQ(span.coverage_origins.size(), 1u);
    EXPECT_EQ(span.coverage_origins[0].source, "name_local_component_review");
    EXPECT_EQ(got[0].box_parts,
              (std::vector<Box>{union_box(std::span<const OcrWord>(&words[1], 1)),
                                union_box(std::span<const OcrWord>(&words[2], 1))}));
  }

  // Both switches off: neither pass runs.
  DetectionOptions off = span_options();
  off.names = false;
  EXPECT_EQ(entity_spans::ocr_complete(words, review, off, 7), review);

  // A typed target over the given name: nothing is joined, the component
  // stays beside it.
  const std::vector<OcrFinding> typed = {given_name("name")};
  const std::vector<OcrFinding> got = entity_spans::ocr_complete(words, typed, span_options(), 7);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], typed[0]);
  EXPECT_EQ(got[1].finding.text, "Smith");
  EXPECT_EQ(got[1].finding.source, "name_local_component_review");
  EXPECT_TRUE(got[1].person_span_local);
}

TEST(OcrComplete, StampBlockGivesThreeReviewFindings) {
  // A designation, a street and a tax number right above a stamp, as OCR
  // lines of one block; the stamp comes as a context finding in pixels.
  std::vector<OcrWord> words;
  int y = 100;
  int line = 1;
  for (const char* row : {"ΑΛΦΑ ΤΕΧΝΙΚΗ", "Οδός Πανεπιστημίου 42", "094123454"}) {
    const std::vector<OcrWord> w = ocr_line(row, 100, y, {1, 1, line++});
    words.insert(words.end(), w.begin(), w.end());
    y += 25;
  }
  Finding stamp(FT::STAMP, "stamp", 7, "image_detect");
  stamp.bbox = BBox{90, 180, 400, 300};
  const std::vector<OcrFinding> got =
      entity_spans::ocr_complete(words, {}, span_options(), 7, {&stamp, 1});
  ASSERT_EQ(got.size(), 3u);
  const FT kinds[] = {FT::COMPANY_NAME, FT::ADDRESS, FT::AFM};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(got[k].finding.type, kinds[k]);
    EXPECT_EQ(got[k].finding.confidence(), Confidence::REVIEW);
  }
  // One content box per word, the word's own box.
  ASSERT_EQ(got[1].content_box_parts.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k)
    EXPECT_EQ(got[1].content_box_parts[k], word_box(words[2 + k]));
  EXPECT_EQ(got[2].content_box_parts, std::vector<Box>{word_box(words[5])});
}

// ---------------------------------------------------------------- native pages

using fixtures::TextRun;

using fixtures::contract_runs;

// The span that native_complete makes on the page in place of the shorter
// company finding, which must be one.
Finding contract_span(const pdf::Page& page, int page_number) {
  Finding shorter(FT::COMPANY_NAME, "ΑΛΦΑ ΤΕΧΝΙΚΗ", page_number, "regex");
  shorter.bbox = fixtures::glyph_envelope(page, "ΤΕΧΝΙΚΗ");
  Finding date(FT::DATE, "Σήμερα", page_number, "regex");
  const std::vector<Finding> got =
      entity_spans::native_complete(page, std::vector<Finding>{date, shorter}, span_options(), 5);
  EXPECT_EQ(got.size(), 2u);
  if (got.size() != 2) return date;
  Finding expected_date = date;
  expected_date.page_number = 5;
  EXPECT_EQ(got[0], expected_date);
  return got[1];
}

TEST(NativeComplete, TokensAndSpansInDeviceSpace) {
  fixtures::TempDir dir;
  for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, std::pair{100.0, 100.0}}) {
    SCOPED_TRACE(dx);
    const auto path = fixtures::text_runs_pdf(dir / ("c" + std::to_string(int(dx)) + ".pdf"),
                                              contract_runs(dx, dy), {dx, dy, 612 + dx, 792 + dy});
    const pdf::Document doc = pdf::Document::open(path);
    const pdf::Page page = doc.load_page(0);
    const Finding span = contract_span(page, 0);
    EXPECT_EQ(span.text, fixtures::kContractCompany);
    EXPECT_EQ(span.page_number, 5);
    EXPECT_EQ(span.association_context, "company_label+legal_form;seeds=regex");
    ASSERT_EQ(span.bbox_parts.size(), 2u);
    // The parts are the glyph envelopes of the two rows' pieces, exactly.
    const auto first = fixtures::glyph_envelope(page, "«ΑΛΦΑ");
    const auto second = fixtures::glyph_envelope(page, "ΤΕΧΝΙΚΗ");
    const auto wrap = fixtures::glyph_envelope(page, "ΚΑΤΑΣΚΕΥΑΣΤΙΚΗ");
    ASSERT_TRUE(first && second && wrap);
    EXPECT_NEAR(span.bbox_parts[0].x0, first->x0, 1e-9);
    EXPECT_NEAR(span.bbox_parts[0].x1, second->x1, 1e-9);
    EXPECT_NEAR(span.bbox_parts[1].x0, wrap->x0, 1e-9);
    EXPECT_LE(span.bbox_parts[1].y0, wrap->y0);
    EXPECT_GE(span.bbox_parts[1].y1, wrap->y1);
  }
}

TEST(NativeComplete, PagesWithoutTextGiveTheirFindingsBack) {
  fixtures::TempDir dir;
  const auto path = fixtures::text_runs_pdf(dir / "empty.pdf", std::vector<TextRun>{});
  const pdf::Document doc = pdf::Document::open(path);
  const Finding name(FT::NAME, "Μαρία", 0, "regex");
  const std::vector<Finding> got = entity_spans::native_complete(
      doc.load_page(0), std::vector<Finding>{name}, span_options(), 2);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].page_number, 2);
  EXPECT_EQ(got[0].text, "Μαρία");
}

TEST(NativeComplete, TurnedPagesGiveTheUprightSpan) {
  fixtures::TempDir dir;
  const std::vector<TextRun> runs = contract_runs(0, 0);
  const auto upright_path = fixtures::text_runs_pdf(
      dir / "u.pdf", std::vector<fixtures::TextRunPage>{{runs, {0, 0, 612, 792}, 0, {}},
                                                        {runs, {0, 0, 612, 792}, 90, {}}});
  const pdf::Document upright_doc = pdf::Document::open(upright_path);
  const pdf::Page upright = upright_doc.load_page(0);
  const Finding expected = contract_span(upright, 0);

  // Text that runs down the render: the span read in the page's frame is
  // the upright span, its boxes handed out in device space.
  const pdf::Page turned = upright_doc.load_page(1);
  const pdf::ReadingFrame frame = turned.text_page().frame();
  ASSERT_FALSE(frame.is_identity());
  const Finding down = contract_span(turned, 1);
  EXPECT_EQ(down.text, expected.text);
  ASSERT_EQ(down.bbox_parts.size(), 2u);
  // The second row's part holds the glyphs of its words, on the render.
  const auto holds_its_glyphs = [](const Finding& span, const pdf::Page& page) {
    const auto glyphs = fixtures::glyph_envelope(page, "ΜΟΝΟΠΡΟΣΩΠΗ");
    ASSERT_TRUE(glyphs);
    EXPECT_LE(span.bbox_parts[1].x0, glyphs->x0 + 1e-9);
    EXPECT_LE(span.bbox_parts[1].y0, glyphs->y0 + 1e-9);
    EXPECT_GE(span.bbox_parts[1].x1, glyphs->x1 - 1e-9);
    EXPECT_GE(span.bbox_parts[1].y1, glyphs->y1 - 1e-9);
  };
  holds_its_glyphs(down, turned);
  for (std::size_t k = 0; k < 2; ++k) {
    const BBox f = frame.to_frame(BBox{down.bbox_parts[k].x0, down.bbox_parts[k].y0,
                                       down.bbox_parts[k].x1, down.bbox_parts[k].y1});
    EXPECT_NEAR(f.width(), expected.bbox_parts[k].x1 - expected.bbox_parts[k].x0, 1e-3);
    EXPECT_NEAR(f.height(), expected.bbox_parts[k].y1 - expected.bbox_parts[k].y0, 1e-3);
  }

  // Text drawn turned in a landscape box and shown upright by /Rotate 90:
  // the page reads upright, and the span lies where the upright page has it.
  const auto landscape_path = fixtures::landscape_text_runs_pdf(
      dir / "l.pdf", std::vector<fixtures::TextRunPage>{{runs, {0, 0, 612, 792}, 0, {}}});
  const pdf::Document landscape_doc = pdf::Document::open(landscape_path);
  const pdf::Page landscape = landscape_doc.load_page(0);
  EXPECT_TRUE(landscape.text_page().frame().is_identity());
  const Finding shown = contract_span(landscape, 0);
  EXPECT_EQ(shown.text, expected.text);
  EXPECT_EQ(shown.association_context, expected.association_context);
  ASSERT_EQ(shown.bbox_parts.size(), 2u);
  holds_its_glyphs(shown, landscape);
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_NEAR(shown.bbox_parts[k].x0, expected.bbox_parts[k].x0, 1e-3);
    EXPECT_NEAR(shown.bbox_parts[k].y0, expected.bbox_parts[k].y0, 1e-3);
    EXPECT_NEAR(shown.bbox_parts[k].x1, expected.bbox_parts[k].x1, 1e-3);
    EXPECT_NEAR(shown.bbox_parts[k].y1, expected.bbox_parts[k].y1, 1e-3);
  }
}

}  // namespace
}  // namespace quorvel
