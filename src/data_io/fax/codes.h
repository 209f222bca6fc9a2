#pragma once

#include <array>
#include <cstdint>

/// The code words of ITU-T T.4 and T.6, as tables indexed by the next bits of the input.
namespace qv::data_io::fax {

struct Code {
  uint16_t length : 4;  ///< How many bits it takes to recognise the code.
  uint16_t value : 12;
};

template <int kIndexBits>
struct CodeTable {
  std::array<Code, 1 << kIndexBits> codes;
};

/// An end-of-line code is at least this many zeros, then a one.
inline constexpr int kEndOfLineZeros = 11;
inline constexpr int kLongestRunCode = 13;

// Values that lie above those of every table's own.
inline constexpr uint16_t kUncompressedMode = 4093;
inline constexpr uint16_t kEndOfLine = 4094;  ///< Stands for the zeros only.
inline constexpr uint16_t kInvalid = 4095;

/// Values are run lengths. Those from `kFirstMakeUp` on are continued by the next code.
using RunTable = CodeTable<kLongestRunCode>;
extern const RunTable kWhiteRuns;
extern const RunTable kBlackRuns;
inline constexpr uint16_t kFirstMakeUp = 64;

/// Values below `kPass` are vertical modes: `kVertical0` plus the distance from the change above.
extern const CodeTable<kEndOfLineZeros> kModes;
inline constexpr uint16_t kVertical0 = 3;
inline constexpr uint16_t kPass = 7;
inline constexpr uint16_t kHorizontal = 8;

/// Values count the zeros before a one. Below `kWhitesOnly` they are white pixels and the one is a black
/// pixel; from `kFirstExit` on the surplus is white pixels, and uncompressed mode ends.
extern const CodeTable<kEndOfLineZeros> kUncompressedWords;
inline constexpr uint16_t kWhitesOnly = 5;
inline constexpr uint16_t kFirstExit = 6;

}  // namespace qv::data_io::fax
