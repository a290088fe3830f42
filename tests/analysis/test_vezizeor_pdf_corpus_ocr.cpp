// The corpus of generated Greek documents through the automatic
// detect-and-vezize path with real OCR, each document written native,
// scanned, mixed, with an OCR sandwich page and (the forms) as a filled
// AcroForm: every ink pixel of each value a person would mark is dark in the
// copy, but for the values listed below with their cause; the copy passes
// the structure check and holds no text, and the source is untouched.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "analysis/vezizeor_pdf.h"
#include "pdf/sanitization.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using namespace fixtures::low_scan;

using fixtures::CorpusDocument;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;

// A value whose ink the copy leaves readable, and why.
struct Miss {
  CorpusKind kind;
  CorpusVariant variant;
  std::string text;
  int page = 0;
  const char* cause;
};

const std::vector<Miss>& listed_misses() {
  using K = CorpusKind;
  using V = CorpusVariant;
  constexpr const char* kPostalLabel = "OCR reads the label «Τ.Κ.:» of the scan as «eK:»";
  constexpr const char* kInvisibleOnly =
      "found on the invisible text layer alone (OCR misses it as above); that paint covers the "
      "glyph boxes and two pixels, and a few pixels of the scan's ink lie beyond them";
  constexpr const char* kBareAmount =
      "an amount without a currency sign in a table's amount column: the text detectors "
      "do not take it (phase 1's money passes over the glyphs are not part of this path), nor "
      "does the OCR page detector on this native page";
  constexpr const char* kTurnedTotal =
      "the total of the turned scanned page: the OCR page detector and the given-name pairs "
      "that the scanned-page writer runs do not take it";
  static const std::vector<Miss> misses = [&] {
    std::vector<Miss> out;
    for (const V v : {V::scanned, V::mixed}) {
      const std::vector<Miss> first_page = {
          {K::earnings_certificate, v, "10679", 0, kPostalLabel},
      };
      out.insert(out.end(), first_page.begin(), first_page.end());
    }
    const std::vector<Miss> others = {
        {K::earnings_certificate, V::sandwich, "10679", 0, kInvisibleOnly},
        {K::bank_statement, V::native, "2.150,00", 0, kBareAmount},
        {K::bank_statement, V::native, "85,20", 0, kBareAmount},
        {K::bank_statement, V::scanned, "1.752,35 €", 1, kTurnedTotal},
    };
    out.insert(out.end(), others.begin(), others.end());
    // The scans at 200 DPI.
    constexpr const char* kLowAmount =
        "the OCR page detector does not take this amount on the 200 DPI scan";
    const V low = V::scanned_200dpi;
    const std::vector<Miss> low_scans = {
        {K::earnings_certificate, low, "10679", 0, kLowPostal},
        {K::earnings_certificate, low, "2.315,40 €", 0, kLowAmount},
        {K::bank_statement, low, "1.752,35 €", 1, kTurnedTotal},
        {K::bank_statement, low, "2.150,00", 0,
         "found and painted, but the OCR box of its last figure ends a pixel short of the "
         "figure's ink on the 200 DPI scan"},
    };
    out.insert(out.end(), low_scans.begin(), low_scans.end());
    const std::vector<std::string> amounts = {"480,50", "95,20", "730,00"};
    for (const std::string& amount : amounts) {
      out.push_back({K::ruled_table, V::native, amount, 0, kBareAmount});
    }
    return out;
  }();
  return misses;
}

class CorpusVezize : public ::testing::TestWithParam<fixtures::CorpusCase> {};

TEST_P(CorpusVezize, EveryMarkedValueIsDarkInTheCopy) {
  const auto [kind, variant] = GetParam();
  const fixtures::CorpusFile file(GetParam());
  const CorpusDocument& document = file.document;
  const std::filesystem::path& pdf = file.pdf;
  const VezizeionSummary summary =
      vezize_pdf(pdf, file.dir / "document_out.pdf", fixtures::main_window_options());
  std::set<int> readable;
  for (std::size_t i = 0; i < document.values.size(); ++i) {
    if (fixtures::listed_miss(listed_misses(), kind, variant, document.values[i]))
      readable.insert(static_cast<int>(i));
  }
  file.expect_sound_copy(summary.output_path, readable);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusVezize, ::testing::ValuesIn(fixtures::corpus_cases()),
                         [](const auto& info) { return fixtures::corpus_case_name(info.param); });

}  // namespace
}  // namespace quorvel
