// Label | value table rows, identifiers whose digits OCR split, and values
// that end a sentence, on synthetic OCR words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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
      {"tax number beside a label that names its holder",
       {cell("Α.Φ.Μ.", 100, 6), cell("εντολέα", 180, 7), cell("479532899", 500, 9)},
       {{FT::AFM, "479532899"}}},
      {"tax number beside a label with two words after the acronym",
       {cell("Α.Φ.Μ.", 100, 6), cell("του", 180, 3), cell("εντολέα", 224, 7),
        cell("479532899", 500, 9)},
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
      {"postcode beside its label read with a comma for a full stop",
       {cell("Τ,Κ.:", 100, 5), cell("41222", 500, 5)},
       {{FT::POSTAL_CODE, "41222"}}},
      {"postcode beside its label read in Latin letters, a comma for the last stop",
       {cell("T.K,", 100, 4), cell("412", 500, 3), cell("22", 546, 2)},
       {{FT::POSTAL_CODE, "412 22"}}},
      {"postcode beside its label whose first letter and stop read as a quotation mark",
       {cell("\"κ.", 100, 3), cell("41222", 500, 5)},
       {{FT::POSTAL_CODE, "41222"}}},
      {"a title's abbreviation is no postcode label",
       {cell("κ.", 100, 2), cell("41222", 500, 5)},
       {}},
      {"a quotation mark and a letter without its stop are no postcode label",
       {cell("\"κ", 100, 2), cell("41222", 500, 5)},
       {}},
      {"identity card's number beside its initials read with the delta as a Latin A",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("15124946763", 300, 11), cell("A.A.T.", 700, 6),
        cell("A", 1000, 1), cell("447109", 1020, 6)},
       {{FT::AMKA, "15124946763"}, {FT::ADT, "A 447109"}}},
      {"identity card's initials undotted, a colon after them",
       {cell("AAT:", 100, 4), cell("AK", 500, 2), cell("904371", 540, 6)},
       {{FT::ADT, "AK 904371"}}},
      {"a label of three letters that are no card's initials",
       {cell("AAK", 100, 3), cell("AK", 500, 2), cell("904371", 540, 6)},
       {}},
      {"a heading row of labels",
       {cell("Ημερομηνία", 100, 10), cell("Ονοματεπώνυμο", 400, 13), cell("Ποσό", 900, 4),
        cell("(€)", 960, 3)},
       {}},
      {"one cell: left to the other stages",
       {cell("Α.Φ.Μ.", 100, 6), cell("479532899", 186, 9)},
       {}},
  };
  const DetectionOptions options =
      only({&DetectionOptions::afm, &DetectionOptions::amka, &DetectionOptions::names,
            &DetectionOptions::postal_code, &DetectionOptions::adt});
  for (const Case& c : cases) {
    PageContext page = make_context(c.words, options, nullptr, 0, {});
    group_lines(page);
    line_context_stage(page);
    table_row_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.name;
  }
}

// A postcode label whose full stops OCR read as commas is the label as
// printed: the postcode beside it is listed as any. One whose letters OCR
// garbled (an iota for a stop, a quotation mark for the «Τ.») gives it for
// review.
TEST(TableRowStage, PostcodeBesideADamagedLabelIsForReviewOnly) {
  struct Case {
    const char* label;
    const char* source;
  };
  const Case cases[] = {
      {"Τ,Κ.:", "regex"},
      {"Τ.Κ,", "regex"},
      {"T,K,", "regex"},
      {"Τ.Κ.:", "regex"},
      {"τικ.", "label_context_review"},
      {"\"κ.", "label_context_review"},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {cell(c.label, 100, 5), cell("41222", 500, 5)};
    PageContext page = make_context(words, only({&DetectionOptions::postal_code}), nullptr, 0, {});
    group_lines(page);
    line_context_stage(page);
    table_row_stage(page, start_line(page, 0));
    ASSERT_EQ(page.results.size(), 1u) << c.label;
    EXPECT_EQ(page.results[0].finding.text, "41222") << c.label;
    EXPECT_EQ(page.results[0].finding.source, c.source) << c.label;
  }
}

// A form's particulars, a label and its value a line each: the postcode
// beside a garbled label is a postcode as any where the label's line stands
// where the postcode's does, right under the address's line or right over
// the town's, in the same column of labels; anywhere else it is for review.
TEST(TableRowStage, PostcodeBesideAGarbledLabelInItsPlaceAmongTheParticulars) {
  struct Line {
    const char* label;
    const char* value;
    int left;
    int top;
  };
  struct Case {
    const char* name;
    std::vector<Line> lines;
    const char* source;
  };
  const Case cases[] = {
      {"under the address's line",
       {{"Διεύθυνση:", "Παπαναστασίου 138", 100, 100}, {"\"κ.", "41222", 100, 140}},
       "regex"},
      {"over the town's line",
       {{"\"κ.", "41222", 100, 140}, {"Πόλη:", "Λάρισα", 100, 180}},
       "regex"},
      {"between the address and the town, the label read with an iota",
       {{"Διεύθυνση:", "Παπαναστασίου 138", 100, 100},
        {"τικ.", "41222", 100, 140},
        {"Πόλη:", "Λάρισα", 100, 180}},
       "regex"},
      {"between a phone's line and an e-mail's",
       {{"Τηλέφωνο:", "2410 555123", 100, 100},
        {"\"κ.", "41222", 100, 140},
        {"e-mail:", "a.b@mail.gr", 100, 180}},
       "label_context_review"},
      {"the address's line three lines higher",
       {{"Διεύθυνση:", "Παπαναστασίου 138", 100, 20}, {"\"κ.", "41222", 100, 140}},
       "label_context_review"},
      {"the address's line over another column",
       {{"Διεύθυνση:", "Παπαναστασίου 138", 900, 100}, {"\"κ.", "41222", 100, 140}},
       "label_context_review"},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words;
    int row = 0;
    for (const Line& l : c.lines) {
      const LineKey key{1, 1, ++row};
      const std::string label = l.label;
      words.push_back(ocr_word(label, l.left, l.top, 12 * 5, 20, key));
      words.push_back(ocr_word(l.value, l.left + 380, l.top, 12 * 8, 20, key));
    }
    PageContext page = make_context(words, only({&DetectionOptions::postal_code}), nullptr, 0, {});
    group_lines(page);
    line_context_stage(page);
    for (std::size_t i = 0; i < page.line_groups.size(); ++i) {
      table_row_stage(page, start_line(page, i));
    }
    std::vector<const OcrFinding*> postcodes;
    for (const OcrFinding& f : page.results) {
      if (f.finding.type == FindingType::POSTAL_CODE) postcodes.push_back(&f);
    }
    ASSERT_EQ(postcodes.size(), 1u) << c.name;
    EXPECT_EQ(postcodes[0]->finding.text, "41222") << c.name;
    EXPECT_EQ(postcodes[0]->finding.source, c.source) << c.name;
  }
}

// The page's run lists the card's number so found with its series in Greek
// capitals.
TEST(TableRowStage, IdentityCardListedInGreekCapitals) {
  const std::vector<OcrWord> words = {cell("A.A.T.", 700, 6), cell("AK", 1000, 2),
                                      cell("447109", 1040, 6)};
  const Found adt = [&] {
    Found out;
    for (const auto& f : found(find_ocr_findings(words, only({&DetectionOptions::adt})))) {
      if (f.first == FindingType::ADT) out.push_back(f);
    }
    return out;
  }();
  EXPECT_EQ(adt, (Found{{FindingType::ADT, "ΑΚ 447109"}}));
}

// Only the card's initials with their middle letter read as alpha are
// mended, one letter for one.
TEST(TableRowStage, IdentityInitialsMended) {
  struct Case {
    const char* text;
    const char* mended;  // nullptr: none
  };
  const Case cases[] = {
      {"Α.Α.Τ.", "Α.Δ.Τ."},
      {"ΑΑΤ", "ΑΔΤ"},
      {"ΑΑΤ: ΑΚ 904371", "ΑΔΤ: ΑΚ 904371"},
      {" Α.Α.Τ", " Α.Δ.Τ"},
      {"Α.Δ.Τ.", nullptr},
      {"Α.ΑΤ.", nullptr},
      {"ΑΑΤΟΣ", nullptr},
      {"ΑΑΚ", nullptr},
      {"ααт", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::u32string> got = identity_initials_mended(text::u32(c.text));
    if (c.mended == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.text;
    } else {
      ASSERT_TRUE(got.has_value()) << c.text;
      EXPECT_EQ(text::to_utf8(*got), c.mended) << c.text;
    }
  }
}

Found table_row(const std::vector<OcrWord>& words, const DetectionOptions& options) {
  PageContext page = make_context(words, options, nullptr, 0, {});
  group_lines(page);
  line_context_stage(page);
  table_row_stage(page, start_line(page, 0));
  return found(page.results);
}

// Every cell of a row is read, the last one too, whether it holds a value
// beside a label or a label and its value.
TEST(TableRowStage, TheLastCellOfARowIsRead) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Found want;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"a label and its value in the last cell, after a tax-number pair",
       {cell("Α.Φ.Μ.", 100, 6), cell("479532899", 500, 9), cell("Πατρώνυμο", 800, 9),
        cell("ΠΕΤΡΟΣ", 920, 6)},
       {{FT::AFM, "479532899"}, {FT::NAME, "ΠΕΤΡΟΣ"}}},
      {"the tax number in the last cell, beside its label",
       {cell("Πατρώνυμο", 100, 9), cell("ΠΕΤΡΟΣ", 400, 6), cell("Α.Φ.Μ.", 700, 6),
        cell("479532899", 1000, 9)},
       {{FT::NAME, "ΠΕΤΡΟΣ"}, {FT::AFM, "479532899"}}},
  };
  const DetectionOptions options = only({&DetectionOptions::afm, &DetectionOptions::names});
  for (const Case& c : cases) EXPECT_EQ(table_row(c.words, options), c.want) << c.name;
}

// A social-security number of someone born on `day`/`month`/1984, its last
// digit making its Luhn sum hold.
std::string amka_born(int day, int month) {
  char head[11];
  std::snprintf(head, sizeof head, "%02d%02d841234", day, month);
  for (char check = '0'; check <= '9'; ++check) {
    const std::string value = std::string(head) + check;
    int sum = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
      int digit = value[value.size() - 1 - i] - '0';
      if (i % 2 == 1) digit = digit * 2 > 9 ? digit * 2 - 9 : digit * 2;
      sum += digit;
    }
    if (sum % 10 == 0) return value;
  }
  return {};
}

// Beside its label a social-security number counts only with a birth date
// that exists: the last day of every month does, the day after it does not.
TEST(TableRowStage, SocialSecurityNumberOnEveryMonthsLastDay) {
  struct Case {
    int day;
    int month;
    bool valid;
  };
  const std::vector<Case> cases = {
      {31, 1, true},  {29, 2, true},  {31, 3, true},   {30, 4, true},   {31, 5, true},
      {30, 6, true},  {31, 7, true},  {31, 8, true},   {30, 9, true},   {31, 10, true},
      {30, 11, true}, {31, 12, true}, {1, 1, true},    {32, 1, false},  {30, 2, false},
      {31, 4, false}, {31, 6, false}, {31, 9, false},  {31, 11, false}, {0, 5, false},
      {15, 13, false},
  };
  const DetectionOptions options = only({&DetectionOptions::amka});
  for (const Case& c : cases) {
    const std::string amka = amka_born(c.day, c.month);
    ASSERT_EQ(amka.size(), 11u);
    const Found got = table_row({cell("Α.Μ.Κ.Α.", 100, 8), cell(amka, 500, 11)}, options);
    const Found want =
        c.valid ? Found{{FindingType::AMKA, amka}} : Found{};
    EXPECT_EQ(got, want) << "born " << c.day << "/" << c.month << ": " << amka;
  }
}

// A value that runs close to the next cell's label, the gap between them
// too narrow for a cell of its own, is cut where the label begins; a label
// read with a speck of a rule glued before it is still a label.
TEST(TableRowStage, ACellIsCutWhereAStrongLabelBegins) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Found want;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"a long surname up to the first name's label",
       {cell("Επώνυμο", 100, 7), cell("ΠΑΠΑΔΟΠΟΥΛΟΥ", 400, 12), cell("Όνομα", 560, 5),
        cell("ΣΟΦΙΑ", 900, 5)},
       {{FT::NAME, "ΠΑΠΑΔΟΠΟΥΛΟΥ"}, {FT::NAME, "ΣΟΦΙΑ"}}},
      {"a father's name up to the tax-number label",
       {cell("Πατρώνυμο", 100, 9), cell("ΚΩΝΣΤΑΝΤΙΝΟΣ", 400, 12), cell("Α.Φ.Μ.", 560, 6),
        cell("479532899", 900, 9)},
       {{FT::NAME, "ΚΩΝΣΤΑΝΤΙΝΟΣ"}, {FT::AFM, "479532899"}}},
      {"a speck of the rule glued before the label",
       {cell("\u1FBFΕπώνυμο", 100, 8), cell("ΓΕΩΡΓΙΟΥ", 400, 8)},
       {{FT::NAME, "ΓΕΩΡΓΙΟΥ"}}},
  };
  const DetectionOptions options = only({&DetectionOptions::afm, &DetectionOptions::names});
  for (const Case& c : cases) EXPECT_EQ(table_row(c.words, options), c.want) << c.name;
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
// association passes: as the identifier when the whole passes its checksum,
// else listed for review as a labelled value that failed its check, as the
// same digits read in one group are.
TEST(FindOcrFindings, SplitIdentifierNearItsLabelJoinedAndCheckedByItsChecksum) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    FindingType kind;
    const char* text;
    bool review;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"social-security number, valid",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("1512494", 206, 7), cell("6763", 300, 4)},
       FT::AMKA, "1512494 6763", false},
      {"social-security number, wrong check digit",
       {cell("Α.Μ.Κ.Α.", 100, 8), cell("1512494", 206, 7), cell("6764", 300, 4)},
       FT::LABELED_IDENTIFIER, "1512494 6764", true},
      {"tax number, valid",
       {cell("ΑΦΜ:", 100, 4), cell("094", 158, 3), cell("014201", 204, 6)},
       FT::AFM, "094 014201", false},
      {"tax number, failed check digit",
       {cell("ΑΦΜ:", 100, 4), cell("094", 158, 3), cell("014202", 204, 6)},
       FT::LABELED_IDENTIFIER, "094 014202", true},
      {"tax number in one group, failed check digit",
       {cell("ΑΦΜ:", 100, 4), cell("094014202", 158, 9)},
       FT::LABELED_IDENTIFIER, "094014202", true},
  };
  for (const Case& c : cases) {
    const std::vector<OcrFinding> results =
        find_ocr_findings(c.words, only({&DetectionOptions::afm, &DetectionOptions::amka}));
    std::vector<std::string> digits;
    for (const OcrFinding& f : results) {
      if (f.finding.text.find_first_of("0123456789") == std::string::npos) continue;
      digits.push_back(f.finding.text);
      EXPECT_EQ(f.finding.type, c.kind) << c.name << ": " << f.finding.text;
      EXPECT_EQ(f.finding.confidence() == Confidence::REVIEW, c.review) << c.name;
    }
    EXPECT_EQ(digits, std::vector<std::string>{c.text}) << c.name;
  }
}

// A scanned payroll's amount column under a heading wrapped over two lines:
// its amounts are listed by the page's detection whether or not a currency
// sign stands after them, and each once, however many rules read it.
TEST(FindOcrFindings, AnAmountColumnUnderItsHeadingIsListedOnce) {
  // A word of its own line whose right edge stands at `right`.
  const auto at_right = [](const std::string& text, int right, int top, int chars) {
    return ocr_word(text, right - 12 * chars, top, 12 * chars, 20, LineKey{1, 1, top});
  };
  const std::vector<OcrWord> heading = {ocr_word("Μικτές", 300, 100, 72, 20, LineKey{1, 1, 100}),
                                        ocr_word("αποδοχές", 290, 122, 96, 20, LineKey{1, 1, 122})};
  struct Case {
    const char* name;
    bool sign;
    std::vector<std::string> want;
  } cases[] = {
      {"without a currency sign", false, {"2.554,20", "956,55", "1.834,02"}},
      {"each with its sign after it", true, {"2.554,20 €", "956,55 €", "1.834,02 €"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OcrWord> words = heading;
    int top = 160;
    for (const char* amount : {"2.554,20", "956,55", "1.834,02"}) {
      const int chars = static_cast<int>(std::string_view(amount).size());
      words.push_back(at_right(amount, 400, top, chars));
      if (c.sign) words.push_back(ocr_word("€", 408, top, 12, 20, LineKey{1, 1, top}));
      top += 35;
    }
    std::vector<std::string> texts;
    for (const OcrFinding& f : find_ocr_findings(words, only({&DetectionOptions::money_amount}))) {
      if (f.finding.type == FindingType::MONEY_AMOUNT) texts.push_back(f.finding.text);
    }
    EXPECT_EQ(texts, c.want);
  }
}

// A close-set column under a heading read garbled, whose amounts the money
// stage finds by their signs, one of them read with its decimal comma lost
// and no sign: the column's
// cell of that row is listed, the sure amounts of the rows above and below
// it, whose boxes its padding meets, are no amount of its own.
TEST(FindOcrFindings, AColumnsCellBetweenSureAmountsOfOtherRowsIsListed) {
  const auto at_right = [](const std::string& text, int right, int top, int chars) {
    return ocr_word(text, right - 12 * chars, top, 12 * chars, 20, LineKey{1, 1, top});
  };
  std::vector<OcrWord> words = {ocr_word("Mxtéc", 300, 122, 60, 20, LineKey{1, 1, 122})};
  int top = 150;
  for (const char* amount : {"2.554,20", "956,55", "4.65458", "1.834,02"}) {
    const int chars = static_cast<int>(std::string_view(amount).size());
    words.push_back(at_right(amount, 400, top, chars));
    if (std::string_view(amount) != "4.65458") {
      words.push_back(ocr_word("€", 408, top, 12, 20, LineKey{1, 1, top}));
    }
    top += 24;
  }
  std::vector<std::string> texts;
  for (const OcrFinding& f : find_ocr_findings(words, only({&DetectionOptions::money_amount}))) {
    if (f.finding.type == FindingType::MONEY_AMOUNT) texts.push_back(f.finding.text);
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{"1.834,02 €", "2.554,20 €", "4.65458", "956,55 €"}));
}

// The column's sum in a totals row, "Σύνολο" before it: the money stage
// alone leaves it for review, no sign or heading beside it; as an amount of
// the column it is listed once, sure, as the amounts above it are.
TEST(FindOcrFindings, AColumnsSumBesideItsTotalsLabelIsSureAsTheColumnIs) {
  const auto at_right = [](const std::string& text, int right, int top, int chars) {
    return ocr_word(text, right - 12 * chars, top, 12 * chars, 20, LineKey{1, 1, top});
  };
  std::vector<OcrWord> words = {ocr_word("Κύριος", 300, 100, 72, 20, LineKey{1, 1, 100}),
                                ocr_word("φόρος", 300, 122, 60, 20, LineKey{1, 1, 122})};
  int top = 160;
  for (const char* amount : {"327,47", "26,42", "79,92"}) {
    words.push_back(at_right(amount, 400, top, static_cast<int>(std::string_view(amount).size())));
    top += 35;
  }
  words.push_back(ocr_word("Σύνολο", 180, top, 72, 20, LineKey{1, 1, top}));
  words.push_back(at_right("433,81", 400, top, 6));
  std::vector<std::pair<std::string, Confidence>> listed;
  for (const OcrFinding& f : find_ocr_findings(words, only({&DetectionOptions::money_amount}))) {
    if (f.finding.type == FindingType::MONEY_AMOUNT) {
      listed.emplace_back(f.finding.text, f.finding.confidence());
    }
  }
  const std::vector<std::pair<std::string, Confidence>> want = {{"327,47", Confidence::HIGH},
                                                                {"26,42", Confidence::HIGH},
                                                                {"79,92", Confidence::HIGH},
                                                                {"433,81", Confidence::HIGH}};
  EXPECT_EQ(listed, want);
}

// The structured-field stage on its own: a split tax number under its label
// is the tax number when the whole passes its checksum, and a labelled value
// listed for review when it fails, never dropped.
TEST(StructuredFieldStage, SplitTaxNumberUnderItsLabelIsListedCheckedOrNot) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    FindingType kind;
    const char* text;
    bool review;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"check digit holding", {cell("ΑΦΜ:", 100, 4), cell("094", 158, 3), cell("014201", 204, 6)},
       FT::AFM, "094 014201", false},
      {"check digit failing", {cell("ΑΦΜ:", 100, 4), cell("094", 158, 3), cell("014202", 204, 6)},
       FT::LABELED_IDENTIFIER, "094 014202", true},
  };
  for (const Case& c : cases) {
    PageContext page = make_context(c.words, only({&DetectionOptions::afm}), nullptr, 0, {});
    group_lines(page);
    line_context_stage(page);
    LineState line = start_line(page, 0);
    structured_field_stage(page, line);
    ASSERT_EQ(found(page.results), (Found{{c.kind, c.text}})) << c.name;
    EXPECT_EQ(page.results[0].finding.confidence() == Confidence::REVIEW, c.review) << c.name;
  }
}

// A card number under its label, the label read in Greek letters or in
// their Latin look-alikes: a card number when its Luhn digit holds.
TEST(FindOcrFindings, CardNumberUnderItsLabelReadInEitherAlphabet) {
  struct Case {
    const char* name;
    const char* label;
    const char* last;
    Found want;
  };
  using FT = FindingType;
  const std::vector<Case> cases = {
      {"Greek label", "Κάρτα:", "9604", {{FT::CARD_NUMBER, "4126 6585 9300 9604"}}},
      {"label in Latin look-alikes", "Kapta:", "9604", {{FT::CARD_NUMBER, "4126 6585 9300 9604"}}},
      {"capital Latin look-alikes", "KAPTA:", "9604", {{FT::CARD_NUMBER, "4126 6585 9300 9604"}}},
      {"Luhn digit failing", "Κάρτα:", "9605", {}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {cell(c.label, 100, 6), cell("4126", 190, 4),
                                        cell("6585", 250, 4), cell("9300", 310, 4),
                                        cell(c.last, 370, 4)};
    EXPECT_EQ(found(find_ocr_findings(words, only({&DetectionOptions::card_number}))), c.want)
        << c.name;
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
