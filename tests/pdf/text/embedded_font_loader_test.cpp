/*
 * Loads a real font file with memory to spare and then with a failing allocation, which gives an
 * empty result when preloading and raises OutOfMemory otherwise.
 */
#include "pdf/text/embedded_font_loader.h"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

#include "runtime/new.h"
#include "support/test_context.h"

namespace qv::pdf::text {
namespace {

TEST(EmbeddedFontLoader, GivesUpOnAFontTooLargeForMemoryOnlyWhenPreloading) {
  std::ifstream file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_FALSE(bytes.empty());
  test::TestContext ctx;
  const data_io::StoreRef data = New<data_io::RawDataStore>(ctx, bytes);
  // Shows that the font itself is good; the failure is then armed anew before each load.
  EXPECT_TRUE(LoadEmbeddedFont(ctx, fonts::FontFormat::TrueType, data, true));
  ctx.Host().FailAllocation(1);
  EXPECT_FALSE(LoadEmbeddedFont(ctx, fonts::FontFormat::TrueType, data, true));
  ctx.Host().FailAllocation(1);
  EXPECT_EQ(Try(ctx, [&] { LoadEmbeddedFont(ctx, fonts::FontFormat::TrueType, data, false); }),
            ErrorRecord(RuntimeCode::OutOfMemory));
}

}  // namespace
}  // namespace qv::pdf::text
