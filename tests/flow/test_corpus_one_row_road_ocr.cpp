// The main window's road over documents made outside the project (printed
// from a browser, exported by a word processor), through the window's own
// worker bodies with the real OCR: phase 1, the phase-2 sweep folded into
// the record, the export and its verification. Every value of these pages
// is on the text layer, so the sweep appends nothing at the place of a value
// phase 1 listed, whatever its reading differs by.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "flow/analysis_runs.h"
#include "lexicons/name_matching.h"
#include "records/detector_keys.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/office_fixtures.h"
#include "support/review_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The letters and digits of a text as a printed value compares them.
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

// The entries the sweep appended at the place of a phase-1 entry whose
// value they read (the same letters and digits, or a piece of them).
std::vector<std::string> appended_twins(const fixtures::MainWindowAnalysis& a) {
  std::vector<std::string> out;
  for (const SharedFinding& f : a.review->findings) {
    if (!f->ocr_only) continue;
    const std::u32string read = value_core(f->text);
    for (const Finding& held : a.phase1) {
      if (!fixtures::boxes_overlap(held, *f)) continue;
      const std::u32string value = value_core(held.text);
      if (read.empty() || value.find(read) == std::u32string::npos) continue;
      out.push_back(describe(*f) + " (" + f->source + ") over " + describe(held) + " (" +
                    held.source + ")");
      break;
    }
  }
  return out;
}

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
  QUORVEL_CORPUS_FILE_OR_SKIP(pdf, GetParam());
  const fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(pdf, options_);
  ASSERT_NE(a.review, nullptr);
  const std::vector<std::string> twins = appended_twins(a);
  EXPECT_EQ(twins.size(), 0u) << testing::PrintToString(twins);
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CorpusTextRoad,
    ::testing::Values("printed/bank_statement.pdf", "printed/bank_statement_turned.pdf",
                      "printed/earnings_certificate.pdf", "printed/earnings_certificate_2.pdf",
                      "printed/earnings_certificate_turned.pdf", "printed/invoice.pdf",
                      "printed/lease.pdf", "printed/letter_en.pdf", "office/a_payslip.pdf",
                      "office/b_bank.pdf", "office/c_lease.pdf", "office/d_invoice.pdf"),
    [](const auto& info) {
      std::string name = info.param;
      std::replace_if(
          name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
      return name;
    });

}  // namespace
}  // namespace quorvel
