// Decodes the input with the filter and the parameters that its first bytes choose, twice.

#include <cstdlib>

#include "data_io/buffered_stream.h"
#include "data_io/filters/ascii85_stream.h"
#include "data_io/filters/ascii_hex_stream.h"
#include "data_io/filters/ccitt_stream.h"
#include "data_io/filters/jpg_stream.h"
#include "data_io/filters/lzw_stream.h"
#include "data_io/filters/predictor_stream.h"
#include "data_io/filters/run_length_stream.h"
#include "data_io/filters/zlib_stream.h"

namespace qv::data_io {
namespace {

// Takes four bytes off the front of the input as filter, columns and option bits, and runs the
// rest through that filter. The same stream is decoded, reset and decoded again, and the two
// outputs must be equal, which shows up state that a reset leaves behind. Count stays last, as it
// is the divisor that turns any first byte into a filter.
enum class Filter { Ccitt, Lzw, Predictor, Dct, Flate, RunLength, Ascii85, AsciiHex, Count };

// Caps a decode at 262,144 bytes, since a few bytes of input can expand to far more.
constexpr size_t kMaxOutput = 1 << 18;

StreamRef OpenFilter(AppContext& ctx, const StoreRef& input) {
  BufferedDataStore header(ctx, input);
  const auto filter = static_cast<Filter>(header.ReadByte() % static_cast<int>(Filter::Count));
  const int32_t columns = header.ReadU16BE();
  const int32_t options = header.ReadByte();
  const auto option = [&](int bit) { return (options >> bit & 1) != 0; };
  const StreamRef data =
      New<DataStoreStream>(ctx, New<SubRangeDataStore>(ctx, input, header.Position(), input->Length()));

  switch (filter) {
    case Filter::Ccitt:
      // The first parameter comes out as -1, 0 or 1, from two bits that cancel when both are set.
      return New<CCITTDataBlockStream>(ctx, data,
                                       CCITTParams{option(0) - option(1), option(2), option(3), columns,
                                                   option(4) * 20, option(5), option(6), option(7) * 5});
    case Filter::Lzw: return New<LzwDataBlockStream>(ctx, data, option(0));
    case Filter::Predictor:
      // The fields share one byte: options of 12 give 15, then 1 << 4 = 16, then 1.
      return New<PredictorDataBlockStream>(
          ctx, data, PredictorParams{option(7) ? 2 : 15, columns, 1 << options % 8, options / 8 % 8});
    case Filter::Dct: return New<JPGDataBlockStream>(ctx, data);
    case Filter::Flate: return New<ZlibDataBlockStream>(ctx, data);
    case Filter::RunLength: return New<RunLengthDataBlockStream>(ctx, data);
    case Filter::Ascii85: return New<AS85DataBlockStream>(ctx, data);
    default: return New<AsciiHexDataBlockStream>(ctx, data);
  }
}

MemoryBuffer<> Decode(AppContext& ctx, const StreamRef& stream) {
  // The buffered stream is a temporary that ends with this statement, so the result goes into a
  // buffer of its own.
  return MemoryBuffer<>(ctx, BufferedDataBlockStream(ctx, stream).Read(kMaxOutput));
}

void Fuzz(AppContext& ctx, ByteSpan input) {
  const StreamRef stream = OpenFilter(ctx, New<RawDataStore>(ctx, input));
  // An error here ends the whole run, as the only Try is in the entry point, and nothing is
  // compared.
  const MemoryBuffer<> first = Decode(ctx, stream);
  stream->Reset();
  if (!std::ranges::equal(first, Decode(ctx, stream))) std::abort();
}

}  // namespace
}  // namespace qv::data_io

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CTessikAppBase host;
  static qv::AppContext ctx(host);
  qv::Try(ctx, [&] { qv::data_io::Fuzz(ctx, {data, size}); });
  if (ctx.Budget().BytesInUse() != 0) std::abort();
  return 0;
}
