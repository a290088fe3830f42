#include "gui/result_presentation_gui.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QObject>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/palette.h"
#include "flow/output_state.h"
#include "gui/application.h"
#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/output_state_gui.h"
#include "gui/residual_review_opener.h"
#include "gui/theme.h"
#include "report/result_presentation.h"

namespace quorvel {

namespace fs = std::filesystem;

double result_wrap_length(double width, double scaling) {
  return std::max(200.0, width / scaling - 40.0);
}

namespace {

// A technical failure gets the neutral background of an export without
// final scan, not the danger one.
const char* heading_background(ResultState state) {
  switch (state) {
    case ResultState::EXPORTED: return palette::CARD_ALT_BG;
    case ResultState::VERIFIED: return palette::SUCCESS_BG;
    case ResultState::REVIEW_REQUIRED: return palette::WARNING_BG;
    case ResultState::CONFIRMED_RESIDUAL: return palette::DANGER_BG;
    case ResultState::TECHNICAL_FAILURE: return palette::CARD_ALT_BG;
  }
  return palette::CARD_ALT_BG;
}

// Sets the wrap length of a card's heading and text whenever the card's
// width changes. Qt gives sizes in logical pixels, so the scaling is 1. The
// heading keeps the card's width (its background fills it) and wraps there;
// the text wraps at the wrap length.
class CardWrap : public QObject {
 public:
  CardWrap(QFrame* card, QLabel* heading, QLabel* text)
      : QObject(card), heading_(heading), text_(text) {
    apply(RESULT_WRAP_LENGTH);
    card->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      apply(result_wrap_length(static_cast<QWidget*>(watched)->width(), 1.0));
    }
    return false;
  }

 private:
  void apply(double length) {
    heading_->setProperty("wrapLength", length);
    text_->setProperty("wrapLength", length);
    text_->setMaximumWidth(static_cast<int>(std::floor(length)));
  }

  QLabel* heading_;
  QLabel* text_;
};

// Stacks a card's action buttons when the list is too narrow to hold them
// side by side, and puts them back in a row when it is wide enough again.
// `overhead` is the room each card takes around its row.
class ActionRowFit : public QObject {
 public:
  ActionRowFit(QScrollArea* list, std::vector<QBoxLayout*> rows, int overhead)
      : QObject(list), list_(list), rows_(std::move(rows)), overhead_(overhead) {
    list->viewport()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) {
      bool changed = false;
      const int room = static_cast<QWidget*>(watched)->width() - overhead_;
      for (QBoxLayout* row : rows_) {
        int side_by_side = 0;
        int buttons = 0;
        for (int i = 0; i < row->count(); ++i) {
          if (QWidget* w = row->itemAt(i)->widget()) {
            side_by_side += w->sizeHint().width();
            ++buttons;
          }
        }
        side_by_side += std::max(0, buttons - 1) * row->spacing();
        const QBoxLayout::Direction direction =
            side_by_side > room ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
        changed = changed || row->direction() != direction;
        row->setDirection(direction);
      }
      // The list sized the cards for the rows as they were, inside its own
      // resize: once that is done it sizes them again for the rows as they
      // are, else cards of stacked buttons stay as wide as side-by-side ones
      // and their last lines slip under a horizontal scroll bar.
      if (changed) {
        QTimer::singleShot(0, list_, guarded([list = list_] {
          QEvent request(QEvent::LayoutRequest);
          QCoreApplication::sendEvent(list, &request);
        }));
      }
    }
    return false;
  }

 private:
  QScrollArea* list_;
  std::vector<QBoxLayout*> rows_;
  int overhead_;
};

// Opens the residual review of `output` through `parent`. The results
// window is already gone; whatever goes wrong is reported by the program's
// handler of errors in callbacks, and no exception leaves the slot.
void open_review(QWidget* parent, const fs::path& output) {
  try {
    auto* opener = dynamic_cast<ResidualReviewOpener*>(parent);
    if (opener == nullptr) {
      throw std::logic_error("the results window's parent cannot open a residual review");
    }
    opener->open_residual_review(output);
  } catch (...) {
    application::report_callback_exception();
  }
}

QLabel* heading_label(const Presentation& presentation, QWidget* card) {
  auto* heading = new QLabel(QString::fromStdString(presentation.title), card);
  heading->setObjectName(QStringLiteral("result_heading"));
  heading->setTextFormat(Qt::PlainText);
  heading->setWordWrap(true);
  heading->setFixedHeight(46);
  heading->setFont(theme::font(19, true));
  heading->setAlignment(Qt::AlignCenter);
  heading->setStyleSheet(
      QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 8px; }")
          .arg(QString::fromUtf8(color_of(presentation.state).data(),
                                 static_cast<int>(color_of(presentation.state).size())),
               QString::fromLatin1(heading_background(presentation.state))));
  return heading;
}

QLabel* text_label(const Presentation& presentation, QWidget* card) {
  auto* text = new QLabel(QString::fromStdString(presentation.text), card);
  text->setObjectName(QStringLiteral("result_text"));
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  return text;
}

constexpr int kCardMargin = 16;
constexpr int kCardGap = 8;

// A result's card; `actions_row` receives the row of its buttons.
QFrame* result_card(QDialog* window, QWidget* parent, int index,
                    const std::pair<FileVezizeionResult, Presentation>& entry, QWidget* body,
                    QBoxLayout*& actions_row) {
  const auto& [result, presentation] = entry;
  auto* card = new QFrame(body);
  card->setObjectName(QStringLiteral("result_card_%1").arg(index));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(kCardMargin, kCardMargin, kCardMargin, kCardMargin);
  column->setSpacing(0);

  QLabel* heading = heading_label(presentation, card);
  column->addWidget(heading);
  column->addSpacing(12);
  QLabel* text = text_label(presentation, card);
  column->addWidget(text, 0, Qt::AlignLeft);
  new CardWrap(card, heading, text);

  auto* actions = new QWidget(card);
  actions->setObjectName(QStringLiteral("result_actions"));
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The path of this card, bound now: later cards never change it.
  const fs::path output = result.output_path.value_or(fs::path());
  if (presentation.can_review) {
    auto* review = new QPushButton(QString::fromUtf8(REVIEW_FINDINGS_TEXT), actions);
    review->setObjectName(QStringLiteral("result_review_button"));
    review->setAutoDefault(false);
    QObject::connect(review, &QPushButton::clicked, window, guarded([window, parent, output] {
      window->hide();
      window->deleteLater();
      open_review(parent, output);
    }));
    row->addWidget(review);
  }
  if (presentation.output_exists) {
    auto* open = new QPushButton(QString::fromUtf8(output_state::OPEN_TEXT), actions);
    open->setObjectName(QStringLiteral("result_open_button"));
    open->setAutoDefault(false);
    const bool ready = presentation.state == ResultState::EXPORTED ||
                       presentation.state == ResultState::VERIFIED;
    theme::set_button_role(open, ready ? "primary" : "secondary");
    QObject::connect(open, &QPushButton::clicked, window,
                     guarded([window, output] { output_state::open_output(window, output); }));
    row->addWidget(open);
  }
  column->addSpacing(16);
  column->addWidget(actions, 0, Qt::AlignLeft);
  actions_row = row;
  return card;
}

}  // namespace

QDialog* show_results(QWidget* parent, const std::vector<FileVezizeionResult>& results,
                      const std::map<fs::path, ResidualScanOutcome>& residual_results) {
  std::vector<std::pair<FileVezizeionResult, Presentation>> entries;
  entries.reserve(results.size());
  for (const FileVezizeionResult& result : results) {
    ResidualScanOutcome residual;
    if (result.output_path) {
      const auto found = residual_results.find(*result.output_path);
      if (found != residual_results.end()) residual = found->second;
    }
    entries.emplace_back(result, present_result(result, residual));
  }

  auto* window = new QDialog(parent);
  window->setObjectName(QStringLiteral("results_window"));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setWindowModality(Qt::ApplicationModal);
  window->setWindowTitle(entries.size() == 1 ? QString::fromStdString(entries[0].second.title)
                                             : QString::fromUtf8(RESULTS_TITLE));
  window->resize(700, 520);
  window->setMinimumSize(540, 360);

  auto* column = new QVBoxLayout(window);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  auto* header = new QHBoxLayout();
  header->setContentsMargins(24, 16, 24, 0);
  header->addWidget(branding::brand_header(window));
  column->addLayout(header);

  auto* scroll = new QScrollArea(window);
  scroll->setObjectName(QStringLiteral("results_body"));
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* body = new QWidget(scroll);
  body->setObjectName(QStringLiteral("results_cards"));
  auto* cards = new QVBoxLayout(body);
  cards->setContentsMargins(0, 0, 0, 0);
  cards->setSpacing(0);
  std::vector<QBoxLayout*> action_rows;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto* holder = new QVBoxLayout();
    holder->setContentsMargins(kCardGap, kCardGap, kCardGap, kCardGap);
    QBoxLayout* row = nullptr;
    holder->addWidget(result_card(window, parent, static_cast<int>(i), entries[i], body, row));
    action_rows.push_back(row);
    cards->addLayout(holder);
  }
  cards->addStretch(1);
  scroll->setWidget(body);
  new ActionRowFit(scroll, std::move(action_rows), 2 * (kCardGap + kCardMargin));
  auto* scroll_margins = new QVBoxLayout();
  scroll_margins->setContentsMargins(16, 16, 16, 16);
  scroll_margins->addWidget(scroll);
  column->addLayout(scroll_margins, 1);

  auto* close = new QPushButton(QString::fromUtf8(CLOSE_TEXT), window);
  close->setObjectName(QStringLiteral("results_close_button"));
  close->setAutoDefault(false);
  theme::set_button_role(close, "secondary");
  QObject::connect(close, &QPushButton::clicked, window, guarded(window, &QDialog::close));
  auto* bottom = new QHBoxLayout();
  bottom->setContentsMargins(0, 0, 0, 16);
  bottom->addStretch(1);
  bottom->addWidget(close);
  bottom->addStretch(1);
  column->addLayout(bottom);

  window->show();
  return window;
}

}  // namespace quorvel
