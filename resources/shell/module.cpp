/*
 * Gathers the strings, bitmaps, menus, bars and dialogs into one module, built at the first call
 * and kept until the program ends.
 */
#include "templates.h"

namespace qv::app {
namespace {

template <size_t kSizeWithTerminator>
std::span<const uint8_t> Bytes(const char (&literal)[kSizeWithTerminator]) {
  // Less the terminating zero, which the compiler adds to the literal.
  return {reinterpret_cast<const uint8_t*>(literal), kSizeWithTerminator - 1};
}

constexpr ui::StringResource kStrings[] = {
    {kMainResource, u"Velmora"},
#include "strings.inc"
};

std::vector<ui::BitmapResource> Bitmaps() {
  return {
#include "bitmaps.inc"
  };
}

}  // namespace

const ui::ResourceModule& Resources() {
  static const ui::ResourceModule module{kStrings, Bitmaps(), Menus(), MenuBars(), Dialogs()};
  return module;
}

}  // namespace qv::app
