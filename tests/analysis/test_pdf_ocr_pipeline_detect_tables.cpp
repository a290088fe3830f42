// Label | value table rows, identifiers whose digits OCR split, and values
// that end a sentence, on synthetic OCR words.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "support/detector_support.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using fixtures::options_with_all;
using namespace ocr_detect;

using Found = std::vector<std::pair<FindingType, std::string>>;

Found found(const std::vector<OcrFinding>& results) {
  Found out;
  for (const OcrFinding& f : results) out.emplace_back(f.finding.type, f.finding.text);
  return out;
}

DetectionOptions only(std::initializer_list<bool DetectionOptions::*> on) {
  DetectionOptions o = options_with_all(false);
  for (auto field : on) o.*field = true;
  return o;
}

const LineKey kRow{1, 1, 1};

// A word of the row, 20 pixels high, 12 pixels a character.
OcrWord cell(const std::string& text, int left, int chars) {
  return ocr_word(text, left, 100, 12 * chars, 20, kRow);
}
// A speck of ink that OCR reads as a character.
OcrWord speck(const std::string& text, int left) { return ocr_word(text, left, 108, 2, 2, kRow); }
// A ruled column line read as a bar.
OcrWord rule(int left) { return ocr_word("|", left, 94, 4, 32, kRow); }

TEST(TableRowStage, ValueInTheCellBesideItsLabel) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Found want;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"tax number in the value column",
       {cell("Α.Φ.Μ.", 100, 6), cell("479532899", 500, 9)},
       {{FT::AFM, "479532899"}}},
      {"tax number there with a failed check digit",
       {cell("Α.Φ.Μ.", 100, 6), cell("479532898", 500, 9)},
       {}},
      {"tax label read with a Latin A and an O for the phi",
       {cell("A.O.M.", 100, 6), speck(":", 300), cell("479532899", 500, 9)},
       {{FT::AFM, "479532899"}}},
      {"a rule between label and value",
       {cell("Α.Φ.Μ.", 100, 6), rule(176), cell("479532899", 186, 9)},
       {{FT::AFM, "479532899"}}},
      {"tax number split by OCR, its check digit holding",
       {cell("Α.Φ.Μ.", 100, 6), cell("479", 500, 3), cell("532899", 546, 6)},
       {{FT::AFM, "479 532899"}}},
      {"tax number split by OCR, its check digit failing",
       {cell("Α.Φ.Μ.", 100, 6), cell("479", 500, 3), cell("532898", 546, 6)},
       {}},
      {"social-security number in the value column",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("15124946763", 500, 11)},
       {{FT::AMKA, "15124946763"}}},
      {"social-security number with a wrong check digit",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("15124946764", 500, 11)},
       {}},
      {"social-security number whose Luhn sum holds but whose day does not exist",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("32124946768", 500, 11)},
       {}},
      {"social-security number split by OCR, date and check digit holding",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("1512494", 500, 7), cell("6763", 594, 4)},
       {{FT::AMKA, "1512494 6763"}}},
      {"social-security number split by OCR, check digit failing",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("1512494", 500, 7), cell("6764", 594, 4)},
       {}},
      {"surname and first name, two pairs of one row",
       {cell("Επώνυμο", 100, 7), cell("ΑΝΤΩΝΙΟΥ", 400, 8), speck(":", 620), cell("Όνομα", 700, 5),
        cell("ΔΗΜΗΤΡΙΟΣ", 1000, 9)},
       {{FT::NAME, "ΑΝΤΩΝΙΟΥ"}, {FT::NAME, "ΔΗΜΗΤΡΙΟΣ"}}},
      {"father's name with a stray accent and a speck, then the tax number",
       {cell("Πατρώνυμο΄", 100, 10), speck("-", 290), cell("ΠΕΤΡΟΣ", 400, 6), rule(640),
        cell("Α.Φ.Μ.", 700, 6), cell("479532899", 1000, 9)},
       {{FT::NAME, "ΠΕΤΡΟΣ"}, {FT::AFM, "479532899"}}},
      {"father's name near its label in a row of several cells",
       {cell("Πατρώνυμο", 100, 9), cell("ΠΕΤΡΟΣ", 228, 6), cell("Α.Φ.Μ.", 700, 6),
        cell("479532899", 1000, 9)},
       {{FT::NAME, "ΠΕΤΡΟΣ"}, {FT::AFM, "479532899"}}},
      {"postcode under its label read with an iota",
       {cell("τικ.", 100, 4), cell("26221", 500, 5)},
       {{FT::POSTAL_CODE, "26221"}}},
      {"a heading row of labels",
       {cell("Ημερομηνία", 100, 10), cell("Ονοματεπώνυμο", 400, 13), cell("Ποσό", 900, 4),
        cell("(€)", 960, 3)},
       {}},
      {"one cell: left to the other stages",
       {cell("Α.Φ.Μ.", 100, 6), cell("479532899", 186, 9)},
       {}},
  };
  const DetectionOptions options = only({&DetectionOptions::afm, &DetectionOptions::amka,
                                         &DetectionOptions::names, &DetectionOptions::postal_code});
  for (const Case& c : cases) {
    PageContext page = make_context(c.words, options, nullptr, 0, {});
    group_lines(page);
    line_context_stage(page);
    table_row_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.name;
  }
}

TEST(TableRowStage, DamagedPostcodeLabelMakesAReviewFinding) {
  const std::vector<OcrWord> words = {cell("τικ.", 100, 4), cell("26221", 500, 5)};
  PageContext page = make_context(words, only({&DetectionOptions::postal_code}), nullptr, 0, {});
  group_lines(page);
  line_context_stage(page);
  table_row_stage(page, start_line(page, 0));
  ASSERT_EQ(page.results.size(), 1u);
  EXPECT_EQ(page.results[0].finding.source, "label_context_review");
  EXPECT_EQ(page.results[0].finding.confidence(), Confidence::REVIEW);
  EXPECT_EQ(page.results[0].box, union_box(std::span(&words[1], 1)));
}

TEST(TableRowStage, SwitchedOffKindsStayUnread) {
  const std::vector<OcrWord> words = {cell("Α.Μ.Κ.Α.", 100, 8), cell("15124946763", 500, 11)};
  PageContext page = make_context(words, only({&DetectionOptions::afm}), nullptr, 0, {});
  group_lines(page);
  line_context_stage(page);
  table_row_stage(page, start_line(page, 0));
  EXPECT_TRUE(page.results.empty());
}

// Near its label a split identifier is joined by the page's field and
// association passes only when the whole passes its checksum.
TEST(FindOcrFindings, SplitIdentifierNearItsLabelJoinedOnlyWithItsChecksum) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    FindingType kind;
    const char* want;  // the joined value, or null for none of the kind
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"social-security number, valid",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("1512494", 206, 7), cell("6763", 300, 4)},
       FT::AMKA,
       "1512494 6763"},
      {"social-security number, wrong check digit",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("1512494", 206, 7), cell("6764", 300, 4)},
       FT::AMKA,
       nullptr},
      {"tax number, valid",
       {cell("ΑΦΜ:", 100, 4), cell("094", 158, 3), cell("014201", 204, 6)},
       FT::AFM,
       "094 014201"},
      {"tax number, failed check digit",
       {cell("ΑΦΜ:", 100, 4), cell("094", 158, 3), cell("014202", 204, 6)},
       FT::AFM,
       nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<OcrFinding> results =
        find_ocr_findings(c.words, only({&DetectionOptions::afm, &DetectionOptions::amka}));
    bool joined = false;
    for (const OcrFinding& f : results) {
      const bool split = f.finding.text.find(' ') != std::string::npos;
      if (split) {
        EXPECT_NE(c.want, nullptr) << c.name << ": joined as " << f.finding.text;
        if (c.want != nullptr) {
          EXPECT_EQ(f.finding.type, c.kind) << c.name;
          EXPECT_EQ(f.finding.text, c.want) << c.name;
        }
      }
      joined = joined || split;
    }
    EXPECT_EQ(joined, c.want != nullptr) << c.name;
  }
}

TEST(WordPass, ValueThatEndsASentence) {
  struct Case {
    const char* word;
    Found want;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"85.74.158.204.", {{FT::IP_ADDRESS, "85.74.158.204"}}},
      {"(85.74.158.204),", {{FT::IP_ADDRESS, "85.74.158.204"}}},
      {"6944123456.", {{FT::PHONE, "6944123456"}}},
      {"«6944123456»", {{FT::PHONE, "6944123456"}}},
      {"info@example.gr,", {{FT::EMAIL, "info@example.gr"}}},
      {"15/12/1949;", {{FT::DATE, "15/12/1949"}}},
      {"85.74.158.204", {{FT::IP_ADDRESS, "85.74.158.204"}}},
      {"192.168.001.1.", {}},
      {"μισθοδοσία.", {}},
      {".", {}},
  };
  const DetectionOptions options =
      only({&DetectionOptions::ip_address, &DetectionOptions::phones, &DetectionOptions::emails,
            &DetectionOptions::dates});
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {cell(c.word, 300, 14)};
    PageContext page = make_context(words, options, nullptr, 0, {});
    word_pass(page);
    EXPECT_EQ(found(page.results), c.want) << c.word;
    for (const OcrFinding& f : page.results) {
      EXPECT_EQ(f.box, union_box(std::span(&words[0], 1))) << c.word;
    }
  }
}

}  // namespace
}  // namespace quorvel
