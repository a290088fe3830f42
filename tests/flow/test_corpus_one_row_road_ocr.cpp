// The main window's road over documents made outside the project (printed
// from a browser, exported by a word processor), through the window's own
// worker bodies with the real OCR: phase 1, the phase-2 sweep folded into
// the record, the export and its verification. Every value of these pages
// is on the text layer, so the sweep appends nothing at the place of a value
// phase 1 listed, whatever its reading differs by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "flow/analysis_runs.h"
#include "flow/export_run.h"
#include "flow/file_review_build.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "records/detector_keys.h"
#include "report/safety_verdict.h"
#include "review/printed_values.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/office_fixtures.h"
#include "support/printed_text.h"
#include "support/review_fixtures.h"
#include "support/road_checks.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;


using fixtures::describe;

// The entries the sweep appended at the place of a phase-1 entry whose
// value they read (the same letters and digits, or a piece of them).
std::vector<std::string> appended_twins(const fixtures::MainWindowAnalysis& a) {
  std::vector<std::string> out;
  for (const SharedFinding& f : a.review->findings) {
    if (!f->ocr_only) continue;
    const std::u32string read = fixtures::printed_letters(f->text);
    for (const Finding& held : a.phase1) {
      if (!fixtures::boxes_overlap(held, *f)) continue;
      const std::u32string value = fixtures::printed_letters(held.text);
      if (read.empty() || value.find(read) == std::u32string::npos) continue;
      out.push_back(describe(*f) + " (" + f->source + ") over " + describe(held) + " (" +
                    held.source + ")");
      break;
    }
  }
  return out;
}

// A document of the corpus ("printed/...", "office/...") or of the
// project's own test data ("data:office/...").
std::optional<fs::path> document(const std::string& name) {
  return fixtures::own_or_corpus_file(name);
}

#define DOCUMENT_OR_SKIP(var, name)                                        \
  const auto var##_found = document(name);                                 \
  if (!var##_found) GTEST_SKIP() << "corpus document missing: " << (name); \
  const fs::path var = *var##_found

class CorpusTextRoad : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_ / "local").string());
    env_.set("APPDATA", (dir_ / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  const DetectionOptions options_ = fixtures::main_window_options();
};

TEST_P(CorpusTextRoad, PhaseTwoAppendsNoTwinOfAListedValue) {
  DOCUMENT_OR_SKIP(pdf, GetParam());
  const fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options_);
  ASSERT_NE(a.review, nullptr);
  const std::vector<std::string> twins = appended_twins(a);
  EXPECT_EQ(twins.size(), 0u) << testing::PrintToString(twins);
}

using fixtures::copy_in_box;
using fixtures::CopyInBox;
constexpr int kCheckDpi = fixtures::kCopyInBoxDpi;

// The kinds of which the user unticks one value each, where the document
// lists one.
constexpr FindingType kUnticked[] = {FindingType::MONEY_AMOUNT, FindingType::DATE,
                                     FindingType::ADDRESS,      FindingType::EMAIL,
                                     FindingType::IP_ADDRESS,   FindingType::IBAN};

// Whether `f` stands clear of every other value of the list: no box of
// another value overlaps its own.
bool stands_alone(const FileReview& review, const Finding& f) {
  return std::none_of(review.findings.begin(), review.findings.end(), [&](const SharedFinding& o) {
    return o.get() != &f && !same_printed_value(*o, f) && fixtures::boxes_overlap(*o, f);
  });
}

// The export of each document with one value of each kind unticked and one
// person dismissed.
class CorpusTextExport : public CorpusTextRoad {};

TEST_P(CorpusTextExport, WhatTheUserUnticksOrDismissesStaysReadableAndTheVerdictPasses) {
  DOCUMENT_OR_SKIP(original, GetParam());
  // The copy is written beside the document.
  const fs::path pdf = dir_.path() / original.filename();
  fs::copy_file(original, pdf);
  const fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options_);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  ReviewSelection& selection = *selection_for(review.selection);

  // One value of each kind unticked, in the list, through its row.
  std::vector<SharedFinding> kept;
  for (const FindingType kind : kUnticked) {
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      const SharedFinding& f = review.findings[i];
      if (f->type != kind || !f->bbox || f->ocr_only || !review.checked[i] ||
          printed_value_lead(review, i) != i || !stands_alone(review, *f)) {
        continue;
      }
      selection.choose(review, *f, false);
      kept.push_back(f);
      break;
    }
  }
  // One person dismissed, every other confirmed.
  const std::vector<SharedFinding> listed(review.findings.begin(), review.findings.end());
  for (std::size_t i = 0; i < listed.size(); ++i) {
    const SharedFinding& f = listed[i];
    if (!requires_person_review(*f) || printed_value_lead(review, i) != i) continue;
    const bool dismiss =
        std::none_of(kept.begin(), kept.end(),
                     [](const SharedFinding& k) {
                       return k->type == FindingType::NAME || k->type == FindingType::COMPANY_NAME;
                     }) &&
        f->bbox && stands_alone(review, *f);
    selection.resolve_person(review, *f, dismiss ? PersonState::DISMISSED : PersonState::CONFIRMED);
    if (dismiss) kept.push_back(f);
  }
  selection.apply(review);
  ASSERT_GE(kept.size(), 2u) << "the document lists too few values to untick";

  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options_, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << *result.error;
  ASSERT_TRUE(result.output_path.has_value());
  ASSERT_TRUE(result.preflight.has_value());
  const ReportJson evidence = result.preflight->value("residual_evidence", ReportJson::object());
  EXPECT_EQ(result.preflight->value("preflight_status", ""), "PASS")
      << result.preflight->value("reasons", ReportJson()).dump() << " retained "
      << evidence.value("retained_indices", ReportJson()).dump() << fixtures::residual_hits_of(run);
  EXPECT_GE(evidence.value("kept_by_review", 0), 1) << evidence.dump();
  // For judging the copies outside the tests (by the corpus's own pixel
  // checkers), QUORVEL_KEEP_COPIES names a folder that receives each copy.
  if (const char* keep = std::getenv("QUORVEL_KEEP_COPIES"); keep && *keep) {
    fs::create_directories(keep);
    fs::copy_file(*result.output_path, fs::path(keep) / original.filename(),
                  fs::copy_options::overwrite_existing);
  }

  // Judged by the pixels: each kept value readable, every other painted.
  std::lock_guard lock(ENGINE_LOCK());
  const pdf::Document source = pdf::Document::open(pdf);
  const pdf::Document copy = pdf::Document::open(*result.output_path);
  ASSERT_EQ(copy.page_count(), source.page_count());
  for (int p = 0; p < source.page_count(); ++p) {
    const Image before = render_page_to_image(source.load_page(p), kCheckDpi);
    const Image after = render_page_to_image(copy.load_page(p), kCheckDpi);
    ASSERT_EQ(before.width(), after.width());
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      const Finding& f = *review.findings[i];
      if (f.page_number != p || !f.bbox) continue;
      const bool is_kept = std::any_of(kept.begin(), kept.end(), [&](const SharedFinding& k) {
        return same_printed_value(*k, f);
      });
      for (const BBox& part : f.rectangles()) {
        const CopyInBox shown = copy_in_box(before, after, part);
        if (shown.blank == 0) continue;
        if (is_kept) {
          EXPECT_GT(shown.blank_kept, 0.5) << "kept, yet painted: " << describe(f);
        } else if (review.checked[i]) {
          EXPECT_TRUE(shown.ink_dark && shown.blank_kept < 0.1)
              << "left readable (" << shown.blank_kept << "): " << describe(f);
        }
      }
    }
  }
}

std::string test_name(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CorpusTextRoad,
    ::testing::Values("printed/bank_statement.pdf", "printed/bank_statement_turned.pdf",
                      "printed/earnings_certificate.pdf", "printed/earnings_certificate_turned.pdf",
                      "printed/invoice.pdf", "printed/lease.pdf", "printed/letter_en.pdf",
                      "office/a_payslip.pdf", "office/b_bank.pdf", "office/c_lease.pdf",
                      "office/d_invoice.pdf", "data:office/ruled_statement.pdf",
                      "data:statements/statement_17.pdf", "data:statements/payslip_tabs.pdf",
                      "data:certificates/tax_office_above_patronymic.pdf",
                      "data:scans/grey_certificate.pdf", "printed/earnings_certificate_2.pdf",
                      "data:printed/ruled_notice.pdf", "data:office/e_notice.pdf"),
    test_name);

// The ruled notice keeps its table's street readable with its label cell:
// read again as the copy stands, the row under it ("IP 10.42.7.19" beside
// the paint of the phone) comes out as letters and a long number, which is
// no street under that label.
INSTANTIATE_TEST_SUITE_P(
    Documents, CorpusTextExport,
    ::testing::Values("printed/invoice.pdf", "printed/letter_en.pdf", "office/b_bank.pdf",
                      "printed/bank_statement.pdf", "printed/bank_statement_turned.pdf",
                      "office/a_payslip.pdf", "office/c_lease.pdf", "office/d_invoice.pdf",
                      "data:office/ruled_statement.pdf", "printed/lease.pdf",
                      "printed/earnings_certificate.pdf", "printed/earnings_certificate_2.pdf",
                      "printed/earnings_certificate_turned.pdf", "data:printed/ruled_notice.pdf"),
    test_name);

// The scanned invoices, read by OCR on both sides: the kept unit price of a
// table row is read alone and joined with the quantity before it, and both
// readings are the one kept value at its place. On the word processor's
// scan the totals column's amounts are read again from ink the page's read
// left, each with its "€" read as a word of its own.
INSTANTIATE_TEST_SUITE_P(Scans, CorpusTextExport,
                         ::testing::Values("printed/invoice_scanned.pdf",
                                           "office/d_invoice_scanned.pdf"),
                         test_name);

}  // namespace
}  // namespace quorvel
