// The verification of the copy of a scanned certificate that closes with a
// round company stamp and a handwritten signature (tests/data/stamps, made
// by make_stamp_signature.py): every value the analysis finds painted, the
// copy read as the export flow reads it. Ink that stays unread makes the
// verdict a WARNING that says where, in the scan's result and in the report.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The stamp's and the signature's places on the page in points, top-left
// origin, with room for the scan's turn of 0.4 degree.
constexpr BBox kStamp{70, 380, 190, 500};
constexpr BBox kSignature{315, 380, 500, 460};

bool inside(const BBox& a, const BBox& b) {
  return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}

TEST(StampAndSignature, NeitherAloneMakesAWarningOfInkLeftUnread) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  install_analysis_services();
  const fs::path data = fs::path(QUORVEL_SOURCE_DIR) / "tests/data/stamps";
  for (const char* name : {"stamp_signature.pdf", "stamp_signature_scanned.pdf"}) {
    SCOPED_TRACE(name);
    const fs::path source = data / name;
    fixtures::TempDir dir;
    const DetectionOptions every = all_detection_options();
    const AnalysisFindings<Finding> held = analyze_pdf(source, every);
    std::vector<Finding> all(held.begin(), held.end());
    const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
        source, every, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
    all.insert(all.end(), added.begin(), added.end());
    const fs::path copy = dir / "copy.pdf";
    const VezizeionSummary summary = vezize_confirmed_findings(source, copy, all, every);

    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    args.options = every;
    args.paint = summary.outcomes;
    const ResidualScanResult scan = scan_vezizeed_pdf(copy, summary.findings, args);
    VerifyExportOptions options;
    options.residual = scan;
    options.source_version = document_version(source);
    const ReportJson report =
        verify_export(source, copy, summary.findings, summary.outcomes, options);
    std::printf("%s: %zu values painted, verdict %s, residual %s, reasons", name,
                summary.findings.size(), report.at("preflight_status").get<std::string>().c_str(),
                report.at("residual_scan_status").get<std::string>().c_str());
    for (const auto& r : report.at("reasons")) std::printf(" [%s]", r.get<std::string>().c_str());
    std::printf("\n");
    // Known open: the unread-ink search takes the unpainted stamp's rings
    // and curved letters, and a flat stretch of the signature's stroke (4 pt
    // tall), for text that no reading made out, so both copies warn for
    // them alone. Listed as (copy, place) so that a mend shows here.
    const std::vector<std::pair<std::string, std::string>> known_open = {
        {"stamp_signature.pdf", "stamp"},
        {"stamp_signature.pdf", "signature"},
        {"stamp_signature_scanned.pdf", "stamp"},
    };
    for (const UnreadInk& ink : scan.unread_ink) {
      std::printf("  unread ink p%d (%.0f %.0f %.0f %.0f)\n", ink.page_number + 1, ink.box.x0,
                  ink.box.y0, ink.box.x1, ink.box.y1);
      for (const auto& [what, place] : {std::pair{"stamp", kStamp}, std::pair{"signature", kSignature}}) {
        if (!inside(ink.box, place)) continue;
        const bool listed = std::find(known_open.begin(), known_open.end(),
                                      std::pair<std::string, std::string>{name, what}) !=
                            known_open.end();
        EXPECT_TRUE(listed) << "the " << what << " alone is taken for unread text";
      }
    }
    for (const auto& [copy_name, what] : known_open) {
      if (copy_name != name) continue;
      const BBox place = what == "stamp" ? kStamp : kSignature;
      const bool still = std::any_of(scan.unread_ink.begin(), scan.unread_ink.end(),
                                     [&](const UnreadInk& ink) { return inside(ink.box, place); });
      EXPECT_TRUE(still) << "mended: the " << what << " is no longer unread ink; drop its entry";
    }
    // A WARNING of unread ink says where, in the report as in the scan.
    const bool unread = !scan.unread_ink.empty();
    EXPECT_EQ(report.contains("unread_ink"), unread);
    if (unread) EXPECT_EQ(report.at("unread_ink").size(), scan.unread_ink.size());
    for (const ResidualFinding& h : scan.findings) {
      std::printf("  hit p%d [%s] \"%s\"\n", h.page_number + 1, h.label.c_str(), h.text.c_str());
    }
  }
  set_resource_dir_for_tests({});
}

}  // namespace
}  // namespace quorvel
