// The financial-column cell recovery over real OCR: single cells rendered
// from text, and a scanned Greek bank statement whose page OCR misses one
// cell of its money column.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "export/vezizeor.h"
#include "money/money_adapter.h"
#include "money/money_scope.h"
#include "money/structured_ocr_recovery.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/cell_fixtures.h"
#include "support/pdf_fixtures.h"
#include "support/statement_fixtures.h"
#include "support/test_files.h"

namespace quorvel::structured_ocr_recovery {
namespace {

using fixtures::FixtureDoc;
using fixtures::PageSpec;
using fixtures::TempDir;

// The bounds of the pixels darker than `level` (whose brightest component is
// below it), or none.
std::optional<CellBox> dark_bounds(const Image& image, const CellBox& within, int level = 128) {
  std::optional<CellBox> found;
  for (int y = static_cast<int>(within[1]); y < static_cast<int>(within[3]); ++y) {
    for (int x = static_cast<int>(within[0]); x < static_cast<int>(within[2]); ++x) {
      const Rgb p = image.rgb(x, y);
      if (std::max({p.r, p.g, p.b}) >= level) continue;
      const CellBox px{double(x), double(y), double(x + 1), double(y + 1)};
      found = found ? money::envelope({*found, px}) : px;
    }
  }
  return found;
}

// One line of text at 14 pt on a page rendered at 200 DPI; `under` is drawn
// first (a fill behind the text) and `colour` sets the text's grey.
Image rendered_line(const std::string& text, const std::string& under = "",
                    const std::string& colour = "0 g") {
  TempDir dir;
  FixtureDoc doc;
  PageSpec page;
  page.media_box = {0, 0, 300, 100};
  page.content = under + colour + "\n" + doc.text(60, 45, 14, text);
  doc.add_page(page);
  doc.save(dir / "line.pdf");
  return pdf::Document::open(dir / "line.pdf").load_page(0).render(DEFAULT_DPI);
}

// The cell around the text's ink, as the missing-cell search would cut it.
CellBox cell_around(const CellBox& ink) {
  return {ink[0] - 40, ink[1] - 8, ink[2] + 40, ink[3] + 8};
}

std::string joined(const std::vector<CellWordPart>& parts) {
  std::string s;
  for (const CellWordPart& p : parts) s += (s.empty() ? "" : " ") + p.text;
  return s;
}

TEST(CellRecoveryOcr, ARenderedAmountIsReadTwiceAndAccepted) {
  const Image image = rendered_line("1.234,50");
  const auto ink = dark_bounds(image, {0, 0, double(image.width()), double(image.height())});
  ASSERT_TRUE(ink);
  std::vector<CellObservation> observations;
  const CellReadResult result = read_cell(image, cell_around(*ink), {}, &observations);
  EXPECT_EQ(result.status, "recovered");
  EXPECT_EQ(result.attempts, 2);
  ASSERT_TRUE(result.reading);
  EXPECT_EQ(joined(result.reading->parts), "1.234,50");
  EXPECT_EQ(result.reading->methods,
            (std::vector<std::string>{"grayscale_contrast", "channel_contrast"}));
  for (const CellWordPart& p : result.reading->parts) {
    // Whole-number confidences from the engine, boxes on the ink.
    EXPECT_EQ(p.confidence, static_cast<int>(p.confidence));
    EXPECT_TRUE(overlaps(p.box, *ink));
  }
}

TEST(CellRecoveryOcr, ADateIsReadableTextOfAnotherKind) {
  const Image image = rendered_line("12/05/2020");
  const auto ink = dark_bounds(image, {0, 0, double(image.width()), double(image.height())});
  ASSERT_TRUE(ink);
  const CellBox cell = cell_around(*ink);
  std::vector<CellObservation> observations;
  const CellReadResult result = read_cell(image, cell, {}, &observations);
  EXPECT_FALSE(result.reading);
  EXPECT_EQ(result.attempts, 3);
  EXPECT_EQ(reading_class(observations), "C");
  const std::vector<CellBox> boxes = ink_boxes(image, cell, (*ink)[3] - (*ink)[1]);
  EXPECT_FALSE(boxes.empty());
  EXPECT_TRUE(conflicting_reading(observations, boxes));
}

TEST(CellRecoveryOcr, LightDigitsOnADarkFill) {
  const Image image = rendered_line("1.234,50", "0.15 g 40 30 200 40 re f\n", "1 g");
  // The fill spans points 40..240 x 30..70 of the page, pixels 111..667 x
  // 83..194; the cell lies inside it, around the text.
  const CellBox cell{130, 112, 480, 168};
  std::vector<CellObservation> observations;
  const CellReadResult result = read_cell(image, cell, {}, &observations);
  EXPECT_EQ(result.status, "recovered");
  ASSERT_TRUE(result.reading);
  EXPECT_EQ(joined(result.reading->parts), "1.234,50");
}

// ---------------------------------------------------------------- a scanned statement

struct Statement {
  Image image;
  OcrEvidence words;  // the page OCR's own words
};

const Statement& statement() {
  static const Statement s = [] {
    Statement st;
    st.image = fixtures::scanned_statement(fixtures::statement_rows());
    st.words = ocr_words(st.image);
    return st;
  }();
  return s;
}

// The page words without the one that reads `text`.
std::vector<OcrWord> without(const std::vector<OcrWord>& words, const std::string& text) {
  std::vector<OcrWord> kept;
  for (const OcrWord& w : words) {
    if (w.text != text) kept.push_back(w);
  }
  return kept;
}

const OcrWord* find_word(const std::vector<OcrWord>& words, const std::string& text) {
  const auto it =
      std::find_if(words.begin(), words.end(), [&](const OcrWord& w) { return w.text == text; });
  return it == words.end() ? nullptr : &*it;
}

TEST(CellRecoveryOcr, TheStatementColumnIsARegion) {
  const Statement& page = statement();
  for (const fixtures::StatementRow& row : fixtures::statement_rows()) {
    EXPECT_TRUE(find_word(page.words, row.amount)) << row.amount;
  }
  const std::vector<RecoveryRegion> found = regions(page.words);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].centers.size(), 12u);
  // Every amount of the page was read: nothing is missing.
  EXPECT_TRUE(missing_cells(page.image, page.words, found[0]).empty());
}

TEST(CellRecoveryOcr, AMissedAmountIsReadAgainAndBecomesMoney) {
  const Statement& page = statement();
  const OcrWord* original = find_word(page.words, "1.005,10");
  ASSERT_TRUE(original);
  const std::vector<OcrWord> missed = without(page.words, "1.005,10");
  RecoveryStatistics stats;
  RecoverOptions options;
  options.telemetry = &stats;
  const OcrEvidence out = recover_cells(page.image, missed, options);
  EXPECT_EQ(stats.crops, 1);
  EXPECT_EQ(stats.recovered, 1);
  ASSERT_EQ(out.size(), missed.size() + 1);
  const OcrWord& read = out.back();
  EXPECT_EQ(read.text, "1.005,10");
  ASSERT_TRUE(read.recovery);
  EXPECT_TRUE(overlaps(word_box(read), word_box(*original)));

  const std::vector<OcrFinding> money_found = money::ocr_findings(out, 0);
  const auto amount = std::find_if(money_found.begin(), money_found.end(), [](const OcrFinding& f) {
    return f.finding.text == "1.005,10";
  });
  ASSERT_NE(amount, money_found.end());
  EXPECT_EQ(amount->finding.type, FindingType::MONEY_AMOUNT);
  ASSERT_TRUE(amount->finding.money);
  const auto& evidence = amount->finding.money->money_evidence;
  EXPECT_TRUE(std::any_of(evidence.begin(), evidence.end(),
                          [](const MoneyEvidence& e) { return e.kind == "STRUCTURED_CELL_OCR"; }));
  // The amount's box holds every dark pixel of the cell's ink.
  const auto ink = dark_bounds(page.image, read.recovery->cell_box);
  ASSERT_TRUE(ink);
  EXPECT_LE(amount->box.x0, (*ink)[0]);
  EXPECT_LE(amount->box.y0, (*ink)[1]);
  EXPECT_GE(amount->box.x1, (*ink)[2]);
  EXPECT_GE(amount->box.y1, (*ink)[3]);
}

TEST(CellRecoveryOcr, DisagreeingReadingsLeaveReviewInkOverTheGlyphs) {
  const Statement& page = statement();
  // A cell below rows that the page OCR read: the rows above make the column.
  const std::vector<OcrWord> missed = without(page.words, "312,45");
  int calls = 0;
  RecoverOptions options;
  // Two confident readings of different amounts at the middle of the crop.
  options.recognize = [&](const Image& crop) {
    return WordTable{{calls++ == 0 ? "1.234,50" : "1.284,50", crop.width() / 2 - 20,
                      crop.height() / 2 - 10, 40, 20, 92}};
  };
  const OcrEvidence out = recover_cells(page.image, missed, options);
  ASSERT_EQ(out.size(), missed.size());
  ASSERT_EQ(out.visual_cells.size(), 1u);
  const VisualCellEvidence& cell = out.visual_cells[0];
  EXPECT_EQ(cell.reading_class, "D");
  ASSERT_GE(cell.boxes.size(), 2u);
  ASSERT_EQ(out.pending_cells.size(), 1u);
  EXPECT_EQ(out.pending_cells[0].second, "unresolved_cell_evidence");

  const std::vector<OcrFinding> money_found = money::ocr_findings(out, 0);
  const auto review = std::find_if(money_found.begin(), money_found.end(),
                                   [](const OcrFinding& f) { return f.finding.text.empty(); });
  ASSERT_NE(review, money_found.end());
  EXPECT_EQ(review->finding.confidence(), Confidence::REVIEW);
  // Its boxes are the measured glyphs, which hold the cell's dark pixels.
  const auto ink = dark_bounds(page.image, cell.recovery.cell_box);
  ASSERT_TRUE(ink);
  const CellBox glyphs = money::envelope(cell.boxes);
  EXPECT_LE(glyphs[0], (*ink)[0]);
  EXPECT_LE(glyphs[1], (*ink)[1]);
  EXPECT_GE(glyphs[2], (*ink)[2]);
  EXPECT_GE(glyphs[3], (*ink)[3]);
  EXPECT_LE(review->box.x0, glyphs[0]);
  EXPECT_GE(review->box.x1, glyphs[2]);
}

// The money finding of an OCR finding on the 300 DPI statement, in points.
Finding in_points(const OcrFinding& found, const std::string& version) {
  const auto points = [](const BBox& px) {
    const double k = 72.0 / 300;
    return BBox{px.x0 * k, px.y0 * k, px.x1 * k, px.y1 * k};
  };
  Finding f = found.finding;
  f.bbox = points(*f.bbox);
  for (BBox& part : f.bbox_parts) part = points(part);
  f.source_version = version;
  return f;
}

TEST(CellRecoveryOcr, ExportedCellAmountsLeaveNoInkUnpainted) {
  const Statement& page = statement();
  // Two missed amounts: the upper one re-read by the engine, the lower one
  // read as two different amounts, which leaves its ink for review.
  const std::vector<OcrWord> missed = without(without(page.words, "1.005,10"), "312,45");
  int calls = 0;
  RecoverOptions options;
  options.recognize = [&](const Image& crop) {
    const int call = calls++;
    if (call < 2) return read_crop_words(crop);
    return WordTable{{call == 2 ? "1.234,50" : "1.284,50", crop.width() / 2 - 20,
                      crop.height() / 2 - 10, 40, 20, 92}};
  };
  const OcrEvidence out = recover_cells(page.image, missed, options);
  ASSERT_EQ(out.visual_cells.size(), 1u);
  const std::vector<OcrFinding> money_found = money::ocr_findings(out, 0);

  TempDir dir;
  fixtures::scanned_page_pdf(page.image, dir / "statement.pdf");
  const std::string version = document_version(dir / "statement.pdf");
  std::vector<Finding> confirmed;
  std::vector<CellBox> cells;
  for (const OcrFinding& f : money_found) {
    if (f.finding.text == "312,45" || f.finding.text.empty()) {
      confirmed.push_back(in_points(f, version));
    }
  }
  ASSERT_EQ(confirmed.size(), 2u);
  cells.push_back(out.back().recovery->cell_box);
  cells.push_back(out.visual_cells[0].recovery.cell_box);

  const VezizeionSummary summary =
      vezize_confirmed_findings(dir / "statement.pdf", dir / "out.pdf", confirmed);
  for (const PaintOutcome& o : summary.outcomes) EXPECT_EQ(o.status, PaintStatus::painted);
  // The written page at the export's own resolution; each ink pixel of the
  // 300 DPI scan is looked up at its centre.
  const Image written = pdf::Document::open(dir / "out.pdf").load_page(0).render(DEFAULT_DPI);
  const auto at = [](int v) { return static_cast<int>((v + 0.5) * DEFAULT_DPI / 300); };
  for (const CellBox& cell : cells) {
    int ink = 0;
    for (int y = static_cast<int>(cell[1]); y < static_cast<int>(cell[3]); ++y) {
      for (int x = static_cast<int>(cell[0]); x < static_cast<int>(cell[2]); ++x) {
        const Rgb p = page.image.rgb(x, y);
        if (std::max({p.r, p.g, p.b}) >= 128) continue;
        ++ink;
        const Rgb q = written.rgb(at(x), at(y));
        EXPECT_LT(std::max({q.r, q.g, q.b}), 64) << x << "," << y;
      }
    }
    EXPECT_GT(ink, 100);
  }
}

TEST(CellRecoveryOcr, ADateInTheColumnStaysPending) {
  std::vector<fixtures::StatementRow> rows = fixtures::statement_rows();
  rows.back().amount = "12/05/2020";
  const Image image = fixtures::scanned_statement(rows);
  const OcrEvidence words = ocr_words(image);
  const std::vector<OcrWord> missed = without(words, "12/05/2020");
  ASSERT_LT(missed.size(), words.size());
  RecoveryStatistics stats;
  RecoverOptions options;
  options.telemetry = &stats;
  const OcrEvidence out = recover_cells(image, missed, options);
  EXPECT_EQ(out.size(), missed.size());
  EXPECT_TRUE(out.visual_cells.empty());
  ASSERT_EQ(out.pending_cells.size(), 1u);
  EXPECT_EQ(out.pending_cells[0].second, "conflicting_cell_evidence");
  ASSERT_EQ(stats.review_cells.size(), 1u);
  EXPECT_TRUE(stats.review_cells[0].conflict);
}

TEST(CellRecoveryOcr, TheSameEvidenceOnEveryThread) {
  const Statement& page = statement();
  const std::vector<OcrWord> missed = without(page.words, "1.005,10");
  fixtures::expect_same_everywhere([&] {
    const OcrEvidence out = recover_cells(page.image, missed);
    EXPECT_EQ(out.size(), missed.size() + 1);
    return out;
  });
}

}  // namespace
}  // namespace quorvel::structured_ocr_recovery
