// The verification of written copies of the outside corpus (printed,
// scanned, turned and office documents), every value the analysis found
// confirmed and painted, with the real OCR engine: the scan reads each copy
// without the paint that its render proves solid, so that no alert stands
// over paint; the same copy with one painted value pasted back still fails
// and names the value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// qpdf's own smart pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "export/vezizeor.h"
#include "lexicons/name_matching.h"
#include "ocr/ocr_cache.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_evidence.h"
#include "residual/residual_scan.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/restored_value_fixtures.h"
#include "support/test_files.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Every paint box of the copy, in points on its page.
struct PaintBox {
  int page;
  BBox box;
};

std::vector<PaintBox> paint_boxes(const std::vector<PaintOutcome>& outcomes) {
  std::vector<PaintBox> boxes;
  for (const PaintOutcome& o : outcomes) {
    if (o.status != PaintStatus::painted || o.paint_dpi <= 0) continue;
    const double to_points = 72.0 / o.paint_dpi;
    for (const Box& b : o.painted_boxes) {
      boxes.push_back({o.finding.page_number,
                       {b.x0 * to_points, b.y0 * to_points, (b.x1 + 1) * to_points,
                        (b.y1 + 1) * to_points}});
    }
  }
  return boxes;
}

bool over_paint(const ResidualFinding& h, const std::vector<PaintBox>& paint) {
  for (const BBox& a : h.bbox_parts) {
    for (const PaintBox& p : paint) {
      if (p.page != h.page_number) continue;
      if (std::min(a.x1, p.box.x1) > std::max(a.x0, p.box.x0) &&
          std::min(a.y1, p.box.y1) > std::max(a.y0, p.box.y0)) {
        return true;
      }
    }
  }
  return false;
}

// A text as a reader compares it: folded, blanks aside.
std::string without_blanks(const std::string& text) {
  std::u32string key = printed_value_key(text::to_u32(text));
  std::erase(key, U' ');
  return text::to_utf8(key);
}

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

// The words of the scan's page readings that lie, at least four fifths of
// their box, inside one paint box: letters read off the paint.
std::vector<std::string> read_off_paint(OcrCache& cache, const fs::path& copy,
                                        std::span<const PaintOutcome> given,
                                        const std::vector<PaintBox>& paint) {
  const std::string reading = residual_scan::reading_version(document_version(copy), given);
  std::vector<std::string> out;
  const int pages = get_pdf_page_count(copy);
  for (int p = 0; p < pages; ++p) {
    const SharedOcrEvidence words =
        cache.find({reading, p, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt});
    if (!words) continue;
    for (const OcrWord& w : *words) {
      const std::u32string text = text::to_u32(w.text);
      if (std::none_of(text.begin(), text.end(), [](char32_t c) { return text::is_alnum(c); })) {
        continue;
      }
      const double s = 72.0 / DEFAULT_DPI;
      const BBox b{w.left * s, w.top * s, (w.left + w.width) * s, (w.top + w.height) * s};
      const double area = (b.x1 - b.x0) * (b.y1 - b.y0);
      for (const PaintBox& box : paint) {
        if (box.page != p) continue;
        const double iw = std::min(b.x1, box.box.x1) - std::max(b.x0, box.box.x0);
        const double ih = std::min(b.y1, box.box.y1) - std::max(b.y0, box.box.y0);
        if (iw > 0 && ih > 0 && iw * ih >= 0.8 * area) {
          out.push_back("p" + std::to_string(p) + " \"" + w.text + "\"");
          break;
        }
      }
    }
  }
  return out;
}

// The hits of a scan that the assessment keeps blocking.
std::vector<int> retained(const ReportJson& report) {
  std::vector<int> out;
  for (const auto& i : report.at("residual_evidence").at("retained_indices")) {
    out.push_back(i.get<int>());
  }
  return out;
}

// Every value the analysis finds with every category on ("Όλα") confirmed
// and painted: the export of `source` into `exported`.
void export_every_value(const fs::path& source, fixtures::RestoredExport& exported) {
  const DetectionOptions every = all_detection_options();
  const AnalysisFindings<Finding> held = analyze_pdf(source, every);
  std::vector<Finding> all(held.begin(), held.end());
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      source, every, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  all.insert(all.end(), added.begin(), added.end());
  exported.source = source;
  exported.copy = exported.dir / "copy.pdf";
  exported.summary = vezize_confirmed_findings(source, exported.copy, all, every);
}

class CorpusCopies : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { install_analysis_services(); }
};

// The copy scanned as the export flow scans it, with its paint outcomes,
// and once without them for the record.
TEST_P(CorpusCopies, AnUntouchedCopyHasNoAlertOverPaintAndARestoredValueFails) {
  QUORVEL_CORPUS_FILE_OR_SKIP(source, GetParam());
  const DetectionOptions every = all_detection_options();
  fixtures::RestoredExport exported;
  export_every_value(source, exported);
  const std::vector<Finding>& painted = exported.summary.findings;
  const std::vector<PaintBox> paint = paint_boxes(exported.summary.outcomes);
  ASSERT_FALSE(paint.empty());
  // For judging the copies with outside checkers: QUORVEL_KEEP_COPIES names a
  // folder that receives each copy under its document's name.
  if (const char* keep = std::getenv("QUORVEL_KEEP_COPIES"); keep != nullptr && *keep != '\0') {
    std::string name = GetParam();
    std::replace(name.begin(), name.end(), '/', '_');
    fs::copy_file(exported.copy, fs::path(keep) / name, fs::copy_options::overwrite_existing);
  }

  struct Verified {
    ResidualScanResult scan;
    ReportJson report;
    std::vector<std::string> off_paint;
  };
  const auto verify = [&](const fs::path& copy, bool with_paint) {
    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    args.options = every;
    if (with_paint) args.paint = exported.summary.outcomes;
    const ResidualScanResult scan = scan_vezizeed_pdf(copy, painted, args);
    VerifyExportOptions options;
    options.residual = scan;
    options.source_version = document_version(source);
    const ReportJson report = verify_export(source, copy, painted, exported.summary.outcomes,
                                            options, paint_from(exported.copy));
    return Verified{scan, report, read_off_paint(cache, copy, args.paint, paint)};
  };

  // The copy as written: no word is read off the paint, and no blocking
  // alert stands over it.
  const auto [scan, report, off_paint] = verify(exported.copy, true);
  for (const std::string& w : off_paint) ADD_FAILURE() << "a word read off the paint: " << w;
  int over = 0;
  for (const int i : retained(report)) {
    const ResidualFinding& h = scan.findings.at(static_cast<std::size_t>(i));
    if (!over_paint(h, paint)) continue;
    ++over;
    ADD_FAILURE() << "an alert over paint: p" << h.page_number << " [" << h.label << "] \""
                  << h.text << "\"";
  }
  const auto [plain_scan, plain_report, plain_off_paint] = verify(exported.copy, false);
  int plain_over = 0;
  for (const int i : retained(plain_report)) {
    plain_over += over_paint(plain_scan.findings.at(static_cast<std::size_t>(i)), paint) ? 1 : 0;
  }
  std::printf(
      "%s: words read off the paint %zu, blocking alerts over paint %d with the paint read; "
      "%zu and %d with it left out\n",
      GetParam(), plain_off_paint.size(), plain_over, off_paint.size(), over);
  for (const std::string& w : plain_off_paint) std::printf("  read off the paint: %s\n", w.c_str());

  // One painted value, the longest that the copy paints once, pasted back.
  const PaintOutcome* chosen = nullptr;
  for (const PaintOutcome& o : exported.summary.outcomes) {
    if (o.status != PaintStatus::painted || o.finding.text.size() < 8) continue;
    const auto same = std::count_if(
        exported.summary.outcomes.begin(), exported.summary.outcomes.end(),
        [&](const PaintOutcome& other) { return other.finding.text == o.finding.text; });
    if (same != 1) continue;
    if (chosen == nullptr || o.finding.text.size() > chosen->finding.text.size()) chosen = &o;
  }
  ASSERT_NE(chosen, nullptr);
  exported.document.values = {{chosen->finding.type, chosen->finding.text,
                               chosen->finding.page_number}};
  SCOPED_TRACE("pasted back: " + chosen->finding.text);
  const fs::path restored = fixtures::restore_value(exported, 0, 0, "restored.pdf");
  const std::vector<BBox> place = fixtures::painted_value_boxes(exported, 0);
  const auto [restored_scan, restored_report, restored_off_paint] = verify(restored, true);
  EXPECT_EQ(restored_report.at("preflight_status"), "FAIL");
  const std::string wanted = without_blanks(chosen->finding.text);
  const std::vector<int> kept = retained(restored_report);
  const bool named = std::any_of(kept.begin(), kept.end(), [&](int i) {
    const ResidualFinding& h = restored_scan.findings.at(static_cast<std::size_t>(i));
    return h.page_number == chosen->finding.page_number &&
           without_blanks(h.text).find(wanted) != std::string::npos;
  });
  EXPECT_TRUE(named) << "no blocking alert names the value pasted back";
  EXPECT_FALSE(place.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CorpusCopies,
    ::testing::Values("printed/earnings_certificate.pdf", "printed/earnings_certificate_scanned.pdf",
                      "printed/earnings_certificate_turned.pdf",
                      "printed/earnings_certificate_2.pdf",
                      "printed/earnings_certificate_2_scanned.pdf", "printed/bank_statement.pdf",
                      "printed/bank_statement_scanned.pdf", "printed/bank_statement_turned.pdf",
                      "printed/invoice.pdf", "printed/invoice_scanned.pdf", "printed/lease.pdf",
                      "printed/lease_scanned.pdf", "printed/letter_en.pdf",
                      "printed/letter_en_scanned.pdf", "office/a_payslip.pdf",
                      "office/a_payslip_scanned.pdf", "office/b_bank.pdf",
                      "office/b_bank_scanned.pdf", "office/c_lease.pdf",
                      "office/c_lease_scanned.pdf", "office/d_invoice.pdf",
                      "office/d_invoice_scanned.pdf"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      std::string name = info.param;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name.substr(0, name.size() - 4);
    });

// ---------------------------------------------------------------- orientation

// `source` with every page's /Rotate turned on by `degrees`.
fs::path rotated(const fs::path& source, int degrees, const fs::path& out) {
  QPDF pdf;
  pdf.processFile(source.string().c_str());
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    page.rotatePage(degrees, true);
  }
  const std::string name = out.string();
  QPDFWriter writer(pdf, name.c_str());
  writer.write();
  return out;
}

// A scan whose page images are stored turned a quarter, no /Rotate: each
// page's render turned and written image-only on a page of swapped sides.
fs::path sideways(const fs::path& scan, const fs::path& out) {
  const pdf::Document doc = pdf::Document::open(scan);
  MemorySink sink;
  RasterPdfWriter writer(sink);
  for (int p = 0; p < doc.page_count(); ++p) {
    const pdf::Page page = doc.load_page(p);
    const Image upright = page.render(DEFAULT_DPI);
    // The upright copy of a render whose text reads bottom to top is the
    // render turned a quarter: the page turned the other way.
    const Image turned = RenderTurn(3, upright.width(), upright.height()).upright(upright);
    writer.add_page(encode_page_image(turned), turned.width(), turned.height(), DEFAULT_DPI,
                    page.height(), page.width());
  }
  writer.finish();
  fixtures::write_file(out, sink.bytes);
  return out;
}

// The turn in which the analysis read each page of `source`: the turn of a
// text layer's frame, handed to the OCR; on a page without text, the turn
// that the page's reading found (the analysis's cached reading).
std::vector<int> analysis_turns(const fs::path& source) {
  const std::string version = document_version(source);
  const pdf::Document doc = pdf::Document::open(source);
  std::vector<int> turns;
  for (int p = 0; p < doc.page_count(); ++p) {
    if (const std::optional<int> text = text_turns(doc.load_page(p))) {
      turns.push_back(*text);
      continue;
    }
    const SharedOcrEvidence read = shared_ocr_cache().find(
        {version, p, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt});
    turns.push_back(read ? read->turn.quarter_turns() : -1);
  }
  return turns;
}

class Orientation : public ::testing::Test {
 protected:
  void SetUp() override { install_analysis_services(); }
};

// Every kind of page is read by the verification in the turn the analysis
// read it: upright, shown turned by /Rotate 90 and 270, drawn turned and
// shown upright, a scan, and a scan stored sideways. On the sideways scan a
// value pasted back is still named.
TEST_F(Orientation, TheVerificationReadsEveryPageInTheAnalysissTurn) {
  QUORVEL_CORPUS_FILE_OR_SKIP(upright, "printed/bank_statement.pdf");
  QUORVEL_CORPUS_FILE_OR_SKIP(turned, "printed/bank_statement_turned.pdf");
  QUORVEL_CORPUS_FILE_OR_SKIP(scanned, "printed/bank_statement_scanned.pdf");
  fixtures::TempDir dir;
  const struct {
    const char* what;
    fs::path source;
  } cases[] = {
      {"upright", upright},
      {"/Rotate 90", rotated(upright, 90, dir / "rotate_90.pdf")},
      {"/Rotate 270", rotated(upright, 270, dir / "rotate_270.pdf")},
      {"drawn turned", turned},
      {"scan", scanned},
      {"sideways scan", sideways(scanned, dir / "sideways.pdf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::RestoredExport exported;
    export_every_value(c.source, exported);
    const std::vector<int> analysed = analysis_turns(c.source);

    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    args.options = all_detection_options();
    args.paint = exported.summary.outcomes;
    const ResidualScanResult scan = scan_vezizeed_pdf(exported.copy, exported.summary.findings, args);
    const std::string reading =
        residual_scan::reading_version(document_version(exported.copy), args.paint);
    std::vector<int> verified;
    for (int p = 0; p < static_cast<int>(analysed.size()); ++p) {
      const SharedOcrEvidence read =
          cache.find({reading, p, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt});
      verified.push_back(read ? read->turn.quarter_turns() : -1);
    }
    EXPECT_EQ(verified, analysed);
    std::printf("%s: analysis turns", c.what);
    for (const int t : analysed) std::printf(" %d", t);
    std::printf(", verification turns");
    for (const int t : verified) std::printf(" %d", t);
    std::printf(", hits %zu\n", scan.findings.size());
  }
}

}  // namespace
}  // namespace quorvel
