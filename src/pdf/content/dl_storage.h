// The records of a display list, and the entries of those that are more than bytes and words.
#pragma once

#include "pdf/content/dl_format.h"
#include "runtime/vector.h"

namespace qv::pdf::content {

class DLConsumer;

/// A record with more to it than bytes and words. It lives in its list's arena and needs no destructor.
class DLEntry {
 public:
  virtual void Play(AppContext& ctx, DLConsumer& consumer) = 0;

 protected:
  ~DLEntry() = default;
};

/// The records of a display list.
///
/// An opcode is written after all that belongs to it, so whoever has found one finds the rest of its record.
/// Nothing that an opcode stands for ever moves, and so readers can follow the writer from other fibers.
struct DLStorage {
  static constexpr size_t kBytesPerChunk = 400;

  explicit DLStorage(TransientHeap& arena)
      : arena(arena),
        opcodes(arena, kBytesPerChunk),
        bytes(arena, kBytesPerChunk),
        words(arena, kBytesPerChunk / sizeof(int32_t)),
        points(arena, kPointsPerChunk),
        entries(arena.Context()) {}

  TransientHeap& arena;
  DLOpcodeStream opcodes;
  DLByteStream bytes;
  DLIntStream words;
  PathPoints points;
  Vector<DLEntry*> entries;
};

}  // namespace qv::pdf::content
