// The residual assessment of real exports, scanned again with the real OCR
// engine: a scanned certificate with one value painted and two left
// readable, upright and fed sideways; and native pages whose field label
// equals a confirmed value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "detectors/native_structured_fields.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_evidence.h"
#include "residual/residual_scan.h"
#include "support/corpus_fixtures.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Block = nlohmann::ordered_json;

constexpr double kPoint = 72.0 / DEFAULT_DPI;

bool overlaps_any(const ResidualFinding& hit, const BBox& box) {
  return std::any_of(hit.bbox_parts.begin(), hit.bbox_parts.end(), [&](const BBox& p) {
    return std::min(p.x1, box.x1) > std::max(p.x0, box.x0) &&
           std::min(p.y1, box.y1) > std::max(p.y0, box.y0);
  });
}

bool inside_all(const ResidualFinding& hit, const BBox& box) {
  return !hit.bbox_parts.empty() &&
         std::all_of(hit.bbox_parts.begin(), hit.bbox_parts.end(), [&](const BBox& p) {
           return p.x0 >= box.x0 && p.y0 >= box.y0 && p.x1 <= box.x1 && p.y1 <= box.y1;
         });
}

std::set<int> in_groups(const Block& block) {
  std::set<int> out;
  for (const Block& group : block["blocking_groups"]) {
    for (const Block& i : group) out.insert(i.get<int>());
  }
  return out;
}

std::string hits_of(const ResidualScanResult& result) {
  std::string out;
  for (const ResidualFinding& h : result.findings) {
    out += "\n  p" + std::to_string(h.page_number) + " " + h.label + " \"" + h.text + "\"";
  }
  return out;
}

class AssessmentOcr : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
  fixtures::TempDir dir_;
};

// The corpus certificate: page 0 upright, page 1 shown turned by /Rotate 90,
// so that its output page shows the text sideways. On page 0 A and B are
// left readable; on each page C is painted. The hits on A and B stay and
// stand in the groups, every hit inside C's paint is cleared, and C's paint
// is proven on both pages, the sideways one included; paint forged to claim
// A clears nothing.
TEST_F(AssessmentOcr, ReadableValuesStayAndProvenPaintIsCounted) {
  const fixtures::CorpusDocument doc =
      fixtures::corpus_document(fixtures::CorpusKind::earnings_certificate);
  const fs::path source = dir_ / "certificate.pdf";
  fixtures::write_file(source, fixtures::corpus_pdf(doc, fixtures::CorpusVariant::native));
  const std::string version = document_version(source);
  const auto located = [&](int page, FindingType type) {
    for (const fixtures::CorpusValue& v : doc.values) {
      if (v.page == page && v.type == type) {
        return fixtures::located_finding(source, v.page, v.type, v.text, version);
      }
    }
    throw std::runtime_error("no such value");
  };
  // A and B left readable on page 0, and the IBAN on page 1; C painted on
  // each page.
  const std::vector<Finding> left = {located(0, FindingType::AFM), located(0, FindingType::AMKA)};
  const std::vector<Finding> selected = {located(0, FindingType::NAME),
                                         located(1, FindingType::DATE)};
  std::vector<Finding> detected = left;
  detected.push_back(located(1, FindingType::IBAN));
  detected.insert(detected.end(), selected.begin(), selected.end());

  const fs::path output = dir_ / "certificate_out.pdf";
  const VezizeionSummary summary =
      vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());
  ASSERT_EQ(summary.outcomes.size(), 2u);
  ASSERT_TRUE(summary.unresolved().empty());
  ASSERT_EQ(pdf::Document::open(output).load_page(1).rotation(), 0);
  ASSERT_GT(pdf::Document::open(output).load_page(1).width(),
            pdf::Document::open(output).load_page(1).height())
      << "the output's second page shows the text sideways";

  ResidualScanArgs args;
  args.options = fixtures::main_window_options();
  const ResidualScanResult residual = scan_vezizeed_pdf(output, detected, args);
  const Block block =
      assess_residuals(source, output, residual, selected, summary.outcomes, detected);
  SCOPED_TRACE(hits_of(residual));
  EXPECT_EQ(block["status"], "completed");
  EXPECT_EQ(block["verified_occurrences"], 2);

  const std::set<int> grouped = in_groups(block);
  const std::vector<int> cleared = block["cleared_indices"].get<std::vector<int>>();
  std::vector<int> hits_on_left(left.size(), 0);
  for (std::size_t i = 0; i < residual.findings.size(); ++i) {
    const ResidualFinding& h = residual.findings[i];
    const Block& d = block["decisions"][i];
    const int index = static_cast<int>(i);
    for (std::size_t k = 0; k < left.size(); ++k) {
      if (h.page_number != left[k].page_number || !overlaps_any(h, *left[k].bbox)) continue;
      ++hits_on_left[k];
      EXPECT_EQ(d["disposition"], "unresolved") << h.text;
      EXPECT_EQ(d["reason_code"], "INCOMPLETE_SOURCE_GLYPH_PROOF") << h.text;
    }
    for (const PaintOutcome& o : summary.outcomes) {
      for (const Box& painted : o.painted_boxes) {
        const BBox paint{painted.x0 * kPoint, painted.y0 * kPoint, painted.x1 * kPoint,
                         painted.y1 * kPoint};
        if (h.page_number == o.finding.page_number && h.extraction == Extraction::OCR &&
            inside_all(h, paint)) {
          EXPECT_EQ(d["disposition"], "verified_paint_artifact") << h.text;
        }
      }
    }
    // Every hit that stays stands in a group.
    if (std::find(cleared.begin(), cleared.end(), index) == cleared.end()) {
      EXPECT_TRUE(grouped.contains(index)) << h.text;
    }
  }
  for (std::size_t k = 0; k < left.size(); ++k) {
    EXPECT_GE(hits_on_left[k], 1) << "the scan reads " << left[k].text;
  }

  // Paint claimed over A, with A selected, proves nothing there.
  PaintOutcome forged = summary.outcomes[0];
  forged.finding = left[0];
  const BBox& a = *left[0].bbox;
  const double px = DEFAULT_DPI / 72.0;
  const Box a_box{a.x0 * px, a.y0 * px, a.x1 * px, a.y1 * px};
  forged.submitted_boxes = {a_box};
  forged.painted_boxes = {a_box};
  forged.box_count = 1;
  std::vector<PaintOutcome> outcomes = summary.outcomes;
  outcomes.push_back(forged);
  std::vector<Finding> with_a = selected;
  with_a.push_back(left[0]);
  const Block claimed = assess_residuals(source, output, residual, with_a, outcomes, detected);
  EXPECT_EQ(claimed["verified_occurrences"], 2);
  EXPECT_EQ(claimed["cleared_indices"], block["cleared_indices"]);
}

// A label line whose first token, the label, has its glyph box edges just
// inside the whole pixels of the 200 DPI render that hold its ink: 0.15 of a
// pixel in from the left and top edges, and from the right and bottom ones.
// An OCR word box, made of the pixels that read as ink, then holds the
// label's glyph box, as the label evidence asks.
struct AlignedLabel {
  double x = 72;
  double y = 700;
  double size = 16;
  double scale = 100;  // horizontal scaling, percent

  std::string content(fixtures::FixtureDoc& doc, std::string_view line) const {
    return "BT /FG " + std::to_string(size) + " Tf " + std::to_string(scale) + " Tz " +
           std::to_string(x) + " " + std::to_string(y) + " Td " + doc.font().hex(line) +
           " Tj ET\n";
  }
};

TokenBox first_token_box(const fs::path& pdf, int page) {
  RowOptions options;
  options.glyph_geometry = true;
  return field_tokens(visual_rows(pdf::Document::open(pdf).load_page(page).text_page(), options))
      .at(0)
      .box.value();
}

AlignedLabel align_label(const fs::path& probe_path, std::string_view line) {
  const double k = DEFAULT_DPI / 72.0;
  AlignedLabel probe;
  {
    fixtures::FixtureDoc doc;
    fixtures::PageSpec page;
    page.content = probe.content(doc, line);
    doc.add_page(page);
    doc.save(probe_path);
  }
  const TokenBox b = first_token_box(probe_path, 0);
  const double baseline = 792 - probe.y;
  // Per unit of size (and of scale): the left bearing, the right edge, the
  // rise above and the drop below the baseline.
  const double left = (b[0] - probe.x) / probe.size;
  const double right = (b[2] - probe.x) / probe.size;
  const double rise = (baseline - b[1]) / probe.size;
  const double drop = (b[3] - baseline) / probe.size;
  const auto to_fraction = [](double pixels, double fraction) {
    return std::floor(pixels) + fraction;
  };
  AlignedLabel out = probe;
  const double height = (rise + drop) * probe.size * k;
  out.size = probe.size * to_fraction(height, 0.7) / height;
  const double width = (right - left) * out.size * k;
  out.scale = 100 * to_fraction(width, 0.7) / width;
  const double h = out.scale / 100;
  // The top edge 0.15 of a pixel below a pixel row, the left edge 0.15 of a
  // pixel right of a pixel column.
  const double top = to_fraction((baseline - rise * out.size) * k, 0.15) / k;
  out.y = 792 - (top + rise * out.size);
  const double left_edge = to_fraction((probe.x + left * out.size * h) * k, 0.15) / k;
  out.x = left_edge - left * out.size * h;
  return out;
}

// Pages that show «ΕΤΑΙΡΕΙΑ:» beside a value, the label text being a
// confirmed value: a plain page, one on whose label a known finding lies, an
// OCR sandwich of the plain page (it holds an image) and the plain page drawn
// turned and shown upright by /Rotate 90.
TEST_F(AssessmentOcr, AnUnchangedLabelThatEqualsAConfirmedValueIsAReplay) {
  const std::string plain_line = "ΕΤΑΙΡΕΙΑ: ΑΛΦΑ ΕΠΕ";
  const AlignedLabel label = align_label(dir_ / "probe.pdf", plain_line);
  fixtures::FixtureDoc doc;
  fixtures::PageSpec plain;
  plain.content = label.content(doc, plain_line) + doc.text(72, 500, 14, "ΑΦΜ 111222333");
  fixtures::PageSpec known_on_label;
  known_on_label.content =
      label.content(doc, "ΕΤΑΙΡΕΙΑ: ΚΑΠΠΑ ΑΕ") + doc.text(72, 500, 14, "ΑΦΜ 444555666");

  // The sandwich: the plain page's render as the page image, its text
  // invisible above it.
  const fs::path plain_pdf = dir_ / "plain.pdf";
  {
    fixtures::FixtureDoc alone;
    fixtures::PageSpec page;
    page.content = label.content(alone, plain_line) + alone.text(72, 500, 14, "ΑΦΜ 111222333");
    alone.add_page(page);
    alone.save(plain_pdf);
  }
  const Image scan = pdf::Document::open(plain_pdf).load_page(0).render(DEFAULT_DPI).to_grey();
  const std::string samples(reinterpret_cast<const char*>(scan.data()), scan.size_bytes());
  const int image = doc.raw().add_stream("/Type /XObject /Subtype /Image /Width " +
                                             std::to_string(scan.width()) + " /Height " +
                                             std::to_string(scan.height()) +
                                             " /ColorSpace /DeviceGray /BitsPerComponent 8",
                                         samples);
  fixtures::PageSpec sandwich;
  // Text rendering mode 3 (invisible) holds for the page's text objects.
  sandwich.content = "q 612 0 0 792 0 0 cm /Scan Do Q\n3 Tr\n" + plain.content;
  sandwich.extra_resources = "/XObject << /Scan " + std::to_string(image) + " 0 R >>";
  const fixtures::PageSpec turned = fixtures::landscape_turned(plain);
  doc.add_page(plain);
  doc.add_page(known_on_label);
  doc.add_page(sandwich);
  doc.add_page(turned);
  const fs::path source = dir_ / "labels.pdf";
  doc.save(source);
  const std::string version = document_version(source);

  // The label's glyph box lies as designed.
  const double k = DEFAULT_DPI / 72.0;
  const TokenBox box = first_token_box(source, 0);
  const auto fraction = [&](double points) { return points * k - std::floor(points * k); };
  ASSERT_NEAR(fraction(box[0]), 0.15, 0.02);
  ASSERT_NEAR(fraction(box[1]), 0.15, 0.02);
  ASSERT_NEAR(fraction(box[2]), 0.85, 0.03);
  ASSERT_NEAR(fraction(box[3]), 0.85, 0.03);

  std::vector<Finding> selected;
  for (const auto& [page, number] :
       std::vector<std::pair<int, const char*>>{{0, "111222333"}, {1, "444555666"}}) {
    selected.push_back(fixtures::located_finding(source, page, FindingType::AFM, number, version));
  }
  // A finding of the analysis on page 1's label, not selected: its ink is
  // the label's.
  const Finding known_value =
      fixtures::located_finding(source, 1, FindingType::COMPANY_NAME, "ΕΤΑΙΡΕΙΑ", version);
  // The confirmed value whose text is the label's, known by its text alone.
  Finding label_value(FindingType::COMPANY_NAME, "ΕΤΑΙΡΕΙΑ", 0, "regex");
  label_value.source_version = version;

  const fs::path output = dir_ / "labels_out.pdf";
  const VezizeionSummary summary =
      vezize_confirmed_findings(source, output, selected, fixtures::main_window_options());
  ASSERT_TRUE(summary.unresolved().empty());
  std::vector<Finding> confirmed = selected;
  confirmed.push_back(label_value);
  ResidualScanArgs args;
  args.options = fixtures::main_window_options();
  const ResidualScanResult residual = scan_vezizeed_pdf(output, confirmed, args);
  std::vector<Finding> known = selected;
  known.push_back(known_value);
  const Block block = assess_residuals(source, output, residual, selected, summary.outcomes, known);
  SCOPED_TRACE(hits_of(residual));
  EXPECT_EQ(block["status"], "completed");

  struct Expect {
    int page;
    const char* disposition;
  };
  for (const Expect& want : {Expect{0, "verified_context_replay"}, Expect{1, "unresolved"},
                             Expect{2, "unresolved"}, Expect{3, "unresolved"}}) {
    SCOPED_TRACE("page " + std::to_string(want.page));
    int replays = 0;
    for (std::size_t i = 0; i < residual.findings.size(); ++i) {
      const ResidualFinding& h = residual.findings[i];
      if (h.page_number != want.page || !context_replay_input(h)) continue;
      ++replays;
      EXPECT_EQ(block["decisions"][i]["disposition"], want.disposition) << h.text;
    }
    EXPECT_EQ(replays, 1);
  }
  EXPECT_EQ(block["verified_context_replays"], 1);

  // Without that finding page 1's label is a replay too.
  const Block unknown =
      assess_residuals(source, output, residual, selected, summary.outcomes, selected);
  EXPECT_EQ(unknown["verified_context_replays"], 2);
}

}  // namespace
}  // namespace quorvel
