/*
 * Checks how a verification report, together with the output path, turns into a state, a title, a
 * text and two flags. Reports start from one of two JSON baselines, a quick export or a full pass,
 * and helpers change a few keys, so a row shows which deviation moves the verdict. Expected texts
 * are joined from the Greek constants below with blank lines between blocks, so order and spacing
 * count as much as wording. present_report takes report and path directly; present_result takes a
 * result carrying report, error and path, plus a residual outcome. Tests that build review blocks
 * hold a TestDigestKey throughout.
 */
#include "report/result_presentation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "residual/residual_review.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

using namespace quorvel;
using Json = nlohmann::ordered_json;

namespace {

// Main sentence expected for TECHNICAL_FAILURE. Its last part tells the reader that a check which
// did not finish is no proof of data left behind; that claim belongs to kConfirmed.
const std::string kTechnical =
    "Δεν ήταν δυνατή η ολοκλήρωση της επαλήθευσης. Απαιτείται επανάληψη του ελέγχου ή "
    "διόρθωση της εξαγωγής. Αυτό δεν αποτελεί επιβεβαίωση υπολειπόμενων προσωπικών στοιχείων.";
const std::string kVerified = "Το αρχείο αποθηκεύτηκε και η επαλήθευση αρχείου ολοκληρώθηκε.";
// Expected for REVIEW_REQUIRED when no alert is open. With open alerts a sentence giving their
// number takes its place.
const std::string kPending =
    "Η συνολική επαλήθευση παραμένει εκκρεμής. Ελέγξτε την αναφορά επαλήθευσης.";
const std::string kConfirmed =
    "Απαιτείται διόρθωση πριν το αρχείο θεωρηθεί ασφαλές για χρήση.";
// Begins with a single newline, so it extends the kConfirmed block instead of opening a new one;
// blocks are parted by two.
const std::string kAlsoTechnical = "\nΕπιπλέον, δεν ολοκληρώθηκαν όλοι οι έλεγχοι επαλήθευσης.";
// Ends in a newline because kPending or kTechnical follows directly, within the same block.
const std::string kCorrection =
    "Η διόρθωση εφαρμόστηκε. Η επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.\n";
const std::string kNoFile = "Δεν βρέθηκε αποθηκευμένο αρχείο εξόδου.";
const std::string kFile = "Το αρχείο αποθηκεύτηκε ως:\nscan_vezizeed.pdf";
// Used where a check failed or the report shows no finished scan. It reads kFile while it is
// initialised, so it must stay below it: strings at namespace scope are built in order of
// definition within one source file.
const std::string kFileNotYet =
    kFile + "\n\nΔεν έχει ακόμη ολοκληρωθεί η επαλήθευσή του.";
// The automatic and the raw count are printed even at zero, whereas a line such as the one for
// open alerts is left out when its count is zero.
const std::string kNoLines = "0 ελέγχθηκαν αυτόματα\n0 αρχικές ειδοποιήσεις";
// As the only reason of a quick report this is the expected outcome and gives EXPORTED; beside a
// second reason the same report needs review.
const std::string kSkipped = "Residual verification coverage incomplete";
// The reason that may explain a FAIL without making it technical: alone, or beside a mere warning,
// the state stays REVIEW_REQUIRED.
const std::string kResidualReason = "Unresolved residual alerts require manual review";

// An output on disk for the presentations that need one.
struct Output {
  fixtures::TempDir dir;
  // Built from dir, so dir must stay declared above it: members are initialised in order of
  // declaration.
  std::filesystem::path path = dir / "scan_vezizeed.pdf";
  // A regular file at this path is all the tests need, so the content merely starts like a PDF.
  // The file name has to match the one spelled out in kFile.
  Output() { fixtures::write_file(path, "%PDF-1.4 written"); }
};

// Baseline for EXPORTED: both verdicts are WARNING and the skipped scan is the single reason. It
// has neither a review block nor a summary, so no count lines are expected and can_review is
// false.
Json quick_report() {
  return Json{{"source_version_status", "valid"},
              {"hidden_data_sanitization_status", "completed"},
              {"residual_scan_status", "skipped"},
              {"preflight_status", "WARNING"},
              {"reasons", Json::array({kSkipped})},
              {"export_mode", "quick"},
              {"product_preflight_status", "WARNING"}};
}

// Baseline for VERIFIED. The tests either break one entry of it to see the verdict fall, or add a
// summary or block to see the count lines appear.
Json full_pass_report() {
  return Json{{"source_version_status", "valid"},
              {"hidden_data_sanitization_status", "completed"},
              {"residual_scan_status", "clean"},
              {"preflight_status", "PASS"},
              {"reasons", Json::array()},
              {"export_mode", "full"},
              {"product_preflight_status", "PASS"}};
}

// Five plain ints, so the order is easy to mix up: open, confirmed, dismissed by eye, cleared
// automatically, raw. summary(0, 1, 0, 0, 1) is one raw alert that was confirmed. Nothing here
// checks that the numbers add up.
Json summary(int unresolved, int confirmed, int acknowledged, int cleared, int raw) {
  return Json{{"unresolved", unresolved},
              {"confirmed_residuals", confirmed},
              {"manually_acknowledged", acknowledged},
              {"auto_cleared", cleared},
              {"raw_alerts", raw}};
}

// Works on its own copy, so a baseline or variant passed in stays as it was. An existing key is
// overwritten in place; a new one goes to the end, as ordered_json keeps insertion order.
Json with(Json report, const std::string& key, Json value) {
  report[key] = std::move(value);
  return report;
}

// Every hit has the same text and box; page and label are what tell two of them apart.
ResidualFinding hit(int page, std::string label) {
  ResidualFinding finding;
  finding.page_number = page;
  finding.text = "123456789";
  finding.label = std::move(label);
  finding.bbox_parts = {BBox{10, 10, 60, 20}};
  return finding;
}

const std::string kOutputVersion(64, 'b');
const std::string kSourceVersion(64, 'a');

// A review block without alerts, and one whose two alerts are unresolved.
Json empty_block() {
  // The scan is clean and the evidence completed, so the counts are all zero. Added to a full pass
  // it brings kNoLines and turns can_review on.
  return make_review(ResidualScanResult{true, {}, kOutputVersion}, Json{{"status", "completed"}},
                     kSourceVersion);
}
// The evidence is not_verified, so neither hit is cleared: the expected texts show 2 to confirm, 0
// cleared automatically and 2 raw.
Json two_unresolved_block() {
  return make_review(ResidualScanResult{false, {hit(0, "AFM"), hit(1, "IBAN")}, kOutputVersion},
                     Json{{"status", "not_verified"}}, kSourceVersion);
}

// One row of the table. An absent report is not the same input as an empty object: the first ends
// in TECHNICAL_FAILURE, the second, with an output, in REVIEW_REQUIRED. with_output both chooses
// the path argument and serves as the expected output_exists.
struct ReportCase {
  const char* name;
  std::optional<Json> report;
  bool with_output;
  ResultState state;
  std::string text;
  bool can_review;
};

// Variants are derived from one another by copying, so each copy must come after the changes it is
// meant to inherit.
TEST(PresentReport, GivesTheStateTextAndFlagsOfEachReport) {
  fixtures::TestDigestKey key;
  Output out;
  // A full scan that finished and found something: both verdicts are FAIL, and the open alerts are
  // the only reason.
  Json r13 = full_pass_report();
  r13["residual_scan_status"] = "detected";
  r13["preflight_status"] = "FAIL";
  r13["product_preflight_status"] = "FAIL";
  r13["reasons"] = Json::array({kResidualReason});
  // The stored summary is stale: the block's current dispositions hold.
  r13["residual_review"] = two_unresolved_block();
  // All zeros here against two open alerts in the block. The expected text says 2, which shows
  // that the counts come from the block.
  r13["residual_review_summary"] = summary(0, 0, 0, 0, 0);

  // One confirmed alert together with a failed check. The confirmation wins the state, and the
  // failure only adds kAlsoTechnical and the note that the file is not yet verified.
  Json confirmed = full_pass_report();
  confirmed["preflight_status"] = "FAIL";
  confirmed["reasons"] = Json::array({"Selected occurrences were not painted"});
  confirmed["residual_review_summary"] = summary(0, 1, 0, 0, 1);

  // A PASS in preflight_status is not enough: the product verdict of WARNING holds the state at
  // REVIEW_REQUIRED.
  Json pass_pending = full_pass_report();
  pass_pending["product_preflight_status"] = "WARNING";
  pass_pending["residual_review_summary"] = summary(0, 0, 0, 0, 0);

  Json pass_no_product = full_pass_report();
  // With the key gone, rather than set to a lower verdict, the PASS in preflight_status decides
  // and the result is VERIFIED.
  pass_no_product.erase("product_preflight_status");

  // The only alert was dismissed by eye, so nothing is open, yet the WARNING keeps the
  // verification pending. The text therefore says that the alerts are done before it adds
  // kPending.
  Json acknowledged = with(full_pass_report(), "residual_review_summary", summary(0, 0, 1, 0, 1));
  acknowledged["preflight_status"] = "WARNING";

  // The raw count of 3 belongs to a new scan, and this report skipped its scan. The expected text
  // hence leaves the 3 out, lists 1 corrected and 2 carried alerts, and states that no new scan
  // ran.
  Json carried = with(quick_report(), "residual_review_summary", summary(0, 0, 0, 0, 3));
  carried["residual_review_summary"]["corrected"] = 1;
  carried["residual_review_summary"]["carried_review_alerts"] = 2;
  carried["reasons"] = Json::array({kSkipped, "OCR safety coverage not verified"});
  // Copied once the reasons and counts are set, so the scan status is the one difference. Now the
  // 3 raw alerts appear as those of the new scan, and the file line loses its not-yet note.
  Json carried_rescanned = carried;
  carried_rescanned["residual_scan_status"] = "detected";

  // Two reasons keep this apart from the plain quick export, so the correction's sentence is
  // expected above kPending.
  Json corrected = with(quick_report(), "reasons", Json::array({kSkipped, "x"}));
  corrected["manual_correction"] = Json{{"status", "corrected"}};
  // With a full PASS the correction leaves no trace in the text: the card reads as for an ordinary
  // verified file.
  Json verified_corrected = with(full_pass_report(), "manual_correction",
                                 Json{{"status", "corrected"}});

  // Keeps the FAIL and its residual reason but swaps in a block with no alerts. There is no number
  // to announce, so kPending is expected in place of the counting sentence.
  Json failed_only_residual = with(r13, "residual_review", empty_block());
  // Two lists with the same first reason, so the second one decides: unverified OCR coverage
  // leaves the state at REVIEW_REQUIRED, while unpainted occurrences make it technical.
  const Json alerts_and_warning = Json::array({kResidualReason, "OCR safety coverage not verified"});
  const Json alerts_and_failure =
      Json::array({kResidualReason, "Selected occurrences were not painted"});

  // Read together, the rows fix an order of precedence. A confirmed residual outranks a failed
  // check and even a missing output, a failed check outranks open alerts, and open alerts outrank
  // a pending verdict. A missing output turns can_review off, even where counts are shown.
  const std::vector<ReportCase> cases = {
      {"no report, no output", std::nullopt, false, ResultState::TECHNICAL_FAILURE,
       kTechnical + "\n\n" + kNoFile, false},
      // Nothing failed, nothing passed: the verification stays pending.
      {"empty report with output", Json::object(), true, ResultState::REVIEW_REQUIRED,
       kPending + "\n\n" + kFileNotYet, false},
      {"full verification without alerts",
       with(full_pass_report(), "residual_review", empty_block()), true, ResultState::VERIFIED,
       kVerified + "\n\n" + kNoLines + "\n\n" + kFile, true},
      {"quick export as expected", quick_report(), true, ResultState::EXPORTED,
       "Δεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.\n\nΤο αρχείο αποθηκεύτηκε ως:\n"
       "scan_vezizeed.pdf",
       false},
      {"quick export with an empty review block",
       with(quick_report(), "residual_review", empty_block()), true, ResultState::EXPORTED,
       "Δεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.\n\nΤο αρχείο αποθηκεύτηκε ως:\n"
       "scan_vezizeed.pdf",
       false},
      {"quick export with a second warning",
       with(quick_report(), "reasons", Json::array({"OCR safety coverage not verified", kSkipped})),
       true, ResultState::REVIEW_REQUIRED, kPending + "\n\n" + kFileNotYet, false},
      {"quick export whose output is gone", quick_report(), false, ResultState::TECHNICAL_FAILURE,
       kTechnical + "\n\n" + kNoFile, false},
      {"FAIL for unresolved residual alerts only", r13, true, ResultState::REVIEW_REQUIRED,
       "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις.\n\n"
       "2 χρειάζονται οπτική επιβεβαίωση\n0 ελέγχθηκαν αυτόματα\n2 αρχικές ειδοποιήσεις\n\n" +
           kFile,
       true},
      // The scan completed and found something: no technical failure, and
      // no word of a verification still to come, whatever warnings join.
      {"FAIL for residual alerts and a warning", with(r13, "reasons", alerts_and_warning), true,
       ResultState::REVIEW_REQUIRED,
       "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις.\n\n"
       "2 χρειάζονται οπτική επιβεβαίωση\n0 ελέγχθηκαν αυτόματα\n2 αρχικές ειδοποιήσεις\n\n" +
           kFile,
       true},
      {"FAIL for residual alerts and another failure", with(r13, "reasons", alerts_and_failure),
       true, ResultState::TECHNICAL_FAILURE,
       kTechnical + "\n\n2 χρειάζονται οπτική επιβεβαίωση\n0 ελέγχθηκαν αυτόματα\n"
                    "2 αρχικές ειδοποιήσεις\n\n" +
           kFileNotYet,
       true},
      {"FAIL for residual alerts, none left open", failed_only_residual, true,
       ResultState::REVIEW_REQUIRED, kPending + "\n\n" + kNoLines + "\n\n" + kFile, true},
      {"confirmed residual with a failed check", confirmed, true, ResultState::CONFIRMED_RESIDUAL,
       kConfirmed + kAlsoTechnical +
           "\n\n1 επιβεβαιωμένο υπολειπόμενο εύρημα\n0 ελέγχθηκαν αυτόματα\n"
           "1 αρχική ειδοποίηση\n\n" +
           kFileNotYet,
       true},
      {"confirmed residual without output", confirmed, false, ResultState::CONFIRMED_RESIDUAL,
       kConfirmed + kAlsoTechnical +
           "\n\n1 επιβεβαιωμένο υπολειπόμενο εύρημα\n0 ελέγχθηκαν αυτόματα\n"
           "1 αρχική ειδοποίηση\n\n" +
           kNoFile,
       false},
      {"confirmed residual, checks complete",
       with(full_pass_report(), "residual_review_summary", summary(0, 2, 0, 0, 2)), true,
       ResultState::CONFIRMED_RESIDUAL,
       kConfirmed + "\n\n2 επιβεβαιωμένα υπολειπόμενα ευρήματα\n0 ελέγχθηκαν αυτόματα\n"
                    "2 αρχικές ειδοποιήσεις\n\n" +
           kFile,
       true},
      {"PASS with a product WARNING", pass_pending, true, ResultState::REVIEW_REQUIRED,
       kPending + "\n\n" + kNoLines + "\n\n" + kFile, true},
      {"PASS without a product status", pass_no_product, true, ResultState::VERIFIED,
       kVerified + "\n\n" + kFile, false},
      {"acknowledged alerts, verification pending", acknowledged, true,
       ResultState::REVIEW_REQUIRED,
       "Ο έλεγχος των ειδοποιήσεων ολοκληρώθηκε. " + kPending +
           "\n\n0 ελέγχθηκαν αυτόματα\n1 απορρίφθηκε μετά από οπτικό έλεγχο\n"
           "1 αρχική ειδοποίηση\n\n" +
           kFile,
       true},
      {"alerts carried from the previous output, no new scan", carried, true,
       ResultState::REVIEW_REQUIRED,
       kPending + "\n\n1 διορθώθηκε\n0 ελέγχθηκαν αυτόματα\n"
                  "2 ειδοποιήσεις από την προηγούμενη έξοδο\n"
                  "Δεν εκτελέστηκε νέα σάρωση του αρχείου.\n\n" +
           kFileNotYet,
       true},
      {"alerts carried from the previous output, scanned again", carried_rescanned, true,
       ResultState::REVIEW_REQUIRED,
       kPending + "\n\n1 διορθώθηκε\n0 ελέγχθηκαν αυτόματα\n"
                  "2 ειδοποιήσεις από την προηγούμενη έξοδο\n3 ειδοποιήσεις της νέας σάρωσης\n\n" +
           kFile,
       true},
      {"corrected output awaiting verification", corrected, true, ResultState::REVIEW_REQUIRED,
       kCorrection + kPending + "\n\n" + kFileNotYet, false},
      {"corrected output verified", verified_corrected, true, ResultState::VERIFIED,
       kVerified + "\n\n" + kFile, false},
  };
  for (const ReportCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A null Json stands in the comparison for an absent report, so the check at the end of the
    // loop works for every row.
    const Json before = c.report.value_or(Json());
    // The file stays on disk in every row; a row without output passes no path at all. A path that
    // leads to no regular file is tested in ExistsMeansARegularFile.
    const Presentation view =
        present_report(c.report, c.with_output ? std::optional(out.path) : std::nullopt);
    EXPECT_EQ(view.state, c.state);
    // Here the title depends on the state alone. present_result may put a correction's title in
    // its place, which is why its tables spell the title out.
    EXPECT_EQ(view.title, title_of(c.state));
    EXPECT_EQ(view.text, c.text);
    EXPECT_EQ(view.output_exists, c.with_output);
    EXPECT_EQ(view.can_review, c.can_review);
    EXPECT_EQ(c.report.value_or(Json()), before);
  }
}

// Each entry is set alone on a passing report. Apart from the reasons row the verdicts still say
// PASS, so the failed check has to be noticed from its own key.
TEST(PresentReport, EachFailedCheckMakesTheResultTechnical) {
  Output out;
  struct Case {
    const char* key;
    Json value;
  };
  // pixel_coverage is tried twice: through its status, and through one failed box under a status
  // of completed, so the count matters by itself.
  const std::vector<Case> cases = {
      {"verification_error", true},
      {"source_version_status", "failed"},
      {"hidden_data_sanitization_status", "failed"},
      {"residual_scan_status", "failed"},
      {"ocr_augmentation_status", "failed"},
      {"pixel_coverage", Json{{"status", "failed"}}},
      {"pixel_coverage", Json{{"status", "completed"}, {"rendered_boxes_failed", 1}}},
      {"residual_evidence", Json{{"status", "failed"}}},
      {"issues", Json::array({Json{{"page", 1}, {"category", "AFM"}, {"count", 1}}})},
      {"unresolved_occurrences", 1},
      {"reasons", Json::array({kResidualReason, "Selected occurrences were not painted"})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value.dump());
    Json report = with(full_pass_report(), c.key, c.value);
    // The reasons are tried under a FAIL verdict, as in the report table above, since a PASS has
    // no failure to explain.
    if (std::string(c.key) == "reasons") report["preflight_status"] = "FAIL";
    const Presentation view = present_report(report, out.path);
    EXPECT_EQ(view.state, ResultState::TECHNICAL_FAILURE);
    EXPECT_EQ(view.text, kTechnical + "\n\n" + kFileNotYet);
  }
  // Values that name no failure leave the verdict alone.
  Json report = full_pass_report();
  // A key that is present but false, empty or zero is no failure. The last entry pairs with the
  // row above: 1 failed box is technical, 0 is not.
  report["verification_error"] = false;
  report["issues"] = Json::array();
  report["unresolved_occurrences"] = 0;
  report["pixel_coverage"] = Json{{"status", "completed"}, {"rendered_boxes_failed", 0}};
  EXPECT_EQ(present_report(report, out.path).state, ResultState::VERIFIED);
}

// A WARNING for ink left unread says where: one line per place, its page and
// its box in whole points, the first five and a count of the others; a
// place that is no object, or a box that is not four numbers, is refused.
TEST(PresentReport, InkLeftUnreadIsShownWithItsPageAndRegion) {
  Output out;
  const auto place = [](int page, double x0, double y0, double x1, double y1) {
    return Json{{"page", page}, {"bbox", Json::array({x0, y0, x1, y1})}};
  };
  Json report = full_pass_report();
  report["preflight_status"] = "WARNING";
  report["product_preflight_status"] = "WARNING";
  report["reasons"] = Json::array({"Ink on scanned output pages could not be read and requires "
                                   "manual review"});
  // The numbers are chosen for the rounding: 71.6 becomes 72, 100.4 becomes 100, and 120.5 becomes
  // 121, so a half goes up and not to the even 120. The page is shown as stored, without adding
  // one.
  report["unread_ink"] = Json::array({place(2, 71.6, 100.4, 300, 120.5)});
  const Presentation one = present_report(report, out.path);
  EXPECT_EQ(one.state, ResultState::REVIEW_REQUIRED);
  EXPECT_EQ(one.text, kPending + "\n\n" +
                          "Μελάνι που δεν αναγνώστηκε: σελίδα 2, περιοχή x 72–300, y 100–121 pt" +
                          "\n\n" + kFile);

  Json seven = Json::array();
  // Pages 1 to 7, so the page number tells which places were printed: five lines are shown and 7 -
  // 5 = 2 are left for the closing count.
  for (int i = 0; i < 7; ++i) seven.push_back(place(i + 1, 10, 20, 30, 40));
  report["unread_ink"] = seven;
  const std::string text = present_report(report, out.path).text;
  // The search spans the line break, which proves that the count follows directly on the fifth
  // place.
  EXPECT_NE(text.find("σελίδα 5, περιοχή x 10–30, y 20–40 pt\nκαι 2 ακόμη περιοχές"),
            std::string::npos);
  EXPECT_EQ(text.find("σελίδα 6"), std::string::npos);

  // A string instead of an object, a place without a box, and a box with one coordinate given as
  // text. A missing box raises the same exception as a malformed one.
  for (const Json& bad : {Json::array({"page 2"}), Json::array({Json{{"page", 1}}}),
                          Json::array({Json{{"page", 1}, {"bbox", Json::array({1, 2, "3", 4})}}})}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_THROW(present_report(with(report, "unread_ink", bad), out.path), std::invalid_argument);
  }
}

// A folder exists on disk but is no output, so even a full PASS ends as TECHNICAL_FAILURE, just as
// when no path is given.
TEST(PresentReport, ExistsMeansARegularFile) {
  Output out;
  const Presentation folder = present_report(full_pass_report(), out.dir.path());
  EXPECT_FALSE(folder.output_exists);
  EXPECT_EQ(folder.state, ResultState::TECHNICAL_FAILURE);
  EXPECT_FALSE(present_report(full_pass_report(), out.dir / "missing.pdf").output_exists);
}

TEST(PresentReport, RefusesEntriesOfAnUnexpectedType) {
  fixtures::TestDigestKey key;
  Output out;
  // The third entry is well formed; it only serves as the base for bad_count below.
  const std::vector<Json> reports = {
      with(full_pass_report(), "pixel_coverage", "failed"),
      with(full_pass_report(), "unresolved_occurrences", "1"),
      with(full_pass_report(), "residual_review_summary", summary(0, 0, 0, 0, 0)),
      with(full_pass_report(), "preflight_status", 1),
      with(full_pass_report(), "issues", "none"),
  };
  Json bad_count = reports[2];
  bad_count["residual_review_summary"]["unresolved"] = "2";
  // Leaves out the valid reports[2] and runs bad_count in its place, where the open count is the
  // string "2": numbers written as text are refused, not converted.
  for (const Json& report : {reports[0], reports[1], bad_count, reports[3], reports[4]}) {
    SCOPED_TRACE(report.dump());
    EXPECT_THROW(present_report(report, out.path), std::invalid_argument);
  }
  // A review block the summary cannot read fails as the summary fails.
  EXPECT_THROW(present_report(with(full_pass_report(), "residual_review", Json::object()),
                              out.path),
               KeyError);
}

// TITLES and COLORS are compared by position, so a reordered entry fails even if its pair is
// right. The stored value of EXPORTED is longer than its enumerator name, so the two must not be
// used for each other.
TEST(ResultStates, TitlesAndColoursInStateOrder) {
  const std::vector<std::tuple<ResultState, std::string, std::string, std::string>> expected = {
      {ResultState::EXPORTED, "EXPORTED_WITHOUT_FINAL_SCAN",
       "Το προστατευμένο αρχείο αποθηκεύτηκε", "#2469D8"},
      {ResultState::VERIFIED, "VERIFIED", "Το προστατευμένο αρχείο είναι έτοιμο", "#22734F"},
      {ResultState::REVIEW_REQUIRED, "REVIEW_REQUIRED", "Χρειάζεται επιβεβαίωση", "#8A6200"},
      {ResultState::CONFIRMED_RESIDUAL, "CONFIRMED_RESIDUAL",
       "Βρέθηκε στοιχείο που δεν έχει αποκρυφθεί", "#B42332"},
      {ResultState::TECHNICAL_FAILURE, "TECHNICAL_FAILURE", "Η επαλήθευση δεν ολοκληρώθηκε",
       "#765A32"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [state, value, title, colour] = expected[i];
    EXPECT_EQ(to_string(state), value);
    EXPECT_EQ(TITLES[i].first, state);
    EXPECT_EQ(TITLES[i].second, title);
    EXPECT_EQ(COLORS[i].first, state);
    EXPECT_EQ(COLORS[i].second, colour);
  }
}

// One row for present_result. The title is listed separately because a correction can replace the
// state's own, and an empty residual means that no outcome was handed over.
struct ResultCase {
  const char* name;
  std::optional<Json> preflight;
  std::optional<std::string> error;
  ResidualScanOutcome residual;
  ResultState state;
  std::string title;
  std::string text;
  bool can_review;
};

// The report leads: when there is one, the residual outcome is not read, and when there is none,
// the outcome decides. A non-empty error makes the result technical even beside a PASS.
TEST(PresentResult, PresentsTheResultThroughItsReport) {
  Output out;
  // The clean flag and the list of findings are separate inputs. Not clean with two hits asks for
  // review, while the row that is not clean with an empty list is expected to be technical.
  ResidualScanResult two_hits{false, {hit(0, "AFM"), hit(2, "IBAN")}, kOutputVersion};
  const std::string review_title = "Χρειάζεται επιβεβαίωση";
  const std::string corrected_title = "Το διορθωμένο αρχείο χρειάζεται νέο έλεγχο";
  Json corrected = with(quick_report(), "reasons", Json::array({kSkipped, "x"}));
  corrected["manual_correction"] = Json{{"status", "corrected"}};
  // Differs from corrected only in the status: the correction's title stays, but kCorrection is no
  // longer expected in the text.
  Json pending_correction = with(corrected, "manual_correction",
                                 Json{{"status", "applied_verification_pending"}});
  // A clean scan without a report reaches only REVIEW_REQUIRED and keeps the not-yet note on the
  // file; VERIFIED takes a passing report. An empty error string counts as no error.
  const std::vector<ResultCase> cases = {
      {"no report, no residual outcome", std::nullopt, std::nullopt, {},
       ResultState::TECHNICAL_FAILURE, "Η επαλήθευση δεν ολοκληρώθηκε",
       kTechnical + "\n\n" + kFileNotYet, false},
      {"no report, clean scan", std::nullopt, std::nullopt,
       ResidualScanResult{true, {}, kOutputVersion}, ResultState::REVIEW_REQUIRED, review_title,
       kPending + "\n\n" + kNoLines + "\n\n" + kFileNotYet, true},
      {"no report, a scan that is not clean without findings", std::nullopt, std::nullopt,
       ResidualScanResult{false, {}, kOutputVersion}, ResultState::TECHNICAL_FAILURE,
       "Η επαλήθευση δεν ολοκληρώθηκε", kTechnical + "\n\n" + kNoLines + "\n\n" + kFileNotYet,
       true},
      {"no report, two hits", std::nullopt, std::nullopt, two_hits, ResultState::REVIEW_REQUIRED,
       review_title,
       "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις.\n\n"
       "2 χρειάζονται οπτική επιβεβαίωση\n0 ελέγχθηκαν αυτόματα\n2 αρχικές ειδοποιήσεις\n\n" +
           kFileNotYet,
       true},
      {"no report, skipped scan", std::nullopt, std::nullopt, ResidualScanSkipped{},
       ResultState::REVIEW_REQUIRED, review_title, kPending + "\n\n" + kFileNotYet, false},
      {"an error beside a PASS report", full_pass_report(), "Η εξαγωγή απέτυχε.", {},
       ResultState::TECHNICAL_FAILURE, "Η επαλήθευση δεν ολοκληρώθηκε",
       kTechnical + "\n\n" + kFileNotYet, false},
      {"an empty error beside a PASS report", full_pass_report(), "", {}, ResultState::VERIFIED,
       "Το προστατευμένο αρχείο είναι έτοιμο", kVerified + "\n\n" + kFile, false},
      {"a report beside a residual outcome it does not read", quick_report(), std::nullopt,
       two_hits, ResultState::EXPORTED, "Το προστατευμένο αρχείο αποθηκεύτηκε",
       "Δεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.\n\nΤο αρχείο αποθηκεύτηκε ως:\n"
       "scan_vezizeed.pdf",
       false},
      {"corrected output awaiting verification", corrected, std::nullopt, {},
       ResultState::REVIEW_REQUIRED, corrected_title,
       kCorrection + kPending + "\n\n" + kFileNotYet, false},
      {"correction applied, verification pending", pending_correction, std::nullopt, {},
       ResultState::REVIEW_REQUIRED, corrected_title, kPending + "\n\n" + kFileNotYet, false},
      {"corrected output verified",
       with(full_pass_report(), "manual_correction", Json{{"status", "corrected"}}), std::nullopt,
       {}, ResultState::VERIFIED, "Το προστατευμένο αρχείο είναι έτοιμο",
       kVerified + "\n\n" + kFile, false},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled by position: input path, output path, an empty member, the error, another empty
    // member, the report. A change to the member order must be followed here. No file is created
    // at the input path.
    FileVezizeionResult result{"/in/scan.pdf", out.path, {}, c.error, {}, c.preflight};
    const FileVezizeionResult before = result;
    const Presentation view = present_result(result, c.residual);
    EXPECT_EQ(view.state, c.state);
    EXPECT_EQ(view.title, c.title);
    EXPECT_EQ(view.text, c.text);
    EXPECT_TRUE(view.output_exists);
    EXPECT_EQ(view.can_review, c.can_review);
    EXPECT_EQ(result, before);  // the result's own report is never changed
  }
}

// A corrected copy verified again in full: its card tells what that
// verification found, with the file named, and keeps the correction's
// sentence and title only while the copy's own scan is still to run.
TEST(PresentResult, ACorrectedCopyVerifiedAgainIsToldWhatItsScanFound) {
  fixtures::TestDigestKey key;
  Output out;
  // The same entry goes into every variant below, deferred flag included. The clean copy still
  // loses the correction's note, so the flag alone does not bring it up.
  const Json correction = Json{{"status", "corrected"},
                               {"validation", "targeted"},
                               {"full_verification_deferred", true}};
  // The copy as the correction left it: the full scan deferred.
  Json deferred = quick_report();
  deferred["export_mode"] = "correction";
  deferred["reasons"] = Json::array({"Targeted correction verification only"});
  deferred["residual_review"] = empty_block();
  deferred["manual_correction"] = correction;
  // The same copy after its full verification.
  Json clean = with(full_pass_report(), "residual_review", empty_block());
  clean["manual_correction"] = correction;
  Json clean_pending = clean;
  clean_pending["product_preflight_status"] = "WARNING";
  // Copied from clean, then turned into a finished scan with two open alerts; the correction entry
  // stays and must not show on the card.
  Json found = clean;
  found["residual_scan_status"] = "detected";
  found["preflight_status"] = "FAIL";
  found["product_preflight_status"] = "FAIL";
  found["reasons"] = Json::array({kResidualReason});
  found["residual_review"] = two_unresolved_block();
  // A re-verification that failed keeps the earlier report's keys.
  Json failed = deferred;
  // Copied from deferred, so its scan still counts as skipped. That is why both the correction's
  // sentence and its title remain, now followed by kTechnical.
  failed["verification_error"] = true;
  failed["preflight_status"] = "FAIL";
  failed["product_preflight_status"] = "FAIL";
  failed["export_mode"] = "full";
  Json partly = found;
  // The scan has run, yet the status is not corrected. Only the title of the correction is
  // expected; the text is the same as for found.
  partly["manual_correction"]["status"] = "applied_verification_pending";

  const std::string corrected_title = "Το διορθωμένο αρχείο χρειάζεται νέο έλεγχο";
  const std::string two_found =
      "Η επαλήθευση εντόπισε 2 πιθανές υπολειπόμενες εμφανίσεις.\n\n"
      "2 χρειάζονται οπτική επιβεβαίωση\n0 ελέγχθηκαν αυτόματα\n2 αρχικές ειδοποιήσεις\n\n" +
      kFile;
  // The rows give two rules. The correction's sentence needs the status corrected and a scan still
  // to run; its title needs either a scan still to run or the pending status.
  const std::vector<ResultCase> cases = {
      {"deferred: the correction's note", deferred, std::nullopt, {},
       ResultState::REVIEW_REQUIRED, corrected_title,
       kCorrection + kPending + "\n\n" + kNoLines + "\n\n" + kFileNotYet, true},
      {"verified clean", clean, std::nullopt, {}, ResultState::VERIFIED,
       "Το προστατευμένο αρχείο είναι έτοιμο", kVerified + "\n\n" + kNoLines + "\n\n" + kFile,
       true},
      {"scanned clean, the verdict still pending", clean_pending, std::nullopt, {},
       ResultState::REVIEW_REQUIRED, "Χρειάζεται επιβεβαίωση",
       kPending + "\n\n" + kNoLines + "\n\n" + kFile, true},
      {"its scan found two alerts", found, std::nullopt, {}, ResultState::REVIEW_REQUIRED,
       "Χρειάζεται επιβεβαίωση", two_found, true},
      {"its verification failed", failed, std::nullopt, {}, ResultState::TECHNICAL_FAILURE,
       corrected_title, kCorrection + kTechnical + "\n\n" + kNoLines + "\n\n" + kFileNotYet,
       true},
      {"scanned, but not every repainted alert proved", partly, std::nullopt, {},
       ResultState::REVIEW_REQUIRED, corrected_title, two_found, true},
  };
  for (const ResultCase& c : cases) {
    SCOPED_TRACE(c.name);
    const FileVezizeionResult result{"/in/scan.pdf", out.path, {}, c.error, {}, c.preflight};
    const Presentation view = present_result(result, c.residual);
    EXPECT_EQ(view.state, c.state);
    EXPECT_EQ(view.title, c.title);
    EXPECT_EQ(view.text, c.text);
    EXPECT_TRUE(view.output_exists);
    EXPECT_EQ(view.can_review, c.can_review);
    // kFile and kFileNotYet both begin with this, so the output is named whatever the verdict.
    EXPECT_NE(view.text.find("Το αρχείο αποθηκεύτηκε ως:\nscan_vezizeed.pdf"), std::string::npos);
  }
}

// An absent path must read like a missing file: kNoFile and both flags false. The whole
// Presentation is compared at once, and the error text "blocked" does not appear in it.
TEST(PresentResult, WithoutAnOutputPathNoFileIsShown) {
  FileVezizeionResult result{"/in/scan.pdf", std::nullopt, {}, "blocked", {}, std::nullopt};
  const Presentation view = present_result(result, ResidualScanSkipped{});
  EXPECT_EQ(view, (Presentation{ResultState::TECHNICAL_FAILURE, "Η επαλήθευση δεν ολοκληρώθηκε",
                                kTechnical + "\n\n" + kNoFile, false, false}));
}

}  // namespace
