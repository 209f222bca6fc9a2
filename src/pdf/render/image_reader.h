#pragma once

#include <chrono>
#include <optional>

#include "im/image_painters.h"
#include "pdf/content/inline_image.h"
#include "pdf/render/image_attributes.h"
#include "pdf/render/image_pipe_chain.h"
#include "pdf/render/image_source_pipes.h"
#include "pdf/store/stream_data.h"

namespace qv::pdf::render {

/// An image or a mask of which parts can be decoded, as often as needed. It lasts no longer than the frame of
/// the fiber's arena that it was made in, and raises what `ReadImageAttributes` and the pipes raise.
class ImageReader {
 public:
  /// Raises `Unsupported` for an encoding that has no decoder, whatever else the dictionary lacks.
  ImageReader(const store::Dictionary& xobject, ImageRole role, const ColorScope& scope);
  ImageReader(const content::InlineImage& image, const ColorScope& scope);
  ImageReader(const ImageReader&) = delete;

  const ImageAttributes& Attributes() const { return attributes_; }

  /// What has to be decoded for `band`, if the image fills the unit square of `matrix`.
  im::ImagePlacement Place(const Matrix& matrix, const IntRect& band) const;

  /// The memory that `Read` leaves in use.
  int64_t BufferBytes(const im::ImagePlacement& placement) const;

  /// Decodes a placement that is not empty into the current frame of the fiber's arena. Where the data stops
  /// short, the rows that it reached are read and the rest left out. A piece further on needs the rows from
  /// `first_shared_row` on (INT32_MAX for none): where copies of those that this reading also reads are few
  /// enough, an image XObject keeps its data where the reading stops, with the copies, for that piece.
  im::DecodedImage Read(const im::ImagePlacement& placement, int32_t first_shared_row);

 private:
  ImageReader(const store::Dictionary& xobject, ImageRole role, const ColorScope& scope,
              std::optional<bool> kept_data_can_reduce);

  int32_t Channels() const { return attributes_.IsCoverage() ? 1 : im::kRGBChannels; }
  /// Goes on with `data` if it is not null, and copies its rows from `first_copy` on. Points `stream` at the
  /// pipe if it reads a stream.
  ImagePipe& MakeSourcePipe(const im::ImagePlacement& placement, SharedRef<KeptImageData> data,
                            int32_t first_copy, StreamImagePipe*& stream);
  SharedRef<KeptImageData> TakeKeptData(const im::ImagePlacement& placement);
  /// Leaves the data where it stands for the next reading, which may be that of another drawing.
  void KeepData(const SharedRef<KeptImageData>& data, std::chrono::nanoseconds cost);

  store::Dictionary dictionary_;
  ColorScope scope_;
  store::ByteSpan inline_samples_;

  /// A reading takes it along, so that its decoder's memory is free again while the image is painted, unless
  /// the reading keeps it part-way through.
  data_io::StreamRef unread_data_;

  ImageAttributes attributes_;
  /// Whether a reading keeps the data where it stopped, for the next: an inline image has it all at hand.
  bool keeps_data_ = false;
  bool can_scale_dct_ = false;
};

}  // namespace qv::pdf::render
