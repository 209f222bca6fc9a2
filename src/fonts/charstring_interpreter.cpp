/*
 * Runs a glyph's charstring on an operand stack and appends its lines and curves to a path. Run
 * decodes the bytes: numbers are pushed, subroutine calls recurse into Run, and drawing operators
 * go to Draw, which carries them out and then clears the stack. The step functions add relative
 * steps to point_ and append absolute points, with is_open_ telling whether a subpath has begun.
 * The byte budget and the accent flag are not reset by RunCharString, so they hold for the
 * interpreter's whole life.
 */
#include "fonts/charstring_interpreter.h"

#include "runtime/transient_heap.h"

namespace qv::fonts::parsers {
namespace {

// BeginsShortInteger turns this byte down, so it reaches the operator switch, which reads four
// more bytes as a 16.16 number: 00 01 80 00 is 1.5.
constexpr uint8_t kFixedNumber = 255;
constexpr int kDeepestCall = 10;

/// Subroutines that call each other could run for ever within the depth limit.
constexpr int64_t kMostBytesRun = 2 * kLongestCFFObject;

// Escaped operators are numbered above 255, so they share one switch with the single bytes: kHFlex
// is 12 * 256 + 34 = 3106.
enum Operator : int {
  kHStem = 1,
  kVStem = 3,
  kVMoveTo = 4,
  kRLineTo = 5,
  kHLineTo = 6,
  kVLineTo = 7,
  kRRCurveTo = 8,
  kCallSubr = 10,
  kReturn = 11,
  kEndChar = 14,
  kBlend = 16,
  kHStemHM = 18,
  kHintMask = 19,
  kCntrMask = 20,
  kRMoveTo = 21,
  kHMoveTo = 22,
  kVStemHM = 23,
  kRCurveLine = 24,
  kRLineCurve = 25,
  kVVCurveTo = 26,
  kHHCurveTo = 27,
  kCallGSubr = 29,
  kVHCurveTo = 30,
  kHVCurveTo = 31,
  kHFlex = CFFCode::Escaped(34),
  kFlex = CFFCode::Escaped(35),
  kHFlex1 = CFFCode::Escaped(36),
  kFlex1 = CFFCode::Escaped(37),
};

/// Subroutine numbers are stored less this, so that more of them fit the short encodings.
int32_t Bias(const CFFIndex& subroutines) {
  // The limits follow from the integer encodings. One byte reaches down to -107, which is
  // subroutine 0, and two bytes reach up to 1131, which is subroutine 1238, the last of 1239.
  if (subroutines.Count() < 1240) return 107;
  return subroutines.Count() < 33900 ? 1131 : 32768;
}

}  // namespace

CharStringInterpreter::CharStringInterpreter(data_io::BufferedStream& stream, const CharStringResources& font,
                                             PathPoints& path)
    : ctx_(stream.Context()),
      stream_(stream),
      font_(font),
      path_(path),
      scratch_(ctx_),
      operands_(ctx_),
      bytes_left_(kMostBytesRun) {}

void CharStringInterpreter::RunCharString(uint32_t glyph, FixedPoint origin) {
  operands_.Clear();
  point_ = origin;
  is_open_ = false;
  stem_count_ = 0;
  // A return is only valid in a subroutine, never in the glyph's own charstring.
  Require(ctx_, Run(font_.charstrings, glyph, 0) != Outcome::Return);
}

CharStringInterpreter::Outcome CharStringInterpreter::Run(const CFFIndex& index, int64_t entry, int depth) {
  const data_io::ByteSpan bytes = index.Read(stream_, entry);
  // Each run of a subroutine is charged in full before it starts, so one of 60000 bytes can be
  // called twice but not three times. The charstring itself has depth 0, which allows ten calls
  // within each other.
  bytes_left_ -= std::ssize(bytes);
  Require(ctx_, depth <= kDeepestCall && bytes_left_ >= 0);

  const TransientHeap::Frame frame(scratch_);
  for (CFFCode code(ctx_, scratch_.Copy(bytes)); !code.AtEnd();) {
    const uint8_t byte = code.ReadByte();
    if (CFFCode::BeginsShortInteger(byte)) {
      operands_.PushInteger(code.ReadShortInteger(byte));
      continue;
    }
    switch (const int op = code.ReadOperator(byte)) {
      case kFixedNumber: operands_.PushReal(Fixed16_16::FromRaw(code.ReadInt32())); break;
      case kBlend: Blend(); break;
      case kReturn: return Outcome::Return;
      case kEndChar: EndChar(); return Outcome::EndOfGlyph;
      case kCallSubr:
      case kCallGSubr:
        if (CallSubroutine(op == kCallSubr ? font_.local_subroutines : font_.global_subroutines, depth) ==
            Outcome::EndOfGlyph) {
          return Outcome::EndOfGlyph;
        }
        break;
      case kHintMask:
      case kCntrMask:
        // Operands before a mask are vertical stems.
        Draw(kVStem);
        // A mask has one bit per stem, rounded up to whole bytes: 9 stems take 2. Draw must have
        // counted the stems first, or mask bytes would be run as code.
        code.Take((stem_count_ + 7) / 8);
        break;
      default: Draw(op);
    }
  }
  return Outcome::EndOfGlyph;
}

CharStringInterpreter::Outcome CharStringInterpreter::CallSubroutine(const CFFIndex& subroutines, int depth) {
  // An empty stack raises in PopInteger, and a number outside the INDEX raises in CFFIndex::Read.
  // Operands below the number stay on the stack for the subroutine.
  return Run(subroutines, operands_.PopInteger() + Bias(subroutines), depth + 1);
}

void CharStringInterpreter::Draw(int op) {
  // A width may lie beneath the operands of the first operator. Stems come in pairs, and moves take theirs
  // from the top, so it never matters.
  next_operand_ = 0;
  switch (op) {
    case kHStem:
    case kVStem:
    case kHStemHM:
    case kVStemHM: stem_count_ += operands_.Count() / 2; break;
    case kHMoveTo: MoveBy({operands_.PopNumber(), 0_fx}); break;
    case kVMoveTo: MoveBy({0_fx, operands_.PopNumber()}); break;
    case kRMoveTo: {
      // The vertical step was pushed last, so it has to be popped first.
      const Fixed16_16 dy = operands_.PopNumber();
      MoveBy({operands_.PopNumber(), dy});
      break;
    }
    case kRLineTo: Lines(0); break;
    case kRRCurveTo: Curves(0); break;
    case kRCurveLine:
      Curves(2);
      LineBy(NextPair());
      break;
    case kRLineCurve:
      // Leaves the six operands of the closing curve: with 10 operands, two lines are drawn and
      // then the curve.
      Lines(6);
      Curves(0);
      break;
    case kHLineTo:
    case kVLineTo: AlternatingLines(op == kHLineTo); break;
    case kHVCurveTo:
    case kVHCurveTo: AlternatingCurves(op == kHVCurveTo); break;
    case kHHCurveTo:
    case kVVCurveTo: ParallelCurves(op == kHHCurveTo); break;
    case kHFlex:
    case kFlex:
    case kHFlex1:
    case kFlex1: Flex(op); break;
    default: break;
  }
  operands_.Clear();
}

void CharStringInterpreter::Blend() {
  constexpr size_t kDeltas = std::tuple_size_v<BlendWeights> - 1;
  const size_t count = operands_.PopInteger();
  // A negative count has become a huge size_t by now and fails this check too.
  Require(ctx_, font_.blend_weights && count <= operands_.Count() / (1 + kDeltas));

  // The values of the first master are followed, for each in turn, by the other masters' differences.
  next_operand_ = operands_.Count() - count * kDeltas;
  const size_t first = next_operand_ - count;
  for (size_t i = first; i < first + count; ++i) {
    Fixed16_16 value = operands_.Number(i);
    // The first master's weight is not needed, as the weights make 1. With the stack 10 20 1 2 3 4
    // 5 6 and a count of 2, the first value becomes 10 plus the weighted 1, 2 and 3, the second 20
    // plus the weighted 4, 5 and 6.
    for (const Fixed16_16 weight : std::span(*font_.blend_weights).last<kDeltas>()) value += weight * Next();
    operands_.Replace(i, value);
  }
  operands_.Drop(count * kDeltas);
}

void CharStringInterpreter::EndChar() {
  Close();
  // The operator takes either none or four operands, so an odd one at the bottom is the width.
  const bool has_width = operands_.Count() == 1 || operands_.Count() == 5;
  next_operand_ = has_width ? 1 : 0;
  if (OperandsLeft() == 0) return;

  // An accented glyph: two plain ones, named by their codes in the Standard encoding.
  Require(ctx_, !in_accented_glyph_);
  // Never cleared, so an accented glyph whose parts are accented too is malformed and the
  // recursion ends.
  in_accented_glyph_ = true;
  const FixedPoint accent_origin = NextPair();
  // Both codes are looked up before either part is drawn, because RunCharString clears the
  // operands.
  const uint32_t base = font_.charset.GlyphOf(StandardEncodingSid(operands_.Integer(next_operand_)));
  const uint32_t accent = font_.charset.GlyphOf(StandardEncodingSid(operands_.Integer(next_operand_ + 1)));
  AppendPathPoint(path_, PathCode::MoveTo);
  RunCharString(accent, accent_origin);
  RunCharString(base);
}

void CharStringInterpreter::Lines(size_t operands_to_leave) {
  while (OperandsLeft() >= operands_to_leave + 2) LineBy(NextPair());
}

void CharStringInterpreter::Curves(size_t operands_to_leave) {
  while (OperandsLeft() >= operands_to_leave + 6) CurveBy({NextPair(), NextPair(), NextPair()});
}

void CharStringInterpreter::AlternatingLines(bool horizontal) {
  for (; OperandsLeft() > 0; horizontal = !horizontal) LineBy(NextAlong(horizontal));
}

void CharStringInterpreter::AlternatingCurves(bool horizontal) {
  for (; OperandsLeft() >= 4; horizontal = !horizontal) {
    std::array<FixedPoint, 3> steps = {NextAlong(horizontal), NextPair(), NextAlong(!horizontal)};
    // The last curve may end off the axis: 10 20 30 40 5, begun horizontally, gives the steps (10,
    // 0), (20, 30) and (5, 40).
    if (OperandsLeft() == 1) steps[2] = steps[2] + NextAlong(horizontal);
    CurveBy(steps);
  }
}

void CharStringInterpreter::ParallelCurves(bool horizontal) {
  // An odd operand at the bottom tilts the start of the first curve only: 5 10 20 30 40, when
  // horizontal, begins with the step (10, 5).
  FixedPoint slant = OperandsLeft() % 2 == 1 ? NextAlong(!horizontal) : FixedPoint{};
  for (; OperandsLeft() >= 4; slant = {})
    CurveBy({NextAlong(horizontal) + slant, NextPair(), NextAlong(horizontal)});
}

void CharStringInterpreter::Flex(int op) {
  const FixedPoint start = point_;
  const bool is_level = op == kHFlex || op == kHFlex1;  // Where the two curves meet.
  const auto next_step = [&](bool horizontal) { return horizontal ? NextAlong(true) : NextPair(); };
  CurveBy({next_step(op == kHFlex), NextPair(), next_step(is_level)});

  const FixedPoint fourth = next_step(is_level);
  // For kHFlex the fifth step undoes the height gained so far, which brings the curve back to the
  // level of its start.
  const FixedPoint fifth = op == kHFlex ? FixedPoint{Next(), start.y - point_.y} : NextPair();
  const FixedPoint travelled = point_ + fourth + fifth - start;
  FixedPoint sixth;
  if (op == kFlex) {
    sixth = NextPair();
  } else if (is_level || Abs(travelled.y) < Abs(travelled.x)) {
    // The single operand left goes along the main direction, and the other coordinate returns to
    // its start: after travelling (50, 3), an operand of 10 gives the step (10, -3).
    sixth = {Next(), -travelled.y};
  } else {
    sixth = {-travelled.x, Next()};
  }
  CurveBy({fourth, fifth, sixth});
}

void CharStringInterpreter::MoveBy(FixedPoint step) {
  Close();
  // This comes before Open, which records point_ as the start of the new subpath.
  point_ = point_ + step;
  Open();
}

void CharStringInterpreter::LineBy(FixedPoint step) {
  Open();
  Step(step, PathCode::LineTo);
}

void CharStringInterpreter::CurveBy(const std::array<FixedPoint, 3>& steps) {
  Open();
  for (const FixedPoint step : steps) Step(step, PathCode::Curve);
}

void CharStringInterpreter::Step(FixedPoint step, PathCode code) {
  point_ = point_ + step;
  AppendPathPoint(path_, code, point_);
}

void CharStringInterpreter::Open() {
  // Also begins a subpath at the current point for a line or curve that no move precedes.
  if (!is_open_) AppendPathPoint(path_, PathCode::MoveTo, point_);
  is_open_ = true;
}

void CharStringInterpreter::Close() {
  if (is_open_) AppendPathPoint(path_, PathCode::Close);
  is_open_ = false;
}

}  // namespace qv::fonts::parsers
