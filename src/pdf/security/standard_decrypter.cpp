/*
 * Derives an RC4 key for one object from the file key and the object's reference, then wraps
 * streams or makes string ciphers with it. The base class asks virtual methods for the key, so the
 * revision 4 class can choose by crypt filter; an empty key there stands for data that is not
 * encrypted.
 */
#include "pdf/security/standard_decrypter.h"

#include <algorithm>

#include "data_io/filters/rc4_stream.h"

namespace qv::pdf::security {

using data_io::ByteSpan;
using data_io::RC4DataBlockStream;
using data_io::StreamRef;

StandardDecrypter::StandardDecrypter(const Key& file_key, store::Reference object) {
  constexpr size_t kNumberBytes = 3;
  constexpr size_t kGenerationBytes = 2;
  object_key_.digest = Md5()
                           .Update(file_key.Bytes())
                           .UpdateLittleEndian(object.number, kNumberBytes)
                           .UpdateLittleEndian(object.generation, kGenerationBytes)
                           .Finish();
  // A 5-byte file key gives a 10-byte object key, while a 16-byte one would give 21 and is held to
  // the digest's 16.
  object_key_.length = std::min(file_key.length + kNumberBytes + kGenerationBytes, object_key_.digest.size());
}

StreamRef StandardDecrypter::DecryptStream(const StreamRef& source) const {
  return RC4DataBlockStream::WrapInRC4(source, StreamKey());
}

StreamRef StandardDecrypter::CryptFilterStream(const StreamRef& source, const store::Object&) const {
  ThrowError(source->Context(), RuntimeCode::OperationFailed);
}

// Each string needs a new cipher, because RC4's keystream moves on with the data and must start
// over.
std::optional<data_io::RC4> StandardDecrypter::NewStringCipher() const {
  const ByteSpan key = StringKey();
  if (key.empty()) return std::nullopt;
  return data_io::RC4(key);
}

StreamRef StandardV4Decrypter::CryptFilterStream(const StreamRef& source,
                                                 const store::Object& parameters) const {
  // Without parameters the stream passes through unchanged, as the Identity filter would have it.
  if (parameters.IsNull()) return source;
  return RC4DataBlockStream::WrapInRC4(source, KeyForCryptFilter(parameters.AsDictionary().Get("Name")));
}

ByteSpan StandardV4Decrypter::KeyForCryptFilter(const store::Object& name) const {
  if (name.IsNull() || name.IsName("Identity")) return {};
  const store::Dictionary filter = encrypt_.GetDictionary("CF").GetDictionary(name.AsName().Text());
  // The filter only decides whether RC4 applies; the key is the object's own whatever the filter
  // is called.
  if (!filter.Get("CFM").IsName("V2")) ThrowError(name.Context(), RuntimeCode::Unsupported);
  return ObjectKey();
}

}  // namespace qv::pdf::security
