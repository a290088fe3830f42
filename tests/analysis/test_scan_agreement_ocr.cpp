// The analysis of a scanned page and the verification of its copy read the
// same pixels and must not disagree: every hit that the residual scan's
// detectors report on an unpainted copy of a scanned document (the scan
// itself, whose pages have no text layer) lies under a finding of the
// document's phase-1 analysis. Generated scans of every document kind of the
// corpus and the scanned earnings certificates, worn, at 200 and 300 DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "residual/residual_scan.h"
#include "support/certificate_scan_fixtures.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::CorpusKind;
using fixtures::CorpusVariant;

struct AgreementCase {
  std::string name;
  std::function<std::string()> bytes;
};

std::vector<AgreementCase> agreement_cases() {
  std::vector<AgreementCase> out;
  for (const CorpusKind kind : fixtures::kCorpusKinds) {
    for (const CorpusVariant variant : {CorpusVariant::worn_200dpi, CorpusVariant::worn_300dpi}) {
      out.push_back({std::string(fixtures::to_string(kind)) + "_" +
                         std::string(fixtures::to_string(variant)),
                     [kind, variant] {
                       return fixtures::corpus_pdf(fixtures::corpus_document(kind), variant);
                     }});
    }
  }
  for (int holder = 0; holder < fixtures::kCertificateHolders; ++holder) {
    for (const int dpi : {200, 300}) {
      out.push_back({"certificate" + std::to_string(holder) + "_worn_" + std::to_string(dpi) + "dpi",
                     [holder, dpi] {
                       return fixtures::scanned_certificate_pdf(
                           fixtures::scanned_certificate(holder), dpi);
                     }});
    }
  }
  return out;
}

// Every category a person ticks for a Greek document, IP addresses and
// company names among them.
DetectionOptions agreement_options() {
  DetectionOptions o = fixtures::main_window_options();
  o.ip_address = true;
  o.company_name = true;
  return o;
}

double area(const BBox& b) { return std::max(0.0, b.x1 - b.x0) * std::max(0.0, b.y1 - b.y0); }

double overlap(const BBox& a, const BBox& b) {
  return area({std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1),
               std::min(a.y1, b.y1)});
}

std::string compact(std::string_view s) {
  std::string out;
  for (const char c : s) {
    if (c != ' ' && c != '\n' && c != '\t') out += c;
  }
  return out;
}

// Half a box's area or more lies under the findings' rectangles.
bool covered(const BBox& part, const std::vector<BBox>& rects) {
  double under = 0;
  for (const BBox& r : rects) under += overlap(part, r);
  return under >= 0.5 * area(part);
}

// A hit lies under the page's findings: each of its boxes, or, without
// boxes, its text inside a finding's text.
bool matched(const ResidualFinding& hit, const std::vector<Finding>& findings) {
  std::vector<BBox> rects;
  for (const Finding& f : findings) {
    if (f.page_number != hit.page_number) continue;
    for (const BBox& r : f.rectangles()) rects.push_back(r);
  }
  if (hit.bbox_parts.empty()) {
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.page_number == hit.page_number &&
             compact(f.text).find(compact(hit.text)) != std::string::npos;
    });
  }
  return std::all_of(hit.bbox_parts.begin(), hit.bbox_parts.end(),
                     [&](const BBox& part) { return covered(part, rects); });
}

std::string listing(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += "\n  p" + std::to_string(f.page_number) + " " + std::string(to_string(f.type)) + " \"" +
           f.text + "\" " + f.source;
    for (const BBox& r : f.rectangles()) {
      out += " [" + std::to_string(static_cast<int>(r.x0)) + "," +
             std::to_string(static_cast<int>(r.y0)) + "," + std::to_string(static_cast<int>(r.x1)) +
             "," + std::to_string(static_cast<int>(r.y1)) + "]";
    }
  }
  return out;
}

void PrintTo(const AgreementCase& c, std::ostream* os) { *os << c.name; }

// A hit of the residual scan that the analysis leaves alone, and why: rightly,
// or a miss of the analysis that the verification catches.
struct Disagreement {
  std::string case_name;
  std::string text;
  const char* cause;
};

const std::vector<Disagreement>& listed_disagreements() {
  constexpr const char* kHeading =
      "the residual scan's text detectors read the page as one flat text, so the company-context "
      "rule runs from «της εταιρείας» at the end of the opening sentence into the table's heading "
      "row below it; the analysis reads each OCR block apart and takes no company there";
  static const std::vector<Disagreement> listed = {
      {"ruled_table_worn_200dpi", "Ημερομηνία Ονοματεπώνυμο Ποσό", kHeading},
      {"ruled_table_worn_300dpi", "Ημερομηνία Ονοματεπώνυμο Ποσό", kHeading},
  };
  return listed;
}

const Disagreement* listed(const std::string& case_name, const ResidualFinding& hit) {
  for (const Disagreement& d : listed_disagreements()) {
    if (d.case_name == case_name && d.text == hit.text) return &d;
  }
  return nullptr;
}

class ScanAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(ScanAgreement, ResidualHitsOfTheUnpaintedScanAreAnalysisFindings) {
  fixtures::TempDir dir;
  const std::filesystem::path pdf = dir / "scan.pdf";
  fixtures::write_file(pdf, GetParam().bytes());
  const DetectionOptions options = agreement_options();
  const AnalysisFindings<Finding> held = analyze_pdf(pdf, options);
  const std::vector<Finding> findings(held.begin(), held.end());
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult residual = scan_vezizeed_pdf(pdf, {}, args);
  ASSERT_FALSE(residual.clean);
  int unmatched = 0;
  for (const ResidualFinding& hit : residual.findings) {
    const bool found = matched(hit, findings);
    if (const Disagreement* known = listed(GetParam().name, hit)) {
      EXPECT_FALSE(found) << "listed (" << known->cause << "), but the analysis finds it: " << hit;
      continue;
    }
    if (found) continue;
    ++unmatched;
    ADD_FAILURE() << "the analysis does not find what the residual scan reports: " << hit;
  }
  if (unmatched > 0) ADD_FAILURE() << unmatched << " unmatched; the analysis found:" << listing(findings);
}

INSTANTIATE_TEST_SUITE_P(Scans, ScanAgreement, ::testing::ValuesIn(agreement_cases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace quorvel
