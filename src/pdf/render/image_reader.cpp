#include "pdf/render/image_reader.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

#include "pdf/render/image_source_pipes.h"
#include "pdf/store/document_store.h"

namespace qv::pdf::render {
namespace {

using KeptDataSet = CacheSet<store::RepresentationCacheKey>;

/// Where the readings of an image keep its data part-way through; null for an image outside a document.
KeptDataSet* KeptDataCache(const store::Dictionary& image) {
  store::DocumentStore* store = image.Store();
  return store ? &store->ImageDataCache() : nullptr;
}

/// Whether the data that a reading before kept can be reduced; nothing if none was kept.
std::optional<bool> KeptDataCanReduce(const store::Dictionary& image) {
  KeptDataSet* cache = KeptDataCache(image);
  const SharedRef<CacheValue> kept = cache ? cache->Find(image.CacheKey()) : nullptr;
  if (!kept) return std::nullopt;
  return static_cast<const KeptImageData&>(*kept).Data()->CanReduceImage();
}

}  // namespace

ImageReader::ImageReader(const store::Dictionary& xobject, ImageRole role, const ColorScope& scope)
    : ImageReader(xobject, role, scope, KeptDataCanReduce(xobject)) {}

/// Data that a reading before kept tells what fresh data would, which spares opening it.
ImageReader::ImageReader(const store::Dictionary& xobject, ImageRole role, const ColorScope& scope,
                         std::optional<bool> kept_data_can_reduce)
    : dictionary_(xobject),
      scope_(scope),
      unread_data_(kept_data_can_reduce ? nullptr : data_io::OpenStreamData(dictionary_)),
      attributes_(ReadImageAttributes(xobject, content::ImageSource::XObject, role, scope)),
      keeps_data_(true) {
  const bool can_reduce = kept_data_can_reduce ? *kept_data_can_reduce : unread_data_->CanReduceImage();
  // The decoder averages, which indices and the colours of a key do not survive.
  can_scale_dct_ = can_reduce && attributes_.bits_per_component == CHAR_BIT && !attributes_.IsRaw();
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

im::DecodedImage ImageReader::Read(const im::ImagePlacement& placement, int32_t first_shared_row) {
  AppContext& ctx = dictionary_.Context();
  TransientHeap& arena = ctx.Arena();
  const IntRect bounds = placement.ReducedSamples();
  // Only data that the piece beyond can go on with is worth keeping.
  const int32_t shared_rows = placement.samples.y1 - first_shared_row;
  const bool keeps = keeps_data_ && first_shared_row != INT32_MAX &&
                     shared_rows <= KeptImageData::MostCopies(attributes_.PackedBytes(placement.width));
  // Taken before the buffer is made, whose allocation could evict it.
  SharedRef<KeptImageData> kept = TakeKeptData(placement);
  const auto& buffer = *arena.New<im::PixelBuffer>(ctx, arena, bounds, im::ImageLayout(Channels()));

  TransientHeap::Frame frame(arena);
  const std::chrono::nanoseconds start = ctx.Traits().Now();
  StreamImagePipe* stream = nullptr;
  const int32_t first_copy = keeps ? first_shared_row : INT32_MAX;
  ImagePipe& source = MakeSourcePipe(placement, std::move(kept), first_copy, stream);
  ImagePipe& pipe = BuildImagePipeChain(ctx, source, attributes_, placement, scope_);
  IntRect filled = bounds;
  for (int32_t y = bounds.y0; y < filled.y1; ++y) {
    std::memcpy(buffer.Raster().At(bounds.x0, y), pipe.NextRow(), pipe.RowBytes());
    YieldBetweenRows(ctx, y - bounds.y0);
    // A reduced row is drawn only if all the rows that it averages had data.
    if (stream && stream->HasEnded()) {
      filled.y1 = std::clamp(stream->RowsWithData() >> placement.reduction_shift, bounds.y0, filled.y1);
    }
  }
  if (stream && keeps && stream->CanGoOn()) KeepData(stream->Data(), ctx.Traits().Now() - start);
  return {placement, buffer, filled};
}

ImagePipe& ImageReader::MakeSourcePipe(const im::ImagePlacement& placement, SharedRef<KeptImageData> data,
                                       int32_t first_copy, StreamImagePipe*& stream) {
  AppContext& ctx = dictionary_.Context();
  TransientHeap& arena = ctx.Arena();
  if (!inline_samples_.empty()) return *arena.New<BufferImagePipe>(attributes_, inline_samples_);

  if (data) {
    unread_data_ = nullptr;
  } else {
    const data_io::StreamRef fresh =
        unread_data_ ? std::move(unread_data_) : data_io::OpenStreamData(dictionary_);
    // The placement planned on this size. A fresh decoder delivers what it is asked, and any other stream is
    // asked for the full size.
    Require(ctx, fresh->ReduceImage(1 << placement.dct_shift) == 1 << placement.dct_shift);
    data = New<KeptImageData>(ctx, fresh, placement.dct_shift, attributes_.PackedBytes(placement.width));
  }
  stream = arena.New<StreamImagePipe>(attributes_, data, IntRect{0, 0, placement.width, placement.height},
                                      first_copy, placement.samples.y1);
  return *stream;
}

/// The data that a reading before kept, if this one can go on with it. It is taken in any case, lest two
/// decoders hold memory for one image.
SharedRef<KeptImageData> ImageReader::TakeKeptData(const im::ImagePlacement& placement) {
  KeptDataSet* cache = KeptDataCache(dictionary_);
  if (!keeps_data_ || !cache) return nullptr;
  const SharedRef<KeptImageData> kept = StaticRefCast<KeptImageData>(cache->Find(dictionary_.CacheKey()));
  if (!kept) return nullptr;
  cache->Erase(dictionary_.CacheKey());
  const bool fits = kept->DCTShift() == placement.dct_shift &&
                    kept->RowBytes() == attributes_.PackedBytes(placement.width) &&
                    kept->CanBeginAt(placement.samples.y0);
  return fits ? kept : nullptr;
}

void ImageReader::KeepData(const SharedRef<KeptImageData>& data, std::chrono::nanoseconds cost) {
  KeptDataSet* cache = KeptDataCache(dictionary_);
  if (!cache) return;
  AppContext& ctx = dictionary_.Context();
  // Keeping it saves time, and is not worth failing the drawing for.
  const auto error = Try(ctx, [&] { cache->Insert(dictionary_.CacheKey(), data, cost); });
  if (error && !error->Is(RuntimeCode::OutOfMemory)) ThrowError(ctx, *error);
}

}  // namespace qv::pdf::render
