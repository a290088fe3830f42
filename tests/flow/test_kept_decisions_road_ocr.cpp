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

namespace quorvel {
namespace {

namespace fs = std::filesystem;

std::u32string value_core(const std::string& text) {
  std::u32string key = printed_value_key(text::to_u32(text));
  std::erase_if(key, [](char32_t c) { return !text::is_alnum(c); });
  return key;
}

std::string describe(const Finding& f) {
  std::string out =
      std::string(to_string(f.type)) + " \"" + f.text + "\" p" + std::to_string(f.page_number);
  if (f.bbox) {
    out += " [" + std::to_string(f.bbox->x0) + ", " + std::to_string(f.bbox->y0) + ", " +
           std::to_string(f.bbox->x1) + ", " + std::to_string(f.bbox->y1) + "]";
  }
  return out;
}

constexpr int kCheckDpi = 100;

// What the copy shows in a box (points): whether the source's ink stays
// dark there, and the share of the source's blank pixels the copy keeps
// blank. Paint darkens both; a readable value keeps its blank around the
// strokes.
struct CopyInBox {
  bool ink_dark = true;
  double blank_kept = 0;
  int blank = 0;
};

CopyInBox copy_in_box(const Image& source, const Image& copy, const BBox& box) {
  CopyInBox out;
  const double k = kCheckDpi / 72.0;
  const int x0 = std::max(0, static_cast<int>(box.x0 * k));
  const int y0 = std::max(0, static_cast<int>(box.y0 * k));
  const int x1 = std::min({source.width(), copy.width(), static_cast<int>(std::ceil(box.x1 * k))});
  const int y1 =
      std::min({source.height(), copy.height(), static_cast<int>(std::ceil(box.y1 * k))});
  const auto darkest = [](const Image& img, int x, int y) {
    int v = img.at(x, y, 0);
    for (int c = 1; c < img.channels(); ++c) v = std::min(v, static_cast<int>(img.at(x, y, c)));
    return v;
  };
  int kept = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const int was = darkest(source, x, y);
      const int shown = darkest(copy, x, y);
      if (was < 100 && shown >= 128) out.ink_dark = false;
      if (was > 200) {
        ++out.blank;
        if (shown > 200) ++kept;
      }
    }
  }
  out.blank_kept = out.blank == 0 ? 0 : static_cast<double>(kept) / out.blank;
  return out;
}

// The row the list shows for the first planted value of `kind` that a
// listed value holds whole: the value's lead finding.
std::optional<std::size_t> row_of(const FileReview& review,
                                  const std::vector<fixtures::PlantedValue>& planted,
                                  const std::string& kind, FindingType type) {
  for (const fixtures::PlantedValue& v : planted) {
    if (v.kind != kind) continue;
    const std::u32string want = value_core(v.text);
    for (std::size_t i = 0; i < review.findings.size(); ++i) {
      const Finding& f = *review.findings[i];
      if (f.type != type || !f.bbox || printed_value_lead(review, i) != i) continue;
      const std::u32string core = value_core(f.text);
      if (!want.empty() && core.find(want) != std::u32string::npos) return i;
    }
  }
  return std::nullopt;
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
  if (const auto name = row_of(review, planted, "NAME", FindingType::NAME)) {
    const SharedFinding f = review.findings[*name];
    if (requires_person_review(*f)) {
      selection.resolve_person(review, *f, PersonState::DISMISSED);
    } else {
      selection.choose(review, *f, false);
    }
    kept.push_back(f);
  }
  if (const auto address = row_of(review, planted, "ADDRESS", FindingType::ADDRESS)) {
    const SharedFinding f = review.findings[*address];
    selection.choose(review, *f, false);
    kept.push_back(f);
  }
  selection.apply(review);
  ASSERT_EQ(kept.size(), 2u) << "the document lists no holder's name or no address";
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
  EXPECT_EQ(result.preflight->value("preflight_status", ""), "PASS")
      << result.preflight->value("reasons", ReportJson()).dump() << " retained "
      << evidence.value("retained_indices", ReportJson()).dump() << fixtures::residual_hits_of(run);
  EXPECT_EQ(evidence.value("kept_by_review", 0), 2) << evidence.dump();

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
        EXPECT_GT(shown.blank_kept, 0.5) << "kept, yet painted: " << describe(*k);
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
