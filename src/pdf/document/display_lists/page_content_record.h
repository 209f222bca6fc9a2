// A page's content with its resources.
#pragma once

#include "pdf/content/content_record.h"

namespace qv::pdf::document {

/// The content of a page: its Contents as one stream, with the resources that it has or inherits.
class PageContentRecord final : public content::ContentRecord {
 public:
  explicit PageContentRecord(const store::Dictionary& page);

  data_io::StreamRef OpenContent() const override;
  const content::Resources& GetResources() const override { return resources_; }
  const content::Resources& GetParentResources() const override { return resources_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  store::Dictionary page_;
  content::Resources resources_;
};

}  // namespace qv::pdf::document
