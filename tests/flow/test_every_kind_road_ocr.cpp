// The main window's road over the printed, word-processor and report
// documents and their scans with every category ticked, as the "Όλα" button
// ticks them (tax offices, company names and payment cards among them), and
// with the recommended-for-AI selection: phase 1, the phase-2 sweep folded
// into the record, every person confirmed, the export and its verification.
// Every planted value of a ticked kind is listed and its ink lies under solid
// paint in the copy, judged by the source's own words and the copy's pixels
// (on a scan, the native page's words carried onto it); the values the road
// still misses are listed with their cause, and a listed miss that is mended
// fails until its entry goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "pdf/pdf_engine.h"
#include "report/safety_verdict.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_checks.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using namespace text;

constexpr int kDpi = 200;  // as ink_and_light judges the pages

// Every switch on, as the main window's "Όλα" button leaves them.
DetectionOptions every_option() {
  DetectionOptions o;
  for (const auto& [name, field] : DETECTION_OPTION_FIELDS) o.*field = true;
  return o;
}

std::u32string folded(std::u32string_view s) { return fixtures::folded_letters_digits(s); }

using Word = fixtures::PageWord;
using fixtures::words_of;
using fixtures::box_without_outer_punctuation;

struct KnownMiss {
  const char* text;
  const char* cause;
};

// One document ("data:FOLDER/NAME" for one of this repository's own, else
// the corpus's): its name, for a scan the native document it was made
// from (whose words carried onto the scan judge the copy), and the planted
// values the road still misses (their text as planted), each with its cause.
struct Document {
  const char* name;
  const char* native = nullptr;
  std::vector<KnownMiss> open = {};
};

struct Selection {
  const char* label;
  DetectionOptions options;
  // When not empty, only these planted kinds are judged.
  std::set<std::string> kinds = {};
  // Whether QUORVEL_KEEP_COPIES receives the copies (one selection only, so
  // that no copy takes the place of another of the same name).
  bool keep = false;
};

using Param = std::tuple<Selection, Document>;

class EveryKindRoad : public ::testing::TestWithParam<Param> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
};

// The titles that documents of this road set after their issuer's name and a
// dash on one line ("ΤΡΑΠΕΖΑ ΑΙΓΑΙΟΥ Α.Ε. - ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ"):
// a title is no company.
const std::vector<std::string_view> kTitles = {"ΚΑΤΑΣΤΑΣΗ ΚΙΝΗΣΕΩΝ ΛΟΓΑΡΙΑΣΜΟΥ",
                                               "ΚΑΤΑΣΤΑΣΗ ΠΡΟΣΩΠΙΚΟΥ"};

TEST_P(EveryKindRoad, EveryPlantedValueOfATickedKindIsListedAndPainted) {
  const auto& [selection, d] = GetParam();
  const std::optional<fs::path> found_file = fixtures::own_or_corpus_file(d.name);
  if (!found_file) GTEST_SKIP() << "corpus document missing: " << d.name;
  const fs::path original = *found_file;
  const fs::path pdf = dir_.path() / original.filename();
  fs::copy_file(original, pdf);
  const std::vector<fixtures::PlantedValue> planted = fixtures::planted_values(original);
  const DetectionOptions& options = selection.options;

  fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  fixtures::confirm_persons(review);
  review.selection->apply(review);
  std::vector<std::u32string> found;
  std::string listed;
  for (const Finding& f : review.confirmed_findings()) {
    found.push_back(folded(to_u32(f.text)));
    listed += std::string(to_string(f.type)) + "\t" + std::to_string(f.page_number) + "\t" +
              f.source + "\t" + f.text + "\n";
  }
  std::string titles;
  for (const Finding& f : review.confirmed_findings()) {
    if (f.type != FindingType::COMPANY_NAME) continue;
    const std::u32string text = folded(to_u32(f.text));
    if (std::any_of(kTitles.begin(), kTitles.end(),
                    [&](std::string_view t) { return folded(to_u32(t)) == text; })) {
      titles += "\n  \"" + f.text + "\" " + f.source;
    }
  }
  EXPECT_EQ(titles, "") << "a document's title listed as a company";
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << (result.error ? *result.error : std::string());
  ASSERT_TRUE(result.output_path.has_value());
  // One selection only keeps its copies, so that no copy takes the place of
  // another of the same name.
  if (selection.keep) {
    fixtures::keep_copy(*result.output_path, original, listed, fixtures::verdict_of(result, run));
  }

  fs::path judged = pdf;
  if (d.native) {
    const std::optional<fs::path> native = fixtures::own_or_corpus_file(d.native);
    if (!native) GTEST_SKIP() << "corpus document missing: " << d.native;
    judged = *native;
  }
  std::set<std::string> open;
  for (const KnownMiss& m : d.open) open.insert(m.text);
  for (const fixtures::PlantedValue& v : planted) {
    // Every switch on ticks every kind of the corpus.
    if (!fixtures::kind_ticked(every_option(), v.kind)) {
      ADD_FAILURE() << "a planted kind no switch ticks: " << v.kind;
    }
  }
  const auto judged_kind = [&](const fixtures::PlantedValue& v) {
    return fixtures::kind_ticked(options, v.kind) &&
           (selection.kinds.empty() || selection.kinds.contains(v.kind));
  };
  const auto [missed, readable, mended, open_readable] = fixtures::judge_planted(
      judged, pdf, *result.output_path, planted, found, judged_kind, d.native != nullptr, open);
  EXPECT_EQ(missed, "") << "planted values no ticked finding holds; the list:\n" << listed;
  EXPECT_EQ(readable, "") << "planted values readable in the copy";
  for (const std::string& m : mended) ADD_FAILURE() << "a known miss is mended: " << m;
  // A copy that leaves a planted value readable never passes.
  if (!readable.empty()) {
    EXPECT_NE(result.preflight->value("preflight_status", ""), "PASS");
  }
}

std::string param_name(const ::testing::TestParamInfo<Param>& info) {
  std::string name = std::string(std::get<0>(info.param).label) + "_" +
                     fs::path(std::get<1>(info.param).name).stem().string();
  return name;
}

const Selection kEvery{"every", every_option(), {}, true};

// What the scans still miss with every category ticked, with why.
constexpr const char* kLatinTwins =
    "painted, but listed as OCR reads it, Latin capitals for their Greek twins (\"A' ΠΑΤΡΩΝ\", "
    "\"I' ΑΘΗΝΩΝ\")";
constexpr const char* kLatinName =
    "a name read in Latin look-alikes is painted by the line's name rules but listed as read "
    "(\"OIKONOMOY\", \"ANNA\"), or run together with the next word (\"ΤΣΑΚΙΡΗΑΓΓΕΛΙΚΗ\") "
    "and left readable";
constexpr const char* kMisreadFigure =
    "painted as read, but listed with a figure OCR misreads (\"1.998,79\" for \"1.598,79\", "
    "\"Πατησίων 128\" for \"Πατησίων 138\")";
constexpr const char* kDamagedTaxLabel =
    "OCR reads the grey label \"Δ.Ο.Υ.\" damaged (\"Αα ΟΥ.:\", \"Ά ΟΥ.\"), so no tax-office "
    "label owns the value and the bare office name stays readable";

INSTANTIATE_TEST_SUITE_P(
    Natives, EveryKindRoad,
    ::testing::Combine(::testing::Values(kEvery),
                       ::testing::Values(Document{"printed/bank_statement.pdf"},
                                         Document{"printed/bank_statement_turned.pdf"},
                                         Document{"printed/earnings_certificate.pdf"},
                                         Document{"printed/earnings_certificate_2.pdf"},
                                         Document{"printed/earnings_certificate_turned.pdf"},
                                         Document{"printed/invoice.pdf"},
                                         Document{"printed/lease.pdf"},
                                         Document{"printed/letter_en.pdf"},
                                         Document{"office/a_payslip.pdf"},
                                         Document{"office/b_bank.pdf"},
                                         Document{"office/c_lease.pdf"},
                                         Document{"office/d_invoice.pdf"},
                                         Document{"producers/a_calc_bank.pdf"},
                                         Document{"producers/b_calc_payroll.pdf"},
                                         Document{"producers/c_rl_bank.pdf"},
                                         Document{"producers/e_wp_invoice.pdf"},
                                         Document{"data:producers/wp_tax_rows.pdf"},
                                         Document{"data:office/v_staff_roll.pdf"})),
    param_name);

INSTANTIATE_TEST_SUITE_P(
    Scans, EveryKindRoad,
    ::testing::Combine(
        ::testing::Values(kEvery),
        ::testing::Values(
            Document{"printed/bank_statement_scanned.pdf", "printed/bank_statement.pdf"},
            Document{"printed/earnings_certificate_scanned.pdf", "printed/earnings_certificate.pdf"},
            Document{"printed/earnings_certificate_2_scanned.pdf",
                     "printed/earnings_certificate_2.pdf"},
            Document{"printed/invoice_scanned.pdf", "printed/invoice.pdf"},
            Document{"printed/lease_scanned.pdf",
                     "printed/lease.pdf",
                     {{"Α' ΠΑΤΡΩΝ", kLatinTwins},
                      {"Πατησίων 138", kMisreadFigure}}},
            Document{"printed/letter_en_scanned.pdf", "printed/letter_en.pdf"},
            Document{"office/a_payslip_scanned.pdf",
                     "office/a_payslip.pdf",
                     {{"ΚΗΦΙΣΙΑΣ", kDamagedTaxLabel}}},
            Document{"office/b_bank_scanned.pdf",
                     "office/b_bank.pdf",
                     {{"ΙΩΑΝΝΗΣ ΟΙΚΟΝΟΜΟΥ", kLatinName},
                      {"ΣΟΦΙΑ ΧΑΤΖΗΔΑΚΗ", kLatinName},
                      {"ΔΕΣΠΟΙΝΑ ΚΑΡΑΓΙΑΝΝΗ", kLatinName},
                      {"ΑΝΝΑ ΣΤΑΥΡΟΠΟΥΛΟΥ", kLatinName},
                      {"1.598,79", kMisreadFigure}}},
            Document{"office/c_lease_scanned.pdf", "office/c_lease.pdf"},
            Document{"office/d_invoice_scanned.pdf",
                     "office/d_invoice.pdf",
                     {{"Ι' ΑΘΗΝΩΝ", kLatinTwins}}},
            Document{"producers/a_calc_bank_scanned.pdf", "producers/a_calc_bank.pdf"},
            Document{"producers/b_calc_payroll_scanned.pdf", "producers/b_calc_payroll.pdf"},
            Document{"producers/c_rl_bank_scanned.pdf", "producers/c_rl_bank.pdf"},
            Document{"producers/e_wp_invoice_scanned.pdf", "producers/e_wp_invoice.pdf"},
            Document{"data:producers/wp_tax_rows_scanned.pdf",
                     "data:producers/wp_tax_rows.pdf",
                     {{"ΧΑΛΑΝΔΡΙΟΥ", kDamagedTaxLabel}}})),
    param_name);

// The recommended-for-AI selection with amounts, dates and postcodes added:
// the payment card, passport, IP address and English names it ticks.
DetectionOptions ai_preset_and_more() {
  DetectionOptions o = prepare_for_ai_options();
  o.money_amount = true;
  o.dates = true;
  o.postal_code = true;
  return o;
}
const Selection kAiPreset{
    "ai", ai_preset_and_more(), {"CARD_NUMBER", "PASSPORT", "IP_ADDRESS", "NAME"}};

INSTANTIATE_TEST_SUITE_P(
    AiPreset, EveryKindRoad,
    ::testing::Combine(
        ::testing::Values(kAiPreset),
        ::testing::Values(
            Document{"printed/bank_statement.pdf"},
            Document{"printed/bank_statement_scanned.pdf", "printed/bank_statement.pdf"},
            Document{"printed/letter_en.pdf"},
            Document{"printed/letter_en_scanned.pdf", "printed/letter_en.pdf"},
            Document{"data:producers/wp_tax_rows.pdf"},
            Document{"data:producers/wp_tax_rows_scanned.pdf", "data:producers/wp_tax_rows.pdf"})),
    param_name);

}  // namespace
}  // namespace quorvel
