// Phase 1 of the analysis over documents whose scanned pages are read by the
// OCR engine: pages on several workers, and one OCR of each page shared by
// both phases and the export.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "base/image.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/source_version.h"
#include "support/image_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

enum class Kind { NATIVE, SCANNED, SANDWICH };

// One A4 page: text lines (DejaVu, 12 pt, one under the other from the
// top), printed as text (NATIVE), kept only as a 200 DPI JPEG picture of the
// printed page (SCANNED), or as that picture under the same text drawn
// invisibly, the way OCR tools write their output (SANDWICH). A stamp image
// may be drawn on the page (on a picture page it is part of the picture).
struct TestPage {
  Kind kind = Kind::NATIVE;
  std::vector<std::string> lines;
  bool stamp = false;
};

constexpr double kWidth = 595;
constexpr double kHeight = 842;

std::string printed_lines(fixtures::FixtureDoc& doc, const std::vector<std::string>& lines,
                          bool invisible) {
  std::string content;
  double y = 780;
  for (const std::string& line : lines) {
    std::string text = doc.text(72, y, 12, line);
    if (invisible) text.insert(3, "3 Tr ");  // after "BT "
    content += text;
    y -= 22;
  }
  return content;
}

void add_printed_page(fixtures::FixtureDoc& doc, const TestPage& page) {
  fixtures::PageSpec layout;
  layout.media_box = {0, 0, kWidth, kHeight};
  layout.content = printed_lines(doc, page.lines, false);
  if (page.stamp) {
    const int image = fixtures::add_flat_image(doc, 40, 30, 90);
    const fixtures::PlacedImage placed = fixtures::place_image(doc, image, {400, 60, 500, 140}, 0);
    layout.content += placed.content;
    layout.extra_resources = "/XObject << " + placed.xobjects + " >>";
  }
  doc.add_page(layout);
}

fs::path test_document(const fs::path& path, const std::vector<TestPage>& pages) {
  fixtures::FixtureDoc doc;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    const TestPage& page = pages[i];
    if (page.kind == Kind::NATIVE) {
      add_printed_page(doc, page);
      continue;
    }
    // The picture: the page printed alone, rendered and stored as a scanner
    // would.
    fixtures::FixtureDoc alone;
    add_printed_page(alone, page);
    const fs::path printed = path.parent_path() / ("printed-" + std::to_string(i) + ".pdf");
    alone.save(printed);
    const Image grey =
        render_page_to_image(pdf::Document::open(printed).load_page(0), DEFAULT_DPI).to_grey();
    const int image = doc.raw().add_stream(
        "/Type /XObject /Subtype /Image /Width " + std::to_string(grey.width()) + " /Height " +
            std::to_string(grey.height()) +
            " /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /DCTDecode",
        encode_jpeg(grey, 80));
    fixtures::PageSpec layout;
    layout.media_box = {0, 0, kWidth, kHeight};
    layout.content = "q 595 0 0 842 0 0 cm /Im0 Do Q\n";
    if (page.kind == Kind::SANDWICH) layout.content += printed_lines(doc, page.lines, true);
    layout.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
    doc.add_page(layout);
  }
  doc.save(path);
  return path;
}

const std::vector<std::string> kCertificate = {"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΕΤΟΥΣ 2024",
                                               "Ονοματεπώνυμο: Μαρία Παπαδοπούλου",
                                               "ΑΦΜ: 123456783",
                                               "ΑΜΚΑ: 01017012345",
                                               "Διεύθυνση: Οδός Πανεπιστημίου 42, Αθήνα",
                                               "Τηλέφωνο: 2101234567"};
const std::vector<std::string> kStatement = {"ΚΙΝΗΣΕΙΣ ΛΟΓΑΡΙΑΣΜΟΥ", "Δικαιούχος: Γιώργος Νικολάου",
                                             "ΑΦΜ: 098765430", "IBAN: GR1601101250000000012300695",
                                             "Email: g.nikolaou@example.com"};
const std::vector<std::string> kLease = {
    "ΙΔΙΩΤΙΚΟ ΣΥΜΦΩΝΗΤΙΚΟ ΜΙΣΘΩΣΗΣ", "Ο εκμισθωτής Νίκος Γεωργίου του Ιωάννη",
    "με ΑΦΜ 045678916 και η μισθώτρια Ελένη Δημητρίου", "συμφωνούν τα εξής."};

class AnalyzePdfOcr : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    previous_ = resolution_services();
  }
  void TearDown() override {
    install_resolution_services(std::move(previous_));
    set_resource_dir_for_tests({});
  }
  fixtures::TempDir dir_;
  ResolutionServices previous_;
};

struct Analysed {
  AnalysisFindings<Finding> findings;
  std::vector<std::pair<int, int>> progress;
};

Analysed analyze_with(const fs::path& pdf, const DetectionOptions& options, OcrCache& cache,
                      int workers) {
  AnalysisSettings settings;
  settings.cache = &cache;
  settings.workers = workers;
  Analysed run;
  run.findings = analyze_pdf(
      pdf, options, std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
      [&](int current, int total) { run.progress.emplace_back(current, total); }, settings);
  return run;
}

// ---------------------------------------------------------------- workers

TEST_F(AnalyzePdfOcr, OneWorkerAndEveryWorkerFindTheSameInTheSameOrder) {
  const fs::path pdf = test_document(dir_ / "mixed.pdf", {{Kind::SCANNED, kCertificate},
                                                          {Kind::NATIVE, kStatement, true},
                                                          {Kind::SCANNED, kLease},
                                                          {Kind::NATIVE, kCertificate},
                                                          {Kind::SCANNED, kStatement}});
  DetectionOptions options = fixtures::main_window_options();
  options.stamp = true;
  OcrCache serial_cache;
  const Analysed serial = analyze_with(pdf, options, serial_cache, 1);
  OcrCache parallel_cache;
  const Analysed parallel = analyze_with(pdf, options, parallel_cache, 0);
  ASSERT_GE(serial.findings.size(), 10u);
  EXPECT_EQ(std::vector<Finding>(parallel.findings), std::vector<Finding>(serial.findings));
  EXPECT_EQ(parallel.findings.structured_regions(), serial.findings.structured_regions());
  EXPECT_EQ(parallel.progress, serial.progress);
  EXPECT_EQ(serial.progress.size(), 5u);
  // Each scanned page was read once, by either run.
  EXPECT_EQ(serial_cache.engine_calls(), 3u);
  EXPECT_EQ(parallel_cache.engine_calls(), 3u);
}

// ---------------------------------------------------------------- one OCR per page

TEST_F(AnalyzePdfOcr, BothPhasesAndTheExportReadEachPageAtMostOnce) {
  const fs::path pdf = test_document(
      dir_ / "statement.pdf",
      {{Kind::NATIVE, kStatement, true}, {Kind::SCANNED, kCertificate}, {Kind::SANDWICH, kLease}});
  OcrCache& cache = shared_ocr_cache();
  cache.clear();
  const std::size_t before = cache.engine_calls();
  DetectionOptions options = fixtures::main_window_options();
  options.stamp = true;

  const AnalysisFindings<Finding> phase1 = analyze_pdf(pdf, options);
  const std::size_t after_phase1 = cache.engine_calls() - before;
  // The scanned page, and the sandwich page, whose full-page picture the
  // stamp search reads for contact stamps.
  EXPECT_EQ(after_phase1, 2u);

  const AnalysisFindings<Finding> phase2 = analyze_pdf_ocr_augment(
      pdf, options, std::nullopt, phase1, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  EXPECT_EQ(cache.engine_calls() - before, 3u);

  // A confirmed value of the scanned page without a box: the export finds
  // it again through its OCR route.
  Finding confirmed(FindingType::AFM, "123456783", 1, "regex");
  confirmed.source_version = document_version(pdf);
  const std::vector<PaintTarget> targets = resolve_targets(pdf, {confirmed}, options);
  ASSERT_EQ(targets.size(), 1u);
  EXPECT_EQ(targets[0].reason, PaintStatus::resolved);
  EXPECT_EQ(cache.engine_calls() - before, 3u);

  // Another analysis of the same bytes with other switches reads nothing.
  DetectionOptions other = fixtures::main_window_options();
  other.money_amount = false;
  other.names = false;
  analyze_pdf(pdf, other);
  analyze_pdf_ocr_augment(pdf, other, std::nullopt, phase1, DEFAULT_DPI, DEFAULT_OCR_LANG, {},
                          PageScanServices{});
  EXPECT_EQ(cache.engine_calls() - before, 3u);
}

// ---------------------------------------------------------------- cancellation

TEST_F(AnalyzePdfOcr, ACancelAtTheFirstProgressStartsFewPagesAndPublishesNothing) {
  std::vector<TestPage> pages;
  const std::vector<std::vector<std::string>> texts = {kCertificate, kStatement, kLease};
  for (int i = 0; i < 12; ++i) pages.push_back({Kind::SCANNED, texts[i % 3]});
  const fs::path pdf = test_document(dir_ / "scan.pdf", pages);
  const std::string version = document_version(pdf);
  constexpr int kWorkers = 3;
  OcrCache cache;
  AnalysisSettings settings;
  settings.cache = &cache;
  settings.workers = kWorkers;
  // The detector runs once per page right after its OCR: the pages that
  // reached it had left the engine.
  std::atomic<int> detected{0};
  settings.services.find_ocr_findings = [&](const auto& words, const DetectionOptions& options,
                                            const std::optional<NameTargets>& targets, int page) {
    ++detected;
    return detect_ocr_page(words, options, targets, page);
  };
  CancelEvent cancel;
  int finished = 0;
  int detected_at_cancel = 0;
  const analysis_control_detail::SlotBinding bound(&cancel);
  EXPECT_THROW(
      analyze_pdf(
          pdf, fixtures::main_window_options(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
          [&](int current, int) {
            finished = current;
            detected_at_cancel = detected.load();
            cancel.set();
          },
          settings),
      AnalysisCancelled);
  EXPECT_EQ(finished, 1);
  // Pages past the engine when the cancel came, and at most one page in
  // the hands of each worker; none started afterwards.
  EXPECT_LE(cache.engine_calls(), static_cast<std::size_t>(detected_at_cancel + kWorkers));
  EXPECT_LT(cache.engine_calls(), 12u);
  for (int p = 0; p < 12; ++p) {
    EXPECT_EQ(cache.find({version, p, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt}),
              nullptr)
        << p;
  }
}

// ---------------------------------------------------------------- publishing

TEST_F(AnalyzePdfOcr, AScannedPagesWordsArePublishedOnlyWhenTheFileStayedTheSame) {
  struct Case {
    const char* name;
    bool rewritten;
  };
  for (const Case& c : {Case{"unchanged: published", false}, Case{"changed: nothing", true}}) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = test_document(dir_ / "scan.pdf", {{Kind::SCANNED, kCertificate}});
    const std::string version = document_version(pdf);
    OcrCache cache;
    AnalysisSettings settings;
    settings.cache = &cache;
    settings.on_stage = [&](AnalysisStage s) {
      if (c.rewritten && s == AnalysisStage::COMPLETION) {
        fixtures::write_file(pdf, fixtures::read_file(pdf) + "\n% rewritten\n");
      }
    };
    bool changed = false;
    try {
      analyze_pdf(pdf, fixtures::main_window_options(), std::nullopt, DEFAULT_DPI, DEFAULT_OCR_LANG,
                  {}, settings);
    } catch (const SourceChangedError&) {
      changed = true;
    }
    EXPECT_EQ(changed, c.rewritten);
    EXPECT_EQ(cache.engine_calls(), 1u);
    const SharedOcrEvidence kept =
        cache.find({version, 0, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt});
    EXPECT_EQ(kept != nullptr, !c.rewritten);
  }
}

}  // namespace
}  // namespace quorvel
