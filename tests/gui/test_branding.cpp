/*
 * Checks window and dialog branding against a temporary installation folder. The fixture copies
 * the real logo and icon there and points the package base folder at the copy, so a test can
 * delete or corrupt an asset without touching the source tree. The fixture tests call the branding
 * functions on plain Qt windows and read the outcome back from dynamic properties, the window icon
 * and the widget tree. The failure tests look at what is left on the window after the throw.
 */
#include "gui/branding.h"

#include <QDialog>
#include <QEvent>
#include <QImageReader>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QVBoxLayout>

#include "base/platform.h"
#include "gui/gui_test_support.h"

#include <fstream>

namespace fs = std::filesystem;
using namespace quorvel;

namespace {

// Counts how often a window's icon is set.
class IconChanges : public QObject {
 public:
  int count = 0;

 protected:
  // Returning false passes the event on, so watching does not change how the window handles it.
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::WindowIconChange) ++count;
    return false;
  }
};

// An installation folder with copies of the real assets, which a test may
// remove or spoil.
class BrandingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui_test::app();
    fs::create_directories(dir_.path() / "assets");
    for (const char* name : {"logo.png", "logo_multi.ico"}) {
      fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "assets" / name, dir_.path() / "assets" / name);
    }
    set_package_base_folder(dir_.path());
  }
  // Runs after a failed test too, so the next one does not inherit this test's folder.
  void TearDown() override { set_package_base_folder(fs::path(QUORVEL_SOURCE_DIR)); }
  fs::path asset(const char* name) const { return dir_.path() / "assets" / name; }

  gui_test::TempDir dir_;
};

}  // namespace

TEST(BrandingAssets, IconHoldsEverySizeAndLogoIsReadable) {
  gui_test::app();
  QImageReader ico(QString::fromStdString(
      (fs::path(QUORVEL_SOURCE_DIR) / "assets" / "logo_multi.ico").string()));
  std::vector<int> sizes;
  // The reader starts on the first image, so the loop reads before it jumps.
  do {
    QImage img = ico.read();
    ASSERT_FALSE(img.isNull()) << ico.errorString().toStdString();
    EXPECT_EQ(img.width(), img.height());
    sizes.push_back(img.width());
  } while (ico.jumpToNextImage());
  // Comparing the whole vector also catches a repeated, missing or reordered size.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  QImage logo(
      QString::fromStdString((fs::path(QUORVEL_SOURCE_DIR) / "assets" / "logo.png").string()));
  EXPECT_FALSE(logo.isNull());
  EXPECT_GE(logo.width(), 128);
}

TEST_F(BrandingTest, IconIsSetOncePerWindow) {
  QMainWindow window;
  IconChanges changes;
  window.installEventFilter(&changes);
  branding::apply_window_branding(&window);
  branding::apply_window_branding(&window);
  // QWidget::setWindowIcon sends the change event even for an equal icon, so a count of 1 means
  // the second call did not set it.
  EXPECT_EQ(changes.count, 1);
  EXPECT_FALSE(window.windowIcon().isNull());
  // The property holds the resolved path, so the expected one is made canonical too; a temporary
  // folder may be reached through a symbolic link.
  EXPECT_EQ(window.property(branding::ICON_PATH_PROPERTY).toString().toStdString(),
            fs::canonical(asset("logo_multi.ico")).string());
  EXPECT_GE(window.windowIcon().availableSizes().size(), 7);

  // A dialog that branded itself and then builds two headers sets it once.
  QDialog dialog;
  IconChanges dialog_changes;
  dialog.installEventFilter(&dialog_changes);
  branding::apply_window_branding(&dialog);
  auto* column = new QVBoxLayout(&dialog);
  column->addWidget(branding::brand_header(&dialog));
  auto* inner = new QWidget(&dialog);
  column->addWidget(inner);
  column->addWidget(branding::brand_header(inner));
  // Three calls could have set the icon here, one of them through a nested widget.
  EXPECT_EQ(dialog_changes.count, 1);

  // The icon file is looked up at every call, even for a branded window.
  fs::remove(asset("logo_multi.ico"));
  EXPECT_THROW(branding::apply_window_branding(&window), fs::filesystem_error);
}

TEST_F(BrandingTest, UnreadableIconLeavesWindowUnbranded) {
  { std::ofstream(asset("logo_multi.ico"), std::ios::binary | std::ios::trunc) << "not an icon"; }
  QMainWindow window;
  // fs::filesystem_error derives from std::runtime_error, so this check would accept either type.
  EXPECT_THROW(branding::apply_window_branding(&window), std::runtime_error);
  EXPECT_FALSE(window.property(branding::ICON_PATH_PROPERTY).isValid());
  // The spoiled file is still in place, and copy_file reports an error for an existing target
  // without this option.
  fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / "assets" / "logo_multi.ico", asset("logo_multi.ico"),
                fs::copy_options::overwrite_existing);
  EXPECT_NO_THROW(branding::apply_window_branding(&window)) << "the next call tries again";
  EXPECT_TRUE(window.property(branding::ICON_PATH_PROPERTY).isValid());
}

TEST_F(BrandingTest, LogoImagesAreIndependentAndSized) {
  QPixmap small = branding::logo_image(QSize(36, 36));
  QPixmap large = branding::logo_image(QSize(54, 54));
  EXPECT_EQ(small.size(), QSize(36, 36));
  EXPECT_EQ(large.size(), QSize(54, 54));
  EXPECT_NE(small.cacheKey(), large.cacheKey());
  // An image of the same size was loaded just before, so the throw below shows that an earlier
  // result does not stand in for the file.
  fs::remove(asset("logo.png"));
  EXPECT_THROW(branding::logo_image(QSize(36, 36)), fs::filesystem_error);
}

TEST_F(BrandingTest, HeaderIsBuiltUnplacedWithTheLogo) {
  QDialog dialog;
  auto* column = new QVBoxLayout(&dialog);
  QWidget* header = branding::brand_header(&dialog);
  EXPECT_EQ(header->parentWidget(), &dialog);
  EXPECT_EQ(column->indexOf(header), -1) << "the caller places it";
  EXPECT_EQ(header->height(), 42);
  auto* label = header->findChild<QLabel*>(QStringLiteral("brandLabel"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->pixmap().size(), QSize(36, 36));
  EXPECT_EQ(label->text(), QString());
  EXPECT_EQ(header->property(branding::BRAND_ASSET_PROPERTY).toString().toStdString(),
            fs::canonical(asset("logo.png")).string());
  EXPECT_TRUE(dialog.property(branding::ICON_PATH_PROPERTY).isValid());
}

// The two checks after the throw fix the order of work: the icon property is set, so that step was
// complete, and no half-built header is left among the dialog's children.
TEST_F(BrandingTest, MissingLogoFailsAfterTheIconAndLeavesNothing) {
  fs::remove(asset("logo.png"));
  QDialog dialog;
  EXPECT_THROW(branding::brand_header(&dialog), fs::filesystem_error);
  EXPECT_TRUE(dialog.property(branding::ICON_PATH_PROPERTY).isValid()) << "icon applied first";
  EXPECT_TRUE(dialog.findChildren<QWidget*>().isEmpty());
}

TEST_F(BrandingTest, MissingIconLeavesParentUnchanged) {
  fs::remove(asset("logo_multi.ico"));
  QDialog dialog;
  EXPECT_THROW(branding::brand_header(&dialog), fs::filesystem_error);
  EXPECT_TRUE(dialog.findChildren<QWidget*>().isEmpty());
}
