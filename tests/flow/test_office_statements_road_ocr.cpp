// Bank statements and payslips as a word processor writes them (a table of
// date, description and amount with debits and descriptions that wrap in
// their cell, values at tab stops), exported to PDF and scanned, through the
// main window's own worker bodies with the real OCR: phase 1, the phase-2
// sweep folded into the record, the export and its verification. Every
// planted amount and name is listed and lies under paint in the copy, judged
// by the copy's pixels over the value's glyphs on the native text layer
// (carried onto the scan as the scanner turned it); an amount of the column
// the user leaves readable fails the verification.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "review/review_selection.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"
#include "support/road_checks.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Case, accents, final sigma and everything but letters and digits folded
// away, as the planted values are matched.
std::u32string folded(std::string_view utf8) {
  std::u32string out;
  for (char32_t c : text::nfd(text::casefold(text::to_u32(utf8)))) {
    if (text::is_mark_nonspacing(c)) continue;
    if (c == U'ς') c = U'σ';
    if (text::is_alnum(c)) out.push_back(c);
  }
  return out;
}

using fixtures::has_digit;
using fixtures::ScanMap;

// One document of the road: the PDF the user opens, and the native PDF whose
// text layer places its values (the same file for a text-layer document).
struct Statement {
  const char* name;
  const char* native;  // corpus name ("office/...") or a file of this repository
  const char* opened;
  bool corpus;
  bool every_switch;  // the tax office is read only under the complete selection
};

void PrintTo(const Statement& s, std::ostream* os) { *os << s.opened; }

std::optional<fs::path> located(const Statement& s, const char* file) {
  if (s.corpus) return fixtures::corpus_file(file);
  return fixtures::office_test_file(file);
}

class OfficeStatementRoad : public ::testing::TestWithParam<Statement> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_ / "local").string());
    env_.set("APPDATA", (dir_ / "roaming").string());
    if (GetParam().every_switch) {
      for (const auto& [name, field] : DETECTION_OPTION_FIELDS) options_.*field = true;
    }
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  DetectionOptions options_ = fixtures::main_window_options();
};

// The copy of `opened` after phase 1, phase 2 and the export, every person
// confirmed and every amount ticked; `untick` names an amount the user
// leaves readable.
struct Road {
  std::vector<Finding> listed;
  std::optional<fs::path> copy;
  std::optional<ReportJson> preflight;
  std::string hits;
};

Road run_road(const fs::path& pdf, const DetectionOptions& options, const char* untick = nullptr) {
  Road road;
  fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options);
  if (a.review == nullptr) return road;
  FileReview& review = *a.review;
  const std::vector<SharedFinding> listed(review.findings.begin(), review.findings.end());
  const std::vector<bool> checked(review.checked.begin(), review.checked.end());
  for (std::size_t k = 0; k < listed.size(); ++k) {
    const SharedFinding& f = listed[k];
    road.listed.push_back(*f);
    if (requires_person_review(*f)) review.selection->resolve_person(review, *f, PersonState::CONFIRMED);
    // An amount listed for review (figures OCR split, a marker read as a
    // letter) the user ticks, as a reviewer does.
    if (f->type == FindingType::MONEY_AMOUNT && k < checked.size() && !checked[k]) {
      review.selection->choose(review, *f, true);
    }
    if (untick && f->type == FindingType::MONEY_AMOUNT && f->text == untick) {
      review.selection->choose(review, *f, false);
    }
  }
  review.selection->apply(review);
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
  EXPECT_EQ(run.results.size(), 1u);
  if (run.results.empty()) return road;
  const FileVezizeionResult& result = run.results[0];
  EXPECT_TRUE(result.succeeded()) << (result.error ? *result.error : "");
  road.copy = result.output_path;
  road.preflight = result.preflight;
  road.hits = fixtures::residual_hits_of(run);
  return road;
}

TEST_P(OfficeStatementRoad, EveryAmountAndNameIsListedAndPainted) {
  const Statement& s = GetParam();
  const auto native = located(s, s.native);
  const auto opened = located(s, s.opened);
  if (!native || !opened || !fs::exists(*opened)) GTEST_SKIP() << "document missing: " << s.opened;
  const fs::path input = dir_.path() / fs::path(s.opened).filename();
  fs::copy_file(*opened, input);
  const bool scanned = *native != *opened;

  const Road road = run_road(input, options_);
  ASSERT_TRUE(road.copy.has_value()) << road.hits;

  const pdf::Document source = pdf::Document::open(*native);
  const pdf::Document scan = pdf::Document::open(input);
  const pdf::Document copy = pdf::Document::open(*road.copy);
  std::vector<Image> renders;
  for (int p = 0; p < copy.page_count(); ++p) {
    renders.push_back(render_page_to_image(copy.load_page(p), 200).to_grey());
  }

  std::size_t checked = 0;
  for (const fixtures::PlantedValue& v : fixtures::planted_values(*opened)) {
    if (v.kind != "AMOUNT" && v.kind != "NAME" && v.kind != "TAX_OFFICE") continue;
    if (v.kind == "TAX_OFFICE" && !s.every_switch) continue;
    SCOPED_TRACE(v.kind + " " + v.text + " (" + v.how + ")");
    const FindingType type = v.kind == "AMOUNT"  ? FindingType::MONEY_AMOUNT
                             : v.kind == "NAME" ? FindingType::NAME
                                                : FindingType::TAX_OFFICE;
    std::vector<std::string> words;
    for (const std::u32string& w : text::split(text::to_u32(v.text))) {
      const std::string word = text::to_utf8(w);
      if (type != FindingType::MONEY_AMOUNT || has_digit(word)) words.push_back(word);
    }
    // Listed, on a text layer, whole; on a scan the list holds what OCR
    // read, letter for letter or not, and the paint below is the proof.
    const auto holds = [&](std::string_view part) {
      return std::any_of(road.listed.begin(), road.listed.end(), [&](const Finding& f) {
        return f.type == type && folded(f.text).find(folded(part)) != std::u32string::npos;
      });
    };
    if (!scanned) EXPECT_TRUE(holds(v.text)) << "not listed";
    // Painted: every glyph of each of its words, at every place, is dark.
    for (const std::string& w : words) {
      bool placed = false;
      for (int p = 0; p < source.page_count() && p < static_cast<int>(renders.size()); ++p) {
        const pdf::Page page = source.load_page(p);
        const std::optional<ScanMap> map =
            scanned ? std::optional<ScanMap>(ScanMap(page, scan.load_page(p))) : std::nullopt;
        for (int k = 0;; ++k) {
          const std::optional<BBox> box = fixtures::glyph_envelope(page, w, k);
          if (!box) break;
          placed = true;
          Box px{box->x0 * 200 / 72, box->y0 * 200 / 72, box->x1 * 200 / 72, box->y1 * 200 / 72};
          if (map) {
            const auto [ax, ay] = (*map)(box->x0, box->y0);
            const auto [bx, by] = (*map)(box->x1, box->y1);
            px = Box{ax * 200 / 72, ay * 200 / 72, bx * 200 / 72, by * 200 / 72};
          }
          const bool dark = fixtures::brightest_inside(renders[static_cast<std::size_t>(p)], px, 2) < 100;
          EXPECT_TRUE(dark) << "readable: " << w << " on page " << p << " at " << px.x0 << ","
                            << px.y0;
          ++checked;
        }
      }
      EXPECT_TRUE(placed) << "no glyphs of " << w;
    }
  }
  EXPECT_GT(checked, 0u);
}

// Debits, descriptions past their header's midpoint, names wrapped in their
// cells, a closing balance at a far tab stop; the payslips' values at tab
// stops.
const Statement kStatements[] = {
    {"corpus_bank", "office/b_bank.pdf", "office/b_bank.pdf", true, false},
    {"corpus_bank_scan", "office/b_bank.pdf", "office/b_bank_scanned.pdf", true, false},
    {"corpus_payslip", "office/a_payslip.pdf", "office/a_payslip.pdf", true, true},
    {"corpus_payslip_scan", "office/a_payslip.pdf", "office/a_payslip_scanned.pdf", true, false},
    {"statement_17", "statement_17.pdf", "statement_17.pdf", false, false},
    {"statement_17_scan", "statement_17.pdf", "statement_17_scanned.pdf", false, false},
    {"statement_40", "statement_40.pdf", "statement_40.pdf", false, false},
    {"statement_40_scan", "statement_40.pdf", "statement_40_scanned.pdf", false, false},
    {"statement_40_debits", "statement_40_debits.pdf", "statement_40_debits.pdf", false, false},
    {"statement_40_debits_scan", "statement_40_debits.pdf", "statement_40_debits_scanned.pdf",
     false, false},
    {"payslip_tabs", "payslip_tabs.pdf", "payslip_tabs.pdf", false, true},
    {"payslip_tabs_scan", "payslip_tabs.pdf", "payslip_tabs_scanned.pdf", false, false},
};

INSTANTIATE_TEST_SUITE_P(Documents, OfficeStatementRoad, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

// An amount of the column that the list does not hold stays readable in
// the copy: the verification reads it under its header, as the analysis
// does, and the verdict is no PASS.
TEST(OfficeStatementVerification, AnAmountOfTheColumnLeftReadableFails) {
  fixtures::TestDigestKey key;
  fixtures::TempDir dir;
  fixtures::EnvGuard env;
  env.set("LOCALAPPDATA", (dir / "local").string());
  env.set("APPDATA", (dir / "roaming").string());
  const fs::path input = dir / "statement_17.pdf";
  fs::copy_file(fixtures::office_test_file("statement_17.pdf"), input);
  const DetectionOptions options = fixtures::main_window_options();
  const fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(input, options);
  ASSERT_NE(a.review, nullptr);
  // The first movement's amount, a debit below a row whose painted name
  // wrapped, and an amount further down.
  for (const char* missed : {"1.383,34", "1.100,71", "1.748,77"}) {
    SCOPED_TRACE(missed);
    std::vector<Finding> listed;
    for (const SharedFinding& f : a.review->findings) {
      if (!(f->type == FindingType::MONEY_AMOUNT && f->text == missed)) listed.push_back(*f);
    }
    ASSERT_EQ(listed.size() + 1, a.review->findings.size());
    FileReview review(input, listed, std::vector<bool>(listed.size(), true), document_version(input),
                      options);
    for (const Finding& f : listed) {
      if (requires_person_review(f)) review.selection->resolve_person(review, f, PersonState::CONFIRMED);
    }
    review.selection->apply(review);
    review.augmentation_status = "completed";
    const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options, true);
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_TRUE(run.results[0].preflight.has_value());
    const std::string hits = fixtures::residual_hits_of(run);
    EXPECT_NE(run.results[0].preflight->value("preflight_status", ""), "PASS") << hits;
    EXPECT_NE(hits.find("MONEY_AMOUNT \"" + std::string(missed) + "\""), std::string::npos) << hits;
  }
}

}  // namespace
}  // namespace quorvel
