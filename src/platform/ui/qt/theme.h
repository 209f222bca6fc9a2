// The phone's look: its colours, sizes and fonts.
#pragma once

#include <QFont>

#include "platform/ui/graphics.h"

namespace platform::ui::qt::theme {

inline constexpr COLORREF kBar = 0x1B3040;
inline constexpr COLORREF kAccent = 0x0E8088;
inline constexpr COLORREF kSelection = 0xDCF0F1;
inline constexpr COLORREF kText = 0x1E2A32;
inline constexpr COLORREF kMutedText = 0x66757F;
inline constexpr COLORREF kOutline = 0xC5CED4;
inline constexpr COLORREF kPanel = 0xF3F5F7;
inline constexpr COLORREF kWorkspace = 0x7F7F7F;
inline constexpr COLORREF kWarning = 0xD98A16;
inline constexpr COLORREF kError = 0xC8423B;

/// The object name of the scroll bars that lie on the workspace rather than on white.
inline constexpr char kCanvasScrollBar[] = "canvasScrollBar";

// In pixels of the present screen.
int SystemFontSize();
int TitleBarHeight();
int SoftKeyBarHeight();
int ScrollBarThickness();
int Margin();

QFont MakeFont(const LOGFONT& font);

/// Gives the look to every widget of the application.
void Install();

}  // namespace platform::ui::qt::theme
