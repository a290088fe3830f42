// The completed run as windows nested below its owner reach it: the owner
// walk, the current output of a lineage, publishing a verification or a
// correction, and the residual review visits.
#include <QDialog>
#include <QWidget>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "base/errors.h"
#include "gui/gui_test_support.h"
#include "gui/output_state_gui.h"
#include "gui/run_owner.h"
#include "residual/safety_report_file.h"
#include "support/output_run_fixtures.h"

using namespace quorvel;
using namespace quorvel::output_state;
using namespace quorvel::gui_test;
using fixtures::CorrectionLineage;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// A main window in miniature: it holds a run and counts its refreshes.
class OwnerWindow : public QWidget, public RunOwner {
 public:
  // Public so that a test can set or drop the run directly, without going through set_output_run
  // or touching the refresh count.
  std::shared_ptr<const OutputRun> run;
  int refreshes = 0;
  std::shared_ptr<const OutputRun> output_run() const override { return run; }
  void set_output_run(std::shared_ptr<const OutputRun> next) override { run = std::move(next); }
  void refresh_action_state() override { ++refreshes; }
};

// An owner holding the lineage's run, with a results window and a dialog
// opened over it.
struct Windows {
  // Members are initialized in declaration order, so this one must stay first: it starts the
  // application before the widgets below are built.
  bool started = (app(), true);
  OwnerWindow owner;
  // The raw pointers need no delete: each window belongs to its Qt parent, so destroying owner
  // takes results and then dialog with it. The chain the owner walk climbs is dialog, results,
  // owner.
  QDialog* results = new QDialog(&owner);
  QDialog* dialog = new QDialog(results);
  explicit Windows(std::shared_ptr<const OutputRun> run) { owner.run = std::move(run); }
};

// Gives the message of the exception, or an empty string when the call returns normally. Comparing
// with a non-empty message therefore also proves that the call threw. Anything not derived from
// std::exception passes through.
std::string error_of(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(OutputOwner, WalksTheParentWindowsToTheOneHoldingARun) {
  CorrectionLineage lineage;
  Windows w(lineage.run);
  EXPECT_EQ(output_owner(w.dialog), &w.owner);
  EXPECT_EQ(output_owner(&w.owner), &w.owner);

  // An owner without a run is passed by; above it there is none.
  w.owner.run.reset();
  EXPECT_EQ(output_owner(w.dialog), nullptr);

  // A window of the same kind without a run, nested below one with a run.
  OwnerWindow outer;
  outer.run = lineage.run;
  // On the heap because outer owns it once setParent has run. The walk from nested meets inner
  // first, finds no run there and has to go on to outer.
  auto* inner = new OwnerWindow;
  inner->setParent(&outer);
  auto* nested = new QDialog(inner);
  EXPECT_EQ(output_owner(nested), &outer);
  EXPECT_EQ(output_owner(nullptr), nullptr);
}

TEST(CurrentOutputPath, LeadsAReplacedOutputToItsCorrection) {
  CorrectionLineage lineage;
  // The run starts out already advanced, so lineage.output is the replaced version and
  // lineage.corrected the current one.
  Windows w(std::make_shared<const OutputRun>(
      lineage.run->advance_correction(lineage.output, lineage.correction)));
  QWidget stray;
  struct Case {
    const char* what;
    QWidget* window;
    fs::path path;
    fs::path expected;
  };
  // The last two rows show the fallback: a path the run does not know, or a window without an
  // owner, gives the path back unchanged.
  const Case cases[] = {
      {"the replaced output", w.dialog, lineage.output, lineage.corrected},
      {"the current output", w.dialog, lineage.corrected, lineage.corrected},
      {"a path outside the run", w.dialog, lineage.dir / "other.pdf", lineage.dir / "other.pdf"},
      {"no owner", &stray, lineage.output, lineage.output},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(current_output_path(c.window, c.path), c.expected);
  }
}

TEST(PublishOutputUpdate, ACommittedCorrectionReplacesTheRunAndRefreshesOnce) {
  CorrectionLineage lineage;
  Windows w(lineage.run);
  publish_output_update(w.dialog, lineage.output, lineage.correction, /*correction=*/true);
  // This compares pointers, the next check compares contents: the owner must hold a new record,
  // equal to what advance_correction builds from the old one.
  ASSERT_NE(w.owner.run, lineage.run);
  EXPECT_EQ(*w.owner.run, lineage.run->advance_correction(lineage.output, lineage.correction));
  EXPECT_EQ(w.owner.refreshes, 1);

  // A late verification of the replaced output is refused.
  const std::shared_ptr<const OutputRun> current = w.owner.run;
  // Without the last argument the update counts as a verification. The first publish made
  // lineage.output a replaced version, so it no longer names a current artifact of the run.
  EXPECT_EQ(error_of([&] { publish_output_update(w.dialog, lineage.output, lineage.result); }),
            "Output does not identify one run artifact");
  EXPECT_EQ(w.owner.run, current);
  EXPECT_EQ(w.owner.refreshes, 1);
}

TEST(PublishOutputUpdate, AReVerifiedResultReplacesItsDocumentsResult) {
  CorrectionLineage lineage;
  Windows w(lineage.run);
  FileVezizeionResult verified = lineage.result;
  (*verified.preflight)["preflight_status"] = "PASS";
  publish_output_update(w.results, lineage.output, verified);
  EXPECT_EQ(w.owner.run->results(), std::vector<FileVezizeionResult>{verified});
  // A verification replaces the stored result but leaves the recorded output versions as they
  // were, since the file itself has not changed.
  EXPECT_EQ(w.owner.run->output_versions(), lineage.run->output_versions());
  EXPECT_EQ(w.owner.refreshes, 1);

  QWidget stray;
  // There is no assertion here: the test would fail only through an exception escaping the call.
  publish_output_update(&stray, lineage.output, verified);  // no owner: nothing happens
}

TEST(PublishOutputUpdate, AFailedPublishChangesNothing) {
  struct Case {
    const char* what;
    // Runs after the owner has taken the run, so it spoils the files, the path or the result
    // behind a record that was valid when made. Changing l.output also changes the path passed to
    // publish_output_update.
    std::function<void(CorrectionLineage&, FileVezizeionResult&)> change;
    bool correction;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a correction report edited on disk",
       [](CorrectionLineage& l, FileVezizeionResult&) {
         Json report = load_review(l.corrected);
         report["hidden_data_sanitization_status"] = "failed";
         write_report(l.corrected, report);
       },
       true, "Correction report was not committed"},
      {"a correction of an output outside the run",
       [](CorrectionLineage& l, FileVezizeionResult&) { l.output = l.dir / "other.pdf"; }, true,
       "Output does not identify one run artifact"},
      {"a verification bound to another output version",
       [](CorrectionLineage&, FileVezizeionResult& r) {
         (*r.preflight)["residual_review"]["binding"]["output"] = std::string(64, 'c');
       },
       false, "Verification binding does not match current artifact"},
      {"a verification that moved the output",
       [](CorrectionLineage& l, FileVezizeionResult& r) { r.output_path = l.corrected; }, false,
       "Verification changed output path"},
      {"a verification of a changed output",
       [](CorrectionLineage& l, FileVezizeionResult&) { fixtures::write_file(l.output, "x"); },
       false, "Source PDF changed. Re-analysis is required."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each row, because some changes rewrite files on disk and would otherwise leak
    // into the next row.
    CorrectionLineage lineage;
    Windows w(lineage.run);
    FileVezizeionResult result = c.correction ? lineage.correction : lineage.result;
    c.change(lineage, result);
    EXPECT_EQ(error_of([&] {
                publish_output_update(w.dialog, lineage.output, result, c.correction);
              }),
              c.message);
    // Compares the shared pointers, so even an equal copy put in place of the run would fail.
    EXPECT_EQ(w.owner.run, lineage.run) << "the very same run stays";
    EXPECT_EQ(w.owner.refreshes, 0);
  }
}

TEST(ReviewSessionFor, RestoresTheVisitsOfTheRunWhileTheReviewIsBoundToIt) {
  struct Case {
    const char* what;
    bool other_version;
    bool restored;
  };
  const Case cases[] = {{"bound to the recorded version", false, true},
                        {"bound to another version", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CorrectionLineage lineage;
    OutputRunFields fields = lineage.run->fields();
    // The second id belongs to no alert of this output. The expected set holds only alert_ids[0],
    // so restoring has to drop ids the review does not know.
    fields.inspected_occurrences = {{lineage.alert_ids[0], "not-an-alert-of-this-output"}};
    // Only the recorded version changes, the file and its review stay as they were. The two no
    // longer match, so the session must open with no visits at all.
    if (c.other_version) fields.output_versions = {std::string(64, 'd')};
    Windows w(std::make_shared<const OutputRun>(fields));
    const ReviewSession session = review_session_for(w.dialog, lineage.output);
    EXPECT_EQ(session.output(), lineage.output);
    EXPECT_EQ(session.inspected, c.restored ? std::set<std::string>{lineage.alert_ids[0]}
                                            : std::set<std::string>{});
  }

  // A replaced output opens the review of its correction.
  CorrectionLineage lineage;
  OutputRunFields fields = lineage.run->fields();
  fields.inspected_occurrences = {{lineage.alert_ids[0]}};
  // The visit is stored against the replaced output and the run is advanced afterwards. The
  // correction's alerts have their own ids, so the visit has to come back under the id that
  // mapped() gives for alert_ids[0].
  Windows w(std::make_shared<const OutputRun>(
      OutputRun(fields).advance_correction(lineage.output, lineage.correction)));
  const ReviewSession session = review_session_for(w.dialog, lineage.output);
  EXPECT_EQ(session.output(), lineage.corrected);
  EXPECT_EQ(session.inspected, std::set<std::string>{lineage.mapped(lineage.alert_ids[0])});

  // Outside the run, or without owner, nothing is restored.
  QWidget stray;
  EXPECT_TRUE(review_session_for(&stray, lineage.output).inspected.empty());
}

TEST(RememberReviewVisits, KeepsTheSessionsVisitsInPlaceOfTheStoredOnes) {
  CorrectionLineage lineage;
  OutputRunFields fields = lineage.run->fields();
  fields.inspected_occurrences = {{lineage.alert_ids[0]}};
  Windows w(std::make_shared<const OutputRun>(fields));

  ReviewSession session(lineage.output);
  session.inspected = {lineage.alert_ids[0]};
  const std::shared_ptr<const OutputRun> first = w.owner.run;
  remember_review_visits(w.dialog, session);
  // Compares pointers: the visits passed in equal the stored ones, so no new record may be made.
  EXPECT_EQ(w.owner.run, first) << "equal visits keep the very same record";

  session.inspected = {lineage.alert_ids[1]};
  remember_review_visits(w.dialog, session);
  ASSERT_NE(w.owner.run, first);
  // The stored set was {alert_ids[0]} and the session holds {alert_ids[1]}. The result is the
  // second id alone, so visits are replaced and not merged.
  EXPECT_EQ(w.owner.run->inspected_occurrences(),
            std::vector<std::set<std::string>>{{lineage.alert_ids[1]}});
  EXPECT_EQ(w.owner.run->results(), first->results());
  EXPECT_EQ(w.owner.refreshes, 0) << "visits never refresh the actions";

  // A session bound to other bytes than the recorded ones is not kept.
  OutputRunFields other = w.owner.run->fields();
  other.output_versions = {std::string(64, 'e')};
  w.owner.run = std::make_shared<const OutputRun>(other);
  const std::shared_ptr<const OutputRun> unbound = w.owner.run;
  // Empty on purpose: it differs from the stored {alert_ids[1]}, so if the session were kept
  // despite the version mismatch, the owner would get a new run and the pointer check below would
  // fail.
  session.inspected = {};
  remember_review_visits(w.dialog, session);
  EXPECT_EQ(w.owner.run, unbound);

  // A session of an output outside the run changes nothing.
  CorrectionLineage elsewhere;
  ReviewSession stranger(elsewhere.output);
  stranger.inspected = {elsewhere.alert_ids[0]};
  remember_review_visits(w.dialog, stranger);
  EXPECT_EQ(w.owner.run, unbound);
}

TEST(OpenOutputOfARun, OpensTheCurrentOutputOfAReplacedOnesDocument) {
  CorrectionLineage lineage;
  Windows w(std::make_shared<const OutputRun>(
      lineage.run->advance_correction(lineage.output, lineage.correction)));
  std::vector<QString> opened;
  // The opener holds a reference to the local vector and stays installed until replaced, so it is
  // cleared below before opened goes out of scope.
  set_output_opener([&](const QString& path) {
    opened.push_back(path);
    return true;
  });
  EXPECT_TRUE(open_output(w.dialog, lineage.output));
  set_output_opener({});
  // The replaced path went in, yet the opener must receive the corrected file, in canonical form,
  // and exactly once.
  EXPECT_EQ(opened, std::vector<QString>{QString::fromStdString(
                        fs::canonical(lineage.corrected).string())});
}
