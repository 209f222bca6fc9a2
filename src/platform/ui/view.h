// A window of the frame that shows the document.
#pragma once

#include "platform/ui/window.h"

namespace platform::ui {

class CDocument;
class CFrameWnd;

/// A window of a frame that shows a document. Taking the focus makes it the frame's active view.
class CView : public CWnd {
 public:
  CView();
  ~CView() override;

  CDocument* GetDocument() const { return m_document; }
  CFrameWnd& GetParentFrame();

  /// The view itself, then its document.
  const CommandHandler* OnCmdMsg(Id command) override;

 protected:
  /// Called on `WM_INITIALUPDATE`, once the view has its document.
  virtual void OnInitialUpdate() { OnUpdate(nullptr); }
  virtual void OnUpdate(void* /*hint*/) { Invalidate(); }
  virtual void OnActivateView(bool /*activated*/) {}

  void OnSetFocus() override;

 private:
  friend class CDocument;
  friend class CFrameWnd;

  CDocument* m_document = nullptr;
};

}  // namespace platform::ui
