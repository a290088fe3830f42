// The main window's road over text documents, through its own worker bodies
// with the real OCR sweep: phase 1, the phase-2 sweep folded into the
// record, then the export. The sweep lists no printed value a second time,
// so an amount the user unticks stays readable in the copy while every other
// value is painted, and the safety report proves every painted value
// painted. Both documents have a page on a box whose corner is (100, 100)
// and a page shown turned by /Rotate 90.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "flow/analysis_runs.h"
#include "flow/export_run.h"
#include "flow/file_review_build.h"
#include "records/detector_keys.h"
#include "report/safety_verdict.h"
#include "review/review_selection.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"
#include "support/office_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::CorpusKind;
using fixtures::CorpusVariant;

// A document analysed as the main window analyses it: what phase 1 listed,
// and the record after phase 2 was folded in.
using Analysed = fixtures::MainWindowAnalysis;

Analysed analyse(const fs::path& pdf, const DetectionOptions& options) {
  return fixtures::analysed_as_main_window(pdf, options);
}

using fixtures::boxes_overlap;

// The entries of the record that print the same value at the place of
// another entry: same kind, text and page, overlapping boxes.
std::vector<std::string> twins(const FileReview& review) {
  std::vector<std::string> out;
  const auto& list = review.findings;
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const Finding& a = *list[i];
      const Finding& b = *list[j];
      if (a.type == b.type && a.text == b.text && a.page_number == b.page_number &&
          boxes_overlap(a, b)) {
        out.push_back(std::string(to_string(a.type)) + " \"" + a.text + "\" p" +
                      std::to_string(a.page_number) + " (" + a.source + " / " + b.source + ")");
      }
    }
  }
  return out;
}

// Every person or company name left for review confirmed, as a user does
// before an export.
void confirm_persons(FileReview& review) {
  ReviewSelection& selection = *review.selection;
  const std::vector<SharedFinding> listed(review.findings.begin(), review.findings.end());
  for (const SharedFinding& f : listed) {
    if (requires_person_review(*f)) selection.resolve_person(review, *f, PersonState::CONFIRMED);
  }
}

export_flow::ExportRun export_one(const FileReview& review, const DetectionOptions& options,
                                  bool full) {
  return fixtures::exported_as_main_window(review, options, full);
}

std::string hits_of(const export_flow::ExportRun& run) { return fixtures::residual_hits_of(run); }

std::vector<std::string> reasons_of(const ReportJson& report) {
  std::vector<std::string> out;
  for (const auto& r : report.at("reasons")) out.push_back(r.get<std::string>());
  return out;
}

class OneFindingPerValue : public ::testing::TestWithParam<CorpusKind> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (file_.dir / "local").string());
    env_.set("APPDATA", (file_.dir / "roaming").string());
  }
  // The value the user unticks: the document's first amount of money.
  std::size_t unticked_value() const {
    const auto& values = file_.document.values;
    const auto it = std::find_if(values.begin(), values.end(), [](const auto& v) {
      return v.type == FindingType::MONEY_AMOUNT;
    });
    EXPECT_NE(it, values.end());
    return static_cast<std::size_t>(it - values.begin());
  }

  fixtures::TestDigestKey key_;
  fixtures::CorpusFile file_{{GetParam(), CorpusVariant::native}};
  fixtures::EnvGuard env_;
  const DetectionOptions options_ = fixtures::main_window_options();
};

TEST_P(OneFindingPerValue, PhaseTwoListsNoValueTwiceAndWhatIsUntickedStaysReadable) {
  Analysed a = analyse(file_.pdf, options_);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  ASSERT_EQ(review.findings.size(), review.checked.size());
  for (const std::string& twin : twins(review)) ADD_FAILURE() << "listed twice: " << twin;
  // Every value of these pages is on the text layer: the sweep may read a
  // piece of a listed name, which the merge then folds away, but nothing of
  // it stays listed.
  for (const SharedFinding& f : review.findings) {
    EXPECT_FALSE(f->ocr_only) << "kept from the sweep: " << *f;
  }

  // The user unticks the amount in the list, the one entry it has there.
  const fixtures::CorpusValue& amount = file_.document.values[unticked_value()];
  std::size_t listed = 0;
  for (const SharedFinding& f : review.findings) {
    if (f->type == amount.type && f->text == amount.text && f->page_number == amount.page) {
      ++listed;
      if (listed == 1) review.selection->choose(review, *f, false);
    }
  }
  EXPECT_EQ(listed, 1u) << amount.text;
  confirm_persons(review);
  review.selection->apply(review);

  const export_flow::ExportRun run = export_one(review, options_, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << *result.error;
  ASSERT_TRUE(result.output_path.has_value());
  file_.expect_sound_copy(*result.output_path,
                          {static_cast<int>(unticked_value())});

  const std::vector<std::string> reasons = reasons_of(*result.preflight);
  for (const char* proof : {preflight_reasons::NOT_PAINTED, preflight_reasons::AUTHORIZED_NOT_PAINTED}) {
    EXPECT_EQ(std::count(reasons.begin(), reasons.end(), proof), 0) << proof;
  }
  EXPECT_EQ(result.preflight->at("preflight_status"), "PASS")
      << testing::PrintToString(reasons) << hits_of(run);
}

TEST_P(OneFindingPerValue, AQuickExportOfTheCleanDocumentEndsWithItsOneWarning) {
  Analysed a = analyse(file_.pdf, options_);
  ASSERT_NE(a.review, nullptr);
  confirm_persons(*a.review);
  a.review->selection->apply(*a.review);

  const export_flow::ExportRun run = export_one(*a.review, options_, false);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << *result.error;
  file_.expect_sound_copy(*result.output_path, {});
  EXPECT_EQ(result.preflight->at("preflight_status"), "WARNING");
  EXPECT_EQ(reasons_of(*result.preflight),
            std::vector<std::string>{"Residual verification coverage incomplete"});
}

INSTANTIATE_TEST_SUITE_P(TextDocuments, OneFindingPerValue,
                         ::testing::Values(CorpusKind::bank_statement,
                                           CorpusKind::earnings_certificate),
                         [](const auto& info) { return std::string(fixtures::to_string(info.param)); });

TEST(OneFindingPerValueImage, AValueOnlyAPictureHoldsIsStillAppended) {
  fixtures::TempDir dir;
  fixtures::EnvGuard env;
  env.set("LOCALAPPDATA", (dir / "local").string());
  const fs::path pdf = fixtures::picture_value_pdf(dir / "picture.pdf");
  DetectionOptions options = fixtures::main_window_options();
  Analysed a = analyse(pdf, options);
  ASSERT_NE(a.review, nullptr);
  const auto is_phone = [](const Finding& f) {
    return f.type == FindingType::PHONE && f.text == fixtures::PICTURE_ONLY_PHONE;
  };
  EXPECT_FALSE(std::any_of(a.phase1.begin(), a.phase1.end(), is_phone));
  EXPECT_TRUE(std::any_of(a.review->findings.begin(), a.review->findings.end(),
                          [&](const SharedFinding& f) { return is_phone(*f) && f->ocr_only; }));
  for (const std::string& twin : twins(*a.review)) ADD_FAILURE() << "listed twice: " << twin;
}

}  // namespace
}  // namespace quorvel
