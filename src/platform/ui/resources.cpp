#include "platform/ui/resources.h"

#include <algorithm>

namespace platform::ui {
namespace {

const ResourceModule* current_module = nullptr;

template <typename Table>
const typename Table::value_type* Find(const Table& table, Id id) {
  const auto found = std::ranges::find(table, id, &Table::value_type::id);
  return found == table.end() ? nullptr : &*found;
}

}  // namespace

void SetResourceModule(const ResourceModule& module) { current_module = &module; }

CStringView LoadString(Id id) {
  const StringResource* string = Find(current_module->strings, id);
  return string ? string->text : CStringView();
}

const BitmapResource* FindBitmap(Id id) { return Find(current_module->bitmaps, id); }
const MenuResource* FindMenu(Id id) { return Find(current_module->menus, id); }
const MenuBarResource* FindMenuBar(Id id) { return Find(current_module->menu_bars, id); }
const DialogResource* FindDialog(Id id) { return Find(current_module->dialogs, id); }

}  // namespace platform::ui
