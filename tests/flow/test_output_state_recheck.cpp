// check_existing_output over a real export of a generated document, with a
// scan routine that records how it is called.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/json_text.h"
#include "export/vezizeor.h"
#include "flow/document_export.h"
#include "flow/output_state.h"
#include "pdf/source_version.h"
#include "report/result_presentation.h"
#include "report/safety_verdict.h"
#include "residual/safety_report_file.h"
#include "review/review_selection.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

using namespace quorvel;
using namespace quorvel::output_state;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// The identity page exported with its tax number painted, its quick report
// written beside the output.
struct Exported {
  // Members are initialised in this order and later ones use earlier ones: the source is written
  // into the directory, and its version is read from the written file. Reordering them would read
  // paths before they are set.
  fixtures::TestDigestKey key;
  fixtures::TempDir dir;
  fs::path source = fixtures::identity_pdf(dir / "ταυτότητα.pdf");
  std::string version = document_version(source);
  // Just a path at this point. The file appears when the constructor calls
  // vezize_confirmed_findings, which is why output_version is filled in last.
  fs::path output = dir / "ταυτότητα_vezizeed.pdf";
  std::vector<Finding> selected;
  FileVezizeionResult result;
  std::string output_version;

  // `earlier` changes the quick report before it is written.
  explicit Exported(const std::function<void(Json&)>& earlier = {}) {
    // A single finding on page index 0. The scans below are therefore expected to look for one
    // value unless a test builds its own review.
    selected = {fixtures::located_finding(source, 0, FindingType::AFM, fixtures::kTaxNumber,
                                          version)};
    const VezizeionSummary summary = vezize_confirmed_findings(source, output, selected);
    VerifyExportOptions options;
    options.source_version = version;
    options.augmentation_status = "completed";
    // The quick report is made without a scan, so a later "clean" status can only come from the
    // scan routine a test passes in.
    options.residual = ResidualScanSkipped{};
    Json report = verify_export(source, output, selected, summary.outcomes, options);
    report["export_mode"] = "quick";
    // Runs before the report is both written and copied into the result, so the file on disk and
    // the result start out identical.
    if (earlier) earlier(report);
    write_safety_report(output, report);
    result = FileVezizeionResult{source, output, selected, std::nullopt, summary.outcomes, report};
    output_version = document_version(output);
  }

  // Repeats the source version and augmentation status used for the export. Without options the
  // review names no categories, which leaves the choice to the earlier report.
  FileReview review(std::optional<DetectionOptions> options = std::nullopt) const {
    FileReview r(source, selected, {true}, version, options);
    r.augmentation_status = "completed";
    return r;
  }

  // Raw bytes, not parsed JSON, so that even a rewrite with equal content but other formatting
  // would be noticed.
  std::string report_bytes() const { return fixtures::read_file(safety_report_path(output)); }
};

// A scan routine that records its calls and returns a clean result bound
// to the output's bytes (or `outcome` when set).
struct RecordingScan {
  // Stays 0 when the check gives up before scanning, which is how the failure table tells early
  // refusals from late ones.
  int calls = 0;
  std::optional<DetectionOptions> options;
  std::size_t findings = 0;
  std::vector<std::string> texts;  // of the findings looked for
  bool confirms_large = false;
  std::optional<ResidualScanOutcome> outcome;
  // Called in the middle of a scan. A test can throw from it or change the output file, to imitate
  // trouble that starts after the first checks have passed.
  std::function<void(const fs::path&)> during;

  // The returned routine captures this object by pointer, so the object must stay in place and
  // outlive the check that uses the routine.
  OutputScan scan() {
    return [this](const fs::path& output, std::span<const Finding> found,
                  const std::function<bool(int)>& confirm,
                  const std::function<void(int, int)>& progress,
                  const std::optional<DetectionOptions>& given,
                  std::span<const PaintOutcome>) -> ResidualScanOutcome {
      // Counted before anything that can throw, so a scan that raises is still recorded as one
      // call.
      ++calls;
      options = given;
      findings = found.size();
      // Cleared first, so the list holds the values of the latest call and does not add up over
      // several.
      texts.clear();
      for (const Finding& f : found) texts.push_back(f.text);
      // Asks about 400 pages and stores the answer without acting on it, so a test can see whether
      // the caller agrees to a large document.
      confirms_large = confirm(400);
      // Progress is optional: several tests pass an empty function, and calling that would throw
      // std::bad_function_call.
      if (progress) progress(1, 2);
      if (during) during(output);
      if (outcome) return *outcome;
      // The version is read after the hook has run. If the hook changed the file, this result is
      // bound to the new bytes, and the mismatch is with the version the run recorded earlier.
      return ResidualScanResult{true, {}, document_version(output)};
    };
  }
};

// Turning one switch off gives a set that differs from the full set, and from the default set too,
// which the failure table uses as the mismatching review.
DetectionOptions all_but_afm() {
  DetectionOptions options = all_detection_options();
  options.afm = false;
  return options;
}

// The ordered JSON type keeps insertion order, so comparing two of these arrays compares the order
// of the keys as well as their names.
Json keys_of(const Json& map) {
  Json keys = Json::array();
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  return keys;
}

}  // namespace

TEST(CheckExistingOutput, AVerifiedOutputGetsAFullReportWrittenBesideIt) {
  // The earlier report stores the same switches as the review below. If the two differed, the
  // check would end in a verification error without scanning.
  Exported e([](Json& r) { r["verification_options"] = verification_options_map(all_but_afm()); });
  RecordingScan scan;
  std::vector<std::pair<int, int>> progress;
  // The persist argument is left at its default, and the comparison with the file further down
  // shows that the default writes the report.
  const FileVezizeionResult checked =
      check_existing_output(e.review(all_but_afm()), e.result, e.output_version, scan.scan(),
                            [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(scan.calls, 1);
  EXPECT_TRUE(scan.confirms_large) << "the scan never asks, whatever the page count";
  EXPECT_EQ(scan.options, all_but_afm());
  EXPECT_EQ(scan.findings, 1u);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}})) << "progress passed unchanged";

  const Json& report = *checked.preflight;
  EXPECT_EQ(report["export_mode"], "full");
  EXPECT_EQ(report["residual_scan_status"], "clean");
  EXPECT_EQ(report["preflight_status"], "PASS");
  EXPECT_EQ(report["verification_options"], verification_options_map(all_but_afm()));
  // The afm switch is off here and is still listed first, so a switch that is off is written out
  // and not left out.
  EXPECT_EQ(keys_of(report["verification_options"]).front(), "afm") << "written in field order";
  EXPECT_FALSE(report.contains("verification_error"));
  EXPECT_EQ(json_text::parse_text(e.report_bytes()), report) << "persisted as returned";
  // Every other field is the caller's, and the caller's result is unchanged.
  FileVezizeionResult expected = e.result;
  // Only the report is swapped into a copy of the earlier result, so the comparison covers the
  // paths, findings, error and paint outcomes in one step.
  expected.preflight = report;
  EXPECT_EQ(checked, expected);
  EXPECT_EQ((*e.result.preflight)["export_mode"], "quick");
}

// The later verification looks for what the export's own scan looks for:
// every listed value but one the user unticked on purpose, while a value
// that merely starts unticked is still looked for.
TEST(CheckExistingOutput, TheScanLooksForAllButWhatTheUserKept) {
  const Exported e;
  const Finding iban =
      fixtures::located_finding(e.source, 0, FindingType::IBAN, fixtures::kIban, e.version);
  Finding undecided =
      fixtures::located_finding(e.source, 0, FindingType::LABELED_IDENTIFIER, "7α", e.version);
  // Together with the false flag in the review below, this makes a value that starts unticked
  // without the user having decided anything. It must still be looked for.
  undecided.source = "label_context_review";
  const std::vector<Finding> listed = {e.selected[0], iban, undecided};
  struct Case {
    const char* what;
    bool untick_iban;
    std::vector<std::string> looked_for;
  };
  const Case cases[] = {
      {"nothing unticked on purpose", false,
       {std::string(fixtures::kTaxNumber), std::string(fixtures::kIban), "7α"}},
      {"the IBAN unticked", true, {std::string(fixtures::kTaxNumber), "7α"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FileReview review(e.source, listed, {true, true, false}, e.version);
    review.augmentation_status = "completed";
    if (c.untick_iban) {
      // The untick goes through the review's selection and not through the starting flags. That is
      // what separates a deliberate choice, which drops the IBAN from the scan, from a value that
      // merely began unticked.
      review.selection->choose(review, iban, false);
      review.selection->apply(review);
    }
    RecordingScan scan;
    const FileVezizeionResult checked =
        check_existing_output(review, e.result, e.output_version, scan.scan(), {}, false);
    // Compared as a list, so the values must also arrive in the order in which the review lists
    // them.
    EXPECT_EQ(scan.texts, c.looked_for);
    EXPECT_FALSE(checked.preflight->contains("verification_error")) << checked.preflight->dump();
  }
}

// Either side may supply the categories when the other has none. When neither does, the scan
// receives no options at all and the new report has no verification_options entry, instead of one
// filled with defaults.
TEST(CheckExistingOutput, TheCategoriesComeFromTheEarlierReportOrTheReview) {
  struct Case {
    const char* what;
    std::optional<DetectionOptions> stored;
    std::optional<DetectionOptions> review;
    std::optional<DetectionOptions> scanned;
  };
  const std::vector<Case> cases = {
      {"stored and equal", all_but_afm(), all_but_afm(), all_but_afm()},
      {"stored only", all_but_afm(), std::nullopt, all_but_afm()},
      {"review only", std::nullopt, all_but_afm(), all_but_afm()},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exported e([&](Json& r) {
      // The key is added only when the row has a value. An absent key is the case under test, and
      // a null entry would be something else.
      if (c.stored) r["verification_options"] = verification_options_map(*c.stored);
    });
    RecordingScan scan;
    const FileVezizeionResult checked =
        check_existing_output(e.review(c.review), e.result, e.output_version, scan.scan(), {},
                              /*persist=*/false);
    EXPECT_EQ(scan.calls, 1);
    EXPECT_EQ(scan.options, c.scanned);
    if (c.scanned) {
      EXPECT_EQ((*checked.preflight)["verification_options"], verification_options_map(*c.scanned));
    } else {
      EXPECT_FALSE(checked.preflight->contains("verification_options"));
    }
  }
}

TEST(CheckExistingOutput, StoredSwitchesNameOnlyWhatTheyNameAndNothingElse) {
  // Starts from the default switches and changes only the two that are named. An unknown name, a
  // value that is not a boolean and a container that is not an object are each refused with
  // ValueError.
  const DetectionOptions partial = options_from_verification(Json{{"iban", true}, {"afm", false}});
  DetectionOptions expected;
  expected.iban = true;
  expected.afm = false;
  EXPECT_EQ(partial, expected) << "unnamed switches keep their defaults";
  EXPECT_THROW(options_from_verification(Json{{"tax_office", true}}), ValueError);
  // The number 1 is not accepted as true, so a damaged entry is refused instead of being
  // converted.
  EXPECT_THROW(options_from_verification(Json{{"afm", 1}}), ValueError);
  EXPECT_THROW(options_from_verification(Json::array()), ValueError);
}

// A failed check returns the earlier report with the failure marked in it and leaves the report
// file alone, even though persisting was requested. The caller gets no exception, not even when
// the scan itself throws.
TEST(CheckExistingOutput, EveryFailureKeepsTheEarlierReportAndWritesNothing) {
  struct Case {
    const char* what;
    // The result and version are the test's own copies, so a row can alter what is passed in,
    // while file changes go through the exported fixture.
    std::function<void(Exported&, FileVezizeionResult&, std::optional<std::string>&,
                       RecordingScan&)>
        change;
    std::optional<DetectionOptions> review_options;
    // True for the two rows whose trouble begins inside the scan. For the others the check has to
    // stop before calling it.
    bool scanned;
  };
  const std::vector<Case> cases = {
      {"an error text",
       [](Exported&, FileVezizeionResult& r, auto&, auto&) { r.error = "Ατελής απόκρυψη"; },
       std::nullopt, false},
      {"no output path",
       [](Exported&, FileVezizeionResult& r, auto&, auto&) { r.output_path.reset(); },
       std::nullopt, false},
      {"no output version", [](Exported&, auto&, std::optional<std::string>& v, auto&) { v.reset(); },
       std::nullopt, false},
      {"the output changed since the run",
       [](Exported& e, auto&, auto&, auto&) {
         // One extra byte is enough to change the version. It is added after the fixture recorded
         // the old one, so the recorded version no longer describes the file.
         fixtures::write_file(e.output, fixtures::read_file(e.output) + "%");
       },
       std::nullopt, false},
      {"the source changed",
       [](Exported& e, auto&, auto&, auto&) {
         fixtures::write_file(e.source, fixtures::read_file(e.source) + "%");
       },
       std::nullopt, false},
      {"a stored switch differs from the review's",
       [](Exported&, auto&, auto&, auto&) {}, DetectionOptions{}, false},
      {"a stored key names no switch",
       [](Exported&, FileVezizeionResult& r, auto&, auto&) {
         (*r.preflight)["verification_options"]["tax_office"] = true;
       },
       std::nullopt, false},
      {"the scan raises",
       [](Exported&, auto&, auto&, RecordingScan& s) {
         s.during = [](const fs::path&) { throw std::runtime_error("render failed"); };
       },
       std::nullopt, true},
      {"the output changed during the scan",
       [](Exported&, auto&, auto&, RecordingScan& s) {
         // The file matches when the check begins and differs when the scan returns, so comparing
         // versions only at the start would let this row through.
         s.during = [](const fs::path& out) {
           fixtures::write_file(out, fixtures::read_file(out) + "%");
         };
       },
       std::nullopt, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The stored switches are needed by the rows about a differing switch and an unknown key. The
    // review block is there so that the comparison shows it being carried over untouched.
    Exported e([](Json& r) {
      r["verification_options"] = verification_options_map(all_but_afm());
      r["residual_review"] = make_review(ResidualScanSkipped{}, Json::object(), std::nullopt);
    });
    FileVezizeionResult result = e.result;
    std::optional<std::string> version = e.output_version;
    RecordingScan scan;
    c.change(e, result, version, scan);
    // Read after the row's change, so a later difference could only come from the check itself.
    const std::string before = e.report_bytes();

    const FileVezizeionResult checked = check_existing_output(
        e.review(c.review_options), result, version, scan.scan(), {}, /*persist=*/true);
    EXPECT_EQ(scan.calls, c.scanned ? 1 : 0);
    EXPECT_EQ(e.report_bytes(), before) << "nothing is written";

    // Built from the result as the row left it. In the unknown-key row, for example, the stray
    // "tax_office" entry is expected to remain in the returned report.
    Json expected = *result.preflight;
    expected["verification_error"] = true;
    expected["preflight_status"] = "FAIL";
    expected["product_preflight_status"] = "FAIL";
    expected["export_mode"] = "full";
    EXPECT_EQ(*checked.preflight, expected);
    // Earlier keys keep their places; the new one follows them.
    Json keys = keys_of(*result.preflight);
    // Three of the four marked keys already exist and are overwritten in place. Only
    // verification_error is new, so it is the single key expected at the end.
    keys.push_back("verification_error");
    EXPECT_EQ(keys_of(*checked.preflight), keys);
    EXPECT_EQ(present_result(checked).state, ResultState::TECHNICAL_FAILURE);
    FileVezizeionResult same = result;
    same.preflight = checked.preflight;
    EXPECT_EQ(checked, same);
  }
}

// An error that is set but empty differs from a non-empty one. The scan still runs and no
// verification error is recorded, yet the report fails and lists the manual reason.
TEST(CheckExistingOutput, AnEmptyErrorTextIsVerifiedAsAFailedManualPass) {
  Exported e;
  FileVezizeionResult result = e.result;
  // Assigning "" makes the optional hold an empty text, which is not the same as having no error.
  result.error = "";
  RecordingScan scan;
  const FileVezizeionResult checked =
      check_existing_output(e.review(), result, e.output_version, scan.scan(), {}, false);
  EXPECT_EQ(scan.calls, 1);
  EXPECT_FALSE(checked.preflight->contains("verification_error"));
  EXPECT_EQ((*checked.preflight)["preflight_status"], "FAIL");
  const Json& reasons = (*checked.preflight)["reasons"];
  EXPECT_NE(std::find(reasons.begin(), reasons.end(), preflight_reasons::MANUAL), reasons.end());
}

TEST(CheckExistingOutput, ManualCountsComeFromTheEarlierReportAndScanOutcomesPassThrough) {
  struct Case {
    const char* what;
    std::optional<int> selected;
    std::optional<int> painted;
    std::optional<ResidualScanOutcome> outcome;
    const char* scan_status;
  };
  const std::vector<Case> cases = {
      {"missing counts are 0", std::nullopt, std::nullopt, std::nullopt, "clean"},
      {"counts carried", 2, 1, std::nullopt, "clean"},
      {"a skipped scan", 0, 0, ResidualScanOutcome(ResidualScanSkipped{}), "skipped"},
      {"a failed scan", 0, 0, ResidualScanOutcome(std::monostate{}), "failed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Exported e([&](Json& r) {
      // Both counts are removed first, so a row without a value really presents a report that
      // lacks the key, whatever verify_export put there.
      r.erase("manual_selected");
      r.erase("manual_painted");
      if (c.selected) r["manual_selected"] = *c.selected;
      if (c.painted) r["manual_painted"] = *c.painted;
    });
    RecordingScan scan;
    // An unset outcome leaves the routine's clean result in place. In the last row std::monostate
    // stands for a failed scan, which is reported as "failed" and is not turned into a
    // verification error.
    scan.outcome = c.outcome;
    const Json report =
        *check_existing_output(e.review(), e.result, e.output_version, scan.scan(), {}, false)
             .preflight;
    // The earlier counts are carried over as they are, so 2 selected and 1 painted come back as 2
    // and 1, while a missing count becomes 0.
    EXPECT_EQ(report["manual_selected"], c.selected.value_or(0));
    EXPECT_EQ(report["manual_painted"], c.painted.value_or(0));
    EXPECT_EQ(report["residual_scan_status"], c.scan_status);
    EXPECT_FALSE(report.contains("verification_error"));
  }
}

TEST(CheckExistingOutput, ALongOutputIsScannedWithoutAPrompt) {
  Exported e;
  // Forty pages in place of the written output.
  fixtures::FixtureDoc doc;
  for (int i = 0; i < 40; ++i) doc.add_page(fixtures::PageSpec{});
  doc.save(e.output);
  // Taken again because the file was replaced. With the fixture's recorded version the check would
  // see a changed output and stop before scanning.
  const std::string version = document_version(e.output);
  int scanned_pages = 0;
  // Replaces only the innermost scanner and notes the page count. The count stays 0 if the scanner
  // is never reached, so finding 40 shows that the long document was not turned away.
  const ResidualScanner stand_in = [&](const fs::path& output, std::span<const Finding>,
                                       const ResidualScanArgs&) {
    scanned_pages = get_pdf_page_count(output);
    return ResidualScanResult{true, {}, document_version(output)};
  };
  const OutputScan scan = [&](const fs::path& output, std::span<const Finding> findings,
                              const std::function<bool(int)>& confirm,
                              const std::function<void(int, int)>& progress,
                              const std::optional<DetectionOptions>& options,
                              std::span<const PaintOutcome> paint) {
    // The real maybe_scan_output runs here with the confirm function supplied by
    // check_existing_output, so this covers how the two work together and not just the answer
    // given to a fake scan.
    return maybe_scan_output(output, findings, confirm, progress, options, stand_in, paint);
  };
  const FileVezizeionResult checked =
      check_existing_output(e.review(), e.result, version, scan, {}, false);
  EXPECT_EQ(scanned_pages, 40);
  EXPECT_NE((*checked.preflight)["residual_scan_status"], "skipped");
}

// A corrected output verified again, persisted or handed back to the caller
// to write: its record of how it was made is the same before and after.
TEST(CheckExistingOutput, ACorrectedOutputKeepsItsCorrectionRecord) {
  // A partly finished correction: p1 and p2 are both mapped, but only p1 was corrected. Comparing
  // the whole record would show a lost field or a changed id.
  const Json record = {{"parent_output_version", std::string(64, 'a')},
                       {"occurrence_ids", Json::array({"p1", "p2"})},
                       {"corrected_occurrence_ids", Json::array({"p1"})},
                       {"status", "corrected"},
                       {"occurrence_mapping", {{"p1", "c1"}, {"p2", "c2"}}}};
  for (const bool persist : {true, false}) {
    // Added before the quick report is written, so the record is present both on disk and in the
    // result handed to the check.
    Exported e([&record](Json& r) { r["manual_correction"] = record; });
    RecordingScan scan;
    const FileVezizeionResult checked =
        check_existing_output(e.review(), e.result, e.output_version, scan.scan(), {}, persist);
    // A fatal assertion: without a scan there is no fresh report to examine, and the comparisons
    // below would only look at the earlier one.
    ASSERT_EQ(scan.calls, 1) << persist;
    const Json& report = *checked.preflight;
    EXPECT_FALSE(report.contains("verification_error")) << persist;
    EXPECT_EQ(report["manual_correction"], record) << persist;
    if (persist) {
      // The file is read back only when the check was asked to write it. Otherwise the returned
      // report is what the caller would write, and it was compared above.
      EXPECT_EQ(json_text::parse_text(e.report_bytes())["manual_correction"], record);
    }
  }
}
