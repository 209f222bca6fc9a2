/*
 * Provides CID fonts from resource files by name, and the names to try for a character collection.
 * Fonts go through the context's cache, which is given LoadCIDFontFile as the way to make one.
 */
#include "fonts/cid_font_files.h"

#include "data_io/resource_files.h"
#include "fonts/cff.h"

namespace qv::fonts {
namespace {

SharedRef<Font> LoadCIDFontFile(AppContext& ctx, std::string_view name) {
  return New<parsers::CFF>(ctx, data_io::OpenCIDFontFile(ctx, name));
}

}  // namespace

bool CIDFontFileExists(AppContext& ctx, std::string_view name) {
  // Either form of the file will do.
  return data_io::ResourceFileExists(ctx, name, data_io::ResourceVariant::Plain) ||
         data_io::ResourceFileExists(ctx, name, data_io::ResourceVariant::Compressed);
}

SharedRef<Font> FindOrCreateCIDFontFile(AppContext& ctx, std::string_view name) {
  return ctx.CIDFontCache().FindOrCreate(name, [&] { return LoadCIDFontFile(ctx, name); });
}

std::span<const std::string_view> DefaultCIDFontNames(CIDCollection collection, bool serif) {
  static constexpr std::string_view kJapaneseSans[] = {"TalvenGothic-Medium", "TalvenMincho-Regular"};
  // The same two fonts in reverse order, so each style has the other as its second choice.
  static constexpr std::string_view kJapaneseSerif[] = {kJapaneseSans[1], kJapaneseSans[0]};
  static constexpr std::string_view kSimplifiedChinese[] = {"TalvenSong-Light"};
  static constexpr std::string_view kTraditionalChinese[] = {"TalvenMing-Light"};
  // Only Japan1 heeds `serif`; collections not listed get an empty span. The arrays are static, so
  // the spans outlive the call.
  switch (collection) {
    case CIDCollection::Japan1: return serif ? kJapaneseSerif : kJapaneseSans;
    case CIDCollection::GB1: return kSimplifiedChinese;
    case CIDCollection::CNS1: return kTraditionalChinese;
    default: return {};
  }
}

}  // namespace qv::fonts
