// The export of one reviewed document, the choice of its residual scan and
// the manual boxes painted into its output.
#include "flow/document_export.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/user_logs.h"
#include "pdf/source_version.h"
#include "review/review_selection.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/log_entries.h"
#include "support/pdf_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// `count` A4 pages, each with one line of text.
fs::path pages_pdf(const fs::path& path, int count) {
  fixtures::FixtureDoc doc;
  for (int i = 0; i < count; ++i) {
    fixtures::PageSpec page;
    // The page is 595 by 842 points, which at 200 dpi is 595 * 200 / 72 = 1652.8 by 842 * 200 / 72
    // = 2338.9 pixels. The limits in the manual box tests follow from this size, so a change here
    // moves them.
    page.media_box = {0, 0, 595, 842};
    page.content = doc.text(72, 760, 14, "Σελίδα αριθμός " + std::to_string(i + 1));
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

// The "residual_scan" entries of the error log.
int residual_scan_entries() {
  const fs::path log = user_logs::error_log_path();
  // A log that was never created counts as no entries, so a test can expect 0 without causing one
  // to be written first.
  if (!fs::exists(log)) return 0;
  int count = 0;
  for (const std::string& entry : fixtures::log_entries(fixtures::read_file(log))) {
    // The closing bracket before the name and the line break after it are part of the match, so an
    // entry that merely mentions residual_scan inside its message is not counted.
    if (entry.find("] residual_scan\n") != std::string::npos) ++count;
  }
  return count;
}

// ---------------------------------------------------------------- export

class ConfirmedExport : public ::testing::Test {
 protected:
  FileReview review_of(const std::vector<Finding>& findings, std::vector<bool> checked) {
    // The review records the version and options of the fixture's own source, so by default it
    // agrees with what the tests later pass to the export. Each flag in checked belongs to the
    // finding at the same index.
    return FileReview(pdf_, findings, std::move(checked), version_, options_);
  }
  Finding located(FindingType type, std::string_view text, std::string source = "regex") {
    Finding f = fixtures::located_finding(pdf_, 0, type, text, version_);
    // The source is set by hand because the outcome depends on it: a checked name from "ner" is
    // refused by the gate, and only some sources let a confirmed name extend the targets.
    f.source = std::move(source);
    return f;
  }
  std::vector<fs::path> outputs() const {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir_.path())) {
      // The source PDF sits in the same folder and is skipped. Anything else found there counts as
      // output, including leftovers with unexpected names.
      if (entry.path() != pdf_) out.push_back(entry.path());
    }
    return out;
  }

  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  // Members are initialised in the order they are declared: the folder must exist before the PDF
  // is written into it, and the PDF before its version is read. Reordering these lines breaks the
  // fixture.
  const fs::path pdf_ = fixtures::identity_pdf(dir_ / "identity.pdf");
  const std::string version_ = document_version(pdf_);
  const DetectionOptions options_{};
  const NameTargets targets_ = build_targets(std::vector<std::string>{"Ζαχαρίας"});
};

TEST_F(ConfirmedExport, ARefusedGateWritesNothing) {
  const FileReview unresolved =
      review_of({located(FindingType::NAME, fixtures::kPersonName, "ner")}, {true});
  std::string gate_message;
  try {
    // The gate is called directly first to obtain its own wording, so the first case below can
    // require that the export returns exactly this message without the test repeating the text.
    validate_review_batch(std::vector<FileReview>{unresolved}, options_, targets_);
    ADD_FAILURE() << "the gate let an unresolved person through";
  } catch (const ReviewRequiredError& e) {
    gate_message = e.what();
  }

  FileReview changed = review_of({located(FindingType::AFM, fixtures::kTaxNumber)}, {true});
  const fs::path changed_pdf = dir_ / "changed.pdf";
  fs::copy_file(pdf_, changed_pdf);
  // The review was made from the original and is now pointed at a copy with extra bytes, so the
  // version it holds no longer matches its file. The appended line is a PDF comment and draws
  // nothing.
  changed.path = changed_pdf;
  fixtures::write_file(changed_pdf, fixtures::read_file(pdf_) + "\n% edited\n");

  ExportServices throwing;
  // This is not a ReviewRequiredError, so the result must carry the general blocked message. The
  // text thrown here must not appear in it.
  throwing.gate = [](auto&&...) { throw std::runtime_error("geometry store unavailable"); };
  const FileReview plain = review_of({located(FindingType::AFM, fixtures::kTaxNumber)}, {true});

  struct Case {
    const char* name;
    // The reviews are held by reference, so they have to be locals that outlive the list of cases.
    const FileReview& review;
    ExportServices services;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"an unresolved REVIEW name", unresolved, {}, gate_message},
      {"a changed source", changed, {}, "Source PDF changed. Re-analysis is required."},
      {"a gate that fails otherwise", plain, throwing, EXPORT_BLOCKED_MESSAGE},
  };
  for (const Case& c : cases) {
    // No output path is passed, so a file written by mistake could have any name. That is why the
    // check after the loop lists the whole folder rather than looking for one file.
    const FileVezizeionResult result =
        run_confirmed_vezizeion(c.review, options_, targets_, {}, std::nullopt, c.services);
    EXPECT_EQ(result.input_path, c.review.path) << c.name;
    EXPECT_EQ(result.output_path, std::nullopt) << c.name;
    EXPECT_TRUE(result.findings.empty()) << c.name;
    EXPECT_EQ(result.error, c.error) << c.name;
    EXPECT_FALSE(result.succeeded()) << c.name;
  }
  // The edited copy was put there by the test itself. It must be the only file besides the source.
  EXPECT_EQ(outputs(), std::vector<fs::path>{changed_pdf});
}

TEST_F(ConfirmedExport, ConfirmedMachineNamesExtendACopyOfTheTargets) {
  ExportServices services;
  // The gate is opened for every case, since the real one would refuse the unresolved "ner" name
  // before the exporter could receive any targets.
  services.gate = [](auto&&...) {};
  std::optional<NameTargets> exported;
  services.exporter = [&](const fs::path&, const std::optional<fs::path>& out,
                          const std::vector<Finding>& confirmed, const DetectionOptions&,
                          const std::optional<NameTargets>& targets, const ProgressCallback&) {
    exported = targets;
    // Nothing is written under this name. The run passes no output path, so the fallback x.pdf is
    // used, and the result is built from the summary alone.
    return VezizeionSummary{out.value_or(dir_ / "x.pdf"), confirmed, {}};
  };
  // The source is one that extends the targets for a person, so only the finding's type can keep
  // this one out.
  Finding company = located(FindingType::COMPANY_NAME, "Παπαδόπουλος", "name_heuristic");
  struct Case {
    const char* name;
    Finding finding;
    bool checked;
    bool extends;
  };
  const std::vector<Case> cases = {
      {"a name_heuristic name", located(FindingType::NAME, fixtures::kPersonName, "name_heuristic"),
       true, true},
      {"an ner name", located(FindingType::NAME, fixtures::kPersonName, "ner"), true, true},
      {"a name_coverage name", located(FindingType::NAME, fixtures::kPersonName, "name_coverage"),
       true, true},
      {"the same name from regex", located(FindingType::NAME, fixtures::kPersonName, "regex"),
       true, false},
      {"a company name", company, true, false},
      {"an unchecked name_heuristic name",
       located(FindingType::NAME, fixtures::kPersonName, "name_heuristic"), false, false},
  };
  for (const Case& c : cases) {
    const NameTargets before = targets_;
    // Clearing the value before each run means the later check proves that the exporter was
    // reached in this case, not in an earlier one.
    exported.reset();
    const FileVezizeionResult result = run_confirmed_vezizeion(
        review_of({c.finding}, {c.checked}), options_, targets_, {}, std::nullopt, services);
    EXPECT_TRUE(result.succeeded()) << c.name << ": " << result.error.value_or("");
    NameTargets expected = targets_;
    if (c.extends) expected.merge(build_targets(std::vector<std::string>{c.finding.text}));
    ASSERT_TRUE(exported.has_value()) << c.name;
    EXPECT_EQ(*exported, expected) << c.name;
    // With two booleans, "not equal" means exactly one is true: a case that extends must differ
    // from the original targets, and the others must equal them. Without this, a person name
    // already covered by the targets would pass the comparison above without proving anything.
    EXPECT_NE(c.extends, *exported == targets_) << c.name;
    EXPECT_EQ(targets_, before) << c.name;
  }
}

TEST_F(ConfirmedExport, UnresolvedOutcomesMakeTheExportIncomplete) {
  const Finding tax = located(FindingType::AFM, fixtures::kTaxNumber);
  auto outcome = [&](PaintStatus status) { return PaintOutcome{tax, status}; };
  struct Case {
    const char* name;
    std::vector<PaintOutcome> outcomes;
    std::optional<std::string> error;
  };
  // In the first case two no_bbox and one invalid_geometry make 3 unresolved, while the painted
  // outcome is not counted. The message lists the kinds alphabetically, not in the order they
  // occurred. A target that does not render counts as resolved.
  const std::vector<Case> cases = {
      {"three unresolved of two kinds",
       {outcome(PaintStatus::no_bbox), outcome(PaintStatus::painted),
        outcome(PaintStatus::invalid_geometry), outcome(PaintStatus::no_bbox)},
       "Ατελής απόκρυψη: 3 ευρήματα χωρίς επιβεβαιωμένη κάλυψη "
       "(invalid_geometry: 1, no_bbox: 2)."},
      {"painted and not rendering",
       {outcome(PaintStatus::painted), outcome(PaintStatus::non_rendering)},
       std::nullopt},
      {"no targets", {}, std::nullopt},
  };
  const fs::path written = dir_ / "written.pdf";
  for (const Case& c : cases) {
    ExportServices services;
    services.gate = [](auto&&...) {};
    services.exporter = [&](auto&&...) {
      return VezizeionSummary{written, {tax}, c.outcomes};
    };
    const FileVezizeionResult result = run_confirmed_vezizeion(
        review_of({tax}, {true}), options_, targets_, {}, std::nullopt, services);
    EXPECT_EQ(result.error, c.error) << c.name;
    // Unlike a refused gate, an incomplete export still returns its path, findings and outcomes
    // beside the error, so the caller can show what was produced and what is uncovered.
    EXPECT_EQ(result.output_path, written) << c.name;
    EXPECT_EQ(result.findings, std::vector<Finding>{tax}) << c.name;
    EXPECT_EQ(result.outcomes, c.outcomes) << c.name;
  }
}

TEST_F(ConfirmedExport, ARealExportPaintsTheConfirmedFindings) {
  const FileReview review = review_of({located(FindingType::AFM, fixtures::kTaxNumber)}, {true});
  const fs::path out = dir_ / "out.pdf";
  int progress_calls = 0;
  // No services are passed, so the real gate and the real engine run here. The number of progress
  // calls is left to the engine, and only their presence is checked.
  const FileVezizeionResult result = run_confirmed_vezizeion(
      review, options_, targets_, [&](int, int) { ++progress_calls; }, out);
  ASSERT_TRUE(result.succeeded()) << *result.error;
  EXPECT_EQ(result.output_path, out);
  ASSERT_EQ(result.outcomes.size(), 1u);
  EXPECT_EQ(result.outcomes[0].status, PaintStatus::painted);
  EXPECT_GT(progress_calls, 0);
  EXPECT_TRUE(fs::exists(out));

  // The engine's own refusal comes back as the result's error.
  const FileVezizeionResult same = run_confirmed_vezizeion(review, options_, targets_, {}, pdf_);
  EXPECT_EQ(same.error, "Output must be a separate file from the source PDF");
  EXPECT_EQ(same.output_path, std::nullopt);
}

TEST_F(ConfirmedExport, ASourceChangedAfterTheGateIsAResult) {
  const fs::path copy = dir_ / "copy.pdf";
  fs::copy_file(pdf_, copy);
  FileReview review = review_of({located(FindingType::AFM, fixtures::kTaxNumber)}, {true});
  review.path = copy;
  ExportServices services;
  services.gate = [&](auto&&...) {
    // The copy is identical to the reviewed source until the gate runs, so the edit falls between
    // acceptance and writing. A version check made only before the gate would miss it.
    fixtures::write_file(copy, fixtures::read_file(pdf_) + "\n% edited after the gate\n");
  };
  bool exported = false;
  services.exporter = [&](auto&&...) {
    exported = true;
    return VezizeionSummary{};
  };
  const FileVezizeionResult result =
      run_confirmed_vezizeion(review, options_, targets_, {}, dir_ / "out.pdf", services);
  EXPECT_EQ(result.error, "Source PDF changed. Re-analysis is required.");
  EXPECT_EQ(result.output_path, std::nullopt);
  // The flag shows that the run stopped before calling the exporter, rather than the exporter
  // failing by itself.
  EXPECT_FALSE(exported);
  EXPECT_FALSE(fs::exists(dir_ / "out.pdf"));
}

// ---------------------------------------------------------------- residual scan

class ScanChoice : public ::testing::Test {
 protected:
  // The per-user data folder is moved into the test's own folder, so the error log starts out
  // absent and its entries can be counted from zero.
  ScanChoice() { env_.set("LOCALAPPDATA", (dir_ / "local").string()); }

  fixtures::TempDir dir_;
  // Declared after the folder, the guard is destroyed first, so the environment is put back before
  // the folder goes away.
  fixtures::EnvGuard env_;
};

TEST_F(ScanChoice, AsksOnlyFromFifteenPagesAndPassesOptionsOnlyWhenGiven) {
  const fs::path fourteen = pages_pdf(dir_ / "fourteen.pdf", 14);
  const fs::path fifteen = pages_pdf(dir_ / "fifteen.pdf", 15);
  // These options differ from the defaults, so a scan that received default options instead of the
  // given ones would be noticed.
  DetectionOptions only_phones{.afm = false, .adt = false, .names = false};
  only_phones.phones = true;
  struct Case {
    const char* name;
    fs::path output;
    bool answer;
    std::optional<DetectionOptions> options;
    std::vector<int> asked;
    bool scanned;
  };
  // The 14-page case would answer no if it were asked, so asking by mistake shows up twice: in the
  // list of questions and in the missing scan.
  const std::vector<Case> cases = {
      {"14 pages", fourteen, false, std::nullopt, {}, true},
      {"15 pages, agreed", fifteen, true, only_phones, {15}, true},
      {"15 pages, declined", fifteen, false, only_phones, {15}, false},
  };
  const std::vector<Finding> confirmed = {Finding(FindingType::PHONE, "2101234567", 0, "regex")};
  for (const Case& c : cases) {
    std::vector<int> asked;
    int scans = 0;
    // This starts with a value on purpose. Where no options are given, the comparison with an
    // empty optional succeeds only if the scan really received none.
    std::optional<DetectionOptions> passed = DetectionOptions{};
    const ResidualScanOutcome outcome = maybe_scan_output(
        c.output, confirmed,
        [&](int pages) {
          asked.push_back(pages);
          return c.answer;
        },
        {}, c.options,
        [&](const fs::path& path, std::span<const Finding> findings, const ResidualScanArgs& args) {
          ++scans;
          EXPECT_EQ(path, c.output);
          // A span has no equality operator, so the findings are copied into a vector before they
          // are compared.
          EXPECT_EQ(std::vector<Finding>(findings.begin(), findings.end()), confirmed);
          passed = args.options;
          return ResidualScanResult{true, {}, "v"};
        });
    EXPECT_EQ(asked, c.asked) << c.name;
    EXPECT_EQ(scans, c.scanned ? 1 : 0) << c.name;
    if (c.scanned) {
      // This has to stop the test on failure, because std::get on the next line throws when the
      // variant holds another alternative.
      ASSERT_TRUE(std::holds_alternative<ResidualScanResult>(outcome)) << c.name;
      EXPECT_EQ(std::get<ResidualScanResult>(outcome).output_version, "v") << c.name;
      EXPECT_EQ(passed, c.options) << c.name;
    } else {
      // A declined scan has its own alternative, distinct from the empty one that stands for a
      // failed scan.
      EXPECT_TRUE(std::holds_alternative<ResidualScanSkipped>(outcome)) << c.name;
    }
  }
  EXPECT_EQ(residual_scan_entries(), 0);
}

TEST_F(ScanChoice, AFailedScanIsLoggedAndGivesNoValue) {
  const fs::path two = pages_pdf(dir_ / "two.pdf", 2);
  const fs::path unreadable = dir_ / "unreadable.pdf";
  fixtures::write_file(unreadable, "not a PDF at all");
  // The return type must be spelled out: the body only throws, so it would otherwise be deduced as
  // void and would not fit the scan's signature.
  auto throwing_scan = [](auto&&...) -> ResidualScanResult {
    throw std::runtime_error("the OCR engine is gone");
  };
  int asked = 0;
  const auto confirm = [&](int) {
    ++asked;
    return true;
  };

  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      maybe_scan_output(two, {}, confirm, {}, std::nullopt, throwing_scan)));
  EXPECT_EQ(residual_scan_entries(), 1);
  const std::string log = fixtures::read_file(user_logs::error_log_path());
  EXPECT_NE(log.find("the OCR engine is gone"), std::string::npos) << log;

  // An output whose pages cannot be counted is a failed scan too.
  int scans = 0;
  EXPECT_TRUE(std::holds_alternative<std::monostate>(
      maybe_scan_output(unreadable, {}, confirm, {}, std::nullopt, [&](auto&&...) {
        ++scans;
        return ResidualScanResult{};
      })));
  // The page count fails before the question and before the scan, so both counters stay at 0, yet
  // the failure is logged. The total is 2 because the first failed scan already left one entry.
  EXPECT_EQ(residual_scan_entries(), 2);
  EXPECT_EQ(scans, 0);
  EXPECT_EQ(asked, 0);
}

TEST_F(ScanChoice, AnErrorOfTheQuestionReachesTheCaller) {
  const fs::path fifteen = pages_pdf(dir_ / "fifteen.pdf", 15);
  // Fifteen pages are needed for the question to be asked at all. Its exception passes through
  // unchanged, whereas one thrown by the scan is caught and turned into an empty outcome.
  EXPECT_THROW(maybe_scan_output(
                   fifteen, {}, [](int) -> bool { throw std::runtime_error("no window"); }, {},
                   std::nullopt, [](auto&&...) { return ResidualScanResult{}; }),
               std::runtime_error);
  // The log entry is reserved for failed scans, so an error in the question leaves none.
  EXPECT_EQ(residual_scan_entries(), 0);
}

// ---------------------------------------------------------------- manual boxes

class ManualBoxes : public ::testing::Test {
 protected:
  // The switch is unset for each test, so that a value left in the developer's environment cannot
  // make the ordinary cases fail.
  ManualBoxes() { env_.set(FAIL_MANUAL_ENV, std::optional<std::string>()); }

  ManualBox box(int page, double x0, double y0, double x1, double y1, bool active = true) {
    // Pages count from 0. Coordinates are pixels of the page rendered at 200 dpi with the origin
    // at the top left, not PDF points.
    return ManualBox{0, page, {x0, y0, x1, y1}, active};
  }
  std::vector<fs::path> scratch_folders() const {
    return fixtures::entries_with_prefix(dir_.path(), "vezize-manual-");
  }

  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  const fs::path output_ = pages_pdf(dir_ / "output.pdf", 3);
  // The bytes are read once, after the PDF is written, and serve as the reference for every check
  // that the output stayed untouched. This member must stay below output_.
  const std::string bytes_ = fixtures::read_file(output_);
};

TEST_F(ManualBoxes, RefusesBeforeAnythingIsWritten) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<ManualBox> boxes;
    std::string message;
  };
  // With three pages, index 3 is the first invalid one. The page measures 1652.8 by 2338.9 pixels,
  // so 1653 and 2339 fall outside while 1652 and 2338 would fit. An edge with no width is refused
  // as well as an inverted one.
  const std::vector<Case> cases = {
      {"page index = page count", {box(3, 10, 10, 20, 20)}, MANUAL_PAGE_INVALID},
      {"page index below 0", {box(-1, 10, 10, 20, 20)}, MANUAL_PAGE_INVALID},
      {"x1 = 1653 on a 595-point page", {box(0, 0, 0, 1653, 2338)}, MANUAL_GEOMETRY_INVALID},
      {"y1 = 2339 on an 842-point page", {box(0, 0, 0, 1652, 2339)}, MANUAL_GEOMETRY_INVALID},
      {"x1 = x0", {box(0, 50, 10, 50, 20)}, MANUAL_GEOMETRY_INVALID},
      {"inverted", {box(0, 50, 30, 60, 20)}, MANUAL_GEOMETRY_INVALID},
      {"left of the page", {box(0, -1, 10, 20, 20)}, MANUAL_GEOMETRY_INVALID},
      {"not a number", {box(0, 10, nan, 20, 20)}, MANUAL_GEOMETRY_INVALID},
      {"infinite", {box(0, 10, 10, std::numeric_limits<double>::infinity(), 20)},
       MANUAL_GEOMETRY_INVALID},
      {"good boxes on page 1, a bad one on page 3",
       {box(0, 10, 10, 200, 50), box(0, 300, 300, 400, 350), box(2, 10, 10, 10, 50)},
       MANUAL_GEOMETRY_INVALID},
      {"a bad page after a good page", {box(1, 10, 10, 200, 50), box(7, 10, 10, 20, 20)},
       MANUAL_PAGE_INVALID},
  };
  for (const Case& c : cases) {
    bool wrote = false;
    try {
      // All boxes must be checked before the writer is called. The last two cases put valid boxes
      // first, so checking each box just before painting it would reach the writer and set the
      // flag.
      apply_manual_boxes(output_, c.boxes, [&](auto&&...) {
        wrote = true;
        return 0;
      });
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const ValueError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    EXPECT_FALSE(wrote) << c.name;
    EXPECT_EQ(fixtures::read_file(output_), bytes_) << c.name;
    EXPECT_TRUE(scratch_folders().empty()) << c.name;
  }
}

TEST_F(ManualBoxes, TheTestSwitchFailsFirstAndInactiveBoxesChangeNothing) {
  // If active, the second box would be refused twice over: page 9 of 3, and right and bottom edges
  // that lie before the left and top ones. Inactive boxes are therefore dropped before validation.
  const std::vector<ManualBox> inactive = {box(0, 10, 10, 200, 50, false),
                                           box(9, 10, 10, 5, 5, false)};
  {
    // Even "0" turns the switch on, since its value is not read as a number. It fires although no
    // box is active, so it is checked before the inactive ones are dropped.
    fixtures::EnvGuard fail(FAIL_MANUAL_ENV, "0");
    try {
      apply_manual_boxes(output_, inactive);
      ADD_FAILURE() << "the switch was ignored";
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), FAIL_MANUAL_MESSAGE);
    }
  }
  {
    fixtures::EnvGuard empty(FAIL_MANUAL_ENV, "");
    apply_manual_boxes(output_, inactive);
  }
  apply_manual_boxes(output_, inactive);
  apply_manual_boxes(output_, {});
  // Identical bytes show that the file was not rebuilt at all; a rebuild without paint could look
  // the same and still differ here.
  EXPECT_EQ(fixtures::read_file(output_), bytes_);
  EXPECT_TRUE(scratch_folders().empty());
}

TEST_F(ManualBoxes, TheEdgeOfThePageIsInsideAndPagesGoInOneMap) {
  std::vector<std::map<int, std::vector<Box>>> maps;
  const ManualPageWriter recording = [&](const fs::path& in, const fs::path& out,
                                         const std::vector<VezizeionTarget>& targets, PaintColour,
                                         int dpi, const std::map<int, std::vector<Box>>& boxes) {
    EXPECT_EQ(in, output_);
    EXPECT_EQ(out.filename(), "sanitized.pdf");
    // The writer is given a file inside a scratch folder that sits directly beside the output,
    // hence the two steps up.
    EXPECT_EQ(out.parent_path().parent_path(), dir_.path());
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(dpi, 200);
    maps.push_back(boxes);
    // The writer has to leave a file at its output path, because apply_manual_boxes takes the new
    // document from there.
    fs::copy_file(in, out);
    return 0;
  };
  apply_manual_boxes(output_,
                     {box(2, 5, 6, 7, 8), box(0, 0, 0, 1652, 2338), box(1, 1, 1, 2, 2, false),
                      box(2, 1, 2, 3, 4)},
                     recording);
  ASSERT_EQ(maps.size(), 1u);
  // Page 1 has no key because its only box is inactive. The two boxes of page 2 keep their input
  // order although others stand between them, and the box on page 0 reaches the last whole pixel
  // of the page.
  const std::map<int, std::vector<Box>> expected = {
      {0, {Box{0, 0, 1652, 2338}}}, {2, {Box{5, 6, 7, 8}, Box{1, 2, 3, 4}}}};
  EXPECT_EQ(maps[0], expected);
  EXPECT_TRUE(scratch_folders().empty());
}

TEST_F(ManualBoxes, PaintsEveryActiveBoxInOneRebuild) {
  // The text baseline lies 842 - 760 = 82 points below the top, about 228 pixels, and starts at x
  // = 200. The boxes from y 150 to 260 therefore cover the line of text, including the inactive
  // one on page 1.
  const std::vector<ManualBox> boxes = {box(0, 150, 150, 900, 260), box(0, 150, 600, 500, 700),
                                        box(2, 200, 180, 700, 240), box(1, 150, 150, 900, 260, false)};
  const std::vector<Image> before = fixtures::renders(output_, 200);
  int rebuilds = 0;
  apply_manual_boxes(output_, boxes,
                     [&](const fs::path& in, const fs::path& out,
                         const std::vector<VezizeionTarget>& targets, PaintColour fill, int dpi,
                         const std::map<int, std::vector<Box>>& by_page) {
                       ++rebuilds;
                       // The real engine does the work; the wrapper only counts calls. Three
                       // active boxes on two pages must still cost one rebuild, as each rebuild
                       // would process the whole document again.
                       return vezize_native_pdf(in, out, targets, fill, dpi, by_page);
                     });
  EXPECT_EQ(rebuilds, 1);
  EXPECT_TRUE(scratch_folders().empty());
  const std::vector<Image> after = fixtures::renders(output_, 200);
  ASSERT_EQ(after.size(), 3u);
  for (const ManualBox& b : boxes) {
    // The renders use the same 200 dpi as the boxes, so the coordinates can be used without
    // scaling.
    const Box area{b.ocr_box[0], b.ocr_box[1], b.ocr_box[2], b.ocr_box[3]};
    const Image& page = after[static_cast<std::size_t>(b.page_num)];
    if (b.active) {
      // The limit applies to the brightest spot, so a single gap of paper showing through the
      // paint is enough to fail.
      EXPECT_LE(fixtures::brightest_inside(page, area, 1), 40) << area;
    } else {
      // The inactive box covers the page's line of text: its ink and its
      // paper are both still there.
      EXPECT_GT(fixtures::brightest_inside(page, area, 1), 200) << area;
      EXPECT_TRUE(fixtures::unpainted_ink(page, area, {}).has_value()) << area;
      // The same test on the render from before proves that there was ink to preserve. The fixed
      // index 1 is the page of the only inactive box and must follow it if the boxes change.
      EXPECT_TRUE(fixtures::unpainted_ink(before[1], area, {}).has_value()) << area;
    }
  }
}

TEST_F(ManualBoxes, AFailingWriterLeavesTheOutputAndNoFolder) {
  EXPECT_THROW(apply_manual_boxes(output_, {box(0, 10, 10, 200, 50)},
                                  [](const fs::path&, const fs::path& out, auto&&...) -> int {
                                    // The partial file is written before the throw, so the
                                    // clean-up has to remove a folder that is not empty, and the
                                    // output may be replaced only after the writer has returned.
                                    fixtures::write_file(out, "half a file");
                                    throw ValueError("Unsupported XFA form appearance requires "
                                                     "manual review");
                                  }),
               ValueError);
  EXPECT_EQ(fixtures::read_file(output_), bytes_);
  EXPECT_TRUE(scratch_folders().empty());
}

}  // namespace
}  // namespace quorvel
