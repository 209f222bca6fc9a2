#pragma once

#include <vector>

#include "app/resources.h"

namespace qv::app {

// All in English; the shell translates them as it shows them.
std::vector<ui::MenuResource> Menus();
std::vector<ui::MenuBarResource> MenuBars();
std::vector<ui::DialogResource> Dialogs();

}  // namespace qv::app
