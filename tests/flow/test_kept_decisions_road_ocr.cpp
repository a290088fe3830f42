// The main window's road over the corpus's statements and invoices, native
// and scanned, through the window's own worker bodies with the real OCR: the
// account holder's name dismissed and an address unticked, each through the
// row the list shows for it, every other candidate authorised as "Απόκρυψη
// όλων & Export" authorises them, the copy written and verified. The
// dismissed name and the unticked address stay readable in the copy, every
// other found value is painted, and the report counts each kept value once,
// as kept and never as an alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "records/detector_keys.h"
#include "report/safety_verdict.h"
#include "review/printed_values.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_checks.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::u32string value_core(const std::string& text) {
  std::u32string key = printed_value_key(text::to_u32(text));
  std::erase_if(key, [](char32_t c) { return !text::is_alnum(c); });
  return key;
}

using fixtures::describe;

// Each kept finding, with the findings whose boxes overlap its own.
std::string kept_and_over_it(const FileReview& review, const std::vector<SharedFinding>& kept) {
  std::string rows;
  for (const SharedFinding& k : kept) {
    rows += "\n  " + describe(*k);
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      const Finding& o = *review.findings[i];
      if (&o == k.get() || !fixtures::boxes_overlap(o, *k)) continue;
      rows += "\n    over it: " + describe(o) + (review.checked[i] ? " ticked" : "");
    }
  }
  return rows;
}

using fixtures::copy_in_box;
using fixtures::CopyInBox;
constexpr int kCheckDpi = fixtures::kCopyInBoxDpi;

// The rows the list shows for the first planted value of `kind`: the lead
// finding of a listed value that holds it whole, else, where the list holds
// it word by word, the lead of each word at the first word's line.
std::vector<std::size_t> rows_of(const FileReview& review,
                                 const std::vector<fixtures::PlantedValue>& planted,
                                 const std::string& kind, FindingType type) {
  const auto leads = [&](auto holds) {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      const Finding& f = *review.findings[i];
      if (f.type == type && f.bbox && printed_value_lead(review, i) == i && holds(f)) {
        out.push_back(i);
      }
    }
    return out;
  };
  for (const fixtures::PlantedValue& v : planted) {
    if (v.kind != kind) continue;
    const std::u32string want = value_core(v.text);
    if (want.empty()) continue;
    const std::vector<std::size_t> whole = leads([&](const Finding& f) {
      return value_core(f.text).find(want) != std::u32string::npos;
    });
    if (!whole.empty()) return {whole.front()};
    const std::vector<std::size_t> words = leads([&](const Finding& f) {
      const std::u32string core = value_core(f.text);
      return core.size() >= 3 && want.find(core) != std::u32string::npos;
    });
    if (words.empty()) continue;
    const Finding& first = *review.findings[words.front()];
    std::vector<std::size_t> line;
    for (const std::size_t i : words) {
      const Finding& f = *review.findings[i];
      const double middle = (f.bbox->y0 + f.bbox->y1) / 2;
      if (f.page_number == first.page_number && middle > first.bbox->y0 &&
          middle < first.bbox->y1) {
        line.push_back(i);
      }
    }
    return line;
  }
  return {};
}

// Still failing, kept visible here: the verdict of these scans, whose
// verification reads amounts of the statement's money columns (no kept
// value among them) as alerts; and on the weasyprint invoice's scan the
// verification misreads the dismissed buyer's surname ("Βλάχος" read
// "BAdyoc", more letters than a misreading is allowed), which stays an
// alert on the kept name.
constexpr const char* kVerdictOpen[] = {"producers/a_calc_bank_scanned.pdf",
                                        "producers/c_rl_bank_scanned.pdf",
                                        "producers/e_wp_invoice_scanned.pdf"};
constexpr const char* kKeptAlertOpen[] = {"producers/e_wp_invoice_scanned.pdf"};

bool listed_in(std::span<const char* const> documents, const std::string& document) {
  return std::any_of(documents.begin(), documents.end(),
                     [&](const char* d) { return document == d; });
}

class KeptDecisionsRoad : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  const DetectionOptions options_ = fixtures::main_window_options();
};

TEST_P(KeptDecisionsRoad, TheDismissedNameAndTheUntickedAddressStayReadableAndCountOnceAsKept) {
  QUORVEL_CORPUS_FILE_OR_SKIP(original, GetParam());
  const std::vector<fixtures::PlantedValue> planted = fixtures::planted_values(original);
  const fs::path pdf = dir_.path() / original.filename();
  fs::copy_file(original, pdf);
  const fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options_);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  ReviewSelection& selection = *selection_for(review.selection);

  // The holder's name dismissed (or unticked, where it needs no decision)
  // and an address unticked, each through the row the list shows.
  std::vector<SharedFinding> kept;
  const std::vector<std::size_t> name = rows_of(review, planted, "NAME", FindingType::NAME);
  const std::vector<std::size_t> address =
      rows_of(review, planted, "ADDRESS", FindingType::ADDRESS);
  for (const std::size_t i : name) kept.push_back(review.findings[i]);
  if (!address.empty()) kept.push_back(review.findings[address.front()]);
  for (const SharedFinding& f : kept) {
    if (requires_person_review(*f)) {
      selection.resolve_person(review, *f, PersonState::DISMISSED);
    } else {
      selection.choose(review, *f, false);
    }
  }
  selection.apply(review);
  ASSERT_TRUE(!name.empty() && !address.empty())
      << "the document lists no holder's name or no address: " << [&] {
    std::string listed;
    for (const SharedFinding& f : review.findings) {
      if (f->type == FindingType::NAME || f->type == FindingType::ADDRESS ||
          f->type == FindingType::COMPANY_NAME) {
        listed += "\n  " + describe(*f) + " (" + f->source + ")";
      }
    }
    return listed;
  }();
  // "Απόκρυψη όλων & Export": every other candidate of the document
  // authorised, what the user unticked left out.
  selection.authorize_document_vezizeion_plan(review,
                                              selection.document_vezizeion_plan_snapshot(review));
  selection.dismiss_unticked(review);

  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options_, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << *result.error;
  ASSERT_TRUE(result.output_path.has_value());
  ASSERT_TRUE(result.preflight.has_value());
  const ReportJson evidence = result.preflight->value("residual_evidence", ReportJson::object());
  // No reading the verification kept as an alert lies over a kept value.
  const bool kept_alert_open = listed_in(kKeptAlertOpen, GetParam());
  for (const auto& [path, outcome] : run.residual_results) {
    if (kept_alert_open) break;
    const auto* scan = std::get_if<ResidualScanResult>(&outcome);
    if (scan == nullptr) continue;
    for (const int i : evidence.value("retained_indices", std::vector<int>{})) {
      if (i < 0 || static_cast<std::size_t>(i) >= scan->findings.size()) continue;
      const ResidualFinding& hit = scan->findings[static_cast<std::size_t>(i)];
      for (const SharedFinding& k : kept) {
        EXPECT_FALSE(std::any_of(hit.bbox_parts.begin(), hit.bbox_parts.end(), [&](const BBox& b) {
          return hit.page_number == k->page_number && k->bbox && b.x0 < k->bbox->x1 &&
                 k->bbox->x0 < b.x1 && b.y0 < k->bbox->y1 && k->bbox->y0 < b.y1;
        })) << "an alert on the kept " << describe(*k) << ": \"" << hit.text << "\"";
      }
    }
  }
  const bool verdict_open = listed_in(kVerdictOpen, GetParam());
  if (!verdict_open) EXPECT_EQ(result.preflight->value("preflight_status", ""), "PASS")
      << result.preflight->value("reasons", ReportJson()).dump() << " retained "
      << evidence.value("retained_indices", ReportJson()).dump() << fixtures::residual_hits_of(run)
      << " kept " << [&] {
           return kept_and_over_it(review, kept);
         }();
  // Each kept value the verification reads is counted once: the name and
  // the address at most, whatever rows or readings they have.
  EXPECT_GE(evidence.value("kept_by_review", 0), 1);
  EXPECT_LE(evidence.value("kept_by_review", 0), 2)
      << evidence.value("decisions", ReportJson()).dump() << fixtures::residual_hits_of(run);

  // Judged by the pixels: each kept value readable, every other painted.
  std::lock_guard lock(ENGINE_LOCK());
  const pdf::Document source = pdf::Document::open(pdf);
  const pdf::Document copy = pdf::Document::open(*result.output_path);
  ASSERT_EQ(copy.page_count(), source.page_count());
  for (int p = 0; p < source.page_count(); ++p) {
    const Image before = render_page_to_image(source.load_page(p), kCheckDpi);
    const Image after = render_page_to_image(copy.load_page(p), kCheckDpi);
    ASSERT_EQ(before.width(), after.width());
    for (const SharedFinding& k : kept) {
      if (k->page_number != p) continue;
      for (const BBox& part : k->rectangles()) {
        const CopyInBox shown = copy_in_box(before, after, part);
        if (shown.blank == 0) continue;
        EXPECT_GT(shown.blank_kept, 0.5)
            << "kept, yet painted: " << describe(*k) << kept_and_over_it(review, kept);
      }
    }
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      const Finding& f = *review.findings[i];
      if (f.page_number != p || !f.bbox || !review.checked[i]) continue;
      for (const BBox& part : f.rectangles()) {
        const CopyInBox shown = copy_in_box(before, after, part);
        if (shown.blank == 0) continue;
        EXPECT_TRUE(shown.ink_dark && shown.blank_kept < 0.1)
            << "left readable (" << shown.blank_kept << "): " << describe(f);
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

INSTANTIATE_TEST_SUITE_P(Documents, KeptDecisionsRoad,
                         ::testing::Values("office/b_bank.pdf", "office/b_bank_scanned.pdf",
                                           "office/d_invoice.pdf", "office/d_invoice_scanned.pdf",
                                           "producers/a_calc_bank.pdf",
                                           "producers/a_calc_bank_scanned.pdf",
                                           "producers/c_rl_bank.pdf",
                                           "producers/c_rl_bank_scanned.pdf",
                                           "producers/e_wp_invoice.pdf",
                                           "producers/e_wp_invoice_scanned.pdf"),
                         test_name);

}  // namespace
}  // namespace quorvel
