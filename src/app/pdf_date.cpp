/*
 * Cuts a PDF date at fixed offsets and puts the pieces into the date pattern from the resources,
 * without checking that they are digits.
 */
#include "app/pdf_date.h"

#include <algorithm>

#include "app/text_functions.h"

namespace qv::app {

CString FormatDate(CStringView date) {
  constexpr CStringView kPrefix = u"D:";
  if (date.starts_with(kPrefix)) date.remove_prefix(kPrefix.size());
  // YYYYMMDDHHmmSS+hh'mm'
  const auto piece = [date](size_t start, size_t length) {
    // substr raises when the start lies past the end, so the start is capped and the piece comes
    // out empty: "D:2006" gives a year and seven empty pieces.
    return date.substr(std::min(start, date.size()), length);
  };
  // The offset's hours keep their sign, "+02" at 14, and its minutes start at 18 to skip the
  // apostrophe at 17.
  return FormatMessage(ui::LoadString(text::kDatePattern),
                       {piece(0, 4), piece(4, 2), piece(6, 2), piece(8, 2), piece(10, 2), piece(12, 2),
                        piece(14, 3), piece(18, 2)});
}

}  // namespace qv::app
