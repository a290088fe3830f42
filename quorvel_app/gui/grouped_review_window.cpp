/*
 * Shows one group of findings at a time as cards with a picture crop and lets the user decide on
 * each. next_group picks a group that still has an unresolved finding and builds its cards with
 * their decision buttons disabled. A timer runs observe, which marks a card as seen once it is
 * wholly in view and then enables its buttons. Decisions go through current_ and are followed by
 * the changed_ callback and a refresh. Exceptions derived from std::exception on these paths end
 * in stop(), which blocks further decisions. Closing stops the timer and drops the cached pages.
 */
#include "gui/grouped_review_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <exception>

#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/qt_bridge.h"
#include "gui/theme.h"

namespace quorvel::gui {

namespace {

constexpr int kPollMs = 150;
constexpr int kCropWidth = 840;
// Limits the card height as well. A card taller than the scroll area's viewport could never be
// wholly visible, so its buttons and the bulk button would stay disabled; check the window's
// minimum size before raising this.
constexpr int kCropHeight = 270;

QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// Compare before setting: button_state restyles, and the poll runs often.
void set_enabled(QPushButton* button, bool enabled) {
  if (button->isEnabled() == enabled) return;
  theme::button_state(button, enabled ? theme::ButtonState::normal : theme::ButtonState::disabled);
}
void set_text(QLabel* label, const QString& text) {
  if (label->text() != text) label->setText(text);
}
// A wrapped label of fixed width that the layout centres is given its size
// hint, which is one line too few once the text wraps: reserve the height
// its text takes at that width.
void set_wrapped_text(QLabel* label, const QString& text) {
  set_text(label, text);
  // Measures at maximumWidth(), so a label passed here needs a maximum width of its own; notice_
  // has 850.
  label->setMinimumHeight(label->heightForWidth(label->maximumWidth()));
}

QPushButton* make_button(QWidget* parent, const char* text, const char* name,
                         std::string_view role) {
  auto* b = new QPushButton(QString::fromUtf8(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  b->setAutoDefault(false);
  b->setDefault(false);
  theme::set_button_role(b, role);
  return b;
}

// Pillow's thumbnail size: the aspect kept, rounded to the nearer side that
// keeps it best, never enlarged.
QSize thumbnail_size(int width, int height, int max_w, int max_h) {
  // A crop that fits both limits keeps its size, so a small one is not blown up.
  if (max_w >= width && max_h >= height) return {width, height};
  const double aspect = static_cast<double>(width) / height;
  int x = max_w;
  int y = max_h;
  // Tries the whole numbers on both sides of v and takes the one with the smaller error; on a tie
  // the lower wins. The result is at least 1, so a very flat crop still has a side to draw.
  const auto pick = [](double v, auto key) {
    const double lo = std::floor(v), hi = std::ceil(v);
    return std::max(static_cast<int>(key(hi) < key(lo) ? hi : lo), 1);
  };
  if (static_cast<double>(x) / y >= aspect) {
    // The height is the tighter limit here. A 1000x333 crop in 840x270 has aspect 3.003, so the
    // width is about 810.8; 811 comes closer to the aspect than 810, giving 811x270.
    x = pick(y * aspect, [&](double n) { return std::abs(aspect - n / y); });
  } else {
    // The width is the tighter limit here. An 1100x340 crop gives a height of about 259.6, and 260
    // fits better than 259, so 840x260. The test for 0 avoids a division by zero when the height
    // rounds down to nothing.
    y = pick(x / aspect, [&](double n) { return n == 0 ? 0.0 : std::abs(aspect - x / n); });
  }
  return {x, y};
}

QPixmap display_pixmap(const Image& crop) {
  const QImage copy = to_qimage(crop);
  const QSize size = thumbnail_size(copy.width(), copy.height(), kCropWidth, kCropHeight);
  if (size == copy.size()) return QPixmap::fromImage(copy);
  return QPixmap::fromImage(copy.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

QString state_text(PersonState state) {
  QString text = q(to_string(state));
  if (state == PersonState::CONFIRMED) text += QStringLiteral(" — selected for vezizeion");
  return text;
}

}  // namespace

PersonState GroupedReviewWindow::selection_state(const FileReview& review, const Finding& finding) {
  return review.selection->person_state(review, finding);
}

// Asks the reader on every call and caches nothing, so the labels and buttons follow the current
// decisions. An index out of range throws; in next_group, decide and confirm that leads to stop().
PersonState GroupedReviewWindow::state_of(std::size_t index) const {
  return state_(*review_, *review_->findings.at(index));
}

// A group's indices in order, up to the first unresolved one.
bool GroupedReviewWindow::pending(const ReviewGroup& group) const {
  return std::any_of(group.indices.begin(), group.indices.end(),
                     [&](std::size_t i) { return state_of(i) == PersonState::UNRESOLVED; });
}

GroupedReviewWindow::GroupedReviewWindow(QWidget* parent, std::shared_ptr<FileReview> review,
                                         Changed changed, ViewPage view_page, StateReader state)
    : QDialog(parent),
      parent_window_(parent),
      review_(std::move(review)),
      changed_(std::move(changed)),
      view_page_(std::move(view_page)),
      state_(std::move(state)) {
  setObjectName(QStringLiteral("grouped_review_window"));
  // The event loop deletes the window after it closes. It must therefore be created with new, and
  // no pointer to it may be used after the close.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowModality(Qt::ApplicationModal);
  branding::apply_window_branding(this);
  setWindowTitle(QStringLiteral("Repeated PERSON review / Επαναλαμβανόμενες εμφανίσεις"));
  resize(980, 850);
  setMinimumSize(800, 600);

  auto* grid = new QGridLayout(this);
  grid->setVerticalSpacing(4);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(2, 1);
  heading_ = new QLabel(this);
  heading_->setObjectName(QStringLiteral("grouped_heading"));
  grid->addWidget(heading_, 0, 0, Qt::AlignHCenter);
  auto* note = new QLabel(QStringLiteral("Ίδια γραφή δεν σημαίνει ίδιο πρόσωπο. Ελέγξτε κάθε "
                                         "εμφάνιση.\nSame spelling does not establish PERSON. "
                                         "Inspect each occurrence; decisions save immediately."),
                          this);
  note->setAlignment(Qt::AlignHCenter);
  grid->addWidget(note, 1, 0, Qt::AlignHCenter);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("grouped_cards"));
  scroll_->setWidgetResizable(true);
  // Created without a parent because setWidget below hands it to the scroll area.
  cards_ = new QWidget;
  cards_layout_ = new QVBoxLayout(cards_);
  // The stretch stays last, since cards are inserted in front of it by position; it takes the
  // spare height and keeps them at the top.
  cards_layout_->addStretch(1);
  scroll_->setWidget(cards_);
  grid->addWidget(scroll_, 2, 0);
  bulk_ = make_button(this, "Confirm all displayed occurrences", "grouped_bulk", "primary");
  theme::button_state(bulk_, theme::ButtonState::disabled);
  connect(bulk_, &QPushButton::clicked, this, guarded([this] { confirm(); }));
  grid->addWidget(bulk_, 3, 0, Qt::AlignHCenter);
  notice_ = new QLabel(this);
  notice_->setObjectName(QStringLiteral("grouped_notice"));
  notice_->setWordWrap(true);
  // Wraps at 850, narrower on a narrower window.
  notice_->setMaximumWidth(850);
  grid->addWidget(notice_, 4, 0, Qt::AlignHCenter);
  auto* bar = new QWidget(this);
  auto* bar_layout = new QHBoxLayout(bar);
  auto* next =
      make_button(bar, "Next unresolved review / Επόμενος έλεγχος", "grouped_next", "secondary");
  connect(next, &QPushButton::clicked, this, guarded([this] { next_group(); }));
  auto* close_button = make_button(bar, "Close / Κλείσιμο", "grouped_close", "secondary");
  connect(close_button, &QPushButton::clicked, this, guarded([this] { close(); }));
  bar_layout->addWidget(next);
  bar_layout->addWidget(close_button);
  grid->addWidget(bar, 5, 0, Qt::AlignHCenter);

  poll_ = new QTimer(this);
  // Fires once per start. observe starts it again when it is done, so polls do not pile up behind
  // a slow one.
  poll_->setSingleShot(true);
  poll_->setInterval(kPollMs);
  connect(poll_, &QTimer::timeout, this, guarded([this] { observe(); }));

  // Must come before the width is measured below, since that is taken from the cards built here.
  // If building fails with a std::exception, the window still opens, with the stop notice.
  next_group();
  // Never narrower than a card's buttons with the scroll bar beside them.
  const QMargins margins = grid->contentsMargins();
  const int cards = cards_->minimumSizeHint().width() + 2 * scroll_->frameWidth() +
                    scroll_->verticalScrollBar()->sizeHint().width();
  // Only ever raises the minimum. If the cards need 870 and the margins are 11 on each side, it
  // becomes 892; if they need 700, it stays at 800.
  setMinimumWidth(std::max(minimumWidth(), cards + margins.left() + margins.right()));
  poll_->start();
}

void GroupedReviewWindow::clear_cards() {
  // findChildren returns a list of its own, so taking children away inside the loop does not
  // disturb it. Only direct children are needed: the labels and buttons inside a card go with it.
  for (QWidget* child : cards_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    // Out of the layout and of the window at once; deleted by the event loop.
    cards_layout_->removeWidget(child);
    child->hide();
    child->setParent(nullptr);
    child->deleteLater();
  }
  // rows_ holds plain pointers into the cards just removed. It must be emptied with them, or
  // refresh and observe would reach deleted widgets.
  rows_.clear();
  photos_.clear();
}

// Builds one card at `position` in the layout. `index` is the finding's place in
// review_->findings; it goes into the object names and is the key in rows_.
void GroupedReviewWindow::add_card(std::size_t position, std::size_t index) {
  const Finding& f = *review_->findings[index];
  const QString n = QString::number(index);
  auto* card = new QWidget(cards_);
  card->setObjectName(QStringLiteral("occurrence_card_") + n);
  cards_layout_->insertWidget(static_cast<int>(position), card);
  auto* layout = new QVBoxLayout(card);
  // Tight, so that a card with the largest crop fits the smallest window.
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  // Page numbers count from 0 in the finding and from 1 on screen: 0 is shown as \"Page 1\".
  layout->addWidget(
      new QLabel(QStringLiteral("Page %1 | %2 | REVIEW").arg(f.page_number + 1).arg(q(f.source)),
                 card),
      0, Qt::AlignHCenter);
  // All crops are given the same page cache, which lives until end_review clears it.
  photos_.push_back(display_pixmap(render_crop(*review_, index, 60, &page_cache_)));
  auto* image = new QLabel(card);
  image->setObjectName(QStringLiteral("occurrence_crop_") + n);
  image->setStyleSheet(QStringLiteral("background: #303030;"));
  image->setPixmap(photos_.back());
  layout->addWidget(image, 0, Qt::AlignHCenter);
  auto* state = new QLabel(card);
  state->setObjectName(QStringLiteral("occurrence_state_") + n);
  layout->addWidget(state, 0, Qt::AlignHCenter);
  auto* bar = new QWidget(card);
  auto* bar_layout = new QHBoxLayout(bar);
  bar_layout->setContentsMargins(0, 0, 0, 0);
  // Narrower sides than the theme's, so that the four buttons fit the
  // window's least width with their texts whole.
  bar->setStyleSheet(QStringLiteral("QPushButton { padding-left: 8px; padding-right: 8px; }"));
  layout->addWidget(bar, 0, Qt::AlignHCenter);
  Row row{card, state, {}};
  const struct {
    const char* text;
    const char* name;
    PersonState state;
  } decisions[] = {{"Confirm / Επιβεβαίωση", "confirm", PersonState::CONFIRMED},
                   {"Dismiss / Απόρριψη", "dismiss", PersonState::DISMISSED},
                   {"Unresolved / Εκκρεμεί", "unresolved", PersonState::UNRESOLVED}};
  for (const auto& d : decisions) {
    const std::string name = std::string("occurrence_") + d.name + "_" + std::to_string(index);
    QPushButton* b = make_button(bar, d.text, name.c_str(), "secondary");
    // 165 is a floor: a button whose hint is 140 gets 165, one whose hint is 190 keeps 190 so that
    // its text is not cut.
    b->setMinimumWidth(std::max(165, b->sizeHint().width()));
    // Stays disabled until observe has found the whole card in view, so nobody decides on a crop
    // that was not on screen.
    theme::button_state(b, theme::ButtonState::disabled, "secondary");
    // The state is copied into the handler, because `decisions` is gone when this function
    // returns.
    connect(b, &QPushButton::clicked, this,
            guarded([this, index, s = d.state] { decide(index, s); }));
    bar_layout->addWidget(b);
    row.buttons.push_back(b);
  }
  const std::string page_name = "occurrence_page_" + std::to_string(index);
  // Left out of row.buttons on purpose of use: it works before the card has been seen and after
  // stop(), since it changes no decision.
  QPushButton* view = make_button(bar, "View page / Σελίδα", page_name.c_str(), "secondary");
  view->setMinimumWidth(std::max(150, view->sizeHint().width()));
  connect(view, &QPushButton::clicked, this, guarded([this, p = f.page_number] { page(p); }));
  bar_layout->addWidget(view);
  rows_[index] = row;
}

// Shows the next group that needs a decision, or the closing list when no group is left. The
// constructor calls it for the first group, the Next button for later ones.
void GroupedReviewWindow::next_group() {
  if (failed_) return;
  try {
    // Computed afresh at each call, so decisions made since the last one are taken into account.
    const ReviewInventory inventory = inventory_for(*review_);
    std::vector<ReviewGroup> waiting;
    // Repeated groups come before individual ones, which sets the order in which they are offered.
    for (const auto* list : {&inventory.repeated, &inventory.individual}) {
      for (const ReviewGroup& g : *list) {
        if (pending(g)) waiting.push_back(g);
      }
    }
    if (waiting.empty()) {
      // Without a current group, observe, decide and confirm do nothing while the closing list is
      // shown.
      current_.reset();
      clear_cards();
      // Findings can still be open although no group waits. Each gets a row with its reason from
      // `excluded`, or \"individual_review\" when it has no entry there, and a button that leads
      // to its page.
      const std::vector<std::size_t> open = inventory.unresolved(*review_);
      heading_->setText(open.empty() ? QStringLiteral("PERSON review complete")
                                     : QStringLiteral("Individual PERSON review still required"));
      set_wrapped_text(notice_, q(inventory.summary(*review_)));
      set_enabled(bulk_, false);
      for (std::size_t p = 0; p < open.size(); ++p) {
        const std::size_t i = open[p];
        const auto reason = inventory.excluded.find(i);
        auto* row = new QWidget(cards_);
        cards_layout_->insertWidget(static_cast<int>(p), row);
        auto* layout = new QVBoxLayout(row);
        layout->addWidget(new QLabel(QStringLiteral("Page %1 | %2 | UNRESOLVED")
                                         .arg(review_->findings[i]->page_number + 1)
                                         .arg(reason == inventory.excluded.end()
                                                  ? QStringLiteral("individual_review")
                                                  : q(reason->second)),
                                     row),
                          0, Qt::AlignHCenter);
        const std::string name = "completion_open_" + std::to_string(i);
        QPushButton* open_button =
            make_button(row, "Open individual review", name.c_str(), "secondary");
        connect(open_button, &QPushButton::clicked, this, guarded([this, i] { individual(i); }));
        layout->addWidget(open_button, 0, Qt::AlignHCenter);
        // A child added to a window already on screen is shown only when asked.
        row->show();
      }
      return;
    }
    // Takes the first waiting group other than the one on screen. With A and B waiting, A leads to
    // B and B leads to A; if only the shown group waits, it is built again.
    const ReviewGroup* chosen = &waiting.front();
    if (current_) {
      for (const ReviewGroup& g : waiting) {
        if (!(g == current_->group())) {
          chosen = &g;
          break;
        }
      }
    }
    // Built aside: a group that fails its check leaves the shown one current.
    DisplayedGroup next(review_, *chosen);
    // Replaced before the cards are built, because the loop below reads its indices and observe
    // matches rows_ against it.
    current_ = std::move(next);
    clear_cards();
    scroll_->verticalScrollBar()->setValue(0);
    const std::size_t count = current_->group().indices.size();
    heading_->setText(count > 1
                          ? QStringLiteral("Repeated PERSON candidate — %1 occurrences").arg(count)
                          : QStringLiteral("Individual PERSON review"));
    for (std::size_t p = 0; p < count; ++p) add_card(p, current_->group().indices[p]);
    // Runs after the crops have been made and before refresh. If it throws, stop() follows and the
    // new cards' decision buttons remain disabled.
    current_->validate();
    refresh();
  } catch (const std::exception&) {
    stop();
  }
}

// Brings the labels, the bulk button and the notice in line with the current states. It leaves the
// decision buttons alone: those are enabled by observe and disabled by stop().
void GroupedReviewWindow::refresh() {
  for (const auto& [i, row] : rows_) {
    set_text(row.state, state_text(state_of(i)));
  }
  set_enabled(bulk_, can_confirm());
  set_wrapped_text(notice_,
                   q(inventory_for(*review_).summary(*review_)) +
                       QStringLiteral("\nInspect every crop. Confirm only unresolved occurrences; "
                                      "dismissed items stay dismissed. Next unresolved review "
                                      "continues with individual items."));
}

// Needs a shown group, every occurrence seen and at least one still unresolved. With three
// occurrences of which two were seen the answer is no; it is also no when all three are already
// decided.
bool GroupedReviewWindow::can_confirm() const {
  return !failed_ && current_ && current_->all_seen() && pending(current_->group());
}

bool GroupedReviewWindow::wholly_visible(QWidget* card) const {
  // Before the window is shown, or once it is hidden, no card counts as seen.
  if (!card->isVisible() || !isVisible()) return false;
  QWidget* viewport = scroll_->viewport();
  // Measured in the viewport's coordinates, which move with scrolling. In a viewport 500 high, a
  // card 300 high counts with its top from 0 to 200; at 201 its last row is cut off. Only the
  // vertical extent is tested.
  const int top = card->mapTo(viewport, QPoint(0, 0)).y();
  const int bottom = top + card->height();
  return 0 <= top && bottom <= viewport->height();
}

void GroupedReviewWindow::observe() {
  poll_->stop();
  if (!failed_ && current_) {
    for (auto& [i, row] : rows_) {
      // Being seen is lasting: a card scrolled out of view again keeps its enabled buttons.
      if (current_->seen().contains(i) || !wholly_visible(row.card)) continue;
      // Recorded before the buttons are enabled, so an exception here leaves them disabled.
      // observe catches nothing itself; the exception goes to guarded().
      current_->mark_seen(i);
      for (QPushButton* b : row.buttons) set_enabled(b, true);
    }
    // Needed on every poll, since the last card coming into view changes the answer without any
    // click.
    set_enabled(bulk_, can_confirm());
  }
  // Last, so that a failing poll arms no new one.
  poll_->start();
}

// Stores one decision, tells the owner through changed_, then redraws. The callback runs inside
// the try, so a std::exception from it also stops the review, although the decision was already
// made.
void GroupedReviewWindow::decide(std::size_t index, PersonState state) {
  if (failed_ || !current_) return;
  try {
    current_->decide(index, state);
    if (changed_) changed_();
    refresh();
  } catch (const std::exception&) {
    stop();
  }
}

// The bulk counterpart of decide, with the same order of steps. Which findings it covers is left
// to the displayed group, so the button passes no indices.
void GroupedReviewWindow::confirm() {
  if (failed_ || !current_) return;
  try {
    current_->confirm_displayed();
    if (changed_) changed_();
    refresh();
  } catch (const std::exception&) {
    stop();
  }
}

void GroupedReviewWindow::page(int page_number) {
  // Copied first: close() starts the deletion of this window, and the callback must not depend on
  // a member while it runs.
  ViewPage view = view_page_;
  close();
  if (view) view(page_number, std::nullopt);
}

void GroupedReviewWindow::individual(std::size_t index) {
  ViewPage view = view_page_;
  // Read before close() for the same reason as the callback. Unlike page(), this passes the
  // finding's index along with its page.
  const int page_number = review_->findings.at(index)->page_number;
  close();
  if (view) view(page_number, index);
}

// Ends all deciding in this window; nothing here sets failed_ back. Next returns at once from then
// on, while Close still works.
void GroupedReviewWindow::stop() {
  failed_ = true;
  // Must be done here, because observe leaves the buttons alone once failed_ is set.
  theme::button_state(bulk_, theme::ButtonState::disabled);
  set_wrapped_text(notice_, QString::fromUtf8(GROUPED_STOP_NOTICE));
  // A card whose building threw is not in rows_ yet, but its decision buttons were created
  // disabled.
  for (auto& [i, row] : rows_) {
    for (QPushButton* b : row.buttons)
      theme::button_state(b, theme::ButtonState::disabled, "secondary");
  }
}

// Runs its steps once, however many close events arrive. The cache is emptied here instead of
// waiting for the event loop to delete the window.
void GroupedReviewWindow::end_review() {
  if (closing_) return;
  closing_ = true;
  poll_->stop();
  page_cache_.clear();
}

// Escape arrives here. Going through close() makes it end in closeEvent like the Close button,
// with the same clean-up.
void GroupedReviewWindow::reject() { close(); }

// The base handler is not called: QDialog's own would call reject(), which leads back to close().
void GroupedReviewWindow::closeEvent(QCloseEvent* event) {
  end_review();
  // Hidden at once, so the modality ends before any callback runs.
  hide();
  event->accept();
}

// Returns while the window is still open, so results reach the caller only through the callbacks.
// The window deletes itself on closing, so the returned pointer is good only until then.
GroupedReviewWindow* open_grouped_review(QWidget* parent, std::shared_ptr<FileReview> review,
                                         GroupedReviewWindow::Changed changed,
                                         GroupedReviewWindow::ViewPage view_page,
                                         GroupedReviewWindow::StateReader state) {
  auto* window = new GroupedReviewWindow(parent, std::move(review), std::move(changed),
                                         std::move(view_page), std::move(state));
  window->show();
  return window;
}

}  // namespace quorvel::gui
