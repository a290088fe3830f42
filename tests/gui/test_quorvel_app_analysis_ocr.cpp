// Whole analysis runs of the main window with the real OCR of the second
// phase: a value printed only in a picture over a text layer joins the list
// while the user reviews, and a file changed after the first phase leaves
// the run incomplete.
#include <QSignalSpy>
#include <algorithm>
#include <utility>

#include "analysis_run_support.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/vezize_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

// The second phase, held at `gate` before its first document.
void hold_phase2_at(QuorvelApp& w, Gate& gate) {
  w.analysis_seams.phase2 = [&gate](const std::vector<AugmentJob>& jobs, const DetectionOptions& o,
                                    const NameTargets& t, AnalysisQueue& q) {
    gate.wait();
    run_phase2(jobs, o, t, q);
  };
}

// (phase, file name) of a progress text, e.g. (2, "a.pdf").
std::pair<int, std::string> progress_source(const QString& text) {
  const std::string s = text.toStdString();
  const std::string phase2 = "Βελτιωμένη ανάλυση: ";
  const std::string phase1 = "Ανάλυση: ";
  const int phase = s.rfind(phase2, 0) == 0 ? 2 : s.rfind(phase1, 0) == 0 ? 1 : 0;
  const std::size_t start = phase == 2 ? phase2.size() : phase1.size();
  return {phase, s.substr(start, s.find(" — σελίδα ") - start)};
}

class AnalysisRunsOcr : public AnalysisWindowTest {};

TEST_F(AnalysisRunsOcr, TwoDocumentsAreAnalysedMergedAndLeftCurrent) {
  const fs::path a = fixtures::picture_value_pdf(dir_ / "a.pdf");
  const fs::path b = fixtures::greek_native_pdf(dir_ / "b.pdf");
  auto w = open({a, b}, {"afm", "phones"});
  Gate gate;
  hold_phase2_at(*w, gate);
  QSignalSpy progress(w.get(), &QuorvelApp::progress_shown);

  ASSERT_EQ(text_of(w->primary_btn), "Ανάλυση");
  click(w->primary_btn);
  EXPECT_EQ(text_of(w->primary_btn), "Ακύρωση ανάλυσης");
  ASSERT_TRUE(QTest::qWaitFor([&] { return gate.entered(); }, kRunTimeout));

  // The first phase's records are on show while the second phase runs; the
  // user unticks the first document's tax number.
  ASSERT_EQ(w->reviews.size(), 2u);
  const std::shared_ptr<FileReview> first = w->reviews[0];
  EXPECT_FALSE(checked_of(*first, fixtures::PICTURE_ONLY_PHONE).has_value());
  w->findings_frame->show();
  QCheckBox* afm = box_of(*w, first, "094014201");
  ASSERT_NE(afm, nullptr);
  ASSERT_TRUE(afm->isChecked());
  click_box(afm);
  ASSERT_EQ(checked_of(*first, "094014201"), false);
  gate.open();
  ASSERT_TRUE(wait_idle(*w));

  // The picture's value joined the first document as an OCR-only finding.
  ASSERT_EQ(w->reviews.size(), 2u);
  EXPECT_EQ(w->reviews[0], first);
  const auto phone = std::find_if(first->findings.begin(), first->findings.end(),
                                  [](const SharedFinding& f) {
                                    return f->text == fixtures::PICTURE_ONLY_PHONE;
                                  });
  ASSERT_NE(phone, first->findings.end());
  EXPECT_TRUE((*phone)->ocr_only);
  EXPECT_EQ((*phone)->type, FindingType::PHONE);
  QCheckBox* phone_box = box_of(*w, first, fixtures::PICTURE_ONLY_PHONE);
  ASSERT_NE(phone_box, nullptr) << "the list shows it";
  EXPECT_TRUE(phone_box->text().contains(QString::fromUtf8(fixtures::PICTURE_ONLY_PHONE)));
  for (const auto& r : w->reviews) EXPECT_EQ(r->augmentation_status, "completed");
  EXPECT_EQ(checked_of(*first, "094014201"), false) << "the user's choice survived the merge";
  QCheckBox* afm_after = box_of(*w, first, "094014201");
  ASSERT_NE(afm_after, nullptr);
  EXPECT_FALSE(afm_after->isChecked());

  std::size_t total = 0;
  for (const auto& r : w->reviews) total += r->findings.size();
  EXPECT_EQ(text_of(w->status_label),
            "Βρέθηκαν " + std::to_string(total) + " ευρήματα σε 2 αρχεία.");
  EXPECT_EQ(text_of(w->primary_btn), "Απόκρυψη όλων & Export");
  EXPECT_TRUE(w->phase2_complete);
  EXPECT_TRUE(w->analysis_is_current());
  EXPECT_EQ(w->completed_reviews, w->reviews);

  // Both phases reported, document by document, in order.
  std::vector<std::pair<int, std::string>> sources;
  for (const QList<QVariant>& args : progress) {
    const auto source = progress_source(args.at(0).toString());
    if (sources.empty() || sources.back() != source) sources.push_back(source);
  }
  const std::vector<std::pair<int, std::string>> expected = {
      {1, "a.pdf"}, {1, "b.pdf"}, {2, "a.pdf"}, {2, "b.pdf"}};
  EXPECT_EQ(sources, expected);

  w->simple_frame->hide();
  w->resize(1160, 900);
  QCoreApplication::processEvents();
  screenshot(w.get(), QStringLiteral("main_window_after_analysis"));
}

TEST_F(AnalysisRunsOcr, AFileChangedAfterTheFirstPhaseLeavesTheRunIncomplete) {
  const fs::path a = fixtures::greek_native_pdf(dir_ / "a.pdf");
  const fs::path b = fixtures::greek_native_pdf(dir_ / "b.pdf");
  const fs::path c = fixtures::greek_native_pdf(dir_ / "c.pdf");
  auto w = open({a, b, c});
  // The second file is rewritten between the phases.
  w->analysis_seams.phase2 = [b](const std::vector<AugmentJob>& jobs, const DetectionOptions& o,
                                 const NameTargets& t, AnalysisQueue& q) {
    fixtures::picture_value_pdf(b);
    run_phase2(jobs, o, t, q);
  };
  bool continued = false;
  w->on_analyze([&continued] { continued = true; });
  ASSERT_TRUE(wait_idle(*w));

  ASSERT_EQ(w->reviews.size(), 3u);
  EXPECT_EQ(w->reviews[0]->augmentation_status, "completed");
  EXPECT_EQ(w->reviews[1]->augmentation_status, "failed");
  EXPECT_EQ(w->reviews[2]->augmentation_status, "completed");
  const std::vector<std::string> entries = entries_of(local_log("error.log"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_NE(entries[0].find("] ocr-augment"), std::string::npos);
  EXPECT_EQ(text_of(w->status_label),
            "Ατελής ανάλυση: απέτυχε η βελτιωμένη ανάλυση OCR. Απαιτείται νέα ανάλυση.");
  EXPECT_TRUE(w->phase2_failed);
  EXPECT_FALSE(w->phase2_complete);
  EXPECT_FALSE(w->analysis_is_current());
  EXPECT_FALSE(continued);
  EXPECT_TRUE(w->completed_reviews.empty()) << "no completed analysis is recorded";
}

}  // namespace
