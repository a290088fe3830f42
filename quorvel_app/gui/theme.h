// The program's one fixed light look: the palette, the sizes, the default
// font, the five button roles and the defaults of every widget kind, installed
// as the application's style, palette and style sheet before the first window
// is created. There is no dark mode and no appearance setting.
#pragma once

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <string_view>

#include "base/palette.h"

class QLabel;
class QPushButton;
class QWidget;

namespace quorvel::theme {

// The palette (base/palette.h), reachable as theme::APP_BG and so on.
using namespace quorvel::palette;

// Sizes, in logical pixels.
inline constexpr int CARD_RADIUS = 14;
inline constexpr int BODY_SIZE = 15;
inline constexpr int HELPER_SIZE = 13;

inline constexpr const char* FONT_FAMILY = "Segoe UI";

// Font families in order of preference: "Segoe UI", then a family installed
// on this machine that covers Greek (DejaVu Sans where present).
QStringList font_families();

// The default font at `pixel_size` (BODY_SIZE when 0), bold when asked.
QFont font(int pixel_size = 0, bool bold = false);

// Colours of a button role, in the order the roles table gives them.
struct ButtonColors {
  std::string fg_color;
  std::string hover_color;
  std::string text_color;
  std::string text_color_disabled;
  int border_width = 1;
  std::string border_color;
  bool operator==(const ButtonColors&) const = default;
};

// Roles are "primary", "secondary", "danger", "danger_secondary" and
// "warning" (exact, case-sensitive); any other string is "primary".
// `disabled` wins over every role.
ButtonColors button_colors(std::string_view role = "primary", bool disabled = false);

// Dynamic property that marks a label as the caption of a scrolled list
// (drawn on CARD_ALT_BG): label->setProperty(SCROLL_CAPTION_PROPERTY, true).
inline constexpr const char* SCROLL_CAPTION_PROPERTY = "scrollCaption";

// Dynamic property that draws a label in TEXT_SECONDARY:
// label->setProperty(SECONDARY_TEXT_PROPERTY, true).
inline constexpr const char* SECONDARY_TEXT_PROPERTY = "secondaryText";

// Dynamic property that draws a label as a badge in a state's colours:
// label->setProperty(BADGE_PROPERTY, "success") (SUCCESS on SUCCESS_BG) or
// "danger" (DANGER on DANGER_BG).
inline constexpr const char* BADGE_PROPERTY = "badge";

// Dynamic property that draws a plain frame as a cell inside a card
// (CARD_ALT_BG, no border, corner radius 8): frame->setProperty(CARD_CELL_PROPERTY, true).
inline constexpr const char* CARD_CELL_PROPERTY = "cardCell";

// Dynamic property that takes a small button's padding away, so that a
// one-character text fits into a button of about 30 pixels:
// button->setProperty(COMPACT_BUTTON_PROPERTY, true).
inline constexpr const char* COMPACT_BUTTON_PROPERTY = "compactButton";

// Draws a label's text in one of the palette's SUCCESS, WARNING or DANGER
// colours (std::invalid_argument for any other colour); the style sheet
// picks the colour through the label's TEXT_TONE_PROPERTY.
inline constexpr const char* TEXT_TONE_PROPERTY = "textTone";
void set_text_color(QLabel* label, std::string_view colour);

// Draws a badge label on SUCCESS_BG or WARNING_BG with its text in SUCCESS
// or WARNING, the two chosen apart (std::invalid_argument for any other
// colour).
void set_badge_colors(QLabel* label, std::string_view background, std::string_view text);

// Gives a button a role at creation; the style sheet draws it in the role's
// colours (and in the disabled colours while it is disabled).
void set_button_role(QPushButton* button, std::string_view role);

enum class ButtonState { normal, disabled };

// `text` as a button or check box draws it literally: a single "&" would mark
// a shortcut letter and vanish, so each one is doubled.
QString button_label(QString text);

// Further options that button_state passes on to the button (a text through
// button_label).
struct ButtonOptions {
  std::optional<QString> text;
};

// Restyles `button` for a state that the caller has decided: sets the state,
// the role's colours for that state and the further options together. What
// the button does on a click is left alone.
void button_state(QPushButton* button, ButtonState state, std::string_view role = "primary",
                  const ButtonOptions& further = {});

// Colours of the plain scroll bars beside a scrolled canvas.
struct ScrollbarColors {
  std::string background = SCROLLBAR;
  std::string activebackground = SCROLLBAR_HOVER;
  std::string troughcolor = CARD_ALT_BG;
  int borderwidth = 0;
  std::string relief = "flat";
};
ScrollbarColors scrollbar_colors();

// The application style sheet that install sets: every widget kind's
// defaults and the button roles.
QString style_sheet();

// Installs the look on the running QApplication: the Fusion style (with the
// themed check box indicator), the light palette, the default font and the
// style sheet. Call once, after the QApplication exists and before the first
// window. Throws std::runtime_error when there is no QApplication or the
// Fusion style is missing.
void install();

// The branding module's brand header for `parent`, unchanged.
QWidget* brand_header(QWidget* parent);

}  // namespace quorvel::theme
