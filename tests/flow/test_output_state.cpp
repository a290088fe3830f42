/*
 * Tests how the results of one export are folded into a run: a single state, the status text for
 * it, the lookup from an output path to its document, and the record kept when an export
 * completes. Results come from fixtures in a chosen state, with real files in a temporary folder,
 * because both the report and the presence of the file on disk decide the state. Runs are values:
 * a changed run is made by taking the fields of an old one, editing them and constructing again,
 * which derives the state anew. The last tests check that a completed run shares nothing with the
 * live records it came from and that record identities stay distinct.
 */
#include "flow/output_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "flow/main_window_model.h"
#include "pdf/source_version.h"
#include "review/review_selection.h"
#include "support/output_run_fixtures.h"
#include "support/review_fixtures.h"
#include "support/test_files.h"

using namespace quorvel;
using namespace quorvel::output_state;
using fixtures::result_in_state;
using fixtures::run_of;
using fixtures::write_output;
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

constexpr ResultState E = ResultState::EXPORTED;
constexpr ResultState V = ResultState::VERIFIED;
constexpr ResultState R = ResultState::REVIEW_REQUIRED;
constexpr ResultState C = ResultState::CONFIRMED_RESIDUAL;
constexpr ResultState T = ResultState::TECHNICAL_FAILURE;

// Ends in a newline because the output names follow directly, one per line. With no output to
// name, the status text is this constant alone, trailing newline included.
const std::string kCorrection =
    "Η διόρθωση εφαρμόστηκε.\nΗ επαλήθευση του αρχείου δεν έχει ολοκληρωθεί.\n";

// Results in the given states, each with an output file of its own.
std::vector<FileVezizeionResult> results_in(const fixtures::TempDir& dir,
                                            const std::vector<ResultState>& states) {
  std::vector<FileVezizeionResult> results;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // The name depends only on the index, so a second call with the same folder uses the same
    // paths again: out0.pdf of one table row is out0.pdf of the next.
    const fs::path out = write_output(dir / ("out" + std::to_string(i) + ".pdf"));
    results.push_back(result_in_state(states[i], out));
    // The state is derived from the result, not stored as asked, so a fixture that drifts from its
    // state is reported here and not as a puzzling run state later.
    EXPECT_EQ(present_result(results.back()).state, states[i]) << "fixture of state " << i;
  }
  return results;
}

// Works on its own copy, so the caller's result stays uncorrected and can be reused. The result
// must carry a report, since the optional is dereferenced unchecked.
FileVezizeionResult corrected(FileVezizeionResult result) {
  (*result.preflight)["manual_correction"] = Json{{"status", "corrected"}};
  return result;
}

}  // namespace

// The gravest result decides, wherever it stands in the list: a technical failure outranks a
// needed review or confirmed residual data, these outrank a merely exported file, and verified
// needs every result verified. So {T, C} fails although C alone would ask for review, and {V, E}
// is only quick. No results give a state of their own with an empty text.
TEST(OutputRun, StateFollowsTheResultStatesAndGivesItsStatusText) {
  fixtures::TempDir dir;
  struct Case {
    std::vector<ResultState> states;
    OutputState state;
    const char* value;
    std::string text;
  };
  const std::string quick = "Το προστατευμένο αρχείο αποθηκεύτηκε\n"
                            "Δεν εκτελέστηκε η πρόσθετη επαλήθευση αρχείου.";
  const Case cases[] = {
      {{}, OutputState::NO_OUTPUT, "NO_OUTPUT", ""},
      {{V, V, T}, OutputState::OUTPUT_FAILED, "OUTPUT_FAILED",
       "Η αποθήκευση ή η επαλήθευση δεν ολοκληρώθηκε"},
      {{T, C}, OutputState::OUTPUT_FAILED, "OUTPUT_FAILED",
       "Η αποθήκευση ή η επαλήθευση δεν ολοκληρώθηκε"},
      {{V, C}, OutputState::OUTPUT_REVIEW_REQUIRED, "OUTPUT_REVIEW_REQUIRED",
       "Χρειάζεται επιβεβαίωση"},
      {{E, R}, OutputState::OUTPUT_REVIEW_REQUIRED, "OUTPUT_REVIEW_REQUIRED",
       "Χρειάζεται επιβεβαίωση"},
      {{V, E}, OutputState::OUTPUT_READY_QUICK, "OUTPUT_READY_QUICK", quick},
      {{E, E}, OutputState::OUTPUT_READY_QUICK, "OUTPUT_READY_QUICK", quick},
      {{V, V}, OutputState::OUTPUT_READY_VERIFIED, "OUTPUT_READY_VERIFIED",
       "Το προστατευμένο αρχείο είναι έτοιμο"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const OutputRun run = run_of(results_in(dir, c.states));
    EXPECT_EQ(run.state(), c.state);
    EXPECT_EQ(to_string(run.state()), c.value);
    EXPECT_EQ(run.status_text(), c.text);
    // A run built without recorded visits derives one empty set per result, so the list can be
    // indexed like the results; the run without results gets an empty list.
    EXPECT_EQ(run.inspected_occurrences(),
              std::vector<std::set<std::string>>(c.states.size()));
  }
}

TEST(OutputRun, AResultWithoutReportOrWithoutItsFileFails) {
  fixtures::TempDir dir;
  FileVezizeionResult no_report = result_in_state(V, write_output(dir / "a.pdf"));
  // The file still exists here, so the missing report alone causes the failure.
  no_report.preflight.reset();
  EXPECT_EQ(run_of({no_report}).state(), OutputState::OUTPUT_FAILED);

  const fs::path out = write_output(dir / "b.pdf");
  const FileVezizeionResult verified = result_in_state(V, out);
  EXPECT_EQ(run_of({verified}).state(), OutputState::OUTPUT_READY_VERIFIED);
  // The result value is the same before and after; only the disk changes. A verified report
  // therefore does not carry a run whose file has gone.
  fs::remove(out);
  EXPECT_EQ(run_of({verified}).state(), OutputState::OUTPUT_FAILED);
}

// The correction text needs two things: a run in the review state and at least one result whose
// correction status is exactly "corrected". It then names the outputs of all results in run order,
// not just the corrected one, by file name without folder.
TEST(OutputRun, CorrectionTextNamesTheOutputsOfAReviewRequiredRun) {
  fixtures::TempDir dir;
  const fs::path a = write_output(dir / "first.pdf");
  const fs::path b = write_output(dir / "second.pdf");
  // Confirmed residual data keeps its state without an output file.
  FileVezizeionResult without_output = result_in_state(C, dir / "never.pdf");
  without_output.output_path.reset();
  ASSERT_EQ(present_result(without_output).state, C);

  struct Case {
    const char* what;
    std::vector<FileVezizeionResult> results;
    std::string text;
  };
  const Case cases[] = {
      {"one corrected result, two outputs",
       {corrected(result_in_state(R, a)), result_in_state(V, b)},
       kCorrection + "first.pdf\nsecond.pdf"},
      {"a corrected verified result beside one that needs review",
       {corrected(result_in_state(V, a)), result_in_state(R, b)},
       kCorrection + "first.pdf\nsecond.pdf"},
      {"a result without output adds no line",
       {result_in_state(C, a), corrected(without_output)}, kCorrection + "first.pdf"},
      {"no result has an output", {corrected(without_output)}, kCorrection},
      {"a correction with another status", {[&] {
          // The status "failed" leaves the ordinary review text in place: the presence of a
          // correction entry is not enough.
          FileVezizeionResult r = result_in_state(R, a);
          (*r.preflight)["manual_correction"] = Json{{"status", "failed"}};
          return r;
        }()},
       "Χρειάζεται επιβεβαίωση"},
      {"a verified run never shows it", {corrected(result_in_state(V, a))},
       "Το προστατευμένο αρχείο είναι έτοιμο"},
      {"a failed run never shows it", {corrected(result_in_state(R, a)), result_in_state(T, b)},
       "Η αποθήκευση ή η επαλήθευση δεν ολοκληρώθηκε"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run_of(c.results).status_text(), c.text);
  }
}

TEST(OutputRun, InspectedVisitsAreKeptOrDerivedAndACopyDerivesItsStateAgain) {
  fixtures::TempDir dir;
  const std::vector<FileVezizeionResult> results = results_in(dir, {R, V});
  OutputRunFields fields = run_of(results).fields();
  // One set per result, in result order; the second output has no visits yet.
  fields.inspected_occurrences = {{"a1", "a2"}, {}};
  const OutputRun visited(fields);
  EXPECT_EQ(visited.inspected_occurrences(), fields.inspected_occurrences);
  EXPECT_EQ(visited.state(), OutputState::OUTPUT_REVIEW_REQUIRED);

  OutputRunFields replaced = visited.fields();
  // Only the first result changes, from review to verified at the same path. The states go from
  // {R, V} to {V, V}, so the new run is verified, while the visits "a1" and "a2" carry over
  // untouched.
  replaced.results[0] = result_in_state(V, *results[0].output_path);
  const OutputRun next(replaced);
  EXPECT_EQ(next.state(), OutputState::OUTPUT_READY_VERIFIED);
  EXPECT_EQ(next.inspected_occurrences(), fields.inspected_occurrences);
  EXPECT_EQ(visited.state(), OutputState::OUTPUT_REVIEW_REQUIRED) << "the old run is unchanged";
  EXPECT_NE(next, visited);
  EXPECT_EQ(OutputRun(visited.fields()), visited);
}

TEST(OutputRun, OutputIndexNamesOneDocumentByItsCanonicalPath) {
  fixtures::TempDir dir;
  fs::create_directories(dir / "sub");
  const fs::path a = write_output(dir / "a.pdf");
  const fs::path b = write_output(dir / "b.pdf");
  const fs::path old = write_output(dir / "old.pdf");
  fs::create_symlink(b, dir / "link.pdf");
  OutputRunFields fields =
      run_of({result_in_state(V, a), result_in_state(V, b), result_in_state(V, dir / "gone.pdf")})
          .fields();
  // The leading 1 is the index of the output that was replaced, which is what a lookup with
  // history returns for old.pdf. The second entry is another spelling of b.pdf, itself the current
  // output 1, so both matches agree on one index and the lookup still succeeds.
  fields.superseded_outputs = {{1, old, "v-old"}, {1, dir / "sub" / ".." / "b.pdf", "v-b"}};
  const OutputRun run(fields);

  // The working folder belongs to the whole process. The member initializer saves the old one
  // before the constructor body switches, and since this object is declared after the temporary
  // folder it is destroyed first, so the process has left that folder before its cleanup.
  struct WorkingFolder {
    fs::path before = fs::current_path();
    explicit WorkingFolder(const fs::path& p) { fs::current_path(p); }
    ~WorkingFolder() { fs::current_path(before); }
  } in_dir(dir.path());
  struct Case {
    const char* what;
    fs::path path;
    bool include_history;
    std::optional<std::size_t> index;
  };
  const Case cases[] = {
      {"absolute path", a, false, 0},
      {"relative path", fs::path("sub/../a.pdf"), false, 0},
      {"symbolic link", dir / "link.pdf", false, 1},
      {"an output that does not exist", dir / "gone.pdf", false, 2},
      {"a replaced output without history", old, false, std::nullopt},
      {"a replaced output with history", old, true, 1},
      {"current and replaced entries of one document", b, true, 1},
      {"a path of no document", dir / "other.pdf", true, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.index) {
      EXPECT_EQ(run.output_index(c.path, c.include_history), *c.index);
    } else {
      // A failed lookup throws instead of returning a marker, and the message is checked too, so
      // an unrelated ValueError does not pass.
      try {
        run.output_index(c.path, c.include_history);
        ADD_FAILURE() << "no error";
      } catch (const ValueError& e) {
        EXPECT_STREQ(e.what(), "Output does not identify one run artifact");
      }
    }
  }

  // Here one path matches the indexes 0 and 1. Unlike the b.pdf case above, the matches disagree,
  // so the lookup refuses with or without history.
  const OutputRun twice = run_of({result_in_state(V, a), result_in_state(V, a)});
  for (bool history : {false, true}) {
    EXPECT_THROW(twice.output_index(a, history), ValueError);
  }
}

TEST(CompletedRun, RecordsVersionsAndLiveIdentitiesAndSharesNothing) {
  fixtures::TempDir dir;
  const fs::path kept = write_output(dir / "kept.pdf");
  const fs::path deleted = write_output(dir / "deleted.pdf");
  std::vector<FileVezizeionResult> results = {result_in_state(V, kept),
                                              result_in_state(V, deleted),
                                              result_in_state(T, dir / "x.pdf")};
  results[2].output_path.reset();
  results[2].error = "Η εξαγωγή αποκλείστηκε";
  std::vector<FileReview> live;
  for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
    live.push_back(fixtures::review_of(
        dir / name, {fixtures::person_finding("Ιωάννης", 0, {10, 10, 60, 20}, "v1")}, "v1",
        {true}));
  }
  // Must come before the run is completed: versions are read from the files at that point, and a
  // deleted output is recorded without one, as is a result that has no path. The entries still
  // line up with the results by index.
  fs::remove(deleted);
  const AnalysisInputs settings{DetectionOptions{}, {"ιωάννης"}, {"λέξη"}};

  const OutputRun run = completed_run(live, results, settings, live);
  EXPECT_EQ(run.output_versions(),
            (std::vector<std::optional<std::string>>{document_version(kept), std::nullopt,
                                                     std::nullopt}));
  // The run holds copies with serials of their own, so the serials of the live records are kept
  // separately to tell which analyses it came from.
  EXPECT_EQ(run.analysis_ids(), (std::vector<std::uint64_t>{live[0].serial(), live[1].serial(),
                                                            live[2].serial()}));
  for (std::size_t i = 0; i < live.size(); ++i) {
    EXPECT_NE(run.reviews()[i].serial(), live[i].serial()) << "the copies are not the live ones";
    EXPECT_NE(run.reviews()[i].selection, live[i].selection);
  }
  EXPECT_EQ(run.settings(), settings);
  EXPECT_TRUE(run.superseded_outputs().empty());
  EXPECT_EQ(run.state(), OutputState::OUTPUT_FAILED);

  // Editing the live records and results afterwards never reaches the run.
  const OutputRun before = run;
  // The selection is held through a pointer, so its value is saved before the edit. If the run
  // shared it, `before` could share it as well and the equality below would still hold; the single
  // checks after it catch that.
  const std::optional<bool> bulk_before = run.reviews()[0].selection->bulk;
  live[0].checked[0] = false;
  live[0].findings.push_back(std::make_shared<const Finding>(
      fixtures::person_finding("Μαρία", 0, {10, 30, 60, 40}, "v1")));
  // Negating makes the edit a real change from any start: unset or false becomes true, true
  // becomes false.
  live[0].selection->bulk = !bulk_before.value_or(false);
  live[0].augmentation_status = "completed";
  results[0].preflight->clear();
  results[0].output_path = dir / "moved.pdf";
  EXPECT_EQ(run, before);
  EXPECT_EQ(run.reviews()[0].checked, std::vector<bool>{true});
  EXPECT_EQ(run.reviews()[0].findings.size(), 1u);
  EXPECT_EQ(run.reviews()[0].selection->bulk, bulk_before);
  EXPECT_EQ(run.results()[0].output_path, kept);
  EXPECT_FALSE(run.results()[0].preflight->empty());
}

TEST(CompletedRun, NoResultsGiveAnEmptyRun) {
  const OutputRun run = completed_run({}, {}, AnalysisInputs{}, {});
  EXPECT_EQ(run.state(), OutputState::NO_OUTPUT);
  EXPECT_EQ(run.status_text(), "");
  EXPECT_TRUE(run.inspected_occurrences().empty());
  EXPECT_TRUE(run.output_versions().empty());
}

TEST(CompletedRun, IdentitiesOfFreedRecordsAreNeverReused) {
  // Records made and freed one after another often land at one address;
  // their identities must still differ.
  std::set<std::uint64_t> seen;
  for (int i = 0; i < 10000; ++i) {
    // Each record is freed at the end of its pass, before the next is made. An identity taken from
    // the address could repeat, and a repeated number would shrink the set below 10000; in a run,
    // it would make a recorded analysis id match a different record.
    auto review = std::make_unique<FileReview>(fs::path("a.pdf"), std::vector<Finding>{},
                                               std::vector<bool>{});
    seen.insert(review->serial());
  }
  EXPECT_EQ(seen.size(), 10000u);
}
