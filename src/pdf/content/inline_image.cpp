/*
 * Decodes an inline image while its list entry is made, and replays it from the arena. The
 * constructor works out the size of the samples from the dictionary, decodes up to that many bytes
 * from the content, and then moves the content past the EI. Play hands the kept dictionary and
 * samples to the consumer.
 */
#include "pdf/content/inline_image.h"

#include <algorithm>
#include <bit>

#include "pdf/content/dl_consumer.h"
#include "pdf/content/image_keys.h"
#include "pdf/content/inline_image_data.h"

namespace qv::pdf::content {
namespace {

constexpr uint32_t kMaxBitsPerComponent = 16;

uint32_t ReadCount(const store::Dictionary& image, const ImageKey& key) {
  const int32_t count = FindImageKey(image, key, ImageSource::Inline).AsInteger();
  Require(image.Context(), count > 0);
  return count;
}

size_t ReadBitsPerPixel(const store::Dictionary& image, const Resources& resources,
                        ColorSpaceResolver& color_spaces) {
  // For a mask, neither BitsPerComponent nor ColorSpace is looked at.
  if (IsImageMask(image, ImageSource::Inline)) return 1;
  const uint32_t bits = ReadCount(image, kBitsPerComponentKey);
  // This leaves 1, 2, 4, 8 and 16.
  Require(image.Context(), std::has_single_bit(bits) && bits <= kMaxBitsPerComponent);
  const store::Object space = FindImageKey(image, kColorSpaceKey, ImageSource::Inline);
  return bits *
         color_spaces.CountImageComponents(image.Context(), space, resources, static_cast<int32_t>(bits));
}

}  // namespace

InlineImageDLEntry::InlineImageDLEntry(TransientHeap& arena, const store::Dictionary& dictionary,
                                       data_io::BufferedStream& content, const Resources& resources,
                                       ColorSpaceResolver& color_spaces) {
  AppContext& ctx = arena.Context();
  dictionary_ = dictionary.RawValue().CopyTo(arena);
  // Rows round up to whole bytes: 10 pixels of 24 bits take 30 bytes, and 10 of 1 bit take 2.
  const size_t row_bytes =
      (ReadCount(dictionary, kWidthKey) * ReadBitsPerPixel(dictionary, resources, color_spaces) + 7) / 8;
  const size_t size = CheckedMul(ctx, row_bytes, ReadCount(dictionary, kHeightKey), RuntimeCode::Malformed);

  const std::optional<ErrorRecord> error = Try(ctx, [&] {
    // The arena cannot take memory back, so it only gets samples that have turned out to exist.
    MemoryBuffer<uint8_t> samples(ctx, size);
    const size_t delivered = ReadInlineImageData(dictionary, content, samples.Span());
    // As for every image, the last row may be short.
    Require(ctx, size - delivered <= row_bytes);
    // With 4 rows of 30 bytes, 90 delivered bytes are enough, and the other 30 become zero here.
    std::fill(samples.begin() + delivered, samples.end(), 0);
    samples_ = arena.Copy<uint8_t>(samples.Span());
  });
  // An unsupported filter leaves the samples empty, yet the content must still move past the EI,
  // or image data would be read as operators.
  if (error && !error->Is(RuntimeCode::Unsupported)) ThrowError(ctx, *error);
  SkipPastInlineImage(content);
}

void InlineImageDLEntry::Play(AppContext& ctx, DLConsumer& consumer) {
  if (samples_.empty()) return;
  // The dictionary passed here is a temporary, so a consumer may use it only during the call.
  consumer.DrawInlineImage({store::Object(ctx, dictionary_).AsDictionary(), samples_});
}

}  // namespace qv::pdf::content
