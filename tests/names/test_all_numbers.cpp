/*
 * Checks how numbers on a page become findings, from options down to final boxes. One call widens
 * the detection switches and another cuts text into number spans. Native glyph rows and OCR words
 * then turn such spans into boxed findings, reconciling drops a number that a typed finding
 * already owns, and the raster bounds clip or drop boxes at the page edge. Native findings are
 * measured in PDF points, OCR findings in pixels, and each form has its own reconcile and bounds
 * call. Most tests walk a table of cases in which neighbouring rows sit on either side of one
 * limit. Small builders make the findings, words and glyph runs.
 */
#include "names/all_numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "location/occurrences.h"
#include "pdf/pdf_engine.h"
#include "records/detector_keys.h"
#include "support/occurrence_fixtures.h"
#include "support/ocr_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using all_numbers::Span;

// ---------------------------------------------------------------- widening

TEST(AllNumbersOptions, OffComesBackUnchanged) {
  // The all_numbers switch stays at its default here. The whole struct is compared, so a single
  // switch turned on by enabled_options would fail the test.
  DetectionOptions options;
  options.dates = false;
  options.amka = false;
  EXPECT_EQ(all_numbers::enabled_options(options), options);
}

TEST(AllNumbersOptions, OnWidensNumericSwitchesOnly) {
  DetectionOptions options;
  options.all_numbers = true;
  options.names = false;
  options.emails = true;
  options.company_name = true;
  const DetectionOptions widened = all_numbers::enabled_options(options);
  // NUMERIC_FLAGS holds pointers to members, so widened.*flag reads each listed switch without
  // naming it, and a switch added to the list is covered here with no further edit.
  for (bool DetectionOptions::*flag : all_numbers::NUMERIC_FLAGS) EXPECT_TRUE(widened.*flag);
  // MONEY_AMOUNT counts as a numeric type, yet its switch is not among those that widening turns
  // on. A caller who wants amounts has to set it, as the widened() helper further down does.
  EXPECT_FALSE(widened.money_amount);
  EXPECT_FALSE(widened.names);
  EXPECT_TRUE(widened.emails);
  EXPECT_FALSE(widened.address);
  EXPECT_FALSE(widened.en_names);
  EXPECT_TRUE(widened.company_name);
  EXPECT_FALSE(widened.stamp);
  EXPECT_TRUE(widened.all_numbers);
  EXPECT_FALSE(options.dates);  // the argument is untouched
}

// tax_office() is computed from other switches rather than stored. With every field on except
// dates and iban it is false, and widening makes it true although nobody asked for it, so code
// that reads it after widening can see a different answer than before.
TEST(AllNumbersOptions, WideningCanTurnTheDerivedTaxOfficeSwitchOn) {
  DetectionOptions options;
  // Setting each field first leaves dates and iban as the only ones off, so the later false can
  // come from nothing else.
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) options.*field = true;
  options.dates = false;
  options.iban = false;
  ASSERT_FALSE(options.tax_office());
  const DetectionOptions widened = all_numbers::enabled_options(options);
  EXPECT_TRUE(widened.tax_office());
  EXPECT_FALSE(options.tax_office());
}

TEST(AllNumbersTables, NumericTypesAndFlags) {
  EXPECT_TRUE(all_numbers::is_numeric_type(FindingType::MONEY_AMOUNT));
  EXPECT_TRUE(all_numbers::is_numeric_type(FindingType::LABELED_IDENTIFIER));
  // TAX_OFFICE is in this list even though widening can switch it on: the switches that get
  // widened and the types that count as numeric are two separate tables.
  for (FindingType t :
       {FindingType::ALL_NUMBERS, FindingType::EMAIL, FindingType::NAME, FindingType::ADDRESS,
        FindingType::COMPANY_NAME, FindingType::STAMP, FindingType::TAX_OFFICE}) {
    EXPECT_FALSE(all_numbers::is_numeric_type(t)) << to_string(t);
  }
  // Pins both ends of the list, so adding a flag before afm or after labeled_identifier breaks the
  // test.
  EXPECT_EQ(all_numbers::NUMERIC_FLAGS.front(), &DetectionOptions::afm);
  EXPECT_EQ(all_numbers::NUMERIC_FLAGS.back(), &DetectionOptions::labeled_identifier);
}

// ---------------------------------------------------------------- spans

struct SpansCase {
  // Offsets count code points, not UTF-8 bytes, and the end is exclusive. In "ΑΦΜ: 094" the digits
  // stand at 5, 6 and 7, which gives {5, 8}.
  std::u32string text;
  std::vector<Span> expected;
};

// A word is taken whole when it has a digit and at least two letters and is otherwise built from
// letters, digits and single inner separators: A1B2 gives {0, 4}, while A1, with one letter, gives
// only its digit {1, 2}. Any other character in the word breaks this, so the comma in "AB12CD,"
// and the brackets in "(AB123)" leave just the digits.
TEST(AllNumbersSpans, TableOfWords) {
  // Where the word is not taken whole, a separator joins digits only if it stands alone between
  // them: 12--34 splits and 12- loses its dash. A percent or per mille sign directly behind the
  // digits belongs to the span and closes it, so 12%5 gives {0, 3} and {3, 4}. Currency signs and
  // a leading minus stay outside.
  const std::vector<SpansCase> cases = {
      {U"", {}},
      {U" \t\u00A0 ", {}},
      {U"ΑΦΜ: 094", {{5, 8}}},
      {U"AB123", {{0, 5}}},
      {U"A1", {{1, 2}}},
      {U"A1B2", {{0, 4}}},
      {U"ΑΤ-12", {{0, 5}}},
      {U"No.123", {{0, 6}}},
      {U"AB.12/3-4", {{0, 9}}},
      {U"AB12CD,", {{2, 4}}},
      {U"(AB123)", {{3, 6}}},
      {U"12,5%", {{0, 5}}},
      {U"1,5\u2030", {{0, 4}}},
      {U"12 %", {{0, 2}}},
      {U"12%5", {{0, 3}, {3, 4}}},
      {U"1.234,56€", {{0, 8}}},
      {U"€1.234,56", {{1, 9}}},
      {U"-5", {{1, 2}}},
      {U"12-", {{0, 2}}},
      {U"12--34", {{0, 2}, {4, 6}}},
      {U"1//2", {{0, 1}, {3, 4}}},
      {U"12.5.2023.", {{0, 9}}},
      {U"12:30", {{0, 5}}},
      {U"12\u201034", {{0, 5}}},
      {U"12\u201134", {{0, 5}}},
      {U"12\u201234", {{0, 5}}},
      {U"12\u201334", {{0, 5}}},
      {U"12\u201434", {{0, 5}}},
      {U"12\u201534", {{0, 2}, {3, 5}}},
      {U"12\u221234", {{0, 2}, {3, 5}}},
      {U"AB\u201312", {{3, 5}}},
      {U"1_000", {{0, 1}, {2, 5}}},
      {U"1\u00A0234", {{0, 1}, {2, 5}}},
      {U"1\u202F234", {{0, 1}, {2, 5}}},
      {U"AB12\u200BCD34", {{2, 4}, {7, 9}}},
      {U"AB12\uFEFFCD34", {{2, 4}, {7, 9}}},
      {U"\u0386Β12", {{0, 4}}},
      {U"Α\u0301Β12", {{3, 5}}},
      {U"x\u00B2", {}},
      {U"12\u00B2", {{0, 2}}},
      {U"\u0661\u0662\u0663", {{0, 3}}},
      {U"\uFF11\uFF12ab", {{0, 4}}},
      {U"AB12 CD34 5", {{0, 4}, {5, 9}, {10, 11}}},
      {U"ΑΒΓ ... --", {}},
  };
  // The zero-width rows show that such a character does not end a word. If it did, AB12 and CD34
  // would each be taken whole, as they are around a plain space; instead only {2, 4} and {7, 9}
  // come back. A combining accent spoils a word in the same way, while the precomposed letter does
  // not.
  for (const SpansCase& c : cases) {
    EXPECT_EQ(all_numbers::spans(c.text), c.expected) << text::to_utf8(c.text);
  }
}

// ---------------------------------------------------------------- boxes

TEST(AllNumbersBoxes, ValidityAndContainment) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_TRUE(all_numbers::valid({0, 0, 1, 1}));
  // One box for each way to fail: negative x, negative y, no width, no height, edges in reverse
  // order, not a number, and infinite. Zero as a left or top edge is fine, as the box before the
  // loop shows.
  for (const BBox& b : {BBox{-1, 0, 5, 5}, BBox{0, -0.5, 5, 5}, BBox{2, 0, 2, 5}, BBox{0, 3, 5, 3},
                        BBox{5, 0, 4, 5}, BBox{nan, 0, 5, 5}, BBox{0, 0, inf, 5}}) {
    EXPECT_FALSE(all_numbers::valid(b)) << b;
  }
  const BBox outer{10, 10, 20, 20};
  // Containment includes the edges and has no tolerance: an equal box is inside, and 9.999 against
  // 10 is already outside. Boxes of the same glyphs therefore have to be computed identically to
  // match.
  EXPECT_TRUE(all_numbers::contains(outer, outer));
  EXPECT_TRUE(all_numbers::contains(outer, {12, 10, 20, 15}));
  EXPECT_FALSE(all_numbers::contains(outer, {9.999, 10, 20, 15}));
  EXPECT_FALSE(all_numbers::contains(outer, {10, 10, 20.001, 15}));
}

// bbox_parts replaces bbox rather than adding to it. Once both are set, {1, 2, 3, 4} no longer
// appears in the result, and the parts keep their given order.
TEST(AllNumbersBoxes, PartsPreferBboxParts) {
  Finding f(FindingType::DATE, "x", 1, "regex");
  EXPECT_TRUE(all_numbers::parts(f).empty());
  f.bbox = BBox{1, 2, 3, 4};
  EXPECT_EQ(all_numbers::parts(f), (std::vector<BBox>{{1, 2, 3, 4}}));
  f.bbox_parts = {{5, 6, 7, 8}, {1, 1, 2, 2}};
  EXPECT_EQ(all_numbers::parts(f), f.bbox_parts);
}

// ---------------------------------------------------------------- reconcile

Finding typed(FindingType type, std::vector<BBox> boxes, int page = 1) {
  Finding f(type, "typed", page, "regex");
  // A single box goes into bbox and several go into bbox_parts with bbox unset, so the cases reach
  // both branches of parts().
  if (boxes.size() == 1) {
    f.bbox = boxes.front();
  } else {
    f.bbox_parts = std::move(boxes);
  }
  return f;
}

// Builds a finding with the type, source and marker of the all-numbers pass. An empty list leaves
// it with no box at all, which the "no box" case below needs.
Finding numbers(std::vector<BBox> boxes, int page = 1, std::string text = "12") {
  Finding f(FindingType::ALL_NUMBERS, std::move(text), page, std::string(all_numbers::SOURCE));
  f.all_numbers_covered = true;
  if (boxes.size() == 1) {
    f.bbox = boxes.front();
  } else {
    f.bbox_parts = std::move(boxes);
  }
  return f;
}

// Gives the expected form of an owner: the same finding with only the marker set, which records
// that a number was dropped in its favour.
Finding marked(Finding f) {
  f.all_numbers_covered = true;
  return f;
}

struct ReconcileCase {
  const char* name;
  std::vector<Finding> input;
  std::vector<Finding> expected;
};

// The rules the cases pin: a numeric type such as DATE owns a number whose parts all lie inside
// it, edges included. A NAME owns one with equal parts, while a number merely inside an ADDRESS
// stays. The owner must be on the same page, of the same source version and not NON_RENDERING.
// Each owner is marked, the number is dropped, and the rest keep their order.
std::vector<ReconcileCase> reconcile_cases() {
  const BBox box{100, 40, 140, 52};
  const BBox inner{110, 42, 120, 50};
  const Finding name = typed(FindingType::NAME, {box});
  const Finding address = typed(FindingType::ADDRESS, {box});
  const Finding date = typed(FindingType::DATE, {box});
  const Finding amount = typed(FindingType::MONEY_AMOUNT, {box});
  // Only visibility differs from date here, and only source_version in the next copy, so each case
  // tests one condition of ownership.
  Finding hidden = date;
  hidden.visibility = Visibility::NON_RENDERING;
  Finding versioned = date;
  versioned.source_version = "ocr";
  Finding hidden_number = numbers({inner});
  hidden_number.visibility = Visibility::NON_RENDERING;
  Finding versioned_number = numbers({inner});
  versioned_number.source_version = "ocr";
  // The second part lies on rows 62 to 70, below the box that ends at 52. One typed box can
  // therefore hold only the first part. Two owners holding one part each do not count; a single
  // owner with a second part on rows 60 to 72 does.
  const Finding two_rows = numbers({inner, {110, 62, 120, 70}});
  const Finding negative = typed(FindingType::DATE, {{-1, 40, 140, 52}});
  // This box begins at row 64, the band boundary, and the number beside it ends there. Touching at
  // 64 is not containment, so both stay. The number on rows 64 to 64.5 does lie inside and is
  // owned.
  const Finding band_typed = typed(FindingType::DATE, {{100, 64, 140, 80}});
  const Finding band_touch = numbers({{110, 60, 120, 64}});
  // Repeats are judged by page, version and boxes, not by text: of "12" and "34" on the same box
  // the first is kept. Findings without a box count as repeats of each other, though nothing can
  // own them.
  return {
      {"empty", {}, {}},
      {"no all-numbers findings", {name, date}, {name, date}},
      {"equal parts of a NAME", {name, numbers({box})}, {marked(name)}},
      {"inside an ADDRESS kept", {address, numbers({inner})}, {address, numbers({inner})}},
      {"inside a DATE with touching edges", {numbers({{100, 40, 120, 52}}), date}, {marked(date)}},
      {"two parts, one inside", {date, two_rows}, {date, two_rows}},
      {"parts over two owners stay",
       {date, typed(FindingType::DATE, {{100, 60, 140, 72}}), two_rows},
       {date, typed(FindingType::DATE, {{100, 60, 140, 72}}), two_rows}},
      {"parts in two parts of one owner",
       {typed(FindingType::DATE, {box, {100, 60, 140, 72}}), two_rows},
       {marked(typed(FindingType::DATE, {box, {100, 60, 140, 72}}))}},
      {"NON_RENDERING owns nothing", {hidden, numbers({inner})}, {hidden, numbers({inner})}},
      {"hidden all-numbers finding is owned", {date, hidden_number}, {marked(date)}},
      {"another version owns nothing",
       {versioned, numbers({inner})},
       {versioned, numbers({inner})}},
      {"same version owns", {versioned, versioned_number}, {marked(versioned)}},
      {"another page owns nothing", {date, numbers({inner}, 2)}, {date, numbers({inner}, 2)}},
      {"two owners both marked", {date, amount, numbers({inner})}, {marked(date), marked(amount)}},
      {"one owner of several",
       {numbers({inner}), date, numbers({{101, 41, 109, 51}})},
       {marked(date)}},
      {"repeats first wins",
       {numbers({inner}, 1, "12"), numbers({inner}, 1, "34"), numbers({inner}, 2, "56")},
       {numbers({inner}, 1, "12"), numbers({inner}, 2, "56")}},
      {"repeat across versions kept",
       {numbers({inner}), versioned_number},
       {numbers({inner}), versioned_number}},
      {"repeat with -0.0 equal to 0.0",
       {numbers({{0, 0, 5, 5}}), numbers({{-0.0, 0, 5, 5}})},
       {numbers({{0, 0, 5, 5}})}},
      {"no box never owned but de-duplicated",
       {date, numbers({}), numbers({})},
       {date, numbers({})}},
      {"invalid part never owned",
       {date, numbers({inner, {110, 42, 110, 50}})},
       {date, numbers({inner, {110, 42, 110, 50}})}},
      {"negative typed box owns nothing",
       {negative, numbers({inner})},
       {negative, numbers({inner})}},
      {"band boundary at 64 compared", {band_typed, band_touch}, {band_typed, band_touch}},
      {"band boundary at 64 contained",
       {band_typed, numbers({{110, 64, 120, 64.5}})},
       {marked(band_typed)}},
  };
}

TEST(AllNumbersReconcile, TableOfOwnership) {
  for (const ReconcileCase& c : reconcile_cases()) {
    EXPECT_EQ(all_numbers::reconcile(c.input), c.expected) << c.name;
  }
}

TEST(AllNumbersReconcile, NotANumberPartNeverOwned) {
  const Finding date = typed(FindingType::DATE, {{100, 40, 140, 52}});
  // NaN is not equal to itself, so a whole finding holding it cannot be expected to compare equal.
  // That is why this case stands outside the table and checks the marker and the type.
  const Finding odd = numbers({{std::nan(""), 42, 120, 50}});
  const std::vector<Finding> out = all_numbers::reconcile({date, odd});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_FALSE(out[0].all_numbers_covered);
  EXPECT_EQ(out[1].type, FindingType::ALL_NUMBERS);
}

TEST(AllNumbersReconcile, FarReachingBoxesAreComparedByBand) {
  // Boxes that span billions of bands, or lie beyond any band a machine
  // integer can count, are still judged on the bands they share.
  const Finding tall = typed(FindingType::DATE, {{100, 0, 140, 1e12}});
  const Finding far = typed(FindingType::DATE, {{100, 1e300, 140, 2e300}});
  // Six findings go in and four come out. Rows 5e11 to 6e11 lie inside tall, and 1.5e300 to
  // 1.6e300 inside far, so those two numbers go. The third reaches 1e13, past the 1e12 where tall
  // ends, and the fourth begins at x 150, right of both owners, which end at 140.
  const std::vector<Finding> out = all_numbers::reconcile(
      {tall, far, numbers({{110, 5e11, 120, 6e11}}), numbers({{110, 1.5e300, 120, 1.6e300}}),
       numbers({{110, 1e11, 120, 1e13}}), numbers({{150, 40, 160, 1e301}})});
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0], marked(tall));
  EXPECT_EQ(out[1], marked(far));
  EXPECT_EQ(out[2], numbers({{110, 1e11, 120, 1e13}}));
  EXPECT_EQ(out[3], numbers({{150, 40, 160, 1e301}}));
}

TEST(AllNumbersReconcile, MarkingKeepsOccurrenceKey) {
  const Finding date = typed(FindingType::DATE, {{100, 40, 140, 52}});
  const std::vector<Finding> out = all_numbers::reconcile({date, numbers({{110, 42, 120, 50}})});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0].all_numbers_covered);
  // The marker must stay out of the occurrence key. Otherwise a finding would change its identity
  // merely because a number was dropped beneath it, and a key taken before reconciling would no
  // longer match.
  EXPECT_EQ(occurrence_key(out[0]), occurrence_key(date));
}

// ---------------------------------------------------------------- OCR

OcrFinding discovery(Finding f, Box box, std::vector<Box> parts = {}) {
  return OcrFinding{std::move(f), box, std::move(parts), {}, {}, {}, false};
}

TEST(AllNumbersReconcileOcr, JudgedInPixelsWithBoxesUntouched) {
  // The inner PDF-point boxes disagree with the pixel boxes; only pixels count.
  Finding date = typed(FindingType::DATE, {{0, 0, 1, 1}});
  date.bbox_parts = {{0, 0, 1, 1}};
  // In pixels number_d (320 to 400 by 104 to 136) lies inside typed_d, and far, which starts at x
  // 900, does not. The point box given to far would fit the pixel box of typed_d, so mixing the
  // two units would wrongly drop it.
  const OcrFinding typed_d = discovery(date, {300, 100, 500, 140}, {{300, 100, 500, 140}});
  const OcrFinding number_d = discovery(numbers({{900, 900, 950, 950}}), {320, 104, 400, 136});
  const OcrFinding far = discovery(numbers({{310, 102, 390, 130}}), {900, 104, 980, 136});
  const std::vector<OcrFinding> out = all_numbers::reconcile_ocr({typed_d, number_d, far});
  ASSERT_EQ(out.size(), 2u);
  // The expected owner still carries its odd point boxes {0, 0, 1, 1}: the marker is the only
  // thing that may change.
  OcrFinding expected = typed_d;
  expected.finding.all_numbers_covered = true;
  EXPECT_EQ(out[0], expected);
  EXPECT_EQ(out[1], far);
}

// Both discoveries share type, text, page and pixel box, and differ in context, point box and
// person_span. The result keeps two entries, but each place holds the later one, so these
// differing fields do not tell two discoveries apart.
TEST(AllNumbersReconcileOcr, EqualKeysComeBackAsTheLater) {
  Finding first = typed(FindingType::DATE, {{1, 1, 2, 2}});
  Finding second = first;
  second.association_context = "later";
  second.bbox = BBox{5, 5, 6, 6};
  const OcrFinding a = discovery(first, {10, 10, 20, 20});
  OcrFinding b = discovery(second, {10, 10, 20, 20});
  b.person_span = {3};
  const std::vector<OcrFinding> out = all_numbers::reconcile_ocr({a, b});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], b);
  EXPECT_EQ(out[1], b);
}

// ---------------------------------------------------------------- OCR words

using fixtures::ocr_word;

TEST(AllNumbersOcrFindings, NumberWordsCoverTheWholeWord) {
  const std::vector<OcrWord> words = {ocr_word("42", 10, 20, 30, 20),
                                      ocr_word("Ποσό", 50, 20, 60, 20),
                                      ocr_word("12,50€,", 120, 20, 70, 20)};
  const std::vector<OcrFinding> out = all_numbers::ocr_findings(words, 3);
  ASSERT_EQ(out.size(), 2u);
  // ocr_word takes left, top, width and height, while Box holds edges: 10 + 30 gives 40 and 20 +
  // 20 gives 40.
  const Box box{10, 20, 40, 40};
  EXPECT_EQ(out[0].box, box);
  EXPECT_TRUE(out[0].box_parts.empty());
  EXPECT_EQ(out[0].content_box_parts, std::vector<Box>{box});
  EXPECT_EQ(out[0].finding.type, FindingType::ALL_NUMBERS);
  EXPECT_EQ(out[0].finding.text, "42");
  EXPECT_EQ(out[0].finding.page_number, 3);
  EXPECT_EQ(out[0].finding.source, "all_numbers");
  EXPECT_TRUE(out[0].finding.all_numbers_covered);
  // These findings have a place in pixels only; the point box stays unset.
  EXPECT_FALSE(out[0].finding.bbox.has_value());
  EXPECT_EQ(out[0].finding.confidence(), Confidence::HIGH);
  // The number span decides whether a word counts, but text and box come from the whole word, so
  // the euro sign and the trailing comma stay in.
  EXPECT_EQ(out[1].finding.text, "12,50€,");
}

TEST(AllNumbersOcrFindings, ImpossibleGeometryYieldsNothing) {
  // No width, no height, a negative left, a negative top, empty text, and a text without a digit:
  // each alone is enough to give no finding.
  for (const OcrWord& w : {ocr_word("42", 10, 20, 0, 20), ocr_word("42", 10, 20, 30, 0),
                           ocr_word("42", -1, 20, 30, 20), ocr_word("42", 10, -1, 30, 20),
                           ocr_word("", 10, 20, 30, 20), ocr_word("ab", 10, 20, 30, 20)}) {
    EXPECT_TRUE(all_numbers::ocr_findings({w}, 1).empty()) << w;
  }
}

// A column of three anchors 10 px high with right edges at 100, tops at 0,
// 30 and 60, and a candidate cell at top 30 between them: spread 60 = 6 x 10.
struct ColumnCase {
  const char* name;
  std::vector<OcrWord> anchors;
  OcrWord cell;
  bool accepted;
};

std::vector<ColumnCase> column_cases() {
  // The right edges agree at 80 + 20, 85 + 15 and 90 + 10, all 100, and the tops are 0, 20 and 60.
  // The columns are matched by right edge, so the left edges may differ.
  const std::vector<OcrWord> column = {ocr_word("12", 80, 0, 20, 10),
                                       ocr_word("3,5", 85, 20, 15, 10),
                                       ocr_word("7", 90, 60, 10, 10)};
  // Copies the column before changing one anchor, so a case cannot affect the next.
  auto with = [&](std::size_t i, OcrWord replacement) {
    std::vector<OcrWord> c = column;
    c[i] = std::move(replacement);
    return c;
  };
  // A cell has at most three characters, a right edge near those of the anchors, and a top
  // strictly between their smallest and largest. Limits are inclusive: with heights of 10 a right
  // edge may be off by 5 (87 + 8 = 95) but not by 6. Replacing one anchor with an unfit one leaves
  // two, and three are needed, which is how the rejected with() cases fail, apart from the spread
  // of 59.
  return {
      {"bracketed cell", column, ocr_word("Ο", 92, 30, 8, 10), true},
      {"four characters never a cell", column, ocr_word("ΟΟΟΟ", 80, 30, 20, 10), false},
      {"dashes without digits are a cell", column, ocr_word("--", 92, 30, 8, 10), true},
      {"two anchors only", {column[0], column[2]}, ocr_word("Ο", 92, 30, 8, 10), false},
      {"all above", column, ocr_word("Ο", 92, 70, 8, 10), false},
      {"top equal to the smallest", column, ocr_word("Ο", 92, 0, 8, 10), false},
      {"top equal to the largest", column, ocr_word("Ο", 92, 60, 8, 10), false},
      {"spread below six heights", with(2, ocr_word("7", 90, 59, 10, 10)),
       ocr_word("Ο", 92, 30, 8, 10), false},
      {"cell right edge off by exactly half", column, ocr_word("Ο", 87, 30, 8, 10), true},
      {"cell right edge past half", column, ocr_word("Ο", 86, 30, 8, 10), false},
      {"right edge within half", with(1, ocr_word("3,5", 80, 20, 15, 10)),
       ocr_word("Ο", 92, 30, 8, 10), true},
      {"right edge past half", with(1, ocr_word("3,5", 79, 20, 15, 10)),
       ocr_word("Ο", 92, 30, 8, 10), false},
      {"anchor width twice its height", with(0, ocr_word("12", 80, 0, 20, 10)),
       ocr_word("Ο", 92, 30, 8, 10), true},
      {"anchor wider than twice", with(0, ocr_word("12", 79, 0, 21, 10)),
       ocr_word("Ο", 92, 30, 8, 10), false},
      {"cell width three heights", column, ocr_word("Ο", 70, 30, 30, 10), true},
      {"cell wider than three", column, ocr_word("Ο", 69, 30, 31, 10), false},
      {"height ratio exactly 2", with(1, ocr_word("3,5", 85, 20, 15, 20)),
       ocr_word("Ο", 92, 30, 8, 10), true},
      {"height ratio past 2", with(1, ocr_word("3,5", 79, 20, 21, 21)),
       ocr_word("Ο", 92, 30, 8, 10), false},
      {"height ratio exactly 0.5", with(1, ocr_word("3", 95, 20, 5, 5)),
       ocr_word("Ο", 92, 30, 8, 10), true},
      {"three-digit numbers are no anchors", with(1, ocr_word("123", 85, 20, 15, 10)),
       ocr_word("Ο", 92, 30, 8, 10), false},
      {"three digits after the comma", with(1, ocr_word("1,234", 85, 20, 15, 10)),
       ocr_word("Ο", 92, 30, 8, 10), false},
  };
}

TEST(AllNumbersOcrFindings, NumericColumnBoundaries) {
  for (const ColumnCase& c : column_cases()) {
    std::vector<OcrWord> words = c.anchors;
    words.push_back(c.cell);
    // The result holds indices into words. The cell was pushed last, so its index is size() - 1.
    const std::set<std::size_t> cells = all_numbers::numeric_column_words(words);
    EXPECT_EQ(cells.contains(words.size() - 1), c.accepted) << c.name;
  }
}

TEST(AllNumbersOcrFindings, VerticalReachOfFortyHeights) {
  // Anchors 10 high at tops 0, 5 and 410 and a cell 10 high at top 10: the
  // far anchor lies exactly 40 heights away and still counts.
  const std::vector<OcrWord> base = {ocr_word("1", 90, 0, 10, 10), ocr_word("2", 90, 5, 10, 10)};
  std::vector<OcrWord> reach = base;
  reach.push_back(ocr_word("3", 90, 410, 10, 10));
  reach.push_back(ocr_word("Ο", 92, 10, 8, 10));  // |410 - 10| = 400 = 40 x 10
  EXPECT_TRUE(all_numbers::numeric_column_words(reach).contains(3));
  // One pixel more makes the distance 401, over 40 x 10. The far anchor drops out, and the two
  // near ones are too few to make a column.
  reach[2].top = 411;
  EXPECT_FALSE(all_numbers::numeric_column_words(reach).contains(3));
}

// The cell stands second among the words and comes back second, so results follow the order of the
// words even though the cell has no digit and was found through its neighbours. Only its
// confidence and context set it apart from a number that was read.
TEST(AllNumbersOcrFindings, ColumnCellIsForReview) {
  const std::vector<OcrWord> words = {ocr_word("12", 80, 0, 20, 10), ocr_word("Ο", 92, 30, 8, 10),
                                      ocr_word("3,5", 85, 20, 15, 10),
                                      ocr_word("7", 90, 60, 10, 10)};
  const std::vector<OcrFinding> out = all_numbers::ocr_findings(words, 1);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[1].finding.text, "Ο");
  EXPECT_EQ(out[1].finding.association_context, "numeric_column_uncertain");
  EXPECT_EQ(out[1].finding.confidence(), Confidence::REVIEW);
  EXPECT_EQ(out[1].box, (Box{92, 30, 100, 40}));
  EXPECT_FALSE(out[0].finding.association_context.has_value());
}

// ---------------------------------------------------------------- raster edges

// A4-like page 595.3 x 841.9 points rendered at 200 DPI (pixel 0.36 pt).
const std::map<int, PageSize> PAGES = {{1, {595.3, 841.9}}};

// Unlike numbers(), this sets bbox and parts separately, so a case can hold both, even when they
// disagree.
Finding numbers_on(std::optional<BBox> bbox, std::vector<BBox> parts = {}) {
  Finding f(FindingType::ALL_NUMBERS, "12", 1, std::string(all_numbers::SOURCE));
  f.bbox = bbox;
  f.bbox_parts = std::move(parts);
  return f;
}

struct BoundsCase {
  const char* name;
  Finding input;
  // No value means the finding has to be dropped.
  std::optional<Finding> expected;
};

// At 200 DPI one pixel is 72 / 200 = 0.36 points, and that is the tolerance. An edge at 595.66 is
// exactly 0.36 past 595.3 and is clipped; 595.7 is 0.4 past and drops the finding. A box within
// 0.36 of both opposite edges, such as 0.2 to 595.0, is dropped as page-wide, while one starting
// at 0.5 is kept.
std::vector<BoundsCase> bounds_cases() {
  // This box ends 5 points past the page and must still come back unchanged, because only
  // all-numbers findings are judged.
  Finding iban(FindingType::IBAN, "GR", 1, "regex");
  iban.bbox = BBox{100, 200, 600.3, 210};
  Finding other_page = numbers_on(BBox{100, 200, 700, 210});
  // PAGES has no entry for page 2, so there is no edge to judge this box by, and it passes through
  // although it reaches 700.
  other_page.page_number = 2;
  const std::vector<BBox> two_parts = {{100, 200, 150, 210}, {90, 830, 140, 842.1}};
  Finding clipped_parts = numbers_on(std::nullopt, {{100, 200, 150, 210}, {90, 830, 140, 841.9}});
  // After clipping, bbox is rebuilt as the envelope of the parts: left 90 from the second, right
  // 150 from the first, bottom 841.9 from the clipped edge. The {0, 0, 1, 1} given as input is
  // discarded. If one part lies too far out, as in "second part far below", the whole finding
  // goes, its good part included.
  clipped_parts.bbox = BBox{90, 200, 150, 841.9};
  return {
      {"clipped by 0.2", numbers_on(BBox{100, 200, 595.5, 210}),
       numbers_on(BBox{100, 200, 595.3, 210})},
      {"0.4 beyond dropped", numbers_on(BBox{100, 200, 595.7, 210}), std::nullopt},
      {"0.36 beyond clipped", numbers_on(BBox{100, 200, 595.66, 210}),
       numbers_on(BBox{100, 200, 595.3, 210})},
      {"page-wide dropped", numbers_on(BBox{0.2, 300, 595.0, 310}), std::nullopt},
      {"near-wide kept", numbers_on(BBox{0.5, 300, 595.0, 310}),
       numbers_on(BBox{0.5, 300, 595.0, 310})},
      {"page-tall dropped", numbers_on(BBox{300, 0.1, 310, 841.7}), std::nullopt},
      {"negative never clipped", numbers_on(BBox{-0.1, 200, 50, 210}), std::nullopt},
      {"off the page", numbers_on(BBox{596.0, 200, 600.0, 210}), std::nullopt},
      {"no width", numbers_on(BBox{100, 200, 100, 210}), std::nullopt},
      {"no box", numbers_on(std::nullopt), std::nullopt},
      {"second part far below",
       numbers_on(BBox{100, 200, 150, 845}, {{100, 200, 150, 210}, {100, 835, 150, 845}}),
       std::nullopt},
      {"second part clipped", numbers_on(BBox{0, 0, 1, 1}, two_parts), clipped_parts},
      {"typed finding untouched", iban, iban},
      {"page without size untouched", other_page, other_page},
  };
}

TEST(AllNumbersRasterBounds, TableOfEdges) {
  for (const BoundsCase& c : bounds_cases()) {
    const std::vector<Finding> out = all_numbers::raster_page_bounds({c.input}, PAGES, 200);
    if (!c.expected) {
      EXPECT_TRUE(out.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0], *c.expected) << c.name;
  }
}

TEST(AllNumbersRasterBounds, KeepsOrderWithoutTheDropped) {
  const std::vector<Finding> input = {numbers_on(BBox{10, 10, 20, 20}),
                                      numbers_on(BBox{100, 200, 595.7, 210}),
                                      numbers_on(BBox{30, 10, 40, 20})};
  const std::vector<Finding> out = all_numbers::raster_page_bounds(input, PAGES, 200);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], input[0]);
  EXPECT_EQ(out[1], input[2]);
}

// A quarter turn swaps the sides, making the page 841.9 wide and 595.3 high. The box ending at 842
// is 0.1 past the right edge and is clipped; on the unturned page it would be far outside.
TEST(AllNumbersRasterBounds, TurnedPageClipsToItsSwappedWidth) {
  fixtures::TempDir dir;
  fixtures::TextRunPage turned;
  turned.runs = {{72, 500, 12, "12"}};
  turned.media_box = {0, 0, 595.3, 841.9};
  turned.rotate = 90;
  const auto path =
      fixtures::text_runs_pdf(dir / "turned.pdf", std::vector<fixtures::TextRunPage>{turned});
  const pdf::Page page = pdf::Document::open(path).load_page(0);
  const std::map<int, PageSize> sizes = {{1, {page.width(), page.height()}}};
  const std::vector<Finding> out =
      all_numbers::raster_page_bounds({numbers_on(BBox{800, 100, 842, 110})}, sizes, 200);
  ASSERT_EQ(out.size(), 1u);
  // The expected edge comes from the page itself, because the width read back from the file
  // matches 841.9 only to within the 1e-3 checked next.
  EXPECT_EQ(out[0].bbox, (BBox{800, 100, page.width(), 110}));
  EXPECT_NEAR(page.width(), 841.9, 1e-3);
  // This box would fit a page 841.9 high, but it begins below the turned height of 595.3 and is
  // dropped.
  EXPECT_TRUE(
      all_numbers::raster_page_bounds({numbers_on(BBox{100, 600, 110, 612})}, sizes, 200).empty());
}

TEST(AllNumbersRasterBounds, PageExtentWithoutTolerance) {
  EXPECT_TRUE(all_numbers::page_extent({0, 10, 100, 20}, 100, 200, 0));
  EXPECT_TRUE(all_numbers::page_extent({10, 0, 20, 200}, 100, 200, 0));
  EXPECT_FALSE(all_numbers::page_extent({0.01, 10, 100, 20}, 100, 200, 0));
  EXPECT_FALSE(all_numbers::page_extent({50, 10, 100, 20}, 100, 200, 0));
  EXPECT_FALSE(all_numbers::page_extent({10, 0, 20, 199.9}, 100, 200, 0));
}

// An all-numbers discovery of page 1 with pixel boxes at 200 DPI.
OcrFinding pixel_numbers(Box box, std::vector<Box> parts = {}) {
  Finding f(FindingType::ALL_NUMBERS, "12", 1, std::string(all_numbers::SOURCE));
  // The content boxes are copied from parts here, before the next line moves parts away. Without
  // parts the content is the box itself.
  std::vector<Box> content = parts.empty() ? std::vector<Box>{box} : parts;
  return OcrFinding{std::move(f), box, std::move(parts), std::move(content), {}, {}, false};
}

// The page edges of PAGES[1] in pixels at 200 DPI, as the conversion back
// computes them.
const double kRightPixel = 595.3 * 200 / 72;   // 1653.6111...
// Both constants multiply before they divide. Grouping 200 / 72 would be an integer division
// giving 2, and a different order could change the last bit, which the EXPECT_EQ checks on the
// clipped edge would notice.
const double kBottomPixel = 841.9 * 200 / 72;  // 2338.6111...

struct OcrBoundsCase {
  const char* name;
  OcrFinding input;
  std::optional<Box> box;  // none: dropped
  std::vector<Box> parts = {};
};

// Boxes go from pixels to points and back, which can change the last bits, so the comparison
// allows 1e-9 of a pixel.
void expect_near_box(const Box& actual, const Box& expected, const char* name) {
  EXPECT_NEAR(actual.x0, expected.x0, 1e-9) << name;
  EXPECT_NEAR(actual.y0, expected.y0, 1e-9) << name;
  EXPECT_NEAR(actual.x1, expected.x1, 1e-9) << name;
  EXPECT_NEAR(actual.y1, expected.y1, 1e-9) << name;
}

TEST(AllNumbersRasterOcrBounds, TableOfPixelEdges) {
  const PageSize page = PAGES.at(1);
  // Raster of the page: ceil(595.3 x 200 / 72) = 1654 by 2339 pixels.
  const OcrBoundsCase cases[] = {
      // Proxy (3.6, 7.2, 595.44, 14.4): 0.14 points past the edge, clipped.
      {"raster edge clipped", pixel_numbers({10, 20, 1654, 40}), Box{10, 20, kRightPixel, 40}},
      {"inside unchanged", pixel_numbers({10, 20, 1600, 40}), Box{10, 20, 1600, 40}},
      // 1655 pixels are 595.8 points, 0.5 past the edge.
      {"two pixels past dropped", pixel_numbers({10, 20, 1655, 40}), std::nullopt},
      // 0.18 and 595.08 points: within a renderer pixel of both sides.
      {"page-wide dropped", pixel_numbers({0.5, 300, 1653, 330}), std::nullopt},
      {"page-tall dropped", pixel_numbers({300, 0, 330, 2338.6}), std::nullopt},
      {"no width dropped", pixel_numbers({100, 200, 100, 210}), std::nullopt},
      {"negative dropped", pixel_numbers({-0.5, 200, 150, 210}), std::nullopt},
      // The second part ends at 842.4 points, 0.5 below the page.
      {"second part far below",
       pixel_numbers({90, 200, 150, 2340}, {{100, 200, 150, 210}, {90, 2330, 140, 2340}}),
       std::nullopt},
      // The second part ends at 842.04 points: clipped to the page bottom.
      {"second part clipped",
       pixel_numbers({90, 200, 150, 2339}, {{100, 200, 150, 210}, {90, 2330, 140, 2339}}),
       Box{90, 200, 150, kBottomPixel},
       {{100, 200, 150, 210}, {90, 2330, 140, kBottomPixel}}},
  };
  for (const OcrBoundsCase& c : cases) {
    const std::vector<OcrFinding> out = all_numbers::raster_ocr_bounds({c.input}, 1, page, 200);
    if (!c.box) {
      EXPECT_TRUE(out.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(out.size(), 1u) << c.name;
    expect_near_box(out[0].box, *c.box, c.name);
    // Asserted rather than expected: the loop below indexes box_parts by the expected count and
    // would read past the end of a shorter vector.
    ASSERT_EQ(out[0].box_parts.size(), c.parts.size()) << c.name;
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
      expect_near_box(out[0].box_parts[i], c.parts[i], c.name);
    }
    // The content boxes must follow the clipped geometry: equal to the parts if there are any,
    // otherwise to the one box.
    EXPECT_EQ(out[0].content_box_parts,
              c.parts.empty() ? std::vector<Box>{out[0].box} : out[0].box_parts)
        << c.name;
    EXPECT_EQ(out[0].finding, c.input.finding) << c.name;
  }
}

TEST(AllNumbersRasterOcrBounds, ClippedEdgeKeepsItsFractionalPixel) {
  const std::vector<OcrFinding> out =
      all_numbers::raster_ocr_bounds({pixel_numbers({10, 20, 1654, 40})}, 1, PAGES.at(1), 200);
  ASSERT_EQ(out.size(), 1u);
  // The page edge itself, not a whole pixel on either side of it.
  EXPECT_EQ(out[0].box.x1, kRightPixel);
  EXPECT_GT(out[0].box.x1, 1653.61);
  EXPECT_LT(out[0].box.x1, 1653.62);
  EXPECT_TRUE(out[0].box_parts.empty());
  EXPECT_EQ(out[0].content_box_parts, std::vector<Box>{out[0].box});
  // The finding itself keeps no box: only the pixel boxes change.
  EXPECT_FALSE(out[0].finding.bbox.has_value());
}

TEST(AllNumbersRasterOcrBounds, OthersUntouchedAndOrderKept) {
  const PageSize page = PAGES.at(1);
  // 5000 pixels are 1800 points, far beyond a page 595.3 wide. The discovery stays because it is
  // an IBAN.
  OcrFinding typed = pixel_numbers({5000, 20, 5100, 40});
  typed.finding = Finding(FindingType::IBAN, "GR16", 1, "regex");
  OcrFinding measured = pixel_numbers({10, 20, 1654, 40});
  // Clipping replaces the box and its content parts but must carry the rendered parts and both
  // person fields over. Values that differ from the box and from the defaults make a lost field
  // show up.
  measured.rendered_content_box_parts = {{12, 22, 1650, 38}};
  measured.person_span = {3, 4};
  measured.person_span_local = true;
  const std::vector<OcrFinding> input = {typed, pixel_numbers({10, 20, 1655, 40}), measured};
  const std::vector<OcrFinding> out = all_numbers::raster_ocr_bounds(input, 1, page, 200);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], typed);
  EXPECT_EQ(out[1].box.x1, kRightPixel);
  EXPECT_EQ(out[1].rendered_content_box_parts, measured.rendered_content_box_parts);
  EXPECT_EQ(out[1].person_span, measured.person_span);
  EXPECT_TRUE(out[1].person_span_local);
}

TEST(AllNumbersRasterOcrBounds, AnotherPageIsConvertedButNotJudged) {
  // Far off page 1, and its content parts unlike its parts: neither clipped
  // nor dropped, but its boxes go through both conversions.
  OcrFinding elsewhere = pixel_numbers({5000, 20, 5100, 40}, {{5000, 20, 5050, 30}});
  // Chosen to differ from the parts, so the check at the end proves that content_box_parts was
  // rebuilt from them, even for a discovery that is not judged.
  elsewhere.content_box_parts = {{1, 2, 3, 4}};
  elsewhere.finding.page_number = 3;
  const std::vector<OcrFinding> out =
      all_numbers::raster_ocr_bounds({elsewhere}, 1, PAGES.at(1), 200);
  ASSERT_EQ(out.size(), 1u);
  expect_near_box(out[0].box, {5000, 20, 5100, 40}, "box");
  ASSERT_EQ(out[0].box_parts.size(), 1u);
  expect_near_box(out[0].box_parts[0], {5000, 20, 5050, 30}, "part");
  EXPECT_EQ(out[0].content_box_parts, out[0].box_parts);
  EXPECT_EQ(out[0].finding, elsewhere.finding);
}

TEST(AllNumbersRasterOcrBounds, RenderedRasterEdgeOfARealPage) {
  // A word read up to the last column of a real render: the raster is whole
  // pixels, the page is not, and the box ends at the page's own edge.
  fixtures::TempDir dir;
  fixtures::TextRunPage plain;
  plain.runs = {{72, 500, 12, "12"}};
  plain.media_box = {0, 0, 595.3, 841.9};
  const auto path =
      fixtures::text_runs_pdf(dir / "plain.pdf", std::vector<fixtures::TextRunPage>{plain});
  const pdf::Page page = pdf::Document::open(path).load_page(0);
  const Image raster = page.render(DEFAULT_DPI);
  // 595.3 x 200 / 72 is 1653.61, rounded up to 1654 whole columns. The rest of the test depends on
  // this width, so it stops here if the render differs.
  ASSERT_EQ(raster.width(), 1654);
  const double right = static_cast<double>(raster.width());
  const std::vector<OcrFinding> out = all_numbers::raster_ocr_bounds(
      {pixel_numbers({1500, 100, right, 130})}, 1, {page.width(), page.height()}, DEFAULT_DPI);
  ASSERT_EQ(out.size(), 1u);
  // An exact comparison is possible because this uses the same order of operations as the
  // conversion back to pixels. The next two lines place the edge inside the last column, between
  // 1653 and 1654.
  EXPECT_EQ(out[0].box.x1, page.width() * DEFAULT_DPI / 72);
  EXPECT_LT(out[0].box.x1, right);
  EXPECT_GT(out[0].box.x1, right - 1);
}

// ---------------------------------------------------------------- glyph rows

// A run of `text` whose characters stand 6 points apart, each 5 wide and 10
// high with its top at `top`; spaces carry no glyph.
Run glyph_run(const std::u32string& text, double left = 100, double top = 200) {
  quorvel::Run run;
  run.text = text;
  for (std::size_t k = 0; k < text.size(); ++k) {
    const double x = left + 6.0 * static_cast<double>(k);
    if (text[k] == U' ') {
      // The empty entry keeps glyph k aligned with character k. Leaving it out would shift the
      // boxes of everything after a space.
      run.glyphs.push_back(std::nullopt);
    } else {
      run.glyphs.push_back(TokenBox{x, top, x + 5, top + 10});
    }
  }
  run.left = left;
  run.top = top;
  // Each character advances 6 points but is 5 wide, so the run ends one point past its last glyph:
  // "12" at 100 has glyphs up to 111 and a right edge of 112. Boxes expected below follow the
  // glyphs, not the run.
  run.right = left + 6.0 * static_cast<double>(text.size());
  run.bottom = top + 10;
  return run;
}

DetectionOptions widened() {
  DetectionOptions options;
  options.all_numbers = true;
  // Set by hand because widening leaves this switch alone. With it on, the money test below shows
  // that the type is left out even when requested.
  options.money_amount = true;
  return all_numbers::enabled_options(options);
}

std::vector<Finding> native(const std::vector<VisualRow>& rows, double width = 595,
                            double height = 842) {
  // native_findings takes the height before the page number and the width last, while this helper
  // takes width first. Both are doubles, so swapping them would compile.
  return all_numbers::native_findings(rows, height, 4, widened(), width);
}

TEST(AllNumbersNative, TypedAndPlainSpansBoxedOverTheirGlyphs) {
  const std::vector<Finding> out =
      native({{glyph_run(U"Ημ 12/05/2024 4521"), glyph_run(U"Κωδικός ΑΤ-12", 300)}});
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, FindingType::DATE);
  EXPECT_EQ(out[0].text, "12/05/2024");
  // The date starts at character 3, so its left edge is 100 + 6 x 3 = 118. Its tenth character
  // begins 6 x 9 further on and is 5 wide, which gives 177.
  EXPECT_EQ(out[0].bbox, (BBox{118, 200, 118 + 6 * 9 + 5, 210}));
  EXPECT_EQ(out[1].type, FindingType::ALL_NUMBERS);
  EXPECT_EQ(out[1].text, "4521");
  EXPECT_EQ(out[1].bbox, (BBox{184, 200, 184 + 6 * 3 + 5, 210}));
  EXPECT_EQ(out[2].text, "ΑΤ-12");
  EXPECT_EQ(out[2].bbox, (BBox{348, 200, 348 + 6 * 4 + 5, 210}));
  for (const Finding& f : out) {
    // The source is all_numbers for the DATE as well, and the marker is set from the start, so the
    // type alone does not show which pass made a finding.
    EXPECT_EQ(f.source, "all_numbers");
    EXPECT_EQ(f.page_number, 4);
    EXPECT_TRUE(f.all_numbers_covered);
    EXPECT_TRUE(f.bbox_parts.empty());
    EXPECT_EQ(f.confidence(), Confidence::HIGH);
  }
}

TEST(AllNumbersNative, EnvelopeTakesTheExtremesOfUnevenGlyphs) {
  quorvel::Run run = glyph_run(U"123");
  run.glyphs[1] = TokenBox{106, 195, 111, 212};
  const std::vector<Finding> out = native({{run}});
  ASSERT_EQ(out.size(), 1u);
  // Top 195 and bottom 212 come from the middle glyph, left 100 and right 117 from the outer two.
  // Taking the height from the first glyph would cut the middle one off.
  EXPECT_EQ(out[0].bbox, (BBox{100, 195, 117, 212}));
}

// The text has the shape of an amount and the money switch is on, yet the span keeps the plain
// type: this pass does not label amounts.
TEST(AllNumbersNative, MoneyShapesStayAllNumbers) {
  const std::vector<Finding> out = native({{glyph_run(U"1.234,56")}});
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].type, FindingType::ALL_NUMBERS);
}

struct NativeDropCase {
  const char* name;
  quorvel::Run run;
  // The number of findings left. Most runs hold two spans, so 1 means that only the damaged span
  // was lost.
  std::size_t expected;
};

TEST(AllNumbersNative, BrokenGlyphsDropTheirSpan) {
  quorvel::Run missing = glyph_run(U"1234 56");
  missing.glyphs[1] = std::nullopt;
  quorvel::Run zero_width = glyph_run(U"1234 56");
  zero_width.glyphs[2] = TokenBox{112, 200, 112, 210};
  quorvel::Run zero_height = glyph_run(U"1234 56");
  zero_height.glyphs[2] = TokenBox{112, 205, 117, 205};
  quorvel::Run gap = glyph_run(U"12 56");
  // The first glyph ends at 105, so this one stands 30.5 points away, more than three glyph
  // heights of 10. At 135 the gap is exactly 30 and still passes.
  gap.glyphs[1] = TokenBox{135.5, 200, 140.5, 210};  // 30.5 > 3 x 10
  quorvel::Run exact_gap = glyph_run(U"12 56");
  exact_gap.glyphs[1] = TokenBox{135, 200, 140, 210};  // exactly 3 x 10
  quorvel::Run short_glyphs = glyph_run(U"1234 56");
  // The text has seven characters, so only the final 6 loses its glyph. The span 56 is still
  // found, boxed over what remains of its slice, unlike an empty entry inside a span, which drops
  // it. With no glyphs at all nothing is found.
  short_glyphs.glyphs.resize(6);
  quorvel::Run no_geometry = glyph_run(U"1234 56");
  no_geometry.glyphs.clear();
  const std::vector<NativeDropCase> cases = {
      {"missing glyph", missing, 1},
      {"zero width", zero_width, 1},
      {"zero height", zero_height, 1},
      {"gap over three heights", gap, 1},
      {"gap of exactly three heights", exact_gap, 2},
      {"slice cut short", short_glyphs, 2},
      {"no glyph geometry", no_geometry, 0},
      {"left of the page", glyph_run(U"12", -1), 0},
      {"above the page", glyph_run(U"12", 100, -1), 0},
      {"beyond the right edge", glyph_run(U"12", 585), 0},
      {"touching the right edge", glyph_run(U"12", 584), 1},
      {"below the bottom", glyph_run(U"12", 100, 833), 0},
  };
  // The edge cases allow no overhang: from 584 the two glyphs end at 584 + 6 + 5 = 595, the page
  // width, and stay, while from 585 they end at 596 and go. At the bottom 833 + 10 is 843, over
  // 842.
  for (const NativeDropCase& c : cases) {
    EXPECT_EQ(native({{c.run}}).size(), c.expected) << c.name;
  }
}

TEST(AllNumbersNative, PageWideBoxDropped) {
  // The two glyphs cover 0 to 11, which is the whole width of a page 11 wide. One point more of
  // page and the box is kept, so no tolerance applies here, unlike at the raster edges.
  EXPECT_TRUE(native({{glyph_run(U"12", 0)}}, 11).empty());
  EXPECT_EQ(native({{glyph_run(U"12", 0)}}, 12).size(), 1u);
  EXPECT_TRUE(native({{glyph_run(U"12", 100, 0)}}, 595, 10).empty());
  EXPECT_TRUE(native({}).empty());
}

TEST(AllNumbersNative, GeneratedGreekPageOffTheOrigin) {
  fixtures::TempDir dir;
  // The page box starts at (100, 100), not at zero, so boxes left in the file's own coordinates
  // would not agree with the located ones below.
  const auto path = fixtures::text_runs_pdf(
      dir / "row.pdf", {{172, 800, 12, "Ημερομηνία 12/05/2024 Κωδικός ΑΤ-12 4521"}},
      {100, 100, 712, 942});
  const pdf::Document doc = pdf::Document::open(path);
  const pdf::Page page = doc.load_page(0);
  // Glyph geometry has to be asked for. Runs without glyphs give no number findings, as the "no
  // glyph geometry" case shows.
  const VisualRows rows = visual_rows(page.text_page(), {.glyph_geometry = true});
  const std::vector<Finding> out =
      all_numbers::native_findings(rows.rows, page.height(), 1, widened(), page.width());
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].type, FindingType::DATE);
  EXPECT_EQ(out[0].text, "12/05/2024");
  EXPECT_EQ(out[1].type, FindingType::ALL_NUMBERS);
  EXPECT_EQ(out[1].text, "ΑΤ-12");
  EXPECT_EQ(out[2].type, FindingType::ALL_NUMBERS);
  EXPECT_EQ(out[2].text, "4521");
  for (const Finding& f : out) {
    // Searching the page for the text must give the same box as the glyph rows, to the last bit.
    // Ownership allows no tolerance, so a tiny difference could leave a located date and its
    // all-numbers twin side by side.
    const std::vector<BBox> located = native_boxes(page, f.text);
    ASSERT_EQ(located.size(), 1u) << f.text;
    EXPECT_EQ(f.bbox, located[0]) << f.text;  // bit for bit
    EXPECT_EQ(f.source, "all_numbers");
  }
  // The located typed DATE of the same glyphs takes the all-numbers one over.
  Finding date(FindingType::DATE, "12/05/2024", 1, "regex");
  date.bbox = native_boxes(page, "12/05/2024")[0];
  std::vector<Finding> findings = {date};
  // Four findings go in: the located date and the three from the rows, the first of which is
  // itself a DATE on the same glyphs. That one is dropped and the located date is marked, which
  // leaves three.
  findings.insert(findings.end(), out.begin(), out.end());
  const std::vector<Finding> reconciled = all_numbers::reconcile(findings);
  ASSERT_EQ(reconciled.size(), 3u);
  EXPECT_EQ(reconciled[0], marked(date));
  EXPECT_EQ(reconciled[1], out[1]);
  EXPECT_EQ(reconciled[2], out[2]);
}

}  // namespace
}  // namespace quorvel
