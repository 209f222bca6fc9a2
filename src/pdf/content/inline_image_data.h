#pragma once

#include <span>

#include "data_io/buffered_stream.h"
#include "pdf/store/object.h"

// The bytes between the ID and the EI of an inline image, which nothing but their own filters delimits.

namespace qv::pdf::content {

/// Steps from just after ID to the data: over one byte of white space, or over CR LF, unless the data is
/// ASCII anyway. Raises `Malformed` when that byte is something else.
void SkipToInlineImageData(const store::Dictionary& image, data_io::BufferedStream& content);

/// Decodes data until `samples` is full or the data ends, and returns how many bytes it has delivered. The
/// content then stands at the EI or somewhere before it. Raises `Unsupported` for an unknown filter.
size_t ReadInlineImageData(const store::Dictionary& image, data_io::BufferedStream& content,
                           std::span<uint8_t> samples);

/// Consumes whatever is left of the data, and the EI. Raises `Malformed` when there is none.
void SkipPastInlineImage(data_io::BufferedStream& content);

}  // namespace qv::pdf::content
