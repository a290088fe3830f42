#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/text.h"
#include "ocr/table_fields_ocr.h"
#include "support/detector_support.h"  // the packaged lexicons

namespace quorvel {
namespace {

// One OCR line: words at (x, top), 20 px high, 12 px a character, 8 px apart.
std::vector<OcrWord> line(std::string_view text, int x, int top, int block) {
  std::vector<OcrWord> out;
  for (const std::u32string& w : text::split(text::to_u32(text))) {
    const int width = 12 * static_cast<int>(w.size());
    out.push_back(OcrWord{text::to_utf8(w),
                          static_cast<double>(x),
                          static_cast<double>(top),
                          static_cast<double>(width),
                          20,
                          {block, 0, top},
                          std::nullopt,
                          {},
                          false});
    x += width + 8;
  }
  return out;
}

std::vector<OcrWord> page(const std::vector<std::vector<OcrWord>>& lines) {
  std::vector<OcrWord> out;
  for (const auto& l : lines) out.insert(out.end(), l.begin(), l.end());
  return out;
}

DetectionOptions names_and_addresses() {
  DetectionOptions o;
  o.names = true;
  o.address = true;
  return o;
}

TEST(TableOcrFindings, OneLineCellsAndAThreeLineCell) {
  // Name and address headings in separate OCR blocks still form one row.
  const std::vector<OcrWord> words =
      page({line("Ονοματεπώνυμο", 200, 100, 1), line("Διεύθυνση", 600, 100, 2),
            line("Γιώργος Παπαδάκης", 200, 130, 1), line("Λεωφόρος Βασιλίσσης", 600, 130, 2),
            line("Σοφίας 112", 600, 154, 2), line("Αθήνα", 600, 178, 2)});
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, names_and_addresses(), 4);
  ASSERT_EQ(found.size(), 2u);

  const OcrFinding& name = found[0];
  EXPECT_EQ(name.finding.text, "Γιώργος Παπαδάκης");
  EXPECT_EQ(name.finding.page_number, 4);
  EXPECT_EQ(name.finding.association_context, "table_column:NAME");
  EXPECT_FALSE(name.finding.bbox);
  EXPECT_TRUE(name.finding.bbox_parts.empty());
  // "Γιώργος" 200-284, "Παπαδάκης" 292-400; "Βασιλίσσης" ends at 824.
  EXPECT_EQ(name.content_box_parts, (std::vector<Box>{{200, 130, 400, 150}}));
  EXPECT_EQ(name.box, (Box{195, 125, 405, 155}));
  EXPECT_TRUE(name.box_parts.empty());

  const OcrFinding& address = found[1];
  EXPECT_EQ(address.finding.text, "Λεωφόρος Βασιλίσσης Σοφίας 112 Αθήνα");
  EXPECT_FALSE(address.finding.bbox);
  EXPECT_EQ(address.content_box_parts,
            (std::vector<Box>{{600, 130, 824, 150}, {600, 154, 716, 174}, {600, 178, 660, 198}}));
  EXPECT_EQ(address.box_parts,
            (std::vector<Box>{{595, 125, 829, 155}, {595, 149, 721, 179}, {595, 173, 665, 203}}));
  EXPECT_EQ(address.box, (Box{595, 125, 829, 203}));
  EXPECT_TRUE(address.rendered_content_box_parts.empty());
  EXPECT_TRUE(address.person_span.empty());
}

TEST(TableOcrFindings, ContentBoxesKeepTheFirstPixelsAtTheEdge) {
  // A cell starting at x 3: the widened box is clamped at 0, the content box
  // still starts at the word.
  const std::vector<OcrWord> words =
      page({line("Ονοματεπώνυμο", 3, 2, 1), line("Διεύθυνση", 600, 2, 1),
            line("Γιώργος Παπαδάκης", 3, 30, 1), line("Σταδίου 12", 600, 30, 1)});
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, names_and_addresses());
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].box, (Box{0, 25, 208, 55}));
  EXPECT_EQ(found[0].content_box_parts, (std::vector<Box>{{3, 30, 203, 50}}));
}

// An AMKA column of a scanned sheet whose cell rule the engine reads into
// the value's word as two marks a pixel wide at the first digit's edge
// ("ή|20129594485", as a scan gives it): the engine's box of each
// character goes with the word, and the value's content box begins at the
// digits, where an even share of the word's width would leave the first
// digit out.
TEST(TableOcrFindings, AValueIsBoxedByTheEnginesCharacterBoxes) {
  DetectionOptions o;
  o.amka = true;
  std::vector<OcrWord> words = page({line("Α/Α", 100, 100, 1), line("ΑΜΚΑ", 300, 100, 1),
                                     line("Ποσό", 600, 100, 1), line("1", 100, 130, 1),
                                     line("ή|20129594485", 300, 130, 1), line("1,00", 600, 130, 1),
                                     line("2", 100, 160, 1), line("ή|23047916681", 300, 160, 1),
                                     line("2,00", 600, 160, 1)});
  for (OcrWord& w : words) {
    if (!w.text.ends_with("5") && !w.text.ends_with("681")) continue;
    w.width = 11 * 12;
    w.glyphs = {Box{300, w.top, 301, w.top + 20}, Box{300, w.top, 301, w.top + 20}};
    for (int k = 0; k < 11; ++k) {
      w.glyphs.push_back(Box{300.0 + 12 * k, w.top, 312.0 + 12 * k, w.top + 20});
    }
  }
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, o);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].finding.text, "20129594485");
  EXPECT_EQ(found[0].content_box_parts, (std::vector<Box>{{300, 130, 432, 150}}));
  // A word whose characters the engine did not box one by one is boxed
  // whole, never by a share of it.
  for (OcrWord& w : words) w.glyphs.clear();
  const std::vector<OcrFinding> unboxed = table_fields::ocr_findings(words, o);
  ASSERT_EQ(unboxed.size(), 2u);
  EXPECT_EQ(unboxed[0].content_box_parts, (std::vector<Box>{{300, 130, 432, 150}}));
}

// A scanned sheet whose heading cells read garbled ("Ηά κάρα" for the
// account's heading): the columns of tax and social security numbers under
// one another, each valid by its check digits, are read as such without a
// header, three rows at least; a rule read into a value's word at its edge
// ("|", "Ι", a bracket) is no part of it.
TEST(TableOcrFindings, IdentifierColumnsWithoutAHeaderAreRead) {
  DetectionOptions o;
  o.afm = true;
  o.amka = true;
  // One row: the three cells at x 100, 250 and 500.
  const auto row = [](const char* afm, const char* name, const char* amka, int top) {
    return page({line(afm, 100, top, 1), line(name, 250, top, 1), line(amka, 500, top, 1)});
  };
  const std::vector<std::vector<OcrWord>> rows = {
      row("617198095", "ΧΑΤΖΗΔΑΚΗΣ", "23118313537", 130),
      row("130996532", "ΣΠΑΝΟΥ", "|11017513885", 154),
      row("Ι414329339", "ΚΑΛΟΓΕΡΟΠΟΥΛΟΣ", "08018581044", 178),
      row("419007481)", "ΜΠΕΚΙΑΡΗ", "02104122706}", 202)};
  const std::vector<OcrWord> header = line("Ηά κάρα ο. neces.", 100, 100, 1);
  // The rows of figures beside a cell merged down: `count` lines 25 px
  // apart from `top`, their words right of the identifiers.
  const auto figures = [](int top, int count) {
    std::vector<std::vector<OcrWord>> out;
    for (int k = 0; k < count; ++k) out.push_back(line("€ 420,00 € 15,12", 700, top + 25 * k, 1));
    return page(out);
  };
  const auto merged = [&](int lines_between, int break_at) {
    std::vector<std::vector<OcrWord>> out;
    int top = 130;
    for (const char* afm : {"617198095", "130996532", "414329339"}) {
      out.push_back(line(afm, 100, top, 1));
      std::vector<OcrWord> between = figures(top + 25, lines_between);
      if (break_at >= 0) {
        for (OcrWord& w : between) {
          if (w.top >= top + 25 + 25 * break_at) w.top += 60;
        }
      }
      out.push_back(between);
      top += 25 * (lines_between + 1) + (break_at >= 0 ? 60 : 0);
    }
    return page(out);
  };
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    std::vector<std::string> found;
  } cases[] = {
      {"four rows under a garbled header",
       page({header, rows[0], rows[1], rows[2], rows[3]}),
       {"617198095", "23118313537", "130996532", "11017513885", "414329339", "08018581044",
        "419007481", "02104122706"}},
      {"three rows", page({rows[0], rows[1], rows[2]}),
       {"617198095", "23118313537", "130996532", "11017513885", "414329339", "08018581044"}},
      {"two rows are no column", page({header, rows[0], rows[1]}), {}},
      {"a value read in two pieces",
       page({rows[0], row("130996 532", "ΣΠΑΝΟΥ", "11017513885", 154), rows[2]}),
       {"617198095", "23118313537", "130996532", "11017513885", "414329339", "08018581044"}},
      {"pieces too far apart are two words",
       page({rows[0], page({line("130996", 100, 154, 1), line("532", 190, 154, 1)}), rows[2],
             rows[3]}),
       {"617198095", "23118313537", "414329339", "08018581044", "419007481", "02104122706"}},
      {"a check digit misread: that value is not one",
       page({rows[0], row("130996533", "ΣΠΑΝΟΥ", "11017513886", 154), rows[2], rows[3]}),
       {"617198095", "23118313537", "414329339", "08018581044", "419007481", "02104122706"}},
      {"values apart, not under one another",
       page({line("617198095", 100, 130, 1), line("130996532", 400, 154, 1),
             line("414329339", 700, 178, 1)}),
       {}},
      {"values beside cells merged down over three rows of figures each", merged(3, -1),
       {"617198095", "130996532", "414329339"}},
      {"six rows of figures between values", merged(6, -1),
       {"617198095", "130996532", "414329339"}},
      {"seven rows of figures between values", merged(7, -1), {}},
      {"the rows between broken by a wide blank", merged(3, 1), {}},
      {"values far down the page apart",
       page({line("617198095", 100, 130, 1), line("130996532", 100, 400, 1),
             line("414329339", 100, 700, 1)}),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts;
    for (const OcrFinding& f : table_fields::ocr_findings(c.words, o)) {
      texts.push_back(f.finding.text);
      EXPECT_EQ(f.finding.type, f.finding.text.size() == 9 ? FindingType::AFM : FindingType::AMKA);
      EXPECT_EQ(f.finding.association_context,
                f.finding.text.size() == 9 ? "table_column:AFM" : "table_column:AMKA");
    }
    std::vector<std::string> want = c.found;
    std::sort(texts.begin(), texts.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(texts, want);
  }
  // Each value is boxed by its word, widened by the cell padding.
  const std::vector<OcrFinding> found =
      table_fields::ocr_findings(page({rows[0], rows[1], rows[2]}), o);
  ASSERT_FALSE(found.empty());
  const auto first = std::find_if(found.begin(), found.end(),
                                  [](const OcrFinding& f) { return f.finding.text == "617198095"; });
  ASSERT_NE(first, found.end());
  EXPECT_EQ(first->content_box_parts, (std::vector<Box>{{100, 130, 208, 150}}));
  EXPECT_EQ(first->box, (Box{95, 125, 213, 155}));
  // Switched off, a kind is not read.
  o.amka = false;
  for (const OcrFinding& f : table_fields::ocr_findings(page({rows[0], rows[1], rows[2]}), o)) {
    EXPECT_EQ(f.finding.type, FindingType::AFM) << f.finding.text;
  }
}

// A column its header names is read once: the header's reading and the
// reading without one do not both list a value.
TEST(TableOcrFindings, AHeadedIdentifierColumnIsListedOnce) {
  DetectionOptions o;
  o.afm = true;
  const std::vector<OcrWord> words =
      page({line("Επώνυμο", 100, 100, 1), line("ΑΦΜ", 300, 100, 1),
            line("ΧΑΤΖΗΔΑΚΗΣ", 100, 130, 1), line("617198095", 300, 130, 1),
            line("ΣΠΑΝΟΥ", 100, 154, 1), line("130996532", 300, 154, 1),
            line("ΛΙΑΚΟΥ", 100, 178, 1), line("414329339", 300, 178, 1)});
  std::vector<std::string> texts;
  for (const OcrFinding& f : table_fields::ocr_findings(words, o)) {
    if (f.finding.type == FindingType::AFM) texts.push_back(f.finding.text);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"617198095", "130996532", "414329339"}));
}

// A scanned list of members: the identity card numbers under "Α.Δ.Τ.",
// one read with the cell's rule glued before its letters as a capital iota.
// Each is the column's card number, boxed by its words, the rule's stroke
// painted with them.
TEST(TableOcrFindings, IdentityCardNumbersUnderTheirHeading) {
  DetectionOptions o;
  const std::vector<OcrWord> words = page(
      {line("Ονοματεπώνυμο", 100, 100, 1), line("Σχέση", 300, 100, 1), line("Α.Δ.Τ.", 500, 100, 1),
       line("ΚΑΡΥΔΗΣ ΣΤΕΡΓΙΟΣ", 100, 130, 1), line("Αιτών", 300, 130, 1),
       line("ΙΑΚ 527903", 470, 130, 1), line("ΜΠΑΛΑΦΑ ΘΕΟΔΩΡΑ", 100, 154, 1),
       line("Σύζυγος", 300, 154, 1), line("Φ 361748", 490, 154, 1)});
  std::vector<std::pair<std::string, double>> found;  // the value and its box's left
  for (const OcrFinding& f : table_fields::ocr_findings(words, o)) {
    if (f.finding.type != FindingType::ADT) continue;
    EXPECT_EQ(f.finding.association_context, "table_column:ADT");
    found.emplace_back(f.finding.text, f.box.x0);
  }
  const std::vector<std::pair<std::string, double>> want = {
      {"ΑΚ 527903", 470 - table_fields::OCR_CELL_PADDING},
      {"Φ 361748", 490 - table_fields::OCR_CELL_PADDING}};
  EXPECT_EQ(found, want);
  o.adt = false;
  for (const OcrFinding& f : table_fields::ocr_findings(words, o)) {
    EXPECT_NE(f.finding.type, FindingType::ADT) << f.finding.text;
  }
}

// A value that stands in several rows of its column (one supplier on
// several invoices) is a finding at each of its rows, under a header the
// page reads or without one, and never twice at one row.
TEST(TableOcrFindings, AValueRepeatedDownItsColumnIsFoundAtEachRow) {
  DetectionOptions o;
  o.afm = true;
  const auto rows = [](const std::vector<OcrWord>& header) {
    return page({header, line("ΧΑΤΖΗΔΑΚΗΣ", 100, 130, 1), line("617198095", 300, 130, 1),
                 line("ΣΠΑΝΟΥ", 100, 154, 1), line("130996532", 300, 154, 1),
                 line("ΧΑΤΖΗΔΑΚΗΣ", 100, 178, 1), line("617198095", 300, 178, 1),
                 line("ΛΙΑΚΟΥ", 100, 202, 1), line("414329339", 300, 202, 1),
                 line("ΧΑΤΖΗΔΑΚΗΣ", 100, 226, 1), line("617198095", 300, 226, 1)});
  };
  const struct {
    const char* name;
    std::vector<OcrWord> words;
  } cases[] = {
      {"under its heading", rows(page({line("Επώνυμο", 100, 100, 1), line("ΑΦΜ", 300, 100, 1)}))},
      {"under a garbled header", rows(line("Ηά κάρα ο. neces.", 100, 100, 1))},
  };
  using Place = std::pair<std::string, double>;  // the value and its word's top
  const std::vector<Place> want = {
      {"130996532", 154}, {"414329339", 202}, {"617198095", 130}, {"617198095", 178},
      {"617198095", 226}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Place> found;
    for (const OcrFinding& f : table_fields::ocr_findings(c.words, o)) {
      if (f.finding.type != FindingType::AFM) continue;
      ASSERT_EQ(f.content_box_parts.size(), 1u);
      found.emplace_back(f.finding.text, f.content_box_parts.front().y0);
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, want);
  }
}

// A scan's payroll: figures of two decimals without a currency sign,
// right-aligned in their column under a heading the page read wraps over
// two lines ("Μικτές" over "αποδοχές") or garbles, are the column's amounts
// down to the totals row under the table; a rule read into a value's word
// and a deduction's sign after it are no part of the amount.
TEST(TableOcrFindings, AmountColumnsWithoutACurrencySignAreRead) {
  DetectionOptions o;
  o.money_amount = true;
  // A word whose right edge stands at `right`.
  const auto at_right = [](const char* text, int right, int top) {
    std::vector<OcrWord> w = line(text, 0, top, 1);
    w.front().left = right - w.front().width;
    return w;
  };
  const std::vector<OcrWord> heading =
      page({line("Μικτές", 300, 100, 1), line("αποδοχές", 290, 122, 1)});
  const std::vector<std::vector<OcrWord>> rows = {
      at_right("2.554,20", 400, 160), at_right("|956,55", 400, 195),
      at_right("1.834,02-", 412, 230), at_right("2.217,93", 400, 265)};
  const std::vector<OcrWord> totals = at_right("16.618,48", 400, 330);
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    std::vector<std::string> found;
  } cases[] = {
      {"under a wrapped heading, the totals row included",
       page({heading, rows[0], rows[1], rows[2], rows[3], totals}),
       {"2.554,20", "956,55", "1.834,02", "2.217,93", "16.618,48"}},
      {"under a garbled heading", page({line("Mxtéc", 300, 122, 1), rows[0], rows[1], rows[2]}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"under a heading read letter by letter",
       page({line("α π ο", 300, 122, 1), rows[0], rows[1], rows[2]}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a row read garbled: the column reads on past it",
       page({heading, rows[0], at_right("δεινό", 400, 195), rows[2], rows[3]}),
       {"2.554,20", "1.834,02", "2.217,93"}},
      {"an amount read with one figure damaged stands in the column as read",
       page({heading, rows[0], at_right("1.l10,59", 400, 195), rows[2], rows[3],
             at_right("54,2]-", 412, 300)}),
       {"2.554,20", "1.l10,59", "1.834,02", "2.217,93", "54,2]"}},
      {"amounts read with their separators lost stand in the column as read",
       page({heading, rows[0], at_right("4.65458", 400, 195), rows[2], rows[3],
             at_right("1794079", 400, 300)}),
       {"2.554,20", "4.65458", "1.834,02", "2.217,93", "1794079"}},
      {"amounts with their separators lost do not make a column",
       page({heading, at_right("4.65458", 400, 160), at_right("1794079", 400, 195),
             at_right("12.345.67", 400, 230)}),
       {}},
      {"a year over the heading, lined up with the column, is no amount of it",
       page({at_right("2025", 400, 40), heading, rows[0], rows[1], rows[2]}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"figures read damaged just over the first amount open no column",
       page({line("Μικτές", 300, 100, 1), at_right("20251", 400, 130), rows[0], rows[1],
             rows[2]}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a whole number grouped in thousands under the amounts is none",
       page({heading, rows[0], rows[1], rows[2], at_right("3.400", 400, 265)}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a group's subtotal and the next group's title between two groups' rows",
       page({heading, rows[0], rows[1], rows[2], line("Σύνολο ομάδας", 100, 270, 1),
             line("Τράπεζα πληρωμής", 100, 300, 1), at_right("3.110,36", 400, 340)}),
       {"2.554,20", "956,55", "1.834,02", "3.110,36"}},
      {"the next group's amount a wide blank under the column, no rows between",
       page({heading, rows[0], rows[1], rows[2], at_right("3.110,36", 400, 340)}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"damaged amounts do not make a column",
       page({heading, rows[0], at_right("1.l10,59", 400, 195), rows[2]}), {}},
      {"two figures damaged are no amount",
       page({heading, rows[0], rows[1], at_right("1.8l4,O2", 400, 230), rows[3]}),
       {"2.554,20", "956,55", "2.217,93"}},
      {"a rule read as a bracket at the amount's edge, a sign or a speck before it",
       page({heading, at_right("1.099,35)", 412, 160), at_right("-956,55", 400, 195),
             at_right("~1.834,02-", 412, 230)}),
       {"1.099,35", "956,55", "1.834,02"}},
      {"the cell's rule read as a letter glued after a deduction's sign",
       page({heading, at_right("157,09-\u03b9", 424, 160), at_right("956,55", 400, 195),
             at_right("1.834,02-l", 424, 230), at_right("2.217,93\u2212I", 424, 265)}),
       {"157,09", "956,55", "1.834,02", "2.217,93"}},
      {"a letter after the figures with no sign between, a letter of no rule after a sign, or "
       "two letters after a sign are no amount",
       page({heading, rows[0], at_right("956,55\u03b9", 412, 195), rows[2],
             at_right("4.120,50-\u03b1", 424, 265), at_right("3.110,36-\u03b9\u03b9", 436, 300),
             at_right("2.217,93", 400, 335)}),
       {"2.554,20", "1.834,02", "2.217,93"}},
      {"the cell's rule read as a quote mark after the cents, a bar after it",
       page({heading, rows[0], at_right("1.153,09'", 412, 195), rows[2],
             at_right("1.670,03\u2019|", 424, 265)}),
       {"2.554,20", "1.153,09", "1.834,02", "1.670,03"}},
      {"amounts each read with a quote mark after them make a column, a sign before one",
       page({heading, at_right("1.300,25'", 412, 160), at_right("-956,55`", 412, 195),
             at_right("1.834,02'", 412, 230)}),
       {"1.300,25", "956,55", "1.834,02"}},
      {"the cell's rule read as a comma after the cents, a sign before the figures",
       page({heading, rows[0], at_right("+183,10,", 412, 195), rows[2],
             at_right("-137,07,", 412, 265)}),
       {"2.554,20", "183,10", "1.834,02", "137,07"}},
      {"amounts each read with a comma after them make a column",
       page({heading, at_right("1.300,25,", 412, 160), at_right("-956,55,", 412, 195),
             at_right("1.834,02,", 412, 230)}),
       {"1.300,25", "956,55", "1.834,02"}},
      {"two commas after the cents are no amount",
       page({heading, rows[0], at_right("956,55,,", 424, 195), rows[2], rows[3]}),
       {"2.554,20", "1.834,02", "2.217,93"}},
      {"a heading over the cell's middle read short of its right-aligned figures, its last "
       "word read as a mark",
       page({line("Καθαρή 6:", 200, 122, 1), rows[0], rows[1], rows[2]}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a word further left than the widest amount is wide is no heading of the figures",
       page({line("Καθαρή", 100, 122, 1), rows[0], rows[1], rows[2]}), {}},
      {"a quantities heading left of the figures, none over them",
       page({line("Ποσότητα", 200, 122, 1), rows[0], rows[1], rows[2]}), {}},
      {"a heading over the figures is theirs, a quantities heading left of them aside",
       page({line("Ποσότητα", 200, 122, 1), line("Ποσό", 330, 122, 1), rows[0], rows[1], rows[2]}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"no heading over the figures", page({rows[0], rows[1], rows[2], rows[3]}), {}},
      {"a heading beside the column, not over it",
       page({line("Μικτές", 600, 100, 1), rows[0], rows[1], rows[2], rows[3]}),
       {}},
      {"two rows are no column", page({heading, rows[0], rows[1]}), {}},
      {"a column of quantities", page({line("Ποσότητα", 300, 122, 1), rows[0], rows[1], rows[2]}),
       {}},
      {"a column of shares", page({line("ΦΠΑ", 300, 122, 1), line("%", 360, 122, 1), rows[0],
                                   rows[1], rows[2]}),
       {}},
      {"figures set at the left, not lined up on the right",
       page({heading, line("2.554,20", 300, 160, 1), line("956,55", 300, 195, 1),
             line("12,30", 300, 230, 1)}),
       {}},
      {"whole numbers and one decimal are no amounts",
       page({heading, at_right("22", 400, 160), at_right("20", 400, 195),
             at_right("25", 400, 230), at_right("1,5", 400, 265)}),
       {}},
      {"a total's amount boxed off the column's edge, under a total label read in look-alikes",
       page({heading, rows[0], rows[1], rows[2], line("ZYNOAO", 100, 270, 1),
             at_right("16.618,48-", 396, 272)}),
       {"2.554,20", "956,55", "1.834,02", "16.618,48"}},
      {"... the label printed, a colon after it",
       page({heading, rows[0], rows[1], rows[2], line("ΣΥΝΟΛΟ:", 100, 270, 1),
             at_right("16.618,48", 386, 272)}),
       {"2.554,20", "956,55", "1.834,02", "16.618,48"}},
      {"... its Σ read as an E",
       page({heading, rows[0], rows[1], rows[2], line("EYNOAO", 100, 270, 1),
             at_right("16.618,48", 386, 272)}),
       {"2.554,20", "956,55", "1.834,02", "16.618,48"}},
      {"a total under a total, and an amount under them on a row of no total",
       page({heading, rows[0], rows[1], rows[2], line("ZYNOAO", 100, 270, 1),
             at_right("16.618,48", 386, 272), line("YNOAOINO", 100, 305, 1),
             at_right("3.110,36", 386, 307), line("Πληρωμή", 100, 340, 1),
             at_right("1.000,00", 386, 342)}),
       {"2.554,20", "956,55", "1.834,02", "16.618,48", "3.110,36"}},
      {"... a balance's label in look-alikes, a capital N for its Π",
       page({heading, rows[0], rows[1], rows[2], line("YNOAOINO", 100, 270, 1),
             at_right("3.110,36", 386, 272)}),
       {"2.554,20", "956,55", "1.834,02", "3.110,36"}},
      {"... mixed Greek and Latin capitals",
       page({heading, rows[0], rows[1], rows[2], line("ΣYNOΛO", 100, 270, 1),
             at_right("3.110,36", 386, 272)}),
       {"2.554,20", "956,55", "1.834,02", "3.110,36"}},
      {"the same amount after a word that names no total is none",
       page({heading, rows[0], rows[1], rows[2], line("ZAPPH", 100, 270, 1),
             at_right("16.618,48-", 396, 272)}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a total label right of the amount is none of its",
       page({heading, rows[0], rows[1], rows[2], at_right("16.618,48-", 396, 272),
             line("ZYNOAO", 450, 270, 1)}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a total's amount beside the column, not under it",
       page({heading, rows[0], rows[1], rows[2], line("ZYNOAO", 100, 270, 1),
             at_right("16.618,48", 560, 272)}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a total's amount far under the column",
       page({heading, rows[0], rows[1], rows[2], line("ZYNOAO", 100, 420, 1),
             at_right("16.618,48", 386, 422)}),
       {"2.554,20", "956,55", "1.834,02"}},
      {"a total label under figures that make no column",
       page({heading, rows[0], rows[1], line("ZYNOAO", 100, 235, 1), at_right("3.110,36", 386, 237)}),
       {}},
      {"figures far down the page apart",
       page({heading, at_right("2.554,20", 400, 160), at_right("956,55", 400, 400),
             at_right("12,30", 400, 700)}),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts;
    for (const OcrFinding& f : table_fields::ocr_findings(c.words, o)) {
      EXPECT_EQ(f.finding.type, FindingType::MONEY_AMOUNT);
      EXPECT_EQ(f.finding.association_context, "table_column:MONEY_AMOUNT");
      texts.push_back(f.finding.text);
    }
    std::vector<std::string> want = c.found;
    std::sort(texts.begin(), texts.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(texts, want);
  }
  // Each amount is boxed by its word, sign and rule included, widened by the
  // cell padding.
  const std::vector<OcrFinding> found =
      table_fields::ocr_findings(page({heading, rows[0], rows[1], rows[2]}), o);
  const auto deduction = std::find_if(found.begin(), found.end(), [](const OcrFinding& f) {
    return f.finding.text == "1.834,02";
  });
  ASSERT_NE(deduction, found.end());
  EXPECT_EQ(deduction->content_box_parts, (std::vector<Box>{{304, 230, 412, 250}}));
  EXPECT_EQ(deduction->box, (Box{299, 225, 417, 255}));
  // Switched off, no amount is read.
  o.money_amount = false;
  EXPECT_TRUE(table_fields::ocr_findings(page({heading, rows[0], rows[1], rows[2]}), o).empty());
}

// A date of a column of dates that OCR read with letters for figures, or
// without its slashes, is the date it reads; a cell read damaged past
// reading stands in the column but lists nothing.
TEST(TableOcrFindings, MisreadDatesOfADateColumnAreRead) {
  DetectionOptions o;
  o.dates = true;
  // One row: a name at x 100, the date at x 300, rows 24 px apart.
  const auto row = [](const char* date, int r) {
    return page({line("ΠΑΠΑΔΑΚΗΣ", 100, 130 + 24 * r, 1), line(date, 300, 130 + 24 * r, 1)});
  };
  struct Case {
    const char* name;
    std::vector<std::vector<OcrWord>> rows;
    std::vector<std::string> found;
  } cases[] = {
      {"letters for figures and lost slashes among dates as printed",
       {row("17/05/2018", 0), row("TaO22018", 1), row("03/01/2018", 2), row("|02/08/2018", 3),
        row("27062018", 4)},
       {"14/02/2018", "27/06/2018"}},
      {"slashes read as sevens, past three damaged cells",
       {row("17/05/2018", 0), row("03/01/2018", 1), row("02/08/2018", 2), row("14/0/2018", 3),
        row("T732018", 4), row("Τ4/Π2ΡΟΙ8", 5), row("1170672018", 6)},
       {"11/06/2018"}},
      {"two dates as printed are no column",
       {row("17/05/2018", 0), row("TaO22018", 1), row("03/01/2018", 2)},
       {}},
      {"a word that reads two days",
       {row("17/05/2018", 0), row("03/01/2018", 1), row("02/08/2018", 2), row("0T062018", 3)},
       {}},
      {"a misread date far under the column",
       {row("17/05/2018", 0), row("03/01/2018", 1), row("02/08/2018", 2), row("TaO22018", 9)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> texts;
    for (const OcrFinding& f : table_fields::ocr_findings(page(c.rows), o)) {
      EXPECT_EQ(f.finding.type, FindingType::DATE);
      EXPECT_EQ(f.finding.association_context, "table_column:DATE");
      texts.push_back(f.finding.text);
    }
    EXPECT_EQ(texts, c.found);
  }
  // Boxed by its word, widened by the cell padding; not read with dates
  // switched off.
  const std::vector<OcrWord> words =
      page({row("17/05/2018", 0), row("TaO22018", 1), row("03/01/2018", 2), row("02/08/2018", 3)});
  const std::vector<OcrFinding> found = table_fields::ocr_findings(words, o);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].box, (Box{295, 149, 401, 179}));
  o.dates = false;
  EXPECT_TRUE(table_fields::ocr_findings(words, o).empty());
}

// A scan's list of properties whose headings OCR read garbled: the
// postcodes of three and two figures stacked in their column prove the
// rows, and the cells of street and house number left of them, under one
// another, are the street column, a row of the column's without a number
// with them; the rows of a group's subtotal and the next group's title
// between them end neither column.
TEST(TableOcrFindings, PostcodeAndStreetColumnsWithoutAHeaderAreRead) {
  DetectionOptions o;
  o.address = true;
  o.postal_code = true;
  // One row: the kind at x 100, the street at 250, the postcode at 500, the
  // town at 620, a figure at 800.
  const auto row = [](const char* street, const char* postcode, int top) {
    return page({line("Διαμέρισμα", 100, top, 1), line(street, 250, top, 1),
                 line(postcode, 500, top, 1), line("Πατρέων", 620, top, 1),
                 line("100", 800, top, 1)});
  };
  // The same with a tax number at x 900.
  const auto identified = [&](const char* street, const char* postcode, const char* afm, int top) {
    return page({row(street, postcode, top), line(afm, 900, top, 1)});
  };
  const std::vector<OcrWord> header = line("Είδος Διύθυνσηακιήτυ TK. Atmos", 100, 100, 1);
  const std::vector<OcrWord> subtotal = line("Σύνολο 468,84", 700, 250, 1);
  const std::vector<OcrWord> title = line("ΛΟΥΚΟΠΟΥΛΟΥ ΠΗΝΕΛΟΠΗ ΑΦΜ 432565589", 100, 275, 1);
  struct Case {
    const char* name;
    std::vector<OcrWord> words;
    std::vector<std::string> postcodes;
    std::vector<std::string> streets;
  } cases[] = {
      {"four rows under a garbled header",
       page({header, row("Κορίνθου 212", "262 23", 130), row("|Μαιζώνος 61", "262 21", 154),
             row("Θέση Μπάλα, Σαραβάλι", "265 00", 178), row("Ερμού 38", "105 63", 202)}),
       {"262 23", "262 21", "265 00", "105 63"},
       {"Κορίνθου 212", "Μαιζώνος 61", "Θέση Μπάλα, Σαραβάλι", "Ερμού 38"}},
      {"a subtotal and a group's title between rows, a postcode read as one word",
       page({row("Κορίνθου 212", "262 23", 130), row("Μαιζώνος 61", "262 21", 154),
             row("Ερμού 38", "105 63", 178), subtotal, title, row("Ανδρέα Λόντου 9", "25100", 300)}),
       {"262 23", "262 21", "105 63", "25100"},
       {"Κορίνθου 212", "Μαιζώνος 61", "Ερμού 38", "Ανδρέα Λόντου 9"}},
      {"two rows are no column",
       page({header, row("Κορίνθου 212", "262 23", 130), row("Μαιζώνος 61", "262 21", 154)}),
       {},
       {}},
      {"postcodes read as one word alone prove nothing",
       page({row("Κορίνθου 212", "26223", 130), row("Μαιζώνος 61", "26221", 154),
             row("Ερμού 38", "10563", 178)}),
       {},
       {}},
      {"figures that open with a nought or run on are no postcodes",
       page({row("Κορίνθου 212", "062 23", 130), row("Μαιζώνος 61", "062 21", 154),
             row("Ερμού 38", "262 21 5", 178), row("Ερμού 40", "262 21", 202)}),
       {},
       {}},
      {"postcodes apart, not under one another",
       page({line("262 23", 100, 130, 1), line("262 21", 400, 154, 1), line("105 63", 700, 178, 1)}),
       {},
       {}},
      {"two rows that their tax numbers prove, the postcode of a third read with its rule",
       page({identified("|Eppov 41, 2ος ορ.", "326221", "617198095", 130),
             identified("Ι]Μαιζώνος 118", "262 22", "130996532", 154),
             identified("Ακρωτηρίου 9, ισόγειο", "264 42", "414329339", 178)}),
       {"326221", "262 22", "264 42"},
       {"Eppov 41, 2ος ορ.", "Μαιζώνος 118", "Ακρωτηρίου 9, ισόγειο"}},
      {"a postcode read with a full stop for its blank among three",
       page({row("Κορίνθου 212", "262 23", 130), row("Μαιζώνος 61", "172.21", 154),
             row("Ερμού 38", "105 63", 178), row("Ερμού 40", "262 21", 202)}),
       {"262 23", "172.21", "105 63", "262 21"},
       {"Κορίνθου 212", "Μαιζώνος 61", "Ερμού 38", "Ερμού 40"}},
      {"damaged postcodes with one read whole prove nothing",
       page({row("Κορίνθου 212", "326223", 130), row("Μαιζώνος 61", "172.21", 154),
             row("Ερμού 38", "105 63", 178)}),
       {},
       {}},
      {"six figures that open with a nought or a full stop elsewhere are no postcodes",
       page({row("Κορίνθου 212", "262 23", 130), row("Μαιζώνος 61", "306221", 154),
             row("Ερμού 38", "1722.1", 178), row("Ερμού 40", "262 21", 202),
             row("Ερμού 42", "105 63", 226)}),
       {"262 23", "262 21", "105 63"},
       {"Κορίνθου 212", "Ερμού 40", "Ερμού 42"}},
      {"two rows whose tax numbers a check digit misread leaves no column",
       page({identified("Ερμού 41", "326221", "617198095", 130),
             identified("Μαιζώνος 118", "262 22", "130996533", 154),
             identified("Ακρωτηρίου 9, ισόγειο", "264 42", "414329339", 178)}),
       {},
       {}},
      {"postcodes beside cells of no street",
       page({row("Κορίνθου", "262 23", 130), row("Μαιζώνος", "262 21", 154),
             row("Ερμού 38", "105 63", 178)}),
       {"262 23", "262 21", "105 63"},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> postcodes;
    std::vector<std::string> streets;
    for (const OcrFinding& f : table_fields::ocr_findings(c.words, o)) {
      if (f.finding.type == FindingType::POSTAL_CODE) {
        EXPECT_EQ(f.finding.association_context, "table_column:POSTAL_CODE");
        postcodes.push_back(f.finding.text);
      } else if (f.finding.type == FindingType::ADDRESS) {
        EXPECT_EQ(f.finding.association_context, "table_column:ADDRESS");
        streets.push_back(f.finding.text);
      } else if (f.finding.type != FindingType::AFM) {
        ADD_FAILURE() << f.finding.text;
      }
    }
    EXPECT_EQ(postcodes, c.postcodes);
    EXPECT_EQ(streets, c.streets);
  }
  const std::vector<OcrWord> three = page({row("Κορίνθου 212", "262 23", 130),
                                           row("Μαιζώνος 61", "262 21", 154),
                                           row("Ερμού 38", "105 63", 178)});
  // A postcode is boxed by both its groups, a street by its cell's words,
  // each widened by the cell padding.
  const std::vector<OcrFinding> found = table_fields::ocr_findings(three, o);
  const auto first = std::find_if(found.begin(), found.end(),
                                  [](const OcrFinding& f) { return f.finding.text == "262 23"; });
  ASSERT_NE(first, found.end());
  EXPECT_EQ(first->content_box_parts, (std::vector<Box>{{500, 130, 568, 150}}));
  EXPECT_EQ(first->box, (Box{495, 125, 573, 155}));
  const auto street = std::find_if(found.begin(), found.end(), [](const OcrFinding& f) {
    return f.finding.text == "Κορίνθου 212";
  });
  ASSERT_NE(street, found.end());
  EXPECT_EQ(street->content_box_parts, (std::vector<Box>{{250, 130, 390, 150}}));
  // Switched off, a kind is not read.
  o.address = false;
  for (const OcrFinding& f : table_fields::ocr_findings(three, o)) {
    EXPECT_EQ(f.finding.type, FindingType::POSTAL_CODE) << f.finding.text;
  }
  o.address = true;
  o.postal_code = false;
  for (const OcrFinding& f : table_fields::ocr_findings(three, o)) {
    EXPECT_EQ(f.finding.type, FindingType::ADDRESS) << f.finding.text;
  }
}

// A spreadsheet's statement of leases, scanned: the property's street and
// town at x 100, the lessee surname first at 412, the lessee's ΑΦΜ at 700,
// under headings centred over their cells.
// One town ran over its cell's edge into the surname beside it, and the
// engine read the two as one word in Latin look-alikes ("Mnatavoq" for
// "Πλάτανος", "MOYTAKH" for "ΜΟΥΤΑΚΗ"), each character boxed 12 px wide.
TEST(TableOcrFindings, AWordGluedAcrossAColumnsEdgeIsCutThere) {
  DetectionOptions o = names_and_addresses();
  o.afm = true;
  const auto row = [](const char* property, std::vector<OcrWord> lessee, const char* afm, int top) {
    return page({line(property, 100, top, 1), std::move(lessee), line(afm, 700, top, 1)});
  };
  // The glued row: the street, then the town and surname as one word from
  // x 316, the town's 8 characters up to the column's edge at 412.
  const auto glued = [&](int top, bool boxed, int edge_rows) {
    std::vector<OcrWord> words = line("Αγίου Νικολάου 12, MnatavoqMOYTAKH ΕΡΑΣΜΙΑ", 100, top, 1);
    OcrWord& w = words[3];
    if (boxed) {
      for (int k = 0; k < 15; ++k)
        w.glyphs.push_back(Box{w.left + 12 * k, w.top, w.left + 12 * k + 12, w.top + 20});
    }
    std::vector<std::vector<OcrWord>> lines = {
        line("Ακίνητο", 250, 100, 1), line("Μισθωτής", 440, 100, 1), line("ΑΦΜ", 710, 100, 1)};
    const char* properties[] = {"Ερμού 5, Πάτρα", "Σάμου 3, Ξηρόκαμπος", "Κορίνθου 21, Λάρισα"};
    const char* lessees[] = {"ΠΑΠΑΔΑΚΗ ΕΥΤΕΡΠΗ", "ΛΙΑΚΟΥ ΧΡΥΣΑΝΘΗ", "ΣΠΑΝΟΥ ΔΑΝΑΗ"};
    const char* afms[] = {"617198095", "414329339", "130996532"};
    int t = 130;
    for (int k = 0; k < 3; ++k, t += 30) {
      if (t == top) t += 30;
      // A lessee cell at the column's edge, or one off it, between two of the
      // glued word's characters.
      const int at = k < edge_rows ? 412 : 466;
      lines.push_back(row(properties[k], line(lessees[k], at, t, 1), afms[k], t));
    }
    words.push_back(line("419007481", 700, top, 1).front());
    lines.push_back(words);
    return page(lines);
  };
  const auto texts = [](const std::vector<OcrFinding>& found, FindingType type) {
    std::vector<std::string> out;
    for (const OcrFinding& f : found) {
      if (f.finding.type == type) out.push_back(f.finding.text);
    }
    std::sort(out.begin(), out.end());
    return out;
  };
  using Strings = std::vector<std::string>;
  struct Case {
    const char* what;
    bool boxed;
    int edge_rows;
    Strings names;
    Strings streets;
  } cases[] = {
      // The word is cut where the column's cells open: the surname read as
      // Greek and the given name are a name, the town read as Greek ends a
      // street in the column of streets before their towns.
      {"cut at the edge",
       true,
       3,
       {"ΛΙΑΚΟΥ ΧΡΥΣΑΝΘΗ", "ΜΟΥΤΑΚΗ ΕΡΑΣΜΙΑ", "ΠΑΠΑΔΑΚΗ ΕΥΤΕΡΠΗ", "ΣΠΑΝΟΥ ΔΑΝΑΗ"},
       {"Αγίου Νικολάου 12", "Σάμου 3"}},
      // Without the engine's box of each character the word stays whole:
      // its row has neither a name nor a street.
      {"no character boxes",
       false,
       3,
       {"ΛΙΑΚΟΥ ΧΡΥΣΑΝΘΗ", "ΠΑΠΑΔΑΚΗ ΕΥΤΕΡΠΗ", "ΣΠΑΝΟΥ ΔΑΝΑΗ"},
       {"Σάμου 3"}},
      // One other cell opening at the edge is no column's edge.
      {"one cell at the edge",
       true,
       1,
       {"ΛΙΑΚΟΥ ΧΡΥΣΑΝΘΗ", "ΠΑΠΑΔΑΚΗ ΕΥΤΕΡΠΗ", "ΣΠΑΝΟΥ ΔΑΝΑΗ"},
       {"Σάμου 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<OcrFinding> found =
        table_fields::ocr_findings(glued(190, c.boxed, c.edge_rows), o);
    EXPECT_EQ(texts(found, FindingType::NAME), c.names);
    EXPECT_EQ(texts(found, FindingType::ADDRESS), c.streets);
    for (const OcrFinding& f : found) {
      if (f.finding.text == "ΜΟΥΤΑΚΗ ΕΡΑΣΜΙΑ") {
        // The name's content is boxed from the cut; its paint takes in the
        // town printed glued to it.
        EXPECT_EQ(f.content_box_parts.front().x0, 412);
        EXPECT_EQ(f.box.x0, 316 - 5);
      }
      if (f.finding.text == "Αγίου Νικολάου 12") {
        EXPECT_EQ(f.content_box_parts, (std::vector<Box>{{100, 190, 308, 210}}));
        EXPECT_EQ(f.finding.association_context, "table_column:ADDRESS");
      }
    }
  }
}

TEST(TableOcrFindings, NoWordsNoTable) {
  EXPECT_TRUE(table_fields::ocr_findings({}, names_and_addresses()).empty());
  EXPECT_TRUE(table_fields::ocr_findings(line("Γιώργος Παπαδάκης", 3, 30, 1), names_and_addresses())
                  .empty());
}

}  // namespace
}  // namespace quorvel
