#pragma once

#include "app/resources.h"
#include "app/tasks.h"
#include "pdf/viewer/doc_view_context.h"
#include "pdf/viewer/host_interfaces.h"
#include "platform/ui/document.h"

namespace qv::app {

/// The program's one document, into which every file is opened. The file that is shown stays until another
/// has opened successfully. The hint that its views get is the `DocViewContext` to show, or null.
class CTessikDoc final : public ui::CDocument, private CTessikDocBase {
 public:
  explicit CTessikDoc(AppContext& ctx) : m_ctx(ctx) {}

  /// Runs the library, and with it any password prompt, until the file has opened or failed. While that
  /// lasts, another call fails at once. A failure is told to the user once, unless the user cancelled it.
  bool OnOpenDocument(const CString& path) override;
  void OnCloseDocument() override;
  bool IsOpening() const { return m_isOpening; }

  /// Opens the task's file, as soon as no other is being opened.
  void OpenAtDestination(OpenDocumentTask& task);

  /// Null when no file is open.
  pdf::viewer::DocViewContext* GetOpenContext() const { return m_openContext->Get(); }
  bool HasOutline() const { return m_bHasOutline; }
  /// Where the views are to start in the file that is being opened; null for where the file itself says.
  const pdf::viewer::Destination* GetPendingDestination() const { return m_pendingDestination; }

 private:
  bool Open(const CString& path);
  void Close();
  void EndOpening(bool succeeded);

  // The library calls these on its fibers.
  bool RequestPassword(MemoryBuffer<char>& password) override;
  bool OnPasswordRejected(int32_t attempts) override;
  void ReportError(ErrorKind kind, int32_t detail) override;
  void OnDocumentOpened(pdf::viewer::DocViewContext& context) override;
  void OnOpenFailed(std::optional<ErrorRecord> cause) override;
  void OpenRemoteDocument(const pdf::store::Object& file,
                          const pdf::viewer::Destination& destination) override;

  AppContext& m_ctx;
  CString m_strOpeningPath;
  const pdf::viewer::Destination* m_pendingDestination = nullptr;
  Unchained<SharedRef<OpenDocumentTask>> m_postponedTask;
  Unchained<Owned<pdf::viewer::DocViewContext>> m_openingContext;
  Unchained<Owned<pdf::viewer::DocViewContext>> m_openContext;
  bool m_isOpening = false;
  bool m_bHasOutline = false;
  bool m_bOpenDone = false;
  bool m_bOpenSucceeded = false;
  bool m_bFailureUntold = false;  ///< The user has not heard why the present opening failed.
};

/// Writes the bytes of a document to a file, if the document allows copying. Returns 0, or -1 on any failure.
int SaveCopy(pdf::store::DocumentStore& store, CStringView path);

}  // namespace qv::app
