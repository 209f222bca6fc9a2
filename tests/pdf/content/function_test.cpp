/*
 * Builds small PDF files around a function dictionary, loads the function and compares its results
 * with plain floating-point formulas or exact values. The fixture chains the steps: entries and
 * data become a file whose first object is the function, Load turns that into a handle, and the
 * evaluation helpers run the handle through a new evaluator, in 16.16 fixed point or in bytes.
 * Errors are caught around loading, or around loading and evaluating together. The last tests
 * watch the memory budget and run evaluators on fibers that share one function.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "pdf/content/function_evaluator.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::pdf::content {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;
using testing::Pointwise;
using Numbers = std::vector<double>;

const std::string kSampled = "/FunctionType 0 /Domain [0 1] ";
const std::string kExponential = "/FunctionType 2 /Domain [0 1] ";
const std::string kStitching = "/FunctionType 3 /Domain [0 1] ";
const std::string kLinear = "<<" + kExponential + "/N 1 >>";

class Functions : public testing::Test {
 protected:
  // The function has to be the first object added, since Load finds it by the fixed number
  // kFunction; the expectation catches a builder that numbers otherwise.
  static std::string FileWith(const std::string& entries, std::string_view data) {
    test::PdfBuilder pdf;
    EXPECT_EQ(pdf.AddStream(entries, data).number, kFunction.number);
    return pdf.Build();
  }

  // The document goes away on return, before the function is evaluated, so the tests need handles
  // that work without it.
  FunctionHandle Load(const std::string& file) {
    test::TestDocument document(ctx, file);
    return MakeFunction(ctx, document.GetDictionary(kFunction));
  }

  FunctionHandle Make(const std::string& entries, std::string_view data = "") {
    return Load(FileWith(entries, data));
  }

  // Builds the file outside Try, so that the error returned comes from loading and not from the
  // builder. The result is empty when loading succeeds.
  std::optional<ErrorRecord> ErrorOfMaking(const std::string& entries, std::string_view data = "") {
    const std::string file = FileWith(entries, data);
    return Try(ctx, [&] { Load(file); });
  }

  // The pairs in Range give the number of outputs, one for each. They do not bound the values the
  // tests expect, which reach 270, nor does Domain hold back the inputs, which go up to 16.125.
  static std::string Calculator(size_t output_count) {
    std::string entries = "/FunctionType 4 /Domain [0 1] /Range [";
    for (size_t i = 0; i < output_count; ++i) entries += "0 1 ";
    return entries + "]";
  }

  Numbers Evaluate(const FunctionHandle& function, const Numbers& inputs) {
    std::vector<Fixed16_16> in;
    for (const double input : inputs) in.push_back(Fixed16_16::FromDouble(input));
    std::vector<Fixed16_16> out(function->OutputCount());
    FunctionEvaluator(ctx, function).Evaluate(out.data(), sizeof(Fixed16_16), in.data(), sizeof(Fixed16_16));
    Numbers outputs;
    for (const Fixed16_16 output : out) outputs.push_back(output.ToDouble());
    return outputs;
  }

  // One byte is both input and output, so this suits functions with one of each, and the input
  // must be read before the output is written.
  int EvaluateByte(const FunctionHandle& function, uint8_t sample) {
    FunctionEvaluator(ctx, function).Evaluate(&sample, 1, &sample, 1);
    return sample;
  }

  // Takes 65 evenly spaced points, both ends included, and stops at the first that misses. From
  // -0.5 to 1.5 the step is 1/32, which lands exactly on 0, 0.25 and 1, so the edges of domains
  // and pieces are tried themselves.
  void ExpectCurve(const FunctionHandle& function, double from, double to, double tolerance,
                   const std::function<Numbers(double)>& reference) {
    for (int i = 0; i <= 64; ++i) {
      const double x = from + (to - from) * i / 64;
      ASSERT_THAT(Evaluate(function, {x}), Pointwise(DoubleNear(tolerance), reference(x))) << "at " << x;
    }
  }

  static constexpr test::PdfRef kFunction{3};
  test::TestContext ctx;
};

TEST_F(Functions, SamplesOfEveryDepthSpanTheirDecodeRange) {
  for (const int bits : {1, 2, 4, 8, 12, 16, 24, 32}) {
    SCOPED_TRACE(bits);
    const uint64_t full = (uint64_t{1} << bits) - 1;
    const uint64_t samples[] = {full, 0, full / 3};
    std::string data((3 * bits + 7) / 8, '\0');
    // Packs the samples without gaps, highest bit first, across byte borders. At 12 bits, FFF 000
    // 555 becomes FF F0 00 55 50, where the last four bits are padding.
    for (int i = 0; i < 3 * bits; ++i)
      data[i / 8] |= (samples[i / bits] >> (bits - 1 - i % bits) & 1) << (7 - i % 8);
    const FunctionHandle f = Make(
        kSampled + "/Range [-9 9] /Decode [-1 3] /Size [3] /BitsPerSample " + std::to_string(bits), data);
    ExpectCurve(f, -0.5, 1.5, 3e-4, [&](double x) {
      // Three samples spread the input over 0 to 2: the curve falls from 3 at x = 0 to -1 at 0.5,
      // then climbs to 1/3 at 1. With one bit, full / 3 is 0 and the second half stays at -1,
      // which is why the stored sample is used here and not a third.
      const double at = 2 * std::clamp(x, 0.0, 1.0);
      return Numbers{-1 + 4 * (at < 1 ? 1 - at : (at - 1) * samples[2] / full)};
    });
  }
}

TEST_F(Functions, AGridIsInterpolatedAlongEachInput) {
  // The samples are 40 i j and 10 i + 50 j, which bilinear interpolation reproduces everywhere.
  std::string data;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 4; ++i) data += {static_cast<char>(40 * i * j), static_cast<char>(10 * i + 50 * j)};
  }
  // The first input varies fastest in the data, and its Encode runs backwards, so x = 0 reads i =
  // 3. Range cuts the second output after interpolation: at x = 0, y = 0 it is 30 + 25 = 55, where
  // cutting the corner sample 80 to 60 beforehand would give 45.
  const FunctionHandle f = Make(
      "/FunctionType 0 /Domain [0 1 -2 2] /Range [0 255 0 60] /Decode [0 255 0 255] /Size [4 2] /Encode [3 0 "
      "0 1] "
      "/BitsPerSample 8",
      data);
  for (double x = 0; x <= 1; x += 0.125) {
    for (double y = -2; y <= 2; y += 0.5) {
      const double i = 3 - 3 * x;
      const double j = (y + 2) / 4;
      EXPECT_THAT(Evaluate(f, {x, y}),
                  Pointwise(DoubleNear(0.02), Numbers{40 * i * j, std::min(10 * i + 50 * j, 60.0)}));
    }
  }
}

TEST_F(Functions, WideDomainsAndRangesDoNotSaturate) {
  std::string ramp;
  for (int i = 0; i < 256; ++i) ramp += static_cast<char>(i);
  // Range spans 60000, more than a 16.16 number can hold, so an interpolation that kept the
  // difference of its ends in that format would go wrong.
  const FunctionHandle f =
      Make("/FunctionType 0 /Domain [0 255] /Range [-30000 30000] /Size [256] /BitsPerSample 8", ramp);
  ExpectCurve(f, 0, 255, 2, [](double x) { return Numbers{-30000 + 60000 * x / 255}; });
}

TEST_F(Functions, BytesTakeARangeBeyondThemAsTheUnitInterval) {
  const FunctionHandle f =
      Make(kSampled + "/Range [0 100] /Size [2] /BitsPerSample 8", std::string("\0\xFF", 2));
  EXPECT_THAT(Evaluate(f, {0.5}), ElementsAre(DoubleNear(50, 0.01)));
  // Input 200 is 200/255 and gives about 78.4 out of 100. Scaled by Range, that is byte 200 again;
  // clamped to 1, it would be 255.
  EXPECT_EQ(EvaluateByte(f, 200), 200);
}

TEST_F(Functions, ExponentialsFollowThePowerLaw) {
  ExpectCurve(Make(kExponential + "/N 2.2 /C0 [1 0.25] /C1 [0 0.75]"), 0, 1, 5e-4, [](double x) {
    return Numbers{1 - std::pow(x, 2.2), 0.25 + 0.5 * std::pow(x, 2.2)};
  });
  // Inputs outside the Domain still follow the square here: -1.5 gives 2.25, and Range stops the
  // curve at 3. The sampled and stitching curves in this suite clamp their input instead.
  ExpectCurve(Make(kExponential + "/N 2 /Range [0 3]"), -2, 2, 2e-3,
              [](double x) { return Numbers{std::min(x * x, 3.0)}; });
}

TEST_F(Functions, StitchingGivesABoundToThePieceAboveIt) {
  // The first piece is empty, as its bound equals the start of the domain; were it picked at x =
  // 0, the result would be 9 and not 0. The second maps 0..0.25 to 0..300 and scales by 0.01,
  // hence 12x, while x = 0.25 itself belongs to the third and gives 1.
  const FunctionHandle f = Make(kStitching + "/Bounds [0 0.25] /Encode [9 9 0 300 1 0] /Functions [" +
                                kLinear + "<<" + kExponential + "/N 1 /C1 [0.01] >>" + kLinear + "]");
  ExpectCurve(f, -0.5, 1.5, 5e-3, [](double x) {
    x = std::clamp(x, 0.0, 1.0);
    return Numbers{x < 0.25 ? 12 * x : (1 - x) / 0.75};
  });
}

TEST_F(Functions, StitchingNestsTenDeep) {
  std::string entries = kExponential + "/N 1";
  // The count includes the exponential at the core, so ten levels are nine stitching functions
  // around it.
  for (int levels = 2; levels <= 11; ++levels) {
    entries = kStitching + "/Bounds [] /Encode [0 1] /Functions [<<" + entries + ">>]";
    EXPECT_EQ(ErrorOfMaking(entries).has_value(), levels > 10);
  }
}

TEST_F(Functions, BytesRoundTripAndClamp) {
  const FunctionHandle identity = MakeIdentityFunction(ctx, 1);
  for (int byte = 0; byte < 256; ++byte) EXPECT_EQ(EvaluateByte(identity, byte), byte);
  const FunctionHandle overshoot = Make(kExponential + "/N 1 /C0 [-0.1] /C1 [1.1]");
  EXPECT_EQ(EvaluateByte(overshoot, 0), 0);
  EXPECT_EQ(EvaluateByte(overshoot, 255), 255);
  // A half is 127.5 in bytes and is rounded down.
  EXPECT_EQ(EvaluateByte(Make(Calculator(1), "{ pop 1 2 div }"), 0), 127);
}

TEST_F(Functions, StepsAreInBytes) {
  const Fixed16_16 in[] = {1_fx, 2_fx, 3_fx};
  Fixed16_16 out[] = {9_fx, 9_fx, 9_fx, 9_fx};
  // With four bytes to a number, 12 writes every third element of out and 8 reads every second of
  // in; the elements between must keep their 9.
  FunctionEvaluator(ctx, MakeIdentityFunction(ctx, 2)).Evaluate(out, 12, in, 8);
  EXPECT_THAT(out, ElementsAre(1_fx, 9_fx, 9_fx, 3_fx));
}

TEST_F(Functions, MalformedDictionariesAreRefused) {
  const std::string unit = "/Range [0 1] /BitsPerSample 8 ";
  const std::string three = "/Encode [0 1 0 1 0 1] /Functions [" + kLinear + kLinear + kLinear + "] ";
  // The data is four bytes that also form a valid empty program. A Size of 5 therefore lacks one
  // sample, and the type 4 entry fails for its missing Range. The sizes 32768, 32768 and 4
  // multiply to 2^32, which would wrap to 0 in 32 bits and seem to fit.
  for (const std::string& entries : std::initializer_list<std::string>{
           "/FunctionType 1 /Domain [0 1]",
           "/FunctionType 2 /N 1",
           "/FunctionType 2 /N 1 /Domain [0 1 2]",
           kSampled + "/Size [2] /BitsPerSample 8",
           kSampled + unit + "/Size [0]",
           kSampled + unit + "/Size [5]",
           kSampled + unit + "/Size [32769]",
           kSampled + "/Range [0 1] /Size [2] /BitsPerSample 3",
           "/FunctionType 0 /Domain [] /Size [] " + unit,
           "/FunctionType 0 /Domain [0 1 0 1 0 1] /Size [32768 32768 4] " + unit,
           kExponential + "/N 1 /Range [1 0]",
           kExponential + "/N 1 /C0 [1 0 0]",
           kExponential + "/N 1 /C0 [0 0] /C1 [1 1] /Range [0 1]",
           kStitching + "/Bounds [] /Encode [] /Functions []",
           kStitching + three + "/Bounds [0.5 0.5]",
           kStitching + three + "/Bounds [-1 0.5]",
           kStitching + three + "/Bounds [0.5 2]",
           kStitching + three + "/Bounds [0.5]",
           kStitching + "/Bounds [0.5] /Encode [0 1 0 1] /Functions [" + kLinear + "<<" + kExponential +
               "/N 1 /C0 [0 0] /C1 [1 1] >>]",
           "/FunctionType 4 /Domain [0 1]"}) {
    EXPECT_EQ(ErrorOfMaking(entries, "{  }"), RuntimeCode::Malformed) << entries;
  }
}

TEST_F(Functions, CalculatorOperatorsFollowPostScript) {
  // Integer results beyond 32 bits must not wrap: 2147483647 1 add, divided by 1000000000, gives
  // 2, not -2. The lowest integer divided by -1 is expected to stop at 2147483647.
  const std::pair<std::string, Numbers> cases[] = {
      {"1 add 3 4 mul 5 7 sub -3 abs -1.25 abs neg", {1.5, 12, -2, 3, -1.25}},
      {"7 2 div -7 2 idiv -7 2 mod", {3.5, -3, -1}},
      {"50000 50000 mul 1000000000 idiv 2147483647 1 add 1000000000 idiv", {2, 2}},
      {"-2147483647 1 sub dup -1 idiv 2147483647 eq {1} if exch -1 mod", {1, 0}},
      {"-1.25 ceiling -1.25 floor -1.75 round 1 2 div round -1.75 truncate -1.75 cvi 3 cvr",
       {-1, -2, -2, 1, -1, -1, 3}},
      {"12 10 and 12 10 or 12 10 xor 0 not 1 4 bitshift -1 -28 bitshift 1 32 bitshift",
       {8, 14, 6, -1, 16, 15, 0}},
      {"true false or true and false xor not {1} {2} ifelse", {2}},
      {"2.0 2 eq 2.5 2 gt and 2 2.5 lt and 2 2 ge and 2 2.0 le and true true eq and {1} {0} ifelse", {1}},
      {"0.0 65536 eq true 1 eq or 1 1.0 ne or {1} {0} ifelse", {0}},
      {"1 2 exch dup 3 pop 2 index 2 copy 0 copy", {2, 1, 1, 2, 1, 2}},
      {"1 2 3 4 5 6 6 2 roll", {5, 6, 1, 2, 3, 4}},
      {"1 2 3 3 -4 roll 1 5 roll", {2, 3, 1}},
      {"% a comment }\n 0.25 gt { true { 7 } if } { 8 } ifelse", {7}},
      {"1 0 atan -1 0 atan 0 -1 atan", {90, 270, 180}},
  };
  for (const auto& [program, results] : cases) {
    // The input 0.5 starts at the bottom of the stack. Programs that do not use it leave it there,
    // and the outputs are the topmost values in the order they were pushed.
    const FunctionHandle f = Make(Calculator(results.size()), "{" + program + "} trailing text");
    EXPECT_THAT(Evaluate(f, {0.5}), Pointwise(DoubleNear(2e-3), results)) << program;
  }
}

TEST_F(Functions, CalculatorMathematicsAgreesWithDoubles) {
  // The dup and exch around each operator keep x on top and leave the results below it in order,
  // until atan uses x up. Angles are in degrees, and the curve starts at 0.125 because logarithms
  // have no value at 0.
  const FunctionHandle f =
      Make(Calculator(7),
           "{ dup sqrt exch dup ln exch dup log exch dup 0.7 exp exch dup 9 mul sin exch "
           "dup 9 mul cos exch 3 atan }");
  ExpectCurve(f, 0.125, 16.125, 3e-3, [](double x) {
    constexpr double kDegree = std::numbers::pi / 180;
    return Numbers{std::sqrt(x),
                   std::log(x),
                   std::log10(x),
                   std::pow(x, 0.7),
                   std::sin(9 * x * kDegree),
                   std::cos(9 * x * kDegree),
                   std::atan2(x, 3) / kDegree};
  });
}

TEST_F(Functions, BadProgramsRaise) {
  // Loading and evaluating both stand inside Try, so a program may be refused at either stage.
  const auto error_of = [&](const std::string& program) {
    const std::string file = FileWith(Calculator(1), program);
    uint8_t sample = 0;
    return Try(ctx, [&] { FunctionEvaluator(ctx, Load(file)).Evaluate(&sample, 1, &sample, 1); });
  };
  for (const char* program : {"", "{ 1 add", "}", "{ foo }", "{ (a) }", "{ if }", "{ true { } ifelse }",
                              "{ {} { if } }", "{ 99999999999 }", "{ pop }", "{ true }", "{ true 1 lt }",
                              "{ 1 and }", "{ -1 index }", "{ 0 0 roll }", "{ 2 idiv }"}) {
    EXPECT_EQ(error_of(program), RuntimeCode::Malformed) << program;
  }
  // The input 0 is the only operand at the start: exch finds too few, ln gets 0, and 0 atan gets
  // two zeros.
  for (const char* program :
       {"1 add", "{ pop { 1 } }", "{ exch }", "{ 2 copy }", "{ 1 index }", "{ 2 1 roll }", "{ 1 0 idiv }",
        "{ 1 0 div }", "{ -1 sqrt }", "{ 0 atan }", "{ -1 0.5 exp }", "{ ln }"}) {
    EXPECT_EQ(error_of(program), RuntimeCode::OperationFailed) << program;
  }
  // The braces balance, so it is the depth of 60000 blocks that has to raise the error.
  std::string deep = "{";
  for (int i = 0; i < 60000; ++i) deep += "true{";
  for (int i = 0; i < 60000; ++i) deep += "}if";
  EXPECT_EQ(error_of(deep + "}"), RuntimeCode::StackExhausted);
}

TEST_F(Functions, LeftoversOfAProgramDoNotPileUp) {
  // Each run turns one input into four values for one output, leaving three over.
  const FunctionHandle f = Make(Calculator(1), "{ dup dup dup }");
  const size_t before = ctx.Budget().BytesInUse();
  for (int i = 0; i < 1000; ++i) EvaluateByte(f, 1);
  EXPECT_EQ(ctx.Budget().BytesInUse(), before);
}

TEST_F(Functions, RunningOutOfMemoryLeavesNothingBehind) {
  test::PdfBuilder pdf;
  // The reserved object comes first and so gets the number kFunction; the streams added next
  // become 4 and 5, which its Functions array already names. Another order breaks these
  // references.
  pdf.Set(pdf.Reserve(), "<<" + kStitching +
                             "/Bounds [0.2 0.4] /Encode [0 1 0 1 0 1] /Functions [4 0 R 5 0 R" + kLinear +
                             "] >>");
  pdf.AddFlateStream(kSampled + "/Range [0 1] /Size [2] /BitsPerSample 8", "ab");
  pdf.AddStream(Calculator(1), "{ true { 1 } if }");
  const std::string file = pdf.Build();
  EXPECT_GT(test::SweepAllocations(ctx, [&] { Load(file); }), 20u);
}

TEST_F(Functions, DearEvaluationsYieldAndCanBeSharedOrAborted) {
  // Each copy doubles the stack, from 2 values to 4096, and the rolls then turn all of it. As the
  // values are equal, the result is still the input.
  std::string rolls = "{ dup";
  for (int size = 2; size < 4096; size *= 2) rolls += " " + std::to_string(size) + " copy";
  for (int i = 0; i < 100; ++i) rolls += " 4096 1 roll";
  std::string grid = "/FunctionType 0 /BitsPerSample 1 /Range [0 1] /Domain [";
  for (int i = 0; i < 16; ++i) grid += "-1 1 ";
  grid += "] /Size [2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2]";

  // The grid has 2^16 corners of one bit, hence 8192 bytes, and an input strictly inside involves
  // all of them. The exponential raises -0.5 to an even negative power, a huge positive number
  // that Range cuts to 1.
  const std::pair<FunctionHandle, double> cases[] = {
      {Make(Calculator(1), rolls + " }"), -0.5},
      {Make(grid, std::string(8192, '\xFF')), 1},
      {Make(kExponential + "/N -32768 /Range [0 1]"), 1},
  };
  for (const auto& [function, expected] : cases) {
    FunctionEvaluator evaluator(ctx, function);
    // Steps of 0 feed the same number to all sixteen inputs of the grid.
    const auto evaluate = [](FunctionEvaluator& own, Fixed16_16 input, Fixed16_16& output) {
      own.Evaluate(&output, 0, &input, 0);
    };
    Fixed16_16 result;
    // This fiber never finishes by itself and has no yield in its loop, so the other one gets its
    // turn only if evaluation yields within. It is still running when its handle goes at the end
    // of the pass.
    const ThreadHandle endless = test::StartFiber(ctx, [&, &function = function] {
      FunctionEvaluator other(ctx, function);
      for (Fixed16_16 ignored;;) evaluate(other, -0.25_fx, ignored);
    });
    const ThreadHandle once = test::StartFiber(ctx, [&] { evaluate(evaluator, -0.5_fx, result); });
    while (once.IsRunning()) ctx.Scheduler().Yield();
    EXPECT_EQ(result.ToDouble(), expected);
  }
}

}  // namespace
}  // namespace qv::pdf::content
