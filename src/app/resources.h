// The shell's resources, which are made from resources/shell, and their identifiers.
#pragma once

#include <span>

#include "platform/ui/resources.h"

namespace qv::app {

namespace ui = platform::ui;
using ui::CPoint;
using ui::CRect;
using ui::CSize;
using ui::CString;
using ui::CStringView;
using ui::Id;

const ui::ResourceModule& Resources();

/// The splash picture, as two zlib streams: a bitmap header with its palette, and the pixels.
std::span<const uint8_t> SplashHeader();
std::span<const uint8_t> SplashPixels();

/// The program's title and its icon.
inline constexpr Id kMainResource = 128;

namespace command {
// Identifiers are told apart by namespace, not by name or number: kAbout is 32776 here and 108 as
// a dialog, and 152 is both bar::kOpenExit and bitmap::kToolBarSmall. Qualify them wherever two
// kinds meet.
inline constexpr Id kRefreshPageIndicator = 513;
inline constexpr Id kGoToTypedPage = 535;
inline constexpr Id kDocumentMenu = 536;
inline constexpr Id kToolsMenu = 537;
inline constexpr Id kAbout = 32776;
inline constexpr Id kSelect = 32778;
inline constexpr Id kCancel = 32779;
// The toolbar sends a button's command to its parent as WM_COMMAND, and sends control::kPageEdit
// the same way for Enter. A new command must therefore differ from 23000 as well as from the other
// commands.
inline constexpr Id kZoomIn = 32783;
inline constexpr Id kZoomOut = 32785;
inline constexpr Id kZoomTo = 32786;
inline constexpr Id kFitScreen = 32787;
inline constexpr Id kFitWidth = 32788;
inline constexpr Id kFindText = 32791;
inline constexpr Id kFindNext = 32793;
inline constexpr Id kRotateRight = 32796;
inline constexpr Id kRotateLeft = 32797;
inline constexpr Id kGoToPage = 32799;
inline constexpr Id kNextPage = 32800;
inline constexpr Id kPreviousPage = 32801;
inline constexpr Id kFirstPage = 32803;
inline constexpr Id kLastPage = 32804;
inline constexpr Id kDetails = 32810;
inline constexpr Id kStartMenu = 32813;
inline constexpr Id kSinglePage = 32814;
inline constexpr Id kContinuous = 32815;
inline constexpr Id kBookmarks = 32816;
inline constexpr Id kOpen = 32845;
inline constexpr Id kExit = 32847;
}  // namespace command

/// Soft-key bars.
namespace bar {
inline constexpr Id kDocument = 132;
inline constexpr Id kOkCancel = 138;
inline constexpr Id kFindCancel = 139;
inline constexpr Id kSelectCancel = 140;
inline constexpr Id kBusy = 144;
inline constexpr Id kStart = 145;
inline constexpr Id kOpenCancel = 151;
inline constexpr Id kOpenExit = 152;
}  // namespace bar

namespace dialog {
// These name whole dialogs, while the controls inside them are numbered under control: the
// password dialog is 109, and control::kPassword is 1008.
inline constexpr Id kFind = 107;
inline constexpr Id kAbout = 108;
inline constexpr Id kPassword = 109;
inline constexpr Id kPageNumber = 110;
inline constexpr Id kZoom = 111;
inline constexpr Id kDetails = 113;
inline constexpr Id kSplash = 142;
inline constexpr Id kRecentFiles = 175;
}  // namespace dialog

namespace control {
// A control is looked up by its number among the children of its parent, so two controls in the
// same window must not share one.
inline constexpr Id kFindText = 1004;
inline constexpr Id kMatchCase = 1005;
inline constexpr Id kWholeWord = 1006;
inline constexpr Id kBackwards = 1007;
inline constexpr Id kPassword = 1008;
inline constexpr Id kPage = 1009;
inline constexpr Id kPageCount = 1010;
inline constexpr Id kZoomTrackbar = 1011;
inline constexpr Id kZoomLeast = 1012;
inline constexpr Id kZoomMost = 1013;
inline constexpr Id kZoomPercent = 1014;
inline constexpr Id kName = 1024;
inline constexpr Id kAuthor = 1025;
inline constexpr Id kSubject = 1026;
inline constexpr Id kKeywords = 1027;
inline constexpr Id kModified = 1029;
inline constexpr Id kAboutLabel = 1031;
inline constexpr Id kAboutText = 1033;
inline constexpr Id kRecentList = 1044;
inline constexpr Id kBrowse = 1045;
// The labels are numbered apart from the controls whose names they share: kNameLabel is 1050,
// kName is 1024.
inline constexpr Id kNameLabel = 1050;
inline constexpr Id kSubjectLabel = 1051;
inline constexpr Id kAuthorLabel = 1052;
inline constexpr Id kKeywordsLabel = 1053;
inline constexpr Id kModifiedLabel = 1054;
inline constexpr Id kRecentPrompt = 1055;
inline constexpr Id kBrowsePrompt = 1056;
inline constexpr Id kZoomLabel = 1057;
inline constexpr Id kPageLabel = 1058;
inline constexpr Id kPageCountLabel = 1059;
/// The only label of a dialog.
inline constexpr Id kPrompt = 0xFFFF;
inline constexpr Id kSplitPane = 10002;
/// The toolbar's page box, and the command that Enter gives in it.
inline constexpr Id kPageEdit = 23000;
inline constexpr Id kToolBar = 0xE800;
inline constexpr Id kFileBrowser = 0xE901;
inline constexpr Id kPageView = 0xE902;
inline constexpr Id kBookmarkTree = 0xE903;
}  // namespace control

namespace bitmap {
inline constexpr Id kToolBarSmall = 152;
inline constexpr Id kToolBarLarge = 153;
// CClassicToolBar::ButtonLeft chooses a button's place by its picture, not by its command. Giving
// a button another picture can therefore move it.
inline constexpr Id kPreviousPage = 158;
inline constexpr Id kZoomOut = 159;
inline constexpr Id kNextPage = 161;
inline constexpr Id kZoomIn = 164;
inline constexpr Id kBookmarkSmall = 177;
inline constexpr Id kFitWidth = 178;
// ButtonLeft has no case for this picture, so a button that bears it stands at the left margin, as
// with any other picture that is not listed there.
inline constexpr Id kFitScreen = 179;
inline constexpr Id kLastPage = 180;
inline constexpr Id kFirstPage = 181;
inline constexpr Id kFind = 182;
inline constexpr Id kPaneStrip = 194;
inline constexpr Id kPaneGrip = 195;
inline constexpr Id kBrowserSmall = 196;
inline constexpr Id kBrowserLarge = 197;
inline constexpr Id kBookmarkLarge = 200;
/// The colour that stands for "transparent" in the pictures of the trees.
inline constexpr uint32_t kTransparent = 0x00FF00;
}  // namespace bitmap

/// English strings. Each further language follows 1000 identifiers on.
namespace text {
// The lower end of the shell's own range and not a string of its own, which is why kOpen has the
// same number. With a step of 1000, kOpen is 2100 in the next language and 3100 in the one after.
// English identifiers must stay below 2100 to keep clear of them.
inline constexpr Id kFirst = 1100;
inline constexpr Id kOpen = 1100;
inline constexpr Id kExit = 1105;
inline constexpr Id kFind = 1127;
inline constexpr Id kName = 1138;
inline constexpr Id kLegalNotice = 1146;
// FormatDate supplies eight arguments: year, month, day, hours, minutes, seconds, signed offset
// hours and offset minutes. The pattern picks them by number, from "%1!s!" to "%8!s!", so it may
// reorder them or leave some out. A literal "%0" in it would cut off the rest.
inline constexpr Id kDatePattern = 1147;
inline constexpr Id kMyDevice = 1150;
inline constexpr Id kOk = 1151;
inline constexpr Id kMenu = 1152;
inline constexpr Id kSelect = 1154;
inline constexpr Id kCancel = 1155;
// Captions and texts of a MessageBoxTask are given by their English identifiers. The task
// translates them itself, so a caller must not add a language's offset first.
inline constexpr Id kError = 1157;
inline constexpr Id kCouldNotDecrypt = 1158;
inline constexpr Id kUnsupportedSecurity = 1159;
inline constexpr Id kTools = 1160;
inline constexpr Id kPageTooHigh = 1163;
inline constexpr Id kPageTooLow = 1164;
inline constexpr Id kFolder = 1165;
inline constexpr Id kDate = 1166;
inline constexpr Id kMatchCount = 1173;
inline constexpr Id kWrapToStart = 1176;
inline constexpr Id kWrapToEnd = 1177;
inline constexpr Id kSearchProgress = 1178;
inline constexpr Id kSearchFailed = 1179;
inline constexpr Id kClose = 1180;
// The upper end of the range, equal to its last string, kClose. A string numbered above 1180 lies
// outside the range unless this is raised with it.
inline constexpr Id kLast = 1180;
// The window layer's own.
inline constexpr Id kYes = 1201;
// These lie above kLast, so code that runs from kFirst to kLast does not reach them.
inline constexpr Id kNo = 1202;
inline constexpr Id kFileNotFound = 1203;
inline constexpr Id kOpenFailed = 1204;
}  // namespace text

}  // namespace qv::app
