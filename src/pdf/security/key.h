#pragma once

#include "pdf/security/md5.h"

namespace qv::pdf::security {

/// An RC4 key. All those of the standard security handler are the beginning of a digest.
struct Key {
  data_io::ByteSpan Bytes() const { return {digest.data(), length}; }

  Md5::Digest digest{};
  size_t length = 0;
};

}  // namespace qv::pdf::security
