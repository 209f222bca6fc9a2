/*
 * Finds the user's language from the environment and maps it to an identifier. The first locale
 * variable that is set and not empty decides alone; its value is cut down to a regional name and a
 * bare language, and one pass over the table looks for either.
 */
#include "platform/system/user_language.h"

#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

struct Locale {
  std::string_view name;
  LANGID id;
};

// A regional name stands before the bare language, which takes all other regions.
constexpr Locale kLocales[] = {
    {"cs", 0x0405},    {"da", 0x0406},    {"de", 0x0407},    {"el", 0x0408}, {"en", 0x0409},
    {"es", 0x0C0A},    {"fi", 0x040B},    {"fr", 0x040C},    {"hu", 0x040E}, {"it", 0x0410},
    {"ja", 0x0411},    {"ko", 0x0412},    {"nb", 0x0414},    {"nl", 0x0413}, {"nn", 0x0814},
    {"no", 0x0414},    {"pl", 0x0415},    {"pt_BR", 0x0416}, {"pt", 0x0816}, {"ro", 0x0418},
    {"ru", 0x0419},    {"sk", 0x041B},    {"sv", 0x041D},    {"tr", 0x041F}, {"zh_CN", 0x0804},
    {"zh_HK", 0x0C04}, {"zh_SG", 0x1004}, {"zh_TW", 0x0404}, {"zh", 0x0004},
};

std::string_view MessageLocale() {
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); value && *value) return value;
  }
  return {};
}

}  // namespace

LANGID GetUserDefaultUILanguage() {
  const std::string_view locale = MessageLocale();
  // The cut also falls at a colon, so a list such as "de:en" counts only as "de". "pt_BR.UTF-8"
  // gives "pt_BR" and "pt".
  const std::string_view regional = locale.substr(0, locale.find_first_of(".@:"));
  const std::string_view language = regional.substr(0, regional.find('_'));
  // The first row that matches wins: "pt_BR" meets its own row before "pt", while "pt_PT" falls
  // through to "pt" and gives 0x0816.
  for (const auto& [name, id] : kLocales) {
    if (name == regional || name == language) return id;
  }
  return 0;
}

}  // namespace platform
