#pragma once

#include "data_io/buffered_stream.h"
#include "pdf/render/image_attributes.h"
#include "pdf/render/image_pipe.h"
#include "pdf/render/kept_image_data.h"

// The pipes whose rows are packed as in the file: high bits first, and padded to whole bytes.

namespace qv::pdf::render {

/// The rows of a stream, from wherever a reading before stopped. A row that the data ends in is padded with
/// zeros, and those after it are zeros.
class StreamImagePipe final : public ImagePipe {
 public:
  /// `decoded` is the image as the stream delivers it, which for a scaled JPEG is smaller than it is written.
  /// The rows from `first_copy` to `end_copy` are copied into `data`, for the reading after this one.
  StreamImagePipe(const ImageAttributes& image, const SharedRef<KeptImageData>& data, const IntRect& decoded,
                  int32_t first_copy, int32_t end_copy)
      : ImagePipe(decoded, image.PackedBytes(decoded.Width())),
        kept_(data),
        first_copy_(first_copy),
        end_copy_(end_copy) {}

  const uint8_t* NextRow() override;
  /// Passes over rows at the top where the decoder can.
  int32_t SkipRows(int32_t count) override;

  /// Whether the data has ended before the rows asked for so far.
  bool HasEnded() const { return zeros_ != nullptr; }

  /// How many rows from the top the data reached. Only final once it has ended.
  int32_t RowsWithData() const { return kept_->NextRow(); }

  /// Whether a later reading can go on from where the data stands.
  bool CanGoOn() const { return !zeros_ && kept_->NextRow() < Bounds().y1; }
  const SharedRef<KeptImageData>& Data() const { return kept_; }

 private:
  SharedRef<KeptImageData> kept_;
  int32_t next_row_ = 0;
  int32_t first_copy_;
  int32_t end_copy_;
  bool has_read_ = false;
  const uint8_t* zeros_ = nullptr;
};

/// The rows of an inline image, where they lie. `data` must hold them all.
class BufferImagePipe final : public ImagePipe {
 public:
  BufferImagePipe(const ImageAttributes& image, std::span<const uint8_t> data)
      : ImagePipe({0, 0, image.width, image.height}, image.PackedBytes(image.width)), next_(data.data()) {}

  const uint8_t* NextRow() override { return std::exchange(next_, next_ + RowBytes()); }
  int32_t SkipRows(int32_t count) override {
    next_ += count * RowBytes();
    return count;
  }

 private:
  const uint8_t* next_;
};

/// A rectangle of a whole image. Its left side must lie at the start of a byte.
class SubsectionImagePipe final : public ImagePipe {
 public:
  SubsectionImagePipe(AppContext& ctx, ImagePipe& source, const ImageAttributes& image, const IntRect& part)
      : ImagePipe(part, image.PackedBytes(part.Width())),
        ctx_(ctx),
        source_(source),
        offset_(image.PackedBytes(part.x0)) {}

  const uint8_t* NextRow() override;

 private:
  AppContext& ctx_;
  ImagePipe& source_;
  size_t offset_;
  int32_t skipped_rows_ = 0;
};

}  // namespace qv::pdf::render
