#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/detector_support.h"
#include "support/scanned_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

using fixtures::DrawnLabel;
using fixtures::MarkedValue;

// A declaration, a certificate and a filing page as a scanner returns them
// (skewed, noisy, JPEG; one page at an offset box, one stored sideways),
// rendered at DEFAULT_DPI and read by OCR once for every test of the file.
struct ReadCorpus {
  fixtures::TempDir dir;
  fixtures::ScannedCorpus corpus;
  std::vector<OcrEvidence> pages;

  ReadCorpus()
      : corpus(fixtures::scanned_copy_pdf(fixtures::scanned_corpus_pdf(dir / "native.pdf", 3),
                                          dir / "scanned.pdf")) {
    const auto doc = pdf::Document::open(corpus.pdf);
    for (int p = 0; p < 3; ++p) pages.push_back(ocr_words(render_page_to_image(doc.load_page(p))));
  }
};

const ReadCorpus& read_corpus() {
  static const ReadCorpus corpus;
  return corpus;
}

std::vector<OcrFinding> detect(const DetectionOptions& options, int page) {
  return find_ocr_findings(read_corpus().pages[page], options, nullptr, page);
}

// The finding's box covers the text box across (within the few pixels by
// which a line's ink falls short of its advance) and holds its middle row.
bool covers(const OcrFinding& f, const std::array<double, 4>& box) {
  constexpr double kTolerance = 4;
  const double middle = (box[1] + box[3]) / 2;
  return f.box.x0 <= box[0] + kTolerance && f.box.x1 >= box[2] - kTolerance && f.box.y0 <= middle &&
         f.box.y1 >= middle;
}

const OcrFinding* finding_over(const std::vector<OcrFinding>& found, const MarkedValue& value) {
  for (const OcrFinding& f : found) {
    if (f.finding.type == value.type && covers(f, value.pixel_box)) return &f;
  }
  return nullptr;
}

// What OCR read from the first word over the text box to the end of that
// word's OCR line: the value and whatever OCR put after it.
std::string words_read_from(const OcrEvidence& words, const std::array<double, 4>& box) {
  std::string out;
  const OcrWord* first = nullptr;
  for (const OcrWord& w : words) {
    const bool over =
        w.left < box[2] && w.left + w.width > box[0] && w.top < box[3] && w.top + w.height > box[1];
    if (first == nullptr && over) first = &w;
    if (first != nullptr && w.line_key == first->line_key) {
      if (!out.empty()) out += ' ';
      out += w.text;
    }
  }
  return out;
}

// Values that the pages hold but that are not found, with what OCR read
// over them and why they are missed.
struct Gap {
  int page;
  std::string text;
  std::string read;
  const char* cause;
};
const std::vector<Gap>& gaps() {
  static const std::vector<Gap> listed = {
      {0, "Γεώργιος", "Γεώργιος i ο",
       "OCR misread: specks after the value are read as \"i ο\", and the name field refuses "
       "\"Γεώργιος i ο\""},
      {0, "Παπαδόπουλος", "Παπαδόπουλος :",
       "OCR misread: a speck after the value is read as \":\", and the name field refuses "
       "\"Παπαδόπουλος :\""},
      {1, "κατοίκου Πειραιά", "ατοκου Πειραιά",
       "OCR misread: the label is read \"ατοκου\", so neither residence rule sees it"},
      {2, "12345", "12345",
       "OCR misread: the label is read \"AM/AZA:\" (Δ as A, Σ as a Latin Z); only an Α read "
       "for the Δ before a colon is restored"},
  };
  return listed;
}

const Gap* gap_of(const MarkedValue& value) {
  for (const Gap& g : gaps()) {
    if (g.page == value.page && g.text == value.text) return &g;
  }
  return nullptr;
}

TEST(ScannedPageDetection, EveryMarkedValueFoundOrAListedGap) {
  const DetectionOptions every = fixtures::options_with_all(true);
  for (int page = 0; page < 3; ++page) {
    const std::vector<OcrFinding> found = detect(every, page);
    for (const MarkedValue& value : read_corpus().corpus.values) {
      if (value.page != page) continue;
      const OcrFinding* f = finding_over(found, value);
      if (const Gap* gap = gap_of(value)) {
        EXPECT_EQ(f, nullptr) << value.text << ": found, the gap is gone";
        EXPECT_EQ(words_read_from(read_corpus().pages[page], value.pixel_box), gap->read)
            << gap->cause;
        continue;
      }
      ASSERT_NE(f, nullptr) << to_string(value.type) << " " << value.text << " page " << page
                            << ", read "
                            << words_read_from(read_corpus().pages[page], value.pixel_box);
      // A labelled name is found twice, by the labelled-line pass and by the
      // typed label/value association; the de-duplication keeps the later,
      // REVIEW record. Every other value stays the labelled pass's HIGH one.
      if (f->finding.source == "label_context_review") {
        EXPECT_EQ(value.type, FindingType::NAME) << value.text;
        EXPECT_EQ(f->finding.confidence(), Confidence::REVIEW) << value.text;
      } else {
        EXPECT_EQ(f->finding.source, "regex") << value.text;
        EXPECT_EQ(f->finding.confidence(), Confidence::HIGH) << value.text;
      }
      EXPECT_EQ(f->finding.page_number, page);
    }
  }
}

TEST(ScannedPageDetection, NoLabelCovered) {
  const DetectionOptions every = fixtures::options_with_all(true);
  std::vector<std::string> covered;
  for (int page = 0; page < 3; ++page) {
    const std::vector<OcrFinding> found = detect(every, page);
    for (const DrawnLabel& label : read_corpus().corpus.labels) {
      if (label.page != page) continue;
      const double x = (label.pixel_box[0] + label.pixel_box[2]) / 2;
      const double y = (label.pixel_box[1] + label.pixel_box[3]) / 2;
      for (const OcrFinding& f : found) {
        if (f.box.x0 <= x && f.box.x1 >= x && f.box.y0 <= y && f.box.y1 >= y) {
          covered.push_back(label.text + " p" + std::to_string(page) + " by " + f.finding.text);
        }
      }
    }
  }
  EXPECT_EQ(covered, std::vector<std::string>{});
}

TEST(ScannedPageDetection, UsualCategoriesReportTheirKindsOnly) {
  const DetectionOptions usual;  // the main window's defaults
  const std::vector<FindingType> off = {FindingType::PHONE,        FindingType::EMAIL,
                                        FindingType::IBAN,         FindingType::DATE,
                                        FindingType::BIRTH_DATE,   FindingType::ADDRESS,
                                        FindingType::COMPANY_NAME, FindingType::ALL_NUMBERS,
                                        FindingType::GAK_EAK,      FindingType::REGISTRY_NUMBER,
                                        FindingType::AMKA,         FindingType::PASSPORT,
                                        FindingType::POSTAL_CODE};
  for (int page = 0; page < 3; ++page) {
    const std::vector<OcrFinding> found = detect(usual, page);
    for (const MarkedValue& value : read_corpus().corpus.values) {
      if (value.page != page) continue;
      const bool reported =
          std::find(off.begin(), off.end(), value.type) == off.end() && gap_of(value) == nullptr;
      EXPECT_EQ(finding_over(found, value) != nullptr, reported) << value.text;
    }
    for (const OcrFinding& f : found) {
      EXPECT_EQ(std::find(off.begin(), off.end(), f.finding.type), off.end())
          << to_string(f.finding.type) << " " << f.finding.text;
    }
  }
}

}  // namespace
}  // namespace quorvel
