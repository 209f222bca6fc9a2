#pragma once

#include "pdf/content/dl_consumer.h"
#include "pdf/content/dl_replay_cursors.h"

namespace qv::pdf::content {

struct DLOperandReader;
namespace dl_operands {
struct ColorOperands;
}

/// Turns the records of a display list back into calls of a consumer, as the rows of `DLRecords` say.
class DLPlayer {
 public:
  DLPlayer(DLConsumer& consumer, DLReplayCursors& cursors)
      : ctx_(cursors.List().Context()), consumer_(consumer), cursors_(cursors) {}

  /// Plays the record at the cursors, which must be there, and moves them on.
  void PlayRecord();

  // For the rows of `DLRecords` that shape the replay rather than pass their operands on.
  void PlayEntry(int32_t index);
  void PlaySave();
  void CloseSegment() { cursors_.Segment().Close(); }
  void PlayTextObject(TextObjectStart start);
  void PlayPath();
  void SetPathFrame(WidePoint origin, uint8_t shift) { cursors_.SetPathFrame({origin, shift}); }
  void PlayShading(std::string_view name);
  void PlayDeviceColor(PaintRole role, std::span<const Fixed16_16> components, DeviceSpace space);
  void PlayColor(const dl_operands::ColorOperands& color);

 private:
  template <Opcode, DLRepeats, auto, class...>
  friend struct DLRecord;

  void Play(Opcode opcode, DLOperandCursor& operands);

  AppContext& ctx_;
  DLConsumer& consumer_;
  DLReplayCursors& cursors_;
};

}  // namespace qv::pdf::content
