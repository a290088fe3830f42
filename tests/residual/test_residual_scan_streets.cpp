// Streets and house numbers read on an OCR page of the copy where no rule
// of the page text names them: beside paint on their row, under paint of
// their column, after or under an address label. A pair of a word and a
// figure that is no street (an article, a page, a quantity, a day's date,
// a reference of running text) and a street with nothing painted around it
// give nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"

namespace quorvel {
namespace {

using residual_scan::street_number_hits;

// Pixels at 72 DPI are points.
constexpr int kDpi = 72;

// A word 10 pixels high on line `line` of the page's first block, its top
// at 90 + 15 x line.
OcrWord word(const std::string& text, double left, double width, int line) {
  return fixtures::ocr_word(text, left, 90 + 15 * line, width, 10, {1, line, 1});
}

// The words of `texts` on line `line` from `left` on, each 8 points a
// letter wide and 4 points apart.
std::vector<OcrWord> run(std::vector<std::string> texts, double left, int line) {
  std::vector<OcrWord> words;
  for (const std::string& t : texts) {
    const double width = 6.0 * static_cast<double>(text::to_u32(t).size());
    words.push_back(word(t, left, width, line));
    left += width + 4;
  }
  return words;
}

// A painted value of the page: a known finding on its box.
Finding painted(BBox box, FindingType type = FindingType::COMPANY_NAME) {
  Finding f(type, "ΕΤΑΙΡΕΙΑ", 0, "regex");
  f.bbox = box;
  f.bbox_parts = {box};
  return f;
}

// Paint on line 1 (y 105..115) at x 300..380: a cell of the street's row.
const Finding kRowPaint = painted({300, 105, 380, 115});

std::vector<std::string> texts(const std::vector<ResidualFinding>& hits) {
  std::vector<std::string> out;
  for (const ResidualFinding& h : hits) out.push_back(h.text + " " + h.evidence);
  return out;
}

std::vector<OcrWord> joined(std::vector<OcrWord> a, const std::vector<OcrWord>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(StreetNumberHits, AStreetBesidePaintOrUnderAnAddressLabelIsAnAlert) {
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
  } cases[] = {
      {"a genitive street before a town the lexicon does not know, paint on its row",
       run({"Αγιάς", "7,", "Αμπελώνας"}, 40, 1),
       {kRowPaint},
       {"Αγιάς 7, Αμπελώνας street_beside_paint"}},
      {"two words of a name, a letter after the number, then a postcode and its town",
       run({"Αγίου", "Νικολάου", "8Α", "412", "22", "Λάρισα"}, 40, 1),
       {kRowPaint},
       {"Αγίου Νικολάου 8Α 412 22 Λάρισα street_beside_paint"}},
      {"a road's kind before a name in no genitive",
       run({"Οδός", "Κάνιγγος", "3"}, 40, 1),
       {kRowPaint},
       {"Οδός Κάνιγγος 3 street_beside_paint"}},
      {"an abbreviated avenue read with a bar before it",
       run({"|Λεωφ.", "Συγγρού", "120"}, 40, 1),
       {kRowPaint},
       {"|Λεωφ. Συγγρού 120 street_beside_paint"}},
      {"a street named for a date, its town after a comma",
       run({"28ης", "Οκτωβρίου", "15,", "Βόλος"}, 40, 1),
       {kRowPaint},
       {"28ης Οκτωβρίου 15, Βόλος street_beside_paint"}},
      {"a postcode and its town",
       run({"412", "22", "Λάρισα"}, 40, 1),
       {kRowPaint},
       {"412 22 Λάρισα street_beside_paint"}},
      {"in a column whose cell two rows above is painted",
       run({"Αγιάς", "7,", "Αμπελώνας"}, 40, 3),
       {painted({40, 105, 110, 115}, FindingType::ADDRESS)},
       {"Αγιάς 7, Αμπελώνας street_in_painted_column"}},
      {"after an address label on its line",
       run({"Διεύθυνση:", "Κύπρου", "117"}, 40, 1),
       {},
       {"Κύπρου 117 street_under_address_label"}},
      {"under its column's address heading",
       joined(run({"ΔΙΕΥΘΥΝΣΗ"}, 40, 0), run({"Ηπείρου", "8"}, 40, 1)),
       {},
       {"Ηπείρου 8 street_under_address_label"}},
      {"a street with nothing painted around it", run({"Αγιάς", "7,", "Αμπελώνας"}, 40, 1), {}, {}},
      {"paint of its column far above it",
       run({"Αγιάς", "7"}, 40, 6),
       {painted({40, 105, 110, 115}, FindingType::ADDRESS)},
       {}},
      {"paint on another page", run({"Αγιάς", "7"}, 40, 1), {[] {
         Finding f = kRowPaint;
         f.page_number = 1;
         return f;
       }()},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits = street_number_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) {
      EXPECT_EQ(h.label, "ADDRESS");
      EXPECT_EQ(h.extraction, Extraction::OCR);
      EXPECT_FALSE(h.known_only);
      EXPECT_FALSE(h.bbox_parts.empty());
    }
  }
}

// A street that OCR read in Latin letters ("Tafpdmov" for "Ταβρόπου") is
// judged as the street it stands for where an address stands: beside its
// row's paint with a postcode and town after it, or after an address label;
// never by paint of its column alone, nor as a contact's label or a word
// whose reading no street is named with.
TEST(StreetNumberHits, AStreetReadInLatinLettersWhereAnAddressStands) {
  const Finding column_paint = painted({40, 105, 110, 115}, FindingType::ADDRESS);
  const struct {
    const char* what;
    std::vector<OcrWord> words;
    std::vector<Finding> known;
    std::vector<std::string> found;
  } cases[] = {
      {"a holders' block: the label, the street, a postcode and the town, paint on its row",
       run({"Διεύθυνση", "Tafpdmov", "74,", "431", "32", "Καρδίτσα"}, 40, 1),
       {kRowPaint},
       {"Tafpdmov 74, 431 32 Καρδίτσα street_beside_paint"}},
      {"the same block with nothing painted",
       run({"Διεύθυνση", "Tafpdmov", "74,", "431", "32", "Καρδίτσα"}, 40, 1),
       {},
       {"Tafpdmov 74, 431 32 Καρδίτσα street_under_address_label"}},
      {"a small letter read as a capital, a quote glued before the street",
       run({"Διεύθυνση", "\u2018TaBponov", "74,", "431", "32", "Καρδίτσα"}, 40, 1),
       {kRowPaint},
       {"\u2018TaBponov 74, 431 32 Καρδίτσα street_beside_paint"}},
      {"after an address label and its colon",
       run({"Διεύθυνση:", "Kapamavov", "15"}, 40, 1),
       {},
       {"Kapamavov 15 street_under_address_label"}},
      {"under its column's address heading",
       joined(run({"ΔΙΕΥΘΥΝΣΗ"}, 40, 0), run({"Imnoxpatovc", "8"}, 40, 1)),
       {},
       {"Imnoxpatovc 8 street_under_address_label"}},
      {"paint of its column alone", run({"Tafpdmov", "74,", "Καρδίτσα"}, 40, 3), {column_paint}, {}},
      {"beside paint with no town or postcode after it", run({"Tafpdmov", "74"}, 40, 1), {kRowPaint}, {}},
      {"a phone's label", run({"Tel", "210,", "Αθήνα"}, 40, 1), {kRowPaint}, {}},
      {"an e-mail's label after the address label", run({"Διεύθυνση:", "Email", "12"}, 40, 1), {}, {}},
      {"an English word and a figure", run({"Item", "3,", "Total"}, 40, 1), {kRowPaint}, {}},
      {"a product code", run({"Model", "12,", "Athens"}, 40, 1), {kRowPaint}, {}},
      {"a word in small letters", run({"tafpdmov", "74,", "Καρδίτσα"}, 40, 1), {kRowPaint}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<ResidualFinding> hits = street_number_hits(c.words, 0, kDpi, c.known, {}, {});
    EXPECT_EQ(texts(hits), c.found);
    for (const ResidualFinding& h : hits) EXPECT_EQ(h.label, "ADDRESS");
  }
}

TEST(StreetNumberHits, AWordAndAFigureThatIsNoStreetIsNone) {
  // Each on the row of a painted cell.
  const struct {
    const char* what;
    std::vector<OcrWord> words;
  } cases[] = {
      {"an article of a law", run({"Άρθρο", "5"}, 40, 1)},
      {"a paragraph in small letters", run({"παρ.", "3"}, 40, 1)},
      {"a department", run({"Τμήμα", "2"}, 40, 1)},
      {"a page's number", run({"Σελίδα", "2"}, 40, 1)},
      {"a product, its quantity and its price", run({"Ελαιολάδου", "2", "5,40"}, 40, 1)},
      {"a quantity in percent", run({"Εισφοράς", "15", "%"}, 40, 1)},
      {"a day and its month", run({"Τετάρτης", "3", "Μαΐου"}, 40, 1)},
      {"a month and a day", run({"Ιουλίου", "15"}, 40, 1)},
      {"a reference of running text", run({"της", "Ενότητας", "4", "του", "νόμου"}, 40, 1)},
      {"a year", run({"Ερμού", "2025"}, 40, 1)},
      {"a name in small letters", run({"ερμού", "41"}, 40, 1)},
      {"a prefix and no name", run({"Οδός", "5"}, 40, 1)},
      {"a postcode with a figure before it", run({"3.", "412", "22", "Λάρισα"}, 40, 1)},
      {"a payslip's item and its count", run({"Προσαύξηση", "Κυριακών", "2"}, 40, 1)},
      {"an invoice's title and number", run({"ΤΙΜΟΛΟΓΙΟ", "ΠΩΛΗΣΗΣ", "Αρ.", "140"}, 40, 1)},
      {"an item and its size", run({"Ψυγειοκαταψύκτης", "350"}, 40, 1)},
      {"an item, its kind and its power", run({"Φορτιστής", "USB-C", "65W"}, 40, 1)},
      {"a street and its number alone beside paint", run({"Παπαναστασίου", "40"}, 40, 1)},
      {"a bill's supply number, its figures read as a postcode's",
       run({"Παροχής", "4", "31572", "Τρίπολη"}, 40, 1)},
      {"an issue's day", run({"ΕΚΔΟΣΗΣ", "12"}, 40, 1)},
      {"a town before a comma, then a road's kind",
       run({"Θεσσαλονίκης,", "Οδός", "12,", "Τ.Κ."}, 40, 1)},
  };
  const std::vector<Finding> known{kRowPaint};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(texts(street_number_hits(c.words, 0, kDpi, known, {}, {})),
              std::vector<std::string>{});
  }
}

TEST(StreetNumberHits, NoneOnPaintOrWhereAHitHoldsIt) {
  const std::vector<OcrWord> words = run({"Αγιάς", "7,", "Αμπελώνας"}, 40, 1);
  const std::vector<Finding> known{kRowPaint};
  ASSERT_EQ(street_number_hits(words, 0, kDpi, known, {}, {}).size(), 1u);
  // Proved paint over the reading (render pixels, here points).
  const std::vector<Box> proved{Box{38, 103, 160, 117}};
  EXPECT_TRUE(street_number_hits(words, 0, kDpi, known, proved, {}).empty());
  // A known value's box over it.
  const std::vector<Finding> over{kRowPaint, painted({38, 103, 160, 117}, FindingType::ADDRESS)};
  EXPECT_TRUE(street_number_hits(words, 0, kDpi, over, {}, {}).empty());
  // A hit of the text checks holding it at its place, and one elsewhere.
  ResidualFinding given;
  given.page_number = 0;
  given.text = "Αγιάς 7";
  given.label = "ADDRESS";
  given.bbox_parts = {BBox{40, 105, 90, 115}};
  EXPECT_TRUE(street_number_hits(words, 0, kDpi, known, {}, std::vector{given}).empty());
  given.bbox_parts = {BBox{40, 400, 90, 410}};
  EXPECT_EQ(street_number_hits(words, 0, kDpi, known, {}, std::vector{given}).size(), 1u);
}

}  // namespace
}  // namespace quorvel
