// The labels and words of Greek statements, cards and tax forms with the
// packaged lexicons, down the native text road (phase 1 of a generated
// document) and through the page detector over the words an OCR pass reports
// for the same lines; and tax offices as the published table spells them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/vezizeor_analysis.h"
#include "base/text.h"
#include "e2e/statement_label_cases.h"
#include "fields/tax_offices.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/ocr_fixtures.h"
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::LabelCase;

TEST(StatementLabelsRoad, NativeTextFindsTheCardsPersonsAndOffices) {
  std::vector<const LabelCase*> printed;
  for (const LabelCase& c : fixtures::label_cases()) {
    if (!c.scan_only) printed.push_back(&c);
  }
  fixtures::TempDir dir;
  const std::filesystem::path pdf = dir / "statement.pdf";
  fixtures::write_file(pdf, fixtures::road_pdf(fixtures::label_case_page(printed)));
  const AnalysisFindings<Finding> held = analyze_pdf(pdf, fixtures::options_with_all(true));
  const std::vector<Finding> findings(held.begin(), held.end());
  for (const LabelCase* c : printed) fixtures::expect_label_case(*c, findings);
}

// The words of one OCR line per case, 12 pixels a character, lines 40
// pixels apart, each in a block of its own so that no label reaches the
// next case.
TEST(StatementLabelsRoad, OcrWordsFindTheCardsPayeesAndOffices) {
  std::vector<OcrWord> words;
  std::vector<const LabelCase*> read;
  for (const LabelCase& c : fixtures::label_cases()) {
    if (!c.page_detector) continue;
    const int row = static_cast<int>(read.size());
    int left = 100;
    for (const std::string& w : fixtures::label_case_words(c.line)) {
      const int width = 12 * static_cast<int>(text::u32(w).size());
      words.push_back(fixtures::ocr_word(w, left, 100 + 40 * row, width, 20, {row + 1, 1, 1}));
      left += width + 10;
    }
    read.push_back(&c);
  }
  std::vector<Finding> findings;
  for (const OcrFinding& r : find_ocr_findings(words, fixtures::options_with_all(true))) {
    findings.push_back(r.finding);
  }
  for (const LabelCase* c : read) fixtures::expect_label_case(*c, findings);
}

// Offices as the TAXISnet table of office codes spells them, each a complete
// name at the start of a value, with and without the ΔΟΥ designation.
TEST(StatementLabelsRoad, PublishedTaxOfficesAreCompleteNames) {
  const struct {
    const char* value;
    const char* name;  // the complete name at the start of the value
    bool full;         // the name is a full service designation
  } offices[] = {
      {"ΙΗ' ΑΘΗΝΩΝ, ΑΦΜ 094014201", "ΙΗ' ΑΘΗΝΩΝ", false},
      {"ΚΓ' Αθηνών", "ΚΓ' Αθηνών", false},
      {"Δ.Ο.Υ. Αγίου Κηρύκου Ικαρίας", "Δ.Ο.Υ. Αγίου Κηρύκου Ικαρίας", true},
      {"ΔΟΥ Ηρακλείου Αττικής", "ΔΟΥ Ηρακλείου Αττικής", true},
      {"Ν. ΗΡΑΚΛΕΙΟΥ", "Ν. ΗΡΑΚΛΕΙΟΥ", false},
      {"ΠΑΡΑΛΙΟΥ ΑΣΤΡΟΥΣ", "ΠΑΡΑΛΙΟΥ ΑΣΤΡΟΥΣ", false},
      {"ΦΑΕΕ ΑΘΗΝΩΝ", "ΦΑΕΕ ΑΘΗΝΩΝ", false},
      {"ΘΗΒΩΝ", "ΘΗΒΩΝ", false},
      {"Β' ΧΑΝΙΩΝ, ΤΚ 73100", "Β' ΧΑΝΙΩΝ", false},
      {"Δ.Ο.Υ. Λιμένα Χερσονήσου", "Δ.Ο.Υ. Λιμένα Χερσονήσου", true},
  };
  for (const auto& o : offices) {
    SCOPED_TRACE(o.value);
    EXPECT_EQ(longest_match(text::u32(o.value)), text::u32(o.name).size());
    EXPECT_EQ(full_office_index().contains(normalize_office(text::u32(o.name))), o.full);
  }
  // Places that no published list names as an office are no office.
  for (const char* place : {"Ραφήνας", "Κερατσινίου", "Καισαριανής", "Θέρμης", "Σίνδου"}) {
    EXPECT_EQ(longest_match(text::u32(place)), 0u) << place;
  }
}

}  // namespace
}  // namespace quorvel
