// A company name wrapped over two lines of a contract, from a shorter
// company finding to the painted copy: the span completion puts one finding
// with a part per line in its place, and the confirmed export paints every
// glyph of both lines and none of the words around them, on a page box at
// (0, 0) and on one at (100, 100).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "names/entity_spans.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "support/contract_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ContractPieces;

DetectionOptions company_options() {
  DetectionOptions o;
  o.company_name = true;
  o.names = true;
  return o;
}

TEST(CompanySpanExport, WrappedNameIsPaintedOnBothLinesAndNothingAround) {
  fixtures::TempDir dir;
  for (const double d : {0.0, 100.0}) {
    SCOPED_TRACE("page box at " + std::to_string(d));
    const auto contract = [&](ContractPieces drawn, const std::string& name) {
      return fixtures::text_runs_pdf(dir / name, fixtures::contract_runs(d, d, drawn),
                                     {d, d, 612 + d, 792 + d});
    };
    const auto pdf = contract(ContractPieces::all, "contract.pdf");
    const std::string version = document_version(pdf);

    // The detectors found the first line's words only.
    const Finding shorter =
        fixtures::located_finding(pdf, 0, FindingType::COMPANY_NAME, "ΑΛΦΑ ΤΕΧΝΙΚΗ", version);
    std::vector<Finding> completed;
    {
      const pdf::Document doc = pdf::Document::open(pdf);
      completed = entity_spans::native_complete(doc.load_page(0), std::vector<Finding>{shorter},
                                                company_options(), 0);
    }
    ASSERT_EQ(completed.size(), 1u);
    const Finding& span = completed[0];
    EXPECT_EQ(span.type, FindingType::COMPANY_NAME);
    EXPECT_EQ(span.text, fixtures::kContractCompany);
    EXPECT_EQ(span.source, "company_span");
    ASSERT_EQ(span.bbox_parts.size(), 2u);
    completed[0].source_version = version;  // as the location binds every finding

    const VezizeionSummary summary =
        vezize_confirmed_findings(pdf, dir / "contract_out.pdf", completed, company_options());
    ASSERT_EQ(summary.outcomes.size(), 1u);
    const PaintOutcome& painted = summary.outcomes[0];
    EXPECT_EQ(painted.status, PaintStatus::painted);
    EXPECT_EQ(painted.painted_boxes, painted.submitted_boxes);
    EXPECT_EQ(painted.painted_boxes.size(), 2u);
    EXPECT_TRUE(summary.unresolved().empty());
    EXPECT_EQ(verify_sanitized(summary.output_path), 1);

    const Image source = fixtures::renders(pdf, DEFAULT_DPI).at(0);
    const Image written = fixtures::renders(summary.output_path, DEFAULT_DPI).at(0);
    ASSERT_EQ(written.width(), source.width());
    ASSERT_EQ(written.height(), source.height());

    // Every glyph pixel of the name, on both lines, is dark in the copy.
    const Image context_only =
        fixtures::renders(contract(ContractPieces::context, "context.pdf"), DEFAULT_DPI).at(0);
    const std::vector<fixtures::Ink> name = fixtures::ink_of(source, context_only);
    // The first line's baseline is 92 pt from the page's top, the second
    // line's capitals start about 97 pt down.
    const int top_line_end = static_cast<int>(95 * DEFAULT_DPI / 72.0);
    const auto on_top_line = std::count_if(
        name.begin(), name.end(), [&](const fixtures::Ink& px) { return px.y < top_line_end; });
    EXPECT_GT(on_top_line, 300);
    EXPECT_GT(static_cast<long>(name.size()) - on_top_line, 600);
    const auto light = std::count_if(name.begin(), name.end(), [&](const fixtures::Ink& px) {
      return luma(written.rgb(px.x, px.y)) >= 80;
    });
    EXPECT_EQ(light, 0);

    // The words before and after the name, and the next line, stay as they
    // were: no painted box holds the core of one of their glyphs.
    const Image company_only =
        fixtures::renders(contract(ContractPieces::company, "company.pdf"), DEFAULT_DPI).at(0);
    const std::vector<fixtures::Ink> context = fixtures::ink_of(source, company_only, 100);
    EXPECT_GT(context.size(), 1000u);
    for (const Box& b : painted.painted_boxes) {
      const auto covered = std::count_if(context.begin(), context.end(),
                                         [&](const fixtures::Ink& px) { return inside(px, b); });
      EXPECT_EQ(covered, 0);
    }
  }
}

}  // namespace
}  // namespace quorvel
