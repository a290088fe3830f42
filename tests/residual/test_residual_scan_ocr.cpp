// The residual scan over image-only outputs with the real OCR engine: every
// page read upright whatever way its text runs on the output, through the
// process's OCR cache, with the same result on one worker as on several.
#include <gtest/gtest.h>

#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_runtime.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/engine_lock.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_scan.h"
#include "support/corpus_files.h"
#include "support/export_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The page of scanned_corpus_pdf that holds the employer's certificate.
constexpr int kCertificatePage = 1;

// `source` with its one page shown turned by /Rotate 90: content upright in
// page space comes out sideways on the render.
fs::path rotated_copy(const fs::path& source, const fs::path& path) {
  QPDF pdf;
  pdf.processFile(source.string().c_str());
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    page.rotatePage(90, false);
  }
  // The writer keeps the name's pointer and opens the file in write().
  const std::string name = path.string();
  QPDFWriter writer(pdf, name.c_str());
  writer.write();
  return path;
}

// The image-only copy that the export writes, nothing painted.
fs::path exported(const fs::path& source, const fs::path& output) {
  confirmed_export::vezize_confirmed_findings(source, output, {}, DetectionOptions{});
  return output;
}

BBox points(const Box& pixels) {
  const double s = 72.0 / DEFAULT_DPI;
  return {pixels.x0 * s, pixels.y0 * s, pixels.x1 * s, pixels.y1 * s};
}

// A hit that holds the value's text and has a part on the value's box.
bool found_on(const ResidualScanResult& result, const std::string& text, const BBox& box) {
  return std::any_of(result.findings.begin(), result.findings.end(), [&](const ResidualFinding& h) {
    if (h.text.find(text) == std::string::npos) return false;
    return std::any_of(h.bbox_parts.begin(), h.bbox_parts.end(),
                       [&](const BBox& part) { return overlaps(part, box); });
  });
}

std::set<std::pair<std::string, std::string>> texts_and_labels(const ResidualScanResult& result) {
  std::set<std::pair<std::string, std::string>> out;
  for (const ResidualFinding& h : result.findings) out.emplace(h.text, h.label);
  return out;
}

class ResidualOcr : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }

  ResidualScanResult scan(const fs::path& output, OcrCache& cache, int workers = 0,
                          std::vector<std::pair<int, int>>* progress = nullptr) {
    ResidualScanArgs args;
    args.cache = &cache;
    args.workers = workers;
    if (progress != nullptr) {
      args.progress_callback = [progress](int d, int t) { progress->emplace_back(d, t); };
    }
    return scan_vezizeed_pdf(output, {}, args);
  }

  fixtures::TempDir dir_;
};

// An output page whose text runs sideways or upside down (a scan fed turned,
// or a page whose /Rotate turned content upright in page space) gives the
// hits of the same page exported upright, each on its value's ink in the
// output's device space. Read without turning, the sideways pages give up
// the values.
TEST_F(ResidualOcr, ATurnedOutputPageIsReadUpright) {
  const fixtures::ScannedCorpus native =
      fixtures::scanned_corpus_pdf(dir_ / "native.pdf", kCertificatePage + 1);
  const fixtures::ScannedCorpus upright =
      fixtures::scanned_turned_pdf(native, kCertificatePage, 0, dir_ / "upright.pdf");
  OcrCache cache;
  const fs::path upright_out = exported(upright.pdf, dir_ / "upright_out.pdf");
  const ResidualScanResult expected = scan(upright_out, cache);
  std::vector<const fixtures::MarkedValue*> readable;
  for (const fixtures::MarkedValue& v : upright.values) {
    if (found_on(expected, v.text, points(Box{v.pixel_box[0], v.pixel_box[1], v.pixel_box[2],
                                              v.pixel_box[3]}))) {
      readable.push_back(&v);
    }
  }
  // The certificate's tax number, phone and IBAN at least.
  ASSERT_GE(readable.size(), 3u);

  const Image upright_render = fixtures::renders(upright_out, DEFAULT_DPI).at(0);
  struct Case {
    const char* name;
    const char* file;
    fs::path source;
    int quarters;  // how the output's render shows the text
  };
  const Case cases[] = {
      {"fed sideways", "sideways_out.pdf",
       fixtures::scanned_turned_pdf(native, kCertificatePage, 1, dir_ / "sideways.pdf").pdf, 1},
      {"fed upside down", "upside_out.pdf",
       fixtures::scanned_turned_pdf(native, kCertificatePage, 2, dir_ / "upside.pdf").pdf, 2},
      {"shown turned by /Rotate 90", "rotate90_out.pdf", rotated_copy(upright.pdf, dir_ / "rotate90.pdf"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = exported(c.source, dir_ / c.file);
    const ResidualScanResult result = scan(out, cache);
    const Image render = fixtures::renders(out, DEFAULT_DPI).at(0);
    ASSERT_EQ(render.width(),
              c.quarters % 2 == 0 ? upright_render.width() : upright_render.height());
    const RenderTurn turn(c.quarters, render.width(), render.height());
    for (const fixtures::MarkedValue* v : readable) {
      SCOPED_TRACE(v->text);
      const Box on_render =
          turn.to_render(Box{v->pixel_box[0], v->pixel_box[1], v->pixel_box[2], v->pixel_box[3]});
      EXPECT_TRUE(found_on(result, v->text, points(on_render)));
    }
    // Every hit of the upright page, by text and label, field hits
    // included.
    const auto want = texts_and_labels(expected);
    const auto got = texts_and_labels(result);
    std::vector<std::pair<std::string, std::string>> missing;
    std::set_difference(want.begin(), want.end(), got.begin(), got.end(),
                        std::back_inserter(missing));
    for (const auto& [text, label] : missing) ADD_FAILURE() << "missing " << text << " " << label;

    // The same page read as one block without turning loses the values.
    // (The page read's layout re-read of a poor read may still take some of
    // the turned lines, so the block read alone shows what turning mends.)
    if (c.quarters == 1) {
      const std::vector<OcrWord> flat = words_from_table(read_page_rows(render, DEFAULT_OCR_LANG));
      const residual_scan::OcrTextGeometry g = residual_scan::ocr_text_geometry(flat, DEFAULT_DPI);
      const std::vector<ResidualFinding> hits =
          residual_scan::scan_page_text(g.text, 0, {}, true, all_detection_options());
      int still_found = 0;
      for (const fixtures::MarkedValue* v : readable) {
        still_found += std::any_of(hits.begin(), hits.end(), [&](const ResidualFinding& h) {
          return h.text.find(v->text) != std::string::npos;
        });
      }
      EXPECT_EQ(still_found, 0);
    }
  }
}

// The same output scanned twice OCRs no page the second time, and finds
// the same; one worker and several give the same hits and progress.
TEST_F(ResidualOcr, AnUnchangedOutputIsReadFromTheCacheAndWorkersAgree) {
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir_ / "native.pdf", 3);
  const fixtures::ScannedCorpus scan_copy = fixtures::scanned_copy_pdf(native, dir_ / "copy.pdf");
  const fs::path out = exported(scan_copy.pdf, dir_ / "copy_out.pdf");
  ASSERT_EQ(get_pdf_page_count(out), 3);

  OcrCache serial_cache;
  std::vector<std::pair<int, int>> serial_progress;
  const ResidualScanResult serial = scan(out, serial_cache, 1, &serial_progress);
  EXPECT_EQ(serial_cache.engine_calls(), 3u);
  EXPECT_FALSE(serial.clean);
  EXPECT_EQ(serial.output_version, document_version(out));
  for (const ResidualFinding& h : serial.findings) EXPECT_EQ(h.extraction, Extraction::OCR);

  const ResidualScanResult again = scan(out, serial_cache, 1);
  EXPECT_EQ(serial_cache.engine_calls(), 3u);
  EXPECT_EQ(again, serial);

  OcrCache parallel_cache;
  std::vector<std::pair<int, int>> parallel_progress;
  const ResidualScanResult parallel = scan(out, parallel_cache, 3, &parallel_progress);
  EXPECT_EQ(parallel, serial);
  EXPECT_EQ(parallel_progress, serial_progress);
  EXPECT_EQ(serial_progress, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
}

// An OCR failure ends the scan with that error and publishes no page.
TEST_F(ResidualOcr, AnOcrFailureEndsTheScanAndKeepsNothing) {
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir_ / "native.pdf", 1);
  const fixtures::ScannedCorpus scan_copy = fixtures::scanned_copy_pdf(native, dir_ / "copy.pdf");
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  args.lang = "no_such_language";
  EXPECT_THROW(scan_vezizeed_pdf(scan_copy.pdf, {}, args), OcrEngineError);
  const OcrCacheKey key{document_version(scan_copy.pdf), 0, DEFAULT_DPI, args.lang, std::nullopt};
  EXPECT_EQ(cache.find(key), nullptr);
  // The file is not held: it can be replaced at once.
  fs::remove(scan_copy.pdf);
  EXPECT_FALSE(fs::exists(scan_copy.pdf));
}

// An output that changes while it is scanned raises SourceChangedError and
// publishes none of the words it read.
TEST_F(ResidualOcr, AnOutputChangedDuringTheScanPublishesNoPage) {
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir_ / "native.pdf", 1);
  const fixtures::ScannedCorpus scan_copy = fixtures::scanned_copy_pdf(native, dir_ / "copy.pdf");
  const std::string version = document_version(scan_copy.pdf);
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  args.progress_callback = [&](int, int) {
    std::ofstream(scan_copy.pdf, std::ios::app) << "\n% appended\n";
  };
  EXPECT_THROW(scan_vezizeed_pdf(scan_copy.pdf, {}, args), SourceChangedError);
  EXPECT_EQ(cache.engine_calls(), 1u);
  EXPECT_EQ(
      cache.find(OcrCacheKey{version, 0, DEFAULT_DPI, std::string(DEFAULT_OCR_LANG), std::nullopt}),
      nullptr);
}


// A value that a sentence carries on with a comma after it ("οδός
// Πανεπιστημίου 111, ...") is a hit that says where the value's own
// characters are: its value box of the last word ends where the value's
// last glyph ends, not past the comma, and still reaches that glyph; its
// boxes stay the words' whole boxes.
TEST_F(ResidualOcr, AHitEndsAtItsValueNotAtThePunctuationAfterIt) {
  struct Case {
    const char* document;
    const char* word;   // as printed, the comma with it
    const char* value;  // the value's characters of that word
  };
  const Case cases[] = {
      {"printed/lease.pdf", "111,", "111"},
      {"printed/earnings_certificate_2.pdf", "33,", "33"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.document);
    QUORVEL_CORPUS_FILE_OR_SKIP(original, c.document);
    const fs::path source = dir_ / original.filename().string();
    fs::copy_file(original, source, fs::copy_options::overwrite_existing);
    std::optional<BBox> glyphs;
    {
      std::lock_guard lock(ENGINE_LOCK());
      const pdf::Document doc = pdf::Document::open(source);
      glyphs = fixtures::glyph_envelope(doc.load_page(0), c.word, c.value);
    }
    ASSERT_TRUE(glyphs.has_value()) << c.word;
    OcrCache cache;
    const ResidualScanResult result = scan(exported(source, dir_ / "out.pdf"), cache);
    int seen = 0;
    for (const ResidualFinding& h : result.findings) {
      if (h.text.find(c.value) == std::string::npos) continue;
      for (std::size_t i = 0; i < h.bbox_parts.size(); ++i) {
        if (!overlaps(h.bbox_parts[i], *glyphs)) continue;
        ++seen;
        ASSERT_EQ(h.value_parts.size(), h.bbox_parts.size()) << h;
        const BBox& part = h.value_parts[i];
        EXPECT_LE(part.x1, glyphs->x1 + 1.0) << h.text << " " << part;
        EXPECT_GE(part.x1, glyphs->x1 - 1.0) << h.text << " " << part;
        EXPECT_GT(h.bbox_parts[i].x1, glyphs->x1 + 1.0) << h.text << " " << h.bbox_parts[i];
      }
    }
    EXPECT_GE(seen, 1) << "no hit on " << c.word;
  }
}

}  // namespace
}  // namespace quorvel
