/*
 * Checks the theme at three levels: the colours looked up for a button role, the palette and font
 * set on the application, and the pixels that real widgets draw. The widget tests call
 * gui_test::app() before building anything, since Qt needs an application object before any widget
 * exists. They then fix the widget sizes, show the widgets and sample the grabbed image at set
 * points, so sizes and sample points have to change together. A colour expected in the lookup
 * table also turns up in the rendered-button table, and a change to a role touches both.
 */
#include "gui/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVBoxLayout>

#include "gui/gui_test_support.h"

using namespace quorvel;
using theme::ButtonColors;

TEST(ThemeButtonColors, RolesTable) {
  struct Case {
    const char* role;
    bool disabled;
    ButtonColors want;
  };
  const char* D = theme::DISABLED_TEXT;
  // In each row the first value is the fill and the third the text colour, the same pairs the
  // rendered-button table expects: warning has WARNING_BG and WARNING in both.
  const Case cases[] = {
      {"primary",
       false,
       {theme::PRIMARY, theme::PRIMARY_HOVER, theme::CARD_BG, D, 1, theme::PRIMARY}},
      {"secondary",
       false,
       {theme::CARD_ALT_BG, theme::SECONDARY_HOVER, theme::TEXT_PRIMARY, D, 1, theme::BORDER}},
      {"danger", false, {theme::DANGER, theme::DANGER_HOVER, theme::CARD_BG, D, 1, theme::DANGER}},
      {"danger_secondary",
       false,
       {theme::DANGER_BG, "#F8DCE1", theme::DANGER, D, 1, theme::BORDER}},
      {"warning", false, {theme::WARNING_BG, "#F8E8BC", theme::WARNING, D, 1, theme::BORDER}},
      // Disabled wins over every role.
      {"danger", true, {theme::DISABLED, theme::DISABLED, D, D, 1, theme::BORDER}},
      {"primary", true, {theme::DISABLED, theme::DISABLED, D, D, 1, theme::BORDER}},
      // Anything that is not exactly a role is primary.
      {"Danger",
       false,
       {theme::PRIMARY, theme::PRIMARY_HOVER, theme::CARD_BG, D, 1, theme::PRIMARY}},
      {"", false, {theme::PRIMARY, theme::PRIMARY_HOVER, theme::CARD_BG, D, 1, theme::PRIMARY}},
      {"ok", false, {theme::PRIMARY, theme::PRIMARY_HOVER, theme::CARD_BG, D, 1, theme::PRIMARY}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(theme::button_colors(c.role, c.disabled), c.want) << c.role << " " << c.disabled;
  }
  // The defaults must give the enabled primary colours, so the first row has to stay that case if
  // the table is reordered.
  EXPECT_EQ(theme::button_colors(), cases[0].want);
}

TEST(ThemeInstall, PaletteFontAndStyle) {
  // Nothing else in this test installs the theme, so the palette and font read below are the ones
  // in place once app() returns.
  gui_test::app();
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(theme::APP_BG));
  EXPECT_EQ(QApplication::palette().color(QPalette::WindowText), QColor(theme::TEXT_PRIMARY));
  EXPECT_EQ(QApplication::palette().color(QPalette::PlaceholderText),
            QColor(theme::TEXT_SECONDARY));
  const QFont f = QApplication::font();
  ASSERT_FALSE(f.families().isEmpty());
  // QFont::families() gives the requested names, not the font that was matched, so this holds even
  // where Segoe UI is not installed.
  EXPECT_EQ(f.families().front(), QStringLiteral("Segoe UI"));
  EXPECT_EQ(f.pixelSize(), theme::BODY_SIZE);
  // The fallback covers Greek on this machine.
  EXPECT_GE(f.families().size(), 2);
  QFontMetrics metrics(f);
  // Accented vowels, vowels with dialytika and the final sigma are separate characters, so a font
  // with the bare alphabet alone would fail here. A failure prints the character code, which stays
  // readable when the glyph is missing.
  for (QChar c : QStringLiteral("ΑαΩωάέήίόύώϊϋΐΰς"))
    EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
  EXPECT_EQ(theme::font(19, true).pixelSize(), 19);
  EXPECT_TRUE(theme::font(19, true).bold());
  EXPECT_EQ(theme::font().families(), f.families());
}

namespace {

struct RenderedButton {
  // Null means that no role is ever set on the button, which must look the same as primary.
  const char* role;
  bool enabled;
  const char* fill;
  const char* text_colour;
};

}  // namespace

// The fill is read from a drawn pixel, but the text colour from the palette, because antialiased
// glyph edges blend with the fill.
TEST(ThemeWidgets, ButtonsAreDrawnInTheirRoleColours) {
  gui_test::app();
  const RenderedButton cases[] = {
      {nullptr, true, theme::PRIMARY, theme::CARD_BG},
      {"primary", true, theme::PRIMARY, theme::CARD_BG},
      {"secondary", true, theme::CARD_ALT_BG, theme::TEXT_PRIMARY},
      {"danger", true, theme::DANGER, theme::CARD_BG},
      {"danger_secondary", true, theme::DANGER_BG, theme::DANGER},
      {"warning", true, theme::WARNING_BG, theme::WARNING},
      {"danger", false, theme::DISABLED, theme::DISABLED_TEXT},
      {"secondary", false, theme::DISABLED, theme::DISABLED_TEXT},
      {"Warning", true, theme::PRIMARY, theme::CARD_BG},
  };
  for (const RenderedButton& c : cases) {
    QPushButton b(QStringLiteral("x"));
    // At 160 by 40 the sample point (12, 20) lies at half height near the left edge, inside the
    // border and well clear of the centred one-letter label.
    b.setFixedSize(160, 40);
    if (c.role != nullptr) theme::set_button_role(&b, c.role);
    b.setEnabled(c.enabled);
    b.show();
    const QImage img = b.grab().toImage();
    const QString label = QString::fromLatin1(c.role ? c.role : "(none)");
    EXPECT_EQ(img.pixelColor(12, 20), QColor(c.fill)) << label.toStdString() << c.enabled;
    EXPECT_EQ(b.palette().color(QPalette::ButtonText), QColor(c.text_colour))
        << label.toStdString();
  }
}

// Runs on a button that is already visible, so the second call has to undo the disabled look and
// repaint, not just set up a new widget.
TEST(ThemeWidgets, ButtonStateRestylesInOneCall) {
  gui_test::app();
  QPushButton b(QStringLiteral("Διαγραφή"));
  b.setFixedSize(160, 40);
  int clicks = 0;
  QObject::connect(&b, &QPushButton::clicked, [&clicks] { ++clicks; });
  b.show();
  theme::button_state(&b, theme::ButtonState::disabled, "danger");
  EXPECT_FALSE(b.isEnabled());
  EXPECT_EQ(gui_test::pixel(&b, 12, 20), QColor(theme::DISABLED));
  theme::button_state(&b, theme::ButtonState::normal, "danger",
                      theme::ButtonOptions{QStringLiteral("Οριστική διαγραφή")});
  EXPECT_TRUE(b.isEnabled());
  EXPECT_EQ(b.text(), QStringLiteral("Οριστική διαγραφή"));
  EXPECT_EQ(gui_test::pixel(&b, 12, 20), QColor(theme::DANGER));
  // click() does nothing on a disabled button, so a count of exactly 1 shows both that the button
  // is enabled again and that its connection survived the restyling.
  b.click();
  EXPECT_EQ(clicks, 1) << "what the button does is untouched";
}

TEST(ThemeWidgets, FramesEntriesAndCheckBoxes) {
  gui_test::app();
  QWidget host;
  host.setFixedSize(300, 300);
  auto* layout = new QVBoxLayout(&host);
  auto* frame = new QFrame(&host);
  frame->setFixedSize(200, 100);
  auto* entry = new QLineEdit(&host);
  entry->setFixedSize(200, 32);
  auto* on = new QCheckBox(QStringLiteral("Ναι"), &host);
  on->setChecked(true);
  auto* off = new QCheckBox(QStringLiteral("Όχι"), &host);
  layout->addWidget(frame);
  layout->addWidget(entry);
  layout->addWidget(on);
  layout->addWidget(off);
  host.show();

  // On a 200 by 100 frame, (100, 50) is the middle of the card and (100, 0) the middle of its top
  // edge, where the border runs.
  const QImage f = frame->grab().toImage();
  EXPECT_EQ(f.pixelColor(100, 50), QColor(theme::CARD_BG));
  EXPECT_EQ(f.pixelColor(100, 0), QColor(theme::BORDER));
  // Rounded by 14: the very corner is not the card's fill.
  EXPECT_NE(f.pixelColor(0, 0), QColor(theme::BORDER));
  EXPECT_EQ(f.pixelColor(14, 14), QColor(theme::CARD_BG));

  const QImage e = entry->grab().toImage();
  EXPECT_EQ(e.pixelColor(100, 0), QColor(theme::BORDER));
  EXPECT_EQ(e.pixelColor(100, 16), QColor(theme::CARD_BG));
  // With radius 8 the corner arc is centred on (8, 8). The pixel (1, 1) is more than 9 away from
  // there, so it falls outside the border.
  EXPECT_NE(e.pixelColor(1, 1), QColor(theme::BORDER)) << "corner radius 8";

  // The indicator: filled PRIMARY when ticked, CARD_BG inside when not.
  QStyleOptionButton opt;
  // The style is asked where it puts the indicator, so the sample points follow it instead of
  // assuming an offset.
  opt.initFrom(on);
  const QRect ind = on->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, on);
  EXPECT_EQ(ind.width(), 22);
  const QImage ci = on->grab().toImage();
  EXPECT_EQ(ci.pixelColor(ind.left() + 6, ind.top() + 6), QColor(theme::PRIMARY));
  const QImage co = off->grab().toImage();
  // Reuses the rectangle measured on the ticked box, which relies on the indicator's place not
  // depending on label or state.
  EXPECT_EQ(co.pixelColor(ind.left() + 6, ind.top() + 6), QColor(theme::CARD_BG));
  EXPECT_EQ(on->palette().color(QPalette::WindowText), QColor(theme::TEXT_PRIMARY));
}

TEST(ThemeWidgets, StyleSheetCarriesEveryRole) {
  const QString s = theme::style_sheet();
  // primary is not in the list because a button with no role or an unknown one already gets its
  // colours.
  for (const char* role : {"secondary", "danger", "danger_secondary", "warning"}) {
    EXPECT_TRUE(s.contains(QStringLiteral("[buttonRole=\"%1\"]").arg(QLatin1String(role)))) << role;
  }
  // The two literals are the hover fills of danger_secondary and warning from the roles table. The
  // search is case sensitive, so the sheet must spell them in upper case too.
  for (const char* colour : {"#F8DCE1", "#F8E8BC", theme::SCROLLBAR, theme::SCROLLBAR_HOVER,
                             theme::DISABLED, theme::APP_BG}) {
    EXPECT_TRUE(s.contains(QLatin1String(colour))) << colour;
  }
}
