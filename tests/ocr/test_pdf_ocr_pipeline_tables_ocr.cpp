// The page read of ruled tables with the real engine: a page without rules
// reads as the block read does, and a scanned ruled table comes back as one
// block whose lines are its rows, heading row first, each cell's words in
// its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ocr/page_skew.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "ocr/turned_page.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_files.h"
#include "support/corpus_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

using fixtures::CorpusKind;
using fixtures::CorpusVariant;

Image first_page(CorpusKind kind, CorpusVariant variant) {
  fixtures::TempDir dir;
  fixtures::write_file(dir / "page.pdf",
                       fixtures::corpus_pdf(fixtures::corpus_document(kind), variant));
  return render_page_to_image(pdf::Document::open(dir / "page.pdf").load_page(0));
}

TEST(ReadPageRows, APageWithoutRulesReadsAsTheBlockRead) {
  const Image page = first_page(CorpusKind::bank_statement, CorpusVariant::scanned);
  ASSERT_TRUE(find_ruled_tables(page).empty());
  EXPECT_EQ(read_page_rows(page, DEFAULT_OCR_LANG),
            ocr_table(page, DEFAULT_OCR_LANG, PageSegMode::SingleBlock));
}

TEST(ReadPageRows, AScannedRuledTableReadsRowByRowInABlockOfItsOwn) {
  const Image page = first_page(CorpusKind::ruled_table, CorpusVariant::scanned);
  const std::vector<Box> tables = find_ruled_tables(page);
  ASSERT_EQ(tables.size(), 1u);
  const std::vector<OcrWord> words = words_from_table(read_page_rows(page, DEFAULT_OCR_LANG));
  // The lines of the read, each as its words' texts, by line key.
  std::map<LineKey, std::vector<std::string>> lines;
  std::vector<LineKey> order;
  for (const OcrWord& w : words) {
    if (!lines.count(w.line_key)) order.push_back(w.line_key);
    lines[w.line_key].push_back(w.text);
  }
  const auto line_of = [&](const std::string& text) -> const LineKey* {
    for (const LineKey& key : order) {
      for (const std::string& t : lines[key]) {
        if (t == text) return &key;
      }
    }
    return nullptr;
  };
  const LineKey* heading = line_of("ΚΑΤΑΣΤΑΣΗ");
  const LineKey* header = line_of("Ημερομηνία");
  ASSERT_TRUE(heading && header);
  EXPECT_NE(std::get<0>(*heading), std::get<0>(*header)) << "the table is a block of its own";
  EXPECT_EQ(line_of("Ποσό"), header);
  // Body rows: the date, the name and the amount of each on one line of the
  // table's block, below the header.
  const std::vector<std::vector<std::string>> rows = {
      {"01/03/2024", "Γεώργιος", "Παπαδόπουλος", "1.250,00"},
      {"05/03/2024", "Μαρία", "Κωνσταντίνου", "480,50"},
      {"11/03/2024", "Νικόλαος", "Αθανασίου", "2.310,75"},
      {"18/03/2024", "Ελένη", "Δημητρίου", "95,20"},
      {"22/03/2024", "Ιωάννης", "Γεωργίου", "730,00"},
  };
  int previous = std::get<2>(*header);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.front());
    const LineKey* key = line_of(row.front());
    ASSERT_TRUE(key);
    EXPECT_EQ(std::get<0>(*key), std::get<0>(*header));
    EXPECT_GT(std::get<2>(*key), previous);
    previous = std::get<2>(*key);
    EXPECT_EQ(lines[*key], row);
  }
}

// Certificates printed with their holder's table ruled in grey (0.75 pt
// borders of 50% grey) and scanned at 200 DPI, turned 0.4 degree: the table
// is found by the page's own dark level and read row by row in a block of
// its own, each row's values on one line, no rule read as a word of it.
TEST(ReadPageRows, AGreyRuledTableOfAScanReadsRowByRow) {
  struct Case {
    std::string file;  // "data:NAME" for this repository's own scans
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"printed/earnings_certificate_scanned.pdf",
       {{"ΓΕΩΡΓΙΟΥ", "ΣΟΦΙΑ"}, {"ΚΩΝΣΤΑΝΤΙΝΟΣ", "763537536"}, {"03115894309", "03/11/1958"}}},
      {"printed/earnings_certificate_2_scanned.pdf",
       {{"ΚΩΝΣΤΑΝΤΙΝΙΔΗΣ", "ΚΩΝΣΤΑΝΤΙΝΟΣ"}, {"ΜΙΧΑΗΛ", "892825225"}, {"01086088752", "01/08/1960"}}},
      {"data:grey_certificate_scanned.pdf",
       {{"ΠΑΠΑΔΟΠΟΥΛΟΥ", "ΕΛΕΝΗ"}, {"ΔΗΜΗΤΡΙΟΣ", "147953284"}, {"27087912344", "27/08/1979"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::optional<std::filesystem::path> pdf;
    if (c.file.starts_with("data:")) {
      pdf = std::filesystem::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "scans" / c.file.substr(5);
    } else {
      pdf = fixtures::corpus_file(c.file);
      if (!pdf) continue;
    }
    const Image page = render_page_to_image(pdf::Document::open(*pdf).load_page(0));
    ASSERT_FALSE(find_ruled_tables(page).empty());
    std::map<LineKey, std::vector<std::string>> lines;
    std::optional<LineKey> heading;
    for (const OcrWord& w : words_from_table(read_page_rows(page, DEFAULT_OCR_LANG))) {
      lines[w.line_key].push_back(w.text);
      if (w.text == "ΣΤΟΙΧΕΙΑ") heading = w.line_key;
      EXPECT_NE(w.text, "|") << "a rule read as a word";
    }
    ASSERT_TRUE(heading);
    std::optional<int> previous;
    for (const std::vector<std::string>& row : c.rows) {
      SCOPED_TRACE(row.front());
      std::optional<LineKey> key;
      for (const auto& [k, texts] : lines) {
        if (std::find(texts.begin(), texts.end(), row.front()) != texts.end()) key = k;
      }
      ASSERT_TRUE(key) << "not read";
      EXPECT_NE(std::get<0>(*key), std::get<0>(*heading)) << "the table is a block of its own";
      for (const std::string& value : row) {
        EXPECT_NE(std::find(lines[*key].begin(), lines[*key].end(), value), lines[*key].end())
            << value << " not on its row: " << testing::PrintToString(lines[*key]);
      }
      if (previous) EXPECT_GT(std::get<2>(*key), *previous);
      previous = std::get<2>(*key);
    }
  }
}

// The same certificate scanned 2.5 degrees askew: read straightened, its
// holder's table still reads row by row, and every box lies on the page as
// it was scanned (the tax number's box holds its figures' ink there).
TEST(ReadPageRows, APageScannedAskewIsReadStraightened) {
  const fs::path pdf =
      fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "scans" / "grey_certificate_scanned.pdf";
  const Image askew =
      turned_page(render_page_to_image(pdf::Document::open(pdf).load_page(0)), 2.5);
  ASSERT_TRUE(page_skew(askew).has_value());
  std::map<LineKey, std::vector<std::string>> lines;
  std::optional<OcrWord> afm;
  for (const OcrWord& w : words_from_table(read_page_rows(askew, DEFAULT_OCR_LANG))) {
    lines[w.line_key].push_back(w.text);
    if (w.text == "147953284") afm = w;
  }
  ASSERT_TRUE(afm) << "the holder's tax number is not read";
  const std::vector<std::string>& row = lines[afm->line_key];
  EXPECT_NE(std::find(row.begin(), row.end(), "ΔΗΜΗΤΡΙΟΣ"), row.end())
      << testing::PrintToString(row);
  // The figures' ink lies in the box on the askew page: its middle row
  // crosses the strokes of the nine figures.
  const int left = static_cast<int>(afm->left);
  const int right = static_cast<int>(afm->left + afm->width);
  const int middle = static_cast<int>(afm->top + afm->height / 2);
  int strokes = 0;
  for (int x = left; x < right; ++x) {
    strokes += askew.at(x, middle) < 128 && (x == left || askew.at(x - 1, middle) >= 128);
  }
  EXPECT_GE(strokes, 9);
}

// The lines of a page of one of this repository's scanned spreadsheets, each
// as its words' texts, by line key.
std::map<LineKey, std::vector<std::string>> read_lines(const std::string& file, int page) {
  const fs::path pdf = fs::path(QUORVEL_SOURCE_DIR) / "tests" / "data" / "producers" / file;
  const Image image = render_page_to_image(pdf::Document::open(pdf).load_page(page));
  std::map<LineKey, std::vector<std::string>> lines;
  for (const OcrWord& w : words_from_table(read_page_rows(image, DEFAULT_OCR_LANG)))
    lines[w.line_key].push_back(w.text);
  return lines;
}

// The key of the line that holds every one of `words`, if one does.
std::optional<LineKey> line_holding(const std::map<LineKey, std::vector<std::string>>& lines,
                                    const std::vector<std::string>& words) {
  for (const auto& [key, texts] : lines) {
    if (std::all_of(words.begin(), words.end(), [&](const std::string& w) {
          return std::find(texts.begin(), texts.end(), w) != texts.end();
        })) {
      return key;
    }
  }
  return std::nullopt;
}

// Spreadsheets exported by a spreadsheet program and scanned, with three
// label and value cells ruled over a ruled table: the block is too short for
// a table's rules, and is read with the page; its rules are not read into the
// values (a rule before a value read as "1" or "᾿Τ" made "1923495088" of a
// tax number), each value whole on its label's line. The bank statement's
// holder block, bold labels on grey cells, is about four and a half bands
// high: its left rule spans three bands, the rule between labels and values
// and the right rule four, as many as a table's; the three run side by side
// at one length and are all its sides (read as letters, they ran the rows of
// the tax number and of the address into a few marks).
TEST(ReadPageRows, TheRuledLabelCellsOverATableReadWithoutTheirRules) {
  struct Case {
    const char* file;
    std::vector<std::vector<std::string>> rows;
  } cases[] = {
      {"calc_transfers_scanned.pdf",
       {{"Πελάτης", "ΕΙΡΗΝΗ", "ΜΑΝΩΛΑΚΗ"}, {"823495088"}, {"GR95", "0140", "4243", "474"}}},
      {"calc_rent_ledger_scanned.pdf",
       {{"Μισθωτής", "ΔΗΜΗΤΡΑ", "ΚΟΝΤΟΓΙΑΝΝΗ"}, {"Α.Μ.Κ.Α.", "13039850634"}, {"GR40", "0143"}}},
      {"c6_calc_bank_statement_scanned.pdf",
       {{"Α.Φ.Μ.", "436060610"}, {"Διεύθυνση", "Αρεθούσης", "52,", "341", "31", "Χαλκίδα"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto lines = read_lines(c.file, 0);
    for (const std::vector<std::string>& row : c.rows) {
      EXPECT_TRUE(line_holding(lines, row)) << testing::PrintToString(row) << " not on one line";
    }
  }
}

// A scanned form of ruled boxes, each a small caption over its value, in a
// frame per section: the frame's sides are as long as a table's rules and
// run beside each other, but the boxes' own rules are a row high. The frame
// keeps its sides in the read; taken out, the captions beside them read as
// marks ("ROM" for the holder's "ΑΦΜ") while the values stay on their rows.
TEST(ReadPageRows, AFrameRoundRowsOfBoxesKeepsItsSides) {
  const auto lines = read_lines("c9_rl_earnings_statement_scanned.pdf", 0);
  const std::vector<std::vector<std::string>> rows = {
      {"ΤΕΧΝΙΚΗ", "451644224"}, {"ΑΦΜ", "ΔΟΥ."}, {"376798238", "11019874152"}};
  for (const std::vector<std::string>& row : rows) {
    EXPECT_TRUE(line_holding(lines, row)) << testing::PrintToString(row) << " not on one line";
  }
}

// A scanned roster, a little askew, whose table's box leaves out the columns
// at its sides: the rules bounding them run as long as the table beside its
// rows and stay in the read as the table's own, not as a block's sides (taken
// out, the row numbers beside them read as marks, "a" for "1", "5]" for "3").
TEST(ReadPageRows, TheRulesOfATablesColumnsLeftOutOfItsBoxStayInTheRead) {
  const auto lines = read_lines("p_c_roster_scanned.pdf", 0);
  const std::vector<std::vector<std::string>> rows = {{"1", "ΓΕΩΡΓΙΑΔΟΥ", "542678270"},
                                                      {"3", "ΠΑΠΑ", "287273817"}};
  for (const std::vector<std::string>& row : rows) {
    EXPECT_TRUE(line_holding(lines, row)) << testing::PrintToString(row) << " not on one line";
  }
}

// Scanned spreadsheets whose header row, on a grey fill, holds headings of
// two lines in their cells beside headings of one line: read with the
// table, the two lines of a heading read as one tall word ("λα" for
// "Επώνυμο και όνομα" over "ωφελούμενου") and a short heading as Latin
// letters; read cell by cell, every heading reads as printed. A header that
// the table's read already reads well (the beneficiary list's) keeps it.
TEST(ReadPageRows, AHeaderRowOfAScannedSheetReadsCellByCell) {
  struct Case {
    const char* file;
    std::vector<std::string> headings;
  } cases[] = {
      {"p_e_grants_scanned.pdf",
       {"Επώνυμο", "ωφελούμενου", "Α.Φ.Μ.", "Α.Μ.Κ.Α.", "Λογαριασμός", "IBAN", "Ποσό", "πληρωμής"}},
      {"calc_beneficiaries_scanned.pdf",
       {"Ονοματεπώνυμο", "δικαιούχου", "Α.Φ.Μ.", "IBAN", "Ημ/νία", "έγκρισης", "Ποσό"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto lines = read_lines(c.file, 0);
    std::vector<std::string> read;
    for (const auto& [key, texts] : lines) read.insert(read.end(), texts.begin(), texts.end());
    for (const std::string& heading : c.headings) {
      EXPECT_NE(std::find(read.begin(), read.end(), heading), read.end()) << heading;
    }
  }
}

// The second page of the scanned transfer ledger opens without the header
// row, and its hairline rules cross the middle grey only over a few rows: the
// middle grey finds one piece of the table, the page's own dark level the
// whole of it, and every row reads in the table's block, its date, amount
// and balance on one line.
TEST(ReadPageRows, ATablesSinglePieceStandsForTheWholeTable) {
  const auto lines = read_lines("calc_transfers_scanned.pdf", 1);
  const std::vector<std::vector<std::string>> rows = {
      {"11/05/2025", "-354,26", "1.187,90"},
      {"13/05/2025", "-6,33", "786,45"},
      {"16/05/2025", "-60,50", "715,26"},
      {"19/05/2025", "-42,36", "672,90"},
      {"21/05/2025", "-117,29", "552,63"},
  };
  std::optional<LineKey> first;
  for (const std::vector<std::string>& row : rows) {
    SCOPED_TRACE(row.front());
    const std::optional<LineKey> key = line_holding(lines, row);
    ASSERT_TRUE(key) << "not read on one line";
    if (!first) first = key;
    EXPECT_EQ(std::get<0>(*key), std::get<0>(*first)) << "not in the table's block";
  }
}

}  // namespace
}  // namespace quorvel
