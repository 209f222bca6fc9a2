#include "app/document.h"

#include <fstream>

#include "app/bookmark_thread.h"
#include "app/frame.h"
#include "data_io/file_data_store.h"
#include "pdf/document/permissions.h"
#include "platform/system/utf.h"
#include "platform/ui/application.h"
#include "platform/ui/device.h"

namespace qv::app {
namespace {

using pdf::viewer::DocViewContext;

constexpr int32_t kPasswordAttempts = 3;

CTessikFrame& MainFrame() { return static_cast<CTessikFrame&>(*ui::AfxGetApp().GetMainWnd()); }

}  // namespace

bool CTessikDoc::OnOpenDocument(const CString& path) {
  if (m_isOpening || !CDocument::OnOpenDocument(path)) return false;
  const bool opened = Open(path);
  const SharedRef postponed = std::move(*m_postponedTask);
  if (opened && postponed) OpenAtDestination(*postponed);
  MainFrame().ResumeHandOver();
  return opened;
}

bool CTessikDoc::Open(const CString& path) {
  const ScopedValue opening(m_isOpening, true);
  m_strOpeningPath = path;
  m_bOpenDone = m_bOpenSucceeded = m_bFailureUntold = false;
  const std::optional<ErrorRecord> error = Try(m_ctx, [&] {
    CTessikDocBase& host = *this;
    *m_openingContext = New<DocViewContext>(m_ctx, host, New<data_io::FileDataStore>(m_ctx, path));
    (*m_openingContext)->StartOpening();
    while (!m_bOpenDone) m_ctx.Scheduler().Pump(kFullSlice);
  });
  // A file that has failed would only hold on to memory and a stack.
  m_openingContext->Reset();
  if (error || m_bFailureUntold) ReportFileError(path);
  return m_bOpenSucceeded;
}

void CTessikDoc::OnOpenFailed(std::optional<ErrorRecord> cause) {
  // Without a cause the file was read but stays locked: the user cancelled, or has been told why.
  m_bFailureUntold = cause.has_value();
  EndOpening(false);
}

void CTessikDoc::EndOpening(bool succeeded) {
  m_strOpeningPath.clear();
  m_bOpenDone = true;
  m_bOpenSucceeded = succeeded;
}

void CTessikDoc::OpenAtDestination(OpenDocumentTask& task) {
  // A file's open action asks while that file is still opening. It cannot go on for ever: a file that is
  // opened at a destination does not have its own open action performed.
  if (m_isOpening) {
    *m_postponedTask = SharedRef(&task);
    return;
  }
  const ScopedValue pending(m_pendingDestination, &task.GetDestination());
  ui::AfxGetApp().OpenDocumentFile(task.GetPath());
}

void CTessikDoc::OnCloseDocument() {
  Close();
  CDocument::OnCloseDocument();
}

void CTessikDoc::Close() {
  UpdateAllViews(nullptr, nullptr);
  m_openingContext->Reset();
  m_openContext->Reset();
  // An opener that was waiting for the user has been aborted, and will not report.
  EndOpening(false);
}

bool CTessikDoc::RequestPassword(MemoryBuffer<char>& password) {
  return PasswordDialogTask::Post(m_ctx, MainFrame(), password);
}

bool CTessikDoc::OnPasswordRejected(int32_t attempts) {
  if (attempts < kPasswordAttempts) return true;
  ReportError(ErrorKind::CouldNotDecrypt, attempts);
  return false;
}

void CTessikDoc::ReportError(ErrorKind kind, int32_t) {
  const Id message = kind == ErrorKind::CouldNotDecrypt ? text::kCouldNotDecrypt : text::kUnsupportedSecurity;
  MessageBoxTask::Post(m_ctx, MainFrame(), {message, text::kError, ui::MB_OK | ui::MB_ICONERROR});
}

void CTessikDoc::OnDocumentOpened(DocViewContext& context) {
  m_bHasOutline = app::HasOutline(context.Store());
  SetPathName(m_strOpeningPath);
  UpdateAllViews(nullptr, &context);
  *m_openContext = std::move(*m_openingContext);
  EndOpening(true);
}

void CTessikDoc::OpenRemoteDocument(const pdf::store::Object& file,
                                    const pdf::viewer::Destination& destination) {
  const pdf::store::String name = file.IsString() ? file.AsString() : file.AsDictionary().GetString("F");
  New<OpenDocumentTask>(m_ctx, *this, name.Bytes(), destination)->PostAndWait();
}

int SaveCopy(pdf::store::DocumentStore& store, CStringView path) {
  std::ofstream file;
  const std::string name = platform::ToUtf8(path);
  const std::optional<ErrorRecord> error = Try(store.Context(), [&] {
    pdf::document::RequirePermission(store, pdf::document::kPermissionToCopy);
    file.open(name, std::ios::binary);
    for (int64_t offset = 0; file;) {
      const data_io::BlockHandle block = store.Data()->GetBlock(offset);
      const std::span<const uint8_t> bytes = block->Bytes();
      if (bytes.empty()) return;
      file.write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
      offset += std::ssize(bytes);
    }
  });
  file.close();
  return error || !file ? -1 : 0;
}

}  // namespace qv::app
