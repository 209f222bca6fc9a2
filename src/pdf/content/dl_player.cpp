#include "pdf/content/dl_player.h"

#include "runtime/app_context.h"

namespace qv::pdf::content {

void DLPlayer::PlayRecord() {
  const TransientHeap::Frame frame(ctx_.Arena());
  const Opcode opcode = cursors_.TakeOpcode();
  if (opcode >= Opcode::FirstRepeat) {
    DLRecordCache::Record repeated = cursors_.RecentRecords().Touch(static_cast<size_t>(opcode) -
                                                                    static_cast<size_t>(Opcode::FirstRepeat));
    Play(repeated.opcode, repeated.operands);
  } else {
    if (IsRepeatable(opcode)) cursors_.RecentRecords().Save({opcode, cursors_.Operands()});
    Play(opcode, cursors_.Operands());
  }
}

void DLPlayer::Play(Opcode opcode, DLOperandCursor& operands) {
  // clang-format off
  switch (opcode) {
    case Opcode::Entry:
    case Opcode::ExtGState:          return cursors_.List().Storage().entries[operands.Word()]->Play(ctx_, consumer_);
    case Opcode::Save:               return PlaySave();
    case Opcode::Restore:            return cursors_.Segment().Close();
    case Opcode::BeginMarkedContent: return consumer_.BeginMarkedContent();
    case Opcode::EndMarkedContent:   return consumer_.EndMarkedContent();
    case Opcode::ConcatMatrix:       return consumer_.ConcatMatrix(ReadMatrix(operands));
    case Opcode::LineWidth:          return consumer_.SetLineWidth(operands.Number());
    case Opcode::LineCap:            return consumer_.SetLineCap(LineCap{operands.Byte()});
    case Opcode::LineJoin:           return consumer_.SetLineJoin(LineJoin{operands.Byte()});
    case Opcode::MiterLimit:         return consumer_.SetMiterLimit(operands.Number());
    case Opcode::Dash:               return PlayDash(operands);
    case Opcode::Flatness:           return consumer_.SetFlatness(operands.Number());
    case Opcode::Path:               return PlayPath();
    case Opcode::Form:               return PlayForm(operands);
    case Opcode::Image:              return consumer_.DrawImageXObject(ReadName(operands));
    case Opcode::Shading:            return PlayShading(operands);
    case Opcode::RenderingIntent:    return consumer_.SetRenderingIntent(RenderingIntent{operands.Byte()});
    case Opcode::ColorSpace:         return PlayColorSpace(operands);
    case Opcode::Gray:               return PlayDeviceColor(operands, DeviceSpace::Gray);
    case Opcode::Rgb:                return PlayDeviceColor(operands, DeviceSpace::Rgb);
    case Opcode::Cmyk:               return PlayDeviceColor(operands, DeviceSpace::Cmyk);
    case Opcode::Color:              return PlayColor(operands);
    case Opcode::BeginText:          return PlayTextObject();
    case Opcode::EndText:            return cursors_.Segment().Close();
    case Opcode::CharSpacing:        return consumer_.SetCharSpacing(operands.Number());
    case Opcode::WordSpacing:        return consumer_.SetWordSpacing(operands.Number());
    case Opcode::HorizontalScaling:  return consumer_.SetHorizontalScaling(operands.Number());
    case Opcode::Leading:            return consumer_.SetLeading(operands.Number());
    case Opcode::Font:               return consumer_.SetFont(operands.Number(), ReadName(operands));
    case Opcode::TextRenderingMode:  return consumer_.SetTextRenderingMode(TextRenderingMode{operands.Byte()});
    case Opcode::TextRise:           return consumer_.SetTextRise(operands.Number());
    case Opcode::MoveText:           return consumer_.MoveTextPosition({operands.Number(), operands.Number()}, false);
    case Opcode::MoveTextSetLeading: return consumer_.MoveTextPosition({operands.Number(), operands.Number()}, true);
    case Opcode::TextMatrix:         return consumer_.SetTextMatrix(ReadMatrix(operands));
    case Opcode::NextLine:           return consumer_.NextLine();
    case Opcode::FirstRepeat:        return;
  }
  // clang-format on
}

void DLPlayer::PlaySave() {
  DLSegment segment = {.parent = &cursors_.Segment()};
  consumer_.GSave(segment, cursors_);
}

void DLPlayer::PlayTextObject() {
  DLSegment segment = {.parent = &cursors_.Segment(), .open = cursors_.FindTextObjectEnd()};
  consumer_.BeginTextObject(segment, cursors_);
}

void DLPlayer::PlayPath() {
  const DLPathRecord path = cursors_.TakePath();
  if (consumer_.IsPathVisible(path.bounds, path.use.stroke)) {
    cursors_.WithPoints(path, [&](PathRange points) {
      consumer_.PaintPath(cursors_, {points, true, path.use});
    });
  } else {
    consumer_.PaintPath(cursors_, {path.points, false, path.use});
  }
}

void DLPlayer::PlayDash(DLOperandCursor& operands) {
  consumer_.SetDash({ReadNumbers(operands, operands.Word()), operands.Number()});
}

void DLPlayer::PlayForm(DLOperandCursor& operands) {
  const Matrix matrix = ReadMatrix(operands);
  consumer_.DrawForm(ReadName(operands), matrix, operands.Rectangle());
}

void DLPlayer::PlayShading(DLOperandCursor& operands) {
  const Resources& resources = consumer_.GetContentRecord().GetResources();
  consumer_.DrawShading(FindResource(ctx_, resources, "Shading", ReadName(operands)));
}

void DLPlayer::PlayColorSpace(DLOperandCursor& operands) {
  const PaintRole role{operands.Byte()};
  consumer_.SetColorSpace(role, ReadName(operands));
}

void DLPlayer::PlayDeviceColor(DLOperandCursor& operands, DeviceSpace space) {
  const PaintRole role{operands.Byte()};
  consumer_.SetColorSpace(role, NameOf(space));
  consumer_.SetColor(role, ReadNumbers(operands, ComponentCountOf(space)), std::nullopt);
}

void DLPlayer::PlayColor(DLOperandCursor& operands) {
  const uint8_t flags = operands.Byte();
  std::optional<std::string_view> pattern_name;
  if (flags & kPatternFollows) pattern_name = ReadName(operands);
  consumer_.SetColor(static_cast<PaintRole>(flags & ~kPatternFollows), ReadNumbers(operands, operands.Byte()),
                     pattern_name);
}

// Even a repeat has a translation of its own, which is next in the list.
Matrix DLPlayer::ReadMatrix(DLOperandCursor& operands) {
  DLOperandCursor& own = cursors_.Operands();
  return {operands.Number(), operands.Number(), operands.Number(),
          operands.Number(), own.Number(),      own.Number()};
}

std::string_view DLPlayer::ReadName(DLOperandCursor& operands) {
  const std::span<char> name = ctx_.Arena().NewArray<char>(operands.Byte());
  for (char& byte : name) byte = static_cast<char>(operands.Byte());
  return {name.data(), name.size()};
}

std::span<const Fixed16_16> DLPlayer::ReadNumbers(DLOperandCursor& operands, size_t count) {
  const std::span<Fixed16_16> numbers = ctx_.Arena().NewArray<Fixed16_16>(count);
  for (Fixed16_16& number : numbers) number = operands.Number();
  return numbers;
}

}  // namespace qv::pdf::content
