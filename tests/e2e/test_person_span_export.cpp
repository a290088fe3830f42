// Person names bound by their context on a native Greek page, from the
// page's text to the painted copy: the prefilter opens the page, the native
// adapter adds a representative, a wrapped patronym and a printed name under
// a signature role, the document's preference drops a component found
// later, and the confirmed export paints every glyph of every span.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "names/entity_spans.h"
#include "names/name_spans.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/occurrence_fixtures.h"

namespace quorvel {
namespace {

DetectionOptions names_options() {
  DetectionOptions o;
  o.names = true;
  return o;
}

// The whole pixels inside a box in points at `dpi`.
Box inner_pixels(const BBox& b, int dpi) {
  const double s = dpi / 72.0;
  return {std::ceil(b.x0 * s), std::ceil(b.y0 * s), std::floor(b.x1 * s), std::floor(b.y1 * s)};
}

// The number of pixels of a whole-pixel box (inclusive corners) darker
// than 80.
long dark_pixels(const Image& image, const Box& box) {
  long n = 0;
  for (int y = static_cast<int>(box.y0); y <= box.y1; ++y) {
    for (int x = static_cast<int>(box.x0); x <= box.x1; ++x) n += luma(image.rgb(x, y)) < 80;
  }
  return n;
}

TEST(PersonSpanExport, EverySpanIsPaintedOverItsGlyphs) {
  fixtures::TempDir dir;
  const auto pdf = fixtures::text_runs_pdf(
      dir / "persons.pdf",
      std::vector<fixtures::TextRun>{
          {72, 700, 12, "Η ένωση εκπροσωπείται νόμιμα από τον Γεώργιο Παπαδόπουλο."},
          {72, 660, 12, "Σήμερα η μισθώτρια Μαρία Κωνσταντίνου του"},
          {72, 646, 12, "Νικολάου, κάτοικος Πάτρας, οδός Κορίνθου 12,"},
          {72, 632, 12, "δήλωσε τα ακόλουθα."},
          {260, 500, 12, "Η Γραμματέας"},
          {255, 480, 12, "Ελένη Δημητρίου"}});
  const std::string version = document_version(pdf);

  // The detectors found the representative's given name alone.
  Finding component = fixtures::located_finding(pdf, 0, FindingType::NAME, "Γεώργιο", version);
  component.source = "ner";
  std::vector<Finding> completed;
  {
    const pdf::Document doc = pdf::Document::open(pdf);
    const pdf::Page page = doc.load_page(0);
    ASSERT_TRUE(entity_spans::may_complete_native(page.text_page().text(), names_options()));
    completed =
        entity_spans::native_complete(page, std::vector<Finding>{component}, names_options(), 0);
  }
  std::vector<std::string> texts;
  for (const Finding& f : completed) texts.push_back(f.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Γεώργιο Παπαδόπουλο.", "Μαρία Κωνσταντίνου",
                                             "Νικολάου,", "Ελένη Δημητρίου"}));
  for (Finding& f : completed) {
    EXPECT_EQ(f.source, "name_span_review") << f.text;
    EXPECT_EQ(f.confidence(), Confidence::REVIEW) << f.text;
    f.source_version = version;  // as the location binds every finding
  }

  // A later pass finds the given name again; the complete span wins.
  std::vector<Finding> document = completed;
  document.push_back(component);
  EXPECT_EQ(name_spans::prefer_complete(document), completed);

  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "persons_out.pdf", completed, names_options());
  ASSERT_EQ(summary.outcomes.size(), completed.size());
  for (const PaintOutcome& o : summary.outcomes) EXPECT_EQ(o.status, PaintStatus::painted);
  EXPECT_TRUE(summary.unresolved().empty());
  EXPECT_EQ(verify_sanitized(summary.output_path), 1);

  const Image source = fixtures::renders(pdf, DEFAULT_DPI).at(0);
  const Image written = fixtures::renders(summary.output_path, DEFAULT_DPI).at(0);
  for (const Finding& f : completed) {
    for (const BBox& part : f.bbox_parts) {
      const Box px = inner_pixels(part, DEFAULT_DPI);
      // The glyphs were there between light paper, and every pixel around
      // them is dark now.
      EXPECT_GT(dark_pixels(source, px), 50) << f.text;
      EXPECT_GT(fixtures::brightest_inside(source, px, 0), 200) << f.text;
      EXPECT_LT(fixtures::brightest_inside(written, px, 0), 80) << f.text;
    }
  }
}

}  // namespace
}  // namespace quorvel
