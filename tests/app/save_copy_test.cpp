/*
 * Checks that saving a copy of an opened document reproduces its bytes exactly, and that failures
 * come back as -1.
 */
#include <gtest/gtest.h>

#include "app/document.h"
#include "pdf/security/authentication.h"
#include "platform/system/utf.h"
#include "support/scratch_home.h"
#include "support/test_context.h"
#include "support/test_document.h"

namespace qv::test {
namespace {

TEST(SaveCopy, WritesEveryByteOrReportsFailure) {
  const ScratchHome home;
  TestContext ctx;
  PdfBuilder file;
  file.AddPage(std::string(10'000, ' '));
  TestDocument document(ctx, file);
  ASSERT_TRUE(pdf::security::AuthenticateDocument(document, "Standard", ""));

  const std::string copy = home.Device() / "copy.pdf";
  EXPECT_EQ(app::SaveCopy(document, platform::ToUtf16(copy)), 0);
  EXPECT_EQ(ReadFile(copy), file.Build());
  EXPECT_EQ(app::SaveCopy(document, u"/no/such/folder.pdf"), -1);
  // On Linux this device opens normally but fails writes for lack of space, so success cannot be
  // judged by opening alone.
  EXPECT_EQ(app::SaveCopy(document, u"/dev/full"), -1);
}

}  // namespace
}  // namespace qv::test
