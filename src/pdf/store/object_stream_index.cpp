/*
 * Reads the pairs of numbers at the head of an object stream into a list sorted for binary search,
 * and checks a member's place when it is looked up.
 */
#include "pdf/store/object_stream_index.h"

#include <utility>

#include "data_io/yield_pacer.h"
#include "pdf/store/lexer.h"
#include "runtime/search.h"

namespace qv::pdf::store {

ObjectStreamIndex::ObjectStreamIndex(AppContext& ctx, const Dictionary& stream,
                                     data_io::BufferedStream& input)
    : ctx_(ctx), first_(stream.GetInteger("First")), members_(ctx) {
  // A `Malformed` pair ends the loop but keeps the pairs before it; another error is raised again.
  const auto error = Try(ctx, [&] {
    data_io::YieldPacer pacer;
    for (int32_t left = stream.GetInteger("N"); left > 0; --left, pacer.Step(ctx)) {
      members_.PushBack({Lexer::ReadInteger(input), Lexer::ReadInteger(input), input.Position()});
    }
  });
  if (error && !error->Is(RuntimeCode::Malformed)) ThrowError(ctx, *error);
  damaged_ = error.has_value();
  QuickSort(members_, [](const Member& member) { return std::pair(member.number, member.pair_end); });
}

std::optional<int64_t> ObjectStreamIndex::FindMember(int32_t number) const {
  const Member* member = BinarySearch(members_, number, &Member::number);
  // A member may not start inside its own header pair: with `first_` 20, offset 0 and a pair that
  // ends at 25, this raises.
  Require(ctx_, member ? first_ + member->offset >= member->pair_end : !damaged_);
  if (!member) return std::nullopt;
  return first_ + member->offset;
}

}  // namespace qv::pdf::store
