/*
 * Keeps recent records in fixed slots, ordered from oldest to newest by a ring of links through an
 * anchor. `Save` and `Touch` both make a slot the newest, while its index stays the same.
 */
#include "pdf/content/dl_record_cache.h"

#include <memory>

namespace qv::pdf::content {

size_t DLRecordCache::Save(const Record& record) {
  size_t index = size_;
  if (size_ < kCapacity) {
    ++size_;
  } else {
    // The anchor's `newer` is the oldest record, whose slot is reused.
    index = links_[kAnchor].newer;
    Unlink(index);
  }
  LinkAsNewest(index);
  std::construct_at(&records_[index], record);
  return index;
}

const DLRecordCache::Record& DLRecordCache::Touch(size_t index) {
  Unlink(index);
  LinkAsNewest(index);
  return records_[index];
}

void DLRecordCache::Unlink(size_t index) {
  const Links links = links_[index];
  links_[links.older].newer = links.newer;
  links_[links.newer].older = links.older;
}

void DLRecordCache::LinkAsNewest(size_t index) {
  const uint8_t newest = links_[kAnchor].older;
  links_[index] = {newest, kAnchor};
  links_[newest].newer = links_[kAnchor].older = static_cast<uint8_t>(index);
}

}  // namespace qv::pdf::content
