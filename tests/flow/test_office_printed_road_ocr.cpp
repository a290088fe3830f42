// The main window's road over documents printed as office programs print
// them (a no-break space before "€", tabs between table cells, justified
// lines), through the window's own worker bodies with the real OCR: phase 1,
// the phase-2 sweep folded into the record, the export and its verification.
// The sweep lists no printed value a second time, so the amount the user
// unticks is unticked for good: it stays readable in the copy, every other
// value is painted, and the report counts the readable amount as kept. A
// dismissed first name read with its surname beside it is no kept value.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flow/analysis_runs.h"
#include "flow/export_run.h"
#include "flow/file_review_build.h"
#include "pdf/source_version.h"
#include "records/detector_keys.h"
#include "report/safety_verdict.h"
#include "review/review_selection.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using Analysed = fixtures::MainWindowAnalysis;

Analysed analyse(const fs::path& pdf, const DetectionOptions& options) {
  return fixtures::analysed_as_main_window(pdf, options);
}

using fixtures::boxes_overlap;

// The entries the sweep added that stand where a phase-1 entry of their kind
// stands: the same printed value listed twice.
std::vector<std::string> twins(const Analysed& a) {
  std::vector<std::string> out;
  for (const SharedFinding& f : a.review->findings) {
    if (!f->ocr_only) continue;
    for (const Finding& held : a.phase1) {
      if (held.type == f->type && boxes_overlap(held, *f)) {
        out.push_back(std::string(to_string(f->type)) + " \"" + f->text + "\" over \"" +
                      held.text + "\" p" + std::to_string(f->page_number));
        break;
      }
    }
  }
  return out;
}

void confirm_persons(FileReview& review) {
  ReviewSelection& selection = *review.selection;
  const std::vector<SharedFinding> listed(review.findings.begin(), review.findings.end());
  for (const SharedFinding& f : listed) {
    if (requires_person_review(*f)) selection.resolve_person(review, *f, PersonState::CONFIRMED);
  }
}

export_flow::ExportRun export_full(const FileReview& review, const DetectionOptions& options) {
  return fixtures::exported_as_main_window(review, options, true);
}

std::string hits_of(const export_flow::ExportRun& run) { return fixtures::residual_hits_of(run); }

std::string reasons_of(const ReportJson& report) { return report.value("reasons", ReportJson()).dump(); }

class OfficePrintedRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (file_.dir / "local").string());
    env_.set("APPDATA", (file_.dir / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::OfficeFile file_{fixtures::office_statement()};
  fixtures::EnvGuard env_;
  const DetectionOptions options_ = fixtures::main_window_options();
};

TEST_F(OfficePrintedRoad, PhaseTwoListsNoPrintedValueTwiceAndTheUntickedAmountStaysReadable) {
  Analysed a = analyse(file_.pdf, options_);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  ASSERT_EQ(review.findings.size(), review.checked.size());
  const std::vector<std::string> listed_twice = twins(a);
  EXPECT_EQ(listed_twice.size(), 0u) << testing::PrintToString(listed_twice);

  // The user unticks the first amount, printed with a no-break space before
  // its "€": the one entry at its place.
  const auto& values = file_.office.document.values;
  const auto amount = std::find_if(values.begin(), values.end(), [](const auto& v) {
    return v.type == FindingType::MONEY_AMOUNT && v.text == "2.150,00\u00a0€";
  });
  ASSERT_NE(amount, values.end());
  const int unticked = static_cast<int>(amount - values.begin());
  const Finding printed = fixtures::located_finding(file_.pdf, amount->page,
                                                    FindingType::MONEY_AMOUNT, "2.150,00",
                                                    std::nullopt);
  std::size_t at_its_place = 0;
  for (const SharedFinding& f : review.findings) {
    if (f->type == FindingType::MONEY_AMOUNT && boxes_overlap(*f, printed)) {
      // The user unticks the row listed first.
      if (++at_its_place == 1) review.selection->choose(review, *f, false);
    }
  }
  EXPECT_EQ(at_its_place, 1u);
  confirm_persons(review);
  review.selection->apply(review);

  const export_flow::ExportRun run = export_full(review, options_);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << *result.error;
  ASSERT_TRUE(result.output_path.has_value());
  file_.expect_sound_copy(*result.output_path, {unticked});
  EXPECT_EQ(result.preflight->at("preflight_status"), "PASS")
      << reasons_of(*result.preflight) << hits_of(run);
  const ReportJson evidence = result.preflight->value("residual_evidence", ReportJson::object());
  EXPECT_GE(evidence.value("kept_by_review", 0), 1) << evidence.dump() << hits_of(run);
}

// The letter names "Μαρία Κωνσταντίνου"; the list holds the amount (ticked)
// and the person, either the first name alone or the whole name, dismissed.
TEST(OfficePrintedLetter, ADismissedFirstNameReadWithItsSurnameIsNoKeptValue) {
  fixtures::TestDigestKey key;
  fixtures::EnvGuard env;
  const fixtures::OfficeFile file(fixtures::office_letter());
  env.set("LOCALAPPDATA", (file.dir / "local").string());
  env.set("APPDATA", (file.dir / "roaming").string());
  const std::string version = document_version(file.pdf);
  const auto located = [&](FindingType type, std::string_view text, const char* source) {
    Finding f = fixtures::located_finding(file.pdf, 0, type, text, version);
    f.source = source;
    return f;
  };
  const Finding amount = located(FindingType::MONEY_AMOUNT, "1.250,00", "regex");
  struct Case {
    const char* what;
    const char* dismissed;
    const char* verdict;
  };
  const Case cases[] = {
      {"the first name dismissed, the surname unlisted", fixtures::kLetterFirstName, "FAIL"},
      {"the whole name dismissed", fixtures::kLetterPerson, "PASS"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Finding person = located(FindingType::NAME, c.dismissed, "ner");
    ASSERT_TRUE(requires_person_review(person));
    const std::vector<Finding> listed = {amount, person};
    FileReview review(file.pdf, listed, {true, true}, version, fixtures::main_window_options());
    review.selection->resolve_person(review, person, PersonState::DISMISSED);
    review.selection->apply(review);
    review.augmentation_status = "completed";

    const export_flow::ExportRun run = export_full(review, fixtures::main_window_options());
    ASSERT_EQ(run.results.size(), 1u);
    const FileVezizeionResult& result = run.results[0];
    ASSERT_TRUE(result.succeeded()) << *result.error;
    ASSERT_TRUE(result.preflight.has_value());
    EXPECT_EQ(result.preflight->value("preflight_status", ""), c.verdict)
        << reasons_of(*result.preflight) << hits_of(run);
    const ReportJson evidence = result.preflight->value("residual_evidence", ReportJson::object());
    if (std::string(c.verdict) == "FAIL") {
      EXPECT_GE(evidence.value("remaining_alerts", 0), 1) << evidence.dump();
    } else {
      EXPECT_GE(evidence.value("kept_by_review", 0), 1) << evidence.dump();
    }
  }
}

}  // namespace
}  // namespace quorvel
