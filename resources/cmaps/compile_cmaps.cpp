// Compiles the packed CMaps into the images that the program reads in place: compile_cmaps
//
// Each CMap is read with the program's own parser, so that its image holds what reading its text at run time
// would make. Writes compiled_cmaps.bin, in 32-bit words the pool of nodes that the images share and then the
// images, and compiled_cmap_directory.cpp, where they lie. A CMap is compiled in the mode that its use asks
// for, and in the other mode only when it reads alike in both: then the two share an image.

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
  uint32_t Add(std::span<const uint32_t> node) {
    const auto [entry, is_new] = indices.try_emplace(Words(node.begin(), node.end()), indices.size());
    if (is_new) words.insert(words.end(), node.begin(), node.end());
    return entry->second;
  }

  std::map<Words, uint32_t> indices;
  Words words;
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
  NodePool pool;
  std::vector<Words> images;
  std::vector<CompiledCMapEntry> entries;
  uint32_t offset = 0;
  for (const BuiltInCMap& cmap : qv::resources::kPackedCMapDirectory) {
    const bool is_ucs2 = &cmap == qv::pdf::cmap::FindUCS2CMap(cmap.collection);
    const CMapMode use = is_ucs2 ? CMapMode::ToUnicode : CMapMode::CID;
    const CMapMode other = is_ucs2 ? CMapMode::CID : CMapMode::ToUnicode;
    const Words image = Compile(ctx, cmap, use, pool);
    NodePool other_pool = pool;
    const bool reads_alike = Compile(ctx, cmap, other, other_pool) == image;

    CompiledCMapEntry& entry = entries.emplace_back();
    entry.offsets[static_cast<size_t>(use)] = offset;
    entry.offsets[static_cast<size_t>(other)] = reads_alike ? offset : CompiledCMapEntry::kNotCompiled;
    offset += static_cast<uint32_t>(image.size());
    images.push_back(image);
  }

  // The images follow the pool, and the pool's count.
  const uint32_t pool_words = 1 + static_cast<uint32_t>(pool.words.size());
  Words all = {static_cast<uint32_t>(pool.indices.size())};
  all.insert(all.end(), pool.words.begin(), pool.words.end());
  for (const Words& image : images) all.insert(all.end(), image.begin(), image.end());
  std::ofstream("compiled_cmaps.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(all.data()),
             static_cast<std::streamsize>(all.size() * sizeof(uint32_t)));

  std::ofstream directory("compiled_cmap_directory.cpp");
  directory << "#include \"pdf/cmap/built_in_data.h\"\nnamespace qv::resources {\n"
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
