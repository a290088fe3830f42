// The paint proof over exports of the corpus documents as scanners give them
// back and as text pages: every value is bound by the export's own search
// and painted, and the residual assessment counts how many painted
// occurrences its pixels prove. Paper noise of a scan is no ink, so the
// proof holds on scans as it does on text pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::CorpusCase;
using fixtures::CorpusKind;
using fixtures::CorpusVariant;

struct Proof {
  int painted = 0;
  int proved = 0;
};

// Every finding of the case's analysis, as the main window runs it, painted,
// then the assessment run with one hit in the blank top-left corner of every
// page, which only makes it read the page.
Proof proof_of(const CorpusCase& c) {
  const fixtures::CorpusFile file(c);
  const std::vector<Finding> to_paint =
      fixtures::road_findings(file.pdf, fixtures::main_window_options());
  const VezizeionSummary summary = vezize_confirmed_findings(
      file.pdf, file.dir / "document_out.pdf", to_paint, fixtures::main_window_options());
  ResidualScanResult residual;
  for (int page = 0; page < static_cast<int>(file.document.pages.size()); ++page) {
    ResidualFinding corner;
    corner.page_number = page;
    corner.text = "x";
    corner.label = "AFM";
    corner.bbox_parts = {BBox{2, 2, 6, 6}};
    corner.extraction = Extraction::OCR;
    residual.findings.push_back(corner);
  }
  residual.output_version = document_version(summary.output_path);
  std::vector<Finding> selected;
  for (const PaintOutcome& o : summary.outcomes) selected.push_back(o.finding);
  const auto block = assess_residuals(file.pdf, summary.output_path, residual, selected,
                                      summary.outcomes, std::nullopt, DEFAULT_DPI, 2);

  Proof proof;
  proof.painted = static_cast<int>(std::count_if(
      summary.outcomes.begin(), summary.outcomes.end(),
      [](const PaintOutcome& o) { return o.status == PaintStatus::painted; }));
  proof.proved = block.at("verified_occurrences").get<int>();
  return proof;
}

// The packaged lexicons are set here, since a test before these in the same
// program may have reset them.
class ScanProof : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

constexpr CorpusKind kKinds[] = {CorpusKind::earnings_certificate, CorpusKind::lease,
                                 CorpusKind::bank_statement, CorpusKind::invoice,
                                 CorpusKind::filled_form};

Proof total_over(CorpusVariant variant) {
  Proof total;
  for (const CorpusKind kind : kKinds) {
    const Proof p = proof_of({kind, variant});
    std::printf("%s: %d of %d painted occurrences proved\n",
                fixtures::corpus_case_name({kind, variant}).c_str(), p.proved, p.painted);
    EXPECT_LE(p.proved, p.painted);
    total.painted += p.painted;
    total.proved += p.proved;
  }
  return total;
}

// At least nine in ten painted occurrences of the scans are proved, at 200
// and 300 DPI, clean and worn (skewed, blurred, noisy).
TEST_F(ScanProof, PaintOnScansIsProved) {
  for (const CorpusVariant variant : {CorpusVariant::scanned_200dpi, CorpusVariant::scanned,
                                      CorpusVariant::worn_200dpi, CorpusVariant::worn_300dpi}) {
    SCOPED_TRACE(std::string(fixtures::to_string(variant)));
    const Proof total = total_over(variant);
    ASSERT_GT(total.painted, 0);
    EXPECT_GE(10 * total.proved, 9 * total.painted)
        << total.proved << " of " << total.painted << " proved";
  }
}

// Painted occurrences of the text pages that the proof still refuses, with
// why. Once the proof holds one of them, its entry goes.
struct KnownOpen {
  CorpusKind kind;
  int unproved;
  const char* why;
};
constexpr KnownOpen kKnownOpen[] = {
    {CorpusKind::lease, 1,
     "a text-layer box of a name read with the comma after it, whose strokes run past the box "
     "itself: the copy is dark there (the corpus copy test holds every ink pixel of the value), "
     "but the proof refuses it, so that copy is never PASS"},
};

// The text pages of the same documents, whose paper is flat: every painted
// occurrence is proved, but those of the known-open cases.
TEST_F(ScanProof, PaintOnTextPagesIsProved) {
  for (const CorpusKind kind : kKinds) {
    const CorpusCase c{kind, CorpusVariant::native};
    SCOPED_TRACE(fixtures::corpus_case_name(c));
    const Proof p = proof_of(c);
    std::printf("%s: %d of %d painted occurrences proved\n",
                fixtures::corpus_case_name(c).c_str(), p.proved, p.painted);
    EXPECT_GT(p.painted, 0);
    EXPECT_LE(p.proved, p.painted);
    const auto open = std::find_if(std::begin(kKnownOpen), std::end(kKnownOpen),
                                   [&](const KnownOpen& o) { return o.kind == kind; });
    if (open == std::end(kKnownOpen)) {
      EXPECT_EQ(p.proved, p.painted) << "an unproved painted occurrence";
    } else if (p.proved == p.painted) {
      ADD_FAILURE() << "every occurrence proved now: drop the known-open case (" << open->why
                    << ")";
    } else {
      EXPECT_EQ(p.painted - p.proved, open->unproved) << open->why;
    }
  }
}

}  // namespace
}  // namespace quorvel
