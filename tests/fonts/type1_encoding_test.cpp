/*
 * Feeds Type 1 font programs to ReadType1Encoding and checks which glyph names it finds for which
 * codes. Read opens an arena frame, runs the reader over the bytes and reduces the names to a
 * string: "standard", "none" or the list that Named makes. Most cases are variations on kProgram,
 * which mixes valid entries with text that only resembles them, so a stray name in the list shows
 * which decoy got through.
 */
#include "fonts/type1_encoding.h"

#include <gmock/gmock.h>

#include "fonts/font_test_support.h"
#include "resources/font_data.h"
#include "support/test_context.h"

namespace qv::fonts {
namespace {

/// The clear text of a program, the way font tools write it, with an encrypted part that would read as an
/// encoding of its own.
const std::string kProgram =
    "%!PS-AdobeFont-1.0: Any 001.000\n"
    "%%Title: /Encoding StandardEncoding def\n"
    "11 dict begin\n"
    "/FontInfo 7 dict dup begin\n"
    "/Notice (Not /Encoding \\) \\(, (nested) dup 66 /B put) readonly def\n"
    "end readonly def\n"
    "/FontName /Any def\n"
    "/Encoding 256 array\n"
    "0 1 255 {1 index exch /.notdef put} for\n"
    "dup 11 /ff put\n"
    "dup 65 /A put\tdup 255/ydieresis put\r"
    "dup 256 /toolarge put dup -1 /negative put dup 66 B put 67 /C put dup 1e1 /exp put\n"
    "readonly def\n"
    "currentdict end\n"
    "currentfile eexec\n"
    "dup 97 /a put readonly def";

/// "code name" for every named code.
std::string Named(GlyphNames names) {
  std::string text;
  for (size_t code = 0; code < names.size(); ++code) {
    if (names[code].empty()) continue;
    text += (text.empty() ? "" : " ") + std::to_string(code) + " " + std::string(names[code]);
  }
  return text;
}

// A length of 0 sets no limit, as the tests that read the whole program rely on. The result is a
// string of its own, finished before the frame releases the arena.
std::string Read(test::TestContext& ctx, const Bytes& bytes, int64_t length = 0) {
  const TransientHeap::Frame frame(ctx.Arena());
  const GlyphNames names = ReadType1Encoding(ctx, StoreOver(ctx, bytes), length);
  if (std::ranges::equal(names, resources::kStandardNames)) return "standard";
  return names.empty() ? "none" : Named(names);
}

// Wraps text in a segment header as PFB files have it: a marker, type 1 for clear text and the
// size with its lowest byte first. A size of 300 is written as 44, 1, 0, 0.
Bytes Segment(const std::string& text) {
  const auto size = static_cast<uint32_t>(text.size());
  return Bytes{0x80,
               1,
               static_cast<uint8_t>(size),
               static_cast<uint8_t>(size >> 8),
               static_cast<uint8_t>(size >> 16),
               static_cast<uint8_t>(size >> 24)} +
         BytesOf(text);
}

TEST(Type1Encoding, ReadsTheNamesPutBeforeTheEncryptedPart) {
  test::TestContext ctx;
  // Left out are the entry inside the Notice string, codes 256 and -1, the name without a slash,
  // the entry without dup, the code 1e1 and all that follows eexec.
  EXPECT_EQ(Read(ctx, BytesOf(kProgram)), "11 ff 65 A 255 ydieresis");
  EXPECT_EQ(Read(ctx, BytesOf("/FontType 1 def /Encoding StandardEncoding def /dup 3 /x put")), "standard");
  // The empty segment of type 2 that follows must not disturb the result.
  EXPECT_EQ(Read(ctx, Segment(kProgram) + Bytes{0x80, 2, 0, 0, 0, 0}), "11 ff 65 A 255 ydieresis");
}

TEST(Type1Encoding, ReadsNoFurtherThanItsLengthsAllow) {
  test::TestContext ctx;
  // Cutting the text here leaves code 11 as the only complete entry.
  const size_t second_line = kProgram.find("dup 65");
  EXPECT_EQ(Read(ctx, BytesOf(kProgram), second_line), "11 ff");
  // The rest of the program is still in the file, but beyond the size that the segment states.
  EXPECT_EQ(Read(ctx, Segment(kProgram.substr(0, second_line)) + BytesOf(kProgram.substr(second_line))),
            "11 ff");
  EXPECT_EQ(Read(ctx, BytesOf(std::string(kType1ClearTextLimit, ' ') + kProgram)), "none");
  // The spaces leave exactly second_line bytes of the program within the limit, so the result is
  // that of the explicit length above.
  EXPECT_EQ(Read(ctx, BytesOf(std::string(kType1ClearTextLimit - second_line, ' ') + kProgram)), "11 ff");
}

TEST(Type1Encoding, FindsNoneInWhatIsNotAnEncoding) {
  test::TestContext ctx;
  // The last text is a segment of 5 bytes, which ends in the middle of the word /Encoding. Its
  // header contains null bytes, so its string needs an explicit length.
  for (const std::string& text :
       {std::string(), std::string("/Encoding"), std::string("/Encoding 256 array readonly def"),
        std::string("currentfile eexec /Encoding StandardEncoding def"),
        std::string("/Notice (unclosed /Encoding StandardEncoding def"),
        std::string("/Encoding 256 array (\\"), std::string("% /Encoding StandardEncoding def"),
        std::string("/Encoding MacRomanEncoding def"), std::string(300, '\xFF'),
        std::string("\x80\x01\x05\0\0\0", 6) + "/Encoding StandardEncoding def"}) {
    EXPECT_EQ(Read(ctx, BytesOf(text)), "none") << text;
  }
  EXPECT_EQ(Read(ctx, Bytes{0x80, 1, 0}), "none");
}

TEST(Type1Encoding, SurvivesEveryFailedAllocation) {
  test::TestContext ctx;
  const Bytes bytes = Segment(kProgram);
  EXPECT_GT(test::SweepAllocations(ctx,
                                   [&] {
                                     // The frame belongs to the repeated function, so each run
                                     // releases what it took from the arena, also when an
                                     // allocation fails halfway.
                                     const TransientHeap::Frame frame(ctx.Arena());
                                     ReadType1Encoding(ctx, StoreOver(ctx, bytes), 0);
                                   }),
            2u);
}

}  // namespace
}  // namespace qv::fonts
