// The record of marked content whose property list has an ActualText.
#pragma once

#include "pdf/content/dl_storage.h"
#include "pdf/store/value.h"

namespace qv::pdf::content {

/// BDC with an ActualText: the text string as written, copied into the arena.
class ActualTextDLEntry final : public DLEntry {
 public:
  ActualTextDLEntry(TransientHeap& arena, store::ByteSpan text) : text_(arena.Copy(text)) {}

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  store::ByteSpan text_;
};

}  // namespace qv::pdf::content
