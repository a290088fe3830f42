// The main window refuses to start an analysis whose copies cannot be
// written, naming the folder, and starts nothing.
#include "analysis_run_support.h"
#include "flow/output_state.h"
#include "main_window_test_support.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

class OutputFolderRuns : public AnalysisWindowTest {};

TEST_F(OutputFolderRuns, AnAnalysisWhoseCopyCannotBeWrittenIsRefusedWithTheFolder) {
  // No file can be made in /proc, whoever asks.
  auto w = open({fs::path("/proc/scan.pdf")});
  const auto seen = answer_next_message();
  click(w->primary_btn);
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen->has_value(); }, kRunTimeout));
  EXPECT_EQ((*seen)->text.toStdString(),
            std::string(output_state::OUTPUT_FOLDER_REFUSED) + "/proc");
  EXPECT_FALSE(w->working);
  EXPECT_FALSE(w->analysis_running);
  EXPECT_TRUE(w->reviews.empty());
}

}  // namespace
