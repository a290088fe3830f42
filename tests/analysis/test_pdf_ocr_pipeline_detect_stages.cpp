#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "analysis/pdf_ocr_pipeline_detect.h"
#include "base/text.h"
#include "support/detector_support.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using fixtures::ocr_word;
using fixtures::options_with_all;
using namespace ocr_detect;

constexpr int kHeight = 20;
constexpr int kCharWidth = 12;
constexpr int kSpace = 10;

// One OCR line: its words from `left` on, 12 pixels a character, 10 apart.
std::vector<OcrWord> line_words(const std::string& line, int row, int left = 100,
                                LineKey key = {}) {
  if (key == LineKey{}) key = {1, 1, row};
  std::vector<OcrWord> out;
  for (const std::u32string& w : text::split(text::u32(line))) {
    const int width = kCharWidth * static_cast<int>(w.size());
    out.push_back(ocr_word(text::to_utf8(w), left, 100 + 24 * (row - 1), width, kHeight, key));
    left += width + kSpace;
  }
  return out;
}

// A row of runs (each its text and left edge) and the row right under it,
// each row its own OCR line: a label row over its value row.
using Runs = std::vector<std::pair<std::string, int>>;
std::vector<OcrWord> two_rows(const Runs& above, const Runs& below) {
  std::vector<OcrWord> words;
  for (const auto& [row, runs] : {std::pair{1, &above}, std::pair{2, &below}}) {
    for (const auto& [text, left] : *runs) {
      for (OcrWord& w : line_words(text, row, left, LineKey{1, 1, row})) words.push_back(std::move(w));
    }
  }
  return words;
}

std::vector<OcrWord> page_of(const std::vector<std::string>& lines) {
  std::vector<OcrWord> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    for (OcrWord& w : line_words(lines[i], static_cast<int>(i) + 1)) out.push_back(std::move(w));
  }
  return out;
}

DetectionOptions only(std::initializer_list<bool DetectionOptions::*> on) {
  DetectionOptions o = options_with_all(false);
  for (auto field : on) o.*field = true;
  return o;
}

// The context after the steps that every line stage needs.
PageContext lines_ready(const std::vector<OcrWord>& words, const DetectionOptions& options) {
  PageContext page = make_context(words, options, nullptr, 0, {});
  group_lines(page);
  line_context_stage(page);
  return page;
}

// A context refers to its page's words: a page built in the call itself is
// kept for the test program's life, so the context never outlives it.
PageContext lines_ready(std::vector<OcrWord>&& words, const DetectionOptions& options) {
  static std::deque<std::vector<OcrWord>> kept;
  kept.push_back(std::move(words));
  return lines_ready(kept.back(), options);
}

using Found = std::vector<std::pair<FindingType, std::string>>;

Found found(const std::vector<OcrFinding>& results) {
  Found out;
  for (const OcrFinding& f : results) out.emplace_back(f.finding.type, f.finding.text);
  return out;
}

const OcrFinding* first_of(const std::vector<OcrFinding>& results, FindingType type) {
  for (const OcrFinding& f : results) {
    if (f.finding.type == type) return &f;
  }
  return nullptr;
}

// ---------------------------------------------------------------- set-up

TEST(OcrDetectSetUp, WideningAndTheTaxOfficeSwitch) {
  const std::vector<OcrWord> none;
  const PageContext every = make_context(none, options_with_all(true), nullptr, 0, {});
  EXPECT_TRUE(every.tax_office_enabled);
  EXPECT_TRUE(every.options.money_amount);
  EXPECT_FALSE(every.token_options.money_amount);

  // All numbers on turns afm on, but the tax-office switch is read first.
  DetectionOptions afm_off = options_with_all(true);
  afm_off.afm = false;
  const PageContext widened = make_context(none, afm_off, nullptr, 0, {});
  EXPECT_FALSE(widened.tax_office_enabled);
  EXPECT_TRUE(widened.options.afm);
  EXPECT_TRUE(widened.token_options.afm);

  // Only the numeric switches widen; money stays as given.
  const PageContext numbers =
      make_context(none, only({&DetectionOptions::all_numbers}), nullptr, 0, {});
  EXPECT_TRUE(numbers.options.phones && numbers.options.iban && numbers.options.birth_date &&
              numbers.options.passport && numbers.options.registry_number);
  EXPECT_FALSE(numbers.options.money_amount || numbers.options.emails ||
               numbers.options.company_name || numbers.options.address);
}

TEST(OcrDetectSetUp, NameTargetIndexOnlyForTargetsWithTheSwitch) {
  const std::vector<OcrWord> none;
  const NameTargets empty;
  const NameTargets targets = {U"παπαδοπουλος"};
  EXPECT_FALSE(make_context(none, {}, nullptr, 0, {}).ocr_targets.has_value());
  EXPECT_FALSE(make_context(none, {}, &empty, 0, {}).ocr_targets.has_value());
  EXPECT_FALSE(make_context(none, {}, &targets, 0, {.explicit_name_targets = false})
                   .ocr_targets.has_value());
  EXPECT_TRUE(make_context(none, {}, &targets, 0, {}).ocr_targets.has_value());
}

TEST(FindOcrFindings, EmptyPageYieldsNothing) {
  EXPECT_TRUE(find_ocr_findings(std::vector<OcrWord>{}, options_with_all(true)).empty());
}

// ---------------------------------------------------------------- word pass and money

TEST(FindOcrFindings, MoneyOnlyFromTheMoneyAdapterAndFirst) {
  const std::vector<OcrWord> words = page_of({"Τηλ 2101234567", "Σύνολο πληρωμής: 1.250,00 €"});
  DetectionOptions options = only({&DetectionOptions::money_amount, &DetectionOptions::phones});
  PageContext page = make_context(words, options, nullptr, 0, {});
  word_pass(page);
  EXPECT_EQ(found(page.results), (Found{{FindingType::PHONE, "2101234567"}}));

  const std::vector<OcrFinding> results = find_ocr_findings(words, options);
  ASSERT_FALSE(results.empty());
  EXPECT_EQ(results.front().finding.type, FindingType::MONEY_AMOUNT);
  for (std::size_t i = 1; i < results.size(); ++i) {
    if (results[i].finding.type == FindingType::MONEY_AMOUNT) {
      EXPECT_EQ(results[i - 1].finding.type, FindingType::MONEY_AMOUNT) << i;
    }
  }
}

TEST(WordPass, ShapesBeforeNameTargetsWithoutANameSwitch) {
  const std::vector<OcrWord> words = page_of({"Παπαδόπουλος a@b.gr Γιώργος"});
  const NameTargets targets = {U"παπαδοπουλος", U"a@b.gr"};
  PageContext page = make_context(words, only({&DetectionOptions::emails}), &targets, 4, {});
  word_pass(page);
  ASSERT_EQ(found(page.results),
            (Found{{FindingType::NAME, "Παπαδόπουλος"}, {FindingType::EMAIL, "a@b.gr"}}));
  EXPECT_EQ(page.results[0].finding.source, "name");
  EXPECT_EQ(page.results[1].finding.source, "regex");
  EXPECT_EQ(page.results[1].finding.page_number, 4);
  EXPECT_EQ(page.results[1].box, union_box(std::span(&words[1], 1)));
}

TEST(SeparatorStage, DamagedPersonRowBetweenIntactRowsIsAReviewName) {
  // Three rows of one form, the middle one's colon read as "1:".
  std::vector<OcrWord> words;
  for (int r = 1; r <= 3; ++r) {
    const int top = 100 + 40 * r;
    const LineKey key{1, 1, r};
    const std::string separator = r == 2 ? "1:" : ":";
    words.push_back(ocr_word("Ονοματεπώνυμο", 100, top, 150, 20, key));
    words.push_back(ocr_word(separator, 255, top, r == 2 ? 12 : 6, 20, key));
    words.push_back(ocr_word("Γεώργιος", 275, top, 90, 20, key));
    words.push_back(ocr_word("Παπαδόπουλος", 375, top, 90, 20, key));
  }
  for (const auto& [options, runs] : {std::pair{only({&DetectionOptions::en_names}), true},
                                      std::pair{only({&DetectionOptions::names}), true},
                                      std::pair{options_with_all(false), false}}) {
    PageContext page = make_context(words, options, nullptr, 0, {});
    group_lines(page);
    separator_stage(page);
    if (!runs) {
      EXPECT_TRUE(page.results.empty());
      continue;
    }
    ASSERT_EQ(found(page.results), (Found{{FindingType::NAME, "Γεώργιος Παπαδόπουλος"}}));
    EXPECT_EQ(page.results[0].finding.source, "label_context_review");
    EXPECT_EQ(page.results[0].finding.association_context,
              "ocr_mixed_person_span:local_complete:person_field_separator_uncertain");
    EXPECT_EQ(page.results[0].finding.confidence(), Confidence::REVIEW);
    EXPECT_EQ(page.results[0].box, union_box(std::span(&words[6], 2)));
  }
}

TEST(WordPass, AllNumbersWidensTheNumericShapesOnly) {
  const std::vector<OcrWord> words =
      page_of({"2101234567 GR1601101250000000012300695 10.0.0.1 ΑΒΓ-1234 05/06/2024 a@b.gr"});
  PageContext page = make_context(words, only({&DetectionOptions::all_numbers}), nullptr, 0, {});
  word_pass(page);
  EXPECT_EQ(found(page.results), (Found{{FindingType::PHONE, "2101234567"},
                                        {FindingType::IBAN, "GR1601101250000000012300695"},
                                        {FindingType::IP_ADDRESS, "10.0.0.1"},
                                        {FindingType::LICENSE_PLATE, "ΑΒΓ-1234"},
                                        {FindingType::DATE, "05/06/2024"}}));
}

TEST(WordPass, LookAlikeNameTargetsOnlyWithTheIndex) {
  const std::vector<OcrWord> words = page_of({"Aντώνης"});  // a Latin A
  const NameTargets targets = {U"αντωνης"};
  PageContext with_index = make_context(words, options_with_all(false), &targets, 0, {});
  word_pass(with_index);
  ASSERT_EQ(found(with_index.results), (Found{{FindingType::NAME, "Aντώνης"}}));
  EXPECT_EQ(with_index.results[0].finding.association_context,
            "explicit_name_target:ocr_visual_confusable");
  PageContext without =
      make_context(words, options_with_all(false), &targets, 0, {.explicit_name_targets = false});
  word_pass(without);
  EXPECT_TRUE(without.results.empty());
}

// ---------------------------------------------------------------- line loop

TEST(FindOcrFindings, LinesRunOneAfterTheOtherInFirstWordOrder) {
  // The words of two lines arrive interleaved.
  const std::vector<OcrWord> first = line_words("Τηλ 2101234567 a@b.gr", 1);
  const std::vector<OcrWord> second = line_words("Κιν 6912345678 c@d.gr", 2);
  const std::vector<OcrWord> words = {first[0],  second[0], first[1],
                                      second[1], first[2],  second[2]};
  PageContext page =
      lines_ready(words, only({&DetectionOptions::phones, &DetectionOptions::emails}));
  ASSERT_EQ(page.line_groups.size(), 2u);
  for (std::size_t i = 0; i < page.line_groups.size(); ++i) line_stages(page, i);
  EXPECT_EQ(found(page.results), (Found{{FindingType::PHONE, "2101234567"},
                                        {FindingType::EMAIL, "a@b.gr"},
                                        {FindingType::PHONE, "6912345678"},
                                        {FindingType::EMAIL, "c@d.gr"}}));
}

// A page footer's address that the engine cut at its "@" (boxes as a scan
// at 200 DPI reads it): the two words a narrow blank apart are one address,
// boxed over both; a word space or more keeps them apart, as does text that
// makes no address once joined.
TEST(LineRegexStages, AnAddressCutAtItsAtSign) {
  const LineKey key{1, 1, 1};
  const struct {
    const char* what;
    const char* left;
    const char* right;
    double gap;
    const char* email;  // "" for none
  } cases[] = {
      {"cut after the @", "epikoinonia@", "aigaiobank.gr", 2, "epikoinonia@aigaiobank.gr"},
      {"cut before the @", "epikoinonia", "@aigaiobank.gr", 1, "epikoinonia@aigaiobank.gr"},
      {"touching", "info@", "bank.gr", 0, "info@bank.gr"},
      {"a word space apart", "epikoinonia@", "aigaiobank.gr", 12, ""},
      {"no domain after it", "epikoinonia@", "Σελίδα", 2, ""},
      {"the domain's last stop read as the blank", "exypiretisi@ionikitamieftirio", "gr", 9,
       "exypiretisi@ionikitamieftirio.gr"},
      {"the last part read with the separator after it", "exypiretisi@ionikitamieftirio", "gr:",
       9, "exypiretisi@ionikitamieftirio.gr"},
      {"the last part read with a full stop after it", "info@bank", "gr.", 9, "info@bank.gr"},
      {"the domain's last stop kept before the blank", "epidomata@opeka.", "gr", 8,
       "epidomata@opeka.gr"},
      {"a stop kept after a domain read whole", "info@bank.gr.", "gr", 8, "info@bank.gr."},
      {"a stop kept, a word after it", "info@bank.", "Σελ", 2, ""},
      {"a stop kept right after the @", "info@.", "gr", 2, ""},
      {"read whole, a word after it", "info@bank.gr", "gr", 2, "info@bank.gr"},
      {"signs alone after the domain", "info@bank", ":;", 2, ""},
      {"a word after the domain", "info@bank", "Σελ", 2, ""},
      {"a wide blank before the last part", "info@bank", "gr", 14, ""},
  };
  for (const auto& c : cases) {
    const std::vector<OcrWord> words = {
        ocr_word("210", 940, 2202, 33, 14, key), ocr_word(c.left, 1091, 2203, 122, 18, key),
        ocr_word(c.right, 1213 + c.gap, 2203, 129, 18, key),
        ocr_word("Σελίδα", 1381, 2205, 64, 14, key)};
    PageContext page = lines_ready(words, only({&DetectionOptions::emails}));
    email_stage(page, start_line(page, 0));
    const Found want = *c.email ? Found{{FindingType::EMAIL, c.email}} : Found{};
    ASSERT_EQ(found(page.results), want) << c.what;
    if (want.empty()) continue;
    // An address read whole keeps its own word's box; a joined one spans both.
    const std::size_t parts = std::string(c.email) == c.left ? 1 : 2;
    EXPECT_EQ(page.results[0].box, union_box(std::span(&words[1], parts))) << c.what;
  }
}

// A form's address that a scan reads with a blank each side of its "@",
// the sign a word of its own: the three words are one address, boxed over
// all three, up to a word space each side; a column's gap keeps them apart,
// as do words that make no address once joined.
TEST(LineRegexStages, AnAddressReadWithItsAtSignAlone) {
  const LineKey key{1, 1, 1};
  const struct {
    const char* what;
    const char* left;
    const char* at;
    const char* right;
    double before;
    double after;
    const char* email;  // "" for none
  } cases[] = {
      {"a word space each side", "e.balta79", "@", "gmail.com", 9, 10, "e.balta79@gmail.com"},
      {"touching on one side", "e.balta79", "@", "gmail.com", 0, 8, "e.balta79@gmail.com"},
      {"a column's gap before it", "e.balta79", "@", "gmail.com", 60, 9, ""},
      {"a column's gap after it", "e.balta79", "@", "gmail.com", 9, 60, ""},
      {"no domain after it", "e.balta79", "@", "Σελίδα", 9, 9, ""},
      {"no local part before it", "Email:", "@", "gmail.com", 9, 9, ""},
      {"a sign that is no @", "e.balta79", "&", "gmail.com", 9, 9, ""},
  };
  for (const auto& c : cases) {
    const double at_left = 300 + 110 + c.before;
    const std::vector<OcrWord> words = {ocr_word("Email", 100, 700, 90, 22, key),
                                        ocr_word(c.left, 300, 700, 110, 26, key),
                                        ocr_word(c.at, at_left, 702, 22, 24, key),
                                        ocr_word(c.right, at_left + 22 + c.after, 700, 120, 26, key)};
    PageContext page = lines_ready(words, only({&DetectionOptions::emails}));
    email_stage(page, start_line(page, 0));
    const Found want = *c.email ? Found{{FindingType::EMAIL, c.email}} : Found{};
    ASSERT_EQ(found(page.results), want) << c.what;
    if (want.empty()) continue;
    EXPECT_EQ(page.results[0].box, union_box(std::span(&words[1], 3))) << c.what;
  }
}

// An address whose "@" the engine read as a word of its own (boxes as a
// scan at 200 DPI reads a Writer letter's line): the three words are one
// address, boxed over all three, also where the left half's box reaches
// over the sign, or the sign read as one of like shape ("8", "®"); a blank
// wider than the line is high, or halves that make no address, keep them
// apart.
TEST(LineRegexStages, AnAddressWithItsAtSignReadApart) {
  const LineKey key{1, 1, 1};
  const struct {
    const char* what;
    const char* left;
    double left_width;
    double sign_at;  // the sign's left edge
    const char* right;
    double right_at;
    const char* email;  // "" for none
    const char* sign = "@";
  } cases[] = {
      {"a word space each side", "e.balta79", 101, 1182, "gmail.com", 1206, "e.balta79@gmail.com"},
      {"the left half's box over the sign", "e.lampropoulos", 309, 1263, "otenet.gr", 1284,
       "e.lampropoulos@otenet.gr"},
      {"narrow blanks", "info", 60, 1151, "bank.gr", 1164, "info@bank.gr"},
      {"a wide blank before the sign", "e.balta79", 101, 1230, "gmail.com", 1254, ""},
      {"a wide blank after the sign", "e.balta79", 101, 1182, "gmail.com", 1240, ""},
      {"no domain after it", "e.balta79", 101, 1182, "Σελίδα", 1206, ""},
      {"no local part before it", "Τηλ.", 50, 1182, "gmail.com", 1206, ""},
      {"a quantity at its price", "2", 12, 1095, "12.50", 1119, ""},
      {"the sign read as an eight", "k.stefanidou.iatreio", 230, 1306, "gmail.com", 1330,
       "k.stefanidou.iatreio@gmail.com", "8"},
      {"the left half's box over the sign read as an eight", "k.stefanidou.iatreio", 222, 1234,
       "gmail.com", 1299, "k.stefanidou.iatreio@gmail.com", "8"},
      {"the sign read as a registered mark", "info", 60, 1151, "bank.gr", 1164, "info@bank.gr",
       "\u00ae"},
      {"no local part before an eight", "Τηλ.", 50, 1182, "gmail.com", 1206, "", "8"},
      {"an eight in a quantity at its price", "2", 12, 1095, "12.50", 1119, "", "8"},
  };
  for (const auto& c : cases) {
    const std::vector<OcrWord> words = {
        ocr_word("e-mail:", 980, 719, 88, 21, key), ocr_word(c.left, 1070, 719, c.left_width, 21, key),
        ocr_word(c.sign, c.sign_at, 720, 13, 20, key), ocr_word(c.right, c.right_at, 715, 115, 28, key),
        ocr_word("Σελίδα", 1420, 719, 64, 21, key)};
    PageContext page = lines_ready(words, only({&DetectionOptions::emails}));
    email_stage(page, start_line(page, 0));
    const Found want = *c.email ? Found{{FindingType::EMAIL, c.email}} : Found{};
    ASSERT_EQ(found(page.results), want) << c.what;
    if (want.empty()) continue;
    EXPECT_EQ(page.results[0].box, union_box(std::span(&words[1], 3))) << c.what;
  }
}

// A phone number's last group read into a line of its own on the same row
// (a page's top margin): the number is read with the group when the group
// stands a word space after the line's figures; a column's gap away, on
// another row, or a group that makes no number leaves the line as it was.
TEST(LineRegexStages, APhonesLastGroupReadIntoALineOfItsOwn) {
  struct Case {
    const char* what;
    const char* group;
    int gap;
    int row;
    Found want;
  };
  const Case cases[] = {
      {"a word space after", "587", kSpace, 1, {{FindingType::PHONE, "2310 241 587"}}},
      {"a column's gap after", "587", 6 * kHeight, 1, {}},
      {"on the next row", "587", kSpace, 2, {}},
      {"too many figures", "58712", kSpace, 1, {}},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words = line_words("Συνεργάτης: Σαββίδης, τηλ. 2310 241", 1);
    const OcrWord& last = words.back();
    std::vector<OcrWord> group = line_words(c.group, c.row, static_cast<int>(last.left + last.width) + c.gap,
                                            LineKey{6, 1, 1});
    words.insert(words.end(), group.begin(), group.end());
    PageContext page = lines_ready(words, only({&DetectionOptions::phones}));
    for (std::size_t i = 0; i < page.line_groups.size(); ++i) phone_stage(page, start_line(page, i));
    EXPECT_EQ(found(page.results), c.want) << c.what;
    if (c.want.empty() || page.results.empty()) continue;
    EXPECT_EQ(page.results[0].box.x1, union_box(std::span(&words.back(), 1)).x1) << c.what;
  }
}

TEST(LineRegexStages, MatchesBoxedOverWholeWords) {
  PageContext page = lines_ready(page_of({"Τηλ 210 1234567 γράψτε a@b.gr, ευχαριστώ"}),
                                 only({&DetectionOptions::phones, &DetectionOptions::emails}));
  const LineState line = start_line(page, 0);
  phone_stage(page, line);
  email_stage(page, line);
  ASSERT_EQ(found(page.results),
            (Found{{FindingType::PHONE, "210 1234567"}, {FindingType::EMAIL, "a@b.gr"}}));
  const std::vector<OcrWord>& words = page.line_groups[0];
  EXPECT_EQ(page.results[0].box, union_box(std::span(&words[1], 2)));
  EXPECT_EQ(page.results[1].box, union_box(std::span(&words[4], 1)));  // the comma's word
  EXPECT_TRUE(page.results[0].box_parts.empty());
}

// One OCR line of a table's row: its cells from x 100 on, each cell's words
// a word space apart; "|" between two cells is a rule the page draws in a
// narrow blank (the next cell's first word marked with the edge), "||" a
// column's gap of five word heights.
std::vector<OcrWord> table_line(const std::string& row) {
  std::vector<OcrWord> out;
  double left = 100;
  bool ruled = false;
  for (const std::u32string& w : text::split(text::u32(row))) {
    if (w == U"|" || w == U"||") {
      ruled = w == U"|";
      left += w == U"|" ? 0 : 5 * kHeight;
      continue;
    }
    const int width = kCharWidth * static_cast<int>(w.size());
    out.push_back(ocr_word(text::to_utf8(w), left, 100, width, kHeight, {1, 1, 1}));
    out.back().edge_before = ruled;
    ruled = false;
    left += width + kSpace;
  }
  return out;
}

// A phone, a date and a postcode never read a figure across a cell's edge
// of an OCR line, whether a rule or a column's gap parts the cells, and each
// is still read within its cell; an IBAN whose groups stand a column's gap
// apart is still one IBAN.
TEST(FindOcrFindings, OneCellValuesNeverReadAcrossACellsEdge) {
  struct Case {
    const char* row;
    Found found;
  } cases[] = {
      {"Κατάστημα 210 | 4412345", {}},
      {"Κατάστημα 210 || 4412345", {}},
      {"Τηλέφωνο | 210 4412345", {{FindingType::PHONE, "210 4412345"}}},
      {"Ημέρες 12 | Μαΐου 2025", {}},
      {"Ημέρες 14 || Ιουλίου 2025", {}},
      {"Έναρξη | 12 Μαΐου 2025", {{FindingType::DATE, "12 Μαΐου 2025"}}},
      {"ΤΚ | 105 || 62", {}},
      {"ΤΚ | 105 62", {{FindingType::POSTAL_CODE, "105 62"}}},
      {"IBAN GR16 || 0110 || 1250 || 0000 || 0001 || 2300 || 695",
       {{FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695"}}},
  };
  const DetectionOptions options = only({&DetectionOptions::phones, &DetectionOptions::dates,
                                         &DetectionOptions::postal_code, &DetectionOptions::iban});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(found(find_ocr_findings(table_line(c.row), options)), c.found);
  }
}

// A lone letter that OCR reads between a street label and its street (a
// grid's corner at the value cell's edge read as «L») is a blank to the
// street rules, which then take the street after it, listed as read; a
// letter with its full stop is an initial and stays the street's, and a
// word of two letters or a lone letter after no street label is left alone.
TEST(StreetLabels, AStrayLetterBeforeTheStreetIsABlank) {
  struct Case {
    std::u32string text;
    std::u32string blanked;
  } cases[] = {
      {U"Οδός\tL Ηρώων Πολυτεχνείου 126", U"Οδός\t  Ηρώων Πολυτεχνείου 126"},
      {U"ΟΔΟΣ Ι Μεγάλου Αλεξάνδρου 17", U"ΟΔΟΣ   Μεγάλου Αλεξάνδρου 17"},
      {U"Διεύθυνση: l Κορίνθου 212", U"Διεύθυνση:   Κορίνθου 212"},
      {U"επί της οδού x Ερμού 41", U"επί της οδού   Ερμού 41"},
      {U"Οδός Α. Παπανδρέου 12", U"Οδός Α. Παπανδρέου 12"},
      {U"Οδός Lx Ηρώων 12", U"Οδός Lx Ηρώων 12"},
      {U"Οδός L 12", U"Οδός L 12"},
      {U"Τμήμα L Ηρώων 12", U"Τμήμα L Ηρώων 12"},
      {U"Περίοδος L Ηρώων 12", U"Περίοδος L Ηρώων 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.text));
    EXPECT_EQ(without_stray_letter_after_street_label(c.text), c.blanked);
  }
}

// A street read in Latin letters of other shapes before its house number is
// read as the street it stands for; a contact's label, a word in capitals or
// in small letters only, and a word before a year or no number stay.
TEST(StreetLabels, LatinWordsBeforeHouseNumbersAsGreek) {
  struct Case {
    std::u32string text;
    std::u32string read;
  } cases[] = {
      {U" Tafpdmov 74, 431 32 Καρδίτσα", U" Ταβρόπου 74, 431 32 Καρδίτσα"},
      {U": Kapamavov 15", U": Καραπανου 15"},
      {U"\t\u2018TaBponov 74,", U"\t\u2018Ταβροπου 74,"},  // an inner capital, a quote before it
      {U" Ikapov 5Α", U" Ικαρου 5Α"},
      {U": Tel 210 3223456", U": Tel 210 3223456"},
      {U": Email 12", U": Email 12"},
      // The capital already read as the Greek one (Greek capital tau, epsilon).
      {U" \u03A4afpdmov 74", U" Ταβρόπου 74"},
      {U": \u03A4el 210", U": \u03A4el 210"},
      {U": \u0395mail 12", U": \u0395mail 12"},
      {U": Fax 2", U": Fax 2"},
      {U" TAFPDMOV 74", U" TAFPDMOV 74"},
      {U" tafpdmov 74", U" tafpdmov 74"},
      {U" EAev8epiou 133", U" Ελευθεριου 133"},  // a figure for a letter
      {U" Ab8 12", U" Ab8 12"},
      {U" Tafpdmov 2025", U" Tafpdmov 2025"},
      {U" Tafpdmov, 74", U" Tafpdmov, 74"},
      {U" Maria 4", U" Maria 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.text));
    EXPECT_EQ(latin_words_before_house_numbers_as_greek(c.text), c.read);
  }
}

// A street read in Latin letters, a figure or a capital among them, before
// its house number, postcode and known town is read as the street it
// stands for, the town on the postcode's line or opening the next; a word
// before no postcode or no known town, a contact's label, a word of
// capitals and a year in the number's place stay.
TEST(StreetLabels, LatinStreetsBeforePostcodesAsGreek) {
  struct Case {
    std::u32string text;
    std::u32string read;
  } cases[] = {
      {U"|TCavakakn 27, 731 34\nΧανιά", U"|Τζανακακη 27, 731 34\nΧανιά"},
      {U"EAev8epiou Βενιζέλου 133,\n731 33 Χανιά", U"Ελευθεριου Βενιζέλου 133,\n731 33 Χανιά"},
      {U"Tafpdmov 74, 43132 Καρδίτσα", U"Ταβρόπου 74, 43132 Καρδίτσα"},
      {U"Κοκολάκης TCavakakn 27\n731 34 Χανιά", U"Κοκολάκης Τζανακακη 27\n731 34 Χανιά"},
      {U"TCavakakn 27", U"TCavakakn 27"},
      {U"TCavakakn 27, 731 34", U"TCavakakn 27, 731 34"},
      {U"TCavakakn 27, 731 34 Lamia", U"TCavakakn 27, 731 34 Lamia"},
      {U"TCavakakn 2025, 731 34 Χανιά", U"TCavakakn 2025, 731 34 Χανιά"},
      {U"TCAVAKAKN 27, 731 34 Χανιά", U"TCAVAKAKN 27, 731 34 Χανιά"},
      {U"Tel 27, 731 34 Χανιά", U"Tel 27, 731 34 Χανιά"},
      {U"Email 12, 731 34 Χανιά", U"Email 12, 731 34 Χανιά"},
      {U"Maria 4, 731 34 Χανιά", U"Maria 4, 731 34 Χανιά"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::to_utf8(c.text));
    EXPECT_EQ(latin_streets_before_postcodes_as_greek(c.text), c.read);
  }
}

// A wrapped address cell whose street OCR read in Latin letters: the
// street and the postcode are listed, the street under its reading, the
// postcode ending the street's line or opening the town's; the same cell
// with a town no lexicon knows gives nothing.
TEST(WrappedValueStage, AStreetInLatinLettersOverItsTown) {
  struct Case {
    const char* street;
    const char* town;
    Found want;
  } cases[] = {
      {"|TCavakakn 27, 731 34", "Χανιά",
       {{FindingType::ADDRESS, "Τζανακακη 27"}, {FindingType::POSTAL_CODE, "731 34"}}},
      {"EAev8epiou Βενιζέλου 133,", "731 33 Χανιά",
       {{FindingType::ADDRESS, "Ελευθεριου Βενιζέλου 133"}, {FindingType::POSTAL_CODE, "731 33"}}},
      {"|TCavakakn 27, 731 34", "Lamia", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.street);
    PageContext page = lines_ready(page_of({c.street, c.town}),
                                   only({&DetectionOptions::address, &DetectionOptions::postal_code}));
    wrapped_value_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want);
  }
}

TEST(FindOcrFindings, AStreetAfterAStrayLetterInItsValueCell) {
  struct Case {
    const char* row;
    Found found;
  } cases[] = {
      {"Οδός | L Ηρώων Πολυτεχνείου 126 | Τ.Κ. - Πόλη | 652 01 Καβάλα",
       {{FindingType::ADDRESS, "Οδός L Ηρώων Πολυτεχνείου 126"}}},
      {"Τμήμα | L Ηρώων Πολυτεχνείου 126", {}},
  };
  const DetectionOptions options = only({&DetectionOptions::address});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    EXPECT_EQ(found(find_ocr_findings(table_line(c.row), options)), c.found);
  }
}

// A labelled street at the end of a justified line whose house number OCR
// put on a line of its own beside it: the street is read over the row and
// boxed by its words on both lines; a number a row lower or a column's gap
// away, a street without its label and a street that its own line holds
// whole are not this stage's.
TEST(StreetOnItsRowStage, AHouseNumberOnALineOfItsOwn) {
  const std::string text = "του ακινήτου μου επί της οδού Αμμοχώστου";
  struct Case {
    const char* name;
    std::string line;
    int number_row;
    int gap;
    Found found;
  } cases[] = {
      {"the number beside the street", text, 1, kSpace,
       {{FindingType::ADDRESS, "οδού Αμμοχώστου 12"}}},
      {"the number a row lower", text, 2, kSpace, {}},
      {"the number a column's gap away", text, 1, 5 * kHeight, {}},
      {"a street without its label", "του ακινήτου μου στην Αμμοχώστου", 1, kSpace, {}},
      {"the line holds the street whole", text + " 12", 1, kSpace, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OcrWord> words = line_words(c.line, 1);
    const double left = words.back().left + words.back().width + c.gap;
    for (OcrWord& w : line_words("12", c.number_row, static_cast<int>(left), LineKey{2, 1, 1})) {
      words.push_back(std::move(w));
    }
    PageContext page = lines_ready(words, only({&DetectionOptions::address}));
    street_on_its_row_stage(page);
    ASSERT_EQ(found(page.results), c.found);
    if (c.found.empty()) continue;
    // The box reaches over the number's ink.
    const OcrWord& number = words.back();
    EXPECT_GE(page.results[0].box.x1, number.left + number.width);
    EXPECT_LE(page.results[0].box.x0, words[5].left);
  }
}

// A form's boxes, a small label at the top of each and its value under it:
// the street and its number under an address label is an address, as far
// as its box's edge; a value that is no street, a label of another kind and
// a street in the next box are none.
TEST(StreetUnderLabelStage, TheStreetInTheLabelsOwnBox) {
  struct Case {
    const char* name;
    Runs labels;
    Runs values;
    Found found;
  } cases[] = {
      {"the street under its label", {{"Οδός - αριθμός", 100}, {"Τ.Κ.", 600}},
       {{"Μαιζώνος 205", 100}, {"262 22", 600}}, {{FindingType::ADDRESS, "Μαιζώνος 205"}}},
      {"a label of two words", {{"Διεύθυνση κατοικίας", 100}}, {{"Ανδρέα Λόντου 33", 100}},
       {{FindingType::ADDRESS, "Ανδρέα Λόντου 33"}}},
      {"the next box's street stays its own", {{"Οδός - αριθμός", 100}, {"Τηλέφωνο", 600}},
       {{"Μαιζώνος 205", 100}, {"Κορίνθου 12", 600}}, {{FindingType::ADDRESS, "Μαιζώνος 205"}}},
      {"no street and number", {{"Οδός - αριθμός", 100}}, {{"ΤΕΧΝΙΚΗ ΘΕΡΜΑΝΣΗΣ", 100}}, {}},
      {"a label of another kind", {{"Επωνυμία", 100}}, {{"Μαιζώνος 205", 100}}, {}},
      {"the street under the next box's label", {{"Οδός - αριθμός", 100}, {"Τηλέφωνο", 600}},
       {{"Μαιζώνος 205", 600}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageContext page = lines_ready(two_rows(c.labels, c.values), only({&DetectionOptions::address}));
    street_under_label_stage(page);
    EXPECT_EQ(found(page.results), c.found);
  }
  // A street a stage listed before is left alone.
  PageContext page = lines_ready(two_rows({{"Οδός - αριθμός", 100}}, {{"Μαιζώνος 205", 100}}),
                                 only({&DetectionOptions::address}));
  street_under_label_stage(page);
  street_under_label_stage(page);
  EXPECT_EQ(page.results.size(), 1u);
  PageContext off = lines_ready(two_rows({{"Οδός - αριθμός", 100}}, {{"Μαιζώνος 205", 100}}),
                                only({&DetectionOptions::names}));
  street_under_label_stage(off);
  EXPECT_TRUE(off.results.empty()) << "the address switch is off";
}

// A label cell and its value cell of a form scanned (a spreadsheet's label
// column, a tab stop): the label's letters read taller than the value's
// figures (the stroke of «Φ» above and below the line), the two a column's
// gap apart, farther than a label's reach over the value's height and nearer
// than a cell's over the label's. The value is the label's all the same,
// and a number beside a word that is no label stays no finding.
TEST(FindOcrFindings, ValueCellBesideATallerLabelCell) {
  struct Case {
    const char* label;
    const char* value;
    double gap;
    Found found;
  } cases[] = {
      {"Α.Φ.Μ.", "863701400", 93, {{FindingType::AFM, "863701400"}}},
      {"Α.Φ.Μ.", "863701400", 75, {{FindingType::AFM, "863701400"}}},
      {"Α.Φ.Μ.", "863701400", 120, {{FindingType::AFM, "863701400"}}},
      {"ΑΦΜ:", "094014201", 100, {{FindingType::AFM, "094014201"}}},
      {"Α.Μ.Κ.Α.", "22038758607", 93, {{FindingType::AMKA, "22038758607"}}},
      {"Τηλέφωνο", "2510223418", 93, {{FindingType::PHONE, "2510223418"}}},
      {"Σύνολο", "863701400", 93, {}},
  };
  const DetectionOptions options =
      only({&DetectionOptions::afm, &DetectionOptions::amka, &DetectionOptions::phones});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.label) + " " + std::to_string(c.gap));
    const double label_width = kCharWidth * static_cast<double>(text::u32(c.label).size());
    const std::vector<OcrWord> words = {
        ocr_word(c.label, 110, 306, label_width, 31, {1, 1, 1}),
        ocr_word(c.value, 110 + label_width + c.gap, 312,
                 kCharWidth * static_cast<double>(std::string(c.value).size()), 18, {1, 1, 1})};
    Found got;
    for (const auto& [type, text] : found(find_ocr_findings(words, options))) {
      if (type != FindingType::ALL_NUMBERS) got.emplace_back(type, text);
    }
    EXPECT_EQ(got, c.found);
  }
}

// A person's name after its label, a speck of the scan read between them as
// a lone mark: the label takes the name after the mark, with the name's own
// words and box. A mark counts as a speck right after the label's colon, or
// anywhere between label and value when it is much smaller than the letters;
// a mark as tall as the letters after a label without a colon, or a mark
// that ends the line, leaves the label without a value.
TEST(StructuredFieldStage, ASpeckBetweenAPersonLabelAndItsName) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Found want;
  };
  const LineKey one{1, 1, 1};
  const auto row = [&](const char* label, const char* mark, double mark_w, double mark_h,
                       std::vector<const char*> value) {
    std::vector<OcrWord> words;
    double left = 100;
    const auto put = [&](const char* t, double w, double h) {
      words.push_back(ocr_word(t, left, 100 + (20 - h), w, h, one));
      left += w + 10;
    };
    put(label, 12.0 * static_cast<double>(text::u32(label).size()), 20);
    if (mark != nullptr) put(mark, mark_w, mark_h);
    for (const char* v : value) put(v, 12.0 * static_cast<double>(text::u32(v).size()), 20);
    return words;
  };
  const std::vector<const char*> name = {"Ανδρονίκη", "Σιδηροπούλου"};
  const Found person = {{FindingType::NAME, "Ανδρονίκη Σιδηροπούλου"}};
  const std::vector<Case> cases = {
      {"no mark", row("Δανειολήπτης:", nullptr, 0, 0, name), person},
      {"full stop after the colon", row("Δανειολήπτης:", ".", 4, 4, name), person},
      {"two marks after the colon", row("Ονοματεπώνυμο:", ".,", 6, 5, name), person},
      {"middle dot after the colon", row("Εγγυητής:", "·", 4, 4, name), person},
      {"a mark glued after the colon, a tall one after it", row("Δανειολήπτης:.", ".", 9, 35, name),
       person},
      {"a mark glued after the colon alone", row("Ονοματεπώνυμο:,", nullptr, 0, 0, name), person},
      {"hyphen as tall as the letters after the colon", row("Δανειολήπτης:", "-", 9, 20, name),
       person},
      {"no mark after a label without a colon", row("Ονοματεπώνυμο", nullptr, 0, 0, name), person},
      {"small speck after a label without a colon", row("Ονοματεπώνυμο", "'", 3, 5, name),
       person},
      {"a tall mark after a label without a colon", row("Ονοματεπώνυμο", "'", 3, 20, name), {}},
      {"the mark ends the line", row("Δανειολήπτης:", ".", 4, 4, {}), {}},
      {"a letter is no speck", row("Δανειολήπτης:", "α", 10, 12, name), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PageContext page = lines_ready(c.words, only({&DetectionOptions::names}));
    LineState line = start_line(page, 0);
    structured_field_stage(page, line);
    EXPECT_EQ(found(page.results), c.want);
    if (c.want.empty() || page.results.empty()) continue;
    // The name's box holds its own words and none of the mark.
    const OcrWord& before = c.words[c.words.size() - 3];
    const OcrWord& given = c.words[c.words.size() - 2];
    EXPECT_GT(page.results.front().box.x0, before.left + before.width);
    EXPECT_LE(page.results.front().box.x0, given.left);
  }
}

// A statement's particulars: a person's label and name in the left column,
// another field right of them on the same OCR line, a mark glued after the
// label's colon and a speck as tall as the letters read between label and
// name. The name is found alone, with its words' box.
TEST(FindOcrFindings, ANameAfterASpeckInARowOfTwoFields) {
  for (const char* label : {"Δανειολήπτης:.", "Δανειολήπτης:", "Ονοματεπώνυμο:."}) {
    SCOPED_TRACE(label);
    const LineKey one{1, 1, 1};
    const std::vector<OcrWord> words = {
        ocr_word(label, 131, 253, 169, 23, one),     ocr_word(".", 328, 248, 9, 35, one),
        ocr_word("Ανδρονίκη", 350, 252, 148, 26, one), ocr_word("Σιδηροπούλου", 510, 254, 196, 25, one),
        ocr_word("Αρχικό", 1101, 260, 78, 22, one),   ocr_word("κεφάλαιο:", 1190, 261, 112, 21, one),
        ocr_word("18.500,00", 1389, 260, 122, 23, one), ocr_word("€", 1520, 261, 14, 20, one)};
    const std::vector<OcrFinding> results =
        find_ocr_findings(words, only({&DetectionOptions::names}));
    const OcrFinding* name = first_of(results, FindingType::NAME);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->finding.text, "Ανδρονίκη Σιδηροπούλου");
    EXPECT_GT(name->box.x0, 337);
    EXPECT_LT(name->box.x1, 1101);
  }
}

TEST(LabelGatedStage, IdentityCardRowNeverRuns) {
  for (bool adt : {true, false}) {
    DetectionOptions options = options_with_all(true);
    options.adt = adt;
    const std::vector<OcrWord> words = page_of({"ΑΔΤ: ΑΒ123456"});
    PageContext page = lines_ready(words, options);
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(first_of(page.results, FindingType::ADT), nullptr) << adt;
  }
}

// An identity card named by its initials inside a sentence of a scanned
// declaration, other labelled numbers after it on the line: a series that
// spells another label's initials ("ΑΜ", the registry's "Α.Μ.") is the
// card's series when the card's figures follow it.
TEST(FindOcrFindings, IdentityCardByItsInitialsInRunningText) {
  struct Case {
    const char* line;
    const char* card;  // nullptr: no card is found
  };
  const Case cases[] = {
      {"Λάρισα, µε ΑΔΤ ΑΜ 552018, ΑΦΜ 268668999 και ΑΜΚΑ 23057105456,", "ΑΜ 552018"},
      {"µε Α.Δ.Τ. ΑΜ 552018 και", "ΑΜ 552018"},
      // The series read in Latin look-alikes is listed in Greek letters.
      {"µε ΑΔΤ AM 552018, ΑΦΜ 268668999", "ΑΜ 552018"},
      {"κάτοχος του Α.Δ.Τ. AK 904371 που εκδόθηκε στις 02-06-2009", "ΑΚ 904371"},
      // Too few figures for a card: the initials stay a label.
      {"µε ΑΔΤ ΑΜ 5520 και", nullptr},
      // A registry number after its own label, no card's label before it.
      {"Α.Μ. 552018, ΑΦΜ 268668999", nullptr},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page_of({c.line});
    std::vector<std::string> cards;
    for (const auto& [type, text] : found(find_ocr_findings(words, options_with_all(true)))) {
      if (type == FindingType::ADT) cards.push_back(text);
    }
    EXPECT_EQ(cards, c.card ? std::vector<std::string>{c.card} : std::vector<std::string>{})
        << c.line;
  }
}

// A form's narrow label box beside an identity card's box, its label read
// over two lines: the first garbled on the number's line, the last under it
// with the colon. The label's words read right name the card; the number
// after the cell's edge is the card's, its series in Greek capitals.
TEST(FindOcrFindings, IdentityCardBesideALabelWrappedInItsBox) {
  struct Case {
    const char* name;
    const char* first;       // the label's word on the number's line
    const char* last;        // the label's word on the line under it
    double last_top;         // of that word
    double last_left;
    const char* series;      // nullptr: the figures alone
    const char* figures;
    const char* card;        // nullptr: no card is found
  };
  const Case cases[] = {
      {"the last word without its first letter", "σα", "αυτότητας:", 631, 201, "ΑΙ", "583201",
       "ΑΙ 583201"},
      {"the series in Latin look-alikes", "σα", "Ταυτότητας:", 631, 201, "AK", "482913",
       "ΑΚ 482913"},
      {"the card's word garbled on the first line", "Ταυτότητας", "Δελτ:", 631, 201, "Χ", "104877",
       "Χ 104877"},
      {"no colon ends the label", "σα", "αυτότητας", 631, 201, "ΑΙ", "583201", nullptr},
      {"no word names a card", "σα", "Επωνύμου:", 631, 201, "ΑΙ", "583201", nullptr},
      {"the next row's label under the box", "σα", "Ταυτότητας:", 660, 201, "ΑΙ", "583201",
       nullptr},
      {"a word right of the label's column", "σα", "Ταυτότητας:", 631, 470, "ΑΙ", "583201",
       nullptr},
      {"three capitals", "σα", "Ταυτότητας:", 631, 201, "ΑΙΚ", "583201", nullptr},
      {"five figures", "σα", "Ταυτότητας:", 631, 201, "ΑΙ", "58320", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<OcrWord> words = {ocr_word(c.first, 190, 602, 147, 40, {1, 1, 1})};
    double left = 455;
    for (const char* part : {c.series, c.figures}) {
      if (part == nullptr) continue;
      const double width = kCharWidth * static_cast<double>(text::u32(part).size());
      words.push_back(ocr_word(part, left, 613, width, 20, {1, 1, 1}));
      left += width + kSpace;
    }
    words[1].edge_before = true;  // the rule between the label's box and the card's
    words.push_back(ocr_word(c.last, c.last_left, c.last_top, 96, 15, {1, 1, 2}));
    std::vector<std::string> cards;
    for (const auto& [type, text] : found(find_ocr_findings(words, only({&DetectionOptions::adt})))) {
      if (type == FindingType::ADT) cards.push_back(text);
    }
    EXPECT_EQ(cards, c.card ? std::vector<std::string>{c.card} : std::vector<std::string>{});
  }
}

TEST(FindOcrFindings, AllNumbersRunsTheNumericStagesAndReconciles) {
  const std::vector<OcrWord> words = page_of({"ΑΦΜ: 094014201"});
  DetectionOptions options = options_with_all(false);
  options.all_numbers = true;
  const std::vector<OcrFinding> results = find_ocr_findings(words, options);
  const OcrFinding* afm = first_of(results, FindingType::AFM);
  ASSERT_NE(afm, nullptr);
  EXPECT_EQ(afm->finding.text, "094014201");
  EXPECT_EQ(first_of(results, FindingType::ALL_NUMBERS), nullptr);
}

// ---------------------------------------------------------------- labelled identifiers

TEST(LabelGatedStage, AdjacencyOfLabelAndValue) {
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Found want;
  };
  const LineKey one{1, 1, 1};
  const LineKey two{1, 1, 2};
  const std::vector<Case> cases = {
      {"gap of 4 heights",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("094014201", 228, 100, 108, 20, one)},
       {{FindingType::AFM, "094014201"}}},
      {"gap of 4 heights and a pixel",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("094014201", 229, 100, 108, 20, one)},
       {}},
      {"label alone, digits under it",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("094014201", 100, 124, 108, 20, two)},
       {{FindingType::AFM, "094014201"}}},
      {"label ends a long line, digits at the margin",
       {ocr_word("Ο", 100, 100, 12, 20, one), ocr_word("υπόχρεος", 122, 100, 96, 20, one),
        ocr_word("με", 228, 100, 24, 20, one), ocr_word("ΑΦΜ:", 600, 100, 48, 20, one),
        ocr_word("094014201", 100, 124, 108, 20, two)},
       {}},
      {"label ends a line of running text, digits open the next",
       {ocr_word("Ο", 100, 100, 12, 20, one), ocr_word("υπόχρεος", 122, 100, 96, 20, one),
        ocr_word("με", 228, 100, 24, 20, one), ocr_word("ΑΦΜ", 262, 100, 36, 20, one),
        ocr_word("094014201", 100, 124, 108, 20, two), ocr_word("και", 218, 124, 36, 20, two)},
       {{FindingType::AFM, "094014201"}}},
      {"running text, the digits indented on the next line",
       {ocr_word("Ο", 100, 100, 12, 20, one), ocr_word("υπόχρεος", 122, 100, 96, 20, one),
        ocr_word("με", 228, 100, 24, 20, one), ocr_word("ΑΦΜ", 262, 100, 36, 20, one),
        ocr_word("094014201", 160, 124, 108, 20, two)},
       {}},
      {"running text, the next line of another paragraph",
       {ocr_word("Ο", 100, 100, 12, 20, one), ocr_word("υπόχρεος", 122, 100, 96, 20, one),
        ocr_word("με", 228, 100, 24, 20, one), ocr_word("ΑΦΜ", 262, 100, 36, 20, one),
        ocr_word("094014201", 100, 124, 108, 20, {1, 2, 1})},
       {}},
      {"read with letters for digits, kept as read",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("O94Ol42Ol", 158, 100, 108, 20, one)},
       {{FindingType::AFM, "O94Ol42Ol"}}},
      {"failed check digit",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("094014202", 158, 100, 108, 20, one)},
       {{FindingType::LABELED_IDENTIFIER, "094014202"}}},
  };
  for (const Case& c : cases) {
    PageContext page = lines_ready(c.words, only({&DetectionOptions::afm}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.name;
    if (!page.results.empty() && page.results[0].finding.type == FindingType::LABELED_IDENTIFIER) {
      EXPECT_EQ(page.results[0].finding.source, "tax_label_failed_afm");
      EXPECT_EQ(page.results[0].finding.confidence(), Confidence::REVIEW);
    }
  }
  PageContext off = lines_ready(cases[0].words, only({&DetectionOptions::amka}));
  label_gated_stage(off, start_line(off, 0));
  EXPECT_TRUE(off.results.empty());
}

TEST(LabelGatedStage, SocialSecurityNumberOpeningTheNextLineOfItsSentence) {
  // "... με ΑΜΚΑ μου" ends a line of the sentence, the number opens the next.
  const std::vector<OcrWord> sentence = [] {
    std::vector<OcrWord> w = line_words("τέκνου, γεννηθείσας στις 17/10/2013, με ΑΜΚΑ μου", 1);
    for (OcrWord& x : line_words("21047989377 και ΑΦΜ 749132067", 2)) w.push_back(std::move(x));
    return w;
  }();
  PageContext page = lines_ready(sentence, only({&DetectionOptions::amka}));
  label_gated_stage(page, start_line(page, 0));
  EXPECT_EQ(found(page.results), (Found{{FindingType::AMKA, "21047989377"}}));
  // A label set apart at the line's end, as a column of its own, takes no
  // number from the next line's margin.
  std::vector<OcrWord> apart = line_words("τέκνου, γεννηθείσας στις", 1);
  for (OcrWord& x : line_words("ΑΜΚΑ μου", 1, 700)) apart.push_back(std::move(x));
  for (OcrWord& x : line_words("21047989377 και ΑΦΜ 749132067", 2)) apart.push_back(std::move(x));
  PageContext columns = lines_ready(apart, only({&DetectionOptions::amka}));
  label_gated_stage(columns, start_line(columns, 0));
  EXPECT_EQ(found(columns.results), Found{});
}

TEST(LabelGatedStage, BirthDateAfterALongLineAndItsGapTest) {
  const LineKey one{1, 1, 1};
  const LineKey two{1, 1, 2};
  const std::vector<OcrWord> wrapped = {ocr_word("Ο", 100, 100, 12, 20, one),
                                        ocr_word("οποίος", 122, 100, 72, 20, one),
                                        ocr_word("γεννήθηκε", 500, 100, 108, 20, one),
                                        ocr_word("12/03/1980", 100, 124, 120, 20, two)};
  PageContext page = lines_ready(wrapped, only({&DetectionOptions::birth_date}));
  label_gated_stage(page, start_line(page, 0));
  ASSERT_EQ(found(page.results), (Found{{FindingType::BIRTH_DATE, "12/03/1980"}}));
  EXPECT_EQ(page.results[0].box, (Box{95, 119, 225, 149}));

  const auto birth_line = [&](int date_left) {
    return std::vector<OcrWord>{ocr_word("γεννήθηκε", 100, 100, 108, 20, one),
                                ocr_word("12/03/1980", date_left, 100, 120, 20, one)};
  };
  PageContext near = lines_ready(birth_line(288), only({&DetectionOptions::birth_date}));
  label_gated_stage(near, start_line(near, 0));
  EXPECT_EQ(found(near.results), (Found{{FindingType::BIRTH_DATE, "12/03/1980"}}));
  PageContext far = lines_ready(birth_line(289), only({&DetectionOptions::birth_date}));
  label_gated_stage(far, start_line(far, 0));
  EXPECT_TRUE(far.results.empty());
}

TEST(LabelGatedStage, PassportLabelToValueAndBetweenItsParts) {
  // "Διαβατήριο:" ends at 232; the value is read as two words, AB and digits.
  struct Case {
    int letters_left;
    int digits_left;
    bool kept;
  };
  const Case cases[] = {
      {312, 366, true},   // 4 heights from the label, 1.5 between the parts
      {313, 367, false},  // 4 heights and a pixel from the label
      {312, 367, false},  // 1.5 heights and a pixel between the parts
  };
  const LineKey key{1, 1, 1};
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {ocr_word("Διαβατήριο:", 100, 100, 132, 20, key),
                                        ocr_word("AB", c.letters_left, 100, 24, 20, key),
                                        ocr_word("1234567", c.digits_left, 100, 84, 20, key)};
    PageContext page = lines_ready(words, only({&DetectionOptions::passport}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(first_of(page.results, FindingType::PASSPORT) != nullptr, c.kept) << c.letters_left;
  }
}

// A row of small labels over a row of larger values, as a statement's head
// prints them, read as two paragraphs: the card's number is taken under its
// own label's cell, though another column's value stands before it on its
// line; not under another column's label, nor off the next line of another
// block or far below, nor with a failed check digit.
TEST(LabelGatedStage, CardNumberUnderItsLabelInARowOfColumns) {
  struct Case {
    const char* name;
    int card_left;  // the value's first group; the date takes the card's place
    LineKey value_key;
    int value_top;
    const char* last_group;
    Found want;
  };
  const Found card{{FindingType::CARD_NUMBER, "4916 3805 2741 6938"}};
  const std::vector<Case> cases = {
      {"under its label, another paragraph", 500, {1, 4, 1}, 120, "6938", card},
      {"under its label, one paragraph", 500, {1, 3, 2}, 120, "6938", card},
      {"under another column's label", 900, {1, 4, 1}, 120, "6938", {}},
      {"another block", 500, {2, 1, 1}, 120, "6938", {}},
      {"far below", 500, {1, 4, 1}, 150, "6938", {}},
      {"failed check digit", 500, {1, 4, 1}, 120, "6939", {}},
  };
  for (const Case& c : cases) {
    const LineKey labels{1, 3, 1};
    const int date_left = c.card_left == 500 ? 900 : 500;
    std::vector<OcrWord> words = {
        ocr_word("Κάτοχος", 100, 100, 84, 14, labels), ocr_word("κάρτας", 194, 100, 72, 14, labels),
        ocr_word("Αριθμός", 500, 100, 84, 14, labels), ocr_word("κάρτας", 594, 100, 72, 14, labels),
        ocr_word("Ημερομηνία", 900, 100, 120, 14, labels),
        ocr_word("ΓΕΩΡΓΙΟΣ", 100, c.value_top, 96, 20, c.value_key),
        ocr_word("ΜΠΑΛΤΑΣ", 206, c.value_top, 84, 20, c.value_key)};
    std::vector<OcrWord> value = {
        ocr_word("4916", c.card_left, c.value_top, 48, 20, c.value_key),
        ocr_word("3805", c.card_left + 58, c.value_top, 48, 20, c.value_key),
        ocr_word("2741", c.card_left + 116, c.value_top, 48, 20, c.value_key),
        ocr_word(c.last_group, c.card_left + 174, c.value_top, 48, 20, c.value_key)};
    const OcrWord date = ocr_word("18/11/2025", date_left, c.value_top, 120, 20, c.value_key);
    if (date_left < c.card_left) words.push_back(date);
    words.insert(words.end(), value.begin(), value.end());
    if (date_left > c.card_left) words.push_back(date);
    PageContext page = lines_ready(words, only({&DetectionOptions::card_number}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.name;
    // The value's box, not the label's line over it.
    if (!c.want.empty() && !page.results.empty()) {
      EXPECT_GE(page.results[0].box.y0, 114) << c.name;
    }
  }
}

// A card's number drawn in a frame of its own under its label at the end of
// the holder's line, as a card statement's head prints it: the frame's
// padding sets the number lower, so the reading order puts the next line of
// the column beside it (and the frame's top rule read as thin marks)
// between. The number is taken under its label from the label's block, not
// past a word between, too far below, under another column, off another
// block, under a label that is not its line's last cell, nor with a failed
// check digit.
TEST(LabelGatedStage, CardNumberFramedUnderItsLabel) {
  struct Case {
    const char* name;
    int card_left;
    int card_top;
    LineKey card_key;
    const char* last_group;
    bool rule_marks;        // the frame's top rule read as thin marks
    bool word_between;      // a word of ordinary height under the label, over the number
    bool label_after;       // another column's label after the card's on its line
    Found want;
  };
  const Found card{{FindingType::CARD_NUMBER, "4916 3805 2741 6938"}};
  const std::vector<Case> cases = {
      {"another column's line between", 975, 332, {1, 2, 1}, "6938", false, false, false, card},
      {"the frame's rule read between", 975, 332, {1, 3, 1}, "6938", true, false, false, card},
      {"a word between", 975, 332, {1, 3, 1}, "6938", false, true, false, {}},
      {"too far below", 975, 345, {1, 2, 1}, "6938", false, false, false, {}},
      {"under another column", 600, 330, {1, 2, 1}, "6938", false, false, false, {}},
      {"another block", 975, 330, {2, 2, 1}, "6938", false, false, false, {}},
      {"a label after the card's", 975, 330, {1, 2, 1}, "6938", false, false, true, {}},
      {"failed check digit", 975, 330, {1, 2, 1}, "6939", false, false, false, {}},
  };
  for (const Case& c : cases) {
    const LineKey holder{1, 1, 4};
    const LineKey beside{1, 1, 5};
    std::vector<OcrWord> words = {
        ocr_word("Κάτοχος", 114, 271, 90, 22, holder), ocr_word("ΣΚΛΑΒΟΥ", 320, 270, 160, 20, holder),
        ocr_word("ΦΑΝΗ", 490, 270, 90, 20, holder), ocr_word("Αριθμός", 945, 271, 88, 22, holder),
        ocr_word("κάρτας", 1045, 271, 78, 22, holder)};
    if (c.label_after) words.push_back(ocr_word("Λήξη", 1400, 271, 60, 22, holder));
    words.push_back(ocr_word("Διεύθυνση", 112, 310, 112, 22, beside));
    words.push_back(ocr_word("Ερμού", 322, 308, 100, 24, beside));
    words.push_back(ocr_word("12", 432, 309, 28, 20, beside));
    if (c.rule_marks) {
      words.push_back(ocr_word("σα", 949, 320, 217, 2, beside));
      words.push_back(ocr_word("σπωεστώ", 1176, 322, 268, 3, beside));
    }
    if (c.word_between) words.push_back(ocr_word("Mastercard", 850, 306, 190, 22, beside));
    const char* groups[] = {"4916", "3805", "2741", c.last_group};
    for (int k = 0; k < 4; ++k) {
      words.push_back(ocr_word(groups[k], c.card_left + 95 * k, c.card_top, 80, 24, c.card_key));
    }
    PageContext page = lines_ready(std::move(words), only({&DetectionOptions::card_number}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.name;
    // The number's box, not the label's line over it.
    if (!c.want.empty() && !page.results.empty()) {
      EXPECT_GE(page.results[0].box.y0, c.card_top - 10) << c.name;
    }
  }
}

// An identity card or a payment card named in a sentence read off a scan:
// the value right after the card's name is taken, a card's number only with
// a valid check digit; the initials "ΑΔΤ" are left to the field and
// association stages.
// The identity card's number after its label inside a sentence, through the
// whole pass: by its initials or its name, the series read in Greek or in
// Latin look-alikes; once, whichever stage takes it.
TEST(FindOcrFindings, IdentityCardAfterItsLabelInRunningText) {
  struct Case {
    const char* line;
    Found want;
  };
  const Case cases[] = {
      {"Σταυρουλάκη, κάτοχο του Δ.Α.Τ. AH 482913 και Α.Φ.Μ. 146272118,",
       {{FindingType::ADT, "ΑΗ 482913"}}},
      {"η κάτοχος του ΑΔΤ ΑΒ 123456 και ΑΦΜ", {{FindingType::ADT, "ΑΒ 123456"}}},
      {"κάτοχος της αστυνομικής ταυτότητας AK 915276, με", {{FindingType::ADT, "ΑΚ 915276"}}},
      {"δαπάνη ύδατος ΑΒ 123456 μηνών", {}},
  };
  for (const Case& c : cases) {
    Found got;
    for (const auto& [type, text] :
         found(find_ocr_findings(page_of({c.line}), only({&DetectionOptions::adt})))) {
      if (type == FindingType::ADT) got.emplace_back(type, text);
    }
    EXPECT_EQ(got, c.want) << c.line;
  }
}

TEST(LabelGatedStage, IdentityAndPaymentCardsNamedInASentence) {
  struct Case {
    const char* line;
    Found want;
  };
  const Case cases[] = {
      // The series read in Latin look-alikes is listed in Greek letters.
      {"κάτοχος του δελτίου ταυτότητας AK 482913, με ΑΦΜ", {{FindingType::ADT, "ΑΚ 482913"}}},
      // A series of Ι or Ο stays letters; a look-alike among the figures
      // is a figure.
      {"του δελτίου ταυτότητας ΑΙ 583201, με", {{FindingType::ADT, "ΑΙ 583201"}}},
      {"δελτίου ταυτότητας OI 2O4117", {{FindingType::ADT, "ΟΙ 204117"}}},
      // The label's stem read with a letter wrong.
      {"Ταντότητας: ΑΙ 583201 Τηλ: 6974 332 580", {{FindingType::ADT, "ΑΙ 583201"}}},
      {"Εξόφληση με κάρτα 4916 3380 2471 5525, έγκριση 604219.",
       {{FindingType::CARD_NUMBER, "4916 3380 2471 5525"}}},
      {"Εξόφληση με κάρτα 4916 3380 2471 5526, έγκριση 604219.", {}},
      {"ΑΔΤ AB 123456", {}},
      // The card's initials "Δ.Α.Τ." inside a sentence, the series read in
      // Latin look-alikes; a blank or a colon ends them, so that no word
      // with "δατ" inside is a label.
      {"Σταυρουλάκη, κάτοχο του Δ.Α.Τ. AH 482913 και Α.Φ.Μ. 146272118,",
       {{FindingType::ADT, "ΑΗ 482913"}}},
      {"κάτοχος του Δ.Α.Τ.: ΑΒ 123456 και", {{FindingType::ADT, "ΑΒ 123456"}}},
      {"δαπάνη ύδατος ΑΒ 123456 μηνών", {}},
  };
  for (const Case& c : cases) {
    PageContext page = lines_ready(page_of({c.line}), only({&DetectionOptions::adt,
                                                            &DetectionOptions::card_number}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.line;
  }
  // The value a word away from the card's name is not the card's.
  std::vector<OcrWord> apart = line_words("με κάρτα 4916 3380 2471 5525", 1);
  for (std::size_t i = 2; i < apart.size(); ++i) apart[i].left += 400;
  PageContext page = lines_ready(apart, only({&DetectionOptions::card_number}));
  label_gated_stage(page, start_line(page, 0));
  EXPECT_TRUE(page.results.empty());
}

TEST(LabelGatedStage, AdjacencyBoundsInFractionalPixels) {
  // Words 5 pixels high: the label may overlap the value by half a height,
  // and the value's parts stand at most 7.5 pixels apart.
  struct Case {
    double letters_left;
    double digits_gap;
    bool kept;
  };
  const Case cases[] = {
      {147.5, 7.5, true},
      {147.4, 7.5, false},
      {147.5, 7.6, false},
  };
  const LineKey key{1, 1, 1};
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = {
        OcrWord{"Διαβατήριο:", 100, 100, 50, 5, key, std::nullopt},
        OcrWord{"AB", c.letters_left, 100, 6, 5, key, std::nullopt},
        OcrWord{"1234567", c.letters_left + 6 + c.digits_gap, 100, 21, 5, key, std::nullopt}};
    PageContext page = lines_ready(words, only({&DetectionOptions::passport}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(first_of(page.results, FindingType::PASSPORT) != nullptr, c.kept)
        << c.letters_left << " " << c.digits_gap;
  }
}

TEST(LabelGatedStage, AddressInsideAnEarlierAddressDropped) {
  const std::vector<OcrWord> words = page_of({"Διεύθυνση: Σταδίου 10"});
  const std::span<const OcrWord> value(&words[1], 2);
  for (const auto& [grow, kept] : {std::pair{0, false}, std::pair{-1, true}}) {
    PageContext page = lines_ready(words, only({&DetectionOptions::address}));
    Box earlier = union_box(value);
    earlier.x1 += grow;
    page.results = {OcrFinding{Finding(FindingType::ADDRESS, "οδός Σταδίου 10, Αθήνα", 0, "regex"),
                               earlier,
                               {},
                               {},
                               {},
                               {},
                               false}};
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(page.results.size(), kept ? 2u : 1u) << grow;
  }
}

TEST(ContextRuleStage, CaseNumberFarFromItsLabelOnOneLine) {
  const LineKey key{1, 1, 1};
  for (const auto& [left, kept] : {std::pair{228, true}, std::pair{229, false}}) {
    const std::vector<OcrWord> words = {ocr_word("ΓΑΚ:", 100, 100, 48, 20, key),
                                        ocr_word("1234/2020", left, 100, 108, 20, key)};
    PageContext page = lines_ready(words, only({&DetectionOptions::gak_eak}));
    context_rule_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), kept ? (Found{{FindingType::GAK_EAK, "1234/2020"}}) : Found{})
        << left;
  }
}

TEST(LabelGatedStage, RetryOnlyForALabelWithoutAValue) {
  const LineKey one{1, 1, 1};
  const LineKey two{1, 1, 2};
  const auto afm_on_next_line = [&](const char* next_text) {
    return std::vector<OcrWord>{ocr_word("ΑΦΜ:", 100, 100, 48, 20, one),
                                ocr_word(next_text, 100, 124, 130, 20, two)};
  };
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    Found want;
  };
  const std::vector<Case> cases = {
      {"the value after the next line's comma is not lent",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("Αθήνα,", 100, 124, 72, 20, two),
        ocr_word("094014201", 182, 124, 108, 20, two)},
       {}},
      {"nine digits and a comma lend the digits",
       afm_on_next_line("094014201,"),
       {{FindingType::AFM, "094014201"}}},
      // A match on the line itself, dropped by the adjacency rule, leaves no
      // retry for the value on the next line.
      {"a dropped match on the line",
       {ocr_word("ΑΦΜ:", 100, 100, 48, 20, one), ocr_word("094014201", 500, 100, 108, 20, one),
        ocr_word("098765430", 100, 124, 108, 20, two)},
       {}},
  };
  for (const Case& c : cases) {
    PageContext page = lines_ready(c.words, only({&DetectionOptions::afm}));
    label_gated_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), c.want) << c.name;
  }
}

// ---------------------------------------------------------------- context rules and registries

TEST(ContextRuleStage, StreetPrefixAndLatinPostcodeLabel) {
  PageContext page =
      lines_ready(page_of({"Α. Αλεξάνδρας 12, 114 73, Αθήνα"}), only({&DetectionOptions::address}));
  context_rule_stage(page, start_line(page, 0));
  ASSERT_FALSE(page.results.empty());
  EXPECT_EQ(page.results[0].finding.type, FindingType::ADDRESS);
  EXPECT_TRUE(page.results[0].finding.text.starts_with("Λ. Αλεξάνδρας 12"))
      << page.results[0].finding.text;

  // Only an Α. at the start of a line is a misread Λ.
  PageContext inside = lines_ready(page_of({"Προς Α. Αλεξάνδρας 12, 114 73, Αθήνα"}),
                                   only({&DetectionOptions::address}));
  context_rule_stage(inside, start_line(inside, 0));
  for (const OcrFinding& f : inside.results) {
    EXPECT_EQ(f.finding.text.find("Λ."), std::string::npos) << f.finding.text;
  }

  PageContext postal = lines_ready(page_of({"T.K. 10679"}), only({&DetectionOptions::postal_code}));
  context_rule_stage(postal, start_line(postal, 0));
  EXPECT_EQ(found(postal.results), (Found{{FindingType::POSTAL_CODE, "10679"}}));

  PageContext off = lines_ready(page_of({"T.K. 10679 ΓΑΚ 1234/2020"}), options_with_all(false));
  context_rule_stage(off, start_line(off, 0));
  EXPECT_TRUE(off.results.empty());
}

// A letterhead's street read in Latin look-alikes on a Greek line is read as
// the Greek word it looks like, and listed as read; a line of Latin words
// alone is not read so.
TEST(ContextRuleStage, SenderStreetReadInLatinLookAlikes) {
  const std::vector<std::pair<const char*, Found>> cases = {
      {"Ιουλίας Kopvnva 41, 412 22 Λάρισα",
       {{FindingType::ADDRESS, "Ιουλίας Kopvnva 41, 412 22 Λάρισα"}}},
      {"Kopvnva 41, 412 22 Λάρισα", {{FindingType::ADDRESS, "Kopvnva 41, 412 22 Λάρισα"}}},
      {"Ιουλίας Κόμνηνα 41, 412 22 Λάρισα",
       {{FindingType::ADDRESS, "Ιουλίας Κόμνηνα 41, 412 22 Λάρισα"}}},
      {"Kopvnva 41, 412 22 Lamia", {}},
  };
  for (const auto& [line, want] : cases) {
    PageContext page = lines_ready(page_of({line}), only({&DetectionOptions::address}));
    context_rule_stage(page, start_line(page, 0));
    EXPECT_EQ(found(page.results), want) << line;
  }
}

TEST(ContextRuleStage, MatchOnAContinuationLineWaitsForItsOwnLine) {
  PageContext page = lines_ready(page_of({"IBAN: GR16 0110 1250 0000", "Λ. Αλεξάνδρας 12"}),
                                 only({&DetectionOptions::address}));
  LineState first = start_line(page, 0);
  structured_field_stage(page, first);
  ASSERT_NE(first.field_text.find(U'\n'), std::u32string::npos);
  page.results.clear();
  context_rule_stage(page, first);
  EXPECT_EQ(first_of(page.results, FindingType::ADDRESS), nullptr);
  LineState second = start_line(page, 1);
  context_rule_stage(page, second);
  EXPECT_EQ(found(page.results), (Found{{FindingType::ADDRESS, "Λ. Αλεξάνδρας 12"}}));
}

TEST(RegistryStage, BarRegistryLabelReadWithAlpha) {
  PageContext page =
      lines_ready(page_of({"AM/AΣA: 12345"}), only({&DetectionOptions::registry_number}));
  registry_stage(page, start_line(page, 0));
  ASSERT_EQ(found(page.results), (Found{{FindingType::REGISTRY_NUMBER, "12345"}}));
  EXPECT_EQ(page.results[0].box, union_box(std::span(&page.line_groups[0][1], 1)));

  PageContext no_colon =
      lines_ready(page_of({"AM/AΣA 12345"}), only({&DetectionOptions::registry_number}));
  registry_stage(no_colon, start_line(no_colon, 0));
  EXPECT_TRUE(no_colon.results.empty());
}

TEST(DateStage, LabelledBirthDatesSetApartByText) {
  const std::vector<OcrWord> words =
      page_of({"γεννήθηκε 12/03/1980 και 12/03/1980 και 01/02/2003"});
  PageContext with_birth =
      lines_ready(words, only({&DetectionOptions::dates, &DetectionOptions::birth_date}));
  date_stage(with_birth, start_line(with_birth, 0));
  EXPECT_EQ(found(with_birth.results), (Found{{FindingType::DATE, "01/02/2003"}}));

  PageContext dates_only = lines_ready(words, only({&DetectionOptions::dates}));
  date_stage(dates_only, start_line(dates_only, 0));
  EXPECT_EQ(dates_only.results.size(), 3u);
}

// A speck before a statement's second date cell that OCR reads as a letter
// glued to the figures: the date is listed and boxed with its whole word.
TEST(DateStage, ADateReadWithOneLetterGluedBefore) {
  struct Case {
    const char* line;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      {"14/10/2025 Ά14/10/2025 ΜΕΤΑΦΟΡΑ", {"14/10/2025", "14/10/2025"}},
      {"έως e2025-11-04 πληρωμή", {"2025-11-04"}},
      {"κωδικός ΑΡ14/10/2025 και", {}},        // two letters: a code
      {"ΑΡ. Ά14/10/20255", {}},                // no word boundary after
      {"Ά32/10/2025", {}},                     // no such day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PageContext page = lines_ready(page_of({c.line}), only({&DetectionOptions::dates}));
    date_stage(page, start_line(page, 0));
    std::vector<std::string> dates;
    for (const OcrFinding& f : page.results) {
      EXPECT_EQ(f.finding.type, FindingType::DATE);
      dates.push_back(f.finding.text);
    }
    std::sort(dates.begin(), dates.end());
    EXPECT_EQ(dates, c.dates);
  }
  PageContext glued =
      lines_ready(page_of({"14/10/2025 Ά14/10/2025"}), only({&DetectionOptions::dates}));
  date_stage(glued, start_line(glued, 0));
  const Box glued_word = union_box(std::span(&glued.line_groups[0][1], 1));
  EXPECT_TRUE(std::any_of(glued.results.begin(), glued.results.end(),
                          [&](const OcrFinding& f) { return f.box == glued_word; }));
}

// ---------------------------------------------------------------- early and field stages

// The words from `index` on moved `dx` pixels to the right.
std::vector<OcrWord> shifted(std::vector<OcrWord> words, std::size_t index, int dx) {
  for (std::size_t i = index; i < words.size(); ++i) words[i].left += dx;
  return words;
}

TEST(PostalFieldStage, WordsOfTheValueAtMostThreeHeightsApart) {
  const std::vector<OcrWord> line = line_words("Αθήνα, οδός Σταδίου 10, Τ.Κ. 10564", 1);
  PageContext kept = lines_ready(shifted(line, 3, 50), only({&DetectionOptions::address}));
  postal_field_stage(kept, start_line(kept, 0));
  ASSERT_EQ(kept.results.size(), 1u);
  EXPECT_EQ(kept.results[0].finding.type, FindingType::ADDRESS);
  EXPECT_EQ(kept.results[0].finding.source, "regex");
  EXPECT_EQ(kept.results[0].finding.association_context,
            "postal_field:locality_street_house_postcode");

  PageContext dropped = lines_ready(shifted(line, 3, 51), only({&DetectionOptions::address}));
  postal_field_stage(dropped, start_line(dropped, 0));
  EXPECT_TRUE(dropped.results.empty());

  PageContext damaged = lines_ready(page_of({"Αθήνα, οδοο Σταδίου 10, ΤΚ 10564"}),
                                    only({&DetectionOptions::address}));
  postal_field_stage(damaged, start_line(damaged, 0));
  ASSERT_EQ(damaged.results.size(), 1u);
  EXPECT_EQ(damaged.results[0].finding.source, "label_context_review");
}

TEST(LatinNameStage, SkippedOnBlockedLinesOnly) {
  for (const char* above : {"Ιδιότητα", "Στοιχεία αιτούντος"}) {
    PageContext page =
        lines_ready(page_of({above, "Georgios Papadopoulos"}), only({&DetectionOptions::en_names}));
    latin_name_stage(page, start_line(page, 1));
    const bool blocked = std::string(above) == "Ιδιότητα";
    EXPECT_EQ(found(page.results),
              (blocked ? Found{} : Found{{FindingType::NAME, "Georgios Papadopoulos"}}))
        << above;
  }
}

TEST(IbanStage, ValueRunningOntoTheNextFieldLine) {
  PageContext page = lines_ready(page_of({"IBAN: GR16 0110 1250 0000", "0001 2300 695"}),
                                 only({&DetectionOptions::iban}));
  LineState first = start_line(page, 0);
  structured_field_stage(page, first);
  ASSERT_EQ(first.field_text, text::u32("IBAN: GR16 0110 1250 0000\n0001 2300 695"));
  page.results.clear();
  iban_stage(page, first);
  ASSERT_EQ(found(page.results), (Found{{FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695"}}));
  EXPECT_EQ(page.results[0].box_parts.size(), 2u);
  EXPECT_EQ(page.results[0].content_box_parts.size(), 2u);
  // The second line's own turn finds nothing that begins there.
  page.results.clear();
  LineState second = start_line(page, 1);
  structured_field_stage(page, second);
  page.results.clear();
  iban_stage(page, second);
  EXPECT_TRUE(page.results.empty());
}

TEST(IbanStage, ZeroReadAsALetterInTheCheckDigits) {
  PageContext page = lines_ready(page_of({"με IBAN GRO3 0110 2450 0000 2459 6318 227 χωρίς"}),
                                 only({&DetectionOptions::iban}));
  LineState line = start_line(page, 0);
  iban_stage(page, line);
  ASSERT_EQ(found(page.results), (Found{{FindingType::IBAN, "GR03 0110 2450 0000 2459 6318 227"}}));
  // One box, from the value's first word to its last.
  EXPECT_TRUE(page.results[0].box_parts.empty());
  EXPECT_DOUBLE_EQ(page.results[0].box.x0, line.line_words[2].left - DEFAULT_PAD);
  EXPECT_DOUBLE_EQ(page.results[0].box.x1,
                   line.line_words[8].left + line.line_words[8].width + DEFAULT_PAD);
}

// The words of `words` whose box lies inside `box`.
std::vector<std::string> words_inside(const std::vector<OcrWord>& words, const Box& box) {
  std::vector<std::string> out;
  for (const OcrWord& w : words) {
    if (w.left >= box.x0 && w.left + w.width <= box.x1 && w.top >= box.y0 &&
        w.top + w.height <= box.y1) {
      out.push_back(w.text);
    }
  }
  return out;
}

using Pieces = std::vector<std::vector<std::string>>;

// The findings of the wrapped-value stage on the first line, each with the
// words that each of its content boxes holds.
std::vector<std::pair<std::string, Pieces>> wrapped(const std::vector<OcrWord>& words) {
  PageContext page = lines_ready(words, only({&DetectionOptions::iban, &DetectionOptions::phones}));
  wrapped_value_stage(page, start_line(page, 0));
  std::vector<std::pair<std::string, Pieces>> out;
  for (const OcrFinding& f : page.results) {
    EXPECT_EQ(f.box_parts.size(), f.content_box_parts.size());
    Pieces pieces;
    for (const Box& b : f.content_box_parts) pieces.push_back(words_inside(words, b));
    out.emplace_back(f.finding.text, pieces);
  }
  return out;
}

TEST(WrappedValueStage, ValuesRunningOnToTheNextLineOfTheParagraph) {
  // One box per line around the value's pieces; the words before and after
  // them stay outside.
  EXPECT_EQ(wrapped(page_of({"καταβάλλεται στον λογαριασμό GR82 0264",
                             "1775 7023 0393 8332 452 της Τράπεζας"})),
            (std::vector<std::pair<std::string, Pieces>>{
                {"GR82 0264 1775 7023 0393 8332 452",
                 {{"GR82", "0264"}, {"1775", "7023", "0393", "8332", "452"}}}}));
  EXPECT_EQ(wrapped(page_of({"στο κινητό της κυρίας 0030 6944", "123 456 από τις εννέα"})),
            (std::vector<std::pair<std::string, Pieces>>{
                {"0030 6944 123 456", {{"0030", "6944"}, {"123", "456"}}}}));
  // The next line may start left of the line above (an indented first line).
  std::vector<OcrWord> indented = line_words("στο τηλέφωνο 210", 1, 140);
  for (OcrWord& w : line_words("4127795, από Δευτέρα", 2, 100)) indented.push_back(w);
  EXPECT_EQ(
      wrapped(indented),
      (std::vector<std::pair<std::string, Pieces>>{{"210 4127795", {{"210"}, {"4127795,"}}}}));
}

TEST(WrappedValueStage, NoJoinWhereTheLinesOrTheNumbersDoNotBelongTogether) {
  struct Case {
    const char* why;
    std::vector<OcrWord> words;
  };
  const auto two_lines = [](const char* first, const char* second, int second_row, int second_left,
                            LineKey second_key) {
    std::vector<OcrWord> out = line_words(first, 1);
    for (OcrWord& w : line_words(second, second_row, second_left, second_key)) out.push_back(w);
    return out;
  };
  const Case cases[] = {
      {"the checksum fails over the join",
       two_lines("λογαριασμό GR82 0264", "1775 7023 0393 8332 453", 2, 100, {1, 1, 2})},
      {"no phone layout across the break",
       two_lines("με αριθμό 2108", "4471/2025 της υπηρεσίας", 2, 100, {1, 1, 2})},
      {"another paragraph",
       two_lines("τηλέφωνο 210", "4127795", 2, 100, {1, 2, 1})},
      {"another paragraph, the checksum failing over the join",
       two_lines("λογαριασμό GR82 0264", "1775 7023 0393 8332 453", 2, 100, {1, 2, 1})},
      {"another paragraph further right",
       two_lines("λογαριασμό GR82 0264", "1775 7023 0393 8332 452", 2, 160, {1, 2, 1})},
      {"another block", two_lines("τηλέφωνο 210", "4127795", 2, 100, {2, 1, 2})},
      {"not the next line of the paragraph",
       two_lines("τηλέφωνο 210", "4127795", 2, 100, {1, 1, 3})},
      {"a line further down the page",
       two_lines("λογαριασμό GR82 0264", "1775 7023 0393 8332 452", 4, 100, {1, 1, 2})},
      {"starting right of where the value began",
       two_lines("λογαριασμό GR82 0264", "1775 7023 0393 8332 452", 2, 400, {1, 1, 2})},
  };
  for (const Case& c : cases) EXPECT_TRUE(wrapped(c.words).empty()) << c.why;
}

// A line that ends in a postcode's label, or cuts its digits, may be read
// by the OCR as a paragraph of its own: the next paragraph's first line,
// directly below and starting at the same left edge, continues it for the
// postcode, and for an IBAN whose checksum holds over the join.
TEST(WrappedValueStage, APostcodeLabelThatEndsAParagraphOfItsOwn) {
  const auto postcodes = [](const char* first, const char* second, int second_row,
                            int second_left, LineKey second_key) {
    std::vector<OcrWord> words = line_words(first, 1);
    for (OcrWord& w : line_words(second, second_row, second_left, second_key)) words.push_back(w);
    PageContext page = lines_ready(
        words, only({&DetectionOptions::postal_code, &DetectionOptions::phones,
                     &DetectionOptions::iban}));
    wrapped_value_stage(page, start_line(page, 0));
    std::vector<std::pair<std::string, std::size_t>> out;
    for (const OcrFinding& f : page.results) out.emplace_back(f.finding.text, f.box_parts.size());
    return out;
  };
  using Out = std::vector<std::pair<std::string, std::size_t>>;
  EXPECT_EQ(postcodes("της οδού Ιπποκράτους 31, Τ.Κ.", "114 72 Αθήνα, στις 18/06", 2, 100,
                      {1, 2, 1}),
            (Out{{"114 72", 0}}));  // one box: on the second line alone
  EXPECT_EQ(postcodes("της οδού Πλαστήρα 9, Τ.Κ. 171", "21 Νέα Σμύρνη, με την", 2, 100,
                      {1, 2, 1}),
            (Out{{"171 21", 2}}));
  // Not the paragraph's last line, another block, further right, further
  // down, or a phone: no join.
  const std::vector<OcrWord> more = line_words("ακόμη μία γραμμή", 3, 100, {1, 1, 2});
  std::vector<OcrWord> not_last = line_words("οδού Πλαστήρα 9, Τ.Κ.", 1);
  for (OcrWord& w : line_words("171 21 Νέα Σμύρνη", 2, 100, {1, 2, 1})) not_last.push_back(w);
  not_last.insert(not_last.end(), more.begin(), more.end());
  PageContext page = lines_ready(not_last, only({&DetectionOptions::postal_code}));
  wrapped_value_stage(page, start_line(page, 0));
  EXPECT_TRUE(page.results.empty());
  EXPECT_EQ(postcodes("οδού Πλαστήρα 9, Τ.Κ.", "171 21 Νέα Σμύρνη", 2, 100, {2, 1, 1}), Out{});
  EXPECT_EQ(postcodes("οδού Πλαστήρα 9, Τ.Κ.", "171 21 Νέα Σμύρνη", 2, 160, {1, 2, 1}), Out{});
  EXPECT_EQ(postcodes("οδού Πλαστήρα 9, Τ.Κ.", "171 21 Νέα Σμύρνη", 4, 100, {1, 2, 1}), Out{});
  EXPECT_EQ(postcodes("στο τηλέφωνο 210", "4127795 από Δευτέρα", 2, 100, {1, 2, 1}), Out{});
  EXPECT_EQ(postcodes("στον λογαριασμό GR82 0264", "1775 7023 0393 8332 452 της", 2, 100,
                      {1, 2, 1}),
            (Out{{"GR82 0264 1775 7023 0393 8332 452", 2}}));
}

// A holder's block at the right of a statement shares its OCR lines with
// the details at the left: its street over its postcode and town is read
// where the two fragments start at one left edge, in one paragraph or with
// each line a paragraph of its own.
TEST(WrappedValueStage, ASenderBlockAtTheRightOfItsLines) {
  const auto streets = [](int block_left_below, LineKey below_key = {1, 1, 2}) {
    std::vector<OcrWord> words = line_words("Ημερομηνία έκδοσης: 2025-11-04", 1);
    for (OcrWord& w : line_words("Ανδρέα Παπανδρέου 73", 1, 900)) words.push_back(w);
    for (OcrWord& w : line_words("Αριθμός κάρτας: 7315", 2, 100, below_key)) words.push_back(w);
    for (OcrWord& w : line_words("731 34 Χανιά", 2, block_left_below, below_key)) {
      words.push_back(w);
    }
    PageContext page = lines_ready(
        words, only({&DetectionOptions::address, &DetectionOptions::postal_code}));
    wrapped_value_stage(page, start_line(page, 0));
    std::vector<std::string> out;
    for (const OcrFinding& f : page.results) {
      if (f.finding.type == FindingType::ADDRESS) out.push_back(f.finding.text);
    }
    return out;
  };
  EXPECT_EQ(streets(900), (std::vector<std::string>{"Ανδρέα Παπανδρέου 73"}));
  EXPECT_EQ(streets(906), (std::vector<std::string>{"Ανδρέα Παπανδρέου 73"}));
  EXPECT_TRUE(streets(1300).empty());  // the postcode under another column
  EXPECT_EQ(streets(900, {1, 2, 1}), (std::vector<std::string>{"Ανδρέα Παπανδρέου 73"}));
  EXPECT_TRUE(streets(1300, {1, 2, 1}).empty());
}

// A row of small labels over their values, columns apart (a card
// statement's holder details): the street under its label "Διεύθυνση" is
// read where the value starts at the label's left edge, in one paragraph or
// with the label's line a paragraph of its own.
TEST(WrappedValueStage, AStreetUnderItsLabelInARowOfLabelledColumns) {
  const auto streets = [](int street_left, LineKey below_key) {
    std::vector<OcrWord> words = line_words("Διεύθυνση", 1, 100);
    for (OcrWord& w : line_words("Τ.Κ. / Πόλη", 1, 700)) words.push_back(w);
    for (OcrWord& w : line_words("Λήξη πληρωμής", 1, 1200)) words.push_back(w);
    for (OcrWord& w : line_words("Ιωλκού 112", 2, street_left, below_key)) words.push_back(w);
    for (OcrWord& w : line_words("382 21 Βόλος", 2, 700, below_key)) words.push_back(w);
    for (OcrWord& w : line_words("09/12/2025", 2, 1200, below_key)) words.push_back(w);
    PageContext page = lines_ready(
        words, only({&DetectionOptions::address, &DetectionOptions::postal_code}));
    wrapped_value_stage(page, start_line(page, 0));
    std::vector<std::string> out;
    for (const OcrFinding& f : page.results) {
      if (f.finding.type == FindingType::ADDRESS) out.push_back(f.finding.text);
    }
    return out;
  };
  for (const LineKey below : {LineKey{1, 1, 2}, LineKey{1, 2, 1}}) {
    SCOPED_TRACE(std::get<1>(below));
    EXPECT_EQ(streets(100, below), (std::vector<std::string>{"Ιωλκού 112"}));
    EXPECT_TRUE(streets(400, below).empty());  // under no label of the row
  }
}

// A holder's block at the left of a statement whose details at the right
// stand on baselines of their own: the OCR numbers the lines in turn, and
// the line after the street holds only a detail's label at the right, at the
// height of the postcode's line after it. The street is read over the
// postcode and town of that line, where they start at its left edge.
TEST(WrappedValueStage, ASenderBlockOverTheLineAfterADetailsLabel) {
  const auto streets = [](int postcode_left, int postcode_row) {
    std::vector<OcrWord> words = line_words("Αγίου Σπυρίδωνος 28", 1);
    std::vector<OcrWord> label = line_words("IBAN", 2, 900);
    for (OcrWord& w : label) w.top -= 8;
    words.insert(words.end(), label.begin(), label.end());
    for (OcrWord& w : line_words("491 32 Κέρκυρα", postcode_row, postcode_left, {1, 1, 3})) {
      words.push_back(w);
    }
    for (OcrWord& w : line_words("GR50 0265 5656", postcode_row, 900, {1, 1, 3})) {
      w.top += 8;
      words.push_back(w);
    }
    PageContext page = lines_ready(
        words, only({&DetectionOptions::address, &DetectionOptions::postal_code}));
    wrapped_value_stage(page, start_line(page, 0));
    std::vector<std::string> out;
    for (const OcrFinding& f : page.results) {
      if (f.finding.type == FindingType::ADDRESS) out.push_back(f.finding.text);
    }
    return out;
  };
  EXPECT_EQ(streets(100, 2), (std::vector<std::string>{"Αγίου Σπυρίδωνος 28"}));
  EXPECT_TRUE(streets(1300, 2).empty());  // the postcode under another column
  EXPECT_TRUE(streets(100, 4).empty());   // two lines further down, beside nothing
}

// A ruled member list whose address cell wraps, set in the middle of its
// row: the street, its number and its postcode on a line of their own over
// the row's line, the town under them on the row's line between the rules
// of the cell, close after the e-mail of the cell before it. The two lines
// of the cell are read as one cell where drawn rules part the town from the
// cells beside it and the line above lies between the same rules.
TEST(WrappedValueStage, AnAddressCellThatWrapsInARuledRow) {
  struct Case {
    const char* name;
    bool ruled;      // drawn rules part the town's cell from the cells beside it
    int upper_left;  // where the line over the row begins
    int next_cell;   // where the row's cell after the town's begins
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {"the cell's two lines", true, 880, 1300, {"ADDRESS Αποκορώνου 218", "POSTAL_CODE 731 32"}},
      {"no rule drawn: the town is one run with the e-mail", false, 880, 1300, {}},
      {"the line over the row begins in another column", true, 960, 1300, {}},
      {"the line over the row runs on into the next cell", true, 880, 1100, {}},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words = line_words("Αποκορώνου 218, 731 32", 1, c.upper_left);
    for (OcrWord& w : line_words("3. Ραφαέλα Μαυρογένη", 2, 100)) words.push_back(w);
    for (OcrWord& w : line_words("r.m@mail.gr", 2, 700)) words.push_back(w);
    for (OcrWord& w : line_words("Χανιά", 2, 880)) {
      w.edge_before = c.ruled;
      words.push_back(w);
    }
    for (OcrWord& w : line_words("120,00", 2, c.next_cell)) {
      w.edge_before = c.ruled;
      words.push_back(w);
    }
    PageContext page = lines_ready(
        std::move(words), only({&DetectionOptions::address, &DetectionOptions::postal_code}));
    wrapped_value_stage(page, start_line(page, 0));
    std::vector<std::string> got;
    for (const OcrFinding& f : page.results) {
      got.push_back(std::string(to_string(f.finding.type)) + " " + f.finding.text);
    }
    std::sort(got.begin(), got.end());
    got.erase(std::unique(got.begin(), got.end()), got.end());
    EXPECT_EQ(got, c.want) << c.name;
  }
}

TEST(FindOcrFindings, AWrappedValueOnceWithOneBoxPerLine) {
  const DetectionOptions options = only({&DetectionOptions::iban, &DetectionOptions::phones});
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{"IBAN: GR16 0110 1250 0000", "0001 2300 695"},
        std::vector<std::string>{"στον λογαριασμό GR16 0110 1250 0000", "0001 2300 695 της"}}) {
    const std::vector<OcrFinding> results = find_ocr_findings(page_of(lines), options);
    ASSERT_EQ(found(results), (Found{{FindingType::IBAN, "GR16 0110 1250 0000 0001 2300 695"}}))
        << lines[0];
    EXPECT_EQ(results[0].box_parts.size(), 2u) << lines[0];
  }
}

TEST(CompanyStage, NeverAcrossAGapThatCutsTheLine) {
  const std::vector<OcrWord> line = line_words("ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.", 1);
  PageContext together = lines_ready(line, only({&DetectionOptions::company_name}));
  company_stage(together, start_line(together, 0));
  ASSERT_FALSE(together.results.empty());
  EXPECT_EQ(found(together.results).front(),
            (std::pair<FindingType, std::string>{FindingType::COMPANY_NAME, "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε."}));
  PageContext apart = lines_ready(shifted(line, 2, 200), only({&DetectionOptions::company_name}));
  company_stage(apart, start_line(apart, 0));
  for (const OcrFinding& f : apart.results) EXPECT_NE(f.finding.text, "ΑΛΦΑ ΤΕΧΝΙΚΗ Α.Ε.");
}

TEST(StructuredFieldStage, ValueAtMostSixteenHeightsFromItsLabel) {
  const std::vector<OcrWord> line = line_words("Ονοματεπώνυμο: Νικόλαος Γεωργίου", 1);
  for (const auto& [dx, kept] : {std::pair{290, true}, std::pair{330, false}}) {
    PageContext page = lines_ready(shifted(line, 1, dx), only({&DetectionOptions::names}));
    LineState state = start_line(page, 0);
    structured_field_stage(page, state);
    EXPECT_EQ(first_of(page.results, FindingType::NAME) != nullptr, kept) << dx;
  }
}

TEST(StructuredFieldStage, ValueFoundByBothPassesOnce) {
  for (const char* line : {"ΑΦΜ: 094014201", "AΦM: 094014201"}) {
    PageContext page = lines_ready(page_of({line}), only({&DetectionOptions::afm}));
    LineState state = start_line(page, 0);
    structured_field_stage(page, state);
    EXPECT_EQ(found(page.results), (Found{{FindingType::AFM, "094014201"}})) << line;
  }
}

TEST(StructuredFieldStage, InitialOnTheLineBelowANameValue) {
  const std::vector<OcrWord> name = line_words("Ονοματεπώνυμο: Νικόλαος Γεωργίου", 1);
  struct Case {
    const char* name;
    int left;
    int top;
    const char* text;
    bool reported;
  };
  // The value starts at 278 and ends at 120; its words are 20 high.
  const Case cases[] = {
      {"aligned, just below", 280, 124, "Κ.", true},
      {"one height to the left", 258, 124, "Κ.", true},
      {"more than a height to the left", 257, 124, "Κ.", false},
      {"overlapping the value", 280, 119, "Κ.", false},
      {"not an initial", 280, 124, "Καλά", false},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words = name;
    words.push_back(ocr_word(c.text, c.left, c.top, 24, 20, {1, 1, 2}));
    PageContext page = lines_ready(words, only({&DetectionOptions::names}));
    LineState state = start_line(page, 0);
    structured_field_stage(page, state);
    Found want = {{FindingType::NAME, "Νικόλαος Γεωργίου"}};
    if (c.reported) want.emplace_back(FindingType::NAME, c.text);
    EXPECT_EQ(found(page.results), want) << c.name;
  }
}

// ---------------------------------------------------------------- financial labels

// "IBAN:" at 100 and a failed value from `value_left`, the words 50 wide, 10
// apart, with `inner_gap` before the fifth group.
std::vector<OcrWord> iban_line(int value_left, int inner_gap = 10, std::string prefix = {}) {
  const LineKey key{1, 1, 1};
  std::vector<OcrWord> out = {ocr_word("IBAN:", 100, 100, 60, 20, key)};
  int left = 170;
  for (const std::u32string& w : text::split(text::u32(prefix))) {
    out.push_back(ocr_word(text::to_utf8(w), left, 100, 50, 20, key));
    left += 60;
  }
  left = value_left;
  const char* groups[] = {"GR16", "0110", "1250", "0000", "0001", "2300", "696"};
  for (int i = 0; i < 7; ++i) {
    if (i == 4) left += inner_gap - 10;
    out.push_back(ocr_word(groups[i], left, 100, 50, 20, key));
    left += 60;
  }
  return out;
}

TEST(FinancialLabelStage, GeometryOfFailedValues) {
  const std::string failed = "GR16 0110 1250 0000 0001 2300 696";
  const std::string valid_list = "GR16 0110 1250 0000 0001 2300 695,";
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"split gap of 3 heights", iban_line(170, 60), true},
      {"split gap of 3 heights and a pixel", iban_line(170, 61), false},
      {"direct label 16 heights away", iban_line(420), true},
      {"direct label 16 heights and a pixel away", iban_line(421), false},
      {"listed value 55 heights away", iban_line(1200, 10, valid_list), true},
      {"listed value 55 heights and a pixel away", iban_line(1201, 10, valid_list), false},
  };
  for (const Case& c : cases) {
    PageContext page = lines_ready(c.words, only({&DetectionOptions::iban}));
    financial_label_stage(page);
    if (!c.kept) {
      EXPECT_TRUE(page.results.empty()) << c.name;
      continue;
    }
    ASSERT_EQ(found(page.results), (Found{{FindingType::LABELED_IDENTIFIER, failed}})) << c.name;
    EXPECT_EQ(page.results[0].finding.source, "financial_label_failed_iban");
    EXPECT_EQ(page.results[0].finding.validation_status(), "iban_validation_failed");
  }
  PageContext off = lines_ready(iban_line(170), options_with_all(false));
  financial_label_stage(off);
  EXPECT_TRUE(off.results.empty());
}

TEST(FinancialLabelStage, SecondLineSpansMoveByTheFirstLine) {
  std::vector<OcrWord> words = line_words("Κίνηση λογαριασμού", 1);
  for (OcrWord& w : iban_line(170)) {
    w.top = 124;
    w.line_key = {1, 1, 2};
    words.push_back(w);
  }
  PageContext page = lines_ready(words, only({&DetectionOptions::labeled_identifier}));
  financial_label_stage(page);
  ASSERT_EQ(page.results.size(), 1u);
  EXPECT_EQ(page.results[0].box.y0, 119);
}

// ---------------------------------------------------------------- associations

TEST(AssociationStage, IdentifiersOnBlockedLinesWithdrawn) {
  const std::vector<OcrWord> words = page_of({"Σελίδα 3 από 12", "Τηλ 2101234567"});
  PageContext page = lines_ready(words, options_with_all(false));
  const Box anti = union_box(page.line_groups[0]);
  Box wider = anti;
  wider.x1 += 1;
  const auto finding = [](FindingType type, Box box) {
    return OcrFinding{Finding(type, "3", 0, "regex"), box, {}, {}, {}, {}, false};
  };
  page.results = {finding(FindingType::AFM, anti),
                  finding(FindingType::IBAN, anti),
                  finding(FindingType::LABELED_IDENTIFIER, union_box(std::span(&words[1], 1))),
                  finding(FindingType::PASSPORT, wider),
                  finding(FindingType::PHONE, anti),
                  finding(FindingType::AMKA, union_box(words))};
  association_stage(page);
  EXPECT_EQ(found(page.results), (Found{{FindingType::IBAN, "3"},
                                        {FindingType::PASSPORT, "3"},
                                        {FindingType::PHONE, "3"},
                                        {FindingType::AMKA, "3"}}));
}

TEST(AssociationStage, AssociationReplacesItsFragmentsAndGetsPartsPerWord) {
  const std::vector<OcrWord> words = page_of({"IBAN: GR16 0110 1250 0000 0001 2300 695"});
  const std::string iban = "GR16 0110 1250 0000 0001 2300 695";
  PageContext page = lines_ready(words, only({&DetectionOptions::iban}));
  const auto at_word = [&](FindingType type, const std::string& text, std::size_t i) {
    return OcrFinding{
        Finding(type, text, 0, "regex"), union_box(std::span(&words[i], 1)), {}, {}, {}, {}, false};
  };
  const std::span<const OcrWord> value(&words[1], 7);
  OcrFinding same_spot{
      Finding(FindingType::IBAN, iban, 0, "regex"), union_box(value), {}, {}, {}, {}, false};
  same_spot.box_parts = {union_box(value)};
  page.results = {at_word(FindingType::IBAN, "GR16", 1),   // a fragment of the value
                  at_word(FindingType::PHONE, "0110", 2),  // another kind stays
                  same_spot,                               // same type, text and box
                  at_word(FindingType::IBAN, "GR16", 0)};  // outside the value's box
  association_stage(page);
  ASSERT_EQ(found(page.results), (Found{{FindingType::PHONE, "0110"},
                                        {FindingType::IBAN, "GR16"},
                                        {FindingType::IBAN, iban}}));
  const OcrFinding& found_iban = page.results[2];
  EXPECT_EQ(found_iban.finding.association_context, "strong_inline_label:iban");
  EXPECT_EQ(found_iban.finding.source, "regex");
  EXPECT_EQ(found_iban.box, union_box(value));
  ASSERT_EQ(found_iban.box_parts.size(), 7u);
  ASSERT_EQ(found_iban.content_box_parts.size(), 7u);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(found_iban.box_parts[i], union_box(value.subspan(i, 1)));
    EXPECT_EQ(found_iban.content_box_parts[i], union_box(value.subspan(i, 1), 0));
  }
}

TEST(AssociationStage, OneWordAssociationKeepsItsSpanParts) {
  const std::vector<OcrWord> words = page_of({"ΑΦΜ: 094014201"});
  PageContext page = lines_ready(words, only({&DetectionOptions::afm}));
  association_stage(page);
  ASSERT_EQ(found(page.results), (Found{{FindingType::AFM, "094014201"}}));
  EXPECT_TRUE(page.results[0].box_parts.empty());
  EXPECT_EQ(page.results[0].content_box_parts,
            (std::vector<Box>{union_box(std::span(&words[1], 1), 0)}));
}

TEST(AssociationStage, AOneLetterSeriesPhiReadAsASymbol) {
  // OCR reads a lone Φ as a copyright or registered sign; before the card's
  // figures it is the series, painted with them.
  struct Case {
    const char* line;
    Found want;
  };
  const std::vector<Case> cases = {
      {"Α.Δ.Τ.: © 228814", {{FindingType::ADT, "Φ 228814"}}},
      {"Α.Δ.Τ.: ® 228814", {{FindingType::ADT, "Φ 228814"}}},
      {"Α.Δ.Τ.: Φ 228814", {{FindingType::ADT, "Φ 228814"}}},
      // Not before a card's run of figures.
      {"Α.Δ.Τ.: © 2288", {}},
      {"Α.Δ.Τ.: © 22881477", {{FindingType::ADT, "Φ 22881477"}}},
      {"Α.Δ.Τ.: © 228814770", {}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = page_of({c.line});
    PageContext page = lines_ready(words, only({&DetectionOptions::adt}));
    association_stage(page);
    EXPECT_EQ(found(page.results), c.want) << c.line;
    if (!c.want.empty()) {
      ASSERT_EQ(page.results.size(), 1u);
      const Box& box = page.results[0].box;
      EXPECT_LE(box.x0, words[1].left) << c.line;
      EXPECT_GE(box.x1, words[2].left + words[2].width) << c.line;
    }
  }
}

TEST(AssociationStage, TransferPartyValuesAreReviewFindings) {
  // A sender heading above a payment reason that names a person.
  const auto run = [](const std::vector<std::string>& texts, int left, int top, int row) {
    std::vector<OcrWord> out;
    for (const std::string& t : texts) {
      const int width = 6 * static_cast<int>(text::u32(t).size());
      out.push_back(ocr_word(t, left, top, width, 10, {1, 1, row}));
      left += width + 3;
    }
    return out;
  };
  std::vector<OcrWord> words = run({"Στοιχεία", "αποστολέα"}, 300, 160, 1);
  for (OcrWord& w : run({"Payment", "reason:"}, 210, 200, 2)) words.push_back(w);
  for (OcrWord& w : run({"Γεώργιος", "Παπαδόπουλος"}, 300, 200, 2)) words.push_back(w);
  PageContext page = lines_ready(words, only({&DetectionOptions::names}));
  association_stage(page);
  ASSERT_EQ(found(page.results), (Found{{FindingType::NAME, "Γεώργιος Παπαδόπουλος"}}));
  EXPECT_EQ(page.results[0].finding.association_context, "transaction_party:typed_value");
  EXPECT_EQ(page.results[0].finding.source, "label_context_review");
  EXPECT_EQ(page.results[0].finding.confidence(), Confidence::REVIEW);
  EXPECT_EQ(page.results[0].box_parts.size(), 2u);
}

TEST(AssociationStage, TypedNameAndCompanyFieldsAreReviewFindings) {
  std::vector<OcrWord> words = line_words("Ονοματεπώνυμο: Μαρία Οικονόμου", 1);
  for (OcrWord& w : line_words("Επωνυμία: ΑΛΦΑ ΤΕΧΝΙΚΗ", 2)) words.push_back(w);
  PageContext page =
      lines_ready(words, only({&DetectionOptions::names, &DetectionOptions::company_name}));
  association_stage(page);
  const OcrFinding* name = first_of(page.results, FindingType::NAME);
  const OcrFinding* company = first_of(page.results, FindingType::COMPANY_NAME);
  ASSERT_NE(name, nullptr);
  ASSERT_NE(company, nullptr);
  EXPECT_EQ(name->finding.text, "Μαρία Οικονόμου");
  EXPECT_EQ(name->finding.association_context, "typed_privacy_field:NAME");
  EXPECT_EQ(name->finding.source, "label_context_review");
  EXPECT_EQ(company->finding.text, "ΑΛΦΑ ΤΕΧΝΙΚΗ");
  EXPECT_EQ(company->finding.source, "label_context_review");
}

// ---------------------------------------------------------------- de-duplication

TEST(Deduplicate, LastRecordOfAKeyAtTheFirstPosition) {
  const Box r{10, 10, 50, 30};
  const Box s{60, 10, 90, 30};
  const auto make = [](FindingType type, const char* text, const char* source, Box box,
                       std::vector<Box> parts) {
    return OcrFinding{Finding(type, text, 0, source), box, std::move(parts), {}, {}, {}, false};
  };
  const std::vector<OcrFinding> results = {
      make(FindingType::AFM, "1", "a", r, {}),
      make(FindingType::AFM, "1", "b", s, {r}),  // [R]: not the bare R
      make(FindingType::AFM, "1", "c", s, {}),   // another box
      make(FindingType::AFM, "1 ", "d", r, {}),  // white space counts
      make(FindingType::AMKA, "1", "e", r, {}),  // another type
      make(FindingType::AFM, "1", "f", r, {}),   // replaces "a" in its place
      make(FindingType::AFM, "1", "g", r, {r}),  // replaces "b", box ignored with parts
  };
  std::vector<std::string> sources;
  for (const OcrFinding& f : deduplicate(results)) sources.push_back(f.finding.source);
  EXPECT_EQ(sources, (std::vector<std::string>{"f", "g", "c", "d", "e"}));
}

// ---------------------------------------------------------------- ink read twice

// A statement row (12 pixels a character) whose date OCR boxed short, the rest of its ink read again beside it as a word of
// another block.
TEST(CarriedInkStage, AShortDateTakesTheRestOfItsInkFromAnotherLine) {
  const auto word = [](const char* text, int left, int width, LineKey key) {
    return ocr_word(text, left, 100, width, kHeight, key);
  };
  const LineKey row{2, 1, 15};
  const LineKey other{6, 1, 1};
  struct Case {
    const char* what;
    std::vector<OcrWord> words;
    FindingType type;
    std::string text;
    double x0;
    double x1;
  };
  const std::vector<OcrWord> tail = {word("ΠΡΟΜΗΘΕΙΑ", 330, 108, row),
                                     word("ΤΗΡΗΣΗΣ", 448, 84, row), word("201,55", 900, 72, row)};
  const auto with = [&](std::vector<OcrWord> w) {
    w.insert(w.end(), tail.begin(), tail.end());
    return w;
  };
  const Case cases[] = {
      {"a date boxed over its day and month, its year read in a block of its own",
       with({word("17/07/2025", 200, 46, row), word("12025", 250, 60, other)}), FindingType::DATE,
       "17/07/2025", 195, 315},
      {"a date boxed whole keeps its box",
       with({word("17/07/2025", 200, 120, row), word("12025", 250, 60, other)}),
       FindingType::DATE, "17/07/2025", 195, 325},
      {"the other word a height and more away",
       with({word("17/07/2025", 200, 46, row), word("12025", 268, 40, other)}), FindingType::DATE,
       "17/07/2025", 195, 251},
      {"the other word past the line's next word",
       with({word("17/07/2025", 200, 46, row), word("2025", 450, 40, other)}), FindingType::DATE,
       "17/07/2025", 195, 251},
  };
  for (const Case& c : cases) {
    const std::vector<OcrFinding> results =
        find_ocr_findings(c.words, only({&DetectionOptions::dates}), nullptr, 0, {});
    const OcrFinding* f = nullptr;
    for (const OcrFinding& r : results) {
      if (r.finding.type == c.type && r.finding.text == c.text) f = &r;
    }
    ASSERT_NE(f, nullptr) << c.what << " " << testing::PrintToString(found(results));
    EXPECT_DOUBLE_EQ(f->box.x0, c.x0) << c.what;
    EXPECT_DOUBLE_EQ(f->box.x1, c.x1) << c.what;
    for (const Box& part : f->content_box_parts) {
      EXPECT_DOUBLE_EQ(part.x0, c.x0 + DEFAULT_PAD) << c.what;
      EXPECT_DOUBLE_EQ(part.x1, c.x1 - DEFAULT_PAD) << c.what;
    }
  }
}

// ---------------------------------------------------------------- postcodes after an address

// The postcode after an address the stages found: on the address's line, or
// in the cell to its right on the row (another OCR line, its border read as
// strokes), with the postcode's own words; nothing where the figure is no
// postcode, where the kind is off, or where the postcode is already listed.
TEST(PostcodeAfterAddressStage, OnTheLineOrInTheNextCell) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> runs;  // a run's text and its left edge
    const char* address;
    bool postal_code;
    bool listed;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {
      {"same line", {{"Εγνατίας 25 412 85 Λάρισα", 100}}, "Εγνατίας 25", true, false, {"412 85"}},
      {"no space", {{"Εγνατίας 25, 41285", 100}}, "Εγνατίας 25", true, false, {"41285"}},
      {"next cell", {{"Διεύθυνση [Σταδίου 5]", 100}, {"105 62 |", 600}}, "Σταδίου 5", true, false,
       {"105 62"}},
      {"an amount", {{"Εγνατίας 25 412,50 €", 100}}, "Εγνατίας 25", true, false, {}},
      {"a longer figure", {{"Εγνατίας 25 412 856", 100}}, "Εγνατίας 25", true, false, {}},
      {"kind off", {{"Εγνατίας 25 412 85 Λάρισα", 100}}, "Εγνατίας 25", false, false, {}},
      {"already listed", {{"Εγνατίας 25 412 85 Λάρισα", 100}}, "Εγνατίας 25", true, true, {}},
  };
  for (const Case& c : cases) {
    std::vector<OcrWord> words;
    for (std::size_t i = 0; i < c.runs.size(); ++i) {
      for (OcrWord& w : line_words(c.runs[i].first, 1, c.runs[i].second,
                                   LineKey{static_cast<int>(i) + 1, 1, 1})) {
        words.push_back(std::move(w));
      }
    }
    DetectionOptions options = only({&DetectionOptions::address});
    options.postal_code = c.postal_code;
    PageContext page = lines_ready(words, options);
    std::vector<OcrWord> street;
    std::vector<OcrWord> code;
    for (const OcrWord& w : words) {
      const std::u32string bare(text::strip(text::u32(w.text), U"[]|,"));
      if (text::to_utf8(bare) != "" && std::string(c.address).find(text::to_utf8(bare)) !=
                                           std::string::npos) {
        street.push_back(w);
      }
      if (bare == U"412" || bare == U"85") code.push_back(w);
    }
    ASSERT_FALSE(street.empty()) << c.name;
    page.results.push_back(
        span_finding(Finding(FindingType::ADDRESS, c.address, 0, "regex"), street));
    if (c.listed) {
      page.results.push_back(
          span_finding(Finding(FindingType::POSTAL_CODE, "412 85", 0, "regex"), code));
    }
    const std::size_t before = page.results.size();
    postcode_after_address_stage(page);
    std::vector<std::string> codes;
    for (std::size_t i = before; i < page.results.size(); ++i) {
      const OcrFinding& f = page.results[i];
      EXPECT_EQ(f.finding.type, FindingType::POSTAL_CODE) << c.name;
      codes.push_back(f.finding.text);
      // The postcode's own words: its box starts at the postcode, not at the street.
      EXPECT_GT(f.box.x0, street.back().left + street.back().width) << c.name;
    }
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

// ---------------------------------------------------------------- postcodes under their label

// A postcode label alone in its cell over a cell of the row right under it
// that is a postcode whole: the postcode with its own words, the label also
// read in Latin look-alikes; nothing where the label stands in running text,
// the cell under it is no postcode or stands a column away, or the kind is
// off.
TEST(PostcodeUnderLabelStage, TheCellUnderALabelCell) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> above;  // a run's text and its left edge
    std::vector<std::pair<std::string, int>> below;
    bool postal_code;
    std::vector<std::string> codes;
  };
  const std::vector<Case> cases = {
      {"a column of its own", {{"Βάρος", 100}, {"Τ.Κ.", 400}, {"Δέματα", 700}},
       {{"3,5 kg", 100}, {"106 79", 400}, {"2", 700}}, true, {"106 79"}},
      {"the long label, the digits run together", {{"Ταχ. Κώδικας", 100}, {"Περιοχή", 500}},
       {{"54621", 100}, {"Θεσσαλονίκη", 500}}, true, {"54621"}},
      {"the label in Latin look-alikes", {{"T.K.", 400}}, {{"106 79", 400}}, true, {"106 79"}},
      {"a label in running text", {{"με Τ.Κ.", 400}}, {{"106 79", 400}}, true, {}},
      {"an amount under it", {{"Τ.Κ.", 400}}, {{"106,79", 400}}, true, {}},
      {"more figures in its cell", {{"Τ.Κ.", 400}}, {{"106 79 12", 400}}, true, {}},
      {"a column away", {{"Τ.Κ.", 400}}, {{"106 79", 700}}, true, {}},
      {"kind off", {{"Τ.Κ.", 400}}, {{"106 79", 400}}, false, {}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = two_rows(c.above, c.below);
    DetectionOptions options = only({&DetectionOptions::address});
    options.postal_code = c.postal_code;
    PageContext page = lines_ready(words, options);
    postcode_under_label_stage(page);
    std::vector<std::string> codes;
    for (const OcrFinding& f : page.results) {
      EXPECT_EQ(f.finding.type, FindingType::POSTAL_CODE) << c.name;
      codes.push_back(f.finding.text);
      EXPECT_GT(f.box.y1, 124 + kHeight / 2) << c.name << ": boxed on the row under the label";
    }
    EXPECT_EQ(codes, c.codes) << c.name;
  }
}

// ---------------------------------------------------------------- identifiers under their caption

// A tax or social-security caption alone in its cell (strokes of the cell's
// border read as characters beside it or its value) over a cell of the row
// right under it whose one word is a number of the kind with its check: the
// number with its own word; nothing where the caption stands in running
// text, the check fails, the cell holds more, it stands a column away, or
// the kind is off.
TEST(IdentifierUnderLabelStage, TheNumberInTheCellUnderItsCaption) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> above;  // a run's text and its left edge
    std::vector<std::pair<std::string, int>> below;
    bool on;
    std::vector<std::string> numbers;
  };
  const std::vector<Case> cases = {
      {"a boxed particulars row", {{"ΑΦΜ", 100}, {"Ημ. έκδοσης", 700}},
       {{"458167147", 100}, {"21/07/2025", 700}}, true, {"458167147"}},
      {"cell strokes read beside them", {{"ΑΦΜ [ Hy. έκδοσης", 100}},
       {{"458167147 |", 100}, {"Α' ΠΕΙΡΑΙΑ", 400}}, true, {"458167147"}},
      {"the caption with stops, in Latin look-alikes", {{"A.Φ.M.", 400}},
       {{"458167147", 400}}, true, {"458167147"}},
      {"a social-security number", {{"ΑΜΚΑ", 400}}, {{"27061895739", 400}}, true,
       {"27061895739"}},
      {"its check fails", {{"ΑΦΜ", 400}}, {{"458167148", 400}}, true, {}},
      {"the caption in running text", {{"με ΑΦΜ", 400}}, {{"458167147", 400}}, true, {}},
      {"more words in its cell", {{"ΑΦΜ", 400}}, {{"458167147 Πειραιάς", 400}}, true, {}},
      {"a column away", {{"ΑΦΜ", 400}}, {{"458167147", 700}}, true, {}},
      {"kind off", {{"ΑΦΜ", 400}}, {{"458167147", 400}}, false, {}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = two_rows(c.above, c.below);
    DetectionOptions options = only({&DetectionOptions::address});
    options.afm = c.on;
    options.amka = c.on;
    PageContext page = lines_ready(words, options);
    identifier_under_label_stage(page);
    std::vector<std::string> numbers;
    for (const OcrFinding& f : page.results) {
      numbers.push_back(f.finding.text);
      EXPECT_GT(f.box.y1, 124 + kHeight / 2) << c.name << ": boxed on the row under the caption";
    }
    EXPECT_EQ(numbers, c.numbers) << c.name;
  }
}

// A caption set much smaller than its value, as a particulars box prints a
// 6 pt caption over its 10 pt number: the gap to the value is taken in the
// value's height; twice that further down, the number is no longer its.
TEST(IdentifierUnderLabelStage, ASmallCaptionOverATallerNumber) {
  for (const auto& [top, found] : {std::pair{268.0, true}, std::pair{300.0, false}}) {
    const std::vector<OcrWord> words = {
        ocr_word("ΑΦΜ", 134, 234, 33, 11, {1, 1, 1}), ocr_word("ΔΟΥ", 480, 236, 33, 11, {1, 1, 1}),
        ocr_word("458167147", 140, top, 146, 20, {1, 2, 1})};
    PageContext page = lines_ready(words, only({&DetectionOptions::afm}));
    identifier_under_label_stage(page);
    EXPECT_EQ(page.results.size(), found ? 1u : 0u) << top;
  }
}

// A sheet's grey label cell with its value in the cell beside it, the value
// read as a line of its own a few pixels lower: the number beside its
// caption is taken; one a row lower, far along the row or failing its check
// is not.
TEST(IdentifierUnderLabelStage, TheNumberInTheCellBesideItsCaption) {
  struct Case {
    const char* name;
    std::string value;
    double left, top;
    std::tuple<int, int, int> line;
    bool found;
  };
  const std::vector<Case> cases = {
      {"a line of its own a few pixels lower", "354614479", 210, 751, {1, 3, 1}, true},
      {"on the caption's line", "354614479", 210, 748, {1, 2, 1}, true},
      {"on the next row", "354614479", 210, 772, {1, 3, 1}, false},
      {"far along the row", "354614479", 400, 751, {1, 3, 1}, false},
      {"its check fails", "354614478", 210, 751, {1, 3, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<OcrWord> words = {ocr_word("ΑΦΜ", 76, 748, 50, 15, {1, 2, 1}),
                                        ocr_word(c.value, c.left, c.top, 98, 14, c.line)};
    PageContext page = lines_ready(words, only({&DetectionOptions::afm}));
    identifier_under_label_stage(page);
    ASSERT_EQ(page.results.size(), c.found ? 1u : 0u);
    if (!c.found) continue;
    EXPECT_EQ(page.results.front().finding.type, FindingType::AFM);
    EXPECT_EQ(page.results.front().finding.text, c.value);
    EXPECT_GE(page.results.front().box.x1, c.left + 98) << "boxed on its own word";
  }
}

// An IBAN cell whose text the town's cell starts against: the town's word is
// painted with the value, as the text page prints one word of the two; a
// word a blank further on is not.
TEST(IbanCellJoinStage, TheWordAgainstTheLastFigureIsPaintedWithTheValue) {
  const DetectionOptions options = only({&DetectionOptions::iban});
  for (const double gap : {3.0, 10.0}) {
    SCOPED_TRACE(gap);
    const std::vector<OcrWord> words = {
        ocr_word("GR1601101250000000012300695", 100, 100, 27 * kCharWidth, kHeight, {1, 1, 1}),
        ocr_word("Πάτρα", 100 + 27 * kCharWidth + gap, 100, 5 * kCharWidth, kHeight, {1, 1, 1})};
    const std::vector<OcrFinding> results = find_ocr_findings(words, options, nullptr, 0);
    const OcrFinding* iban = first_of(results, FindingType::IBAN);
    ASSERT_NE(iban, nullptr);
    EXPECT_EQ(iban->finding.text, "GR1601101250000000012300695");
    const double town_end = words[1].left + words[1].width;
    if (gap < 5) {
      EXPECT_EQ(iban->box.x1, town_end + DEFAULT_PAD);
      for (const Box& part : iban->content_box_parts) EXPECT_LE(part.x1, town_end);
      if (!iban->content_box_parts.empty()) {
        EXPECT_EQ(iban->content_box_parts.back().x1, town_end);
      }
    } else {
      EXPECT_EQ(iban->box.x1, words[0].left + words[0].width + DEFAULT_PAD);
    }
  }
}

// The value's last figure read as a letter of its own ("έ"), a rule between
// it and the town's word against it: both words are painted with the value;
// a word a blank after the town is not.
TEST(IbanCellJoinStage, WordsAgainstOneAnotherAfterTheValue) {
  const DetectionOptions options = only({&DetectionOptions::iban});
  const double value_end = 100 + 27 * kCharWidth;
  const double town_end = value_end + 2 + kCharWidth + 1 + 8 * kCharWidth;
  const std::vector<OcrWord> words = {
      ocr_word("GR1601101250000000012300695", 100, 100, 27 * kCharWidth, kHeight, {1, 1, 1}),
      ocr_word("έ", value_end + 2, 100, kCharWidth, kHeight, {1, 1, 1}),
      ocr_word("λιτόχωρο", value_end + 3 + kCharWidth, 100, 8 * kCharWidth, kHeight, {1, 1, 1}),
      ocr_word("11/03/2025", town_end + 4 * kCharWidth, 100, 10 * kCharWidth, kHeight, {1, 1, 1})};
  const std::vector<OcrFinding> results = find_ocr_findings(words, options, nullptr, 0);
  const OcrFinding* iban = first_of(results, FindingType::IBAN);
  ASSERT_NE(iban, nullptr);
  EXPECT_EQ(iban->box.x1, town_end + DEFAULT_PAD);
  if (!iban->content_box_parts.empty()) EXPECT_EQ(iban->content_box_parts.back().x1, town_end);
}

// ---------------------------------------------------------------- names under their label

// A name label alone in its cell ("Επώνυμο υπόχρεου", "Επώνυμο και όνομα")
// over a cell of the row right under it in Greek capitals: the name with its
// own words, also where OCR read its capitals in Latin look-alikes or read
// the label so; nothing under a label in running text or of another kind,
// under a row of headings, for words in small letters or with figures, a
// column away, where a name is listed there already, or with names off.
TEST(NameUnderLabelStage, TheCellUnderANameLabelCell) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> above;  // a run's text and its left edge
    std::vector<std::pair<std::string, int>> below;
    bool names;
    std::vector<std::string> found;
  };
  const std::vector<Case> cases = {
      {"two boxes of one row", {{"Επώνυμο υπόχρεου", 100}, {"Επώνυμο συζύγου", 500}},
       {{"ΔΡΑΚΟΠΟΥΛΟΣ", 100}, {"ΜΑΝΤΑ", 500}}, true, {"ΔΡΑΚΟΠΟΥΛΟΣ", "ΜΑΝΤΑ"}},
      {"surname and given name in Latin look-alikes", {{"Επώνυμο και όνομα", 100}, {"Α.Φ.Μ.", 500}},
       {{"NIKOAAIAOY ΚΛΕΟΠΑΤΡΑ", 100}, {"600104171", 500}}, true, {"ΝΙΚΟΑΑΙΑΟΥ ΚΛΕΟΠΑΤΡΑ"}},
      {"the label in Latin look-alikes", {{"Eπώνυμo", 100}}, {{"ΜΑΝΤΑ", 100}}, true, {"ΜΑΝΤΑ"}},
      {"a label in running text", {{"Το Επώνυμο Του", 100}}, {{"ΜΑΝΤΑ", 100}}, true, {}},
      {"a label of another kind", {{"Δήμος", 100}}, {{"ΑΜΑΡΟΥΣΙΟΥ", 100}}, true, {}},
      {"a row of headings under it", {{"Επώνυμο", 100}}, {{"ΑΦΜ", 100}}, true, {}},
      {"small letters", {{"Επώνυμο", 100}}, {{"Αμαρουσίου", 100}}, true, {}},
      {"a figure among the letters", {{"Επώνυμο", 100}}, {{"ΜΑΝΤΑ 2", 100}}, true, {}},
      {"a column away", {{"Επώνυμο", 100}}, {{"ΜΑΝΤΑ", 500}}, true, {}},
      {"names off", {{"Επώνυμο", 100}}, {{"ΜΑΝΤΑ", 100}}, false, {}},
  };
  for (const Case& c : cases) {
    const std::vector<OcrWord> words = two_rows(c.above, c.below);
    DetectionOptions options = only({&DetectionOptions::address});
    options.names = c.names;
    PageContext page = lines_ready(words, options);
    name_under_label_stage(page);
    std::vector<std::string> found;
    for (const OcrFinding& f : page.results) {
      EXPECT_EQ(f.finding.type, FindingType::NAME) << c.name;
      found.push_back(f.finding.text);
      EXPECT_GT(f.box.y1, 124 + kHeight / 2) << c.name << ": boxed on the row under the label";
    }
    EXPECT_EQ(found, c.found) << c.name;
  }
  // A name listed there already is left alone.
  std::vector<OcrWord> words = line_words("Επώνυμο", 1, 100, LineKey{1, 1, 1});
  std::vector<OcrWord> value = line_words("ΜΑΝΤΑ", 2, 100, LineKey{1, 1, 2});
  words.insert(words.end(), value.begin(), value.end());
  DetectionOptions options = only({&DetectionOptions::names});
  PageContext page = lines_ready(words, options);
  page.results.push_back(span_finding(Finding(FindingType::NAME, "ΜΑΝΤΑ", 0, "name_heuristic"), value));
  name_under_label_stage(page);
  EXPECT_EQ(page.results.size(), 1u);
}

// ---------------------------------------------------------------- e-mail columns

// An e-mail column's cell that OCR read in Greek look-alikes without its
// "@": an EMAIL of the table's cell, listed with the look-alikes folded and
// boxed by its word; nothing where an EMAIL already meets the cell or the
// e-mail switch is off.
TEST(EmailColumnStage, AGarbledCellOfAnEmailColumn) {
  const std::vector<OcrWord> words = {
      ocr_word("e-mail", 820, 766, 61, 15, {1, 1, 1}),
      ocr_word("x.mouratidou@gmail.com", 700, 795, 226, 18, {1, 1, 2}),
      ocr_word("Ιονίεγρι.ςαννιαοι(ΘΠοίπ]άΙΙ,οΟοΠη", 699, 820, 272, 18, {1, 1, 3}),
      ocr_word("a.tsolakis@gmail.com", 700, 845, 191, 19, {1, 1, 4})};
  for (const bool listed : {false, true}) {
    SCOPED_TRACE(listed);
    PageContext page = lines_ready(words, only({&DetectionOptions::emails}));
    if (listed) {
      page.results.push_back(span_finding(
          Finding(FindingType::EMAIL, "evterpi@mail.gr", 0, "regex"), {words.begin() + 2, 1}));
    }
    const std::size_t before = page.results.size();
    email_column_stage(page);
    if (listed) {
      EXPECT_EQ(page.results.size(), before);
      continue;
    }
    ASSERT_EQ(page.results.size(), before + 1);
    const OcrFinding& f = page.results.back();
    EXPECT_EQ(f.finding.type, FindingType::EMAIL);
    EXPECT_EQ(f.finding.text, "Iovieγpi.ςavviaoi(ΘΠoiπ]aII,oOoΠη");
    EXPECT_EQ(f.finding.source, "table_cell");
    EXPECT_LE(f.box.x0, words[2].left);
    EXPECT_GE(f.box.x1, words[2].left + words[2].width);
    EXPECT_GT(f.box.y0, words[1].top + words[1].height / 2);
    EXPECT_LT(f.box.y1, words[3].top + words[3].height / 2);
  }
  PageContext off = lines_ready(words, only({&DetectionOptions::address}));
  email_column_stage(off);
  EXPECT_TRUE(off.results.empty());
}

}  // namespace
}  // namespace quorvel
