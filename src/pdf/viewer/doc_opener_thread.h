#pragma once

#include "pdf/viewer/doc_view_context.h"

namespace qv::pdf::viewer {

/// Reads a document's structure, unlocks it, and hands it to its context or tells the host that it could not.
class DocOpenerThread final : public ThreadImpl {
 public:
  DocOpenerThread(AppContext& ctx, DocViewContext& document) : ThreadImpl(ctx), document_(document) {}

 private:
  void Run() override;

  /// Tries the empty password, then the user's. Returns whether the document may be read.
  bool Unlock(store::DocumentStore& store);

  DocViewContext& document_;
};

}  // namespace qv::pdf::viewer
