// The document that the program has open, and the views that show it.
#pragma once

#include <vector>

#include "platform/ui/command_target.h"

namespace platform::ui {

class CView;

/// What the program has open, and the views that show it. It handles `ID_FILE_CLOSE`.
class CDocument : public CCmdTarget {
 public:
  CDocument();

  const CString& GetPathName() const { return m_strPathName; }
  /// Stores the path, made absolute, and captions the frame with the file's name.
  void SetPathName(CStringView path);

  void AddView(CView& view);
  void RemoveView(CView& view);
  /// Calls `OnUpdate` of every view but `sender`. What `hint` points to is between the document and its
  /// views.
  void UpdateAllViews(CView* sender, void* hint);

  virtual bool OnNewDocument();
  /// Checks that `path` is a regular file that can be read, and tells the user when it is not.
  virtual bool OnOpenDocument(const CString& path);
  /// Destroys the frame, which ends the program.
  virtual void OnCloseDocument();

 protected:
  /// Tells the user that the file at `path` could not be opened: "was not found" when it has gone.
  static void ReportFileError(CStringView path);

 private:
  void SetTitle(CStringView title);

  CString m_strPathName;
  std::vector<CView*> m_views;
};

}  // namespace platform::ui
