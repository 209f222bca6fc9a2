#pragma once

#include "fonts/font_descriptor.h"
#include "pdf/store/object.h"

namespace qv::pdf::text {

/// What a substitute needs of a FontDescriptor dictionary. Raises `Malformed`.
fonts::FontDescriptor ReadSubstituteDescriptor(const store::Dictionary& descriptor);

}  // namespace qv::pdf::text
