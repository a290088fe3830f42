// Turned pages on the OCR road, end to end with the real engine: a scan fed
// sideways or upside down (no /Rotate) through the page OCR scan and the
// export's OCR re-scan, and a native page shown turned by its /Rotate
// through phase 2 and the export. Values are found where their ink is and
// every ink pixel of each is dark in the written copy.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "export/confirmed_export.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "location/occurrences.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"
#include "support/ocr_fixtures.h"
#include "support/scan_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The page of scanned_corpus_pdf that holds the employer's certificate.
constexpr int kCertificatePage = 1;

DetectionOptions every_value() {
  DetectionOptions o;
  o.amka = o.postal_code = o.phones = o.emails = o.iban = o.dates = o.birth_date = true;
  o.address = o.company_name = o.money_amount = true;
  return o;
}

Box box_of(const std::array<double, 4>& b) { return Box{b[0], b[1], b[2], b[3]}; }

// Every edge within `slack` pixels.
bool near(const Box& a, const Box& b, double slack = 2) {
  return std::abs(a.x0 - b.x0) <= slack && std::abs(a.y0 - b.y0) <= slack &&
         std::abs(a.x1 - b.x1) <= slack && std::abs(a.y1 - b.y1) <= slack;
}
bool near(const std::vector<Box>& a, const std::vector<Box>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](const Box& x, const Box& y) { return near(x, y); });
}

bool overlaps(const Box& a, const Box& b) {
  return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::vector<OcrFinding> scan_page(const fs::path& pdf) {
  const PageScanResults results = dual_pass_ocr_scan(pdf, {0}, every_value(), std::nullopt,
                                                     DEFAULT_DPI, DEFAULT_OCR_LANG, {}, {}, {});
  EXPECT_EQ(results.size(), 1u);
  return results.empty()
             ? std::vector<OcrFinding>{}
             : std::vector<OcrFinding>(results[0].second.begin(), results[0].second.end());
}

// The finding of the marked value's kind and text whose box overlaps the
// value's box on the render, or null.
const OcrFinding* found_at(const std::vector<OcrFinding>& found, const fixtures::MarkedValue& v) {
  const auto it = std::find_if(found.begin(), found.end(), [&](const OcrFinding& f) {
    return f.finding.type == v.type && f.finding.text == v.text &&
           overlaps(f.box, box_of(v.pixel_box));
  });
  return it != found.end() ? &*it : nullptr;
}

// The first pixel darker than 160 on `source` inside `area` that is not
// darker than 100 on `written`, or none.
std::optional<fixtures::Ink> light_in_copy(const Image& source, const Image& written,
                                           const Box& area) {
  const int x0 = std::max(0, static_cast<int>(std::floor(area.x0)));
  const int y0 = std::max(0, static_cast<int>(std::floor(area.y0)));
  const int x1 = std::min(source.width(), static_cast<int>(std::ceil(area.x1)));
  const int y1 = std::min(source.height(), static_cast<int>(std::ceil(area.y1)));
  const auto grey = [](const Image& image, int x, int y) {
    const Rgb p = image.rgb(x, y);
    return std::max({p.r, p.g, p.b});
  };
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (grey(source, x, y) < 160 && grey(written, x, y) >= 100) return fixtures::Ink{x, y};
    }
  }
  return std::nullopt;
}

class TurnedPageRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    previous_ = resolution_services();
    install_analysis_services();
    shared_ocr_cache().clear();
  }
  void TearDown() override {
    install_resolution_services(std::move(previous_));
    set_resource_dir_for_tests({});
  }
  fixtures::TempDir dir_;
  ResolutionServices previous_;
};

// A scan kept turned by a quarter, a half or three quarters gives the
// upright scan's findings, each with every box turned with the page, and
// each marked value the upright scan finds is found on its ink.
TEST_F(TurnedPageRoad, ATurnedScanGivesTheUprightScansFindingsOnItsInk) {
  const fixtures::ScannedCorpus native =
      fixtures::scanned_corpus_pdf(dir_.path() / "native.pdf", kCertificatePage + 1);
  const fixtures::ScannedCorpus upright =
      fixtures::scanned_turned_pdf(native, kCertificatePage, 0, dir_.path() / "upright.pdf");
  const Image upright_render = fixtures::renders(upright.pdf, DEFAULT_DPI).at(0);
  const std::vector<OcrFinding> expected = scan_page(upright.pdf);
  std::vector<FindingType> found_types;
  for (const fixtures::MarkedValue& v : upright.values) {
    if (found_at(expected, v) != nullptr) found_types.push_back(v.type);
  }
  // The certificate's tax number, phone and IBAN at least are read upright.
  for (const FindingType t : {FindingType::AFM, FindingType::PHONE, FindingType::IBAN}) {
    EXPECT_NE(std::find(found_types.begin(), found_types.end(), t), found_types.end())
        << to_string(t);
  }

  for (int turns = 1; turns < 4; ++turns) {
    SCOPED_TRACE(turns);
    const fixtures::ScannedCorpus turned = fixtures::scanned_turned_pdf(
        native, kCertificatePage, turns, dir_.path() / ("turned" + std::to_string(turns) + ".pdf"));
    const Image render = fixtures::renders(turned.pdf, DEFAULT_DPI).at(0);
    ASSERT_EQ(render.width(), turns % 2 == 0 ? upright_render.width() : upright_render.height());
    const RenderTurn turn(turns, render.width(), render.height());

    const std::vector<OcrFinding> found = scan_page(turned.pdf);
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
      const OcrFinding& f = found[i];
      SCOPED_TRACE(f.finding.text);
      EXPECT_EQ(f.finding.type, expected[i].finding.type);
      EXPECT_EQ(f.finding.text, expected[i].finding.text);
      // The engine draws the stored image within a pixel of where it lies
      // in the upright scan, and the ink measure includes the pixel past a
      // box's right and bottom edges, which lie on other sides once turned.
      const OcrFinding mapped = turn.to_upright(f);
      EXPECT_EQ(mapped.finding, expected[i].finding);
      EXPECT_TRUE(near(mapped.box, expected[i].box));
      EXPECT_TRUE(near(mapped.box_parts, expected[i].box_parts));
      EXPECT_TRUE(near(mapped.content_box_parts, expected[i].content_box_parts));
      EXPECT_TRUE(near(mapped.rendered_content_box_parts, expected[i].rendered_content_box_parts));
    }
    for (const fixtures::MarkedValue& v : turned.values) {
      const bool upright_found =
          std::find(found_types.begin(), found_types.end(), v.type) != found_types.end();
      if (upright_found) {
        EXPECT_NE(found_at(found, v), nullptr) << v.text;
      }
    }
  }
}

// The values of a scan kept turned, and of one stored sideways and shown
// upright by /Rotate 90, exported with the boxes the page OCR scan gave them
// and (tax number and phone) confirmed without boxes, found again by the
// export's OCR re-scan: every ink pixel of each is dark in the copy.
TEST_F(TurnedPageRoad, TheExportPaintsEveryInkPixelOfATurnedScansValues) {
  const fixtures::ScannedCorpus native =
      fixtures::scanned_corpus_pdf(dir_.path() / "native.pdf", kCertificatePage + 1);
  struct Case {
    const char* name;
    fixtures::ScannedCorpus scan;
    int page;
  };
  const Case cases[] = {
      {"kept sideways",
       fixtures::scanned_turned_pdf(native, kCertificatePage, 1, dir_.path() / "sideways.pdf"), 0},
      {"kept upside down",
       fixtures::scanned_turned_pdf(native, kCertificatePage, 2, dir_.path() / "upside.pdf"), 0},
      {"stored sideways, shown upright",
       fixtures::scanned_copy_pdf(native, dir_.path() / "rotated.pdf"), kCertificatePage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string version = document_version(c.scan.pdf);
    const PageScanResults scanned =
        dual_pass_ocr_scan(c.scan.pdf, {c.page}, every_value(), std::nullopt, DEFAULT_DPI,
                           DEFAULT_OCR_LANG, {}, {}, {});
    ASSERT_EQ(scanned.size(), 1u);
    const std::vector<OcrFinding> found(scanned[0].second.begin(), scanned[0].second.end());
    std::vector<Finding> confirmed;
    std::vector<Box> ink_areas;
    std::vector<FindingType> boxed_types;
    for (const fixtures::MarkedValue& v : c.scan.values) {
      if (v.page != c.page) continue;
      if (const OcrFinding* f = found_at(found, v)) {
        Finding boxed = from_ocr(*f, DEFAULT_DPI, true);
        boxed.source_version = version;
        confirmed.push_back(std::move(boxed));
        ink_areas.push_back(box_of(v.pixel_box));
        boxed_types.push_back(v.type);
      }
      if (v.type == FindingType::AFM || v.type == FindingType::PHONE) {
        Finding bare(v.type, v.text, v.page, "regex");
        bare.source_version = version;
        confirmed.push_back(std::move(bare));
        ink_areas.push_back(box_of(v.pixel_box));
      }
    }
    for (const FindingType t : {FindingType::AFM, FindingType::PHONE, FindingType::IBAN,
                                FindingType::NAME, FindingType::COMPANY_NAME, FindingType::DATE}) {
      EXPECT_NE(std::find(boxed_types.begin(), boxed_types.end(), t), boxed_types.end())
          << to_string(t);
    }

    const fs::path output = dir_.path() / "out.pdf";
    const VezizeionSummary summary =
        vezize_confirmed_findings(c.scan.pdf, output, confirmed, every_value());
    ASSERT_EQ(summary.outcomes.size(), confirmed.size());
    const auto page_of = [&](const fs::path& pdf) {
      return fixtures::renders(pdf, DEFAULT_DPI).at(static_cast<std::size_t>(c.page));
    };
    const Image source = page_of(c.scan.pdf);
    const Image written = page_of(output);
    for (std::size_t k = 0; k < confirmed.size(); ++k) {
      const PaintOutcome& o = summary.outcomes[k];
      ASSERT_EQ(o.status, PaintStatus::painted) << o.finding;
      const std::optional<fixtures::Ink> missed =
          fixtures::unpainted_ink(source, ink_areas[k], o.painted_boxes);
      EXPECT_FALSE(missed) << o.finding << " at " << missed->x << "," << missed->y;
      const std::optional<fixtures::Ink> light = light_in_copy(source, written, ink_areas[k]);
      EXPECT_FALSE(light) << o.finding << " at " << light->x << "," << light->y;
    }
  }
}

// Phase 1 over a scan kept sideways finds the upright scan's values, each
// with boxes over every ink pixel of it on the sideways render.
TEST_F(TurnedPageRoad, PhaseOneFindsASidewaysScansValuesOnTheirInk) {
  const fixtures::ScannedCorpus native =
      fixtures::scanned_corpus_pdf(dir_.path() / "native.pdf", kCertificatePage + 1);
  const auto kinds = [](const AnalysisFindings<Finding>& found) {
    std::vector<std::pair<FindingType, std::string>> out;
    for (const Finding& f : found) out.emplace_back(f.type, f.text);
    std::sort(out.begin(), out.end());
    return out;
  };
  const fixtures::ScannedCorpus upright =
      fixtures::scanned_turned_pdf(native, kCertificatePage, 0, dir_.path() / "upright.pdf");
  const fixtures::ScannedCorpus sideways =
      fixtures::scanned_turned_pdf(native, kCertificatePage, 1, dir_.path() / "sideways.pdf");
  const AnalysisFindings<Finding> expected = analyze_pdf(upright.pdf, every_value());
  const AnalysisFindings<Finding> found = analyze_pdf(sideways.pdf, every_value());
  EXPECT_EQ(kinds(found), kinds(expected));

  const Image render = fixtures::renders(sideways.pdf, DEFAULT_DPI).at(0);
  const double px = DEFAULT_DPI / 72.0;
  for (const FindingType t : {FindingType::AFM, FindingType::PHONE, FindingType::IBAN,
                              FindingType::NAME, FindingType::COMPANY_NAME, FindingType::DATE}) {
    SCOPED_TRACE(to_string(t));
    const auto value = std::find_if(sideways.values.begin(), sideways.values.end(),
                                    [&](const fixtures::MarkedValue& v) { return v.type == t; });
    ASSERT_NE(value, sideways.values.end());
    const auto f = std::find_if(found.begin(), found.end(), [&](const Finding& f) {
      return f.type == t && f.text == value->text;
    });
    ASSERT_NE(f, found.end()) << value->text;
    std::vector<Box> boxes;
    for (const BBox& r : f->rectangles())
      boxes.push_back({r.x0 * px, r.y0 * px, r.x1 * px, r.y1 * px});
    ASSERT_FALSE(boxes.empty()) << value->text;
    const std::optional<fixtures::Ink> missed =
        fixtures::unpainted_ink(render, box_of(value->pixel_box), boxes);
    EXPECT_FALSE(missed) << value->text << " at " << missed->x << "," << missed->y;
  }
}

// A native page whose text is upright in page space on a page shown turned
// by /Rotate 90: phase 2 reads its render once in the page's frame, finds
// its values on their glyphs, and the export paints every ink pixel of them.
TEST_F(TurnedPageRoad, PhaseTwoFindsAndTheExportPaintsTheValuesOfANativePageShownTurned) {
  const fs::path pdf = fixtures::printed_page_pdf(dir_.path() / "turned.pdf",
                                                  fixtures::earnings_certificate_lines(), 90);
  struct Expected {
    FindingType type;
    const char* text;
  };
  const Expected values[] = {
      {FindingType::AFM, "094014201"},
      {FindingType::AMKA, "15058212349"},
      {FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695"},
      {FindingType::EMAIL, "g.papadopoulos@example.gr"},
  };
  AnalysisFindings<Finding> found;
  const EngineRuns runs = fixtures::engine_runs_of([&] {
    found = analyze_pdf_ocr_augment(pdf, every_value(), std::nullopt, {}, DEFAULT_DPI,
                                    DEFAULT_OCR_LANG, {}, PageScanServices{});
  });
  EXPECT_EQ(runs.page_reads, 1u);
  EXPECT_EQ(runs.orientations, 0u);

  const pdf::Document doc = pdf::Document::open(pdf);
  const pdf::Page page = doc.load_page(0);
  const double px = DEFAULT_DPI / 72.0;
  std::vector<Finding> confirmed;
  std::vector<Box> ink_areas;
  for (const Expected& e : values) {
    SCOPED_TRACE(e.text);
    const std::optional<BBox> glyphs = fixtures::glyph_envelope(page, e.text);
    ASSERT_TRUE(glyphs.has_value());
    const auto it = std::find_if(found.begin(), found.end(), [&](const Finding& f) {
      return f.type == e.type && f.text == e.text;
    });
    ASSERT_NE(it, found.end());
    ASSERT_TRUE(it->bbox.has_value());
    // The box is the value's glyphs (taller than wide on the sideways page),
    // within the OCR pad.
    EXPECT_NEAR(it->bbox->x0, glyphs->x0, 4);
    EXPECT_NEAR(it->bbox->y0, glyphs->y0, 4);
    EXPECT_NEAR(it->bbox->x1, glyphs->x1, 4);
    EXPECT_NEAR(it->bbox->y1, glyphs->y1, 4);
    confirmed.push_back(*it);
    ink_areas.push_back(Box{glyphs->x0 * px, glyphs->y0 * px, glyphs->x1 * px, glyphs->y1 * px});
  }

  const fs::path output = dir_.path() / "turned_out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(pdf, output, confirmed, every_value());
  ASSERT_EQ(summary.outcomes.size(), confirmed.size());
  const Image source = fixtures::renders(pdf, DEFAULT_DPI).at(0);
  const Image written = fixtures::renders(output, DEFAULT_DPI).at(0);
  for (std::size_t k = 0; k < confirmed.size(); ++k) {
    ASSERT_EQ(summary.outcomes[k].status, PaintStatus::painted) << confirmed[k];
    const std::optional<fixtures::Ink> light = light_in_copy(source, written, ink_areas[k]);
    EXPECT_FALSE(light) << confirmed[k] << " at " << light->x << "," << light->y;
  }
}

// A native page of two lines shown turned by /Rotate 90 (too little text for
// the orientation detection to name its turn) over a full-page picture,
// as a letterhead draws it: phase 1's stamp search reads it for the stamps
// on the picture, and phase 2 afterwards finds on it what it finds on a cold
// cache, the page read once for both.
TEST_F(TurnedPageRoad, PhaseTwoAfterTheStampSearchReadsATurnedNativePageAsOnAColdCache) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.rotate = 90;
  const int picture = doc.raw().add_stream(
      "/Type /XObject /Subtype /Image /Width 8 /Height 8 /ColorSpace /DeviceGray "
      "/BitsPerComponent 8",
      std::string(64, '\xF4'));
  page.extra_resources = "/XObject << /Im0 " + std::to_string(picture) + " 0 R >>";
  page.content = "q 612 0 0 792 0 0 cm /Im0 Do Q\n" + doc.text(72, 720, 12, "ΑΦΜ 094014201") +
                 doc.text(72, 700, 12, "Τηλέφωνο 2101234567");
  doc.add_page(page);
  const fs::path pdf = dir_.path() / "letterhead.pdf";
  doc.save(pdf);
  DetectionOptions options = every_value();
  options.afm = true;
  const auto phase_two = [&](OcrCache& cache) {
    std::vector<std::pair<FindingType, std::string>> out;
    for (const Finding& f :
         analyze_pdf_ocr_augment(pdf, options, std::nullopt, {}, DEFAULT_DPI, DEFAULT_OCR_LANG, {},
                                 PageScanServices{}, cache)) {
      out.emplace_back(f.type, f.text);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  OcrCache cold(8);
  const auto expected = phase_two(cold);
  ASSERT_NE(std::find(expected.begin(), expected.end(),
                      std::pair<FindingType, std::string>{FindingType::AFM, "094014201"}),
            expected.end());

  OcrCache cache(8);
  AnalysisSettings settings;
  settings.cache = &cache;
  DetectionOptions with_stamps = options;
  with_stamps.stamp = true;
  analyze_pdf(pdf, with_stamps, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, settings);
  EXPECT_EQ(cache.engine_calls(), 1u);  // the stamp search read the page
  EXPECT_EQ(phase_two(cache), expected);
  EXPECT_EQ(cache.engine_calls(), 1u);
}

}  // namespace
}  // namespace quorvel
