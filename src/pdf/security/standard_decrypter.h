// The decrypters of the standard security handler: RC4 under a key of each object's own.
#pragma once

#include "pdf/security/key.h"
#include "pdf/store/security_handler.h"

namespace qv::pdf::security {

/// Revisions 2 and 3: strings and streams alike are RC4 under a key of the object's own. A Crypt filter
/// raises `OperationFailed`.
class StandardDecrypter : public Decrypter {
 public:
  StandardDecrypter(const Key& file_key, store::Reference object);

  data_io::StreamRef DecryptStream(const data_io::StreamRef& source) const final;
  data_io::StreamRef CryptFilterStream(const data_io::StreamRef& source,
                                       const store::Object& parameters) const override;
  std::optional<data_io::RC4> NewStringCipher() const final;

 protected:
  data_io::ByteSpan ObjectKey() const { return object_key_.Bytes(); }

 private:
  /// Empty when that kind of data is not encrypted.
  virtual data_io::ByteSpan StreamKey() const { return ObjectKey(); }
  virtual data_io::ByteSpan StringKey() const { return ObjectKey(); }

  Key object_key_;
};

/// Revision 4: crypt filters say what is encrypted. Any method but RC4 raises `Unsupported`.
class StandardV4Decrypter final : public StandardDecrypter {
 public:
  StandardV4Decrypter(const Key& file_key, store::Reference object, const store::Dictionary& encrypt)
      : StandardDecrypter(file_key, object), encrypt_(encrypt) {}

  data_io::StreamRef CryptFilterStream(const data_io::StreamRef& source,
                                       const store::Object& parameters) const override;

 private:
  data_io::ByteSpan StreamKey() const override { return KeyForCryptFilter(encrypt_.Get("StmF")); }
  data_io::ByteSpan StringKey() const override { return KeyForCryptFilter(encrypt_.Get("StrF")); }

  data_io::ByteSpan KeyForCryptFilter(const store::Object& name) const;

  store::Dictionary encrypt_;
};

}  // namespace qv::pdf::security
