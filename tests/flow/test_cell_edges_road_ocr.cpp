// Values in the cells of a table, read through both phases of the main
// window's analysis (the text layer, then the OCR sweep of the native page):
// a branch code and a terminal number in two cells are no phone, a days
// count and a month in two cells no date, a heading that ends like a street
// word no address, a name cell takes no word of the next cell, whether the
// cells stand a drawn rule and a narrow blank apart (a ruled register drawn
// by a report generator, a ledger exported by a spreadsheet program) or a
// column's gap apart; the values planted in those cells are all listed.
// The same holds for the scans of the two documents, read by OCR, and for
// the verification's reading of every copy: it reads none of those values
// across the cells either, so that the ledger's copy passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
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

const fs::path kProducers = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "producers";

struct Document {
  const char* name;
  // Readings across a cell's edge that no finding may hold, as "KIND text".
  std::vector<const char*> never;
  // A scan: its planted values are the producers' road's to judge (with
  // what OCR still misses of them), the readings across cells are judged
  // here.
  bool scanned = false;
  // The verdict of the verified copy, where nothing else than a reading
  // across cells could fail it.
  const char* verdict = nullptr;
};

// A reading's letters and digits, folded, without its kind.
std::u32string reading_key(std::string_view reading) {
  const std::string_view text = reading.substr(reading.find(' ') + 1);
  return fixtures::folded_letters_digits(text::to_u32(text));
}

class CellEdgesRoad : public ::testing::TestWithParam<Document> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
};

TEST_P(CellEdgesRoad, NoValueReadsAcrossACellsEdge) {
  const Document& d = GetParam();
  const fs::path pdf = dir_.path() / d.name;
  fs::copy_file(kProducers / d.name, pdf);
  const fixtures::MainWindowAnalysis a =
      fixtures::analysed_as_main_window(pdf, fixtures::main_window_options());
  ASSERT_NE(a.review, nullptr);
  std::vector<std::string> listed;
  std::string all;
  for (const auto& f : a.review->findings) {
    listed.push_back(std::string(to_string(f->type)) + " " + f->text);
    all += "\n  " + listed.back() + (f->ocr_only ? " (OCR)" : "");
  }
  for (const char* reading : d.never) {
    const std::string kind = std::string(reading).substr(0, std::string(reading).find(' '));
    EXPECT_FALSE(std::any_of(listed.begin(), listed.end(), [&](const std::string& f) {
      return f.starts_with(kind + " ") && reading_key(f) == reading_key(reading);
    })) << reading << " is read across a cell's edge; the list:" << all;
  }

  // The verification of the copy reads none of them, whatever it names them.
  FileReview& review = *a.review;
  fixtures::confirm_persons(review);
  review.selection->apply(review);
  const export_flow::ExportRun run =
      fixtures::exported_as_main_window(review, fixtures::main_window_options(), true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << (result.error ? *result.error : std::string());
  for (const auto& [path, outcome] : run.residual_results) {
    const auto* scan = std::get_if<ResidualScanResult>(&outcome);
    ASSERT_NE(scan, nullptr);
    for (const ResidualFinding& hit : scan->findings) {
      const std::u32string read = fixtures::folded_letters_digits(text::to_u32(hit.text));
      for (const char* reading : d.never) {
        EXPECT_NE(read, reading_key(reading))
            << reading << " is read across a cell's edge in the copy:"
            << fixtures::residual_hits_of(run);
      }
    }
  }
  if (d.verdict != nullptr) {
    EXPECT_EQ(result.preflight->value("preflight_status", ""), d.verdict)
        << fixtures::residual_hits_of(run);
  }
  if (d.scanned) return;
  // Each planted value is listed as a finding of its kind that holds it (an
  // address read with its label cell's word holds it).
  for (const fixtures::PlantedValue& v : fixtures::planted_values(kProducers / d.name)) {
    const std::string kind = v.kind == "AMOUNT" ? "MONEY_AMOUNT" : v.kind;
    const bool held = std::any_of(listed.begin(), listed.end(), [&](const std::string& f) {
      return f.starts_with(kind + " ") && f.find(v.text, kind.size() + 1) != std::string::npos;
    });
    EXPECT_TRUE(held) << kind << " " << v.text << " is not listed; the list:" << all;
  }
}

// The register's copy passes: the terminal number "4412345", which begins
// inside the planted mobile's first group and ends inside its second, is
// no part of "6944 123456". Its scan's copy still fails: the rule between
// the name's cell and the town's cell "ΑΘΗΝΑ" is not marked on the scan's
// words, so the town, a given name too, is listed with the name and the
// town of the address row is read as that value; the scan reads the given
// name in Latin look-alikes.
const std::vector<const char*> kRlCellsNever = {
    "PHONE 210 4412345",     "PHONE 231 0556781",    "DATE 12 Μαΐου 2025",
    "DATE 7 Ιουνίου 2025",   "DATE 14 Ιουλίου 2025", "ADDRESS οδος Ποσό 02",
    "NAME ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ ΑΘΗΝΑ"};
const std::vector<const char*> kCalcCellsNever = {
    "PHONE 210 4412345",  "PHONE 231 0556781",   "PHONE 261 0993318",   "DATE 12 Μαΐου 2025",
    "DATE 7 Ιουνίου 2025", "DATE 21 Ιουλίου 2025", "ADDRESS οδος Ποσό 1"};

INSTANTIATE_TEST_SUITE_P(
    Documents, CellEdgesRoad,
    ::testing::Values(
        Document{"rl_cells.pdf", kRlCellsNever, false, "PASS"},
        Document{"calc_cells.pdf", kCalcCellsNever, false, "PASS"},
        Document{"rl_cells_scanned.pdf", kRlCellsNever, true},
        Document{"calc_cells_scanned.pdf", kCalcCellsNever, true, "PASS"}),
    [](const auto& info) { return fs::path(info.param.name).stem().string(); });

}  // namespace
}  // namespace quorvel
