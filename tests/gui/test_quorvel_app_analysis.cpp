// The main window's analysis runs driven from its buttons: re-analysis with
// the user's earlier choices, cancellation at each point of a run, the
// failures of either phase, and runs whose inputs change meanwhile. The
// first phase is the real one on generated Greek PDFs; the second phase's
// sweep is the test's own, so that nothing here runs OCR.
#include <QProgressBar>
#include <QSignalSpy>
#include <cmath>

#include "analysis_run_support.h"
#include "base/text.h"
#include "flow/file_review_build.h"
#include "flow/main_window_model.h"
#include "pdf/source_version.h"
#include "support/export_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

// Findings are looked up by exact text in these tests, so this unspaced form and the spaced "094
// 014 201" used further down count as two different findings.
constexpr const char* kAfm = "094014201";

QString u8q(const char* text) { return QString::fromUtf8(text); }

// A native page with a heading and a tax number; `extra` adds a line lower
// down, which changes the file but not where the tax number lies.
fs::path afm_pdf(const fs::path& path, std::string_view extra = "") {
  fixtures::FixtureDoc doc;
  fixtures::PageSpec page;
  page.content = doc.text(72, 720, 14, "Βεβαίωση στοιχείων του δικαιούχου") +
                 doc.text(72, 690, 14, std::string("ΑΦΜ ") + kAfm + " του έτους 2024");
  if (!extra.empty()) page.content += doc.text(72, 400, 12, extra);
  doc.add_page(page);
  doc.save(path);
  return path;
}

// Adds nothing to the shared fixture and just gives these tests a suite name of their own. Members
// such as dir_, env_ and crash_boxes_ are inherited.
class AnalysisRuns : public AnalysisWindowTest {};

// Both files start with the same content and both boxes are unticked, so the rewrite of one file
// is the one difference between them when the second run decides which earlier choices still
// apply.
TEST_F(AnalysisRuns, AReAnalysisBringsBackTheUntickedOccurrenceButNotForARewrittenFile) {
  const fs::path kept = afm_pdf(dir_ / "kept.pdf");
  const fs::path rewritten = afm_pdf(dir_ / "rewritten.pdf");
  auto w = open({kept, rewritten});
  sweep_with(*w, empty_sweep);
  ASSERT_TRUE(analyse(*w));
  ASSERT_EQ(w->reviews.size(), 2u);
  w->findings_frame->show();
  for (const auto& review : w->reviews) {
    QCheckBox* box = box_of(*w, review, kAfm);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isChecked());
    click_box(box);
  }
  // checked_of gives an optional, and an empty optional is not equal to false. A finding that has
  // gone missing therefore fails this check as well, rather than passing as unticked.
  for (const auto& review : w->reviews) EXPECT_EQ(checked_of(*review, kAfm), false);

  // A person decision and an authorisation held by the window's selection.
  const std::shared_ptr<ReviewSelection> before = w->finding_selection;
  ASSERT_NE(before, nullptr);
  // One decision and one authorisation are planted under the same key because the new run treats
  // them differently: the decision is carried into its copy of the selection, the authorisation is
  // not.
  before->person_decisions["decision"] = PersonState::CONFIRMED;
  before->person_authorizations["decision"] = nlohmann::ordered_json::object();
  const std::string version = document_version(rewritten);
  // The added line leaves the tax number at the same place with the same text. Text and position
  // would still match the earlier finding, so the changed document version has to be what stops
  // the old choice from being applied.
  afm_pdf(rewritten, "Μια ακόμη γραμμή του εγγράφου");
  ASSERT_NE(document_version(rewritten), version);

  click(w->analyze_btn);
  // These checks come before wait_idle on purpose: the copy must already be in place when the
  // click returns, not when the run ends. Holding the old shared pointer keeps that selection
  // alive for comparison.
  EXPECT_NE(w->finding_selection, before) << "the run works on a copy";
  EXPECT_TRUE(w->finding_selection->person_authorizations.empty());
  EXPECT_EQ(w->finding_selection->person_decisions.size(), 1u);
  EXPECT_EQ(w->finding_selection->session_id, before->session_id);
  EXPECT_EQ(before->person_authorizations.size(), 1u) << "the selection held before is left alone";
  ASSERT_TRUE(wait_idle(*w));

  ASSERT_EQ(w->reviews.size(), 2u);
  // The records stand in the order in which the files were opened, so index 0 is the kept file and
  // index 1 the rewritten one.
  EXPECT_EQ(checked_of(*w->reviews[0], kAfm), false) << "the same occurrence";
  EXPECT_EQ(checked_of(*w->reviews[1], kAfm), true) << "another version: its default";
  EXPECT_TRUE(w->phase2_complete);
  EXPECT_TRUE(w->analysis_is_current());
}

TEST_F(AnalysisRuns, AReAnalysisKeepsABoxChangedWithoutItsClickOnAListWithOneRowForTwoFindings) {
  // The second phase reads the tax number again at its place: two findings,
  // one row of the list.
  const fs::path pdf = afm_pdf(dir_ / "twin.pdf");
  auto w = open({pdf});
  // This sweep answers from the findings of the first phase that it is handed as known, so the
  // twin lands on the tax number wherever the page put it, with no coordinates written into the
  // test.
  sweep_with(*w, [](const fs::path&, const DetectionOptions&, const NameTargets&,
                    const std::vector<Finding>& known, const std::function<void(int, int)>&) {
    AnalysisFindings<Finding> out;
    for (const Finding& f : known) {
      if (f.text != kAfm || !f.bbox) continue;
      Finding twin(f.type, "094 014 201", f.page_number, "ocr");
      // The twin's box is nudged so that it overlaps the first one almost wholly without being
      // equal to it. A box from x 100 to 160, for example, becomes 100.5 to 161.
      twin.bbox = BBox{f.bbox->x0 + 0.5, f.bbox->y0, f.bbox->x1 + 1, f.bbox->y1 + 0.5};
      twin.ocr_only = true;
      twin.source_version = f.source_version;
      out.push_back(twin);
    }
    return out;
  });
  ASSERT_TRUE(analyse(*w));
  ASSERT_EQ(w->reviews.size(), 1u);
  const std::shared_ptr<FileReview> review = w->reviews[0];
  // The test means something only if both premises hold: the twin survived the merge as a finding
  // of its own, and the list still shows fewer rows than there are findings.
  ASSERT_TRUE(checked_of(*review, "094 014 201").has_value()) << "the twin was merged";
  ASSERT_LT(w->finding_vars.size(), review->findings.size()) << "one row for both";
  QCheckBox* box = box_of(*w, review, kAfm);
  ASSERT_NE(box, nullptr);
  box->setChecked(false);  // no click: only the write-back records it

  // Starting the run has to copy the state of the boxes into the findings before the records are
  // replaced. Without that step the untick would be lost and the number would come back ticked by
  // default.
  click(w->analyze_btn);
  ASSERT_TRUE(wait_idle(*w));
  ASSERT_EQ(w->reviews.size(), 1u);
  EXPECT_EQ(checked_of(*w->reviews[0], kAfm), false);
  // The row stands for two findings, so its state must reach both. Recording it on the first one
  // alone would leave the spaced twin ticked.
  EXPECT_EQ(checked_of(*w->reviews[0], "094 014 201"), false);
}

// ---------------------------------------------------------------- cancellation

// The first phase with a builder that reports one page, waits at `gate` and
// then builds the record for real.
void hold_phase1_at(QuorvelApp& w, Gate& gate) {
  w.analysis_seams.phase1 = [&gate](const std::vector<fs::path>& paths, const DetectionOptions& o,
                                    const NameTargets& t, AnalysisQueue& q) {
    run_phase1(paths, o, t, q,
               [&gate](const fs::path& path, const DetectionOptions& options,
                       const NameTargets& targets, const std::function<void(int, int)>& progress) {
                 // The report goes out before the wait, so a test can see progress on show while
                 // the worker stands still. The count of 1 of 2 is made up; the real builder
                 // reports its own afterwards.
                 progress(1, 2);
                 gate.wait();
                 return build_file_review(path, options, targets, progress);
               });
  };
}

// The real first phase, which sets `returned` once its result is queued.
void flag_phase1_end(QuorvelApp& w, std::atomic<bool>& returned) {
  w.analysis_seams.phase1 = [&returned](const std::vector<fs::path>& paths,
                                        const DetectionOptions& o, const NameTargets& t,
                                        AnalysisQueue& q) {
    run_phase1(paths, o, t, q);
    // Set after run_phase1 has returned, so a test that sees true knows the result is already in
    // the queue. It is atomic because the worker writes it while the test's thread reads it.
    returned = true;
  };
}

TEST_F(AnalysisRuns, ACancelDuringTheFirstPhaseOfAFirstRunLeavesNothingOnShow) {
  auto w = open({afm_pdf(dir_ / "a.pdf")});
  Gate gate;
  hold_phase1_at(*w, gate);
  // The sweep would run on a worker thread, hence the atomic counter. It must still be zero at the
  // end, which shows that the cancelled run did not reach the second phase.
  std::atomic<int> sweeps{0};
  sweep_with(*w, [&sweeps](auto&&...) {
    ++sweeps;
    return AnalysisFindings<Finding>();
  });
  QSignalSpy progress(w.get(), &QuorvelApp::progress_shown);

  click(w->primary_btn);
  // qWaitFor keeps the event loop turning, so the window goes on reading its queue meanwhile.
  // Waiting for both conditions puts the cancel at a point where the worker is inside a file and
  // the window has already shown progress.
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered() && progress.count() > 0; }, kRunTimeout));
  EXPECT_EQ(text_of(w->primary_btn), "Ακύρωση ανάλυσης");
  EXPECT_TRUE(w->working);
  // The same button starts a run and cancels it, depending on whether the window is working; its
  // label, checked just above, tells which of the two a click will do.
  click(w->primary_btn);
  ASSERT_TRUE(wait_idle(*w));

  EXPECT_TRUE(w->reviews.empty());
  EXPECT_EQ(text_of(w->primary_btn), "Ανάλυση");
  EXPECT_EQ(text_of(w->status_label),
            "Η ανάλυση ακυρώθηκε. Απαιτείται ολοκληρωμένη νέα ανάλυση πριν την εξαγωγή.");
  EXPECT_TRUE(w->analysis_cancelled);
  EXPECT_EQ(sweeps, 0);
  EXPECT_EQ(crash_boxes_, 0);
}

TEST_F(AnalysisRuns, ACancelDuringTheSecondPhaseOfAReRunPutsTheCompletedRecordsBack) {
  auto w = open({afm_pdf(dir_ / "a.pdf"), afm_pdf(dir_ / "b.pdf")});
  sweep_with(*w, empty_sweep);
  ASSERT_TRUE(analyse(*w));
  // Copies the shared pointers, not the records. The comparisons below therefore test identity:
  // equal content in newly built records would not pass.
  const std::vector<std::shared_ptr<FileReview>> completed = w->reviews;
  ASSERT_EQ(completed.size(), 2u);

  Gate gate;
  sweep_with(*w, [&gate](auto&&...) {
    gate.wait();
    return AnalysisFindings<Finding>();
  });
  click(w->analyze_btn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered(); }, kRunTimeout));
  EXPECT_NE(w->reviews, completed) << "the new records are on show during the second phase";
  click(w->primary_btn);
  ASSERT_TRUE(wait_idle(*w));

  EXPECT_EQ(w->reviews, completed) << "the very records of the completed run";
  // Putting the old records back does not make the analysis current again. The cancelled run
  // leaves the window as not completed, although the records on show keep their own completed
  // status.
  EXPECT_FALSE(w->phase2_complete);
  EXPECT_FALSE(w->analysis_is_current());
  for (const auto& r : completed) EXPECT_EQ(r->augmentation_status, "completed");
}

TEST_F(AnalysisRuns, ACancelAfterTheFirstPhaseQueuedItsResultStartsNoSecondPhase) {
  auto w = open({afm_pdf(dir_ / "a.pdf")});
  std::atomic<bool> returned{false};
  flag_phase1_end(*w, returned);
  std::atomic<int> sweeps{0};
  sweep_with(*w, [&sweeps](auto&&...) {
    ++sweeps;
    return AnalysisFindings<Finding>();
  });
  // Holding the poll keeps the window from reading the queue, so the worker can finish while its
  // result lies unread. The order matters: wait for the flag, cancel, then release the poll.
  // Released before the cancel, the tick could take the result and start the second phase.
  w->analysis_seams.hold_poll = true;
  click(w->primary_btn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, kRunTimeout));
  click(w->primary_btn);
  w->analysis_seams.hold_poll = false;
  ASSERT_TRUE(wait_idle(*w));

  EXPECT_EQ(sweeps, 0);
  EXPECT_TRUE(w->reviews.empty()) << "the queued result is dropped";
  EXPECT_TRUE(w->analysis_cancelled);
  EXPECT_EQ(w->analysis_queue()->size(), 0u) << "the tick read to the worker's stop";
}

TEST_F(AnalysisRuns, ATickOfASupersededRunReadsNothing) {
  auto w = open({afm_pdf(dir_ / "a.pdf")});
  sweep_with(*w, empty_sweep);
  std::atomic<bool> returned{false};
  flag_phase1_end(*w, returned);
  // With the poll held, the first run's messages stay in its queue untouched. That makes it
  // possible to tell later whether a tick of the old run has taken any of them.
  w->analysis_seams.hold_poll = true;
  click(w->primary_btn);
  // The test keeps its own reference because the second run gives the window a new queue, and the
  // messages of the first are read from here at the end.
  const std::shared_ptr<AnalysisQueue> first = w->analysis_queue();
  ASSERT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, kRunTimeout));
  // The window no longer works on the first run (as after its poll was
  // abandoned), and a second run takes its place.
  w->set_working(false);
  w->analysis_seams.hold_poll = false;
  click(w->primary_btn);
  ASSERT_NE(w->analysis_queue(), first);
  ASSERT_TRUE(wait_idle(*w));
  ASSERT_TRUE(w->phase2_complete);

  // The first run's messages are all still there, from its first report to
  // its stop (which may have come after the second run began).
  std::vector<AnalysisMessage> left;
  // The queue is drained again on each pass until the last message taken is the worker's stop,
  // since returned is set before that stop needs to have been queued.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        while (std::optional<AnalysisMessage> m = first->try_get()) left.push_back(std::move(*m));
        return !left.empty() && std::holds_alternative<WorkerStopped>(left.back());
      },
      kRunTimeout));
  ASSERT_GE(left.size(), 3u);
  EXPECT_EQ(message_kind(left.front()), "progress");
  // The result lies directly before the stop, so with the minimum of three messages it is at index
  // 1. std::get throws if another kind of message stands there, which fails the test too.
  const auto& done = std::get<AnalysisDone>(left[left.size() - 2]);
  EXPECT_EQ(message_kind(left.back()), "worker_stopped");
  ASSERT_EQ(done.reviews.size(), 1u);
  ASSERT_EQ(w->reviews.size(), 1u);
  EXPECT_NE(w->reviews[0], done.reviews[0]) << "the second run's record is on show";
}

// ---------------------------------------------------------------- failures

TEST_F(AnalysisRuns, TheSecondOfThreeFilesUnreadableKeepsThePreviousRecords) {
  // The second file sits deep in folders of Greek names, so that the
  // failure's text (which names it) runs past 1200 characters, each of its
  // letters two bytes long.
  fs::path deep = dir_.path();
  // Fourteen folders of 100 letters give 1400 characters, or 2800 bytes before the separators are
  // counted. Each name takes 200 bytes and so stays under the 255-byte limit usual on Linux file
  // systems.
  for (int i = 0; i < 14; ++i) {
    std::string name;
    for (int j = 0; j < 100; ++j) name += "φ";
    deep /= name;
  }
  fs::create_directories(deep);
  const fs::path second = afm_pdf(deep / "second.pdf");
  auto w = open({afm_pdf(dir_ / "first.pdf"), second, afm_pdf(dir_ / "third.pdf")});
  sweep_with(*w, empty_sweep);
  ASSERT_TRUE(analyse(*w));
  const std::vector<std::shared_ptr<FileReview>> previous = w->reviews;
  // The file is spoilt after a completed run, so there are earlier records to fall back on, and
  // the first file can still be read before the new run fails on the second.
  std::ofstream(second, std::ios::trunc) << "no longer a PDF";

  ShownBox box;
  // The capture is set up before the run starts, so the box cannot appear ahead of it. The flag
  // behind shown turns true once a box has been caught.
  auto shown = capture_box(box);
  click(w->analyze_btn);
  ASSERT_TRUE(wait_idle(*w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return *shown; }, kRunTimeout));

  const std::vector<std::string> entries = entries_of(local_log("error.log"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] analysis"), std::string::npos);
  const std::string log = local_log("error.log").string();
  EXPECT_EQ(text_of(w->status_label), "Σφάλμα ανάλυσης. Log: " + log);
  EXPECT_EQ(box.title.toStdString(), "Σφάλμα Ανάλυσης");
  // The log holds the trace, its frames included; the box says what failed
  // and where the log is.
  const std::string entry = entries[0];
  EXPECT_NE(entry.find("  at "), std::string::npos) << entry;
  // The box gives the bare file name, not the long folder path, followed by the place of the log.
  EXPECT_EQ(box.text.toStdString(), "Αποτυχία κατά την ανάλυση:\n\nΤο αρχείο «second.pdf» δεν "
                                    "είναι αρχείο PDF.\n\nΠλήρες log: " + log);
  EXPECT_EQ(w->reviews, previous);
  EXPECT_FALSE(w->phase2_complete);
  EXPECT_FALSE(w->analysis_is_current());
}

// A file the engine cannot open is named in the box with what is wrong
// with it, in the user's words; nothing of the trace's frames is shown. The
// window takes only files that read as PDF, so each file changes to its
// bytes after the window took it.
TEST_F(AnalysisRuns, AFileThatCannotBeOpenedIsToldInWordsWithTheLog) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string told;
  };
  // The three contents fail in different ways: no PDF header at all, a document locked by a
  // password, and a valid header followed by bytes that form no document. Each has to lead to its
  // own sentence.
  const Case cases[] = {
      {"notes.pdf", "Σημειώσεις σε απλό κείμενο, όχι PDF.\n",
       "Το αρχείο «notes.pdf» δεν είναι αρχείο PDF."},
      {"locked.pdf", fixtures::password_locked_pdf(),
       "Το αρχείο «locked.pdf» προστατεύεται με κωδικό πρόσβασης. Αφαιρέστε την προστασία και "
       "δοκιμάστε ξανά."},
      {"broken.pdf", "%PDF-1.7\n" + std::string(400, '#') + "\n",
       "Το αρχείο «broken.pdf» είναι κατεστραμμένο και δεν μπορεί να διαβαστεί."},
  };
  for (const Case& c : cases) {
    const fs::path file = dir_ / c.name;
    fixtures::write_file(file, "%PDF-1.4\n");
    auto w = open({file});
    fixtures::write_file(file, c.bytes);
    ShownBox box;
    auto shown = capture_box(box);
    click(w->primary_btn);
    ASSERT_TRUE(wait_idle(*w)) << c.name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return *shown; }, kRunTimeout)) << c.name;
    const std::string log = local_log("error.log").string();
    EXPECT_EQ(box.text.toStdString(),
              "Αποτυχία κατά την ανάλυση:\n\n" + c.told + "\n\nΠλήρες log: " + log);
    // Trace frames in the log are written with "  at " before them, so the absence of " at " shows
    // that none reached the user.
    EXPECT_EQ(box.text.indexOf(QStringLiteral(" at ")), -1) << c.name;
    EXPECT_EQ(text_of(w->status_label), "Σφάλμα ανάλυσης. Log: " + log);
  }
}

TEST_F(AnalysisRuns, AMergeThatFailsAbandonsTheRun) {
  auto w = open({afm_pdf(dir_ / "a.pdf"), afm_pdf(dir_ / "b.pdf")});
  // Both files yield a phone number, so a run that carried on after the first failure would call
  // merge a second time. The count of one further down relies on this.
  sweep_with(*w, [](const fs::path&, const DetectionOptions&, const NameTargets&,
                    const std::vector<Finding>&, const std::function<void(int, int)>&) {
    Finding phone(FindingType::PHONE, "2107654321", 0, "ocr");
    phone.ocr_only = true;
    return AnalysisFindings<Finding>({phone});
  });
  std::atomic<int> merges{0};
  w->analysis_seams.merge = [&merges](auto&&...) {
    ++merges;
    throw std::runtime_error("the merge broke");
  };
  bool continued = false;
  ShownBox box;
  auto shown = capture_box(box);
  // Called directly rather than by a click, because this is how a continuation is handed over. It
  // must stay uncalled when the run fails.
  w->on_analyze([&continued] { continued = true; });
  ASSERT_TRUE(wait_idle(*w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return *shown; }, kRunTimeout));

  EXPECT_EQ(merges, 1) << "nothing of the run is read after the failure";
  const std::vector<std::string> entries = entries_of(local_log("analyze_debug.log"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] phase2_merge"), std::string::npos);
  const std::string log = local_log("analyze_debug.log").string();
  EXPECT_EQ(text_of(w->status_label), "Σφάλμα ανάλυσης (merge). Log: " + log);
  EXPECT_EQ(box.text.toStdString(),
            "Αποτυχία κατά τη συγχώνευση ευρημάτων:\n\nthe merge broke\n\nLog: " + log);
  EXPECT_FALSE(w->phase2_complete);
  EXPECT_TRUE(w->completed_reviews.empty());
  EXPECT_FALSE(continued);
  EXPECT_TRUE(w->analysis_token->is_set()) << "its worker is told to stop";
}

TEST_F(AnalysisRuns, UnwritableLogsStillGiveTheBoxesAndAnIdleWindow) {
  // The per-user log folder cannot be made: a file stands where it goes.
  std::ofstream(dir_ / "blocked") << "a file";
  // A path below a regular file cannot be created as a folder, so log writes that go there fail,
  // whatever rights the user running the tests has.
  env_.set("LOCALAPPDATA", (dir_ / "blocked").string());
  // The window takes only files that read as PDF: this one turns into
  // text once taken.
  const fs::path bad = dir_ / "bad.pdf";
  std::ofstream(bad) << "%PDF-1.4\n";

  struct Case {
    const char* name;
    std::vector<fs::path> files;
    bool failing_merge;
    const char* status_prefix;
  };
  const std::vector<Case> cases = {
      {"a file that cannot be read", {bad}, false, "Σφάλμα ανάλυσης. Log: "},
      {"a merge that fails", {afm_pdf(dir_ / "a.pdf")}, true, "Σφάλμα ανάλυσης (merge). Log: "},
  };
  for (const Case& c : cases) {
    auto w = open(c.files);
    // Must come after open, which would refuse the text. In the second case the file is not among
    // those opened, so rewriting it has no effect there.
    std::ofstream(bad) << "not a PDF";
    sweep_with(*w, [](auto&&...) {
      return AnalysisFindings<Finding>({Finding(FindingType::PHONE, "2107654321", 0, "ocr")});
    });
    if (c.failing_merge) {
      w->analysis_seams.merge = [](auto&&...) { throw std::runtime_error("no merge"); };
    }
    ShownBox box;
    auto shown = capture_box(box);
    // The result is true although the run fails: it tells that the run came to its end, not that
    // it succeeded.
    ASSERT_TRUE(analyse(*w)) << c.name;
    ASSERT_TRUE(QTest::qWaitFor([&] { return *shown; }, kRunTimeout)) << c.name;
    EXPECT_EQ(box.title.toStdString(), "Σφάλμα Ανάλυσης") << c.name;
    // rfind with position 0 tests whether the status starts with the prefix. The log path after it
    // is left out of the comparison.
    EXPECT_EQ(text_of(w->status_label).rfind(c.status_prefix, 0), 0u)
        << c.name << ": " << text_of(w->status_label);
    EXPECT_FALSE(w->working) << c.name;
    EXPECT_EQ(text_of(w->primary_btn), "Επανάληψη ανάλυσης") << c.name;
    EXPECT_TRUE(w->primary_btn->isEnabled()) << c.name;
  }
  EXPECT_EQ(crash_boxes_, 0);
}

TEST_F(AnalysisRuns, AWorkerThatStopsWithoutItsResultEndsTheRunAsFailed) {
  struct Case {
    const char* name;
    bool in_phase2;
  };
  for (const Case c : {Case{"first phase", false}, Case{"second phase", true}}) {
    auto w = open({afm_pdf(dir_ / "a.pdf")});
    // Thrown by the seam itself, in place of run_phase1 or the second phase, so none of the
    // handling inside those functions can turn it into an ordinary failure message.
    const auto broken = [](auto&&...) { throw std::runtime_error("outside every guard"); };
    if (c.in_phase2) {
      w->analysis_seams.phase2 = broken;
    } else {
      w->analysis_seams.phase1 = broken;
    }
    // The counter goes on rising over both cases, so each one compares with the value from before
    // its own run.
    const int crashes = crash_boxes_;
    bool continued = false;
    w->on_analyze([&continued] { continued = true; });
    ASSERT_TRUE(wait_idle(*w)) << c.name;
    EXPECT_EQ(text_of(w->status_label),
              "Σφάλμα ανάλυσης. Log: " + user_logs::crash_log_path().string())
        << c.name;
    EXPECT_FALSE(w->phase2_complete) << c.name;
    EXPECT_EQ(w->phase2_failed, c.in_phase2) << c.name;
    EXPECT_FALSE(continued) << c.name;
    // The error itself took the crash route.
    ASSERT_TRUE(QTest::qWaitFor([&] { return crash_boxes_ > crashes; }, kRunTimeout)) << c.name;
    // A later run works as usual.
    sweep_with(*w, empty_sweep);
    // A default-built AnalysisSeams holds the real first phase, so copying it from there undoes
    // the replacement. The same window is then used again, to show that the failure left nothing
    // behind that blocks a run.
    w->analysis_seams.phase1 = QuorvelApp::AnalysisSeams().phase1;
    ASSERT_TRUE(analyse(*w)) << c.name;
    EXPECT_TRUE(w->phase2_complete) << c.name;
  }
  const std::vector<std::string> crashes = entries_of(user_logs::crash_log_path());
  // One entry for each case; the successful runs in between add none. The text looked for stops at
  // "analysis-phase" so that it fits the workers of both phases.
  ASSERT_EQ(crashes.size(), 2u);
  for (const std::string& e : crashes) {
    EXPECT_NE(e.find("uncaught exception in background thread (analysis-phase"), std::string::npos);
    EXPECT_NE(e.find("outside every guard"), std::string::npos);
  }
}

TEST_F(AnalysisRuns, ATickThatFailsEndsTheRunAsFailed) {
  auto w = open({afm_pdf(dir_ / "a.pdf")});
  // A message without its record: the tick cannot act on it.
  w->analysis_seams.phase2 = [](const std::vector<AugmentJob>&, const DetectionOptions&,
                                const NameTargets&, AnalysisQueue& q) {
    // The message with the null record comes first and the normal end of the run lies behind it.
    // If the tick survived the first and read on, the run would look finished, so phase2_complete
    // staying false shows that it stopped.
    q.put(AugmentationComplete{nullptr});
    q.put(AnalysisDone{});
  };
  bool continued = false;
  w->on_analyze([&continued] { continued = true; });
  ASSERT_TRUE(wait_idle(*w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return crash_boxes_ > 0; }, kRunTimeout));
  EXPECT_FALSE(w->phase2_complete);
  EXPECT_TRUE(w->phase2_failed);
  EXPECT_FALSE(continued);
  EXPECT_EQ(text_of(w->status_label),
            "Σφάλμα ανάλυσης. Log: " + user_logs::crash_log_path().string());
  const std::vector<std::string> crashes = entries_of(user_logs::crash_log_path());
  ASSERT_EQ(crashes.size(), 1u);
  // This wording marks an error raised in the window's own tick and tells it apart from the
  // background thread entries of the previous test.
  EXPECT_NE(crashes[0].find("uncaught exception in Tk callback"), std::string::npos);
}

// ---------------------------------------------------------------- inputs changed

TEST_F(AnalysisRuns, CategoriesChangedDuringARunMakeItStaleAndTheContinuationStillRuns) {
  auto w = open({afm_pdf(dir_ / "a.pdf")});
  sweep_with(*w, empty_sweep);
  Gate gate;
  hold_phase1_at(*w, gate);
  int continued = 0;
  w->on_analyze([&continued] { ++continued; });
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered(); }, kRunTimeout));
  QCheckBox* phones = w->option_box("phones");
  ASSERT_NE(phones, nullptr);
  ASSERT_FALSE(phones->isChecked());
  // The click goes 8 pixels from the left edge at half height, onto the box's indicator. A check
  // box reacts to its indicator and label but not to empty space beside them, which the centre of
  // a wide one may be.
  QTest::mouseClick(phones, Qt::LeftButton, {}, QPoint(8, phones->height() / 2));
  ASSERT_TRUE(phones->isChecked());
  // Opened after the box was changed, so the change surely falls within the first phase and after
  // the run took its inputs.
  gate.open();
  ASSERT_TRUE(wait_idle(*w));

  EXPECT_EQ(continued, 1);
  EXPECT_TRUE(w->phase2_complete);
  // Complete and stale hold together: the run finished for the inputs it began with, and its
  // continuation is called once, but the categories now ticked are no longer those inputs.
  EXPECT_TRUE(w->analysis_stale);
  EXPECT_FALSE(w->last_analysis_state->options.phones) << "the run used the inputs of its start";
  EXPECT_EQ(text_of(w->status_label), STALE_ANALYSIS_MESSAGE);
}

TEST_F(AnalysisRuns, AnAnalysisWhileTheWindowWorksOnlyWarns) {
  auto w = open({afm_pdf(dir_ / "a.pdf")});
  sweep_with(*w, empty_sweep);
  Gate gate;
  hold_phase1_at(*w, gate);
  click(w->primary_btn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered(); }, kRunTimeout));
  const auto token = w->analysis_token;
  const auto selection = w->finding_selection;
  ShownBox box;
  auto shown = capture_box(box);
  w->on_analyze([] {});
  // No waiting here, unlike in the failure tests: the warning has to be shown and caught before
  // on_analyze returns. Token and selection are then compared to show that the refused call did
  // not touch the running analysis.
  ASSERT_TRUE(*shown);
  EXPECT_EQ(box.text.toStdString(), "Υπάρχει εργασία σε εξέλιξη. Περιμένετε να ολοκληρωθεί.");
  EXPECT_EQ(w->analysis_token, token);
  EXPECT_EQ(w->finding_selection, selection);
  gate.open();
  ASSERT_TRUE(wait_idle(*w));
}

// ---------------------------------------------------------------- progress

// The progress line counts the pages of the document at work, from the
// moment its pages are known, with the bar beside it.
TEST_F(AnalysisRuns, TheProgressCountsThePagesOfTheDocumentAtWork) {
  auto w = open({fixtures::tax_number_pages_pdf(dir_ / "three.pdf", 3)});
  // The sweep counts two pages where the document has three, so the second half of the expected
  // texts must come from the sweep's own reports and not from the page count.
  sweep_with(*w, [](const fs::path&, const DetectionOptions&, const NameTargets&,
                    const std::vector<Finding>&, const std::function<void(int, int)>& progress) {
    for (int page = 1; page <= 2; ++page) progress(page, 2);
    return AnalysisFindings<Finding>();
  });
  std::vector<std::pair<QString, int>> shown;
  // The bar is read at the moment the text is announced, so it must be set before the signal goes
  // out. Reading it after the run would show just its last value.
  QObject::connect(w.get(), &QuorvelApp::progress_shown, w.get(), [&](const QString& text) {
    shown.emplace_back(text, w->progress_bar->value());
  });
  ASSERT_TRUE(analyse(*w));
  std::vector<QString> texts;
  for (const auto& [text, bar] : shown) texts.push_back(text);
  // The percentage is cut off, not rounded: two of three pages is 66.67 and appears as 66%. The
  // line for page 0 comes from the moment the page count is known, before any page is done.
  const std::vector<QString> expected = {
      u8q("Ανάλυση: three.pdf — σελίδα 0/3  (0%)"),
      u8q("Ανάλυση: three.pdf — σελίδα 1/3  (33%)"),
      u8q("Ανάλυση: three.pdf — σελίδα 2/3  (66%)"),
      u8q("Ανάλυση: three.pdf — σελίδα 3/3  (100%)"),
      u8q("Βελτιωμένη ανάλυση: three.pdf — σελίδα 1/2  (50%)"),
      u8q("Βελτιωμένη ανάλυση: three.pdf — σελίδα 2/2  (100%)"),
  };
  EXPECT_EQ(texts, expected);
  ASSERT_EQ(shown.size(), expected.size());
  // Index 2 is the text for page 2 of 3. Unlike the percentage, the bar rounds: with a maximum of
  // 100 it would stand at 67 beside a text of 66%.
  EXPECT_EQ(shown[2].second, std::lround(w->progress_bar->maximum() * 2.0 / 3.0))
      << "the bar follows the pages";
  EXPECT_EQ(shown.back().second, w->progress_bar->maximum());
}

// ---------------------------------------------------------------- threads

// The window joins each worker once its body has returned, whatever the end
// of the run: completed, cancelled or failed.
TEST_F(AnalysisRuns, ManyRunsLeaveNoWorkerThreadHeld) {
  const fs::path pdf = afm_pdf(dir_ / "a.pdf");
  auto w = open({pdf});
  sweep_with(*w, empty_sweep);
  // A window can be idle shortly before its last worker is joined, so the count is awaited with
  // events running instead of being read once.
  const auto workers_joined = [&] {
    return QTest::qWaitFor([&] { return w->worker_count() == 0; }, kRunTimeout);
  };
  ASSERT_TRUE(analyse(*w));
  // Counts from 1 because the analyse call above was the first run, which makes eight in all.
  for (int i = 1; i < 8; ++i) {
    click(w->analyze_btn);
    ASSERT_TRUE(wait_idle(*w)) << "run " << i;
  }
  EXPECT_TRUE(workers_joined()) << w->worker_count() << " threads held after 8 runs";

  Gate gate;
  hold_phase1_at(*w, gate);
  click(w->analyze_btn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered(); }, kRunTimeout));
  // Exactly one, since the workers of the eight earlier runs were already joined when the count
  // was awaited above.
  EXPECT_EQ(w->worker_count(), 1u) << "the running worker is held";
  click(w->primary_btn);
  ASSERT_TRUE(wait_idle(*w));
  EXPECT_TRUE(workers_joined()) << "after a cancelled run";

  // Brings the real first phase back, so that the failing run does not pass through the gate of
  // the cancelled one.
  w->analysis_seams.phase1 = QuorvelApp::AnalysisSeams().phase1;
  std::ofstream(pdf, std::ios::trunc) << "no longer a PDF";
  ShownBox box;
  auto shown = capture_box(box);
  click(w->analyze_btn);
  ASSERT_TRUE(wait_idle(*w));
  ASSERT_TRUE(QTest::qWaitFor([&] { return *shown; }, kRunTimeout));
  EXPECT_TRUE(workers_joined()) << "after a failed run";
}

}  // namespace
