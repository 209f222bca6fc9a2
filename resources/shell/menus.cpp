/*
 * Builds the menus and the button bars at the bottom of the screens as plain tables. A bar names
 * the menu it draws on, and a button that opens a popup carries that popup's position in the menu,
 * so the two tables must change together. Bars without a menu have buttons that just send a
 * command. The helpers build nested items, from which the menus are put together.
 */
#include "platform/ui/messages.h"
#include "templates.h"

namespace qv::app {
namespace {

using ui::IDCANCEL;
using ui::IDOK;
using ui::MenuItem;

// These two tie a menu to the bar that uses it: the same number must appear in Menus and in
// MenuBars.
constexpr Id kDocumentMenu = 135;
constexpr Id kStartMenu = 136;
// For bars whose buttons all send commands themselves and open no popup.
constexpr Id kNoMenu = 0;

// Bars that no screen shows at present, and the text that only they have.
constexpr Id kSpareSelectCancelBar = 131;
// The Back buttons differ in what they send: beside OK it is IDCANCEL, but alone on its bar it is
// IDOK.
constexpr Id kBackOkBar = 133;
constexpr Id kOkBar = 134;
constexpr Id kBackBar = 153;
constexpr Id kBackText = 1153;

// An item with children has command 0, since choosing it opens its list and sends nothing.
MenuItem Popup(CStringView text, std::vector<MenuItem> items) { return {CString(text), 0, std::move(items)}; }
// A default item, without text, command or children, stands for the dividing line.
MenuItem Separator() { return {}; }

// This popup must stay second in the document menu, because the Tools button finds it by position
// 1.
MenuItem ToolsPopup() {
  return Popup(u"Tools", {Popup(u"Zoom", {{u"In", command::kZoomIn},
                                          {u"Out", command::kZoomOut},
                                          {u"To %", command::kZoomTo},
                                          {u"Fit Screen", command::kFitScreen},
                                          {u"Fit Width", command::kFitWidth}}),
                          Popup(u"Find", {{u"Text", command::kFindText}, {u"Next", command::kFindNext}}),
                          Popup(u"View", {{u"Rotate Right", command::kRotateRight},
                                          {u"Rotate Left", command::kRotateLeft},
                                          Separator(),
                                          {u"Single Page", command::kSinglePage},
                                          {u"Continuous", command::kContinuous},
                                          Separator(),
                                          {u"Bookmarks", command::kBookmarks}}),
                          Popup(u"Go To", {{u"Page Number", command::kGoToPage},
                                           {u"Next Page", command::kNextPage},
                                           {u"Previous Page", command::kPreviousPage},
                                           {u"First Page", command::kFirstPage},
                                           {u"Last Page", command::kLastPage}})});
}

}  // namespace

// About and Exit are shared by both menus. Open is not: the start menu sends the framework's
// ID_FILE_OPEN, the document menu the viewer's own kOpen, so a handler for one does not serve the
// other.
std::vector<ui::MenuResource> Menus() {
  const MenuItem about{u"About Velmora", command::kAbout};
  const MenuItem exit{u"Exit", ui::ID_FILE_CLOSE};
  return {
      {kStartMenu, {Popup(u"Menu", {{u"Open", ui::ID_FILE_OPEN}, about, Separator(), exit})}},
      {kDocumentMenu,
       {Popup(u"Menu", {{u"Open", command::kOpen},
                        Separator(),
                        {u"Details", command::kDetails},
                        about,
                        Separator(),
                        exit}),
        ToolsPopup()}},
  };
}

// The third value of a button is the index of its popup. In the document bar, Tools has 1 and Menu
// has 0, although Tools is the first button, because the menu lists Menu before Tools.
std::vector<ui::MenuBarResource> MenuBars() {
  return {
      {bar::kStart, kStartMenu, {{ui::ID_FILE_CLOSE, text::kExit}, {command::kStartMenu, text::kMenu, 0}}},
      {bar::kDocument,
       kDocumentMenu,
       {{command::kToolsMenu, text::kTools, 1}, {command::kDocumentMenu, text::kMenu, 0}}},
      {bar::kBusy, kNoMenu, {{command::kCancel, text::kCancel}}},
      {bar::kSelectCancel, kNoMenu, {{command::kSelect, text::kSelect}, {command::kCancel, text::kCancel}}},
      {bar::kOpenCancel, kNoMenu, {{IDOK, text::kOpen}, {IDCANCEL, text::kCancel}}},
      {bar::kOpenExit, kNoMenu, {{IDOK, text::kOpen}, {command::kExit, text::kExit}}},
      {bar::kOkCancel, kNoMenu, {{IDOK, text::kOk}, {IDCANCEL, text::kCancel}}},
      {bar::kFindCancel, kNoMenu, {{IDOK, text::kFind}, {IDCANCEL, text::kCancel}}},
      {kSpareSelectCancelBar,
       kNoMenu,
       {{command::kSelect, text::kSelect}, {command::kCancel, text::kCancel}}},
      {kBackOkBar, kNoMenu, {{IDCANCEL, kBackText}, {IDOK, text::kOk}}},
      {kOkBar, kNoMenu, {{IDOK, text::kOk}}},
      {kBackBar, kNoMenu, {{IDOK, kBackText}}},
  };
}

}  // namespace qv::app
