// The residual scan over copies in which one painted value was made readable
// again (its source pixels pasted back over the written copy): the scan must
// name the value wherever OCR can read it, and the verification, with its
// paint-box check answered from the untouched copy, must keep it blocking.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "base/text.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "support/restored_value_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::overlaps_any;
using fixtures::RestoredDocument;
using fixtures::RestoredPage;

// The letters and digits of a text as a reader compares them: accents and
// case aside, Greek capitals that look Latin written Latin, everything else
// (blanks, dots, commas) left out.
std::u32string reader_key(std::string_view utf8) {
  static const std::u32string greek = U"ΑΒΕΖΗΙΚΜΝΟΡΤΥΧ";
  static const std::u32string latin = U"ABEZHIKMNOPTYX";
  std::u32string key;
  for (const char32_t c : text::upper(text::nfd(text::to_u32(utf8)))) {
    if (!text::is_alnum(c)) continue;
    const std::size_t at = greek.find(c);
    key.push_back(at == std::u32string::npos ? c : latin[at]);
  }
  return key;
}

// The indices of the hits that hold the whole value (as a reader compares
// texts) on its painted place.
std::vector<int> naming_hits(const ResidualScanResult& result, const std::string& value,
                             const std::vector<BBox>& place) {
  const std::u32string wanted = reader_key(value);
  std::vector<int> out;
  for (std::size_t i = 0; i < result.findings.size(); ++i) {
    const ResidualFinding& h = result.findings[i];
    if (reader_key(h.text).find(wanted) == std::u32string::npos) continue;
    if (!overlaps_any(h.bbox_parts, place)) continue;
    out.push_back(static_cast<int>(i));
  }
  return out;
}

struct RestoredCase {
  const char* what;
  RestoredDocument document;
  int value;
  RestoredPage page;
  int ink = 0;  // grey level of the pasted ink; 0 keeps the source's pixels
};

// Values of restored_document: certificate 0 company, 1 ΑΦΜ in its cell, 2
// name in its cell, 3 phone, 4 ΑΜΚΑ touching its rules; lease 1 the
// signatory under "Ο ΜΙΣΘΩΤΗΣ", 2 the movement's party, 3 its amount, 5 the
// account holder's first name.
const std::vector<RestoredCase>& restored_cases() {
  static const std::vector<RestoredCase> cases = {
      {"table-cell ΑΦΜ", RestoredDocument::certificate, 1, RestoredPage::text_layer},
      {"table-cell ΑΦΜ", RestoredDocument::certificate, 1, RestoredPage::turned},
      {"table-cell ΑΦΜ", RestoredDocument::certificate, 1, RestoredPage::scanned},
      {"dotted company", RestoredDocument::certificate, 0, RestoredPage::text_layer},
      {"dotted company", RestoredDocument::certificate, 0, RestoredPage::turned},
      {"dotted company", RestoredDocument::certificate, 0, RestoredPage::scanned},
      {"dotted company", RestoredDocument::certificate, 0, RestoredPage::sandwich},
      {"signatory", RestoredDocument::lease_and_movements, 1, RestoredPage::text_layer},
      {"signatory", RestoredDocument::lease_and_movements, 1, RestoredPage::turned},
      {"signatory", RestoredDocument::lease_and_movements, 1, RestoredPage::sandwich},
      {"row name", RestoredDocument::lease_and_movements, 2, RestoredPage::sandwich},
      {"row amount", RestoredDocument::lease_and_movements, 3, RestoredPage::sandwich},
      {"first name", RestoredDocument::lease_and_movements, 5, RestoredPage::scanned},
      {"grey phone", RestoredDocument::certificate, 3, RestoredPage::text_layer, 170},
      {"grey ΑΦΜ", RestoredDocument::certificate, 1, RestoredPage::turned, 180},
      {"grey name", RestoredDocument::certificate, 2, RestoredPage::scanned, 160},
      {"value touching a rule", RestoredDocument::certificate, 4, RestoredPage::text_layer},
      {"value touching a rule", RestoredDocument::certificate, 4, RestoredPage::scanned},
  };
  return cases;
}

class RestoredValues : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// The paint-box check of the untouched copy, whatever file is verified.
VerdictServices paint_from(const fs::path& untouched) {
  VerdictServices services;
  const auto real = services.inspect_boxes;
  services.inspect_boxes = [real, untouched](const fs::path&, const std::vector<PaintOutcome>& o,
                                             const std::vector<Finding>& expected) {
    return real(untouched, o, expected);
  };
  return services;
}

TEST_F(RestoredValues, TheScanNamesEveryRestoredValueAndTheVerificationKeepsItBlocking) {
  int named = 0;
  int kept = 0;
  int count = 0;
  for (const RestoredCase& c : restored_cases()) {
    const fixtures::RestoredExport& exported = fixtures::restored_export(c.document, c.page);
    const std::string& value = exported.document.values.at(c.value).text;
    SCOPED_TRACE(std::string(c.what) + " on a " + std::string(fixtures::to_string(c.page)) +
                 " page: " + value);
    const std::vector<BBox> place = fixtures::painted_value_boxes(exported, c.value);
    ++count;
    EXPECT_FALSE(place.empty()) << "the export did not paint the value";
    if (place.empty()) continue;
    const fs::path restored = fixtures::restore_value(
        exported, c.value, c.ink, "restored_" + std::to_string(count) + ".pdf");

    // As the export flow scans, with the export's paint outcomes (the paint
    // that the render proves solid read as paper, the paint the value shows
    // through read as it is), and without them.
    const std::vector<Finding> painted = exported.painted();
    ResidualScanResult result;
    std::vector<int> hits;
    for (const bool with_paint : {false, true}) {
      SCOPED_TRACE(with_paint ? "paint outcomes given" : "no paint outcomes");
      OcrCache cache;
      ResidualScanArgs args;
      args.cache = &cache;
      if (with_paint) args.paint = exported.summary.outcomes;
      result = scan_vezizeed_pdf(restored, painted, args);
      hits = naming_hits(result, value, place);
      EXPECT_FALSE(hits.empty()) << "the scan does not name the restored value";
      if (hits.empty()) {
        for (const ResidualFinding& h : result.findings) std::printf("  hit %s\n", h.text.c_str());
      }
    }
    if (hits.empty()) continue;
    ++named;

    VerifyExportOptions options;
    options.residual = result;
    options.source_version = document_version(exported.source);
    const ReportJson report = verify_export(exported.source, restored, painted,
                                            exported.summary.outcomes, options,
                                            paint_from(exported.copy));
    EXPECT_EQ(report.at("pixel_coverage").at("rendered_boxes_failed"), 0);
    EXPECT_EQ(report.at("residual_scan_status"), "detected");
    EXPECT_EQ(report.at("preflight_status"), "FAIL");
    const auto& retained = report.at("residual_evidence").at("retained_indices");
    const bool blocking = std::any_of(hits.begin(), hits.end(), [&](int i) {
      return std::find(retained.begin(), retained.end(), i) != retained.end();
    });
    EXPECT_TRUE(blocking) << "the verification clears the restored value";
    if (blocking) ++kept;
  }
  std::printf("restored values named by the scan: %d of %d, kept blocking: %d\n", named,
              count, kept);
}

// A value put back in the ways an auditor undoes paint by hand, as the export
// flow scans the copy (with its paint outcomes): paint replaced by a dark
// grey fill that the value's ink shows through, a one-pixel frame of paint
// kept, half the value, the value pasted a line lower, the value glued to
// its label. Every copy fails and the value is named by a blocking hit: on
// its painted place, or, where it was moved, anywhere on its page; half a
// value by a blocking hit on its place; a value pasted a line lower, whose
// ink the next line's runs through so that no reading holds it whole, by a
// blocking hit of a known value's text or part at the place it was pasted.
TEST_F(RestoredValues, EveryWayOfPuttingAValueBackFailsAndNamesIt) {
  using fixtures::PutBack;
  const struct {
    const char* what;
    RestoredDocument document;
    int value;
    RestoredPage page;
    PutBack how;
    int level = 0;
  } cases[] = {
      {"grey fill 40", RestoredDocument::certificate, 0, RestoredPage::text_layer,
       PutBack::grey_fill, 40},
      {"grey fill 50", RestoredDocument::certificate, 1, RestoredPage::scanned, PutBack::grey_fill,
       50},
      {"grey fill 45", RestoredDocument::lease_and_movements, 1, RestoredPage::turned,
       PutBack::grey_fill, 45},
      {"grey fill 64", RestoredDocument::certificate, 3, RestoredPage::sandwich, PutBack::grey_fill,
       64},
      {"a frame of paint kept", RestoredDocument::certificate, 3, RestoredPage::text_layer,
       PutBack::frame},
      {"a frame of paint kept", RestoredDocument::certificate, 1, RestoredPage::scanned,
       PutBack::frame},
      {"half the value", RestoredDocument::certificate, 0, RestoredPage::text_layer, PutBack::half},
      {"half the value", RestoredDocument::lease_and_movements, 1, RestoredPage::sandwich,
       PutBack::half},
      {"a line lower", RestoredDocument::certificate, 3, RestoredPage::text_layer,
       PutBack::line_lower},
      {"a line lower", RestoredDocument::lease_and_movements, 5, RestoredPage::scanned,
       PutBack::line_lower},
      {"glued to its label", RestoredDocument::certificate, 3, RestoredPage::text_layer,
       PutBack::glued},
      {"glued to its label", RestoredDocument::certificate, 3, RestoredPage::scanned,
       PutBack::glued},
  };
  int count = 0;
  int named = 0;
  for (const auto& c : cases) {
    const fixtures::RestoredExport& exported = fixtures::restored_export(c.document, c.page);
    const std::string& value = exported.document.values.at(c.value).text;
    SCOPED_TRACE(std::string(c.what) + " on a " + std::string(fixtures::to_string(c.page)) +
                 " page: " + value);
    const std::vector<BBox> place = fixtures::painted_value_boxes(exported, c.value);
    ASSERT_FALSE(place.empty()) << "the export did not paint the value";
    ++count;
    const fs::path copy = fixtures::put_back_value(exported, c.value, c.how, c.level,
                                                   "put_back_" + std::to_string(count) + ".pdf");
    const std::vector<Finding> painted = exported.painted();
    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    args.paint = exported.summary.outcomes;
    const ResidualScanResult result = scan_vezizeed_pdf(copy, painted, args);
    VerifyExportOptions options;
    options.residual = result;
    options.source_version = document_version(exported.source);
    const ReportJson report = verify_export(exported.source, copy, painted,
                                            exported.summary.outcomes, options,
                                            paint_from(exported.copy));
    const auto& retained = report.at("residual_evidence").at("retained_indices");
    const int page = exported.document.values.at(c.value).page;
    const bool moved = c.how == PutBack::line_lower || c.how == PutBack::glued;
    const std::u32string wanted = reader_key(value);
    // Where a value pasted a line lower stands: its place one box lower.
    std::vector<BBox> lower;
    for (const BBox& b : place) lower.push_back({b.x0, b.y1, b.x1, 2 * b.y1 - b.y0});
    bool naming = false;
    for (const auto& i : retained) {
      const ResidualFinding& h = result.findings.at(i.get<std::size_t>());
      if (h.page_number != page) continue;
      const bool whole = reader_key(h.text).find(wanted) != std::u32string::npos;
      const bool on_place = overlaps_any(h.bbox_parts, place);
      const bool known =
          h.label == KNOWN_FINDING_LABEL || h.label == residual_scan::PARTIAL_KNOWN_LABEL;
      if (c.how == PutBack::half ? on_place : whole && (moved || on_place)) naming = true;
      if (c.how == PutBack::line_lower && known && overlaps_any(h.bbox_parts, lower)) {
        naming = true;
      }
    }
    EXPECT_EQ(report.at("residual_scan_status"), "detected");
    EXPECT_EQ(report.at("preflight_status"), "FAIL");
    EXPECT_TRUE(naming) << "no blocking hit names the value put back";
    if (!naming) {
      for (const ResidualFinding& h : result.findings) {
        std::printf("  hit p%d [%s] \"%s\"\n", h.page_number, h.label.c_str(), h.text.c_str());
      }
    }
    named += naming ? 1 : 0;
  }
  std::printf("values put back and named by a blocking hit: %d of %d\n", named, count);
}

// The paint boxes of every painted outcome, in points on their pages.
std::vector<std::pair<int, BBox>> all_paint_boxes(const fixtures::RestoredExport& exported) {
  std::vector<std::pair<int, BBox>> boxes;
  for (const PaintOutcome& o : exported.summary.outcomes) {
    if (o.status != PaintStatus::painted || o.paint_dpi <= 0) continue;
    const double to_points = 72.0 / o.paint_dpi;
    for (const Box& b : o.painted_boxes) {
      boxes.emplace_back(o.finding.page_number,
                         BBox{b.x0 * to_points, b.y0 * to_points, (b.x1 + 1) * to_points,
                              (b.y1 + 1) * to_points});
    }
  }
  return boxes;
}

// The untouched copies of every document on every kind of page, scanned as
// the export flow scans them (with the paint outcomes): OCR reads no letter
// off the paint, so no hit stands over a paint box. Read with the paint, the
// edges of the bars are read as letters ("ΕΕ"); those hits are counted.
TEST_F(RestoredValues, NoHitIsReadOffThePaintOfAnUntouchedCopy) {
  int with_paint_read = 0;
  for (const RestoredDocument document :
       {RestoredDocument::certificate, RestoredDocument::lease_and_movements}) {
    for (const RestoredPage page : {RestoredPage::text_layer, RestoredPage::turned,
                                    RestoredPage::scanned, RestoredPage::sandwich}) {
      const fixtures::RestoredExport& exported = fixtures::restored_export(document, page);
      SCOPED_TRACE(std::string(fixtures::to_string(page)));
      const auto paint = all_paint_boxes(exported);
      ASSERT_FALSE(paint.empty());
      const auto over_paint = [&](const ResidualFinding& h) {
        return std::any_of(paint.begin(), paint.end(), [&](const auto& p) {
          return p.first == h.page_number && overlaps_any(h.bbox_parts, {p.second});
        });
      };
      for (const bool given : {false, true}) {
        OcrCache cache;
        ResidualScanArgs args;
        args.cache = &cache;
        if (given) args.paint = exported.summary.outcomes;
        const ResidualScanResult result =
            scan_vezizeed_pdf(exported.copy, exported.painted(), args);
        for (const ResidualFinding& h : result.findings) {
          if (!over_paint(h)) continue;
          if (!given) {
            ++with_paint_read;
            std::printf("  read off the paint (%s): [%s] %s\n",
                        std::string(fixtures::to_string(page)).c_str(), h.label.c_str(),
                        h.text.c_str());
            continue;
          }
          ADD_FAILURE() << "a hit over paint: [" << h.label << "] " << h.text;
        }
      }
    }
  }
  std::printf("hits over paint read with the paint: %d\n", with_paint_read);
}

// The untouched copies: every value painted, so no hit stands on a painted
// value's place and names it.
TEST_F(RestoredValues, NoHitNamesAValueThatStaysPainted) {
  for (const auto& [document, page] :
       {std::pair{RestoredDocument::certificate, RestoredPage::text_layer},
        std::pair{RestoredDocument::lease_and_movements, RestoredPage::sandwich}}) {
    const fixtures::RestoredExport& exported = fixtures::restored_export(document, page);
    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    const ResidualScanResult result = scan_vezizeed_pdf(exported.copy, exported.painted(), args);
    for (std::size_t v = 0; v < exported.document.values.size(); ++v) {
      const std::string& value = exported.document.values[v].text;
      SCOPED_TRACE(std::string(fixtures::to_string(page)) + ": " + value);
      const std::vector<BBox> place = fixtures::painted_value_boxes(exported, static_cast<int>(v));
      if (place.empty()) continue;
      EXPECT_TRUE(naming_hits(result, value, place).empty());
    }
  }
}

}  // namespace
}  // namespace quorvel
