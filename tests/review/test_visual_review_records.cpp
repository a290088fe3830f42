/*
 * Checks the numbers, labels and summary text behind a page-by-page review of findings in PDF
 * documents. The geometry and record tests feed plain values and compare results directly. The
 * summary tests build small PDFs in a temporary folder, pair them with reviews and a result, let
 * write_review_summary write its text file and read that file back. A page key is a document index
 * and a page index, both from zero, so the reviews must be passed in the order the result's
 * indices assume.
 */
#include "review/visual_review_records.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <future>
#include <mutex>

#include "base/palette.h"
#include "pdf/engine_lock.h"
#include "records/finding_sources.h"
#include "support/test_files.h"
#include "support/visual_review_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::visual_review;
using fixtures::TempDir;

namespace {

// The local time zone set to UTC while the object lives.
class UtcZone {
 public:
  // Members are initialised before the constructor body runs, so tzset already reads the TZ value
  // that env_ has set.
  UtcZone() : env_("TZ", "UTC") { tzset(); }
  ~UtcZone() { tzset(); }

 private:
  fixtures::EnvGuard env_;
};

}  // namespace

// A margin of 16 pixels comes off each viewport side: 640 leaves 624, and 624 / 1286 (about 0.485)
// is below 804 / 909 (about 0.885), so the height decides. A page or viewport side of zero or less
// gives 1.0 instead of a division by zero or a negative zoom.
TEST(VisualReviewGeometry, FitZoomNeverEnlargesAndHasNoLowerBound) {
  struct Case {
    double pw, ph, vw, vh, expected;
  };
  const Case cases[] = {
      {909, 1286, 820, 640, 624.0 / 1286},  // the height is the tighter side
      {909, 1286, 2000, 1500, 1.0},         // fitting never enlarges
      {909, 1286, 10, 640, 1.0 / 909},      // a viewport under 17 pixels counts as 1
      {0, 1286, 820, 640, 1.0},
      {909, -1, 820, 640, 1.0},
      {909, 1286, 0, 640, 1.0},
      {909, 1286, 820, -5, 1.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(fit_page_zoom(c.pw, c.ph, c.vw, c.vh), c.expected)
        << c.pw << "x" << c.ph << " in " << c.vw << "x" << c.vh;
  }
}

// An axis shorter than the viewport gets half the slack on each side: (800 - 400) / 2 = 200, so
// the region runs from -200 to 600. A longer axis starts at 0 and keeps its full length. The odd
// width 401 shows that halves are not rounded.
TEST(VisualReviewGeometry, RegionCentresTheSmallerAxes) {
  using Region = std::array<double, 4>;
  EXPECT_EQ(centered_page_region(400, 300, 800, 600), (Region{-200, -150, 600, 450}));
  EXPECT_EQ(centered_page_region(1000, 300, 800, 600), (Region{0, -150, 1000, 450}));
  EXPECT_EQ(centered_page_region(401, 300, 800, 600), (Region{-199.5, -150, 600.5, 450}));
}

// The screen is divided by the scale, loses 60 in width and 80 in height, and is capped at 1280 x
// 900: 1920 x 1080 at 1.5 becomes 1280 x 720, then 1220 x 640. The minimum is 1040 x 640 but stays
// within the window, so 1000 x 600 gives 940 x 520 for both.
TEST(VisualReviewGeometry, WindowSizeAndMinimum) {
  struct Case {
    int sw, sh;
    double scale;
    WindowSize expected;
  };
  const Case cases[] = {
      {1366, 768, 1.0, {1280, 688, 1040, 640}},
      {1024, 768, 1.0, {964, 688, 964, 640}},
      {1920, 1080, 1.5, {1220, 640, 1040, 640}},
      {2560, 1440, 1.0, {1280, 900, 1040, 640}},
      {1000, 600, 1.0, {940, 520, 940, 520}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(review_window_size(c.sw, c.sh, c.scale), c.expected) << c.sw << "x" << c.sh;
  }
}

// The steps lie at 1 and 4 findings. Level names are matched exactly, so "high" in lower case
// throws instead of falling back to a default.
TEST(VisualReviewRecords, RiskLevelsAndLabels) {
  EXPECT_EQ(page_risk(0), "Low");
  EXPECT_EQ(page_risk(1), "Medium");
  EXPECT_EQ(page_risk(3), "Medium");
  EXPECT_EQ(page_risk(4), "High");
  EXPECT_EQ(page_risk(40), "High");
  EXPECT_EQ(risk_label("Low"), "Χαμηλό");
  EXPECT_EQ(risk_label("Medium"), "Μεσαίο");
  EXPECT_EQ(risk_label("High"), "Υψηλό");
  EXPECT_THROW(risk_label("high"), std::out_of_range);
  EXPECT_EQ(risk_color("Low"), palette::SUCCESS);
  EXPECT_EQ(risk_color("Medium"), palette::WARNING);
  EXPECT_EQ(risk_color("High"), palette::DANGER);
  EXPECT_THROW(risk_color(""), std::out_of_range);
}

// A suffix follows the value when the confidence is REVIEW, and the source decides its wording: a
// number that failed its check gets the request for visual confirmation, a name from "ner" gets
// REVIEW alone. The confidence is asserted first because the label depends on it.
TEST(VisualReviewRecords, FindingLabels) {
  const Finding high = fixtures::afm_on(0, "123456789");
  ASSERT_EQ(high.confidence(), Confidence::HIGH);
  EXPECT_EQ(finding_display_label(high), std::string(finding_type_label(FindingType::AFM)) +
                                             ":  123456789");

  const Finding failed(FindingType::AFM, "123456780", 0,
                       std::string(finding_source::tax_label_failed_afm));
  ASSERT_EQ(failed.confidence(), Confidence::REVIEW);
  EXPECT_EQ(finding_display_label(failed),
            std::string(finding_type_label(FindingType::AFM)) +
                ":  123456780 — REVIEW — Χρειάζεται οπτική επιβεβαίωση");

  const Finding person(FindingType::NAME, "Γιώργος Παπαδόπουλος", 2, "ner");
  ASSERT_EQ(person.confidence(), Confidence::REVIEW);
  EXPECT_EQ(finding_display_label(person), std::string(finding_type_label(FindingType::NAME)) +
                                               ":  Γιώργος Παπαδόπουλος — REVIEW");
}

// Each change starts from an equal copy, so one differing member must be enough. Coordinates
// compare without tolerance.
TEST(VisualReviewRecords, ManualBoxEquality) {
  const ManualBox a{1, 2, {10, 20.5, 30, 40}, true};
  ManualBox b = a;
  EXPECT_EQ(a, b);
  b.active = false;
  EXPECT_NE(a, b);
  b = a;
  b.ocr_box[1] = 20.25;
  EXPECT_NE(a, b);
}

TEST(VisualReviewRecords, PageCountAndItsErrors) {
  TempDir dir;
  EXPECT_EQ(pdf_page_count(fixtures::paged_pdf(dir / "five.pdf", 5)), 5);

  fixtures::write_file(dir / "not.pdf", "plain text, no PDF at all");
  EXPECT_ANY_THROW(pdf_page_count(dir / "not.pdf"));
  EXPECT_ANY_THROW(pdf_page_count(dir / "missing.pdf"));
  // The lock is free again: another thread takes it at once.
  auto other = std::async(std::launch::async, [] {
    // Tried on a second thread because a try by a thread that already holds the mutex is undefined
    // or, for a recursive one, succeeds, and would prove nothing.
    std::unique_lock lock(ENGINE_LOCK(), std::try_to_lock);
    return lock.owns_lock();
  });
  EXPECT_TRUE(other.get());
  EXPECT_EQ(pdf_page_count(dir / "five.pdf"), 5);
}

// ---------------------------------------------------------------- summary

namespace {

struct Counts {
  std::string total, with_findings, visited, high, manual, toggles, vezizeed, excluded;
};

// The statistics lines of a summary, by their labels.
Counts counts_of(const std::string& text) {
  // The label must match with its padding and colon. The value ends at the next line break or,
  // without one, at the end of the text. The marker for a missing label equals no expected value,
  // so the comparison fails visibly.
  const auto value = [&](std::string_view label) {
    const auto at = text.find(label);
    if (at == std::string::npos) return std::string("<missing>");
    const auto start = at + label.size();
    return text.substr(start, text.find('\n', start) - start);
  };
  return {value("  Συνολικές σελίδες               : "),
          value("  Σελίδες με ευρήματα             : "),
          value("  Σελίδες επισκεφθείσες           : "),
          value("  Σελίδες Υψηλού Ρίσκου           : "),
          value("  Χειροκίνητα vezizeion boxes     : "),
          value("  Toggle διορθώσεις               : "),
          value("  Ευρήματα που vezizeed            : "),
          value("  Ευρήματα εξαιρεθέντα (FP)       : ")};
}

// Boxes come before corrections in the parameters but after them in the aggregate, so the two must
// not be swapped when either list changes.
VisualReviewResult result_of(std::set<PageKey> visited, std::vector<ManualBox> boxes = {},
                             int corrections = 0) {
  return {{}, std::move(visited), corrections, std::move(boxes), true};
}

}  // namespace

// Only the last extension is replaced, so ".v2" stays in the name.
TEST(ReviewSummary, PathBesideTheOutput) {
  EXPECT_EQ(review_summary_path("/out/a_vezizeed.pdf"), fs::path("/out/a_vezizeed_review_summary.txt"));
  EXPECT_EQ(review_summary_path("/out/report.v2.pdf"), fs::path("/out/report.v2_review_summary.txt"));
}

TEST(ReviewSummary, StatisticsOverGeneratedDocuments) {
  TempDir dir;
  const fs::path three = fixtures::paged_pdf(dir / "three.pdf", 3);
  const fs::path four = fixtures::paged_pdf(dir / "four.pdf", 4);
  const fs::path out = dir / "out_vezizeed.pdf";

  struct Case {
    const char* name;
    std::vector<FileReview> reviews;
    VisualReviewResult result;
    Counts expected;
  };
  // In the first case 3 + 4 pages make 7. Findings lie on pages 0 and 2 of one document and 0 and
  // 1 of the other: 4 pages, 2 of them visited. Only the page with 4 findings is High, as 3 is
  // still Medium. The inactive box is left out, giving 2. One cleared tick among 9 findings gives
  // 8/9 and 1 excluded; a review without a tick list has them all ticked.
  std::vector<Case> cases;
  // Three findings on page 0 of the first document, four on page 1 of the
  // second; page 0 of the second too, so the same index counts twice.
  cases.push_back({"three against four",
                   {fixtures::review_with_pages(three, {0, 0, 0, 2}, {true, false, true, true}),
                    fixtures::review_with_pages(four, {1, 1, 1, 1, 0})},
                   result_of({{0, 0}, {0, 1}, {1, 1}, {1, 3}},
                             {{0, 0, {1, 2, 3, 4}, true},
                              {1, 1, {1, 2, 3, 4}, false},
                              {1, 2, {5, 6, 7, 8}, true}},
                             3),
                   {"7", "4", "4  (με ευρήματα: 2/4)", "1", "2", "3", "8/9", "1"}});
  cases.push_back({"no findings",
                   {fixtures::review_with_pages(three, {}), fixtures::review_with_pages(four, {})},
                   result_of({{0, 1}}),
                   {"7", "0", "1  (με ευρήματα: 0/0)", "0", "0", "0", "0/0", "0"}});
  // A page counts as having findings whether they are ticked or not, so three pages remain while
  // the ticks give 0/3.
  cases.push_back({"everything unticked",
                   {fixtures::review_with_pages(three, {0, 1, 2}, {false, false, false})},
                   result_of({}),
                   {"3", "3", "0  (με ευρήματα: 0/3)", "0", "0", "0", "0/3", "3"}});
  for (const Case& c : cases) {
    // The cases share one output path, so each write must replace the summary before it.
    const fs::path written = write_review_summary(out, c.result, c.reviews);
    EXPECT_EQ(written, dir / "out_vezizeed_review_summary.txt");
    const Counts got = counts_of(fixtures::read_file(written));
    const Counts& want = c.expected;
    EXPECT_EQ(got.total, want.total) << c.name;
    EXPECT_EQ(got.with_findings, want.with_findings) << c.name;
    EXPECT_EQ(got.visited, want.visited) << c.name;
    EXPECT_EQ(got.high, want.high) << c.name;
    EXPECT_EQ(got.manual, want.manual) << c.name;
    EXPECT_EQ(got.toggles, want.toggles) << c.name;
    EXPECT_EQ(got.vezizeed, want.vezizeed) << c.name;
    EXPECT_EQ(got.excluded, want.excluded) << c.name;
  }
}

// The whole text is compared, which fixes labels, padding, line separators and the absence of a
// break after the last line. The date line is in local time, hence the UTC zone and the fixed
// clock.
TEST(ReviewSummary, ExactTextAndReplacement) {
  UtcZone utc;
  TempDir dir;
  const fs::path doc = fixtures::paged_pdf(dir / "in.pdf", 2);
  const fs::path out = dir / "in_vezizeed.pdf";
  std::vector<FileReview> reviews{fixtures::review_with_pages(doc, {1, 1}, {true, false})};
  const Clock at = [] { return std::time_t{1767225600}; };  // 2026-01-01 00:00:00 UTC
  const std::string nl(platform::kLineSeparator);
  const std::string golden =
      "Quorvel PDF — Review Summary" + nl +
      "============================================" + nl +
      "Ημερομηνία/Ώρα                    : 2026-01-01 00:00:00" + nl +
      "Αρχείο εξόδου                     : in_vezizeed.pdf" + nl +
      nl +
      "Στατιστικά:" + nl +
      "  Συνολικές σελίδες               : 2" + nl +
      "  Σελίδες με ευρήματα             : 1" + nl +
      "  Σελίδες επισκεφθείσες           : 2  (με ευρήματα: 1/1)" + nl +
      "  Σελίδες Υψηλού Ρίσκου           : 0" + nl +
      "  Χειροκίνητα vezizeion boxes     : 1" + nl +
      "  Toggle διορθώσεις               : 5" + nl +
      "  Ευρήματα που vezizeed            : 1/2" + nl +
      "  Ευρήματα εξαιρεθέντα (FP)       : 1" + nl +
      nl +
      "Δήλωση Χρήστη:" + nl +
      "  Ο χρήστης επιβεβαίωσε τον έλεγχο του εγγράφου στην επεξεργασία ευρημάτων" + nl +
      "  και αποδέχεται την ευθύνη για το τελικό αποτέλεσμα της απαλοιφής.";
  // Longer than the new text, so a write that did not truncate the file would leave a tail and
  // fail the comparison.
  fixtures::write_file(dir / "in_vezizeed_review_summary.txt", "an older summary, longer than the new one " + golden);
  const fs::path written =
      write_review_summary(out, result_of({{0, 0}, {0, 1}}, {{0, 1, {1, 1, 9, 9}, true}}, 5),
                           reviews, at);
  EXPECT_EQ(fixtures::read_file(written), golden);

  // A second call replaces the file with the new text.
  reviews[0].checked = {true, true};
  write_review_summary(out, result_of({}), reviews, at);
  const std::string second = fixtures::read_file(written);
  EXPECT_NE(second.find("  Ευρήματα που vezizeed            : 2/2" + nl), std::string::npos);
  EXPECT_NE(second.find("  Σελίδες επισκεφθείσες           : 0  (με ευρήματα: 0/1)" + nl),
            std::string::npos);
  EXPECT_TRUE(second.starts_with("Quorvel PDF — Review Summary" + nl));
  EXPECT_EQ(second.find("an older summary"), std::string::npos);
}

// The total needs the page count of each document, so one that cannot be opened makes the call
// throw, and no partial summary may stay behind.
TEST(ReviewSummary, AnUnreadableDocumentWritesNothing) {
  TempDir dir;
  fixtures::write_file(dir / "bad.pdf", "not a pdf");
  std::vector<FileReview> reviews{fixtures::review_with_pages(dir / "bad.pdf", {0})};
  EXPECT_ANY_THROW(write_review_summary(dir / "bad_vezizeed.pdf", result_of({}), reviews));
  EXPECT_FALSE(fs::exists(dir / "bad_vezizeed_review_summary.txt"));
}
