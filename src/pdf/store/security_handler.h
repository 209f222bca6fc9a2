// Here, not in src/pdf/security with `qv::pdf::security`: the store below it decrypts through this. What a
// store asks of its security handler.
#pragma once

#include <optional>

#include "data_io/data_block_stream.h"
#include "data_io/rc4.h"
#include "pdf/store/object.h"

namespace qv::pdf::security {

/// Decrypts the strings and the stream of one indirect object, in whose heap it lives.
class Decrypter {
 public:
  virtual ~Decrypter() = default;

  virtual data_io::StreamRef DecryptStream(const data_io::StreamRef& source) const = 0;

  /// What a Crypt filter with these decode parameters, which may be null, makes of `source`.
  virtual data_io::StreamRef CryptFilterStream(const data_io::StreamRef& source,
                                               const store::Object& parameters) const = 0;

  /// A cipher for one string; none when strings are not encrypted.
  virtual std::optional<data_io::RC4> NewStringCipher() const = 0;
};

/// What a document's store needs to know about its encryption.
class SecurityHandler {
 public:
  /// The value of `Permissions` that allows everything; the two lowest bits are reserved.
  static constexpr int32_t kAllPermissions = ~3;

  virtual ~SecurityHandler() = default;

  /// Whether the document may be read.
  virtual bool IsAuthenticated() const = 0;

  /// The bits of an encryption dictionary's P entry.
  virtual int32_t Permissions() const = 0;

  /// A decrypter in `heap`, or null when the object is not encrypted.
  virtual const Decrypter* DecrypterFor(store::Reference object, TransientHeap& heap) const = 0;
};

}  // namespace qv::pdf::security
