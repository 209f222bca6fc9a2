// The characters of a PDF text string, as an ActualText holds them.
#pragma once

#include "pdf/store/value.h"
#include "runtime/function_ref.h"

namespace qv::pdf::textextract {

/// Hands on the characters of a text string: big-endian UTF-16 after its byte-order mark, without language
/// escapes, or else PDFDocEncoding. A broken surrogate is `kBrokenSurrogate`.
void ForEachTextStringCharacter(store::ByteSpan bytes, FunctionRef<void(char32_t)> visit);

}  // namespace qv::pdf::textextract
