/*
 * Checks how font bytes are told apart by format and how CID font files are found by name. The
 * first test builds tiny files in memory with the helpers of font_test_support and passes them to
 * SniffFontFormat and LoadFont. The second lays out a program folder on disk, points the test host
 * at it and looks fonts up there.
 */
#include "fonts/font_loading.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "fonts/cid_font_files.h"
#include "fonts/font_test_support.h"
#include "support/test_context.h"

namespace qv::fonts {
namespace {

/// A collection of one face.
Bytes Collection(const Bytes& face) { return BytesOf("ttcf") + Words({1, 0, 0, 1, 0, 16}) + face; }

TEST(FontLoading, TellsFormatsApartAndRefusesWhatItCannotRead) {
  const std::pair<Bytes, FontFormat> cases[] = {
      {Collection(Sfnt({})), FontFormat::TrueType},
      {Collection(Sfnt({{"CFF ", {}}}, BytesOf("OTTO"))), FontFormat::Unknown},
      {BytesOf("ttcf") + Words({1, 0, 0, 0}), FontFormat::Unknown},
      {Sfnt({{"CFF ", {}}}), FontFormat::CFF},
      {Sfnt({{"CFF ", {}}}, BytesOf("true")), FontFormat::TrueType},
      {Sfnt({}, BytesOf("OTTO")), FontFormat::TrueType},
      {{1, 2, 3, 4}, FontFormat::CFF},
      {BytesOf("%!FontType1-1.1"), FontFormat::Type1},
      {BytesOf("%!FontType1-1"), FontFormat::Unknown},
      {Words({1, 0, 5}), FontFormat::Unknown},
      {{}, FontFormat::Unknown},
  };
  test::TestContext ctx;
  for (const auto& [bytes, format] : cases) {
    EXPECT_EQ(SniffFontFormat(ctx, StoreOver(ctx, bytes)), format);
    // Being recognised is not enough to load: these files lack the tables or data that a font
    // needs. LoadFont gives null only for malformed data, so another error would be raised here.
    EXPECT_FALSE(LoadFont(ctx, bytes));
  }
}

TEST(CIDFontFiles, AreSharedAndFoundOnlyInTheirFolder) {
  namespace fs = std::filesystem;
  const fs::path program = fs::path(VELMORA_FONT_REFERENCES) / "program" / "";
  const fs::path folder = program / "Resources/CIDFont";
  fs::create_directories(folder);
  // The last name resolves to Resources/Outside.otf, a real file one level above the folder, so
  // the lookup below has something to refuse.
  for (const char* name : {"Plain.otf", "Packed.otf.zz", "../Outside.otf"}) {
    fs::copy_file(VELMORA_FONT_REFERENCES "/cid_keyed.otf", folder / name,
                  fs::copy_options::overwrite_existing);
  }
  test::TestContext ctx;
  ctx.Host().program_folder = program.u16string();

  EXPECT_TRUE(CIDFontFileExists(ctx, "Plain"));
  const SharedRef<Font> font = FindOrCreateCIDFontFile(ctx, "Plain");
  EXPECT_EQ(font->GetSelectionKind(), SelectionKind::ByCID);
  EXPECT_EQ(FindOrCreateCIDFontFile(ctx, "Plain"), font);

  EXPECT_TRUE(CIDFontFileExists(ctx, "Packed"));
  // The packed file counts as existing, although loading it is unsupported.
  EXPECT_EQ(Try(ctx, [&] { FindOrCreateCIDFontFile(ctx, "Packed"); }), ErrorRecord(RuntimeCode::Unsupported));
  EXPECT_FALSE(CIDFontFileExists(ctx, "../Outside"));
  EXPECT_FALSE(CIDFontFileExists(ctx, std::string(5000, 'x')));
}

}  // namespace
}  // namespace qv::fonts
