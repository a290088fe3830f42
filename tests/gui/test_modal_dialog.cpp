// What the two choice dialogs share: a window that cannot be built fails the
// call and leaves nothing behind.
#include <QDialog>
#include <QMainWindow>
#include <functional>

#include "gui/export_mode_dialog.h"
#include "gui/gui_test_support.h"
#include "gui/vezizeion_plan.h"

using namespace quorvel;
using namespace quorvel::gui_test;
namespace fs = std::filesystem;

TEST(ChoiceDialogs, AWindowThatCannotBeBuiltFailsTheCallAndLeavesNoWindow) {
  app();
  QMainWindow window;
  window.show();
  struct Case {
    const char* what;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"export mode", [&window] { export_mode::choose_export_mode(&window); }},
      {"document plan", [&window] { vezizeion_plan::confirm_document(&window, 2); }},
  };
  TempDir empty;  // no logo and no icon to brand the window with
  set_package_base_folder(empty.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EveryShown shown([](QWidget* w) { return qobject_cast<QDialog*>(w) != nullptr; },
                     [](QWidget* w) { w->close(); });
    EXPECT_THROW(c.call(), fs::filesystem_error);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.count(), 0);
    EXPECT_TRUE(window.findChildren<QDialog*>().isEmpty());
  }
  set_package_base_folder(fs::path(QUORVEL_SOURCE_DIR));
}
