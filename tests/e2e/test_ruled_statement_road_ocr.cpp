// A scanned bank statement whose movements stand in a table ruled in four
// columns (date, description naming the other party, debit, credit), worn as
// a scanner leaves it (grey, skewed by 0.4 degrees, lightly blurred, noisy,
// JPEG) at 200 and 300 DPI, along the road with real OCR: phase 1 and the
// OCR pass, the export of every HIGH and REVIEW finding, and the residual
// scan of an export that leaves values of the table readable. Every value of
// the page but the listed ones is found and every ink pixel of it is dark
// in the copy; the scan reports each value left out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "export/vezizeor.h"
#include "residual/residual_scan.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::CorpusCase;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;

std::string without_blanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

std::string listing(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += "\n  " + std::string(to_string(f.type)) + " \"" + f.text + "\" " +
           std::string(to_string(f.confidence()));
  }
  return out;
}

// The categories of the main window with the card numbers ticked, as for a
// bank statement.
DetectionOptions statement_options() {
  DetectionOptions options = fixtures::main_window_options();
  options.card_number = true;
  return options;
}

// The values the road leaves unfound, their ink readable in the copy unless
// they are painted under a finding of other text, and why: a listed value
// that is found fails.
struct Miss {
  CorpusVariant variant;
  std::string text;
  const char* cause;
  bool readable = true;
};
const std::vector<Miss>& listed_misses() {
  static const std::vector<Miss> misses;
  return misses;
}

const Miss* listed(CorpusVariant variant, const CorpusValue& value) {
  for (const Miss& m : listed_misses()) {
    if (m.variant == variant && m.text == value.text) return &m;
  }
  return nullptr;
}

class RuledStatementRoad : public ::testing::TestWithParam<CorpusVariant> {
 protected:
  // The export's OCR re-scan of a page, as the program installs it.
  void SetUp() override { install_analysis_services(); }
};

TEST_P(RuledStatementRoad, EveryValueOfTheTableIsFoundAndDarkInTheCopy) {
  const fixtures::CorpusFile file(CorpusCase{CorpusKind::ruled_statement, GetParam()});
  const DetectionOptions options = statement_options();
  const std::vector<Finding> findings = fixtures::road_findings(file.pdf, options);
  ASSERT_EQ(file.document.values.size(), 30u);
  std::set<int> readable;
  for (std::size_t i = 0; i < file.document.values.size(); ++i) {
    const CorpusValue& value = file.document.values[i];
    const Miss* miss = listed(GetParam(), value);
    if (miss && miss->readable) readable.insert(static_cast<int>(i));
    EXPECT_EQ(fixtures::is_found(value, findings), miss == nullptr)
        << to_string(value.type) << " " << value.text << (miss ? " listed: " : " missed")
        << (miss ? miss->cause : "") << "; found:" << listing(findings);
  }
  std::vector<Finding> confirmed;
  for (const Finding& f : findings) {
    if (f.confidence() == Confidence::HIGH || f.confidence() == Confidence::REVIEW)
      confirmed.push_back(f);
  }
  const VezizeionSummary summary =
      vezize_confirmed_findings(file.pdf, file.dir / "document_out.pdf", confirmed, options);
  EXPECT_TRUE(summary.unresolved().empty());
  file.expect_sound_copy(summary.output_path, readable);
}

// The export paints what the road finds but a name and a date of two rows
// of the table; the residual scan, given every value as confirmed, reports
// those two and no painted value. (The listed misses stay readable too; a
// name whose surname alone the road finds is then half painted, which the
// scan need not report.)
TEST_P(RuledStatementRoad, TheResidualScanReportsTheTableValuesLeftReadable) {
  const fixtures::CorpusFile file(CorpusCase{CorpusKind::ruled_statement, GetParam()});
  const std::vector<CorpusValue>& values = file.document.values;
  const std::set<std::string> left_out = {"Γεώργιος Παπαδόπουλος", "15/03/2024"};
  const std::set<std::string> left_words = {"Γεώργιος", "Παπαδόπουλος", "15/03/2024"};
  const DetectionOptions options = statement_options();
  std::vector<Finding> to_paint;
  for (const Finding& f : fixtures::road_findings(file.pdf, options)) {
    const bool confirmed =
        f.confidence() == Confidence::HIGH || f.confidence() == Confidence::REVIEW;
    if (confirmed && !left_out.count(f.text) && !left_words.count(f.text)) to_paint.push_back(f);
  }
  const VezizeionSummary summary =
      vezize_confirmed_findings(file.pdf, file.dir / "document_out.pdf", to_paint, options);
  std::vector<Finding> confirmed;
  for (const CorpusValue& v : values) confirmed.emplace_back(v.type, v.text, v.page, "regex");
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult result = scan_vezizeed_pdf(summary.output_path, confirmed, args);
  EXPECT_FALSE(result.clean);
  std::string hits;
  for (const ResidualFinding& h : result.findings) hits += "\n  " + h.label + " \"" + h.text + "\"";
  for (const CorpusValue& v : values) {
    const bool reported =
        std::any_of(result.findings.begin(), result.findings.end(), [&](const ResidualFinding& h) {
          return without_blanks(h.text).find(without_blanks(v.text)) != std::string::npos;
        });
    if (listed(GetParam(), v)) continue;
    EXPECT_EQ(reported, left_out.count(v.text) == 1) << v.text << hits;
  }
}

INSTANTIATE_TEST_SUITE_P(Scans, RuledStatementRoad,
                         ::testing::Values(CorpusVariant::native, CorpusVariant::worn_200dpi, CorpusVariant::worn_300dpi),
                         [](const auto& info) { return std::string(fixtures::to_string(info.param)); });

}  // namespace
}  // namespace quorvel
