// Values in the cells of a table, read through both phases of the main
// window's analysis (the text layer, then the OCR sweep of the native page):
// a branch code and a terminal number in two cells are no phone, a days
// count and a month in two cells no date, a heading that ends like a street
// word no address, a name cell takes no word of the next cell, whether the
// cells stand a drawn rule and a narrow blank apart (a ruled register drawn
// by a report generator, a ledger exported by a spreadsheet program) or a
// column's gap apart; the values planted in those cells are all listed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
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
};

class CellEdgesRoad : public ::testing::TestWithParam<Document> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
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
    EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string(reading)), 0)
        << reading << " is read across a cell's edge; the list:" << all;
  }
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

INSTANTIATE_TEST_SUITE_P(
    Documents, CellEdgesRoad,
    ::testing::Values(
        Document{"rl_cells.pdf",
                 {"PHONE 210 4412345", "PHONE 231 0556781", "DATE 12 Μαΐου 2025",
                  "DATE 7 Ιουνίου 2025", "DATE 14 Ιουλίου 2025", "ADDRESS οδος Ποσό 02",
                  "NAME ΜΑΡΙΑ ΚΩΝΣΤΑΝΤΙΝΟΥ ΑΘΗΝΑ"}},
        Document{"calc_cells.pdf",
                 {"PHONE 210 4412345", "PHONE 231 0556781", "PHONE 261 0993318",
                  "DATE 12 Μαΐου 2025", "DATE 7 Ιουνίου 2025", "DATE 21 Ιουλίου 2025",
                  "ADDRESS οδος Ποσό 1"}}),
    [](const auto& info) { return fs::path(info.param.name).stem().string(); });

}  // namespace
}  // namespace quorvel
