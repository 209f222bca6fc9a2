/*
 * Serves blocks as views, either straight from memory or through a window on another store.
 */
#include "data_io/data_store.h"

namespace qv::data_io {

BlockHandle RawDataStore::GetBlock(int64_t offset) {
  if (offset < 0 || offset >= Length()) return MakeEmptyBlock(Context());
  return New<RawDataBlock>(Context(), bytes_.subspan(offset));
}

SubRangeDataStore::SubRangeDataStore(const StoreRef& base, int64_t begin, int64_t end)
    : DataStore(base->Context()),
      base_(base),
      begin_(begin),
      length_(begin >= 0 && end > begin ? end - begin : 0) {}

BlockHandle SubRangeDataStore::GetBlock(int64_t offset) {
  if (offset < 0 || offset >= length_) return MakeEmptyBlock(Context());
  // The base block may run past the window: for [10, 30), offset 15 reads from 25 and keeps at
  // most 5 bytes.
  return SliceBlock(Context(), base_->GetBlock(begin_ + offset), 0, length_ - offset);
}

}  // namespace qv::data_io
