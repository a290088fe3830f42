// Ledgers and payslips of our own (tests/data/producers) exported with what
// the analysis finds with the main window's categories, and verified as the
// export flow verifies them. Where the analysis leaves an amount of a money
// column unlisted while the column's other cells, or the other amounts of
// its row or page, are painted, the amount stays readable among paint: the
// verification keeps a blocking alert on it and the copy never passes. A
// copy whose amounts are all painted has no such alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "export/confirmed_export.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_evidence.h"
#include "residual/residual_scan.h"
#include "support/corpus_files.h"
#include "support/road_checks.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

struct Verified {
  std::vector<Finding> listed;
  ResidualScanResult scan;
  ReportJson report;
};

Verified export_and_verify(const fs::path& source, fixtures::TempDir& dir) {
  const DetectionOptions options = fixtures::main_window_options();
  const AnalysisFindings<Finding> held = analyze_pdf(source, options);
  std::vector<Finding> all(held.begin(), held.end());
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      source, options, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  all.insert(all.end(), added.begin(), added.end());
  const fs::path copy = dir.path() / "copy.pdf";
  const VezizeionSummary summary = confirmed_export::vezize_confirmed_findings(source, copy, all, options);
  // For judging the copies with outside checkers: QUORVEL_KEEP_COPIES names a
  // folder that receives each copy under its document's name.
  if (const char* keep = std::getenv("QUORVEL_KEEP_COPIES"); keep != nullptr && *keep != '\0') {
    fs::create_directories(keep);
    fs::copy_file(copy, fs::path(keep) / source.filename(), fs::copy_options::overwrite_existing);
  }
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  args.options = options;
  args.paint = summary.outcomes;
  Verified out;
  out.listed = all;
  out.scan = scan_vezizeed_pdf(copy, summary.findings, args);
  VerifyExportOptions verify;
  verify.residual = out.scan;
  verify.source_version = document_version(source);
  out.report = verify_export(source, copy, summary.findings, summary.outcomes, verify);
  return out;
}

// The blocking hits of the column rule, of the bare amounts' rule and of the
// money rules read over the copy's text, as their figures' digits.
std::vector<std::u32string> column_alerts(const Verified& v) {
  std::vector<std::u32string> out;
  for (const auto& i : v.report.at("residual_evidence").at("retained_indices")) {
    const ResidualFinding& h = v.scan.findings.at(i.get<std::size_t>());
    if (h.evidence == "amount_in_painted_column" || h.evidence.starts_with("bare_amount_") ||
        h.evidence == "money_column_output") {
      out.push_back(fixtures::folded_letters_digits(text::to_u32(h.text)));
    }
  }
  return out;
}

// A document, and its unlisted amounts that the copy shows in no form the
// column rule reads, with why (a listed entry that is alerted fails).
struct Open {
  const char* text;
  const char* cause;
};
struct Document {
  const char* name;
  std::vector<Open> open = {};
};

constexpr const char* kBareNetPay =
    "the net pay stands alone under the deductions' total, with neither sign nor currency sign";
constexpr const char* kTotalRunTogether =
    "the copy's read of the totals' row gives the last total's figures run together "
    "(\"1424127\"), no figure with its cents; the row's other totals are alerted";

constexpr const char* kTotalsGluedToRules =
    "the copy's read of the totals' row glues the figures to the cell rules, read as \"_\" "
    "(\"[_17.975,50|_2.493,20-|\", \"1.241,03-|__14.241,27]\"): no figure after an \"_\" is "
    "alerted";

class ColumnAmounts : public ::testing::TestWithParam<Document> {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// Every planted amount that no listed finding holds is named by a blocking
// alert of the column rule, and then the copy does not pass; each alert of
// the rule names an amount that no listed finding holds.
TEST_P(ColumnAmounts, AnUnlistedAmountAmongPaintedCellsIsABlockingAlert) {
  const Document& d = GetParam();
  const std::optional<fs::path> source = fixtures::own_or_corpus_file(d.name);
  ASSERT_TRUE(source.has_value());
  fixtures::TempDir dir;
  const Verified v = export_and_verify(*source, dir);
  std::vector<std::u32string> listed;
  for (const Finding& f : v.listed) listed.push_back(fixtures::folded_letters_digits(text::to_u32(f.text)));
  const auto is_listed = [&](const std::u32string& key) {
    return std::any_of(listed.begin(), listed.end(),
                       [&](const std::u32string& l) { return l.find(key) != std::u32string::npos; });
  };
  const std::vector<std::u32string> alerts = column_alerts(v);
  int unlisted = 0;
  int named = 0;
  for (const fixtures::PlantedValue& p : fixtures::planted_values(*source)) {
    if (p.kind != "AMOUNT") continue;
    const std::u32string key = fixtures::folded_letters_digits(text::to_u32(p.text));
    if (is_listed(key)) continue;
    ++unlisted;
    const bool alerted = std::any_of(alerts.begin(), alerts.end(), [&](const std::u32string& a) {
      return a.find(key) != std::u32string::npos;
    });
    if (alerted) ++named;
    if (std::find_if(d.open.begin(), d.open.end(), [&](const Open& o) { return p.text == o.text; }) !=
        d.open.end()) {
      EXPECT_FALSE(alerted) << "mended: drop " << p.text << " from the open list";
      continue;
    }
    EXPECT_TRUE(alerted) << "no blocking alert names the unlisted amount " << p.text;
    if (!alerted) {
      for (const ResidualFinding& h : v.scan.findings) {
        std::printf("  hit p%d [%s] \"%s\" %s\n", h.page_number, h.label.c_str(), h.text.c_str(),
                    h.evidence.c_str());
      }
    }
  }
  for (const std::u32string& a : alerts) {
    EXPECT_FALSE(is_listed(a)) << "an alert of the column rule over a listed amount: "
                               << text::to_utf8(a);
  }
  std::printf("%s: unlisted amounts %d, named by the column rule %d, verdict %s\n", d.name,
              unlisted, named, v.report.at("preflight_status").get<std::string>().c_str());
  // No person review is recorded here, so the verdict fails on that alone;
  // the residual part is judged by the scan's status.
  if (unlisted > 0) EXPECT_EQ(v.report.at("residual_scan_status"), "detected");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, ColumnAmounts,
    ::testing::Values(Document{"data:producers/ledger_calc.pdf"},
                      Document{"data:producers/ledger_calc_scanned.pdf"},
                      Document{"data:producers/rl_payslip_twocol.pdf", {{"2.243,76", kBareNetPay}}},
                      Document{"data:producers/rl_payslip_twocol_scanned.pdf", {{"2.243,76", kBareNetPay}}},
                      Document{"data:producers/payroll_calc.pdf"},
                      Document{"data:producers/rl_statement_signed.pdf"},
                      Document{"data:producers/rl_statement_signed_scanned.pdf"},
                      // Bare amounts under a heading wrapped over two lines,
                      // and under section words with no amount heading.
                      Document{"data:producers/calc_payroll_headings.pdf",
                               {{"14.241,27", kTotalRunTogether}}},
                      Document{"data:producers/n_rl_payslip.pdf"},
                      Document{"data:producers/calc_payroll_headings_scanned.pdf",
                               {{"2.493,20", kTotalsGluedToRules},
                                {"14.241,27", kTotalsGluedToRules}}},
                      Document{"data:producers/n_rl_payslip_scanned.pdf"}),
    [](const ::testing::TestParamInfo<Document>& info) {
      return fs::path(info.param.name).stem().string();
    });

// Other values the analysis leaves unlisted that the copy shows: a date
// written year first, and the surname after the paint of a given name that
// the analysis took alone. Each such planted value of `kinds` is held by a
// blocking alert whose rule is `evidence`, and the copy does not pass.
struct Unlisted {
  const char* name;
  std::vector<std::string> kinds;
  std::vector<std::string> evidence;
};

class UnlistedValues : public ::testing::TestWithParam<Unlisted> {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

TEST_P(UnlistedValues, AnUnlistedValueLeftReadableIsABlockingAlert) {
  const Unlisted& d = GetParam();
  const std::optional<fs::path> source = fixtures::own_or_corpus_file(d.name);
  ASSERT_TRUE(source.has_value());
  fixtures::TempDir dir;
  const Verified v = export_and_verify(*source, dir);
  std::vector<std::u32string> listed;
  for (const Finding& f : v.listed) listed.push_back(fixtures::folded_letters_digits(text::to_u32(f.text)));
  std::vector<const ResidualFinding*> alerts;
  for (const auto& i : v.report.at("residual_evidence").at("retained_indices")) {
    const ResidualFinding& h = v.scan.findings.at(i.get<std::size_t>());
    if (std::find(d.evidence.begin(), d.evidence.end(), h.evidence) != d.evidence.end()) {
      alerts.push_back(&h);
    }
  }
  int unlisted = 0;
  for (const fixtures::PlantedValue& p : fixtures::planted_values(*source)) {
    if (std::find(d.kinds.begin(), d.kinds.end(), p.kind) == d.kinds.end()) continue;
    // A name is held word by word; the words that no finding holds are
    // the ones left readable.
    for (const std::u32string& word : text::split(text::to_u32(p.text))) {
      const std::u32string key = fixtures::folded_letters_digits(word);
      const bool held = std::any_of(listed.begin(), listed.end(), [&](const std::u32string& l) {
        return l.find(key) != std::u32string::npos;
      });
      if (held) continue;
      ++unlisted;
      const bool alerted = std::any_of(alerts.begin(), alerts.end(), [&](const ResidualFinding* h) {
        return fixtures::folded_letters_digits(text::to_u32(h->text)).find(key) !=
               std::u32string::npos;
      });
      EXPECT_TRUE(alerted) << "no blocking alert names the unlisted " << p.kind << " " << p.text;
    }
  }
  std::printf("%s: unlisted words %d, alerts %zu, verdict %s\n", d.name, unlisted, alerts.size(),
              v.report.at("preflight_status").get<std::string>().c_str());
  if (unlisted > 0) EXPECT_EQ(v.report.at("residual_scan_status"), "detected");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, UnlistedValues,
    ::testing::Values(Unlisted{"data:producers/n_fodt_certificate.pdf",
                               {"DATE", "BIRTH_DATE"},
                               {"year_first_date"}},
                      Unlisted{"data:producers/n_calc_staff.pdf",
                               {"NAME"},
                               {"surname_beside_painted_given_name"}}),
    [](const ::testing::TestParamInfo<Unlisted>& info) {
      return fs::path(info.param.name).stem().string();
    });

}  // namespace
}  // namespace quorvel
