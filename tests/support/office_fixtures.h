// Documents printed the way office programs print them: each line one text
// object, a tab between table cells written as a tab character whose glyph
// is blank and whose gap runs to the next tab stop, a no-break space between
// an amount and its "€", and justified lines whose plain spaces are widened
// by a gap of their own.
//
// The statement has two A4 pages: the first on a media box whose corner is
// (100, 100) with a crop box inset inside it, the second shown turned by
// /Rotate 90.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "flow/export_run.h"
#include "review/file_review.h"
#include "support/corpus_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel::fixtures {

// The tab stops of every line, in points from the line's start: a tab ends
// at the first of them past the text before it.
inline constexpr double kOfficeTabStops[] = {98, 328, 376, 450};

// How far a justified line widens each of its plain spaces, in points.
inline constexpr double kJustifyGap = 5.5;

// A document of office-printed pages. `justified[p]` holds the indices of
// the lines of page p that are justified.
struct OfficeDocument {
  CorpusDocument document;
  std::vector<std::set<std::size_t>> justified;
};

// A bank statement: the holder's name, address and IBAN in label and value
// cells, three dated movements in a table (the date, the description and the
// amount in cells; two amounts with a no-break space before "€", one with a
// tab), a justified paragraph naming the closing balance and a co-holder,
// and on the turned page a phone number, a postal code and a transfer amount.
OfficeDocument office_statement();

// A receipt of one upright A4 page whose justified lines name a person in
// full, first name and surname ("Μαρία Κωνσταντίνου"), under a label, and an
// amount paid.
OfficeDocument office_letter();
inline constexpr const char* kLetterFirstName = "Μαρία";
inline constexpr const char* kLetterPerson = "Μαρία Κωνσταντίνου";

// The document's bytes; the pieces of index `omit` are left out (their
// advance kept, so every other glyph stays where it was).
std::string office_pdf(const OfficeDocument& office, int omit = -1);

// An office document written into a temporary folder of its own.
struct OfficeFile {
  explicit OfficeFile(OfficeDocument office);
  OfficeFile(const OfficeFile&) = delete;
  OfficeFile& operator=(const OfficeFile&) = delete;

  // The copy passes the structure check with the document's page count and
  // holds no text, the source is untouched, and every ink pixel of every
  // value but those of `readable` is dark in it (those keep some ink light).
  void expect_sound_copy(const std::filesystem::path& output, const std::set<int>& readable) const;

  OfficeDocument office;
  TempDir dir;
  std::filesystem::path pdf;
  std::string source_bytes;
};

// A document analysed as the main window's workers analyse it: phase 1
// (run_phase1), then the phase-2 sweep (run_phase2) folded into the record
// with its check states (merge_new_findings). `phase1` keeps what phase 1
// listed on its own.
struct MainWindowAnalysis {
  std::vector<Finding> phase1;
  std::shared_ptr<FileReview> review;
};
MainWindowAnalysis analysed_as_main_window(const std::filesystem::path& pdf,
                                           const DetectionOptions& options);

// Whether two findings stand at one place: on one page, with overlapping
// boxes.
bool boxes_overlap(const Finding& a, const Finding& b);

// The export of one reviewed document as the main window's worker runs it,
// in the simple mode, with or without the verification of the copy.
export_flow::ExportRun exported_as_main_window(const FileReview& review,
                                               const DetectionOptions& options, bool full);

// The residual hits of an export run's outputs, one line each.
std::string residual_hits_of(const export_flow::ExportRun& run);

// What is kept beside a copy of `run`: the verification's status of
// `result`, then its residual hits and the count of its alerts that block
// (as the review summary counts them), when the report holds it.
std::string verdict_of(const FileVezizeionResult& result, const export_flow::ExportRun& run);

}  // namespace quorvel::fixtures
