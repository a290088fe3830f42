/*
 * Shows the alerts of one written output as a list beside a rendered picture of the selected
 * alert, and offers the decisions that its state allows. open() loads the report before it builds
 * the window, and the constructor lays out the widgets and calls refresh(). From there control
 * runs one way: refresh() takes the report and alerts from the session, select() copies the chosen
 * alert, render() draws it, and buttons() derives the controls from the result. report_, alerts_
 * and alert_ are copies of the session's data, so a change in the session becomes visible through
 * refresh(). A counter in render() ties each delayed report of a shown alert to the picture it
 * belongs to.
 */
#include "gui/residual_review_ui_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <utility>

#include "base/json_text.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/output_state_gui.h"
#include "gui/qt_bridge.h"
#include "gui/theme.h"

namespace quorvel::gui {

namespace fs = std::filesystem;
using json_text::member;

namespace {

constexpr int kRaiseDelayMs = 100;
// How long a picture must stay current before render() reports it as presented; moving on sooner
// leaves the alert unreported for that visit.
constexpr int kVisitDelayMs = 80;
constexpr int kListWidthChars = 34;
constexpr int kListFontSize = 13;

// The length is passed explicitly because a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

// Goes through UTF-8 so that Greek and other non-ASCII file names do not depend on the system's
// narrow encoding.
QString file_name_of(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return QString::fromUtf8(reinterpret_cast<const char*>(name.data()),
                           static_cast<qsizetype>(name.size()));
}

// The header's colour: DANGER while a mark waits for its correction, the
// ordinary text colour otherwise.
void set_danger(QLabel* label, bool danger) {
  if (danger) {
    theme::set_text_color(label, theme::DANGER);
    return;
  }
  // An invalid QVariant removes the property. Qt does not reapply a style sheet when a dynamic
  // property changes, so without unpolish and polish the label would keep its former colour.
  label->setProperty(theme::TEXT_TONE_PROPERTY, QVariant());
  label->style()->unpolish(label);
  label->style()->polish(label);
}

// Plain text is set explicitly, as QLabel otherwise guesses the format and could take text from a
// report or file name for markup.
QLabel* plain_label(const char* name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::PlainText);
  return label;
}

QLabel* wrapping_label(const char* name, int wrap, QWidget* parent) {
  return modal_dialog::wrapped_label(QString(), QString::fromLatin1(name), wrap, parent);
}

QPushButton* button(const char* text, const char* name, std::string_view role, QWidget* parent) {
  return modal_dialog::click_only_button(QString::fromUtf8(text), QString::fromLatin1(name), role,
                                         parent);
}

QFrame* card(const char* name, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  return frame;
}

// A row of widgets from the left, inside margins of its own.
QHBoxLayout* left_row(QBoxLayout* column, int horizontal, int vertical) {
  auto* row = new QHBoxLayout();
  row->setContentsMargins(horizontal, vertical, horizontal, vertical);
  row->setSpacing(0);
  column->addLayout(row);
  return row;
}

// A state without a text leaves options.text unset, while the enabled state and the role are
// passed on every call.
void apply(QPushButton* button, const ControlState& state) {
  theme::ButtonOptions options;
  if (state.text) options.text = q(*state.text);
  theme::button_state(button,
                      state.enabled ? theme::ButtonState::normal : theme::ButtonState::disabled,
                      state.role, options);
}

}  // namespace

// ---------------------------------------------------------------- opening

ResidualReviewWindow* ResidualReviewWindow::open(QWidget* master, const fs::path& output) {
  // The path is resolved first, so the report that is loaded and the window that is built refer to
  // the same current output. An error in either step reaches the caller with no half-built window
  // left behind.
  const fs::path resolved = output_state::current_output_path(master, output);
  ReportJson report = load_review(resolved);  // before any widget exists
  auto* window = new ResidualReviewWindow(master, resolved, std::move(report));
  window->show();
  // The window is the timer's context object, so closing it within the delay cancels the call
  // instead of raising a deleted window. For the same reason the returned pointer is good only
  // until the window closes, since it deletes itself then.
  QTimer::singleShot(kRaiseDelayMs, window, guarded([window] { window->raise(); }));
  return window;
}

// Caps the window at 1080 x 760 and leaves a margin of 60 by 80 on smaller screens. With 1920 x
// 1040 available the size is 1080 x 760 and the minimum 800 x 600; with 800 x 600 available it is
// 740 x 520, and the minimum shrinks to the same 740 x 520, so the minimum never exceeds the size.
ResidualWindowSize residual_window_size(QSize available) {
  // Qt's sizes are logical already: no scaling to divide by.
  const QSize size(std::min(1080, available.width() - 60), std::min(760, available.height() - 80));
  return {size, QSize(std::min(800, size.width()), std::min(600, size.height()))};
}

ResidualReviewWindow::~ResidualReviewWindow() = default;

// session_ is built from output_, since the parameter has already been moved from. Members are
// initialised in the order of their declaration, so output_ must stay declared before session_.
ResidualReviewWindow::ResidualReviewWindow(QWidget* master, fs::path output, ReportJson report)
    : QMainWindow(master, Qt::Window),
      output_(std::move(output)),
      session_(output_state::review_session_for(master, output_)),
      report_(std::move(report)) {
  setObjectName(QStringLiteral("residual_review_window"));
  setAttribute(Qt::WA_DeleteOnClose);
  show_title();
  const QScreen* screen = master != nullptr ? master->screen() : QGuiApplication::primaryScreen();
  // Without a screen the assumed area is the full size plus the margins, which yields exactly 1080
  // x 760.
  const ResidualWindowSize size =
      residual_window_size(screen != nullptr ? screen->availableSize() : QSize(1080 + 60, 760 + 80));
  resize(size.size);
  setMinimumSize(size.minimum);
  build_layout();
  // Needs the widgets from build_layout(), and replaces the report passed to the constructor with
  // the session's own.
  refresh();
}

void ResidualReviewWindow::show_title() {
  setWindowTitle(q(REVIEW_WINDOW_TITLE_PREFIX) + file_name_of(output_));
}

void ResidualReviewWindow::build_layout() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("residual_central"));
  setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  header_card = card("residual_header_card", this);
  {
    auto* inner = new QVBoxLayout(header_card);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(0);
    modal_dialog::add_with_margins(inner, branding::brand_header(header_card), 16, 8, 0);
    header = wrapping_label("residual_header", 1000, header_card);
    modal_dialog::add_wrapped_at_left(inner, header, 16, 12, 12);
  }
  modal_dialog::add_with_margins(column, header_card, 16, 12, 12);
  header_card->installEventFilter(this);  // re-wraps the header on resize

  auto* body = card("residual_body", this);
  {
    auto* inner = new QHBoxLayout(body);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    rows = new QListWidget(body);
    rows->setObjectName(QStringLiteral("residual_rows"));
    // The font must be set before the fixed width below is computed, because that width is
    // measured with the list's font metrics.
    rows->setFont(theme::font(kListFontSize));
    rows->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->setFrameShape(QFrame::NoFrame);
    QPalette colours = rows->palette();
    colours.setColor(QPalette::Base, QColor(theme::CARD_BG));
    colours.setColor(QPalette::Text, QColor(theme::TEXT_PRIMARY));
    colours.setColor(QPalette::Highlight, QColor(theme::SECONDARY_HOVER));
    colours.setColor(QPalette::HighlightedText, QColor(theme::TEXT_PRIMARY));
    rows->setPalette(colours);
    // Room for 34 average characters plus the frame and a vertical scroll bar, so a long list does
    // not lose text width to its bar. With an average of 8 pixels, no frame and a bar of 14, the
    // width is 34 * 8 + 0 + 14 = 286.
    rows->setFixedWidth(rows->fontMetrics().averageCharWidth() * kListWidthChars +
                        2 * rows->frameWidth() + rows->verticalScrollBar()->sizeHint().width());
    inner->addWidget(rows);

    viewer = new QScrollArea(body);
    viewer->setObjectName(QStringLiteral("residual_viewer"));
    viewer->setFocusPolicy(Qt::NoFocus);  // the arrow keys navigate, never scroll
    // The canvas keeps the size render() gives it, that of the picture, and the area scrolls over
    // it; a resizable widget would be stretched to the viewport instead.
    viewer->setWidgetResizable(false);
    viewer->setFrameShape(QFrame::NoFrame);
    QPalette back = viewer->palette();
    back.setColor(QPalette::Window, QColor(theme::CARD_ALT_BG));
    viewer->setPalette(back);
    viewer->setBackgroundRole(QPalette::Window);
    canvas = plain_label("residual_canvas", viewer);
    canvas->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    viewer->setWidget(canvas);
    inner->addWidget(viewer, 1);
  }
  {
    auto* box = new QVBoxLayout();
    box->setContentsMargins(12, 0, 12, 0);
    box->addWidget(body);
    column->addLayout(box, 1);
  }

  detail = wrapping_label("residual_detail", 1000, this);
  modal_dialog::add_wrapped_at_left(column, detail, 12, 4, 4);

  whole_page = new QCheckBox(QStringLiteral("Προβολή ολόκληρης σελίδας"), this);
  whole_page->setObjectName(QStringLiteral("residual_whole_page"));
  modal_dialog::add_with_margins(column, whole_page, 12, 0, 0, Qt::AlignLeft);

  {
    QHBoxLayout* row = left_row(column, 12, 8);
    previous = button("Προηγούμενο", "residual_previous", "secondary", this);
    counter = plain_label("residual_counter", this);
    next = button("Επόμενο", "residual_next", "secondary", this);
    row->addWidget(previous);
    row->addSpacing(16);
    row->addWidget(counter);
    row->addSpacing(16);
    row->addWidget(next);
    row->addStretch(1);
  }
  // The list would otherwise handle the arrow keys itself. The second filter, on the window, sees
  // key presses that a focused child left unhandled and passed up.
  rows->installEventFilter(this);  // the arrow keys, bound after the navigation
  installEventFilter(this);
  {
    QHBoxLayout* row = left_row(column, 12, 8);
    finish_button = button("Ολοκλήρωση επιβεβαίωσης", "residual_finish", "primary", this);
    confirm = button("Παρέμεινε ορατό", "residual_confirm", "danger", this);
    reopen = button("Αναίρεση επισήμανσης", "residual_reopen", "secondary", this);
    for (QPushButton* b : {finish_button, confirm, reopen}) {
      row->addWidget(b);
      row->addSpacing(8);
    }
    row->addStretch(1);
  }
  correction_reason = wrapping_label("residual_correction_reason", 950, this);
  modal_dialog::add_wrapped_at_left(column, correction_reason, 12, 4, 0);
  next_uninspected =
      button("Μετάβαση στο επόμενο μη επιθεωρημένο", "residual_next_uninspected", "secondary", this);
  modal_dialog::add_with_margins(column, next_uninspected, 12, 4, 4, Qt::AlignLeft);
  correct_button = button("Διόρθωση επισημασμένου ευρήματος", "residual_correct", "primary", this);
  modal_dialog::add_with_margins(column, correct_button, 12, 6, 6, Qt::AlignLeft);
  verify = button("Επαλήθευση αρχείου", "residual_verify", "secondary", this);
  modal_dialog::add_with_margins(column, verify, 12, 6, 6, Qt::AlignLeft);

  auto* instruction = new QLabel(
      QStringLiteral("Δείτε κάθε εύρημα και σημειώστε μόνο όσα παρέμειναν ορατά.\n"
                     "Η επισήμανση δεν διορθώνει το αρχείο. Οι αποφάσεις αποθηκεύονται στην "
                     "αναφορά ελέγχου."),
      this);
  instruction->setObjectName(QStringLiteral("residual_instruction"));
  instruction->setTextFormat(Qt::PlainText);
  instruction->setAlignment(Qt::AlignCenter);
  modal_dialog::add_with_margins(column, instruction, 0, 4, 4, Qt::AlignHCenter);

  // Answers selections made by the user. refresh() and select_row() block the list's signals, so a
  // selection made by code does not arrive here and must be followed by its own select().
  connect(rows, &QListWidget::itemSelectionChanged, this, guarded([this] { select(); }));
  connect(whole_page, &QCheckBox::toggled, this, guarded([this] { render(); }));
  connect(previous, &QPushButton::clicked, this, guarded([this] { navigate(-1); }));
  connect(next, &QPushButton::clicked, this, guarded([this] { navigate(+1); }));
  connect(finish_button, &QPushButton::clicked, this, guarded([this] { finish(); }));
  // Marking and undoing a mark share save() and differ just in the disposition they pass.
  connect(confirm, &QPushButton::clicked, this,
          guarded([this] { save(std::string(CONFIRMED_RESIDUAL)); }));
  connect(reopen, &QPushButton::clicked, this, guarded([this] { save(std::string(UNRESOLVED)); }));
  connect(next_uninspected, &QPushButton::clicked, this,
          guarded([this] { next_uninspected_alert(); }));
  connect(correct_button, &QPushButton::clicked, this, guarded([this] { correct(); }));
  connect(verify, &QPushButton::clicked, this, guarded([this] { verify_output(); }));
}

bool ResidualReviewWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == header_card && event->type() == QEvent::Resize) {
    // Qt's widths are logical pixels already: no scaling to divide out.
    header->setMaximumWidth(header_wrap_length(header_card->width()));
    // Returning false lets the card process its own resize as well; the filter merely adjusts the
    // header's wrap width to it.
    return false;
  }
  if ((watched == this || watched == rows) && event->type() == QEvent::KeyPress) {
    // The result of key_navigate() decides whether the key is consumed: true stops it here, false
    // lets the watched widget handle it too. Up and Left step back, Down and Right step forward;
    // other keys take the default path.
    switch (static_cast<QKeyEvent*>(event)->key()) {
      case Qt::Key_Left:
      case Qt::Key_Up:
        return key_navigate(-1);
      case Qt::Key_Right:
      case Qt::Key_Down:
        return key_navigate(+1);
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Being shown is not enough: a minimised window, one with no native handle yet, or one that the
// window system has not exposed does not count as viewable.
bool ResidualReviewWindow::viewable() const {
  return isVisible() && !isMinimized() && windowHandle() != nullptr &&
         windowHandle()->isExposed();
}

// ---------------------------------------------------------------- the list

std::optional<std::string> ResidualReviewWindow::current_id() const {
  // Empty while no alert is selected; buttons() passes this on, so the controls can tell an empty
  // review from a selected alert.
  if (!alert_) return std::nullopt;
  return member(*alert_, "id").get<std::string>();
}

// Reads report_ and not the session, so the dispositions are as current as the last refresh of
// report_.
std::map<std::string, std::string> ResidualReviewWindow::states() const {
  return dispositions(member(report_, "residual_review"));
}

// The index addresses the list and alerts_ alike, which works because refresh() fills both in the
// same order. It must lie between 0 and the number of alerts less one, as neither access is
// checked here.
void ResidualReviewWindow::set_row(int index, const std::string& alert_id) {
  rows->item(index)->setText(
      q(row_text(alerts_[static_cast<std::size_t>(index)],
                 state_label(alert_id, states(), session_.inspected))));
}

void ResidualReviewWindow::select_row(int index) {
  // Qt reports a selection made by code, Tk does not: the caller selects
  // the alert itself, once.
  const QSignalBlocker quiet(rows);
  rows->clearSelection();
  rows->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  rows->scrollToItem(rows->item(index));
}

void ResidualReviewWindow::refresh(const std::optional<std::string>& selected_id) {
  // The report is replaced first because the headline and states() below both read it; in another
  // order the rows could show dispositions from before a decision.
  report_ = session_.report();
  const Headline head = headline(report_, session_.finalized(), file_name_of(output_).toStdString());
  header->setText(q(head.text));
  set_danger(header, head.danger);

  const std::map<std::string, std::string> now = states();
  alerts_.clear();
  // Copies the alerts the session points to, so the list and the selected alert do not depend on
  // how long those pointers stay valid.
  for (const ReportJson* alert : session_.alerts()) alerts_.push_back(*alert);
  {
    // With the list's signals blocked, select() cannot run against rows that are partly removed or
    // partly added.
    const QSignalBlocker quiet(rows);
    rows->clear();
    for (const ReportJson& alert : alerts_) {
      auto* row = new QListWidgetItem(q(row_text(
          alert, state_label(member(alert, "id").get<std::string>(), now, session_.inspected))));
      row->setToolTip(q(row_hint(alert, alerts_)));
      rows->addItem(row);
    }
  }
  if (alerts_.empty()) {
    // An alert left over from the previous list would keep current_id() set and offer decisions on
    // something no longer listed.
    alert_.reset();
    buttons();
    return;
  }
  // The first row is the fallback. For alerts a, b, c, selecting c gives position 2, while no id
  // or one that has disappeared gives 0.
  int position = 0;
  if (selected_id) {
    const auto found = std::find_if(alerts_.begin(), alerts_.end(), [&](const ReportJson& a) {
      return member(a, "id").get<std::string>() == *selected_id;
    });
    if (found != alerts_.end()) position = static_cast<int>(found - alerts_.begin());
  }
  select_row(position);
  // Called even when the row number is unchanged, because alert_ still holds the copy from before
  // the refresh and the picture and controls have to follow the new one.
  select();
}

void ResidualReviewWindow::select() {
  const QModelIndexList selected = rows->selectionModel()->selectedRows();
  // An empty selection keeps the current alert and its picture.
  if (selected.isEmpty()) return;
  int first = selected.front().row();
  for (const QModelIndex& index : selected) first = std::min(first, index.row());
  // at() throws on a row without an alert instead of reading past the end.
  alert_ = alerts_.at(static_cast<std::size_t>(first));
  render();
}

// ---------------------------------------------------------------- the picture

void ResidualReviewWindow::render() {
  // Cleared before anything can fail, so each exit that does not reach the end of the drawing
  // leaves the alert marked as not rendered.
  rendered_ = false;
  // Each call takes a new number, which makes earlier timers stale. If call 5 draws an alert and
  // call 6 follows within 80 ms, the timer of call 5 compares 5 with 6 and stops, and only call 6
  // can report its alert.
  const std::uint64_t generation = ++render_generation_;
  canvas->clear();
  // The controls are updated once before drawing, with rendered_ false, which also covers the
  // return without an alert; the call at the end then applies the outcome.
  buttons();
  if (!alert_) return;
  try {
    const ReportJson& review = member(report_, "residual_review");
    const Image picture =
        render_alert(output_, *alert_, member(member(review, "binding"), "output").get<std::string>(),
                     ALERT_RENDER_SCALE, whole_page->isChecked());
    photo_ = QPixmap::fromImage(to_qimage(picture));
    canvas->setPixmap(photo_);
    // The scroll area does not size the canvas, so it has to take the new picture's size here,
    // before the scroll bars go back to the top left corner.
    canvas->resize(photo_.size());
    viewer->horizontalScrollBar()->setValue(0);
    viewer->verticalScrollBar()->setValue(0);
    const std::string id = member(*alert_, "id").get<std::string>();
    // at() throws when the report holds no disposition for this alert. The lookup comes before
    // rendered_ is set, so such an alert ends in the catch block although its picture could be
    // drawn.
    const std::string disposition = dispositions(review).at(id);
    detail->setText(q(detail_text(*alert_, disposition)));
    rendered_ = true;
    // The window is the timer's context, so a window destroyed during the delay gets no call. The
    // id is read when the timer fires, after the generation check has shown that no newer render()
    // has begun.
    QTimer::singleShot(kVisitDelayMs, this, guarded([this, generation] {
      if (generation != render_generation_) return;
      if (const std::optional<std::string> shown = current_id()) presented(generation, *shown);
    }));
  } catch (const std::exception&) {
    // Whatever stopped the picture (a changed file, a page or region that
    // is not there, the engine, a missing disposition), the alert cannot be
    // shown safely: it is not counted as shown and takes no decision.
    detail->setText(q(RENDER_FAILED_TEXT));
  }
  buttons();
}

// ---------------------------------------------------------------- the controls

void ResidualReviewWindow::buttons() {
  // Recomputes all controls from the session, the report, the selected alert, rendered_ and
  // verification_running_, so it has to run again after a change to any of them. The availability
  // of a correction is passed as a callable, which leaves it to control_states whether to ask at
  // all.
  const Controls c =
      control_states(review_view(session_, report_), current_id(), rendered_,
                     verification_running_, [this] { return correction_availability(); });
  apply(verify, c.verify);
  apply(finish_button, c.finish);
  apply(confirm, c.confirm);
  apply(reopen, c.reopen);
  apply(correct_button, c.correct);
  // An absent value here means no change: the reason, the visibility and the counter each keep
  // what an earlier call set.
  if (c.correction_reason) correction_reason->setText(q(*c.correction_reason));
  if (c.show_next_uninspected) next_uninspected->setVisible(*c.show_next_uninspected);
  if (c.counter) counter->setText(q(*c.counter));
  apply(previous, c.previous);
  apply(next, c.next);
  apply(next_uninspected, c.next_uninspected);
}

}  // namespace quorvel::gui
