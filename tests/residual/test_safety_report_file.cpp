/*
 * Checks how a verification's report is stored as JSON beside its output file. A write first looks
 * for an earlier report there: decisions that belong to the same output are merged into the
 * caller's report, and a file that cannot be used is renamed and kept. Beside supplies a temporary
 * folder, an output and fresh reports, and decided() adds a user's confirmation to play the
 * earlier report. The tests then compare three things: the report in memory, the bytes on disk and
 * the names in the folder, where a leftover temporary file would show.
 */
#include "residual/safety_report_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "base/errors.h"
#include "base/install_secret.h"
#include "base/json_text.h"
#include "pdf/source_version.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using fixtures::read_file;
using fixtures::TempDir;

namespace {

// Installs a digest key for the life of the object and puts the previous one back at the end, so a
// test that fails or throws does not leave its key to the next.
class TestKey {
 public:
  explicit TestKey(std::string key) : previous_(install_secret::set_digest_key_for_testing(key)) {}
  ~TestKey() { install_secret::set_digest_key_for_testing(previous_); }

 private:
  std::optional<std::string> previous_;
};

// An output file (any bytes: the writer never opens it as a PDF) and the
// report a verification of it would build, with two alerts.
struct Beside {
  // The output has to exist before a report is built, because fresh_report() takes the version of
  // the file on disk.
  Beside() {
    output = dir / "scan_vezizeed.pdf";
    fixtures::write_file(output, "%PDF-1.4 output bytes");
  }
  // Every call builds from the same output, findings and key. That is what lets a decision made on
  // one report be found again on the next: the merge tests rely on two calls agreeing on the
  // binding and the alert ids.
  ReportJson fresh_report() const {
    ResidualScanResult scan;
    for (int i = 0; i < 2; ++i) {
      ResidualFinding f;
      f.page_number = i;
      f.text = "GR1601101250000000012300695";
      f.label = "IBAN";
      f.bbox_parts = {{72.0, 100.0 + i, 200.0, 112.0}};
      f.extraction = Extraction::NATIVE;
      scan.findings.push_back(f);
    }
    scan.clean = false;
    scan.output_version = document_version(output);
    ReportJson report;
    report["preflight_status"] = "PASS";
    report["note"] = "Χρειάζεται επιβεβαίωση";
    report["residual_review"] = make_review(scan, ReportJson::object(), std::string(64, '5'));
    // The summary is derived from residual_review, so it is refreshed only after that block is
    // set.
    refresh_summary(report);
    return report;
  }
  fs::path report_path() const { return safety_report_path(output); }
  // Directory iteration has no defined order, so the names are sorted to be compared with a fixed
  // list.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir.path()))
      out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }

  // Members are built in this order and destroyed in reverse, so the key is in place before
  // anything else here and outlasts the folder.
  TestKey key{"preflight test key"};
  TempDir dir;
  fs::path output;
};

const std::vector<std::string> kOutputAndReport = {"scan_vezizeed.pdf",
                                                   "scan_vezizeed.safety.json"};

// A report as written by an earlier verification, with a confirmation.
ReportJson decided(const Beside& b) {
  ReportJson report = b.fresh_report();
  ReportJson e;
  // The event points at an alert by id, so it has to be taken from this report's own first alert.
  e["alert_id"] = report["residual_review"]["raw_alerts"][0]["id"];
  e["disposition"] = "confirmed_residual";
  e["timestamp_utc"] = "2026-01-01T00:00:00+00:00";
  e["inspected"] = true;
  e["note"] = "";
  report["residual_review"]["events"].push_back(e);
  // The event was added after the summary was made; without a second refresh the summary would not
  // count it.
  refresh_summary(report);
  return report;
}

}  // namespace

TEST(SafetyReportPath, Table) {
  // Only the last extension is replaced, so "a.b.pdf" keeps its "a.b"; its case does not matter,
  // and a name without one simply gets the suffix.
  const std::pair<const char*, const char*> cases[] = {
      {"/d/statement_vezizeed.pdf", "/d/statement_vezizeed.safety.json"},
      {"/d/a.b.pdf", "/d/a.b.safety.json"},
      {"/d/noext", "/d/noext.safety.json"},
      {"rel/x.PDF", "rel/x.safety.json"},
  };
  for (const auto& [output, report] : cases)
    EXPECT_EQ(safety_report_path(output), fs::path(report));
}

TEST(WriteSafetyReport, NoPreviousReport) {
  Beside b;
  ReportJson report = b.fresh_report();
  report["residual_review_summary"] = "left as it is";  // no refresh without a merge
  const ReportJson passed = report;
  EXPECT_EQ(write_safety_report(b.output, report), b.report_path());
  EXPECT_EQ(report, passed);
  const std::string text = read_file(b.report_path());
  EXPECT_EQ(text, json_text::report_text(passed));
  // The Greek note must be written as escapes, since no byte reaches 0x80; parsing the text gives
  // the same letters back.
  EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
  EXPECT_EQ(json_text::parse_text(text)["note"], "Χρειάζεται επιβεβαίωση");
  EXPECT_EQ(b.names(), kOutputAndReport);
}

TEST(WriteSafetyReport, MergesDecisionsOfTheSameBinding) {
  Beside b;
  write_report(b.output, decided(b));
  ReportJson report = b.fresh_report();
  write_safety_report(b.output, report);
  const ReportJson on_disk = json_text::parse_text(read_file(b.report_path()));
  // The merge changes the caller's report too, so memory and disk hold the same decisions
  // afterwards.
  EXPECT_EQ(on_disk, report);
  EXPECT_EQ(on_disk["residual_review"]["events"].size(), 1u);
  EXPECT_EQ(on_disk["residual_review_summary"]["confirmed_residuals"], 1);
  EXPECT_EQ(b.names(), kOutputAndReport);
  // The report holds neither the IBAN nor its digits.
  EXPECT_EQ(read_file(b.report_path()).find("0000000012300695"), std::string::npos);
}

TEST(WriteSafetyReport, DamagedPreviousReportIsKeptAside) {
  Beside b;
  // This report is valid JSON and holds a confirmation, but a block that lacks one of its keys is
  // not merged even in part.
  ReportJson no_history = decided(b);
  no_history["residual_review"].erase("history");
  const std::pair<const char*, std::string> cases[] = {
      {"not JSON", "{\"residual_review\": "},
      {"an array", "[1, 2]"},
      {"a block without history", json_text::report_text(no_history)},
      {"a foreign object", "{\"owner\": \"another program\"}"},
      {"a byte-order mark", "\xEF\xBB\xBF{}"},
  };
  int n = 0;
  for (const auto& [name, bytes] : cases) {
    fixtures::write_file(b.report_path(), bytes);
    ReportJson report = b.fresh_report();
    const ReportJson passed = report;
    write_safety_report(b.output, report);
    ++n;
    // Names already taken are not reused: the five rounds leave .damaged, .damaged-2 and so on up
    // to .damaged-5.
    const fs::path kept = fs::path(b.report_path().string() +
                                   (n == 1 ? ".damaged" : ".damaged-" + std::to_string(n)));
    EXPECT_EQ(read_file(kept), bytes) << name;
    EXPECT_EQ(read_file(b.report_path()), json_text::report_text(passed)) << name;
    EXPECT_EQ(report["residual_review"]["events"], ReportJson::array()) << name;
  }
  // The output, the current report and the five files kept aside make 7 names.
  EXPECT_EQ(b.names().size(), 2u + n);
}

TEST(WriteSafetyReport, FailuresLeaveThePreviousFile) {
  Beside b;
  write_report(b.output, decided(b));
  const std::string before = read_file(b.report_path());

  // A value with no JSON text.
  ReportJson bad = b.fresh_report();
  // The byte 0xFF cannot occur in UTF-8, so the report cannot be turned into text and the write
  // fails before the file is replaced.
  bad["note"] = std::string("\xff");
  EXPECT_THROW(write_safety_report(b.output, bad), ValueError);
  EXPECT_EQ(read_file(b.report_path()), before);
  EXPECT_EQ(b.names(), kOutputAndReport);

  // A new report whose summary cannot be refreshed is its own fault: the
  // previous file is neither merged, kept aside nor replaced.
  ReportJson no_alerts = b.fresh_report();
  no_alerts["residual_review"].erase("raw_alerts");
  EXPECT_THROW(write_safety_report(b.output, no_alerts), KeyError);
  EXPECT_EQ(read_file(b.report_path()), before);
  EXPECT_EQ(b.names(), kOutputAndReport);

  // A folder in the way of the rename.
  const fs::path blocked = b.dir / "blocked.pdf";
  fs::create_directory(b.dir / "blocked.safety.json");
  EXPECT_THROW(write_report(blocked, b.fresh_report()), fs::filesystem_error);
  // The same report gave a ValueError above; here the folder in the way is met first, before the
  // text is made.
  EXPECT_THROW(write_safety_report(blocked, bad), fs::filesystem_error);
  // An output folder that does not exist.
  EXPECT_THROW(write_report(b.dir / "missing" / "x.pdf", b.fresh_report()), fs::filesystem_error);
  // A folder that does not take new files (owner permissions do not stop root).
  if (geteuid() != 0) {
    fs::create_directory(b.dir / "ro");
    chmod((b.dir / "ro").c_str(), 0555);
    EXPECT_THROW(write_report(b.dir / "ro" / "x.pdf", b.fresh_report()), fs::filesystem_error);
    chmod((b.dir / "ro").c_str(), 0755);
    // Removed so that the list of names below is the same whether or not the tests run as root.
    fs::remove(b.dir / "ro");
  }
  EXPECT_EQ(b.names(), (std::vector<std::string>{"blocked.safety.json", "scan_vezizeed.pdf",
                                                 "scan_vezizeed.safety.json"}));
  EXPECT_EQ(read_file(b.report_path()), before);
}

// If the second write read the earlier report before it had the lock, it would find no events and
// then overwrite the decision saved meanwhile. The single event in second shows that reading and
// writing happen under one hold of the lock.
TEST(WriteSafetyReport, SecondWriterMergesTheFirst) {
  Beside b;
  ReportJson first = b.fresh_report();
  write_safety_report(b.output, first);
  ReportJson second = b.fresh_report();
  std::thread writer;
  {
    std::lock_guard lock(REPORT_LOCK());
    // The other thread's write waits for the lock, so it reads what this
    // thread writes under it.
    writer = std::thread([&] { write_safety_report(b.output, second); });
    ReportJson with_decision = decided(b);
    write_report(b.output, with_decision);
  }
  // The join must come after the block above has released the lock; inside it, each thread would
  // wait for the other.
  writer.join();
  EXPECT_EQ(second["residual_review"]["events"].size(), 1u);
  EXPECT_EQ(json_text::parse_text(read_file(b.report_path())), second);
  EXPECT_EQ(b.names(), kOutputAndReport);
}
