// The verification of written copies with the real OCR engine. Copies of
// the outside corpus (printed, scanned, turned and office documents), every
// value the analysis found confirmed and painted: the scan reads each copy
// without the paint that its render proves solid, so that no word is read
// off the paint and no alert stands over it, and the same copy with one
// painted value pasted back still fails and names the value. A known value
// compared folded is never found inside the label of the next row. Every
// kind of page is read in the turn the analysis read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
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
#include "lexicons/lexicons.h"
#include "location/occurrences.h"
#include "ocr/ocr_cache.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "support/corpus_files.h"
#include "support/printed_text.h"
#include "support/restored_value_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::overlaps_any;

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

// Some part of the hit lies, at least half of its area, inside one paint
// box: a reading of the paint, not a word beside it whose box touches it.
bool over_paint(const ResidualFinding& h, const std::vector<PaintBox>& paint) {
  for (const BBox& a : h.bbox_parts) {
    const double area = (a.x1 - a.x0) * (a.y1 - a.y0);
    for (const PaintBox& p : paint) {
      if (p.page != h.page_number) continue;
      const double w = std::min(a.x1, p.box.x1) - std::max(a.x0, p.box.x0);
      const double ht = std::min(a.y1, p.box.y1) - std::max(a.y0, p.box.y0);
      if (w > 0 && ht > 0 && w * ht >= 0.5 * area) return true;
    }
  }
  return false;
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

// The packaged lexicons and the analysis's services, for every test here.
class WithLexicons {
 protected:
  static void set_up() {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  static void tear_down() { set_resource_dir_for_tests({}); }
};

class CorpusCopies : public ::testing::TestWithParam<const char*>, WithLexicons {
 protected:
  void SetUp() override { set_up(); }
  void TearDown() override { tear_down(); }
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
  // folder that receives each copy under its document's name, and the copy
  // with a value pasted back beside it.
  const char* keep = std::getenv("QUORVEL_KEEP_COPIES");
  std::string kept_name = GetParam();
  std::replace(kept_name.begin(), kept_name.end(), '/', '_');
  if (keep != nullptr && *keep != '\0') {
    fs::create_directories(keep);
    fs::copy_file(exported.copy, fs::path(keep) / kept_name, fs::copy_options::overwrite_existing);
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
  // alert stands over it. On the scans of the statement drawn by reportlab
  // and of the invoice printed by weasyprint, the coding's ringing spreads
  // some paint boxes by 29 to 36 grey levels inside their frame, over
  // PAINT_FLAT_SPREAD: those boxes are not proved paint and are read as they
  // stand, and a word is read off them (no alert). On the scan of the Calc
  // card ledger, paint taken over the row rules joins a column's painted
  // cells into one block, off whose edge a word ("HEI") is read (no alert).
  static const std::set<std::string> ringing = {"producers/a_calc_bank_scanned.pdf",
                                                "producers/c_rl_bank_scanned.pdf",
                                                "producers/e_wp_invoice_scanned.pdf"};
  const auto [scan, report, off_paint] = verify(exported.copy, true);
  if (ringing.contains(GetParam())) {
    EXPECT_FALSE(off_paint.empty()) << "mended: no word read off the paint, drop it from the list";
    std::printf("  known open: words read off paint that its coding spreads\n");
  } else {
    for (const std::string& w : off_paint) ADD_FAILURE() << "a word read off the paint: " << w;
  }
  int over = 0;
  for (const int i : retained(report)) {
    const ResidualFinding& h = scan.findings.at(static_cast<std::size_t>(i));
    if (!over_paint(h, paint)) continue;
    ++over;
    ADD_FAILURE() << "an alert over paint: p" << h.page_number << " [" << h.label << "] \""
                  << h.text << "\"";
  }
  // Every number listed ("1", "2." of a table's rows, a page's number): a
  // short figure read elsewhere on the copy, or off a paint bar's edge, is
  // no value left readable.
  for (const int i : retained(report)) {
    const ResidualFinding& h = scan.findings.at(static_cast<std::size_t>(i));
    if (h.label == KNOWN_FINDING_LABEL && text::to_u32(h.text).size() < 3) {
      ADD_FAILURE() << "an alert of a short known figure: p" << h.page_number << " \"" << h.text
                    << "\"";
    }
  }
  const auto [plain_scan, plain_report, plain_off_paint] = verify(exported.copy, false);
  int plain_over = 0;
  for (const int i : retained(plain_report)) {
    plain_over += over_paint(plain_scan.findings.at(static_cast<std::size_t>(i)), paint) ? 1 : 0;
  }
  std::printf(
      "%s: words read off the paint %zu, blocking alerts over paint %d with the paint read; "
      "%zu and %d with it left out (%s, %zu blocking alerts in all)\n",
      GetParam(), plain_off_paint.size(), plain_over, off_paint.size(), over,
      report.at("preflight_status").get<std::string>().c_str(), retained(report).size());
  for (const std::string& w : plain_off_paint) std::printf("  read off the paint: %s\n", w.c_str());

  // One painted value that the copy paints once, pasted back: the longest
  // identifier, number or address of mail (whose own paint covers all of its
  // glyphs), else the longest value.
  const auto identifier = [](FindingType t) {
    return t == FindingType::AFM || t == FindingType::AMKA || t == FindingType::IBAN ||
           t == FindingType::PHONE || t == FindingType::EMAIL || t == FindingType::CARD_NUMBER;
  };
  const PaintOutcome* chosen = nullptr;
  for (const PaintOutcome& o : exported.summary.outcomes) {
    if (o.status != PaintStatus::painted || o.finding.text.size() < 8) continue;
    const auto same = std::count_if(
        exported.summary.outcomes.begin(), exported.summary.outcomes.end(),
        [&](const PaintOutcome& other) { return other.finding.text == o.finding.text; });
    if (same != 1) continue;
    const auto rank = [&](const PaintOutcome& x) {
      return std::pair{identifier(x.finding.type), x.finding.text.size()};
    };
    if (chosen == nullptr || rank(o) > rank(*chosen)) chosen = &o;
  }
  ASSERT_NE(chosen, nullptr);
  exported.document.values = {{chosen->finding.type, chosen->finding.text,
                               chosen->finding.page_number}};
  SCOPED_TRACE("pasted back: " + chosen->finding.text);
  const fs::path restored = fixtures::restore_value(exported, 0, 0, "restored.pdf");
  const std::vector<BBox> place = fixtures::painted_value_boxes(exported, 0);
  if (keep != nullptr && *keep != '\0') {
    fs::copy_file(restored, fs::path(keep) / ("restored_" + kept_name),
                  fs::copy_options::overwrite_existing);
  }
  const auto [restored_scan, restored_report, restored_off_paint] = verify(restored, true);
  // No person review is recorded here, so the verdict fails on that as well;
  // the residual part is judged by the scan's status and its blocking alerts.
  EXPECT_EQ(restored_report.at("residual_scan_status"), "detected");
  EXPECT_EQ(restored_report.at("preflight_status"), "FAIL");
  // The value is named: every paint box of it is under a blocking hit, and
  // those hits read it whole or, in pieces (an IBAN whose groups are known
  // values of their own is named group by group, "GR82" perhaps as
  // "GR8B2"), at least as many letters and digits as it has.
  const std::u32string wanted = fixtures::printed_letters(chosen->finding.text);
  const std::vector<int> kept = retained(restored_report);
  std::vector<const ResidualFinding*> on_place;
  for (const int i : kept) {
    const ResidualFinding& h = restored_scan.findings.at(static_cast<std::size_t>(i));
    if (h.page_number != chosen->finding.page_number) continue;
    if (std::any_of(place.begin(), place.end(), [&](const BBox& b) {
          return overlaps_any(h.bbox_parts, {b});
        })) {
      on_place.push_back(&h);
    }
  }
  const bool every_box = std::all_of(place.begin(), place.end(), [&](const BBox& b) {
    return std::any_of(on_place.begin(), on_place.end(),
                       [&](const ResidualFinding* h) { return overlaps_any(h->bbox_parts, {b}); });
  });
  std::size_t read = 0;
  for (const ResidualFinding* h : on_place) read += fixtures::printed_letters(h->text).size();
  const bool whole = std::any_of(on_place.begin(), on_place.end(), [&](const ResidualFinding* h) {
    return fixtures::printed_letters(h->text).find(wanted) != std::u32string::npos;
  });
  const bool named = every_box && (whole || read >= wanted.size());
  EXPECT_TRUE(named) << "no blocking alert names the value pasted back";
  if (!named) {
    for (std::size_t i = 0; i < restored_scan.findings.size(); ++i) {
      const ResidualFinding& h = restored_scan.findings[i];
      const bool blocking = std::find(kept.begin(), kept.end(), static_cast<int>(i)) != kept.end();
      std::printf("  hit p%d [%s] \"%s\"%s", h.page_number, h.label.c_str(), h.text.c_str(),
                  blocking ? " (blocking)" : "");
      for (const BBox& b : h.bbox_parts) std::printf(" (%.0f %.0f %.0f %.0f)", b.x0, b.y0, b.x1, b.y1);
      std::printf("\n");
    }
  }
  EXPECT_FALSE(place.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CorpusCopies,
    ::testing::Values(
        "printed/earnings_certificate.pdf", "printed/earnings_certificate_scanned.pdf",
        "printed/earnings_certificate_turned.pdf", "printed/earnings_certificate_2.pdf",
        "printed/earnings_certificate_2_scanned.pdf", "printed/bank_statement.pdf",
        "printed/bank_statement_scanned.pdf", "printed/bank_statement_turned.pdf",
        "printed/invoice.pdf", "printed/invoice_scanned.pdf", "printed/lease.pdf",
        "printed/lease_scanned.pdf", "printed/letter_en.pdf", "printed/letter_en_scanned.pdf",
        "office/a_payslip.pdf", "office/a_payslip_scanned.pdf", "office/b_bank.pdf",
        "office/b_bank_scanned.pdf", "office/c_lease.pdf", "office/c_lease_scanned.pdf",
        "office/d_invoice.pdf", "office/d_invoice_scanned.pdf", "producers/a_calc_bank.pdf",
        "producers/a_calc_bank_scanned.pdf", "producers/b_calc_payroll.pdf",
        "producers/b_calc_payroll_scanned.pdf", "producers/c_rl_bank.pdf",
        "producers/c_rl_bank_scanned.pdf", "producers/e_wp_invoice.pdf",
        "producers/e_wp_invoice_scanned.pdf", "producers/g_outlined_bank.pdf"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      std::string name = info.param;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name.substr(0, name.size() - 4);
    });

// ---------------------------------------------------------------- a value inside a longer word

class KnownValueInALongerWord : public ::testing::Test, WithLexicons {
 protected:
  void SetUp() override { set_up(); }
  void TearDown() override { tear_down(); }
};

// A certificate whose tax office "Α' ΠΑΤΡΩΝ" stands in the row above
// "Πατρώνυμο", beside "Όνομα" (tests/data/certificates: written in
// LibreOffice Writer from the .fodt beside it, and scanned as
// tests/data/statements/make_statements.py scans), and the corpus
// certificate with the same rows: with every category on ("Όλα"), the tax
// office painted and known, the row above, read as "… Όνομα" once its value
// is painted, folds into "…α" + "πατρων…υμο" across the line break. No hit
// stands on the label.
TEST_F(KnownValueInALongerWord, ATaxOfficeIsNeverFoundInsideTheLabelBelowIt) {
  QUORVEL_CORPUS_FILE_OR_SKIP(corpus, "printed/earnings_certificate.pdf");
  const fs::path data = fs::path(QUORVEL_SOURCE_DIR) / "tests/data/certificates";
  const fs::path own = data / "tax_office_above_patronymic.pdf";
  const struct {
    fs::path source;
    fs::path text_layer;  // where the label's place is read
  } cases[] = {
      {own, own},
      {data / "tax_office_above_patronymic_scanned.pdf", own},
      {corpus, corpus},
  };
  for (const auto& [source, text_layer] : cases) {
    SCOPED_TRACE(source.filename().string());
    fixtures::RestoredExport exported;
    export_every_value(source, exported);
    std::vector<Finding> known = exported.summary.findings;
    // The corpus certificate's own tax office is another; the value is known
    // for the document all the same, as a value of its other pages would be.
    if (source == corpus) known.emplace_back(FindingType::TAX_OFFICE, "Α' ΠΑΤΡΩΝ", 0, "regex");
    const bool painted_there =
        std::any_of(exported.summary.outcomes.begin(), exported.summary.outcomes.end(),
                    [](const PaintOutcome& o) {
                      return o.status == PaintStatus::painted &&
                             fixtures::printed_letters(o.finding.text) ==
                                 fixtures::printed_letters("Α' ΠΑΤΡΩΝ");
                    });
    if (source != corpus) EXPECT_TRUE(painted_there) << "the export does not paint the tax office";

    OcrCache cache;
    ResidualScanArgs args;
    args.cache = &cache;
    args.options = all_detection_options();
    args.paint = exported.summary.outcomes;
    const ResidualScanResult scan = scan_vezizeed_pdf(exported.copy, known, args);
    // The label's place on the text page, which the copy shows as it is.
    const pdf::Document doc = pdf::Document::open(text_layer);
    const std::vector<Finding> label = native_whitespace_occurrences(
        doc.load_page(0), Finding(FindingType::NAME, "Πατρώνυμο", 0, "residual"));
    ASSERT_EQ(label.size(), 1u);
    std::vector<BBox> label_parts = label[0].bbox_parts;
    if (label_parts.empty() && label[0].bbox) label_parts.push_back(*label[0].bbox);
    ASSERT_FALSE(label_parts.empty());
    for (const ResidualFinding& h : scan.findings) {
      bool on_label = false;
      for (const BBox& a : h.bbox_parts) {
        for (const BBox& b : label_parts) {
          on_label = on_label || (std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
                                  std::min(a.y1, b.y1) > std::max(a.y0, b.y0));
        }
      }
      EXPECT_FALSE(on_label) << "[" << h.label << "] \"" << h.text << "\"";
    }
  }
}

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

class Orientation : public ::testing::Test, WithLexicons {
 protected:
  void SetUp() override { set_up(); }
  void TearDown() override { tear_down(); }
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

// ---------------------------------------------------------------- alerts the blanking must keep

class AlertsBesideBlankedPaint : public ::testing::Test, WithLexicons {
 protected:
  void SetUp() override { set_up(); }
  void TearDown() override { tear_down(); }
};

// The two alerts that reading the page with its proved paint as paper once
// lost, each on documents printed from HTML by weasyprint and scanned
// (tests/data/restored, made by make_restored.sh) and on the corpus: an
// amount of a scanned certificate, whose comma the reading of the blanked
// page drops, and a company name on an invoice scanned and stored sideways.
// With them, the two streets of a ruled notice printed from HTML (one in a
// sentence, one in a table cell after its label cell, above a row holding
// an IP address): where no known text names them, the address rules alone
// must alert them. The value is put back into the copy by pixels; the copy
// is verified as it stands (no paint outcomes given, nothing blanked) and as
// the export flow verifies it (the proved paint read as paper): both fail,
// and a blocking alert on the value's place reads its letters and digits.
TEST_F(AlertsBesideBlankedPaint, AValuePutBackIsAlertedOnTheCopyAsItStandsAndOnTheBlankedPage) {
  QUORVEL_CORPUS_FILE_OR_SKIP(corpus_certificate, "printed/earnings_certificate_scanned.pdf");
  QUORVEL_CORPUS_FILE_OR_SKIP(corpus_invoice, "printed/invoice_scanned.pdf");
  const fs::path data = fs::path(QUORVEL_SOURCE_DIR) / "tests/data/restored";
  fixtures::TempDir dir;
  const struct {
    const char* what;
    fs::path source;
    std::vector<std::string> values;  // put back one at a time
  } cases[] = {
      {"scanned certificate",
       data / "restored_certificate_scanned.pdf",
       {"18.462,35 €", "14.334,45 €", "1.538,53 €", "15.528,90 €"}},
      {"sideways invoice",
       data / "restored_invoice_sideways_scanned.pdf",
       {"ΠΕΛΑΓΟΣ ΝΑΥΤΙΛΙΑΚΗ Ο.Ε.", "ΖΕΦΥΡΟΣ ΤΕΧΝΙΚΗ Ε.Π.Ε."}},
      {"corpus scanned certificate",
       corpus_certificate,
       {"40.314,75 €", "97.416,02 €", "69.118,79 €"}},
      {"corpus invoice stored sideways",
       sideways(corpus_invoice, dir / "invoice_sideways.pdf"),
       {"ΟΜΕΓΑ ΕΜΠΟΡΙΚΗ Ο.Ε.", "ΔΕΛΤΑ ΣΥΜΒΟΥΛΕΥΤΙΚΗ Ε.Π.Ε."}},
      {"ruled notice",
       fs::path(QUORVEL_SOURCE_DIR) / "tests/data/printed/ruled_notice.pdf",
       {"Κορίνθου 153", "Αγίου Νικολάου 42"}},
  };
  int alerted = 0;
  int count = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fixtures::RestoredExport exported;
    export_every_value(c.source, exported);
    const std::vector<Finding>& painted = exported.summary.findings;
    for (const std::string& value : c.values) {
      SCOPED_TRACE(value);
      const std::u32string wanted = fixtures::printed_letters(value);
      // The painted finding that reads the value (its text, or a text
      // holding it, as the analysis found it).
      const PaintOutcome* chosen = nullptr;
      for (const PaintOutcome& o : exported.summary.outcomes) {
        if (o.status != PaintStatus::painted) continue;
        if (fixtures::printed_letters(o.finding.text).find(wanted) == std::u32string::npos)
          continue;
        if (chosen == nullptr || o.finding.text.size() < chosen->finding.text.size()) chosen = &o;
      }
      EXPECT_NE(chosen, nullptr) << "the export does not paint the value";
      if (chosen == nullptr) continue;
      exported.document.values = {
          {chosen->finding.type, chosen->finding.text, chosen->finding.page_number}};
      const fs::path restored =
          fixtures::restore_value(exported, 0, 0, "restored_" + std::to_string(++count) + ".pdf");
      const std::vector<BBox> place = fixtures::painted_value_boxes(exported, 0);
      ASSERT_FALSE(place.empty());
      // The value as the analysis found it, and as if it had missed it (a
      // value left readable that no known text names, which the detectors
      // alone can alert).
      std::vector<Finding> missed;
      for (const Finding& f : painted) {
        if (f.text != chosen->finding.text) missed.push_back(f);
      }
      using Reading = std::pair<bool, const std::vector<Finding>*>;
      for (const auto& [blanked, known] : {Reading{false, &painted}, Reading{true, &painted},
                                           Reading{false, &missed}, Reading{true, &missed}}) {
        SCOPED_TRACE(blanked ? "the proved paint read as paper" : "the copy as it stands");
        SCOPED_TRACE(known == &missed ? "the value not known" : "the value known");
        OcrCache cache;
        ResidualScanArgs args;
        args.cache = &cache;
        args.options = all_detection_options();
        if (blanked) args.paint = exported.summary.outcomes;
        const ResidualScanResult scan = scan_vezizeed_pdf(restored, *known, args);
        VerifyExportOptions options;
        options.residual = scan;
        options.source_version = document_version(c.source);
        const ReportJson report =
            verify_export(c.source, restored, *known, exported.summary.outcomes, options,
                          paint_from(exported.copy));
        EXPECT_EQ(report.at("preflight_status"), "FAIL");
        bool named = false;
        for (const int i : retained(report)) {
          const ResidualFinding& h = scan.findings.at(static_cast<std::size_t>(i));
          named = named || (h.page_number == chosen->finding.page_number &&
                            overlaps_any(h.bbox_parts, place) &&
                            fixtures::printed_letters(h.text).find(wanted) != std::u32string::npos);
        }
        EXPECT_TRUE(named) << "no blocking alert on the value's place reads it";
        if (!named) {
          for (const ResidualFinding& h : scan.findings) {
            std::printf("  hit p%d [%s] \"%s\"\n", h.page_number, h.label.c_str(), h.text.c_str());
          }
        }
        alerted += named ? 1 : 0;
      }
    }
  }
  std::printf("values put back and alerted: %d of %d readings\n", alerted, 4 * count);
}

}  // namespace
}  // namespace quorvel
