#include "pdf/cmap/built_in_cmaps.h"

#include "pdf/cmap/packed_cmap.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

constexpr std::string_view kRegistry = "Orvex";

bool IsUCS2CMap(const BuiltInCMap& cmap) { return cmap.name.starts_with(kRegistry); }

bool AnswersTo(const BuiltInCMap& cmap, std::string_view name) {
  return IsUCS2CMap(cmap) ? name.ends_with(cmap.name.substr(kRegistry.size())) : name == cmap.name;
}

SharedRef<CMapCharCodeMap> MakeBuiltInCMap(AppContext& ctx, const BuiltInCMap& cmap, CMapMode mode) {
  return New<CMapCharCodeMap>(ctx, OpenBuiltInCMap(ctx, cmap), mode);
}

}  // namespace

const BuiltInCMap* FindBuiltInCMap(CIDCollection collection, std::string_view name) {
  for (const BuiltInCMap& cmap : resources::kPackedCMapDirectory) {
    if ((collection == CIDCollection::Other || collection == cmap.collection) && AnswersTo(cmap, name)) {
      return &cmap;
    }
  }
  return nullptr;
}

const BuiltInCMap* FindUCS2CMap(CIDCollection collection) {
  for (const BuiltInCMap& cmap : resources::kPackedCMapDirectory) {
    if (collection == cmap.collection && IsUCS2CMap(cmap)) return &cmap;
  }
  return nullptr;
}

data_io::StreamRef OpenBuiltInCMap(AppContext& ctx, const BuiltInCMap& cmap) {
  return New<CMapDecompressedDataBlockStream>(ctx,
                                              resources::PackedCMaps().subspan(cmap.offset, cmap.length));
}

SharedRef<CMapCharCodeMap> FindOrCreateCMap(AppContext& ctx, const BuiltInCMap& cmap, CMapMode mode) {
  // One text makes another map in each mode.
  Vector<char> key(ctx, std::span(cmap.name));
  key.PushBack(static_cast<char>(mode));
  return ctx.CMapCache().FindOrCreate(std::string_view(key.data(), key.size()),
                                      [&] { return MakeBuiltInCMap(ctx, cmap, mode); });
}

}  // namespace qv::pdf::cmap
