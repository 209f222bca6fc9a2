// What the library's fibers have the main thread do for them.
//
// A poster can be aborted while it waits, and the abort skips its C++ destructors. So a task owns all its
// strings, and a poster hands it only what needs no destructor.
#pragma once

#include <optional>

#include "app/resources.h"
#include "pdf/viewer/destination.h"
#include "runtime/main_thread_task.h"

namespace qv::app {

class CTessikContentDisplayView;
class CTessikDoc;
class CTessikFrame;

class MessageBoxTask final : public MainThreadTaskHelper {
 public:
  struct Request {
    Id text;  ///< An English string, as the caption is; both are translated.
    Id caption;
    uint32_t type;
    int number = 0;  ///< For the text's "%d".
    /// Its busy state is ended for as long as the box is up.
    CTessikContentDisplayView* busy_view = nullptr;
  };

  /// Returns the button that closed the box.
  static Id Post(AppContext& ctx, CTessikFrame& owner, const Request& request);

  MessageBoxTask(AppContext& ctx, CTessikFrame& owner, const Request& request)
      : MainThreadTaskHelper(ctx), m_owner(owner), m_request(request) {}

 private:
  void Run() override;

  CTessikFrame& m_owner;
  const Request m_request;
  Id m_result = 0;
};

class PasswordDialogTask final : public MainThreadTaskHelper {
 public:
  /// Gives `password` the low byte of each unit that was typed, and a zero. Returns true when the user
  /// cancelled.
  static bool Post(AppContext& ctx, CTessikFrame& owner, MemoryBuffer<char>& password);

  PasswordDialogTask(AppContext& ctx, CTessikFrame& owner) : MainThreadTaskHelper(ctx), m_owner(owner) {}
  ~PasswordDialogTask() override;

 private:
  void Run() override;

  CTessikFrame& m_owner;
  std::optional<CString> m_typed;
};

/// Opens the file that a GoToR action names, which ends the view whose fiber has asked for it.
class OpenDocumentTask final : public MainThreadTaskHelper {
 public:
  /// `file_name` is a PDF text string, and is appended to the folder of the document that is open.
  OpenDocumentTask(AppContext& ctx, CTessikDoc& document, std::span<const uint8_t> file_name,
                   const pdf::viewer::Destination& destination);

  const pdf::viewer::Destination& GetDestination() const { return m_destination; }
  const CString& GetPath() const { return m_path; }

 private:
  void Run() override;

  CTessikDoc& m_document;
  const pdf::viewer::Destination m_destination;
  const CString m_path;  ///< Last, since copying the destination can raise.
};

}  // namespace qv::app
