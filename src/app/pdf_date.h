#pragma once

#include "app/resources.h"

namespace qv::app {

/// "D:20060512103000+02'00'" becomes "2006/05/12 10:30:00 +02:00". Pieces that the date lacks stay empty.
CString FormatDate(CStringView date);

}  // namespace qv::app
