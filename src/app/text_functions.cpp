/*
 * Formats, parses, compares and wipes short UTF-16 texts. The functions share no state apart from
 * a locale that is created once, at the first comparison. Parsing accepts any input and falls back
 * to 0 or an empty text. TrimWhiteSpace returns a view into its argument, so that text must
 * outlive the result.
 */
#include "app/text_functions.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstring>
#include <cwctype>
#include <string>
#include <utility>

namespace qv::app {
namespace {

constexpr CStringView kWhiteSpace = u" \t\n\v\f\r";

bool IsDigit(char16_t unit) { return unit >= u'0' && unit <= u'9'; }

wint_t ToLower(char16_t unit) {
  // The program's own locale may be "C", which knows only ASCII.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
  // If the locale could not be created, the program's current one is used. Single units are
  // mapped, so characters outside the basic plane, which take two, are compared without case
  // mapping.
  return unicode ? towlower_l(unit, unicode) : towlower(unit);
}

}  // namespace

CString FormatInt64(int64_t value, size_t digits) {
  const std::string text = std::to_string(value);
  // The min keeps the unsigned subtraction from wrapping: 7 with two digits gives "07", and 123
  // with two digits stays "123".
  return CString(digits - std::min(digits, text.size()), u'0').append(text.begin(), text.end());
}

// Stops at the first unit that is not a digit, so "12/40" gives 12.
int ParseLeadingInteger(CStringView text) {
  text = TrimWhiteSpace(text);
  const bool negative = text.starts_with(u'-');
  if (negative || text.starts_with(u'+')) text.remove_prefix(1);
  int64_t magnitude = 0;
  for (; !text.empty() && IsDigit(text.front()); text.remove_prefix(1)) {
    // Capped at each digit, so the 64-bit product cannot overflow however long the number is.
    // Negative numbers therefore end at -INT_MAX, not INT_MIN.
    magnitude = std::min<int64_t>(magnitude * 10 + (text.front() - u'0'), INT_MAX);
  }
  return static_cast<int>(negative ? -magnitude : magnitude);
}

CString FormatMessage(CStringView pattern, std::initializer_list<CStringView> arguments) {
  constexpr CStringView kAsString = u"!s!";
  CString text;
  while (!pattern.empty() && !pattern.starts_with(u"%0")) {
    const char16_t mark = pattern.size() > 1 && pattern.front() == u'%' ? pattern[1] : 0;
    // "%1" gives index 0. "%0" has already ended the loop, so the subtraction cannot go below
    // zero. Any other mark, or a number without an argument, gives an index out of range, and the
    // "%" is then copied as plain text.
    const size_t index = mark == u'd' ? 0 : IsDigit(mark) ? mark - u'1' : arguments.size();
    if (index < arguments.size()) {
      // Appended to the result and not to the pattern, so marks inside an argument are not
      // expanded. With "2006" and "05", "%1!s!/%2!s!" becomes "2006/05".
      text += std::data(arguments)[index];
      pattern.remove_prefix(2);
      if (pattern.starts_with(kAsString)) pattern.remove_prefix(kAsString.size());
    } else {
      text += pattern.front();
      pattern.remove_prefix(1);
    }
  }
  return text;
}

int CompareNoCase(CStringView a, CStringView b) {
  const auto order = std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char16_t x, char16_t y) { return ToLower(x) <=> ToLower(y); });
  return (order > 0) - (order < 0);
}

CStringView TrimWhiteSpace(CStringView text) {
  // A text of nothing but white space yields npos here, which the min turns into its full length.
  // Below, npos + 1 wraps to 0, so an empty text stays empty.
  text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
  return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

CString ParseCommandLinePath(CStringView text) {
  CString word;
  bool quoted = false;
  bool word_ended = false;
  for (const char16_t unit : TrimWhiteSpace(text)) {
    if (unit == u' ' && !quoted) {
      word_ended = true;
      continue;
    }
    // The old word is dropped only when another one begins, so the last word survives. For -x "a
    // b.pdf" the blank after -x marks its end, the quote clears it, and the blank inside the
    // quotes is kept: a b.pdf.
    if (std::exchange(word_ended, false)) word.clear();
    if (unit == u'"') {
      quoted = !quoted;
    } else {
      word += unit;
    }
  }
  return word;
}

void Wipe(CString& secret) {
  // Must come before clear, which sets the size to 0 and need not touch the characters.
  explicit_bzero(secret.data(), secret.size() * sizeof(char16_t));
  secret.clear();
}

}  // namespace qv::app
