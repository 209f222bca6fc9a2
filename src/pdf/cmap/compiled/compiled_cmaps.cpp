/*
 * Serves built-in CMaps from the context's cache, making one on the first request for a name and
 * mode. If the directory has an offset for that mode, a small object reads the program's own
 * words; if not, a map is built from what `OpenBuiltInCMap` gives.
 */
#include "pdf/cmap/compiled/compiled_cmaps.h"

#include "runtime/app_context.h"
#include "runtime/new.h"

namespace qv::pdf::cmap {
namespace {

using resources::CompiledCMapEntry;

CodeMap::Values CompiledWords() {
  const std::span<const uint8_t> bytes = resources::CompiledCMaps();
  // The program's data holds them 32-bit aligned.
  return {reinterpret_cast<const uint32_t*>(bytes.data()), bytes.size() / sizeof(uint32_t)};
}

SharedRef<text::CharCodeMap> MakeBuiltInCMap(AppContext& ctx, const BuiltInCMap& cmap, CMapMode mode) {
  // Both directories share one order, so `cmap` must be an element of the packed one and not a
  // copy.
  const size_t index = &cmap - resources::kPackedCMapDirectory;
  const uint32_t offset = resources::kCompiledCMapDirectory[index].offsets[static_cast<size_t>(mode)];
  if (offset == CompiledCMapEntry::kNotCompiled)
    return New<CMapCharCodeMap>(ctx, OpenBuiltInCMap(ctx, cmap), mode);

  // The pool's counts of nodes and of words, and the pool.
  const CodeMap::Values words = CompiledWords();
  // The size is tested first, so that both counts exist and the subtraction cannot wrap.
  Require(ctx, words.size() >= 2 && size_t{words[0]} + words[1] <= words.size() - 2 && offset < words.size());
  const CodeMap::Pool pool = {words.subspan(2, words[0]), words.subspan(2 + words[0], words[1])};
  return New<CompiledCMap>(ctx, pool, words.subspan(offset));
}

}  // namespace

// `vertical_` is initialized first, so emptiness is ruled out before `subspan(1)`.
CompiledCMap::CompiledCMap(AppContext& ctx, const CodeMap::Pool& pool, CodeMap::Values words)
    : vertical_((Require(ctx, !words.empty()), words[0] == 1)), codes_(ctx, pool, words.subspan(1)) {}

text::CharCodeMapRef FindOrCreateCMap(AppContext& ctx, const BuiltInCMap& cmap, CMapMode mode) {
  // One text makes another map in each mode.
  Vector<char> key(ctx, std::span(cmap.name));
  key.PushBack(static_cast<char>(mode));
  return ctx.CMapCache().FindOrCreate(std::string_view(key.data(), key.size()),
                                      [&] { return MakeBuiltInCMap(ctx, cmap, mode); });
}

}  // namespace qv::pdf::cmap
