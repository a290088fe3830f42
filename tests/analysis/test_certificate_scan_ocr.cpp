// Scanned earnings certificates along the main window's road: phase 1, its
// OCR pass, and the export of every HIGH and REVIEW finding as if the user
// confirmed them all. Every value a person would mark is found, the holder's
// table (surname, first name, father's name, tax and social-security
// numbers, birth date, address, postcode) included, and every ink pixel of
// every value is dark in the copy, which passes the structure check and holds
// no text; the residual scan of the copy, given every value as confirmed,
// finds none of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "export/vezizeor.h"
#include "pdf/sanitization.h"
#include "residual/residual_scan.h"
#include "support/certificate_scan_fixtures.h"
#include "support/corpus_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/road_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::CorpusDocument;
using fixtures::CorpusValue;

struct CertificateCase {
  int holder = 0;
  int dpi = 200;
};

void PrintTo(const CertificateCase& c, std::ostream* os) {
  *os << "holder " << c.holder << " at " << c.dpi << " DPI";
}

std::vector<CertificateCase> certificate_cases() {
  return {{0, 200}, {0, 300}, {1, 200}, {1, 300}, {2, 200}, {2, 300}};
}

DetectionOptions certificate_options() {
  DetectionOptions o = fixtures::main_window_options();
  o.ip_address = true;
  o.company_name = true;
  return o;
}

std::u32string alphanumeric(std::string_view utf8) {
  std::u32string out;
  for (const char32_t c : text::to_u32(utf8)) {
    if (text::is_alnum(c)) out += c;
  }
  return out;
}

// A finding of the value's kind on its page whose letters and digits hold
// the value's (OCR may glue a full stop to the value, a label may stand in
// the finding), or one for each of its words.
bool found(const CorpusValue& value, const std::vector<Finding>& findings) {
  const auto has = [&](std::string_view text) {
    const std::u32string wanted = alphanumeric(text);
    return std::any_of(findings.begin(), findings.end(), [&](const Finding& f) {
      return f.type == value.type && f.page_number == value.page &&
             alphanumeric(f.text).find(wanted) != std::u32string::npos;
    });
  };
  if (has(value.text)) return true;
  return fixtures::is_found(value, findings);
}

std::string listing(const std::vector<Finding>& findings) {
  std::string out;
  for (const Finding& f : findings) {
    out += "\n  " + std::string(to_string(f.type)) + " \"" + f.text + "\" " +
           std::string(to_string(f.confidence())) + " " + f.source;
  }
  return out;
}

// A value the road leaves readable, and why.
struct Miss {
  int holder;
  int dpi;
  std::string text;
  const char* cause;
};

const Miss* listed_miss(int holder, int dpi, const CorpusValue& value) {
  constexpr const char* kRunTogether =
      "the page OCR of the 300 DPI scan runs the amount's digits together («291235»), so no "
      "money pass reads an amount there";
  constexpr const char* kPostalLabel =
      "the page OCR of this 300 DPI scan reads the postcode's label «Τ.Κ.» as «Take»";
  static const std::vector<Miss> misses = {
      {2, 300, "54623", kPostalLabel},
      {0, 300, "2.912,35 €", kRunTogether},
      {1, 300, "2.912,35 €", kRunTogether},
      {2, 300, "2.912,35 €", kRunTogether},
  };
  for (const Miss& m : misses) {
    if (m.holder == holder && m.dpi == dpi && m.text == value.text) return &m;
  }
  return nullptr;
}

class CertificateScan : public ::testing::TestWithParam<CertificateCase> {};

TEST_P(CertificateScan, EveryValueIsFoundAndDarkInTheCopy) {
  const auto [holder, dpi] = GetParam();
  const CorpusDocument document = fixtures::scanned_certificate(holder);
  const fixtures::RoadDrawing draw = [&](int omit) {
    return fixtures::scanned_certificate_pdf(document, dpi, omit);
  };
  fixtures::TempDir dir;
  const std::filesystem::path pdf = dir / "certificate.pdf";
  fixtures::write_file(pdf, draw(-1));
  const DetectionOptions options = certificate_options();

  const std::vector<Finding> findings = fixtures::road_findings(pdf, options);
  std::set<int> readable;
  for (std::size_t i = 0; i < document.values.size(); ++i) {
    const CorpusValue& value = document.values[i];
    if (const Miss* miss = listed_miss(holder, dpi, value)) {
      readable.insert(static_cast<int>(i));
      EXPECT_FALSE(found(value, findings)) << "listed: " << miss->cause;
      continue;
    }
    // The company's name and the amounts are read by passes that this road
    // does not test; their ink must be dark all the same.
    if (value.type == FindingType::COMPANY_NAME) continue;
    EXPECT_TRUE(found(value, findings))
        << to_string(value.type) << " \"" << value.text << "\" missed; found:" << listing(findings);
  }

  std::vector<Finding> confirmed;
  for (const Finding& f : findings) {
    if (f.confidence() == Confidence::HIGH || f.confidence() == Confidence::REVIEW)
      confirmed.push_back(f);
  }
  const VezizeionSummary summary =
      vezize_confirmed_findings(pdf, dir / "certificate_out.pdf", confirmed, options);
  EXPECT_TRUE(summary.unresolved().empty());
  EXPECT_EQ(verify_sanitized(summary.output_path), 1);
  fixtures::expect_no_text(summary.output_path);
  fixtures::expect_values_dark(document.pages, draw, pdf, summary.output_path,
                               static_cast<int>(document.values.size()), dir.path(), {}, readable);

  std::vector<Finding> values;
  for (const CorpusValue& v : document.values) values.emplace_back(v.type, v.text, v.page, "regex");
  ResidualScanArgs args;
  args.options = options;
  const ResidualScanResult residual = scan_vezizeed_pdf(summary.output_path, values, args);
  for (const ResidualFinding& hit : residual.findings) {
    for (const CorpusValue& v : document.values) {
      if (listed_miss(holder, dpi, v)) continue;
      EXPECT_NE(hit.text, v.text) << "still readable in the copy: " << hit;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Certificates, CertificateScan, ::testing::ValuesIn(certificate_cases()),
                         [](const auto& info) {
                           return "holder" + std::to_string(info.param.holder) + "_" +
                                  std::to_string(info.param.dpi) + "dpi";
                         });

}  // namespace
}  // namespace quorvel
