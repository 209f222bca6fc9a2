// The record of a BDC whose property list the consumers may look into.
#pragma once

#include "pdf/content/dl_storage.h"
#include "pdf/store/value.h"

namespace qv::pdf::content {

/// BDC with a property list: the operand as written, a dictionary copied into the arena or a name.
class MarkedContentDLEntry final : public DLEntry {
 public:
  MarkedContentDLEntry(TransientHeap& arena, const store::Value& properties)
      : properties_(properties.CopyTo(arena)) {}

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  store::Value properties_;
};

}  // namespace qv::pdf::content
