// A parsed CMap: the Encoding of a composite font, or a map to Unicode.
#pragma once

#include "data_io/data_block_stream.h"
#include "pdf/cmap/code_map.h"

namespace qv::pdf::cmap {

/// What a CMap maps to, which says how its destination strings are cut into values.
enum class CMapMode : uint8_t {
  CID,        ///< A byte to a value.
  ToUnicode,  ///< Two bytes to a value.
};

/// A parsed CMap: the Encoding of a composite font, or a map to Unicode.
class CMapCharCodeMap final : public text::CharCodeMap {
 public:
  /// Reads every mapping of the CMap's text that can be read. May yield; raises `Malformed` for a `usecmap`
  /// of a CMap that is not built in.
  CMapCharCodeMap(AppContext& ctx, const data_io::StreamRef& source, CMapMode mode);

  text::CharCodeMapping MapNext(data_io::ByteSpan& text) const override { return codes_.MapNext(text); }
  int32_t GetWMode() const override { return vertical_; }
  /// Whether the text gave a mapping of a code, not only codespaces or codes that are not defined.
  bool MapsAnything() const { return maps_anything_; }
  size_t MemorySize() const override { return sizeof(*this) + codes_.MemorySize(); }

  /// Gives the words of its image, which a `CompiledCMap` reads: 1 for a vertical CMap, else 0, then the
  /// code map's `CodeMap::Image`, whose nodes go to `pool`.
  void WriteImage(FunctionRef<uint32_t(CodeMap::Values)> pool,
                  FunctionRef<void(CodeMap::Values)> write) const;

 private:
  friend class CMapParser;

  CodeMap codes_;
  CMapMode mode_;
  bool vertical_ = false;
  bool maps_anything_ = false;
};

}  // namespace qv::pdf::cmap
