/*
 * Tests the TrueType bytecode interpreter with small programs written as text. Assemble turns the
 * text into bytes, and Machine runs them against a five-point outline and three control values
 * after a shared font program. The tests then compare the stack, the moved points, the flags or
 * the error code with values worked out by hand. Font program, control value program and glyph
 * program must run in that order, since each builds on the state that the one before left in the
 * instance.
 */
#include "truetype/interpreter.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_context.h"

namespace qv::truetype {

// Stays outside the unnamed namespace so that GoogleTest finds it by the type of its argument.
void PrintTo(TTPoint point, std::ostream* out) { *out << point.x << ',' << point.y; }

namespace {

/// Numbers are pushed, mnemonics are looked up, "MDRP+20" adds variant bits, and "#176" is a bare byte.
std::vector<uint8_t> Assemble(const std::string& source) {
  static const std::map<std::string, int> kOpcodes = {
      {"SVTCA", 0x00},   {"SPVTCA", 0x02},   {"SFVTCA", 0x04},  {"SPVTL", 0x06},     {"SFVTL", 0x08},
      {"SPVFS", 0x0A},   {"SFVFS", 0x0B},    {"GPV", 0x0C},     {"GFV", 0x0D},       {"SFVTPV", 0x0E},
      {"ISECT", 0x0F},   {"SRP0", 0x10},     {"SRP1", 0x11},    {"SRP2", 0x12},      {"SZP0", 0x13},
      {"SZP1", 0x14},    {"SZP2", 0x15},     {"SZPS", 0x16},    {"SLOOP", 0x17},     {"RTHG", 0x19},
      {"SMD", 0x1A},     {"ELSE", 0x1B},     {"JMPR", 0x1C},    {"SCVTCI", 0x1D},    {"SSWCI", 0x1E},
      {"SSW", 0x1F},     {"DUP", 0x20},      {"POP", 0x21},     {"CLEAR", 0x22},     {"SWAP", 0x23},
      {"DEPTH", 0x24},   {"CINDEX", 0x25},   {"MINDEX", 0x26},  {"ALIGNPTS", 0x27},  {"ADVANCE", 0x28},
      {"UTP", 0x29},     {"LOOPCALL", 0x2A}, {"CALL", 0x2B},    {"FDEF", 0x2C},      {"ENDF", 0x2D},
      {"MDAP", 0x2E},    {"IUP", 0x30},      {"SHP", 0x32},     {"SHC", 0x34},       {"SHZ", 0x36},
      {"SHPIX", 0x38},   {"IP", 0x39},       {"MSIRP", 0x3A},   {"ALIGNRP", 0x3C},   {"RTDG", 0x3D},
      {"MIAP", 0x3E},    {"WS", 0x42},       {"RS", 0x43},      {"WCVTP", 0x44},     {"RCVT", 0x45},
      {"GC", 0x46},      {"SCFS", 0x48},     {"MD", 0x49},      {"MPPEM", 0x4B},     {"MPS", 0x4C},
      {"FLIPOFF", 0x4E}, {"LT", 0x50},       {"GTEQ", 0x53},    {"ODD", 0x56},       {"IF", 0x58},
      {"EIF", 0x59},     {"AND", 0x5A},      {"DELTAP1", 0x5D}, {"SDB", 0x5E},       {"SDS", 0x5F},
      {"ADD", 0x60},     {"SUB", 0x61},      {"DIV", 0x62},     {"MUL", 0x63},       {"FLOOR", 0x66},
      {"CEILING", 0x67}, {"ROUND", 0x68},    {"WCVTF", 0x70},   {"DELTAP2", 0x71},   {"DELTAC1", 0x73},
      {"SROUND", 0x76},  {"S45ROUND", 0x77}, {"JROT", 0x78},    {"JROF", 0x79},      {"ROFF", 0x7A},
      {"RUTG", 0x7C},    {"RDTG", 0x7D},     {"FLIPPT", 0x80},  {"FLIPRGOFF", 0x82}, {"SDPVTL", 0x86},
      {"GETINFO", 0x88}, {"IDEF", 0x89},     {"ROLL", 0x8A},    {"INSTCTRL", 0x8E},  {"MDRP", 0xC0},
      {"MIRP", 0xE0}};
  std::vector<uint8_t> code;
  std::istringstream words(source);
  for (std::string word; words >> word;) {
    if (word[0] == '#') {
      code.push_back(std::stoi(word.substr(1)));
    } else if (std::isupper(word[0])) {
      const size_t plus = word.find('+');
      // The variant is added to the base opcode: "MDRP+20" becomes 0xC0 + 20 = 0xD4. An unknown
      // mnemonic makes at() throw.
      code.push_back(kOpcodes.at(word.substr(0, plus)) +
                     (plus == word.npos ? 0 : std::stoi(word.substr(plus))));
    } else {
      const int value = std::stoi(word);
      // Each number becomes a push of one signed 16-bit word, high byte first: -1 gives B8 FF FF.
      // It takes three bytes whatever its value, which the jump distances in the tests rely on.
      code.insert(code.end(), {0xB8, static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
    }
  }
  return code;
}

/// One contour. At 16 pixels to an em of 512 units, each unit is two 64ths of a pixel.
constexpr TTPoint kDesign[] = {{5, 0}, {50, 0}, {105, 0}, {105, 75}, {5, 75}};
// In font units, so at the uniform scale they read as 180, 80 and -40.
constexpr int16_t kControlValues[] = {90, 40, -20};
// Small limits keep the first index out of range close: function 4, storage 2, twilight point 2.
constexpr TTMaxProfile kProfile = {.points = 5,
                                   .twilight_points = 2,
                                   .storage = 2,
                                   .function_definitions = 4,
                                   .instruction_definitions = 1,
                                   .stack_elements = 16};
constexpr Matrix kUniform = Matrix::Scale(16_fx, 16_fx);
// Half the size across only, so that a unit is one 64th of a pixel in x and two in y.
constexpr Matrix kNarrow = Matrix::Scale(8_fx, 16_fx);

/// Function 0 adds 1, function 1 calls itself as deep as its operand says, function 2 is empty, and opcode
/// 0x91 pushes 7.
constexpr char kFontProgram[] =
    "0 FDEF 1 ADD ENDF  1 FDEF 1 SUB DUP IF 1 CALL EIF ENDF  2 FDEF ENDF  145 IDEF 7 ENDF";

// An interpreter instance with its glyph, ready to run programs. The arena is declared before the
// instance and the glyph, which are built from it, so the members must keep their order. The
// constructor runs the font program and an empty control value program, and a test may call
// Prepare again to replace the latter.
class Machine {
 public:
  explicit Machine(const Matrix& matrix = kUniform, const TTMaxProfile& profile = kProfile)
      : instance(arena_, profile, std::size(kControlValues)) {
    instance.size = TTSize(matrix, 512, false);
    EXPECT_EQ(TTRunFontProgram(instance, font_program_, glyph), TTError::None);
    EXPECT_EQ(Prepare(""), TTError::None);
  }

  TTError Prepare(const std::string& source) {
    // Kept in a member so that the bytes outlive the call: functions defined here can be called by
    // later glyph programs. A glyph program's own bytes last only for its run.
    pre_program_ = Assemble(source);
    return TTRunPreProgram(instance, pre_program_, kControlValues, glyph);
  }

  // Restores the whole outline first, so that runs on one machine do not see each other's moves.
  TTError Run(const std::string& source) {
    glyph.ClearZone();
    glyph.contour_count = 1;
    glyph.contour_ends[0] = std::size(kDesign) - 1;
    std::ranges::copy(kDesign, glyph.unscaled.begin());
    // The phantom point that marks the advance width: 120 units, hence the 240 that ADVANCE
    // reports.
    glyph.unscaled[std::size(kDesign) + kHorizontalAdvance] = {120, 0};
    for (size_t i = 0; i < glyph.current.size(); ++i) {
      // Current and unhinted positions start out equal. Programs move the former, and the latter
      // remains as the reference.
      glyph.current[i] = glyph.unhinted[i] = instance.size.scaler.Scale(glyph.unscaled[i]);
    }
    instance.BeginGlyph();
    return TTRunGlyphProgram(instance, Assemble(source), glyph, TTReferences::FontUnits);
  }

  /// What a program leaves on the stack, from the bottom up.
  std::vector<int32_t> Evaluate(const std::string& source) {
    // The added code stores the stack depth in storage 0. DEPTH pushes the count n, "0 SWAP" puts
    // the address beneath it, and WS takes both off again, which leaves the tested values alone.
    // Tests that use storage must therefore keep to slot 1, and two stack slots must be free.
    EXPECT_EQ(Run(source + " DEPTH 0 SWAP WS"), TTError::None) << source;
    return {instance.stack.begin(), instance.stack.begin() + instance.storage[0]};
  }

 private:
  test::TestContext ctx_;
  TransientHeap arena_{ctx_};
  std::vector<uint8_t> font_program_ = Assemble(kFontProgram);
  std::vector<uint8_t> pre_program_;

 public:
  TTInstanceState instance;
  TTGlyphElement glyph = TTGlyphElement::Allocate(arena_, std::size(kDesign) + kPhantomCount, 1);
};

TEST(TTInterpreter, ComputesOnTheStack) {
  // Values are in 64ths of a pixel, so "96 128 MUL" is 1.5 times 2, or 192. In the skipped IF,
  // byte 89 is push data and must not count as an EIF. "4 JMPR" sits at byte 3 and lands on byte
  // 7, past the one-byte jump and a three-byte push. The delta argument 120 is 7 * 16 + 8: size 9
  // + 7 = 16, and one step of an eighth of a pixel up, so 180 becomes 188. The line from point 0
  // to 3 spans 200 by 150, hence vectors of 0.8 and 0.6 in 2.14 format.
  const std::pair<const char*, std::vector<int32_t>> cases[] = {
      {"#177 #200 #3 #64 #1 #9 #65 #1 #255 #254", {200, 3, 9, -2}},
      {"1 2 3 ROLL", {2, 3, 1}},
      {"1 2 3 3 CINDEX 4 MINDEX", {2, 3, 1, 1}},
      {"1 CLEAR 2 3 SWAP DUP POP", {3, 2}},
      {"96 128 MUL  96 128 DIV  -1 128 DIV  -65 FLOOR  65 CEILING", {192, 48, 0, -128, 128}},
      {"-32768 16384 MUL 16384 MUL -1 DIV", {0}},
      {"1 2 LT  1 2 GTEQ  4 2 AND  ROFF 96 ODD  -64 ODD", {1, 0, 1, 0, 1}},
      {"0 IF 1 IF #176 #89 ELSE EIF 5 ELSE 6 EIF  1 IF 7 ELSE 8 EIF", {6, 7}},
      {"4 JMPR 1 2  4 0 JROT 3  4 0 JROF 4", {2, 3}},
      {"10 0 CALL 5 0 LOOPCALL -1 0 LOOPCALL #145  99 1 CALL", {16, 7, 0}},
      {"1 RS 1 9 WS 1 RS", {0, 9}},
      {"0 RCVT 255 RCVT  1 7 WCVTP 1 RCVT  2 7 WCVTF 2 RCVT", {180, 0, 7, 14}},
      {"120 0 1 DELTAC1 0 RCVT  112 1 1 DELTAC1 1 RCVT", {188, 16}},
      {"MPPEM MPS 39 GETINFO ADVANCE", {16, 72, 37, 240}},
      {"95 ROUND -96 ROUND RTHG 0 ROUND -70 ROUND RTDG 47 ROUND", {64, -128, 32, -96, 32}},
      {"RDTG -127 ROUND RUTG 65 ROUND ROFF 65 ROUND", {-64, 128, 65}},
      {"88 SROUND 47 ROUND 48 ROUND  113 SROUND 5 ROUND -5 ROUND", {16, 80, 48, -48}},
      {"72 S45ROUND 100 ROUND -20 ROUND", {91, 0}},
      {"3 0 SPVTL GPV  3 0 SFVTL+1 GFV  1 1 SPVTL GPV", {13107, 9830, -9830, 13107, 16384, 0}},
      {"3 0 SPVTL 3 0 MD 3 0 MD+1", {250, 250}},
      {"2 300 SCFS  2 0 MD 2 0 MD+1  2 GC 2 GC+1", {290, 200, 300, 210}},
      {"SVTCA 2 200 SCFS 2 0 SDPVTL GPV  2 GC+1", {11585, 11585, 210}},
  };
  // A new machine for each case keeps storage and control values from carrying over.
  for (const auto& [source, stack] : cases) EXPECT_EQ(Machine().Evaluate(source), stack) << source;
}

// Each case lists only the points that move. "3 0 MIAP+1" takes control value 180, since it is
// within the cut-in of 210, and rounds it to 192. "1 2 MIAP+1" finds -40 too far from 100, so it
// rounds the point itself to 128. For IP, point 2 goes from 210 to 410 while point 0 stays at 10,
// so point 1 keeps its share: 10 + 90 * 400 / 200 = 190.
TEST(TTInterpreter, MovesPointsAsComputedByHand) {
  // Unhinted, the points are 10,0  100,0  210,0  210,150  10,150. Control values are 180, 80 and -40.
  const std::pair<const char*, std::map<int, TTPoint>> cases[] = {
      {"1 MDAP+1  SVTCA 3 MDAP+1", {{1, {128, 0}}, {3, {210, 128}}}},
      {"2 0 MIAP  3 0 MIAP+1  1 2 MIAP+1", {{2, {180, 0}}, {3, {192, 150}}, {1, {128, 0}}}},
      {"0 MDAP+1 1 MDRP+20 2 MDRP", {{0, {0, 0}}, {1, {64, 0}}, {2, {174, 0}}}},
      {"100 SMD 1 SRP0 0 MDRP+8  2 SRP0 3 MDRP+8", {{0, {0, 0}}, {3, {310, 150}}}},
      {"48 SSW 10 SSWCI 1 MDRP 2 MDRP", {{1, {106, 0}}}},
      {"2 0 MIRP+4  3 1 MIRP+4  1 1 MIRP", {{2, {202, 0}}, {3, {202, 150}}, {1, {90, 0}}}},
      {"1 2 MIRP  FLIPOFF 2 2 MIRP", {{1, {50, 0}}, {2, {-30, 0}}}},
      {"1 64 MSIRP+1  2 3 2 SLOOP ALIGNRP", {{1, {74, 0}}, {2, {74, 0}}, {3, {74, 150}}}},
      {"0 1 ALIGNPTS", {{0, {55, 0}}, {1, {55, 0}}}},
      {"1 0 3 2 4 ISECT", {{1, {110, 75}}}},
      {"1 0 2 4 3 ISECT", {{1, {110, 75}}}},
      {"2 410 SCFS 2 SRP2 1 IP", {{1, {190, 0}}, {2, {410, 0}}}},
      {"0 0 SCFS 4 SRP2 1 IP", {{0, {0, 0}}, {1, {90, 0}}}},
      {"0 MDAP 2 410 SCFS IUP+1", {{1, {190, 0}}, {2, {410, 0}}, {3, {410, 150}}}},
      {"2 MDAP 2 UTP 1 8 SHPIX IUP IUP+1",
       {{0, {18, 0}}, {1, {108, 0}}, {2, {218, 0}}, {3, {218, 150}}, {4, {18, 150}}}},
      {"0 MDAP+1 2 SHP+1", {{0, {0, 0}}, {2, {200, 0}}}},
      {"0 MDAP+1 0 SHC+1 1 SHZ+1",
       {{0, {0, 0}}, {1, {80, 0}}, {2, {190, 0}}, {3, {190, 150}}, {4, {-10, 150}}}},
      {"96 0 127 1 112 2 128 3 4 DELTAP1", {{1, {164, 0}}, {2, {146, 0}}}},
      {"0 SDB 1 SDS 8 1 1 DELTAP2", {{1, {132, 0}}}},
      {"3 0 SFVTL 0 90 SCFS", {{0, {90, 60}}}},
      {"3 0 SPVTL SFVTPV 0 SRP0 3 300 MSIRP", {{3, {250, 180}}}},
      {"SFVTCA 1 110 SCFS", {{1, {100, 10}}}},
      {"0 SZP0 1 1 MIAP+1  1 MDRP", {{1, {84, 0}}}},
  };
  for (const auto& [source, moved] : cases) {
    Machine machine;
    // Stops at a fault, as the positions would mean nothing after it.
    ASSERT_EQ(machine.Run(source), TTError::None) << source;
    for (int point = 0; point < std::ssize(kDesign); ++point) {
      // A point that is not listed must still be where scaling put it, which catches stray moves
      // too.
      const TTPoint expected = moved.contains(point) ? moved.at(point) : machine.glyph.unhinted[point];
      EXPECT_EQ(machine.glyph.current[point], expected) << source << ", point " << point;
    }
  }
}

// SLOOP makes FLIPPT take four points, 0 to 3, and turn them on. FLIPRGOFF then clears 1 to 2,
// both ends included, and point 4 stays as it was.
TEST(TTInterpreter, FlipsPointsOnAndOffTheCurve) {
  Machine machine;
  ASSERT_EQ(machine.Run("0 1 2 3 4 SLOOP FLIPPT  1 2 FLIPRGOFF"), TTError::None);
  EXPECT_EQ(std::vector(&machine.glyph.flags[0], &machine.glyph.flags[5]),
            (std::vector<uint8_t>{1, 0, 0, 1, 0}));
}

TEST(TTInterpreter, MeasuresAlongTheProjectionUnderAStretchedMatrix) {
  // Control value 0 is 90 across, where a unit is one 64th. Control value 1 is written as 30
  // across and reads as 60 upwards, where the scale is double.
  EXPECT_EQ(
      Machine(kNarrow).Evaluate("MPPEM 0 RCVT 2 0 MD+1  1 30 WCVTP 1 RCVT  SVTCA MPPEM 1 RCVT  6 GETINFO"),
      (std::vector{8, 90, 100, 30, 16, 60, 0x200}));
  // Along the diagonal the scale is the root of (1/4 + 1) / 2.
  EXPECT_EQ(Machine(kNarrow).Evaluate("11585 11585 SPVFS 0 RCVT"), std::vector{142});
  // The shift of 64 is halved across, so the point goes from 5 to 5 + 32 = 37.
  EXPECT_EQ(Machine(kNarrow).Evaluate("0 64 SHPIX 0 GC"), std::vector{37});
}

TEST(TTInterpreter, StopsWithTheCodeOfTheFault) {
  // Neighbouring cases tell similar faults apart. "-3 JMPR" returns to byte 0 and loops until the
  // limit on work stops it, while "-4 JMPR" aims before the program. "DEPTH -4 JMPR" pushes one
  // more value on each turn until the 16 slots are full. Function 3 is within the profile's limit
  // but undefined, so it gets another code than function -1. Calling function 1 with 100 nests one
  // level too deep, where 99 still passes in the stack test.
  const std::pair<const char*, uint16_t> cases[] = {
      {"ENDF", 0x1101},
      {"#146", 0x1101},
      {"#177 #1", 0x1101},
      {"#64", 0x1101},
      {"1 0 DIV", 0x1103},
      {"0 IF 1", 0x1105},
      {"0 IF #65 #9 EIF", 0x1105},
      {"100 1 CALL", 0x1106},
      {"-3 JMPR", 0x1107},
      {"32767 32767 MUL 2 LOOPCALL", 0x1107},
      {"3 FDEF ENDF", 0x1108},
      {"146 IDEF ENDF", 0x1109},
      {"-4 JMPR", 0x110B},
      {"1 ADD", 0x1110},
      {"1 2 CINDEX", 0x1110},
      {"-1 DELTAP1", 0x1110},
      {"1 1 2 DELTAC1", 0x1110},
      {"1 2 SLOOP IP", 0x1110},
      {"DEPTH -4 JMPR", 0x1111},
      {"9 MDAP", 0x1112},
      {"-1 GC", 0x1112},
      {"0 SZPS 2 MDAP", 0x1112},
      {"99 SRP0 1 MDRP", 0x1112},
      {"-1 SRP2 1 SHP", 0x1112},
      {"1 -1 MINDEX", 0x1113},
      {"-1 CALL", 0x1114},
      {"3 CALL", 0x1115},
      {"2 SZP1", 0x1116},
      {"-1 RS", 0x1119},
      {"2 0 WS", 0x1119},
      {"-1 SHC", 0x111A},
      {"256 RCVT", 0x111B},
      {"3 0 WCVTP", 0x111B},
      {"1 -1 MIRP", 0x111B},
  };
  for (const auto& [source, code] : cases) EXPECT_EQ(Machine().Run(source), TTError{code}) << source;

  // These run as the control value program, where definitions are allowed but no glyph is loaded.
  // Opcode 146 fails because the font program has already used the single instruction definition
  // that the profile grants.
  const std::pair<const char*, uint16_t> before_any_glyph[] = {
      {"3 FDEF 1", 0x1104},      {"ADVANCE", 0x110D}, {"256 IDEF ENDF", 0x1117},
      {"146 IDEF ENDF", 0x1118}, {"IUP", 0x111C},     {"0 SZP2 IUP", 0},
  };
  for (const auto& [source, code] : before_any_glyph)
    EXPECT_EQ(Machine().Prepare(source), TTError{code}) << source;
}

TEST(TTInterpreter, HandsTheControlValueProgramsStateToEveryGlyph) {
  Machine machine;
  ASSERT_EQ(machine.Prepare("RUTG 3 FDEF 42 ENDF"), TTError::None);
  // RDTG at the end of this program must not reach the next one, so 1 rounds up to 64 again below.
  EXPECT_EQ(machine.Evaluate("1 ROUND 3 CALL RDTG"), (std::vector{64, 42}));
  EXPECT_EQ(machine.Evaluate("1 ROUND"), std::vector{64});

  // This INSTCTRL makes glyph programs start from the default state, so 1 rounds to the nearest
  // grid line, 0, in spite of RUTG.
  ASSERT_EQ(machine.Prepare("RUTG 2 2 INSTCTRL"), TTError::None);
  EXPECT_EQ(machine.Evaluate("1 ROUND"), std::vector{0});

  ASSERT_EQ(machine.Prepare("1 1 INSTCTRL"), TTError::None);
  // ENDF alone is a fault elsewhere. It passes here because glyph programs are switched off and
  // the code is not run.
  EXPECT_EQ(machine.Run("ENDF"), TTError::None);
}

TEST(TTInterpreter, HasNoTwilightPointInAFontThatDeclaresNone) {
  TTMaxProfile profile = kProfile;
  profile.twilight_points = 0;
  Machine machine(kUniform, profile);
  // Selecting the empty zone is allowed, and operations on a whole zone find nothing to do. Only
  // naming a point in it, even point 0, is a fault.
  EXPECT_EQ(machine.Run("0 SHZ 0 SZP2 IUP"), TTError::None);
  EXPECT_EQ(machine.Run("0 SZPS 0 MDAP"), TTError::BadPoint);
}

}  // namespace
}  // namespace qv::truetype
