/*
 * Compares zlib's single-call decompression with inflating the same data through the stream
 * classes of data_io. Both benchmarks make their input from a fixed seed and count decompressed
 * bytes, so their rates can be set side by side.
 */
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <random>
#include <string>
#include <vector>

#include "data_io/buffered_stream.h"
#include "data_io/filters/zlib_stream.h"

namespace qv::data_io {
namespace {

/// A megabyte of something like page content, deflated.
struct DeflatedContent {
  DeflatedContent() {
    std::minstd_rand random(1);
    std::string content;
    while (content.size() < 1'000'000) {
      content += "BT /F" + std::to_string(random() % 4) + " 10 Tf " + std::to_string(random() % 600) + " " +
                 std::to_string(random() % 800) + " Td (line " + std::to_string(random() % 100) + ") Tj ET\n";
    }
    // The loop stops at the first line that reaches a million bytes, so the true length is
    // slightly more and has to be kept.
    length = content.size();
    // compressBound gives the worst case; compress then overwrites size with the bytes really
    // written, and the second resize trims to that.
    uLongf size = compressBound(length);
    bytes.resize(size);
    compress(bytes.data(), &size, reinterpret_cast<const Bytef*>(content.data()), length);
    bytes.resize(size);
  }

  std::vector<uint8_t> bytes;
  size_t length;
};

/// The yardstick: one call, into a buffer that holds everything.
void BareZlib(benchmark::State& state) {
  const DeflatedContent content;
  std::vector<uint8_t> output(content.length);
  for (auto _ : state) {
    // uncompress reads size as the capacity and overwrites it with the result, so it is set afresh
    // each time.
    uLongf size = output.size();
    benchmark::DoNotOptimize(uncompress(output.data(), &size, content.bytes.data(), content.bytes.size()));
  }
  state.SetBytesProcessed(state.iterations() * content.length);
}
BENCHMARK(BareZlib);

void FlateThroughBufferedStream(benchmark::State& state) {
  const DeflatedContent content;
  CTessikAppBase host;
  AppContext ctx(host);
  const StoreRef store = New<RawDataStore>(ctx, content.bytes);
  for (auto _ : state) {
    // Draining uses a stream up, so each iteration builds a new chain over the same store.
    BufferedDataBlockStream stream(ctx, New<ZlibDataBlockStream>(ctx, New<DataStoreStream>(ctx, store)));
    while (stream.Fill()) stream.Advance(stream.Available().size());
    if (stream.Position() != static_cast<int64_t>(content.length)) state.SkipWithError("wrong length");
  }
  state.SetBytesProcessed(state.iterations() * content.length);
}
BENCHMARK(FlateThroughBufferedStream);

}  // namespace
}  // namespace qv::data_io
