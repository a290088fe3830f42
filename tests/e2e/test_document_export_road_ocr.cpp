// The main window's road for one document without its window: the review
// record from phase 1, the phase-2 merge, the person decisions through the
// selection, the confirmed export, a box of the user's own, and the residual
// scan; and the automatic road with the all-numbers switch, which starts
// from the same default checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <variant>

#include "analysis/vezizeor_analysis.h"
#include "analysis/vezizeor_pdf.h"
#include "flow/document_export.h"
#include "flow/file_review_build.h"
#include "pdf/sanitization.h"
#include "review/file_review.h"
#include "review/review_selection.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::CorpusKind;
using fixtures::CorpusVariant;

std::vector<Finding> values_of(const ReviewFindings& findings) {
  std::vector<Finding> out;
  for (const auto& f : findings) out.push_back(*f);
  return out;
}

// A box of the user's own over `value`, in paint pixels: its glyphs as the
// native drawing prints them, widened by enough to hold a scan's skew, on
// `pdf`'s page.
ManualBox box_over(const fixtures::CorpusDocument& document, const fixtures::CorpusValue& value,
                   const fs::path& pdf) {
  const BBox glyphs = *fixtures::located_value(document, value, value.text).bbox;
  const pdf::Page shown = pdf::Document::open(pdf).load_page(value.page);
  const double px = DEFAULT_DPI / 72.0;
  const double margin = 28;
  return ManualBox{0,
                   value.page,
                   {std::max(0.0, glyphs.x0 * px - margin), std::max(0.0, glyphs.y0 * px - margin),
                    std::min(shown.width() * px, glyphs.x1 * px + margin),
                    std::min(shown.height() * px, glyphs.y1 * px + margin)}};
}

TEST(DocumentExportRoadOcr, AReviewedLeaseIsExportedWithAManualBoxAndVerified) {
  fixtures::TestDigestKey key;
  fixtures::CorpusFile file({CorpusKind::lease, CorpusVariant::second_scanned});
  fixtures::EnvGuard env("LOCALAPPDATA", (file.dir / "local").string());
  // The phone number is outside the chosen categories: the user boxes it.
  DetectionOptions options = fixtures::main_window_options();
  options.phones = false;
  const auto phone = std::find_if(file.document.values.begin(), file.document.values.end(),
                                  [](const auto& v) { return v.type == FindingType::PHONE; });
  ASSERT_NE(phone, file.document.values.end());
  const NameTargets targets = combined_name_targets({}, {});

  FileReview review = build_file_review(file.pdf, options, targets);
  const AnalysisFindings<Finding> phase2 =
      analyze_pdf_ocr_augment(file.pdf, options, targets, values_of(review.findings), DEFAULT_DPI,
                              DEFAULT_OCR_LANG, {}, PageScanServices{});
  merge_new_findings(review, share_findings(phase2), SavedChecks{}, options);
  ASSERT_EQ(review.findings.size(), review.checked.size());

  // Everything ticked, every person confirmed.
  ReviewSelection& selection = *review.selection;
  selection.choose_all(true);
  selection.apply(review);
  const std::vector<std::shared_ptr<const Finding>> listed(review.findings.begin(),
                                                          review.findings.end());
  int persons = 0;
  for (const auto& f : listed) {
    if (!requires_person_review(*f)) continue;
    selection.resolve_person(review, *f, PersonState::CONFIRMED);
    ++persons;
  }
  EXPECT_GT(persons, 0);

  const fs::path out = file.dir / "lease_vezizeed.pdf";
  const FileVezizeionResult result = run_confirmed_vezizeion(review, options, targets, {}, out);
  ASSERT_TRUE(result.succeeded()) << *result.error;
  ASSERT_EQ(result.output_path, out);

  apply_manual_boxes(out, {box_over(file.document, *phone, file.pdf)});

  int asked = 0;
  const ResidualScanOutcome scan = maybe_scan_output(
      out, review.confirmed_findings(),
      [&](int) {
        ++asked;
        return true;
      },
      {}, options);
  EXPECT_EQ(asked, 0);
  ASSERT_TRUE(std::holds_alternative<ResidualScanResult>(scan));
  const ResidualScanResult& residual = std::get<ResidualScanResult>(scan);
  EXPECT_TRUE(residual.clean);
  for (const ResidualFinding& f : residual.findings) {
    ADD_FAILURE() << "readable on page " << f.page_number << ": " << f.text << " (" << f.label
                  << ")";
  }

  file.expect_sound_copy(out, {});
}

TEST(DocumentExportRoadOcr, TheAllNumbersRoadPaintsWhatStartsChecked) {
  using fixtures::Piece;
  std::vector<fixtures::RoadPage> pages(1);
  pages[0].lines = {
      {72, 780, 14, {{"ΒΕΒΑΙΩΣΗ ΠΑΡΑΛΑΒΗΣ ΕΓΓΡΑΦΩΝ"}}},
      {72, 750, 11, {{"Αριθμός πρωτοκόλλου "}, {"58214", 0}, {" της υπηρεσίας."}}},
      {72, 730, 11, {{"Τα έγγραφα παρέλαβε η "}, {"Ευανθία Καραγιάννη", 1}, {" σήμερα."}}},
  };
  fixtures::TempDir dir;
  const fs::path pdf = dir / "receipt.pdf";
  fixtures::write_file(pdf, fixtures::road_pdf(pages));
  DetectionOptions options;
  options.all_numbers = true;

  // The name is a REVIEW finding, which no switch checks at the start.
  const AnalysisFindings<Finding> phase1 = analyze_pdf(pdf, options);
  bool review_name = false;
  for (const Finding& f : phase1) {
    if (f.type == FindingType::NAME) {
      EXPECT_FALSE(default_finding_checked(f, options)) << f;
      review_name = true;
    }
  }
  ASSERT_TRUE(review_name);

  const fs::path out = dir / "receipt_vezizeed.pdf";
  const VezizeionSummary summary = vezize_pdf(pdf, out, options);
  EXPECT_FALSE(summary.outcomes.empty()) << "the confirmed export's summary, one outcome a target";
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_NE(o.finding.type, FindingType::NAME) << o.finding;
  }
  EXPECT_EQ(verify_sanitized(out), 1);
  fixtures::expect_no_text(out);
  fixtures::expect_values_dark(
      pages, [&](int omit) { return fixtures::road_pdf(pages, omit); }, pdf, out, 2, dir.path(),
      {}, {1});
}

}  // namespace
}  // namespace quorvel
