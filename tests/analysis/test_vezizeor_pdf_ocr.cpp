// The automatic detect-and-vezize path and the scanned-page writer with real
// OCR: native, scanned, mixed and sandwich pages, what the summary lists, and
// the ink of every value on the written output.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/analysis_services.h"
#include "analysis/pdf_ocr_pipeline_detect.h"
#include "analysis/vezizeor_pdf.h"
#include "base/analysis_control.h"
#include "base/errors.h"  // ValueError
#include "lexicons/lexicons.h"
#include "lexicons/name_matching.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/sanitization.h"
#include "records/detector_keys.h"
#include "support/detector_support.h"
#include "support/export_fixtures.h"
#include "support/image_fixtures.h"
#include "support/scanned_fixtures.h"
#include "support/vezize_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::PrintedLine;

// Tax numbers with a valid check digit.
constexpr std::string_view kTax = "123456783";
constexpr std::string_view kOtherTax = "987654324";

const DetectionOptions kTaxOnly{.afm = true, .adt = false, .names = false};

const std::vector<PrintedLine> kTaxLines = {
    {72, 700, 14, "Βεβαίωση αποδοχών του έτους 2024"},
    {72, 670, 14, "ΑΦΜ: 123456783"},
};
const std::vector<PrintedLine> kOtherTaxLines = {
    {72, 700, 14, "Βεβαίωση αποδοχών του έτους 2023"},
    {72, 670, 14, "ΑΦΜ: 987654324"},
};

// A page whose text layer draws `lines` (render mode 3 when `invisible`)
// over a picture of `pictured`.
fixtures::PageSpec page_of(fixtures::FixtureDoc& doc, const std::vector<PrintedLine>& lines,
                           const std::vector<PrintedLine>& pictured = {}, bool invisible = false) {
  fixtures::PageSpec page;
  for (const PrintedLine& l : lines) {
    std::string text = doc.text(l.x, l.y, l.size, l.text);
    if (invisible) text.replace(0, 3, "BT 3 Tr ");
    page.content += text;
  }
  if (!pictured.empty())
    fixtures::draw_picture_under(doc, page, fixtures::printed_picture(pictured));
  return page;
}

int count(const std::vector<Finding>& findings, std::string_view text, bool ocr_only) {
  return static_cast<int>(std::count_if(findings.begin(), findings.end(), [&](const Finding& f) {
    return f.text == text && f.ocr_only == ocr_only;
  }));
}

class AutomaticPathOcr : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
  fs::path save(fixtures::FixtureDoc& doc, const char* name) {
    const fs::path path = dir_ / name;
    doc.save(path);
    return path;
  }
  // The ink of `box` on page `page` of the input that the output still shows.
  int readable(const fs::path& input, const fs::path& output, int page, const Box& box) {
    return fixtures::readable_ink(fixtures::renders(input, 200).at(page),
                                  fixtures::renders(output, 200).at(page), box);
  }
  std::vector<fs::path> others(const std::vector<fs::path>& kept) const {
    return fixtures::entries_besides(dir_.path(), kept);
  }
  fixtures::TempDir dir_;
  fixtures::PrivateTempDir tmp_;
};

TEST_F(AutomaticPathOcr, AMixedDocumentIsPaintedThroughItsTextLayerAndItsScan) {
  fixtures::FixtureDoc doc;
  doc.add_page(page_of(doc, kTaxLines));
  doc.add_page(page_of(doc, {}, kOtherTaxLines));
  const fs::path input = save(doc, "mixed.pdf");
  const fs::path output = dir_ / "out.pdf";
  const VezizeionSummary summary = vezize_pdf(input, output, kTaxOnly);
  // The text layer's value once, which OCR sees once and adds nothing to;
  // the scanned page's value last.
  ASSERT_EQ(summary.findings.size(), 2u);
  EXPECT_EQ(summary.findings[0].text, kTax);
  EXPECT_FALSE(summary.findings[0].ocr_only);
  EXPECT_EQ(summary.findings[1].text, kOtherTax);
  EXPECT_EQ(summary.findings[1].page_number, 1);
  EXPECT_TRUE(summary.outcomes.empty());
  EXPECT_EQ(verify_sanitized(output), 2);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(kTaxLines, kTax)), 0);
  EXPECT_EQ(readable(input, output, 1, fixtures::printed_box(kOtherTaxLines, kOtherTax)), 0);
  EXPECT_TRUE(others({input, output}).empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

TEST_F(AutomaticPathOcr, AScannedDocumentIsReadByTheScannedPageWriterOnly) {
  fixtures::FixtureDoc doc;
  doc.add_page(page_of(doc, {}, kTaxLines));
  doc.add_page(page_of(doc, {}, kOtherTaxLines));
  const fs::path input = save(doc, "scan.pdf");
  const fs::path output = dir_ / "out.pdf";
  const VezizeionSummary summary = vezize_pdf(input, output, kTaxOnly);
  ASSERT_EQ(summary.findings.size(), 2u);
  EXPECT_EQ(summary.findings[0].page_number, 0);
  EXPECT_EQ(summary.findings[1].page_number, 1);
  EXPECT_EQ(count(summary.findings, kTax, false), 1);
  EXPECT_EQ(count(summary.findings, kOtherTax, false), 1);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(kTaxLines, kTax)), 0);
  EXPECT_EQ(readable(input, output, 1, fixtures::printed_box(kOtherTaxLines, kOtherTax)), 0);
  EXPECT_EQ(verify_sanitized(output), 2);
}

// A document of scanned pages alone is written without the rebuild of its
// native pages, but an XFA form is still refused as the rebuild refuses it.
TEST_F(AutomaticPathOcr, AScannedXfaFormIsRefusedAndLeavesNothing) {
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full);
    fixtures::FixtureDoc doc;
    doc.add_page(page_of(doc, {}, kTaxLines));
    doc.set_xfa(full);
    const fs::path input = save(doc, "xfa-scan.pdf");
    const fs::path output = dir_ / "out.pdf";
    try {
      vezize_pdf(input, output, kTaxOnly);
      ADD_FAILURE() << "an XFA form was written";
    } catch (const ValueError& e) {
      EXPECT_STREQ(e.what(), "Unsupported XFA form appearance requires manual review");
    }
    EXPECT_FALSE(fs::exists(output));
    EXPECT_TRUE(others({input}).empty());
    EXPECT_TRUE(fs::is_empty(tmp_.path()));
  }
}

TEST_F(AutomaticPathOcr, AnOcrOccurrenceBeyondTheTextLayerIsPaintedThroughItsOwnBoxes) {
  // The value as text at the top, and once more in a picture lower down.
  const std::vector<PrintedLine> pictured = {{72, 400, 14, "Αντίγραφο: ΑΦΜ: 123456783"}};
  fixtures::FixtureDoc doc;
  doc.add_page(page_of(doc, kTaxLines, pictured));
  const fs::path input = save(doc, "twice.pdf");
  const fs::path output = dir_ / "out.pdf";
  const VezizeionSummary summary = vezize_pdf(input, output, kTaxOnly);
  EXPECT_EQ(count(summary.findings, kTax, false), 1);
  EXPECT_EQ(count(summary.findings, kTax, true), 1);
  EXPECT_EQ(summary.findings.back().ocr_only, true);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(kTaxLines, kTax)), 0);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(pictured, kTax)), 0);
}

TEST_F(AutomaticPathOcr, ASandwichPageWhoseTextLayerLiesElsewhereIsPaintedWhereItShows) {
  // The picture shows the value at the top; the invisible text layer holds
  // it 300 points lower, where nothing shows.
  std::vector<PrintedLine> hidden = kTaxLines;
  for (PrintedLine& l : hidden) l.y -= 300;
  fixtures::FixtureDoc doc;
  doc.add_page(page_of(doc, hidden, kTaxLines, true));
  const fs::path input = save(doc, "sandwich.pdf");
  const fs::path output = dir_ / "out.pdf";
  const VezizeionSummary summary = vezize_pdf(input, output, kTaxOnly);
  // The text layer's value is painted where the text layer has it, and the
  // value that shows is not absorbed by it.
  EXPECT_EQ(count(summary.findings, kTax, false), 1);
  EXPECT_EQ(count(summary.findings, kTax, true), 1);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(kTaxLines, kTax)), 0);
}

TEST_F(AutomaticPathOcr, NameTargetsAloneStartTheOcrAugmentation) {
  const std::vector<PrintedLine> lines = {{72, 700, 14, "Ονοματεπώνυμο: Γεώργιος Παπαδόπουλος"}};
  const std::vector<PrintedLine> pictured = {{72, 400, 14, "Υπογραφή: Παπαδόπουλος"}};
  fixtures::FixtureDoc doc;
  doc.add_page(page_of(doc, lines, pictured));
  const fs::path input = save(doc, "names.pdf");
  const fs::path output = dir_ / "out.pdf";
  const DetectionOptions nothing{.afm = false, .adt = false, .names = false};
  const VezizeionSummary summary =
      vezize_pdf(input, output, nothing, build_targets(std::vector<std::string>{"Παπαδόπουλος"}));
  EXPECT_GE(count(summary.findings, "Παπαδόπουλος", false), 1);
  EXPECT_EQ(count(summary.findings, "Παπαδόπουλος", true), 1);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(lines, "Παπαδόπουλος")), 0);
  EXPECT_EQ(readable(input, output, 0, fixtures::printed_box(pictured, "Παπαδόπουλος")), 0);
}

TEST_F(AutomaticPathOcr, StampsAloneArePaintedOnNativeAndScannedPagesInTheirOrder) {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec native = page_of(doc, kTaxLines);
  fixtures::PageSpec scanned;
  for (fixtures::PageSpec* page : {&native, &scanned}) {
    const fixtures::PlacedImage stamp = fixtures::place_image(
        doc, fixtures::add_flat_image(doc, 40, 30, 90), {400, 60, 500, 140}, 0);
    page->content += stamp.content;
    page->extra_resources += "/XObject << " + stamp.xobjects + " >>";
  }
  doc.add_page(native);
  doc.add_page(scanned);
  const fs::path input = save(doc, "stamps.pdf");
  const fs::path output = dir_ / "out.pdf";
  DetectionOptions stamps{.afm = false, .adt = false, .names = false};
  stamps.stamp = true;
  const VezizeionSummary summary = vezize_pdf(input, output, stamps);
  ASSERT_EQ(summary.findings.size(), 2u);
  for (int p = 0; p < 2; ++p) {
    EXPECT_EQ(summary.findings[p].type, FindingType::STAMP) << p;
    EXPECT_EQ(summary.findings[p].page_number, p);
    const Image painted = fixtures::renders(output, 200).at(p);
    EXPECT_LT(fixtures::brightest_inside(painted, Box{1111, 1811, 1389, 2033}, 2), 40) << p;
  }
  // Nothing else is painted: the tax number still shows.
  EXPECT_GT(readable(input, output, 0, fixtures::printed_box(kTaxLines, kTax)), 0);
}

TEST_F(AutomaticPathOcr, TheSummaryListsNativeThenOcrOnlyThenNativeStampsThenScannedFindings) {
  const std::vector<PrintedLine> pictured = {{72, 400, 14, "Αντίγραφο: ΑΦΜ: 123456783"}};
  fixtures::FixtureDoc doc;
  fixtures::PageSpec native = page_of(doc, kTaxLines, pictured);
  fixtures::PageSpec scanned = page_of(doc, {}, kOtherTaxLines);
  for (fixtures::PageSpec* page : {&native, &scanned}) {
    const fixtures::PlacedImage stamp = fixtures::place_image(
        doc, fixtures::add_flat_image(doc, 40, 30, 90), {400, 60, 500, 140}, 0);
    page->content += stamp.content;
    // The scanned page's picture already names its XObject dictionary.
    const std::string::size_type open = page->extra_resources.find("/XObject << ");
    if (open == std::string::npos) {
      page->extra_resources += "/XObject << " + stamp.xobjects + " >>";
    } else {
      page->extra_resources.insert(open + 12, stamp.xobjects + " ");
    }
  }
  doc.add_page(native);
  doc.add_page(scanned);
  const fs::path input = save(doc, "order.pdf");
  DetectionOptions options = kTaxOnly;
  options.stamp = true;
  const VezizeionSummary summary = vezize_pdf(input, dir_ / "out.pdf", options);
  std::vector<std::tuple<FindingType, std::string, int, bool>> listed;
  for (const Finding& f : summary.findings) {
    listed.emplace_back(f.type, f.type == FindingType::STAMP ? "" : f.text, f.page_number,
                        f.ocr_only);
  }
  ASSERT_GE(listed.size(), 4u);
  EXPECT_EQ(listed[0], std::make_tuple(FindingType::AFM, std::string(kTax), 0, false));
  EXPECT_EQ(listed[1], std::make_tuple(FindingType::AFM, std::string(kTax), 0, true));
  EXPECT_EQ(listed[2], std::make_tuple(FindingType::STAMP, std::string(), 0, false));
  // Then the scanned page: its tax number and its stamp, in the writer's
  // paint order.
  const std::vector<std::tuple<FindingType, std::string, int, bool>> scanned_part(
      listed.begin() + 3, listed.end());
  EXPECT_EQ(scanned_part, (std::vector<std::tuple<FindingType, std::string, int, bool>>{
                              {FindingType::AFM, std::string(kOtherTax), 1, false},
                              {FindingType::STAMP, std::string(), 1, false}}));
  EXPECT_TRUE(summary.outcomes.empty());
}

// The values of the scanned copy that the page detection misses, each for
// an OCR misread next to it (specks read as "i ο" and ":" after the names,
// the residence label read "ατοκου", the registry label read "AM/AZA:").
bool listed_miss(const fixtures::MarkedValue& value) {
  static const std::vector<std::pair<int, std::string>> misses = {
      {0, "Γεώργιος"}, {0, "Παπαδόπουλος"}, {1, "κατοίκου Πειραιά"}, {2, "12345"}};
  return std::find(misses.begin(), misses.end(), std::make_pair(value.page, value.text)) !=
         misses.end();
}

// The generated declaration, certificate and filing, as written and as a
// scanner gives them back (skewed, noisy, one page stored sideways), through
// the whole path with every switch that it takes: every marked value's ink
// is black on the output.
TEST_F(AutomaticPathOcr, EveryMarkedValueOfTheGeneratedDocumentsIsPainted) {
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir_ / "native.pdf", 3);
  const fixtures::ScannedCorpus scanned = fixtures::scanned_copy_pdf(native, dir_ / "scanned.pdf");
  DetectionOptions every = fixtures::options_with_all(true);
  every.all_numbers = false;
  for (const fixtures::ScannedCorpus* corpus : {&native, &scanned}) {
    const fs::path output = dir_ / ("out-" + corpus->pdf.filename().string());
    const VezizeionSummary summary = vezize_pdf(corpus->pdf, output, every);
    EXPECT_EQ(verify_sanitized(output), 3);
    const std::vector<Image> before = fixtures::renders(corpus->pdf, 200);
    const std::vector<Image> after = fixtures::renders(output, 200);
    for (std::size_t p = 0; p < before.size(); ++p) {
      // A4 pages: a render of 1653 x 2339 pixels is no whole number of points
      // at 200 dpi, and the copy keeps the page's own size all the same.
      EXPECT_EQ(after.at(p).width(), before[p].width()) << corpus->pdf.filename() << " " << p;
      EXPECT_EQ(after.at(p).height(), before[p].height()) << corpus->pdf.filename() << " " << p;
    }
    for (const fixtures::MarkedValue& value : corpus->values) {
      const auto& b = value.pixel_box;
      const int readable = fixtures::readable_ink(before.at(value.page), after.at(value.page),
                                                  Box{b[0], b[1], b[2], b[3]});
      if (corpus == &scanned && listed_miss(value)) {
        EXPECT_GT(readable, 0) << value.text << " is painted now: take it off the list";
        continue;
      }
      EXPECT_EQ(readable, 0) << corpus->pdf.filename() << " page " << value.page << " "
                             << value.text;
    }
  }
}

// ---------------------------------------------------------------- the scanned-page writer

class ScannedWriterOcr : public AutomaticPathOcr {
 protected:
  void SetUp() override {
    AutomaticPathOcr::SetUp();
    fixtures::FixtureDoc doc;
    doc.add_page(page_of(doc, {}, kTaxLines));
    doc.add_page(fixtures::PageSpec{});
    input_ = save(doc, "scan.pdf");
    // The tax number as the writer's own OCR of page 0 reads it.
    install_analysis_services();
    const pdf::Document opened = pdf::Document::open(input_);
    const OcrEvidence words = ocr_words(render_page_to_image(opened.load_page(0), 200));
    for (const OcrFinding& f : find_ocr_findings(words, kTaxOnly, nullptr, 0)) {
      if (f.finding.text == kTax) detected_ = f;
    }
    ASSERT_TRUE(detected_) << "the page OCR reads no tax number";
  }
  static OcrFinding extra(std::string text, int page, Box box, std::vector<Box> parts = {}) {
    OcrFinding f{
        Finding(FindingType::NAME, std::move(text), page, "extra"), {}, {}, {}, {}, {}, false};
    f.box = box;
    f.box_parts = std::move(parts);
    return f;
  }
  static int brightest(const Image& image, const Box& box) {
    return fixtures::brightest_inside(image, box, 1);
  }
  fs::path input_;
  std::optional<OcrFinding> detected_;
};

TEST_F(ScannedWriterOcr, ExtraFindingsPassTheFilterAndOnlyPartsArePainted) {
  const OcrFinding rows =
      extra("ΑΝΝΑ", 0, {100, 1000, 400, 1300}, {{100, 1000, 400, 1040}, {100, 1260, 300, 1300}});
  const OcrFinding refused = extra("ΜΑΡΙΑ", 0, {900, 1000, 1100, 1100});
  const OcrFinding elsewhere = extra("ΕΛΕΝΗ", 1, {100, 100, 300, 200});
  const std::map<int, std::vector<OcrFinding>> extras = {{0, {rows, refused, *detected_}},
                                                         {1, {elsewhere}}};
  const FindingKeySet allowed = {finding_key(detected_->finding), finding_key(rows.finding),
                                 finding_key(elsewhere.finding)};
  const fs::path output = dir_ / "out.pdf";
  std::vector<std::pair<int, int>> progress;
  const std::vector<Finding> painted = vezize_scanned_pdf(
      input_, output, kTaxOnly, std::nullopt, std::vector<int>{0}, 200, DEFAULT_OCR_LANG, allowed,
      extras, [&](int done, int total) { progress.emplace_back(done, total); });
  // The detector's value once (its copy among the extras is a repeat), then
  // the extra with parts; the refused one and the unrequested page's are out.
  ASSERT_EQ(painted.size(), 2u);
  EXPECT_EQ(painted[0], detected_->finding);
  EXPECT_EQ(painted[1].text, "ΑΝΝΑ");
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 1}}));
  const std::vector<Image> out = fixtures::renders(output, 200);
  EXPECT_LT(brightest(out[0], rows.box_parts[0]), 40);
  EXPECT_LT(brightest(out[0], rows.box_parts[1]), 40);
  EXPECT_GT(brightest(out[0], {100, 1100, 400, 1200}), 200);  // between the parts
  EXPECT_GT(brightest(out[0], refused.box), 200);
  EXPECT_GT(brightest(out[1], elsewhere.box), 200);
  EXPECT_EQ(readable(input_, output, 0, fixtures::printed_box(kTaxLines, kTax)), 0);
}

TEST_F(ScannedWriterOcr, WithoutAPageListEveryPageIsReadAndPainted) {
  const OcrFinding second = extra("ΕΛΕΝΗ", 1, {100, 100, 300, 200});
  const fs::path output = dir_ / "out.pdf";
  std::vector<std::pair<int, int>> progress;
  const std::vector<Finding> painted = vezize_scanned_pdf(
      input_, output, kTaxOnly, std::nullopt, std::nullopt, 200, DEFAULT_OCR_LANG, std::nullopt,
      {{1, {second}}}, [&](int done, int total) { progress.emplace_back(done, total); });
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
  EXPECT_EQ(count(painted, kTax, false), 1);
  ASSERT_FALSE(painted.empty());
  EXPECT_EQ(painted.back().text, "ΕΛΕΝΗ");
  EXPECT_LT(brightest(fixtures::renders(output, 200).at(1), second.box), 40);
  // An empty filter paints nothing and reports nothing.
  EXPECT_TRUE(vezize_scanned_pdf(input_, dir_ / "none.pdf", kTaxOnly, std::nullopt, std::nullopt,
                                 200, DEFAULT_OCR_LANG, FindingKeySet{})
                  .empty());
  EXPECT_GT(readable(input_, dir_ / "none.pdf", 0, fixtures::printed_box(kTaxLines, kTax)), 0);
}

TEST_F(ScannedWriterOcr, ACancelledWriteLeavesTheEarlierOutputAndNoScratch) {
  const fs::path output = dir_ / "out.pdf";
  fixtures::write_file(output, "earlier output");
  CancelEvent token;
  const analysis_control_detail::SlotBinding binding(&token);
  // Cancelled once the first scanned page is staged: the second page's
  // render stops the write.
  EXPECT_THROW(write_native_with_augment_and_scanned(
                   input_, output, {}, {}, {0, 1}, kTaxOnly, std::nullopt, 200, DEFAULT_OCR_LANG,
                   std::nullopt, {}, [&](int, int) { token.set(); }),
               AnalysisCancelled);
  EXPECT_EQ(fixtures::read_file(output), "earlier output");
  EXPECT_TRUE(others({input_, output}).empty());
  EXPECT_TRUE(fs::is_empty(tmp_.path()));
}

}  // namespace
}  // namespace quorvel
