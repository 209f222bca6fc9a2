#pragma once

#include <cstdint>

namespace qv::truetype {

/// Why a program stopped or a glyph was refused. These are returned, never raised: the font stays usable.
enum class [[nodiscard]] TTError : uint16_t{
    None = 0,

    UndefinedInstruction = 0x1101,  ///< Also a push whose data is cut short.
    DivisionByZero = 0x1103,
    MissingEndFunction = 0x1104,
    MissingEndIf = 0x1105,
    CallsTooDeep = 0x1106,
    RunsTooLong = 0x1107,
    FunctionDefinedInGlyph = 0x1108,
    InstructionDefinedInGlyph = 0x1109,
    JumpBeforeStart = 0x110B,
    NoGlyphToMeasure = 0x110D,
    StackUnderflow = 0x1110,
    StackOverflow = 0x1111,
    BadPoint = 0x1112,
    BadStackIndex = 0x1113,
    BadFunctionNumber = 0x1114,
    UndefinedFunction = 0x1115,
    BadZone = 0x1116,
    BadOpcode = 0x1117,
    TooManyInstructionDefinitions = 0x1118,
    BadStorageIndex = 0x1119,
    BadContour = 0x111A,
    BadControlValueIndex = 0x111B,
    NoContoursToMove = 0x111C,  ///< IUP, SHC or SHZ on a zone that the running program does not have.

    InvertedGlyphBox = 0x1400,
    BadGlyphData = 0x1401,
    BadContourCount = 0x1403,
    UnknownGlyphFormat = 0x1407,
    TooManyComponents = 0x140B,
};

inline bool Failed(TTError error) { return error != TTError::None; }

}  // namespace qv::truetype
