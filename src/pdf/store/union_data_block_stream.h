#pragma once

#include "data_io/data_block_stream.h"
#include "pdf/store/object.h"
#include "runtime/vector.h"

namespace qv::pdf::store {

/// The decoded data of several stream objects, one after the other. Each is opened when reading reaches it,
/// so that is also when a bad one raises.
class UnionDataBlockStream final : public data_io::DataBlockStream {
 public:
  enum class Separator : uint8_t { None, Space };

  UnionDataBlockStream(AppContext& ctx, Separator separator)
      : DataBlockStream(ctx), separator_(separator), streams_(ctx) {}

  /// All streams are appended before the first read.
  void Append(const Object& stream) { streams_.PushBack(stream); }

  data_io::BlockHandle NextBlock() override;
  void Reset() override;
  bool AtEnd() override;
  size_t MemorySize() const override;

 private:
  const Separator separator_;
  Vector<Object> streams_;
  size_t current_ = 0;
  data_io::StreamRef data_;  ///< Of the current stream, once it is open.
};

}  // namespace qv::pdf::store
