#include "fonts/font.h"

namespace qv::fonts {

Font::Font(AppContext& ctx, const data_io::StoreRef& data) : ctx_(ctx), data_(data), bitmap_caches_(ctx) {}

size_t Font::MemorySize() const { return sizeof(*this) + (data_ ? data_->MemorySize() : 0); }

SharedRef<BitmapCache> Font::GetBitmapCache(const Matrix& device_matrix) {
  const std::array key = {device_matrix.a, device_matrix.b, device_matrix.c, device_matrix.d};
  return bitmap_caches_.FindOrCreate(key, [&] { return MakeBitmapCache(device_matrix); });
}

}  // namespace qv::fonts
