// A Greek minutes page read by real OCR: numbered rows of attendees and a
// signature block in two columns, each person a Greek given name that a
// review finding covers and a Latin surname that nothing found. The span
// completion joins every person into one review span; exported, every word
// of the eight is painted and the headings stay readable.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/image.h"
#include "export/vezizeor.h"
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "location/occurrences.h"
#include "names/entity_spans.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

fs::path minutes_pdf(const fs::path& path) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.media_box = {0, 0, 595, 842};
  page.content = doc.text(72, 770, 14, "ΠΡΑΚΤΙΚΟ ΣΥΝΕΔΡΙΑΣΗΣ") +
                 doc.text(72, 730, 12, "Παρόντες ήταν οι εξής:") +
                 doc.text(72, 705, 12, "1. Γεώργιος Brown") +
                 doc.text(72, 685, 12, "2. Μαρία Smith") + doc.text(72, 600, 12, "Ο Πρόεδρος") +
                 doc.text(330, 600, 12, "Ο Γραμματέας") + doc.text(72, 582, 12, "Ελένη Johnson") +
                 doc.text(330, 582, 12, "Νίκος Miller");
  doc.add_page(page);
  doc.save(path);
  return path;
}

struct Person {
  std::string given;
  std::string surname;
};
const std::vector<Person> kPeople = {
    {"Γεώργιος", "Brown"}, {"Μαρία", "Smith"}, {"Ελένη", "Johnson"}, {"Νίκος", "Miller"}};

TEST(MinutesPageOcr, PersonsJoinIntoReviewSpansAndArePainted) {
  fixtures::TempDir dir;
  const fs::path pdf = minutes_pdf(dir / "minutes.pdf");
  const std::vector<Image> renders = fixtures::renders(pdf, DEFAULT_DPI);
  ASSERT_EQ(renders.size(), 1u);
  const std::vector<OcrWord> words = ocr_words(renders[0]);
  const auto index_of = [&](std::string_view text) {
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (words[i].text == text) return i;
    }
    return words.size();
  };

  // Review findings over the Greek given names stand in for detection.
  std::vector<OcrFinding> discoveries;
  std::vector<std::size_t> person_words;
  for (const Person& p : kPeople) {
    const std::size_t g = index_of(p.given);
    ASSERT_LT(g + 1, words.size()) << "not read: " << p.given;
    ASSERT_EQ(words[g + 1].text, p.surname) << "read after " << p.given;
    person_words.push_back(g);
    person_words.push_back(g + 1);
    discoveries.push_back(OcrFinding{Finding(FindingType::NAME, p.given, 0, "ner"),
                                     union_box(std::span(&words[g], 1)),
                                     {},
                                     {union_box(std::span(&words[g], 1), 0)},
                                     {},
                                     {},
                                     false});
  }
  // The signature block needs its headings on the line above the names, in
  // the same paragraph.
  const std::size_t chair = index_of("Πρόεδρος");
  const std::size_t eleni = index_of("Ελένη");
  ASSERT_LT(chair, words.size());
  const LineKey heading_line = words[chair].line_key;
  const LineKey name_line = words[eleni].line_key;
  EXPECT_EQ(std::get<0>(heading_line), std::get<0>(name_line)) << "the block was split";
  EXPECT_EQ(std::get<1>(heading_line), std::get<1>(name_line)) << "the paragraph was split";

  DetectionOptions options = fixtures::options_with_all(false);
  options.names = true;
  const std::vector<OcrFinding> completed =
      entity_spans::ocr_complete(words, discoveries, options, 0);

  // Each person lies under exactly one review span of both words; the numbered
  // rows come from the component reconciliation.
  std::vector<std::string> made_by;
  for (const Person& p : kPeople) {
    const std::string whole = p.given + " " + p.surname;
    std::vector<const OcrFinding*> spans;
    for (const OcrFinding& f : completed) {
      if (f.finding.type == FindingType::NAME && f.finding.text == whole) spans.push_back(&f);
    }
    ASSERT_EQ(spans.size(), 1u) << whole;
    EXPECT_EQ(spans[0]->finding.confidence(), Confidence::REVIEW) << whole;
    made_by.push_back(spans[0]->finding.source + "|" +
                      spans[0]->finding.association_context.value_or("-"));
    for (const OcrFinding& f : completed) {
      if (&f != spans[0]) {
        EXPECT_NE(f.finding.text, p.given) << "the given name was replaced";
        EXPECT_NE(f.finding.text, p.surname) << "the component was replaced";
      }
    }
  }
  const std::string numbered =
      "name_span_review|ocr_mixed_person_span:local_complete;"
      "ocr_mixed_person_span:local_numbered_person_row:latin";
  EXPECT_EQ(made_by[0], numbered);
  EXPECT_EQ(made_by[1], numbered);
  // The signature columns: either the grammar's printed names under role
  // headings or the column components.
  for (std::size_t k = 2; k < 4; ++k) {
    EXPECT_TRUE(made_by[k].starts_with("name_span_review")) << made_by[k];
    RecordProperty("column_" + std::to_string(k), made_by[k]);
  }

  // Exported: every ink pixel of the eight words lies in a painted box.
  const std::string version = document_version(pdf);
  std::vector<Finding> findings;
  for (const OcrFinding& of : completed) {
    Finding f = from_ocr(of, DEFAULT_DPI, true);
    f.source_version = version;
    findings.push_back(f);
  }
  const fs::path output = dir / "minutes_out.pdf";
  const VezizeionSummary summary = vezize_confirmed_findings(pdf, output, findings);
  ASSERT_EQ(summary.outcomes.size(), findings.size());
  std::vector<Box> painted;
  for (const PaintOutcome& o : summary.outcomes) {
    ASSERT_EQ(o.status, PaintStatus::painted) << o.finding;
    painted.insert(painted.end(), o.painted_boxes.begin(), o.painted_boxes.end());
  }
  for (const std::size_t i : person_words) {
    const std::optional<fixtures::Ink> missed =
        fixtures::unpainted_ink(renders[0], union_box(std::span(&words[i], 1), 0), painted);
    EXPECT_FALSE(missed) << words[i].text << " at " << missed->x << "," << missed->y;
  }
  const std::vector<OcrWord> after = ocr_words(fixtures::renders(output, DEFAULT_DPI).at(0));
  const auto read = [&](std::string_view text) {
    return std::any_of(after.begin(), after.end(), [&](const OcrWord& w) {
      return normalize_word(w.text) == normalize_word(text);
    });
  };
  EXPECT_TRUE(read("Πρόεδρος"));
  EXPECT_TRUE(read("Γραμματέας"));
  for (const Person& p : kPeople) {
    EXPECT_FALSE(read(p.given)) << p.given;
    EXPECT_FALSE(read(p.surname)) << p.surname;
  }
}

}  // namespace
}  // namespace quorvel
