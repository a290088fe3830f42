/*
 * Keeps the acceptance of the terms as a small JSON file and asks for it with a modal dialog when
 * that file does not show it. run_eula_dialog checks the record first and builds the dialog only
 * if needed. In the dialog the checkbox enables the accept button, whose slot writes the record
 * before it sets result_ and closes. Every other way out goes through on_exit, which leaves
 * result_ false. The caller therefore gets true only when a record was found or has just been
 * written.
 */
#include "gui/eula_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/platform.h"
#include "base/resource_paths.h"
#include "base/text.h"
#include "base/user_logs.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/theme.h"
#include "gui/ui_messages.h"
#include "settings/config.h"

namespace quorvel::eula_dialog {

namespace fs = std::filesystem;

const char* const BRAND_COLOR = theme::PRIMARY;

namespace {

constexpr const char* kTitle = "QuorvelApp — Όροι Χρήσης";
constexpr const char* kHeading = "Όροι Χρήσης & Πολιτική Απορρήτου";
constexpr const char* kAgree =
    "Διάβασα και αποδέχομαι τους Όρους Χρήσης και την Πολιτική Απορρήτου";
constexpr const char* kSaveFailed =
    "Δεν ήταν δυνατή η αποθήκευση της αποδοχής των Όρων Χρήσης. "
    "Δοκιμάστε ξανά ή επιλέξτε Έξοδος.";

QString qs(const char* utf8) { return QString::fromUtf8(utf8); }

// Gives nothing for a missing path, a folder, a file that does not open or a read that fails. An
// empty file is no failure: it gives an empty string, which is_eula_accepted then rejects as
// invalid JSON and load_eula_text returns as empty text.
std::optional<std::string> read_bytes(const fs::path& path) {
  std::error_code ec;
  // The error_code form reports a path that cannot be examined as false instead of throwing.
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

// Judges by JSON type, not by meaning: 0, \"\", [] and null are false, while the string \"false\"
// is true because it is not empty.
bool truthy(const nlohmann::json& v) {
  switch (v.type()) {
    case nlohmann::json::value_t::boolean: return v.get<bool>();
    case nlohmann::json::value_t::number_integer: return v.get<std::int64_t>() != 0;
    case nlohmann::json::value_t::number_unsigned: return v.get<std::uint64_t>() != 0;
    case nlohmann::json::value_t::number_float: return v.get<double>() != 0.0;
    case nlohmann::json::value_t::string: return !v.get_ref<const std::string&>().empty();
    case nlohmann::json::value_t::array:
    case nlohmann::json::value_t::object: return !v.empty();
    default: return false;
  }
}

std::string timestamp(std::time_t when, const char* format) {
  std::tm tm = platform::local_time(when);
  // The format used here gives 19 characters, well inside 32. strftime returns 0 when the text
  // does not fit, so a format that is too long would give an empty string, not a cut one.
  char buf[32];
  std::size_t n = std::strftime(buf, sizeof buf, format, &tm);
  return std::string(buf, n);
}

}  // namespace

fs::path get_eula_accepted_path() { return platform::get_config_dir() / EULA_ACCEPTED_FILENAME; }

bool is_eula_accepted(const std::optional<fs::path>& path) {
  // Finding the settings folder or reading the file may throw. Any failure counts as not accepted,
  // so the worst result is that the user is asked again.
  try {
    std::optional<std::string> bytes = read_bytes(path ? *path : get_eula_accepted_path());
    if (!bytes || !text::valid_utf8(*bytes)) return false;
    // A byte-order mark makes the text invalid JSON.
    if (bytes->rfind("\xEF\xBB\xBF", 0) == 0) return false;
    // With exceptions off, bad JSON comes back as a discarded value, which the next line tests
    // together with the top-level type.
    nlohmann::json value = nlohmann::json::parse(*bytes, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded() || !value.is_object()) return false;
    auto it = value.find("accepted");
    return it != value.end() && truthy(*it);
  } catch (...) {
    return false;
  }
}

std::string format_acceptance_record(std::time_t when) {
  // Put together by hand to fix the layout and the platform's line ends. Nothing needs JSON
  // escaping, since the time format yields only digits, dashes, colons and the letter T.
  const std::string nl(platform::kLineSeparator);
  return "{" + nl + "  \"accepted\": true," + nl + "  \"accepted_at\": \"" +
         timestamp(when, "%Y-%m-%dT%H:%M:%S") + "\"" + nl + "}";
}

void record_eula_acceptance(const std::optional<fs::path>& path) {
  const fs::path p = path ? *path : get_eula_accepted_path();
  // A bare file name has an empty parent path, and create_directories is not called for it.
  if (p.has_parent_path()) fs::create_directories(p.parent_path());
  platform::replace_file_contents(p, format_acceptance_record(std::time(nullptr)));
}

QString load_eula_text() {
  const fs::path path = bundled_resource(EULA_TEXT_RESOURCE);
  std::optional<std::string> bytes = read_bytes(path);
  if (!bytes || !text::valid_utf8(*bytes)) {
    return qs("Δεν ήταν δυνατή η φόρτωση του κειμένου των Όρων Χρήσης (") +
           QString::fromStdString(platform::path_to_utf8(path)) +
           qs("). Επικοινωνήστε με τον προμηθευτή του λογισμικού.");
  }
  QString out = QString::fromStdString(*bytes);
  // Pairs go first, then lone carriage returns. In the other order \"a\\r\\nb\" would become
  // \"a\\n\\nb\", with an empty line between.
  out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  out.replace(QChar('\r'), QChar('\n'));
  return out;
}

EulaDialog::EulaDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("eulaDialog"));
  setWindowTitle(qs(kTitle));
  resize(680, 640);
  setMinimumSize(520, 440);
  setSizeGripEnabled(true);
  setWindowModality(Qt::ApplicationModal);
  branding::apply_window_branding(this);
  build_ui();
}

void EulaDialog::build_ui() {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 12, 24, 20);
  column->setSpacing(0);

  auto* header = new QWidget(this);
  header->setObjectName(QStringLiteral("eulaHeader"));
  auto* header_column = new QVBoxLayout(header);
  header_column->setContentsMargins(0, 0, 0, 0);
  header_column->setSpacing(0);
  header_column->addWidget(theme::brand_header(header));
  header_column->addSpacing(8);
  auto* heading = new QLabel(qs(kHeading), header);
  heading->setObjectName(QStringLiteral("eulaHeading"));
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(theme::font(18, true));
  heading->setStyleSheet(QStringLiteral("color: %1;").arg(QString::fromLatin1(BRAND_COLOR)));
  header_column->addWidget(heading, 0, Qt::AlignLeft);
  column->addWidget(header);
  column->addSpacing(8);

  auto* text = new QPlainTextEdit(this);
  text->setObjectName(QStringLiteral("eulaText"));
  text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  text->setWordWrapMode(QTextOption::WordWrap);
  text->setPlainText(load_eula_text());
  text->setReadOnly(true);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  column->addWidget(text, 1);
  column->addSpacing(12);

  agree_ = new QCheckBox(qs(kAgree), this);
  agree_->setObjectName(QStringLiteral("agreeCheck"));
  agree_->setChecked(false);
  // Connected after setChecked(false), and accept_btn_ is still null at this point. The slot uses
  // that button, so the box must not be toggled before build_ui has finished.
  connect(agree_, &QCheckBox::toggled, this, guarded(this, &EulaDialog::on_checkbox_toggle));
  column->addWidget(agree_, 0, Qt::AlignLeft);
  column->addSpacing(12);

  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("eulaButtons"));
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  auto* exit_btn = new QPushButton(qs("Έξοδος"), buttons);
  exit_btn->setObjectName(QStringLiteral("exitButton"));
  exit_btn->setMinimumWidth(110);
  // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
  // one. With this off on both buttons, Enter neither leaves nor accepts.
  exit_btn->setAutoDefault(false);
  theme::set_button_role(exit_btn, "secondary");
  connect(exit_btn, &QPushButton::clicked, this, guarded(this, &EulaDialog::on_exit));
  row->addWidget(exit_btn);
  row->addSpacing(8);
  accept_btn_ = new QPushButton(qs("Αποδοχή"), buttons);
  accept_btn_->setObjectName(QStringLiteral("acceptButton"));
  accept_btn_->setMinimumWidth(140);
  accept_btn_->setAutoDefault(false);
  // Matches the unticked box above; on_checkbox_toggle changes it from here on.
  theme::button_state(accept_btn_, theme::ButtonState::disabled);
  connect(accept_btn_, &QPushButton::clicked, this, guarded(this, &EulaDialog::on_accept));
  row->addWidget(accept_btn_);
  column->addWidget(buttons, 0, Qt::AlignRight);
}

// Sets the button from the box's present state, so taking the tick away disables it again.
// on_accept does not look at the box itself: this button state is what ties accepting to the tick.
void EulaDialog::on_checkbox_toggle() {
  theme::button_state(
      accept_btn_, agree_->isChecked() ? theme::ButtonState::normal : theme::ButtonState::disabled);
}

void EulaDialog::on_accept() {
  // A slot must not let an exception reach Qt's event loop: a record that
  // cannot be written is reported, and the dialog stays open for another try
  // or for the exit button.
  try {
    record_eula_acceptance();
  } catch (const std::exception& e) {
    // Logged before the box is tried, so the failure is on record even if the box cannot be shown,
    // and the `logged` option below is true when it is set.
    user_logs::write_error_log("Terms acceptance could not be recorded", e.what());
    try {
      ui_messages::MessageOptions options;
      options.parent = this;
      options.logged = true;  // the entry above
      ui_messages::showerror(qs(kTitle),
                             qs(kSaveFailed) + QStringLiteral("\n\n") + QString::fromUtf8(e.what()),
                             options);
    } catch (const std::exception& shown) {
      user_logs::write_error_log("Terms acceptance error could not be shown", shown.what());
    } catch (...) {
    }
    // result_ is still false and the dialog has not been closed, so the user can press either
    // button again.
    return;
  } catch (...) {
    user_logs::write_error_log("Terms acceptance could not be recorded", "unknown error");
    return;
  }
  // Reached only when the record was written without an exception. run_eula_dialog reads this
  // flag, not the value returned by exec().
  result_ = true;
  QDialog::accept();
}

// Must call QDialog::reject by its full name. The class's own reject() leads back here, so an
// unqualified call would recurse without end.
void EulaDialog::on_exit() {
  result_ = false;
  QDialog::reject();
}

// The close box and Escape end the dialog as the exit button does.
void EulaDialog::reject() { on_exit(); }

bool run_eula_dialog() {
  // Uses the same default path that on_accept writes to, so one accepted run lets later runs skip
  // the dialog.
  if (is_eula_accepted()) return true;
  EulaDialog dialog;
  dialog.exec();
  return dialog.terms_accepted();
}

}  // namespace quorvel::eula_dialog
