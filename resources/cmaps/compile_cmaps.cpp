// Compiles the packed CMaps into the images that the program reads in place: compile_cmaps
//
// Each CMap is read with the program's own parser, so that its image holds what reading its text at run time
// would make. Writes compiled_cmaps.bin, in 32-bit words the pool of nodes that the images share and then the
// images (see src/resources/cmap_data.h), and compiled_cmap_directory.cpp, where they lie. A CMap is compiled in the
// mode that its use asks for, and in the other mode only when it reads alike in both: then the two share an
// image.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "pdf/cmap/built_in_cmaps.h"
#include "pdf/cmap/cmap_char_code_map.h"
#include "runtime/app_context.h"
#include "runtime/new.h"

namespace {

using qv::pdf::cmap::BuiltInCMap;
using qv::pdf::cmap::CMapMode;
using qv::resources::CompiledCMapEntry;
using Words = std::vector<uint32_t>;

/// Nodes that several CMaps hold alike, as a vertical one and the horizontal one it is based on, are kept
/// once.
struct NodePool {
  explicit NodePool(qv::AppContext& ctx) : builder(ctx) {}

  uint32_t Add(std::span<const uint32_t> node) {
    const auto [entry, is_new] = indices.try_emplace(Words(node.begin(), node.end()), 0);
    if (is_new) entry->second = builder.Add(node);
    return entry->second;
  }

  std::map<Words, uint32_t> indices;
  qv::pdf::cmap::CodeMap::PoolBuilder builder;
};

Words Compile(qv::AppContext& ctx, const BuiltInCMap& cmap, CMapMode mode, NodePool& pool) {
  Words image;
  const auto error = qv::Try(ctx, [&] {
    const auto map =
        qv::New<qv::pdf::cmap::CMapCharCodeMap>(ctx, qv::pdf::cmap::OpenBuiltInCMap(ctx, cmap), mode);
    map->WriteImage(
        [&](std::span<const uint32_t> node) { return pool.Add(node); },
        [&](std::span<const uint32_t> words) { image.insert(image.end(), words.begin(), words.end()); });
  });
  if (error) {
    std::fprintf(stderr, "compile_cmaps: %.*s does not read\n", static_cast<int>(cmap.name.size()),
                 cmap.name.data());
    std::exit(1);
  }
  return image;
}

}  // namespace

int main() {
  CTessikAppBase host;
  qv::AppContext ctx(host);
  // The pool of every CMap's nodes is not held to the viewer's budget.
  ctx.Budget().SetLimits({.soft = size_t{1} << 30, .purge_quantum = size_t{1} << 20, .hard = size_t{1} << 30});
  NodePool pool(ctx);
  std::vector<Words> images;
  std::vector<CompiledCMapEntry> entries;
  uint32_t offset = 0;
  for (const BuiltInCMap& cmap : qv::resources::kPackedCMapDirectory) {
    const bool is_ucs2 = &cmap == qv::pdf::cmap::FindUCS2CMap(cmap.collection);
    const CMapMode use = is_ucs2 ? CMapMode::ToUnicode : CMapMode::CID;
    const CMapMode other = is_ucs2 ? CMapMode::CID : CMapMode::ToUnicode;
    const Words image = Compile(ctx, cmap, use, pool);
    // A scratch pool, for nodes that only a differing image would keep.
    NodePool other_pool(ctx);
    const bool reads_alike = Compile(ctx, cmap, other, other_pool) == Compile(ctx, cmap, use, other_pool);

    CompiledCMapEntry& entry = entries.emplace_back();
    entry.offsets[static_cast<size_t>(use)] = offset;
    entry.offsets[static_cast<size_t>(other)] = reads_alike ? offset : CompiledCMapEntry::kNotCompiled;
    offset += static_cast<uint32_t>(image.size());
    images.push_back(image);
  }

  // The images follow the pool, and the pool's counts.
  const qv::pdf::cmap::CodeMap::Pool nodes = pool.builder.View();
  Words all = {static_cast<uint32_t>(nodes.offsets.size()), static_cast<uint32_t>(nodes.nodes.size())};
  all.insert(all.end(), nodes.offsets.begin(), nodes.offsets.end());
  all.insert(all.end(), nodes.nodes.begin(), nodes.nodes.end());
  const uint32_t pool_words = static_cast<uint32_t>(all.size());
  for (const Words& image : images) all.insert(all.end(), image.begin(), image.end());
  std::ofstream("compiled_cmaps.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(all.data()),
             static_cast<std::streamsize>(all.size() * sizeof(uint32_t)));

  std::ofstream directory("compiled_cmap_directory.cpp");
  directory << "#include \"resources/cmap_data.h\"\nnamespace qv::resources {\n"
            << "constinit const CompiledCMapEntry kCompiledCMapDirectory[] = {\n";
  for (const CompiledCMapEntry& entry : entries) {
    directory << "{{";
    for (const uint32_t image : entry.offsets) {
      directory << (image == CompiledCMapEntry::kNotCompiled ? image : pool_words + image) << "u, ";
    }
    directory << "}},\n";
  }
  directory << "};\n}\n";
  return 0;
}
