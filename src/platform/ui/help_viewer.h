// The phone's help viewer, as the desktop plays it.
#pragma once

#include "platform/ui/types.h"

namespace platform::ui {

/// Shows the HTML page at `path`, scrolled to the element named `anchor`, in a window of its own that lies
/// over the screen; a page already shown gives way to it. The reader follows the page's links to its anchors
/// and to the other pages of its folder, and closes the window with Esc. Links that lead out of the folder do
/// nothing. Nothing is started beside the program. Returns false, and shows nothing, when the page cannot be
/// read.
bool ShowHelpViewer(CStringView path, CStringView anchor);

}  // namespace platform::ui
