// The main window's export worker over its snapshot: progress texts, the
// residual scan by mode, the manual boxes, the safety report and its keys,
// the worker's own gate, and the documents whose steps fail.
#include "flow/export_run.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/export_mode.h"
#include "flow/output_state.h"
#include "pdf/source_version.h"
#include "report/result_presentation.h"
#include "residual/safety_report_file.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using export_flow::ExportCallbacks;
using export_flow::ExportRun;
using export_flow::ExportSeams;
using export_flow::ExportSnapshot;
using export_flow::run_export;


// Runs run_export over real PDF fixtures and checks the files it writes, the ExportRun it returns
// and the progress it hands out. The fixture builds a FileReview right after writing its PDF,
// wraps the records in an ExportSnapshot and passes that to the worker with the shared callbacks_
// and seams_. A stub stands in for the residual scan: it counts its calls and answers with
// clean_scan, which stamps the result with the version of the copy just written. Callbacks and
// seams have to be set before the run. They stay set for the later cases of a looping test, so
// each loop replaces those that capture its locals.
ResidualScanResult clean_scan(const fs::path& output) {
  ResidualScanResult result;
  result.output_version = document_version(output);
  return result;
}

class ExportWorker : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both application data folders point into dir_, so whatever is looked up through these
    // variables lands in the test's own directory. env_ is declared after dir_ and is therefore
    // destroyed before it.
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    // The residual scan is not this test's subject: a clean result, counted.
    seams_.scan = [this](const fs::path& output, std::span<const Finding>,
                         const ResidualScanArgs& args) {
      // This counter is how a test tells a scan that ran from one that was skipped. Loops over
      // several cases reset it before each run.
      ++scans_;
      // The callback is optional. The single call with 1 of 1 is what later appears as the "|1/1"
      // entry in the progress test.
      if (args.progress_callback) args.progress_callback(1, 1);
      return clean_scan(output);
    };
  }

  // The identity page with its tax number and IBAN ticked, in `folder`
  // under `name`.
  FileReview identity_review(const fs::path& folder, const std::string& name = "identity.pdf") {
    fs::create_directories(folder);
    const fs::path pdf = fixtures::identity_pdf(folder / name);
    // The version is read once the PDF is on disk and goes into the findings and the record alike,
    // so they agree until a test edits the file on purpose.
    const std::string version = document_version(pdf);
    std::vector<Finding> findings = {
        fixtures::located_finding(pdf, 0, FindingType::AFM, fixtures::kTaxNumber, version),
        fixtures::located_finding(pdf, 0, FindingType::IBAN, fixtures::kIban, version)};
    for (Finding& f : findings) f.source = "regex";
    // The two ticks match the two findings by index: the tax number first, then the IBAN.
    return FileReview(pdf, findings, {true, true}, version, options_);
  }
  // Whatever the page count, the only finding is on page 0. A test can so tell a count of pages
  // from a count of findings. The count is also part of the file name, so different lengths can
  // share a folder.
  FileReview pages_review(const fs::path& folder, int count) {
    fs::create_directories(folder);
    const fs::path pdf =
        fixtures::tax_number_pages_pdf(folder / ("pages" + std::to_string(count) + ".pdf"), count);
    const std::string version = document_version(pdf);
    Finding afm = fixtures::located_finding(pdf, 0, FindingType::AFM, fixtures::kTaxNumber, version);
    afm.source = "regex";
    return FileReview(pdf, std::vector<Finding>{afm}, {true}, version, options_);
  }

  // review_result stays unset here; tests with manual boxes assign it to the returned snapshot.
  // The options are the fixture's defaults, so a test with other switches has to change both the
  // snapshot and the record's analysis_options.
  ExportSnapshot snapshot(std::vector<FileReview> reviews, bool simple_mode, bool full) {
    ExportSnapshot s;
    s.options = options_;
    s.reviews = std::move(reviews);
    s.simple_mode = simple_mode;
    s.full_verification = full;
    return s;
  }

  // Uses EXPECT because a gtest ASSERT returns nothing and cannot stand in a function that returns
  // a value. When the worker refuses the batch, the caller gets an empty ExportRun, and its own
  // size check fails instead of an empty optional being read. Tests that expect a refusal call
  // run_export directly.
  ExportRun run(const ExportSnapshot& s) {
    std::optional<ExportRun> result = run_export(s, callbacks_, seams_);
    EXPECT_TRUE(result.has_value());
    return result ? std::move(*result) : ExportRun{};
  }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  fixtures::PrivateTempDir tmp_;
  const DetectionOptions options_{};
  // gtest creates a new fixture object for each test, so a replaced seam or callback does not
  // reach the next test.
  ExportSeams seams_;
  ExportCallbacks callbacks_;
  int scans_ = 0;
};

TEST_F(ExportWorker, ProgressTextsCarryTheFileNameOrItsPlaceInTheBatch) {
  // The index counts from 0 and the text from 1, so index 9 of 12 reads 10/12. A batch of one
  // shows the bare file name, and the folder is dropped in both forms.
  struct Case {
    int index;
    int total;
    std::string prefix;
  };
  const std::vector<Case> cases = {
      {0, 1, "a.pdf"},
      {1, 3, "αρχείο 2/3: a.pdf"},
      {9, 12, "αρχείο 10/12: a.pdf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(export_flow::progress_prefix("/x/a.pdf", c.index, c.total), c.prefix);
  }
  EXPECT_EQ(export_flow::export_progress_text("a.pdf", 3, 10), "Vezize: a.pdf — σελίδα 3/10");
  EXPECT_EQ(export_flow::scan_progress_text("αρχείο 2/3: b.pdf", 1, 4),
            "Επαλήθευση αρχείου σε εξέλιξη… — αρχείο 2/3: b.pdf — σελίδα 1/4");

  // The worker hands them out with the numbers of each step, in order.
  for (int count : {1, 3}) {
    // One document and three documents cover both forms of the prefix. Each document gets a folder
    // of its own and the names a.pdf, b.pdf and c.pdf.
    std::vector<FileReview> reviews;
    for (int i = 0; i < count; ++i) {
      reviews.push_back(identity_review(dir_ / ("batch" + std::to_string(count)) / std::to_string(i),
                                        std::string(1, char('a' + i)) + ".pdf"));
    }
    std::vector<std::string> texts;
    // The lambda holds a reference to this pass's texts, so it has to be set again on each pass
    // before run is called.
    callbacks_.progress = [&](int current, int total, const std::string& text) {
      EXPECT_LE(current, total);
      // The numbers are joined to the text so that a single vector comparison covers wording,
      // numbers and order together.
      texts.push_back(text + "|" + std::to_string(current) + "/" + std::to_string(total));
    };
    run(snapshot(reviews, true, true));
    std::vector<std::string> expected;
    for (int i = 0; i < count; ++i) {
      const std::string prefix = export_flow::progress_prefix(reviews[i].path, i, count);
      // Each document gives four entries: export pages 1/2 and 2/2, the verification's start at
      // 0/2, and the stub's 1/1. Three documents give twelve, with no mixing between documents.
      expected.push_back(export_flow::export_progress_text(prefix, 1, 2) + "|1/2");
      expected.push_back(export_flow::export_progress_text(prefix, 2, 2) + "|2/2");
      // The verification is shown as it starts, over the copy's two pages,
      // before any page is read.
      expected.push_back(export_flow::scan_progress_text(prefix, 0, 2) + "|0/2");
      expected.push_back(export_flow::scan_progress_text(prefix, 1, 1) + "|1/1");
    }
    EXPECT_EQ(texts, expected) << count << " documents";
  }
}

// The export's progress counts the document's pages, however many findings
// each page holds.
TEST_F(ExportWorker, TheExportCountsPagesNotFindings) {
  std::vector<FileReview> reviews;
  // Three pages with one ticked finding: a total counted from findings would be 1, not 3.
  reviews.push_back(pages_review(dir_ / "paged", 3));
  std::vector<std::pair<int, int>> counted;
  callbacks_.progress = [&](int current, int total, const std::string& text) {
    // The verification reports through the same callback with its own numbers, so only texts that
    // begin with the export's word are kept.
    if (text.rfind("Vezize: ", 0) == 0) counted.emplace_back(current, total);
  };
  run(snapshot(reviews, true, true));
  ASSERT_FALSE(counted.empty());
  for (std::size_t i = 0; i < counted.size(); ++i) {
    EXPECT_EQ(counted[i].second, 3) << "of the document's pages";
    if (i > 0) {
      // Strictly rising numbers rule out a page reported twice, and the check after the loop makes
      // the last one the full count.
      EXPECT_GT(counted[i].first, counted[i - 1].first) << "once per page";
    }
  }
  EXPECT_EQ(counted.back().first, 3);
}

TEST_F(ExportWorker, TheModeDecidesTheScanTheQuestionAndTheReportsExportMode) {
  struct Case {
    const char* name;
    int pages;
    bool simple_mode;
    bool full;
    bool answer;
    std::vector<int> questions;
    bool scanned;
    std::string mode;
  };
  // Without full verification there is neither a question nor a scan. With it, the quick path
  // scans without asking, even at 40 pages. The expert path asks from 15 pages on: 14 is scanned
  // unasked, 15 depends on the answer. Declining leaves the export mode at FULL, because the mode
  // records what was requested and not whether the scan ran.
  const std::vector<Case> cases = {
      {"quick", 15, true, false, true, {}, false, export_mode::QUICK},
      {"quick from the expert path", 15, false, false, true, {}, false, export_mode::QUICK},
      {"quick path with verification, long", 40, true, true, false, {}, true, export_mode::FULL},
      {"expert, 15 pages, skipped", 15, false, true, false, {15}, false, export_mode::FULL},
      {"expert, 15 pages, run", 15, false, true, true, {15}, true, export_mode::FULL},
      {"expert, 14 pages", 14, false, true, false, {}, true, export_mode::FULL},
  };
  for (const Case& c : cases) {
    scans_ = 0;
    // Collecting the page counts shows both whether the question was asked and with which number;
    // an empty list means it was not asked.
    std::vector<int> questions;
    callbacks_.confirm_scan = [&](int pages) {
      questions.push_back(pages);
      return c.answer;
    };
    // The case's name serves as its folder, since four of the cases would otherwise write the same
    // 15-page file.
    const FileReview review = pages_review(dir_ / c.name, c.pages);
    const ExportRun result = run(snapshot({review}, c.simple_mode, c.full));
    ASSERT_EQ(result.results.size(), 1u) << c.name;
    const FileVezizeionResult& r = result.results[0];
    ASSERT_TRUE(r.succeeded()) << c.name << ": " << r.error.value_or("");
    EXPECT_EQ(questions, c.questions) << c.name;
    EXPECT_EQ(scans_, c.scanned ? 1 : 0) << c.name;
    // A skipped scan has an entry too, of type ResidualScanSkipped. at() throws if the output has
    // no entry at all.
    const ResidualScanOutcome& outcome = result.residual_results.at(*r.output_path);
    EXPECT_EQ(std::holds_alternative<ResidualScanSkipped>(outcome), !c.scanned) << c.name;
    EXPECT_EQ(std::holds_alternative<ResidualScanResult>(outcome), c.scanned) << c.name;
    ASSERT_TRUE(r.preflight.has_value()) << c.name;
    EXPECT_EQ(r.preflight->at("export_mode"), c.mode) << c.name;
    EXPECT_EQ(r.preflight->at("verification_options"),
              output_state::verification_options_map(options_))
        << c.name;
    // The report beside the output is the one the result carries.
    EXPECT_EQ(nlohmann::ordered_json::parse(
                  read_report_bytes(safety_report_path(*r.output_path))),
              *r.preflight)
        << c.name;
  }
}

TEST_F(ExportWorker, VerificationOptionsNameEverySwitchInFieldOrder) {
  DetectionOptions options = options_;
  options.iban = false;
  options.stamp = true;
  FileReview review = identity_review(dir_ / "opts");
  // The record was built with the fixture's defaults, so the changed switches are set on it as
  // well as on the snapshot.
  review.analysis_options = options;
  ExportSnapshot s = snapshot({review}, true, false);
  s.options = options;
  const ExportRun result = run(s);
  const nlohmann::ordered_json& map = result.results.at(0).preflight->at("verification_options");
  // ordered_json iterates in insertion order, so comparing the key lists checks the order as well
  // as the names.
  std::vector<std::string> keys;
  for (const auto& [key, value] : map.items()) keys.push_back(key);
  std::vector<std::string> fields;
  // Default options supply the reference list. Equal lists show that a switch that is off stays in
  // the map as false instead of being left out.
  const nlohmann::ordered_json every_switch =
      output_state::verification_options_map(DetectionOptions{});
  for (const auto& [key, value] : every_switch.items()) fields.push_back(key);
  EXPECT_EQ(keys, fields);
  EXPECT_EQ(map.at("iban"), false);
  EXPECT_EQ(map.at("stamp"), true);
}

// A page of a written output at the paint resolution.
Image output_page(const fs::path& output, int page) {
  return fixtures::renders(output, DEFAULT_DPI).at(page);
}

TEST_F(ExportWorker, ManualBoxesArePaintedAndCountedPerDocument) {
  const FileReview first = identity_review(dir_ / "m1");
  const FileReview second = identity_review(dir_ / "m2");
  auto review_result = std::make_shared<visual_review::VisualReviewResult>();
  const Box drawn{100, 1300, 400, 1400};  // blank paper of the first page
  // Each entry holds the document's index, the page, the box and whether it is switched on. The
  // first document has one box on and one off, the second only one that is off, which gives the
  // counts 1 and 0 below.
  review_result->manual_additions = {
      {0, 0, {100, 1300, 400, 1400}, true},
      {0, 1, {100, 100, 300, 200}, false},  // switched off: not painted
      {1, 0, {100, 1300, 400, 1400}, false},
  };
  ExportSnapshot s = snapshot({first, second}, false, true);
  s.review_result = review_result;
  const ExportRun result = run(s);
  ASSERT_EQ(result.results.size(), 2u);
  EXPECT_TRUE(result.manual_failures.empty());
  const FileVezizeionResult& a = result.results[0];
  const FileVezizeionResult& b = result.results[1];
  // This has to be an ASSERT, because the output paths and reports are dereferenced from here on.
  ASSERT_TRUE(a.succeeded() && b.succeeded());
  EXPECT_EQ(a.preflight->at("manual_selected"), 1);
  EXPECT_EQ(a.preflight->at("manual_painted"), 1);
  // All of the second's boxes are off: nothing selected, nothing missing.
  EXPECT_EQ(b.preflight->at("manual_selected"), 0);
  EXPECT_EQ(b.preflight->at("manual_painted"), 0);
  EXPECT_NE(b.preflight->at("preflight_status"), "FAIL");

  // Dark through the whole box (the page is stored as JPEG).
  EXPECT_LT(fixtures::brightest_inside(output_page(*a.output_path, 0), drawn, 2), 64);
  // The second document's box has the same coordinates as the one painted in the first, so a
  // mix-up of documents would darken it. A bright maximum proves only that the box is not filled,
  // while a dark maximum covers its every pixel.
  EXPECT_GT(fixtures::brightest_inside(output_page(*b.output_path, 0), drawn, 2), 200);
  EXPECT_GT(fixtures::brightest_inside(output_page(*a.output_path, 1), Box{100, 100, 300, 200}, 2),
            200);
}

TEST_F(ExportWorker, AFailedManualPassIsRecordedAndItsNamesakesAreNotOk) {
  // Two documents of one name in two folders, then a third of another name.
  const FileReview first = identity_review(dir_ / "f1", "lease.pdf");
  const FileReview second = identity_review(dir_ / "f2", "lease.pdf");
  const FileReview third = identity_review(dir_ / "f3", "other.pdf");
  auto review_result = std::make_shared<visual_review::VisualReviewResult>();
  // Only the first document has a box, so a FAIL on the second cannot come from a manual pass of
  // its own.
  review_result->manual_additions = {{0, 0, {100, 1300, 400, 1400}, true}};
  ExportSnapshot s = snapshot({first, second, third}, false, false);
  s.review_result = review_result;

  // What the first pass writes, for comparison.
  const ExportRun plain = run(snapshot({first}, false, false));
  // The bytes are read into memory now because the next run exports the same source again.
  const std::string first_pass = fixtures::read_file(*plain.results.at(0).output_path);

  // Set only after the comparison run, and before the run whose manual pass is meant to fail.
  fixtures::EnvGuard fail(FAIL_MANUAL_ENV, "1");
  const ExportRun result = run(s);
  ASSERT_EQ(result.manual_failures.size(), 1u);
  // The failure carries the output's bare file name without its folder. This is why the second
  // lease.pdf is marked below although nothing of its own went wrong.
  EXPECT_EQ(result.manual_failures[0].first, "lease_vezizeed.pdf");
  EXPECT_EQ(result.manual_failures[0].second, FAIL_MANUAL_MESSAGE);
  const auto& r = result.results;
  // One box selected and none painted: the gap between the two counts is kept in the report next
  // to the FAIL.
  EXPECT_EQ(r[0].preflight->at("manual_selected"), 1);
  EXPECT_EQ(r[0].preflight->at("manual_painted"), 0);
  EXPECT_EQ(r[0].preflight->at("preflight_status"), "FAIL");
  // The failed manual pass leaves the first pass's copy in place, byte for byte, so the ticked
  // findings stay painted. The comparison also relies on two exports of one source giving
  // identical bytes.
  EXPECT_EQ(fixtures::read_file(*r[0].output_path), first_pass);
  // The namesake is matched by its file name alone.
  EXPECT_EQ(r[1].preflight->at("preflight_status"), "FAIL");
  EXPECT_NE(r[2].preflight->at("preflight_status"), "FAIL");

  const std::string text = export_flow::manual_failures_text(result.manual_failures);
  EXPECT_EQ(text,
            "⚠ ΠΡΟΣΟΧΗ: Οι χειροκίνητες διορθώσεις ΔΕΝ αποθηκεύτηκαν!\n\n"
            "• Το αρχείο  lease_vezizeed.pdf  ΔΕΝ περιέχει τις χειροκίνητες\n"
            "  αλλαγές σου. Οι αλλαγές δεν επαληθεύτηκαν.\n\n"
            "Ελέγξτε ότι το αρχείο δεν είναι ανοιχτό σε άλλο\nπρόγραμμα και επαναλάβετε το "
            "Export.");
}

TEST_F(ExportWorker, AReportThatCannotBeWrittenGetsTheFailureKeys) {
  const FileReview first = identity_review(dir_ / "r1");
  const FileReview second = identity_review(dir_ / "r2");
  // A folder where the first report would go.
  fs::create_directories(safety_report_path(default_output_path(first.path)));
  const ExportRun result = run(snapshot({first, second}, true, false));
  ASSERT_EQ(result.results.size(), 2u);
  // The export itself went through, so the result still carries its report in memory, with the
  // failure keys added, although the file could not be saved.
  const nlohmann::ordered_json& failed = *result.results[0].preflight;
  EXPECT_EQ(failed.at("preflight_status"), "FAIL");
  EXPECT_EQ(failed.at("message"), export_flow::REPORT_NOT_SAVED);
  EXPECT_EQ(failed.at("verification_error"), true);
  // The keys come last, in their order, after the export's own keys.
  std::vector<std::string> keys;
  for (const auto& [key, value] : failed.items()) keys.push_back(key);
  // Positions are compared. A missing export_mode would give the position past the end and fail
  // the check too.
  EXPECT_LT(std::find(keys.begin(), keys.end(), "export_mode") - keys.begin(),
            std::find(keys.begin(), keys.end(), "verification_error") - keys.begin());
  EXPECT_TRUE(result.results[1].succeeded());
  // The second document comes after the failure and shows that the keys do not spread to the rest
  // of the batch.
  EXPECT_FALSE(result.results[1].preflight->contains("verification_error"));
  EXPECT_TRUE(fs::is_regular_file(safety_report_path(*result.results[1].output_path)));
}

// An export that writes no copy leaves no report beside the copy's name:
// neither a new one nor a replacement of an earlier copy's report.
TEST_F(ExportWorker, AnExportThatWritesNoCopyWritesNoReport) {
  struct Case {
    const char* what;
    // Called once the record exists, so it changes the disk under a review that is already
    // finished.
    std::function<void(const FileReview&)> obstruct;
    // The start of the failed result's error; empty: any text.
    std::string error_start;
    bool earlier_report;
  };
  const std::vector<Case> cases = {
      {"the source changed after the analysis",
       [](const FileReview& r) {
         // The record keeps the version of the earlier bytes, so the file no longer matches it. In
         // a PDF a line starting with % is a comment, so the page content stays the same.
         fixtures::write_file(r.path, fixtures::read_file(r.path) + "\n% edited\n");
       },
       "", false},
      {"a folder stands at the copy's name",
       [](const FileReview& r) { fs::create_directories(default_output_path(r.path)); },
       std::string(output_state::OUTPUT_NAME_IS_FOLDER), false},
      {"the source changed, an earlier copy's report beside the name",
       [](const FileReview& r) {
         fixtures::write_file(r.path, fixtures::read_file(r.path) + "\n% edited\n");
       },
       "", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = dir_ / ("f" + std::to_string(n++));
    FileReview obstructed = identity_review(folder / "a");
    // The untouched document comes second, so it is exported only if the worker carries on after
    // the first one's failure.
    const FileReview fine = identity_review(folder / "b");
    const fs::path report = safety_report_path(default_output_path(obstructed.path));
    // A fixed text makes any rewrite of the earlier report show up in the comparison below.
    const std::string earlier = R"({"preflight_status": "PASS"})";
    if (c.earlier_report) fixtures::write_file(report, earlier);
    // The worker's own gate passes; the document's export then refuses it.
    seams_.gate = [](auto&&...) {};
    // Has to follow both identity_review calls: building the record first is what makes the edit a
    // later change.
    c.obstruct(obstructed);
    scans_ = 0;
    const ExportRun result = run(snapshot({obstructed, fine}, false, true));
    ASSERT_EQ(result.results.size(), 2u);
    const FileVezizeionResult& failed = result.results[0];
    EXPECT_FALSE(failed.succeeded());
    EXPECT_EQ(failed.output_path, std::nullopt);
    ASSERT_TRUE(failed.error.has_value());
    EXPECT_EQ(failed.error->rfind(c.error_start, 0), 0u) << *failed.error;
    if (!c.error_start.empty()) {
      EXPECT_NE(failed.error->find(default_output_path(obstructed.path).string()),
                std::string::npos)
          << "the message names the obstacle: " << *failed.error;
    }
    // No copy means no report at all, not even the failure keys that a result gets when only its
    // report cannot be saved.
    EXPECT_FALSE(failed.preflight.has_value());
    if (c.earlier_report) {
      EXPECT_EQ(fixtures::read_file(report), earlier);
    } else {
      EXPECT_FALSE(fs::exists(report));
    }
    // Shown as a verification that did not complete, with no file.
    const Presentation shown = present_result(failed);
    EXPECT_EQ(shown.state, ResultState::TECHNICAL_FAILURE);
    EXPECT_FALSE(shown.output_exists);
    // Only the other document was scanned, and it has its copy and report.
    EXPECT_EQ(result.residual_results.size(), 1u);
    EXPECT_EQ(scans_, 1);
    EXPECT_TRUE(result.results[1].succeeded());
    EXPECT_TRUE(fs::is_regular_file(safety_report_path(*result.results[1].output_path)));
  }
}

TEST_F(ExportWorker, TheWorkersGateRefusesASourceChangedAfterTheWindowsCheck) {
  const FileReview first = identity_review(dir_ / "g1");
  const FileReview second = identity_review(dir_ / "g2");
  // Runs after the snapshot is built and before the worker's gate, which is the gap in which a
  // source can change unnoticed by the window.
  seams_.before_gate = [&] {
    fixtures::write_file(second.path, fixtures::read_file(second.path) + "\n% touched\n");
  };
  EXPECT_EQ(run_export(snapshot({first, second}, true, true), callbacks_, seams_), std::nullopt);
  // One changed source refuses the whole batch. The first document is unchanged and comes earlier,
  // yet has no copy either, so the gate checks the documents before any of them is exported.
  EXPECT_FALSE(fs::exists(default_output_path(first.path)));
  EXPECT_FALSE(fs::exists(safety_report_path(default_output_path(first.path))));
  EXPECT_FALSE(fs::exists(default_output_path(second.path)));
}

TEST_F(ExportWorker, AnErrorInsideADocumentsStepsFailsThatDocumentAlone) {
  const FileReview first = identity_review(dir_ / "e1");
  const FileReview second = identity_review(dir_ / "e2");
  int calls = 0;
  // Throws on the first call only. The second document goes through the real verify_export, so its
  // success is a real verdict.
  seams_.verify = [&](const fs::path& source, const fs::path& output,
                      const std::vector<Finding>& selected, const std::vector<PaintOutcome>& outcomes,
                      const VerifyExportOptions& options) {
    if (++calls == 1) throw std::runtime_error("verdict store unavailable");
    return verify_export(source, output, selected, outcomes, options);
  };
  std::optional<ExportRun> result = run_export(snapshot({first, second}, true, true), callbacks_, seams_);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->results.size(), 2u);
  const FileVezizeionResult& failed = result->results[0];
  EXPECT_EQ(failed.error, "verdict store unavailable");
  EXPECT_TRUE(failed.findings.empty());
  // The expected report is what mark_report_unsaved writes into an empty object. The keys of the
  // export itself are absent here, unlike in a report that was complete but could not be saved.
  nlohmann::ordered_json keys = nlohmann::ordered_json::object();
  export_flow::mark_report_unsaved(keys);
  EXPECT_EQ(failed.preflight, keys);
  EXPECT_TRUE(result->results[1].succeeded());
  EXPECT_EQ(result->results[1].preflight->at("export_mode"), export_mode::FULL);
}

TEST_F(ExportWorker, ThreeDocumentsAreEachExportedAndLeaveNoScratchFolder) {
  std::vector<FileReview> reviews;
  // The file name is the same each time, so each document needs its own folder.
  for (int i = 0; i < 3; ++i) reviews.push_back(identity_review(dir_ / ("t" + std::to_string(i))));
  const ExportRun result = run(snapshot(reviews, true, true));
  ASSERT_EQ(result.results.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const FileVezizeionResult& r = result.results[i];
    // Results come back in the order of the reviews, so index i is the same document in both
    // lists.
    EXPECT_EQ(r.input_path, reviews[i].path);
    ASSERT_TRUE(r.succeeded()) << r.error.value_or("");
    EXPECT_EQ(r.output_path, default_output_path(reviews[i].path));
    EXPECT_TRUE(fs::is_regular_file(safety_report_path(*r.output_path)));
    // Scratch entries start with "vezize-" and are looked for in two places: beside each copy
    // here, and in the private temporary directory after the loop.
    EXPECT_TRUE(fixtures::entries_with_prefix(r.output_path->parent_path(), "vezize-").empty());
  }
  EXPECT_TRUE(fixtures::entries_with_prefix(tmp_.path(), "vezize-").empty());
}

}  // namespace
}  // namespace quorvel
