/*
 * Exports a source PDF once, then gives each fixture its own copies of the source and output to
 * change. SourceExport runs the export, and statement_export keeps one such result for the
 * program's life, shared read-only. The constructors of CorrectionOutput hand an export to init,
 * which copies both files, points review and result at the copies, and writes a report built from
 * the alerts. After that, report is the working state: decide edits it and save writes it out,
 * while id reads alert ids from it.
 */
#include "support/correction_fixtures.h"

#include <functional>
#include <stdexcept>

#include "base/json_text.h"
#include "flow/document_export.h"
#include "lexicons/lexicons.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "support/corpus_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel::fixtures {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {
constexpr const char* kSourceName = "statement.pdf";
constexpr const char* kOutputName = "statement_vezizeed.pdf";
}  // namespace

// A source and its export in a folder of their own.
struct SourceExport {
  // `source_pdf` exported with `findings` (located, of its version) checked.
  SourceExport(const std::string& source_pdf, const std::function<std::vector<Finding>()>& findings_of) {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    write_file(dir / kSourceName, source_pdf);
    version = document_version(dir / kSourceName);
    // The callback runs only now, after the version is known, so each finding can be stamped with
    // the version of the file just written.
    for (Finding f : findings_of()) {
      f.source_version = version;
      findings.push_back(std::move(f));
    }
    FileReview review(dir / kSourceName, findings, std::vector<bool>(findings.size(), true),
                      version);
    result = run_confirmed_vezizeion(review, main_window_options(), NameTargets{}, {},
                                     dir / kOutputName);
    if (!result.succeeded()) throw std::runtime_error("the fixture export failed: " + *result.error);
  }
  TempDir dir;
  std::string version;
  std::vector<Finding> findings;
  FileVezizeionResult result;
};

namespace {

// The statement with every value painted, made once per test program.
const SourceExport& statement_export() {
  // The first call does the export and later calls reuse it. If the export throws, the static
  // stays unset and the next call tries again.
  static const SourceExport made = [] {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    const CorpusDocument document = corpus_document(CorpusKind::bank_statement);
    // Capturing document by reference works because the callback is called inside the constructor,
    // while document still exists.
    return SourceExport(corpus_pdf(document, CorpusVariant::native), [&document] {
      std::vector<Finding> located;
      for (const CorpusValue& v : document.values) located.push_back(located_value(document, v, v.text));
      return located;
    });
  }();
  return made;
}

}  // namespace

// The review starts empty because its source path exists only once init has copied the file; init
// then replaces it.
CorrectionOutput::CorrectionOutput(const std::vector<AlertSpec>& alerts)
    : review(fs::path(), std::vector<Finding>{}, {}) {
  init(statement_export(), alerts);
}

CorrectionOutput::CorrectionOutput(const std::vector<AlertSpec>& alerts,
                                   const std::string& source_pdf)
    : review(fs::path(), std::vector<Finding>{}, {}) {
  // This export's folder lasts only until the constructor ends, so init must copy what it needs
  // rather than keep paths into it.
  const SourceExport made(source_pdf, [] { return std::vector<Finding>{}; });
  init(made, alerts);
}

void CorrectionOutput::init(const SourceExport& made, const std::vector<AlertSpec>& alerts) {
  source = dir / kSourceName;
  output = dir / kOutputName;
  fs::copy_file(made.dir / kSourceName, source);
  fs::copy_file(made.dir / kOutputName, output);
  review = FileReview(source, made.findings, std::vector<bool>(made.findings.size(), true),
                      made.version, main_window_options());
  review.augmentation_status = "completed";
  result = made.result;
  // The copied result still names the files of the export's own folder, which for the statement is
  // shared by every fixture; these two lines redirect it to this fixture's copies.
  result.input_path = source;
  result.output_path = output;

  ResidualScanResult scan;
  for (const AlertSpec& a : alerts) {
    ResidualFinding hit;
    hit.page_number = a.page;
    // Numbered by the findings already added, so three specs give "alert 0", "alert 1" and "alert
    // 2".
    hit.text = "alert " + std::to_string(scan.findings.size());
    hit.label = "IBAN";
    hit.bbox_parts = a.parts;
    hit.extraction = Extraction::NATIVE;
    scan.findings.push_back(std::move(hit));
  }
  scan.clean = scan.findings.empty();
  scan.output_version = document_version(output);
  report["preflight_status"] = "PASS";
  report["reasons"] = Json::array();
  report["source_version_status"] = "valid";
  report["hidden_data_sanitization_status"] = "completed";
  report["ocr_augmentation_status"] = "completed";
  report["residual_review"] = make_review(scan, Json::object(), made.version);
  refresh_summary(report);
  // The result takes the report as it stands here, after the summary is refreshed; decide later
  // changes report and its file but not this copy.
  result.preflight = report;
  save();
}

std::string CorrectionOutput::id(std::size_t i) const {
  return report["residual_review"]["raw_alerts"].at(i)["id"].get<std::string>();
}

// Events are appended, so a second decision on the same alert leaves the first in place. An index
// past the last alert throws in id, before the report is touched.
void CorrectionOutput::decide(std::size_t i, std::string_view disposition) {
  Json event;
  event["alert_id"] = id(i);
  event["disposition"] = disposition;
  event["timestamp_utc"] = "2026-01-01T00:00:00+00:00";
  event["inspected"] = true;
  event["note"] = "";
  report["residual_review"]["events"].push_back(std::move(event));
  refresh_summary(report);
  save();
}

void CorrectionOutput::save() const { write_report(output, report); }

std::pair<FileReview, FileVezizeionResult> CorrectionOutput::context() const {
  return {review.deep_copy(), result};
}

std::pair<double, double> CorrectionOutput::page_size(int index) const {
  const pdf::Page page = pdf::Document::open(output).load_page(index);
  return {page.width(), page.height()};
}

std::vector<std::string> CorrectionOutput::strays() const {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    const std::string name = entry.path().filename().string();
    // The last name is kOutputName with .pdf replaced by .safety.json, so renaming the output
    // means changing this literal too.
    if (name != kSourceName && name != kOutputName && name != "statement_vezizeed.safety.json") {
      names.push_back(name);
    }
  }
  return names;
}

}  // namespace quorvel::fixtures
