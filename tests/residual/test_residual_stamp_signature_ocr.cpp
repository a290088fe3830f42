// The verification of certificates that close with a company's stamp and a
// handwritten signature (tests/data/stamps): a round stamp and a signature
// drawn with reportlab (make_stamp_signature.py), and an oval blue stamp
// and a flourished signature drawn in SVG on a page printed from HTML
// (make_blue_stamp_notice.py), each native and scanned. The copy is made as
// the export flow makes it (every person confirmed, every value the
// analysis finds painted) and read as the export flow reads it. A stamp's
// rings and the letters set round them, and a signature's strokes, are no
// text that stayed unread, so neither makes the verdict a WARNING; a value
// printed inside the stamp is a value like any other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "review/review_selection.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

bool inside(const BBox& a, const BBox& b) {
  return a.x0 >= b.x0 && a.y0 >= b.y0 && a.x1 <= b.x1 && a.y1 <= b.y1;
}

bool crosses(const BBox& a, const BBox& b) {
  return std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
         std::min(a.y1, b.y1) > std::max(a.y0, b.y0);
}

// Digits alone, as a number is compared.
std::string digits(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c >= '0' && c <= '9') out += c;
  }
  return out;
}

struct StampedCopy {
  const char* file;
  // The stamp's and the signature's places on the page in points, top-left
  // origin, with room for a scan's turn.
  BBox stamp;
  BBox signature;
  // The ΑΦΜ printed inside the stamp.
  const char* stamp_afm;
  // The verdict of the copy, and why.
  const char* verdict;
  const char* why;
};

constexpr const char* kClean = "every value painted, no ink shaped as text left unread";

const StampedCopy kCopies[] = {
    {"stamp_signature.pdf", {70, 380, 190, 500}, {315, 380, 500, 460}, "800123456", "PASS",
     kClean},
    {"stamp_signature_scanned.pdf", {70, 380, 190, 500}, {315, 380, 500, 460}, "800123456",
     "PASS", kClean},
    {"blue_stamp_notice.pdf", {100, 380, 250, 480}, {320, 390, 560, 470}, "090025537", "PASS",
     kClean},
    {"blue_stamp_notice_scanned.pdf", {100, 380, 250, 480}, {320, 390, 560, 470}, "090025537",
     "PASS", kClean},
};

TEST(StampAndSignature, NeitherAloneMakesAWarningOfInkLeftUnread) {
  set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
  install_analysis_services();
  const fs::path data = fs::path(QUORVEL_SOURCE_DIR) / "tests/data/stamps";
  for (const StampedCopy& c : kCopies) {
    SCOPED_TRACE(c.file);
    const fs::path source = data / c.file;
    fixtures::TempDir dir;
    const DetectionOptions options = fixtures::main_window_options();
    const std::string version = document_version(source);
    const AnalysisFindings<Finding> held = analyze_pdf(source, options);
    std::vector<Finding> all(held.begin(), held.end());
    const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
        source, options, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
    all.insert(all.end(), added.begin(), added.end());
    const AnalysisFindings<Finding> analysis(all, held.structured_regions());
    FileReview review(source, share_findings(analysis), std::vector<bool>(all.size(), true),
                      version, options);
    review.augmentation_status = "completed";
    auto selection = std::make_shared<ReviewSelection>();
    selection->apply(review);
    for (const auto& finding : std::vector(review.findings.begin(), review.findings.end())) {
      if (requires_person_review(*finding))
        selection->resolve_person(review, *finding, PersonState::CONFIRMED);
    }
    const std::vector<Finding> confirmed = review.confirmed_findings();
    const fs::path copy = dir.path() / "copy.pdf";
    const VezizeionSummary summary = vezize_confirmed_findings(source, copy, confirmed, options);

    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    args.options = options;
    args.paint = summary.outcomes;
    const ResidualScanResult scan = scan_vezizeed_pdf(copy, confirmed, args);
    VerifyExportOptions verify;
    verify.source_version = version;
    verify.augmentation_status = review.augmentation_status;
    verify.residual = scan;
    verify.detected_findings = analysis;
    verify.review_selection = selection;
    const ReportJson report = verify_export(source, copy, confirmed, summary.outcomes, verify);
    std::printf("%s: %zu values painted, verdict %s, residual %s, reasons", c.file,
                summary.findings.size(), report.at("preflight_status").get<std::string>().c_str(),
                report.at("residual_scan_status").get<std::string>().c_str());
    for (const auto& r : report.at("reasons")) std::printf(" [%s]", r.get<std::string>().c_str());
    std::printf("\n");

    // Neither the stamp nor the signature is ink shaped as text.
    for (const UnreadInk& ink : scan.unread_ink) {
      std::printf("  unread ink p%d (%.0f %.0f %.0f %.0f)\n", ink.page_number + 1, ink.box.x0,
                  ink.box.y0, ink.box.x1, ink.box.y1);
      EXPECT_FALSE(inside(ink.box, c.stamp)) << "the stamp is taken for unread text";
      EXPECT_FALSE(inside(ink.box, c.signature)) << "the signature is taken for unread text";
    }
    // A WARNING of unread ink says where, in the report as in the scan.
    const bool unread = !scan.unread_ink.empty();
    EXPECT_EQ(report.contains("unread_ink"), unread);
    if (unread) {
      EXPECT_EQ(report.at("unread_ink").size(), scan.unread_ink.size());
    }

    // The ΑΦΜ inside the stamp is a value: painted, or, where the analysis
    // missed it, named on the stamp by a blocking hit of the verification.
    const bool painted = std::any_of(
        summary.outcomes.begin(), summary.outcomes.end(), [&](const PaintOutcome& o) {
          return o.status == PaintStatus::painted && digits(o.finding.text) == c.stamp_afm;
        });
    const auto& retained = report.at("residual_evidence").at("retained_indices");
    const bool named = std::any_of(retained.begin(), retained.end(), [&](const auto& i) {
      const ResidualFinding& h = scan.findings.at(i.template get<std::size_t>());
      return digits(h.text).find(c.stamp_afm) != std::string::npos &&
             std::any_of(h.bbox_parts.begin(), h.bbox_parts.end(),
                         [&](const BBox& b) { return crosses(b, c.stamp); });
    });
    EXPECT_TRUE(painted || named) << "the stamp's ΑΦΜ stays readable and unnamed";
    // A FAIL is over a readable value: every blocking hit names one.
    for (const auto& i : retained) {
      const ResidualFinding& h = scan.findings.at(i.template get<std::size_t>());
      std::printf("  blocking hit p%d [%s]\n", h.page_number + 1, h.label.c_str());
      EXPECT_NE(digits(h.text).find(c.stamp_afm), std::string::npos)
          << "a blocking hit over no value: [" << h.label << "]";
    }
    EXPECT_EQ(report.at("preflight_status").get<std::string>(), std::string(c.verdict)) << c.why;
  }
  set_resource_dir_for_tests({});
}

}  // namespace
}  // namespace quorvel
