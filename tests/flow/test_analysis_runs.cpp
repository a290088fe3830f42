// The worker side of the main window's analysis runs: the message queue,
// the two worker bodies over real files and sweeps of the test's own, and
// the check states carried across a run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/analysis_control.h"
#include "base/user_logs.h"
#include "flow/analysis_runs.h"
#include "records/detector_keys.h"
#include "support/cancel_fixtures.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/log_entries.h"
#include "support/pdf_fixtures.h"
#include "support/test_files.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The worker tests run a worker body to its end, then drain the queue and compare the kinds, order
// and contents of what was posted; one queue test instead polls while a second thread fills it.
// LogFolder points LOCALAPPDATA into a temporary folder before a run, so the error log looked for
// afterwards belongs to that test. The phase 2 tests build records with boxed and record_of, turn
// them into jobs and pass a lambda as the sweep. The check-state and text-cutting tests call their
// functions directly, without a queue.
std::vector<AnalysisMessage> drain(AnalysisQueue& queue) {
  std::vector<AnalysisMessage> out;
  while (std::optional<AnalysisMessage> m = queue.try_get()) out.push_back(std::move(*m));
  return out;
}

std::vector<std::string> kinds_of(const std::vector<AnalysisMessage>& messages) {
  std::vector<std::string> out;
  for (const AnalysisMessage& m : messages) out.emplace_back(message_kind(m));
  return out;
}

// A file that cannot be opened reads as an empty string, so a missing log shows up as a wrong
// entry count and not as an exception.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A fresh per-user log folder for the test.
class LogFolder {
 public:
  // The initialiser of env_ uses dir_, so dir_ has to stay declared before env_: members are built
  // in declaration order. It also means env_ is destroyed while the folder object still exists.
  LogFolder() : env_("LOCALAPPDATA", (dir_.path() / "local").string()) {}
  std::vector<std::string> error_entries() const {
    return fixtures::log_entries(read_text(user_logs::error_log_path()));
  }

 private:
  fixtures::TempDir dir_;
  fixtures::EnvGuard env_;
};

TEST(AnalysisMessages, EachKindNamesItself) {
  const std::vector<std::pair<AnalysisMessage, std::string>> cases = {
      {AnalysisProgress{1, 2, "t"}, "progress"},
      {AnalysisDone{}, "done"},
      {AnalysisError{"trace", "error.log", "message"}, "error"},
      {AugmentationFailed{}, "failed"},
      {AugmentationComplete{}, "augmentation_complete"},
      {AugmentationMerge{}, "merge"},
      {WorkerStopped{}, "worker_stopped"},
  };
  for (const auto& [message, kind] : cases) EXPECT_EQ(message_kind(message), kind);
}

TEST(AnalysisQueue, TakesInPostingOrderWhileAnotherThreadPuts) {
  AnalysisQueue queue;
  // An empty queue answers at once with no value; the polling loop below relies on this.
  EXPECT_FALSE(queue.try_get().has_value());
  constexpr int kCount = 2000;
  std::thread worker([&queue] {
    for (int i = 1; i <= kCount; ++i) queue.put(AnalysisProgress{i, kCount, ""});
    // The same thread posts the stop after its last report, so once the reader sees the stop, all
    // 2000 reports have already been taken.
    queue.put(WorkerStopped{});
  });
  std::vector<int> seen;
  bool stopped = false;
  while (!stopped) {
    std::optional<AnalysisMessage> m = queue.try_get();
    if (!m) {
      std::this_thread::yield();
      continue;
    }
    if (const auto* p = std::get_if<AnalysisProgress>(&*m)) seen.push_back(p->current);
    stopped = std::holds_alternative<WorkerStopped>(*m);
  }
  // The join comes before the assertions because a failing ASSERT returns from the test, and
  // destroying a thread that is still joinable ends the whole process.
  worker.join();
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kCount));
  // Checks order as well as completeness: seen[0] must be 1 and seen[1999] must be 2000, so a
  // lost, doubled or swapped report fails here.
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(seen[static_cast<std::size_t>(i)], i + 1);
  EXPECT_EQ(queue.size(), 0u);
}

TEST(AnalysisProgressText, NamesTheFileByItsLastComponent) {
  EXPECT_EQ(phase1_progress_text(fs::path("/tmp/φάκελος") / "Βεβαίωση 2024.pdf", 3, 12),
            "Ανάλυση: Βεβαίωση 2024.pdf — σελίδα 3/12");
  EXPECT_EQ(phase2_progress_text(fs::path("a") / "b" / "c.pdf", 1, 1),
            "Βελτιωμένη ανάλυση: c.pdf — σελίδα 1/1");
}

class Phase1Worker : public ::testing::Test {
 protected:
  fixtures::TempDir dir_;
  LogFolder logs_;
  DetectionOptions options_ = fixtures::options_with_all(false);
  // The constructor body runs after the member initialisers, so this switch is set on top of what
  // options_with_all(false) returned.
  Phase1Worker() { options_.afm = true; }
};

TEST_F(Phase1Worker, BuildsOneRecordPerFileInOrderAfterEachFilesProgress) {
  const fs::path first = fixtures::greek_native_pdf(dir_ / "first.pdf");
  const fs::path second = fixtures::two_page_pdf(dir_ / "second.pdf");
  AnalysisQueue queue;
  run_phase1({first, second}, options_, {}, queue);

  const std::vector<AnalysisMessage> messages = drain(queue);
  ASSERT_FALSE(messages.empty());
  const auto* done = std::get_if<AnalysisDone>(&messages.back());
  ASSERT_NE(done, nullptr);
  ASSERT_EQ(done->reviews.size(), 2u);
  EXPECT_EQ(done->reviews[0]->path, first);
  EXPECT_EQ(done->reviews[1]->path, second);
  EXPECT_TRUE(std::any_of(done->reviews[0]->findings.begin(), done->reviews[0]->findings.end(),
                          [](const SharedFinding& f) { return f->type == FindingType::AFM; }));

  // Every report before "done" is one of its file's pages, the first
  // file's reports before the second's.
  std::vector<fs::path> files;
  // The last message is the "done" checked above, so the loop stops one short of it. Writing the
  // bound as i + 1 < size avoids the unsigned wrap of size() - 1 on an empty list.
  for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
    const auto* p = std::get_if<AnalysisProgress>(&messages[i]);
    ASSERT_NE(p, nullptr) << i;
    const fs::path& file = p->text.find("second.pdf") != std::string::npos ? second : first;
    EXPECT_EQ(p->text, phase1_progress_text(file, p->current, p->total));
    // A file is added only when it differs from the one before, so runs of reports collapse to one
    // entry. Reports in the order first, second, first would give three entries and fail the
    // comparison below.
    if (files.empty() || files.back() != file) files.push_back(file);
  }
  EXPECT_EQ(files, (std::vector<fs::path>{first, second}));
  EXPECT_FALSE(fs::exists(user_logs::error_log_path()));
}

TEST_F(Phase1Worker, TheFirstFailureEndsTheRunWithOneLoggedError) {
  const fs::path good = fixtures::greek_native_pdf(dir_ / "good.pdf");
  const fs::path bad = dir_ / "bad.pdf";
  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the worker opens it.
  std::ofstream(bad) << "not a PDF at all";
  const fs::path last = fixtures::greek_native_pdf(dir_ / "last.pdf");
  AnalysisQueue queue;
  run_phase1({good, bad, last}, options_, {}, queue);

  const std::vector<AnalysisMessage> messages = drain(queue);
  ASSERT_FALSE(messages.empty());
  const auto* error = std::get_if<AnalysisError>(&messages.back());
  ASSERT_NE(error, nullptr) << kinds_of(messages).back();
  EXPECT_EQ(error->log_path, user_logs::error_log_path());
  for (std::size_t i = 0; i + 1 < messages.size(); ++i) {
    const auto* p = std::get_if<AnalysisProgress>(&messages[i]);
    ASSERT_NE(p, nullptr) << "nothing but reports before the error";
    EXPECT_EQ(p->text.find("last.pdf"), std::string::npos) << "the third file is never read";
  }
  const std::vector<std::string> entries = logs_.error_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] analysis"), std::string::npos) << entries[0];
  // Ties the message to the log: the trace carried by the error must be found in the single entry.
  // An empty trace would be found in any text, hence the separate check that it is not empty.
  EXPECT_NE(entries[0].find(error->trace), std::string::npos) << "the entry holds the trace";
  EXPECT_FALSE(error->trace.empty());
}

TEST_F(Phase1Worker, ACancelledRunPostsOnlyReportsAndTheStop) {
  const fs::path a = fixtures::two_page_pdf(dir_ / "a.pdf");
  const fs::path b = fixtures::two_page_pdf(dir_ / "b.pdf");
  // Each question of the token is a test of the worker; a token set from the
  // third on stops the run inside its first file.
  for (const int set_at : {1, 3, 6}) {
    fixtures::SetAfterQueries token(set_at);
    AnalysisQueue queue;
    // The token goes to run_analysis_worker, not to run_phase1, which takes no token here; the
    // wrapper is what makes the cancel reach the body it runs.
    run_analysis_worker(&token, queue, [&] { run_phase1({a, b}, options_, {}, queue); });
    const std::vector<std::string> kinds = kinds_of(drain(queue));
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.back(), "worker_stopped") << set_at;
    // Early stops may leave the stop as the sole message, in which case this loop has nothing to
    // check. A "done" or "error" before the stop would fail.
    for (std::size_t i = 0; i + 1 < kinds.size(); ++i) EXPECT_EQ(kinds[i], "progress") << set_at;
  }
  EXPECT_FALSE(fs::exists(user_logs::error_log_path())) << "a cancel is no failure";
}

// ---------------------------------------------------------------- phase 2

Finding boxed(FindingType type, std::string text, double x, std::optional<std::string> version) {
  // Boxes are 50 wide and 10 high on page 0, so x alone sets the place: 10 gives 10 to 60 and 300
  // gives 300 to 350, which do not overlap.
  Finding f(type, std::move(text), 0, "regex");
  f.bbox = BBox{x, 10, x + 50, 20};
  f.source_version = std::move(version);
  return f;
}

// The checked list runs parallel to the findings, one flag for each, and starts with everything
// ticked. Tests that assign checked afterwards must keep the two lengths equal.
std::shared_ptr<FileReview> record_of(const fs::path& path, const std::vector<Finding>& findings) {
  return std::make_shared<FileReview>(path, findings, std::vector<bool>(findings.size(), true),
                                      "v1");
}

TEST(Phase2Worker, SweepsEachDocumentAndGoesOnAfterAFailure) {
  LogFolder logs;
  const std::vector<std::shared_ptr<FileReview>> records = {
      record_of("one.pdf", {boxed(FindingType::AFM, "094014201", 10, "v1")}),
      record_of("two.pdf", {}),
      record_of("three.pdf", {}),
      record_of("four.pdf", {}),
  };
  const std::vector<AugmentJob> jobs = augment_jobs(records);
  // The records change after the jobs were made; the jobs hold values.
  records[0]->findings.clear();
  records[0]->checked.clear();

  // Declared outside the sweep, so the span made from it for three.pdf points at an object that
  // outlives the whole run.
  StructuredRegion region;
  region.category = "MONEY_AMOUNT";
  region.source_version = "v1";
  std::vector<std::vector<Finding>> bases;
  const AugmentSweep sweep = [&](const fs::path& path, const DetectionOptions&,
                                 const NameTargets& targets, const std::vector<Finding>& base,
                                 const std::function<void(int, int)>& progress) {
    // Copies the base findings, since the reference is good only during the call and the checks on
    // them come after the run.
    bases.push_back(base);
    EXPECT_TRUE(targets.contains(U"παππασ"));
    progress(1, 2);
    progress(2, 2);
    if (path == "one.pdf") {
      return AnalysisFindings<Finding>({boxed(FindingType::PHONE, "2107654321", 90, "v1")});
    }
    // The exception must cost only this document: it becomes a "failed" message and a log entry,
    // and the sweep is still called for three.pdf and four.pdf.
    if (path == "two.pdf") throw std::runtime_error("the source changed");
    if (path == "three.pdf") return AnalysisFindings<Finding>(std::vector<Finding>{}, std::span<const StructuredRegion>(&region, 1));
    return AnalysisFindings<Finding>();
  };
  AnalysisQueue queue;
  run_phase2(jobs, fixtures::options_with_all(true), NameTargets{U"παππασ"}, queue, sweep);

  const std::vector<AnalysisMessage> messages = drain(queue);
  const std::vector<std::string> expected = {
      "progress", "progress", "augmentation_complete", "merge",  // one.pdf
      "progress", "progress", "failed",                          // two.pdf
      "progress", "progress", "augmentation_complete", "merge",  // three.pdf: a region
      "progress", "progress", "augmentation_complete",           // four.pdf: nothing
      "done"};
  ASSERT_EQ(kinds_of(messages), expected);
  // Maps each message's index to the record it belongs to: 0 to 3 are one.pdf, 4 to 6 two.pdf, 7
  // to 10 three.pdf and 11 to 13 four.pdf. The closing "done" at index 14 has no record and is
  // left out.
  const std::vector<std::size_t> record_at = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3};
  for (std::size_t i = 0; i < record_at.size(); ++i) {
    const std::shared_ptr<FileReview>& expected_record = records[record_at[i]];
    std::visit(
        [&](const auto& m) {
          using M = std::decay_t<decltype(m)>;
          if constexpr (std::is_same_v<M, AnalysisProgress>) {
            EXPECT_EQ(m.text, phase2_progress_text(expected_record->path, m.current, 2)) << i;
          } else if constexpr (requires { m.record; }) {
            // Comparing shared pointers compares identity, so an equal copy of the record would
            // fail. The requires test picks out the message types that have a record member.
            EXPECT_EQ(m.record, expected_record) << i << " the very record";
          }
        },
        messages[i]);
  }
  const auto& merge_one = std::get<AugmentationMerge>(messages[3]);
  ASSERT_EQ(merge_one.findings.size(), 1u);
  EXPECT_EQ(merge_one.findings[0]->text, "2107654321");
  // Index 10 is three.pdf's merge, after four messages for one.pdf, three for two.pdf and three of
  // its own. A region without findings is enough to post a merge, while four.pdf, with neither,
  // gets none.
  const auto& merge_three = std::get<AugmentationMerge>(messages[10]);
  EXPECT_TRUE(merge_three.findings.empty());
  EXPECT_EQ(merge_three.findings.structured_regions().size(), 1u);

  // Four entries show that the sweep was entered for the failing document too, as the base is
  // stored before the throw.
  ASSERT_EQ(bases.size(), 4u);
  ASSERT_EQ(bases[0].size(), 1u) << "the findings as they were when the run started";
  EXPECT_EQ(bases[0][0].text, "094014201");

  const std::vector<std::string> entries = logs.error_entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] ocr-augment"), std::string::npos);
  EXPECT_NE(entries[0].find("the source changed"), std::string::npos);
}

TEST(Phase2Worker, ACancelInsideASweepPostsNoResultOfThatDocument) {
  LogFolder logs;
  const std::vector<AugmentJob> jobs = augment_jobs({record_of("a.pdf", {}), record_of("b.pdf", {})});
  CancelEvent token;
  const AugmentSweep sweep = [&](const fs::path&, const DetectionOptions&, const NameTargets&,
                                 const std::vector<Finding>&,
                                 const std::function<void(int, int)>& progress) {
    progress(1, 3);
    token.set();
    progress(2, 3);  // the report's own test stops the run
    ADD_FAILURE() << "the sweep went on after the cancel";
    return AnalysisFindings<Finding>();
  };
  AnalysisQueue queue;
  run_analysis_worker(&token, queue, [&] {
    run_phase2(jobs, fixtures::options_with_all(true), {}, queue, sweep);
  });
  // The first report was posted before the token was set. The second is missing because the cancel
  // is tested before the report is queued, and no completion, failure or "done" follows.
  EXPECT_EQ(kinds_of(drain(queue)), (std::vector<std::string>{"progress", "worker_stopped"}));
  EXPECT_FALSE(fs::exists(user_logs::error_log_path()));
}

// ---------------------------------------------------------------- check states

TEST(SavedChecks, KeysOccurrencesAndTheValuesOfBoxlessFindings) {
  const Finding afm = boxed(FindingType::AFM, "094014201", 10, "v1");
  const Finding afm_elsewhere = boxed(FindingType::AFM, "094014201", 300, "v1");
  const Finding afm_rewritten = boxed(FindingType::AFM, "094014201", 10, "v2");
  Finding boxless(FindingType::NAME, "Παππάς", 0, "ner");
  boxless.source_version = "v1";
  Finding boxless_rewritten = boxless;
  boxless_rewritten.source_version = "v2";

  const auto a = record_of("a.pdf", {afm, boxless});
  // Flags follow the findings' order, so a saves both the AFM and the boxless name as unticked. In
  // b the phone is unticked and the same AFM ticked, and as b comes second the AFM ends up ticked.
  a->checked = {false, false};
  // A later record with an equal key wins.
  const auto b = record_of("b.pdf", {boxed(FindingType::PHONE, "2101234567", 10, "v1"), afm});
  b->checked = {false, true};
  const SavedChecks saved = saved_checks_of({a, b});

  struct Case {
    const char* name;
    Finding finding;
    // No value means that nothing was saved for the finding, which differs from a saved false.
    std::optional<bool> state;
  };
  const std::vector<Case> cases = {
      {"the same occurrence", afm, true},
      {"the same value elsewhere on the page", afm_elsewhere, std::nullopt},
      {"the same box in a rewritten file", afm_rewritten, std::nullopt},
      {"a boxless finding by its occurrence", boxless, false},
      {"a boxless finding by its value", boxless_rewritten, false},
      {"never listed", boxed(FindingType::IBAN, "GR16011", 10, "v1"), std::nullopt},
  };
  // A boxed finding has to match in place and source version, so a move to x 300 or a change to
  // "v2" loses its state. A boxless one is also found by its value and keeps its state across
  // versions.
  for (const Case& c : cases) EXPECT_EQ(saved_state(saved, c.finding), c.state) << c.name;

  // The current states of one record go over the saved ones.
  const auto current = record_of("a.pdf", {afm});
  current->checked = {false};
  EXPECT_EQ(saved_state(with_checks_of(saved, *current), afm), false);
  EXPECT_EQ(saved_state(saved, afm), true) << "the saved map itself is left alone";

  FileReview fresh("c.pdf", std::vector<Finding>{afm_elsewhere, afm, boxless_rewritten},
                   {true, false, true});
  restore_saved_checks(fresh, saved);
  // The first finding has no saved state and keeps its own true, the AFM goes from false to the
  // saved true, and the rewritten boxless name goes from true to the saved false.
  EXPECT_EQ(fresh.checked, (std::vector<bool>{true, true, false}));
}

TEST(HeadCodePoints, CutsOnCodePointsNotBytes) {
  std::string text;
  // Each "α" takes two bytes in UTF-8, so the text is 2600 bytes long and a cut at 1200 bytes
  // would keep just 600 letters.
  for (int i = 0; i < 1300; ++i) text += "α";
  const std::string head = head_code_points(text, 1200);
  EXPECT_EQ(head.size(), 2400u) << "1200 two-byte letters";
  EXPECT_EQ(head, text.substr(0, 2400));
  EXPECT_EQ(head_code_points("short €", 1200), "short €");
  // With three bytes to each "€", the result is six bytes; a count in bytes would have split the
  // first sign.
  EXPECT_EQ(head_code_points("€€€", 2), "€€");
  EXPECT_EQ(head_code_points("", 5), "");
}

}  // namespace
}  // namespace quorvel
