// The built-in CMaps as they are used: compiled when the program is built, and read where they lie.
#pragma once

#include "pdf/cmap/built_in_cmaps.h"
#include "pdf/cmap/cmap_char_code_map.h"

namespace qv::pdf::cmap {

/// A CMap read from the image that `CMapCharCodeMap::WriteImage` wrote, and answering as that map did. It
/// costs its own few bytes: the image stays in the program's read-only data.
class CompiledCMap final : public text::CharCodeMap {
 public:
  /// The words outlive the map; `pool` holds the nodes that `words` refer to. Raises `Malformed` when the
  /// words are too few for an image.
  CompiledCMap(AppContext& ctx, const CodeMap::Pool& pool, CodeMap::Values words);

  text::CharCodeMapping MapNext(data_io::ByteSpan& text) const override { return codes_.MapNext(text); }
  int32_t GetWMode() const override { return vertical_; }
  size_t MemorySize() const override { return sizeof(*this); }

 private:
  bool vertical_;
  CodeMap::Image codes_;
};

/// The built-in CMap read in the mode, which all documents share through the context's cache. May yield.
text::CharCodeMapRef FindOrCreateCMap(AppContext& ctx, const BuiltInCMap& cmap, CMapMode mode);

}  // namespace qv::pdf::cmap
