#pragma once

#include "pdf/content/dl_consumer.h"
#include "pdf/content/dl_replay_cursors.h"

namespace qv::pdf::content {

/// Turns the records of a display list back into calls of a consumer.
class DLPlayer {
 public:
  DLPlayer(DLConsumer& consumer, DLReplayCursors& cursors)
      : ctx_(cursors.List().Context()), consumer_(consumer), cursors_(cursors) {}

  /// Plays the record at the cursors, which must be there, and moves them on.
  void PlayRecord();

 private:
  void Play(Opcode opcode, DLOperandCursor& operands);
  void PlaySave();
  void PlayTextObject();
  void PlayPath();
  void PlayDash(DLOperandCursor& operands);
  void PlayForm(DLOperandCursor& operands);
  void PlayShading(DLOperandCursor& operands);
  void PlayColorSpace(DLOperandCursor& operands);
  void PlayDeviceColor(DLOperandCursor& operands, DeviceSpace space);
  void PlayColor(DLOperandCursor& operands);

  Matrix ReadMatrix(DLOperandCursor& operands);
  /// These two copy into the record's frame of the arena.
  std::string_view ReadName(DLOperandCursor& operands);
  std::span<const Fixed16_16> ReadNumbers(DLOperandCursor& operands, size_t count);

  AppContext& ctx_;
  DLConsumer& consumer_;
  DLReplayCursors& cursors_;
};

}  // namespace qv::pdf::content
