// What the viewer calls in its host, by the shell's own names; the shell that answers lives in src/app.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/errors.h"
#include "runtime/fixed.h"
#include "runtime/memory_buffer.h"

// What the viewer asks of the program around it. Whoever implements these has a working viewer.
//
// The calls arrive on the library's fibers as well as on the main thread. To show a dialog from a fiber, post
// a `MainThreadTaskHelper`; the abort of the fiber is then raised through the call. No call may destroy the
// context that makes it, except by way of such a task.

namespace qv::pdf::store {
class Object;
}

namespace qv::pdf::viewer {
class DocViewContext;
class OffscreenSurface;
struct Destination;
}  // namespace qv::pdf::viewer

/// The host's document, as its `DocViewContext` sees it. Every opening that is not aborted ends with one call
/// of `OnDocumentOpened` that returns, or else with one of `OnOpenFailed`.
class CTessikDocBase {
 public:
  enum class ErrorKind { CouldNotDecrypt = 1, UnsupportedSecurityHandler = 2 };

  /// Asks the user for the document's password, which ends at its first zero byte if it has one. Returns true
  /// when the user cancelled.
  virtual bool RequestPassword(qv::MemoryBuffer<char>& password) = 0;

  /// Told how many wrong passwords have been given so far. Returns true to ask again.
  virtual bool OnPasswordRejected(int32_t attempts) = 0;

  /// Something that the user should be told.
  virtual void ReportError(ErrorKind kind, int32_t detail) = 0;

  /// The document is ready for views. An error raised here fails the opening.
  virtual void OnDocumentOpened(qv::pdf::viewer::DocViewContext& document) = 0;

  /// `cause` is absent when the document could be read but not unlocked.
  virtual void OnOpenFailed(std::optional<qv::ErrorRecord> cause) = 0;

  /// Opens another file in place of this one and shows it at the destination. `file` is a string or a file
  /// specification, relative to this document's folder.
  virtual void OpenRemoteDocument(const qv::pdf::store::Object& file,
                                  const qv::pdf::viewer::Destination& destination) = 0;

 protected:
  ~CTessikDocBase() = default;
};

/// The window of a `PageViewContext` and of its searches. The first calls come from the context's
/// constructor.
class CTessikViewBase {
 public:
  /// The back buffer has changed. It is borrowed for the call.
  virtual void BlitSurface(const qv::pdf::viewer::OffscreenSurface& surface) = 0;

  /// The layout's view and content rectangles may have changed.
  virtual void UpdateScrollBars() = 0;

  /// Follows every `BlitSurface`, whether or not either value is new.
  virtual void OnPageOrZoomChanged(int32_t page, qv::Fixed16_16 zoom) = 0;

  /// True when the first page begins to be drawn, false when the last has ended or the context goes. It must
  /// not raise.
  virtual void SetWaitCursor(bool show) = 0;

  /// An error that ended the drawing of a page or an action. The view goes on regardless.
  virtual void OnViewError(const qv::ErrorRecord& /*error*/) {}

  /// The search has come to rest on a match.
  virtual void EndBusy() = 0;
  /// A page, counted from 0, that the search could not read to its end. The search goes on past it.
  virtual void OnSearchPageError(int32_t /*page*/, const qv::ErrorRecord& /*error*/) {}
  virtual void OnSearchError(const qv::ErrorRecord& error) = 0;
  virtual void OnSearchFinished(int32_t match_count) = 0;

  /// The search has reached an end of the document. True to go on from the other.
  virtual bool AskWrapToStart() = 0;
  virtual bool AskWrapToEnd() = 0;

 protected:
  ~CTessikViewBase() = default;
};
