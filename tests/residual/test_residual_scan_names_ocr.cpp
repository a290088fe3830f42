// Person names that the analysis missed, left readable on the written copy
// (tests/support/restored_value_fixtures: a certificate and a lease's last
// page, on text-layer, turned and scanned pages): the copy is written with
// every other value confirmed and painted, so that the name stays as it was
// printed, or with its given name alone painted, so that its surname stays
// beside the paint, as a scanned statement's surname read in Latin letters
// stays. The verification reads the name by the given-name rules and keeps
// it blocking, or, where the user dismissed it, counts it once as kept by
// the review; a copy with every name painted has no such alert.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "export/confirmed_export.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "pdf/source_version.h"
#include "report/safety_verdict.h"
#include "residual/residual_evidence.h"
#include "residual/residual_scan.h"
#include "records/finding_sources.h"
#include "support/corpus_files.h"
#include "support/corpus_fixtures.h"
#include "support/restored_value_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::overlaps_any;
using fixtures::RestoredDocument;
using fixtures::RestoredPage;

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
  fs::path copy;
  std::vector<Finding> painted;
  ResidualScanResult scan;
  ReportJson report;
};

// Document `d` written as `page`, the values `confirmed` confirmed,
// exported and verified as the export flow verifies it.
Verified export_and_verify(const fixtures::CorpusDocument& d, RestoredPage page,
                           const std::vector<Finding>& confirmed, fixtures::TempDir& dir) {
  const fs::path source = dir.path() / "document.pdf";
  const fs::path copy = dir.path() / "copy.pdf";
  fixtures::write_file(source, fixtures::corpus_pdf(d, page == RestoredPage::scanned
                                                           ? fixtures::CorpusVariant::scanned
                                                           : fixtures::CorpusVariant::native));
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
  out.copy = copy;
  out.painted = painted;
  out.scan = scan_vezizeed_pdf(copy, painted, args);
  VerifyExportOptions options;
  options.residual = out.scan;
  options.source_version = document_version(source);
  out.report = verify_export(source, copy, painted, summary.outcomes, options);
  return out;
}

// A finding of `part` of value `v` of `d`, located on its glyphs, its text
// that part.
Finding part_of(const fixtures::CorpusDocument& d, const fixtures::CorpusValue& v,
                const std::string& part) {
  Finding f = fixtures::located_value(d, v, part);
  f.text = part;
  return f;
}

// The document written as `page`, every value confirmed by its text but
// value `missed_value` (missed as `missed`), exported and verified as the
// export flow verifies it.
Verified export_and_verify(RestoredDocument document, RestoredPage page, int missed_value,
                           Missed missed, fixtures::TempDir& dir) {
  const fixtures::CorpusDocument d = fixtures::restored_document(document, page);
  std::vector<Finding> confirmed;
  for (int i = 0; i < static_cast<int>(d.values.size()); ++i) {
    const fixtures::CorpusValue& v = d.values[static_cast<std::size_t>(i)];
    if (i != missed_value || missed == Missed::nothing) {
      confirmed.push_back(fixtures::located_value(d, v, v.text));
      continue;
    }
    if (missed == Missed::whole) continue;
    confirmed.push_back(part_of(d, v, text::to_utf8(text::split(text::to_u32(v.text)).front())));
  }
  return export_and_verify(d, page, confirmed, dir);
}

// Some retained (blocking) hit of `verified` on page 0 over `place`.
bool blocking_over(const Verified& verified, const std::vector<BBox>& place) {
  for (const auto& i : verified.report.at("residual_evidence").at("retained_indices")) {
    const ResidualFinding& h = verified.scan.findings.at(i.get<std::size_t>());
    if (h.page_number == 0 && overlaps_any(h.bbox_parts, place)) return true;
  }
  return false;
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
  // The landlord "Κωνσταντίνος Αλεξίου": a surname that is also a given
  // name's genitive.
  const struct {
    const char* what;
    RestoredDocument document;
    int value;
    bool open = false;
  } names[] = {
      {"name in a table cell", RestoredDocument::certificate, 2},
      {"signatory", RestoredDocument::lease_and_movements, 0},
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
        // The same name dismissed in review: its reading is kept by the
        // review, counted once, and no alert stays on it.
        if (missed == Missed::whole) {
          nlohmann::ordered_json block = verified.report.at("residual_evidence");
          const std::vector<Finding> kept = {fixtures::located_value(d, v, v.text)};
          clear_kept_occurrences(block, verified.scan, verified.painted, kept, &verified.copy);
          EXPECT_EQ(block.value("kept_by_review", 0), 1);
          for (const auto& i : block.at("retained_indices")) {
            const ResidualFinding& h = verified.scan.findings.at(i.get<std::size_t>());
            EXPECT_FALSE(overlaps_any(h.bbox_parts, place.rectangles()))
                << "an alert on the dismissed name: [" << h.label << "]";
          }
        }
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

// A page of person fields whose names the given-name rules pair with no
// surname candidate, or read apart: value 0 a landlord whose surname is a
// given name's genitive, 1 a given name alone after its label, 2 a name
// after its label, 3 a name of two surnames in a field, 4 and 5 a name
// wrapped in its table cell (given name, then surname on the line below),
// 6 and 7 another one.
fixtures::CorpusDocument person_fields() {
  fixtures::CorpusDocument d{fixtures::CorpusKind::lease, std::vector<fixtures::RoadPage>(1), {}};
  fixtures::RoadPage& page = d.pages[0];
  const auto value = [&](std::string text) {
    const int index = static_cast<int>(d.values.size());
    d.values.push_back({FindingType::NAME, text, 0});
    return fixtures::Piece{std::move(text), index};
  };
  const fixtures::Piece landlord = value("Κωνσταντίνος Αλεξίου");
  const fixtures::Piece given = value("Μαρία");
  const fixtures::Piece holder = value("ΓΕΩΡΓΙΟΣ ΜΠΑΛΤΑΣ");
  const fixtures::Piece two_surnames = value("ΝΙΚΟΛΑΟΣ ΛΑΜΠΡΟΠΟΥΛΟΣ ΠΑΠΑΔΑΚΗΣ");
  const fixtures::Piece wrapped_given = value("Αικατερίνη");
  const fixtures::Piece wrapped_surname = value("Καραγιάννη");
  const fixtures::Piece other_given = value("Ευάγγελος");
  const fixtures::Piece other_surname = value("Τσακίρης");
  page.lines = {
      {72, 780, 14, {{"ΣΤΟΙΧΕΙΑ ΣΥΜΒΑΛΛΟΜΕΝΩΝ"}}},
      {72, 745, 11, {{"Ο εκμισθωτής "}, landlord, {" δηλώνει τα εξής."}}},
      {72, 715, 11, {{"Όνομα: "}, given}},
      {72, 690, 11, {{"Ονοματεπώνυμο: "}, holder}},
      {72, 665, 11, {{"Δικαιούχος: "}, two_surnames}},
      // A table ruled between its rows and columns, a row's number in the
      // first cell and its name wrapped in the second.
      {72, 615, 11, {{"1"}}},
      {200, 615, 11, {wrapped_given}},
      {200, 601, 11, {wrapped_surname}},
      {72, 575, 11, {{"2"}}},
      {200, 575, 11, {other_given}},
      {200, 561, 11, {other_surname}},
  };
  for (const double y : {630.0, 590.0, 550.0}) page.rules.push_back({66, y, 360, y});
  for (const double x : {66.0, 190.0, 360.0}) page.rules.push_back({x, 550, x, 630});
  return d;
}

// Every name of person_fields left readable, wholly or in part, is a
// blocking alert at its readable place; with every name painted, no name
// alert stays.
TEST_F(NamesReadOnTheCopy, NamesThatTheRulesPairWithNoSurnameCandidateStayBlocking) {
  const fixtures::CorpusDocument d = person_fields();
  const auto& v = d.values;
  const struct {
    const char* what;
    std::vector<int> missed;     // values left out of the confirmed ones
    int partly = -1;             // a value confirmed by a part of it
    const char* confirmed_part = "";
    std::vector<std::string> readable;  // the readable words, of the missed values first
  } cases[] = {
      {"a surname that is a given name's genitive", {0}, -1, "", {"Κωνσταντίνος Αλεξίου"}},
      {"a given name alone after its label", {1}, -1, "", {"Μαρία"}},
      {"a given name after its label, its surname painted", {}, 2, "ΜΠΑΛΤΑΣ", {"ΓΕΩΡΓΙΟΣ"}},
      {"a second surname beside the painted name", {}, 3, "ΝΙΚΟΛΑΟΣ ΛΑΜΠΡΟΠΟΥΛΟΣ",
       {"ΠΑΠΑΔΑΚΗΣ"}},
      {"a name wrapped in its table cell", {4, 5}, -1, "", {"Αικατερίνη", "Καραγιάννη"}},
      {"the surname wrapped under its painted given name", {7}, -1, "", {"Τσακίρης"}},
  };
  int count = 0;
  int blocking_count = 0;
  for (const RestoredPage page : {RestoredPage::text_layer, RestoredPage::turned,
                                  RestoredPage::scanned}) {
    fixtures::CorpusDocument shown = d;
    if (page == RestoredPage::turned) shown.pages[0].rotate = 90;
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on a " + std::string(fixtures::to_string(page)) +
                   " page");
      std::vector<Finding> confirmed;
      for (int i = 0; i < static_cast<int>(v.size()); ++i) {
        const fixtures::CorpusValue& value = v[static_cast<std::size_t>(i)];
        if (std::find(c.missed.begin(), c.missed.end(), i) != c.missed.end()) continue;
        confirmed.push_back(i == c.partly ? part_of(shown, value, c.confirmed_part)
                                          : fixtures::located_value(shown, value, value.text));
      }
      // Where the name stands readable.
      std::vector<BBox> place;
      for (const std::string& word : c.readable) {
        for (const fixtures::CorpusValue& value : v) {
          if (value.text.find(word) == std::string::npos) continue;
          for (const BBox& b : fixtures::located_value(shown, value, word).rectangles()) {
            place.push_back(b);
          }
          break;
        }
      }
      ASSERT_FALSE(place.empty());
      fixtures::TempDir dir;
      const Verified verified = export_and_verify(shown, page, confirmed, dir);
      ++count;
      const bool blocking = blocking_over(verified, place);
      EXPECT_EQ(verified.report.at("residual_scan_status"), "detected");
      EXPECT_TRUE(blocking) << "no blocking alert on the readable name";
      if (blocking) ++blocking_count;
      if (!blocking) {
        for (const ResidualFinding& h : verified.scan.findings) {
          std::printf("  hit [%s] \"%s\"\n", h.label.c_str(), h.text.c_str());
        }
      }
    }
    // Every name painted: no name alert.
    std::vector<Finding> every;
    for (const fixtures::CorpusValue& value : v) {
      every.push_back(fixtures::located_value(shown, value, value.text));
    }
    fixtures::TempDir dir;
    const Verified painted = export_and_verify(shown, page, every, dir);
    for (const ResidualFinding& h : painted.scan.findings) {
      EXPECT_FALSE(name_label(h)) << "a name alert over painted names: \"" << h.text << "\"";
    }
  }
  std::printf("readable person fields kept blocking: %d of %d\n", blocking_count, count);
}

// ---------------------------------------------------------------- the corpus

class CorpusNameLeftReadable : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR);
    install_analysis_services();
  }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// Every value the analysis finds painted but one name that its given-name
// rules found (a given name and a surname), left readable as a miss leaves
// it (no finding of it painted there): the verification keeps an alert on
// it.
TEST_P(CorpusNameLeftReadable, TheNameTheAnalysisMissedIsABlockingAlert) {
  QUORVEL_CORPUS_FILE_OR_SKIP(source, GetParam());
  const DetectionOptions every = all_detection_options();
  const AnalysisFindings<Finding> held = analyze_pdf(source, every);
  std::vector<Finding> all(held.begin(), held.end());
  const AnalysisFindings<Finding> added = analyze_pdf_ocr_augment(
      source, every, std::nullopt, all, DEFAULT_DPI, DEFAULT_OCR_LANG, {}, PageScanServices{});
  all.insert(all.end(), added.begin(), added.end());
  // The longest such name: on a text page one finding, on a scan one
  // finding a word (the words of one row that stand a few letters apart).
  // Every name finding over its words is left out.
  const auto rule_name = [](const Finding& f) {
    return f.type == FindingType::NAME && f.source == finding_source::name_heuristic &&
           !f.rectangles().empty();
  };
  const Finding* longest = nullptr;
  for (const Finding& f : all) {
    if (rule_name(f) && (longest == nullptr || f.text.size() > longest->text.size())) longest = &f;
  }
  if (longest == nullptr) GTEST_SKIP() << "no name of the given-name rules";
  std::vector<BBox> place = longest->rectangles();
  const int page = longest->page_number;
  const auto beside = [&](const BBox& b) {
    return std::any_of(place.begin(), place.end(), [&](const BBox& a) {
      const double h = a.y1 - a.y0;
      const double middle = (b.y0 + b.y1) / 2;
      return middle > a.y0 && middle < a.y1 && b.x0 < a.x1 + 1.5 * h && a.x0 < b.x1 + 1.5 * h;
    });
  };
  for (bool grown = true; grown;) {
    grown = false;
    for (const Finding& f : all) {
      if (!rule_name(f) || f.page_number != page) continue;
      for (const BBox& b : f.rectangles()) {
        if (std::find(place.begin(), place.end(), b) != place.end() || !beside(b)) continue;
        place.push_back(b);
        grown = true;
      }
    }
  }
  const std::size_t words =
      place.size() == 1 ? text::split(text::to_u32(longest->text)).size() : place.size();
  if (words < 2) GTEST_SKIP() << "no name of two words by the given-name rules";
  // The texts of the names there: a finding of another kind that holds one
  // of them there (a holder's name listed as a company too) is left out with
  // them.
  std::set<std::string> texts;
  for (const Finding& f : all) {
    if (f.type == FindingType::NAME && f.page_number == page && overlaps_any(f.rectangles(), place))
      texts.insert(f.text);
  }
  std::vector<Finding> confirmed;
  for (const Finding& f : all) {
    const bool reads_name = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
      return residual_scan::holds_folded(text::to_u32(f.text), text::to_u32(t));
    });
    const bool over = f.page_number == page && overlaps_any(f.rectangles(), place) &&
                      (f.type == FindingType::NAME || reads_name);
    if (!over) confirmed.push_back(f);
  }
  fixtures::TempDir dir;
  const fs::path copy = dir.path() / "copy.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(source, copy, confirmed, every);
  OcrCache cache;
  ResidualScanArgs args;
  args.cache = &cache;
  args.options = every;
  args.paint = summary.outcomes;
  const ResidualScanResult scan = scan_vezizeed_pdf(copy, summary.findings, args);
  VerifyExportOptions options;
  options.residual = scan;
  options.source_version = document_version(source);
  const ReportJson report = verify_export(source, copy, summary.findings, summary.outcomes, options);
  bool blocking = false;
  for (const auto& i : report.at("residual_evidence").at("retained_indices")) {
    const ResidualFinding& h = scan.findings.at(i.get<std::size_t>());
    blocking = blocking ||
               (h.page_number == page && overlaps_any(h.bbox_parts, place));
  }
  std::printf("%s: the name left readable %s\n", GetParam(),
              blocking ? "is a blocking alert" : "passes unalerted");
  EXPECT_EQ(report.at("residual_scan_status"), "detected");
  EXPECT_TRUE(blocking) << "no blocking alert on the name left readable";
}

INSTANTIATE_TEST_SUITE_P(
    Documents, CorpusNameLeftReadable,
    ::testing::Values("printed/bank_statement.pdf", "printed/bank_statement_scanned.pdf",
                      "printed/lease.pdf", "printed/lease_scanned.pdf", "office/b_bank.pdf",
                      "office/b_bank_scanned.pdf", "office/c_lease_scanned.pdf",
                      "producers/c_rl_bank_scanned.pdf", "producers/a_calc_bank_scanned.pdf"),
    [](const ::testing::TestParamInfo<const char*>& info) {
      std::string name = info.param;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name.substr(0, name.size() - 4);
    });

}  // namespace
}  // namespace quorvel
