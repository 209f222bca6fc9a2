#pragma once

#include "data_io/data_block_stream.h"
#include "pdf/content/resources.h"

namespace qv::pdf::content {

/// Where the content of a page, a form, a pattern cell or a glyph procedure comes from, and which resources
/// its names refer to.
class ContentRecord {
 public:
  virtual ~ContentRecord() = default;

  /// A new stream of the decoded content. Raises `Malformed` when the content is not made of streams.
  virtual data_io::StreamRef OpenContent() const = 0;

  virtual const Resources& GetResources() const = 0;

  /// What the content that uses this one has handed down.
  virtual const Resources& GetParentResources() const = 0;

  virtual size_t MemorySize() const = 0;
};

/// The content of a form or a tiling pattern: one stream, with its own resources or else its parent's.
class FormXObjectContentRecord final : public ContentRecord {
 public:
  FormXObjectContentRecord(const Resources& parent_resources, const store::Dictionary& form);

  data_io::StreamRef OpenContent() const override;
  const Resources& GetResources() const override { return resources_ ? resources_ : parent_resources_; }
  const Resources& GetParentResources() const override { return parent_resources_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  store::Dictionary form_;
  Resources resources_;
  Resources parent_resources_;
};

}  // namespace qv::pdf::content
