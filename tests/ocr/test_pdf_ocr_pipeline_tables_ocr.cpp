// The page read of ruled tables with the real engine: a page without rules
// reads as the block read does, and a scanned ruled table comes back as one
// block whose lines are its rows, heading row first, each cell's words in
// its row.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "support/corpus_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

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

}  // namespace
}  // namespace quorvel
