// The menus that the soft keys open.
#pragma once

#include <QPoint>
#include <vector>

#include "platform/ui/window.h"

class QWidget;

namespace platform::ui {

/// The keys that stand for the left and the right soft key.
inline constexpr Qt::Key kSoftKeys[] = {Qt::Key_F2, Qt::Key_F3};

/// Opens a menu that stands on `corner` of `screen` and stays on it, above the soft keys. Each level is first
/// offered to `owner` as `WM_INITMENUPOPUP`, and the chosen command is posted to it. The menu deletes itself
/// when it closes. Its first item that can be chosen is highlighted.
QWidget* OpenPopupMenu(QWidget& screen, QPoint corner, CWnd& owner, std::vector<MenuItem> items);

}  // namespace platform::ui
