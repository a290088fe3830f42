// The main window refuses to start an analysis whose copies cannot be
// written, naming the obstacle, starts nothing, and keeps the refusal in the
// error log.
#include "analysis_run_support.h"
#include "export/vezizeor.h"  // default_output_path
#include "flow/output_state.h"
#include "main_window_test_support.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

class OutputFolderRuns : public AnalysisWindowTest {};

TEST_F(OutputFolderRuns, AnAnalysisWhoseCopyCannotBeWrittenIsRefusedWithTheObstacle) {
  const fs::path input = dir_ / "in" / "lease.pdf";
  fs::create_directories(input.parent_path());
  fixtures::write_file(input, "%PDF-1.4\n");
  // A folder that has the copy's name.
  fs::create_directories(default_output_path(input));
  struct Case {
    const char* what;
    fs::path input;
    std::string shown;
  };
  const Case cases[] = {
      // No file can be made in /proc, whoever asks.
      {"a folder that refuses new files", fs::path("/proc/scan.pdf"),
       std::string(output_state::OUTPUT_FOLDER_REFUSED) + "/proc"},
      {"a folder in place of the copy", input,
       std::string(output_state::OUTPUT_NAME_IS_FOLDER) + default_output_path(input).string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(local_log("error.log"));
    // The window takes only files that exist; /proc can hold none of ours,
    // so its path stands in for the taken one before the analysis starts.
    auto w = open({input});
    w->input_paths = {c.input};
    const auto seen = answer_next_message();
    click(w->primary_btn);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->has_value(); }, kRunTimeout));
    EXPECT_EQ((*seen)->text.toStdString(), c.shown);
    EXPECT_FALSE(w->working);
    EXPECT_FALSE(w->analysis_running);
    EXPECT_TRUE(w->reviews.empty());
    const std::vector<std::string> entries = entries_of(local_log("error.log"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find("message box: " + (*seen)->title.toStdString()), std::string::npos)
        << entries[0];
    EXPECT_NE(entries[0].find(c.shown), std::string::npos) << entries[0];
  }
}

}  // namespace
