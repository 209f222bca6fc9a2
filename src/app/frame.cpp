/*
 * Runs the main window: it places the toolbar and the split pane, forwards commands to the page
 * view and opens the files that are chosen or handed over. A handed-over path is stored in
 * m_strPendingPath, and a posted message then tries to open it. While a dialog runs or a document
 * is opening, the attempt ends early and the path stays, so ResumeHandOver has to be called again
 * afterwards. Showing the file browser hides the bars, and ShowToolBar brings the toolbar back.
 */
#include "app/frame.h"

#include <cstring>
#include <utility>

#include "app/dialogs/recent_files_dialog.h"
#include "app/document.h"
#include "app/file_browser_view.h"
#include "app/language.h"
#include "app/text_functions.h"
#include "platform/ui/device.h"

namespace qv::app {
namespace {

/// Shows between the page and the toolbar, as the toolbar's edge.
constexpr ui::COLORREF kBackground = 0xE4E9ED;

/// The text of a hand-over, which must be whole UTF-16 units and end in a zero one; otherwise empty.
CString ReadHandOver(std::span<const uint8_t> data) {
  if (data.empty() || data.size() % sizeof(char16_t) != 0) return {};
  // Copying into a string of 16-bit units avoids reading the bytes through a pointer that may not
  // be aligned for them.
  CString text(data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), data.data(), data.size());
  // Text after the first zero is dropped: the units "a", "b", 0, "c", 0 give "ab", while "a", "b"
  // without a final zero gives nothing.
  return text.back() == u'\0' ? text.substr(0, text.find(u'\0')) : CString();
}

}  // namespace

CTessikFrame::CTessikFrame(AppContext& ctx)
    : CTessikViewManager(static_cast<ui::CFrameWnd&>(*this)), CTessikFrameBase(ctx, *this) {
  MapCommands({
      {ui::IDCANCEL, ui::SendToBackground},
      {command::kRefreshPageIndicator, [this] { SendToPageView(command::kRefreshPageIndicator); }},
      {control::kPageEdit, [this] { SendToPageView(command::kGoToTypedPage); }},
      {command::kBookmarks, [this] { m_splitPane.Toggle(); },
       [this] {
         return ui::CommandState{m_splitPane.IsShown(), m_splitPane.IsOpen()};
       }},
  });
  MapMessage(kOpenPendingFileMessage, [this](const ui::Message&) { OnOpenPendingFile(); });
  MapMessage(kHasOutlineMessage, [this](bool has_outline, const ui::Message&) {
    // The pane starts closed for each document, even if it was open for the one before.
    m_splitPane.SetShown(has_outline);
    m_splitPane.SetOpen(false);
  });
  MapMessage(kBrowseMessage, [this](const ui::Message&) {
    ShowFileBrowser(bar::kOpenCancel, std::bind_front(&CTessikFrame::OnFileChosenFromFrame, this));
  });
}

bool CTessikFrame::OnCreate() {
  if (!SetMenuBar(bar::kStart)) return false;
  CreateToolBar();
  m_splitPane.SetBitmaps(bitmap::kPaneStrip, bitmap::kPaneGrip);
  m_splitPane.Create(ui::WS_CHILD | ui::WS_VISIBLE, {0, 0, GetClientRect().right, 0}, this,
                     control::kSplitPane);
  // The scheduler runs on this window's timer, so it is started once the window exists.
  WakeScheduler();
  return true;
}

void CTessikFrame::CreateToolBar() {
  constexpr std::pair<Id, Id> kButtons[] = {
      {command::kFitScreen, bitmap::kFitScreen}, {command::kFitWidth, bitmap::kFitWidth},
      {command::kFirstPage, bitmap::kFirstPage}, {command::kPreviousPage, bitmap::kPreviousPage},
      {command::kNextPage, bitmap::kNextPage},   {command::kLastPage, bitmap::kLastPage},
      {command::kFindText, bitmap::kFind},       {command::kZoomOut, bitmap::kZoomOut},
      {command::kZoomIn, bitmap::kZoomIn},
  };
  m_toolBar.Create(ui::WS_CHILD | ui::WS_VISIBLE, {0, 0, GetClientRect().right, m_toolBar.GetHeight()}, this,
                   control::kToolBar);
  m_toolBar.SetBackground(IsLargeScreen() ? bitmap::kToolBarLarge : bitmap::kToolBarSmall);
  m_toolBar.CreatePageEdit();
  for (const auto& [command, bitmap] : kButtons) m_toolBar.AddButton(command, bitmap);
}

// The document is reached through the Placeholder view, which has to exist before this is called.
CTessikDoc& CTessikFrame::GetDocument() const {
  return static_cast<CTessikDoc&>(*FindView(ViewId::Placeholder)->GetDocument());
}

bool CTessikFrame::SetMenuBar(Id bar) {
  if (!GetMenuBar().InsertMenuBar(bar)) return false;
  // The bar is loaded with its English texts, so they are translated after each insertion.
  TranslateSoftKeys(GetMenuBar());
  return true;
}

void CTessikFrame::ShowToolBar() {
  m_toolBar.ShowWindow(true);
  m_toolBar.EnablePageEdit();
}

void CTessikFrame::SendToPageView(Id command) {
  // Without a page view the command is dropped.
  if (ui::CView* view = FindView(ViewId::Page)) view->SendMessage(ui::WM_COMMAND, command);
}

bool CTessikFrame::PreTranslateMessage(const ui::Message& message) {
  // The bookmarks' own key, wherever the focus is in the frame.
  if (message.IsKeyDown(ui::VK_F4)) {
    ExecuteCommand(command::kBookmarks);
    return true;
  }
  return CFrameWnd::PreTranslateMessage(message);
}

Id CTessikFrame::MessageBox(CStringView text, CStringView caption, uint32_t type) {
  // A hand-over that arrives while the box is open is lost, not delayed, because OnCopyData
  // returns before it stores the path.
  const ScopedValue blocked(m_bHandOverBlocked, true);
  return CFrameWnd::MessageBox(text, caption, type);
}

bool CTessikFrame::CheckPageNumber(int page, int page_count) {
  // Pages count from 1: of 12 pages, 1 and 12 pass without a message, 0 is too low and 13 too
  // high.
  if (page >= 1 && page <= page_count) return true;
  MessageBox(LoadTranslatedString(page > page_count ? text::kPageTooHigh : text::kPageTooLow), u"Orvex",
             ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return false;
}

bool CTessikFrame::OpenFile(const CString& path) {
  ActivateView(ViewId::Page);
  if (!GetDocument().OnOpenDocument(path)) return false;
  AddRecentFile(m_recentFiles, path);
  return true;
}

bool CTessikFrame::HasDocument() const { return GetDocument().GetOpenContext(); }

void CTessikFrame::ShowFileBrowser(Id soft_keys, FileChosenCallback on_chosen) {
  // Prepared before the activation below, during which the browser puts up these soft keys.
  static_cast<CTessikFileBrowserView&>(*FindView(ViewId::FileBrowser))
      .Prepare(soft_keys, std::move(on_chosen));
  m_toolBar.ShowWindow(false);
  m_splitPane.ShowWindow(false);
  ActivateView(ViewId::FileBrowser);
}

int CTessikFrame::ShowRecentFiles(FileChosenCallback on_chosen) {
  return CRecentFileDlg(*this, m_bRecentMayCancel, std::move(on_chosen)).DoModal();
}

// Cancelling the browser leads to the Recent Files dialog, which gets this same method as its
// receiver, so the user can go back and forth between the two. Cancelling the dialog as well
// brings back the toolbar that ShowFileBrowser hid.
void CTessikFrame::OnFileChosenFromFrame(const std::optional<CString>& path) {
  if (path) {
    OpenFile(*path);
  } else if (ShowRecentFiles(std::bind_front(&CTessikFrame::OnFileChosenFromFrame, this)) ==
             CRecentFileDlg::kCancelled) {
    ShowToolBar();
  }
}

// Only stores the path and posts a message, so the sending program does not wait for the file to
// open. There is room for one path: a later hand-over replaces one that is still waiting.
void CTessikFrame::OnCopyData(ui::CWnd* sender, std::span<const uint8_t> data) {
  if (m_bHandOverBlocked || sender) return;
  CString path = ParseCommandLinePath(ReadHandOver(data));
  if (path.empty()) return;
  m_strPendingPath = std::move(path);
  ResumeHandOver();
}

void CTessikFrame::ResumeHandOver() {
  if (!m_strPendingPath.empty()) PostMessage(kOpenPendingFileMessage);
}

void CTessikFrame::OnOpenPendingFile() {
  // Several messages can be queued for one path; the first to open it empties the string, and the
  // others end here.
  if (m_strPendingPath.empty()) return;
  // Only the innermost dialog is asked to close. Its end posts the message again, so with two
  // dialogs open the file is opened on the third attempt.
  if (!m_dialogs.empty()) return m_dialogs.back()->RequestClose();
  if (GetDocument().IsOpening()) return;

  // Taken out before the opening starts, so that a path handed over meanwhile can be stored
  // without being lost.
  const CString path = std::exchange(m_strPendingPath, {});
  if (path == GetDocument().GetPathName()) return;
  ui::BringToForeground();
  OpenFile(path);
  SendToPageView(command::kRefreshPageIndicator);
  m_splitPane.SetOpen(false);
  FindView(ViewId::Page)->SetFocus();
}

void CTessikFrame::OnPaint(ui::CDC& dc) { dc.FillSolidRect(GetClientRect(), kBackground); }

void CTessikFrame::OnSize(CSize client) {
  ui::CFrameWnd::OnSize(client);
  // The pane follows the window's width but keeps its own height.
  m_splitPane.MoveWindow({0, 0, client.cx, m_splitPane.GetWindowRect().Height()});
  m_toolBar.Layout();
}

void CTessikFrame::OnActivate(bool active, ui::CWnd* other) {
  // Memory is given back only when no window is named as the next active one; a change to a named
  // window, such as a dialog, keeps the caches.
  if (!active && !other) CompactMemory();
}

void CTessikFrame::OnHelp() { ShowHelp(); }

void CTessikFrame::OnInitMenuPopup(std::vector<ui::MenuItem>& items) {
  ui::CFrameWnd::OnInitMenuPopup(items);
  // TranslateMenu handles one level, so each popup is translated as it opens.
  TranslateMenu(items);
}

}  // namespace qv::app
