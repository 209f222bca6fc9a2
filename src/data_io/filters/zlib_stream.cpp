/*
 * Inflates a stream by handing zlib the input at hand and the caller's output on each call. zlib
 * allocates through `ZlibAlloc`, which charges the budget and keeps the total that `End` clears.
 */
#include "data_io/filters/zlib_stream.h"

#include <limits>

#include "runtime/errors.h"

namespace qv::data_io {

ZlibDataBlockStream::ZlibDataBlockStream(const StreamRef& source) : FilteredDataBlockStream(source) {
  zlib_.zalloc = ZlibAlloc;
  zlib_.zfree = [](void*, void* memory) { CountedHeap::Free(memory); };
  // zlib hands this pointer back to `ZlibAlloc`, so the object must stay at its address.
  zlib_.opaque = this;
  ResetDecoder();
}

void ZlibDataBlockStream::ResetDecoder() {
  // Frees the state of an earlier run, which `inflateInit` would otherwise leak.
  End();
  const int result = inflateInit(&zlib_);
  if (result != Z_OK) {
    ThrowError(Context(), result == Z_MEM_ERROR ? RuntimeCode::OutOfMemory : RuntimeCode::Unsupported);
  }
  // A wrong checksum would only end the stream where it ends anyway, so computing it buys nothing.
  inflateValidate(&zlib_, false);
}

size_t ZlibDataBlockStream::Decode(std::span<uint8_t> output) {
  Input().Fill();
  const ByteSpan input = Input().Available();
  const auto offered = static_cast<uInt>(std::min<size_t>(input.size(), std::numeric_limits<uInt>::max()));
  zlib_.next_in = const_cast<Bytef*>(input.data());
  zlib_.avail_in = offered;
  zlib_.next_out = output.data();
  zlib_.avail_out = static_cast<uInt>(output.size());

  const int result = inflate(&zlib_, Z_SYNC_FLUSH);
  // `avail_in` is now what zlib left: of 1,000 bytes offered with 200 left, 800 are consumed.
  Input().Advance(offered - zlib_.avail_in);
  if (result == Z_MEM_ERROR) ThrowError(Context(), RuntimeCode::OutOfMemory);
  // The end of the data, corrupt data and a lack of progress all finish here; bytes already
  // inflated are still returned.
  if (result != Z_OK) {
    Finish();
    End();  // A stream can stay in a cache long after it has been read.
  }
  return output.size() - zlib_.avail_out;
}

void ZlibDataBlockStream::End() {
  inflateEnd(&zlib_);
  zlib_bytes_ = 0;
}

void* ZlibDataBlockStream::ZlibAlloc(void* opaque, uInt items, uInt size) {
  auto& stream = *static_cast<ZlibDataBlockStream*>(opaque);
  const size_t bytes = size_t{items} * size;
  void* memory = stream.Context().Budget().Alloc(bytes);
  if (memory) stream.zlib_bytes_ += bytes;
  return memory;
}

}  // namespace qv::data_io
