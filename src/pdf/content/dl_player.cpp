/*
 * Replays a display list one record at a time: takes an opcode from the cursors, finds its row in
 * `DLRecords`, and lets that row read the operands and call the player or the consumer. Opcodes
 * from `FirstRepeat` up name slots of the recent-records cache, so the cache has to be updated in
 * record order.
 */
#include "pdf/content/dl_player.h"

#include "pdf/content/dl_records.h"
#include "runtime/app_context.h"

namespace qv::pdf::content {

void DLPlayer::PlayRecord() {
  const TransientHeap::Frame frame(ctx_.Arena());
  const Opcode opcode = cursors_.TakeOpcode();
  if (opcode >= Opcode::FirstRepeat) {
    // Copied, because reading the operands moves their cursor, and the cached record must still
    // begin at its first operand for the next repeat. `FirstRepeat` + 3 replays slot 3.
    DLRecordCache::Record repeated = cursors_.RecentRecords().Touch(static_cast<size_t>(opcode) -
                                                                    static_cast<size_t>(Opcode::FirstRepeat));
    Play(repeated.opcode, repeated.operands);
  } else {
    // Saved before `Play` moves the cursor past the operands.
    if (DLRecords::IsRepeatable(opcode)) cursors_.RecentRecords().Save({opcode, cursors_.Operands()});
    Play(opcode, cursors_.Operands());
  }
}

void DLPlayer::Play(Opcode opcode, DLOperandCursor& operands) {
  DLOperandReader reader = {ctx_, operands, cursors_.Operands()};
  DLRecords::kPlays[static_cast<size_t>(opcode)](*this, reader);
}

void DLPlayer::PlayEntry(int32_t index) { cursors_.List().Storage().entries[index]->Play(ctx_, consumer_); }

void DLPlayer::PlaySave() {
  DLSegment segment = {.parent = &cursors_.Segment()};
  consumer_.GSave(segment, cursors_);
}

void DLPlayer::PlayTextObject(TextObjectStart start) {
  DLSegment segment = {.parent = &cursors_.Segment(), .open = cursors_.FindTextObjectEnd()};
  consumer_.BeginTextObject(segment, cursors_, start);
}

void DLPlayer::PlayPath() {
  const DLPathRecord path = cursors_.TakePath();
  // An invisible path still reaches `PaintPath`, with the flag false, but does not go through
  // `WithPoints`.
  if (consumer_.IsPathVisible(path.bounds, path.frame, path.use.stroke)) {
    cursors_.WithPoints(path, [&](PathRange points) {
      consumer_.PaintPath(cursors_, {points, true, path.use, path.frame});
    });
  } else {
    consumer_.PaintPath(cursors_, {path.points, false, path.use, path.frame});
  }
}

void DLPlayer::PlayShading(std::string_view name) {
  const Resources& resources = consumer_.GetContentRecord().GetResources();
  consumer_.DrawShading(FindResource(ctx_, resources, "Shading", name));
}

void DLPlayer::PlayDeviceColor(PaintRole role, std::span<const Fixed16_16> components, DeviceSpace space) {
  consumer_.SetColorSpace(role, NameOf(space));
  consumer_.SetColor(role, components, std::nullopt);
}

void DLPlayer::PlayColor(const dl_operands::ColorOperands& color) {
  consumer_.SetColor(color.role, color.components, color.pattern_name);
}

}  // namespace qv::pdf::content
