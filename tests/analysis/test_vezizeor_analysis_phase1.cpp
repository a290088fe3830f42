// Phase 1 of the analysis, driven over small generated documents. Scanned
// pages are read from words placed in the run's OCR cache beforehand, so the
// driver's own rules are tested without the OCR engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "analysis/vezizeor_analysis.h"
#include "base/analysis_control.h"
#include "lexicons/lexicons.h"
#include "ocr/ocr_cache.h"
#include "ocr/pdf_ocr_pipeline.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "support/corpus_fixtures.h"
#include "support/image_fixtures.h"
#include "support/ocr_fixtures.h"
#include "support/pdf_fixtures.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using fixtures::ocr_word;

// One page of a generated document: native text lines (DejaVu, 12 pt, one
// under the other from the top), or none for a scanned page (an image only).
using PageLines = std::optional<std::vector<std::string>>;

// Returns the path it was given, so a test can create a document and name it in one statement.
fs::path document_pdf(const fs::path& path, const std::vector<PageLines>& pages) {
  fixtures::FixtureDoc doc;
  for (const PageLines& lines : pages) {
    fixtures::PageSpec page;
    // A missing list and an empty list differ: `std::nullopt` draws the image of a scanned page,
    // while an empty vector gives a page with neither text nor image.
    if (lines) {
      // PDF coordinates grow upwards, so each following line is placed lower by subtracting. Three
      // lines have their baselines at 740, 716 and 692.
      double y = 740;
      for (const std::string& line : *lines) {
        page.content += doc.text(72, y, 12, line);
        y -= 24;
      }
    } else {
      const int image = doc.add_grey_image(85, 110, 235);
      // An image is drawn into the unit square, and this matrix stretches it over the full 612 by
      // 792 points. The 85 by 110 pixels have the same proportions as the page, so nothing is
      // distorted. The name /Im0 must agree with the one in the resources below.
      page.content = "q 612 0 0 792 0 0 cm /Im0 Do Q\n";
      page.extra_resources = "/XObject << /Im0 " + std::to_string(image) + " 0 R >>";
    }
    doc.add_page(page);
  }
  doc.save(path);
  return path;
}

// The words of one line of a scanned page: each word 12 pixels per
// character wide, 20 high, 10 pixels apart.
std::vector<OcrWord> line_words(const std::vector<std::string>& texts, int left, int top,
                                int line) {
  std::vector<OcrWord> words;
  int x = left;
  for (const std::string& t : texts) {
    // `size()` counts UTF-8 bytes, and a Greek letter takes two. "ΑΦΜ:" is 7 bytes and so 84
    // pixels wide; starting at 200, it puts the next word at 200 + 84 + 10 = 294.
    const int width = 12 * static_cast<int>(t.size());
    // The last number of the triple is the line, so words that should be read as one line must
    // share it, and separate lines need different values.
    words.push_back(ocr_word(t, x, top, width, 20, {1, 1, line}));
    x += width + 10;
  }
  return words;
}

// Places `words` in `cache` as the committed OCR of page `page` of the file.
void seed_words(OcrCache& cache, const fs::path& pdf, int page, std::vector<OcrWord> words) {
  // The run is opened for the version the file has now. The PDF must therefore be in its final
  // form before its words are placed, or the analysis will look under another version.
  OcrCache::Run run(cache, document_version(pdf));
  // The resolution and the language must be the same as those `Analysis::run` passes on, otherwise
  // the analysis asks for an entry that was not placed. The callback moves the words out, so it
  // can supply them just once.
  run.words(page, DEFAULT_DPI, DEFAULT_OCR_LANG, std::nullopt,
            [&] { return OcrEvidence(std::move(words)); });
  run.commit();
}

// What a run showed of itself.
struct Observed {
  // Stages are kept in the order they start. `progress` and `progress_stages` grow together, so
  // equal indexes belong to the same call.
  std::vector<AnalysisStage> stages;
  std::vector<std::pair<int, int>> progress;
  // The stage that was running at each progress call.
  std::vector<AnalysisStage> progress_stages;
};

// Bundles what one analysis needs and what it shows. A test places words in `cache` and sets
// `workers` or `at_stage` first, then calls `run`. Records are appended and not cleared, so the
// tests use a new object for each run they compare.
struct Analysis {
  OcrCache cache;
  Observed seen;
  int workers = 1;
  // Called as each stage starts, after it was recorded.
  std::function<void(AnalysisStage)> at_stage;

  AnalysisFindings<Finding> run(const fs::path& pdf, const DetectionOptions& options,
                                const std::optional<NameTargets>& targets = std::nullopt) {
    AnalysisSettings settings;
    settings.cache = &cache;
    settings.workers = workers;
    // The stage is recorded before the hook is called. A hook that sets a cancel or changes the
    // file thus acts with its own stage already at the end of the list.
    settings.on_stage = [this](AnalysisStage s) {
      seen.stages.push_back(s);
      if (at_stage) at_stage(s);
    };
    return analyze_pdf(
        pdf, options, targets, DEFAULT_DPI, DEFAULT_OCR_LANG,
        [this](int current, int total) {
          seen.progress.emplace_back(current, total);
          // Reading the last stage needs at least one stage to have started, so this relies on the
          // driver announcing a stage before its first progress call.
          seen.progress_stages.push_back(seen.stages.back());
        },
        settings);
  }
};

DetectionOptions all_off() {
  DetectionOptions o;
  // The second part of a table entry is a pointer to a member, so a switch added to the table is
  // turned off here without a change to this helper.
  for (const auto& field : DETECTION_OPTION_FIELDS) o.*field.second = false;
  return o;
}

// Starts from everything off, so a test does not depend on the defaults of switches it does not
// name.
DetectionOptions only(std::initializer_list<bool DetectionOptions::*> on) {
  DetectionOptions o = all_off();
  for (auto field : on) o.*field = true;
  return o;
}

// Plain integers make the expected lists short and failures readable. They also tie the tests to
// the numeric values of the enum, so renumbering the stages changes the expectations.
std::vector<int> stage_numbers(const std::vector<AnalysisStage>& stages) {
  std::vector<int> numbers;
  for (AnalysisStage s : stages) numbers.push_back(static_cast<int>(s));
  return numbers;
}

// The pointers lead into the given list and keep its order. The list has to outlive them and must
// not be changed while they are in use.
std::vector<const Finding*> of_type(const std::vector<Finding>& findings, FindingType type) {
  std::vector<const Finding*> out;
  for (const Finding& f : findings) {
    if (f.type == type) out.push_back(&f);
  }
  return out;
}

// Valid tax numbers (the check digit holds).
const std::string kAfm1 = "123456783";
// The leading zero is part of the value, so it has to stay text. The weighted sum of the first
// eight digits is 2046 = 11 * 186, which leaves 0, the last digit.
const std::string kAfm2 = "098765430";

// The year and the street number stand beside the tax number as further digits. `kAfm1` must be
// defined above, because objects of one source file are initialised in the order of their
// definitions.
const std::vector<std::string> kNativeAfmPage = {"Βεβαίωση αποδοχών του έτους 2024", "ΑΦΜ " + kAfm1,
                                                 "Οδός Πανεπιστημίου 42 Αθήνα"};

// The words of a scanned page holding one tax number.
std::vector<OcrWord> scanned_afm_words() { return line_words({"ΑΦΜ:", kAfm2}, 200, 300, 1); }

// The fixture handles the resource directory alone. Documents differ from test to test, so each
// test creates its own.
class AnalyzePdf : public ::testing::Test {
 protected:
  void SetUp() override { set_resource_dir_for_tests(QUORVEL_RESOURCES_DIR); }
  void TearDown() override { set_resource_dir_for_tests({}); }
};

// ---------------------------------------------------------------- stages

TEST_F(AnalyzePdf, EachStageRunsOnlyUnderItsGate) {
  fixtures::TempDir dir;
  const fs::path native = document_pdf(dir / "native.pdf", {kNativeAfmPage});
  const fs::path scanned = document_pdf(dir / "scanned.pdf", {std::nullopt});
  const fs::path mixed = document_pdf(dir / "mixed.pdf", {kNativeAfmPage, std::nullopt});
  struct Case {
    const char* name;
    fs::path pdf;
    DetectionOptions options;
    std::vector<int> stages;
    std::optional<NameTargets> targets = std::nullopt;
  };
  // Stages 1, 2, 3, 5, 9, 12, 15, 16, 17 and 19 run in all rows. The rest depend on the document
  // or the switches: 4 needs a native page and 8 a scanned one. Comparing the rows also shows
  // native names at 7, coverage at 10, completion at 13 and person recovery at 14. English names,
  // for instance, bring in 7 and 13 but neither 10 nor 14.
  const std::vector<Case> cases = {
      {"native page, default switches",
       native,
       DetectionOptions{},
       {1, 2, 3, 4, 5, 6, 7, 9, 10, 12, 13, 14, 15, 16, 17, 19}},
      {"every switch off: no geometry, no names",
       native,
       all_off(),
       {1, 2, 3, 4, 5, 9, 12, 15, 16, 17, 19}},
      {"every switch off still reads the scanned page",
       mixed,
       all_off(),
       {1, 2, 3, 4, 5, 8, 9, 12, 15, 16, 17, 19}},
      {"scanned page only: no native source, geometry or native names",
       scanned,
       DetectionOptions{},
       {1, 2, 3, 5, 8, 9, 10, 12, 13, 14, 15, 16, 17, 19}},
      {"stamps and all numbers alone",
       mixed,
       only({&DetectionOptions::stamp, &DetectionOptions::all_numbers}),
       {1, 2, 3, 4, 5, 6, 8, 9, 11, 12, 15, 16, 17, 18, 19}},
      {"English names: native names and completion, no coverage or recovery",
       native,
       only({&DetectionOptions::en_names}),
       {1, 2, 3, 4, 5, 6, 7, 9, 12, 13, 15, 16, 17, 19}},
      {"company names: completion without person recovery",
       native,
       only({&DetectionOptions::company_name}),
       {1, 2, 3, 4, 5, 6, 9, 12, 13, 15, 16, 17, 19}},
      {"name targets without the names switch: no coverage",
       native,
       only({&DetectionOptions::afm}),
       {1, 2, 3, 4, 5, 6, 9, 12, 15, 16, 17, 19},
       NameTargets{U"Παπαδόπουλος"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis analysis;
    // In the mixed document the scanned page is page 1, and in the scanned one it is page 0. The
    // native document gets words as well, but its rows do not contain stage 8, which would read
    // them.
    seed_words(analysis.cache, c.pdf, c.pdf == mixed ? 1 : 0, scanned_afm_words());
    analysis.run(c.pdf, c.options, c.targets);
    EXPECT_EQ(stage_numbers(analysis.seen.stages), c.stages);
  }
}

TEST_F(AnalyzePdf, ProgressCountsNativePagesFirstThenScannedPages) {
  fixtures::TempDir dir;
  // Scanned and native pages alternate, starting with a scanned one. Progress in plain page order
  // would therefore give a different sequence of stages than the one expected below.
  const fs::path pdf =
      document_pdf(dir / "mixed.pdf", {std::nullopt, kNativeAfmPage, std::nullopt, kNativeAfmPage});
  Analysis analysis;
  seed_words(analysis.cache, pdf, 0, scanned_afm_words());
  seed_words(analysis.cache, pdf, 2, scanned_afm_words());
  analysis.run(pdf, DetectionOptions{});
  // The count runs on across both kinds of page: the two native pages report 1 and 2, and the
  // scanned pages go on with 3 and 4 instead of starting again.
  const std::vector<std::pair<int, int>> expected = {{1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(analysis.seen.progress, expected);
  const std::vector<AnalysisStage> stages = {AnalysisStage::NATIVE_TEXT, AnalysisStage::NATIVE_TEXT,
                                             AnalysisStage::SCANNED_PAGES,
                                             AnalysisStage::SCANNED_PAGES};
  EXPECT_EQ(analysis.seen.progress_stages, stages);
}

// ---------------------------------------------------------------- cancellation

TEST_F(AnalyzePdf, ACancelStopsTheRunUpToTheSecondLocationAndNotAfter) {
  fixtures::TempDir dir;
  const fs::path pdf = document_pdf(dir / "mixed.pdf", {kNativeAfmPage, std::nullopt});
  // An undisturbed run gives the findings that a run must still produce when the cancel comes too
  // late to stop it.
  Analysis reference;
  seed_words(reference.cache, pdf, 1, scanned_afm_words());
  const AnalysisFindings<Finding> expected = reference.run(pdf, DetectionOptions{});
  // With an empty reference, the comparison of findings further down would hold without proving
  // anything.
  ASSERT_FALSE(expected.empty());

  struct Case {
    AnalysisStage cancel_at;
    bool cancelled;
    AnalysisStage last_started;  // when cancelled
  };
  // A cancel usually ends the run within the stage where it was set. NAME_COVERAGE is the
  // exception here: it completes, and the cancel takes effect when SECOND_LOCATION has started.
  // From COMPLETION on the run goes through to its end. For those rows `last_started` is just a
  // filler and is not compared.
  const std::vector<Case> cases = {
      {AnalysisStage::CLASSIFY, true, AnalysisStage::CLASSIFY},
      {AnalysisStage::NATIVE_TEXT, true, AnalysisStage::NATIVE_TEXT},
      {AnalysisStage::SCANNED_PAGES, true, AnalysisStage::SCANNED_PAGES},
      {AnalysisStage::CANCEL_CHECK, true, AnalysisStage::CANCEL_CHECK},
      {AnalysisStage::NAME_COVERAGE, true, AnalysisStage::SECOND_LOCATION},
      {AnalysisStage::SECOND_LOCATION, true, AnalysisStage::SECOND_LOCATION},
      {AnalysisStage::COMPLETION, false, {}},
      {AnalysisStage::MASKS, false, {}},
      {AnalysisStage::VERSION_CHECK, false, {}},
      {AnalysisStage::NEIGHBORS, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cancel_at));
    CancelEvent cancel;
    Analysis analysis;
    seed_words(analysis.cache, pdf, 1, scanned_afm_words());
    analysis.at_stage = [&](AnalysisStage s) {
      if (s == c.cancel_at) cancel.set();
    };
    // The event reaches the analysis through this binding and not through its settings. `cancel`
    // is declared earlier and so destroyed later, which means the binding never outlives the event
    // it points to.
    const analysis_control_detail::SlotBinding bound(&cancel);
    std::optional<AnalysisFindings<Finding>> result;
    // Only the cancellation is caught. Another exception leaves the loop and fails the test
    // instead of counting as a cancelled run.
    try {
      result = analysis.run(pdf, DetectionOptions{});
    } catch (const AnalysisCancelled&) {
    }
    EXPECT_EQ(result.has_value(), !c.cancelled);
    if (result) {
      // A late cancel must leave no trace in the result: the same findings in the same order as in
      // the undisturbed run, with the last stage reached.
      EXPECT_EQ(std::vector<Finding>(*result), std::vector<Finding>(expected));
      EXPECT_EQ(analysis.seen.stages.back(), AnalysisStage::NEIGHBORS);
    } else {
      EXPECT_EQ(analysis.seen.stages.back(), c.last_started);
    }
  }
}

// ---------------------------------------------------------------- source changes

TEST_F(AnalyzePdf, AFileChangedBeforeTheNativeReadOrLaterFailsAtItsCheck) {
  fixtures::TempDir dir;
  struct Case {
    const char* name;
    AnalysisStage change_at;
    AnalysisStage fails_at;
  };
  // The two rows cover the two places where a change is noticed. A change at RUN_STATE is caught
  // before native text is used, and a change at COMPLETION is caught when the finished work is
  // checked.
  const std::vector<Case> cases = {
      {"changed before the native text is read", AnalysisStage::RUN_STATE,
       AnalysisStage::NATIVE_SOURCE},
      {"changed during the stages", AnalysisStage::COMPLETION, AnalysisStage::VERSION_CHECK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The document is written again for each case because the previous case has altered it. Its
    // words are placed after that, so that they belong to the new file.
    const fs::path pdf = document_pdf(dir / "mixed.pdf", {kNativeAfmPage, std::nullopt});
    Analysis analysis;
    seed_words(analysis.cache, pdf, 1, scanned_afm_words());
    analysis.at_stage = [&](AnalysisStage s) {
      if (s == c.change_at) {
        // A line that starts with % is a comment in a PDF. The file becomes different while its
        // pages stay the same, so the error comes from the change of the file and not from damaged
        // content.
        fixtures::write_file(pdf, fixtures::read_file(pdf) + "\n% rewritten\n");
      }
    };
    try {
      analysis.run(pdf, DetectionOptions{});
      // ADD_FAILURE records the failure and goes on, so the stage comparison after the handler
      // still runs and shows how far the analysis came.
      ADD_FAILURE() << "no SourceChangedError";
    } catch (const SourceChangedError& e) {
      EXPECT_STREQ(e.what(), "Source PDF changed. Re-analysis is required.");
    }
    EXPECT_EQ(analysis.seen.stages.back(), c.fails_at);
  }
}

// ---------------------------------------------------------------- native merge

TEST_F(AnalyzePdf, AmountsComeFromGlyphsOnceAndNumbersMarkTheirTypedFinding) {
  fixtures::TempDir dir;
  const fs::path pdf =
      document_pdf(dir / "native.pdf", {{{"Βεβαίωση αποδοχών του έτους 2024", "ΑΦΜ: " + kAfm1,
                                          "Καθαρό ποσό πληρωμής: 1.234,56 €"}}});
  Analysis analysis;
  // All three switches see the same digits: the tax number and the amount each match a typed
  // detector and the all-numbers search. That overlap is what the merge has to resolve.
  const AnalysisFindings<Finding> result =
      analysis.run(pdf, only({&DetectionOptions::afm, &DetectionOptions::money_amount,
                              &DetectionOptions::all_numbers}));
  const auto afm = of_type(result, FindingType::AFM);
  ASSERT_EQ(afm.size(), 1u);
  EXPECT_EQ(afm[0]->text, kAfm1);
  EXPECT_TRUE(afm[0]->bbox.has_value());
  // The flag is how the all-numbers search leaves its mark on a typed finding: the number counts
  // as covered, and no second finding is made for it.
  EXPECT_TRUE(afm[0]->all_numbers_covered);
  const auto money = of_type(result, FindingType::MONEY_AMOUNT);
  ASSERT_EQ(money.size(), 1u);
  EXPECT_TRUE(money[0]->bbox.has_value());
  // A source other than "regex" shows that the amount did not come from the plain text pattern,
  // and the count of one above rules out a second copy from there.
  EXPECT_NE(money[0]->source, "regex");
  for (const Finding& f : result) {
    // No all-numbers finding stands at the place of a typed one.
    if (f.source != "all_numbers") continue;
    EXPECT_NE(f.text, kAfm1);
    // Searching for a part of the amount also catches a finding that holds just its beginning,
    // which a comparison with the full text would miss.
    EXPECT_EQ(f.text.find("1.234"), std::string::npos) << f.text;
  }
}

// ---------------------------------------------------------------- scanned duplicates

TEST_F(AnalyzePdf, EachRepeatedValueIsFoundAtEachOfItsPlaces) {
  fixtures::TempDir dir;
  const fs::path pdf = document_pdf(dir / "scan.pdf", {std::nullopt});
  Analysis analysis;
  std::vector<OcrWord> words;
  // Each value stands twice, on neighbouring lines with the same label. Text and page are equal,
  // so the position is all that tells the two apart.
  const std::vector<std::vector<std::string>> lines = {{"ΑΦΜ:", kAfm2},
                                                       {"ΑΦΜ:", kAfm2},
                                                       {"Email:", "maria@example.com"},
                                                       {"Email:", "maria@example.com"},
                                                       {"Ποσό:", "1.234,56", "€"},
                                                       {"Ποσό:", "1.234,56", "€"}};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines start at 200, 350 and so on to 950 pixels. With words 20 pixels high, no line touches
    // the next.
    const int top = 200 + 150 * static_cast<int>(i);
    for (OcrWord& w : line_words(lines[i], 200, top, static_cast<int>(i) + 1)) words.push_back(w);
  }
  // The words are copied and not moved, because their number is needed again for the check of the
  // neighbour boxes.
  seed_words(analysis.cache, pdf, 0, words);
  const AnalysisFindings<Finding> result = analysis.run(
      pdf,
      only({&DetectionOptions::afm, &DetectionOptions::emails, &DetectionOptions::money_amount}));
  for (const FindingType type : {FindingType::AFM, FindingType::EMAIL, FindingType::MONEY_AMOUNT}) {
    SCOPED_TRACE(static_cast<int>(type));
    const auto found = of_type(result, type);
    ASSERT_EQ(found.size(), 2u);
    ASSERT_TRUE(found[0]->bbox && found[1]->bbox);
    // Two findings with different tops prove two places. A count of two alone would also accept
    // the same place reported twice.
    EXPECT_NE(found[0]->bbox->y0, found[1]->bbox->y0);
    // Here this is 14 boxes: four lines of two words and two lines of three, whatever the type of
    // the finding.
    EXPECT_FALSE(found[0]->ocr_only);
    // Every finding of a scanned page carries the page's word boxes.
    EXPECT_EQ(found[0]->neighbor_boxes.size(), words.size());
  }
}

// ---------------------------------------------------------------- completion order

TEST_F(AnalyzePdf, APageThatMayBeCompletedMovesItsFindingsToTheEnd) {
  fixtures::TempDir dir;
  // The quotation marks of the first page are a company-name boundary; the
  // second page has none.
  const fs::path pdf =
      document_pdf(dir / "two.pdf", {{{"Σύμβαση με την εταιρεία «Δοκιμή»", "ΑΦΜ " + kAfm1}},
                                     {{"Βεβαίωση αποδοχών του έτους 2024", "ΑΦΜ " + kAfm2}}});
  struct Case {
    const char* name;
    DetectionOptions options;
    std::vector<int> afm_pages;
  };
  // Both rows run on the same file, and the company-name switch is the only difference. It lets
  // page 0 be completed because of its quotation marks, and its findings are then taken out and
  // put back after those of page 1. Code that reads the result must not expect page order.
  const std::vector<Case> cases = {
      {"no completion: page order", only({&DetectionOptions::afm}), {0, 1}},
      {"completion moves the first page's findings last",
       only({&DetectionOptions::afm, &DetectionOptions::company_name}),
       {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Analysis analysis;
    const AnalysisFindings<Finding> result = analysis.run(pdf, c.options);
    std::vector<int> pages;
    // `of_type` keeps the order of the result, so the page numbers collected here show the order
    // in which the analysis left the findings.
    for (const Finding* f : of_type(result, FindingType::AFM)) pages.push_back(f->page_number);
    EXPECT_EQ(pages, c.afm_pages);
  }
}

// ---------------------------------------------------------------- stamps

TEST_F(AnalyzePdf, StampBoxesHoldTheStampOnThePageAsShown) {
  fixtures::StampImagePage corner;
  corner.image_box = {0, 0, 50, 40};
  fixtures::StampImagePage offset;
  // The page still measures 612 by 792 points, but its corner is at (100, 200). The image at x 472
  // to 572 and y 292 to 372 is therefore shown at 372 to 472 across and 92 to 172 up. Ignoring the
  // origin would shift the box by 100 and 200 points.
  offset.media_box = {100, 200, 712, 992};
  offset.image_box = {472, 292, 572, 372};
  fixtures::StampImagePage turned;
  turned.rotate = 90;
  fixtures::StampImagePage offset_turned = offset;
  offset_turned.rotate = 90;
  struct Case {
    const char* name;
    fixtures::StampImagePage page;
    std::optional<BBox> exact;
  };
  // The first row can state its box directly: 40 points up from the bottom of a page 842 high
  // means 802 to 842 counted from the top. The others are checked against the rendered pixels,
  // which also covers the turn of the page.
  const std::vector<Case> cases = {
      {"bottom-left corner of an A4 page", corner, BBox{0, 842 - 40, 50, 842}},
      {"media box off the origin", offset, std::nullopt},
      {"rotate 90", turned, std::nullopt},
      {"offset and rotate 90", offset_turned, std::nullopt},
  };
  fixtures::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path pdf = fixtures::stamp_image_pdf(dir / "stamp.pdf", c.page);
    Analysis analysis;
    // An empty list still counts as a stored result, so the page is treated as read and as having
    // no words.
    seed_words(analysis.cache, pdf, 0, {});
    const AnalysisFindings<Finding> result = analysis.run(pdf, only({&DetectionOptions::stamp}));
    const auto stamps = of_type(result, FindingType::STAMP);
    ASSERT_EQ(stamps.size(), 1u);
    ASSERT_TRUE(stamps[0]->bbox);
    const BBox box = *stamps[0]->bbox;
    if (c.exact) {
      EXPECT_EQ(box, *c.exact);
    }
    // Every dark pixel of the page's render lies inside the box.
    const Image render = render_page_to_image(pdf::Document::open(pdf).load_page(0), DEFAULT_DPI);
    // The finding's box is in points, 72 to the inch, and the render is in pixels. This factor
    // brings the box to the scale of the render.
    const double k = DEFAULT_DPI / 72.0;
    int dark = 0;
    int outside = 0;
    for (int y = 0; y < render.height(); ++y) {
      for (int x = 0; x < render.width(); ++x) {
        if (render.at(x, y, 0) >= 128) continue;
        ++dark;
        // One pixel of slack on each side allows for rounding when the edges of the box are scaled
        // and the image is drawn.
        if (x < box.x0 * k - 1 || x > box.x1 * k + 1 || y < box.y0 * k - 1 || y > box.y1 * k + 1) {
          ++outside;
        }
      }
    }
    EXPECT_EQ(outside, 0);
    // A blank render would have no dark pixel outside the box either, so the check above needs at
    // least one dark pixel to mean anything.
    EXPECT_GT(dark, 0);
  }
}

// ---------------------------------------------------------------- workers

TEST_F(AnalyzePdf, PagesOnEveryWorkerGiveWhatOneWorkerGives) {
  fixtures::TempDir dir;
  // Pages of every pass: quoted company names (completion moves their
  // findings), labelled fields and amounts (the structured merge), names,
  // and scanned pages between them.
  const std::vector<std::vector<std::string>> texts = {
      {"Σύμβαση με την εταιρεία «Δοκιμή Α.Ε.»", "ΑΦΜ: " + kAfm1,
       "Καθαρό ποσό πληρωμής: 1.234,56 €"},
      {"Ονοματεπώνυμο: Μαρία Παπαδοπούλου", "ΑΦΜ: " + kAfm2, "Τηλέφωνο: 2101234567"},
      {"Ο εκμισθωτής Νίκος Γεωργίου του Ιωάννη", "και η μισθώτρια Ελένη Δημητρίου",
       "Email: maria@example.com"}};
  std::vector<PageLines> pages;
  // Pages 3, 7 and 11 are scanned. The nine others take the three texts in turn by page number,
  // which uses each text three times.
  for (int i = 0; i < 12; ++i) {
    if (i % 4 == 3) {
      pages.push_back(std::nullopt);
    } else {
      pages.push_back(texts[static_cast<std::size_t>(i) % texts.size()]);
    }
  }
  const fs::path pdf = document_pdf(dir / "pages.pdf", pages);
  DetectionOptions options = DetectionOptions{};
  options.company_name = true;
  options.money_amount = true;
  options.phones = true;
  options.emails = true;
  options.all_numbers = true;
  std::vector<AnalysisFindings<Finding>> results;
  std::vector<Observed> seen;
  // One worker comes first because `results[0]` is the reference for the other settings. Each
  // setting has its own cache, so no run can profit from the work of another.
  for (const int workers : {1, 0, 4}) {
    Analysis analysis;
    analysis.workers = workers;
    // The start and step must match the rule `i % 4 == 3` above, since these are the pages without
    // native text.
    for (int p = 3; p < 12; p += 4) seed_words(analysis.cache, pdf, p, scanned_afm_words());
    results.push_back(analysis.run(pdf, options));
    seen.push_back(analysis.seen);
  }
  // A lower limit keeps the comparison from passing on empty or nearly empty results.
  ASSERT_GE(results[0].size(), 20u);
  for (std::size_t i = 1; i < results.size(); ++i) {
    // Equality covers the order as well as the content, so findings joined in the order the
    // workers finish would fail here.
    EXPECT_EQ(std::vector<Finding>(results[i]), std::vector<Finding>(results[0]));
    EXPECT_EQ(seen[i].progress, seen[0].progress);
    // Progress calls must also arrive in the same order and under the same stages, although pages
    // may be finished in another order.
    EXPECT_EQ(seen[i].progress_stages, seen[0].progress_stages);
  }
}

// Every native document of the corpus: the text-layer location of each page
// on the pool joins its occurrences as one worker does.
TEST_F(AnalyzePdf, NativeCorpusDocumentsOnEveryWorkerGiveWhatOneWorkerGives) {
  DetectionOptions options;
  // Going through the table turns on all switches it lists, so a switch added there is covered by
  // this test as well.
  for (const auto& field : DETECTION_OPTION_FIELDS) options.*field.second = true;
  for (const fixtures::CorpusCase& c : fixtures::corpus_cases()) {
    // No OCR words are placed in this test, so it keeps to the variant of the corpus that has
    // native text.
    if (c.variant != fixtures::CorpusVariant::native) continue;
    SCOPED_TRACE(fixtures::corpus_case_name(c));
    const fixtures::CorpusFile file(c);
    std::vector<AnalysisFindings<Finding>> results;
    std::vector<Observed> seen;
    for (const int workers : {1, 0, 3}) {
      Analysis analysis;
      analysis.workers = workers;
      results.push_back(analysis.run(file.pdf, options));
      seen.push_back(analysis.seen);
    }
    // A document may give more findings than it has listed values, so this is a lower limit and
    // not a count. It also keeps the comparisons below from running on empty lists.
    ASSERT_GE(results[0].size(), file.document.values.size());
    for (std::size_t i = 1; i < results.size(); ++i) {
      EXPECT_EQ(std::vector<Finding>(results[i]), std::vector<Finding>(results[0]));
      EXPECT_EQ(seen[i].progress, seen[0].progress);
      // The list of stages is compared too: the number of workers may change how a stage is
      // carried out, but not which stages run or in what order.
      EXPECT_EQ(seen[i].stages, seen[0].stages);
      EXPECT_EQ(seen[i].progress_stages, seen[0].progress_stages);
    }
  }
}

// ---------------------------------------------------------------- result

TEST_F(AnalyzePdf, FindingsCarryTheAnalysedVersionAndOnlyScannedPagesHaveNeighbours) {
  fixtures::TempDir dir;
  const fs::path pdf = document_pdf(dir / "mixed.pdf", {kNativeAfmPage, std::nullopt});
  Analysis analysis;
  seed_words(analysis.cache, pdf, 1, scanned_afm_words());
  const AnalysisFindings<Finding> result = analysis.run(pdf, only({&DetectionOptions::afm}));
  std::vector<int> pages;
  for (const Finding& f : result) {
    pages.push_back(f.page_number);
    // The version is worked out again from the file after the run, so the findings must refer to
    // the file as it is on disk now.
    EXPECT_EQ(f.source_version, document_version(pdf));
    EXPECT_FALSE(f.ocr_only);
    // Page 1 is the scanned page and has two words, so its finding carries two boxes. The finding
    // of native page 0 carries none.
    EXPECT_EQ(f.neighbor_boxes.size(), f.page_number == 1 ? scanned_afm_words().size() : 0u);
  }
  // One finding on each page, native before scanned. The list also shows that the loop above
  // really checked both kinds of page.
  EXPECT_EQ(pages, (std::vector<int>{0, 1}));
}

}  // namespace
}  // namespace quorvel
