// PDFDocEncoding, in which text strings without a byte-order mark are written.
#pragma once

#include <cstdint>

namespace qv::pdf::store {

/// The character of a byte of PDFDocEncoding: Latin-1 but for the accents at 0x18 to 0x1F and the signs at
/// 0x7F to 0xA0. A byte that the encoding leaves undefined (0x7F, 0x9F, 0xAD) gives itself, or U+FFFD where
/// its Latin-1 meaning is a control.
char16_t FromPdfDocEncoding(uint8_t byte);

}  // namespace qv::pdf::store
