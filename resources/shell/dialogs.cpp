// The layouts of the dialogs, in pixels of the 240 x 320 screen, which leaves them 268 rows.
#include "platform/ui/controls.h"
#include "templates.h"

namespace qv::app {
namespace {

using namespace platform::ui;

// The point size used by the dialogs here, except the About box, which has its own.
constexpr int kFontPoints = 8;
constexpr int kAboutFontPoints = 10;
// Full-width rows run from 10 to 230, which leaves a margin of 10 pixels on either side of the 240
// pixel screen and 220 pixels for the control.
constexpr int kLeft = 10;
constexpr int kRight = 230;
// WS_TABSTOP lets the keyboard reach the control. Labels go without it, so focus passes them by.
constexpr uint32_t kInput = WS_VISIBLE | WS_TABSTOP;

// WS_VISIBLE is added here, so callers pass just the extra static styles.
ControlTemplate Label(Id id, CStringView text, CRect rect, uint32_t style = 0,
                      Anchor anchor = Anchor::Stretch) {
  return {ControlClass::Static, id, text, WS_VISIBLE | style, rect, anchor};
}

// A full-width row 18 pixels high, with its text centred vertically by SS_CENTERIMAGE. A label at
// 10 ends at 28, so an edit box at 30 sits 2 pixels below it.
ControlTemplate Label(Id id, CStringView text, int top) {
  return Label(id, text, {kLeft, top, kRight, top + 18}, SS_CENTERIMAGE);
}

// A row 24 pixels high: a top of 30 ends at 54. ES_AUTOHSCROLL lets the user type text wider than
// the box.
ControlTemplate Edit(Id id, int top, uint32_t style = 0) {
  return {ControlClass::Edit,
          id,
          {},
          kInput | WS_BORDER | ES_AUTOHSCROLL | style,
          {kLeft, top, kRight, top + 24}};
}

// BS_AUTOCHECKBOX makes the box toggle itself when clicked. A row is 22 pixels high, so boxes
// placed 24 apart, as at 64, 88 and 112, keep a gap of 2.
ControlTemplate CheckBox(Id id, CStringView text, int top) {
  return {ControlClass::Button, id, text, kInput | BS_AUTOCHECKBOX, {kLeft, top, kRight, top + 22}};
}

DialogResource FindTemplate() {
  return {dialog::kFind,
          u"Find",
          kFontPoints,
          {Label(control::kPrompt, u"Find", 10), Edit(control::kFindText, 30),
           CheckBox(control::kMatchCase, u"Match case", 64), CheckBox(control::kWholeWord, u"Whole word", 88),
           CheckBox(control::kBackwards, u"Backwards", 112)}};
}

// Both rectangles are empty, so this layout gives the controls no place or size. The label spells
// out CRect{} because a bare {} would also convert to the int of the other Label overload and give
// a row at 0.
DialogResource AboutTemplate() {
  return {dialog::kAbout,
          u"About Velmora",
          kAboutFontPoints,
          {Label(control::kAboutLabel, {}, CRect{}),
           {ControlClass::Edit, control::kAboutText, {}, kInput | ES_MULTILINE | ES_READONLY, {}}}};
}

// ES_PASSWORD makes the box show a mask character in place of what is typed.
DialogResource PasswordTemplate() {
  return {
      dialog::kPassword,
      u"Open",
      kFontPoints,
      {Label(control::kPrompt, u"Enter document password:", 10), Edit(control::kPassword, 30, ES_PASSWORD)}};
}

// ES_NUMBER keeps other characters than digits from being typed, but sets no range, so the reader
// of the field must still check the number. The two labels of the lower row meet at x = 160, and
// the count is aligned to the right edge.
DialogResource PageNumberTemplate() {
  return {dialog::kPageNumber,
          u"Page Number",
          kFontPoints,
          {Label(control::kPageLabel, u"Enter page number:", 10), Edit(control::kPage, 30, ES_NUMBER),
           Label(control::kPageCountLabel, u"Total Pages:", {kLeft, 62, 160, 80}, SS_CENTERIMAGE),
           Label(control::kPageCount, {}, {160, 62, kRight, 80}, SS_CENTERIMAGE | SS_RIGHT, Anchor::Right)}};
}

// The trackbar fills the gap between the labels for its two ends: the left one stops at 24 and the
// right one starts at 198. Move one of these edges and its neighbour must move too.
DialogResource ZoomTemplate() {
  return {dialog::kZoom,
          u"Zoom",
          kFontPoints,
          {Label(control::kZoomLabel, u"Current zoom :", {kLeft, 10, 170, 28}, SS_CENTERIMAGE),
           Label(control::kZoomPercent, {}, {170, 10, kRight, 28}, SS_CENTERIMAGE | SS_RIGHT, Anchor::Right),
           Label(control::kZoomLeast, {}, {kLeft, 38, 24, 70}, SS_CENTERIMAGE, Anchor::Left),
           Label(control::kZoomMost, {}, {198, 38, kRight, 70}, SS_CENTERIMAGE | SS_RIGHT, Anchor::Right),
           {ControlClass::Trackbar, control::kZoomTrackbar, {}, kInput, {24, 38, 198, 70}}}};
}

// Five pairs of label and box repeat every 50 pixels: a label at 8 ends at 26, its box spans 27 to
// 51, and the next label starts at 58. The last box ends at 251, within the 268 rows, so a sixth
// pair would not fit.
DialogResource DetailsTemplate() {
  return {dialog::kDetails,
          u"Details",
          kFontPoints,
          {Label(control::kNameLabel, u"Name", 8), Edit(control::kName, 27, ES_READONLY),
           Label(control::kSubjectLabel, u"Subject", 58), Edit(control::kSubject, 77, ES_READONLY),
           Label(control::kAuthorLabel, u"Author", 108), Edit(control::kAuthor, 127, ES_READONLY),
           Label(control::kKeywordsLabel, u"Keywords", 158), Edit(control::kKeywords, 177, ES_READONLY),
           Label(control::kModifiedLabel, u"Modified", 208), Edit(control::kModified, 227, ES_READONLY)}};
}

/// The dialog places these controls itself; only the button's size counts.
DialogResource RecentFilesTemplate() {
  // OK and Cancel lack WS_VISIBLE, so they exist but start hidden.
  return {dialog::kRecentFiles,
          u"Recent Files",
          kFontPoints,
          {{ControlClass::ListView, control::kRecentList, {}, kInput | WS_BORDER, {}},
           {ControlClass::Button, IDOK, u"OK", WS_TABSTOP, {}},
           {ControlClass::Button, IDCANCEL, u"Cancel", WS_TABSTOP, {}},
           {ControlClass::Button, control::kBrowse, u"Browse", kInput, {0, 0, 88, 26}, Anchor::Left},
           Label(control::kRecentPrompt, u"Please choose a recently opened file.", CRect{}, SS_CENTERIMAGE),
           Label(control::kBrowsePrompt, u"Click \"Browse\" to open a different PDF file.", CRect{},
                 SS_CENTERIMAGE)}};
}

}  // namespace

std::vector<DialogResource> Dialogs() {
  // The splash dialog has neither a title nor controls.
  return {FindTemplate(), AboutTemplate(),   PasswordTemplate(),    PageNumberTemplate(),
          ZoomTemplate(), DetailsTemplate(), RecentFilesTemplate(), {dialog::kSplash, {}, kFontPoints, {}}};
}

}  // namespace qv::app
