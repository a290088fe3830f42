/*
 * Gives the application its light look through a palette, a font, a Fusion-based style that paints
 * check boxes itself, and one style sheet. install() puts them in place and needs an existing
 * QApplication. From then on buttons and labels are coloured by dynamic properties: the setters
 * write a property that a selector from style_sheet() matches, then unpolish and polish the widget
 * so that the rules are looked up again. A new button role therefore has to be added both to
 * button_colors() and to the loop in style_sheet().
 */
#include "gui/theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <stdexcept>

#include "gui/branding.h"

namespace quorvel::theme {

namespace {

constexpr const char* kRoleProperty = "buttonRole";
constexpr int kCheckBoxSize = 22;
constexpr int kCheckBoxRadius = 5;
constexpr int kCheckBoxBorder = 2;

// Fusion with the check box indicator drawn in the theme's colours: a rounded
// square with a SCROLLBAR_HOVER border, filled PRIMARY with a CARD_BG tick
// when checked.
class ThemeStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  int pixelMetric(PixelMetric metric, const QStyleOption* option,
                  const QWidget* widget) const override {
    if (metric == PM_IndicatorWidth || metric == PM_IndicatorHeight) return kCheckBoxSize;
    if (metric == PM_CheckBoxLabelSpacing) return 8;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_IndicatorCheckBox) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    const bool enabled = option->state & State_Enabled;
    // A partly checked box is filled like a checked one; only the mark drawn further down tells
    // them apart.
    const bool on = option->state & (State_On | State_NoChange);
    const bool hover = enabled && (option->state & State_MouseOver);
    QColor fill = on ? QColor(hover ? PRIMARY_HOVER : PRIMARY) : QColor(CARD_BG);
    QColor border = on ? fill : QColor(SCROLLBAR_HOVER);
    if (!enabled) {
      fill = on ? QColor(DISABLED_TEXT) : QColor(DISABLED);
      border = QColor(on ? DISABLED_TEXT : BORDER);
    }
    // The painter belongs to the caller: save() and restore() keep this pen, brush and
    // antialiasing from reaching what is drawn next.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    // The pen is centred on the outline, so half of its 2 pixels falls outside r. The inset of 1
    // makes up for that: a 22 pixel box gives r from 1 to 21 and a stroke from 0 to 22. A wider
    // border needs a larger inset.
    QRectF r = QRectF(option->rect).adjusted(1, 1, -1, -1);
    painter->setPen(QPen(border, kCheckBoxBorder));
    painter->setBrush(fill);
    painter->drawRoundedRect(r, kCheckBoxRadius, kCheckBoxRadius);
    if (option->state & State_On) {
      QPen tick(QColor(CARD_BG), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
      painter->setPen(tick);
      painter->setBrush(Qt::NoBrush);
      QPainterPath path;
      // The points are fractions of r, so the tick scales with the box. With r from 1 to 21 it
      // runs from (5.8, 11.4) down to (9.4, 15) and up to (16.2, 7.4).
      path.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
      path.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.70);
      path.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.32);
      painter->drawPath(path);
    } else if (option->state & State_NoChange) {
      painter->setPen(QPen(QColor(CARD_BG), 2.4, Qt::SolidLine, Qt::RoundCap));
      painter->drawLine(QPointF(r.left() + r.width() * 0.28, r.center().y()),
                        QPointF(r.right() - r.width() * 0.28, r.center().y()));
    }
    painter->restore();
  }
};

QString q(const char* s) { return QString::fromLatin1(s); }
QString q(const std::string& s) { return QString::fromStdString(s); }

// One role's rules: its colours, its hover fill, and no separate border
// where the border takes the fill.
QString button_rules(const QString& selector, const ButtonColors& c) {
  // All values go into one arg() call, so a % inside one is not read as a marker. The :enabled in
  // the hover rule keeps a disabled button from changing under the mouse.
  return QStringLiteral(
             "%1 { background-color: %2; color: %3; border: %4px solid %5; }\n"
             "%1:hover:enabled { background-color: %6; }\n")
      .arg(selector, q(c.fg_color), q(c.text_color), QString::number(c.border_width),
           q(c.border_color), q(c.hover_color));
}

QPalette light_palette() {
  QPalette p;
  auto set = [&p](QPalette::ColorRole role, const char* colour) {
    p.setColor(QPalette::All, role, QColor(colour));
  };
  set(QPalette::Window, APP_BG);
  set(QPalette::WindowText, TEXT_PRIMARY);
  set(QPalette::Base, CARD_BG);
  set(QPalette::AlternateBase, CARD_ALT_BG);
  set(QPalette::Text, TEXT_PRIMARY);
  set(QPalette::Button, CARD_ALT_BG);
  set(QPalette::ButtonText, TEXT_PRIMARY);
  set(QPalette::BrightText, CARD_BG);
  set(QPalette::Highlight, PRIMARY);
  set(QPalette::HighlightedText, CARD_BG);
  set(QPalette::PlaceholderText, TEXT_SECONDARY);
  set(QPalette::ToolTipBase, CARD_BG);
  set(QPalette::ToolTipText, TEXT_PRIMARY);
  set(QPalette::Link, PRIMARY);
  set(QPalette::LinkVisited, PRIMARY_HOVER);
  set(QPalette::Light, CARD_BG);
  set(QPalette::Midlight, CARD_ALT_BG);
  set(QPalette::Mid, BORDER);
  set(QPalette::Dark, SCROLLBAR);
  set(QPalette::Shadow, SCROLLBAR_HOVER);
  // set() writes to all colour groups, Disabled included, so these have to follow it; placed
  // earlier they would be overwritten.
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    p.setColor(QPalette::Disabled, role, QColor(DISABLED_TEXT));
  }
  p.setColor(QPalette::Disabled, QPalette::Button, QColor(DISABLED));
  return p;
}

}  // namespace

// The theme's family comes first, then at most one fallback for glyphs it lacks. DejaVu Sans is
// added when it is among the installed Greek families; failing that, the first Greek family, but
// only if FONT_FAMILY is not itself listed as Greek. With no Greek family installed the list stays
// at one name.
QStringList font_families() {
  QStringList out{q(FONT_FAMILY)};
  const QStringList greek = QFontDatabase::families(QFontDatabase::Greek);
  if (greek.contains(QStringLiteral("DejaVu Sans"))) {
    out << QStringLiteral("DejaVu Sans");
  } else if (!greek.isEmpty() && !greek.contains(q(FONT_FAMILY))) {
    out << greek.front();
  }
  return out;
}

QFont font(int pixel_size, bool bold) {
  QFont f;
  f.setFamilies(font_families());
  f.setPixelSize(pixel_size > 0 ? pixel_size : BODY_SIZE);
  f.setBold(bold);
  return f;
}

// The style sheet takes its button colours from here as well. Disabled wins over the role, and a
// role not tested for, "primary" among them, takes the last branch and gets the primary colours
// without an error.
ButtonColors button_colors(std::string_view role, bool disabled) {
  ButtonColors c;
  if (disabled) {
    c.fg_color = DISABLED;
    c.hover_color = DISABLED;
    c.text_color = DISABLED_TEXT;
  } else if (role == "secondary") {
    c.fg_color = CARD_ALT_BG;
    c.hover_color = SECONDARY_HOVER;
    c.text_color = TEXT_PRIMARY;
  } else if (role == "danger") {
    c.fg_color = DANGER;
    c.hover_color = DANGER_HOVER;
    c.text_color = CARD_BG;
  } else if (role == "danger_secondary") {
    c.fg_color = DANGER_BG;
    c.hover_color = "#F8DCE1";
    c.text_color = DANGER;
  } else if (role == "warning") {
    c.fg_color = WARNING_BG;
    c.hover_color = "#F8E8BC";
    c.text_color = WARNING;
  } else {
    c.fg_color = PRIMARY;
    c.hover_color = PRIMARY_HOVER;
    c.text_color = CARD_BG;
  }
  c.text_color_disabled = DISABLED_TEXT;
  c.border_width = 1;
  // Primary and danger have no border colour of their own: theirs takes the fill, so it does not
  // show at rest, yet its 1 pixel keeps the button's size equal across roles.
  const bool own_border =
      disabled || role == "secondary" || role == "danger_secondary" || role == "warning";
  c.border_color = own_border ? std::string(BORDER) : c.fg_color;
  return c;
}

// Only sets a property; the colours come from the rule that matches it. "primary", like an unknown
// name, matches no role rule and so keeps the plain QPushButton colours.
void set_button_role(QPushButton* button, std::string_view role) {
  button->setProperty(kRoleProperty, QString::fromUtf8(role.data(), static_cast<int>(role.size())));
  // A property change only shows after the style sheet is applied again.
  button->style()->unpolish(button);
  button->style()->polish(button);
  button->update();
}

// Qt reads a single & in a button's text as the mark of a shortcut key: "A & B" becomes "A && B"
// and shows as "A & B". Pass the text unescaped, since a second pass would double it again.
QString button_label(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

// The role is kept while the button is disabled, since the disabled colours come from the style
// sheet's :disabled rule; enabling it again brings the role's colours back. Without a text in
// `further` the present one stays.
void button_state(QPushButton* button, ButtonState state, std::string_view role,
                  const ButtonOptions& further) {
  button->setEnabled(state != ButtonState::disabled);
  if (further.text) button->setText(button_label(*further.text));
  set_button_role(button, role);
}

ScrollbarColors scrollbar_colors() { return ScrollbarColors{}; }

namespace {

// Read in both directions: set_text_color() looks up the tone of a colour, style_sheet() writes a
// rule for each tone. An entry added here serves both.
constexpr std::pair<const char*, const char*> kTextTones[] = {
    {"success", SUCCESS}, {"warning", WARNING}, {"danger", DANGER}};

}  // namespace

void set_text_color(QLabel* label, std::string_view colour) {
  for (const auto& [tone, value] : kTextTones) {
    // Compares the characters, so the colour has to be written exactly as in the table, letter
    // case included.
    if (colour != value) continue;
    label->setProperty(TEXT_TONE_PROPERTY, QString::fromLatin1(tone));
    label->style()->unpolish(label);
    label->style()->polish(label);
    return;
  }
  throw std::invalid_argument("no text tone for colour " + std::string(colour));
}

void set_badge_colors(QLabel* label, std::string_view background, std::string_view text) {
  const auto tone = [](std::string_view colour, const char* success, const char* warning) {
    if (colour == success) return QStringLiteral("success");
    if (colour == warning) return QStringLiteral("warning");
    throw std::invalid_argument("no badge colour " + std::string(colour));
  };
  // Both tones are found before a property is set, so a colour that throws leaves the label as it
  // was. WARNING_BG with SUCCESS gives the fill "warning" and the ink "success", for which the
  // style sheet has a rule naming both properties.
  const QString fill = tone(background, SUCCESS_BG, WARNING_BG);
  const QString ink = tone(text, SUCCESS, WARNING);
  label->setProperty(BADGE_PROPERTY, fill);
  label->setProperty(TEXT_TONE_PROPERTY, ink);
  label->style()->unpolish(label);
  label->style()->polish(label);
}

// Where two selectors weigh the same, Qt lets the later rule win, so the order of the blocks
// matters.
QString style_sheet() {
  QString s;
  s += QStringLiteral("QMainWindow, QDialog { background-color: %1; }\n").arg(q(APP_BG));
  // Cards: plain frames (not their many subclasses such as labels).
  s += QStringLiteral(
           ".QFrame { border: 1px solid %1; border-radius: %2px; background-color: %3; }\n")
           .arg(q(BORDER), QString::number(CARD_RADIUS), q(CARD_BG));
  // Buttons: corner radius 8 and the primary colours by default, one rule set
  // per role, and the disabled colours over every role.
  s += QStringLiteral("QPushButton { border-radius: 8px; padding: 4px 14px; min-height: 20px; }\n");
  s += button_rules(QStringLiteral("QPushButton"), button_colors());
  for (const char* role : {"secondary", "danger", "danger_secondary", "warning"}) {
    s += button_rules(QStringLiteral("QPushButton[%1=\"%2\"]").arg(q(kRoleProperty), q(role)),
                      button_colors(role));
  }
  s += QStringLiteral("QPushButton[%1=\"true\"] { padding: 0px; }\n")
           .arg(q(COMPACT_BUTTON_PROPERTY));
  const ButtonColors off = button_colors("primary", true);
  // Naming the property without a value matches every role, and together with :disabled it
  // outweighs the rule of a single role.
  s += QStringLiteral(
           "QPushButton:disabled, QPushButton[%1]:disabled { background-color: %2; color: %3; "
           "border: %4px solid %5; }\n")
           .arg(q(kRoleProperty), q(off.fg_color), q(off.text_color_disabled),
                QString::number(off.border_width), q(off.border_color));
  s += QStringLiteral("QLabel { color: %1; }\n").arg(q(TEXT_PRIMARY));
  s += QStringLiteral("QLabel[%1=\"true\"] { background-color: %2; }\n")
           .arg(q(SCROLL_CAPTION_PROPERTY), q(CARD_ALT_BG));
  s += QStringLiteral("QLabel[%1=\"true\"] { color: %2; }\n")
           .arg(q(SECONDARY_TEXT_PROPERTY), q(TEXT_SECONDARY));
  for (const auto& [tone, colour] : kTextTones) {
    s += QStringLiteral("QLabel[%1=\"%2\"] { color: %3; }\n")
             .arg(q(TEXT_TONE_PROPERTY), q(tone), q(colour));
  }
  // These follow the tone rules with equal weight, so a badge's own text colour beats its tone.
  // The mixed pairs below therefore name both properties, which makes them outweigh this.
  s += QStringLiteral(
           "QLabel[%1=\"success\"] { color: %2; background-color: %3; border-radius: 12px; }\n"
           "QLabel[%1=\"danger\"] { color: %4; background-color: %5; border-radius: 10px; }\n")
           .arg(q(BADGE_PROPERTY), q(SUCCESS), q(SUCCESS_BG), q(DANGER), q(DANGER_BG));
  // A badge's fill and its text colour are chosen apart (set_badge_colors).
  s += QStringLiteral(
           "QLabel[%1=\"warning\"] { color: %2; background-color: %3; border-radius: 10px; }\n"
           "QLabel[%1=\"success\"][%4=\"warning\"] { color: %2; }\n"
           "QLabel[%1=\"warning\"][%4=\"success\"] { color: %5; }\n")
           .arg(q(BADGE_PROPERTY), q(WARNING), q(WARNING_BG), q(TEXT_TONE_PROPERTY), q(SUCCESS));
  s += QStringLiteral(
           ".QFrame[%1=\"true\"] { border: none; border-radius: 8px; background-color: %2; }\n")
           .arg(q(CARD_CELL_PROPERTY), q(CARD_ALT_BG));
  s += QStringLiteral(
           "QLineEdit { border-radius: 8px; border: 1px solid %1; background-color: %2; "
           "color: %3; padding: 3px 6px; }\n")
           .arg(q(BORDER), q(CARD_BG), q(TEXT_PRIMARY));
  s += QStringLiteral(
           "QPlainTextEdit, QTextEdit { border-radius: 8px; border: 1px solid %1; "
           "background-color: %2; color: %3; padding: 4px; }\n")
           .arg(q(BORDER), q(CARD_ALT_BG), q(TEXT_PRIMARY));
  // No ::indicator rule here: a styled indicator would be painted by the style sheet instead of
  // ThemeStyle.
  s += QStringLiteral("QCheckBox { color: %1; spacing: 8px; }\nQCheckBox:disabled { color: %2; }\n")
           .arg(q(TEXT_PRIMARY), q(DISABLED_TEXT));
  s += QStringLiteral(
           "QProgressBar { background-color: %1; border: 1px solid %2; border-radius: 4px; "
           "color: %3; text-align: center; }\n"
           "QProgressBar::chunk { background-color: %4; border-radius: 3px; }\n")
           .arg(q(DISABLED), q(BORDER), q(TEXT_PRIMARY), q(PRIMARY));
  // A bar of 14 less the handle's margin of 2 on each side leaves 10, and a radius of 5 rounds its
  // ends fully. The zero-sized add-line and sub-line remove the arrow buttons.
  s += QStringLiteral(
           "QScrollBar:vertical { background: %1; width: 14px; margin: 0; border: none; }\n"
           "QScrollBar:horizontal { background: %1; height: 14px; margin: 0; border: none; }\n"
           "QScrollBar::handle { background: %2; border-radius: 5px; margin: 2px; }\n"
           "QScrollBar::handle:vertical { min-height: 28px; }\n"
           "QScrollBar::handle:horizontal { min-width: 28px; }\n"
           "QScrollBar::handle:hover { background: %3; }\n"
           "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; "
           "background: none; }\n"
           "QScrollBar::add-page, QScrollBar::sub-page { background: none; }\n")
           .arg(q(CARD_ALT_BG), q(SCROLLBAR), q(SCROLLBAR_HOVER));
  // Option menus (fixed choices) and combo boxes (editable).
  s += QStringLiteral(
           "QComboBox { background-color: %1; color: %2; border: 1px solid %1; "
           "border-radius: 6px; padding: 3px 8px; }\n"
           "QComboBox:editable { background-color: %3; border: 1px solid %4; }\n"
           "QComboBox:disabled { color: %5; }\n"
           "QComboBox::drop-down { background-color: %6; width: 24px; border: none; "
           "border-top-right-radius: 6px; border-bottom-right-radius: 6px; }\n"
           "QComboBox::drop-down:hover { background-color: %4; }\n")
           .arg(q(CARD_ALT_BG), q(TEXT_PRIMARY), q(CARD_BG), q(BORDER), q(DISABLED_TEXT),
                q(SECONDARY_HOVER));
  // Drop-down menus.
  s += QStringLiteral(
           "QMenu, QComboBox QAbstractItemView { background-color: %1; color: %2; "
           "border: 1px solid %3; selection-background-color: %4; selection-color: %2; }\n"
           "QMenu::item:selected { background-color: %4; color: %2; }\n")
           .arg(q(CARD_BG), q(TEXT_PRIMARY), q(BORDER), q(SECONDARY_HOVER));
  return s;
}

// Both checks come before the first change, so a call that throws there leaves the application's
// look alone.
void install() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  if (app == nullptr) throw std::runtime_error("theme: no QApplication to install into");
  QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
  if (fusion == nullptr) throw std::runtime_error("theme: the Fusion style is not available");
  // Ownership moves on twice: the proxy takes the Fusion style, and the application takes the
  // proxy.
  QApplication::setStyle(new ThemeStyle(fusion));
  QApplication::setPalette(light_palette());
  QApplication::setFont(font());
  app->setStyleSheet(style_sheet());
}

QWidget* brand_header(QWidget* parent) { return branding::brand_header(parent); }

}  // namespace quorvel::theme
