/*
 * Picks one of the supported languages and uses its position in the table to find its strings,
 * which lie at a fixed distance from the English ones. Texts already placed in menus, dialogs and
 * soft keys are translated by searching for them among the English strings, so they have to match
 * those exactly. The language is worked out anew on each request, and the methods that translate
 * several texts ask for it once.
 */
#include "app/language.h"

#include <array>
#include <cstdio>

#include "app/settings.h"
#include "platform/system/file.h"
#include "platform/system/program_folder.h"
#include "platform/system/registry.h"
#include "platform/system/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/help_viewer.h"

namespace qv::app {
namespace {

constexpr LANGID kJapanese = 0x0411;

/// In the order of the files in resources/shell/strings.
constexpr std::array<LANGID, 24> kLanguages = {
    kEnglish, kJapanese, 0x0804, 0x0C04, 0x0404, 0x040C, 0x0407, 0x0C0A, 0x0410, 0x041D, 0x0406, 0x0414,
    0x040B,   0x0816,    0x041F, 0x040E, 0x0413, 0x0405, 0x041B, 0x0415, kGreek, 0x0416, 0x0418, 0x0419,
};
constexpr LANGID kPrimaryLanguageMask = 0x01FF;
constexpr Id kIdsPerLanguage = 1000;

CStringView LoadStringIn(int language_index, Id english_id) {
  // Language 1, English, adds nothing; language 3 adds 2000 to the identifier.
  const CStringView translation = ui::LoadString(english_id + (language_index - 1) * kIdsPerLanguage);
  return translation.empty() ? ui::LoadString(english_id) : translation;
}

CString HelpFile(CStringView folder, LANGID language) {
  // The sample name gives the buffer its exact size, with the final zero. A 16-bit language never
  // needs more than the four digits: 0x0C0A gives "VLMR0c0a.htm".
  char name[sizeof "VLMR0000.htm"];
  std::snprintf(name, sizeof name, "VLMR%04x.htm", language);
  return CString(folder) + platform::ToUtf16(name);
}

}  // namespace

int GetUILanguageIndex(LANGID language) {
  // A missing value and 0 both mean that there is no override.
  const uint32_t chosen = platform::Registry::Load().GetDword(kRegistryKey, "LanguageOverride").value_or(0);
  if (chosen != 0) language = static_cast<LANGID>(chosen);
  int nearest = 1;
  for (int index = 1; const LANGID candidate : kLanguages) {
    if (candidate == language) return index;
    // The search goes on after a near match, as an exact one may follow. 0x1004 has no entry of
    // its own but shares its low bits with entries 3, 4 and 5, so the result is 5.
    if ((candidate & kPrimaryLanguageMask) == (language & kPrimaryLanguageMask)) nearest = index;
    ++index;
  }
  return nearest;
}

int GetUILanguageIndexForUser() { return GetUILanguageIndex(platform::GetUserDefaultUILanguage()); }

// Gives the language of the table entry, not the user's own: 0x0809 becomes 0x0409. The index
// counts from 1, hence the subtraction.
LANGID GetUILanguageId() { return kLanguages[GetUILanguageIndexForUser() - 1]; }

// The first identifier with an equal text decides, so two equal English strings share one
// translation.
CStringView TranslateString(CStringView text, int language_index) {
  for (Id id = text::kFirst; id <= text::kLast; ++id) {
    if (ui::LoadString(id) == text) return LoadStringIn(language_index, id);
  }
  return text;
}

CStringView LoadTranslatedString(Id english_id) {
  return LoadStringIn(GetUILanguageIndexForUser(), english_id);
}

void TranslateMenu(std::vector<ui::MenuItem>& items) {
  const int language = GetUILanguageIndexForUser();
  // The result can be a view of `item.text` itself, so it is copied before the assignment.
  for (ui::MenuItem& item : items) item.text = CString(TranslateString(item.text, language));
}

void TranslateDialog(ui::CWnd& dialog) {
  const auto translate = [language = GetUILanguageIndexForUser()](ui::CWnd& window) {
    window.SetWindowText(TranslateString(window.GetWindowText(), language));
  };
  translate(dialog);
  for (ui::CWnd* child : dialog.GetChildren()) {
    if (!dynamic_cast<ui::CEdit*>(child)) translate(*child);
  }
}

void TranslateSoftKeys(ui::CCommandBar& bar) {
  const int language = GetUILanguageIndexForUser();
  for (size_t i = 0; i < bar.GetButtons().size(); ++i) {
    bar.SetButtonText(i, CString(TranslateString(bar.GetButtons()[i].text, language)));
  }
}

void FixDialogFont(ui::CWnd& control) {
  constexpr int kLeastCharacterHeight = 12;
  constexpr int kLeastLineHeight = 10;
  if (GetUILanguageId() == kJapanese) return;
  ui::LOGFONT font = control.GetFont();
  // A negative height measures the characters and a positive one the line: -9 becomes -12, -14
  // stays, and 8 becomes 10. Zero, which leaves the choice to the system, is not changed.
  if (font.height < 0) font.height = std::min(font.height, -kLeastCharacterHeight);
  if (font.height > 0) font.height = std::max(font.height, kLeastLineHeight);
  control.SetFont(font);
}

CString ChooseHelpFile(CStringView folder) {
  CString file = HelpFile(folder, GetUILanguageId());
  // The English path is returned without a check that the page exists.
  return platform::PathExists(file) ? file : HelpFile(folder, kEnglish);
}

void ShowHelp() {
  // A viewer that cannot show the page leaves nothing to do.
  ui::ShowHelpViewer(ChooseHelpFile(CString(platform::ProgramFolder()) + u"Resources/Help/"),
                     u"Main_Contents");
}

}  // namespace qv::app
