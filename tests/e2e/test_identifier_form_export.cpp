// The employer form's label-bound values exported as the text-layer form pass
// will report them: one finding per identifier record, boxed by its value
// tokens. The copy must paint every glyph of every value and no label.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/image.h"
#include "base/text.h"
#include "export/vezizeor.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "records/finding_sources.h"
#include "support/export_fixtures.h"
#include "support/form_fixtures.h"

namespace quorvel {
namespace {

using fixtures::FormPage;
using fixtures::FormPieces;

BBox bbox_of(const TokenBox& b) { return BBox{b[0], b[1], b[2], b[3]}; }

// One finding per record: its kind and value text on `page`, its box the
// union of its value tokens' device boxes, one part per visual row when the
// value spans rows.
std::vector<Finding> record_findings(const fixtures::FormRead& form, int page,
                                     const std::string& version) {
  std::vector<Finding> out;
  for (const IdentifierAssociation& a : form.records) {
    EXPECT_TRUE(a.value_boxes.empty()) << text::to_utf8(a.text);
    std::vector<RowKey> order;
    std::map<std::size_t, TokenBox> rows;  // position in `order` -> union
    std::optional<TokenBox> all;
    for (std::size_t i : a.indices) {
      const FieldToken& token = form.tokens[i];
      if (!token.box) continue;
      const auto at = std::find(order.begin(), order.end(), token.row);
      const std::size_t r = static_cast<std::size_t>(at - order.begin());
      if (at == order.end()) order.push_back(token.row);
      const auto [it, first] = rows.emplace(r, *token.box);
      if (!first) it->second = union_box(it->second, *token.box);
      all = all ? union_box(*all, *token.box) : *token.box;
    }
    Finding f(a.kind, text::to_utf8(a.text), page, std::string(finding_source::regex));
    f.association_context = a.context;
    f.source_version = version;
    if (all) f.bbox = bbox_of(*all);
    if (rows.size() > 1) {
      for (const auto& [r, box] : rows) f.bbox_parts.push_back(bbox_of(box));
    }
    out.push_back(std::move(f));
  }
  return out;
}

TEST(IdentifierFormExport, EveryValueGlyphIsPaintedAndNoLabel) {
  fixtures::TempDir dir;
  for (const std::array<double, 4> media :
       {std::array<double, 4>{0, 0, 595, 842}, std::array<double, 4>{100, 100, 695, 942}}) {
    SCOPED_TRACE("page box at " + std::to_string(media[0]) + ", " + std::to_string(media[1]));
    const auto form_pdf = [&](FormPieces drawn, const std::string& name) {
      return fixtures::employer_form_pdf(dir / name, {.media_box = media, .drawn = drawn});
    };
    const std::filesystem::path pdf = form_pdf(FormPieces::all, "form.pdf");
    const std::string source_bytes = fixtures::read_file(pdf);
    const fixtures::FormRead form = fixtures::read_form(pdf);
    ASSERT_EQ(form.records.size(), 7u);
    const std::vector<Finding> findings = record_findings(form, 0, document_version(pdf));

    const std::filesystem::path output = dir / "form_out.pdf";
    const VezizeionSummary summary = vezize_confirmed_findings(pdf, output, findings);
    ASSERT_EQ(summary.outcomes.size(), findings.size());
    for (const PaintOutcome& o : summary.outcomes) {
      EXPECT_EQ(o.status, PaintStatus::painted) << o.finding;
      EXPECT_EQ(o.painted_boxes, o.submitted_boxes) << o.finding;
      EXPECT_FALSE(o.painted_boxes.empty()) << o.finding;
    }
    EXPECT_TRUE(summary.unresolved().empty());
    EXPECT_EQ(verify_sanitized(output), 1);
    EXPECT_EQ(fixtures::read_file(pdf), source_bytes);

    const Image source = fixtures::renders(pdf, DEFAULT_DPI).at(0);
    const Image written = fixtures::renders(output, DEFAULT_DPI).at(0);
    ASSERT_EQ(written.width(), source.width());
    ASSERT_EQ(written.height(), source.height());

    // Every glyph pixel of every value is dark in the copy.
    const Image labels_only =
        fixtures::renders(form_pdf(FormPieces::labels, "labels.pdf"), DEFAULT_DPI).at(0);
    const std::vector<fixtures::Ink> values = fixtures::ink_of(source, labels_only);
    EXPECT_GT(values.size(), 1000u);
    const auto light = std::count_if(values.begin(), values.end(), [&](const fixtures::Ink& px) {
      return luma(written.rgb(px.x, px.y)) >= 80;
    });
    EXPECT_EQ(light, 0);

    // No painted box covers the core of a label glyph.
    const Image values_only =
        fixtures::renders(form_pdf(FormPieces::values, "values.pdf"), DEFAULT_DPI).at(0);
    const std::vector<fixtures::Ink> labels = fixtures::ink_of(source, values_only, 100);
    EXPECT_GT(labels.size(), 1000u);
    for (const PaintOutcome& o : summary.outcomes) {
      for (const Box& b : o.painted_boxes) {
        const auto covered = std::count_if(labels.begin(), labels.end(),
                                           [&](const fixtures::Ink& px) { return inside(px, b); });
        EXPECT_EQ(covered, 0) << o.finding;
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
