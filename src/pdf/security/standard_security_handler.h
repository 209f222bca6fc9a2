#pragma once

#include <array>
#include <string_view>

#include "pdf/security/key.h"
#include "pdf/store/security_handler.h"

namespace qv::pdf::security {

/// PDF's password security, revisions 2 to 4, with RC4 (ISO 32000-1, 7.6.3).
class StandardSecurityHandler final : public SecurityHandler {
 public:
  /// Tries the password as the owner's and then as the user's. A wrong one is no error; raises `Unsupported`
  /// for another revision or a key length out of range, and `Malformed` for missing or mistyped entries.
  StandardSecurityHandler(const store::Dictionary& trailer, const store::Dictionary& encrypt,
                          std::string_view password);

  bool IsAuthenticated() const override { return authenticated_; }
  int32_t Permissions() const override { return permissions_; }
  const Decrypter* DecrypterFor(store::Reference object, TransientHeap& heap) const override;

 private:
  using PaddedPassword = std::array<uint8_t, 32>;

  size_t ReadKeyLength() const;
  Key ComputeFileKey(const PaddedPassword& password) const;
  Key ComputeOwnerKey(const PaddedPassword& password) const;
  Md5::Digest Strengthen(Md5::Digest digest, size_t length) const;
  void AddFileIdentifier(Md5& md5) const;
  void Crypt(const Key& key, std::span<uint8_t> data) const;

  bool AuthenticateUser(const PaddedPassword& password);
  bool CheckUserPassword() const;
  bool CheckOwnerPassword(const PaddedPassword& password);

  const store::Dictionary trailer_;
  const store::Dictionary encrypt_;
  const int32_t revision_;
  const size_t key_length_;
  Key file_key_;
  int32_t permissions_ = 0;
  bool authenticated_ = false;
};

}  // namespace qv::pdf::security
