// The residual scan over exports of the corpus documents with the real OCR
// engine. On every page one value (a tax number or an IBAN) is left out of
// the export and the others are confirmed and painted; the scan is given
// every value as confirmed. It reports the value left out on its page and
// no hit holds the text of a painted value. One text-layer file (a native
// source read as an output) covers the text-layer road.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

// The value of a page that the export leaves readable: its first tax
// number or IBAN.
std::vector<std::size_t> left_out(const fixtures::CorpusDocument& document) {
  std::vector<std::size_t> out;
  std::vector<int> pages_done;
  for (std::size_t i = 0; i < document.values.size(); ++i) {
    const CorpusValue& v = document.values[i];
    if (v.type != FindingType::AFM && v.type != FindingType::IBAN) continue;
    if (std::find(pages_done.begin(), pages_done.end(), v.page) != pages_done.end()) continue;
    pages_done.push_back(v.page);
    out.push_back(i);
  }
  return out;
}

std::string without_blanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// A hit on the value's page that holds its text (blanks aside).
bool reported(const ResidualScanResult& result, const CorpusValue& v) {
  return std::any_of(result.findings.begin(), result.findings.end(), [&](const ResidualFinding& h) {
    return h.page_number == v.page &&
           without_blanks(h.text).find(without_blanks(v.text)) != std::string::npos;
  });
}

std::string hits_of(const ResidualScanResult& result) {
  std::string out;
  for (const ResidualFinding& h : result.findings) {
    out += "\n  p" + std::to_string(h.page_number) + " " + h.label + " \"" + h.text + "\"";
  }
  return out;
}

std::vector<Finding> as_findings(const std::vector<CorpusValue>& values) {
  std::vector<Finding> out;
  for (const CorpusValue& v : values) out.emplace_back(v.type, v.text, v.page, "regex");
  return out;
}

class ResidualCorpus : public ::testing::TestWithParam<CorpusCase> {};

TEST_P(ResidualCorpus, TheValueLeftOutIsReportedAndNoPaintedValueIs) {
  const fixtures::CorpusFile file(GetParam());
  const fixtures::CorpusDocument& document = file.document;
  const std::vector<std::size_t> readable = left_out(document);
  ASSERT_FALSE(readable.empty());
  std::vector<CorpusValue> painted;
  for (std::size_t i = 0; i < document.values.size(); ++i) {
    if (std::find(readable.begin(), readable.end(), i) == readable.end()) {
      painted.push_back(document.values[i]);
    }
  }
  const DetectionOptions options = fixtures::main_window_options();
  const VezizeionSummary summary = vezize_confirmed_findings(
      file.pdf, file.dir / "document_out.pdf", as_findings(painted), options);

  const std::vector<Finding> confirmed = as_findings(document.values);
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult result = scan_vezizeed_pdf(summary.output_path, confirmed, args);
  EXPECT_FALSE(result.clean);
  for (const std::size_t i : readable) {
    const CorpusValue& v = document.values[i];
    EXPECT_TRUE(reported(result, v)) << v.text << " p" << v.page << hits_of(result);
  }
  for (const CorpusValue& v : painted) {
    EXPECT_FALSE(reported(result, v)) << v.text << " p" << v.page << hits_of(result);
  }
  for (const ResidualFinding& h : result.findings) {
    EXPECT_EQ(h.extraction, Extraction::OCR) << h.text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, ResidualCorpus,
    ::testing::Values(CorpusCase{CorpusKind::lease, CorpusVariant::native},
                      CorpusCase{CorpusKind::lease, CorpusVariant::scanned},
                      CorpusCase{CorpusKind::invoice, CorpusVariant::native},
                      CorpusCase{CorpusKind::invoice, CorpusVariant::sandwich},
                      CorpusCase{CorpusKind::filled_form, CorpusVariant::scanned}),
    [](const auto& info) { return fixtures::corpus_case_name(info.param); });

// A file whose pages keep their text layer is read from it: every value is
// reported on its glyphs, known to the scan.
TEST(ResidualCorpusTextLayer, ANativeFileIsReadFromItsTextLayer) {
  const fixtures::CorpusFile file(CorpusCase{CorpusKind::invoice, CorpusVariant::native});
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  const ResidualScanResult result =
      scan_vezizeed_pdf(file.pdf, as_findings(file.document.values), args);
  EXPECT_EQ(cache.engine_calls(), 0u);
  for (const CorpusValue& v : file.document.values) {
    EXPECT_TRUE(reported(result, v)) << v.text << " p" << v.page << hits_of(result);
  }
  const bool located = std::any_of(result.findings.begin(), result.findings.end(),
                                   [](const ResidualFinding& h) {
                                     return h.extraction == Extraction::NATIVE &&
                                            !h.bbox_parts.empty();
                                   });
  EXPECT_TRUE(located);
}

}  // namespace
}  // namespace quorvel
