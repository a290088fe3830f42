// Values that a justified paragraph breaks at a line end, on scanned pages
// read by OCR: the corpus lease (an IBAN without a label before it), a
// notice of our own exported by LibreOffice (two IBANs and two phone
// numbers broken between their groups, and a reference number broken
// before a number that does not continue it) and the notice whose second
// IBAN OCR reads with an O in its check digits. Each value is found whole,
// with one box per line around its pieces alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "base/text.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_files.h"
#include "support/detector_support.h"
#include "support/road_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

const fs::path kOwnDocuments = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "office";

// Digits and letters only.
std::string compact(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (std::isalnum(static_cast<unsigned char>(c))) out.push_back(c);
  }
  return out;
}

struct Read {
  OcrEvidence words;
  std::vector<OcrFinding> findings;
};

Read read_first_page(const fs::path& pdf) {
  const auto doc = pdf::Document::open(pdf);
  Read r;
  r.words = ocr_words(render_page_to_image(doc.load_page(0)));
  r.findings = find_ocr_findings(r.words, fixtures::main_window_options(), nullptr, 0);
  return r;
}

// The compact texts of the OCR words whose middle lies inside `box`.
std::string words_in(const OcrEvidence& words, const Box& box) {
  std::string out;
  for (const OcrWord& w : words) {
    const double x = w.left + w.width / 2;
    const double y = w.top + w.height / 2;
    if (x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1) out += compact(w.text);
  }
  return out;
}

struct Wrapped {
  FindingType type;
  const char* value;
  // The value's piece on each line, as printed.
  std::vector<const char*> pieces;
};

struct Scan {
  const char* name;
  bool own;
  std::vector<Wrapped> values;
  // Numbers printed across a line end that no finding may join.
  std::vector<const char*> apart = {};
};

class WrappedValuesOnScans : public ::testing::TestWithParam<Scan> {};

TEST_P(WrappedValuesOnScans, FoundWholeWithOneBoxPerLineAroundThePieces) {
  fs::path pdf = kOwnDocuments / GetParam().name;
  if (!GetParam().own) {
    QUORVEL_CORPUS_FILE_OR_SKIP(corpus, GetParam().name);
    pdf = corpus;
  }
  const Read read = read_first_page(pdf);
  for (const Wrapped& want : GetParam().values) {
    const auto it =
        std::find_if(read.findings.begin(), read.findings.end(), [&](const OcrFinding& f) {
          return f.finding.type == want.type && compact(f.finding.text) == compact(want.value);
        });
    ASSERT_NE(it, read.findings.end()) << want.value << " is not found";
    ASSERT_EQ(it->content_box_parts.size(), want.pieces.size()) << want.value;
    for (std::size_t i = 0; i < want.pieces.size(); ++i) {
      EXPECT_EQ(words_in(read.words, it->content_box_parts[i]), compact(want.pieces[i]))
          << want.value << ", line " << i;
    }
  }
  for (const char* number : GetParam().apart) {
    for (const OcrFinding& f : read.findings) {
      if (f.finding.type != FindingType::PHONE && f.finding.type != FindingType::IBAN) continue;
      EXPECT_EQ(compact(f.finding.text).find(compact(number)), std::string::npos)
          << f.finding.text << " joins " << number;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Scans, WrappedValuesOnScans,
    ::testing::Values(Scan{"printed/lease_scanned.pdf",
                           false,
                           {{FindingType::IBAN,
                             "GR82 0264 1775 7023 0393 8332 452",
                             {"GR82 0264", "1775 7023 0393 8332 452."}}}},
                      Scan{"e_notice_scanned.pdf",
                           true,
                           {{FindingType::IBAN,
                             "GR52 0269 0759 4416 2073 8812 905",
                             {"GR52 0269 0759 4416", "2073 8812 905"}},
                            {FindingType::IBAN,
                             "GR03 0110 2450 0000 2459 6318 227",
                             {"GRO3 0110 2450 0000 2459", "6318 227"}}}},
                      Scan{"f_deposit_scanned.pdf",
                           true,
                           {{FindingType::IBAN,
                             "GR82 0140 1280 0000 0000 7182 643",
                             {"GR82 0140 1280 0000", "0000 7182 643"}},
                            {FindingType::PHONE, "210 7654321", {"210", "7654321"}},
                            {FindingType::PHONE, "0030 6944 123 456", {"0030 6944", "123 456"}}},
                           {"2108 4471"}}),
    [](const auto& info) {
      std::string n = fs::path(info.param.name).stem().string();
      for (char& c : n) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return n;
    });

}  // namespace
}  // namespace quorvel
