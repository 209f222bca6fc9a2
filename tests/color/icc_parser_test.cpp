/*
 * Feeds the ICC parser profiles that the tests' own writer builds, whole or with bytes
 * overwritten, and checks the error code or the space that comes out. Malformed input and
 * unsupported input are told apart by their codes. Table data is loaded later than the tags, so a
 * store that yields and fails on demand shows what happens when two fibers want the same table, or
 * when a read breaks off. A last test damages profiles at random from a fixed seed, so that a
 * failing round can be repeated.
 */
#include "color/icc_parser.h"

#include <gtest/gtest.h>

#include <random>

#include "color/built_in_profiles.h"
#include "profile_writer.h"
#include "support/test_context.h"

namespace qv::color {
namespace {

using namespace test;

// Overwrites bytes in place, so the length and all later offsets stay as they were as long as the
// patch ends within the data.
std::string Patched(std::string bytes, size_t offset, const std::string& patch) {
  return bytes.replace(offset, patch.size(), patch);
}

std::string GrayProfile(const std::string& curve) { return Profile("mntrGRAYXYZ ", {{"kTRC", curve}}); }
std::string TableProfile(const std::string& tag) { return Profile("scnrRGB XYZ ", {{"A2B0", tag}}); }
// The table alone takes 12^3 nodes * 3 channels * 2 bytes = 10368 bytes, which spreads it over
// many blocks of the slow store.
std::string LargeTable() { return LutTag(2, std::identity(), 12, std::identity()); }
std::string FiveStages() { return FiveStageTag("mAB ", GammaCurve(2), kMonitor.colorants); }

/// Hands out small blocks, yields before each, and can be made to fail.
class SlowStore final : public data_io::DataStore {
 public:
  SlowStore(AppContext& ctx, const std::string& bytes) : DataStore(ctx), bytes_(BytesOf(bytes)) {}

  // The yield comes before the count, so another fiber can run between any two blocks. A failing
  // block is counted too. As the count is at least 1 when it is compared, a failing_block of 0
  // never fails.
  data_io::BlockHandle GetBlock(int64_t offset) override {
    YieldIfAllowed(Context());
    if (++blocks_read == failing_block) ThrowError(Context(), RuntimeCode::OperationFailed);
    // Cutting the view at offset + 512 keeps the block that starts at offset to 512 bytes at most;
    // the last one is shorter.
    return New<data_io::RawDataStore>(Context(), bytes_.first(std::min<size_t>(offset + 512, bytes_.size())))
        ->GetBlock(offset);
  }
  int64_t Length() override { return std::ssize(bytes_); }
  size_t MemorySize() const override { return sizeof(*this); }

  int blocks_read = 0;
  int failing_block = 0;

 private:
  // A view: the string given to the constructor must outlive the store.
  std::span<const uint8_t> bytes_;
};

TEST(ICCParser, RefusesWhatIsMalformedOrUnsupported) {
  const std::string gray = GrayProfile(GammaCurve(2));
  const std::string large = TableProfile(LargeTable());
  // Patches to a whole profile use header offsets: size at 0, data space at 16, signature at 36.
  // Patches to a tag use its own: inputs at 8, outputs at 9, grid points at 10. In the five-stage
  // tag the table's offset is at 24 and that of the curves before it at 28, so eight zero bytes
  // there remove both. The declared size of 127 is one byte short of the header.
  const struct {
    const char* what;
    std::string profile;
    RuntimeCode code = RuntimeCode::Malformed;
  } cases[] = {
      {"declared size", Patched(gray, 0, BigEndian(127, 4))},
      {"signature", Patched(gray, 36, "ACSP")},
      {"no tags", Profile("mntrGRAYXYZ ", {})},
      {"CMY", Patched(gray, 16, "CMY ")},
      {"six colours", Patched(gray, 16, "6CLR"), RuntimeCode::Unsupported},
      {"a tag twice", Profile("mntrGRAYXYZ ", {{"kTRC", GammaCurve(2)}, {"kTRC", GammaCurve(2)}})},
      {"XYZ size", Profile("mntrGRAYXYZ ", {{"wtpt", XYZTag(kD50) + "more"}})},
      {"curve type", GrayProfile(XYZTag(kD50))},
      {"long curve", GrayProfile(SampledCurve(4097, std::identity()))},
      {"function type", GrayProfile(ParametricCurve(5, {1, 1, 1, 1, 1, 1, 1}))},
      {"no inputs", TableProfile(Patched(LargeTable(), 8, BigEndian(0, 1)))},
      {"five inputs", TableProfile(Patched(LargeTable(), 8, "\5")), RuntimeCode::Unsupported},
      {"one grid point", TableProfile(Patched(LargeTable(), 10, "\1"))},
      {"a table of 4 * 255^4 entries", TableProfile(Patched(LargeTable(), 8, "\4\4\xFF"))},
      {"table beyond the declared size", Patched(large, 0, BigEndian(5000, 4))},
      {"table beyond the data", large.substr(0, 5000)},
      {"matrix for one channel", TableProfile(Patched(FiveStages(), 9, "\1"))},
      {"4 to 3 without a table",
       TableProfile(Patched(Patched(FiveStages(), 8, "\4"), 24, std::string(8, '\0')))},
  };
  TestContext ctx;
  for (const auto& c : cases)
    EXPECT_EQ(Try(ctx, [&] { ParseICCProfile(ctx, BytesOf(c.profile)); }), c.code) << c.what;
}

TEST(ICCParser, TakesALargeWhitePointForPercentagesAndSkipsUnknownTags) {
  TestContext ctx;
  // A white of 75, 50, 25 cannot be meant on a scale where white is near 1, so it is divided by
  // 100. The unknown tag holds no valid data, and must not matter.
  const std::string profile = Profile("prtrCMYKLab ", {{"desc", "junk"}, {"wtpt", XYZTag({75, 50, 25})}});
  const ICCColorSpaceRef space = ParseICCProfile(ctx, BytesOf(profile));
  EXPECT_EQ(space->MediaWhite(), (Tristimulus{0.75_fx, 0.5_fx, 0.25_fx}));
  EXPECT_EQ(space->ComponentCount(), 4u);
  EXPECT_TRUE(space->IsSubtractive());
}

TEST(ICCParser, ReadsALargeTableOnceForTwoFibersAndAgainAfterAFailure) {
  TestContext ctx;
  const std::string profile = TableProfile(LargeTable());
  const auto store = New<SlowStore>(ctx, profile);
  const ICCColorSpaceRef space = ParseICCProfile(ctx, store);
  color_detail::ICCTableData& table = *space->Tags().to_pcs[0]->clut;
  // 10368 / 512 is 20.25, so the table takes 21 blocks. Having read fewer than 10 after parsing
  // shows that the samples were left for later.
  constexpr int kTableBlocks = 12 * 12 * 12 * 3 * 2 / 512 + 1;
  EXPECT_LT(store->blocks_read, kTableBlocks / 2);

  // Fails on the 19th block from here, when most of the table has been read. A table left half
  // filled must not count as loaded.
  store->failing_block = store->blocks_read + kTableBlocks - 2;
  EXPECT_EQ(Try(ctx, [&] { table.Values(); }), RuntimeCode::OperationFailed);

  store->blocks_read = store->failing_block = 0;
  int complete = 0;
  // The last entry is the white node and the last to be read, so 1 there tells that the fiber got
  // the complete table and not one still being filled.
  const auto read = [&] { complete += table.Values().back() == 1_fx; };
  const ThreadHandle first = StartFiber(ctx, read);
  const ThreadHandle second = StartFiber(ctx, read);
  PumpUntilIdle(ctx);
  EXPECT_EQ(complete, 2);
  // Exactly one table's worth of blocks: the second fiber waited for the first one's read and did
  // not start its own.
  EXPECT_EQ(store->blocks_read, kTableBlocks);
}

TEST(ICCParser, DamagedProfilesConvertOrAreRefused) {
  TestContext ctx;
  const ICCColorSpaceRef display = ParseICCProfile(ctx, BuiltInDisplayProfile());
  const std::string originals[] = {
      {BuiltInCMYKProfile().begin(), BuiltInCMYKProfile().end()},
      Profile("mntrRGB XYZ ", MatrixTags(kMonitor.colorants, ParametricCurve(4, {2, 1, 0, 1, 0.1, 0, 0}))),
      TableProfile(FiveStages()),
      GrayProfile(SampledCurve(9, std::identity())),
  };
  std::mt19937 random(1);
  int converted = 0;
  for (int round = 0; round < 2000; ++round) {
    std::string profile = originals[round % std::size(originals)];
    for (int i = 0; i < 3; ++i)
      profile[random() % std::min<size_t>(profile.size(), 600)] = static_cast<char>(random());
    // Every seventh round also cuts the profile to a random length, which may be 0.
    if (round % 7 == 0) profile.resize(random() % profile.size());
    // The frame opens inside the lambda, so each round gives its arena memory back, whether it
    // converts or throws.
    const auto error = Try(ctx, [&] {
      const TransientHeap::Frame frame(ctx.Arena());
      const ICCColorSpaceRef space = ParseICCProfile(ctx, BytesOf(profile));
      // Four bytes are enough for any of the originals, from gray to CMYK.
      const uint8_t color[] = {0, 255, 77, 200};
      uint8_t result[4];
      space->MakeByteConverter(*display, static_cast<RenderingIntent>(random() % 4))
          .ConvertColor(result, color);
      ++converted;
    });
    if (error) {
      EXPECT_THAT(*error, testing::AnyOf(RuntimeCode::Malformed, RuntimeCode::Unsupported));
    }
  }
  // Without a floor the test would also pass if every damaged profile were refused and no
  // conversion were ever tried.
  EXPECT_GT(converted, 200);
}

}  // namespace
}  // namespace qv::color
