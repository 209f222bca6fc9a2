/*
 * Lets a fiber have work done on the main thread and wait for it. A static Post creates the task,
 * blocks in PostAndWait, and then reads what Run has left in the task's members. The shared
 * reference keeps the task alive for both sides, so Run still has its data if the poster is gone.
 * OpenDocumentTask has no Post here and passes itself on to the document instead.
 */
#include "app/tasks.h"

#include <algorithm>

#include "app/content_display_view.h"
#include "app/dialogs/password_dialog.h"
#include "app/document.h"
#include "app/frame.h"
#include "app/language.h"
#include "app/pdf_text.h"
#include "app/text_functions.h"
#include "platform/system/folder.h"

namespace qv::app {

Id MessageBoxTask::Post(AppContext& ctx, CTessikFrame& owner, const Request& request) {
  const SharedRef task = New<MessageBoxTask>(ctx, owner, request);
  task->PostAndWait();
  return task->m_result;
}

void MessageBoxTask::Run() {
  // Ended before the box opens, and begun again below once it has closed.
  if (m_request.busy_view) m_request.busy_view->EndBusy();
  m_result =
      m_owner.MessageBox(FormatMessage(LoadTranslatedString(m_request.text), {FormatInt64(m_request.number)}),
                         LoadTranslatedString(m_request.caption), m_request.type);
  // If only the scheduler still holds the task, the poster is gone and nothing would end the busy state
  // again.
  if (m_request.busy_view && !IsUnique()) m_request.busy_view->BeginBusy();
}

bool PasswordDialogTask::Post(AppContext& ctx, CTessikFrame& owner, MemoryBuffer<char>& password) {
  const SharedRef task = New<PasswordDialogTask>(ctx, owner);
  task->PostAndWait();
  // No value means that the dialog was cancelled. An empty password is a value: it returns false
  // with a buffer that holds just the zero.
  if (!task->m_typed) return true;
  // One more than the text, for the zero that goes where transform stops.
  password.Resize(task->m_typed->size() + 1);
  *std::ranges::transform(*task->m_typed, password.begin(), [](char16_t unit) {
     // Drops the high byte: U+00E9 becomes 0xE9, and U+20AC becomes 0xAC.
     return static_cast<char>(unit);
   }).out = '\0';
  return false;
}

PasswordDialogTask::~PasswordDialogTask() {
  // Runs when the last reference goes, so the typed text is wiped even if the poster never came
  // back to read it.
  if (m_typed) Wipe(*m_typed);
}

void PasswordDialogTask::Run() {
  CPasswordDialog dialog(m_owner);
  if (dialog.DoModal() != ui::IDOK) return;
  // Copied and wiped, for moving a short string leaves its characters behind on the stack.
  CString typed = dialog.GetPassword();
  m_typed = typed;
  Wipe(typed);
}

// The whole path is built here, so the bytes of file_name need not outlive the constructor. The
// name is cut to kMaxTextUnits; the folder in front of it is not.
OpenDocumentTask::OpenDocumentTask(AppContext& ctx, CTessikDoc& document, std::span<const uint8_t> file_name,
                                   const pdf::viewer::Destination& destination)
    : MainThreadTaskHelper(ctx),
      m_document(document),
      m_destination(destination),
      m_path(CString(platform::FolderOf(document.GetPathName())) + PdfTextToCString(file_name)) {}

// Passes the task itself, from which the document can read the path and the destination.
void OpenDocumentTask::Run() { m_document.OpenAtDestination(*this); }

}  // namespace qv::app
