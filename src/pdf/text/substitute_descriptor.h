#pragma once

#include "fonts/font_descriptor.h"
#include "pdf/store/object.h"

namespace qv::pdf::text {

/// What a substitute needs of a FontDescriptor dictionary. Raises `Malformed`, unless a `guessed` descriptor
/// gives the flags, and the measures that the dictionary lacks.
fonts::FontDescriptor ReadSubstituteDescriptor(const store::Dictionary& descriptor,
                                               const std::optional<fonts::FontDescriptor>& guessed = {});

}  // namespace qv::pdf::text
