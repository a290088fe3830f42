// Person names that the analysis missed, left readable on the written copy
// (tests/support/restored_value_fixtures: a certificate and a lease's last
// page, on text-layer, turned and scanned pages): the copy is written with
// every other value confirmed and painted, so that the name stays as it was
// printed, or with its given name alone painted, so that its surname stays
// beside the paint, as a scanned statement's surname read in Latin letters
// stays. The verification reads the name by the given-name rules and keeps
// it blocking; a copy with every name painted has no such alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "base/text.h"
#include "export/confirmed_export.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_scan.h"
#include "support/corpus_fixtures.h"
#include "support/restored_value_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::RestoredDocument;
using fixtures::RestoredPage;

bool overlaps_any(const std::vector<BBox>& parts, const std::vector<BBox>& boxes) {
  for (const BBox& a : parts) {
    for (const BBox& b : boxes) {
      if (std::min(a.x1, b.x1) > std::max(a.x0, b.x0) &&
          std::min(a.y1, b.y1) > std::max(a.y0, b.y0)) {
        return true;
      }
    }
  }
  return false;
}

bool name_label(const ResidualFinding& h) {
  return h.label == residual_scan::NAME_RULE_LABEL ||
         h.label == residual_scan::NAME_BESIDE_PAINT_LABEL;
}

// How much of a name the analysis missed.
enum class Missed {
  nothing,  // every value painted
  whole,    // the name left out of the confirmed values
  surname,  // its given name alone confirmed
};

struct Verified {
  ResidualScanResult scan;
  ReportJson report;
};

// The document written as `page`, every value confirmed by its text but
// value `missed_value` (missed as `missed`), exported and verified as the
// export flow verifies it.
Verified export_and_verify(RestoredDocument document, RestoredPage page, int missed_value,
                           Missed missed, fixtures::TempDir& dir) {
  const fixtures::CorpusDocument d = fixtures::restored_document(document, page);
  const fs::path source = dir.path() / "document.pdf";
  const fs::path copy = dir.path() / "copy.pdf";
  fixtures::write_file(source, fixtures::corpus_pdf(d, page == RestoredPage::scanned
                                                           ? fixtures::CorpusVariant::scanned
                                                           : fixtures::CorpusVariant::native));
  std::vector<Finding> confirmed;
  for (int i = 0; i < static_cast<int>(d.values.size()); ++i) {
    const fixtures::CorpusValue& v = d.values[static_cast<std::size_t>(i)];
    if (i != missed_value || missed == Missed::nothing) {
      confirmed.push_back(fixtures::located_value(d, v, v.text));
      continue;
    }
    if (missed == Missed::whole) continue;
    const std::string given = text::to_utf8(text::split(text::to_u32(v.text)).front());
    Finding f = fixtures::located_value(d, v, given);
    f.text = given;
    confirmed.push_back(std::move(f));
  }
  const VezizeionSummary summary = confirmed_export::vezize_confirmed_findings(
      source, copy, confirmed, fixtures::main_window_options());
  std::vector<Finding> painted;
  for (const PaintOutcome& o : summary.outcomes) {
    if (o.status == PaintStatus::painted) painted.push_back(o.finding);
  }
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  args.options = fixtures::main_window_options();
  args.paint = summary.outcomes;
  Verified out;
  out.scan = scan_vezizeed_pdf(copy, painted, args);
  VerifyExportOptions options;
  options.residual = out.scan;
  options.source_version = document_version(source);
  out.report = verify_export(source, copy, painted, summary.outcomes, options);
  return out;
}

class NamesReadOnTheCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// Values of restored_document: certificate 2 the employee's name in its
// table cell; lease 0 and 1 the signatories side by side under their roles,
// 2 the party of a transfer row.
TEST_F(NamesReadOnTheCopy, AMissedNameOrASurnameBesideItsPaintedGivenNameStaysBlocking) {
  // Still open, kept in sight: the landlord "Κωνσταντίνος Αλεξίου", whose
  // surname is also a given name's genitive, is paired by no given-name rule
  // in title case (the analysis finds it by its role above it), so the
  // verification does not read it either.
  const struct {
    const char* what;
    RestoredDocument document;
    int value;
    bool open = false;
  } names[] = {
      {"name in a table cell", RestoredDocument::certificate, 2},
      {"signatory", RestoredDocument::lease_and_movements, 0, true},
      {"signatory beside another", RestoredDocument::lease_and_movements, 1},
      {"transfer party", RestoredDocument::lease_and_movements, 2},
  };
  int count = 0;
  int blocking_count = 0;
  for (const RestoredPage page : {RestoredPage::text_layer, RestoredPage::turned,
                                  RestoredPage::scanned}) {
    for (const auto& n : names) {
      for (const Missed missed : {Missed::whole, Missed::surname}) {
        const fixtures::CorpusDocument d = fixtures::restored_document(n.document, page);
        const fixtures::CorpusValue& v = d.values.at(static_cast<std::size_t>(n.value));
        const std::vector<std::u32string> words = text::split(text::to_u32(v.text));
        // Where the name stands readable: the whole of it, or its surname.
        const Finding place = fixtures::located_value(
            d, v, missed == Missed::whole ? v.text : text::to_utf8(words.back()));
        SCOPED_TRACE(std::string(n.what) + (missed == Missed::whole ? ", missed" : ", surname") +
                     " on a " + std::string(fixtures::to_string(page)) + " page");
        fixtures::TempDir dir;
        const Verified verified = export_and_verify(n.document, page, n.value, missed, dir);
        const auto& retained = verified.report.at("residual_evidence").at("retained_indices");
        bool blocking = false;
        for (const auto& i : retained) {
          const ResidualFinding& h = verified.scan.findings.at(i.get<std::size_t>());
          blocking = blocking || (h.page_number == 0 && overlaps_any(h.bbox_parts, place.rectangles()));
        }
        if (n.open) {
          EXPECT_FALSE(blocking) << "alerted now: the entry is no longer open";
          continue;
        }
        ++count;
        EXPECT_EQ(verified.report.at("residual_scan_status"), "detected");
        EXPECT_TRUE(blocking) << "no blocking alert on the readable name";
        if (blocking) ++blocking_count;
        if (!blocking) {
          for (const ResidualFinding& h : verified.scan.findings) {
            std::printf("  hit [%s] \"%s\"\n", h.label.c_str(), h.text.c_str());
          }
        }
      }
    }
  }
  std::printf("readable names kept blocking: %d of %d\n", blocking_count, count);
}

// The copy with every name painted: no name alert, on any page.
TEST_F(NamesReadOnTheCopy, NoNameAlertWhereEveryNameIsPainted) {
  for (const RestoredDocument document :
       {RestoredDocument::certificate, RestoredDocument::lease_and_movements}) {
    for (const RestoredPage page : {RestoredPage::text_layer, RestoredPage::turned,
                                    RestoredPage::scanned}) {
      SCOPED_TRACE(std::string(fixtures::to_string(page)));
      fixtures::TempDir dir;
      const Verified verified = export_and_verify(document, page, -1, Missed::nothing, dir);
      for (const ResidualFinding& h : verified.scan.findings) {
        EXPECT_FALSE(name_label(h)) << "a name alert over painted names: \"" << h.text << "\"";
      }
    }
  }
}

}  // namespace
}  // namespace quorvel
