// The parts of the shell that need no window.
#include <gmock/gmock.h>

#include "app/language.h"
#include "app/pdf_date.h"
#include "app/pdf_text.h"
#include "app/recent_files.h"
#include "app/settings.h"
#include "app/text_functions.h"
#include "platform/system/utf.h"
#include "support/scratch_home.h"

namespace qv::app {
namespace {

using namespace std::string_view_literals;

// Gives each test a scratch home of its own and the application's resources. The home is a member,
// so it exists before the constructor's body runs.
class Texts : public testing::Test {
 protected:
  Texts() { ui::SetResourceModule(Resources()); }

  test::ScratchHome home;
};

// Quotes hold a word together and are dropped, even inside one: a"b c"d is the single word "ab
// cd". An empty pair at the end counts as the last word.
TEST_F(Texts, CommandLineGivesItsLastWord) {
  const std::pair<CStringView, CStringView> cases[] = {
      {u"  \"/Storage Card/My File.pdf\" ", u"/Storage Card/My File.pdf"},
      {u"a.pdf  b.pdf", u"b.pdf"},
      {u"a\"b c\"d", u"ab cd"},
      {u"a \"\"", u""},
      {u" \t ", u""}};
  for (const auto& [line, path] : cases) EXPECT_EQ(ParseCommandLinePath(line), path);
}

// FE FF announces UTF-16, high byte first; other strings go through a one-byte table. Text between
// two 1B units is a language mark and vanishes. Where the second is lacking, four units go with
// the first, so "abcdef" leaves "ef". The sv suffix keeps the zero bytes, at which a plain literal
// would end.
TEST_F(Texts, PdfStringsBecomeUtf16) {
  const std::pair<std::string_view, CStringView> cases[] = {
      {"\x93\x94\x80\xA0\x18\x1E\xE9\x9E", u"ﬁﬂ•€˘°éž"},
      {"\x7F\x9F\xAD", u"\uFFFD\uFFFD\uFFFD"},
      {"\xFE\xFF\0\x1B"
       "en\0\x1B\0A"sv,
       u"A"},
      {"\xFE\xFF\0\x1B\0a\0b\0c\0d\0e\0f"sv, u"ef"},
      {"\xFE\xFF\x03\xA9Z", u"ΩZ"},
      {"\xFE\xFF\0\x1B"sv, u""},
  };
  const auto decode = [](std::string_view bytes) {
    return PdfTextToCString({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(decode(bytes), text);
  // Longer texts are cut to 255 characters.
  EXPECT_EQ(decode(std::string(300, 'x')), CString(255, u'x'));
}

TEST_F(Texts, DatesAreCutByPosition) {
  EXPECT_EQ(FormatDate(u"20060512103000-02'30'"), u"2006/05/12 10:30:00 -02:30");
  // Missing digits leave their places empty while the separators stay.
  EXPECT_EQ(FormatDate(u"D:2006"), u"2006// :: :");
}

// An exact match comes first: 0x0416 and 0x0816 share their low bits but get 22 and 14. Korean,
// 0x0412, falls back to English.
TEST_F(Texts, LanguagesMatchExactlyOrByTheirLowBits) {
  const std::tuple<LANGID, int, CStringView> cases[] = {
      {0x0809, 1, u"Open"},   {0x0412, 1, u"Open"},   {0x0411, 2, u"開く"},    {0x0804, 3, u"打开"},
      {0x1004, 5, u"開啟"},   {0x0C0C, 6, u"Ouvrir"}, {0x041F, 15, u"Aç"},     {0x0408, 21, u"Άνοιγμα"},
      {0x0816, 14, u"Abrir"}, {0x0416, 22, u"Abrir"}, {0x0419, 24, u"Открыть"}};
  for (const auto& [language, index, open] : cases) {
    EXPECT_EQ(GetUILanguageIndex(language), index) << language;
    EXPECT_EQ(TranslateString(u"Open", index), open) << language;
    EXPECT_EQ(TranslateString(u"Search", index), u"Search");
  }
}

TEST_F(Texts, EveryTextOfTheMenusAndDialogsHasATranslation) {
  constexpr int kRussian = 24;
  const auto expect_translated = [](CStringView text) {
    EXPECT_TRUE(text.empty() || TranslateString(text, kRussian) != text)
        << testing::PrintToString(CString(text));
  };
  // A std::function, since the visitor has to name itself to descend into submenus.
  const std::function<void(const ui::MenuItem&)> visit = [&](const ui::MenuItem& item) {
    expect_translated(item.text);
    std::ranges::for_each(item.items, visit);
  };
  for (const ui::MenuResource& menu : Resources().menus) std::ranges::for_each(menu.popups, visit);
  for (const ui::DialogResource& dialog : Resources().dialogs) {
    expect_translated(dialog.caption);
    for (const ui::ControlTemplate& control : dialog.controls) expect_translated(control.text);
  }
}

// The test writes just the page for 0407, so 040c has to fall back to 0409, as does 0.
TEST_F(Texts, HelpIsInTheChosenLanguageOrElseInEnglish) {
  home.Write("help/VLMR0407.htm");
  const CString folder = platform::ToUtf16((home.Device() / "help/").string());
  const std::pair<const char*, CStringView> cases[] = {{"dword:00000407", u"VLMR0407.htm"},
                                                       {"dword:0000040c", u"VLMR0409.htm"},
                                                       {"dword:00000000", u"VLMR0409.htm"}};
  for (const auto& [language, page] : cases) {
    home.Write(home.RegistryFile(),
               std::string("[Software\\Orvex\\Velmora.2]\nLanguageOverride=") + language + "\n");
    EXPECT_EQ(ChooseHelpFile(folder), folder + CString(page)) << language;
  }
}

// The eleventh name, k, pushes out a. Adding i again moves it to the front without a second entry.
TEST_F(Texts, RecentFilesKeepTheTenNewestOnce) {
  RecentFiles files;
  for (const char16_t name : u"abcdefghijki"sv) AddRecentFile(files, CString(1, name));
  EXPECT_THAT(LoadRecentFiles(),
              testing::ElementsAre(u"i", u"k", u"j", u"h", u"g", u"f", u"e", u"d", u"c", u"b"));
}

TEST_F(Texts, SettingsFallBackToTheirDefaultsAndOutliveASave) {
  CTessikSettings defaults;
  EXPECT_EQ(defaults.Get(CTessikSettings::kDefaultZoomPercent), 75);
  home.Write(home.RegistryFile(), "[Software\\Orvex\\Velmora.2]\n0=dword:0000005a\n2=dword:7\n");
  // Saving another section's data must keep the settings: 5a is 90, which has to be read back
  // afterwards.
  SaveRecentFiles({});
  CTessikSettings settings;
  EXPECT_EQ(settings.Get(CTessikSettings::kDefaultZoomPercent), 90);
  EXPECT_EQ(settings.Get(2), -1) << "nothing reads it, so it is not loaded";
}

}  // namespace
}  // namespace qv::app
