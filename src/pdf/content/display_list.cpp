/*
 * Grows a recorded list on demand: each `Grow` has the populator parse at most one step into the
 * storage, and dropping the populator marks the list complete, with or without an error.
 */
#include "pdf/content/display_list.h"

#include "pdf/content/dl_populator.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {
namespace {

constexpr size_t kArenaChunkSize = 16384;
constexpr size_t kArenaBigBlockThreshold = 4096;

/// Whether an error says more about the moment than about the content. A cached list must not keep such a
/// one.
bool IsTransient(const ErrorRecord& error) {
  return error.Is(RuntimeCode::OutOfMemory) || error.Is(RuntimeCode::StackExhausted);
}

}  // namespace

DisplayList::DisplayList(AppContext& ctx, Owned<ContentRecord> record, ColorSpaceResolver& color_spaces,
                         TransientHeap* arena, int64_t most_decoded)
    : own_arena_(ctx, kArenaChunkSize, kArenaBigBlockThreshold),
      storage_(arena ? *arena : own_arena_),
      record_(std::move(record)),
      populator_(New<DLPopulator>(ctx, *record_, color_spaces, storage_,
                                  DecodeBound{.most = most_decoded, .passed = decoded_})),
      step_turn_(ctx, 1) {}

bool DisplayList::Grow() {
  if (IsComplete()) return false;
  AppContext& ctx = Context();
  const DLOpcodeCursor old_end = storage_.opcodes.end();
  const auto has_grown = [&] { return DLOpcodeCursor(storage_.opcodes.end()) != old_end; };

  // `old_end` was taken before this wait, so a fiber that waited out another's step sees that
  // growth and returns without parsing a second one.
  const SemaphoreLock turn(step_turn_);
  if (has_grown() || IsComplete()) return has_grown();

  const CacheEntry::BuildTimer timer(ctx, *this);
  bool more_to_come = false;
  const std::optional<ErrorRecord> error = Try(ctx, [&] { more_to_come = populator_->Step(); });
  // Raised while `populator_` is still set, so the list stays incomplete and a later call can go
  // on.
  if (error && IsTransient(*error)) ThrowError(ctx, *error);
  // An operator that makes no sense loses only itself.
  if (error && error->Is(RuntimeCode::Malformed) && populator_->PassOver()) return has_grown();
  // Still false if `Step` raised, so an error neither rethrown nor passed over ends the list too.
  // Records from this last step still count as growth.
  if (!more_to_come) {
    error_ = error;
    populator_.Reset();
  }
  return has_grown();
}

// False once the list is complete, since the points go with the populator.
bool DisplayList::TakeLongPathPoints(int64_t offset, PathPoints& points) {
  return populator_ && populator_->TakeLongPathPoints(offset, points);
}

size_t DisplayList::MemorySize() const {
  return sizeof(*this) + own_arena_.MemorySize() + storage_.entries.MemorySize() + record_->MemorySize() +
         (populator_ ? populator_->MemorySize() : 0);
}

}  // namespace qv::pdf::content
