// The first road of a document, driven across the module seams the way the
// analysis will drive it: the source version and the page texts of the
// source analysis, the text detectors on every native page (with money off)
// and the money findings of its glyphs (with money on), the location of
// the findings on the text layer, and the confirmed export of them, on
// generated Greek documents. The output must be a raster copy in which every
// glyph of every found value is dark, with no text left, the source untouched.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/image.h"
#include "base/text.h"
#include "export/vezizeor.h"
#include "lexicons/name_matching.h"
#include "location/occurrences.h"
#include "money/detector_text.h"
#include "money/money_adapter.h"
#include "pdf/pdf_classify.h"
#include "pdf/pdf_engine.h"
#include "pdf/pdf_text_pipeline.h"
#include "pdf/sanitization.h"
#include "pdf/source_version.h"
#include "records/detector.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using fixtures::TempDir;
using FT = FindingType;

// ---------------------------------------------------------------- the documents

using fixtures::kContext;
using fixtures::kUnderValue;
using fixtures::Line;
using fixtures::Piece;
using fixtures::road_pdf;
using fixtures::RoadPage;

using fixtures::main_window_options;

// The words the user typed for this document; the main window turns them
// into name targets.
NameTargets typed_name_targets() {
  return build_targets(std::vector<std::string>{"Γεώργιος Παπαδόπουλος"});
}

// ---------------------------------------------------------------- the road

struct Road {
  std::string version;
  PdfClassification kinds;
  std::vector<Finding> detected;
  std::vector<Finding> located;
};

// Source version, page texts and kinds from one source analysis, the text
// detectors on every native page with money off and, when money is on, the
// money findings of the page's glyphs; every finding bound to the version,
// and the location of the whole list.
Road run_analysis(const std::filesystem::path& pdf, const DetectionOptions& options,
                  const NameTargets& targets) {
  Road road;
  road.version = document_version(pdf);
  const std::shared_ptr<const SourceAnalysis> reading = source_analysis(pdf, road.version);
  road.kinds = reading->classification();
  const pdf::Document doc = pdf::Document::open(pdf);
  DetectionOptions text_options = options;
  text_options.money_amount = false;
  std::set<int> native;
  for (const PageClassification& page : road.kinds.pages) {
    if (page.kind != PageKind::NATIVE_TEXT) continue;
    native.insert(page.page_number);
    std::vector<Finding> found =
        detect_in_text(reading->texts.at(static_cast<std::size_t>(page.page_number)),
                       page.page_number, text_options, &targets);
    if (options.money_amount) {
      for (Finding& f : money::native_findings(doc.load_page(page.page_number), page.page_number))
        found.push_back(std::move(f));
    }
    for (Finding& f : found) {
      f.source_version = road.version;
      road.detected.push_back(std::move(f));
    }
  }
  road.located = locate_analysis(pdf, road.detected, native, {}, DEFAULT_DPI);
  return road;
}

// ---------------------------------------------------------------- pixels

using fixtures::expect_no_text;

std::vector<Image> renders(const std::filesystem::path& pdf) {
  return fixtures::renders(pdf, DEFAULT_DPI);
}

// ---------------------------------------------------------------- the certificate

// The values a person would mark on the earnings certificate.
enum Value {
  kName,
  kAfm,
  kEmployerAfm,
  kAmka,
  kBirth,
  kStreet,
  kPostal,
  kPhone,
  kEmail,
  kIban,
  kValueCount
};

// Two pages: the holder's data as labelled fields; then a page whose media
// box and crop box do not start at (0, 0), with the name again, the tax number printed
// twice, an address that wraps under the start of its label's line and an
// IBAN that wraps under its own start.
std::vector<RoadPage> earnings_certificate() {
  std::vector<RoadPage> pages(2);
  pages[0].lines = {
      {72, 780, 14, {{"ΒΕΒΑΙΩΣΗ ΑΠΟΔΟΧΩΝ ΦΟΡΟΛΟΓΙΚΟΥ ΕΤΟΥΣ 2023"}}},
      {72, 750, 11, {{"Στοιχεία δικαιούχου"}}},
      {72, 720, 11, {{"Ονοματεπώνυμο: "}, {"Γεώργιος Παπαδόπουλος", kName}}},
      {72, 700, 11, {{"ΑΦΜ: "}, {"094014201", kAfm}}},
      {72, 680, 11, {{"ΑΜΚΑ: "}, {"15058212349", kAmka}}},
      {72, 660, 11, {{"Ημερομηνία γέννησης: "}, {"15/05/1982", kBirth}}},
      {72,
       640,
       11,
       {{"Διεύθυνση: "},
        {"Πανεπιστημίου 42", kStreet},
        {", Τ.Κ. "},
        {"10679", kPostal},
        {" Αθήνα"}}},
      {72, 620, 11, {{"Τηλέφωνο: "}, {"210 3456789", kPhone}}},
      {72, 600, 11, {{"Email: "}, {"g.papadopoulos@example.gr", kEmail}}},
      {72, 580, 11, {{"IBAN: "}, {"GR16 0110 1250 0000 0001 2300 695", kIban}}},
      {72, 540, 11, {{"Οι αποδοχές του έτους καταβλήθηκαν στον παραπάνω λογαριασμό."}}},
      {72, 510, 11, {{"ΑΦΜ εργοδότη: "}, {"123456789", kEmployerAfm}}},
  };
  pages[1].media_box = {100, 200, 695, 1042};
  pages[1].crop_box = std::array<double, 4>{130, 240, 660, 1000};
  pages[1].lines = {
      {72, 780, 11, {{"Σελίδα 2 από 2"}}},
      {72, 750, 11, {{"Δικαιούχος: "}, {"Γεώργιος Παπαδόπουλος", kName}}},
      {72, 730, 11, {{"ΑΦΜ: "}, {"094014201", kAfm}}},
      {72, 710, 11, {{"Διεύθυνση επικοινωνίας: "}, {"Λεωφόρος Βασιλίσσης", kStreet}}},
      {72, 696, 11, {{"Σοφίας 112", kStreet}, {", Τ.Κ. "}, {"11527", kPostal}, {" Αθήνα"}}},
      {72, 670, 11, {{"IBAN πληρωμής: "}, {"GR16 0110 1250 0000", kIban}}},
      {kUnderValue, 656, 11, {{"0001 2300 695", kIban}}},
      {72, 620, 11, {{"Επαναλαμβάνεται για έλεγχο ΑΦΜ: "}, {"094014201", kAfm}}},
  };
  return pages;
}

struct Expected {
  FT type;
  std::string text;
  int page;
  Confidence confidence;
  int occurrences;   // located places on the page
  std::size_t rows;  // rectangles of each place
};

// What a person marks on the certificate, each place located on its own.
std::vector<Expected> certificate_values() {
  return {
      // The labelled name whole, and each typed word of it.
      {FT::NAME, "Γεώργιος Παπαδόπουλος", 0, Confidence::HIGH, 1, 1},
      {FT::NAME, "Γεώργιος", 0, Confidence::HIGH, 1, 1},
      {FT::NAME, "Παπαδόπουλος", 0, Confidence::HIGH, 1, 1},
      {FT::AFM, "094014201", 0, Confidence::HIGH, 1, 1},
      {FT::AMKA, "15058212349", 0, Confidence::HIGH, 1, 1},
      {FT::BIRTH_DATE, "15/05/1982", 0, Confidence::HIGH, 1, 1},
      {FT::ADDRESS, "Πανεπιστημίου 42", 0, Confidence::HIGH, 1, 1},
      {FT::POSTAL_CODE, "10679", 0, Confidence::HIGH, 1, 1},
      {FT::PHONE, "210 3456789", 0, Confidence::HIGH, 1, 1},
      {FT::EMAIL, "g.papadopoulos@example.gr", 0, Confidence::HIGH, 1, 1},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", 0, Confidence::HIGH, 1, 1},
      // A tax number whose check digit fails, kept for review (by the tax
      // number finder and by the strong-label field).
      {FT::AFM, "123456789", 0, Confidence::REVIEW, 1, 1},
      {FT::LABELED_IDENTIFIER, "123456789", 0, Confidence::REVIEW, 1, 1},
      {FT::NAME, "Γεώργιος", 1, Confidence::HIGH, 1, 1},
      {FT::NAME, "Παπαδόπουλος", 1, Confidence::HIGH, 1, 1},
      {FT::AFM, "094014201", 1, Confidence::HIGH, 2, 1},
      {FT::ADDRESS, "Λεωφόρος Βασιλίσσης Σοφίας 112", 1, Confidence::HIGH, 1, 2},
      {FT::POSTAL_CODE, "11527", 1, Confidence::HIGH, 1, 1},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", 1, Confidence::HIGH, 1, 2},
  };
}

// The whole road over the document drawn as `pages`, whose values are the
// pieces 0 to `value_count` - 1: every value of `expected` found and
// located, one place each with its rows, and nothing else; every outcome
// painted; every glyph pixel of every value dark in the output and no label
// covered; the output a clean raster and the source untouched. `located`
// receives the located findings.
void expect_painted_whole(const std::vector<RoadPage>& pages, const std::vector<Expected>& expected,
                          int value_count, std::vector<Finding>& located) {
  TempDir dir;
  const std::filesystem::path pdf = dir / "document.pdf";
  fixtures::write_file(pdf, road_pdf(pages));
  const std::string source_bytes = fixtures::read_file(pdf);
  const DetectionOptions options = main_window_options();
  const NameTargets targets = typed_name_targets();

  const Road road = run_analysis(pdf, options, targets);
  std::vector<int> all_pages;
  for (std::size_t p = 0; p < pages.size(); ++p) all_pages.push_back(static_cast<int>(p));
  EXPECT_EQ(road.kinds.native_page_numbers(), all_pages);

  for (const Expected& e : expected) {
    SCOPED_TRACE(std::string(to_string(e.type)) + " " + e.text + " p" + std::to_string(e.page));
    int places = 0;
    for (const Finding& f : road.located) {
      if (f.type != e.type || f.text != e.text || f.page_number != e.page) continue;
      ++places;
      EXPECT_EQ(f.confidence(), e.confidence);
      EXPECT_EQ(f.source_version, road.version);
      ASSERT_TRUE(f.bbox.has_value());
      EXPECT_EQ(f.rectangles().size(), e.rows);
    }
    EXPECT_EQ(places, e.occurrences);
  }
  // Nothing else is marked.
  for (const Finding& f : road.located) {
    const bool listed = std::any_of(expected.begin(), expected.end(), [&](const Expected& e) {
      return e.type == f.type && e.text == f.text && e.page == f.page_number;
    });
    EXPECT_TRUE(listed) << f;
  }
  located = road.located;

  // Every HIGH finding and every REVIEW one, as if the user confirmed it.
  std::vector<Finding> confirmed;
  for (const Finding& f : road.located) {
    if (f.confidence() == Confidence::HIGH || f.confidence() == Confidence::REVIEW)
      confirmed.push_back(f);
  }
  ASSERT_EQ(confirmed.size(), road.located.size());
  const std::filesystem::path output = dir / "document_vezizeed.pdf";
  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, std::nullopt, confirmed, options, targets);
  EXPECT_EQ(summary.output_path, output);
  ASSERT_EQ(summary.outcomes.size(), confirmed.size());
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_EQ(o.status, PaintStatus::painted) << o.finding;
    EXPECT_EQ(o.box_count, static_cast<int>(o.finding.rectangles().size())) << o.finding;
    EXPECT_EQ(o.painted_boxes, o.submitted_boxes) << o.finding;
  }
  EXPECT_TRUE(summary.unresolved().empty());
  EXPECT_EQ(summary.findings.size(), confirmed.size());

  EXPECT_EQ(verify_sanitized(output), static_cast<int>(pages.size()));
  expect_no_text(output);
  EXPECT_EQ(fixtures::read_file(pdf), source_bytes);

  fixtures::expect_values_dark(pages, pdf, output, value_count, dir.path());
  // The labels and the rest of the text stay readable.
  fixtures::expect_context_readable(pages, pdf, summary.outcomes, dir.path());
}

TEST(FirstRoad, AnEarningsCertificateIsFoundLocatedAndPaintedWhole) {
  std::vector<Finding> located;
  expect_painted_whole(earnings_certificate(), certificate_values(), kValueCount, located);
}

// A Greek invoice on a page whose box starts at (100, 100): amounts with
// currency signs and words, under a total label, bare amounts in a money
// column, a bracketed amount and one written in words are found on the
// glyphs, boxed and painted; a signed amount is no amount and stays.
std::vector<RoadPage> invoice() {
  std::vector<RoadPage> pages(1);
  pages[0].media_box = {100, 100, 695, 942};
  pages[0].lines = {
      {72, 780, 14, {{"ΤΙΜΟΛΟΓΙΟ ΠΑΡΟΧΗΣ ΥΠΗΡΕΣΙΩΝ"}}},
      {72, 740, 11, {{"Καθαρό ποσό: "}, {"1.234,56 €", 0}}},
      {72, 720, 11, {{"ΦΠΑ 24%: "}, {"€ 296,29", 1}}},
      {72, 700, 11, {{"Σύνολο: "}, {"1.530,85 ευρώ", 2}}},
      {72, 680, 11, {{"Πληρωτέο: "}, {"1.530,85 ΕΥΡΩ", 3}}},
      {72, 640, 11, {{"Περιγραφή"}}},
      {300, 640, 11, {{"Ποσό"}}},
      {72, 620, 11, {{"Υλικά"}}},
      {300, 620, 11, {{"450,00", 4}}},
      {72, 600, 11, {{"Εργασία"}}},
      {300, 600, 11, {{"1.080,85", 5}}},
      {72, 560, 11, {{"Έκπτωση: "}, {"(150,00) €", 6}}},
      {72, 540, 11, {{"Διόρθωση -150,00 €"}}},
      {72,
       500,
       11,
       {{"Ολογράφως: "}, {"χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά", 7}}},
  };
  return pages;
}

TEST(FirstRoad, AGreekInvoiceHasItsAmountsFoundOnTheGlyphsAndPainted) {
  using C = Confidence;
  const std::vector<Expected> expected = {
      {FT::MONEY_AMOUNT, "1.234,56 €", 0, C::HIGH, 1, 1},
      {FT::MONEY_AMOUNT, "€ 296,29", 0, C::HIGH, 1, 1},
      {FT::MONEY_AMOUNT, "1.530,85 ευρώ", 0, C::HIGH, 1, 1},
      {FT::MONEY_AMOUNT, "1.530,85 ΕΥΡΩ", 0, C::HIGH, 1, 1},
      {FT::MONEY_AMOUNT, "450,00", 0, C::HIGH, 1, 1},
      {FT::MONEY_AMOUNT, "1.080,85", 0, C::HIGH, 1, 1},
      {FT::MONEY_AMOUNT, "(150,00) €", 0, C::HIGH, 1, 1},
      // One box per word of the written amount.
      {FT::MONEY_AMOUNT, "χίλια πεντακόσια τριάντα ευρώ και ογδόντα πέντε λεπτά", 0, C::HIGH, 1, 8},
  };
  std::vector<Finding> located;
  expect_painted_whole(invoice(), expected, 8, located);
  for (const Finding& f : located) {
    ASSERT_TRUE(f.money) << f;
    EXPECT_EQ(f.source, "money_core") << f;
  }
  // Turned by /Rotate 90, the same amounts in the same order.
  std::vector<RoadPage> turned = invoice();
  turned[0].rotate = 90;
  std::vector<Finding> turned_located;
  expect_painted_whole(turned, expected, 8, turned_located);
  ASSERT_EQ(turned_located.size(), located.size());
  for (std::size_t i = 0; i < located.size(); ++i) {
    EXPECT_EQ(turned_located[i].text, located[i].text);
  }
}

// An amount from the text alone has a span and no box: the export reports it
// as "no_bbox" and paints nothing for it.
TEST(FirstRoad, AMoneyFindingOfPlainTextIsNeverPainted) {
  TempDir dir;
  const std::filesystem::path pdf = dir / "invoice.pdf";
  fixtures::write_file(pdf, road_pdf(invoice()));
  DetectionOptions options = main_window_options();
  const std::vector<Finding> found =
      money::text_findings(text::to_u32(source_analysis(pdf)->texts.at(0)), 0);
  ASSERT_FALSE(found.empty());
  for (const Finding& f : found) {
    ASSERT_FALSE(f.bbox);
    ASSERT_TRUE(f.money->source_span);
  }
  const VezizeionSummary summary = vezize_confirmed_findings(pdf, dir / "out.pdf", found, options);
  ASSERT_EQ(summary.outcomes.size(), found.size());
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_EQ(o.status, PaintStatus::no_bbox) << o.finding;
    EXPECT_TRUE(o.painted_boxes.empty()) << o.finding;
  }
  EXPECT_EQ(summary.unresolved().size(), found.size());
}

// The certificate as pages come turned: upright in page space on pages whose
// /Rotate shows the text running down the render, and drawn turned in
// landscape boxes that /Rotate shows upright. Everything is found, located
// and painted as on the upright pages, and each located rectangle, read in
// its page's frame, is the upright one moved by one shift per page.
TEST(FirstRoad, TheCertificateOnTurnedPagesIsPaintedAsOnUprightPages) {
  TempDir dir;
  const std::filesystem::path upright_pdf = dir / "upright.pdf";
  fixtures::write_file(upright_pdf, road_pdf(earnings_certificate()));
  const std::vector<Finding> upright =
      run_analysis(upright_pdf, main_window_options(), typed_name_targets()).located;

  for (const bool landscape : {false, true}) {
    SCOPED_TRACE(landscape ? "landscape boxes shown upright" : "/Rotate 90");
    std::vector<RoadPage> pages = earnings_certificate();
    for (RoadPage& page : pages) {
      page.rotate = landscape ? 0 : 90;
      page.landscape = landscape;
    }
    std::vector<Finding> located;
    expect_painted_whole(pages, certificate_values(), kValueCount, located);

    const std::filesystem::path pdf = dir / "turned.pdf";
    fixtures::write_file(pdf, road_pdf(pages));
    const pdf::Document doc = pdf::Document::open(pdf);
    std::vector<pdf::ReadingFrame> frames;
    for (int p = 0; p < doc.page_count(); ++p)
      frames.push_back(doc.load_page(p).text_page().frame());
    EXPECT_EQ(frames[0].quarter_turns(), landscape ? 0 : 1);
    EXPECT_EQ(frames[1].quarter_turns(), landscape ? 0 : 1);

    ASSERT_EQ(located.size(), upright.size());
    std::map<int, std::pair<double, double>> shifts;
    for (std::size_t i = 0; i < located.size(); ++i) {
      const Finding& f = located[i];
      const Finding& u = upright[i];
      ASSERT_EQ(f.text, u.text);
      ASSERT_EQ(f.page_number, u.page_number);
      const std::vector<BBox> rows = f.rectangles();
      const std::vector<BBox> upright_rows = u.rectangles();
      ASSERT_EQ(rows.size(), upright_rows.size()) << f;
      for (std::size_t k = 0; k < rows.size(); ++k) {
        const BBox r = frames[static_cast<std::size_t>(f.page_number)].to_frame(
            BBox{rows[k].x0, rows[k].y0, rows[k].x1, rows[k].y1});
        const auto [it, first] = shifts.emplace(
            f.page_number, std::pair{r.x0 - upright_rows[k].x0, r.y0 - upright_rows[k].y0});
        const auto [dx, dy] = it->second;
        EXPECT_NEAR(r.x0 - dx, upright_rows[k].x0, 1e-3) << f;
        EXPECT_NEAR(r.y0 - dy, upright_rows[k].y0, 1e-3) << f;
        EXPECT_NEAR(r.x1 - dx, upright_rows[k].x1, 1e-3) << f;
        EXPECT_NEAR(r.y1 - dy, upright_rows[k].y1, 1e-3) << f;
      }
    }
  }
}

TEST(FirstRoad, TheCertificateExportIsTheSameWhateverTheWorkerCount) {
  TempDir dir;
  const std::filesystem::path pdf = dir / "certificate.pdf";
  fixtures::write_file(pdf, road_pdf(earnings_certificate()));
  const DetectionOptions options = main_window_options();
  const NameTargets targets = typed_name_targets();
  const Road road = run_analysis(pdf, options, targets);
  ASSERT_FALSE(road.located.empty());

  std::optional<std::string> first;
  for (const int workers : {1, 2, rebuild_worker_count(2)}) {
    SCOPED_TRACE(workers);
    const RebuildWorkerLimit limit(workers);
    const std::filesystem::path output = dir / ("out-" + std::to_string(workers) + ".pdf");
    const VezizeionSummary summary =
        vezize_confirmed_findings(pdf, output, road.located, options, targets);
    EXPECT_TRUE(summary.unresolved().empty());
    const std::string bytes = fixtures::read_file(output);
    if (!first) first = bytes;
    EXPECT_TRUE(bytes == *first);
  }
}

// ---------------------------------------------------------------- what the text layer cannot place

// Values that the text detectors find but that the text layer does not
// place: a labelled name printed twice on one page and an IBAN that wraps
// from the end of a sentence to the start of the next line. Whatever the
// export cannot paint it must report as unresolved, never as painted, and
// the copy must still be a clean raster.
std::vector<RoadPage> unplaced_values() {
  std::vector<RoadPage> pages(1);
  pages[0].lines = {
      {72, 780, 11, {{"Ονοματεπώνυμο: "}, {"Γεώργιος Παπαδόπουλος", 0}}},
      {72, 750, 11, {{"Η πληρωμή έγινε στον λογαριασμό IBAN: "}, {"GR16 0110 1250 0000", 1}}},
      {72, 736, 11, {{"0001 2300 695", 1}, {" της τράπεζας."}}},
      {72, 700, 11, {{"Υπογραφή δικαιούχου: "}, {"Γεώργιος Παπαδόπουλος", 0}}},
  };
  return pages;
}

TEST(FirstRoad, WhatTheTextLayerCannotPlaceIsReportedNeverClaimedPainted) {
  TempDir dir;
  const std::vector<RoadPage> pages = unplaced_values();
  const std::filesystem::path pdf = dir / "unplaced.pdf";
  fixtures::write_file(pdf, road_pdf(pages));
  const std::string source_bytes = fixtures::read_file(pdf);
  const DetectionOptions options = main_window_options();

  const Road road = run_analysis(pdf, options, NameTargets{});
  EXPECT_EQ(road.kinds.native_page_numbers(), (std::vector<int>{0}));
  struct Found {
    FT type;
    std::string text;
    int page;
  };
  const std::vector<Found> found = {
      {FT::NAME, "Γεώργιος Παπαδόπουλος", 0},
      {FT::IBAN, "GR16 0110 1250 0000 0001 2300 695", 0},
  };
  for (const Found& e : found) {
    const bool detected =
        std::any_of(road.detected.begin(), road.detected.end(), [&](const Finding& f) {
          return f.type == e.type && f.text == e.text && f.page_number == e.page;
        });
    EXPECT_TRUE(detected) << e.text;
  }

  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "out.pdf", road.located, options);
  EXPECT_EQ(verify_sanitized(summary.output_path), 1);
  expect_no_text(summary.output_path);
  EXPECT_EQ(fixtures::read_file(pdf), source_bytes);

  const std::vector<Image> written = renders(summary.output_path);
  const std::vector<PaintOutcome> unresolved = summary.unresolved();
  for (const PaintOutcome& o : summary.outcomes) {
    const bool reported = std::find(unresolved.begin(), unresolved.end(), o) != unresolved.end();
    const bool listed = std::find(summary.findings.begin(), summary.findings.end(), o.finding) !=
                        summary.findings.end();
    if (o.status == PaintStatus::painted) {
      EXPECT_FALSE(reported) << o.finding;
      EXPECT_TRUE(listed) << o.finding;
      ASSERT_FALSE(o.painted_boxes.empty()) << o.finding;
      const Image& page = written.at(static_cast<std::size_t>(o.finding.page_number));
      for (const Box& b : o.painted_boxes) {
        EXPECT_LE(fixtures::brightest_inside(page, b, 2), 40) << o.finding;
      }
    } else {
      EXPECT_TRUE(reported) << o.finding;
      EXPECT_FALSE(listed) << o.finding;
      EXPECT_EQ(o.box_count, 0) << o.finding;
      EXPECT_TRUE(o.painted_boxes.empty()) << o.finding;
    }
  }
}

}  // namespace
}  // namespace quorvel
