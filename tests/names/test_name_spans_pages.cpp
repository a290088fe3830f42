// The person grammar and the signatory completion as the span resolver runs
// them: over word tokens, on generated native Greek pages through the
// prefilter and the native adapter, and on synthetic OCR words through the
// OCR adapter, followed by the document's preference of complete spans.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/text.h"
#include "names/entity_spans.h"
#include "names/name_spans.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"

namespace quorvel {
namespace {

using entity_spans::FindingPtr;
using entity_spans::Token;
using fixtures::TextRun;
using text::u32;
using FT = FindingType;

DetectionOptions names_only() {
  DetectionOptions o = fixtures::options_with_all(false);
  o.names = true;
  return o;
}

// ---------------------------------------------------------------- the resolver

std::vector<Token> row_tokens(std::string_view line, std::int64_t row, double y) {
  // Lays a line out by fixed steps: 6 units per code point, 4 between words, boxes 10 high. The
  // width is counted on UTF-32, so a Greek letter counts once and not as two bytes. In the first
  // line below, the 13 letters of the verb span 100 to 178, από runs from 182 to 200 and Γεώργιο
  // starts at 204.
  std::vector<Token> out;
  double x = 100;
  for (const std::u32string& w : text::split(u32(line))) {
    const double width = 6.0 * static_cast<double>(w.size());
    out.push_back({w, TokenBox{x, y, x + width, y + 10}, row, {}});
    x += width + 4;
  }
  return out;
}

TEST(SpanResolverPersonPasses, RunOnlyWithNamesAndWithThePadding) {
  // The three lines become eight tokens on rows 0 to 2: the relation and its name are tokens 0 to
  // 3, the role heading 4 and 5, the printed name 6 and 7. The heading's row sits 20 units above
  // the name's.
  std::vector<Token> tokens = row_tokens("εκπροσωπείται από Γεώργιο Παπαδόπουλο", 0, 0);
  for (const Token& t : row_tokens("Η Γραμματέας", 1, 40)) tokens.push_back(t);
  for (const Token& t : row_tokens("Ελένη Δημητρίου", 2, 60)) tokens.push_back(t);
  // The resolve calls pass no page number. Page 2 stands on this finding, and the new spans are
  // expected to carry it too.
  auto date = std::make_shared<Finding>(FT::DATE, "1/2/2020", 2, "regex");
  const std::vector<FindingPtr> input = {date};

  const std::vector<FindingPtr> off =
      entity_spans::resolve(tokens, input, {.company = false, .names = false});
  // Both lists hold shared pointers, so this equality asks for the very same Finding objects, not
  // equal copies.
  EXPECT_EQ(off, input);

  for (const double padding : {0.0, 5.0}) {
    const std::vector<FindingPtr> on =
        entity_spans::resolve(tokens, input, {.company = false, .padding = padding});
    ASSERT_EQ(on.size(), 3u) << padding;
    EXPECT_EQ(on[0], date);
    // The grammar's span first, then the signatory's.
    EXPECT_EQ(on[1]->text, "Γεώργιο Παπαδόπουλο");
    EXPECT_EQ(on[1]->association_context, "ocr_mixed_person_span:local_representative_relation");
    EXPECT_EQ(on[1]->page_number, 2);
    // Token 2 is the given name, after the verb and the preposition. Its left edge is 204, so the
    // span starts at 204 without padding and at 199 with a padding of 5.
    const TokenBox& given = *tokens[2].box;
    EXPECT_EQ(on[1]->bbox_parts.front().x0, given[0] - padding);
    EXPECT_EQ(on[2]->text, "Ελένη Δημητρίου");
    EXPECT_EQ(on[2]->association_context, "ocr_mixed_person_span:local_complete;signature_role");
    EXPECT_EQ(on[2]->bbox_parts.size(), 2u);
    EXPECT_EQ(on[2]->bbox_parts.front().y0, 60 - padding);
  }
}

// ---------------------------------------------------------------- native pages

// A page of the runs, its extracted text through the prefilter, and the
// native adapter over it with the findings located on its glyphs.
struct NativePage {
  std::filesystem::path pdf;
  std::string version;
  std::u32string text;

  // The source is overwritten after the lookup because the confidence follows from it: the first
  // native test asserts that a name from "ner" is REVIEW and one from "regex" is HIGH.
  Finding located(FT type, std::string_view word, std::string source = "ner",
                  int occurrence = 0) const {
    Finding f = fixtures::located_finding(pdf, 0, type, word, version, occurrence);
    f.source = std::move(source);
    return f;
  }

  std::vector<Finding> complete(const std::vector<Finding>& findings) const {
    const pdf::Document doc = pdf::Document::open(pdf);
    return entity_spans::native_complete(doc.load_page(0), findings, names_only(), 0);
  }
};

NativePage native_page(const fixtures::TempDir& dir, const std::string& name,
                       const std::vector<TextRun>& runs) {
  NativePage p;
  p.pdf = fixtures::text_runs_pdf(dir / name, runs);
  p.version = document_version(p.pdf);
  const pdf::Document doc = pdf::Document::open(p.pdf);
  p.text = doc.load_page(0).text_page().text();
  return p;
}

// Returns pointers into the caller's vector, in its order, so the vector must outlive them and
// must not be resized meanwhile.
std::vector<const Finding*> spans_of(const std::vector<Finding>& findings) {
  std::vector<const Finding*> out;
  for (const Finding& f : findings) {
    if (f.source == "name_span_review") out.push_back(&f);
  }
  return out;
}

TEST(NativePersonSpans, RepresentativeRelationReplacesTheReviewNameItCovers) {
  fixtures::TempDir dir;
  const NativePage page =
      native_page(dir, "rep.pdf",
                  {{72, 700, 12, "Η ένωση εκπροσωπείται νόμιμα από τον Γεώργιο Παπαδόπουλο"},
                   {72, 686, 12, "για την υπογραφή της σύμβασης."}});
  EXPECT_TRUE(entity_spans::may_complete_native(page.text, names_only()));

  const Finding review = page.located(FT::NAME, "Γεώργιο");
  const Finding high = page.located(FT::NAME, "Παπαδόπουλο", "regex");
  // Pins the precondition of the test: the completion may replace the first finding but must keep
  // the second, and that difference rests on their confidence.
  ASSERT_EQ(review.confidence(), Confidence::REVIEW);
  ASSERT_EQ(high.confidence(), Confidence::HIGH);
  const std::vector<Finding> got = page.complete({review, high});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], high);  // a HIGH name is never replaced
  const Finding& span = got[1];
  EXPECT_EQ(span.text, "Γεώργιο Παπαδόπουλο");
  EXPECT_EQ(span.confidence(), Confidence::REVIEW);
  EXPECT_EQ(span.association_context, "ocr_mixed_person_span:local_representative_relation");
  EXPECT_EQ(span.source_version, page.version);
  ASSERT_EQ(span.bbox_parts.size(), 1u);
  const BBox given = *review.bbox;
  const BBox surname = *high.bbox;
  // Both words stand on one line and are merged into a single part, from the given name's left
  // edge to the surname's right edge. Top and bottom are taken over both words, whose glyph boxes
  // can differ in height.
  EXPECT_EQ(span.bbox_parts[0], (BBox{given.x0, std::min(given.y0, surname.y0), surname.x1,
                                      std::max(given.y1, surname.y1)}));

  // A component that a later pass finds inside the span is dropped by the
  // document's preference of complete spans; a HIGH one stays.
  const Finding later = page.located(FT::NAME, "Γεώργιο");
  const std::vector<Finding> document = {later, got[0], span};
  // The later finding stands first in the list, so dropping it does not depend on its coming after
  // the span, and the two survivors keep their order.
  EXPECT_EQ(name_spans::prefer_complete(document), (std::vector<Finding>{got[0], span}));
}

TEST(NativePersonSpans, PatronymWrappedToTheNextLineOfAParagraph) {
  fixtures::TempDir dir;
  // The first line ends in the article του, and the father's name opens the next one. The article
  // belongs to neither span, which leaves two findings rather than one across the line break.
  const NativePage page =
      native_page(dir, "patronym.pdf",
                  {{72, 700, 12, "Σήμερα η μισθώτρια Μαρία Κωνσταντίνου του"},
                   {72, 686, 12, "Νικολάου, κάτοικος Πάτρας, οδός Κορίνθου 12,"},
                   {72, 672, 12, "δήλωσε τα ακόλουθα."}});
  EXPECT_TRUE(entity_spans::may_complete_native(page.text, names_only()));
  const std::vector<Finding> got = page.complete({});
  const std::vector<const Finding*> spans = spans_of(got);
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(spans[0]->text, "Μαρία Κωνσταντίνου");
  EXPECT_EQ(spans[0]->association_context, "ocr_mixed_person_span:local_wrapped_patronym_child");
  EXPECT_EQ(spans[1]->text, "Νικολάου,");
  EXPECT_EQ(spans[1]->association_context, "ocr_mixed_person_span:local_wrapped_patronym_parent");
  // Each on its own line, below the one before.
  EXPECT_GT(spans[1]->bbox->y0, spans[0]->bbox->y1);
}

TEST(NativePersonSpans, PrintedNameUnderASignatureRoleHeading) {
  fixtures::TempDir dir;
  const NativePage page = native_page(dir, "signature.pdf",
                                      {{72, 700, 12, "Ο διορισμός ισχύει από σήμερα."},
                                       {260, 600, 12, "Η Γραμματέας"},
                                       {255, 580, 12, "Ελένη Δημητρίου"}});
  EXPECT_TRUE(entity_spans::may_complete_native(page.text, names_only()));
  const std::vector<Finding> got = page.complete({});
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].text, "Ελένη Δημητρίου");
  EXPECT_EQ(got[0].association_context, "ocr_mixed_person_span:local_complete;signature_role");
  ASSERT_EQ(got[0].bbox_parts.size(), 2u);
  // Unlike the relation span above, which has one part for its two words, this one keeps a part
  // per word, each equal to the glyph box of that word.
  EXPECT_EQ(got[0].bbox_parts[0], page.located(FT::NAME, "Ελένη").bbox);
  EXPECT_EQ(got[0].bbox_parts[1], page.located(FT::NAME, "Δημητρίου").bbox);
}

TEST(NativePersonSpans, PagesWithoutAnyAnchorAreNotRead) {
  fixtures::TempDir dir;
  const NativePage page =
      native_page(dir, "plain.pdf", {{72, 700, 12, "υπέγραψαν τη σύμβαση σήμερα το πρωί."}});
  EXPECT_FALSE(entity_spans::may_complete_native(page.text, names_only()));
}

// ---------------------------------------------------------------- OCR words

std::vector<OcrWord> ocr_line(std::string_view line, int x, int y, LineKey key) {
  // The scheme of row_tokens in whole pixels: 12 per code point, 10 between words, 20 high. Words
  // of one call share the key, which tells the two lines below apart.
  std::vector<OcrWord> out;
  for (const std::u32string& w : text::split(u32(line))) {
    OcrWord word;
    word.text = text::to_utf8(w);
    word.left = x;
    word.top = y;
    word.width = 12 * static_cast<int>(w.size());
    word.height = 20;
    word.line_key = key;
    out.push_back(word);
    x += 12 * static_cast<int>(w.size()) + 10;
  }
  return out;
}

TEST(OcrPersonSpans, WrappedPatronymWithPaddingAndContentBoxes) {
  std::vector<OcrWord> words = ocr_line("η μισθώτρια Μαρία Κωνσταντίνου του", 100, 100, {1, 1, 1});
  for (const OcrWord& w : ocr_line("Νικολάου, κάτοικος Πάτρας οδός", 100, 126, {1, 1, 2}))
    words.push_back(w);
  const std::vector<OcrFinding> got = entity_spans::ocr_complete(words, {}, names_only(), 3);
  ASSERT_EQ(got.size(), 2u);
  // Envelope of the words from the first index up to, but not including, the second. The right
  // edge comes from the last word, which holds because ocr_line places words from left to right.
  // Words 2 and 3 give 240 to 454 across and 100 to 120 down; word 4, the article, is in neither
  // range.
  const auto envelope_of = [&](std::size_t from, std::size_t to) {
    Box b{words[from].left, words[from].top, words[from].left + words[from].width,
          words[from].top + words[from].height};
    for (std::size_t k = from + 1; k < to; ++k) {
      b.x1 = words[k].left + words[k].width;
      b.y1 = std::max<decltype(b.y1)>(b.y1, words[k].top + words[k].height);
    }
    return b;
  };
  const Box child = envelope_of(2, 4);
  const Box parent = envelope_of(5, 6);
  // The boxes carry 5 pixels of padding on each side, the content boxes none: the child's 240 to
  // 454 becomes 235 to 459.
  const auto padded = [](const Box& b) { return Box{b.x0 - 5, b.y0 - 5, b.x1 + 5, b.y1 + 5}; };
  EXPECT_EQ(got[0].finding.text, "Μαρία Κωνσταντίνου");
  EXPECT_EQ(got[0].finding.page_number, 3);
  EXPECT_EQ(got[0].box, padded(child));
  EXPECT_EQ(got[0].box_parts, std::vector<Box>{padded(child)});
  EXPECT_EQ(got[0].content_box_parts, std::vector<Box>{child});
  EXPECT_EQ(got[1].finding.text, "Νικολάου,");
  EXPECT_EQ(got[1].box, padded(parent));
  EXPECT_EQ(got[1].content_box_parts, std::vector<Box>{parent});
}

}  // namespace
}  // namespace quorvel
