#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "truetype/local_state.h"

// The instructions that take more than a line, under their published mnemonics. The table in interpreter.cpp
// holds the short ones, and says how many operands each may pop without looking.

namespace qv::truetype::instructions {

/// A family of instructions shares one routine, which reads its variant from the opcode's low bits.
using Routine = TTError(TTLocalState& state, uint8_t opcode);

/// The opcodes that routines must recognise.
enum Opcode : uint8_t {
  kElse = 0x1B,
  kEndFunction = 0x2D,
  kPushManyBytes = 0x40,
  kPushManyWords = 0x41,
  kIf = 0x58,
  kEndIf = 0x59,
  kDeltaP1 = 0x5D,
  kDeltaP2 = 0x71,
  kDeltaC1 = 0x73,
  kPushBytes = 0xB0,
  kPushWords = 0xB8,
};

/// The bytes of the values that an instruction carries, which only pushes do, in the `code` that follows its
/// opcode. Nothing when they would lie beyond that.
inline std::optional<Bytecode> InlineData(uint8_t opcode, Bytecode code) {
  static constexpr auto kFixedSizes = [] {
    std::array<uint8_t, UINT8_MAX + 1> sizes{};
    for (int count = 1; count <= kPushWords - kPushBytes; ++count) {
      sizes[kPushBytes + count - 1] = count;
      sizes[kPushWords + count - 1] = count * sizeof(int16_t);
    }
    return sizes;
  }();
  size_t size = kFixedSizes[opcode];
  if (opcode == kPushManyBytes || opcode == kPushManyWords) {
    if (code.empty()) return std::nullopt;
    size = code.front() * (opcode == kPushManyWords ? sizeof(int16_t) : 1);
    code = code.subspan(1);
  }
  if (size > code.size()) return std::nullopt;
  return code.first(size);
}

// flow_instructions.cpp
Routine CINDEX, MINDEX;
Routine IF, ELSE, JMPR, JROT, JROF;
Routine FDEF, IDEF, CALL, LOOPCALL, CallDefinedInstruction;

// state_instructions.cpp
Routine SVTCA, SPVTCA, SFVTCA, SFVTPV, SPVTL, SFVTL, SDPVTL, SPVFS, SFVFS, SZP;
Routine RS, WS, RCVT, WCVTP, WCVTF, GETINFO, INSTCTRL, DELTAC, DELTAP;

// point_instructions.cpp
Routine GC, SCFS, MD, GetAdvanceWidth;
Routine MDAP, MIAP, MDRP, MIRP, MSIRP, ALIGNRP, ALIGNPTS, ISECT, IP;
Routine SHP, SHC, SHZ, SHPIX, UTP, FLIPPT, FLIPRG;

// interpolation.cpp
Routine IUP;

/// Whether the running program may move whole contours of a zone.
inline bool MayMoveContours(const TTLocalState& state, const TTZone& zone) {
  return state.program == TTProgramKind::Glyph ||
         (state.program == TTProgramKind::ControlValue && zone.is_twilight);
}

}  // namespace qv::truetype::instructions
