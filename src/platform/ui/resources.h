// The forms in which a program describes its strings, pictures, menus and dialogs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/ui/types.h"

namespace platform::ui {

struct StringResource {
  Id id;
  CStringView text;
};

struct BitmapResource {
  Id id;
  CSize size;
  /// PNG files of the same picture, from coarse to fine.
  std::vector<std::span<const uint8_t>> renditions;
};

/// A command, a sub-menu when it has items, or a separator when it has no text.
struct MenuItem {
  CString text;
  Id command = 0;
  std::vector<MenuItem> items;
  bool enabled = true;
  bool checked = false;
};

struct MenuResource {
  Id id;
  std::vector<MenuItem> popups;
};

struct SoftKeyTemplate {
  Id command;
  Id text;                      ///< A string resource.
  std::optional<size_t> popup;  ///< The popup of the bar's menu that the key opens in place of its command.
};

struct MenuBarResource {
  Id id;
  Id menu;
  std::vector<SoftKeyTemplate> keys;
};

enum class ControlClass { Static, Edit, Button, Trackbar, ListView };

/// What a control does with the width that the window has beyond the screen's.
enum class Anchor { Left, Stretch, Right };

struct ControlTemplate {
  ControlClass type;
  Id id;
  CStringView text;
  uint32_t style;
  CRect rect;  ///< On the small screen; the large one doubles it.
  Anchor anchor = Anchor::Stretch;
};

struct DialogResource {
  Id id;
  CStringView caption;
  int font_points;
  std::vector<ControlTemplate> controls;
};

struct ResourceModule {
  std::span<const StringResource> strings;
  std::vector<BitmapResource> bitmaps;
  std::vector<MenuResource> menus;
  std::vector<MenuBarResource> menu_bars;
  std::vector<DialogResource> dialogs;
};

/// Makes `module`, which must last as long as the program, the one in which resources are looked up.
void SetResourceModule(const ResourceModule& module);

/// Empty when there is no such string.
CStringView LoadString(Id id);

/// Each is null when there is no such resource.
const BitmapResource* FindBitmap(Id id);
const MenuResource* FindMenu(Id id);
const MenuBarResource* FindMenuBar(Id id);
const DialogResource* FindDialog(Id id);

}  // namespace platform::ui
