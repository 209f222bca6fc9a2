// libjpeg's decompressor, reading a block stream in place and allocating within the budget.
#pragma once

#include <cstdio>

// Needs FILE and size_t to have been declared.
#include <jpeglib.h>

#include "data_io/filters/filter_input.h"
#include "data_io/filters/sequential_jpeg.h"
#include "runtime/owned.h"
#include "runtime/scope_guards.h"

namespace qv::data_io {

/// A libjpeg decompressor that reads a block stream in place, allocates within the budget, yields during long
/// work and reports errors by raising. Raises pass through libjpeg, after which only `Rewind` may be called.
///
/// A progressive image with Huffman codes is given to libjpeg in its sequential form (`SequentialJpeg`),
/// which it decodes a row at a time, where it would hold the coefficients of the whole image.
class JPGDecompressor {
 public:
  explicit JPGDecompressor(const StreamRef& source);

  void ReadHeader();
  int32_t ChannelCount() const { return info_.num_components; }

  /// Prepares scanlines at 1/`denominator` of the size. A progressive image with arithmetic codes is read
  /// whole at this point.
  void Start(int32_t denominator);
  size_t RowBytes() const { return size_t{info_.output_width} * info_.output_components; }

  /// Returns whether more rows follow.
  bool ReadScanline(uint8_t* row);

  /// Passes over up to `count` rows, stopping at the last, without making their pixels; `skipped` says how
  /// many. Returns whether more rows follow.
  bool SkipScanlines(int32_t count, int32_t& skipped);

  /// Returns to before the header.
  void Rewind();

  /// Leaves out libjpeg's pools.
  size_t MemorySize() const {
    return sizeof(*this) + input_.SourceMemorySize() + (sequential_ ? sequential_->MemorySize() : 0);
  }

  /// The context of a libjpeg object that is one of ours, otherwise null.
  static AppContext* ContextOf(j_common_ptr info);

 private:
  template <class Info>
  static JPGDecompressor& From(Info* info) {
    return *static_cast<JPGDecompressor*>(info->client_data);
  }

  [[noreturn]] static void JPGErrorExit(j_common_ptr info);
  static boolean FillInputBuffer(j_decompress_ptr info);
  static void SkipInputData(j_decompress_ptr info, long count);
  static void OnProgress(j_common_ptr info);

  void Destroy() { jpeg_destroy_decompress(&info_); }
  /// Ends the image once its last row is out. Returns whether more rows follow.
  bool FinishAtTheEnd();

  AppContext& ctx_;
  StreamRef source_data_;
  FilterInput input_;
  /// Where libjpeg reads a progressive image instead.
  Owned<SequentialJpeg> sequential_;
  YieldPacer pacer_;
  jpeg_error_mgr errors_{};
  jpeg_source_mgr source_{};
  jpeg_progress_mgr progress_{};
  jpeg_decompress_struct info_{};
  Finalizer<&JPGDecompressor::Destroy> finalizer_{this};
};

}  // namespace qv::data_io
