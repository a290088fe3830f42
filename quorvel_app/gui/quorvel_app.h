// The program's main window, its only top-level window: the documents given
// on the command line, the detection categories, the extra words, the
// action bar and the status line. It carries the state of the analysis and
// export of those documents as fields, read and changed on the GUI thread
// only. One class in several files by concern:
//   quorvel_app.cpp             construction, sizes, state, change notices
//   quorvel_app_layout.cpp      the widget tree and its wrap lengths
//   quorvel_app_categories.cpp  the category panel, its presets, the stamp
//                               hint and the finding list's toolbar
#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/analysis_control.h"
#include "review/gui_records.h"

class QCheckBox;
class QEvent;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace quorvel {

class QuorvelApp : public QWidget {
  Q_OBJECT

 public:
  // Builds, sizes and fills the window for `input_paths` (taken as they
  // are: no existence or duplicate test) and returns without showing it.
  // Catches nothing: a failure (a missing icon or logo file, an unreadable
  // word list) leaves the constructor.
  explicit QuorvelApp(const std::vector<std::string>& input_paths, QWidget* parent = nullptr);
  ~QuorvelApp() override;

  // ---- state, in the order the constructor sets it
  std::vector<std::filesystem::path> input_paths;
  std::vector<std::string> saved_words;
  // Category field name to its check box (the box holds the on/off state),
  // in the order of DETECTION_OPTION_LABELS.
  std::vector<std::pair<std::string, QCheckBox*>> option_vars;
  std::vector<QCheckBox*> finding_vars;
  std::vector<FileReview> reviews;
  std::optional<AnalysisInputs> last_analysis_state;
  bool phase2_complete = false;
  bool working = false;
  bool analysis_attempted = false;
  bool analysis_running = false;
  bool analysis_cancelled = false;
  bool analysis_stale = false;
  std::shared_ptr<CancelEvent> analysis_token;
  std::vector<FileReview> completed_reviews;
  std::optional<AnalysisInputs> completed_state;

  // ---- widgets of the layout (objectName = field name)
  QScrollArea* content = nullptr;
  QPixmap brand_image;
  QFrame* file_card = nullptr;
  QLabel* analysis_badge = nullptr;
  QFrame* options_frame = nullptr;
  // The finding list: its caption over a scrolled body whose contents the
  // finding list owns.
  QWidget* findings_frame = nullptr;
  QWidget* findings_body = nullptr;
  QWidget* simple_frame = nullptr;
  QLabel* simple_copy = nullptr;
  QString simple_copy_text;
  QFrame* words_frame = nullptr;
  QPlainTextEdit* custom_words_entry = nullptr;
  QCheckBox* save_permanently_var = nullptr;
  QPushButton* primary_btn = nullptr;
  // The same button under the name the export flow uses.
  QPushButton* vezize_btn = nullptr;
  QPushButton* review_btn = nullptr;
  QPushButton* analyze_btn = nullptr;
  QPushButton* result_review_btn = nullptr;
  QWidget* progress_frame = nullptr;
  QProgressBar* progress_bar = nullptr;
  QLabel* progress_text = nullptr;
  QLabel* status_label = nullptr;

  // ---- widgets of the category panel
  QWidget* category_controls = nullptr;
  // "all", "ai" and "none" to their preset buttons.
  std::map<std::string, QPushButton*> category_preset_buttons;
  std::vector<QFrame*> category_cells;
  QLabel* stamp_hint_label = nullptr;
  QWidget* finding_controls = nullptr;

  // The check box of a category field; null for a name that has none.
  QCheckBox* option_box(std::string_view field) const;

  // ---- categories
  // Fills options_frame with the category panel and content with the
  // finding list's toolbar (hidden). Each box starts at its value in the
  // recommended-for-AI preset when `use_recommended_defaults` is set, off
  // otherwise. Called once.
  void populate_options(bool use_recommended_defaults);
  // Writes `value` into every box, in table order, then updates the hint.
  void set_all_category_checks(bool value);
  // Writes a fresh recommended-for-AI preset into the boxes, in table
  // order, then updates the hint.
  void prepare_for_ai();
  // Draws the preset button whose set equals the ticked boxes in the
  // primary role and the others in the secondary one.
  void refresh_category_presets();
  // Shows the stamp hint while the stamp box exists and is ticked.
  void update_stamp_hint_visibility();

  // ---- action state
  void refresh_action_state();
  // The words box's change notice: clears its modified flag and refreshes
  // the action state; does nothing while the flag is clear.
  void on_analysis_text_changed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void build_layout();
  void build_header(QWidget* parent);
  void build_file_card(QWidget* parent);
  void build_words(QWidget* parent);
  void build_action_bar();
  void build_finding_toolbar();

  // The labels whose wrap length follows their frame's width.
  QLabel* file_names_label_ = nullptr;
};

}  // namespace quorvel
