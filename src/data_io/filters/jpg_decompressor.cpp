#include "data_io/filters/jpg_decompressor.h"

#include <jerror.h>

#include <algorithm>
#include <cstdlib>

#include "runtime/errors.h"

namespace qv::data_io {
namespace {

constexpr JOCTET kEndOfImage[] = {0xFF, JPEG_EOI};

void* Allocate(j_common_ptr info, size_t size) {
  AppContext* ctx = JPGDecompressor::ContextOf(info);
  return ctx ? ctx->Budget().Alloc(size) : std::malloc(size);
}

void Release(j_common_ptr info, void* memory) {
  JPGDecompressor::ContextOf(info) ? CountedHeap::Free(memory) : std::free(memory);
}

}  // namespace

// These take the place of libjpeg's system-dependent allocator, for every user of libjpeg in the process.
extern "C" {
void* jpeg_get_small(j_common_ptr info, size_t size) { return Allocate(info, size); }
void* jpeg_get_large(j_common_ptr info, size_t size) { return Allocate(info, size); }
void jpeg_free_small(j_common_ptr info, void* memory, size_t) { Release(info, memory); }
void jpeg_free_large(j_common_ptr info, void* memory, size_t) { Release(info, memory); }
}

AppContext* JPGDecompressor::ContextOf(j_common_ptr info) {
  // Other users may leave anything in the client data, so the error handler tells whose it is.
  return info->err->error_exit == JPGErrorExit ? &From(info).ctx_ : nullptr;
}

JPGDecompressor::JPGDecompressor(const StreamRef& source)
    : ctx_(source->Context()), source_data_(source), input_(source) {
  info_.err = jpeg_std_error(&errors_);
  info_.client_data = this;
  errors_.error_exit = JPGErrorExit;
  errors_.output_message = [](j_common_ptr) {};
  jpeg_create_decompress(&info_);

  source_.init_source = source_.term_source = [](j_decompress_ptr) {};
  source_.fill_input_buffer = FillInputBuffer;
  source_.skip_input_data = SkipInputData;
  source_.resync_to_restart = jpeg_resync_to_restart;
  info_.src = &source_;
  progress_.progress_monitor = OnProgress;
  info_.progress = &progress_;
}

void JPGDecompressor::ReadHeader() {
  jpeg_read_header(&info_, TRUE);
  if (!info_.progressive_mode || info_.arith_code) return;
  jpeg_abort_decompress(&info_);
  source_.bytes_in_buffer = 0;
  sequential_ = New<SequentialJpeg>(ctx_, source_data_);
  jpeg_read_header(&info_, TRUE);
}

void JPGDecompressor::Start(int32_t denominator) {
  info_.scale_num = 1;
  info_.scale_denom = denominator;
  if (sequential_) {
    // A component that libjpeg turns into one pixel a block needs only the DC coefficients. It may scale
    // others less than asked, to spare itself their upsampling.
    jpeg_calc_output_dimensions(&info_);
    for (int c = 0; c < info_.num_components; ++c) {
#if JPEG_LIB_VERSION >= 70
      const bool one_pixel =
          info_.comp_info[c].DCT_h_scaled_size == 1 && info_.comp_info[c].DCT_v_scaled_size == 1;
#else
      const bool one_pixel = info_.comp_info[c].DCT_scaled_size == 1;
#endif
      if (one_pixel) sequential_->KeepDCOnly(c);
    }
  }
  jpeg_start_decompress(&info_);
}

bool JPGDecompressor::ReadScanline(uint8_t* row) {
  jpeg_read_scanlines(&info_, &row, 1);
  return FinishAtTheEnd();
}

bool JPGDecompressor::SkipScanlines(int32_t count, int32_t& skipped) {
  // Reading the last row finishes the image, which a skip does not: the last row is always read.
  const auto rows_left = static_cast<int32_t>(info_.output_height - info_.output_scanline);
  const int32_t wanted = std::min(count, rows_left - 1);
  if (wanted <= 0) return FinishAtTheEnd();
#if defined(LIBJPEG_TURBO_VERSION)
  // The coefficients of the rows passed over are still decoded, which the rows after them need, but neither
  // their transforms nor their colours. A row of blocks at a time, so that other fibers get their turn.
  const int32_t rows_per_block_row = info_.max_v_samp_factor * info_.min_DCT_scaled_size;
  while (skipped < wanted) {
    const auto in_block_row = static_cast<int32_t>(info_.output_scanline) % rows_per_block_row;
    const auto step = static_cast<JDIMENSION>(std::min(wanted - skipped, rows_per_block_row - in_block_row));
    skipped += static_cast<int32_t>(jpeg_skip_scanlines(&info_, step));
    pacer_.Step(ctx_);
  }
#endif
  return FinishAtTheEnd();
}

bool JPGDecompressor::FinishAtTheEnd() {
  if (info_.output_scanline < info_.output_height) return true;
  jpeg_finish_decompress(&info_);
  return false;
}

void JPGDecompressor::Rewind() {
  jpeg_abort_decompress(&info_);
  source_.bytes_in_buffer = 0;
  sequential_ = nullptr;
  input_.Reset();
}

void JPGDecompressor::JPGErrorExit(j_common_ptr info) {
  const bool out_of_memory = info->err->msg_code == JERR_OUT_OF_MEMORY;
  ThrowError(From(info).ctx_, out_of_memory ? RuntimeCode::OutOfMemory : RuntimeCode::Malformed);
}

/// Past the end of the data libjpeg is told that the image ends. It pads a cut image, and refuses an empty
/// one.
boolean JPGDecompressor::FillInputBuffer(j_decompress_ptr info) {
  JPGDecompressor& self = From(info);
  ByteSpan bytes;
  if (self.sequential_) {
    bytes = self.sequential_->NextBytes();
  } else if (self.input_.Fill()) {
    bytes = self.input_.TakeUpTo(SIZE_MAX);
  }
  if (bytes.empty()) bytes = kEndOfImage;
  info->src->next_input_byte = bytes.data();
  info->src->bytes_in_buffer = bytes.size();
  return TRUE;
}

void JPGDecompressor::SkipInputData(j_decompress_ptr info, long count) {
  jpeg_source_mgr& source = *info->src;
  size_t left = std::max(count, 0L);
  while (left > source.bytes_in_buffer) {
    left -= source.bytes_in_buffer;
    FillInputBuffer(info);
  }
  source.next_input_byte += left;
  source.bytes_in_buffer -= left;
}

void JPGDecompressor::OnProgress(j_common_ptr info) {
  JPGDecompressor& self = From(info);
  self.pacer_.Step(self.ctx_);
}

}  // namespace qv::data_io
