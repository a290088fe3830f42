/*
 * Runs the person-context pass over OCR pages and checks what it adds to the results of each page.
 * Words go in as pixels, are matched in points against names already established or against a
 * context word before the name, and come back as findings that hold both point and pixel boxes.
 * The pass appends to a results list kept by the caller, so the tests also pin what it must leave
 * alone. These are earlier findings, pages with nothing to add, and the whole list when a needed
 * page is absent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/text.h"
#include "lexicons/context_lexicon.h"
#include "lexicons/lexicons.h"
#include "names/person_context.h"
#include "support/person_context_fixtures.h"

namespace quorvel {
namespace {

namespace pc = person_context;

// One pixel is 72 / 200 = 0.36 points, so an x of 100 pixels lies at 36 points.
constexpr double kDpi = 200;
const std::string kVersion = "v1";

// Words of one OCR line, `height` pixels tall, 12 pixels per character and
// 10 apart, from (left, top).
std::vector<OcrWord> ocr_line(const std::vector<std::string>& words, double left, double top,
                              LineKey key, double height = 30) {
  std::vector<OcrWord> out;
  for (const std::string& w : words) {
    OcrWord word;
    word.text = w;
    word.left = left;
    word.top = top;
    // The width counts code points and not bytes, as a Greek letter takes two bytes in UTF-8. Thus
    // με is 24 wide, and a line starting at 100 has its second word at 134.
    word.width = 12.0 * static_cast<double>(text::to_u32(w).size());
    word.height = height;
    // The words share one key, which marks them as one line for the pass.
    word.line_key = key;
    left += word.width + 10;
    out.push_back(word);
  }
  return out;
}

class OcrBatchPersons : public fixtures::PersonLexiconTest {
 protected:
  // The HIGH regex name established on page 1 before the pass, in points.
  static Finding established() {
    // Page 0 here is the first page. The box is in points, unlike the OCR words, and none of the
    // words on page 0 below repeats the name.
    Finding f(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 0, "regex");
    f.bbox = BBox{72, 72, 200, 84};
    f.source_version = kVersion;
    return f;
  }

  // Pages 0 to 2 of the pass; the name recurs on page 2 after "με".
  static pc::OcrWordsByPage words() {
    // On page 2 the two name words span x 180 to 276 and 286 to 430, both 30 tall from y 200.
    return {
        {0, ocr_line({"Καλημέρα", "σας"}, 100, 100, {1, 1, 0})},
        {1, ocr_line({"Τίποτα", "εδώ"}, 100, 100, {1, 1, 0})},
        {2, ocr_line({"με", "τον", "Γεώργιος", "Παπαδόπουλος", "σήμερα"}, 100, 200, {2, 1, 3})}};
  }
};

TEST_F(OcrBatchPersons, ARecurrenceIsBoundToTheWordsInPixels) {
  const pc::OcrWordsByPage pages = words();
  // The pages are given with empty lists because the pass looks up the page of a new finding and
  // does not add a missing one.
  pc::OcrResultsByPage results{{0, {}}, {1, {}}, {2, {}}};
  pc::augment_ocr(pages, results, std::vector<Finding>{established()}, kDpi, kVersion);
  EXPECT_TRUE(results[0].second.empty());
  EXPECT_TRUE(results[1].second.empty());
  ASSERT_EQ(results[2].second.size(), 1u);
  const OcrFinding& of = results[2].second[0];
  EXPECT_EQ(of.finding.text, "Γεώργιος Παπαδόπουλος");
  EXPECT_EQ(of.finding.source, "person_context");
  EXPECT_EQ(of.finding.association_context, "established_person_occurrence");
  EXPECT_EQ(of.finding.source_version, kVersion);
  EXPECT_EQ(of.finding.page_number, 2);
  // Two words, two parts; the finding itself stays in points.
  const OcrWord& first = pages[2].second[2];
  const OcrWord& second = pages[2].second[3];
  ASSERT_EQ(of.box_parts.size(), 2u);
  // The boxes go from pixels to points and back, so they are compared within a small tolerance and
  // not for equality.
  const auto near = [](const Box& a, const Box& b) {
    for (const auto& [u, v] : {std::pair{a.x0, b.x0}, {a.y0, b.y0}, {a.x1, b.x1}, {a.y1, b.y1}}) {
      EXPECT_NEAR(u, v, 1e-9);
    }
  };
  near(of.box_parts[0],
       Box{first.left, first.top, first.left + first.width, first.top + first.height});
  near(of.box_parts[1],
       Box{second.left, second.top, second.left + second.width, second.top + second.height});
  EXPECT_EQ(of.content_box_parts, of.box_parts);
  near(of.box, Box{first.left, first.top, second.left + second.width, second.top + second.height});
  ASSERT_EQ(of.finding.bbox_parts.size(), 2u);
  // 180 pixels * 72 / 200 gives 64.8 points.
  EXPECT_DOUBLE_EQ(of.finding.bbox_parts[0].x0, first.left * 72 / kDpi);
  EXPECT_TRUE(of.rendered_content_box_parts.empty());
  EXPECT_TRUE(of.person_span.empty());
}

TEST_F(OcrBatchPersons, PixelPartsKeepTheirFractions) {
  // "κόρη Μαρία" with Μαρία at (10, 10, 20, 20) points at 200 dpi.
  const double px = 10 * kDpi / 72;
  std::vector<OcrWord> line = ocr_line({"κόρη", "Μαρία"}, 0, px, {1, 1, 0}, px);
  // The context word ends at 20 and the name starts at about 27.8, which leaves a small gap on the
  // same line.
  line[0].width = 20;
  line[1].left = px;
  line[1].width = px;
  pc::OcrResultsByPage results{{0, {}}};
  // No established name is passed, so the relationship word before the name is the sole evidence.
  pc::augment_ocr({{0, line}}, results, {}, kDpi, kVersion);
  ASSERT_EQ(results[0].second.size(), 1u);
  const OcrFinding& of = results[0].second[0];
  EXPECT_EQ(of.finding.text, "Μαρία");
  EXPECT_EQ(of.finding.association_context, "bounded_person_relationship");
  const BBox& points = of.finding.bbox_parts.at(0);
  for (double v : {points.x0, points.y0}) EXPECT_NEAR(v, 10, 1e-9);
  for (double v : {points.x1, points.y1}) EXPECT_NEAR(v, 20, 1e-9);
  const Box& pixels = of.box_parts.at(0);
  for (double v : {pixels.x0, pixels.y0}) EXPECT_NEAR(v, 250.0 / 9, 1e-9);  // 27.77...
  for (double v : {pixels.x1, pixels.y1}) EXPECT_NEAR(v, 500.0 / 9, 1e-9);  // 55.55...
  // Guards against rounding the parts to whole pixels, which would turn 27.77... into 28.
  EXPECT_NE(pixels.x0, std::round(pixels.x0));
}

TEST_F(OcrBatchPersons, AReplacedPassFindingStaysInTheResults) {
  const pc::OcrWordsByPage pages = words();
  const OcrWord& first = pages[2].second[2];
  const OcrWord& second = pages[2].second[3];
  // Covers the same two words as the recurrence, with another source and no parts.
  OcrFinding own{Finding(FindingType::NAME, "Γεώργιος Παπαδόπουλος", 2, "ner"),
                 Box{first.left, first.top, second.left + second.width, second.top + second.height},
                 {},
                 {},
                 {},
                 {},
                 false};
  pc::OcrResultsByPage results{{0, {}}, {1, {}}, {2, {own}}};
  pc::augment_ocr(pages, results, std::vector<Finding>{established()}, kDpi, kVersion);
  // The earlier finding keeps its place and its fields, and the new one is added after it.
  // Choosing between the two is not done in this list.
  ASSERT_EQ(results[2].second.size(), 2u);
  EXPECT_EQ(results[2].second[0], own);
  EXPECT_EQ(results[2].second[1].finding.source, "person_context");
}

TEST_F(OcrBatchPersons, NothingToAddLeavesTheResultsAlone) {
  pc::OcrResultsByPage results{{0, {}}, {2, {}}};
  pc::augment_ocr({}, results, std::vector<Finding>{established()}, kDpi, kVersion);
  EXPECT_EQ(results, (pc::OcrResultsByPage{{0, {}}, {2, {}}}));
  // Page 1 has words but no entry in the results. That is no error, because nothing is found on
  // it.
  pc::augment_ocr({{1, ocr_line({"Τίποτα", "εδώ"}, 100, 100, {1, 1, 0})}}, results,
                  std::vector<Finding>{established()}, kDpi, kVersion);
  EXPECT_EQ(results, (pc::OcrResultsByPage{{0, {}}, {2, {}}}));
}

// The recurrence is on page 2, which the results lack. The throw must come before any change, so
// the caller's list is still as it was.
TEST_F(OcrBatchPersons, APageMissingFromTheResultsIsAnError) {
  pc::OcrResultsByPage results{{0, {}}, {1, {}}};
  EXPECT_THROW(
      pc::augment_ocr(words(), results, std::vector<Finding>{established()}, kDpi, kVersion),
      std::out_of_range);
  EXPECT_EQ(results, (pc::OcrResultsByPage{{0, {}}, {1, {}}}));
}

}  // namespace
}  // namespace quorvel
