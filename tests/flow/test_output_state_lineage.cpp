// A correction output taking the place of the output it corrected, and a
// re-verified result taking the place of its earlier one, over real report
// files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/json_text.h"
#include "flow/output_state.h"
#include "pdf/source_version.h"
#include "residual/residual_review.h"
#include "residual/safety_report_file.h"
#include "support/output_run_fixtures.h"
#include "support/test_files.h"

using namespace quorvel;
using namespace quorvel::output_state;
using fixtures::CorrectionLineage;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// What a call raised: its message, or "" when it returned.
std::string error_of(const std::function<void()>& call) {
  // Only exceptions derived from std::exception are turned into text. The result "" therefore
  // stands for a call that returned, which is how the tables below spell a passing case.
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

// Returns a reference into the report, so an assignment or erase through it changes the report
// itself. On a report without the key, operator[] would insert a null entry instead of failing.
Json& correction_of(Json& report) { return report["manual_correction"]; }

}  // namespace

// The run is a value: advance_correction returns a new run and leaves the one it is called on
// alone. The new run keeps the same single slot 0, now holding the correction's result and
// version, while the replaced output moves to the superseded list.
TEST(AdvanceCorrection, ACommittedCorrectionTakesThePlaceOfTheOutputItCorrected) {
  CorrectionLineage lineage;
  // Two visits, of which only the first alert's id is in the mapping.
  OutputRunFields fields = lineage.run->fields();
  // One set for the one output, holding two ids. Advancing renames a visited id through the
  // correction's mapping and drops one the mapping lacks, so two visits go in and one mapped id
  // comes out.
  fields.inspected_occurrences = {{lineage.alert_ids[0], "not-in-the-mapping"}};
  const OutputRun run(fields);

  const OutputRun next = run.advance_correction(lineage.output, lineage.correction);
  EXPECT_EQ(next.results(), std::vector<FileVezizeionResult>{lineage.correction});
  // The expected version is computed from the corrected file on disk, so the run has to hold the
  // version of the new bytes and not that of the output it replaced.
  EXPECT_EQ(next.output_versions(),
            std::vector<std::optional<std::string>>{document_version(lineage.corrected)});
  // The superseded record ties slot 0 to the old path and the old version, which is what lets the
  // old path still be traced to its successor.
  EXPECT_EQ(next.superseded_outputs(),
            (std::vector<SupersededOutput>{{0, lineage.output, lineage.output_version}}));
  EXPECT_EQ(next.inspected_occurrences(),
            std::vector<std::set<std::string>>{{lineage.mapped(lineage.alert_ids[0])}});
  EXPECT_EQ(next.reviews(), run.reviews());
  // One alert corrected, one carried unresolved: the new result needs review.
  EXPECT_EQ(next.state(), OutputState::OUTPUT_REVIEW_REQUIRED);
  EXPECT_EQ(next.status_text(),
            std::string(CORRECTION_TEXT) + "out_corrected.pdf");
  // With true as second argument a replaced path still resolves, here to slot 0 where its
  // correction now sits. Without it only current outputs count, and the same path raises
  // ValueError.
  EXPECT_EQ(next.output_index(lineage.output, true), 0u);
  EXPECT_EQ(next.output_index(lineage.corrected), 0u);
  EXPECT_THROW(next.output_index(lineage.output), ValueError);
  // The old run is as it was.
  EXPECT_EQ(run.results(), std::vector<FileVezizeionResult>{lineage.result});
  EXPECT_TRUE(run.superseded_outputs().empty());
}

// Each row breaks one thing in an otherwise acceptable lineage and names the message expected for
// it. A refusal must also leave the run equal to what it was before the call.
TEST(AdvanceCorrection, EveryUnprovedCorrectionIsRefusedWithItsMessage) {
  using Edit = CorrectionLineage::Edit;
  struct Case {
    const char* what;
    // Goes into the lineage's constructor and changes the report while the lineage is built. The
    // stored report and the one in the result still agree afterwards, so such a row gets past the
    // "not committed" check and is refused for its content.
    Edit edit;
    // Applied to the built lineage before the call: files, the result.
    std::function<void(CorrectionLineage&)> after;
    // Compared exactly, except for the value "occurrence_mapping", which the loop treats as a
    // fragment to search for.
    std::string message;
  };
  const std::string kNoNew = "No successful new correction output";
  const std::string kNotCommitted = "Correction report was not committed";
  const std::string kIncomplete = "Correction validation is incomplete";
  const std::string kLineage = "Correction lineage does not match current artifact";
  // The key and value are captured by copy because the returned edit runs long after this helper
  // has returned. The key pointer stays valid since the callers pass string literals.
  const auto set_correction = [](const char* key, Json value) -> Edit {
    return [key, value](Json& report, CorrectionLineage&) { correction_of(report)[key] = value; };
  };
  const auto set_report = [](const char* key, Json value) -> Edit {
    return [key, value](Json& report, CorrectionLineage&) { report[key] = value; };
  };
  // Removes a count instead of setting it to 0. The rows using it show that an absent count is
  // refused in the same way as a failed box, and is not read as zero.
  const auto drop_coverage = [](const char* key) -> Edit {
    return [key](Json& report, CorrectionLineage&) {
      correction_of(report)["paint_coverage"].erase(key);
    };
  };
  // An empty second or third entry means that step changes nothing. The first row spells the
  // corrected output as "sub/../out.pdf", so a plain text comparison of paths would take it for a
  // new file.
  const std::vector<Case> cases = {
      {"the result names the corrected output itself", {},
       [](CorrectionLineage& l) { l.correction.output_path = l.dir / "sub" / ".." / "out.pdf"; },
       kNoNew},
      {"the correction failed", {},
       [](CorrectionLineage& l) { l.correction.error = "Η διόρθωση απέτυχε"; }, kNoNew},
      {"the correction wrote nothing", {},
       [](CorrectionLineage& l) { l.correction.output_path.reset(); }, kNoNew},
      {"the report was edited on disk", {},
       [](CorrectionLineage& l) {
         // Only the copy on disk is changed here, while the next row changes only the copy inside
         // the result. Either difference alone is enough for the report to count as not committed.
         Json report = load_review(l.corrected);
         report["hidden_data_sanitization_status"] = "failed";
         write_report(l.corrected, report);
       },
       kNotCommitted},
      {"the result holds another report", {},
       [](CorrectionLineage& l) { (*l.correction.preflight)["export_mode"] = "full"; },
       kNotCommitted},
      {"status", set_correction("status", "failed"), {}, kIncomplete},
      {"validation", set_correction("validation", "full"), {}, kIncomplete},
      {"no occurrence ids", set_correction("occurrence_ids", Json::array()), {}, kIncomplete},
      {"source status", set_report("source_version_status", "not_verified"), {}, kIncomplete},
      {"hidden-data status", set_report("hidden_data_sanitization_status", "failed"), {},
       kIncomplete},
      {"coverage failed",
       [](Json& report, CorrectionLineage&) {
         // The box counts are left as they were, so the status by itself has to cause the refusal.
         correction_of(report)["paint_coverage"]["status"] = "failed";
       },
       {}, kIncomplete},
      {"coverage without failed boxes", drop_coverage("rendered_boxes_failed"), {}, kIncomplete},
      {"coverage without covered boxes", drop_coverage("rendered_boxes_covered"), {}, kIncomplete},
      {"a failed box",
       [](Json& report, CorrectionLineage&) {
         // The reverse of the failed status: the status keeps its value and a single failed box is
         // enough to refuse the correction.
         correction_of(report)["paint_coverage"]["rendered_boxes_failed"] = 1;
       },
       {}, kIncomplete},
      {"started from another output version",
       set_correction("parent_output_version", std::string(64, 'a')), {}, kIncomplete},
      {"bound to another source",
       [](Json& report, CorrectionLineage&) {
         // The binding is still present and holds text, but names a different source, so the
         // refusal comes from comparing it and not from a missing field.
         report["residual_review"]["binding"]["source"] = std::string(64, 'b');
       },
       {}, kLineage},
      {"no history",
       [](Json& report, CorrectionLineage&) {
         // The history is present but empty, so nothing in it can link the correction to the
         // review of the output it replaces.
         report["residual_review"]["history"] = Json::array();
       },
       {}, kLineage},
      {"the replaced output's review changed since", {},
       [](CorrectionLineage& l) {
         // The correction was made from the review as it stood earlier. One more event on the
         // replaced output means the two no longer match, and accepting the correction would lose
         // that event.
         Json report = load_review(l.output);
         report["residual_review"]["events"].push_back(
             Json{{"alert_id", l.alert_ids[1]}, {"disposition", "acknowledged_false_alarm"}});
         // This rewrites the report beside the replaced output and not the output itself. The row
         // thus ends in the lineage message, not in the one for a changed PDF.
         write_report(l.output, report);
       },
       kLineage},
      {"the correction record has no mapping",
       [](Json& report, CorrectionLineage&) { correction_of(report).erase("occurrence_mapping"); },
       {}, "occurrence_mapping"},
      {"the source changed", {},
       [](CorrectionLineage& l) { fixtures::write_file(l.source, "%PDF-1.4 changed"); },
       "Source PDF changed. Re-analysis is required."},
      {"the replaced output changed", {},
       [](CorrectionLineage& l) { fixtures::write_file(l.output, "x"); },
       "Source PDF changed. Re-analysis is required."},
      {"the correction output changed", {},
       [](CorrectionLineage& l) { fixtures::write_file(l.corrected, "changed"); },
       "Source PDF changed. Re-analysis is required."},
      {"the previous output is no current output", {},
       [](CorrectionLineage& l) { l.output = l.dir / "other.pdf"; },
       "Output does not identify one run artifact"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new lineage for each row, because the edits change files on disk and would otherwise carry
    // over into the next row.
    CorrectionLineage lineage(c.edit);
    if (c.after) c.after(lineage);
    // A copy taken before the call, so that the comparison at the end would show a run that was
    // altered and then refused.
    const OutputRun before = *lineage.run;
    const std::string message =
        error_of([&] { lineage.run->advance_correction(lineage.output, lineage.correction); });
    // For a missing mapping just the key's name is looked for, so the rest of that message may
    // change without failing the row.
    if (c.message == "occurrence_mapping") {
      EXPECT_NE(message.find("occurrence_mapping"), std::string::npos) << message;
    } else {
      EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(*lineage.run, before);
  }
}

// Order and repeats in the corrected ids do not matter, but membership does. The list 1, 0, 1
// reduces to the set {0, 1} and passes; 0 alone misses an id, and 0, 1, 2 has one too many, so
// both are refused.
TEST(AdvanceCorrection, TheCoveredIdsAreComparedAsSets) {
  struct Case {
    const char* what;
    // Indexes into the id list built inside the loop, where 0 and 1 are the lineage's own alerts
    // and 2 is an id that belongs to neither. Indexes are used because the real ids exist only
    // once a lineage is being built.
    Json corrected;
    bool passes;
  };
  const std::vector<Case> cases = {
      {"other order, one twice", Json::array({1, 0, 1}), true},
      {"the same list", Json::array({0, 1}), true},
      {"one missing", Json::array({0}), false},
      {"one more", Json::array({0, 1, 2}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CorrectionLineage lineage([&](Json& report, CorrectionLineage& l) {
      const std::vector<std::string> ids = {l.alert_ids[0], l.alert_ids[1], "another-alert"};
      correction_of(report)["occurrence_ids"] = Json::array({ids[0], ids[1]});
      Json listed = Json::array();
      for (const Json& k : c.corrected) listed.push_back(ids[k.get<int>()]);
      correction_of(report)["corrected_occurrence_ids"] = listed;
    });
    const std::string message =
        error_of([&] { lineage.run->advance_correction(lineage.output, lineage.correction); });
    EXPECT_EQ(message, c.passes ? "" : "Correction validation is incomplete");
  }
}

// With the whole review block gone, the message is the one about a missing version-bound review
// and not one of the correction messages from the table above.
TEST(AdvanceCorrection, AReportWithoutVersionBoundReviewFailsAsLoadingItDoes) {
  CorrectionLineage lineage([](Json& report, CorrectionLineage&) { report.erase("residual_review"); });
  EXPECT_EQ(error_of([&] { lineage.run->advance_correction(lineage.output, lineage.correction); }),
            "No version-bound residual review is available. Recheck this export.");
}

TEST(VerifiedResult, AReVerifiedResultReplacesOnlyItsDocumentsResult) {
  CorrectionLineage lineage;
  FileVezizeionResult verified = lineage.result;
  (*verified.preflight)["preflight_status"] = "PASS";
  OutputRunFields fields = lineage.run->fields();
  // A visit is recorded to show that it survives unchanged. Unlike a correction, a verification
  // keeps the same alerts, so no id is renamed or dropped.
  fields.inspected_occurrences = {{lineage.alert_ids[1]}};
  const OutputRun run(fields);

  // The path is written with an extra "." to show that the output is found by the file it names
  // and not by its exact spelling.
  const OutputRun next = run.with_verified_result(lineage.dir / "." / "out.pdf", verified);
  EXPECT_EQ(next.results(), std::vector<FileVezizeionResult>{verified});
  EXPECT_EQ(next.output_versions(), run.output_versions());
  EXPECT_EQ(next.inspected_occurrences(), run.inspected_occurrences());
  EXPECT_EQ(next.superseded_outputs(), run.superseded_outputs());

  struct Case {
    const char* what;
    std::function<void(CorrectionLineage&, FileVezizeionResult&)> change;
    std::string message;
  };
  // Three rows end in the same binding message: a different version, no review block and no report
  // at all. A result that cannot show which bytes it belongs to is treated like one bound to other
  // bytes.
  const std::vector<Case> cases = {
      {"another output path",
       [](CorrectionLineage& l, FileVezizeionResult& r) { r.output_path = l.corrected; },
       "Verification changed output path"},
      {"no output path", [](CorrectionLineage&, FileVezizeionResult& r) { r.output_path.reset(); },
       "Verification changed output path"},
      {"bound to another output version",
       [](CorrectionLineage&, FileVezizeionResult& r) {
         (*r.preflight)["residual_review"]["binding"]["output"] = std::string(64, 'c');
       },
       "Verification binding does not match current artifact"},
      {"without a review block",
       [](CorrectionLineage&, FileVezizeionResult& r) { r.preflight->erase("residual_review"); },
       "Verification binding does not match current artifact"},
      {"without a report", [](CorrectionLineage&, FileVezizeionResult& r) { r.preflight.reset(); },
       "Verification binding does not match current artifact"},
      {"the output changed",
       [](CorrectionLineage& l, FileVezizeionResult&) { fixtures::write_file(l.output, "x"); },
       "Source PDF changed. Re-analysis is required."},
      {"the source changed",
       [](CorrectionLineage& l, FileVezizeionResult&) { fixtures::write_file(l.source, "x"); },
       "Source PDF changed. Re-analysis is required."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CorrectionLineage l;
    FileVezizeionResult r = l.result;
    c.change(l, r);
    // The output path passed in stays correct in every row, so the refusal comes from the change
    // the row made to the result or the files.
    EXPECT_EQ(error_of([&] { l.run->with_verified_result(l.output, r); }), c.message);
  }

  // A verification of an output that a correction has since replaced.
  const OutputRun corrected = lineage.run->advance_correction(lineage.output, lineage.correction);
  // The old output and its result are still intact on disk. The refusal comes from the advanced
  // run alone, in which that path is superseded, so a late verification cannot overwrite the
  // correction's result.
  EXPECT_EQ(error_of([&] { corrected.with_verified_result(lineage.output, lineage.result); }),
            "Output does not identify one run artifact");
}
