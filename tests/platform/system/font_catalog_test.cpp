/*
 * Checks when a FontCatalog may answer from its record file and when it has to ask fontconfig
 * again. The fixture lets a first catalog write the record and keeps its choices as the reference.
 * The tests then open further catalogs on the same path, mostly after changing the record or the
 * environment. The choices must come out the same either way, so HasReadConfiguration is what
 * tells the two sources apart.
 */
#include "platform/system/font_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace platform {
namespace {

namespace fs = std::filesystem;

struct Request {
  std::string_view face;
  Charset charset;
};

/// The faces and charsets that the viewer asks for, one of each collection and the Latin one.
constexpr Request kRequests[] = {
    {"MS Gothic", Charset::ShiftJIS}, {"MS Mincho", Charset::ShiftJIS},  {"SimHei", Charset::GB2312},
    {"SimSun", Charset::GB2312},      {"MingLiU", Charset::ChineseBig5}, {"Batang", Charset::Hangeul},
    {"Arial", Charset::Default},
};
// Each character is a single UTF-16 unit, which lets Chosen walk the string unit by unit: 14
// characters for 7 requests make 98 lines.
constexpr std::u16string_view kCharacters = u"Aé€あア日〈港汉们體한글\u0E01";

/// The font chosen for each request and character, a line each.
std::string Chosen(FontCatalog& catalog) {
  std::ostringstream list;
  for (const Request& request : kRequests) {
    for (const char16_t character : kCharacters) {
      // The casts print numbers; a char16_t cannot be written to a narrow stream as it is.
      list << request.face << " " << static_cast<int>(request.charset) << " " << static_cast<int>(character)
           << " " << catalog.FileWith(request.face, request.charset, character) << "\n";
    }
  }
  return list.str();
}

class FontCatalogRecord : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder_);
    FontCatalog asked(record_.string());
    fresh_ = Chosen(asked);
    // The record is looked for while the first catalog still lives, so it has to be written by the
    // time the answers are given, not on destruction. Skipping here keeps the test body from
    // running.
    if (!asked.HasReadConfiguration() || !fs::exists(record_)) GTEST_SKIP() << "no fontconfig to ask";
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string RecordText() const {
    std::ifstream file(record_);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  // The process id keeps test runs at the same time apart. record_ is built from this member and
  // must stay declared after it.
  const fs::path folder_ = fs::temp_directory_path() / ("font-catalog-test-" + std::to_string(getpid()));
  const fs::path record_ = folder_ / "answers";
  std::string fresh_;
};

TEST_F(FontCatalogRecord, GivesFontconfigsFontsAgainWithoutItsConfiguration) {
  FontCatalog recalled(record_.string());
  EXPECT_EQ(Chosen(recalled), fresh_);
  EXPECT_FALSE(recalled.HasReadConfiguration());
}

TEST_F(FontCatalogRecord, AsksFontconfigAgainOnceAFileThatItReadHasChanged) {
  // A configuration file that was edited after the answers were recorded.
  std::string text = RecordText();
  // The 7 skips the line break, the word and the space, so the digit goes in front of the line's
  // first field and changes it.
  const size_t watch = text.find("\nwatch ") + 7;
  text.insert(watch, "1");
  std::ofstream(record_) << text;

  FontCatalog changed(record_.string());
  EXPECT_EQ(Chosen(changed), fresh_);
  EXPECT_TRUE(changed.HasReadConfiguration());
  // The catalog before this one must have replaced the outdated record, or this one would have to
  // ask again.
  FontCatalog renewed(record_.string());
  EXPECT_EQ(Chosen(renewed), fresh_);
  EXPECT_FALSE(renewed.HasReadConfiguration());
}

TEST_F(FontCatalogRecord, AsksFontconfigAgainInAnotherEnvironment) {
  const char* kept = std::getenv("FC_LANG");
  setenv("FC_LANG", "zh-tw", 1);
  FontCatalog elsewhere(record_.string());
  const std::string chosen = Chosen(elsewhere);
  const bool asked = elsewhere.HasReadConfiguration();
  // Later tests run in the same process, so the variable is put back, or removed if it was not
  // set.
  kept ? setenv("FC_LANG", kept, 1) : unsetenv("FC_LANG");
  EXPECT_TRUE(asked);
  EXPECT_EQ(chosen, fresh_);
}

TEST_F(FontCatalogRecord, AsksFontconfigForARequestThatItLacks) {
  std::string text = RecordText();
  // Keeps the text up to the first answer line, so the record still opens well but holds none of
  // the answers from there on.
  text.erase(text.find("\nanswer ") + 1);
  std::ofstream(record_) << text;
  FontCatalog partial(record_.string());
  EXPECT_EQ(Chosen(partial), fresh_);
  EXPECT_TRUE(partial.HasReadConfiguration());
}

TEST_F(FontCatalogRecord, AsksFontconfigWhenTheRecordIsDamaged) {
  const std::string text = RecordText();
  const size_t answer = text.find("\nanswer ") + 1;
  // A number beyond a signed 32-bit integer, a text cut in half, a number far too high, and two
  // bytes that are no text. The last needs its length given, as the literal would otherwise end at
  // the zero.
  for (const std::string& damaged :
       {text.substr(0, answer) + "answer 128 4000000000 0 0 MS Gothic\n", text.substr(0, text.size() / 2),
        text.substr(0, answer) + "answer 128 1 999 0 MS Gothic\n", std::string("\0\xFF", 2)}) {
    // The temporary stream closes at the end of this statement, so the catalog below finds the
    // whole text on disk.
    std::ofstream(record_) << damaged;
    FontCatalog read(record_.string());
    EXPECT_EQ(Chosen(read), fresh_);
    EXPECT_TRUE(read.HasReadConfiguration());
  }
}

}  // namespace
}  // namespace platform
