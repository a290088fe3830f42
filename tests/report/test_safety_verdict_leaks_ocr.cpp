// Whole exports of generated Greek documents, quick and full, through the
// analysis, the export, the residual scan, verify_export and
// write_safety_report, with the per-user and temporary folders pointed at
// fresh ones: no file that the run creates or changes holds a personal value
// in any spelling, nor an id that a plain digest of one would give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/install_secret.h"
#include "base/json_text.h"
#include "base/platform.h"
#include "base/text.h"
#include "export/vezizeor.h"
#include "flow/document_export.h"
#include "flow/output_state.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "residual/safety_report_file.h"
#include "review/review_selection.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"
#include "support/test_files.h"

using namespace quorvel;
using Json = ReportJson;
namespace fs = std::filesystem;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;
using text::nfd;
using text::to_u32;
using text::to_utf8;

namespace {

// ------------------------------------------------------------- spellings

std::string escaped(const std::string& utf8, bool upper, bool every) {
  std::string out;
  for (const char32_t c : to_u32(utf8)) {
    if (c < 0x80 && !every) {
      out.push_back(static_cast<char>(c));
      continue;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, upper ? "\\u%04X" : "\\u%04x",
                  static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

std::string digits_of(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c >= '0' && c <= '9') out.push_back(c);
  return out;
}

// Every spelling of a value that must not stand in a written file: the raw
// text and each word of at least four characters, the \u escapes of their
// non-ASCII characters and of every character (lower and upper hex), their
// decomposed form, and the digits without separators.
std::set<std::string> spellings(const std::string& value) {
  std::vector<std::string> pieces = {value};
  std::string word;
  for (const char c : value + " ") {
    if (c == ' ') {
      if (to_u32(word).size() >= 4 && word != value) pieces.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  std::set<std::string> out;
  for (const std::string& piece : pieces) {
    const std::string decomposed = to_utf8(nfd(to_u32(piece)));
    for (const std::string& form : {piece, decomposed}) {
      out.insert(form);
      for (const bool upper : {false, true})
        for (const bool every : {false, true}) out.insert(escaped(form, upper, every));
    }
  }
  if (digits_of(value).size() >= 4) out.insert(digits_of(value));
  return out;
}

// ------------------------------------------------------------- files

using Snapshot = std::map<fs::path, std::string>;

Snapshot snapshot(const std::vector<fs::path>& roots) {
  Snapshot files;
  for (const fs::path& root : roots) {
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      if (entry.is_regular_file()) files[entry.path()] = fixtures::read_file(entry.path());
    }
  }
  return files;
}

// The files created or changed since `before`, PDFs and the digest key
// file excepted.
Snapshot written_since(const Snapshot& before, const std::vector<fs::path>& roots) {
  Snapshot changed;
  for (auto& [path, bytes] : snapshot(roots)) {
    if (path.extension() == ".pdf" || path == install_secret::install_secret_path()) continue;
    const auto it = before.find(path);
    if (it == before.end() || it->second != bytes) changed[path] = std::move(bytes);
  }
  return changed;
}

// ------------------------------------------------------------- the run

struct Folders {
  fixtures::TempDir appdata, localappdata, home, tmp;
  fixtures::EnvGuard env;
  Folders() {
    env.set("APPDATA", appdata.path().string());
    env.set("LOCALAPPDATA", localappdata.path().string());
    env.set("HOME", home.path().string());
    env.set("TMPDIR", tmp.path().string());
  }
  std::vector<fs::path> roots() const {
    return {appdata.path(), localappdata.path(), home.path(), tmp.path()};
  }
};

// The plain digests that the ids of a report would be without the key.
std::set<std::string> bare_ids(const FileReview& review, const Json& report,
                               const ResidualScanOutcome& residual,
                               const std::vector<CorpusValue>& values) {
  std::set<std::string> ids;
  const std::string path = platform::canonical_path_text(review.path);
  ids.insert(json_text::digest(nlohmann::json::array({path, *review.source_version})));
  for (const auto& finding : review.findings) {
    if (!requires_person_review(*finding)) continue;
    if (const auto id = person_occurrence_identity(review, *finding)) {
      auto box = [](const BBox& b) { return nlohmann::json::array({b.x0, b.y0, b.x1, b.y1}); };
      nlohmann::json parts = nlohmann::json::array();
      for (const BBox& part : id->parts) parts.push_back(box(part));
      const nlohmann::json lineage =
          id->lineage_type == FindingType::NAME
              ? nlohmann::json(id->logical)
              : nlohmann::json::array({std::string(to_string(id->lineage_type)), id->logical});
      ids.insert(json_text::digest(nlohmann::json::array(
          {"person-occurrence-v2", nlohmann::json::array({id->document, id->source_version,
                                                          id->page, box(id->envelope), parts,
                                                          lineage})})));
    }
  }
  for (const CorpusValue& v : values) ids.insert(json_text::digest(Json(v.text)));
  // Alert ids: [binding, page, boxes, label, extraction, digest of the text],
  // then that key with its ordinal.
  if (const auto* scan = std::get_if<ResidualScanResult>(&residual)) {
    const Json& binding = report["residual_review"]["binding"];
    for (const ResidualFinding& hit : scan->findings) {
      Json boxes = Json::array();
      for (const BBox& b : hit.bbox_parts) boxes.push_back(Json::array({b.x0, b.y0, b.x1, b.y1}));
      const std::string key = json_text::digest(
          Json::array({binding, hit.page_number, boxes, hit.label,
                       std::string(to_string(hit.extraction)), json_text::digest(Json(hit.text))}));
      ids.insert(key);
      ids.insert(json_text::digest(Json(hit.text)));
      for (int ordinal = 0; ordinal < 3; ++ordinal)
        ids.insert(json_text::digest(Json::array({key, ordinal})));
    }
  }
  return ids;
}

struct Export {
  Json report;
  Snapshot written;
  std::set<std::string> ids;
  // The document's review and its export result, the report attached.
  std::shared_ptr<const FileReview> review;
  FileVezizeionResult result;
};

enum class Mode { quick, full };

// The kind of value left unchecked on each document, for the scan to read
// again from the written copy.
FindingType unchecked_kind(CorpusKind kind) {
  return kind == CorpusKind::invoice ? FindingType::IBAN : FindingType::AMKA;
}

// Analyses, exports, scans (full) and verifies the document, the values of
// one kind left unchecked, and stores the report beside the output.
Export run(const Folders& folders, const fixtures::CorpusFile& file, Mode mode,
           const VerdictServices& services, const Snapshot& before) {
  const DetectionOptions options = fixtures::main_window_options();
  const std::string version = document_version(file.pdf);
  const AnalysisFindings<Finding> analysis = analyze_pdf(file.pdf, options);
  std::vector<bool> checked;
  for (const Finding& f : analysis) checked.push_back(f.type != unchecked_kind(file.document.kind));
  FileReview review(file.pdf, share_findings(analysis), checked, version, options);
  review.selection = std::make_shared<ReviewSelection>();
  const std::vector<Finding> confirmed = review.confirmed_findings();
  const fs::path output = file.dir / (mode == Mode::quick ? "quick_vezizeed.pdf" : "full_vezizeed.pdf");
  const VezizeionSummary summary = vezize_confirmed_findings(file.pdf, output, confirmed, options);

  VerifyExportOptions verify;
  verify.source_version = version;
  verify.detected_findings = analysis;
  verify.review_selection = review.selection;
  if (mode == Mode::full) {
    ResidualScanArgs args;
    args.options = options;
    verify.residual = scan_vezizeed_pdf(summary.output_path, confirmed, args);
  } else {
    verify.residual = ResidualScanSkipped{};
  }
  Export e;
  e.report = verify_export(file.pdf, summary.output_path, confirmed, summary.outcomes, verify,
                           services);
  e.report["export_mode"] = mode == Mode::quick ? "quick" : "full";
  Json switches = Json::object();
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) switches[std::string(name)] = options.*field;
  e.report["verification_options"] = switches;
  write_safety_report(summary.output_path, e.report);

  std::vector<fs::path> roots = folders.roots();
  roots.push_back(file.dir.path());
  e.written = written_since(before, roots);
  e.ids = bare_ids(review, e.report, verify.residual, file.document.values);
  e.review = std::make_shared<const FileReview>(review);
  e.result = FileVezizeionResult{file.pdf, summary.output_path, confirmed, std::nullopt,
                                 summary.outcomes, e.report};
  return e;
}

// `bytes` with every hexadecimal run of 16 or more characters that holds a
// letter (a digest or a random id) blanked out: a short group of a value's
// digits turns up in such a run by chance now and then. A run of digits alone
// stays, so a leaked number is still found.
std::string without_hex_ids(std::string bytes) {
  const auto is_hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (!is_hex(bytes[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    bool letter = false;
    while (end < bytes.size() && is_hex(bytes[end])) letter |= bytes[end++] > '9';
    if (letter && end - i >= 16) std::fill(bytes.begin() + i, bytes.begin() + end, '-');
    i = end;
  }
  return bytes;
}

// `bytes` with every UTC time stamp ("2026-12-20T03:56:07.456789Z") blanked
// out: its microseconds hold a value's group of four digits now and then.
std::string without_time_stamps(std::string bytes) {
  static const std::regex stamp(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?Z?)");
  std::string out;
  std::size_t kept = 0;
  for (auto it = std::sregex_iterator(bytes.begin(), bytes.end(), stamp);
       it != std::sregex_iterator(); ++it) {
    const std::size_t at = static_cast<std::size_t>(it->position());
    out.append(bytes, kept, at - kept);
    out.append(static_cast<std::size_t>(it->length()), '-');
    kept = at + static_cast<std::size_t>(it->length());
  }
  out.append(bytes, kept, std::string::npos);
  return out;
}

void expect_nothing_leaks(const Export& e, const std::vector<CorpusValue>& values) {
  ASSERT_FALSE(e.written.empty());
  for (const auto& [path, bytes] : e.written) {
    SCOPED_TRACE(path.string());
    const std::string text = without_time_stamps(without_hex_ids(bytes));
    for (const CorpusValue& v : values) {
      if (v.type == FindingType::MONEY_AMOUNT || v.type == FindingType::DATE) continue;
      for (const std::string& form : spellings(v.text))
        EXPECT_EQ(text.find(form), std::string::npos) << v.text << " as " << form;
    }
    for (const std::string& id : e.ids) EXPECT_EQ(bytes.find(id), std::string::npos) << id;
  }
}

TEST(LeakCheck, BlanksHexIdsAndKeepsEveryRunOfDigits) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\"id\": \"9c0110fe4d2a7b3e\"", "\"id\": \"----------------\""},
      {"9c0110fe4d2a7b3", "9c0110fe4d2a7b3"},  // 15 characters: not an id
      {"011012500000000123000695", "011012500000000123000695"},
      {"GR16 0110 1250", "GR16 0110 1250"},
  };
  for (const auto& c : cases) EXPECT_EQ(without_hex_ids(c.in), c.out) << c.in;
}

TEST(LeakCheck, BlanksTimeStampsAndKeepsOtherDates) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"\"timestamp_utc\": \"2026-12-20T03:56:07.456789Z\"",
       "\"timestamp_utc\": \"---------------------------\""},
      {"at 2026-12-20T03:56:07Z.", "at --------------------."},
      {"2026-12-20 and 6789", "2026-12-20 and 6789"},
  };
  for (const auto& c : cases) EXPECT_EQ(without_time_stamps(c.in), c.out) << c.in;
}

class SafetyReportLeaks : public ::testing::TestWithParam<CorpusKind> {};

TEST_P(SafetyReportLeaks, NoWrittenFileHoldsAPlantedValue) {
  install_analysis_services();
  Folders folders;
  const fixtures::CorpusFile file({GetParam(), CorpusVariant::native});
  std::vector<fs::path> roots = folders.roots();
  roots.push_back(file.dir.path());
  const Snapshot before = snapshot(roots);

  const Export quick = run(folders, file, Mode::quick, {}, before);
  EXPECT_EQ(quick.report["residual_scan_status"], "skipped");
  expect_nothing_leaks(quick, file.document.values);

  const Export full = run(folders, file, Mode::full, {}, before);
  // The unchecked value is read again from the written copy.
  EXPECT_EQ(full.report["residual_scan_status"], "detected");
  EXPECT_EQ(full.report["residual_evidence"]["status"], "completed");
  EXPECT_FALSE(full.report["residual_evidence"]["retained_indices"].empty());
  EXPECT_GE(full.report["residual_review"]["raw_alerts"].size(), 1u);
  EXPECT_NE(std::find(full.report["reasons"].begin(), full.report["reasons"].end(),
                      preflight_reasons::RESIDUAL_ALERTS),
            full.report["reasons"].end());
  expect_nothing_leaks(full, file.document.values);

  // The output verified again (the report replaced beside it), then a review
  // pass over its alerts that confirms one and finalises the rest.
  const fs::path output = *full.result.output_path;
  ResidualScanOutcome rescanned;
  const output_state::OutputScan scan =
      [&](const fs::path& out, std::span<const Finding> findings,
          const std::function<bool(int)>& confirm, const std::function<void(int, int)>& progress,
          const std::optional<DetectionOptions>& options, std::span<const PaintOutcome> paint) {
        rescanned = maybe_scan_output(out, findings, confirm, progress, options, {}, paint);
        return rescanned;
      };
  const FileVezizeionResult checked = output_state::check_existing_output(
      *full.review, full.result, document_version(output), scan);
  EXPECT_FALSE(checked.preflight->contains("verification_error"));
  EXPECT_EQ((*checked.preflight)["export_mode"], "full");
  EXPECT_EQ((*checked.preflight)["residual_scan_status"], "detected");
  ReviewSession session(output);
  const std::vector<const Json*> alerts = session.alerts();
  ASSERT_FALSE(alerts.empty());
  std::vector<std::string> ids;
  for (const Json* alert : alerts) ids.push_back((*alert)["id"].get<std::string>());
  for (const std::string& id : ids) session.visit(id);
  session.decide(ids.front(), "confirmed_residual");
  session.finalize();

  Export reviewed;
  std::vector<fs::path> all = folders.roots();
  all.push_back(file.dir.path());
  reviewed.written = written_since(before, all);
  reviewed.ids = full.ids;
  const std::set<std::string> rechecked_ids =
      bare_ids(*full.review, *checked.preflight, rescanned, file.document.values);
  reviewed.ids.insert(rechecked_ids.begin(), rechecked_ids.end());
  ASSERT_TRUE(reviewed.written.count(safety_report_path(output)));
  expect_nothing_leaks(reviewed, file.document.values);
}

TEST(SafetyReportLeaks, AFailedAdjudicationKeepsNoneOfItsMessage) {
  install_analysis_services();
  Folders folders;
  const fixtures::CorpusFile file({CorpusKind::earnings_certificate, CorpusVariant::native});
  std::vector<fs::path> roots = folders.roots();
  roots.push_back(file.dir.path());
  const Snapshot before = snapshot(roots);
  std::string name;
  for (const CorpusValue& v : file.document.values)
    if (v.type == FindingType::NAME && name.empty()) name = v.text;
  ASSERT_FALSE(name.empty());

  VerdictServices services;
  services.assess_residuals = [&](const fs::path&, const fs::path&, const ResidualScanResult&,
                                  const std::vector<Finding>&, const std::vector<PaintOutcome>&,
                                  const std::vector<Finding>&) -> Json {
    throw ValueError("cannot judge the hit of " + name);
  };
  const Export full = run(folders, file, Mode::full, services, before);
  const std::size_t hits = full.report["residual_review"]["raw_alerts"].size();
  ASSERT_GE(hits, 1u);
  EXPECT_EQ(full.report["residual_evidence"],
            (Json{{"status", "failed"}, {"raw_alerts", hits}, {"remaining_alerts", hits},
                  {"verified_paint_artifacts", 0}}));
  EXPECT_EQ(full.report["residual_pages"].size() > 0, true);
  EXPECT_NE(std::find(full.report["reasons"].begin(), full.report["reasons"].end(),
                      preflight_reasons::RESIDUAL_ALERTS),
            full.report["reasons"].end());
  expect_nothing_leaks(full, file.document.values);
  for (const auto& [path, bytes] : full.written)
    EXPECT_EQ(bytes.find("cannot judge"), std::string::npos) << path;
}

INSTANTIATE_TEST_SUITE_P(Documents, SafetyReportLeaks,
                         ::testing::Values(CorpusKind::earnings_certificate, CorpusKind::invoice),
                         [](const auto& info) { return std::string(fixtures::to_string(info.param)); });

}  // namespace
