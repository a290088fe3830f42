// The review's kept values in a completed residual evidence block: a hit is
// cleared as kept only where it reads no more than a value the user chose to
// leave readable, at that value's place, and over no painted value. Each row
// of the table breaks one of these conditions alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "residual/residual_evidence.h"
#include "residual/residual_scan.h"
#include "support/ocr_fixtures.h"
#include "support/review_fixtures.h"

namespace quorvel {
namespace {

using Json = nlohmann::ordered_json;

// The kept IBAN stands at (200, 10)-(230, 20) on page 0; the painted tax
// number at (10, 10)-(40, 20).
Finding kept_iban() {
  Finding f(FindingType::IBAN, "EL0000", 0, "regex");
  f.bbox = BBox{200, 10, 230, 20};
  return f;
}

Finding painted_afm(BBox box = {10, 10, 40, 20}) {
  Finding f(FindingType::AFM, "123456789", 0, "regex");
  f.bbox = box;
  return f;
}

ResidualFinding hit(std::string text, std::vector<BBox> parts, int page = 0) {
  ResidualFinding h;
  h.page_number = page;
  h.text = std::move(text);
  h.label = "IBAN";
  h.extraction = Extraction::OCR;
  h.bbox_parts = std::move(parts);
  return h;
}

TEST(ClearKeptOccurrences, AHitIsKeptOnlyWhereItReadsNoMoreThanTheKeptValueAtItsPlace) {
  const BBox inside{201, 11, 229, 19};
  struct Case {
    const char* what;
    ResidualFinding hit;
    std::vector<Finding> selected;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"the kept value where it stands", hit("EL0000", {inside}), {painted_afm()}, true},
      {"the value with its groups parted and a tab", hit("EL\t00 00", {inside}), {painted_afm()},
       true},
      {"the value in small letters", hit("el0000", {inside}), {painted_afm()}, true},
      {"a piece of the value", hit("0000", {BBox{212, 11, 229, 19}}), {painted_afm()}, true},
      {"the value read a little wider than its text-layer box",
       hit("EL0000", {BBox{199, 9, 231, 21}}), {painted_afm()}, true},
      // Each row below breaks one condition.
      {"the value with a name after it", hit("EL0000 Παπαδάκης", {inside}), {painted_afm()},
       false},
      {"another value at that place", hit("EL9999", {inside}), {painted_afm()}, false},
      {"the value elsewhere on the page", hit("EL0000", {BBox{301, 11, 329, 19}}),
       {painted_afm()}, false},
      {"the value reaching past its box", hit("EL0000", {BBox{201, 11, 245, 19}}),
       {painted_afm()}, false},
      {"the value on another page", hit("EL0000", {inside}, 1), {painted_afm()}, false},
      {"the value at its place over a painted tax number",
       hit("EL0000", {inside}), {painted_afm(BBox{195, 8, 235, 22})}, false},
      {"the value at its place over half a painted line",
       hit("EL0000", {inside}), {painted_afm(BBox{195, 15, 235, 26})}, false},
      // The corner of the next line's painted box reaching into the value's.
      {"the value beside the corner of a painted line below",
       hit("EL0000", {inside}), {painted_afm(BBox{100, 17, 205, 31})}, true},
      {"nothing read", hit(" ", {inside}), {painted_afm()}, false},
      // The place is the kept value's own box and little more, every box of
      // the hit inside it, and a hit without a box stands nowhere.
      {"the kept value printed again on the next row", hit("EL0000", {BBox{201, 23, 229, 31}}),
       {painted_afm()}, false},
      {"the value read 10 pt right of its box", hit("EL0000", {BBox{211, 11, 239, 19}}),
       {painted_afm()}, false},
      {"the value read without a box", hit("EL0000", {}), {painted_afm()}, false},
      {"one part at the place and one far away",
       hit("EL0000", {BBox{201, 11, 214, 19}, BBox{401, 311, 415, 319}}), {painted_afm()}, false},
  };
  const std::vector<Finding> kept = {kept_iban()};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    residual.findings = {c.hit};
    Json block = fixtures::block_retaining_one_hit();
    clear_kept_occurrences(block, residual, c.selected, kept);
    if (c.kept) {
      EXPECT_EQ(block["retained_indices"], Json::array());
      EXPECT_EQ(block["cleared_indices"], Json::array({0}));
      EXPECT_EQ(block["remaining_alerts"], 0);
      EXPECT_EQ(block["kept_by_review"], 1);
      EXPECT_EQ(block["decisions"][0]["disposition"], "kept_by_review");
      EXPECT_EQ(block["decisions"][0]["reason_code"], "UNSELECTED_IN_REVIEW");
    } else {
      EXPECT_EQ(block["retained_indices"], Json::array({0}));
      EXPECT_EQ(block["remaining_alerts"], 1);
      EXPECT_FALSE(block.contains("kept_by_review"));
      EXPECT_EQ(block["decisions"][0]["disposition"], "unresolved");
    }
  }
}

// A first name the user dismissed, read with the surname that stands beside
// it: the hit reads more than the kept value, so it stays an alert; the whole
// name dismissed is kept.
TEST(ClearKeptOccurrences, ADismissedFirstNameReadWithItsSurnameStaysAnAlert) {
  Finding first_name(FindingType::NAME, "Μαρία", 0, "ner");
  first_name.bbox = BBox{100, 200, 130, 211};
  Finding whole(FindingType::NAME, "Μαρία Κωνσταντίνου", 0, "ner");
  whole.bbox = BBox{100, 200, 210, 211};
  ResidualScanResult residual;
  residual.clean = false;
  residual.findings = {hit("Μαρία Κωνσταντίνου", {BBox{100.5, 200.5, 209, 210.5}})};
  const std::pair<Finding, bool> cases[] = {{first_name, false}, {whole, true}};
  for (const auto& [kept, cleared] : cases) {
    SCOPED_TRACE(kept.text);
    Json block = fixtures::block_retaining_one_hit();
    clear_kept_occurrences(block, residual, {}, std::vector<Finding>{kept});
    EXPECT_EQ(block["remaining_alerts"], cleared ? 0 : 1);
  }
}

// A name listed word by word, each word dismissed, read back whole: one
// kept value, counted once; with a word that was not kept, an alert.
TEST(ClearKeptOccurrences, AValueKeptInPiecesIsKeptWhereItIsReadWhole) {
  Finding first(FindingType::NAME, "Αναστάσιος", 0, "name_heuristic");
  first.bbox = BBox{440, 205, 495, 215};
  Finding last(FindingType::NAME, "Βλάχος", 0, "name_heuristic");
  last.bbox = BBox{500, 205, 534, 215};
  const std::vector<BBox> parts = {BBox{440.3, 204.8, 495.4, 214.6}, BBox{500, 205.2, 533.5, 214.9}};
  struct Case {
    const char* what;
    std::vector<Finding> kept;
    const char* read;
    int alerts;
  };
  const std::vector<Case> cases = {
      {"both words kept", {first, last}, "Αναστάσιος Βλάχος", 0},
      {"the surname not kept", {first}, "Αναστάσιος Βλάχος", 1},
      {"a word read past its kept word", {first, last}, "Αναστάσιος Βλάχου", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    residual.findings = {hit(c.read, parts)};
    Json block = fixtures::block_retaining_one_hit();
    clear_kept_occurrences(block, residual, {}, c.kept);
    EXPECT_EQ(block["remaining_alerts"], c.alerts);
    if (c.alerts == 0) EXPECT_EQ(block["kept_by_review"], 1);
  }
}

// A block of a completed assessment retaining every one of `n` hits.
Json block_retaining(int n) {
  Json block = fixtures::block_retaining_one_hit();
  block["raw_alerts"] = n;
  block["remaining_alerts"] = n;
  block["retained_indices"] = Json::array();
  block["decisions"] = Json::array();
  for (int i = 0; i < n; ++i) {
    block["retained_indices"].push_back(i);
    block["decisions"].push_back(Json{{"index", i}, {"disposition", "unresolved"}});
  }
  return block;
}

// A kept unit price in a table row, (300, 100)-(340, 110), read by two
// hits: alone, and joined with what the reading took of the row before it.
TEST(ClearKeptOccurrences, AReadingJoiningTheKeptValueWithALoneFigureOfAnotherCellIsOnePlace) {
  Finding price(FindingType::MONEY_AMOUNT, "114,00 €", 0, "regex");
  price.bbox = BBox{300, 100, 340, 110};
  const BBox figures{300.5, 100.5, 330, 109.5};
  const BBox euro{333, 100.5, 339.5, 109.5};
  const auto read = [&](const char* text, BBox before) {
    ResidualFinding h = hit(text, {before, figures, euro});
    h.label = "MONEY_AMOUNT";
    return h;
  };
  struct Case {
    const char* what;
    ResidualFinding joined;
    std::vector<Finding> selected;
    bool kept;
  };
  const BBox quantity_cell{200, 100.5, 205, 109.5};
  const std::vector<Case> cases = {
      {"a quantity of another cell", read("6 114,00 €", quantity_cell), {}, true},
      {"three digits of another cell", read("126 114,00 €", {190, 100.5, 205, 109.5}), {}, true},
      // Each row below breaks one condition.
      {"a figure beside the value, no column's gap away", read("6 114,00 €", {285, 100.5, 290, 109.5}),
       {}, false},
      {"four digits of another cell", read("2025 114,00 €", {185, 100.5, 205, 109.5}), {}, false},
      {"a word of another cell", read("Ζ 114,00 €", quantity_cell), {}, false},
      {"a figure over a painted value",
       read("6 114,00 €", quantity_cell),
       {painted_afm(BBox{198, 99, 207, 111})},
       false},
      {"a part without its own word", hit("6114,00 €", {quantity_cell, figures, euro}), {}, false},
      // Each word is placed by its own value part: the figures' part lies at
      // the place, the quantity's does not.
      {"each word by its own value part",
       [&] {
         ResidualFinding h = read("6 114,00 €", quantity_cell);
         h.bbox_parts[1].x1 = 347;  // the figures' word read with a sign after it
         h.value_parts = {quantity_cell, figures, euro};
         return h;
       }(),
       {},
       true},
      {"another value at the place", read("6 999,00 €", quantity_cell), {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResidualScanResult residual;
    residual.clean = false;
    ResidualFinding alone = hit("114,00 €", {BBox{300.5, 100.5, 339.5, 109.5}});
    residual.findings = {alone, c.joined};
    Json block = block_retaining(2);
    clear_kept_occurrences(block, residual, c.selected, std::vector<Finding>{price});
    EXPECT_EQ(block["retained_indices"], c.kept ? Json::array() : Json::array({1}));
    EXPECT_EQ(block["remaining_alerts"], c.kept ? 0 : 1);
    // One kept value, one count, however many readings of it are cleared.
    EXPECT_EQ(block["kept_by_review"], 1);
    EXPECT_EQ(block["decisions"][1]["disposition"], c.kept ? "kept_by_review" : "unresolved");
  }
}

// An OCR hit whose last word carries the comma after the value: its words'
// whole boxes run past the kept place, its value's own characters do not.
TEST(ClearKeptOccurrences, AHitIsPlacedByItsValuesOwnCharacters) {
  Finding address(FindingType::ADDRESS, "Κορίνθου 153", 0, "regex");
  address.bbox = BBox{100, 200, 160, 211};
  ResidualFinding read = hit("Κορίνθου 153", {BBox{100.5, 200.5, 130, 210.5},
                                              BBox{133, 200.5, 168, 210.5}});
  read.label = "ADDRESS";
  for (const bool narrowed : {true, false}) {
    SCOPED_TRACE(narrowed ? "with its value parts" : "by its whole boxes");
    ResidualFinding h = read;
    if (narrowed) h.value_parts = {h.bbox_parts[0], BBox{133, 200.5, 159.5, 210.5}};
    ResidualScanResult residual;
    residual.clean = false;
    residual.findings = {h};
    Json block = fixtures::block_retaining_one_hit();
    clear_kept_occurrences(block, residual, {}, std::vector<Finding>{address});
    EXPECT_EQ(block["remaining_alerts"], narrowed ? 0 : 1);
  }
}

TEST(ClearKeptOccurrences, ABlockOfAnotherStatusOrNoKeptValueIsLeftAsItIs) {
  ResidualScanResult residual;
  residual.clean = false;
  residual.findings = {hit("EL0000", {BBox{201, 11, 229, 19}})};
  Json failed = fixtures::block_retaining_one_hit();
  failed["status"] = "failed";
  const Json failed_before = failed;
  clear_kept_occurrences(failed, residual, {}, std::vector<Finding>{kept_iban()});
  EXPECT_EQ(failed, failed_before);
  Json completed = fixtures::block_retaining_one_hit();
  const Json completed_before = completed;
  clear_kept_occurrences(completed, residual, {}, {});
  EXPECT_EQ(completed, completed_before);
}

// A payslip's row of earnings whose amount the user unticked, beside the
// painted amount of its row: read on the copy as a bare amount, it is kept;
// the amount of the next row, which nobody kept, stays an alert.
TEST(ClearKeptOccurrences, ABareAmountTheUserUntickedIsKeptAndTheNextRowsIsNot) {
  Finding painted_first(FindingType::MONEY_AMOUNT, "142,00", 0, "money_core");
  painted_first.bbox = BBox{380, 128, 414, 138};
  Finding painted_second(FindingType::MONEY_AMOUNT, "65,00", 0, "money_core");
  painted_second.bbox = BBox{380, 150, 410, 160};
  Finding unticked(FindingType::MONEY_AMOUNT, "1.420,00", 0, "money_core");
  unticked.bbox = BBox{250, 128, 294, 138};
  const std::vector<Finding> selected = {painted_first, painted_second};
  const std::vector<OcrWord> words = {
      fixtures::ocr_word("Βασικός", 40, 128, 50, 10, {1, 1, 1}),
      fixtures::ocr_word("1.420,00", 250.5, 128.5, 43, 9, {1, 1, 1}),
      fixtures::ocr_word("Υπερωρίες", 40, 150, 60, 10, {1, 2, 1}),
      fixtures::ocr_word("127,80", 254, 150, 34, 10, {1, 2, 1})};
  const std::vector<ResidualFinding> hits =
      residual_scan::bare_amount_hits(words, 0, 72, selected, {}, {});
  ASSERT_EQ(hits.size(), 2u);
  const std::pair<const char*, bool> cases[] = {{"1.420,00", true}, {"127,80", false}};
  for (const auto& [read, kept] : cases) {
    SCOPED_TRACE(read);
    ResidualScanResult residual;
    residual.clean = false;
    for (const ResidualFinding& h : hits) {
      if (h.text == read) residual.findings.push_back(h);
    }
    ASSERT_EQ(residual.findings.size(), 1u);
    Json block = fixtures::block_retaining_one_hit();
    clear_kept_occurrences(block, residual, selected, std::vector<Finding>{unticked});
    EXPECT_EQ(block["remaining_alerts"], kept ? 0 : 1);
    EXPECT_EQ(block["decisions"][0]["disposition"], kept ? "kept_by_review" : "unresolved");
  }
}

}  // namespace
}  // namespace quorvel
