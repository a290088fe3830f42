/*
 * Prints documents with known values the way office programs lay them out, takes them through
 * analysis and export, and describes or checks the outcome. The builders list lines as pieces,
 * some of them marked values, and office_pdf turns these into content streams. It can also leave
 * one value out without moving the rest, which is how the check of a copy asks about values one at
 * a time. The analysis yields a record that the export takes a copy of, and the last functions put
 * the export's result into text. Failures are reported through GoogleTest, so these helpers belong
 * inside a running test.
 */
#include "support/office_fixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <utility>

#include "base/geometry.h"
#include "base/text.h"
#include "flow/analysis_runs.h"
#include "flow/file_review_build.h"
#include "pdf/sanitization.h"
#include "support/pdf_fixtures.h"

namespace quorvel::fixtures {

namespace {

using FT = FindingType;

// The advance of the blank glyph that prints a tab, in thousandths of an em.
constexpr int kTabGlyphWidth = 250;

std::string number(double v) {
  char buffer[32];
  // Fixed notation is needed because PDF numbers allow no exponent.
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  return buffer;
}


double next_tab_stop(double after) {
  for (const double stop : kOfficeTabStops) {
    // The stops ascend, so the first one past the text is the nearest. A position exactly on a
    // stop moves on to the next: 98 gives 328. Past 450 a tab simply adds 36 points.
    if (stop > after) return stop;
  }
  return after + 36;
}

// One line as one text object: "BT ... [ ... ] TJ ET", every glyph placed
// by its advance, tabs and justified spaces widened by numbers of the
// array, and a left-out piece's glyphs replaced by their advance.
std::string line_object(DejaVuFont& font, const Line& line, double x, double y, bool justified,
                        int omit) {
  std::string array;
  double advance = 0;  // points from the line's start
  const auto shift = [&](double points) {
    // TJ subtracts its numbers, in thousandths of the font size, so moving right takes a negative
    // one: 5.5 points at size 11 is written as -500.000.
    if (points != 0) array += " " + number(-points / line.size * 1000) + " ";
  };
  for (const Piece& piece : line.pieces) {
    const bool drawn = piece.value != omit;
    for (const char32_t c : text::to_u32(piece.text)) {
      std::string code;
      double width = 0;
      double gap = 0;
      if (c == U'\t') {
        code = font.blank_hex(U'\t', kTabGlyphWidth);
        width = kTabGlyphWidth / 1000.0 * line.size;
        // The stop is sought past the blank glyph, not past the text. At size 11 the glyph is 2.75
        // points wide, so text ending at 60 gets a gap of 35.25 up to 98, while text ending at 96
        // goes on to 328.
        gap = next_tab_stop(advance + width) - (advance + width);
      } else {
        // Every glyph goes into the font, drawn or not.
        code = font.hex(text::to_utf8(c));
        width = font.advance_em(c) * line.size;
        // Only the plain space is widened; a no-break space keeps its width, so an amount stays
        // close to its "€".
        if (c == U' ' && justified) gap = kJustifyGap;
      }
      if (drawn) {
        array += code;
        shift(gap);
      } else {
        // The move stands in for the glyph and its gap. As the advance also grows as usual, later
        // tabs reach the same stops as in the full print.
        shift(width + gap);
      }
      advance += width + gap;
    }
  }
  return "BT /FG " + number(line.size) + " Tf " + number(x) + " " + number(y) + " Td [" + array +
         "] TJ ET\n";
}

// Two A4 pages: the first on a media box whose corner is (100, 100), shown
// through a crop box inset by 14 and 9 points; the second turned by
// /Rotate 90.
std::vector<RoadPage> office_pages() {
  std::vector<RoadPage> pages(2);
  pages[0].media_box = {100, 100, 695, 942};
  pages[0].crop_box = std::array<double, 4>{114, 109, 681, 933};
  pages[1].rotate = 90;
  return pages;
}

}  // namespace

OfficeDocument office_statement() {
  OfficeDocument office{{CorpusKind::bank_statement, office_pages(), {}}, {{}, {}}};
  CorpusDocument& d = office.document;
  Marks v(d.values);
  RoadPage& first = d.pages[0];
  first.lines = {
      {72, 780, 14, {{"ΑΝΤΙΓΡΑΦΟ ΚΙΝΗΣΗΣ ΛΟΓΑΡΙΑΣΜΟΥ"}}},
      {72, 750, 11, {{"Δικαιούχος:\t"}, v(FT::NAME, "Ελένη Λαμπροπούλου")}},
      {72, 732, 11, {{"Διεύθυνση:\t"}, v(FT::ADDRESS, "Αγίας Σοφίας 15")}},
      {72, 714, 11, {{"IBAN:\t"}, v(FT::IBAN, "GR16 0110 1250 0000 0001 2300 695")}},
      {72, 680, 11, {{"Ημερομηνία\tΠεριγραφή\tΠοσό (€)"}}},
  };
  struct Movement {
    const char* date;
    const char* what;
    const char* amount;
  };
  double y = 660;
  // The columns come from the tab stops alone: the description starts at 98 points, the amount at
  // 328, and the "€" after the last amount's tab at 376.
  for (const Movement& m : {Movement{"01/03/2024", "Μισθοδοσία", "2.150,00\u00a0€"},
                            Movement{"04/03/2024", "Αγορά καυσίμων", "85,20\u00a0€"},
                            Movement{"08/03/2024", "Πληρωμή ενοικίου", "312,45\t€"}}) {
    first.lines.push_back({72,
                           y,
                           11,
                           {v(FT::DATE, m.date),
                            {std::string("\t") + m.what + "\t"},
                            v(FT::MONEY_AMOUNT, m.amount)}});
    y -= 20;
  }
  // The indices are taken before the two lines are added: five lines and three movements make them
  // 8 and 9.
  office.justified[0] = {first.lines.size(), first.lines.size() + 1};
  first.lines.push_back({72,
                         580,
                         11,
                         {{"Το υπόλοιπο του λογαριασμού στο τέλος της περιόδου ήταν "},
                          v(FT::MONEY_AMOUNT, "6.222,38\u00a0€"),
                          {" και"}}});
  // This line carries on the sentence above. The spaces inside the name are widened too, so its
  // two words stand farther apart than in the other lines.
  first.lines.push_back({72,
                         564,
                         11,
                         {{"συνδικαιούχος του λογαριασμού είναι ο κ. "},
                          v(FT::NAME, "Γεώργιος Παπαγεωργίου"),
                          {" από το 2019"}}});

  // This has to come before the second page's values are marked, so that they are counted to page
  // index 1.
  v.on_page(1);
  RoadPage& second = d.pages[1];
  second.lines = {
      {72, 780, 11, {{"Σελίδα 2 από 2"}}},
      {72, 750, 11, {{"Ποσό μεταφοράς:\t"}, v(FT::MONEY_AMOUNT, "1.752,35\u00a0€")}},
      {72, 730, 11, {{"Τηλέφωνο:\t"}, v(FT::PHONE, "210 3456789")}},
      {72, 710, 11, {{"Τ.Κ.:\t"}, v(FT::POSTAL_CODE, "10679")}},
  };
  return office;
}

OfficeDocument office_letter() {
  OfficeDocument office{{CorpusKind::lease, {RoadPage{}}, {}}, {{0, 1}}};
  CorpusDocument& d = office.document;
  Marks v(d.values);
  d.pages[0].lines = {
      {72, 760, 11, {{"Ονοματεπώνυμο: "}, v(FT::NAME, kLetterPerson)}},
      {72, 744, 11, {{"Ποσό πληρωμής: "}, v(FT::MONEY_AMOUNT, "1.250,00\u00a0€")}},
  };
  return office;
}

std::string office_pdf(const OfficeDocument& office, int omit) {
  FixtureDoc doc;
  const CorpusDocument& d = office.document;
  for (std::size_t p = 0; p < d.pages.size(); ++p) {
    const RoadPage& page = d.pages[p];
    PageSpec layout = road_page_frame(page);
    layout.content = rules_content(page);
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      const Line& line = page.lines[i];
      // The list of justified lines may be shorter than the list of pages; pages past its end have
      // none.
      const bool justified = p < office.justified.size() && office.justified[p].contains(i);
      // Line positions count from the media box corner: on the statement's first page x 72 becomes
      // 172 and y 780 becomes 880.
      layout.content += line_object(doc.font(), line, page.media_box[0] + line.x,
                                    page.media_box[1] + line.y, justified, omit);
    }
    doc.add_page(page.landscape ? landscape_turned(std::move(layout)) : std::move(layout));
  }
  return doc.bytes();
}

// The path is built from `dir`, which works because members are initialised in the order of their
// declaration and `dir` comes before `pdf`.
OfficeFile::OfficeFile(OfficeDocument document) : office(std::move(document)), pdf(dir / "office.pdf") {
  write_file(pdf, office_pdf(office));
  source_bytes = read_file(pdf);
}

void OfficeFile::expect_sound_copy(const std::filesystem::path& output,
                                   const std::set<int>& readable) const {
  const CorpusDocument& d = office.document;
  EXPECT_EQ(verify_sanitized(output), static_cast<int>(d.pages.size()));
  expect_no_text(output);
  EXPECT_EQ(read_file(pdf), source_bytes);
  // The callback prints the document again without one value, so a comparison with the source can
  // tell that value's ink from the rest.
  expect_values_dark(
      d.pages, [this](int omit) { return office_pdf(office, omit); }, pdf, output,
      static_cast<int>(d.values.size()), dir.path(), {}, readable);
}

MainWindowAnalysis analysed_as_main_window(const std::filesystem::path& pdf,
                                           const DetectionOptions& options) {
  const NameTargets targets = combined_name_targets({}, {});
  MainWindowAnalysis out;
  AnalysisQueue first;
  run_phase1({pdf}, options, targets, first);
  // The loop ends at the first empty read, so it relies on phase 1 having posted all its messages
  // before it returned.
  while (auto message = first.try_get()) {
    if (auto* done = std::get_if<AnalysisDone>(&*message)) out.review = done->reviews.at(0);
  }
  if (out.review == nullptr) {
    ADD_FAILURE() << "phase 1 gave no record";
    return out;
  }
  // The findings are copied by value here because phase 2 is merged into the same record, which
  // would otherwise change what phase 1 is said to have found.
  for (const auto& f : out.review->findings) out.phase1.push_back(*f);

  AnalysisQueue second;
  run_phase2(augment_jobs({out.review}), options, targets, second);
  while (auto message = second.try_get()) {
    if (auto* merge = std::get_if<AugmentationMerge>(&*message)) {
      // The check states are taken from the record just before each merge, so they include what
      // earlier merges left there.
      const SavedChecks saved = with_checks_of(SavedChecks{}, *merge->record);
      merge_new_findings(*merge->record, merge->findings, saved, options);
    } else if (auto* complete = std::get_if<AugmentationComplete>(&*message)) {
      // The reader of the queue sets the status, and the check after the loop is there for a sweep
      // that ends without this message.
      complete->record->augmentation_status = "completed";
    } else if (std::holds_alternative<AugmentationFailed>(*message)) {
      ADD_FAILURE() << "phase 2 failed";
    }
  }
  EXPECT_EQ(out.review->augmentation_status, "completed");
  return out;
}

bool boxes_overlap(const Finding& a, const Finding& b) {
  if (!a.bbox || !b.bbox || a.page_number != b.page_number) return false;
  for (const BBox& p : a.rectangles()) {
    // Every pair of rectangles is tried, so a finding made of several parts matches if any one
    // part overlaps.
    for (const BBox& q : b.rectangles()) {
      if (overlaps(p, q)) return true;
    }
  }
  return false;
}

export_flow::ExportRun exported_as_main_window(const FileReview& review,
                                               const DetectionOptions& options, bool full) {
  export_flow::ExportSnapshot snapshot;
  snapshot.options = options;
  snapshot.name_targets = combined_name_targets({}, {});
  // The export works on a deep copy, so the caller's record can be exported again, for instance
  // with the other verification setting.
  snapshot.reviews = {review.deep_copy()};
  snapshot.simple_mode = true;
  snapshot.full_verification = full;
  std::string refusal;
  export_flow::ExportCallbacks callbacks;
  callbacks.refused = [&refusal](const std::string& message, const std::string&) {
    refusal = message;
  };
  std::optional<export_flow::ExportRun> run = export_flow::run_export(snapshot, callbacks);
  // A refusal is recorded as a test failure, and an empty run is returned so that the caller can
  // go on.
  if (!run) {
    ADD_FAILURE() << "the export gate refused: " << refusal;
    return {};
  }
  return std::move(*run);
}

std::string residual_hits_of(const export_flow::ExportRun& run) {
  std::string out;
  for (const auto& [path, outcome] : run.residual_results) {
    // Outcomes of another kind add nothing, so an empty string means that no hits were listed, not
    // that a scan took place.
    if (const auto* scan = std::get_if<ResidualScanResult>(&outcome)) {
      for (const ResidualFinding& h : scan->findings) {
        out += "\n  p" + std::to_string(h.page_number) + " " + h.label + " \"" + h.text + "\"";
        for (const BBox& b : h.bbox_parts) {
          char box[96];
          std::snprintf(box, sizeof box, " (%.1f, %.1f, %.1f, %.1f)", b.x0, b.y0, b.x1, b.y1);
          out += box;
        }
      }
    }
  }
  return out;
}

std::string verdict_of(const FileVezizeionResult& result, const export_flow::ExportRun& run) {
  std::string blocking;
  // Each key is looked for before it is read, because indexing a const JSON object by a missing
  // key is undefined.
  if (result.preflight && result.preflight->contains("residual_review_summary")) {
    const auto& summary = (*result.preflight)["residual_review_summary"];
    if (summary.contains("automatically_blocking")) {
      blocking = "\nblocking " + summary["automatically_blocking"].dump();
    }
  }
  // What else the verdict rests on: its reasons, the regions left for the
  // user's check and the ink no reading read.
  std::string grounds;
  if (result.preflight) {
    const auto& report = *result.preflight;
    // Reasons must be JSON strings, as get throws on another type; the regions and the ink are
    // dumped whatever their form.
    if (report.contains("reasons"))
      for (const auto& reason : report["reasons"])
        grounds += "\nreason " + reason.get<std::string>();
    if (report.contains("structured_review_regions"))
      for (const auto& row : report["structured_review_regions"]) grounds += "\nregion " + row.dump();
    if (report.contains("unread_ink"))
      for (const auto& ink : report["unread_ink"]) grounds += "\nunread " + ink.dump();
  }
  // Without a report the status is empty, but the hits of the run are still listed.
  return (result.preflight ? result.preflight->value("preflight_status", "") : std::string()) +
         residual_hits_of(run) + blocking + grounds + "\n";
}

}  // namespace quorvel::fixtures
