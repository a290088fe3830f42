// The residual assessment over a generated three-page document and its
// export: which hits the pixels clear, how the block records them, and every
// early return and failure.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/analysis_control.h"
#include "export/vezizeor.h"
#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Block = nlohmann::ordered_json;

constexpr double kPoint = 72.0 / DEFAULT_DPI;

// Page 0: a company label whose value a rule underlines from the label on,
// and a tax number; page 1: a company label and a tax number; page 2: a tax
// number. Every tax number is selected and painted.
struct Exported {
  fixtures::TempDir dir;
  fs::path source = dir / "source.pdf";
  fs::path output = dir / "output.pdf";
  std::string version;
  std::vector<Finding> selected;
  Finding company_value{FindingType::COMPANY_NAME, "ΚΑΠΠΑ", 0, "typed"};
  VezizeionSummary summary;

  Exported() {
    fixtures::FixtureDoc doc;
    fixtures::PageSpec p0;
    p0.content = doc.text(72, 700, 12, "Επωνυμία: ΚΑΠΠΑ ΑΕ") + "72 699.0 160 0.8 re f\n" +
                 doc.text(72, 500, 12, "ΑΦΜ 111222333");
    fixtures::PageSpec p1;
    p1.content = doc.text(72, 700, 12, "Επωνυμία: ΑΛΦΑ ΕΠΕ") + doc.text(72, 500, 12, "ΑΦΜ 444555666");
    fixtures::PageSpec p2;
    p2.content = doc.text(72, 500, 12, "ΑΦΜ 777888999");
    doc.add_page(p0);
    doc.add_page(p1);
    doc.add_page(p2);
    doc.save(source);
    version = document_version(source);
    const char* numbers[] = {"111222333", "444555666", "777888999"};
    for (int p = 0; p < 3; ++p) {
      selected.push_back(fixtures::located_finding(source, p, FindingType::AFM, numbers[p], version));
    }
    company_value = fixtures::located_finding(source, 0, FindingType::COMPANY_NAME, "ΚΑΠΠΑ", version);
    summary = vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());
  }

  // The painted box of page `page`'s outcome, shrunk by `inset` pixels, in
  // points.
  BBox inside_paint(int page, double inset = 3) const {
    for (const PaintOutcome& o : summary.outcomes) {
      if (o.finding.page_number != page) continue;
      const Box& b = o.painted_boxes.at(0);
      return {(b.x0 + inset) * kPoint, (b.y0 + inset) * kPoint, (b.x1 - inset) * kPoint,
              (b.y1 - inset) * kPoint};
    }
    throw std::runtime_error("no paint on the page");
  }

  // The label's glyphs grown by one point.
  BBox label(int page) const {
    const pdf::Page source_page = pdf::Document::open(source).load_page(page);
    const BBox b = fixtures::glyph_envelope(source_page, "Επωνυμία").value();
    const BBox colon = fixtures::glyph_envelope(source_page, "Επωνυμία:").value_or(b);
    return {b.x0 - 1, std::min(b.y0, colon.y0) - 1, std::max(b.x1, colon.x1) + 1.6,
            std::max(b.y1, colon.y1) + 1};
  }
};

ResidualFinding hit(int page, std::vector<BBox> parts, Extraction extraction = Extraction::OCR,
                    bool known_only = false, std::string text = "111222333") {
  ResidualFinding h;
  h.page_number = page;
  h.text = std::move(text);
  h.label = known_only ? std::string(KNOWN_FINDING_LABEL) : "AFM";
  h.bbox_parts = std::move(parts);
  h.extraction = extraction;
  h.known_only = known_only;
  return h;
}

ResidualFinding replay(int page, const BBox& box) {
  return hit(page, {box}, Extraction::OCR, true, "Επωνυμία:");
}

ResidualScanResult scanned(const Exported& e, std::vector<ResidualFinding> hits) {
  ResidualScanResult r;
  r.findings = std::move(hits);
  r.clean = r.findings.empty();
  r.output_version = document_version(e.output);
  return r;
}

Block decision(int index, const char* disposition, const char* evidence, const char* present,
               const char* correspondence, const char* overlap, const char* survival,
               const char* reason) {
  Block d = Block::object();
  d["index"] = index;
  d["disposition"] = disposition;
  d["evidence"] = evidence;
  d["source_sensitive_occurrence_present"] = present;
  d["physical_correspondence"] = correspondence;
  d["verified_paint_overlap"] = overlap;
  d["source_glyph_survival_evidence"] = survival;
  d["reason_code"] = reason;
  return d;
}

std::vector<std::string> keys_of(const Block& block) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : block.items()) keys.push_back(key);
  return keys;
}

class Assessment : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { exported_ = new Exported; }
  static void TearDownTestSuite() { delete exported_; }
  static const Exported& e() { return *exported_; }
  static Exported* exported_;
};

Exported* Assessment::exported_ = nullptr;

// Hits 0 (page 2, paint), 1 (page 1, label replay) and 2 (page 1, paint)
// are cleared in page order, paint before replays; every other hit stays.
TEST_F(Assessment, ClearsProvenPaintAndUnchangedLabelsAndKeepsEverythingElse) {
  ASSERT_EQ(e().summary.outcomes.size(), 3u);
  const std::vector<ResidualFinding> hits = {
      hit(2, {e().inside_paint(2)}),
      replay(1, e().label(1)),
      hit(1, {e().inside_paint(1)}),
      // A replay of the label whose underline runs on under a known value.
      replay(0, e().label(0)),
      // Text-layer fragments inside verified paint: never paint.
      hit(0, {e().inside_paint(0)}, Extraction::NATIVE),
      hit(0, {e().inside_paint(0, 6)}, Extraction::NATIVE),
      // A page the output does not have.
      hit(7, {BBox{10, 10, 40, 20}}),
      // No parts.
      hit(0, {}),
      // The surviving label "ΑΦΜ" beside the paint.
      hit(0, {BBox{70, 280, 100, 294}}),
  };
  const ResidualScanResult residual = scanned(e(), hits);
  const std::vector<Finding> known = {e().company_value};
  const Block block =
      assess_residuals(e().source, e().output, residual, e().selected, e().summary.outcomes, known);

  EXPECT_EQ(keys_of(block),
            (std::vector<std::string>{"status", "raw_alerts", "verified_paint_artifacts",
                                      "remaining_alerts", "retained_indices", "cleared_indices",
                                      "verified_occurrences", "verified_context_replays",
                                      "decisions", "blocking_groups"}));
  EXPECT_EQ(block["status"], "completed");
  EXPECT_TRUE(block["raw_alerts"].is_number_integer());
  EXPECT_EQ(block["raw_alerts"], 9);
  EXPECT_EQ(block["cleared_indices"], Block::parse("[2, 0, 1]"));
  EXPECT_EQ(block["retained_indices"], Block::parse("[3, 4, 5, 6, 7, 8]"));
  EXPECT_EQ(block["verified_paint_artifacts"], 2);
  EXPECT_EQ(block["verified_context_replays"], 1);
  EXPECT_EQ(block["remaining_alerts"], 6);
  EXPECT_EQ(block["verified_occurrences"], 3);

  const char* paint = "source_strokes_and_output_pixels";
  const char* none = "insufficient_pixel_proof";
  const char* incomplete = "INCOMPLETE_SOURCE_GLYPH_PROOF";
  const Block want = Block::array({
      decision(0, "verified_paint_artifact", paint, "yes", "yes", "yes", "no",
               "VERIFIED_SOURCE_COVERAGE_AND_PAINT_ARTIFACT"),
      decision(1, "verified_context_replay", paint, "uncertain", "no", "no", "no",
               "UNCHANGED_NATIVE_FIELD_LABEL"),
      decision(2, "verified_paint_artifact", paint, "yes", "yes", "yes", "no",
               "VERIFIED_SOURCE_COVERAGE_AND_PAINT_ARTIFACT"),
      decision(3, "unresolved", none, "uncertain", "uncertain", "no", "uncertain", incomplete),
      decision(4, "unresolved", none, "yes", "yes", "yes", "uncertain", incomplete),
      decision(5, "unresolved", none, "yes", "yes", "yes", "uncertain", incomplete),
      decision(6, "unresolved", none, "uncertain", "uncertain", "no", "uncertain",
               "MISSING_PHYSICAL_EVIDENCE"),
      decision(7, "unresolved", none, "uncertain", "uncertain", "no", "uncertain", incomplete),
      decision(8, "unresolved", none, "uncertain", "uncertain", "no", "uncertain", incomplete),
  });
  ASSERT_EQ(block["decisions"].size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(block["decisions"][i], want[i]) << "decision " << i;
    EXPECT_EQ(keys_of(block["decisions"][i]), keys_of(want[i])) << "decision " << i;
  }
  // The two fragments of one painted occurrence count once.
  EXPECT_EQ(block["blocking_groups"], Block::parse("[[3], [4, 5], [6], [7], [8]]"));

  // Without the known value under the rule, the replay on page 0 clears
  // too, in page order among the replays.
  const Block unknown =
      assess_residuals(e().source, e().output, residual, e().selected, e().summary.outcomes);
  EXPECT_EQ(unknown["cleared_indices"], Block::parse("[2, 0, 3, 1]"));
  EXPECT_EQ(unknown["decisions"][3]["reason_code"], "UNCHANGED_NATIVE_FIELD_LABEL");

  // Pages on three workers give the same block; so does a known list that
  // repeats the selected findings.
  EXPECT_EQ(assess_residuals(e().source, e().output, residual, e().selected, e().summary.outcomes,
                             known, DEFAULT_DPI, 3),
            block);
  std::vector<Finding> repeated = e().selected;
  repeated.push_back(e().company_value);
  EXPECT_EQ(assess_residuals(e().source, e().output, residual, e().selected, e().summary.outcomes,
                             repeated),
            block);
}

// Paint that belongs to another version of the source, or to a finding that
// was not selected, proves nothing; paint on a page without a hit still
// counts.
TEST_F(Assessment, OnlyPaintOfSelectedFindingsOfThisSourceCounts) {
  const ResidualScanResult residual = scanned(e(), {hit(2, {e().inside_paint(2)})});
  std::vector<PaintOutcome> foreign = e().summary.outcomes;
  for (PaintOutcome& o : foreign) {
    if (o.finding.page_number == 2) o.finding.source_version = std::string(64, '0');
  }
  const std::vector<Finding> without_page_2(e().selected.begin(), e().selected.begin() + 2);
  struct Case {
    const char* name;
    std::vector<Finding> selected;
    std::vector<PaintOutcome> outcomes;
    int verified_occurrences;
    const char* cleared;
  };
  const Case cases[] = {
      {"as exported", e().selected, e().summary.outcomes, 3, "[0]"},
      {"page 2's paint for another source version", e().selected, foreign, 2, "[]"},
      {"page 2's finding not selected", without_page_2, e().summary.outcomes, 2, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Block block = assess_residuals(e().source, e().output, residual, c.selected, c.outcomes);
    EXPECT_EQ(block["status"], "completed");
    EXPECT_EQ(block["verified_occurrences"], c.verified_occurrences);
    EXPECT_EQ(block["cleared_indices"], Block::parse(c.cleared));
  }
}

TEST_F(Assessment, EarlyReturnsLeaveEveryHitRetained) {
  const std::vector<ResidualFinding> hits = {hit(0, {e().inside_paint(0)}), hit(1, {})};
  fixtures::TempDir dir;
  // No hit: nothing is opened, so a missing output is no error.
  ResidualScanResult empty;
  empty.output_version = "0";
  const Block none = assess_residuals(dir / "missing.pdf", dir / "missing_out.pdf", empty,
                                      e().selected, e().summary.outcomes);
  EXPECT_EQ(none, Block::parse(R"({"status": "completed", "raw_alerts": 0,
      "verified_paint_artifacts": 0, "remaining_alerts": 0, "retained_indices": [],
      "cleared_indices": [], "verified_occurrences": 0, "verified_context_replays": 0,
      "decisions": [], "blocking_groups": []})"));

  const auto not_verified = [&](const Block& block) {
    EXPECT_EQ(block["status"], "not_verified");
    EXPECT_EQ(block["remaining_alerts"], 2);
    EXPECT_EQ(block["retained_indices"], Block::parse("[0, 1]"));
    EXPECT_EQ(block["cleared_indices"], Block::array());
    EXPECT_EQ(block["decisions"], Block::array());
    EXPECT_EQ(block["blocking_groups"], Block::parse("[[0], [1]]"));
  };
  ResidualScanResult unbound = scanned(e(), hits);
  unbound.output_version.reset();
  not_verified(assess_residuals(dir / "missing.pdf", dir / "missing_out.pdf", unbound,
                                e().selected, e().summary.outcomes));

  const fs::path two_pages = fixtures::two_page_pdf(dir / "two.pdf");
  ResidualScanResult short_output = scanned(e(), hits);
  short_output.output_version = document_version(two_pages);
  not_verified(assess_residuals(e().source, two_pages, short_output, e().selected,
                                e().summary.outcomes));

  // An output that is not the scanned file any more.
  const fs::path changed = dir / "changed.pdf";
  fs::copy_file(e().output, changed);
  ResidualScanResult stale = scanned(e(), hits);
  stale.output_version = document_version(changed);
  std::ofstream(changed, std::ios::app) << "\n% appended\n";
  EXPECT_THROW(assess_residuals(e().source, changed, stale, e().selected, e().summary.outcomes),
               SourceChangedError);
}

// Page 1 of this output has another size than the source's page 1: its hits
// get the default record; the run still completes.
TEST_F(Assessment, APageWhoseRendersDifferInShapeIsNotAssessed) {
  fixtures::TempDir dir;
  fixtures::FixtureDoc doc;
  for (int p = 0; p < 3; ++p) {
    fixtures::PageSpec page;
    if (p == 1) page.media_box = {0, 0, 500, 700};
    page.content = doc.text(72, 500, 12, "ΑΦΜ 444555666");
    doc.add_page(page);
  }
  const fs::path other = dir / "other.pdf";
  doc.save(other);
  ResidualScanResult residual;
  residual.findings = {hit(1, {e().inside_paint(1)}), hit(2, {BBox{70, 280, 100, 294}})};
  residual.output_version = document_version(other);
  const Block block =
      assess_residuals(e().source, other, residual, e().selected, e().summary.outcomes);
  EXPECT_EQ(block["status"], "completed");
  EXPECT_EQ(block["decisions"][0]["reason_code"], "MISSING_PHYSICAL_EVIDENCE");
  EXPECT_EQ(block["decisions"][1]["reason_code"], "INCOMPLETE_SOURCE_GLYPH_PROOF");
  EXPECT_EQ(block["retained_indices"], Block::parse("[0, 1]"));
}

// A token that rewrites a file the first time the run asks it whether to
// stop, which is after both versions were taken and before the first page.
class RewritingToken : public CancelToken {
 public:
  explicit RewritingToken(fs::path path) : path_(std::move(path)) {}
  bool is_set() const override {
    std::call_once(once_, [&] { std::ofstream(path_, std::ios::app) << "\n% rewritten\n"; });
    return false;
  }

 private:
  fs::path path_;
  mutable std::once_flag once_;
};

TEST_F(Assessment, AFileRewrittenDuringTheRunRaisesAtTheEnd) {
  for (const bool source_side : {true, false}) {
    SCOPED_TRACE(source_side ? "the source" : "the output");
    fixtures::TempDir dir;
    const fs::path source = dir / "source.pdf";
    const fs::path output = dir / "output.pdf";
    fs::copy_file(e().source, source);
    fs::copy_file(e().output, output);
    const ResidualScanResult residual = scanned(e(), {hit(0, {e().inside_paint(0)})});
    const RewritingToken token(source_side ? source : output);
    const analysis_control_detail::SlotBinding binding(&token);
    EXPECT_THROW(
        assess_residuals(source, output, residual, e().selected, e().summary.outcomes),
        SourceChangedError);
  }
}

}  // namespace
}  // namespace quorvel
