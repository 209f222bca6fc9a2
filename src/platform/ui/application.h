// The program: its one document, frame and view, its start and the hand-over to a running instance.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/ui/document.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/resources.h"

namespace platform::ui {

/// The texts that the layer itself shows. In `FileNotFound`, "%1" stands for the path.
enum class FrameworkString { Ok, Yes, No, FileNotFound, OpenFailed };

/// How to make the one document, its frame and its first view.
struct CSingleDocTemplate {
  std::function<std::unique_ptr<CDocument>()> make_document;
  std::function<std::unique_ptr<CFrameWnd>()> make_frame;
  std::function<std::unique_ptr<CView>()> make_view;
};

/// The program. There is one object at a time; it can be made before `main`, for it touches no window.
class CWinApp : public CCmdTarget {
 public:
  /// `resource_id` names the program's title and its icon among the `resources`.
  CWinApp(const ResourceModule& resources, Id resource_id);
  ~CWinApp() override;

  /// Runs the program with the files that its arguments name, and returns its exit code. When the user
  /// already runs it, that instance comes to the foreground, and this one gives -1 without calling
  /// `InitInstance`.
  int Main(std::span<const std::string> arguments);

  CStringView GetTitle() const { return LoadString(m_resourceId); }
  CFrameWnd* GetMainWnd() const { return m_frame.get(); }

  /// Opens the file into the document. Returns null, and leaves the document as it was, when that fails.
  CDocument* OpenDocumentFile(const CString& path);

  /// The program supplies these texts, so that they are in the language of its own.
  virtual CStringView LoadFrameworkString(FrameworkString string) const = 0;

 protected:
  /// Builds the user interface. Returns false to end the program.
  virtual bool InitInstance() = 0;

  void AddDocTemplate(CSingleDocTemplate doc_template) { m_template = std::move(doc_template); }

  /// Gives the program an empty document. The first call creates it, with its frame and first view.
  bool OnFileNew();

  /// The arguments as absolute paths, each in double quotes, with blanks between them.
  const CString& GetCommandLine() const { return m_lpCmdLine; }

  /// Hands the bytes of `text` to the frame of the running instance as `WM_COPYDATA`, and waits until that
  /// has had them. A terminating zero goes only if `text` includes it.
  void SendToRunningInstance(std::span<const char16_t> text) const;

 private:
  void OnInstanceMessage(std::span<const uint8_t> data);

  Id m_resourceId;
  CString m_lpCmdLine;
  CSingleDocTemplate m_template;
  std::unique_ptr<CDocument> m_document;
  std::unique_ptr<CFrameWnd> m_frame;
};

CWinApp& AfxGetApp();

/// Ends every modal loop, and then the program's message loop.
void PostQuitMessage();

}  // namespace platform::ui
