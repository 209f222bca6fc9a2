/*
 * Hands out a JPEG's scanlines as blocks and guards the decompressor behind them. The phase goes
 * from Open through Started to Finished, and Reset leads back to Open. Header reading in the
 * constructor aside, decoding work passes through RunDecompressor, which remembers a failure and
 * raises it again on later calls.
 */
#include "data_io/filters/jpg_stream.h"

#include "data_io/filters/jpg_decompressor.h"

namespace qv::data_io {

JPGDataBlockStream::JPGDataBlockStream(const StreamRef& source)
    : DataBlockStream(source->Context()), decompressor_(New<JPGDecompressor>(Context(), source)) {
  decompressor_->ReadHeader();
}

/// libjpeg cannot carry on from where a raise left it, so the first failure stays.
void JPGDataBlockStream::RunDecompressor(FunctionRef<void()> work) {
  if (!failure_) {
    // This is what remains if the thread is aborted on the way.
    failure_ = ErrorRecord(RuntimeCode::Malformed);
    // Success empties the record again, so later work may run.
    failure_ = Try(Context(), work);
  }
  if (failure_) ThrowError(Context(), *failure_);
}

void JPGDataBlockStream::Start(int32_t denominator) {
  if (phase_ != Phase::Open) return;
  // The choice outlives Reset, so the Start(1) in NextBlock cannot undo an earlier reduction.
  if (!denominator_) denominator_ = denominator;
  RunDecompressor([&] { decompressor_->Start(*denominator_); });
  phase_ = Phase::Started;
}

int32_t JPGDataBlockStream::ReduceImage(int32_t denominator) {
  Start(denominator);
  return *denominator_;
}

int32_t JPGDataBlockStream::ChannelCount() const { return decompressor_->ChannelCount(); }

BlockHandle JPGDataBlockStream::NextBlock() {
  if (AtEnd()) return MakeEmptyBlock(Context());
  Start(1);
  auto row = New<VariableMemoryBufferDataBlock>(Context(), decompressor_->RowBytes());
  RunDecompressor([&] { Advanced(decompressor_->ReadScanline(row->Buffer().data())); });
  return row;
}

int32_t JPGDataBlockStream::SkipImageRows(int32_t count, size_t row_bytes) {
  if (AtEnd() || count <= 0) return 0;
  Start(1);
  // A caller that counts on rows of another size is told that nothing was skipped.
  if (row_bytes != decompressor_->RowBytes()) return 0;
  int32_t skipped = 0;
  RunDecompressor([&] { Advanced(decompressor_->SkipScanlines(count, skipped)); });
  return skipped;
}

void JPGDataBlockStream::Reset() {
  phase_ = Phase::Open;
  // A failure kept here would stop RunDecompressor from rewinding at all.
  failure_.reset();
  RunDecompressor([&] {
    decompressor_->Rewind();
    decompressor_->ReadHeader();
  });
}

size_t JPGDataBlockStream::MemorySize() const { return sizeof(*this) + decompressor_->MemorySize(); }

}  // namespace qv::data_io
