/*
 * Keeps the path of the open document and the list of views that show it, and reports files that
 * cannot be opened. Title changes and closing go through the first view to its frame, so without a
 * view they do nothing. The views are not owned here; AddView and RemoveView keep the list and
 * each view's pointer back in step.
 */
#include "platform/ui/document.h"

#include "platform/system/file.h"
#include "platform/system/folder.h"
#include "platform/ui/application.h"
#include "platform/ui/device.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/view.h"

namespace platform::ui {

void CDocument::ReportFileError(CStringView path) {
  constexpr CStringView kPathMark = u"%1";
  const CWinApp& app = AfxGetApp();
  // The path is looked up at the time of the report: one that still exists gets the general
  // message.
  CString text(app.LoadFrameworkString(PathExists(path) ? FrameworkString::OpenFailed
                                                        : FrameworkString::FileNotFound));
  // A text without the mark is shown as it stands.
  if (const size_t mark = text.find(kPathMark); mark != CString::npos)
    text.replace(mark, kPathMark.size(), path);
  app.GetMainWnd()->MessageBox(text, app.GetTitle(), MB_OK | MB_ICONEXCLAMATION);
}

CDocument::CDocument() {
  MapCommands({{ID_FILE_CLOSE, [this] { OnCloseDocument(); }}});
}

void CDocument::SetPathName(CStringView path) {
  m_strPathName = AbsolutePath(path);
  SetTitle(FileNameOf(m_strPathName));
}

void CDocument::SetTitle(CStringView title) {
  if (!m_views.empty()) m_views.front()->GetParentFrame().OnUpdateFrameTitle(title);
}

void CDocument::AddView(CView& view) {
  m_views.push_back(&view);
  view.m_document = this;
}

void CDocument::RemoveView(CView& view) {
  std::erase(m_views, &view);
  view.m_document = nullptr;
}

void CDocument::UpdateAllViews(CView* sender, void* hint) {
  // OnUpdate must not add or remove views, which would invalidate this iteration.
  for (CView* view : m_views) {
    if (view != sender) view->OnUpdate(hint);
  }
}

bool CDocument::OnNewDocument() {
  m_strPathName.clear();
  SetTitle({});
  return true;
}

bool CDocument::OnOpenDocument(const CString& path) {
  // The file is opened only as a test, and the temporary is gone after this line. Storing the path
  // is left to the caller.
  if (File().Open(path)) return true;
  ReportFileError(path);
  return false;
}

void CDocument::OnCloseDocument() {
  if (!m_views.empty()) m_views.front()->GetParentFrame().DestroyWindow();
}

}  // namespace platform::ui
