/*
 * Links the pipes that turn an image's packed rows into the pixels to draw. A builder remembers
 * the end of the chain, and each pipe that it appends draws on that end and becomes the new one,
 * so that a call on the last pipe pulls rows all the way from the source. One-bit images that are
 * reduced and have no colour key are averaged straight from their bits. Others are unpacked first,
 * and their colour space decides whether they are converted before or after the reduction.
 */
#include "pdf/render/image_pipe_chain.h"

#include <climits>

#include "pdf/render/image_color_pipes.h"
#include "pdf/render/image_sample_pipes.h"
#include "pdf/render/image_source_pipes.h"
#include "pdf/render/image_thumbnail_pipes.h"

namespace qv::pdf::render {
namespace {

/// Averaging first leaves fewer pixels to convert, but the mean of two indices or of two tints is not the
/// mean of their colours.
enum class Conversion { None, BeforeReducing, AfterReducing };

Conversion ChooseConversion(const ImageAttributes& image, const ColorScope& scope) {
  if (image.IsCoverage()) return Conversion::None;
  const color::ColorSpace& space = *image.color_space.space;
  if (space.IsSameAs(scope.OutputSpace())) return Conversion::None;
  return space.IsIndexed() || space.IsDeviceN() ? Conversion::BeforeReducing : Conversion::AfterReducing;
}

class ChainBuilder {
 public:
  ChainBuilder(AppContext& ctx, ImagePipe& source, const ImageAttributes& image, const ColorScope& scope)
      : ctx_(ctx),
        image_(image),
        scope_(scope),
        conversion_(ChooseConversion(image, scope)),
        last_(&source) {}

  ImagePipe& Build(const im::ImagePlacement& placement) {
    // The crop finds its left side by an offset in packed bytes, so it has to come before anything
    // unpacks the rows.
    if (placement.samples != last_->Bounds()) Append<SubsectionImagePipe>(image_, placement.samples);
    const int32_t shift = placement.reduction_shift;
    if (shift > 0 && image_.BitsPerPixel() == 1 && image_.color_key.empty()) {
      ReduceBilevel(shift);
    } else {
      Decode();
      if (conversion_ == Conversion::BeforeReducing) Convert();
      if (shift > 0) Reduce(shift);
    }
    if (conversion_ == Conversion::AfterReducing) Convert();
    return *last_;
  }

 private:
  template <class Pipe, class... Args>
  void Append(Args&&... args) {
    last_ = ctx_.Arena().New<Pipe>(ctx_, *last_, std::forward<Args>(args)...);
  }

  color::ByteConverter& MakeConverter() const {
    return image_.color_space.space->MakeByteConverter(scope_.OutputSpace(), scope_.intent);
  }

  void Decode() {
    const bool is_packed = image_.bits_per_component != CHAR_BIT;
    if (is_packed) Append<DecoderImagePipe>(image_);
    if (!image_.color_key.empty()) Append<ColorKeyMaskImagePipe>(image_);
    // The unpacker has already turned over an inverted image, and the table would turn it back.
    // Samples of 8 bits never pass the unpacker, so they need the table even then.
    if (!image_.decode.empty() && !(is_packed && image_.IsInverted())) Append<DecodeArrayImagePipe>(image_);
  }

  void Convert() {
    const int64_t pixels = int64_t{last_->Bounds().Width()} * last_->Bounds().Height();
    // A palette costs a fixed number of conversions, which pays only if more pixels than that are
    // left at this point of the chain.
    if (image_.components == 1 && pixels > PaletteImagePipe::kEntries) {
      Append<PaletteImagePipe>(MakeConverter());
    } else {
      Append<ColorConverterImagePipe>(MakeConverter());
    }
  }

  void Reduce(int32_t shift) {
    // Not `image_.components`, because a conversion or a key mask may have come before: an index
    // of one byte is three bytes of RGB by now.
    const auto components = static_cast<int32_t>(last_->RowBytes() / last_->Bounds().Width());
    Append<HorizThumbnailImagePipe>(components, shift);
    Append<VertThumbnailImagePipe>(components, shift);
  }

  /// With only two colours, the share of one says all that converting before reducing would.
  void ReduceBilevel(int32_t shift) {
    using Levels = std::array<uint8_t, 2>;
    const Levels levels = {image_.DecodeSample(0, 0), image_.DecodeSample(0, image_.MaxUnpackedSample())};
    const bool mixes_colors = conversion_ == Conversion::BeforeReducing;
    // Where colours must not be averaged as samples, the row carries the share of set bits up to
    // 255 (1 of 4 gives 63), and the palette makes a colour of it below.
    Append<BilevelThumbnailImagePipe>(mixes_colors ? Levels{0, UINT8_MAX} : levels, shift);
    Append<VertThumbnailImagePipe>(1, shift);
    if (mixes_colors) Append<PaletteImagePipe>(MakeConverter(), levels[0], levels[1]);
  }

  AppContext& ctx_;
  const ImageAttributes& image_;
  const ColorScope& scope_;
  const Conversion conversion_;
  ImagePipe* last_;
};

}  // namespace

ImagePipe& BuildImagePipeChain(AppContext& ctx, ImagePipe& source, const ImageAttributes& image,
                               const im::ImagePlacement& placement, const ColorScope& scope) {
  return ChainBuilder(ctx, source, image, scope).Build(placement);
}

}  // namespace qv::pdf::render
