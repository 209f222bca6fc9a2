/*
 * Builds a soft key's menu as a tree of Qt menus and turns the chosen item into a posted command.
 * The first level has the screen as its parent and each submenu the menu above it, a chain that
 * `keyPressEvent` follows to close them all.
 */
#include "platform/ui/qt/popup_menu.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <algorithm>

#include "platform/ui/qt/peer.h"
#include "platform/ui/qt/theme.h"

namespace platform::ui {
namespace {

class Menu final : public QMenu {
 public:
  Menu(QWidget& screen, QWidget* parent, CWnd& owner, std::vector<MenuItem> items)
      : QMenu(parent), m_screen(screen) {
    owner.SendInitMenuPopup(items);
    for (MenuItem& item : items) {
      if (item.text.empty()) {
        addSeparator();
      } else if (item.items.empty()) {
        AddCommand(owner, item);
      } else {
        addMenu(new Menu(screen, this, owner, std::move(item.items)))->setText(ToQt(item.text));
      }
    }
  }

 private:
  void AddCommand(CWnd& owner, const MenuItem& item) {
    QAction* action = addAction(ToQt(item.text));
    action->setEnabled(item.enabled);
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
    // Tied to the owner's peer, so an action triggered after the peer is gone posts nothing.
    connect(action, &QAction::triggered, &owner.GetPeer(),
            [&owner, command = item.command] { owner.PostMessage(WM_COMMAND, command); });
  }

  void showEvent(QShowEvent*) override {
    const QRect bounds(m_screen.mapToGlobal(QPoint()),
                       m_screen.size() - QSize(0, qt::theme::SoftKeyBarHeight()));
    // On a screen 480 wide, a menu of 200 at 400 moves to 280. The outer maximum wins for a menu
    // too large to fit, which keeps its top left corner visible.
    move(std::max(bounds.left(), std::min(x(), bounds.right() + 1 - width())),
         std::max(bounds.top(), std::min(y(), bounds.bottom() + 1 - height())));
  }

  void keyPressEvent(QKeyEvent* event) override {
    if (std::ranges::count(kSoftKeys, event->key()) == 0) return QMenu::keyPressEvent(event);
    for (QWidget* menu = this; menu != &m_screen; menu = menu->parentWidget()) menu->close();
  }

  QWidget& m_screen;
};

}  // namespace

QWidget* OpenPopupMenu(QWidget& screen, QPoint corner, CWnd& owner, std::vector<MenuItem> items) {
  auto* menu = new Menu(screen, &screen, owner, std::move(items));
  // A press on the soft key closes the menu and must not open it again.
  menu->setAttribute(Qt::WA_NoMouseReplay);
  // Deletion waits for the event loop, because Qt hides the menu before it triggers the chosen
  // action.
  QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
  const QSize size = menu->sizeHint();
  // A corner with x above 0 is the menu's lower right one: with x at 480, a menu of 200 by 150
  // opens at 280 and 150 above the corner.
  menu->popup(screen.mapToGlobal(corner - QPoint(corner.x() > 0 ? size.width() : 0, size.height())));
  // So that the first arrow or Return acts on the menu, as the phone's do. Unlike `setActiveAction`, the key
  // highlights a submenu without opening it.
  QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
  QCoreApplication::sendEvent(menu, &down);
  return menu;
}

}  // namespace platform::ui
