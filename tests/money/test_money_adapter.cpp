#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "money/money_adapter.h"
#include "money/money_scope.h"
#include "ocr/glued_credit_marks.h"
#include "pdf/pdf_engine.h"
#include "support/money_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"
#include "support/ocr_fixtures.h"

namespace quorvel::money {
namespace {

using fixtures::ocr_word;

using fixtures::MoneySheet;

std::u32string u(const std::string& s) { return text::to_u32(s); }

Resolution spanned(std::ptrdiff_t start, std::ptrdiff_t end, std::string confidence,
                   std::vector<LineBox> boxes, std::vector<std::string> kinds = {"LAYOUT"}) {
  std::vector<Evidence> evidence;
  for (const std::string& k : kinds) evidence.push_back(Evidence{k, start, end, "strong", "", {}});
  return Resolution{start, end, evidence, std::move(confidence), std::move(boxes)};
}

TEST(MoneyFindings, OneFindingPerResolution) {
  Page native{u("Ποσό: 12,50 €\n"), {}, 4, "native", {}};
  Page plain = text_page(native.text, 4);
  EXPECT_TRUE(findings(native, {}).empty());

  const Resolution one_box = spanned(6, 13, "HIGH", {LineBox{1, 2, 3, 4}});
  const Resolution two_boxes = spanned(6, 13, "REVIEW", {LineBox{5, 2, 9, 4}, LineBox{1, 6, 3, 8}});
  Resolution ink{std::nullopt,
                 std::nullopt,
                 {Evidence{"FINANCIAL_SCOPE", -1, -1, "strong", "", {}},
                  Evidence{"UNTRANSCRIBED_INK", -1, -1, "strong", "", VisualCellEvidence{}}},
                 "HIGH",
                 {LineBox{0, 0, 9, 9}}};
  const auto got = findings(native, {one_box, two_boxes, ink, spanned(0, 4, "HIGH", {})});
  ASSERT_EQ(got.size(), 4u);

  EXPECT_EQ(got[0].type, FindingType::MONEY_AMOUNT);
  EXPECT_EQ(got[0].text, "12,50 €");
  EXPECT_EQ(got[0].page_number, 4);
  EXPECT_EQ(got[0].source, "money_core");
  EXPECT_EQ(got[0].bbox, (BBox{1, 2, 3, 4}));
  EXPECT_TRUE(got[0].bbox_parts.empty());
  EXPECT_EQ(got[0].visibility, Visibility::VISIBLE);
  EXPECT_EQ(got[0].confidence(), Confidence::HIGH);
  EXPECT_EQ(got[0].validation_status(), std::nullopt);
  ASSERT_TRUE(got[0].money);
  EXPECT_EQ(got[0].money->source_span, (std::pair<std::size_t, std::size_t>{6, 13}));
  EXPECT_EQ(got[0].money->money_evidence, one_box.evidence);
  EXPECT_FALSE(got[0].ocr_only);

  EXPECT_EQ(got[1].bbox, (BBox{1, 2, 9, 8}));
  EXPECT_EQ(got[1].bbox_parts, (std::vector<BBox>{{5, 2, 9, 4}, {1, 6, 3, 8}}));
  EXPECT_EQ(got[1].confidence(), Confidence::REVIEW);

  EXPECT_EQ(got[2].text, "");
  EXPECT_EQ(got[2].source, "money_core_visual_review");
  ASSERT_TRUE(got[2].money);
  EXPECT_FALSE(got[2].money->source_span);
  EXPECT_TRUE(got[2].geometry_only());
  EXPECT_EQ(got[2].confidence(), Confidence::REVIEW);
  EXPECT_EQ(got[2].validation_status(), "money_transcription_uncertain");
  EXPECT_EQ(got[2].money->money_evidence, ink.evidence);  // provenance kept

  EXPECT_FALSE(got[3].bbox);
  EXPECT_EQ(got[3].visibility, Visibility::UNKNOWN);
  const auto plain_found = findings(plain, {spanned(0, 4, "HIGH", {})});
  ASSERT_EQ(plain_found.size(), 1u);
  EXPECT_EQ(plain_found[0].visibility, Visibility::VISIBLE);

  // Untranscribed ink with a span is geometry only as well.
  const auto spanned_ink =
      findings(native, {spanned(6, 13, "HIGH", {LineBox{1, 2, 3, 4}}, {"UNTRANSCRIBED_INK"})});
  ASSERT_EQ(spanned_ink.size(), 1u);
  EXPECT_EQ(spanned_ink[0].confidence(), Confidence::REVIEW);
  // The text is the exact slice, blanks and breaks included.
  const auto slice = findings(plain, {spanned(4, 14, "HIGH", {})});
  ASSERT_EQ(slice.size(), 1u);
  EXPECT_EQ(slice[0].text, ": 12,50 €\n");
  // A money finding never equals the plain finding of the same fields.
  Finding bare = got[0];
  bare.money.reset();
  EXPECT_NE(bare, got[0]);
  Finding moved = got[0];
  moved.bbox = BBox{0, 0, 1, 1};
  EXPECT_EQ(moved.money, got[0].money);
}

struct Seen {
  std::string text;
  Confidence confidence;
  bool boxed;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.text << " " << s.confidence << (s.boxed ? " boxed" : "");
}

std::vector<Seen> seen(const std::vector<Finding>& found) {
  std::vector<Seen> out;
  for (const Finding& f : found) out.push_back({f.text, f.confidence(), f.bbox.has_value()});
  return out;
}

TEST(MoneyFindings, TextFindingsOfALease) {
  const auto found = text_findings(
      u("Ο μισθωτής καταβάλλει στο ποσό των τετρακοσίων πενήντα ευρώ (450,00 €)."), 2);
  EXPECT_EQ(seen(found),
            (std::vector<Seen>{{"τετρακοσίων πενήντα ευρώ (450,00 €)", Confidence::HIGH, false}}));
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].page_number, 2);
  ASSERT_TRUE(found[0].money);
  ASSERT_FALSE(found[0].money->money_evidence.empty());
  EXPECT_EQ(found[0].money->money_evidence.front().kind, "WRITTEN_AMOUNT");
  EXPECT_TRUE(text_findings(U"", 0).empty());
  // Spans decide on plain text: the figures inside the written amount go,
  // figures that start before it stay.
  EXPECT_EQ(seen(text_findings(u("Ποσό: 5 € και πέντε ευρώ"), 0)),
            (std::vector<Seen>{{"5 €", Confidence::HIGH, false},
                               {"πέντε ευρώ", Confidence::HIGH, false}}));
}

TEST(MoneyFindings, WrittenAmountTakesTheCompoundsBoxes) {
  MoneySheet sheet;
  sheet.line(0, {{0, "Ποσό: πέντε χιλιάδες (5.000,00) ευρώ"}});
  const auto found = findings(sheet.page());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "πέντε χιλιάδες (5.000,00) ευρώ");
  ASSERT_TRUE(found[0].money);
  EXPECT_EQ(found[0].money->evidence_confidence, Confidence::HIGH);
  EXPECT_EQ(found[0].money->money_evidence.size(), 4u);  // the written reading
  ASSERT_TRUE(found[0].bbox);
  EXPECT_TRUE(found[0].bbox_parts.empty());  // the compound's one row
  EXPECT_EQ(found[0].bbox->x0, 28);          // after «Ποσό: »
}

TEST(MoneyFindings, FiguresInsideAWrittenAmountGoByBoxes) {
  MoneySheet sheet;
  sheet.line(0, {{0, "Σύμφωνα με το ποσό των πέντε ευρώ (5,00 €)"}}).line(40, {{0, "12,00 €"}});
  const auto found = findings(sheet.page());
  EXPECT_EQ(seen(found), (std::vector<Seen>{{"πέντε ευρώ (5,00 €)", Confidence::HIGH, true},
                                            {"12,00 €", Confidence::HIGH, true}}));
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].bbox_parts.size(), 4u);  // its own token boxes
}

TEST(MoneyFindings, TextOutsideTheGlyphTokensIsReadWithoutGeometry) {
  // A native page whose written amount has a word without glyph boxes.
  Page page{u("πέντε ευρώ\n"), {}, 0, "native", {}};
  page.lines.push_back(Line{0, 10, {Token{0, 5, LineBox{0, 0, 25, 10}, {}}}, {}});
  const auto found = findings(page);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].text, "πέντε ευρώ");
  EXPECT_FALSE(found[0].bbox);
  EXPECT_EQ(found[0].visibility, Visibility::UNKNOWN);
  // All of it in tokens: no pass of its own.
  page.lines[0].tokens.push_back(Token{6, 10, LineBox{28, 0, 48, 10}, {}});
  const auto boxed = findings(page);
  ASSERT_EQ(boxed.size(), 1u);
  EXPECT_TRUE(boxed[0].bbox);
  // The same page read from OCR never runs the pass.
  page.provenance = "ocr";
  page.lines[0].tokens.pop_back();
  EXPECT_TRUE(findings(page).empty());
}

TEST(MoneyFindings, ReadingOrder) {
  MoneySheet sheet;
  sheet.line(0, {{300, "Ποσό: 3,00 €"}}).line(20, {{0, "Ποσό: 1,00 €"}, {300, "2,00 €"}});
  EXPECT_EQ(seen(findings(sheet.page())), (std::vector<Seen>{{"3,00 €", Confidence::HIGH, true},
                                                             {"1,00 €", Confidence::HIGH, true},
                                                             {"2,00 €", Confidence::HIGH, true}}));
}

TEST(MoneyOcrPage, WordsToLines) {
  const LineKey a{3, 1, 2};
  const LineKey b{3, 2, 1};
  OcrWord recovered = ocr_word("€", 160, 50, 10, 12, a);
  recovered.recovery = CellRecovery{{1, 2, 3, 4}, {0, 0, 9, 9}, {5, 5, 8, 8}, {"psm7"}, {90}};
  const std::vector<OcrWord> words = {ocr_word("Ποσό", 20, 50, 40, 12, a),
                                      ocr_word("Τέλος", 20, 90, 50, 12, b),
                                      ocr_word("1.250,00", 100, 50, 40, 12, a), recovered};
  const Page page = ocr_page(words, 6);
  EXPECT_EQ(page.text, u("Ποσό 1.250,00 €\nΤέλος\n"));
  EXPECT_EQ(page.number, 6);
  EXPECT_EQ(page.provenance, "ocr");
  ASSERT_EQ(page.lines.size(), 2u);
  const Line& first = page.lines[0];
  EXPECT_EQ(std::pair(first.start, first.end), (std::pair<std::ptrdiff_t, std::ptrdiff_t>{0, 15}));
  EXPECT_EQ(first.block, (std::vector<std::int64_t>{3, 1}));
  ASSERT_EQ(first.tokens.size(), 3u);
  EXPECT_EQ(first.tokens[0], (Token{0, 4, LineBox{20, 50, 60, 62}, std::nullopt}));
  EXPECT_EQ(first.tokens[1].start, 5);
  EXPECT_EQ(first.tokens[1].end, 13);
  EXPECT_EQ(first.tokens[2].recovery, recovered.recovery);
  EXPECT_FALSE(first.tokens[1].recovery);
  EXPECT_EQ(page.lines[1].start, 16);
  EXPECT_TRUE(page.visual_cells.empty());

  // Empty words: none at the head of a line gives a space, one in the middle
  // gives two.
  const Page empties = ocr_page({ocr_word("", 0, 0, 5, 5, a), ocr_word("x", 10, 0, 5, 5, a),
                                 ocr_word("", 20, 0, 5, 5, a), ocr_word("y", 30, 0, 5, 5, a)},
                                0);
  EXPECT_EQ(empties.text, U"x  y\n");
  EXPECT_EQ(empties.lines[0].tokens[0].start, empties.lines[0].tokens[0].end);

  // Visual cells come only with an OCR evidence.
  const OcrEvidence evidence(words, {VisualCellEvidence{}});
  EXPECT_EQ(ocr_page(evidence, 0).visual_cells.size(), 1u);
  EXPECT_TRUE(ocr_page(OcrEvidence{}, 0).text.empty());
  EXPECT_TRUE(ocr_findings(std::vector<OcrWord>{}, 0).empty());
}

TEST(MoneyOcrPage, FindingsBoundToPixelBoxes) {
  const LineKey a{1, 1, 1};
  const LineKey b{1, 1, 2};
  const std::vector<OcrWord> words = {
      ocr_word("Ποσό:", 20, 50, 50, 12, a),     ocr_word("1.250,00", 80, 50, 80, 12, a),
      ocr_word("€", 165, 50, 10, 12, a),        ocr_word("Ποσό:", 20, 90, 50, 12, b),
      ocr_word("τριακόσια", 80, 90, 90, 12, b), ocr_word("ευρώ", 175, 90, 40, 12, b)};
  const auto found = ocr_findings(words, 3);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].finding.text, "1.250,00 €");
  EXPECT_EQ(found[0].finding.page_number, 3);
  EXPECT_EQ(found[0].box, (quorvel::Box{80, 50, 175, 62}));
  EXPECT_TRUE(found[0].box_parts.empty());
  EXPECT_EQ(found[0].content_box_parts, (std::vector<quorvel::Box>{{80, 50, 175, 62}}));
  EXPECT_EQ(found[1].finding.text, "τριακόσια ευρώ");
  EXPECT_EQ(found[1].finding.bbox_parts.size(), 2u);
  EXPECT_EQ(found[1].box_parts.size(), 2u);
  EXPECT_EQ(found[1].content_box_parts, found[1].box_parts);
  EXPECT_FALSE(found[1].finding.ocr_only);
}

// A payee list as a scan of it reads (the words' boxes as OCR gave them at
// 200 DPI): surname, given name, an IBAN in groups whose last groups pass
// the midpoint between the short "IBAN" heading and "Ποσό", and the amount
// right-aligned under "Ποσό". An IBAN's last group a word space from the
// group before is the IBAN's, never the amount's first figures ("368" and
// "250,17" read as one spaced figure); an amount that reaches under its
// header stays the amount however close it stands.
TEST(MoneyOcrPage, AnIbanPastTheMidpointLeavesTheAmountItsCell) {
  struct Row {
    std::vector<std::pair<std::string, std::array<double, 2>>> words;  // text, (x0, x1)
  };
  const auto words_of = [](const std::vector<Row>& rows) {
    std::vector<OcrWord> words = {
        ocr_word("Επώνυμο", 122, 893, 124, 26, {1, 1, 1}), ocr_word("Όνομα", 423, 895, 90, 26, {1, 1, 1}),
        ocr_word("IBAN", 672, 899, 64, 19, {1, 1, 1}), ocr_word("Ποσό", 1422, 903, 72, 20, {1, 1, 1})};
    double top = 948;
    int line = 2;
    for (const Row& row : rows) {
      for (const auto& [text, x] : row.words) {
        words.push_back(ocr_word(text, x[0], top, x[1] - x[0], 20, {1, 1, line}));
      }
      top += 41;
      ++line;
    }
    return words;
  };
  const auto iban = [](std::vector<std::string> groups) {
    std::vector<std::pair<std::string, std::array<double, 2>>> out = {{"Κουκουλάκη", {122, 269}},
                                                                      {"Ευανθία", {424, 521}}};
    double x = 671;
    for (const std::string& g : groups) {
      const double w = g.size() == 3 ? 44 : 60;
      out.push_back({g, {x, x + w}});
      x += w + 11;
    }
    return out;
  };
  const auto with = [](auto row, std::string amount, double x0, double x1) {
    row.push_back({std::move(amount), {x0, x1}});
    return Row{row};
  };
  struct Case {
    const char* what;
    std::vector<Row> rows;
    std::vector<std::string> found;
  } cases[] = {
      {"as scanned",
       {with(iban({"6Β08", "0143", "8464", "2350", "5701", "3530", "062"}), "1.484,08", 1386, 1493),
        with(iban({"GR13", "0143", "7458", "5902", "3206", "1630", "368"}), "250,17", 1409, 1492),
        with(iban({"GR97", "0111", "8469", "9309", "7740", "6821", "514"}), "186,03", 1410, 1492),
        with(iban({"GR53", "0267", "0839", "9460", "1722", "4032", "848"}), "360,18", 1408, 1491)},
       {"1.484,08", "250,17", "186,03", "360,18"}},
      {"an amount a word space after the IBAN, under its header",
       {with(iban({"GR13", "0143", "7458", "5902", "3206", "1630", "368"}), "250,17", 1409, 1492),
        with(iban({"GR97", "0111", "8469", "9309", "7740", "6821", "514"}), "12.186,03", 1156, 1492)},
       {"250,17", "12.186,03"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> found;
    for (const OcrFinding& f : ocr_findings(words_of(c.rows), 0)) found.push_back(f.finding.text);
    EXPECT_EQ(found, c.found) << c.what;
  }
}

// The second page of a statement scanned 0.4 degree askew, its words as the
// page read gives them (boxes at 200 DPI): every word of a row lies lower the
// further right it stands, and the balance carried over under the heading,
// far right of its description with nothing between, drifts just below the
// band of its description's words, while the page read keeps it on their
// line. It is the row's, and the columns under the heading read on.
TEST(MoneyOcrPage, ABalanceCarriedOverOnAPageScannedAskew) {
  struct Cell {
    std::string text;
    double x0, top, x1, bottom;
  };
  const std::vector<std::vector<Cell>> rows = {
      {{"Hp/via", 126, 264, 212, 286}, {"Αιτιολογία", 256, 265, 396, 287},
       {"Χρέωση", 989, 269, 1084, 293}, {"Πίστωση", 1165, 271, 1277, 294},
       {"Υπόλοιπο", 1423, 273, 1540, 291}},
      {{"ΑΠΟ", 257, 312, 303, 329}, {"ΜΕΤΑΦΟΡΑ", 312, 313, 432, 330},
       {"2.418,87", 1444, 321, 1539, 340}},
      {{"14.10.25", 127, 348, 221, 365}, {"ΠΛΗΡΩΜΗ", 257, 349, 371, 366},
       {"ΚΑΡΤΑΣ", 380, 350, 461, 367}, {"27,49", 1025, 354, 1085, 373},
       {"2.391,38", 1443, 357, 1539, 377}},
      {{"15.10.25", 127, 384, 220, 401}, {"ΑΓΟΡΑ", 256, 385, 327, 401}, {"ΜΕ", 336, 385, 367, 402},
       {"ΚΑΡΤΑ", 377, 386, 444, 402}, {"E-SHOP", 453, 386, 532, 403},
       {"35,07", 1024, 390, 1084, 409}, {"2.356,31", 1443, 393, 1536, 412}},
      {{"16.10.25", 127, 419, 220, 436}, {"ΑΓΟΡΑ", 256, 420, 327, 437}, {"POS", 335, 421, 376, 438},
       {"ΜΑΣΟΥΤΗΣ", 385, 421, 504, 438}, {"ΠΑΤΡΑ.", 513, 422, 584, 439},
       {"110,30", 1012, 425, 1084, 444}, {"2.246,01", 1443, 428, 1536, 448}},
      {{"16.10.25", 127, 455, 220, 472}, {"ΜΕΤΑΦΟΡΑ", 256, 456, 378, 473},
       {"ΠΡΟΣ", 385, 457, 444, 473}, {"ΣΠΥΡΙΔΟΥΛΑ", 452, 457, 589, 474},
       {"ΜΑΚΡΗ", 596, 458, 674, 475}, {"259,82", 1010, 461, 1083, 480},
       {"1.986,19", 1444, 464, 1538, 483}},
      {{"19.10.25", 126, 597, 219, 614}, {"ΕΠΙΣΤΡΟΦΗ", 256, 598, 383, 616},
       {"ΑΓΟΡΑΣ", 391, 599, 475, 616}, {"27,14", 1215, 605, 1275, 624},
       {"1.708,53", 1444, 606, 1537, 626}}};
  std::vector<std::string> all = {"2.418,87", "27,49",  "2.391,38", "35,07",  "2.356,31", "110,30",
                                  "2.246,01", "259,82", "1.986,19", "27,14",  "1.708,53"};
  std::sort(all.begin(), all.end());
  std::vector<OcrWord> words;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (const Cell& c : rows[r]) {
      words.push_back(ocr_word(c.text, c.x0, c.top, c.x1 - c.x0, c.bottom - c.top,
                               {1, 1, static_cast<int>(r + 1)}));
    }
  }
  std::vector<std::string> found;
  for (const OcrFinding& f : ocr_findings(words, 1)) found.push_back(f.finding.text);
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, all);
}

// The second page of a scanned statement opens without its heading row: a
// credit cell read as bare figures whose word's box reaches over the "€"
// the engine left unread, its right edge lined up with the sign of the cell
// above, is the amount; bare figures that stop short of that edge, or a page
// without such a sign, give none.
TEST(MoneyOcrPage, FiguresWhoseBoxTookTheColumnsEuroSign) {
  struct Case {
    double credit_x1;  // the right edge of the bare credit's box
    bool sign_above;   // the credit above reads its "€" as the sign
    bool found;
  } cases[] = {{1280, true, true}, {1277, true, true}, {1256, true, false}, {1280, false, false}};
  for (const Case& c : cases) {
    std::vector<OcrWord> words = {
        ocr_word("20/10/2025", 175, 226, 156, 24, {2, 1, 1}),
        ocr_word("ΜΙΣΘΟΔΟΣΙΑ", 371, 228, 174, 22, {2, 1, 1}),
        ocr_word("1.507,87", 1135, 233, 118, 24, {2, 1, 1}),
        ocr_word(c.sign_above ? "€|" : "|", 1264, 234, 16, 21, {2, 1, 1}),
        ocr_word("7.211,69", 1329, 234, 119, 24, {2, 1, 1}),
        ocr_word("€", 1459, 235, 16, 23, {2, 1, 1}),
        ocr_word("21/10/2025", 175, 262, 155, 24, {2, 1, 2}),
        ocr_word("ΕΜΒΑΣΜΑ", 370, 263, 136, 22, {2, 1, 2}),
        ocr_word("397,61", 1160, 269, c.credit_x1 - 1160, 24, {2, 1, 2}),
        ocr_word("7.609,30", 1329, 270, 119, 24, {2, 1, 2}),
        ocr_word("€", 1459, 270, 15.5, 24, {2, 1, 2}),
        ocr_word("22/10/2025", 175, 296, 155, 24, {2, 1, 3}),
        ocr_word("ΜΕΤΑΦΟΡΑ", 370, 298, 152, 22, {2, 1, 3}),
        ocr_word("147,25", 990, 303, 91, 23, {2, 1, 3}),
        ocr_word("€", 1093, 303, 15, 21, {2, 1, 3}),
        ocr_word("7.462,05", 1329, 305, 118, 24, {2, 1, 3}),
        ocr_word("€", 1459, 305, 15, 22, {2, 1, 3})};
    std::vector<std::string> found;
    for (const OcrFinding& f : ocr_findings(words, 2)) found.push_back(f.finding.text);
    const bool credit = std::find(found.begin(), found.end(), "397,61") != found.end();
    EXPECT_EQ(credit, c.found) << c.credit_x1 << " " << c.sign_above;
    // The cells that carry their sign are amounts whatever the credit's box.
    EXPECT_NE(std::find(found.begin(), found.end(), "7.609,30 €"), found.end()) << testing::PrintToString(found);
    EXPECT_NE(std::find(found.begin(), found.end(), "147,25 €"), found.end());
  }
}

// A receipt's items as a scan read them: each item's amount bare at the
// right of its line, the total under them with its "€". A returned item's
// amount with its sign glued before it ("-12,00", "+12,00", "−12,00")
// lined up with the column is the column's amount like the others; set
// short of the column's right edge it is none.
TEST(MoneyOcrPage, ASignedAmountInAReceiptsColumn) {
  struct Case {
    const char* returned;
    double x1;  // the right edge of the returned item's amount
    bool found;
  } cases[] = {{"-12,00", 1180, true},
               {"+12,00", 1180, true},
               {"−12,00", 1180, true},
               {"12,00", 1180, true},
               {"-12,00", 1120, false}};
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {
        ocr_word("1", 120, 300, 12, 24, {1, 1, 1}),
        ocr_word("x", 145, 306, 12, 18, {1, 1, 1}),
        ocr_word("39,90", 170, 300, 70, 24, {1, 1, 1}),
        ocr_word("39,90", 1110, 300, 70, 24, {1, 1, 1}),
        ocr_word("2", 120, 360, 12, 24, {1, 1, 2}),
        ocr_word("x", 145, 366, 12, 18, {1, 1, 2}),
        ocr_word("8,50", 170, 360, 56, 24, {1, 1, 2}),
        ocr_word("17,00", 1110, 360, 70, 24, {1, 1, 2}),
        ocr_word("1", 120, 420, 12, 24, {1, 1, 3}),
        ocr_word("x", 145, 426, 12, 18, {1, 1, 3}),
        ocr_word("12,00", 170, 420, 70, 24, {1, 1, 3}),
        ocr_word(c.returned, c.x1 - 80, 420, 80, 24, {1, 1, 3}),
        ocr_word("ΣΥΝΟΛΟ", 120, 480, 110, 24, {1, 1, 4}),
        ocr_word("44,90", 1090, 480, 70, 24, {1, 1, 4}),
        ocr_word("€", 1165, 480, 15, 24, {1, 1, 4})};
    bool returned = false, first = false;
    for (const OcrFinding& f : ocr_findings(words, 1)) {
      ASSERT_TRUE(f.finding.bbox);
      const BBox& b = *f.finding.bbox;
      if (b.y0 >= 410 && b.y1 <= 450 && b.x0 >= 1000) returned = true;
      if (b.y0 >= 290 && b.y1 <= 330 && b.x0 >= 1000) first = true;
      // The unit prices beside "x" are no amount of the column.
      EXPECT_GE(b.x0, 1000) << c.returned << " " << c.x1;
    }
    EXPECT_EQ(returned, c.found) << c.returned << " " << c.x1;
    EXPECT_TRUE(first) << c.returned;
  }
}

// A tenant's subtotal on a shaded row of a rent list, as a scan read it:
// the "€" before the figures read as an epsilon glued to them, the
// thousands' dot and the decimal comma lost ("Ε121464" for "€ 1.214,64").
// Where the word's right edge lines up with those of the column's amounts
// above and below it, it is their column's amount; set elsewhere on the
// row, with one amount lined up, or with too few figures for cents after
// a whole euro, it is none.
TEST(MoneyOcrPage, ASubtotalReadWithoutItsSeparatorsClosesItsColumn) {
  struct Case {
    const char* subtotal;
    double left;     // the subtotal's left edge: 1394 lines it up
    bool all_rows;   // the column's three rows above it, else one
    bool found;
  } cases[] = {{"Ε121464", 1394, true, true},  {"_Ε121464]", 1394, true, true},
               {"ε121464", 1394, false, true}, {"Ε121464", 1380, true, false},
               {"Ε12146", 1394, true, true},   {"Ε146", 1394, true, false}};
  for (const Case& c : cases) {
    const double width = 1476 - 1394 - (1394 - c.left);
    std::vector<OcrWord> words;
    const double tops[] = {797, 822, 847};
    for (int r = c.all_rows ? 0 : 2; r < 3; ++r) {
      words.push_back(ocr_word("€", 1409, tops[r], 10, 13, {2, 1, 3 + r}));
      words.push_back(ocr_word("404,88]", 1424, tops[r], 53, 16, {2, 1, 3 + r}));
    }
    words.push_back(ocr_word("Σύνολο", 969, 868, 56, 14, {2, 1, 6}));
    words.push_back(ocr_word("μισθωτή,", 1029, 869, 65, 17, {2, 1, 6}));
    words.push_back(ocr_word(c.subtotal, c.left, 872, width, 16, {2, 1, 6}));
    words.push_back(ocr_word("€", 1409, 897, 9, 13, {2, 1, 7}));
    words.push_back(ocr_word("366,32]", 1424, 897, 52, 15, {2, 1, 7}));
    std::vector<std::string> found;
    for (const OcrFinding& f : ocr_findings(words, 0)) found.push_back(f.finding.text);
    std::string subtotal = c.subtotal;
    for (const std::string mark : {"_", "]"}) {
      if (const auto at = subtotal.find(mark); at != std::string::npos) subtotal.erase(at, 1);
    }
    const bool listed = std::find(found.begin(), found.end(), subtotal) != found.end();
    EXPECT_EQ(listed, c.found) << c.subtotal << " " << c.left << " " << testing::PrintToString(found);
    EXPECT_NE(std::find(found.begin(), found.end(), "€ 366,32"), found.end());
  }
}

// A grand total on a shaded row, its "€" read with the row's rule as an
// underscore glued before it ("_€" "3.960,00}"): the underscore is no word
// of which the sign is a part, and the amount is as sure as the row's
// others. A letter glued there is such a word.
TEST(MoneyOcrPage, AnAmountWhoseSignOcrReadWithTheShadedRowsRule) {
  struct Case {
    const char* sign;
    bool sure;
  } cases[] = {{"_€", true}, {"__€", true}, {"€", true}, {"Α_€", false}};
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {
        ocr_word("ΓΕΝΙΚΟ", 930, 1093, 77, 14, {2, 1, 16}),
        ocr_word("ΣΥΝΟΛΟ", 1012, 1093, 82, 15, {2, 1, 16}),
        ocr_word(c.sign, 1145 - 5 * static_cast<double>(std::string(c.sign).size()), 1094,
                 5 * static_cast<double>(std::string(c.sign).size()), 14, {2, 1, 16}),
        ocr_word("3.960,00}", 1150, 1094, 71, 17, {2, 1, 16}),
        ocr_word("€", 1277, 1095, 11, 14, {2, 1, 16}),
        ocr_word("142,56)", 1294, 1095, 54, 17, {2, 1, 16})};
    bool sure = false;
    for (const OcrFinding& f : ocr_findings(words, 0)) {
      if (f.finding.text.find("3.960,00") != std::string::npos) {
        sure = f.finding.confidence() == Confidence::HIGH;
      }
    }
    EXPECT_EQ(sure, c.sure) << c.sign;
  }
}

// A scanned bill's charges in the right box of its layout, as the engine
// read them: each row on one line with the words of the direct debit's box
// left of it, the header row too ("Πάγια εντολή", the charges' heading read
// "ernie", the lone "€" over the amounts), so that no table is found. Bare
// figures with cents whose right edge lines up with that "€" are amounts of
// its column; under a "€" set elsewhere, or none, they are not.
TEST(MoneyOcrPage, ABillsBareChargesUnderTheirColumnsEuroSign) {
  struct Case {
    double sign_x0;  // the left edge of the "€" over the amounts; 0: none
    bool found;
  } cases[] = {{1408, true}, {1380, false}, {0, false}};
  for (const Case& c : cases) {
    std::vector<OcrWord> words = {
        ocr_word("Πάγια", 164, 642, 93, 25, {1, 1, 12}),
        ocr_word("εντολή", 268, 643, 103, 26, {1, 1, 12}),
        ocr_word("ernie", 867, 643, 96, 49, {1, 1, 12}),
        ocr_word(c.sign_x0 > 0 ? "€" : "", c.sign_x0, 669, 15, 18, {1, 1, 12}),
        ocr_word("Λογαριασμός", 163, 686, 147, 22, {1, 1, 13}),
        ocr_word("χρέωσης", 319, 687, 94, 22, {1, 1, 13}),
        ocr_word("z", 954, 710, 4, 5, {1, 1, 13}),
        ocr_word("GR64", 163, 713, 68, 19, {1, 1, 14}),
        ocr_word("0175", 241, 713, 60, 20, {1, 1, 14}),
        ocr_word("5860", 313, 714, 59, 19, {1, 1, 14}),
        ocr_word("6580", 383, 714, 60, 20, {1, 1, 14}),
        ocr_word("1036", 455, 715, 59, 19, {1, 1, 14}),
        ocr_word("9261", 524, 715, 59, 20, {1, 1, 14}),
        ocr_word("991", 595, 716, 43, 19, {1, 1, 14}),
        ocr_word("Κατανάλωση", 868, 711, 162, 25, {1, 1, 14}),
        ocr_word("21", 1041, 712, 26, 19, {1, 1, 14}),
        ocr_word("πιό", 1079, 713, 32, 18, {1, 1, 14}),
        ocr_word("29,40", 1354, 714, 68, 22, {1, 1, 14}),
        ocr_word("Ηλεκτρονική", 164, 752, 142, 22, {1, 1, 15}),
        ocr_word("ειδοποίηση", 316, 753, 121, 22, {1, 1, 15}),
        ocr_word("Πάγιο", 867, 757, 76, 26, {1, 1, 15}),
        ocr_word("ύδρευσης", 953, 758, 115, 26, {1, 1, 15}),
        ocr_word("8,60", 1369, 762, 53, 22, {1, 1, 15}),
        ocr_word("efthymia.liapi@gmail.com", 163, 774, 325, 34, {1, 1, 16}),
        ocr_word("‘", 935, 805, 5, 5, {1, 1, 16}),
        ocr_word("Αποχέτευση", 862, 802, 153, 34, {1, 1, 17}),
        ocr_word("16,17", 1354, 809, 67, 22, {1, 1, 17}),
        ocr_word("ΦΠΑ", 867, 854, 58, 19, {1, 1, 18}),
        ocr_word("13%", 936, 854, 51, 19, {1, 1, 18}),
        ocr_word("6,73", 1368, 857, 53, 22, {1, 1, 18}),
        ocr_word("Προηγούμενο", 867, 900, 167, 25, {1, 1, 19}),
        ocr_word("υπόλοιπο", 1043, 901, 116, 21, {1, 1, 19}),
        ocr_word("3,47", 1368, 904, 52, 22, {1, 1, 19}),
        ocr_word("Σύνολο", 866, 949, 100, 21, {1, 1, 20}),
        ocr_word("64,37", 1345, 954, 75, 23, {1, 1, 20})};
    // No sign over the amounts: the header row without it.
    std::erase_if(words, [](const OcrWord& w) { return w.text.empty(); });
    // Each finding's text, and whether it is sure.
    std::vector<std::pair<std::string, bool>> found;
    for (const OcrFinding& f : ocr_findings(words, 1)) {
      found.emplace_back(f.finding.text, f.finding.confidence() == Confidence::HIGH);
    }
    // The previous balance and the total are amounts of their labels, sure
    // only as figures of the column.
    const std::vector<std::pair<std::string, bool>> column = {
        {"29,40", true}, {"8,60", true}, {"16,17", true}, {"6,73", true}, {"3,47", true}, {"64,37", true}};
    const std::vector<std::pair<std::string, bool>> labelled = {{"3,47", false}, {"64,37", false}};
    EXPECT_EQ(found, c.found ? column : labelled) << c.sign_x0;
  }
}

// The slope of a scan's lines is measured only where the page's wide lines
// agree on it.
TEST(MoneyOcrPage, TheSlopeOfAScansLines) {
  // Lines 40 apart, a word centred at x 140 and one at x 1330, the second
  // `drift` lower; `narrow` lines have their second word at x 300.
  const auto page_of = [](const std::vector<double>& drifts, bool narrow = false) {
    std::vector<OcrWord> words;
    for (std::size_t i = 0; i < drifts.size(); ++i) {
      const double top = 100 + 40 * static_cast<double>(i);
      const LineKey key{1, 1, static_cast<int>(i + 1)};
      words.push_back(ocr_word("ΑΓΟΡΑ", 100, top, 80, 17, key));
      words.push_back(ocr_word("12,50", narrow ? 300 : 1300, top + drifts[i], 60, 17, key));
    }
    return ocr_page(words, 0);
  };
  const double s = 10.0 / 1190;
  EXPECT_NEAR(ocr_line_slope(page_of({10, 10, 10, 10})), s, 1e-9);
  EXPECT_NEAR(ocr_line_slope(page_of({-10, -10, -9, -10})), -s, 1e-9);
  EXPECT_NEAR(ocr_line_slope(page_of({10, 10, 10, 40})), s, 1e-9) << "one line out of three";
  EXPECT_EQ(ocr_line_slope(page_of({0, 0, 0})), 0);
  EXPECT_EQ(ocr_line_slope(page_of({10, 10})), 0) << "too few lines";
  EXPECT_EQ(ocr_line_slope(page_of({10, 10, 10}, true)), 0) << "no wide line";
  EXPECT_EQ(ocr_line_slope(page_of({0, 10, 30, 50})), 0) << "lines that disagree";
  EXPECT_EQ(ocr_line_slope(page_of({60, 60, 60})), 0) << "steeper than a scan's turn";
  Page text = page_of({10, 10, 10});
  text.provenance = "native";
  EXPECT_EQ(ocr_line_slope(text), 0);
}

// A card statement's credit row as the scan reads it, its currency and
// credit mark one word: once cut, the figures before "EUR" are an amount, as
// on the rows of debits around it.
TEST(MoneyOcrPage, TheCreditRowOfACardStatementCutFromItsMark) {
  const auto row = [](const char* figures, double top, int line, const char* tail) {
    return std::vector<OcrWord>{ocr_word("07-10-2025", 121, top, 132, 19, {1, 1, line}),
                                ocr_word("ΠΛΗΡΩΜΗ", 314, top + 1, 134, 19, {1, 1, line}),
                                ocr_word(figures, 1365, top + 8, 65, 21, {1, 1, line}),
                                ocr_word(tail, 1440, top + 9, 96, 19, {1, 1, line})};
  };
  std::vector<OcrWord> words = row("199,07", 940, 1, "EUR");
  const std::vector<OcrWord> credit = row("89,86", 978, 2, "EURCR");
  words.insert(words.end(), credit.begin(), credit.end());
  std::vector<std::string> found;
  for (const OcrFinding& f : ocr_findings(split_glued_credit_marks(words), 0)) {
    found.push_back(f.finding.text);
  }
  EXPECT_EQ(found, (std::vector<std::string>{"199,07 EUR", "89,86 EUR"}));
}

// ---------------------------------------------------------------- native pages

// A Greek invoice on a page whose box starts at (100, 100).
std::filesystem::path invoice(const std::filesystem::path& path, int rotate) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {100, 100, 695, 942};
  page.rotate = rotate;
  const auto at = [&](double x, double y, const std::string& s) {
    return doc.text(100 + x, 942 - y, 11, s);
  };
  page.content = at(50, 80, "Καθαρό ποσό: 1.234,56 €") + at(50, 110, "€ 296,29") +
                 at(50, 140, "Σύνολο: 1.530,85 ευρώ") + at(50, 170, "1.530,85 ΕΥΡΩ") +
                 at(50, 220, "Περιγραφή") + at(300, 220, "Ποσό") + at(50, 240, "Υλικά") +
                 at(300, 240, "450,00") + at(50, 260, "Εργασία") + at(300, 260, "1.080,85") +
                 at(50, 310, "(150,00) €") + at(50, 340, "-150,00 €") +
                 at(50, 370, "Ολογράφως: χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά");
  doc.add_page(page);
  doc.save(path);
  return path;
}

const std::vector<Seen> kInvoice = {
    {"1.234,56 €", Confidence::HIGH, true},
    {"€ 296,29", Confidence::HIGH, true},
    {"1.530,85 ευρώ", Confidence::HIGH, true},
    {"1.530,85 ΕΥΡΩ", Confidence::HIGH, true},
    {"450,00", Confidence::HIGH, true},
    {"1.080,85", Confidence::HIGH, true},
    {"(150,00) €", Confidence::HIGH, true},
    {"χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά", Confidence::HIGH, true},
};

// Every glyph of the finding's text on the text layer lies in its box.
void expect_boxed_over_glyphs(const pdf::TextPage& layer, const Finding& f) {
  ASSERT_TRUE(f.bbox) << f.text;
  const auto hits = layer.find_all(u(f.text));
  ASSERT_FALSE(hits.empty()) << f.text;
  for (int i = hits[0].start; i < hits[0].start + hits[0].count; ++i) {
    const pdf::TextChar& c = layer.at(i);
    if (c.generated || text::is_space(c.unicode)) continue;
    EXPECT_LE(f.bbox->x0, c.box.x0 + 1e-6) << f.text;
    EXPECT_LE(f.bbox->y0, c.box.y0 + 1e-6) << f.text;
    EXPECT_GE(f.bbox->x1, c.box.x1 - 1e-6) << f.text;
    EXPECT_GE(f.bbox->y1, c.box.y1 - 1e-6) << f.text;
  }
}

TEST(MoneyNativeFindings, GreekInvoiceOnAnOffsetPage) {
  fixtures::TempDir dir;
  for (int rotate : {0, 90}) {
    const auto path = invoice(dir / ("invoice" + std::to_string(rotate) + ".pdf"), rotate);
    const pdf::Document doc = pdf::Document::open(path);
    const pdf::Page page = doc.load_page(0);
    const pdf::TextPage layer = page.text_page();
    const auto found = native_findings(page, 0);
    EXPECT_EQ(seen(found), kInvoice) << rotate;
    for (const Finding& f : found) {
      expect_boxed_over_glyphs(layer, f);
      EXPECT_EQ(f.page_number, 0);
    }
  }
}

TEST(MoneyNativePage, GlyphsTokensAndLines) {
  fixtures::TempDir dir;
  fixtures::FixtureDoc doc;
  fixtures::PageSpec layout;
  layout.content = doc.text(72, 700, 12, "Ποσό: 1\u00a0000,00 €") + doc.text(72, 680, 12, "Τέλος");
  doc.add_page(layout);
  doc.save(dir / "page.pdf");
  const pdf::Document pdf = pdf::Document::open(dir / "page.pdf");
  const pdf::TextPage layer = pdf.load_page(0).text_page();
  const Page page = native_page(layer, 5);
  EXPECT_EQ(page.number, 5);
  EXPECT_EQ(page.provenance, "native");
  EXPECT_TRUE(page.visual_cells.empty());
  ASSERT_EQ(page.lines.size(), 2u);
  std::vector<std::string> tokens;
  for (const Token& t : page.lines[0].tokens) {
    tokens.push_back(text::to_utf8(span_text(page, t.start, t.end)));
    ASSERT_TRUE(t.box);
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"Ποσό:", "1", "000,00", "€"}));
  // The token's box is the envelope of its glyphs' device boxes.
  const Token& one = page.lines[0].tokens[1];
  const auto ones = layer.find_all(U"1");
  ASSERT_FALSE(ones.empty());
  const BBox glyph = layer.at(ones[0].start).box;
  EXPECT_EQ(*one.box, (LineBox{glyph.x0, glyph.y0, glyph.x1, glyph.y1}));
  EXPECT_EQ(text::to_utf8(line_text(page, page.lines[1])), "Τέλος");
}

}  // namespace
}  // namespace quorvel::money
