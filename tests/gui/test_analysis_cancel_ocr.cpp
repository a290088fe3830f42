// "Ακύρωση" during an analysis whose pages are being read by the real OCR:
// the run's worker threads end soon after the click, not once the pages in
// hand are read to their end.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "analysis_run_support.h"
#include "ocr/ocr_runtime.h"
#include "support/detector_support.h"  // the packaged lexicons
#include "support/scanned_fixtures.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

class AnalysisCancelOcr : public AnalysisWindowTest {};

// A bound of the behaviour, not a measure of speed: reading the pages in
// hand to their end takes many seconds, a stop inside the page a fraction
// of one. On a machine loaded by other work the bound grows to the time the
// engine took, in this same run, to read its first pages: a stop that waits
// for the pages in hand still takes several times that.
constexpr auto kStopBound = std::chrono::seconds(2);

// The threads of the process that are running on a processor now, the
// calling thread left out. A thread that waits (a watcher between its
// looks, an idle pool) is not counted.
int running_threads() {
  int n = -1;  // this thread is running
  for (const auto& entry : fs::directory_iterator("/proc/self/task")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    if (name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] == 'R') {
      ++n;
    }
  }
  return n;
}

TEST_F(AnalysisCancelOcr, TheWorkersEndWithinMomentsOfTheCancel) {
  const fixtures::ScannedCorpus native = fixtures::scanned_corpus_pdf(dir_ / "native.pdf", 8);
  const fixtures::ScannedCorpus scanned =
      fixtures::scanned_copy_pdf(native, dir_ / "scanned.pdf");
  struct Case {
    const char* what;
    fs::path pdf;
  };
  // Scanned pages are read in the first phase, text pages in the second.
  const Case cases[] = {
      {"scanned pages", scanned.pdf},
      {"text pages", native.pdf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every category, as a new user leaves them.
    std::set<std::string> every;
    for (const auto& [name, field] : DETECTION_OPTION_FIELDS) every.insert(std::string(name));
    auto w = open({c.pdf}, every);
    const std::size_t reads_before = process_engine_runs().page_reads;
    const auto started = std::chrono::steady_clock::now();
    click(w->primary_btn);
    ASSERT_EQ(text_of(w->primary_btn), "Ακύρωση ανάλυσης");
    // The engine is at work on several pages.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return process_engine_runs().page_reads > reads_before + 2 || !w->working; },
        kRunTimeout));
    ASSERT_TRUE(w->working) << "the run ended before the engine read the pages";

    const auto clicked = std::chrono::steady_clock::now();
    const auto bound = std::max<std::chrono::steady_clock::duration>(kStopBound, clicked - started);
    click(w->primary_btn);
    ASSERT_TRUE(w->analysis_token->is_set());
    // The run's worker is gone: it waits for the threads of its page
    // passes before it ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->worker_count() == 0; }, kRunTimeout));
    const auto stopped = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - clicked);
    std::cout << "[ cancel   ] " << c.what << ": workers ended " << stopped.count()
              << " ms after the click\n";
    EXPECT_LT(stopped, bound);
    // And nothing of the run is left at work on a processor.
    EXPECT_TRUE(QTest::qWaitFor([] { return running_threads() <= 0; }, kRunTimeout));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->working; }, kRunTimeout));
    EXPECT_TRUE(w->analysis_cancelled);
    EXPECT_EQ(crash_boxes_.load(), 0);
  }
}

}  // namespace
