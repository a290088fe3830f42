// The page detector over the evidence of a turned render: the rules read the
// words upright and the findings come back in the render's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "support/detector_support.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;

// An upright page 1000 pixels wide and 800 tall, one line of words after
// the other, 12 pixels a character and 10 apart: a labelled tax number, a
// phone, a labelled name and an IBAN that runs onto the field line below.
std::vector<OcrWord> upright_page() {
  const std::vector<std::string> lines = {"ΑΦΜ: 094014201", "Τηλέφωνο: 2101234567",
                                          "Ονοματεπώνυμο: Νικόλαος Γεωργίου",
                                          "IBAN: GR16 0110 1250 0000", "0001 2300 695"};
  std::vector<OcrWord> out;
  for (std::size_t row = 0; row < lines.size(); ++row) {
    int left = 100;
    const LineKey key{1, 1, static_cast<int>(row) + 1};
    for (const std::u32string& w : text::split(text::u32(lines[row]))) {
      const int width = 12 * static_cast<int>(w.size());
      out.push_back(
          ocr_word(text::to_utf8(w), left, 100 + 24 * static_cast<int>(row), width, 20, key));
      left += width + 10;
    }
  }
  return out;
}

using Found = std::vector<std::pair<FindingType, std::string>>;

Found kinds(const std::vector<OcrFinding>& found) {
  Found out;
  for (const OcrFinding& f : found) out.emplace_back(f.finding.type, f.finding.text);
  return out;
}

// The evidence of the upright page read on a render turned by `turns`.
OcrEvidence turned_evidence(const std::vector<OcrWord>& upright, int turns) {
  const int width = turns % 2 == 0 ? 1000 : 800;
  const int height = turns % 2 == 0 ? 800 : 1000;
  const RenderTurn turn(turns, width, height);
  std::vector<OcrWord> words;
  for (const OcrWord& w : upright) words.push_back(turn.to_render(w));
  OcrEvidence evidence(std::move(words));
  evidence.turn = turn;
  return evidence;
}

TEST(TurnedPageDetection, FindsTheUprightPagesValuesWithBoxesOnTheRender) {
  const DetectionOptions options = fixtures::options_with_all(true);
  const std::vector<OcrWord> page = upright_page();
  const std::vector<OcrFinding> upright = find_ocr_findings(page, options);
  const Found values = {{FindingType::AFM, "094014201"},
                        {FindingType::PHONE, "2101234567"},
                        {FindingType::NAME, "Νικόλαος Γεωργίου"},
                        {FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695"}};
  const Found upright_kinds = kinds(upright);
  for (const auto& v : values) {
    EXPECT_NE(std::find(upright_kinds.begin(), upright_kinds.end(), v), upright_kinds.end())
        << v.second;
  }

  for (int turns = 0; turns < 4; ++turns) {
    SCOPED_TRACE(turns);
    const OcrEvidence evidence = turned_evidence(page, turns);
    const std::vector<OcrFinding> found = find_ocr_findings(evidence, options);
    ASSERT_EQ(found.size(), upright.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      EXPECT_EQ(found[i], evidence.turn.to_render(upright[i])) << found[i].finding.text;
    }
    // The scan's detector and the coverage detector read the same way.
    EXPECT_EQ(detect_ocr_page(evidence, options, std::nullopt, 0), found);
    EXPECT_EQ(detect_ocr_coverage(evidence, options, {}, 0), found);
    if (turns % 2 == 1) {
      // Read as they lie, the sideways lines stand side by side, and the
      // IBAN that runs onto the line below is lost: the fault the turn mends.
      const Found as_lying = kinds(find_ocr_findings(std::vector<OcrWord>(evidence), options));
      EXPECT_EQ(std::find(as_lying.begin(), as_lying.end(), values[3]), as_lying.end());
    }
  }
}

}  // namespace
}  // namespace quorvel
