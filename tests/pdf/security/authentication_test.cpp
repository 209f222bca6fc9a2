/*
 * Opens encrypted documents with various passwords and checks the permissions granted, the strings
 * and streams decrypted, and the errors for encryption dictionaries that are refused. Most of the
 * files are built here from one valid dictionary with a single entry replaced; others are stored
 * variants. Authentication comes before reading, since objects and streams depend on the key it
 * establishes in the document. A password that does not fit gives false, while a dictionary that
 * cannot be used raises an error.
 */
#include "pdf/security/authentication.h"

#include "pdf/store/store_testing.h"

namespace qv::pdf::security {
namespace {

using store::ReadAll;
using store::ReadVariant;
using store::Replaced;
using test::PdfBuilder;
using test::PdfRef;
using test::TestDocument;

/// What qpdf writes for revision 4 and an empty user password.
const std::string kEncrypt =
    "<< /Filter /Standard /R 4 /Length 128 /P -4 /CF << /StdCF << /CFM /V2 >> >> /StmF /StdCF /StrF /StdCF"
    " /O <566fa873ee33c797cd3b904fdadf814afa34df9a38f6ed41b984e2c6da2aa6f5>"
    " /U <e21cc3d13b0faa9934db7d20f11e333e0122456a91bae5134273a6db134c87c4> >>";

/// The word "secret" under that file's key for object 3.
const std::string kSecret = "\x30\x53\x28\x10\x4F\xA1";
// The same six bytes for use inside strings and hex streams. Written as a literal string they
// would contain 0x28, an opening parenthesis.
const std::string kSecretHex = "305328104FA1";

class AuthenticationTest : public store::StoreTest {
 protected:
  static constexpr PdfRef kObject{3};

  static std::string FileWith(const std::string& encrypt, const std::string& object = "null") {
    PdfBuilder pdf;
    // This has to be the first object added, because it must get the number 3 that kObject names
    // and for which the test bytes were encrypted.
    pdf.Add(object);
    pdf.AddToTrailer("/ID [<31415926535897932384626433832795>] /Encrypt " + pdf.Add(encrypt));
    return pdf.Build();
  }

  static bool Authenticate(store::DocumentStore& document, std::string_view password = "") {
    return AuthenticateDocument(document, kStandardHandlerName, password);
  }

  // Errors from authentication or from opening the stream pass through to the caller, where
  // ErrorOf turns them into codes.
  std::string Decrypt(const std::string& file) {
    TestDocument document(ctx, file);
    EXPECT_TRUE(Authenticate(document));
    return ReadAll(data_io::OpenStreamData(document.Get(kObject)));
  }
};

TEST_F(AuthenticationTest, ThePasswordDecidesThePermissions) {
  // No permissions means that the password is refused. The owner password gives -4 where the user
  // password gives -8 or -20. A password of 32 characters fits, and one more character makes it
  // wrong instead of being cut off.
  const struct {
    const char* variant;
    const char* password;
    std::optional<int32_t> permissions;
  } cases[] = {
      {"classic", "any", -4},
      {"revision-2", "user", -8},
      {"revision-2", "owner", -4},
      {"revision-2", "", {}},
      {"revision-3", "user", -20},
      {"revision-3", "owner", -4},
      {"revision-3", "usex", {}},
      {"revision-4", "", -4},
      {"revision-4-clear-metadata", "0123456789abcdef0123456789abcdef", -4},
      {"revision-4-clear-metadata", "0123456789abcdef0123456789abcdef0", {}},
  };
  for (const auto& [variant, password, permissions] : cases) {
    SCOPED_TRACE(testing::Message() << variant << " with " << password);
    TestDocument document(ctx, ReadVariant(variant));
    ASSERT_EQ(Authenticate(document, password), permissions.has_value());
    if (!permissions) continue;
    // Once a document is open, a later password is not checked and the permissions stay as they
    // were.
    EXPECT_TRUE(Authenticate(document, "no longer asked"));
    EXPECT_EQ(document.SecurityHandler()->Permissions(), permissions);
  }
}

TEST_F(AuthenticationTest, NothingReadWithAWrongKeyStays) {
  TestDocument document(ctx, FileWith(kEncrypt, "[<" + kSecretHex + "> <" + kSecretHex + ">]"));
  EXPECT_FALSE(Authenticate(document, "wrong"));
  // This read is needed: it makes the document load the object before the right key is known. The
  // same object must come out decrypted afterwards, so nothing from the first read may be kept.
  EXPECT_NE(Spell(document.Get(kObject)), "[(secret) (secret)]");
  EXPECT_TRUE(Authenticate(document));
  EXPECT_EQ(Spell(document.Get(kObject)), "[(secret) (secret)]");
}

TEST_F(AuthenticationTest, TheObjectKeyTakesThreeBytesOfNumberAndTwoOfGeneration) {
  TestDocument document(ctx, FileWith(kEncrypt));
  ASSERT_TRUE(Authenticate(document));
  TransientHeap heap(ctx);
  uint8_t text[] = {0x11, 0x79, 0xA1, 0x64, 0x54, 0xAB};
  // Of the number 0x7F123456 the key takes 0x123456, and of the generation 0x1789A it takes
  // 0x789A. The text is decrypted in place.
  document.SecurityHandler()->DecrypterFor({0x7F123456, 0x1789A}, heap)->NewStringCipher()->Crypt(text, text);
  EXPECT_EQ(store::AsText(text), "secret");
}

TEST_F(AuthenticationTest, CryptFiltersSayWhatIsDecryptedAndWhere) {
  using test::StreamSource;
  EXPECT_EQ(Decrypt(FileWith(kEncrypt, StreamSource("", kSecret))), "secret");
  // A /Crypt filter without a name stands for the identity and replaces the document's default for
  // this stream.
  EXPECT_EQ(Decrypt(FileWith(kEncrypt, StreamSource("/Filter /Crypt", "plain"))), "plain");
  EXPECT_EQ(
      Decrypt(FileWith(Replaced(kEncrypt, "/StmF /StdCF", "/StmF /Identity"), StreamSource("", "plain"))),
      "plain");
  // The hex digits are decoded first and the result is then decrypted. Were the default filter
  // applied as well, it would garble the digits before they are decoded.
  const std::string chain = "/Filter [/ASCIIHexDecode /Crypt] /DecodeParms [null <</Name /StdCF>>]";
  EXPECT_EQ(Decrypt(FileWith(kEncrypt, StreamSource(chain, kSecretHex))), "secret");

  const std::string aes = FileWith(Replaced(kEncrypt, "/V2", "/AESV2"), StreamSource("", ""));
  EXPECT_EQ(ErrorOf([&] { Decrypt(aes); }), RuntimeCode::Unsupported);
  // Revision 4 accepts the same /Crypt filter above; under revision 3 it is an error.
  const std::string revision_3 =
      FileWith(Replaced(kEncrypt, "/R 4", "/R 3"), StreamSource("/Filter /Crypt", ""));
  EXPECT_EQ(ErrorOf([&] { Decrypt(revision_3); }), RuntimeCode::OperationFailed);
}

TEST_F(AuthenticationTest, AForeignHandlerIsNamedAndReadsNothing) {
  TestDocument document(ctx, FileWith("<< /Filter /" + std::string(300, 'x') + " >>"));
  EXPECT_FALSE(Authenticate(document));
  EXPECT_FALSE(Authenticate(document, "again"));
  // The name has 300 characters, of which the first 99 are kept.
  EXPECT_EQ(document.SecurityFilterName(), std::string(99, 'x'));
  EXPECT_EQ(ErrorOf([&] { document.Get(kObject); }), RuntimeCode::OperationFailed);
}

TEST_F(AuthenticationTest, RefusesBadEncryptionDictionaries) {
  // Key lengths must be whole bytes and at most 128 bits, which rules out 44 and 136. The value
  // 4294967292 is -4 written without a sign and does not fit 32 signed bits. Dropping "56" leaves
  // /O one byte short, and renaming /U removes it.
  const std::tuple<const char*, const char*, RuntimeCode> cases[] = {
      {"/R 4", "/R 5", RuntimeCode::Unsupported},
      {"/Length 128", "/Length 136", RuntimeCode::Unsupported},
      {"/Length 128", "/Length 44", RuntimeCode::Unsupported},
      {"/Standard", "(Standard)", RuntimeCode::Malformed},
      {"/P -4", "/P 4294967292", RuntimeCode::Malformed},
      {"/O <56", "/O <", RuntimeCode::Malformed},
      {"/U", "/X", RuntimeCode::Malformed},
  };
  for (const auto& [from, to, code] : cases) {
    TestDocument document(ctx, FileWith(Replaced(kEncrypt, from, to)));
    EXPECT_EQ(ErrorOf([&] { Authenticate(document); }), code) << to;
  }
}

TEST_F(AuthenticationTest, RefusesADocumentThatNeedsAesWhateverThePassword) {
  const std::string filters = "/CF << /StdCF << /CFM /V2 >> >> /StmF /StdCF /StrF /StdCF";
  // Naming an AES filter for streams or for strings is enough to refuse the document, whereas
  // merely defining one is not.
  const std::pair<const char*, std::optional<ErrorRecord>> cases[] = {
      {"/CF << /StdCF << /CFM /AESV2 >> >> /StmF /StdCF /StrF /StdCF", RuntimeCode::Unsupported},
      {"/CF << /StdCF << /CFM /AESV3 >> >> /StmF /StdCF /StrF /StdCF", RuntimeCode::Unsupported},
      {"/CF << /StdCF << /CFM /V2 >> /A << /CFM /AESV2 >> >> /StmF /A /StrF /StdCF",
       RuntimeCode::Unsupported},
      {"/CF << /StdCF << /CFM /V2 >> /A << /CFM /AESV2 >> >> /StmF /StdCF /StrF /A",
       RuntimeCode::Unsupported},
      // A filter that only some streams name fails those alone.
      {"/CF << /StdCF << /CFM /V2 >> /A << /CFM /AESV2 >> >> /StmF /StdCF /StrF /StdCF", std::nullopt},
      {"/CF << /StdCF << /CFM /AESV2 >> >> /StmF /Identity /StrF /Identity", std::nullopt},
  };
  for (const auto& [replacement, error] : cases) {
    TestDocument document(ctx, FileWith(Replaced(kEncrypt, filters, replacement)));
    EXPECT_EQ(ErrorOf([&] { Authenticate(document); }), error) << replacement;
  }
  // Even a wrong password gives Unsupported and not a plain refusal, so the method is judged
  // before the password.
  for (const char* password : {"", "owner", "wrong"}) {
    TestDocument document(ctx, ReadVariant("revision-4-aes"));
    EXPECT_EQ(ErrorOf([&] { Authenticate(document, password); }), RuntimeCode::Unsupported) << password;
  }
}

}  // namespace
}  // namespace qv::pdf::security
