/*
 * Runs the program from its arguments to its exit code and builds its document, frame and view.
 * Main claims the single instance first, then opens the session, lets InitInstance build the user
 * interface and runs the message loop. Messages from other instances arrive through the session
 * and are passed to the frame.
 */
#include "platform/ui/application.h"

#include "platform/system/folder.h"
#include "platform/system/single_instance.h"
#include "platform/system/utf.h"
#include "platform/ui/device.h"
#include "platform/ui/session.h"

namespace platform::ui {
namespace {

constexpr int kAlreadyRunning = -1;

CWinApp* current_app = nullptr;

CString JoinArguments(std::span<const std::string> arguments) {
  CString line;
  for (const std::string& argument : arguments) {
    if (argument.empty()) continue;
    if (!line.empty()) line += u' ';
    line += u'"' + AbsolutePath(ToUtf16(argument)) + u'"';
  }
  return line;
}

}  // namespace

// Valid only while a CWinApp exists, as the pointer is set by its constructor and cleared by its
// destructor.
CWinApp& AfxGetApp() { return *current_app; }

CWinApp::CWinApp(const ResourceModule& resources, Id resource_id) : m_resourceId(resource_id) {
  SetResourceModule(resources);
  current_app = this;
}

CWinApp::~CWinApp() { current_app = nullptr; }

int CWinApp::Main(std::span<const std::string> arguments) {
  m_lpCmdLine = JoinArguments(arguments);
  SingleInstance instance(ToUtf8(GetTitle()));
  if (!instance.Claim()) return kAlreadyRunning;

  // Declared after the instance, so it is destroyed first: its callback holds a reference to the
  // instance.
  Session session(GetTitle(), CBitmap(m_resourceId));
  session.WhenReadable(instance.Listener(), [&] {
    instance.Receive([this](std::span<const uint8_t> data) { OnInstanceMessage(data); });
  });

  const bool started = InitInstance();
  if (started) session.Run();
  // The frame owns the views, which point to the document, so it goes first. Both go while the
  // session still exists.
  m_frame.reset();
  m_document.reset();
  return started ? EXIT_SUCCESS : EXIT_FAILURE;
}

void CWinApp::OnInstanceMessage(std::span<const uint8_t> data) {
  // A message can come before OnFileNew has made the frame; it is then dropped.
  if (!m_frame) return;
  BringToForeground();
  m_frame->SendCopyData(nullptr, data);
}

void CWinApp::SendToRunningInstance(std::span<const char16_t> text) const {
  SingleInstance(ToUtf8(GetTitle())).Send({reinterpret_cast<const uint8_t*>(text.data()), text.size_bytes()});
}

bool CWinApp::OnFileNew() {
  if (!m_document) {
    m_document = m_template.make_document();
    m_frame = m_template.make_frame();
    if (!m_frame->CreateOnScreen(CTopLevelWnd::Placement::BetweenBars)) return false;
    CView& view = m_frame->CreateView(m_template.make_view(), AFX_IDW_PANE_FIRST, *m_document);
    view.ShowWindow(true);
    view.SetFocus();
    // The view was created with an empty rectangle and gets its place when the frame handles its
    // size.
    m_frame->SendMessage(WM_SIZE);
  }
  return m_document->OnNewDocument();
}

CDocument* CWinApp::OpenDocumentFile(const CString& path) {
  // OnFileNew must have made the document by now. The path is stored only after success, so a
  // failure keeps the old one.
  if (!m_document->OnOpenDocument(path)) return nullptr;
  m_document->SetPathName(path);
  return m_document.get();
}

}  // namespace platform::ui
