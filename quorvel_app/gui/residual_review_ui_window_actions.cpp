// Decisions, visits, navigation and the completion of the residual review.
#include "gui/residual_review_ui_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "base/errors.h"
#include "base/json_text.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/output_state_gui.h"
#include "gui/ui_messages.h"

namespace quorvel::gui {

using json_text::find_member;
using json_text::member;

namespace {

constexpr int kHiddenRetryMs = 100;

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

ui_messages::MessageOptions over(QWidget* parent) {
  ui_messages::MessageOptions options;
  options.parent = parent;
  return options;
}

int position_of(const std::vector<ReportJson>& alerts, const std::string& id) {
  const auto found = std::find_if(alerts.begin(), alerts.end(), [&](const ReportJson& a) {
    return member(a, "id").get<std::string>() == id;
  });
  return found == alerts.end() ? -1 : static_cast<int>(found - alerts.begin());
}

}  // namespace

// ---------------------------------------------------------------- decisions

void ResidualReviewWindow::save(const std::string& disposition) {
  const std::optional<std::string> id = current_id();
  if (!rendered_ || !id || !session_.inspected.contains(*id)) {
    ui_messages::showwarning(QStringLiteral("Απαιτείται προβολή"),
                             QStringLiteral("Προβάλετε πρώτα τη συγκεκριμένη εμφάνιση."), over(this));
    return;
  }
  try {
    session_.decide(*id, disposition);
    refresh(*id);
  } catch (const std::exception&) {
    // A changed report or output, a refused decision, a page or region the
    // file no longer has, a file error: the decision is not taken, and its
    // own text is not for the user.
    ui_messages::showerror(QStringLiteral("Η απόφαση δεν αποθηκεύτηκε"),
                           QStringLiteral("Δεν αποθηκεύτηκε η απόφαση. Ελέγξτε το αρχείο εξόδου και "
                                          "την αναφορά επαλήθευσης."),
                           over(this));
    rendered_ = false;
    buttons();
  }
}

// ---------------------------------------------------------------- visits

void ResidualReviewWindow::presented(std::uint64_t generation, const std::string& alert_id) {
  if (generation != render_generation_ || !rendered_) return;
  if (!viewable()) {
    // Never counted while it is not on the screen; looked at again while
    // this render stays the latest.
    QTimer::singleShot(kHiddenRetryMs, this,
                       guarded([this, generation, alert_id] { presented(generation, alert_id); }));
    return;
  }
  try {
    session_.visit(alert_id);
    output_state::remember_review_visits(this, session_);
    const int index = position_of(alerts_, alert_id);
    if (index < 0) throw ValueError("Unknown occurrence.");
    set_row(index, alert_id);  // in place: the row keeps its selection
    buttons();
  } catch (const std::exception&) {
    // The report changed under the window, the id left the session's
    // alerts, or the run record refused the visits.
    rendered_ = false;
    detail->setText(q(VISIT_FAILED_TEXT));
    buttons();
  }
}

// ---------------------------------------------------------------- navigation

void ResidualReviewWindow::navigate(int step) {
  if (alerts_.empty()) return;
  const std::optional<std::string> id = current_id();
  const int index = id ? std::max(0, position_of(alerts_, *id)) : 0;
  std::vector<std::string> ids;
  for (const ReportJson& alert : alerts_) ids.push_back(member(alert, "id").get<std::string>());
  const std::optional<int> target = navigation_target(ids, index, step, session_.inspected);
  if (!target) return;
  select_row(*target);
  select();
}

bool ResidualReviewWindow::key_navigate(int step) {
  navigate(step);
  return true;  // handled: neither the list's own movement nor the window's runs
}

void ResidualReviewWindow::next_uninspected_alert() {
  if (!session_.complete()) {
    navigate(+1);
    return;
  }
  buttons();
  ui_messages::showinfo(
      QStringLiteral("Οπτική επιβεβαίωση"),
      QStringLiteral("Όλα τα ευρήματα έχουν επιθεωρηθεί. Πατήστε «Ολοκλήρωση επιβεβαίωσης»."),
      over(this));
}

// ---------------------------------------------------------------- completion

void ResidualReviewWindow::finish() {
  const int total = static_cast<int>(alerts_.size());
  const int visited = static_cast<int>(session_.inspected.size());
  if (!session_.complete()) {
    CompletionDialog dialog(this, total, 0, visited);
    dialog.exec();
    if (dialog.committed()) navigate(+1);
    return;
  }
  const std::map<std::string, std::string> now = states();
  const int confirmed = count_disposition(now, CONFIRMED_RESIDUAL);
  const int corrected = count_disposition(now, CORRECTED);
  {
    CompletionDialog dialog(this, total, confirmed, std::nullopt, corrected);
    dialog.exec();
    if (!dialog.committed()) return;
  }
  try {
    session_.finalize();
    refresh(current_id());
  } catch (const std::exception&) {
    // The report or the output changed since the session read it, or a
    // file could not be read or written; finalize wrote nothing then.
    ui_messages::showerror(
        QStringLiteral("Η απόφαση δεν αποθηκεύτηκε"),
        QStringLiteral("Το αρχείο ή τα ευρήματα άλλαξαν. Ανοίξτε ξανά την οπτική επιβεβαίωση."),
        over(this));
    return;
  }
  const ReportJson* mode = find_member(report_, "export_mode");
  if (mode != nullptr && mode->is_string() && mode->get<std::string>() == "correction" &&
      confirmed == 0) {
    verify_output();
  }
}

CompletionDialog::CompletionDialog(QWidget* parent, int total, int confirmed,
                                   std::optional<int> visited, int corrected)
    : QDialog(parent) {
  const CompletionText copy = completion_text(total, confirmed, visited, corrected);
  setObjectName(QStringLiteral("completion_dialog"));
  setWindowTitle(q(copy.title));
  resize(620, 360);
  setWindowModality(Qt::ApplicationModal);

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setSizeConstraint(QLayout::SetNoConstraint);  // no minimum size: 620 wide stays
  modal_dialog::add_with_margins(column, branding::brand_header(this), 20, 12, 12);
  QLabel* text = modal_dialog::wrapped_label(q(copy.text), QStringLiteral("completion_text"), 550,
                                             this);
  modal_dialog::add_wrapped_at_left(column, text, 20, 12, 12);
  column->addStretch(1);

  auto* row = new QHBoxLayout();
  row->setContentsMargins(20, 20, 20, 20);
  QPushButton* back = modal_dialog::click_only_button(
      QStringLiteral("Επιστροφή στην επιβεβαίωση"), QStringLiteral("completion_back"),
      "secondary", this);
  QPushButton* forward = modal_dialog::click_only_button(
      q(copy.forward), QStringLiteral("completion_forward"), "primary", this);
  row->addWidget(back);
  row->addStretch(1);
  row->addWidget(forward);
  column->addLayout(row);

  connect(back, &QPushButton::clicked, this, guarded(this, &QDialog::reject));
  connect(forward, &QPushButton::clicked, this, guarded(this, &CompletionDialog::commit));
}

void CompletionDialog::commit() {
  committed_ = true;
  accept();
}

}  // namespace quorvel::gui
