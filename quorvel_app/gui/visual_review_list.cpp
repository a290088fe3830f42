// The side list of the review window: for the shown page, the correction
// alerts with their coverage (correction mode), the page's findings as cards
// with their toggles and person decisions, then the page's manual boxes.
// Rebuilt whole after every change; each button carries its own row's
// values.
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "analysis/structured_review.h"
#include "base/count_words.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/theme.h"
#include "gui/vezizeion_plan.h"
#include "gui/visual_review.h"
#include "review/printed_values.h"

namespace quorvel::gui {

namespace vr = visual_review;
namespace cg = correction_geometry;

namespace {

// Both the side margin of card_frame() and the amount card_text_room() subtracts twice, so the two
// stay in agreement.
constexpr int kCardMargin = 10;
// The least width a card's text wraps at.
constexpr int kCardTextWidth = 282;

constexpr const char* kCorrectionInstruction =
    "Σχεδιάστε χειροκίνητα πλαίσια απόκρυψης γύρω από τα ορατά στοιχεία. Τα κόκκινα "
    "περιγράμματα είναι οδηγοί, όχι αυτόματες αποκρύψεις. Με την εξαγωγή θα εκτελεστεί ξανά "
    "η επαλήθευση αρχείου.";
constexpr const char* kCorrectionEmpty = "Σχεδιάστε τις διορθώσεις με σύρσιμο πάνω στη σελίδα.";
constexpr const char* kReviewEmpty = "Δεν βρέθηκαν ευρήματα. Σύρετε για χειροκίνητη απόκρυψη.";
constexpr const char* kUnplacedSuffix = " — Απαιτείται χειροκίνητος έλεγχος";

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Builds object names such as "finding_card_7". The prefix is read as Latin-1, so it should stay
// plain ASCII.
QString name(const char* prefix, long long n) {
  return QString::fromLatin1(prefix) + QString::number(n);
}

// A label in one of the palette's colours, wrapped at `wrap` when given.
QLabel* list_label(QWidget* parent, const QString& text, const char* colour, int wrap = 0,
                   const QString& object_name = {}) {
  // Plain text matters here because the label shows text taken from documents, where markup
  // characters must appear as they are. A null colour leaves the theme's own colour, and a wrap of
  // 0 leaves the width unlimited.
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  if (!object_name.isEmpty()) label->setObjectName(object_name);
  if (wrap > 0) {
    label->setWordWrap(true);
    label->setMaximumWidth(wrap);
  }
  if (colour != nullptr) label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  return label;
}

// A small button of the card: at least `width` wide (stretched across the
// card), `height` high.
QPushButton* card_button(QWidget* parent, const QString& text, const QString& object_name,
                         std::string_view role, int width, int height) {
  QPushButton* b = modal_dialog::click_only_button(text, object_name, role, parent);
  b->setProperty(theme::COMPACT_BUTTON_PROPERTY, true);
  if (width > 0) b->setMinimumWidth(width);
  b->setFixedHeight(height);
  return b;
}

// A card frame: the plain card in CARD_BG, or the flat cell in CARD_ALT_BG.
QFrame* card_frame(QWidget* parent, const QString& object_name, bool plain) {
  // Finding cards pass their tick as `plain`, so an unticked finding gets the flat cell; manual
  // cards are always flat. The vertical layout created here is the one add_to_card() relies on.
  auto* card = new QFrame(parent);
  card->setObjectName(object_name);
  if (!plain) card->setProperty(theme::CARD_CELL_PROPERTY, true);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(kCardMargin, 0, kCardMargin, 0);
  column->setSpacing(0);
  return card;
}

// Appends from top to bottom. The cast holds only for frames made by card_frame(), whose layout is
// a QVBoxLayout.
void add_to_card(QFrame* card, QWidget* child, int top, int bottom) {
  auto* column = static_cast<QVBoxLayout*>(card->layout());
  if (top > 0) column->addSpacing(top);
  column->addWidget(child);
  if (bottom > 0) column->addSpacing(bottom);
}

// `label`'s text with the spaces inside `value` made non-breaking, so that a
// wrapped card never splits an amount from its "€" or an IBAN in two; a
// value wider than the label's room is left to wrap.
void keep_value_whole(QLabel* label, const std::string& value) {
  // The value is measured before it is changed: "1.250,00 €" stays on one line if it fits the
  // label's maximum width, which list_label() set from its wrap argument.
  const QString whole = q(value);
  if (!whole.contains(QLatin1Char(' '))) return;
  // Applies the style first, so that the measurement uses the font the label will really be drawn
  // with.
  label->ensurePolished();
  if (label->fontMetrics().horizontalAdvance(whole) > label->maximumWidth()) return;
  QString text = label->text();
  const qsizetype at = text.indexOf(whole);
  // The label may show the value in another form than the finding's raw text; then there is
  // nothing to replace and the text stays as it is.
  if (at < 0) return;
  text.replace(at, whole.size(), QString(whole).replace(QLatin1Char(' '), QChar(0x00A0)));
  label->setText(text);
}

}  // namespace

// Removes everything except the last item, the closing stretch added in build_sidebar().
void VisualReviewWindow::clear_finding_rows() {
  // A row's own button may be running its click right now: its widgets
  // leave the list at once and are deleted once the event loop is back.
  while (finding_rows_->count() > 1) {
    QLayoutItem* item = finding_rows_->takeAt(0);
    // Spacings are items without a widget and need only the delete below. A row is also detached
    // from its parent, so that a search by object name cannot find it beside its replacement while
    // it waits for deletion.
    if (QWidget* w = item->widget()) {
      w->hide();
      w->setParent(nullptr);
      w->deleteLater();
    }
    // takeAt() hands the item over to the caller; deleting it does not delete the widget it held.
    delete item;
  }
}

void VisualReviewWindow::add_finding_row(QWidget* row, int top, int bottom) {
  const int at = finding_rows_->count() - 1;  // before the closing stretch
  // A long list scrolls; its rows are never squeezed to fit.
  row->setSizePolicy(row->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  // All three insertions use the same index, so they run in reverse order. With `at` = 4, the
  // bottom spacing goes to 4, the row pushes it to 5, and the top spacing pushes them to 5 and 6,
  // ahead of the stretch.
  if (bottom > 0) finding_rows_->insertSpacing(at, bottom);
  finding_rows_->insertWidget(at, row);
  if (top > 0) finding_rows_->insertSpacing(at, top);
  // Shown now, not on the event loop's next turn, so that the list is whole
  // as soon as it is rebuilt.
  row->show();
}

// Rebuilds the list from the window's state in a fixed order: alerts, instruction, warning about
// regions, finding cards, manual boxes. In correction mode it also refreshes the correction
// controls, whose coverage the alert rows then show.
void VisualReviewWindow::refresh_finding_list() {
  clear_finding_rows();
  const int ri = review_idx_;
  const int pg = page_num_;
  std::vector<int> indices;
  // Looked up with find, so a page without findings adds no entry to the map; the indices are
  // copied because the order may change below.
  if (const auto it = page_finding_map_.find({ri, pg}); it != page_finding_map_.end()) {
    indices = it->second;
  }
  // Brings the focused person's card to the top and keeps the others in order: with 3, 5, 8, 9 and
  // focus on 8 the result is 8, 3, 5, 9. A focus that is not on this page changes nothing.
  if (focused_person_index_) {
    const auto focus = std::find(indices.begin(), indices.end(), *focused_person_index_);
    if (focus != indices.end()) std::rotate(indices.begin(), focus, focus + 1);
  }
  const FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  std::vector<int> boxes_here;
  // Collects positions in the full list of manual boxes, because the card commands work on that
  // list and not on the page's share of it.
  for (std::size_t p = 0; p < manual_boxes_.size(); ++p) {
    if (manual_boxes_[p].review_idx == ri && manual_boxes_[p].page_num == pg) {
      boxes_here.push_back(static_cast<int>(p));
    }
  }
  const int regions = page_review_count(review, pg);
  const cg::CoverageMap coverage = correction_mode() ? refresh_correction_controls() : cg::CoverageMap{};
  QWidget* rows = finding_frame_->widget();

  add_alert_rows(coverage);
  if (correction_mode()) {
    add_finding_row(list_label(rows, q(kCorrectionInstruction), nullptr, 280), 10, 10);
  }
  // Called before the early return for an empty page, since these buttons concern the whole
  // document and must be right on every page.
  configure_document_buttons(ri);
  if (regions > 0) {
    add_finding_row(
        list_label(rows,
                   QString::fromStdString(counted(regions, count_words::MANUAL_REGIONS)) +
                       QStringLiteral("\nΧρησιμοποιήστε "
                                      "χειροκίνητα πλαίσια απόκρυψης όπου χρειάζεται."),
                   theme::WARNING, 290, QStringLiteral("structured_warning")),
        0, 0);
  }
  // The regions do not count here, so the empty-page text can follow directly below their warning.
  if (indices.empty() && boxes_here.empty()) {
    add_finding_row(list_label(rows, q(correction_mode() ? kCorrectionEmpty : kReviewEmpty), nullptr,
                               290, QStringLiteral("empty_page")),
                    0, 0);
    return;
  }
  for (int fi : indices) add_finding_card(fi);
  // Cards are numbered per page: boxes at positions 0, 2 and 5 appear as #1, #2 and #3.
  for (std::size_t n = 0; n < boxes_here.size(); ++n) {
    add_manual_card(boxes_here[n], static_cast<int>(n) + 1);
  }
}

// Lists every alert, not just those of the shown page, which is why each button names its page. An
// alert without a numeric "page" makes the JSON access throw.
void VisualReviewWindow::add_alert_rows(const cg::CoverageMap& coverage) {
  QWidget* rows = finding_frame_->widget();
  for (std::size_t i = 0; i < correction_alerts_.size(); ++i) {
    const nlohmann::ordered_json& alert = correction_alerts_[i];
    // Counted from 1, both in the visible text and in the object names, so the first alert has
    // "alert_button_1".
    const auto n = static_cast<long long>(i) + 1;
    QPushButton* go = modal_dialog::click_only_button(
        QStringLiteral("Διόρθωση ") + QString::number(n) + QStringLiteral(" · Σελίδα ") +
            QString::number(alert.at("page").get<long long>()),
        name("alert_button_", n), "secondary", rows);
    // The alert is captured as a copy, so the click does not depend on the vector staying
    // unchanged.
    connect(go, &QPushButton::clicked, this, guarded([this, alert] { focus_correction(alert); }));
    add_finding_row(go, 0, 6);
    // An alert that the coverage map does not know is shown as not covered.
    const bool covered = coverage.find(correction_alert_id(alert)).value_or(false);
    add_finding_row(list_label(rows, q(cg::coverage_text(alert, covered, manual_boxes_)),
                               covered ? theme::SUCCESS : theme::DANGER, 280,
                               name("alert_status_", n)),
                    0, 10);
  }
}

// Sets both buttons for the document as a whole; the shown page plays no part.
void VisualReviewWindow::configure_document_buttons(int ri) {
  FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  // One snapshot supplies the count in the caption, the enabled state and the command, so a click
  // hands over exactly the plan whose count the button displayed.
  const VezizeionPlanSnapshot snapshot =
      selection_for(review.selection)->document_vezizeion_plan_snapshot(review);
  theme::button_state(document_authorize_btn_,
                      snapshot.count() > 0 ? theme::ButtonState::normal : theme::ButtonState::disabled,
                      "primary", {.text = q(vezizeion_plan::action_text(snapshot.count()))});
  // Without this, each refresh would add a connection, and after three refreshes one click would
  // authorize three times.
  disconnect(authorize_command_);
  authorize_command_ = connect(document_authorize_btn_, &QPushButton::clicked, this,
                               guarded([this, ri, serial = review.serial(), snapshot] {
                                 authorize_review_candidates(ri, serial, snapshot);
                               }));
  theme::button_state(grouped_review_btn_,
                      person_occurrences(review).empty() ? theme::ButtonState::disabled
                                                         : theme::ButtonState::normal,
                      "secondary");
}

int VisualReviewWindow::card_text_room() const {
  // The sidebar's fixed width less its margins, the list's frame, the
  // scroll bar beside the cards and the card's own margins.
  const QMargins sidebar = sidebar_->layout()->contentsMargins();
  // The fixed width takes effect as soon as it is set, so this works before the window is shown.
  // The scroll bar's room is always deducted, visible or not, so texts do not rewrap when it
  // appears. With a frame of 1 and a bar of 16 the list is 360 - 12 - 2 - 16 = 330, which leaves
  // 310 for the text.
  const int list = sidebar_->width() - sidebar.left() - sidebar.right() -
                   2 * finding_frame_->frameWidth() -
                   finding_frame_->verticalScrollBar()->sizeHint().width();
  return std::max(kCardTextWidth, list - 2 * kCardMargin);
}

// `fi` indexes both the document's findings and its tick flags, so the two must have the same
// order; an index outside either throws.
void VisualReviewWindow::add_finding_card(int fi) {
  const int ri = review_idx_;
  const FileReview& review = reviews_.at(static_cast<std::size_t>(ri));
  const Finding& finding = *review.findings.at(static_cast<std::size_t>(fi));
  const bool checked = checked_.at(ri).at(static_cast<std::size_t>(fi));
  const bool person = requires_person_review(finding);
  // The person state is asked for only where a person review applies. Other findings get
  // UNRESOLVED as a filler, which keeps `decided` false for them.
  const PersonState state = person ? selection_for(reviews_[static_cast<std::size_t>(ri)].selection)
                                         ->person_state(review, finding)
                                   : PersonState::UNRESOLVED;
  const bool decided = state == PersonState::CONFIRMED || state == PersonState::DISMISSED;

  std::string text;
  if (person) {
    // Carries the finding's raw text, which is what keep_value_whole() searches for in the label.
    text = std::string(finding_type_label(finding.type)) + ": " + finding.text + "\n";
    text += state == PersonState::CONFIRMED   ? "Επιβεβαιωμένο εύρημα"
            : state == PersonState::DISMISSED ? "Απορρίφθηκε"
                                              : "REVIEW — χωρίς σημασιολογική επιβεβαίωση";
  } else {
    text = vr::finding_display_label(finding);
  }
  if (!checked) {
    // Asked only for an unticked finding; when another finding's painted area holds it, the note
    // is built from that finding.
    if (const auto holder = painted_within(review, checked_.at(ri), static_cast<std::size_t>(fi))) {
      text += "\n" + painted_within_note(*review.findings[*holder]);
    }
  }
  const OverlayBoxes entries = bbox_entry({ri, page_num_}).value_or(OverlayBoxes{});
  // A single entry of this finding without a box is enough for the suffix. A page without an
  // overlay entry yields an empty list and no suffix.
  if (std::any_of(entries.begin(), entries.end(),
                  [fi](const OverlayBox& e) { return e.finding_index == fi && !e.box; })) {
    text += kUnplacedSuffix;
  }

  QFrame* card = card_frame(finding_frame_->widget(), name("finding_card_", fi), checked);
  QLabel* label = list_label(card, q(text), checked ? theme::TEXT_PRIMARY : theme::TEXT_SECONDARY,
                             card_text_room(), name("finding_label_", fi));
  keep_value_whole(label, finding.text);
  add_to_card(card, label, 10, 8);
  // The tick is tested first, so a ticked finding is "primary" even at REVIEW confidence; only an
  // unticked one shows the warning colour.
  const char* role = checked ? "primary" : finding.confidence() == Confidence::REVIEW ? "warning" : "secondary";
  QPushButton* toggle = card_button(
      card,
      checked ? QStringLiteral("Απόκρυψη: Θα αποκρυφτεί") : QStringLiteral("Απόκρυψη: Δεν θα αποκρυφτεί"),
      name("finding_toggle_", fi), role, 90, 24);
  // A dismissed person finding cannot be toggled; the undo button below is the way back.
  theme::button_state(toggle,
                      person && state == PersonState::DISMISSED ? theme::ButtonState::disabled
                                                                : theme::ButtonState::normal,
                      role);
  // Only `fi` is carried, so it has meaning just for the document that was shown when the card was
  // built.
  connect(toggle, &QPushButton::clicked, this, guarded([this, fi] { toggle_finding(fi); }));
  add_to_card(card, toggle, 0, 8);
  // A decided person finding offers only the undo, an undecided one both decisions, and other
  // findings none of them.
  if (person && decided) {
    QPushButton* undo = card_button(card, QStringLiteral("Αναίρεση απόφασης"),
                                    name("person_reopen_", fi), "secondary", 0, 28);
    connect(undo, &QPushButton::clicked, this, guarded([this, fi] { reopen_person(fi); }));
    add_to_card(card, undo, 0, 10);
  } else if (person) {
    QPushButton* yes = card_button(card, QStringLiteral("Επιβεβαίωση ευρήματος"),
                                   name("person_confirm_", fi), "secondary", 140, 28);
    connect(yes, &QPushButton::clicked, this, guarded([this, fi] { confirm_person(fi); }));
    add_to_card(card, yes, 0, 6);
    QPushButton* no = card_button(card, QStringLiteral("Απόρριψη ευρήματος"),
                                  name("person_dismiss_", fi), "secondary", 140, 28);
    connect(no, &QPushButton::clicked, this, guarded([this, fi] { dismiss_person(fi); }));
    add_to_card(card, no, 0, 10);
  }
  add_finding_row(card, 0, 8);
}

// `position` indexes the full list of manual boxes and serves the commands and object names;
// `number` is only the page's visible count.
void VisualReviewWindow::add_manual_card(int position, int number) {
  const bool active = manual_boxes_.at(static_cast<std::size_t>(position)).active;
  QFrame* card = card_frame(finding_frame_->widget(), name("manual_card_", position), false);
  add_to_card(card,
              list_label(card, QStringLiteral("✎ Χειροκίνητο #") + QString::number(number),
                         active ? theme::PRIMARY : theme::TEXT_SECONDARY, 0,
                         name("manual_label_", position)),
              8, 8);
  QPushButton* toggle = card_button(
      card, active ? QStringLiteral("Θα αποκρυφτεί") : QStringLiteral("Δεν θα αποκρυφτεί"),
      name("manual_toggle_", position), active ? "primary" : "secondary", 90, 24);
  connect(toggle, &QPushButton::clicked, this,
          guarded([this, position] { toggle_manual_box(position); }));
  add_to_card(card, toggle, 0, 8);
  QPushButton* remove = card_button(card, QStringLiteral("🗑 Διαγραφή"), name("manual_delete_", position),
                                    "danger", 90, 24);
  // The position is valid only as long as the list of boxes is unchanged, so the cards have to be
  // rebuilt after a deletion.
  connect(remove, &QPushButton::clicked, this,
          guarded([this, position] { delete_manual_box(position); }));
  add_to_card(card, remove, 0, 10);
  add_finding_row(card, 0, 8);
}

}  // namespace quorvel::gui
