/*
 * Builds the paths of CID font files from a program folder and a checked name, then tests for or
 * opens them.
 */
#include "data_io/resource_files.h"

#include "data_io/file_data_store.h"
#include "platform/system/file.h"
#include "runtime/vector.h"

namespace qv::data_io {
namespace {

using namespace std::string_view_literals;

/// Empty, which names no file, when `name` would lead out of the folder.
Vector<char16_t> ResourcePath(AppContext& ctx, std::string_view name, ResourceVariant variant) {
  Vector<char16_t> path(ctx);
  // Any ".." is refused, even inside a name such as "a..b".
  if (name.empty() || name.find_first_of("/\\\0"sv) != name.npos || name.find("..") != name.npos) return path;
  path.Append(ctx.Traits().ProgramFolder());
  path.Append(u"Resources/CIDFont/"sv);
  // Going through `uint8_t` keeps a byte such as 0xE9 at U+00E9, where a signed `char` would give
  // 0xFFE9.
  for (const char byte : name) path.PushBack(static_cast<uint8_t>(byte));
  path.Append(variant == ResourceVariant::Plain ? u".otf"sv : u".otf.zz"sv);
  return path;
}

std::u16string_view View(const Vector<char16_t>& path) { return {path.data(), path.size()}; }

}  // namespace

bool ResourceFileExists(AppContext& ctx, std::string_view name, ResourceVariant variant) {
  return platform::PathExists(View(ResourcePath(ctx, name, variant)));
}

StoreRef OpenCIDFontFile(AppContext& ctx, std::string_view name) {
  // This comes first, so a compressed file raises even when a plain one lies beside it.
  if (ResourceFileExists(ctx, name, ResourceVariant::Compressed)) ThrowError(ctx, RuntimeCode::Unsupported);
  return New<FileDataStore>(ctx, View(ResourcePath(ctx, name, ResourceVariant::Plain)));
}

}  // namespace qv::data_io
