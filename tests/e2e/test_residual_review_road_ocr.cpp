// A real export of a generated two-page Greek bank statement whose IBAN is
// left unchecked, scanned again with the real OCR engine, turned into a
// review block and reviewed through a session to its completion. The
// output stays byte-identical throughout and the report never holds the
// IBAN or an identity that plain hashing of its members could recover.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "base/install_secret.h"
#include "base/json_text.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/residual_scan.h"
#include "residual/safety_report_file.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;

std::string digits_of(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c >= '0' && c <= '9') out.push_back(c);
  }
  return out;
}

TEST(ResidualReviewRoad, AnUncheckedIbanIsReviewedToCompletion) {
  install_analysis_services();
  const auto previous_key = install_secret::set_digest_key_for_testing("road review key");
  const fixtures::CorpusFile file({CorpusKind::bank_statement, CorpusVariant::native});
  std::vector<Finding> painted;
  std::vector<Finding> confirmed;
  std::string iban;
  for (const CorpusValue& v : file.document.values) {
    confirmed.emplace_back(v.type, v.text, v.page, "regex");
    if (v.type == FindingType::IBAN && iban.empty()) {
      iban = v.text;
      continue;
    }
    painted.push_back(confirmed.back());
  }
  ASSERT_FALSE(iban.empty());
  const DetectionOptions options = fixtures::main_window_options();
  const VezizeionSummary summary =
      vezize_confirmed_findings(file.pdf, file.dir / "statement_vezizeed.pdf", painted, options);
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult scan = scan_vezizeed_pdf(summary.output_path, confirmed, args);
  const auto iban_hit =
      std::find_if(scan.findings.begin(), scan.findings.end(), [&](const ResidualFinding& h) {
        return digits_of(h.text).find(digits_of(iban)) != std::string::npos;
      });
  ASSERT_NE(iban_hit, scan.findings.end());
  const std::size_t iban_index = static_cast<std::size_t>(iban_hit - scan.findings.begin());
  const std::string output_bytes = fixtures::read_file(summary.output_path);

  ReportJson report;
  report["preflight_status"] = "PASS";
  report["residual_review"] = make_review(scan, ReportJson::object(), document_version(file.pdf));
  refresh_summary(report);
  write_safety_report(summary.output_path, report);
  EXPECT_EQ(report["product_preflight_status"], "FAIL");

  ReviewSession session(summary.output_path);
  const std::string iban_id = report["residual_review"]["raw_alerts"][iban_index]["id"];
  for (const ReportJson* alert : session.alerts()) session.visit((*alert)["id"]);
  session.decide(iban_id, "confirmed_residual");
  EXPECT_EQ(session.report()["product_preflight_status"], "FAIL");
  session.decide(iban_id, "unresolved");
  EXPECT_EQ(session.report()["product_preflight_status"], "FAIL");
  const ReportJson finished = session.finalize();
  EXPECT_EQ(finished["product_preflight_status"], "PASS");
  EXPECT_EQ(load_review(summary.output_path), finished);
  EXPECT_EQ(fixtures::read_file(summary.output_path), output_bytes);

  // Neither the IBAN nor its digits, raw or escaped, nor the bare id.
  const std::string text = fixtures::read_file(safety_report_path(summary.output_path));
  std::string compact = iban;
  std::erase(compact, ' ');
  std::string escaped_digits;
  for (const char c : digits_of(iban).substr(0, 8)) escaped_digits += "\\u003" + std::string(1, c);
  for (const std::string& needle :
       {iban, compact, digits_of(iban), digits_of(iban).substr(4, 12), escaped_digits}) {
    EXPECT_EQ(text.find(needle), std::string::npos) << needle;
  }
  const ReportJson& alert = finished["residual_review"]["raw_alerts"][iban_index];
  const ReportJson identity = ReportJson::array(
      {finished["residual_review"]["binding"], alert["page"].get<int>() - 1, alert["bbox_parts"],
       alert["category"], alert["extraction"], json_text::digest(ReportJson(iban_hit->text))});
  const std::string bare_key = json_text::digest(identity);
  for (int ordinal = 0; ordinal < 3; ++ordinal) {
    EXPECT_EQ(text.find(json_text::digest(ReportJson::array({bare_key, ordinal}))),
              std::string::npos);
  }
  EXPECT_EQ(text.find(bare_key), std::string::npos);
  install_secret::set_digest_key_for_testing(previous_key);
}

}  // namespace
}  // namespace quorvel
