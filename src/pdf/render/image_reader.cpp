#include "pdf/render/image_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "pdf/render/image_source_pipes.h"

namespace qv::pdf::render {

ImageReader::ImageReader(const store::Dictionary& xobject, ImageRole role, const ColorScope& scope)
    : dictionary_(xobject),
      scope_(scope),
      unread_data_(data_io::OpenStreamData(dictionary_)),
      attributes_(ReadImageAttributes(xobject, content::ImageSource::XObject, role, scope)) {
  // The decoder averages, which indices and the colours of a key do not survive.
  can_scale_dct_ =
      unread_data_->CanReduceImage() && attributes_.bits_per_component == CHAR_BIT && !attributes_.IsRaw();
}

ImageReader::ImageReader(const content::InlineImage& image, const ColorScope& scope)
    : dictionary_(image.dictionary),
      scope_(scope),
      inline_samples_(image.samples),
      attributes_(
          ReadImageAttributes(image.dictionary, content::ImageSource::Inline, ImageRole::Picture, scope)) {
  // The samples were counted when the list was built, perhaps under other resources.
  Require(dictionary_.Context(),
          inline_samples_.size() >= attributes_.PackedBytes(attributes_.width) * attributes_.height);
}

im::ImagePlacement ImageReader::Place(const Matrix& matrix, const IntRect& band) const {
  return im::PlaceImage({attributes_.width, attributes_.height, attributes_.BitsPerPixel(), can_scale_dct_},
                        matrix, band);
}

int64_t ImageReader::BufferBytes(const im::ImagePlacement& placement) const {
  const IntRect samples = placement.ReducedSamples();
  return int64_t{samples.Width()} * samples.Height() * Channels();
}

im::DecodedImage ImageReader::Read(const im::ImagePlacement& placement) {
  AppContext& ctx = dictionary_.Context();
  TransientHeap& arena = ctx.Arena();
  const IntRect bounds = placement.ReducedSamples();
  const auto& buffer = *arena.New<im::PixelBuffer>(ctx, arena, bounds, im::ImageLayout(Channels()));

  TransientHeap::Frame frame(arena);
  StreamImagePipe* stream = nullptr;
  ImagePipe& pipe =
      BuildImagePipeChain(ctx, MakeSourcePipe(placement, stream), attributes_, placement, scope_);
  IntRect filled = bounds;
  for (int32_t y = bounds.y0; y < filled.y1; ++y) {
    std::memcpy(buffer.Raster().At(bounds.x0, y), pipe.NextRow(), pipe.RowBytes());
    YieldBetweenRows(ctx, y - bounds.y0);
    // A reduced row is drawn only if all the rows that it averages had data.
    if (stream && stream->HasEnded()) {
      filled.y1 = std::clamp(stream->RowsWithData() >> placement.reduction_shift, bounds.y0, filled.y1);
    }
  }
  return {placement, buffer, filled};
}

ImagePipe& ImageReader::MakeSourcePipe(const im::ImagePlacement& placement, StreamImagePipe*& stream) {
  TransientHeap& arena = dictionary_.Context().Arena();
  if (!inline_samples_.empty()) return *arena.New<BufferImagePipe>(attributes_, inline_samples_);

  const data_io::StreamRef data =
      unread_data_ ? std::move(unread_data_) : data_io::OpenStreamData(dictionary_);
  // The placement planned on this size. A fresh decoder delivers what it is asked, and any other stream is
  // asked for the full size.
  Require(dictionary_.Context(), data->ReduceImage(1 << placement.dct_shift) == 1 << placement.dct_shift);
  stream = arena.New<StreamImagePipe>(attributes_, data, IntRect{0, 0, placement.width, placement.height});
  return *stream;
}

}  // namespace qv::pdf::render
