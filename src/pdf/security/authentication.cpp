/*
 * Picks the security handler that fits a document's trailer, gives it to the store and reports
 * whether the document may be read. Without an encryption dictionary the handler grants
 * everything, with the standard filter it checks the password, and otherwise it refuses. The byte
 * ranges are requested before anything else, since building the handler reads the dictionary.
 */
#include "pdf/security/authentication.h"

#include "pdf/security/standard_security_handler.h"
#include "pdf/store/range_requests.h"

namespace qv::pdf::security {
namespace {

/// For a document that is not encrypted.
class NoSecurityHandler final : public SecurityHandler {
 public:
  bool IsAuthenticated() const override { return true; }
  int32_t Permissions() const override { return kAllPermissions; }
  const Decrypter* DecrypterFor(store::Reference, TransientHeap&) const override { return nullptr; }
};

/// For a document whose encryption nobody here understands.
class UnknownSecurityHandler final : public SecurityHandler {
 public:
  bool IsAuthenticated() const override { return false; }
  int32_t Permissions() const override { return 0; }
  // Raises rather than returning null, which is how the handler above says that there is nothing
  // to decrypt.
  const Decrypter* DecrypterFor(store::Reference, TransientHeap& heap) const override {
    ThrowError(heap.Context(), RuntimeCode::OperationFailed);
  }
};

Owned<SecurityHandler> CreateSecurityHandler(store::DocumentStore& store, std::string_view handler_name,
                                             std::string_view password) {
  AppContext& ctx = store.Context();
  const store::Dictionary trailer = store.GetTrailer();
  const Optional<store::Dictionary> encrypt = trailer.GetOptionalDictionary("Encrypt");
  if (!encrypt) return New<NoSecurityHandler>(ctx);

  const store::Name filter = encrypt->GetName("Filter");
  store.SetSecurityFilterName(filter.Text());
  // Both names must be the standard one, so a caller that asks for another handler is refused even
  // if the document uses the standard filter.
  if (handler_name != kStandardHandlerName || filter != kStandardHandlerName) {
    return New<UnknownSecurityHandler>(ctx);
  }
  return New<StandardSecurityHandler>(ctx, trailer, *encrypt, password);
}

}  // namespace

bool AuthenticateDocument(store::DocumentStore& store, std::string_view handler_name,
                          std::string_view password) {
  if (store.SecurityHandler() && store.SecurityHandler()->IsAuthenticated()) return true;
  store.Data()->RequestRanges(store::RangesForEncrypt(store));

  // The encryption dictionary is not encrypted, so the handler of an earlier attempt must not get to read it.
  store.SetSecurityHandler(nullptr);
  // If this raises, the store is left without a handler, and the null check above lets a later
  // call try again.
  store.SetSecurityHandler(CreateSecurityHandler(store, handler_name, password));
  return store.SecurityHandler()->IsAuthenticated();
}

}  // namespace qv::pdf::security
