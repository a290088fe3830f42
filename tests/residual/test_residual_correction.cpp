// The correction's typed errors and their texts, and the gate that decides
// whether a correction may start and what a finished one has proved.
#include "residual/residual_correction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/errors.h"
#include "pdf/pdf_engine.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "support/correction_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using fixtures::AlertSpec;
using fixtures::CorrectionOutput;
namespace gate = correction_gate_text;

// Width and height are both positive and the box fits the fixture's page, so the gate accepts it
// (see the empty refusal for an up-to-date report below). A case that uses it and is refused is
// refused for another reason.
const BBox kIbanBox{150.0, 300.0, 260.0, 312.0};

// ---------------------------------------------------------------- errors

TEST(CorrectionFailure, KeepsItsFieldsAndSaysOnlyItsStage) {
  // A named vector rather than a temporary, so that the two edits after construction can show that
  // the failure holds its own list.
  std::vector<std::string> ids = {"b", "a"};
  const CorrectionFailure failure("coverage", ids, fs::path("/tmp/x_corrected_1.pdf"), "ValueError");
  ids.push_back("c");
  ids[0] = "z";
  // The ids come back in the order given, "b" before "a": they are neither sorted nor affected by
  // the caller's later push_back and overwrite.
  EXPECT_EQ(failure.remaining(), (std::vector<std::string>{"b", "a"}));
  // A find result of 0 means that the text starts with this phrase. The count is the size of the
  // remaining list, 2 here, and not the 3 ids the caller's vector has by now.
  EXPECT_EQ(correction_failure_copy(failure).text.find("Απομένουν 2 "), 0u);
  EXPECT_STREQ(failure.what(), "Correction failed at coverage");
  EXPECT_EQ(failure.output_path(), fs::path("/tmp/x_corrected_1.pdf"));
  EXPECT_EQ(failure.exception_class(), "ValueError");
  // Binding to the base type compiles only while CorrectionFailure derives publicly from
  // ValueError. Handlers written for ValueError therefore catch it too and read the same
  // stage-only message.
  const ValueError& as_value = failure;
  EXPECT_STREQ(as_value.what(), "Correction failed at coverage");

  // Only the stage is required. The path and the class name are then absent, which callers must
  // test for before using them.
  const CorrectionFailure bare("binding");
  EXPECT_TRUE(bare.remaining().empty());
  EXPECT_FALSE(bare.output_path());
  EXPECT_FALSE(bare.exception_class());

  const CorrectionPrerequisiteError refusal(gate::NOTHING_MARKED);
  EXPECT_EQ(refusal.user_message(), gate::NOTHING_MARKED);
  // The text for the user and what() are the same here, unlike CorrectionFailure, whose what()
  // names the stage and whose user text comes from correction_failure_copy.
  EXPECT_STREQ(refusal.what(), gate::NOTHING_MARKED);
  EXPECT_NE(dynamic_cast<const ValueError*>(&refusal), nullptr);
}

TEST(CorrectionFailure, CopyFollowsTheStage) {
  const std::string recheck = "Το διορθωμένο αρχείο χρειάζεται νέο έλεγχο";
  const std::string not_created = "Δεν ήταν δυνατή η δημιουργία του διορθωμένου αρχείου";
  const std::string general =
      "Η δημιουργία ή η εφαρμογή των αποκρύψεων απέτυχε. Το προηγούμενο αρχείο παραμένει "
      "αμετάβλητο.";
  // Starts with a space because the cases put the number directly before it: "Απομένουν 3" +
  // uncovered. Only the plural uses it; the singular sentence is written out in its own case.
  const std::string uncovered =
      " επισημασμένα ευρήματα που δεν καλύπτονται πλήρως από χειροκίνητη απόκρυψη.";
  struct Case {
    std::string stage;
    std::vector<std::string> remaining;
    std::string title;
    std::string text;
  };
  // The stage alone picks the title, and for "coverage" the number of remaining ids also shapes
  // the text: 1 takes the singular, 0 and 3 the plural. Stage names match exactly, so "Coverage"
  // with a capital falls to the general text even with an id remaining, as does an empty stage.
  const std::vector<Case> cases = {
      {"coverage", {"a1", "a2", "a3"}, "Η διόρθωση δεν έχει ολοκληρωθεί", "Απομένουν 3" + uncovered},
      {"coverage", {"a1"}, "Η διόρθωση δεν έχει ολοκληρωθεί",
       "Απομένει 1 επισημασμένο εύρημα που δεν καλύπτεται πλήρως από χειροκίνητη απόκρυψη."},
      {"coverage", {}, "Η διόρθωση δεν έχει ολοκληρωθεί", "Απομένουν 0" + uncovered},
      {"paint_verification", {}, recheck, "Δεν επιβεβαιώθηκε η εφαρμογή των αποκρύψεων."},
      {"verification", {}, recheck,
       "Η επαλήθευση αρχείου δεν ολοκληρώθηκε. Το αρχείο δεν θεωρείται επαληθευμένο."},
      {"geometry", {}, not_created, "Η γεωμετρία των χειροκίνητων πλαισίων δεν είναι έγκυρη."},
      {"binding", {}, not_created,
       "Το αρχείο ή ο έλεγχος άλλαξε. Ανοίξτε ξανά τον έλεγχο αποτελέσματος."},
      {"export", {}, not_created, general},
      {"paint_application", {}, not_created, general},
      {"Coverage", {"a1"}, not_created, general},
      {"", {}, not_created, general},
  };
  for (const Case& c : cases) {
    // Each failure is given a path and a class name, and some are given ids, so that the search
    // below has something to find if the copy ever quoted its fields.
    const CorrectionFailure failure(c.stage, c.remaining, fs::path("/srv/out/a1_corrected.pdf"),
                                    "SourceChangedError");
    const CorrectionCopy copy = correction_failure_copy(failure);
    EXPECT_EQ(copy.title, c.title) << c.stage;
    EXPECT_EQ(copy.text, c.text) << c.stage;
    // None of the failure's internals may reach the user: no alert id, path, class name or stage.
    // The underscore catches raw stage names such as "paint_verification" without listing each
    // one.
    for (const std::string& needle :
         {std::string("a1"), std::string("/srv"), std::string("SourceChangedError"),
          std::string("_"), std::string("coverage"), std::string("binding")}) {
      EXPECT_EQ(copy.title.find(needle), std::string::npos) << c.stage << " " << needle;
      EXPECT_EQ(copy.text.find(needle), std::string::npos) << c.stage << " " << needle;
    }
  }
}

TEST(CorrectionFailure, ErrorTypesAreNamedFromTheTable) {
  struct Case {
    // An exception_ptr keeps the thrown object's full type, so errors of unrelated classes can
    // share one table without being cut down to std::exception.
    std::exception_ptr error;
    std::string name;
  };
  // The expected names are bare, without a namespace, and are not always the class's own:
  // FileError is reported as "filesystem_error". The message never takes part, so "secret text"
  // yields just "runtime_error".
  const std::vector<Case> cases = {
      {std::make_exception_ptr(SourceChangedError()), "SourceChangedError"},
      {std::make_exception_ptr(ValueError("x")), "ValueError"},
      {std::make_exception_ptr(CorrectionPrerequisiteError("x")), "CorrectionPrerequisiteError"},
      {std::make_exception_ptr(KeyError("x")), "KeyError"},
      {std::make_exception_ptr(fs::filesystem_error("x", std::error_code())), "filesystem_error"},
      {std::make_exception_ptr(FileError("read", "/a", std::error_code())), "filesystem_error"},
      {std::make_exception_ptr(pdf::LoadError("damaged")), "LoadError"},
      {std::make_exception_ptr(std::out_of_range("x")), "out_of_range"},
      {std::make_exception_ptr(std::runtime_error("secret text")), "runtime_error"},
      {std::make_exception_ptr(std::bad_alloc()), "bad_alloc"},
      {std::make_exception_ptr(std::exception()), "exception"},
  };
  for (const Case& c : cases) {
    try {
      std::rethrow_exception(c.error);
    } catch (const std::exception& e) {
      // The function sees only a std::exception reference, as a general handler would, and must
      // find the name from the object's dynamic type.
      EXPECT_EQ(exception_class_name(e), c.name);
    }
  }
}

// ---------------------------------------------------------------- readiness

TEST(CorrectionGate, ReadinessFollowsTheCurrentDisposition) {
  CorrectionOutput out({{0, {kIbanBox}}, {1, {{100, 100, 120, 110}}}});
  // Used only before the first decision. The later checks look the block up in the report again,
  // so they do not rest on this reference after the report has changed.
  const Json& review = out.report["residual_review"];
  EXPECT_FALSE(correction_decisions_ready(review));
  out.decide(1, "confirmed_residual");
  // One confirmed alert is enough; alert 0 is still undecided.
  EXPECT_TRUE(correction_decisions_ready(out.report["residual_review"]));
  // A later decision replaces the earlier one for the same alert, so taking the confirmation back
  // leaves nothing to correct.
  out.decide(1, "unresolved");
  EXPECT_FALSE(correction_decisions_ready(out.report["residual_review"]));
  EXPECT_THROW(
      {
        try {
          correction_review(out.output, out.report);
        } catch (const CorrectionPrerequisiteError& e) {
          EXPECT_EQ(e.user_message(), gate::NOTHING_MARKED);
          // The inner handler checks the message and throws again. Without this, the block would
          // end normally and EXPECT_THROW would report that nothing was thrown.
          throw;
        }
      },
      CorrectionPrerequisiteError);
  // A review without its alerts is an error for the caller, not a plain "not ready".
  EXPECT_THROW(correction_decisions_ready(Json::object()), KeyError);
}

// ---------------------------------------------------------------- the full gate

std::string refusal_of(const CorrectionOutput& out, const Json& report) {
  // Only a prerequisite error becomes text, and an empty string means that the gate accepted. A
  // KeyError passes through and fails the test instead of looking like a refusal.
  try {
    correction_review(out.output, report);
  } catch (const CorrectionPrerequisiteError& e) {
    return e.user_message();
  }
  return "";
}

TEST(CorrectionGate, ReturnsTheOutputsRecordAndACopyOfTheConfirmedAlerts) {
  CorrectionOutput out({{0, {kIbanBox}}, {1, {{100, 100, 120, 110}}}, {0, {{50, 50, 60, 60}}}});
  out.decide(2, "confirmed_residual");
  out.decide(0, "confirmed_residual");
  // Read after both decisions are stored, so the comparison further down covers only the gate's
  // call and the edits made to its result.
  const std::string report_bytes = fixtures::read_file(safety_report_path(out.output));

  auto [record, confirmed] = correction_review(out.output, out.report);
  EXPECT_EQ(record.path, out.output);
  // The record describes the output as a fresh document: its findings, checked list and analysis
  // options start empty, while path, version and OCR status are filled in.
  EXPECT_TRUE(record.findings.empty());
  EXPECT_TRUE(record.checked.empty());
  EXPECT_EQ(record.source_version, document_version(out.output));
  EXPECT_EQ(record.augmentation_status, "completed");
  EXPECT_FALSE(record.analysis_options);
  ASSERT_EQ(confirmed.size(), 2u);
  EXPECT_EQ(confirmed[0]["id"], out.id(0));  // review order, not decision order
  EXPECT_EQ(confirmed[1]["id"], out.id(2));

  // These edits damage the returned list on purpose. The report file, the caller's report and a
  // second call must all stay as they were, which holds only if the alerts were copied out.
  confirmed[0]["bbox_parts"] = Json::array();
  std::swap(confirmed[0], confirmed[1]);
  EXPECT_EQ(fixtures::read_file(safety_report_path(out.output)), report_bytes);
  const auto again = correction_review(out.output, out.report);
  EXPECT_EQ(again.second[0]["id"], out.id(0));
  EXPECT_EQ(again.second[0]["bbox_parts"], out.report["residual_review"]["raw_alerts"][0]["bbox_parts"]);

  // Without a status of the OCR pass the record says "not_verified".
  out.report.erase("ocr_augmentation_status");
  // The gate compares the caller's report with the stored one, so the file has to lose the field
  // as well.
  out.save();
  EXPECT_EQ(correction_review(out.output, out.report).first.augmentation_status, "not_verified");
}

TEST(CorrectionGate, PagesAndRegionsAreCheckedExactly) {
  // Has no alerts and serves only to give the real page sizes, which the border cases need to be
  // exact.
  CorrectionOutput probe({});
  const auto [w, h] = probe.page_size(0);
  const auto [w2, h2] = probe.page_size(1);
  struct Case {
    const char* name;
    // Kept as JSON, not as an int, so that a case can hold 1.5, 1.0 or true just as a report file
    // could.
    Json page;
    Json parts;
    std::string refusal;  // empty: accepted
  };
  // Pages count from 1 and must be JSON integers, so 1.0 is refused although it equals 1. Regions
  // may touch the page's borders: x1 = w passes, while the next double above w does not. Every
  // part must be valid, so one bad second part refuses the whole alert.
  const std::vector<Case> cases = {
      {"first page", 1, Json::array({{10.0, 10.0, 20.0, 20.0}}), ""},
      {"last page", 2, Json::array({{0.0, 0.0, w2, h2}}), ""},
      {"page 0", 0, Json::array({{10.0, 10.0, 20.0, 20.0}}), gate::PAGE_MISSING},
      {"page beyond", 3, Json::array({{10.0, 10.0, 20.0, 20.0}}), gate::PAGE_MISSING},
      {"page 1.5", 1.5, Json::array({{10.0, 10.0, 20.0, 20.0}}), gate::PAGE_MISSING},
      {"page 1.0", 1.0, Json::array({{10.0, 10.0, 20.0, 20.0}}), gate::PAGE_MISSING},
      {"page true", true, Json::array({{10.0, 10.0, 20.0, 20.0}}), gate::PAGE_MISSING},
      {"page huge", 1e300, Json::array({{10.0, 10.0, 20.0, 20.0}}), gate::PAGE_MISSING},
      {"x1 on the width, y0 at 0", 1, Json::array({{10.0, 0.0, w, 20.0}}), ""},
      {"y1 on the height", 1, Json::array({{10.0, 10.0, 20.0, h}}), ""},
      {"x1 just beyond", 1, Json::array({{10.0, 10.0, std::nextafter(w, 1e9), 20.0}}),
       gate::REGION_INVALID},
      {"x0 = x1", 1, Json::array({{20.0, 10.0, 20.0, 20.0}}), gate::REGION_INVALID},
      {"negative x0", 1, Json::array({{-0.5, 10.0, 20.0, 20.0}}), gate::REGION_INVALID},
      {"three values", 1, Json::array({{10.0, 10.0, 20.0}}), gate::REGION_INVALID},
      {"no parts", 1, Json::array(), gate::REGION_INVALID},
      {"second part bad", 1, Json::array({{10.0, 10.0, 20.0, 20.0}, {10.0, 10.0, 20.0, h + 1}}),
       gate::REGION_INVALID},
  };
  for (const Case& c : cases) {
    CorrectionOutput out({{0, {kIbanBox}}});
    Json& alert = out.report["residual_review"]["raw_alerts"][0];
    alert["page"] = c.page;
    alert["bbox_parts"] = c.parts;
    // Saved before the decision, so that the decision is made on the edited alert and the stored
    // report agrees with the caller's.
    out.save();
    // Without a confirmed alert even the accepted cases would be refused, with NOTHING_MARKED.
    out.decide(0, "confirmed_residual");
    EXPECT_EQ(refusal_of(out, out.report), c.refusal) << c.name;
  }
}

TEST(CorrectionGate, RefusesAChangedReviewAmbiguousIdsAndAMissingReport) {
  {
    // Two alerts with one id, neither confirmed when the copy is made.
    CorrectionOutput out({{0, {kIbanBox}}, {1, {{100, 100, 120, 110}}}, {0, {{50, 50, 60, 60}}}});
    // The doubled id belongs to alerts 1 and 2, while the confirmed alert 0 has its own. Ids must
    // be unique over the whole review, not just among the confirmed alerts.
    out.report["residual_review"]["raw_alerts"][2]["id"] = out.id(1);
    out.save();
    out.decide(0, "confirmed_residual");
    EXPECT_EQ(refusal_of(out, out.report), gate::AMBIGUOUS_IDENTITY);
  }
  {
    // A decision saved elsewhere: the caller's older copy is refused.
    CorrectionOutput out({{0, {kIbanBox}}, {1, {{100, 100, 120, 110}}}});
    out.decide(0, "confirmed_residual");
    // A copy by value between the two decisions: it holds one confirmation while the stored report
    // goes on to hold two.
    const Json older = out.report;
    out.decide(1, "confirmed_residual");
    EXPECT_EQ(refusal_of(out, older), gate::DECISIONS_CHANGED);
    EXPECT_EQ(refusal_of(out, out.report), "");
  }
  {
    CorrectionOutput out({{0, {kIbanBox}}});
    out.decide(0, "confirmed_residual");
    fs::remove(safety_report_path(out.output));
    EXPECT_EQ(refusal_of(out, out.report), gate::REPORT_UNAVAILABLE);
  }
  {
    CorrectionOutput out({{0, {kIbanBox}}});
    out.decide(0, "confirmed_residual");
    // One added newline changes the output's bytes, so the stored report no longer belongs to it.
    // The refusal is the same as for a report that is gone.
    fixtures::write_file(out.output, fixtures::read_file(out.output) + "\n");
    EXPECT_EQ(refusal_of(out, out.report), gate::REPORT_UNAVAILABLE);
  }
  {
    CorrectionOutput out({{0, {kIbanBox}}});
    out.decide(0, "confirmed_residual");
    fixtures::write_file(safety_report_path(out.output), "{not json");
    EXPECT_EQ(refusal_of(out, out.report), gate::REPORT_UNAVAILABLE);
    // The caller's report is empty here too, yet the answer is the prerequisite error: the stored
    // report is judged first. With a readable one, as in the next block, the same empty report
    // gives a KeyError.
    EXPECT_THROW(correction_review(out.output, Json::object()), CorrectionPrerequisiteError);
  }
  {
    CorrectionOutput out({{0, {kIbanBox}}});
    out.decide(0, "confirmed_residual");
    EXPECT_THROW(correction_review(out.output, Json::object()), KeyError);
  }
}

// ---------------------------------------------------------------- the local proof

Json alert_json(const std::string& id, Json page, Json parts) {
  // Page and parts are taken as JSON so that malformed values fit. The automatic "unresolved"
  // makes the alert pending until an event says otherwise.
  return Json{{"id", id}, {"page", page}, {"bbox_parts", parts},
              {"automatic_disposition", "unresolved"}};
}

// A report of a corrected output as its verification leaves it.
Json proof_report(const std::string& verdict, Json pending_alerts) {
  // Every gate passes in this report, so a case that edits one field tests that field alone. Any
  // verdict but "PASS" gets the single residual reason and a "detected" scan, hence "WARNING"
  // differs from "FAIL" in the verdict only.
  Json report;
  report["preflight_status"] = verdict;
  report["reasons"] = verdict == "PASS" ? Json::array() : Json::array({UNRESOLVED_RESIDUAL_REASON});
  report["source_version_status"] = "valid";
  report["hidden_data_sanitization_status"] = "completed";
  report["ocr_augmentation_status"] = "completed";
  report["residual_evidence"] = {{"status", "completed"}};
  report["pixel_coverage"] = {{"status", "completed"}, {"rendered_boxes_failed", 0}};
  report["residual_scan_status"] = verdict == "PASS" ? "clean" : "detected";
  report["residual_review"] = {{"raw_alerts", std::move(pending_alerts)},
                               {"events", Json::array()}};
  return report;
}

TEST(CorrectionProof, VerifiedIdsFollowTheGatesAndTheRegions) {
  // The regions sit on different pages, so a pending alert can take away one id and leave the
  // other proved.
  const CorrectionAlerts corrected = {alert_json("c1", 1, {{100.0, 100.0, 200.0, 120.0}}),
                                      alert_json("c2", 2, {{10.0, 10.0, 50.0, 30.0}})};
  const std::set<std::string> both = {"c1", "c2"};
  using Edit = std::function<void(Json&)>;
  struct Case {
    const char* name;
    std::string verdict;
    Json pending;
    Edit edit;
    std::set<std::string> expected;
  };
  // Page 2 is also the page of c2, but this box starts at 300 while c2 ends at 50 across and 30
  // down. It therefore touches neither corrected region.
  const Json other_page = Json::array({alert_json("p", 2, {{300.0, 300.0, 310.0, 310.0}})});
  // PASS proves both ids or, if a gate is not met, none. FAIL proves the ids whose regions no
  // pending alert touches, provided that the residual reason is the only one and the scan says
  // "detected". A shared edge counts as touching: c2 ends at x = 50, where a pending part with y
  // from 20 to 25 begins. A pending alert with an invalid page or region proves nothing for
  // anyone, since it cannot be placed.
  const std::vector<Case> cases = {
      {"PASS", "PASS", Json::array(), [](Json&) {}, both},
      {"PASS whatever the block holds", "PASS",
       Json::array({alert_json("p", 1, {{100.0, 100.0, 200.0, 120.0}})}), [](Json&) {}, both},
      {"verification error", "PASS", Json::array(),
       [](Json& r) { r["verification_error"] = true; }, {}},
      {"verification error text", "PASS", Json::array(),
       [](Json& r) { r["verification_error"] = "boom"; }, {}},
      {"verification error false", "PASS", Json::array(),
       [](Json& r) { r["verification_error"] = false; }, both},
      {"source not valid", "PASS", Json::array(),
       [](Json& r) { r["source_version_status"] = "changed"; }, {}},
      {"hidden data not completed", "PASS", Json::array(),
       [](Json& r) { r.erase("hidden_data_sanitization_status"); }, {}},
      {"OCR pass not verified", "PASS", Json::array(),
       [](Json& r) { r["ocr_augmentation_status"] = "not_verified"; }, {}},
      {"no evidence block", "PASS", Json::array(), [](Json& r) { r.erase("residual_evidence"); },
       {}},
      {"pixel coverage failed", "PASS", Json::array(),
       [](Json& r) { r["pixel_coverage"]["status"] = "failed"; }, {}},
      {"one rendered box failed", "PASS", Json::array(),
       [](Json& r) { r["pixel_coverage"]["rendered_boxes_failed"] = 1; }, {}},
      {"failed count missing", "PASS", Json::array(),
       [](Json& r) { r["pixel_coverage"].erase("rendered_boxes_failed"); }, both},
      {"FAIL, pending on another page", "FAIL", other_page, [](Json&) {}, both},
      {"FAIL, pending touches c2 at its right edge", "FAIL",
       Json::array({alert_json("p", 2, {{50.0, 0.0, 60.0, 5.0}, {50.0, 20.0, 70.0, 25.0}})}),
       [](Json&) {}, {"c1"}},
      {"FAIL, pending touches c1 at a corner", "FAIL",
       Json::array({alert_json("p", 1, {{200.0, 120.0, 210.0, 130.0}})}), [](Json&) {}, {"c2"}},
      {"FAIL, pending with empty parts elsewhere", "FAIL",
       Json::array({alert_json("p", 2, {{300.0, 300.0, 310.0, 310.0}}), alert_json("q", 5, Json::array())}),
       [](Json&) {}, {}},
      {"FAIL, pending page 1.5", "FAIL",
       Json::array({alert_json("p", 1.5, {{300.0, 300.0, 310.0, 310.0}})}), [](Json&) {}, {}},
      {"FAIL, pending page 0", "FAIL",
       Json::array({alert_json("p", 0, {{300.0, 300.0, 310.0, 310.0}})}), [](Json&) {}, {}},
      {"FAIL, pending part of zero width", "FAIL",
       Json::array({alert_json("p", 2, {{300.0, 300.0, 300.0, 310.0}})}), [](Json&) {}, {}},
      {"FAIL, a cleared alert is not pending", "FAIL",
       Json::array({Json{{"id", "p"}, {"page", 1}, {"bbox_parts", Json::array()},
                         {"automatic_disposition", "auto_cleared"}}}),
       [](Json&) {}, both},
      {"FAIL with another reason too", "FAIL", other_page,
       [](Json& r) { r["reasons"].push_back("Hidden data check failed"); }, {}},
      {"FAIL, scan not detected", "FAIL", other_page,
       [](Json& r) { r["residual_scan_status"] = "clean"; }, {}},
      {"WARNING", "WARNING", other_page, [](Json&) {}, {}},
  };
  for (const Case& c : cases) {
    Json report = proof_report(c.verdict, c.pending);
    c.edit(report);
    EXPECT_EQ(verified_correction_ids(report, corrected), c.expected) << c.name;
  }

  // A pending alert the user confirmed counts too; one acknowledged does not.
  Json report = proof_report("FAIL", Json::array({alert_json("p", 1, {{150.0, 110.0, 160.0, 115.0}})}));
  // The pending box, 150 to 160 by 110 to 115, lies inside c1. Acknowledging it as a false alarm
  // ends its claim on that region, so both ids are proved.
  report["residual_review"]["events"].push_back(
      {{"alert_id", "p"}, {"disposition", "acknowledged_false_alarm"}});
  EXPECT_EQ(verified_correction_ids(report, corrected), both);
  report["residual_review"]["events"].push_back({{"alert_id", "p"}, {"disposition", "unresolved"}});
  // The last event for an alert decides. Confirmed as a residual, it blocks c1 again despite the
  // earlier acknowledgement, and c2 on the other page stays proved.
  report["residual_review"]["events"].push_back(
      {{"alert_id", "p"}, {"disposition", "confirmed_residual"}});
  EXPECT_EQ(verified_correction_ids(report, corrected), std::set<std::string>{"c2"});

  // With a FAIL verdict the pending alerts must be read, so a missing review block raises an error
  // rather than counting as no pending alerts.
  Json without_block = proof_report("FAIL", other_page);
  without_block.erase("residual_review");
  EXPECT_THROW(verified_correction_ids(without_block, corrected), KeyError);
}

}  // namespace
}  // namespace quorvel
