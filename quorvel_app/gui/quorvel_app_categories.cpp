// The category panel: one check box per detection switch, the three preset
// buttons, the hint under the stamp category, and the finding list's
// toolbar that the same builder places in the content area.
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <set>

#include "flow/main_window_model.h"
#include "gui/guarded.h"
#include "gui/quorvel_app.h"
#include "gui/quorvel_app_parts.h"
#include "gui/theme.h"
#include "gui/wrapping_check_box.h"
#include "report/safety_verdict.h"

namespace quorvel {

using main_window::u;

namespace {

constexpr int kColumns = 4;
// Rows 0 and 1 hold the title with the presets and the subtitle.
constexpr int kFirstBoxRow = 2;
// Subtracting one before the division keeps a full row from counting as an extra one: 8 labels
// give 2 + 7 / 4 = 3, while 9 labels give 2 + 8 / 4 = 4. The last row's bottom margin and the row
// of the stamp hint both depend on this value.
constexpr int kLastBoxRow = kFirstBoxRow + (static_cast<int>(DETECTION_OPTION_LABELS.size()) - 1) / kColumns;


// Looks the field up by name and reads it through its member pointer. A name missing from
// DETECTION_OPTION_FIELDS yields false, so its box counts as not recommended instead of raising an
// error.
bool field_value(const DetectionOptions& options, std::string_view field) {
  for (const auto& [name, member] : DETECTION_OPTION_FIELDS) {
    if (name == field) return options.*member;
  }
  return false;
}

// Starts in the secondary role; refresh_category_presets later decides which buttons become
// primary.
QPushButton* preset_button(QWidget* parent, const char* name, const char* text, int width) {
  auto* b = new QPushButton(u(text), parent);
  b->setObjectName(QString::fromUtf8(name));
  // The width is the least one: a longer text widens the button.
  b->setMinimumWidth(width);
  b->setFixedHeight(32);
  theme::set_button_role(b, "secondary");
  return b;
}

}  // namespace

// Needs an options_frame that has no layout yet, and a content area already set up for
// build_finding_toolbar. The boxes are appended to option_vars in label order, and the preset,
// refresh and hint methods work from the boxes created here.
void QuorvelApp::populate_options(bool use_recommended_defaults) {
  auto* g = new QGridLayout(options_frame);
  g->setContentsMargins(0, 0, 0, 0);
  // The grid adds no gaps of its own; they come from the holders' margins, so two neighbouring
  // cells stand 4 + 4 = 8 apart across and 3 + 3 = 6 down.
  g->setHorizontalSpacing(0);
  g->setVerticalSpacing(0);
  // Four equal columns whatever the labels: the cells take no width of
  // their own, so the equal stretch alone shares the width out.
  for (int c = 0; c < kColumns; ++c) g->setColumnStretch(c, 1);

  category_controls = new QWidget(options_frame);
  category_controls->setObjectName(QStringLiteral("category_controls"));
  auto* bar = new QHBoxLayout(category_controls);
  bar->setContentsMargins(16, 12, 16, 2);
  bar->setSpacing(0);
  g->addWidget(category_controls, 0, 2, 1, 2, Qt::AlignRight);

  auto* heading = new QLabel(u("Κατηγορίες ευαίσθητων πληροφοριών"), options_frame);
  heading->setObjectName(QStringLiteral("category_heading"));
  heading->setFont(theme::font(17, true));
  heading->setContentsMargins(16, 12, 16, 2);
  g->addWidget(heading, 0, 0, 1, 2, Qt::AlignLeft);

  auto* subtitle = new QLabel(u("Επιλέξτε τι θέλετε να εντοπιστεί και να αποκρυφθεί."), options_frame);
  subtitle->setObjectName(QStringLiteral("category_subtitle"));
  subtitle->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
  // The fixed height includes the bottom margin of 6 set below, which leaves 20 for the text.
  subtitle->setFixedHeight(20 + 6);
  subtitle->setContentsMargins(16, 0, 16, 6);
  g->addWidget(subtitle, 1, 0, 1, kColumns, Qt::AlignLeft);

  QPushButton* all = preset_button(category_controls, "category_preset_all", "Όλα", 66);
  QPushButton* ai = preset_button(category_controls, "category_preset_ai", "Προτεινόμενα για AI", 156);
  QPushButton* none = preset_button(category_controls, "category_preset_none", "Κανένα", 80);
  bar->addSpacing(8);
  bar->addWidget(all);
  bar->addSpacing(4);
  bar->addWidget(ai);
  bar->addSpacing(4);
  bar->addWidget(none);
  connect(all, &QPushButton::clicked, this, guarded([this] { set_all_category_checks(true); }));
  connect(ai, &QPushButton::clicked, this, guarded([this] { prepare_for_ai(); }));
  connect(none, &QPushButton::clicked, this, guarded([this] { set_all_category_checks(false); }));
  // The keys must match those of the sets in refresh_category_presets; a button whose key has no
  // set there stays secondary.
  category_preset_buttons = {{"all", all}, {"ai", ai}, {"none", none}};
  category_cells.clear();

  const DetectionOptions preset = prepare_for_ai_options();
  for (std::size_t i = 0; i < DETECTION_OPTION_LABELS.size(); ++i) {
    const auto& [label, field] = DETECTION_OPTION_LABELS[i];
    // Boxes fill the grid row by row: index 5 lands in row 2 + 5 / 4 = 3, column 5 % 4 = 1.
    const int row = kFirstBoxRow + static_cast<int>(i) / kColumns;
    const int column = static_cast<int>(i) % kColumns;

    auto* cell = new QFrame(options_frame);
    cell->setObjectName(QStringLiteral("category_cell_") + QString::fromUtf8(field.data(), field.size()));
    cell->setProperty(theme::CARD_CELL_PROPERTY, true);
    QSizePolicy policy = cell->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    cell->setSizePolicy(policy);
    auto* cell_layout = new QHBoxLayout(cell);
    cell_layout->setContentsMargins(10, 5, 10, 5);

    auto* box = new WrappingCheckBox(QString::fromUtf8(label.data(), label.size()), cell);
    box->setObjectName(QStringLiteral("option_") + QString::fromUtf8(field.data(), field.size()));
    box->setFont(theme::font(14));
    // Without the recommended defaults every box starts unchecked.
    box->setChecked(use_recommended_defaults && field_value(preset, field));
    cell_layout->addWidget(box, 0, Qt::AlignLeft);
    // Connected only after the initial setChecked, because the handler uses stamp_hint_label,
    // which is created after this loop.
    if (field == "stamp") {
      connect(box, &QCheckBox::toggled, this, guarded([this] { update_stamp_hint_visibility(); }));
    }

    // The outer columns keep 16 from the card's edge, the inner ones 4; the
    // last row leaves more room below.
    auto* holder = new QWidget(options_frame);
    auto* holder_layout = new QHBoxLayout(holder);
    holder_layout->setContentsMargins(column == 0 ? 16 : 4, 3, column == kColumns - 1 ? 16 : 4,
                                      row == kLastBoxRow ? 10 : 3);
    holder_layout->addWidget(cell);
    // The grid lays out the holder, not the cell, so the holder must ignore its width hint too;
    // otherwise a long label could still widen its column.
    holder->setSizePolicy(policy);
    g->addWidget(holder, row, column);

    category_cells.push_back(cell);
    option_vars.emplace_back(std::string(field), box);
  }

  stamp_hint_label = new QLabel(u(STAMP_HINT_TEXT), options_frame);
  stamp_hint_label->setObjectName(QStringLiteral("stamp_hint_label"));
  // Plain text keeps QLabel from detecting markup in the hint and rendering it as rich text.
  stamp_hint_label->setTextFormat(Qt::PlainText);
  stamp_hint_label->setFont(theme::font(13));
  stamp_hint_label->setProperty(theme::SECONDARY_TEXT_PROPERTY, true);
  stamp_hint_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  stamp_hint_label->setContentsMargins(16, 6, 16, 12);
  g->addWidget(stamp_hint_label, kLastBoxRow + 1, 0, 1, kColumns, Qt::AlignLeft);

  // No change notice exists yet, so the builder draws both itself.
  update_stamp_hint_visibility();
  refresh_category_presets();

  build_finding_toolbar();
}

// The toolbar belongs to the content area's widget, not to options_frame, so content must already
// hold a widget with a layout.
void QuorvelApp::build_finding_toolbar() {
  QWidget* body = content->widget();
  finding_controls = new QWidget(body);
  finding_controls->setObjectName(QStringLiteral("finding_controls"));
  auto* row = new QHBoxLayout(finding_controls);
  row->setContentsMargins(12, 0, 12, 8);
  row->setSpacing(0);
  auto* label = new QLabel(u("Ευρήματα:"), finding_controls);
  label->setObjectName(QStringLiteral("finding_controls_label"));
  row->addWidget(label);
  auto* all = new QPushButton(u("✓ Όλα"), finding_controls);
  all->setObjectName(QStringLiteral("finding_check_all"));
  all->setMinimumWidth(70);
  theme::set_button_role(all, "secondary");
  auto* none = new QPushButton(u("✗ Κανένα"), finding_controls);
  none->setObjectName(QStringLiteral("finding_check_none"));
  none->setMinimumWidth(90);
  theme::set_button_role(none, "secondary");
  row->addSpacing(8);
  row->addWidget(all);
  row->addSpacing(4);
  row->addWidget(none);
  // The cast is unchecked: the body's layout has to be a QGridLayout, and row 6 of column 0 is the
  // cell the toolbar occupies.
  static_cast<QGridLayout*>(body->layout())->addWidget(finding_controls, 6, 0, Qt::AlignLeft);
  // Hidden until the detailed review shows it in this cell.
  finding_controls->hide();
}

void QuorvelApp::set_all_category_checks(bool value) {
  for (const auto& [field, box] : option_vars) box->setChecked(value);
  // A box emits toggled only when its state changes, so this call also covers a stamp box that
  // already had the value.
  update_stamp_hint_visibility();
}

// Applies the preset in both directions: boxes outside it are cleared, so earlier manual choices
// do not survive.
void QuorvelApp::prepare_for_ai() {
  const DetectionOptions preset = prepare_for_ai_options();
  for (const auto& [field, box] : option_vars) box->setChecked(field_value(preset, field));
  update_stamp_hint_visibility();
}

// Marks a preset button primary only when the checked fields equal its set exactly; one extra or
// missing box makes it secondary again. Before the buttons exist there is nothing to mark.
void QuorvelApp::refresh_category_presets() {
  if (category_preset_buttons.empty()) return;
  const DetectionOptions preset = prepare_for_ai_options();
  std::set<std::string> selection, every, recommended;
  for (const auto& [field, box] : option_vars) {
    every.insert(field);
    if (box->isChecked()) selection.insert(field);
    // Only fields that have a box are collected, so a recommended field without one cannot keep
    // the selection from matching.
    if (field_value(preset, field)) recommended.insert(field);
  }
  // The sets may coincide: if the preset recommended every box, checking them all would mark both
  // "all" and "ai". The empty set matches when no box is checked.
  const std::map<std::string, std::set<std::string>> sets = {
      {"all", every}, {"none", {}}, {"ai", recommended}};
  for (const auto& [key, button] : category_preset_buttons) {
    const auto it = sets.find(key);
    const bool matches = it != sets.end() && it->second == selection;
    theme::set_button_role(button, matches ? "primary" : "secondary");
  }
}

// Requires stamp_hint_label to exist. If there is no stamp box, the hint is hidden.
void QuorvelApp::update_stamp_hint_visibility() {
  const QCheckBox* stamp = option_box("stamp");
  stamp_hint_label->setVisible(stamp != nullptr && stamp->isChecked());
}

}  // namespace quorvel
