// The main window's widget tree: a scrolled content area with six sections
// (header, file card, categories, extra words, quick-mode explanation,
// findings), the action bar with the progress area, and the status line.
// Everything is built once here; later code changes only texts, states,
// roles and visibility, and fills the categories and the finding list. A
// hidden widget keeps its cell in its grid and comes back to it.
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "flow/file_review_build.h"
#include "flow/main_window_model.h"
#include "gui/branding.h"
#include "gui/quorvel_app.h"
#include "gui/quorvel_app_parts.h"
#include "gui/theme.h"

namespace quorvel {

using main_window::u;
using main_window::padded;

QWidget* main_window::padded(QWidget* parent, QWidget* widget, int left, int top, int right,
                             int bottom) {
  auto* holder = new QWidget(parent);
  auto* l = new QVBoxLayout(holder);
  l->setContentsMargins(left, top, right, bottom);
  l->setSpacing(0);
  widget->setParent(holder);
  l->addWidget(widget);
  return holder;
}

namespace {

// The wrap lengths before the first resize.
constexpr int kFileNamesWrap = 760;
constexpr int kExplanationWrap = 1020;

const char* const kSimpleCopy =
    "Η γρήγορη λειτουργία δίνει προτεραιότητα στην προστασία προσωπικών δεδομένων και "
    "ενδέχεται να αποκρύψει περισσότερα στοιχεία από όσα είναι απολύτως απαραίτητα.\n"
    "Με το «Απόκρυψη όλων & Export» εγκρίνετε την απόκρυψη των τρεχόντων υποψήφιων στοιχείων "
    "σε όλες τις σελίδες. Οι απορριφθείσες εμφανίσεις εξαιρούνται. Επιλέγετε αν θα "
    "εκτελεστεί η πρόσθετη επαλήθευση αρχείου.";


QLabel* make_label(QWidget* parent, const QString& text, int pixel_size = 0, bool bold = false) {
  auto* label = new QLabel(text, parent);
  // File names and other outside text never render as markup.
  label->setTextFormat(Qt::PlainText);
  label->setFont(theme::font(pixel_size, bold));
  return label;
}

QLabel* secondary(QLabel* label) {
  label->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
  return label;
}

// A container without fill or border.
QWidget* plain_frame(QWidget* parent) {
  return new QWidget(parent);
}

// A card: the theme draws a plain QFrame with the card's border and fill.
QFrame* card(QWidget* parent, const char* name) {
  auto* f = new QFrame(parent);
  f->setObjectName(QString::fromUtf8(name));
  return f;
}

QGridLayout* grid(QWidget* w, int left = 0, int top = 0, int right = 0, int bottom = 0) {
  auto* g = new QGridLayout(w);
  g->setContentsMargins(left, top, right, bottom);
  g->setHorizontalSpacing(0);
  g->setVerticalSpacing(0);
  return g;
}

QPushButton* make_button(QWidget* parent, const char* name, const QString& text,
                         std::string_view role) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::fromUtf8(name));
  theme::set_button_role(b, role);
  return b;
}

// A label that wraps its text at its width, held at the left of the cell it
// is placed in: it takes the width the cell offers up to its maximum width
// (the wrap length), and the rest of the cell stays empty on its right.
QWidget* wrap_to_width(QWidget* parent, QLabel* label) {
  label->setWordWrap(true);
  auto* holder = new QWidget(parent);
  auto* row = new QHBoxLayout(holder);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  label->setParent(holder);
  row->addWidget(label, 1);
  row->addStretch(0);
  return holder;
}

// Equal columns whatever the texts: the widgets take no width of their own,
// so the columns' equal stretch alone shares the width out.
void share_width(QWidget* w) {
  QSizePolicy p = w->sizePolicy();
  p.setHorizontalPolicy(QSizePolicy::Ignored);
  w->setSizePolicy(p);
}

}  // namespace

void QuorvelApp::build_layout() {
  auto* window_grid = grid(this);
  window_grid->setColumnStretch(0, 1);
  window_grid->setRowStretch(0, 1);

  content = new QScrollArea(this);
  content->setObjectName(QStringLiteral("content"));
  content->setFrameShape(QFrame::NoFrame);
  content->setWidgetResizable(true);
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("content_body"));
  // The sections keep their natural heights and the area scrolls; extra
  // height goes below the last row, as no section row grows.
  body->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  auto* body_grid = grid(body, 18, 12, 12, 0);
  body_grid->setColumnStretch(0, 1);
  body_grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
  content->setWidget(body);
  window_grid->addWidget(content, 0, 0);

  build_header(body);
  build_file_card(body);

  options_frame = card(body, "options_frame");
  body_grid->addWidget(padded(body, options_frame, 6, 0, 6, SECTION_SPACING), 2, 0);

  build_words(body);

  // Row 4: the quick-mode explanation.
  simple_frame = plain_frame(body);
  simple_frame->setObjectName(QStringLiteral("simple_frame"));
  auto* simple_layout = new QVBoxLayout(simple_frame);
  simple_layout->setContentsMargins(6 + 4, 4, 6 + 4, 6 + 4);
  simple_copy = secondary(make_label(simple_frame, u(kSimpleCopy), 13));
  simple_copy->setObjectName(QStringLiteral("simple_copy"));
  simple_copy->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  simple_copy->setMaximumWidth(kExplanationWrap);
  simple_copy_text = simple_copy->text();
  simple_layout->addWidget(wrap_to_width(simple_frame, simple_copy));
  simple_frame->installEventFilter(this);
  body_grid->addWidget(simple_frame, 4, 0);

  // Row 5: the finding list, a caption over a scrolled body, hidden until
  // the detailed review shows it.
  findings_frame = plain_frame(body);
  findings_frame->setObjectName(QStringLiteral("findings_frame"));
  auto* findings_layout = new QVBoxLayout(findings_frame);
  findings_layout->setContentsMargins(6, 0, 6, SECTION_SPACING);
  findings_layout->setSpacing(0);
  auto* caption = make_label(findings_frame, u("Ευρήματα"));
  caption->setObjectName(QStringLiteral("findings_caption"));
  caption->setProperty(theme::SCROLL_CAPTION_PROPERTY, true);
  caption->setAlignment(Qt::AlignCenter);
  findings_layout->addWidget(caption);
  auto* findings_scroll = new QScrollArea(findings_frame);
  findings_scroll->setObjectName(QStringLiteral("findings_scroll"));
  findings_scroll->setWidgetResizable(true);
  findings_scroll->setMinimumHeight(240);
  findings_body = new QWidget;
  findings_body->setObjectName(QStringLiteral("findings_body"));
  grid(findings_body)->setColumnStretch(0, 1);
  findings_scroll->setWidget(findings_body);
  findings_layout->addWidget(findings_scroll);
  body_grid->addWidget(findings_frame, 5, 0);
  findings_frame->hide();

  build_action_bar();

  status_label = secondary(make_label(this, u("Quorvel PDF  ·  Τα αρχεία επεξεργάζονται τοπικά "
                                              "στον υπολογιστή σας."),
                                      13));
  status_label->setObjectName(QStringLiteral("status_label"));
  // As high as its text: a run's status has two lines.
  status_label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  status_label->setMinimumHeight(20);
  status_label->setContentsMargins(WINDOW_PADDING, 0, WINDOW_PADDING, 0);
  window_grid->addWidget(padded(this, status_label, 0, 0, 0, 8), 2, 0, Qt::AlignLeft);
}

void QuorvelApp::build_header(QWidget* parent) {
  auto* header = plain_frame(parent);
  header->setObjectName(QStringLiteral("header"));
  auto* g = grid(header, 6, 4, 6, 14);
  g->setColumnStretch(1, 1);

  brand_image = branding::logo_image(QSize(54, 54));
  auto* logo = new QLabel(header);
  logo->setObjectName(QStringLiteral("brand_logo"));
  logo->setPixmap(brand_image);
  logo->setContentsMargins(0, 0, 16, 0);
  g->addWidget(logo, 0, 0, 2, 1);

  auto* title = make_label(header, u("Quorvel PDF"), 28, true);
  title->setObjectName(QStringLiteral("header_title"));
  g->addWidget(title, 0, 1, Qt::AlignLeft);
  auto* subtitle = secondary(make_label(
      header, u("Προστατεύστε τα ευαίσθητα δεδομένα σας με ασφάλεια και ευκολία.")));
  subtitle->setObjectName(QStringLiteral("header_subtitle"));
  // On a narrow window the subtitle wraps, so that the badge keeps its text.
  subtitle->setWordWrap(true);
  g->addWidget(subtitle, 1, 1);

  auto* badge = make_label(
      header, u("●  Τοπική επεξεργασία\nΤα αρχεία παραμένουν στον υπολογιστή σας"));
  badge->setObjectName(QStringLiteral("local_badge"));
  badge->setProperty(theme::BADGE_PROPERTY, QStringLiteral("success"));
  badge->setAlignment(Qt::AlignCenter);
  badge->setMinimumWidth(std::max(280, badge->sizeHint().width()));
  badge->setFixedHeight(54);
  g->addWidget(padded(header, badge, 16, 0, 0, 0), 0, 2, 2, 1);

  static_cast<QGridLayout*>(parent->layout())->addWidget(header, 0, 0);
}

void QuorvelApp::build_file_card(QWidget* parent) {
  file_card = card(parent, "file_card");
  auto* g = grid(file_card);
  g->setColumnStretch(1, 1);

  auto* pdf = make_label(file_card, u("PDF"), 14, true);
  pdf->setObjectName(QStringLiteral("pdf_badge"));
  pdf->setProperty(theme::BADGE_PROPERTY, QStringLiteral("danger"));
  pdf->setAlignment(Qt::AlignCenter);
  pdf->setFixedSize(46, 46);
  g->addWidget(padded(file_card, pdf, 16, 12, 16, 12), 0, 0, 2, 1);

  file_names_label_ = make_label(file_card, QString::fromStdString(file_names_text(input_paths)), 18,
                                 true);
  file_names_label_->setObjectName(QStringLiteral("file_names"));
  file_names_label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  file_names_label_->setMaximumWidth(kFileNamesWrap);
  file_names_label_->setContentsMargins(0, 10, 0, 0);
  g->addWidget(wrap_to_width(file_card, file_names_label_), 0, 1);

  const std::string count_text =
      file_count_label(static_cast<long long>(input_paths.size())) + "  •  PDF";
  auto* count = secondary(make_label(file_card, QString::fromStdString(count_text)));
  count->setObjectName(QStringLiteral("file_count"));
  count->setContentsMargins(0, 0, 0, 10);
  g->addWidget(count, 1, 1, Qt::AlignLeft);

  analysis_badge = make_label(file_card, QString());
  analysis_badge->setObjectName(QStringLiteral("analysis_badge"));
  analysis_badge->setProperty(theme::BADGE_PROPERTY, QStringLiteral("success"));
  analysis_badge->setAlignment(Qt::AlignCenter);
  // The text keeps clear of the pill's rounded ends.
  analysis_badge->setContentsMargins(14, 0, 14, 0);
  // At least this wide: a longer state text widens it.
  analysis_badge->setMinimumWidth(200);
  analysis_badge->setFixedHeight(34);
  g->addWidget(padded(file_card, analysis_badge, 16, 0, 16, 0), 0, 2, 2, 1);

  file_card->installEventFilter(this);
  static_cast<QGridLayout*>(parent->layout())
      ->addWidget(padded(parent, file_card, 6, 0, 6, SECTION_SPACING), 1, 0);
}

void QuorvelApp::build_words(QWidget* parent) {
  words_frame = card(parent, "words_frame");
  auto* g = grid(words_frame, 16, 12, 16, 12);
  g->setColumnStretch(0, 1);

  auto* title = make_label(words_frame, u("Επιπλέον λέξεις/ονόματα για αυτή την εκτέλεση"), 17, true);
  title->setObjectName(QStringLiteral("words_title"));
  g->addWidget(title, 0, 0, Qt::AlignLeft);
  auto* hint = secondary(make_label(
      words_frame, u("Προσθέστε λέξεις, ονόματα ή όρους, χωρισμένα με κόμμα ή νέα γραμμή.")));
  hint->setObjectName(QStringLiteral("words_hint"));
  hint->setContentsMargins(0, 0, 0, 4);
  g->addWidget(hint, 1, 0, Qt::AlignLeft);

  custom_words_entry = new QPlainTextEdit(words_frame);
  custom_words_entry->setObjectName(QStringLiteral("custom_words_entry"));
  custom_words_entry->setFixedHeight(44);
  g->addWidget(padded(words_frame, custom_words_entry, 0, 0, 0, 6), 2, 0);

  auto* option_row = plain_frame(words_frame);
  option_row->setObjectName(QStringLiteral("wordlist_options"));
  auto* row = new QHBoxLayout(option_row);
  row->setContentsMargins(0, 0, 0, 0);
  save_permanently_var = new QCheckBox(u("Αποθήκευση στη μόνιμη λίστα"), option_row);
  save_permanently_var->setObjectName(QStringLiteral("save_permanently_var"));
  save_permanently_var->setChecked(false);
  row->addWidget(save_permanently_var);
  row->addStretch(1);
  auto* clear = make_button(option_row, "clear_wordlist_btn", u("✕ Εκκαθάριση"), "danger_secondary");
  clear->setMinimumWidth(110);
  clear->setFixedHeight(24);
  row->addSpacing(12);
  row->addWidget(clear);
  g->addWidget(option_row, 3, 0);

  static_cast<QGridLayout*>(parent->layout())
      ->addWidget(padded(parent, words_frame, 6, 0, 6, SECTION_SPACING), 3, 0);
}

void QuorvelApp::build_action_bar() {
  auto* bar = plain_frame(this);
  bar->setObjectName(QStringLiteral("action_bar"));
  auto* g = grid(bar, WINDOW_PADDING, 8, WINDOW_PADDING, 0);
  g->setHorizontalSpacing(10);
  for (int c = 0; c < 4; ++c) g->setColumnStretch(c, 1);

  primary_btn = make_button(bar, "primary_btn", u("Ανάλυση"), "primary");
  primary_btn->setFont(theme::font(19, true));
  primary_btn->setFixedHeight(60);
  share_width(primary_btn);
  g->addWidget(primary_btn, 0, 0, 1, 2);
  vezize_btn = primary_btn;

  review_btn = make_button(bar, "review_btn", u("Προβολή αρχικού εγγράφου\nκαι ευρημάτων"),
                           "secondary");
  review_btn->setFixedHeight(52);
  // Its two lines keep their words in the narrow columns of a small screen.
  review_btn->setStyleSheet(QStringLiteral("QPushButton { padding: 4px 4px; }"));
  share_width(review_btn);
  g->addWidget(review_btn, 0, 2);

  analyze_btn = make_button(bar, "analyze_btn", u(main_window::REANALYSE_TEXT), "secondary");
  analyze_btn->setFixedHeight(52);
  share_width(analyze_btn);
  g->addWidget(analyze_btn, 0, 3);

  result_review_btn = make_button(bar, "result_review_btn", u("Προβολή ευρημάτων"), "secondary");
  g->addWidget(padded(bar, result_review_btn, 0, 6, 0, 0), 1, 2, 1, 2, Qt::AlignRight);
  for (QPushButton* b : {review_btn, analyze_btn, result_review_btn}) {
    theme::button_state(b, theme::ButtonState::disabled, "secondary");
  }

  // The progress area keeps its height whether its children show or not;
  // a text longer than its width wraps, and the area grows to its lines.
  progress_frame = plain_frame(bar);
  progress_frame->setObjectName(QStringLiteral("progress_frame"));
  progress_frame->setMinimumHeight(34);
  share_width(progress_frame);
  auto* pg = grid(progress_frame, 0, 4, 0, 0);
  pg->setColumnStretch(0, 1);
  progress_bar = new QProgressBar(progress_frame);
  progress_bar->setObjectName(QStringLiteral("progress_bar"));
  progress_bar->setTextVisible(false);
  progress_bar->setFixedHeight(6);
  progress_bar->setRange(0, 1000);
  progress_bar->setValue(0);
  pg->addWidget(progress_bar, 0, 0);
  pg->setRowMinimumHeight(0, 6 + 4);
  progress_text = make_label(progress_frame, QString(), 13);
  progress_text->setObjectName(QStringLiteral("progress_text"));
  progress_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  progress_text->setWordWrap(true);
  pg->addWidget(progress_text, 1, 0);
  progress_bar->hide();
  progress_text->hide();
  g->addWidget(progress_frame, 1, 0, 1, 2, Qt::AlignTop);

  static_cast<QGridLayout*>(layout())->addWidget(bar, 1, 0);
}

bool QuorvelApp::eventFilter(QObject* watched, QEvent* event) {
  // The wrap lengths follow their frame's width. Widths are logical pixels
  // already, so the scale is 1.
  if (event->type() == QEvent::Resize) {
    const double width = static_cast<QResizeEvent*>(event)->size().width();
    if (watched == file_card) {
      file_names_label_->setMaximumWidth(
          static_cast<int>(std::floor(file_names_wrap_length(width, 1.0))));
    } else if (watched == simple_frame) {
      simple_copy->setMaximumWidth(static_cast<int>(std::floor(explanation_wrap_length(width, 1.0))));
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace quorvel
