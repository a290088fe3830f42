// The review window's widgets: navigation bar, status bar, page canvas,
// document actions, side panel and bottom bar, in the normal review or in
// correction mode. Built once, by the constructor; later code changes only
// texts, colours and states.
#include <QComboBox>
#include <QFrame>
#include <QGraphicsScene>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "gui/branding.h"
#include "gui/guarded.h"
#include "gui/modal_dialog.h"
#include "gui/theme.h"
#include "gui/vezizeion_plan.h"
#include "gui/visual_review.h"

namespace quorvel::gui {

namespace vr = visual_review;

namespace {

// Used both as the least width of the grid's second column and as the sidebar's fixed width. The
// sidebar's holder adds a right margin of 14, so the column really takes 360 + 14 = 374.
constexpr int kSidebarWidth = 360;

// Passes the length explicitly, because a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// A button that no key presses. `width` is the least width of a text button;
// a button with a height too is a small square one of exactly that size.
QPushButton* button(QWidget* parent, const char* text, const char* name, std::string_view role,
                    int width = 0, int height = 0) {
  // A height above 0 selects the square form, which then needs a width as well: 36, 28 gives
  // exactly 36 by 28. A width of 90 alone sets a minimum that a longer text may exceed, and with
  // neither the button keeps its natural size.
  QPushButton* b =
      modal_dialog::click_only_button(theme::button_label(q(text)), q(name), role, parent);
  if (height > 0) {
    b->setProperty(theme::COMPACT_BUTTON_PROPERTY, true);
    b->setFixedSize(width, height);
  } else if (width > 0) {
    b->setMinimumWidth(width);
  }
  return b;
}

// Plain text format shows markup characters in a text literally instead of interpreting them. The
// name must not be null, since its first character is read; an empty one leaves the label unnamed.
QLabel* label(QWidget* parent, const QString& text, const char* name = "") {
  auto* l = new QLabel(text, parent);
  l->setTextFormat(Qt::PlainText);
  if (*name != '\0') l->setObjectName(q(name));
  return l;
}

QWidget* transparent_row(QWidget* parent) {
  auto* row = new QWidget(parent);
  row->setAttribute(Qt::WA_TranslucentBackground);
  return row;
}

}  // namespace

// Lays the window out as five rows over two columns. Only row 2, with the canvas and the sidebar,
// takes spare height, and only column 0 takes spare width, so enlarging the window enlarges the
// page area.
void VisualReviewWindow::build_layout() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(0);
  grid->setVerticalSpacing(0);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 0);
  grid->setColumnMinimumWidth(1, kSidebarWidth);
  grid->setRowStretch(2, 1);

  // Wraps a widget in a holder that carries its outer margins, given as left, top, right, bottom.
  // The holder starts without a parent and gets this window as its parent when the grid takes it
  // in.
  const auto place = [grid](QWidget* w, int row, int col, int span, QMargins margins) {
    auto* holder = new QWidget;
    auto* box = new QVBoxLayout(holder);
    box->setContentsMargins(margins);
    box->addWidget(w);
    grid->addWidget(holder, row, col, 1, span);
  };
  place(build_navigation_bar(), 0, 0, 2, {14, 10, 14, 2});
  place(build_status_bar(), 1, 0, 2, {14, 0, 14, 4});
  // The right margin of 8 is the whole gap between canvas and sidebar, because the sidebar's
  // holder has a left margin of 0.
  place(build_canvas_area(), 2, 0, 1, {14, 0, 8, 8});
  place(build_sidebar(), 2, 1, 1, {0, 0, 14, 8});
  place(build_document_actions(), 3, 0, 2, {14, 4, 14, 4});
  place(build_bottom_bar(), 4, 0, 2, {14, 0, 14, 12});

  // Must come last: the correction controls it refreshes, such as the progress label and the
  // next-correction button, are created by the builders above.
  if (correction_mode()) refresh_correction_controls();
}

// Packs the bar in two groups, with a stretch between them: the brand header, file menu and page
// buttons on the left, the zoom controls on the right.
QWidget* VisualReviewWindow::build_navigation_bar() {
  QWidget* nav = transparent_row(this);
  auto* row = new QHBoxLayout(nav);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  row->addWidget(branding::brand_header(nav));
  row->addSpacing(12);
  // The menu is created only when there is more than one document to choose from, so a
  // single-document review leaves file_menu_ untouched here.
  if (reviews_.size() > 1) {
    file_menu_ = new QComboBox(nav);
    file_menu_->setObjectName(QStringLiteral("file_menu"));
    file_menu_->setFixedWidth(180);
    for (const FileReview& review : reviews_) {
      file_menu_->addItem(QString::fromStdString(review.path.filename().string()));
    }
    file_menu_->setCurrentIndex(0);
    // textActivated reports only a choice made by the user, so changing the current index from
    // code does not run on_file_change().
    connect(file_menu_, &QComboBox::textActivated, this,
            guarded([this](const QString& name) { on_file_change(name); }));
    row->addWidget(file_menu_);
    row->addSpacing(10);
  }
  prev_btn_ = button(nav, "◀ Προηγ.", "prev_btn", "secondary", 90);
  next_btn_ = button(nav, "Επόμ. ▶", "next_btn", "secondary", 90);
  risk_btn_ = button(nav, "▶▶ Επόμ. Υψηλό Ρίσκο", "risk_btn", "warning", 195);
  connect(prev_btn_, &QPushButton::clicked, this, guarded([this] { prev_page(); }));
  connect(next_btn_, &QPushButton::clicked, this, guarded([this] { next_page(); }));
  connect(risk_btn_, &QPushButton::clicked, this, guarded([this] { jump_to_next_high_risk(); }));
  row->addWidget(prev_btn_);
  row->addSpacing(6);
  row->addWidget(next_btn_);
  row->addSpacing(12);
  row->addWidget(risk_btn_);
  // Takes up the spare width and so pushes the zoom controls to the right edge.
  row->addStretch(1);

  // Packed from the right edge inwards, so the bar reads "Fit", "+", "100%",
  // "−" from left to right.
  QPushButton* fit = button(nav, "Fit", "fit_btn", "secondary", 36, 28);
  QPushButton* zoom_in = button(nav, "+", "zoom_in_btn", "secondary", 30, 28);
  zoom_lbl_ = label(nav, QStringLiteral("100%"), "zoom_lbl");
  // A fixed width keeps the buttons on both sides in place when the percentage gains or loses a
  // digit, as between 90% and 100%.
  zoom_lbl_->setFixedWidth(46);
  zoom_lbl_->setAlignment(Qt::AlignCenter);
  zoom_lbl_->setFont(theme::font(13));
  QPushButton* zoom_out = button(nav, "−", "zoom_out_btn", "secondary", 30, 28);
  // The step is read when the button is pressed.
  connect(fit, &QPushButton::clicked, this, guarded([this] { fit_page(); }));
  connect(zoom_in, &QPushButton::clicked, this, guarded([this] { change_zoom(vr::ZOOM_STEP); }));
  connect(zoom_out, &QPushButton::clicked, this, guarded([this] { change_zoom(-vr::ZOOM_STEP); }));
  row->addSpacing(2);
  row->addWidget(fit);
  row->addSpacing(2 + 12);
  row->addWidget(zoom_in);
  row->addSpacing(2);
  row->addWidget(zoom_lbl_);
  row->addSpacing(2);
  row->addWidget(zoom_out);
  return nav;
}

// The three labels of the first row start empty and are filled by later code; only the hint below
// them has a fixed text.
QWidget* VisualReviewWindow::build_status_bar() {
  QWidget* stat = transparent_row(this);
  auto* grid = new QGridLayout(stat);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(16);
  page_lbl_ = label(stat, {}, "page_lbl");
  page_lbl_->setFont(theme::font(0, true));
  risk_lbl_ = label(stat, {}, "risk_lbl");
  visit_lbl_ = label(stat, {}, "visit_lbl");
  visit_lbl_->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
  QLabel* hint = label(stat,
                       QStringLiteral("Κλικ σε πλαίσιο → αλλαγή επιλογής απόκρυψης   |   "
                                      "Σύρσιμο σε κενή περιοχή → χειροκίνητη απόκρυψη"),
                       "hint_lbl");
  hint->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
  hint->setFont(theme::font(13));
  grid->addWidget(page_lbl_, 0, 0, Qt::AlignLeft);
  grid->addWidget(risk_lbl_, 0, 1, Qt::AlignLeft);
  grid->addWidget(visit_lbl_, 0, 2, Qt::AlignLeft);
  // An empty fourth column absorbs the spare width, which keeps the labels packed at the left. The
  // hint spans the three columns before it.
  grid->setColumnStretch(3, 1);
  grid->addWidget(hint, 1, 0, 1, 3, Qt::AlignLeft);
  return stat;
}

// Connects the canvas to the window: the canvas reports presses, drags, releases, ctrl-wheel turns
// and resizes through handlers, and the window's own methods decide what they mean.
QWidget* VisualReviewWindow::build_canvas_area() {
  auto* cf = new QFrame(this);
  cf->setObjectName(QStringLiteral("canvas_frame"));
  canvas_frame_ = cf;
  auto* box = new QGridLayout(cf);
  box->setContentsMargins(0, 0, 0, 0);
  canvas_ = new ReviewCanvas(cf);
  canvas_->setObjectName(QStringLiteral("review_canvas"));
  // setScene() does not take ownership, so the scene is made a child of the canvas in order to be
  // deleted with it.
  scene_ = new QGraphicsScene(canvas_);
  canvas_->setScene(scene_);
  canvas_->set_press_handler([this](QPointF p) { canvas_press(p); });
  canvas_->set_drag_handler([this](QPointF p) { canvas_drag(p); });
  canvas_->set_release_handler([this](QPointF p) { canvas_release(p); });
  canvas_->set_ctrl_wheel_handler([this](QWheelEvent* e) { on_ctrl_scroll(e); });
  canvas_->set_resize_handler([this] { on_viewport_resize(); });
  box->addWidget(canvas_, 0, 0);
  box->setRowStretch(0, 1);
  box->setColumnStretch(0, 1);
  return cf;
}

// Creates the same two document buttons in both modes, because configure_document_buttons() sets
// their state on each refresh of the list without asking for the mode.
QWidget* VisualReviewWindow::build_document_actions() {
  QWidget* actions = transparent_row(this);
  auto* row = new QHBoxLayout(actions);
  row->setContentsMargins(0, 0, 0, 0);
  load_lbl_ = label(actions, QStringLiteral("Φόρτωση…"), "load_lbl");
  load_lbl_->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
  // On a narrow window the buttons keep their texts whole; the load text
  // gives way.
  load_lbl_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(load_lbl_, 1);
  // No click is connected here: configure_document_buttons() does that, since the command carries
  // the plan of the document shown at that time.
  document_authorize_btn_ = button(actions, "", "document_authorize_btn", "primary");
  // Starts as the text for a count of 0 and disabled, until the first refresh of the list supplies
  // the real count.
  theme::button_state(document_authorize_btn_, theme::ButtonState::disabled, "primary",
                      {.text = q(vezizeion_plan::action_text(0))});
  // The repeated-name review of the shown document; the finding list
  // enables it when the document has person findings to decide.
  grouped_review_btn_ = button(actions, "Έλεγχος επαναλαμβανόμενων ονομάτων", "grouped_review_button",
                               "secondary");
  theme::button_state(grouped_review_btn_, theme::ButtonState::disabled, "secondary");
  // One lasting connection is enough here, as the command carries no values of a particular
  // document.
  connect(grouped_review_btn_, &QPushButton::clicked, this,
          guarded([this] { open_grouped_person_review(); }));
  if (correction_mode()) {
    // Built, so that the finding list can set it, but never shown.
    document_authorize_btn_->hide();
    grouped_review_btn_->hide();
    correction_progress_ = label(actions, {}, "correction_progress");
    row->addWidget(correction_progress_);
  } else {
    row->addWidget(grouped_review_btn_);
    row->addSpacing(8);
    row->addWidget(document_authorize_btn_);
  }
  return actions;
}

// Builds the scrolling list that refresh_finding_list() fills. The sidebar's margins and fixed
// width enter the calculation in card_text_room(), which reads them from the widgets.
QWidget* VisualReviewWindow::build_sidebar() {
  auto* sidebar = new QFrame(this);
  sidebar->setObjectName(QStringLiteral("sidebar"));
  sidebar->setFixedWidth(kSidebarWidth);
  sidebar_ = sidebar;
  auto* column = new QVBoxLayout(sidebar);
  column->setContentsMargins(6, 6, 6, 6);
  QLabel* caption = label(sidebar, QStringLiteral("Ευρήματα σελίδας"), "finding_caption");
  caption->setProperty(theme::SCROLL_CAPTION_PROPERTY, true);
  column->addWidget(caption);
  finding_frame_ = new QScrollArea(sidebar);
  finding_frame_->setObjectName(QStringLiteral("finding_frame"));
  // The inner widget follows the width of the viewport. With the horizontal scroll bar off, a text
  // has to wrap within that width or part of it would be out of reach.
  finding_frame_->setWidgetResizable(true);
  finding_frame_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* rows = new QWidget;
  finding_rows_ = new QVBoxLayout(rows);
  finding_rows_->setContentsMargins(0, 0, 0, 0);
  // This stretch must remain the last item of the list: it keeps the rows at the top,
  // clear_finding_rows() spares it, and add_finding_row() inserts just before it.
  finding_rows_->addStretch(1);
  // Called after the layout is in place, as QScrollArea requires; the scroll area then owns the
  // widget.
  finding_frame_->setWidget(rows);
  column->addWidget(finding_frame_, 1);
  return sidebar;
}

// The finalize button has one command for both modes, because on_finalize() itself looks at the
// mode; only its caption differs.
QWidget* VisualReviewWindow::build_bottom_bar() {
  QWidget* bf = transparent_row(this);
  auto* row = new QHBoxLayout(bf);
  row->setContentsMargins(0, 0, 0, 0);
  QPushButton* close = button(bf, "Εφαρμογή & Κλείσιμο", "close_review_btn", "secondary");
  connect(close, &QPushButton::clicked, this, guarded([this] { on_close(); }));
  row->addWidget(close);
  row->addSpacing(10);
  finalize_btn_ = button(bf, correction_mode() ? "Εφαρμογή διόρθωσης" : "Οριστικοποίηση & Export →",
                         "finalize_btn", "primary");
  connect(finalize_btn_, &QPushButton::clicked, this, guarded([this] { on_finalize(); }));
  row->addWidget(finalize_btn_);
  row->addStretch(1);
  // Created only in correction mode. The stretch before it puts it at the right edge, and it runs
  // the same step on_finalize() falls back to when coverage is incomplete.
  if (correction_mode()) {
    next_correction_btn_ = button(bf, "Επόμενο προς διόρθωση", "next_correction_btn", "secondary");
    connect(next_correction_btn_, &QPushButton::clicked, this,
            guarded([this] { next_correction(); }));
    row->addWidget(next_correction_btn_);
  }
  return bf;
}

}  // namespace quorvel::gui
