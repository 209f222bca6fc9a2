// Small operations on the shell's texts.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "app/resources.h"

namespace qv::app {

/// In decimal, with zeros in front up to `digits`.
CString FormatInt64(int64_t value, size_t digits = 1);

/// The integer that the text starts with, after any white space; 0 when there is none. It saturates.
int ParseLeadingInteger(CStringView text);

/// Puts the arguments into a pattern: the n-th for "%n!s!", and the first for "%d". "%0" ends the text.
CString FormatMessage(CStringView pattern, std::initializer_list<CStringView> arguments);

/// Orders as if both were in lower case; negative when `a` comes first.
int CompareNoCase(CStringView a, CStringView b);

CStringView TrimWhiteSpace(CStringView text);

/// The last word of a command line, without its double quotes. Blanks part words unless they are in quotes.
CString ParseCommandLinePath(CStringView text);

/// Overwrites a secret, in a way that the compiler cannot leave out.
void Wipe(CString& secret);

}  // namespace qv::app
