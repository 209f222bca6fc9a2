#pragma once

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
  /// short, the rows that it reached are read and the rest left out.
  im::DecodedImage Read(const im::ImagePlacement& placement);

 private:
  int32_t Channels() const { return attributes_.IsCoverage() ? 1 : im::kRGBChannels; }
  /// Points `stream` at the pipe if it reads a stream.
  ImagePipe& MakeSourcePipe(const im::ImagePlacement& placement, StreamImagePipe*& stream);

  store::Dictionary dictionary_;
  ColorScope scope_;
  store::ByteSpan inline_samples_;

  /// A reading takes it along, so that its decoder's memory is free again while the image is painted.
  data_io::StreamRef unread_data_;

  ImageAttributes attributes_;
  bool can_scale_dct_ = false;
};

}  // namespace qv::pdf::render
