// The terms of use and privacy policy, which every user accepts once before
// the main window opens: the acceptance record in the per-user settings
// folder, and the modal dialog that asks for it.
#pragma once

#include <QDialog>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

class QCheckBox;
class QPushButton;

namespace quorvel::eula_dialog {

inline constexpr const char* EULA_ACCEPTED_FILENAME = "eula_accepted.json";
inline constexpr const char* EULA_TEXT_RESOURCE = "resources/eula_el.txt";
// The colour of the dialog's heading: the theme's PRIMARY.
extern const char* const BRAND_COLOR;

// platform::get_config_dir() joined with EULA_ACCEPTED_FILENAME; creates nothing.
std::filesystem::path get_eula_accepted_path();

// True when the record at `path` (default: get_eula_accepted_path()) exists,
// is UTF-8 JSON whose top level is an object, and its "accepted" member is
// truthy (true, a non-zero number, a non-empty string, array or object).
// Never fails.
bool is_eula_accepted(const std::optional<std::filesystem::path>& path = std::nullopt);

// The record's text for an acceptance at local time `when`.
std::string format_acceptance_record(std::time_t when);

// Writes a fresh record with the current local time to `path` (default:
// get_eula_accepted_path()), creating the folders it needs. The new record
// replaces the file in one rename. Throws std::filesystem::filesystem_error
// when the folder or the file cannot be written.
void record_eula_acceptance(const std::optional<std::filesystem::path>& path = std::nullopt);

// The terms text with line ends as "\n", or a fixed message naming the
// resolved resource path when the text cannot be read as UTF-8.
QString load_eula_text();

class EulaDialog : public QDialog {
  Q_OBJECT

 public:
  explicit EulaDialog(QWidget* parent = nullptr);

  // False until an accept has been recorded.
  bool terms_accepted() const { return result_; }

 public slots:
  void reject() override;

 private slots:
  void on_checkbox_toggle();
  void on_accept();
  void on_exit();

 private:
  void build_ui();

  bool result_ = false;
  QCheckBox* agree_ = nullptr;
  QPushButton* accept_btn_ = nullptr;
};

// Returns true at once when the acceptance is on record; otherwise shows the
// dialog and returns whether the user accepted. Needs a running QApplication.
// Errors of the window icon propagate.
bool run_eula_dialog();

}  // namespace quorvel::eula_dialog
