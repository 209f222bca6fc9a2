// Here, not under its namespace `qv::text_traits_detail`, the device's share of the fonts: the font programs
// stand on it. Which of the device's fonts draws a character collection.
#pragma once

#include "fonts/cid_font_files.h"
#include "platform/system/system_fonts.h"

namespace qv::text_traits_detail {

/// The request still lacks its size.
platform::FontRequest MakeFontRequest(fonts::CIDCollection collection, bool serif, bool vertical);

bool HasSystemFontForCollection(AppContext& ctx, fonts::CIDCollection collection, bool serif);

/// Whether vertical writing takes the character from the face for vertical forms.
bool HasVerticalForm(fonts::CIDCollection collection, char16_t character);

}  // namespace qv::text_traits_detail
