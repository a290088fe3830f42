/*
 * Checks which paths open_output hands to the system opener and which end in an error dialog. The
 * fixture swaps in an opener that accepts, declines or throws, and records both the paths it
 * receives and the message dialogs shown. Each table row runs through open(), which clears those
 * records, installs the opener and makes the call with the fixture's window as parent. The
 * installed opener outlives that call and points back into the fixture, so teardown has to clear
 * it.
 */
#include "gui/output_state_gui.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <filesystem>
#include <stdexcept>

#include "flow/output_state.h"
#include "gui/gui_test_support.h"

using namespace quorvel;
using namespace quorvel::gui_test;
namespace fs = std::filesystem;

namespace {

const QString kTitle = QStringLiteral("Άνοιγμα προστατευμένου αρχείου");
const QString kMessage = QStringLiteral(
    "Το προστατευμένο αρχείο δεν είναι διαθέσιμο ή δεν ήταν δυνατό να ανοίξει. "
    "Ελέγξτε αν μετακινήθηκε ή διαγράφηκε.");

// What the opener does when it is called.
enum class Opener { accepts, declines, throws };

// A label missing from the dialog leaves its field empty, so the comparison with the expected text
// fails instead of the test dereferencing null.
struct SeenDialog {
  QString title;
  QString heading;
  QString text;
  QWidget* parent = nullptr;
};

class OpenOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    window_.setObjectName(QStringLiteral("mainWindow"));
    window_.resize(700, 500);
    window_.show();
  }
  void TearDown() override { output_state::set_output_opener({}); }

  // Runs open_output on `path` with an opener that behaves as `how`,
  // recording every call of the opener and every error dialog.
  bool open(const fs::path& path, Opener how) {
    calls_.clear();
    dialogs_.clear();
    output_state::set_output_opener([this, how](const QString& p) {
      calls_.push_back(p);
      if (how == Opener::throws) throw std::runtime_error("no application for PDF files");
      return how == Opener::accepts;
    });
    // The watcher has to be in place before open_output runs, because the dialog is shown inside
    // that call. The handler reads the texts and takes the screenshot first and clicks OK last.
    EveryShown errors(named("messageDialog"), [this](QWidget* d) {
      auto* heading = d->findChild<QLabel*>(QStringLiteral("messageHeading"));
      auto* text = d->findChild<QLabel*>(QStringLiteral("messageText"));
      dialogs_.push_back({d->windowTitle(), heading ? heading->text() : QString(),
                          text ? text->text() : QString(), d->parentWidget()});
      screenshot(d, QStringLiteral("open_output_error"));
      d->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    return output_state::open_output(&window_, path);
  }

  // Member initializers run before SetUp, and Qt needs its application object before a widget is
  // built, so the comma expression calls app() first. window_ binds to *owned_ and must stay
  // declared after it.
  std::unique_ptr<QMainWindow> owned_ = (app(), std::make_unique<QMainWindow>());
  QMainWindow& window_ = *owned_;
  std::vector<QString> calls_;
  std::vector<SeenDialog> dialogs_;
};

QString text_of(const fs::path& p) { return QString::fromStdString(p.string()); }

}  // namespace

TEST(OutputStateTexts, OpenTextIsTheLabelOfTheAction) {
  EXPECT_EQ(QString::fromUtf8(output_state::OPEN_TEXT), kTitle);
  EXPECT_EQ(QString::fromUtf8(output_state::OPEN_FAILED_MESSAGE), kMessage);
}

TEST_F(OpenOutputTest, OpensOnlyExistingLocalPdfFilesAndShowsOneMessageOtherwise) {
  TempDir dir;
  fixtures::write_file(dir / "Εξοδος.PDF", "%PDF-1.4\n");
  fixtures::write_file(dir / "report.safety.json", "{}");
  fixtures::write_file(dir / "noext", "%PDF-1.4\n");
  fixtures::write_file(dir / "gone.pdf", "%PDF-1.4\n");
  fs::remove(dir / "gone.pdf");
  fs::create_directories(dir / "x.pdf");
  fixtures::write_file(dir / "plain.pdf", "%PDF-1.4\n");
  fs::create_symlink(dir / "Εξοδος.PDF", dir / "link.pdf");
  fs::create_directories(dir / "sub");

  struct Case {
    const char* what;
    fs::path path;
    Opener opener;
    bool opened;
    std::optional<fs::path> handed;  // what the opener is given, when it is called
    // The system had no program for the file that is there: the message
    // says so and where the file is.
    bool no_viewer = false;
  };
  // The relative path in the table resolves only while the process stands in the test folder.
  // Declared after dir, this object is destroyed first, so the old working folder is back before
  // dir goes.
  struct WorkingFolder {
    fs::path before = fs::current_path();
    explicit WorkingFolder(const fs::path& p) { fs::current_path(p); }
    ~WorkingFolder() { fs::current_path(before); }
  } in_dir(dir.path());
  const Case cases[] = {
      {"capital suffix", dir / "Εξοδος.PDF", Opener::accepts, true, dir / "Εξοδος.PDF"},
      {"relative path with dots", fs::path("sub/../plain.pdf"), Opener::accepts, true,
       dir / "plain.pdf"},
      {"a link opens the file it names", dir / "link.pdf", Opener::accepts, true,
       dir / "Εξοδος.PDF"},
      {"safety report", dir / "report.safety.json", Opener::accepts, false, std::nullopt},
      {"folder named x.pdf", dir / "x.pdf", Opener::accepts, false, std::nullopt},
      {"deleted output", dir / "gone.pdf", Opener::accepts, false, std::nullopt},
      {"no suffix", dir / "noext", Opener::accepts, false, std::nullopt},
      {"opener declines", dir / "plain.pdf", Opener::declines, false, dir / "plain.pdf", true},
      {"opener throws", dir / "plain.pdf", Opener::throws, false, dir / "plain.pdf"},
  };
  // The opener is expected to get a path with links and dots resolved, and the temporary folder
  // may itself lie behind a link.
  const fs::path canonical_dir = fs::canonical(dir.path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(open(c.path, c.opener), c.opened);
    if (c.handed) {
      ASSERT_EQ(calls_.size(), 1u);
      EXPECT_EQ(calls_[0], text_of(canonical_dir / c.handed->filename()));
    } else {
      EXPECT_TRUE(calls_.empty()) << "a refused path never reaches the opener";
    }
    if (c.opened) {
      EXPECT_TRUE(dialogs_.empty());
      continue;
    }
    ASSERT_EQ(dialogs_.size(), 1u) << "exactly one message for every failure";
    EXPECT_EQ(dialogs_[0].title, kTitle);
    EXPECT_EQ(dialogs_[0].heading, kTitle);
    // handed is dereferenced only when no_viewer is set, and the one row that sets it also fills
    // handed. A declining opener gives the message with the path, a throwing one the general
    // message.
    EXPECT_EQ(dialogs_[0].text,
              c.no_viewer ? QString::fromUtf8("Δεν βρέθηκε πρόγραμμα για το άνοιγμα αρχείων PDF. "
                                              "Το προστατευμένο αρχείο βρίσκεται στο:\n") +
                                text_of(canonical_dir / c.handed->filename())
                          : kMessage);
    EXPECT_EQ(dialogs_[0].parent, &window_);
  }
}
