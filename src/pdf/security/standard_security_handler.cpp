#include "pdf/security/standard_security_handler.h"

#include <algorithm>

#include "pdf/security/standard_decrypter.h"

namespace qv::pdf::security {

namespace {

/// What the standard has every password filled up with.
constexpr std::array<uint8_t, 32> kPadding = {
    0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
    0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

constexpr int32_t kMinKeyBits = 40;
constexpr int32_t kMaxKeyBits = 128;

// From revision 3 on, digests and ciphers are repeated to make guessing slower.
constexpr int kExtraDigestRounds = 50;
constexpr int kCipherRounds = 20;

/// The bits of P that no revision uses, and those that revision 2 does not know yet. Both count as granted.
constexpr auto kReservedPermissions = static_cast<int32_t>(0xFFFFF0C0);
constexpr int32_t kRevision3Permissions = 0x00000F00;

int32_t ReadRevision(const store::Dictionary& encrypt) {
  const int32_t revision = encrypt.GetIntegerOr("R", 0);
  if (revision < 2 || revision > 4) ThrowError(encrypt.Context(), RuntimeCode::Unsupported);
  return revision;
}

/// A document whose streams or strings are all encrypted with AES is refused at once, rather than opened into
/// pages that every one fail. A filter that only some streams name still fails those alone.
void RefuseAes(const store::Dictionary& encrypt) {
  const Optional<store::Dictionary> filters = store::OptionalAs<store::Dictionary>(encrypt.Get("CF"));
  if (!filters) return;
  for (const std::string_view use : {"StmF", "StrF"}) {
    const store::Object name = encrypt.Get(use);
    if (!name.IsName()) continue;
    const Optional<store::Dictionary> filter =
        store::OptionalAs<store::Dictionary>(filters->Get(name.AsName().Text()));
    if (!filter) continue;
    const store::Object method = filter->Get("CFM");
    if (method.IsName("AESV2") || method.IsName("AESV3"))
      ThrowError(encrypt.Context(), RuntimeCode::Unsupported);
  }
}

}  // namespace

StandardSecurityHandler::StandardSecurityHandler(const store::Dictionary& trailer,
                                                 const store::Dictionary& encrypt, std::string_view password)
    : trailer_(trailer), encrypt_(encrypt), revision_(ReadRevision(encrypt)), key_length_(ReadKeyLength()) {
  if (revision_ == 4) RefuseAes(encrypt_);
  PaddedPassword padded;
  if (password.size() > padded.size()) return;
  const auto rest = std::ranges::copy(password, padded.begin()).out;
  std::copy_n(kPadding.begin(), padded.end() - rest, rest);
  authenticated_ = CheckOwnerPassword(padded) || AuthenticateUser(padded);
}

const Decrypter* StandardSecurityHandler::DecrypterFor(store::Reference object, TransientHeap& heap) const {
  if (revision_ == 4) return heap.New<StandardV4Decrypter>(file_key_, object, encrypt_);
  return heap.New<StandardDecrypter>(file_key_, object);
}

size_t StandardSecurityHandler::ReadKeyLength() const {
  const int32_t bits = revision_ == 2 ? kMinKeyBits : encrypt_.GetIntegerOr("Length", kMinKeyBits);
  if (bits < kMinKeyBits || bits > kMaxKeyBits || bits % 8 != 0) {
    ThrowError(encrypt_.Context(), RuntimeCode::Unsupported);
  }
  return bits / 8;
}

Key StandardSecurityHandler::ComputeFileKey(const PaddedPassword& password) const {
  Md5 md5;
  md5.Update(password).Update(encrypt_.GetString("O").Bytes());
  md5.UpdateLittleEndian(encrypt_.GetInteger("P"), sizeof(int32_t));
  AddFileIdentifier(md5);
  if (revision_ == 4 && !encrypt_.GetBooleanOr("EncryptMetadata", true)) {
    md5.UpdateLittleEndian(UINT32_MAX, sizeof(uint32_t));
  }
  return {Strengthen(md5.Finish(), key_length_), key_length_};
}

Key StandardSecurityHandler::ComputeOwnerKey(const PaddedPassword& password) const {
  return {Strengthen(Md5::Of(password), sizeof(Md5::Digest)), key_length_};
}

Md5::Digest StandardSecurityHandler::Strengthen(Md5::Digest digest, size_t length) const {
  if (revision_ == 2) return digest;
  for (int i = 0; i < kExtraDigestRounds; ++i) digest = Md5::Of({digest.data(), length});
  return digest;
}

void StandardSecurityHandler::AddFileIdentifier(Md5& md5) const {
  const Optional<store::Array> identifiers = trailer_.GetOptionalArray("ID");
  if (identifiers && !identifiers->IsEmpty()) md5.Update(identifiers->GetString(0).Bytes());
}

// Each round only XORs a keystream over the data, so their order is of no account and this also decrypts.
void StandardSecurityHandler::Crypt(const Key& key, std::span<uint8_t> data) const {
  for (int round = 0; round < (revision_ == 2 ? 1 : kCipherRounds); ++round) {
    Key round_key = key;
    for (uint8_t& byte : round_key.digest) byte ^= round;
    data_io::RC4(round_key.Bytes()).Crypt(data, data.data());
  }
}

bool StandardSecurityHandler::AuthenticateUser(const PaddedPassword& password) {
  file_key_ = ComputeFileKey(password);
  permissions_ = (encrypt_.GetInteger("P") & kAllPermissions) | kReservedPermissions;
  if (revision_ == 2) permissions_ |= kRevision3Permissions;
  return CheckUserPassword();
}

bool StandardSecurityHandler::CheckUserPassword() const {
  PaddedPassword padding = kPadding;
  Md5 md5;
  Md5::Digest digest;
  std::span<uint8_t> expected = padding;
  if (revision_ > 2) {
    AddFileIdentifier(md5.Update(kPadding));
    digest = md5.Finish();
    expected = digest;
  }
  Crypt(file_key_, expected);
  return encrypt_.GetString("U").Text().starts_with(store::AsText(expected));
}

// O is the user's password, encrypted with the owner's.
bool StandardSecurityHandler::CheckOwnerPassword(const PaddedPassword& password) {
  const store::String encrypted = encrypt_.GetString("O");
  PaddedPassword user_password;
  Require(encrypt_.Context(), encrypted.Bytes().size() == user_password.size());
  std::ranges::copy(encrypted.Bytes(), user_password.begin());
  Crypt(ComputeOwnerKey(password), user_password);

  if (!AuthenticateUser(user_password)) return false;
  permissions_ = kAllPermissions;
  return true;
}

}  // namespace qv::pdf::security
