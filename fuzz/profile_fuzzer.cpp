// Parses the input as an ICC profile, and converts colours and rows from it and into it.

#include <cstdlib>

#include "color/built_in_profiles.h"
#include "color/icc_parser.h"

namespace qv::color {
namespace {

void Convert(AppContext& ctx, ICCColorSpace& source, ICCColorSpace& target, RenderingIntent intent) {
  constexpr size_t kPixels = 3;
  constexpr uint8_t kRow[kPixels * kMaxICCChannels] = {0, 0, 0, 0, 255, 255, 255, 255, 1, 127, 128, 254};
  constexpr Fixed16_16 kColor[kMaxICCChannels] = {0.25_fx, Fixed16_16::Max(), Fixed16_16::Min(), 1_fx};
  const TransientHeap::Frame frame(ctx.Arena());
  const auto row = ctx.Arena().NewArray<uint8_t>(kPixels * target.ComponentCount());
  const auto color = ctx.Arena().NewArray<Fixed16_16>(target.ComponentCount());
  source.MakeByteConverter(target, intent).ConvertSpan(row.data(), kRow, kPixels);
  source.MakeFixedConverter(target, intent).ConvertColor(color.data(), kColor);
}

void TryProfile(AppContext& ctx, std::span<const uint8_t> bytes) {
  const ICCColorSpaceRef display = ParseICCProfile(ctx, BuiltInDisplayProfile());
  const ICCColorSpaceRef space = ParseICCProfile(ctx, bytes);
  // The engine does not read the header's intent, so it is free to choose ours.
  constexpr size_t kIntentOffset = 67;
  const auto intent = static_cast<RenderingIntent>(bytes[kIntentOffset] % 4);
  Try(ctx, [&] { Convert(ctx, *space, *display, intent); });
  Convert(ctx, *display, *space, intent);
}

}  // namespace
}  // namespace qv::color

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CTessikAppBase host;
  qv::AppContext ctx(host);
  qv::Try(ctx, [&] { qv::color::TryProfile(ctx, {data, size}); });
  ctx.Arena().Clear();
  if (ctx.Budget().BytesInUse() != 0) std::abort();
  return 0;
}
