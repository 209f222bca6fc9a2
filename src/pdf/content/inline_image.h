#pragma once

#include "data_io/buffered_stream.h"
#include "pdf/content/color_space_resolver.h"
#include "pdf/content/dl_storage.h"

namespace qv::pdf::content {

/// An inline image as a consumer receives it.
struct InlineImage {
  /// As it was written, for `FindImageKey`. Width, Height and BitsPerComponent have been checked.
  const store::Dictionary& dictionary;
  /// Decoded: all the rows, each padded to whole bytes.
  store::ByteSpan samples;
};

/// BI to EI. The data is decoded once, so that no replay has to go back to the content. The colour space is
/// left for each consumer to resolve, so that a cached list holds on to none.
class InlineImageDLEntry final : public DLEntry {
 public:
  /// Consumes the data and the EI. An image whose data cannot be decoded here plays as nothing; a faulty one
  /// raises `Malformed`.
  InlineImageDLEntry(TransientHeap& arena, const store::Dictionary& dictionary,
                     data_io::BufferedStream& content, const Resources& resources,
                     ColorSpaceResolver& color_spaces);

  void Play(AppContext& ctx, DLConsumer& consumer) override;

 private:
  store::Value dictionary_;
  store::ByteSpan samples_;  ///< Empty when the image has failed.
};

}  // namespace qv::pdf::content
