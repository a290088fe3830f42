// The main window's export worker with the real residual scan over a text
// page: a value the user unticked and a person the user dismissed stay
// readable on purpose, so the verdict is PASS and the report counts them as
// kept; any other value left readable makes it FAIL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/export_run.h"
#include "flow/file_review_build.h"
#include "pdf/source_version.h"
#include "review/review_selection.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The identity page's tax number, IBAN and both prints of the name, as the
// analysis lists them, every one ticked.
struct Identity {
  fixtures::TempDir dir;
  fs::path pdf = fixtures::identity_pdf(dir / "identity.pdf");
  std::string version = document_version(pdf);
  Finding afm = located(FindingType::AFM, fixtures::kTaxNumber);
  Finding iban = located(FindingType::IBAN, fixtures::kIban);
  Finding name = located(FindingType::NAME, fixtures::kPersonName);
  Finding signature = located(FindingType::NAME, fixtures::kPersonName, 1);

  Finding located(FindingType type, std::string_view text, int occurrence = 0) const {
    Finding f = fixtures::located_finding(pdf, 0, type, text, version, occurrence);
    // A name found by the name model is left to the user's decision.
    f.source = type == FindingType::NAME ? "ner" : "regex";
    return f;
  }
};

struct Choice {
  const char* what;
  bool list_afm;  // false: the tax number is not in the list at all
  const char* verdict;
};

ReportJson exported(const Identity& id, const Choice& c, std::string* hits) {
  std::vector<Finding> listed = {id.iban, id.name, id.signature};
  if (c.list_afm) listed.insert(listed.begin(), id.afm);
  FileReview review(id.pdf, listed, std::vector<bool>(listed.size(), true), id.version,
                    fixtures::main_window_options());
  // The user unticks the IBAN and dismisses the name in both its prints.
  review.selection->choose(review, id.iban, false);
  for (const Finding* person : {&id.name, &id.signature}) {
    review.selection->resolve_person(review, *person, PersonState::DISMISSED);
  }
  review.selection->apply(review);
  // The OCR pass has nothing to add to a text page.
  review.augmentation_status = "completed";

  export_flow::ExportSnapshot snapshot;
  snapshot.options = fixtures::main_window_options();
  snapshot.name_targets = combined_name_targets({}, {});
  snapshot.reviews = {review.deep_copy()};
  snapshot.simple_mode = true;
  snapshot.full_verification = true;
  const std::optional<export_flow::ExportRun> run = export_flow::run_export(snapshot, {});
  if (!run || run->results.size() != 1 || !run->results[0].preflight) {
    ADD_FAILURE() << "no report";
    return ReportJson::object();
  }
  for (const auto& [path, outcome] : run->residual_results) {
    if (const auto* scan = std::get_if<ResidualScanResult>(&outcome)) {
      for (const ResidualFinding& h : scan->findings) *hits += "\n  " + h.label + " \"" + h.text + "\"";
    }
  }
  return *run->results[0].preflight;
}

TEST(KeptValuesRoad, WhatTheUserKeptIsCountedAndAnythingElseFails) {
  fixtures::TestDigestKey key;
  fixtures::EnvGuard env;
  const Identity id;
  env.set("LOCALAPPDATA", (id.dir / "local").string());
  env.set("APPDATA", (id.dir / "roaming").string());
  const Choice cases[] = {
      {"the tax number painted, the rest kept", true, "PASS"},
      {"the tax number never listed, so left readable", false, "FAIL"},
  };
  ASSERT_TRUE(requires_person_review(id.name));
  for (const Choice& c : cases) {
    SCOPED_TRACE(c.what);
    std::string hits;
    const ReportJson report = exported(id, c, &hits);
    EXPECT_EQ(report.value("preflight_status", ""), c.verdict) << report.value("reasons", ReportJson()).dump() << hits;
    EXPECT_EQ(report.value("product_preflight_status", ""), c.verdict);
    const ReportJson evidence = report.value("residual_evidence", ReportJson::object());
    if (std::string(c.verdict) == "PASS") {
      EXPECT_EQ(report["residual_scan_status"], "clean") << hits;
      EXPECT_GE(evidence.value("kept_by_review", 0), 2) << evidence.dump();
      // The count, never the value.
      EXPECT_EQ(evidence.dump().find(fixtures::kIban), std::string::npos);
    } else {
      EXPECT_EQ(report["residual_scan_status"], "detected") << hits;
      EXPECT_GE(evidence.value("remaining_alerts", 0), 1) << evidence.dump();
    }
  }
}

// The scan looks for every listed value as a known one but those the user
// kept on purpose: a value that merely starts unticked, which nobody decided
// on, is still looked for.
TEST(KeptValuesRoad, TheScanLooksForAllButWhatTheUserKept) {
  fixtures::TestDigestKey key;
  fixtures::EnvGuard env;
  const Identity id;
  env.set("LOCALAPPDATA", (id.dir / "local").string());
  Finding undecided = id.located(FindingType::LABELED_IDENTIFIER, "7α");
  undecided.source = "label_context_review";
  const std::vector<Finding> listed = {id.afm, id.iban, id.name, id.signature, undecided};
  FileReview review(id.pdf, listed, {true, true, true, true, false}, id.version,
                    fixtures::main_window_options());
  review.selection->choose(review, id.iban, false);
  for (const Finding* person : {&id.name, &id.signature}) {
    review.selection->resolve_person(review, *person, PersonState::DISMISSED);
  }
  review.selection->apply(review);

  export_flow::ExportSnapshot snapshot;
  snapshot.options = fixtures::main_window_options();
  snapshot.reviews = {review.deep_copy()};
  snapshot.simple_mode = true;
  std::vector<std::string> looked_for;
  export_flow::ExportSeams seams;
  seams.scan = [&](const fs::path& output, std::span<const Finding> known, const ResidualScanArgs&) {
    for (const Finding& f : known) looked_for.push_back(f.text);
    ResidualScanResult clean;
    clean.output_version = document_version(output);
    return clean;
  };
  ASSERT_TRUE(export_flow::run_export(snapshot, {}, seams).has_value());
  EXPECT_EQ(looked_for, (std::vector<std::string>{std::string(fixtures::kTaxNumber), "7α"}));
}

}  // namespace
}  // namespace quorvel
