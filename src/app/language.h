// The resources are written in English and translated as they are shown, by looking their texts up among the
// English strings.
#pragma once

#include "app/resources.h"
#include "platform/system/user_language.h"
#include "platform/ui/command_bar.h"
#include "platform/ui/window.h"

namespace qv::app {

using platform::LANGID;

inline constexpr LANGID kEnglish = 0x0409;
inline constexpr LANGID kGreek = 0x0408;

/// Which of the 24 languages serves for `language`, or for the registry's override of it, counted from 1: the
/// same one, else the last that differs only by region, else English.
int GetUILanguageIndex(LANGID language);
int GetUILanguageIndexForUser();
LANGID GetUILanguageId();

/// The translation of one of the English strings; any other text as it is.
CStringView TranslateString(CStringView text, int language_index);

/// The English string with this identifier, in the user's language.
CStringView LoadTranslatedString(Id english_id);

/// Translates one level of a menu.
void TranslateMenu(std::vector<ui::MenuItem>& items);

/// Translates the caption and the texts of the children. Edits hold the user's or the document's words and
/// are left alone.
void TranslateDialog(ui::CWnd& dialog);

void TranslateSoftKeys(ui::CCommandBar& bar);

/// Enlarges a font that is too small to read, unless the language is Japanese, whose glyphs fill the line.
void FixDialogFont(ui::CWnd& control);

/// The help page of the user's language in `folder` (which ends in "/"), or the English one where there is
/// none.
CString ChooseHelpFile(CStringView folder);

/// Shows the help page of the user's language at its contents.
void ShowHelp();

}  // namespace qv::app
