/*
 * Takes the viewer from its start to its first screen. InitInstance makes the document, frame and
 * first view, shows the splash dialog, adds the remaining views, and then opens the file of the
 * command line or offers a choice of files. That choice comes back through OnStartupFileChosen,
 * which offers it again if the file fails and no document is open. If InitInstance has not run,
 * the destructor sends the command line to the running instance instead.
 */
#include "app/application.h"

#include "app/bookmark_view.h"
#include "app/content_display_view.h"
#include "app/dialogs/about_dialog.h"
#include "app/dialogs/splash_dialog.h"
#include "app/document.h"
#include "app/file_browser_view.h"
#include "app/frame.h"
#include "app/language.h"
#include "app/tessik_view.h"
#include "app/text_functions.h"
#include "color/built_in_profiles.h"

namespace qv::app {

CTessikApp::CTessikApp(std::chrono::milliseconds splash_time)
    : CWinApp(Resources(), kMainResource), m_splashTime(splash_time) {
  m_ctx.Scheduler().Main().SetMayYield(true);
  MapCommands({
      {command::kAbout, [this] { CAboutDlg(GetFrame()).DoModal(); }},
      {ui::ID_FILE_NEW, [this] { OnFileNew(); }},
  });
}

CTessikApp::~CTessikApp() {
  // Once InitInstance has run, this process is the viewer itself and has nobody to hand over to.
  // An empty line holds nothing to send.
  if (m_initInstanceRan || GetCommandLine().empty()) return;
  const CString& line = GetCommandLine();
  // With its terminating zero, without which the running instance refuses it.
  SendToRunningInstance({line.c_str(), line.size() + 1});
}

// Needs a main window, since the pointer is dereferenced unchecked: call it after OnFileNew has
// succeeded, or test GetMainWnd first.
CTessikFrame& CTessikApp::GetFrame() const { return static_cast<CTessikFrame&>(*GetMainWnd()); }

bool CTessikApp::InitInstance() {
  // Set before the first step that can fail, so that a failed start does not also send its command
  // line on.
  m_initInstanceRan = true;
  m_ctx.Budget().SetLimits(kViewerLimits);
  AddDocTemplate({.make_document = [this] { return std::make_unique<CTessikDoc>(m_ctx); },
                  .make_frame = [this] { return std::make_unique<CTessikFrame>(m_ctx); },
                  .make_view = [] { return std::make_unique<CTessikView>(); }});
  // Makes the frame from the template above; GetFrame relies on it from here on.
  if (!OnFileNew()) return false;

  CTessikFrame& frame = GetFrame();
  const int margin = ui::CCommandBar::GetHeight();
  CSplashDlg(m_ctx, frame, m_splashTime, margin, margin).DoModal();
  // The frame can be closed while the splash dialog is up. That is no failed start, but there is
  // no window left to add views to.
  if (!frame.IsWindow()) return true;

  CreateViews();
  // Hand-overs are accepted after the views are registered, so that a file arriving from another
  // start finds them.
  frame.AcceptHandOvers();
  ShowFirstScreen();
  return true;
}

void CTessikApp::CreateViews() {
  CTessikFrame& frame = GetFrame();
  // The view that the template made becomes the placeholder, and the new views share its document.
  ui::CView& placeholder = *frame.GetActiveView();
  frame.RegisterView(ViewId::Placeholder, placeholder);

  const auto add = [&](ViewId id, Id control, std::unique_ptr<ui::CView> view) {
    frame.RegisterView(id, frame.CreateView(std::move(view), control, *placeholder.GetDocument()));
  };
  add(ViewId::FileBrowser, control::kFileBrowser, std::make_unique<CTessikFileBrowserView>(u"pdf"));
  add(ViewId::Page, control::kPageView, std::make_unique<CTessikContentDisplayView>(m_ctx));
  add(ViewId::Bookmarks, control::kBookmarkTree, std::make_unique<CBookmarkView>(m_ctx));
  // Looks both views up by their ids, so it must follow their registration.
  frame.GetSplitPane().Attach(*frame.FindView(ViewId::Page), *frame.FindView(ViewId::Bookmarks));
}

void CTessikApp::ShowFirstScreen() {
  const CString path = ParseCommandLinePath(GetCommandLine());
  if (path.empty()) {
    ShowStartScreen();
  } else {
    OnStartupFileChosen(path);
  }
  // Comes last, because the steps above decide which view is active.
  GetFrame().GetActiveView()->SetFocus();
}

/// Where a start without a file leaves the user: choosing among the recent files, or else in the folder
/// browser.
void CTessikApp::ShowStartScreen() {
  CTessikFrame& frame = GetFrame();
  const FileChosenCallback open = std::bind_front(&CTessikApp::OnStartupFileChosen, this);
  // An empty first entry means that there are no recent files.
  if (!frame.GetRecentFiles().front().empty()) {
    frame.ActivateView(ViewId::Placeholder);
    frame.ShowRecentFiles(open);
  } else {
    frame.ShowFileBrowser(bar::kOpenExit, open);
  }
}

void CTessikApp::OnStartupFileChosen(const std::optional<CString>& path) {
  // No path means that the user chose none, and the screen stays as it is.
  if (!path) return;
  CTessikFrame& frame = GetFrame();
  if (frame.OpenFile(*path)) {
    frame.GetSplitPane().SetOpen(false);
  } else if (!frame.HasDocument()) {
    // An empty page view would leave nothing to do but Open; the user has been told why the file failed.
    ShowStartScreen();
  }
}

CStringView CTessikApp::LoadFrameworkString(ui::FrameworkString string) const {
  // Ok leaves the switch for the return below it, which so also gives every value without a case a
  // text.
  switch (string) {
    case ui::FrameworkString::Yes: return LoadTranslatedString(text::kYes);
    case ui::FrameworkString::No: return LoadTranslatedString(text::kNo);
    case ui::FrameworkString::FileNotFound: return LoadTranslatedString(text::kFileNotFound);
    case ui::FrameworkString::OpenFailed: return LoadTranslatedString(text::kOpenFailed);
    case ui::FrameworkString::Ok: break;
  }
  return LoadTranslatedString(text::kOk);
}

std::span<const uint8_t> CTessikApp::DisplayProfile() { return color::DesktopDisplayProfile(); }

void CTessikApp::OnWorkReady() {
  // Work can become ready before the main window exists, and there is then no frame to wake.
  if (GetMainWnd()) GetFrame().WakeScheduler();
}

}  // namespace qv::app
