// Bank statements read by OCR, through the main window's own worker bodies:
// a statement printed from HTML and scanned (a grey-ruled table, the card
// number on the line under it), one drawn by a report generator and scanned
// (signed amounts right-aligned, thin grey rules), the same statement with
// its text turned into outlines (no text layer at all), and a card statement
// of our own drawn the same way, its card number under the table, and a
// statement of our own printed from HTML, whose transfer rows name their
// other party in bold capitals that OCR reads partly in Latin look-alikes
// ("AIKATEPINH", "AATOY" for ΛΑΓΟΥ). Phase 1, the
// phase-2 sweep, every person confirmed, every amount ticked, the export and
// its verification: every card number, IBAN, tax number, name and amount
// lies under paint in the copy, judged by the copy's pixels over the value's
// glyphs on the native text layer (carried onto the scan as the scanner
// turned it). What the road still leaves readable is listed with its cause,
// and the verification of such a copy never passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/text.h"
#include "flow/export_run.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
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

using fixtures::has_digit;
using fixtures::ScanMap;

// One statement: the corpus PDF the user opens, the native PDF whose text
// layer places its values, and whether the opened one is a scan of it
// (turned 0.4 degree on A4) or the same page drawn without text.
struct Statement {
  const char* name;
  const char* native;
  const char* opened;
  bool scanned;
};

void PrintTo(const Statement& s, std::ostream* os) { *os << s.opened; }

// A name "data:NAME" is one of this repository's own scans, in tests/data/scans/.
std::optional<fs::path> located(const std::string& name) {
  return fixtures::own_or_corpus_file(name, "scans");
}

// Values the road still leaves readable, with why. Each must stay readable
// (else its entry goes); its copy's verdict must not be PASS, unless the
// entry says the verification passes over it too (a fault of its own, kept
// in sight here: once the verification warns, the flag goes).
struct KnownOpen {
  const char* statement;
  const char* kind;
  const char* value;
  const char* why;
  bool verification_passes;
};
// None at present: each statement's values are all painted.
const std::vector<KnownOpen> kKnownOpen = {};

const KnownOpen* known_open(const Statement& s, const fixtures::PlantedValue& v) {
  for (const KnownOpen& k : kKnownOpen) {
    if (s.name == std::string_view(k.statement) && v.kind == k.kind && v.text == k.value) return &k;
  }
  return nullptr;
}

class ScannedStatementRoad : public ::testing::TestWithParam<Statement> {
 protected:
  void SetUp() override {
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
    env_.set("APPDATA", (dir_.path() / "roaming").string());
  }
  fixtures::TestDigestKey key_;
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
  // The main window's categories with card numbers on.
  const DetectionOptions options_ = [] {
    DetectionOptions o = fixtures::main_window_options();
    o.card_number = true;
    return o;
  }();
};

TEST_P(ScannedStatementRoad, EveryCardNumberNameAndAmountIsPainted) {
  const Statement& s = GetParam();
  const auto native = located(s.native);
  const auto opened = located(s.opened);
  if (!native || !opened) GTEST_SKIP() << "corpus document missing: " << s.opened;
  const fs::path input = dir_.path() / fs::path(s.opened).filename();
  fs::copy_file(*opened, input);

  fixtures::MainWindowAnalysis a = fixtures::analysed_as_main_window(input, options_);
  ASSERT_NE(a.review, nullptr);
  FileReview& review = *a.review;
  const std::vector<SharedFinding> listed(review.findings.begin(), review.findings.end());
  const std::vector<bool> checked(review.checked.begin(), review.checked.end());
  for (std::size_t k = 0; k < listed.size(); ++k) {
    const SharedFinding& f = listed[k];
    if (requires_person_review(*f)) review.selection->resolve_person(review, *f, PersonState::CONFIRMED);
    // What is listed for review the user ticks, as a reviewer does.
    if (k < checked.size() && !checked[k]) review.selection->choose(review, *f, true);
  }
  review.selection->apply(review);
  const export_flow::ExportRun run = fixtures::exported_as_main_window(review, options_, true);
  ASSERT_EQ(run.results.size(), 1u);
  const FileVezizeionResult& result = run.results[0];
  ASSERT_TRUE(result.succeeded()) << (result.error ? *result.error : "");
  ASSERT_TRUE(result.output_path.has_value());

  const pdf::Document source = pdf::Document::open(*native);
  const pdf::Document scan = pdf::Document::open(input);
  const pdf::Document copy = pdf::Document::open(*result.output_path);
  std::vector<Image> renders;
  for (int p = 0; p < copy.page_count(); ++p) {
    renders.push_back(render_page_to_image(copy.load_page(p), 200).to_grey());
  }
  // Whether every glyph of `word`, at every place, lies under paint.
  const auto painted = [&](const std::string& word, std::vector<std::string>& readable) {
    bool placed = false;
    for (int p = 0; p < source.page_count() && p < static_cast<int>(renders.size()); ++p) {
      const pdf::Page page = source.load_page(p);
      const std::optional<ScanMap> map =
          s.scanned ? std::optional<ScanMap>(ScanMap(page, scan.load_page(p))) : std::nullopt;
      for (int k = 0;; ++k) {
        const std::optional<BBox> box = fixtures::glyph_envelope(page, word, k);
        if (!box) break;
        placed = true;
        Box px{box->x0 * 200 / 72, box->y0 * 200 / 72, box->x1 * 200 / 72, box->y1 * 200 / 72};
        if (map) {
          const auto [ax, ay] = (*map)(box->x0, box->y0);
          const auto [bx, by] = (*map)(box->x1, box->y1);
          px = Box{ax * 200 / 72, ay * 200 / 72, bx * 200 / 72, by * 200 / 72};
        }
        if (fixtures::brightest_inside(renders[static_cast<std::size_t>(p)], px, 2) >= 100) {
          readable.push_back(word + " on page " + std::to_string(p));
        }
      }
    }
    return placed;
  };

  std::vector<std::string> readable;
  bool known_readable = false;
  bool verdict_known_to_pass = false;
  for (const fixtures::PlantedValue& v : fixtures::planted_values(*opened)) {
    if (v.kind != "CARD_NUMBER" && v.kind != "IBAN" && v.kind != "AFM" && v.kind != "NAME" &&
        v.kind != "AMOUNT") {
      continue;
    }
    SCOPED_TRACE(v.kind + " " + v.text);
    std::vector<std::string> words;
    for (const std::u32string& w : text::split(text::to_u32(v.text))) {
      const std::string word = text::to_utf8(w);
      if (v.kind == "NAME" || has_digit(word)) words.push_back(word);
    }
    std::vector<std::string> left;
    for (const std::string& w : words) EXPECT_TRUE(painted(w, left)) << "no glyphs of " << w;
    if (const KnownOpen* k = known_open(s, v)) {
      EXPECT_FALSE(left.empty()) << "painted now: drop the known-open entry (" << k->why << ")";
      known_readable = known_readable || !left.empty();
      verdict_known_to_pass = verdict_known_to_pass || (!left.empty() && k->verification_passes);
    } else {
      for (const std::string& l : left) readable.push_back(v.kind + " " + v.text + ": " + l);
    }
  }
  EXPECT_TRUE(readable.empty()) << testing::PrintToString(readable) << fixtures::residual_hits_of(run);
  if (known_readable || !readable.empty()) {
    ASSERT_TRUE(result.preflight.has_value());
    const std::string verdict = result.preflight->value("preflight_status", "");
    if (verdict_known_to_pass && readable.empty()) {
      EXPECT_EQ(verdict, "PASS") << "the verification warns now: drop the entry's flag";
    } else {
      EXPECT_NE(verdict, "PASS") << "a readable value passed" << fixtures::residual_hits_of(run);
    }
  }
}

const Statement kStatements[] = {
    {"printed_bank", "printed/bank_statement.pdf", "printed/bank_statement_scanned.pdf", true},
    {"report_bank", "producers/c_rl_bank.pdf", "producers/c_rl_bank_scanned.pdf", true},
    {"outlined_bank", "producers/c_rl_bank.pdf", "producers/g_outlined_bank.pdf", false},
    {"own_card_statement", "data:card_statement.pdf", "data:card_statement_scanned.pdf", true},
    {"own_transfer_statement", "data:transfer_statement.pdf", "data:transfer_statement_scanned.pdf",
     true},
};

INSTANTIATE_TEST_SUITE_P(Statements, ScannedStatementRoad, ::testing::ValuesIn(kStatements),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
