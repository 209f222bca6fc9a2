#pragma once

#include <optional>

#include "data_io/buffered_stream.h"
#include "pdf/store/object.h"
#include "runtime/vector.h"

namespace qv::pdf::store {

/// The header of an object stream: where each of its members starts in the decoded data.
class ObjectStreamIndex final : public CacheValue {
 public:
  /// `input` stands at the beginning of the stream's data. Damage in the header spares the members before it.
  ObjectStreamIndex(AppContext& ctx, const Dictionary& stream, data_io::BufferedStream& input);

  /// Nothing when the object is no member. Raises `Malformed` when the header is too damaged to tell.
  std::optional<int64_t> FindMember(int32_t number) const;

  size_t MemorySize() const override { return sizeof(*this) + members_.MemorySize(); }

 private:
  struct Member {
    int32_t number;
    int32_t offset;    ///< From `first_`.
    int64_t pair_end;  ///< Where its two numbers end in the header. Of two with one number, the first counts.
  };

  AppContext& ctx_;
  const int64_t first_;
  Vector<Member> members_;  ///< By number.
  bool damaged_ = false;
};

}  // namespace qv::pdf::store
