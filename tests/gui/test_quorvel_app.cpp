// The main window as built: its sizes and state, its layout, the file card,
// the wrap lengths and the category panel driven with the mouse and keys.
#include "gui/quorvel_app.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>
#include <memory>
#include <set>

#include "flow/main_window_model.h"
#include "gui/branding.h"
#include "gui/clipping_test_support.h"
#include "gui/gui_test_support.h"
#include "gui/main_window_screens.h"
#include "report/safety_verdict.h"

namespace fs = std::filesystem;
using namespace quorvel;
using namespace quorvel::gui_test;

namespace {

// The seven categories that the recommended-for-AI preset leaves off.
const std::set<std::string> kOffInPreset = {"registry_number", "company_name", "dates",
                                            "all_numbers",     "stamp",        "postal_code",
                                            "money_amount"};

// A place in a grid layout. The defaults, row and column -1 with spans of 0, stand for "not
// found", and the defaulted comparison covers all four numbers, so one EXPECT_EQ checks position
// and span together.
struct Cell {
  int row = -1, column = -1, row_span = 0, column_span = 0;
  bool operator==(const Cell&) const = default;
};

// Where `w` (or the holder it sits in) lies in the grid of `container`.
Cell cell_of(QWidget* container, QWidget* w) {
  // A container without a layout, or with one of another kind, gives null here and the "not found"
  // cell as the answer.
  auto* g = qobject_cast<QGridLayout*>(container->layout());
  Cell c;
  if (g == nullptr) return c;
  // Climbs from the widget towards the container and stops at the first ancestor the grid knows. A
  // check box inside a holder is thus reported at the holder's cell, while a widget placed
  // directly is found on the first step.
  for (QWidget* probe = w; probe != nullptr && probe != container; probe = probe->parentWidget()) {
    const int index = g->indexOf(probe);
    // indexOf gives -1 for a widget that the layout does not hold itself.
    if (index >= 0) {
      g->getItemPosition(index, &c.row, &c.column, &c.row_span, &c.column_span);
      return c;
    }
  }
  return c;
}

// Reads the state from the boxes themselves, not from any stored choice. A set makes the
// comparison independent of the order in which the boxes were built.
std::set<std::string> ticked(const QuorvelApp& w) {
  std::set<std::string> on;
  for (const auto& [field, box] : w.option_vars) {
    if (box->isChecked()) on.insert(field);
  }
  return on;
}

// Built from the label table, so a category added there is expected by the tests without a change
// here.
std::set<std::string> every_field() {
  std::set<std::string> all;
  for (const auto& [label, field] : DETECTION_OPTION_LABELS) all.insert(std::string(field));
  return all;
}

// All fields less the seven of kOffInPreset: 23 - 7 = 16, the number
// StartsWithTheRecommendedPreset checks.
std::set<std::string> preset_fields() {
  std::set<std::string> on = every_field();
  for (const std::string& f : kOffInPreset) on.erase(f);
  return on;
}

// The preset whose button is drawn in the primary role; "" when none is.
std::string primary_preset(const QuorvelApp& w) {
  std::string primary;
  for (const auto& [key, button] : w.category_preset_buttons) {
    // The highlight is read from the buttonRole property, the same one the layout test reads on
    // the action buttons.
    const QString role = button->property("buttonRole").toString();
    if (role == QLatin1String("primary")) {
      // A second primary button is recorded as a failure but does not end the loop; the key met
      // last is then returned.
      EXPECT_TRUE(primary.empty()) << "two presets are primary: " << primary << ", " << key;
      primary = key;
    } else {
      // A button that is not primary must be secondary, so a missing or misspelt role fails as
      // well.
      EXPECT_EQ(role, QStringLiteral("secondary")) << key;
    }
  }
  return primary;
}

// Fixture for tests that build the window directly, without run_program. Settings and logs go to a
// temporary folder, and open() turns the paths a test names into real files there before it
// constructs the window. The window starts hidden; tests that need true sizes, visibility or input
// call show() as well.
class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    app();
    env_.set("APPDATA", (dir_.path() / "roaming").string());
    env_.set("LOCALAPPDATA", (dir_.path() / "local").string());
  }

  // A window on PDF files at `paths` made inside the test's folder (the
  // path's root and folders kept under it).
  std::unique_ptr<QuorvelApp> open(const std::vector<std::string>& paths = {"/tmp/α.pdf"}) {
    std::vector<std::string> files;
    // The files have to exist before the window is constructed, because a missing one would be
    // refused.
    for (const std::string& p : paths) files.push_back(pdf_at(p).string());
    auto w = std::make_unique<QuorvelApp>(files);
    return w;
  }
  // Maps "/tmp/b.pdf" to documents/tmp/b.pdf in the test's folder. relative_path() drops the root,
  // without which joining an absolute path would replace the folder on the left. The same input
  // gives the same result on each call, so tests call it again to state the paths they expect.
  fs::path pdf_at(const std::string& path) {
    const fs::path file = dir_.path() / "documents" / fs::path(path).relative_path();
    // A header line is all these tests need, as none of them analyses a file. A repeated path
    // keeps the file it already has.
    if (!fs::exists(file)) quorvel::fixtures::write_file(file, "%PDF-1.4\n");
    return file;
  }
  void show(QuorvelApp& w) {
    w.show();
    // Waits until the window is really on screen; before that, positions and sizes of its children
    // are not settled.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
  }

  // Destroyed after env_, since members go in reverse order of declaration.
  TempDir dir_;
  EnvGuard env_;
};

// Finds a descendant by type and object name. A missing one is recorded as a failure under the
// name asked for, and null is returned.
template <typename T>
T* child(QWidget& w, const char* name) {
  T* found = w.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

}  // namespace

TEST_F(MainWindow, SizeIconTitleAndStateAtStart) {
  // Out of alphabetical order and with b.pdf twice, so that sorting or dropping repeats would show
  // in input_paths.
  auto w = open({"/tmp/b.pdf", "/tmp/a.pdf", "/tmp/b.pdf"});
  EXPECT_EQ(w->objectName(), QStringLiteral("main_window"));
  EXPECT_TRUE(w->isWindow());
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorvel PDF"));
  // The expected size is worked out from the screen the test runs on, so the check holds for any
  // screen. The 1.0 is the scale.
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const MainWindowSize want = main_window_size(screen.width(), screen.height(), 1.0);
  EXPECT_EQ(w->size(), QSize(want.width, want.height));
  EXPECT_EQ(w->minimumSize(), QSize(want.min_width, want.min_height));
  EXPECT_FALSE(w->windowIcon().isNull());
  EXPECT_EQ(w->property(branding::ICON_PATH_PROPERTY).toString().toStdString(),
            branding::resolve_strict(branding::ICON_RESOURCE).string());

  // Paths in the given order, repeats kept.
  EXPECT_EQ(w->input_paths,
            (std::vector<fs::path>{pdf_at("/tmp/b.pdf"), pdf_at("/tmp/a.pdf"), pdf_at("/tmp/b.pdf")}));
  EXPECT_TRUE(w->refused_inputs.empty());
  // No list of the user's yet, and the installed default list is empty.
  EXPECT_TRUE(w->saved_words.empty());
  // An assertion that ends the test, because the loop below indexes option_vars up to the length
  // of the table.
  ASSERT_EQ(w->option_vars.size(), DETECTION_OPTION_LABELS.size());
  for (std::size_t i = 0; i < DETECTION_OPTION_LABELS.size(); ++i) {
    // The boxes keep the order of the label table; the grid test relies on this when it pairs both
    // by index.
    EXPECT_EQ(w->option_vars[i].first, DETECTION_OPTION_LABELS[i].second);
  }
  EXPECT_TRUE(w->finding_vars.empty());
  EXPECT_TRUE(w->reviews.empty());
  EXPECT_FALSE(w->last_analysis_state.has_value());
  EXPECT_FALSE(w->phase2_complete);
  EXPECT_FALSE(w->working);
  EXPECT_FALSE(w->analysis_attempted);
  EXPECT_FALSE(w->analysis_running);
  EXPECT_FALSE(w->analysis_cancelled);
  EXPECT_FALSE(w->analysis_stale);
  EXPECT_EQ(w->analysis_token, nullptr);
  EXPECT_TRUE(w->completed_reviews.empty());
  EXPECT_FALSE(w->completed_state.has_value());
}

TEST_F(MainWindow, SavedWordsComeFromTheUsersList) {
  const fs::path list = dir_.path() / "roaming" / "QuorvelApp" / "wordlist.json";
  // Written before the window is opened, because saved_words is checked straight after
  // construction. The second entry has blanks around it: " Κ. Νικολάου " must come out as "Κ.
  // Νικολάου", with the inner blank kept.
  quorvel::fixtures::write_file(list, "[\"Παπαδόπουλος\", \" Κ. Νικολάου \"]");
  auto w = open();
  EXPECT_EQ(w->saved_words, (std::vector<std::string>{"Παπαδόπουλος", "Κ. Νικολάου"}));
}

TEST_F(MainWindow, LayoutAfterTheBuild) {
  auto w = open();
  // Texts and states, compared whole.
  EXPECT_EQ(w->primary_btn->text(), QStringLiteral("Ανάλυση"));
  EXPECT_TRUE(w->primary_btn->isEnabled());
  // Two members for one button: both pointers must stay equal, so a change through either reaches
  // the same widget.
  EXPECT_EQ(w->vezize_btn, w->primary_btn);
  EXPECT_EQ(w->review_btn->text(), QStringLiteral("Προβολή αρχικού εγγράφου\nκαι ευρημάτων"));
  EXPECT_EQ(w->analyze_btn->text(), QStringLiteral("Επανάληψη ανάλυσης"));
  EXPECT_EQ(w->result_review_btn->text(), QStringLiteral("Προβολή ευρημάτων"));
  // These three have nothing to act on before a first analysis, so they start disabled, unlike the
  // primary button.
  for (QPushButton* b : {w->review_btn, w->analyze_btn, w->result_review_btn}) {
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    EXPECT_EQ(b->property("buttonRole").toString(), QStringLiteral("secondary"));
  }
  // The layout makes the badge empty; the constructor's refresh fills it.
  EXPECT_EQ(w->analysis_badge->text(), QStringLiteral("Έτοιμο για ανάλυση"));
  EXPECT_EQ(w->status_label->text(),
            QStringLiteral("Quorvel PDF  ·  Τα αρχεία επεξεργάζονται τοπικά στον υπολογιστή σας."));
  const QString explanation = QStringLiteral(
      "Η γρήγορη λειτουργία δίνει προτεραιότητα στην προστασία προσωπικών δεδομένων και "
      "ενδέχεται να αποκρύψει περισσότερα στοιχεία από όσα είναι απολύτως απαραίτητα.\nΜε το "
      "«Απόκρυψη όλων & Export» εγκρίνετε την απόκρυψη των τρεχόντων υποψήφιων στοιχείων σε όλες "
      "τις σελίδες. Οι απορριφθείσες εμφανίσεις εξαιρούνται. Επιλέγετε αν θα εκτελεστεί η "
      "πρόσθετη επαλήθευση αρχείου.");
  EXPECT_EQ(w->simple_copy->text(), explanation);
  // The text is held in a member besides the label, and the two must agree at the start.
  EXPECT_EQ(w->simple_copy_text, explanation);
  EXPECT_EQ(child<QLabel>(*w, "header_title")->text(), QStringLiteral("Quorvel PDF"));
  EXPECT_EQ(child<QLabel>(*w, "header_subtitle")->text(),
            QStringLiteral("Προστατεύστε τα ευαίσθητα δεδομένα σας με ασφάλεια και ευκολία."));
  EXPECT_EQ(child<QLabel>(*w, "local_badge")->text(),
            QStringLiteral("●  Τοπική επεξεργασία\nΤα αρχεία παραμένουν στον υπολογιστή σας"));
  EXPECT_EQ(child<QLabel>(*w, "words_title")->text(),
            QStringLiteral("Επιπλέον λέξεις/ονόματα για αυτή την εκτέλεση"));
  EXPECT_EQ(child<QLabel>(*w, "words_hint")->text(),
            QStringLiteral("Προσθέστε λέξεις, ονόματα ή όρους, χωρισμένα με κόμμα ή νέα γραμμή."));
  EXPECT_EQ(child<QLabel>(*w, "findings_caption")->text(), QStringLiteral("Ευρήματα"));
  EXPECT_EQ(w->save_permanently_var->text(), QStringLiteral("Αποθήκευση στη μόνιμη λίστα"));
  EXPECT_FALSE(w->save_permanently_var->isChecked());
  EXPECT_EQ(w->custom_words_entry->toPlainText(), QString());
  // A fresh box must not count as edited; WordsBoxEditsClearTheirModifiedFlag checks the same flag
  // while typing.
  EXPECT_FALSE(w->custom_words_entry->document()->isModified());
  auto* clear = child<QPushButton>(*w, "clear_wordlist_btn");
  EXPECT_EQ(clear->text(), QStringLiteral("✕ Εκκαθάριση"));
  EXPECT_EQ(clear->property("buttonRole").toString(), QStringLiteral("danger_secondary"));
  EXPECT_EQ(child<QLabel>(*w, "finding_controls_label")->text(), QStringLiteral("Ευρήματα:"));
  EXPECT_EQ(child<QPushButton>(*w, "finding_check_all")->text(), QStringLiteral("✓ Όλα"));
  EXPECT_EQ(child<QPushButton>(*w, "finding_check_none")->text(), QStringLiteral("✗ Κανένα"));

  show(*w);
  // The quick-mode explanation shows; the finding list, its toolbar and the
  // progress bar and text are hidden, each keeping its cell.
  EXPECT_TRUE(w->simple_frame->isVisible());
  QWidget* body = w->content->widget();
  // Each row names the container whose grid is asked, the widget and its expected cell. The body,
  // the progress frame and the window itself are separate grids, so equal cells in different
  // containers do not clash.
  const struct {
    QWidget* container;
    QWidget* widget;
    Cell cell;
  } placed[] = {
      {body, w->file_card, {1, 0, 1, 1}},
      {body, w->options_frame, {2, 0, 1, 1}},
      {body, w->words_frame, {3, 0, 1, 1}},
      {body, w->simple_frame, {4, 0, 1, 1}},
      {body, w->findings_frame, {5, 0, 1, 1}},
      {body, w->finding_controls, {6, 0, 1, 1}},
      {w->progress_frame, w->progress_bar, {0, 0, 1, 1}},
      {w->progress_frame, w->progress_text, {1, 0, 1, 1}},
      {w.get(), w->content, {0, 0, 1, 1}},
      {w.get(), w->status_label, {2, 0, 1, 1}},
  };
  for (const auto& p : placed) {
    EXPECT_EQ(cell_of(p.container, p.widget), p.cell) << p.widget->objectName().toStdString();
  }
  // A braced list in a range-for needs a single element type, hence the casts to QWidget*.
  for (QWidget* hidden : {w->findings_frame, w->finding_controls,
                          static_cast<QWidget*>(w->progress_bar),
                          static_cast<QWidget*>(w->progress_text)}) {
    // isHidden() asks whether the widget itself was hidden. A false isVisible() could also come
    // from a hidden parent.
    EXPECT_TRUE(hidden->isHidden()) << hidden->objectName().toStdString();
  }
  EXPECT_EQ(w->progress_bar->value(), 0);
  EXPECT_FALSE(w->progress_bar->isTextVisible());
  // Measured while the bar and the text are both hidden. The same 34 is expected again once they
  // show, so the content around the area does not jump.
  EXPECT_EQ(w->progress_frame->height(), 34);
  EXPECT_EQ(w->custom_words_entry->height(), 44);
  EXPECT_TRUE(w->content->widgetResizable());
  // Shown again, a hidden widget comes back to its cell, and the progress
  // area keeps its height.
  w->findings_frame->show();
  w->progress_bar->show();
  w->progress_text->show();
  // Showing a widget only queues the new layout; the events must run before cells and heights are
  // read.
  QApplication::processEvents();
  EXPECT_EQ(cell_of(body, w->findings_frame), (Cell{5, 0, 1, 1}));
  EXPECT_EQ(cell_of(w->progress_frame, w->progress_text), (Cell{1, 0, 1, 1}));
  EXPECT_EQ(w->progress_frame->height(), 34);
  screenshot(w.get(), QStringLiteral("main_window_layout"));
}

TEST_F(MainWindow, ActionColumnsStayEqualWhateverTheirTexts) {
  auto w = open();
  show(*w);
  // The grid that holds the action buttons, reached through the primary button's parent.
  auto* bar = qobject_cast<QGridLayout*>(w->primary_btn->parentWidget()->layout());
  ASSERT_NE(bar, nullptr);
  // Besides the widths, the text of one button varies from a single letter to a long sentence. A
  // column that took its width from its content would grow or shrink with it.
  const struct {
    int width;
    const char* analyze_text;
  } cases[] = {
      {800, "Επανάληψη ανάλυσης"},
      {1160, "Επανάληψη ανάλυσης"},
      {1400, "Επανάληψη ανάλυσης με ένα πολύ μεγαλύτερο κείμενο που δεν χωράει"},
      {900, "Χ"},
  };
  for (const auto& c : cases) {
    w->analyze_btn->setText(QString::fromUtf8(c.analyze_text));
    w->resize(c.width, w->height());
    QApplication::processEvents();
    const int first = bar->cellRect(0, 0).width();
    // Columns that all had no width would be equal too, so the first must be wider than nothing.
    EXPECT_GT(first, 0);
    for (int col = 1; col < 4; ++col) {
      // One pixel is allowed because a width need not divide by four: 1002 pixels would split into
      // 251, 251, 250 and 250.
      EXPECT_NEAR(bar->cellRect(0, col).width(), first, 1) << c.width << " column " << col;
    }
    // The primary button spans two of them, the other two one each.
    EXPECT_NEAR(w->review_btn->width(), w->analyze_btn->width(), 1) << c.width;
    // The primary button covers two columns and the gap between them. The 2 pixels taken off allow
    // for one pixel of rounding in either column.
    EXPECT_GT(w->primary_btn->width(), w->review_btn->width() * 2 - 2) << c.width;
  }
  // At its size on a common screen, for a person to look at.
  w->analyze_btn->setText(QStringLiteral("Επανάληψη ανάλυσης"));
  w->resize(1160, 900);
  QApplication::processEvents();
  screenshot(w.get(), QStringLiteral("main_window_1160x900"));
}

TEST_F(MainWindow, FileCardNamesAndCount) {
  struct Case {
    std::vector<std::string> paths;
    QString names, count;
  };
  // Covers the placeholder for no files, the singular and plural of the count, and two files from
  // different folders whose equal names are both listed, since the folder is not shown.
  const Case cases[] = {
      {{}, QStringLiteral("(δεν επιλέχθηκαν αρχεία)"), QStringLiteral("0 αρχεία  •  PDF")},
      {{"/home/χρήστης/Μισθωτήριο Παπαδόπουλου.pdf"}, QStringLiteral("Μισθωτήριο Παπαδόπουλου.pdf"),
       QStringLiteral("1 αρχείο  •  PDF")},
      {{"/a/σύμβαση.pdf", "/b/σύμβαση.pdf"}, QStringLiteral("σύμβαση.pdf · σύμβαση.pdf"),
       QStringLiteral("2 αρχεία  •  PDF")},
      // A file name is never read as markup.
      {{"/x/<b>ΑΦΜ<br>.pdf"}, QStringLiteral("<b>ΑΦΜ<br>.pdf"), QStringLiteral("1 αρχείο  •  PDF")},
  };
  for (const Case& c : cases) {
    auto w = open(c.paths);
    auto* names = child<QLabel>(*w, "file_names");
    EXPECT_EQ(names->text(), c.names);
    // With Qt's automatic format, a name holding <b> or <br> could be drawn as rich text and no
    // longer read as it is on disk.
    EXPECT_EQ(names->textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>(*w, "file_count")->text(), c.count);
    EXPECT_EQ(child<QLabel>(*w, "pdf_badge")->text(), QStringLiteral("PDF"));
  }
}

TEST_F(MainWindow, WrapLengthsFollowTheirFramesWidth) {
  // 250 letters and ".pdf" make 254 bytes, just under the 255 that common file systems allow for a
  // name. It has no blanks at which it could be wrapped.
  auto w = open({"/tmp/" + std::string(250, 'x') + ".pdf"});
  auto* names = child<QLabel>(*w, "file_names");
  // Before the first resize.
  EXPECT_EQ(names->maximumWidth(), 760);
  EXPECT_EQ(w->simple_copy->maximumWidth(), 1020);
  EXPECT_TRUE(names->wordWrap());
  EXPECT_TRUE(w->simple_copy->wordWrap());
  show(*w);
  // From wide to narrow, ending at the narrowest width the window allows, so the limits have to
  // shrink again and not only grow.
  for (int width : {1400, 900, w->minimumWidth()}) {
    w->resize(width, w->height());
    QApplication::processEvents();
    // The frame's width is read after the resize, and the result is cut to whole pixels because
    // maximumWidth() is an int.
    EXPECT_EQ(names->maximumWidth(),
              static_cast<int>(file_names_wrap_length(w->file_card->width(), 1.0)))
        << width;
    EXPECT_EQ(w->simple_copy->maximumWidth(),
              static_cast<int>(explanation_wrap_length(w->simple_frame->width(), 1.0)))
        << width;
    // The label must keep within its limit even though its long name would ask for more.
    EXPECT_LE(names->width(), names->maximumWidth()) << width;
  }
}

TEST_F(MainWindow, CategoryGridRowsAndTheHintRow) {
  auto w = open();
  ASSERT_EQ(w->category_cells.size(), DETECTION_OPTION_LABELS.size());
  for (std::size_t i = 0; i < DETECTION_OPTION_LABELS.size(); ++i) {
    const auto& [label, field] = DETECTION_OPTION_LABELS[i];
    QCheckBox* box = w->option_box(field);
    ASSERT_NE(box, nullptr) << field;
    EXPECT_EQ(box->text().toStdString(), std::string(label));
    // Each box sits in a holder of its own, and the holder, not the box, is what lies in the grid.
    EXPECT_EQ(box->parentWidget(), w->category_cells[i]);
    // Four boxes to a row, starting at row 2. Index 5 lies in row 2 + 5 / 4 = 3, column 1; the
    // last, index 22, in row 2 + 5 = 7, column 2.
    EXPECT_EQ(cell_of(w->options_frame, w->category_cells[i]),
              (Cell{2 + static_cast<int>(i) / 4, static_cast<int>(i) % 4, 1, 1}))
        << field;
  }
  // Six rows: the last holds three boxes in columns 0 to 2.
  std::vector<std::string> last_row;
  for (std::size_t i = 0; i < w->category_cells.size(); ++i) {
    const Cell c = cell_of(w->options_frame, w->category_cells[i]);
    EXPECT_LE(c.row, 7);
    if (c.row == 7) last_row.push_back(w->option_vars[i].first);
  }
  EXPECT_EQ(last_row, (std::vector<std::string>{"postal_code", "phones", "money_amount"}));
  // Row 8 is the first one below the boxes, across all four columns. One more row of categories
  // would need this row, so the hint would have to move down.
  EXPECT_EQ(cell_of(w->options_frame, w->stamp_hint_label), (Cell{8, 0, 1, 4}));
  EXPECT_EQ(w->stamp_hint_label->text(), QString::fromUtf8(STAMP_HINT_TEXT));
  // Shares row 0 with the heading: the heading takes columns 0 and 1, the buttons columns 2 and 3.
  EXPECT_EQ(cell_of(w->options_frame, w->category_controls), (Cell{0, 2, 1, 2}));
  EXPECT_EQ(child<QLabel>(*w, "category_heading")->text(),
            QStringLiteral("Κατηγορίες ευαίσθητων πληροφοριών"));
  EXPECT_EQ(cell_of(w->options_frame, child<QLabel>(*w, "category_heading")), (Cell{0, 0, 1, 2}));
  EXPECT_EQ(child<QLabel>(*w, "category_subtitle")->text(),
            QStringLiteral("Επιλέξτε τι θέλετε να εντοπιστεί και να αποκρυφθεί."));
  // The presets, in their order, with their texts.
  ASSERT_EQ(w->category_preset_buttons.size(), 3u);
  EXPECT_EQ(w->category_preset_buttons.at("all")->text(), QStringLiteral("Όλα"));
  EXPECT_EQ(w->category_preset_buttons.at("ai")->text(), QStringLiteral("Προτεινόμενα για AI"));
  EXPECT_EQ(w->category_preset_buttons.at("none")->text(), QStringLiteral("Κανένα"));
  // Every box is its own: 23 distinct check boxes.
  std::set<QCheckBox*> boxes;
  for (const auto& [field, box] : w->option_vars) boxes.insert(box);
  // A set keeps a pointer once, so a box listed under two fields would make it smaller than the
  // table.
  EXPECT_EQ(boxes.size(), DETECTION_OPTION_FIELDS.size());
  // Counts the boxes actually in the frame, so one left out of option_vars would be noticed.
  EXPECT_EQ(w->options_frame->findChildren<QCheckBox*>().size(),
            static_cast<qsizetype>(DETECTION_OPTION_FIELDS.size()));
}

TEST_F(MainWindow, StartsWithTheRecommendedPreset) {
  auto w = open();
  EXPECT_EQ(ticked(*w), preset_fields());
  // A fixed number beside the computed set: it fails if the label table grows, even though
  // preset_fields() would grow along with it.
  EXPECT_EQ(ticked(*w).size(), 16u);
  // The seven left off, by their labels.
  std::set<std::string> off_labels;
  for (const auto& [label, field] : DETECTION_OPTION_LABELS) {
    if (!w->option_box(field)->isChecked()) off_labels.insert(std::string(label));
  }
  // Compared by label as well as by field, so a label paired with the wrong field in the table
  // fails here.
  EXPECT_EQ(off_labels, (std::set<std::string>{"Αριθμός Μητρώου", "Επωνυμία εταιρείας", "Ημερομηνία",
                                               "Όλοι οι αριθμοί", "Σφραγίδα/Λογότυπο",
                                               "Ταχυδρομικός Κώδικας", "Χρηματικό ποσό"}));
  EXPECT_EQ(primary_preset(*w), "ai");
  // The stamp category is off in this preset, so its hint starts hidden. The window is not shown
  // in this test, which is why isHidden() is asked and not isVisible().
  EXPECT_TRUE(w->stamp_hint_label->isHidden());
}

TEST_F(MainWindow, PresetButtonsSetTheBoxesTheHighlightAndTheHint) {
  auto w = open();
  show(*w);
  struct Step {
    const char* button;
    std::set<std::string> want;
    const char* primary;
    bool hint;
  };
  // The steps run on one window, so each starts from the state the last one left. "all" and "ai"
  // are reached from different states, and "ai" is pressed twice in a row to show that a repeat
  // changes nothing. The hint is expected only with "all", the one preset that ticks the stamp
  // box.
  const Step steps[] = {
      {"all", every_field(), "all", true},
      {"none", {}, "none", false},
      {"ai", preset_fields(), "ai", false},
      {"all", every_field(), "all", true},
      {"ai", preset_fields(), "ai", false},
      {"ai", preset_fields(), "ai", false},
      {"none", {}, "none", false},
  };
  for (const Step& s : steps) {
    QTest::mouseClick(w->category_preset_buttons.at(s.button), Qt::LeftButton);
    EXPECT_EQ(ticked(*w), s.want) << s.button;
    EXPECT_EQ(primary_preset(*w), s.primary) << s.button;
    // isVisible() can be true only because the window was shown at the start of the test.
    EXPECT_EQ(w->stamp_hint_label->isVisible(), s.hint) << s.button;
  }
  screenshot(w.get(), QStringLiteral("main_window_categories_none"));
}

TEST_F(MainWindow, StampBoxShowsAndHidesTheHintInItsCell) {
  auto w = open();
  show(*w);
  QCheckBox* stamp = w->option_box("stamp");
  QCheckBox* phones = w->option_box("phones");
  // By mouse, then by the space key; another box never touches the hint.
  QTest::mouseClick(stamp, Qt::LeftButton);
  EXPECT_TRUE(stamp->isChecked());
  EXPECT_TRUE(w->stamp_hint_label->isVisible());
  // The layouts settle in the event loop.
  QApplication::processEvents();
  // The hint was hidden when the window was built and must come back to its own row, not to a new
  // cell.
  EXPECT_EQ(cell_of(w->options_frame, w->stamp_hint_label), (Cell{8, 0, 1, 4}));
  // The hint lies under the last row of boxes.
  EXPECT_GT(w->stamp_hint_label->mapTo(w.get(), QPoint(0, 0)).y(),
            w->category_cells.back()->mapTo(w.get(), QPoint(0, w->category_cells.back()->height())).y() - 1);
  screenshot(w.get(), QStringLiteral("main_window_stamp_hint"));
  // phones is ticked in the starting preset, so this click clears it and the last click of the
  // test ticks it again. The hint must stay as it is.
  QTest::mouseClick(phones, Qt::LeftButton);
  EXPECT_TRUE(w->stamp_hint_label->isVisible());
  QTest::mouseClick(stamp, Qt::LeftButton);
  EXPECT_FALSE(stamp->isChecked());
  EXPECT_FALSE(w->stamp_hint_label->isVisible());

  // The keyboard part starts with the stamp box cleared and the hint hidden, as the mouse part
  // left them.
  stamp->setFocus();
  QTest::keyClick(stamp, Qt::Key_Space);
  EXPECT_TRUE(stamp->isChecked());
  EXPECT_TRUE(w->stamp_hint_label->isVisible());
  EXPECT_EQ(cell_of(w->options_frame, w->stamp_hint_label), (Cell{8, 0, 1, 4}));
  QTest::keyClick(stamp, Qt::Key_Space);
  EXPECT_FALSE(stamp->isChecked());
  EXPECT_FALSE(w->stamp_hint_label->isVisible());
  QTest::mouseClick(phones, Qt::LeftButton);
}

TEST_F(MainWindow, HighlightFollowsBoxesSetByHand) {
  auto w = open();
  show(*w);
  QTest::mouseClick(w->category_preset_buttons.at("all"), Qt::LeftButton);
  QCheckBox* iban = w->option_box("iban");
  QTest::mouseClick(iban, Qt::LeftButton);
  EXPECT_FALSE(iban->isChecked());
  // With 22 of 23 boxes ticked the state matches no preset, so no button is primary.
  EXPECT_EQ(primary_preset(*w), "");
  QTest::mouseClick(iban, Qt::LeftButton);
  // Ticking iban again brings the highlight back with no preset button pressed: it follows the
  // state of the boxes, not the last button used.
  EXPECT_EQ(primary_preset(*w), "all");

  // The recommended set rebuilt box by box: no preset until the last box.
  QTest::mouseClick(w->category_preset_buttons.at("none"), Qt::LeftButton);
  const std::set<std::string> want = preset_fields();
  std::size_t done = 0;
  for (const auto& [label, field] : DETECTION_OPTION_LABELS) {
    // Only the 16 recommended fields are clicked; one of the others would keep the set from ever
    // matching.
    if (want.count(std::string(field)) == 0) continue;
    QTest::mouseClick(w->option_box(field), Qt::LeftButton);
    ++done;
    // After the first box the state is no longer "none", and boxes 1 to 15 match no preset. Only
    // the sixteenth completes the set and turns "ai" primary.
    EXPECT_EQ(primary_preset(*w), done == want.size() ? "ai" : "") << field;
  }
  EXPECT_EQ(ticked(*w), want);
  // One more box leaves the preset again.
  QTest::mouseClick(w->option_box("dates"), Qt::LeftButton);
  // dates is one of the seven left off, so 17 boxes are now ticked.
  EXPECT_EQ(primary_preset(*w), "");
}

TEST_F(MainWindow, PanelBuiltWithoutTheRecommendedDefaults) {
  auto w = open();
  // A fresh, empty category card in place of the one the constructor filled.
  delete w->options_frame;
  // finding_controls is created anew by populate_options, as the last check shows, so the one from
  // the constructor is removed as well.
  delete w->finding_controls;
  // The new frame belongs to the content widget, which deletes it with the window.
  w->options_frame = new QFrame(w->content->widget());
  // These three hold pointers to widgets that were deleted with the old frame, so they must be
  // emptied before the panel is filled again.
  w->option_vars.clear();
  w->category_preset_buttons.clear();
  w->category_cells.clear();
  // False leaves out the recommended defaults: no box is ticked, which is exactly the "none"
  // preset, and the highlight must say so.
  w->populate_options(false);
  ASSERT_EQ(w->option_vars.size(), DETECTION_OPTION_LABELS.size());
  EXPECT_EQ(ticked(*w), std::set<std::string>{});
  EXPECT_EQ(primary_preset(*w), "none");
  EXPECT_TRUE(w->stamp_hint_label->isHidden());
  EXPECT_TRUE(w->finding_controls->isHidden());
}

TEST_F(MainWindow, WordsBoxEditsClearTheirModifiedFlag) {
  auto w = open();
  show(*w);
  w->custom_words_entry->setFocus();
  // The flag is checked after each piece, not once at the end, so it has to go down again after
  // every round of typing. The comma is typed like any other character and stays in the text.
  for (const char* text : {"a", "b,", "c"}) {
    QTest::keyClicks(w->custom_words_entry, QString::fromUtf8(text));
    EXPECT_FALSE(w->custom_words_entry->document()->isModified()) << text;
  }
  EXPECT_EQ(w->custom_words_entry->toPlainText(), QStringLiteral("ab,c"));
}

// The constructor catches nothing: a missing icon or logo leaves it, and no
// window of it is left behind.
TEST_F(MainWindow, MissingBrandFilesLeaveTheConstructor) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    const char* named_in_error;
  };
  const Case cases[] = {
      {"no icon", {"assets/logo.png"}, "logo_multi.ico"},
      {"no logo", {"assets/logo_multi.ico"}, "logo.png"},
  };
  for (const Case& c : cases) {
    // A separate folder per case, so a file copied for one cannot stand in for the missing one of
    // the other.
    const fs::path install = dir_.path() / "install" / c.what;
    fs::create_directories(install / "assets");
    // Copies just the file the case keeps; named_in_error is the one left out.
    for (const char* f : c.files) fs::copy_file(fs::path(QUORVEL_SOURCE_DIR) / f, install / f);
    // Set before the window is built, because the constructor looks up the icon and logo under
    // this folder.
    set_package_base_folder(install);
    std::string error;
    try {
      QuorvelApp w({"/tmp/a.pdf"});
      // Records the failure without ending the test, so the base folder is still put back below.
      ADD_FAILURE() << c.what << ": the window was built";
    } catch (const fs::filesystem_error& e) {
      error = e.what();
    }
    // The folder applies to the whole process, so it is put back before the checks; later windows
    // need the real assets.
    set_package_base_folder(fs::path(QUORVEL_SOURCE_DIR));
    EXPECT_NE(error.find(c.named_in_error), std::string::npos) << c.what << ": " << error;
    // A window that failed halfway through its construction must not stay in Qt's list of
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets()) {
      EXPECT_EQ(qobject_cast<QuorvelApp*>(w), nullptr) << c.what;
    }
  }
}

// On a laptop screen the window takes the size its screen allows; down to
// that size no text of the window is cut.
TEST_F(MainWindow, NothingIsClippedOnALaptopScreen) {
  for (const ScaledScreen& c : kMainWindowScreens) {
    auto w = open({"/tmp/Βεβαίωση αποδοχών 2024 του εργοδότη.pdf", "/tmp/Εκκαθαριστικό.pdf"});
    // Worked out from the width, height and scale in the table, not from the screen the test runs
    // on.
    const MainWindowSize size = main_window_size(c.width, c.height, c.scale);
    // Set before the resize: the constructor took its minimum from the real screen, and a resize
    // cannot go below the minimum in force.
    w->setMinimumSize(size.min_width, size.min_height);
    w->resize(size.width, size.height);
    show(*w);
    QApplication::processEvents();
    screenshot(w.get(), QStringLiteral("main_window_") + QString::fromUtf8(c.name));
    // Confirms that the window really has the width meant for this screen, without which the
    // clipping check would say nothing about it.
    EXPECT_EQ(w->width(), size.width) << c.name;
    const std::vector<std::string> clipped = clipped_texts(*w);
    // Prints the texts found, so a failure tells which ones are cut and on which screen.
    EXPECT_TRUE(clipped.empty()) << c.name << ": " << ::testing::PrintToString(clipped);
    // Every category's name is drawn whole, on more lines where its cell is
    // narrower than one (clipped_texts judges each line), never shortened.
    for (const auto& [field, box] : w->option_vars) {
      // dynamic_cast gives null for a plain check box, which would not wrap its text.
      EXPECT_NE(dynamic_cast<const WrappingCheckBox*>(box), nullptr) << field;
      // An empty tooltip goes with a name drawn in full; none is needed to give the rest of it.
      EXPECT_TRUE(box->toolTip().isEmpty()) << c.name << " " << field;
    }
  }
}
