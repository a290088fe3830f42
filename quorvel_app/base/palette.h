// The program's colours, "#RRGGBB", kept free of the GUI toolkit so that
// the core's result states can name them; gui/theme.h draws with them.
#pragma once

namespace quorvel::palette {

// Gives colours as compile-time string constants, inline so that the sources including them share
// one definition of each. They are plain pointers to literals: they stay valid for the whole run,
// and == on two of them compares addresses, not text.
inline constexpr const char* APP_BG = "#F3F7FC";
inline constexpr const char* CARD_BG = "#FFFFFF";
inline constexpr const char* CARD_ALT_BG = "#F7FAFE";
inline constexpr const char* BORDER = "#D8E3EF";
inline constexpr const char* TEXT_PRIMARY = "#162744";
inline constexpr const char* TEXT_SECONDARY = "#60748F";
inline constexpr const char* PRIMARY = "#2469D8";
inline constexpr const char* PRIMARY_HOVER = "#1C55B5";
inline constexpr const char* SECONDARY_HOVER = "#E8F0FB";
inline constexpr const char* SUCCESS = "#22734F";
inline constexpr const char* WARNING = "#8A6200";
inline constexpr const char* DANGER = "#B42332";
inline constexpr const char* DANGER_HOVER = "#8F1C29";
inline constexpr const char* TECHNICAL = "#765A32";
inline constexpr const char* DISABLED = "#E5EBF2";
inline constexpr const char* DISABLED_TEXT = "#728198";
inline constexpr const char* SCROLLBAR = "#B5C4D7";
inline constexpr const char* SCROLLBAR_HOVER = "#849AB7";
inline constexpr const char* SUCCESS_BG = "#EAF8F1";
inline constexpr const char* WARNING_BG = "#FFF5DC";
inline constexpr const char* DANGER_BG = "#FDEEF0";
// These three borrow an earlier constant instead of holding a colour of their own, so they must
// stay below it, and a new CARD_BG changes PRIMARY_TEXT as well.
inline constexpr const char* PRIMARY_TEXT = CARD_BG;
inline constexpr const char* INPUT_BG = CARD_ALT_BG;
inline constexpr const char* INPUT_BORDER = BORDER;

}  // namespace quorvel::palette
