// A native table of persons, from its glyphs to the painted copy: the table
// findings' boxes are the cells' glyph envelopes on an upright page, on a
// page box that does not start at (0, 0) and on a /Rotate 90 page whose text
// runs down the render; the
// export paints every glyph of every cell and leaves the rest readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/image.h"
#include "detectors/table_fields.h"
#include "export/vezizeor.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/table_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TablePlacement;
using fixtures::TempDir;

// One expected finding. `text` is what the finding must carry, while `lines` are looked up one at
// a time on the page to get the glyph box that the rectangle at the same index must match.
struct Cell {
  FindingType type;
  std::string text;
  std::vector<std::string> lines;  // the printed lines, top first
};

// The order is part of the expectation: entry i is compared with finding i, row by row with the
// name before the address. A wrapped cell joins its lines with one blank, even after a hyphen:
// "Μαρία Παπαδάκη-" and "Ρήγα" give "Μαρία Παπαδάκη- Ρήγα".
const std::vector<Cell>& expected_cells() {
  static const std::vector<Cell> cells = {
      {FindingType::NAME, "Γιώργος Παπαδάκης", {"Γιώργος Παπαδάκης"}},
      {FindingType::ADDRESS, "Πανεπιστημίου 42", {"Πανεπιστημίου 42"}},
      {FindingType::NAME, "Μαρία Παπαδάκη- Ρήγα", {"Μαρία Παπαδάκη-", "Ρήγα"}},
      {FindingType::ADDRESS, "Σταδίου 5", {"Σταδίου 5"}},
      {FindingType::NAME, "Νίκος Ραφαηλίδης", {"Νίκος Ραφαηλίδης"}},
      {FindingType::ADDRESS,
       "Λεωφόρος Βασιλίσσης Σοφίας 112",
       {"Λεωφόρος Βασιλίσσης", "Σοφίας 112"}},
  };
  return cells;
}

// The second box is as large as the first, 595 by 842, but moved by 100 points both ways, so a
// finding that ignored the page's origin would lie 100 points off its glyphs.
const std::vector<TablePlacement> kPlacements = {
    {{0, 0, 595, 842}, 0, false},
    {{100, 100, 695, 942}, 0, false},
    {{0, 0, 595, 842}, 90, false},
    {{0, 0, 595, 842}, 0, true},
};

// With just these two kinds switched on, the numbers and amounts of the table yield no findings
// and can serve later as text that the paint must leave alone.
DetectionOptions names_and_addresses() {
  DetectionOptions o;
  o.names = true;
  o.address = true;
  return o;
}

void expect_near(const BBox& a, const BBox& b, const std::string& what) {
  EXPECT_NEAR(a.x0, b.x0, 1e-6) << what;
  EXPECT_NEAR(a.y0, b.y0, 1e-6) << what;
  EXPECT_NEAR(a.x1, b.x1, 1e-6) << what;
  EXPECT_NEAR(a.y1, b.y1, 1e-6) << what;
}

std::vector<Image> renders(const std::filesystem::path& pdf) {
  const pdf::Document doc = pdf::Document::open(pdf);
  std::vector<Image> out;
  for (int p = 0; p < doc.page_count(); ++p) out.push_back(doc.load_page(p).render(DEFAULT_DPI));
  return out;
}

TEST(TablePage, CellFindingsLieOnTheirGlyphsAndArePaintedWhole) {
  TempDir dir;
  const auto pdf = fixtures::table_pdf(dir / "table.pdf", kPlacements);
  // Taken from the file before the findings are made and stamped on them below, which binds the
  // confirmed findings to exactly these bytes.
  const std::string version = document_version(pdf);
  const DetectionOptions options = names_and_addresses();
  std::vector<Finding> confirmed;
  {
    const pdf::Document doc = pdf::Document::open(pdf);
    for (int p = 0; p < doc.page_count(); ++p) {
      const pdf::Page page = doc.load_page(p);
      SCOPED_TRACE("page " + std::to_string(p));
      const std::vector<Finding> found = table_fields::native_findings(page, options, p);
      // Stops here on a wrong count, because the loop below uses the index of a finding to pick
      // its expected cell.
      ASSERT_EQ(found.size(), expected_cells().size());
      for (std::size_t i = 0; i < found.size(); ++i) {
        const Cell& cell = expected_cells()[i];
        const Finding& f = found[i];
        EXPECT_EQ(f.type, cell.type);
        EXPECT_EQ(f.text, cell.text);
        EXPECT_EQ(f.page_number, p);
        EXPECT_EQ(f.source, "table_cell");
        ASSERT_TRUE(f.bbox);
        const std::vector<BBox> boxes = f.rectangles();
        ASSERT_EQ(boxes.size(), cell.lines.size()) << cell.text;
        // A cell on one line has no parts and rectangles() still gives its one box; a cell on two
        // lines has a part for each.
        EXPECT_EQ(f.bbox_parts.empty(), cell.lines.size() == 1) << cell.text;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
          const std::optional<BBox> glyphs = fixtures::glyph_envelope(page, cell.lines[k]);
          ASSERT_TRUE(glyphs) << cell.lines[k];
          expect_near(boxes[k], *glyphs, cell.lines[k]);
        }
        Finding located = f;
        located.source_version = version;
        confirmed.push_back(std::move(located));
      }
    }
  }

  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "table_out.pdf", confirmed, options);
  ASSERT_EQ(summary.outcomes.size(), confirmed.size());
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_EQ(o.status, PaintStatus::painted) << o.finding;
  }

  const std::vector<Image> source = renders(pdf);
  const std::vector<Image> written = renders(summary.output_path);
  // Two reference copies of the same pages, one without the cell values and one without the text
  // around them. Comparing the source with either one isolates the pixels that belong to the
  // omitted text.
  const std::vector<Image> no_values =
      renders(fixtures::table_pdf(dir / "context.pdf", kPlacements, false, true));
  const std::vector<Image> no_context =
      renders(fixtures::table_pdf(dir / "values.pdf", kPlacements, true, false));
  ASSERT_EQ(written.size(), source.size());
  for (std::size_t p = 0; p < source.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p));
    // Every glyph pixel of every cell is dark in the copy.
    const std::vector<fixtures::Ink> values = fixtures::ink_of(source[p], no_values[p], 160);
    // Guards the count below, which would also be zero if no ink had been found at all.
    EXPECT_GT(values.size(), 400u);
    const auto light = std::count_if(values.begin(), values.end(), [&](const fixtures::Ink& px) {
      return luma(written[p].rgb(px.x, px.y)) >= 80;
    });
    EXPECT_EQ(light, 0);
    // The header row, the numbers and the amounts stay readable: no painted
    // box covers the core of one of their glyphs.
    const std::vector<fixtures::Ink> context = fixtures::ink_of(source[p], no_context[p], 100);
    // The limit for this ink is 100 instead of 160, which leaves out the paler pixels at the glyph
    // edges, where a neighbouring box may touch.
    EXPECT_GT(context.size(), 200u);
    const auto covered =
        std::count_if(context.begin(), context.end(), [&](const fixtures::Ink& px) {
          // Readable context is dark in the copy as well, so darkness alone proves nothing; the
          // pixel must also lie in a painted box. The page number is compared because boxes of
          // other pages use the same pixel coordinates.
          return luma(written[p].rgb(px.x, px.y)) < 100 &&
                 std::any_of(
                     summary.outcomes.begin(), summary.outcomes.end(), [&](const PaintOutcome& o) {
                       return o.finding.page_number == static_cast<int>(p) &&
                              std::any_of(o.painted_boxes.begin(), o.painted_boxes.end(),
                                          [&](const Box& b) { return fixtures::inside(px, b); });
                     });
        });
    EXPECT_EQ(covered, 0);
  }
}

}  // namespace
}  // namespace quorvel
