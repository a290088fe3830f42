// The corpus of generated Greek documents along the whole road with real
// OCR: the document analysis (phase 1), its OCR pass over the native pages
// (phase 2), and the export of every HIGH and REVIEW finding as if the user
// confirmed them all, for each document written native, scanned, mixed, with
// an OCR sandwich page and (the form) as a filled AcroForm. Each value a
// person would mark is found, and every ink pixel of it is dark in the copy;
// every outcome is painted or has nothing to paint; the copy passes the
// structure check and holds no text. The values the road misses are listed
// below with their cause and what the copy shows of them: a miss not listed
// fails, and so does a listed miss that is found, or painted where the list
// says it stays readable.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "export/vezizeor.h"
#include "pdf/sanitization.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

using namespace fixtures::low_scan;

using fixtures::CorpusDocument;
using fixtures::CorpusKind;
using fixtures::CorpusValue;
using fixtures::CorpusVariant;

// What the road makes of a value that it does not find and paint.
enum class Gap {
  // Not found, and its ink stays readable in the copy.
  missed,
  // Not found as its kind and text, but painted all the same under a
  // finding of other text: every ink pixel of it is dark.
  painted_anyway,
  // Found on the invisible text layer and painted where that text lies;
  // the scan under it is skewed away from the text, and the OCR misses the
  // value on the image, so part of its ink stays readable.
  found_unpainted,
};

// A value the road does not find, and why.
struct Miss {
  CorpusKind kind;
  CorpusVariant variant;
  std::string text;
  int page = 0;
  Gap gap;
  const char* cause;
};

const std::vector<Miss>& listed_misses() {
  using K = CorpusKind;
  using V = CorpusVariant;
  constexpr const char* kMicro =
      "OCR reads the mu of the word as the micro sign, so the kind's pattern takes less than "
      "the value; the whole word's box is painted";
  constexpr const char* kPostalLabel = "OCR reads the label «Τ.Κ.:» of the scan as «eK:»";
  static const std::vector<Miss> misses = [&] {
    std::vector<Miss> out;
    // The first page is scanned in both variants.
    for (const V v : {V::scanned, V::mixed}) {
      const std::vector<Miss> first_page = {
          {K::earnings_certificate, v, "Πανεπιστημίου 42", 0, Gap::painted_anyway, kMicro},
          {K::earnings_certificate, v, "10679", 0, Gap::missed, kPostalLabel},
          {K::lease, v, "Μαρίνα Οικονομίδου", 0, Gap::painted_anyway, kMicro},
      };
      out.insert(out.end(), first_page.begin(), first_page.end());
    }
    const std::vector<Miss> sandwich = {
        {K::earnings_certificate, V::sandwich, "10679", 0, Gap::found_unpainted, kPostalLabel},
    };
    out.insert(out.end(), sandwich.begin(), sandwich.end());
    // The values of the forms live on the page images alone.
    const std::vector<Miss> fields = {
        {K::earnings_certificate, V::acroform, "Πανεπιστημίου 42", 0, Gap::painted_anyway, kMicro},
    };
    out.insert(out.end(), fields.begin(), fields.end());
    // The scans at 200 DPI.
    constexpr const char* kStrayLetter =
        "OCR reads a stray accented letter into the surname («Παπἀαδόπουλος»), so the name is "
        "found with other text; its box is painted";
    constexpr const char* kCutStreet =
        "OCR of the 200 DPI scan cuts the street name, so the address is found as «ίου 42»; "
        "its box is painted";
    const V low = V::scanned_200dpi;
    const std::vector<Miss> low_scans = {
        {K::earnings_certificate, low, "Γεώργιος Παπαδόπουλος", 0, Gap::painted_anyway,
         kStrayLetter},
        {K::earnings_certificate, low, "Πανεπιστημίου 42", 0, Gap::painted_anyway, kCutStreet},
        {K::earnings_certificate, low, "10679", 0, Gap::missed, kLowPostal},
        {K::lease, low, "Μαρίνα Οικονομίδου", 0, Gap::painted_anyway, kMicro},
    };
    out.insert(out.end(), low_scans.begin(), low_scans.end());
    return out;
  }();
  return misses;
}

// The findings of a page, one a line, for a failure message.
std::string on_page(const std::vector<Finding>& findings, int page) {
  std::string out;
  for (const Finding& f : findings) {
    if (f.page_number != page) continue;
    out += "\n  " + std::string(to_string(f.type)) + " \"" + f.text + "\" " +
           std::string(to_string(f.confidence())) + " " + f.source;
  }
  return out;
}

class CorpusRoad : public ::testing::TestWithParam<fixtures::CorpusCase> {};

TEST_P(CorpusRoad, EveryMarkedValueIsFoundAndDarkInTheCopy) {
  const auto [kind, variant] = GetParam();
  const fixtures::CorpusFile file(GetParam());
  const CorpusDocument& document = file.document;
  const std::filesystem::path& pdf = file.pdf;
  const DetectionOptions options = fixtures::main_window_options();

  const std::vector<Finding> findings = fixtures::road_findings(pdf, options);
  std::set<int> readable;  // the values whose ink the copy leaves readable
  for (std::size_t i = 0; i < document.values.size(); ++i) {
    const CorpusValue& value = document.values[i];
    SCOPED_TRACE(std::string(to_string(value.type)) + " " + value.text + " p" +
                 std::to_string(value.page));
    const bool found = fixtures::is_found(value, findings);
    if (const Miss* miss = fixtures::listed_miss(listed_misses(), kind, variant, value)) {
      EXPECT_EQ(found, miss->gap == Gap::found_unpainted) << "listed: " << miss->cause;
      if (miss->gap != Gap::painted_anyway) readable.insert(static_cast<int>(i));
    } else {
      EXPECT_TRUE(found) << "missed; found on the page:" << on_page(findings, value.page);
    }
  }

  std::vector<Finding> confirmed;
  for (const Finding& f : findings) {
    if (f.confidence() == Confidence::HIGH || f.confidence() == Confidence::REVIEW)
      confirmed.push_back(f);
  }
  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, file.dir / "document_out.pdf", confirmed, options);
  for (const PaintOutcome& o : summary.outcomes) {
    EXPECT_TRUE(o.status == PaintStatus::painted || o.status == PaintStatus::non_rendering)
        << o.status << " " << o.finding;
  }
  EXPECT_TRUE(summary.unresolved().empty());
  file.expect_sound_copy(summary.output_path, readable);
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusRoad, ::testing::ValuesIn(fixtures::corpus_cases()),
                         [](const auto& info) { return fixtures::corpus_case_name(info.param); });

}  // namespace
}  // namespace quorvel
